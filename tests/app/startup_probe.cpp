// Loaded into the shipped program by bench_startup (LD_PRELOAD), so the
// program itself carries nothing for the benchmark. Prints "FIRST_FRAME" once
// the splash page's title has painted, then
// "SIGN_IN rss_kib=<n> modules=<0|1> gl=<0|1>" once the sign-in page's title
// has, and ends the program at once (the teardown is not measured). With
// STARTUP_PROBE_FIRST_FRAME_ONLY set it ends at the first frame.

#include "resident_memory.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>

namespace {
bool mapped(const QByteArray &maps, std::initializer_list<const char *> libraries)
{
    for (const char *library : libraries) {
        if (maps.contains(library))
            return true;
    }
    return false;
}

class StartupProbe : public QObject
{
public:
    using QObject::QObject;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Paint || !watched->isWidgetType())
            return false;
        const QString name = watched->objectName();
        if (!m_framed && name == QLatin1String("splashTitle")) {
            m_framed = true;
            QTimer::singleShot(0, this, [] {
                std::fputs("FIRST_FRAME\n", stdout);
                std::fflush(stdout);
                if (qEnvironmentVariableIsSet("STARTUP_PROBE_FIRST_FRAME_ONLY"))
                    std::_Exit(0);
            });
        } else if (m_framed && !m_signedIn && name == QLatin1String("loginTitle")) {
            m_signedIn = true;
            QTimer::singleShot(0, this, [] {
                QFile file(QStringLiteral("/proc/self/maps"));
                const QByteArray maps = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
                std::printf("SIGN_IN rss_kib=%ld modules=%d gl=%d\n", residentKiB(),
                            int(mapped(maps, {"libQt6WebEngineCore", "libNorvaltPages", "libNorvaltWebPanel"})),
                            int(mapped(maps, {"_dri.so", "libGLX_mesa", "libEGL_mesa"})));
                std::fflush(stdout);
                std::_Exit(0);
            });
        }
        return false;
    }

private:
    bool m_framed = false;
    bool m_signedIn = false;
};

void installStartupProbe()
{
    QCoreApplication *app = QCoreApplication::instance();
    app->installEventFilter(new StartupProbe(app));
}
} // namespace

Q_COREAPP_STARTUP_FUNCTION(installStartupProbe)
