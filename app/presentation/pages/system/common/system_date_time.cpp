/*
 * Formats a server date-time by cutting its text at fixed positions instead of parsing it:
 * "2024-03-05T14:07:09.123" splits into the date "2024-03-05", which goes to the user's calendar,
 * and the time "14:07:09".
 */
#include "presentation/pages/system/common/system_date_time.h"

#include "core/calendar/calendar_prefs.h"
#include "core/json/system_map.h"

QString systemDateTimeText(const QVariant &value)
{
    const QString text = systemStr(value);
    if (text.isEmpty())
        return QStringLiteral("\u2014");
    const QString date = text.left(10);
    // "yyyy-MM-ddThh:mm:ss.fff": the time starts after the separator.
    QString time = text.size() > 11 ? text.mid(11) : QString();
    const qsizetype fraction = time.indexOf(QLatin1Char('.'));
    if (fraction >= 0)
        time.truncate(fraction);
    const QString shown = CalendarPrefs::displayApiDate(date);
    return time.isEmpty() ? shown : shown + QLatin1Char(' ') + time;
}
