// The pay-for-us register through its route, against the fake server: the
// first search and its totals, filters, cards, opening orders (the form
// recorded by name and arguments), exports and a newer search winning.

#include "core/error_hooks.h"
#include "core/navigation/router.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/transfers/pay_for_us/pay_for_us_list_controller.h"
#include "presentation/pages/transfers/pay_for_us/pay_for_us_list_page.h"
#include "presentation/pages/transfers/transfers_routes.h"
#include "presentation/shared/fields/action_chip.h"
#include "presentation/shared/fields/filter_toolbar.h"
#include "presentation/shared/fields/show_button.h"
#include "presentation/shared/register/register_frame.h"
#include "presentation/widgets/list/record_cards_model.h"
#include "presentation/widgets/list/record_list_area.h"
#include "presentation/widgets/page/permission_gate.h"
#include "presentation/widgets/sheets/bottom_sheet.h"
#include "figure_pairs.h"
#include "app_language.h"
#include "presentation/shared/money/money_text.h"
#include "register_harness.h"

#include <QAbstractButton>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QRegularExpression>
#include <QtTest>

namespace {
// Shared by the fake routes and the request counts, so an answer is served on the very path that
// is checked.
const QString searchPath = api(QStringLiteral("/account-transfer-orders/search"));
const QString totalsPath = api(QStringLiteral("/account-transfer-orders/search/totals"));

// A partially paid order by default, with nothing paid and the full 1500 as balance. Keys in extra
// replace the defaults of the same name or add new ones, so a test states only what matters to it.
QJsonObject order(int id, const QJsonObject &extra = {})
{
    QJsonObject row{{"id", id}, {"status", 1}, {"dateTime", "2024-05-03T09:00:00"}, {"amount", 1500}, {"paid", 0},
                    {"balance", 1500}, {"crySymbol", "USD"}, {"payerDetailName", "Ali"},
                    {"recipientDetailName", "Sara"}};
    for (auto it = extra.begin(); it != extra.end(); ++it)
        row.insert(it.key(), it.value());
    return row;
}
} // namespace

class TstPayForUsList : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup() { register_test::tidy(); }
    void cleanupTestCase()
    {
        Router::instance().setRoutes({});
        register_test::finish(h);
    }

    void firstSearchOfTheMonth();
    void statusChipsAndReset();
    void totalsChip();
    void totalsChipKeepsItsPairsRightToLeft();
    void cardLines();
    void wideRecordNumbersShowAsSent_data();
    void wideRecordNumbersShowAsSent();
    void selectionAfterReturn();
    void openingNeedsAViewPermission_data();
    void openingNeedsAViewPermission();
    void createFollowsThePermission_data();
    void createFollowsThePermission();
    void failedSearchAndRetry();
    void newerSearchWins();
    void exportSendsTheFilter();

private:
    // Returns null when the route fails, another page is current, or the first load does not
    // settle in time.
    PayForUsListPage *open(const QVariantMap &arguments = {});
    void serveRows(const QJsonArray &rows) { h.app->server.setRoute("POST", searchPath, FakeReply::json(rows)); }
    // Presses Show and returns true only once the new search has been sent and has finished.
    bool pressShow(PayForUsListPage *page);
    // The newest body sent to a path. With no request it gives an empty object, so the comparison
    // fails instead of last() being called on an empty list.
    QJsonObject lastBody(const QString &path) const
    {
        const QList<RecordedRequest> sent = h.app->server.requests("POST", path);
        return sent.isEmpty() ? QJsonObject() : sent.last().json().toObject();
    }

    VoucherBarHarness h;
    // Grows together with openedArgs, one entry in each for every time the order form is built, so
    // the same index in both belongs to the same opening.
    QStringList opened;
    QList<QVariantMap> openedArgs;
};

