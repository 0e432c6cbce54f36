/*
 * Checks the helpers that report pages share: date ranges, currencies, opening a voucher by its
 * type, printing, exporting, and the small cards and totals. One TestApp with a fake server and
 * one root widget serve the whole run; before each row the server, sign-in, snack texts and
 * permissions are set afresh, and after it the route stack and controllers are released. Coroutine
 * helpers run to their end through TestApp::run, and the tests then look at what was sent, shared
 * or shown. Snack-bar texts arrive by a signal and are gathered in one list, so a test must let
 * the event loop turn before reading it.
 */
#include "app_routes.h"
#include "core/calendar/calendar_prefs.h"
#include "core/container/get_it.h"
#include "core/navigation/controller_registry.h"
#include "core/navigation/router.h"
#include "core/permissions/permission_service.h"
#include "l10n/app_localizations.h"
#include "l10n/localization_scope.h"
#include "lookup_pairs.h"
#include "presentation/route_names/banks_route_names.h"
#include "presentation/route_names/cash_cheque_route_names.h"
#include "presentation/route_names/customers_route_names.h"
#include "presentation/route_names/journal_route_names.h"
#include "presentation/route_names/orders_route_names.h"
#include "presentation/route_names/rates_route_names.h"
#include "presentation/route_names/remittances_route_names.h"
#include "presentation/route_names/trading_route_names.h"
#include "presentation/route_names/transfers_route_names.h"
#include "presentation/shared/debtors/debtors_shared.h"
#include "presentation/shared/profit_loss/pl_card.h"
#include "presentation/shared/profit_loss/pl_kv_line.h"
#include "presentation/shared/report/report_kit.h"
#include "presentation/shared/profit_loss/profit_loss_shared.h"
#include "presentation/shared/report/report_totals.h"
#include "presentation/theme/app_colors.h"
#include "presentation/widgets/overlays/snack_bar_host.h"
#include "presentation/widgets/utils.h"
#include "routes/app_pages.h"
#include "test_app.h"
#include "utils/static_html.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QTest>

#include <memory>

#include <time.h>

namespace {
using Items = LookupPairs;


// The texts the snack-bar host showed, newest last.
QStringList g_snacks;
// Returns a copy, so a list taken before a call keeps its old size for the comparison afterwards.
QStringList shownSnacks()
{
    return g_snacks;
}

// The smallest controller that plCtrl() can build, for plCtrlBuildsOnce().
class CountingController : public PageController
{
public:
    static inline int made = 0;
    CountingController() { ++made; }
};
} // namespace

// QTest::addColumn and QFETCH carry values in a QVariant, so these two types have to be declared
// as metatypes, at global scope and ahead of their first use.
Q_DECLARE_METATYPE(std::optional<int>)
Q_DECLARE_METATYPE(FakeReply)

class TstReportKit : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void ensureDateRange_data();
    void ensureDateRange();
    void defaultDateRange();
    void currencies();
    void currencySymbolAndLookup();
    void baseCurrencyId_data();
    void baseCurrencyId();

    void voucherTable_data();
    void voucherTable();
    void openVoucherWithoutPage_data();
    void openVoucherWithoutPage();
    void openVoucherWaitsForThePage();
    void openVoucherRefused();

    void printBody_data();
    void printBody();
    void printLanguage_data();
    void printLanguage();

    void printSharesTheServersPage_data();
    void printSharesTheServersPage();
    void printFallsBackToText_data();
    void printFallsBackToText();
    void printWithoutRowsSendsNothing();
    void exportExcel_data();
    void exportExcel();
    void moneyAndColours();
    void plCtrlBuildsOnce();
    void cardsAndLines();

private:
    // Created in initTestCase() and not with the test object, so that the time zone is already set
    // when it starts.
    std::unique_ptr<TestApp> app;
    // The host of the routed pages and the snack bar. As a widget it needs a running QApplication,
    // which QTEST_MAIN creates before the test object.
    QWidget root;
};

// Runs once, and its order matters: the time zone comes before anything that reads the clock, and
// the snack-bar host is installed before its signal is connected.
void TstReportKit::initTestCase()
{
    // A zone with clock changes, for the date-range counts.
    qputenv("TZ", "Europe/Berlin");
    // Makes the C library read the changed TZ variable; setting it alone need not affect a zone
    // already loaded.
    tzset();
    app = std::make_unique<TestApp>();
    attachAppRoutes(root, QSize(800, 900));
    Utils::installSnackBarHost(&root);
    // Keeps only the text of a snack bar; its type is dropped.
    connect(SnackBarHost::instance(), &SnackBarHost::shown, this,
            [](const QString &message, SnackBarType) { g_snacks << message; });
    root.show();
}

