// The bank voucher routes through the app's route table: each binding builds
// a fresh controller with the number its route carries, and a voucher opened
// by its route is loaded, unlocked, changed, deleted and started anew.

#include "core/navigation/controller_registry.h"
#include "core/navigation/router.h"
#include "presentation/pages/banks/bank_deposit/bank_deposit_form_controller.h"
#include "presentation/pages/banks/bank_deposit/bank_deposit_form_page.h"
#include "presentation/pages/banks/bank_inter/bank_inter_form_controller.h"
#include "presentation/pages/banks/bank_inter/bank_inter_form_page.h"
#include "presentation/pages/banks/bank_pay/bank_pay_form_controller.h"
#include "presentation/pages/banks/bank_pay/bank_pay_form_page.h"
#include "presentation/route_names/banks_route_names.h"
#include "presentation/widgets/overlays/snack_bar_host.h"
#include "app_routes.h"
#include "bank_form_fixture.h"

using namespace bank_test;

// QFETCH and addColumn pass values through QVariant, which needs the optional number declared as a
// metatype.
Q_DECLARE_METATYPE(std::optional<qint64>)

namespace {
// The controller of the open route, and the voucher number it was built with.
BankVoucherFormController *openController(const QString &route)
{
    // The registry is asked by concrete type, so the route has to be turned into a type here. A
    // route that is neither the deposit nor the inter-bank one is taken to be the pay voucher.
    ControllerRegistry &registry = ControllerRegistry::instance();
    if (route == BanksRoutes::bankDeposit)
        return registry.find<BankDepositFormController>();
    if (route == BanksRoutes::bankInter)
        return registry.find<BankInterFormController>();
    return registry.find<BankPayFormController>();
}

// The page a route shows is that route's form.
bool isFormOf(const QString &route, QWidget *page)
{
    if (route == BanksRoutes::bankDeposit)
        return qobject_cast<BankDepositFormPage *>(page) != nullptr;
    if (route == BanksRoutes::bankInter)
        return qobject_cast<BankInterFormPage *>(page) != nullptr;
    return qobject_cast<BankPayFormPage *>(page) != nullptr;
}
} // namespace

// Goes through the app's own route table: Router builds the page, ControllerRegistry hands out the
// controller behind it, and the fake server records which voucher was asked for. The app and the
// root widget last for the whole run, while pages and controllers are dropped after each test.
class TstBankRoutes : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void routesReadTheirNumber_data();
    void routesReadTheirNumber();
    void openingAgainReplacesTheController();
    void voucherLifeThroughTheRoute_data();
    void voucherLifeThroughTheRoute();

private:
    std::unique_ptr<TestApp> m_app;
    QWidget m_root;
};

void TstBankRoutes::initTestCase()
{
    QLocale::setDefault(QLocale(QStringLiteral("en_US")));
    m_app = std::make_unique<TestApp>();
    // The pages are shown inside m_root, which is made visible next; visibility checks and clicks
    // on the pages depend on that.
    attachAppRoutes(m_root, QSize(1200, 1400));
    m_root.show();
    Utils::installSnackBarHost(&m_root);
}

void TstBankRoutes::init()
{
    // The reset comes first, so that the lookups served below are there for the form each test
    // opens.
    m_app->server.reset();
    m_app->signIn();
    Utils::resetForTest();
    serveBankLookups(m_app->server);
}