void TstPayForUsList::initTestCase()
{
    // The day given here is the 17th, which is why the default filter is expected to run from the
    // 1st to the 17th of that month.
    register_test::start(h, QDateTime(QDate(2024, 5, 17), QTime(9, 0)));
    Router::instance().attach(&h.root);
    QList<RouteEntry> routes;
    // Takes over the real transfer routes except the order form, so the name is registered once
    // and leads to the recording page below.
    for (const RouteEntry &entry : TransfersRoutes::entries()) {
        if (entry.name != TransfersRoutes::transferPayForUs)
            routes << entry;
    }
    // A blank page that lies beneath the register, giving each test the same navigation stack to
    // start from.
    routes << RouteEntry{QStringLiteral("/base"), []() -> QWidget * { return new QWidget; }};
    // The order form answers with a bare page that records its opening.
    routes << RouteEntry{TransfersRoutes::transferPayForUs, [this]() -> QWidget * {
                             opened << TransfersRoutes::transferPayForUs;
                             // Read while the page is being built, when the router's current
                             // arguments are those of this opening.
                             openedArgs << Router::instance().arguments();
                             return new QWidget;
                         }};
    Router::instance().setRoutes(routes);
}

void TstPayForUsList::init()
{
    // Comes first, so that the answers set below are laid on a harness that is already reset.
    h.reset();
    opened.clear();
    openedArgs.clear();
    FakeServer &server = h.app->server;
    server.setRoute("GET", api("/ac-tables"), FakeReply::json(QJsonArray{QJsonObject{{"id", 10}, {"name", "Ali"}},
                                                                          QJsonObject{{"id", 11}, {"name", "Sara"}}}));
    server.setRoute("GET", api("/currencies"), FakeReply::json(QJsonArray{QJsonObject{{"id", 2}, {"symbol", "USD"}}}));
    // No totals by default; the tests of the totals chip put their own answer here before opening
    // the page.
    server.setRoute("POST", totalsPath, FakeReply::json(QJsonArray{}));
    serveRows(QJsonArray{order(12), order(13)});
    // Drops the pages left by the previous test. It comes last, when the answers are already in
    // place.
    Router::instance().offAllNamed(QStringLiteral("/base"));
}

PayForUsListPage *TstPayForUsList::open(const QVariantMap &arguments)
{
    // An empty map is passed as a null QVariant, so the page opens as it would with no arguments
    // at all.
    if (!Router::instance().toNamed(TransfersRoutes::payForUs, arguments.isEmpty() ? QVariant() : QVariant(arguments)))
        return nullptr;
    auto *page = qobject_cast<PayForUsListPage *>(Router::instance().currentPage());
    if (!page)
        return nullptr;
    // Idle flags alone are not enough, as they can also be clear before the work begins. The
    // totals request follows the rows, so having seen one shows that the first search got that
    // far.
    const bool ready = QTest::qWaitFor([this, page] {
        const auto *c = page->controller();
        return !c->loading() && !c->searching() && h.app->server.count("POST", totalsPath) > 0;
    });
    return ready && h.app->requestBarrier() ? page : nullptr;
}

bool TstPayForUsList::pressShow(PayForUsListPage *page)
{
    // Taken before the click, so the wait is for a new request and not met by an earlier one.
    const int before = h.app->server.count("POST", searchPath);
    QTest::mouseClick(page->frame()->toolbar()->showButton()->button(), Qt::LeftButton);
    // The request is awaited before the end of the search. The other way round, the searching flag
    // could be read as false before the click had taken effect.
    return QTest::qWaitFor([this, before] { return h.app->server.count("POST", searchPath) == before + 1; })
        && QTest::qWaitFor([page] { return !page->controller()->searching(); }) && h.app->requestBarrier();
}

