#pragma once

#include "data/model/debtors_and_creditors/debtors_models.h"

#include <QList>
#include <QPair>
#include <QString>

using LookupPairs = QList<QPair<qint64, QString>>;

// The ids and labels of lookup items; an item that carries currency details
// adds a marker row, as only the currency loader may fill them.
inline LookupPairs lookupPairs(const QList<LookupItem> &items)
{
    LookupPairs out;
    for (const auto &i : items) {
        out.append({i.id, i.label});
        if (i.roundTo || i.flagId || i.roundToIgnore)
            out.append({-1, QStringLiteral("currency details set")});
    }
    return out;
}
