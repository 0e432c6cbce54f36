/*
 * Loads one day's receipts and payments and prepares them for the screen, the printer and the
 * export. Filter setters only store a value and emit changed(); query() reads the filters when a
 * request is made. The answer goes to showAnswer(), which splits it into two lists, and showRows()
 * then puts the list of the current tab into m_shown. Printing works from the two loaded lists,
 * while the export sends the filters to the server.
 */
#include "presentation/pages/reports/daily_receipts_payments/daily_receipts_payments_controller.h"

#include "core/calendar/calendar_prefs.h"
#include "core/error_hooks.h"
#include "core/json/system_map.h"
#include "domain/repository/system_repository.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/reports/common/report_values.h"
#include "presentation/shared/connection/server_connection.h"
#include "presentation/shared/money/money_text.h"
#include "presentation/shared/report/report_kit.h"
#include "presentation/shared/register/register_controller.h"
#include "presentation/widgets/amount_text.h"
#include "presentation/widgets/utils.h"

#include <QMap>
#include <QPointer>

#include <cmath>

DailyReceiptsPaymentsController::DailyReceiptsPaymentsController(QObject *parent)
    : ReportController(parent)
    , m_shown(new RowListModel<QVariantMap>(this))
{
}

void DailyReceiptsPaymentsController::showRows()
{
    // Rows of the other side may sit at the same positions: every card is read again.
    m_shown->setRows({});
    m_shown->setRows(shownRows());
}

// These values serve as the default choice, as the filter sent and as the test for a row's side,
// so they must match the server's reportType.
QStringList DailyReceiptsPaymentsController::receiveValues()
{
    return {QStringLiteral("receive_cash"), QStringLiteral("receive_bank"), QStringLiteral("receive_cheque")};
}

QStringList DailyReceiptsPaymentsController::payValues()
{
    return {QStringLiteral("pay_cash"), QStringLiteral("pay_bank"), QStringLiteral("pay_cheque")};
}

// The ending decides, so receive_cash and pay_cash share one label.
QString DailyReceiptsPaymentsController::typeLabel(const QString &type)
{
    const AppLocalizations &t = AppLocalizations::of();
    if (type.endsWith(QLatin1String("cash")))
        return t.remPayTypeCash();
    if (type.endsWith(QLatin1String("bank")))
        return t.rptBank();
    if (type.endsWith(QLatin1String("cheque")))
        return t.remPayTypeCheque();
    return type;
}

void DailyReceiptsPaymentsController::onInit()
{
    // Set before start(), so that a load begun there already finds a date.
    m_date = CalendarPrefs::toApiDate(RegisterController::today());
    start(true);
}

void DailyReceiptsPaymentsController::setDate(const QString &date)
{
    if (date == m_date)
        return;
    m_date = date;
    emit changed();
}

void DailyReceiptsPaymentsController::setAllCurrencies(bool on)
{
    if (on == m_allCurrencies)
        return;
    m_allCurrencies = on;
    emit changed();
}

void DailyReceiptsPaymentsController::setCurrencyId(std::optional<qint64> id)
{
    if (id == m_currencyId)
        return;
    m_currencyId = id;
    emit changed();
}

void DailyReceiptsPaymentsController::setTypeChosen(const QString &type, bool chosen)
{
    // A type that is not in receiveValues() counts as a payment type. Taking out receive_cash and
    // adding it again makes the query send "receive_bank,receive_cheque,receive_cash".
    QStringList &set = receiveValues().contains(type) ? m_receiveTypes : m_payTypes;
    if (chosen == set.contains(type))
        return;
    if (chosen)
        set.append(type);
    else
        set.removeAll(type);
    emit changed();
}

// Swaps the rows from the lists already loaded, without a request of its own.
void DailyReceiptsPaymentsController::setTabIndex(int index)
{
    if (index == m_tabIndex)
        return;
    m_tabIndex = index;
    showRows();
    emit changed();
}

QString DailyReceiptsPaymentsController::reportTitle() const
{
    return AppLocalizations::of().homeDailyReceiptsPayments();
}

