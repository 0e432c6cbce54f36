// The buy/sell voucher controller over the real HTTP stack and the fake
// server: start-up, calculation, loading, saving, deleting and printing.

#include "app_language.h"
#include "core/container/get_it.h"
#include "core/error_hooks.h"
#include "core/navigation/controller_registry.h"
#include "core/navigation/router.h"
#include "core/network/http_client.h"
#include "core/permissions/permission_service.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/trading/buy_sell/buy_sell_form_binding.h"
#include "presentation/pages/trading/buy_sell/buy_sell_form_controller.h"
#include "presentation/pages/trading/cash_buy_sell/cash_buy_sell_form_controller.h"
#include "presentation/pages/trading/common/trade_calculators.h"
#include "presentation/route_names/trading_route_names.h"
#include "presentation/widgets/overlays/snack_bar_host.h"
#include "presentation/widgets/utils.h"
#include "sheet_test_helpers.h"
#include "test_app.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

namespace {
// Asked for at each call, so expected messages come from the language in use at that moment.
const AppLocalizations &l10n()
{
    return AppLocalizations::of();
}

} // namespace

// Each test starts from the lookups and the signed-in user that init() prepares, creates its
// controller with start(), and checks the controller's state, the requests the server recorded and
// the snack messages. The application, the root window and the single route live for the whole
// run, so whatever a test changes in them has to be undone by init() or cleanup().
class TstBuySellFormController : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Fixes the default locale, so results do not depend on the machine's own settings.
        QLocale::setDefault(QLocale(QStringLiteral("en_US")));
        m_app = std::make_unique<TestApp>();
        new QVBoxLayout(&m_root);
        m_root.resize(900, 700);
        m_root.show();
        Utils::installSnackBarHost(&m_root);
        // The page is an empty widget: the route is there for its binding, which puts the
        // controller into the registry for startUpFromTheRoute().
        Router::instance().setRoutes({RouteEntry{TradingRoutes::buySell,
                                                 []() -> QWidget * { return new QWidget; },
                                                 std::make_shared<BuySellFormBinding>()}});
        Router::instance().attach(&m_root);
    }
    void init()
    {
        m_app->server.reset();
        m_app->signIn();
        Utils::resetForTest();
        // Signing in comes first, so its profile is removed too. A test that needs a base currency
        // sets it before start().
        setBaseCurrency(std::nullopt);
        // The order matters: a new voucher takes the first two currencies, here 1 and 2, as its
        // two sides.
        serveLookups(QJsonArray{QJsonObject{{"id", 1}, {"symbol", "IRR"}}, QJsonObject{{"id", 2}, {"symbol", "USD"}},
                                QJsonObject{{"id", 3}, {"symbol", "EUR"}}});
        // A new spy per test, so messages of the test before are not counted.
        m_snacks = std::make_unique<QSignalSpy>(SnackBarHost::instance(), &SnackBarHost::shown);
    }
    void cleanup()
    {
        // Sheets close before the controller that opened them is destroyed.
        sheet_test::closeAll();
        m_controller.reset();
        Router::instance().clear();
        // Takes back the language and calendar that dateShowIsSentInItsOwnForm() sets.
        app_language::reset();
    }
    void cleanupTestCase() { m_app.reset(); }

    void feeTable_data();
    void feeTable();
    void againstFromRate_data();
    void againstFromRate();
    void rateFromAgainst_data();
    void rateFromAgainst();
    void feesAndTotals_data();
    void feesAndTotals();
    void referenceFollowsTheBaseCurrency();
    void startUpFromTheRoute_data();
    void startUpFromTheRoute();
    void oneCurrencyIsBothSides();
    void prefillStartsTheVoucher();
    void loadReadsTheRecord();
    void identityNameBelongsToItsVoucher();
    void loadPending_data();
    void loadPending();
    void loadWithoutTrade();
    void validationOrder_data();
    void validationOrder();
    void legAndLockedAreRefused();
    void createSendsThePartsBody();
    void dateShowIsSentInItsOwnForm_data() { app_language::addDateRows(); }
    void dateShowIsSentInItsOwnForm();
    void createAnswer_data();
    void createAnswer();
    void createWithoutIdStaysClosed();
    void updateKeepsStoredFees();
    void payTypeFollowsTheLines();
    void staleLoadIsDropped();
    void deleteAfterYes();
    void printTitlesAndColumns();
    void newVoucherKeepsLockedChoices();

