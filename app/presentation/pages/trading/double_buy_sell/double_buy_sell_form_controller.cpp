#include "presentation/pages/trading/double_buy_sell/double_buy_sell_form_controller.h"

#include "core/async/busy_lease.h"
#include "core/calendar/calendar_prefs.h"
#include "core/error_hooks.h"
#include "core/json/system_map.h"
#include "core/network/api_endpoints.h"
#include "domain/repository/system_repository.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/trading/common/trade_calculators.h"
#include "presentation/pages/trading/common/trade_route_args.h"
#include "presentation/shared/banks/banks_shared.h"
#include "presentation/shared/cash_cheque/cash_cheque_scope.h"
#include "presentation/shared/debtors/debtors_shared.h"
#include "presentation/shared/drafts/voucher_draft.h"
#include "presentation/shared/exchange/exchange_scope.h"
#include "presentation/shared/profit_loss/pl_scope.h"
#include "presentation/widgets/utils.h"

#include <QDate>
#include <QPointer>

namespace {
QString dualToday()
{
    return CalendarPrefs::toApiDate(QDate::currentDate());
}

QVariant dualNullable(std::optional<qint64> value)
{
    return value ? QVariant(*value) : QVariant::fromValue(nullptr);
}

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

DoubleBuySellFormController::DoubleBuySellFormController(std::optional<qint64> initialId, QObject *parent)
    : PageController(parent)
    , initialId(initialId)
    , numberCtrl(new TextController(this))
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
    connect(m_lookups, &FormLookups::reloaded, this, &DoubleBuySellFormController::lookupsReloaded);
}

void DoubleBuySellFormController::onInit()
{
    m_date = dualToday();
    m_time = tradeNowApiTime();
    VoucherDraft::attach(this, {.isNewEntry = [this] { return !blocked() && !isEdit(); },
                                .values = [this] {
                                    QVariantMap values{{QStringLiteral("cry"), VoucherDraft::idValue(m_cry)},
                                                       {QStringLiteral("againstCry"), VoucherDraft::idValue(m_againstCry)},
                                                       {QStringLiteral("saleAccount"), VoucherDraft::idValue(m_saleAccount)},
                                                       {QStringLiteral("buyAccount"), VoucherDraft::idValue(m_buyAccount)},
                                                       {QStringLiteral("rateType"), m_rateType}};
                                    for (int n = 1; n <= intermediaries; ++n)
                                        values.insert(QStringLiteral("beneficiary%1").arg(n),
                                                      VoucherDraft::idValue(beneficiaryAid(n)));
                                    return values;
                                },
                                .prepare =
                                    [this](const QVariantMap &values) {
                                        if (isEdit())
                                            newVoucher();
                                        onCryChanged(VoucherDraft::idOf(values, QStringLiteral("cry")));
                                        onAgainstCryChanged(VoucherDraft::idOf(values, QStringLiteral("againstCry")));
                                        onRateTypeChanged(values.value(QStringLiteral("rateType")).toInt());
                                        setSaleAccount(VoucherDraft::idOf(values, QStringLiteral("saleAccount")));
                                        setBuyAccount(VoucherDraft::idOf(values, QStringLiteral("buyAccount")));
                                        for (int n = 1; n <= intermediaries; ++n)
                                            setBeneficiaryAid(n, VoucherDraft::idOf(values, QStringLiteral("beneficiary%1").arg(n)));
                                    },
                                .recompute = [this] { recompute(); },
                                .numberField = numberCtrl});
    fireAndForget(bootstrap());
}

void DoubleBuySellFormController::onClose()
{
    // Answers still on their way find no voucher to write into.
    m_voucherLoad.invalidate();
}

QCoro::Task<void> DoubleBuySellFormController::bootstrap()
{
    QPointer<DoubleBuySellFormController> self(this);
    m_loading = true;
    m_error.clear();
    emit changed();
    QCoro::Task<void> loadingLookups = m_lookups->load();
    co_await std::move(loadingLookups);
    if (!self)
        co_return;
    chooseLookupDefaults(false);
    const VoucherStart start = VoucherLifeCycle::startNumber(
        initialId, {QStringLiteral("number"), QStringLiteral("voucherNo")}, VoucherLifeCycle::TextArgument::fails);
    if (start.failed()) {
        m_error = start.failure;
    } else if (!start.number || *start.number < 1) {
        _applyPrefill();
        _autoSign();
        recompute();
    } else {
        numberCtrl->setText(QString::number(*start.number));
        co_await loadVoucher();
        if (!self)
            co_return;
    }
    VoucherDraft::restore(this);
    m_loading = false;
    emit changed();
}

