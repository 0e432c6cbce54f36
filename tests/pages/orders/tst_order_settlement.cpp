// Settling an order and undoing it: the settled rule, the settle sheet and
// what it posts, and the undo, from the payment order page and the shared
// entry point, against the fake server.

#include "l10n/app_localizations.h"
#include "order_page_harness.h"
#include "post_in_doubt_walk.h"
#include "presentation/route_names/orders_route_names.h"
#include "presentation/shared/fields/amount_field.h"
#include "presentation/shared/orders/order_settle_form.h"
#include "presentation/shared/orders/order_settle_sheet.h"
#include "presentation/shared/orders/orders_scope.h"
#include "presentation/widgets/custom_button.h"
#include "presentation/widgets/fields/ops_choice_bar.h"
#include "presentation/widgets/fields/system_switch_tile.h"
#include "presentation/widgets/fields/toggle_switch.h"
#include "presentation/widgets/fields/text_controller.h"
#include "presentation/widgets/sheets/system_confirm.h"
#include "confirm_words.h"

#include <QLabel>
#include <QPushButton>
#include <QtTest>

// Each test drives real widgets with clicks and typed text, then checks what reached the fake
// server and what the page shows afterwards. Routes are set before the action that needs them, and
// openSheet() with addCashLine() carries the steps that several tests share.
class TstOrderSettlement : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Chip totals are compared as text such as "1,015" and "1,985", so the locale is fixed
        // before start-up rather than taken from the machine.
        QLocale::setDefault(QLocale(QStringLiteral("en_US")));
        h.start();
    }
    // Qt Test calls this before each data row as well as each plain test. The request counts below
    // are absolute, such as 1 read after opening, so every run has to start from a fresh state.
    void init() { h.reset(); }
    void cleanupTestCase() { h.tearDown(); }

    void settledRule_data();
    void settledRule();
    void detectedTypeFollowsTheLines_data();
    void detectedTypeFollowsTheLines();
    void receiveSideSendsItsOwnKeys();
    void conversionTurnedOffIsNotSent();
    void noLinesPostsNothing();
    void refusalKeepsTheSheet();
    void unansweredSettlementWaitsForALookUp_data();
    void unansweredSettlementWaitsForALookUp();
    void closedInDoubtReadsTheOrderAgain();
    void undoRevertsAndReloads();

private:
    // Opens order 12 and presses Settle; the sheet once shown.
    OrderSettleSheet *openSheet();
    // One cash line of 100, saved into the sheet.
    bool addCashLine(OrderSettleSheet *sheet);
    // Set by openSheet() and not owned here. Tests that open the page themselves or use the shared
    // entry point leave it alone, so read it only after openSheet() in the same test.
    OrderFormPage *m_page = nullptr;
    OrderPageHarness h;
};

// Either key is enough to count as settled: status 2 without payGenSanad, or payGenSanad 1 with
// status 0. A row with neither key counts as not settled.
void TstOrderSettlement::settledRule_data()
{
    QTest::addColumn<QJsonObject>("row");
    QTest::addColumn<bool>("settled");
    QTest::newRow("pending, no document") << QJsonObject{{"payStatus", 1}, {"payGenSanad", 0}} << false;
    QTest::newRow("status 2") << QJsonObject{{"payStatus", 2}} << true;
    QTest::newRow("document only") << QJsonObject{{"payStatus", 0}, {"payGenSanad", 1}} << true;
    QTest::newRow("neither key") << QJsonObject{} << false;
}

void TstOrderSettlement::settledRule()
{
    // The rule is checked twice for each row: directly on the map, then through the page, so the
    // two cannot drift apart.
    QFETCH(QJsonObject, row);
    QFETCH(bool, settled);
    QCOMPARE(OrdersScope::orderIsSettled(row.toVariantMap()), settled);
    // The form reads the same rule: the status line and the button follow it.
    QJsonObject record = OrderPageHarness::order();
    // The stock order's own status is taken out first. Otherwise the "neither key" row would reach
    // the form with a status it never asked for.
    record.remove("payStatus");
    for (auto it = row.begin(); it != row.end(); ++it)
        record.insert(it.key(), it.value());
    // Opening the page reads the order at once, so the row's record has to be in place before
    // h.open().
    h.app->server.setRoute("GET", api("/pay-requests/12"), FakeReply::json(record));
    OrderFormPage *page = h.open(OrdersRoutes::paymentOrder, QVariantMap{{"number", 12}});
    QVERIFY(page);
    OrderFormBody *body = page->body();
    QCOMPARE(body->statusLine()->isVisible(), settled);
    QVERIFY(body->settleButton());
    // One button serves both directions, and its object name tells which one it currently offers.
    QCOMPARE(body->settleButton()->objectName(),
             settled ? QStringLiteral("orderUnsettle") : QStringLiteral("orderSettle"));
}

