#include "main.h"

#include "core/container/get_it.h"
#include "core/error_hooks.h"
#include "core/navigation/controller_registry.h"
#include "core/navigation/start_route.h"
#include "core/session/session_store.h"
#include "di/injection.h"
#include "kovra_app.h"
#include "kovra_app_controller.h"
#include "plugin_registry.h"
#include "presentation/widgets/utils.h"
#include "screen_query_plugin.h"
#include "window_manager_plugin.h"

#include <QWidget>

#include <stdexcept>

namespace {
template<typename T>
T &requirePlugin(PluginRegistry &registry)
{
    T *plugin = registry.get<T>();
    if (!plugin)
        throw std::runtime_error(std::string("plug-in not registered: ") + T::kPluginName);
    return *plugin;
}

// The display under the pointer, else the primary one.
DisplayInfo displayUnderPointer(const ScreenQueryPlugin &screens)
{
    const QPoint pointer = screens.cursorScreenPoint();
    for (const DisplayInfo &display : screens.allDisplays()) {
        if (display.geometry.contains(pointer))
            return display;
    }
    return screens.primaryDisplay();
}
} // namespace

QCoro::Task<void> setUpWindow(WindowManagerPlugin &windowManager, const ScreenQueryPlugin &screens)
{
    co_await windowManager.waitUntilReadyToShow();

    if (windowManager.isFullScreen())
        windowManager.setFullScreen(false);
    if (windowManager.isMaximized())
        windowManager.unmaximize();
    if (windowManager.isMinimized())
        windowManager.restore();

    windowManager.setSize(kStartWindowSize);

    const DisplayInfo display = displayUnderPointer(screens);
    const QRect area = display.visibleArea.isEmpty() ? display.geometry : display.visibleArea;
    const QSize size = windowManager.size();
    windowManager.setPosition(QPoint(area.x() + area.width() / 2 - size.width() / 2,
                                     area.y() + area.height() / 2 - size.height() / 2));

    windowManager.setMinimumSize(kStartWindowSize);
    windowManager.setMaximumSize(QSize()); // no maximum

    if (windowManager.isMinimized())
        windowManager.restore();
    windowManager.show();
    windowManager.focus();
}

QCoro::Task<void> appMain(PluginRegistry &registry, QWidget *rootView, StartOptions options)
{
    WindowManagerPlugin *windowManager = nullptr;
    ScreenQueryPlugin *screens = nullptr;
    try {
        co_await configureDependencies(registry);
        if (!options.route.isEmpty())
            getIt.registerSingleton<StartRoute>(
                std::make_shared<StartRoute>(StartRoute{options.route, options.routeArguments}),
                QStringLiteral("StartRoute"));
        co_await getIt.get<SessionStore>()->load();

        fireAndForget(Utils::initDeviceInfo());

        // Applies the stored language before the first page is built.
        ControllerRegistry::instance().put(getIt.get<KovraAppController>());

        windowManager = &requirePlugin<WindowManagerPlugin>(registry);
        screens = &requirePlugin<ScreenQueryPlugin>(registry);
        co_await windowManager->ensureInitialized();
    } catch (const std::exception &e) {
        // Start-up stops here: no hooks, no root view; the console reports why.
        qCritical("Start-up failed: %s", e.what());
        // The window shows all the same, empty, so the user can close it: the
        // program never runs on without one.
        if (rootView)
            rootView->window()->show();
        co_return;
    }

    // Waits for the native window, so the hooks are in place before it acts.
    fireAndForget(setUpWindow(*windowManager, *screens));

    ErrorHooks::installFrameworkErrorHook();
    ErrorHooks::installPlatformErrorHook();

    auto *app = new KovraApp(rootView);
    app->build();
}