private:
    // Sets the currencies a test asks for along with fixed accounts, cash boxes and rates. A test
    // calls it again before start() to replace the currency list, since start-up reads it.
    void serveLookups(const QJsonArray &currencies)
    {
        FakeServer &s = m_app->server;
        s.setRoute("GET", api("/currencies"), FakeReply::json(currencies));
        s.setRoute("GET", api("/ac-tables"),
                   FakeReply::json(QJsonArray{QJsonObject{{"id", 31}, {"name", "Karim"}, {"lagerId", 32}},
                                              QJsonObject{{"id", 32}, {"name", "Lale"}}}));
        s.setRoute("GET", api("/cashes"), FakeReply::json(QJsonArray{QJsonObject{{"aid", 51}, {"name", "Main box"}}}));
        // The only rate row belongs to currency 3. Its mid and buy rates are 0, which leaves the
        // sell rate of 52.5 as the one usable value.
        s.setRoute("GET", api("/default-rates"),
                   FakeReply::json(QJsonArray{QJsonObject{{"cry", 3}, {"aid", 0}, {"midRate", 0}, {"buyRate", 0},
                                                          {"sellRate", 52.5}}}));
    }
    void setBaseCurrency(std::optional<qint64> id)
    {
        const std::shared_ptr<PermissionService> permissions = getIt.get<PermissionService>();
        // Removes the entire profile, which is the state each test begins with.
        if (!id) {
            permissions->profile.reset();
            return;
        }
        UserProfileDto profile;
        profile.baseCurrency = QVariantMap{{"id", *id}, {"symbol", "IRR"}};
        permissions->profile = profile;
    }
    // Creates a controller, hands it to m_controller and waits until its start-up has ended. The
    // controller of an earlier start() is destroyed here, so a pointer kept from it must not be
    // used again. C has to derive from BuySellFormController. A start-up that never ends gives
    // only a warning, and the checks of the test then fail on their own.
    template<typename C = BuySellFormController>
    C *start(std::optional<qint64> id = {}, std::optional<QVariantMap> prefill = {})
    {
        auto *controller = new C(id, std::move(prefill));
        m_controller.reset(controller);
        controller->onInit();
        if (!QTest::qWaitFor([controller] { return !controller->loading(); }))
            qWarning("start-up did not end");
        return controller;
    }
    QStringList snacks() const
    {
        QStringList out;
        for (const QList<QVariant> &call : *m_snacks)
            out << call.first().toString();
        return out;
    }
    // A stored sale whose figures fit together: 100 at a rate of 3.5 with sign 0 is 350 against.
    // The charge of 3.5 is stored without any percentage, which updateKeepsStoredFees() relies on.
    QJsonObject voucherRecord(int id) const
    {
        return QJsonObject{
            {"id", id}, {"aid", 31}, {"trade_type", 0}, {"date", "2024-03-05T10:00:00"}, {"time", "10:00:00"},
            {"saleBuyVoucher",
             QJsonObject{{"cry", 2}, {"againstCry", 1}, {"sign", 0}, {"amount", 100}, {"rate", 3.5},
                         {"swapedRate", 350}, {"charge", 3.5}, {"againstBaseRate", 1}}}};
    }
    // Fills both boxes before it reports the edit, so one calculation sees the new amount and the
    // new rate together. Setting a text does not stand for an edit; the handler has to be called.
    void setAmountAndRate(BuySellFormController *c, const QString &amount, const QString &rate)
    {
        c->amountCtrl->setText(amount);
        c->rateCtrl->setText(rate);
        c->onAmountChanged();
    }
    // Gives a started voucher what validation asks for. The two currencies are not set here: they
    // come from the lookups that start() has waited for, so a test that clears them has to pick
    // them itself.
    void makeValid(BuySellFormController *c)
    {
        c->setAid(31);
        setAmountAndRate(c, "100", "3.5");
    }

    // Shared by all tests; init() resets its server instead of building a new application.
    std::unique_ptr<TestApp> m_app;
    QWidget m_root;
    // Owns the controller made by start(); one made by the route belongs to the registry instead.
    std::unique_ptr<BuySellFormController> m_controller;
    std::unique_ptr<QSignalSpy> m_snacks;
};

// Shows which percentage works on which side. The first two fees come from commissionPrcnt and the
// last two from chargePrcnt; in each pair the first is the fee and the second the discount.
void TstBuySellFormController::feeTable_data()
{
    QTest::addColumn<int>("tradeType");
    QTest::addColumn<double>("commissionPrcnt");
    QTest::addColumn<double>("chargePrcnt");
    // Selling takes commissionPrcnt from the against amount and chargePrcnt from the amount: 1% of
    // 350 is 3.5 and 2% of 100 is 2.
    QTest::addColumn<TradeFees>("fees");
    // amount 100, against amount 350
    QTest::newRow("sell") << 0 << 1.0 << 2.0 << TradeFees{3.5, 0, 2, 0};
    // Buying swaps the two bases: 1% of 100 is 1 and 2% of 350 is 7.
    QTest::newRow("buy") << 1 << 1.0 << 2.0 << TradeFees{1, 0, 7, 0};
    // A negative percentage moves the same figure into the discount as a positive value: -1% of
    // 350 gives a discount of 3.5, and the fee beside it stays 0.
    QTest::newRow("discounts") << 0 << -1.0 << -2.0 << TradeFees{0, 3.5, 0, 2};
}

void TstBuySellFormController::feeTable()
{
    QFETCH(int, tradeType);
    QFETCH(double, commissionPrcnt);
    QFETCH(double, chargePrcnt);
    QFETCH(TradeFees, fees);
    // The function takes chargePrcnt before commissionPrcnt, the reverse of the table's columns.
    QCOMPARE(calcTradeFees(tradeType, 100, chargePrcnt, commissionPrcnt, 350), fees);
}

// Sign 0 multiplies the amount by the rate and sign 1 divides it; the against amount is rounded to
// a whole number.
void TstBuySellFormController::againstFromRate_data()
{
    QTest::addColumn<int>("sign");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("rate");
    QTest::addColumn<QString>("against");
    QTest::newRow("multiply") << 0 << "1000" << "3.25" << "3250";
    // 5 times 0.5 is 2.5, which goes up to 3; rounding half to even would give 2.
    QTest::newRow("rounded half away") << 0 << "5" << "0.5" << "3";
    QTest::newRow("divide") << 1 << "1000" << "4" << "250";
    // Dividing by a rate of 0 leaves the box empty instead of showing infinity or 0.
    QTest::newRow("rate 0") << 1 << "1000" << "0" << "";
    // The comma is read as grouping: 1000 times 2 is 2000.
    QTest::newRow("grouped amount") << 0 << "1,000" << "2" << "2000";
}

void TstBuySellFormController::againstFromRate()
{
    QFETCH(int, sign);
    QFETCH(QString, amount);
    QFETCH(QString, rate);
    QFETCH(QString, against);
    BuySellFormController *c = start();
    // The sign is set first, so the calculation started by setAmountAndRate() already uses it.
    c->onSignChanged(sign);
    setAmountAndRate(c, amount, rate);
    QCOMPARE(c->swapedRateCtrl->text(), against);
}

// The opposite direction: the user types the against amount and the rate follows. With sign 0 it
// is 3250 / 1000 = 3.25, and with sign 1 it is 1000 / 3250, kept to full precision where the
// against amount would be rounded.
void TstBuySellFormController::rateFromAgainst_data()
{
    QTest::addColumn<int>("sign");
    QTest::addColumn<QString>("against");
    QTest::addColumn<QString>("rate");
    QTest::newRow("multiply") << 0 << "3250" << "3.25";
    QTest::newRow("divide") << 1 << "3250" << "0.3076923076923077";
    // An empty against amount counts as no divisor, so the rate stays empty.
    QTest::newRow("divide by nothing") << 1 << "" << "";
}

void TstBuySellFormController::rateFromAgainst()
{
    QFETCH(int, sign);
    QFETCH(QString, against);
    QFETCH(QString, rate);
    BuySellFormController *c = start();
    c->onSignChanged(sign);
    // Only the texts are set here; the calculation comes from onSwapedRateChanged() alone, so the
    // rate cannot stem from an edit of the amount.
    c->amountCtrl->setText("1000");
    c->swapedRateCtrl->setText(against);
    c->onSwapedRateChanged();
    QCOMPARE(c->rateCtrl->text(), rate);
}