// Returns null when the page or its button is missing. QVERIFY expands to a bare return and cannot
// be used in a function with a result, so callers must check the pointer themselves.
OrderSettleSheet *TstOrderSettlement::openSheet()
{
    m_page = h.open(OrdersRoutes::paymentOrder, QVariantMap{{"number", 12}});
    if (!m_page || !m_page->body()->settleButton())
        return nullptr;
    QTest::mouseClick(m_page->body()->settleButton()->button(), Qt::LeftButton);
    return sheet_test::waitFor<OrderSettleSheet>();
}

// Each tab in a row becomes one line of 100. A single kind sends its own number, such as 1 for
// cash alone, while cash together with bank sends 7.
void TstOrderSettlement::detectedTypeFollowsTheLines_data()
{
    QTest::addColumn<QList<int>>("tabs");
    QTest::addColumn<int>("payType");
    QTest::newRow("cash only") << QList<int>{int(RemittSettleTab::cash)} << 1;
    QTest::newRow("cash and bank") << QList<int>{int(RemittSettleTab::cash), int(RemittSettleTab::bank)} << 7;
    QTest::newRow("pay requests only") << QList<int>{int(RemittSettleTab::payRequest)} << 5;
}

void TstOrderSettlement::detectedTypeFollowsTheLines()
{
    QFETCH(QList<int>, tabs);
    QFETCH(int, payType);
    h.app->server.setRoute("POST", api("/pay-requests/12/pay"), FakeReply::json(QJsonObject{}));
    OrderSettleSheet *sheet = openSheet();
    QVERIFY(sheet);
    QCOMPARE(sheet->titleLabel()->text(), AppLocalizations::of().ordSettlePayment());
    // The outer spaces are deliberate: the body checked below must carry the note trimmed, under
    // both payNote and payStatusDesc.
    OrderPageHarness::type(sheet->noteField(), QStringLiteral("  paid in full  "));
    RemittSettlementsSheet *lines = OrderPageHarness::openLines(sheet->settlementSection());
    QVERIFY(lines);
    for (int tab : tabs)
        QVERIFY(OrderPageHarness::addLine(lines, RemittSettleTab(tab), QStringLiteral("100")));
    QTest::mouseClick(lines->saveButton(), Qt::LeftButton);
    // The lines sheet has to be gone before the settle sheet's own Save is pressed, since the
    // lines reach the settlement through it.
    QTRY_VERIFY(!sheet->settlementSection()->openSheet());

    QTest::mouseClick(sheet->saveButton(), Qt::LeftButton);
    QTRY_COMPARE(h.app->server.count("POST", api("/pay-requests/12/pay")), 1);
    const QJsonObject body = h.app->server.requests("POST", api("/pay-requests/12/pay")).first().json().toObject();
    QCOMPARE(body.value("payType").toInt(), payType);
    // The type is sent twice, at the top level and inside the detail, and both must agree.
    QCOMPARE(body.value("paymentPayDetail").toObject().value("payType").toInt(), payType);
    QCOMPARE(body.value("payNote").toString(), QStringLiteral("paid in full"));
    QCOMPARE(body.value("payStatusDesc").toString(), QStringLiteral("paid in full"));
    // The -1 default makes a missing key fail here; with the usual default of 0 it would pass as a
    // real zero.
    QCOMPARE(body.value("payIdentityId").toInt(-1), 0);
    QCOMPARE(body.value("validationType").toInt(-1), 0);
    // isNull() is false for an absent key, which Qt reports as undefined. So these keys must be
    // present and hold null, not merely be left out.
    QVERIFY(body.value("rate").isNull());
    QVERIFY(body.value("againstCry").isNull());
    // Counting the keys catches one added or dropped even when no check names it.
    QCOMPARE(body.keys().size(), 14);
    // Taken: the sheet closes, the form reads the order again.
    QTRY_VERIFY(!sheet_test::isOpen<OrderSettleSheet>());
    // The first read came from opening the page, the second follows the accepted settlement.
    QTRY_COMPARE(h.app->server.count("GET", api("/pay-requests/12")), 2);
    QTRY_VERIFY(h.snacks().contains(AppLocalizations::of().ordSettleSuccess()));
}

