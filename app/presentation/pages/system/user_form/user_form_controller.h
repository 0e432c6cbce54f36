#pragma once

#include "presentation/shared/record/record_form_controller.h"

#include <QByteArray>
#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QVariantMap>

#include <optional>

class TextController;

// One staff user, new or existing: identity and sign-in, language, own
// account and cash box, group and default currency, four switches and the
// photo. Load, save and New are the record form's; the five lists are its
// lookups. The password is never read from the server, is emptied with every
// record shown and is sent only when typed.
class UserFormController : public RecordFormController
{
    Q_OBJECT
public:
    static inline const QString kResource = QStringLiteral("branchUsers");
    // Largest photo file accepted.
    static constexpr qint64 kMaxPhotoBytes = 2097152;

    explicit UserFormController(QObject *parent = nullptr);

    void onInit() override;

    TextController *fullNameController() const { return m_fullName; }
    TextController *jobTitleController() const { return m_jobTitle; }
    TextController *loginNameController() const { return m_loginName; }
    TextController *passwordController() const { return m_password; }
    TextController *emailController() const { return m_email; }
    TextController *mobileController() const { return m_mobile; }

    std::optional<qint64> editedUserId() const { return id(); }
    bool isNew() const { return !id(); }

    bool enabled() const { return m_enabled; }
    bool showAlarms() const { return m_showAlarms; }
    bool onlyDefaultCurrency() const { return m_onlyDefaultCurrency; }
    bool onlyOwnVouchers() const { return m_onlyOwnVouchers; }
    bool onlyOwnAccount() const { return m_onlyOwnAccount; }
    bool showPassword() const { return m_showPassword; }
    void setEnabled(bool on) { assign(m_enabled, on); }
    void setShowAlarms(bool on) { assign(m_showAlarms, on); }
    void setOnlyDefaultCurrency(bool on) { assign(m_onlyDefaultCurrency, on); }
    void setOnlyOwnVouchers(bool on) { assign(m_onlyOwnVouchers, on); }
    void setOnlyOwnAccount(bool on) { assign(m_onlyOwnAccount, on); }
    void setShowPassword(bool on) { assign(m_showPassword, on); }

    std::optional<qint64> group() const { return m_group; }
    std::optional<qint64> uiLanguage() const { return m_uiLanguage; }
    std::optional<qint64> account() const { return m_account; }
    std::optional<qint64> defaultCash() const { return m_defaultCash; }
    std::optional<qint64> defaultCurrency() const { return m_defaultCurrency; }
    void setGroup(std::optional<qint64> id) { assign(m_group, id); }
    void setUiLanguage(std::optional<qint64> id) { assign(m_uiLanguage, id); }
    void setAccount(std::optional<qint64> id) { assign(m_account, id); }
    void setDefaultCash(std::optional<qint64> id) { assign(m_defaultCash, id); }
    void setDefaultCurrency(std::optional<qint64> id) { assign(m_defaultCurrency, id); }

    const QList<QVariantMap> &groups() const { return m_groups; }
    const QList<QVariantMap> &languages() const { return m_languages; }
    const QList<QVariantMap> &currencies() const { return m_currencies; }
    const QList<QVariantMap> &cashes() const { return m_cashes; }
    const QList<QVariantMap> &accounts() const { return m_accounts; }

    // The photo: base64 text or a data URL; none without one.
    std::optional<QString> photo() const { return m_photo; }
    // The photo goes or is removed (or a lost one is looked up).
    bool photoBusy() const { return writes()->busy(); }

    // The form back to a new user (the lists and "Show" stay).
    void newUser() { newRecord(); }
    // Drops unsaved edits: the user's record again, or a blank form.
    QCoro::Task<void> cancel();
    // The lists again, then the user the route was opened for (or a blank form).
    QCoro::Task<void> reload();
    // Asks for an image and sends it as the user's photo.
    QCoro::Task<void> pickAndUploadPhoto();
    // Sends the image file at path as the user's photo.
    QCoro::Task<void> uploadPhotoFile(QString path);
    QCoro::Task<void> clearPhoto();
    // The user's permissions page; a new user is saved first.
    void openPermissions();

    // The ids a select offers: the first of keys holding a whole number, in list order.
    static QList<qint64> idsOf(const QList<QVariantMap> &rows, const QStringList &keys);
    // The first row whose keys hold id; an empty map when none does.
    static QVariantMap findRow(const QList<QVariantMap> &rows, const QStringList &keys, qint64 id);
    static QString photoMimeType(const QString &fileName);
    static QString photoDataUrl(const QByteArray &bytes, const QString &fileName);
    // The image bytes of a photo text (after its last comma); none when it does not decode.
    static std::optional<QByteArray> photoBytes(const QString &photo);
    static const QRegularExpression &loginnameRe();
    static const QRegularExpression &passwordRe();
    static const QRegularExpression &emailRe();

protected:
    QCoro::Task<void> loadLookups() override;
    RecordStart startTarget() const override;
    std::optional<qint64> recordId(const QVariantMap &record) const override;
    void applyRecord(const QVariantMap &record) override;
    void clearFields() override;
    QVariantMap body() const override;
    QString savePath(std::optional<qint64> id) const override;
    std::optional<QString> saveRefusal() const override;
    std::optional<QString> validate() const override;
    void showSaveRefusal(const QString &message, bool invalid) override;
    QString savedMessage(bool created) const override;
    QVariantMap draftValues() const override;
    void restoreDraftValues(const QVariantMap &values) override;

private:
    // A photo's write on the form's write path: true when the server took it.
    QCoro::Task<bool> writePhoto(qint64 user, WritePath::Send send);

    TextController *m_fullName;
    TextController *m_jobTitle;
    TextController *m_loginName;
    TextController *m_email;
    TextController *m_mobile;
    // Not a direct child: a kept draft never holds the password.
    QObject *m_secrets;
    TextController *m_password;
    std::optional<qint64> m_routeUserId;
    bool m_enabled = true;
    bool m_showAlarms = false;
    bool m_onlyDefaultCurrency = false;
    bool m_onlyOwnVouchers = false;
    bool m_onlyOwnAccount = false;
    bool m_showPassword = false;
    std::optional<qint64> m_group;
    std::optional<qint64> m_uiLanguage;
    std::optional<qint64> m_account;
    std::optional<qint64> m_defaultCash;
    std::optional<qint64> m_defaultCurrency;
    QList<QVariantMap> m_groups;
    QList<QVariantMap> m_languages;
    QList<QVariantMap> m_currencies;
    QList<QVariantMap> m_cashes;
    QList<QVariantMap> m_accounts;
    std::optional<QString> m_photo;
};
