// The seven remittance registers without their page: search bodies, the
// latest-answer rule, exports and the status changes, against the fake server.

#include "core/error_hooks.h"
#include "core/navigation/controller_registry.h"
#include "core/navigation/router.h"
#include "presentation/pages/remittances/issued_remittances/issued_remittances_controller.h"
#include "presentation/pages/remittances/issuing_remittances/issuing_remittances_controller.h"
#include "presentation/pages/remittances/received_rates_remittances/received_rates_remittances_controller.h"
#include "presentation/pages/remittances/received_remittances/received_remittances_controller.h"
#include "presentation/pages/remittances/receiving_remittances/receiving_remittances_controller.h"
#include "presentation/pages/remittances/sent_remittances/sent_remittances_controller.h"
#include "presentation/pages/remittances/tt_remittances/tt_remittances_controller.h"
#include "presentation/shared/remittances/remittances_shared.h"
#include "presentation/widgets/list/server_list_model.h"
#include "presentation/widgets/page/permission_gate.h"
#include "presentation/widgets/fields/text_controller.h"
#include "remittance_register_harness.h"
#include "voucher_bar_harness.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QtTest>

#include <functional>

namespace {
using remitt_test::serveRegisterSearches;

// The caller hands the new controller to the ControllerRegistry. Any kind not matched above the
// last line, "receivedRates" among them, gives the received rates register.
RemittListController *makeRegister(const QString &kind)
{
    if (kind == QLatin1String("sent"))
        return new SentRemittancesController;
    if (kind == QLatin1String("received"))
        return new ReceivedRemittancesController;
    if (kind == QLatin1String("tt"))
        return new TtRemittancesController;
    if (kind == QLatin1String("issuing"))
        return new IssuingRemittancesController;
    if (kind == QLatin1String("issued"))
        return new IssuedRemittancesController;
    if (kind == QLatin1String("receiving"))
        return new ReceivingRemittancesController;
    return new ReceivedRatesRemittancesController;
}

using Setup = std::function<void(RemittListController *)>;
} // namespace
// Lets a test data column carry a std::function. The macro specialises a Qt template, so it has to
// stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Setup)

class TstRemittanceRegisters : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void searchBodies_data();
    void searchBodies();
    void sentRegisterReadsItsRouteArguments();
    void searchOvertakenByANewerOneIsDropped();
    void failedSearchShowsTheMessageAndNoRows();
    void exportSavesAndShares_data();
    void exportSavesAndShares();
    void failedExportSharesNothing();
    void statusChanges_data();
    void statusChanges();
    void declinedConfirmationSendsNothing();
    void gatedActionDoesNothing();
    void rowWithoutIdHasNoActions();
    void deleteBatch_data();
    void deleteBatch();

private:
    // Registers a new controller and waits for the search it starts by itself, so a test begins
    // with that request already answered and counted.
    template<typename T>
    T *open()
    {
        auto *c = ControllerRegistry::instance().put(new T);
        // QTRY_VERIFY leaves its function with a bare return, which would not compile in one that
        // returns a pointer; the lambda gives it a void function. After a timeout the failure is
        // recorded, but the controller is still returned.
        [&] { QTRY_VERIFY(!c->loading() && !c->searching()); }();
        return c;
    }
    // Gives an empty object when nothing was posted to the path, so a missing request shows up as
    // a failed comparison and not as a crash.
    QJsonObject lastBody(const QString &path) const
    {
        const QList<RecordedRequest> requests = h.app->server.requests("POST", api(path));
        return requests.isEmpty() ? QJsonObject() : requests.last().json().toObject();
    }

    VoucherBarHarness h;
};

void TstRemittanceRegisters::initTestCase()
{
    remitt_test::start(h);
}

void TstRemittanceRegisters::init()
{
    h.reset();
    FakeServer &server = h.app->server;
    // The agent with aid 5 is the one the search rows below select with setAgentAid(5).
    server.setRoute("GET", api(QStringLiteral("/exchange-cos")),
                    FakeReply::json(QJsonArray{QJsonObject{{"aid", 5}, {"name", "Sarraf"}}}));
    // Registers search as soon as they are made, so the answers must be in place before a test
    // creates one. Tests that need rows queue their own replies on top.
    serveRegisterSearches(server, QJsonArray{});
}