void TstPayForUsList::firstSearchOfTheMonth()
{
    PayForUsListPage *page = open();
    QVERIFY(page);
    // The default filter: from the first of the month to the harness day, all four statuses, and
    // not only the user's own orders. The whole object is compared, so an extra key fails too.
    const QJsonObject expected{{"fromDate", "2024-05-01"}, {"toDate", "2024-05-17"},
                               {"status", QJsonArray{0, 1, 2, 3}}, {"ownOnly", false}};
    QCOMPARE(lastBody(searchPath), expected);
    // The totals come after the rows, for the same filter.
    QCOMPARE(lastBody(totalsPath), expected);
    const QList<RecordedRequest> all = h.app->server.requests();
    // Holds the first position of each request, with -1 for never sent. The check below then also
    // fails when no totals were asked for, since -1 is not above rowsAt.
    int rowsAt = -1, totalsAt = -1;
    for (int i = 0; i < all.size(); ++i) {
        if (all.at(i).path == searchPath && rowsAt < 0)
            rowsAt = i;
        if (all.at(i).path == totalsPath && totalsAt < 0)
            totalsAt = i;
    }
    QVERIFY(rowsAt >= 0 && rowsAt < totalsAt);
    // The two orders served by init.
    QCOMPARE(page->countLabel()->text(), QStringLiteral("Records: 2"));
    QVERIFY(page->frame()->toolbar());
    QCOMPARE(page->controller()->filterSummary().contains(QStringLiteral(" \u2192 ")), true);

    // A request voucher brought by the route is a filter of its own; a reset keeps it.
    register_test::tidy();
    // Back to the base page, so the next open builds a new register with the new argument.
    Router::instance().offAllNamed(QStringLiteral("/base"));
    // The fraction is cut off, not rounded: 500.7 has to arrive as 500, where rounding would give
    // 501.
    page = open({{"sanad", 500.7}});
    QVERIFY(page);
    QCOMPARE(lastBody(searchPath).value("reqSanad").toInt(), 500);
    // Moves one ordinary filter away from its default, so the reset can be seen to restore the
    // date while the voucher from the route stays.
    page->controller()->setFromDate(QStringLiteral("2024-01-01"));
    const int before = h.app->server.count("POST", searchPath);
    QVERIFY(sheet_test::pressMenuItem(page->moreButton(), QStringLiteral("reset")));
    // The reset starts a search by itself, without a press of Show.
    QTRY_COMPARE(h.app->server.count("POST", searchPath), before + 1);
    QCOMPARE(lastBody(searchPath).value("reqSanad").toInt(), 500);
    QCOMPARE(lastBody(searchPath).value("fromDate").toString(), QStringLiteral("2024-05-01"));
}

void TstPayForUsList::statusChipsAndReset()
{
    PayForUsListPage *page = open();
    QVERIFY(page);
    BottomSheet *sheet = page->frame()->toolbar()->openSheet();
    QVERIFY(sheet && QTest::qWaitFor([sheet] { return sheet->isVisible(); }));
    // Every chip starts checked because the default filter holds all four statuses, so one click
    // on each empties the choice.
    for (int code : {0, 1, 2, 3}) {
        auto *chip = sheet->findChild<QPushButton *>(QStringLiteral("payForUsStatus%1").arg(code));
        QVERIFY(chip);
        QVERIFY(chip->isChecked());
        QTest::mouseClick(chip, Qt::LeftButton);
        QTRY_VERIFY(!chip->isChecked());
    }
    QVERIFY(page->controller()->statuses().isEmpty());
    QVERIFY(pressShow(page));
    // With no status chosen the key is left out of the body, not sent as an empty array.
    QVERIFY(!lastBody(searchPath).contains("status"));
    // The default of true makes a missing key fail, so this proves that false is really sent.
    QCOMPARE(lastBody(searchPath).value("ownOnly").toBool(true), false);
    // Toggled as 3 and then 1 but expected as 1, 3: the body lists the statuses in ascending
    // order, whatever the order of the clicks.
    page->controller()->toggleStatus(3);
    page->controller()->toggleStatus(1);
    page->controller()->setPayerAid(10);
    page->controller()->setOwnOnly(true);
    QVERIFY(pressShow(page));
    QCOMPARE(lastBody(searchPath).value("status").toArray(), (QJsonArray{1, 3}));
    QCOMPARE(lastBody(searchPath).value("payerAid").toInt(), 10);
    QVERIFY(lastBody(searchPath).value("ownOnly").toBool());
}

