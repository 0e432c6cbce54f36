/*
 * Holds the state and arithmetic of a double trade, in which one amount is sold to one party and
 * bought from another, with up to three intermediaries priced in between. Setters store a choice
 * and then notify or call recompute(), which prices the amount at each rate and keeps the results
 * for the totals, margins and print row. A voucher starts through startNew() or applyRecord(), and
 * clearFields() returns it to blank. validate() names the first missing entry and body() builds
 * the map to send. Currencies must be set before a sign is proposed, and the sign before anything
 * is priced.
 */
#include "presentation/pages/trading/double_buy_sell/double_buy_sell_form_controller.h"

#include "core/calendar/calendar_prefs.h"
#include "core/json/system_map.h"
#include "core/network/api_endpoints.h"
#include "domain/repository/system_repository.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/trading/common/trade_calculators.h"
#include "presentation/shared/cash_cheque/cash_cheque_scope.h"
#include "presentation/shared/debtors/debtors_shared.h"
#include "presentation/shared/voucher/voucher_draft.h"
#include "presentation/shared/connection/server_connection.h"
#include "presentation/shared/lookups/lookups.h"
#include "presentation/shared/register/voucher_types.h"

#include <QPointer>

namespace {
// An unset id becomes an explicit null, so its key stays in the body that is sent.
QVariant dualNullable(std::optional<qint64> value)
{
    return value ? QVariant(*value) : QVariant::fromValue(nullptr);
}

// Keeps a missing or non-numeric value apart from a real 0, which callers need to decide whether
// to fill a box.
std::optional<double> dualNumber(const QVariant &value)
{
    const QVariant n = systemNum(value);
    return n.isValid() ? std::optional<double>(n.toDouble()) : std::nullopt;
}

// The value under key, else under the fallback key when key is missing or null.
QVariant dualEither(const QVariantMap &map, const char *key, const char *fallback)
{
    return systemFirstPresent(map, {QLatin1String(key), QLatin1String(fallback)});
}
} // namespace

// The text boxes and settlement details are children of the controller and are deleted with it, so
// fields that work on them must not be used after that.
DoubleBuySellFormController::DoubleBuySellFormController(std::optional<qint64> initialId, QObject *parent)
    : TradeVoucherFormController(tradeVoucherKind(VoucherTypes::doubleTrade, QStringLiteral("doubleBuyingAndSelling"),
                                                  QStringLiteral("/sale-buy-duals"), &ApiEndpoints::saleBuyDualById,
                                                  QStringLiteral("DoubleBuySellForm")),
                                 initialId, parent)
    , amountCtrl(new TextController(this))
    , saleRateCtrl(new TextController(this))
    , buyRateCtrl(new TextController(this))
    , saleChargeCtrl(new TextController(this))
    , saleDiscountCtrl(new TextController(this))
    , buyChargeCtrl(new TextController(this))
    , buyDiscountCtrl(new TextController(this))
    , beneficiary1RateCtrl(new TextController(this))
    , beneficiary2RateCtrl(new TextController(this))
    , beneficiary3RateCtrl(new TextController(this))
    , remarkCtrl(new TextController(this))
    , remark2Ctrl(new TextController(this))
    , saleReceive(new RemittSettlementDetailObs(this))
    , salePay(new RemittSettlementDetailObs(this))
    , buyReceive(new RemittSettlementDetailObs(this))
    , buyPay(new RemittSettlementDetailObs(this))
{
    // A saved double trade stays on screen unless the user asks otherwise.
    setOpenNewAfterSave(false);
}

// Gathers the choices that live outside the text boxes. The keys must match those read by
// restoreDraftValues(), including the numbered ones, beneficiary1 to beneficiary3.
QVariantMap DoubleBuySellFormController::draftValues() const
{
    QVariantMap values{{QStringLiteral("cry"), VoucherDraft::idValue(m_cry)},
                       {QStringLiteral("againstCry"), VoucherDraft::idValue(m_againstCry)},
                       {QStringLiteral("saleAccount"), VoucherDraft::idValue(m_saleAccount)},
                       {QStringLiteral("buyAccount"), VoucherDraft::idValue(m_buyAccount)},
                       {QStringLiteral("rateType"), m_rateType}};
    for (int n = 1; n <= intermediaries; ++n)
        values.insert(QStringLiteral("beneficiary%1").arg(n), VoucherDraft::idValue(beneficiaryAid(n)));
    return values;
}

