// The overall profit and loss through its route, with real widgets against
// the fake server: the default and locked ranges, reading the sections and
// the two net figures, the empty report, a failed reload, print and export.

#include "pl_harness.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/profit_loss/overall_profit_loss/overall_profit_loss_controller.h"
#include "presentation/pages/profit_loss/overall_profit_loss/overall_profit_loss_page.h"
#include "presentation/route_names/profit_loss_route_names.h"
#include "presentation/shared/fields/action_chip.h"
#include "presentation/shared/fields/filter_toolbar.h"
#include "presentation/shared/report/report_frame.h"
#include "presentation/widgets/fields/system_date_field.h"
#include "presentation/widgets/list/record_cards_model.h"
#include "presentation/widgets/list/record_list_area.h"
#include "presentation/widgets/sheets/bottom_sheet.h"

#include <QAbstractButton>
#include <QFileInfo>
#include <QLabel>
#include <QRegularExpression>
#include <QtTest>

namespace {
// Follows the overall profit and loss from the route's arguments to the query, and from the
// server's sections to cards, footer, print and export. In the body a negative amount is a credit
// and a positive one a debit; the page shows the size with "Cr" or "Dr" in place of the sign. Two
// net figures are kept apart, the one the server sends and the one added up from the income and
// expense totals. The cases share a harness that is reset and routed before each of them, so other
// bodies must be set before the page is opened, and the permission lookup likewise.
const QString kReport = QStringLiteral("/reports/pnls");
// For a single figure that cannot be read there is nothing left to show, so this note goes with a
// dash. The sum of the two sections has a different note, since it still shows what could be read.
const QString kBeyondReach = QStringLiteral("* This total is beyond what the client holds whole, so it is not shown.");

// The amount is a QJsonValue so that a case can send a number or a text such as "1,250".
QJsonObject account(const char *name, const QJsonValue &amount, const char *id = "41")
{
    return QJsonObject{{"detailName", name}, {"accountId", id}, {"amount", amount}};
}

// The sections add up to their totals: -1200 - 300 = -1500 and 1250 + 250 = 1500. Income and
// expenses therefore cancel to 0, while the server's net is -200, so a mix-up of the two net
// figures cannot go unnoticed.
QJsonObject report()
{
    return QJsonObject{
        {"income", QJsonObject{{"total", -1500}, {"items", QJsonArray{account("Commission", -1200),
                                                                       QJsonObject{{"accountName", "Fees"}, {"amount", "-300"}}}}}},
        {"expenses", QJsonObject{{"total", 1500}, {"items", QJsonArray{account("Rent", "1,250", "51"),
                                                                        account("Power", 250, "52")}}}},
        {"fcry", QJsonArray{QJsonObject{{"cryName", "USD"}, {"income", 40}, {"expense", -10}}}},
        // The server's net includes more than the two sections.
        {"netProfitLoss", -200},
    };
}

// The cast is unchecked, so callers must pass labels only; here these are the footer's "plTotal"
// widgets.
QStringList texts(const QList<QWidget *> &labels)
{
    QStringList out;
    for (QWidget *w : labels)
        out << static_cast<QLabel *>(w)->text();
    return out;
}
} // namespace

class TstOverallProfitLoss : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { h.start(); }
    void init()
    {
        h.reset();
        h.app->server.setRoute("GET", api(kReport), FakeReply::json(report()));
    }
    void cleanup() { h.tidy(); }
    void cleanupTestCase() { h.finish(); }

    void rangeFromArguments_data();
    void rangeFromArguments();
    void readsSectionsAndNets();
    void unreadableSectionTotalMarksTheNet();
    void unreadableServerNetIsMarked_data();
    void unreadableServerNetIsMarked();
    void withoutSectionsShowsTheEmptyBodyAndFooter();
    void failedReloadShowsTheError();
    void printRows();
    void exportsTheSpreadsheet();
    void exportHiddenWithoutTheRight();

private:
    OverallProfitLossPage *open(const QVariant &arguments = {})
    {
        return h.open<OverallProfitLossPage>(ProfitLossRoutes::overallPl, arguments);
    }
    // The page over this report, once its footer is drawn; null when it is not.
    OverallProfitLossPage *openWith(const QJsonObject &body)
    {
        // The route has to be in place first, since open() already sends the request.
        h.app->server.setRoute("GET", api(kReport), FakeReply::json(body));
        OverallProfitLossPage *page = open();
        // The footer may be drawn after the page is returned. A page that did not open and a
        // footer that did not come both give null, so one QVERIFY in the caller covers the two.
        return page && QTest::qWaitFor([page] { return page->footer() != nullptr; }) ? page : nullptr;
    }
    PlHarness h;
};

