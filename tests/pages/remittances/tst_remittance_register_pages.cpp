// The register pages: one list body for the seven registers, its page
// actions, the empty list, the cards with their buttons and opening a row.

#include "core/calendar/calendar_prefs.h"
#include "core/navigation/controller_registry.h"
#include "core/navigation/page_factory.h"
#include "core/navigation/router.h"
#include "presentation/pages/remittances/common/remittance_rates_actions.h"
#include "presentation/pages/remittances/issued_remittances/issued_remittances_binding.h"
#include "presentation/pages/remittances/issued_remittances/issued_remittances_controller.h"
#include "presentation/pages/remittances/issued_remittances/issued_remittances_page.h"
#include "presentation/pages/remittances/issuing_remittances/issuing_remittances_binding.h"
#include "presentation/pages/remittances/issuing_remittances/issuing_remittances_controller.h"
#include "presentation/pages/remittances/issuing_remittances/issuing_remittances_page.h"
#include "presentation/pages/remittances/received_rates_remittances/received_rates_remittances_binding.h"
#include "presentation/pages/remittances/received_rates_remittances/received_rates_remittances_controller.h"
#include "presentation/pages/remittances/received_rates_remittances/received_rates_remittances_page.h"
#include "presentation/pages/remittances/received_remittances/received_remittances_binding.h"
#include "presentation/pages/remittances/received_remittances/received_remittances_controller.h"
#include "presentation/pages/remittances/received_remittances/received_remittances_page.h"
#include "presentation/pages/remittances/receiving_remittances/receiving_remittances_binding.h"
#include "presentation/pages/remittances/receiving_remittances/receiving_remittances_controller.h"
#include "presentation/pages/remittances/receiving_remittances/receiving_remittances_page.h"
#include "presentation/route_names/remittances_route_names.h"
#include "presentation/pages/remittances/sent_remittances/sent_remittances_binding.h"
#include "presentation/pages/remittances/sent_remittances/sent_remittances_controller.h"
#include "presentation/pages/remittances/sent_remittances/sent_remittances_page.h"
#include "presentation/pages/remittances/tt_remittances/tt_remittances_binding.h"
#include "presentation/pages/remittances/tt_remittances/tt_remittances_controller.h"
#include "presentation/pages/remittances/tt_remittances/tt_remittances_page.h"
#include "presentation/shared/remittances/remittances_shared.h"
#include "presentation/widgets/list/record_cards_model.h"
#include "presentation/widgets/list/record_list_area.h"
#include "presentation/widgets/list/server_list_model.h"
#include "presentation/shared/fields/filter_toolbar.h"
#include "presentation/shared/fields/show_button.h"
#include "presentation/widgets/sheets/bottom_sheet.h"
#include "presentation/widgets/page/permission_gate.h"
#include "presentation/widgets/sheets/search_select_sheet.h"
#include "presentation/widgets/fields/system_search_select.h"
#include "remittance_register_harness.h"
#include "voucher_bar_harness.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QListView>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

namespace {
using remitt_test::serveRegisterSearches;

// The register's page with a controller registered as its route's binding
// registers it.
template<typename Page, typename Controller, typename PageBinding>
RemittListBody *registerPage()
{
    // The binding runs first, so that its controller is already registered when makePage builds
    // the page.
    PageBinding().dependencies();
    return makePage<Page, Controller>();
}

// Picks the page, controller and binding for a register named by the kind column of the data rows.
// The last return has no test of its own: "receivedRates" gets there by matching nothing above,
// and so would a misspelt kind, which opens the received rates page instead of failing here.
RemittListBody *registerPage(const QString &kind)
{
    if (kind == QLatin1String("sent"))
        return registerPage<SentRemittancesPage, SentRemittancesController, SentRemittancesBinding>();
    if (kind == QLatin1String("received"))
        return registerPage<ReceivedRemittancesPage, ReceivedRemittancesController, ReceivedRemittancesBinding>();
    if (kind == QLatin1String("tt"))
        return registerPage<TtRemittancesPage, TtRemittancesController, TtRemittancesBinding>();
    if (kind == QLatin1String("issuing"))
        return registerPage<IssuingRemittancesPage, IssuingRemittancesController, IssuingRemittancesBinding>();
    if (kind == QLatin1String("issued"))
        return registerPage<IssuedRemittancesPage, IssuedRemittancesController, IssuedRemittancesBinding>();
    if (kind == QLatin1String("receiving"))
        return registerPage<ReceivingRemittancesPage, ReceivingRemittancesController, ReceivingRemittancesBinding>();
    return registerPage<ReceivedRatesRemittancesPage, ReceivedRatesRemittancesController,
                        ReceivedRatesRemittancesBinding>();
}
} // namespace

