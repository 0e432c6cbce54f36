/*
 * Checks the conversion between Gregorian and Jalali dates and the date texts that CalendarPrefs
 * makes for the screen and the server. CalendarPrefs is called through static functions and takes
 * its settings from elsewhere: the stored calendar type, the profile's type in PermissionService,
 * and the default QLocale. A test therefore sets these first and calls second. The two services
 * are fakes or fresh objects registered in getIt, while the locale belongs to the whole process
 * and has to be put back after a test changes it.
 */
#include "core/calendar/calendar_prefs.h"
#include "core/calendar/jalali_date.h"
#include "core/container/get_it.h"
#include "core/permissions/permission_service.h"
#include "fake_plugins.h"

#include <QtTest>

class TstCalendarPrefs : public QObject
{
    Q_OBJECT
private:
    // The container holds these same two objects, so a change made through the members is what
    // CalendarPrefs sees on its next call.
    std::shared_ptr<FakeSettingsStore> m_store;
    std::shared_ptr<PermissionService> m_permissions;

    // No value removes the key and doesn't write 0, because a stored 0 means Jalali while a
    // missing key hands the choice to the profile.
    void setStoredType(std::optional<int> type)
    {
        if (type)
            m_store->setValue(QStringLiteral("calendar_type"), *type);
        else
            m_store->remove(QStringLiteral("calendar_type"));
    }

private slots:
    void init()
    {
        // Clears the previous row's registrations before the new store and permissions go in, so
        // no stored type carries over.
        getIt.reset();
        m_store = std::make_shared<FakeSettingsStore>();
        m_permissions = std::make_shared<PermissionService>();
        getIt.registerSingleton<SettingsStorePlugin>(m_store);
        getIt.registerSingleton<PermissionService>(m_permissions);
        // Gregorian dates are shown in the digits of the default locale, so it is fixed here and
        // results don't depend on the machine.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }
    void cleanupTestCase()
    {
        getIt.reset();
        QLocale::setDefault(QLocale::c());
    }

    void jalaliConversion_data()
    {
        QTest::addColumn<QDate>("gregorian");
        QTest::addColumn<QString>("jalali");
        QTest::newRow("new year 1403") << QDate(2024, 3, 20) << "1403/01/01";
        // 1403 is a leap year, so its last month has a 30th day and the new year falls on 21 March
        // 2025. The year before ends on the 29th.
        QTest::newRow("last day of 1403") << QDate(2025, 3, 20) << "1403/12/30";
        QTest::newRow("new year 1404") << QDate(2025, 3, 21) << "1404/01/01";
        QTest::newRow("last day of 1402") << QDate(2024, 3, 19) << "1402/12/29";
        QTest::newRow("fifth of farvardin") << QDate(2024, 3, 24) << "1403/01/05";
        // Six months of 31 days make 186 days, and 20 March 2024 plus 186 days is 22 September.
        QTest::newRow("first of mehr") << QDate(2024, 9, 22) << "1403/07/01";
    }

    void jalaliConversion()
    {
        QFETCH(QDate, gregorian);
        QFETCH(QString, jalali);
        const JalaliDate j = JalaliDate::fromGregorian(gregorian);
        QCOMPARE(j.toText(), jalali);
        QCOMPARE(j.toGregorian(), gregorian);
        // Type 0 picks the Jalali display, so the last check takes the same date through the
        // server form and back to the expected text.
        setStoredType(0);
        QCOMPARE(CalendarPrefs::displayApiDate(CalendarPrefs::toApiDate(gregorian)), jalali);
    }

    void monthLengths_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("month");
        QTest::addColumn<int>("days");
        QTest::newRow("1403/01") << 1403 << 1 << 31;
        QTest::newRow("1403/06") << 1403 << 6 << 31;
        QTest::newRow("1403/07") << 1403 << 7 << 30;
        QTest::newRow("1403/11") << 1403 << 11 << 30;
        // The last month is the one whose length depends on the year: 29 days in 1402 and 30 in
        // the leap year 1403.
        QTest::newRow("1402/12 common") << 1402 << 12 << 29;
        QTest::newRow("1403/12 leap") << 1403 << 12 << 30;
    }

    void monthLengths()
    {
        QFETCH(int, year);
        QFETCH(int, month);
        QFETCH(int, days);
        QCOMPARE(JalaliDate::daysInMonth(year, month), days);
    }

