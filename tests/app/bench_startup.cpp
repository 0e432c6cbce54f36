// Time from process start to the first painted frame: the client's splash
// route against an empty widgets window, each in a fresh process.
//
//   bench_startup [runs] [program] runs both, alternating, and prints medians;
//                                 program: another empty-window baseline that
//                                 prints FIRST_FRAME (this binary's own empty
//                                 window loads the App's libraries too)
//   bench_startup --child empty   one empty window
//   bench_startup --child app     one client start-up

#include "core/navigation/router.h"
#include "fake_plugins.h"
#include "main.h"
#include "qt/qt_screen_query_plugin.h"
#include "qt/qt_window_manager_plugin.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QPointer>
#include <QProcess>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>

namespace {
// Prints the marker the parent waits for once the watched widget has painted.
class FirstPaint : public QObject
{
public:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, [] {
                std::fputs("FIRST_FRAME\n", stdout);
                std::fflush(stdout);
                QCoreApplication::exit(0);
            });
        }
        return false;
    }
};

int runEmpty(int argc, char **argv)
{
    QApplication app(argc, argv);
    FirstPaint marker;
    QWidget window;
    window.resize(1024, 700);
    window.installEventFilter(&marker);
    window.show();
    return app.exec();
}

int runApp(int argc, char **argv)
{
    QApplication app(argc, argv);
    FirstPaint marker;
    QMainWindow window;
    auto *rootView = new QWidget(&window);
    new QVBoxLayout(rootView);
    window.setCentralWidget(rootView);
    window.resize(1024, 700);

    // In-memory stores, the real window and screen plug-ins.
    FakePlugins plugins;
    PluginRegistry registry;
    plugins.registerAll(registry);
    registry.registerPlugin(std::make_shared<QtScreenQueryPlugin>());
    registry.registerPlugin(std::make_shared<QtWindowManagerPlugin>(&window));

    QObject::connect(&Router::instance(), &Router::routeChanged, &marker, [&marker](const QString &name) {
        if (name == u"/" && Router::instance().currentPage())
            Router::instance().currentPage()->installEventFilter(&marker);
    });
    window.show();
    QTimer::singleShot(0, &window, [&] { appMain(registry, rootView); });
    return app.exec();
}

double runChild(const QString &program, const QStringList &arguments)
{
    QProcess child;
    QElapsedTimer clock;
    clock.start();
    child.start(program, arguments);
    while (child.waitForReadyRead(30000)) {
        if (child.readAll().contains("FIRST_FRAME"))
            break;
    }
    const double ms = double(clock.nsecsElapsed()) / 1e6;
    child.waitForFinished(10000);
    return ms;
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
        return qstrcmp(argv[2], "app") == 0 ? runApp(argc, argv) : runEmpty(argc, argv);

    QCoreApplication app(argc, argv);
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
        && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");

    const int runs = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 9;
    const QString self = QCoreApplication::applicationFilePath();
    const QString baseline = argc > 2 ? QString::fromLocal8Bit(argv[2]) : self;
    const QStringList baselineArgs = argc > 2 ? QStringList() : QStringList{"--child", "empty"};
    const QStringList clientArgs{QStringLiteral("--child"), QStringLiteral("app")};
    runChild(baseline, baselineArgs); // warm the file cache
    runChild(self, clientArgs);
    std::vector<double> empty, client;
    for (int i = 0; i < runs; ++i) {
        empty.push_back(runChild(baseline, baselineArgs));
        client.push_back(runChild(self, clientArgs));
    }
    const double e = median(empty), c = median(client);
    std::printf("runs: %d\nempty window (%s): %.1f ms (median)\nclient splash: %.1f ms (median)\nratio: %.2f\n",
                runs, qPrintable(baseline), e, c, c / e);
    return 0;
}
