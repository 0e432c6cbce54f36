#include "core/async/busy_lease.h"
#include "core/async/latest_answer.h"

#include <QtTest>

#include <memory>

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
};

QTEST_GUILESS_MAIN(TstAsyncGuards)
#include "tst_async_guards.moc"
