// The buy/sell voucher page with real widgets, opened by its route against
// the fake server.

#include "l10n/app_localizations.h"
#include "presentation/pages/trading/buy_sell/buy_sell_form_controller.h"
#include "presentation/pages/trading/common/trade_fee_fields.h"
#include "presentation/pages/trading/common/trade_rate_fields.h"
#include "presentation/pages/trading/common/trade_reference_fields.h"
#include "presentation/pages/trading/common/trade_voucher_body.h"
#include "presentation/route_names/trading_route_names.h"
#include "presentation/shared/banks/banks_account_balance_rail.h"
#include "presentation/shared/voucher/voucher_frame_bar.h"
#include "presentation/shared/fields/amount_field.h"
#include "presentation/shared/remittances/remittance_settlements_section.h"
#include "presentation/shared/remittances/remittance_settlements_sheet.h"
#include "presentation/shared/trades/trades_shared.h"
#include "presentation/widgets/custom_button.h"
#include "presentation/widgets/sheets/system_confirm.h"
#include "presentation/widgets/fields/ops_choice_bar.h"
#include "presentation/widgets/fields/system_switch_tile.h"
#include "presentation/widgets/fields/toggle_switch.h"
#include "trade_page_harness.h"

#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

namespace {
// Builds the JSON for a stored voucher as the GET route returns it. The figures agree with each
// other: 100 at rate 3.5 gives the 350 in swapedRate, and the charge of 3.5 is one percent of
// that. The reference type decides how the page treats the voucher: null gives one that can be
// unlocked for editing, while doubleTradeLegStaysLocked passes 70 to get one that cannot.
QJsonObject tradeRecord(int id, QJsonValue refresnceType = QJsonValue::Null)
{
    return QJsonObject{{"id", id},
                       {"aid", 31},
                       {"tradeType", 0},
                       {"date", "2024-03-05"},
                       {"time", "10:00:00"},
                       {"refresnceType", refresnceType},
                       {"saleBuyVoucher", QJsonObject{{"cry", 2}, {"againstCry", 1}, {"amount", 100}, {"rate", 3.5},
                                                      {"swapedRate", 350}, {"charge", 3.5}, {"againstBaseRate", 1}}}};
}

// A widget with no opacity effect is drawn fully opaque, so a missing effect reads as 1.0. A
// graphics effect of another kind also fails the cast and counts as 1.0.
double opacityOf(QWidget *widget)
{
    auto *effect = qobject_cast<QGraphicsOpacityEffect *>(widget->graphicsEffect());
    return effect ? effect->opacity() : 1.0;
}
} // namespace

class TstBuySellFormPage : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // The tests compare number text such as "3.5" literally, so the default locale is pinned
        // before any page exists instead of being taken from the machine.
        QLocale::setDefault(QLocale(QStringLiteral("en_US")));
        h.start();
    }
    // Qt Test calls this before each test slot. The tests compare absolute request counts,
    // starting from zero, so nothing may carry over from the slot before.
    void init() { h.reset(); }
    void cleanupTestCase() { h.tearDown(); }

    void railFollowsTheAccountAndEachSave();
    void loadedVoucherIsInertUntilUnlocked();
    void doubleTradeLegStaysLocked();
    void tradeTypeSwapsSettlementCurrencies();
    void baseCurrencyRateFollowsTheRate();
    void negativePercentagesAreDiscounts();
    void unansweredCreateWaitsForTheUser();

private:
    TradePageHarness h;
};

