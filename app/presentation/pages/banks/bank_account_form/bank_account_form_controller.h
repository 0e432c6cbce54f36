#pragma once

#include "data/model/debtors_and_creditors/debtors_models.h"
#include "presentation/shared/record/record_form_controller.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <optional>

class QWidget;
class TextController;

// Creates and edits one of the firm's own bank accounts ("/banks"), switches
// its ledger account on or off and deletes it. Load, New, save, delete, the
// busy state, the error line and the draft are the record form's.
class BankAccountFormController : public RecordFormController
{
    Q_OBJECT
public:
    static inline const QString kResource = QStringLiteral("createBankAccount");

    // The account's ledger id and its bank account id; the bank id wins.
    BankAccountFormController(std::optional<qint64> accountId, std::optional<qint64> bankId,
                              QObject *parent = nullptr);

    // The form's start, or a Retry after its account did not load.
    bool loading() const { return awaitingRecord(); }
    // The lookups and the account again (Retry).
    QCoro::Task<void> load();
    // Asks first; acts on the ledger account.
    QCoro::Task<void> toggleActive();
    void resetForm() { newRecord(); }
    // The local banks sheet; a bank picked there is chosen here.
    QCoro::Task<void> openLocalBankSheet(QWidget *parent = nullptr);
    QCoro::Task<void> reloadLocalBanks();

    bool editing() const { return isEdit(); }
    std::optional<qint64> recordId() const { return id(); }
    std::optional<qint64> ledgerAccount() const { return m_ledgerAccount; }
    QString accountNo() const { return m_accountNo; }
    bool active() const { return m_active; }
    QString openingDate() const { return m_openingDate; }
    QString createdBy() const { return m_createdBy; }
    const QList<LookupItem> &currencies() const { return m_currencies; }
    const QList<LookupItem> &localBanks() const { return m_localBanks; }
    const QList<LookupItem> &countries() const { return m_countries; }
    const QVariantMap &loadedRecord() const { return m_loaded; }

    std::optional<qint64> localBank() const { return m_localBank; }
    void setLocalBank(std::optional<qint64> id);
    qint64 accountType() const { return m_accountType; }
    void setAccountType(qint64 type);
    std::optional<qint64> currency() const { return m_currency; }
    void setCurrency(std::optional<qint64> id);
    bool activeSms() const { return m_activeSms; }
    void setActiveSms(bool on);

    TextController *accountNumberField() const { return m_accountNumber; }
    TextController *cardNumberField() const { return m_cardNumber; }
    TextController *ownerField() const { return m_owner; }
    TextController *branchCodeField() const { return m_branchCode; }
    TextController *personnelField() const { return m_personnel; }
    TextController *phoneField() const { return m_phone; }
    TextController *mobileField() const { return m_mobile; }
    TextController *addressField() const { return m_address; }
    TextController *feeFromField() const { return m_feeFrom; }
    TextController *feeToField() const { return m_feeTo; }
    TextController *importRefField() const { return m_importRef; }

    // The form's fields as a create or update writes them.
    QVariantMap payload() const;
    // A typed number without separators: an integer, else a decimal, else 0.
    static QVariant plainNumber(const QString &text);

protected:
    // The record form's hooks.
    QCoro::Task<void> loadLookups() override;
    RecordStart startTarget() const override;
    std::optional<QString> startPath() const override;
    void startNew() override;
    void lookupsReloaded() override;
    std::optional<qint64> recordId(const QVariantMap &record) const override;
    void applyRecord(const QVariantMap &record) override;
    void clearFields() override;
    QVariantMap body() const override;
    QList<NumberField> numberFields() const override;
    std::optional<QString> validate() const override;
    void applySaveAnswer(const QVariant &answer, bool created) override;
    QCoro::Task<bool> confirmDelete() override;
    void recordDeleted() override;
    QString savedMessage(bool created) const override;
    QString deletedMessage() const override;
    QVariantMap draftValues() const override;
    void restoreDraftValues(const QVariantMap &values) override;
    bool draftHasInput() const override;

private:
    QList<TextController *> textFields() const;
    std::optional<qint64> firstCurrency() const;

    std::optional<qint64> m_accountId;
    std::optional<qint64> m_bankId;
    QList<LookupItem> m_currencies;
    QList<LookupItem> m_localBanks;
    QList<LookupItem> m_countries;
    QVariantMap m_loaded;
    std::optional<qint64> m_ledgerAccount;
    QString m_accountNo;
    bool m_active = true;
    QString m_openingDate;
    QString m_createdBy;
    std::optional<qint64> m_localBank;
    qint64 m_accountType = 0;
    std::optional<qint64> m_currency;
    bool m_activeSms = false;
    TextController *m_accountNumber;
    TextController *m_cardNumber;
    TextController *m_owner;
    TextController *m_branchCode;
    TextController *m_personnel;
    TextController *m_phone;
    TextController *m_mobile;
    TextController *m_address;
    TextController *m_feeFrom;
    TextController *m_feeTo;
    TextController *m_importRef;
};