// Restores through the setters, so dependent values and views follow.
void DoubleBuySellFormController::restoreDraftValues(const QVariantMap &values)
{
    onCryChanged(VoucherDraft::idOf(values, QStringLiteral("cry")));
    onAgainstCryChanged(VoucherDraft::idOf(values, QStringLiteral("againstCry")));
    // Has to come after both currencies, because setting either may propose a sign and would
    // overwrite the saved one.
    onRateTypeChanged(values.value(QStringLiteral("rateType")).toInt());
    setSaleAccount(VoucherDraft::idOf(values, QStringLiteral("saleAccount")));
    setBuyAccount(VoucherDraft::idOf(values, QStringLiteral("buyAccount")));
    for (int n = 1; n <= intermediaries; ++n)
        setBeneficiaryAid(n, VoucherDraft::idOf(values, QStringLiteral("beneficiary%1").arg(n)));
}

QCoro::Task<void> DoubleBuySellFormController::loadLookups()
{
    // The controller may be destroyed while the coroutine is suspended. The results therefore wait
    // in locals, and no member is touched until the pointer has been checked.
    QPointer<DoubleBuySellFormController> self(this);
    // Both lists are asked for at once.
    QCoro::Task<QList<TradeCurrency>> currencies = TradesScope::loadCurrencies();
    QCoro::Task<QList<LookupItem>> accounts = Lookups::loadAccounts();
    // Both requests are already under way, so awaiting one after the other costs no extra time;
    // the members change together once both lists are in.
    QList<TradeCurrency> loadedCurrencies = co_await std::move(currencies);
    QList<LookupItem> loadedAccounts = co_await std::move(accounts);
    if (!self)
        co_return;
    m_currencies = std::move(loadedCurrencies);
    m_accounts = std::move(loadedAccounts);
}

// Picks starting currencies once a list is there. With onlyUnset a traded currency already chosen
// ends the call, so a reload does not replace the user's choice.
void DoubleBuySellFormController::chooseLookupDefaults(bool onlyUnset)
{
    if (m_currencies.isEmpty() || (onlyUnset && m_cry))
        return;
    chooseFirstCurrencies();
    // Needs the against currency chosen just above. A fee currency that is already set stays.
    if (!m_saleChargeDiscountCry)
        m_saleChargeDiscountCry = m_againstCry;
    if (!m_buyChargeDiscountCry)
        m_buyChargeDiscountCry = m_againstCry;
}

void DoubleBuySellFormController::lookupsReloaded()
{
    chooseLookupDefaults(true);
    // For a voucher being edited the figures are left as they were worked out when it was loaded.
    if (!isEdit())
        recompute();
}

// Each step builds on the one before: defaults first, then route values over them, then a sign for
// the resulting currencies, then the prices under that sign.
void DoubleBuySellFormController::startNew()
{
    chooseLookupDefaults(false);
    _applyPrefill();
    _autoSign();
    recompute();
}

// Takes numbers from 1. One out of range gives no account rather than an access outside the array.
std::optional<qint64> DoubleBuySellFormController::beneficiaryAid(int n) const
{
    return n >= 1 && n <= intermediaries ? m_beneficiaryAid.at(n - 1) : std::nullopt;
}

// Gives null outside 1 to 3. The loops in recompute(), applyRecord() and body() use the result
// unchecked, so raising the number of intermediaries needs a further box and case here.
TextController *DoubleBuySellFormController::beneficiaryRateCtrl(int n) const
{
    switch (n) {
    case 1:
        return beneficiary1RateCtrl;
    case 2:
        return beneficiary2RateCtrl;
    case 3:
        return beneficiary3RateCtrl;
    default:
        return nullptr;
    }
}

double DoubleBuySellFormController::beneficiaryTotal(int n) const
{
    return n >= 1 && n <= intermediaries ? m_beneficiaryTotal.at(n - 1) : 0.0;
}

double DoubleBuySellFormController::beneficiaryMargin(int n) const
{
    return n >= 1 && n <= intermediaries ? m_beneficiaryMargin.at(n - 1) : 0.0;
}

// ---- plain assignments

void DoubleBuySellFormController::setSaleAccount(std::optional<qint64> aid)
{
    m_saleAccount = aid;
    notify();
}

