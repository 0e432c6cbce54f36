/*
 * Loads the trial balance for one currency and account level, and derives the list, totals, print
 * table and export from it. A load passes through readyToLoad(), fetch() with the parameters from
 * query(), and then showAnswer() or showFailure(), which both end in showRows(). The full answer
 * stays in m_rows, while m_visible holds the rows left after the hide-zero filter. Totals and
 * print lines read m_visible, so they match the list; the export sends the query to the server
 * instead.
 */
#include "presentation/pages/reports/trial_balance/trial_balance_controller.h"

#include "core/calendar/calendar_prefs.h"
#include "core/error_hooks.h"
#include "core/json/system_map.h"
#include "domain/repository/system_repository.h"
#include "l10n/app_localizations.h"
#include "presentation/shared/debtors/debtors_shared.h"
#include "presentation/shared/connection/server_connection.h"
#include "presentation/shared/report/report_kit.h"
#include "presentation/widgets/amount_text.h"
#include "presentation/widgets/page/permission_gate.h"
#include "presentation/widgets/utils.h"

#include <QPointer>

#include <cmath>

// The visible rows model is a child of the controller and is destroyed with it.
TrialBalanceController::TrialBalanceController(QObject *parent)
    : ReportController(parent)
    , m_visible(new RowListModel<QVariantMap>(this))
{
}

void TrialBalanceController::onInit()
{
    // The range is set before start(), so the first load already finds its dates.
    setDefaultRange(30);
    start(true);
}

// This setter and the three after it only store the value and announce it; none of them loads.
// setLevel() and toggleOnlyCustomers() are the ones that also fetch.
void TrialBalanceController::setCurrencyId(std::optional<qint64> id)
{
    if (id == m_currencyId)
        return;
    m_currencyId = id;
    emit changed();
}

void TrialBalanceController::setAccountLevel(const QString &level)
{
    if (level == m_accountLevel)
        return;
    m_accountLevel = level;
    emit changed();
}

void TrialBalanceController::setUseDateRange(bool on)
{
    if (on == m_useDateRange)
        return;
    m_useDateRange = on;
    emit changed();
}

void TrialBalanceController::setOnlyCustomers(bool on)
{
    if (on == m_onlyCustomers)
        return;
    m_onlyCustomers = on;
    emit changed();
}

// The level is taken by value because the coroutine can outlive the caller's string. Choosing the
// current level again does nothing.
QCoro::Task<void> TrialBalanceController::setLevel(QString level)
{
    if (level == m_accountLevel)
        co_return;
    m_accountLevel = level;
    emit changed();
    QCoro::Task<void> loading = load();
    co_await std::move(loading);
}

// Has no test for an unchanged value, so it fetches even when the flag stays the same.
QCoro::Task<void> TrialBalanceController::toggleOnlyCustomers(bool on)
{
    m_onlyCustomers = on;
    emit changed();
    QCoro::Task<void> loading = load();
    co_await std::move(loading);
}

void TrialBalanceController::toggleHideZero(bool on)
{
    if (on == m_hideZero)
        return;
    m_hideZero = on;
    // The filter works on rows already held, so no request is made; refilling before the signal
    // lets listeners see the new rows and totals.
    refreshVisible();
    emit changed();
}

QString TrialBalanceController::reportTitle() const
{
    return AppLocalizations::of().homeTrialBalance();
}

// Prefers the base currency and falls back to the first in the list. If there is neither, the
// earlier choice stays, and with none readyToLoad() stops the load.
void TrialBalanceController::currenciesLoaded()
{
    if (const std::optional<qint64> base = ReportKit::baseCurrencyId())
        m_currencyId = base;
    else if (!currencies().isEmpty())
        m_currencyId = currencies().first().id;
}

// Returns false to stop a load that lacks its inputs. Without a currency the old error and rows
// are cleared too, so figures of an earlier choice do not stay on screen.
bool TrialBalanceController::readyToLoad()
{
    const AppLocalizations *loc = ReportKit::locOrNull();
    if (!m_currencyId) {
        clearError();
        showRows({});
        emit changed();
        // The localizations may be null here, hence the fixed English text as a fallback.
        Utils::showSnackBar(loc ? loc->rptSelectCurrency() : QStringLiteral("Select currency"));
        return false;
    }
    // The dates are checked only when the range is in use, as query() leaves them out otherwise.
    return !m_useDateRange || ReportKit::ensureDateRange(fromDate(), loc, toDate());
}

QCoro::Task<ApiResult<QVariant>> TrialBalanceController::fetch()
{
    return getRows(QStringLiteral("/reports/balance-sheets/trial"), query());
}

void TrialBalanceController::showAnswer(const QVariant &body)
{
    showRows(systemNormalizeMapList(body));
}

// After a failure the rows are dropped, so figures from the previous query are not taken for the
// current one.
void TrialBalanceController::showFailure()
{
    showRows({});
}