    void currentType_data()
    {
        QTest::addColumn<std::optional<int>>("stored");
        QTest::addColumn<int>("profileType");
        QTest::addColumn<int>("expected");
        QTest::addColumn<bool>("jalali");
        // The stored and profile types differ in the first three rows, which shows that the stored
        // one wins.
        QTest::newRow("stored jalali") << std::optional<int>(0) << 1 << 0 << true;
        QTest::newRow("stored gregorian") << std::optional<int>(1) << 0 << 1 << false;
        // The 2 is returned as it was stored, and anything but 0 in these rows counts as
        // Gregorian.
        QTest::newRow("stored 2 is gregorian") << std::optional<int>(2) << 0 << 2 << false;
        QTest::newRow("profile when nothing stored") << std::optional<int>() << 1 << 1 << false;
        QTest::newRow("no profile falls back to jalali") << std::optional<int>() << 0 << 0 << true;
    }

    void currentType()
    {
        QFETCH(std::optional<int>, stored);
        QFETCH(int, profileType);
        QFETCH(int, expected);
        QFETCH(bool, jalali);
        setStoredType(stored);
        m_permissions->settings.calendarType = profileType;
        QCOMPARE(CalendarPrefs::currentType(), expected);
        QCOMPARE(CalendarPrefs::isJalali(), jalali);
    }

    void afterLogoutDatesAreJalali()
    {
        m_permissions->settings.calendarType = 1;
        // clear() takes the profile's type from 1 back to 0. Nothing is stored in this test, so
        // the calendar falls back to Jalali.
        m_permissions->clear();
        QVERIFY(CalendarPrefs::isJalali());
        QCOMPARE(CalendarPrefs::displayApiDate(QStringLiteral("2024-03-20")), QStringLiteral("1403/01/01"));
    }

