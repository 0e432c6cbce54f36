#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>

// Turns dates into text and back: the server's Gregorian "yyyy-MM-dd" and the
// display date in the user's calendar (0 Jalali, anything else Gregorian).
class CalendarPrefs
{
public:
    static constexpr const char *kCalendarTypeKey = "calendar_type";

    // Read afresh each call: the stored preference, else the user's settings.
    static int currentType();
    static bool isJalali() { return currentType() == 0; }

    static QString toApiDate(const QDate &date);
    static QString toApiDate(const QDateTime &date) { return toApiDate(date.date()); }
    // The first ten characters of the trimmed text as an ISO date, at local midnight.
    static std::optional<QDateTime> parseApiDate(const QString &text);

    static QString formatDate(const QDate &date);
    static QString formatDate(const QDateTime &date) { return formatDate(date.date()); }
    static QString formatDateTime(const QDateTime &date);
    static QString displayApiDate(const QString &text);
    // The display date a body sends beside the server date ("1403/01/05"
    // on the Jalali calendar, "2024-03-24" on the Gregorian): ASCII digits
    // whatever the language; a text that reads as no date as it came.
    static QString displayApiDateForServer(const QString &text);
    // "<from> → <to>" in the user's calendar, the arrow pointing the way the language reads.
    static QString displayApiDateRange(const QString &from, const QString &to);
    // " → ", or " ← " in a language read right to left: from one part to the next.
    static QString readingArrow();
    // ASCII digits written in the formatting locale's digits (Persian,
    // Arabic-Indic), as its amounts and Gregorian dates are.
    static QString localeDigits(QString text);
    // Persian and Arabic-Indic digits written as ASCII digits; the rest as it is.
    static QString latinDigits(QString text);
};
