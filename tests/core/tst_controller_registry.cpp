/*
 * Checks how ControllerRegistry makes, finds, replaces and closes page controllers, which it keeps
 * by type and an optional tag. The tests share the one process-wide registry, so cleanup empties
 * it after each of them. Static counters in a small test controller show how often one was made,
 * started and closed, even after the object is gone. Controllers are deleted later through the
 * event queue, so a test that checks for deletion has to flush the queue first.
 */
#include "core/navigation/controller_registry.h"

#include <QPointer>
#include <QTest>

#include <stdexcept>

class CounterController : public PageController
{
    Q_OBJECT
public:
    CounterController() { ++made; }
    void onInit() override { ++inits; }
    void onClose() override { ++closes; }

    int value = 0;
    // Static, because the tests need the counts after an instance has been closed, or before one
    // exists. init sets them back to 0.
    static inline int made = 0, inits = 0, closes = 0;
};

class OtherController : public PageController
{
    Q_OBJECT
};

// Throws while closing, to show that the registry carries on. The generation tells the replacement
// from the one that failed.
class FailingCloseController : public PageController
{
    Q_OBJECT
public:
    explicit FailingCloseController(int generation) : generation(generation) {}
    void onClose() override { throw std::runtime_error("close failed"); }
    int generation;
};

class TestControllerRegistry : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void lazyMakesAtFirstLookup();
    void lazyKeepsALiveController();
    void lazyKeepsAnEarlierFactory();
    void replaceStartsClean();
    void putRunsOnInitAtOnce();
    void tagsKeepInstancesApart();
    void releaseTakesOnlyTheRoutesControllers();
    void unknownLookupIsNull();
    void failedCloseDoesNotStopAReplace();

private:
    // Deferred deletes normally wait for an event loop. None runs in these tests, so the pending
    // ones are sent by hand.
    static void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
    ControllerRegistry &registry = ControllerRegistry::instance();
};

void TestControllerRegistry::init()
{
    CounterController::made = CounterController::inits = CounterController::closes = 0;
}

void TestControllerRegistry::cleanup()
{
    // Closing here can raise the static close counter, which does no harm because the next init
    // sets it to 0 before its test starts.
    registry.releaseAll();
    flushDeletes();
}

void TestControllerRegistry::lazyMakesAtFirstLookup()
{
    registry.lazyPut<CounterController>([] { return new CounterController; });
    QVERIFY(registry.isRegistered<CounterController>());
    // Registered but not live: lazyPut stores the factory, and the first find() calls it and runs
    // onInit.
    QCOMPARE(registry.liveCount(), 0);
    QCOMPARE(CounterController::made, 0);

    CounterController *first = registry.find<CounterController>();
    QVERIFY(first);
    QCOMPARE(CounterController::made, 1);
    QCOMPARE(CounterController::inits, 1);
    QCOMPARE(registry.find<CounterController>(), first);
    QCOMPARE(CounterController::inits, 1);
}

void TestControllerRegistry::lazyKeepsALiveController()
{
    auto *live = registry.put(new CounterController);
    live->value = 5;
    bool factoryCalled = false;
    // The factory is ignored because a controller of this type is already live; making a new one
    // would lose the 5 that the page has set.
    registry.lazyPut<CounterController>([&] {
        factoryCalled = true;
        return new CounterController;
    });
    QCOMPARE(registry.find<CounterController>(), live);
    QCOMPARE(registry.find<CounterController>()->value, 5);
    QVERIFY(!factoryCalled);
}

void TestControllerRegistry::lazyKeepsAnEarlierFactory()
{
    int firstCalls = 0, secondCalls = 0;
    registry.lazyPut<CounterController>([&] {
        ++firstCalls;
        return new CounterController;
    });
    // A second lazyPut before the first lookup changes nothing: the first factory is the one
    // find() calls.
    registry.lazyPut<CounterController>([&] {
        ++secondCalls;
        return new CounterController;
    });
    QVERIFY(registry.find<CounterController>());
    QCOMPARE(firstCalls, 1);
    QCOMPARE(secondCalls, 0);
}