    void parseApiDate_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("expected");
        QTest::newRow("plain") << "2024-03-20" << QDate(2024, 3, 20);
        QTest::newRow("trimmed") << "  2024-03-20 " << QDate(2024, 3, 20);
        // The date is taken as written. Moving the time to another zone first could shift the day,
        // so the time and offset are ignored.
        QTest::newRow("date-time with zone") << "2024-03-20T23:59:59+03:30" << QDate(2024, 3, 20);
        // The day needs both digits: "2024-03-2" is refused and not read as the 2nd.
        QTest::newRow("nine characters") << "2024-03-2" << QDate();
        QTest::newRow("slashes") << "2024/03/20" << QDate();
        QTest::newRow("blank") << "   " << QDate();
        // A day that doesn't exist is refused and not moved into March.
        QTest::newRow("not a day") << "2024-02-30" << QDate();
    }

    void parseApiDate()
    {
        QFETCH(QString, text);
        QFETCH(QDate, expected);
        const auto parsed = CalendarPrefs::parseApiDate(text);
        // An invalid QDate in a row stands for "no value expected", so one column serves both
        // outcomes.
        QCOMPARE(parsed.has_value(), expected.isValid());
        if (parsed) {
            QCOMPARE(parsed->date(), expected);
            QCOMPARE(parsed->time(), QTime(0, 0));
        }
    }

    void displayApiDateKeepsWhatDoesNotRead_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << QString();
        QTest::newRow("other form") << QStringLiteral("20/03/2024");
    }

    void displayApiDateKeepsWhatDoesNotRead()
    {
        QFETCH(QString, text);
        // Text that can't be read comes back unchanged, so the user sees what the server sent and
        // not a blank.
        QCOMPARE(CalendarPrefs::displayApiDate(text), text);
    }

    void toApiDatePadsAndStaysAscii()
    {
        setStoredType(1);
        // Persian has its own digits, which would show up in the server's form if it were written
        // through the default locale.
        QLocale::setDefault(QLocale(QLocale::Persian, QLocale::Iran));
        QCOMPARE(CalendarPrefs::toApiDate(QDate(2024, 3, 5)), QStringLiteral("2024-03-05"));
        // The year is padded to four digits as well: 999 becomes "0999".
        QCOMPARE(CalendarPrefs::toApiDate(QDate(999, 1, 2)), QStringLiteral("0999-01-02"));
        // The Gregorian display follows the formatting locale's digits.
        QCOMPARE(CalendarPrefs::formatDate(QDate(2024, 3, 5)),
                 QStringLiteral("\u06F2\u06F0\u06F2\u06F4-\u06F0\u06F3-\u06F0\u06F5"));
    }

    // What a body carries beside the server date: the user's calendar, in
    // ASCII digits whatever the language's are; the page's own display beside it.
    void displayDateForServer_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<int>("calendar");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("sent");
        QTest::addColumn<QString>("shown");
        QTest::newRow("English, Jalali") << "en_US" << 0 << "2024-03-24" << "1403/01/05" << "1403/01/05";
        QTest::newRow("Persian, Jalali") << "fa_IR" << 0 << "2024-03-24" << "1403/01/05"
                                         << QStringLiteral("\u06F1\u06F4\u06F0\u06F3/\u06F0\u06F1/\u06F0\u06F5");
        QTest::newRow("Persian, Gregorian") << "fa_IR" << 1 << "2024-03-24" << "2024-03-24"
                                            << QStringLiteral("\u06F2\u06F0\u06F2\u06F4-\u06F0\u06F3-\u06F2\u06F4");
        QTest::newRow("Arabic, Gregorian") << "ar" << 1 << "2024-03-24" << "2024-03-24"
                                           << QStringLiteral("\u0662\u0660\u0662\u0664-\u0660\u0663-\u0662\u0664");
        // Turkish uses ASCII digits, so the text sent and the text shown are the same.
        QTest::newRow("Turkish, Gregorian") << "tr_TR" << 1 << "2024-03-24" << "2024-03-24" << "2024-03-24";
        QTest::newRow("date-time, Persian, Jalali") << "fa_IR" << 0 << "2024-03-20T10:00:00" << "1403/01/01"
                                                    << QStringLiteral("\u06F1\u06F4\u06F0\u06F3/\u06F0\u06F1/\u06F0\u06F1");
        QTest::newRow("empty") << "fa_IR" << 0 << "" << "" << "";
        QTest::newRow("not a date") << "fa_IR" << 0 << "20/03/2024" << "20/03/2024" << "20/03/2024";
    }

    void displayDateForServer()
    {
        QFETCH(QString, locale);
        QFETCH(int, calendar);
        QFETCH(QString, text);
        QFETCH(QString, sent);
        QFETCH(QString, shown);
        setStoredType(calendar);
        QLocale::setDefault(QLocale(locale));
        QCOMPARE(CalendarPrefs::displayApiDateForServer(text), sent);
        QCOMPARE(CalendarPrefs::displayApiDate(text), shown);
        // A failed comparison returns before this line; init then sets the locale again for the
        // next row.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }

    // A range reads from its first date to its last: the arrow points the way the language reads.
    void dateRangeArrowFollowsTheReadingDirection_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("shown");
        QTest::newRow("English") << QLocale(QLocale::English, QLocale::UnitedStates)
                                 << QStringLiteral("2024-03-20 \u2192 2024-03-25");
        QTest::newRow("Turkish") << QLocale(QLocale::Turkish, QLocale::Turkey)
                                 << QStringLiteral("2024-03-20 \u2192 2024-03-25");
        QTest::newRow("Persian") << QLocale(QLocale::Persian, QLocale::Iran)
                                 << QStringLiteral("\u06F2\u06F0\u06F2\u06F4-\u06F0\u06F3-\u06F2\u06F0 \u2190 "
                                                   "\u06F2\u06F0\u06F2\u06F4-\u06F0\u06F3-\u06F2\u06F5");
        // The empty text means that the exact wording isn't compared for this locale; just the
        // arrow is.
        QTest::newRow("Pashto") << QLocale(QLocale::Pashto, QLocale::Afghanistan) << QString();
    }

    void dateRangeArrowFollowsTheReadingDirection()
    {
        QFETCH(QLocale, locale);
        QFETCH(QString, shown);
        setStoredType(1);
        QLocale::setDefault(locale);
        const QString range = CalendarPrefs::displayApiDateRange(QStringLiteral("2024-03-20"), QStringLiteral("2024-03-25"));
        if (!shown.isEmpty())
            QCOMPARE(range, shown);
        // The expected direction comes from QLocale itself, so a further language needs a row and
        // no change here.
        const bool rightToLeft = locale.textDirection() == Qt::RightToLeft;
        QVERIFY2(range.contains(rightToLeft ? u'\u2190' : u'\u2192'), qPrintable(range));
        QCOMPARE(CalendarPrefs::readingArrow(), rightToLeft ? QStringLiteral(" \u2190 ") : QStringLiteral(" \u2192 "));
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }

    void gregorianDisplayInEnglish()
    {
        setStoredType(1);
        QCOMPARE(CalendarPrefs::displayApiDate(QStringLiteral("2024-03-20")), QStringLiteral("2024-03-20"));
    }

    void formatDateTime()
    {
        setStoredType(0);
        // The hour and minute are padded to two digits: 9:05 shows as "09:05" after the Jalali
        // date.
        QCOMPARE(CalendarPrefs::formatDateTime(QDateTime(QDate(2024, 3, 20), QTime(9, 5))),
                 QStringLiteral("1403/01/01 09:05"));
    }
};

QTEST_GUILESS_MAIN(TstCalendarPrefs)
#include "tst_calendar_prefs.moc"