// Drives the real register pages against a fake server. One harness serves the whole run and
// init() resets it before each data row. A test sets its server answers and permission levels
// first, then calls open(), because the page searches as soon as it opens. The voucher routes are
// replaced by recorders, so a test checks which route was asked for and with what arguments,
// without building a voucher page.
class TstRemittanceRegisterPages : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void emptyListAndPageActions_data();
    void emptyListAndPageActions();
    void createButtonFollowsThePermission_data();
    void createButtonFollowsThePermission();
    void cards_data();
    void cards();
    void cardButtonsFollowThePermissions();
    void pressingACardButtonRunsItsAction();
    void tappingACardOpensTheVoucherAndSearchesAgain_data();
    void tappingACardOpensTheVoucherAndSearchesAgain();
    void agentChosenInTheFilterSheetReachesTheSearch_data();
    void agentChosenInTheFilterSheetReachesTheSearch();
    void exportMenuItemsExportTheFilter_data();
    void exportMenuItemsExportTheFilter();
    void rateBatchDetailsCloseAndTheRegisterLeaves_data();
    void rateBatchDetailsCloseAndTheRegisterLeaves();

private:
    // Shows a new page for the kind in the harness window and waits until its controller has
    // stopped loading and searching, so callers can read cards and count requests at once. The
    // page belongs to the test through m_page, and cleanup() deletes it.
    RemittListBody *open(const QString &kind)
    {
        m_page = registerPage(kind);
        h.root.layout()->addWidget(m_page);
        m_page->show();
        RemittListController *c = m_page->controller();
        // On failure QTRY_VERIFY leaves its function with a bare return, which a function
        // returning a pointer can't contain, hence the lambda. A timeout therefore marks the test
        // as failed but open() still hands back the page.
        [&] { QTRY_VERIFY(!c->loading() && !c->searching()); }();
        return m_page;
    }
    // Sets the rows that the register searches answer with. Call it before open(), or the first
    // search still gets the empty list from init().
    void serveRows(const QJsonArray &rows)
    {
        serveRegisterSearches(h.app->server, rows);
    }

    VoucherBarHarness h;
    // Becomes null by itself when the page is destroyed, so a test may delete the page early and
    // cleanup() can still run its delete.
    QPointer<RemittListBody> m_page;
    // Filled together with m_openedArgs, one entry in each for a voucher route opened, so the same
    // index in both lists describes the same opening.
    QStringList m_opened;
    QList<QVariant> m_openedArgs;
};

void TstRemittanceRegisterPages::initTestCase()
{
    remitt_test::start(h);
    // The router is a shared instance, so it is pointed at the harness window once, before the
    // routes are set.
    Router::instance().attach(&h.root);
    QList<RouteEntry> routes;
    for (const QString &name : {RemittancesRoutes::sendRemittance, RemittancesRoutes::receiveRemittance,
                                RemittancesRoutes::sendRemittanceTt}) {
        // The name is captured by value because the builder runs long after the loop has ended. It
        // notes the route and the arguments the router holds at that moment, then returns a blank
        // widget in place of the voucher page.
        routes << RouteEntry{name, [this, name]() -> QWidget * {
                                 m_opened << name;
                                 m_openedArgs << Router::instance().rawArguments();
                                 return new QWidget;
                             }};
    }
    // A blank page to stand under a voucher, so that going back from the voucher has somewhere to
    // land.
    routes << RouteEntry{QStringLiteral("/base"), []() -> QWidget * { return new QWidget; }};
    Router::instance().setRoutes(routes);
}

void TstRemittanceRegisterPages::init()
{
    h.reset();
    m_opened.clear();
    m_openedArgs.clear();
    // Default answers for each test: no agents to choose from and no rows. Tests that need either
    // set the route again before they open the page.
    h.app->server.setRoute("GET", api(QStringLiteral("/exchange-cos")), FakeReply::json(QJsonArray{}));
    serveRows(QJsonArray{});
}