// Sign-in follows the server's reset, so each row starts with a fresh session. The permissions are
// cleared because baseCurrencyId() applies a profile and openVoucherRefused() narrows the rights,
// and either would change the outcome of later rows.
void TstReportKit::init()
{
    app->server.reset();
    app->signIn();
    Utils::resetForTest();
    g_snacks.clear();
    getIt.get<PermissionService>()->clear();
}

// Empties the route stack and then lets the controllers go. openVoucherWithoutPage() depends on
// this, as it expects an empty history.
void TstReportKit::cleanup()
{
    Router::instance().clear();
    ControllerRegistry::instance().releaseAll();
}

void TstReportKit::ensureDateRange_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    // An empty optional means no limit on the length.
    QTest::addColumn<std::optional<int>>("maxDays");
    QTest::addColumn<bool>("withLoc");
    QTest::addColumn<bool>("expected");
    QTest::addColumn<QString>("snack"); // "range", "invalid" or empty

    // Both ends count: 1 to 31 January is a difference of 30 but a range of 31 days, so a limit of
    // 31 accepts it and the next row's limit of 30 refuses it.
    QTest::newRow("31-day month, 31 allowed") << "2024-01-01" << "2024-01-31" << std::optional<int>(31) << true << true << "";
    QTest::newRow("31-day month, 30 allowed") << "2024-01-01" << "2024-01-31" << std::optional<int>(30) << true << false
                                               << "range";
    QTest::newRow("no limit") << "2020-01-01" << "2024-12-31" << std::optional<int>() << true << true << "";
    // The same day twice is a range of one day, not of none.
    QTest::newRow("one day") << "2024-03-05" << "2024-03-05" << std::optional<int>(1) << true << true << "";
    QTest::newRow("to before from") << "2024-02-02" << "2024-02-01" << std::optional<int>() << true << false << "invalid";
    // Without localizations the answer is still false, but there is no text to show and so no
    // snack bar.
    QTest::newRow("unreadable, no loc") << "2024-13-40" << "2024-02-01" << std::optional<int>(5) << false << false << "";
    // 31 days of January, 29 of February and 1 March make 61, well over the 7 allowed.
    QTest::newRow("too long, no loc") << "2024-01-01" << "2024-03-01" << std::optional<int>(7) << false << false << "";
    // Across a clock change (local time) the count stays in calendar days.
    // Across a clock change (the tests run in Berlin time) a day of 23 hours
    // still counts as a day.
    QTest::newRow("spring clock change, 14 days") << "2024-03-25" << "2024-04-07" << std::optional<int>(14) << true << true
                                                  << "";
    // 25 March to 7 April is 7 + 7 = 14 days, but one of them has 23 hours. Counted by elapsed
    // time it would be 311 hours, 12 whole days and a rest, plus one for the inclusive end: 13,
    // which this limit would wrongly accept.
    QTest::newRow("spring clock change, 13 allowed") << "2024-03-25" << "2024-04-07" << std::optional<int>(13) << true
                                                     << false << "range";
    // The opposite case: 21 October to 3 November is 11 + 3 = 14 days, with an extra hour in it. A
    // count that rounds 313 hours up to days would reach 15 and refuse the range.
    QTest::newRow("autumn clock change") << "2024-10-21" << "2024-11-03" << std::optional<int>(14) << true << true << "";
    // Only the date part counts. The two moments are 15 hours apart, yet they lie on two calendar
    // days, which is just what the limit allows.
    QTest::newRow("long dates cut to ten") << "2024-01-01T10:00:00" << "2024-01-02T01:00:00" << std::optional<int>(2) << true
                                           << true << "";
}

// Checks the answer and the message together: a refused range shows exactly one snack bar when
// localizations are given, and an accepted range shows none.
void TstReportKit::ensureDateRange()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(std::optional<int>, maxDays);
    QFETCH(bool, withLoc);
    QFETCH(bool, expected);
    QFETCH(QString, snack);
    const AppLocalizations &loc = AppLocalizations::of();
    const QStringList before = shownSnacks();
    QCOMPARE(ReportKit::ensureDateRange(from, withLoc ? &loc : nullptr, to, maxDays), expected);
    // A snack shows from the event loop's next turn.
    QCoreApplication::processEvents();
    const QStringList after = shownSnacks();
    if (snack.isEmpty()) {
        QCOMPARE(after.size(), before.size());
    } else {
        QCOMPARE(after.size(), before.size() + 1);
        // The limit is read only for "range", so a data row with that word must carry one.
        QCOMPARE(after.last(), snack == "range" ? loc.plRangeTooLarge(*maxDays) : loc.plInvalidRange());
    }
}

