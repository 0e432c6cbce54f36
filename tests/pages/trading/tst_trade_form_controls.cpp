// The trade voucher forms' controls pressed as a user does, each followed to
// what the controller holds and what a save sends: the sign bar, the against
// currency, the double trade's rate type and intermediaries, the permission
// resource behind each form's Save, and a save held in the fake server while
// the frame's buttons are pressed.

#include "l10n/app_localizations.h"
#include "presentation/pages/trading/common/trade_rate_fields.h"
#include "presentation/pages/trading/common/trade_reference_fields.h"
#include "presentation/pages/trading/common/trade_voucher_body.h"
#include "presentation/pages/trading/double_buy_sell/commission_receiver.h"
#include "presentation/pages/trading/double_buy_sell/double_buy_sell_form_body.h"
#include "presentation/pages/trading/double_buy_sell/double_buy_sell_form_controller.h"
#include "presentation/pages/trading/double_buy_sell/double_buy_sell_form_page.h"
#include "presentation/pages/trading/double_buy_sell/dual_kpi_strip.h"
#include "presentation/route_names/trading_route_names.h"
#include "presentation/shared/voucher/voucher_frame_bar.h"
#include "presentation/shared/fields/amount_field.h"
#include "presentation/widgets/custom_button.h"
#include "presentation/widgets/fields/ops_rate_sign_bar.h"
#include "presentation/widgets/page/system_accordion.h"
#include "presentation/widgets/sheets/system_confirm.h"
#include "trade_page_harness.h"

#include <QLabel>
#include <QPushButton>
#include <QtTest>

