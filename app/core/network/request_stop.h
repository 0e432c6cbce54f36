#pragma once

#include <QObject>

// Lets the owner of a running request end it before its answer (the user
// stops a long job): the reply is aborted and the request fails as stopped.
// Once stopped it stays so, and a request started with it then fails at
// once, until reset for the next request.
class RequestStop : public QObject
{
    Q_OBJECT
public:
    explicit RequestStop(QObject *parent = nullptr) : QObject(parent) {}

    bool stopped() const { return m_stopped; }
    void stop()
    {
        if (m_stopped)
            return;
        m_stopped = true;
        emit stopRequested();
    }
    void reset() { m_stopped = false; }

signals:
    void stopRequested();

private:
    bool m_stopped = false;
};
