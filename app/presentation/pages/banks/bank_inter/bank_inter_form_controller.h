#pragma once

#include "presentation/pages/banks/common/bank_voucher_form_controller.h"

// The bank-to-bank voucher: money moved from one of the firm's bank accounts
// (the source bank) to another (the destination bank) at a rate. It is never
// read-only; the destination amount is shown only.
class BankInterFormController : public BankVoucherFormController
{
    Q_OBJECT
public:
    explicit BankInterFormController(std::optional<qint64> initialNumber, QObject *parent = nullptr);

    // The rate operations offered, in their order, and the label of each.
    static QList<int> signs();
    static QString signLabel(int sign);

    std::optional<qint64> debitAid() const { return m_debitAid; }
    int sign() const { return m_sign; }
    double destAmount() const { return m_destAmount; }

    TextController *rateController() const { return m_rate; }
    TextController *againstBaseRateController() const { return m_againstBaseRate; }
    TextController *transactionNumberController() const { return m_accVoucher; }

    // The source bank: its account's currency, when it has one, and that
    // currency's default rates follow.
    void onBankChanged(std::optional<qint64> aid) override;
    void chooseCurrency(std::optional<qint64> cry) override;
    void setDebitAid(std::optional<qint64> aid);
    void setSign(int sign);
    void recomputeDest();
    // Fills the empty rate fields and the operation from the currency's
    // default rates; a rate already typed stays.
    QCoro::Task<void> applyRatesForCurrency(std::optional<qint64> cry);

    std::optional<qint64> ledgerAccount() const override { return m_debitAid; }
    bool railOnLedgerAccount() const override { return false; }

protected:
    void applyOwnRecord(const QVariantMap &record) override;
    void clearOwnFields() override;
    QVariantMap voucherFields() const override;
    QVariantMap ownPayload() const override;
    std::optional<QString> validate() const override;
    QList<TextController *> ownTexts() const override;
    QVariantMap ownDraftValues() const override;
    void restoreOwnDraftValues(const QVariantMap &values) override;
    // Also the rate and the against-base rate.
    QList<NumberField> numberFields() const override;

private:
    std::optional<qint64> m_debitAid;
    int m_sign = 0;
    double m_destAmount = 0;
    LatestAnswer m_rates;
    QPointer<TextController> m_rate;
    QPointer<TextController> m_againstBaseRate;
    QPointer<TextController> m_accVoucher;
};
