/*
 * Loads the chart service's bindings and carries out the writes on them, keeping the new-binding
 * form's choices as state between calls. load() fetches currencies, exchanges and rows in turn,
 * and gives up as soon as a newer load has started. The writes check permission or leave that to
 * the inherited helpers, post a map of the binding, and adding or updating one then starts a fresh
 * load() instead of patching the rows. The static functions turn a row into labels, a chart
 * address or an edited row, and need no controller instance.
 */
#include "presentation/pages/system/trading_view_rates/trading_view_rates_controller.h"

#include "core/container/app_plugins.h"
#include "core/error_hooks.h"
#include "core/json/system_map.h"
#include "domain/repository/system_repository.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/system/common/rate_figures.h"
#include "presentation/shared/connection/server_connection.h"
#include "presentation/shared/system_labels.h"
#include "presentation/widgets/amount_text.h"
#include "presentation/widgets/fields/text_controller.h"
#include "presentation/widgets/utils.h"
#include "settings_store_plugin.h"
#include "url_launcher_plugin.h"

#include <QPointer>

namespace {
// Serves two purposes: load() reads the list from this path and create() posts a new binding to
// it.
const QString kTvBindings = QStringLiteral("/exchange/rates/tradingview");
const QString kTvExchanges = QStringLiteral("/exchange/rates/tradingview/exchanges");
const QString kTvOptions = QStringLiteral("/exchange/rates/tradingview/options");
const QString kTvUpdate = QStringLiteral("/exchange/rates/tradingview/update");
const QString kTvDelete = QStringLiteral("/exchange/rates/tradingview/delete");
const QString kTvRefresh = QStringLiteral("/exchange/rates/refresh");
const QString kTvDash = QStringLiteral("\u2014");

// A list of maps may arrive as a generic variant list or as a typed QList<QVariantMap>, which are
// different metatypes, so both are tested.
bool tvIsList(const QVariant &value)
{
    return value.typeId() == QMetaType::QVariantList
           || value.metaType() == QMetaType::fromType<QList<QVariantMap>>();
}
} // namespace

// The symbol text belongs to the controller and not to a widget, so create() can read and clear it
// without knowing the page.
TradingViewRatesController::TradingViewRatesController(QObject *parent)
    : RateFeedController(kResource, parent)
    , m_symbolText(new TextController(this))
{
}

// Passing nullopt clears the choice. A currency equal to the counter currency is accepted here and
// refused only in create().
void TradingViewRatesController::setCurrencyId(std::optional<qint64> id)
{
    m_currencyId = id;
    emit changed();
}

void TradingViewRatesController::setCounterCurrencyId(std::optional<qint64> id)
{
    m_counterCurrencyId = id;
    emit changed();
}

void TradingViewRatesController::setExchangeSymbol(std::optional<QString> code)
{
    m_exchangeSymbol = std::move(code);
    emit changed();
}

