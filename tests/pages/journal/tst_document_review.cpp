// The document review through its route, against the fake server: the search
// body, documents gathered from their lines, the selection, marking reviewed,
// opening a voucher (the form recorded by route and arguments), the exports
// and print, the page's empty state and rights, and a newer search winning.

#include "core/error_hooks.h"
#include "core/navigation/router.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/journal/document_review/document_review_controller.h"
#include "presentation/pages/journal/document_review/document_review_model.h"
#include "presentation/pages/journal/document_review/document_review_page.h"
#include "presentation/pages/journal/journal_routes.h"
#include "presentation/shared/fields/page_action_bar.h"
#include "presentation/shared/fields/action_chip.h"
#include "presentation/shared/fields/filter_toolbar.h"
#include "presentation/shared/fields/show_button.h"
#include "presentation/shared/connection/server_connection.h"
#include "presentation/shared/register/voucher_types.h"
#include "presentation/widgets/amount_text.h"
#include "presentation/widgets/fields/text_controller.h"
#include "presentation/widgets/list/record_cards_model.h"
#include "presentation/widgets/list/record_list_area.h"
#include "presentation/widgets/page/permission_gate.h"
#include "app_language.h"
#include "presentation/widgets/fields/system_dropdown.h"
#include "register_harness.h"
#include "task_wait.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QListView>
#include <QRegularExpression>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {
// Both paths already carry the api prefix and go to the fake server as they are.
const QString searchPath = api(QStringLiteral("/vouchers/search/review"));
const QString reviewPath = api(QStringLiteral("/vouchers/review"));

// One line as the server sends it. genSanad is a JSON value so that a test can send a number, a
// string or null as the document number.
QJsonObject line(int id, const QJsonValue &genSanad, const QJsonObject &extra = {})
{
    QJsonObject row{{"id", id},           {"genSanad", genSanad},     {"regSanad", 40},         {"regType", 12},
                    {"regTypeDesc", ""},  {"accountDetailName", "Ali"}, {"number", "1001"},   {"description", "Rent"},
                    {"debitAmount", 100}, {"creditAmount", 0},        {"crySymbol", "USD"},     {"date", "2024-05-08"},
                    {"time", "09:00:00"}, {"user", "admin"},          {"reviewed", false}};
    for (auto it = extra.begin(); it != extra.end(); ++it)
        row.insert(it.key(), it.value());
    return row;
}

// Two documents: 7 with lines 1 and 2, 8 with line 3.
QJsonArray twoDocuments()
{
    return QJsonArray{line(1, 7), line(2, 7, {{"debitAmount", 0}, {"creditAmount", 100}}), line(3, 8)};
}
} // namespace

// A test serves its rows, opens the page through the router, acts on it with clicks, and reads the
// outcome from the controller, the cards and the recorded requests. opened and openedArgs are
// filled by the route builders set up in initTestCase() and emptied in init(), so they tell only
// what the current test opened.
class TstDocumentReview : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup() { register_test::tidy(); }
    // The route builders capture this and write to its lists, so they are taken out of the router
    // before the harness is finished.
    void cleanupTestCase()
    {
        Router::instance().setRoutes({});
        register_test::finish(h);
    }

    void searchBody_data();
    void searchBody();
    void reversedRangeSendsNothing();
    void filterBarSaysOnlyWhatItsSheetHolds();
    void linesGatherIntoDocuments();
    void unreadableFigureMarksItsTotals();
    void selection_data();
    void selection();
    void toggleMarksEveryLineWithoutSearching();
    void toggleRefusals_data();
    void toggleRefusals();
    void typeLabels_data();
    void typeLabels();
    void typeFilterOffersTheLabelledTypes_data();
    void typeFilterOffersTheLabelledTypes();
    void openVoucher_data();
    void openVoucher();
    void unreadableRecordNumberShowsAsSentAndOpensNothing();
    void wideRecordNumberWrittenAsANumberShowsItsDigits();
    void pdfExportAndPrint();
    void emptyResult();
    void readOnlyUserSeesOnlyOutputs();
    void newerSearchWins();

private:
    DocumentReviewPage *open();
    // Replaces the answer for searches still to come. As open() searches by itself, a test that
    // wants other rows from the start calls this first.
    void serveRows(const QJsonArray &rows) { h.app->server.setRoute("POST", searchPath, FakeReply::json(rows)); }
    bool pressShow(DocumentReviewPage *page);
    bool press(ActionChip *chip);
    // With the default lineIndex of -1 this is the row of the document itself; 0 and up give the
    // row of that line within the document.
    int rowOf(DocumentReviewPage *page, int group, int lineIndex = -1) { return page->entries()->rowOf(group, lineIndex); }
    // With no request recorded this is an empty object, so a comparison fails plainly where last()
    // on an empty list would stop the program.
    QJsonObject lastBody(const QString &path) const
    {
        const QList<RecordedRequest> sent = h.app->server.requests("POST", path);
        return sent.isEmpty() ? QJsonObject() : sent.last().json().toObject();
    }

    VoucherBarHarness h;
    // Entry i of openedArgs holds the arguments that came with entry i of opened; the two lists
    // grow and are cleared together.
    QStringList opened;
    QList<QVariantMap> openedArgs;
};

// The routes are registered once for the whole run. The builders create a new page at each
// opening, so no widget is carried from test to test through them.
void TstDocumentReview::initTestCase()
{
    register_test::start(h);
    Router::instance().attach(&h.root);
    // The review pages themselves; the journal voucher is a bare page below.
    QList<RouteEntry> routes;
    // Only the entries listed in registers() keep their real pages; the voucher forms get
    // recording pages instead.
    for (const RouteEntry &entry : JournalRoutes::entries()) {
        if (JournalRoutes::registers().contains(entry.name))
            routes << entry;
    }
    routes << RouteEntry{QStringLiteral("/base"), []() -> QWidget * { return new QWidget; }};
    // Every voucher form answers with a bare page that records its opening.
    QStringList forms;
    for (const VoucherType &type : VoucherTypes::all()) {
        // A route used by more than one voucher type is entered once, so one opening is recorded
        // once.
        if (forms.contains(type.route))
            continue;
        forms << type.route;
        // The route is copied into the lambda, since type is only a reference for one turn of the
        // loop. The arguments are read while the page is being built, when the router holds those
        // of this opening.
        routes << RouteEntry{type.route, [this, route = type.route]() -> QWidget * {
                                 opened << route;
                                 openedArgs << Router::instance().arguments();
                                 return new QWidget;
                             }};
    }
    Router::instance().setRoutes(routes);
}

