// The journal voucher through its route, over the fake server: opening empty,
// by number or pre-filled, the row form and its rules, the totals, the checks
// before a save and the body it sends, the save, copy and delete flows, the
// page's states and gates, the print and the row account's statement.

#include "voucher_page_harness.h"

#include "kovra_app_controller.h"
#include "l10n/app_localizations.h"
#include "l10n/localization_scope.h"
#include "presentation/route_names/journal_route_names.h"
#include "presentation/pages/journal/journal_voucher/journal_line_form.h"
#include "presentation/pages/journal/journal_voucher/journal_lines_list.h"
#include "presentation/pages/journal/journal_voucher/journal_totals.h"
#include "presentation/pages/journal/journal_voucher/journal_voucher_controller.h"
#include "presentation/pages/journal/journal_voucher/journal_voucher_page.h"
#include "presentation/route_names/statement_route_names.h"
#include "presentation/shared/cash_cheque/cash_cheque_scope.h"
#include "presentation/shared/fields/amount_field.h"
#include "presentation/shared/debtors/debtors_shared.h"
#include "presentation/shared/fields/lookup_select.h"
#include "presentation/shared/lookups/lookups.h"
#include "presentation/widgets/fields/system_switch_tile.h"
#include "presentation/widgets/fields/text_controller.h"
#include "presentation/widgets/fields/toggle_switch.h"
#include "presentation/widgets/list/record_list_area.h"
#include "presentation/widgets/list/record_table_model.h"
#include "presentation/widgets/page/permission_gate.h"
#include "presentation/widgets/sheets/system_confirm.h"

#include <QGraphicsEffect>
#include <QJsonDocument>
#include <QLabel>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QTreeView>
#include <QScopeGuard>
#include <QtTest>

namespace {
// A literal that does not parse yields an empty object rather than an error, so a typo in a test
// record shows up later as missing fields, not as a failure here.
QJsonObject object(const QByteArray &json)
{
    return QJsonDocument::fromJson(json).object();
}

const QString kCollection = api(QStringLiteral("/journals"));
const QString kVoucher12 = api(QStringLiteral("/journals/12"));
const QString kPrint = api(QStringLiteral("/reports/render-tabular"));
// The two rows balance at 1500.5, and the second has an empty description, which the save and copy
// tests use to see the voucher's own "May rent" filled in. Tests that need a locked voucher
// replace the exact text "singleDesc":0 in these bytes, so its spacing must stay as it is.
const QByteArray kVoucher = R"({"id":12,"genSanad":700,"subject":"Rent","description":"May rent","cry":3,
    "singleDesc":0,"isHidden":false,"date":"2024-05-01T10:00:00","time":"10:00:00","attachmentCount":2,
    "journalTrans":[{"aid":44,"debit":1500.5,"credit":0,"description":"office"},
                    {"aid":45,"debit":0,"credit":1500.5,"description":""}]})";

QString plain(QString text)
{
    return text.remove(QChar(0x2066)).remove(QChar(0x2067)).remove(QChar(0x2068)).remove(QChar(0x2069));
}
} // namespace

// Each test follows one path: init() resets the harness and sets the default routes, the test
// replaces the routes it needs to differ, opens the page, acts on its widgets or controller, and
// then compares the controller, the widgets and the requests the fake server recorded. Replies
// come asynchronously, so results that depend on one are awaited with the QTRY macros.
class TstJournalVoucher : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs this once for the whole class, while init() and cleanup() run around each data
    // row, so no row sees the vouchers, routes or requests of the one before.
    void initTestCase() { h.start(); }
    void init();
    void cleanup() { h.cleanup(); }
    void cleanupTestCase() { h.finish(); }

    void opensByRouteArguments_data();
    void opensByRouteArguments();
    void loadedVoucherReadsItsKeys_data();
    void loadedVoucherReadsItsKeys();
    void laterLoadWins();
    void rowRules_data();
    void rowRules();
    void typedAmountsRead_data();
    void typedAmountsRead();
    void rowIsStoredAndEdited();
    void removeLineKeepsTheEditedRow();
    void rowButtonsNameTheirRow_data();
    void rowButtonsNameTheirRow();
    void addRowLeavesTheFocusInTheNextAccount_data();
    void addRowLeavesTheFocusInTheNextAccount();
    void shortcutsFromTheNumberBox_data();
    void shortcutsFromTheNumberBox();
    void totals_data();
    void totals();
    void saveChecks_data();
    void saveChecks();
    void payload_data();
    void payload();
    void saveNewVoucher_data();
    void saveNewVoucher();
    void updateSendsPut();
    void unreadableRowFigureIsMarkedAndNotSent();
    void failedSaveKeepsTheForm();
    void createWithoutIdStaysReadOnly();
    void copyThenSavePostsTheSameRows();
    void deleteAsksThenStartsANewVoucher();
    void pageStates_data();
    void pageStates();
    void gates();
    void printSendsTheTable_data();
    void printSendsTheTable();
    void statementOfTheRowAccount_data();
    void statementOfTheRowAccount();

private:
    // Opens through the route, so the reading of the route arguments is tested too. The callers
    // check the result for null before they use it.
    JournalVoucherPage *open(const QVariantMap &arguments = {})
    {
        return h.open<JournalVoucherPage>(JournalRoutes::journalVoucher, arguments);
    }
    QStringList snacks() const { return h.snacks(); }
    // The window made the active one, so the focus a page sets is the
    // application's focus widget (offscreen, showing alone does not do it).
    bool activate()
    {
        h.root.activateWindow();
        return QTest::qWaitForWindowActive(&h.root);
    }
    static CustomButton *saveButton(JournalVoucherPage *page) { return VoucherPageHarness::saveButton(page); }
    // Presses Save, which must take the press.
    void pressSave(JournalVoucherPage *page);
    // Chooses the row account by its label, types the amounts and presses Add row.
    bool addRow(JournalVoucherPage *page, const QString &account, const QString &debit, const QString &credit,
                const QString &description = {});
    // A new voucher with the subject and a balanced pair of rows of 10.
    JournalVoucherPage *filledNewVoucher();
    // The ledger's cells of a row as the table shows them.
    static QStringList ledgerRow(JournalVoucherPage *page, int row);

    // One harness serves all the tests and owns the window, the app and its fake server, so
    // whatever a test changes outside it, such as the language, has to be put back by that test.
    VoucherPageHarness h;
};

void TstJournalVoucher::init()
{
    h.reset();
    // Both routes must stand before a page is opened. Cash (44) carries a ledger and a subsidiary
    // and Rent (45) carries neither, while the ids match the rows of voucher 12, so loaded rows
    // can show account names.
    FakeServer &server = h.app->server;
    server.setRoute("GET", api(QStringLiteral("/ac-tables")),
                    FakeReply::json(QJsonArray{QJsonObject{{"id", 44}, {"name", "Cash"}, {"lagerId", 21},
                                                           {"subsidiaryId", 2}},
                                               QJsonObject{{"id", 45}, {"name", "Rent"}}}));
    server.setRoute("GET", kVoucher12, FakeReply::json(object(kVoucher)));
}

// The button is checked to be enabled first, so a test that expects a refusal knows that the
// page's checks gave it and not a dead button. A failed QVERIFY returns from this helper only; the
// calling test is then marked failed but runs on.
void TstJournalVoucher::pressSave(JournalVoucherPage *page)
{
    CustomButton *save = saveButton(page);
    QVERIFY(save);
    QVERIFY(save->button()->isEnabled());
    VoucherPageHarness::pressSave(page);
}

