// The partners' profit and loss through its route, with real widgets against
// the fake server: the query, the cards of the division documents, expanding,
// the document view with its journal lines, its print and its permission.

#include "pl_harness.h"
#include "presentation/pages/profit_loss/partners_profit_loss/partners_document_sheet.h"
#include "presentation/pages/profit_loss/partners_profit_loss/partners_profit_loss_controller.h"
#include "presentation/pages/profit_loss/partners_profit_loss/partners_profit_loss_page.h"
#include "presentation/route_names/profit_loss_route_names.h"
#include "presentation/shared/report/report_frame.h"
#include "presentation/widgets/custom_button.h"
#include "presentation/widgets/list/record_cards_model.h"
#include "presentation/widgets/list/record_list_area.h"
#include "presentation/widgets/page/system_page_scaffold.h"

#include <QLabel>
#include <QListView>
#include <QToolButton>
#include <QtTest>

namespace {
// Both the faked route and the request counts are built from this one path, so they cannot drift
// apart.
const QString kDivision = QStringLiteral("/reports/profit-division");

// The order is part of the fixture: cases address the documents by row. Row 0 carries shares, a
// lock and its own voucher number; row 1 carries an id, an owner count and no shares, so each
// fallback shows on one of the two.
QJsonArray documents()
{
    return QJsonArray{
        // No id: keyed by its position (0). Locked by 1; no owner count.
        QJsonObject{{"subject", ""}, {"date", "2024-04-02"}, {"time", "10:15"}, {"sanad", 0}, {"locked", 1},
                    {"income", 100}, {"expense", 40}, {"profit", 60}, {"journalId", 501},
                    {"members", QJsonArray{QJsonObject{{"accountName", "Ahmadi"}, {"percent", 25}, {"profit", 15}},
                                           QJsonObject{{"accountName", "Karimi"}, {"profit", 45}}}}},
        // "locked" 2 is not locked; no "journalId": the lines of its sanad.
        QJsonObject{{"id", 42}, {"subject", "Q2"}, {"sanad", 612}, {"locked", 2}, {"ownerCount", 5},
                    {"income", 10}, {"expense", 20}, {"profit", -10}, {"members", QJsonArray{}}},
    };
}

// The same two lines under a list name chosen by the caller, since vouchers do not all use one
// name. The second line has an empty description and a credit sent as text with a thousands
// separator; the print case expects that text unchanged.
QJsonObject journal(const char *key)
{
    return QJsonObject{{key, QJsonArray{QJsonObject{{"aid", "Cash"}, {"description", "Share"}, {"debit", 60}, {"credit", 0}},
                                        QJsonObject{{"aid", "Ahmadi"}, {"description", ""}, {"debit", 0}, {"credit", "1,250.5"}}}}};
}
} // namespace

// Cases share one harness and differ in the routes they replace before open(). Most follow the
// same path: expand a card, press the view button this reveals, then look at the sheet that opens
// once the voucher is read.
class TstPartnersProfitLoss : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { h.start(); }
    // QtTest calls this before each data row as well as before each plain case, so a route
    // replaced by one row is set back for the next.
    void init()
    {
        h.reset();
        h.app->server.setRoute("GET", api(kDivision), FakeReply::json(documents()));
        h.app->server.setRoute("GET", api("/journals/501"), FakeReply::json(journal("journalTrans")));
        // Voucher 501 lists its lines under "journalTrans" and 612 under "trans", so the standard
        // routes already cover two of the accepted names.
        h.app->server.setRoute("GET", api("/journals/612"), FakeReply::json(journal("trans")));
    }
    void cleanup() { h.tidy(); }
    void cleanupTestCase() { h.finish(); }

    void loadSendsTheBranchOnly();
    void cardsReadTheDocuments();
    void expandedCardsSurviveAReload();
    void viewButtonFollowsThePermission_data();
    void viewButtonFollowsThePermission();
    void journalLinesComeFromTheVoucher_data();
    void journalLinesComeFromTheVoucher();
    void voucherWithoutLinesTriesTheSanad();
    void shareDocPrintsThePartsTable();
    void closedPageOpensNoSheet();

