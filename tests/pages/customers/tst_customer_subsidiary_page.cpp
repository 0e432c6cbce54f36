// The subsidiary ledgers and a subsidiary's accounts, opened through the
// route against the fake server and driven as a user does.

#include "customers_harness.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/customers/customer_subsidiary/customer_subsidiary_controller.h"
#include "presentation/pages/customers/customer_subsidiary/customer_subsidiary_details_page.h"
#include "presentation/pages/customers/customer_subsidiary/customer_subsidiary_page.h"
#include "presentation/route_names/customers_route_names.h"
#include "presentation/shared/fields/filter_toolbar.h"
#include "presentation/widgets/fields/system_switch_tile.h"
#include "presentation/widgets/fields/toggle_switch.h"
#include "presentation/widgets/list/record_cards_model.h"
#include "presentation/widgets/sheets/bottom_sheet.h"

#include <QFileInfo>
#include <QLabel>
#include <QToolButton>
#include <QtTest>

namespace {
// Drives the subsidiary ledgers page through the real router against a fake HTTP server, then
// checks the cards, footer totals, requests and navigation that result. A test builds its rows
// with subsidiary(), hands them to open(), and acts through mouse and key events rather than by
// calling the controller. Answers for paths reached later, such as the accounts or the export, are
// registered before the click that needs them. All tests share one harness, which is reset before
// each of them, so the request counts they compare cover that test alone.
const QString kSubsidiaries = api("/reports/ledgers/subsidiaries");
const QString kDetails = api("/reports/ledgers/details");

// Builds one row as the server would send it. Both the ledger list and the accounts list use it,
// so a test can feed either endpoint. The pairs are currency id and balance; in these tests 1
// shows as USD, 2 as EUR and 3 as AED.
QJsonObject subsidiary(const QJsonValue &id, const QString &name, int count, const QList<QPair<int, double>> &balances)
{
    QJsonArray summaries;
    for (const auto &[currency, balance] : balances)
        summaries.append(QJsonObject{{"cry", currency}, {"balance", balance}});
    QJsonObject row{{"name", name}, {"detailCount", count}, {"currencySummaries", summaries}};
    // A null id leaves the key out altogether instead of sending a JSON null, which is how
    // rowWithoutIdUsesItsPosition gets its row.
    if (!id.isNull())
        row.insert("id", id);
    return row;
}
} // namespace

// Qt Test runs the private slots in declaration order, except initTestCase, init, cleanup and
// cleanupTestCase, which it calls around them, and the _data slot, which feeds the test of the
// same name. Helpers must stay outside the slots section or they could be run as tests.
class TstCustomerSubsidiaryPage : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Expected values are written out as plain text, so the default locale is pinned before
        // the harness starts rather than taken from the machine.
        QLocale::setDefault(QLocale(QStringLiteral("en_US")));
        h.start();
    }
    void init() { h.reset(); }
    void cleanup() { h.cleanup(); }
    void cleanupTestCase() { h.tearDown(); }

    void initialSwitchesListEverything();
    void switchesNarrowCurrenciesAndRows();
    void rowWithoutIdUsesItsPosition();
    void footerMarksWhatItLeftOut();
    void customersOpenTheList();
    void otherSubsidiaryOpensItsAccounts_data();
    void otherSubsidiaryOpensItsAccounts();
    void exportSharesTheFile();

private:
    // Registers the rows before navigating, since the page asks for them as it opens. Returns null
    // if the route is refused, the current page has another type or loading does not finish, so
    // callers must QVERIFY the result before using it.
    CustomerSubsidiaryPage *open(const QJsonArray &rows)
    {
        h.app->server.setRoute("GET", kSubsidiaries, FakeReply::json(rows));
        if (!Router::instance().toNamed(CustomersRoutes::customerSubsidiary))
            return nullptr;
        auto *page = qobject_cast<CustomerSubsidiaryPage *>(Router::instance().currentPage());
        // Both conditions matter: loading() alone could be false before the request has gone out,
        // and the request count alone is reached before the rows are in place.
        if (!page || !QTest::qWaitFor([&] {
                return h.app->server.count("GET", kSubsidiaries) >= 1 && !page->controller()->loading();
            }))
            return nullptr;
        return page;
    }

    // Clicks the middle of the card at a visible index, not at a subsidiary id. The tests use this
    // to expand a card before reading its lines or pressing its open button.
    static void tap(CustomerSubsidiaryPage *page, int row)
    {
        QTest::mouseClick(page->listArea()->view()->viewport(), Qt::LeftButton, {},
                          sheet_test::rowRect(page->listArea(), row).center());
    }

    // Flattens the card's lines to "label=value" in display order, for example "USD=300", so one
    // comparison covers currencies, values, order and missing lines.
    static QStringList lineValues(const RecordCard &card)
    {
        QStringList out;
        for (const RecordCardLine &line : card.lines)
            out << line.label + QLatin1Char('=') + line.value;
        return out;
    }

    CustomersHarness h;
};

