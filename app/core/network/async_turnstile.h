#pragma once

#include <QCoro/QCoroTask>
#include <QCoroSignal>
#include <QObject>

// Lets coroutines through one at a time, in the order they arrived.
class AsyncTurnstile : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    QCoro::Task<void> enter()
    {
        while (m_busy)
            co_await qCoro(this, &AsyncTurnstile::released);
        m_busy = true;
    }

    void leave()
    {
        m_busy = false;
        emit released();
    }

    bool busy() const { return m_busy; }

signals:
    void released();

private:
    bool m_busy = false;
};