namespace {
// The shown widget of type T under root (a rebuilt one may still wait for its deletion).
template<typename T>
T *shown(QWidget *root)
{
    // findChildren() walks the whole subtree, and isHidden() is true only for a widget that was
    // itself hidden, so one that is merely under a hidden parent still counts. The first match
    // wins, so root has to be narrow enough to hold one shown T. Null means none is there yet,
    // which callers wait on.
    for (T *widget : root->findChildren<T *>()) {
        if (!widget->isHidden())
            return widget;
    }
    return nullptr;
}

// The shown search select under root whose caption reads label.
SystemSearchSelect *shownSelect(QWidget *root, const QString &label)
{
    // The caption has to be a direct child label of the select and match the label in full, so a
    // required field needs its " *" in the label as well. Labels deeper inside, such as the one
    // showing the chosen value, are not compared.
    for (SystemSearchSelect *select : root->findChildren<SystemSearchSelect *>()) {
        if (select->isHidden())
            continue;
        for (QLabel *caption : select->findChildren<QLabel *>(Qt::FindDirectChildrenOnly)) {
            if (caption->text() == label)
                return select;
        }
    }
    return nullptr;
}

// The bar is made again on each choice; the new one shows once the loop has run.
bool pressChip(QWidget *root, int index)
{
    // The wait fills bar as a side effect, and the index is checked only once a bar was found,
    // since || stops at a failed wait. True means the chip was clicked, not that the choice took
    // hold: callers follow up with QTRY_COMPARE on the controller.
    OpsRateSignBar *bar = nullptr;
    if (!QTest::qWaitFor([&] { return (bar = shown<OpsRateSignBar>(root)) != nullptr; }) || index >= bar->chips().size())
        return false;
    QTest::mouseClick(bar->chips().at(index), Qt::LeftButton);
    return true;
}

// Wraps a figure in the Unicode left-to-right isolate (U+2066) and its closing mark (U+2069), as
// the chips display it. "250" becomes five characters, so comparing a label with the plain text
// would fail.
QString shownText(const QString &value)
{
    return QChar(0x2066) + value + QChar(0x2069);
}

// Account, amount 100 at rate 4, and a base rate where the form asks for one.
bool fillTrade(BuySellFormPage *page)
{
    // An account the controller already holds is left alone; otherwise one is chosen through the
    // select as a user would. False means that no account could be chosen or that none reached the
    // controller, so callers wrap this in QVERIFY or turn it into a null page.
    TradeVoucherBody *body = page->body();
    if (!page->controller()->aid() && !TradePageHarness::choose(body->accountSelect(), QStringLiteral("Karim")))
        return false;
    if (!QTest::qWaitFor([page] { return page->controller()->aid().has_value(); }))
        return false;
    // 100 at rate 4 is what the sign test counts on: 100 × 4 = 400 when multiplying and 100 / 4 =
    // 25 when dividing. Changing either figure means changing the expected amounts in
    // signBarSetsTheSign_data().
    TradePageHarness::type(body->rateFields()->amountField(), QStringLiteral("100"));
    TradePageHarness::type(body->rateFields()->rateField(), QStringLiteral("4"));
    // The cash variant books the against amount at a base rate of its own.
    AmountField *baseRate = body->referenceFields()->baseRateField();
    // A disabled field means that the form takes no base rate, and text already in it is kept, so
    // 1 goes only into an empty field that can be edited.
    if (baseRate->isEnabled() && baseRate->lineEdit()->text().isEmpty())
        TradePageHarness::type(baseRate, QStringLiteral("1"));
    return true;
}

// Gives an empty object when nothing was posted to the path, and reading a missing key from that
// yields defaults instead of failing. Wait for the request count first, then read the body.
QJsonObject lastBody(const FakeServer &server, const QString &path)
{
    const QList<RecordedRequest> sent = server.requests("POST", path);
    return sent.isEmpty() ? QJsonObject() : sent.last().json().toObject();
}

// shownSelect() compares whole captions, so the required mark is part of the text searched for.
const QString kAgainstLabel = AppLocalizations::of().homeAgainstCurrency() + QStringLiteral(" *");

// What the form's controller holds, whichever trade form it is.
struct TradeFormState
{
    // This is a copy taken at one moment and does not follow the controller. A check that waits
    // has to call stateOf() again on each try, as the QTRY macros do when the call stands inside
    // them.
    std::optional<qint64> voucherId;
    bool busy = false;
    bool createInDoubt = false;
    QString amount;
    QString error;
};

// Tries the buy/sell page first, which serves the cash route too, and takes anything else for the
// double trade without checking the cast. The page passed in must therefore be one of these two
// types and not null; the same holds for barOf() and saveOf().
TradeFormState stateOf(QWidget *page)
{
    if (auto *trade = qobject_cast<BuySellFormPage *>(page)) {
        BuySellFormController *c = trade->controller();
        return {c->id(), c->busy(), c->createInDoubt(), c->amountCtrl->text(), c->errorText()};
    }
    DoubleBuySellFormController *c = qobject_cast<DoubleBuySellFormPage *>(page)->controller();
    return {c->id(), c->busy(), c->createInDoubt(), c->amountCtrl->text(), c->errorText()};
}

// The bar with the voucher number and the load, new, previous, next and edit buttons. It belongs
// to the form's body, so the body must exist before this is called.
VoucherFrameBar *barOf(QWidget *page)
{
    if (auto *trade = qobject_cast<BuySellFormPage *>(page))
        return trade->body()->chromeBar();
    return qobject_cast<DoubleBuySellFormPage *>(page)->body()->chromeBar();
}

// Returns the inner push button, since that is the widget the simulated click has to hit. It is
// looked up anew for each press because the save bar is rebuilt as the form changes state.
QPushButton *saveOf(QWidget *page)
{
    if (auto *trade = qobject_cast<BuySellFormPage *>(page))
        return TradePageHarness::saveButton(trade->body())->button();
    return TradePageHarness::saveButton(qobject_cast<DoubleBuySellFormPage *>(page)->body())->button();
}

// The traded amount a body carries: in its trade block, or in the double trade's sale leg.
QJsonValue sentAmount(const QJsonObject &body)
{
    // The blocks are tried in order and the first one present decides, even if it has no amount. A
    // body with neither block is read as flat, with the amount at its top level.
    for (const char *block : {"saleBuyVoucher", "saleVoucher"}) {
        if (body.contains(QLatin1String(block)))
            return body.value(QLatin1String(block)).toObject().value("amount");
    }
    return body.value("amount");
}

// The paths of one trade form and a voucher of it the server holds.
struct TradeFormPaths
{
    QString create;
    QString load;
    QString update;
    QJsonObject record;
};

// Builds the routes for a given id, along with a record to answer the load with. The id only
// enters the load and update paths and the record; the create path is the same for any id.
TradeFormPaths pathsOf(const QString &route, qint64 id)
{
    const QString number = QString::number(id);
    if (route == TradingRoutes::doubleBuySell)
        return {api("/sale-buy-duals"), api("/sale-buy-duals/") + number, api("/sale-buy-duals/") + number,
                QJsonObject{{"id", id},
                            {"saleVoucher", QJsonObject{{"aid", 31}, {"cry", 2}, {"againstCry", 1}, {"amount", 40},
                                                        {"rate", 3}}},
                            {"buyVoucher", QJsonObject{{"aid", 32}, {"rate", 2}}}}};
    // A cash voucher is loaded from the common path but updated under its own: id 40 is read from
    // /sale-buys/40 and written to /sale-buys/cash/40. The record's amount of 40 differs from the
    // 100 or 1000 typed into the forms, so the tests can tell a loaded voucher from a typed one.
    const bool cash = route == TradingRoutes::cashBuySell;
    return {cash ? api("/sale-buys/cash") : api("/sale-buys"), api("/sale-buys/") + number,
            (cash ? api("/sale-buys/cash/") : api("/sale-buys/")) + number,
            QJsonObject{{"id", id},
                        {"aid", cash ? 52 : 32},
                        {"tradeType", 0},
                        {"saleBuyVoucher", QJsonObject{{"cry", 2}, {"againstCry", 1}, {"amount", 40}, {"rate", 3},
                                                       {"swapedRate", 120}, {"againstBaseRate", 1}}}}};
}
} // namespace

