/*
 * Runs the searchable list of double trades: it loads the filter choices, searches, keeps one
 * selected row and opens a trade in its voucher page. onInit() sets the dates and starts
 * bootstrap(), which fills the accounts, users and flags before its search. The base class holds
 * the dates, filters and rows; it takes the request from searchBody() and reports the answer to
 * onAnswered(), where a selection that is no longer listed is dropped.
 */
#include "presentation/pages/trading/double_trades/list_of_double_trades_controller.h"

#include "core/calendar/calendar_prefs.h"
#include "core/error_hooks.h"
#include "core/json/system_map.h"
#include "core/navigation/router.h"
#include "l10n/app_localizations.h"
#include "presentation/route_names/trading_route_names.h"
#include "presentation/shared/cash_cheque/cash_cheque_scope.h"
#include "presentation/shared/debtors/debtors_shared.h"
#include "presentation/shared/lookups/lookups.h"
#include "presentation/shared/orders/orders_scope.h"
#include "presentation/shared/register/voucher_types.h"
#include "presentation/shared/trades/trades_shared.h"
#include "presentation/widgets/amount_text.h"
#include "presentation/widgets/page/permission_gate.h"
#include "presentation/widgets/utils.h"

#include <QPointer>

#include <algorithm>

ListOfDoubleTradesController::ListOfDoubleTradesController(QObject *parent)
    : RegisterController(parent)
{
}

void ListOfDoubleTradesController::onInit()
{
    const QDate now = today();
    // The range is set before bootstrap() runs, because its search sends these dates. On 31 March
    // it goes from 1 March to 31 March.
    setDates(now.addDays(-30), now);
    fireAndForget(bootstrap());
}

QCoro::Task<void> ListOfDoubleTradesController::bootstrap()
{
    QPointer<ListOfDoubleTradesController> self(this);
    setLoading(true);
    setError({});
    // A QCoro task starts when it is created, so the three loads run side by side and the awaits
    // below collect them. self is checked after each await, since the controller can be destroyed
    // meanwhile.
    auto accounts = Lookups::loadAccounts();
    auto users = OrdersScope::loadUsers();
    auto currencies = TradesScope::loadCurrencies();
    QList<LookupItem> accountItems = co_await std::move(accounts);
    if (!self)
        co_return;
    m_accounts = std::move(accountItems);
    QList<LookupItem> userItems = co_await std::move(users);
    if (!self)
        co_return;
    m_users = std::move(userItems);
    const QList<TradeCurrency> currencyRows = co_await std::move(currencies);
    if (!self)
        co_return;
    m_flagIds.clear();
    for (const TradeCurrency &currency : currencyRows) {
        const QString label = currency.label.trimmed();
        // Currencies without a flag or a label are skipped; of two with the same label the later
        // one wins.
        if (currency.flagId && !label.isEmpty())
            m_flagIds.insert(label, *currency.flagId);
    }
    // Lets the filters show the loaded names while the first search is still running.
    emit changed();
    auto first = search();
    co_await std::move(first);
    if (self)
        setLoading(false);
}

void ListOfDoubleTradesController::setSelectedId(std::optional<qint64> id)
{
    if (id == m_selectedId)
        return;
    m_selectedId = id;
    emit changed();
}

// A row without a readable id counts as 0.
qint64 ListOfDoubleTradesController::idOf(const QVariantMap &row)
{
    return systemInt(row.value(QStringLiteral("id"))).value_or(0);
}

// Keeps openSelected() from opening a trade the list no longer shows: the selection survives only
// if the search succeeded and its id is among the rows.
void ListOfDoubleTradesController::onAnswered(bool failed)
{
    if (!m_selectedId)
        return;
    if (failed) {
        m_selectedId.reset();
        return;
    }
    const QList<QVariantMap> &all = rows();
    const bool kept = std::any_of(all.cbegin(), all.cend(),
                                  [this](const QVariantMap &row) { return idOf(row) == *m_selectedId; });
    if (!kept)
        m_selectedId.reset();
}

QList<QPair<QString, FigureTotal>> ListOfDoubleTradesController::profitByCurrency() const
{
    QList<QPair<QString, FigureTotal>> sums;
    // Maps a code to its place in sums, because a hash alone would lose the order of first
    // appearance. Rows of USD 5, EUR 2 and USD -3 give USD 2, then EUR 2.
    QHash<QString, int> slot;
    for (const QVariantMap &row : rows()) {
        QString code = systemStr(row.value(QStringLiteral("profitCry")));
        if (code.isEmpty())
            code = QStringLiteral("\u2014");
        const double net = numberOf(row.value(QStringLiteral("ttNetProfit")));
        auto found = slot.constFind(code);
        if (found == slot.constEnd()) {
            found = slot.insert(code, int(sums.size()));
            sums.append({code, FigureTotal()});
        }
        sums[*found].second += net;
    }
    return sums;
}

QString ListOfDoubleTradesController::filterSummary() const
{
    QStringList parts{CalendarPrefs::displayApiDateRange(m_fromDate, m_toDate)};
    if (m_aid) {
        const std::optional<LookupItem> account = DebtorsScope::findLookup(m_accounts, m_aid);
        // A chosen id missing from the loaded list adds an empty part, which is dropped below, so
        // no stray separator appears.
        parts << (account ? account->label : QString());
    }
    if (m_userId) {
        const std::optional<LookupItem> user = DebtorsScope::findLookup(m_users, m_userId);
        parts << (user ? user->label : QString());
    }
    QStringList kept;
    for (const QString &part : parts) {
        if (!part.trimmed().isEmpty())
            kept << part;
    }
    return kept.join(itemSeparator());
}

void ListOfDoubleTradesController::applyPreset(const QString &name)
{
    static const QList<QPair<QString, DatePreset>> presets{
        {QStringLiteral("today"), DatePreset::today},
        {QStringLiteral("yesterday"), DatePreset::yesterday},
        // The week starts on Saturday.
        {QStringLiteral("week"), DatePreset::weekFromSaturday},
        {QStringLiteral("month"), DatePreset::month},
        {QStringLiteral("last30"), DatePreset::lastThirtyDays},
    };
    // An unknown name matches nothing and leaves the dates as they are.
    for (const auto &[key, preset] : presets) {
        if (name == key)
            applyDatePreset(preset);
    }
}

QVariantMap ListOfDoubleTradesController::searchBody() const
{
    QVariantMap body{{QStringLiteral("fromDate"), m_fromDate}, {QStringLiteral("toDate"), m_toDate}};
    if (m_aid)
        body.insert(QStringLiteral("aid"), *m_aid);
    if (m_userId)
        body.insert(QStringLiteral("userId"), *m_userId);
    return body;
}

void ListOfDoubleTradesController::openSelected()
{
    if (!m_selectedId) {
        Utils::showSnackBar(AppLocalizations::of().ldbPleaseSelect(), SnackBarType::warning);
        return;
    }
    openTrade(*m_selectedId);
}

// The permission is checked here, so the view chip and the details sheet both pass through it.
void ListOfDoubleTradesController::openTrade(qint64 id)
{
    if (!permissionAllows(QStringLiteral("listOfDoubleTrades"), QStringLiteral("veiwTransactions"))) {
        Utils::showSnackBar(AppLocalizations::of().ldbNoViewPermission(), SnackBarType::warning);
        return;
    }
    Router::instance().toNamed(VoucherTypes::find(VoucherTypes::doubleTrade)->route, QVariantMap{{QStringLiteral("number"), id}});
}
