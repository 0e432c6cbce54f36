// The opening balances page through its route, over the fake server: the
// document answer and its summary, one account's balances, adding and
// removing a line, the lock, the deletion and the export.

#include "app_language.h"
#include "app_routes.h"
#include "core/container/get_it.h"
#include "core/navigation/controller_registry.h"
#include "core/navigation/router.h"
#include "core/permissions/permission_service.h"
#include "keyboard_driver.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/system/opening_balances/opening_balances_controller.h"
#include "presentation/pages/system/opening_balances/opening_balances_page.h"
#include "presentation/route_names/system_route_names.h"
#include "presentation/shared/connection/server_connection.h"
#include "presentation/theme/app_colors.h"
#include "presentation/widgets/custom_button.h"
#include "presentation/widgets/fields/system_text_field.h"
#include "presentation/widgets/fields/text_controller.h"
#include "presentation/widgets/overlays/snack_bar_host.h"
#include "presentation/widgets/page/permission_gate.h"
#include "presentation/widgets/utils.h"
#include "sheet_test_helpers.h"
#include "test_app.h"
#include "utils/safe_files.h"

#include <QFile>
#include <QFileInfo>
#include <QGraphicsOpacityEffect>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTableView>
#include <QtTest>

#include <memory>

namespace {
// Wraps literal text as the value FakeReply::json() is given. An array stays an array and anything
// else goes through object(), so text that does not parse becomes an empty object: a typo in a
// fixture shows up as missing data on the page, not as a parse error.
QJsonValue json(const QByteArray &text)
{
    const QJsonDocument doc = QJsonDocument::fromJson(text);
    return doc.isArray() ? QJsonValue(doc.array()) : QJsonValue(doc.object());
}

// The default document, with irregular entries that documentAndSummary() checks one by one: a
// currency with an empty symbol, a group without "no", a bare 3 among the lagers, a lager with
// only an id, totals given both as numbers and as text, and a residual that is no number. Changing
// an entry here moves the row and column expectations there.
const QByteArray kDocumentAnswer = R"({
  "document": {"locked": false, "genSanad": "12", "lastDate": "2025-03-21", "lines": 4},
  "currencies": [{"id": 5, "symbol": "USD"}, {"id": 7, "symbol": ""}],
  "groups": [
    {"name": "Cash", "totals": {"5": 100}, "lagers": [{"name": "Safe", "amounts": {"5": -2000.5}}, 3, {"lagerId": "L9"}]},
    {"no": 2, "name": "Banks", "totals": {"5": "1,250.25", "7": 3}, "lagers": []}],
  "residual": {"5": "12.5", "7": "abc"}
})";
// The same strings serve to set routes and to count requests, so a count cannot miss because of a
// differently built path. The 57 in kAccount is the id that init() gives to "Karimi".
const QString kDocument = api("/trans/opening-balances");
const QString kAccount = api("/trans/opening-balances/57");
} // namespace

// Lets a FakeReply travel inside a QVariant, which addColumn<FakeReply>() and QFETCH need in
// emptyAccountAnswerIsNoRows(). The macro specialises a Qt template, so it has to stand outside
// the unnamed namespace.
Q_DECLARE_METATYPE(FakeReply)

class TstOpeningBalances : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test knows these four by name: the first and last run once around the whole class, init()
    // and cleanup() around each test function and each data row. The slots below run as tests,
    // except those ending in _data, which supply rows to the test of the same name.
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void documentAndSummary();
    void documentAtTheTopLevel();
    void unreadableFiguresShowTheDash();
    void persianGridReadsRightToLeft();
    void addNetsDebitAndCredit_data();
    void addNetsDebitAndCredit();
    void unreadableAmountIsRefused();
    void deleteNeedsARowWithAnId();
    void bareBalancesObjectHasNoRows();
    void emptyAccountAnswerIsNoRows_data();
    void emptyAccountAnswerIsNoRows();
    void lockedDocumentDimsTheForm();
    void lockNeedsItsOwnKey();
    void failedAddShowsItsMessage();
    void exportsNeverReplaceEachOther();
    void deleteDocumentForgetsTheAccount();

