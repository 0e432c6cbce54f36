/*
 * Keeps the state behind the bank accounts list: the loaded rows, the search text and the filtered
 * rows the page shows. Init starts the bootstrap, which loads the currencies and then runs
 * refreshList. Reloads and search edits both end in applyFilter, which alone fills the shown
 * model. State changes are told through changed, on which the page redraws. The coroutines hold a
 * QPointer to the controller and test it after a wait, since it may be destroyed meanwhile.
 */
#include "presentation/pages/banks/banks_list/banks_list_controller.h"

#include "core/error_hooks.h"
#include "core/navigation/router.h"
#include "presentation/route_names/banks_route_names.h"
#include "presentation/shared/banks/banks_shared.h"
#include "presentation/shared/debtors/debtors_shared.h"
#include "presentation/shared/lookups/lookups.h"
#include "presentation/widgets/fields/text_controller.h"
#include "presentation/widgets/page/permission_gate.h"

#include <QDebug>
#include <QHash>
#include <QPointer>

#include <exception>

BanksListController::BanksListController(QObject *parent)
    : PageController(parent)
    , m_shown(new RowListModel<BankAccountRow>(this))
    , m_search(new TextController(this))
{
}

void BanksListController::onInit()
{
    connect(m_search, &TextController::textChanged, this, [this](const QString &text) {
        m_query = text;
        applyFilter();
    });
    fireAndForget(bootstrap());
}

QCoro::Task<void> BanksListController::bootstrap()
{
    QPointer<BanksListController> self(this);
    m_loading = true;
    m_error.clear();
    emit changed();
    try {
        QList<LookupItem> currencies = co_await Lookups::loadCurrencies();
        if (!self)
            co_return;
        m_currencies = std::move(currencies);
        co_await refreshList();
    } catch (const std::exception &error) {
        if (!self)
            co_return;
        const QString text = QString::fromUtf8(error.what());
        qDebug().noquote() << QStringLiteral("BanksList bootstrap failed: ") + text;
        // If the currencies failed, refreshList has not run and busy still has its initial true;
        // the error text is what makes the page show the failure instead of the loading state.
        m_error = text;
    }
    if (!self)
        co_return;
    m_loading = false;
    emit changed();
}

QCoro::Task<void> BanksListController::refreshList()
{
    QPointer<BanksListController> self(this);
    // Starting another reload makes this ticket stale. A stale call returns after its wait without
    // touching rows, error or busy, which then belong to the newer call.
    const LatestAnswer::Ticket ticket = m_reloads.next();
    m_busy = true;
    m_error.clear();
    emit changed();
    BanksLoadResult loaded = co_await BanksScope::loadBanksOrError();
    if (!self || !m_reloads.isLatest(ticket))
        co_return;
    if (loaded.error) {
        m_error = *loaded.error;
        m_allRows.clear();
    } else {
        QList<LookupItem> institutions = co_await BanksScope::loadLocalBanks();
        if (!self || !m_reloads.isLatest(ticket))
            co_return;
        QHash<qint64, QString> names;
        for (const LookupItem &item : institutions)
            names.insert(item.id, item.label);
        // A nameless account takes its institution's name.
        for (BankAccountRow &row : loaded.rows) {
            // An id missing from the hash gives an empty name, so that account stays nameless and
            // the card shows a dash.
            if (row.name.isEmpty() && row.localBankId && !names.value(*row.localBankId).isEmpty())
                row.name = names.value(*row.localBankId);
        }
        m_allRows = std::move(loaded.rows);
    }
    applyFilter();
    // applyFilter has already emitted changed while busy was set. The second emit lets the page
    // move from loading to empty when no rows came.
    m_busy = false;
    emit changed();
}

void BanksListController::applyFilter()
{
    const QString query = m_query.trimmed().toLower();
    QList<BankAccountRow> shown;
    for (const BankAccountRow &row : m_allRows) {
        // The query is trimmed and lowercased first, so " Main " finds "main street"; a match in
        // one of the three fields is enough.
        if (query.isEmpty() || row.name.toLower().contains(query) || row.accountNumber.toLower().contains(query)
            || row.branchName.toLower().contains(query))
            shown << row;
    }
    m_shown->setRows(std::move(shown));
    emit changed();
}

QString BanksListController::currencyLabel(qint64 currency) const
{
    return BanksScope::currencySymbol(m_currencies, currency);
}

bool BanksListController::canCreate()
{
    return PermissionGate::levelOf(QStringLiteral("createBankAccount"), QStringLiteral("create")) == 0;
}

void BanksListController::openStatement(const BankAccountRow &row)
{
    if (row.aid != 0)
        DebtorsScope::openStatement(row.aid, row.name);
}

void BanksListController::openBalance(const BankAccountRow &row)
{
    if (row.aid != 0)
        DebtorsScope::openBalance(row.aid, row.name);
}

void BanksListController::openEdit(const BankAccountRow &row)
{
    openForm({{QStringLiteral("bankId"), row.bankId}});
}

void BanksListController::openCreate()
{
    openForm({});
}

void BanksListController::openForm(const QVariantMap &arguments)
{
    // The list is loaded again however the form closes.
    QPointer<BanksListController> self(this);
    Router::instance().toNamed(BanksRoutes::createBank, arguments, [self](const QVariant &) {
        if (self)
            fireAndForget(self->refreshList());
    });
}