// The range is locked as soon as one usable date is given, and a missing end falls back to its
// default. Arguments of another type and empty dates count as nothing given.
void TstOverallProfitLoss::rangeFromArguments_data()
{
    QTest::addColumn<QVariant>("arguments");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<bool>("locked");
    const QString today = PlHarness::daysAgo(0);
    QTest::newRow("none") << QVariant() << PlHarness::daysAgo(30) << today << false;
    // The text looks like a query with a date in it, but only a map is read, so the default 30
    // days apply.
    QTest::newRow("not a map") << QVariant(QStringLiteral("fromDate=2024-01-01")) << PlHarness::daysAgo(30) << today
                               << false;
    QTest::newRow("empty dates") << QVariant(QVariantMap{{"fromDate", ""}, {"toDate", ""}}) << PlHarness::daysAgo(30)
                                 << today << false;
    QTest::newRow("both dates") << QVariant(QVariantMap{{"fromDate", "2024-03-01"}, {"toDate", "2024-03-31"}})
                                << "2024-03-01" << "2024-03-31" << true;
    // One date is enough for the lock; the open end becomes today.
    QTest::newRow("from only") << QVariant(QVariantMap{{"fromDate", "2024-03-01"}}) << "2024-03-01" << today << true;
}

void TstOverallProfitLoss::rangeFromArguments()
{
    QFETCH(QVariant, arguments);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(bool, locked);
    OverallProfitLossPage *page = open(arguments);
    QVERIFY(page);
    const QUrlQuery q = h.lastQuery(kReport);
    QCOMPARE(q.queryItemValue("fromDate"), from);
    QCOMPARE(q.queryItemValue("toDate"), to);
    QCOMPARE(q.queryItemValue("branchId"), QStringLiteral("3"));
    QCOMPARE(q.queryItemValue("periodId"), QStringLiteral("7"));
    QCOMPARE(q.queryItemValue("baseCurrencyId"), QStringLiteral("0"));
    QCOMPARE(q.queryItemValue("includeSoldCurrenciesProfit"), QStringLiteral("true"));
    // The lock is compared with its expected value in both directions, here and below, so an
    // unlocked page that shows signs of a lock fails as well.
    QCOMPARE(page->controller()->lockedRange(), locked);

    // The expected wording is taken from the app's own texts, so these checks do not depend on the
    // language in use.
    const AppLocalizations &t = AppLocalizations::of();
    const QString summary = page->frame()->toolbar()->summary();
    QCOMPARE(summary.startsWith(t.plLockedRange()), locked);
    QVERIFY(summary.endsWith(t.plIncludeSold()));
    BottomSheet *sheet = page->frame()->toolbar()->openSheet();
    QVERIFY(sheet);
    // The note is expected to exist only under a lock; the pointer turned into a bool says whether
    // it was found.
    QCOMPARE(bool(sheet->findChild<QLabel *>(QStringLiteral("overallPlLockedNote"))), locked);
    // Both ends must be closed to editing, even when the route gave only one of them.
    for (const char *name : {"overallPlFromDate", "overallPlToDate"}) {
        auto *field = sheet->findChild<SystemDateField *>(QString::fromLatin1(name));
        QVERIFY(field);
        QCOMPARE(field->box()->isEnabled(), !locked);
    }
    // The field must show the same date the query carried, so the sheet and the loaded report
    // agree.
    QCOMPARE(sheet->findChild<SystemDateField *>(QStringLiteral("overallPlFromDate"))->value(), from);
}