// The tests share one harness and so one fake server, which init() puts back to a known state
// before each data row. Clicks take effect through the event loop and the network, so results are
// awaited with the QTRY macros, while plain QCOMPARE is kept for what must already hold at that
// point.
class TstTradeFormControls : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // The expected figures are written in English style, such as "4,000" with a comma for
        // thousands, so the locale is fixed before any form is built and the machine's own setting
        // plays no part.
        QLocale::setDefault(QLocale(QStringLiteral("en_US")));
        h.start();
    }
    void init()
    {
        h.reset();
        // Without a base currency nothing proposes a sign: the bar alone sets it.
        TradePageHarness::setBaseCurrency(std::nullopt);
        // Each create path answers with an id of its own, 57, 58 or 59. The routes are set after
        // the reset and before the test body, so a test that needs another answer simply sets the
        // same route again.
        h.app->server.setRoute("POST", api("/sale-buys"), FakeReply::json(QJsonObject{{"id", 57}}));
        h.app->server.setRoute("POST", api("/sale-buys/cash"), FakeReply::json(QJsonObject{{"id", 58}}));
        h.app->server.setRoute("POST", api("/sale-buy-duals"), FakeReply::json(QJsonObject{{"id", 59}}));
    }
    // The permission test installs a lookup that refers to a list on its own stack. Qt Test runs
    // this after every row, failed ones included, so the lookup is gone before a later page can
    // call into a list that no longer exists.
    void cleanup() { PermissionGate::setLevelLookup({}); }
    void cleanupTestCase() { h.tearDown(); }

    void signBarSetsTheSign_data();
    void signBarSetsTheSign();
    void againstSelectSetsTheAgainstCurrency_data();
    void againstSelectSetsTheAgainstCurrency();
    void doubleRateTypeBarSetsTheRateType_data();
    void doubleRateTypeBarSetsTheRateType();
    void intermediarySelectsSetTheirAccounts_data();
    void intermediarySelectsSetTheirAccounts();
    void saveFollowsTheFormsPermission_data();
    void saveFollowsTheFormsPermission();
    void saveAnswerGoesToTheVoucherItSaved_data();
    void saveAnswerGoesToTheVoucherItSaved();
    void unansweredCreateWaitsForTheUser_data();
    void unansweredCreateWaitsForTheUser();

private:
    // The double trade with both legs' accounts, the amount and both rates typed.
    DoubleBuySellFormPage *openFilledDouble();
    // The form of the route filled as far as a save needs.
    QWidget *openFilled(const QString &route);

    TradePageHarness h;
};

