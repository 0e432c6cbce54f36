#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

// The in-memory event log: at most 200 lines, never written anywhere.
class LogService
{
public:
    static constexpr int kMaxLines = 200;
    static constexpr int kMessageLimit = 180;
    static constexpr int kErrorLimit = 120;

    static void log(const QString &tag, const QString &message,
                    const std::optional<QString> &error = std::nullopt);
    static void logApi(const QString &path, const QString &method,
                       const std::optional<int> &status = std::nullopt);
    static void logError(const QString &tag, const QString &error);

    // Cuts text to limit characters, adding "…" when it was longer.
    static QString clip(const QString &text, int limit);

    // For tests: the lines kept now, oldest first.
    static QStringList lines();
    static void clearForTest();
};