void TstBuySellFormPage::railFollowsTheAccountAndEachSave()
{
    // The id returned by the create is the one in the PUT path, so the second save of the same
    // voucher lands on the update route.
    h.app->server.setRoute("POST", api("/sale-buys"), FakeReply::json(QJsonObject{{"id", 57}}));
    h.app->server.setRoute("PUT", api("/sale-buys/57"), FakeReply::json(QJsonObject{}));
    BuySellFormPage *page = h.open(TradingRoutes::buySell);
    QVERIFY(page);
    TradeVoucherBody *body = page->body();
    // The form opens on its first field.
    QTRY_COMPARE(body->window()->focusWidget(), body->chromeBar()->numberField()->lineEdit());
    QVERIFY(!body->balanceRail()->isVisible());
    // With no account chosen there is nothing to show a balance for, so opening the page must not
    // cost a request.
    QCOMPARE(h.balanceRequests(), 0);

    QVERIFY(TradePageHarness::choose(body->accountSelect(), QStringLiteral("Karim")));
    QTRY_COMPARE(page->controller()->aid(), std::optional<qint64>(31));
    QTRY_VERIFY(body->balanceRail()->isVisible());
    QTRY_COMPARE(h.balanceRequests(), 1);

    // Keep the saved voucher on screen, then save twice.
    auto *openNew = body->openNewSwitch();
    QVERIFY(openNew);
    // Switching this off keeps voucher 57 on the page after the save. The id check and the later
    // edit both depend on that.
    QTest::mouseClick(openNew->toggle(), Qt::LeftButton);
    QTRY_VERIFY(!page->controller()->openNewAfterSave());
    TradePageHarness::type(body->rateFields()->amountField(), QStringLiteral("100"));
    // 100 / 3.5 is 28.57, which shows as 29.
    TradePageHarness::type(body->rateFields()->rateField(), QStringLiteral("3.5"));
    // The base currency against USD divides by the rate, rounded to a whole amount.
    QCOMPARE(body->rateFields()->againstAmountField()->lineEdit()->text(), QStringLiteral("29"));
    QTest::mouseClick(TradePageHarness::saveButton(body)->button(), Qt::LeftButton);
    // The id arrives with the server's answer, so waiting for it makes sure the create has
    // finished before editing starts.
    QTRY_COMPARE(page->controller()->id(), std::optional<qint64>(57));
    QTRY_COMPARE(h.balanceRequests(), 2);
    QTest::mouseClick(body->chromeBar()->editButton(), Qt::LeftButton);
    QTRY_VERIFY(TradePageHarness::saveButton(body));
    QTest::mouseClick(TradePageHarness::saveButton(body)->button(), Qt::LeftButton);
    QTRY_COMPARE(h.app->server.count("PUT", api("/sale-buys/57")), 1);
    // Three requests in total: one for choosing the account, one after the create and one after
    // the update.
    QTRY_COMPARE(h.balanceRequests(), 3);
}

void TstBuySellFormPage::loadedVoucherIsInertUntilUnlocked()
{
    h.app->server.setRoute("GET", api("/sale-buys/12"), FakeReply::json(tradeRecord(12)));
    BuySellFormPage *page = h.open(TradingRoutes::buySell, {{"number", 12}});
    QVERIFY(page);
    TradeVoucherBody *body = page->body();
    // A voucher opened by number starts locked. Its reference type is null, so the edit button is
    // offered and the notice about a dual leg stays hidden.
    QVERIFY(!body->tradeBlocks()->isEnabled());
    // Not faded: the locked values read as well as open ones.
    QCOMPARE(opacityOf(body->tradeBlocks()), 1.0);
    QVERIFY(!body->dualLegNotice()->isVisible());
    QVERIFY(body->chromeBar()->editButton()->isVisible());
    // Keys go nowhere while locked.
    QLineEdit *percent = body->feeFields()->commissionPercentField()->lineEdit();
    QTest::keyClicks(percent, QStringLiteral("1"));
    // The percent box is empty although the record carries a charge of 3.5, so a "1" here could
    // only have come from the key press.
    QCOMPARE(percent->text(), QString());

    QTest::mouseClick(body->chromeBar()->editButton(), Qt::LeftButton);
    QTRY_VERIFY(body->tradeBlocks()->isEnabled());
    QCOMPARE(opacityOf(body->tradeBlocks()), 1.0);
    TradePageHarness::type(body->feeFields()->commissionPercentField(), QStringLiteral("1"));
    // One percent of the against amount of 350 is 3.5. The commission percent box feeds the
    // controller's charge, not its commission.
    QCOMPARE(page->controller()->chargeCtrl->text(), QStringLiteral("3.5"));
    TradePageHarness::type(body->feeFields()->chargeField(), QStringLiteral("4"));
    // A charge typed by hand replaces the one worked out from the percentage: 350 + 4 = 354.
    QCOMPARE(page->controller()->received(), 354.0);
    TradePageHarness::type(body->referenceFields()->baseRateField(), QStringLiteral("2"));
    // A base rate of 2 still gives a total of 350, the against amount, and neither 200 nor 700.
    QCOMPARE(body->referenceFields()->totalField()->lineEdit()->text(), QStringLiteral("350"));
}