// Each wait is followed by the same two checks: the controller still exists, and this ticket is
// still the latest. The existence check must come first, because isLatestLoad() is a member call.
// A load that was overtaken leaves without clearing the loading flag or emitting, as the newer one
// does that itself.
QCoro::Task<void> TradingViewRatesController::load()
{
    QPointer<TradingViewRatesController> self(this);
    const LatestAnswer::Ticket ticket = startLoad();
    // The shared pointer stays in the coroutine for its whole run, so the exchanges and the rows
    // are asked of the same repository even if the connection changes meanwhile.
    const std::shared_ptr<SystemRepository> repository = ServerConnection::system();

    QCoro::Task<bool> currenciesLoad = loadCurrencies(ticket);
    const bool current = co_await std::move(currenciesLoad);
    if (!self || !current)
        co_return;

    // The pickers keep their items when a lookup fails.
    QCoro::Task<ApiResult<QVariant>> exchangesRequest = repository->getRows(kTvExchanges);
    const ApiResult<QVariant> exchanges = co_await std::move(exchangesRequest);
    if (!self || !isLatestLoad(ticket))
        co_return;
    if (exchanges.isSuccess())
        m_exchanges = systemNormalizeMapList(exchanges.value());

    QCoro::Task<ApiResult<QVariant>> rowsRequest = repository->getList(kTvBindings);
    const ApiResult<QVariant> rows = co_await std::move(rowsRequest);
    if (!self || !isLatestLoad(ticket))
        co_return;
    // Three outcomes: a failure is recorded, a map carries the rows together with the option, and
    // anything else is read as a bare list of rows.
    if (rows.isFailure()) {
        failLoad(rows.error());
    } else if (rows.value().typeId() == QMetaType::QVariantMap) {
        const QVariantMap record = systemNormalizeMap(rows.value().toMap());
        // The presence of "rows" decides, not its content: an empty "rows" list wins over a filled
        // "items". A value that is no list gives no rows.
        const QVariant list = record.contains(QStringLiteral("rows")) ? record.value(QStringLiteral("rows"))
                                                                       : record.value(QStringLiteral("items"));
        setRows(tvIsList(list) ? systemNormalizeMapList(list) : QList<QVariantMap>());
        m_useAsDefaultRate = isTrue(record.value(QStringLiteral("useAsDefaultRate")));
    } else {
        // A bare list says nothing about the default-rate option, so m_useAsDefaultRate keeps its
        // value.
        setRows(systemNormalizeMapList(rows.value()));
    }
    // Shared by success and failure, so a failed load also ends the loading state.
    setLoading(false);
    emit changed();
}

// Shows the new value at once, then sends it through the write path and takes it back if it did
// not hold. The old value is kept in the coroutine, since the member is overwritten before the
// request starts.
QCoro::Task<void> TradingViewRatesController::saveOptions(bool value)
{
    // Refused, or while a write runs: the switch shows the value it had.
    if (!writeAllowed(QStringLiteral("update")) || busy()) {
        emit changed();
        co_return;
    }
    QPointer<TradingViewRatesController> self(this);
    const bool before = m_useAsDefaultRate;
    m_useAsDefaultRate = value;
    emit changed();
    const QVariantMap body{{QStringLiteral("useAsDefaultRate"), value}};
    WritePath::Write write;
    write.send = [body] { return ServerConnection::system()->post(kTvOptions, body); };
    // The write path's way to learn the server's state by loading again, which can itself replace
    // m_useAsDefaultRate.
    write.lookUp = [this] { return lookUpByLoading(); };
    QCoro::Task<WritePath::Outcome> request = writes()->run(std::move(write));
    const WritePath::Outcome done = co_await std::move(request);
    if (!self || done.ok())
        co_return;
    // Looked up instead of sent: the page shows what the server holds, once it could read it.
    if (!done.sent && error().isEmpty())
        co_return;
    // Reached when the send failed, or when nothing was sent and error() is set. Switching from
    // false to true then puts false back. Only a failed send gets its own message, because in the
    // other case the page's error() is already filled.
    m_useAsDefaultRate = before;
    emit changed();
    if (done.sent)
        showError(done.failure);
}

