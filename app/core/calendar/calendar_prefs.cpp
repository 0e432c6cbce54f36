/*
 * Turns dates into server text and user-facing text, and reads server text back. The display
 * methods read their input with parseApiDate() and hand it back unchanged when it holds no date.
 * The calendar comes from currentType(), which looks it up again for each text, so a changed
 * preference shows in the next one without a reset.
 */
#include "core/calendar/calendar_prefs.h"

#include "core/calendar/jalali_date.h"
#include "core/container/get_it.h"
#include "core/permissions/permission_service.h"
#include "settings_store_plugin.h"

#include <QLocale>
#include <QRegularExpression>

int CalendarPrefs::currentType()
{
    // getIt.get() throws for a type that is not registered, so registration is checked first. A
    // stored 0 counts as a choice and ends the search here.
    if (getIt.isRegistered<SettingsStorePlugin>()) {
        if (auto store = getIt.get<SettingsStorePlugin>()) {
            if (const auto stored = store->getInt(QString::fromLatin1(kCalendarTypeKey)))
                return int(*stored);
        }
    }
    // No profile, or after logout, the settings hold 0: Jalali.
    if (getIt.isRegistered<PermissionService>()) {
        if (auto permissions = getIt.get<PermissionService>())
            return permissions->settings.calendarType;
    }
    return 0;
}

QString CalendarPrefs::toApiDate(const QDate &date)
{
    const QLatin1Char zero('0');
    return QStringLiteral("%1-%2-%3")
        .arg(date.year(), 4, 10, zero)
        .arg(date.month(), 2, 10, zero)
        .arg(date.day(), 2, 10, zero);
}

std::optional<QDateTime> CalendarPrefs::parseApiDate(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.size() < 10)
        return std::nullopt;
    // Exactly yyyy-MM-dd in ASCII digits; other separators do not read.
    static const QRegularExpression apiDate(QStringLiteral("^([0-9]{4})-([0-9]{2})-([0-9]{2})$"));
    // "2024-03-24T18:30:00Z" reads as 2024-03-24 at 00:00: its time and zone are dropped.
    const QRegularExpressionMatch m = apiDate.match(trimmed.left(10));
    if (!m.hasMatch())
        return std::nullopt;
    const QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    // The pattern checks the shape only: 2024-02-30 matches it and is turned away here.
    if (!date.isValid())
        return std::nullopt;
    return QDateTime(date, QTime(0, 0));
}

QString CalendarPrefs::formatDate(const QDate &date)
{
    // toText() writes ASCII digits, so they are converted afterwards; QLocale writes the locale's
    // digits itself.
    if (isJalali())
        return localeDigits(JalaliDate::fromGregorian(date).toText());
    return QLocale().toString(date, QStringLiteral("yyyy-MM-dd"));
}

QString CalendarPrefs::formatDateTime(const QDateTime &date)
{
    return formatDate(date.date()) + QLatin1Char(' ') + QLocale().toString(date.time(), QStringLiteral("HH:mm"));
}

QString CalendarPrefs::localeDigits(QString text)
{
    const QString zero = QLocale().zeroDigit();
    // A zero digit that needs two QChars cannot be the base of the one-for-one replacement below,
    // so the text stays in ASCII.
    if (zero.size() != 1 || zero.at(0) == u'0')
        return text;
    const char16_t base = zero.at(0).unicode();
    for (QChar &c : text) {
        // With the Persian zero, U+06F0, as base, '5' becomes U+06F5.
        if (c >= u'0' && c <= u'9')
            c = QChar(char16_t(base + (c.unicode() - u'0')));
    }
    return text;
}

QString CalendarPrefs::latinDigits(QString text)
{
    for (QChar &c : text) {
        const char16_t u = c.unicode();
        if (u >= 0x06F0 && u <= 0x06F9)
            c = QChar(char16_t(u'0' + (u - 0x06F0)));
        else if (u >= 0x0660 && u <= 0x0669)
            c = QChar(char16_t(u'0' + (u - 0x0660)));
    }
    return text;
}

QString CalendarPrefs::readingArrow()
{
    // Arrows are not mirrored in right-to-left text.
    return QLocale().textDirection() == Qt::RightToLeft ? QStringLiteral(" \u2190 ") : QStringLiteral(" \u2192 ");
}

QString CalendarPrefs::displayApiDateRange(const QString &from, const QString &to)
{
    // Each end is converted on its own, so one unreadable end does not stop the other from being
    // formatted.
    return displayApiDate(from) + readingArrow() + displayApiDate(to);
}

QString CalendarPrefs::displayApiDate(const QString &text)
{
    const auto parsed = parseApiDate(text);
    return parsed ? formatDate(parsed->date()) : text;
}

QString CalendarPrefs::displayApiDateForServer(const QString &text)
{
    const auto parsed = parseApiDate(text);
    if (!parsed)
        return text;
    return isJalali() ? JalaliDate::fromGregorian(parsed->date()).toText() : toApiDate(parsed->date());
}