// With the switches untouched, no row and no currency is filtered out, even one the row never
// mentioned.
void TstCustomerSubsidiaryPage::initialSwitchesListEverything()
{
    CustomerSubsidiaryPage *page = open({subsidiary(1, "Customers", 12, {{1, 300}}),
                                         subsidiary(2, "Partners", 3, {{1, 0}})});
    QVERIFY(page);
    const RecordedRequest request = h.app->server.requests("GET", kSubsidiaries).first();
    QCOMPARE(request.query.queryItemValue("ledgerIds"), QStringLiteral("32"));
    QCOMPARE(request.query.queryItemValue("periodId"), QStringLiteral("9"));
    QCOMPARE(page->filterToolbar()->summary(), AppLocalizations::of().clShowAllCurrencies());
    QCOMPARE(page->cards()->rowCount(), 2);
    const AppLocalizations &t = AppLocalizations::of();
    QCOMPARE(page->cards()->card(1).subtitle,
             t.cgCode() + QStringLiteral(": 2 \u00B7 ") + t.sysCount() + QStringLiteral(": 3"));
    tap(page, 1);
    // Every currency, zero balances included, in slate.
    const RecordCard card = page->cards()->card(1);
    // Only USD was sent for this row, yet EUR and AED appear with a zero.
    QCOMPARE(lineValues(card), (QStringList{"USD=0", "EUR=0", "AED=0"}));
    QCOMPARE(int(card.lines.first().tone), int(CardTone::muted));
}

// Flips the two filter switches one after the other, because they act on different things: one on
// the currency lines, the other on the rows.
void TstCustomerSubsidiaryPage::switchesNarrowCurrenciesAndRows()
{
    CustomerSubsidiaryPage *page = open({subsidiary(1, "Customers", 12, {{1, 300}, {3, -20}}),
                                         subsidiary(2, "Partners", 3, {{1, 0}})});
    QVERIFY(page);
    QTest::mouseClick(page->filterToolbar()->filterBox(), Qt::LeftButton);
    BottomSheet *sheet = page->filterToolbar()->sheet();
    QVERIFY(sheet);
    // The tiles are told apart by position alone: index 0 controls zero balances and index 1
    // controls all currencies. Adding or reordering a switch in the sheet breaks this test.
    const QList<SystemSwitchTile *> tiles = sheet->findChildren<SystemSwitchTile *>();
    QCOMPARE(tiles.size(), 2);
    QTest::mouseClick(tiles.at(1)->toggle(), Qt::LeftButton); // all currencies off
    QCOMPARE(page->filterToolbar()->summary(), AppLocalizations::of().dcFilters());
    // USD and AED remain because the rows hold 300 and -20 in them; EUR has no balance anywhere
    // and drops out.
    QCOMPARE(page->controller()->activeCurrencies().size(), 2);
    tap(page, 0);
    // The sign is carried by the tone, not the text: -20 reads as 20 in the positive tone, while
    // 300 is in the negative one.
    QCOMPARE(lineValues(page->cards()->card(0)), (QStringList{"USD=300", "AED=20"}));
    QCOMPARE(int(page->cards()->card(0).lines.at(0).tone), int(CardTone::negative));
    QCOMPARE(int(page->cards()->card(0).lines.at(1).tone), int(CardTone::positive));
    QCOMPARE(page->cards()->rowCount(), 2);
    // Partners holds only a zero, so it survives the currency switch above and goes only now.
    QTest::mouseClick(tiles.at(0)->toggle(), Qt::LeftButton); // hide zero balances
    QCOMPARE(page->cards()->rowCount(), 1);
    QCOMPARE(page->cards()->card(0).title, QStringLiteral("Customers"));
    // Still one request after both switches, so filtering works on rows already loaded.
    QCOMPARE(h.app->server.count("GET", kSubsidiaries), 1);
}