void TstRemittanceRegisterPages::cleanup()
{
    // The page goes before the shared tidying. When the test has already deleted it the pointer is
    // null, and deleting null does nothing.
    delete m_page;
    remitt_test::tidy();
}

void TstRemittanceRegisterPages::cleanupTestCase()
{
    // The route builders hold a pointer to this test object, so they are taken out of the shared
    // router before the object goes away.
    Router::instance().setRoutes({});
    remitt_test::finish(h);
}

// An empty create text means that the register has no create action at all, as in the two rate
// registers. Only sent, received and TT offer an export.
void TstRemittanceRegisterPages::emptyListAndPageActions_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("create");
    QTest::addColumn<bool>("exports");
    QTest::newRow("sent") << "sent" << "Send Remittance" << true;
    QTest::newRow("received") << "received" << "Receive Remittance" << true;
    QTest::newRow("tt") << "tt" << "Send Remittance (TT)" << true;
    QTest::newRow("issuing") << "issuing" << "Send Remittance" << false;
    QTest::newRow("receiving") << "receiving" << "Receive Remittance" << false;
    QTest::newRow("issued") << "issued" << QString() << false;
    QTest::newRow("received rates") << "receivedRates" << QString() << false;
}

void TstRemittanceRegisterPages::emptyListAndPageActions()
{
    QFETCH(QString, kind);
    QFETCH(QString, create);
    QFETCH(bool, exports);
    // Export and create are there whatever the permissions; only create is gated.
    PermissionGate::setLevelLookup([](const QString &, const QString &action) {
        // Level 0 allows and 2 hides. With 2 for everything but create, an export button that went
        // through a gate would not be offered.
        return action == QLatin1String("create") ? 0 : 2;
    });
    RemittListBody *page = open(kind);
    RecordListArea *list = page->listArea();
    // The label is waited for, since the search can be over before the list area has switched to
    // its empty state.
    QTRY_VERIFY(list->emptyLabel()->isVisible());
    QCOMPARE(list->emptyLabel()->text(), QStringLiteral("No items found"));
    // The button may be null in a register without a create action. The && covers that and also
    // turns both cases into a plain bool for the comparison.
    QCOMPARE(list->emptyActionButton() && list->emptyActionButton()->isVisible(), !create.isEmpty());
    if (!create.isEmpty())
        QCOMPARE(list->emptyActionButton()->text(), create);
    // Registers without a create action must have no gate whatsoever, not merely a hidden one.
    QCOMPARE(page->createGate() != nullptr, !create.isEmpty());
    QCOMPARE(page->exportButton() != nullptr, exports);
    if (exports) {
        // The object names are compared rather than the visible texts, because the export test
        // looks its menu entries up by these same names. The order counts too: xlsx comes before
        // pdf.
        QStringList items;
        for (QAction *action : page->exportButton()->menu()->actions())
            items << action->objectName();
        QCOMPARE(items, (QStringList{"xlsx", "pdf"}));
    }
}

// The three levels a gate knows: 0 leaves the button usable, 1 shows it but ignores presses, 2
// removes it from view.
void TstRemittanceRegisterPages::createButtonFollowsThePermission_data()
{
    QTest::addColumn<int>("level");
    QTest::newRow("allowed") << 0;
    QTest::newRow("dimmed") << 1;
    QTest::newRow("hidden") << 2;
}

