// The ready-faxes sheet, its page and its use from the sent register.

#include "core/navigation/controller_registry.h"
#include "core/navigation/router.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/remittances/ready_faxes/ready_faxes_page.h"
#include "presentation/route_names/remittances_route_names.h"
#include "presentation/pages/remittances/sent_remittances/sent_remittances_controller.h"
#include "presentation/shared/remittances/ready_faxes_sheet.h"
#include "presentation/shared/remittances/remittance_chrome.h"
#include "presentation/shared/remittances/remittances_shared.h"
#include "presentation/widgets/list/record_cards_model.h"
#include "presentation/widgets/list/record_list_area.h"
#include "presentation/widgets/list/server_list_model.h"
#include "remittance_register_harness.h"
#include "voucher_bar_harness.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QtTest>

namespace {
// Each entry has a different shape: agentName with a numeric count, name with remittCount as text,
// and neither name nor count. The rows must read "Sarraf" 3, "Hawala" 2 and a dash with an empty
// subtitle.
const QJsonArray kAgents{QJsonObject{{"agentAid", 5}, {"agentName", "Sarraf"}, {"count", 3}},
                         QJsonObject{{"agentAid", 6}, {"name", "Hawala"}, {"remittCount", "2"}},
                         QJsonObject{{"agentAid", 7}}};
} // namespace

class TstReadyFaxes : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void replyShapesGiveTheSameRows_data();
    void replyShapesGiveTheSameRows();
    void failedListShowsTheMessage();
    void showNeedsASelection();
    void issueReloadsWithNothingSelected();
    void issueWithoutSelectionSendsZero();
    void pageOpensTheSentRegister();
    void dismissingOpensNothing();
    void sentRegisterTakesTheChosenAgent();

private:
    // Cards are areas of the list's viewport, not widgets, so a row is chosen by clicking the
    // centre of its rectangle. The row must exist.
    static void tap(ReadyFaxesSheet *sheet, int row)
    {
        RecordListArea *list = sheet->listArea();
        QTest::mouseClick(list->view()->viewport(), Qt::LeftButton, {}, list->cardRect(row).center());
    }

    VoucherBarHarness h;
    QStringList m_opened;
    QList<QVariant> m_openedArgs;
};

// The harness is started before its root is handed to the router. The sent register's route builds
// a blank widget and records the visit, so pageOpensTheSentRegister() can check the navigation
// without the real page.
void TstReadyFaxes::initTestCase()
{
    remitt_test::start(h);
    Router::instance().attach(&h.root);
    Router::instance().setRoutes(
        {RouteEntry{RemittancesRoutes::readyFaxes, []() -> QWidget * { return new ReadyFaxesPage; }},
         RouteEntry{RemittancesRoutes::remittancesSent, [this]() -> QWidget * {
                        m_opened << RemittancesRoutes::remittancesSent;
                        // Read while the route is being built, when the router holds the arguments
                        // of this very navigation.
                        m_openedArgs << Router::instance().rawArguments();
                        return new QWidget;
                    }}});
}

// The recorded visits are emptied too, because dismissingOpensNothing() expects none and would
// otherwise see those of an earlier test.
void TstReadyFaxes::init()
{
    h.reset();
    m_opened.clear();
    m_openedArgs.clear();
    FakeServer &server = h.app->server;
    server.setRoute("GET", api(QStringLiteral("/remitt-faxs/ready")), FakeReply::json(kAgents));
    server.setRoute("GET", api(QStringLiteral("/exchange-cos")), FakeReply::json(QJsonArray{}));
    server.setRoute("POST", api(QStringLiteral("/remitt-sends/search")), FakeReply::json(QJsonArray{}));
}

void TstReadyFaxes::cleanup()
{
    remitt_test::tidy();
}

void TstReadyFaxes::cleanupTestCase()
{
    // One route captures this, so the routes are taken out before the test object goes.
    Router::instance().setRoutes({});
    remitt_test::finish(h);
}

void TstReadyFaxes::replyShapesGiveTheSameRows_data()
{
    QTest::addColumn<QJsonValue>("reply");
    QTest::newRow("bare list") << QJsonValue(kAgents);
    // The same array wrapped in an object; both shapes must give identical cards.
    QTest::newRow("under data") << QJsonValue(QJsonObject{{"data", kAgents}});
}

