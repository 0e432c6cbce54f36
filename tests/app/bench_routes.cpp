// Opening pages from the shell: signed in against the fake server in a process
// of its own (this program started again with --server, serving the dev
// fixtures and answering at once), the window at 1280x800 on the root page,
// every built route of the route table is opened in turn as a menu press
// does, then closed. Timed per route: press to the first frame painted once
// the page's answers are all applied (no request left open; to the first
// frame when it asks nothing), and where that time went, idle time apart:
// the loop waiting between the last answer and that frame is time a timer or
// an animation held the page back. The first route loads the feature pages'
// module and is reported apart. The routes are read from the route table at run time, so pages added
// later are walked too.
//
// The walk runs twice. Before each page opens and after it is closed, the live
// QObjects and the open replies are counted (they must come back); resident
// memory and the heap in use are read after each walk.
//
//   bench_routes [walks] [route ...]   default 2 walks of every route; named
//                                      routes alone, to profile them
//   bench_routes --list                prints the routes it walks
//
// NORVALT_BENCH_ROWS=N[,M] fills the fixtures' lists up to N rows and the lists
// of accounts and customers up to M (default 40,300), as a firm's data sizes
// them; 0 serves the fixtures as they are. NORVALT_BENCH_TRACE=1 prints every
// event the loop delivered from the press to that frame (time, length, kind,
// receiver), to find what a page waits on.

#include <QtTest/QtTest>

#include "app_routes.h"
#include "core/network/api_service.h"
#include "core/network/http_client.h"
#include "core/navigation/controller_registry.h"
#include "core/navigation/router.h"
#include "live_objects.h"
#include "presentation/route_names/shell_route_names.h"
#include "presentation/theme/app_theme.h"
#include "presentation/widgets/page/permission_gate.h"
#include "presentation/widgets/utils.h"
#include "resident_memory.h"
#include "routes/app_pages.h"
#include "routes/route_module.h"
#include "test_app.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QMetaEnum>
#include <QNetworkReply>
#include <QPointer>
#include <QProcess>
#include <QThread>
#include <QTimer>
#include <QWindow>

#include <malloc.h>
#include <sys/prctl.h>

#include <csignal>
#include <ctime>

#include <algorithm>
#include <cstdio>
#include <map>
#include <vector>

namespace {
int runServer(int argc, char *argv[])
{
    // Ends with the walk, however the walk ends.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    QCoreApplication app(argc, argv);
    FakeServer server;
    const QStringList rows = qEnvironmentVariable("NORVALT_BENCH_ROWS", QStringLiteral("40,300")).split(u',');
    server.setFixtureRows(rows.value(0).toInt(), rows.value(1).toInt());
    QString error;
    const QString fixtures = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    if (!server.loadFixtures(fixtures, &error)) {
        std::fprintf(stderr, "fixtures did not load: %s\n", qPrintable(error));
        return 1;
    }
    if (!server.listenLocal())
        return 1;
    std::printf("PORT %d\n", int(server.port()));
    std::fflush(stdout);
    return app.exec();
}

// Where an opening's time goes, in ms.
struct Spent
{
    double open = 0;    // binding, controller and page built (the press itself)
    double answers = 0; // replies read and applied
    double layout = 0;  // polish and layout requests
    double paint = 0;   // frames
    double other = 0;   // every other event
    double idle = 0;    // the loop waiting: no event delivered (what is left of the time)
    double idleAfterAnswers = 0; // of that, from the last answer to the frame
    double cpu = 0;     // the GUI thread on a processor; the rest of the time it waited, in an event or between
};

// The GUI thread's processor time: what it did, not what it waited for.
qint64 threadCpuNs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// Times every event the application delivers at the top level, by kind, and
// notes frames and answers.
class TimedApplication : public QApplication
{
public:
    using QApplication::QApplication;

    QElapsedTimer clock;
    Spent spent;
    qint64 pressNs = 0;
    qint64 pressCpuNs = 0;
    qint64 firstAnswerNs = -1;  // when the first reply was done with
    qint64 lastAnswerNs = -1;   // the last one
    qint64 answeredFrameNs = -1; // the first frame with every answer applied
    qint64 firstFrameNs = -1;
    qint64 lastFrameNs = -1;
    qint64 lastActivityNs = 0;  // the last frame or answer
    qint64 busyNs = 0;          // in events since the press
    qint64 busyAfterAnswerNs = 0; // of that, since the last answer
    // The split up to each of those frames.
    Spent atAnsweredFrame;
    Spent atFirstFrame;
    Spent atLastFrame;
    bool tracing = false;
    QStringList trace;
    int depth = 0;