void TstRemittanceRegisterPages::createButtonFollowsThePermission()
{
    QFETCH(int, level);
    // Only creating in the sent register gets the level under test. Everything else stays at 0, so
    // no other gate can influence the result.
    PermissionGate::setLevelLookup([level](const QString &resource, const QString &action) {
        return resource == QLatin1String("remittancesSent") && action == QLatin1String("create") ? level : 0;
    });
    RemittListBody *page = open(QStringLiteral("sent"));
    PermissionGate *gate = page->createGate();
    QVERIFY(gate);
    // Dimmed still counts as visible: levels 0 and 1 pass the comparison as true, level 2 as
    // false.
    QCOMPARE(gate->isVisible(), level < 2);
    if (level == 1) {
        // The click goes to the button inside the gate, as a user's would. There is no result to
        // wait for when nothing should happen, so pending events are run before the list of opened
        // routes is checked.
        QTest::mouseClick(gate->child(), Qt::LeftButton);
        QVERIFY(eventBarrier());
        QVERIFY(m_opened.isEmpty());
    }
    // The empty list's button is not gated.
    QTest::mouseClick(page->listArea()->emptyActionButton(), Qt::LeftButton);
    // The comparison is with a list of exactly one route. At level 1 this also confirms that the
    // earlier press on the dimmed button added nothing.
    QTRY_COMPARE(m_opened, QStringList{RemittancesRoutes::sendRemittance});
    // A new voucher is opened without a number, so the arguments must be an empty map.
    QCOMPARE(m_openedArgs.value(0).toMap(), QVariantMap());
}

void TstRemittanceRegisterPages::cards_data()
{
    QTest::addColumn<QJsonObject>("row");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("subtitle");
    // The sale amount serves as the amount when there is no amount field, and is grouped: 1200.5
    // becomes "1,200.5". The expected date comes from CalendarPrefs because its form depends on
    // the calendar setting; the time part of the row's date is dropped.
    QTest::newRow("sale amount") << QJsonObject{{"id", 41}, {"saleAmount", 1200.5}, {"crySymbol", "USD"}, {"date", "2024-05-03T10:00"}}
                                 << "1,200.5 USD" << QStringLiteral("#41 · ") + CalendarPrefs::displayApiDate(QStringLiteral("2024-05-03"));
    // With neither amount the title shows 0, and cry takes the place of the missing crySymbol,
    // giving "0 2". The number 7 stands in for the missing id, and the absent date becomes a dash.
    QTest::newRow("no amount, cry") << QJsonObject{{"number", 7}, {"cry", 2}} << "0 2" << "#7 · \u2014";
    // Here amount wins over saleAmount, so 15 is shown and not 99, and it may arrive as text. An
    // empty crySymbol counts as missing, so cry is used. Without id, number and date the subtitle
    // is a single dash, with no "#" part.
    QTest::newRow("amount first") << QJsonObject{{"amount", "15"}, {"saleAmount", 99}, {"crySymbol", ""}, {"cry", "AFN"}}
                                  << "15 AFN" << "\u2014";
}

void TstRemittanceRegisterPages::cards()
{
    QFETCH(QJsonObject, row);
    QFETCH(QString, title);
    QFETCH(QString, subtitle);
    serveRows(QJsonArray{row});
    RemittListBody *page = open(QStringLiteral("received"));
    // open() has waited for the search, so the model can be read directly.
    QCOMPARE(page->cards()->rowCount(), 1);
    const RecordCard card = page->cards()->card(0);
    QCOMPARE(card.title, title);
    QCOMPARE(card.subtitle, subtitle);
    // None of the rows carries a status, so "Open" is what a card shows by default. value(0)
    // yields an empty entry when the list is empty, which makes the comparison fail instead of
    // reading out of range.
    QCOMPARE(card.chips.value(0).text, QStringLiteral("Open"));
    QCOMPARE(card.lines.size(), 3);
    // A line whose field is missing from the row keeps its place and shows a dash; the card still
    // has three lines.
    QCOMPARE(card.lines.value(0).value, QStringLiteral("\u2014"));
}

