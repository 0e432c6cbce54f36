/*
 * Puts snack-bar messages on screen and hands text and files to the share sheet. Messages pass a
 * repeat filter built on one remembered message and a replaceable clock, then reach the host on a
 * later turn of the event loop; if no host exists by then, the message is dropped. The share
 * coroutines look the plugin up on each call and turn its absence or a std::exception into a quiet
 * end or false.
 */
#include "presentation/widgets/utils.h"

#include "core/container/app_plugins.h"

#include "core/container/get_it.h"
#include "l10n/app_localizations.h"
#include "package_info_plugin.h"
#include "presentation/widgets/overlays/download_progress_strip.h"
#include "presentation/widgets/overlays/snack_bar_host.h"
#include "share_sheet_plugin.h"

#include <QDateTime>
#include <QPointer>
#include <QTimer>

#include <exception>

namespace {
constexpr qint64 kRepeatWindowMs = 700;

struct LastSnack
{
    bool any = false;
    qint64 at = 0;
    QString text;
};

LastSnack &lastSnack()
{
    static LastSnack last;
    return last;
}

Utils::Clock &snackClock()
{
    static Utils::Clock c;
    return c;
}
} // namespace

qint64 Utils::now()
{
    // An empty clock means the system time, so clearing it in resetForTest() restores normal
    // behaviour.
    return snackClock() ? snackClock()() : QDateTime::currentMSecsSinceEpoch();
}

void Utils::setClock(Clock c)
{
    snackClock() = std::move(c);
}

void Utils::resetForTest()
{
    lastSnack() = LastSnack();
    snackClock() = nullptr;
}

void Utils::installSnackBarHost(QWidget *rootView)
{
    SnackBarHost::install(rootView);
    // Long downloads show their progress in the same corner of the window.
    DownloadProgressStrip::install(rootView);
}

void Utils::showSnackBar(const QString &message, SnackBarType snackBarType)
{
    const QString text = message.trimmed();
    if (text.isEmpty())
        return;
    const qint64 at = now();
    LastSnack &last = lastSnack();
    // With a message accepted at 1000, the same text is dropped at 1699 and shown at 1700. Only
    // the latest accepted text is compared, so A, B, A in quick succession shows all three. A
    // dropped repeat does not extend the window.
    if (last.any && at - last.at < kRepeatWindowMs && last.text == text)
        return;
    // Recorded before the display is queued, so a repeat in the same frame is already caught.
    last = {true, at, text};
    // After the current frame, so a caller may show and navigate in one step.
    QTimer::singleShot(0, [text, snackBarType] {
        if (SnackBarHost *host = SnackBarHost::instance())
            host->showReplacing(text, snackBarType);
    });
}

QCoro::Task<void> Utils::shareContent(const QString &text)
{
    try {
        ShareSheetPlugin *sheet = AppPlugins::get<ShareSheetPlugin>();
        if (!sheet)
            co_return;
        const QStringList noFiles;
        // This copy lives in the coroutine's frame and outlasts the caller's string while the
        // sheet is awaited.
        const QString body = text;
        co_await sheet->shareFiles(noFiles, body);
    } catch (const std::exception &) {
        // Sharing is best effort.
    }
}

QCoro::Task<bool> Utils::shareFile(const QString &path)
{
    try {
        ShareSheetPlugin *sheet = AppPlugins::get<ShareSheetPlugin>();
        if (!sheet)
            co_return false;
        const QStringList paths{path};
        const ShareSheetPlugin::ShareStatus status = co_await sheet->shareFiles(paths);
        // A sheet the user closed still took the file.
        co_return status != ShareSheetPlugin::ShareStatus::Unavailable;
    } catch (const std::exception &) {
        co_return false;
    }
}

QCoro::Task<void> Utils::shareExport(std::optional<QString> file, const AppLocalizations &t)
{
    if (!file) {
        showSnackBar(t.dcExportFailed(), SnackBarType::error);
        co_return;
    }
    // t is a reference, so its texts are read before the co_await; the caller's object may be gone
    // afterwards.
    showSnackBar(t.dcExported(), SnackBarType::success);
    co_await shareFile(*file);
}

QCoro::Task<void> Utils::initDeviceInfo()
{
    try {
        if (PackageInfoPlugin *info = AppPlugins::get<PackageInfoPlugin>())
            [[maybe_unused]] const PackageInfo read = info->packageInfo();
    } catch (const std::exception &) {
        // Start-up goes on without it.
    }
    co_return;
}
