// The daily-transactions page through its route, with real widgets against
// the fake server: groups and their headers, cards, the details sheet, the
// display switches and the exports.

#include "app_routes.h"
#include "core/container/get_it.h"
#include "core/navigation/router.h"
#include "l10n/app_localizations.h"
#include "l10n/localization_scope.h"
#include "presentation/shared/register/register_controller.h"
#include "presentation/shared/register/register_details_sheet.h"
#include "presentation/shared/register/register_frame.h"
#include "presentation/pages/trading/daily_transactions/list_of_daily_transactions_controller.h"
#include "presentation/pages/trading/daily_transactions/list_of_daily_transactions_model.h"
#include "presentation/pages/trading/daily_transactions/list_of_daily_transactions_page.h"
#include "presentation/route_names/trading_route_names.h"
#include "presentation/shared/banks/banks_account_balance_rail.h"
#include "presentation/shared/fields/action_chip.h"
#include "presentation/shared/fields/filter_toolbar.h"
#include "presentation/widgets/fields/system_date_field.h"
#include "presentation/widgets/fields/system_switch_tile.h"
#include "presentation/widgets/fields/toggle_switch.h"
#include "presentation/widgets/fields/system_text_field.h"
#include "presentation/widgets/list/record_cards_model.h"
#include "presentation/widgets/list/record_list_area.h"
#include "presentation/widgets/page/permission_gate.h"
#include "presentation/widgets/overlays/snack_bar_host.h"
#include "presentation/widgets/utils.h"
#include "presentation/widgets/ltr_isolate.h"
#include "sheet_test_helpers.h"
#include "test_app.h"

#include <QAbstractButton>
#include <QJsonArray>
#include <QJsonObject>
#include <QListView>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

namespace {
// Path of the page's search request. The tests count and read the POSTs to it, so the route set in
// init() and those checks must name the same path.
const QString kSearch = QStringLiteral("/sale-buys/search/daily-transactions");

// The default search reply. Trade type 1 is a buy and 0 a sell, so USD nets 100 - 40 = 60 and EUR
// nets 7. Many tests use fixed list rows that follow from this data: 0 EUR header, 1 #13, 2 USD
// header, 3 #11, 4 #12, 5 grand total. Adding or changing a row here shifts those numbers.
QJsonArray dailyRows()
{
    // The gaps are deliberate test input: #11 has a blank description and no receive type, #12 has
    // no account, and #13 has neither an against amount nor a rate. #11 carries rate 1 and #12
    // rate 1.5, which the rate-hiding test tells apart.
    return QJsonArray{
        QJsonObject{{"id", 11}, {"tradeType", 1}, {"crySymbol", "USD"}, {"amount", 100}, {"againstCry", "IRR"},
                    {"againstAmount", 5000}, {"rate", 1}, {"dateTime", "2024-05-01T09:30:15"},
                    {"onAccountDetailName", "Karim"}, {"onAccountId", 31}, {"payType", 1}, {"user", "Sara"},
                    {"description", " "}, {"category", "\u2014"}},
        QJsonObject{{"id", 12}, {"tradeType", 0}, {"crySymbol", "USD"}, {"amount", 40}, {"againstCry", "IRR"},
                    {"againstAmount", 2000}, {"rate", 1.5}},
        QJsonObject{{"id", 13}, {"tradeType", 1}, {"crySymbol", "EUR"}, {"amount", 7}, {"againstCry", "IRR"}},
    };
}
} // namespace

