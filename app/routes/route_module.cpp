#include "routes/route_module.h"

#include "core/navigation/binding.h"
#include "core/navigation/router.h"
#include "presentation/route_names/shell_route_names.h"
#include "presentation/widgets/plain_label.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QOpenGLContext>
#include <QPluginLoader>
#include <QPushButton>
#include <QVBoxLayout>

#include <dlfcn.h>

QT_BEGIN_NAMESPACE
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext *context);
QT_END_NAMESPACE

namespace {
QOpenGLContext *sharedOpenGLContext = nullptr;

void releaseSharedOpenGLContext()
{
    if (QOpenGLContext::globalShareContext() == sharedOpenGLContext)
        qt_gl_set_global_share_context(nullptr);
    delete sharedOpenGLContext;
    sharedOpenGLContext = nullptr;
}

// Qt WebEngine draws through an OpenGL context shared with the windows'. It
// is made here, just before the panel's module loads, as Qt WebEngine makes
// it when it is loaded after the application object: asking for it at start
// (Qt::AA_ShareOpenGLContexts) would load the GL driver on every start, and
// most runs never open the panel. No window draws with OpenGL before the
// panel, so none misses the sharing.
void shareOpenGLContextsForWebEngine()
{
    if (QOpenGLContext::globalShareContext() || !qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return;
    sharedOpenGLContext = new QOpenGLContext;
    sharedOpenGLContext->setFormat(QSurfaceFormat::defaultFormat());
    // Without OpenGL the context stays invalid and the engine draws in software.
    sharedOpenGLContext->create();
    qAddPostRoutine(releaseSharedOpenGLContext);
    qt_gl_set_global_share_context(sharedOpenGLContext);
    // For the classes that ask for sharing by the attribute. Qt warns that it
    // comes after the application object; Qt WebEngine sets it the same way
    // when it is loaded late.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
}

// Runs the binding of the module's entry, loading the module first.
class ModuleRouteBinding : public Binding
{
public:
    ModuleRouteBinding(LoadableRoutes *routes, QString name) : m_routes(routes), m_name(std::move(name)) {}
    void dependencies() override
    {
        if (const RouteEntry *entry = m_routes->entry(m_name); entry && entry->binding)
            entry->binding->dependencies();
    }

private:
    LoadableRoutes *m_routes;
    QString m_name;
};

// Shown when a module cannot be loaded: the route still leads somewhere.
class ModuleMissingPage : public QWidget
{
public:
    ModuleMissingPage(const QString &title, const QString &detail)
    {
        setObjectName(QStringLiteral("moduleMissingPage"));
        auto *outer = new QVBoxLayout(this);
        outer->addStretch();
        auto *column = new QWidget(this);
        // A fixed width lets the wrapped lines take the height they need.
        column->setFixedWidth(360);
        auto *layout = new QVBoxLayout(column);
        auto *heading = new PlainLabel(title, column);
        heading->setAlignment(Qt::AlignCenter);
        heading->setWordWrap(true);
        auto *text = new PlainLabel(detail, column);
        text->setObjectName(QStringLiteral("moduleMissingDetail"));
        text->setProperty("kitText", QStringLiteral("slate"));
        text->setAlignment(Qt::AlignCenter);
        text->setWordWrap(true);
        m_back = new QPushButton(QStringLiteral("Back to login"), column);
        m_back->setObjectName(QStringLiteral("panelBackToLogin"));
        m_back->setProperty("kitButton", QStringLiteral("filled"));
        m_back->setMinimumHeight(44);
        m_back->setAutoDefault(true); // Enter presses it
        QObject::connect(m_back, &QPushButton::clicked, m_back,
                         [] { Router::instance().offAllNamed(ShellRoutes::login); });
        layout->addWidget(heading);
        layout->addWidget(text);
        layout->addSpacing(8);
        layout->addWidget(m_back);
        outer->addWidget(column, 0, Qt::AlignHCenter);
        outer->addStretch();
    }

protected:
    void showEvent(QShowEvent *event) override
    {
        QWidget::showEvent(event);
        m_back->setFocus();
    }

private:
    QPushButton *m_back = nullptr;
};
} // namespace

LoadableRoutes::LoadableRoutes(const char *fileName, const char *unavailableTitle, void (*beforeLoad)())
    : m_fileName(fileName), m_unavailableTitle(unavailableTitle), m_beforeLoad(beforeLoad)
{
}

LoadableRoutes &LoadableRoutes::webPanel()
{
    static LoadableRoutes routes(NORVALT_WEB_PANEL_FILE, "Could not open the accounting panel.",
                                  shareOpenGLContextsForWebEngine);
    return routes;
}

LoadableRoutes &LoadableRoutes::featurePages()
{
    static LoadableRoutes routes(NORVALT_FEATURE_PAGES_FILE, "Could not open this page.");
    return routes;
}

QString LoadableRoutes::filePath() const
{
    Dl_info info{};
    const QString file = QString::fromLatin1(m_fileName);
    if (!dladdr(reinterpret_cast<void *>(&LoadableRoutes::webPanel), &info) || !info.dli_fname)
        return file;
    return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath() + QLatin1Char('/') + file;
}

RouteModule *LoadableRoutes::load()
{
    if (m_module)
        return m_module;
    if (m_beforeLoad)
        m_beforeLoad();
    QPluginLoader loader(filePath());
    QObject *root = loader.instance();
    auto *module = qobject_cast<RouteModule *>(root);
    if (!module) {
        m_error = root ? QStringLiteral("%1 is not a route module").arg(loader.fileName()) : loader.errorString();
        return nullptr;
    }
    m_module = module;
    m_routes = module->routes();
    m_error.clear();
    return module;
}

bool LoadableRoutes::isLoaded() const
{
    return m_module != nullptr;
}

const RouteEntry *LoadableRoutes::entry(const QString &name)
{
    if (!load())
        return nullptr;
    for (const RouteEntry &route : std::as_const(m_routes)) {
        if (route.name == name)
            return &route;
    }
    m_error = QStringLiteral("%1 has no route %2").arg(QString::fromLatin1(m_fileName), name);
    return nullptr;
}

RouteEntry LoadableRoutes::route(const QString &name)
{
    return RouteEntry{name,
                      [this, name]() -> QWidget * {
                          if (const RouteEntry *found = entry(name); found && found->page)
                              return found->page();
                          return new ModuleMissingPage(QString::fromLatin1(m_unavailableTitle), m_error);
                      },
                      std::make_shared<ModuleRouteBinding>(this, name)};
}
