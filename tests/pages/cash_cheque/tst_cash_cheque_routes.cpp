// The routes of the cash and cheque area through the app's route table: each
// binding builds a fresh controller with the number its route carries, and the
// pages open from the hub, from the voucher-type navigation and from the
// registers.

#include "core/navigation/controller_registry.h"
#include "app_routes.h"
#include "core/navigation/router.h"
#include "presentation/route_names/banks_route_names.h"
#include "presentation/route_names/cash_cheque_route_names.h"
#include "presentation/pages/cash_cheque/checkbook_status/checkbook_status_controller.h"
#include "presentation/pages/cash_cheque/checkbook_status/checkbook_status_page.h"
#include "presentation/pages/cash_cheque/checks_issued/checks_issued_controller.h"
#include "presentation/pages/cash_cheque/checks_issued/checks_issued_page.h"
#include "presentation/pages/cash_cheque/checks_received/checks_received_controller.h"
#include "presentation/pages/cash_cheque/checks_received/checks_received_page.h"
#include "presentation/pages/cash_cheque/common/cash_voucher_page.h"
#include "presentation/pages/cash_cheque/pay_cash/pay_cash_form_controller.h"
#include "presentation/pages/cash_cheque/pay_cheque/pay_cheque_controller.h"
#include "presentation/pages/cash_cheque/pay_cheque/pay_cheque_page.h"
#include "presentation/pages/cash_cheque/receive_cash/receive_cash_form_controller.h"
#include "presentation/pages/cash_cheque/receive_cheque/receive_cheque_controller.h"
#include "presentation/pages/cash_cheque/receive_cheque/receive_cheque_page.h"
#include "presentation/route_names/shell_route_names.h"
#include "presentation/shared/report/report_kit.h"
#include "presentation/widgets/page/system_tile.h"
#include "test_app.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>
#include <QRegularExpression>
#include <QToolButton>
#include <QtTest>

#include <memory>

namespace {
// Opens the area's routes in the real route table over a fake server and checks which controller
// and page come up, and with which number or account. Each case navigates through the one Router,
// finds the controller by type in the ControllerRegistry, and waits for its loads before reading
// what it shows. The cases share one app and one root widget, while init resets the server and
// cleanup empties the router between them. Server routes and request counts are keyed by the full
// path, so both go through the prefix added here.
QString routesApi(const QString &path)
{
    return QStringLiteral("/api/v1") + path;
}

// The voucher number the controller of the open voucher route was built with.
VoucherFormController *formOf(const QString &route)
{
    // Each voucher route has its own controller class, so the lookup is by concrete type and the
    // result is handed back as the common base. It can be null, which openVoucherNumber checks.
    ControllerRegistry &registry = ControllerRegistry::instance();
    if (route == CashChequeRoutes::receiveCash)
        return registry.find<ReceiveCashFormController>();
    if (route == CashChequeRoutes::payCash)
        return registry.find<PayCashFormController>();
    if (route == CashChequeRoutes::receiveCheque)
        return registry.find<ReceiveChequeController>();
    // Any other route ends here too, so callers should pass one of the four voucher routes.
    return registry.find<PayChequeController>();
}

// The voucher the form opened on, once its start is done: the number it put
// in its number box to load.
std::optional<qint64> openVoucherNumber(const QString &route)
{
    VoucherFormController *form = formOf(route);
    // A missing controller or a load that does not finish in time gives -1, not an empty optional.
    // Empty means a new voucher, so a failure cannot pass for one.
    if (!form || !QTest::qWaitFor([form] { return !form->loading(); }))
        return -1;
    const QString shown = form->numberController()->text();
    // An empty box is a new voucher; otherwise the text is the number of the voucher that loaded.
    return shown.isEmpty() ? std::nullopt : std::optional<qint64>(shown.toLongLong());
}

// The page class the route shows.
bool showsItsPage(const QString &route, QWidget *page)
{
    // Both cash routes show the same page class, so this check cannot tell them apart; the
    // controller type that formOf looks up does. A null page fails the cast and counts as wrong.
    if (route == CashChequeRoutes::receiveCash || route == CashChequeRoutes::payCash)
        return qobject_cast<CashVoucherPage *>(page);
    if (route == CashChequeRoutes::receiveCheque)
        return qobject_cast<ReceiveChequePage *>(page);
    if (route == CashChequeRoutes::payCheque)
        return qobject_cast<PayChequePage *>(page);
    return false;
}
} // namespace