QCoro::Task<void> DoubleBuySellFormController::loadLookups()
{
    QPointer<DoubleBuySellFormController> self(this);
    // Both lists are asked for at once.
    QCoro::Task<QList<TradeCurrency>> currencies = TradesScope::loadCurrencies();
    QCoro::Task<QList<DebtorsLookupItem>> accounts = CashChequeScope::loadAccounts();
    QList<TradeCurrency> loadedCurrencies = co_await std::move(currencies);
    QList<DebtorsLookupItem> loadedAccounts = co_await std::move(accounts);
    if (!self)
        co_return;
    m_currencies = std::move(loadedCurrencies);
    m_accounts = std::move(loadedAccounts);
}

void DoubleBuySellFormController::chooseLookupDefaults(bool onlyUnset)
{
    if (m_currencies.isEmpty() || (onlyUnset && m_cry))
        return;
    chooseFirstCurrencies();
    if (!m_saleChargeDiscountCry)
        m_saleChargeDiscountCry = m_againstCry;
    if (!m_buyChargeDiscountCry)
        m_buyChargeDiscountCry = m_againstCry;
}

void DoubleBuySellFormController::lookupsReloaded()
{
    chooseLookupDefaults(true);
    if (!isEdit())
        recompute();
    emit changed();
}

QList<DebtorsLookupItem> DoubleBuySellFormController::currencyItems() const
{
    QList<DebtorsLookupItem> items;
    items.reserve(m_currencies.size());
    for (const TradeCurrency &c : m_currencies)
        items.append(c.item());
    return items;
}

std::optional<qint64> DoubleBuySellFormController::beneficiaryAid(int n) const
{
    return n >= 1 && n <= intermediaries ? m_beneficiaryAid.at(n - 1) : std::nullopt;
}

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

void DoubleBuySellFormController::setError(const QString &text)
{
    m_error = text;
    emit changed();
}

// ---- plain assignments

void DoubleBuySellFormController::setSaleAccount(std::optional<qint64> aid)
{
    m_saleAccount = aid;
    emit changed();
}

void DoubleBuySellFormController::setBuyAccount(std::optional<qint64> aid)
{
    m_buyAccount = aid;
    emit changed();
}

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
    emit changed();
}

void DoubleBuySellFormController::setBuyChargeDiscountCry(std::optional<qint64> id)
{
    m_buyChargeDiscountCry = id;
    emit changed();
}

void DoubleBuySellFormController::setMidCryAlreadyPaid(bool value)
{
    m_midCryAlreadyPaid = value;
    // The traded currency is settled elsewhere: its two settlements go.
    if (value)
        clearDetails();
    emit changed();
}

void DoubleBuySellFormController::clearDetails()
{
    salePay->value = RemittSettlementDetail();
    buyReceive->value = RemittSettlementDetail();
    salePay->refresh();
    buyReceive->refresh();
}

void DoubleBuySellFormController::setOpenNewAfterSave(bool value)
{
    m_life.setOpenNewAfterSave(value);
    emit changed();
}

void DoubleBuySellFormController::setLockCurrency(bool value)
{
    m_lockCurrency = value;
    emit changed();
}

void DoubleBuySellFormController::setDate(const QString &apiDate)
{
    m_date = apiDate;
    emit changed();
}

void DoubleBuySellFormController::setTime(const QString &time)
{
    m_time = time;
    emit changed();
}

void DoubleBuySellFormController::unlock()
{
    if (!canUnlock())
        return;
    m_readOnly = false;
    emit changed();
}

// ---- arithmetic

double DoubleBuySellFormController::_amount() const
{
    return tradeParseDouble(amountCtrl->text());
}

double DoubleBuySellFormController::priceOf(double rate) const
{
    return tradeAgainstAmount(m_rateType, _amount(), rate);
}

void DoubleBuySellFormController::recompute()
{
    m_saleBase = priceOf(tradeParseDouble(saleRateCtrl->text()));
    m_buyBase = priceOf(tradeParseDouble(buyRateCtrl->text()));
    // Each intermediary earns against the nearest priced step before it; one
    // without a rate is skipped, not counted as a price of 0.
    double previous = m_saleBase;
    for (int i = 0; i < intermediaries; ++i) {
        const double rate = tradeParseDouble(beneficiaryRateCtrl(i + 1)->text());
        if (rate == 0.0) {
            m_beneficiaryTotal[i] = 0.0;
            m_beneficiaryMargin[i] = 0.0;
            continue;
        }
        const double total = priceOf(rate);
        m_beneficiaryTotal[i] = total;
        m_beneficiaryMargin[i] = m_rateType == 1 ? total - previous : previous - total;
        previous = total;
    }
    ++m_revision;
    emit changed();
}

