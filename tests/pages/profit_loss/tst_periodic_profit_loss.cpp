// The daily and monthly profit and loss through their routes, with real
// widgets against the fake server: default ranges, the 400-day limit, rows
// and sums, the drill-down right and where a row leads.

#include "pl_harness.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/profit_loss/overall_profit_loss/overall_profit_loss_controller.h"
#include "presentation/pages/profit_loss/overall_profit_loss/overall_profit_loss_page.h"
#include "presentation/pages/profit_loss/periodic_profit_loss/periodic_profit_loss_controller.h"
#include "presentation/pages/profit_loss/periodic_profit_loss/periodic_profit_loss_page.h"
#include "presentation/route_names/profit_loss_route_names.h"
#include "presentation/shared/fields/filter_toolbar.h"
#include "presentation/shared/fields/show_button.h"
#include "presentation/shared/report/report_frame.h"
#include "presentation/widgets/fields/system_date_field.h"
#include "presentation/widgets/list/record_cards_model.h"
#include "presentation/widgets/list/record_list_area.h"
#include "presentation/widgets/page/system_page_scaffold.h"
#include "presentation/widgets/sheets/bottom_sheet.h"

#include <QLabel>
#include <QListView>
#include <QtTest>

namespace {
// Daily and monthly share this one endpoint; the "groupingType" in the query tells them apart.
const QString kReport = QStringLiteral("/reports/profit-loss/periodic-report");

// The figures come in mixed shapes on purpose: a plain number, an object with "totalAmount", and
// that amount as text. The expected sums below depend on these values, and cases address the
// records by row.
QJsonObject records()
{
    return QJsonObject{{"records", QJsonArray{
        QJsonObject{{"period", "2024-05-01"}, {"fromDate", "2024-05-01"}, {"toDate", "2024-05-31"},
                    {"income", QJsonObject{{"totalAmount", 12.5}}}, {"expenses", -2}, {"netProfitLoss", -100}},
        QJsonObject{{"fromDate", "2024-06-01"}, {"toDate", "2024-06-30"},
                    {"income", 12.5}, {"expenses", QJsonObject{{"totalAmount", "3"}}}, {"netProfitLoss", 40}},
        // No income and no result: 0 in slate.
        QJsonObject{{"period", "2024-07"}, {"fromDate", "2024-07-01"}, {"toDate", "2024-07-31"}},
    }}};
}
} // namespace

// The cases drive one page class through several routes. The route decides the default range, the
// grouping and the dates a row passes on, so most cases name the route they open.
class TstPeriodicProfitLoss : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { h.start(); }
    // Runs before each data row too, so every row starts from the three standard records unless
    // its case replaces them before opening the page.
    void init()
    {
        h.reset();
        h.app->server.setRoute("GET", api(kReport), FakeReply::json(records()));
    }
    void cleanup() { h.tidy(); }
    void cleanupTestCase() { h.finish(); }

    void opensOnItsDefaultRange_data();
    void opensOnItsDefaultRange();
    void rangeLimit_data();
    void rangeLimit();
    void rowsAndSums();
    void unreadableFigureMarksItsTotal();
    void withoutDetailsRowsDoNothing();
    void rowOpensTheOverallReport_data();
    void rowOpensTheOverallReport();

private:
    // The route is a parameter because the page behaves differently by route; callers check the
    // returned pointer before using it.
    PeriodicProfitLossPage *open(const QString &route) { return h.open<PeriodicProfitLossPage>(route); }
    PlHarness h;
};

void TstPeriodicProfitLoss::opensOnItsDefaultRange_data()
{
    QTest::addColumn<QString>("route");
    QTest::addColumn<int>("days");
    QTest::addColumn<QString>("grouping");
    QTest::addColumn<QString>("title");
    QTest::newRow("daily") << ProfitLossRoutes::dailyPl << 2 << "daily" << AppLocalizations::of().homeDailyPl();
    // This route shows the daily report as well, with the same range, grouping and title as the
    // daily route.
    QTest::newRow("profit and loss page") << ProfitLossRoutes::profitLossPage << 2 << "daily"
                                          << AppLocalizations::of().homeDailyPl();
    QTest::newRow("monthly") << ProfitLossRoutes::monthlyPl << 60 << "monthly" << AppLocalizations::of().homeMonthlyPl();
}

