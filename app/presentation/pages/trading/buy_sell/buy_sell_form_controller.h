#pragma once

#include "core/async/latest_answer.h"
#include "core/navigation/page_controller.h"
#include "presentation/pages/trading/common/trade_calculators.h"
#include "presentation/shared/voucher/form_lookups.h"
#include "presentation/shared/voucher/voucher_life_cycle.h"
#include "data/model/debtors_and_creditors/debtors_models.h"
#include "presentation/shared/remittances/remittance_default_rate.h"
#include "presentation/shared/remittances/remittance_settlements.h"
#include "presentation/shared/trades/trades_shared.h"
#include "presentation/widgets/fields/text_controller.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <optional>

class AppLocalizations;

// One currency trade between the firm and an account: state, calculation,
// loading, saving, deleting and printing. tradeType 0: the firm sells cry,
// 1: it buys it. The cash variant overrides the hooks marked virtual.
class BuySellFormController : public PageController
{
    Q_OBJECT
public:
    BuySellFormController(std::optional<qint64> initialId, std::optional<QVariantMap> prefill,
                          QObject *parent = nullptr);

    const std::optional<qint64> initialId;
    const std::optional<QVariantMap> prefill;

    // The 25 boxes of the form, owned by the controller.
    TextController *const numberCtrl;
    TextController *const amountCtrl;
    TextController *const rateCtrl;
    TextController *const swapedRateCtrl;
    TextController *const commissionPrcntCtrl;
    TextController *const chargePrcntCtrl;
    TextController *const chargeCtrl;
    TextController *const discountRcCtrl;
    TextController *const commissionCtrl;
    TextController *const discountPyCtrl;
    TextController *const baseMountCtrl;
    TextController *const totalReferenceCtrl;
    TextController *const rateToReferenceCtrl;
    TextController *const rateToReference2Ctrl;
    TextController *const descriptionCtrl;
    TextController *const descriptionPublicCtrl;
    TextController *const benefNameCtrl;
    TextController *const benefIdCodeCtrl;
    TextController *const benefPhoneCtrl;
    TextController *const benefAddressCtrl;
    TextController *const benefBankAcNoCtrl;
    TextController *const benefBankCardCtrl;
    TextController *const benefBankNameCtrl;
    TextController *const benefBankSwiftCtrl;
    TextController *const benefBankAddressCtrl;

    // The settlement lines of what the firm receives and pays.
    RemittSettlementDetailObs *const receiveDetail;
    RemittSettlementDetailObs *const payDetail;

    // The voucher type and the permission resource of the variant.
    virtual int regType() const { return 1; }
    virtual QString permissionResource() const { return QStringLiteral("sell"); }
    // The cash variant shows no percentages and no settlement lines.
    virtual bool isCashVariant() const { return false; }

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
    const QList<RemittDefaultRate> &defaultRates() const { return m_defaultRates; }
    std::optional<qint64> voucherId() const { return m_voucherId; }
    std::optional<qint64> genSanad() const { return m_genSanad; }
    std::optional<qint64> refresnceId() const { return m_refresnceId; }
    std::optional<qint64> refresnceType() const { return m_refresnceType; }
    std::optional<qint64> aid() const { return m_aid; }
    int tradeType() const { return m_tradeType; }
    std::optional<qint64> cry() const { return m_cry; }
    std::optional<qint64> againstCry() const { return m_againstCry; }
    int sign() const { return m_sign; }
    bool isPending() const { return m_isPending; }
    bool isOwner() const { return m_isOwner; }
    bool openNewAfterSave() const { return m_life.openNewAfterSave(); }
    bool locked() const { return m_locked; }
    bool lockAccount() const { return m_lockAccount; }
    bool lockCurrency() const { return m_lockCurrency; }
    std::optional<qint64> identityId() const { return m_identityId; }
    QString identityLabel() const { return m_identityLabel; }
    std::optional<qint64> beneficiaryId() const { return m_beneficiaryId; }
    int attachmentCount() const { return m_attachmentCount; }
    int saveCount() const { return m_saveCount; }
    QString date() const { return m_date; }
    QString time() const { return m_time; }
    int revision() const { return m_revision; }
    double charge() const { return m_charge; }
    double discountRc() const { return m_discountRc; }
    double commission() const { return m_commission; }
    double discountPy() const { return m_discountPy; }
    double payable() const { return m_payable; }
    double received() const { return m_received; }

    // The trade in the reference currency, from the base-rate box.
    TradeReference reference() const;
    double totalReference() const;
    double rateToReference() const;
    double rateToReference2() const;
    bool baseMountLocked() const;
    bool isDualLeg() const { return m_refresnceType.value_or(0) == 70; }
    bool blocked() const { return m_locked || isDualLeg(); }
    bool isEdit() const { return m_voucherId.has_value(); }
    // Edit-unlock is offered: never for a double-trade leg, nor for a saved
    // voucher whose number the server did not give (saving it again would
    // post it twice).
    bool canUnlock() const { return !isDualLeg() && (!m_locked || m_voucherId.has_value()); }

    void setAid(std::optional<qint64> aid);
    void setIsPending(bool value);
    void setIsOwner(bool value);
    void setOpenNewAfterSave(bool value);
    void setLockAccount(bool value);
    void setLockCurrency(bool value);
    void setDate(const QString &apiDate);
    void setTime(const QString &time);
    // The frame's edit-unlock.
    void unlock();

