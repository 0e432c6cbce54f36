/*
 * Runs the desktop host against a real event loop: the window's delayed entry callback and plugin
 * registry, its starting frame, the share dialog, and the way closing the window ends the
 * application. Each test builds its own window or plugin, and the closing test also works on the
 * shared QApplication. The share tests start a coroutine, poll until its dialog is on screen,
 * inspect it, then reject it so that the coroutine can finish.
 */
#include "app_delegate.h"
#include "generated_plugin_registrant.h"
#include "main_window.h"
#include "qt/dialog_share_sheet_plugin.h"
#include "settings_store_plugin.h"
#include "window_manager_plugin.h"

#include <QApplication>
#include <QCoro/QCoroTask>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

class TestHost : public QObject
{
    Q_OBJECT
private slots:
    void registersThirteenPluginsInOrderBeforeEntry();
    void keepsInitialFrameAndInstallsRootView();
    void closingTheWindowQuits();
    void shareSheetShowsTextAsPlainText();
    void shareSheetOpensOnlyWhenOffered_data();
    void shareSheetOpensOnlyWhenOffered();
};

void TestHost::registersThirteenPluginsInOrderBeforeEntry()
{
    QStringList namesAtEntry;
    QWidget *rootAtEntry = nullptr;
    int entries = 0;
    // The callback writes to the three locals by reference, so they are declared before the window
    // and outlive it.
    MainWindow window([&](PluginRegistry &registry, QWidget *rootView) {
        ++entries;
        namesAtEntry = registry.names();
        rootAtEntry = rootView;
    });
    QCOMPARE(entries, 0); // the App starts from the event loop
    QTRY_COMPARE(entries, 1);
    const QStringList expected{
        QStringLiteral("ConnectivityPlugin"),   QStringLiteral("DeviceInfoPlugin"),
        QStringLiteral("FilePickerPlugin"),     QStringLiteral("WebViewPlugin"),
        QStringLiteral("SecureStorePlugin"),    QStringLiteral("PackageInfoPlugin"),
        QStringLiteral("StandardFoldersPlugin"), QStringLiteral("ScreenQueryPlugin"),
        QStringLiteral("ShareSheetPlugin"),     QStringLiteral("SettingsStorePlugin"),
        QStringLiteral("SqlitePlugin"),         QStringLiteral("UrlLauncherPlugin"),
        QStringLiteral("WindowManagerPlugin")};
    // The lists are compared element by element, so order counts as well as content. The names
    // were copied inside the callback, so a plugin registered after entry would be absent from
    // them.
    QCOMPARE(namesAtEntry, expected);
    QCOMPARE(rootAtEntry, window.rootView());
    QVERIFY(window.registry().get<WindowManagerPlugin>() != nullptr);
    QVERIFY(window.registry().get<SettingsStorePlugin>() != nullptr);
}

void TestHost::keepsInitialFrameAndInstallsRootView()
{
    // The window is neither shown nor given a running loop, so the size read below is the one set
    // during construction.
    MainWindow window([](PluginRegistry &, QWidget *) {});
    QCOMPARE(window.size(), QSize(1024, 700));
    QCOMPARE(window.centralWidget(), window.rootView());
}

void TestHost::shareSheetShowsTextAsPlainText()
{
    DialogShareSheetPlugin sheet;
    // The sample is markup on purpose: a QLabel left at its automatic format would take it for
    // rich text and not show the tags.
    const QString text = QStringLiteral("<h1>Total</h1><img src=\"https://x.example/p.png\">");
    bool done = false;
    // The closure is a named local because the coroutine reaches its captures through it, even
    // after a suspension. The two empty arguments are locals of the coroutine for the same reason:
    // they live in its frame across the co_await.
    auto share = [&]() -> QCoro::Task<void> {
        const QStringList none;
        const QString subject;
        auto task = sheet.shareFiles(none, text, subject, true);
        co_await std::move(task);
        done = true;
    };
    // The returned task is dropped, so the done flag is what tells that the coroutine has ended.
    share();
    // Finds the dialog by object name, since the share call does not hand it out. It returns null
    // until the dialog is visible, which lets the check below poll it.
    const auto openSheet = [] {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (w->objectName() == QLatin1String("shareSheet") && w->isVisible())
                return qobject_cast<QDialog *>(w);
        }
        return static_cast<QDialog *>(nullptr);
    };
    QTRY_VERIFY(openSheet());
    QDialog *dialog = openSheet();
    auto *label = dialog->findChild<QLabel *>();
    QVERIFY(label);
    QCOMPARE(label->textFormat(), Qt::PlainText);
    QCOMPARE(label->text(), text);
    // Closing the dialog lets the awaited call return. Waiting for done keeps the plugin and the
    // captured locals alive until the coroutine has finished with them.
    dialog->reject();
    QTRY_VERIFY(done);
}

void TestHost::shareSheetOpensOnlyWhenOffered_data()
{
    QTest::addColumn<bool>("offerOpen");
    QTest::newRow("offered") << true;
    QTest::newRow("withheld") << false;
}

// A file the desktop must never open is shown with its path, without Open.
void TestHost::shareSheetOpensOnlyWhenOffered()
{
    QFETCH(bool, offerOpen);
    DialogShareSheetPlugin sheet;
    bool done = false;
    auto share = [&]() -> QCoro::Task<void> {
        const QStringList paths{QStringLiteral("/tmp/backup_desktop")};
        const QString none;
        // One empty string serves as both text and subject, leaving the path as the only content.
        auto task = sheet.shareFiles(paths, none, none, offerOpen);
        co_await std::move(task);
        done = true;
    };
    share();
    QDialog *dialog = nullptr;
    // The polled lambda also stores what it finds, so dialog is set once this check has passed.
    QTRY_VERIFY([&] {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (w->objectName() == QLatin1String("shareSheet") && w->isVisible())
                dialog = qobject_cast<QDialog *>(w);
        }
        return dialog != nullptr;
    }());
    QStringList shown;
    for (QPushButton *button : dialog->findChildren<QPushButton *>()) {
        // Visibility is asked relative to the dialog, so a button that exists but is hidden does
        // not count as offered.
        if (button->isVisibleTo(dialog))
            shown << button->text();
    }
    QCOMPARE(shown.contains(QStringLiteral("Open")), offerOpen);
    QVERIFY(shown.contains(QStringLiteral("Copy path")));
    dialog->reject();
    QTRY_VERIFY(done);
}

void TestHost::closingTheWindowQuits()
{
    auto *app = qobject_cast<QApplication *>(QCoreApplication::instance());
    AppDelegate::install(*app);
    QVERIFY(app->quitOnLastWindowClosed());
    QVERIFY(AppDelegate::applicationSupportsSecureRestorableState());

    auto *window = new MainWindow([](PluginRegistry &, QWidget *) {});
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QSignalSpy quitSpy(app, &QCoreApplication::aboutToQuit);
    bool loopEnded = false;
    // A zero timer fires only once exec is running; a close made earlier would find no loop to
    // end.
    QTimer::singleShot(0, window, &QWidget::close);
    QTimer::singleShot(5000, app, [&] { if (!loopEnded) app->exit(2); });
    const int rc = app->exec();
    loopEnded = true;
    QCOMPARE(rc, 0);
    QCOMPARE(quitSpy.count(), 1);
}

QTEST_MAIN(TestHost)
#include "tst_host.moc"