    void reset()
    {
        spent = {};
        atAnsweredFrame = atFirstFrame = atLastFrame = {};
        firstAnswerNs = lastAnswerNs = answeredFrameNs = firstFrameNs = lastFrameNs = -1;
        busyNs = busyAfterAnswerNs = 0;
        trace.clear();
        pressNs = lastActivityNs = clock.nsecsElapsed();
        pressCpuNs = threadCpuNs();
    }

    bool notify(QObject *receiver, QEvent *event) override
    {
        // Other threads (the network's) deliver their own events.
        if (depth > 0 || QThread::currentThread() != thread())
            return QApplication::notify(receiver, event);
        // Sorted before delivery: the receiver may be gone after it.
        const QEvent::Type type = event->type();
        const bool frame = (type == QEvent::UpdateRequest || type == QEvent::Expose)
                           && (receiver->isWindowType()
                               || (receiver->isWidgetType() && static_cast<QWidget *>(receiver)->isWindow()));
        const bool layout = type == QEvent::LayoutRequest || type == QEvent::Polish || type == QEvent::PolishRequest;
        const QPointer<QNetworkReply> reply = qobject_cast<QNetworkReply *>(receiver);
        const bool answer = !reply.isNull();
        const QString traced = tracing && answeredFrameNs < 0 ? describe(receiver, event) : QString();
        const qint64 start = clock.nsecsElapsed();
        ++depth;
        const bool result = QApplication::notify(receiver, event);
        --depth;
        const qint64 end = clock.nsecsElapsed();
        const double ms = double(end - start) / 1e6;
        busyNs += end - start;
        if (lastAnswerNs >= 0)
            busyAfterAnswerNs += end - start;
        if (!traced.isEmpty())
            trace << QStringLiteral("%1 ms  %2 ms  %3").arg(ns2ms(start - pressNs), 8, 'f', 2).arg(ms, 6, 'f', 2).arg(traced);
        if (frame) {
            spent.paint += ms;
            lastFrameNs = end;
            atLastFrame = spent;
            atLastFrame.idle = ns2ms(end - pressNs) - spent.open - ns2ms(busyNs);
            atLastFrame.cpu = ns2ms(threadCpuNs() - pressCpuNs);
            if (firstFrameNs < 0) {
                firstFrameNs = end;
                atFirstFrame = atLastFrame;
            }
            lastActivityNs = end;
            // Painted with every answer in: nothing is still on its way.
            if (firstAnswerNs >= 0 && answeredFrameNs < 0 && !TestApp::requestsInFlight()) {
                answeredFrameNs = end;
                atAnsweredFrame = atLastFrame;
                atAnsweredFrame.idleAfterAnswers = ns2ms(end - lastAnswerNs - busyAfterAnswerNs);
            }
        } else if (layout) {
            spent.layout += ms;
        } else if (answer) {
            spent.answers += ms;
            if (!reply || reply->isFinished()) {
                if (firstAnswerNs < 0)
                    firstAnswerNs = end;
                if (answeredFrameNs < 0) {
                    lastAnswerNs = end;
                    busyAfterAnswerNs = 0;
                }
                lastActivityNs = end;
            }
        } else {
            spent.other += ms;
        }
        return result;
    }

private:
    static double ns2ms(qint64 ns) { return double(ns) / 1e6; }

    static QString describe(QObject *receiver, QEvent *event)
    {
        QString name = QString::fromLatin1(receiver->metaObject()->className());
        if (!receiver->objectName().isEmpty())
            name += u'#' + receiver->objectName();
        QString kind = QString::fromLatin1(QMetaEnum::fromType<QEvent::Type>().valueToKey(event->type()));
        if (event->type() == QEvent::Timer)
            kind += QStringLiteral("(%1)").arg(static_cast<QTimerEvent *>(event)->timerId());
        if (QObject *parent = receiver->parent())
            name += QStringLiteral(" in ") + QString::fromLatin1(parent->metaObject()->className());
        return kind + u' ' + name;
    }
};

TimedApplication *timed() { return static_cast<TimedApplication *>(qApp); }

void pump(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Closes what a page left open over the window: its sheets and dialogs.
void closeDialogs()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *dialog = qobject_cast<QDialog *>(widget); dialog && dialog->isVisible())
            dialog->reject();
    }
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

int openReplies()
{
    const QList<QNetworkReply *> replies = TestApp::network()->findChildren<QNetworkReply *>();
    return int(std::count_if(replies.cbegin(), replies.cend(), [](QNetworkReply *r) { return !r->isFinished(); }));
}