// Goes through the shared entry point with no order page behind it, so the outcome is read from
// the awaited bool.
void TstOrderSettlement::receiveSideSendsItsOwnKeys()
{
    h.app->server.setRoute("POST", api("/receive-requests/7/receive"), FakeReply::json(QJsonObject{}));
    // The optional tells "not answered yet" from "answered false". Shared ownership keeps the
    // target alive for the coroutine even if a failed check leaves the test early.
    auto result = std::make_shared<std::optional<bool>>();
    auto run = [](std::shared_ptr<std::optional<bool>> out) -> QCoro::Task<void> {
        // False picks the receive side, 7 goes into the posted path, and 1000 is the amount the
        // target starts from.
        QCoro::Task<bool> opened = OrdersScope::openOrderSettleSheet(false, 7, 2, 1000.0, {{2, "USD"}}, {{44, "Karim"}});
        *out = co_await std::move(opened);
    };
    QCoro::Task<void> running = run(result);
    OrderSettleSheet *sheet = sheet_test::waitFor<OrderSettleSheet>();
    QVERIFY(sheet);
    QCOMPARE(sheet->titleLabel()->text(), AppLocalizations::of().ordSettleReceive());
    OrderPageHarness::type(sheet->commissionField(), QStringLiteral("10"));
    // With both fees typed the target is 1000 + 10 + 5 = 1,015.
    OrderPageHarness::type(sheet->vatField(), QStringLiteral("5"));
    // The receive target adds the fees.
    QVERIFY(sheet->settlementSection()->chipTexts().at(1).endsWith(QStringLiteral(": 1,015")));
    OrderPageHarness::type(sheet->noteField(), QStringLiteral(" x "));
    RemittSettlementsSheet *lines = OrderPageHarness::openLines(sheet->settlementSection());
    QVERIFY(lines);
    // 500 in cash and 515 by bank together meet the 1,015 target, and using two kinds also
    // exercises the mixed type.
    QVERIFY(OrderPageHarness::addLine(lines, RemittSettleTab::cash, QStringLiteral("500")));
    QVERIFY(OrderPageHarness::addLine(lines, RemittSettleTab::bank, QStringLiteral("515")));
    QTest::mouseClick(lines->saveButton(), Qt::LeftButton);
    QTRY_VERIFY(!sheet->settlementSection()->openSheet());
    QTest::mouseClick(sheet->saveButton(), Qt::LeftButton);
    // Waiting for a value comes first because value() throws on an empty optional.
    QTRY_VERIFY(result->has_value());
    QVERIFY(result->value());
    const QJsonObject body =
        h.app->server.requests("POST", api("/receive-requests/7/receive")).first().json().toObject();
    // The same cash and bank mix that sends 7 on the pay side sends 6 here, so the two sides'
    // numbers are not interchangeable.
    QCOMPARE(body.value("receiveType").toInt(), 6);
    QCOMPARE(body.value("paymentReceiveDetail").toObject().value("receiveType").toInt(), 6);
    QCOMPARE(body.value("receiveCommission").toInt(), 10);
    QCOMPARE(body.value("receiveTaxRate").toInt(), 5);
    QCOMPARE(body.value("receiveStatusDesc").toString(), QStringLiteral("x"));
    QCOMPARE(body.value("receiveIdentityId").toInt(-1), 0);
    QVERIFY(!body.contains("payNote"));
}

