#include "presentation/shared/customers/customer_banks_controller.h"

#include "core/json/system_map.h"
#include "domain/repository/system_repository.h"
#include "presentation/shared/exchange/exchange_scope.h"

CustomerBanksController::CustomerBanksController(qint64 aid, QObject *parent)
    : QObject(parent)
    , m_aid(aid)
    , m_list(new ServerListModel([this] { return fetch(); }, QStringLiteral("Error"), this))
{
}

QCoro::Task<ListAnswer> CustomerBanksController::fetch() const
{
    // Read before the wait: the controller may be gone when the answer comes.
    const qint64 aid = m_aid;
    const std::shared_ptr<SystemRepository> repository = ExchangeScope::system();
    const QString path = QStringLiteral("/customer-banks");
    ApiResult<QVariant> result = co_await repository->getRows(path);
    co_return ServerListModel::answerOf(std::move(result), [aid](QVariant body) {
        QList<QVariantMap> mine;
        for (QVariantMap &row : systemNormalizeMapList(std::move(body))) {
            if (systemInt(row.value(QStringLiteral("aid"))).value_or(0) == aid)
                mine << std::move(row);
        }
        return mine;
    });
}
