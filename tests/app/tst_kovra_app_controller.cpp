/*
 * Each test builds a KovraAppController over a fake settings store, usually calls changeLocale(),
 * and reads the effects back from process-wide state: the text catalogue in LocalizationScope, the
 * layout direction, the default QLocale, Qt's own translations and the pages of the Router. That
 * state outlives a test, so cleanup() puts it back to English and init() supplies a fresh store. A
 * stored language must be in the store before the controller is constructed, because the tests
 * expect it to be applied by construction alone.
 */
#include "core/navigation/controller_registry.h"
#include "core/navigation/router.h"
#include "fake_plugins.h"
#include "kovra_app_controller.h"
#include "l10n/localization_scope.h"
#include "presentation/route_names/shell_route_names.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

class TestKovraAppController : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void storedLanguageAppliedOnInit_data();
    void storedLanguageAppliedOnInit();
    void changeLocaleSwitchesAndPersists_data();
    void changeLocaleSwitchesAndPersists();
    void sameLanguageIsAppliedAgain();
    void toolkitTextsFollowTheLanguage();
    void openPagesAreRebuilt();
    void pathLikeCodeLoadsNoFile();

private:
    // Shared with the controller, so a test can prepare what is read and inspect what is written
    // through the same object.
    std::shared_ptr<FakeSettingsStore> settings;
};

void TestKovraAppController::init()
{
    settings = std::make_shared<FakeSettingsStore>();
}

void TestKovraAppController::cleanup()
{
    Router::instance().clear();
    ControllerRegistry::instance().releaseAll();
    LocalizationScope::instance()->setLocale(QStringLiteral("en"));
    // Direction and default locale belong to the whole process: without these two lines a test
    // ending in Persian would hand right-to-left layout and fa_IR numbers to the next one.
    QGuiApplication::setLayoutDirection(Qt::LeftToRight);
    QLocale::setDefault(QLocale(QStringLiteral("en_US")));
}

// One code decides three things that need not agree: the catalogue of texts, the direction and the
// number format. "he", for instance, stays "he" in locale() yet reads English texts, runs right to
// left and formats numbers as en_US.
void TestKovraAppController::storedLanguageAppliedOnInit_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("catalogue");
    QTest::addColumn<Qt::LayoutDirection>("direction");
    QTest::addColumn<QString>("numbers");

    // An invalid QVariant stands for an absent key, as the test then skips the insert.
    QTest::newRow("nothing stored") << QVariant() << "en" << "en" << Qt::LeftToRight << "en_US";
    QTest::newRow("en") << QVariant("en") << "en" << "en" << Qt::LeftToRight << "en_US";
    QTest::newRow("fa") << QVariant("fa") << "fa" << "fa" << Qt::RightToLeft << "fa_IR";
    QTest::newRow("tr") << QVariant("tr") << "tr" << "tr" << Qt::LeftToRight << "tr_TR";
    QTest::newRow("ar") << QVariant("ar") << "ar" << "ar" << Qt::RightToLeft << "ar";
    QTest::newRow("af reads left to right") << QVariant("af") << "af" << "af" << Qt::LeftToRight << "fa_IR";
    QTest::newRow("ps") << QVariant("ps") << "ps" << "ps" << Qt::RightToLeft << "fa_IR";
    QTest::newRow("he: English texts, right to left") << QVariant("he") << "he" << "en" << Qt::RightToLeft << "en_US";
    // A code nobody knows is still reported as stored; only its effects fall back to English.
    QTest::newRow("unknown code") << QVariant("xx") << "xx" << "en" << Qt::LeftToRight << "en_US";
}

void TestKovraAppController::storedLanguageAppliedOnInit()
{
    QFETCH(QVariant, stored);
    QFETCH(QString, code);
    QFETCH(QString, catalogue);
    QFETCH(Qt::LayoutDirection, direction);
    QFETCH(QString, numbers);

    if (stored.isValid())
        settings->values.insert(QStringLiteral("app_locale"), stored);
    auto *controller = ControllerRegistry::instance().put(new KovraAppController(settings));

    QCOMPARE(controller->locale(), code);
    QCOMPARE(LocalizationScope::instance()->currentLocale(), catalogue);
    QCOMPARE(QGuiApplication::layoutDirection(), direction);
    // Both sides go through name() because Qt completes a bare language such as "ar" with a
    // territory, so the plain column text would not match.
    QCOMPARE(QLocale().name(), QLocale(numbers).name());
    // Reading alone writes nothing.
    QCOMPARE(settings->values.value(QStringLiteral("app_locale")), stored);
}

void TestKovraAppController::changeLocaleSwitchesAndPersists_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<Qt::LayoutDirection>("direction");
    QTest::addColumn<QString>("numbers");
    QTest::addColumn<double>("sample");
    QTest::addColumn<QString>("formatted");

    // Where the expected text comes from QLocale, the row checks that the default locale was
    // switched, without fixing Qt's digits and separators. The tr and en rows spell them out:
    // 1234.5 becomes 1.234,5 and 1,234.5.
    QTest::newRow("fa") << "fa" << Qt::RightToLeft << "fa_IR" << 1234.5 << QLocale(QStringLiteral("fa_IR")).toString(1234.5);
    QTest::newRow("ar") << "ar" << Qt::RightToLeft << "ar" << 1234.5 << QLocale(QStringLiteral("ar")).toString(1234.5);
    QTest::newRow("ps") << "ps" << Qt::RightToLeft << "fa_IR" << 1234.5 << QLocale(QStringLiteral("fa_IR")).toString(1234.5);
    QTest::newRow("af") << "af" << Qt::LeftToRight << "fa_IR" << 1234.5 << QLocale(QStringLiteral("fa_IR")).toString(1234.5);
    QTest::newRow("tr") << "tr" << Qt::LeftToRight << "tr_TR" << 1234.5 << QStringLiteral("1.234,5");
    QTest::newRow("en") << "en" << Qt::LeftToRight << "en_US" << 1234.5 << QStringLiteral("1,234.5");
}

