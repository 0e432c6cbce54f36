// The cash buy/sell voucher: its own calculation, base rate, cash boxes and
// requests, against the fake server.

#include "app_language.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/trading/cash_buy_sell/cash_buy_sell_form_controller.h"
#include "presentation/pages/trading/common/trade_fee_fields.h"
#include "presentation/pages/trading/common/trade_rate_fields.h"
#include "presentation/pages/trading/common/trade_sender_fields.h"
#include "presentation/pages/trading/common/trade_voucher_body.h"
#include "presentation/route_names/trading_route_names.h"
#include "presentation/shared/fields/amount_field.h"
#include "presentation/widgets/fields/system_switch_tile.h"
#include "presentation/widgets/fields/toggle_switch.h"
#include "trade_page_harness.h"

#include <QtTest>

namespace {
// Checks the cash variant of the buy/sell voucher, partly through an opened page and partly
// through a controller without a page. Controller tests get theirs from start(), which runs the
// start-up and waits for loading to end, so replies the start-up needs must be set on the fake
// server first. Tests then set fields and call the change handlers by hand, as the widgets are not
// there to do it. Results are read from the controller or from the JSON body the server recorded.
// After a test the controller is destroyed before the language settings are put back.
const AppLocalizations &l10n()
{
    return AppLocalizations::of();
}
} // namespace

class TstCashBuySellForm : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Fixes the default locale, so code that formats through it writes "2.5" with a point
        // whatever the machine's own settings are.
        QLocale::setDefault(QLocale(QStringLiteral("en_US")));
        h.start();
    }
    void init() { h.reset(); }
    void cleanup()
    {
        // QtTest runs cleanup() after a failed test too, so a controller cannot live on into the
        // next test or past the harness's teardown.
        m_controller.reset();
        app_language::reset();
    }
    void cleanupTestCase() { h.tearDown(); }

    void newVoucherOnTheFirstBoxOnOwnBehalf();
    void againstAmountStaysUnrounded();
    void payableAndReceived_data();
    void payableAndReceived();
    void baseRateFromTheDefaultRates_data();
    void baseRateFromTheDefaultRates();
    void emptyBaseRateIsRefused();
    void loadedBoxMissingFromTheListJoinsIt();
    void requestsUseTheCashPaths();
    // The rows come from the shared language helper and must fill the columns language, calendar
    // and dateShow, which the test fetches.
    void dateShowIsSentInItsOwnForm_data() { app_language::addDateRows(); }
    void dateShowIsSentInItsOwnForm();

private:
    // Starts a controller, for a new voucher without an id or for a stored one with it.
    // m_controller owns the result, so the returned pointer is good until the next start() or
    // cleanup(). When loading does not end in time a warning is logged and the controller is still
    // returned, so the trouble then shows in the test's own comparisons.
    CashBuySellFormController *start(std::optional<qint64> id = {})
    {
        auto *controller = new CashBuySellFormController(id, std::nullopt);
        m_controller.reset(controller);
        controller->onInit();
        if (!QTest::qWaitFor([controller] { return !controller->loading(); }))
            qWarning("start-up did not end");
        return controller;
    }

    TradePageHarness h;
    // Declared after the harness, so C++ destroys it first.
    std::unique_ptr<CashBuySellFormController> m_controller;
};

void TstCashBuySellForm::newVoucherOnTheFirstBoxOnOwnBehalf()
{
    BuySellFormPage *page = h.open(TradingRoutes::cashBuySell);
    QVERIFY(page);
    // Nothing has been chosen yet: 51 is the box the form took by itself.
    QCOMPARE(page->controller()->aid(), std::optional<qint64>(51));
    TradeVoucherBody *body = page->body();
    auto *owner = body->senderFields()->ownerSwitch();
    QVERIFY(owner);
    QVERIFY(owner->toggle()->isChecked());
    // Neither percentages nor settlement lines in this variant.
    QVERIFY(!body->feeFields()->commissionPercentField());
    QVERIFY(!body->receiveSettlements());
}

