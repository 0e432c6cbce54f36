/*
 * Drives the buy/sell voucher form: fills it from defaults, a prefill, a draft or a stored record,
 * keeps dependent figures in step, and builds the body to send and the printed row. Typed figures
 * live in the text boxes; m_fees, m_received and m_payable hold results. Edits enter through the
 * on...Changed methods. Those for currencies, amount, sign, against amount and trade type derive
 * dependent boxes where needed, then call recompute(), which settles fees, totals and reference
 * figures. Mind the names: swapedRateCtrl holds the against amount, rateCtrl the rate.
 */
#include "presentation/pages/trading/buy_sell/buy_sell_form_controller.h"

#include "core/calendar/calendar_prefs.h"
#include "core/json/system_map.h"
#include "core/navigation/route_args.h"
#include "core/network/api_endpoints.h"
#include "domain/repository/system_repository.h"
#include "l10n/app_localizations.h"
#include "presentation/shared/cash_cheque/cash_cheque_scope.h"
#include "presentation/shared/cash_cheque/cash_cheque_shared.h"
#include "presentation/shared/debtors/debtors_shared.h"
#include "presentation/shared/voucher/voucher_draft.h"
#include "presentation/shared/connection/server_connection.h"
#include "presentation/shared/lookups/lookups.h"
#include "presentation/shared/register/voucher_types.h"
#include "presentation/shared/remittances/remittances_shared.h"

#include <QPointer>

namespace {
// The order is a contract with beneficiaryBoxes(): key i belongs to box i wherever a beneficiary
// is read or written. A key added or moved here needs the same change there, or values land in the
// wrong box.
const QStringList &buySellBeneficiaryKeys()
{
    static const QStringList keys{QStringLiteral("name"),     QStringLiteral("idCode"),   QStringLiteral("phone"),
                                  QStringLiteral("address"),  QStringLiteral("bankAcNo"), QStringLiteral("bankCard"),
                                  QStringLiteral("bankName"), QStringLiteral("bankSwift"),
                                  QStringLiteral("bankAddress")};
    return keys;
}

// The value under key, else under the fallback key (present and not null).
QVariant buySellValue(const QVariantMap &map, const QString &key, const QString &fallback = {})
{
    return systemFirstPresent(map, fallback.isEmpty() ? QStringList{key} : QStringList{key, fallback});
}

// The first map holding key with a value that is not null.
QVariant buySellFirstOf(const QVariantMap &first, const QVariantMap &second, const QString &key)
{
    // A zero is a value too: with 0 in the first map and 2 in the second, the answer is 0. The
    // second map is asked only when the first has nothing or null.
    const QVariant v = systemFirstPresent(first, {key});
    return v.isValid() ? v : systemFirstPresent(second, {key});
}

// Keeps an unreadable value apart from a real zero, so the caller decides what a missing number
// means.
std::optional<double> buySellNumber(const QVariant &value)
{
    const QVariant n = systemNum(value);
    return n.isValid() ? std::optional<double>(n.toDouble()) : std::nullopt;
}

// An empty id becomes an explicit null, so its key still appears in the body instead of being left
// out.
QVariant buySellNullable(std::optional<qint64> value)
{
    return value ? QVariant(*value) : QVariant::fromValue(nullptr);
}
} // namespace

// The plain sale/buy voucher: names its kind and hands the rest to the constructor below, which
// takes the kind as a parameter.
BuySellFormController::BuySellFormController(std::optional<qint64> initialId, std::optional<QVariantMap> prefill,
                                             QObject *parent)
    : BuySellFormController(tradeVoucherKind(VoucherTypes::trade, QStringLiteral("sell"), QStringLiteral("/sale-buys"),
                                             &ApiEndpoints::saleBuyById, QStringLiteral("BuySellForm")),
                            initialId, std::move(prefill), parent)
{
}