void TstRemittanceRegisters::cleanup()
{
    remitt_test::tidy();
}

void TstRemittanceRegisters::cleanupTestCase()
{
    remitt_test::finish(h);
}

// Each row names a register, what to fill in, and the exact body its search must then send. Values
// that a register ignores are filled in on purpose, to show that they stay out of the body.
void TstRemittanceRegisters::searchBodies_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<Setup>("setup");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("body");

    // A piece of JSON without its braces, so that a row can close it as it is or append further
    // keys first.
    const QByteArray dates = R"("brid": 3, "currentPeriod": true, "fromDate": "2024-05-01", "toDate": "2024-05-10")";
    // The text is captured by value because the returned function runs later, in searchBodies(),
    // when this argument is gone.
    const auto docNo = [](const QString &text) {
        return Setup([text](RemittListController *c) { c->docNoController()->setText(text); });
    };
    // An empty Setup means no second search: the body compared is that of the search made on
    // opening.
    QTest::newRow("sent defaults") << "sent" << Setup() << "/remitt-sends/search" << "{" + dates + "}";
    // A document number that is zero, negative or not a number is left out, so these three rows
    // expect the same body as the defaults.
    QTest::newRow("doc no 0") << "sent" << docNo(QStringLiteral("0")) << "/remitt-sends/search" << "{" + dates + "}";
    QTest::newRow("doc no -5") << "sent" << docNo(QStringLiteral("-5")) << "/remitt-sends/search" << "{" + dates + "}";
    QTest::newRow("doc no 12a") << "sent" << docNo(QStringLiteral("12a")) << "/remitt-sends/search" << "{" + dates + "}";
    // The spaces are trimmed and the text becomes a number: " 12 " is sent as 12, under the key
    // "id".
    QTest::newRow("doc no 12") << "sent" << docNo(QStringLiteral(" 12 ")) << "/remitt-sends/search"
                               << "{" + dates + R"(, "id": 12})";
    // Texts are trimmed, and the fax id stays a string, so "0077" keeps its leading zeros. The
    // keys are compared letter by letter, "refrence" included.
    QTest::newRow("sent texts and agent")
        << "sent" << Setup([](RemittListController *c) {
               auto *sent = static_cast<SentRemittancesController *>(c);
               c->setAgentAid(5);
               c->remitterController()->setText(QStringLiteral(" Reza "));
               c->beneficiaryController()->setText(QStringLiteral("Omid"));
               c->referenceController()->setText(QStringLiteral("R-9"));
               sent->setReadyOnly(true);
               sent->faxSecondIdController()->setText(QStringLiteral(" 0077 "));
           })
        << "/remitt-sends/search"
        << "{" + dates + R"(, "agentAid": 5, "remitter": "Reza", "beneficiary": "Omid", "refrence": "R-9",
              "readyOnly": true, "faxSecondId": "0077"})";
    QTest::newRow("received unexecuted")
        << "received"
        << Setup([](RemittListController *c) { static_cast<ReceivedRemittancesController *>(c)->setUnexecutedOnly(true); })
        << "/remitt-receives/search" << "{" + dates + R"(, "unexecutedOnly": true})";
    // This register sends the beneficiary as "benefName", where the sent register uses
    // "beneficiary".
    QTest::newRow("tt beneficiary")
        << "tt" << Setup([](RemittListController *c) { c->beneficiaryController()->setText(QStringLiteral(" Mina ")); })
        << "/remitt-send-tts/search" << "{" + dates + R"(, "benefName": "Mina"})";
    // Fills in more than the issuing search uses: its body keeps the agent and drops the remitter
    // and the document number.
    const Setup everything = [](RemittListController *c) {
        c->setAgentAid(5);
        c->remitterController()->setText(QStringLiteral("Reza"));
        c->docNoController()->setText(QStringLiteral("12"));
    };
    // No dates and no currentPeriod here, and the agent goes under "agent_Aid", not "agentAid".
    QTest::newRow("issuing") << "issuing" << everything << "/remitt-sends/search/new-issuances"
                             << QByteArray(R"({"brid": 3, "agent_Aid": 5})");
    // Without an agent the key is absent, not null or zero.
    QTest::newRow("receiving no agent") << "receiving" << Setup() << "/remitt-receives/search/new-issuances"
                                        << QByteArray(R"({"brid": 3})");
    // Unlike the document number above, list number 0 and remittance number -3 are sent as they
    // stand. The remitter is filled in but not sent, and there is no currentPeriod.
    QTest::newRow("issued list no 0")
        << "issued" << Setup([](RemittListController *c) {
               auto *issued = static_cast<IssuedRemittancesController *>(c);
               issued->listNoController()->setText(QStringLiteral("0"));
               issued->remitNoController()->setText(QStringLiteral("-3"));
               issued->setNeedRebuyOnly(true);
               c->setAgentAid(5);
               c->remitterController()->setText(QStringLiteral("Reza"));
           })
        << "/remitt-rates/search"
        << QByteArray(R"({"brid": 3, "fromDate": "2024-05-01", "toDate": "2024-05-10", "agentAid": 5, "listNo": 0,
                          "remitNo": -3, "needRebuyOnly": true})");
    // Text that is not a number still drops the key, so the body falls back to the branch and the
    // dates.
    QTest::newRow("received rates, list no 12a")
        << "receivedRates" << Setup([](RemittListController *c) {
               static_cast<ReceivedRatesRemittancesController *>(c)->listNoController()->setText(QStringLiteral("12a"));
           })
        << "/remitt-receive-rates/search"
        << QByteArray(R"({"brid": 3, "fromDate": "2024-05-01", "toDate": "2024-05-10"})");
}