// Works only for a new row: it waits for the count to grow by one, and updating a row leaves the
// count as it was. The keys are added to whatever the fields hold, so the form must be empty, as
// it is after a row has been stored.
bool TstJournalVoucher::addRow(JournalVoucherPage *page, const QString &account, const QString &debit,
                               const QString &credit, const QString &description)
{
    JournalLineForm *form = page->lineForm();
    const int before = page->controller()->lines().size();
    // An empty account leaves the select untouched. A label that cannot be chosen ends the helper
    // before anything is typed.
    if (!account.isEmpty() && !sheet_test::choose(form->accountSelect(), account))
        return false;
    QTest::keyClicks(form->debitField()->lineEdit(), debit);
    QTest::keyClicks(form->creditField()->lineEdit(), credit);
    QTest::keyClicks(form->descriptionField()->lineEdit(), description);
    QTest::mouseClick(form->addButton(), Qt::LeftButton);
    // Gives false when the row was refused, after the wait has run out. The count is compared with
    // the one taken before typing, so the helper serves for the first row and for later ones.
    return QTest::qWaitFor([page, before] { return page->controller()->lines().size() == before + 1; });
}

// Reads the model's cell texts in column order, starting with the row number, so row 0 may read
// "1", "Cash", "1,500.5", "", "office". Adding or moving a column changes each list the tests
// compare with.
QStringList TstJournalVoucher::ledgerRow(JournalVoucherPage *page, int row)
{
    QStringList out;
    RecordTableModel *model = page->linesList()->area()->tableModel();
    for (int column = 0; column < model->columnCount(); ++column)
        out << plain(model->cellText(row, column));
    return out;
}

// Cash is debited 10 and Rent credited 10, so the totals match. The currency is not set here: a
// new voucher starts with one, and without it the save would be refused. Gives null when the page
// or a row fails.
JournalVoucherPage *TstJournalVoucher::filledNewVoucher()
{
    JournalVoucherPage *page = open({{"prefill", QVariantMap{{"subject", "Rent"}}}});
    if (!page || !addRow(page, QStringLiteral("Cash"), QStringLiteral("10"), {})
        || !addRow(page, QStringLiteral("Rent"), {}, QStringLiteral("10")))
        return nullptr;
    return page;
}

// An empty path means that no voucher may be requested. The prefill carries its currency as the
// text "5", which must be read as the number 5, and a key "other" that must do no harm.
void TstJournalVoucher::opensByRouteArguments_data()
{
    QTest::addColumn<QVariantMap>("arguments");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("subject");
    QTest::addColumn<qint64>("cry");
    QTest::addColumn<bool>("failed");
    const QVariantMap prefill{{"subject", "Rent"}, {"cry", "5"}, {"other", 1}};
    // A fractional number is cut, not rounded: 12.9 asks for voucher 12, not 13.
    QTest::newRow("number 12.9") << QVariantMap{{"number", 12.9}} << "/journals/12" << "Rent" << qint64(3) << false;
    QTest::newRow("voucherNo") << QVariantMap{{"voucherNo", 12}} << "/journals/12" << "Rent" << qint64(3) << false;
    // Zero counts as no number, so nothing is requested and the prefill is used.
    QTest::newRow("number 0 with prefill") << QVariantMap{{"number", 0}, {"prefill", prefill}} << "" << "Rent"
                                           << qint64(5) << false;
    QTest::newRow("none") << QVariantMap{} << "" << "" << qint64(3) << false;
    // A number given as text is refused even when it looks like one. The prefill beside it is
    // ignored as well: the subject stays empty and the currency is the default 3, not 5.
    QTest::newRow("number as text") << QVariantMap{{"number", "12"}, {"prefill", prefill}} << "" << "" << qint64(3)
                                    << true;
}

void TstJournalVoucher::opensByRouteArguments()
{
    QFETCH(QVariantMap, arguments);
    QFETCH(QString, path);
    QFETCH(QString, subject);
    QFETCH(qint64, cry);
    QFETCH(bool, failed);
    JournalVoucherPage *page = open(arguments);
    QVERIFY(page);
    JournalVoucherController *c = page->controller();
    // The barrier comes before the counts, because a count of 0 taken straight after opening could
    // merely be too early.
    QVERIFY(h.app->requestBarrier());
    // This counts the reads of any voucher and the next check counts those of the expected one.
    // Together they show that exactly one was read and that it was the right one.
    QCOMPARE(h.getsUnder(kCollection), path.isEmpty() ? 0 : 1);
    if (!path.isEmpty())
        QCOMPARE(h.app->server.count("GET", api(path)), 1);
    // A voucher opened by number is in edit mode and yet read-only until Edit is pressed; a new
    // one is neither. The refused text number leaves the page in the state of a new voucher.
    QCOMPARE(c->isEdit(), !path.isEmpty());
    QCOMPARE(c->readOnly(), !path.isEmpty());
    QCOMPARE(c->subjectController()->text(), subject);
    QCOMPARE(c->cry(), std::optional<qint64>(cry));
    QCOMPARE(page->subjectField()->lineEdit()->text(), subject);
    QCOMPARE(c->errorText().isEmpty(), !failed);
    QCOMPARE(page->errorLabel()->isVisible(), failed);
    QVERIFY(c->lines().size() == (path.isEmpty() ? 0 : 2));
}

// The rows may come under journalTransactions or trans, besides the journalTrans of the default
// record. A flag is on for 1, and isHidden also for the text "true"; 0, 2 and a missing key leave
// it off. Rows under a key that is not known are not read at all.
void TstJournalVoucher::loadedVoucherReadsItsKeys_data()
{
    QTest::addColumn<QByteArray>("record");
    QTest::addColumn<QString>("date");
    QTest::addColumn<int>("lines");
    QTest::addColumn<bool>("singleDesc");
    QTest::addColumn<bool>("locked");
    QTest::addColumn<bool>("hidden");
    QTest::newRow("date with time, rows under journalTransactions")
        << QByteArray(R"({"id":12,"date":"2024-03-05T10:00:00","journalTransactions":[{"aid":44,"debit":1}]})")
        << "2024-03-05" << 1 << false << false << false;
    QTest::newRow("rows under trans, flags 1, hidden as text")
        << QByteArray(R"({"id":12,"date":"2024-03-05","singleDesc":1,"locked":1,"isHidden":"true",
                          "trans":[{"aid":44,"debit":1},{"aid":45,"credit":1}]})")
        << "2024-03-05" << 2 << true << true << true;
    QTest::newRow("flags 0") << QByteArray(R"({"id":12,"date":"2024-03-05","singleDesc":0,"locked":0,"isHidden":0})")
                             << "2024-03-05" << 0 << false << false << false;
    QTest::newRow("flags 2") << QByteArray(R"({"id":12,"date":"2024-03-05","singleDesc":2,"locked":2})")
                             << "2024-03-05" << 0 << false << false << false;
    // "rows" is not among the keys read, so the voucher opens without rows although the record
    // holds one.
    QTest::newRow("no row key, no flags") << QByteArray(R"({"id":12,"date":"2024-03-05","rows":[{"aid":44}]})")
                                          << "2024-03-05" << 0 << false << false << false;
}

void TstJournalVoucher::loadedVoucherReadsItsKeys()
{
    QFETCH(QByteArray, record);
    QFETCH(QString, date);
    QFETCH(int, lines);
    QFETCH(bool, singleDesc);
    QFETCH(bool, locked);
    QFETCH(bool, hidden);
    // Replaces the default voucher 12 set in init(). This has to happen before the page opens,
    // because opening it sends the request.
    h.app->server.setRoute("GET", kVoucher12, FakeReply::json(object(record)));
    JournalVoucherPage *page = open({{"number", 12}});
    QVERIFY(page);
    JournalVoucherController *c = page->controller();
    QCOMPARE(c->id(), std::optional<qint64>(12));
    QCOMPARE(c->date(), date);
    QCOMPARE(c->lines().size(), lines);
    // The same values are checked in the controller and again in the widgets, so a flag that is
    // read properly but never reaches its switch or label is caught too.
    QCOMPARE(page->linesList()->count(), lines);
    QCOMPARE(c->singleDesc(), singleDesc);
    QCOMPARE(c->locked(), locked);
    QCOMPARE(c->isHidden(), hidden);
    QCOMPARE(page->singleDescSwitch()->toggle()->isChecked(), singleDesc);
    QCOMPARE(page->hiddenSwitch()->toggle()->isChecked(), hidden);
    QCOMPARE(page->lockedLabel()->isVisible(), locked);
    // The time part is cut from the date when the record is read, and the body to be saved carries
    // the date alone: "2024-03-05T10:00:00" goes back as "2024-03-05".
    QCOMPARE(c->payload().value("date").toString(), date);
}