void TstPayForUsList::totalsChip()
{
    // A deliberately uneven answer: blanks around the symbol, the paid total as text with a group
    // mark, and no balance. The chip is expected to trim the symbol, read the text as a number and
    // show 0 for the balance.
    h.app->server.setRoute("POST", totalsPath,
                           FakeReply::json(QJsonArray{QJsonObject{{"crySymbol", " USD "}, {"totalPaid", "1,250.5"},
                                                                  {"totalAmount", 1250.5}}}));
    PayForUsListPage *page = open();
    QVERIFY(page);
    QTRY_COMPARE(page->totalsChips().size(), 1);
    // Takes out the left-to-right mark and the isolate characters, so only the visible words are
    // compared. text() returns a copy, so the label itself stays as it was.
    static const QRegularExpression controls(QStringLiteral("[\\x{200E}\\x{2066}-\\x{2069}]"));
    QCOMPARE(page->totalsChips().first()->text().remove(controls),
             QStringLiteral("USD  Paid: 1,250.5  Remain: 0 / 1,250.5"));
    QVERIFY(page->totalsBox()->isVisible());
    // No note as long as every total can be read.
    QCOMPARE(page->totalsChips().first()->toolTip(), QString());
    // A total the server sends that cannot be read: the dash, marked, with its note.
    h.app->server.setRoute("POST", totalsPath,
                           FakeReply::json(QJsonArray{QJsonObject{{"crySymbol", "USD"}, {"totalPaid", 40},
                                                                  {"totalBalance", "9007199254740993"},
                                                                  {"totalAmount", 1e308}}}));
    // The balance, 9007199254740993, is 2^53 + 1, the first whole number a double cannot hold, and
    // 1e308 lies far beyond the whole numbers a double keeps exactly. Both become a marked dash,
    // while the paid 40 beside them is still shown.
    QVERIFY(pressShow(page));
    // Read once the new chip is laid out (a chip not yet given its room shortens its words).
    QTRY_COMPARE(page->totalsChips().isEmpty() ? QString() : page->totalsChips().first()->text().remove(controls),
                 QStringLiteral("USD  Paid: 40  Remain: \u2014 * / \u2014 *"));
    QVERIFY2(page->totalsChips().first()->toolTip().contains(
                 QStringLiteral("* This total is beyond what the client holds whole, so it is not shown.")),
             qPrintable(page->totalsChips().first()->toolTip()));
    // A failed totals request only empties the totals.
    h.app->server.setRoute("POST", totalsPath, FakeReply::json(QJsonObject{{"message", "no"}}, 500));
    // The totals now fail with a 500 while the rows still succeed, so the two outcomes can be told
    // apart below.
    QVERIFY(pressShow(page));
    QTRY_VERIFY(page->totalsChips().isEmpty());
    // The rows stay and no page error is set: only the search for rows decides those two.
    QCOMPARE(page->controller()->rows().size(), 2);
    QVERIFY(page->controller()->error().isEmpty());
}

