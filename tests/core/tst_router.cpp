/*
 * Runs the router with small pages and controllers and checks what opening, closing, replacing and
 * rebuilding routes does to the page stack and the controller registry. Opening a route runs its
 * binding, which registers controllers, and then its page function; closing it releases the
 * controllers it registered. Router and registry are process-wide singletons, so init() sets up
 * routes and a fresh root view and cleanup() empties them again. Pages and controllers may be
 * deleted later through the event loop, so tests flush those deletions before they check that
 * objects are gone. The events list records the order of binding and page calls.
 */
#include "core/navigation/controller_registry.h"
#include "core/navigation/page_factory.h"
#include "core/navigation/route_args.h"
#include "core/navigation/router.h"

#include <QLabel>
#include <QPixmap>
#include <QPixmapCache>
#include <QPointer>
#include <QStackedWidget>
#include <QTest>
#include <QVBoxLayout>

// Lets a whole route entry travel as a QTest data column.
Q_DECLARE_METATYPE(RouteEntry)

class FormController : public PageController
{
    Q_OBJECT
public:
    // Counts every construction, so a test can prove that no second controller was made. The
    // number tells where a controller came from: 7 from FormBinding, empty from a default one.
    explicit FormController(std::optional<qint64> number = {}) : number(number) { ++made; }
    // Counts closing apart from deletion, which may come later.
    void onClose() override { ++closes; }

    std::optional<qint64> number;
    // Shared by all instances and therefore by all tests; init() sets both back to 0.
    static inline int made = 0, closes = 0;
};

class ListController : public PageController
{
    Q_OBJECT
};

// A binding made of a function, for routes built in the test.
class FnBinding : public Binding
{
public:
    explicit FnBinding(std::function<void()> fn) : m_fn(std::move(fn)) {}
    void dependencies() override { m_fn(); }

private:
    std::function<void()> m_fn;
};

// A page made with its controller, as pageRoute makes them, and the binding of its route.
class FormPage : public QLabel
{
    Q_OBJECT
public:
    // The page only keeps the pointer and does not own the controller, so tests can compare it
    // with the one in the registry.
    explicit FormPage(FormController *controller, QWidget *parent = nullptr) : QLabel(parent), controller(controller) {}
    FormController *controller;
};

class FormBinding : public Binding
{
public:
    void dependencies() override
    {
        // The fixed 7 marks a controller as made by this binding.
        ControllerRegistry::instance().replace<FormController>([] { return new FormController(7); });
    }
};

class TestRouter : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void bindingRunsBeforeThePageWithTheArguments();
    void backReleasesTheRoutesControllers();
    void closedPageLeavesNoStylePixmaps();
    void reopeningAReplaceRouteGivesANewController();
    void lazyBindingKeepsTheLowerRoutesController();
    void offAllNamedEmptiesTheStack();
    void offNamedReplacesTheTop();
    void backHandsOverAResult();
    void firstRouteStaysOnBack();
    void unknownRouteChangesNothing();
    void nonMapArgumentsAreNone();
    void rebuildKeepsControllersAndMakesNewPages();
    void stackSitsInTheRootView();
    void pageRouteHandsThePageTheBindingsController_data();
    void pageRouteHandsThePageTheBindingsController();
    void pageBuiltWithoutItsBinding_data();
    void pageBuiltWithoutItsBinding();

private:
    // Objects given to deleteLater() are freed only when the event loop handles their
    // DeferredDelete event. A test function does not return to the loop by itself, so this sends
    // those events at once, for all objects.
    static void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
    QWidget *pageFor(const QString &name);

    Router &router = Router::instance();
    ControllerRegistry &registry = ControllerRegistry::instance();
    std::unique_ptr<QWidget> root;
    QStringList events;
};

// Notes the call in events before making the label, so the order against the binding can be
// checked. The caller takes ownership of the label.
QWidget *TestRouter::pageFor(const QString &name)
{
    events << QStringLiteral("page ") + name;
    auto *label = new QLabel(name);
    return label;
}

