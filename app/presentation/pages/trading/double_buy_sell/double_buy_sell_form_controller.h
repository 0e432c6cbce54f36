#pragma once

#include "core/async/latest_answer.h"
#include "core/navigation/page_controller.h"
#include "presentation/shared/voucher/form_lookups.h"
#include "presentation/shared/voucher/voucher_life_cycle.h"
#include "data/model/debtors_and_creditors/debtors_models.h"
#include "presentation/shared/remittances/remittance_settlements.h"
#include "presentation/shared/trades/trades_shared.h"
#include "presentation/widgets/fields/text_controller.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <array>
#include <optional>

class AppLocalizations;

// A double trade: the firm buys an amount of cry from one account and sells
// the same amount to another, both priced in againstCry, with up to three
// intermediaries between the two prices. State, arithmetic, loading, saving,
// deleting and printing of the voucher.
class DoubleBuySellFormController : public PageController
{
    Q_OBJECT
public:
    static constexpr int intermediaries = 3;

    explicit DoubleBuySellFormController(std::optional<qint64> initialId, QObject *parent = nullptr);

    const std::optional<qint64> initialId;

    // The 13 boxes of the form, owned by the controller.
    TextController *const numberCtrl;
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

    bool loading() const { return m_loading; }
    bool saving() const { return m_life.saving(); }
    // A save or delete runs: the frame's navigation waits for it.
    bool busy() const { return m_life.busy(); }
    // The voucher on screen: moves on with every load and New.
    VoucherLifeCycle::Ticket shownVoucher() const { return m_life.shown(); }
    bool createInDoubt() const { return m_life.createInDoubt(); }
    bool loadingVoucher() const { return m_loadingVoucher; }
    QString error() const { return m_error; }
    const QList<TradeCurrency> &currencies() const { return m_currencies; }
    QList<DebtorsLookupItem> currencyItems() const;
    const QList<DebtorsLookupItem> &accounts() const { return m_accounts; }
    std::optional<qint64> voucherId() const { return m_voucherId; }
    std::optional<qint64> genSanad() const { return m_genSanad; }
    bool locked() const { return m_locked; }
    bool readOnly() const { return m_readOnly; }
    bool openNewAfterSave() const { return m_life.openNewAfterSave(); }
    bool lockCurrency() const { return m_lockCurrency; }
    int rateType() const { return m_rateType; }
    std::optional<qint64> cry() const { return m_cry; }
    std::optional<qint64> againstCry() const { return m_againstCry; }
    std::optional<qint64> saleAccount() const { return m_saleAccount; }
    std::optional<qint64> buyAccount() const { return m_buyAccount; }
    // n is 1, 2 or 3.
    std::optional<qint64> beneficiaryAid(int n) const;
    TextController *beneficiaryRateCtrl(int n) const;
    std::optional<qint64> saleChargeDiscountCry() const { return m_saleChargeDiscountCry; }
    std::optional<qint64> buyChargeDiscountCry() const { return m_buyChargeDiscountCry; }
    bool midCryAlreadyPaid() const { return m_midCryAlreadyPaid; }
    int attachmentCount() const { return m_attachmentCount; }
    int saveCount() const { return m_saveCount; }
    QString date() const { return m_date; }
    QString time() const { return m_time; }
    int revision() const { return m_revision; }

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

    bool isEdit() const { return m_voucherId.has_value(); }
    bool blocked() const { return m_readOnly || m_locked; }
    // Edit-unlock is offered: never for a locked voucher, nor for a saved one
    // whose number the server did not give (saving it again would post it twice).
    bool canUnlock() const { return !m_locked && (!m_readOnly || m_voucherId.has_value()); }

    void setSaleAccount(std::optional<qint64> aid);
    void setBuyAccount(std::optional<qint64> aid);
    void setBeneficiaryAid(int n, std::optional<qint64> aid);
    void setSaleChargeDiscountCry(std::optional<qint64> id);
    void setBuyChargeDiscountCry(std::optional<qint64> id);
    void setMidCryAlreadyPaid(bool value);
    void setOpenNewAfterSave(bool value);
    void setLockCurrency(bool value);
    void setDate(const QString &apiDate);
    void setTime(const QString &time);
    // The frame's edit-unlock.
    void unlock();

    void onInit() override;
    void onClose() override;

    void onCryChanged(std::optional<qint64> id);
    void onAgainstCryChanged(std::optional<qint64> id);
    void onRateTypeChanged(int value);
    void recompute();

    QCoro::Task<void> reloadAccounts();
    QCoro::Task<void> loadVoucher();
    std::optional<QString> validate(const AppLocalizations &l10n) const;
    QVariantMap buildPayload();
    QCoro::Task<void> save(const AppLocalizations &l10n);
    QCoro::Task<void> deleteRecord(const AppLocalizations &l10n);
    void newVoucher();
    QCoro::Task<void> printVoucher(const AppLocalizations &l10n);

    // The start-up run; done when its loads have been applied.
    QCoro::Task<void> bootstrap();
    // The currencies and accounts: the server's message when one failed, Retry.
    FormLookups *lookups() const { return m_lookups; }

    // The voucher type of the double trade.
    static constexpr int regType() { return 70; }

private:
    // After the search a doubtful create offered: the chosen voucher, if any.
    void openFound(std::optional<qint64> id);
    double _amount() const;
    double priceOf(double rate) const;
    QList<TextController *> allBoxes() const;
    void chooseFirstCurrencies();
    void _autoSign();
    void _applyPrefill();
    void _patch(const QVariantMap &record);
    void clearDetails();
    void setError(const QString &text);

    bool m_loading = true;
    // A saved double trade stays on screen unless the user asks otherwise.
    VoucherLifeCycle m_life{false};
    bool m_loadingVoucher = false;
    QString m_error;
    QList<TradeCurrency> m_currencies;
    QList<DebtorsLookupItem> m_accounts;
    std::optional<qint64> m_voucherId;
    std::optional<qint64> m_genSanad;
    bool m_locked = false;
    bool m_readOnly = false;
    bool m_lockCurrency = false;
    int m_rateType = 0;
    // Loads the currencies and the accounts side by side.
    QCoro::Task<void> loadLookups();
    // The first currencies, the charge currencies after them; onlyUnset keeps
    // what is chosen already.
    void chooseLookupDefaults(bool onlyUnset);
    void lookupsReloaded();
    FormLookups *m_lookups = new FormLookups([this] { return loadLookups(); }, this);
    std::optional<qint64> m_cry;
    std::optional<qint64> m_againstCry;
    std::optional<qint64> m_saleAccount;
    std::optional<qint64> m_buyAccount;
    std::array<std::optional<qint64>, intermediaries> m_beneficiaryAid;
    std::optional<qint64> m_saleChargeDiscountCry;
    std::optional<qint64> m_buyChargeDiscountCry;
    bool m_midCryAlreadyPaid = false;
    int m_attachmentCount = 0;
    int m_saveCount = 0;
    QString m_date;
    QString m_time;
    int m_revision = 0;
    double m_saleBase = 0.0;
    double m_buyBase = 0.0;
    std::array<double, intermediaries> m_beneficiaryTotal{};
    std::array<double, intermediaries> m_beneficiaryMargin{};
    LatestAnswer m_voucherLoad;
};