private:
    // Returns null when the route is refused, the page is of another type or loading does not end
    // in time. It cannot use QVERIFY, which needs a function returning void, so each caller checks
    // the pointer itself.
    OpeningBalancesPage *open();
    // QVERIFY and QTRY_COMPARE return only from the function they stand in, so a failure here is
    // recorded while the calling test runs on to its next line.
    void choose(OpeningBalancesPage *page);
    QStringList snacks() const;

    std::unique_ptr<TestApp> m_app;
    QWidget m_root;
    // Made anew by init(), so snacks() lists only messages of the running test. A test that
    // expects the same message twice clears it in between.
    std::unique_ptr<QSignalSpy> m_snacks;
};

void TstOpeningBalances::initTestCase()
{
    // The expected texts, such as "-2,000.5", use a comma for grouping and a point for decimals,
    // so the default locale is fixed and not taken from the machine.
    QLocale::setDefault(QLocale(QStringLiteral("en_US")));
    m_app = std::make_unique<TestApp>();
    attachAppRoutes(m_root, QSize(1280, 800));
    m_root.show();
    // The host is installed before init() first connects its spy to SnackBarHost::instance().
    Utils::installSnackBarHost(&m_root);
}

void TstOpeningBalances::init()
{
    // Routes are set again after each reset, so a test may replace one, before or after open(),
    // without the next test seeing the replacement.
    m_app->server.reset();
    m_app->signIn();
    Utils::resetForTest();
    m_snacks = std::make_unique<QSignalSpy>(SnackBarHost::instance(), &SnackBarHost::shown);
    // lockNeedsItsOwnKey() fills in a permission map; without this call it would still be in force
    // for the tests after it.
    getIt.get<PermissionService>()->clear();
    m_app->server.setRoute("GET", kDocument, FakeReply::json(json(kDocumentAnswer)));
    // The second account's id is text that is no whole number. documentAndSummary() expects
    // accountIds() to hold 57 alone.
    m_app->server.setRoute("GET", api("/ac-tables"), FakeReply::json(json(R"([{"id":57,"name":"Karimi"},{"id":"x"}])")));
    // Currency 9 has no symbol, only "enName", and failedAddShowsItsMessage() picks it by that
    // name.
    m_app->server.setRoute("GET", api("/currencies"), FakeReply::json(json(R"([{"id":5,"symbol":"USD"},{"id":9,"enName":"Euro"}])")));
    // An array around one object with "balances". Of its three entries the bare 7 is dropped,
    // which leaves the two rows choose() waits for: row 0 with id 71, and row 1 without an id and
    // with its amount as text.
    m_app->server.setRoute("GET", kAccount, FakeReply::json(json(R"([{"balances":[
        {"id":71,"currencyId":5,"amount":300,"isCreditor":true},
        {"currencyId":9,"amount":"40","isCreditor":false}, 7]}])")));
    m_app->server.setRoute("POST", kDocument, FakeReply::json(QJsonObject{}));
    m_app->server.setRoute("DELETE", kDocument, FakeReply::json(QJsonObject{}));
    m_app->server.setRoute("DELETE", api("/trans/opening-balances/71"), FakeReply::json(QJsonObject{}));
    m_app->server.setRoute("PATCH", kDocument + "/lock", FakeReply::json(QJsonObject{}));
    m_app->server.setRoute("PATCH", kDocument + "/unlock", FakeReply::json(QJsonObject{}));
    m_app->server.setRoute("GET", kDocument + "/export", FakeReply::raw("PK\x03\x04", 200, "application/octet-stream"));
}

