// The language and calendar pages through their routes, over the fake server:
// what switches at once on this machine, what goes to the server, and what a
// refusal leaves in place.

#include "app_routes.h"
#include "core/calendar/calendar_prefs.h"
#include "core/container/get_it.h"
#include "core/navigation/controller_registry.h"
#include "core/navigation/router.h"
#include "core/permissions/permission_service.h"
#include "keyboard_driver.h"
#include "kovra_app_controller.h"
#include "l10n/app_localizations.h"
#include "l10n/localization_scope.h"
#include "presentation/pages/system/calendar_settings/calendar_settings_controller.h"
#include "presentation/pages/system/calendar_settings/calendar_settings_page.h"
#include "presentation/pages/system/language_settings/language_settings_controller.h"
#include "presentation/pages/system/language_settings/language_settings_page.h"
#include "presentation/route_names/system_route_names.h"
#include "presentation/widgets/custom_button.h"
#include "presentation/widgets/fields/system_search_select.h"
#include "presentation/widgets/overlays/snack_bar_host.h"
#include "presentation/widgets/sheets/search_select_sheet.h"
#include "presentation/widgets/utils.h"
#include "sheet_test_helpers.h"
#include "test_app.h"

#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

using namespace keyboard_test;

namespace {
// Drives the two settings pages by clicks and keys, then checks every place a choice must reach:
// the stored settings, the permission service, the locale and layout, the snack bars and the
// recorded PUT requests. One TestApp and one root window serve the whole run, and init puts their
// shared state back before each test. Tests that look at the moment before the answer hold the
// PUT, check, then release it. Tests that expect silence pass a request barrier before they count.
const QString kSettingsPath = api("/auth/user/settings");
// Holds 0 for Jalali and 1 for Gregorian. A missing key is a third state, in which the user's
// settings decide.
const QString kCalendarKey = QString::fromLatin1(CalendarPrefs::kCalendarTypeKey);
const QString kLocaleKey = QString::fromLatin1(KovraAppController::kLocaleKey);
} // namespace

class TstLanguageCalendar : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs init and cleanup around every data row, not once per function, so rows cannot
    // lean on what an earlier row left.
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void languageInForceSendsNothing();
    // Qt Test pairs a test with its rows by name alone: the slot called like the test plus _data.
    // Rename both together.
    void applySwitchesAtOnce_data();
    void applySwitchesAtOnce();
    void refusedApplyUndoesNothing_data();
    void refusedApplyUndoesNothing();
    void unknownCodeShowsAsItself();
    void calendarOpensOn_data();
    void calendarOpensOn();
    void gregorianWithTheServerDown();
    void markedRowSendsNothing();

private:
    template<typename Page>
    Page *open(const QString &route);
    bool chooseLanguage(LanguageSettingsPage *page, const QString &code);
    QString lastSnack() const;
    SnackBarType lastSnackType() const;
    // Looked up at each call, so it is valid only from the put in initTestCase until releaseAll in
    // cleanupTestCase.
    KovraAppController *app() const { return ControllerRegistry::instance().find<KovraAppController>(); }

    // Reset by hand in cleanupTestCase, so it is gone before m_root, which lives as long as the
    // test object.
    std::unique_ptr<TestApp> m_app;
    QWidget m_root;
    // Each entry holds the message at 0 and the type at 1.
    std::unique_ptr<QSignalSpy> m_snacks;
};

void TstLanguageCalendar::initTestCase()
{
    m_app = std::make_unique<TestApp>();
    attachAppRoutes(m_root, QSize(1024, 700));
    m_root.show();
    // Must come before the first init, whose spy connects to the host's instance.
    Utils::installSnackBarHost(&m_root);
    // As start-up does: the app controller holds the language.
    ControllerRegistry::instance().put(getIt.get<KovraAppController>());
    QVERIFY(app());
}

