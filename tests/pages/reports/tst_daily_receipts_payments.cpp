// The daily receipts and payments report opened through its route against
// the fake server: the query, the filter checks, the split into sides and
// their totals, the cards, print and the export of each side.

#include "reports_harness.h"

#include "core/calendar/calendar_prefs.h"
#include "kovra_app_controller.h"
#include "l10n/app_localizations.h"
#include "l10n/localization_scope.h"
#include "presentation/pages/reports/daily_receipts_payments/daily_receipts_payments_controller.h"
#include "presentation/pages/reports/daily_receipts_payments/daily_receipts_payments_page.h"
#include "presentation/route_names/reports_route_names.h"
#include "presentation/shared/connection/server_connection.h"
#include "presentation/shared/fields/action_chip.h"
#include "presentation/shared/fields/filter_toolbar.h"
#include "presentation/shared/report/report_kit.h"
#include "presentation/shared/report/report_frame.h"
#include "presentation/widgets/fields/ops_choice_bar.h"
#include "presentation/widgets/fields/system_switch_tile.h"
#include "presentation/widgets/fields/toggle_switch.h"
#include "presentation/widgets/list/record_cards_model.h"
#include "presentation/widgets/list/record_list_area.h"
#include "utils/current_period_cache.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QtTest>

namespace {
// The same constants set the answers in init() and select the recorded requests in the tests, so a
// changed path has to be changed here only.
const QString kDaily = api(QStringLiteral("/reports/treasuries/daily"));
const QString kExport = api(QStringLiteral("/exports/treasuries/daily"));
const QString kPrint = api(QStringLiteral("/reports/render-tabular"));

// Builds one report row as the server sends it. Currency and amount come in as QJsonValue so that
// a test can pass a number or a text such as "1,250". The remark is made from the reference, and
// the place stays empty, which the card test relies on when it counts the lines shown.
QJsonObject line(const QString &type, const QJsonValue &currency, const QJsonValue &amount, const QString &createdAt,
                 const QString &reference)
{
    QJsonObject row{{"report_type", type}, {"amount", amount}, {"created_at", createdAt}, {"referenceId", reference},
                    {"remark", "note " + reference}, {"receivePayFrom", "Ali"}, {"receivePayPlace", ""}};
    // An undefined currency leaves the key out altogether, which is a different case from a null
    // or a 0.
    if (!currency.isUndefined())
        row.insert("currencyId", currency);
    return row;
}

// Turns the totals into plain pairs that QCOMPARE can compare as a list. The order is kept, so a
// comparison checks the order of the currencies along with the sums.
QList<QPair<qint64, double>> sums(const QList<DailyCurrencyTotal> &totals)
{
    QList<QPair<qint64, double>> out;
    for (const DailyCurrencyTotal &total : totals)
        out.append({total.currencyId, total.total.value()});
    return out;
}

// One day with four receipts, one payment and one row of neither side. The counts, totals, card
// positions and printed rows in the tests all follow from these six rows: USD receipts are 5.5 + 2
// = 7.5, EUR receipts 1250, and the receipts in order are 11, 13, 15 and 16. A row added, moved or
// changed here shifts those expectations.
QJsonArray dayRows()
{
    return QJsonArray{line("receive_cash", 3, "1,250", "2025-03-04T10:15:30Z", "11"),
                      line("pay_bank", 1, -20, "2025-03-04T11:00:00Z", "12"),
                      line("receive_cheque", 1, 5.5, "2025-03-04", "13"),
                      line("transfer", 1, 99, "2025-03-04T12:00:00Z", "14"),
                      line("receive_bank", QJsonValue::Undefined, 7, "2025-03-04T13:00:00Z", "15"),
                      line("receive_cash", 1, 2, "2025-03-04T14:00:00Z", "16")};
}
} // namespace

