/*
 * Offers the web panel's route and, when that route's binding runs, hands the web engine to the
 * plug-in the host registered earlier.
 */
#include "web_panel_plugin.h"

#include "core/container/app_plugins.h"
#include "core/navigation/binding.h"
#include "core/navigation/page_factory.h"
#include "presentation/pages/shell/panel_webview/panel_webview_binding.h"
#include "presentation/pages/shell/panel_webview/panel_webview_controller.h"
#include "presentation/pages/shell/panel_webview/panel_webview_page.h"
#include "presentation/route_names/shell_route_names.h"
#include "qt/loadable_web_view_plugin.h"
#include "qt/qt_web_view_plugin.h"

namespace {
class WebPanelModuleBinding : public Binding
{
public:
    // The engine is set before the panel's own dependencies, which may then ask for it. One
    // already set is kept: a second would start with an empty profile table and lose track of the
    // profiles already handed out.
    void dependencies() override
    {
        // The registered web view plug-in waits for the engine this module brings.
        if (auto *webView = AppPlugins::get<LoadableWebViewPlugin>(); webView && !webView->hasImplementation())
            webView->setImplementation(std::make_shared<QtWebViewPlugin>());
        PanelWebViewBinding().dependencies();
    }
};
} // namespace

QList<RouteEntry> WebPanelPlugin::routes()
{
    return {pageRoute<PanelWebViewPage, PanelWebViewController, WebPanelModuleBinding>(ShellRoutes::panelWebview)};
}