// Each test opens the page afresh through the router, presses real widgets and then reads the
// cards, the details sheet or the requests the fake server recorded. The app, the root widget and
// several singletons live across tests, so init() and cleanup() must put back whatever a test
// changes.
class TstDailyTransactionsPage : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Fixes the default locale, so that number texts taken from it don't vary with the machine
        // the tests run on.
        QLocale::setDefault(QLocale(QStringLiteral("en_US")));
        m_app = std::make_unique<TestApp>();
        attachAppRoutes(m_root, QSize(880, 900));
        m_root.show();
        Utils::installSnackBarHost(&m_root);
        // Freezes "today" at 2024-05-15. The date presets count from it, so the dates expected in
        // the filter tests hold only with this clock.
        RegisterController::setClock([] { return QDate(2024, 5, 15); });
    }
    void init()
    {
        // Sheets and pages left by an earlier test go first, before the server and settings they
        // may still use are emptied.
        sheet_test::closeAll();
        Router::instance().clear();
        PermissionGate::setLevelLookup({});
        // The reset comes before the sign-in and the routes below, as it would otherwise wipe what
        // they set up.
        m_app->server.reset();
        m_app->signIn();
        Utils::resetForTest();
        m_app->plugins.settings->values.clear();
        m_app->plugins.shareSheet->calls.clear();
        FakeServer &s = m_app->server;
        // Account 31 is the one trade #11 points to, and the choice "Karim" in the customer filter
        // must send this id.
        s.setRoute("GET", api("/ac-tables"), FakeReply::json(QJsonArray{QJsonObject{{"id", 31}, {"name", "Karim"}}}));
        s.setRoute("GET", api("/currencies"), FakeReply::json(QJsonArray{QJsonObject{{"id", 2}, {"symbol", "USD"}}}));
        // Users and discounts are empty by default. A test that needs a choice from them sets its
        // own reply before it opens the page.
        s.setRoute("GET", api("/branches/users"), FakeReply::json(QJsonArray{}));
        s.setRoute("GET", api("/discounts"), FakeReply::json(QJsonArray{}));
        s.setRoute("POST", api("/trans/search/account-balance"), FakeReply::json(QJsonArray{}));
        s.setRoute("POST", api(kSearch), FakeReply::json(dailyRows()));
        // A new spy for each test, so snacks() returns only messages shown since this point.
        m_snacks = std::make_unique<QSignalSpy>(SnackBarHost::instance(), &SnackBarHost::shown);
    }
    // Qt Test runs this after a failed test as well, so a test that stops halfway in Persian
    // doesn't pass its locale on. The _data functions depend on that too: they run before init()
    // and put localized captions in their rows.
    void cleanup()
    {
        sheet_test::closeAll();
        Router::instance().clear();
        LocalizationScope::instance()->setLocale(QStringLiteral("en"));
        QGuiApplication::setLayoutDirection(Qt::LeftToRight);
    }
    void cleanupTestCase()
    {
        // The clock is set on the class rather than on a page, so it would outlast this object if
        // it weren't taken off here.
        RegisterController::setClock({});
        // Pages are dropped before the TestApp, which holds the fake server and plugins they work
        // with.
        Router::instance().clear();
        m_app.reset();
    }

    void groupsHeadersAndTotals();
    void subtotalsOffHidesGroupFigures();
    void collapsedGroupOpensAfterSearch();
    void cardReadsTheRow();
    void hideRateOneDropsTheRateLine();
    void sheetDropsBlankLinesAndShowsBalanceWithAccount();
    void viewButtonFollowsItsLevel_data();
    void viewButtonFollowsItsLevel();
    void filtersPressedInTheSheetReachTheSearch_data();
    void filtersPressedInTheSheetReachTheSearch();
    void otherFiltersPressedInTheSheetReachTheSearch_data();
    void otherFiltersPressedInTheSheetReachTheSearch();
    void displaySwitchesInTheSheetChangeTheCards();
    void exportChipsIgnoreTapsWhileExporting();
    void exportsReachTheShareSheet_data();
    void exportsReachTheShareSheet();
    void readsInPersian();
    void unreadableFigureMarksItsNets();

private:
    // Goes to the page by its route and waits until the first load is over, so callers can read
    // cards at once. It returns null when the route is refused, another page is current or loading
    // doesn't end in time. QVERIFY can't be used here because it returns without a value, so each
    // caller checks the pointer itself. Opening sends one search, which is why later searches are
    // counted from 2.
    ListOfDailyTransactionsPage *open(const QVariantMap &arguments = {})
    {
        if (!Router::instance().toNamed(TradingRoutes::dailyTransactions, arguments))
            return nullptr;
        auto *page = qobject_cast<ListOfDailyTransactionsPage *>(Router::instance().currentPage());
        // The controller is tested before loading(), because the wait may poll before the page has
        // one.
        if (!page || !QTest::qWaitFor([page] { return page->controller() && !page->controller()->loading(); }))
            return nullptr;
        // Lets events that are still queued run before a test measures rows or clicks on them.
        QCoreApplication::processEvents();
        return page;
    }
    // Taps the card of the first row (#11) and gives the details sheet it opens.
    static RegisterDetailsSheet *tapFirstTrade(ListOfDailyTransactionsPage *page)
    {
        // Row 3 holds #11 only while the list has its default grouping and no group is collapsed.
        tap(page, 3);
        return sheet_test::waitFor<RegisterDetailsSheet>();
    }
    // The list's shape as a sequence of entry kinds, enough to compare grouping and collapsing
    // without reading the cards' texts.
    static QList<ListOfDailyTransactionsModel::Entry::Kind> kinds(ListOfDailyTransactionsPage *page)
    {
        QList<ListOfDailyTransactionsModel::Entry::Kind> out;
        for (int i = 0; i < page->entries()->rowCount(); ++i)
            out << page->entries()->entryAt(i).kind;
        return out;
    }
    // Clicks the middle of a list row. The row counts headers and totals as well as trades, and
    // nothing is scrolled, so it must already lie inside the viewport.
    static void tap(ListOfDailyTransactionsPage *page, int row)
    {
        QListView *view = page->listArea()->view();
        const QRect rect = view->visualRect(view->model()->index(row, 0));
        // The click goes to the viewport because visualRect() gives viewport coordinates and an
        // item view takes its mouse events there.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, rect.center());
    }
    QStringList snacks() const
    {
        QStringList out;
        // The first argument of the shown signal is the message text.
        for (const QList<QVariant> &call : *m_snacks)
            out << call.first().toString();
        return out;
    }

    // Made in initTestCase() and released in cleanupTestCase(), so it is null outside that span.
    std::unique_ptr<TestApp> m_app;
    // A widget held by value needs a running QApplication when this object is built. QTEST_MAIN
    // creates the application first and the test object after it.
    QWidget m_root;
    std::unique_ptr<QSignalSpy> m_snacks;
};

