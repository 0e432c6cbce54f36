#pragma once

#include "presentation/shared/record/record_form_controller.h"
#include "presentation/shared/write/write_path.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>

class TextController;

// The settings of the branch the server reports as current: its details,
// location, currency, time zone and calendar, the settings by tab, its
// ledger account and that account's initial balance per currency, and the
// users assigned to it. Loading and saving the branch are the record form's
// (the form always shows the one branch); the rest is its own.
class BranchSettingsController : public RecordFormController
{
    Q_OBJECT
public:
    static inline const QString kResource = QStringLiteral("branchSettings");
    static constexpr int kSettingsTabs = 7;

    explicit BranchSettingsController(QObject *parent = nullptr);

    // The record's keys, in the order they are read and the body is written.
    static const QStringList &textKeys();
    static const QStringList &numberKeys();
    static const QStringList &switchKeys();

    TextController *textCtrl(const QString &key);
    TextController *numCtrl(const QString &key);
    bool getBool(const QString &key) const { return m_switches.value(key, false); }
    void setBool(const QString &key, bool value);
    const QMap<QString, bool> &switches() const { return m_switches; }

    const QList<QVariantMap> &timeZones() const { return m_timeZones; }
    const QList<QVariantMap> &currencies() const { return m_currencies; }
    const QList<QVariantMap> &countries() const { return m_countries; }
    const QList<QVariantMap> &cities() const { return m_cities; }

    std::optional<qint64> branchId() const { return id(); }
    std::optional<qint64> ledgerAccountId() const { return m_ledgerAccountId; }
    std::optional<qint64> baseCurrencyId() const { return m_baseCurrencyId; }
    std::optional<qint64> countryId() const { return m_countryId; }
    std::optional<qint64> cityId() const { return m_cityId; }
    std::optional<qint64> utcZoneId() const { return m_utcZoneId; }
    qint64 calendar() const { return m_calendar; }
    qint64 payLimitModeDef() const { return m_payLimitModeDef; }
    void setBaseCurrencyId(std::optional<qint64> id);
    void setCountryId(std::optional<qint64> id);
    void setCityId(std::optional<qint64> id);
    void setUtcZoneId(std::optional<qint64> id);
    void setCalendar(qint64 calendar);
    void setPayLimitModeDef(qint64 mode);

    QString accountNumber() const { return m_accountNumber; }
    QString accountOpenDate() const { return m_accountOpenDate; }
    std::optional<bool> accountActive() const { return m_accountActive; }

    int settingsTab() const { return m_settingsTab; }
    void setSettingsTab(int tab);

    // The branch is read again (the page's loading indicator shows), the
    // lookups stay.
    QCoro::Task<void> cancel();
    // Everything again: the lookups, then the branch.
    QCoro::Task<void> reload();
    bool reloading() const { return m_reloading; }
    // The page shows its loading body.
    bool showsLoading() const { return loading() || m_reloading; }
    // Save: the page's write gate, then the record form's save.
    QCoro::Task<bool> saveBranch();
    // The page's writes beside the branch's save (the account's status, the
    // initial balance, the users' assignment) run on the form's writes().
    // A status change runs.
    bool statusBusy() const { return writes()->runningName() == kStatusWrite; }
    QCoro::Task<void> setAccountStatus(bool active);

    // Initial balance of the ledger account.
    const QList<QVariantMap> &openingBalances() const { return m_openingBalances; }
    std::optional<QString> selectedBalanceKey() const { return m_selectedBalanceKey; }
    std::optional<QVariantMap> selectedBalance() const;
    std::optional<qint64> newBalanceCurrencyId() const { return m_newBalanceCurrencyId; }
    void setNewBalanceCurrencyId(std::optional<qint64> id);
    TextController *debitText() const { return m_debitText; }
    TextController *creditText() const { return m_creditText; }
    bool balancesBusy() const { return m_balancesLoading || writes()->runningName() == kBalancesWrite; }
    QCoro::Task<void> loadOpeningBalances();
    void addOpeningBalanceLocal();
    QCoro::Task<void> deleteOpeningBalanceRow();
    QCoro::Task<void> confirmOpeningBalance();
    void selectBalance(const QVariantMap &row);
    bool isBalanceSelected(const QVariantMap &row) const;
    static QString balanceKey(const QVariantMap &row);
    // A balance line's amount as the server's figures read ("," removed,
    // then a number); invalid when it does not read.
    static QVariant lineAmount(const QVariantMap &row);
    QString currencySymbol(std::optional<qint64> currencyId) const;

