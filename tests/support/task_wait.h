#pragma once

// Waits in tests that end at a deadline instead of hanging the run on a
// dialog nobody answers.

#include "dialog_answer.h"

#include <QApplication>
#include <QCoro/QCoroTask>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPointer>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <source_location>
#include <type_traits>

// Runs a task to its end in a nested event loop, as QCoro::waitFor does, but
// gives up at a deadline: a task stuck on a dialog nobody answers then fails
// the test, naming the call that waited, instead of hanging the run. Open
// modal dialogs are closed at the deadline so their exec() returns.
namespace task_wait {

// What TestApp::run allows a task unless told otherwise.
inline constexpr std::chrono::milliseconds kDeadline{20000};
// After the deadline, how long the task gets to wind up once its dialogs closed.
inline constexpr std::chrono::milliseconds kWindUp{2000};

// How many waits are watching their own deadline now.
inline int &activeWatches()
{
    static int count = 0;
    return count;
}

template<typename T>
struct Outcome
{
    bool done = false;
    std::conditional_t<std::is_void_v<T>, bool, std::optional<T>> value{};
    QPointer<QEventLoop> loop;
};

template<typename T>
QCoro::Task<void> drive(QCoro::Task<T> task, std::shared_ptr<Outcome<T>> outcome)
{
    if constexpr (std::is_void_v<T>) {
        co_await task;
    } else {
        T value = co_await task;
        outcome->value.emplace(std::move(value));
    }
    outcome->done = true;
    if (outcome->loop)
        outcome->loop->quit();
}

// Watches a task for `limit`: when the limit is reached first, closes the
// open modal dialogs (adding what it closed to `closed`) and ends the spin.
// Tasks start eagerly: a dialog the task opens before its first suspension
// runs before TestApp::run is entered, so only dialogs after it are covered.
template<typename T>
class Watch
{
public:
    Watch(Outcome<T> &outcome, std::chrono::milliseconds limit, QStringList &closed) : m_outcome(outcome)
    {
        ++activeWatches();
        m_timer.setSingleShot(true);
        QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this, &closed] {
            m_late = true;
            closed << dialog_answer::closeModals();
            if (m_outcome.loop)
                m_outcome.loop->quit();
        });
        m_timer.start(limit);
    }
    ~Watch() { --activeWatches(); }
    Watch(const Watch &) = delete;
    Watch &operator=(const Watch &) = delete;
    // Spins until the task is done or the limit is reached; true when it was done in time.
    bool spin()
    {
        if (!m_outcome.done && !m_late) {
            QEventLoop loop;
            m_outcome.loop = &loop;
            loop.exec();
            m_outcome.loop = nullptr;
        }
        return m_outcome.done && !m_late;
    }

private:
    Outcome<T> &m_outcome;
    QTimer m_timer;
    bool m_late = false;
};

template<typename T>
T run(QCoro::Task<T> task, std::chrono::milliseconds deadline, const std::source_location &where)
{
    auto outcome = std::make_shared<Outcome<T>>();
    QStringList closed;
    bool inTime = false;
    {
        Watch<T> watch(*outcome, deadline, closed);
        // The driver is eager; a task that never ends leaves it detached,
        // with the outcome kept alive by it.
        QCoro::Task<void> driver = drive(std::move(task), outcome);
        inTime = watch.spin();
    }
    if (!inTime) {
        Watch<T> windUp(*outcome, kWindUp, closed);
        const bool ended = windUp.spin() || outcome->done;
        const QString message =
            QStringLiteral("TestApp::run: the task awaited in %1 (line %2) did not end within %3 ms%4; %5")
                .arg(QLatin1String(where.function_name()))
                .arg(where.line())
                .arg(deadline.count())
                .arg(closed.isEmpty() ? QString()
                                      : QStringLiteral(", closed %1").arg(closed.join(QStringLiteral(", "))))
                .arg(ended ? QStringLiteral("it ended after that") : QStringLiteral("it is still waiting"));
        QTest::qFail(qPrintable(message), where.file_name(), int(where.line()));
    }
    if constexpr (!std::is_void_v<T>)
        return outcome->value ? std::move(*outcome->value) : T{};
}

// QCoro::waitFor with TestApp::run's deadline, for tests without a TestApp.
template<typename T>
T waitFor(QCoro::Task<T> task, std::chrono::milliseconds deadline = kDeadline,
          const std::source_location &where = std::source_location::current())
{
    return run(std::move(task), deadline, where);
}

// Catches the dialogs no wait watches: one a task opens before its first
// suspension (so before TestApp::run is entered) or one a click opens from
// the test itself. When the same modal dialog has been open for the deadline
// while an event loop runs (its exec(), a menu's, a wait's) and no watched
// wait is running, it closes the open modal dialogs and fails the test.
class ModalWatchdog
{
public:
    explicit ModalWatchdog(std::chrono::milliseconds deadline = kDeadline) : m_deadline(deadline)
    {
        if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
            return;
        m_timer.setInterval(std::clamp(deadline / 4, std::chrono::milliseconds(10), std::chrono::milliseconds(250)));
        QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] { check(); });
        m_timer.start();
    }
    ModalWatchdog(const ModalWatchdog &) = delete;
    ModalWatchdog &operator=(const ModalWatchdog &) = delete;

private:
    void check()
    {
        QWidget *modal = QApplication::activeModalWidget();
        // A test polling with QTRY_* runs no loop of its own; a watched wait has its own deadline.
        if (!modal || activeWatches() > 0 || QThread::currentThread()->loopLevel() == 0) {
            m_modal = nullptr;
            return;
        }
        if (modal != m_modal) {
            m_modal = modal;
            m_since.start();
            return;
        }
        if (m_since.elapsed() < m_deadline.count())
            return;
        m_modal = nullptr;
        const QStringList closed = dialog_answer::closeModals();
        const QString message =
            QStringLiteral("TestApp watchdog: a modal dialog stayed open for %1 ms with nobody answering; closed %2")
                .arg(m_deadline.count())
                .arg(closed.join(QStringLiteral(", ")));
        QTest::qFail(qPrintable(message), __FILE__, __LINE__);
    }

    std::chrono::milliseconds m_deadline;
    QTimer m_timer;
    QPointer<QWidget> m_modal;
    QElapsedTimer m_since;
};

} // namespace task_wait
