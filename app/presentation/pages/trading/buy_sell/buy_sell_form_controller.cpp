#include "presentation/pages/trading/buy_sell/buy_sell_form_controller.h"

#include "core/async/busy_lease.h"
#include "core/calendar/calendar_prefs.h"
#include "core/error_hooks.h"
#include "core/json/system_map.h"
#include "core/navigation/route_args.h"
#include "core/network/api_endpoints.h"
#include "domain/repository/system_repository.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/trading/common/trade_calculators.h"
#include "presentation/pages/trading/common/trade_route_args.h"
#include "presentation/shared/banks/banks_shared.h"
#include "presentation/shared/cash_cheque/cash_cheque_scope.h"
#include "presentation/shared/cash_cheque/cash_cheque_shared.h"
#include "presentation/shared/debtors/debtors_shared.h"
#include "presentation/shared/drafts/voucher_draft.h"
#include "presentation/shared/exchange/exchange_scope.h"
#include "presentation/shared/profit_loss/pl_scope.h"
#include "presentation/shared/remittances/remittances_shared.h"
#include "presentation/widgets/utils.h"

#include <QDate>
#include <QPointer>

namespace {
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
    const QVariant v = systemFirstPresent(first, {key});
    return v.isValid() ? v : systemFirstPresent(second, {key});
}

std::optional<double> buySellNumber(const QVariant &value)
{
    const QVariant n = systemNum(value);
    return n.isValid() ? std::optional<double>(n.toDouble()) : std::nullopt;
}

QVariant buySellNullable(std::optional<qint64> value)
{
    return value ? QVariant(*value) : QVariant::fromValue(nullptr);
}

QString buySellToday()
{
    return CalendarPrefs::toApiDate(QDate::currentDate());
}
} // namespace

BuySellFormController::BuySellFormController(std::optional<qint64> initialId, std::optional<QVariantMap> prefill,
                                             QObject *parent)
    : PageController(parent)
    , initialId(initialId)
    , prefill(std::move(prefill))
    , numberCtrl(new TextController(this))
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
    connect(m_lookups, &FormLookups::reloaded, this, &BuySellFormController::lookupsReloaded);
}

void BuySellFormController::onInit()
{
    m_date = buySellToday();
    m_time = tradeNowApiTime();
    VoucherDraft::attach(this, {.isNewEntry = [this] { return !blocked() && !isEdit(); },
                                .values = [this] {
                                    return QVariantMap{{QStringLiteral("aid"), VoucherDraft::idValue(m_aid)},
                                                       {QStringLiteral("cry"), VoucherDraft::idValue(m_cry)},
                                                       {QStringLiteral("againstCry"), VoucherDraft::idValue(m_againstCry)},
                                                       {QStringLiteral("tradeType"), m_tradeType},
                                                       {QStringLiteral("sign"), m_sign}};
                                },
                                .prepare =
                                    [this](const QVariantMap &values) {
                                        if (isEdit())
                                            newVoucher();
                                        setAid(VoucherDraft::idOf(values, QStringLiteral("aid")));
                                        onCryChanged(VoucherDraft::idOf(values, QStringLiteral("cry")));
                                        onAgainstCryChanged(VoucherDraft::idOf(values, QStringLiteral("againstCry")));
                                        onTradeTypeChanged(values.value(QStringLiteral("tradeType")).toInt());
                                        onSignChanged(values.value(QStringLiteral("sign")).toInt());
                                    },
                                .recompute = [this] { recompute(); },
                                .numberField = numberCtrl});
    fireAndForget(bootstrap());
}

void BuySellFormController::onClose()
{
    // Answers still on their way find no voucher to write into.
    m_voucherLoad.invalidate();
}

QCoro::Task<void> BuySellFormController::bootstrap()
{
    QPointer<BuySellFormController> self(this);
    m_loading = true;
    m_error.clear();
    m_isOwner = ownerByDefault();
    emit changed();
    QCoro::Task<void> loadingLookups = m_lookups->load();
    co_await std::move(loadingLookups);
    if (!self)
        co_return;
    chooseLookupDefaults(false);
    const VoucherStart start = VoucherLifeCycle::startNumber(
        initialId, {QStringLiteral("number"), QStringLiteral("voucherNo")}, VoucherLifeCycle::TextArgument::fails);
    const std::optional<qint64> number = start.number;
    if (start.failed()) {
        m_error = start.failure;
    } else if (!number || *number < 1) {
        _applyPrefill();
        _autoSign();
        autofillBaseMount();
        recompute();
    } else {
        numberCtrl->setText(QString::number(*number));
        co_await loadVoucher();
        if (!self)
            co_return;
    }
    VoucherDraft::restore(this);
    m_loading = false;
    emit changed();
}