// Zero days back gives today at both ends; otherwise the end stays today and only the start moves.
void TstReportKit::defaultDateRange()
{
    const QString today = CalendarPrefs::toApiDate(QDate::currentDate());
    QCOMPARE(ReportKit::defaultDateRange(0), qMakePair(today, today));
    const auto week = ReportKit::defaultDateRange(7);
    QCOMPARE(week.second, today);
    // The start lies 7 times 24 hours back in elapsed time, not seven calendar days. The two can
    // differ after a clock change: at 00:30 in the week after the spring change, 168 hours back is
    // 23:30, one date earlier than addDays(-7) would give.
    QCOMPARE(week.first, CalendarPrefs::toApiDate(QDateTime::currentDateTime().addSecs(-7 * 24 * 3600)));
}

void TstReportKit::currencies()
{
    const QString path = QStringLiteral("/api/v1/currencies");
    // Four entries, two of them usable. " USD " is trimmed, the id "2" is read from a string, and
    // its blank symbol gives way to the trimmed name "Euro". The entry with id 0 and the one with
    // no id are left out.
    app->server.setRoute("GET", path, FakeReply::raw(R"({"data":[{"id":1,"symbol":" USD ","name":"Dollar","roundTo":2},
        {"id":"2","symbol":"  ","name":" Euro "},{"id":0,"symbol":"X"},{"symbol":"Y"}]})", 200, "application/json"));
    QCOMPARE(lookupPairs(TestApp::run(ReportKit::loadCurrencies())), (Items{{1, "USD"}, {2, "Euro"}}));
    TestApp::run(ReportKit::loadCurrencies()); // nothing cached
    // Two loads make two requests, so a currency changed on the server is seen on the next load.
    QCOMPARE(app->server.count("GET", path), 2);
    app->server.setRoute("GET", path, FakeReply::json(QJsonObject{{"message", "boom"}}, 500));
    // A failed request ends as an empty list and not as an exception, so callers can't tell it
    // from a server without currencies.
    QVERIFY(TestApp::run(ReportKit::loadCurrencies()).isEmpty());
}

void TstReportKit::currencySymbolAndLookup()
{
    // Id 2 appears twice to show that the first match wins: "EUR", never "second".
    const QList<LookupItem> items{{1, "USD", {}, false, {}}, {2, "EUR", {}, false, {}}, {2, "second", {}, false, {}}};
    QCOMPARE(ReportKit::currencySymbol(items, 2), QStringLiteral("EUR"));
    // Id 0 stands for no currency and gives a dash, while an unknown id such as 12 is printed as
    // its number, so the reader still sees which one is meant.
    QCOMPARE(ReportKit::currencySymbol(items, 0), QStringLiteral("—"));
    QCOMPARE(ReportKit::currencySymbol(items, 12), QStringLiteral("12"));
    QCOMPARE(ReportKit::findLookup(items, 2)->label, QStringLiteral("EUR"));
    // No id and an id that isn't in the list both give null; callers must check before they read
    // the label.
    QVERIFY(!ReportKit::findLookup(items, std::nullopt));
    QVERIFY(!ReportKit::findLookup(items, 9));
}

// The rows fix the order of lookup: the id inside baseCurrency first, then currencyId, and an
// empty result when neither is there.
void TstReportKit::baseCurrencyId_data()
{
    QTest::addColumn<QVariant>("profile"); // invalid: no profile
    QTest::addColumn<std::optional<int>>("expected");
    QTest::newRow("no profile") << QVariant() << std::optional<int>();
    QTest::newRow("no base currency") << QVariant(QVariantMap{}) << std::optional<int>();
    QTest::newRow("currencyId only") << QVariant(QVariantMap{{"baseCurrency", QVariantMap{{"currencyId", 5}}}})
                                     << std::optional<int>(5);
    // The id wins over currencyId 5, and it may come as a string: "3" is read as 3.
    QTest::newRow("id first") << QVariant(QVariantMap{{"baseCurrency", QVariantMap{{"id", "3"}, {"currencyId", 5}}}})
                              << std::optional<int>(3);
    // A key that is present but null counts as missing, so the lookup goes on to currencyId and
    // finds 6.
    QTest::newRow("null id") << QVariant(QVariantMap{{"baseCurrency", QVariantMap{{"id", QVariant::fromValue(nullptr)},
                                                                                   {"currencyId", 6}}}})
                             << std::optional<int>(6);
}

void TstReportKit::baseCurrencyId()
{
    QFETCH(QVariant, profile);
    QFETCH(std::optional<int>, expected);
    // The row without a profile applies nothing and so tests the cleared state that init() leaves.
    if (profile.isValid()) {
        QVariantMap json = profile.toMap();
        json.insert(QStringLiteral("loginname"), QStringLiteral("ali"));
        getIt.get<PermissionService>()->applyProfile(UserProfileDto::fromJson(json));
    }
    const auto id = ReportKit::baseCurrencyId();
    // Presence is compared before the value, since reading an empty optional is undefined
    // behaviour.
    QCOMPARE(id.has_value(), expected.has_value());
    if (expected)
        QCOMPARE(*id, qint64(*expected));
}

