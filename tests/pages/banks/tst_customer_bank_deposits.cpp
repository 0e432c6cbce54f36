// The customers' bank deposits register through its route, against the fake
// server, and the bank statement import it opens.

#include "bank_register_fixture.h"
#include "core/calendar/calendar_prefs.h"
#include "presentation/route_names/banks_route_names.h"
#include "presentation/pages/banks/customer_bank_deposits/banks_import_body_state.h"
#include "presentation/pages/banks/customer_bank_deposits/banks_import_sheet.h"
#include "presentation/pages/banks/customer_bank_deposits/customer_bank_deposits_page.h"
#include "presentation/shared/fields/filter_toolbar.h"
#include "presentation/shared/fields/show_button.h"
#include "presentation/widgets/custom_button.h"
#include "presentation/widgets/fields/system_search_select.h"
#include "presentation/widgets/fields/system_text_field.h"
#include "presentation/widgets/list/record_cards_model.h"
#include "presentation/widgets/list/record_list_area.h"
#include "presentation/widgets/list/server_list_model.h"
#include "presentation/widgets/sheets/bottom_sheet.h"
#include "presentation/widgets/sheets/system_confirm.h"
#include "post_in_doubt_walk.h"

#include <QFile>
#include <QJsonDocument>
#include <QTimer>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

namespace {
// These paths lack the API prefix: server calls wrap them in api(), while the fixture's lastBody()
// takes them bare.
const QString kSearch = QStringLiteral("/receive-banks/search");
const QString kPreview = QStringLiteral("/receive-banks/import/preview");
const QString kImport = QStringLiteral("/receive-banks/import");

// The body of a search with no filter set. Tests add their own keys to it and compare the whole
// object, so an unexpected extra key fails as well as a missing one.
QJsonObject firstBody()
{
    return QJsonObject{{"fromDate", "2024-05-01"}, {"toDate", "2024-05-10"}, {"brid", 3}};
}

// One row as the preview endpoint returns it. The padded " Main " and the key branch_code are
// there to be trimmed and renamed on import. An Undefined amount leaves the key out, which differs
// from sending null or 0.
QJsonObject previewRow(const QString &code, const QJsonValue &amount, bool duplicate = false)
{
    QJsonObject row{{"date", "2024-05-02"}, {"time", "10:20"}, {"branch_code", 12}, {"branchName", " Main "},
                    {"remark", "From Ali"}, {"transCode", code}, {"doublicated", duplicate}};
    if (!amount.isUndefined())
        row.insert(QStringLiteral("amount"), amount);
    return row;
}
} // namespace

// The fixture owns the app, the fake server and the record of opened routes. A test opens the
// register, which searches at once, then works its toolbar, its rows or the import sheet, and
// checks the bodies and counts the server recorded. Because of that first search, one more search
// makes the count 2.
class TstCustomerBankDeposits : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase() { f.finish(); }

    void noFilterSendsDatesAndBranchOnly();
    void amountFilters_data();
    void amountFilters();
    void summaryLeavesOutUnknownChoices();
    void cards();
    void tappingARowOpensItsVoucher_data();
    void tappingARowOpensItsVoucher();
    void exportSendsTheFilter();

    void duplicates_data();
    void duplicates();
    void importRowsAndCurrency_data();
    void importRowsAndCurrency();
    void registerBankIsPreselected();
    void previewAndImport();
    void onlyDuplicatesSaveNothing();
    void unreadableAmountStopsTheImport();
    void cancelledFileDialogChangesNothing();
    void failedPreviewShowsTheMessage();
    void unansweredImportWaitsForALookUp_data();
    void unansweredImportWaitsForALookUp();

