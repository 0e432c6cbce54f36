#pragma once

#include <QCoro/QCoroTask>
#include <QString>

// The two process-wide error hooks. Both write to LogService under a fixed
// tag; neither ends the program.
class ErrorHooks
{
public:
    static constexpr const char *kFrameworkErrorTag = "UI Framework Error";
    static constexpr const char *kPlatformErrorTag = "Uncaught Platform Error";

    // Qt's warnings and critical reports are logged, then printed as before.
    static void installFrameworkErrorHook();
    // Errors that escape a coroutine started with fireAndForget are logged
    // and count as handled. Before this, they are printed to the console.
    static void installPlatformErrorHook();
    static void uninstall();

    static bool frameworkHookInstalled();
    static bool platformHookInstalled();

    // Answers true when the platform hook took the error.
    static bool reportUncaught(const QString &error);
};

// Starts a coroutine nobody waits for; an error that escapes it reaches the
// platform error hook instead of vanishing with the task.
void fireAndForget(QCoro::Task<void> task);

template<typename T>
void fireAndForget(QCoro::Task<T> task)
{
    fireAndForget([](QCoro::Task<T> t) -> QCoro::Task<void> { co_await std::move(t); }(std::move(task)));
}