void TstTradeFormControls::signBarSetsTheSign_data()
{
    QTest::addColumn<QString>("route");
    QTest::addColumn<QString>("createPath");
    QTest::addColumn<int>("chip");
    QTest::addColumn<QString>("againstAmount");
    QTest::newRow("buy/sell, multiply") << TradingRoutes::buySell << api("/sale-buys") << 0 << "400";
    QTest::newRow("buy/sell, divide") << TradingRoutes::buySell << api("/sale-buys") << 1 << "25";
    QTest::newRow("cash buy/sell, multiply") << TradingRoutes::cashBuySell << api("/sale-buys/cash") << 0 << "400";
    QTest::newRow("cash buy/sell, divide") << TradingRoutes::cashBuySell << api("/sale-buys/cash") << 1 << "25";
}

// Follows one chip from the click to the controller's sign, then to the computed against amount
// and last to the posted body. Chip index and sign are the same number here: 0 multiplies and 1
// divides.
void TstTradeFormControls::signBarSetsTheSign()
{
    QFETCH(QString, route);
    QFETCH(QString, createPath);
    QFETCH(int, chip);
    QFETCH(QString, againstAmount);
    BuySellFormPage *page = h.open(route);
    QVERIFY(page);
    TradeVoucherBody *body = page->body();
    BuySellFormController *c = page->controller();
    QVERIFY(fillTrade(page));
    // Away from the first choice and back, so each chip is seen to act.
    QVERIFY(pressChip(body->rateFields(), 1 - chip));
    QTRY_COMPARE(c->sign(), 1 - chip);
    QVERIFY(pressChip(body->rateFields(), chip));
    QTRY_COMPARE(c->sign(), chip);
    QTRY_COMPARE(body->rateFields()->againstAmountField()->lineEdit()->text(), againstAmount);

    QTest::mouseClick(TradePageHarness::saveButton(body)->button(), Qt::LeftButton);
    QTRY_COMPARE(h.app->server.count("POST", createPath), 1);
    const QJsonObject sent = lastBody(h.app->server, createPath);
    // The trade's fields may sit in a saleBuyVoucher block or at the top level of the body,
    // depending on the form, so the sign is read from whichever is there.
    const QJsonObject trade = sent.contains("saleBuyVoucher") ? sent.value("saleBuyVoucher").toObject() : sent;
    QCOMPARE(trade.value("sign").toInt(), chip);
}

void TstTradeFormControls::againstSelectSetsTheAgainstCurrency_data()
{
    QTest::addColumn<QString>("route");
    QTest::newRow("buy/sell") << TradingRoutes::buySell;
    QTest::newRow("cash buy/sell") << TradingRoutes::cashBuySell;
    QTest::newRow("double trade") << TradingRoutes::doubleBuySell;
}

void TstTradeFormControls::againstSelectSetsTheAgainstCurrency()
{
    QFETCH(QString, route);
    QVERIFY(Router::instance().toNamed(route));
    QWidget *page = Router::instance().currentPage();
    QVERIFY(page);
    // Asks afresh at each call instead of keeping a controller pointer. The double trade's
    // controller comes from the registry, which needs the page to be open, while the other two are
    // reached through the current page.
    const auto againstCry = [route]() -> std::optional<qint64> {
        ControllerRegistry &registry = ControllerRegistry::instance();
        if (route == TradingRoutes::doubleBuySell)
            return registry.find<DoubleBuySellFormController>()->againstCry();
        auto *trade = qobject_cast<BuySellFormPage *>(Router::instance().currentPage());
        return trade ? trade->controller()->againstCry() : std::nullopt;
    };
    QTRY_VERIFY(shownSelect(page, kAgainstLabel));
    // The form must not start on currency 3, or the check after the choice would pass without the
    // select having done anything.
    QVERIFY(againstCry() != std::optional<qint64>(3));
    QVERIFY(sheet_test::choose(shownSelect(page, kAgainstLabel), QStringLiteral("EUR")));
    QTRY_COMPARE(againstCry(), std::optional<qint64>(3));
    // The select is searched for again rather than kept from before, since the choice may have
    // rebuilt it. The null test comes first because there may be a moment with no shown select at
    // all.
    QTRY_VERIFY(shownSelect(page, kAgainstLabel)
                && shownSelect(page, kAgainstLabel)->valueLabel()->text() == QLatin1String("EUR"));
}