    void onInit() override;
    void onClose() override;

    // Change handlers wired by the page.
    void onCryChanged(std::optional<qint64> id);
    void onAgainstCryChanged(std::optional<qint64> id);
    void onAmountChanged();
    void onSignChanged(int value);
    void onSwapedRateChanged();
    virtual void onTradeTypeChanged(int value);
    void onFeeAmountChanged();
    void onTotalReferenceChanged();
    void onRateToReferenceChanged();
    void onRateToReference2Changed();

    void recompute();
    virtual void computePayableReceived();
    void readFeesFromCtrls();
    void syncFeeCtrlsFromValues();
    void syncReferenceCtrls();
    virtual void autofillBaseMount();
    void applyDefaultRate(const RemittDefaultRate &row);

    // What the pickers chose (TradeVoucherPickers shows them): the payer or
    // receiver identity, an earlier beneficiary, the account list read again.
    void applyIdentity(const QVariantMap &identity);
    void applyBeneficiary(const QVariantMap &beneficiary);
    void setAccounts(QList<DebtorsLookupItem> accounts);
    // The variant's account list as the server gives it now.
    virtual QCoro::Task<QList<DebtorsLookupItem>> loadAccountList();

    QCoro::Task<void> loadVoucher();
    std::optional<QString> validate(const AppLocalizations &l10n) const;
    virtual QVariantMap buildPayload();
    QCoro::Task<void> save(const AppLocalizations &l10n);
    QCoro::Task<void> deleteRecord(const AppLocalizations &l10n);
    void newVoucher();
    QCoro::Task<void> printVoucher(const AppLocalizations &l10n);

    // The start-up run; done when its loads have been applied.
    QCoro::Task<void> bootstrap();
    // The currencies, accounts and default rates: the server's message when
    // one failed, Retry.
    FormLookups *lookups() const { return m_lookups; }

protected:
    // After the search a doubtful create offered: the chosen voucher, if any.
    void openFound(std::optional<qint64> id);
    // The variant's differences.
    virtual bool ownerByDefault() const { return false; }
    virtual bool choosesFirstAccount() const { return false; }
    virtual bool roundsAgainstAmount() const { return true; }
    virtual bool computesFees() const { return true; }
    virtual QCoro::Task<void> ensureLoadedAccount();
    virtual std::optional<QString> validateExtra(const AppLocalizations &l10n) const;
    virtual QString createPath() const;
    virtual QString updatePath(qint64 id) const;

    double _amount() const;
    // The against amount; whole in this variant.
    double _swapedRate() const;
    double _swapedAgainst() const;
    double _commissionPrcnt() const;
    double _chargePrcnt() const;
    std::optional<double> _refRate(std::optional<qint64> currency) const;
    const RemittDefaultRate *rateRowOf(qint64 currency) const;
    void _syncSwapedRateFromAgainst();
    void _syncSwapedAgainstFromRate();
    void _autoSign();
    void _applyPrefill();
    void _patch(const QVariantMap &record);
    QCoro::Task<void> _resolveIdentityLabel();
    QVariantMap _beneficiaryPayload() const;
    QList<TextController *> beneficiaryBoxes() const;
    QStringList printColumns(const AppLocalizations &l10n) const;
    QStringList printRow() const;
    void setError(const QString &text);
    void touch();

    bool m_loading = true;
    VoucherLifeCycle m_life;
    bool m_loadingVoucher = false;
    QString m_error;
    QList<TradeCurrency> m_currencies;
    QList<DebtorsLookupItem> m_accounts;
    QList<RemittDefaultRate> m_defaultRates;
    std::optional<qint64> m_voucherId;
    std::optional<qint64> m_genSanad;
    std::optional<qint64> m_refresnceId;
    std::optional<qint64> m_refresnceType;
    // Loads the currencies, the accounts and the default rates side by side.
    QCoro::Task<void> loadLookups();
    // The first account (where the variant chooses one) and the first two
    // currencies; onlyUnset keeps what is chosen already.
    void chooseLookupDefaults(bool onlyUnset);
    void lookupsReloaded();
    FormLookups *m_lookups = new FormLookups([this] { return loadLookups(); }, this);
    std::optional<qint64> m_aid;
    int m_tradeType = 0;
    std::optional<qint64> m_cry;
    std::optional<qint64> m_againstCry;
    int m_sign = 0;
    bool m_isPending = false;
    bool m_isOwner = false;
    bool m_locked = false;
    bool m_lockAccount = false;
    bool m_lockCurrency = false;
    std::optional<qint64> m_identityId;
    QString m_identityLabel;
    std::optional<qint64> m_beneficiaryId;
    int m_attachmentCount = 0;
    int m_saveCount = 0;
    QString m_date;
    QString m_time;
    int m_revision = 0;
    double m_charge = 0.0;
    double m_discountRc = 0.0;
    double m_commission = 0.0;
    double m_discountPy = 0.0;
    double m_payable = 0.0;
    double m_received = 0.0;
    // A loaded voucher keeps its stored fees until a percentage is typed: the
    // server gets the percentages as 0, so most loaded vouchers have none.
    bool m_keepStoredFees = false;
    LatestAnswer m_voucherLoad;
};
