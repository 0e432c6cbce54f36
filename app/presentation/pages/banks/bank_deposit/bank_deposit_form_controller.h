#pragma once

#include "presentation/pages/banks/common/bank_voucher_form_controller.h"

// The bank deposit voucher: money that arrives on one of the firm's bank
// accounts, of a known or unknown payer, by cheque or by card. The fields
// refuse input while the voucher is read-only.
class BankDepositFormController : public BankVoucherFormController
{
    Q_OBJECT
public:
    explicit BankDepositFormController(std::optional<qint64> initialNumber, QObject *parent = nullptr);

    // The deposit kinds offered, in their order, and the label of each.
    static QList<int> depositKinds();
    static QString depositLabel(int kind);

    std::optional<qint64> creditAid() const { return m_creditAid; }
    int depositKind() const { return m_kind; }
    std::optional<qint64> receiveChequeId() const { return m_receiveChequeId; }

    TextController *bankBranchController() const { return m_bankBranch; }
    TextController *bankVoucherController() const { return m_bankVoucher; }
    TextController *bankBranchNameController() const { return m_bankBranchName; }

    void setCreditAid(std::optional<qint64> aid);
    void setDepositKind(int kind);
    QCoro::Task<void> pickCheque();
    // The received cheque chosen in the picker.
    void applyCheque(const QVariantMap &row);

    std::optional<qint64> ledgerAccount() const override { return m_creditAid; }
    bool railOnLedgerAccount() const override { return m_kind == 1; }

protected:
    void applyOwnRecord(const QVariantMap &record) override;
    void clearOwnFields() override;
    QVariantMap ownPayload() const override;
    std::optional<QString> validate() const override;
    QList<NumberField> numberFields() const override;
    QCoro::Task<bool> confirmBeforeSend() override;
    QList<TextController *> ownTexts() const override;
    QVariantMap ownDraftValues() const override;
    void restoreOwnDraftValues(const QVariantMap &values) override;

private:
    std::optional<qint64> m_creditAid;
    int m_kind = 1;
    std::optional<qint64> m_receiveChequeId;
    QPointer<TextController> m_bankBranch;
    QPointer<TextController> m_bankVoucher;
    QPointer<TextController> m_bankBranchName;
};