private:
    PartnersProfitLossPage *open()
    {
        return h.open<PartnersProfitLossPage>(ProfitLossRoutes::partnersPl);
    }
    // Taps the card of document row (a card of the list, by position).
    void tap(PartnersProfitLossPage *page, int row) { sheet_test::tapRow(page->listArea(), row); }
    // Presses the view button of the card at row.
    void pressView(PartnersProfitLossPage *page, int row)
    {
        // The button is part of a card in the list and is pressed by its position, not as a widget
        // of its own.
        QListView *view = page->listArea()->view();
        const QRect button = page->listArea()->buttonRect(row, QStringLiteral("view"));
        // Stops before a click at the centre of an empty rectangle. QVERIFY returns from this
        // helper only, but the failure still counts for the running case.
        QVERIFY(button.isValid());
        // A scroll area takes its mouse events on the viewport, so the click goes there and not to
        // the list view itself.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, button.center());
    }

    PlReportsHarness h;
};

void TstPartnersProfitLoss::loadSendsTheBranchOnly()
{
    PartnersProfitLossPage *page = open();
    QVERIFY(page);
    // Comparing the whole key list makes the case fail on an extra parameter too, not just on a
    // missing branch.
    QCOMPARE(PlReportsHarness::keysOf(h.lastQuery(kDivision)), QStringList{"branchId"});
    QCOMPARE(h.lastQuery(kDivision).queryItemValue("branchId"), QStringLiteral("3"));
    QCOMPARE(page->frame()->countLabel()->text(), QStringLiteral("2 records"));
}

void TstPartnersProfitLoss::cardsReadTheDocuments()
{
    PartnersProfitLossPage *page = open();
    QVERIFY(page);
    QCOMPARE(page->cards()->rowCount(), 2);
    const RecordCard first = page->cardAt(0);
    // Keyed by position; no subject.
    QCOMPARE(first.title, QStringLiteral("#0"));
    // Locked by 1; a sanad of 0 adds nothing.
    QVERIFY(first.subtitle.endsWith(QStringLiteral(" \u00B7 10:15 \u00B7 Locked")));
    // The date is left to the display format, so the subtitle is checked by its end and by what it
    // must not contain.
    QVERIFY(!first.subtitle.contains(QStringLiteral("Sanad")));
    QCOMPARE(first.amount, QStringLiteral("60"));
    QCOMPARE(first.amountTone, CardTone::positive);
    // No owner count: the number of shares.
    const auto lineValue = [](const RecordCard &card, const QString &label) {
        for (const RecordCardLine &line : card.lines) {
            if (line.label == label)
                return line.value;
        }
        // A missing line gives a text no card uses, so the comparison fails with a readable
        // message instead of matching an empty value.
        return QStringLiteral("<none>");
    };
    // The document has no "ownerCount", so its two members are counted.
    QCOMPARE(lineValue(first, QStringLiteral("Owners")), QStringLiteral("2"));
    QCOMPARE(lineValue(first, QStringLiteral("Members")), QStringLiteral("Tap to show partners"));
    const RecordCard second = page->cardAt(1);
    // The exact match also proves that an absent date and time leave no separators behind, and
    // that "locked" 2 adds no word.
    QCOMPARE(second.subtitle, QStringLiteral("Sanad: 612"));
    // The sent count wins over the members: 5 owners although the member list is empty.
    QCOMPARE(lineValue(second, QStringLiteral("Owners")), QStringLiteral("5"));
    QCOMPARE(second.amountTone, CardTone::negative);

    // Expanded: its shares follow it, a missing percent as 0.
    tap(page, 0);
    // Two documents and two shares make 4 cards. The shares sit directly below their document,
    // which moves the second document from row 1 to row 3.
    QTRY_COMPARE(page->cards()->rowCount(), 4);
    QCOMPARE(page->cardAt(1).title, QStringLiteral("Ahmadi"));
    // value(0) yields a default line when the card has none, so a missing line fails the
    // comparison instead of asserting inside the list.
    QCOMPARE(page->cardAt(1).lines.value(0).value, QStringLiteral("25%"));
    QCOMPARE(page->cardAt(2).lines.value(0).value, QStringLiteral("0%"));
    // Collapsed again.
    tap(page, 0);
    QTRY_COMPARE(page->cards()->rowCount(), 2);
    // A document without shares shows the dash.
    tap(page, 1);
    // Two documents and one placeholder make 3 cards; the placeholder is at row 2, below the
    // document at row 1.
    QTRY_COMPARE(page->cards()->rowCount(), 3);
    QCOMPARE(page->cardAt(2).title, QStringLiteral("\u2014"));
}