using Kind = ListOfDailyTransactionsModel::Entry::Kind;

void TstDailyTransactionsPage::groupsHeadersAndTotals()
{
    ListOfDailyTransactionsPage *page = open();
    QVERIFY(page);
    QVERIFY(!page->frame()->showsStartLoading());
    // EUR comes before USD although its trade is last in the reply, so the groups don't follow
    // arrival order. Within USD, #11 still precedes #12.
    QCOMPARE(kinds(page), (QList<Kind>{Kind::header, Kind::trade, Kind::header, Kind::trade, Kind::trade, Kind::totals}));
    const RecordCard eur = page->cardAt(0);
    QCOMPARE(eur.kind, RecordCard::Kind::header);
    // The number in the title is the group's trade count, here only #13, while the amount is its
    // net.
    QCOMPARE(eur.title, QString("EUR \u00B7 1"));
    QCOMPARE(eur.amount, QString("7"));
    // Each net isolated, so a negative keeps its sign in front in Persian.
    QVERIFY(eur.subtitle.contains(nameIsolate(AppLocalizations::of().dtNetBase()) + ": " + ltrIsolate(QStringLiteral("0"))));
    // The sell counts against the buy: 100 - 40 = 60, and a net above zero gets the positive tone.
    const RecordCard usd = page->cardAt(2);
    QCOMPARE(usd.amount, QString("60"));
    QCOMPARE(usd.amountTone, CardTone::positive);
    const RecordCard totals = page->cardAt(5);
    QCOMPARE(totals.title, AppLocalizations::of().dtGrandTotal());
    // The grand total adds the group nets across currencies: 7 + 60 = 67.
    QCOMPARE(totals.amount, QStringLiteral("67"));
    QCOMPARE(totals.amountLabel, QStringLiteral("Net amount"));
    QCOMPARE(totals.lines.size(), 2);
    QCOMPARE(totals.lines.first().label, AppLocalizations::of().dtNetAgainst());
    QCOMPARE(totals.lines.last().label, AppLocalizations::of().dtNetBase());
    // The count is of trades, not of the six list entries.
    QCOMPARE(page->frame()->countLabel()->text(), AppLocalizations::of().dtCount() + ": 3");
    // Regrouping asks nothing of the server.
    QTest::mouseClick(page->basisButton("againstCry"), Qt::LeftButton);
    QCOMPARE(page->controller()->groupBasis(), QString("againstCry"));
    // All three trades are against IRR, so the two groups become one: a header, three trades and
    // the grand total.
    QCOMPARE(kinds(page), (QList<Kind>{Kind::header, Kind::trade, Kind::trade, Kind::trade, Kind::totals}));
    // The single request is the one sent on opening; the new groups were built from rows already
    // held.
    QCOMPARE(m_app->server.count("POST", api(kSearch)), 1);
}

void TstDailyTransactionsPage::subtotalsOffHidesGroupFigures()
{
    ListOfDailyTransactionsPage *page = open();
    QVERIFY(page);
    // Subtotals are on when the page opens, so one press turns them off.
    QTest::mouseClick(page->subtotalsChip(), Qt::LeftButton);
    QVERIFY(!page->controller()->showSubtotals());
    const RecordCard header = page->cardAt(0);
    QVERIFY(header.amount.isEmpty());
    QVERIFY(header.subtitle.isEmpty());
    // Only the group figures go. The grand total entry stays last and keeps both of its net lines.
    QCOMPARE(kinds(page).last(), Kind::totals);
    QCOMPARE(page->cardAt(page->entries()->rowCount() - 1).lines.size(), 2);
}

