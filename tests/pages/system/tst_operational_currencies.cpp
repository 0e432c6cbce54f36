// The operational currencies page through its route, over the fake server:
// the catalogue by type and its filters, the branch's list in rank order, the
// selection messages, adding, the edit sheet and removing.

#include "app_routes.h"
#include "core/container/get_it.h"
#include "core/navigation/controller_registry.h"
#include "core/navigation/router.h"
#include "core/permissions/permission_service.h"
#include "presentation/pages/system/create_currency/create_currency_controller.h"
#include "presentation/pages/system/create_currency/create_currency_page.h"
#include "presentation/pages/system/operational_currencies/operational_currencies_controller.h"
#include "presentation/pages/system/operational_currencies/operational_currencies_page.h"
#include "presentation/pages/system/operational_currencies/operational_currency_edit_sheet.h"
#include "presentation/route_names/system_route_names.h"
#include "presentation/widgets/custom_button.h"
#include "presentation/widgets/fields/system_text_field.h"
#include "presentation/widgets/list/record_cards_model.h"
#include "presentation/widgets/list/record_list_area.h"
#include "presentation/widgets/overlays/snack_bar_host.h"
#include "presentation/widgets/utils.h"
#include "sheet_test_helpers.h"
#include "test_app.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTreeWidget>
#include <QtTest>

#include <memory>

namespace {
// Turns fixture text into the value a fake reply carries, keeping a top-level array as an array.
// Text that does not parse gives a null document, whose object() is empty, so a typo in a fixture
// shows up as an empty {} reply and not as a parse error.
QJsonValue json(const QByteArray &text)
{
    const QJsonDocument doc = QJsonDocument::fromJson(text);
    return doc.isArray() ? QJsonValue(doc.array()) : QJsonValue(doc.object());
}

// The type comes under two key spellings and in three forms: a number, the text "1" and the double
// 2.0. Row 2 has none and is expected in group 0, and type 7 belongs to no group on the page.
// Several tests count on these ids, symbols and types, so a change here moves their expected
// figures.
const QByteArray kCatalogue = R"([
  {"id":1,"currencyFa":"","currency":"US Dollar","symbol":"USD","cry_type":0},
  {"id":2,"currencyFa":"یورو","currency":"Euro","symbol":"EUR"},
  {"id":6,"displayName":"Remit dollar","currency":"x","symbol":"USDH","cryType":"1"},
  {"id":7,"currency":"Tether","symbol":"USDT","cryType":2.0},
  {"id":9,"currency":"Odd","symbol":"ODD","cryType":7}
])";
// Ranks are mixed on purpose for the order test: the text "10", the number 2 and none at all.
// Compared as text, "10" would come before "2"; the expected order is NOR, TWO, TEN. TWO also
// lacks rateRoundTo and roundToIgnore, which the edit sheet test relies on.
const QByteArray kItems = R"([
  {"id":31,"name":"Ten","symbol":"TEN","rank":"10","sign":"1","flag_id":4,"roundTo":2,"rateRoundTo":4,"roundToIgnore":1},
  {"id":32,"name":"Two","symbol":"TWO","rank":2,"sign":1,"roundTo":0},
  {"id":33,"name":"None","displayName":"No rank","symbol":"NOR","sign":2}
])";
const QString kCurrencies = api("/currencies");
// The row with symbol TWO, which both the edit and the delete tests write to.
const QString kItem32 = api("/currencies/32");
} // namespace

// One TestApp and one root widget serve the whole run, while init() renews the server routes, the
// permissions and the message spy before each test. A test opens the page with open(), drives its
// widgets or its controller, then checks the snack bar texts and the requests the fake server
// recorded. Because replies arrive through the event loop, results are mostly awaited with QTRY_
// macros, and plain QCOMPARE follows once something has been waited for.
class TstOperationalCurrencies : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void nothingSelectedAsksForASelection_data();
    void nothingSelectedAsksForASelection();
    void catalogueGroupsByType();
    void symbolFilterKeepsGroupCounts();
    void itemsInRankOrderWithTheirLabels();
    void figuresBeyondReachNeverShowAnExponent();
    void addSendsTheBranchAndClosesTheGroups();
    void addUsesBranchOneWhenTheBranchFails();
    void editSheetSendsTheSixKeys_data();
    void editSheetSendsTheSixKeys();
    void blankNameKeepsTheSheetOpen();
    void deleteAsksThenRemoves();
    void refusedWriteShowsForbidden();
    void catalogueEditorOpensAndReloadsOnClose();