// Puts back the default rows and lists, then returns to the bare page. A test that changes a reply
// does so after this and before the request it is meant for.
void TstDocumentReview::init()
{
    h.reset();
    opened.clear();
    openedArgs.clear();
    FakeServer &server = h.app->server;
    server.setRoute("GET", api("/currencies"), FakeReply::json(QJsonArray{QJsonObject{{"id", 2}, {"symbol", "USD"}}}));
    server.setRoute("GET", api("/ac-tables"), FakeReply::json(QJsonArray{QJsonObject{{"id", 10}, {"name", "Ali"}}}));
    server.setRoute("GET", api("/branches/users"), FakeReply::json(QJsonArray{}));
    serveRows(twoDocuments());
    Router::instance().offAllNamed(QStringLiteral("/base"));
}

// Gives null when the route is refused, when another kind of page is current, or when the first
// search does not end in time. The page searches on its own as it opens, so a page returned here
// already shows the rows served.
DocumentReviewPage *TstDocumentReview::open()
{
    if (!Router::instance().toNamed(JournalRoutes::documentReview))
        return nullptr;
    auto *page = qobject_cast<DocumentReviewPage *>(Router::instance().currentPage());
    if (!page)
        return nullptr;
    const bool ready = QTest::qWaitFor([page] {
        const auto *c = page->controller();
        return !c->loading() && !c->searching();
    });
    // The barrier runs only when the wait succeeded, so a timed-out page is reported as null at
    // once.
    return ready && h.app->requestBarrier() ? page : nullptr;
}

// Succeeds only if the press sends one search and that search ends. A test that expects Show to
// send nothing has to click the button itself, as this would wait in vain and return false.
bool TstDocumentReview::pressShow(DocumentReviewPage *page)
{
    const int before = h.app->server.count("POST", searchPath);
    QTest::mouseClick(page->toolbar()->showButton()->button(), Qt::LeftButton);
    return QTest::qWaitFor([this, before] { return h.app->server.count("POST", searchPath) == before + 1; })
        && QTest::qWaitFor([page] { return !page->controller()->searching(); }) && h.app->requestBarrier();
}

// True says only that a visible chip was clicked, not that the click had an effect: the second tap
// on the PDF chip returns true as well and sends nothing.
bool TstDocumentReview::press(ActionChip *chip)
{
    if (!chip || !chip->isVisible())
        return false;
    QTest::mouseClick(chip->button(), Qt::LeftButton);
    return true;
}

void TstDocumentReview::searchBody_data()
{
    QTest::addColumn<int>("reviewed");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("minAmount");
    QTest::addColumn<QJsonObject>("expected"); // beside branchId, fromDate and toDate

    // 2 stands for neither chip: the test then presses Show, and reviewed must be missing from the
    // body. 1 and 0 are both the chip to click and the value sent.
    QTest::newRow("all sends no reviewed") << 2 << QString() << QString() << QJsonObject{};
    QTest::newRow("reviewed only") << 1 << QString() << QString() << QJsonObject{{"reviewed", 1}};
    QTest::newRow("not reviewed only") << 0 << QString() << QString() << QJsonObject{{"reviewed", 0}};
    // An amount that does not read as a number is left out of the body; it is not sent as 0 or as
    // text.
    QTest::newRow("two decimal points: no minAmount") << 2 << QString() << u"1.2.3"_s << QJsonObject{};
    // The typed text "1,500" must arrive as the JSON number 1500, not as a string.
    QTest::newRow("separators dropped") << 2 << QString() << u"1,500"_s << QJsonObject{{"minAmount", 1500}};
    QTest::newRow("blank description") << 2 << u"   "_s << QString() << QJsonObject{};
    QTest::newRow("description trimmed") << 2 << u"  rent "_s << QString() << QJsonObject{{"description", "rent"}};
}

void TstDocumentReview::searchBody()
{
    QFETCH(int, reviewed);
    QFETCH(QString, description);
    QFETCH(QString, minAmount);
    QFETCH(QJsonObject, expected);
    DocumentReviewPage *page = open();
    QVERIFY(page);
    DocumentReviewController *c = page->controller();
    // The first search: the five days up to today, nothing else.
    QCOMPARE(lastBody(searchPath),
             (QJsonObject{{"branchId", ServerConnection::brid()}, {"fromDate", "2024-05-05"}, {"toDate", "2024-05-10"}}));
    c->descCtrl()->setText(description);
    c->minCtrl()->setText(minAmount);
    // Counted after the fields are filled, so the wait below is for the search that the chip or
    // Show starts.
    const int before = h.app->server.count("POST", searchPath);
    // A reviewed chip searches at once; otherwise Show does.
    if (reviewed != 2) {
        QTest::mouseClick(page->reviewedChip(reviewed), Qt::LeftButton);
        QTRY_COMPARE(h.app->server.count("POST", searchPath), before + 1);
        QVERIFY(page->reviewedChip(reviewed)->isChecked());
    } else {
        QVERIFY(pressShow(page));
    }
    // The expected body is the first search's body with the row's fields added, so the fixed
    // fields must come through unchanged.
    QJsonObject body{{"branchId", ServerConnection::brid()}, {"fromDate", "2024-05-05"}, {"toDate", "2024-05-10"}};
    for (auto it = expected.begin(); it != expected.end(); ++it)
        body.insert(it.key(), it.value());
    const QJsonObject sent = lastBody(searchPath);
    // The keys are compared first, so a field too many or too few is named in the failure before
    // the values are looked at. QJsonObject keeps its keys sorted, so the order they were inserted
    // in does not matter.
    QCOMPARE(sent.keys(), body.keys());
    QCOMPARE(sent, body);
}

