/*
 * Loads the accounts whose balances changed within a date range and shows them grouped by account.
 * An answer passes from fetch() to showAnswer(), where groupRows() filters and numbers the rows
 * and showGroups() stores the groups and refills the flat entries model. The plain setters only
 * store a value and signal it, while setStatus() and the toggle methods also load again. Printing
 * uses the stored groups, whereas the Excel export sends query() to its own endpoint.
 */
#include "presentation/pages/reports/account_balance_changes/account_balance_changes_controller.h"

#include "core/calendar/calendar_prefs.h"
#include "core/error_hooks.h"
#include "core/json/system_map.h"
#include "domain/repository/system_repository.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/reports/common/report_entries_model.h"
#include "presentation/pages/reports/common/report_values.h"
#include "presentation/shared/debtors/debtors_shared.h"
#include "presentation/shared/connection/server_connection.h"
#include "presentation/shared/money/money_text.h"
#include "presentation/shared/report/report_kit.h"
#include "presentation/shared/profit_loss/profit_loss_shared.h"
#include "presentation/shared/register/register_controller.h"
#include "presentation/widgets/amount_text.h"
#include "presentation/widgets/page/permission_gate.h"
#include "presentation/widgets/utils.h"
#include "presentation/widgets/ltr_isolate.h"

#include <QPointer>

#include <cmath>

AccountBalanceChangesController::AccountBalanceChangesController(QObject *parent)
    : ReportController(parent)
    , m_entries(new ReportEntriesModel(this))
{
}

void AccountBalanceChangesController::onInit()
{
    // Both ends of the range start as today, set before start() so that the dates are already in
    // place when it runs.
    const QString today = CalendarPrefs::toApiDate(RegisterController::today());
    setDateRange(today, today);
    start(true);
}

void AccountBalanceChangesController::setUseCurrency(bool on)
{
    // An unchanged value returns early, so listeners are not notified for nothing; the setters
    // below do the same.
    if (on == m_useCurrency)
        return;
    m_useCurrency = on;
    emit changed();
}

void AccountBalanceChangesController::setCurrencyId(std::optional<qint64> id)
{
    if (id == m_currencyId)
        return;
    m_currencyId = id;
    emit changed();
}

void AccountBalanceChangesController::setName(const QString &name)
{
    // The name is compared and kept untrimmed, so the user's spaces survive; query() and
    // filterSummary() trim it on reading.
    if (name == m_name)
        return;
    m_name = name;
    emit changed();
}

void AccountBalanceChangesController::setWithRealBalance(bool on)
{
    if (on == m_withRealBalance)
        return;
    m_withRealBalance = on;
    emit changed();
}

void AccountBalanceChangesController::setOnlyCustomers(bool on)
{
    if (on == m_onlyCustomers)
        return;
    m_onlyCustomers = on;
    emit changed();
}

QString AccountBalanceChangesController::reportTitle() const
{
    return AppLocalizations::of().homeAccountBalanceChanges();
}

// Shared by the load and the Excel export, so both send the same filters. The status is not among
// them, since groupRows() applies it to the answer.
QVariantMap AccountBalanceChangesController::query() const
{
    // The currency counts only when its switch is on and one is chosen. With currency 5 stored and
    // the switch off, currencyId goes out as 0, and the stored 5 is there again once the switch is
    // turned on.
    return {{QStringLiteral("branchId"), ServerConnection::brid()},
            {QStringLiteral("fromDate"), fromDate()},
            {QStringLiteral("toDate"), toDate()},
            {QStringLiteral("withRealBalance"), m_withRealBalance},
            {QStringLiteral("name"), m_name.trimmed()},
            {QStringLiteral("currencyId"), m_useCurrency && m_currencyId ? *m_currencyId : qint64(0)},
            {QStringLiteral("onlyCustomers"), m_onlyCustomers}};
}

QString AccountBalanceChangesController::filterSummary() const
{
    QStringList parts{CalendarPrefs::displayApiDateRange(fromDate(), toDate())};
    if (!m_name.trimmed().isEmpty())
        parts << nameIsolate(m_name.trimmed());
    // Uses the same condition as query(), so the summary names a currency only when the request is
    // limited to it.
    if (m_useCurrency && m_currencyId)
        parts << ReportKit::currencySymbol(currencies(), *m_currencyId);
    return parts.join(itemSeparator());
}