// Lets the page run until no request is open and nothing has been answered or
// painted for quietMs (at most timeoutMs).
void settle(int quietMs = 40, int timeoutMs = 8000)
{
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < timeoutMs) {
        pump(2);
        const qint64 quiet = (timed()->clock.nsecsElapsed() - timed()->lastActivityNs) / 1000000;
        if (!TestApp::requestsInFlight() && quiet >= quietMs)
            return;
    }
}

struct Opening
{
    QString route;
    double ms = 0;        // press to the page painted with its answers
    double answersInMs = 0; // press to its last answer
    double settledMs = 0; // press to the last frame before it went quiet
    bool answered = false;
    Spent spent;
    long objectsLeft = 0; // live QObjects after closing, against before opening
    int repliesLeft = 0;
    QStringList leftBehind; // class names of what stayed
};

double ns2ms(qint64 ns) { return double(ns) / 1e6; }

// A frame's own wait: the window's next update comes some ms after the
// answer asked for it (5 ms on X), longer on a loaded machine.
constexpr double kHeldAfterAnswersMs = 16;
// How long a frame held back after the answers is waited for.
constexpr double kHeldFrameWaitMs = 600;

Opening openAndClose(const QString &route, bool nameSurvivors)
{
    Router &router = Router::instance();
    TimedApplication *app = timed();
    Opening opening;
    opening.route = route;
    const long objectsBefore = LiveObjects::count();
    const int repliesBefore = openReplies();
    if (nameSurvivors)
        LiveObjects::startTracking();

    app->reset();
    const qint64 press = app->pressNs;
    ++app->depth; // events sent while the page is built count as the press
    router.toNamed(route);
    --app->depth;
    app->spent.open = ns2ms(app->clock.nsecsElapsed() - press);
    app->lastActivityNs = app->clock.nsecsElapsed();
    // The first frame always comes; the answers, where the page asked for
    // them, and a frame after them where they changed what shows. A frame
    // held back after the answers (by a timer, an animation) is waited for
    // up to kHeldFrameWaitMs; an answer that changed nothing on screen asks
    // for no frame, and the page was whole at the frame before it.
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 8000) {
        pump(1);
        if (app->answeredFrameNs >= 0)
            break;
        if (TestApp::requestsInFlight())
            continue;
        if (app->firstAnswerNs < 0 && app->firstFrameNs >= 0)
            break;
        if (app->firstAnswerNs >= 0 && ns2ms(app->clock.nsecsElapsed() - app->lastAnswerNs) > kHeldFrameWaitMs)
            break;
    }
    settle();
    opening.answered = app->firstAnswerNs >= 0;
    qint64 done = app->firstFrameNs;
    opening.spent = app->atFirstFrame;
    if (opening.answered && app->answeredFrameNs >= 0) {
        done = app->answeredFrameNs;
        opening.spent = app->atAnsweredFrame;
    } else if (opening.answered && app->lastFrameNs >= 0) {
        done = app->lastFrameNs;
        opening.spent = app->atLastFrame;
    }
    opening.ms = ns2ms(done - press);
    opening.answersInMs = opening.answered ? ns2ms(app->lastAnswerNs - press) : 0;
    opening.settledMs = ns2ms(std::max(app->lastActivityNs, done) - press);
    if (app->tracing) {
        std::printf("%s: from the press (%.1f ms) to the frame with its answers\n", qPrintable(route), opening.spent.open);
        for (const QString &line : std::as_const(app->trace))
            std::printf("  %s\n", qPrintable(line));
    }

    // Back to the shell, whatever the page opened on top of itself.
    closeDialogs();
    while (router.currentRoute() != ShellRoutes::rootPage && router.back()) {
    }
    // Past the router's giving back of the closed page's heap.
    settle(80);
    closeDialogs();
    opening.objectsLeft = LiveObjects::count() - objectsBefore;
    opening.repliesLeft = openReplies() - repliesBefore;
    if (nameSurvivors) {
        std::map<QString, int> names;
        for (QObject *object : LiveObjects::survivors())
            ++names[QString::fromLatin1(object->metaObject()->className())];
        for (const auto &[name, count] : names)
            opening.leftBehind << QStringLiteral("%1 x%2").arg(name).arg(count);
    }
    return opening;
}