void DoubleBuySellFormController::setBuyAccount(std::optional<qint64> aid)
{
    m_buyAccount = aid;
    notify();
}

// An unknown number is ignored. The slot is one lower than the number, so intermediary 1 is stored
// at 0.
void DoubleBuySellFormController::setBeneficiaryAid(int n, std::optional<qint64> aid)
{
    if (n < 1 || n > intermediaries)
        return;
    m_beneficiaryAid[n - 1] = aid;
    recompute();
}

void DoubleBuySellFormController::setSaleChargeDiscountCry(std::optional<qint64> id)
{
    m_saleChargeDiscountCry = id;
    notify();
}

void DoubleBuySellFormController::setBuyChargeDiscountCry(std::optional<qint64> id)
{
    m_buyChargeDiscountCry = id;
    notify();
}

// Switching this on empties two settlements for good: switching it off again brings the sections
// back without their former lines.
void DoubleBuySellFormController::setMidCryAlreadyPaid(bool value)
{
    m_midCryAlreadyPaid = value;
    // The traded currency is settled elsewhere: its two settlements go.
    if (value)
        clearDetails();
    notify();
}

// The sale pays out the traded currency and the buy takes it in, so these two details go. Both are
// emptied before the first refresh, so whatever that sets off already finds the pair cleared.
void DoubleBuySellFormController::clearDetails()
{
    salePay->value = RemittSettlementDetail();
    buyReceive->value = RemittSettlementDetail();
    salePay->refresh();
    buyReceive->refresh();
}

// ---- arithmetic

double DoubleBuySellFormController::_amount() const
{
    return tradeParseDouble(amountCtrl->text());
}

// Prices the amount at a rate under the current sign. The legs and the intermediaries all go
// through here, which keeps their results comparable.
double DoubleBuySellFormController::priceOf(double rate) const
{
    return tradeAgainstAmount(m_rateType, _amount(), rate);
}

// Works out the leg bases and the intermediaries' totals and margins, and stores them. These go
// stale when the amount, a rate or the sign changes, so code that changes one of them must end
// with this call.
void DoubleBuySellFormController::recompute()
{
    m_saleBase = priceOf(tradeParseDouble(saleRateCtrl->text()));
    m_buyBase = priceOf(tradeParseDouble(buyRateCtrl->text()));
    // Each intermediary earns against the nearest priced step before it; one
    // without a rate is skipped, not counted as a price of 0.
    double previous = m_saleBase;
    for (int i = 0; i < intermediaries; ++i) {
        const double rate = tradeParseDouble(beneficiaryRateCtrl(i + 1)->text());
        // The slot is zeroed so that figures from an earlier rate do not linger in the commission,
        // and previous is left as it was for the next intermediary.
        if (rate == 0.0) {
            m_beneficiaryTotal[i] = 0.0;
            m_beneficiaryMargin[i] = 0.0;
            continue;
        }
        const double total = priceOf(rate);
        m_beneficiaryTotal[i] = total;
        // The sign decides which direction earns. With sign 1, a sale base of 1000 and totals of
        // 1010, none and 1015, the margins are 10, 0 and 5, the third being measured from 1010.
        // With another sign the same totals give -10, 0 and -5.
        m_beneficiaryMargin[i] = m_rateType == 1 ? total - previous : previous - total;
        previous = total;
    }
    // Comes last, when the bases, totals and margins all belong to the same input.
    bumpRevision();
}

// The fee lowers what the buyer owes and the expense raises it: a base of 1000 with fee 10 and
// expense 4 gives 994. Both boxes are read at the time of the call, while the base is the stored
// one.
double DoubleBuySellFormController::totalSale() const
{
    return m_saleBase - tradeParseDouble(saleChargeCtrl->text()) + tradeParseDouble(saleDiscountCtrl->text());
}

// The signs are the reverse of the sale's: a base of 950 with fee 10 and expense 4 gives 956.
double DoubleBuySellFormController::totalBuy() const
{
    return m_buyBase + tradeParseDouble(buyChargeCtrl->text()) - tradeParseDouble(buyDiscountCtrl->text());
}

// The gross result compares the bare prices of the legs, before fees, expenses and intermediaries.
double DoubleBuySellFormController::profitLoss() const
{
    return m_saleBase - m_buyBase;
}