bool AccountBalanceChangesController::readyToLoad()
{
    return ReportKit::ensureDateRange(fromDate(), ReportKit::locOrNull(), toDate());
}

void AccountBalanceChangesController::loadStarting()
{
    // Row keys contain row numbers, which the next answer assigns afresh, so a kept selection
    // could match a different row.
    clearSelection();
}

QCoro::Task<ApiResult<QVariant>> AccountBalanceChangesController::fetch()
{
    return getRows(QStringLiteral("/reports/changed-accounts"), query());
}

void AccountBalanceChangesController::showAnswer(const QVariant &body)
{
    // The status and the balance choice are read when the answer arrives, not when the request was
    // sent.
    showGroups(groupRows(systemNormalizeMapList(body), m_status, m_withRealBalance));
}

void AccountBalanceChangesController::showFailure()
{
    // Empties the list and the record count, so rows from an earlier load do not stay under the
    // new filters.
    showGroups({});
}

qint64 AccountBalanceChangesController::accountIdOf(const QVariantMap &row)
{
    // An id that is missing or unreadable becomes 0.
    return systemInt(row.value(QStringLiteral("accountId"))).value_or(0);
}

// Takes all it needs as arguments. Rows must arrive with those of one account next to each other,
// because grouping looks only at the group made last.
QList<ChangedAccountsGroup> AccountBalanceChangesController::groupRows(const QList<QVariantMap> &rows,
                                                                      const QString &status, bool withRealBalance)
{
    // The status test looks at the real balance when that is requested, otherwise at the
    // difference within the range.
    const QString basisKey = withRealBalance ? QStringLiteral("realBalance") : QStringLiteral("diff");
    QList<ChangedAccountsGroup> groups;
    int counter = 0;
    for (const QVariantMap &row : rows) {
        const double basis = ReportValues::number(row.value(basisKey));
        // A basis of 120 passes as debtor and -50 as creditor, while "zero" needs exactly 0. Any
        // other status lets every row through.
        if ((status == QLatin1String("debtor") && !(basis > 0)) || (status == QLatin1String("creditor") && !(basis < 0))
            || (status == QLatin1String("zero") && basis != 0))
            continue;
        const qint64 accountId = accountIdOf(row);
        // Account ids 7, 7, 9, 7 would give three groups, the last one a second group for 7.
        if (groups.isEmpty() || groups.last().accountId != accountId) {
            ChangedAccountsGroup group;
            group.accountId = accountId;
            group.accountName = systemStr(row.value(QStringLiteral("accountName")));
            groups.append(std::move(group));
        }
        QVariantMap numbered = row;
        // The number runs on across groups and counts only kept rows: two accounts with two rows
        // each get 1 and 2, then 3 and 4. Any "rowNo" already in the row is overwritten.
        numbered.insert(QStringLiteral("rowNo"), ++counter);
        groups.last().rows.append(std::move(numbered));
    }
    return groups;
}

void AccountBalanceChangesController::showGroups(QList<ChangedAccountsGroup> groups)
{
    m_groups = std::move(groups);
    m_recordCount = 0;
    // The model is flat, with each header followed by its records. Groups of two and one rows give
    // header 0, records 0/0 and 0/1, header 1 and record 1/0, with a record count of 3.
    QList<ReportEntry> entries;
    for (int g = 0; g < m_groups.size(); ++g) {
        entries.append({ReportEntry::Kind::header, g});
        for (int r = 0; r < m_groups.at(g).rows.size(); ++r)
            entries.append({ReportEntry::Kind::record, g, r});
        m_recordCount += int(m_groups.at(g).rows.size());
    }
    // The entries hold only indexes into m_groups, so the two must be replaced together.
    m_entries->replace(std::move(entries));
}