// The expected page for each voucher type that has one. Types share entries both ways: 5, 7, 8 and
// 10 have one permission resource but four routes, while 3 and 70 open the same route under
// different resources. A change to one type must therefore not be made through what it shares with
// another.
void TstReportKit::voucherTable_data()
{
    QTest::addColumn<int>("regType");
    QTest::addColumn<QString>("resource");
    QTest::addColumn<QString>("route");
    const QList<std::tuple<int, const char *, QString>> table{
        {1, "sell", TradingRoutes::buySell},
        {2, "cashSell", TradingRoutes::cashBuySell},
        {3, "doubleBuyingAndSelling", TradingRoutes::doubleBuySell},
        {5, "receivingAndPayingCashAndChecks", CashChequeRoutes::receiveCash},
        {6, "bankReceiptAndPayment", BanksRoutes::bankDeposit},
        {7, "receivingAndPayingCashAndChecks", CashChequeRoutes::receiveCheque},
        {8, "receivingAndPayingCashAndChecks", CashChequeRoutes::payCash},
        {9, "bankReceiptAndPayment", BanksRoutes::bankPay},
        {10, "receivingAndPayingCashAndChecks", CashChequeRoutes::payCheque},
        {11, "sendRemittance", RemittancesRoutes::sendRemittance},
        {12, "transferToAccount", TransfersRoutes::transferToAccount},
        {13, "receiveRemittance", RemittancesRoutes::receiveRemittance},
        {17, "dailyDocument", JournalRoutes::journalVoucher},
        {21, "sendRemittanceTt", RemittancesRoutes::sendRemittanceTt},
        {30, "transferPayForUs", TransfersRoutes::transferPayForUs},
        {31, "commissionDocument", CustomersRoutes::partnerCommission},
        {38, "listOfReceiveOrders", OrdersRoutes::receiveOrder},
        {39, "listOfPaymentOrders", OrdersRoutes::paymentOrder},
        {70, "listOfDoubleTrades", TradingRoutes::doubleBuySell},
        {71, "listOfBankTransferRequest", BanksRoutes::bankTransferRequest},
        {72, "commissionDocument", CustomersRoutes::partnerCommission},
        {74, "transferBetweenBanks", BanksRoutes::bankInter},
    };
    for (const auto &[type, resource, route] : table)
        QTest::addRow("%d", type) << type << QString::fromLatin1(resource) << route;
}

void TstReportKit::voucherTable()
{
    QFETCH(int, regType);
    QFETCH(QString, resource);
    QFETCH(QString, route);
    const auto page = ReportKit::voucherPage(regType);
    // Checked first, because the next lines read through the result.
    QVERIFY(page);
    QCOMPARE(page->resource, resource);
    QCOMPARE(page->route, route);
    QVERIFY2(Router::instance().findRoute(route), qPrintable(route)); // every page has a route
}

// The first two rows pair an unusable number with type 1, which has a page, so the number alone is
// the cause of the refusal. The loop does the reverse: number 5 is fine, and the types are ones
// absent from the table in voucherTable_data().
void TstReportKit::openVoucherWithoutPage_data()
{
    QTest::addColumn<qint64>("number");
    QTest::addColumn<int>("regType");
    QTest::newRow("number 0") << qint64(0) << 1;
    QTest::newRow("negative number") << qint64(-3) << 1;
    for (int type : {4, 14, 16, 18, 20, 22, 29, 32, 37, 40, 69, 73, 75, 0, -1})
        QTest::addRow("type %d", type) << qint64(5) << type;
}

void TstReportKit::openVoucherWithoutPage()
{
    QFETCH(qint64, number);
    QFETCH(int, regType);
    QCOMPARE(TestApp::run(ReportKit::openVoucherByRegType(number, regType)), false);
    // Nothing was opened, not even for a moment: the history holds no entry at all.
    QVERIFY(Router::instance().history().isEmpty());
}

// The call opens the page at once but finishes only when the page is closed, so a report can
// reload after the user comes back. The test keeps the task unfinished on purpose and closes the
// page itself.
void TstReportKit::openVoucherWaitsForThePage()
{
    Router &router = Router::instance();
    // Gives router.back() a page to return to.
    router.toNamed(RatesRoutes::ratesPage);
    bool finished = false;
    bool answer = false;
    // The flags go in as parameters, which the coroutine copies into its own frame. Captures would
    // live in the lambda object instead, and a coroutine doesn't keep that alive.
    auto run = [](bool *finished, bool *answer) -> QCoro::Task<void> {
        *answer = co_await ReportKit::openVoucherByRegType(42, 70);
        *finished = true;
    };
    // A QCoro task starts running when it is called and goes on to its first real wait, so the
    // route has already changed on the next line.
    QCoro::Task<void> task = run(&finished, &answer);
    QCOMPARE(router.currentRoute(), TradingRoutes::doubleBuySell);
    QCOMPARE(router.arguments(), (QVariantMap{{"number", qint64(42)}}));
    // Lets pending events run, so that a call that ends too early would have done so by the next
    // check.
    QVERIFY(eventBarrier());
    QVERIFY(!finished); // still open
    router.back();
    // With the page closed the rest of the coroutine can run. The task is moved in because it
    // can't be copied.
    TestApp::run(std::move(task));
    QVERIFY(finished);
    QVERIFY(answer);
}