private:
    OperationalCurrenciesPage *open();
    QStringList snacks() const;
    QTreeWidgetItem *group(OperationalCurrenciesPage *page, int type) const;
    OperationalCurrencyEditSheet *openSheet(OperationalCurrenciesPage *page, const QString &symbol);

    std::unique_ptr<TestApp> m_app;
    // Held by value, so it is built together with the test object; a QWidget needs the
    // QApplication to exist by then, which QTEST_MAIN sees to.
    QWidget m_root;
    std::unique_ptr<QSignalSpy> m_snacks;
};

void TstOperationalCurrencies::initTestCase()
{
    // Fixes the default locale so that text formatted through it does not vary with the machine
    // running the tests.
    QLocale::setDefault(QLocale(QStringLiteral("en_US")));
    m_app = std::make_unique<TestApp>();
    attachAppRoutes(m_root, QSize(1280, 800));
    m_root.show();
    // The host has to be in place before the first init(), which attaches its spy to
    // SnackBarHost::instance().
    Utils::installSnackBarHost(&m_root);
}

// Runs before each test, and before each row of a data-driven one. The routes are set again after
// the reset, so a test that swaps one, such as the failing branch reply, does not affect the next.
// A test wanting another reply must set it before open(), since opening the page starts the load.
void TstOperationalCurrencies::init()
{
    m_app->server.reset();
    m_app->signIn();
    Utils::resetForTest();
    // A new spy starts empty, so snacks() reports messages of the current test alone.
    m_snacks = std::make_unique<QSignalSpy>(SnackBarHost::instance(), &SnackBarHost::shown);
    // refusedWriteShowsForbidden() fills in permissions; the other tests run with them cleared and
    // expect their writes to reach the server.
    getIt.get<PermissionService>()->clear();
    // This id is the "brid" that the add test expects in its POST body.
    m_app->server.setRoute("GET", api("/branches/current"), FakeReply::json(QJsonObject{{"id", 5}}));
    m_app->server.setRoute("GET", kCurrencies, FakeReply::json(json(kItems)));
    m_app->server.setRoute("GET", api("/allcurrencies"), FakeReply::json(json(kCatalogue)));
    m_app->server.setRoute("GET", api("/allcurrencies/flags"), FakeReply::json(QJsonArray{1, 2}));
    m_app->server.setRoute("POST", kCurrencies, FakeReply::json(QJsonObject{}));
    m_app->server.setRoute("PUT", kItem32, FakeReply::json(QJsonObject{}));
    m_app->server.setRoute("DELETE", kItem32, FakeReply::json(QJsonObject{}));
}

