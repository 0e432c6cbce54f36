#pragma once

#include <QObject>

// A signal to wait on: coroutines co_await rung() until someone rings.
class AsyncBell : public QObject
{
    Q_OBJECT
public:
    void ring() { emit rung(); }
signals:
    void rung();
};
