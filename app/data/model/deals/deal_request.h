#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>

// One page of the deal feed as the trade desk asks for it.
struct DealRequest
{
    QVariant aid;
    int page = 1;
    int limit = 5;
    QString search;

    // The four keys, without null or empty entries.
    QVariantMap toJson() const;
};