void TstJournalVoucher::laterLoadWins()
{
    FakeServer &server = h.app->server;
    const QString first = api(QStringLiteral("/journals/16"));
    // Voucher 16 has another subject and no rows. If its answer were taken last, the subject and
    // row checks below would both fail, not just the id.
    server.setRoute("GET", first, FakeReply::json(object(R"({"id":16,"subject":"old"})")));
    JournalVoucherPage *page = open();
    QVERIFY(page);
    JournalVoucherController *c = page->controller();
    // Asks for 16 and then for 12 while the answer for 16 is held back; the condition passed in
    // tells when 12 has arrived.
    QVERIFY(h.loadOverAHeldLoad(page->bar(), first, QStringLiteral("16"), QStringLiteral("12"),
                                [c] { return c->id() == std::optional<qint64>(12); }));
    // The earlier request's late answer is dropped.
    QCOMPARE(c->id(), std::optional<qint64>(12));
    QCOMPARE(c->subjectController()->text(), QStringLiteral("Rent"));
    QCOMPARE(c->lines().size(), 2);
}

// Two zeros count as no amount. An amount that cannot be read is named as such before the missing
// amount is considered: an empty debit with "12a" as credit gives "Credit is not a number.", not
// the message that an amount is required.
void TstJournalVoucher::rowRules_data()
{
    QTest::addColumn<QString>("account");
    QTest::addColumn<QString>("debit");
    QTest::addColumn<QString>("credit");
    QTest::addColumn<QString>("message");
    QTest::newRow("no account") << "" << "5" << "" << "Account and an amount are required";
    QTest::newRow("0 and 0") << "Cash" << "0" << "0" << "Account and an amount are required";
    QTest::newRow("unreadable debit refused") << "Cash" << "1.2.3" << "" << "Debit is not a number.";
    // "1,5" is not taken as one and a half, nor as 15, whereas a proper grouping such as
    // "12,500.25" is accepted in typedAmountsRead.
    QTest::newRow("unreadable credit beside a debit") << "Cash" << "5" << "1,5" << "Credit is not a number.";
    QTest::newRow("unreadable credit alone") << "Cash" << "" << "12a" << "Credit is not a number.";
    QTest::newRow("5 and 5") << "Cash" << "5" << "5" << "A row can have either a debit or a credit, not both";
}

void TstJournalVoucher::rowRules()
{
    QFETCH(QString, account);
    QFETCH(QString, debit);
    QFETCH(QString, credit);
    QFETCH(QString, message);
    JournalVoucherPage *page = open();
    QVERIFY(page);
    JournalVoucherController *c = page->controller();
    if (!account.isEmpty())
        QVERIFY(sheet_test::choose(page->lineForm()->accountSelect(), account));
    // As typed, past what the field's own checks let through.
    c->debitController()->setText(debit);
    c->creditController()->setText(credit);
    QTest::mouseClick(page->lineForm()->addButton(), Qt::LeftButton);
    QTRY_VERIFY(snacks().contains(message));
    // A refused row leaves the form as it was typed, so the user can correct it instead of
    // starting again.
    QVERIFY(c->lines().isEmpty());
    QCOMPARE(c->debitController()->text(), debit);
}

// The row form reads more than plain digits: group marks, surrounding spaces, and Persian and
// Arabic-Indic digits with their own decimal and group marks.
void TstJournalVoucher::typedAmountsRead_data()
{
    QTest::addColumn<QString>("debit");
    QTest::addColumn<QString>("credit");
    QTest::addColumn<double>("storedDebit");
    QTest::addColumn<double>("storedCredit");
    QTest::newRow("grouped") << "12,500.25" << "" << 12500.25 << 0.0;
    // The escapes spell 1, the Arabic thousands separator, 500, the Arabic decimal separator and
    // 5, so 1500.5 must be stored.
    QTest::newRow("persian digits and marks") << "\u06F1\u066C\u06F5\u06F0\u06F0\u066B\u06F5" << "" << 1500.5 << 0.0;
    QTest::newRow("arabic-indic credit") << "" << "\u0667\u066B\u0662\u0665" << 0.0 << 7.25;
    QTest::newRow("spaces around") << " 12 " << "" << 12.0 << 0.0;
    // A typed zero is the same as an empty side. The rule against having both a debit and a credit
    // must not refuse 0 beside 3.
    QTest::newRow("zero debit beside a credit") << "0" << "3" << 0.0 << 3.0;
}

void TstJournalVoucher::typedAmountsRead()
{
    QFETCH(QString, debit);
    QFETCH(QString, credit);
    QFETCH(double, storedDebit);
    QFETCH(double, storedCredit);
    JournalVoucherPage *page = open();
    QVERIFY(page);
    JournalVoucherController *c = page->controller();
    QVERIFY(sheet_test::choose(page->lineForm()->accountSelect(), QStringLiteral("Cash")));
    c->debitController()->setText(debit);
    c->creditController()->setText(credit);
    QTest::mouseClick(page->lineForm()->addButton(), Qt::LeftButton);
    QTRY_COMPARE(c->lines().size(), 1);
    QCOMPARE(c->lines().first().debit, storedDebit);
    QCOMPARE(c->lines().first().credit, storedCredit);
    // No message may appear: the amounts have to be accepted silently, not stored with a warning.
    QVERIFY(snacks().isEmpty());
}

void TstJournalVoucher::rowIsStoredAndEdited()
{
    JournalVoucherPage *page = open();
    QVERIFY(page);
    JournalVoucherController *c = page->controller();
    QVERIFY(page->linesList()->emptyLabel()->isVisible());
    // The description is typed with a space on either side and stored without them, and "1,500.50"
    // is stored as 1500.5.
    QVERIFY(addRow(page, QStringLiteral("Cash"), QStringLiteral("1,500.50"), {}, QStringLiteral(" office ")));
    QCOMPARE(c->lines().first(), (JournalLine{44, 1500.5, 0, QStringLiteral("office")}));
    // The row form is empty again, Add row still.
    QVERIFY(!c->lineAid());
    QCOMPARE(page->lineForm()->debitField()->lineEdit()->text(), QString());
    QVERIFY(!page->linesList()->emptyLabel()->isVisible());
    // The table drops the trailing zero, groups the thousands and leaves the zero side blank.
    QCOMPARE(ledgerRow(page, 0), (QStringList{"1", "Cash", "1,500.5", "", "office"}));

    // A double click on the row opens it in the row form.
    QTreeView *table = page->linesList()->area()->table();
    // The area has to be showing its table before the row's rectangle is taken, since a row that
    // is not laid out has no place to click on.
    QTRY_VERIFY(page->linesList()->area()->isShowingTable());
    const QRect first = table->visualRect(table->model()->index(0, 0));
    // A real double click: a click, then the second press as a double click.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, first.center());
    // A single click must not start an edit; only the double click that follows may.
    QVERIFY(!c->editIndex());
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, first.center());
    QTRY_COMPARE(c->editIndex(), std::optional<int>(0));
    // In the form the amount stands without grouping, "1500.5" where the table shows "1,500.5",
    // and the zero credit is empty rather than "0".
    QCOMPARE(page->lineForm()->debitField()->lineEdit()->text(), QStringLiteral("1500.5"));
    QCOMPARE(page->lineForm()->creditField()->lineEdit()->text(), QString());
    QCOMPARE(page->lineForm()->accountSelect()->valueLabel()->text(), QStringLiteral("Cash"));
    QCOMPARE(page->lineForm()->addButton()->text(), QStringLiteral("Update row"));
    // Changed to a credit: the row is replaced in its place.
    QLineEdit *debit = page->lineForm()->debitField()->lineEdit();
    // The old debit is selected and deleted first. If it stayed, typing 7 as credit would give the
    // row both amounts and it would be refused.
    debit->setFocus();
    debit->selectAll();
    QTest::keyClick(debit, Qt::Key_Delete);
    QTest::keyClicks(page->lineForm()->creditField()->lineEdit(), QStringLiteral("7"));
    QTest::mouseClick(page->lineForm()->addButton(), Qt::LeftButton);
    QTRY_COMPARE(c->lines().first().credit, 7.0);
    // Still one row, so the update replaced it and did not add a second. The description was not
    // touched and has to survive the change.
    QCOMPARE(c->lines().size(), 1);
    QCOMPARE(c->lines().first().debit, 0.0);
    QCOMPARE(page->lineForm()->addButton()->text(), QStringLiteral("Add row"));
    QCOMPARE(ledgerRow(page, 0), (QStringList{"1", "Cash", "", "7", "office"}));
}