void TstDailyTransactionsPage::collapsedGroupOpensAfterSearch()
{
    ListOfDailyTransactionsPage *page = open();
    QVERIFY(page);
    tap(page, 2); // the USD header
    // Groups are known to the controller by their currency, not by their list row, which changes
    // as groups open and close.
    QVERIFY(page->controller()->isCollapsed("USD"));
    // #11 and #12 leave the list while the USD header stays, so six entries become four and the
    // totals move up to row 3.
    QCOMPARE(kinds(page), (QList<Kind>{Kind::header, Kind::trade, Kind::header, Kind::totals}));
    QVERIFY(page->cardAt(2).collapsed);
    QVERIFY(page->cardAt(2).subtitle.isEmpty());
    // A tap on a header must only fold the group; the details sheet belongs to trade rows.
    QVERIFY(!sheet_test::isOpen<RegisterDetailsSheet>());
    QTest::mouseClick(page->frame()->toolbar()->showButton()->button(), Qt::LeftButton);
    QTRY_COMPARE(m_app->server.count("POST", api(kSearch)), 2);
    // The server counts a request when it arrives, before the page has dealt with the reply, so
    // the entries can be read only once searching has ended.
    QTRY_VERIFY(!page->controller()->searching());
    // The new result brings back all six entries, so a search doesn't keep the fold.
    QCOMPARE(kinds(page).size(), 6);
    QVERIFY(!page->cardAt(2).collapsed);
}

void TstDailyTransactionsPage::cardReadsTheRow()
{
    ListOfDailyTransactionsPage *page = open();
    QVERIFY(page);
    const AppLocalizations &t = AppLocalizations::of();
    const RecordCard card = page->cardAt(3); // #11
    QCOMPARE(card.title, "#11 \u00B7 " + t.homeBuy());
    // 2024-05-01T09:30:15 is 12 Ordibehesht 1403, and the seconds are left out. The account name
    // follows the time.
    QCOMPARE(card.subtitle, QStringLiteral("1403/02/12 09:30 \u00B7 Karim")); // the profile's Jalali calendar
    QCOMPARE(card.amount, QString("100 USD"));
    QCOMPARE(card.amountTone, CardTone::positive);
    QStringList labels;
    for (const RecordCardLine &line : card.lines)
        labels << line.label;
    // Compares the whole list in order, so an added, missing or moved line fails. #11's blank
    // description gives no line.
    QCOMPARE(labels, (QStringList{t.homeRate(), t.dtAgainstAmount() + " (IRR)", t.dtPayType(), t.dtReceiveType(), t.trUser()}));
    QCOMPARE(card.lines.at(2).value, t.dtPay1());
    // The row has no receive type, and the card keeps the line with a dash instead of dropping it.
    QCOMPARE(card.lines.at(3).value, QString("\u2014"));
    const RecordCard sell = page->cardAt(4);
    QCOMPARE(sell.amountTone, CardTone::negative);
}

void TstDailyTransactionsPage::hideRateOneDropsTheRateLine()
{
    ListOfDailyTransactionsPage *page = open();
    QVERIFY(page);
    const AppLocalizations &t = AppLocalizations::of();
    QTest::mouseClick(page->hideRateOneChip(), Qt::LeftButton);
    QVERIFY(page->controller()->hideRateOne());
    // #11 has rate 1, so its rate line goes and the against amount moves up to first place.
    QCOMPARE(page->cards()->card(3).lines.first().label, t.dtAgainstAmount() + " (IRR)");
    // #12 has rate 1.5 and keeps its rate line, so the switch hides by value and not for every
    // card.
    QCOMPARE(page->cards()->card(4).lines.first().value, QString("1.5"));
    RegisterDetailsSheet *sheet = tapFirstTrade(page);
    QVERIFY(sheet);
    // The switch reaches the details sheet as well: the rate has no value there.
    QVERIFY(sheet->valueOf(t.homeRate()).isEmpty());
}

void TstDailyTransactionsPage::sheetDropsBlankLinesAndShowsBalanceWithAccount()
{
    ListOfDailyTransactionsPage *page = open();
    QVERIFY(page);
    const AppLocalizations &t = AppLocalizations::of();
    tap(page, 3); // #11
    auto *sheet = sheet_test::waitFor<RegisterDetailsSheet>();
    QVERIFY(sheet);
    QCOMPARE(sheet->titleLabel()->text(), t.dtRowDetails() + " \u00B7 #11");
    QCOMPARE(sheet->valueOf(t.homeAmount()), QString("100 USD"));
    // The row has no charge and no dependency, yet both lines are shown, one as 0 and the other
    // with its own "none" text. The blank or absent texts checked below lose their line
    // altogether.
    QCOMPARE(sheet->valueOf(t.dtCharge()), QString("0"));
    QCOMPARE(sheet->valueOf(t.dtDependency()), t.dtNoDependency());
    const QString lines = sheet->shownLines().join("\n");
    QVERIFY(!lines.contains(t.homeDescription()));
    QVERIFY(!lines.contains(t.dtCustomerGroup()));
    QVERIFY(!lines.contains(t.email()));
    // The balance rail is there because #11 carries account id 31.
    QVERIFY(sheet->findChild<BanksAccountBalanceRail *>());
    sheet->close();
    // The first sheet must be gone before the next tap, or waitFor() could hand back the old one.
    QTRY_VERIFY(!sheet_test::isOpen<RegisterDetailsSheet>());

    tap(page, 4); // #12 has no account
    sheet = sheet_test::waitFor<RegisterDetailsSheet>();
    QVERIFY(sheet);
    QVERIFY(!sheet->findChild<BanksAccountBalanceRail *>());
    QVERIFY(!sheet->shownLines().join("\n").contains(t.dcAccountBalance()));
}