void TstRemittanceRegisters::searchBodies()
{
    QFETCH(QString, kind);
    QFETCH(Setup, setup);
    QFETCH(QString, path);
    QFETCH(QByteArray, body);
    RemittListController *c = ControllerRegistry::instance().put(makeRegister(kind));
    QTRY_VERIFY(!c->loading() && !c->searching());
    // Opening a register must search exactly once.
    QCOMPARE(h.app->server.count("POST", api(path)), 1);
    // A default-made Setup converts to false; calling it would throw.
    if (setup) {
        setup(c);
        TestApp::run(c->search());
    }
    // Both sides are compared as parsed objects, so spacing and key order in the expected text are
    // free, but an extra or missing key fails.
    QCOMPARE(lastBody(path), QJsonDocument::fromJson(body).object());
}

// Opens a throwaway route whose builder creates the controller, so the controller comes to life
// during a real navigation with arguments to read.
void TstRemittanceRegisters::sentRegisterReadsItsRouteArguments()
{
    // The registry holds the controller; a QPointer turns null if it is deleted, where a plain
    // pointer would dangle.
    QPointer<SentRemittancesController> made;
    Router::instance().setRoutes({RouteEntry{QStringLiteral("/probe"), [&made]() -> QWidget * {
                                                 made = ControllerRegistry::instance().findOrPut<SentRemittancesController>();
                                                 return new QWidget;
                                             }}});
    // The agent goes in as the text "7" and must come out as a number: toInt() on a JSON string
    // gives 0, so a value passed on unconverted fails below.
    QVERIFY(Router::instance().toNamed(QStringLiteral("/probe"),
                                       QVariantMap{{"agentAid", QStringLiteral("7")}, {"readyOnly", true}}));
    QVERIFY(made);
    // The arguments have to be in the very first search, not in a later one that corrects it.
    QTRY_COMPARE(h.app->server.count("POST", api(QStringLiteral("/remitt-sends/search"))), 1);
    const QJsonObject body = lastBody(QStringLiteral("/remitt-sends/search"));
    QCOMPARE(body.value("agentAid").toInt(), 7);
    QCOMPARE(body.value("readyOnly"), QJsonValue(true));
    QCOMPARE(body.value("fromDate").toString(), QStringLiteral("2024-05-01"));
    // The builder refers to a local variable of this test, so the route table is emptied before
    // the function returns.
    Router::instance().clear();
    Router::instance().setRoutes({});
}