// The routes, in the table's order, but the start pages.
QStringList builtRoutes()
{
    const QStringList start = ShellRoutes::startPages();
    QStringList names;
    for (const RouteEntry &route : AppPages::pages()) {
        if (!start.contains(route.name))
            names << route.name;
    }
    return names;
}

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double heapMiB()
{
    const struct mallinfo2 info = mallinfo2();
    return double(info.uordblks + info.hblkhd) / (1024.0 * 1024.0);
}

// Where resident memory lies: anonymous and file pages, the heap's arenas and
// what of them is free.
QString memoryDetail()
{
    QFile status(QStringLiteral("/proc/self/status"));
    QString anon;
    QString file;
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray &line : status.readAll().split('\n')) {
            if (line.startsWith("RssAnon:"))
                anon = QString::number(line.mid(8).trimmed().split(' ').value(0).toDouble() / 1024, 'f', 1);
            else if (line.startsWith("RssFile:"))
                file = QString::number(line.mid(8).trimmed().split(' ').value(0).toDouble() / 1024, 'f', 1);
        }
    }
    const struct mallinfo2 info = mallinfo2();
    const auto mib = [](size_t bytes) { return QString::number(double(bytes) / (1024.0 * 1024.0), 'f', 1); };
    return QStringLiteral("anonymous %1 MiB, files %2 MiB; heap: arenas %3 MiB, of them free %4 MiB (%5 at the top),"
                          " mapped blocks %6 MiB")
        .arg(anon, file, mib(info.arena), mib(info.fordblks), mib(info.keepcost), mib(info.hblkhd));
}

void printWalk(const char *title, const std::vector<Opening> &walk)
{
    std::vector<double> times;
    std::vector<double> settled;
    for (size_t i = 1; i < walk.size(); ++i) {
        times.push_back(walk[i].ms);
        settled.push_back(walk[i].settledMs);
    }
    const double worst = times.empty() ? 0 : *std::max_element(times.begin(), times.end());
    std::printf("%s: %zu routes\n", title, walk.size());
    if (!walk.empty()) {
        std::printf("  first route %s (the pages module loads): %.1f ms (goal <= 200)\n",
                    qPrintable(walk.front().route), walk.front().ms);
    }
    std::printf("  the rest: median %.1f ms (goal <= 50), worst %.1f ms (goal <= 150);"
                " to quiet: median %.1f ms\n",
                median(times), worst, median(settled));
    std::vector<Opening> slowest(walk.begin() + (walk.empty() ? 0 : 1), walk.end());
    std::sort(slowest.begin(), slowest.end(), [](const Opening &a, const Opening &b) { return a.ms > b.ms; });
    std::printf("  slowest (ms: to the page painted with its answers: press / answers / layout / paint / other /"
                " idle, of it idle after the last answer; the GUI thread on a processor; answers in; to quiet):\n");
    for (size_t i = 0; i < std::min<size_t>(10, slowest.size()); ++i) {
        const Opening &o = slowest[i];
        std::printf("    %-40s %6.1f  press %5.1f  answers %5.1f  layout %5.1f  paint %5.1f  other %5.1f"
                    "  idle %5.1f (after answers %5.1f); on a processor %5.1f; in %5.1f; %.1f\n",
                    qPrintable(o.route), o.ms, o.spent.open, o.spent.answers, o.spent.layout, o.spent.paint,
                    o.spent.other, o.spent.idle, o.spent.idleAfterAnswers, o.spent.cpu, o.answersInMs, o.settledMs);
    }
    // A frame waits a few ms for the window's next update; a page held longer
    // after its answers waits on a timer or an animation of its own.
    int held = 0;
    for (size_t i = 1; i < walk.size(); ++i) {
        const Opening &o = walk[i];
        if (o.spent.idleAfterAnswers > kHeldAfterAnswersMs) {
            ++held;
            std::printf("  held after its answers: %s, idle %.1f ms between its last answer and its frame\n",
                        qPrintable(o.route), o.spent.idleAfterAnswers);
        }
    }
    if (held == 0)
        std::printf("  no page idle more than %.0f ms between its answers and its frame\n", kHeldAfterAnswersMs);
    int leaks = 0;
    for (const Opening &o : walk) {
        if (o.objectsLeft > 0 || o.repliesLeft > 0) {
            ++leaks;
            std::printf("  left behind by %s: %ld objects, %d open replies %s\n", qPrintable(o.route), o.objectsLeft,
                        o.repliesLeft, qPrintable(o.leftBehind.join(QStringLiteral(", "))));
        }
    }
    if (leaks == 0)
        std::printf("  every page gave back its objects and replies\n");
    std::fflush(stdout);
}
} // namespace

