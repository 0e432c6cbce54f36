/*
 * Reads a lookup list in two steps: lookupRows gets the rows and lookupItems turns them into
 * items, the caller naming the id keys and composing each label.
 */
#include "lookup_rows.h"

#include "domain/repository/system_repository.h"
#include "presentation/pages/home/exchange/exchange_scope.h"
#include "presentation/system/system_map.h"

// Both arguments are taken by value, so the coroutine owns them while it waits.
QCoro::Task<QList<QVariantMap>> lookupRows(QString path, QVariantMap query)
{
    // Held across the wait: the container may be reset meanwhile (tests).
    const std::shared_ptr<SystemRepository> repository = ExchangeScope::system();
    const ApiResult<QVariant> result = co_await repository->get(path, query);
    if (result.isFailure())
        co_return QList<QVariantMap>();
    co_return repository->asMapList(result.value());
}

QList<DebtorsLookupItem> lookupItems(const QList<QVariantMap> &rows, const QStringList &idKeys,
                                     const std::function<QString(const QVariantMap &row, qint64 id)> &label)
{
    QList<DebtorsLookupItem> items;
    items.reserve(rows.size());
    for (const QVariantMap &row : rows) {
        // A missing or unreadable id becomes 0 and is dropped with the real zeros, before label is
        // called.
        const qint64 id = systemInt(systemFirstPresent(row, idKeys)).value_or(0);
        if (id == 0)
            continue;
        DebtorsLookupItem item;
        item.id = id;
        item.label = label(row, id);
        items.append(item);
    }
    return items;
}