// Adds the fees of both legs to the intermediaries' margins. A negative margin lowers the sum.
double DoubleBuySellFormController::totalCommission() const
{
    double total = tradeParseDouble(saleChargeCtrl->text()) + tradeParseDouble(buyChargeCtrl->text());
    for (double margin : m_beneficiaryMargin)
        total += margin;
    return total;
}

double DoubleBuySellFormController::totalDiscount() const
{
    return tradeParseDouble(saleDiscountCtrl->text()) + tradeParseDouble(buyDiscountCtrl->text());
}

// With bases of 1000 and 950, fees of 10 on each leg, one margin of 5 and expenses of 4 on each
// leg, this is 50 - 25 + 8 = 33.
double DoubleBuySellFormController::netProfitLoss() const
{
    return m_saleBase - m_buyBase - totalCommission() + totalDiscount();
}

// Keeps the present sign when there is no proposal. It does not price anew, so callers follow it
// with recompute().
void DoubleBuySellFormController::_autoSign()
{
    if (const std::optional<int> sign = proposedSign())
        m_rateType = *sign;
}

void DoubleBuySellFormController::onCryChanged(std::optional<qint64> id)
{
    m_cry = id;
    _autoSign();
    recompute();
}

// Besides the sign and the prices, this fills fee currencies that are still unset. Ones already
// set do not follow a later change of the against currency.
void DoubleBuySellFormController::onAgainstCryChanged(std::optional<qint64> id)
{
    m_againstCry = id;
    if (!m_saleChargeDiscountCry)
        m_saleChargeDiscountCry = id;
    if (!m_buyChargeDiscountCry)
        m_buyChargeDiscountCry = id;
    _autoSign();
    recompute();
}

void DoubleBuySellFormController::onRateTypeChanged(int value)
{
    m_rateType = value;
    recompute();
}

// Takes over just the values the route supplies. The currencies are assigned directly, without
// their change handlers, so the caller has to propose the sign and recompute afterwards.
void DoubleBuySellFormController::_applyPrefill()
{
    const std::optional<QVariantMap> map = tradeRoutePrefill();
    if (!map)
        return;
    if (const std::optional<double> amount = dualNumber(map->value(QStringLiteral("amount"))))
        amountCtrl->setText(tradeNumText(*amount));
    if (const std::optional<qint64> cry = systemInt(map->value(QStringLiteral("cry"))))
        m_cry = *cry;
    if (const std::optional<qint64> against = systemInt(map->value(QStringLiteral("againstCry"))))
        m_againstCry = *against;
    // The single rate goes into both legs, so they price alike and the gross result starts at 0
    // until one rate is changed.
    if (const std::optional<double> rate = dualNumber(map->value(QStringLiteral("rate")))) {
        saleRateCtrl->setText(tradeNumText(*rate));
        buyRateCtrl->setText(tradeNumText(*rate));
    }
}

// Replaces the account list and leaves the chosen accounts alone. As in loadLookups(), the result
// stays in a local until the controller is known to be alive.
QCoro::Task<void> DoubleBuySellFormController::reloadAccounts()
{
    QPointer<DoubleBuySellFormController> self(this);
    QCoro::Task<QList<LookupItem>> loading = Lookups::loadAccounts();
    QList<LookupItem> accounts = co_await std::move(loading);
    if (!self)
        co_return;
    m_accounts = std::move(accounts);
    notify();
}

// ---- the record