// Fills in a conversion, turns it off again, and checks that neither the target nor the posted
// body keeps a trace of it.
void TstOrderSettlement::conversionTurnedOffIsNotSent()
{
    h.app->server.setRoute("POST", api("/pay-requests/12/pay"), FakeReply::json(QJsonObject{}));
    OrderSettleSheet *sheet = openSheet();
    QVERIFY(sheet);
    OrderPageHarness::type(sheet->commissionField(), QStringLiteral("10"));
    OrderPageHarness::type(sheet->vatField(), QStringLiteral("5"));
    // The pay side subtracts the fees where the receive side adds them: 1000 - 10 - 5 = 985.
    QVERIFY(sheet->settlementSection()->chipTexts().at(1).endsWith(QStringLiteral(": 985")));
    QVERIFY(!sheet->conversionBlock()->isVisible());
    QTest::mouseClick(sheet->convertSwitch()->toggle(), Qt::LeftButton);
    QTRY_VERIFY(sheet->conversionBlock()->isVisible());
    QVERIFY(sheet_test::choose(sheet->againstCurrencySelect(), QStringLiteral("EUR")));
    OrderPageHarness::type(sheet->rateField(), QStringLiteral("2"));
    // The rate applies to the amount before the fees come off: 1000 x 2 - 15 = 1,985.
    QVERIFY(sheet->settlementSection()->chipTexts().at(1).endsWith(QStringLiteral(": 1,985")));
    // The second chip divides by the rate instead: 1000 / 2 - 15 = 485.
    QTest::mouseClick(sheet->signBar()->chips().at(1), Qt::LeftButton);
    QVERIFY(sheet->settlementSection()->chipTexts().at(1).endsWith(QStringLiteral(": 485")));
    // New lines default to the currency converted into, id 3, and fall back to the order's own, id
    // 2, once the switch is off.
    QCOMPARE(sheet->settlementSection()->defaultCurrencyId(), std::optional<qint64>(3));
    QTest::mouseClick(sheet->convertSwitch()->toggle(), Qt::LeftButton);
    QTRY_VERIFY(!sheet->conversionBlock()->isVisible());
    QCOMPARE(sheet->rateField()->lineEdit()->text(), QString());
    QCOMPARE(sheet->settlementSection()->defaultCurrencyId(), std::optional<qint64>(2));

    RemittSettlementsSheet *lines = OrderPageHarness::openLines(sheet->settlementSection());
    QVERIFY(lines);
    // With the conversion off the target is 985 again, so this one line covers it.
    QVERIFY(OrderPageHarness::addLine(lines, RemittSettleTab::cash, QStringLiteral("985")));
    QTest::mouseClick(lines->saveButton(), Qt::LeftButton);
    QTRY_VERIFY(!sheet->settlementSection()->openSheet());
    QTest::mouseClick(sheet->saveButton(), Qt::LeftButton);
    QTRY_COMPARE(h.app->server.count("POST", api("/pay-requests/12/pay")), 1);
    const QJsonObject body = h.app->server.requests("POST", api("/pay-requests/12/pay")).first().json().toObject();
    // The second sign chip was pressed earlier, yet the sign goes out as 0 because the conversion
    // is off. The fees do not belong to the conversion and are still sent.
    QCOMPARE(body.value("sign").toInt(-1), 0);
    QVERIFY(body.value("rate").isNull());
    QVERIFY(body.value("againstCry").isNull());
    QCOMPARE(body.value("commission").toInt(), 10);
    QCOMPARE(body.value("vat").toInt(), 5);
}

void TstOrderSettlement::noLinesPostsNothing()
{
    OrderSettleSheet *sheet = openSheet();
    QVERIFY(sheet);
    QTest::mouseClick(sheet->saveButton(), Qt::LeftButton);
    // A count of zero is true from the start and cannot be waited for. The barrier comes first so
    // that a request already on its way would be counted.
    QVERIFY(h.app->requestBarrier());
    // The message also proves that the press was handled, so the zero count is not just a missed
    // click.
    QTRY_VERIFY(h.snacks().contains(AppLocalizations::of().remReceipts()));
    QCOMPARE(h.app->server.count("POST", api("/pay-requests/12/pay")), 0);
    QVERIFY(sheet->isVisible());
}

