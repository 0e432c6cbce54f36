/*
 * Keeps the accounts received from the server apart from the rows on screen: a search fills
 * m_allRows, and applyClientFilters() derives the shown rows from it without a new request. Totals
 * and print lines are computed from the shown rows, while the spreadsheet request is built from
 * the server-side filters. A change of side, minimum side or typed minimum refilters at once; the
 * other setters change what searchQuery() sends next. Marking an account goes through one
 * WritePath and ends with a fresh search.
 */
#include "presentation/pages/debtors/debtors_list/debtors_creditors_list_controller.h"

#include "core/calendar/calendar_prefs.h"
#include "core/error_hooks.h"
#include "core/json/system_map.h"
#include "core/network/api_endpoints.h"
#include "domain/repository/system_repository.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/debtors/common/debtors_account_card.h"
#include "presentation/shared/debtors/debtors_shared.h"
#include "presentation/shared/connection/server_connection.h"
#include "presentation/shared/register/register_controller.h"
#include "presentation/shared/remittances/remittances_shared.h"
#include "presentation/widgets/amount_text.h"
#include "presentation/widgets/fields/text_controller.h"
#include "presentation/widgets/sheets/system_confirm.h"
#include "presentation/widgets/typed_number.h"
#include "presentation/widgets/utils.h"

#include <QPointer>

#include <cmath>

DebtorsCreditorsListController::DebtorsCreditorsListController(QObject *parent)
    : DebtorsAccountsController(parent)
    , m_minBalance(new TextController(this))
    , m_writes(new WritePath(this))
{
    // busy() includes the write path's state, so its changes are passed on as this controller's
    // own; otherwise listeners would not hear that a marking has started or ended.
    connect(m_writes, &WritePath::changed, this, &DebtorsCreditorsListController::changed);
    // Each edit of the minimum narrows the rows already received, so typing costs no request.
    connect(m_minBalance, &TextController::textChanged, this, [this] {
        applyClientFilters();
        emit changed();
    });
}

void DebtorsCreditorsListController::onInit()
{
    const QDate today = RegisterController::today();
    m_toDate = CalendarPrefs::toApiDate(today);
    // The range opens 30 days back: on 31 March it runs from 1 March to 31 March. Both ends are
    // kept in the API's text form because searchQuery() sends them unchanged.
    m_fromDate = CalendarPrefs::toApiDate(today.addDays(-30));
    fireAndForget(bootstrap());
}

void DebtorsCreditorsListController::onLookups()
{
    // The first search is for the first currency.
    if (!m_currencies.isEmpty())
        m_currencyId = m_currencies.first().id;
}

void DebtorsCreditorsListController::setSide(int side)
{
    if (side == m_side)
        return;
    m_side = side;
    // The rows are rebuilt before the signal goes out, so a listener that reads rows() or the
    // totals already gets the new side.
    applyClientFilters();
    emit changed();
}

void DebtorsCreditorsListController::setMinSide(int side)
{
    if (side == m_minSide)
        return;
    m_minSide = side;
    applyClientFilters();
    emit changed();
}

void DebtorsCreditorsListController::setCurrencyId(std::optional<qint64> id)
{
    change(m_currencyId, id);
}

void DebtorsCreditorsListController::setLedgerId(qint64 id)
{
    change(m_ledgerId, id);
}

void DebtorsCreditorsListController::setUseGroup(bool on)
{
    change(m_useGroup, on);
}

void DebtorsCreditorsListController::setGroupId(std::optional<qint64> id)
{
    change(m_groupId, id);
}

void DebtorsCreditorsListController::setFromDate(const QString &date)
{
    change(m_fromDate, date);
}

void DebtorsCreditorsListController::setToDate(const QString &date)
{
    change(m_toDate, date);
}

std::optional<qint64> DebtorsCreditorsListController::chosenGroup() const
{
    // The result always holds a value, which is why callers dereference it untested. It is 0 when
    // the group switch is off or no group is picked; m_groupId itself survives switching off, so
    // switching on again brings the earlier choice back.
    return m_useGroup ? std::optional<qint64>(m_groupId.value_or(0)) : std::optional<qint64>(0);
}

QVariantMap DebtorsCreditorsListController::searchQuery() const
{
    // With no currency chosen, currencyIds goes out as an empty string rather than being left out
    // of the query.
    return {{QStringLiteral("branchId"), ServerConnection::brid()},
            {QStringLiteral("periodId"), 1},
            {QStringLiteral("fromDate"), m_fromDate},
            {QStringLiteral("toDate"), m_toDate},
            {QStringLiteral("currencyIds"), m_currencyId ? QString::number(*m_currencyId) : QString()},
            {QStringLiteral("LedgerIds"), m_ledgerId},
            {QStringLiteral("groupId"), *chosenGroup()}};
}

