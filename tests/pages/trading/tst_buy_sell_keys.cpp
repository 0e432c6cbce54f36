// The buy/sell voucher filled and saved by keys alone: Tab from the first
// field, a choice in every select, the amounts and the descriptions, Enter on
// Save; the request body is checked in the fake server.

#include "l10n/localization_scope.h"
#include "presentation/pages/trading/common/trade_rate_fields.h"
#include "presentation/pages/trading/common/trade_sender_fields.h"
#include "presentation/pages/trading/common/trade_voucher_body.h"
#include "presentation/route_names/trading_route_names.h"
#include "presentation/shared/voucher/voucher_frame_bar.h"
#include "presentation/shared/fields/amount_field.h"
#include "presentation/widgets/custom_button.h"
#include "presentation/widgets/fields/toggle_switch.h"
#include "keyboard_driver.h"
#include "trade_page_harness.h"

#include <QPlainTextEdit>
#include <QtTest>

using namespace keyboard_test;

// Fills in the buy/sell form with key presses, then checks the posted voucher, the Tab order after
// a change of account, and the focus after a switch is turned. One harness serves the tests: it is
// started once, reset before a test runs and torn down at the end. A test opens the page through
// the harness, acts on the widgets with the keyboard helpers, and reads the outcome from the
// controller or the fake server. Effects that come through the event loop, such as focus, account
// and requests, are awaited with the QTRY macros.
class TstBuySellKeys : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        h.start();
        // Qt gives keyboard focus to widgets of the active window, so the tests cannot begin
        // before this one is active. A failure here makes QtTest skip the test functions.
        h.root.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&h.root));
    }
    // The request counts compared with 1 below rely on this reset, since both language rows run on
    // the same harness.
    void init() { h.reset(); }
    void cleanupTestCase() { h.tearDown(); }

    void savedByKeysAlone_data();
    void savedByKeysAlone();
    void tabFollowsTheScreenAfterAChoice();
    void ownBehalfKeepsTheFocus();

private:
    TradePageHarness h;
};

void TstBuySellKeys::savedByKeysAlone_data()
{
    QTest::addColumn<QString>("language");
    QTest::newRow("English") << "en";
    QTest::newRow("Persian") << "fa";
}

void TstBuySellKeys::savedByKeysAlone()
{
    QFETCH(QString, language);
    LocalizationScope::instance()->setLocale(language);
    qApp->setLayoutDirection(language == QLatin1String("fa") ? Qt::RightToLeft : Qt::LeftToRight);
    // The guard also runs when a failed QVERIFY returns early, so the Persian row cannot leave its
    // language and right-to-left layout to the next test.
    const auto restore = qScopeGuard([] {
        LocalizationScope::instance()->setLocale(QStringLiteral("en"));
        qApp->setLayoutDirection(Qt::LeftToRight);
    });
    h.app->server.setRoute("POST", api("/sale-buys"), FakeReply::json(QJsonObject{{"id", 57}}));
    // Created before the page opens, so the zero presses checked at the end cover the whole test.
    const MouseWatch mouse;
    BuySellFormPage *page = h.open(TradingRoutes::buySell);
    QVERIFY(page);
    TradeVoucherBody *body = page->body();
    QTRY_VERIFY(hasFocusIn(body->chromeBar()->numberField()));

    QVERIFY(choose(body->accountSelect(), QStringLiteral("kar")));
    QTRY_COMPARE(page->controller()->aid(), std::optional<qint64>(31));
    QVERIFY(choose(body->rateFields()->currencySelect(), QStringLiteral("usd")));
    QVERIFY(fill(body->rateFields()->amountField()->lineEdit(), QStringLiteral("100")));
    QVERIFY(fill(body->rateFields()->rateField()->lineEdit(), QStringLiteral("3.5")));
    // Tab leaves a description box; Ctrl+Enter types a new line in it.
    QVERIFY(fill(body->descriptionField()->textEdit(), QStringLiteral("first")));
    // This must add a line break and keep the focus in the box: the text typed next has to arrive
    // as "first\nline" in the request.
    press(Qt::Key_Return, Qt::ControlModifier);
    type(QStringLiteral("line"));
    press(Qt::Key_Tab);
    QVERIFY(hasFocusIn(body->descriptionPublicField()));
    type(QStringLiteral("shown"));
    press(Qt::Key_Tab);
    QVERIFY(!hasFocusIn(body->descriptionPublicField()));
    QVERIFY(pressButton(TradePageHarness::saveButton(body)->button()));

    // The save runs on after the key press, hence the wait. The count must be exactly 1, so a
    // single Enter that sent the voucher twice would fail.
    QTRY_COMPARE(h.app->server.count("POST", api("/sale-buys")), 1);
    const QJsonObject sent = h.app->server.requests("POST", api("/sale-buys")).first().json().toObject();
    QCOMPARE(sent.value("aid").toInteger(), 31);
    const QJsonObject trade = sent.value("saleBuyVoucher").toObject();
    QCOMPARE(trade.value("cry").toInteger(), 2);
    QCOMPARE(trade.value("amount").toDouble(), 100.0);
    QCOMPARE(sent.value("description").toString(), QStringLiteral("first\nline"));
    QCOMPARE(sent.value("descriptionPublic").toString(), QStringLiteral("shown"));
    // Open-new is on: the new voucher starts where the form opened.
    QVERIFY(page->controller()->openNewAfterSave());
    QTRY_VERIFY(hasFocusIn(body->chromeBar()->numberField()));
    // The focus is checked again after the barrier, so a late reply that moved it would be
    // noticed.
    QVERIFY(h.app->requestBarrier());
    QVERIFY(hasFocusIn(body->chromeBar()->numberField()));
    QCOMPARE(mouse.presses(), 0);
}