// In Persian each label of the totals chip stands beside its own figure.
void TstPayForUsList::totalsChipKeepsItsPairsRightToLeft()
{
    // Held in a named variable to the end of the test, so the page is both built and read in
    // Persian.
    const auto persian = app_language::scoped(QStringLiteral("fa"));
    // 1700 paid on 1500 leaves -200, which brings a minus sign into right-to-left text, where its
    // place is easily lost.
    h.app->server.setRoute("POST", totalsPath,
                           FakeReply::json(QJsonArray{QJsonObject{{"crySymbol", "USD"}, {"totalPaid", 1700},
                                                                  {"totalBalance", -200}, {"totalAmount", 1500}}}));
    PayForUsListPage *page = open();
    QVERIFY(page);
    QTRY_COMPARE(page->totalsChips().size(), 1);
    QLabel *chip = page->totalsChips().first();
    QCOMPARE(chip->layoutDirection(), Qt::RightToLeft);
    // Persian digits and group mark; the minus reads left to right before its figure.
    const QList<LabelledFigure> pairs{
        {QString(), QStringLiteral("USD")},
        {QStringLiteral("\u067e\u0631\u062f\u0627\u062e\u062a\u0634\u062f\u0647"),
         QStringLiteral("\u06f1\u066c\u06f7\u06f0\u06f0")},
        {QStringLiteral("\u0645\u0627\u0646\u062f\u0647"),
         QStringLiteral("\u200e\u2212\u06f2\u06f0\u06f0 / \u06f1\u066c\u06f5\u06f0\u06f0")}};
    // Each pair one right-to-left run, its label first-strong isolated and its
    // figure left-to-right isolated, after a right-to-left mark.
    QCOMPARE(chip->text(),
             QStringLiteral("\u200f\u2067\u2066USD\u2069\u2069"
                            "  \u2067\u2068\u067e\u0631\u062f\u0627\u062e\u062a\u0634\u062f\u0647\u2069: "
                            "\u2066\u06f1\u066c\u06f7\u06f0\u06f0\u2069\u2069"
                            "  \u2067\u2068\u0645\u0627\u0646\u062f\u0647\u2069: "
                            "\u2066\u200e\u2212\u06f2\u06f0\u06f0 / \u06f1\u066c\u06f5\u06f0\u06f0\u2069\u2069"));
    // The comparison above fixes the exact characters; this one takes the chip's font and
    // direction as well and lists each pair found at fault, so an empty list passes.
    const QStringList faults = figure_pairs::faults(chip->text(), chip->font(), Qt::RightToLeft, pairs);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
}

void TstPayForUsList::cardLines()
{
    // The first order mixes fees that count with one that does not: 12.5 gets a line, the text
    // "0.00" gets none. The second has a status outside 0 to 3 and no date.
    serveRows(QJsonArray{order(12, {{"paid", 0}, {"reqSanad", 500}, {"user", "admin"}, {"remark", "rent"},
                                    {"payerCommissionFee", 12.5}, {"receiverTransferFee", "0.00"}}),
                         order(13, {{"status", 9}, {"dateTime", ""}})});
    PayForUsListPage *page = open();
    QVERIFY(page);
    const RecordCard card = page->cards()->card(0);
    QCOMPARE(card.title, QStringLiteral("#12"));
    // Status 1 from the default order. value(0) gives an empty chip when there is none, so the
    // comparison fails without an out-of-range access.
    QCOMPARE(card.chips.value(0).text, QStringLiteral("Partially paid"));
    QStringList labels;
    // Label and value are joined so that a single comparison covers the wording, the figures, the
    // order of the lines and any line too many.
    for (const RecordCardLine &line : card.lines)
        labels << line.label + QStringLiteral("=") + line.value;
    // Paid is listed although it is 0, unlike the zero transfer fee, which has no line here.
    QCOMPARE(labels, (QStringList{"Credit account=Ali", "Debit account=Sara", "Amount=1,500 USD", "Paid=0 USD",
                                  "Remain=1,500 USD", "Request voucher=500", "Registrar=admin", "Payer commission=12.5",
                                  "Remark=rent"}));
    const RecordCard other = page->cards()->card(1);
    // An unknown status is shown as a dash, and the empty date leaves the subtitle empty.
    QCOMPARE(other.chips.value(0).text, QStringLiteral("\u2014"));
    QVERIFY(other.subtitle.isEmpty());
}

void TstPayForUsList::wideRecordNumbersShowAsSent_data()
{
    // Kept as bytes because none of these fits a qint64. The second is 2^64 - 1, the largest
    // unsigned 64-bit value; the third lies below the smallest signed one.
    QTest::addColumn<QByteArray>("number");
    QTest::newRow("30 digits") << QByteArray("123456789012345678901234567890");
    QTest::newRow("past qint64, within 64 bits") << QByteArray("18446744073709551615");
    QTest::newRow("past 64 bits, negative") << QByteArray("-98765432109876543210");
}

