/*
 * Loads the overall profit and loss and turns one answer into list entries, printed rows and an
 * export request. Loading goes through the overridden hooks: readyToLoad() checks the dates,
 * fetch() asks the server, and showAnswer() and showFailure() both end in showData(), which
 * refills the cached sections and the list model. The getters, the list and the print read that
 * cached answer, while fetch() and the export build their query from the current filters.
 */
#include "presentation/pages/profit_loss/overall_profit_loss/overall_profit_loss_controller.h"

#include "core/calendar/calendar_prefs.h"
#include "core/error_hooks.h"
#include "core/json/system_map.h"
#include "core/navigation/router.h"
#include "domain/repository/system_repository.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/profit_loss/overall_profit_loss/overall_profit_loss_model.h"
#include "presentation/shared/connection/server_connection.h"
#include "presentation/shared/report/report_kit.h"
#include "presentation/shared/profit_loss/profit_loss_shared.h"
#include "presentation/widgets/amount_text.h"

#include <QPointer>

namespace {
const QString kOverallIncome = QStringLiteral("income");
const QString kOverallExpenses = QStringLiteral("expenses");

// An empty result means the value does not read as a number, which keeps it apart from a real 0
// until the caller picks a fallback.
std::optional<double> overallAmountOf(const QVariant &value)
{
    const QVariant number = systemNum(value);
    if (!number.isValid())
        return std::nullopt;
    return number.toDouble();
}
} // namespace

OverallProfitLossController::OverallProfitLossController(QObject *parent)
    : ReportController(parent)
    , m_entries(new OverallProfitLossModel(this))
{
}

void OverallProfitLossController::onInit()
{
    auto [from, to] = ReportKit::defaultDateRange(30);
    // Arguments that are not a map come as an empty one.
    const QVariantMap arguments = Router::instance().arguments();
    const QString givenFrom = arguments.value(QStringLiteral("fromDate")).toString();
    const QString givenTo = arguments.value(QStringLiteral("toDate")).toString();
    // Each given date replaces its default on its own: with only a "fromDate" the end stays the
    // default one, and the range still counts as locked. An empty text counts as not given.
    if (!givenFrom.isEmpty())
        from = givenFrom;
    if (!givenTo.isEmpty())
        to = givenTo;
    // The range must be set before start(), because the date check and the query read it.
    setDateRange(from, to);
    m_locked = !givenFrom.isEmpty() || !givenTo.isEmpty();
    start(false);
}

// Starts no request itself: changed() redraws the page, and the new choice reaches the server with
// the next query built by loadQuery().
void OverallProfitLossController::setIncludeSoldCurrenciesProfit(bool on)
{
    if (on == m_includeSold)
        return;
    m_includeSold = on;
    emit changed();
}

// A missing report, a missing key and a value that is not a map all give an empty map, so callers
// can look up fields without checking first.
QVariantMap OverallProfitLossController::section(const QString &key) const
{
    if (!m_data)
        return {};
    const QVariant value = m_data->value(key);
    return value.typeId() == QMetaType::QVariantMap ? value.toMap() : QVariantMap();
}

QList<QVariantMap> OverallProfitLossController::itemsOf(const QString &key) const
{
    const QVariantMap part = section(key);
    return part.isEmpty() ? QList<QVariantMap>() : systemNormalizeMapList(part.value(QStringLiteral("items")));
}

// Falls back to 0.0 when the section or its "total" is absent or does not read as a number.
double OverallProfitLossController::totalOf(const QString &key) const
{
    return overallAmountOf(section(key).value(QStringLiteral("total"))).value_or(0.0);
}

QList<QVariantMap> OverallProfitLossController::incomeItems() const
{
    return m_income;
}

QList<QVariantMap> OverallProfitLossController::expenseItems() const
{
    return m_expenses;
}

QList<QVariantMap> OverallProfitLossController::fcryItems() const
{
    return m_fcry;
}

double OverallProfitLossController::incomeTotal() const
{
    return totalOf(kOverallIncome);
}