private:
    CustomerBankDepositsPage *open() { return f.open<CustomerBankDepositsPage>(BanksRoutes::customerBankDeposits); }
    // Call it before open() when a test needs rows in the register, since opening the page already
    // searches.
    void serveRows(const QJsonArray &rows) { f.h.app->server.setRoute("POST", api(kSearch), FakeReply::json(rows)); }
    // Waits for the request to reach the server and only then for the controller to finish.
    // Checking searching() alone could pass before the search had begun.
    bool pressShow(CustomerBankDepositsPage *page)
    {
        const int before = f.h.app->server.count("POST", api(kSearch));
        QTest::mouseClick(page->filterToolbar()->showButton()->button(), Qt::LeftButton);
        return QTest::qWaitFor([this, before] { return f.h.app->server.count("POST", api(kSearch)) == before + 1; })
            && QTest::qWaitFor([page] { return !page->controller()->searching(); });
    }
    // Opens the import from the register's menu and waits for its banks.
    BanksImportSheet *openImport(CustomerBankDepositsPage *page)
    {
        if (!sheet_test::pressMenuItem(page->moreButton(), QStringLiteral("import")))
            return nullptr;
        BanksImportSheet *sheet = sheet_test::waitFor<BanksImportSheet>();
        // The sheet can be on screen before its bank choices are there, and the preselected bank
        // is picked from those choices.
        if (!sheet || !QTest::qWaitFor([sheet] { return !sheet->state()->bankItems().isEmpty(); }))
            return nullptr;
        return sheet;
    }
    // Picks the statement file and waits for its preview.
    bool preview(BanksImportSheet *sheet, const QJsonArray &rows)
    {
        // The route and the file picker's answer must be ready before the click: the picker
        // returns m_statement without showing a dialog, and the upload follows from it.
        f.h.app->server.setRoute("POST", api(kPreview), FakeReply::json(QJsonObject{{"rows", rows}}));
        f.h.app->plugins.filePicker->nextAnswer = {m_statement};
        const int before = f.h.app->server.count("POST", api(kPreview));
        QTest::mouseClick(sheet->openButton(), Qt::LeftButton);
        // The count is awaited first for the same reason as in pressShow(): loading() may still be
        // false just after the click.
        return QTest::qWaitFor([this, before] { return f.h.app->server.count("POST", api(kPreview)) == before + 1; })
            && QTest::qWaitFor([sheet] { return !sheet->state()->loading(); });
    }

    BankRegisterFixture f;
    // Holds the statement file and removes it from disk when the test object is destroyed.
    QTemporaryDir m_dir;
    QString m_statement;
};

void TstCustomerBankDeposits::initTestCase()
{
    // The voucher route is named here so that the fixture records its openings in f.opened and
    // their arguments in f.openedArgs.
    f.start({BanksRoutes::bankDeposit});
    m_statement = m_dir.filePath(QStringLiteral("statement.xlsx"));
    QFile file(m_statement);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The content need not be a real workbook, because the rows shown come from the fake server's
    // preview answer.
    file.write("PK-sheet");
}

void TstCustomerBankDeposits::init()
{
    f.reset();
    // Comes after the reset, so a test that serves no rows of its own starts with an empty
    // register.
    serveRows(QJsonArray{});
}

void TstCustomerBankDeposits::cleanup()
{
    f.tidy();
}

void TstCustomerBankDeposits::noFilterSendsDatesAndBranchOnly()
{
    CustomerBankDepositsPage *page = open();
    QVERIFY(page);
    QCOMPARE(f.h.app->server.count("POST", api(kSearch)), 1);
    QCOMPARE(f.lastBody(kSearch), firstBody());
    // Currencies, then bank accounts, then customers.
    QStringList asked;
    // requests() keeps the order of arrival, so filtering out the POST leaves the order in which
    // the choices were loaded.
    for (const RecordedRequest &request : f.h.app->server.requests()) {
        if (request.method == "GET")
            asked << request.path;
    }
    QCOMPARE(asked, (QStringList{api("/currencies"), api("/banks"), api("/customers")}));
    QCOMPARE(page->controller()->bankAccounts().value(0).label, QStringLiteral("Kabul Bank (0042)"));
}