// A voucher number written as a JSON number wider than the client holds
// shows the server's own digits, never an exponent or a rounded figure.
void TstPayForUsList::wideRecordNumbersShowAsSent()
{
    QFETCH(QByteArray, number);
    // A QJsonObject cannot carry such numbers whole, so the row is written with two placeholders
    // that are then replaced in the text. replace changes every occurrence, so 424242 and 737373
    // must not turn up elsewhere in the row.
    QByteArray rows = QJsonDocument(QJsonArray{order(424242, {{"reqSanad", 737373}})}).toJson(QJsonDocument::Compact);
    rows.replace("424242", number).replace("737373", number);
    // Sent as raw bytes, since another pass through a JSON object would round the digits before
    // the page saw them.
    h.app->server.setRoute("POST", searchPath, FakeReply::raw(rows, 200, "application/json"));
    PayForUsListPage *page = open();
    QVERIFY(page);
    const RecordCard card = page->cards()->card(0);
    QCOMPARE(card.title, QStringLiteral("#") + QString::fromLatin1(number));
    // Gathers every line with this label, so the check also fails when the line is missing or
    // appears twice.
    QStringList requests;
    for (const RecordCardLine &line : card.lines) {
        if (line.label == QStringLiteral("Request voucher"))
            requests << line.value;
    }
    QCOMPARE(requests, QStringList{QString::fromLatin1(number)});
}

void TstPayForUsList::selectionAfterReturn()
{
    PayForUsListPage *page = open();
    QVERIFY(page);
    RecordListArea *list = page->listArea();
    // Waits until the cards are on show, because the click below is aimed at the rectangle of the
    // first one.
    QTRY_VERIFY(list->isShowingCards());
    QTest::mouseClick(list->view()->viewport(), Qt::LeftButton, {}, list->cardRect(0).center());
    QTRY_COMPARE(opened, QStringList{TransfersRoutes::transferPayForUs});
    // The number is the id of the first row, 12, and it is the only argument passed.
    QCOMPARE(openedArgs.value(0), (QVariantMap{{"number", 12}}));
    const int before = h.app->server.count("POST", searchPath);
    QVERIFY(Router::instance().back());
    // Coming back starts a new search on its own; the selection checked next has therefore
    // survived fresh rows.
    QTRY_COMPARE(h.app->server.count("POST", searchPath), before + 1);
    QTRY_VERIFY(!page->controller()->searching());
    QCOMPARE(page->controller()->selectedId(), std::optional<qint64>(12));
    QTRY_VERIFY(page->cards()->card(0).selected);
    QVERIFY(!page->cards()->card(1).selected);
    // The view action opens the selected order again.
    QTest::mouseClick(page->viewChip()->button(), Qt::LeftButton);
    QTRY_COMPARE(opened.size(), 2);
    QVERIFY(Router::instance().back());
    QTRY_VERIFY(!page->controller()->searching());

    // Gone from the list: the selection goes, and the view action asks for one.
    serveRows(QJsonArray{order(13)});
    QVERIFY(pressShow(page));
    QVERIFY(!page->controller()->selectedId());
    QTest::mouseClick(page->viewChip()->button(), Qt::LeftButton);
    QTRY_VERIFY(h.snacks().contains(QStringLiteral("Please select a voucher")));
    // Still 2: with nothing selected, the action shows its message and opens no form.
    QCOMPARE(opened.size(), 2);
}

void TstPayForUsList::openingNeedsAViewPermission_data()
{
    QTest::addColumn<int>("viewLevel");
    QTest::addColumn<int>("payForUsLevel");
    QTest::addColumn<bool>("opens");
    // Level 0 allows, 1 dims and 2 hides. A card opens when either permission is at 0, so only the
    // last row, with 1 and 2, is refused.
    QTest::newRow("view allowed") << 0 << 2 << true;
    QTest::newRow("view dimmed, pay-for-us allowed") << 1 << 0 << true;
    QTest::newRow("neither") << 1 << 2 << false;
}