void TstReportKit::openVoucherRefused()
{
    Router::instance().toNamed(RatesRoutes::ratesPage);
    // Type 70 needs the listOfDoubleTrades resource, and this map gives it nothing but "menu". It
    // is set after the first page has opened, so only the voucher is subject to it.
    getIt.get<PermissionService>()->permissions = QVariantMap{{"listOfDoubleTrades", QVariantMap{{"menu", 1}}}};
    QCOMPARE(TestApp::run(ReportKit::openVoucherByRegType(42, 70)), false);
    // A refusal leaves the user on the page they were on.
    QCOMPARE(Router::instance().currentRoute(), RatesRoutes::ratesPage);
    QTRY_VERIFY(!shownSnacks().isEmpty());
    QCOMPARE(shownSnacks().last(), AppLocalizations::of().dcAccessDenied());
    // Another type's right is untouched.
    QCOMPARE(ReportKit::voucherPage(3)->resource, QStringLiteral("doubleBuyingAndSelling"));
}

// Each row gives one cell and its two outcomes: the typed value sent in a numeric column, and the
// text sent elsewhere. Whole numbers go as qlonglong and others as double; a cell that doesn't
// parse stays text.
void TstReportKit::printBody_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("cell");
    QTest::addColumn<QVariant>("sent");
    // What a column not flagged numeric, and the title, carry of the cell.
    QTest::addColumn<QString>("text");
    QTest::newRow("grouped integer") << "en_US" << "1,250" << QVariant(qlonglong(1250)) << "1,250";
    QTest::newRow("decimal") << "en_US" << "12.5" << QVariant(12.5) << "12.5";
    // Spaces around a number are ignored when it is parsed but kept when the cell is sent as text.
    QTest::newRow("spaces") << "en_US" << " 7 " << QVariant(qlonglong(7)) << " 7 ";
    QTest::newRow("negative") << "en_US" << "-3,000.25" << QVariant(-3000.25) << "-3,000.25";
    QTest::newRow("text") << "en_US" << "abc" << QVariant(QStringLiteral("abc")) << "abc";
    // An empty cell stays an empty string and isn't turned into 0, which would print as a real
    // figure.
    QTest::newRow("empty") << "en_US" << "" << QVariant(QString()) << "";
    // The page's figures and dates in the language's digits go in ASCII.
    QTest::newRow("Persian grouped integer") << "fa_IR" << QStringLiteral("\u06F1\u066C\u06F2\u06F5\u06F0")
                                             << QVariant(qlonglong(1250)) << "1,250";
    // The cell starts with a left-to-right mark and a Unicode minus sign instead of a hyphen.
    // Neither stops it from being read as -3000.25. As text both are kept, and only the digits and
    // separators become ASCII.
    QTest::newRow("Persian negative decimal")
        << "fa_IR" << QStringLiteral("\u200E\u2212\u06F3\u066C\u06F0\u06F0\u06F0\u066B\u06F2\u06F5")
        << QVariant(-3000.25) << QStringLiteral("\u200E\u22123,000.25");
    // The slashes keep this from being a number, so it stays text even in the numeric column, with
    // its digits in ASCII.
    QTest::newRow("Persian Jalali date") << "fa_IR" << QStringLiteral("\u06F1\u06F4\u06F0\u06F3/\u06F0\u06F1/\u06F0\u06F5")
                                         << QVariant(QStringLiteral("1403/01/05")) << "1403/01/05";
    QTest::newRow("Arabic decimal") << "ar" << QStringLiteral("\u0661\u066C\u0662\u0665\u0660\u066B\u0665")
                                    << QVariant(1250.5) << "1,250.5";
    // The dot groups and the comma is the decimal sign here, so "1.250,5" is 1250.5 and not 1.25.
    // The digits are ASCII already, and the text goes out unchanged.
    QTest::newRow("Turkish decimal comma") << "tr_TR" << "1.250,5" << QVariant(1250.5) << "1.250,5";
}