void TstLanguageCalendar::init()
{
    m_app->server.reset();
    m_app->signIn();
    app()->changeLocale(QStringLiteral("en"));
    // Removed rather than set to 0, because calendarOpensOn needs the case of no stored choice.
    // gregorianWithTheServerDown leaves a 1 here that would mark the wrong row in the next test.
    m_app->plugins.settings->remove(kCalendarKey);
    getIt.get<PermissionService>()->clear();
    Utils::resetForTest();
    // A new spy for each row, so that an empty one means this row has shown nothing yet.
    m_snacks = std::make_unique<QSignalSpy>(SnackBarHost::instance(), &SnackBarHost::shown);
    // The default answer is success; tests of a refusal set their own reply on the same path
    // afterwards.
    m_app->server.setRoute("PUT", kSettingsPath, FakeReply::json(QJsonObject{{"success", true}}));
    // The keyboard needs the window active again after a sheet.
    m_root.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&m_root));
}

void TstLanguageCalendar::cleanup()
{
    sheet_test::closeAll();
    Router::instance().clear();
    // Objects waiting in deleteLater are destroyed now instead of in the middle of the next test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TstLanguageCalendar::cleanupTestCase()
{
    // The controller is still needed here, so this comes before releaseAll, and TestApp goes last.
    app()->changeLocale(QStringLiteral("en"));
    ControllerRegistry::instance().releaseAll();
    m_app.reset();
}

// Puts the route on top of the company profile, the page a successful language change must return
// to. Gives null when either navigation is refused or the page on top is of another type, so
// callers check it first.
template<typename Page>
Page *TstLanguageCalendar::open(const QString &route)
{
    // A page under it to go back to.
    Router &router = Router::instance();
    if (!router.offAllNamed(SystemRoutes::companyProfile) || !router.toNamed(route))
        return nullptr;
    return qobject_cast<Page *>(router.currentPage());
}

// Only selects; the caller presses Apply. The name to type is taken from the localizations in
// force at the call, and the code must be one the list offers.
bool TstLanguageCalendar::chooseLanguage(LanguageSettingsPage *page, const QString &code)
{
    // By keys: Enter on the select, the language's own name typed into the search, Down, Enter.
    SystemSearchSelect *select = page->languageSelect();
    if (tabTo(select->box()) < 0)
        return false;
    press(Qt::Key_Return);
    QPointer<SearchSelectSheet> sheet = openSelectSheet();
    if (!sheet)
        return false;
    typeKeys(sheet->searchField(), LanguageSettingsController::languageName(AppLocalizations::of(), code));
    QTest::keyClick(sheet->searchField(), Qt::Key_Return);
    // Closing may delete the sheet, so a null pointer counts as closed. The selection is compared
    // only after that.
    return QTest::qWaitFor([&sheet] { return !sheet || !sheet->isVisible(); })
           && page->controller()->selectedLanguage() == code;
}

QString TstLanguageCalendar::lastSnack() const
{
    return m_snacks->isEmpty() ? QString() : m_snacks->last().at(0).toString();
}

// With no snack bar yet this gives info, which no test waits for, so a wait for success or error
// cannot pass early.
SnackBarType TstLanguageCalendar::lastSnackType() const
{
    return m_snacks->isEmpty() ? SnackBarType::info : m_snacks->last().at(1).value<SnackBarType>();
}

void TstLanguageCalendar::languageInForceSendsNothing()
{
    auto *page = open<LanguageSettingsPage>(SystemRoutes::language);
    QVERIFY(page);
    QCOMPARE(page->currentLanguageLabel()->text(), QStringLiteral("English"));
    // Compares the whole list, so the order of the languages is checked too.
    QCOMPARE(page->languageSelect()->itemLabels(),
             (QStringList{"فارسی", "English", "Türkçe", "العربية", "دری", "پښتو"}));
    QTest::mouseClick(page->applyButton()->button(), Qt::LeftButton);
    // Without the barrier, a count of 0 could also mean a PUT still on its way.
    QVERIFY(m_app->requestBarrier());
    QCOMPARE(m_app->server.count("PUT", kSettingsPath), 0);
    QVERIFY(m_snacks->isEmpty());
    QCOMPARE(Router::instance().currentRoute(), SystemRoutes::language);
}

void TstLanguageCalendar::applySwitchesAtOnce_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    // The calendar expected after the switch, since a new language brings its own: en to ps
    // expects 0, en to ar expects 1.
    QTest::addColumn<int>("calendar");
    QTest::addColumn<Qt::LayoutDirection>("direction");
    QTest::newRow("en to af") << "en" << "af" << 0 << Qt::LeftToRight;
    QTest::newRow("en to ar") << "en" << "ar" << 1 << Qt::RightToLeft;
    QTest::newRow("en to ps") << "en" << "ps" << 0 << Qt::RightToLeft;
    QTest::newRow("fa to en") << "fa" << "en" << 1 << Qt::LeftToRight;
}