void TstDocumentReview::reversedRangeSendsNothing()
{
    DocumentReviewPage *page = open();
    QVERIFY(page);
    // The end of the range stays at 2024-05-10, so a start of 2024-05-11 puts it one day the wrong
    // way round.
    page->controller()->setFromDate(QStringLiteral("2024-05-11"));
    const int before = h.app->server.count("POST", searchPath);
    QTest::mouseClick(page->toolbar()->showButton()->button(), Qt::LeftButton);
    QTRY_VERIFY(h.snacks().contains(AppLocalizations::of().plInvalidRange()));
    // A count that must not grow cannot be waited for, so it is read only after the barrier.
    QVERIFY(h.app->requestBarrier());
    QCOMPARE(h.app->server.count("POST", searchPath), before);
    // The refused search leaves the documents of the first one on the page.
    QCOMPARE(page->controller()->groups().size(), 2);
}

// The dates and the reviewed chips stand beside the bar: its summary does not
// say them again; a filter of its sheet it names.
void TstDocumentReview::filterBarSaysOnlyWhatItsSheetHolds()
{
    DocumentReviewPage *page = open();
    QVERIFY(page);
    QCOMPARE(page->toolbar()->summary(), QString());
    // This filter does change the search, yet the summary must stay empty, because the chip itself
    // already shows it.
    QTest::mouseClick(page->reviewedChip(1), Qt::LeftButton);
    QTRY_VERIFY(!page->controller()->searching());
    QCOMPARE(page->toolbar()->summary(), QString());
    FilterToolbar *toolbar = page->toolbar();
    QTest::mouseClick(toolbar->filterBox(), Qt::LeftButton);
    QTRY_VERIFY(toolbar->sheet() && toolbar->sheet()->isVisible());
    QVERIFY(sheet_test::choose(sheet_test::searchSelect(toolbar->sheet(), AppLocalizations::of().homeCurrency()),
                               QStringLiteral("USD")));
    // The bar names the choice without this test pressing Show in the sheet.
    QTRY_COMPARE(toolbar->summary(), QStringLiteral("USD"));
}

void TstDocumentReview::linesGatherIntoDocuments()
{
    // No two debit or credit sums alike, so a total read from the other side shows.
    serveRows(QJsonArray{line(1, 7, {{"reviewed", "1"}}), line(2, 9, {{"crySymbol", QJsonValue::Null}, {"creditAmount", 40}}),
                         line(3, "7", {{"reviewed", false}, {"crySymbol", "EUR"}}), line(4, 7.0, {{"creditAmount", 30}}),
                         line(5, QJsonValue::Null), line(6, "x"),
                         line(7, 9, {{"crySymbol", ""}, {"debitAmount", "1,000"}, {"creditAmount", "2,500.5"}})});
    DocumentReviewPage *page = open();
    QVERIFY(page);
    const QList<DocumentReviewGroup> &groups = page->controller()->groups();
    QCOMPARE(groups.size(), 3);
    QCOMPARE(groups.at(0).genSanad, 7);
    QCOMPARE(groups.at(1).genSanad, 9);
    QCOMPARE(groups.at(2).genSanad, 0); // unreadable numbers together
    QCOMPARE(groups.at(0).rows.size(), 3);
    QCOMPARE(groups.at(2).rows.size(), 2);
    // The first line's flag is the document's.
    QVERIFY(groups.at(0).reviewed);
    QVERIFY(!groups.at(1).reviewed);
    // Lines without a currency sum under the empty symbol, shown as "Currency".
    const QList<DocumentReviewTotal> totals = groups.at(1).totalsByCurrency();
    QCOMPARE(totals.size(), 1);
    QCOMPARE(totals.first().symbol, QString());
    // The debit is 100 + 1,000 = 1100 and the credit 40 + 2,500.5 = 2540.5, so amounts sent as
    // text with separators must be read as numbers.
    QCOMPARE(totals.first().debit.value(), 1100.0);
    QCOMPARE(totals.first().credit.value(), 2540.5);
    const QList<DocumentReviewTotal> first = groups.at(0).totalsByCurrency();
    QCOMPARE(first.size(), 2);
    QCOMPARE(first.at(0).debit.value(), 200.0);
    QCOMPARE(first.at(0).credit.value(), 30.0);
    // The document's sums leave out a currency that is only on the other side.
    const RecordCard document = page->cardAt(0);
    QCOMPARE(document.lines.at(0).value, u"200 USD"_s + itemSeparator() + u"100 EUR"_s);
    // EUR has a debit but no credit in this document, so the credit sum names USD alone instead of
    // adding "0 EUR".
    QCOMPARE(document.lines.at(1).value, u"30 USD"_s);
    // The two lines without a readable document number are counted as well.
    QCOMPARE(page->controller()->lineCount(), 7);
    const QList<DocumentReviewTotal> all = page->controller()->searchedTotals();
    QCOMPARE(all.size(), 3);
    QCOMPARE(all.at(0).symbol, QStringLiteral("USD"));
    QCOMPARE(all.at(1).symbol, QStringLiteral("EUR"));
    QCOMPARE(all.at(2).symbol, QString());
    const QList<std::pair<double, double>> sums{{400.0, 30.0}, {100.0, 0.0}, {1100.0, 2540.5}};
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(all.at(i).debit.value(), sums.at(i).first);
        QCOMPARE(all.at(i).credit.value(), sums.at(i).second);
    }
    QStringList symbols;
    // The figures in the rail have object names, such as the one for the debit total; the labels
    // without a name are the currency symbols.
    for (QLabel *label : page->totalsRail()->findChildren<QLabel *>()) {
        if (label->objectName().isEmpty())
            symbols << label->text();
    }
    QCOMPARE(symbols, (QStringList{"USD", "EUR", AppLocalizations::of().homeCurrency()}));
    QCOMPARE(page->countLabel()->text(), AppLocalizations::of().sysCount() + QStringLiteral(": 7"));
}