// Lets the optional number be a column of test data. The macro specialises a Qt template, so it
// stands outside the anonymous namespace and before the first use.
Q_DECLARE_METATYPE(std::optional<qint64>)

class TstCashChequeRoutes : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void voucherRoutesReadTheirNumber_data();
    void voucherRoutesReadTheirNumber();
    void openingAgainReplacesTheController();
    void cashTwinsLiveApart();
    void issuedRegisterReadsItsAccount_data();
    void issuedRegisterReadsItsAccount();
    void receivedRegisterReadsItsAccount_data();
    void receivedRegisterReadsItsAccount();
    void checkbookStatusOpens();
    void hubOpensEachVoucher_data();
    void hubOpensEachVoucher();
    void voucherTypeNavigation_data();
    void voucherTypeNavigation();
    void issuedRegisterOpensTheVoucherAndSearchesOnReturn();
    void checkbookStatusOpensBankChequesAndSearchesOnReturn();

private:
    std::unique_ptr<TestApp> m_app;
    // Holds the pages of all cases; it is set up once in initTestCase and is not rebuilt between
    // them.
    QWidget m_root;
};

// Runs once for the class. The app comes first, then the route table is attached to the root,
// whose size stays the same for every case.
void TstCashChequeRoutes::initTestCase()
{
    QLocale::setDefault(QLocale(QStringLiteral("en_US")));
    m_app = std::make_unique<TestApp>();
    attachAppRoutes(m_root, QSize(900, 1200));
    m_root.show();
}

// The reset comes before the routes are set, so that each case starts with these answers alone and
// the register cases can expect an exact number of searches.
void TstCashChequeRoutes::init()
{
    m_app->server.reset();
    m_app->signIn();
    FakeServer &server = m_app->server;
    server.setRoute("GET", routesApi(QStringLiteral("/currencies")),
                    FakeReply::json(QJsonArray{QJsonObject{{"id", 3}, {"symbol", "AED"}}}));
    server.setRoute("GET", routesApi(QStringLiteral("/ac-tables")),
                    FakeReply::json(QJsonArray{QJsonObject{{"id", 1001}, {"name", "Ali"}}}));
    server.setRoute("POST", routesApi(QStringLiteral("/cheque-books/search")),
                    FakeReply::json(QJsonArray{QJsonObject{{"id", 4}, {"name", "Book A"}}}));
    server.setRoute("GET", routesApi(QStringLiteral("/pay-cheques/balances")), FakeReply::json(QJsonArray()));
    // The id 7 differs from the cheque number 1203 on purpose of the checks below: opening this
    // row has to lead to voucher 7, which shows that the id is used.
    server.setRoute("POST", routesApi(QStringLiteral("/pay-cheques/search")),
                    FakeReply::json(QJsonArray{QJsonObject{{"id", 7}, {"chequeNumber", 1203}, {"amount", 250}}}));
    // Any voucher a route names, by its number: the box shows a number once its voucher loaded.
    server.setHandler([](const RecordedRequest &request) -> std::optional<FakeReply> {
        // The pattern needs digits at the very end of the path, so /pay-cheques/7 matches with 7
        // as the second capture, while /pay-cheques/search and /pay-cheques/balances do not.
        static const QRegularExpression voucher(QStringLiteral("/(receive-cashes|pay-cashes|receive-cheques|pay-cheques)/(\\d+)$"));
        const QRegularExpressionMatch match = voucher.match(request.path);
        if (request.method != "GET" || !match.hasMatch())
            return std::nullopt;
        // The id is echoed from the path, so the number a form shows follows from the request it
        // made.
        return FakeReply::json(QJsonObject{{"id", match.captured(2).toLongLong()}});
    });
}