// The boxes and both settlement details get this controller as their parent, so they are deleted
// with it and need no cleanup of their own.
BuySellFormController::BuySellFormController(VoucherFormKind kind, std::optional<qint64> initialId,
                                             std::optional<QVariantMap> prefill, QObject *parent)
    : TradeVoucherFormController(std::move(kind), initialId, parent)
    , prefill(std::move(prefill))
    , amountCtrl(new TextController(this))
    , rateCtrl(new TextController(this))
    , swapedRateCtrl(new TextController(this))
    , commissionPrcntCtrl(new TextController(this))
    , chargePrcntCtrl(new TextController(this))
    , chargeCtrl(new TextController(this))
    , discountRcCtrl(new TextController(this))
    , commissionCtrl(new TextController(this))
    , discountPyCtrl(new TextController(this))
    , baseMountCtrl(new TextController(this))
    , totalReferenceCtrl(new TextController(this))
    , rateToReferenceCtrl(new TextController(this))
    , rateToReference2Ctrl(new TextController(this))
    , descriptionCtrl(new TextController(this))
    , descriptionPublicCtrl(new TextController(this))
    , benefNameCtrl(new TextController(this))
    , benefIdCodeCtrl(new TextController(this))
    , benefPhoneCtrl(new TextController(this))
    , benefAddressCtrl(new TextController(this))
    , benefBankAcNoCtrl(new TextController(this))
    , benefBankCardCtrl(new TextController(this))
    , benefBankNameCtrl(new TextController(this))
    , benefBankSwiftCtrl(new TextController(this))
    , benefBankAddressCtrl(new TextController(this))
    , receiveDetail(new RemittSettlementDetailObs(this))
    , payDetail(new RemittSettlementDetailObs(this))
{
}

// ---- lookups and a new voucher

QCoro::Task<void> BuySellFormController::loadLookups()
{
    // The form may be closed while the loads run. The members are written only after the check
    // below, so a late answer cannot touch a destroyed controller.
    QPointer<BuySellFormController> self(this);
    // The three loads run side by side; their results are applied together.
    QCoro::Task<QList<TradeCurrency>> currencies = TradesScope::loadCurrencies();
    QCoro::Task<QList<LookupItem>> accounts = loadAccountList();
    QCoro::Task<QList<RemittDefaultRate>> rates = RemittScope::loadDefaultRates();
    QList<TradeCurrency> loadedCurrencies = co_await std::move(currencies);
    QList<LookupItem> loadedAccounts = co_await std::move(accounts);
    QList<RemittDefaultRate> loadedRates = co_await std::move(rates);
    if (!self)
        co_return;
    m_currencies = std::move(loadedCurrencies);
    m_accounts = std::move(loadedAccounts);
    m_defaultRates = TradeDefaultRates(std::move(loadedRates));
}

// With onlyUnset true, as after a reload, a currency already chosen stays; with false, as for a
// new voucher, the first currencies are set again. The account is filled only while it is empty,
// in both cases.
void BuySellFormController::chooseLookupDefaults(bool onlyUnset)
{
    if (choosesFirstAccount() && !m_aid && !m_accounts.isEmpty())
        m_aid = m_accounts.first().id;
    if (!m_currencies.isEmpty() && !(onlyUnset && m_cry))
        chooseFirstCurrencies();
}

void BuySellFormController::lookupsReloaded()
{
    chooseLookupDefaults(true);
    // A voucher being edited keeps its figures when the lookups reload; only a new one gets its
    // base rate, fees and totals worked out again.
    if (!isEdit()) {
        autofillBaseMount();
        recompute();
    }
}

void BuySellFormController::startNew()
{
    // The order matters: the prefill has to override the lookup defaults, the sign is proposed
    // once the choices are settled, and recompute() reads the boxes that the earlier steps filled.
    m_isOwner = ownerByDefault();
    chooseLookupDefaults(false);
    _applyPrefill();
    _autoSign();
    autofillBaseMount();
    recompute();
}

QCoro::Task<QList<LookupItem>> BuySellFormController::loadAccountList()
{
    return Lookups::loadAccounts();
}

void BuySellFormController::setAid(std::optional<qint64> aid)
{
    m_aid = aid;
    notify();
}

void BuySellFormController::setIsPending(bool value)
{
    m_isPending = value;
    notify();
}

void BuySellFormController::setIsOwner(bool value)
{
    m_isOwner = value;
    notify();
}

void BuySellFormController::setLockAccount(bool value)
{
    m_lockAccount = value;
    notify();
}

// ---- numbers of the boxes

double BuySellFormController::_amount() const
{
    return tradeParseDouble(amountCtrl->text());
}

double BuySellFormController::_swapedRate() const
{
    // This is the against amount, not a rate. Where the form rounds it, the rounding happens on
    // reading, so the calculation and the body use the rounded figure even while the box still
    // shows the typed fraction.
    const double value = tradeParseDouble(swapedRateCtrl->text());
    return roundsAgainstAmount() ? tradeRoundHalfAway(value) : value;
}

double BuySellFormController::_swapedAgainst() const
{
    // The rate as typed; body() sends it both as rate and as swapedAgainst.
    return tradeParseDouble(rateCtrl->text());
}

TradeFees BuySellFormController::feesInBoxes() const
{
    // The order charge, discountRc, commission, discountPy is the one applyRecord() uses too. All
    // four are doubles, so two swapped fees would compile without a word.
    return {tradeParseDouble(chargeCtrl->text()), tradeParseDouble(discountRcCtrl->text()),
            tradeParseDouble(commissionCtrl->text()), tradeParseDouble(discountPyCtrl->text())};
}