double OverallProfitLossController::expensesTotal() const
{
    return totalOf(kOverallExpenses);
}

// Built from the two section totals and not from the server's net result, so the page can show
// both figures next to each other.
FigureTotal OverallProfitLossController::sumCheck() const
{
    FigureTotal sum;
    sum += incomeTotal();
    sum += expensesTotal();
    return sum;
}

double OverallProfitLossController::netProfitLoss() const
{
    return m_data ? overallAmountOf(m_data->value(QStringLiteral("netProfitLoss"))).value_or(0.0) : 0.0;
}

// Only rows count here: an answer with totals or a net result but no items is still empty and
// lists nothing, although data() holds it.
bool OverallProfitLossController::isEmpty() const
{
    return m_income.isEmpty() && m_expenses.isEmpty() && m_fcry.isEmpty();
}

// Shared by the load and the export, so both ask with the same range and the same sold-currencies
// choice.
QVariantMap OverallProfitLossController::loadQuery() const
{
    ReportQueryOptions options;
    options.baseCurrencyId = 0;
    options.includeSoldCurrenciesProfit = m_includeSold;
    return ReportKit::commonQuery(fromDate(), toDate(), options);
}

QString OverallProfitLossController::reportTitle() const
{
    return AppLocalizations::of().homeOverallPl();
}

bool OverallProfitLossController::readyToLoad()
{
    return ReportKit::ensureDateRange(fromDate(), ReportKit::locOrNull(), toDate());
}

QCoro::Task<ApiResult<QVariant>> OverallProfitLossController::fetch()
{
    return get(QStringLiteral("/reports/pnls"), loadQuery());
}

void OverallProfitLossController::showAnswer(const QVariant &body)
{
    showData(ServerConnection::system()->asMap(body));
}

// Drops the previous report as well, so after a failed load the sections, the list entries and the
// page's footer are gone.
void OverallProfitLossController::showFailure()
{
    showData(std::nullopt);
}

// Takes over an answer, or none after a failure. m_data has to be assigned first, because
// itemsOf() reads the sections through it. Income and expenses are maps with an "items" list,
// whereas "fcry" is itself the list.
void OverallProfitLossController::showData(std::optional<QVariantMap> data)
{
    m_data = std::move(data);
    m_income = itemsOf(kOverallIncome);
    m_expenses = itemsOf(kOverallExpenses);
    m_fcry = m_data ? systemNormalizeMapList(m_data->value(QStringLiteral("fcry"))) : QList<QVariantMap>();
    using E = OverallProfitLossEntry;
    QList<E> entries;
    if (!isEmpty()) {
        // Entries carry only a position, not the row itself, so they fit just the lists cached
        // above. With 2 income rows, 1 expense row and 1 currency the result is 4 + 3 + 2 = 9
        // entries: title, two accounts and total, then title, account and total, then title and
        // one currency.
        const auto addSection = [&entries](E::Kind kind, qsizetype count, bool total) {
            entries.append({kind, E::Line::title});
            for (int i = 0; i < count; ++i)
                entries.append({kind, E::Line::account, i});
            if (total)
                entries.append({kind, E::Line::total});
        };
        // Income and expenses get their title and total even with no rows of their own, as long as
        // another section has some; the currencies appear only when there are any.
        addSection(E::Kind::income, m_income.size(), true);
        addSection(E::Kind::expenses, m_expenses.size(), true);
        if (!m_fcry.isEmpty())
            addSection(E::Kind::currencies, m_fcry.size(), false);
    }
    // Entries that read the same indexes may show other rows now.
    m_entries->setRows({});
    m_entries->setRows(std::move(entries));
}

QString OverallProfitLossController::accountName(const QVariantMap &row)
{
    const QString detail = systemStr(row.value(QStringLiteral("detailName")));
    return detail.isEmpty() ? systemStr(row.value(QStringLiteral("accountName"))) : detail;
}

