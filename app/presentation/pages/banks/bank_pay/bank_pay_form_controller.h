#pragma once

#include "presentation/pages/banks/common/bank_voucher_form_controller.h"

// The bank pay voucher: money that leaves one of the firm's bank accounts by
// cheque, transfer or withdrawal, with the beneficiary's account. Its fields
// stay editable while the voucher is read-only; only a save is refused then.
class BankPayFormController : public BankVoucherFormController
{
    Q_OBJECT
public:
    explicit BankPayFormController(std::optional<qint64> initialNumber, QObject *parent = nullptr);

    // The payment types offered, in their order, and the label of each.
    static QList<int> payTypes();
    static QString payTypeLabel(int type);

    std::optional<qint64> debitAid() const { return m_debitAid; }
    int payType() const { return m_payType; }
    std::optional<qint64> payChequeId() const { return m_payChequeId; }
    const QList<QVariantMap> &customerBanks() const { return m_customerBanks; }

    TextController *bankVoucherController() const { return m_accVoucher; }
    TextController *accountHolderController() const { return m_accName; }
    TextController *accountNumberController() const { return m_accNumber; }
    TextController *beneficiaryBankController() const { return m_accBank; }

    void setDebitAid(std::optional<qint64> aid);
    void setPayType(int type);
    QCoro::Task<void> pickCheque();
    // The issued cheque chosen in the picker.
    void applyCheque(const QVariantMap &row);
    // The debit account's banks as recorded for it; the chosen one fills the
    // beneficiary's fields.
    QCoro::Task<void> pickCustomerBank();
    void applyCustomerBank(const QVariantMap &row);

    std::optional<qint64> ledgerAccount() const override { return m_debitAid; }
    bool railOnLedgerAccount() const override { return m_debitAid.has_value(); }

protected:
    void applyOwnRecord(const QVariantMap &record) override;
    void clearOwnFields() override;
    QVariantMap ownPayload() const override;
    std::optional<QString> validate() const override;
    QList<TextController *> ownTexts() const override;
    QVariantMap ownDraftValues() const override;
    void restoreOwnDraftValues(const QVariantMap &values) override;

private:
    std::optional<qint64> m_debitAid;
    int m_payType = 2;
    std::optional<qint64> m_payChequeId;
    QList<QVariantMap> m_customerBanks;
    QPointer<TextController> m_accVoucher;
    QPointer<TextController> m_accName;
    QPointer<TextController> m_accNumber;
    QPointer<TextController> m_accBank;
};