QCoro::Task<void> BuySellFormController::loadLookups()
{
    QPointer<BuySellFormController> self(this);
    // The three loads run side by side; their results are applied together.
    QCoro::Task<QList<TradeCurrency>> currencies = TradesScope::loadCurrencies();
    QCoro::Task<QList<DebtorsLookupItem>> accounts = loadAccountList();
    QCoro::Task<QList<RemittDefaultRate>> rates = RemittScope::loadDefaultRates();
    QList<TradeCurrency> loadedCurrencies = co_await std::move(currencies);
    QList<DebtorsLookupItem> loadedAccounts = co_await std::move(accounts);
    QList<RemittDefaultRate> loadedRates = co_await std::move(rates);
    if (!self)
        co_return;
    m_currencies = std::move(loadedCurrencies);
    m_accounts = std::move(loadedAccounts);
    m_defaultRates = std::move(loadedRates);
}

void BuySellFormController::chooseLookupDefaults(bool onlyUnset)
{
    if (choosesFirstAccount() && !m_aid && !m_accounts.isEmpty())
        m_aid = m_accounts.first().id;
    if (!m_currencies.isEmpty() && !(onlyUnset && m_cry)) {
        m_cry = m_currencies.first().id;
        m_againstCry = m_currencies.value(m_currencies.size() > 1 ? 1 : 0).id;
    }
}

void BuySellFormController::lookupsReloaded()
{
    chooseLookupDefaults(true);
    if (!isEdit()) {
        autofillBaseMount();
        recompute();
    }
    emit changed();
}

QCoro::Task<QList<DebtorsLookupItem>> BuySellFormController::loadAccountList()
{
    return CashChequeScope::loadAccounts();
}

QList<DebtorsLookupItem> BuySellFormController::currencyItems() const
{
    QList<DebtorsLookupItem> items;
    items.reserve(m_currencies.size());
    for (const TradeCurrency &c : m_currencies)
        items.append(c.item());
    return items;
}

void BuySellFormController::touch()
{
    emit changed();
}

void BuySellFormController::setError(const QString &text)
{
    m_error = text;
    emit changed();
}

void BuySellFormController::setAid(std::optional<qint64> aid)
{
    m_aid = aid;
    touch();
}

void BuySellFormController::setIsPending(bool value)
{
    m_isPending = value;
    touch();
}

void BuySellFormController::setIsOwner(bool value)
{
    m_isOwner = value;
    touch();
}

void BuySellFormController::setOpenNewAfterSave(bool value)
{
    m_life.setOpenNewAfterSave(value);
    touch();
}

void BuySellFormController::setLockAccount(bool value)
{
    m_lockAccount = value;
    touch();
}

void BuySellFormController::setLockCurrency(bool value)
{
    m_lockCurrency = value;
    touch();
}

void BuySellFormController::setDate(const QString &apiDate)
{
    m_date = apiDate;
    touch();
}

void BuySellFormController::setTime(const QString &time)
{
    m_time = time;
    touch();
}

void BuySellFormController::unlock()
{
    if (!canUnlock())
        return;
    m_locked = false;
    touch();
}

// ---- numbers of the boxes

double BuySellFormController::_amount() const
{
    return tradeParseDouble(amountCtrl->text());
}

double BuySellFormController::_swapedRate() const
{
    const double value = tradeParseDouble(swapedRateCtrl->text());
    return roundsAgainstAmount() ? tradeRoundHalfAway(value) : value;
}

double BuySellFormController::_swapedAgainst() const
{
    return tradeParseDouble(rateCtrl->text());
}

double BuySellFormController::_commissionPrcnt() const
{
    return tradeParseDouble(commissionPrcntCtrl->text());
}

double BuySellFormController::_chargePrcnt() const
{
    return tradeParseDouble(chargePrcntCtrl->text());
}