QString OverallProfitLossController::currencyName(const QVariantMap &row)
{
    const QString name = systemStr(row.value(QStringLiteral("cryName")));
    return name.isEmpty() ? systemStr(row.value(QStringLiteral("symbol"))) : name;
}

QString OverallProfitLossController::filterSummary(const AppLocalizations &loc) const
{
    QStringList parts;
    if (m_locked)
        parts << loc.plLockedRange();
    parts << CalendarPrefs::displayApiDateRange(fromDate(), toDate());
    if (m_includeSold)
        parts << loc.plIncludeSold();
    return parts.join(itemSeparator());
}

QCoro::Task<void> OverallProfitLossController::exportExcel(const AppLocalizations &loc)
{
    // The lambda is no coroutine itself: it returns the task of writeExport(), which holds this
    // and the reference to loc on its own. The loc passed in must therefore outlive the whole
    // export.
    QCoro::Task<void> run = runExport([this, &loc] { return writeExport(loc); });
    co_await std::move(run);
}

QCoro::Task<void> OverallProfitLossController::writeExport(const AppLocalizations &loc)
{
    // The controller can be destroyed while the period is being refreshed. The pointer lives in
    // the coroutine's own frame, so it can still be checked after the wait, before loadQuery()
    // touches any member.
    QPointer<OverallProfitLossController> self(this);
    if (!ReportKit::ensureDateRange(fromDate(), &loc, toDate()))
        co_return;
    QCoro::Task<qint64> period = ReportKit::refreshPeriodId();
    co_await std::move(period);
    if (!self)
        co_return;
    // Built after the wait, so the export uses the filters as they stand at this point and not as
    // they were when it was started.
    QVariantMap query = loadQuery();
    query.insert(QStringLiteral("format"), 0);
    QCoro::Task<void> download =
        ReportKit::exportExcel(QStringLiteral("/exports/pnls"), QStringLiteral("overall_pl"), loc, std::move(query));
    co_await std::move(download);
}

QStringList OverallProfitLossController::printColumns(const AppLocalizations &loc) const
{
    return {loc.plPeriod(), loc.homeAccount(), loc.homeAmount()};
}

std::optional<double> OverallProfitLossController::printedAmount(const QVariant &value)
{
    const QVariant number = systemNum(value);
    return number.isValid() ? std::optional<double>(number.toDouble()) : std::nullopt;
}

// Each row has three cells in the order of printColumns(). With 2 income rows and 1 expense row
// that makes 3 + 2 + 1 = 6 rows, the last one being the net result with an empty account cell. The
// currency profits are not printed.
QList<QStringList> OverallProfitLossController::printRows(const AppLocalizations &loc) const
{
    QList<QStringList> rows;
    const auto addSection = [&](const QString &label, const QList<QVariantMap> &items, double total) {
        for (const QVariantMap &item : items)
            rows << QStringList{label, accountName(item), plMoneyDc(printedAmount(item.value(QStringLiteral("amount"))), loc)};
        rows << QStringList{label, loc.plSectionTotal(), plTotalDc(FigureTotal::sent(total), loc)};
    };
    addSection(loc.plIncome(), m_income, incomeTotal());
    addSection(loc.plExpenses(), m_expenses, expensesTotal());
    rows << QStringList{loc.plNet(), QString(), plTotalDc(FigureTotal::sent(netProfitLoss()), loc)};
    return rows;
}

QCoro::Task<void> OverallProfitLossController::printShare(const AppLocalizations &loc)
{
    QCoro::Task<void> run = runPrint([this, &loc] { return writePrint(loc); });
    co_await std::move(run);
}

QCoro::Task<void> OverallProfitLossController::writePrint(const AppLocalizations &loc)
{
    // The cells are turned into text before the wait, from the answer held at that moment.
    QCoro::Task<void> print = ReportKit::printTable(printColumns(loc), printRows(loc), loc.homeOverallPl(),
                                                  {false, false, false}, QStringLiteral("overall_pl"));
    co_await std::move(print);
}