void TstBuySellKeys::tabFollowsTheScreenAfterAChoice()
{
    BuySellFormPage *page = h.open(TradingRoutes::buySell);
    QVERIFY(page);
    TradeVoucherBody *body = page->body();
    // With an account chosen, its balance rail shows in the side panel.
    QVERIFY(choose(body->accountSelect(), QStringLiteral("kar")));
    QTRY_COMPARE(page->controller()->aid(), std::optional<qint64>(31));
    QTRY_COMPARE(h.balanceRequests(), 1);
    // The walk is recorded as the list of widgets Tab reached. indexOf() gives -1 for a widget not
    // reached, so the comparisons with 0 also prove that the box is in the walk.
    const QList<QWidget *> before = tabWalk(16);
    // The account, then the currency lower on the screen.
    QVERIFY(before.indexOf(body->rateFields()->currencySelect()->box()) > 0);
    QVERIFY(before.indexOf(body->rateFields()->currencySelect()->box())
            < before.indexOf(body->rateFields()->amountField()->lineEdit()));

    QVERIFY(tabTo(body->accountSelect()->box()) >= 0);
    QVERIFY(chooseInFocusedSelect(QStringLiteral("lale")));
    QTRY_COMPARE(page->controller()->aid(), std::optional<qint64>(32));
    QTRY_COMPARE(h.balanceRequests(), 2);
    // From the trade on, the same controls in the same order.
    const QList<QWidget *> after = tabWalk(16);
    // (The balance rail may show other buttons while it loads.)
    const qsizetype from = before.indexOf(body->rateFields()->currencySelect()->box());
    const qsizetype fromAfter = after.indexOf(body->rateFields()->currencySelect()->box());
    QVERIFY(from > 0 && fromAfter > 0);
    // The two walks may reach the currency box at different steps, so the tails are compared over
    // the shorter length. With the box at 4 in one walk of 16 and at 6 in the other, 12 and 10
    // entries remain and 10 are compared.
    const qsizetype shared = qMin(before.size() - from, after.size() - fromAfter);
    QCOMPARE(after.mid(fromAfter, shared), before.mid(from, shared));
}

void TstBuySellKeys::ownBehalfKeepsTheFocus()
{
    BuySellFormPage *page = h.open(TradingRoutes::buySell);
    QVERIFY(page);
    TradeVoucherBody *body = page->body();
    ToggleSwitch *owner = body->senderFields()->ownerSwitch()->toggle();
    QVERIFY(tabTo(owner) >= 0);
    // The starting value is read, not assumed, so the test holds whichever way the form opens.
    const bool was = page->controller()->isOwner();
    press(Qt::Key_Space);
    QTRY_COMPARE(page->controller()->isOwner(), !was);
    QVERIFY(owner->hasFocus());
    QCOMPARE(owner->isChecked(), !was);
}

QTEST_MAIN(TstBuySellKeys)
#include "tst_buy_sell_keys.moc"