// The same cell is placed in a numeric column, in a plain column and in the title, so one call
// covers both treatments.
void TstReportKit::printBody()
{
    QFETCH(QString, locale);
    QFETCH(QString, cell);
    QFETCH(QVariant, sent);
    QFETCH(QString, text);
    // Cells are read by the default locale, so it is changed just for the call.
    QLocale::setDefault(QLocale(locale));
    // There are three headings but only two flags, and the second row has one cell. A column
    // without a flag counts as text, and a missing cell is sent as an empty string.
    const QVariantMap body = ReportKit::printBody(QStringList{"Name", "Amount", "Note"},
                                                QList<QStringList>{QStringList{"Ali", cell, cell}, QStringList{"Sara"}},
                                                QStringLiteral("Title ") + cell, {false, true}, QStringLiteral("en"));
    // Put back before the first check: a failed QCOMPARE leaves the function at once, and the
    // locale would otherwise stay changed for the tests after it.
    QLocale::setDefault(QLocale(QStringLiteral("en_US")));
    const QVariantList rows = body.value("rows").toList();
    QCOMPARE(rows.size(), 2);
    const QVariantMap first = rows.at(0).toMap();
    QCOMPARE(first.value("Amount"), sent);
    QCOMPARE(first.value("Note"), QVariant(text)); // not flagged numeric
    const QVariantMap second = rows.at(1).toMap();
    QCOMPARE(second.value("Name"), QVariant(QStringLiteral("Sara")));
    QCOMPARE(second.value("Amount"), QVariant(QString())); // the row is shorter than the headings
    QCOMPARE(second.value("Note"), QVariant(QString()));
    QCOMPARE(body.value("columns").toStringList(), (QStringList{"Name", "Amount", "Note"}));
    QCOMPARE(body.value("title").toString(), QStringLiteral("Title ") + text);
    QCOMPARE(body.value("lang").toString(), QStringLiteral("en"));
    // Columns, rows, title and lang, and no other key.
    QCOMPARE(body.size(), 4);

    // Two columns with one heading make one key: the later cell wins.
    const QVariantMap twice = ReportKit::printBody(QStringList{"A", "A"}, QList<QStringList>{QStringList{"1", "2"}}, QString(),
                                                 QList<bool>(), QStringLiteral("en"));
    QCOMPARE(twice.value("rows").toList().first().toMap(), (QVariantMap{{"A", "2"}}));
}

// Five languages pass through unchanged. The locales ps and af fall back to English, but an empty
// locale gives Persian, so the two fallbacks must not be merged.
void TstReportKit::printLanguage_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("lang");
    QTest::newRow("en") << "en" << "en";
    QTest::newRow("fa") << "fa" << "fa";
    QTest::newRow("ar") << "ar" << "ar";
    QTest::newRow("tr") << "tr" << "tr";
    QTest::newRow("cn") << "cn" << "cn";
    QTest::newRow("ps") << "ps" << "en";
    QTest::newRow("af") << "af" << "en";
    QTest::newRow("none set") << "" << "fa";
}

void TstReportKit::printLanguage()
{
    QFETCH(QString, locale);
    QFETCH(QString, lang);
    QCOMPARE(ReportKit::printLanguage(locale), lang);
}

void TstReportKit::printSharesTheServersPage_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("lang");
    QTest::newRow("Pashto prints in English") << "ps" << "en";
    QTest::newRow("Dari prints in English") << "af" << "en";
    QTest::newRow("Turkish") << "tr" << "tr";
    QTest::newRow("Persian") << "fa" << "fa";
}

// Follows a print from the table to the shared file: one signed-in request with typed cells, then
// one HTML file in the temporary folder, handed to the share sheet.
void TstReportKit::printSharesTheServersPage()
{
    QFETCH(QString, locale);
    QFETCH(QString, lang);
    LocalizationScope::instance()->setLocale(locale);
    const QString path = QStringLiteral("/api/v1/reports/render-tabular");
    app->server.setRoute("POST", path, FakeReply::raw("<html><body>table</body></html>", 200, "text/html"));
    // Calls from earlier tests may still be in the list, so only the difference is checked.
    const int sharedBefore = app->plugins.shareSheet->calls.size();
    TestApp::run(ReportKit::printTable(QStringList{"Name", "Amount"},
                                     QList<QStringList>{QStringList{"Ali", "1,250"}, QStringList{"Sara"}},
                                     QStringLiteral("Profit"), QList<bool>{false, true}));
    // Restored before the checks, as a failing one would return and leave the locale to the next
    // test.
    LocalizationScope::instance()->setLocale(QStringLiteral("en"));

    const auto sent = app->server.requests("POST", path);
    QCOMPARE(sent.size(), 1);
    // The token comes from the sign-in in init(), which shows that the print goes through the
    // authorized client.
    QCOMPARE(sent.first().header("authorization"), QByteArray("Bearer A1"));
    const QJsonObject json = sent.first().json().toObject();
    QCOMPARE(json.value("lang").toString(), lang);
    QCOMPARE(json.value("title").toString(), QStringLiteral("Profit"));
    // "1,250" goes out as the number 1250 because its column is flagged numeric; the short row's
    // missing cell goes out as an empty string.
    QCOMPARE(json.value("rows").toArray().at(0).toObject().value("Amount").toInteger(), 1250);
    QCOMPARE(json.value("rows").toArray().at(1).toObject().value("Amount").toString(), QString(""));

    QCOMPARE(app->plugins.shareSheet->calls.size(), sharedBefore + 1);
    const QStringList paths = app->plugins.shareSheet->calls.last().paths;
    QCOMPARE(paths.size(), 1);
    const QFileInfo file(paths.first());
    QVERIFY(file.fileName().startsWith(QStringLiteral("pl_print_")));
    QCOMPARE(file.suffix(), QStringLiteral("html"));
    // The printed page lands in the temporary folder, not among the user's own files.
    QVERIFY(file.absoluteFilePath().startsWith(app->plugins.folders->temporary));
    QFile f(file.absoluteFilePath());
    QVERIFY(f.open(QIODevice::ReadOnly));
    // Written with scripts forbidden: it opens in the system browser.
    QCOMPARE(f.readAll(), StaticHtml::withoutScripts("<html><body>table</body></html>"));
}

