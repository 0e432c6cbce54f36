// The capital report through its route, with real widgets against the fake
// server: the base currency it needs, the query, search and hide-zero, the
// signs, the total, and the shared text and print.

#include "reports_harness.h"

#include "l10n/app_localizations.h"
#include "presentation/pages/reports/capital/capital_controller.h"
#include "presentation/pages/reports/capital/capital_page.h"
#include "presentation/route_names/reports_route_names.h"
#include "presentation/shared/fields/action_chip.h"
#include "presentation/shared/fields/filter_toolbar.h"
#include "presentation/shared/report/report_frame.h"
#include "presentation/widgets/list/record_cards_model.h"
#include "presentation/widgets/list/record_list_area.h"
#include "presentation/widgets/page/permission_gate.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QtTest>

namespace {
const QString kDetails = QStringLiteral("/reports/ledgers/details");
const QString kPrint = QStringLiteral("/reports/render-tabular");

// An undefined summaries value leaves the key out, which is how the Retained row gets no balance
// at all, as opposed to the zero balance of Reserve.
QJsonObject capitalRow(const char *id, const char *name, const QJsonValue &summaries)
{
    QJsonObject row{{"id", id}, {"name", name}};
    if (!summaries.isUndefined())
        row.insert("currencySummaries", summaries);
    return row;
}

// Currency 2 is the base currency that init() sets. Both have to stay the same for these balances
// to be shown.
QJsonArray summary(double balance)
{
    return QJsonArray{QJsonObject{{"currencyId", 2}, {"balance", balance}}};
}

// One negative, one positive, one zero and one without a balance: -2500 + 1000 = -1500. Only the
// first two survive hide-zero. The numbers matter to the search as well: 5351 contains "51", while
// 5201 doesn't.
QJsonArray fourAccounts()
{
    return QJsonArray{capitalRow("5101", "Capital of partner A", summary(-2500)),
                      capitalRow("5102", "Capital of partner B", summary(1000)),
                      capitalRow("5201", "Reserve", summary(0)),
                      capitalRow("5351", "Retained", QJsonValue(QJsonValue::Undefined))};
}

const AppLocalizations &l10n()
{
    return AppLocalizations::of();
}
} // namespace

// The harness is shared, and init() puts back the base currency and both routes before each case
// and data row. A case changes them before it opens the page, since opening it loads the report.
class TstCapital : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { h.start(); }
    void init()
    {
        h.reset();
        // The report can't load without a base currency. Its id goes into the query and its symbol
        // into the labels and amounts.
        h.setBaseCurrency(QVariantMap{{"id", 2}, {"symbol", "USD"}});
        h.app->server.setRoute("GET", api(kDetails), FakeReply::json(fourAccounts()));
        h.app->server.setRoute("POST", api(kPrint), FakeReply::raw("<html>t</html>", 200, "text/html"));
    }
    void cleanup() { h.tidy(); }
    void cleanupTestCase() { h.finish(); }

    void noBaseCurrencySendsNothing();
    void querySendsTheCapitalLedgers();
    void search_data();
    void search();
    void hideZeroDropsZeroAndMissing();
    void negativeShowsGreenWithoutSign();
    void shareAndPrintTheVisibleRows();
    void nothingVisibleSharesAndPrintsNothing();
    void printNeedsTheRight_data();
    void printNeedsTheRight();

private:
    CapitalPage *open() { return h.openReport<CapitalPage>(ReportsRoutes::capital); }
    // The titles of the rows on screen, in order, so a case checks both which rows are left and
    // how they are sorted.
    static QStringList titles(CapitalPage *page)
    {
        QStringList out;
        for (int row = 0; row < page->cards()->rowCount(); ++row)
            out << page->cards()->card(row).title;
        return out;
    }

    ReportsHarness h;
};