void TstPeriodicProfitLoss::opensOnItsDefaultRange()
{
    QFETCH(QString, route);
    QFETCH(int, days);
    QFETCH(QString, grouping);
    QFETCH(QString, title);
    PeriodicProfitLossPage *page = open(route);
    QVERIFY(page);
    // Opening the page is enough to send this query; the show button has not been pressed.
    const QUrlQuery q = h.lastQuery(kReport);
    // The start is counted back from today: 2 days for the daily report, 60 for the monthly one.
    QCOMPARE(q.queryItemValue("fromDate"), PlHarness::daysAgo(days));
    QCOMPARE(q.queryItemValue("toDate"), PlHarness::daysAgo(0));
    QCOMPARE(q.queryItemValue("groupingType"), grouping);
    QCOMPARE(q.queryItemValue("includeSoldCurrenciesProfit"), QStringLiteral("true"));
    QCOMPARE(q.queryItemValue("periodId"), QStringLiteral("7"));
    QCOMPARE(q.queryItemValue("branchId"), QStringLiteral("3"));
    // The parameter must be absent, not just empty; queryItemValue() would return an empty text in
    // both cases.
    QVERIFY(!q.hasQueryItem("baseCurrencyId"));
    bool titled = false;
    // The title is looked for by its text among the labels of the scaffold, so the check does not
    // depend on where the label sits.
    for (QLabel *label : page->scaffold()->findChildren<QLabel *>())
        titled = titled || label->text() == title;
    QVERIFY(titled);
}

void TstPeriodicProfitLoss::rangeLimit_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<bool>("sent");
    // 2024 is a leap year: 2024-01-01 .. 2025-02-03 is 400 days, both counted.
    QTest::newRow("400 days") << "2024-01-01" << "2025-02-03" << true;
    // 2024 gives 366 days, January 31 and February 3, which makes 400; 4 February is day 401 and
    // goes over the limit.
    QTest::newRow("401 days") << "2024-01-01" << "2025-02-04" << false;
    // A reversed range is refused with a message of its own, not with the one about the limit.
    QTest::newRow("end before start") << "2024-02-02" << "2024-02-01" << false;
}

void TstPeriodicProfitLoss::rangeLimit()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(bool, sent);
    PeriodicProfitLossPage *page = open(ProfitLossRoutes::monthlyPl);
    QVERIFY(page);
    // Taken after opening, because the opening load has already added a request.
    const int before = h.app->server.count("GET", api(kReport));
    page->controller()->setFromDate(from);
    page->controller()->setToDate(to);
    // The new dates are sent by this press, so exactly one more request is expected for a valid
    // range.
    QTest::mouseClick(page->frame()->toolbar()->showButton()->button(), Qt::LeftButton);
    const AppLocalizations &t = AppLocalizations::of();
    if (sent) {
        QTRY_COMPARE(h.app->server.count("GET", api(kReport)), before + 1);
        QCOMPARE(h.lastQuery(kReport).queryItemValue("toDate"), to);
    } else {
        QTRY_VERIFY(!h.snacks().isEmpty());
        // Dates written year first sort as text in calendar order, so this comparison picks the
        // message: 2024-01-01 before 2025-02-04 is too long, while 2024-02-02 after 2024-02-01 is
        // invalid.
        QCOMPARE(h.snacks().last(), from < to ? t.plRangeTooLarge(400) : t.plInvalidRange());
        // Gives a request sent by mistake time to reach the server before the unchanged count is
        // trusted.
        QVERIFY(h.app->requestBarrier());
        QCOMPARE(h.app->server.count("GET", api(kReport)), before);
        // The rows stay.
        QCOMPARE(page->cards()->rowCount(), 3);
    }
}

