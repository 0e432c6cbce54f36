// The administration controller base over the fake server: the write gate,
// the error texts, how the bindings register controllers, and one request per
// press while a write runs.

#include "core/container/get_it.h"
#include "core/error_hooks.h"
#include "core/navigation/controller_registry.h"
#include "core/permissions/permission_service.h"
#include "domain/repository/system_repository.h"
#include "presentation/pages/system/common/system_binding.h"
#include "presentation/pages/system/common/system_feature_controller.h"
#include "presentation/pages/system/common/system_write_gate.h"
#include "presentation/route_names/system_route_names.h"
#include "presentation/widgets/button_type.h"
#include "presentation/widgets/custom_button.h"
#include "presentation/widgets/overlays/snack_bar_host.h"
#include "presentation/widgets/utils.h"
#include "test_app.h"

#include <QJsonObject>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {
// Paths in the form the repository takes. The fake server's routes, holds and counts use api() of
// the same constants, so what is sent and what is counted stay in step.
const QString kListPath = QStringLiteral("/users");
const QString kWritePath = QStringLiteral("/users/5");

// A page controller of the kind the administration pages have: a list load
// and one gated write.
class ProbeController : public SystemFeatureController
{
public:
    // Loads whose reply came back while the controller was alive, failed ones included. It is
    // still 0 while the first request is under way.
    int loads = 0;

    QCoro::Task<void> load() override
    {
        // The controller can be deleted while the request is out. The guarded pointer is taken
        // before the first suspension and turns null in that case, so the check after co_await
        // leaves without touching a member of a dead object.
        QPointer<ProbeController> self(this);
        setLoading(true);
        clearError();
        QCoro::Task<ApiResult<QVariant>> request = getIt.get<SystemRepository>()->get(kListPath);
        const ApiResult<QVariant> result = co_await std::move(request);
        if (!self)
            co_return;
        ++loads;
        if (result.isFailure())
            showError(result.error());
        setLoading(false);
    }

    // The gate is asked before runWrite, so a refused write sends no request and does not turn
    // busy() on. The reply is dropped: the tests judge a write by the server's count and by
    // busy().
    QCoro::Task<void> update()
    {
        if (!systemWriteAllowed(QStringLiteral("branchUsers"), QStringLiteral("update"), QStringLiteral("branchUsers")))
            co_return;
        QCoro::Task<std::optional<QVariant>> request =
            runWrite([] { return getIt.get<SystemRepository>()->put(kWritePath, QVariantMap{}); });
        co_await std::move(request);
    }
};
} // namespace

class TstSystemFeatureController : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void writeGate_data();
    void writeGate();
    void errorTexts_data();
    void errorTexts();
    void failedLoadShowsTheServersMessage();
    void startsLoadingAndLoadsOnInit();
    void freshBindingGivesANewController();
    void lazyBindingKeepsTheController();
    void pressDuringAWriteSendsOnce();
    void everyRouteHasAName();

private:
    // The texts shown since init(), oldest first, read from the first argument of each recorded
    // signal.
    QStringList snacks() const;

    std::unique_ptr<TestApp> m_app;
    QWidget m_root;
    // Made anew by init(), so a test sees just the messages of its own row.
    std::unique_ptr<QSignalSpy> m_snacks;
};

void TstSystemFeatureController::initTestCase()
{
    m_app = std::make_unique<TestApp>();
    m_root.resize(800, 600);
    m_root.show();
    Utils::installSnackBarHost(&m_root);
}

// Brings the shared app back to one known state before each row: signed in, no message showing, no
// permission table and working routes. The window and the app themselves are kept for the whole
// run.
void TstSystemFeatureController::init()
{
    m_app->server.reset();
    m_app->signIn();
    Utils::resetForTest();
    SnackBarHost::instance()->dismiss();
    m_snacks = std::make_unique<QSignalSpy>(SnackBarHost::instance(), &SnackBarHost::shown);
    // writeGate() replaces the table in this service, which outlives the row. Left in place, the
    // last row's rights could refuse the update() of a later test.
    getIt.get<PermissionService>()->clear();
    // Both requests of ProbeController succeed by default; a test that needs a failure replaces
    // the route before it creates the controller.
    m_app->server.setRoute("GET", api(kListPath), FakeReply::json(QJsonArray{}));
    m_app->server.setRoute("PUT", api(kWritePath), FakeReply::json(QJsonObject{}));
}

