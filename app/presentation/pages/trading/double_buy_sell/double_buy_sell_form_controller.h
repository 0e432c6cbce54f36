#pragma once

#include "presentation/pages/trading/common/trade_voucher_form_controller.h"
#include "presentation/shared/remittances/remittance_settlements.h"
#include "presentation/widgets/fields/text_controller.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <array>
#include <optional>

// A double trade: the firm buys an amount of cry from one account and sells
// the same amount to another, both priced in againstCry, with up to three
// intermediaries between the two prices. Its boxes, arithmetic, record and
// body.
class DoubleBuySellFormController : public TradeVoucherFormController
{
    Q_OBJECT
public:
    static constexpr int intermediaries = 3;

    explicit DoubleBuySellFormController(std::optional<qint64> initialId, QObject *parent = nullptr);

    // The boxes of the form besides the number, owned by the controller.
    TextController *const amountCtrl;
    TextController *const saleRateCtrl;
    TextController *const buyRateCtrl;
    TextController *const saleChargeCtrl;
    TextController *const saleDiscountCtrl;
    TextController *const buyChargeCtrl;
    TextController *const buyDiscountCtrl;
    TextController *const beneficiary1RateCtrl;
    TextController *const beneficiary2RateCtrl;
    TextController *const beneficiary3RateCtrl;
    TextController *const remarkCtrl;
    TextController *const remark2Ctrl;

    // What the sale-leg party pays the firm and is handed; what the buy-leg
    // party hands the firm and is paid.
    RemittSettlementDetailObs *const saleReceive;
    RemittSettlementDetailObs *const salePay;
    RemittSettlementDetailObs *const buyReceive;
    RemittSettlementDetailObs *const buyPay;

    // The server locked the voucher: it is neither changed nor deleted.
    bool locked() const { return m_locked; }
    bool canEdit() const override { return !m_locked; }
    int rateType() const { return m_rateType; }
    std::optional<qint64> saleAccount() const { return m_saleAccount; }
    std::optional<qint64> buyAccount() const { return m_buyAccount; }
    // n is 1, 2 or 3.
    std::optional<qint64> beneficiaryAid(int n) const;
    TextController *beneficiaryRateCtrl(int n) const;
    std::optional<qint64> saleChargeDiscountCry() const { return m_saleChargeDiscountCry; }
    std::optional<qint64> buyChargeDiscountCry() const { return m_buyChargeDiscountCry; }
    bool midCryAlreadyPaid() const { return m_midCryAlreadyPaid; }

    double saleBase() const { return m_saleBase; }
    double buyBase() const { return m_buyBase; }
    double beneficiaryTotal(int n) const;
    double beneficiaryMargin(int n) const;
    double totalSale() const;
    double totalBuy() const;
    double profitLoss() const;
    double totalCommission() const;
    double totalDiscount() const;
    double netProfitLoss() const;

    void setSaleAccount(std::optional<qint64> aid);
    void setBuyAccount(std::optional<qint64> aid);
    void setBeneficiaryAid(int n, std::optional<qint64> aid);
    void setSaleChargeDiscountCry(std::optional<qint64> id);
    void setBuyChargeDiscountCry(std::optional<qint64> id);
    void setMidCryAlreadyPaid(bool value);

    void onCryChanged(std::optional<qint64> id);
    void onAgainstCryChanged(std::optional<qint64> id);
    void onRateTypeChanged(int value);
    void recompute();

    QCoro::Task<void> reloadAccounts();
    std::optional<QString> validate() const override;

protected:
    // Loads the currencies and the accounts side by side.
    QCoro::Task<void> loadLookups() override;
    void lookupsReloaded() override;
    void startNew() override;
    void applyRecord(const QVariantMap &record) override;
    void clearFields() override;
    QList<NumberField> numberFields() const override;
    QVariantMap body() const override;
    QVariantMap draftValues() const override;
    void restoreDraftValues(const QVariantMap &values) override;
    void recomputeAfterDraft() override { recompute(); }
    QString printTitle() const override;
    QStringList printColumns() const override;
    QStringList printRow() const override;

private:
    double _amount() const;
    double priceOf(double rate) const;
    QList<TextController *> allBoxes() const;
    void _autoSign();
    void _applyPrefill();
    // The first currencies, the charge currencies after them; onlyUnset keeps
    // what is chosen already.
    void chooseLookupDefaults(bool onlyUnset);
    void clearDetails();

    bool m_locked = false;
    int m_rateType = 0;
    std::optional<qint64> m_saleAccount;
    std::optional<qint64> m_buyAccount;
    std::array<std::optional<qint64>, intermediaries> m_beneficiaryAid;
    std::optional<qint64> m_saleChargeDiscountCry;
    std::optional<qint64> m_buyChargeDiscountCry;
    bool m_midCryAlreadyPaid = false;
    double m_saleBase = 0.0;
    double m_buyBase = 0.0;
    std::array<double, intermediaries> m_beneficiaryTotal{};
    std::array<double, intermediaries> m_beneficiaryMargin{};
};
