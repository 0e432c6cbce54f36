#include "app_delegate.h"
#include "main_window.h"

#include "main.h"
#include "presentation/theme/font_preloader.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
    // The system's font configuration is read while Qt starts.
    const FontConfigPreloader fontConfig;
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Norvalt"));
    QApplication::setOrganizationName(QStringLiteral("Norvalt"));
    QApplication::setOrganizationDomain(QStringLiteral("norvalt.desktop"));
    QApplication::setApplicationVersion(QStringLiteral(NORVALT_VERSION));

    // A bad option ends the run before any window opens.
    const StartOptionsParse start = parseStartOptions(QApplication::arguments());
    if (!start.output.isEmpty())
        std::fputs(start.output.toLocal8Bit().constData(), start.exitCode == 0 ? stdout : stderr);
    if (start.exitCode)
        return *start.exitCode;

    // The font list is read while the window is made and the App starts.
    const FontPreloader fonts(&fontConfig);

    AppDelegate::install(app);

    MainWindow window([options = start.options](PluginRegistry &registry, QWidget *rootView) {
        appMain(registry, rootView, options);
    });
    // The App's start-up shows the window once it is sized and centred, so
    // its first frame is the App's first page.
    return app.exec();
}