void DebtorsCreditorsListController::onRows(QList<DebtorsAccountRow> received)
{
    // The full set is kept because filters can also be loosened: going from one side back to both
    // must restore balances that the shown rows no longer hold.
    m_allRows = std::move(received);
    applyClientFilters();
}

void DebtorsCreditorsListController::onFailed()
{
    // Without this, a later change of side or minimum would bring the rows of the previous search
    // back after a failed one.
    m_allRows.clear();
}

void DebtorsCreditorsListController::applyClientFilters()
{
    // Typed in any digits; until it reads there is no minimum.
    const double minimum = readTypedNumber(m_minBalance->text()).value_or(0.0);
    // Judges one balance, not a whole account. Side 0 lets debtors through and side 1 creditors;
    // any other value, such as 2, passes both tests and keeps both kinds.
    const auto passes = [this, minimum](const DebtorsCurrencyBalance &balance) {
        if (m_side == 0 && balance.balanceType != QLatin1String("debtor"))
            return false;
        if (m_side == 1 && balance.balanceType != QLatin1String("creditor"))
            return false;
        if (minimum <= 0)
            return true;
        // The minimum holds for its own side only.
        const bool measured = (m_minSide == 0 && balance.balanceType == QLatin1String("debtor"))
                              || (m_minSide == 1 && balance.balanceType == QLatin1String("creditor"));
        // The size counts, not the sign, and the limit itself passes. With a minimum of 100 on
        // side 0, a debtor balance of 40 is dropped, one of 100 stays, and a creditor balance of
        // 40 stays because it is not measured.
        return !measured || std::abs(balance.balance) >= minimum;
    };
    QList<DebtorsAccountRow> shown;
    for (const DebtorsAccountRow &row : std::as_const(m_allRows)) {
        QList<DebtorsCurrencyBalance> kept;
        for (const DebtorsCurrencyBalance &balance : row.currencies) {
            if (passes(balance))
                kept.append(balance);
        }
        // An account stays with only its passing balances, and drops out when none is left.
        if (!kept.isEmpty())
            shown.append(row.copyWithCurrencies(kept));
    }
    showRows(std::move(shown));
    // Runs after showRows() because the selection has to be checked against the new rows.
    keepSelectionInRows();
}

// Adds plain figures across currencies, so the sum is meaningful only while the shown balances
// share one; printLines() turns to currencyTotals() when there are several.
FigureTotal DebtorsCreditorsListController::totalCredit() const
{
    FigureTotal sum;
    for (const DebtorsAccountRow &row : rows()) {
        for (const DebtorsCurrencyBalance &balance : row.currencies)
            sum += debtorsCreditOf(balance.balance);
    }
    return sum;
}

FigureTotal DebtorsCreditorsListController::totalDebit() const
{
    FigureTotal sum;
    for (const DebtorsAccountRow &row : rows()) {
        for (const DebtorsCurrencyBalance &balance : row.currencies)
            sum += debtorsDebitOf(balance.balance);
    }
    return sum;
}

QList<DebtorsCurrencyTotal> DebtorsCreditorsListController::currencyTotals() const
{
    QList<DebtorsCurrencyTotal> totals;
    for (const DebtorsAccountRow &row : rows()) {
        for (const DebtorsCurrencyBalance &balance : row.currencies) {
            // A linear search keeps the order of first appearance: balances in currencies 2, 1, 2
            // give two entries, 2 and then 1.
            auto it = std::find_if(totals.begin(), totals.end(), [&balance](const DebtorsCurrencyTotal &total) {
                return total.currencyId == balance.currencyId;
            });
            // insert() returns the position of the new entry, so the two additions below work for
            // a found and a new currency alike.
            if (it == totals.end())
                it = totals.insert(totals.end(), DebtorsCurrencyTotal{balance.currencyId});
            it->debit += debtorsDebitOf(balance.balance);
            it->credit += debtorsCreditOf(balance.balance);
        }
    }
    return totals;
}

int DebtorsCreditorsListController::totalDigits(const DebtorsCurrencyTotal &total) const
{
    // Amounts of different currencies are never added: with several, each
    // total has its own currency's digits.
    if (currencyTotals().size() > 1)
        return dcRoundToOf(m_currencies, total.currencyId);
    // Reached with one currency shown or none; the digits then follow the currency filter, not the
    // entry passed in.
    return dcRoundToOf(m_currencies, m_currencyId);
}