void TstBuySellFormController::feesAndTotals_data()
{
    QTest::addColumn<int>("tradeType");
    QTest::addColumn<QString>("against");
    QTest::addColumn<QString>("commissionPrcnt");
    QTest::addColumn<QString>("chargePrcnt");
    QTest::addColumn<QStringList>("feeBoxes");
    QTest::addColumn<double>("received");
    QTest::addColumn<double>("payable");
    // Received is the against amount plus its fee, 350 + 3.5 = 353.5; payable is the amount less
    // its fee, 100 - 2 = 98. A fee of 0 is shown as an empty box.
    QTest::newRow("selling") << 0 << "350" << "1" << "2" << QStringList{"3.5", "", "2", ""} << 353.5 << 98.0;
    // Buying receives the amount itself. The discount of 1% of 100 lowers it to 99, and an empty
    // against amount makes the payable side 0.
    QTest::newRow("buying with a discount") << 1 << "" << "-1" << "" << QStringList{"", "1", "", ""} << 99.0 << 0.0;
}

void TstBuySellFormController::feesAndTotals()
{
    QFETCH(int, tradeType);
    QFETCH(QString, against);
    QFETCH(QString, commissionPrcnt);
    QFETCH(QString, chargePrcnt);
    QFETCH(QStringList, feeBoxes);
    QFETCH(double, received);
    QFETCH(double, payable);
    BuySellFormController *c = start();
    c->amountCtrl->setText("100");
    c->swapedRateCtrl->setText(against);
    c->commissionPrcntCtrl->setText(commissionPrcnt);
    c->chargePrcntCtrl->setText(chargePrcnt);
    // A fee typed by hand is overwritten by the next calculation.
    c->chargeCtrl->setText("999");
    // Four boxes and both totals change, yet the revision may rise by one only, so listeners hear
    // of a single change.
    const int revision = c->revision();
    c->onTradeTypeChanged(tradeType);
    QCOMPARE(c->revision(), revision + 1);
    QCOMPARE((QStringList{c->chargeCtrl->text(), c->discountRcCtrl->text(), c->commissionCtrl->text(),
                          c->discountPyCtrl->text()}),
             feeBoxes);
    QCOMPARE(c->received(), received);
    QCOMPARE(c->payable(), payable);
}

void TstBuySellFormController::referenceFollowsTheBaseCurrency()
{
    // Set before start(), as the controller meets the base currency during its start-up.
    setBaseCurrency(1);
    BuySellFormController *c = start();
    QCOMPARE(c->cry(), std::optional<qint64>(1));
    // cry is the base currency: the base box follows the rate, the total is the amount.
    setAmountAndRate(c, "1000", "3.25");
    // The default cry is 1, which is the base currency here; that locks the base box, because its
    // value is tied to the rate.
    QVERIFY(c->baseMountLocked());
    QCOMPARE(c->baseMountCtrl->text(), QStringLiteral("3.25"));
    QCOMPARE(c->totalReferenceCtrl->text(), QStringLiteral("1000"));
    QCOMPARE(c->rateToReferenceCtrl->text(), QStringLiteral("1"));

    // againstCry is the base currency: "1", the total is the against amount.
    c->onCryChanged(2);
    // The base currency now stands on the against side. The texts of 1000 and 3.25 are still in
    // the boxes, so the total becomes the against amount of 3250.
    c->onAgainstCryChanged(1);
    QVERIFY(!c->baseMountLocked());
    QCOMPARE(c->sign(), 0);
    QCOMPARE(c->baseMountCtrl->text(), QStringLiteral("1"));
    QCOMPARE(c->totalReferenceCtrl->text(), QStringLiteral("3250"));

    // Neither: the against currency's default rate, sell when mid and buy are 0.
    c->onAgainstCryChanged(3);
    QCOMPARE(c->baseMountCtrl->text(), QStringLiteral("52.5"));
    // The against amount times the default rate: 3250 * 52.5 = 170625.
    QCOMPARE(c->totalReferenceCtrl->text(), QStringLiteral("170625"));
    // No rate row for the against currency: the box keeps its text.
    c->onCryChanged(3);
    // The rates served hold only currency 3, so nothing is found for 2 and the 52.5 from before
    // must survive.
    c->onAgainstCryChanged(2);
    QCOMPARE(c->baseMountCtrl->text(), QStringLiteral("52.5"));
    // A base box of 0 empties the reference boxes.
    c->baseMountCtrl->setText("0");
    c->recompute();
    QCOMPARE((QStringList{c->totalReferenceCtrl->text(), c->rateToReferenceCtrl->text(),
                          c->rateToReference2Ctrl->text()}),
             (QStringList{"", "", ""}));
    // A picked default rate fills the base box.
    c->applyDefaultRate(RemittDefaultRate{3, 0, 0, 0.0, 0.0, 41.5, {}});
    QCOMPARE(c->baseMountCtrl->text(), QStringLiteral("41.5"));
}

// loads is the expected number of requests for voucher 12, and also tells whether the controller
// ends up with an id and read-only.
void TstBuySellFormController::startUpFromTheRoute_data()
{
    QTest::addColumn<QVariantMap>("arguments");
    QTest::addColumn<int>("loads");
    QTest::addColumn<bool>("fails");
    QTest::newRow("number 0 is new") << QVariantMap{{"number", 0}} << 0 << false;
    QTest::newRow("number 12") << QVariantMap{{"number", 12}} << 1 << false;
    // The second argument name is accepted too, and a number with a fraction type such as 12.0
    // counts as 12.
    QTest::newRow("voucherNo 12") << QVariantMap{{"voucherNo", 12.0}} << 1 << false;
    // A number given as text is refused with an error and not converted, so no request goes out.
    QTest::newRow("text 12") << QVariantMap{{"number", "12"}} << 0 << true;
}