void TestKovraAppController::changeLocaleSwitchesAndPersists()
{
    QFETCH(QString, code);
    QFETCH(Qt::LayoutDirection, direction);
    QFETCH(QString, numbers);
    QFETCH(double, sample);
    QFETCH(QString, formatted);

    // Starting from another language makes every row a real switch: "en" begins in Persian, the
    // others in English.
    settings->values.insert(QStringLiteral("app_locale"), code == u"en" ? "fa" : "en");
    auto *controller = ControllerRegistry::instance().put(new KovraAppController(settings));
    // The spy is attached after construction, so it counts only what changeLocale() emits.
    QSignalSpy changed(controller, &KovraAppController::localeChanged);

    controller->changeLocale(code);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(controller->locale(), code);
    QCOMPARE(settings->values.value(QStringLiteral("app_locale")).toString(), code);
    QCOMPARE(QGuiApplication::layoutDirection(), direction);
    QCOMPARE(QLocale().name(), QLocale(numbers).name());
    QCOMPARE(QLocale().toString(sample), formatted);
    QCOMPARE(LocalizationScope::instance()->currentLocale(), code);

    // The next start comes back in the chosen language.
    ControllerRegistry::instance().releaseAll();
    // Called by hand to return the global state to English while the store keeps the chosen code.
    // What is read below then comes from the new controller and not from the earlier switch.
    cleanup();
    auto *next = ControllerRegistry::instance().put(new KovraAppController(settings));
    QCOMPARE(next->locale(), code);
    QCOMPARE(QGuiApplication::layoutDirection(), direction);
}

void TestKovraAppController::sameLanguageIsAppliedAgain()
{
    settings->values.insert(QStringLiteral("app_locale"), QStringLiteral("fa"));
    auto *controller = ControllerRegistry::instance().put(new KovraAppController(settings));
    // Emptied after the controller has read it, so finding "fa" again proves that choosing the
    // current language still writes.
    settings->values.clear();
    QSignalSpy changed(controller, &KovraAppController::localeChanged);

    controller->changeLocale(QLocale(QLocale::Persian));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(settings->values.value(QStringLiteral("app_locale")).toString(), QStringLiteral("fa"));
}

void TestKovraAppController::toolkitTextsFollowTheLanguage()
{
    auto *controller = ControllerRegistry::instance().put(new KovraAppController(settings));
    // "QPlatformTheme" is the context of Qt's own standard button texts, so this looks at the
    // toolkit's catalogue and not the application's.
    const QString english = QCoreApplication::translate("QPlatformTheme", "Cancel");
    QCOMPARE(english, QStringLiteral("Cancel"));

    controller->changeLocale(QStringLiteral("fa"));
    const QString persian = QCoreApplication::translate("QPlatformTheme", "Cancel");
    QVERIFY2(persian != english, qPrintable(persian));

    // translate() returns the source text when no installed translator has an entry, so "Cancel"
    // shows that the Persian catalogue no longer answers.
    controller->changeLocale(QStringLiteral("en"));
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), english);
}

void TestKovraAppController::openPagesAreRebuilt()
{
    QWidget root;
    new QVBoxLayout(&root);
    Router &router = Router::instance();
    int builds = 0;
    // The builder captures a local by reference, so it may run only while this test function does.
    router.setRoutes({RouteEntry{ShellRoutes::splash, [&] {
                                     ++builds;
                                     return new QLabel(QString::number(builds));
                                 }}});
    router.attach(&root);
    router.offAllNamed(ShellRoutes::splash);
    auto *controller = ControllerRegistry::instance().put(new KovraAppController(settings));
    // A QPointer becomes null when its page is deleted, so a new page allocated at the old address
    // cannot pass for the old one.
    QPointer<QWidget> before = router.currentPage();
    QSignalSpy rebuilt(&router, &Router::pagesRebuilt);

    controller->changeLocale(QStringLiteral("ar"));
    QCOMPARE(rebuilt.count(), 0); // started, not waited for
    // Runs the event loop for up to a second, which lets the rebuild finish.
    QVERIFY(rebuilt.wait(1000));
    QVERIFY(router.currentPage() != before.data());
    QCOMPARE(router.currentPage()->layoutDirection(), Qt::RightToLeft);
    // Cleared while root is still alive; cleanup() runs only after root and its children are
    // destroyed.
    router.clear();
}

void TestKovraAppController::pathLikeCodeLoadsNoFile()
{
    auto *controller = ControllerRegistry::instance().put(new KovraAppController(settings));
    // Persian first, so that a toolkit catalogue left in place by the next call would show up as a
    // translated "Cancel".
    controller->changeLocale(QStringLiteral("fa"));
    controller->changeLocale(QStringLiteral("../qtbase_fa"));
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));
    QCOMPARE(LocalizationScope::instance()->currentLocale(), QStringLiteral("en"));
}

// The class with Q_OBJECT is defined in this source file, so its moc output has to be included
// below for the test to link.
QTEST_MAIN(TestKovraAppController)
#include "tst_kovra_app_controller.moc"