void TstOperationalCurrencies::cleanup()
{
    sheet_test::closeAll();
    Router::instance().clear();
    // deleteLater() normally waits for an event loop to come round. Sending the deferred deletes
    // here, for all receivers, destroys queued objects before the next init() resets the server.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TstOperationalCurrencies::cleanupTestCase()
{
    // Controllers are released while the TestApp still exists; it goes right after.
    ControllerRegistry::instance().releaseAll();
    m_app.reset();
}

// Returns nullptr when the route is refused, when another kind of page comes up, or when loading
// does not end within qWaitFor's default timeout. QVERIFY cannot be used here because it returns
// without a value, so callers check the pointer themselves. The wait covers the controller's
// loading and not the drawing, which is why tests still use QTRY_COMPARE on rows and counts.
OperationalCurrenciesPage *TstOperationalCurrencies::open()
{
    if (!Router::instance().offAllNamed(SystemRoutes::operationalCurrencies))
        return nullptr;
    auto *page = qobject_cast<OperationalCurrenciesPage *>(Router::instance().currentPage());
    if (!page || !QTest::qWaitFor([page] { return !page->controller()->loading(); }))
        return nullptr;
    return page;
}

// Takes the first argument of each shown signal since init(), oldest first. Tests look with
// contains(), so an additional message does not fail them.
QStringList TstOperationalCurrencies::snacks() const
{
    QStringList out;
    for (const QList<QVariant> &call : *m_snacks)
        out << call.first().toString();
    return out;
}

// Relies on the tree keeping its groups at the index equal to their type, 0 to 3. Any other type,
// such as the fixture's 7, gives nullptr, and callers use the result unchecked.
QTreeWidgetItem *TstOperationalCurrencies::group(OperationalCurrenciesPage *page, int type) const
{
    return page->catalogTree()->topLevelItem(type);
}

// Presses a row of the catalogue, brought into view first.
void pressItem(QTreeWidget *tree, QTreeWidgetItem *item, bool twice = false)
{
    tree->scrollToItem(item);
    // The rectangle is in viewport coordinates, so the mouse events go to the viewport and not to
    // the tree itself.
    const QPoint at = tree->visualItemRect(item).center();
    if (twice)
        QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, at);
    else
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at);
}

// Finds the card whose title is the symbol and emits the list's rowButton signal for it, so the
// page reacts as to a press without the test having to locate the button on screen. It does not
// wait for rows: they must already be in the model. An unknown symbol gives nullptr.
OperationalCurrencyEditSheet *TstOperationalCurrencies::openSheet(OperationalCurrenciesPage *page, const QString &symbol)
{
    RecordListArea *list = page->itemsList();
    for (int row = 0; row < list->cards()->rowCount(); ++row) {
        if (list->cards()->card(row).title == symbol) {
            emit list->rowButton(row, OperationalCurrenciesPage::editButton);
            return sheet_test::waitFor<OperationalCurrencyEditSheet>();
        }
    }
    return nullptr;
}

// The first column holds object names, which must follow those the page gives its buttons.
void TstOperationalCurrencies::nothingSelectedAsksForASelection_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("message");
    QTest::newRow("add") << "operationalCurrenciesAdd"
                         << "Select a currency from the \"All currencies\" list first.";
    QTest::newRow("edit") << "operationalCurrenciesEditCatalog"
                          << "Select a currency from the \"All currencies\" list first.";
    QTest::newRow("delete") << "operationalCurrenciesDelete"
                            << "Select a currency from the \"Selected currencies\" list first.";
}

void TstOperationalCurrencies::nothingSelectedAsksForASelection()
{
    QFETCH(QString, button);
    QFETCH(QString, message);
    OperationalCurrenciesPage *page = open();
    QVERIFY(page);
    // Drops the requests made while opening, so the zero below speaks for the press alone.
    m_app->server.clearRequests();
    auto *pressed = page->findChild<QPushButton *>(button);
    // When no QPushButton carries the name, the push button inside the page's add button is
    // pressed instead.
    if (!pressed)
        pressed = page->addButton()->button();
    QTest::mouseClick(pressed, Qt::LeftButton);
    QTRY_VERIFY(snacks().contains(message));
    QCOMPARE(m_app->server.requests().size(), 0);
    QVERIFY(Router::instance().currentRoute() == SystemRoutes::operationalCurrencies);
}

