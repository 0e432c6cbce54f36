/*
 * Fills the registry with the plug-ins the host offers. The package information comes from
 * QCoreApplication, so the application's name, domain and version must be set before this runs.
 * Only the window manager plug-in is tied to a window.
 */
#include "generated_plugin_registrant.h"

#include "connectivity_plugin.h"
#include "device_info_plugin.h"
#include "plugin_registry.h"
#include "qt/desktop_url_launcher_plugin.h"
#include "qt/dialog_share_sheet_plugin.h"
#include "qt/host_package_info_plugin.h"
#include "qt/keychain_secure_store_plugin.h"
#include "qt/loadable_web_view_plugin.h"
#include "qt/qsettings_store_plugin.h"
#include "qt/qt_file_picker_plugin.h"
#include "qt/qt_screen_query_plugin.h"
#include "qt/qt_standard_folders_plugin.h"
#include "qt/qt_window_manager_plugin.h"
#include "sqlite_plugin.h"

#include <QCoreApplication>

void RegisterGeneratedPlugins(PluginRegistry &registry, QWidget *window)
{
    // A snapshot: the plug-in keeps its own copy, so a later change to the application's name or
    // version does not reach it.
    PackageInfo info;
    info.appName = QCoreApplication::applicationName();
    info.packageName = QCoreApplication::organizationDomain();
    info.version = QCoreApplication::applicationVersion();
    info.buildNumber = QStringLiteral("1");

    registry.registerPlugin(std::make_shared<ConnectivityPlugin>());
    registry.registerPlugin(std::make_shared<DeviceInfoPlugin>());
    registry.registerPlugin(std::make_shared<QtFilePickerPlugin>());
    // Registered without an engine: until setImplementation is called on it, profile and
    // createView give nullptr.
    registry.registerPlugin(std::make_shared<LoadableWebViewPlugin>());
    registry.registerPlugin(std::make_shared<KeychainSecureStorePlugin>());
    registry.registerPlugin(std::make_shared<HostPackageInfoPlugin>(info));
    registry.registerPlugin(std::make_shared<QtStandardFoldersPlugin>());
    registry.registerPlugin(std::make_shared<QtScreenQueryPlugin>());
    registry.registerPlugin(std::make_shared<DialogShareSheetPlugin>());
    registry.registerPlugin(std::make_shared<QSettingsStorePlugin>());
    registry.registerPlugin(std::make_shared<SqlitePlugin>());
    // Takes the window as a plain pointer, so registering does not pass ownership of it.
    registry.registerPlugin(std::make_shared<DesktopUrlLauncherPlugin>());
    registry.registerPlugin(std::make_shared<QtWindowManagerPlugin>(window));
}
