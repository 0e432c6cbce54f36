/*
 * Loads a balance sheet as a tree of groups, ledgers and, in the detailed form, subsidiaries, then
 * flattens it into list entries that point into m_groups by index. An answer or a failure replaces
 * the groups, drops the cached currency list and rebuilds the entries; opening and closing groups
 * rebuilds them from the data already held. Totals are summed from the groups when asked for.
 * m_revision rises when the shown content changes, and m_generation is part of the group keys, so
 * open marks from an earlier answer no longer match.
 */
#include "presentation/pages/reports/balance_sheet/balance_sheet_controller.h"

#include "core/error_hooks.h"
#include "core/json/system_map.h"
#include "domain/repository/system_repository.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/reports/balance_sheet/balance_sheet_model.h"
#include "presentation/shared/customers/customers_scope.h"
#include "presentation/shared/connection/server_connection.h"
#include "presentation/shared/report/report_kit.h"
#include "presentation/widgets/page/permission_gate.h"
#include "presentation/widgets/utils.h"

#include <QPointer>
#include <QRegularExpression>

#include <cmath>

BalanceSheetController::BalanceSheetController(bool detailed, QObject *parent)
    : ReportController(parent)
    , m_detailed(detailed)
    , m_entries(new BalanceSheetModel(this))
{
}

void BalanceSheetController::onInit()
{
    // The range has to be set before start(), because readyToLoad() checks it and query() sends
    // it.
    setDefaultRange(30);
    start(true);
}

// Changes which currencies are listed, not the figures, so the groups already held are enough and
// nothing is loaded. The revision goes up before the signal, so listeners read the new one.
void BalanceSheetController::setShowAllCurrencies(bool on)
{
    if (on == m_showAllCurrencies)
        return;
    m_showAllCurrencies = on;
    m_shownCurrencies.reset();
    ++m_revision;
    emit changed();
}

// The target currency is part of query(), so another one needs a new answer. The signal goes out
// first, to show the choice while the load is still running.
QCoro::Task<void> BalanceSheetController::setTargetCurrency(qint64 id)
{
    if (id == m_targetCurrencyId)
        co_return;
    m_targetCurrencyId = id;
    emit changed();
    QCoro::Task<void> loading = load();
    co_await std::move(loading);
}

QString BalanceSheetController::reportTitle() const
{
    const AppLocalizations &t = AppLocalizations::of();
    return m_detailed ? t.homeDetailedBalanceSheet() : t.homeBalanceSheet();
}

// Prefers the base currency, then the first in the list; with neither, the target id stays as it
// was. The cached list was filtered from the old currencies, so it is dropped.
void BalanceSheetController::currenciesLoaded()
{
    m_shownCurrencies.reset();
    ++m_revision;
    if (const std::optional<qint64> base = ReportKit::baseCurrencyId())
        m_targetCurrencyId = *base;
    else if (!currencies().isEmpty())
        m_targetCurrencyId = currencies().first().id;
}

bool BalanceSheetController::readyToLoad()
{
    return ReportKit::ensureDateRange(fromDate(), ReportKit::locOrNull(), toDate());
}

QCoro::Task<ApiResult<QVariant>> BalanceSheetController::fetch()
{
    const QString path = m_detailed ? QStringLiteral("/reports/balance-sheets/subsidiary")
                                    : QStringLiteral("/reports/balance-sheets");
    return getRows(path, query());
}

void BalanceSheetController::showAnswer(const QVariant &body)
{
    m_groups = systemNormalizeMapList(body);
    m_shownCurrencies.reset();
    // Back to the starting layout with only the first group open. This and the new generation must
    // come before rebuildEntries(), which asks isExpanded() for each group.
    m_expandMode = 0;
    ++m_generation;
    m_opened.clear();
    rebuildEntries(true);
}

// The old figures go, so they can't be taken for the range that failed. The open marks may stay,
// since the next answer clears them.
void BalanceSheetController::showFailure()
{
    m_groups.clear();
    m_shownCurrencies.reset();
    rebuildEntries(true);
}

// Used by both the load and the export, so the two send the same filters. The period id is read at
// the time of the call.
QVariantMap BalanceSheetController::query() const
{
    return {{QStringLiteral("branchId"), ServerConnection::brid()},
            {QStringLiteral("periodId"), ReportKit::periodId()},
            {QStringLiteral("fromDate"), fromDate()},
            {QStringLiteral("toDate"), toDate()},
            {QStringLiteral("targetCurrencyId"), m_targetCurrencyId}};
}

QCoro::Task<void> BalanceSheetController::exportExcel()
{
    QCoro::Task<void> run = runExport([this] { return writeExport(); });
    co_await std::move(run);
}