void TstOperationalCurrencies::catalogueGroupsByType()
{
    OperationalCurrenciesPage *page = open();
    QVERIFY(page);
    QCOMPARE(page->catalogTree()->topLevelItemCount(), 4);
    const QStringList labels{"National currency", "Remittance currency", "Cryptocurrency", "Gold (per gram)"};
    // From the fixture: ids 1 and 2 fall in group 0, id 6 in group 1, id 7 in group 2, and nothing
    // in group 3. The row of type 7 is counted nowhere.
    const QStringList counts{"2", "1", "1", "0"};
    for (int type = 0; type < 4; ++type) {
        QCOMPARE(group(page, type)->text(0), labels.at(type));
        QTRY_COMPARE(group(page, type)->text(1), counts.at(type));
        // A closed group has no child items even when its count reads 2; the rows are made when it
        // opens, so childCount() tells open from closed.
        QCOMPARE(group(page, type)->childCount(), 0);
    }
    // A group opens on a press and shows its rows; an empty one a dash.
    pressItem(page->catalogTree(), group(page, 0));
    QTRY_COMPARE(group(page, 0)->childCount(), 2);
    QCOMPARE(sheet_test::shownText(group(page, 0)->child(0)->text(0)), QStringLiteral("USD"));
    // Row 2 shows its currencyFa text in the name column, not "Euro".
    QCOMPARE(group(page, 0)->child(1)->text(1), QStringLiteral("یورو"));
    pressItem(page->catalogTree(), group(page, 3));
    QTRY_COMPARE(group(page, 3)->childCount(), 1);
    QCOMPARE(group(page, 3)->child(0)->text(1), QStringLiteral("\u2014"));
    // The type without a group is still kept in the controller's map; it is just not drawn.
    QCOMPARE(page->controller()->catalogByType().value(7).size(), 1);
    // A row's press selects it.
    QTreeWidgetItem *euro = group(page, 0)->child(1);
    pressItem(page->catalogTree(), euro);
    QCOMPARE(page->controller()->selectedCatalogId(), std::optional<qint64>(2));
}

// The counts follow the filters. "US" matches USD, USDH and USDT but not EUR, giving 1, 1, 1, 0.
// Group 0 is the one waited for because its count changes, from 2 to 1; the others read the same
// before and after, so waiting on them would prove nothing.
void TstOperationalCurrencies::symbolFilterKeepsGroupCounts()
{
    OperationalCurrenciesPage *page = open();
    QVERIFY(page);
    QTest::keyClicks(page->catalogSymbolFilter(), QStringLiteral("US"));
    QTRY_COMPARE(group(page, 0)->text(1), QStringLiteral("1"));
    QCOMPARE(group(page, 1)->text(1), QStringLiteral("1"));
    QCOMPARE(group(page, 2)->text(1), QStringLiteral("1"));
    QCOMPARE(group(page, 3)->text(1), QStringLiteral("0"));
    page->catalogSymbolFilter()->clear();
    // Matches "Remit dollar" despite the lower case, so group 0 falls to 0 and group 1 keeps its
    // row.
    QTest::keyClicks(page->catalogNameFilter(), QStringLiteral("remit"));
    QTRY_COMPARE(group(page, 0)->text(1), QStringLiteral("0"));
    QCOMPARE(group(page, 1)->text(1), QStringLiteral("1"));
}

void TstOperationalCurrencies::itemsInRankOrderWithTheirLabels()
{
    OperationalCurrenciesPage *page = open();
    QVERIFY(page);
    RecordCardsModel *cards = page->itemsList()->cards();
    QTRY_COMPARE(cards->rowCount(), 3);
    // A row without a rank comes ahead of the ranked ones.
    QCOMPARE(cards->card(0).title, QStringLiteral("NOR"));
    QCOMPARE(cards->card(0).subtitle, QStringLiteral("No rank"));
    QCOMPARE(cards->card(1).title, QStringLiteral("TWO"));
    QCOMPARE(cards->card(2).title, QStringLiteral("TEN"));
    QCOMPARE(cards->card(0).lines.at(0).value, QStringLiteral("Multiply"));
    QCOMPARE(cards->card(1).lines.at(0).value, QStringLiteral("Divide"));
    QCOMPARE(cards->card(2).lines.at(0).value, QStringLiteral("Divide"));
    QCOMPARE(cards->card(2).lines.at(4).value, QStringLiteral("\u2713"));
    QCOMPARE(cards->card(1).lines.at(4).value, QStringLiteral("\u2014"));
    QCOMPARE(cards->card(0).lines.at(1).value, QStringLiteral("\u2014"));
    // The flag: "flagId", else the row's id, under the tenant origin.
    const QList<QVariantMap> rows = page->controller()->filteredItems();
    // TEN carries flag_id 4 and yields 4; TWO has no flag and yields its own id, 32.
    QCOMPARE(OperationalCurrenciesController::flagIdOf(rows.at(2)), std::optional<qint64>(4));
    QCOMPARE(OperationalCurrenciesController::flagIdOf(rows.at(1)), std::optional<qint64>(32));
    // The item filters.
    QTest::keyClicks(page->itemSymbolFilter(), QStringLiteral("t"));
    QTRY_COMPARE(cards->rowCount(), 2);
    QTest::keyClicks(page->itemNameFilter(), QStringLiteral("TEN"));
    QTRY_COMPARE(cards->rowCount(), 1);
}