bool BuySellFormController::baseMountLocked() const
{
    // The test on base is needed because two empty optionals compare equal: without it, a form
    // with no currency chosen would count as locked whenever no base currency is known.
    const std::optional<qint64> base = TradesScope::baseCurrencyId();
    return base && m_cry == base;
}

TradeReference BuySellFormController::reference() const
{
    const std::optional<qint64> base = TradesScope::baseCurrencyId();
    // The voucher's own currency is tested first and wins when both are the base. With base 1,
    // currency 3 and against currency 1, the side is against; with neither equal to 1 it is none.
    const TradeBaseSide side = base && m_cry == base          ? TradeBaseSide::currency
                               : base && m_againstCry == base ? TradeBaseSide::against
                                                              : TradeBaseSide::none;
    return tradeReference(side, tradeParseDouble(baseMountCtrl->text()), _amount(), _swapedRate());
}

// ---- calculation

void BuySellFormController::_autoSign()
{
    // With no proposal the present sign stays.
    if (const std::optional<int> sign = proposedSign())
        m_sign = *sign;
}

void BuySellFormController::_syncSwapedRateFromAgainst()
{
    // Keeps the rate and derives the against amount, for edits of the amount, the sign or a
    // currency. The sign goes into the calculation, so it has to be settled first.
    const double against = tradeAgainstAmount(m_sign, _amount(), _swapedAgainst(), roundsAgainstAmount());
    swapedRateCtrl->setText(tradeNumText(against));
}

void BuySellFormController::_syncSwapedAgainstFromRate()
{
    // The opposite direction: the typed against amount stays and the rate follows. An edit runs
    // one of the two, never both, or the box being typed in would be rewritten.
    rateCtrl->setText(tradeNumText(tradeRateOf(m_sign, _amount(), _swapedRate())));
}

void BuySellFormController::readFeesFromCtrls()
{
    m_fees = feesInBoxes();
}

void BuySellFormController::syncFeeCtrlsFromValues()
{
    chargeCtrl->setText(tradeNumText(m_fees.charge));
    discountRcCtrl->setText(tradeNumText(m_fees.discountRc));
    commissionCtrl->setText(tradeNumText(m_fees.commission));
    discountPyCtrl->setText(tradeNumText(m_fees.discountPy));
}

void BuySellFormController::syncReferenceCtrls()
{
    const TradeReference figures = reference();
    totalReferenceCtrl->setText(tradeNumText(figures.total));
    rateToReferenceCtrl->setText(tradeNumText(figures.rate));
    rateToReference2Ctrl->setText(tradeNumText(figures.inverse));
}

void BuySellFormController::recompute()
{
    // A loaded voucher without percentages keeps its stored fees: with a charge of 15 and both
    // percent boxes empty, 15 survives every recompute. Once 2 is typed as a percentage, the flag
    // drops for good and the fees are calculated from then on, where the form computes fees at
    // all.
    if (m_keepStoredFees && (!commissionPrcntCtrl->text().trimmed().isEmpty()
                             || !chargePrcntCtrl->text().trimmed().isEmpty()))
        m_keepStoredFees = false;
    if (computesFees() && !m_keepStoredFees) {
        m_fees = calcTradeFees(m_tradeType, _amount(), tradeParseDouble(chargePrcntCtrl->text()),
                               tradeParseDouble(commissionPrcntCtrl->text()), _swapedRate());
        syncFeeCtrlsFromValues();
    } else {
        // Here the boxes are the source, so m_fees takes over whatever stands in them before the
        // totals are worked out.
        readFeesFromCtrls();
    }
    computePayableReceived();
    syncReferenceCtrls();
    bumpRevision();
}

void BuySellFormController::computePayableReceived()
{
    // Reads m_fees rather than the fee boxes, so the fees have to be brought up to date before
    // this runs.
    const TradeSettlement settlement = tradeSettlement(m_tradeType, _amount(), _swapedRate(), m_fees);
    m_received = settlement.received;
    m_payable = settlement.payable;
}

void BuySellFormController::autofillBaseMount()
{
    const std::optional<qint64> base = TradesScope::baseCurrencyId();
    // One unit of the base currency is worth 1, so the box gets the rate itself when the voucher's
    // currency is the base, and 1 when the against currency is. Otherwise the default rate of the
    // against currency is used.
    if (base && m_cry == base) {
        baseMountCtrl->setText(tradeNumText(_swapedAgainst()));
    } else if (base && m_againstCry == base) {
        baseMountCtrl->setText(QStringLiteral("1"));
    } else {
        const std::optional<double> rate = m_defaultRates.refRate(m_againstCry);
        // With no default rate known, the box keeps what it holds. The reference figures are not
        // refreshed on this path, but the callers run recompute() afterwards, which does it.
        if (!rate)
            return;
        baseMountCtrl->setText(tradeNumText(*rate));
    }
    syncReferenceCtrls();
}