// Each test opens the page, acts on it through its widgets or its controller, then checks the
// requests the fake server recorded and what the page shows. A function ending in _data supplies
// the rows for the test of the same name.
class TstDailyReceiptsPayments : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { h.start(); }
    void init();
    void cleanup() { h.tidy(); }
    void cleanupTestCase() { h.finish(); }

    void defaultsAskForEveryType();
    void typeChips_data();
    void typeChips();
    void currencyFilter_data();
    void currencyFilter();
    void sidesSplitAndTotal();
    void unreadableAmountMarksItsPill();
    void tabCountsInTheLanguagesDigits();
    void cardsShowTheTimeWhenThereIsOne();
    void printBothSidesAsOneTable();
    void exportEachSide_data();
    void exportEachSide();
    void resetRestoresTheFilters();
    void keysPressTheToolbar_data();
    void keysPressTheToolbar();

private:
    // One harness serves the whole class from initTestCase() to cleanupTestCase(), so whatever a
    // test changes in it lasts until init() sets it up again.
    ReportPageHarness<DailyReceiptsPaymentsPage> h{ReportsRoutes::dailyReceiptsPayments};
};

// Qt Test runs this before each test and before each data row, so the request counts in the tests
// start from nothing and the default answers are back in place even after a test has put in its
// own.
void TstDailyReceiptsPayments::init()
{
    h.reset();
    // The period cache is reached through ReportKit and not owned by the harness. Left filled by
    // an earlier test, it could answer in place of the server and upset the count of period
    // requests.
    ReportKit::periodCache().resetForTest();
    h.setCurrencies({{1, "USD"}, {3, "EUR"}});
    FakeServer &s = h.app->server;
    // Of the two periods the tests expect the one with status 0, id 9, in the queries, although it
    // comes second in the answer.
    s.setRoute("GET", api(QStringLiteral("/periods")),
               FakeReply::json(QJsonArray{QJsonObject{{"id", 4}, {"status", 1}}, QJsonObject{{"id", 9}, {"status", 0}}}));
    s.setRoute("GET", kDaily, FakeReply::json(dayRows()));
    // The tests look at the export's query and at the name of the shared file, not at these bytes.
    s.setRoute("GET", kExport, FakeReply::raw("PK\x03\x04", 200, "application/octet-stream"));
    s.setRoute("POST", kPrint, FakeReply::raw("<html><body>table</body></html>", 200, "text/html"));
}

// Opening the page loads once, without a press of Show, and the query carries the default filters:
// today, the connected branch, the period and all six types.
void TstDailyReceiptsPayments::defaultsAskForEveryType()
{
    QVERIFY(h.open());
    const QList<RecordedRequest> sent = h.app->server.requests("GET", kDaily);
    QCOMPARE(sent.size(), qsizetype(1));
    const QUrlQuery q = sent.first().query;
    QCOMPARE(q.queryItemValue("date"), CalendarPrefs::toApiDate(RegisterController::today()));
    QCOMPARE(q.queryItemValue("branchId"), QString::number(ServerConnection::brid()));
    QCOMPARE(q.queryItemValue("periodId"), QStringLiteral("9"));
    // Decoded fully, so the comparison holds whether the commas travel as they are or
    // percent-encoded.
    QCOMPARE(q.queryItemValue("receiveTypes", QUrl::FullyDecoded),
             QStringLiteral("receive_cash,receive_bank,receive_cheque"));
    QCOMPARE(q.queryItemValue("payTypes", QUrl::FullyDecoded), QStringLiteral("pay_cash,pay_bank,pay_cheque"));
    // With all currencies on, the key is left out, not sent empty.
    QVERIFY(!q.hasQueryItem("CurrencyIds"));
    // The period is asked for anew before the report.
    QCOMPARE(h.app->server.requests().last().path, kDaily);
    // One period request in all, together with the report being the last request, shows that the
    // period came first.
    QCOMPARE(h.app->server.count("GET", api(QStringLiteral("/periods"))), 1);
}

