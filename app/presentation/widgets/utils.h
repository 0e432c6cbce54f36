#pragma once

#include "presentation/widgets/overlays/snack_bar_type.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <functional>
#include <optional>

class AppLocalizations;
class QWidget;

// Static user-interface helpers that need no page.
class Utils
{
public:
    // The local clock in milliseconds since the epoch; replaceable in tests.
    using Clock = std::function<qint64()>;

    // Shows a message in the root view's snack-bar host after the current frame.
    // The same text again within 700 ms is dropped, whatever its kind.
    static void showSnackBar(const QString &message, SnackBarType snackBarType = SnackBarType::info);

    // The root view's snack-bar host: installed once, outlives every page.
    static void installSnackBarHost(QWidget *rootView);

    // Hands a text to the share sheet; failures are swallowed.
    static QCoro::Task<void> shareContent(const QString &text);

    // Hands a file to the share sheet; false when no share sheet took it.
    static QCoro::Task<bool> shareFile(const QString &path);

    // Says whether an export's download saved its file, in the texts of t,
    // then shares the file.
    static QCoro::Task<void> shareExport(std::optional<QString> file, const AppLocalizations &t);

    // Reads the package information once at start; failures are swallowed.
    static QCoro::Task<void> initDeviceInfo();

    static void setClock(Clock clock);
    static void resetForTest();

private:
    static qint64 now();
};
