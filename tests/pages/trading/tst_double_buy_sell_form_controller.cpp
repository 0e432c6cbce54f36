// The double trade controller over the real HTTP stack and the fake server:
// start-up, arithmetic, loading, saving, deleting and printing.

#include "app_language.h"
#include "core/container/get_it.h"
#include "core/error_hooks.h"
#include "core/navigation/controller_registry.h"
#include "core/navigation/router.h"
#include "core/network/http_client.h"
#include "core/permissions/permission_service.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/trading/double_buy_sell/double_buy_sell_form_binding.h"
#include "presentation/pages/trading/double_buy_sell/double_buy_sell_form_controller.h"
#include "presentation/route_names/trading_route_names.h"
#include "presentation/widgets/overlays/snack_bar_host.h"
#include "presentation/widgets/utils.h"
#include "sheet_test_helpers.h"
#include "test_app.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

namespace {
// Fetches the texts anew on each call, so an expected message is compared with the localisation
// object in force at that moment and not with a literal string.
const AppLocalizations &l10n()
{
    return AppLocalizations::of();
}

// The full shape of a receive detail without lines: type 0 and each list present but empty. The
// body checks compare whole objects, so a list left out would fail just as a wrong one would.
// Tests that expect lines copy this and insert over a key.
const QJsonObject emptyReceive{{"receiveType", 0},
                               {"receiveCashes", QJsonArray()},
                               {"receiveBanks", QJsonArray()},
                               {"receiveCheques", QJsonArray()},
                               {"accountTransferReceives", QJsonArray()},
                               {"remittReceives", QJsonArray()}};
// The pay side has its own type key and its own shorter set of lists, so the two constants can't
// stand in for each other.
const QJsonObject emptyPay{
    {"payType", 0}, {"payCashes", QJsonArray()}, {"payBanks", QJsonArray()}, {"remitSends", QJsonArray()}};

// What is typed into the six boxes, in the order the brace lists use. The values stay text because
// an empty box and "0" are separate inputs worth testing.
struct Figures
{
    QString amount, saleRate, buyRate;
    QString rate1, rate2, rate3;
};
} // namespace

// Lets the type travel through the data table, which stores its cells as QVariant. The macro
// specialises a Qt template, so it has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Figures)
Q_DECLARE_METATYPE(std::optional<qint64>)

class TstDoubleBuySellFormController : public QObject
{
    Q_OBJECT
private slots:
    // Runs once for the class. The message host and the router are both attached to m_root, so the
    // window must be set up before them and stay alive through every test.
    void initTestCase()
    {
        // A fixed default locale keeps number formatting that relies on it from changing with the
        // machine.
        QLocale::setDefault(QLocale(QStringLiteral("en_US")));
        m_app = std::make_unique<TestApp>();
        new QVBoxLayout(&m_root);
        m_root.resize(900, 700);
        m_root.show();
        Utils::installSnackBarHost(&m_root);
        // The route builds a bare QWidget, since no page is tested here. The controller that the
        // start-up test finds in the registry therefore has to come from the binding.
        Router::instance().setRoutes({RouteEntry{TradingRoutes::doubleBuySell,
                                                 []() -> QWidget * { return new QWidget; },
                                                 std::make_shared<DoubleBuySellFormBinding>()}});
        Router::instance().attach(&m_root);
    }
    // Runs before each data row. The broad resets come first and the settings of this class after
    // them: the base currency is cleared after signing in, and the lookups are served after the
    // server reset.
    void init()
    {
        m_app->server.reset();
        m_app->signIn();
        Utils::resetForTest();
        setBaseCurrency(std::nullopt);
        // EUR is the one currency with sign 1; the other two leave the key out, which the rate
        // type rows count as sign 0. A new voucher is expected to start with ids 1 and 2 from this
        // list.
        serveLookups(QJsonArray{QJsonObject{{"id", 1}, {"symbol", "IRR"}}, QJsonObject{{"id", 2}, {"symbol", "USD"}},
                                QJsonObject{{"id", 3}, {"symbol", "EUR"}, {"sign", 1}}});
        // A fresh spy for each test, so snacks() starts empty and a message from an earlier row
        // can't satisfy a later check.
        m_snacks = std::make_unique<QSignalSpy>(SnackBarHost::instance(), &SnackBarHost::shown);
    }
    // Open sheets are closed while the controller still exists, and the router is cleared after
    // it. The language reset matters because dateShowIsSentInItsOwnForm changes both language and
    // calendar, which would otherwise reach the next test.
    void cleanup()
    {
        sheet_test::closeAll();
        m_controller.reset();
        Router::instance().clear();
        app_language::reset();
    }
    void cleanupTestCase() { m_app.reset(); }