void TstJournalVoucher::removeLineKeepsTheEditedRow()
{
    JournalVoucherPage *page = open({{"number", 12}});
    QVERIFY(page);
    JournalVoucherController *c = page->controller();
    // A loaded voucher is read-only, so it has to be unlocked before a row can be edited or
    // removed.
    QTest::mouseClick(page->bar()->editButton(), Qt::LeftButton);
    QTRY_VERIFY(!c->readOnly());
    // The form edits row 1 while the table's current row is 0, so the row removed and the row
    // edited are different ones.
    c->editLine(1);
    // Delete on the first row removes that row, not the voucher.
    QTreeView *table = page->linesList()->area()->table();
    QTRY_VERIFY(page->linesList()->area()->isShowingTable());
    table->setFocus();
    table->setCurrentIndex(table->model()->index(0, 0));
    QTest::keyClick(table, Qt::Key_Delete);
    QTRY_COMPARE(c->lines().size(), 1);
    // The Delete key could also be taken as a wish to delete the whole voucher, so no request with
    // that method may have gone out to any path.
    for (const RecordedRequest &request : h.app->server.requests())
        QVERIFY(request.method != "DELETE");
    // The form still designates the row it was editing, now the first.
    QCOMPARE(c->editIndex(), std::optional<int>(0));
    QCOMPARE(c->lineAid(), std::optional<qint64>(45));
    // An index outside the rows changes nothing.
    c->removeLine(3);
    c->editLine(-1);
    QCOMPARE(c->lines().size(), 1);
    QCOMPARE(c->editIndex(), std::optional<int>(0));
}

// The Persian texts have the row number in Persian digits, so the tooltip must follow the number
// format as well as the translation.
void TstJournalVoucher::rowButtonsNameTheirRow_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("remove");
    QTest::addColumn<QString>("editAfterRemoval");
    QTest::newRow("en") << "en" << "Edit row 2" << "Delete row 2" << "Edit row 1";
    QTest::newRow("fa") << "fa" << "ویرایش ردیف ۲" << "حذف ردیف ۲" << "ویرایش ردیف ۱";
}

void TstJournalVoucher::rowButtonsNameTheirRow()
{
    QFETCH(QString, language);
    QFETCH(QString, edit);
    QFETCH(QString, remove);
    QFETCH(QString, editAfterRemoval);
    // The language and its digits, as a switch of language sets both.
    const QLocale before;
    LocalizationScope::instance()->setLocale(language);
    QLocale::setDefault(QLocale(KovraAppController::formattingLocaleFor(language)));
    // A failed check returns from the test at once. The guard restores the language and the digits
    // on that way out too; without it the tests that follow would run in Persian and miss their
    // English texts.
    const auto restore = qScopeGuard([before] {
        LocalizationScope::instance()->setLocale(QStringLiteral("en"));
        QLocale::setDefault(before);
    });
    JournalVoucherPage *page = open({{"number", 12}});
    QVERIFY(page);
    // Card 1 is the second row, hence "row 2" in the tooltips. The order of the buttons is fixed
    // here: edit first, then delete.
    const QList<RecordCardButton> buttons = page->linesList()->card(1).buttons;
    QCOMPARE(buttons.size(), 2);
    QCOMPARE(buttons.at(0).tooltip, edit);
    QCOMPARE(buttons.at(1).tooltip, remove);
    // The first row gone, the second is the first, and says so.
    QTest::mouseClick(page->bar()->editButton(), Qt::LeftButton);
    QTRY_VERIFY(!page->controller()->readOnly());
    page->controller()->removeLine(0);
    QTRY_COMPARE(page->linesList()->count(), 1);
    // The tooltip goes by the row's present position. What was row 2 now says 1, so the texts must
    // be made anew after a removal.
    QCOMPARE(page->linesList()->card(0).buttons.at(0).tooltip, editAfterRemoval);
}

void TstJournalVoucher::addRowLeavesTheFocusInTheNextAccount_data()
{
    QTest::addColumn<bool>("withAccount");
    QTest::newRow("row stored: the next row's account") << true;
    QTest::newRow("row refused: on Add row still") << false;
}

void TstJournalVoucher::addRowLeavesTheFocusInTheNextAccount()
{
    QFETCH(bool, withAccount);
    JournalVoucherPage *page = open();
    QVERIFY(page);
    // Without an active window, focusWidget() would give null and the comparison at the end could
    // not hold.
    QVERIFY(activate());
    JournalLineForm *form = page->lineForm();
    // Without an account the row is refused, which is how the second data row gets its case; the
    // amount is typed in both.
    if (withAccount)
        QVERIFY(sheet_test::choose(form->accountSelect(), QStringLiteral("Cash")));
    QTest::keyClicks(form->debitField()->lineEdit(), QStringLiteral("10"));
    // The button gets the focus and is pressed by keyboard, so any later change of focus is the
    // page's doing. After a stored row the user can go straight on to the next account; after a
    // refusal the focus stays put.
    form->addButton()->setFocus();
    QTest::keyClick(form->addButton(), Qt::Key_Space);
    QCOMPARE(page->controller()->lines().size(), withAccount ? 1 : 0);
    QWidget *expected = withAccount ? form->accountSelect()->box() : static_cast<QWidget *>(form->addButton());
    QTRY_COMPARE(QApplication::focusWidget(), expected);
}

// The keys are sent to a line edit that holds the focus, which shows that the page's shortcuts
// still work while the user is in a text box.
void TstJournalVoucher::shortcutsFromTheNumberBox_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("outcome");
    QTest::newRow("Ctrl+E unlocks") << int(Qt::Key_E) << "editable";
    QTest::newRow("Ctrl+N starts a new voucher") << int(Qt::Key_N) << "new";
}

void TstJournalVoucher::shortcutsFromTheNumberBox()
{
    QFETCH(int, key);
    QFETCH(QString, outcome);
    JournalVoucherPage *page = open({{"number", 12}});
    QVERIFY(page);
    QVERIFY(activate());
    JournalVoucherController *c = page->controller();
    QVERIFY(c->readOnly());
    // After the load the focus sits in the number box.
    QLineEdit *number = page->bar()->numberField()->lineEdit();
    // The focus moves there only some time after the load, so it is awaited; a key sent earlier
    // might go to a widget without the focus.
    QTRY_COMPARE(QApplication::focusWidget(), number);
    QTest::keyClick(number, Qt::Key(key), Qt::ControlModifier);
    if (outcome == QLatin1String("editable")) {
        QTRY_VERIFY(!c->readOnly());
        // Unlocking keeps the voucher's id, whereas a new voucher drops both the id and the rows.
        QCOMPARE(c->id(), std::optional<qint64>(12));
    } else {
        QTRY_VERIFY(!c->id());
        QVERIFY(c->lines().isEmpty());
    }
}

