#include "lookup_rows.h"

#include "domain/repository/system_repository.h"
#include "presentation/pages/home/exchange/exchange_scope.h"

QCoro::Task<QList<QVariantMap>> lookupRows(QString path, QVariantMap query)
{
    // Held across the wait: the container may be reset meanwhile (tests).
    const std::shared_ptr<SystemRepository> repository = ExchangeScope::system();
    const ApiResult<QVariant> result = co_await repository->get(path, query);
    if (result.isFailure())
        co_return QList<QVariantMap>();
    co_return repository->asMapList(result.value());
}