void TstBankRoutes::cleanup()
{
    sheet_test::closeAll();
    Router::instance().clear();
    // deleteLater() waits for an event loop that does not run between tests. Delivering the events
    // by hand lets the pages and controllers go before the next test starts.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TstBankRoutes::cleanupTestCase()
{
    // Controllers are released while the app they work with still exists.
    ControllerRegistry::instance().releaseAll();
    m_app.reset();
}

// A route's arguments are a map with "number" or "voucherNo". The rows pair such maps, and values
// that are no map at all, with the voucher number the form must open.
void TstBankRoutes::routesReadTheirNumber_data()
{
    QTest::addColumn<QString>("route");
    QTest::addColumn<QVariant>("arguments");
    QTest::addColumn<std::optional<qint64>>("number");
    const std::optional<qint64> none;
    const QString deposit = BanksRoutes::bankDeposit;
    const QString pay = BanksRoutes::bankPay;
    QTest::newRow("deposit, none") << deposit << QVariant() << none;
    QTest::newRow("deposit, number") << deposit << QVariant(QVariantMap{{"number", 15}}) << std::optional<qint64>(15);
    // A fraction is cut, not rounded: 15.9 opens voucher 15, not 16.
    QTest::newRow("deposit, fraction cut") << deposit << QVariant(QVariantMap{{"number", 15.9}})
                                           << std::optional<qint64>(15);
    // A null under "number" counts as absent, so voucherNo, 9, is used.
    QTest::newRow("deposit, null number") << deposit << QVariant(QVariantMap{{"number", QVariant()}, {"voucherNo", 9}})
                                          << std::optional<qint64>(9);
    QTest::newRow("pay, number wins") << pay << QVariant(QVariantMap{{"number", 15}, {"voucherNo", 9}})
                                      << std::optional<qint64>(15);
    QTest::newRow("pay, voucherNo") << pay << QVariant(QVariantMap{{"voucherNo", 15}}) << std::optional<qint64>(15);
    // A list is not a map, so its 15 is not taken as a number and a new voucher opens. The same
    // goes for the text "15" in the next row.
    QTest::newRow("pay, a list") << pay << QVariant(QVariantList{15}) << none;
    QTest::newRow("pay, a text") << pay << QVariant(QStringLiteral("15")) << none;
    QTest::newRow("inter, number wins") << BanksRoutes::bankInter << QVariant(QVariantMap{{"number", 15}, {"voucherNo", 9}})
                                        << std::optional<qint64>(15);
    QTest::newRow("inter, voucherNo") << BanksRoutes::bankInter << QVariant(QVariantMap{{"voucherNo", 9}})
                                      << std::optional<qint64>(9);
}

void TstBankRoutes::routesReadTheirNumber()
{
    QFETCH(QString, route);
    QFETCH(QVariant, arguments);
    QFETCH(std::optional<qint64>, number);
    // Any voucher number is answered with an empty record, so the test depends only on the path
    // that was asked for.
    m_app->server.setRoute("GET", api(QStringLiteral("/receive-banks/*")), jsonText("{}"));
    m_app->server.setRoute("GET", api(QStringLiteral("/pay-banks/*")), jsonText("{}"));
    QVERIFY(Router::instance().toNamed(route, arguments));
    BankVoucherFormController *controller = openController(route);
    QVERIFY(controller);
    QVERIFY(isFormOf(route, Router::instance().currentPage()));
    // The voucher it opens is the one it asks the server for.
    QTRY_VERIFY(!controller->loading());
    // The rows without a number expect that no voucher is requested, so the barrier comes before
    // the recorded requests are read.
    QVERIFY(m_app->requestBarrier());
    // Stays empty when no voucher is fetched, which is what the rows without a number compare
    // against.
    std::optional<qint64> asked;
    for (const RecordedRequest &request : m_app->server.requests()) {
        // Either collection is accepted for each route, and the lookups match neither prefix. What
        // follows the prefix is the number: /pay-banks/15 leaves "15", hence 15.
        for (const QString &collection : {QStringLiteral("/receive-banks/"), QStringLiteral("/pay-banks/")}) {
            if (request.method == "GET" && request.path.startsWith(api(collection)))
                asked = request.path.mid(api(collection).size()).toLongLong();
        }
    }
    QCOMPARE(asked, number);
}

void TstBankRoutes::openingAgainReplacesTheController()
{
    Router &router = Router::instance();
    QVERIFY(router.toNamed(BanksRoutes::bankDeposit));
    // A QPointer turns null once its object is deleted, so it can prove at the end that the first
    // controller is gone.
    QPointer<BankDepositFormController> first = ControllerRegistry::instance().find<BankDepositFormController>();
    QVERIFY(first);
    QVERIFY(router.toNamed(BanksRoutes::bankDeposit));
    BankDepositFormController *second = ControllerRegistry::instance().find<BankDepositFormController>();
    QVERIFY(second);
    QVERIFY(second != first.data());
    // The replaced controller is deleted later, not at once, so the pending deletions are
    // delivered before the pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!first);
}

void TstBankRoutes::voucherLifeThroughTheRoute_data()
{
    QTest::addColumn<QString>("route");
    QTest::addColumn<QString>("collection");
    // Each record is complete enough to pass its form's checks as loaded, so Edit and Save work
    // without any typing. The two forms name their fields differently: creditAid and bankVoucher
    // for the deposit, debitAid and accVoucher for the pay voucher.
    QTest::addColumn<QByteArray>("record");
    QTest::newRow("deposit") << BanksRoutes::bankDeposit << "/receive-banks"
                             << QByteArray(R"({"id":25,"bankAid":31,"creditAid":1001,"cry":3,"bankBranch":1,
                                               "bankVoucher":"V","amount":5})");
    QTest::newRow("pay") << BanksRoutes::bankPay << "/pay-banks"
                         << QByteArray(R"({"id":25,"bankAid":31,"debitAid":1001,"cry":3,"accVoucher":"V","amount":5})");
}

void TstBankRoutes::voucherLifeThroughTheRoute()
{
    QFETCH(QString, route);
    QFETCH(QString, collection);
    QFETCH(QByteArray, record);
    FakeServer &server = m_app->server;
    const QString byId = api(collection + QStringLiteral("/25"));
    server.setRoute("GET", byId, jsonText(record));
    server.setRoute("PUT", byId, jsonText("{}"));
    server.setRoute("DELETE", byId, jsonText("true"));
    QVERIFY(Router::instance().toNamed(route, QVariantMap{{"number", 25}}));
    // Both forms are reached through their common page type, which lets one test drive either of
    // them.
    auto *page = qobject_cast<BankVoucherPage *>(Router::instance().currentPage());
    QVERIFY(page);
    BankVoucherFormController *controller = openController(route);
    QTRY_COMPARE(controller->id(), std::optional<qint64>(25));
    QVERIFY(controller->readOnly());
    QCOMPARE(server.count("GET", byId), 1);

    QTest::mouseClick(page->bar()->editButton(), Qt::LeftButton);
    QTRY_VERIFY(!controller->readOnly());
    pressSave(page);
    QTRY_COMPARE(server.count("PUT", byId), 1);
    // A successful update locks the voucher again, so the delete below is done from the read-only
    // state.
    QTRY_VERIFY(controller->readOnly());

    auto *remove = page->formActions()->findChild<CustomButton *>(QStringLiteral("ccDelete"));
    QVERIFY(remove);
    // The answer is arranged before the click, because the click is what raises the question.
    sheet_test::answerConfirm(true);
    QTest::mouseClick(remove->button(), Qt::LeftButton);
    QTRY_COMPARE(server.count("DELETE", byId), 1);
    // Deleting leaves the form open on a new voucher: the id is gone and the fields can be saved
    // again.
    QTRY_COMPARE(controller->id(), std::nullopt);
    QVERIFY(!controller->readOnly());
    QCOMPARE(controller->cry(), std::optional<qint64>(3));
}

QTEST_MAIN(TstBankRoutes)
#include "tst_bank_routes.moc"
