#include "core/async/busy_lease.h"
#include "core/async/latest_answer.h"
#include "core/network/async_turnstile.h"

#include <QtTest>

#include <memory>
#include <vector>

namespace {
// Goes through the turnstile, notes its turn, and leaves at once when told to.
QCoro::Task<void> passThrough(AsyncTurnstile &turnstile, QList<int> &turns, int id, bool leave)
{
    co_await turnstile.enter();
    turns.append(id);
    if (leave)
        turnstile.leave();
}
} // namespace

class TstAsyncGuards : public QObject
{
    Q_OBJECT
private slots:
    void latestTicketOnlyWins()
    {
        LatestAnswer gate;
        const auto first = gate.next();
        const auto second = gate.next();
        QVERIFY(!gate.isLatest(first));
        QVERIFY(gate.isLatest(second));
        gate.invalidate();
        QVERIFY(!gate.isLatest(second));
    }

    void secondPressGetsNoLease()
    {
        QObject owner;
        bool busy = false;
        int changes = 0;
        {
            auto lease = BusyLease::take(&owner, busy, [&] { ++changes; });
            QVERIFY(lease.has_value());
            QVERIFY(busy);
            QVERIFY(!BusyLease::take(&owner, busy).has_value());
            auto moved = std::move(*lease);
            lease.reset();
            QVERIFY2(busy, "a moved-from lease gives nothing back");
        }
        QVERIFY(!busy);
        QCOMPARE(changes, 2);
    }

    void leaseOutlivingItsOwnerTouchesNothing()
    {
        auto owner = std::make_unique<QObject>();
        auto flag = std::make_unique<bool>(false);
        int changes = 0;
        auto lease = BusyLease::take(owner.get(), *flag, [&] { ++changes; });
        QVERIFY(lease.has_value());
        owner.reset();
        flag.reset(); // the flag died with its owner
        lease.reset();
        QCOMPARE(changes, 1);
    }

    void turnstileLetsOneThroughInArrivalOrder()
    {
        AsyncTurnstile turnstile;
        QList<int> turns;
        std::vector<QCoro::Task<void>> tasks;
        tasks.push_back(passThrough(turnstile, turns, 1, false));
        QCOMPARE(turns, QList<int>{1});
        tasks.push_back(passThrough(turnstile, turns, 2, true));
        tasks.push_back(passThrough(turnstile, turns, 3, true));
        QCOMPARE(turnstile.waiting(), 2);

        // The holder leaves and one more arrives before the next in line has run:
        // the newcomer queues behind the others, and each is let through once.
        turnstile.leave();
        tasks.push_back(passThrough(turnstile, turns, 4, true));
        QVERIFY(turnstile.busy());
        QTRY_COMPARE(turns, (QList<int>{1, 2, 3, 4}));
        QVERIFY(!turnstile.busy());
        QCOMPARE(turnstile.waiting(), 0);
        for (const QCoro::Task<void> &task : tasks)
            QVERIFY(task.isReady());

        // Free again: the next one goes straight through.
        tasks.push_back(passThrough(turnstile, turns, 5, true));
        QCOMPARE(turns.last(), 5);
    }
};

QTEST_GUILESS_MAIN(TstAsyncGuards)
#include "tst_async_guards.moc"