    void startUpFromTheRoute_data();
    void startUpFromTheRoute();
    void arithmetic_data();
    void arithmetic();
    void chargesAndDiscounts();
    void rateTypeProposal_data();
    void rateTypeProposal();
    void validationOrder_data();
    void validationOrder();
    void shownAndLockedAreRefused();
    void createSendsTheBody();
    // The rows come from a shared helper, so the column names fetched in the test, language,
    // calendar and dateShow, must match the ones that helper adds.
    void dateShowIsSentInItsOwnForm_data() { app_language::addDateRows(); }
    void dateShowIsSentInItsOwnForm();
    void midCryAlreadyPaidDropsTheCurrencySettlements();
    void loadReadsTheRecord();
    void updateAndDelete();
    void createWithoutIdStaysClosed();
    void staleLoadIsDropped();
    void printTitleAndColumns();
    void newVoucherKeepsLockedCurrencies();

private:
    // Serves the two lists that the controller reads on start-up. By convention in these tests
    // account 31 is the sale party, 32 the buy party and 33 an intermediary.
    void serveLookups(const QJsonArray &currencies)
    {
        FakeServer &s = m_app->server;
        s.setRoute("GET", api("/currencies"), FakeReply::json(currencies));
        s.setRoute("GET", api("/ac-tables"),
                   FakeReply::json(QJsonArray{QJsonObject{{"id", 31}, {"name", "Karim"}},
                                              QJsonObject{{"id", 32}, {"name", "Lale"}},
                                              QJsonObject{{"id", 33}, {"name", "Omid"}}}));
    }
    // Writes straight into the shared permission service. An id replaces the whole profile with
    // one that holds just the base currency; no id removes the profile altogether, not merely its
    // currency. Call it before start(), as rateTypeProposal() does.
    void setBaseCurrency(std::optional<qint64> id)
    {
        const std::shared_ptr<PermissionService> permissions = getIt.get<PermissionService>();
        if (!id) {
            permissions->profile.reset();
            return;
        }
        UserProfileDto profile;
        profile.baseCurrency = QVariantMap{{"id", *id}, {"symbol", "IRR"}};
        permissions->profile = profile;
    }
    // Makes a controller without going through the route and waits until its start-up, including
    // the record when an id is given, has ended. A record's route must therefore be set before the
    // call. The returned pointer is borrowed: m_controller owns the object, and cleanup() or
    // another start() destroys it.
    DoubleBuySellFormController *start(std::optional<qint64> id = {})
    {
        auto *controller = new DoubleBuySellFormController(id);
        m_controller.reset(controller);
        controller->onInit();
        // Running out of time gives just a warning. The controller is still returned, so the
        // failure shows up in the caller's own checks.
        if (!QTest::qWaitFor([controller] { return !controller->loading(); }))
            qWarning("start-up did not end");
        return controller;
    }
    // The first argument of each shown signal, oldest first. Callers mostly poll this with QTRY
    // macros, as a message may appear after the operation itself has returned.
    QStringList snacks() const
    {
        QStringList out;
        for (const QList<QVariant> &call : *m_snacks)
            out << call.first().toString();
        return out;
    }
    // Fills the six boxes first and recomputes once at the end, so the derived figures come from
    // the complete set and not from a half-entered one.
    static void enter(DoubleBuySellFormController *c, const Figures &f)
    {
        c->amountCtrl->setText(f.amount);
        c->saleRateCtrl->setText(f.saleRate);
        c->buyRateCtrl->setText(f.buyRate);
        c->beneficiary1RateCtrl->setText(f.rate1);
        c->beneficiary2RateCtrl->setText(f.rate2);
        c->beneficiary3RateCtrl->setText(f.rate3);
        c->recompute();
    }
    // The least that passes validation: both accounts, an amount and the two rates. The currencies
    // are left to the defaults of a new voucher, so this doesn't repair a form whose currencies
    // were cleared. With the default rate type it gives 3200 sold, 3100 bought and 100 gross.
    static void makeValid(DoubleBuySellFormController *c)
    {
        c->setSaleAccount(31);
        c->setBuyAccount(32);
        enter(c, {"1000", "3.2", "3.1", "", "", ""});
    }
    // A voucher as the server returns it. Sale: 1000 x 3.2 = 3200, less 10 charge, plus 4
    // discount, is 3194. Buy: 1000 x 3.1 = 3100, plus 5, less 2, is 3103. The intermediary at 3.15
    // earns 3200 - 3150 = 50. The date carries a time part and the time has spaces around it, so
    // loading has to cut and trim them. The buy leg leaves out amount and currencies, which come
    // from the sale leg.
    static QJsonObject record(int id)
    {
        return QJsonObject{
            {"id", id},
            {"refGenSanad", 900},
            {"date", "2024-03-05T10:00:00"},
            {"time", " 10:00:00 "},
            {"remark", "note"},
            {"remark2", "public"},
            {"attachmentCount", 2},
            {"midCryAlreadyPaid", 0},
            {"beneficiary1Aid", 33},
            {"beneficiary1Rate", 3.15},
            {"saleVoucher",
             QJsonObject{{"aid", 31}, {"cry", 2}, {"againstCry", 1}, {"sign", 0}, {"amount", 1000}, {"rate", 3.2},
                         {"charge", 10}, {"discountPy", 4}, {"chargeDiscountCry", 3},
                         {"paymentReceiveDetail",
                          QJsonObject{{"receiveType", 1},
                                      {"receiveCashes", QJsonArray{QJsonObject{{"amount", 3194}, {"cry", 1}}}}}}}},
            {"buyVoucher", QJsonObject{{"aid", 32}, {"rate", 3.1}, {"charge", 5}, {"discountPy", 2}}},
        };
    }

    std::unique_ptr<TestApp> m_app;
    // The window that the router and the message host work on; it is shared by all tests of the
    // class.
    QWidget m_root;
    // Holds just the controllers made by start(). The one opened by the route is looked up in the
    // registry and must not be put here.
    std::unique_ptr<DoubleBuySellFormController> m_controller;
    std::unique_ptr<QSignalSpy> m_snacks;
};

// The voucher number may come under either key. Zero means a new voucher, and 15.7 is cut to 15,
// not rounded to 16. The loads column serves both as the expected request count and as the flag
// for a shown voucher.
void TstDoubleBuySellFormController::startUpFromTheRoute_data()
{
    QTest::addColumn<QVariantMap>("arguments");
    QTest::addColumn<int>("loads");
    QTest::newRow("no arguments") << QVariantMap{} << 0;
    QTest::newRow("number 0 is new") << QVariantMap{{"number", 0}} << 0;
    QTest::newRow("voucherNo 15") << QVariantMap{{"voucherNo", 15}} << 1;
    QTest::newRow("number 15.7") << QVariantMap{{"number", 15.7}} << 1;
}