void TstLanguageCalendar::applySwitchesAtOnce()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(int, calendar);
    QFETCH(Qt::LayoutDirection, direction);
    app()->changeLocale(from);
    // Taken before the switch, because the success message is expected in the language being left:
    // Persian text for fa to en.
    const AppLocalizations &previous = AppLocalizations::of();
    auto *page = open<LanguageSettingsPage>(SystemRoutes::language);
    QVERIFY(page);
    QCOMPARE(page->controller()->currentLanguage(), from);
    QVERIFY(chooseLanguage(page, to));

    // Set before the click, or the default success could answer before the checks below are made.
    FakeHold hold = m_app->server.hold("PUT", kSettingsPath);
    QTest::mouseClick(page->applyButton()->button(), Qt::LeftButton);
    QTRY_COMPARE(hold.caught(), 1);
    // Switched before the server answers.
    QCOMPARE(LocalizationScope::instance()->currentLocale(), to);
    QCOMPARE(qApp->layoutDirection(), direction);
    QCOMPARE(QLocale().name(), QLocale(KovraAppController::formattingLocaleFor(to)).name());
    QCOMPARE(m_app->plugins.settings->getString(kLocaleKey), to);
    // Comparing with an optional tells a stored 0 from a missing key, which matters in the rows
    // that expect 0.
    QCOMPARE(m_app->plugins.settings->getInt(kCalendarKey), std::optional<qint64>(calendar));
    QCOMPARE(getIt.get<PermissionService>()->settings.calendarType, calendar);
    QCOMPARE(CalendarPrefs::currentType(), calendar);
    // Success must not be announced while the server has yet to answer.
    QVERIFY(m_snacks->isEmpty());
    hold.release();

    QTRY_COMPARE(Router::instance().currentRoute(), SystemRoutes::companyProfile);
    QTRY_COMPARE(lastSnack(), previous.sysLangChangedSuccess());
    QCOMPARE(lastSnackType(), SnackBarType::success);
    const QList<RecordedRequest> sent = m_app->server.requests("PUT", kSettingsPath);
    QCOMPARE(sent.size(), 1);
    // The whole body is compared: language and calendar travel in one request, and an extra field
    // would fail.
    QCOMPARE(sent.first().json().toObject(), (QJsonObject{{"language", to}, {"calendarType", calendar}}));
}

void TstLanguageCalendar::refusedApplyUndoesNothing_data()
{
    QTest::addColumn<FakeReply>("reply");
    QTest::addColumn<QString>("message");
    QTest::newRow("server's message") << FakeReply::json(QJsonObject{{"message", "Settings locked"}}, 400)
                                      << "Settings locked";
    // An empty body has no message to quote, so the fixed text is expected, although the app is in
    // Persian by then.
    QTest::newRow("no message") << FakeReply::raw(QByteArray(), 500) << "Error";
}