// Runs before each test and each data row. The root gets a layout because the router puts its
// stack into it.
void TestRouter::init()
{
    FormController::made = FormController::closes = 0;
    events.clear();
    root = std::make_unique<QWidget>();
    new QVBoxLayout(root.get());

    QList<RouteEntry> routes;
    routes << RouteEntry{QStringLiteral("/list"), [this] { return pageFor(QStringLiteral("/list")); },
                         std::make_shared<FnBinding>([] {
                             // lazyPut hands over a factory, and the page of this route never asks
                             // for the controller; tests that need the object call find()
                             // themselves.
                             ControllerRegistry::instance().lazyPut<ListController>([] { return new ListController; });
                         })};
    routes << RouteEntry{QStringLiteral("/form"),
                         [this] {
                             // Reads only "number", with -1 as the fallback, while the binding
                             // below also accepts "voucherNo". The recorded text therefore shows
                             // exactly which arguments were visible while the page was built.
                             events << QStringLiteral("page sees %1").arg(RouteArgs(router.rawArguments()).integerOr({"number"}, -1));
                             return pageFor(QStringLiteral("/form"));
                         },
                         std::make_shared<FnBinding>([this] {
                             const RouteArgs args(router.rawArguments());
                             events << QStringLiteral("binding");
                             registry.replace<FormController>(
                                 [&] { return new FormController(args.integer({"number", "voucherNo"})); });
                         })};
    routes << RouteEntry{QStringLiteral("/lazy_list"), [this] {
                             // Asks for the controller while the page is being built, so the
                             // binding must already have registered it.
                             registry.find<ListController>();
                             return pageFor(QStringLiteral("/lazy_list"));
                         },
                         std::make_shared<FnBinding>([] {
                             ControllerRegistry::instance().lazyPut<ListController>([] { return new ListController; });
                         })};
    // A route without a binding adds no controllers, which makes it a neutral bottom or target
    // page in the tests.
    routes << RouteEntry{QStringLiteral("/about"), [this] { return pageFor(QStringLiteral("/about")); }, nullptr};
    router.setRoutes(routes);
    router.attach(root.get());
}

void TestRouter::cleanup()
{
    // The routes are closed first, while registry and root still exist. The stack is a child of
    // the root, so the root goes only after that, and the flush comes last so that no pending
    // deletion reaches the next test.
    router.clear();
    registry.releaseAll();
    root.reset();
    flushDeletes();
}

void TestRouter::bindingRunsBeforeThePageWithTheArguments()
{
    QVERIFY(router.toNamed(QStringLiteral("/form"), QVariantMap{{"voucherNo", 41.8}}));
    // The page sees -1 because the argument is under voucherNo, which only the binding reads. The
    // binding cuts 41.8 to 41, while arguments() still gives the value as it was passed.
    QCOMPARE(events, (QStringList{"binding", "page sees -1", "page /form"}));
    QCOMPARE(registry.find<FormController>()->number, std::optional<qint64>(41));
    QCOMPARE(router.currentRoute(), QStringLiteral("/form"));
    QCOMPARE(router.arguments().value("voucherNo").toDouble(), 41.8);
}

void TestRouter::backReleasesTheRoutesControllers()
{
    router.toNamed(QStringLiteral("/about"));
    router.toNamed(QStringLiteral("/form"), QVariantMap{{"number", 3}});
    // A QPointer turns null when its object is deleted, so deletion can be checked without
    // touching a dangling pointer.
    QPointer<FormController> controller = registry.find<FormController>();
    QPointer<QWidget> page = router.currentPage();
    QVERIFY(controller && page);

    QVERIFY(router.back());
    QCOMPARE(router.currentRoute(), QStringLiteral("/about"));
    // The controller must be unregistered and closed as soon as back() returns; its deletion is
    // checked only after the flush.
    QVERIFY(!registry.isRegistered<FormController>());
    QCOMPARE(FormController::closes, 1);
    flushDeletes();
    QVERIFY(controller.isNull());
    QVERIFY(page.isNull());
    QCOMPARE(router.stack()->count(), 1);
}

// What the style drew for a closed page is let go with the page's heap.
void TestRouter::closedPageLeavesNoStylePixmaps()
{
    const QString key = QStringLiteral("drawn-for-a-page");
    QPixmap drawn(16, 16);
    drawn.fill(Qt::gray);
    router.toNamed(QStringLiteral("/about"));
    router.toNamed(QStringLiteral("/form"));
    // The insert itself is verified, since a pixmap that never got into the cache would make the
    // last check pass for nothing.
    QVERIFY(QPixmapCache::insert(key, drawn));
    QPixmap found;

    QVERIFY(router.back());
    flushDeletes();
    // Retries while events are processed, so the cache may also be emptied some time after back().
    QTRY_VERIFY(!QPixmapCache::find(key, &found));
}