void TstCashBuySellForm::againstAmountStaysUnrounded()
{
    h.app->server.setRoute("POST", api("/sale-buys/cash"), FakeReply::json(QJsonObject{{"id", 70}}));
    BuySellFormPage *page = h.open(TradingRoutes::cashBuySell);
    QVERIFY(page);
    TradeVoucherBody *body = page->body();
    // USD against the base currency: the amount is multiplied by the rate.
    page->controller()->onCryChanged(2);
    page->controller()->onAgainstCryChanged(1);
    // 5 × 0.5 = 2.5 is picked because rounding to a whole number would change it. Both the text
    // shown and the number sent are checked, since either could be rounded on its own.
    TradePageHarness::type(body->rateFields()->amountField(), QStringLiteral("5"));
    TradePageHarness::type(body->rateFields()->rateField(), QStringLiteral("0.5"));
    QCOMPARE(body->rateFields()->againstAmountField()->lineEdit()->text(), QStringLiteral("2.5"));
    // run() carries the save through to its end, so the recorded request can be read straight away
    // without waiting.
    TestApp::run(page->controller()->save());
    const QJsonObject sent = h.app->server.requests("POST", api("/sale-buys/cash")).first().json().toObject();
    QCOMPARE(sent.value("swapedRate").toDouble(), 2.5);
}

// The amount is 100 and the against amount 100 × 3.5 = 350; the commission of 1 belongs to the
// first and the charge of 2 to the second. Selling gives 100 - 1 = 99 payable and 350 + 2 = 352
// received. Buying turns both signs: 100 + 1 = 101 and 350 - 2 = 348.
void TstCashBuySellForm::payableAndReceived_data()
{
    QTest::addColumn<int>("tradeType");
    QTest::addColumn<double>("payable");
    QTest::addColumn<double>("received");
    QTest::newRow("selling") << 0 << 99.0 << 352.0;
    QTest::newRow("buying") << 1 << 101.0 << 348.0;
}

void TstCashBuySellForm::payableAndReceived()
{
    QFETCH(int, tradeType);
    QFETCH(double, payable);
    QFETCH(double, received);
    CashBuySellFormController *c = start();
    c->onCryChanged(2);
    c->onAgainstCryChanged(1);
    c->amountCtrl->setText("100");
    c->rateCtrl->setText("3.5");
    // Setting the text is followed by an explicit call of the handler, which works out the against
    // amount. The fees are entered after this, so 350 is checked before they play a part.
    c->onAmountChanged();
    QCOMPARE(c->swapedRateCtrl->text(), QStringLiteral("350"));
    c->chargeCtrl->setText("2");
    c->commissionCtrl->setText("1");
    // Comes after the fees, so the figures checked below are those for this trade type with both
    // fees entered.
    c->onTradeTypeChanged(tradeType);
    QCOMPARE(c->payable(), payable);
    QCOMPARE(c->received(), received);
    // The fees stay as typed.
    QCOMPARE(c->chargeCtrl->text(), QStringLiteral("2"));
}

// The trade type decides which currency's rate is read, and the first positive rate is taken, with
// the buy rate before the middle one. Selling reads currency 2, whose buy rate is 0, so the middle
// rate 41.5 is used and not the sell rate 43. Buying reads currency 3 and takes its buy rate 7
// before the middle rate 8. A lone rate of -3 leaves the field empty.
void TstCashBuySellForm::baseRateFromTheDefaultRates_data()
{
    QTest::addColumn<int>("tradeType");
    QTest::addColumn<QJsonArray>("rates");
    QTest::addColumn<QString>("baseRate");
    const QJsonArray rates{QJsonObject{{"cry", 2}, {"aid", 0}, {"buyRate", 0}, {"midRate", 41.5}, {"sellRate", 43}},
                           QJsonObject{{"cry", 3}, {"aid", 4}, {"buyRate", 7}, {"midRate", 8}}};
    QTest::newRow("selling reads the currency") << 0 << rates << "41.5";
    QTest::newRow("buying reads the against currency") << 1 << rates << "7";
    QTest::newRow("negative ignored") << 0 << QJsonArray{QJsonObject{{"cry", 2}, {"buyRate", -3}}} << "";
}

void TstCashBuySellForm::baseRateFromTheDefaultRates()
{
    QFETCH(int, tradeType);
    QFETCH(QJsonArray, rates);
    QFETCH(QString, baseRate);
    // Set before start(), so the rates are in place whenever the controller asks for them.
    h.app->server.setRoute("GET", api("/default-rates"), FakeReply::json(rates));
    CashBuySellFormController *c = start();
    c->onCryChanged(2);
    c->onAgainstCryChanged(3);
    // The currency changes above may already have filled the field. Clearing it makes sure the
    // text compared comes from the change of trade type.
    c->baseMountCtrl->clear();
    c->onTradeTypeChanged(tradeType);
    QCOMPARE(c->baseMountCtrl->text(), baseRate);
}

