// Start-up of the shipped program (Norvalt) against a bare Qt Widgets window
// showing one line of text, in a program of its own (bare_window --text), each
// in a fresh process, alternating: time from process start to the first
// painted frame (the client's splash page), and resident memory once the
// client's sign-in page has painted (the bare window's at its first frame).
// Both run offscreen and on an X display: the one in DISPLAY, else an Xvfb
// server started for the run (skipped when there is no Xvfb; scripts/bench
// installs it). Any program that draws text first reads the system's font
// configuration and list, so the window with text is the floor; the window
// that draws none runs beside it for reference.
//
//   bench_startup [runs]
//
// Where a loaded machine makes the times too noisy, the instructions each side
// executes up to its first frame are counted too, under callgrind (when
// valgrind is installed): one run each, the same from run to run.
//
// The client reports its frames through startup_probe, preloaded into it; it
// starts with an empty home folder, so with no saved session the splash leads
// to the sign-in page.

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

namespace {
struct ChildRun
{
    double firstFrameMs = 0;
    long rssKiB = 0;
    bool modules = false;
    bool gl = false;
    bool ok = false;
};

long readField(const QByteArray &line, const QByteArray &field)
{
    const int at = line.indexOf(field + '=');
    return at < 0 ? 0 : line.mid(at + field.size() + 1).split(' ').value(0).trimmed().toLong();
}

// Times the first frame; with waitForSignIn also reads the sign-in line.
ChildRun runChild(const QString &program, const QProcessEnvironment &environment, bool waitForSignIn,
                  const QStringList &arguments = {})
{
    ChildRun run;
    QProcess child;
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::SeparateChannels);
    QElapsedTimer clock;
    clock.start();
    child.start(program, arguments);
    QByteArray out;
    bool framed = false;
    while (child.waitForReadyRead(30000)) {
        out += child.readAllStandardOutput();
        if (!framed && out.contains("FIRST_FRAME")) {
            run.firstFrameMs = double(clock.nsecsElapsed()) / 1e6;
            framed = true;
        }
        if (framed && (!waitForSignIn || out.contains("SIGN_IN")))
            break;
    }
    const QByteArray marker = waitForSignIn ? "SIGN_IN" : "FIRST_FRAME";
    for (const QByteArray &line : out.split('\n')) {
        if (!line.startsWith(marker))
            continue;
        run.rssKiB = readField(line, "rss_kib");
        run.modules = readField(line, "modules") != 0;
        run.gl = readField(line, "gl") != 0;
        run.ok = framed;
    }
    if (!child.waitForFinished(10000)) {
        child.kill();
        child.waitForFinished();
    }
    if (!run.ok)
        std::fprintf(stderr, "%s gave no frame: %s\n", qPrintable(program), child.readAllStandardError().constData());
    return run;
}

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// An Xvfb server for the run, on a display number it picks itself.
class VirtualDisplay
{
public:
    ~VirtualDisplay()
    {
        if (m_server.state() != QProcess::NotRunning) {
            m_server.terminate();
            if (!m_server.waitForFinished(3000))
                m_server.kill();
            m_server.waitForFinished();
        }
    }

    std::optional<QString> start()
    {
        const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        if (xvfb.isEmpty())
            return std::nullopt;
        m_server.start(xvfb, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                              QStringLiteral("0"), QStringLiteral("1280x800x24"), QStringLiteral("-nolisten"),
                              QStringLiteral("tcp")});
        QByteArray number;
        while (!number.contains('\n') && m_server.waitForReadyRead(10000))
            number += m_server.readAllStandardOutput();
        if (!number.contains('\n'))
            return std::nullopt;
        return QStringLiteral(":") + QString::fromLatin1(number.trimmed());
    }

private:
    QProcess m_server;
};

// Instructions executed up to the first frame, counted by callgrind (every
// thread of the program); 0 when valgrind is missing or the run gave no frame.
double countInstructions(const QString &valgrind, const QString &program, QProcessEnvironment environment,
                         const QStringList &arguments = {})
{
    environment.insert(QStringLiteral("STARTUP_PROBE_FIRST_FRAME_ONLY"), QStringLiteral("1"));
    QProcess child;
    child.setProcessEnvironment(environment);
    child.start(valgrind, QStringList{QStringLiteral("--tool=callgrind"), QStringLiteral("--callgrind-out-file=/dev/null"),
                                      program} + arguments);
    // Valgrind runs the program in its own process.
    const qint64 pid = child.waitForStarted() ? child.processId() : 0;
    if (!child.waitForFinished(300000)) {
        child.kill();
        child.waitForFinished();
        return 0;
    }
    if (!child.readAllStandardOutput().contains("FIRST_FRAME"))
        return 0;
    // The program's own count: a process it forks (the D-Bus session bus's
    // launcher on an X display) reports its count too, and may do so first.
    const QByteArray log = child.readAllStandardError();
    const QByteArray marker = "==" + QByteArray::number(pid) + "== Collected : ";
    const int at = log.indexOf(marker);
    return at < 0 ? 0 : log.mid(at + marker.size()).split('\n').value(0).trimmed().toDouble();
}