// Asks, writes, then reloads. The steps are separated by suspensions during which the page may
// close or the selection may move.
QCoro::Task<void> DebtorsCreditorsListController::setOkey(int okey)
{
    const AppLocalizations &t = AppLocalizations::of();
    if (!selected()) {
        DebtorsScope::warnSelect();
        co_return;
    }
    // Tested before the question is asked, so a second tap during a running write opens no dialog.
    if (m_writes->busy())
        co_return;
    QPointer<DebtorsCreditorsListController> self(this);
    // Copied before the dialog opens, so the mark goes to the account that was selected when the
    // user asked for it.
    const qint64 accountId = selected()->accountId;
    auto ask = systemConfirm(t.confirm(), okey == 1 ? t.dcConfirmOk() : t.dcConfirmNotOk());
    const bool confirmed = co_await std::move(ask);
    // self turns null if the controller is destroyed while the dialog is open; no member may be
    // touched after that.
    if (!self || !confirmed)
        co_return;
    const QString path = ApiEndpoints::accountOkey(accountId);
    const QVariantMap body{{QStringLiteral("okey"), okey}};
    WritePath::Write write;
    // The path and body are captured by value, so the request does not depend on this coroutine's
    // locals.
    write.send = [path, body] { return ServerConnection::system()->put(path, body); };
    // The list read again: the user sees whether the mark went.
    write.lookUp = [this] { return WritePath::shownAfter(search()); };
    write.fallback = QStringLiteral("Error");
    QCoro::Task<WritePath::Outcome> marking = m_writes->run(std::move(write));
    const WritePath::Outcome marked = co_await std::move(marking);
    // When nothing was sent there is no result to report and no reason to reload.
    if (!self || !marked.sent)
        co_return;
    if (!WritePath::failed(marked))
        Utils::showSnackBar(okey == 1 ? t.dcOkSuccess() : t.dcNotOkSuccess(), SnackBarType::success);
    // Refused or not, the list shows what the server holds now.
    auto again = search();
    co_await std::move(again);
}

QString DebtorsCreditorsListController::filterSummary() const
{
    const AppLocalizations &t = AppLocalizations::of();
    QStringList parts{sideLabel(t, m_side)};
    if (const std::optional<LookupItem> currency = DebtorsScope::findLookup(m_currencies, m_currencyId))
        parts << currency->label;
    // Any ledger other than 32 is labelled as employees; the page's dropdown offers 32 and 31.
    parts << (m_ledgerId == 32 ? t.customers() : t.dcEmployees());
    return parts.join(itemSeparator());
}

QStringList DebtorsCreditorsListController::printHeaders() const
{
    const AppLocalizations &t = AppLocalizations::of();
    return {t.bkAccNumber(), t.dcAccountName(), t.homeCurrency(), t.dcDebitBalance(), t.dcCreditBalance(),
            t.dcLastActivity()};
}

QList<QStringList> DebtorsCreditorsListController::printLines() const
{
    const AppLocalizations &t = AppLocalizations::of();
    QList<QStringList> lines;
    for (const DebtorsAccountRow &row : rows()) {
        // One line per balance: an account with three shown currencies takes three lines, each
        // repeating its number and name. The six cells follow the order of printHeaders().
        for (const DebtorsCurrencyBalance &balance : row.currencies) {
            lines << QStringList{row.accountNumber,
                                 row.accountName,
                                 DebtorsScope::currencySymbol(m_currencies, balance.currencyId),
                                 amountText(debtorsDebitOf(balance.balance), balance.currencyId),
                                 amountText(debtorsCreditOf(balance.balance), balance.currencyId),
                                 row.lastActivity.value_or(QString())};
        }
    }
    const QList<DebtorsCurrencyTotal> totals = currencyTotals();
    // Two or more currencies get a total line each, named by symbol. One currency, or an empty
    // list, gets a single total line with a blank currency cell.
    if (totals.size() > 1) {
        for (const DebtorsCurrencyTotal &total : totals) {
            const int digits = totalDigits(total);
            lines << QStringList{QString(), t.plTotal(), DebtorsScope::currencySymbol(m_currencies, total.currencyId),
                                 figureTotalText(total.debit, digits), figureTotalText(total.credit, digits),
                                 QString()};
        }
    } else {
        const int digits = dcRoundToOf(m_currencies, m_currencyId);
        lines << QStringList{QString(), t.plTotal(), QString(), figureTotalText(totalDebit(), digits),
                             figureTotalText(totalCredit(), digits), QString()};
    }
    return lines;
}

QCoro::Task<void> DebtorsCreditorsListController::printShare()
{
    auto share = DebtorsScope::sharePrintTable(printHeaders(), printLines(), AppLocalizations::of().homeDebtorsList());
    co_await std::move(share);
}

QCoro::Task<void> DebtorsCreditorsListController::exportExcel()
{
    // Carries the same dates, currency, ledger and group as searchQuery(). Side and minimum
    // balance are not part of the request, as they are applied only to the rows held here.
    DebtorsAndCreditorsRequest request;
    request.fromDate = m_fromDate;
    request.toDate = m_toDate;
    request.currencyIds = m_currencyId ? QString::number(*m_currencyId) : QString();
    request.ledgerIds = m_ledgerId;
    request.groupId = *chosenGroup();
    request.format = 0;
    auto download = DebtorsScope::exportExcel(std::move(request));
    co_await std::move(download);
}