// Three ways to get no usable page: an error status, a 200 with nothing but white space in it, and
// a connection that breaks off without an answer.
void TstReportKit::printFallsBackToText_data()
{
    QTest::addColumn<FakeReply>("reply");
    QTest::newRow("server error") << FakeReply::json(QJsonObject{{"message", "boom"}}, 500);
    QTest::newRow("blank page") << FakeReply::raw("  \n ", 200, "text/html");
    QTest::newRow("dropped") << FakeReply::dropConnection();
}

// Whatever goes wrong, the user still gets one shared file, now holding the table as plain text.
// The expected text comes from the same formatter, so a change in its layout doesn't break this
// test.
void TstReportKit::printFallsBackToText()
{
    QFETCH(FakeReply, reply);
    app->server.setRoute("POST", QStringLiteral("/api/v1/reports/render-tabular"), reply);
    const int sharedBefore = app->plugins.shareSheet->calls.size();
    TestApp::run(ReportKit::printTable(QStringList{"Name", "Amount"}, QList<QStringList>{QStringList{"Ali", "5"}},
                                     QStringLiteral("Profit")));
    QCOMPARE(app->plugins.shareSheet->calls.size(), sharedBefore + 1);
    // value(0) gives an empty string if no path was shared, so the test fails at open() instead of
    // reading past the end.
    const QString shared = app->plugins.shareSheet->calls.last().paths.value(0);
    QFile f(shared);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(f.readAll()),
             DebtorsScope::printTableText(QStringList{"Name", "Amount"}, QList<QStringList>{QStringList{"Ali", "5"}},
                                          QStringLiteral("Profit")));
}

// An empty table stops before the server and before the share sheet, so neither a request nor an
// empty file results.
void TstReportKit::printWithoutRowsSendsNothing()
{
    const int sharedBefore = app->plugins.shareSheet->calls.size();
    TestApp::run(ReportKit::printTable(QStringList{"Name"}, QList<QStringList>{}, QStringLiteral("Empty")));
    QCOMPARE(app->server.count("POST", QStringLiteral("/api/v1/reports/render-tabular")), 0);
    QCOMPARE(app->plugins.shareSheet->calls.size(), sharedBefore);
}

void TstReportKit::exportExcel_data()
{
    QTest::addColumn<FakeReply>("reply");
    QTest::addColumn<bool>("ok");
    QTest::newRow("file") << FakeReply::raw("PK-bytes", 200, "application/octet-stream") << true;
    QTest::newRow("refused") << FakeReply::json(QJsonObject{{"message", "no"}}, 403) << false;
}

// Success and refusal take the same route here and differ in two results: the snack-bar text, and
// whether a file reaches the share sheet.
void TstReportKit::exportExcel()
{
    QFETCH(FakeReply, reply);
    QFETCH(bool, ok);
    const QString path = QStringLiteral("/api/v1/exports/profit-loss");
    app->server.setRoute("GET", path, reply);
    const int sharedBefore = app->plugins.shareSheet->calls.size();
    const AppLocalizations &loc = AppLocalizations::of();
    // The path is given without the /api/v1 prefix that the server sees, and the map becomes the
    // query string, with the number 1 sent as "1".
    TestApp::run(ReportKit::exportExcel(QStringLiteral("/exports/profit-loss"), QStringLiteral("profit_loss"), loc,
                                      QVariantMap{{"periodId", 1}, {"branchId", 3}}));
    const auto sent = app->server.requests("GET", path);
    // Guards the call to first() below, which must not be made on an empty list.
    QVERIFY(!sent.isEmpty());
    QCOMPARE(sent.first().query.queryItemValue("periodId"), QStringLiteral("1"));
    QTRY_VERIFY(!g_snacks.isEmpty());
    QCOMPARE(g_snacks.last(), ok ? loc.dcExported() : loc.dcExportFailed());
    QCOMPARE(app->plugins.shareSheet->calls.size(), sharedBefore + (ok ? 1 : 0));
    if (ok) {
        const QFileInfo file(app->plugins.shareSheet->calls.last().paths.value(0));
        // The given name is only the start of the file name; the rest is added by the export.
        QVERIFY(file.fileName().startsWith(QStringLiteral("profit_loss_")));
        QCOMPARE(file.suffix(), QStringLiteral("xlsx"));
    }
}

