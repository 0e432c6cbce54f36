#include "orders_scope.h"

#include "presentation/system/lookup_rows.h"
#include "presentation/system/system_map.h"
#include "presentation/widgets/permission_gate.h"

QList<DebtorsLookupItem> OrdersScope::payStepItems(const QList<QVariantMap> &rows)
{
    QList<DebtorsLookupItem> items;
    for (const QVariantMap &row : rows) {
        DebtorsLookupItem item;
        item.id = systemInt(row.value(QStringLiteral("id"))).value_or(0);
        if (item.id == 0)
            continue;
        item.label = systemStr(row.value(QStringLiteral("name")));
        const QString remark = systemStr(row.value(QStringLiteral("remark")));
        if (!remark.isEmpty())
            item.label += QStringLiteral(" \u00B7 ") + remark;
        items.append(item);
    }
    return items;
}

QList<DebtorsLookupItem> OrdersScope::userItems(const QList<QVariantMap> &rows)
{
    static const QStringList idKeys{QStringLiteral("id"), QStringLiteral("userid")};
    QList<DebtorsLookupItem> items;
    for (const QVariantMap &row : rows) {
        DebtorsLookupItem item;
        item.id = systemInt(systemFirstPresent(row, idKeys)).value_or(0);
        if (item.id == 0)
            continue;
        item.label = systemUserLabel(row);
        items.append(item);
    }
    return items;
}

QCoro::Task<QList<DebtorsLookupItem>> OrdersScope::loadPaySteps()
{
    const QString path = QStringLiteral("/pay-requests/steps/list");
    const QList<QVariantMap> rows = co_await lookupRows(path);
    co_return payStepItems(rows);
}

QCoro::Task<QList<DebtorsLookupItem>> OrdersScope::loadUsers()
{
    const QString path = QStringLiteral("/branches/users");
    const QList<QVariantMap> rows = co_await lookupRows(path);
    co_return userItems(rows);
}

bool OrdersScope::can(const QString &resource)
{
    return permissionAllows(resource, QStringLiteral("viewDocument"));
}