// Level 0 shows the button and lets it navigate, 1 shows it but the press leaves the route as it
// was, and 2 hides it.
void TstDailyTransactionsPage::viewButtonFollowsItsLevel_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<bool>("visible");
    QTest::addColumn<QString>("route");
    QTest::newRow("allowed") << 0 << true << TradingRoutes::buySell;
    QTest::newRow("dimmed") << 1 << true << TradingRoutes::dailyTransactions;
    QTest::newRow("hidden") << 2 << false << TradingRoutes::dailyTransactions;
}

void TstDailyTransactionsPage::viewButtonFollowsItsLevel()
{
    QFETCH(int, level);
    QFETCH(bool, visible);
    QFETCH(QString, route);
    // Set before the page opens. Only this one resource and action pair gets the tested level;
    // every other gate gets 0, so the page itself still opens. The pair is compared letter for
    // letter.
    PermissionGate::setLevelLookup([level](const QString &resource, const QString &action) {
        return resource == "listOfDailyTransactions" && action == "veiwTransactions" ? level : 0;
    });
    ListOfDailyTransactionsPage *page = open();
    QVERIFY(page);
    RegisterDetailsSheet *sheet = tapFirstTrade(page);
    QVERIFY(sheet && QTest::qWaitForWindowExposed(sheet));
    QVERIFY(sheet->viewGate());
    // isVisibleTo() asks about the button relative to its sheet, so the answer doesn't depend on
    // whether the sheet's own window is showing.
    QCOMPARE(sheet->viewButton()->isVisibleTo(sheet), visible);
    if (visible)
        QTest::mouseClick(sheet->viewButton(), Qt::LeftButton);
    // Navigation may finish after the click, so the route is polled rather than read once.
    QTRY_COMPARE(Router::instance().currentRoute(), route);
}

// Each row joins a date preset with one search select. With today at 2024-05-15, "week" starts on
// 05-09, making seven days with today counted, and "month" starts on the first. The last two rows
// pick the same currency in different selects to prove that each fills its own key.
void TstDailyTransactionsPage::filtersPressedInTheSheetReachTheSearch_data()
{
    const AppLocalizations &t = AppLocalizations::of();
    QTest::addColumn<QString>("preset");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("select");
    QTest::addColumn<QString>("choice");
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("id");
    QTest::newRow("today, customer") << "today" << "2024-05-15" << t.homeCustomer() << "Karim" << "aid" << 31;
    QTest::newRow("week, user") << "week" << "2024-05-09" << t.trUser() << "Sara" << "userId" << 5;
    QTest::newRow("month, currency") << "month" << "2024-05-01" << t.homeCurrency() << "USD" << "cry" << 2;
    QTest::newRow("month, against currency") << "month" << "2024-05-01" << t.homeAgainstCurrency() << "USD"
                                             << "againstCry" << 2;
}