void TstOpeningBalances::cleanup()
{
    // Undoes the tr_TR default of the Turkish row in addNetsDebitAndCredit(), also when that row
    // failed halfway.
    QLocale::setDefault(QLocale(QStringLiteral("en_US")));
    sheet_test::closeAll();
    Router::instance().clear();
    // Widgets given to deleteLater() are destroyed only when their deferred delete event is
    // handled. Sending those events here, after the sheets are closed and the router is cleared,
    // keeps an old page from living on into the next test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TstOpeningBalances::cleanupTestCase()
{
    // Controllers are released while the TestApp still exists; with the two lines swapped, they
    // would be torn down after it had gone.
    ControllerRegistry::instance().releaseAll();
    m_app.reset();
}

OpeningBalancesPage *TstOpeningBalances::open()
{
    if (!Router::instance().offAllNamed(SystemRoutes::openingBalances))
        return nullptr;
    auto *page = qobject_cast<OpeningBalancesPage *>(Router::instance().currentPage());
    // Waits for the first load to end, so a caller can read the models and the controller at once,
    // without a wait of its own.
    if (!page || !QTest::qWaitFor([page] { return !page->controller()->loading(); }))
        return nullptr;
    return page;
}

void TstOpeningBalances::choose(OpeningBalancesPage *page)
{
    QVERIFY(sheet_test::choose(page->accountField(), QStringLiteral("Karimi")));
    // The count of 2 is tied to the account route: a test that calls this must leave an answer
    // with two usable rows. unreadableFiguresShowTheDash() keeps to that with its own route, while
    // the tests for answers without rows call sheet_test::choose() directly.
    QTRY_COMPARE(page->controller()->balances().size(), 2);
}

QStringList TstOpeningBalances::snacks() const
{
    QStringList out;
    // Each recorded call is a list of the signal's arguments, and the message text is the first of
    // them.
    for (const QList<QVariant> &call : *m_snacks)
        out << call.first().toString();
    return out;
}

void TstOpeningBalances::documentAndSummary()
{
    OpeningBalancesPage *page = open();
    QVERIFY(page);
    QCOMPARE(page->documentNoValue()->text().contains(QStringLiteral("12")), true);
    QStandardItemModel *m = page->matrixModel();
    // One column for the account and one for each of the two currencies, in the document's order.
    // Currency 7 has an empty symbol, so its header falls back to the dash.
    QCOMPARE(m->columnCount(), 3);
    QCOMPARE(m->horizontalHeaderItem(1)->text(), QStringLiteral("USD"));
    QCOMPARE(m->horizontalHeaderItem(2)->text(), QStringLiteral("\u2014"));
    // Group, its two accounts (a non-object skipped), group, residual.
    QCOMPARE(m->rowCount(), 5);
    // A group's title is its number, then ") ", then its name. "Cash" has no "no", so nothing
    // stands before the bracket, while the second group reads "2) Banks".
    QCOMPARE(m->item(0, 0)->text(), QStringLiteral(") Cash"));
    QCOMPARE(sheet_test::shownText(m->item(0, 1)->text()), QStringLiteral("100"));
    // A missing figure looks different by kind of row: a group without a total for a currency
    // leaves the cell empty, but the account L9, which has no amounts at all, shows 0 in row 2.
    QCOMPARE(m->item(0, 2)->text(), QString());
    QCOMPARE(sheet_test::shownText(m->item(1, 1)->text()), QStringLiteral("-2,000.5"));
    QCOMPARE(m->item(1, 1)->foreground().color(), QColor(AppColors::red));
    QVERIFY(m->item(2, 0)->text().endsWith(QStringLiteral("L9")));
    QCOMPARE(sheet_test::shownText(m->item(2, 1)->text()), QStringLiteral("0"));
    // Totals keyed by the id's text, a text value read as a number.
    QCOMPARE(m->item(3, 0)->text(), QStringLiteral("2) Banks"));
    QCOMPARE(sheet_test::shownText(m->item(3, 1)->text()), QStringLiteral("1,250.25"));
    QCOMPARE(sheet_test::shownText(m->item(4, 1)->text()), QStringLiteral("12.5"));
    QCOMPARE(sheet_test::shownText(m->item(4, 2)->text()), QStringLiteral("0"));
    // The residual "abc" for currency 7 is not kept in the map, and its cell shows 0. Only the
    // "12.5" for currency 5 is held.
    QCOMPARE(page->controller()->residual().keys(), QStringList{QStringLiteral("5")});
    // The table shows every row whole: the last one ends inside the view.
    QTableView *view = page->matrixView();
    // Row rectangles mean something only once the view is shown and laid out, so the geometry is
    // read after this wait.
    QTRY_VERIFY(view->isVisible());
    const QRect last = view->visualRect(m->index(m->rowCount() - 1, 1));
    QVERIFY2(view->viewport()->rect().contains(last),
             qPrintable(QStringLiteral("%1 in %2").arg(last.bottom()).arg(view->viewport()->height())));
    // Only whole ids are offered.
    QCOMPARE(page->controller()->accountIds(), QList<qint64>{57});
    QVERIFY(page->selectAccountLine()->isVisibleTo(page));
}

void TstOpeningBalances::unreadableFiguresShowTheDash()
{
    // Three figures that cannot be shown: 9007199254740993 is 2^53 + 1, which a double would round
    // to ...992; 1e308 is a finite double but far past that range; "inf" is no finite amount. The
    // account with 40 sits beside them to show that one bad figure does not spoil its neighbours.
    m_app->server.setRoute("GET", kDocument, FakeReply::json(json(R"({
      "document": {"locked": false, "genSanad": "12", "lastDate": "2025-03-21", "lines": 2},
      "currencies": [{"id": 5, "symbol": "USD"}],
      "groups": [{"no": 1, "name": "Cash", "totals": {"5": "9007199254740993"},
                  "lagers": [{"name": "Safe", "amounts": {"5": 1e308}}, {"name": "Till", "amounts": {"5": 40}}]}],
      "residual": {"5": "inf"}
    })")));
    // Two rows, as choose() requires. Both say isCreditor true, so the empty side checked for the
    // first comes from its unreadable amount and not from its flag.
    m_app->server.setRoute("GET", kAccount, FakeReply::json(json(R"([{"balances":[
        {"id":71,"currencyId":5,"amount":"inf","isCreditor":true},
        {"id":72,"currencyId":5,"amount":40,"isCreditor":true}]}])")));
    OpeningBalancesPage *page = open();
    QVERIFY(page);
    QStandardItemModel *m = page->matrixModel();
    QCOMPARE(m->rowCount(), 4);
    // The group's total and the residual: the dash, marked, the note beside.
    QCOMPARE(sheet_test::shownText(m->item(0, 1)->text()), QStringLiteral("\u2014 *"));
    QCOMPARE(m->item(0, 1)->toolTip(),
             QStringLiteral("* This total is beyond what the client holds whole, so it is not shown."));
    // An account's figure: the dash in its cell, never 0.
    QCOMPARE(sheet_test::shownText(m->item(1, 1)->text()), QStringLiteral("\u2014"));
    QCOMPARE(sheet_test::shownText(m->item(2, 1)->text()), QStringLiteral("40"));
    QCOMPARE(m->item(2, 1)->toolTip(), QString());
    QCOMPARE(sheet_test::shownText(m->item(3, 1)->text()), QStringLiteral("\u2014 *"));
    QCOMPARE(m->item(3, 1)->toolTip(),
             QStringLiteral("* This total is beyond what the client holds whole, so it is not shown."));
    // The account's own lines: the unreadable one shows the dash and no side.
    choose(page);
    QStandardItemModel *lines = page->balancesModel();
    QCOMPARE(sheet_test::shownText(lines->item(0, 1)->text()), QStringLiteral("\u2014"));
    QCOMPARE(lines->item(0, 2)->text(), QString());
    QCOMPARE(sheet_test::shownText(lines->item(1, 1)->text()), QStringLiteral("40"));
    QCOMPARE(lines->item(1, 2)->text(), QStringLiteral("Creditor"));
}

void TstOpeningBalances::persianGridReadsRightToLeft()
{
    const auto english = app_language::scoped(QStringLiteral("fa"));
    OpeningBalancesPage *page = open();
    QVERIFY(page);
    QTableView *view = page->matrixView();
    QTRY_VERIFY(view->isVisible());
    QCOMPARE(view->layoutDirection(), Qt::RightToLeft);
    QCOMPARE(view->isRightToLeft(), true);
    // The account column stands at the right, the figures to its left.
    QStandardItemModel *m = page->matrixModel();
    const QRect account = view->visualRect(m->index(0, 0));
    const QRect figure = view->visualRect(m->index(0, 1));
    // QRect::right() is the last pixel inside the rectangle, so a strict comparison means that the
    // two cells share no pixel column.
    QVERIFY2(account.left() > figure.right(),
             qPrintable(QStringLiteral("account %1..%2, figure %3..%4")
                            .arg(account.left()).arg(account.right()).arg(figure.left()).arg(figure.right())));
    // A point just inside the right edge must fall on logical section 0. This checks that the
    // header is mirrored together with the cells.
    QCOMPARE(view->horizontalHeader()->logicalIndexAt(view->viewport()->width() - 2), 0);
}

void TstOpeningBalances::documentAtTheTopLevel()
{
    // The fields stand at the top level with no "document" around them, and the flag and the line
    // count are text: "1" has to read as locked and "3" as 3. There are no groups, hence the empty
    // state in place of the matrix.
    m_app->server.setRoute("GET", kDocument,
                           FakeReply::json(json(R"({"locked":"1","genSanad":"9","lastDate":"2025-01-01","lines":"3"})")));
    OpeningBalancesPage *page = open();
    QVERIFY(page);
    QVERIFY(page->controller()->locked());
    QCOMPARE(page->controller()->documentNo(), QStringLiteral("9"));
    QCOMPARE(page->controller()->lineCount(), 3);
    QVERIFY(page->matrixEmpty()->isVisibleTo(page));
    QCOMPARE(page->lockButton()->text(), QStringLiteral("Unlock"));
}

// The amount is the difference of the two boxes and the side follows the larger one: 2,000 against
// 500 gives 1500 as debtor, 0 against 200 gives 200 as creditor. An amount of 0.0 marks a row
// where the form must refuse and send nothing.
void TstOpeningBalances::addNetsDebitAndCredit_data()
{
    QTest::addColumn<bool>("withCurrency");
    QTest::addColumn<QString>("debit");
    QTest::addColumn<QString>("credit");
    QTest::addColumn<QString>("message");
    QTest::addColumn<double>("amount");
    QTest::addColumn<bool>("creditor");
    QTest::addColumn<QString>("locale");
    const QString saved = QStringLiteral("Opening balance saved successfully");
    QTest::newRow("debit less credit") << true << "2,000" << "500" << saved << 1500.0 << false << "en_US";
    QTest::newRow("credit") << true << "0" << "200" << saved << 200.0 << true << "en_US";
    // The debit is 1000 in Persian digits, so 1000 - 200 leaves 800 even though the locale is
    // en_US.
    QTest::newRow("persian digits") << true << "\u06F1\u06F0\u06F0\u06F0" << "200" << saved << 800.0 << false << "en_US";
    // Under tr_TR the comma is the decimal sign, so "1,5" is 1.5; under en_US the same key is the
    // grouping sign, as in "2,000" above.
    QTest::newRow("turkish decimal comma") << true << "1,5" << "0" << saved << 1.5 << false << "tr_TR";
    QTest::newRow("equal") << true << "300" << "300" << "Enter a debit or credit amount" << 0.0 << false << "en_US";
    QTest::newRow("no currency") << false << "300" << "0" << "This field is required" << 0.0 << false << "en_US";
}

void TstOpeningBalances::addNetsDebitAndCredit()
{
    QFETCH(bool, withCurrency);
    QFETCH(QString, debit);
    QFETCH(QString, credit);
    QFETCH(QString, message);
    QFETCH(double, amount);
    QFETCH(bool, creditor);
    QFETCH(QString, locale);
    // Set before open(), so the page and its amount boxes are built under the row's locale.
    QLocale::setDefault(QLocale(locale));
    OpeningBalancesPage *page = open();
    QVERIFY(page);
    choose(page);
    if (withCurrency)
        QVERIFY(sheet_test::choose(page->currencyField(), QStringLiteral("USD")));
    // Both boxes are emptied first, because typed keys are added to whatever a box already holds,
    // such as the "0" it returns to after a save.
    page->debitField()->lineEdit()->clear();
    keyboard_test::typeKeys(page->debitField()->lineEdit(), debit);
    page->creditField()->lineEdit()->clear();
    keyboard_test::typeKeys(page->creditField()->lineEdit(), credit);
    // Taken before the click, since open() has already read the document; only a count above this
    // one proves a read caused by the save.
    const int loads = m_app->server.count("GET", kDocument);
    QTest::mouseClick(page->addButton()->button(), Qt::LeftButton);
    QTRY_VERIFY2(snacks().contains(message), qPrintable(snacks().join('|')));
    if (amount == 0) {
        QCOMPARE(m_app->server.count("POST", kDocument), 0);
        return;
    }
    // The whole body is compared, so an extra or missing field fails too. The netted figure goes
    // out as one positive amount with a flag for the side, not as separate debit and credit.
    QCOMPARE(m_app->server.requests("POST", kDocument).last().json().toObject(),
             (QJsonObject{{"aId", 57}, {"brid", ServerConnection::brid()},
                          {"balances", QJsonArray{QJsonObject{{"currencyId", 5}, {"amount", amount}, {"isCreditor", creditor}}}}}));
    // The account's balances, then the summary, come back.
    QTRY_VERIFY(m_app->server.count("GET", kDocument) > loads);
    // A successful save clears the form: the debit is back at "0" and no currency is chosen. After
    // a refused one, failedAddShowsItsMessage() expects the typed figure to stay.
    QCOMPARE(page->debitField()->lineEdit()->text(), QStringLiteral("0"));
    QVERIFY(!page->controller()->newCurrencyId());
}

void TstOpeningBalances::unreadableAmountIsRefused()
{
    OpeningBalancesPage *page = open();
    QVERIFY(page);
    choose(page);
    QVERIFY(sheet_test::choose(page->currencyField(), QStringLiteral("USD")));
    // The box takes only what reads as an amount.
    page->debitField()->lineEdit()->clear();
    QTest::keyClicks(page->debitField()->lineEdit(), QStringLiteral("12a"));
    QCOMPARE(page->debitField()->lineEdit()->text(), QStringLiteral("12"));
    // Text that came another way is refused, never read as 0.
    page->controller()->debtorField()->setText(QStringLiteral("12a"));
    page->creditField()->lineEdit()->clear();
    QTest::keyClicks(page->creditField()->lineEdit(), QStringLiteral("200"));
    QTest::mouseClick(page->addButton()->button(), Qt::LeftButton);
    const AppLocalizations &loc = AppLocalizations::of();
    QTRY_VERIFY2(snacks().contains(loc.numberUnreadable(loc.sysBrDebtorBalance())), qPrintable(snacks().join('|')));
    // The barrier comes before the count, because a zero read straight after the message could
    // miss a request still on its way.
    QVERIFY(m_app->requestBarrier());
    QCOMPARE(m_app->server.count("POST", kDocument), 0);
}

void TstOpeningBalances::deleteNeedsARowWithAnId()
{
    OpeningBalancesPage *page = open();
    QVERIFY(page);
    choose(page);
    QTest::mouseClick(page->deleteBalanceButton(), Qt::LeftButton);
    QTRY_VERIFY(snacks().contains(QStringLiteral("Please select a row")));
    // A row without an id is selected by its values; its delete asks for a row.
    QTableView *view = page->balancesView();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(page->balancesModel()->index(1, 0)).center());
    QVERIFY(page->controller()->selectedBalance().has_value());
    // The same message is expected a second time, so the first one has to go; otherwise the wait
    // below would be met at once by the earlier press.
    m_snacks->clear();
    Utils::resetForTest();
    QTest::mouseClick(page->deleteBalanceButton(), Qt::LeftButton);
    QTRY_VERIFY(snacks().contains(QStringLiteral("Please select a row")));
    QCOMPARE(m_app->server.count("DELETE", api("/trans/opening-balances/71")), 0);
    // The row with an id goes; a second press on it lets it go first.
    const QPoint first = view->visualRect(page->balancesModel()->index(0, 0)).center();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, first);
    // A row with an id is keyed by "id:" and that id. The three clicks on it select, release and
    // select again, so the delete starts from a selected row.
    QCOMPARE(page->controller()->selectedBalanceKey(), std::optional<QString>(QStringLiteral("id:71")));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, first);
    QVERIFY(!page->controller()->selectedBalanceKey());
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, first);
    QCOMPARE(page->controller()->selectedBalanceKey(), std::optional<QString>(QStringLiteral("id:71")));
    QTest::mouseClick(page->deleteBalanceButton(), Qt::LeftButton);
    QTRY_VERIFY(snacks().contains(QStringLiteral("Opening balance deleted successfully")));
    QCOMPARE(m_app->server.count("DELETE", api("/trans/opening-balances/71")), 1);
}