// "off" lists the chips to switch off; the other two columns are the type lists expected in the
// query. A row with both of them empty tells typeChips() to expect a refusal instead of a request.
void TstDailyReceiptsPayments::typeChips_data()
{
    QTest::addColumn<QStringList>("off");
    QTest::addColumn<QString>("receiveTypes");
    QTest::addColumn<QString>("payTypes");
    QTest::newRow("all payment types off") << QStringList{"pay_cash", "pay_bank", "pay_cheque"}
                                           << "receive_cash,receive_bank,receive_cheque" << "";
    // Taking one type out leaves the others in the order they had.
    QTest::newRow("one off, then the order of choosing") << QStringList{"receive_cash"} << "receive_bank,receive_cheque"
                                                       << "pay_cash,pay_bank,pay_cheque";
    QTest::newRow("every type off") << QStringList{"receive_cash", "receive_bank", "receive_cheque", "pay_cash",
                                                   "pay_bank", "pay_cheque"}
                                    << QString() << QString();
}

// Switches chips off in the filter sheet and presses Show. One side may be empty as long as the
// other has a type; with both empty the page shows a message and sends nothing.
void TstDailyReceiptsPayments::typeChips()
{
    QFETCH(QStringList, off);
    QFETCH(QString, receiveTypes);
    QFETCH(QString, payTypes);
    QVERIFY(h.open());
    QWidget *sheet = h.openFilterSheet();
    QVERIFY(sheet);
    for (const QString &type : off) {
        auto *chip = sheet->findChild<QPushButton *>(QStringLiteral("drpType_") + type);
        QVERIFY(chip);
        // The click toggles, so it switches a type off only if the chip starts out checked.
        QVERIFY(chip->isChecked());
        QTest::mouseClick(chip, Qt::LeftButton);
    }
    h.pressSheetShow();
    // The count stays at the 1 from opening the page, and the four receipts of that first load are
    // still there: a refused load does not clear the list.
    if (receiveTypes.isEmpty() && payTypes.isEmpty()) {
        QTRY_COMPARE(h.snacks(), QStringList{AppLocalizations::of().rptSelectType()});
        QCOMPARE(h.app->server.count("GET", kDaily), 1);
        QCOMPARE(h.controller()->receipts().size(), qsizetype(4));
        return;
    }
    // The load on opening is the first request, the one from Show the second.
    QTRY_COMPARE(h.app->server.count("GET", kDaily), 2);
    QVERIFY(h.waitIdle());
    const QUrlQuery q = h.app->server.requests("GET", kDaily).last().query;
    // queryItemValue() gives an empty text for an absent key too, so the presence of payTypes is
    // checked by itself. With all payment types off the key is still sent, with nothing in it.
    QVERIFY(q.hasQueryItem("payTypes"));
    QCOMPARE(q.queryItemValue("receiveTypes", QUrl::FullyDecoded), receiveTypes);
    QCOMPARE(q.queryItemValue("payTypes", QUrl::FullyDecoded), payTypes);
}

// An empty currency means that "all currencies" is switched off and none is picked in its place.
// The column is called export_ because export is a C++ keyword.
void TstDailyReceiptsPayments::currencyFilter_data()
{
    QTest::addColumn<QString>("currency");
    QTest::addColumn<bool>("export_");
    QTest::newRow("none chosen, load") << "" << false;
    QTest::newRow("none chosen, export") << "" << true;
    QTest::newRow("EUR chosen") << "EUR" << false;
}

