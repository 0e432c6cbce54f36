/*
 * Runs the client's start-up and its window set-up against fake plugins and checks the order of
 * steps, the language in force, the window's placement and what gets logged on errors. Most tests
 * go through start, which waits for appMain, and then read the state left in the router, the
 * container and the log; others call setUpWindow or the error hooks directly. The recording fakes
 * write into one shared EventLog, which is how calls to different plugins can be put in one order.
 * All of that shared state outlives a test, so init and cleanup reset it around each one.
 */
#include "core/container/get_it.h"
#include "core/error_hooks.h"
#include "core/log/log_service.h"
#include "core/navigation/controller_registry.h"
#include "core/navigation/router.h"
#include "core/session/session_store.h"
#include "event_barrier.h"
#include "rendered_contrast.h"
#include "fake_plugins.h"
#include "kovra_app_controller.h"
#include "presentation/pages/shell/splash/splash_page_controller.h"
#include "l10n/localization_scope.h"
#include "main.h"
#include "presentation/route_names/shell_route_names.h"
#include "presentation/route_names/system_route_names.h"
#include "presentation/theme/app_theme.h"
#include "task_wait.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QPointer>
#include <QStackedWidget>
#include <QTest>
#include <QVBoxLayout>

#include <QCoro/QCoroTask>
#include <QCoro/QCoroTimer>

#include <stdexcept>

// Start-up events in the order they happen.
struct EventLog
{
    QStringList events;
    // Decided once, by a settings read that finds the event list empty. Should another event come
    // first, it stays false and the order test fails.
    bool containerFilledAtFirstRead = false;
};

// Behaves like the plain fake but notes each key before passing the call on. It keeps a reference
// to the log, so the log must outlive every read.
class RecordingSettings : public FakeSettingsStore
{
public:
    explicit RecordingSettings(EventLog &log) : m_log(log) {}
    bool contains(const QString &key) const override
    {
        record(key);
        return FakeSettingsStore::contains(key);
    }
    QVariant value(const QString &key) const override
    {
        record(key);
        return FakeSettingsStore::value(key);
    }

private:
    // Can be const and still write, because m_log is a reference and the constness of the store
    // does not extend to the object it refers to.
    void record(const QString &key) const
    {
        // Has to run before the event is added below, or the list would no longer be empty at the
        // first read.
        if (m_log.events.isEmpty())
            m_log.containerFilledAtFirstRead =
                getIt.isRegistered<SessionStore>() && getIt.isRegistered<KovraAppController>();
        // Keeps the first read of each key: contains followed by value on one key gives one entry,
        // so its position tells when the key was first needed.
        if (!m_log.events.contains(QStringLiteral("read ") + key))
            m_log.events << QStringLiteral("read ") + key;
    }
    EventLog &m_log;
};

class RecordingWindowManager : public FakeWindowManager
{
public:
    explicit RecordingWindowManager(EventLog &log) : m_log(log) {}
    QCoro::Task<void> ensureInitialized() override
    {
        // Logged when the step is called, not when it completes. The method is no coroutine
        // itself; it hands the base class's task to the caller to await.
        m_log.events << QStringLiteral("window manager ready");
        return FakeWindowManager::ensureInitialized();
    }
    QCoro::Task<void> waitUntilReadyToShow() override
    {
        m_log.events << QStringLiteral("window ready");
        return FakeWindowManager::waitUntilReadyToShow();
    }
    void show() override
    {
        m_log.events << QStringLiteral("window shown");
        FakeWindowManager::show();
    }

private:
    EventLog &m_log;
};

// Fails at setSize, which setUpWindow calls before show, so a skipped remainder can be recognised
// by the window staying invisible.
class FailingWindowManager : public FakeWindowManager
{
public:
    void setSize(const QSize &) override { throw std::runtime_error("window is gone"); }
};

class TestStartup : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void runsTheStepsInOrder();
    void storedLanguageIsInPlaceBeforeTheFirstPage();
    void stopsWhenAnAwaitedStepFails();
    void fieldHintsReadableUnderTheWindowLook();
    void languageSwitchRethemesAndRebuildsPages();
    void windowOptions_data();
    void windowOptions();
    void windowSetUpFailureIsLoggedOnce();
    void frameworkErrorsAreLoggedClipped_data();
    void frameworkErrorsAreLoggedClipped();
    void uncaughtCoroutineErrorIsLoggedOnce();