void TstDoubleBuySellFormController::startUpFromTheRoute()
{
    QFETCH(QVariantMap, arguments);
    QFETCH(int, loads);
    // Set for every row, even those that expect no load, so that a wrong request would be answered
    // and counted.
    m_app->server.setRoute("GET", api("/sale-buy-duals/15"), FakeReply::json(record(15)));
    QVERIFY(Router::instance().toNamed(TradingRoutes::doubleBuySell, arguments));
    auto *c = ControllerRegistry::instance().find<DoubleBuySellFormController>();
    QVERIFY(c);
    QTRY_VERIFY(!c->loading());
    QCOMPARE(m_app->server.count("GET", api("/sale-buy-duals/15")), loads);
    QCOMPARE(c->id(), loads ? std::optional<qint64>(15) : std::nullopt);
    QCOMPARE(c->readOnly(), loads > 0);
    QCOMPARE(c->errorText(), QString());
    // A new voucher starts with currencies 1 and 2, and both fee currencies begin as the against
    // currency.
    if (!loads) {
        QCOMPARE(c->cry(), std::optional<qint64>(1));
        QCOMPARE(c->againstCry(), std::optional<qint64>(2));
        QCOMPARE(c->saleChargeDiscountCry(), std::optional<qint64>(2));
        QCOMPARE(c->buyChargeDiscountCry(), std::optional<qint64>(2));
    }
}

// Rate type 0 multiplies the amount by a rate and type 1 divides it: 1000 at 3.2 gives 3200 or
// 312.5. Gross is the sale base less the buy base and may be negative, as in the divide row, where
// 312.5 - 322.58 is about -10.08.
void TstDoubleBuySellFormController::arithmetic_data()
{
    QTest::addColumn<int>("rateType");
    QTest::addColumn<Figures>("figures");
    QTest::addColumn<QList<double>>("expected"); // sale base, buy base, gross, totals 1..3, margins 1..3
    QTest::newRow("multiply") << 0 << Figures{"1000", "3.2", "3.1", "", "", ""}
                              << QList<double>{3200, 3100, 100, 0, 0, 0, 0, 0, 0};
    QTest::newRow("divide") << 1 << Figures{"1000", "3.2", "3.1", "", "", ""}
                            << QList<double>{312.5, 1000 / 3.1, 312.5 - 1000 / 3.1, 0, 0, 0, 0, 0, 0};
    // The margins form a chain that starts at the sale base: 3200 - 3150 = 50 for the first, then
    // 3150 - 3120 = 30 for the second. The buy base takes no part in it.
    QTest::newRow("two intermediaries") << 0 << Figures{"1000", "3.2", "3.1", "3.15", "3.12", ""}
                                        << QList<double>{3200, 3100, 100, 3150, 3120, 0, 50, 30, 0};
    // One without a rate is skipped: the next earns against the sale price.
    QTest::newRow("first intermediary without a rate") << 0 << Figures{"1000", "3.2", "3.1", "", "3.12", ""}
                                                       << QList<double>{3200, 3100, 100, 0, 3120, 0, 0, 80, 0};
    // A rate of "0" is skipped just like an empty one, so the third is measured against the first:
    // 3150 - 3120 = 30.
    QTest::newRow("middle intermediary without a rate") << 0 << Figures{"1000", "3.2", "3.1", "3.15", "0", "3.12"}
                                                        << QList<double>{3200, 3100, 100, 3150, 0, 3120, 50, 0, 30};
    // Dividing by a smaller rate gives a larger total: 1000 / 2 = 500 against a sale base of 1000
    // / 4 = 250. The margin is still expected as a positive 250, while the gross figure keeps its
    // sign.
    QTest::newRow("divide, intermediary") << 1 << Figures{"1000", "4", "5", "2", "", ""}
                                          << QList<double>{250, 200, 50, 500, 0, 0, 250, 0, 0};
    QTest::newRow("sale rate 0") << 0 << Figures{"1000", "0", "3.1", "", "", ""}
                                 << QList<double>{0, 3100, -3100, 0, 0, 0, 0, 0, 0};
    // Dividing by a zero rate has to give a base of 0, not infinity, so the gross stays a finite 0
    // - 250.
    QTest::newRow("sale rate 0, divide") << 1 << Figures{"1000", "0", "4", "", "", ""}
                                         << QList<double>{0, 250, -250, 0, 0, 0, 0, 0, 0};
    QTest::newRow("amount 0") << 1 << Figures{"0", "3.2", "3.1", "3.15", "3.12", "3"}
                              << QList<double>{0, 0, 0, 0, 0, 0, 0, 0, 0};
}

// The rate type is chosen before the figures go in, so the recompute at the end of enter() already
// uses it.
void TstDoubleBuySellFormController::arithmetic()
{
    QFETCH(int, rateType);
    QFETCH(Figures, figures);
    QFETCH(QList<double>, expected);
    DoubleBuySellFormController *c = start();
    c->onRateTypeChanged(rateType);
    enter(c, figures);
    const QList<double> actual{c->saleBase(),         c->buyBase(),          c->profitLoss(),
                               c->beneficiaryTotal(1), c->beneficiaryTotal(2), c->beneficiaryTotal(3),
                               c->beneficiaryMargin(1), c->beneficiaryMargin(2), c->beneficiaryMargin(3)};
    for (int i = 0; i < expected.size(); ++i) {
        // Quotients such as 1000 / 3.1 have no exact binary form, hence a tolerance. The message
        // carries the index into the expected list, which tells which of the nine figures is off.
        if (qAbs(actual.at(i) - expected.at(i)) > 1e-9)
            QFAIL(qPrintable(QStringLiteral("figure %1: %2, expected %3").arg(i).arg(actual.at(i)).arg(expected.at(i))));
    }
    // No charges or discounts are entered here, so the commission is just the sum of the margins.
    // For two intermediaries that is 50 + 30 = 80, which leaves 20 of the gross 100.
    QCOMPARE(c->totalCommission(), expected.at(6) + expected.at(7) + expected.at(8));
    QCOMPARE(c->netProfitLoss(), expected.at(2) - c->totalCommission());
}