void TstDailyTransactionsPage::filtersPressedInTheSheetReachTheSearch()
{
    QFETCH(QString, preset);
    QFETCH(QString, from);
    QFETCH(QString, select);
    QFETCH(QString, choice);
    QFETCH(QString, key);
    QFETCH(int, id);
    // Replaces the empty user list from init(), as "Sara" couldn't be chosen otherwise.
    m_app->server.setRoute("GET", api("/branches/users"),
                           FakeReply::json(QJsonArray{QJsonObject{{"id", 5}, {"fullName", "Sara"}}}));
    ListOfDailyTransactionsPage *page = open();
    QVERIFY(page);
    FilterToolbar *toolbar = page->frame()->toolbar();
    QTest::mouseClick(toolbar->filterBox(), Qt::LeftButton);
    // The sheet pointer may be null until the sheet is first opened, so it is tested before
    // isVisible().
    QTRY_VERIFY(toolbar->sheet() && toolbar->sheet()->isVisible());
    QWidget *filters = toolbar->sheet();
    auto *chip = filters->findChild<QPushButton *>("preset_" + preset);
    QVERIFY(chip);
    // A preset and a choice hand the fields new values: the same fields stay.
    const QList<SystemDateField *> dates = filters->findChildren<SystemDateField *>();
    // Exactly two date fields, from and to. The first is taken as "from" further down.
    QCOMPARE(dates.size(), 2);
    QTest::mouseClick(chip, Qt::LeftButton);
    SystemSearchSelect *chosen = sheet_test::searchSelect(filters, select);
    QVERIFY(sheet_test::choose(chosen, choice));
    QTRY_COMPARE(chosen->valueLabel()->text(), choice);
    // The same pointer after the choice proves that the select was updated in place and not built
    // again.
    QCOMPARE(sheet_test::searchSelect(filters, select), chosen);
    // Widgets given to deleteLater() are destroyed only now; a plain processEvents() may leave
    // them. After this the list below holds live fields alone, and comparing pointers shows
    // whether they are the original two.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(filters->findChildren<SystemDateField *>(), dates);
    QCOMPARE(dates.first()->value(), from);
    QTest::mouseClick(toolbar->sheetShowButton()->button(), Qt::LeftButton);
    // Opening the page sent the first search, so the one made by the sheet's button is the second,
    // and last() below reads its body.
    QTRY_COMPARE(m_app->server.count("POST", api(kSearch)), 2);
    const QJsonObject body = m_app->server.requests("POST", api(kSearch)).last().json().toObject();
    QCOMPARE(body.value("fromDate").toString(), from);
    QCOMPARE(body.value("toDate").toString(), QString("2024-05-15"));
    // Compares JSON values, so the id must be sent as a number; the text "31" would not equal 31.
    QCOMPARE(body.value(key), QJsonValue(id));
}

// The kind column picks how the test works the field, the input is what it types or chooses, and
// sent is the exact JSON value expected under the key.
void TstDailyTransactionsPage::otherFiltersPressedInTheSheetReachTheSearch_data()
{
    const AppLocalizations &t = AppLocalizations::of();
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QJsonValue>("sent");
    // A sell is 0, which must really be sent: a key left out reads as undefined and doesn't equal
    // 0.
    QTest::newRow("trade type") << "dropdown" << t.dtTradeType() << t.homeSell() << "tradeType" << QJsonValue(0);
    QTest::newRow("receive type") << "dropdown" << t.dtReceiveType() << t.dtRecv2() << "receiveType" << QJsonValue(2);
    QTest::newRow("pay type") << "dropdown" << t.dtPayType() << t.dtPay3() << "payType" << QJsonValue(3);
    // Typed text must arrive as a JSON number, decimals included.
    QTest::newRow("min against") << "text" << t.dtMinAgainst() << "1250.5" << "minAgainstAmount" << QJsonValue(1250.5);
    QTest::newRow("max against") << "text" << t.dtMaxAgainst() << "9000" << "maxAgainstAmount" << QJsonValue(9000);
    // The spaces around the text must be trimmed while the one inside stays.
    QTest::newRow("remark") << "text" << t.dtRemark() << " cash desk " << "remark" << QJsonValue("cash desk");
    QTest::newRow("customer group") << "select" << t.dtCustomerGroup() << "VIP" << "groupId" << QJsonValue(4);
    QTest::newRow("from date") << "date" << t.dcFromDate() << "2024-05-03" << "fromDate" << QJsonValue("2024-05-03");
    QTest::newRow("to date") << "date" << t.dcToDate() << "2024-05-14" << "toDate" << QJsonValue("2024-05-14");
    // A switch needs no input; one press turns it from off to on.
    QTest::newRow("hide remittance") << "switch" << t.dtHideRemittance() << "" << "hideRemittanceRelated"
                                     << QJsonValue(true);
}