DoubleBuySellFormPage *TstTradeFormControls::openFilledDouble()
{
    // Opens the page and fills it in one go, giving null when the page does not open or an account
    // cannot be chosen. The sale leg gets Karim at rate 4 and the buy leg Lale at rate 5. The
    // differing rates keep a mix-up of the legs visible in the sale total.
    auto *page = h.open<DoubleBuySellFormPage>(TradingRoutes::doubleBuySell);
    if (!page)
        return nullptr;
    DoubleBuySellFormBody *body = page->body();
    if (!TradePageHarness::choose(body->saleLeg().account, QStringLiteral("Karim"))
        || !TradePageHarness::choose(body->buyLeg().account, QStringLiteral("Lale")))
        return nullptr;
    TradePageHarness::type(body->amountField(), QStringLiteral("1000"));
    TradePageHarness::type(body->saleLeg().rate, QStringLiteral("4"));
    TradePageHarness::type(body->buyLeg().rate, QStringLiteral("5"));
    return page;
}

void TstTradeFormControls::doubleRateTypeBarSetsTheRateType_data()
{
    QTest::addColumn<int>("chip");
    QTest::addColumn<QString>("totalSale");
    // The sale total comes from the amount of 1000 and the sale leg's rate of 4: 1000 × 4 = 4,000
    // and 1000 / 4 = 250. With the buy leg's rate of 5 it would be 5,000 or 200.
    QTest::newRow("multiply") << 0 << "4,000";
    QTest::newRow("divide") << 1 << "250";
}

void TstTradeFormControls::doubleRateTypeBarSetsTheRateType()
{
    QFETCH(int, chip);
    QFETCH(QString, totalSale);
    DoubleBuySellFormPage *page = openFilledDouble();
    QVERIFY(page);
    DoubleBuySellFormBody *body = page->body();
    DoubleBuySellFormController *c = page->controller();
    // The other chip is pressed first, so the wanted rate type is reached by a real change even if
    // the form opened on it.
    QVERIFY(pressChip(body, 1 - chip));
    QTRY_COMPARE(c->rateType(), 1 - chip);
    QVERIFY(pressChip(body, chip));
    QTRY_COMPARE(c->rateType(), chip);
    QTRY_COMPARE(body->kpiStrip()->chips().at(0)->valueText()->text(), shownText(totalSale));

    QTest::mouseClick(TradePageHarness::saveButton(body)->button(), Qt::LeftButton);
    QTRY_COMPARE(h.app->server.count("POST", api("/sale-buy-duals")), 1);
    const QJsonObject sent = lastBody(h.app->server, api("/sale-buy-duals"));
    QCOMPARE(sent.value("saleVoucher").toObject().value("sign").toInt(), chip);
}

void TstTradeFormControls::intermediarySelectsSetTheirAccounts_data()
{
    QTest::addColumn<int>("number");
    // One row per intermediary, counted from 1 as the controller and the posted keys do, so a
    // change to the constant changes the rows with it.
    for (int n = 1; n <= DoubleBuySellFormController::intermediaries; ++n)
        QTest::newRow(qPrintable(QStringLiteral("intermediary %1").arg(n))) << n;
}