void BuySellFormController::applyDefaultRate(const RemittDefaultRate &row)
{
    const double rate = TradeDefaultRates::referenceRate(row);
    // Zero counts as no rate, so picking such a row leaves the present base rate alone.
    if (rate == 0.0)
        return;
    baseMountCtrl->setText(tradeNumText(rate));
    recompute();
}

void BuySellFormController::onCryChanged(std::optional<qint64> id)
{
    // Each step uses the one before: the currency can change the proposed sign, the sign shapes
    // the against amount, and recompute() works from that amount and the refilled base rate.
    m_cry = id;
    _autoSign();
    _syncSwapedRateFromAgainst();
    autofillBaseMount();
    recompute();
}

void BuySellFormController::onAgainstCryChanged(std::optional<qint64> id)
{
    m_againstCry = id;
    _autoSign();
    _syncSwapedRateFromAgainst();
    autofillBaseMount();
    recompute();
}

void BuySellFormController::onAmountChanged()
{
    // The rate is held and the against amount follows. The base rate is filled in again as well,
    // so a hand-typed one gives way if a rule in autofillBaseMount() applies.
    _syncSwapedRateFromAgainst();
    autofillBaseMount();
    recompute();
}

void BuySellFormController::onSignChanged(int value)
{
    // The sign is not proposed here, since a proposal could undo the choice just made. The base
    // rate does not depend on the sign, so it is left alone.
    m_sign = value;
    _syncSwapedRateFromAgainst();
    recompute();
}

void BuySellFormController::onSwapedRateChanged()
{
    _syncSwapedAgainstFromRate();
    recompute();
}

void BuySellFormController::onTradeTypeChanged(int value)
{
    // The type bears on the fees and the settlement but not on the against amount, so no box has
    // to be derived first.
    m_tradeType = value;
    recompute();
}

void BuySellFormController::onFeeAmountChanged()
{
    // Stops short of recompute(), which could calculate the fees from the percentages and
    // overwrite the amount just typed. Only the totals follow from the edit.
    readFeesFromCtrls();
    computePayableReceived();
    bumpRevision();
}

void BuySellFormController::onTotalReferenceChanged()
{
    const double t = tradeParseDouble(totalReferenceCtrl->text());
    const double amount = _amount();
    // Without a positive total and amount there is no rate to derive, and the division would fail
    // on a zero amount; the other boxes stay as they are.
    if (t <= 0 || amount <= 0)
        return;
    // With a total of 500 and an amount of 200 the rate becomes 2.5 and its inverse 0.4. The boxes
    // are set directly, as syncReferenceCtrls() would replace the typed total.
    const double r = t / amount;
    rateToReferenceCtrl->setText(tradeNumText(r));
    rateToReference2Ctrl->setText(tradeNumText(r == 0.0 ? 0.0 : 1.0 / r));
    bumpRevision();
}

void BuySellFormController::onRateToReferenceChanged()
{
    const double r = tradeParseDouble(rateToReferenceCtrl->text());
    // A half-typed or cleared rate is passed over, which also keeps the inverse below from
    // dividing by zero.
    if (r <= 0)
        return;
    // An amount of 200 at a rate of 2.5 gives a total of 500 and an inverse of 0.4.
    totalReferenceCtrl->setText(tradeNumText(_amount() * r));
    rateToReference2Ctrl->setText(tradeNumText(1.0 / r));
    bumpRevision();
}

void BuySellFormController::onRateToReference2Changed()
{
    bumpRevision();
}

void BuySellFormController::_applyPrefill()
{
    // The prefill given to the constructor wins; the route is asked only when there was none.
    const std::optional<QVariantMap> map = prefill ? prefill : tradeRoutePrefill();
    if (!map)
        return;
    const auto number = [&map](const char *key) { return RouteArgs::toNumber(map->value(QLatin1String(key))); };
    const auto integer = [&map](const char *key) { return RouteArgs::toInteger(map->value(QLatin1String(key))); };
    if (const auto amount = number("amount"))
        amountCtrl->setText(tradeNumText(*amount));
    if (const auto v = integer("cry"))
        m_cry = *v;
    if (const auto v = integer("againstCry"))
        m_againstCry = *v;
    if (const auto v = integer("aid"))
        m_aid = *v;
    if (const auto v = integer("tradeType"))
        m_tradeType = int(*v);
    // Unlike the keys above, these two are assigned even when nothing was found, so a prefill
    // without them leaves the voucher without a reference.
    m_refresnceId = integer("refresnceId");
    m_refresnceType = integer("refresnceType");
    const QVariant description = map->value(QStringLiteral("description"));
    // Only a text that is not empty is taken; a description of another type is ignored and the box
    // keeps its content.
    if (description.typeId() == QMetaType::QString && !description.toString().isEmpty())
        descriptionCtrl->setText(description.toString());
    if (const auto rate = number("rate"))
        rateCtrl->setText(tradeNumText(*rate));
}