void TstCashBuySellForm::emptyBaseRateIsRefused()
{
    CashBuySellFormController *c = start();
    // Neither 2 nor 3 is the base currency, which has id 1 in these tests, so the trade needs a
    // base rate.
    c->onCryChanged(2);
    c->onAgainstCryChanged(3);
    c->amountCtrl->setText("100");
    c->rateCtrl->setText("3.5");
    c->onAmountChanged();
    // Cleared last, after the amounts are worked out, so that no earlier handler can fill it again
    // before the save.
    c->baseMountCtrl->clear();
    TestApp::run(c->save());
    // The refusal must show in the controller's error text and in a snack bar, and must come
    // before the request: the POST count stays 0.
    QCOMPARE(c->errorText(), l10n().trAgainstBaseRate());
    QTRY_COMPARE(h.snacks(), QStringList{l10n().trAgainstBaseRate()});
    QCOMPARE(h.app->server.count("POST", api("/sale-buys/cash")), 0);
}

void TstCashBuySellForm::loadedBoxMissingFromTheListJoinsIt()
{
    // The voucher names box 58, which the list of boxes lacks. The controller has to ask for that
    // account once to learn its name, then append it, so that the loaded voucher can show its own
    // box.
    h.app->server.setRoute("GET", api("/sale-buys/9"),
                           FakeReply::json(QJsonObject{{"id", 9}, {"aid", 58}, {"saleBuyVoucher", QJsonObject{}}}));
    h.app->server.setRoute("GET", api("/ac-tables/58"), FakeReply::json(QJsonObject{{"name", "Old box"}}));
    CashBuySellFormController *c = start(9);
    QCOMPARE(h.app->server.count("GET", api("/ac-tables/58")), 1);
    QCOMPARE(c->accounts().last(), (LookupItem{58, "Old box"}));
    QCOMPARE(c->aid(), std::optional<qint64>(58));
}

