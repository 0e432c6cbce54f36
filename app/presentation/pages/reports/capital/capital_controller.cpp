/*
 * Loads the capital accounts and keeps two lists of them: all rows as answered, and the visible
 * ones left by the search and the zero filter. A new answer or a changed filter runs the filtering
 * again and refills the visible model. The total, the shared text and the printed lines read that
 * model, so they agree with the list on screen. Change signals from the filters are sent only
 * after the refill.
 */
#include "presentation/pages/reports/capital/capital_controller.h"

#include "core/error_hooks.h"
#include "core/json/system_map.h"
#include "domain/repository/system_repository.h"
#include "l10n/app_localizations.h"
#include "presentation/shared/customers/customers_scope.h"
#include "presentation/shared/debtors/debtors_shared.h"
#include "presentation/shared/connection/server_connection.h"
#include "presentation/shared/report/report_kit.h"
#include "presentation/shared/profit_loss/profit_loss_shared.h"
#include "presentation/widgets/amount_text.h"
#include "presentation/widgets/page/permission_gate.h"
#include "presentation/widgets/utils.h"

#include <QPointer>

#include <cmath>

CapitalController::CapitalController(QObject *parent)
    : ReportController(parent)
    , m_visible(new RowListModel<QVariantMap>(this))
{
}

void CapitalController::onInit()
{
    start(false);
}

void CapitalController::setSearch(const QString &text)
{
    if (text == m_search)
        return;
    m_search = text;
    // The rows come before the signal, since listeners read the total and the visible rows when it
    // arrives.
    refreshVisible();
    emit changed();
}

void CapitalController::setHideZero(bool on)
{
    if (on == m_hideZero)
        return;
    m_hideZero = on;
    refreshVisible();
    emit changed();
}

void CapitalController::toggleSearch()
{
    m_searchOpen = !m_searchOpen;
    // A search left in place would go on filtering while its field is closed.
    if (!m_searchOpen)
        m_search.clear();
    refreshVisible();
    emit changed();
}

QString CapitalController::reportTitle() const
{
    return AppLocalizations::of().rptCapitalStatement();
}

QCoro::Task<ApiResult<QVariant>> CapitalController::fetch()
{
    const std::optional<qint64> base = ReportKit::baseCurrencyId();
    // A missing base currency, or an id below 1, ends as a failure without a request. The message
    // has an English fallback for when no localizations are at hand.
    if (!base || *base < 1) {
        const AppLocalizations *loc = ReportKit::locOrNull();
        const QString missing = loc ? loc->rptCapitalBaseMissing() : QStringLiteral("Base currency is not set");
        co_return ApiResult<QVariant>::failure(ErrorResponse::withMessage(missing));
    }
    QCoro::Task<ApiResult<QVariant>> request = getRows(QStringLiteral("/reports/ledgers/details"), query());
    co_return co_await std::move(request);
}

void CapitalController::showAnswer(const QVariant &body)
{
    showRows(systemNormalizeMapList(body));
}

void CapitalController::showFailure()
{
    // The rows are emptied, so figures from an earlier answer do not stand beside the error.
    showRows({});
}

void CapitalController::showRows(QList<QVariantMap> rows)
{
    m_rows = std::move(rows);
    // Rows that read the same may be other accounts now.
    m_visible->setRows({});
    refreshVisible();
}

QVariantMap CapitalController::query() const
{
    // The fallback of 0 for the currency is not sent by fetch, which has already turned a missing
    // one away.
    return {{QStringLiteral("branchId"), ServerConnection::brid()},
            {QStringLiteral("periodId"), ReportKit::periodId()},
            {QStringLiteral("currencyIds"), ReportKit::baseCurrencyId().value_or(0)},
            {QStringLiteral("ledgerIds"), QStringLiteral("51,52,53,54")},
            {QStringLiteral("subsidiaryIds"), QStringLiteral("1,2,3,4,5,6,7,8,9,10")}};
}

// Reads the first currency summary only, as the query asks for a single currency: summaries with
// balances 1500 and 20 give 1500. A missing or empty list, a first item that is no map, or an
// unreadable balance gives 0.
double CapitalController::balanceOf(const QVariantMap &row)
{
    const QVariant summaries = row.value(QStringLiteral("currencySummaries"));
    if (summaries.typeId() != QMetaType::QVariantList)
        return 0.0;
    const QVariantList list = summaries.toList();
    if (list.isEmpty() || list.first().typeId() != QMetaType::QVariantMap)
        return 0.0;
    const QVariant balance = systemNum(list.first().toMap().value(QStringLiteral("balance")));
    return balance.isValid() ? balance.toDouble() : 0.0;
}