void TstOpeningBalances::bareBalancesObjectHasNoRows()
{
    // The row is a good one, but the object is not inside an array as in init(). That shape alone
    // must make the answer count as having no rows.
    m_app->server.setRoute("GET", kAccount, FakeReply::json(json(R"({"balances":[
        {"id":71,"currencyId":5,"amount":300,"isCreditor":true}]})")));
    OpeningBalancesPage *page = open();
    QVERIFY(page);
    const int reads = m_app->server.count("GET", kAccount);
    QVERIFY(sheet_test::choose(page->accountField(), QStringLiteral("Karimi")));
    // The request is awaited before the loading flag: checked first, the flag could still be false
    // from before the choice and the test would pass without any answer. The exact count also
    // fails if the account is read twice.
    QTRY_COMPARE(m_app->server.count("GET", kAccount), reads + 1);
    QTRY_VERIFY(!page->controller()->balancesLoading());
    QVERIFY(page->controller()->balances().isEmpty());
    QCOMPARE(page->balancesModel()->rowCount(), 0);
}

void TstOpeningBalances::emptyAccountAnswerIsNoRows_data()
{
    // Three ways of saying nothing: status 204, status 200 with an empty body and no content type,
    // and an empty answer marked as JSON. Each must end in the same empty list.
    QTest::addColumn<FakeReply>("answer");
    QTest::newRow("204") << FakeReply::raw(QByteArray(), 204, QByteArray());
    QTest::newRow("empty 200") << FakeReply::raw(QByteArray(), 200, QByteArray());
    QTest::newRow("empty JSON") << FakeReply::emptyJson();
}