void TstLanguageCalendar::refusedApplyUndoesNothing()
{
    QFETCH(FakeReply, reply);
    QFETCH(QString, message);
    m_app->server.setRoute("PUT", kSettingsPath, reply);
    auto *page = open<LanguageSettingsPage>(SystemRoutes::language);
    QVERIFY(page);
    QVERIFY(chooseLanguage(page, QStringLiteral("fa")));
    QTest::mouseClick(page->applyButton()->button(), Qt::LeftButton);
    QTRY_COMPARE(lastSnack(), message);
    QCOMPARE(lastSnackType(), SnackBarType::error);
    QCOMPARE(Router::instance().currentRoute(), SystemRoutes::language);
    QCOMPARE(LocalizationScope::instance()->currentLocale(), QStringLiteral("fa"));
    QCOMPARE(qApp->layoutDirection(), Qt::RightToLeft);
    QCOMPARE(m_app->plugins.settings->getString(kLocaleKey), QStringLiteral("fa"));
    // init removed this key, so the 0 was written by Apply and has outlived the refusal.
    QCOMPARE(m_app->plugins.settings->getInt(kCalendarKey), std::optional<qint64>(0));

    // The page was built again in Persian; Apply again sends nothing.
    auto *rebuilt = qobject_cast<LanguageSettingsPage *>(Router::instance().currentPage());
    // Use this pointer from here on; the one opened before the switch belongs to the page that was
    // replaced.
    QVERIFY(rebuilt);
    QTRY_COMPARE(rebuilt->currentLanguageLabel()->text(), QStringLiteral("فارسی"));
    // A click on a busy button might do nothing, and the count below would then prove nothing.
    QVERIFY(!rebuilt->applyButton()->isBusy());
    QTest::mouseClick(rebuilt->applyButton()->button(), Qt::LeftButton);
    QVERIFY(m_app->requestBarrier());
    // The 1 is the refused request. Persian is now both selected and in force, so the second press
    // has no change to send.
    QCOMPARE(m_app->server.count("PUT", kSettingsPath), 1);
}

void TstLanguageCalendar::unknownCodeShowsAsItself()
{
    app()->changeLocale(QStringLiteral("de"));
    auto *page = open<LanguageSettingsPage>(SystemRoutes::language);
    QVERIFY(page);
    // No name is known for this code, so the label falls back to the code. Choosing English from
    // there is still a change and sends one PUT.
    QCOMPARE(page->currentLanguageLabel()->text(), QStringLiteral("de"));
    QVERIFY(chooseLanguage(page, QStringLiteral("en")));
    QTest::mouseClick(page->applyButton()->button(), Qt::LeftButton);
    QTRY_COMPARE(m_app->server.count("PUT", kSettingsPath), 1);
}

void TstLanguageCalendar::calendarOpensOn_data()
{
    // Here -1 stands for no stored choice, since 0 is a real one. With 0 stored and 1 in the
    // settings, Jalali is marked.
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("settings");
    QTest::addColumn<int>("marked");
    QTest::newRow("nothing stored, no settings: Jalali") << -1 << 0 << 0;
    QTest::newRow("the user's settings") << -1 << 1 << 1;
    QTest::newRow("the stored choice wins: Jalali") << 0 << 1 << 0;
    QTest::newRow("the stored choice wins: Gregorian") << 1 << 0 << 1;
}

void TstLanguageCalendar::calendarOpensOn()
{
    QFETCH(int, stored);
    QFETCH(int, settings);
    QFETCH(int, marked);
    if (stored >= 0)
        m_app->plugins.settings->setValue(kCalendarKey, stored);
    getIt.get<PermissionService>()->settings.calendarType = settings;
    auto *page = open<CalendarSettingsPage>(SystemRoutes::calendar);
    QVERIFY(page);
    QCOMPARE(page->jalaliRow()->isChecked(), marked == 0);
    QCOMPARE(page->gregorianRow()->isChecked(), marked == 1);
    // Focus must start on the marked row, as the arrow keys move from there. It can settle after
    // the page opens, hence the wait.
    QTRY_COMPARE(QApplication::focusWidget(), marked == 0 ? page->jalaliRow() : page->gregorianRow());
}