void TstOverallProfitLoss::readsSectionsAndNets()
{
    OverallProfitLossPage *page = open();
    QVERIFY(page);
    const AppLocalizations &t = AppLocalizations::of();
    // The cards form one flat list, so the positions used below follow from the section sizes:
    // income at 0 to 3, expenses at 4 to 7, currencies at 8 and 9.
    RecordCardsModel *cards = page->cards();
    // Income: title, 2 accounts, total; expenses the same; currencies: title, 1.
    QCOMPARE(cards->rowCount(), 10);
    QCOMPARE(cards->card(0).kind, RecordCard::Kind::header);
    QCOMPARE(cards->card(0).title, t.plIncome());
    QCOMPARE(cards->card(1).title, QStringLiteral("Commission"));
    QCOMPARE(cards->card(1).subtitle, QStringLiteral("41"));
    // The -1200 in the body is a credit, so it is shown without a sign, as "1,200 Cr", and in the
    // positive tone; debits take the negative one.
    QCOMPARE(cards->card(1).amount, QStringLiteral("1,200 Cr"));
    QCOMPARE(cards->card(1).amountTone, CardTone::positive);
    // "accountName" stands in; a numeric text is read.
    QCOMPARE(cards->card(2).title, QStringLiteral("Fees"));
    QCOMPARE(cards->card(2).amount, QStringLiteral("300 Cr"));
    QCOMPARE(cards->card(3).title, t.plTotal());
    QCOMPARE(cards->card(3).amount, QStringLiteral("1,500 Cr"));
    QCOMPARE(cards->card(3).amountTone, CardTone::positive);
    QCOMPARE(cards->card(5).amount, QStringLiteral("1,250 Dr"));
    QCOMPARE(cards->card(5).amountTone, CardTone::negative);
    QCOMPARE(cards->card(7).amount, QStringLiteral("1,500 Dr"));
    QCOMPARE(cards->card(8).title, t.plFcry());
    const RecordCard usd = cards->card(9);
    QCOMPARE(usd.title, QStringLiteral("USD"));
    QCOMPARE(usd.lines.at(0).value, QStringLiteral("40"));
    QCOMPARE(usd.lines.at(0).tone, CardTone::positive);
    // A currency's expense of -10 also loses its sign, but it gets no side; the tone alone tells
    // it from income.
    QCOMPARE(usd.lines.at(1).value, QStringLiteral("10"));
    QCOMPARE(usd.lines.at(1).tone, CardTone::negative);

    // Summary P/L is the server's net; Net P/L income plus expenses.
    QVERIFY(page->footer());
    // The order matters: the server's net comes first and the sum of the sections second.
    const QStringList totals = texts(page->footer()->findChildren<QWidget *>(QStringLiteral("plTotal")));
    QCOMPARE(totals.size(), 2);
    QVERIFY2(totals.at(0).contains(t.plSummaryNet()) && totals.at(0).contains("200 Cr"), qPrintable(totals.at(0)));
    // The label's text is markup, so the figure is matched with its surrounding brackets. A bare
    // "0" would also be found in "200"; ">0<" also proves that a zero carries no side.
    QVERIFY2(totals.at(1).contains(t.plNet()) && totals.at(1).contains(">0<"), qPrintable(totals.at(1)));
}

// A section total no double holds whole is left out of income plus expenses,
// which is marked " *" with its note as the tool tip.
void TstOverallProfitLoss::unreadableSectionTotalMarksTheNet()
{
    QJsonObject body = report();
    // insert() replaces the whole income section. With no accounts left, its total moves up to
    // card 1, right below the title.
    body.insert("income", QJsonObject{{"total", 1e308}, {"items", QJsonArray{}}});
    OverallProfitLossPage *page = openWith(body);
    QVERIFY(page);
    const QList<QWidget *> labels = page->footer()->findChildren<QWidget *>(QStringLiteral("plTotal"));
    const QStringList totals = texts(labels);
    QCOMPARE(totals.size(), 2);
    // Income is left out, so only the expenses of 1,500 remain, a debit. The mark stands between
    // the figure and its side.
    QVERIFY2(totals.at(1).contains(">1,500 * Dr<"), qPrintable(totals.at(1)));
    QVERIFY2(labels.at(1)->toolTip().contains(
                 QStringLiteral("* 1 figure the server sent cannot be read; it is left out of this total.")),
             qPrintable(labels.at(1)->toolTip()));
    // The server's net is a readable -200 and does not depend on the section totals, so it stays
    // unmarked.
    QCOMPARE(labels.at(0)->toolTip(), QString());
    // The section's own total, sent unreadable: the dash, marked, with its note.
    const RecordCard total = page->cards()->card(1);
    QCOMPARE(total.title, AppLocalizations::of().plTotal());
    QCOMPARE(total.amount, QStringLiteral("\u2014 *"));
    QCOMPARE(total.amountNote, kBeyondReach);
    // The model must also hand out the note as a tool tip, and not just store it on the card.
    QVERIFY2(page->cards()->data(page->cards()->index(1, 0), Qt::ToolTipRole).toString().contains(kBeyondReach),
             qPrintable(page->cards()->data(page->cards()->index(1, 0), Qt::ToolTipRole).toString()));
}

// The server's own net, or a section total, that cannot be read: the dash,
// marked, with its note; never 0 and never a side.
void TstOverallProfitLoss::unreadableServerNetIsMarked_data()
{
    QTest::addColumn<QJsonValue>("net");
    QTest::newRow("1e308") << QJsonValue(1e308);
    // 2^53 + 1 is the first whole number a double cannot hold; read as one it would silently
    // become 9007199254740992.
    QTest::newRow("2^53+1 as text") << QJsonValue(QStringLiteral("9007199254740993"));
    // Qt's own text conversion accepts "nan" as a number, so a successful conversion is not enough
    // to call a figure readable.
    QTest::newRow("nan as text") << QJsonValue(QStringLiteral("nan"));
}

