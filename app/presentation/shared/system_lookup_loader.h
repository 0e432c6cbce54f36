#pragma once

#include "data/model/debtors_and_creditors/debtors_models.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <functional>

// One lookup list from the server: GET path (without a query when query is
// empty), the rows of the answer in the server's order, each made an item by
// toItem; items with id 0 are dropped. Empty, without a message, on any error.
// Asks the server on every call.
QCoro::Task<QList<DebtorsLookupItem>> systemLoadLookups(QString path,
                                                        std::function<DebtorsLookupItem(const QVariantMap &)> toItem,
                                                        QVariantMap query = {});

// The label of the item with that id, else the id's digits. The "zero means
// none" readers pass dashForZero and get "—" for the id 0 instead of "0".
QString lookupCurrencySymbol(const QList<DebtorsLookupItem> &items, qint64 id, bool dashForZero);