// Objects released with deleteLater go only when their event is delivered. Sending those events
// here, for all receivers, keeps a page or controller of one case from living on into the next.
void TstCashChequeRoutes::cleanup()
{
    Router::instance().clear();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The controllers are released while the app still exists, and only then is the app taken down.
void TstCashChequeRoutes::cleanupTestCase()
{
    ControllerRegistry::instance().releaseAll();
    m_app.reset();
}

// The number key wins over voucherNo, and a null or text value counts as absent. So number "7"
// with voucherNo 5 opens 5, while 7.9 is cut to 7, not rounded to 8.
void TstCashChequeRoutes::voucherRoutesReadTheirNumber_data()
{
    QTest::addColumn<QString>("route");
    QTest::addColumn<QVariant>("arguments");
    QTest::addColumn<std::optional<qint64>>("number");
    // Typed as the column's optional, because a bare std::nullopt has another type and would not
    // fit the column.
    const auto none = std::optional<qint64>();
    QTest::newRow("receive cash, none") << CashChequeRoutes::receiveCash << QVariant(QVariantMap()) << none;
    QTest::newRow("pay cash, voucherNo") << CashChequeRoutes::payCash << QVariant(QVariantMap{{"voucherNo", 5}})
                                         << std::optional<qint64>(5);
    QTest::newRow("receive cheque, number") << CashChequeRoutes::receiveCheque << QVariant(QVariantMap{{"number", 12}})
                                            << std::optional<qint64>(12);
    QTest::newRow("pay cheque, number wins") << CashChequeRoutes::payCheque
                                             << QVariant(QVariantMap{{"number", 7}, {"voucherNo", 5}})
                                             << std::optional<qint64>(7);
    QTest::newRow("pay cheque, voucherNo") << CashChequeRoutes::payCheque << QVariant(QVariantMap{{"voucherNo", 5}})
                                           << std::optional<qint64>(5);
    QTest::newRow("pay cheque, null number") << CashChequeRoutes::payCheque
                                             << QVariant(QVariantMap{{"number", QVariant()}, {"voucherNo", 5}})
                                             << std::optional<qint64>(5);
    QTest::newRow("pay cheque, text number is absent")
        << CashChequeRoutes::payCheque << QVariant(QVariantMap{{"number", "7"}, {"voucherNo", 5}}) << std::optional<qint64>(5);
    QTest::newRow("pay cheque, fraction dropped") << CashChequeRoutes::payCheque << QVariant(QVariantMap{{"number", 7.9}})
                                                  << std::optional<qint64>(7);
    // The text is not parsed for a number; arguments that are no map open a new voucher.
    QTest::newRow("pay cheque, not a map") << CashChequeRoutes::payCheque << QVariant(QStringLiteral("number=7")) << none;
}

void TstCashChequeRoutes::voucherRoutesReadTheirNumber()
{
    QFETCH(QString, route);
    QFETCH(QVariant, arguments);
    QFETCH(std::optional<qint64>, number);
    QVERIFY(Router::instance().toNamed(route, arguments));
    // Compares the number in the box after loading, not the one handed to the controller, so the
    // row covers the way from the route's arguments through the request to the form.
    QCOMPARE(openVoucherNumber(route), number);
    QVERIFY(showsItsPage(route, Router::instance().currentPage()));
}

void TstCashChequeRoutes::openingAgainReplacesTheController()
{
    Router &router = Router::instance();
    QVERIFY(router.toNamed(CashChequeRoutes::receiveCash, QVariantMap{{"number", 3}}));
    // The QPointer turns null when the controller is deleted, which the last check relies on; a
    // plain pointer would only dangle.
    QPointer<ReceiveCashFormController> first = ControllerRegistry::instance().find<ReceiveCashFormController>();
    QVERIFY(first);
    QVERIFY(router.toNamed(CashChequeRoutes::receiveCash));
    ReceiveCashFormController *second = ControllerRegistry::instance().find<ReceiveCashFormController>();
    QVERIFY(second);
    QVERIFY(second != first.data());
    // The second opening carries no number, so the 3 of the first must not show up again.
    QCOMPARE(second->initialNumber, std::nullopt);
    // Delivers a delete that may still be pending, so that the next line tests whether the old
    // controller is really gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!first);
}

// Opens one cash form over the other and expects both controllers in the registry at once. They
// share a page class, so a common registration would let the second replace the first.
void TstCashChequeRoutes::cashTwinsLiveApart()
{
    Router &router = Router::instance();
    QVERIFY(router.toNamed(CashChequeRoutes::receiveCash));
    QVERIFY(router.toNamed(CashChequeRoutes::payCash));
    ReceiveCashFormController *receive = ControllerRegistry::instance().find<ReceiveCashFormController>();
    PayCashFormController *pay = ControllerRegistry::instance().find<PayCashFormController>();
    QVERIFY(receive && pay);
    QVERIFY(!receive->isPay());
    QVERIFY(pay->isPay());
}

// The received register's cases use these rows as well, so a change here affects both.
void TstCashChequeRoutes::issuedRegisterReadsItsAccount_data()
{
    QTest::addColumn<QVariant>("arguments");
    QTest::addColumn<std::optional<qint64>>("account");
    QTest::newRow("account 40") << QVariant(QVariantMap{{"accountId", 40}}) << std::optional<qint64>(40);
    QTest::newRow("none") << QVariant() << std::optional<qint64>();
    // Text is not converted: "40" leaves the register without an account, unlike the number 40.
    QTest::newRow("text is absent") << QVariant(QVariantMap{{"accountId", "40"}}) << std::optional<qint64>();
}

void TstCashChequeRoutes::issuedRegisterReadsItsAccount()
{
    QFETCH(QVariant, arguments);
    QFETCH(std::optional<qint64>, account);
    QVERIFY(Router::instance().toNamed(CashChequeRoutes::checksIssued, arguments));
    auto *controller = ControllerRegistry::instance().find<ChecksIssuedController>();
    QVERIFY(controller);
    // Checked before any waiting, since the account has to come with the route and not from a
    // later load.
    QCOMPARE(controller->accountId(), account);
    auto *page = qobject_cast<ChecksIssuedPage *>(Router::instance().currentPage());
    QVERIFY(page);
    QCOMPARE(page->controller(), controller);
    // Both flags have to clear, as the start-up loads and the search are tracked apart; the row
    // count below depends on the search being done.
    QTRY_VERIFY(!controller->loading() && !controller->busy());
    QCOMPARE(controller->rows().size(), 1);
}

void TstCashChequeRoutes::receivedRegisterReadsItsAccount_data()
{
    issuedRegisterReadsItsAccount_data();
}

void TstCashChequeRoutes::receivedRegisterReadsItsAccount()
{
    QFETCH(QVariant, arguments);
    QFETCH(std::optional<qint64>, account);
    QVERIFY(Router::instance().toNamed(CashChequeRoutes::checksReceived, arguments));
    auto *controller = ControllerRegistry::instance().find<ChecksReceivedController>();
    QVERIFY(controller);
    // The same accountId argument ends up as the credit account filter in this register, so the
    // same rows apply.
    QCOMPARE(controller->creditAid(), account);
    auto *page = qobject_cast<ChecksReceivedPage *>(Router::instance().currentPage());
    QVERIFY(page);
    QCOMPARE(page->controller(), controller);
}

void TstCashChequeRoutes::checkbookStatusOpens()
{
    QVERIFY(Router::instance().toNamed(CashChequeRoutes::checkbookStatus, QVariantMap{{"accountId", 40}}));
    auto *controller = ControllerRegistry::instance().find<CheckbookStatusController>();
    QVERIFY(controller);
    auto *page = qobject_cast<CheckbookStatusPage *>(Router::instance().currentPage());
    QVERIFY(page);
    QCOMPARE(page->controller(), controller);
    // The books come from the search answer set in init, which holds one book, so they are counted
    // only after the loads end.
    QTRY_VERIFY(!controller->loading() && !controller->busy());
    QCOMPARE(controller->books().size(), 1);
}

// The rows come from the app's own list of voucher forms, so a form added there is tested without
// a new row. It also needs a branch in showsItsPage, which otherwise returns false for it, and one
// in formOf.
void TstCashChequeRoutes::hubOpensEachVoucher_data()
{
    QTest::addColumn<QString>("route");
    for (const QString &route : CashChequeRoutes::voucherForms())
        QTest::newRow(qPrintable(route)) << route;
}

void TstCashChequeRoutes::hubOpensEachVoucher()
{
    QFETCH(QString, route);
    Router &router = Router::instance();
    QVERIFY(router.toNamed(ShellRoutes::cashChequeHub));
    SystemTile *tile = nullptr;
    // Tiles are told apart by their dynamic route property, not by their caption, so the search
    // does not depend on the wording.
    for (SystemTile *t : router.currentPage()->findChildren<SystemTile *>()) {
        if (t->property("route").toString() == route)
            tile = t;
    }
    QVERIFY(tile);
    QTest::mouseClick(tile, Qt::LeftButton);
    // Waits for the route, since the navigation may finish after the click returns.
    QTRY_COMPARE(router.currentRoute(), route);
    QVERIFY(showsItsPage(route, router.currentPage()));
    // A tile carries no number, so each form has to open as a new voucher with an empty box.
    QCOMPARE(openVoucherNumber(route), std::nullopt);
}

// Pairs each voucher type number with the form it must open. The voucher number itself is 9 in
// every row and is passed by the test.
void TstCashChequeRoutes::voucherTypeNavigation_data()
{
    QTest::addColumn<int>("regType");
    QTest::addColumn<QString>("route");
    QTest::newRow("5 receive cash") << 5 << CashChequeRoutes::receiveCash;
    QTest::newRow("7 receive cheque") << 7 << CashChequeRoutes::receiveCheque;
    QTest::newRow("8 pay cash") << 8 << CashChequeRoutes::payCash;
    QTest::newRow("10 pay cheque") << 10 << CashChequeRoutes::payCheque;
}

void TstCashChequeRoutes::voucherTypeNavigation()
{
    QFETCH(int, regType);
    QFETCH(QString, route);
    Router &router = Router::instance();
    // The first route never leaves the stack: open the voucher over the hub.
    QVERIFY(router.toNamed(ShellRoutes::cashChequeHub));
    // The task is kept instead of awaited at once, because the open voucher has to be checked
    // while the task may still be running. It is awaited after the way back.
    QCoro::Task<bool> opening = ReportKit::openVoucherByRegType(9, regType);
    QTRY_COMPARE(router.currentRoute(), route);
    QCOMPARE(openVoucherNumber(route), std::optional<qint64>(9));
    QVERIFY(showsItsPage(route, router.currentPage()));
    // Going back works because the hub lies below the voucher on the stack.
    QVERIFY(router.back());
    // The task has to finish once the voucher is closed, and with true as its result. It is moved
    // in because the wait takes it over.
    QVERIFY(task_wait::waitFor(std::move(opening)));
}

// Follows the search count through two round trips: 1 after opening, 2 after coming back from a
// voucher, 3 after coming back from a new cheque.
void TstCashChequeRoutes::issuedRegisterOpensTheVoucherAndSearchesOnReturn()
{
    Router &router = Router::instance();
    QVERIFY(router.toNamed(CashChequeRoutes::checksIssued));
    auto *controller = ControllerRegistry::instance().find<ChecksIssuedController>();
    // The first search has to be over before the requests are counted, or the count of 1 could be
    // read too early.
    QTRY_VERIFY(!controller->loading() && !controller->busy());
    const QString searchPath = routesApi(QStringLiteral("/pay-cheques/search"));
    QCOMPARE(m_app->server.count("POST", searchPath), 1);
    controller->openVoucher(controller->rows().first());
    QCOMPARE(router.currentRoute(), CashChequeRoutes::payCheque);
    // The 7 is the id of the only row in the search answer, loaded through the handler set in
    // init.
    QCOMPARE(openVoucherNumber(CashChequeRoutes::payCheque), std::optional<qint64>(7));
    QVERIFY(router.back());
    // Retries, as the search after the return is sent from the event loop and may not have reached
    // the server yet.
    QTRY_COMPARE(m_app->server.count("POST", searchPath), 2);

    controller->openNewCheque();
    QCOMPARE(router.currentRoute(), CashChequeRoutes::payCheque);
    // The new cheque must open empty, without the 7 of the voucher opened just before.
    QCOMPARE(openVoucherNumber(CashChequeRoutes::payCheque), std::nullopt);
    QVERIFY(router.back());
    QTRY_COMPARE(m_app->server.count("POST", searchPath), 3);
}

void TstCashChequeRoutes::checkbookStatusOpensBankChequesAndSearchesOnReturn()
{
    Router &router = Router::instance();
    QVERIFY(router.toNamed(CashChequeRoutes::checkbookStatus));
    auto *page = qobject_cast<CheckbookStatusPage *>(router.currentPage());
    QVERIFY(page && page->bankChecksButton());
    // As in the issued register, the first search must be done before its requests are counted.
    QTRY_VERIFY(!page->controller()->loading() && !page->controller()->busy());
    const QString searchPath = routesApi(QStringLiteral("/cheque-books/search"));
    QCOMPARE(m_app->server.count("POST", searchPath), 1);
    // The cheque books page reads its own list; it asks the branch search only
    // when that list is empty.
    m_app->server.setRoute("GET", routesApi(QStringLiteral("/cheque-books")),
                           FakeReply::json(QJsonArray{QJsonObject{{"id", 4}, {"name", "Book A"}}}));
    QTest::mouseClick(page->bankChecksButton(), Qt::LeftButton);
    QCOMPARE(router.currentRoute(), BanksRoutes::bankChecks);
    QVERIFY(router.back());
    // The list set above is not empty, so the cheque books page sends no branch search of its own.
    // The second request therefore comes from the return to this page.
    QTRY_COMPARE(m_app->server.count("POST", searchPath), 2);
}

QTEST_MAIN(TstCashChequeRoutes)
#include "tst_cash_cheque_routes.moc"