void DoubleBuySellFormController::applyRecord(const QVariantMap &record)
{
    const std::shared_ptr<SystemRepository> repository = ServerConnection::system();
    const QVariantMap sale = repository->asMap(record.value(QStringLiteral("saleVoucher")));
    const QVariantMap buy = repository->asMap(record.value(QStringLiteral("buyVoucher")));
    const auto number = [](const QVariantMap &map, const char *key) {
        return tradeNumTextOfServer(map.value(QLatin1String(key)));
    };

    // The reference number wins over the record's own when both are present.
    m_genSanad = systemInt(dualEither(record, "refGenSanad", "genSanad"));
    // Just the value 1 locks the voucher; a missing value compares unequal and leaves it open.
    m_locked = dualNumber(record.value(QStringLiteral("locked"))) == 1.0;
    readDateTime(record);
    remarkCtrl->setText(systemStr(record.value(QStringLiteral("remark"))));
    remark2Ctrl->setText(systemStr(record.value(QStringLiteral("remark2"))));
    m_attachmentCount = int(systemInt(record.value(QStringLiteral("attachmentCount"))).value_or(0));
    // Assigned directly, since the setter would clear settlements and notify in the middle of the
    // load.
    m_midCryAlreadyPaid = systemInt(record.value(QStringLiteral("midCryAlreadyPaid"))).value_or(0) != 0;

    m_saleAccount = systemInt(sale.value(QStringLiteral("aid")));
    // The party id on the record itself stands in when the sale voucher names no account; the buy
    // side below does the same.
    if (!m_saleAccount)
        m_saleAccount = systemInt(record.value(QStringLiteral("saleAccountPartyAId")));
    // Currencies, sign and amount are read from the sale voucher alone, because the legs share
    // them. body() writes them there too.
    m_cry = systemInt(sale.value(QStringLiteral("cry")));
    m_againstCry = systemInt(sale.value(QStringLiteral("againstCry")));
    m_rateType = int(systemInt(sale.value(QStringLiteral("sign"))).value_or(0));
    amountCtrl->setText(number(sale, "amount"));
    saleRateCtrl->setText(number(sale, "rate"));
    saleChargeCtrl->setText(number(sale, "charge"));
    saleDiscountCtrl->setText(number(sale, "discountPy"));
    const std::optional<qint64> saleFeeCry = systemInt(sale.value(QStringLiteral("chargeDiscountCry")));
    // Falls back to the against currency, which therefore has to be read first.
    m_saleChargeDiscountCry = saleFeeCry ? saleFeeCry : m_againstCry;

    m_buyAccount = systemInt(buy.value(QStringLiteral("aid")));
    if (!m_buyAccount)
        m_buyAccount = systemInt(record.value(QStringLiteral("buyAccountPartyAId")));
    buyRateCtrl->setText(number(buy, "rate"));
    buyChargeCtrl->setText(number(buy, "charge"));
    buyDiscountCtrl->setText(number(buy, "discountPy"));
    const std::optional<qint64> buyFeeCry = systemInt(buy.value(QStringLiteral("chargeDiscountCry")));
    m_buyChargeDiscountCry = buyFeeCry ? buyFeeCry : m_againstCry;

    // A loaded voucher spells the intermediaries' accounts "Aid".
    for (int n = 1; n <= intermediaries; ++n) {
        m_beneficiaryAid[n - 1] = systemInt(record.value(QStringLiteral("beneficiary%1Aid").arg(n)));
        const QVariant rate = record.value(QStringLiteral("beneficiary%1Rate").arg(n));
        beneficiaryRateCtrl(n)->setText(tradeNumTextOfServer(rate));
    }

    // The flag tells a receiving detail from a paying one and matches the one given to toJson() in
    // body(). A missing detail is read from an empty map.
    saleReceive->value =
        RemittSettlementDetail::fromJson(sale.value(QStringLiteral("paymentReceiveDetail")).toMap(), false);
    salePay->value = RemittSettlementDetail::fromJson(sale.value(QStringLiteral("paymentPayDetail")).toMap(), true);
    buyReceive->value =
        RemittSettlementDetail::fromJson(buy.value(QStringLiteral("paymentReceiveDetail")).toMap(), false);
    buyPay->value = RemittSettlementDetail::fromJson(buy.value(QStringLiteral("paymentPayDetail")).toMap(), true);
    // Views are refreshed after all four details are in place, so none of them redraws beside a
    // detail of the previous voucher.
    for (RemittSettlementDetailObs *detail : {saleReceive, salePay, buyReceive, buyPay})
        detail->refresh();

    // The loaded sign stands; no new proposal.
    recompute();
}

// Returns the form to a blank voucher without asking the server. Currencies come first because the
// fee currencies and the proposed sign depend on them, and the prices come last.
void DoubleBuySellFormController::clearFields()
{
    m_genSanad.reset();
    m_locked = false;
    resetDateTime();
    m_saleAccount.reset();
    m_buyAccount.reset();
    // With the currency lock on, both currencies carry over to the next voucher.
    if (!m_lockCurrency)
        chooseFirstCurrencies();
    m_beneficiaryAid.fill(std::nullopt);
    // Resets the old sign, so 0 remains if no sign is proposed for the currencies below.
    m_rateType = 0;
    m_saleChargeDiscountCry = m_againstCry;
    m_buyChargeDiscountCry = m_againstCry;
    m_midCryAlreadyPaid = false;
    m_attachmentCount = 0;
    for (TextController *box : allBoxes())
        box->clear();
    for (RemittSettlementDetailObs *detail : {saleReceive, salePay, buyReceive, buyPay}) {
        detail->value = RemittSettlementDetail();
        detail->refresh();
    }
    _autoSign();
    recompute();
}