// Undefined stands for a key that must be absent, since QJsonObject::value() returns that for a
// missing key. A zero amount and a lone point both count as no filter.
void TstCustomerBankDeposits::amountFilters_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QJsonValue>("sent");
    QTest::newRow("0.0") << "0.0" << QJsonValue(QJsonValue::Undefined);
    QTest::newRow("lone point") << "." << QJsonValue(QJsonValue::Undefined);
    QTest::newRow("1250.5") << "1250.5" << QJsonValue(1250.5);
    QTest::newRow("1250") << "1250" << QJsonValue(1250);
}

void TstCustomerBankDeposits::amountFilters()
{
    QFETCH(QString, typed);
    QFETCH(QJsonValue, sent);
    CustomerBankDepositsPage *page = open();
    QVERIFY(page);
    BottomSheet *sheet = page->filterToolbar()->openSheet();
    QVERIFY(sheet);
    QTRY_VERIFY(sheet->isVisible());
    // The amount fields live in the filter sheet and are found by object name, so renaming them in
    // the page breaks this lookup.
    auto *from = sheet->findChild<SystemTextField *>(QStringLiteral("depositsAmountFrom"));
    auto *to = sheet->findChild<SystemTextField *>(QStringLiteral("depositsAmountTo"));
    QVERIFY(from && to);
    QTest::keyClicks(from->lineEdit(), typed);
    QTest::keyClicks(to->lineEdit(), typed);
    QTest::mouseClick(page->filterToolbar()->sheetShowButton()->button(), Qt::LeftButton);
    // The first search came from opening the page; the second is the one sent by the sheet's own
    // Show button.
    QTRY_COMPARE(f.h.app->server.count("POST", api(kSearch)), 2);
    const QJsonObject body = f.lastBody(kSearch);
    QCOMPARE(body.value("amountFrom"), sent);
    QCOMPARE(body.value("amountTo"), sent);
    if (sent.isDouble())
        QCOMPARE(QJsonDocument(body).toJson(QJsonDocument::Compact).contains("\"amountFrom\":" + typed.toUtf8()), true);
}

void TstCustomerBankDeposits::summaryLeavesOutUnknownChoices()
{
    CustomerBankDepositsPage *page = open();
    QVERIFY(page);
    CustomerBankDepositsController *c = page->controller();
    // Built with the same calendar helper the app offers, so the expected text follows the
    // calendar in use instead of fixing one format.
    const QString dates = CalendarPrefs::displayApiDate(QStringLiteral("2024-05-01")) + QStringLiteral(" \u2192 ")
        + CalendarPrefs::displayApiDate(QStringLiteral("2024-05-10"));
    // Neither currency 9 nor account 99 is among the loaded choices, so neither has a label and
    // only the dates remain in the summary.
    c->setCurrency(9);
    c->setBankAid(99);
    QCOMPARE(page->filterToolbar()->summary(), dates);
    c->setCurrency(2);
    c->setBankAid(54);
    // Currency 2 is EUR in this fixture's data.
    QCOMPARE(page->filterToolbar()->summary(), dates + QStringLiteral(" \u00B7 EUR \u00B7 Kabul Bank (0042)"));
    QVERIFY(pressShow(page));
    QJsonObject expected = firstBody();
    expected.insert("cry", 2);
    expected.insert("bankAid", 54);
    QCOMPARE(f.lastBody(kSearch), expected);
}