void BuySellFormController::setAccounts(QList<LookupItem> accounts)
{
    m_accounts = std::move(accounts);
    notify();
}

void BuySellFormController::applyIdentity(const QVariantMap &identity)
{
    m_identityId = systemInt(identity.value(QStringLiteral("id")));
    m_identityLabel = ccIdentityDisplayLabel(identity);
    notify();
}

void BuySellFormController::applyBeneficiary(const QVariantMap &beneficiary)
{
    m_beneficiaryId = systemInt(beneficiary.value(QStringLiteral("id")));
    const QList<TextController *> boxes = beneficiaryBoxes();
    for (int i = 0; i < boxes.size(); ++i)
        boxes.at(i)->setText(systemStr(beneficiary.value(buySellBeneficiaryKeys().at(i))));
    notify();
}

// ---- the record

void BuySellFormController::applyRecord(const QVariantMap &record)
{
    // The trade figures sit in this nested map, the account, date and descriptions in the record
    // itself. A missing map turns into an empty one, so its fees read as 0.
    const QVariantMap voucher = record.value(QStringLiteral("saleBuyVoucher")).toMap();
    m_genSanad = systemInt(buySellValue(record, QStringLiteral("genSanad"), QStringLiteral("refGenSanad")));
    m_aid = systemInt(record.value(QStringLiteral("aid")));
    m_tradeType = int(systemInt(record.value(QStringLiteral("tradeType"))).value_or(0));
    readDateTime(record);

    m_cry = systemInt(voucher.value(QStringLiteral("cry")));
    m_againstCry = systemInt(voucher.value(QStringLiteral("againstCry")));
    m_sign = int(systemInt(voucher.value(QStringLiteral("sign"))).value_or(0));
    amountCtrl->setText(tradeNumTextOfServer(voucher.value(QStringLiteral("amount"))));
    rateCtrl->setText(tradeNumTextOfServer(voucher.value(QStringLiteral("rate"))));
    swapedRateCtrl->setText(
        tradeNumTextOfServer(buySellValue(voucher, QStringLiteral("swapedRate"), QStringLiteral("againstAmount"))));
    const auto fee = [&voucher](const char *key) {
        return buySellNumber(voucher.value(QLatin1String(key))).value_or(0.0);
    };
    m_fees = {fee("charge"), fee("discountRc"), fee("commission"), fee("discountPy")};
    // The boxes need the stored fees as well, because body() sends what stands in them.
    syncFeeCtrlsFromValues();
    baseMountCtrl->setText(
        tradeNumTextOfServer(buySellValue(voucher, QStringLiteral("againstBaseRate"), QStringLiteral("baseMount"))));
    commissionPrcntCtrl->setText(
        tradeNumTextOfServer(buySellFirstOf(record, voucher, QStringLiteral("commissionPrcnt"))));
    chargePrcntCtrl->setText(
        tradeNumTextOfServer(buySellFirstOf(record, voucher, QStringLiteral("chargePrcnt"))));
    m_refresnceId = systemInt(buySellFirstOf(voucher, record, QStringLiteral("refresnceId")));
    m_refresnceType = systemInt(buySellFirstOf(voucher, record, QStringLiteral("refresnceType")));

    descriptionCtrl->setText(systemStr(record.value(QStringLiteral("description"))));
    descriptionPublicCtrl->setText(systemStr(record.value(QStringLiteral("descriptionPublic"))));
    m_isPending = systemInt(record.value(QStringLiteral("isPending"))).value_or(0) != 0;
    m_identityId = systemInt(record.value(QStringLiteral("identityId")));
    // The label is built only if the record carries a name under one of these keys. Left empty, it
    // tells completeRecord() to fetch the identity from the server.
    bool named = false;
    for (const char *key : {"fullname", "fullName", "identityName"})
        named = named || !systemStr(record.value(QLatin1String(key))).isEmpty();
    m_identityLabel = named ? ccIdentityDisplayLabel(record) : QString();
    m_attachmentCount = int(systemInt(record.value(QStringLiteral("attachmentCount"))).value_or(0));
    m_isOwner = systemInt(record.value(QStringLiteral("isOwner"))).value_or(0) != 0;
    m_beneficiaryId = systemInt(record.value(QStringLiteral("beneficiaryId")));
    const QVariantMap beneficiary = record.value(QStringLiteral("beneficiary")).toMap();
    const QList<TextController *> boxes = beneficiaryBoxes();
    for (int i = 0; i < boxes.size(); ++i)
        boxes.at(i)->setText(systemStr(beneficiary.value(buySellBeneficiaryKeys().at(i))));
    receiveDetail->value =
        RemittSettlementDetail::fromJson(voucher.value(QStringLiteral("paymentReceiveDetail")).toMap(), false);
    payDetail->value = RemittSettlementDetail::fromJson(voucher.value(QStringLiteral("paymentPayDetail")).toMap(), true);
    receiveDetail->refresh();
    payDetail->refresh();

    // Decided after both percent boxes are filled: when neither has a percentage, the stored fees
    // are all there is, and calculating would replace them.
    m_keepStoredFees = commissionPrcntCtrl->text().isEmpty() && chargePrcntCtrl->text().isEmpty();
    // Not recompute(): opening a voucher has to show the fees as stored, even if its percentages
    // would give others today.
    computePayableReceived();
    syncReferenceCtrls();
    bumpRevision();
}

