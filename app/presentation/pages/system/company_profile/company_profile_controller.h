#pragma once

#include "presentation/shared/record/record_form_controller.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class TextController;

// The firm's own profile: names, texts, numbers, contacts, the Telegram bot
// and the logo. One record at one path: load, save and the reload after it
// are the record form's; the logo has calls of its own.
class CompanyProfileController : public RecordFormController
{
    Q_OBJECT
public:
    static inline const QString kResource = QStringLiteral("companyProfile");
    static inline const QString kMenuKey = QStringLiteral("companyProfile");
    // Largest logo file, and largest base64 payload, accepted.
    static constexpr qint64 kMaxLogoBytes = 2097152;
    static constexpr qint64 kMaxLogoPayload = 2800000;

    explicit CompanyProfileController(QObject *parent = nullptr);

    // The profile's fields in the order they load, go and show.
    static const QStringList &fieldKeys();
    TextController *field(const QString &key) const;
    // A load came: the fields show the server's profile.
    bool loaded() const { return m_loaded; }
    // The logo's data URL; none when the profile has none.
    std::optional<QString> logo() const { return m_logo; }
    // The logo goes or is removed (or a lost one is looked up).
    bool logoUploading() const { return writes()->busy(); }

    // The profile again (the fields lose what was not saved).
    QCoro::Task<void> reload();
    // Asks for an image file and uploads it.
    QCoro::Task<void> pickLogo();
    QCoro::Task<void> uploadLogoFromPath(QString path);
    QCoro::Task<void> uploadLogo(QString dataUrl);
    QCoro::Task<void> deleteLogo();

    // "image/png" for ".png" (any case), gif and webp alike; else "image/jpeg".
    static QString logoMimeType(const QString &path);

protected:
    std::optional<QString> startPath() const override;
    std::optional<qint64> recordId(const QVariantMap &record) const override;
    void applyRecord(const QVariantMap &record) override;
    void clearFields() override;
    QVariantMap body() const override;
    std::optional<QString> saveRefusal() const override;
    std::optional<QString> validate() const override;
    void showSaveRefusal(const QString &message, bool invalid) override;
    QString savedMessage(bool created) const override;

private:
    // A logo's write on the form's write path: true when the server took it.
    QCoro::Task<bool> writeLogo(WritePath::Send send);

    QList<TextController *> m_fields;
    bool m_loaded = false;
    std::optional<QString> m_logo;
};
