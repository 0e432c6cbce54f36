#pragma once

#include "presentation/pages/banks/common/bank_voucher_form_controller.h"
#include "presentation/shared/money/figure_total.h"

// The totals the server keeps for a transfer request, as it sent them.
struct BankTransferRequestTotals
{
    FigureTotal allocated;
    FigureTotal paid;
    FigureTotal waitingAllocation;
    FigureTotal waitingPayment;
    FigureTotal allWaiting;
    FigureTotal extraAllocated;
    FigureTotal extraPaid;
};

// The bank transfer request: an account asks the firm to pay an amount into a
// beneficiary's bank account. The server keeps its status, totals and
// transactions; a saved request leads to a new pay-for-us order (an
// allocation). Its fields stay editable while it is read-only.
class BankTransferRequestFormController : public BankVoucherFormController
{
    Q_OBJECT
public:
    explicit BankTransferRequestFormController(std::optional<qint64> initialNumber, QObject *parent = nullptr);

    // The label of a request status.
    static QString statusLabel(qint64 status);

    std::optional<qint64> account() const { return m_fromAid; }
    int status() const { return m_status; }
    const BankTransferRequestTotals &totals() const { return m_totals; }
    const QList<QVariantMap> &transactions() const { return m_transactions; }
    const QList<QVariantMap> &customerBanks() const { return m_customerBanks; }

    TextController *beneficiaryBankController() const { return m_payBank; }
    TextController *accountNumberController() const { return m_payBankAcc; }

    // The customer bank rows of the account, in their order.
    QList<QVariantMap> banksForAccount(std::optional<qint64> aid) const;
    // Sets the account; its preferred bank (else its first) fills the
    // beneficiary's fields.
    void onAccountChanged(std::optional<qint64> aid);
    QCoro::Task<void> pickCustomerBank();
    void applyCustomerBank(const QVariantMap &row);
    // Saves, and closes the page with true when the server took it.
    QCoro::Task<void> saveThenClose();
    QCoro::Task<void> viewTransactions();
    // Opens a pay-for-us order prefilled from the request; the request is
    // loaded again when that page closes.
    void openNewAllocation();
    // The arguments that order opens with.
    QVariantMap allocationArguments() const;

    std::optional<qint64> ledgerAccount() const override { return m_fromAid; }
    bool railOnLedgerAccount() const override { return true; }

protected:
    void applyOwnRecord(const QVariantMap &record) override;
    void clearOwnFields() override;
    QVariantMap voucherFields() const override;
    QVariantMap ownPayload() const override;
    QCoro::Task<void> loadOwnLookups() override;
    std::optional<QString> validate() const override;
    QList<TextController *> ownTexts() const override;
    QVariantMap ownDraftValues() const override;
    void restoreOwnDraftValues(const QVariantMap &values) override;

private:
    QCoro::Task<QList<QVariantMap>> loadCustomerBanks();

    std::optional<qint64> m_fromAid;
    int m_status = 0;
    BankTransferRequestTotals m_totals;
    QList<QVariantMap> m_transactions;
    QList<QVariantMap> m_customerBanks;
    QPointer<TextController> m_payBank;
    QPointer<TextController> m_payBankAcc;
};