void TstBuySellFormController::startUpFromTheRoute()
{
    QFETCH(QVariantMap, arguments);
    QFETCH(int, loads);
    QFETCH(bool, fails);
    m_app->server.setRoute("GET", api("/sale-buys/12"), FakeReply::json(voucherRecord(12)));
    QVERIFY(Router::instance().toNamed(TradingRoutes::buySell, arguments));
    // The route's binding made this controller, so it is looked up in the registry and
    // m_controller stays empty.
    auto *c = ControllerRegistry::instance().find<BuySellFormController>();
    QVERIFY(c);
    QTRY_VERIFY(!c->loading());
    QCOMPARE(m_app->server.count("GET", api("/sale-buys/12")), loads);
    QCOMPARE(c->id().has_value(), loads > 0);
    QCOMPARE(c->readOnly(), loads > 0);
    QCOMPARE(!c->errorText().isEmpty(), fails);
    // The error must name the argument that was wrong.
    if (fails)
        QVERIFY(c->errorText().contains(QStringLiteral("number")));
}

void TstBuySellFormController::oneCurrencyIsBothSides()
{
    // Replaces the three currencies from init() before the controller asks for them.
    serveLookups(QJsonArray{QJsonObject{{"id", 7}, {"symbol", "AED"}}});
    BuySellFormController *c = start();
    QCOMPARE(c->cry(), std::optional<qint64>(7));
    // With no second currency to take, the against side falls back to the first instead of staying
    // empty.
    QCOMPARE(c->againstCry(), std::optional<qint64>(7));
    QCOMPARE(c->accounts().size(), 2);
    // Accounts are loaded but none is picked in advance; the cash variant differs, as
    // newVoucherKeepsLockedChoices() shows.
    QCOMPARE(c->aid(), std::nullopt);
    QVERIFY(!c->isOwner());
}

void TstBuySellFormController::prefillStartsTheVoucher()
{
    BuySellFormController *c = start(std::nullopt, QVariantMap{{"amount", 250}, {"cry", 3}, {"againstCry", 2},
                                                              {"aid", 32}, {"tradeType", 1}, {"description", "Walk-in"},
                                                              {"rate", 1.1}});
    QCOMPARE(c->amountCtrl->text(), QStringLiteral("250"));
    QCOMPARE(c->rateCtrl->text(), QStringLiteral("1.1"));
    // The prefilled pair of 3 and 2 wins over the default pair of 1 and 2.
    QCOMPARE(c->cry(), std::optional<qint64>(3));
    QCOMPARE(c->againstCry(), std::optional<qint64>(2));
    QCOMPARE(c->aid(), std::optional<qint64>(32));
    QCOMPARE(c->tradeType(), 1);
    QCOMPARE(c->descriptionCtrl->text(), QStringLiteral("Walk-in"));
    // A prefill without a reference leaves an ordinary voucher, not a leg as in
    // legAndLockedAreRefused().
    QCOMPARE(c->refresnceType(), std::nullopt);
    // The against amount waits for the next edit.
    QCOMPARE(c->swapedRateCtrl->text(), QString());
}

// Puts different values under the same name on the record and inside its trade, to settle which of
// the two the form takes.
void TstBuySellFormController::loadReadsTheRecord()
{
    QJsonObject record = voucherRecord(12);
    record.insert("commissionPrcnt", 1.5);
    record.insert("refresnceId", 5);
    record.insert("gen_sanad", 900);
    record.insert("identityId", 44);
    record.insert("isOwner", 1);
    record.insert("attachmentCount", 2);
    record.insert("beneficiaryId", 8);
    record.insert("beneficiary", QJsonObject{{"name", "Reza"}, {"phone", "0912"}});
    QJsonObject trade = record.value("saleBuyVoucher").toObject();
    // The record already holds 1.5 for this percentage and 5 for the reference. The checks expect
    // 1.5 from the record but reference 8 from the trade, so precedence differs by field.
    trade.insert("commissionPrcnt", 9);
    trade.insert("refresnceId", 8);
    // Type 70 together with a reference makes the voucher one leg of a pair, which stays locked
    // even for unlocking.
    trade.insert("refresnceType", 70);
    trade.insert("paymentPayDetail", QJsonObject{{"payType", 1}, {"payCashes", QJsonArray{QJsonObject{{"amount", 5}}}}});
    record.insert("saleBuyVoucher", trade);
    m_app->server.setRoute("GET", api("/sale-buys/12"), FakeReply::json(record));
    m_app->server.setRoute("GET", api("/pay-receiv-identities/44"),
                           FakeReply::json(QJsonObject{{"id", 44}, {"fullname", "Nima"}}));
    BuySellFormController *c = start(12);
    QCOMPARE(c->id(), std::optional<qint64>(12));
    QCOMPARE(c->genSanad(), std::optional<qint64>(900));
    QCOMPARE(c->commissionPrcntCtrl->text(), QStringLiteral("1.5"));
    QCOMPARE(c->refresnceId(), std::optional<qint64>(8));
    QVERIFY(c->isDualLeg());
    QVERIFY(!c->canUnlock());
    QCOMPARE(c->date(), QStringLiteral("2024-03-05"));
    QCOMPARE(c->amountCtrl->text(), QStringLiteral("100"));
    QCOMPARE(c->swapedRateCtrl->text(), QStringLiteral("350"));
    QCOMPARE(c->chargeCtrl->text(), QStringLiteral("3.5"));
    // 350 plus the stored charge of 3.5. Working the fee out again from 1.5% would give 5.25 and a
    // total of 355.25, so this shows that loading keeps stored fees.
    QCOMPARE(c->received(), 353.5);
    QCOMPARE(c->isOwner(), true);
    QCOMPARE(c->attachmentCount(), 2);
    QCOMPARE(c->benefNameCtrl->text(), QStringLiteral("Reza"));
    QCOMPARE(c->benefPhoneCtrl->text(), QStringLiteral("0912"));
    QCOMPARE(c->payDetail->value.payCashes.size(), 1);
    // The name comes from a second request, which the controller's loading state covers, so it is
    // there once start() returns.
    QVERIFY(c->identityLabel().contains(QStringLiteral("Nima")));
    QVERIFY(c->readOnly());
}