// Switches "all currencies" off, then tries a load or an export. Without a chosen currency both
// are refused with the same message before any request goes out; with EUR chosen the load carries
// its id.
void TstDailyReceiptsPayments::currencyFilter()
{
    QFETCH(QString, currency);
    QFETCH(bool, export_);
    const AppLocalizations &t = AppLocalizations::of();
    QVERIFY(h.open());
    QWidget *sheet = h.openFilterSheet();
    QVERIFY(sheet);
    QTest::mouseClick(sheet->findChild<SystemSwitchTile *>(QStringLiteral("drpAllCurrencies"))->toggle(),
                      Qt::LeftButton);
    QVERIFY(!h.controller()->allCurrencies());
    // The choice is made by the shown name, as a user would make it; the query further down has to
    // carry the id that belongs to it.
    if (!currency.isEmpty())
        QVERIFY(sheet_test::choose(sheet_test::searchSelect(sheet, t.homeCurrency()), currency));
    // The sheet is closed without pressing Show, so the export has to judge the filter as it
    // stands in the controller, not as it was when the list was last loaded.
    if (export_) {
        sheet_test::closeAll();
        h.pressChip(QStringLiteral("exportReceive"));
        QTRY_COMPARE(h.snacks(), QStringList{t.rptSelectCurrency()});
        QCOMPARE(h.app->server.count("GET", kExport), 0);
        return;
    }
    h.pressSheetShow();
    // The single request counted is the one from opening the page.
    if (currency.isEmpty()) {
        QTRY_COMPARE(h.snacks(), QStringList{t.rptSelectCurrency()});
        QCOMPARE(h.app->server.count("GET", kDaily), 1);
        return;
    }
    QTRY_COMPARE(h.app->server.count("GET", kDaily), 2);
    QVERIFY(h.waitIdle());
    // EUR was given id 3 in init(), and the query carries the id, not the name.
    QCOMPARE(h.app->server.requests("GET", kDaily).last().query.queryItemValue("CurrencyIds"), QStringLiteral("3"));
    // The toolbar names the date and the currency. The types do not appear in it here, where all
    // six are chosen.
    QCOMPARE(h.page()->frame()->toolbar()->summary(),
             CalendarPrefs::displayApiDate(h.controller()->date()) + QStringLiteral(" \u00B7 EUR"));
}

// Follows the rows of dayRows() from the answer to the controller's two lists, the tab chips, the
// total pills and the cards, first for the receipts and then for the payments.
void TstDailyReceiptsPayments::sidesSplitAndTotal()
{
    const AppLocalizations &t = AppLocalizations::of();
    QVERIFY(h.open());
    DailyReceiptsPaymentsController *c = h.controller();
    // "transfer" is on neither side.
    QCOMPARE(c->receipts().size(), qsizetype(4));
    QCOMPARE(c->payments().size(), qsizetype(1));
    // "1,250" counts 1250; the row without a currency is listed, not totalled; ordered by id.
    QCOMPARE(sums(c->receiptTotals()), (QList<QPair<qint64, double>>{{1, 7.5}, {3, 1250}}));
    // The controller keeps the sign the server sent, -20. Only the display drops it, as the card
    // and the pill of the payments tab show below.
    QCOMPARE(sums(c->paymentTotals()), (QList<QPair<qint64, double>>{{1, -20}}));
    QCOMPARE(h.page()->tabBar()->chips().at(0)->text(), t.rptReceipts() + QStringLiteral(" (4)"));
    QCOMPARE(h.page()->tabBar()->chips().at(1)->text(), t.rptPayments() + QStringLiteral(" (1)"));
    // The pills come in the order of the totals, by currency id, so USD (1) stands before EUR (3).
    const QList<QLabel *> pills = h.page()->totals()->findChildren<QLabel *>(QStringLiteral("drpTotalPill"));
    QCOMPARE(pills.size(), qsizetype(2));
    // U+200E is the invisible left-to-right mark. It is taken out so that the comparison is about
    // the visible text.
    QCOMPARE(sheet_test::shownText(pills.at(0)->text()).remove(QChar(0x200E)), QStringLiteral("USD: 7.5"));
    QCOMPARE(sheet_test::shownText(pills.at(1)->text()).remove(QChar(0x200E)), QStringLiteral("EUR: 1,250"));
    QCOMPARE(h.page()->cards()->rowCount(), 4);

    // The tab switch refills the cards from the payments: the four rows become one.
    QTest::mouseClick(h.page()->tabBar()->chips().at(1), Qt::LeftButton);
    QCOMPARE(c->tabIndex(), int(DailyReceiptsPaymentsController::paymentsTab));
    QCOMPARE(h.page()->cards()->rowCount(), 1);
    QCOMPARE(h.page()->cards()->card(0).amount, QStringLiteral("20 USD"));
    QCOMPARE(h.page()->frame()->countLabel()->text(), t.sysCount() + QStringLiteral(": 1"));
    // The pills are looked up again, since those found earlier belonged to the receipts.
    const QList<QLabel *> payPills = h.page()->totals()->findChildren<QLabel *>(QStringLiteral("drpTotalPill"));
    QCOMPARE(payPills.size(), qsizetype(1));
    QCOMPARE(sheet_test::shownText(payPills.first()->text()).remove(QChar(0x200E)), QStringLiteral("USD: 20"));
}