void TstRemittanceRegisterPages::cardButtonsFollowThePermissions()
{
    // For the received register, rejecting is dimmed at 1, closing is hidden at 2 and the other
    // actions are allowed at 0.
    PermissionGate::setLevelLookup([](const QString &resource, const QString &action) {
        if (resource != QLatin1String("remittancesReceived"))
            return 0;
        if (action == QLatin1String("rejectRemittance"))
            return 1;
        return action == QLatin1String("closeRemittance") ? 2 : 0;
    });
    // The second row has no id, so there is no remittance for an action to address and its card
    // must come without buttons.
    serveRows(QJsonArray{QJsonObject{{"id", 41}}, QJsonObject{{"amount", 5}}});
    RemittListBody *page = open(QStringLiteral("received"));
    const RecordCard card = page->cards()->card(0);
    QStringList ids;
    // Dimmed buttons are marked in the text, so one comparison covers which buttons exist, their
    // order and their state.
    for (const RecordCardButton &button : card.buttons)
        ids << button.id + (button.enabled ? QString() : QStringLiteral("(dimmed)"));
    // Closing has level 2 and is missing from the list, while rejecting has level 1 and stays in
    // its place as dimmed.
    QCOMPARE(ids, (QStringList{"pay", "reopen", "reject(dimmed)", "unreject"}));
    QVERIFY(page->cards()->card(1).buttons.isEmpty());
    // A dimmed button does nothing when pressed.
    RecordListArea *list = page->listArea();
    const QRect reject = list->buttonRect(0, QStringLiteral("reject"));
    // Without this check a missing button would give an empty rectangle, the click would miss, and
    // the test would pass without having pressed anything.
    QVERIFY(reject.isValid());
    QTest::mouseClick(list->view()->viewport(), Qt::LeftButton, {}, reject.center());
    QVERIFY(eventBarrier());
    // An enabled reject button asks for confirmation first, so the absence of the dialog shows
    // that the press was ignored.
    QVERIFY(!sheet_test::isOpen<ConfirmDialog>());
}

void TstRemittanceRegisterPages::pressingACardButtonRunsItsAction()
{
    FakeServer &server = h.app->server;
    serveRows(QJsonArray{QJsonObject{{"id", 41}, {"amount", 10}}});
    server.setRoute("POST", api(QStringLiteral("/remitt-sends/41/reject")), FakeReply::json(QJsonObject{{"ok", true}}));
    RemittListBody *page = open(QStringLiteral("sent"));
    RecordListArea *list = page->listArea();
    QTRY_VERIFY(list->isShowingCards());
    // Counted after opening, so that the page's own first search is not taken for the one that
    // follows the action.
    const int searches = server.count("POST", api(QStringLiteral("/remitt-sends/search")));
    // The answer is arranged before the click, because the click is what brings up the
    // confirmation.
    sheet_test::answerConfirm(true);
    QTest::mouseClick(list->view()->viewport(), Qt::LeftButton, {}, list->buttonRect(0, QStringLiteral("reject")).center());
    QTRY_COMPARE(server.count("POST", api(QStringLiteral("/remitt-sends/41/reject"))), 1);
    QTRY_VERIFY(h.snacks().contains(QStringLiteral("Remittance rejected")));
    // A successful action makes the register search again, so that the card shows the new state:
    // one search more than before the press.
    QTRY_COMPARE(server.count("POST", api(QStringLiteral("/remitt-sends/search"))), searches + 1);
}

// The voucher's number comes from id, or from voucherNo when there is no id. An id that can't be
// read as a number is not replaced by the row's number field: "x1" with number 4 opens the voucher
// with no arguments. An empty route means that the tap must open nothing.
void TstRemittanceRegisterPages::tappingACardOpensTheVoucherAndSearchesAgain_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QJsonObject>("row");
    QTest::addColumn<QString>("route");
    QTest::addColumn<QVariantMap>("arguments");
    QTest::newRow("sent by id") << "sent" << QJsonObject{{"id", 41}} << RemittancesRoutes::sendRemittance << QVariantMap{{"number", 41}};
    QTest::newRow("tt by voucher no") << "tt" << QJsonObject{{"voucherNo", 9}} << RemittancesRoutes::sendRemittanceTt
                                      << QVariantMap{{"number", 9}};
    QTest::newRow("unreadable id") << "received" << QJsonObject{{"id", "x1"}, {"number", 4}} << RemittancesRoutes::receiveRemittance
                                   << QVariantMap();
    QTest::newRow("rate batch without id") << "issued" << QJsonObject{{"number", 4}} << QString() << QVariantMap();
}