void TstReadyFaxes::replyShapesGiveTheSameRows()
{
    QFETCH(QJsonValue, reply);
    h.app->server.setRoute("GET", api(QStringLiteral("/remitt-faxs/ready")), FakeReply::json(reply));
    // The coroutine starts at once, opens the sheet and stays suspended until the sheet closes.
    // The task is kept in a variable and run to its end only after reject() or a choice; waiting
    // for it here would never finish, as nothing would close the sheet.
    QCoro::Task<std::optional<qint64>> running = RemittChrome::readyFaxesSheet(AppLocalizations::of());
    ReadyFaxesSheet *sheet = sheet_test::waitFor<ReadyFaxesSheet>();
    QVERIFY(sheet);
    RecordCardsModel *cards = sheet->listArea()->cards();
    QCOMPARE(cards->rowCount(), 3);
    QCOMPARE(cards->card(0).title, QStringLiteral("Sarraf"));
    QCOMPARE(cards->card(0).subtitle, QStringLiteral("3"));
    QCOMPARE(cards->card(1).title, QStringLiteral("Hawala"));
    QCOMPARE(cards->card(1).subtitle, QStringLiteral("2"));
    QCOMPARE(cards->card(2).title, QStringLiteral("\u2014"));
    QCOMPARE(cards->card(2).subtitle, QString());
    sheet->reject();
    // A dismissed sheet gives no value, which callers can tell from a chosen agent.
    QCOMPARE(TestApp::run(std::move(running)), std::nullopt);
}

// The message of a failed load takes the place of the rows inside the sheet, which stays open
// until it is rejected.
void TstReadyFaxes::failedListShowsTheMessage()
{
    h.app->server.setRoute("GET", api(QStringLiteral("/remitt-faxs/ready")),
                           FakeReply::json(QJsonObject{{"message", "Fax service down"}}, 503));
    QCoro::Task<std::optional<qint64>> running = RemittChrome::readyFaxesSheet(AppLocalizations::of());
    ReadyFaxesSheet *sheet = sheet_test::waitFor<ReadyFaxesSheet>();
    QVERIFY(sheet);
    QCOMPARE(sheet->listArea()->errorLabel()->text(), QStringLiteral("Fax service down"));
    sheet->reject();
    TestApp::run(std::move(running));
}

void TstReadyFaxes::showNeedsASelection()
{
    QCoro::Task<std::optional<qint64>> running = RemittChrome::readyFaxesSheet(AppLocalizations::of());
    ReadyFaxesSheet *sheet = sheet_test::waitFor<ReadyFaxesSheet>();
    QVERIFY(sheet);
    // Nothing is selected yet, so Show has to complain and leave the sheet open; the task stays
    // suspended and can still deliver the later choice.
    QTest::mouseClick(sheet->showButton(), Qt::LeftButton);
    QTRY_VERIFY(h.snacks().contains(QStringLiteral("Select an agent first")));
    QVERIFY(sheet->isVisible());
    tap(sheet, 1);
    QVERIFY(sheet->listArea()->cards()->card(1).selected);
    QVERIFY(!sheet->listArea()->cards()->card(0).selected);
    QTest::mouseClick(sheet->showButton(), Qt::LeftButton);
    // The result is the agentAid of the tapped entry, 6, and not its row number, 1.
    QCOMPARE(TestApp::run(std::move(running)), std::optional<qint64>(6));
}

void TstReadyFaxes::issueReloadsWithNothingSelected()
{
    FakeServer &server = h.app->server;
    server.setRoute("POST", api(QStringLiteral("/remitt-faxs/issue")), FakeReply::json(QJsonObject{{"ok", true}}));
    QCoro::Task<std::optional<qint64>> running = RemittChrome::readyFaxesSheet(AppLocalizations::of());
    ReadyFaxesSheet *sheet = sheet_test::waitFor<ReadyFaxesSheet>();
    QVERIFY(sheet);
    tap(sheet, 0);
    QVERIFY(sheet->listArea()->cards()->card(0).selected);
    // Arranged before the click, because the click is what brings up the question.
    sheet_test::answerConfirm(true);
    QTest::mouseClick(sheet->issueButton(), Qt::LeftButton);
    // The first request came from opening the sheet, the second is the reload after the issue.
    QTRY_COMPARE(server.count("GET", api(QStringLiteral("/remitt-faxs/ready"))), 2);
    // The inner parentheses keep the macro from splitting the braced list at its commas. value(0)
    // gives a default request when none was recorded, so the comparison fails cleanly instead of
    // reading past the end.
    QCOMPARE(server.requests("POST", api(QStringLiteral("/remitt-faxs/issue"))).value(0).json().toObject(),
             (QJsonObject{{"agentAid", 5}}));
    QTRY_VERIFY(h.snacks().contains(QStringLiteral("Fax issued")));
    // The request count rises as soon as the server is asked, before the reply has been applied.
    // Waiting for loading to end makes the checks on the selection look at the reloaded list.
    QTRY_VERIFY(!sheet->state()->list()->loading());
    QVERIFY(sheet->state()->selected().isEmpty());
    QVERIFY(!sheet->listArea()->cards()->card(0).selected);
    sheet->reject();
    TestApp::run(std::move(running));
}