void TstOverallProfitLoss::unreadableServerNetIsMarked()
{
    QFETCH(QJsonValue, net);
    QJsonObject body = report();
    body.insert("netProfitLoss", net);
    // 2^53 + 2 does fit a double exactly, yet it is refused as well: the limit goes by size,
    // because above 2^53 a neighbouring value could have been rounded to it. The minus sign shows
    // that the limit holds on the credit side too.
    body.insert("expenses", QJsonObject{{"total", "-9007199254740994"}, {"items", QJsonArray{}}});
    OverallProfitLossPage *page = openWith(body);
    QVERIFY(page);
    const QList<QWidget *> labels = page->footer()->findChildren<QWidget *>(QStringLiteral("plTotal"));
    const QStringList totals = texts(labels);
    QCOMPARE(totals.size(), 2);
    // The brackets match the complete figure, so a "Cr" or "Dr" after the mark would fail.
    QVERIFY2(totals.at(0).contains(QStringLiteral(">\u2014 *<")), qPrintable(totals.at(0)));
    QCOMPARE(labels.at(0)->toolTip(), kBeyondReach);
    // Income: title, 2 accounts, total; expenses: title, total.
    const RecordCard expenses = page->cards()->card(5);
    QCOMPARE(expenses.title, AppLocalizations::of().plTotal());
    QCOMPARE(expenses.amount, QStringLiteral("\u2014 *"));
    QCOMPARE(expenses.amountNote, kBeyondReach);
    // Printed the same.
    const QList<QStringList> rows = page->controller()->printRows(AppLocalizations::of());
    // The last printed row is the server's net, with its amount in the last cell.
    QCOMPARE(rows.last().last(), QStringLiteral("\u2014 *"));
}

void TstOverallProfitLoss::withoutSectionsShowsTheEmptyBodyAndFooter()
{
    // Only the net is sent. Missing sections read as totals of 0 and give no cards, not even
    // titles.
    h.app->server.setRoute("GET", api(kReport), FakeReply::json(QJsonObject{{"netProfitLoss", 12}}));
    OverallProfitLossPage *page = open();
    QVERIFY(page);
    QCOMPARE(page->controller()->incomeTotal(), 0.0);
    QCOMPARE(page->controller()->expensesTotal(), 0.0);
    QCOMPARE(page->cards()->rowCount(), 0);
    QTRY_VERIFY(page->listArea()->emptyLabel()->isVisible());
    QCOMPARE(page->listArea()->emptyLabel()->text(), AppLocalizations::of().plEmpty());
    // An answer without sections is still an answer with a net figure, so the footer stays. After
    // a failed load it must be gone.
    QVERIFY(page->footer());
    QVERIFY(page->footer()->isVisible());
}

void TstOverallProfitLoss::failedReloadShowsTheError()
{
    OverallProfitLossPage *page = open();
    QVERIFY(page);
    QCOMPARE(page->cards()->rowCount(), 10);
    // The first load has to succeed, so the failing route is set only after its 10 cards were
    // counted; this way the case shows that old rows are cleared.
    h.app->server.setRoute("GET", api(kReport), FakeReply::json(QJsonObject{{"message", "Report failed"}}, 500));
    QTest::mouseClick(page->frame()->toolbar()->showButton()->button(), Qt::LeftButton);
    // The text comes from "message" in the error body, not from the status code.
    QTRY_COMPARE(page->controller()->error(), QStringLiteral("Report failed"));
    // The failure drops the earlier report, so its figures cannot be taken for those of the range
    // just asked for.
    QVERIFY(!page->controller()->data());
    QCOMPARE(page->cards()->rowCount(), 0);
    QTRY_VERIFY(page->listArea()->errorLabel()->isVisible());
    QCOMPARE(page->listArea()->errorLabel()->text(), page->controller()->errorBody());
    QVERIFY(!page->footer());
}