QString AccountBalanceChangesController::rowKey(const ChangedAccountsGroup &group, const QVariantMap &row)
{
    // Account 7 with symbol USD in row 3 gives "7_USD_3". The row number keeps keys distinct
    // within one list, so rows must have been numbered by groupRows() first.
    return QString::number(group.accountId) + u'_' + systemStr(row.value(QStringLiteral("currencySymbol"))) + u'_'
           + systemStr(row.value(QStringLiteral("rowNo")));
}

void AccountBalanceChangesController::clearSelection()
{
    // The key, account and both ledger ids describe one row and are reset together, so that no
    // statement opens with a mix of two rows.
    m_selectedKey.reset();
    m_selectedAccountId.reset();
    m_selectedAccountName.clear();
    m_selectedLedgerId = 0;
    m_selectedSubsidiaryId = 0;
    emit changed();
}

AccountBalanceChangesController::Selection AccountBalanceChangesController::selection() const
{
    // A copy of the whole selection, which restoreSelection() can put back after a load has
    // cleared it.
    return {m_selectedKey, m_selectedAccountId, m_selectedAccountName, m_selectedLedgerId, m_selectedSubsidiaryId};
}

void AccountBalanceChangesController::restoreSelection(const Selection &selection)
{
    m_selectedKey = selection.key;
    m_selectedAccountId = selection.accountId;
    m_selectedAccountName = selection.accountName;
    m_selectedLedgerId = selection.ledgerId;
    m_selectedSubsidiaryId = selection.subsidiaryId;
    emit changed();
}

void AccountBalanceChangesController::selectRow(qint64 accountId, const QString &accountName, const QString &key,
                                                qint64 ledgerId, qint64 subsidiaryId)
{
    // Choosing the selected row again deselects it; clearSelection() already signals the change.
    if (m_selectedKey == key) {
        clearSelection();
        return;
    }
    m_selectedKey = key;
    m_selectedAccountId = accountId;
    m_selectedAccountName = accountName;
    m_selectedLedgerId = ledgerId;
    m_selectedSubsidiaryId = subsidiaryId;
    emit changed();
}

QCoro::Task<void> AccountBalanceChangesController::setStatus(const QString &status)
{
    if (status == m_status)
        co_return;
    // groupRows() discards rows that fail the old status, so the new one needs a fresh load to
    // bring them back.
    m_status = status;
    emit changed();
    auto reload = load();
    co_await std::move(reload);
}

QCoro::Task<void> AccountBalanceChangesController::toggleRealBalance(bool on)
{
    // Unlike setWithRealBalance(), this loads again even if the value is unchanged. The flag is
    // set first because query() reads it.
    m_withRealBalance = on;
    emit changed();
    auto reload = load();
    co_await std::move(reload);
}

QCoro::Task<void> AccountBalanceChangesController::toggleOnlyCustomers(bool on)
{
    // Set before load() so that the request carries the new value.
    m_onlyCustomers = on;
    emit changed();
    auto reload = load();
    co_await std::move(reload);
}

void AccountBalanceChangesController::openSelectedStatement()
{
    // Without a selected account there is nothing to open, so the user is asked to choose one.
    if (!m_selectedAccountId) {
        Utils::showSnackBar(AppLocalizations::of().dcSelectAccount());
        return;
    }
    DebtorsScope::openStatement(*m_selectedAccountId, m_selectedAccountName, m_selectedLedgerId,
                                m_selectedSubsidiaryId);
}

void AccountBalanceChangesController::openRowStatement(int group, int row)
{
    // Indexes that no longer fit the stored groups are ignored; the group is tested before its
    // rows are looked up.
    if (group < 0 || group >= m_groups.size() || row < 0 || row >= m_groups.at(group).rows.size())
        return;
    const ChangedAccountsGroup &g = m_groups.at(group);
    const QVariantMap &line = g.rows.at(row);
    // Opens the given row without touching the selection; a missing ledger or subsidiary id is
    // passed as 0.
    DebtorsScope::openStatement(g.accountId, g.accountName,
                                systemInt(line.value(QStringLiteral("ledgerId"))).value_or(0),
                                systemInt(line.value(QStringLiteral("subsidiaryId"))).value_or(0));
}