private:
    void start(PluginRegistry &registry);
    // Finds log lines by their tag between brackets, so the tests can count the lines of one error
    // hook apart from the other's.
    QStringList linesTagged(const char *tag) const;

    std::unique_ptr<QWidget> window;
    // A child of window and deleted with it; it is not valid between cleanup and the next init.
    QWidget *rootView = nullptr;
};

void TestStartup::init()
{
    window = std::make_unique<QWidget>();
    rootView = new QWidget(window.get());
    new QVBoxLayout(rootView);
    // Several tests compare the exact number of logged lines, so lines left from an earlier test
    // would break them.
    LogService::clearForTest();
    // The splash stays while a test looks at it, however slow the start.
    SplashPageController::setDelayMs(3600 * 1000);
}

void TestStartup::cleanup()
{
    // The hooks go first, so messages printed during the teardown are not logged as errors.
    ErrorHooks::uninstall();
    Router::instance().clear();
    ControllerRegistry::instance().releaseAll();
    window.reset();
    getIt.reset();
    // Language, layout direction and default locale belong to the process. The Persian tests
    // change them, and a later test that expects English or left-to-right would otherwise depend
    // on the order of the tests.
    LocalizationScope::instance()->setLocale(QStringLiteral("en"));
    QGuiApplication::setLayoutDirection(Qt::LeftToRight);
    QLocale::setDefault(QLocale(QStringLiteral("en_US")));
    // Carries out pending deleteLater calls now, instead of in the event loop of the next test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TestStartup::start(PluginRegistry &registry)
{
    // Returns when appMain's task has ended. A failed step does not throw out of here:
    // stopsWhenAnAwaitedStepFails calls this too and then inspects what is left.
    task_wait::waitFor(appMain(registry, rootView));
}

QStringList TestStartup::linesTagged(const char *tag) const
{
    return LogService::lines().filter(QStringLiteral(" [%1] ").arg(QLatin1String(tag)));
}

void TestStartup::runsTheStepsInOrder()
{
    EventLog log;
    FakePlugins plugins;
    // The recording fakes must be put in place before registerAll, which hands the current members
    // to the registry.
    plugins.settings = std::make_shared<RecordingSettings>(log);
    auto windowManager = std::make_shared<RecordingWindowManager>(log);
    plugins.windowManager = windowManager;
    PluginRegistry registry;
    plugins.registerAll(registry);

    start(registry);

    // Container, then session, then the app controller's language, then the window.
    QVERIFY(log.containerFilledAtFirstRead);
    // indexOf gives -1 for an event that did not happen. The check that session is at least 0,
    // followed by the chain of comparisons, therefore also proves that each later event took
    // place.
    const int session = log.events.indexOf(QStringLiteral("read accounting_base_url"));
    const int language = log.events.indexOf(QStringLiteral("read app_locale"));
    const int manager = log.events.indexOf(QStringLiteral("window manager ready"));
    const int ready = log.events.indexOf(QStringLiteral("window ready"));
    QVERIFY2(session >= 0 && session < language, qPrintable(log.events.join(", ")));
    QVERIFY2(language < manager && manager < ready, qPrintable(log.events.join(", ")));
    // Showing comes after the ready step, so the window does not appear before it is prepared.
    QVERIFY(log.events.indexOf(QStringLiteral("window shown")) > ready);

    QVERIFY(ErrorHooks::frameworkHookInstalled());
    QVERIFY(ErrorHooks::platformHookInstalled());
    QVERIFY(ControllerRegistry::instance().find<KovraAppController>());
    QCOMPARE(Router::instance().currentRoute(), ShellRoutes::splash);
    QCOMPARE(Router::instance().stack()->parentWidget(), rootView);
    // Applying the stored language before the first page leaves nothing to rebuild.
    QPointer<QWidget> firstPage = Router::instance().currentPage();
    // Lets queued events run, so a page rebuild that was merely scheduled would happen now. A
    // changed page would then fail the comparison with firstPage, which becomes null if that
    // widget is deleted.
    QVERIFY(eventBarrier());
    QCOMPARE(Router::instance().currentPage(), firstPage.data());
    QCOMPARE(window->windowTitle(), QStringLiteral("Norvalt"));
    QVERIFY(windowManager->visible && windowManager->focused);
}

void TestStartup::storedLanguageIsInPlaceBeforeTheFirstPage()
{
    FakePlugins plugins;
    // Stored before start, as a language chosen in an earlier run would be.
    plugins.settings->values.insert(QStringLiteral("app_locale"), QStringLiteral("fa"));
    PluginRegistry registry;
    plugins.registerAll(registry);
    Qt::LayoutDirection directionAtFirstPage = Qt::LeftToRight;
    QString localeAtFirstPage;
    // Samples direction and locale at the first splash and keeps that sample, since a correction
    // made afterwards would hide that the page was built too early.
    const auto connection = connect(&Router::instance(), &Router::routeChanged, this, [&](const QString &name) {
        if (name == ShellRoutes::splash && localeAtFirstPage.isEmpty()) {
            directionAtFirstPage = QGuiApplication::layoutDirection();
            localeAtFirstPage = QLocale().name();
        }
    });

    start(registry);
    // The handler refers to local variables of this test, so it must not stay connected after they
    // are gone.
    disconnect(connection);

    QCOMPARE(directionAtFirstPage, Qt::RightToLeft);
    // The stored code is "fa", while the default locale reports its full name with the territory.
    QCOMPARE(localeAtFirstPage, QStringLiteral("fa_IR"));
    QCOMPARE(LocalizationScope::instance()->currentLocale(), QStringLiteral("fa"));
}

void TestStartup::stopsWhenAnAwaitedStepFails()
{
    // No window manager registered: start-up stops at its step.
    FakePlugins plugins;
    PluginRegistry registry;
    // Registered one by one because registerAll would add the window manager as well.
    registry.registerPlugin(plugins.secureStore);
    registry.registerPlugin(plugins.packageInfo);
    registry.registerPlugin(plugins.screen);
    registry.registerPlugin(plugins.settings);

    // Expects the message as well as silencing it: Qt Test fails the test if no critical message
    // matches the pattern.
    QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QStringLiteral("^Start-up failed: ")));
    start(registry);

    // Neither hook is in place and no route is open, so the steps for both come after the failed
    // one and were not run.
    QVERIFY(!ErrorHooks::frameworkHookInstalled());
    QVERIFY(!ErrorHooks::platformHookInstalled());
    QCOMPARE(Router::instance().currentRoute(), QString());
    // Shown empty, so it can be closed.
    QVERIFY(window->isVisible());
}