void TstCapital::noBaseCurrencySendsNothing()
{
    // Takes back what init() set, before the page opens and tries to load.
    h.setBaseCurrency(std::nullopt);
    CapitalPage *page = open();
    QVERIFY(page);
    QCOMPARE(h.app->server.count("GET", api(kDetails)), 0);
    QCOMPARE(page->controller()->error(), l10n().rptCapitalBaseMissing());
    QTRY_VERIFY(page->listArea()->errorLabel()->isVisible());
    // The controller keeps the bare reason; the list wraps it in the general message that a report
    // could not be loaded, together with the report's title.
    QCOMPARE(page->listArea()->errorLabel()->text(),
             l10n().rptLoadFailed(l10n().rptCapitalStatement(), l10n().rptCapitalBaseMissing()));
    QVERIFY(page->listArea()->retryButton()->isVisible());
}

void TstCapital::querySendsTheCapitalLedgers()
{
    CapitalPage *page = open();
    QVERIFY(page);
    const QUrlQuery q = h.lastQuery(kDetails);
    QCOMPARE(q.queryItemValue("branchId"), QStringLiteral("3"));
    QCOMPARE(q.queryItemValue("periodId"), QStringLiteral("1"));
    QCOMPARE(q.queryItemValue("currencyIds"), QStringLiteral("2"));
    // Read fully decoded, so the check holds whether the commas travel as they are or
    // percent-encoded.
    QCOMPARE(q.queryItemValue("ledgerIds", QUrl::FullyDecoded), QStringLiteral("51,52,53,54"));
    QCOMPARE(q.queryItemValue("subsidiaryIds", QUrl::FullyDecoded), QStringLiteral("1,2,3,4,5,6,7,8,9,10"));
    // The number of items is checked too, so that a further parameter doesn't slip in unnoticed.
    QCOMPARE(q.queryItems().size(), 5);
    // Accounts with a zero balance or none are counted as long as hide-zero is off.
    QCOMPARE(page->frame()->countLabel()->text(), QStringLiteral("Count: 4"));
}

void TstCapital::search_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<double>("total");
    // The typed text is trimmed and compared without regard to case, so " CAP " finds both capital
    // accounts.
    QTest::newRow("name, blanks and case") << " CAP " << QStringList{"Capital of partner A", "Capital of partner B"} << -1500.0;
    // The text may stand anywhere in the number: 5101 and 5102 begin with 51 and 5351 ends with
    // it. Retained has no balance, so the total stays -1500.
    QTest::newRow("number") << "51" << QStringList{"Capital of partner A", "Capital of partner B", "Retained"} << -1500.0;
    // The search hides a row with a balance: the total leaves it out.
    QTest::newRow("one partner hides the other") << "partner a" << QStringList{"Capital of partner A"} << -2500.0;
    QTest::newRow("the other partner by number") << "5102" << QStringList{"Capital of partner B"} << 1000.0;
    QTest::newRow("nothing") << "zz" << QStringList{} << 0.0;
}

void TstCapital::search()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, expected);
    QFETCH(double, total);
    CapitalPage *page = open();
    QVERIFY(page);
    QVERIFY(!page->searchBox()->isVisible());
    QTest::mouseClick(page->searchToggle(), Qt::LeftButton);
    QVERIFY(page->searchBox()->isVisible());
    // The keys arrive one at a time and the list follows at once, which is why the checks below
    // don't wait.
    QTest::keyClicks(page->searchBox(), typed);
    QCOMPARE(titles(page), expected);
    QCOMPARE(page->frame()->countLabel()->text(), QStringLiteral("Count: %1").arg(expected.size()));
    QCOMPARE(page->controller()->total().value(), total);
    // An empty list has no totals widget, as nothingVisibleSharesAndPrintsNothing checks, so the
    // row that finds nothing skips the lookup.
    if (!expected.isEmpty()) {
        const QLabel *shown = page->frame()->totals()->findChild<QLabel *>(QStringLiteral("plTotal"));
        QVERIFY(shown);
        const QString figure = QLocale(QStringLiteral("en_US")).toString(std::abs(total), 'f', 0);
        // The label is rich text, and the angle brackets around the figure pin it whole: for -1500
        // it must be exactly 1,500, with neither a minus nor more digits before it.
        QVERIFY2(shown->text().contains(QLatin1Char('>') + figure + QLatin1Char('<')), qPrintable(shown->text()));
    }
    // Closing the search brings every row back.
    QTest::mouseClick(page->searchToggle(), Qt::LeftButton);
    // Closing the box also clears the text. Otherwise a hidden search would go on filtering the
    // list.
    QCOMPARE(page->controller()->search(), QString());
    QVERIFY(!page->searchBox()->isVisible());
    QCOMPARE(page->cards()->rowCount(), 4);
}