QCoro::Task<void> BalanceSheetController::writeExport()
{
    // The controller may be destroyed while the period is being refreshed; self then turns null
    // and the code after the wait must not touch any member.
    QPointer<BalanceSheetController> self(this);
    const AppLocalizations &t = AppLocalizations::of();
    const QString resource = m_detailed ? QStringLiteral("detailedBalanceSheet") : QStringLiteral("balanceSheet");
    if (!permissionAllows(resource, QStringLiteral("excel"))) {
        Utils::showSnackBar(t.dcAccessDenied(), SnackBarType::error);
        co_return;
    }
    if (m_groups.isEmpty()) {
        Utils::showSnackBar(t.rptEmpty());
        co_return;
    }
    // Must finish before query() is called below, or the export would carry the old period id.
    QCoro::Task<qint64> period = ReportKit::refreshPeriodId();
    co_await std::move(period);
    if (!self)
        co_return;
    QVariantMap exportQuery = query();
    exportQuery.insert(QStringLiteral("format"), 0);
    const QString path = m_detailed ? QStringLiteral("/exports/balance-sheets/subsidiary")
                                    : QStringLiteral("/exports/balance-sheets");
    const QString prefix = m_detailed ? QStringLiteral("detailed_balance_sheet") : QStringLiteral("balance_sheet");
    QCoro::Task<void> download = ReportKit::exportExcel(path, prefix, t, std::move(exportQuery));
    co_await std::move(download);
}

QList<QVariantMap> BalanceSheetController::ledgersOf(const QVariantMap &group)
{
    return systemNormalizeMapList(group.value(QStringLiteral("ledgers")));
}

QList<QVariantMap> BalanceSheetController::subsidiariesOf(const QVariantMap &ledger)
{
    return systemNormalizeMapList(ledger.value(QStringLiteral("subsidiaries")));
}

// Gives the accounts that totals are made of: the ledgers themselves, or in the detailed form
// their subsidiaries. A detailed ledger without subsidiaries adds nothing, and rebuildEntries()
// gives it no row either, so rows and totals agree.
QList<QVariantMap> BalanceSheetController::accountsOf(const QVariantMap &group) const
{
    const QList<QVariantMap> ledgers = ledgersOf(group);
    if (!m_detailed)
        return ledgers;
    QList<QVariantMap> accounts;
    for (const QVariantMap &ledger : ledgers)
        accounts += subsidiariesOf(ledger);
    return accounts;
}

double BalanceSheetController::serverBaseTotal(const QVariant &value)
{
    // "," removed, then a number; none is 0, unreadable NaN (left out of totals).
    const QVariant number = systemNum(value);
    return number.isValid() ? number.toDouble() : 0.0;
}