void TstOverallProfitLoss::printRows()
{
    OverallProfitLossPage *page = open();
    QVERIFY(page);
    const AppLocalizations &t = AppLocalizations::of();
    const QList<QStringList> rows = page->controller()->printRows(t);
    // The cells are section, name and amount. The currencies are not printed, and the closing net
    // is the server's 200 Cr, not the 0 that the sections add up to.
    const QList<QStringList> expected{
        {t.plIncome(), "Commission", "1,200 Cr"},
        {t.plIncome(), "Fees", "300 Cr"},
        {t.plIncome(), t.plSectionTotal(), "1,500 Cr"},
        {t.plExpenses(), "Rent", "1,250 Dr"},
        {t.plExpenses(), "Power", "250 Dr"},
        {t.plExpenses(), t.plSectionTotal(), "1,500 Dr"},
        {t.plNet(), "", "200 Cr"},
    };
    QCOMPARE(rows, expected);
    // Spaces around the text and group marks are dropped, so " 1,250 " gives 1250. A text that is
    // no number gives no value at all, which keeps it apart from a real 0.
    QCOMPARE(OverallProfitLossController::printedAmount(QStringLiteral(" 1,250 ")), std::optional<double>(1250));
    QCOMPARE(OverallProfitLossController::printedAmount(QStringLiteral("n/a")), std::optional<double>());

    // Set only now, as nothing before the print click asks for it.
    h.app->server.setRoute("POST", api("/reports/render-tabular"), FakeReply::raw("<html>ok</html>", 200, "text/html"));
    QTest::mouseClick(page->printChip()->button(), Qt::LeftButton);
    QTRY_COMPARE(h.app->server.count("POST", api("/reports/render-tabular")), 1);
    // The page is shared once the print answers; wait so no late share spills into the next case.
    QTRY_COMPARE(h.app->plugins.shareSheet->calls.size(), 1);
    const QJsonObject body = h.app->server.requests("POST", api("/reports/render-tabular")).first().json().toObject();
    QCOMPARE(body.value("title").toString(), t.homeOverallPl());
    // Three income rows, three expense rows and the net make 7.
    QCOMPARE(body.value("rows").toArray().size(), 7);
    // Row 3 is "Rent", the first expense. The amount is looked up by the column's title and
    // travels as the shown text, side included.
    QCOMPARE(body.value("rows").toArray().at(3).toObject().value(t.homeAmount()).toString(), QStringLiteral("1,250 Dr"));
}

void TstOverallProfitLoss::exportsTheSpreadsheet()
{
    h.app->server.setRoute("GET", api("/exports/pnls"), FakeReply::raw("PK-bytes", 200, "application/octet-stream"));
    // Fixed dates are passed so that the export can be checked against a known range that differs
    // from the default.
    OverallProfitLossPage *page = open(QVariantMap{{"fromDate", "2024-03-01"}, {"toDate", "2024-03-31"}});
    QVERIFY(page);
    QVERIFY(page->exportChip()->isVisible());
    QTest::mouseClick(page->exportChip()->button(), Qt::LeftButton);
    QTRY_COMPARE(h.app->plugins.shareSheet->calls.size(), 1);
    const QUrlQuery q = h.lastQuery("/exports/pnls");
    QCOMPARE(q.queryItemValue("format"), QStringLiteral("0"));
    QCOMPARE(q.queryItemValue("fromDate"), QStringLiteral("2024-03-01"));
    QCOMPARE(q.queryItemValue("toDate"), QStringLiteral("2024-03-31"));
    QCOMPARE(q.queryItemValue("baseCurrencyId"), QStringLiteral("0"));
    QCOMPARE(q.queryItemValue("periodId"), QStringLiteral("7"));
    // value(0) gives an empty string when nothing was shared, so the name check below then fails
    // with a message instead of reading out of range.
    const QString file = QFileInfo(h.app->plugins.shareSheet->calls.first().paths.value(0)).fileName();
    // The number in the name changes from run to run, so only its form is matched, anchored at
    // both ends.
    QVERIFY2(QRegularExpression(QStringLiteral("^overall_pl_\\d+\\.xlsx$")).match(file).hasMatch(), qPrintable(file));
    QTRY_VERIFY(h.snacks().contains(AppLocalizations::of().dcExported()));
}

void TstOverallProfitLoss::exportHiddenWithoutTheRight()
{
    // The lookup answers 2 for the spreadsheet right of this one report and 0 for anything else.
    // The checks show the effect: 2 takes the export away, while the print under 0 stays. It is
    // set before open() so that the page is built under it.
    PermissionGate::setLevelLookup([](const QString &resource, const QString &action) {
        return resource == QLatin1String("overallProfitAndLoss") && action == QLatin1String("excel") ? 2 : 0;
    });
    OverallProfitLossPage *page = open();
    QVERIFY(page);
    QVERIFY(!page->exportChip()->isVisible());
    QVERIFY(page->printChip()->isVisible());
}

QTEST_MAIN(TstOverallProfitLoss)
#include "tst_overall_profit_loss.moc"
