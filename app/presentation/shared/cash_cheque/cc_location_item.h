#pragma once

#include <QString>
#include <QVariantMap>

// A place where received cheques are kept.
struct CcLocationItem
{
    qint64 locationAid = 0;
    QString locationName;
    qint64 locationType = 0;

    // "aId", else "aid" (0 when unreadable); "name"; "locationType" (0 when missing).
    static CcLocationItem fromMap(const QVariantMap &row);
    bool operator==(const CcLocationItem &) const = default;
};