void TstBuySellFormController::identityNameBelongsToItsVoucher()
{
    QJsonObject record = voucherRecord(12);
    record.insert("identityId", 44);
    m_app->server.setRoute("GET", api("/sale-buys/12"), FakeReply::json(record));
    m_app->server.setRoute("GET", api("/pay-receiv-identities/44"),
                           FakeReply::json(QJsonObject{{"id", 44}, {"fullname", "Nima"}}));
    BuySellFormController *c = start();
    auto *network = getIt.get<HttpClient>()->findChild<QNetworkAccessManager *>();
    QVERIFY(network);
    // Tells when a reply has reached the client. That is the only sign to wait for when the reply
    // is expected to change nothing.
    QSignalSpy replies(network, &QNetworkAccessManager::finished);

    // The voucher is on the form at once; its load lasts until the name comes.
    FakeHold name = m_app->server.hold("GET", api("/pay-receiv-identities/44"));
    c->numberController()->setText("12");
    fireAndForget(c->loadVoucher());
    // From here the request for the name has arrived at the server and its answer is held back.
    QTRY_COMPARE(name.caught(), 1);
    // The record's own fields are readable before the name is known, while loadingVoucher() still
    // holds.
    QCOMPARE(c->id(), std::optional<qint64>(12));
    QCOMPARE(c->identityId(), std::optional<qint64>(44));
    QVERIFY(c->loadingVoucher());
    name.release();
    QTRY_VERIFY(!c->loadingVoucher());
    QVERIFY(c->identityLabel().contains(QStringLiteral("Nima")));

    // New while the name is asked: the fresh voucher gets no name.
    FakeHold late = m_app->server.hold("GET", api("/pay-receiv-identities/44"));
    fireAndForget(c->loadVoucherNumber(12));
    QTRY_COMPARE(late.caught(), 1);
    c->newVoucher();
    // Counted just before the release, so that exactly one more reply marks the arrival of the
    // late name.
    const qsizetype answered = replies.size();
    late.release();
    QTRY_COMPARE(replies.size(), answered + 1);
    // Lets the code that waited for the reply run to its end; without this the checks could pass
    // before a wrong name is written.
    QCoreApplication::processEvents();
    QCOMPARE(c->id(), std::nullopt);
    QCOMPARE(c->identityLabel(), QString());
    QVERIFY(!c->loadingVoucher());
}

// The flag may come as text or as a number, and only a value of one turns it on among these rows:
// the text "0" must not count as true just because it is not empty.
void TstBuySellFormController::loadPending_data()
{
    QTest::addColumn<QJsonValue>("value");
    QTest::addColumn<bool>("pending");
    QTest::newRow("text 1") << QJsonValue("1") << true;
    QTest::newRow("text 0") << QJsonValue("0") << false;
    QTest::newRow("number 0") << QJsonValue(0) << false;
    // Undefined stands for leaving the key out of the record.
    QTest::newRow("missing") << QJsonValue(QJsonValue::Undefined) << false;
}

void TstBuySellFormController::loadPending()
{
    QFETCH(QJsonValue, value);
    QFETCH(bool, pending);
    QJsonObject record = voucherRecord(12);
    if (!value.isUndefined())
        record.insert("isPending", value);
    m_app->server.setRoute("GET", api("/sale-buys/12"), FakeReply::json(record));
    BuySellFormController *c = start(12);
    QCOMPARE(c->isPending(), pending);
}

void TstBuySellFormController::loadWithoutTrade()
{
    // The record has no saleBuyVoucher at all. Account and description are still read.
    m_app->server.setRoute("GET", api("/sale-buys/12"),
                           FakeReply::json(QJsonObject{{"id", 12}, {"aid", 32}, {"description", "Old"}}));
    BuySellFormController *c = start(12);
    QCOMPARE(c->aid(), std::optional<qint64>(32));
    QCOMPARE(c->descriptionCtrl->text(), QStringLiteral("Old"));
    // The currency is empty rather than the default 1, so a loaded voucher does not show a choice
    // that was never stored.
    QCOMPARE(c->cry(), std::nullopt);
    QCOMPARE((QStringList{c->amountCtrl->text(), c->rateCtrl->text(), c->swapedRateCtrl->text(), c->chargeCtrl->text()}),
             (QStringList{"", "", "", ""}));
    // The numbers behind the fee boxes are 0 too, so nothing from before the load remains in the
    // totals.
    QCOMPARE(c->charge() + c->commission() + c->discountRc() + c->discountPy(), 0.0);
}

// Each row supplies one thing more than the row before, so the message shows which check comes
// first: account, currency, against currency, amount, then rate.
void TstBuySellFormController::validationOrder_data()
{
    QTest::addColumn<bool>("withAccount");
    QTest::addColumn<bool>("withCry");
    QTest::addColumn<bool>("withAgainst");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("rate");
    QTest::addColumn<QString>("message");
    QTest::newRow("all missing") << false << false << false << "" << "" << l10n().homeCustomer();
    QTest::newRow("currency") << true << false << false << "" << "" << l10n().homeCurrency();
    QTest::newRow("against currency") << true << true << false << "" << "" << l10n().homeAgainstCurrency();
    // An amount of 0 is refused like a missing one; the rate of 2 is valid, so only the amount can
    // be the cause.
    QTest::newRow("amount") << true << true << true << "0" << "2" << l10n().homeAmount();
    // A negative rate is refused although it is a readable number.
    QTest::newRow("rate") << true << true << true << "10" << "-2" << l10n().homeRate();
}

void TstBuySellFormController::validationOrder()
{
    QFETCH(bool, withAccount);
    QFETCH(bool, withCry);
    QFETCH(bool, withAgainst);
    QFETCH(QString, amount);
    QFETCH(QString, rate);
    QFETCH(QString, message);
    BuySellFormController *c = start();
    if (withAccount)
        c->setAid(31);
    // start() has already picked both currencies, so the rows without them have to clear them
    // explicitly.
    c->onCryChanged(withCry ? std::optional<qint64>(2) : std::nullopt);
    c->onAgainstCryChanged(withAgainst ? std::optional<qint64>(1) : std::nullopt);
    setAmountAndRate(c, amount, rate);
    TestApp::run(c->save());
    QCOMPARE(c->errorText(), message);
    // The message appears once as a snack and once in errorText, and validation stops at the first
    // failure.
    QTRY_COMPARE(snacks(), QStringList{message});
    QCOMPARE(m_app->server.count("POST", api("/sale-buys")), 0);
}