// The first row carries its texts ready made, with a blank symbol and a currency that is not in
// the list. The second has almost nothing, to show what stands in: amount "0", a dash for the
// date, and a symbol looked up from currency 2.
void TstCustomerBankDeposits::cards()
{
    serveRows(QJsonArray{QJsonObject{{"number", 8}, {"amount", "1,500.75"}, {"date", "2024-05-03"}, {"bankVoucher", "BV-1"},
                                     {"bankName", "Kabul Bank"}, {"credit_detail_name", "Ali"}, {"isKnow", 0},
                                     {"crySymbol", " "}, {"cry", 3}},
                         QJsonObject{{"id", 9}, {"cry", 2}, {"isKnow", 4}}});
    CustomerBankDepositsPage *page = open();
    QVERIFY(page);
    const RecordCard first = page->cards()->card(0);
    QCOMPARE(first.title, QStringLiteral("1,500.75"));
    QCOMPARE(first.subtitle, CalendarPrefs::displayApiDate(QStringLiteral("2024-05-03")));
    QStringList lines;
    for (const RecordCardLine &line : first.lines)
        lines << line.label + QLatin1Char('=') + line.value;
    QCOMPARE(lines, (QStringList{"Bank voucher=BV-1", "Bank account=Kabul Bank", "Customer=Ali",
                                 "Deposit type=Unknown deposit"}));
    // No symbol and an unknown currency: its id.
    QCOMPARE(first.chips.value(0).text, QStringLiteral("3"));
    const RecordCard second = page->cards()->card(1);
    QCOMPARE(second.title, QStringLiteral("0"));
    QCOMPARE(second.subtitle, QStringLiteral("\u2014"));
    QCOMPARE(second.chips.value(0).text, QStringLiteral("EUR"));
    // The deposit type is still the fourth line, so the lines with no value above it keep their
    // places. isKnow 4 reads "Card deposit", as 0 reads "Unknown deposit" in the first row.
    QCOMPARE(second.lines.value(3).value, QStringLiteral("Card deposit"));
}

// The voucher is opened by number, taken from the id when the row has no number, or from
// voucherNo, where the text "7" becomes the integer 7. A row with none of these still opens the
// page, with no arguments.
void TstCustomerBankDeposits::tappingARowOpensItsVoucher_data()
{
    QTest::addColumn<QJsonObject>("row");
    QTest::addColumn<QVariantMap>("arguments");
    QTest::newRow("id without number") << QJsonObject{{"id", 12}, {"amount", 5}} << QVariantMap{{"number", 12}};
    QTest::newRow("voucher number") << QJsonObject{{"voucherNo", "7"}} << QVariantMap{{"number", 7}};
    QTest::newRow("no id") << QJsonObject{{"amount", 5}} << QVariantMap();
}

void TstCustomerBankDeposits::tappingARowOpensItsVoucher()
{
    QFETCH(QJsonObject, row);
    QFETCH(QVariantMap, arguments);
    serveRows(QJsonArray{row});
    CustomerBankDepositsPage *page = open();
    QVERIFY(page);
    RecordListArea *list = page->listArea();
    // cardRect() is of use only once the cards are laid out, so the click waits for them.
    QTRY_VERIFY(list->isShowingCards());
    QTest::mouseClick(list->view()->viewport(), Qt::LeftButton, {}, list->cardRect(0).center());
    QTRY_COMPARE(f.opened, QStringList{BanksRoutes::bankDeposit});
    QCOMPARE(f.openedArgs.value(0), arguments);
    QVERIFY(Router::instance().back());
    // Coming back from the voucher searches again, even though nothing was changed there.
    QTRY_COMPARE(f.h.app->server.count("POST", api(kSearch)), 2);
}

void TstCustomerBankDeposits::exportSendsTheFilter()
{
    const QString path = QStringLiteral("/exports/receive-banks");
    f.h.app->server.setRoute("POST", api(path), FakeReply::raw("%PDF-1.4", 200, "application/pdf"));
    CustomerBankDepositsPage *page = open();
    QVERIFY(page);
    // The filter is set without pressing Show, so the export has to read the current filter and
    // not the last search.
    page->controller()->setBankAid(54);
    // The file name carries a time in milliseconds since the epoch. Taking the clock before the
    // export gives a lower bound to compare it with.
    const qint64 before = QDateTime::currentMSecsSinceEpoch();
    QVERIFY(sheet_test::pressMenuItem(page->moreButton(), QStringLiteral("pdf")));
    QTRY_COMPARE(f.h.app->plugins.shareSheet->calls.size(), 1);
    const RecordedRequest sent = f.h.app->server.requests("POST", api(path)).last();
    // The pdf menu item sends format 1 in the query string, while the filter travels in the body.
    QCOMPARE(sent.query.queryItemValue(QStringLiteral("format")), QStringLiteral("1"));
    QJsonObject expected = firstBody();
    expected.insert("bankAid", 54);
    QCOMPARE(sent.json().toObject(), expected);
    const QString name = QFileInfo(f.h.app->plugins.shareSheet->calls.first().paths.value(0)).fileName();
    const QRegularExpressionMatch match = QRegularExpression(QStringLiteral("^receive_banks_(\\d+)\\.pdf$")).match(name);
    QVERIFY2(match.hasMatch(), qPrintable(name));
    QVERIFY(match.captured(1).toLongLong() >= before);
    QTRY_VERIFY(f.h.snacks().contains(QStringLiteral("File ready to share")));
}

