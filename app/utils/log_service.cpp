/*
 * Formats log entries into single lines and keeps the newest ones in one in-memory list, with
 * logApi and logError both going through log, which alone adds and trims.
 */
#include "log_service.h"

#include <QDateTime>

#include <deque>

namespace {
std::deque<QString> &memory()
{
    static std::deque<QString> lines;
    return lines;
}

QString isoNow()
{
    const QDateTime now = QDateTime::currentDateTime();
    return now.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
}
} // namespace

QString LogService::clip(const QString &text, int limit)
{
    if (text.size() <= limit)
        return text;
    // The ellipsis comes on top of the limit: with limit 5, "abcdefg" becomes "abcde…", six
    // characters.
    return text.left(limit) + QChar(0x2026);
}

void LogService::log(const QString &tag, const QString &message, const std::optional<QString> &error)
{
    QString line = isoNow() + QStringLiteral(" [") + tag + QStringLiteral("] ") + clip(message, kMessageLimit);
    // An error that is present but empty still adds " err=".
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
    // Passed as the error, not the message, so the text is cut at kErrorLimit.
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
