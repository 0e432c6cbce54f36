#pragma once

#include "data/model/debtors_and_creditors/debtors_models.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>

// The rows of a lookup list: GET path (with query), the answer's normalised
// rows; an empty list on any failure, without a message.
QCoro::Task<QList<QVariantMap>> lookupRows(QString path, QVariantMap query = {});

// One lookup item per row: the id is the first present of idKeys read as a
// whole number, rows without one (or with 0) are dropped; the server's order
// stays.
QList<DebtorsLookupItem> lookupItems(const QList<QVariantMap> &rows, const QStringList &idKeys,
                                     const std::function<QString(const QVariantMap &row, qint64 id)> &label);