// Runs both programs in turn and prints the medians and ratios.
void compare(const char *title, const QString &client, const QString &baseline, const QString &probe,
             QProcessEnvironment environment, int runs)
{
    QTemporaryDir home;
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path() + QStringLiteral("/config"));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home.path() + QStringLiteral("/data"));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), home.path() + QStringLiteral("/cache"));
    environment.insert(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1"));
    QProcessEnvironment clientEnvironment = environment;
    clientEnvironment.insert(QStringLiteral("LD_PRELOAD"), probe);

    // The floor: the window with one line of text (what any text costs first,
    // the font configuration and list, which the text-less window never reads).
    const QStringList withText{QStringLiteral("--text")};
    const QString valgrind = QStandardPaths::findExecutable(QStringLiteral("valgrind"));
    double bareInstructions = 0;
    double clientInstructions = 0;
    if (!valgrind.isEmpty()) {
        bareInstructions = countInstructions(valgrind, baseline, environment, withText);
        clientInstructions = countInstructions(valgrind, client, clientEnvironment);
    }

    runChild(baseline, environment, false); // warm the file cache
    runChild(baseline, environment, false, withText);
    runChild(client, clientEnvironment, true);
    std::vector<double> bareMs, bareRss, textMs, clientMs, clientRss, timeRatios, textRatios, memoryRatios;
    bool modules = false;
    bool gl = false;
    for (int i = 0; i < runs; ++i) {
        const ChildRun bare = runChild(baseline, environment, false);
        const ChildRun text = runChild(baseline, environment, false, withText);
        const ChildRun run = runChild(client, clientEnvironment, true);
        if (!bare.ok || !text.ok || !run.ok)
            continue;
        textMs.push_back(text.firstFrameMs);
        // Pair by pair, so a drift in the machine's speed cancels out.
        textRatios.push_back(run.firstFrameMs / text.firstFrameMs);
        bareMs.push_back(bare.firstFrameMs);
        bareRss.push_back(double(bare.rssKiB));
        clientMs.push_back(run.firstFrameMs);
        clientRss.push_back(double(run.rssKiB));
        modules = modules || run.modules;
        gl = gl || run.gl;
        timeRatios.push_back(run.firstFrameMs / bare.firstFrameMs);
        if (bare.rssKiB > 0)
            memoryRatios.push_back(double(run.rssKiB) / double(bare.rssKiB));
    }
    const auto [lowText, highText] = std::minmax_element(textRatios.begin(), textRatios.end());
    std::printf("%s, %zu of %d runs:\n"
                "  bare Qt Widgets window: first frame %.1f ms, resident %.1f MiB (medians)\n"
                "  Norvalt: first frame %.1f ms; resident at the sign-in page %.1f MiB (medians)\n"
                "  loaded by the sign-in page: a module (web panel, Qt WebEngine, feature pages) %s,"
                " an OpenGL driver %s\n"
                "  the bare window with one line of text: first frame %.1f ms\n"
                "  start-up ratio against it: %.2f (median of the pairs' ratios, %.2f to %.2f; goal <= 1.20)\n"
                "  against the window that draws no text, for reference: %.2f\n"
                "  memory ratio: %.2f (median of the pairs' ratios; goal <= 2.00)\n",
                title, timeRatios.size(), runs, median(bareMs), median(bareRss) / 1024, median(clientMs),
                median(clientRss) / 1024, modules ? "yes" : "no", gl ? "yes" : "no", median(textMs),
                median(textRatios), textRatios.empty() ? 0.0 : *lowText, textRatios.empty() ? 0.0 : *highText,
                median(timeRatios), median(memoryRatios));
    if (bareInstructions > 0 && clientInstructions > 0) {
        std::printf("  instructions to the first frame (callgrind): bare window with text %.1f M, Norvalt %.1f M, ratio %.2f\n",
                    bareInstructions / 1e6, clientInstructions / 1e6, clientInstructions / bareInstructions);
    } else {
        std::printf("  instructions to the first frame: not counted (valgrind %s)\n",
                    valgrind.isEmpty() ? "not installed" : "gave no count");
    }
    std::fflush(stdout);
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 9;
    const QDir here(QCoreApplication::applicationDirPath());
    const QString baseline = here.filePath(QStringLiteral("bare_window"));
    const QString probe = QStringLiteral(NORVALT_STARTUP_PROBE);
    const QString client = QStringLiteral(NORVALT_PROGRAM);
    for (const QString &file : {baseline, probe, client}) {
        if (!QFile::exists(file)) {
            std::fprintf(stderr, "missing %s: build the bench_startup target\n", qPrintable(file));
            return 1;
        }
    }

    QProcessEnvironment offscreen = QProcessEnvironment::systemEnvironment();
    offscreen.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    compare("offscreen", client, baseline, probe, offscreen, runs);

    VirtualDisplay xvfb;
    QString display = qEnvironmentVariable("DISPLAY");
    const char *where = "X display (DISPLAY)";
    if (display.isEmpty()) {
        const std::optional<QString> started = xvfb.start();
        if (!started) {
            std::printf("X display: skipped (no DISPLAY and no Xvfb; scripts/bench installs it)\n");
            return 0;
        }
        display = *started;
        where = "X display (Xvfb)";
    }
    QProcessEnvironment x11 = QProcessEnvironment::systemEnvironment();
    x11.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    x11.insert(QStringLiteral("DISPLAY"), display);
    compare(where, client, baseline, probe, x11, runs);
    return 0;
}
