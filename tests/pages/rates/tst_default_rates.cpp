// The default rates page through its route, over the fake server: which rows
// and agents it lists, the filter, the texts of a card, and the save of a row.

#include "app_routes.h"
#include "core/calendar/calendar_prefs.h"
#include "core/container/get_it.h"
#include "core/navigation/controller_registry.h"
#include "core/navigation/router.h"
#include "core/permissions/permission_service.h"
#include "presentation/pages/rates/default_rates/default_rate_edit_sheet.h"
#include "presentation/pages/rates/default_rates/default_rates_controller.h"
#include "presentation/pages/rates/default_rates/default_rates_page.h"
#include "presentation/route_names/rates_route_names.h"
#include "presentation/shared/fields/amount_field.h"
#include "presentation/shared/fields/lookup_select.h"
#include "presentation/widgets/custom_button.h"
#include "presentation/widgets/list/record_cards_model.h"
#include "presentation/widgets/list/record_list_area.h"
#include "presentation/widgets/overlays/snack_bar_host.h"
#include "presentation/widgets/utils.h"
#include "sheet_test_helpers.h"
#include "test_app.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QSignalSpy>
#include <QTabBar>
#include <QtTest>

#include <memory>

namespace {
QString ratesApi(const QString &path)
{
    return QStringLiteral("/api/v1") + path;
}

// Text that does not parse gives a null document, which is not an array, so the result is an empty
// object. A slip in one of the raw strings below therefore shows up as missing rows or keys and
// not as a parse error.
QJsonValue json(const QByteArray &text)
{
    const QJsonDocument doc = QJsonDocument::fromJson(text);
    return doc.isArray() ? QJsonValue(doc.array()) : QJsonValue(doc.object());
}

// Five rows, told apart by aid: 0 is the branch, 90 and 91 are agents. The row with cry 0 is there
// to be dropped, which leaves four in the controller: two for the branch and one for each agent.
// EUR has no changeType or changeDatetime, so it covers the fallback chips, while 2.50001 and
// 0.00001 lie beyond the four decimals a card shows.
const QByteArray kRates = R"([
  {"cry":840,"brid":3,"aid":0,"cryName":"usd","sign":0,"midRate":2.50001,"buyRate":1500.0,"sellRate":1.25,
   "hBuyRate":7,"hSellRate":8,"minBuyRate":1,"maxBuyRate":2,"minSellRate":3,"maxSellRate":4,
   "changeDatetime":"2024-05-01T09:30:00","changeType":0,"buyUp":0.5,"sellDown":0.25},
  {"cry":978,"aid":0,"cryName":"EUR","midRate":0.00001},
  {"cry":0,"aid":0,"cryName":"none"},
  {"cry":840,"aid":90,"cryName":"usd","midRate":3,"minBuyRate":11,"maxBuyRate":12,"minSellRate":13,"maxSellRate":14},
  {"cry":978,"aid":91,"cryName":"EUR","midRate":4}
])";
// The entry with aid 0 sits between the two agents and must not be offered. Herat Co (90) comes
// first, which makes it the default selection.
const QByteArray kAgents = R"([{"aid":90,"name":"Herat Co"},{"aid":0,"name":"No account"},{"aid":91,"name":"Kabul Co"}])";
// The path holds the currency code and no agent, so a save from the branch tab and one from the
// agent tab reach the same route. The aid in the body tells them apart.
const QString kUsdPath = ratesApi(QStringLiteral("/default-rates/840"));
} // namespace

class TstDefaultRates : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void rateTexts_data();
    void rateTexts();
    void changeTimes_data();
    void changeTimes();
    void listsTheBranchAndTheFirstAgent();
    void filterHoldsOnBothTabs();
    void vanishedAgentGivesWayToTheFirst();
    void noAgentsShowTheHint();
    void saveSendsTheRowAtFullPrecision();
    void agentTabSendsTheStoredRanges();
    void withoutTheRightNothingEdits();
    void failedSaveKeepsTheSheet();