void TstPartnersProfitLoss::expandedCardsSurviveAReload()
{
    PartnersProfitLossPage *page = open();
    QVERIFY(page);
    tap(page, 1);
    // Expansion is looked up by the document's id, 42, not by its row.
    QTRY_VERIFY(page->controller()->isExpanded(42));
    QTest::mouseClick(page->scaffold()->refreshButton(), Qt::LeftButton);
    // The opening load is the first request, the refresh the second.
    QTRY_COMPARE(h.app->server.count("GET", api(kDivision)), 2);
    // The server counts a request before the page has its answer, so the end of loading must be
    // awaited before the cards are read.
    QTRY_VERIFY(!page->controller()->loading());
    QVERIFY(page->controller()->isExpanded(42));
    // The two documents and the dash of the expanded one, so the cards were rebuilt with the
    // expansion applied.
    QCOMPARE(page->cards()->rowCount(), 3);
    QCOMPARE(page->cardAt(1).buttons.size(), 1);
}

void TstPartnersProfitLoss::viewButtonFollowsThePermission_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<bool>("opens");
    QTest::newRow("allowed") << 0 << true << true;
    QTest::newRow("dimmed at 1") << 1 << true << false;
    QTest::newRow("hidden at 2") << 2 << false << false;
}

void TstPartnersProfitLoss::viewButtonFollowsThePermission()
{
    QFETCH(int, level);
    QFETCH(bool, shown);
    QFETCH(bool, opens);
    // Only the view right of this report is changed. Everything else stays at 0, the allowed
    // level, so the route still opens.
    PermissionGate::setLevelLookup([level](const QString &resource, const QString &action) {
        return resource == QLatin1String("partnersProfitLossReport") && action == QLatin1String("view") ? level : 0;
    });
    PartnersProfitLossPage *page = open();
    QVERIFY(page);
    // Collapsed cards have no button.
    QVERIFY(page->cardAt(0).buttons.isEmpty());
    tap(page, 0);
    QTRY_COMPARE(page->cards()->rowCount(), 4);
    QCOMPARE(page->cardAt(0).buttons.size(), shown ? 1 : 0);
    // With the button hidden there is nothing left to press.
    if (!shown)
        return;
    QCOMPARE(page->cardAt(0).buttons.first().enabled, opens);
    pressView(page, 0);
    if (opens) {
        QVERIFY(sheet_test::waitFor<PartnersDocumentSheet>());
    } else {
        // A count of 0 means something only after a wrongly sent request had time to arrive, so
        // the barrier comes first.
        QVERIFY(h.app->requestBarrier());
        QCOMPARE(h.app->server.count("GET", api("/journals/501")), 0);
        QVERIFY(!sheet_test::isOpen<PartnersDocumentSheet>());
    }
}

void TstPartnersProfitLoss::journalLinesComeFromTheVoucher_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QJsonObject>("body");
    QTest::addColumn<int>("entries");
    // Document, heading, shares, then the heading and lines when there are any.
    QTest::newRow("journalId, journalTrans") << 0 << "/journals/501" << journal("journalTrans") << 2 + 2 + 1 + 2;
    // Document and heading are 2, the empty member list adds none, then 1 heading and 2 lines: 5
    // entries.
    QTest::newRow("no journalId: its sanad, trans") << 1 << "/journals/612" << journal("trans") << 2 + 1 + 2;
    // Lines under an unknown name count as no lines, and their heading is dropped with them, which
    // leaves 2 entries.
    QTest::newRow("none of the three keys") << 1 << "/journals/612" << QJsonObject{{"rows", QJsonArray{}}} << 2;
}

void TstPartnersProfitLoss::journalLinesComeFromTheVoucher()
{
    QFETCH(int, row);
    QFETCH(QString, path);
    QFETCH(QJsonObject, body);
    QFETCH(int, entries);
    // Must come before the page opens and the button is pressed; it replaces the answer set in
    // init() for the same path.
    h.app->server.setRoute("GET", api(path), FakeReply::json(body));
    PartnersProfitLossPage *page = open();
    QVERIFY(page);
    tap(page, row);
    QTRY_VERIFY(!page->cardAt(row).buttons.isEmpty());
    pressView(page, row);
    auto *sheet = sheet_test::waitFor<PartnersDocumentSheet>();
    QVERIFY(sheet);
    // No waiting is needed here: the voucher is fetched before the sheet opens.
    QCOMPARE(h.app->server.count("GET", api(path)), 1);
    QCOMPARE(sheet->listArea()->cards()->rowCount(), entries);
}