void TstPayForUsList::openingNeedsAViewPermission()
{
    QFETCH(int, viewLevel);
    QFETCH(int, payForUsLevel);
    QFETCH(bool, opens);
    // Every other resource and action is answered with 0, so only the two levels under test can
    // block the opening.
    PermissionGate::setLevelLookup([viewLevel, payForUsLevel](const QString &resource, const QString &action) {
        if (resource != QLatin1String("listOfPayForUs"))
            return 0;
        return action == QLatin1String("viewDocument") ? viewLevel : action == QLatin1String("pay-for-us") ? payForUsLevel : 0;
    });
    PayForUsListPage *page = open();
    QVERIFY(page);
    // The bar's view action follows "viewDocument" alone.
    QVERIFY(page->viewChip()->gate());
    // In the row with view dimmed and pay-for-us allowed the chip is at level 1, yet a card still
    // opens: the card accepts either permission.
    QCOMPARE(page->viewChip()->gate()->level(), viewLevel);
    RecordListArea *list = page->listArea();
    QTRY_VERIFY(list->isShowingCards());
    // Index 1 is the second row served by init, order 13.
    QTest::mouseClick(list->view()->viewport(), Qt::LeftButton, {}, list->cardRect(1).center());
    if (opens) {
        QTRY_COMPARE(opened, QStringList{TransfersRoutes::transferPayForUs});
        QCOMPARE(openedArgs.value(0).value("number").toLongLong(), 13);
    } else {
        // A refused card explains itself, opens nothing and does not become the selected one.
        QTRY_VERIFY(h.snacks().contains(QStringLiteral("You cannot view this voucher")));
        QVERIFY(opened.isEmpty());
        QVERIFY(!page->controller()->selectedId());
    }
}

void TstPayForUsList::createFollowsThePermission_data()
{
    QTest::addColumn<int>("level");
    QTest::newRow("allowed") << 0;
    QTest::newRow("dimmed") << 1;
    QTest::newRow("hidden") << 2;
}

void TstPayForUsList::createFollowsThePermission()
{
    QFETCH(int, level);
    // Only creating an order takes the tested level; any other question gets 0, so the register
    // itself stays usable in each row.
    PermissionGate::setLevelLookup([level](const QString &resource, const QString &action) {
        return resource == QLatin1String("transferPayForUs") && action == QLatin1String("create") ? level : 0;
    });
    // Without rows the list shows its empty state, which holds the create button under test.
    serveRows(QJsonArray{});
    PayForUsListPage *page = open();
    QVERIFY(page);
    QCOMPARE(page->createGate()->level(), level);
    QPushButton *empty = page->listArea()->emptyActionButton();
    // The button can be null, without text or hidden, and each of these counts as not offered. It
    // has to be offered at levels 0 and 1, so a dimmed one is still visible.
    QCOMPARE(empty && !empty->text().isEmpty() && empty->isVisibleTo(page), level < 2);
    // Only the allowed level goes on to press the button.
    if (level != 0)
        return;
    QTest::mouseClick(empty, Qt::LeftButton);
    QTRY_COMPARE(opened, QStringList{TransfersRoutes::transferPayForUs});
    // No number is passed, which sets a new order apart from opening an existing one.
    QVERIFY(openedArgs.value(0).isEmpty());
    const int before = h.app->server.count("POST", searchPath);
    QVERIFY(Router::instance().back());
    // The register searches again on return, even though no order was made here.
    QTRY_COMPARE(h.app->server.count("POST", searchPath), before + 1);
}

void TstPayForUsList::failedSearchAndRetry()
{
    h.app->server.setRoute("POST", searchPath, FakeReply::json(QJsonObject{{"message", "Search broke"}}, 500));
    PayForUsListPage *page = open();
    QVERIFY(page);
    // The text is the server's own message from the failed answer, not a general one.
    QCOMPARE(page->controller()->error(), QStringLiteral("Search broke"));
    QTRY_COMPARE(page->listArea()->errorLabel()->text(), QStringLiteral("Search broke"));
    QVERIFY(page->controller()->rows().isEmpty());
    // A good answer has to be in place before the retry is pressed, or the same failure would come
    // back.
    serveRows(QJsonArray{order(12)});
    QTest::mouseClick(page->listArea()->retryButton(), Qt::LeftButton);
    QTRY_COMPARE(page->controller()->rows().size(), 1);
    QVERIFY(page->controller()->error().isEmpty());
}