private:
    DefaultRatesPage *open();
    QStringList snacks() const;
    DefaultRateEditSheet *editRow(DefaultRatesPage *page, int row);

    std::unique_ptr<TestApp> m_app;
    QWidget m_root;
    // Made anew in init(), so snacks() holds just the messages of the running test.
    std::unique_ptr<QSignalSpy> m_snacks;
};

// The default locale is pinned first, so text formatted through it does not vary with the machine.
// The root has to be shown because isVisible() on a child is true only when its ancestors are
// visible too, and several tests check it. The snack bar host is installed here because init()
// connects a spy to its instance.
void TstDefaultRates::initTestCase()
{
    QLocale::setDefault(QLocale(QStringLiteral("en_US")));
    m_app = std::make_unique<TestApp>();
    attachAppRoutes(m_root, QSize(880, 900));
    m_root.show();
    Utils::installSnackBarHost(&m_root);
}

// Tests compare request counts with exact numbers, such as one PUT and two GETs, so each starts
// from a reset server. Routes are set after that reset, and a test that needs another reply
// replaces one of them before the request is made.
void TstDefaultRates::init()
{
    m_app->server.reset();
    m_app->signIn();
    Utils::resetForTest();
    m_snacks = std::make_unique<QSignalSpy>(SnackBarHost::instance(), &SnackBarHost::shown);
    // Drops the map that withoutTheRightNothingEdits() sets; left in place it would block editing
    // in the tests after it. With no permissions stored, the edit button and the save both work.
    getIt.get<PermissionService>()->clear();
    m_app->server.setRoute("GET", ratesApi(QStringLiteral("/default-rates")), FakeReply::json(json(kRates)));
    m_app->server.setRoute("GET", ratesApi(QStringLiteral("/exchange-cos")), FakeReply::json(json(kAgents)));
    m_app->server.setRoute("PUT", kUsdPath, FakeReply::json(QJsonObject{}));
}

void TstDefaultRates::cleanup()
{
    sheet_test::closeAll();
    Router::instance().clear();
    // Widgets released with deleteLater() are destroyed here, so none of them lives on into the
    // next test, where a search for an open sheet could meet it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The controllers are released while the TestApp still exists.
void TstDefaultRates::cleanupTestCase()
{
    ControllerRegistry::instance().releaseAll();
    m_app.reset();
}

// Returns null when the route is refused, when another kind of page opens or when loading does not
// end within the wait. QVERIFY returns without a value and so cannot be used in this function;
// callers check the pointer instead. A page that is returned has finished its first load, so its
// rows can be compared at once.
DefaultRatesPage *TstDefaultRates::open()
{
    if (!Router::instance().offAllNamed(RatesRoutes::ratesPage))
        return nullptr;
    auto *page = qobject_cast<DefaultRatesPage *>(Router::instance().currentPage());
    if (!page || !QTest::qWaitFor([page] { return !page->controller()->loading(); }))
        return nullptr;
    return page;
}

// The first argument of the shown signal is the message text. Texts come out in the order they
// were shown.
QStringList TstDefaultRates::snacks() const
{
    QStringList out;
    for (const QList<QVariant> &call : *m_snacks)
        out << call.first().toString();
    return out;
}

// The edit button is an area of the list's viewport, not a widget of its own, so the click goes to
// the centre of its rectangle there. It acts on the list of the current tab: switch tabs first to
// edit an agent's row. The caller must check the result.
DefaultRateEditSheet *TstDefaultRates::editRow(DefaultRatesPage *page, int row)
{
    RecordListArea *list = page->currentList();
    QTest::mouseClick(list->view()->viewport(), Qt::LeftButton, {}, list->buttonRect(row, DefaultRatesPage::editButton).center());
    return sheet_test::waitFor<DefaultRateEditSheet>();
}

// A card rounds to four decimals and drops trailing zeros: 2.50001 becomes 2.5000 and then "2.5",
// and 0.00001 becomes "0". The edit field keeps the digits, in plain notation and not as 1e-05,
// because its text is what gets saved.
void TstDefaultRates::rateTexts_data()
{
    QTest::addColumn<double>("rate");
    QTest::addColumn<QString>("card");
    QTest::addColumn<QString>("field");
    QTest::newRow("whole") << 1500.0 << "1500" << "1500";
    QTest::newRow("two decimals") << 1.25 << "1.25" << "1.25";
    QTest::newRow("past four decimals") << 2.50001 << "2.5" << "2.50001";
    QTest::newRow("below four decimals") << 0.00001 << "0" << "0.00001";
}

void TstDefaultRates::rateTexts()
{
    QFETCH(double, rate);
    QFETCH(QString, card);
    QFETCH(QString, field);
    QCOMPARE(DefaultRatesController::fmtRate(rate), card);
    QCOMPARE(DefaultRatesController::exactRate(rate), field);
}

void TstDefaultRates::changeTimes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    // The date goes through the same calendar setting as the page, so the expected text holds
    // whichever calendar is active. The time keeps hours and minutes and loses its seconds, and
    // blank text gives a dash.
    const QString day = CalendarPrefs::displayApiDate(QStringLiteral("2024-05-01"));
    QTest::newRow("date and time") << "2024-05-01T09:30:00" << day + QStringLiteral(" 09:30");
    QTest::newRow("date") << "2024-05-01" << day;
    QTest::newRow("time") << "09:30" << "09:30";
    QTest::newRow("none") << "  " << "—";
}