bool BuySellFormController::baseMountLocked() const
{
    const std::optional<qint64> base = TradesScope::baseCurrencyId();
    return base && m_cry == base;
}

TradeReference BuySellFormController::reference() const
{
    const std::optional<qint64> base = TradesScope::baseCurrencyId();
    const TradeBaseSide side = base && m_cry == base          ? TradeBaseSide::currency
                               : base && m_againstCry == base ? TradeBaseSide::against
                                                              : TradeBaseSide::none;
    return tradeReference(side, tradeParseDouble(baseMountCtrl->text()), _amount(), _swapedRate());
}

double BuySellFormController::totalReference() const
{
    return reference().total;
}

double BuySellFormController::rateToReference() const
{
    return reference().rate;
}

double BuySellFormController::rateToReference2() const
{
    return reference().inverse;
}

// ---- calculation

void BuySellFormController::_autoSign()
{
    const std::optional<qint64> base = TradesScope::baseCurrencyId();
    if (!base)
        return;
    if (m_cry == base) {
        const std::optional<TradeCurrency> against = TradesScope::findCurrency(m_currencies, m_againstCry);
        m_sign = against && against->sign == 1 ? 0 : 1;
    } else if (m_againstCry == base) {
        const std::optional<TradeCurrency> currency = TradesScope::findCurrency(m_currencies, m_cry);
        m_sign = currency && currency->sign == 1 ? 1 : 0;
    }
}

void BuySellFormController::_syncSwapedRateFromAgainst()
{
    const double against = tradeAgainstAmount(m_sign, _amount(), _swapedAgainst(), roundsAgainstAmount());
    swapedRateCtrl->setText(tradeNumText(against));
}

void BuySellFormController::_syncSwapedAgainstFromRate()
{
    rateCtrl->setText(tradeNumText(tradeRateOf(m_sign, _amount(), _swapedRate())));
}

void BuySellFormController::readFeesFromCtrls()
{
    m_charge = tradeParseDouble(chargeCtrl->text());
    m_discountRc = tradeParseDouble(discountRcCtrl->text());
    m_commission = tradeParseDouble(commissionCtrl->text());
    m_discountPy = tradeParseDouble(discountPyCtrl->text());
}

void BuySellFormController::syncFeeCtrlsFromValues()
{
    chargeCtrl->setText(tradeNumText(m_charge));
    discountRcCtrl->setText(tradeNumText(m_discountRc));
    commissionCtrl->setText(tradeNumText(m_commission));
    discountPyCtrl->setText(tradeNumText(m_discountPy));
}

void BuySellFormController::syncReferenceCtrls()
{
    totalReferenceCtrl->setText(tradeNumText(totalReference()));
    rateToReferenceCtrl->setText(tradeNumText(rateToReference()));
    rateToReference2Ctrl->setText(tradeNumText(rateToReference2()));
}

void BuySellFormController::recompute()
{
    if (m_keepStoredFees && (!commissionPrcntCtrl->text().trimmed().isEmpty()
                             || !chargePrcntCtrl->text().trimmed().isEmpty()))
        m_keepStoredFees = false;
    if (computesFees() && !m_keepStoredFees) {
        const TradeFees fees = calcTradeFees(m_tradeType, _amount(), _chargePrcnt(), _commissionPrcnt(), _swapedRate());
        m_charge = fees.charge;
        m_discountRc = fees.discountRc;
        m_commission = fees.commission;
        m_discountPy = fees.discountPy;
        syncFeeCtrlsFromValues();
    } else {
        readFeesFromCtrls();
    }
    computePayableReceived();
    syncReferenceCtrls();
    ++m_revision;
    emit changed();
}

void BuySellFormController::computePayableReceived()
{
    const TradeFees fees{m_charge, m_discountRc, m_commission, m_discountPy};
    const TradeSettlement settlement = tradeSettlement(m_tradeType, _amount(), _swapedRate(), fees);
    m_received = settlement.received;
    m_payable = settlement.payable;
}

const RemittDefaultRate *BuySellFormController::rateRowOf(qint64 currency) const
{
    const RemittDefaultRate *first = nullptr;
    for (const RemittDefaultRate &row : m_defaultRates) {
        if (row.cry != currency)
            continue;
        if (row.aid == 0)
            return &row;
        if (!first)
            first = &row;
    }
    return first;
}