QCoro::Task<void> BuySellFormController::ensureLoadedAccount()
{
    co_return;
}

QCoro::Task<void> BuySellFormController::completeRecord()
{
    QPointer<BuySellFormController> self(this);
    QCoro::Task<void> account = ensureLoadedAccount();
    co_await std::move(account);
    if (!self)
        co_return;
    // No identity, or id 0, means there is nothing to look up; a leftover label is removed.
    if (!m_identityId || *m_identityId == 0) {
        m_identityLabel.clear();
        co_return;
    }
    // The record brought the name along, so the request is spared.
    if (!m_identityLabel.isEmpty())
        co_return;
    // Taken before the request, so that the answer can be recognised as outdated if another
    // voucher is shown by the time it arrives.
    const RecordLifeCycle::Ticket shown = shownVoucher();
    const std::shared_ptr<SystemRepository> repository = ServerConnection::system();
    const QString path = ApiEndpoints::payReceivIdentityById(*m_identityId);
    QCoro::Task<ApiResult<QVariant>> request = repository->get(path);
    const ApiResult<QVariant> result = co_await std::move(request);
    // The name belongs to the voucher it was asked for.
    if (!self || shownVoucher() != shown || result.isFailure())
        co_return;
    const QVariantMap identity = repository->asMap(result.value());
    if (!identity.isEmpty())
        m_identityLabel = ccIdentityDisplayLabel(identity);
}

void BuySellFormController::clearFields()
{
    // The stored fees belonged to the voucher being cleared; with the flag left on, the next one
    // would not have its fees calculated.
    m_keepStoredFees = false;
    m_genSanad.reset();
    m_refresnceId.reset();
    m_refresnceType.reset();
    resetDateTime();
    // A locked account is carried over to the next voucher, and so is a locked currency below;
    // otherwise both go back to their defaults.
    if (!m_lockAccount) {
        m_aid.reset();
        if (choosesFirstAccount() && !m_accounts.isEmpty())
            m_aid = m_accounts.first().id;
    }
    if (!m_lockCurrency)
        chooseFirstCurrencies();
    m_tradeType = 0;
    m_sign = 0;
    m_isPending = false;
    m_isOwner = ownerByDefault();
    m_identityId.reset();
    m_identityLabel.clear();
    m_beneficiaryId.reset();
    m_attachmentCount = 0;
    for (TextController *box : {amountCtrl, rateCtrl, swapedRateCtrl, commissionPrcntCtrl, chargePrcntCtrl, chargeCtrl,
                                discountRcCtrl, commissionCtrl, discountPyCtrl, baseMountCtrl, totalReferenceCtrl,
                                rateToReferenceCtrl, rateToReference2Ctrl, descriptionCtrl, descriptionPublicCtrl})
        box->clear();
    for (TextController *box : beneficiaryBoxes())
        box->clear();
    m_fees = {};
    m_payable = m_received = 0.0;
    for (RemittSettlementDetailObs *detail : {receiveDetail, payDetail}) {
        detail->value = RemittSettlementDetail();
        detail->refresh();
    }
    // Comes after the clearing, which would otherwise wipe the base rate that is filled in here.
    _autoSign();
    autofillBaseMount();
    recompute();
}