void TstDefaultRates::changeTimes()
{
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QCOMPARE(DefaultRatesController::fmtChangeTime(text), shown);
}

void TstDefaultRates::listsTheBranchAndTheFirstAgent()
{
    DefaultRatesPage *page = open();
    QVERIFY(page);
    DefaultRatesController *c = page->controller();
    // Five rows in the reply less the one with cry 0; likewise three agents less the one with aid
    // 0.
    QCOMPARE(c->rows().size(), 4);
    QCOMPARE(c->agents().size(), 2);
    QCOMPARE(c->selectedAid(), std::optional<qint64>(90));
    RecordListArea *branch = page->branchList();
    QCOMPARE(branch->cards()->rowCount(), 2);
    const RecordCard usd = branch->cards()->card(0);
    QCOMPARE(usd.title, QStringLiteral("usd"));
    QCOMPARE(usd.lines.at(0).value, QStringLiteral("2.5"));
    QCOMPARE(usd.lines.at(3).value, QStringLiteral("1 – 2"));
    QCOMPARE(usd.chips.at(0).text, QStringLiteral("Up"));
    const RecordCard eur = branch->cards()->card(1);
    // A missing changeType must not be read as 0, since 0 is what gives the USD card its "Up".
    QCOMPARE(eur.chips.at(0).text, QStringLiteral("No change"));
    QCOMPARE(eur.chips.at(0).icon, QStringLiteral("trending_flat"));
    QCOMPARE(eur.chips.at(1).text, QStringLiteral("—"));
    QCOMPARE(page->countLabel()->text(), QStringLiteral("Count: 2"));
    QTest::mouseClick(page->tabs(), Qt::LeftButton, {}, page->tabs()->tabRect(1).center());
    QTRY_VERIFY(page->agentSelect()->isVisible());
    QCOMPARE(page->agentSelect()->valueLabel()->text(), page->controller()->agents().first().label);
    const RecordCard agentUsd = page->agentList()->cards()->card(0);
    QCOMPARE(page->agentList()->cards()->rowCount(), 1);
    // No ranges on the agent tab.
    QCOMPARE(agentUsd.lines.size(), 3);
    QCOMPARE(page->countLabel()->text(), QStringLiteral("Count: 1"));
}