// A debit no double holds whole: its line shows the dash, and the document's
// and the search's debit totals leave it out with the mark and its note.
void TstDocumentReview::unreadableFigureMarksItsTotals()
{
    // 1e308 is a finite double and valid JSON, so the refusal has to come from the way amounts are
    // read, not from parsing the reply.
    serveRows(QJsonArray{line(1, 7, {{"debitAmount", 1e308}}),
                         line(2, 7, {{"debitAmount", 0}, {"creditAmount", 50}})});
    DocumentReviewPage *page = open();
    QVERIFY(page);
    const QString note = u"* 1 figure the server sent cannot be read; it is left out of this total."_s;
    const RecordCard document = page->cardAt(rowOf(page, 0));
    // The sum of what is left is 0, and the star says a figure is missing from it. The credit side
    // lost nothing, so its 50 stands without a mark.
    QCOMPARE(document.lines.at(0).value, u"0 * USD"_s);
    QCOMPARE(document.lines.at(1).value, u"50 USD"_s);
    const RecordCard first = page->cardAt(rowOf(page, 0, 0));
    QCOMPARE(first.lines.at(0).value, u"\u2014 USD"_s);
    auto *debit = page->totalsRail()->findChild<QLabel *>(u"documentReviewTotalDebit"_s);
    auto *credit = page->totalsRail()->findChild<QLabel *>(u"documentReviewTotalCredit"_s);
    QVERIFY(debit && credit);
    // U+2066 and U+2069 are the marks that isolate left-to-right text. They are invisible but
    // count in a comparison, so they are removed first.
    QCOMPARE(debit->text().remove(QChar(0x2066)).remove(QChar(0x2069)), u"0 *"_s);
    QCOMPARE(debit->toolTip(), note);
    QCOMPARE(credit->text().remove(QChar(0x2066)).remove(QChar(0x2069)), u"50"_s);
    // The note belongs to the debit total only; a credit total that is complete has no tooltip.
    QCOMPARE(credit->toolTip(), QString());
}

void TstDocumentReview::selection_data()
{
    QTest::addColumn<QString>("walk");
    QTest::addColumn<QJsonArray>("nextRows"); // served before a search again; empty: no search
    QTest::addColumn<qint64>("document");      // -1: none
    QTest::addColumn<qint64>("lineId");        // -1: none

    // The new answer holds document 8 only, so neither the document nor its line can stay
    // selected.
    QTest::newRow("search without the document clears both")
        << "line 7/1" << QJsonArray{line(3, 8)} << qint64(-1) << qint64(-1);
    QTest::newRow("search with it keeps the line") << "line 7/1" << twoDocuments() << qint64(7) << qint64(1);
    QTest::newRow("second tap on the document deselects it") << "doc 7,doc 7" << QJsonArray{} << qint64(-1) << qint64(-1);
    // This tap takes two steps to clear everything: with a line selected it drops the line, and
    // only a second tap would drop the document.
    QTest::newRow("tap on the document with a line keeps the document")
        << "line 7/1,doc 7" << QJsonArray{} << qint64(7) << qint64(-1);
    QTest::newRow("a line tapped twice deselects only the line")
        << "line 7/1,line 7/1" << QJsonArray{} << qint64(7) << qint64(-1);
    QTest::newRow("a line of another document moves the selection")
        << "line 7/2,line 8/3" << QJsonArray{} << qint64(8) << qint64(3);
}

void TstDocumentReview::selection()
{
    QFETCH(QString, walk);
    QFETCH(QJsonArray, nextRows);
    QFETCH(qint64, document);
    QFETCH(qint64, lineId);
    DocumentReviewPage *page = open();
    QVERIFY(page);
    DocumentReviewController *c = page->controller();
    // Each step is translated from document numbers and line ids into positions, because rowOf()
    // works with positions.
    for (const QString &step : walk.split(u',')) {
        const QStringList parts = step.split(u' ');
        const QStringList target = parts.at(1).split(u'/');
        int group = -1;
        for (int g = 0; g < c->groups().size(); ++g) {
            if (c->groups().at(g).genSanad == target.at(0).toLongLong())
                group = g;
        }
        // A step naming a document that was not served fails here, before -1 can be used as a
        // position.
        QVERIFY(group >= 0);
        // Stays -1 for a "doc" step, and rowOf() then gives the document's own row.
        int lineIndex = -1;
        if (parts.at(0) == QLatin1String("line")) {
            const QList<QVariantMap> &rows = c->groups().at(group).rows;
            for (int i = 0; i < rows.size(); ++i) {
                if (rows.at(i).value("id").toLongLong() == target.at(1).toLongLong())
                    lineIndex = i;
            }
        }
        sheet_test::tapRow(page->listArea(), rowOf(page, group, lineIndex));
    }
    if (!nextRows.isEmpty()) {
        serveRows(nextRows);
        QVERIFY(pressShow(page));
    }
    // An empty selection becomes -1, the value the data rows use for none.
    QCOMPARE(c->selectedGenSanad().value_or(-1), document);
    QCOMPARE(c->selectedLineId().value_or(-1), lineId);
    // The page draws the selection.
    if (document >= 0) {
        // The loop stops only at the expected document, so a data row must name one that the last
        // search returned.
        int group = 0;
        while (c->groups().at(group).genSanad != document)
            ++group;
        QVERIFY(page->cards()->card(rowOf(page, group)).selected);
    }
}

