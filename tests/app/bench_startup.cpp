// Start-up against a bare Qt Widgets window in its own program (bare_window,
// built beside this benchmark), each in a fresh process: time from process
// start to the first painted frame, and resident memory once the client's
// sign-in page has painted (the bare window's at its first frame).
//
//   bench_startup [runs] [program] runs both, alternating, and prints medians;
//                                 program: another baseline that prints
//                                 "FIRST_FRAME rss_kib=<n>"
//   bench_startup --child app     one client start-up

#include "core/navigation/router.h"
#include "fake_plugins.h"
#include "main.h"
#include "presentation/pages/shell/shell_routes.h"
#include "qt/qt_screen_query_plugin.h"
#include "qt/qt_window_manager_plugin.h"
#include "resident_memory.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMainWindow>
#include <QProcess>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>

namespace {
bool mapped(const QByteArray &library)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(library);
}

// Runs `then` once the watched widget has painted.
class PaintWatch : public QObject
{
public:
    explicit PaintWatch(std::function<void()> then) : m_then(std::move(then)) {}
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, this, m_then);
        }
        return false;
    }

private:
    std::function<void()> m_then;
};

int runApp(int argc, char **argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    auto *rootView = new QWidget(&window);
    new QVBoxLayout(rootView);
    window.setCentralWidget(rootView);
    window.resize(1024, 700);

    // In-memory stores, the real window and screen plug-ins. With no saved
    // session the splash leads to the sign-in page.
    FakePlugins plugins;
    PluginRegistry registry;
    plugins.registerAll(registry);
    registry.registerPlugin(std::make_shared<QtScreenQueryPlugin>());
    registry.registerPlugin(std::make_shared<QtWindowManagerPlugin>(&window));

    PaintWatch firstFrame([] {
        std::fputs("FIRST_FRAME\n", stdout);
        std::fflush(stdout);
    });
    PaintWatch signIn([] {
        std::printf("SIGN_IN rss_kib=%ld modules=%d\n", residentKiB(),
                    int(mapped("libQt6WebEngineCore") || mapped("libNorvaltPages") || mapped("libNorvaltWebPanel")));
        std::fflush(stdout);
        QCoreApplication::exit(0);
    });
    QObject::connect(&Router::instance(), &Router::routeChanged, &app, [&](const QString &name) {
        QWidget *page = Router::instance().currentPage();
        if (!page)
            return;
        if (name == ShellRoutes::splash)
            page->installEventFilter(&firstFrame);
        else if (name == ShellRoutes::login)
            page->installEventFilter(&signIn);
    });
    window.show();
    QTimer::singleShot(0, &window, [&] { appMain(registry, rootView); });
    return app.exec();
}

struct ChildRun
{
    double firstFrameMs = 0;
    long rssKiB = 0;
    bool modules = false;
};

long readRss(const QByteArray &line)
{
    const int at = line.indexOf("rss_kib=");
    return at < 0 ? 0 : line.mid(at + 8).split(' ').value(0).trimmed().toLong();
}

// Times the first frame; with waitForSignIn also reads the sign-in line.
ChildRun runChild(const QString &program, const QStringList &arguments, bool waitForSignIn)
{
    ChildRun run;
    QProcess child;
    QElapsedTimer clock;
    clock.start();
    child.start(program, arguments);
    QByteArray out;
    bool framed = false;
    while (child.waitForReadyRead(30000)) {
        out += child.readAll();
        if (!framed && out.contains("FIRST_FRAME")) {
            run.firstFrameMs = double(clock.nsecsElapsed()) / 1e6;
            framed = true;
        }
        if (framed && (!waitForSignIn || out.contains("SIGN_IN")))
            break;
    }
    for (const QByteArray &line : out.split('\n')) {
        if (line.startsWith(waitForSignIn ? "SIGN_IN" : "FIRST_FRAME")) {
            run.rssKiB = readRss(line);
            run.modules = line.contains("modules=1");
        }
    }
    child.waitForFinished(10000);
    return run;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}
} // namespace

int main(int argc, char **argv)
{
    if (argc == 3 && qstrcmp(argv[1], "--child") == 0)
        return runApp(argc, argv);

    QCoreApplication app(argc, argv);
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
        && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");

    const int runs = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 9;
    const QString self = QCoreApplication::applicationFilePath();
    const QString baseline =
        argc > 2 ? QString::fromLocal8Bit(argv[2]) : QCoreApplication::applicationDirPath() + "/bare_window";
    const QStringList clientArgs{QStringLiteral("--child"), QStringLiteral("app")};
    runChild(baseline, {}, false); // warm the file cache
    runChild(self, clientArgs, true);
    std::vector<double> bareMs, bareRss, clientMs, clientRss, timeRatios, memoryRatios;
    bool modules = false;
    for (int i = 0; i < runs; ++i) {
        const ChildRun bare = runChild(baseline, {}, false);
        const ChildRun client = runChild(self, clientArgs, true);
        bareMs.push_back(bare.firstFrameMs);
        bareRss.push_back(double(bare.rssKiB));
        clientMs.push_back(client.firstFrameMs);
        clientRss.push_back(double(client.rssKiB));
        modules = modules || client.modules;
        // Pair by pair, so a drift in the machine's speed cancels out.
        timeRatios.push_back(client.firstFrameMs / bare.firstFrameMs);
        if (bare.rssKiB > 0)
            memoryRatios.push_back(double(client.rssKiB) / double(bare.rssKiB));
    }
    const double bm = median(bareMs), cm = median(clientMs);
    const double br = median(bareRss) / 1024, cr = median(clientRss) / 1024;
    std::printf("runs: %d\n"
                "bare Qt Widgets window (%s): first frame %.1f ms, resident %.1f MiB (medians)\n"
                "client: first frame %.1f ms; resident at the sign-in page %.1f MiB (medians); "
                "a module (web panel, Qt WebEngine, feature pages) loaded by then: %s\n"
                "start-up ratio: %.2f (median of the pairs' ratios; goal <= 1.50)\n"
                "memory ratio: %.2f (median of the pairs' ratios; goal <= 2.00)\n",
                runs, qPrintable(baseline), bm, br, cm, cr, modules ? "yes" : "no", median(timeRatios),
                memoryRatios.empty() ? 0.0 : median(memoryRatios));
    return 0;
}