// A small difference counts as none: 100.004 against 100 is "Zero", while 0.01 is already a
// difference. The side named in the balance is the one with the larger total.
void TstJournalVoucher::totals_data()
{
    QTest::addColumn<QString>("debit");
    QTest::addColumn<QString>("credit");
    QTest::addColumn<QString>("balance");
    QTest::addColumn<bool>("balanced");
    QTest::newRow("0.004 apart") << "100.004" << "100" << "Zero" << true;
    QTest::newRow("0.5 more credit") << "100" << "100.5" << "0.5 Credit" << false;
    QTest::newRow("0.01 more debit") << "100.01" << "100" << "0.01 Debit" << false;
}

void TstJournalVoucher::totals()
{
    QFETCH(QString, debit);
    QFETCH(QString, credit);
    QFETCH(QString, balance);
    QFETCH(bool, balanced);
    JournalVoucherPage *page = open();
    QVERIFY(page);
    QVERIFY(addRow(page, QStringLiteral("Cash"), debit, {}));
    QVERIFY(addRow(page, QStringLiteral("Rent"), {}, credit));
    JournalTotals *totals = page->totals();
    // The label, the widget's own flag and the controller are all compared, because the
    // controller's answer has to agree with what the user sees.
    QCOMPARE(plain(totals->balanceValue()->text()), balance);
    QCOMPARE(totals->balanced(), balanced);
    QCOMPARE(page->controller()->isBalanceZero(), balanced);
    // The colour tells balanced from unbalanced, not debit from credit: with 0.5 more on the
    // credit side the balance still takes the debit colour.
    const QString colour = (balanced ? dcCreditColor : dcDebitColor).name();
    QVERIFY2(totals->balanceValue()->styleSheet().contains(colour), qPrintable(totals->balanceValue()->styleSheet()));
    // The expected text keeps as many decimals as were typed. "100.004" has 7 characters with the
    // point at index 3, so 7 - 3 - 1 = 3 decimals: the total shows the 0.004 that the balance
    // ignores.
    QCOMPARE(plain(totals->debitValue()->text()), QLocale().toString(debit.toDouble(), 'f', debit.contains('.') ? debit.size() - debit.indexOf('.') - 1 : 0));
}

// Each setup breaks one thing and leaves the rest valid, so the message can be laid to one check.
// Only the read-only message goes to the label under the form; the others appear as a snack.
void TstJournalVoucher::saveChecks_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("underForm");
    QTest::newRow("locked") << "locked" << "This voucher is locked and cannot be edited" << false;
    QTest::newRow("read-only") << "read-only" << "Read-only \u2014 tap Edit to change" << true;
    QTest::newRow("account left in the row form") << "row form" << "Add or clear the line form before saving" << false;
    QTest::newRow("empty subject") << "no subject" << "Subject is required" << false;
    QTest::newRow("no currency") << "no currency" << "Currency" << false;
    QTest::newRow("no rows") << "no rows" << "Add at least one row" << false;
    QTest::newRow("100.01 against 100") << "unbalanced" << "Debit and credit totals must be equal" << false;
}

void TstJournalVoucher::saveChecks()
{
    QFETCH(QString, setup);
    QFETCH(QString, message);
    QFETCH(bool, underForm);
    FakeServer &server = h.app->server;
    // With no currencies to choose from, a new voucher gets no default one. The route has to be
    // replaced before the page opens.
    if (setup == "no currency")
        server.setRoute("GET", api(QStringLiteral("/currencies")), FakeReply::json(QJsonArray{}));
    if (setup == "locked") {
        // Works on a copy of the shared record, which other tests go on using.
        QByteArray record = kVoucher;
        record.replace(R"("singleDesc":0)", R"("singleDesc":0,"locked":1)");
        server.setRoute("GET", kVoucher12, FakeReply::json(object(record)));
    }
    JournalVoucherPage *page = nullptr;
    if (setup == "locked" || setup == "read-only") {
        page = open({{"number", 12}});
        QVERIFY(page);
        // Save takes no press here; the controller still answers why.
        QVERIFY(!saveButton(page)->button()->isEnabled());
        TestApp::run(page->controller()->save());
    } else {
        // A subject of a single blank counts as empty, just like no text at all.
        page = open({{"prefill", QVariantMap{{"subject", setup == "no subject" ? " " : "Rent"}}}});
        QVERIFY(page);
        if (setup != "no rows") {
            // 100.004 against 100 passes the balance check, so the other setups are not stopped by
            // it; 100.01 against 100 does not pass and serves the unbalanced case.
            QVERIFY(addRow(page, QStringLiteral("Cash"), setup == "unbalanced" ? QStringLiteral("100.01")
                                                                                : QStringLiteral("100.004"), {}));
            QVERIFY(addRow(page, QStringLiteral("Rent"), {}, QStringLiteral("100")));
        }
        // Both rows are already stored and balanced. The account chosen afterwards is the only
        // thing unfinished, and it alone has to stop the save, or a row begun by the user would be
        // lost silently.
        if (setup == "row form")
            QVERIFY(sheet_test::choose(page->lineForm()->accountSelect(), QStringLiteral("Cash")));
        pressSave(page);
    }
    if (underForm) {
        QTRY_COMPARE(page->errorLabel()->text(), message);
        QVERIFY(page->errorLabel()->isVisible());
        QVERIFY(!snacks().contains(message));
    } else {
        QTRY_VERIFY(snacks().contains(message));
        QVERIFY(!page->errorLabel()->isVisible());
    }
    // A refusal means that nothing was sent, so the barrier lets a late request show itself before
    // the counts are taken.
    QVERIFY(h.app->requestBarrier());
    QCOMPARE(server.count("POST", kCollection), 0);
    QCOMPARE(server.count("PUT", kVoucher12), 0);
}

// The second row is entered without a description and gets the voucher's text either way. What the
// switch changes is the first row: its "own" is kept when the switch is off and replaced by
// "Voucher text" when it is on.
void TstJournalVoucher::payload_data()
{
    QTest::addColumn<bool>("singleDesc");
    QTest::addColumn<QString>("secondRow");
    QTest::newRow("single description") << true << "Voucher text";
    QTest::newRow("own descriptions") << false << "Voucher text";
}

void TstJournalVoucher::payload()
{
    QFETCH(bool, singleDesc);
    QFETCH(QString, secondRow);
    FakeServer &server = h.app->server;
    server.setRoute("POST", kCollection, FakeReply::json(QJsonValue(12)));
    JournalVoucherPage *page = open({{"prefill", QVariantMap{{"subject", " Rent "}, {"description", "Voucher text"}}}});
    QVERIFY(page);
    JournalVoucherController *c = page->controller();
    // Date and time are set to fixed values, since the whole body is compared further down and the
    // values of the current day would not match.
    c->setDate(QStringLiteral("2024-05-02"));
    c->setTime(QStringLiteral("09:15:00"));
    QVERIFY(sheet_test::choose(page->currencySelect(), QStringLiteral("EUR")));
    if (singleDesc)
        QTest::mouseClick(page->singleDescSwitch()->toggle(), Qt::LeftButton);
    QTest::mouseClick(page->hiddenSwitch()->toggle(), Qt::LeftButton);
    QTRY_VERIFY(c->isHidden());
    QCOMPARE(c->singleDesc(), singleDesc);
    // "1500.5" and "1,500.50" are the same amount, so the voucher balances and the save goes
    // through.
    QVERIFY(addRow(page, QStringLiteral("Cash"), QStringLiteral("1500.5"), {}, QStringLiteral("own")));
    QVERIFY(addRow(page, QStringLiteral("Rent"), {}, QStringLiteral("1,500.50")));
    pressSave(page);
    QTRY_COMPARE(server.count("POST", kCollection), 1);
    // The comparison covers the whole body, so a key too many fails as well as one missing. The
    // subject loses its outer blanks and EUR becomes cry 5. Nothing in the test enters period or
    // brid, yet both must be there.
    QJsonObject expected = object(R"({"period":1,"brid":3,"subject":"Rent","date":"2024-05-02","time":"09:15:00",
        "description":"Voucher text","cry":5,"isHidden":true,
        "trans":[{"aid":44,"debit":1500.5,"credit":0,"description":"own"},
                 {"aid":45,"debit":0,"credit":1500.5,"description":"Voucher text"}]})");
    expected.insert("singleDesc", singleDesc);
    if (singleDesc) {
        // Qt's JSON values are copied when taken out of an array or object. The changed row
        // therefore has to be put back into the array, and the array into the body, or the change
        // would be lost.
        QJsonArray trans = expected.value("trans").toArray();
        QJsonObject first = trans.at(0).toObject();
        first.insert("description", "Voucher text");
        trans.replace(0, first);
        expected.insert("trans", trans);
    }
    const QJsonObject body = server.requests("POST", kCollection).last().json().toObject();
    QCOMPARE(body, expected);
    QCOMPARE(body.value("trans").toArray().at(1).toObject().value("description").toString(), secondRow);
    // The flags must go out as true or false, even though a voucher may be read with 0 and 1 in
    // their place.
    QVERIFY(body.value("singleDesc").isBool());
    QVERIFY(body.value("isHidden").isBool());
}

