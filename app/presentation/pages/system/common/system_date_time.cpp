#include "presentation/pages/system/common/system_date_time.h"

#include "core/calendar/calendar_prefs.h"
#include "core/json/system_map.h"

QString systemDateTimeText(const QVariant &value)
{
    const QString text = systemStr(value);
    if (text.isEmpty())
        return QStringLiteral("\u2014");
    const QString date = CalendarPrefs::displayApiDate(text.left(10));
    QString time;
    if (text.size() > 11) {
        time = text.mid(11);
        const qsizetype fraction = time.indexOf(QLatin1Char('.'));
        if (fraction >= 0)
            time.truncate(fraction);
    }
    return time.isEmpty() ? date : date + QLatin1Char(' ') + time;
}