// An amount no double holds whole is left out of its currency's pill, which
// is marked " *" with the note as tool tip; the other currency's pill is whole.
void TstDailyReceiptsPayments::unreadableAmountMarksItsPill()
{
    // Set before the page opens, because opening it sends the request. The USD pill can count only
    // 5 of its two rows, while EUR keeps its 40.
    h.app->server.setRoute("GET", kDaily,
                           FakeReply::json(QJsonArray{line("receive_cash", 1, 5, "2025-03-04T10:00:00Z", "11"),
                                                      line("receive_bank", 1, 1e308, "2025-03-04T11:00:00Z", "12"),
                                                      line("receive_cash", 3, 40, "2025-03-04T12:00:00Z", "13")}));
    QVERIFY(h.open());
    const QList<QLabel *> pills = h.page()->totals()->findChildren<QLabel *>(QStringLiteral("drpTotalPill"));
    QCOMPARE(pills.size(), qsizetype(2));
    QCOMPARE(sheet_test::shownText(pills.at(0)->text()).remove(QChar(0x200E)), QStringLiteral("USD: 5 *"));
    QCOMPARE(pills.at(0)->toolTip(),
             QStringLiteral("* 1 figure the server sent cannot be read; it is left out of this total."));
    QCOMPARE(sheet_test::shownText(pills.at(1)->text()).remove(QChar(0x200E)), QStringLiteral("EUR: 40"));
    // A total with nothing left out has neither the mark nor a tool tip.
    QCOMPARE(pills.at(1)->toolTip(), QString());
}

// The sides' counts read in the digits of the rest of the page.
void TstDailyReceiptsPayments::tabCountsInTheLanguagesDigits()
{
    // A default-constructed QLocale takes the default locale of this moment, so it has to be made
    // before setDefault() below.
    const QLocale before;
    // The texts, the number format and the layout direction are three separate settings. All are
    // switched before the page opens, so it is built under them.
    LocalizationScope::instance()->setLocale(QStringLiteral("fa"));
    QLocale::setDefault(QLocale(KovraAppController::formattingLocaleFor(QStringLiteral("fa"))));
    qApp->setLayoutDirection(Qt::RightToLeft);
    // QVERIFY and QCOMPARE return from the test when they fail. The guard runs on that way out as
    // well, so later tests do not inherit Persian texts, digits or layout.
    const auto restore = qScopeGuard([before] {
        LocalizationScope::instance()->setLocale(QStringLiteral("en"));
        QLocale::setDefault(before);
        qApp->setLayoutDirection(Qt::LeftToRight);
    });
    const AppLocalizations &t = AppLocalizations::of();
    QVERIFY(h.open());
    // U+06F4 and U+06F1 are the Persian digits 4 and 1, the same counts that the English page
    // shows as (4) and (1).
    QCOMPARE(h.page()->tabBar()->chips().at(0)->text(), t.rptReceipts() + QStringLiteral(" (\u06F4)"));
    QCOMPARE(h.page()->tabBar()->chips().at(1)->text(), t.rptPayments() + QStringLiteral(" (\u06F1)"));
}