// An account with no opening balances may be answered with nothing at all:
// its list is empty, and no error is shown.
void TstOpeningBalances::emptyAccountAnswerIsNoRows()
{
    QFETCH(FakeReply, answer);
    m_app->server.setRoute("GET", kAccount, answer);
    OpeningBalancesPage *page = open();
    QVERIFY(page);
    const int reads = m_app->server.count("GET", kAccount);
    QVERIFY(sheet_test::choose(page->accountField(), QStringLiteral("Karimi")));
    QTRY_COMPARE(m_app->server.count("GET", kAccount), reads + 1);
    QTRY_VERIFY(!page->controller()->balancesLoading());
    // Lets outstanding requests finish, so that the last count would show a repeated read and the
    // message check is not made too early.
    QVERIFY(m_app->requestBarrier());
    QVERIFY(page->controller()->balances().isEmpty());
    QCOMPARE(page->balancesModel()->rowCount(), 0);
    QVERIFY2(!snacks().contains(QStringLiteral("The server's answer could not be read.")), qPrintable(snacks().join('|')));
    QCOMPARE(m_app->server.count("GET", kAccount), reads + 1);
}

void TstOpeningBalances::lockedDocumentDimsTheForm()
{
    OpeningBalancesPage *page = open();
    QVERIFY(page);
    choose(page);
    QVERIFY(page->entryForm()->isEnabled());
    // The document read after the lock says so too.
    QJsonObject locked = json(kDocumentAnswer).toObject();
    // Replaced before the click, because the document is read again after locking; the default
    // answer says "locked": false and would contradict the lock. Only the "document" part changes,
    // the currencies and groups stay.
    locked["document"] = QJsonObject{{"locked", true}};
    m_app->server.setRoute("GET", kDocument, FakeReply::json(locked));
    QTest::mouseClick(page->lockButton(), Qt::LeftButton);
    QTRY_VERIFY(snacks().contains(QStringLiteral("Opening voucher locked.")));
    QVERIFY(page->controller()->locked());
    QVERIFY(!page->entryForm()->isEnabled());
    auto *dim = qobject_cast<QGraphicsOpacityEffect *>(page->entryForm()->graphicsEffect());
    QVERIFY(dim);
    QCOMPARE(dim->opacity(), 0.55);
    QCOMPARE(page->lockButton()->text(), QStringLiteral("Unlock"));
    // Rows cannot be selected while locked.
    QTableView *view = page->balancesView();
    // The click lands on row 0, the row that deleteNeedsARowWithAnId() selects in the same way, so
    // only the lock can account for the missing selection.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(page->balancesModel()->index(0, 0)).center());
    QVERIFY(!page->controller()->selectedBalanceKey());
}