// A charge lowers what the sale brings and raises what the purchase costs; a discount does the
// opposite. That gives 3200 - 10 + 4 = 3194 and 3100 + 5 - 2 = 3103. The commission adds the
// charges to the margins, 80 + 15 = 95, and leaves the discounts to their own total.
void TstDoubleBuySellFormController::chargesAndDiscounts()
{
    DoubleBuySellFormController *c = start();
    enter(c, {"1000", "3.2", "3.1", "3.15", "3.12", ""});
    c->saleChargeCtrl->setText("10");
    c->saleDiscountCtrl->setText("4");
    c->buyChargeCtrl->setText("5");
    c->buyDiscountCtrl->setText("2");
    QCOMPARE(c->totalSale(), 3194.0);
    QCOMPARE(c->totalBuy(), 3103.0);
    QCOMPARE(c->totalDiscount(), 6.0);
    QCOMPARE(c->totalCommission(), 95.0);
    // 100 gross, less 80 of margins and 15 of charges, plus 6 of discounts.
    QCOMPARE(c->netProfitLoss(), 11.0);
}

// With the base currency as the against side, the sign of the sold currency is the proposed rate
// type. With the base sold, the sign of the against currency is turned round. In the four rows
// with a proposal, the type before is the opposite of the one expected, so doing nothing would
// fail; the last two rows show the user's choice being kept.
void TstDoubleBuySellFormController::rateTypeProposal_data()
{
    QTest::addColumn<std::optional<qint64>>("base");
    QTest::addColumn<qint64>("cry");
    QTest::addColumn<qint64>("against");
    QTest::addColumn<int>("before");
    QTest::addColumn<int>("after");
    // EUR (3) divides, USD (2) multiplies.
    QTest::newRow("base sold, against of sign 1") << std::optional<qint64>(1) << 1LL << 3LL << 1 << 0;
    QTest::newRow("base sold, against of sign 0") << std::optional<qint64>(1) << 1LL << 2LL << 0 << 1;
    QTest::newRow("base against, cry of sign 1") << std::optional<qint64>(1) << 3LL << 1LL << 0 << 1;
    QTest::newRow("base against, cry of sign 0") << std::optional<qint64>(1) << 2LL << 1LL << 1 << 0;
    QTest::newRow("neither is the base") << std::optional<qint64>(1) << 2LL << 3LL << 1 << 1;
    QTest::newRow("no base currency") << std::optional<qint64>() << 1LL << 3LL << 1 << 1;
}

void TstDoubleBuySellFormController::rateTypeProposal()
{
    QFETCH(std::optional<qint64>, base);
    QFETCH(qint64, cry);
    QFETCH(qint64, against);
    QFETCH(int, before);
    QFETCH(int, after);
    setBaseCurrency(base);
    DoubleBuySellFormController *c = start();
    // Both sides are first put on USD, and the starting rate type is set after that, so these two
    // changes can't disturb it. The pair then changes one side at a time, so a proposal may
    // already come from the half-changed pair. For the first row, 1 against 2 proposes 1 and then
    // 1 against 3 proposes 0.
    c->onCryChanged(2);
    c->onAgainstCryChanged(2);
    c->onRateTypeChanged(before);
    c->onCryChanged(cry);
    c->onAgainstCryChanged(against);
    QCOMPARE(c->rateType(), after);
}

// Each row fills in what the earlier checks ask for and leaves a later field wrong, so the message
// shows which check runs first. The last row uses -1 to show that a negative rate is refused like
// a missing one.
void TstDoubleBuySellFormController::validationOrder_data()
{
    QTest::addColumn<bool>("sale");
    QTest::addColumn<bool>("buy");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("buyRate");
    QTest::addColumn<QString>("message");
    QTest::newRow("all missing") << false << false << "0" << "" << l10n().trDualSaleLeg();
    QTest::newRow("buy account") << true << false << "0" << "" << l10n().trDualBuyLeg();
    QTest::newRow("amount") << true << true << "0" << "3.1" << l10n().homeAmount();
    QTest::newRow("buy rate") << true << true << "1000" << "-1" << l10n().homeRate();
}

void TstDoubleBuySellFormController::validationOrder()
{
    QFETCH(bool, sale);
    QFETCH(bool, buy);
    QFETCH(QString, amount);
    QFETCH(QString, buyRate);
    QFETCH(QString, message);
    DoubleBuySellFormController *c = start();
    if (sale)
        c->setSaleAccount(31);
    if (buy)
        c->setBuyAccount(32);
    enter(c, {amount, "3.2", buyRate, "", "", ""});
    TestApp::run(c->save());
    QCOMPARE(c->errorText(), message);
    // The refusal appears both in the form's error text and as exactly one message, and nothing
    // goes to the server.
    QTRY_COMPARE(snacks(), QStringList{message});
    QCOMPARE(m_app->server.count("POST", api("/sale-buy-duals")), 0);

    // The currencies come after the accounts and before the amount.
    c->setSaleAccount(31);
    c->setBuyAccount(32);
    // In the first three rows the amount is still 0 at this point, so getting the currency message
    // proves that the currency is checked earlier.
    c->onCryChanged(std::nullopt);
    QCOMPARE(c->validate(), std::optional<QString>(l10n().homeCurrency()));
    // Puts the first currency back, so that the against currency is the one left missing.
    c->onCryChanged(2);
    c->onAgainstCryChanged(std::nullopt);
    QCOMPARE(c->validate(), std::optional<QString>(l10n().homeAgainstCurrency()));
}