void TestRouter::reopeningAReplaceRouteGivesANewController()
{
    router.toNamed(QStringLiteral("/form"), QVariantMap{{"number", 1}});
    FormController *first = registry.find<FormController>();
    // The same route now lies on the stack twice. Its binding replaces the controller, so the
    // first one is closed at once and its pointer may only be compared, not followed.
    router.toNamed(QStringLiteral("/form"), QVariantMap{{"number", 2}});
    FormController *second = registry.find<FormController>();
    QVERIFY(first != second);
    QCOMPARE(second->number, std::optional<qint64>(2));
    QCOMPARE(FormController::closes, 1);

    // Popping the first opening later leaves nobody's controller behind.
    QVERIFY(router.back());
    QVERIFY(!registry.isRegistered<FormController>());
    QCOMPARE(FormController::closes, 2);
}

void TestRouter::lazyBindingKeepsTheLowerRoutesController()
{
    router.toNamed(QStringLiteral("/list"));
    // The first find() creates the object, so there is an instance to keep when the next route
    // calls lazyPut for the same type.
    ListController *kept = registry.find<ListController>();
    router.toNamed(QStringLiteral("/lazy_list"));
    QCOMPARE(registry.find<ListController>(), kept);

    // The controller belongs to the route that registered it.
    router.back();
    QCOMPARE(registry.find<ListController>(), kept);
    // This closes /list, the route that registered the controller, and only now may it leave the
    // registry.
    router.offAllNamed(QStringLiteral("/about"));
    QVERIFY(!registry.isRegistered<ListController>());
}

void TestRouter::offAllNamedEmptiesTheStack()
{
    router.toNamed(QStringLiteral("/list"));
    router.toNamed(QStringLiteral("/form"));
    QVERIFY(router.offAllNamed(QStringLiteral("/about")));
    QCOMPARE(router.history(), QStringList{"/about"});
    // /about registers nothing, so anything still counted here would belong to a closed route.
    QCOMPARE(registry.count(), 0);
    flushDeletes();
    QCOMPARE(router.stack()->count(), 1);
}

void TestRouter::offNamedReplacesTheTop()
{
    router.toNamed(QStringLiteral("/about"));
    router.toNamed(QStringLiteral("/form"));
    // Only the top route goes: /form is closed together with its controller, and /about stays
    // below the new page.
    QVERIFY(router.offNamed(QStringLiteral("/list")));
    QCOMPARE(router.history(), (QStringList{"/about", "/list"}));
    QVERIFY(!registry.isRegistered<FormController>());
}

void TestRouter::backHandsOverAResult()
{
    router.toNamed(QStringLiteral("/about"));
    QVariant received;
    int calls = 0;
    // The callback captures locals by reference, which works because back() is called before this
    // function ends. Counting the calls shows that the result is delivered once and not repeated.
    router.toNamed(QStringLiteral("/form"), {}, [&](const QVariant &result) {
        received = result;
        ++calls;
    });
    router.back(QStringLiteral("saved"));
    QCOMPARE(calls, 1);
    QCOMPARE(received.toString(), QStringLiteral("saved"));
}

void TestRouter::firstRouteStaysOnBack()
{
    router.toNamed(QStringLiteral("/list"));
    // With a single route left, back() returns false and releases nothing, so the page keeps its
    // controller.
    QVERIFY(!router.back());
    QCOMPARE(router.history(), QStringList{"/list"});
    QVERIFY(registry.isRegistered<ListController>());
}

void TestRouter::unknownRouteChangesNothing()
{
    router.toNamed(QStringLiteral("/about"));
    // Must come before the call that warns. QTest also fails the test if the expected message
    // never arrives, so the text has to match exactly.
    QTest::ignoreMessage(QtWarningMsg, "Router: no route named \"/nowhere\"");
    QVERIFY(!router.toNamed(QStringLiteral("/nowhere")));
    QCOMPARE(router.history(), QStringList{"/about"});
}

void TestRouter::nonMapArgumentsAreNone()
{
    // The map inside the list is not used, so the controller gets no number although the list
    // contains a 5.
    router.toNamed(QStringLiteral("/form"), QVariantList{QVariantMap{{"number", 5}}});
    QCOMPARE(registry.find<FormController>()->number, std::nullopt);
    QVERIFY(router.arguments().isEmpty());
}