void TstJournalVoucher::saveNewVoucher_data()
{
    QTest::addColumn<bool>("openNew");
    QTest::newRow("open-new off") << false;
    QTest::newRow("open-new on") << true;
}

void TstJournalVoucher::saveNewVoucher()
{
    QFETCH(bool, openNew);
    FakeServer &server = h.app->server;
    server.setRoute("POST", kCollection, FakeReply::json(QJsonObject{{"id", 12}}));
    JournalVoucherPage *page = filledNewVoucher();
    QVERIFY(page);
    JournalVoucherController *c = page->controller();
    // Off when the page opens.
    QVERIFY(!c->openNewAfterSave());
    QVERIFY(!page->openNewSwitch()->toggle()->isChecked());
    if (openNew) {
        QTest::mouseClick(page->openNewSwitch()->toggle(), Qt::LeftButton);
        QTRY_VERIFY(c->openNewAfterSave());
    }
    // The date is moved away from the default so that it can be seen whether it survives the save.
    c->setDate(QStringLiteral("2024-06-01"));
    pressSave(page);
    QTRY_COMPARE(server.count("POST", kCollection), 1);
    QTRY_VERIFY(snacks().contains(QStringLiteral("Saved successfully")));
    // With the switch on, the page starts a fresh voucher at once and keeps only the date for the
    // next entry. The saved voucher is not read back, so its route must show no request.
    if (openNew) {
        QTRY_VERIFY(c->lines().isEmpty());
        QVERIFY(!c->isEdit());
        QVERIFY(!c->readOnly());
        QCOMPARE(c->subjectController()->text(), QString());
        QCOMPARE(c->date(), QStringLiteral("2024-06-01"));
        QVERIFY(h.app->requestBarrier());
        QCOMPARE(server.count("GET", kVoucher12), 0);
        return;
    }
    // The saved voucher, read again, read-only under its id.
    QTRY_COMPARE(server.count("GET", kVoucher12), 1);
    // The request being counted does not mean that its answer has been taken in, so the end of the
    // load is awaited before the id and the read-only state are compared.
    QTRY_VERIFY(!c->loadingVoucher());
    QCOMPARE(c->id(), std::optional<qint64>(12));
    QVERIFY(c->readOnly());
    QCOMPARE(page->bar()->numberField()->lineEdit()->text(), QStringLiteral("12"));
    QVERIFY(page->bar()->editButton()->isVisible());
}

void TstJournalVoucher::updateSendsPut()
{
    FakeServer &server = h.app->server;
    server.setRoute("PUT", kVoucher12, FakeReply::json(QJsonObject{}));
    JournalVoucherPage *page = open({{"number", 12}});
    QVERIFY(page);
    QTest::mouseClick(page->bar()->editButton(), Qt::LeftButton);
    QTRY_VERIFY(!page->controller()->readOnly());
    pressSave(page);
    QTRY_COMPARE(server.count("PUT", kVoucher12), 1);
    QCOMPARE(server.count("POST", kCollection), 0);
    QTRY_VERIFY(snacks().contains(QStringLiteral("Information updated")));
    const QJsonArray trans = server.requests("PUT", kVoucher12).last().json().toObject().value("trans").toArray();
    QCOMPARE(trans.size(), 2);
    // Nothing was edited, yet the second row, which came with an empty description, is sent with
    // the voucher's text, the same filling-in as for a new voucher.
    QCOMPARE(trans.at(1).toObject().value("description").toString(), QStringLiteral("May rent"));
    // Read again as the server keeps it.
    QTRY_COMPARE(server.count("GET", kVoucher12), 2);
}

// A row figure no double holds whole: its cell shows the dash, the total
// leaves it out and says so, and the voucher is not sent back with it.
void TstJournalVoucher::unreadableRowFigureIsMarkedAndNotSent()
{
    FakeServer &server = h.app->server;
    server.setRoute("PUT", kVoucher12, FakeReply::json(QJsonObject{}));
    // Sent as raw text so that the figure arrives just as written here. The third row is a
    // readable debit beside the unreadable one, which shows that the total still adds up the rest.
    server.setRoute("GET", kVoucher12, FakeReply::raw(R"({"id":12,"subject":"Rent","cry":3,"date":"2024-05-01",
        "journalTrans":[{"aid":44,"debit":1e308,"credit":0,"description":"office"},
                        {"aid":45,"debit":0,"credit":1500.5,"description":""},
                        {"aid":44,"debit":250,"credit":0,"description":""}]})", 200, "application/json"));
    JournalVoucherPage *page = open({{"number", 12}});
    QVERIFY(page);
    QTRY_COMPARE(page->controller()->lines().size(), 3);
    QCOMPARE(ledgerRow(page, 0), (QStringList{"1", "Cash", "\u2014", "", "office"}));
    QCOMPARE(ledgerRow(page, 2), (QStringList{"3", "Cash", "250", "", ""}));
    JournalTotals *totals = page->totals();
    QCOMPARE(plain(totals->debitValue()->text()), QStringLiteral("250 *"));
    // The mark on the total is explained in its tooltip, which counts the figures left out. The
    // credit side has none, so it carries neither mark nor tooltip.
    QCOMPARE(totals->debitValue()->toolTip(),
             QStringLiteral("* 1 figure the server sent cannot be read; it is left out of this total."));
    QCOMPARE(plain(totals->creditValue()->text()), QStringLiteral("1,500.5"));
    QCOMPARE(totals->creditValue()->toolTip(), QString());
    // A side left a figure out: the balance is not known, on no side, in no side's colour.
    QCOMPARE(plain(totals->balanceValue()->text()), QStringLiteral("\u2014 *"));
    QCOMPARE(totals->balanceValue()->toolTip(),
             QStringLiteral("* 1 figure the server sent cannot be read; it is left out of this total."));
    QVERIFY2(totals->balanceValue()->styleSheet().contains(QColor(0xFF334155).name()),
             qPrintable(totals->balanceValue()->styleSheet()));
    // An unknown balance must not pass for a balanced one.
    QVERIFY(!totals->balanced());

    QTest::mouseClick(page->bar()->editButton(), Qt::LeftButton);
    QTRY_VERIFY(!page->controller()->readOnly());
    pressSave(page);
    // The readable totals, 250 against 1500.5, do not match either, but the message expected is
    // the one naming row 1 and its account, as that is what the user has to deal with first.
    QTRY_VERIFY(snacks().contains(
        QStringLiteral("1 \u00b7 Cash: the server's figure cannot be read whole, so it cannot be sent back. Nothing was sent.")));
    QVERIFY(h.app->requestBarrier());
    QCOMPARE(server.count("PUT", kVoucher12), 0);
}

