#pragma once

#include "data/model/debtors_and_creditors/debtors_models.h"
#include "presentation/shared/write/post_in_doubt.h"

#include <QCoro/QCoroTask>
#include <QVariantMap>
#include <QList>
#include <QString>

// The lookups of the payment and receive order screens. Keeps nothing:
// every call asks the server again; a failure gives an empty list.
class AppLocalizations;

class OrdersScope
{
public:
    OrdersScope() = delete;

    // "/pay-requests/steps/list": "name", and " · remark" when there is one.
    static QCoro::Task<QList<LookupItem>> loadPaySteps();
    // "/branches/users": id from "id" else "userid", the user's display name.
    static QCoro::Task<QList<LookupItem>> loadUsers();
    // Settled: "payStatus" 2 or more, or "payGenSanad" 1 or more.
    static bool orderIsSettled(const QVariantMap &row);
    // "Pending" below 2, "Settled" from 2.
    static QString orderStatusLabel(const AppLocalizations &t, qint64 payStatus);
    // Opens the settle sheet of one order (isPay: a payment order, else a
    // receive order); true when the settlement was posted, or may have been.
    static QCoro::Task<bool> openOrderSettleSheet(bool isPay, qint64 orderId, std::optional<qint64> currencyId,
                                                  double amount, QList<LookupItem> currencies,
                                                  QList<LookupItem> accounts);
    // Asks, then reverts the settlement on the owner's write path; true when
    // the server reverted it, or a look-up of a lost answer found it reverted.
    static QCoro::Task<bool> undoOrderSettlement(QObject *owner, qint64 orderId, bool isPay);
    // May the user open an order's form.
    static bool can(const QString &resource);

    // One row as an item (its id may be 0: the loaders drop those).
    static LookupItem payStepItem(const QVariantMap &row);
    static LookupItem userItem(const QVariantMap &row);

private:
    // The order read again after a revert whose answer was lost: taken when
    // it no longer reads as settled.
    static QCoro::Task<PostInDoubt::Found> lookUpUndone(qint64 orderId, bool isPay);
};