// Two separate refusals. A voucher that is merely shown can be unlocked, and saving it sets the
// error text without a message. A locked one can't be unlocked, and saving it shows a message.
void TstDoubleBuySellFormController::shownAndLockedAreRefused()
{
    m_app->server.setRoute("GET", api("/sale-buy-duals/15"), FakeReply::json(record(15)));
    DoubleBuySellFormController *c = start(15);
    QVERIFY(c->readOnly());
    QVERIFY(c->canUnlock());
    TestApp::run(c->save());
    QCOMPARE(c->errorText(), l10n().bkReadonly());
    QVERIFY(snacks().isEmpty());

    QJsonObject locked = record(16);
    locked.insert("locked", 1);
    m_app->server.setRoute("GET", api("/sale-buy-duals/16"), FakeReply::json(locked));
    // loadVoucher() takes its number from this box, so the same controller moves on to voucher 16.
    c->numberController()->setText("16");
    TestApp::run(c->loadVoucher());
    QVERIFY(c->locked());
    QVERIFY(!c->canUnlock());
    c->unlockEdit();
    QVERIFY(c->blocked());
    TestApp::run(c->save());
    QTRY_COMPARE(snacks(), QStringList{l10n().trLockedDualLeg()});
    // Nothing is asked: a locked voucher is not deleted.
    TestApp::run(c->deleteRecord());
    // The three counts are added up, as none of these attempts may have changed anything on the
    // server.
    QCOMPARE(m_app->server.count("PUT", api("/sale-buy-duals/15")) + m_app->server.count("PUT", api("/sale-buy-duals/16"))
                 + m_app->server.count("DELETE", api("/sale-buy-duals/16")),
             0);
}

// Fills the form with input that needs tidying and then compares the whole body, so a missing,
// extra or misnamed key fails as well as a wrong value.
void TstDoubleBuySellFormController::createSendsTheBody()
{
    m_app->server.setRoute("POST", api("/sale-buy-duals"), FakeReply::json(QJsonObject{{"id", 57}}));
    DoubleBuySellFormController *c = start();
    makeValid(c);
    c->setBeneficiaryAid(2, 33);
    // The grouped text has to go out as the number 3150. Intermediary 2 is filled while 1 and 3
    // stay empty, which shows that the slots keep their places.
    c->beneficiary2RateCtrl->setText("3,150");
    c->saleChargeCtrl->setText("10");
    c->buyDiscountCtrl->setText("2");
    c->setBuyChargeDiscountCry(3);
    c->remarkCtrl->setText(" note ");
    c->setDate("2024-03-05");
    c->setTime("09:05:07");
    // The lines are put straight into the values with the type codes left alone. The codes have to
    // be worked out on saving from the list that holds lines: 1 for cash received, 2 for a bank
    // payment.
    c->saleReceive->value.receiveCashes.append(QVariantMap{{"amount", 3190.0}, {"cry", 2}});
    c->buyPay->value.payBanks.append(QVariantMap{{"amount", 3102.0}, {"cry", 2}});
    TestApp::run(c->save());
    QCOMPARE(m_app->server.count("POST", api("/sale-buy-duals")), 1);
    const QJsonObject sent = m_app->server.requests("POST", api("/sale-buy-duals")).first().json().toObject();
    QJsonObject saleReceive = emptyReceive;
    saleReceive.insert("receiveType", 1);
    saleReceive.insert("receiveCashes", QJsonArray{QJsonObject{{"amount", 3190}, {"cry", 2}}});
    QJsonObject buyPay = emptyPay;
    buyPay.insert("payType", 2);
    buyPay.insert("payBanks", QJsonArray{QJsonObject{{"amount", 3102}, {"cry", 2}}});
    // Unused intermediaries go out as a null id with rate 0. The amount and the two currencies are
    // sent with the sale leg alone. The outgoing key is beneficiary1AId, while record() answers
    // with beneficiary1Aid; JSON keys are case-sensitive, so the two spellings must not be merged.
    const QJsonObject expected{
        {"period", 1},
        {"brid", 3},
        {"date", "2024-03-05"},
        {"time", "09:05:07"},
        {"datetime", "2024-03-05T09:05:07"},
        // The profile's Jalali calendar.
        {"dateShow", "1402/12/15"},
        {"midCryAlreadyPaid", false},
        {"beneficiary1AId", QJsonValue::Null},
        {"beneficiary2AId", 33},
        {"beneficiary3AId", QJsonValue::Null},
        {"beneficiary1Rate", 0},
        {"beneficiary2Rate", 3150},
        {"beneficiary3Rate", 0},
        {"saleAccountPartyAId", 31},
        {"saleVoucher",
         QJsonObject{{"amount", 1000}, {"cry", 1}, {"sign", 0}, {"rate", 3.2}, {"againstCry", 2}, {"charge", 10},
                     {"discountPy", 0}, {"chargeDiscountCry", 2}, {"paymentReceiveDetail", saleReceive},
                     {"paymentPayDetail", emptyPay}}},
        {"buyAccountPartyAId", 32},
        {"buyVoucher",
         QJsonObject{{"rate", 3.1}, {"charge", 0}, {"discountPy", 2}, {"chargeDiscountCry", 3},
                     {"paymentReceiveDetail", emptyReceive}, {"paymentPayDetail", buyPay}}},
        {"remark", "note"},
        {"remark2", ""},
    };
    QCOMPARE(sent, expected);
    // The details on screen keep the detected codes.
    QCOMPARE(c->saleReceive->value.receiveType, 1);
    // The id is taken from the server's answer. With it known, the saved voucher is closed but may
    // be opened for editing again.
    QCOMPARE(c->id(), std::optional<qint64>(57));
    QCOMPARE(c->saveCount(), 1);
    QVERIFY(c->readOnly());
    QVERIFY(c->canUnlock());
    QTRY_COMPARE(snacks(), QStringList{l10n().homeCreated()});
}

