#include "presentation/shared/orders/orders_scope.h"

#include "core/json/system_map.h"
#include "presentation/shared/system_labels.h"
#include "presentation/shared/system_lookup_loader.h"
#include "presentation/widgets/page/permission_gate.h"

DebtorsLookupItem OrdersScope::payStepItem(const QVariantMap &row)
{
    DebtorsLookupItem item;
    item.id = systemInt(row.value(QStringLiteral("id"))).value_or(0);
    const QString remark = systemStr(row.value(QStringLiteral("remark")));
    item.label = systemStr(row.value(QStringLiteral("name")));
    if (!remark.isEmpty())
        item.label += QStringLiteral(" \u00B7 ") + remark;
    return item;
}

DebtorsLookupItem OrdersScope::userItem(const QVariantMap &row)
{
    static const QStringList idKeys{QStringLiteral("id"), QStringLiteral("userid")};
    DebtorsLookupItem item;
    item.id = systemInt(systemFirstPresent(row, idKeys)).value_or(0);
    item.label = systemUserLabel(row);
    return item;
}

QCoro::Task<QList<DebtorsLookupItem>> OrdersScope::loadPaySteps()
{
    return systemLoadLookups(QStringLiteral("/pay-requests/steps/list"), &OrdersScope::payStepItem);
}

QCoro::Task<QList<DebtorsLookupItem>> OrdersScope::loadUsers()
{
    return systemLoadLookups(QStringLiteral("/branches/users"), &OrdersScope::userItem);
}

bool OrdersScope::can(const QString &resource)
{
    return permissionAllows(resource, QStringLiteral("viewDocument"));
}