std::optional<double> BuySellFormController::_refRate(std::optional<qint64> currency) const
{
    if (!currency)
        return std::nullopt;
    if (currency == TradesScope::baseCurrencyId())
        return 1.0;
    const RemittDefaultRate *row = rateRowOf(*currency);
    if (!row)
        return std::nullopt;
    double rate = row->midRate;
    if (rate == 0.0)
        rate = row->buyRate;
    if (rate == 0.0)
        rate = row->sellRate;
    return rate == 0.0 ? std::nullopt : std::optional<double>(rate);
}

void BuySellFormController::autofillBaseMount()
{
    const std::optional<qint64> base = TradesScope::baseCurrencyId();
    if (base && m_cry == base) {
        baseMountCtrl->setText(tradeNumText(_swapedAgainst()));
    } else if (base && m_againstCry == base) {
        baseMountCtrl->setText(QStringLiteral("1"));
    } else {
        const std::optional<double> rate = _refRate(m_againstCry);
        if (!rate)
            return;
        baseMountCtrl->setText(tradeNumText(*rate));
    }
    syncReferenceCtrls();
}

void BuySellFormController::applyDefaultRate(const RemittDefaultRate &row)
{
    double x = row.midRate;
    if (x == 0.0)
        x = row.buyRate;
    if (x == 0.0)
        x = row.sellRate;
    if (x == 0.0)
        return;
    baseMountCtrl->setText(tradeNumText(x));
    recompute();
}

void BuySellFormController::onCryChanged(std::optional<qint64> id)
{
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
    _syncSwapedRateFromAgainst();
    autofillBaseMount();
    recompute();
}

void BuySellFormController::onSignChanged(int value)
{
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
    m_tradeType = value;
    recompute();
}

void BuySellFormController::onFeeAmountChanged()
{
    readFeesFromCtrls();
    computePayableReceived();
    ++m_revision;
    emit changed();
}

void BuySellFormController::onTotalReferenceChanged()
{
    const double t = tradeParseDouble(totalReferenceCtrl->text());
    const double amount = _amount();
    if (t <= 0 || amount <= 0)
        return;
    const double r = t / amount;
    rateToReferenceCtrl->setText(tradeNumText(r));
    rateToReference2Ctrl->setText(tradeNumText(r == 0.0 ? 0.0 : 1.0 / r));
    ++m_revision;
    emit changed();
}

void BuySellFormController::onRateToReferenceChanged()
{
    const double r = tradeParseDouble(rateToReferenceCtrl->text());
    if (r <= 0)
        return;
    totalReferenceCtrl->setText(tradeNumText(_amount() * r));
    rateToReference2Ctrl->setText(tradeNumText(1.0 / r));
    ++m_revision;
    emit changed();
}

void BuySellFormController::onRateToReference2Changed()
{
    ++m_revision;
    emit changed();
}

void BuySellFormController::_applyPrefill()
{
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
    m_refresnceId = integer("refresnceId");
    m_refresnceType = integer("refresnceType");
    const QVariant description = map->value(QStringLiteral("description"));
    if (description.typeId() == QMetaType::QString && !description.toString().isEmpty())
        descriptionCtrl->setText(description.toString());
    if (const auto rate = number("rate"))
        rateCtrl->setText(tradeNumText(*rate));
}

void BuySellFormController::setAccounts(QList<DebtorsLookupItem> accounts)
{
    m_accounts = std::move(accounts);
    emit changed();
}

void BuySellFormController::applyIdentity(const QVariantMap &identity)
{
    m_identityId = systemInt(identity.value(QStringLiteral("id")));
    m_identityLabel = ccIdentityDisplayLabel(identity);
    emit changed();
}

void BuySellFormController::applyBeneficiary(const QVariantMap &beneficiary)
{
    m_beneficiaryId = systemInt(beneficiary.value(QStringLiteral("id")));
    const QList<TextController *> boxes = beneficiaryBoxes();
    for (int i = 0; i < boxes.size(); ++i)
        boxes.at(i)->setText(systemStr(beneficiary.value(buySellBeneficiaryKeys().at(i))));
    emit changed();
}

// ---- loading