void TstBuySellFormController::legAndLockedAreRefused()
{
    BuySellFormController *leg = start(std::nullopt, QVariantMap{{"refresnceId", 4}, {"refresnceType", 70}});
    // Everything validation asks for is present, so the refusal can only come from the lock.
    makeValid(leg);
    TestApp::run(leg->save());
    QTRY_COMPARE(snacks(), QStringList{l10n().trLockedDualLeg()});

    m_app->server.setRoute("GET", api("/sale-buys/12"), FakeReply::json(voucherRecord(12)));
    // Destroys the first controller, so leg must not be used below this point.
    BuySellFormController *c = start(12);
    TestApp::run(c->save());
    QCOMPARE(c->errorText(), l10n().bkReadonly());
    // Still the one message of the leg: refusing a read-only voucher is reported through errorText
    // and adds no snack.
    QTRY_COMPARE(snacks().size(), 1);
    // Neither refusal may reach the server, be it as a create or as an update.
    QCOMPARE(m_app->server.count("POST", api("/sale-buys")) + m_app->server.count("PUT", api("/sale-buys/12")), 0);
}

void TstBuySellFormController::createSendsThePartsBody()
{
    m_app->server.setRoute("POST", api("/sale-buys"), FakeReply::json(QJsonObject{{"id", 57}}));
    BuySellFormController *c = start();
    // Otherwise the form would move on to an empty voucher and the id given by the server could
    // not be checked.
    c->setOpenNewAfterSave(false);
    c->setAid(31);
    c->onCryChanged(2);
    c->onAgainstCryChanged(1);
    c->onTradeTypeChanged(0);
    setAmountAndRate(c, "100", "3.5");
    c->commissionPrcntCtrl->setText("1");
    // Works out the charge as 1% of the against amount: 100 * 3.5 = 350, so 3.5.
    c->recompute();
    // Set after the calculation, as a base box filled earlier could be changed by it.
    c->baseMountCtrl->setText("1");
    c->descriptionCtrl->setText(" note ");
    c->setIsPending(true);
    c->setDate(QStringLiteral("2024-03-05"));
    c->setTime(QStringLiteral("09:05:07"));
    // The other boxes of the receiver do not count without a name.
    c->benefPhoneCtrl->setText("0912");
    TestApp::run(c->save());
    QCOMPARE(m_app->server.count("POST", api("/sale-buys")), 1);
    const QJsonObject sent = m_app->server.requests("POST", api("/sale-buys")).first().json().toObject();
    // Compared as a whole, so a key too many fails the test as surely as a wrong value. The fee
    // travels as the amount 3.5 while both percentages go as 0, the description is trimmed, flags
    // are sent as 1 and 0, and the against amount of 350 stands outside the trade.
    const QJsonObject expected{
        {"period", 1},
        {"brid", 3},
        {"aid", 31},
        {"tradeType", 0},
        {"date", "2024-03-05"},
        {"time", "09:05:07"},
        {"datetime", "2024-03-05T09:05:07"},
        // The profile's Jalali calendar.
        {"dateShow", "1402/12/15"},
        {"isPending", 1},
        {"saleBuyVoucher",
         QJsonObject{{"amount", 100}, {"cry", 2}, {"sign", 0}, {"rate", 3.5}, {"againstCry", 1},
                     {"againstBaseRate", 1}, {"charge", 3.5}, {"commission", 0}, {"discountRc", 0},
                     {"discountPy", 0}, {"chargePrcnt", 0}, {"commissionPrcnt", 0}, {"baseMount", 1},
                     {"paymentReceiveDetail",
                      QJsonObject{{"receiveType", 0}, {"receiveCashes", QJsonArray()}, {"receiveBanks", QJsonArray()},
                                  {"receiveCheques", QJsonArray()}, {"accountTransferReceives", QJsonArray()},
                                  {"remittReceives", QJsonArray()}}},
                     {"paymentPayDetail", QJsonObject{{"payType", 0}, {"payCashes", QJsonArray()},
                                                      {"payBanks", QJsonArray()}, {"remitSends", QJsonArray()}}}}},
        {"swapedAgainst", 3.5},
        {"swapedRate", 350},
        {"refresnceId", QJsonValue::Null},
        {"refresnceType", QJsonValue::Null},
        {"vatValue", 0},
        {"description", "note"},
        {"descriptionPublic", ""},
        {"identityId", QJsonValue::Null},
        {"isOwner", 0},
        {"beneficiaryId", 0},
    };
    QCOMPARE(sent, expected);
    QCOMPARE(c->id(), std::optional<qint64>(57));
    QCOMPARE(c->saveCount(), 1);
    // A saved voucher locks itself; as it has an id, it can be unlocked for an update.
    QVERIFY(c->readOnly());
    QVERIFY(c->canUnlock());
    QTRY_COMPARE(snacks(), QStringList{l10n().homeCreated()});

    // Unlocked and saved again: an update with the receiver.
    m_app->server.setRoute("PUT", api("/sale-buys/57"), FakeReply::json(QJsonObject{}));
    c->unlockEdit();
    // With a name the receiver is sent, and the phone typed before the first save goes along with
    // it. The name is trimmed, and boxes left empty go as empty texts.
    c->benefNameCtrl->setText(" Reza ");
    TestApp::run(c->save());
    const QJsonObject updated = m_app->server.requests("PUT", api("/sale-buys/57")).first().json().toObject();
    QCOMPARE(updated.value("beneficiaryId").toInt(), 0);
    QCOMPARE(updated.value("beneficiary").toObject(),
             (QJsonObject{{"name", "Reza"}, {"idCode", ""}, {"phone", "0912"}, {"address", ""}, {"bankAcNo", ""},
                          {"bankCard", ""}, {"bankName", ""}, {"bankSwift", ""}, {"bankAddress", ""}}));
    QTRY_COMPARE(snacks().last(), l10n().infoUpdated());
    // The count covers creating and updating alike.
    QCOMPARE(c->saveCount(), 2);
}