// A balance no double holds whole shows the dash in its own line and is left
// out of its currency's total, marked " *" with its note as the tool tip.
void TstCustomerSubsidiaryPage::footerMarksWhatItLeftOut()
{
    // USD gets 300 plus the unreadable 1e308, and EUR gets 7 plus 5, so one total is marked and
    // the other stays plain.
    CustomerSubsidiaryPage *page = open({subsidiary(1, "Customers", 12, {{1, 300}, {2, 7}}),
                                         subsidiary(2, "Partners", 3, {{1, 1e308}, {2, 5}})});
    QVERIFY(page);
    tap(page, 1);
    QCOMPARE(lineValues(page->cards()->card(1)), (QStringList{"USD=\u2014", "EUR=5", "AED=0"}));
    const QString note = QStringLiteral("* 1 figure the server sent cannot be read; it is left out of this total.");
    QMap<QString, QLabel *> byLabel;
    // Each total is rich text starting with its currency label. The part before the first tag,
    // stripped of the Unicode isolate marks U+2068 and U+2069, becomes the key; with the marks
    // left in, the lookup by "USD" would miss.
    for (QLabel *label : page->footer()->findChildren<QLabel *>(QStringLiteral("plTotal")))
        byLabel.insert(label->text().section(QLatin1Char('<'), 0, 0).remove(QChar(0x2068)).remove(QChar(0x2069)),
                       label);
    QLabel *usd = byLabel.value(QStringLiteral("USD"));
    QLabel *eur = byLabel.value(QStringLiteral("EUR"));
    QVERIFY2(usd && eur, qPrintable(QStringList(byLabel.keys()).join(QLatin1Char('|'))));
    // The surrounding angle brackets pin the whole figure, so a longer number ending in 300 would
    // not pass.
    QVERIFY2(usd->text().contains(QStringLiteral(">300 *<")), qPrintable(usd->text()));
    QCOMPARE(usd->toolTip(), note);
    QVERIFY2(eur->text().contains(QStringLiteral(">12<")), qPrintable(eur->text()));
    QCOMPARE(eur->toolTip(), QString());
}

// The second row stands at zero-based position 1, which serves as its code and its expansion key.
// It must not be taken for a real id: pressing open stays on this route and requests no accounts,
// although the row with id 1 leads to the customers list.
void TstCustomerSubsidiaryPage::rowWithoutIdUsesItsPosition()
{
    CustomerSubsidiaryPage *page = open({subsidiary(1, "Customers", 1, {{1, 5}}),
                                         subsidiary(QJsonValue::Null, "Loose", 0, {{1, 5}})});
    QVERIFY(page);
    QVERIFY(page->cards()->card(1).subtitle.startsWith(AppLocalizations::of().cgCode() + QStringLiteral(": 1 ")));
    tap(page, 1);
    QVERIFY(page->controller()->isExpanded(1));
    CustomersHarness::pressCardButton(page->listArea(), 1, QStringLiteral("open"));
    QCOMPARE(Router::instance().currentRoute(), CustomersRoutes::customerSubsidiary);
    QVERIFY(!page->detailsPage());
    QCOMPARE(h.app->server.count("GET", kDetails), 0);
}

// The row with id 1 leaves for the customers page instead of opening the accounts page as other
// subsidiaries do.
void TstCustomerSubsidiaryPage::customersOpenTheList()
{
    h.app->server.setRoute("GET", api("/reports/ledgers/subsidiaries/detail"), FakeReply::json(QJsonArray{}));
    CustomerSubsidiaryPage *page = open({subsidiary(1, "Customers", 1, {{1, 5}})});
    QVERIFY(page);
    tap(page, 0);
    CustomersHarness::pressCardButton(page->listArea(), 0, QStringLiteral("open"));
    QCOMPARE(Router::instance().currentRoute(), CustomersRoutes::customersPage);
}