// clearFields() empties exactly these boxes. A new box left out of this list would carry its text
// into the next voucher.
QList<TextController *> DoubleBuySellFormController::allBoxes() const
{
    return {amountCtrl,           saleRateCtrl,         buyRateCtrl,          saleChargeCtrl, saleDiscountCtrl,
            buyChargeCtrl,        buyDiscountCtrl,      beneficiary1RateCtrl, beneficiary2RateCtrl,
            beneficiary3RateCtrl, remarkCtrl,           remark2Ctrl};
}

// ---- the body

std::optional<QString> DoubleBuySellFormController::validate() const
{
    const AppLocalizations &l10n = AppLocalizations::of();
    // Gives the label of the first entry that is missing, or nothing when the voucher is complete.
    // Intermediaries are optional and are not checked.
    if (!m_saleAccount)
        return l10n.trDualSaleLeg();
    if (!m_buyAccount)
        return l10n.trDualBuyLeg();
    if (!m_cry)
        return l10n.homeCurrency();
    if (!m_againstCry)
        return l10n.homeAgainstCurrency();
    // Zero and negative amounts are refused, and so are such rates below; the two rates share one
    // label.
    if (_amount() <= 0)
        return l10n.homeAmount();
    if (tradeParseDouble(saleRateCtrl->text()) <= 0 || tradeParseDouble(buyRateCtrl->text()) <= 0)
        return l10n.homeRate();
    return std::nullopt;
}

// Pairs each numeric box with the name to show for it. The remarks are free text and stay out.
QList<VoucherFormController::NumberField> DoubleBuySellFormController::numberFields() const
{
    const AppLocalizations &loc = AppLocalizations::of();
    // Each leg has its own fee and expense: the leg names which one failed.
    const auto inLeg = [](const QString &leg, const QString &field) { return leg + QStringLiteral(": ") + field; };
    QList<NumberField> fields{{loc.homeAmount(), amountCtrl},
                              {loc.trSaleRate(), saleRateCtrl},
                              {inLeg(loc.trDualSaleLeg(), loc.trFee()), saleChargeCtrl},
                              {inLeg(loc.trDualSaleLeg(), loc.trExpense()), saleDiscountCtrl},
                              {loc.trBuyRate(), buyRateCtrl},
                              {inLeg(loc.trDualBuyLeg(), loc.trFee()), buyChargeCtrl},
                              {inLeg(loc.trDualBuyLeg(), loc.trExpense()), buyDiscountCtrl}};
    for (int n = 1; n <= intermediaries; ++n)
        fields.append({inLeg(loc.trCommissionReceiver() + QStringLiteral(" ") + CalendarPrefs::localeDigits(QString::number(n)), loc.homeRate()),
                       beneficiaryRateCtrl(n)});
    return fields;
}