// Whatever the language shows, the voucher's display date goes as the
// server keeps it: the user's calendar in ASCII digits.
void TstBuySellFormController::dateShowIsSentInItsOwnForm()
{
    QFETCH(QString, language);
    QFETCH(int, calendar);
    QFETCH(QString, dateShow);
    // Both are set before start(), and cleanup() puts them back for the tests that follow.
    app_language::use(language);
    app_language::useCalendar(calendar);
    m_app->server.setRoute("POST", api("/sale-buys"), FakeReply::json(QJsonObject{{"id", 57}}));
    BuySellFormController *c = start();
    makeValid(c);
    c->setDate(QStringLiteral("2024-03-24"));
    TestApp::run(c->save());
    QCOMPARE(m_app->server.count("POST", api("/sale-buys")), 1);
    const QJsonObject sent = m_app->server.requests("POST", api("/sale-buys")).first().json().toObject();
    QCOMPARE(sent.value("dateShow").toString(), dateShow);
    // The plain date keeps its ISO form whatever the calendar; only dateShow follows the user's
    // choice.
    QCOMPARE(sent.value("date").toString(), QStringLiteral("2024-03-24"));
}

// The server may answer a create with a bare number or with an object holding the id. Both forms
// are tried with the voucher kept and with a new one opened, as the id must be understood in each
// case.
void TstBuySellFormController::createAnswer_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<bool>("openNew");
    QTest::newRow("bare number, then new") << QByteArray("57") << true;
    QTest::newRow("id, then new") << QByteArray(R"({"id":57})") << true;
    QTest::newRow("bare number, kept") << QByteArray("57") << false;
    QTest::newRow("id, kept") << QByteArray(R"({"id":57})") << false;
}

void TstBuySellFormController::createAnswer()
{
    QFETCH(QByteArray, answer);
    QFETCH(bool, openNew);
    // Sent raw, because the bare number is not an object or array.
    m_app->server.setRoute("POST", api("/sale-buys"), FakeReply::raw(answer, 200, "application/json"));
    BuySellFormController *c = start();
    c->setOpenNewAfterSave(openNew);
    makeValid(c);
    TestApp::run(c->save());
    // The count survives the move to a new voucher, so it still tells that a save took place.
    QCOMPARE(c->saveCount(), 1);
    // With a new voucher opened the id is empty again; when the saved one is kept, it is the 57
    // from the answer.
    QCOMPARE(c->id(), openNew ? std::nullopt : std::optional<qint64>(57));
    QCOMPARE(c->readOnly(), !openNew);
    QCOMPARE(c->amountCtrl->text(), openNew ? QString() : QStringLiteral("100"));
}

void TstBuySellFormController::createWithoutIdStaysClosed()
{
    // A successful answer without an id: the voucher is stored, but the form does not know under
    // which number.
    m_app->server.setRoute("POST", api("/sale-buys"), FakeReply::json(QJsonObject{}));
    BuySellFormController *c = start();
    c->setOpenNewAfterSave(false);
    makeValid(c);
    TestApp::run(c->save());
    QTRY_COMPARE(snacks(), QStringList{l10n().homeCreated()});
    QVERIFY(c->readOnly());
    // Without an id there is nothing to update, so unlocking is denied, and calling unlockEdit()
    // all the same changes nothing.
    QVERIFY(!c->canUnlock());
    c->unlockEdit();
    QVERIFY(c->readOnly());
    TestApp::run(c->save());
    // The second save must not send another POST, which would store the same voucher twice.
    QCOMPARE(m_app->server.count("POST", api("/sale-buys")), 1);
    // New starts a fresh voucher that saves again.
    c->newVoucher();
    QVERIFY(!c->readOnly());
}

void TstBuySellFormController::updateKeepsStoredFees()
{
    m_app->server.setRoute("GET", api("/sale-buys/12"), FakeReply::json(voucherRecord(12)));
    m_app->server.setRoute("PUT", api("/sale-buys/12"), FakeReply::json(QJsonObject{}));
    BuySellFormController *c = start(12);
    c->setOpenNewAfterSave(false);
    c->unlockEdit();
    // The against amount becomes 200 * 3.5 = 700, but the percentage boxes are empty; a fee worked
    // out from them would wipe the stored charge of 3.5.
    setAmountAndRate(c, "200", "3.5");
    QCOMPARE(c->chargeCtrl->text(), QStringLiteral("3.5"));
    TestApp::run(c->save());
    const QJsonObject sent = m_app->server.requests("PUT", api("/sale-buys/12")).first().json().toObject();
    QCOMPARE(sent.value("saleBuyVoucher").toObject().value("charge").toDouble(), 3.5);
    QCOMPARE(sent.value("saleBuyVoucher").toObject().value("amount").toDouble(), 200.0);

    // Once a percentage is typed the fees follow it again.
    c->unlockEdit();
    c->commissionPrcntCtrl->setText("1");
    c->recompute();
    // 1% of the new against amount of 700 is 7, so the stored charge gives way.
    QCOMPARE(c->chargeCtrl->text(), QStringLiteral("7"));
}

// The types sent are worked out from the lines present and not from the type last chosen.
void TstBuySellFormController::payTypeFollowsTheLines()
{
    m_app->server.setRoute("POST", api("/sale-buys"), FakeReply::json(QJsonObject{{"id", 60}}));
    BuySellFormController *c = start();
    makeValid(c);
    // Deliberately disagrees with the single cash line added next, which must turn it into 1.
    c->payDetail->value.payType = 4;
    c->payDetail->value.payCashes.append(QVariantMap{{"amount", 100.0}, {"cry", 2}, {"cashAId", 51}});
    c->receiveDetail->value.receiveBanks.append(QVariantMap{{"amount", 350.0}, {"cry", 1}});
    TestApp::run(c->save());
    const QJsonObject trade =
        m_app->server.requests("POST", api("/sale-buys")).first().json().toObject().value("saleBuyVoucher").toObject();
    QCOMPARE(trade.value("paymentPayDetail").toObject().value("payType").toInt(), 1);
    // One bank line gives 2; with no lines at all the type is 0, as createSendsThePartsBody()
    // shows.
    QCOMPARE(trade.value("paymentReceiveDetail").toObject().value("receiveType").toInt(), 2);
}

