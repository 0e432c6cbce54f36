/*
 * Feeds one subsidiary's accounts into a ServerListModel that the controller owns. The constructor
 * installs the fetch, bootstrap() loads the currencies and then the accounts, and load() alone
 * repeats just the accounts. The model's state changes are passed on as changed, so a listener
 * needs one signal for both currencies and rows.
 */
#include "presentation/pages/customers/customer_subsidiary/customer_subsidiary_details_controller.h"

#include "core/error_hooks.h"
#include "core/json/system_map.h"
#include "domain/repository/system_repository.h"
#include "presentation/pages/customers/common/ledger_balances.h"
#include "presentation/shared/customers/customers_scope.h"
#include "presentation/shared/debtors/debtors_shared.h"
#include "presentation/shared/connection/server_connection.h"
#include "presentation/shared/lookups/lookups.h"
#include "presentation/widgets/list/server_list_model.h"

#include <QPointer>

CustomerSubsidiaryDetailsController::CustomerSubsidiaryDetailsController(qint64 subsidiaryId, QObject *parent)
    : PageController(parent)
    , m_subsidiaryId(subsidiaryId)
    , m_list(new ServerListModel(this))
{
    // The fetch captures the subsidiary id by value and not the controller, so a running request
    // does not depend on the controller's lifetime.
    m_list->setErrorFallback(QStringLiteral("Error"));
    // The list model keeps its copy of the fetch alive while it runs.
    m_list->setFetch([subsidiaryId]() -> QCoro::Task<ListAnswer> {
        // Awaited before the query is built, so each run, a refresh included, reads the branch and
        // period ids anew after this step.
        co_await CustomersScope::refreshPeriodId();
        const QVariantMap query{{QStringLiteral("branchId"), ServerConnection::brid()},
                                {QStringLiteral("periodId"), CustomersScope::periodId()},
                                {QStringLiteral("ledgerIds"), 32},
                                {QStringLiteral("subsidiaryIds"), subsidiaryId}};
        const std::shared_ptr<SystemRepository> repository = ServerConnection::system();
        QCoro::Task<ApiResult<QVariant>> request = repository->getRows(QStringLiteral("/reports/ledgers/details"), query);
        ApiResult<QVariant> result = co_await std::move(request);
        // The raw answer goes to the list model with a converter that turns its body into row
        // maps; no rows are kept in this controller.
        co_return ServerListModel::answerOf(std::move(result),
                                            [](QVariant body) { return systemNormalizeMapList(std::move(body)); });
    });
    connect(m_list, &ServerListModel::stateChanged, this, &PageController::changed);
}

void CustomerSubsidiaryDetailsController::onInit()
{
    fireAndForget(bootstrap());
}

QCoro::Task<void> CustomerSubsidiaryDetailsController::bootstrap()
{
    QPointer<CustomerSubsidiaryDetailsController> self(this);
    QList<LookupItem> currencies = co_await Lookups::loadCurrencies();
    if (!self)
        co_return;
    // Set and announced before the accounts are requested, so the currency names are there when
    // the first rows are formatted.
    m_currencies = std::move(currencies);
    emit changed();
    co_await load();
}

// Hands out the list model's own task, so bootstrap, the refresh button and a retry share one
// loading path.
QCoro::Task<void> CustomerSubsidiaryDetailsController::load()
{
    return m_list->load();
}

double CustomerSubsidiaryDetailsController::currencyBalance(const QVariantMap &row, qint64 currencyId)
{
    return LedgerBalances::balanceOf(row, QStringLiteral("currencySummaries"), currencyId);
}