QCoro::Task<void> BuySellFormController::loadVoucher()
{
    QPointer<BuySellFormController> self(this);
    // The voucher being saved or deleted stays until the server answers.
    if (m_life.busy())
        co_return;
    bool ok = false;
    const qint64 id = numberCtrl->text().trimmed().toLongLong(&ok);
    if (!ok || id < 1) {
        Utils::showSnackBar(AppLocalizations::of().bkEnterVoucherNo(), SnackBarType::info);
        co_return;
    }
    const LatestAnswer::Ticket ticket = m_voucherLoad.next();
    m_loadingVoucher = true;
    m_error.clear();
    emit changed();
    const std::shared_ptr<SystemRepository> repository = ExchangeScope::system();
    const ApiResult<QVariant> result = co_await repository->get(ApiEndpoints::saleBuyById(id));
    // A newer load, or New, answers for this one.
    if (!self || !m_voucherLoad.isLatest(ticket))
        co_return;
    if (result.isFailure()) {
        m_error = result.error().messageOr(QStringLiteral("Error"));
        Utils::showSnackBar(m_error, SnackBarType::error);
    } else {
        m_life.moveOn();
        _patch(repository->asMap(result.value()));
        co_await ensureLoadedAccount();
        if (!self || !m_voucherLoad.isLatest(ticket))
            co_return;
        co_await _resolveIdentityLabel();
        if (!self || !m_voucherLoad.isLatest(ticket))
            co_return;
    }
    m_loadingVoucher = false;
    emit changed();
}

void BuySellFormController::_patch(const QVariantMap &record)
{
    const QVariantMap voucher = record.value(QStringLiteral("saleBuyVoucher")).toMap();
    m_voucherId = systemInt(buySellValue(record, QStringLiteral("id"), QStringLiteral("number")));
    numberCtrl->setText(m_voucherId ? QString::number(*m_voucherId) : QString());
    m_genSanad = systemInt(buySellValue(record, QStringLiteral("genSanad"), QStringLiteral("refGenSanad")));
    m_aid = systemInt(record.value(QStringLiteral("aid")));
    m_tradeType = int(systemInt(record.value(QStringLiteral("tradeType"))).value_or(0));
    const QString date = systemStr(record.value(QStringLiteral("date"))).left(10);
    m_date = date.isEmpty() ? buySellToday() : date;
    const QString time = systemStr(record.value(QStringLiteral("time")));
    m_time = time.isEmpty() ? tradeNowApiTime() : time;

    m_cry = systemInt(voucher.value(QStringLiteral("cry")));
    m_againstCry = systemInt(voucher.value(QStringLiteral("againstCry")));
    m_sign = int(systemInt(voucher.value(QStringLiteral("sign"))).value_or(0));
    amountCtrl->setText(tradeNumText(buySellNumber(voucher.value(QStringLiteral("amount")))));
    rateCtrl->setText(tradeNumText(buySellNumber(voucher.value(QStringLiteral("rate")))));
    swapedRateCtrl->setText(tradeNumText(
        buySellNumber(buySellValue(voucher, QStringLiteral("swapedRate"), QStringLiteral("againstAmount")))));
    m_charge = buySellNumber(voucher.value(QStringLiteral("charge"))).value_or(0.0);
    m_discountRc = buySellNumber(voucher.value(QStringLiteral("discountRc"))).value_or(0.0);
    m_commission = buySellNumber(voucher.value(QStringLiteral("commission"))).value_or(0.0);
    m_discountPy = buySellNumber(voucher.value(QStringLiteral("discountPy"))).value_or(0.0);
    syncFeeCtrlsFromValues();
    baseMountCtrl->setText(tradeNumText(
        buySellNumber(buySellValue(voucher, QStringLiteral("againstBaseRate"), QStringLiteral("baseMount")))));
    commissionPrcntCtrl->setText(
        tradeNumText(buySellNumber(buySellFirstOf(record, voucher, QStringLiteral("commissionPrcnt")))));
    chargePrcntCtrl->setText(
        tradeNumText(buySellNumber(buySellFirstOf(record, voucher, QStringLiteral("chargePrcnt")))));
    m_refresnceId = systemInt(buySellFirstOf(voucher, record, QStringLiteral("refresnceId")));
    m_refresnceType = systemInt(buySellFirstOf(voucher, record, QStringLiteral("refresnceType")));

    descriptionCtrl->setText(systemStr(record.value(QStringLiteral("description"))));
    descriptionPublicCtrl->setText(systemStr(record.value(QStringLiteral("descriptionPublic"))));
    m_isPending = systemInt(record.value(QStringLiteral("isPending"))).value_or(0) != 0;
    m_identityId = systemInt(record.value(QStringLiteral("identityId")));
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

    m_keepStoredFees = commissionPrcntCtrl->text().isEmpty() && chargePrcntCtrl->text().isEmpty();
    computePayableReceived();
    syncReferenceCtrls();
    m_locked = true;
    ++m_revision;
    emit changed();
}