void TstCapital::hideZeroDropsZeroAndMissing()
{
    CapitalPage *page = open();
    QVERIFY(page);
    const int sent = h.app->server.count("GET", api(kDetails));
    page->controller()->setHideZero(true);
    QCOMPARE(titles(page), (QStringList{"Capital of partner A", "Capital of partner B"}));
    QCOMPARE(page->frame()->countLabel()->text(), QStringLiteral("Count: 2"));
    // The total is still -1500, because the two rows that went added nothing to it.
    QCOMPARE(page->controller()->total().value(), -1500.0);
    QVERIFY(page->controller()->filterSummary().endsWith(l10n().rptHideZeroBalance()));
    // Hide-zero filters the rows already loaded, so the server isn't asked again.
    QCOMPARE(h.app->server.count("GET", api(kDetails)), sent);
}

void TstCapital::negativeShowsGreenWithoutSign()
{
    h.app->server.setRoute("GET", api(kDetails),
                           FakeReply::json(QJsonArray{capitalRow("5101", "Capital of partner A", summary(-2500))}));
    CapitalPage *page = open();
    QVERIFY(page);
    const RecordCardLine line = page->cards()->card(0).lines.first();
    QCOMPARE(debtorsPlainText(line.value), QStringLiteral("2,500 USD"));
    // The sign is dropped from the figure, so the tone is the only thing on the card that tells
    // -2500 from 2500.
    QCOMPARE(line.tone, CardTone::positive);
    QCOMPARE(line.label, l10n().homeAmount() + QStringLiteral(" (USD)"));
    const QLabel *total = page->frame()->totals()->findChild<QLabel *>(QStringLiteral("plTotal"));
    QVERIFY(total->text().contains(l10n().rptTotalCapital() + QStringLiteral(" (USD)")));
    QVERIFY(total->text().contains(QStringLiteral(">2,500<")));
}

void TstCapital::shareAndPrintTheVisibleRows()
{
    CapitalPage *page = open();
    QVERIFY(page);
    // Leaves two of the four accounts, so the text and the print show whether they take the
    // visible rows or all that were loaded.
    page->controller()->setHideZero(true);
    QTest::mouseClick(page->chip(QStringLiteral("share"))->button(), Qt::LeftButton);
    QTRY_COMPARE(h.app->plugins.shareSheet->calls.size(), 1);
    // Each amount loses its sign on its own line, but the total is summed with the signs first:
    // -2500 + 1000 = -1500, shown as 1,500 and not as 3,500.
    const QString expectedText = l10n().rptCapitalStatement() + "\n" + l10n().homeAmount() + " (USD)\n\n"
                                 + "5101  Capital of partner A  2,500\n" + "5102  Capital of partner B  1,000\n\n"
                                 + l10n().rptTotalCapital() + ": 1,500\n";
    QCOMPARE(h.app->plugins.shareSheet->calls.first().text, expectedText);

    QTest::mouseClick(page->printAction(), Qt::LeftButton);
    QTRY_VERIFY(!h.lastPrint().isEmpty());
    // The printed page is shared once the print answers; wait so no late share spills into the next case.
    QTRY_COMPARE(h.app->plugins.shareSheet->calls.size(), 2);
    const QJsonObject body = h.lastPrint();
    QCOMPARE(body.value("title").toString(), l10n().rptCapitalStatement());
    const QJsonArray columns = body.value("columns").toArray();
    QCOMPARE(columns.size(), 3);
    const QString amount = l10n().homeAmount() + QStringLiteral(" (USD)");
    // The column titles are also the keys of the row objects below, so a title that differs
    // between the two would leave its cells empty.
    QCOMPARE(columns.at(2).toString(), amount);
    const QJsonArray rows = body.value("rows").toArray();
    // Two accounts and the total, which is sent as an ordinary last row with an empty number.
    QCOMPARE(rows.size(), 3);
    QCOMPARE(rows.at(0).toObject().value(l10n().rptNumber()).toString(), QStringLiteral("5101"));
    // The print gets plain numbers, not formatted text, and these too are without the sign.
    QCOMPARE(rows.at(0).toObject().value(amount).toDouble(), 2500.0);
    const QJsonObject last = rows.at(2).toObject();
    QCOMPARE(last.value(l10n().rptNumber()).toString(), QString());
    QCOMPARE(last.value(l10n().homeAccount()).toString(), l10n().rptTotalCapital());
    QCOMPARE(last.value(amount).toDouble(), 1500.0);
}