void TstPeriodicProfitLoss::rowsAndSums()
{
    PeriodicProfitLossPage *page = open(ProfitLossRoutes::monthlyPl);
    QVERIFY(page);
    const AppLocalizations &t = AppLocalizations::of();
    PeriodicProfitLossController *c = page->controller();
    QCOMPARE(page->cards()->rowCount(), 3);
    // 12.5 from the wrapped figure, 12.5 from the plain one and 0 for the missing one.
    QCOMPARE(c->incomeTotal(), FigureTotal() += 25.0);
    // The sum keeps the signs: -2 + 3 + 0 = 1. Adding the figures as the cards show them would
    // give 5.
    QCOMPARE(c->expensesTotal(), FigureTotal() += 1.0);
    // The rows' own results, not income plus expenses.
    QCOMPARE(c->netTotal(), FigureTotal() += -60.0);

    const RecordCard may = page->cards()->card(0);
    // Expected dates go through the same display preferences as the page, so the case holds for
    // whichever calendar is set.
    const auto shown = [](const char *date) { return CalendarPrefs::displayApiDate(QString::fromLatin1(date)); };
    QCOMPARE(may.title, shown("2024-05-01"));
    QCOMPARE(may.subtitle, shown("2024-05-01") + QStringLiteral(" \u2192 ") + shown("2024-05-31"));
    // The sign is not printed; the tone carries it. A result of -100 shows as 100 in the positive
    // tone, and the 40 of June takes the negative one.
    QCOMPARE(may.amount, QStringLiteral("100"));
    QCOMPARE(may.amountTone, CardTone::positive);
    QCOMPARE(may.lines.at(0).label, t.plIncome());
    QCOMPARE(may.lines.at(0).value, QStringLiteral("12.5"));
    // The same rule for expenses: -2 shows as 2 in the positive tone.
    QCOMPARE(may.lines.at(1).value, QStringLiteral("2"));
    QCOMPARE(may.lines.at(1).tone, CardTone::positive);
    // Without "period" the first day names the row.
    const RecordCard june = page->cards()->card(1);
    QCOMPARE(june.title, shown("2024-06-01"));
    // A plain number reads the same as the wrapped one on the May card.
    QCOMPARE(june.lines.at(0).value, QStringLiteral("12.5"));
    // The amount arrived as text inside an object and still reads as a number.
    QCOMPARE(june.lines.at(1).value, QStringLiteral("3"));
    QCOMPARE(june.amountTone, CardTone::negative);
    // A label that is no date shows as it came; missing figures are 0 in slate.
    const RecordCard july = page->cards()->card(2);
    QCOMPARE(july.title, QStringLiteral("2024-07"));
    QCOMPARE(july.amount, QStringLiteral("0"));
    // Zero is neither gain nor loss, so it has a tone of its own.
    QCOMPARE(july.amountTone, CardTone::muted);
    QCOMPARE(july.lines.at(0).value, QStringLiteral("0"));
    QCOMPARE(july.lines.at(0).tone, CardTone::muted);

    QVERIFY(page->footer());
    // Footer labels are found by object name; renaming them in the page breaks these lookups.
    const QLabel *chip = page->footer()->findChild<QLabel *>(QStringLiteral("plCountChip"));
    QVERIFY(chip);
    QCOMPARE(chip->text(), t.plRecordsCount(3));
    QStringList totals;
    for (QLabel *label : page->footer()->findChildren<QLabel *>(QStringLiteral("plTotal")))
        totals << label->text();
    // The labels are read by position below, income, expenses, then net, so their number is
    // settled first.
    QCOMPARE(totals.size(), 3);
    // The label holds markup, and the angle brackets tie the match to the whole figure: 25 does
    // not pass for 125 or 25.5.
    QVERIFY2(totals.at(0).contains(t.plIncome()) && totals.at(0).contains(">25<"), qPrintable(totals.at(0)));
    QVERIFY2(totals.at(1).contains(">1<"), qPrintable(totals.at(1)));
    // The net total of -60 is shown without its sign, like the cards.
    QVERIFY2(totals.at(2).contains(t.plNet()) && totals.at(2).contains(">60<"), qPrintable(totals.at(2)));
    // With the right: the chevron and the drill-down line.
    QCOMPARE(may.endIcon, RecordCard::EndIcon::chevron);
    // Income, expenses and the drill-down line; a user without the right gets just the first two.
    QCOMPARE(may.lines.size(), 3);
    QCOMPARE(may.lines.at(2).value, t.plFromDrilldown());
    QVERIFY(may.tappable);
}

// A figure no double holds whole is left out of its footer sum, which is
// marked " *" with its note as the tool tip; the other sums stay plain.
void TstPeriodicProfitLoss::unreadableFigureMarksItsTotal()
{
    // Replaces the standard records and must come before the page opens, since opening loads them.
    h.app->server.setRoute(
        "GET", api(kReport),
        FakeReply::json(QJsonObject{{"records", QJsonArray{
            QJsonObject{{"fromDate", "2024-05-01"}, {"toDate", "2024-05-31"},
                        {"income", QJsonObject{{"totalAmount", 1e308}}}, {"expenses", -2}, {"netProfitLoss", 10}},
            QJsonObject{{"fromDate", "2024-06-01"}, {"toDate", "2024-06-30"},
                        {"income", 12.5}, {"expenses", -3}, {"netProfitLoss", 40}}}}}));
    PeriodicProfitLossPage *page = open(ProfitLossRoutes::monthlyPl);
    QVERIFY(page);
    QTRY_VERIFY(page->footer());
    QStringList totals;
    QStringList tips;
    for (QLabel *label : page->footer()->findChildren<QLabel *>(QStringLiteral("plTotal"))) {
        totals << label->text();
        tips << label->toolTip();
    }
    QCOMPARE(totals.size(), 3);
    // The 1e308 of May is skipped, so June's 12.5 is the whole sum and the star marks it as
    // incomplete.
    QVERIFY2(totals.at(0).contains(">12.5 *<"), qPrintable(totals.at(0)));
    // -2 and -3 make -5, shown as 5. May's other figures still count although its income was left
    // out.
    QVERIFY2(totals.at(1).contains(">5<"), qPrintable(totals.at(1)));
    QVERIFY2(totals.at(2).contains(">50<"), qPrintable(totals.at(2)));
    QVERIFY2(tips.at(0).contains(
                 QStringLiteral("* 1 figure the server sent cannot be read; it is left out of this total.")),
             qPrintable(tips.at(0)));
    // The note belongs to the total that lost a figure, not to the footer as a whole.
    QCOMPARE(tips.at(1), QString());
    QCOMPARE(tips.at(2), QString());
}