// With the flag set, the sale leg's payment and the buy leg's receipt no longer belong to the
// voucher. They are emptied at once and kept out of the body on saving, while the sale leg's
// receipt is unaffected.
void TstDoubleBuySellFormController::midCryAlreadyPaidDropsTheCurrencySettlements()
{
    m_app->server.setRoute("POST", api("/sale-buy-duals"), FakeReply::json(QJsonObject{{"id", 58}}));
    DoubleBuySellFormController *c = start();
    makeValid(c);
    const QVariantMap line{{"amount", 1000.0}, {"cry", 1}};
    c->salePay->value.payCashes.append(line);
    c->buyReceive->value.receiveCashes.append(line);
    c->setMidCryAlreadyPaid(true);
    QCOMPARE(c->salePay->value.lineCount() + c->buyReceive->value.lineCount(), 0);
    // Lines that came back afterwards still stay out of the body.
    c->salePay->value.payCashes.append(line);
    // A type code is set by hand as well, since the body must hold the complete empty detail with
    // type 0 and not just an empty list beside a leftover code.
    c->salePay->value.payType = 1;
    c->buyReceive->value.receiveCashes.append(line);
    // The counterpart that must get through: its receiveType of 1 is checked at the end, so
    // dropping all settlements would fail.
    c->saleReceive->value.receiveCashes.append(line);
    TestApp::run(c->save());
    const QJsonObject sent = m_app->server.requests("POST", api("/sale-buy-duals")).first().json().toObject();
    QCOMPARE(sent.value("midCryAlreadyPaid"), QJsonValue(true));
    QCOMPARE(sent.value("saleVoucher").toObject().value("paymentPayDetail").toObject(), emptyPay);
    QCOMPARE(sent.value("buyVoucher").toObject().value("paymentReceiveDetail").toObject(), emptyReceive);
    QCOMPARE(sent.value("saleVoucher").toObject().value("paymentReceiveDetail").toObject().value("receiveType").toInt(),
             1);
}

// Loads three vouchers in a row into one controller: a full one, a nearly empty one and one the
// server refuses. The order matters, because the second shows that nothing of the first survives
// and the third that the second does.
void TstDoubleBuySellFormController::loadReadsTheRecord()
{
    QJsonObject first = record(15);
    m_app->server.setRoute("GET", api("/sale-buy-duals/15"), FakeReply::json(first));
    DoubleBuySellFormController *c = start(15);
    QCOMPARE(c->id(), std::optional<qint64>(15));
    QCOMPARE(c->numberController()->text(), QStringLiteral("15"));
    QCOMPARE(c->genSanad(), std::optional<qint64>(900));
    QCOMPARE(c->date(), QStringLiteral("2024-03-05"));
    QCOMPARE(c->time(), QStringLiteral("10:00:00"));
    QCOMPARE(c->saleAccount(), std::optional<qint64>(31));
    QCOMPARE(c->buyAccount(), std::optional<qint64>(32));
    QCOMPARE(c->cry(), std::optional<qint64>(2));
    QCOMPARE(c->againstCry(), std::optional<qint64>(1));
    QCOMPARE(c->saleChargeDiscountCry(), std::optional<qint64>(3));
    // A leg without its own fee currency shows the against currency.
    QCOMPARE(c->buyChargeDiscountCry(), std::optional<qint64>(1));
    QCOMPARE(c->beneficiaryAid(1), std::optional<qint64>(33));
    QCOMPARE(c->beneficiary1RateCtrl->text(), QStringLiteral("3.15"));
    // An intermediary without a rate in the record leaves its box empty instead of showing 0.
    QCOMPARE(c->beneficiary2RateCtrl->text(), QString());
    QCOMPARE(c->remarkCtrl->text(), QStringLiteral("note"));
    QCOMPARE(c->remark2Ctrl->text(), QStringLiteral("public"));
    QCOMPARE(c->attachmentCount(), 2);
    QCOMPARE(c->saleReceive->value.receiveCashes.size(), 1);
    // No recompute() is called here: the totals have to be ready when the load ends.
    QCOMPARE(c->totalSale(), 3194.0);
    QCOMPARE(c->totalBuy(), 3103.0);
    QCOMPARE(c->beneficiaryMargin(1), 50.0);
    QVERIFY(c->readOnly());
    QVERIFY(!c->locked());

    // A bare record: every field is overwritten; "number" stands in for "id".
    m_app->server.setRoute("GET", api("/sale-buy-duals/16"),
                           FakeReply::json(QJsonObject{{"number", 16}, {"genSanad", 5}, {"midCryAlreadyPaid", "1"},
                                                       {"saleAccountPartyAId", 32}, {"buyAccountPartyAId", 31}}));
    // The previous voucher filled nearly every field, so leftovers would show up in the checks
    // below. The flag arrives here as the text "1" and still has to be read as true.
    c->numberController()->setText("16");
    TestApp::run(c->loadVoucher());
    QCOMPARE(c->id(), std::optional<qint64>(16));
    QCOMPARE(c->genSanad(), std::optional<qint64>(5));
    QVERIFY(c->midCryAlreadyPaid());
    QCOMPARE(c->saleAccount(), std::optional<qint64>(32));
    QCOMPARE(c->buyAccount(), std::optional<qint64>(31));
    // A currency missing from a loaded record stays empty and is not replaced by the default of a
    // new voucher.
    QCOMPARE(c->cry(), std::nullopt);
    QCOMPARE(c->beneficiaryAid(1), std::nullopt);
    QCOMPARE(c->amountCtrl->text(), QString());
    QCOMPARE(c->remarkCtrl->text(), QString());
    QCOMPARE(c->saleReceive->value.lineCount(), 0);
    QCOMPARE(c->attachmentCount(), 0);
    // The record has no date, so just the length is checked: ten characters, as in 2024-03-05,
    // whatever the day is.
    QCOMPARE(c->date().size(), 10);
    QCOMPARE(c->saleBase(), 0.0);

    // Refused: the form keeps what it showed.
    m_app->server.setRoute("GET", api("/sale-buy-duals/17"),
                           FakeReply::json(QJsonObject{{"message", "Not here"}}, 404));
    c->numberController()->setText("17");
    TestApp::run(c->loadVoucher());
    QCOMPARE(c->loadError(), QStringLiteral("Not here"));
    QCOMPARE(c->id(), std::optional<qint64>(16));
    // The box names the voucher still on screen.
    QCOMPARE(c->numberController()->text(), QStringLiteral("16"));

    // Text that is not a number is answered with a message that asks for the voucher number.
    c->numberController()->setText("x");
    TestApp::run(c->loadVoucher());
    QTRY_VERIFY(!snacks().isEmpty());
    QCOMPARE(snacks().last(), l10n().bkEnterVoucherNo());
}