double DoubleBuySellFormController::totalSale() const
{
    return m_saleBase - tradeParseDouble(saleChargeCtrl->text()) + tradeParseDouble(saleDiscountCtrl->text());
}

double DoubleBuySellFormController::totalBuy() const
{
    return m_buyBase + tradeParseDouble(buyChargeCtrl->text()) - tradeParseDouble(buyDiscountCtrl->text());
}

double DoubleBuySellFormController::profitLoss() const
{
    return m_saleBase - m_buyBase;
}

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

double DoubleBuySellFormController::netProfitLoss() const
{
    return m_saleBase - m_buyBase - totalCommission() + totalDiscount();
}

void DoubleBuySellFormController::chooseFirstCurrencies()
{
    if (m_currencies.isEmpty()) {
        m_cry.reset();
        m_againstCry.reset();
        return;
    }
    m_cry = m_currencies.first().id;
    m_againstCry = m_currencies.value(m_currencies.size() > 1 ? 1 : 0).id;
}

void DoubleBuySellFormController::_autoSign()
{
    const std::optional<qint64> base = TradesScope::baseCurrencyId();
    if (!base)
        return;
    if (m_cry == base) {
        const std::optional<TradeCurrency> against = TradesScope::findCurrency(m_currencies, m_againstCry);
        m_rateType = against && against->sign == 1 ? 0 : 1;
    } else if (m_againstCry == base) {
        const std::optional<TradeCurrency> currency = TradesScope::findCurrency(m_currencies, m_cry);
        m_rateType = currency && currency->sign == 1 ? 1 : 0;
    }
}

void DoubleBuySellFormController::onCryChanged(std::optional<qint64> id)
{
    m_cry = id;
    _autoSign();
    recompute();
}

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
    if (const std::optional<double> rate = dualNumber(map->value(QStringLiteral("rate")))) {
        saleRateCtrl->setText(tradeNumText(*rate));
        buyRateCtrl->setText(tradeNumText(*rate));
    }
}

QCoro::Task<void> DoubleBuySellFormController::reloadAccounts()
{
    QPointer<DoubleBuySellFormController> self(this);
    QList<DebtorsLookupItem> accounts = co_await CashChequeScope::loadAccounts();
    if (!self)
        co_return;
    m_accounts = std::move(accounts);
    emit changed();
}

// ---- loading

QCoro::Task<void> DoubleBuySellFormController::loadVoucher()
{
    QPointer<DoubleBuySellFormController> self(this);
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
    const ApiResult<QVariant> result = co_await repository->get(ApiEndpoints::saleBuyDualById(id));
    // A newer load, or New, answers for this one.
    if (!self || !m_voucherLoad.isLatest(ticket))
        co_return;
    if (result.isFailure()) {
        m_error = result.error().messageOr(QStringLiteral("Error"));
        Utils::showSnackBar(m_error, SnackBarType::error);
    } else {
        m_life.moveOn();
        _patch(repository->asMap(result.value()));
    }
    m_loadingVoucher = false;
    emit changed();
}