QCoro::Task<void> AccountBalanceChangesController::exportExcel()
{
    QCoro::Task<void> run = runExport([this] { return writeExport(); });
    co_await std::move(run);
}

QCoro::Task<void> AccountBalanceChangesController::writeExport()
{
    const AppLocalizations &t = AppLocalizations::of();
    // The permission is tested first, so a user without it gets the refusal even when the list is
    // empty.
    if (!permissionAllows(QStringLiteral("accountBalanceChanges"), QStringLiteral("excel"))) {
        Utils::showSnackBar(t.dcAccessDenied(), SnackBarType::error);
        co_return;
    }
    // Also true when the answer had rows but the status filter kept none of them.
    if (m_groups.isEmpty()) {
        Utils::showSnackBar(t.rptEmpty());
        co_return;
    }
    auto download = ReportKit::exportExcel(QStringLiteral("/exports/changed-accounts"),
                                         QStringLiteral("account_balance_changes"), t, query());
    co_await std::move(download);
}

QString AccountBalanceChangesController::realBalanceText(const QVariantMap &row)
{
    const AppLocalizations &t = AppLocalizations::of();
    const double balance = ReportValues::number(row.value(QStringLiteral("realBalance")));
    // The amount is shown without its sign and a short word tells the side: -250 reads as 250 with
    // the creditor mark, 250 with the debtor mark, and 0 has no mark.
    QString text = moneyText(std::abs(balance));
    if (balance > 0)
        text += u' ' + t.plDebtorShort();
    else if (balance < 0)
        text += u' ' + t.plCreditorShort();
    return text;
}

QStringList AccountBalanceChangesController::printHeaders() const
{
    const AppLocalizations &t = AppLocalizations::of();
    // Eleven columns, matched by position with the cells in printLines() and the flags in
    // writePrint(); change all three together.
    return {t.dcRow(),   t.homeAccount(), t.bkAccNumber(),    t.homeCurrency(),  t.rptTransCount(), t.dcDebit(),
            t.dcCredit(), t.rptDiff(),    t.rptRealBalance(), t.rptFirstTrans(), t.rptLastTrans()};
}

QList<QStringList> AccountBalanceChangesController::printLines() const
{
    const auto money = [](const QVariantMap &row, const QString &key) {
        // Prints the size only, so a difference of -75 appears as 75.
        return moneyText(std::abs(ReportValues::number(row.value(key))));
    };
    QList<QStringList> lines;
    for (const ChangedAccountsGroup &group : m_groups) {
        for (const QVariantMap &row : group.rows) {
            const auto text = [&row](const char *key) { return systemStr(row.value(QLatin1String(key))); };
            // The real balance cell stays in place as an empty text when that balance is not
            // requested, so the later columns do not shift.
            lines << QStringList{text("rowNo"),
                                 group.accountName,
                                 text("accountNumber"),
                                 text("currencySymbol"),
                                 text("transCount"),
                                 money(row, QStringLiteral("debit")),
                                 money(row, QStringLiteral("credit")),
                                 money(row, QStringLiteral("diff")),
                                 m_withRealBalance ? realBalanceText(row) : QString(),
                                 ReportValues::dateTime(text("firstDate"), text("firstTime")),
                                 ReportValues::dateTime(text("lastDate"), text("lastTime"))};
        }
    }
    return lines;
}

QCoro::Task<void> AccountBalanceChangesController::printShare()
{
    QCoro::Task<void> run = runPrint([this] { return writePrint(); });
    co_await std::move(run);
}

QCoro::Task<void> AccountBalanceChangesController::writePrint()
{
    const AppLocalizations &t = AppLocalizations::of();
    if (m_groups.isEmpty()) {
        Utils::showSnackBar(t.rptEmpty());
        co_return;
    }
    // One flag per column, true for the transaction count, debit, credit and difference. The real
    // balance is false, as its text can end in a debtor or creditor mark.
    const QList<bool> numeric{false, false, false, false, true, true, true, true, false, false, false};
    auto print = ReportKit::printTable(printHeaders(), printLines(), t.homeAccountBalanceChanges(), numeric);
    co_await std::move(print);
}