// A 400 is a clear answer that nothing was settled: the server's own message is shown, and the
// note and lines stay for another try.
void TstOrderSettlement::refusalKeepsTheSheet()
{
    h.app->server.setRoute("POST", api("/pay-requests/12/pay"),
                           FakeReply::json(QJsonObject{{"message", "Period closed"}}, 400));
    OrderSettleSheet *sheet = openSheet();
    QVERIFY(sheet);
    OrderPageHarness::type(sheet->noteField(), QStringLiteral("kept"));
    RemittSettlementsSheet *lines = OrderPageHarness::openLines(sheet->settlementSection());
    QVERIFY(lines);
    QVERIFY(OrderPageHarness::addLine(lines, RemittSettleTab::cash, QStringLiteral("100")));
    QTest::mouseClick(lines->saveButton(), Qt::LeftButton);
    QTRY_VERIFY(!sheet->settlementSection()->openSheet());
    QTest::mouseClick(sheet->saveButton(), Qt::LeftButton);
    QTRY_VERIFY(h.snacks().contains(QStringLiteral("Period closed")));
    // Save is away while the request is out, so its return marks the sheet as ready again.
    QTRY_VERIFY(sheet->saveButton());
    QVERIFY(sheet->isVisible());
    QCOMPARE(sheet->form()->note()->text(), QStringLiteral("kept"));
    QCOMPARE(sheet->form()->detail()->value.lineCount(), 1);
    // Closed now: nothing was settled, so the form is not read again.
    QTest::mouseClick(sheet->closeButton(), Qt::LeftButton);
    QTRY_VERIFY(!sheet_test::isOpen<OrderSettleSheet>());
    QVERIFY(h.app->requestBarrier());
    // The single read is the one from opening the page.
    QCOMPARE(h.app->server.count("GET", api("/pay-requests/12")), 1);
}

// Returns false if the lines sheet does not open, the line is not accepted, or the sheet fails to
// close in time. Callers wrap it in QVERIFY.
bool TstOrderSettlement::addCashLine(OrderSettleSheet *sheet)
{
    RemittSettlementsSheet *lines = OrderPageHarness::openLines(sheet->settlementSection());
    if (!lines || !OrderPageHarness::addLine(lines, RemittSettleTab::cash, QStringLiteral("100")))
        return false;
    QTest::mouseClick(lines->saveButton(), Qt::LeftButton);
    return QTest::qWaitFor([sheet] { return !sheet->settlementSection()->openSheet(); });
}

void TstOrderSettlement::unansweredSettlementWaitsForALookUp_data()
{
    // The rows come from the shared walk and must supply the answer, taken and loss columns
    // fetched by the test.
    doubt_test::addRows();
}

// Describes this sheet to the shared walk through hooks and paths, lets the walk play out the lost
// answer, then checks what the page does afterwards.
void TstOrderSettlement::unansweredSettlementWaitsForALookUp()
{
    QFETCH(int, answer);
    QFETCH(bool, taken);
    QFETCH(int, loss);
    OrderSettleSheet *sheet = openSheet();
    QVERIFY(sheet);
    QVERIFY(addCashLine(sheet));
    // The hooks may run after the sheet has closed. A QPointer turns null when its object is
    // destroyed, where a raw pointer would dangle.
    const QPointer<OrderSettleSheet> open(sheet);
    doubt_test::Sheet s;
    s.sheet = sheet;
    // Save is hidden while the settlement is out.
    s.press = [open] {
        // Does nothing when the sheet is gone or Save is hidden, so the walk can press at any
        // moment.
        if (open && open->saveButton())
            QTest::mouseClick(open->saveButton(), Qt::LeftButton);
    };
    s.idle = [open] { return open && open->saveButton(); };
    s.snacks = [this] { return h.snacks(); };
    s.postPath = api("/pay-requests/12/pay");
    // The look-up uses the same path as the page's own read, so both land in one count and have to
    // be told apart by arithmetic below.
    s.lookUpPath = api("/pay-requests/12");
    s.serveLookUp = [this](bool settled) {
        // Status 2 is enough for the settled rule, and 0 leaves the order open to settle.
        h.app->server.setRoute("GET", api("/pay-requests/12"),
                               FakeReply::json(OrderPageHarness::order({{"payStatus", settled ? 2 : 0}})));
    };
    // Taken before the walk, so that only the reads it causes are added on top.
    const int reads = h.app->server.count("GET", api("/pay-requests/12"));
    doubt_test::walk(*h.app, s, doubt_test::Answer(answer), taken, Loss(loss));
    // A failed check inside the walk returns only from the walk. Without this stop the test would
    // go on and report misleading follow-up failures.
    if (QTest::currentTestFailed())
        return;
    // Settled, found or sent: the page reads the order again (after the look-up's own read).
    const int lookUps = doubt_test::Answer(answer) == doubt_test::Answer::sendAgain ? 0 : 1;
    // With 1 read so far, sending again gives 1 + 0 + 1 = 2, and any other answer gives 1 + 1 + 1
    // = 3.
    QTRY_COMPARE(h.app->server.count("GET", api("/pay-requests/12")), reads + lookUps + 1);
    QTRY_COMPARE(m_page->body()->settleButton()->objectName(),
                 taken ? QStringLiteral("orderUnsettle") : QStringLiteral("orderSettle"));
}

