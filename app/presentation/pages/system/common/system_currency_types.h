#pragma once

#include <QString>
#include <QVariant>
#include <QVariantList>

// The catalogue's currency types ("cryType"): 0 national, 1 remittance,
// 2 crypto, 3 gold by the gram.
QVariantList systemCurrencyTypeItems();
// The type's label; "Unknown" for any other value.
QString systemCurrencyTypeLabel(int type);
// "cryType" as a whole number (a number truncated, or text), 0 when unreadable.
int systemCurrencyType(const QVariant &value);