// A rounding figure no double holds whole: the dash for a number, the
// server's own digits for a text, never "1e+308".
void TstOperationalCurrencies::figuresBeyondReachNeverShowAnExponent()
{
    // Sent as raw text so the figures reach the page exactly as written here, without passing
    // through QJsonDocument first.
    m_app->server.setRoute("GET", kCurrencies,
                           FakeReply::raw(R"([{"id":31,"name":"Ten","symbol":"TEN","rank":1,"sign":1,"roundTo":1e308,
                                              "rateRoundTo":"123456789012345678901234567890"}])",
                                          200, "application/json"));
    OperationalCurrenciesPage *page = open();
    QVERIFY(page);
    RecordCardsModel *cards = page->itemsList()->cards();
    QTRY_COMPARE(cards->rowCount(), 1);
    QCOMPARE(cards->card(0).lines.at(1).value, QStringLiteral("\u2014"));
    QCOMPARE(cards->card(0).lines.at(3).value, QStringLiteral("123456789012345678901234567890"));
}

void TstOperationalCurrencies::addSendsTheBranchAndClosesTheGroups()
{
    OperationalCurrenciesPage *page = open();
    QVERIFY(page);
    pressItem(page->catalogTree(), group(page, 2));
    QTRY_COMPARE(group(page, 2)->childCount(), 1);
    pressItem(page->catalogTree(), group(page, 2)->child(0));
    QCOMPARE(page->controller()->selectedCatalogId(), std::optional<qint64>(7));
    // Noted before the press, so that a higher count later proves the list was fetched again after
    // the add.
    const int loads = m_app->server.count("GET", kCurrencies);
    // Holding the POST keeps the add unfinished, which gives time to check the busy state and to
    // press a second time. Without it the reply could arrive before either.
    FakeHold hold = m_app->server.hold("POST", kCurrencies);
    QTest::mouseClick(page->addButton()->button(), Qt::LeftButton);
    QTRY_COMPARE(hold.caught(), 1);
    QVERIFY(page->addButton()->isBusy());
    // A press while it runs sends nothing more.
    QTest::mouseClick(page->addButton()->button(), Qt::LeftButton);
    hold.release();
    QTRY_VERIFY(snacks().contains(QStringLiteral("Currency added to operational list.")));
    QCOMPARE(m_app->server.count("POST", kCurrencies), 1);
    QCOMPARE(m_app->server.requests("POST", kCurrencies).last().json().toObject(),
             (QJsonObject{{"brid", 5}, {"allCurrencyId", 7}}));
    // The new GET is awaited before loading(), because loading() may still read false just before
    // the reload begins.
    QTRY_VERIFY(m_app->server.count("GET", kCurrencies) > loads);
    QTRY_VERIFY(!page->controller()->loading());
    QVERIFY(!page->controller()->selectedCatalogId());
    QVERIFY(page->controller()->expandedTypes().isEmpty());
    // The tree is drawn again once the reload's rows are in.
    QTRY_COMPARE(group(page, 2)->childCount(), 0);
}