// "doublicated" is read first and, when present, decides alone, even if it is false. "duplicated"
// counts only when the other key is missing. The text "1" is as good as true.
void TstCustomerBankDeposits::duplicates_data()
{
    QTest::addColumn<QVariantMap>("row");
    QTest::addColumn<bool>("duplicate");
    QTest::newRow("doublicated true") << QVariantMap{{"doublicated", true}} << true;
    QTest::newRow("doublicated \"1\"") << QVariantMap{{"doublicated", "1"}} << true;
    QTest::newRow("only duplicated true") << QVariantMap{{"duplicated", true}} << true;
    QTest::newRow("doublicated false wins") << QVariantMap{{"doublicated", false}, {"duplicated", true}} << false;
    QTest::newRow("neither") << QVariantMap{} << false;
}

// isDuplicate() is called on the class, so no page or sheet has to be opened.
void TstCustomerBankDeposits::duplicates()
{
    QFETCH(QVariantMap, row);
    QFETCH(bool, duplicate);
    QCOMPARE(BanksImportBodyState::isDuplicate(row), duplicate);
}

// The currency goes along only when the chosen account has a real one: account 54 sends cry 1,
// while currency 0 and an unknown account leave the key out. bankAid is sent in all three cases.
void TstCustomerBankDeposits::importRowsAndCurrency_data()
{
    QTest::addColumn<qint64>("bank");
    QTest::addColumn<QJsonValue>("cry");
    QTest::newRow("bank with a currency") << qint64(54) << QJsonValue(1);
    QTest::newRow("currency 0") << qint64(55) << QJsonValue(QJsonValue::Undefined);
    QTest::newRow("unknown bank") << qint64(99) << QJsonValue(QJsonValue::Undefined);
}

void TstCustomerBankDeposits::importRowsAndCurrency()
{
    QFETCH(qint64, bank);
    QFETCH(QJsonValue, cry);
    CustomerBankDepositsPage *page = open();
    QVERIFY(page);
    // The register's filter decides which account the sheet starts with, so the bank is set before
    // the sheet opens.
    page->controller()->setBankAid(bank);
    BanksImportSheet *sheet = openImport(page);
    QVERIFY(sheet);
    QVERIFY(preview(sheet, QJsonArray{previewRow("T1", "1,200.50"), previewRow("T2", QJsonValue::Undefined),
                                      previewRow("T3", 10, true)}));
    const QJsonObject body = QJsonObject::fromVariantMap(sheet->state()->importBody());
    QCOMPARE(body.value("bankAid").toInteger(), bank);
    QCOMPARE(body.value("cry"), cry);
    const QJsonArray rows = body.value("rows").toArray();
    // T3 is a duplicate, so two of the three preview rows are left to import.
    QCOMPARE(rows.size(), 2);
    // The whole row is compared: the text "1,200.50" becomes the number 1200.5, branch_code
    // becomes branchCode, the branch name is trimmed, and the duplicate flag is not sent.
    QCOMPARE(rows.at(0).toObject(), (QJsonObject{{"date", "2024-05-02"}, {"time", "10:20"}, {"branchCode", 12},
                                                 {"branchName", "Main"}, {"remark", "From Ali"}, {"transCode", "T1"},
                                                 {"amount", 1200.5}}));
    // T2 came without an amount and is sent as 0.
    QCOMPARE(rows.at(1).toObject().value("amount"), QJsonValue(0));
    QCOMPARE(sheet->listArea()->cards()->card(0).title, QStringLiteral("1,200.5 \u00B7 T1"));
    // Duplicates stay in the list with a chip; they are left out of the import body only. The
    // count therefore reads 2 new rows of 3.
    QCOMPARE(sheet->listArea()->cards()->card(2).chips.value(0).text, QStringLiteral("Duplicate"));
    QCOMPARE(sheet->countLabel()->text(), QStringLiteral("New rows: 2 / 3"));
}