void TstRemittanceRegisterPages::tappingACardOpensTheVoucherAndSearchesAgain()
{
    QFETCH(QString, kind);
    QFETCH(QJsonObject, row);
    QFETCH(QString, route);
    QFETCH(QVariantMap, arguments);
    FakeServer &server = h.app->server;
    serveRows(QJsonArray{row});
    // The voucher goes back to where the register stands.
    QVERIFY(Router::instance().toNamed(QStringLiteral("/base")));
    RemittListBody *page = open(kind);
    RemittListController *c = page->controller();
    RecordListArea *list = page->listArea();
    QTRY_VERIFY(list->isShowingCards());
    // The endpoint is taken from the controller, so the same count works for each kind of
    // register.
    const int searches = server.count("POST", api(c->searchEndpoint()));
    // The tap lands near the card's top left corner, to open the card itself and not press one of
    // its buttons.
    QTest::mouseClick(list->view()->viewport(), Qt::LeftButton, {}, list->cardRect(0).topLeft() + QPoint(20, 12));
    // A rate batch without an id has no details to fetch, so neither a route nor a dialog may
    // open. The test ends here, as there is no voucher to go back from.
    if (route.isEmpty()) {
        QVERIFY(eventBarrier());
        QVERIFY(m_opened.isEmpty());
        QVERIFY(!sheet_test::isOpen<QDialog>());
        return;
    }
    QTRY_COMPARE(m_opened, QStringList{route});
    QCOMPARE(m_openedArgs.value(0).toMap(), arguments);
    // The spy is attached while the voucher is still open, so the signal sent on going back can't
    // be missed.
    QSignalSpy closed(c, &RemittListController::voucherClosed);
    QVERIFY(Router::instance().back());
    QTRY_COMPARE(closed.size(), 1);
    // The voucher may have changed the row, so closing it must cause exactly one new search.
    QTRY_COMPARE(server.count("POST", api(c->searchEndpoint())), searches + 1);
}

// The agent's key in the search body differs by register: issuing and receiving send agent_Aid,
// the other five agentAid.
void TstRemittanceRegisterPages::agentChosenInTheFilterSheetReachesTheSearch_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("key");
    QTest::newRow("sent") << "sent" << "agentAid";
    QTest::newRow("received") << "received" << "agentAid";
    QTest::newRow("tt") << "tt" << "agentAid";
    QTest::newRow("issuing") << "issuing" << "agent_Aid";
    QTest::newRow("issued") << "issued" << "agentAid";
    QTest::newRow("receiving") << "receiving" << "agent_Aid";
    QTest::newRow("received rates") << "receivedRates" << "agentAid";
}

void TstRemittanceRegisterPages::agentChosenInTheFilterSheetReachesTheSearch()
{
    QFETCH(QString, kind);
    QFETCH(QString, key);
    FakeServer &server = h.app->server;
    // Set before the page opens, so that it replaces the empty agent list from init(). With two
    // agents the test can tell the chosen one, 6, from the first one, 5.
    server.setRoute("GET", api(QStringLiteral("/exchange-cos")),
                    FakeReply::json(QJsonArray{QJsonObject{{"aid", 5}, {"name", "Sarraf"}},
                                               QJsonObject{{"aid", 6}, {"name", "Hawala"}}}));
    RemittListBody *page = open(kind);
    const QString path = api(page->controller()->searchEndpoint());
    const int searches = server.count("POST", path);
    BottomSheet *filters = page->filterToolbar()->openSheet();
    QVERIFY(filters);
    QTRY_VERIFY(filters->isVisible());
    // The field is found by its object name, which therefore must be the same in the filter sheets
    // of all seven registers.
    auto *agent = filters->findChild<SystemSearchSelect *>(QStringLiteral("remittAgentFilter"));
    QVERIFY(agent);
    SearchSelectSheet *choices = agent->openSheet();
    QVERIFY(choices);
    QTRY_VERIFY(choices->isVisible());
    QListWidgetItem *hawala = nullptr;
    // The item is looked up by its text, so the test does not depend on its position in the list.
    for (int i = 0; i < choices->list()->count(); ++i) {
        if (choices->list()->item(i)->text() == QLatin1String("Hawala"))
            hawala = choices->list()->item(i);
    }
    QVERIFY(hawala);
    // The chooser may be destroyed or merely hidden once an agent is picked. The guarded pointer
    // lets the wait below accept both without touching a deleted sheet.
    QPointer<SearchSelectSheet> chooser(choices);
    QTest::mouseClick(choices->list()->viewport(), Qt::LeftButton, {}, choices->list()->visualItemRect(hawala).center());
    QTRY_VERIFY(!chooser || !chooser->isVisible());
    // The choice takes effect through the sheet's own show button, which sends the search.
    QTest::mouseClick(page->filterToolbar()->sheetShowButton()->button(), Qt::LeftButton);
    QTRY_COMPARE(server.count("POST", path), searches + 1);
    // A missing key reads as 0, so an agent sent under the wrong key fails here just as a wrong
    // agent does.
    QCOMPARE(server.requests("POST", path).last().json().toObject().value(key).toInt(), 6);
}

