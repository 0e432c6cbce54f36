#include "core/log/log_service.h"

#include <QDateTime>

#include <chrono>
#include <deque>

namespace {
// A line as logged; its text is made only when the lines are read, as most
// are dropped unread.
struct LogEntry
{
    qint64 micros = 0;
    QString tag;
    QString message;
    std::optional<QString> error;
    // logApi's parts, joined when read.
    bool api = false;
    QString path;
    std::optional<int> status;
};

std::deque<LogEntry> &memory()
{
    static std::deque<LogEntry> lines;
    return lines;
}

qint64 microsNow()
{
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Local time, no zone; fractions to milliseconds, or microseconds when they are not zero.
QString isoTime(qint64 micros)
{
    const QDateTime time = QDateTime::fromMSecsSinceEpoch(micros / 1000);
    QString text = time.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
    const int subMillis = int(micros % 1000);
    if (subMillis != 0)
        text += QStringLiteral("%1").arg(subMillis, 3, 10, QLatin1Char('0'));
    return text;
}

void append(LogEntry entry)
{
    entry.micros = microsNow();
    auto &mem = memory();
    mem.push_back(std::move(entry));
    while (mem.size() > size_t(LogService::kMaxLines))
        mem.pop_front();
}
} // namespace

QString LogService::clip(const QString &text, int limit)
{
    if (text.size() <= limit)
        return text;
    return text.left(limit) + QChar(0x2026);
}

void LogService::log(const QString &tag, const QString &message, const std::optional<QString> &error)
{
    append(LogEntry{0, tag, message, error, false, {}, std::nullopt});
}

void LogService::logApi(const QString &path, const QString &method, const std::optional<int> &status)
{
    // The message is the verb, a blank and the path, with the status after an arrow.
    append(LogEntry{0, QStringLiteral("API"), method, std::nullopt, true, path, status});
}

void LogService::logError(const QString &tag, const QString &error)
{
    log(tag, QStringLiteral("ERROR"), error);
}

QStringList LogService::lines()
{
    QStringList out;
    for (const LogEntry &entry : memory()) {
        QString message = entry.message;
        if (entry.api) {
            message += QLatin1Char(' ') + entry.path;
            if (entry.status)
                message += QStringLiteral(" → ") + QString::number(*entry.status);
        }
        QString line = isoTime(entry.micros) + QStringLiteral(" [") + entry.tag + QStringLiteral("] ")
            + clip(message, kMessageLimit);
        if (entry.error)
            line += QStringLiteral(" err=") + clip(*entry.error, kErrorLimit);
        out << line;
    }
    return out;
}

void LogService::clearForTest()
{
    memory().clear();
}