QVariantMap BuySellFormController::draftValues() const
{
    // Holds five choices that have no text box behind them; the typed figures are not part of this
    // map.
    return {{QStringLiteral("aid"), VoucherDraft::idValue(m_aid)},
            {QStringLiteral("cry"), VoucherDraft::idValue(m_cry)},
            {QStringLiteral("againstCry"), VoucherDraft::idValue(m_againstCry)},
            {QStringLiteral("tradeType"), m_tradeType},
            {QStringLiteral("sign"), m_sign}};
}

void BuySellFormController::restoreDraftValues(const QVariantMap &values)
{
    setAid(VoucherDraft::idOf(values, QStringLiteral("aid")));
    // Goes through the change handlers so that the dependent figures follow. The sign has to come
    // last: both currency handlers may propose a sign and would replace a restored one.
    onCryChanged(VoucherDraft::idOf(values, QStringLiteral("cry")));
    onAgainstCryChanged(VoucherDraft::idOf(values, QStringLiteral("againstCry")));
    onTradeTypeChanged(values.value(QStringLiteral("tradeType")).toInt());
    onSignChanged(values.value(QStringLiteral("sign")).toInt());
}

// ---- the body

std::optional<QString> BuySellFormController::validate() const
{
    // Returns the label of the first field still missing, or nothing when the voucher can be sent.
    // With a customer and both currencies chosen but an amount of 0, the answer is the label of
    // the amount.
    const AppLocalizations &l10n = AppLocalizations::of();
    if (!m_aid)
        return l10n.homeCustomer();
    if (!m_cry)
        return l10n.homeCurrency();
    if (!m_againstCry)
        return l10n.homeAgainstCurrency();
    if (_amount() <= 0)
        return l10n.homeAmount();
    if (_swapedAgainst() <= 0)
        return l10n.homeRate();
    return std::nullopt;
}

QList<TextController *> BuySellFormController::beneficiaryBoxes() const
{
    // In the same order as buySellBeneficiaryKeys(), since callers walk both by index; a box
    // without a key would read past the end of that list.
    return {benefNameCtrl,     benefIdCodeCtrl,   benefPhoneCtrl,     benefAddressCtrl,    benefBankAcNoCtrl,
            benefBankCardCtrl, benefBankNameCtrl, benefBankSwiftCtrl, benefBankAddressCtrl};
}

QVariantMap BuySellFormController::_beneficiaryPayload() const
{
    // The name decides: without it no beneficiary goes out, even if other boxes are filled, and
    // body() keeps its beneficiaryId of 0.
    if (benefNameCtrl->text().trimmed().isEmpty())
        return {};
    const QList<TextController *> boxes = beneficiaryBoxes();
    QVariantMap beneficiary;
    for (int i = 0; i < boxes.size(); ++i)
        beneficiary.insert(buySellBeneficiaryKeys().at(i), boxes.at(i)->text().trimmed());
    return {{QStringLiteral("beneficiaryId"), m_beneficiaryId.value_or(0)},
            {QStringLiteral("beneficiary"), beneficiary}};
}