// Follows one voucher through editing, a declined and a confirmed deletion, and then a refused
// save of the new voucher that the deletion leaves behind.
void TstDoubleBuySellFormController::updateAndDelete()
{
    m_app->server.setRoute("GET", api("/sale-buy-duals/15"), FakeReply::json(record(15)));
    m_app->server.setRoute("PUT", api("/sale-buy-duals/15"), FakeReply::json(QJsonObject{}));
    m_app->server.setRoute("DELETE", api("/sale-buy-duals/15"), FakeReply::json(QJsonObject{}));
    DoubleBuySellFormController *c = start(15);
    // Once unlocked, a voucher with a known id is saved with PUT to its own address and not with
    // POST.
    c->unlockEdit();
    QVERIFY(!c->blocked());
    c->buyRateCtrl->setText("3.05");
    c->recompute();
    TestApp::run(c->save());
    QCOMPARE(m_app->server.count("PUT", api("/sale-buy-duals/15")), 1);
    const QJsonObject sent = m_app->server.requests("PUT", api("/sale-buy-duals/15")).first().json().toObject();
    QCOMPARE(sent.value("buyVoucher").toObject().value("rate").toDouble(), 3.05);
    QCOMPARE(sent.value("beneficiary1AId").toInt(), 33);
    QTRY_COMPARE(snacks(), QStringList{l10n().infoUpdated()});
    QVERIFY(c->readOnly());

    // The answer is arranged before the call because run() waits for the deletion to end, and the
    // deletion waits for the dialog. Declining must send nothing.
    sheet_test::answerConfirm(false);
    TestApp::run(c->deleteRecord());
    QCOMPARE(m_app->server.count("DELETE", api("/sale-buy-duals/15")), 0);
    sheet_test::answerConfirm(true);
    TestApp::run(c->deleteRecord());
    QCOMPARE(m_app->server.count("DELETE", api("/sale-buy-duals/15")), 1);
    // Deleting leaves an open, new voucher, which is why the next save goes out as a POST.
    QCOMPARE(c->id(), std::nullopt);
    QVERIFY(!c->readOnly());
    QTRY_COMPARE(snacks().last(), l10n().voucherDeleted());

    // A refused save leaves the form editable with the server's word.
    m_app->server.setRoute("POST", api("/sale-buy-duals"), FakeReply::json(QJsonObject{{"message", "Period closed"}}, 422));
    makeValid(c);
    TestApp::run(c->save());
    QCOMPARE(c->errorText(), QStringLiteral("Period closed"));
    QVERIFY(!c->readOnly());
    // The earlier update was counted and the refused save was not.
    QCOMPARE(c->saveCount(), 1);
}

// The server accepts the voucher but gives no id. With no id to update, opening the form again
// would let the next save create a second voucher, so it stays closed until newVoucher() is
// called.
void TstDoubleBuySellFormController::createWithoutIdStaysClosed()
{
    m_app->server.setRoute("POST", api("/sale-buy-duals"), FakeReply::json(QJsonObject{}));
    DoubleBuySellFormController *c = start();
    QVERIFY(!c->openNewAfterSave());
    makeValid(c);
    TestApp::run(c->save());
    QTRY_COMPARE(snacks(), QStringList{l10n().homeCreated()});
    QCOMPARE(c->id(), std::nullopt);
    QVERIFY(c->readOnly());
    QVERIFY(!c->canUnlock());
    c->unlockEdit();
    QVERIFY(c->readOnly());
    TestApp::run(c->save());
    // The second save sent nothing; the count is still that of the first.
    QCOMPARE(m_app->server.count("POST", api("/sale-buy-duals")), 1);
    // New starts a fresh voucher that saves again.
    c->newVoucher();
    QVERIFY(!c->readOnly());
    QVERIFY(c->entryEnabled());
}

// Two loads overlap and the answer to the older one comes last. The later request must win
// whatever the order of the answers.
void TstDoubleBuySellFormController::staleLoadIsDropped()
{
    m_app->server.setRoute("GET", api("/sale-buy-duals/15"), FakeReply::json(record(15)));
    FakeHold late = m_app->server.hold("GET", api("/sale-buy-duals/15"));
    QJsonObject second = record(16);
    second.insert("remark", "second");
    m_app->server.setRoute("GET", api("/sale-buy-duals/16"), FakeReply::json(second));
    DoubleBuySellFormController *c = start();
    // The replies are counted at the client's own network manager. Without that, the final checks
    // might pass simply because the late answer had not arrived yet. The spy is created after
    // start(), so the lookup replies are not counted.
    auto *network = getIt.get<HttpClient>()->findChild<QNetworkAccessManager *>();
    QVERIFY(network);
    QSignalSpy replies(network, &QNetworkAccessManager::finished);
    c->numberController()->setText("15");
    fireAndForget(c->loadVoucher());
    // Waits until the request for 15 is held before asking for 16, so the order of the two
    // requests is certain.
    QTRY_COMPARE(late.caught(), 1);
    c->numberController()->setText("16");
    fireAndForget(c->loadVoucher());
    QTRY_COMPARE(c->id(), std::optional<qint64>(16));
    late.release();
    QTRY_COMPARE(replies.size(), 2);
    // Gives work queued by the late reply a chance to run before the form is checked.
    QCoreApplication::processEvents();
    QCOMPARE(c->id(), std::optional<qint64>(16));
    QCOMPARE(c->remarkCtrl->text(), QStringLiteral("second"));
    QVERIFY(!c->loadingVoucher());

    // New drops a load still on its way.
    FakeHold onItsWay = m_app->server.hold("GET", api("/sale-buy-duals/15"));
    c->numberController()->setText("15");
    fireAndForget(c->loadVoucher());
    // Called at once, without waiting for the request to reach the server. The wait comes
    // afterwards, so that the answer really arrives at a form that has moved on.
    c->newVoucher();
    QTRY_COMPARE(onItsWay.caught(), 1);
    onItsWay.release();
    QTRY_COMPARE(replies.size(), 3);
    QCoreApplication::processEvents();
    QCOMPARE(c->id(), std::nullopt);
    QVERIFY(!c->readOnly());
}

