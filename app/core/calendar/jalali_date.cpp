/*
 * Converts days between QDate and Jalali parts by handing the arithmetic to one shared QCalendar,
 * built at first use.
 */
#include "core/calendar/jalali_date.h"

QCalendar JalaliDate::calendar()
{
    static const QCalendar jalali(QCalendar::System::Jalali);
    return jalali;
}

JalaliDate JalaliDate::fromGregorian(const QDate &date)
{
    const QCalendar::YearMonthDay ymd = calendar().partsFromDate(date);
    // An invalid date gives the default parts, whose year 0 does not exist in the Jalali calendar.
    if (!ymd.isValid())
        return {};
    return {ymd.year, ymd.month, ymd.day};
}

QDate JalaliDate::toGregorian() const
{
    return calendar().dateFromParts(year, month, day);
}

bool JalaliDate::isLeapYear(int year)
{
    return calendar().isLeapYear(year);
}

int JalaliDate::daysInMonth(int year, int month)
{
    // QCalendar takes the month before the year, the reverse of this method.
    return calendar().daysInMonth(month, year);
}

QString JalaliDate::toText() const
{
    const QLatin1Char zero('0');
    return QStringLiteral("%1/%2/%3")
        .arg(year, 4, 10, zero)
        .arg(month, 2, 10, zero)
        .arg(day, 2, 10, zero);
}