void TstTradeFormControls::intermediarySelectsSetTheirAccounts()
{
    QFETCH(int, number);
    DoubleBuySellFormPage *page = openFilledDouble();
    QVERIFY(page);
    DoubleBuySellFormBody *body = page->body();
    DoubleBuySellFormController *c = page->controller();
    // The list of receivers counts from 0 while the intermediaries count from 1, so intermediary 1
    // is at index 0. The section is opened before the search because shownSelect() passes over
    // hidden selects.
    CommissionReceiver *receiver = body->receivers().at(number - 1);
    receiver->accordion()->setExpanded(true);
    SystemSearchSelect *select = shownSelect(receiver, AppLocalizations::of().trBeneficiary());
    QVERIFY(select);
    QVERIFY(sheet_test::choose(select, QStringLiteral("Lale")));
    QTRY_COMPARE(c->beneficiaryAid(number), std::optional<qint64>(32));
    // The accounts of the other intermediaries must stay unset, which would catch a select wired
    // to the wrong number.
    for (int other = 1; other <= DoubleBuySellFormController::intermediaries; ++other) {
        if (other != number)
            QCOMPARE(c->beneficiaryAid(other), std::nullopt);
    }
    TradePageHarness::type(receiver->rateField(), QStringLiteral("4.5"));

    QTest::mouseClick(TradePageHarness::saveButton(body)->button(), Qt::LeftButton);
    QTRY_COMPARE(h.app->server.count("POST", api("/sale-buy-duals")), 1);
    const QJsonObject sent = lastBody(h.app->server, api("/sale-buy-duals"));
    for (int n = 1; n <= DoubleBuySellFormController::intermediaries; ++n) {
        // The key carries the number, as in beneficiary1AId. The unused ones must be sent as an
        // explicit null: a key left out reads as undefined, for which isNull() is false, so the
        // check would fail.
        const QJsonValue aid = sent.value(QStringLiteral("beneficiary%1AId").arg(n));
        if (n == number)
            QCOMPARE(aid.toInt(), 32);
        else
            QVERIFY(aid.isNull());
    }
}

void TstTradeFormControls::saveFollowsTheFormsPermission_data()
{
    QTest::addColumn<QString>("route");
    QTest::addColumn<QString>("resource");
    QTest::addColumn<QString>("createPath");
    QTest::addColumn<int>("level");
    const struct
    {
        const char *name;
        QString route;
        QString resource;
        QString path;
    } forms[] = {{"buy/sell", TradingRoutes::buySell, QStringLiteral("sell"), api("/sale-buys")},
                 {"cash buy/sell", TradingRoutes::cashBuySell, QStringLiteral("cashSell"), api("/sale-buys/cash")},
                 {"double trade", TradingRoutes::doubleBuySell, QStringLiteral("doubleBuyingAndSelling"),
                  api("/sale-buy-duals")}};
    for (const auto &form : forms) {
        // Three levels for each of the three forms make nine rows. At level 0 Save posts, at level
        // 1 it is shown but a click sends nothing, and at level 2 it is hidden.
        for (int level : {0, 1, 2})
            QTest::newRow(qPrintable(QStringLiteral("%1, level %2").arg(QLatin1String(form.name)).arg(level)))
                << form.route << form.resource << form.path << level;
    }
}

void TstTradeFormControls::saveFollowsTheFormsPermission()
{
    QFETCH(QString, route);
    QFETCH(QString, resource);
    QFETCH(QString, createPath);
    QFETCH(int, level);
    // The pages of the case before are gone before anything is asked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QStringList asked;
    PermissionGate::setLevelLookup([&asked, resource, level](const QString &r, const QString &action) {
        // The bar is first drawn before its form is known, under no resource.
        if (action == QLatin1String("create") && !r.isEmpty())
            asked << r;
        // Only create on the form's own resource gets the level under test, and everything else is
        // allowed. A form asking under a wrong resource would thus get 0 and show a working Save
        // at levels 1 and 2.
        return r == resource && action == QLatin1String("create") ? level : 0;
    });
    QVERIFY(Router::instance().toNamed(route));
    QWidget *page = Router::instance().currentPage();
    QVERIFY(page);
    auto *save = page->findChild<CustomButton *>(QStringLiteral("ccSave"));
    QTRY_VERIFY((save = page->findChild<CustomButton *>(QStringLiteral("ccSave"))));
    // The gate may be asked many times as the bar is redrawn, so the names are compared as a set.
    // It must hold exactly this resource, which also rules out a second one asked beside it.
    QCOMPARE(QSet<QString>(asked.begin(), asked.end()), QSet<QString>{resource});
    // Filled as far as a save needs.
    if (route == TradingRoutes::doubleBuySell) {
        auto *body = qobject_cast<DoubleBuySellFormPage *>(page)->body();
        QTRY_VERIFY(body);
        QVERIFY(TradePageHarness::choose(body->saleLeg().account, QStringLiteral("Karim")));
        QVERIFY(TradePageHarness::choose(body->buyLeg().account, QStringLiteral("Lale")));
        TradePageHarness::type(body->amountField(), QStringLiteral("1000"));
        TradePageHarness::type(body->saleLeg().rate, QStringLiteral("4"));
        TradePageHarness::type(body->buyLeg().rate, QStringLiteral("5"));
    } else {
        auto *trade = qobject_cast<BuySellFormPage *>(page);
        QTRY_VERIFY(trade->body());
        QVERIFY(fillTrade(trade));
    }
    // The save bar is made again as the form settles: wait for the one in place.
    QTRY_VERIFY((save = page->findChild<CustomButton *>(QStringLiteral("ccSave")))
                && save->isVisibleTo(page) == (level != 2));
    // Level 1 is clicked as well, since a dimmed button has to be proved not to save. An expected
    // count of 0 would be met at once, so the barrier comes before the count to give a stray
    // request time to show up.
    if (level != 2)
        QTest::mouseClick(save->button(), Qt::LeftButton);
    QVERIFY(h.app->requestBarrier());
    QTRY_COMPARE(h.app->server.count("POST", createPath), level == 0 ? 1 : 0);
}

