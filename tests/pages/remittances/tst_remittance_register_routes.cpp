// The remittance register routes of the app's route table: each opens its
// page with a fresh controller registered by its binding.

#include "core/navigation/controller_registry.h"
#include "app_routes.h"
#include "core/navigation/router.h"
#include "fixed_clock.h"
#include "presentation/pages/remittances/issued_remittances/issued_remittances_page.h"
#include "presentation/pages/remittances/issuing_remittances/issuing_remittances_page.h"
#include "presentation/pages/remittances/ready_faxes/ready_faxes_page.h"
#include "presentation/pages/remittances/received_rates_remittances/received_rates_remittances_page.h"
#include "presentation/pages/remittances/received_remittances/received_remittances_controller.h"
#include "presentation/pages/remittances/received_remittances/received_remittances_page.h"
#include "presentation/pages/remittances/receiving_remittances/receiving_remittances_page.h"
#include "presentation/route_names/remittances_route_names.h"
#include "presentation/pages/remittances/send_remittance/send_remittance_form_controller.h"
#include "presentation/pages/remittances/send_remittance_tt/send_remittance_tt_form_controller.h"
#include "presentation/pages/remittances/send_remittance_tt/send_remittance_tt_form_page.h"
#include "presentation/pages/remittances/sent_remittances/sent_remittances_page.h"
#include "presentation/pages/remittances/tt_remittances/tt_remittances_page.h"
#include "presentation/shared/remittances/remittances_shared.h"
#include "presentation/widgets/list/record_list_area.h"
#include "test_app.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QtTest>

// Opens the registers through the app's own route table, with one signed-in TestApp and one root
// window for the whole run. Each test navigates with the shared router, then inspects the current
// page or looks its controller up in the shared registry. cleanup() empties the router between
// data rows, but the server's request counts are not reset here.
class TstRemittanceRegisterRoutes : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void cleanupTestCase();

    void registerRoutesOpenTheirPages_data();
    void registerRoutesOpenTheirPages();
    void readyFaxesRegistersNoController();
    void openingAgainReplacesTheController();
    void voucherRouteReadsTheNumber_data();
    void voucherRouteReadsTheNumber();
    void ttVoucherRouteReadsTheNumber_data();
    void ttVoucherRouteReadsTheNumber();

private:
    // Created in initTestCase() and released in cleanupTestCase(), not when the test object is
    // destroyed.
    std::unique_ptr<TestApp> m_app;
    QWidget m_root;
};

void TstRemittanceRegisterRoutes::initTestCase()
{
    m_app = std::make_unique<TestApp>();
    m_app->signIn();
    // Stays in force for all tests until cleanupTestCase() clears it.
    fixed_clock::set();
    attachAppRoutes(m_root, QSize(900, 900));
    m_root.show();
    FakeServer &server = m_app->server;
    // Specific routes first: the first route that matches answers.
    server.setRoute("GET", api(QStringLiteral("/remitt-sends/15")),
                    FakeReply::json(QJsonObject{{"id", 15}, {"agentAid", 5}, {"date", "2024-03-01"}}));
    server.setRoute("GET", api(QStringLiteral("/remitt-send-tts/15")),
                    FakeReply::json(QJsonObject{{"id", 15}, {"date", "2024-03-01"}}));
    server.setRoute("GET", api(QStringLiteral("/*")), FakeReply::json(QJsonArray{}));
    // Every register search gets the same single row, which is enough for any of the pages to show
    // cards.
    server.setRoute("POST", api(QStringLiteral("/*")), FakeReply::json(QJsonArray{QJsonObject{{"id", 15}, {"amount", 10}}}));
}

