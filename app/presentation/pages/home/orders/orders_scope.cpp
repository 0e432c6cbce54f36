/*
 * Turns pay-request steps and branch users into lookup choices and answers whether a resource may
 * be viewed. Each loader awaits its rows and passes them to a plain function that does the
 * mapping, which can also be used on rows already at hand.
 */
#include "orders_scope.h"

#include "presentation/system/lookup_rows.h"
#include "presentation/system/system_map.h"
#include "presentation/widgets/permission_gate.h"

QList<DebtorsLookupItem> OrdersScope::payStepItems(const QList<QVariantMap> &rows)
{
    return lookupItems(rows, {QStringLiteral("id")}, [](const QVariantMap &row, qint64) {
        const QString name = systemStr(row.value(QStringLiteral("name")));
        const QString remark = systemStr(row.value(QStringLiteral("remark")));
        // Name "Approval" with remark "Manager" reads "Approval · Manager"; an empty remark adds
        // no separator.
        return remark.isEmpty() ? name : name + QStringLiteral(" \u00B7 ") + remark;
    });
}

QList<DebtorsLookupItem> OrdersScope::userItems(const QList<QVariantMap> &rows)
{
    return lookupItems(rows, {QStringLiteral("id"), QStringLiteral("userid")},
                       [](const QVariantMap &row, qint64) { return systemUserLabel(row); });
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
    // The action is fixed, so this answers for viewing only, not for editing.
    return permissionAllows(resource, QStringLiteral("viewDocument"));
}
