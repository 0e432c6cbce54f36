#pragma once

#include <QCalendar>
#include <QDate>

// A Jalali (solar hijri) calendar day, converted through Qt's Jalali calendar.
struct JalaliDate
{
    int year = 0;
    int month = 1;
    int day = 1;

    static QCalendar calendar();
    static JalaliDate fromGregorian(const QDate &date);
    // The Gregorian day; invalid when the Jalali day does not exist.
    QDate toGregorian() const;

    static bool isLeapYear(int year);
    // 31 for months 1 to 6, 30 for 7 to 11, 30 or 29 for month 12.
    static int daysInMonth(int year, int month);

    // yyyy/MM/dd with ASCII digits.
    QString toText() const;

    bool operator==(const JalaliDate &) const = default;
};