// Takes one voucher through its life: created, loaded, edited and deleted. Creating and editing go
// to the cash paths, while the other two use the general ones.
void TstCashBuySellForm::requestsUseTheCashPaths()
{
    // Signed in as user 42: the trade is booked to that user.
    TestApp::run(h.app->session()->saveSession("A1", h.app->apiBase(), "R1", SessionUser{42, "nima", {}, 3}));
    FakeServer &s = h.app->server;
    s.setRoute("POST", api("/sale-buys/cash"), FakeReply::json(QJsonObject{{"id", 70}}));
    s.setRoute("PUT", api("/sale-buys/cash/70"), FakeReply::json(QJsonObject{}));
    s.setRoute("GET", api("/sale-buys/70"),
               FakeReply::json(QJsonObject{{"id", 70}, {"aid", 51}, {"chargePrcnt", 2},
                                           {"saleBuyVoucher", QJsonObject{{"cry", 2}, {"againstCry", 1},
                                                                          {"amount", 5}, {"rate", 0.5},
                                                                          {"swapedRate", 2.5}, {"againstBaseRate", 1}}}}));
    s.setRoute("DELETE", api("/sale-buys/70"), FakeReply::json(QJsonObject{}));
    CashBuySellFormController *c = start();
    // With open-new on, the form would begin another voucher after the save. Turned off, it stays
    // on this one for the steps that follow.
    c->setOpenNewAfterSave(false);
    c->onCryChanged(2);
    c->onAgainstCryChanged(1);
    c->amountCtrl->setText("5");
    c->rateCtrl->setText("0.5");
    c->onAmountChanged();
    c->commissionPrcntCtrl->setText("1.5");
    c->chargeCtrl->setText("0.25");
    c->setDate(QStringLiteral("2024-03-05"));
    c->setTime(QStringLiteral("09:05:07"));
    c->benefNameCtrl->setText("Reza");
    TestApp::run(c->save());
    const QJsonObject sent = s.requests("POST", api("/sale-buys/cash")).first().json().toObject();
    // The whole object is compared, so an extra or missing key fails as well as a wrong value.
    // Fields left untouched must still be sent with their defaults, such as empty texts, zeros and
    // nulls. Among the derived values, swapedRate is 5 × 0.5 = 2.5, datetime joins date and time
    // with a T, and againstBaseRate is 1 though it was not typed, as the against currency is the
    // base one.
    const QJsonObject expected{
        {"period", 1},          {"brid", 3},
        {"aid", 51},            {"tradeType", 0},
        {"amount", 5},          {"cry", 2},
        {"sign", 0},            {"rate", 0.5},
        {"againstCry", 1},      {"againstBaseRate", 1},
        {"swapedAgainst", 0.5}, {"swapedRate", 2.5},
        {"dateShow", "1402/12/15"}, // the profile's Jalali calendar
        {"time", "09:05:07"},   {"date", "2024-03-05"},
        {"datetime", "2024-03-05T09:05:07"},
        {"payType", 0},         {"receiveType", 0},
        {"refresnceId", QJsonValue::Null},
        {"refresnceType", QJsonValue::Null},
        {"vatValue", 0},        {"description", ""},
        {"descriptionPublic", ""},
        {"isPending", 0},       {"identityId", 0},
        {"userId", 42},         {"isOwner", 1},
        {"beneficiaryId", 0},   {"charge", 0.25},
        {"commission", 0},      {"discountRc", 0},
        {"discountPy", 0},      {"chargePrcnt", 0},
        {"commissionPrcnt", 1.5},
        {"beneficiary", QJsonObject{{"name", "Reza"}, {"idCode", ""}, {"phone", ""}, {"address", ""},
                                    {"bankAcNo", ""}, {"bankCard", ""}, {"bankName", ""}, {"bankSwift", ""},
                                    {"bankAddress", ""}}},
    };
    QCOMPARE(sent, expected);

    // Loaded, edited and deleted: GET and DELETE stay on the shared path.
    c->numberController()->setText("70");
    TestApp::run(c->loadVoucher());
    // A count of 1 also shows that the save before it did not load the voucher again by itself.
    QCOMPARE(s.count("GET", api("/sale-buys/70")), 1);
    QCOMPARE(c->chargePrcntCtrl->text(), QStringLiteral("2"));
    c->unlockEdit();
    c->descriptionCtrl->setText("changed");
    TestApp::run(c->save());
    const QJsonObject updated = s.requests("PUT", api("/sale-buys/cash/70")).first().json().toObject();
    QCOMPARE(updated.value("description").toString(), QStringLiteral("changed"));
    // The percentage was loaded and not touched, so an edit of the description must send it back
    // unchanged.
    QCOMPARE(updated.value("chargePrcnt").toDouble(), 2.0);
    QCOMPARE(updated.value("swapedRate").toDouble(), 2.5);
    // The answer has to be ready beforehand, because run() does not return until the delete, with
    // its question, has ended.
    sheet_test::answerConfirm(true);
    TestApp::run(c->deleteRecord());
    QCOMPARE(s.count("DELETE", api("/sale-buys/70")), 1);
}

// Whatever the language shows, the voucher's display date goes as the
// server keeps it: the user's calendar in ASCII digits.
void TstCashBuySellForm::dateShowIsSentInItsOwnForm()
{
    QFETCH(QString, language);
    QFETCH(int, calendar);
    QFETCH(QString, dateShow);
    // Language and calendar are set before the controller starts, so the start-up already runs
    // under them.
    app_language::use(language);
    app_language::useCalendar(calendar);
    h.app->server.setRoute("POST", api("/sale-buys/cash"), FakeReply::json(QJsonObject{{"id", 70}}));
    CashBuySellFormController *c = start();
    c->onCryChanged(2);
    c->onAgainstCryChanged(1);
    c->amountCtrl->setText("5");
    c->rateCtrl->setText("0.5");
    c->onAmountChanged();
    // In the Jalali calendar this is the fifth day of 1403, just after the new year, so a slip at
    // the turn of the year would show.
    c->setDate(QStringLiteral("2024-03-24"));
    TestApp::run(c->save());
    QCOMPARE(h.app->server.count("POST", api("/sale-buys/cash")), 1);
    const QJsonObject sent = h.app->server.requests("POST", api("/sale-buys/cash")).first().json().toObject();
    QCOMPARE(sent.value("dateShow").toString(), dateShow);
    // The plain date must stay the Gregorian one whatever calendar the display date uses.
    QCOMPARE(sent.value("date").toString(), QStringLiteral("2024-03-24"));
}

QTEST_MAIN(TstCashBuySellForm)
#include "tst_cash_buy_sell_form.moc"