// Unlike Show, Issue does not insist on a selection: it sends agentAid 0 and leaves the answer to
// the server. Here that is a 400, whose message is shown, and the list is not fetched again, so
// the count of GETs stays at one.
void TstReadyFaxes::issueWithoutSelectionSendsZero()
{
    FakeServer &server = h.app->server;
    server.setRoute("POST", api(QStringLiteral("/remitt-faxs/issue")),
                    FakeReply::json(QJsonObject{{"message", "Nothing to fax"}}, 400));
    QCoro::Task<std::optional<qint64>> running = RemittChrome::readyFaxesSheet(AppLocalizations::of());
    ReadyFaxesSheet *sheet = sheet_test::waitFor<ReadyFaxesSheet>();
    QVERIFY(sheet);
    sheet_test::answerConfirm(true);
    QTest::mouseClick(sheet->issueButton(), Qt::LeftButton);
    QTRY_COMPARE(server.count("POST", api(QStringLiteral("/remitt-faxs/issue"))), 1);
    QCOMPARE(server.requests("POST", api(QStringLiteral("/remitt-faxs/issue"))).value(0).json().toObject(),
             (QJsonObject{{"agentAid", 0}}));
    QTRY_VERIFY(h.snacks().contains(QStringLiteral("Nothing to fax")));
    QCOMPARE(server.count("GET", api(QStringLiteral("/remitt-faxs/ready"))), 1);
    sheet->reject();
    TestApp::run(std::move(running));
}

void TstReadyFaxes::pageOpensTheSentRegister()
{
    QVERIFY(Router::instance().toNamed(RemittancesRoutes::readyFaxes));
    auto *page = qobject_cast<ReadyFaxesPage *>(Router::instance().currentPage());
    QVERIFY(page);
    QTest::mouseClick(page->openButton(), Qt::LeftButton);
    ReadyFaxesSheet *sheet = sheet_test::waitFor<ReadyFaxesSheet>();
    QVERIFY(sheet);
    tap(sheet, 0);
    QTest::mouseClick(sheet->showButton(), Qt::LeftButton);
    QTRY_COMPARE(m_opened, QStringList{RemittancesRoutes::remittancesSent});
    // The chosen agent travels as a route argument together with readyOnly, which limits the
    // register to ready remittances.
    QCOMPARE(m_openedArgs.value(0).toMap(), (QVariantMap{{"agentAid", 5}, {"readyOnly", true}}));
}

void TstReadyFaxes::dismissingOpensNothing()
{
    QVERIFY(Router::instance().toNamed(RemittancesRoutes::readyFaxes));
    auto *page = qobject_cast<ReadyFaxesPage *>(Router::instance().currentPage());
    QVERIFY(page);
    QTest::mouseClick(page->openButton(), Qt::LeftButton);
    ReadyFaxesSheet *sheet = sheet_test::waitFor<ReadyFaxesSheet>();
    QVERIFY(sheet);
    // A card is selected on purpose: Escape must discard the choice, not pass it on.
    tap(sheet, 0);
    QTest::keyClick(sheet, Qt::Key_Escape);
    QTRY_VERIFY(!sheet_test::isOpen<ReadyFaxesSheet>());
    // Lets pending events run first, as an unwanted navigation might come just after the sheet
    // closes and an early check would miss it.
    QVERIFY(eventBarrier());
    QVERIFY(m_opened.isEmpty());
}

void TstReadyFaxes::sentRegisterTakesTheChosenAgent()
{
    FakeServer &server = h.app->server;
    auto *c = ControllerRegistry::instance().put(new SentRemittancesController);
    // The controller searches by itself when it starts. The baseline count is taken once that has
    // settled, or its first search could be mistaken for the one under test.
    QTRY_VERIFY(!c->loading() && !c->searching());
    const int searches = server.count("POST", api(QStringLiteral("/remitt-sends/search")));
    QCoro::Task<void> running = c->openReadyFaxes();
    ReadyFaxesSheet *sheet = sheet_test::waitFor<ReadyFaxesSheet>();
    QVERIFY(sheet);
    tap(sheet, 1);
    QTest::mouseClick(sheet->showButton(), Qt::LeftButton);
    TestApp::run(std::move(running));
    QCOMPARE(c->agentAid(), std::optional<qint64>(6));
    QVERIFY(c->readyOnly());
    // The agent and the ready flag must be applied together: exactly one more search, with both in
    // its body, and not one search for each.
    QCOMPARE(server.count("POST", api(QStringLiteral("/remitt-sends/search"))), searches + 1);
    const QJsonObject body = server.requests("POST", api(QStringLiteral("/remitt-sends/search"))).last().json().toObject();
    QCOMPARE(body.value("agentAid").toInt(), 6);
    QCOMPARE(body.value("readyOnly"), QJsonValue(true));
}

QTEST_MAIN(TstReadyFaxes)
#include "tst_ready_faxes.moc"