// Holds back the first of two searches until the second has been answered, then lets the old
// answer arrive and checks that it changes nothing.
void TstRemittanceRegisters::searchOvertakenByANewerOneIsDropped()
{
    FakeServer &server = h.app->server;
    const QString path = api(QStringLiteral("/remitt-sends/search"));
    // Opened before the replies are queued, otherwise the opening search would use up the first of
    // them.
    auto *c = open<SentRemittancesController>();
    server.enqueue("POST", path, FakeReply::json(QJsonArray{QJsonObject{{"id", 1}}}));
    server.enqueue("POST", path, FakeReply::json(QJsonArray{QJsonObject{{"id", 2}}, QJsonObject{{"id", 3}}}));
    // Made before either request goes out, so that it can count both replies.
    ClientReplyWatch watch(TestApp::network());
    FakeHold hold = server.hold("POST", path);
    // Waiting for this search here would block, as its answer is held until further down.
    fireAndForget(c->search());
    // The second search may start only once the server has caught the first; without this wait the
    // two could swap places and take each other's replies.
    QTRY_COMPARE(hold.caught(), 1);
    TestApp::run(c->search());
    QVERIFY(!c->searching());
    QCOMPARE(c->rows().size(), 2);
    hold.release();
    // Waits until both replies have reached the client. Without it the checks below could pass
    // just because the old answer was still on its way.
    QVERIFY(watch.waitFor(path, 2));
    QCOMPARE(c->rows().size(), 2);
    // Id 2 belongs to the newer answer; the overtaken one carried id 1.
    QCOMPARE(c->rows().first().value("id").toInt(), 2);
    QVERIFY(!c->searching());
}

void TstRemittanceRegisters::failedSearchShowsTheMessageAndNoRows()
{
    const QString path = api(QStringLiteral("/remitt-receives/search"));
    // Queued before opening, so the register starts with one row. The empty list at the end then
    // proves that the failure cleared it.
    h.app->server.enqueue("POST", path, FakeReply::json(QJsonArray{QJsonObject{{"id", 1}}}));
    auto *c = open<ReceivedRemittancesController>();
    QCOMPARE(c->rows().size(), 1);
    h.app->server.enqueue("POST", path, FakeReply::json(QJsonObject{{"message", "Period closed"}}, 400));
    TestApp::run(c->search());
    QCOMPARE(c->error(), QStringLiteral("Period closed"));
    QVERIFY(c->rows().isEmpty());
}

// Format 0 is a spreadsheet and 1 a PDF. The file column is a pattern, since the digits in the
// name are not fixed. An empty path marks a register without an export.
void TstRemittanceRegisters::exportSavesAndShares_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("file");
    QTest::newRow("sent xlsx") << "sent" << 0 << "/exports/remitt-sends" << R"(remitt_sends_\d+\.xlsx)";
    QTest::newRow("received pdf") << "received" << 1 << "/exports/remitt-receives" << R"(remitt_receives_\d+\.pdf)";
    QTest::newRow("tt xlsx") << "tt" << 0 << "/exports/remitt-send-tts" << R"(remitt_send_tts_\d+\.xlsx)";
    QTest::newRow("issuing: none") << "issuing" << 0 << QString() << QString();
}

void TstRemittanceRegisters::exportSavesAndShares()
{
    QFETCH(QString, kind);
    QFETCH(int, format);
    QFETCH(QString, path);
    QFETCH(QString, file);
    FakeServer &server = h.app->server;
    // The bodies begin like real files of their kind: a PDF starts with "%PDF", and an xlsx file
    // is a zip archive, which starts with "PK".
    if (!path.isEmpty())
        server.setRoute("POST", api(path), FakeReply::raw(format == 1 ? "%PDF-1.4 bytes" : "PK-bytes", 200, "application/octet-stream"));
    RemittListController *c = ControllerRegistry::instance().put(makeRegister(kind));
    QTRY_VERIFY(!c->loading() && !c->searching());
    // Typed after the opening search and not searched for, so the export must take its filters
    // from the fields as they stand now.
    c->remitterController()->setText(QStringLiteral("Reza"));
    h.app->plugins.shareSheet->calls.clear();
    TestApp::run(c->exportList(format));
    auto &calls = h.app->plugins.shareSheet->calls;
    if (path.isEmpty()) {
        // It is not enough that nothing is shared: no request may have gone to any export path
        // either.
        QVERIFY(calls.isEmpty());
        for (const RecordedRequest &r : server.requests())
            QVERIFY(!r.path.contains(QLatin1String("/exports/")));
        return;
    }
    const QList<RecordedRequest> sent = server.requests("POST", api(path));
    QCOMPARE(sent.size(), 1);
    // The format travels in the query, the filters in the body.
    QCOMPARE(sent.first().query.queryItemValue("format"), QString::number(format));
    QCOMPARE(sent.first().json().toObject().value("remitter").toString(), QStringLiteral("Reza"));
    QCOMPARE(calls.size(), 1);
    // Anchored at both ends, so the whole file name must match. value(0) gives an empty string
    // when no path was shared, which fails here instead of reading past the list.
    QVERIFY(QRegularExpression(QStringLiteral("^") + file + QStringLiteral("$"))
                .match(QFileInfo(calls.first().paths.value(0)).fileName())
                .hasMatch());
    QTRY_VERIFY(h.snacks().contains(QStringLiteral("File ready to share")));
}