void TestControllerRegistry::replaceStartsClean()
{
    // A QPointer turns null when its object is deleted, which lets the end of the test see the old
    // controller go.
    QPointer<CounterController> old = registry.replace<CounterController>([] { return new CounterController; });
    old->value = 7;
    QCOMPARE(CounterController::inits, 1); // before any page looks it up

    CounterController *fresh = registry.replace<CounterController>([] { return new CounterController; });
    // The old controller has been closed by the time replace() returns, but its memory is freed
    // only at the flush below.
    QCOMPARE(CounterController::closes, 1);
    QCOMPARE(CounterController::inits, 2);
    QCOMPARE(fresh->value, 0);
    QCOMPARE(registry.find<CounterController>(), fresh);
    flushDeletes();
    QVERIFY(old.isNull());
}

void TestControllerRegistry::putRunsOnInitAtOnce()
{
    registry.put(std::make_shared<CounterController>());
    QCOMPARE(CounterController::inits, 1);
    QVERIFY(registry.remove<CounterController>());
    QCOMPARE(CounterController::closes, 1);
    // The second remove() finds nothing and says so with false, without closing anything again.
    QVERIFY(!registry.remove<CounterController>());
    QVERIFY(!registry.isRegistered<CounterController>());
}

void TestControllerRegistry::tagsKeepInstancesApart()
{
    auto *main = registry.replace<CounterController>([] { return new CounterController; }, QStringLiteral("main"));
    auto *detailed =
        registry.replace<CounterController>([] { return new CounterController; }, QStringLiteral("detailed"));
    QVERIFY(main != detailed);
    QCOMPARE(registry.find<CounterController>(QStringLiteral("main")), main);
    QCOMPARE(registry.find<CounterController>(QStringLiteral("detailed")), detailed);
    // A lookup without a tag doesn't fall back to a tagged controller of the same type.
    QVERIFY(!registry.find<CounterController>());

    registry.remove<CounterController>(QStringLiteral("main"));
    QVERIFY(!registry.isRegistered<CounterController>(QStringLiteral("main")));
    QCOMPARE(registry.find<CounterController>(QStringLiteral("detailed")), detailed);
}

void TestControllerRegistry::releaseTakesOnlyTheRoutesControllers()
{
    QPointer<CounterController> owned;
    {
        // What is registered while the scope lives belongs to route 5. The braces end it before
        // the next scope starts.
        const ControllerRegistry::OwnerScope scope(5);
        owned = registry.put(new CounterController);
        registry.lazyPut<OtherController>([] { return new OtherController; }, QStringLiteral("never made"));
    }
    {
        const ControllerRegistry::OwnerScope scope(6);
        registry.put(new CounterController, QStringLiteral("other route"));
    }
    // Registered outside both scopes, so it has no owning route and releasing route 5 leaves it
    // alone.
    auto *permanent = registry.put(new OtherController);

    // Takes the live controller and also the factory that was never used. A factory left behind
    // could still make a controller for a route that is gone.
    registry.releaseOwnedBy(5);
    QVERIFY(!registry.isRegistered<CounterController>());
    QVERIFY(!registry.isRegistered<OtherController>(QStringLiteral("never made")));
    QCOMPARE(CounterController::closes, 1); // the factory never made one, so nothing else closes
    QVERIFY(registry.isRegistered<CounterController>(QStringLiteral("other route")));
    QCOMPARE(registry.find<OtherController>(), permanent);
    flushDeletes();
    QVERIFY(owned.isNull());
}

void TestControllerRegistry::unknownLookupIsNull()
{
    QVERIFY(!registry.find<CounterController>());
    QVERIFY(!registry.isRegistered<CounterController>());
    QCOMPARE(registry.count(), 0);
}

void TestControllerRegistry::failedCloseDoesNotStopAReplace()
{
    registry.replace<FailingCloseController>([] { return new FailingCloseController(1); });
    // Has to come before the call that logs the warning. QtTest also fails the test if the message
    // never arrives, so this proves that the failure was reported.
    QTest::ignoreMessage(QtWarningMsg, "Controller failed to close: close failed");
    auto *second = registry.replace<FailingCloseController>([] { return new FailingCloseController(2); });
    QCOMPARE(registry.find<FailingCloseController>(), second);
    QCOMPARE(second->generation, 2);
    QTest::ignoreMessage(QtWarningMsg, "Controller failed to close: close failed");
    // Called here and not left to cleanup, so that the second controller's warning arrives inside
    // the test that expects it.
    registry.releaseAll();
}

QTEST_GUILESS_MAIN(TestControllerRegistry)
#include "tst_controller_registry.moc"