void TstBuySellFormController::staleLoadIsDropped()
{
    m_app->server.setRoute("GET", api("/sale-buys/12"), FakeReply::json(voucherRecord(12)));
    // Holds back the first answer, so that the one for 13 overtakes it.
    FakeHold late = m_app->server.hold("GET", api("/sale-buys/12"));
    QJsonObject second = voucherRecord(13);
    // A different account from voucher 12, so the check on aid would reveal even a partial
    // overwrite.
    second.insert("aid", 32);
    m_app->server.setRoute("GET", api("/sale-buys/13"), FakeReply::json(second));
    BuySellFormController *c = start();
    auto *network = getIt.get<HttpClient>()->findChild<QNetworkAccessManager *>();
    QVERIFY(network);
    // Created after start(), so the replies of the lookups are not in its count.
    QSignalSpy replies(network, &QNetworkAccessManager::finished);
    c->numberController()->setText("12");
    fireAndForget(c->loadVoucher());
    QTRY_COMPARE(late.caught(), 1);
    c->numberController()->setText("13");
    fireAndForget(c->loadVoucher());
    QTRY_COMPARE(c->id(), std::optional<qint64>(13));
    // The late answer for 12 arrives and changes nothing.
    late.release();
    // The replies for 13 and for 12; the second proves that the late one has really come in.
    QTRY_COMPARE(replies.size(), 2);
    QCoreApplication::processEvents();
    QCOMPARE(c->id(), std::optional<qint64>(13));
    QCOMPARE(c->aid(), std::optional<qint64>(32));
    QVERIFY(!c->loadingVoucher());

    // New drops a load still on its way.
    FakeHold onItsWay = m_app->server.hold("GET", api("/sale-buys/12"));
    c->numberController()->setText("12");
    fireAndForget(c->loadVoucher());
    c->newVoucher();
    // The request still reaches the server after newVoucher(): the load is not called back, its
    // answer is ignored on arrival.
    QTRY_COMPARE(onItsWay.caught(), 1);
    onItsWay.release();
    QTRY_COMPARE(replies.size(), 3);
    QCoreApplication::processEvents();
    QCOMPARE(c->id(), std::nullopt);
    // A late record would have made the form read-only, as every loaded voucher is.
    QVERIFY(!c->readOnly());
}

void TstBuySellFormController::deleteAfterYes()
{
    m_app->server.setRoute("GET", api("/sale-buys/12"), FakeReply::json(voucherRecord(12)));
    m_app->server.setRoute("DELETE", api("/sale-buys/12"), FakeReply::json(QJsonObject{}));
    BuySellFormController *c = start(12);
    // Arranged before deleteRecord() is run, since that call ends only once the question has been
    // answered.
    sheet_test::answerConfirm(false);
    TestApp::run(c->deleteRecord());
    // After a No nothing is sent and the voucher stays on the form.
    QCOMPARE(m_app->server.count("DELETE", api("/sale-buys/12")), 0);
    QCOMPARE(c->id(), std::optional<qint64>(12));
    sheet_test::answerConfirm(true);
    TestApp::run(c->deleteRecord());
    QCOMPARE(m_app->server.count("DELETE", api("/sale-buys/12")), 1);
    QCOMPARE(c->id(), std::nullopt);
    // The form is left on a fresh voucher that can be edited, not on the locked remains of the
    // deleted one.
    QVERIFY(!c->readOnly());
    // One message in all, so answering No shows none.
    QTRY_COMPARE(snacks(), QStringList{l10n().voucherDeleted()});
}

void TstBuySellFormController::printTitlesAndColumns()
{
    BuySellFormController *c = start();
    // No voucher is loaded yet, so printing stops with a message that names the voucher number.
    TestApp::run(c->printVoucher());
    QTRY_COMPARE(snacks(), QStringList{l10n().bkVoucherNo()});

    m_app->server.setRoute("GET", api("/sale-buys/12"), FakeReply::json(voucherRecord(12)));
    m_app->server.setRoute("POST", api("/reports/render-tabular"), FakeReply::raw("<html>t</html>", 200, "text/html"));
    c->numberController()->setText("12");
    TestApp::run(c->loadVoucher());
    TestApp::run(c->printVoucher());
    const QJsonObject body = m_app->server.requests("POST", api("/reports/render-tabular")).first().json().toObject();
    // The title joins the trade type and the number; the record's trade_type of 0 reads as
    // selling.
    QCOMPARE(body.value("title").toString(), l10n().homeSell() + " - 12");
    const QJsonArray columns = body.value("columns").toArray();
    QCOMPARE(columns.size(), 8);
    // Each amount column carries the symbol of its own side: currency 2 is USD and currency 1 is
    // IRR.
    QCOMPARE(columns.at(3).toString(), l10n().homeAmount() + " (USD)");
    QCOMPARE(columns.at(5).toString(), l10n().trAgainstAmount() + " (IRR)");
    const QJsonObject row = body.value("rows").toArray().first().toObject();
    // Rows are keyed by the column titles, so a title that changes, for instance with the
    // currency, has to change in both places. The account is printed by name, Karim for 31.
    QCOMPARE(row.value(columns.at(2).toString()).toString(), QStringLiteral("Karim"));
    QCOMPARE(row.value(columns.at(6).toString()).toString(), QStringLiteral("3.5"));
}

void TstBuySellFormController::newVoucherKeepsLockedChoices()
{
    BuySellFormController *c = start();
    c->setAid(32);
    c->onCryChanged(3);
    // The locks are set after the choices, so it is the chosen 32 and 3 that must survive the new
    // voucher.
    c->setLockAccount(true);
    c->setLockCurrency(true);
    c->newVoucher();
    QCOMPARE(c->aid(), std::optional<qint64>(32));
    QCOMPARE(c->cry(), std::optional<qint64>(3));
    c->setLockAccount(false);
    c->setLockCurrency(false);
    c->newVoucher();
    // Without the locks the account is cleared, and the currencies go back to the first two
    // served.
    QCOMPARE(c->aid(), std::nullopt);
    QCOMPARE(c->cry(), std::optional<qint64>(1));
    QCOMPARE(c->againstCry(), std::optional<qint64>(2));

    // The cash variant starts on its first cash box, on the holder's own behalf.
    CashBuySellFormController *cash = start<CashBuySellFormController>();
    QCOMPARE(cash->aid(), std::optional<qint64>(51));
    QVERIFY(cash->isOwner());
    QCOMPARE(cash->kind().regType, 2);
    // Moves both values away from their defaults, so that newVoucher() has something to restore.
    cash->setAid(std::nullopt);
    cash->setIsOwner(false);
    cash->newVoucher();
    QCOMPARE(cash->aid(), std::optional<qint64>(51));
    QVERIFY(cash->isOwner());
}

// Creates the QApplication before the test object, which holds the widget m_root by value.
QTEST_MAIN(TstBuySellFormController)
#include "tst_buy_sell_form_controller.moc"