void TstCapital::nothingVisibleSharesAndPrintsNothing()
{
    h.app->server.setRoute("GET", api(kDetails), FakeReply::json(QJsonArray{}));
    CapitalPage *page = open();
    QVERIFY(page);
    QVERIFY(page->listArea()->emptyLabel()->isVisible());
    // With no rows there is no totals widget at all, not one that shows 0.
    QVERIFY(!page->frame()->totals());
    QCOMPARE(page->frame()->countLabel()->text(), QStringLiteral("Count: 0"));
    QTest::mouseClick(page->shareAction(), Qt::LeftButton);
    QTest::mouseClick(page->chip(QStringLiteral("print"))->button(), Qt::LeftButton);
    // Both presses should do nothing, so there is no event to wait for. The barrier lets a wrongly
    // sent print reach the server before the counts are read.
    QVERIFY(h.app->requestBarrier());
    QVERIFY(h.app->plugins.shareSheet->calls.isEmpty());
    QCOMPARE(h.app->server.count("POST", api(kPrint)), 0);
}

// Levels: 0 gives the right, 1 dims it and 2 hides it, while -1 stands for dimming all rights
// together. The last row turns it round: print is given and the rest is not, and it must still
// work.
void TstCapital::printNeedsTheRight_data()
{
    QTest::addColumn<int>("level");
    QTest::newRow("every right dimmed") << -1;
    QTest::newRow("print dimmed alone") << 1;
    QTest::newRow("print hidden alone") << 2;
    QTest::newRow("print given alone") << 0;
}

// Print, its chip, Ctrl+P and the controller answer to the print right of
// the capital key, whatever the other rights say.
void TstCapital::printNeedsTheRight()
{
    QFETCH(int, level);
    const QString resource = QStringLiteral("capital");
    const QString action = QStringLiteral("print");
    if (level < 0)
        ReportsHarness::setLevel(1);
    else if (level == 0)
        PermissionTable::only(resource, action).install();
    else
        PermissionTable::allBut(resource, action, level).install();
    CapitalPage *page = open();
    QVERIFY(page);
    if (level == 0) {
        QVERIFY(!page->printGate()->blocks());
        QVERIFY(!page->chip(QStringLiteral("print"))->gate()->blocks());
        // The shortcut reaches the page only while its window is active.
        page->activateWindow();
        QTest::keyClick(page, Qt::Key_P, Qt::ControlModifier);
        QTRY_COMPARE(h.app->server.count("POST", api(kPrint)), 1);
        // The print ends in a share; waiting for it here keeps it from landing in the next data
        // row.
        QTRY_COMPARE(h.app->plugins.shareSheet->calls.size(), 1);
        return;
    }
    QVERIFY(page->printGate()->blocks());
    QVERIFY(page->chip(QStringLiteral("print"))->gate()->blocks());
    // A dimmed action stays in view and only a hidden one goes. isVisibleTo asks about the action
    // within the page, whether or not the window itself is shown.
    QCOMPARE(page->printAction()->isVisibleTo(page), level != 2);
    page->activateWindow();
    QTest::keyClick(page, Qt::Key_P, Qt::ControlModifier);
    QTest::mouseClick(page->chip(QStringLiteral("print"))->button(), Qt::LeftButton);
    // Called directly, past the gates on the action and the chip, so the controller has to refuse
    // by itself. After the key, the chip and this call the server must still have no print.
    TestApp::run(page->controller()->printShare());
    QVERIFY(h.app->requestBarrier());
    QCOMPARE(h.app->server.count("POST", api(kPrint)), 0);
}

QTEST_MAIN(TstCapital)
#include "tst_capital.moc"