void TstDocumentReview::toggleMarksEveryLineWithoutSearching()
{
    // The reply carries no rows, so the new state on the page can only come from the page's own
    // update after the PATCH succeeds.
    h.app->server.setRoute("PATCH", reviewPath, FakeReply::json(QJsonObject{{"ok", true}}));
    DocumentReviewPage *page = open();
    QVERIFY(page);
    DocumentReviewController *c = page->controller();
    const AppLocalizations &t = AppLocalizations::of();
    sheet_test::tapRow(page->listArea(), rowOf(page, 0));
    QCOMPARE(page->markChip()->label(), t.drMarkReviewed());
    // Taken before the press, so the comparison at the end shows that marking sent no search.
    const int searches = h.app->server.count("POST", searchPath);
    QVERIFY(press(page->markChip()));
    QTRY_COMPARE(h.app->server.count("PATCH", reviewPath), 1);
    QCOMPARE(h.app->server.requests("PATCH", reviewPath).first().json().toObject(),
             (QJsonObject{{"genSanads", QJsonArray{7}}, {"reviewed", true}}));
    QTRY_VERIFY(c->groups().first().reviewed);
    // Each line keeps a flag of its own beside the document's, and both have to change, or badges
    // and group would disagree.
    for (const QVariantMap &row : c->groups().first().rows)
        QCOMPARE(row.value("reviewed").toBool(), true);
    // Document 8 was not selected and keeps its state.
    QVERIFY(!c->groups().at(1).reviewed);
    QTRY_VERIFY(h.snacks().contains(t.drReviewedShort()));
    // The badges and the chip follow at once; no search again.
    QCOMPARE(page->cards()->card(rowOf(page, 0, 1)).chips.first().text, t.drReviewedShort());
    QCOMPARE(page->markChip()->label(), t.drMarkNotReviewed());
    QVERIFY(page->markChip()->isVisible());
    // Only one of the two mark chips may show, the one for the opposite of the present state.
    QVERIFY(!page->chip(QStringLiteral("markReviewed"))->isVisible());
    QVERIFY(h.app->requestBarrier());
    QCOMPARE(h.app->server.count("POST", searchPath), searches);
}

void TstDocumentReview::toggleRefusals_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<bool>("select");
    QTest::addColumn<bool>("serverFails");
    QTest::addColumn<QString>("snack");
    // The number of PATCH requests expected: 0 where the refusal comes before anything is sent, 1
    // where the server itself refuses.
    QTest::addColumn<int>("patches");

    const AppLocalizations &t = AppLocalizations::of();
    QTest::newRow("nothing selected") << 0 << false << false << t.ldbPleaseSelect() << 0;
    QTest::newRow("level 1") << 1 << true << false << t.dcAccessDenied() << 0;
    // The text shown must be the message from the server's 409 reply, not a general one.
    QTest::newRow("server error") << 0 << true << true << u"Locked period"_s << 1;
}

void TstDocumentReview::toggleRefusals()
{
    QFETCH(int, level);
    QFETCH(bool, select);
    QFETCH(bool, serverFails);
    QFETCH(QString, snack);
    QFETCH(int, patches);
    h.app->server.setRoute("PATCH", reviewPath,
                           serverFails ? FakeReply::json(QJsonObject{{"message", "Locked period"}}, 409)
                                       : FakeReply::json(QJsonObject{{"ok", true}}));
    // Only the Reviewed action of this resource gets the level under test; everything else answers
    // 0, the level of the rows that are not denied. It is set before the page opens.
    PermissionGate::setLevelLookup([level](const QString &resource, const QString &action) {
        return resource == QLatin1String("documentReview") && action == QLatin1String("Reviewed") ? level : 0;
    });
    DocumentReviewPage *page = open();
    QVERIFY(page);
    DocumentReviewController *c = page->controller();
    if (select)
        sheet_test::tapRow(page->listArea(), rowOf(page, 0));
    // The gated chip is inert at level 1; the controller refuses on its own too.
    task_wait::waitFor(c->toggleReviewedSelected(AppLocalizations::of()));
    // On a failure all messages collected so far are printed, which shows what was said instead.
    QTRY_VERIFY2(h.snacks().contains(snack), qPrintable(h.snacks().join(u'|')));
    QVERIFY(h.app->requestBarrier());
    QCOMPARE(h.app->server.count("PATCH", reviewPath), patches);
    // A refusal of any of the three kinds must leave both the document and its lines unmarked.
    QVERIFY(!c->groups().first().reviewed);
    for (const QVariantMap &row : c->groups().first().rows)
        QVERIFY(!row.value("reviewed").toBool());
}

void TstDocumentReview::typeLabels_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QJsonValue>("regType");
    QTest::addColumn<QString>("label");
    QTest::addColumn<bool>("openable");
    // Label and form are independent of each other: type 18 has a label but no form, types 3 and
    // 17 have a form but only their code as label, and type 4 has neither.
    struct Type
    {
        // A JSON value, so that "x" can be sent as well. It does not read as a number and is
        // treated as 0, which gives the label "#0".
        QJsonValue code;
        const char *english;
        const char *persian;
        bool openable;
    };
    // Every labelled type; a type without a label of its own, and one that
    // does not read, go by their code.
    const QList<Type> types{
        {1, "Sale / Buy", "فروش / خرید", true},
        {2, "Cash sale", "فروش نقدی", true},
        {3, "#3", "#3", true},
        {4, "#4", "#4", false},
        {7, "Check receipt", "دریافت چک", true},
        {10, "Check payment", "پرداخت چک", true},
        {11, "Currency transfer", "انتقال ارز", true},
        {12, "Account transfer", "انتقال حساب", true},
        {17, "#17", "#17", true},
        {18, "Opening entry", "سند افتتاحیه", false},
        {30, "Transfer order", "دستور انتقال", true},
        {31, "Commission", "کارمزد", true},
        {70, "Double trade", "معامله دوطرفه", true},
        {"x", "#0", "#0", false},
    };
    for (const char *language : {"en", "fa"}) {
        // The 14 types are run in both languages, which makes 28 rows. Each row name holds the
        // language and the code as sent, so no two are alike.
        for (const Type &type : types) {
            const bool english = qstrcmp(language, "en") == 0;
            QTest::addRow("%s, type %s", language, qPrintable(type.code.toVariant().toString()))
                << QString::fromLatin1(language) << type.code
                << QString::fromUtf8(english ? type.english : type.persian) << type.openable;
        }
    }
}