void DoubleBuySellFormController::_patch(const QVariantMap &record)
{
    const std::shared_ptr<SystemRepository> repository = ExchangeScope::system();
    const QVariantMap sale = repository->asMap(record.value(QStringLiteral("saleVoucher")));
    const QVariantMap buy = repository->asMap(record.value(QStringLiteral("buyVoucher")));
    const auto number = [](const QVariantMap &map, const char *key) {
        return tradeNumText(dualNumber(map.value(QLatin1String(key))));
    };

    m_voucherId = systemInt(dualEither(record, "id", "number"));
    if (m_voucherId)
        numberCtrl->setText(QString::number(*m_voucherId));
    m_genSanad = systemInt(dualEither(record, "refGenSanad", "genSanad"));
    m_locked = dualNumber(record.value(QStringLiteral("locked"))) == 1.0;
    const QString date = systemStr(record.value(QStringLiteral("date"))).left(10);
    m_date = date.isEmpty() ? dualToday() : date;
    const QString time = systemStr(record.value(QStringLiteral("time")));
    m_time = time.isEmpty() ? tradeNowApiTime() : time;
    remarkCtrl->setText(systemStr(record.value(QStringLiteral("remark"))));
    remark2Ctrl->setText(systemStr(record.value(QStringLiteral("remark2"))));
    m_attachmentCount = int(systemInt(record.value(QStringLiteral("attachmentCount"))).value_or(0));
    m_midCryAlreadyPaid = systemInt(record.value(QStringLiteral("midCryAlreadyPaid"))).value_or(0) != 0;

    m_saleAccount = systemInt(sale.value(QStringLiteral("aid")));
    if (!m_saleAccount)
        m_saleAccount = systemInt(record.value(QStringLiteral("saleAccountPartyAId")));
    m_cry = systemInt(sale.value(QStringLiteral("cry")));
    m_againstCry = systemInt(sale.value(QStringLiteral("againstCry")));
    m_rateType = int(systemInt(sale.value(QStringLiteral("sign"))).value_or(0));
    amountCtrl->setText(number(sale, "amount"));
    saleRateCtrl->setText(number(sale, "rate"));
    saleChargeCtrl->setText(number(sale, "charge"));
    saleDiscountCtrl->setText(number(sale, "discountPy"));
    const std::optional<qint64> saleFeeCry = systemInt(sale.value(QStringLiteral("chargeDiscountCry")));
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
        beneficiaryRateCtrl(n)->setText(tradeNumText(dualNumber(rate)));
    }

    saleReceive->value =
        RemittSettlementDetail::fromJson(sale.value(QStringLiteral("paymentReceiveDetail")).toMap(), false);
    salePay->value = RemittSettlementDetail::fromJson(sale.value(QStringLiteral("paymentPayDetail")).toMap(), true);
    buyReceive->value =
        RemittSettlementDetail::fromJson(buy.value(QStringLiteral("paymentReceiveDetail")).toMap(), false);
    buyPay->value = RemittSettlementDetail::fromJson(buy.value(QStringLiteral("paymentPayDetail")).toMap(), true);
    for (RemittSettlementDetailObs *detail : {saleReceive, salePay, buyReceive, buyPay})
        detail->refresh();

    m_readOnly = true;
    // The loaded sign stands; no new proposal.
    recompute();
}

// ---- saving

std::optional<QString> DoubleBuySellFormController::validate(const AppLocalizations &l10n) const
{
    if (!m_saleAccount)
        return l10n.trDualSaleLeg();
    if (!m_buyAccount)
        return l10n.trDualBuyLeg();
    if (!m_cry)
        return l10n.homeCurrency();
    if (!m_againstCry)
        return l10n.homeAgainstCurrency();
    if (_amount() <= 0)
        return l10n.homeAmount();
    if (tradeParseDouble(saleRateCtrl->text()) <= 0 || tradeParseDouble(buyRateCtrl->text()) <= 0)
        return l10n.homeRate();
    return std::nullopt;
}

QVariantMap DoubleBuySellFormController::buildPayload()
{
    if (m_midCryAlreadyPaid)
        clearDetails();
    // Type codes follow the lines; the details on screen keep them.
    saleReceive->value.receiveType = saleReceive->value.detectedReceiveType();
    buyReceive->value.receiveType = buyReceive->value.detectedReceiveType();
    salePay->value.payType = salePay->value.detectedPayType();
    buyPay->value.payType = buyPay->value.detectedPayType();

    const auto number = [](const TextController *box) { return tradeParseDouble(box->text()); };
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
        {QStringLiteral("paymentPayDetail"), salePay->value.toJson(true)},
    };
    const QVariantMap buy{
        {QStringLiteral("rate"), number(buyRateCtrl)},
        {QStringLiteral("charge"), number(buyChargeCtrl)},
        {QStringLiteral("discountPy"), number(buyDiscountCtrl)},
        {QStringLiteral("chargeDiscountCry"),
         dualNullable(m_buyChargeDiscountCry ? m_buyChargeDiscountCry : m_againstCry)},
        {QStringLiteral("paymentReceiveDetail"), buyReceive->value.toJson(false)},
        {QStringLiteral("paymentPayDetail"), buyPay->value.toJson(true)},
    };
    QVariantMap body{
        {QStringLiteral("period"), 1},
        {QStringLiteral("brid"), ExchangeScope::brid()},
        {QStringLiteral("date"), m_date},
        {QStringLiteral("time"), m_time},
        {QStringLiteral("datetime"), m_date + QStringLiteral("T") + m_time},
        {QStringLiteral("dateShow"), CalendarPrefs::displayApiDate(m_date)},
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
        body.insert(QStringLiteral("beneficiary%1AId").arg(n), dualNullable(m_beneficiaryAid.at(n - 1)));
        body.insert(QStringLiteral("beneficiary%1Rate").arg(n), number(beneficiaryRateCtrl(n)));
    }
    return body;
}

