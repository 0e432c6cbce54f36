#include "routes/web_panel_module.h"

#include "core/navigation/binding.h"
#include "core/navigation/router.h"
#include "presentation/widgets/custom_button.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <QPluginLoader>
#include <QPointer>
#include <QVBoxLayout>

#include <dlfcn.h>

namespace {
// Qt WebEngine shares OpenGL contexts with the window; when it comes with a
// module loaded after the application object exists, this must already be
// set. Set while the App library loads, before any main() runs.
void shareOpenGLContextsForWebEngine()
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
}
Q_CONSTRUCTOR_FUNCTION(shareOpenGLContextsForWebEngine)

struct WebPanelModuleState
{
    QPointer<QObject> root;
    WebPanelModule *module = nullptr;
    QString error;
};

WebPanelModuleState &webPanelModuleState()
{
    static WebPanelModuleState state;
    return state;
}

class WebPanelRouteBinding : public Binding
{
public:
    void dependencies() override
    {
        if (WebPanelModule *module = WebPanelModule::load())
            module->bindDependencies();
    }
};

// Shown when the module cannot be loaded: the route still leads somewhere.
class WebPanelMissingPage : public QWidget
{
public:
    explicit WebPanelMissingPage(const QString &detail)
    {
        setObjectName(QStringLiteral("webPanelMissingPage"));
        auto *layout = new QVBoxLayout(this);
        layout->addStretch();
        auto *title = new QLabel(QStringLiteral("Could not open the accounting panel."), this);
        title->setAlignment(Qt::AlignCenter);
        title->setWordWrap(true);
        auto *text = new QLabel(detail, this);
        text->setObjectName(QStringLiteral("webPanelMissingDetail"));
        text->setAlignment(Qt::AlignCenter);
        text->setWordWrap(true);
        auto *back = new CustomButton(ButtonType::greenFill, QStringLiteral("Back to login"), [] {
            Router::instance().offAllNamed(QStringLiteral("/login"));
        }, std::nullopt, false, std::nullopt, this);
        back->setObjectName(QStringLiteral("panelBackToLogin"));
        layout->addWidget(title);
        layout->addWidget(text);
        layout->addWidget(back, 0, Qt::AlignHCenter);
        layout->addStretch();
        setFocusProxy(back);
    }
};
} // namespace

QString WebPanelModule::filePath()
{
    Dl_info info{};
    if (!dladdr(reinterpret_cast<void *>(&WebPanelModule::filePath), &info) || !info.dli_fname)
        return QStringLiteral(NORVALT_WEB_PANEL_FILE);
    return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath() + QLatin1Char('/')
           + QStringLiteral(NORVALT_WEB_PANEL_FILE);
}

WebPanelModule *WebPanelModule::load()
{
    WebPanelModuleState &state = webPanelModuleState();
    if (state.root)
        return state.module;
    QPluginLoader loader(filePath());
    QObject *root = loader.instance();
    WebPanelModule *module = qobject_cast<WebPanelModule *>(root);
    if (!module) {
        state.error = root ? QStringLiteral("%1 is not the web panel module").arg(loader.fileName())
                           : loader.errorString();
        return nullptr;
    }
    state.root = root;
    state.module = module;
    state.error.clear();
    return module;
}

bool WebPanelModule::isLoaded()
{
    return bool(webPanelModuleState().root);
}

QString WebPanelModule::error()
{
    return webPanelModuleState().error;
}

RouteEntry WebPanelModule::route(const QString &name)
{
    return RouteEntry{name,
                      []() -> QWidget * {
                          if (WebPanelModule *module = load())
                              return module->createPage();
                          return new WebPanelMissingPage(error());
                      },
                      std::make_shared<WebPanelRouteBinding>()};
}
