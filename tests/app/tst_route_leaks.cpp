// A page opened from the shell and closed again leaves nothing behind: every
// QObject it made is gone, and the heap its answers and widgets freed goes
// back to the system. Every built route of the route table, read at run time.
#include "dev_fixtures_window.h"
#include "live_objects.h"
#include "presentation/route_names/shell_route_names.h"
#include "routes/app_pages.h"

#include <QAbstractEventDispatcher>
#include <QAbstractSocket>
#include <QFile>
#include <QNetworkAccessManager>
#include <QTest>

#include <cstring>
#include <memory>
#include <vector>

class TestRouteLeaks : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();
    void closedPageLeavesNoObject_data();
    void closedPageLeavesNoObject();
    void pageClosedBeforeItsAnswersLeavesNoObject_data();
    void pageClosedBeforeItsAnswersLeavesNoObject();
    void closedPageGivesBackTheHeap();

private:
    void openAndClose(const QString &route);
    // What was made since tracking started and is still alive, but for the
    // network's and the fake server's own.
    QStringList survivors();
    void verifyNoSurvivor();
    DevFixturesWindow window;
};

void TestRouteLeaks::initTestCase()
{
    LiveObjects::install();
    QVERIFY(window.open());
}

void TestRouteLeaks::init()
{
    const QString error = window.reset();
    QVERIFY2(error.isEmpty(), qPrintable(error));
    Router::instance().offAllNamed(ShellRoutes::rootPage);
    QVERIFY(window.app().requestBarrier());
    QTest::qWait(0);
}

void TestRouteLeaks::cleanup() { window.cleanup(); }

void TestRouteLeaks::cleanupTestCase() { window.close(); }

void TestRouteLeaks::closedPageLeavesNoObject_data()
{
    QTest::addColumn<QString>("route");
    const QStringList start = ShellRoutes::startPages();
    for (const RouteEntry &route : AppPages::pages()) {
        if (!start.contains(route.name))
            QTest::newRow(qPrintable(route.name)) << route.name;
    }
}

// Opens the route, lets its answers in, closes it and everything it opened.
void TestRouteLeaks::openAndClose(const QString &route)
{
    Router &router = Router::instance();
    QVERIFY(router.toNamed(route));
    QVERIFY(QTest::qWaitFor([] { return !TestApp::requestsInFlight(); }, 5000));
    QVERIFY(window.app().requestBarrier());
    sheet_test::closeAll();
    while (router.currentRoute() != ShellRoutes::rootPage && router.back()) {
    }
    sheet_test::closeAll();
    QVERIFY(QTest::qWaitFor([] { return !TestApp::requestsInFlight(); }, 5000));
    QVERIFY(window.app().requestBarrier());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TestRouteLeaks::closedPageLeavesNoObject()
{
    QFETCH(QString, route);
    // The first opening fills what is made once for the run (caches, the
    // module's parts).
    openAndClose(route);
    if (QTest::currentTestFailed())
        return;
    LiveObjects::startTracking();
    openAndClose(route);
    verifyNoSurvivor();
}

void TestRouteLeaks::pageClosedBeforeItsAnswersLeavesNoObject_data()
{
    closedPageLeavesNoObject_data();
}

// Closed at once, before its answers came: what it made for the form it had
// not yet shown goes with it, and the late answers make nothing.
void TestRouteLeaks::pageClosedBeforeItsAnswersLeavesNoObject()
{
    QFETCH(QString, route);
    Router &router = Router::instance();
    // Made once for the run.
    openAndClose(route);
    if (QTest::currentTestFailed())
        return;
    LiveObjects::startTracking();
    QVERIFY(router.toNamed(route));
    sheet_test::closeAll();
    while (router.currentRoute() != ShellRoutes::rootPage && router.back()) {
    }
    QVERIFY(QTest::qWaitFor([] { return !TestApp::requestsInFlight(); }, 5000));
    QVERIFY(window.app().requestBarrier());
    sheet_test::closeAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    verifyNoSurvivor();
}

// The network's own thread lets go of a finished request's parts when it
// next runs, later than the page; a slow (instrumented) run waits for it.
void TestRouteLeaks::verifyNoSurvivor()
{
    QStringList left;
    QTRY_VERIFY2_WITH_TIMEOUT((left = survivors()).isEmpty(), qPrintable(left.join(QStringLiteral(", "))), 10000);
}

QStringList TestRouteLeaks::survivors()
{
    QStringList left;
    for (QObject *object : LiveObjects::survivors()) {
        // The loopback server's and the network's connections are kept for
        // the next request.
        if (qobject_cast<QAbstractSocket *>(object))
            continue;
        // A thread pool's workers (long replies are read on helpers) come
        // and go with the pool's expiry, not with a page.
        QObject *thread = qobject_cast<QAbstractEventDispatcher *>(object) ? object->thread() : object;
        if (thread && qstrcmp(thread->metaObject()->className(), "QThreadPoolThread") == 0)
            continue;
        bool kept = false;
        for (QObject *up = object->parent(); up && !kept; up = up->parent())
            kept = up == &window.app().server || up == TestApp::network();
        if (!kept)
            left << QString::fromLatin1(object->metaObject()->className()) + u' ' + object->objectName();
    }
    return left;
}

void TestRouteLeaks::closedPageGivesBackTheHeap()
{
#if !defined(__GLIBC__) || defined(__SANITIZE_ADDRESS__)
    QSKIP("how the heap gives memory back is glibc's own");
#else
    // Anonymous resident memory: the heap's pages in use or kept.
    const auto residentKiB = [] {
        QFile status(QStringLiteral("/proc/self/status"));
        if (!status.open(QIODevice::ReadOnly))
            return qint64(0);
        for (const QByteArray &line : status.readAll().split('\n')) {
            if (line.startsWith("RssAnon:"))
                return line.mid(8).trimmed().split(' ').value(0).toLongLong();
        }
        return qint64(0);
    };
    Router &router = Router::instance();
    QVERIFY(router.toNamed(ShellRoutes::cashChequeHub));
    // What a page's answers leave: many small blocks, touched, then freed;
    // the heap keeps them for the next answer.
    {
        std::vector<std::unique_ptr<char[]>> blocks;
        for (int i = 0; i < 8192; ++i) {
            blocks.emplace_back(new char[1024]);
            std::memset(blocks.back().get(), 1, 1024);
        }
    }
    const qint64 kept = residentKiB();
    QVERIFY(kept > 0);
    QVERIFY(router.back());
    QVERIFY2(QTest::qWaitFor([&] { return residentKiB() < kept - 4 * 1024; }, 3000),
             qPrintable(QStringLiteral("%1 KiB before, %2 KiB after").arg(kept).arg(residentKiB())));
#endif
}

QTEST_MAIN(TestRouteLeaks)
#include "tst_route_leaks.moc"
