#pragma once

#include <QString>
#include <QVariantMap>

// Display labels of server records: the first non-blank of the usual name
// keys, "—" when none.
QString systemUserLabel(const QVariantMap &map);
QString systemGeoLabel(const QVariantMap &map);
QString systemCurrencyLabel(const QVariantMap &map);
QString systemAccountLabel(const QVariantMap &map);