void TstBuySellFormPage::negativePercentagesAreDiscounts()
{
    BuySellFormPage *page = h.open(TradingRoutes::buySell);
    QVERIFY(page);
    TradeVoucherBody *body = page->body();
    BuySellFormController *c = page->controller();
    TradePageHarness::type(body->rateFields()->amountField(), QStringLiteral("100"));
    TradePageHarness::type(body->rateFields()->rateField(), QStringLiteral("4"));
    // 100 / 4 gives 25 here. The value is read back from the controller so the discount check
    // below follows whatever against amount the page holds.
    const double against = tradeParseDouble(c->swapedRateCtrl->text());
    QVERIFY(against > 0);

    // A minus leads or goes nowhere.
    AmountField *commission = body->feeFields()->commissionPercentField();
    TradePageHarness::type(commission, QStringLiteral("2-"));
    QCOMPARE(commission->lineEdit()->text(), QStringLiteral("2"));
    TradePageHarness::type(commission, QStringLiteral("-2"));
    QCOMPARE(commission->lineEdit()->text(), QStringLiteral("-2"));
    // A negative percentage must not become a negative charge. The charge is zero and the size of
    // the percentage moves to the receiving discount: 2% of 25 is 0.5.
    QCOMPARE(c->charge(), 0.0);
    QCOMPARE(c->discountRc(), 0.02 * against);

    TradePageHarness::type(body->feeFields()->chargePercentField(), QStringLiteral("-1"));
    QCOMPARE(body->feeFields()->chargePercentField()->lineEdit()->text(), QStringLiteral("-1"));
    QCOMPARE(c->commission(), 0.0);
    // The paying side mirrors this, but its percentage is taken from the amount and not from the
    // against amount: 1% of 100 is 1. The charge percent box feeds the controller's commission,
    // the reverse of the pairing above.
    QCOMPARE(c->discountPy(), 0.01 * 100);
    // The fee boxes themselves stay unsigned.
    TradePageHarness::type(body->feeFields()->chargeField(), QStringLiteral("-3"));
    QCOMPARE(body->feeFields()->chargeField()->lineEdit()->text(), QStringLiteral("3"));
}

void TstBuySellFormPage::unansweredCreateWaitsForTheUser()
{
    FakeServer &server = h.app->server;
    const QString create = api("/sale-buys");
    server.setRoute("POST", create, FakeReply::dropConnection());
    BuySellFormPage *page = h.open(TradingRoutes::buySell);
    QVERIFY(page);
    TradeVoucherBody *body = page->body();
    BuySellFormController *c = page->controller();
    QVERIFY(TradePageHarness::choose(body->accountSelect(), QStringLiteral("Karim")));
    QTRY_COMPARE(c->aid(), std::optional<qint64>(31));
    TradePageHarness::type(body->rateFields()->amountField(), QStringLiteral("100"));
    TradePageHarness::type(body->rateFields()->rateField(), QStringLiteral("3.5"));

    // The hold has to be in place before Save is pressed, so that the create is caught in flight
    // and the busy state can be examined.
    FakeHold held = server.hold("POST", create);
    QTest::mouseClick(TradePageHarness::saveButton(body)->button(), Qt::LeftButton);
    QTRY_COMPARE(held.caught(), 1);
    // The frame waits for the save.
    QVERIFY(c->busy());
    VoucherFrameBar *bar = body->chromeBar();
    QVERIFY(!bar->newButton()->isEnabled());
    QVERIFY(!bar->previousButton()->isEnabled());
    QTest::mouseClick(bar->newButton(), Qt::LeftButton);
    // The press on the disabled New button must leave the form alone. The typed amount would be
    // gone if a new voucher had opened.
    QCOMPARE(c->amountCtrl->text(), QStringLiteral("100"));
    // Once released, the request meets the dropped connection set up above. The client cannot tell
    // whether the voucher was stored, so the controller marks the create as in doubt, keeps the
    // input and enables the frame again.
    held.release();
    QTRY_COMPARE(c->errorText(), AppLocalizations::of().voucherCreateUnanswered());
    QVERIFY(c->createInDoubt());
    QVERIFY(bar->newButton()->isEnabled());
    QCOMPARE(c->amountCtrl->text(), QStringLiteral("100"));
    // The network stack does not send it again on its own.
    const int sent = server.count("POST", create);
    QCOMPARE(sent, 1);

    // Nothing more goes until the user says to save again.
    server.setRoute("POST", create, FakeReply::json(QJsonObject{{"id", 58}}));
    // The route would now succeed, so only the confirmation stands between this press and a second
    // create, which could store the voucher twice.
    QTest::mouseClick(TradePageHarness::saveButton(body)->button(), Qt::LeftButton);
    ConfirmDialog *ask = sheet_test::waitFor<ConfirmDialog>();
    QVERIFY(ask);
    QVERIFY(h.app->requestBarrier());
    // The count is read after the barrier, because a request still on its way would otherwise be
    // missed and the check would pass too early.
    QCOMPARE(server.count("POST", create), sent);
    QTest::mouseClick(ask->confirmButton(), Qt::LeftButton);
    // Only the confirmed attempt counts as a save. The unanswered one left the counter at zero,
    // and the success clears the doubt.
    QTRY_COMPARE(c->saveCount(), 1);
    QCOMPARE(server.count("POST", create), sent + 1);
    QVERIFY(!c->createInDoubt());
}