void TstOperationalCurrencies::addUsesBranchOneWhenTheBranchFails()
{
    // Replaced before open(), so the failing reply is in place for the whole test. The failure
    // brings up no message, and the add falls back to branch 1.
    m_app->server.setRoute("GET", api("/branches/current"), FakeReply::json(QJsonObject{{"message", "no"}}, 500));
    OperationalCurrenciesPage *page = open();
    QVERIFY(page);
    QVERIFY(snacks().isEmpty());
    page->controller()->selectCatalog(1);
    TestApp::run(page->controller()->addFromCatalog());
    QCOMPARE(m_app->server.requests("POST", kCurrencies).last().json().toObject().value("brid").toInt(), 1);
}

// "sent" is the roundTo expected in the PUT. TWO starts with 0, so "abc" must send 0 again, while
// "3" sends 3.
void TstOperationalCurrencies::editSheetSendsTheSixKeys_data()
{
    QTest::addColumn<QString>("roundTo");
    QTest::addColumn<int>("sent");
    QTest::newRow("unreadable keeps the old") << "abc" << 0;
    QTest::newRow("a number") << "3" << 3;
}

void TstOperationalCurrencies::editSheetSendsTheSixKeys()
{
    QFETCH(QString, roundTo);
    QFETCH(int, sent);
    OperationalCurrenciesPage *page = open();
    QVERIFY(page);
    OperationalCurrencyEditSheet *sheet = openSheet(page, QStringLiteral("TWO"));
    QVERIFY(sheet);
    QCOMPARE(sheet->nameField()->lineEdit()->text(), QStringLiteral("Two"));
    QCOMPARE(sheet->roundToField()->lineEdit()->text(), QStringLiteral("0"));
    // keyClicks() types into the existing text, so without clearing, "3" would be added to the "0"
    // already there.
    sheet->roundToField()->lineEdit()->clear();
    QTest::keyClicks(sheet->roundToField()->lineEdit(), roundTo);
    sheet->nameField()->lineEdit()->clear();
    QTest::keyClicks(sheet->nameField()->lineEdit(), QStringLiteral(" Two 2 "));
    QTest::mouseClick(sheet->saveButton(), Qt::LeftButton);
    QTRY_COMPARE(m_app->server.count("PUT", kItem32), 1);
    const QJsonObject body = m_app->server.requests("PUT", kItem32).last().json().toObject();
    // The whole object is compared, so a missing or an extra key fails. The name is sent trimmed,
    // sign and rank go back unchanged, and the two keys TWO lacks are sent as null for rateRoundTo
    // and false for roundToIgnore.
    QCOMPARE(body, (QJsonObject{{"name", "Two 2"},
                                {"sign", 1},
                                {"roundTo", sent},
                                {"rank", 2},
                                {"rateRoundTo", QJsonValue::Null},
                                {"roundToIgnore", false}}));
    QTRY_VERIFY(snacks().contains(QStringLiteral("Currency revised successfully.")));
}

// Spaces alone count as no name. The rank typed beforehand checks that a refused save leaves the
// other entries in the sheet, and the PUT count for row 31 must stay at 0 both after the save and
// after the cancel.
void TstOperationalCurrencies::blankNameKeepsTheSheetOpen()
{
    OperationalCurrenciesPage *page = open();
    QVERIFY(page);
    OperationalCurrencyEditSheet *sheet = openSheet(page, QStringLiteral("TEN"));
    QVERIFY(sheet);
    sheet->nameField()->lineEdit()->clear();
    QTest::keyClicks(sheet->nameField()->lineEdit(), QStringLiteral("   "));
    sheet->rankField()->lineEdit()->clear();
    QTest::keyClicks(sheet->rankField()->lineEdit(), QStringLiteral("7"));
    QTest::mouseClick(sheet->saveButton(), Qt::LeftButton);
    QTRY_VERIFY(snacks().contains(QStringLiteral("Currency name is required.")));
    QVERIFY(sheet->isVisible());
    QCOMPARE(sheet->rankField()->lineEdit()->text(), QStringLiteral("7"));
    QCOMPARE(m_app->server.count("PUT", api("/currencies/31")), 0);
    QTest::mouseClick(sheet->cancelButton(), Qt::LeftButton);
    QTRY_VERIFY(!sheet_test::isOpen<OperationalCurrencyEditSheet>());
    QCOMPARE(m_app->server.count("PUT", api("/currencies/31")), 0);
}