QWidget *TstTradeFormControls::openFilled(const QString &route)
{
    // Opens and fills in one call for tests that treat the forms alike. Null covers both a page
    // that did not open and one that could not be filled, so a single QVERIFY is enough for
    // callers.
    if (route == TradingRoutes::doubleBuySell)
        return openFilledDouble();
    BuySellFormPage *page = h.open(route);
    return page && fillTrade(page) ? page : nullptr;
}

void TstTradeFormControls::saveAnswerGoesToTheVoucherItSaved_data()
{
    QTest::addColumn<QString>("route");
    QTest::newRow("buy/sell") << TradingRoutes::buySell;
    QTest::newRow("cash buy/sell") << TradingRoutes::cashBuySell;
    QTest::newRow("double trade") << TradingRoutes::doubleBuySell;
}

void TstTradeFormControls::saveAnswerGoesToTheVoucherItSaved()
{
    QFETCH(QString, route);
    FakeServer &server = h.app->server;
    // Two ids keep the vouchers apart: 40 is the one being loaded and 94 the one the create
    // answers with. Of the second set only the update path is used, to show that nothing is
    // written there.
    const TradeFormPaths loaded = pathsOf(route, 40);
    const TradeFormPaths created = pathsOf(route, 94);
    server.setRoute("GET", loaded.load, FakeReply::json(loaded.record));
    server.setRoute("POST", loaded.create, FakeReply::json(QJsonObject{{"id", 94}}));
    server.setRoute("PUT", loaded.update, FakeReply::json(QJsonObject{}));
    QWidget *page = openFilled(route);
    QVERIFY(page);
    const QString typed = stateOf(page).amount;
    VoucherFrameBar *bar = barOf(page);

    // A load on its way, then Save of the typed voucher.
    FakeHold loading = server.hold("GET", loaded.load);
    FakeHold saving = server.hold("POST", loaded.create);
    TradePageHarness::type(bar->numberField(), QStringLiteral("40"));
    QTest::mouseClick(bar->loadButton(), Qt::LeftButton);
    QTRY_COMPARE(loading.caught(), 1);
    QTest::mouseClick(saveOf(page), Qt::LeftButton);
    QTRY_COMPARE(saving.caught(), 1);
    // The load is still waiting, so the body must carry the typed amount and not the 40 of the
    // voucher on its way.
    QCOMPARE(sentAmount(server.requests("POST", loaded.create).first().json().toObject()).toDouble(),
             typed.toDouble());
    // While it saves, nothing else is opened.
    QVERIFY(stateOf(page).busy);
    for (QWidget *control : std::initializer_list<QWidget *>{bar->numberField(), bar->loadButton(), bar->newButton(),
                                                             bar->previousButton(), bar->nextButton()})
        QVERIFY2(!control->isEnabled(), control->objectName().toUtf8());
    QTest::mouseClick(bar->newButton(), Qt::LeftButton);
    QTest::mouseClick(bar->nextButton(), Qt::LeftButton);
    // The load is answered while the save still waits, so the form already shows voucher 40 when
    // the create's answer with id 94 comes in.
    loading.release();
    QTRY_COMPARE(stateOf(page).voucherId, std::optional<qint64>(40));
    saving.release();
    QTRY_VERIFY(!stateOf(page).busy);
    QVERIFY(h.app->requestBarrier());
    // The created voucher's number never lands on the loaded one.
    QCOMPARE(stateOf(page).voucherId, std::optional<qint64>(40));
    QCOMPARE(bar->numberField()->lineEdit()->text(), QStringLiteral("40"));
    QCOMPARE(stateOf(page).amount, QStringLiteral("40"));
    QVERIFY(bar->newButton()->isEnabled());

    // The loaded voucher is put into editing before it is saved. This save must be an update of 40
    // with its amount of 40, with no write to 94 and no second create.
    QTRY_VERIFY(bar->editButton()->isVisible());
    QTest::mouseClick(bar->editButton(), Qt::LeftButton);
    QTest::mouseClick(saveOf(page), Qt::LeftButton);
    QTRY_COMPARE(server.count("PUT", loaded.update), 1);
    QCOMPARE(server.count("PUT", created.update), 0);
    QCOMPARE(sentAmount(server.requests("PUT", loaded.update).first().json().toObject()).toDouble(), 40.0);
    QCOMPARE(server.count("POST", loaded.create), 1);
}