void TstLanguageCalendar::gregorianWithTheServerDown()
{
    m_app->server.setRoute("PUT", kSettingsPath, FakeReply::dropConnection());
    auto *page = open<CalendarSettingsPage>(SystemRoutes::calendar);
    QVERIFY(page);
    const QString jalaliDay = CalendarPrefs::displayApiDate(QStringLiteral("2024-05-01"));
    // Shows that the test starts in Jalali; otherwise the unchanged date expected after the click
    // would prove nothing.
    QCOMPARE(jalaliDay, QStringLiteral("1403/02/12"));
    // Connected before the click so that the rebuild cannot be missed.
    QSignalSpy rebuilt(&Router::instance(), &Router::pagesRebuilt);

    // The hold keeps the request open while the local change is checked; once released, the
    // connection drops.
    FakeHold hold = m_app->server.hold("PUT", kSettingsPath);
    QTest::mouseClick(page->gregorianRow(), Qt::LeftButton);
    QTRY_COMPARE(hold.caught(), 1);
    // Every date follows at once; the open pages are built again.
    QCOMPARE(CalendarPrefs::displayApiDate(QStringLiteral("2024-05-01")), QStringLiteral("2024-05-01"));
    QCOMPARE(m_app->plugins.settings->getInt(kCalendarKey), std::optional<qint64>(1));
    QCOMPARE(getIt.get<PermissionService>()->settings.calendarType, 1);
    QTRY_COMPARE(rebuilt.size(), 1);
    hold.release();

    QTRY_COMPARE(lastSnackType(), SnackBarType::error);
    // A dropped connection brings no server message, so only the presence of a text is checked.
    QVERIFY(!lastSnack().isEmpty());
    auto *shown = qobject_cast<CalendarSettingsPage *>(Router::instance().currentPage());
    QVERIFY(shown);
    QVERIFY(shown->gregorianRow()->isChecked());
    QCOMPARE(m_app->plugins.settings->getInt(kCalendarKey), std::optional<qint64>(1));
    QCOMPARE(CalendarPrefs::currentType(), 1);
}

void TstLanguageCalendar::markedRowSendsNothing()
{
    auto *page = open<CalendarSettingsPage>(SystemRoutes::calendar);
    QVERIFY(page);
    QVERIFY(page->jalaliRow()->isChecked());
    QTest::mouseClick(page->jalaliRow(), Qt::LeftButton);
    QVERIFY(m_app->requestBarrier());
    QCOMPARE(m_app->server.count("PUT", kSettingsPath), 0);
    QVERIFY(m_snacks->isEmpty());

    // The other row by keys: the arrow moves the mark and sends it.
    QTRY_COMPARE(QApplication::focusWidget(), page->jalaliRow());
    // In a group of radio buttons an arrow key checks the neighbour as well as moving the focus.
    QTest::keyClick(page->jalaliRow(), Qt::Key_Down);
    QTRY_COMPARE(lastSnack(), AppLocalizations::of().sysLangCalendarChangedSuccess());
    QCOMPARE(lastSnackType(), SnackBarType::success);
    const QList<RecordedRequest> sent = m_app->server.requests("PUT", kSettingsPath);
    QCOMPARE(sent.size(), 1);
    // Unlike a language change, this sends the calendar alone, and the page stays open afterwards.
    QCOMPARE(sent.first().json().toObject(), (QJsonObject{{"calendarType", 1}}));
    QCOMPARE(Router::instance().currentRoute(), SystemRoutes::calendar);
}

// The class is declared in a .cpp file, so its moc output has to be included at the end here.
QTEST_MAIN(TstLanguageCalendar)
#include "tst_language_calendar.moc"