QString CapitalController::codeOf(const QVariantMap &row)
{
    return systemStr(row.value(QStringLiteral("id")));
}

QString CapitalController::nameOf(const QVariantMap &row)
{
    return systemStr(row.value(QStringLiteral("name")));
}

// A row must pass both filters. The search ignores case and outer spaces and looks inside the code
// and the name, so "12" finds code 5112; a search of spaces alone filters nothing.
QList<QVariantMap> CapitalController::visible() const
{
    const QString needle = m_search.trimmed().toLower();
    QList<QVariantMap> shown;
    for (const QVariantMap &row : m_rows) {
        if (m_hideZero && balanceOf(row) == 0)
            continue;
        if (!needle.isEmpty() && !codeOf(row).toLower().contains(needle) && !nameOf(row).toLower().contains(needle))
            continue;
        shown << row;
    }
    return shown;
}

void CapitalController::refreshVisible()
{
    m_visible->setRows(visible());
}

// Sums the visible rows only, so a search or the zero filter changes it: of 100, 200 and 50, a
// search that leaves the first two gives 300.
FigureTotal CapitalController::total() const
{
    FigureTotal sum;
    for (const QVariantMap &row : m_visible->rows())
        sum += balanceOf(row);
    return sum;
}

QString CapitalController::baseSymbol()
{
    return CustomersScope::baseCurrencySymbol();
}

QString CapitalController::amountHeading() const
{
    return AppLocalizations::of().homeAmount() + QStringLiteral(" (") + baseSymbol() + QLatin1Char(')');
}

// Names the currency and, when on, the zero filter; the search text is not mentioned.
QString CapitalController::filterSummary() const
{
    QStringList parts{baseSymbol()};
    if (m_hideZero)
        parts << AppLocalizations::of().rptHideZeroBalance();
    return parts.join(itemSeparator());
}

QString CapitalController::shareText() const
{
    const AppLocalizations &t = AppLocalizations::of();
    QString text = t.rptCapitalStatement() + QLatin1Char('\n') + amountHeading() + QStringLiteral("\n\n");
    // Each line drops its sign, but the total is summed with signs before its size is taken: -300
    // and 100 are listed as 300 and 100, with a total of 200.
    for (const QVariantMap &row : m_visible->rows())
        text += codeOf(row) + QStringLiteral("  ") + nameOf(row) + QStringLiteral("  ") + moneyText(std::abs(balanceOf(row)))
                + QLatin1Char('\n');
    text += QLatin1Char('\n') + t.rptTotalCapital() + QStringLiteral(": ") + figureTotalText(total().magnitude()) + QLatin1Char('\n');
    return text;
}

QCoro::Task<void> CapitalController::shareSummary()
{
    if (m_visible->rows().isEmpty())
        co_return;
    QCoro::Task<void> share = Utils::shareContent(shareText());
    co_await std::move(share);
}

QStringList CapitalController::printColumns() const
{
    const AppLocalizations &t = AppLocalizations::of();
    return {t.rptNumber(), t.homeAccount(), amountHeading()};
}

// The cells follow the order of printColumns, and the two must change together. The closing total
// leaves the code cell empty to keep three cells.
QList<QStringList> CapitalController::printLines() const
{
    QList<QStringList> lines;
    for (const QVariantMap &row : m_visible->rows())
        lines << QStringList{codeOf(row), nameOf(row), moneyText(std::abs(balanceOf(row)))};
    lines << QStringList{QString(), AppLocalizations::of().rptTotalCapital(), figureTotalText(total().magnitude())};
    return lines;
}

QCoro::Task<void> CapitalController::printShare()
{
    QCoro::Task<void> run = runPrint([this] { return writePrint(); });
    co_await std::move(run);
}

QCoro::Task<void> CapitalController::writePrint()
{
    // With nothing visible or without the print right it ends quietly, and no print is requested.
    if (m_visible->rows().isEmpty() || !permissionAllows(QStringLiteral("capital"), QStringLiteral("print")))
        co_return;
    // One flag for each of the three columns, set for the amount alone.
    QCoro::Task<void> print = ReportKit::printTable(printColumns(), printLines(), AppLocalizations::of().rptCapitalStatement(),
                                                  {false, false, true});
    co_await std::move(print);
}
