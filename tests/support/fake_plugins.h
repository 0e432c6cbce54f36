/*
 * Replaces the host's plugins with fakes whose state is in plain public fields, so a test can
 * script an answer and inspect the calls without a desktop, a keyring or a real window. A test
 * builds FakePlugins, adjusts the fakes through its shared pointers and calls registerAll; code
 * under test then reaches the same objects through the plugin interfaces. The fields are read at
 * the time of a call, so they can also be changed between calls.
 */
#pragma once

#include "connectivity_plugin.h"
#include "device_info_plugin.h"
#include "file_picker_plugin.h"
#include "package_info_plugin.h"
#include "plugin_registry.h"
#include "screen_query_plugin.h"
#include "secure_store_plugin.h"
#include "settings_store_plugin.h"
#include "share_sheet_plugin.h"
#include "sqlite_plugin.h"
#include "standard_folders_plugin.h"
#include "url_launcher_plugin.h"
#include "web_view_plugin.h"
#include "window_manager_plugin.h"

#include <QHash>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariantMap>

#include <memory>

// A settings store held in memory: a test can fill values directly, and nothing outlives the
// object. Reading a missing key gives an invalid QVariant, so contains() is what tells it from a
// key stored with such a value.
class FakeSettingsStore : public SettingsStorePlugin
{
public:
    bool contains(const QString &key) const override { return values.contains(key); }
    QVariant value(const QString &key) const override { return values.value(key); }
    void setValue(const QString &key, const QVariant &value) override { values.insert(key, value); }
    void remove(const QString &key) override { values.remove(key); }

    QVariantMap values;
};

// A keyring in memory with three failure switches, tested in a fixed order: hang first, then
// available, then removeFails for removals. With hang and available = false together, a call
// therefore hangs instead of answering Unavailable.
class FakeSecureStore : public SecureStorePlugin
{
public:
    QCoro::Task<ReadResult> read(const QString &key) override;
    QCoro::Task<Status> write(const QString &key, const QString &value) override;
    QCoro::Task<Status> remove(const QString &key) override;

    // When false, every call answers Unavailable (no keyring running).
    bool available = true;
    // When true, removals answer Unavailable while reads and writes work.
    bool removeFails = false;
    // When true, calls never answer (a hung keyring).
    bool hang = false;
    // Reads, writes and removals together, whatever their outcome.
    int calls = 0;
    QHash<QString, QString> values;

private:
    // Awaited by the three calls while hang is set; it never completes.
    QCoro::Task<void> hangForever();
};

// Shares nothing: it notes the arguments of each call in order and gives back answer, which stays
// the same until the test changes it.
class FakeShareSheet : public ShareSheetPlugin
{
public:
    struct Call
    {
        QStringList paths;
        QString text;
        QString subject;
        bool offerOpen = true;
    };
    QCoro::Task<ShareStatus> shareFiles(const QStringList &paths, const QString &text,
                                        const QString &subject, bool offerOpen) override;

    QList<Call> calls;
    ShareStatus answer = ShareStatus::Success;
};

// Opens nothing. The URL is noted before it is judged, so an invalid one also lands in launched
// although launch() returns false.
class FakeUrlLauncher : public UrlLauncherPlugin
{
public:
    bool canLaunch(const QUrl &url) const override { return url.isValid(); }
    bool launch(const QUrl &url) override
    {
        launched << url;
        return canLaunch(url);
    }
    QList<QUrl> launched;
};

class FakeFilePicker : public FilePickerPlugin
{
public:
    QCoro::Task<QStringList> pickFiles(const QString &title, const QStringList &allowedExtensions,
                                       bool allowMultiple) override;
    // Returned by every pick until replaced; left empty, a pick yields no files.
    QStringList nextAnswer;
    QStringList lastExtensions;
};

// Gives real, writable folders below one temporary root, so code under test can save files without
// touching the user's own.
class FakeStandardFolders : public StandardFoldersPlugin
{
public:
    FakeStandardFolders();
    QString downloadsPath() const override { return downloads; }
    QString documentsPath() const override { return documents; }
    QString temporaryPath() const override { return temporary; }

    // QTemporaryDir deletes its folder when destroyed, so the three paths are valid as long as
    // this fake lives.
    QTemporaryDir root;
    QString downloads;
    QString documents;
    QString temporary;
};