void TstPeriodicProfitLoss::withoutDetailsRowsDoNothing()
{
    // Level 1 for the details right of the daily report, 0 for everything else, so the page itself
    // still opens and loads.
    PermissionGate::setLevelLookup([](const QString &resource, const QString &action) {
        return resource == QLatin1String("dailyProfitAndLoss") && action == QLatin1String("details") ? 1 : 0;
    });
    PeriodicProfitLossPage *page = open(ProfitLossRoutes::dailyPl);
    QVERIFY(page);
    const RecordCard card = page->cards()->card(0);
    QCOMPARE(card.endIcon, RecordCard::EndIcon::none);
    QCOMPARE(card.lines.size(), 2);
    QVERIFY(!card.tappable);
    QListView *view = page->listArea()->view();
    // The card's rectangle is clicked next, so the list has to be on screen first.
    QTRY_VERIFY(view->isVisible());
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, page->listArea()->cardRect(0).center());
    // Mouse and keyboard are separate ways to activate a row, and both must stay without effect.
    QTest::keyClick(view, Qt::Key_Return);
    // Lets queued events run, so a navigation started by mistake would show in the route check.
    QCoreApplication::processEvents();
    QCOMPARE(Router::instance().currentRoute(), ProfitLossRoutes::dailyPl);
    // Asked in code, it is refused.
    page->controller()->openDetails(page->cards()->rowAt(0));
    QCOMPARE(Router::instance().currentRoute(), ProfitLossRoutes::dailyPl);
    // value(0) gives an empty text while no message has come, so the check can keep polling; at(0)
    // would assert.
    QTRY_COMPARE(h.snacks().value(0), AppLocalizations::of().dcAccessDenied());
}

void TstPeriodicProfitLoss::rowOpensTheOverallReport_data()
{
    QTest::addColumn<QString>("route");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    // A daily row leads to a single day: its period is both start and end, although the record's
    // "toDate" is 2024-05-31.
    QTest::newRow("daily row") << ProfitLossRoutes::dailyPl << 0 << "2024-05-01" << "2024-05-01";
    // Without a period the record's first day stands in, again for both ends.
    QTest::newRow("daily row without period") << ProfitLossRoutes::dailyPl << 1 << "2024-06-01" << "2024-06-01";
    // A monthly row passes on the record's own first and last day.
    QTest::newRow("monthly row") << ProfitLossRoutes::monthlyPl << 0 << "2024-05-01" << "2024-05-31";
}

void TstPeriodicProfitLoss::rowOpensTheOverallReport()
{
    QFETCH(QString, route);
    QFETCH(int, row);
    QFETCH(QString, from);
    QFETCH(QString, to);
    // The report that opens loads at once and needs an answer; an empty object is enough, as only
    // its query is checked.
    h.app->server.setRoute("GET", api("/reports/pnls"), FakeReply::json(QJsonObject{}));
    PeriodicProfitLossPage *page = open(route);
    QVERIFY(page);
    QListView *view = page->listArea()->view();
    QTRY_VERIFY(view->isVisible());
    view->setFocus();
    // Return acts on the current row, so the row is made current before the key is pressed.
    view->setCurrentIndex(view->model()->index(row, 0));
    QTest::keyClick(view, Qt::Key_Return);
    QTRY_COMPARE(Router::instance().currentRoute(), ProfitLossRoutes::overallPl);
    // The route name alone does not prove which page was built; the cast does, and gives access to
    // its controller.
    auto *overall = qobject_cast<OverallProfitLossPage *>(Router::instance().currentPage());
    QVERIFY(overall);
    QTRY_COMPARE(h.app->server.count("GET", api("/reports/pnls")), 1);
    // The range is read from the request itself, so the row's dates are known to reach the server
    // and not just the page.
    QCOMPARE(h.lastQuery("/reports/pnls").queryItemValue("fromDate"), from);
    QCOMPARE(h.lastQuery("/reports/pnls").queryItemValue("toDate"), to);
    QVERIFY(overall->controller()->lockedRange());
    // Back on the report, its rows are as they were.
    QVERIFY(Router::instance().back());
    // The report stayed alive beneath the overall page, so the pointer from before still serves
    // and its three rows are in place.
    QCOMPARE(page->cards()->rowCount(), 3);
}

QTEST_MAIN(TstPeriodicProfitLoss)
#include "tst_periodic_profit_loss.moc"