void TstDailyTransactionsPage::otherFiltersPressedInTheSheetReachTheSearch()
{
    QFETCH(QString, kind);
    QFETCH(QString, label);
    QFETCH(QString, input);
    QFETCH(QString, key);
    QFETCH(QJsonValue, sent);
    // Gives the customer group select its one choice, "VIP" with id 4, in place of the empty list
    // from init().
    m_app->server.setRoute("GET", api("/discounts"), FakeReply::json(QJsonArray{QJsonObject{{"id", 4}, {"name", "VIP"}}}));
    ListOfDailyTransactionsPage *page = open();
    QVERIFY(page);
    FilterToolbar *toolbar = page->frame()->toolbar();
    QTest::mouseClick(toolbar->filterBox(), Qt::LeftButton);
    QTRY_VERIFY(toolbar->sheet() && toolbar->sheet()->isVisible());
    QWidget *filters = toolbar->sheet();
    // Only one branch runs per row. A kind that matches none would change no filter, and the check
    // on the sent value at the end would then fail.
    if (kind == QLatin1String("dropdown")) {
        QVERIFY(sheet_test::chooseByKeys(filters, label, input));
    } else if (kind == QLatin1String("text")) {
        auto *field = sheet_test::captioned<SystemTextField>(filters, label);
        QVERIFY(field);
        QTest::keyClicks(field->lineEdit(), input);
    } else if (kind == QLatin1String("select")) {
        QVERIFY(sheet_test::choose(sheet_test::searchSelect(filters, label), input));
    } else if (kind == QLatin1String("date")) {
        QVERIFY(sheet_test::pickDate(sheet_test::captioned<SystemDateField>(filters, label),
                                     QDate::fromString(input, Qt::ISODate)));
    } else if (kind == QLatin1String("switch")) {
        auto *tile = sheet_test::captioned<SystemSwitchTile>(filters, label);
        QVERIFY(tile);
        QTest::mouseClick(tile->toggle(), Qt::LeftButton);
    }
    QTest::mouseClick(toolbar->sheetShowButton()->button(), Qt::LeftButton);
    QTRY_COMPARE(m_app->server.count("POST", api(kSearch)), 2);
    // Lets the search finish, so that the test doesn't end with a reply still on its way.
    QTRY_VERIFY(!page->controller()->searching());
    const QJsonObject body = m_app->server.requests("POST", api(kSearch)).last().json().toObject();
    QCOMPARE(body.value(key), sent);
}

// The same two display settings have a chip on the page and a switch in the filter sheet. Pressing
// the switch must move the chip and change the cards at once, without the sheet's search button.
void TstDailyTransactionsPage::displaySwitchesInTheSheetChangeTheCards()
{
    const AppLocalizations &t = AppLocalizations::of();
    ListOfDailyTransactionsPage *page = open();
    QVERIFY(page);
    FilterToolbar *toolbar = page->frame()->toolbar();
    QTest::mouseClick(toolbar->filterBox(), Qt::LeftButton);
    QTRY_VERIFY(toolbar->sheet() && toolbar->sheet()->isVisible());
    QWidget *filters = toolbar->sheet();
    auto *rateOne = sheet_test::captioned<SystemSwitchTile>(filters, t.dtHideRateOne());
    QVERIFY(rateOne);
    QTest::mouseClick(rateOne->toggle(), Qt::LeftButton);
    QVERIFY(page->hideRateOneChip()->isChecked());
    QCOMPARE(page->cards()->card(3).lines.first().label, t.dtAgainstAmount() + " (IRR)");
    // Clears widgets waiting for deletion after the first switch, so the next lookup can't return
    // a tile that is about to vanish.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    auto *subtotals = sheet_test::captioned<SystemSwitchTile>(filters, t.dtShowSubtotals());
    QVERIFY(subtotals);
    QTest::mouseClick(subtotals->toggle(), Qt::LeftButton);
    QVERIFY(!page->subtotalsChip()->isChecked());
    QVERIFY(page->cardAt(0).amount.isEmpty());
}

void TstDailyTransactionsPage::exportChipsIgnoreTapsWhileExporting()
{
    m_app->server.setRoute("POST", api("/exports/daily-trades"), FakeReply::raw("PK", 200, "application/octet-stream"));
    ListOfDailyTransactionsPage *page = open();
    QVERIFY(page);
    // Holds the export reply back, which keeps the page in its exporting state for as long as the
    // taps below need. It must be in place before the first tap.
    FakeHold hold = m_app->server.hold("POST", api("/exports/daily-trades"));
    QTest::mouseClick(page->frame()->excelChip()->button(), Qt::LeftButton);
    // One request caught means the export has really started, so the next taps come while it runs.
    QTRY_COMPARE(hold.caught(), 1);
    QVERIFY(page->controller()->exporting());
    QTest::mouseClick(page->frame()->excelChip()->button(), Qt::LeftButton);
    QTest::mouseClick(page->frame()->printChip()->button(), Qt::LeftButton);
    auto *save = qobject_cast<ActionChip *>(page->saveChip());
    QVERIFY(save);
    QTest::mouseClick(save->button(), Qt::LeftButton);
    // Saving the display state isn't blocked by a running export: its message appears while the
    // reply is still held.
    QTRY_VERIFY(snacks().contains(AppLocalizations::of().dtStateSaved()));
    // init() emptied the settings, so the key can only have been written during this test.
    QVERIFY(m_app->plugins.settings->values.contains(QString::fromLatin1(ListOfDailyTransactionsController::kStateKey)));
    hold.release();
    QTRY_VERIFY(!page->controller()->exporting());
    QTRY_COMPARE(m_app->plugins.shareSheet->calls.size(), 1);
    // Excel and print post to the same path, so a count of 1 covers both ignored taps.
    QCOMPARE(m_app->server.count("POST", api("/exports/daily-trades")), 1);
}