// Reads the receipt cards as the page fills them. The positions are those within the receipts, not
// within the answer: card 1 is reference 13, because the payment 12 is on the other side.
void TstDailyReceiptsPayments::cardsShowTheTimeWhenThereIsOne()
{
    const AppLocalizations &t = AppLocalizations::of();
    QVERIFY(h.open());
    RecordCardsModel *cards = h.page()->cards();
    QCOMPARE(cards->card(0).title, t.remPayTypeCash());
    // The time is expected as it stands in "2025-03-04T10:15:30Z", with no shift to a local time
    // zone.
    QCOMPARE(cards->card(0).subtitle, QStringLiteral("#11 \u00B7 10:15:30"));
    QCOMPARE(cards->card(0).amount, QStringLiteral("1,250 EUR"));
    // Shorter than a date and a time: no time.
    QCOMPARE(cards->card(1).subtitle, QStringLiteral("#13"));
    QCOMPARE(cards->card(1).title, t.remPayTypeCheque());
    // The row without a currency names it by its id.
    QCOMPARE(cards->card(2).amount, QStringLiteral("7 \u2014"));
    // Only the labels are collected, since the point is which lines a card has. Of account, place
    // and remark, the place is empty in each row.
    QStringList labels;
    for (const RecordCardLine &l : cards->card(0).lines)
        labels << l.label;
    // The empty location is left out.
    QCOMPARE(labels, (QStringList{t.homeAccount(), t.descriptionLabel()}));
    QVERIFY(!cards->card(0).tappable);
}

// Printing sends both sides in one table whichever tab is open, and the answer ends up in the
// share sheet.
void TstDailyReceiptsPayments::printBothSidesAsOneTable()
{
    const AppLocalizations &t = AppLocalizations::of();
    QVERIFY(h.open());
    h.pressChip(QStringLiteral("print"));
    // Waiting for the share sheet also makes sure that the POST has been recorded before first()
    // reads it.
    QTRY_COMPARE(h.app->plugins.shareSheet->calls.size(), 1);
    const QJsonObject body = h.app->server.requests("POST", kPrint).first().json().toObject();
    QCOMPARE(body.value("title").toString(), t.homeDailyReceiptsPayments());
    QCOMPARE(body.value("columns").toArray().size(), qsizetype(9));
    const QJsonArray rows = body.value("rows").toArray();
    // Four receipts and one payment; the "transfer" row is not printed.
    QCOMPARE(rows.size(), qsizetype(5));
    QStringList sections;
    // A row is an object keyed by column title, and the name of its side is stored under the empty
    // title.
    for (const QJsonValue &row : rows)
        sections << row.toObject().value(QString()).toString();
    QCOMPARE(sections, (QStringList{t.rptReceipts(), t.rptReceipts(), t.rptReceipts(), t.rptReceipts(), t.rptPayments()}));
    QCOMPARE(rows.at(0).toObject().value(t.bkTime()).toString(), QStringLiteral("10:15:30"));
    // A short "createdAt" is printed whole.
    QCOMPARE(rows.at(1).toObject().value(t.bkTime()).toString(), QStringLiteral("2025-03-04"));
    // toInteger() falls back to 0 for a text, so this passes only if "1,250" was turned into a
    // JSON number.
    QCOMPARE(rows.at(0).toObject().value(t.homeAmount()).toInteger(), qint64(1250));
    // The payment of -20 is printed without its sign, as on its card.
    QCOMPARE(rows.at(4).toObject().value(t.homeAmount()).toInteger(), qint64(20));
    QCOMPARE(rows.at(0).toObject().value(t.homeCurrency()).toString(), QStringLiteral("EUR"));
}

// Each side has its own chip, and the side goes into both the query and the file name.
void TstDailyReceiptsPayments::exportEachSide_data()
{
    QTest::addColumn<QString>("chip");
    QTest::addColumn<QString>("side");
    QTest::newRow("receipts") << "exportReceive" << "receive";
    QTest::newRow("payments") << "exportPay" << "pay";
}