int main(int argc, char *argv[])
{
    if (argc > 1 && qstrcmp(argv[1], "--server") == 0)
        return runServer(argc, argv);
    LiveObjects::install();
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    TimedApplication qapp(argc, argv);
    qapp.clock.start();
    qapp.tracing = qEnvironmentVariableIntValue("NORVALT_BENCH_TRACE") != 0;
    // A blinking text cursor paints twice a second: no frame of a page's own.
    QApplication::setCursorFlashTime(0);
    if (argc > 1 && qstrcmp(argv[1], "--list") == 0) {
        for (const QString &route : builtRoutes())
            std::printf("%s\n", qPrintable(route));
        return 0;
    }
    const int walks = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 2;

    const QString fixtures = qEnvironmentVariable("NORVALT_DEV_FIXTURES", QStringLiteral(NORVALT_DEV_FIXTURES));
    QProcess serverProcess;
    serverProcess.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    serverProcess.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--server"), fixtures});
    QByteArray announced;
    while (!announced.contains('\n') && serverProcess.waitForReadyRead(10000))
        announced += serverProcess.readAllStandardOutput();
    if (!announced.startsWith("PORT ")) {
        std::fprintf(stderr, "the fake server did not start\n");
        return 1;
    }
    const QString base = QStringLiteral("http://127.0.0.1:%1").arg(announced.mid(5).trimmed().toInt());

    auto app = std::make_unique<TestApp>();
    QWidget root;
    // Drawn as the program draws them: its fonts, palette and style sheet.
    AppThemes::appTheme(QLocale(QStringLiteral("en"))).applyTo(qapp, &root);
    attachAppRoutes(root, QSize(1280, 800));
    root.show();
    Utils::installSnackBarHost(&root);
    root.activateWindow();
    QTest::qWaitForWindowExposed(&root);
    PermissionGate::setLevelLookup({});
    TestApp::run(app->session()->saveSession(QStringLiteral("A1"), base + api(""), QStringLiteral("R1"),
                                             SessionUser{7, QStringLiteral("ali"), {}, 3}));
    Router::instance().offAllNamed(ShellRoutes::rootPage);
    settle(100);

    QStringList routes = builtRoutes();
    if (argc > 2) {
        QStringList named;
        for (int i = 2; i < argc; ++i)
            named << QString::fromLocal8Bit(argv[i]);
        routes = named;
    }
    std::printf("%lld routes built on the %s platform, lists of %s rows; the feature pages' module %s before"
                " the walk\n",
                qlonglong(routes.size()), qPrintable(QGuiApplication::platformName()),
                qPrintable(qEnvironmentVariable("NORVALT_BENCH_ROWS", QStringLiteral("40,300"))),
                LoadableRoutes::featurePages().isLoaded() ? "was loaded already" : "not loaded yet");
    std::vector<long> objectsAfter;
    std::vector<long> rssAfter;
    std::vector<double> heapAfter;
    const long objectsAtStart = LiveObjects::count();
    const long rssAtStart = residentKiB();
    for (int walk = 0; walk < walks; ++walk) {
        std::vector<Opening> openings;
        // The objects a page leaves are named from the second walk on, when
        // first-use caches are filled.
        for (const QString &route : routes)
            openings.push_back(openAndClose(route, walk > 0));
        settle(100);
        objectsAfter.push_back(LiveObjects::count());
        rssAfter.push_back(residentKiB());
        heapAfter.push_back(heapMiB());
        std::printf("after walk %d: %s\n", walk + 1, qPrintable(memoryDetail()));
        printWalk(qPrintable(QStringLiteral("walk %1").arg(walk + 1)), openings);
    }
    std::printf("resident memory: at the root page %.1f MiB", double(rssAtStart) / 1024);
    for (size_t i = 0; i < rssAfter.size(); ++i)
        std::printf(", after walk %zu %.1f MiB (heap in use %.1f MiB, live objects %+ld)", i + 1,
                    double(rssAfter[i]) / 1024, heapAfter[i], objectsAfter[i] - objectsAtStart);
    std::printf("\n");
    if (rssAfter.size() > 1) {
        std::printf("second walk against the first: resident %+.2f %% (goal <= 2 %%), heap in use %+.2f MiB\n",
                    100.0 * double(rssAfter[1] - rssAfter[0]) / double(rssAfter[0]), heapAfter[1] - heapAfter[0]);
    }
    std::fflush(stdout);

    Router::instance().clear();
    ControllerRegistry::instance().releaseAll();
    serverProcess.kill();
    serverProcess.waitForFinished();
    std::_Exit(0);
}