void TstRemittanceRegisters::failedExportSharesNothing()
{
    // A redirect is an answer the download does not ask again.
    h.app->server.setRoute("POST", api(QStringLiteral("/exports/remitt-sends")), FakeReply::raw("", 302));
    auto *c = open<SentRemittancesController>();
    // Drops calls from earlier tests, so the check below sees just this export.
    h.app->plugins.shareSheet->calls.clear();
    TestApp::run(c->exportExcel());
    QVERIFY(h.app->plugins.shareSheet->calls.isEmpty());
    QTRY_VERIFY(h.snacks().contains(QStringLiteral("Export failed")));
}

// For status 200 the message is the app's own text; for 409 it is the text the server sends, which
// must be shown unchanged.
void TstRemittanceRegisters::statusChanges_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("status");
    QTest::newRow("sent reject") << "sent" << "reject" << "/remitt-sends/41/reject" << "Remittance rejected" << 200;
    QTest::newRow("sent close") << "sent" << "close" << "/remitt-sends/41/close" << "Remittance closed" << 200;
    QTest::newRow("sent reopen") << "sent" << "reopen" << "/remitt-sends/41/reopen" << "Remittance reopened" << 200;
    QTest::newRow("received reject") << "received" << "reject" << "/remitt-receives/41/reject" << "Remittance rejected"
                                     << 200;
    QTest::newRow("received unreject") << "received" << "unreject" << "/remitt-receives/41/unreject"
                                       << "Remittance saved" << 200;
    QTest::newRow("refused") << "sent" << "reject" << "/remitt-sends/41/reject" << "Already paid" << 409;
    // The HTTP layer words a bare 500 itself: some failure text, never the success.
    QTest::newRow("refused without message") << "received" << "close" << "/remitt-receives/41/close" << QString()
                                             << 500;
}

void TstRemittanceRegisters::statusChanges()
{
    QFETCH(QString, kind);
    QFETCH(QString, action);
    QFETCH(QString, path);
    QFETCH(QString, message);
    QFETCH(int, status);
    FakeServer &server = h.app->server;
    // Only the 409 carries a message. The 500 row answers with "ok": true, so the status alone has
    // to make it a failure.
    const QJsonObject answer = status == 409 ? QJsonObject{{"message", message}} : QJsonObject{{"ok", true}};
    server.setRoute("POST", api(path), FakeReply::json(answer, status));
    RemittListController *c = ControllerRegistry::instance().put(makeRegister(kind));
    QTRY_VERIFY(!c->loading() && !c->searching());
    // Counted after the opening search, as the base for telling whether the action searched again.
    const int searches = server.count("POST", api(c->searchEndpoint()));
    // Set up before the action runs, because the action waits for the confirmation to be answered.
    sheet_test::answerConfirm(true);
    // The row has both keys with different values. The request must go to 41, which shows that the
    // id is used before the number.
    TestApp::run(c->runRowAction(action, QVariantMap{{"id", 41}, {"number", 99}}));
    QCOMPARE(server.requests("POST", api(path)).size(), 1);
    QCOMPARE(server.requests("POST", api(path)).first().json().toObject(), QJsonObject());
    // With no fixed wording to compare, it is enough that some message appears and that it is not
    // the success text.
    if (message.isEmpty()) {
        QTRY_VERIFY(!h.snacks().isEmpty());
        QVERIFY(!h.snacks().contains(QStringLiteral("Remittance closed")));
    } else {
        QTRY_VERIFY(h.snacks().contains(message));
    }
    // A successful change reloads the list once; a refused one leaves it as it was.
    if (status == 200)
        QTRY_COMPARE(server.count("POST", api(c->searchEndpoint())), searches + 1);
    else {
        // Checking that something did not happen needs a point in time: the barrier comes first,
        // so that a reload already under way would be counted.
        QVERIFY(h.app->requestBarrier());
        QCOMPARE(server.count("POST", api(c->searchEndpoint())), searches);
    }
    // The busy flag must drop after a refusal as well, not only after success.
    QVERIFY(!c->acting());
}