void TstCustomerBankDeposits::registerBankIsPreselected()
{
    CustomerBankDepositsPage *page = open();
    QVERIFY(page);
    BanksImportSheet *sheet = openImport(page);
    QVERIFY(sheet);
    // No bank in the filter: the first account.
    QCOMPARE(sheet->state()->chosenBank(), std::optional<qint64>(54));
    QCOMPARE(sheet->bankSelect()->valueLabel()->text(), QStringLiteral("Kabul Bank (0042)"));
    sheet->reject();
    // The first sheet must be gone before the next one opens, or waiting for a sheet could return
    // the old one.
    QTRY_VERIFY(!sheet_test::isOpen<BanksImportSheet>());
    page->controller()->setBankAid(55);
    sheet = openImport(page);
    QVERIFY(sheet);
    QCOMPARE(sheet->state()->chosenBank(), std::optional<qint64>(55));
    // Closed without an import: no search again.
    sheet->reject();
    // Lets pending events run first, so that a search set off by closing the sheet would show in
    // the count. The one search expected is that of opening the page.
    QVERIFY(eventBarrier());
    QCOMPARE(f.h.app->server.count("POST", api(kSearch)), 1);
}

void TstCustomerBankDeposits::previewAndImport()
{
    FakeServer &server = f.h.app->server;
    // The answer says 4 created although 3 rows are sent. The message "Imported 4, skipped 0" thus
    // proves that its figure comes from the server, and that a missing skipped count reads as 0.
    server.setRoute("POST", api(kImport), FakeReply::json(QJsonObject{{"created", 4}}));
    CustomerBankDepositsPage *page = open();
    QVERIFY(page);
    BanksImportSheet *sheet = openImport(page);
    QVERIFY(sheet);
    // The sheet may be deleted once it closes. The guarded pointer turns null then, so the later
    // check accepts either a deleted or a hidden sheet.
    QPointer<BanksImportSheet> guard(sheet);
    QVERIFY(preview(sheet, QJsonArray{previewRow("T1", 5), previewRow("T2", 6), previewRow("T3", 7),
                                      previewRow("T4", 8, true)}));
    // Only the file's own name goes with its bytes.
    const QByteArray upload = server.requests("POST", api(kPreview)).last().body;
    QVERIFY(upload.contains("filename=\"statement.xlsx\""));
    QVERIFY(!upload.contains(QFileInfo(m_statement).absolutePath().toUtf8()));
    QCOMPARE(sheet->fileLabel()->text(), QStringLiteral("statement.xlsx"));

    QString question;
    // Queued before Save is clicked, so that it runs when the event loop turns and finds the
    // question. The label texts are collected before confirming, because the dialog may not
    // outlive the click.
    QTimer::singleShot(0, [&question] {
        if (ConfirmDialog *dialog = sheet_test::waitFor<ConfirmDialog>()) {
            for (QLabel *label : dialog->findChildren<QLabel *>())
                question += label->text() + QLatin1Char('\n');
            QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
        }
    });
    QTest::mouseClick(sheet->saveButton()->button(), Qt::LeftButton);
    QTRY_COMPARE(server.count("POST", api(kImport)), 1);
    // The question counts new rows only: four in the preview less one duplicate makes 3.
    QVERIFY2(question.contains(QStringLiteral("Create unknown-deposit vouchers for new rows (3)")), qPrintable(question));
    const QJsonObject body = server.requests("POST", api(kImport)).last().json().toObject();
    QCOMPARE(body.value("rows").toArray().size(), 3);
    QCOMPARE(body.value("bankAid").toInt(), 54);
    QTRY_VERIFY(!guard || !guard->isVisible());
    QTRY_VERIFY(f.h.snacks().contains(QStringLiteral("Imported 4, skipped 0")));
    // The sheet closed with true: the register searches again.
    QTRY_COMPARE(server.count("POST", api(kSearch)), 2);
}

