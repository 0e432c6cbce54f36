/*
 * Fetches a lookup list and builds its items through the caller's toItem. An item whose id is 0 is
 * left out, and a failed request gives an empty list, just as an answer without rows does.
 */
#include "presentation/system/system_lookup_loader.h"

#include "core/di/get_it.h"
#include "domain/repository/system_repository.h"
#include "presentation/system/system_map.h"

// toItem is taken by value because it is first called after the wait, when the caller's own
// function object may be gone.
QCoro::Task<QList<DebtorsLookupItem>> systemLoadLookups(QString path,
                                                        std::function<DebtorsLookupItem(const QVariantMap &)> toItem,
                                                        QVariantMap query)
{
    // Held across the wait: the container may be reset meanwhile.
    const std::shared_ptr<SystemRepository> repository = getIt.get<SystemRepository>();
    ApiResult<QVariant> result = co_await repository->get(path, query);
    QList<DebtorsLookupItem> items;
    if (result.isFailure())
        co_return items;
    const QList<QVariantMap> rows = repository->asMapList(std::move(result.value()));
    items.reserve(rows.size());
    for (const QVariantMap &row : rows) {
        DebtorsLookupItem item = toItem(row);
        if (item.id != 0)
            items.append(std::move(item));
    }
    co_return items;
}