void TstRemittanceRegisterRoutes::cleanup()
{
    // Clearing the router lets go of the open pages. Flushing the deferred deletions straight
    // after keeps objects of one data row from living on into the next.
    Router::instance().clear();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TstRemittanceRegisterRoutes::cleanupTestCase()
{
    fixed_clock::clear();
    m_app.reset();
}

// Two routes lead to the sent register, so they share a page and a search path. Issuing and
// receiving use the new-issuances searches of the sends and the receives.
void TstRemittanceRegisterRoutes::registerRoutesOpenTheirPages_data()
{
    QTest::addColumn<QString>("route");
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("search");
    QTest::newRow("sent") << RemittancesRoutes::remittancesSent << "SentRemittancesPage" << "/remitt-sends/search";
    QTest::newRow("remittances page") << RemittancesRoutes::remittancesPage << "SentRemittancesPage" << "/remitt-sends/search";
    QTest::newRow("received") << RemittancesRoutes::remittancesReceived << "ReceivedRemittancesPage" << "/remitt-receives/search";
    QTest::newRow("tt") << RemittancesRoutes::remittancesTt << "TtRemittancesPage" << "/remitt-send-tts/search";
    QTest::newRow("issuing") << RemittancesRoutes::remittancesIssuing << "IssuingRemittancesPage"
                             << "/remitt-sends/search/new-issuances";
    QTest::newRow("issued") << RemittancesRoutes::remittancesIssued << "IssuedRemittancesPage" << "/remitt-rates/search";
    QTest::newRow("receiving") << RemittancesRoutes::remittancesReceiving << "ReceivingRemittancesPage"
                               << "/remitt-receives/search/new-issuances";
    QTest::newRow("received rates") << RemittancesRoutes::remittancesReceivedRates << "ReceivedRatesRemittancesPage"
                                    << "/remitt-receive-rates/search";
}

void TstRemittanceRegisterRoutes::registerRoutesOpenTheirPages()
{
    QFETCH(QString, route);
    QFETCH(QString, page);
    QFETCH(QString, search);
    const RouteEntry *entry = Router::instance().findRoute(route);
    QVERIFY(entry);
    // Checked before navigating, so a route entry that lacks its binding is reported as such and
    // not as a page that fails to work.
    QVERIFY(entry->binding);
    // Counts build up over the run, so only the difference is meaningful. The first two rows share
    // a path: if the first leaves the count at 1, the second has to reach 2.
    const int before = m_app->server.count("POST", api(search));
    QVERIFY(Router::instance().toNamed(route));
    auto *body = qobject_cast<RemittListBody *>(Router::instance().currentPage());
    QVERIFY(body);
    // The cast above only proves the common base. The meta object names the actual class of the
    // page, which allows one test body to serve all the registers.
    QCOMPARE(QString::fromLatin1(body->metaObject()->className()), page);
    QTRY_COMPARE(m_app->server.count("POST", api(search)), before + 1);
    QTRY_VERIFY(body->listArea()->isShowingCards());
}

// This page works without a registered controller, so opening it must leave the registry's count
// as it was.
void TstRemittanceRegisterRoutes::readyFaxesRegistersNoController()
{
    const int before = ControllerRegistry::instance().count();
    QVERIFY(Router::instance().toNamed(RemittancesRoutes::readyFaxes));
    QVERIFY(qobject_cast<ReadyFaxesPage *>(Router::instance().currentPage()));
    QCOMPARE(ControllerRegistry::instance().count(), before);
}

void TstRemittanceRegisterRoutes::openingAgainReplacesTheController()
{
    QVERIFY(Router::instance().toNamed(RemittancesRoutes::remittancesReceived));
    // A guarded pointer, so that the end of the first controller can be observed after it has been
    // replaced.
    QPointer<ReceivedRemittancesController> first = ControllerRegistry::instance().find<ReceivedRemittancesController>();
    QVERIFY(first);
    // The first page is allowed to finish its requests, so the replacement is tested on a settled
    // controller.
    QTRY_VERIFY(!first->searching() && !first->loading());
    QVERIFY(Router::instance().toNamed(RemittancesRoutes::remittancesReceived));
    ReceivedRemittancesController *second = ControllerRegistry::instance().find<ReceivedRemittancesController>();
    QVERIFY(second);
    // If the first controller were already gone its pointer would be null, and the comparison
    // would hold as well.
    QVERIFY(second != first.data());
    // The old controller may be waiting for a deferred deletion, which is carried out here.
    // Afterwards the guarded pointer must be null, or the replaced controller would still be
    // alive.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!first);
}

// The number is looked for under number, voucherNo and id. number goes before id, so 15 wins over
// 9. A value such as 15.0 is accepted, while the text "abc" counts as absent and lets id 15
// through. The expected 0 stands for no voucher.
void TstRemittanceRegisterRoutes::voucherRouteReadsTheNumber_data()
{
    QTest::addColumn<QVariantMap>("arguments");
    QTest::addColumn<qint64>("voucher");
    QTest::newRow("number") << QVariantMap{{"number", 15}} << 15ll;
    QTest::newRow("voucher no") << QVariantMap{{"voucherNo", 15.0}} << 15ll;
    QTest::newRow("number before id") << QVariantMap{{"number", 15}, {"id", 9}} << 15ll;
    QTest::newRow("text number is absent") << QVariantMap{{"number", "abc"}, {"id", 15}} << 15ll;
    QTest::newRow("none") << QVariantMap() << 0ll;
}

void TstRemittanceRegisterRoutes::voucherRouteReadsTheNumber()
{
    QFETCH(QVariantMap, arguments);
    QFETCH(qint64, voucher);
    QVERIFY(Router::instance().toNamed(RemittancesRoutes::sendRemittance, arguments));
    auto *c = ControllerRegistry::instance().find<SendRemittanceFormController>();
    QVERIFY(c);
    // The form's own data and the voucher load separately, so both must be finished before the id
    // is read.
    QTRY_VERIFY(!c->loading() && !c->loadingVoucher());
    // A new voucher has no id, which value_or turns into the 0 of the "none" row.
    QCOMPARE(c->id().value_or(0), voucher);
}

void TstRemittanceRegisterRoutes::ttVoucherRouteReadsTheNumber_data()
{
    // The TT route has to read its arguments by the same rules, so it takes the same rows.
    voucherRouteReadsTheNumber_data();
}

void TstRemittanceRegisterRoutes::ttVoucherRouteReadsTheNumber()
{
    QFETCH(QVariantMap, arguments);
    QFETCH(qint64, voucher);
    QVERIFY(Router::instance().toNamed(RemittancesRoutes::sendRemittanceTt, arguments));
    auto *c = ControllerRegistry::instance().find<SendRemittanceTtFormController>();
    QVERIFY(c);
    // The page type is checked too, to show that the TT route opens its own form along with its
    // own controller.
    QVERIFY(qobject_cast<SendRemittanceTtFormPage *>(Router::instance().currentPage()));
    QTRY_VERIFY(!c->loading() && !c->loadingVoucher());
    QCOMPARE(c->id().value_or(0), voucher);
}

QTEST_MAIN(TstRemittanceRegisterRoutes)
#include "tst_remittance_register_routes.moc"