QVariantMap BuySellFormController::body() const
{
    // Read from the boxes rather than m_fees, so what is sent is what the user sees.
    const TradeFees fees = feesInBoxes();
    // The lines never go out under a stale type; the form keeps the type sent.
    RemittSettlementDetail &receive = receiveDetail->value;
    // The method is const, yet it may write here: the detail is reached through a pointer, and
    // only the pointer itself is const.
    receive.receiveType = receive.detectedReceiveType();
    RemittSettlementDetail &pay = payDetail->value;
    pay.payType = pay.detectedPayType();
    const double baseRate = tradeParseDouble(baseMountCtrl->text());
    const QVariantMap trade{
        {QStringLiteral("amount"), _amount()},
        {QStringLiteral("cry"), buySellNullable(m_cry)},
        {QStringLiteral("sign"), m_sign},
        {QStringLiteral("rate"), _swapedAgainst()},
        {QStringLiteral("againstCry"), buySellNullable(m_againstCry)},
        {QStringLiteral("againstBaseRate"), baseRate},
        {QStringLiteral("charge"), fees.charge},
        {QStringLiteral("commission"), fees.commission},
        {QStringLiteral("discountRc"), fees.discountRc},
        {QStringLiteral("discountPy"), fees.discountPy},
        {QStringLiteral("chargePrcnt"), 0.0},
        {QStringLiteral("commissionPrcnt"), 0.0},
        {QStringLiteral("baseMount"), baseRate},
        {QStringLiteral("paymentReceiveDetail"), receive.toJson(false)},
        {QStringLiteral("paymentPayDetail"), pay.toJson(true)},
    };
    // An account, reference or identity that is not set goes out as null, and the two flags as 1
    // or 0. The names cross over here as in the boxes: swapedAgainst carries the rate and
    // swapedRate the against amount.
    QVariantMap body{
        {QStringLiteral("period"), 1},
        {QStringLiteral("brid"), ServerConnection::brid()},
        {QStringLiteral("aid"), buySellNullable(m_aid)},
        {QStringLiteral("tradeType"), m_tradeType},
        {QStringLiteral("date"), m_date},
        {QStringLiteral("time"), m_time},
        {QStringLiteral("datetime"), m_date + QStringLiteral("T") + m_time},
        {QStringLiteral("dateShow"), CalendarPrefs::displayApiDateForServer(m_date)},
        {QStringLiteral("isPending"), m_isPending ? 1 : 0},
        {QStringLiteral("saleBuyVoucher"), trade},
        {QStringLiteral("swapedAgainst"), _swapedAgainst()},
        {QStringLiteral("swapedRate"), _swapedRate()},
        {QStringLiteral("refresnceId"), buySellNullable(m_refresnceId)},
        {QStringLiteral("refresnceType"), buySellNullable(m_refresnceType)},
        {QStringLiteral("vatValue"), 0},
        {QStringLiteral("description"), descriptionCtrl->text().trimmed()},
        {QStringLiteral("descriptionPublic"), descriptionPublicCtrl->text().trimmed()},
        {QStringLiteral("identityId"), buySellNullable(m_identityId)},
        {QStringLiteral("isOwner"), m_isOwner ? 1 : 0},
        {QStringLiteral("beneficiaryId"), 0},
    };
    // Entries inserted from another map replace those with the same key, so a named beneficiary
    // overrides the beneficiaryId of 0 set above; an empty payload changes nothing.
    body.insert(_beneficiaryPayload());
    return body;
}

// ---- the print

QString BuySellFormController::printTitle() const
{
    const AppLocalizations &l10n = AppLocalizations::of();
    // Trade type 0 is a sale; any other value prints as a purchase.
    return m_tradeType == 0 ? l10n.homeSell() : l10n.homeBuy();
}

QStringList BuySellFormController::printColumns() const
{
    const AppLocalizations &l10n = AppLocalizations::of();
    // Matched by position with printRow(): both have eight entries, and a column added to one
    // needs its partner in the other.
    return {
        l10n.bkVoucherNo(),
        l10n.homeDate(),
        l10n.homeCustomer(),
        l10n.homeAmount() + currencyInBrackets(m_cry),
        l10n.homeRate(),
        l10n.trAgainstAmount() + currencyInBrackets(m_againstCry),
        l10n.trCommissionPlus(),
        l10n.homeDescription(),
    };
}

QStringList BuySellFormController::printRow() const
{
    const std::optional<LookupItem> account = DebtorsScope::findLookup(m_accounts, m_aid);
    // An unsaved voucher prints 0 as its number, and an account missing from the list prints
    // blank. The fee column adds charge and commission, so 15 and 5 print as 20; the discounts are
    // not taken off.
    return {
        QString::number(id().value_or(0)),
        CalendarPrefs::displayApiDate(m_date) + QStringLiteral(" ") + m_time,
        account ? account->label : QString(),
        moneyText(_amount()),
        moneyText(_swapedAgainst()),
        moneyText(_swapedRate()),
        moneyText(m_fees.charge + m_fees.commission),
        descriptionCtrl->text().trimmed(),
    };
}

QList<VoucherFormController::NumberField> BuySellFormController::numberFields() const
{
    const AppLocalizations &loc = AppLocalizations::of();
    // The two pairs of fee boxes share their labels, so the second pair gets a 2 to tell, for
    // example, commissionCtrl from chargeCtrl.
    return {{loc.homeAmount(), amountCtrl},
            {loc.homeRate(), rateCtrl},
            {loc.trAgainstAmount(), swapedRateCtrl},
            {loc.trCommissionPercent(), commissionPrcntCtrl},
            {loc.trChargePercent(), chargePrcntCtrl},
            {loc.trCommissionPlus(), chargeCtrl},
            {loc.trCommissionMinus(), discountRcCtrl},
            {loc.trCommissionPlus() + QStringLiteral(" 2"), commissionCtrl},
            {loc.trCommissionMinus() + QStringLiteral(" 2"), discountPyCtrl},
            {loc.trAgainstBaseRate(), baseMountCtrl},
            {loc.trTotalReference(), totalReferenceCtrl},
            {loc.trRateToReference(), rateToReferenceCtrl},
            {loc.trRateToReference2(), rateToReference2Ctrl}};
}