// Qt calls this after initTestCase, so the localized title can be read here. The second row
// expects that general title in place of the row's own name.
void TstCustomerSubsidiaryPage::otherSubsidiaryOpensItsAccounts_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("title");
    QTest::newRow("named") << "Partners" << "Partners";
    QTest::newRow("unnamed") << "" << AppLocalizations::of().clShowSubsidiary();
}

// Follows a subsidiary's id from its card into the accounts request, then back out with Escape.
void TstCustomerSubsidiaryPage::otherSubsidiaryOpensItsAccounts()
{
    QFETCH(QString, name);
    QFETCH(QString, title);
    h.app->server.setRoute("GET", kDetails,
                           FakeReply::json(QJsonArray{subsidiary(501, "Reza", 0, {{1, -70}, {2, 0}}),
                                                      subsidiary(502, "Nima", 0, {{2, 0}})}));
    CustomerSubsidiaryPage *page = open({subsidiary(3, name, 2, {{1, -70}})});
    QVERIFY(page);
    tap(page, 0);
    CustomersHarness::pressCardButton(page->listArea(), 0, QStringLiteral("open"));
    QTRY_VERIFY(page->detailsPage());
    CustomerSubsidiaryDetailsPage *details = page->detailsPage();
    QCOMPARE(details->titleLabel()->text(), title);
    QTRY_COMPARE(details->cards()->rowCount(), 2);
    // Taking the first request is sound here because the two cards above can only come from its
    // answer.
    const RecordedRequest request = h.app->server.requests("GET", kDetails).first();
    QCOMPARE(request.query.queryItemValue("subsidiaryIds"), QStringLiteral("3"));
    QCOMPARE(request.query.queryItemValue("ledgerIds"), QStringLiteral("32"));
    QCOMPARE(details->cards()->card(0).subtitle, QStringLiteral("501"));
    // Account 501 was sent with EUR 0 too, but only the non-zero USD line is kept. Account 502 has
    // nothing but a zero, so it stays listed with a dash.
    QCOMPARE(lineValues(details->cards()->card(0)), QStringList{"USD=70"});
    QCOMPARE(details->cards()->card(1).lines.first().value, QStringLiteral("\u2014"));
    // Closing returns to the ledgers without a reload.
    QTest::keyClick(details, Qt::Key_Escape);
    QTRY_VERIFY(!page->detailsPage());
    QCOMPARE(h.app->server.count("GET", kSubsidiaries), 1);
}

void TstCustomerSubsidiaryPage::exportSharesTheFile()
{
    CustomerSubsidiaryPage *page = open({subsidiary(1, "Customers", 1, {{1, 5}})});
    QVERIFY(page);
    const QString path = api("/exports/ledgers/subsidiaries");
    // The body is only a placeholder; the test checks the name and suffix of the shared file, not
    // its contents.
    h.app->server.setRoute("GET", path, FakeReply::raw("PK xlsx", 200, "application/octet-stream"));
    QTest::mouseClick(page->exportButton(), Qt::LeftButton);
    // The share sheet is reached only once the download has been answered, hence the retrying
    // comparison.
    QTRY_COMPARE(h.app->plugins.shareSheet->calls.size(), 1);
    const RecordedRequest request = h.app->server.requests("GET", path).first();
    QCOMPARE(request.query.queryItemValue("format"), QStringLiteral("0"));
    QCOMPARE(request.query.queryItemValue("ledgerIds"), QStringLiteral("32"));
    const QFileInfo file(h.app->plugins.shareSheet->calls.first().paths.value(0));
    QVERIFY2(file.fileName().startsWith(QStringLiteral("ledger_32_subsidiaries_")), qPrintable(file.fileName()));
    QCOMPARE(file.suffix(), QStringLiteral("xlsx"));

    // Replaces the earlier answer for the same path, so a second press on the same page meets a
    // 500 and must show the failure message.
    h.app->server.setRoute("GET", path, FakeReply::json(QJsonObject{{"message", "no"}}, 500));
    QTest::mouseClick(page->exportButton(), Qt::LeftButton);
    QTRY_VERIFY(h.snacks().contains(AppLocalizations::of().dcExportFailed()));
}

// The moc include below is needed because the Q_OBJECT class is defined in this source file, not
// in a header.
QTEST_MAIN(TstCustomerSubsidiaryPage)
#include "tst_customer_subsidiary_page.moc"