void TstJournalVoucher::failedSaveKeepsTheForm()
{
    FakeServer &server = h.app->server;
    server.setRoute("POST", kCollection, FakeReply::json(QJsonObject{{"message", "Period closed"}}, 400));
    JournalVoucherPage *page = filledNewVoucher();
    QVERIFY(page);
    JournalVoucherController *c = page->controller();
    pressSave(page);
    // The server's own message is shown under the form, not a general one.
    QTRY_COMPARE(page->errorLabel()->text(), QStringLiteral("Period closed"));
    QVERIFY(page->errorLabel()->isVisible());
    // The saving state has to end on failure too; otherwise Save would stay blocked and the user
    // could not try again with the rows still in the form.
    QVERIFY(!c->saving());
    QVERIFY(!c->readOnly());
    QCOMPARE(c->lines().size(), 2);
    QCOMPARE(c->subjectController()->text(), QStringLiteral("Rent"));
    QVERIFY(saveButton(page)->button()->isEnabled());
}

void TstJournalVoucher::createWithoutIdStaysReadOnly()
{
    FakeServer &server = h.app->server;
    // The server accepts the voucher but its answer carries no id, so the page cannot tell which
    // voucher it has just created.
    server.setRoute("POST", kCollection, FakeReply::json(QJsonObject{{"saved", true}}));
    JournalVoucherPage *page = filledNewVoucher();
    QVERIFY(page);
    JournalVoucherController *c = page->controller();
    pressSave(page);
    QTRY_VERIFY(c->savedWithoutId());
    QVERIFY(!c->id());
    // Without an id there is nothing to update, and a second save would create the voucher twice.
    // The form is therefore locked and Edit, the usual way to unlock it, is not offered.
    QVERIFY(c->readOnly());
    QVERIFY(!page->formBlock()->isEnabled());
    QVERIFY(!page->bar()->editButton()->isVisible());
    QVERIFY(!saveButton(page)->button()->isEnabled());
    // Calls save() past the disabled button to show that the controller refuses by itself. The
    // single POST counted below is the first one.
    TestApp::run(c->save());
    QVERIFY(h.app->requestBarrier());
    QCOMPARE(server.count("POST", kCollection), 1);
    const QList<RecordedRequest> requests = server.requests();
    QVERIFY(std::none_of(requests.cbegin(), requests.cend(), [](const RecordedRequest &r) { return r.method == "PUT"; }));
    // New is the way out of this state: it clears the rows and opens the form again.
    QTest::mouseClick(page->bar()->newButton(), Qt::LeftButton);
    QTRY_VERIFY(page->formBlock()->isEnabled());
    QVERIFY(c->lines().isEmpty());
}

void TstJournalVoucher::copyThenSavePostsTheSameRows()
{
    FakeServer &server = h.app->server;
    server.setRoute("POST", kCollection, FakeReply::json(QJsonObject{{"id", 12}}));
    JournalVoucherPage *fresh = open();
    QVERIFY(fresh);
    // With no voucher loaded there is nothing to copy, and the page answers by asking for a
    // voucher number.
    fresh->controller()->copyToNew();
    QTRY_VERIFY(snacks().contains(QStringLiteral("Voucher number")));

    JournalVoucherPage *page = open({{"number", 12}});
    QVERIFY(page);
    JournalVoucherController *c = page->controller();
    QVERIFY(page->copyButton()->isVisible());
    QTest::mouseClick(page->copyButton(), Qt::LeftButton);
    QTRY_VERIFY(!c->isEdit());
    QVERIFY(!c->readOnly());
    // What belongs to the old voucher is dropped: the id, the 700 in genSanad, the 2 attachments
    // and the number in the box. Subject, date, currency and rows are carried over, and the copy
    // can be edited at once.
    QVERIFY(!c->genSanad());
    QCOMPARE(c->attachmentCount(), 0);
    QCOMPARE(page->bar()->numberField()->lineEdit()->text(), QString());
    QCOMPARE(c->subjectController()->text(), QStringLiteral("Rent"));
    QCOMPARE(c->date(), QStringLiteral("2024-05-01"));
    pressSave(page);
    QTRY_COMPARE(server.count("POST", kCollection), 1);
    const QJsonObject body = server.requests("POST", kCollection).last().json().toObject();
    // The rows come out as they were loaded, except that the empty second description is filled
    // with the voucher's text on sending.
    QCOMPARE(body.value("trans").toArray(),
             QJsonArray({object(R"({"aid":44,"debit":1500.5,"credit":0,"description":"office"})"),
                         object(R"({"aid":45,"debit":0,"credit":1500.5,"description":"May rent"})")}));
    QCOMPARE(body.value("cry").toInt(), 3);
    QCOMPARE(server.count("PUT", kVoucher12), 0);
}

void TstJournalVoucher::deleteAsksThenStartsANewVoucher()
{
    FakeServer &server = h.app->server;
    server.setRoute("DELETE", kVoucher12, FakeReply::json(QJsonObject{}));
    JournalVoucherPage *page = open({{"number", 12}});
    QVERIFY(page);
    JournalVoucherController *c = page->controller();
    auto *remove = page->formActions()->findChild<CustomButton *>(QStringLiteral("ccDelete"));
    QVERIFY(remove && remove->isVisible() && remove->button()->isEnabled());
    QTest::mouseClick(remove->button(), Qt::LeftButton);
    auto *dialog = sheet_test::waitFor<ConfirmDialog>();
    QVERIFY(dialog);
    // Had the first press already sent the request, it would show after this barrier. Only the
    // confirmation may delete.
    QVERIFY(h.app->requestBarrier());
    QCOMPARE(server.count("DELETE", kVoucher12), 0);
    QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
    QTRY_COMPARE(server.count("DELETE", kVoucher12), 1);
    // After the deletion the page must not go on showing a voucher that is gone; it becomes an
    // empty one that can be edited.
    QTRY_VERIFY(!c->isEdit());
    QVERIFY(c->lines().isEmpty());
    QVERIFY(!c->readOnly());
    QTRY_VERIFY(snacks().contains(AppLocalizations::of().voucherDeleted()));
}

// A locked voucher differs from a read-only one in two ways: Edit is not offered and Delete is
// shown but disabled. Print and copy are offered for any loaded voucher, whatever its state.
void TstJournalVoucher::pageStates_data()
{
    QTest::addColumn<QString>("state");
    QTest::addColumn<bool>("usable");
    QTest::addColumn<bool>("edit");
    QTest::addColumn<bool>("readOnlyHint");
    QTest::addColumn<bool>("loadedActions");
    QTest::addColumn<bool>("deleteEnabled");
    QTest::addColumn<QString>("saveGate");
    QTest::newRow("new") << "new" << true << false << false << false << false << "create";
    QTest::newRow("read-only") << "read-only" << false << true << true << true << true << "update";
    QTest::newRow("editing") << "editing" << true << false << false << true << true << "update";
    QTest::newRow("locked") << "locked" << false << false << true << true << false << "update";
}

