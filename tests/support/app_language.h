#pragma once

// The language and calendar a test runs in, set as the program sets them when
// a user chooses them: the texts, the reading direction and the number and
// date locale of the language, whatever the machine's own locale is.
// Header-only, as test_app.h.

#include "core/calendar/calendar_prefs.h"
#include "core/container/get_it.h"
#include "kovra_app_controller.h"
#include "l10n/localization_scope.h"
#include "settings_store_plugin.h"

#include <QGuiApplication>
#include <QLocale>
#include <QScopeGuard>
#include <QString>
#include <QTest>

namespace app_language {

// "en", "fa", "tr", "ar", "ps" or "af", applied as the language page does.
inline void use(const QString &code)
{
    KovraAppController(nullptr).changeLocale(code);
}

// The language as use() sets it but kept nowhere, for the rest of the case:
// needs no signed-in app.
inline void show(const QString &code)
{
    LocalizationScope::instance()->setLocale(code);
    QLocale::setDefault(QLocale(KovraAppController::formattingLocaleFor(code)));
    QGuiApplication::setLayoutDirection(KovraAppController::layoutDirectionFor(code));
}

// The same for one scope: the guard it answers puts English back.
[[nodiscard]] inline auto scoped(const QString &code)
{
    const QLocale before;
    show(code);
    return qScopeGuard([before] {
        show(QStringLiteral("en"));
        QLocale::setDefault(before);
    });
}

// 0 Jalali, anything else Gregorian, as the calendar page keeps it.
inline void useCalendar(int type)
{
    getIt.get<SettingsStorePlugin>()->setValue(QString::fromLatin1(CalendarPrefs::kCalendarTypeKey), type);
}

// English and the calendar of the signed-in user's profile again.
inline void reset()
{
    use(QStringLiteral("en"));
    getIt.get<SettingsStorePlugin>()->remove(QString::fromLatin1(CalendarPrefs::kCalendarTypeKey));
}

// A body's date beside its display form, in each language and calendar:
// the columns language, calendar and dateShow (what the body carries for
// 2024-03-24, the 5th of Farvardin 1403), and shown (what the page shows).
inline void addDateRows()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("calendar");
    QTest::addColumn<QString>("dateShow");
    QTest::addColumn<QString>("shown");
    QTest::newRow("English, Gregorian") << "en" << 1 << "2024-03-24" << "2024-03-24";
    QTest::newRow("English, Jalali") << "en" << 0 << "1403/01/05" << "1403/01/05";
    QTest::newRow("Persian, Gregorian") << "fa" << 1 << "2024-03-24"
                                        << QStringLiteral("\u06F2\u06F0\u06F2\u06F4-\u06F0\u06F3-\u06F2\u06F4");
    QTest::newRow("Persian, Jalali") << "fa" << 0 << "1403/01/05"
                                     << QStringLiteral("\u06F1\u06F4\u06F0\u06F3/\u06F0\u06F1/\u06F0\u06F5");
}

} // namespace app_language