void TstOpeningBalances::lockNeedsItsOwnKey()
{
    getIt.get<PermissionService>()->permissions =
        QVariantMap{{"accountEntryDocument", QVariantMap{{"menu", 0}, {"lock", 1}}}};
    OpeningBalancesPage *page = open();
    QVERIFY(page);
    // Relies on the gate being the button's direct parent; a widget put between them makes the
    // cast give null and the test fail here.
    auto *gate = qobject_cast<PermissionGate *>(page->lockButton()->parentWidget());
    QVERIFY(gate);
    QCOMPARE(gate->level(), 1);
    // Calls the controller directly and not through the button, to show that lock() checks the
    // permission itself and sends no request when it is refused.
    TestApp::run(page->controller()->lock());
    QTRY_VERIFY(snacks().contains(QStringLiteral("Forbidden")));
    QCOMPARE(m_app->server.count("PATCH", kDocument + "/lock"), 0);
}

void TstOpeningBalances::failedAddShowsItsMessage()
{
    // The server's refusal carries a message of its own, and the page must show its general text
    // in place of it.
    m_app->server.setRoute("POST", kDocument, FakeReply::json(QJsonObject{{"message", "server says no"}}, 400));
    OpeningBalancesPage *page = open();
    QVERIFY(page);
    choose(page);
    QVERIFY(sheet_test::choose(page->currencyField(), QStringLiteral("Euro")));
    page->debitField()->lineEdit()->clear();
    QTest::keyClicks(page->debitField()->lineEdit(), QStringLiteral("10"));
    QTest::mouseClick(page->addButton()->button(), Qt::LeftButton);
    QTRY_VERIFY(snacks().contains(QStringLiteral("Failed to save opening balance")));
    QVERIFY(!snacks().contains(QStringLiteral("server says no")));
    QCOMPARE(page->debitField()->lineEdit()->text(), QStringLiteral("10"));
}

