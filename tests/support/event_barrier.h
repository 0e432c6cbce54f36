#pragma once

// A positive barrier for "nothing happened" checks: instead of sleeping, a
// test lets everything already posted run, then looks.

#include <QCoreApplication>
#include <QTest>

#include <memory>

// Posts a call and waits until it ran: the events and queued calls posted
// before it have run by then. False when it did not run in time.
[[nodiscard]] inline bool eventBarrier(int timeoutMs = 5000)
{
    auto ran = std::make_shared<bool>(false);
    QMetaObject::invokeMethod(QCoreApplication::instance(), [ran] { *ran = true; }, Qt::QueuedConnection);
    return QTest::qWaitFor([ran] { return *ran; }, timeoutMs);
}