void TrialBalanceController::showRows(QList<QVariantMap> rows)
{
    m_rows = std::move(rows);
    // Rows that read the same may be other accounts now.
    m_visible->setRows({});
    refreshVisible();
}

void TrialBalanceController::refreshVisible()
{
    m_visible->setRows(visibleRows());
}

// Shared by loading and export, so both ask for the same data. The hide-zero flag is not among the
// parameters because that filter is applied locally.
QVariantMap TrialBalanceController::query() const
{
    QVariantMap query{{QStringLiteral("branchId"), ServerConnection::brid()},
                      {QStringLiteral("periodId"), ReportKit::periodId()}};
    if (m_useDateRange) {
        query.insert(QStringLiteral("fromDate"), fromDate());
        query.insert(QStringLiteral("toDate"), toDate());
    }
    // Without a currency 0 is sent, though readyToLoad() and writeExport() both turn back before
    // that point.
    query.insert(QStringLiteral("currencyIds"), m_currencyId.value_or(0));
    query.insert(QStringLiteral("accountLevel"), m_accountLevel);
    query.insert(QStringLiteral("onlyCustomers"),
                 m_onlyCustomers ? QStringLiteral("true") : QStringLiteral("false"));
    return query;
}

QStringList TrialBalanceController::levels()
{
    return {QStringLiteral("ledger"), QStringLiteral("subsidiary"), QStringLiteral("detailed")};
}

QString TrialBalanceController::levelLabel(const AppLocalizations &loc, const QString &level)
{
    if (level == QLatin1String("subsidiary"))
        return loc.rptLevelSubsidiary();
    if (level == QLatin1String("detailed"))
        return loc.rptLevelDetailed();
    return loc.rptLevelLedger();
}

