#pragma once

#include "presentation/pages/trading/common/trade_calculators.h"
#include "presentation/pages/trading/common/trade_default_rates.h"
#include "presentation/pages/trading/common/trade_voucher_form_controller.h"
#include "presentation/shared/remittances/remittance_default_rate.h"
#include "presentation/shared/remittances/remittance_settlements.h"
#include "presentation/widgets/fields/text_controller.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <optional>

// One currency trade between the firm and an account: its boxes, the
// calculation between them, its record and body. tradeType 0: the firm sells
// cry, 1: it buys it. The cash variant overrides the hooks marked virtual.
class BuySellFormController : public TradeVoucherFormController
{
    Q_OBJECT
public:
    BuySellFormController(std::optional<qint64> initialId, std::optional<QVariantMap> prefill,
                          QObject *parent = nullptr);

    const std::optional<QVariantMap> prefill;

    // The boxes of the form besides the number, owned by the controller.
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

    // The cash variant shows no percentages and no settlement lines.
    virtual bool isCashVariant() const { return false; }

    const QList<RemittDefaultRate> &defaultRates() const { return m_defaultRates.rows(); }
    std::optional<qint64> refresnceId() const { return m_refresnceId; }
    std::optional<qint64> refresnceType() const { return m_refresnceType; }
    std::optional<qint64> aid() const { return m_aid; }
    int tradeType() const { return m_tradeType; }
    int sign() const { return m_sign; }
    bool isPending() const { return m_isPending; }
    bool isOwner() const { return m_isOwner; }
    bool lockAccount() const { return m_lockAccount; }
    std::optional<qint64> identityId() const { return m_identityId; }
    QString identityLabel() const { return m_identityLabel; }
    std::optional<qint64> beneficiaryId() const { return m_beneficiaryId; }
    double charge() const { return m_fees.charge; }
    double discountRc() const { return m_fees.discountRc; }
    double commission() const { return m_fees.commission; }
    double discountPy() const { return m_fees.discountPy; }
    double payable() const { return m_payable; }
    double received() const { return m_received; }

    // The trade in the reference currency, from the base-rate box.
    TradeReference reference() const;
    double totalReference() const { return reference().total; }
    double rateToReference() const { return reference().rate; }
    double rateToReference2() const { return reference().inverse; }
    bool baseMountLocked() const;
    bool isDualLeg() const { return m_refresnceType.value_or(0) == 70; }
    // A double-trade leg changes only with its double trade.
    bool canEdit() const override { return !isDualLeg(); }

    void setAid(std::optional<qint64> aid);
    void setIsPending(bool value);
    void setIsOwner(bool value);
    void setLockAccount(bool value);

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
    void setAccounts(QList<LookupItem> accounts);
    // The variant's account list as the server gives it now.
    virtual QCoro::Task<QList<LookupItem>> loadAccountList();

    std::optional<QString> validate() const override;
    // The amount, rates, fees and reference figures.
    QList<NumberField> numberFields() const override;

protected:
    BuySellFormController(VoucherFormKind kind, std::optional<qint64> initialId, std::optional<QVariantMap> prefill,
                          QObject *parent);

    // The variant's differences.
    virtual bool ownerByDefault() const { return false; }
    virtual bool choosesFirstAccount() const { return false; }
    virtual bool roundsAgainstAmount() const { return true; }
    virtual bool computesFees() const { return true; }
    // A loaded account missing from the list joins it.
    virtual QCoro::Task<void> ensureLoadedAccount();

    // Loads the currencies, the accounts and the default rates side by side.
    QCoro::Task<void> loadLookups() override;
    void lookupsReloaded() override;
    void startNew() override;
    void applyRecord(const QVariantMap &record) override;
    // The loaded voucher's account and identity name, when the record lacks them.
    QCoro::Task<void> completeRecord() override;
    void clearFields() override;
    QVariantMap body() const override;
    QVariantMap draftValues() const override;
    void restoreDraftValues(const QVariantMap &values) override;
    void recomputeAfterDraft() override { recompute(); }
    QString printTitle() const override;
    QStringList printColumns() const override;
    QStringList printRow() const override;

    double _amount() const;
    // The against amount; whole in this variant.
    double _swapedRate() const;
    double _swapedAgainst() const;
    // The fees as their boxes hold them.
    TradeFees feesInBoxes() const;
    void _syncSwapedRateFromAgainst();
    void _syncSwapedAgainstFromRate();
    void _autoSign();
    void _applyPrefill();
    // The first account (where the variant chooses one) and the first two
    // currencies; onlyUnset keeps what is chosen already.
    void chooseLookupDefaults(bool onlyUnset);
    QCoro::Task<void> _resolveIdentityLabel();
    QVariantMap _beneficiaryPayload() const;
    QList<TextController *> beneficiaryBoxes() const;

    TradeDefaultRates m_defaultRates;
    std::optional<qint64> m_refresnceId;
    std::optional<qint64> m_refresnceType;
    std::optional<qint64> m_aid;
    int m_tradeType = 0;
    int m_sign = 0;
    bool m_isPending = false;
    bool m_isOwner = false;
    bool m_lockAccount = false;
    std::optional<qint64> m_identityId;
    QString m_identityLabel;
    std::optional<qint64> m_beneficiaryId;
    TradeFees m_fees;
    double m_payable = 0.0;
    double m_received = 0.0;
    // A loaded voucher keeps its stored fees until a percentage is typed: the
    // server gets the percentages as 0, so most loaded vouchers have none.
    bool m_keepStoredFees = false;
};