// Checks run from cheap to costly: permission, both currencies chosen, the two different, and only
// then the request. The form is cleared only after the server accepted the binding, so after a
// refusal the user can correct it and press Add again.
QCoro::Task<void> TradingViewRatesController::create()
{
    if (!writeAllowed(QStringLiteral("create")))
        co_return;
    const AppLocalizations &loc = AppLocalizations::of();
    if (!m_currencyId || !m_counterCurrencyId) {
        showError(loc.sysTvSelectPair());
        co_return;
    }
    if (*m_currencyId == *m_counterCurrencyId) {
        showError(loc.sysTvSameCurrency());
        co_return;
    }
    // No chosen exchange is sent as an empty string, and the symbol loses its outer spaces, so "
    // ABC " goes out as "ABC".
    const QVariantMap body{
        {QStringLiteral("cry"), *m_currencyId},
        {QStringLiteral("agCry"), *m_counterCurrencyId},
        {QStringLiteral("exchange"), m_exchangeSymbol.value_or(QString())},
        {QStringLiteral("tvSymbols"), m_symbolText->text().trimmed()},
    };
    QCoro::Task<std::optional<Written>> posting = postMapping(kTvBindings, body);
    std::optional<Written> written = co_await std::move(posting);
    if (!written)
        co_return;
    const QVariantMap &answer = written->answer;
    // An answer that arrived can still be a refusal. The duplicate flag is looked at first, so its
    // message wins over the one that comes with "ok".
    if (isTrue(answer.value(QStringLiteral("duplicated")))) {
        showError(AppLocalizations::of().sysTvDuplicated());
        co_return;
    }
    const QVariant ok = answer.value(QStringLiteral("ok"));
    // Only a real boolean false counts as a refusal. An answer without "ok", or with one of
    // another type, passes as success.
    if (ok.typeId() == QMetaType::Bool && !ok.toBool()) {
        const QString message = systemStr(answer.value(QStringLiteral("message")));
        showError(message == QLatin1String("sameCurrency") ? AppLocalizations::of().sysTvSameCurrency() : message);
        co_return;
    }
    m_currencyId.reset();
    m_counterCurrencyId.reset();
    m_exchangeSymbol.reset();
    m_symbolText->clear();
    emit changed();
    Utils::showSnackBar(AppLocalizations::of().sysTvAdded(), SnackBarType::success);
    fireAndForget(load());
}

// Posts the binding's full set of fields, not just the changed ones, so the row passed in must be
// complete: a key it lacks goes out as an empty value, and a missing flag as false.
// "finalInvertIt" and "isBinded" are not on the edit sheet but travel along from the row.
QCoro::Task<void> TradingViewRatesController::updateItem(QVariantMap row)
{
    if (!writeAllowed(QStringLiteral("update")))
        co_return;
    const QVariantMap body{
        {QStringLiteral("cry"), row.value(QStringLiteral("cry"))},
        {QStringLiteral("agCry"), row.value(QStringLiteral("agCry"))},
        {QStringLiteral("exchange"), row.value(QStringLiteral("exchange"))},
        {QStringLiteral("tvSymbols"), row.value(QStringLiteral("tvSymbols"))},
        {QStringLiteral("useSwaped"), isTrue(row.value(QStringLiteral("useSwaped")))},
        {QStringLiteral("finalInvertIt"), isTrue(row.value(QStringLiteral("finalInvertIt")))},
        {QStringLiteral("buyPoint"), row.value(QStringLiteral("buyPoint"))},
        {QStringLiteral("sellPoint"), row.value(QStringLiteral("sellPoint"))},
        {QStringLiteral("isBinded"), isTrue(row.value(QStringLiteral("isBinded")))},
    };
    QCoro::Task<std::optional<Written>> posting = postMapping(kTvUpdate, body);
    std::optional<Written> written = co_await std::move(posting);
    if (!written)
        co_return;
    Utils::showSnackBar(AppLocalizations::of().sysTvRowSaved(), SnackBarType::success);
    fireAndForget(load());
}

// The two currency ids together identify the binding to delete. This is no coroutine itself: it
// hands on the task of removeMapping().
QCoro::Task<void> TradingViewRatesController::remove(QVariant cry, QVariant agCry)
{
    const QVariantMap body{{QStringLiteral("cry"), cry}, {QStringLiteral("agCry"), agCry}};
    return removeMapping(kTvDelete, body);
}

QCoro::Task<void> TradingViewRatesController::removeRow(QVariantMap row)
{
    return remove(row.value(QStringLiteral("cry")), row.value(QStringLiteral("agCry")));
}