// A line's small line names its voucher type, in the page's language; a
// type no form opens carries the note that says so.
void TstDocumentReview::typeLabels()
{
    QFETCH(QString, language);
    QFETCH(QJsonValue, regType);
    QFETCH(QString, label);
    QFETCH(bool, openable);
    // The result has to be kept in a variable, as the language is meant to last until the test
    // returns. It is taken before the page opens, so the page builds its texts in that language.
    const auto backToEnglish = app_language::scoped(language);
    // No number, user or time on the line: its small line is the type alone.
    serveRows(QJsonArray{line(1, 7, {{"regType", regType}, {"number", ""}, {"user", ""}, {"time", ""}})});
    DocumentReviewPage *page = open();
    QVERIFY(page);
    const RecordCard card = page->cards()->card(rowOf(page, 0, 0));
    QCOMPARE(card.subtitle, label);
    const QString unavailable = AppLocalizations::of().drOpenUnavailable();
    bool note = false;
    // The text alone is not enough: the note counts only when it has the negative tone as well.
    for (const RecordCardLine &cardLine : card.lines)
        note = note || (cardLine.value == unavailable && cardLine.tone == CardTone::negative);
    // Compared both ways, so a type that does open must not carry the note.
    QCOMPARE(note, !openable);
}

void TstDocumentReview::typeFilterOffersTheLabelledTypes_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QStringList>("labels");
    // Types 3, 4 and 17, which go by their code on a line, are not offered. The ten types with a
    // label are.
    QTest::newRow("en") << "en"
                        << QStringList{"Sale / Buy",        "Cash sale",        "Check receipt", "Check payment",
                                       "Currency transfer", "Account transfer", "Opening entry", "Transfer order",
                                       "Commission",        "Double trade"};
    QTest::newRow("fa") << "fa"
                        << QStringList{"فروش / خرید", "فروش نقدی",   "دریافت چک", "پرداخت چک",
                                       "انتقال ارز", "انتقال حساب", "سند افتتاحیه", "دستور انتقال",
                                       "کارمزد",     "معامله دوطرفه"};
}

// The filter's drop-down of types: the labelled types in their order.
void TstDocumentReview::typeFilterOffersTheLabelledTypes()
{
    QFETCH(QString, language);
    QFETCH(QStringList, labels);
    const auto backToEnglish = app_language::scoped(language);
    DocumentReviewPage *page = open();
    QVERIFY(page);
    FilterToolbar *toolbar = page->toolbar();
    QTest::mouseClick(toolbar->filterBox(), Qt::LeftButton);
    // The drop-down is looked up in the sheet, so the sheet has to be open and visible first.
    QTRY_VERIFY(toolbar->sheet() && toolbar->sheet()->isVisible());
    auto *types = toolbar->sheet()->findChild<SystemDropdown *>(QStringLiteral("documentReviewType"));
    QVERIFY(types);
    QStringList offered;
    // The whole list is read, so an extra entry, such as one for all types, would fail the
    // comparison as much as a missing one.
    for (int i = 0; i < types->comboBox()->count(); ++i)
        offered << types->comboBox()->itemText(i);
    QCOMPARE(offered, labels);
}

void TstDocumentReview::openVoucher_data()
{
    QTest::addColumn<int>("regType");
    QTest::addColumn<int>("regSanad");
    QTest::addColumn<bool>("selectLine");
    QTest::addColumn<QString>("route"); // empty: nothing opens
    QTest::addColumn<bool>("unavailableNote");
    QTest::addColumn<QString>("label");

    // Type 17 has a form, so the line carries no note, but with number 0 there is nothing to open.
    // The refusal comes only when the chip is pressed.
    QTest::newRow("journal without a number") << 17 << 0 << true << QString() << false << "#17";
    QTest::newRow("journal with a number") << 17 << 41 << true << JournalRoutes::journalVoucher << false << "#17";
    // With the document selected, the voucher of its first line opens: type 17, number 41.
    QTest::newRow("journal, the document selected")
        << 17 << 41 << false << JournalRoutes::journalVoucher << false << "#17";
    QTest::newRow("opening entry") << 18 << 5 << true << QString() << true << "Opening entry";
    // The route is taken from the voucher types instead of being written out, so type 3 must exist
    // there when the data is built.
    QTest::newRow("type 3 without a label of its own") << 3 << 9 << true << VoucherTypes::find(3)->route << false
                                                        << "#3";
    QTest::newRow("type 4") << 4 << 9 << true << QString() << true << "#4";
}

