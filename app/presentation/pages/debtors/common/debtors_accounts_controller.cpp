/*
 * Runs the shared life of a debtors report: bootstrap() loads the lookups and then starts the
 * first search, and search() passes its answer to the subclass through onRows(), which decides
 * what showRows() puts in the model. Both are coroutines, so the controller can be destroyed or a
 * newer search begun while they wait, and they check for that before touching any member. The
 * selected account is kept as a copy beside the model, and the open methods work from that copy.
 */
#include "presentation/pages/debtors/common/debtors_accounts_controller.h"

#include "core/json/system_map.h"
#include "domain/repository/system_repository.h"
#include "l10n/app_localizations.h"
#include "presentation/shared/debtors/debtors_shared.h"
#include "presentation/shared/connection/server_connection.h"
#include "presentation/shared/lookups/lookups.h"

#include <QPointer>

DebtorsAccountsController::DebtorsAccountsController(QObject *parent)
    : PageController(parent)
    , m_rows(new DebtorsAccountRowsModel(this))
{
}

void DebtorsAccountsController::select(int row)
{
    // A view may report a row that a newer answer has already removed; such an index leaves the
    // selection as it was.
    if (row < 0 || row >= rows().size())
        return;
    // The row is copied, so the selection stays valid when the model's rows are replaced.
    m_selected = rows().at(row);
    emit changed();
}

QCoro::Task<void> DebtorsAccountsController::bootstrap()
{
    QPointer<DebtorsAccountsController> self(this);
    m_loading = true;
    m_error.clear();
    emit changed();
    // Both lookups run together.
    auto currencies = Lookups::loadCurrencies();
    auto groups = DebtorsScope::loadGroups();
    QList<LookupItem> currencyItems = co_await std::move(currencies);
    // The controller may have been destroyed during the wait; going on would write to freed
    // members.
    if (!self)
        co_return;
    QList<LookupItem> groupItems = co_await std::move(groups);
    if (!self)
        co_return;
    // Both lists are stored only after both waits have ended, so no listener sees new currencies
    // beside old groups.
    m_currencies = std::move(currencyItems);
    m_groups = std::move(groupItems);
    // Runs before loading is cleared and before the first search, so whatever a subclass sets here
    // is in place when searchQuery() is read.
    onLookups();
    m_loading = false;
    emit changed();
    auto first = search();
    co_await std::move(first);
}

QCoro::Task<void> DebtorsAccountsController::search()
{
    QPointer<DebtorsAccountsController> self(this);
    // If search A is still waiting when search B takes its ticket, A is no longer the latest. A
    // then returns without touching rows, error or the searching flag, and B clears the flag when
    // its own answer comes.
    const LatestAnswer::Ticket ticket = m_search.next();
    m_searching = true;
    m_error.clear();
    // The old rows stay in the model until the answer arrives, but the open methods warn from here
    // on until a row is selected again.
    m_selected.reset();
    emit changed();
    const std::shared_ptr<SystemRepository> repository = ServerConnection::system();
    auto request = repository->getRows(QStringLiteral("/reports/debtors-creditors"), searchQuery());
    ApiResult<QVariant> answer = co_await std::move(request);
    if (!self || !m_search.isLatest(ticket))
        co_return;
    if (answer.isFailure()) {
        m_error = answer.error().messageOr(QStringLiteral("Error"));
        // Empties the model before onFailed(), so rows of an earlier search do not stand beside
        // the error.
        showRows({});
        onFailed();
    } else {
        QList<DebtorsAccountRow> received;
        for (const QVariantMap &row : systemNormalizeMapList(std::move(answer.value())))
            received.append(DebtorsAccountRow::fromJson(row));
        onRows(std::move(received));
    }
    m_searching = false;
    emit changed();
}

void DebtorsAccountsController::showRows(QList<DebtorsAccountRow> rows)
{
    m_rows->setRows(std::move(rows));
}

// Compares account ids, because the selection is a copy and not a reference into the rows. Nothing
// is emitted here, so a caller outside search() has to announce the change itself.
void DebtorsAccountsController::keepSelectionInRows()
{
    if (!m_selected)
        return;
    const qint64 id = m_selected->accountId;
    const bool kept = std::any_of(rows().cbegin(), rows().cend(),
                                  [id](const DebtorsAccountRow &row) { return row.accountId == id; });
    if (!kept)
        m_selected.reset();
}

void DebtorsAccountsController::openSelectedStatement()
{
    if (!m_selected) {
        DebtorsScope::warnSelect();
        return;
    }
    DebtorsScope::openStatement(m_selected->accountId, m_selected->accountName, m_selected->ledgerId,
                                m_selected->subsidiaryId);
}

void DebtorsAccountsController::openSelectedBalance()
{
    if (!m_selected) {
        DebtorsScope::warnSelect();
        return;
    }
    DebtorsScope::openBalance(m_selected->accountId, m_selected->accountName);
}

void DebtorsAccountsController::openSelectedDetails()
{
    if (!m_selected) {
        DebtorsScope::warnSelect();
        return;
    }
    DebtorsScope::openDetails(m_selected->accountId, m_selected->accountName, m_selected->ledgerId,
                              m_selected->subsidiaryId);
}

QList<DebtorsCurrencyBalance> DebtorsAccountsController::balancesOfSide(const QList<DebtorsCurrencyBalance> &balances,
                                                                        int side)
{
    if (side != 0 && side != 1)
        return balances;
    const QString wanted = side == 0 ? QStringLiteral("debtor") : QStringLiteral("creditor");
    QList<DebtorsCurrencyBalance> kept;
    for (const DebtorsCurrencyBalance &balance : balances) {
        // The side comes from the row's own type text and not from the sign of the amount. A
        // balance with any other type is left out for both sides.
        if (balance.balanceType == wanted)
            kept.append(balance);
    }
    return kept;
}

QString DebtorsAccountsController::sideLabel(const AppLocalizations &t, int side)
{
    if (side == 0)
        return t.debtor();
    if (side == 1)
        return t.creditor();
    return t.debtorsCreditors();
}

QString DebtorsAccountsController::amountText(double value, qint64 currencyId) const
{
    return moneyText(value, dcRoundToOf(m_currencies, currencyId));
}
