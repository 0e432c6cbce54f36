#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <QVariantMap>

// The rows of a lookup list: GET path (with query), the answer's normalised
// rows; an empty list on any failure, without a message.
QCoro::Task<QList<QVariantMap>> lookupRows(QString path, QVariantMap query = {});