void TstOrderSettlement::closedInDoubtReadsTheOrderAgain()
{
    // A dropped connection says neither yes nor no, unlike the 400 above, so closing the sheet
    // here must cause a fresh read.
    h.app->server.setRoute("POST", api("/pay-requests/12/pay"), FakeReply::dropConnection());
    OrderSettleSheet *sheet = openSheet();
    QVERIFY(sheet);
    QVERIFY(addCashLine(sheet));
    QTest::mouseClick(sheet->saveButton(), Qt::LeftButton);
    QTRY_VERIFY(doubt_test::banner(sheet));
    QTRY_VERIFY(sheet->saveButton());
    // Changed before the close, because closing triggers the read that has to find the order
    // settled.
    h.app->server.setRoute("GET", api("/pay-requests/12"), FakeReply::json(OrderPageHarness::order({{"payStatus", 2}})));
    QTest::mouseClick(sheet->closeButton(), Qt::LeftButton);
    QTRY_VERIFY(!sheet_test::isOpen<OrderSettleSheet>());
    // The settlement may have gone: the order shows what the server holds.
    QTRY_COMPARE(h.app->server.count("GET", api("/pay-requests/12")), 2);
    QTRY_COMPARE(m_page->body()->settleButton()->objectName(), QStringLiteral("orderUnsettle"));
}

void TstOrderSettlement::undoRevertsAndReloads()
{
    // The order starts out settled, so the button offers the undo from the beginning.
    h.app->server.setRoute("GET", api("/pay-requests/12"), FakeReply::json(OrderPageHarness::order({{"payStatus", 2}})));
    h.app->server.setRoute("DELETE", api("/pay-requests/12/pay"), FakeReply::json(QJsonObject{}));
    OrderFormPage *page = h.open(OrdersRoutes::paymentOrder, QVariantMap{{"number", 12}});
    QVERIFY(page);
    // Declined: nothing goes.
    std::shared_ptr<bool> answered = sheet_test::answerConfirm(false);
    // The reply to the question is arranged before the press that brings it up.
    QTest::mouseClick(page->body()->settleButton()->button(), Qt::LeftButton);
    QTRY_VERIFY(*answered);
    QVERIFY(h.app->requestBarrier());
    QCOMPARE(h.app->server.count("DELETE", api("/pay-requests/12/pay")), 0);

    // The reload after the undo must find the stock, unsettled order, so the route changes before
    // the undo is confirmed.
    h.app->server.setRoute("GET", api("/pay-requests/12"), FakeReply::json(OrderPageHarness::order()));
    // It asks about the settlement it undoes.
    const std::shared_ptr<confirm_words::Asked> asked = confirm_words::answerReading(true);
    QTest::mouseClick(page->body()->settleButton()->button(), Qt::LeftButton);
    QTRY_VERIFY(asked->answered);
    QVERIFY2(asked->words.contains(QStringLiteral("Undo this settlement?")), qPrintable(asked->words.join(u'|')));
    QTRY_COMPARE(h.app->server.count("DELETE", api("/pay-requests/12/pay")), 1);
    QTRY_VERIFY(h.snacks().contains(AppLocalizations::of().ordUnsettleSuccess()));
    // One read from opening and one after the undo; the declined attempt added none.
    QTRY_COMPARE(h.app->server.count("GET", api("/pay-requests/12")), 2);
    QTRY_COMPARE(page->body()->settleButton()->objectName(), QStringLiteral("orderSettle"));
}

// The Q_OBJECT class is declared in a .cpp, so its moc output has to be included here, after the
// class, for the test to link.
QTEST_MAIN(TstOrderSettlement)
#include "tst_order_settlement.moc"