void TstBuySellFormPage::doubleTradeLegStaysLocked()
{
    // The same voucher as in the unlocking test, except for the reference type. That value alone
    // turns on the notice and takes away the edit button.
    h.app->server.setRoute("GET", api("/sale-buys/12"), FakeReply::json(tradeRecord(12, 70)));
    BuySellFormPage *page = h.open(TradingRoutes::buySell, {{"number", 12}});
    QVERIFY(page);
    TradeVoucherBody *body = page->body();
    QVERIFY(body->dualLegNotice()->isVisible());
    QCOMPARE(body->dualLegNotice()->text(), AppLocalizations::of().trLockedDualLeg());
    QVERIFY(!body->chromeBar()->editButton()->isVisible());
    QVERIFY(!body->tradeBlocks()->isEnabled());
    // Save and print remain on the page while delete is absent, so the lock shows in Save being
    // disabled and not in it being missing.
    QVERIFY(TradePageHarness::saveButton(body));
    QVERIFY(TradePageHarness::printOffered(body));
    QVERIFY(!TradePageHarness::deleteButton(body));
    // Locked: Save takes no press.
    QVERIFY(!TradePageHarness::saveButton(body)->button()->isEnabled());
    QTest::mouseClick(TradePageHarness::saveButton(body)->button(), Qt::LeftButton);
    QVERIFY(h.app->requestBarrier());
    QCOMPARE(h.app->server.count("PUT", api("/sale-buys/12")), 0);
}

void TstBuySellFormPage::tradeTypeSwapsSettlementCurrencies()
{
    BuySellFormPage *page = h.open(TradingRoutes::buySell);
    QVERIFY(page);
    TradeVoucherBody *body = page->body();
    // Gives the receiving currency first and the paying one second. The sections are fetched anew
    // on each call, so a retry after the trade type changes does not use old pointers. A missing
    // section yields an empty value, which fails the comparison instead of crashing.
    const auto defaults = [body] {
        RemittSettlementsSection *receive = body->receiveSettlements();
        RemittSettlementsSection *pay = body->paySettlements();
        return QList<std::optional<qint64>>{receive ? receive->defaultCurrencyId() : std::nullopt,
                                            pay ? pay->defaultCurrencyId() : std::nullopt};
    };
    // Selling: the firm receives the against currency and pays the currency.
    QCOMPARE(defaults(), (QList<std::optional<qint64>>{2, 1}));
    auto *choice = body->tradeTypeBar();
    QVERIFY(choice);
    QTest::mouseClick(choice->chips().at(1), Qt::LeftButton);
    QTRY_COMPARE(page->controller()->tradeType(), 1);
    // Switching the type swaps the pair from 2, 1 to 1, 2. The extra parentheses keep the commas
    // in the braces from splitting the macro's arguments.
    QTRY_COMPARE(defaults(), (QList<std::optional<qint64>>{1, 2}));
}

void TstBuySellFormPage::baseCurrencyRateFollowsTheRate()
{
    BuySellFormPage *page = h.open(TradingRoutes::buySell);
    QVERIFY(page);
    TradeVoucherBody *body = page->body();
    QCOMPARE(page->controller()->cry(), std::optional<qint64>(1));
    // While the voucher's currency is the base currency, its base rate is the trade rate itself,
    // so the box is filled from there and takes no input.
    QVERIFY(!body->referenceFields()->baseRateField()->isEnabled());
    TradePageHarness::type(body->rateFields()->amountField(), QStringLiteral("1000"));
    TradePageHarness::type(body->rateFields()->rateField(), QStringLiteral("3.25"));
    QCOMPARE(body->referenceFields()->baseRateField()->lineEdit()->text(), QStringLiteral("3.25"));
    // The total is the typed amount itself. Going back through the rounded against amount would
    // drift: 1000 / 3.25 rounds to 308, and 308 at 3.25 is 1001.
    QCOMPARE(body->referenceFields()->totalField()->lineEdit()->text(), QStringLiteral("1000"));
    // Another currency frees the box again.
    QVERIFY(TradePageHarness::choose(body->rateFields()->currencySelect(), QStringLiteral("USD")));
    QTRY_VERIFY(body->referenceFields()->baseRateField()->isEnabled());
}

// The test class is declared in this source file, so its moc output has to be included here for
// the Q_OBJECT code to be compiled and linked.
QTEST_MAIN(TstBuySellFormPage)
#include "tst_buy_sell_form_page.moc"