QCoro::Task<void> BuySellFormController::ensureLoadedAccount()
{
    co_return;
}

QCoro::Task<void> BuySellFormController::_resolveIdentityLabel()
{
    QPointer<BuySellFormController> self(this);
    if (!m_identityId || *m_identityId == 0) {
        m_identityLabel.clear();
        co_return;
    }
    if (!m_identityLabel.isEmpty())
        co_return;
    const std::shared_ptr<SystemRepository> repository = ExchangeScope::system();
    const ApiResult<QVariant> result = co_await repository->get(ApiEndpoints::payReceivIdentityById(*m_identityId));
    if (!self || result.isFailure())
        co_return;
    const QVariantMap identity = repository->asMap(result.value());
    if (!identity.isEmpty())
        m_identityLabel = ccIdentityDisplayLabel(identity);
}

// ---- saving

std::optional<QString> BuySellFormController::validate(const AppLocalizations &l10n) const
{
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
    return validateExtra(l10n);
}

std::optional<QString> BuySellFormController::validateExtra(const AppLocalizations &) const
{
    return std::nullopt;
}

QList<TextController *> BuySellFormController::beneficiaryBoxes() const
{
    return {benefNameCtrl,     benefIdCodeCtrl,   benefPhoneCtrl,     benefAddressCtrl,    benefBankAcNoCtrl,
            benefBankCardCtrl, benefBankNameCtrl, benefBankSwiftCtrl, benefBankAddressCtrl};
}

QVariantMap BuySellFormController::_beneficiaryPayload() const
{
    if (benefNameCtrl->text().trimmed().isEmpty())
        return {};
    const QList<TextController *> boxes = beneficiaryBoxes();
    QVariantMap beneficiary;
    for (int i = 0; i < boxes.size(); ++i)
        beneficiary.insert(buySellBeneficiaryKeys().at(i), boxes.at(i)->text().trimmed());
    return {{QStringLiteral("beneficiaryId"), m_beneficiaryId.value_or(0)},
            {QStringLiteral("beneficiary"), beneficiary}};
}

QVariantMap BuySellFormController::buildPayload()
{
    readFeesFromCtrls();
    RemittSettlementDetail &receive = receiveDetail->value;
    receive.receiveType = receive.detectedReceiveType();
    // Pay lines never go out under a stale type.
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
        {QStringLiteral("charge"), m_charge},
        {QStringLiteral("commission"), m_commission},
        {QStringLiteral("discountRc"), m_discountRc},
        {QStringLiteral("discountPy"), m_discountPy},
        {QStringLiteral("chargePrcnt"), 0.0},
        {QStringLiteral("commissionPrcnt"), 0.0},
        {QStringLiteral("baseMount"), baseRate},
        {QStringLiteral("paymentReceiveDetail"), receive.toJson(false)},
        {QStringLiteral("paymentPayDetail"), pay.toJson(true)},
    };
    QVariantMap body{
        {QStringLiteral("period"), 1},
        {QStringLiteral("brid"), ExchangeScope::brid()},
        {QStringLiteral("aid"), buySellNullable(m_aid)},
        {QStringLiteral("tradeType"), m_tradeType},
        {QStringLiteral("date"), m_date},
        {QStringLiteral("time"), m_time},
        {QStringLiteral("datetime"), m_date + QStringLiteral("T") + m_time},
        {QStringLiteral("dateShow"), CalendarPrefs::displayApiDate(m_date)},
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
    const QVariantMap beneficiary = _beneficiaryPayload();
    for (auto it = beneficiary.begin(); it != beneficiary.end(); ++it)
        body.insert(it.key(), it.value());
    return body;
}