void TstRemittanceRegisters::declinedConfirmationSendsNothing()
{
    auto *c = open<SentRemittancesController>();
    sheet_test::answerConfirm(false);
    // This row has only a number, which the sent register accepts in place of an id, so the path
    // to watch still ends in 41.
    TestApp::run(c->runRowAction(QStringLiteral("reject"), QVariantMap{{"number", 41}}));
    QCOMPARE(h.app->server.count("POST", api(QStringLiteral("/remitt-sends/41/reject"))), 0);
}

void TstRemittanceRegisters::gatedActionDoesNothing()
{
    // Level 1 for this one action blocks it; everything else gets level 0.
    PermissionGate::setLevelLookup([](const QString &resource, const QString &action) {
        return resource == QLatin1String("remittancesReceived") && action == QLatin1String("rejectRemittance") ? 1 : 0;
    });
    auto *c = open<ReceivedRemittancesController>();
    TestApp::run(c->runRowAction(QStringLiteral("reject"), QVariantMap{{"id", 41}}));
    // The gate comes before the question: the user is not asked to confirm something that will not
    // be done.
    QVERIFY(!sheet_test::isOpen<ConfirmDialog>());
    QCOMPARE(h.app->server.count("POST", api(QStringLiteral("/remitt-receives/41/reject"))), 0);
}

// The two registers identify a row differently: the sent one also accepts the number, while the
// issued one needs the id. Without a usable key no action is offered, as there would be nothing to
// put in the request path.
void TstRemittanceRegisters::rowWithoutIdHasNoActions()
{
    auto *sent = open<SentRemittancesController>();
    QVERIFY(sent->rowActions(QVariantMap{{"amount", 5}}).isEmpty());
    QCOMPARE(sent->rowActions(QVariantMap{{"number", 4}}).size(), 3);
    auto *issued = open<IssuedRemittancesController>();
    QVERIFY(issued->rowActions(QVariantMap{{"number", 4}}).isEmpty());
    QCOMPARE(issued->rowActions(QVariantMap{{"id", 4}}).size(), 1);
}

// The declined row repeats the first one with the opposite answer, so the confirmation is the only
// difference between them.
void TstRemittanceRegisters::deleteBatch_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("confirm");
    QTest::newRow("issued") << "issued" << "/remitt-rates/8" << true;
    QTest::newRow("received rates") << "receivedRates" << "/remitt-receive-rates/8" << true;
    QTest::newRow("declined") << "issued" << "/remitt-rates/8" << false;
}

void TstRemittanceRegisters::deleteBatch()
{
    QFETCH(QString, kind);
    QFETCH(QString, path);
    QFETCH(bool, confirm);
    FakeServer &server = h.app->server;
    // The reply is there for the declined row too, so a count of zero means that no request was
    // made.
    server.setRoute("DELETE", api(path), FakeReply::json(QJsonObject{{"ok", true}}));
    RemittListController *c = ControllerRegistry::instance().put(makeRegister(kind));
    QTRY_VERIFY(!c->loading() && !c->searching());
    const int searches = server.count("POST", api(c->searchEndpoint()));
    sheet_test::answerConfirm(confirm);
    TestApp::run(c->runRowAction(QStringLiteral("deleteBatch"), QVariantMap{{"id", 8}}));
    // The action has been run to its end by now, so the count can be read without waiting.
    QCOMPARE(server.count("DELETE", api(path)), confirm ? 1 : 0);
    if (confirm) {
        QTRY_VERIFY(h.snacks().contains(QStringLiteral("Batch deleted")));
        // As with the status changes, success is followed by one fresh search.
        QTRY_COMPARE(server.count("POST", api(c->searchEndpoint())), searches + 1);
    }
}

QTEST_MAIN(TstRemittanceRegisters)
#include "tst_remittance_registers.moc"