void TstSystemFeatureController::cleanup()
{
    ControllerRegistry::instance().releaseAll();
    // Objects given to deleteLater() go only when their DeferredDelete event is delivered. Sending
    // those events here ends them before the next init() resets the server and the messages.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TstSystemFeatureController::cleanupTestCase()
{
    m_app.reset();
}

QStringList TstSystemFeatureController::snacks() const
{
    QStringList out;
    for (const QList<QVariant> &call : *m_snacks)
        out << call.first().toString();
    return out;
}

// Level 0 gives a right; 1 and 2 both refuse a write. When the action's own level refuses, the
// menu key's level may still let it through: update 2 with menu 0 passes, update 1 with menu 1
// does not. A resource without an entry is allowed.
void TstSystemFeatureController::writeGate_data()
{
    QTest::addColumn<QVariantMap>("permissions");
    QTest::addColumn<QString>("resource");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("menuKey");
    QTest::addColumn<bool>("allowed");
    const QString users = QStringLiteral("branchUsers");
    QTest::newRow("own action refused, menu allowed")
        << QVariantMap{{users, QVariantMap{{"update", 2}, {"menu", 0}}}} << users << "update" << users << true;
    QTest::newRow("own action and menu refused")
        << QVariantMap{{users, QVariantMap{{"update", 2}, {"menu", 2}}}} << users << "update" << users << false;
    QTest::newRow("level 1 with the menu refused")
        << QVariantMap{{users, QVariantMap{{"update", 1}, {"menu", 1}}}} << users << "update" << users << false;
    QTest::newRow("no entry") << QVariantMap{} << users << "update" << users << true;
    // The menu level is 0 here as well, but the caller names no menu key, so the refused create is
    // not rescued by it.
    QTest::newRow("no menu fallback")
        << QVariantMap{{"countriesAndCities", QVariantMap{{"create", 1}, {"menu", 0}}}} << "countriesAndCities"
        << "create" << QString() << false;
}

void TstSystemFeatureController::writeGate()
{
    QFETCH(QVariantMap, permissions);
    QFETCH(QString, resource);
    QFETCH(QString, action);
    QFETCH(QString, menuKey);
    QFETCH(bool, allowed);
    getIt.get<PermissionService>()->permissions = permissions;
    // An empty column stands for a caller that passes no menu key at all.
    const std::optional<QString> menu = menuKey.isEmpty() ? std::nullopt : std::optional<QString>(menuKey);
    QCOMPARE(systemWriteAllowed(resource, action, menu), allowed);
    // A refusal is also told to the user. The comparison waits, because the message may show after
    // the gate has returned.
    QTRY_COMPARE(snacks().contains(QStringLiteral("Forbidden")), !allowed);

    // A gated write sends its request only when the gate lets it through.
    if (resource == QStringLiteral("branchUsers")) {
        // ProbeController asks for branchUsers whatever the row says. Under the countriesAndCities
        // row that resource has no entry, so its update() would be allowed while the row expects a
        // refusal; hence the condition.
        auto *controller = new ProbeController();
        ControllerRegistry::instance().put(controller);
        TestApp::run(controller->update());
        QCOMPARE(m_app->server.count("PUT", api(kWritePath)), allowed ? 1 : 0);
        QVERIFY(!controller->busy());
    }
}

// asFailure picks the showError overload: the one for a plain text or the one for an
// ErrorResponse. Both fall back to "Error" when there is no text to show.
void TstSystemFeatureController::errorTexts_data()
{
    QTest::addColumn<bool>("asFailure");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("withApiError");
    QTest::addColumn<QString>("shown");
    QTest::newRow("empty text") << false << "" << false << "Error";
    QTest::newRow("a text") << false << " Branch closed " << false << " Branch closed ";
    QTest::newRow("failure without ApiError") << true << "" << false << "Error";
    QTest::newRow("failure without message") << true << "" << true << "Error";
    QTest::newRow("failure with message") << true << "No such user" << true << "No such user";
}

void TstSystemFeatureController::errorTexts()
{
    QFETCH(bool, asFailure);
    QFETCH(QString, text);
    QFETCH(bool, withApiError);
    QFETCH(QString, shown);
    auto *controller = new ProbeController();
    ControllerRegistry::instance().put(controller);
    if (asFailure) {
        ErrorResponse failure;
        failure.statusCode = 400;
        // Three kinds of failure come out of this: no ApiError, an ApiError whose message is left
        // unset, and one with a message.
        if (withApiError) {
            failure.error = ApiError{};
            if (!text.isEmpty())
                failure.error->message = text;
        }
        controller->showError(failure);
    } else {
        controller->showError(text);
    }
    // The controller keeps the text as given, while the message on screen is trimmed: " Branch
    // closed " stays so in error() and shows as "Branch closed".
    QCOMPARE(controller->error(), shown);
    // value(0) gives an empty string while nothing has been shown, so waiting on it does not read
    // past the end. Once it passes, first() below has an entry.
    QTRY_COMPARE(snacks().value(0), shown.trimmed());
    QCOMPARE(m_snacks->first().at(1).value<SnackBarType>(), SnackBarType::error);
}

void TstSystemFeatureController::failedLoadShowsTheServersMessage()
{
    // The failing route has to be in place before put(), since registering the controller is what
    // starts its load.
    m_app->server.setRoute("GET", api(kListPath),
                           FakeReply::json(QJsonObject{{"message", "Users unavailable"}}, 500));
    auto *controller = new ProbeController();
    ControllerRegistry::instance().put(controller);
    QTRY_VERIFY(!controller->loading());
    QCOMPARE(controller->error(), QStringLiteral("Users unavailable"));
    QTRY_VERIFY(snacks().contains(QStringLiteral("Users unavailable")));
}

void TstSystemFeatureController::startsLoadingAndLoadsOnInit()
{
    // Holding the reply keeps the first load open, so the state before any data can be checked.
    // loading() is on from the start, while busy() belongs to writes and stays off.
    FakeHold hold = m_app->server.hold("GET", api(kListPath));
    ControllerRegistry::instance().lazyPut<ProbeController>([] { return new ProbeController(); });
    auto *controller = ControllerRegistry::instance().find<ProbeController>();
    QVERIFY(controller->loading());
    QVERIFY(!controller->busy());
    QVERIFY(controller->error().isEmpty());
    QTRY_COMPARE(hold.caught(), 1);
    hold.release();
    QTRY_VERIFY(!controller->loading());
    QCOMPARE(controller->loads, 1);
    TestApp::run(controller->reload());
    QCOMPARE(controller->loads, 2);
    // One request from the start of the controller and one from reload().
    QCOMPARE(m_app->server.count("GET", api(kListPath)), 2);
}

void TstSystemFeatureController::freshBindingGivesANewController()
{
    SystemFreshBinding<ProbeController> binding;
    binding.dependencies();
    QPointer<ProbeController> first = ControllerRegistry::instance().find<ProbeController>();
    QVERIFY(first);
    // The first controller must have finished loading. Only then do loading() and a count of 0 on
    // the second one prove that it is another object at its beginning.
    QTRY_VERIFY(!first->loading());
    binding.dependencies();
    // The replaced controller is deleted through a deferred event; without this line the guarded
    // pointer would still point to it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ProbeController *second = ControllerRegistry::instance().find<ProbeController>();
    QVERIFY(!first);
    QVERIFY(second);
    QVERIFY(second->loading());
    QCOMPARE(second->loads, 0);
}

void TstSystemFeatureController::lazyBindingKeepsTheController()
{
    SystemLazyBinding<ProbeController> binding;
    binding.dependencies();
    // Registering creates nothing; the controller is made by the first find(). A second
    // dependencies() then leaves the living one in place.
    QVERIFY(ControllerRegistry::instance().liveCount() == 0);
    ProbeController *first = ControllerRegistry::instance().find<ProbeController>();
    binding.dependencies();
    QCOMPARE(ControllerRegistry::instance().find<ProbeController>(), first);
}

void TstSystemFeatureController::pressDuringAWriteSendsOnce()
{
    auto *controller = new ProbeController();
    ControllerRegistry::instance().put(controller);
    // The first load is waited out, so the changes the button hears of afterwards come from the
    // write.
    QTRY_VERIFY(!controller->loading());
    CustomButton button(ButtonType::greenFill, QStringLiteral("Save"), [controller] { fireAndForget(controller->update()); });
    button.bindBusy(controller, &PageController::changed, [controller] { return controller->busy(); });
    button.show();
    FakeHold hold = m_app->server.hold("PUT", api(kWritePath));
    QTest::mouseClick(button.button(), Qt::LeftButton);
    // The request has reached the server and its reply is held back, so the write is certainly
    // running during the second press.
    QTRY_COMPARE(hold.caught(), 1);
    QVERIFY(button.isBusy());
    QTest::mouseClick(button.button(), Qt::LeftButton);
    // A second write called while the first runs is refused by the flag too.
    TestApp::run(controller->update());
    hold.release();
    QTRY_VERIFY(!controller->busy());
    QVERIFY(!button.isBusy());
    // Three attempts were made, two presses and one direct call, and a single request went out.
    QCOMPARE(m_app->server.count("PUT", api(kWritePath)), 1);
}

void TstSystemFeatureController::everyRouteHasAName()
{
    const QStringList names = SystemRoutes::names();
    // A route added or removed has to change this number. The two lists below may hold only names
    // that are also in names().
    QCOMPARE(names.size(), 20);
    for (const QString &name : SystemRoutes::freshEachOpening())
        QVERIFY(names.contains(name));
    for (const QString &name : SystemRoutes::built())
        QVERIFY(names.contains(name));
}

QTEST_MAIN(TstSystemFeatureController)
#include "tst_system_feature_controller.moc"
