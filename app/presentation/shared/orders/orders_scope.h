#pragma once

#include "data/model/debtors_and_creditors/debtors_models.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

// The lookups of the payment and receive order screens. Keeps nothing:
// every call asks the server again; a failure gives an empty list.
class OrdersScope
{
public:
    OrdersScope() = delete;

    // "/pay-requests/steps/list": "name", and " · remark" when there is one.
    static QCoro::Task<QList<DebtorsLookupItem>> loadPaySteps();
    // "/branches/users": id from "id" else "userid", the user's display name.
    static QCoro::Task<QList<DebtorsLookupItem>> loadUsers();
    // May the user open an order's form.
    static bool can(const QString &resource);

    // One row as an item (its id may be 0: the loaders drop those).
    static DebtorsLookupItem payStepItem(const QVariantMap &row);
    static DebtorsLookupItem userItem(const QVariantMap &row);
};