// The window's look comes after the first page is drawn; a field's hint must
// still be drawn readable under it, not at the half-tone the style sheet gives.
void TestStartup::fieldHintsReadableUnderTheWindowLook()
{
    FakePlugins plugins;
    PluginRegistry registry;
    plugins.registerAll(registry);
    start(registry);
    window->resize(640, 480);
    window->show();
    // The style sheet arrives some time after start returns. Reading the hint earlier would
    // measure the field without the look under test.
    QTRY_VERIFY(!window->styleSheet().isEmpty());

    auto *field = new QLineEdit(rootView);
    field->setPlaceholderText(QStringLiteral("Enter a voucher no."));
    // A field with a style sheet of its own is the case to check, as it combines its own rules
    // with those of the window.
    field->setStyleSheet(QStringLiteral("QLineEdit { padding: 4px 8px; }"));
    field->setGeometry(8, 8, 240, 36);
    field->show();
    // Brings the field above the page that already fills rootView, so the page does not cover it.
    field->raise();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    const rendered_contrast::Reading reading = rendered_contrast::read(field, 4);
    // On failure the message gives both colours and the ratio with two decimals, so the cause can
    // be seen without a screenshot.
    QVERIFY2(reading.ratio >= 4.5, qPrintable(QStringLiteral("%1 on %2: %3:1")
                                                  .arg(reading.text.name(), reading.ground.name())
                                                  .arg(reading.ratio, 0, 'f', 2)));
}