void TestRouter::rebuildKeepsControllersAndMakesNewPages()
{
    router.toNamed(QStringLiteral("/about"));
    router.toNamed(QStringLiteral("/form"), QVariantMap{{"number", 9}});
    FormController *controller = registry.find<FormController>();
    QPointer<QWidget> oldTop = router.currentPage();
    // Clears what opening the pages recorded, so the next check sees the rebuild alone.
    events.clear();

    router.rebuildPages();
    // Pages are rebuilt from the bottom up and no binding runs again. The 9 shows that the top
    // page still sees its own arguments while it is being built.
    QCOMPARE(events, (QStringList{"page /about", "page sees 9", "page /form"}));
    QCOMPARE(registry.find<FormController>(), controller);
    QCOMPARE(FormController::made, 1);
    // Holds whether the old page is already deleted, which makes the QPointer null, or still
    // waiting for it.
    QVERIFY(router.currentPage() != oldTop.data());
    QCOMPARE(router.stack()->currentWidget(), router.currentPage());
    QCOMPARE(router.stack()->count(), 2);
}

void TestRouter::stackSitsInTheRootView()
{
    router.toNamed(QStringLiteral("/about"));
    QCOMPARE(router.stack()->parentWidget(), root.get());
    QCOMPARE(root->layout()->indexOf(router.stack()), 0);
    // pageFor() sets no object name, so the route name found here was given by the router.
    QCOMPARE(router.stack()->currentWidget()->objectName(), QStringLiteral("/about"));
}

void TestRouter::pageRouteHandsThePageTheBindingsController_data()
{
    QTest::addColumn<RouteEntry>("entry");
    // Once the binding has run, both controller sources must behave the same, so the two rows
    // share all their expectations.
    QTest::newRow("binding") << pageRoute<FormPage, FormController, FormBinding>(QStringLiteral("/paged"));
    QTest::newRow("binding or own")
        << pageRoute<FormPage, FormController, FormBinding, PageControllerSource::bindingOrOwn>(QStringLiteral("/paged"));
}

void TestRouter::pageRouteHandsThePageTheBindingsController()
{
    QFETCH(RouteEntry, entry);
    // Replaces the whole route table with this one entry; init() puts the usual routes back for
    // the next row.
    router.setRoutes({entry});
    QVERIFY(router.toNamed(QStringLiteral("/paged")));
    auto *page = qobject_cast<FormPage *>(router.currentPage());
    QVERIFY(page);
    QCOMPARE(page->controller, registry.find<FormController>());
    QCOMPARE(page->controller->number, std::optional<qint64>(7));
    // A count of 1 proves that bindingOrOwn made no controller of its own beside the one from the
    // binding.
    QCOMPARE(FormController::made, 1);
}

void TestRouter::pageBuiltWithoutItsBinding_data()
{
    QTest::addColumn<RouteEntry>("entry");
    QTest::addColumn<bool>("ownController");
    QTest::newRow("binding") << pageRoute<FormPage, FormController, FormBinding>(QStringLiteral("/paged")) << false;
    QTest::newRow("binding or own")
        << pageRoute<FormPage, FormController, FormBinding, PageControllerSource::bindingOrOwn>(QStringLiteral("/paged"))
        << true;
}

void TestRouter::pageBuiltWithoutItsBinding()
{
    QFETCH(RouteEntry, entry);
    QFETCH(bool, ownController);
    // Calls the page function directly instead of through the router, so the binding never runs.
    // No stack takes the page either, so the unique_ptr owns it.
    const std::unique_ptr<QWidget> built(entry.page());
    auto *page = qobject_cast<FormPage *>(built.get());
    QVERIFY(page);
    // By default the page gets a null controller and nothing is registered; with bindingOrOwn one
    // is made and registered on the spot.
    QCOMPARE(page->controller != nullptr, ownController);
    QCOMPARE(registry.isRegistered<FormController>(), ownController);
    if (ownController) {
        QCOMPARE(page->controller, registry.find<FormController>());
        // An empty number shows the default constructor was used, as the binding would have given
        // 7.
        QCOMPARE(page->controller->number, std::nullopt);
    }
}

// Widgets and pixmaps need a full QApplication, so the guiless main will not do here.
QTEST_MAIN(TestRouter)
#include "tst_router.moc"