void TstPartnersProfitLoss::voucherWithoutLinesTriesTheSanad()
{
    // The division's voucher answers no lines; its sanad names another voucher.
    h.app->server.setRoute("GET", api(kDivision),
                           FakeReply::json(QJsonArray{QJsonObject{{"id", 9}, {"subject", "Q3"}, {"journalId", 501},
                                                                  {"sanad", 612}, {"members", QJsonArray{}}}}));
    // An empty list under a known name, not an error: this is what sends the search on to voucher
    // 612, which still answers as set in init().
    h.app->server.setRoute("GET", api("/journals/501"), FakeReply::json(QJsonObject{{"journalTrans", QJsonArray{}}}));
    PartnersProfitLossPage *page = open();
    QVERIFY(page);
    tap(page, 0);
    QTRY_VERIFY(!page->cardAt(0).buttons.isEmpty());
    pressView(page, 0);
    auto *sheet = sheet_test::waitFor<PartnersDocumentSheet>();
    QVERIFY(sheet);
    // One request each: the voucher number is tried first, and the sanad is asked because that
    // answer had no lines.
    QCOMPARE(h.app->server.count("GET", api("/journals/501")), 1);
    QCOMPARE(h.app->server.count("GET", api("/journals/612")), 1);
    // Document, heading, no shares, then the heading and the sanad's two lines.
    QCOMPARE(sheet->listArea()->cards()->rowCount(), 2 + 1 + 2);
}

void TstPartnersProfitLoss::shareDocPrintsThePartsTable()
{
    PartnersProfitLossPage *page = open();
    QVERIFY(page);
    tap(page, 0);
    QTRY_VERIFY(!page->cardAt(0).buttons.isEmpty());
    pressView(page, 0);
    auto *sheet = sheet_test::waitFor<PartnersDocumentSheet>();
    QVERIFY(sheet);
    QTest::mouseClick(sheet->shareButton()->button(), Qt::LeftButton);
    QTRY_COMPARE(h.app->server.count("POST", api("/reports/render-tabular")), 1);
    // The page is shared once the print answers; wait so no late share spills into the next case.
    QTRY_COMPARE(h.app->plugins.shareSheet->calls.size(), 1);
    const QJsonObject print = h.lastPrint();
    // The subject is empty, so the title falls back to the same position key as the card.
    QCOMPARE(print.value("title").toString(), QStringLiteral("View document #0"));
    QCOMPARE(print.value("columns").toArray(), (QJsonArray{"Period", "Amount", "Net P/L"}));
    QStringList lines;
    // Each printed row is an object keyed by the column headings. Joining its three cells with a
    // bar lets the whole table be compared as text.
    for (const QJsonValue &value : print.value("rows").toArray()) {
        const QJsonObject cells = value.toObject();
        lines << cells.value("Period").toString() + u'|' + cells.value("Amount").toString() + u'|'
                     + cells.value("Net P/L").toString();
    }
    // All sections share the three columns: "||" is a blank row between them, and each later
    // section starts with its own headings as a row. Account and description join as "Cash Share",
    // while an empty description leaves just "Ahmadi". The sanad of 0 is printed here, though the
    // card omits it.
    QCOMPARE(lines, (QStringList{"Subject||", "Description||", "Date|2024-04-02|10:15", "Sanad|0|", "Reg type|17|",
                                 "Income|100|", "Expenses|40|", "Net P/L|60|", "||", "Members|Percent|Net P/L",
                                 "Ahmadi|25%|15", "Karimi|0%|45", "||", "Journal lines|Debit|Credit",
                                 "Cash Share|60|0", "Ahmadi|0|1,250.5"}));
    QTRY_COMPARE(h.app->plugins.shareSheet->calls.size(), 1);
}

void TstPartnersProfitLoss::closedPageOpensNoSheet()
{
    PartnersProfitLossPage *page = open();
    QVERIFY(page);
    tap(page, 0);
    QTRY_VERIFY(!page->cardAt(0).buttons.isEmpty());
    // The hold has to be in place before the press, or the answer could arrive while the page
    // still exists.
    FakeHold held = h.app->server.hold("GET", api("/journals/501"));
    pressView(page, 0);
    QTRY_COMPARE(held.caught(), 1);
    // The page leaves (the only route: the stack empties).
    QPointer<PartnersProfitLossPage> gone(page);
    Router::instance().clear();
    // Deferred deletions normally wait for the event loop; sending them now destroys the page
    // before the answer is let go, which the QPointer then confirms.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!gone);
    held.release();
    // The answer has to leave the server, the client has to finish the request, and the events
    // this queues have to run. Only after all three does the absence of a sheet prove anything.
    QTRY_COMPARE(held.waiting(), 0);
    QTRY_VERIFY(!TestApp::requestsInFlight());
    QVERIFY(eventBarrier());
    QVERIFY(!sheet_test::isOpen<PartnersDocumentSheet>());
}

QTEST_MAIN(TstPartnersProfitLoss)
#include "tst_partners_profit_loss.moc"
