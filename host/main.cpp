#include "app_delegate.h"
#include "main_window.h"

#include "main.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Norvalt"));
    QApplication::setOrganizationName(QStringLiteral("Norvalt"));
    QApplication::setOrganizationDomain(QStringLiteral("norvalt.desktop"));
    QApplication::setApplicationVersion(QStringLiteral(NORVALT_VERSION));
    AppDelegate::install(app);

    MainWindow window([](PluginRegistry &registry, QWidget *rootView) {
        appMain(registry, rootView);
    });
    window.show();
    return app.exec();
}