void TstDefaultRates::filterHoldsOnBothTabs()
{
    DefaultRatesPage *page = open();
    QVERIFY(page);
    // The spaces are trimmed and case is ignored, so this finds "usd". Further down, "97" matches
    // no name but is part of the code 978, which shows that codes are searched as well.
    QTest::keyClicks(page->filter(), QStringLiteral(" USD "));
    QTRY_COMPARE(page->branchList()->cards()->rowCount(), 1);
    QCOMPARE(page->branchList()->cards()->card(0).title, QStringLiteral("usd"));
    page->filter()->clear();
    QTest::keyClicks(page->filter(), QStringLiteral("97"));
    QTRY_COMPARE(page->branchList()->cards()->rowCount(), 1);
    QCOMPARE(page->branchList()->cards()->card(0).title, QStringLiteral("EUR"));
    QTest::mouseClick(page->tabs(), Qt::LeftButton, {}, page->tabs()->tabRect(1).center());
    QVERIFY(sheet_test::choose(page->agentSelect(), page->controller()->agents().at(1).label));
    QTRY_COMPARE(page->controller()->selectedAid(), std::optional<qint64>(91));
    QCOMPARE(page->agentList()->cards()->rowCount(), 1);
    QCOMPARE(page->filter()->text(), QStringLiteral("97"));
}

void TstDefaultRates::vanishedAgentGivesWayToTheFirst()
{
    DefaultRatesPage *page = open();
    QVERIFY(page);
    // Picks the second agent, so that falling back to 90 can be told from keeping the old choice
    // once the reload returns a list without 91.
    page->controller()->selectAgent(91);
    m_app->server.setRoute("GET", ratesApi(QStringLiteral("/exchange-cos")),
                           FakeReply::json(json(R"([{"aid":90,"name":"Herat Co"}])")));
    TestApp::run(page->controller()->load());
    QCOMPARE(page->controller()->selectedAid(), std::optional<qint64>(90));
}

void TstDefaultRates::noAgentsShowTheHint()
{
    // Must be replaced before open(), as the page fetches the agents while it loads.
    m_app->server.setRoute("GET", ratesApi(QStringLiteral("/exchange-cos")), FakeReply::json(QJsonArray()));
    DefaultRatesPage *page = open();
    QVERIFY(page);
    QCOMPARE(page->controller()->selectedAid(), std::nullopt);
    QTest::mouseClick(page->tabs(), Qt::LeftButton, {}, page->tabs()->tabRect(1).center());
    QTRY_VERIFY(page->agentList()->emptyLabel()->isVisible());
    QCOMPARE(page->agentList()->emptyLabel()->text(), QStringLiteral("Select a remittance agent to view rates"));
    QVERIFY(!page->agentSelect()->isVisible());
    // The branch tab is unaffected.
    QCOMPARE(page->branchList()->cards()->rowCount(), 2);
}

void TstDefaultRates::saveSendsTheRowAtFullPrecision()
{
    DefaultRatesPage *page = open();
    QVERIFY(page);
    DefaultRateEditSheet *sheet = editRow(page, 0);
    QVERIFY(sheet);
    // Three rates and four range limits. An agent's row has just the three rates.
    QCOMPARE(sheet->fields().size(), 7);
    QCOMPARE(sheet->fields().at(0)->lineEdit()->text(), QStringLiteral("2.50001"));
    // Closing may delete the sheet, so the raw pointer must not be used after the save. The guard
    // turns null in that case, and the check below accepts either a deleted or a hidden sheet.
    QPointer<DefaultRateEditSheet> guard(sheet);
    QTest::mouseClick(sheet->saveButton()->button(), Qt::LeftButton);
    QTRY_COMPARE(m_app->server.count("PUT", kUsdPath), 1);
    const QJsonObject body = m_app->server.requests("PUT", kUsdPath).last().json().toObject();
    // Nothing was typed, so the body has to equal the stored row without changeDatetime and
    // changeType. Comparing whole objects also catches an extra key, and 2.50001 shows that the
    // card's rounding does not leak into the save.
    const QJsonObject expected = json(R"({"cry":840,"brid":3,"aid":0,"cryName":"usd","sign":0,"midRate":2.50001,
        "buyRate":1500,"sellRate":1.25,"hBuyRate":7,"hSellRate":8,"minBuyRate":1,"maxBuyRate":2,"minSellRate":3,
        "maxSellRate":4,"buyUp":0.5,"sellDown":0.25})").toObject();
    QCOMPARE(body, expected);
    QTRY_VERIFY(snacks().contains(QStringLiteral("Rate updated")));
    QTRY_VERIFY(!guard || !guard->isVisible());
    // One request from opening the page and one from the reload after the save.
    QTRY_COMPARE(m_app->server.count("GET", ratesApi(QStringLiteral("/default-rates"))), 2);
}