void TstDocumentReview::openVoucher()
{
    QFETCH(int, regType);
    QFETCH(int, regSanad);
    QFETCH(bool, selectLine);
    QFETCH(QString, route);
    QFETCH(bool, unavailableNote);
    QFETCH(QString, label);
    // The second line keeps the defaults, type 12 and number 40. When the whole document is
    // selected, opening that one instead of the first would show in the route and in the number.
    serveRows(QJsonArray{line(1, 7, {{"regType", regType}, {"regSanad", regSanad}}), line(2, 7)});
    DocumentReviewPage *page = open();
    QVERIFY(page);
    DocumentReviewController *c = page->controller();
    const AppLocalizations &t = AppLocalizations::of();
    // The line's label, its number, user and time, and its note.
    const RecordCard card = page->cards()->card(rowOf(page, 0, 0));
    // The small line is joined in a fixed order: label, number, user, time. In typeLabels() the
    // last three are empty and leave no separators behind.
    QCOMPARE(card.subtitle, label + QStringLiteral(" \u00B7 1001 \u00B7 admin \u00B7 09:00:00"));
    bool note = false;
    for (const RecordCardLine &cardLine : card.lines)
        note = note || (cardLine.value == t.drOpenUnavailable() && cardLine.tone == CardTone::negative);
    QCOMPARE(note, unavailableNote);

    // 0 selects the first line, -1 the document's own row.
    sheet_test::tapRow(page->listArea(), rowOf(page, 0, selectLine ? 0 : -1));
    const int searches = h.app->server.count("POST", searchPath);
    QVERIFY(press(page->chip(QStringLiteral("open"))));
    // Where no route is expected, the message must appear, no form may be built and the review
    // must stay the current page. The steps after a return do not apply, so the test ends here.
    if (route.isEmpty()) {
        QTRY_VERIFY(h.snacks().contains(t.drOpenUnavailable()));
        QVERIFY(opened.isEmpty());
        QCOMPARE(Router::instance().currentPage(), page);
        return;
    }
    // The whole list is compared, so opening the form twice would fail too.
    QTRY_COMPARE(opened, QStringList{route});
    QCOMPARE(openedArgs.first().value("number").toLongLong(), qint64(regSanad));
    QVERIFY(h.app->requestBarrier());
    // Opening alone must not search; the next search belongs to the return from the form.
    QCOMPARE(h.app->server.count("POST", searchPath), searches);
    // Back from the form: the review searches again.
    Router::instance().back();
    // A voucher may have been changed in its form, so the page fetches its rows again, once.
    QTRY_COMPARE(h.app->server.count("POST", searchPath), searches + 1);
    QTRY_VERIFY(!c->searching());
    QCOMPARE(Router::instance().currentPage(), page);
}

// The number has 20 digits, while the largest signed 64-bit number, 9223372036854775807, has 19.
// Type 3 does have a form, so the number alone is what stops the opening.
void TstDocumentReview::unreadableRecordNumberShowsAsSentAndOpensNothing()
{
    // Both numbers beyond what a whole number holds: never shown or opened as 0.
    serveRows(QJsonArray{line(1, "99999999999999999999", {{"regType", 3}, {"regSanad", "99999999999999999999"}})});
    DocumentReviewPage *page = open();
    QVERIFY(page);
    const AppLocalizations &t = AppLocalizations::of();
    // The title repeats the text from the server, so the user sees the true number even though it
    // cannot be used as one.
    QCOMPARE(page->cardAt(rowOf(page, 0)).title, t.voucherLabel() + QStringLiteral(" 99999999999999999999"));
    // The line, then the whole document (the same note again stays unrepeated).
    for (const int lineIndex : {0, -1}) {
        // On the second turn the line is still selected, so this tap drops the line and keeps the
        // document, as in selection().
        sheet_test::tapRow(page->listArea(), rowOf(page, 0, lineIndex));
        QVERIFY(press(page->chip(QStringLiteral("open"))));
        QVERIFY(h.app->requestBarrier());
        QTRY_VERIFY(h.snacks().contains(t.drOpenUnavailable()));
        QVERIFY(opened.isEmpty());
        QCOMPARE(Router::instance().currentPage(), page);
    }
}

// The same number written as a JSON number, past what a whole number holds:
// the server's digits, never an exponent.
void TstDocumentReview::wideRecordNumberWrittenAsANumberShowsItsDigits()
{
    QByteArray rows = QJsonDocument(QJsonArray{line(1, 424242, {{"regType", 3}, {"regSanad", 737373}})})
                          .toJson(QJsonDocument::Compact);
    rows.replace("424242", "123456789012345678901234567890").replace("737373", "123456789012345678901234567890");
    // Sent as raw bytes, because going through a JSON value again could lose the digits.
    h.app->server.setRoute("POST", searchPath, FakeReply::raw(rows, 200, "application/json"));
    DocumentReviewPage *page = open();
    QVERIFY(page);
    const AppLocalizations &t = AppLocalizations::of();
    QCOMPARE(page->cardAt(rowOf(page, 0)).title, t.voucherLabel() + QStringLiteral(" 123456789012345678901234567890"));
}

