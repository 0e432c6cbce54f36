/*
 * Routes Qt's messages and errors escaping detached coroutines to the log. The state is
 * process-wide: two flags and the message handler that was active before.
 */
#include "core/error_hooks.h"

#include "core/log/log_service.h"

#include <QtGlobal>

#include <exception>

namespace {
QtMessageHandler g_previousHandler = nullptr;
bool g_frameworkHook = false;
bool g_platformHook = false;

void frameworkErrorHook(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    // Debug and info messages skip the log and go only to the previous handler.
    if (type == QtWarningMsg || type == QtCriticalMsg || type == QtFatalMsg)
        LogService::logError(QString::fromLatin1(ErrorHooks::kFrameworkErrorTag), message);
    // The standard console report runs as well.
    if (g_previousHandler)
        g_previousHandler(type, context, message);
}

QCoro::Task<void> guarded(QCoro::Task<void> task)
{
    try {
        co_await std::move(task);
    } catch (const std::exception &e) {
        ErrorHooks::reportUncaught(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        ErrorHooks::reportUncaught(QStringLiteral("unknown error"));
    }
}
} // namespace

void ErrorHooks::installFrameworkErrorHook()
{
    // A second install would store this hook as its own predecessor, and each message would then
    // call it without end.
    if (g_frameworkHook)
        return;
    g_previousHandler = qInstallMessageHandler(frameworkErrorHook);
    g_frameworkHook = true;
}

void ErrorHooks::installPlatformErrorHook()
{
    g_platformHook = true;
}

void ErrorHooks::uninstall()
{
    // Without this check, passing a null handler would reset Qt to its default and drop a handler
    // installed elsewhere.
    if (g_frameworkHook)
        qInstallMessageHandler(g_previousHandler);
    g_previousHandler = nullptr;
    g_frameworkHook = false;
    g_platformHook = false;
}

bool ErrorHooks::frameworkHookInstalled() { return g_frameworkHook; }

bool ErrorHooks::platformHookInstalled() { return g_platformHook; }

bool ErrorHooks::reportUncaught(const QString &error)
{
    if (g_platformHook) {
        LogService::logError(QString::fromLatin1(kPlatformErrorTag), error);
        return true;
    }
    // With only the framework hook installed, this message passes through it and is logged under
    // the framework tag.
    qCritical("Uncaught error: %s", qPrintable(error));
    return false;
}

void fireAndForget(QCoro::Task<void> task)
{
    // The coroutine runs at once up to its first suspension, and dropping the returned task does
    // not stop it.
    guarded(std::move(task));
}