QString BuySellFormController::createPath() const
{
    return QStringLiteral("/sale-buys");
}

QString BuySellFormController::updatePath(qint64 id) const
{
    return ApiEndpoints::saleBuyById(id);
}

QCoro::Task<void> BuySellFormController::save(const AppLocalizations &l10n)
{
    QPointer<BuySellFormController> self(this);
    if (m_life.busy())
        co_return;
    if (isDualLeg()) {
        Utils::showSnackBar(l10n.trLockedDualLeg(), SnackBarType::error);
        co_return;
    }
    if (m_locked) {
        setError(l10n.bkReadonly());
        co_return;
    }
    if (const std::optional<QString> message = validate(l10n)) {
        setError(*message);
        Utils::showSnackBar(*message, SnackBarType::error);
        co_return;
    }
    auto lease = m_life.takeSave(this, [this] { emit changed(); });
    if (!lease)
        co_return;
    const bool isNew = !m_voucherId;
    if (isNew) {
        QCoro::Task<bool> asked =
            m_life.mayCreate(this, regType(), *lease, [this](std::optional<qint64> id) { openFound(id); });
        const bool send = co_await std::move(asked);
        if (!self || !send)
            co_return;
    }
    m_error.clear();
    const VoucherLifeCycle::Ticket ticket = m_life.shown();
    const bool openNew = m_life.openNewAfterSave();
    const QVariantMap body = buildPayload();
    const std::shared_ptr<SystemRepository> repository = ExchangeScope::system();
    // One wait per branch: a conditional around two waits miscompiles here.
    ApiResult<QVariant> result;
    if (isNew)
        result = co_await repository->post(createPath(), body);
    else
        result = co_await repository->put(updatePath(*m_voucherId), body);
    if (!self)
        co_return;
    lease->release();
    if (result.isFailure()) {
        const QString failure = m_life.noteSaveFailure(isNew, result.error())
                                    ? l10n.voucherCreateUnanswered()
                                    : result.error().messageOr(l10n.homeCreateFailed());
        if (m_life.stillShows(ticket))
            setError(failure);
        else
            Utils::showSnackBar(failure, SnackBarType::error);
        co_return;
    }
    ++m_saveCount;
    // The answer belongs to the voucher it saved; the form shows another now.
    if (!m_life.stillShows(ticket)) {
        Utils::showSnackBar(isNew ? l10n.homeCreated() : l10n.infoUpdated(), SnackBarType::success);
        co_return;
    }
    if (isNew) {
        const std::optional<qint64> id = tradeCreatedId(result.value(), *repository);
        m_voucherId = id;
        if (id)
            numberCtrl->setText(QString::number(*id));
        Utils::showSnackBar(l10n.homeCreated(), SnackBarType::success);
    } else {
        Utils::showSnackBar(l10n.infoUpdated(), SnackBarType::success);
    }
    if (openNew) {
        newVoucher();
    } else {
        m_locked = true;
        emit changed();
    }
}

QCoro::Task<void> BuySellFormController::deleteRecord(const AppLocalizations &l10n)
{
    QPointer<BuySellFormController> self(this);
    if (!m_voucherId || isDualLeg())
        co_return;
    if (m_life.busy())
        co_return;
    auto lease = m_life.takeDelete(this, [this] { emit changed(); });
    if (!lease)
        co_return;
    const qint64 id = *m_voucherId;
    const bool confirmed = co_await BanksScope::confirmDelete(l10n);
    if (!self || !confirmed)
        co_return;
    const VoucherLifeCycle::Ticket ticket = m_life.shown();
    const std::shared_ptr<SystemRepository> repository = ExchangeScope::system();
    const QString path = ApiEndpoints::saleBuyById(id);
    QCoro::Task<ApiResult<QVariant>> request = repository->delete_(path);
    const ApiResult<QVariant> result = co_await std::move(request);
    if (!self)
        co_return;
    lease->release();
    if (result.isFailure()) {
        Utils::showSnackBar(result.error().messageOr(l10n.homeCreateFailed()), SnackBarType::error);
        co_return;
    }
    Utils::showSnackBar(l10n.bkDeleted(), SnackBarType::success);
    if (m_life.stillShows(ticket))
        newVoucher();
}