// With no voucher loaded, printing just asks for a number. With one loaded, it sends a table of a
// single row to be rendered.
void TstDoubleBuySellFormController::printTitleAndColumns()
{
    DoubleBuySellFormController *c = start();
    TestApp::run(c->printVoucher());
    QTRY_COMPARE(snacks(), QStringList{l10n().bkVoucherNo()});

    m_app->server.setRoute("GET", api("/sale-buy-duals/15"), FakeReply::json(record(15)));
    m_app->server.setRoute("POST", api("/reports/render-tabular"), FakeReply::raw("<html>t</html>", 200, "text/html"));
    // A second print while the first waits is ignored.
    FakeHold printing = m_app->server.hold("POST", api("/reports/render-tabular"));
    c->numberController()->setText("15");
    TestApp::run(c->loadVoucher());
    // Started without waiting, because the held answer would keep run() from returning. The second
    // call is made while the first is still pending, and the count of 1 shows that it sent
    // nothing.
    fireAndForget(c->printVoucher());
    QTRY_COMPARE(printing.caught(), 1);
    fireAndForget(c->printVoucher());
    printing.release();
    QTRY_COMPARE(m_app->server.count("POST", api("/reports/render-tabular")), 1);
    const QJsonObject body = m_app->server.requests("POST", api("/reports/render-tabular")).first().json().toObject();
    QCOMPARE(body.value("title").toString(), l10n().homeDoubleBuySell() + " - 15");
    const QJsonArray columns = body.value("columns").toArray();
    QCOMPARE(columns.size(), 7);
    QCOMPARE(columns.at(2).toString(), l10n().homeAmount() + " (USD)");
    QCOMPARE(columns.at(3).toString(), l10n().trSaleLeg() + " (IRR)");
    QCOMPARE(columns.at(4).toString(), l10n().trBuyLeg() + " (IRR)");
    // The row is keyed by column title, so cells are looked up through the columns array. Changing
    // a title without changing the row key would leave its cell empty. Figures arrive as formatted
    // text, hence "3,194".
    const QJsonObject row = body.value("rows").toArray().first().toObject();
    QCOMPARE(row.value(columns.at(0).toString()).toString(), QStringLiteral("15"));
    QCOMPARE(row.value(columns.at(3).toString()).toString(), QStringLiteral("3,194"));
    QCOMPARE(row.value(columns.at(5).toString()).toString(), QStringLiteral("100"));
    // Gross 100, less 50 of margin and 15 of charges, plus 6 of discounts.
    QCOMPARE(row.value(columns.at(6).toString()).toString(), QStringLiteral("41"));
}

// The currency lock protects just the two trade currencies: the account, the intermediary and the
// already-paid flag are cleared regardless. The open-new option also survives, being a setting of
// the form and not part of a voucher.
void TstDoubleBuySellFormController::newVoucherKeepsLockedCurrencies()
{
    DoubleBuySellFormController *c = start();
    c->onCryChanged(3);
    c->onAgainstCryChanged(1);
    c->setSaleAccount(31);
    c->setBeneficiaryAid(1, 33);
    c->setMidCryAlreadyPaid(true);
    c->setLockCurrency(true);
    c->setOpenNewAfterSave(true);
    c->newVoucher();
    QCOMPARE(c->cry(), std::optional<qint64>(3));
    QCOMPARE(c->againstCry(), std::optional<qint64>(1));
    QCOMPARE(c->saleAccount(), std::nullopt);
    QCOMPARE(c->beneficiaryAid(1), std::nullopt);
    QVERIFY(!c->midCryAlreadyPaid());
    QVERIFY(c->openNewAfterSave());
    // Without the lock, a new voucher goes back to currencies 1 and 2, with the fee currency again
    // following the against side.
    c->setLockCurrency(false);
    c->newVoucher();
    QCOMPARE(c->cry(), std::optional<qint64>(1));
    QCOMPARE(c->againstCry(), std::optional<qint64>(2));
    QCOMPARE(c->saleChargeDiscountCry(), std::optional<qint64>(2));
}

// Whatever the language shows, the voucher's display date goes as the
// server keeps it: the user's calendar in ASCII digits.
void TstDoubleBuySellFormController::dateShowIsSentInItsOwnForm()
{
    QFETCH(QString, language);
    QFETCH(int, calendar);
    QFETCH(QString, dateShow);
    // Language and calendar are in place before the controller is created, so its start-up already
    // runs under them.
    app_language::use(language);
    app_language::useCalendar(calendar);
    m_app->server.setRoute("POST", api("/sale-buy-duals"), FakeReply::json(QJsonObject{{"id", 57}}));
    DoubleBuySellFormController *c = start();
    makeValid(c);
    c->setDate("2024-03-24");
    TestApp::run(c->save());
    QCOMPARE(m_app->server.count("POST", api("/sale-buy-duals")), 1);
    const QJsonObject sent = m_app->server.requests("POST", api("/sale-buy-duals")).first().json().toObject();
    QCOMPARE(sent.value("dateShow").toString(), dateShow);
    // The plain date must stay in ISO form with ASCII digits whatever the calendar; dateShow alone
    // follows it.
    QCOMPARE(sent.value("date").toString(), QStringLiteral("2024-03-24"));
}

QTEST_MAIN(TstDoubleBuySellFormController)
#include "tst_double_buy_sell_form_controller.moc"
