/*
 * Runs the fakes' coroutines and builds the set that a test hands to a plugin registry. A call
 * reads the answer from public fields that the test set beforehand and leaves its trace in others
 * for the test to check. Unless the secure store is told to hang, nothing here waits on an event
 * loop, so an answer is decided while the call runs.
 */
#include "fake_plugins.h"

#include "qt/loadable_web_view_plugin.h"

#include <coroutine>
#include <QDir>

namespace {
// Suspends and is never resumed: the call never returns.
struct NeverResumed
{
    // False makes co_await suspend; true would let the caller run straight on.
    bool await_ready() const noexcept { return false; }
    // The handle is dropped here, so nothing is left that could resume the coroutine.
    void await_suspend(std::coroutine_handle<>) const noexcept {}
    void await_resume() const noexcept {}
};
} // namespace

// A caller awaiting this stays suspended at that co_await. Setting hang back to false affects
// later calls and does not wake one that already hangs.
QCoro::Task<void> FakeSecureStore::hangForever()
{
    co_await NeverResumed{};
}

QCoro::Task<SecureStorePlugin::ReadResult> FakeSecureStore::read(const QString &key)
{
    // Counted before the hang and the availability check, so a call that hangs or fails still
    // shows in calls.
    ++calls;
    if (hang)
        co_await hangForever();
    if (!available)
        co_return ReadResult{Status::Unavailable, {}};
    // Asks contains() rather than testing the value, so a stored empty string reads as Ok and a
    // missing key as NotFound.
    if (!values.contains(key))
        co_return ReadResult{Status::NotFound, {}};
    co_return ReadResult{Status::Ok, values.value(key)};
}

QCoro::Task<SecureStorePlugin::Status> FakeSecureStore::write(const QString &key, const QString &value)
{
    ++calls;
    if (hang)
        co_await hangForever();
    if (!available)
        co_return Status::Unavailable;
    values.insert(key, value);
    co_return Status::Ok;
}

QCoro::Task<SecureStorePlugin::Status> FakeSecureStore::remove(const QString &key)
{
    ++calls;
    if (hang)
        co_await hangForever();
    // Checked before the hash is touched: a removal that fails leaves the value readable.
    if (!available || removeFails)
        co_return Status::Unavailable;
    // Removing the same key twice gives Ok, then NotFound.
    co_return values.remove(key) ? Status::Ok : Status::NotFound;
}

QCoro::Task<ShareSheetPlugin::ShareStatus>
FakeShareSheet::shareFiles(const QStringList &paths, const QString &text, const QString &subject,
                           bool offerOpen)
{
    calls.append({paths, text, subject, offerOpen});
    co_return answer;
}

QCoro::Task<QStringList> FakeFilePicker::pickFiles(const QString &, const QStringList &allowedExtensions,
                                                   bool)
{
    // Kept for the test to check; the title and the allowMultiple flag are ignored. nextAnswer is
    // not used up, so it is returned again until the test changes it.
    lastExtensions = allowedExtensions;
    co_return nextAnswer;
}

FakeStandardFolders::FakeStandardFolders()
{
    // root is a member declared before the three paths, so the temporary folder already exists
    // here.
    const QDir dir(root.path());
    dir.mkpath(QStringLiteral("Downloads"));
    dir.mkpath(QStringLiteral("Documents"));
    dir.mkpath(QStringLiteral("tmp"));
    downloads = dir.filePath(QStringLiteral("Downloads"));
    documents = dir.filePath(QStringLiteral("Documents"));
    temporary = dir.filePath(QStringLiteral("tmp"));
}

QCoro::Task<void> FakeWindowManager::ensureInitialized()
{
    calls << QStringLiteral("ensureInitialized");
    co_return;
}

QCoro::Task<void> FakeWindowManager::waitUntilReadyToShow()
{
    calls << QStringLiteral("waitUntilReadyToShow");
    co_return;
}

FakePlugins::FakePlugins()
    : filePicker(std::make_shared<FakeFilePicker>())
    , webView(std::make_shared<LoadableWebViewPlugin>())
    , secureStore(std::make_shared<FakeSecureStore>())
    , packageInfo(std::make_shared<FakePackageInfo>())
    , folders(std::make_shared<FakeStandardFolders>())
    , screen(std::make_shared<FakeScreenQuery>())
    , shareSheet(std::make_shared<FakeShareSheet>())
    , settings(std::make_shared<FakeSettingsStore>())
    , urlLauncher(std::make_shared<FakeUrlLauncher>())
    , windowManager(std::make_shared<FakeWindowManager>())
{
}

void FakePlugins::registerAll(PluginRegistry &registry) const
{
    // These and the SqlitePlugin below are made anew on each call and no field keeps them. The
    // others are the very objects the fields point to, so two registries filled from one
    // FakePlugins share their state.
    registry.registerPlugin(std::make_shared<ConnectivityPlugin>());
    registry.registerPlugin(std::make_shared<DeviceInfoPlugin>());
    registry.registerPlugin(filePicker);
    registry.registerPlugin(webView);
    registry.registerPlugin(secureStore);
    registry.registerPlugin(packageInfo);
    registry.registerPlugin(folders);
    registry.registerPlugin(screen);
    registry.registerPlugin(shareSheet);
    registry.registerPlugin(settings);
    registry.registerPlugin(std::make_shared<SqlitePlugin>());
    registry.registerPlugin(urlLauncher);
    registry.registerPlugin(windowManager);
}