void TstDefaultRates::agentTabSendsTheStoredRanges()
{
    DefaultRatesPage *page = open();
    QVERIFY(page);
    QTest::mouseClick(page->tabs(), Qt::LeftButton, {}, page->tabs()->tabRect(1).center());
    QTRY_COMPARE(page->agentList()->cards()->rowCount(), 1);
    DefaultRateEditSheet *sheet = editRow(page, 0);
    QVERIFY(sheet);
    QCOMPARE(sheet->fields().size(), 3);
    QLineEdit *mid = sheet->fields().at(0)->lineEdit();
    // Typing then replaces the stored 3 instead of adding to it.
    mid->selectAll();
    QTest::keyClicks(mid, QStringLiteral("3.5"));
    QTest::mouseClick(sheet->saveButton()->button(), Qt::LeftButton);
    QTRY_COMPARE(m_app->server.count("PUT", kUsdPath), 1);
    const QJsonObject body = m_app->server.requests("PUT", kUsdPath).last().json().toObject();
    QCOMPARE(body.value("aid"), QJsonValue(90));
    QCOMPARE(body.value("midRate"), QJsonValue(3.5));
    // The agent sheet has no fields for the ranges, so 11 to 14 must be carried over from the
    // stored row; otherwise a change of the mid rate would lose them.
    QCOMPARE(body.value("minBuyRate"), QJsonValue(11));
    QCOMPARE(body.value("maxSellRate"), QJsonValue(14));
}

void TstDefaultRates::withoutTheRightNothingEdits()
{
    // Set before open(), so the cards are built without the right. The test then goes past the
    // missing button: openEdit() must not open a sheet, and saveRow() must refuse by itself.
    getIt.get<PermissionService>()->permissions = QVariantMap{{"defaultRates", QVariantMap{{"update", 1}}}};
    DefaultRatesPage *page = open();
    QVERIFY(page);
    const RecordCard card = page->branchList()->cards()->card(0);
    QVERIFY(card.buttons.isEmpty());
    QVERIFY(!card.tappable);
    page->openEdit(0);
    QVERIFY(!sheet_test::isOpen<DefaultRateEditSheet>());
    const RemittDefaultRate row = page->controller()->rows().first();
    QVERIFY(!TestApp::run(page->controller()->saveRow(row, DefaultRatesController::toUpdateBody(row, 1, 2, 3))));
    QTRY_VERIFY(snacks().contains(QStringLiteral("Access denied")));
    // A count of zero would also hold while a request was still on its way, so the barrier comes
    // first.
    QVERIFY(m_app->requestBarrier());
    QCOMPARE(m_app->server.count("PUT", kUsdPath), 0);
}

// The server's own message reaches the user, and the sheet stays open with the typed 9, so the
// entry can be sent again without retyping.
void TstDefaultRates::failedSaveKeepsTheSheet()
{
    m_app->server.setRoute("PUT", kUsdPath, FakeReply::json(QJsonObject{{"message", "Rate locked"}}, 400));
    DefaultRatesPage *page = open();
    QVERIFY(page);
    DefaultRateEditSheet *sheet = editRow(page, 0);
    QVERIFY(sheet);
    QLineEdit *sell = sheet->fields().at(2)->lineEdit();
    sell->selectAll();
    QTest::keyClicks(sell, QStringLiteral("9"));
    QTest::mouseClick(sheet->saveButton()->button(), Qt::LeftButton);
    QTRY_VERIFY(snacks().contains(QStringLiteral("Rate locked")));
    QVERIFY(sheet->isVisible());
    QCOMPARE(sell->text(), QStringLiteral("9"));
}

QTEST_MAIN(TstDefaultRates)
#include "tst_default_rates.moc"