void BuySellFormController::newVoucher()
{
    if (m_life.busy())
        return;
    // A load still on its way must not refill the fresh voucher.
    m_voucherLoad.invalidate();
    m_life.moveOn();
    m_loadingVoucher = false;
    m_keepStoredFees = false;
    m_voucherId.reset();
    m_genSanad.reset();
    m_refresnceId.reset();
    m_refresnceType.reset();
    numberCtrl->clear();
    m_date = buySellToday();
    m_time = tradeNowApiTime();
    if (!m_lockAccount) {
        m_aid.reset();
        if (choosesFirstAccount() && !m_accounts.isEmpty())
            m_aid = m_accounts.first().id;
    }
    if (!m_lockCurrency) {
        m_cry = m_currencies.isEmpty() ? std::nullopt : std::optional<qint64>(m_currencies.first().id);
        m_againstCry = m_currencies.isEmpty()
                           ? std::nullopt
                           : std::optional<qint64>(m_currencies.value(m_currencies.size() > 1 ? 1 : 0).id);
    }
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
                                rateToReferenceCtrl, rateToReference2Ctrl, descriptionCtrl, descriptionPublicCtrl,
                                benefNameCtrl, benefIdCodeCtrl, benefPhoneCtrl, benefAddressCtrl, benefBankAcNoCtrl,
                                benefBankCardCtrl, benefBankNameCtrl, benefBankSwiftCtrl, benefBankAddressCtrl})
        box->clear();
    m_charge = m_discountRc = m_commission = m_discountPy = 0.0;
    m_payable = m_received = 0.0;
    receiveDetail->value = RemittSettlementDetail();
    payDetail->value = RemittSettlementDetail();
    receiveDetail->refresh();
    payDetail->refresh();
    m_locked = false;
    m_error.clear();
    _autoSign();
    autofillBaseMount();
    recompute();
}

QStringList BuySellFormController::printColumns(const AppLocalizations &l10n) const
{
    const std::optional<TradeCurrency> currency = TradesScope::findCurrency(m_currencies, m_cry);
    const std::optional<TradeCurrency> against = TradesScope::findCurrency(m_currencies, m_againstCry);
    return {
        l10n.bkVoucherNo(),
        l10n.homeDate(),
        l10n.homeCustomer(),
        l10n.homeAmount() + QStringLiteral(" (") + (currency ? currency->label : QString()) + QStringLiteral(")"),
        l10n.homeRate(),
        l10n.trAgainstAmount() + QStringLiteral(" (") + (against ? against->label : QString()) + QStringLiteral(")"),
        l10n.trCommissionPlus(),
        l10n.homeDescription(),
    };
}

QStringList BuySellFormController::printRow() const
{
    const std::optional<DebtorsLookupItem> account = DebtorsScope::findLookup(m_accounts, m_aid);
    return {
        QString::number(m_voucherId.value_or(0)),
        CalendarPrefs::displayApiDate(m_date) + QStringLiteral(" ") + m_time,
        account ? account->label : QString(),
        dcMoney(_amount()),
        dcMoney(_swapedAgainst()),
        dcMoney(_swapedRate()),
        dcMoney(m_charge + m_commission),
        descriptionCtrl->text().trimmed(),
    };
}

QCoro::Task<void> BuySellFormController::printVoucher(const AppLocalizations &l10n)
{
    if (!m_voucherId) {
        Utils::showSnackBar(l10n.bkVoucherNo(), SnackBarType::error);
        co_return;
    }
    auto lease = m_life.takePrint(this);
    if (!lease)
        co_return;
    const QString title = (m_tradeType == 0 ? l10n.homeSell() : l10n.homeBuy()) + QStringLiteral(" - ")
                          + QString::number(*m_voucherId);
    const QStringList columns = printColumns(l10n);
    QList<QStringList> rows;
    rows.append(printRow());
    co_await PlScope::printTable(columns, rows, title);
}

void BuySellFormController::openFound(std::optional<qint64> id)
{
    // Looked for: the user decides from what the search showed.
    emit changed();
    if (!id)
        return;
    numberCtrl->setText(QString::number(*id));
    fireAndForget(loadVoucher());
}
