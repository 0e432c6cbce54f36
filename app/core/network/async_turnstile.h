#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>

#include <coroutine>

// Lets coroutines through one at a time, in the order they arrived.
//
// A leaving coroutine hands the turnstile to the first waiting one, which is
// resumed once, from the event loop. Waking every waiter on a signal instead
// would let two quick leaves queue two wake-ups for one waiter, and the second
// would resume a coroutine that had already finished.
class AsyncTurnstile : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    QCoro::Task<void> enter()
    {
        if (m_busy) {
            Wait wait{this};
            // Resumed by leave() with the turnstile already ours.
            co_await wait;
            co_return;
        }
        m_busy = true;
    }

    void leave()
    {
        if (m_waiting.isEmpty()) {
            m_busy = false;
            return;
        }
        // Still busy: the next in line holds it from here on.
        const std::coroutine_handle<> next = m_waiting.takeFirst();
        QMetaObject::invokeMethod(this, [next] { next.resume(); }, Qt::QueuedConnection);
    }

    bool busy() const { return m_busy; }
    qsizetype waiting() const { return m_waiting.size(); }

private:
    struct Wait
    {
        AsyncTurnstile *turnstile;
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> handle) { turnstile->m_waiting.append(handle); }
        void await_resume() const noexcept {}
    };

    bool m_busy = false;
    QList<std::coroutine_handle<>> m_waiting;
};
