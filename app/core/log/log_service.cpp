#include "core/log/log_service.h"

#include <QDateTime>

#include <chrono>
#include <deque>

namespace {
std::deque<QString> &memory()
{
    static std::deque<QString> lines;
    return lines;
}

// Local time, no zone; fractions to milliseconds, or microseconds when they are not zero.
QString isoNow()
{
    const qint64 micros = std::chrono::duration_cast<std::chrono::microseconds>(
                              std::chrono::system_clock::now().time_since_epoch())
                              .count();
    const QDateTime now = QDateTime::fromMSecsSinceEpoch(micros / 1000);
    QString text = now.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
    const int subMillis = int(micros % 1000);
    if (subMillis != 0)
        text += QStringLiteral("%1").arg(subMillis, 3, 10, QLatin1Char('0'));
    return text;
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
    QString line = isoNow() + QStringLiteral(" [") + tag + QStringLiteral("] ") + clip(message, kMessageLimit);
    if (error)
        line += QStringLiteral(" err=") + clip(*error, kErrorLimit);
    auto &mem = memory();
    mem.push_back(std::move(line));
    while (mem.size() > size_t(kMaxLines))
        mem.pop_front();
}

void LogService::logApi(const QString &path, const QString &method, const std::optional<int> &status)
{
    QString message = method + QLatin1Char(' ') + path;
    if (status)
        message += QStringLiteral(" → ") + QString::number(*status);
    log(QStringLiteral("API"), message);
}

void LogService::logError(const QString &tag, const QString &error)
{
    log(tag, QStringLiteral("ERROR"), error);
}

QStringList LogService::lines()
{
    QStringList out;
    for (const QString &l : memory())
        out << l;
    return out;
}

void LogService::clearForTest()
{
    memory().clear();
}
