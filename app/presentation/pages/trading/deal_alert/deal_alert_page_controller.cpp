/*
 * Loads deals page by page, works out a board rate and a profit for each, and mirrors the list
 * into the row model that the views follow. Opening the page loads the currencies and default
 * rates before the first page of deals, because profits are computed as deals arrive. Loads are
 * coroutines, so after a wait the code checks that the controller still exists before touching it
 * and, for list pages, that its ticket is still the latest. A board rate is found by going from
 * the deal's symbol to a currency, then to a rate row, then to a value per unit that is compared
 * with the deal's own rate.
 */
#include "presentation/pages/trading/deal_alert/deal_alert_page_controller.h"

#include "core/error_hooks.h"
#include "core/json/system_map.h"
#include "domain/usecase/deals/deals_usecases.h"
#include "presentation/shared/remittances/remittances_shared.h"
#include "presentation/widgets/list/server_list_model.h"
#include "presentation/widgets/fields/text_controller.h"
#include "presentation/widgets/utils.h"

#include <QPointer>

#include <cmath>

namespace {
// The order of the arguments is the order of preference: {0, 5, 7} gives 5. Zero and negative
// rates count as not set, so callers can divide by the result.
std::optional<double> dealFirstAbove0(std::initializer_list<double> values)
{
    for (double v : values) {
        if (v > 0)
            return v;
    }
    return std::nullopt;
}

// A rate row's value of one unit in the base currency.
double dealBaseValue(int sign, double rate)
{
    // With sign 1 the row is quoted the other way round and is inverted, so a rate of 4 gives
    // 0.25. The rate must not be zero; callers pass one picked by dealFirstAbove0.
    return sign == 1 ? 1.0 / rate : rate;
}

// Strips spaces and punctuation so that "U.S.D" and "USD" give the same key. Only capital Latin
// letters, ASCII digits and the Arabic block are kept, so the text must be upper-cased first or
// its small letters are lost.
QString dealSymbolKey(const QString &text)
{
    QString out;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if ((u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') || (u >= 0x0600 && u <= 0x06FF))
            out.append(c);
    }
    return out;
}

void dealShowFailure(const ErrorResponse &error)
{
    // An error without a message of its own shows nothing.
    const QString message = error.error && error.error->message ? *error.error->message : QString();
    Utils::showSnackBar(message, SnackBarType::error);
}
} // namespace

DealAlertPageController::DealAlertPageController(std::shared_ptr<FetchDealsUseCase> fetchDeals,
                                                 std::shared_ptr<FetchDealByIdUseCase> fetchDealById,
                                                 QObject *parent)
    : PageController(parent)
    , fetchDealsUseCase(std::move(fetchDeals))
    , fetchDealByIdUseCase(std::move(fetchDealById))
    , m_searchController(new TextController(this))
    , m_dealsModel(new ServerListModel(this))
{
}

void DealAlertPageController::onInit()
{
    // onInit cannot wait for a coroutine, so the load is started here and runs on by itself.
    fireAndForget(_bootstrap());
}

void DealAlertPageController::onClose()
{
    // A page load still waiting finds its ticket out of date when it resumes and leaves without
    // changing the list.
    m_feed.invalidate();
}

QCoro::Task<void> DealAlertPageController::_bootstrap()
{
    // The coroutine can outlive the controller. QPointer turns null when the object is destroyed,
    // which makes the check after the wait possible.
    QPointer<DealAlertPageController> self(this);
    co_await _ensureRateRefs();
    if (!self)
        co_return;
    co_await fetchDeals(true);
}

QCoro::Task<void> DealAlertPageController::_ensureRateRefs()
{
    // The shortcut needs both lists filled. As long as one of them is empty, each call asks for
    // both again.
    if (m_rateRefsReady && !m_currencies.isEmpty() && !m_defaultRates.isEmpty())
        co_return;
    QPointer<DealAlertPageController> self(this);
    // Both tasks are created before either is awaited, so the two requests run side by side
    // instead of one after the other.
    QCoro::Task<QList<TradeCurrency>> currencies = TradesScope::loadCurrencies();
    QCoro::Task<QList<RemittDefaultRate>> rates = RemittScope::loadDefaultRates();
    QList<TradeCurrency> loadedCurrencies = co_await std::move(currencies);
    QList<RemittDefaultRate> loadedRates = co_await std::move(rates);
    if (!self)
        co_return;
    // An empty answer keeps what an earlier load got.
    if (!loadedCurrencies.isEmpty())
        m_currencies = std::move(loadedCurrencies);
    if (!loadedRates.isEmpty())
        m_defaultRates = std::move(loadedRates);
    // Readiness is judged by the stored lists, not by this answer, so an empty reply after an
    // earlier good one still leaves it true.
    m_rateRefsReady = !m_currencies.isEmpty() && !m_defaultRates.isEmpty();
}

QCoro::Task<void> DealAlertPageController::fetchDeals(bool isClearList)
{
    QPointer<DealAlertPageController> self(this);
    if (isClearList) {
        // The running load must be made stale before the flags are reset. Otherwise it could
        // append its old deals to the new list, and clearing m_isFetching is what lets this call
        // pass the guard below.
        m_feed.invalidate();
        m_deals.clear();
        m_isLoading = true;
        m_isFetching = false;
        m_hasReachedEnd = false;
        m_page = 1;
        syncModel();
        emit changed();
    }
    if (m_isFetching || m_hasReachedEnd)
        co_return;
    const LatestAnswer::Ticket ticket = m_feed.next();
    // Set before the first wait, so a second call made in the meantime returns at the guard.
    m_isFetching = true;
    m_isLoadingMore = true;
    emit changed();
    // The rates must be here before the deals, since _applyDefaultRateProfit runs once on each
    // deal of the page below.
    co_await _ensureRateRefs();
    if (!self || !m_feed.isLatest(ticket))
        co_return;
    DealRequest request;
    request.page = m_page;
    request.limit = pageSize;
    request.search = m_searchController->text();
    const ApiResult<DealsResponse> result = co_await fetchDealsUseCase->call(request);
    if (!self || !m_feed.isLatest(ticket))
        co_return;
    std::optional<QString> failure;
    if (result.isFailure()) {
        // The page is asked for again at the next scroll to the end.
        if (m_page > 1)
            --m_page;
        dealShowFailure(result.error());
        // Nothing listed yet: the list says what failed and offers Retry, not "no items".
        if (m_deals.isEmpty())
            failure = result.error().messageOr(QString());
    } else {
        m_searchReady = true;
        QList<DealsData> deals = result.value().data;
        for (DealsData &deal : deals)
            _applyDefaultRateProfit(deal);
        m_deals.append(deals);
        // A page that is not full is the last one. With 12 deals the third page brings 2 and ends
        // the list; with 10 it takes an empty third page to find the end.
        if (deals.size() < pageSize)
            m_hasReachedEnd = true;
    }
    m_isFetching = false;
    m_isLoadingMore = false;
    m_isLoading = false;
    // The rows are set first and the error last, so the error is the final state the model
    // receives.
    syncModel();
    if (failure)
        m_dealsModel->showError(*failure);
    emit changed();
}

QCoro::Task<void> DealAlertPageController::fetchDealById(qint64 id)
{
    QPointer<DealAlertPageController> self(this);
    co_await _ensureRateRefs();
    if (!self)
        co_return;
    const ApiResult<DealsData> result = co_await fetchDealByIdUseCase->call(id);
    if (!self)
        co_return;
    if (result.isFailure()) {
        dealShowFailure(result.error());
        co_return;
    }
    DealsData deal = result.value();
    _applyDefaultRateProfit(deal);
    // Only a deal still in the list is replaced. If the list was reloaded while waiting and the
    // deal is gone from it, the answer is dropped.
    for (DealsData &shown : m_deals) {
        if (shown.generalNumber == deal.generalNumber) {
            // The voucher document may not name its type; the register row did.
            if (!deal.regType)
                deal.regType = shown.regType;
            shown = deal;
            syncModel();
            emit changed();
            break;
        }
    }
}

void DealAlertPageController::controllerListener()
{
    // The guard comes before the page number moves, so repeated scroll events during one load do
    // not skip pages.
    if (m_isFetching || m_hasReachedEnd)
        return;
    ++m_page;
    fireAndForget(fetchDeals());
}

// Rebuilds all the rows from m_deals, so it has to be called after each change to that list. The
// regType key is written even when the deal has none, as an empty value.
void DealAlertPageController::syncModel()
{
    QList<QVariantMap> rows;
    rows.reserve(m_deals.size());
    for (const DealsData &deal : std::as_const(m_deals)) {
        QVariantMap row = deal.toJson();
        row.insert(QStringLiteral("regType"), deal.regType ? QVariant(qlonglong(*deal.regType)) : QVariant());
        rows.append(row);
    }
    m_dealsModel->showRows(rows);
}

std::optional<double> DealAlertPageController::_parse(const std::optional<QString> &text)
{
    if (!text)
        return std::nullopt;
    // "," removed, then a number.
    const QVariant number = systemNum(*text);
    // Unreadable text gives no value rather than zero, so callers can tell a missing figure from a
    // real 0.
    return number.isValid() ? std::optional<double>(number.toDouble()) : std::nullopt;
}

void DealAlertPageController::_applyDefaultRateProfit(DealsData &deal) const
{
    const std::optional<double> amount = _parse(deal.currencyAmount);
    std::optional<double> rate = _parse(deal.rate);
    const std::optional<double> counter = _parse(deal.againstCurrencyAmount);
    const double commission = _parse(deal.commission).value_or(0.0);
    const double charge = _parse(deal.charge).value_or(0.0);
    // Returning here leaves the board fields and the profit exactly as the deal brought them.
    if (!amount || *amount == 0.0)
        return;
    // A missing rate is derived from the two amounts: 50,000 against 200 gives 250. The check
    // above keeps the divisor from being zero.
    if (!rate)
        rate = counter && *counter != 0.0 ? std::optional<double>(*counter / *amount) : std::nullopt;
    if (!rate || *rate == 0.0)
        return;
    const std::optional<double> board = _boardForDeal(deal, *rate);
    if (!board) {
        // Without a board rate the profit is only the commission less the charge, so 10 and 3 give
        // 7. With both at zero there is no profit at all, not a profit of 0.
        deal.dravProfit = commission == 0.0 && charge == 0.0 ? std::nullopt
                                                             : std::optional<double>(commission - charge);
        deal.dravRate1.reset();
        deal.baseRate.reset();
        deal.dravRate2.reset();
        return;
    }
    deal.dravRate1 = *board;
    deal.baseRate = systemTextForm(QVariant(*board));
    // _boardForDeal returns only values above zero, so the inverse is defined.
    deal.dravRate2 = 1.0 / *board;
    double profit = 0.0;
    // Buying gains when the board is above the deal's rate, selling when it is below. For 100
    // units at 250 with a board of 255, a buy earns 500 and a sell loses 500. When the counter
    // amount is given it is used as it stands, so its rounding is part of the profit.
    if (!counter)
        profit = deal.isBuy ? (*board - *rate) * *amount : (*rate - *board) * *amount;
    else
        profit = deal.isBuy ? *amount * *board - *counter : *counter - *amount * *board;
    deal.dravProfit = profit + commission - charge;
}

std::optional<double> DealAlertPageController::_boardForDeal(const DealsData &deal, double rate) const
{
    if (m_defaultRates.isEmpty())
        return std::nullopt;
    const std::optional<TradeCurrency> currency = _findCurrency(deal.currencySymbol.value_or(QString()).trimmed());
    if (!currency)
        return std::nullopt;
    const std::optional<RemittDefaultRate> row = _rateRowFor(currency->id);
    if (!row)
        return std::nullopt;
    // A buy is valued at the row's sell rate and a sell at its buy rate; the other rates are used
    // only when the preferred one is not above zero.
    const std::optional<double> rowRate = deal.isBuy ? dealFirstAbove0({row->sellRate, row->midRate, row->buyRate})
                                                     : dealFirstAbove0({row->buyRate, row->midRate, row->sellRate});
    if (!rowRate)
        return std::nullopt;
    const QString counterSymbol = deal.againstCurrencySymbol.value_or(QString()).trimmed();
    const QString baseSymbol = TradesScope::baseCurrencySymbol().trimmed();
    const double dealValue = dealBaseValue(row->sign, *rowRate);
    double value = 0.0;
    // The counter currency counts as the base when it is blank, when it matches the base symbol,
    // or when no base symbol is set and it is rial or toman. The value per unit then needs no
    // conversion.
    if (counterSymbol.isEmpty() || (baseSymbol.isEmpty() && _isIrrFamily(counterSymbol))
        || (!baseSymbol.isEmpty() && _symMatch(counterSymbol, baseSymbol))) {
        value = dealValue;
    } else {
        const std::optional<TradeCurrency> counter = _findCurrency(counterSymbol);
        if (!counter || counter->id == currency->id)
            return std::nullopt;
        const std::optional<RemittDefaultRate> counterRow = _rateRowFor(counter->id);
        if (!counterRow)
            return std::nullopt;
        const std::optional<double> counterRate =
            dealFirstAbove0({counterRow->buyRate, counterRow->midRate, counterRow->sellRate});
        if (!counterRate)
            return std::nullopt;
        // Both values are in the base currency, so their quotient is the cross rate: 2 for the
        // deal's currency and 0.5 for the counter give 4 counter units for one.
        value = dealValue / dealBaseValue(counterRow->sign, *counterRate);
    }
    // Written as a negation so that NaN is rejected as well as zero and negative values.
    if (!(value > 0.0))
        return std::nullopt;
    const std::optional<double> aligned = _alignDecade(value, rate);
    if (!aligned)
        return std::nullopt;
    // A default rate this far from the deal's is of another kind of quote.
    if (std::abs(*aligned - rate) / std::abs(rate) > 0.35)
        return std::nullopt;
    return aligned;
}

// Picks whichever of the value, ten times it and a tenth of it lies closest to the rate, relative
// to the rate. A value of 50 against a rate of 510 becomes 500. Rial and toman quotes differ by
// this factor. The rate must not be zero, and on a tie the unshifted value wins because it is
// tried first.
std::optional<double> DealAlertPageController::_alignDecade(double value, double rate)
{
    std::optional<double> best;
    double bestGap = 0.0;
    for (const double candidate : {value, value * 10.0, value * 0.1}) {
        if (!(candidate > 0.0))
            continue;
        const double gap = std::abs(candidate - rate) / std::abs(rate);
        if (!best || gap < bestGap) {
            best = candidate;
            bestGap = gap;
        }
    }
    return best;
}

bool DealAlertPageController::_isIrrFamily(const QString &symbol)
{
    static const QStringList family{QStringLiteral("IRR"), QStringLiteral("TMN"), QStringLiteral("IRT"),
                                    QStringLiteral("ریال"), QStringLiteral("تومان")};
    return family.contains(symbol.trimmed().toUpper());
}

// A loose match: ignoring case, either symbol may contain the other, so "USD" matches "USD CASH".
// If that fails, the stripped keys are compared the same way. Both empty checks are needed because
// any string contains the empty one.
bool DealAlertPageController::_symMatch(const QString &a, const QString &b)
{
    const QString x = a.trimmed().toUpper();
    const QString y = b.trimmed().toUpper();
    if (x.isEmpty() || y.isEmpty())
        return false;
    if (x == y || x.contains(y) || y.contains(x))
        return true;
    const QString cx = dealSymbolKey(x);
    const QString cy = dealSymbolKey(y);
    if (cx.isEmpty() || cy.isEmpty())
        return false;
    return cx == cy || cx.contains(cy) || cy.contains(cx);
}

DealDigits DealAlertPageController::digitsOf(const DealsData &deal) const
{
    // The id is tried first as the exact reference; the loosely matched symbol serves only when
    // the id is missing, unreadable or not among the currencies.
    const auto of = [this](const std::optional<QString> &id, const std::optional<QString> &symbol) {
        const std::optional<qint64> currencyId = id ? systemInt(*id) : std::nullopt;
        std::optional<TradeCurrency> currency = TradesScope::findCurrency(m_currencies, currencyId);
        if (!currency)
            currency = _findCurrency(symbol.value_or(QString()).trimmed());
        return currency ? currency->roundTo : std::nullopt;
    };
    DealDigits digits{of(deal.currencyId, deal.currencySymbol), of(deal.againstCurrencyId, deal.againstCurrencySymbol)};
    // The deal names its counter currency's digits itself.
    if (const std::optional<qint64> round = deal.againstCurrencyRound ? systemInt(*deal.againstCurrencyRound) : std::nullopt)
        digits.against = round;
    return digits;
}

std::optional<TradeCurrency> DealAlertPageController::_findCurrency(const QString &symbol) const
{
    if (symbol.isEmpty())
        return std::nullopt;
    // The first match wins, so with loose matching the order of m_currencies decides between
    // similar labels.
    for (const TradeCurrency &currency : m_currencies) {
        if (_symMatch(currency.label, symbol))
            return currency;
    }
    for (const RemittDefaultRate &row : m_defaultRates) {
        if (!_symMatch(row.cryName, symbol) && !_symMatch(QString::number(row.cry), symbol))
            continue;
        for (const TradeCurrency &currency : m_currencies) {
            if (currency.id == row.cry)
                return currency;
        }
        // A currency known only from a rate row is built from that row with its id, label and
        // sign, which is enough for _rateRowFor to find its rate.
        TradeCurrency made;
        made.id = row.cry;
        made.label = symbol;
        made.sign = row.sign;
        return made;
    }
    return std::nullopt;
}

std::optional<RemittDefaultRate> DealAlertPageController::_rateRowFor(qint64 currencyId) const
{
    std::optional<RemittDefaultRate> first;
    for (const RemittDefaultRate &row : m_defaultRates) {
        if (row.cry != currencyId)
            continue;
        // A row with aid 0 wins wherever it stands in the list; without one, the first row of the
        // currency is taken.
        if (row.aid == 0)
            return row;
        if (!first)
            first = row;
    }
    return first;
}
