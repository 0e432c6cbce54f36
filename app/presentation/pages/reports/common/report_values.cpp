/*
 * Turns raw values of report rows into a number or a display text.
 */
#include "presentation/pages/reports/common/report_values.h"

#include "core/calendar/calendar_prefs.h"
#include "core/json/system_map.h"

double ReportValues::number(const QVariant &value)
{
    const QVariant read = systemNum(value);
    return read.isValid() ? read.toDouble() : 0.0;
}

QString ReportValues::dateTime(const QString &date, const QString &time)
{
    const QString day = CalendarPrefs::parseApiDate(date) ? CalendarPrefs::displayApiDate(date) : date;
    // Trimming removes the joining space when the date or the time is empty.
    return (day + u' ' + time).trimmed();
}