void TstDailyTransactionsPage::exportsReachTheShareSheet_data()
{
    QTest::addColumn<int>("chip");
    QTest::addColumn<QString>("pattern");
    QTest::newRow("excel") << 0 << "^daily_transactions_\\d{13}\\.xlsx$";
    QTest::newRow("print") << 1 << "^daily_transactions_\\d{13}\\.pdf$";
}

void TstDailyTransactionsPage::exportsReachTheShareSheet()
{
    QFETCH(int, chip);
    QFETCH(QString, pattern);
    // Both formats share one path, so the reply's body is chosen to suit the chip under test.
    m_app->server.setRoute("POST", api("/exports/daily-trades"), FakeReply::raw(chip == 1 ? "%PDF-1.4" : "PK", 200, "application/octet-stream"));
    ListOfDailyTransactionsPage *page = open();
    QVERIFY(page);
    ActionChip *target = chip == 0 ? page->frame()->excelChip() : page->frame()->printChip();
    QTest::mouseClick(target->button(), Qt::LeftButton);
    QTRY_COMPARE(m_app->plugins.shareSheet->calls.size(), 1);
    // value(0) gives an empty string when no path was shared, so the pattern check fails with a
    // message instead of reading past the list.
    const QString file = QFileInfo(m_app->plugins.shareSheet->calls.first().paths.value(0)).fileName();
    QVERIFY2(QRegularExpression(pattern).match(file).hasMatch(), qPrintable(file));
}

void TstDailyTransactionsPage::readsInPersian()
{
    // Language and layout direction are separate settings, and both are put in place before the
    // page is built. cleanup() restores them.
    LocalizationScope::instance()->setLocale(QStringLiteral("fa"));
    QGuiApplication::setLayoutDirection(Qt::RightToLeft);
    ListOfDailyTransactionsPage *page = open();
    QVERIFY(page);
    const AppLocalizations &t = AppLocalizations::of();
    QCOMPARE(page->layoutDirection(), Qt::RightToLeft);
    // The title keeps the order of number and then trade type; only the words change with the
    // language.
    QCOMPARE(page->cardAt(3).title, "#11 \u00B7 " + t.homeBuy());
    // Amounts and rates read left to right.
    QVERIFY(page->cardAt(3).lines.first().leftToRight);
    RegisterDetailsSheet *sheet = tapFirstTrade(page);
    QVERIFY(sheet);
    QCOMPARE(sheet->titleLabel()->text(), t.dtRowDetails() + " \u00B7 #11");
}

QTEST_MAIN(TstDailyTransactionsPage)

// A trade's figure no double holds whole is left out of its group's net and
// the grand total, both marked " *" with the note in the card's tool tip.
void TstDailyTransactionsPage::unreadableFigureMarksItsNets()
{
    // Adds a fourth trade to the usual three. It is a USD buy, so it falls into the USD group and
    // the EUR group must stay unmarked.
    QJsonArray rows = dailyRows();
    rows.append(QJsonObject{{"id", 14}, {"tradeType", 1}, {"crySymbol", "USD"}, {"amount", 1e308},
                            {"againstCry", "IRR"}});
    m_app->server.setRoute("POST", api(kSearch), FakeReply::json(rows));
    ListOfDailyTransactionsPage *page = open();
    QVERIFY(page);
    // The note is compared in English, the language cleanup() leaves behind.
    const QString note = QStringLiteral("* 1 figure the server sent cannot be read; it is left out of this total.");
    const RecordCard usd = page->cardAt(2);
    // Only #14 is left out; #11 and #12 still count, so the net stays 100 - 40 = 60 and gains the
    // mark.
    QCOMPARE(usd.amount, QStringLiteral("60 *"));
    QCOMPARE(usd.amountNote, note);
    const RecordCard eur = page->cardAt(0);
    QCOMPARE(eur.amount, QStringLiteral("7"));
    QCOMPARE(eur.amountNote, QString());
    // The extra trade moves the grand total from row 5 to 6, so it is found from the end of the
    // list.
    const RecordCard totals = page->cardAt(page->entries()->rowCount() - 1);
    QCOMPARE(totals.title, AppLocalizations::of().dtGrandTotal());
    // The grand total carries the mark of any group below it: 7 + 60 = 67 without #14, with the
    // same count of one figure in its note.
    QCOMPARE(totals.amount, QStringLiteral("67 *"));
    QCOMPARE(totals.amountNote, note);
}

#include "tst_daily_transactions_page.moc"