QVariantMap DailyReceiptsPaymentsController::query() const
{
    QVariantMap query{{QStringLiteral("date"), m_date},
                      {QStringLiteral("branchId"), ServerConnection::brid()},
                      {QStringLiteral("periodId"), ReportKit::periodId()},
                      {QStringLiteral("receiveTypes"), m_receiveTypes.join(u',')},
                      {QStringLiteral("payTypes"), m_payTypes.join(u',')}};
    // With all currencies off and currency 3 chosen, CurrencyIds is 3; otherwise the key is
    // absent.
    if (!m_allCurrencies && m_currencyId)
        query.insert(QStringLiteral("CurrencyIds"), *m_currencyId);
    return query;
}

// Guards loading, through readyToLoad(), as well as exporting. The currency is checked first, so
// one message is shown even when both checks would fail; without localizations the refusal is
// silent.
bool DailyReceiptsPaymentsController::validate() const
{
    const AppLocalizations *t = ReportKit::locOrNull();
    if (!m_allCurrencies && !m_currencyId) {
        if (t)
            Utils::showSnackBar(t->rptSelectCurrency(), SnackBarType::error);
        return false;
    }
    if (m_receiveTypes.isEmpty() && m_payTypes.isEmpty()) {
        if (t)
            Utils::showSnackBar(t->rptSelectType(), SnackBarType::error);
        return false;
    }
    return true;
}

QCoro::Task<ApiResult<QVariant>> DailyReceiptsPaymentsController::fetch()
{
    return getRows(QStringLiteral("/reports/treasuries/daily"), query());
}

void DailyReceiptsPaymentsController::showAnswer(const QVariant &body)
{
    m_receipts.clear();
    m_payments.clear();
    const QStringList receive = receiveValues();
    const QStringList pay = payValues();
    for (QVariantMap &row : systemNormalizeMapList(body)) {
        // Read before the row is moved away. A receive_bank row goes to the receipts, a pay_bank
        // row to the payments, and a row of an unlisted type is dropped.
        const QString type = systemStr(row.value(QStringLiteral("reportType")));
        if (receive.contains(type))
            m_receipts.append(std::move(row));
        else if (pay.contains(type))
            m_payments.append(std::move(row));
    }
    showRows();
}

// Clears both sides, so rows of an earlier load do not stand under filters they do not answer.
void DailyReceiptsPaymentsController::showFailure()
{
    m_receipts.clear();
    m_payments.clear();
    showRows();
}

QList<DailyCurrencyTotal> DailyReceiptsPaymentsController::groupByCurrency(const QList<QVariantMap> &rows)
{
    // Sums by currency id: 100 and 50 in currency 1 and 40 in currency 2 give 150 and 40. The map
    // is sorted by key, so the totals come in ascending order of id.
    QMap<qint64, FigureTotal> sums;
    for (const QVariantMap &row : rows) {
        const std::optional<qint64> currency = systemInt(row.value(QStringLiteral("currencyId")));
        const QVariant amount = systemNum(row.value(QStringLiteral("amount")));
        if (!currency || !amount.isValid())
            continue;
        sums[*currency] += amount.toDouble();
    }
    QList<DailyCurrencyTotal> totals;
    for (auto it = sums.cbegin(); it != sums.cend(); ++it)
        totals.append({it.key(), it.value()});
    return totals;
}

QString DailyReceiptsPaymentsController::currencyLabel(qint64 id) const
{
    return ReportKit::currencySymbol(currencies(), id);
}

QString DailyReceiptsPaymentsController::filterSummary() const
{
    const AppLocalizations &t = AppLocalizations::of();
    const QString currency = m_allCurrencies || !m_currencyId ? t.rptAllCurrencies() : currencyLabel(*m_currencyId);
    return CalendarPrefs::displayApiDate(m_date) + itemSeparator() + currency;
}

// In yyyy-MM-ddTHH:mm:ss, which is 19 characters long, the time starts at position 11 and takes 8
// characters.
QString DailyReceiptsPaymentsController::timeOf(const QString &createdAt)
{
    return createdAt.size() >= 19 ? createdAt.mid(11, 8) : QString();
}