// Builds the map to send from the current input. Though const, it writes to the settlement
// details, because their type codes must match their lines before toJson() runs.
QVariantMap DoubleBuySellFormController::body() const
{
    // Type codes follow the lines; the details on screen keep them.
    saleReceive->value.receiveType = saleReceive->value.detectedReceiveType();
    buyReceive->value.receiveType = buyReceive->value.detectedReceiveType();
    salePay->value.payType = salePay->value.detectedPayType();
    buyPay->value.payType = buyPay->value.detectedPayType();
    // Paid outside the voucher: the traded currency's own settlements stay out.
    const RemittSettlementDetail none;
    // An empty detail is sent in place of the real one, so the key remains and what is on screen
    // is not touched.
    const RemittSettlementDetail &salePaid = m_midCryAlreadyPaid ? none : salePay->value;
    const RemittSettlementDetail &buyReceived = m_midCryAlreadyPaid ? none : buyReceive->value;

    const auto number = [](const TextController *box) { return tradeParseDouble(box->text()); };
    // Carries what both legs share, namely amount, currencies and sign, next to the sale's own
    // rate, fee and settlements.
    const QVariantMap sale{
        {QStringLiteral("amount"), _amount()},
        {QStringLiteral("cry"), dualNullable(m_cry)},
        {QStringLiteral("sign"), m_rateType},
        {QStringLiteral("rate"), number(saleRateCtrl)},
        {QStringLiteral("againstCry"), dualNullable(m_againstCry)},
        {QStringLiteral("charge"), number(saleChargeCtrl)},
        {QStringLiteral("discountPy"), number(saleDiscountCtrl)},
        {QStringLiteral("chargeDiscountCry"),
         dualNullable(m_saleChargeDiscountCry ? m_saleChargeDiscountCry : m_againstCry)},
        {QStringLiteral("paymentReceiveDetail"), saleReceive->value.toJson(false)},
        {QStringLiteral("paymentPayDetail"), salePaid.toJson(true)},
    };
    // Holds just what differs from the sale; amount, currencies and sign are not repeated.
    const QVariantMap buy{
        {QStringLiteral("rate"), number(buyRateCtrl)},
        {QStringLiteral("charge"), number(buyChargeCtrl)},
        {QStringLiteral("discountPy"), number(buyDiscountCtrl)},
        {QStringLiteral("chargeDiscountCry"),
         dualNullable(m_buyChargeDiscountCry ? m_buyChargeDiscountCry : m_againstCry)},
        {QStringLiteral("paymentReceiveDetail"), buyReceived.toJson(false)},
        {QStringLiteral("paymentPayDetail"), buyPay->value.toJson(true)},
    };
    // The date goes out three ways: as stored, joined to the time with a T, and in the form
    // CalendarPrefs gives for display.
    QVariantMap body{
        {QStringLiteral("period"), 1},
        {QStringLiteral("brid"), ServerConnection::brid()},
        {QStringLiteral("date"), m_date},
        {QStringLiteral("time"), m_time},
        {QStringLiteral("datetime"), m_date + QStringLiteral("T") + m_time},
        {QStringLiteral("dateShow"), CalendarPrefs::displayApiDateForServer(m_date)},
        {QStringLiteral("midCryAlreadyPaid"), m_midCryAlreadyPaid},
        {QStringLiteral("saleAccountPartyAId"), dualNullable(m_saleAccount)},
        {QStringLiteral("saleVoucher"), sale},
        {QStringLiteral("buyAccountPartyAId"), dualNullable(m_buyAccount)},
        {QStringLiteral("buyVoucher"), buy},
        {QStringLiteral("remark"), remarkCtrl->text().trimmed()},
        {QStringLiteral("remark2"), remark2Ctrl->text().trimmed()},
    };
    // The body spells the intermediaries' accounts "AId".
    for (int n = 1; n <= intermediaries; ++n) {
        // Unused intermediaries are sent as well, with a null account, so the body has the same
        // keys for each voucher.
        body.insert(QStringLiteral("beneficiary%1AId").arg(n), dualNullable(m_beneficiaryAid.at(n - 1)));
        body.insert(QStringLiteral("beneficiary%1Rate").arg(n), number(beneficiaryRateCtrl(n)));
    }
    return body;
}

// ---- the print

QString DoubleBuySellFormController::printTitle() const
{
    return AppLocalizations::of().homeDoubleBuySell();
}

// These headings line up by position with printRow(); a column added or moved here needs the same
// change there.
QStringList DoubleBuySellFormController::printColumns() const
{
    const AppLocalizations &l10n = AppLocalizations::of();
    // The leg totals are in the against currency and the amount is in the traded one, so the
    // headings carry different brackets.
    const QString against = currencyInBrackets(m_againstCry);
    return {
        l10n.bkVoucherNo(),
        l10n.homeDate(),
        l10n.homeAmount() + currencyInBrackets(m_cry),
        l10n.trSaleLeg() + against,
        l10n.trBuyLeg() + against,
        l10n.trGrossProfit(),
        l10n.trNetProfit(),
    };
}

// The legs are printed with their fees and expenses included, so the gross profit, taken from the
// bare prices, need not equal their difference. A voucher without an id prints 0 as its number.
QStringList DoubleBuySellFormController::printRow() const
{
    return {
        QString::number(id().value_or(0)),
        CalendarPrefs::displayApiDate(m_date),
        moneyText(_amount()),
        moneyText(totalSale()),
        moneyText(totalBuy()),
        moneyText(profitLoss()),
        moneyText(netProfitLoss()),
    };
}
