#pragma once

// The path of an App API endpoint on the fake server: api("/currencies").

#include <QString>

inline QString api(const QString &path)
{
    return QStringLiteral("/api/v1") + path;
}

inline QString api(const char *path)
{
    return api(QString::fromLatin1(path));
}
