/*
 * Loads the web panel's library on demand and supplies a route entry that yields a page whether or
 * not the load succeeds. The entry's binding and its page builder both go through load(), so
 * whichever runs first does the work. They share one static state: a success is kept, while a
 * failure leaves its message for error() and is tried again on the next call.
 */
#include "routes/web_panel_module.h"

#include "core/navigation/binding.h"
#include "core/navigation/router.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <QPluginLoader>
#include <QPointer>
#include <QPushButton>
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
    // Turns null by itself if the plugin's root object is destroyed, which makes isLoaded() false
    // and lets load() try again.
    QPointer<QObject> root;
    // The same object as root, seen through its interface; use it only while root is not null.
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
        // A failed load registers nothing and stays silent here; the page builder is what shows
        // the error.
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
        auto *outer = new QVBoxLayout(this);
        outer->addStretch();
        auto *column = new QWidget(this);
        // A fixed width lets the wrapped lines take the height they need.
        column->setFixedWidth(360);
        auto *layout = new QVBoxLayout(column);
        auto *title = new QLabel(QStringLiteral("Could not open the accounting panel."), column);
        title->setAlignment(Qt::AlignCenter);
        title->setWordWrap(true);
        auto *text = new QLabel(detail, column);
        text->setObjectName(QStringLiteral("webPanelMissingDetail"));
        text->setProperty("kitText", QStringLiteral("slate"));
        text->setAlignment(Qt::AlignCenter);
        text->setWordWrap(true);
        // The detail comes from the plugin loader, and a label left to detect the format could
        // take such text for markup.
        text->setTextFormat(Qt::PlainText);
        m_back = new QPushButton(QStringLiteral("Back to login"), column);
        m_back->setObjectName(QStringLiteral("panelBackToLogin"));
        m_back->setProperty("kitButton", QStringLiteral("filled"));
        m_back->setMinimumHeight(44);
        m_back->setAutoDefault(true); // Enter presses it
        QObject::connect(m_back, &QPushButton::clicked, m_back,
                         [] { Router::instance().offAllNamed(QStringLiteral("/login")); });
        layout->addWidget(title);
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
        // An auto-default button reacts to Enter only while it has the focus, so the focus is set
        // each time the page is shown.
        m_back->setFocus();
    }

private:
    QPushButton *m_back = nullptr;
};
} // namespace

QString WebPanelModule::filePath()
{
    // dladdr() names the binary that holds this very function, so the module is sought beside it
    // and not in the working directory. From /opt/app/lib/libapp.so the folder is /opt/app/lib. If
    // the lookup fails, the bare file name is left for QPluginLoader to resolve.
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
    // Destroying this local loader does not unload the library; only an explicit unload() would,
    // so the module outlives the call.
    QPluginLoader loader(filePath());
    QObject *root = loader.instance();
    WebPanelModule *module = qobject_cast<WebPanelModule *>(root);
    if (!module) {
        // A root object means the library loaded but does not implement the interface; no root
        // means the load itself failed, and the loader knows why.
        state.error = root ? QStringLiteral("%1 is not the web panel module").arg(loader.fileName())
                           : loader.errorString();
        return nullptr;
    }
    state.root = root;
    state.module = module;
    // Drops the message of an earlier failed attempt.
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
                          // error() was filled by the load() that has just failed, so the page
                          // shows the current reason.
                          return new WebPanelMissingPage(error());
                      },
                      std::make_shared<WebPanelRouteBinding>()};
}