void TestStartup::languageSwitchRethemesAndRebuildsPages()
{
    FakePlugins plugins;
    PluginRegistry registry;
    plugins.registerAll(registry);
    start(registry);
    const QString english = AppThemes::appTheme(QLocale(QStringLiteral("en"))).font.family();
    const QString persian = AppThemes::appTheme(QLocale(QStringLiteral("fa"))).font.family();
    // If both languages used the same font family, the later font check would pass without any
    // change having happened.
    QVERIFY(english != persian);
    QCOMPARE(QApplication::font().family(), english);
    // Opens a second page, so the rebuild has to restore a history of two entries and not just a
    // single page.
    Router::instance().toNamed(SystemRoutes::language);
    QPointer<QWidget> before = Router::instance().currentPage();
    QSignalSpy rebuilt(&Router::instance(), &Router::pagesRebuilt);

    ControllerRegistry::instance().find<KovraAppController>()->changeLocale(QStringLiteral("fa"));

    // QSignalSpy::wait waits for a signal that is still to come, so this also requires the rebuild
    // to happen after changeLocale has returned.
    QVERIFY(rebuilt.wait(1000));
    QCOMPARE(QApplication::font().family(), persian);
    QCOMPARE(Router::instance().history(), (QStringList{ShellRoutes::splash, SystemRoutes::language}));
    // The history is the same but the widget is new: pages are built again for the new language,
    // not just relabelled.
    QVERIFY(Router::instance().currentPage() != before.data());
    QCOMPARE(Router::instance().currentPage()->layoutDirection(), Qt::RightToLeft);
    QCOMPARE(plugins.settings->values.value(QStringLiteral("app_locale")).toString(), QStringLiteral("fa"));
}

void TestStartup::windowOptions_data()
{
    QTest::addColumn<bool>("fullScreen");
    QTest::addColumn<bool>("maximized");
    QTest::addColumn<bool>("minimized");
    QTest::addColumn<QPoint>("pointer");
    QTest::addColumn<QRect>("secondVisible");
    // The expected top left corner centres a 1024 x 700 window in the visible area. On the
    // primary, x is (1920 - 1024) / 2 = 448 and y is (1040 - 700) / 2 = 170.
    QTest::addColumn<QPoint>("position");
    QTest::addColumn<QStringList>("leadingCalls");

    const QStringList none;
    // Primary: 1920 x 1080 with a visible area of 1920 x 1040. Second: right of it.
    QTest::newRow("normal, pointer on primary")
        << false << false << false << QPoint(10, 10) << QRect(1920, 25, 2560, 1415) << QPoint(448, 170) << none;
    // The area's own origin is added: x is 1920 + (2560 - 1024) / 2 = 2688, and y is 25 + (1415 -
    // 700) / 2 = 382.5, which becomes 382.
    QTest::newRow("pointer on second display")
        << false << false << false << QPoint(2500, 600) << QRect(1920, 25, 2560, 1415) << QPoint(2688, 382) << none;
    // An empty visible area falls back to the display's full bounds: y is (1440 - 700) / 2 = 370
    // instead of 382.
    QTest::newRow("second display without visible area")
        << false << false << false << QPoint(2500, 600) << QRect() << QPoint(2688, 370) << none;
    // A pointer that is on no display falls back to the primary one, hence the same position as in
    // the first row.
    QTest::newRow("pointer outside every display")
        << false << false << false << QPoint(-500, -500) << QRect(1920, 25, 2560, 1415) << QPoint(448, 170) << none;
    // All three states are set at once, so the row also fixes the order in which they are left.
    QTest::newRow("restored full screen, maximised and minimised")
        << true << true << true << QPoint(10, 10) << QRect() << QPoint(448, 170)
        << QStringList{"setFullScreen", "unmaximize", "restore"};
}