// Does nothing when the row has no symbol or no launcher plugin is registered. There is no wait
// inside, so the launch is requested without a suspension here.
QCoro::Task<void> TradingViewRatesController::openChart(QVariantMap row)
{
    const std::optional<QUrl> url = chartUrl(row, chartOrigin());
    if (!url)
        co_return;
    if (UrlLauncherPlugin *launcher = AppPlugins::get<UrlLauncherPlugin>())
        launcher->launch(*url);
}

// Asks the server to fetch rates now. It does not call load() itself, unlike create() and
// updateItem().
QCoro::Task<void> TradingViewRatesController::refreshRates()
{
    QCoro::Task<std::optional<Written>> fetching = fetchNow(kTvRefresh);
    const std::optional<Written> written = co_await std::move(fetching);
    if (!written)
        co_return;
    Utils::showSnackBar(AppLocalizations::of().sysTvRefreshed(), SnackBarType::success);
}

// An id that is not in the currency list is labelled from an empty row instead of failing.
QString TradingViewRatesController::currencyLabel(qint64 id) const
{
    return systemCurrencyLabel(rateCurrencyRow(currencies(), id).value_or(QVariantMap()));
}

QStringList TradingViewRatesController::exchangeSymbols() const
{
    QStringList codes;
    for (const QVariantMap &row : m_exchanges) {
        const QString code = systemStr(row.value(QStringLiteral("symbol")));
        if (!code.isEmpty())
            codes << code;
    }
    return codes;
}

// Gives "Abc Market (ABC)" when the exchange has a name, else the bare code. An unknown code is
// returned as it is, so a choice stays readable even when the exchange list could not be loaded.
QString TradingViewRatesController::exchangeLabel(const QString &code) const
{
    for (const QVariantMap &row : m_exchanges) {
        if (systemStr(row.value(QStringLiteral("symbol"))) != code)
            continue;
        const QString name = systemStr(row.value(QStringLiteral("name")));
        return name.isEmpty() ? code : name + QStringLiteral(" (") + code + QLatin1Char(')');
    }
    return code;
}

QString TradingViewRatesController::pairLabel(const QVariantMap &row)
{
    const QString symbol = systemStr(row.value(QStringLiteral("crySymbol")));
    // The key's presence decides, not its content: with "agCrySymbol" present but empty,
    // "agSymbol" is not tried and the label falls back to the ids, for example "3/1" instead of
    // "EUR/USD".
    const QString counter = row.contains(QStringLiteral("agCrySymbol"))
                                ? systemStr(row.value(QStringLiteral("agCrySymbol")))
                                : systemStr(row.value(QStringLiteral("agSymbol")));
    if (!symbol.isEmpty() && !counter.isEmpty())
        return symbol + QLatin1Char('/') + counter;
    return systemStr(row.value(QStringLiteral("cry"))) + QLatin1Char('/') + systemStr(row.value(QStringLiteral("agCry")));
}

QString TradingViewRatesController::agoOf(const QVariant &value, const QDateTime &now)
{
    const QString text = systemStr(value);
    if (text.isEmpty())
        return kTvDash;
    // Tried with milliseconds first, then without. Text that parses neither way is shown
    // unchanged.
    QDateTime at = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!at.isValid())
        at = QDateTime::fromString(text, Qt::ISODate);
    if (!at.isValid())
        return text;
    const AppLocalizations &loc = AppLocalizations::of();
    // Whole units, rounded down: 59 seconds is "just now", 7500 seconds is 125 minutes and so 2
    // hours, and 47 hours is 1 day. A time ahead of now gives zero or a negative count and also
    // reads "just now".
    const qint64 minutes = at.secsTo(now) / 60;
    if (minutes < 1)
        return loc.sysTvJustNow();
    // The count in the language's digits, as every other figure of the page.
    if (minutes < 60)
        return wholeNumberText(minutes) + QLatin1Char(' ') + loc.sysTvMinAgo();
    const qint64 hours = minutes / 60;
    if (hours < 24)
        return wholeNumberText(hours) + QLatin1Char(' ') + loc.sysTvHourAgo();
    return wholeNumberText(hours / 24) + QLatin1Char(' ') + loc.sysTvDayAgo();
}