// Reads an id sent as a number or as text. " +12 " gives 12, while "12.5" and "12a" give no id; a
// number with a fraction is cut to its whole part.
std::optional<qint64> BalanceSheetController::currencyIdOf(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return systemTruncate(value);
    case QMetaType::QString: {
        static const QRegularExpression whole(QStringLiteral("^[+-]?\\d+$"));
        const QString text = value.toString().trimmed();
        if (!whole.match(text).hasMatch())
            return std::nullopt;
        bool ok = false;
        // The pattern sets no limit on length, so ok catches digits too large for 64 bits.
        const qint64 id = text.toLongLong(&ok);
        return ok ? std::optional<qint64>(id) : std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

double BalanceSheetController::currencyBalance(const QVariantMap &account, qint64 currencyId)
{
    for (const QVariantMap &entry : systemNormalizeMapList(account.value(QStringLiteral("currencies")))) {
        // An entry whose id can't be read has an empty optional, which differs from every id and
        // is skipped. The first match wins, and no match at all means 0.
        if (currencyIdOf(entry.value(QStringLiteral("currencyId"))) != currencyId)
            continue;
        const QVariant balance = systemNum(entry.value(QStringLiteral("balance")));
        return balance.isValid() ? balance.toDouble() : 0.0;
    }
    return 0.0;
}

FigureTotal BalanceSheetController::groupBaseTotal(const QVariantMap &group) const
{
    FigureTotal total;
    for (const QVariantMap &account : accountsOf(group))
        total += serverBaseTotal(account.value(QStringLiteral("baseTotal")));
    return total;
}

FigureTotal BalanceSheetController::groupCurrencyTotal(const QVariantMap &group, qint64 currencyId) const
{
    FigureTotal total;
    for (const QVariantMap &account : accountsOf(group))
        total += currencyBalance(account, currencyId);
    return total;
}

FigureTotal BalanceSheetController::grandTotal() const
{
    FigureTotal total;
    for (const QVariantMap &group : m_groups)
        total += groupBaseTotal(group);
    return total;
}

bool BalanceSheetController::hasNonZeroBalance(qint64 currencyId) const
{
    for (const QVariantMap &group : m_groups) {
        if (groupCurrencyTotal(group, currencyId) != FigureTotal())
            return true;
        // Balances that cancel out within the group still show the currency.
        for (const QVariantMap &account : accountsOf(group)) {
            // With accounts of 500 and -500 the group's total is 0, but the first account already
            // answers true here.
            if (currencyBalance(account, currencyId) != 0)
                return true;
        }
    }
    return false;
}

// Testing a currency walks the accounts again, so the filtered list is kept until it is reset.
// Code that changes m_groups or the currencies must reset m_shownCurrencies, or the old list
// stays.
QList<LookupItem> BalanceSheetController::filteredCurrencies() const
{
    if (m_showAllCurrencies)
        return currencies();
    if (!m_shownCurrencies) {
        QList<LookupItem> shown;
        for (const LookupItem &currency : currencies()) {
            if (hasNonZeroBalance(currency.id))
                shown << currency;
        }
        // A list with no currencies is kept too: the optional then holds an empty list, which
        // differs from holding none.
        m_shownCurrencies = std::move(shown);
    }
    return *m_shownCurrencies;
}

QString BalanceSheetController::targetSymbol() const
{
    // 0 stands for no target chosen yet, and the base currency's symbol is used.
    if (m_targetCurrencyId != 0)
        return ReportKit::currencySymbol(currencies(), m_targetCurrencyId);
    return CustomersScope::baseCurrencySymbol();
}

// A heading is left out when it would only repeat the row below it: a ledger "Cash" whose single
// subsidiary is also "Cash" shows one line, not two.
bool BalanceSheetController::showsHeading(const QVariantMap &ledger)
{
    const QList<QVariantMap> subsidiaries = subsidiariesOf(ledger);
    if (subsidiaries.isEmpty())
        return false;
    if (subsidiaries.size() == 1
        && systemStr(subsidiaries.first().value(QStringLiteral("subsidiaryName")))
               == systemStr(ledger.value(QStringLiteral("ledgerName"))))
        return false;
    return true;
}

QString BalanceSheetController::groupKey(int index) const
{
    const QVariant id = m_groups.value(index).value(QStringLiteral("groupId"));
    // In generation 3 a group with id 12 gets "bs_3_12"; without an id its position is used, so
    // the first group gets "bs_3_0".
    const QString part = id.isValid() && !id.isNull() ? systemTextForm(id) : QString::number(index);
    return QStringLiteral("bs_%1_%2").arg(m_generation).arg(part);
}

bool BalanceSheetController::initiallyExpanded(int index) const
{
    if (m_expandMode == 1)
        return true;
    if (m_expandMode == 2)
        return false;
    return index == 0;
}

bool BalanceSheetController::isExpanded(int index) const
{
    // A group toggled by hand keeps its own mark; the others follow the current mode.
    return m_opened.value(groupKey(index), initiallyExpanded(index));
}

void BalanceSheetController::toggleGroup(int index)
{
    if (index < 0 || index >= m_groups.size())
        return;
    // Stores the new state itself, not a count of flips. The first group starts open with no mark,
    // so its first toggle stores false.
    m_opened.insert(groupKey(index), !isExpanded(index));
    rebuildEntries(false);
    emit changed();
}

void BalanceSheetController::expandAll()
{
    m_expandMode = 1;
    // New keys and an empty m_opened drop the earlier toggles, so every group follows the mode
    // until it is toggled again.
    ++m_generation;
    m_opened.clear();
    rebuildEntries(false);
    emit changed();
}

void BalanceSheetController::collapseAll()
{
    // Leaves one header entry per group, so four groups give four entries.
    m_expandMode = 2;
    ++m_generation;
    m_opened.clear();
    rebuildEntries(false);
    emit changed();
}

// Flattens the groups in display order. In the plain form an open group with two ledgers gives
// header, account, account and footer; a closed one gives just its header.
void BalanceSheetController::rebuildEntries(bool fresh)
{
    ++m_revision;
    QList<BalanceSheetEntry> entries;
    for (int g = 0; g < m_groups.size(); ++g) {
        entries.append({BalanceSheetEntry::Kind::header, g});
        if (!isExpanded(g))
            continue;
        const QList<QVariantMap> ledgers = ledgersOf(m_groups.at(g));
        for (int l = 0; l < ledgers.size(); ++l) {
            if (!m_detailed) {
                entries.append({BalanceSheetEntry::Kind::account, g, l});
                continue;
            }
            // The heading is optional but the subsidiary rows are not: a ledger with one
            // subsidiary of the same name still gets its account row.
            if (showsHeading(ledgers.at(l)))
                entries.append({BalanceSheetEntry::Kind::heading, g, l});
            const int count = int(subsidiariesOf(ledgers.at(l)).size());
            for (int s = 0; s < count; ++s)
                entries.append({BalanceSheetEntry::Kind::account, g, l, s});
        }
        // Reached by open groups alone, since closed ones have already moved on to the next group.
        entries.append({BalanceSheetEntry::Kind::footer, g});
    }
    // After a load, entries that read the same indexes may show other groups.
    if (fresh)
        m_entries->setRows({});
    m_entries->setRows(std::move(entries));
}