    // User assignment.
    const QList<QVariantMap> &assignUsers() const { return m_assignUsers; }
    bool assignLoading() const { return m_assignLoading; }
    bool assignBusy() const { return writes()->runningName() == kAssignWrite; }
    QCoro::Task<void> openAssignUsers();
    void toggleAssignUser(qint64 userId, bool value);
    QCoro::Task<void> assignSelectedUsers();

    // Stores the text as the error line and shows it in an error snack bar.
    void showError(const QString &text);

    // A label of a lookup row: the first non-empty of the keys, else "—".
    static QString timeZoneLabel(const QVariantMap &row);
    // The ids of rows that read as integers, in list order.
    static QVariantList selectIds(const QList<QVariantMap> &rows);
    // The row of that id, else an empty one.
    static QVariantMap rowOf(const QList<QVariantMap> &rows, qint64 id);
    // A number field as sent: whole number, decimal, the trimmed text, else 0.
    static QVariant sentNumber(const QString &text);
    // "balanceImageShowBase": off only for false, 0, "0" and "false".
    static bool readShowBase(const QVariant &value);

protected:
    QCoro::Task<void> loadLookups() override;
    std::optional<QString> startPath() const override;
    std::optional<qint64> recordId(const QVariantMap &record) const override;
    void applyRecord(const QVariantMap &record) override;
    QCoro::Task<void> completeRecord() override;
    void clearFields() override;
    QVariantMap body() const override;
    QString savePath(std::optional<qint64> id) const override;
    std::optional<QString> saveRefusal() const override;
    std::optional<QString> validate() const override;
    void showSaveRefusal(const QString &message, bool invalid) override;
    QString savedMessage(bool created) const override;

private:
    static inline const QString kStatusWrite = QStringLiteral("status");
    static inline const QString kBalancesWrite = QStringLiteral("balances");
    static inline const QString kAssignWrite = QStringLiteral("assign");
    // Sends one of the page's writes: the answer, or none when nothing was
    // sent or it failed (shown).
    QCoro::Task<std::optional<QVariant>> runWrite(QString name, WritePath::Send send, PostInDoubt::LookUp lookUp);
    // The account's status read again: taken when it is active as sent.
    QCoro::Task<PostInDoubt::Found> lookUpStatus(qint64 branch, bool active);
    void applyAccount(const QVariantMap &record);
    void setBalances(QList<QVariantMap> rows);
    // The branch again (GET of the current branch); with the loading body.
    QCoro::Task<void> readBranch(bool withIndicator);

    QMap<QString, TextController *> m_textFields;
    QMap<QString, TextController *> m_numberFields;
    QMap<QString, bool> m_switches;
    QList<QVariantMap> m_timeZones;
    QList<QVariantMap> m_currencies;
    QList<QVariantMap> m_countries;
    QList<QVariantMap> m_cities;
    std::optional<qint64> m_baseCurrencyId;
    std::optional<qint64> m_countryId;
    std::optional<qint64> m_cityId;
    std::optional<qint64> m_utcZoneId;
    qint64 m_calendar = 0;
    qint64 m_payLimitModeDef = 0;
    std::optional<qint64> m_ledgerAccountId;
    QString m_accountNumber;
    QString m_accountOpenDate;
    std::optional<bool> m_accountActive;
    int m_settingsTab = 0;
    bool m_reloading = false;
    QList<QVariantMap> m_openingBalances;
    std::optional<QString> m_selectedBalanceKey;
    std::optional<qint64> m_newBalanceCurrencyId;
    TextController *m_debitText;
    TextController *m_creditText;
    bool m_balancesLoading = false;
    int m_localRowCounter = 0;
    QList<QVariantMap> m_assignUsers;
    bool m_assignLoading = false;
};