// Uses the first entry of the row's currency list and ignores further ones. A missing list, an
// empty one or a first entry that is not a map gives no value.
std::optional<QVariantMap> TrialBalanceController::currencyMap(const QVariantMap &row)
{
    const QVariant value = row.value(QStringLiteral("currencies"));
    if (value.typeId() != QMetaType::QVariantList)
        return std::nullopt;
    const QVariantList list = value.toList();
    if (list.isEmpty() || list.first().typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    return list.first().toMap();
}

// A figure that systemNum() cannot turn into a valid value counts as 0; a row without a currency
// map gives default amounts.
TrialBalanceController::Amounts TrialBalanceController::amountsOf(const QVariantMap &row)
{
    Amounts amounts;
    const std::optional<QVariantMap> map = currencyMap(row);
    if (!map)
        return amounts;
    const auto number = [&map](const char *key) {
        const QVariant value = systemNum(map->value(QString::fromLatin1(key)));
        return value.isValid() ? value.toDouble() : 0.0;
    };
    amounts.debit = number("debit");
    amounts.credit = number("credit");
    amounts.balance = number("balance");
    amounts.currencyId = systemInt(map->value(QStringLiteral("currencyId"))).value_or(0);
    return amounts;
}

double TrialBalanceController::balanceOf(const QVariantMap &row)
{
    return amountsOf(row).balance;
}

// Negative balances belong to the debit side and are shown without the sign: -120 gives 120 here
// and 0 in creditBalanceOf(), while 75 gives 0 here and 75 there.
double TrialBalanceController::debitBalanceOf(double balance)
{
    // A balance that cannot be read stays so on both sides: its side is not known.
    if (!systemIsReadableFigure(balance))
        return balance;
    return balance < 0 ? -balance : 0.0;
}

double TrialBalanceController::creditBalanceOf(double balance)
{
    if (!systemIsReadableFigure(balance))
        return balance;
    return balance > 0 ? balance : 0.0;
}

QString TrialBalanceController::currencySymbol(qint64 id) const
{
    return ReportKit::currencySymbol(currencies(), id);
}

QList<QVariantMap> TrialBalanceController::visibleRows() const
{
    if (!m_hideZero)
        return m_rows;
    QList<QVariantMap> shown;
    for (const QVariantMap &row : m_rows) {
        // Compares with exactly 0, so a remainder of 0.001 keeps its row. A row with debit 500 and
        // credit 500 has turnover but, with a balance of 0, is hidden.
        if (balanceOf(row) != 0)
            shown << row;
    }
    return shown;
}

// Sums the visible rows, so hiding zero balances also takes the turnover of those rows out of the
// total.
FigureTotal TrialBalanceController::totalDebit() const
{
    FigureTotal total;
    for (const QVariantMap &row : m_visible->rows())
        total += amountsOf(row).debit;
    return total;
}

FigureTotal TrialBalanceController::totalCredit() const
{
    FigureTotal total;
    for (const QVariantMap &row : m_visible->rows())
        total += amountsOf(row).credit;
    return total;
}

// Each balance is put on its side before adding. Rows of -120 and 75 give a debit total of 120 and
// a credit total of 75, not a net 45.
FigureTotal TrialBalanceController::totalDebitBalance() const
{
    FigureTotal total;
    for (const QVariantMap &row : m_visible->rows())
        total += debitBalanceOf(balanceOf(row));
    return total;
}

FigureTotal TrialBalanceController::totalCreditBalance() const
{
    FigureTotal total;
    for (const QVariantMap &row : m_visible->rows())
        total += creditBalanceOf(balanceOf(row));
    return total;
}

QString TrialBalanceController::filterSummary() const
{
    const AppLocalizations &t = AppLocalizations::of();
    QStringList parts;
    parts << (m_currencyId ? currencySymbol(*m_currencyId) : t.rptSelectCurrency());
    parts << levelLabel(t, m_accountLevel);
    if (m_useDateRange)
        parts << CalendarPrefs::displayApiDateRange(fromDate(), toDate());
    if (m_onlyCustomers)
        parts << t.rptOnlyCustomers();
    if (m_hideZero)
        parts << t.rptHideZeroBalance();
    return parts.join(itemSeparator());
}

// The order of these seven headings is shared with printNumericColumns() and printLines(); a
// column added or moved in one must change in all three.
QStringList TrialBalanceController::printColumns() const
{
    const AppLocalizations &t = AppLocalizations::of();
    return {t.rptNumber(),        t.homeAccount(),          t.homeCurrency(),          t.rptDebitTurnover(),
            t.rptCreditTurnover(), t.rptDebitBalanceLabel(), t.rptCreditBalanceLabel()};
}

QList<bool> TrialBalanceController::printNumericColumns()
{
    return {false, false, false, true, true, true, true};
}

// Turnover is printed without its sign, while the balance is split over the last two columns, so a
// row normally has a figure in one and 0 in the other.
QList<QStringList> TrialBalanceController::printLines() const
{
    QList<QStringList> lines;
    for (const QVariantMap &row : m_visible->rows()) {
        const Amounts a = amountsOf(row);
        lines << QStringList{systemStr(row.value(QStringLiteral("accountId"))),
                             systemStr(row.value(QStringLiteral("accountName"))),
                             currencySymbol(a.currencyId),
                             moneyText(std::abs(a.debit)),
                             moneyText(std::abs(a.credit)),
                             moneyText(debitBalanceOf(a.balance)),
                             moneyText(creditBalanceOf(a.balance))};
    }
    return lines;
}

QCoro::Task<void> TrialBalanceController::exportExcel()
{
    QCoro::Task<void> run = runExport([this] { return writeExport(); });
    co_await std::move(run);
}

// Checks permission, currency and rows in that order and reports the first obstacle alone.
// exportExcel() runs it through runExport().
QCoro::Task<void> TrialBalanceController::writeExport()
{
    // The controller can be destroyed while the coroutine is suspended, so it is watched and
    // tested before members are used again.
    QPointer<TrialBalanceController> self(this);
    const AppLocalizations &t = AppLocalizations::of();
    if (!permissionAllows(QStringLiteral("trialBalance"), QStringLiteral("excel"))) {
        Utils::showSnackBar(t.dcAccessDenied(), SnackBarType::error);
        co_return;
    }
    if (!m_currencyId) {
        Utils::showSnackBar(t.rptSelectCurrency());
        co_return;
    }
    if (m_visible->rows().isEmpty()) {
        Utils::showSnackBar(t.rptEmpty());
        co_return;
    }
    QCoro::Task<qint64> period = ReportKit::refreshPeriodId();
    co_await std::move(period);
    if (!self)
        co_return;
    // Built after the period has been refreshed, because query() reads the period id; built
    // earlier it could carry the old one.
    QVariantMap exportQuery = query();
    exportQuery.insert(QStringLiteral("format"), 0);
    QCoro::Task<void> download = ReportKit::exportExcel(QStringLiteral("/exports/balance-sheets/trial"),
                                                      QStringLiteral("trial_balance"), t, std::move(exportQuery));
    co_await std::move(download);
}

QCoro::Task<void> TrialBalanceController::printShare()
{
    QCoro::Task<void> run = runPrint([this] { return writePrint(); });
    co_await std::move(run);
}

// Prints what the list shows, with the hide-zero filter applied. The table is built before the
// wait and no member is used after it, so no weak pointer is needed here.
QCoro::Task<void> TrialBalanceController::writePrint()
{
    const AppLocalizations &t = AppLocalizations::of();
    if (m_visible->rows().isEmpty()) {
        Utils::showSnackBar(t.rptEmpty());
        co_return;
    }
    QCoro::Task<void> print = ReportKit::printTable(printColumns(), printLines(), t.homeTrialBalance(),
                                                  printNumericColumns());
    co_await std::move(print);
}