// Colour carries the direction of an amount and the text doesn't: plMoney() drops the sign, so
// -1250.5 reads the same as 1250.5. Zero and a missing amount share the grey, and a missing amount
// is written as "0".
void TstReportKit::moneyAndColours()
{
    QCOMPARE(plAmountColor(-0.01), dcCreditColor);
    QCOMPARE(plAmountColor(3.0), dcDebitColor);
    QCOMPARE(plAmountColor(0.0), AppColors::color(AppColors::mutedGrey));
    QCOMPARE(plAmountColor(std::nullopt), AppColors::color(AppColors::mutedGrey));
    QCOMPARE(plMoney(std::nullopt), QStringLiteral("0"));
    QCOMPARE(plMoney(-1250.5), moneyText(1250.5));
    QCOMPARE(plMoney(7.0), moneyText(7.0));
}

// Controllers are kept by type and tag. The second request for "daily" returns the first object
// without calling the builder, while "monthly" makes another, so the count goes from 1 to 2.
void TstReportKit::plCtrlBuildsOnce()
{
    CountingController::made = 0;
    int built = 0;
    // Counts in a local variable captured by reference, so the builder must not be called after
    // this test has ended.
    const std::function<CountingController *()> builder = [&built] {
        ++built;
        return new CountingController;
    };
    CountingController *a = plCtrl<CountingController>(builder, QStringLiteral("daily"));
    CountingController *b = plCtrl<CountingController>(builder, QStringLiteral("daily"));
    QCOMPARE(a, b);
    QCOMPARE(built, 1);
    CountingController *c = plCtrl<CountingController>(builder, QStringLiteral("monthly"));
    QVERIFY(c != a);
    QCOMPARE(built, 2);
}

void TstReportKit::cardsAndLines()
{
    PlKvLine plain(QStringLiteral("Profit"), QStringLiteral("1,250"));
    QCOMPARE(plain.valueView()->text(), QStringLiteral("1,250"));
    // Figures are laid out left to right whatever the direction of the interface, so signs and
    // separators keep their place.
    QCOMPARE(plain.valueView()->layoutDirection(), Qt::LeftToRight);
    // With no colour given, the value takes the dark text colour. The style sheet holds it as hex
    // with alpha, hence HexArgb in the comparison.
    QVERIFY(plain.valueView()->styleSheet().contains(AppColors::color(AppColors::darkText).name(QColor::HexArgb)));
    PlKvLine red(QStringLiteral("Loss"), QStringLiteral("5"), QColor(Qt::red));
    QVERIFY(red.valueView()->styleSheet().contains(QColor(Qt::red).name(QColor::HexArgb)));

    PlCard card(QStringLiteral("#12"), QString(), {new PlKvLine(QStringLiteral("a"), QStringLiteral("b"))});
    // An empty subtitle creates no label at all, so callers must allow for null.
    QVERIFY(!card.subtitleLabel());
    QCOMPARE(card.titleLabel()->layoutDirection(), Qt::LeftToRight);

    // Built without a parent, so the test has to delete it.
    QWidget *chip = plCountChip(AppLocalizations::of(), 3);
    QCOMPARE(qobject_cast<QLabel *>(chip)->text(), AppLocalizations::of().plRecordsCount(3));
    delete chip;
    QWidget *footer = reportFooterTotals({{QStringLiteral("USD"), FigureTotal::sent(10), QColor(Qt::red)},
                                      {QStringLiteral("<EUR>"), FigureTotal::sent(5), QColor(Qt::green)}});
    // The total labels are found by their object name, which is therefore part of what this test
    // relies on.
    const auto figures = footer->findChildren<QLabel *>(QStringLiteral("plTotal"));
    QCOMPARE(figures.size(), 2);
    // The symbol is escaped because the label's text is markup: a raw <EUR> would be read as a tag
    // and vanish from the footer.
    QVERIFY(figures.at(1)->text().contains(QStringLiteral("&lt;EUR&gt;")));
    // Takes the labels found above with it, as they are its children; figures must not be used
    // after this.
    delete footer;
}

// QTEST_MAIN provides the QApplication, which has to exist before the root widget member is
// constructed.
QTEST_MAIN(TstReportKit)
#include "tst_report_kit.moc"