void TstTradeFormControls::unansweredCreateWaitsForTheUser_data()
{
    QTest::addColumn<QString>("route");
    QTest::newRow("cash buy/sell") << TradingRoutes::cashBuySell;
    QTest::newRow("double trade") << TradingRoutes::doubleBuySell;
}

void TstTradeFormControls::unansweredCreateWaitsForTheUser()
{
    QFETCH(QString, route);
    FakeServer &server = h.app->server;
    const QString create = pathsOf(route, 58).create;
    // The connection is closed without a reply, so the client cannot tell whether the voucher was
    // stored. That is the doubt which createInDoubt records and which makes a blind repeat risk a
    // duplicate.
    server.setRoute("POST", create, FakeReply::dropConnection());
    QWidget *page = openFilled(route);
    QVERIFY(page);
    const QString typed = stateOf(page).amount;
    VoucherFrameBar *bar = barOf(page);

    // Holding the request first gives a stretch in which the form is busy, so the New button can
    // be tried; the connection drops only on release. The click must leave the typed amount in
    // place.
    FakeHold held = server.hold("POST", create);
    QTest::mouseClick(saveOf(page), Qt::LeftButton);
    QTRY_COMPARE(held.caught(), 1);
    QVERIFY(stateOf(page).busy);
    QVERIFY(!bar->newButton()->isEnabled());
    QTest::mouseClick(bar->newButton(), Qt::LeftButton);
    QCOMPARE(stateOf(page).amount, typed);
    held.release();
    QTRY_COMPARE(stateOf(page).error, AppLocalizations::of().voucherCreateUnanswered());
    QVERIFY(stateOf(page).createInDoubt);
    QVERIFY(!stateOf(page).busy);
    QCOMPARE(stateOf(page).amount, typed);
    // The network stack does not send it again on its own.
    const int sent = server.count("POST", create);
    QCOMPARE(sent, 1);

    // Nothing more goes until the user says to save again, then once.
    server.setRoute("POST", create, FakeReply::json(QJsonObject{{"id", 58}}));
    QTest::mouseClick(saveOf(page), Qt::LeftButton);
    ConfirmDialog *ask = sheet_test::waitFor<ConfirmDialog>();
    QVERIFY(ask);
    // The question alone must send nothing. The barrier comes first so that the unchanged count is
    // not merely read too early.
    QVERIFY(h.app->requestBarrier());
    QCOMPARE(server.count("POST", create), sent);
    QTest::mouseClick(ask->confirmButton(), Qt::LeftButton);
    QTRY_COMPARE(server.count("POST", create), sent + 1);
    QTRY_VERIFY(!stateOf(page).busy);
    QVERIFY(!stateOf(page).createInDoubt);
    // The count has just reached 2, one failed create and one confirmed. It is read again after
    // the barrier to show that no third one follows.
    QVERIFY(h.app->requestBarrier());
    QCOMPARE(server.count("POST", create), sent + 1);
}

QTEST_MAIN(TstTradeFormControls)
#include "tst_trade_form_controls.moc"