// With no new row, Save asks nothing, sends nothing and leaves the sheet open.
void TstCustomerBankDeposits::onlyDuplicatesSaveNothing()
{
    CustomerBankDepositsPage *page = open();
    QVERIFY(page);
    BanksImportSheet *sheet = openImport(page);
    QVERIFY(sheet);
    QJsonArray rows;
    for (int i = 0; i < 5; ++i)
        rows << previewRow(QStringLiteral("D%1").arg(i), 5, true);
    QVERIFY(preview(sheet, rows));
    QCOMPARE(sheet->countLabel()->text(), QStringLiteral("New rows: 0 / 5"));
    QTest::mouseClick(sheet->saveButton()->button(), Qt::LeftButton);
    // Gives a late dialog or request time to appear, since the checks that follow are about things
    // that must not happen.
    QVERIFY(eventBarrier());
    QVERIFY(!sheet_test::isOpen<ConfirmDialog>());
    QCOMPARE(f.h.app->server.count("POST", api(kImport)), 0);
    QVERIFY(sheet->isVisible());
}

// A new row whose amount no double holds whole is named and nothing is sent;
// a duplicate row, which is not sent, does not stop the import.
void TstCustomerBankDeposits::unreadableAmountStopsTheImport()
{
    CustomerBankDepositsPage *page = open();
    QVERIFY(page);
    BanksImportSheet *sheet = openImport(page);
    QVERIFY(sheet);
    // 9007199254740993 is 2^53 + 1, and a double would round it to 9007199254740992. The huge
    // amount in T3 does not matter, because that row is a duplicate and stays behind.
    QVERIFY(preview(sheet, QJsonArray{previewRow("T1", 5), previewRow("T2", "9007199254740993"),
                                      previewRow("T3", 1e308, true)}));
    QTest::mouseClick(sheet->saveButton()->button(), Qt::LeftButton);
    QTRY_VERIFY(f.h.snacks().contains(
        QStringLiteral("T2: the server's figure cannot be read whole, so it cannot be sent back. Nothing was sent.")));
    QVERIFY(eventBarrier());
    QVERIFY(!sheet_test::isOpen<ConfirmDialog>());
    QCOMPARE(f.h.app->server.count("POST", api(kImport)), 0);
    QVERIFY(sheet->isVisible());
}

void TstCustomerBankDeposits::cancelledFileDialogChangesNothing()
{
    CustomerBankDepositsPage *page = open();
    QVERIFY(page);
    BanksImportSheet *sheet = openImport(page);
    QVERIFY(sheet);
    // A preview with no rows leaves a message and a file name on the sheet. Both must still be
    // there after the second file dialog is cancelled.
    QVERIFY(preview(sheet, QJsonArray{}));
    QCOMPARE(sheet->errorLabel()->text(), QStringLiteral("No deposit rows to import"));
    // An empty answer from the picker stands for a cancelled dialog.
    f.h.app->plugins.filePicker->nextAnswer = {};
    QTest::mouseClick(sheet->openButton(), Qt::LeftButton);
    QVERIFY(eventBarrier());
    QCOMPARE(f.h.app->server.count("POST", api(kPreview)), 1);
    QCOMPARE(f.h.app->plugins.filePicker->lastExtensions, (QStringList{"xlsx", "xls"}));
    QCOMPARE(sheet->errorLabel()->text(), QStringLiteral("No deposit rows to import"));
    QCOMPARE(sheet->fileLabel()->text(), QStringLiteral("statement.xlsx"));
}