void TstOperationalCurrencies::deleteAsksThenRemoves()
{
    OperationalCurrenciesPage *page = open();
    QVERIFY(page);
    page->controller()->selectOperational(32);
    // The answer is set up before the press that brings up the confirmation. The shared flag turns
    // true once it has been given, so the test can tell that the question was really asked.
    std::shared_ptr<bool> answered = sheet_test::answerConfirm(false);
    QTest::mouseClick(page->deleteButton(), Qt::LeftButton);
    QTRY_VERIFY(*answered);
    // Waits for the refused removal to finish; counting DELETEs earlier could pass simply because
    // nothing had been sent yet.
    QTRY_VERIFY(!page->controller()->busy());
    QCOMPARE(m_app->server.count("DELETE", kItem32), 0);
    answered = sheet_test::answerConfirm(true);
    // The row is not selected again: answering no leaves 32 selected, and a completed removal
    // clears it.
    QTest::mouseClick(page->deleteButton(), Qt::LeftButton);
    QTRY_VERIFY(*answered);
    QTRY_VERIFY(snacks().contains(QStringLiteral("Currency removed successfully.")));
    QCOMPARE(m_app->server.count("DELETE", kItem32), 1);
    QVERIFY(!page->controller()->selectedOperationalId());
}

// Both rounds hold the same "create" value under "currencies"; the "menu" value under
// "operationalCurrencies" alone decides. With 2 the add is stopped before a request is made, with
// 0 it goes out. The catalogue selection outlives the refusal, so the second add needs no new one.
void TstOperationalCurrencies::refusedWriteShowsForbidden()
{
    getIt.get<PermissionService>()->permissions =
        QVariantMap{{"currencies", QVariantMap{{"create", 1}}}, {"operationalCurrencies", QVariantMap{{"menu", 2}}}};
    OperationalCurrenciesPage *page = open();
    QVERIFY(page);
    page->controller()->selectCatalog(1);
    TestApp::run(page->controller()->addFromCatalog());
    QTRY_VERIFY(snacks().contains(QStringLiteral("Forbidden")));
    QCOMPARE(m_app->server.count("POST", kCurrencies), 0);
    // Its menu key lets the write through.
    getIt.get<PermissionService>()->permissions =
        QVariantMap{{"currencies", QVariantMap{{"create", 1}}}, {"operationalCurrencies", QVariantMap{{"menu", 0}}}};
    TestApp::run(page->controller()->addFromCatalog());
    QCOMPARE(m_app->server.count("POST", kCurrencies), 1);
}

void TstOperationalCurrencies::catalogueEditorOpensAndReloadsOnClose()
{
    OperationalCurrenciesPage *page = open();
    QVERIFY(page);
    pressItem(page->catalogTree(), group(page, 1));
    QTRY_COMPARE(group(page, 1)->childCount(), 1);
    QTreeWidgetItem *remit = group(page, 1)->child(0);
    pressItem(page->catalogTree(), remit);
    QCOMPARE(page->controller()->selectedCatalogId(), std::optional<qint64>(6));
    pressItem(page->catalogTree(), remit, true);
    QTRY_COMPARE(Router::instance().currentRoute(), SystemRoutes::createCurrency);
    auto *editor = qobject_cast<CreateCurrencyPage *>(Router::instance().currentPage());
    QVERIFY(editor);
    QCOMPARE(editor->title(), QStringLiteral("Edit currency"));
    // Counted with the editor already open, so only a fetch made after going back can raise it.
    const int loads = m_app->server.count("GET", kCurrencies);
    QVERIFY(Router::instance().back());
    QTRY_VERIFY(m_app->server.count("GET", kCurrencies) > loads);
    // Lets the reload finish before cleanup() clears the router.
    QTRY_VERIFY(!page->controller()->loading());
}

// Creates the QApplication first and the test object after it. The moc include that follows is
// needed because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TstOperationalCurrencies)
#include "tst_operational_currencies.moc"