void TstDocumentReview::pdfExportAndPrint()
{
    const QString path = api(QStringLiteral("/exports/vouchers-review"));
    h.app->server.setRoute("POST", path, FakeReply::raw("%PDF", 200, "application/pdf"));
    DocumentReviewPage *page = open();
    QVERIFY(page);
    DocumentReviewController *c = page->controller();
    // Taken before the tap, so that the milliseconds in the file name can be shown to belong to
    // this export.
    const qint64 before = QDateTime::currentMSecsSinceEpoch();
    QVERIFY(press(page->chip(QStringLiteral("pdf"))));
    // A second tap while the file is on its way does nothing.
    QVERIFY(press(page->chip(QStringLiteral("pdf"))));
    QTRY_COMPARE(h.app->plugins.shareSheet->calls.size(), 1);
    // Two taps, one request: the first export was still running when the second tap came.
    QCOMPARE(h.app->server.count("POST", path), 1);
    const RecordedRequest sent = h.app->server.requests("POST", path).last();
    // The format goes in the query, while the filters go in the body as they do for a search.
    QCOMPARE(sent.query.queryItemValue(QStringLiteral("format")), QStringLiteral("1"));
    QCOMPARE(sent.json().toObject().value("fromDate").toString(), QStringLiteral("2024-05-05"));
    // value(0) gives an empty string when no path was shared, so the name check below fails with a
    // message instead of reading past the end.
    const QString name = QFileInfo(h.app->plugins.shareSheet->calls.first().paths.value(0)).fileName();
    const QRegularExpressionMatch match = QRegularExpression(QStringLiteral("^document_review_(\\d+)\\.pdf$")).match(name);
    QVERIFY2(match.hasMatch(), qPrintable(name));
    QVERIFY(match.captured(1).toLongLong() >= before);

    // The printed table: a row per line, documents and their lines in order.
    const AppLocalizations &t = AppLocalizations::of();
    QCOMPARE(DocumentReviewController::printHeaders(t).size(), 12);
    const QList<QStringList> rows = c->printRows(t);
    QCOMPARE(rows.size(), 3);
    QCOMPARE(rows.at(0).at(0), QStringLiteral("7"));
    QCOMPARE(rows.at(0).at(1), t.drTypeAccountTransfer());
    QCOMPARE(rows.at(0).at(5), QStringLiteral("100"));
    QCOMPARE(rows.at(1).at(6), QStringLiteral("100"));
    QCOMPARE(rows.at(1).at(11), t.no());
    QCOMPARE(rows.at(2).at(0), QStringLiteral("8"));
    const QString print = api(QStringLiteral("/reports/render-tabular"));
    // The print goes to the server as a table to be rendered, so it needs a reply of its own.
    h.app->server.setRoute("POST", print, FakeReply::raw("<html></html>", 200, "text/html"));
    QVERIFY(press(page->chip(QStringLiteral("print"))));
    QTRY_COMPARE(h.app->server.count("POST", print), 1);
    // On the wire: the title, the twelve headings, the lines in order, and
    // only the debit and credit sent as numbers.
    const QJsonObject printed = h.app->server.requests("POST", print).first().json().toObject();
    QCOMPARE(printed.value("title").toString(), t.homeDocumentReview());
    const QJsonArray headings = printed.value("columns").toArray();
    QCOMPARE(headings.size(), 12);
    QCOMPARE(headings.first().toString(), t.voucherLabel());
    // Each row is an object keyed by the translated heading, so the cells are looked up by the
    // same texts that head the columns.
    const QJsonArray sentRows = printed.value("rows").toArray();
    QCOMPARE(sentRows.size(), 3);
    QStringList documents;
    for (const QJsonValue &row : sentRows)
        documents << row.toObject().value(t.voucherLabel()).toString();
    QCOMPARE(documents, (QStringList{"7", "7", "8"}));
    const QJsonObject first = sentRows.first().toObject();
    // Comparing with QJsonValue checks the type too: "100" as a string would not be equal to the
    // number 100.
    QCOMPARE(first.value(t.dcDebit()), QJsonValue(100));
    QCOMPARE(first.value(t.dcCredit()), QJsonValue(0));
    // The account number "1001" looks like a number but must stay text.
    QVERIFY(first.value(t.bkAccNumber()).isString());
}

void TstDocumentReview::emptyResult()
{
    serveRows(QJsonArray{});
    DocumentReviewPage *page = open();
    QVERIFY(page);
    const AppLocalizations &t = AppLocalizations::of();
    QTRY_VERIFY(page->listArea()->emptyLabel()->isVisible());
    QCOMPARE(page->listArea()->emptyLabel()->text(), t.drEmpty());
    QCOMPARE(page->countLabel()->text(), t.sysCount() + QStringLiteral(": 0"));
    // With no lines there are no totals to show, but the filter bar and the actions stay, so the
    // user can search again.
    QVERIFY(!page->totalsRail()->isVisible());
    QVERIFY(page->toolbar()->isVisible());
    QVERIFY(page->actionBar()->isVisible());
    // Nothing to print: nothing is asked for.
    QVERIFY(press(page->chip(QStringLiteral("print"))));
    QVERIFY(h.app->requestBarrier());
    QCOMPARE(h.app->server.count("POST", api(QStringLiteral("/reports/render-tabular"))), 0);
}

// At level 2 the mark chips and the open chip are hidden altogether, while at level 1 the mark
// chip is there but does nothing.
void TstDocumentReview::readOnlyUserSeesOnlyOutputs()
{
    PermissionGate::setLevelLookup([](const QString &resource, const QString &action) {
        return resource == QLatin1String("documentReview") && action == QLatin1String("Reviewed") ? 2 : 0;
    });
    DocumentReviewPage *page = open();
    QVERIFY(page);
    // A document is selected first, so a hidden chip cannot be explained by an empty selection.
    sheet_test::tapRow(page->listArea(), rowOf(page, 0));
    QStringList shown;
    for (const QString &name : {u"open"_s, u"markReviewed"_s, u"markNotReviewed"_s, u"print"_s, u"excel"_s, u"pdf"_s}) {
        if (page->chip(name)->isVisible())
            shown << name;
    }
    QCOMPARE(shown, (QStringList{"print", "excel", "pdf"}));
}

// Two searches overlap, and the older reply arrives last. The page must keep the documents of the
// newer search, 22 and 23, and never fall back to 21.
void TstDocumentReview::newerSearchWins()
{
    DocumentReviewPage *page = open();
    QVERIFY(page);
    DocumentReviewController *c = page->controller();
    // Set before the first load(), so that its request is the one held back.
    FakeHold held = h.app->server.hold("POST", searchPath);
    serveRows(QJsonArray{line(1, 21)});
    // Not waited for, as this search cannot end before the hold is released.
    fireAndForget(c->load());
    // The second answer is set only once the first request has been caught, which keeps the two
    // searches apart.
    QTRY_COMPARE(held.caught(), 1);
    serveRows(QJsonArray{line(1, 22), line(2, 23)});
    fireAndForget(c->load());
    // The newer search must finish while the older one is still held.
    QTRY_COMPARE(c->groups().size(), 2);
    // From here the old reply can reach the controller. The checks after the barriers show whether
    // it was dropped: one document with number 21 would mean that it was not.
    held.release();
    QVERIFY(h.app->requestBarrier());
    QVERIFY(h.app->requestBarrier());
    QCOMPARE(c->groups().size(), 2);
    QCOMPARE(c->groups().first().genSanad, 22);
}

// The test class is declared in this .cpp file, so its moc output is included after it.
QTEST_MAIN(TstDocumentReview)
#include "tst_document_review.moc"