// Returns the filters to today, all currencies and all six types, then loads; the tab stays as it
// is.
void DailyReceiptsPaymentsController::resetFilters()
{
    m_date = CalendarPrefs::toApiDate(RegisterController::today());
    m_allCurrencies = true;
    m_currencyId.reset();
    m_receiveTypes = receiveValues();
    m_payTypes = payValues();
    emit changed();
    fireAndForget(load());
}

// The side is taken by value, because a reference could dangle once the coroutine is suspended.
QCoro::Task<void> DailyReceiptsPaymentsController::exportExcel(QString side)
{
    QCoro::Task<void> run = runExport([this, side] { return writeExport(side); });
    co_await std::move(run);
}

QCoro::Task<void> DailyReceiptsPaymentsController::writeExport(QString side)
{
    // The controller may be destroyed during the wait below, so self is checked before a member is
    // touched again.
    QPointer<DailyReceiptsPaymentsController> self(this);
    if (!validate())
        co_return;
    // Awaited before query() is called, since query() reads the period id.
    auto period = ReportKit::refreshPeriodId();
    co_await std::move(period);
    if (!self)
        co_return;
    QVariantMap sent = query();
    sent.insert(QStringLiteral("format"), 0);
    sent.insert(QStringLiteral("side"), side);
    auto download = ReportKit::exportExcel(QStringLiteral("/exports/treasuries/daily"),
                                         QStringLiteral("daily_") + side + u'_' + m_date, AppLocalizations::of(),
                                         sent);
    co_await std::move(download);
}

QStringList DailyReceiptsPaymentsController::printHeaders() const
{
    const AppLocalizations &t = AppLocalizations::of();
    // Nine columns, in the order of the cells in printLines() and the numeric flags in
    // writePrint(); a change to one needs the same change in the others. The first heading is
    // empty, above the section name.
    return {QString(),          t.bkTime(),      t.stDocType(),   t.rptNumber(), t.homeAmount(),
            t.homeCurrency(), t.descriptionLabel(), t.homeAccount(), t.rptLocation()};
}

// Puts both sides into one table, receipts first, whichever tab is visible. Amounts lose their
// sign, so -75 is printed as 75, and the section tells the direction.
QList<QStringList> DailyReceiptsPaymentsController::printLines() const
{
    QList<QStringList> lines;
    const auto add = [this, &lines](const QList<QVariantMap> &rows, const QString &section) {
        for (const QVariantMap &row : rows) {
            const auto text = [&row](const char *key) { return systemStr(row.value(QLatin1String(key))); };
            // Unlike in timeOf(), a text too short to hold a time is kept whole.
            const QString created = text("createdAt");
            lines << QStringList{section,
                                 created.size() >= 19 ? created.mid(11, 8) : created,
                                 typeLabel(text("reportType")),
                                 text("referenceId"),
                                 moneyText(std::abs(ReportValues::number(row.value(QStringLiteral("amount"))))),
                                 currencyLabel(systemInt(row.value(QStringLiteral("currencyId"))).value_or(0)),
                                 text("remark"),
                                 text("receivePayFrom"),
                                 text("receivePayPlace")};
        }
    };
    const AppLocalizations &t = AppLocalizations::of();
    add(m_receipts, t.rptReceipts());
    add(m_payments, t.rptPayments());
    return lines;
}

QCoro::Task<void> DailyReceiptsPaymentsController::printShare()
{
    QCoro::Task<void> run = runPrint([this] { return writePrint(); });
    co_await std::move(run);
}

// Prints the rows already loaded without a new request; when there are none, it ends without
// printing.
QCoro::Task<void> DailyReceiptsPaymentsController::writePrint()
{
    const QList<QStringList> lines = printLines();
    if (lines.isEmpty())
        co_return;
    const QList<bool> numeric{false, false, false, false, true, false, false, false, false};
    auto print = ReportKit::printTable(printHeaders(), lines, AppLocalizations::of().homeDailyReceiptsPayments(), numeric);
    co_await std::move(print);
}
