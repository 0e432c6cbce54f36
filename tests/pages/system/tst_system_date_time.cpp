// The administration pages' date-time text: the date through the user's
// calendar, the time without its fraction, "—" for none.

#include "core/calendar/calendar_prefs.h"
#include "core/container/get_it.h"
#include "core/permissions/permission_service.h"
#include "fake_plugins.h"
#include "presentation/pages/system/common/system_date_time.h"

#include <QtTest>

// Feeds systemDateTimeText a table of values and compares the text it gives back. init() builds
// the container anew before each row, and text() writes the row's calendar type into the settings
// store first, so the calendar reaches the function through that shared store and not as an
// argument. The default locale belongs to the whole process, so it is set for each row and put
// back to C at the end.
class TstSystemDateTime : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        getIt.reset();
        m_store = std::make_shared<FakeSettingsStore>();
        getIt.registerSingleton<SettingsStorePlugin>(m_store);
        getIt.registerSingleton<PermissionService>(std::make_shared<PermissionService>());
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }
    void cleanupTestCase()
    {
        getIt.reset();
        QLocale::setDefault(QLocale::c());
    }

    void text_data()
    {
        QTest::addColumn<int>("calendar");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("shown");
        QTest::newRow("fraction cut") << 1 << QVariant("2024-03-05T14:20:11.5") << "2024-03-05 14:20:11";
        QTest::newRow("no fraction") << 1 << QVariant("2024-03-05 14:20:11") << "2024-03-05 14:20:11";
        QTest::newRow("bare date") << 1 << QVariant("2024-03-05") << "2024-03-05";
        // Ten characters make the date; the T alone leaves no time, so no trailing space is
        // expected.
        QTest::newRow("eleven characters") << 1 << QVariant("2024-03-05T") << "2024-03-05";
        QTest::newRow("empty") << 1 << QVariant("") << "\u2014";
        QTest::newRow("null") << 1 << QVariant() << "\u2014";
        QTest::newRow("short text as it came") << 1 << QVariant("2024") << "2024";
        // Type 0 gives the Jalali date: 5 March 2024 is 15 Esfand 1402. The time is not converted,
        // it only loses its .123.
        QTest::newRow("jalali") << 0 << QVariant("2024-03-05T14:20:11.123") << "1402/12/15 14:20:11";
    }
    void text()
    {
        QFETCH(int, calendar);
        QFETCH(QVariant, value);
        QFETCH(QString, shown);
        m_store->setValue(QString::fromLatin1(CalendarPrefs::kCalendarTypeKey), calendar);
        QCOMPARE(systemDateTimeText(value), shown);
    }

private:
    std::shared_ptr<FakeSettingsStore> m_store;
};

QTEST_GUILESS_MAIN(TstSystemDateTime)
#include "tst_system_date_time.moc"