void TstPayForUsList::newerSearchWins()
{
    // The page's own first search is finished before the hold is set, so the hold can only catch a
    // search started below.
    PayForUsListPage *page = open();
    QVERIFY(page);
    PayForUsListController *c = page->controller();
    // The first search and its totals are held; a second one answers first.
    FakeHold held = h.app->server.hold("POST", searchPath);
    serveRows(QJsonArray{order(21)});
    fireAndForget(c->search());
    // The older request has to be caught before the answers are changed, otherwise it would not be
    // clear which of the two searches is held.
    QTRY_COMPARE(held.caught(), 1);
    h.app->server.setRoute("POST", totalsPath,
                           FakeReply::json(QJsonArray{QJsonObject{{"crySymbol", "EUR"}, {"totalAmount", 5}}}));
    serveRows(QJsonArray{order(22), order(23)});
    fireAndForget(c->search());
    // Two rows can only come from the second search, as the held one has a single row. The totals
    // are awaited as well, so the count taken next already includes them.
    QTRY_COMPARE(c->rows().size(), 2);
    QTRY_COMPARE(c->currencyTotals().size(), 1);
    const int totals = h.app->server.count("POST", totalsPath);
    // The older answer arrives last and is dropped, its totals never asked for.
    held.release();
    // A dropped answer changes nothing that could be waited for. The two barriers give it time to
    // arrive, along with any totals request it might wrongly cause.
    QVERIFY(h.app->requestBarrier());
    QVERIFY(h.app->requestBarrier());
    // The older answer would have left one row, order 21.
    QCOMPARE(c->rows().size(), 2);
    QCOMPARE(c->rows().first().value("id").toInt(), 22);
    QCOMPARE(h.app->server.count("POST", totalsPath), totals);
    QCOMPARE(c->currencyTotals().first().value("crySymbol").toString(), QStringLiteral("EUR"));
}

void TstPayForUsList::exportSendsTheFilter()
{
    const QString path = api(QStringLiteral("/exports/account-transfer-orders"));
    // Two bytes are enough as a body, since the test looks at the file's name and the request but
    // not at the content.
    h.app->server.setRoute("POST", path, FakeReply::raw("PK", 200, "application/octet-stream"));
    PayForUsListPage *page = open();
    QVERIFY(page);
    // Set without pressing Show, so the export has to send the filter as it stands and not the one
    // last searched with.
    page->controller()->setCry(2);
    // Taken before the export starts, as the lower limit for the number in the file name.
    const qint64 before = QDateTime::currentMSecsSinceEpoch();
    QVERIFY(sheet_test::pressMenuItem(page->moreButton(), QStringLiteral("xlsx")));
    // The share call comes at the end of the export, so the request and the file path can both be
    // read after it.
    QTRY_COMPARE(h.app->plugins.shareSheet->calls.size(), 1);
    const RecordedRequest sent = h.app->server.requests("POST", path).last();
    // The format goes in the query, 0 for xlsx, while the filter travels in the body.
    QCOMPARE(sent.query.queryItemValue(QStringLiteral("format")), QStringLiteral("0"));
    QCOMPARE(sent.json().toObject().value("cry").toInt(), 2);
    const QString name = QFileInfo(h.app->plugins.shareSheet->calls.first().paths.value(0)).fileName();
    // Anchored at both ends, so nothing may stand before or after the name, and the digits are
    // captured for the next check.
    const QRegularExpressionMatch match = QRegularExpression(QStringLiteral("^pay_for_us_(\\d+)\\.xlsx$")).match(name);
    QVERIFY2(match.hasMatch(), qPrintable(name));
    // The number is in milliseconds of the system clock, so it cannot be smaller than the time
    // noted before the export.
    QVERIFY(match.captured(1).toLongLong() >= before);
    QTRY_VERIFY(h.snacks().contains(QStringLiteral("File ready to share")));
}

QTEST_MAIN(TstPayForUsList)
#include "tst_pay_for_us_list.moc"