class FakeScreenQuery : public ScreenQueryPlugin
{
public:
    // value(0) rather than first(): if a test empties displays, this gives a default DisplayInfo
    // instead of failing on an empty list.
    DisplayInfo primaryDisplay() const override { return displays.value(0); }
    QList<DisplayInfo> allDisplays() const override { return displays; }
    QPoint cursorScreenPoint() const override { return cursor; }

    // One display at scale 1.0, whose second rectangle is 40 lower in height than the first (1040
    // against 1080).
    QList<DisplayInfo> displays{DisplayInfo{QStringLiteral("fake"), QRect(0, 0, 1920, 1080),
                                            QRect(0, 0, 1920, 1040), 1.0}};
    QPoint cursor{10, 10};
};

// Fixed values, so text built from the name or version is the same on every machine.
class FakePackageInfo : public PackageInfoPlugin
{
public:
    PackageInfo packageInfo() const override
    {
        return {QStringLiteral("Norvalt"), QStringLiteral("norvalt.test"), QStringLiteral("1.0.0"),
                QStringLiteral("1")};
    }
};

// Records window calls; keeps a state like a real window would.
class FakeWindowManager : public WindowManagerPlugin
{
public:
    QCoro::Task<void> ensureInitialized() override;
    QCoro::Task<void> waitUntilReadyToShow() override;

    bool isFullScreen() const override { return fullScreen; }
    void setFullScreen(bool on) override { fullScreen = on; calls << QStringLiteral("setFullScreen"); }
    bool isMaximized() const override { return maximized; }
    void maximize() override { maximized = true; calls << QStringLiteral("maximize"); }
    void unmaximize() override { maximized = false; calls << QStringLiteral("unmaximize"); }
    // No method here sets minimized; a test sets the field itself to begin from a minimized
    // window, and restore() clears it.
    bool isMinimized() const override { return minimized; }
    void restore() override { minimized = false; calls << QStringLiteral("restore"); }
    QRect bounds() const override { return rect; }
    void setBounds(const QRect &b) override { rect = b; calls << QStringLiteral("setBounds"); }
    QSize size() const override { return rect.size(); }
    // Keeps the top-left corner, as setPosition keeps the size: from 0,0 800x600, moving to 50,20
    // gives 50,20 800x600.
    void setSize(const QSize &s) override { rect.setSize(s); calls << QStringLiteral("setSize"); }
    void setPosition(const QPoint &p) override { rect.moveTopLeft(p); calls << QStringLiteral("setPosition"); }
    void setMinimumSize(const QSize &s) override { minimum = s; calls << QStringLiteral("setMinimumSize"); }
    void setMaximumSize(const QSize &s) override { maximum = s; calls << QStringLiteral("setMaximumSize"); }
    void show() override { visible = true; calls << QStringLiteral("show"); }
    void focus() override { focused = true; calls << QStringLiteral("focus"); }

    // Independent flags: maximizing or going full screen leaves rect and the other flags alone,
    // and no method clears visible or focused.
    bool fullScreen = false, maximized = false, minimized = false, visible = false, focused = false;
    QRect rect{0, 0, 800, 600};
    // Recorded but not enforced: setSize and setBounds accept sizes outside them. minimum starts
    // as an invalid QSize, maximum as 1x1.
    QSize minimum, maximum{1, 1};
    // Names in call order, without arguments; setting a state that already holds is noted again.
    QStringList calls;
};

// The thirteen fakes, registered in the host's order under the host's names.
struct FakePlugins
{
    FakePlugins();
    void registerAll(PluginRegistry &registry) const;

    std::shared_ptr<FakeFilePicker> filePicker;
    // Held by its interface type, while the constructor puts a LoadableWebViewPlugin in it.
    std::shared_ptr<WebViewPlugin> webView;
    std::shared_ptr<FakeSecureStore> secureStore;
    std::shared_ptr<FakePackageInfo> packageInfo;
    std::shared_ptr<FakeStandardFolders> folders;
    std::shared_ptr<FakeScreenQuery> screen;
    std::shared_ptr<FakeShareSheet> shareSheet;
    std::shared_ptr<FakeSettingsStore> settings;
    std::shared_ptr<FakeUrlLauncher> urlLauncher;
    std::shared_ptr<FakeWindowManager> windowManager;
};