void TstCustomerBankDeposits::failedPreviewShowsTheMessage()
{
    CustomerBankDepositsPage *page = open();
    QVERIFY(page);
    BanksImportSheet *sheet = openImport(page);
    QVERIFY(sheet);
    // The steps are written out because preview() would set a successful answer over this one.
    f.h.app->server.setRoute("POST", api(kPreview), FakeReply::json(QJsonObject{{"message", "Not a statement"}}, 422));
    f.h.app->plugins.filePicker->nextAnswer = {m_statement};
    QTest::mouseClick(sheet->openButton(), Qt::LeftButton);
    QTRY_COMPARE(sheet->errorLabel()->text(), QStringLiteral("Not a statement"));
    // The message may show before the loading flag is cleared, and the open button is checked
    // right after.
    QTRY_VERIFY(!sheet->state()->loading());
    QVERIFY(sheet->errorLabel()->isVisible());
    QCOMPARE(sheet->state()->previewRows().size(), 0);
    QVERIFY(sheet->openButton()->isEnabled());
}

void TstCustomerBankDeposits::unansweredImportWaitsForALookUp_data()
{
    // Adds the columns answer, taken and loss that the test fetches, one row for each case of the
    // shared walk.
    doubt_test::addRows();
}

// Hands the import to the shared walk for a post whose answer is lost. The struct tells the walk
// how to press Save, when the sheet is idle, where the post goes, and how a look-up finds out
// whether it was booked.
void TstCustomerBankDeposits::unansweredImportWaitsForALookUp()
{
    QFETCH(int, answer);
    QFETCH(bool, taken);
    QFETCH(int, loss);
    FakeServer &server = f.h.app->server;
    CustomerBankDepositsPage *page = open();
    QVERIFY(page);
    BanksImportSheet *sheet = openImport(page);
    QVERIFY(sheet);
    QVERIFY(preview(sheet, QJsonArray{previewRow("T1", 5), previewRow("T2", 6, true)}));
    // Guarded because the sheet can close and be deleted during the walk while the lambdas still
    // refer to it. From here on the name hides the open() member.
    const QPointer<BanksImportSheet> open(sheet);
    doubt_test::Sheet s;
    s.sheet = sheet;
    s.press = [open] {
        QTest::mouseClick(open->saveButton()->button(), Qt::LeftButton);
        // The import's own question is answered here; the one about a post in doubt is the walk's.
        ConfirmDialog *asked = sheet_test::openNow<ConfirmDialog>();
        // No dialog may be open at this point, so the pointer is tested before its name.
        if (asked && asked->objectName() != QLatin1String("postInDoubtDialog"))
            QTest::mouseClick(asked->confirmButton(), Qt::LeftButton);
    };
    // Looking up runs a preview, which shows in loading() and not in saving(), so both must be
    // false. A deleted sheet is never idle.
    s.idle = [open] { return open && !open->state()->saving() && !open->state()->loading(); };
    s.snacks = [this] { return f.h.snacks(); };
    s.postPath = api(kImport);
    // Looking up previews the same statement again: booked rows come back duplicated.
    s.lookUpMethod = "POST";
    s.lookUpPath = api(kPreview);
    // If the lost post was booked, T1 comes back as a duplicate and no new row is left. If it was
    // not, T1 is still new and can be sent again. T2 is a duplicate either way.
    s.serveLookUp = [&server](bool booked) {
        const QJsonArray rows{previewRow("T1", 5, booked), previewRow("T2", 6, true)};
        server.setRoute("POST", api(kPreview), FakeReply::json(QJsonObject{{"rows", rows}}));
    };
    // Taken before the walk, so the last check counts just the search that follows the closing of
    // the sheet.
    const int searched = server.count("POST", api(kSearch));
    doubt_test::walk(*f.h.app, s, doubt_test::Answer(answer), taken, Loss(loss));
    // A failed check inside the walk returns only from the helper, so the test has to stop itself
    // here.
    if (QTest::currentTestFailed())
        return;
    // The same statement went each time, its new row only.
    for (const RecordedRequest &sent : server.requests("POST", api(kImport)))
        QCOMPARE(sent.json().toObject().value("rows").toArray().size(), 1);
    // Imported, found or sent: the register searches again.
    QTRY_COMPARE(server.count("POST", api(kSearch)), searched + 1);
}

// Creates the application object before the test object. The class is declared in this source
// file, so its moc output has to be included below.
QTEST_MAIN(TstCustomerBankDeposits)
#include "tst_customer_bank_deposits.moc"
