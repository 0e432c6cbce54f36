// Screenshots of every route of the native client, in one language, at the
// given window sizes, taken against a running dev server (scripts/screens).
// The pages run in this process with in-memory plug-ins, so the session and
// the language are set without a sign-in, and each grab is QWidget::grab.
#include "core/navigation/router.h"
#include "core/session/session_store.h"
#include "fake_plugins.h"
#include "main.h"
#include "main_window.h"
#include "presentation/route_names/shell_route_names.h"
#include "start_options.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QEventLoop>
#include <QTextStream>
#include <QTimer>
#include <QVariantMap>

#include <QCoro/QCoroTask>

namespace {
// Long enough for the dev server's replies and the first paint of a page.
constexpr int kSettleMs = 1500;
// Shorter than kSettleMs because the page is already loaded by then and only has to lay itself out
// and repaint.
constexpr int kResizeSettleMs = 300;

// Waits in a nested event loop, so network replies, timers and paints are still handled; a plain
// sleep would hold them all back.
void settle(int milliseconds)
{
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

// Drops any entry that is not two positive whole numbers joined by a lowercase x:
// "1280x800,0x600,wide" gives just 1280x800. The result can be empty, which main treats as an
// error.
QList<QSize> parseSizes(const QString &text)
{
    QList<QSize> sizes;
    for (const QString &part : text.split(u',', Qt::SkipEmptyParts)) {
        const QStringList wh = part.split(u'x');
        if (wh.size() == 2 && wh[0].toInt() > 0 && wh[1].toInt() > 0)
            sizes << QSize(wh[0].toInt(), wh[1].toInt());
    }
    return sizes;
}

// "/ops/buy_sell" -> "ops_buy_sell"
// "/ops/journal_voucher?number=12": the route and its arguments.
std::pair<QString, QVariantMap> routeAndArguments(const QString &route)
{
    const qsizetype mark = route.indexOf(u'?');
    if (mark < 0)
        return {route, {}};
    QVariantMap arguments;
    for (const QString &pair : route.mid(mark + 1).split(u'&', Qt::SkipEmptyParts)) {
        const QString key = pair.section(u'=', 0, 0);
        // Takes everything after the first "=", so "a=b=c" gives the key "a" and the value "b=c".
        // Without a "=" the value is empty and stays text.
        const QString value = pair.section(u'=', 1);
        bool number = false;
        const qint64 asNumber = value.toLongLong(&number);
        // A value that parses as a whole number is passed as qint64, so "number=12" arrives as 12
        // and "007" as 7. If a key is repeated, the last value wins.
        arguments.insert(key, number ? QVariant(asNumber) : QVariant(value));
    }
    return {route.left(mark), arguments};
}

// Makes a route usable as a file name: "/ops/journal_voucher?number=12" becomes
// "ops_journal_voucher_number_12", and "/" becomes "root" because nothing is left of it.
QString fileStem(const QString &route)
{
    QString stem = route;
    stem.replace(u'/', u'_').replace(u'?', u'_').replace(u'=', u'_').replace(u'&', u'_');
    while (stem.startsWith(u'_'))
        stem.remove(0, 1);
    return stem.isEmpty() ? QStringLiteral("root") : stem;
}
} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Norvalt"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Saves a screenshot of every route of the native client."));
    parser.addHelpOption();
    const QCommandLineOption serverOption(QStringLiteral("server"), QStringLiteral("The dev server's address."),
                                          QStringLiteral("url"), QStringLiteral("http://127.0.0.1:8080"));
    const QCommandLineOption outOption(QStringLiteral("out"), QStringLiteral("Folder for the PNG files."),
                                       QStringLiteral("dir"), QStringLiteral("screens"));
    const QCommandLineOption languageOption(QStringLiteral("language"), QStringLiteral("Language code (en, fa, ...)."),
                                            QStringLiteral("code"), QStringLiteral("en"));
    const QCommandLineOption sizesOption(QStringLiteral("sizes"), QStringLiteral("Window sizes, WxH separated by commas."),
                                         QStringLiteral("sizes"), QStringLiteral("1920x1080,1280x800,1024x640"));
    const QCommandLineOption routesOption(QStringLiteral("routes"),
                                          QStringLiteral("Routes to take, separated by commas (default: all)."),
                                          QStringLiteral("names"));
    parser.addOptions({serverOption, outOption, languageOption, sizesOption, routesOption});
    // Ends the process itself on --help or an unknown option, so the code below sees only accepted
    // options.
    parser.process(app);

    const QString language = parser.value(languageOption);
    const QList<QSize> sizes = parseSizes(parser.value(sizesOption));
    QStringList routes = parser.isSet(routesOption)
                             ? parser.value(routesOption).split(u',', Qt::SkipEmptyParts)
                             : startRouteNames();
    // The web panel is a web page of the server, not a page of this client.
    routes.removeAll(ShellRoutes::panelWebview);
    QTextStream err(stderr);
    // Later code calls first() on both lists, which must not be empty. Exit code 2 means there was
    // nothing to take, 1 that something failed.
    if (routes.isEmpty() || sizes.isEmpty()) {
        err << "screens: no route or no size to take" << Qt::endl;
        return 2;
    }
    const QDir out(parser.value(outOption));
    if (!QDir().mkpath(out.absolutePath())) {
        err << "screens: cannot make " << out.absolutePath() << Qt::endl;
        return 1;
    }

    // Declared before the window, which holds a reference to it through the registration lambda,
    // so it is destroyed after the window.
    FakePlugins plugins;
    plugins.settings->values.insert(QStringLiteral("app_locale"), language);
    {
        // A stored session: the start renews it with the dev server instead of signing in.
        SessionStore store(plugins.settings, plugins.secureStore);
        // Blocks until the coroutine has finished, so the session is stored before the window is
        // built.
        QCoro::waitFor(store.saveSession(QStringLiteral("dev-access-token"),
                                         parser.value(serverOption) + QStringLiteral("/api/v1"),
                                         QStringLiteral("dev-refresh-token"),
                                         SessionUser{1, QStringLiteral("demo"), QStringLiteral("Demo User"), 1}));
    }

    StartOptions options;
    options.route = routes.first();
    MainWindow window([options](PluginRegistry &registry, QWidget *rootView) { appMain(registry, rootView, options); },
                      [&plugins](PluginRegistry &registry, QWidget *) { plugins.registerAll(registry); });
    window.resize(sizes.first());
    window.show();

    int failures = 0;
    // Runs once app.exec() below has started, because app.exit() has no effect before the main
    // loop is running.
    QTimer::singleShot(0, &app, [&] {
        // The first route comes up after the profile has loaded.
        QEventLoop started;
        QObject::connect(&Router::instance(), &Router::routeChanged, &started, [&](const QString &name) {
            if (name == routes.first())
                started.quit();
        });
        // Ends the wait after 20 seconds if the signal does not come, so the run cannot hang here.
        QTimer::singleShot(20000, &started, &QEventLoop::quit);
        started.exec();
        for (const QString &route : routes) {
            const auto [name, arguments] = routeAndArguments(route);
            // The first route was already opened through the start options, so only the later ones
            // are navigated to. One that cannot be opened is counted and skipped.
            if (route != routes.first() && !Router::instance().offAllNamed(name, arguments)) {
                err << "screens: cannot open " << route << Qt::endl;
                ++failures;
                continue;
            }
            settle(kSettleMs);
            for (const QSize &size : sizes) {
                // resize() does not go below the minimum size, so a minimum wider than 1024 would
                // spoil a 1024x640 shot.
                window.setMinimumSize(QSize(0, 0));
                window.resize(size);
                settle(kResizeSettleMs);
                // For example "ops_buy_sell_en_1280x800.png". The size is the requested one in
                // logical pixels; on a scaled display the image itself has more.
                const QString file = out.filePath(QStringLiteral("%1_%2_%3x%4.png")
                                                      .arg(fileStem(route), language)
                                                      .arg(size.width())
                                                      .arg(size.height()));
                if (!window.grab().save(file)) {
                    err << "screens: cannot write " << file << Qt::endl;
                    ++failures;
                }
            }
        }
        // One failure is enough for exit code 1, though the remaining screenshots are still taken.
        app.exit(failures ? 1 : 0);
    });
    return app.exec();
}