void TestStartup::windowOptions()
{
    QFETCH(bool, fullScreen);
    QFETCH(bool, maximized);
    QFETCH(bool, minimized);
    QFETCH(QPoint, pointer);
    QFETCH(QRect, secondVisible);
    QFETCH(QPoint, position);
    QFETCH(QStringList, leadingCalls);

    FakeWindowManager windowManager;
    windowManager.fullScreen = fullScreen;
    windowManager.maximized = maximized;
    windowManager.minimized = minimized;
    FakeScreenQuery screens;
    screens.displays << DisplayInfo{QStringLiteral("second"), QRect(1920, 0, 2560, 1440), secondVisible, 2.0};
    screens.cursor = pointer;

    task_wait::waitFor(setUpWindow(windowManager, screens));

    QCOMPARE(windowManager.rect, QRect(position, QSize(1024, 700)));
    QCOMPARE(windowManager.minimum, QSize(1024, 700));
    QVERIFY(!windowManager.maximum.isValid()); // no maximum
    QVERIFY(!windowManager.fullScreen && !windowManager.maximized && !windowManager.minimized);
    QVERIFY(windowManager.visible && windowManager.focused);
    // The special states are left before the size and position are set, and show and focus come
    // last, so the window appears already in its place.
    const QStringList expected = QStringList{"waitUntilReadyToShow"} + leadingCalls
        + QStringList{"setSize", "setPosition", "setMinimumSize", "setMaximumSize", "show", "focus"};
    QCOMPARE(windowManager.calls, expected);
}

void TestStartup::windowSetUpFailureIsLoggedOnce()
{
    ErrorHooks::installPlatformErrorHook();
    FailingWindowManager windowManager;
    FakeScreenQuery screens;

    // Nobody awaits this task, so its exception goes to the platform hook. The log is read right
    // after without waiting, which needs the fakes to finish without suspending.
    fireAndForget(setUpWindow(windowManager, screens));

    const QStringList lines = linesTagged(ErrorHooks::kPlatformErrorTag);
    QCOMPARE(lines.size(), 1);
    QVERIFY2(lines.first().endsWith(QStringLiteral(" [Uncaught Platform Error] ERROR err=window is gone")),
             qPrintable(lines.first()));
    QVERIFY(!windowManager.visible); // the rest of the set-up is skipped
}

void TestStartup::frameworkErrorsAreLoggedClipped_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("logged");
    // The limit is 120 characters. Text of exactly that length stays whole, while 124 characters
    // are cut to the first 120 plus one ellipsis character (U+2026), giving 121.
    const QString exact(120, u'x');
    QTest::newRow("short") << "layout overflow" << "layout overflow";
    QTest::newRow("exactly 120") << exact << exact;
    QTest::newRow("long") << QString(exact + QStringLiteral("yyyy")) << QString(exact + QChar(0x2026));
}

void TestStartup::frameworkErrorsAreLoggedClipped()
{
    QFETCH(QString, message);
    QFETCH(QString, logged);
    ErrorHooks::installFrameworkErrorHook();

    // Must come before the warning. Qt Test fails the test if the message does not arrive, which
    // proves that the hook passes it on besides logging it.
    QTest::ignoreMessage(QtWarningMsg, qPrintable(message)); // the console report still runs
    // The text goes through "%s", so a percent sign in a message would not be read as a format.
    qWarning("%s", qPrintable(message));

    const QStringList lines = linesTagged(ErrorHooks::kFrameworkErrorTag);
    QCOMPARE(lines.size(), 1);
    QVERIFY2(lines.first().endsWith(QStringLiteral("] ERROR err=") + logged), qPrintable(lines.first()));
}

void TestStartup::uncaughtCoroutineErrorIsLoggedOnce()
{
    // Both hooks are active, so an error reported through each of them would show up as a second
    // line.
    ErrorHooks::installFrameworkErrorHook();
    ErrorHooks::installPlatformErrorHook();
    const QString reason(150, u'z');

    // The text is a parameter and not a capture: a coroutine copies its parameters into its frame,
    // while captures live in the lambda object, which is gone before the sleep ends.
    fireAndForget([](QString text) -> QCoro::Task<int> {
        // Suspends first, so the exception is thrown from the event loop after fireAndForget has
        // returned, unlike the window set-up failure above.
        co_await QCoro::sleepFor(std::chrono::milliseconds(1));
        if (!text.isEmpty())
            throw std::runtime_error(text.toStdString());
        co_return 0;
    }(reason));
    QTRY_COMPARE(linesTagged(ErrorHooks::kPlatformErrorTag).size(), 1);

    const QString line = linesTagged(ErrorHooks::kPlatformErrorTag).first();
    // The 150 characters are cut to 120 plus the ellipsis, the same limit as for framework errors.
    QVERIFY(line.endsWith(QStringLiteral(" err=") + reason.left(120) + QChar(0x2026)));
    // Handled: no framework report of the same error.
    QCOMPARE(LogService::lines().size(), 1);
}

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