// The format column is the number sent to the server: 0 for xlsx and 1 for pdf.
void TstRemittanceRegisterPages::exportMenuItemsExportTheFilter_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("item");
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("path");
    QTest::newRow("sent excel") << "sent" << "xlsx" << 0 << "/exports/remitt-sends";
    QTest::newRow("received pdf") << "received" << "pdf" << 1 << "/exports/remitt-receives";
    QTest::newRow("tt excel") << "tt" << "xlsx" << 0 << "/exports/remitt-send-tts";
}

void TstRemittanceRegisterPages::exportMenuItemsExportTheFilter()
{
    QFETCH(QString, kind);
    QFETCH(QString, item);
    QFETCH(int, format);
    QFETCH(QString, path);
    FakeServer &server = h.app->server;
    server.setRoute("POST", api(path), FakeReply::raw(format == 1 ? "%PDF-1.4 bytes" : "PK-bytes", 200, "application/octet-stream"));
    RemittListBody *page = open(kind);
    // The filter text is set without running a search, so the export must read the filter as it
    // stands now and not as it was last searched.
    page->controller()->remitterController()->setText(QStringLiteral("Reza"));
    QToolButton *button = page->exportButton();
    QVERIFY(button && button->menu());
    QAction *entry = button->menu()->findChild<QAction *>(item);
    QVERIFY(entry);
    // The entry is triggered directly, so no popup menu has to be opened and closed.
    entry->trigger();
    QTRY_COMPARE(server.count("POST", api(path)), 1);
    const RecordedRequest sent = server.requests("POST", api(path)).first();
    // The format travels in the query while the filter travels in the request body, so the two are
    // checked separately.
    QCOMPARE(sent.query.queryItemValue("format"), QString::number(format));
    QCOMPARE(sent.json().toObject().value("remitter").toString(), QStringLiteral("Reza"));
    QTRY_VERIFY(h.snacks().contains(QStringLiteral("File ready to share")));
}

void TstRemittanceRegisterPages::rateBatchDetailsCloseAndTheRegisterLeaves_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("path");
    QTest::newRow("sent rates") << "issued" << "/remitt-rates/8";
    QTest::newRow("received rates") << "receivedRates" << "/remitt-receive-rates/8";
}

// Tapping a card in a rate register opens the batch details in a sheet over the page, not on a
// route of its own. The row's id 8 ends up in the path of the details request.
void TstRemittanceRegisterPages::rateBatchDetailsCloseAndTheRegisterLeaves()
{
    QFETCH(QString, kind);
    QFETCH(QString, path);
    serveRows(QJsonArray{QJsonObject{{"id", 8}, {"amount", 10}}});
    h.app->server.setRoute("GET", api(path),
                           FakeReply::json(QJsonObject{{"agentAid", 5}, {"saleRates", QJsonArray{}},
                                                       {"remittances", QJsonArray{}}}));
    RemittListBody *page = open(kind);
    RecordListArea *list = page->listArea();
    QTRY_VERIFY(list->isShowingCards());
    QTest::mouseClick(list->view()->viewport(), Qt::LeftButton, {}, list->cardRect(0).topLeft() + QPoint(20, 12));
    auto *sheet = sheet_test::waitFor<RemittRatesBatchSheet>();
    QVERIFY(sheet);
    QTest::keyClick(sheet, Qt::Key_Escape);
    QTRY_VERIFY(!sheet_test::isOpen<RemittRatesBatchSheet>());
    // Leaving the register after the sheet closed leaves nothing behind to run.
    delete m_page;
    // Deletions put off with deleteLater are not carried out by a plain processEvents call here,
    // so they are flushed by name first. Whatever else is queued runs after that, with the page
    // already gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    QVERIFY(m_page.isNull());
    // Closing the sheet and leaving the page must not fetch the details a second time.
    QCOMPARE(h.app->server.count("GET", api(path)), 1);
}

QTEST_MAIN(TstRemittanceRegisterPages)
#include "tst_remittance_register_pages.moc"