QCoro::Task<void> DoubleBuySellFormController::save(const AppLocalizations &l10n)
{
    QPointer<DoubleBuySellFormController> self(this);
    if (m_life.busy())
        co_return;
    if (m_locked) {
        Utils::showSnackBar(l10n.trLockedDualLeg(), SnackBarType::error);
        co_return;
    }
    if (m_readOnly) {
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
    const QString path = isNew ? QStringLiteral("/sale-buy-duals") : ApiEndpoints::saleBuyDualById(*m_voucherId);
    if (isNew)
        result = co_await repository->post(path, body);
    else
        result = co_await repository->put(path, body);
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
        // The frame reloads the voucher by this number after its attachments change.
        if (id)
            numberCtrl->setText(QString::number(*id));
        Utils::showSnackBar(l10n.homeCreated(), SnackBarType::success);
    } else {
        Utils::showSnackBar(l10n.infoUpdated(), SnackBarType::success);
    }
    if (openNew) {
        newVoucher();
    } else {
        m_readOnly = true;
        emit changed();
    }
}

QCoro::Task<void> DoubleBuySellFormController::deleteRecord(const AppLocalizations &l10n)
{
    QPointer<DoubleBuySellFormController> self(this);
    if (!m_voucherId || m_locked)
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
    const QString path = ApiEndpoints::saleBuyDualById(id);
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

QList<TextController *> DoubleBuySellFormController::allBoxes() const
{
    return {amountCtrl,           saleRateCtrl,         buyRateCtrl,          saleChargeCtrl, saleDiscountCtrl,
            buyChargeCtrl,        buyDiscountCtrl,      beneficiary1RateCtrl, beneficiary2RateCtrl,
            beneficiary3RateCtrl, remarkCtrl,           remark2Ctrl};
}

void DoubleBuySellFormController::newVoucher()
{
    if (m_life.busy())
        return;
    // A load still on its way must not refill the fresh voucher.
    m_voucherLoad.invalidate();
    m_life.moveOn();
    m_loadingVoucher = false;
    m_voucherId.reset();
    m_genSanad.reset();
    m_locked = false;
    numberCtrl->clear();
    m_date = dualToday();
    m_time = tradeNowApiTime();
    m_saleAccount.reset();
    m_buyAccount.reset();
    if (!m_lockCurrency)
        chooseFirstCurrencies();
    m_beneficiaryAid.fill(std::nullopt);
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
    m_readOnly = false;
    m_error.clear();
    _autoSign();
    recompute();
}

// ---- printing

QCoro::Task<void> DoubleBuySellFormController::printVoucher(const AppLocalizations &l10n)
{
    if (!m_voucherId) {
        Utils::showSnackBar(l10n.bkVoucherNo(), SnackBarType::error);
        co_return;
    }
    auto lease = m_life.takePrint(this);
    if (!lease)
        co_return;
    const std::optional<TradeCurrency> currency = TradesScope::findCurrency(m_currencies, m_cry);
    const std::optional<TradeCurrency> against = TradesScope::findCurrency(m_currencies, m_againstCry);
    const QString againstLabel = against ? against->label : QString();
    const auto inBrackets = [](const QString &label) { return QStringLiteral(" (") + label + QStringLiteral(")"); };
    const QStringList columns{
        l10n.bkVoucherNo(),
        l10n.homeDate(),
        l10n.homeAmount() + inBrackets(currency ? currency->label : QString()),
        l10n.trSaleLeg() + inBrackets(againstLabel),
        l10n.trBuyLeg() + inBrackets(againstLabel),
        l10n.trGrossProfit(),
        l10n.trNetProfit(),
    };
    QList<QStringList> rows;
    rows.append(QStringList{
        QString::number(*m_voucherId),
        CalendarPrefs::displayApiDate(m_date),
        dcMoney(_amount()),
        dcMoney(totalSale()),
        dcMoney(totalBuy()),
        dcMoney(profitLoss()),
        dcMoney(netProfitLoss()),
    });
    const QString title = l10n.homeDoubleBuySell() + QStringLiteral(" - ") + QString::number(*m_voucherId);
    co_await PlScope::printTable(columns, rows, title);
}

void DoubleBuySellFormController::openFound(std::optional<qint64> id)
{
    // Looked for: the user decides from what the search showed.
    emit changed();
    if (!id)
        return;
    numberCtrl->setText(QString::number(*id));
    fireAndForget(loadVoucher());
}