QString TradingViewRatesController::formatNum(const QVariant &value, int maxFrac)
{
    return rateFormatNum(value, maxFrac, QString());
}

// An exchange "ABC" with symbol "XY/Z" becomes "ABC:XY/Z" and goes into the query as
// "ABC%3AXY%2FZ". The origin must have no trailing slash, since the path added here starts with
// one; chartOrigin() returns it that way.
std::optional<QUrl> TradingViewRatesController::chartUrl(const QVariantMap &row, const QString &origin)
{
    const QString exchange = systemStr(row.value(QStringLiteral("exchange")));
    QString symbol = systemStr(row.value(QStringLiteral("tvSymbols")));
    if (symbol.isEmpty())
        return std::nullopt;
    if (!exchange.isEmpty())
        symbol = exchange + QLatin1Char(':') + symbol;
    // Every reserved character of the symbol is encoded, ":" and "/" too.
    const QByteArray address = origin.toUtf8() + QByteArrayLiteral("/chart/?symbol=") + QUrl::toPercentEncoding(symbol);
    // The address is already percent-encoded, so it is parsed as encoded text.
    return QUrl::fromEncoded(address, QUrl::StrictMode);
}

QString TradingViewRatesController::chartOrigin()
{
    if (SettingsStorePlugin *store = AppPlugins::get<SettingsStorePlugin>()) {
        QString origin = store->getString(kChartOriginKey).trimmed();
        // All trailing slashes go before the check, because even a single one would count as a
        // path and send the setting back to the default.
        while (origin.endsWith(QLatin1Char('/')))
            origin.chop(1);
        const QUrl url(origin);
        // Only a plain https origin: the address carries no path, query or credentials of its own.
        if (url.isValid() && url.scheme() == QLatin1String("https") && !url.host().isEmpty() && url.path().isEmpty()
            && !url.hasQuery() && !url.hasFragment() && url.userInfo().isEmpty())
            return origin;
    }
    return kDefaultChartOrigin;
}

// Six decimals here against the default of eight on the cards' prices, so the field may show less
// than the row holds.
QString TradingViewRatesController::editorText(const QVariantMap &row, const char *key)
{
    return formatNum(row.value(QLatin1String(key)), 6);
}

// Works on its own copy of the row. Fields are read in order, buy before sell, and the first that
// cannot be read ends the edit with its label in the refusal and edit.row unset, so a half-edited
// row never gets out.
RateEdit TradingViewRatesController::editedRow(QVariantMap row, bool useSwaped, const QString &buy,
                                               const QString &sell)
{
    const AppLocalizations &loc = AppLocalizations::of();
    RateEdit edit;
    row.insert(QStringLiteral("useSwaped"), useSwaped);
    // Holds references to the caller's strings, which is enough because the array does not outlive
    // this call.
    const struct
    {
        const char *key;
        const QString &typed;
        QString label;
    } fields[] = {{"buyPoint", buy, loc.sysTvBuyDown()}, {"sellPoint", sell, loc.sysTvSellUp()}};
    for (const auto &field : fields) {
        const QVariant own = row.value(QLatin1String(field.key));
        // Gets the stored value, the text the editor started with and the text typed. The start
        // text has to be built before the insert below replaces the stored value.
        const std::optional<QVariant> number = rateEditedNumber(own, editorText(row, field.key), field.typed);
        if (!number) {
            edit.refusal = loc.numberUnreadable(field.label);
            return edit;
        }
        row.insert(QLatin1String(field.key), *number);
    }
    edit.row = row;
    return edit;
}