void TstOpeningBalances::exportsNeverReplaceEachOther()
{
    OpeningBalancesPage *page = open();
    QVERIFY(page);
    QStringList paths;
    for (int i = 0; i < 2; ++i) {
        QTest::mouseClick(page->exportButton()->button(), Qt::LeftButton);
        // On the first pass paths.value(-1) gives an empty string, so the wait is for any path at
        // all; on the second it gives the first path, so the wait is for a new one. Without that
        // half, busy() being false before the export starts could end the wait too soon.
        QTRY_VERIFY(!page->controller()->busy() && page->controller()->lastExportPath() != paths.value(i - 1));
        paths << page->controller()->lastExportPath();
    }
    QCOMPARE(QFileInfo(paths.at(0)).fileName(), QStringLiteral("opening-balances.xlsx"));
    // The second name gets " (1)" because the first file is still there. The plain name on the
    // first export needs a folder without an earlier one, which is why both files are removed at
    // the end.
    QCOMPARE(QFileInfo(paths.at(1)).fileName(), QStringLiteral("opening-balances (1).xlsx"));
    for (const QString &path : paths) {
        QCOMPARE(QFileInfo(path).absolutePath(), SafeFiles::shareFolder());
        // The mask keeps only the group and other bits, and none may be set: 0600 leaves nothing
        // and passes, 0640 leaves ReadGroup and fails.
        QCOMPARE(QFile::permissions(path) & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
                 QFile::Permissions());
        QFile::remove(path);
    }
}

void TstOpeningBalances::deleteDocumentForgetsTheAccount()
{
    OpeningBalancesPage *page = open();
    QVERIFY(page);
    choose(page);
    // Arranged before the click that brings up the question. The shared flag turns true once the
    // confirmation has been answered, and the test waits for it before looking for the result.
    std::shared_ptr<bool> answered = sheet_test::answerConfirm(true);
    const int loads = m_app->server.count("GET", kDocument);
    QTest::mouseClick(page->deleteDocumentButton(), Qt::LeftButton);
    QTRY_VERIFY(*answered);
    QTRY_VERIFY(snacks().contains(QStringLiteral("Opening voucher deleted.")));
    QCOMPARE(m_app->server.count("DELETE", kDocument), 1);
    // The choice of account has to go with the document, or the page would keep showing balances
    // that were just deleted.
    QVERIFY(!page->controller()->selectedAid());
    QVERIFY(page->controller()->balances().isEmpty());
    QTRY_VERIFY(m_app->server.count("GET", kDocument) > loads);
}

QTEST_MAIN(TstOpeningBalances)
#include "tst_opening_balances.moc"