// Presses one export chip and checks that exactly one export request went out, with the side and
// the period, and that the shared file is named after the side and the date.
void TstDailyReceiptsPayments::exportEachSide()
{
    QFETCH(QString, chip);
    QFETCH(QString, side);
    QVERIFY(h.open());
    h.pressChip(chip);
    QTRY_COMPARE(h.app->plugins.shareSheet->calls.size(), 1);
    const QList<RecordedRequest> sent = h.app->server.requests("GET", kExport);
    QCOMPARE(sent.size(), qsizetype(1));
    QCOMPARE(sent.first().query.queryItemValue("side"), side);
    QCOMPARE(sent.first().query.queryItemValue("format"), QStringLiteral("0"));
    QCOMPARE(sent.first().query.queryItemValue("periodId"), QStringLiteral("9"));
    const QString file = h.sharedFileName();
    // The digits at the end differ from run to run, hence a pattern and not a fixed name. For the
    // payments of 2025-03-04 it accepts daily_pay_2025-03-04_17.xlsx, for example.
    const QString pattern = QStringLiteral("^daily_%1_%2_\\d+\\.xlsx$").arg(side, h.controller()->date());
    QVERIFY2(QRegularExpression(pattern).match(file).hasMatch(), qPrintable(file));
}

// Changes the date and the order of the types, then checks that reset brings back both and loads
// again.
void TstDailyReceiptsPayments::resetRestoresTheFilters()
{
    QVERIFY(h.open());
    DailyReceiptsPaymentsController *c = h.controller();
    c->setDate(QStringLiteral("2025-01-02"));
    // Switching a type off and on again moves it to the end of the list, since the types are kept
    // in the order of choosing. That gives reset an order to restore, not just a set.
    c->setTypeChosen(QStringLiteral("receive_cash"), false);
    c->setTypeChosen(QStringLiteral("receive_cash"), true);
    QCOMPARE(c->receiveTypes(), (QStringList{"receive_bank", "receive_cheque", "receive_cash"}));
    h.pressChip(QStringLiteral("reset"));
    // Opening and reset make two loads, so the setters above are expected to change the filters
    // without loading.
    QTRY_COMPARE(h.app->server.count("GET", kDaily), 2);
    QVERIFY(h.waitIdle());
    QCOMPARE(c->date(), CalendarPrefs::toApiDate(RegisterController::today()));
    QCOMPARE(c->receiveTypes(), DailyReceiptsPaymentsController::receiveValues());
    QCOMPARE(h.app->server.requests("GET", kDaily).last().query.queryItemValue("receiveTypes", QUrl::FullyDecoded),
             QStringLiteral("receive_cash,receive_bank,receive_cheque"));
}

// Key and modifiers travel as int and are cast back in the test. An empty side marks the print
// row, whose request is a POST; the export rows are GETs.
void TstDailyReceiptsPayments::keysPressTheToolbar_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("side");
    QTest::newRow("Ctrl+P prints") << int(Qt::Key_P) << int(Qt::ControlModifier) << kPrint << "";
    QTest::newRow("Ctrl+E exports the receipts") << int(Qt::Key_E) << int(Qt::ControlModifier) << kExport << "receive";
    QTest::newRow("Ctrl+Shift+E exports the payments")
        << int(Qt::Key_E) << int(Qt::ControlModifier | Qt::ShiftModifier) << kExport << "pay";
}

// Presses a key combination with the focus inside the page and expects the same request that the
// matching toolbar chip would send.
void TstDailyReceiptsPayments::keysPressTheToolbar()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, path);
    QFETCH(QString, side);
    QVERIFY(h.open());
    // Keys go to the focus widget of the active window. Without the activation and the wait for a
    // focus inside the page, the key press could reach nothing.
    h.root.activateWindow();
    h.page()->listArea()->setFocus();
    QTRY_VERIFY(QApplication::focusWidget() && h.page()->isAncestorOf(QApplication::focusWidget()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QTRY_COMPARE(h.app->plugins.shareSheet->calls.size(), 1);
    const QList<RecordedRequest> sent = h.app->server.requests(side.isEmpty() ? "POST" : "GET", path);
    QCOMPARE(sent.size(), qsizetype(1));
    if (!side.isEmpty())
        QCOMPARE(sent.first().query.queryItemValue("side"), side);
}

// Supplies main() with a QApplication, which the widgets need. The .moc file is included after it
// because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TstDailyReceiptsPayments)
#include "tst_daily_receipts_payments.moc"