void TstJournalVoucher::pageStates()
{
    QFETCH(QString, state);
    QFETCH(bool, usable);
    QFETCH(bool, edit);
    QFETCH(bool, readOnlyHint);
    QFETCH(bool, loadedActions);
    QFETCH(bool, deleteEnabled);
    QFETCH(QString, saveGate);
    // Only a create is held back: the gate tells which of the two Save asks for.
    getIt.get<PermissionService>()->permissions = QVariantMap{{"dailyDocument", QVariantMap{{"create", 1}}}};
    if (state == "locked") {
        QByteArray record = kVoucher;
        record.replace(R"("singleDesc":0)", R"("singleDesc":0,"locked":1)");
        h.app->server.setRoute("GET", kVoucher12, FakeReply::json(object(record)));
    }
    JournalVoucherPage *page = open(state == "new" ? QVariantMap{} : QVariantMap{{"number", 12}});
    QVERIFY(page);
    if (state == "editing") {
        QTest::mouseClick(page->bar()->editButton(), Qt::LeftButton);
        QTRY_VERIFY(!page->controller()->readOnly());
    }
    QCOMPARE(page->formBlock()->isEnabled(), usable);
    QCOMPARE(page->bar()->editButton()->isVisible(), edit);
    QCOMPARE(page->bar()->readOnlyHint()->isVisible(), readOnlyHint);
    QCOMPARE(page->lockedLabel()->isVisible(), state == "locked");
    QCOMPARE(page->printButton()->isVisible(), loadedActions);
    QCOMPARE(page->copyButton()->isVisible(), loadedActions);
    // The open-new switch and the actions stay usable while the form is blocked.
    QVERIFY(page->openNewSwitch()->isEnabled() && page->openNewSwitch()->isVisible());
    QVERIFY(page->printButton()->isEnabled());
    auto *remove = page->formActions()->findChild<CustomButton *>(QStringLiteral("ccDelete"));
    // A new voucher may have no delete button at all or a hidden one; both count as not offered,
    // and the enabled state is checked only when there is a button.
    QCOMPARE(remove != nullptr && remove->isVisible(), loadedActions);
    if (remove)
        QCOMPARE(remove->button()->isEnabled(), deleteEnabled);
    // The gate is expected to be Save's direct parent. A widget put between the two would make
    // this cast give null.
    auto *gate = qobject_cast<PermissionGate *>(saveButton(page)->parentWidget());
    QVERIFY(gate);
    QCOMPARE(gate->level(), saveGate == QLatin1String("create") ? 1 : 0);
    // The row form shows, and every row's buttons take a press, only while the form does.
    QCOMPARE(page->lineForm()->isVisible(), usable);
    // A new voucher has no rows and so no card to look at; the loaded states have two.
    if (page->linesList()->count() > 0) {
        for (const RecordCardButton &button : page->linesList()->card(0).buttons)
            QCOMPARE(button.enabled, usable);
    }
}

void TstJournalVoucher::gates()
{
    // The two levels act differently: 2 takes the button away, while 1 leaves it in sight but
    // holds its press back.
    getIt.get<PermissionService>()->permissions =
        QVariantMap{{"dailyDocument", QVariantMap{{"delete", 2}, {"update", 1}}}};
    JournalVoucherPage *page = open({{"number", 12}});
    QVERIFY(page);
    QTest::mouseClick(page->bar()->editButton(), Qt::LeftButton);
    QTRY_VERIFY(!page->controller()->readOnly());
    auto *remove = page->formActions()->findChild<CustomButton *>(QStringLiteral("ccDelete"));
    QVERIFY(remove);
    QVERIFY(!remove->isVisible());
    CustomButton *save = saveButton(page);
    QVERIFY(save->isVisible());
    // The graphics effect is the visible sign that the button is held back. The press that follows
    // must then send nothing, although the voucher is unlocked and would pass the checks.
    QVERIFY(save->graphicsEffect());
    QTest::mouseClick(save->button(), Qt::LeftButton);
    QVERIFY(h.app->requestBarrier());
    QCOMPARE(h.app->server.count("PUT", kVoucher12), 0);
    // Print and copy ask for no permission.
    QVERIFY(page->printButton()->isVisible());
    QVERIFY(page->copyButton()->isVisible());
}

// The printed table ends with a row of totals that has neither number nor account, and it is there
// even when the voucher has no rows. A zero side is printed as "0", where the table on the page
// leaves it blank, and an empty description stays empty, unlike in a save.
void TstJournalVoucher::printSendsTheTable_data()
{
    QTest::addColumn<QByteArray>("record");
    QTest::addColumn<QJsonArray>("rows");
    QTest::newRow("two rows") << kVoucher
                              << QJsonArray{object(R"({"#":"1","Account":"Cash","Debit":"1,500.5","Credit":"0","Description":"office"})"),
                                            object(R"({"#":"2","Account":"Rent","Debit":"0","Credit":"1,500.5","Description":""})"),
                                            object(R"({"#":"","Account":"","Debit":"1,500.5","Credit":"1,500.5","Description":""})")};
    QTest::newRow("no rows") << QByteArray(R"({"id":12,"subject":"Rent","cry":3,"date":"2024-05-01"})")
                             << QJsonArray{object(R"({"#":"","Account":"","Debit":"0","Credit":"0","Description":""})")};
}

void TstJournalVoucher::printSendsTheTable()
{
    QFETCH(QByteArray, record);
    QFETCH(QJsonArray, rows);
    FakeServer &server = h.app->server;
    server.setRoute("POST", kPrint, FakeReply::raw("<html>journal</html>", 200, "text/html"));
    // A voucher without a number cannot be printed, and the attempt must not reach the server.
    QVERIFY(h.printRefusedWithoutNumber<JournalVoucherPage>(JournalRoutes::journalVoucher));
    QCOMPARE(server.count("POST", kPrint), 0);

    server.setRoute("GET", kVoucher12, FakeReply::json(object(record)));
    JournalVoucherPage *page = open({{"number", 12}});
    QVERIFY(page);
    QTest::mouseClick(page->printButton(), Qt::LeftButton);
    QTRY_COMPARE(server.count("POST", kPrint), 1);
    const QJsonObject body = server.requests("POST", kPrint).first().json().toObject();
    QCOMPARE(body.value("columns").toArray(), QJsonArray({"#", "Account", "Debit", "Credit", "Description"}));
    QCOMPARE(body.value("rows").toArray(), rows);
    // Only the start of the title is compared: the voucher number, the subject and the name of
    // currency 3. What comes after it is left open.
    QVERIFY2(body.value("title").toString().startsWith(QStringLiteral("Journal Voucher - 12 - Rent (USD) ")),
             qPrintable(body.value("title").toString()));
    // The returned page is handed to the platform's share sheet, once per print.
    QTRY_COMPARE(h.app->plugins.shareSheet->calls.size(), 1);
}

// Cash has its ledger 21 and subsidiary 2 from init(). An account without such an entry must still
// open its statement, with 0 for both.
void TstJournalVoucher::statementOfTheRowAccount_data()
{
    QTest::addColumn<QString>("account");
    QTest::addColumn<int>("ledger");
    QTest::addColumn<int>("subsidiary");
    QTest::newRow("known ledger") << "Cash" << 21 << 2;
    QTest::newRow("missing from the ledger table") << "Rent" << 0 << 0;
}

void TstJournalVoucher::statementOfTheRowAccount()
{
    QFETCH(QString, account);
    QFETCH(int, ledger);
    QFETCH(int, subsidiary);
    JournalVoucherPage *page = open();
    QVERIFY(page);
    if (account == "Rent")
        Lookups::accountMeta().remove(45);
    QPushButton *statement = page->lineForm()->statementButton();
    // The button stays disabled until an account is chosen, because the statement needs one.
    QVERIFY(!statement->isEnabled());
    QVERIFY(sheet_test::choose(page->lineForm()->accountSelect(), account));
    QTRY_VERIFY(statement->isEnabled());
    // Read before the press, while the row form still holds the account.
    const qint64 aid = page->controller()->lineAid().value_or(0);
    QTest::mouseClick(statement, Qt::LeftButton);
    QTRY_COMPARE(Router::instance().currentRoute(), StatementRoutes::accountStatement);
    const QVariantMap arguments = Router::instance().arguments();
    QCOMPARE(arguments.value("accountId").toLongLong(), aid);
    QCOMPARE(arguments.value("accountName").toString(), account);
    QCOMPARE(arguments.value("ledgerId").toInt(), ledger);
    QCOMPARE(arguments.value("subsidiaryId").toInt(), subsidiary);
    // The voucher stays underneath.
    QCOMPARE(Router::instance().history().size(), 2);
}

// Builds the main function with a QApplication, which the widgets need. The class is declared in a
// source file, so the moc output has to be included after it for its slots to be found.
QTEST_MAIN(TstJournalVoucher)
#include "tst_journal_voucher.moc"
