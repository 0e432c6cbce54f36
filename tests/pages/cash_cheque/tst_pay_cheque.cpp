// The pay-cheque voucher form and its cheque-leaf picker, over the real HTTP
// stack and the fake server, with real widgets.

#include "presentation/pages/cash_cheque/pay_cheque/pay_cheque_controller.h"
#include "presentation/pages/cash_cheque/pay_cheque/pay_cheque_page.h"
#include "presentation/shared/voucher/voucher_frame_bar.h"
#include "presentation/shared/voucher/voucher_save_bar.h"
#include "presentation/shared/cash_cheque/cc_row_picker_sheet.h"
#include "presentation/widgets/custom_button.h"
#include "presentation/widgets/list/record_list_area.h"
#include "presentation/widgets/overlays/snack_bar_host.h"
#include "presentation/widgets/fields/system_switch_tile.h"
#include "presentation/widgets/fields/text_controller.h"
#include "presentation/widgets/fields/toggle_switch.h"
#include "presentation/widgets/utils.h"
#include "app_language.h"
#include "l10n/app_localizations.h"
#include "cc_form_fixture.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

using namespace cc_test;

namespace {
// The open picker sheet with that title, if any.
CcRowPickerSheet *openSheetTitled(const QString &title)
{
    // The book step and the leaf step both use CcRowPickerSheet, so the title tells them apart.
    // The visibility test passes over a sheet that has been hidden but still exists as a top-level
    // widget.
    for (QWidget *w : QApplication::topLevelWidgets()) {
        auto *sheet = qobject_cast<CcRowPickerSheet *>(w);
        if (sheet && sheet->isVisible() && sheet->titleLabel()->text() == title)
            return sheet;
    }
    // Null means "not open yet", which lets callers poll this function with QTRY_VERIFY and fetch
    // the pointer once it has succeeded.
    return nullptr;
}
} // namespace

// Each case sets its server replies, opens the form, drives it through the controller or through
// mouse clicks, then checks both the widgets and the requests the fake server recorded. The
// fixture base supplies m_app, m_controller and m_page. Qt Test runs init() and cleanup() around
// every data row, so the form is opened afresh per row while the app object lives on. QObject has
// to stay the first base, as moc requires.
class TstPayCheque : public QObject, public CcFormFixture<PayChequeController, PayChequePage>
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    // init() reaches the server through m_app before each case, so the app is released here, after
    // the last one, and not in cleanup().
    void cleanupTestCase() { m_app.reset(); }

    void startsWithTodayAndFirstCurrency();
    // Qt Test pairs a slot with its rows by name: leafPicker() runs once per row of
    // leafPicker_data(). Renaming one without the other breaks the pair.
    void leafPicker_data();
    void leafPicker();
    void leafPickerOffersOnlyFreeLeaves();
    void validation_data();
    void validation();
    void createBody_data();
    void createBody();
    void recordRefusals_data();
    void recordRefusals();
    void recordDone_data();
    void recordDone();

private:
    // Returns a bool for the caller to wrap in QVERIFY. A QVERIFY inside a helper would return
    // from the helper alone, and the test would carry on without a form.
    bool open(std::optional<qint64> initial = std::nullopt);
    // Needs an open form, since it writes straight to m_controller.
    void fillValid();
};

void TstPayCheque::initTestCase()
{
    startApp(1400);
}

void TstPayCheque::init()
{
    startCase();
    // The lookups are served before a case opens the form. A case that needs other replies sets
    // its routes before calling open().
    serveChequeLookups(m_app->server);
}

// Qt Test also calls this when a row has failed, so the next row does not inherit its form.
void TstPayCheque::cleanup()
{
    closeForm();
}

bool TstPayCheque::open(std::optional<qint64> initial)
{
    return openForm(new PayChequeController(initial));
}

// Sets just the account, the leaf and the amount. The other things a save checks come from the
// opened form: currency 3, both dates at 2025-01-02 and the owner switch on.
void TstPayCheque::fillValid()
{
    m_controller->setDebitAid(1001);
    // The arguments are book id, book name and cheque number; createBody() expects 4 and 120 back
    // as chequeBookId and chequeNumber.
    m_controller->applyLeaf(4, QStringLiteral("Book A"), 120);
    m_controller->amountController()->setText(QStringLiteral("300"));
}

// Passes id 0 where most cases pass none: 0 must also give a new voucher, with default dates and
// currency and no status line. The fixed date holds only while the fixture keeps the app's clock
// at 2025-01-02.
void TstPayCheque::startsWithTodayAndFirstCurrency()
{
    QVERIFY(open(0));
    QCOMPARE(m_controller->issueDate(), QStringLiteral("2025-01-02"));
    QCOMPARE(m_controller->passDate(), QStringLiteral("2025-01-02"));
    QCOMPARE(m_controller->cry(), std::optional<qint64>(3));
    QVERIFY(!m_page->statusLine()->isVisible());
    // Comparing the end of the text leaves whatever the button shows before its label out of the
    // check.
    QVERIFY(m_page->leafButton()->text().endsWith(QStringLiteral("Pick cheque leaf")));
}

void TstPayCheque::leafPicker_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QByteArray>("books");
    QTest::addColumn<QString>("bookTitle");
    QTest::addColumn<QString>("bookLine");
    QTest::addColumn<QString>("leafTitle"); // empty: the picker ends before the leaves
    QTest::addColumn<QString>("button");    // empty: the form is unchanged
    // The leaf has both an id, 50, and a number, 120, so the expected "Cheque number: 120" proves
    // that the number wins. The sheet count is read from sumIssued, not from the length of
    // cheques, which is 1 here.
    const QByteArray named =
        R"([{"id":4,"name":"Book A","sumIssued":2,"cheques":[{"id":50,"chequeNumber":120,"issuedStatus":0}]}])";
    // Covers the fallbacks together: the list sits under "data", the missing name gives "#4", the
    // missing sumIssued gives 0, the missing chequeNumber gives the leaf's id 51, and a leaf
    // without issuedStatus still counts as free.
    const QByteArray unnamed = R"({"data":[{"id":4,"cheques":[{"id":51}]}]})";
    QTest::newRow("named book, numbered leaf")
        << "en" << named << "Book A" << "Sheets: 2" << "Cheque number: 120" << "Book A \u00B7 Cheque number: 120";
    // The row title falls back to "#4", but the form's button falls back to the "Select cheque
    // book" text instead.
    QTest::newRow("no name, leaf numbered by id") << "en" << unnamed << "#4" << "Sheets: 0" << "Cheque number: 51"
                                                  << "Select cheque book \u00B7 Cheque number: 51";
    // Leaf 51 would be free, so it is the book id 0 that ends the picker: the book is listed and
    // can be tapped, yet nothing is chosen.
    QTest::newRow("book id 0") << "en" << QByteArray(R"([{"id":0,"name":"Zero","cheques":[{"id":51}]}])") << "Zero"
                               << "Sheets: 0" << "" << "";
    // Persian: the numbers in Persian digits, the parts apart by a bar.
    QTest::newRow("Persian, named book, numbered leaf")
        << "fa" << named << "Book A" << QStringLiteral("\u0628\u0631\u06AF\u0647\u0627: \u06F2")
        << QStringLiteral("\u0634\u0645\u0627\u0631\u0647 \u0686\u06A9: \u06F1\u06F2\u06F0")
        << QStringLiteral("Book A | \u0634\u0645\u0627\u0631\u0647 \u0686\u06A9: \u06F1\u06F2\u06F0");
    // The id after "#" and the count 0 are localised too, so the fallbacks go through the same
    // digit conversion as real values.
    QTest::newRow("Persian, no name, leaf numbered by id")
        << "fa" << unnamed << QStringLiteral("#\u06F4") << QStringLiteral("\u0628\u0631\u06AF\u0647\u0627: \u06F0")
        << QStringLiteral("\u0634\u0645\u0627\u0631\u0647 \u0686\u06A9: \u06F5\u06F1")
        << QStringLiteral("\u0627\u0646\u062A\u062E\u0627\u0628 \u062F\u0633\u062A\u0647 \u0686\u06A9 | "
                          "\u0634\u0645\u0627\u0631\u0647 \u0686\u06A9: \u06F5\u06F1");
}

// Walks the two steps of the picker: the button opens the book sheet, a tap on a book opens the
// leaf sheet, and a tap on a leaf writes both parts on the button. A row with an empty leafTitle
// stops after the book.
void TstPayCheque::leafPicker()
{
    QFETCH(QString, language);
    QFETCH(QByteArray, books);
    QFETCH(QString, bookTitle);
    QFETCH(QString, bookLine);
    QFETCH(QString, leafTitle);
    QFETCH(QString, button);
    app_language::use(language);
    // The language is global state. The guard puts English back even when a failed check returns
    // early; otherwise later cases, which compare English texts, would fail as well.
    const auto english = qScopeGuard([] { app_language::use(QStringLiteral("en")); });
    // Fetched after the switch, so the sheet titles searched for below are in the row's language.
    const AppLocalizations &loc = AppLocalizations::of();
    m_app->server.setRoute("POST", api(QStringLiteral("/cheque-books/search")), jsonText(books));
    QVERIFY(open());
    QTest::mouseClick(m_page->leafButton(), Qt::LeftButton);
    // The books come over HTTP, so the sheet appears some turns of the event loop after the click
    // and has to be polled for.
    QTRY_VERIFY(openSheetTitled(loc.ccSelectChequeBook()));
    CcRowPickerSheet *bookSheet = openSheetTitled(loc.ccSelectChequeBook());
    // bankAid must be present with the value null; an empty object would not compare equal.
    QCOMPARE(m_app->server.requests("POST", api(QStringLiteral("/cheque-books/search"))).first().json().toObject(),
             jsonOf(R"({"bankAid":null})"));
    QCOMPARE(bookSheet->listArea()->cards()->card(0).title, bookTitle);
    QCOMPARE(bookSheet->listArea()->cards()->card(0).subtitle, bookLine);
    sheet_test::tapRow(bookSheet->listArea(), 0);
    if (leafTitle.isEmpty()) {
        // First wait for the sheet to go, then look at the controller: checked earlier, an empty
        // book id would prove nothing.
        QTRY_VERIFY(!sheet_test::isOpen<CcRowPickerSheet>());
        QCOMPARE(m_controller->chequeBookId(), std::nullopt);
        return;
    }
    QTRY_VERIFY(openSheetTitled(loc.ccPickChequeLeaf()));
    CcRowPickerSheet *leafSheet = openSheetTitled(loc.ccPickChequeLeaf());
    QCOMPARE(leafSheet->listArea()->cards()->card(0).title, leafTitle);
    sheet_test::tapRow(leafSheet->listArea(), 0);
    QTRY_VERIFY(m_page->leafButton()->text().endsWith(button));
}

// A leaf is free when issuedStatus is 0 or missing; 1, 2 and 3 all count as used. Book 4 has no
// free leaf, while book 5 keeps leaves 7 and 8 out of three.
void TstPayCheque::leafPickerOffersOnlyFreeLeaves()
{
    m_app->server.setRoute(
        "POST", api(QStringLiteral("/cheque-books/search")),
        jsonText(R"([{"id":4,"name":"Used","cheques":[{"id":1,"issuedStatus":1},{"id":2,"issuedStatus":2},{"id":3,"issuedStatus":3}]},)"
                 R"({"id":5,"name":"Mixed","cheques":[{"id":6,"issuedStatus":1},{"id":7},{"id":8,"issuedStatus":0}]}])"));
    QVERIFY(open());
    QTest::mouseClick(m_page->leafButton(), Qt::LeftButton);
    QTRY_VERIFY(openSheetTitled(QStringLiteral("Select cheque book")));
    CcRowPickerSheet *books = openSheetTitled(QStringLiteral("Select cheque book"));
    sheet_test::tapRow(books->listArea(), 0);
    // Compares the whole list of messages, so a second snack bar would fail the case too.
    QTRY_COMPARE(snacks(), QStringList{QStringLiteral("No unissued cheque leaves in this book")});
    QVERIFY(!sheet_test::isOpen<CcRowPickerSheet>());
    QCOMPARE(m_controller->chequeBookId(), std::nullopt);

    // The refusal must leave the picker usable, so the same button is pressed again on the same
    // form.
    QTest::mouseClick(m_page->leafButton(), Qt::LeftButton);
    QTRY_VERIFY(openSheetTitled(QStringLiteral("Select cheque book")));
    books = openSheetTitled(QStringLiteral("Select cheque book"));
    sheet_test::tapRow(books->listArea(), 1);
    QTRY_VERIFY(openSheetTitled(QStringLiteral("Pick cheque leaf")));
    CcRowPickerSheet *leaves = openSheetTitled(QStringLiteral("Pick cheque leaf"));
    QCOMPARE(leaves->listArea()->cards()->rowCount(), 2);
    // These leaves have no chequeNumber, so their ids stand in for it, in the order the server
    // sent them.
    QCOMPARE(leaves->listArea()->cards()->card(0).title, QStringLiteral("Cheque number: 7"));
    QCOMPARE(leaves->listArea()->cards()->card(1).title, QStringLiteral("Cheque number: 8"));
}

// The expected message is the label of the field at fault. Each row makes one gap, so the message
// shows which check stopped the save.
void TstPayCheque::validation_data()
{
    QTest::addColumn<QString>("gap");
    QTest::addColumn<QString>("message");
    QTest::newRow("no account") << "account" << "Debit account";
    QTest::newRow("no leaf") << "leaf" << "Pick cheque leaf";
    QTest::newRow("amount 0") << "amount" << "Amount";
    QTest::newRow("no currency") << "cry" << "Currency";
    QTest::newRow("owner off") << "owner" << "Select payer / receiver identity";
}

void TstPayCheque::validation()
{
    QFETCH(QString, gap);
    QFETCH(QString, message);
    QVERIFY(open());
    if (gap != QLatin1String("account"))
        m_controller->setDebitAid(1001);
    if (gap != QLatin1String("leaf"))
        m_controller->applyLeaf(4, QString(), 9);
    // The text "0" is the gap here: a zero amount is refused in the same way as a missing field.
    m_controller->amountController()->setText(gap == QLatin1String("amount") ? QStringLiteral("0") : QStringLiteral("5"));
    // The form opens with the first currency chosen and the owner switch on, so these two gaps
    // have to be made by undoing a default.
    if (gap == QLatin1String("cry"))
        m_controller->setCry(std::nullopt);
    if (gap == QLatin1String("owner"))
        m_controller->setOwnerIsParty(false);
    TestApp::run(m_controller->save());
    QCOMPARE(m_page->errorLabel()->text(), message);
    // No POST may have gone out: the checks run before the request, not on the server's answer.
    QCOMPARE(m_app->server.count("POST", api(QStringLiteral("/pay-cheques"))), 0);
}

void TstPayCheque::createBody_data()
{
    QTest::addColumn<bool>("openNew");
    QTest::newRow("open new") << true;
    QTest::newRow("stay on the voucher") << false;
}

// Saves through the real button and compares the complete body, then checks what the form does
// next: start an empty voucher, or stay on the saved one as read-only.
void TstPayCheque::createBody()
{
    QFETCH(bool, openNew);
    m_app->server.setRoute("POST", api(QStringLiteral("/pay-cheques")), jsonText(R"({"id":31})"));
    QVERIFY(open());
    m_controller->setOpenNewAfterSave(openNew);
    fillValid();
    // Differs from the issue date on purpose: the body shows that the two dates are sent
    // separately, and the return to 2025-01-02 below shows that the form was reset.
    m_controller->setPassDate(QStringLiteral("2025-02-01"));
    m_controller->dearerController()->setText(QStringLiteral(" Bearer "));
    m_controller->setDone(true);
    auto *save = m_page->formActions()->findChild<CustomButton *>(QStringLiteral("ccSave"));
    QTest::mouseClick(save->button(), Qt::LeftButton);
    QTRY_COMPARE(snacks(), QStringList{QStringLiteral("Saved successfully")});
    // Whole objects are compared, so an extra or missing key fails as well. The spaces around
    // "Bearer" are trimmed, the two switches go out as 1, and untouched fields are sent as 0 or
    // empty text.
    QCOMPARE(m_app->server.requests("POST", api(QStringLiteral("/pay-cheques"))).first().json().toObject(),
             jsonOf(R"({"period":1,"brid":3,"debitAid":1001,"chequeBookId":4,"chequeNumber":120,"cry":3,"amount":300,)"
                    R"("expense":0,"revenue":0,"issueDate":"2025-01-02","passDate":"2025-02-01","dearer":"Bearer",)"
                    R"("description":"","isOwner":1,"identityId":0,"done":1,"remarkSecret":""})"));
    if (openNew) {
        QCOMPARE(m_controller->id(), std::nullopt);
        QCOMPARE(m_controller->chequeBookId(), std::nullopt);
        QCOMPARE(m_controller->passDate(), QStringLiteral("2025-01-02"));
        QVERIFY(!m_controller->readOnly());
    } else {
        // The id 31 is taken from the reply to the POST.
        QCOMPARE(m_controller->id(), std::optional<qint64>(31));
        QVERIFY(m_controller->readOnly());
        QVERIFY(m_page->statusLine()->isVisible());
        QCOMPARE(m_page->statusLine()->text(), QStringLiteral("Pass status: Pending"));
    }
}

void TstPayCheque::recordRefusals_data()
{
    QTest::addColumn<QByteArray>("record");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("status");
    QTest::newRow("passed") << QByteArray(R"({"id":15,"passStatus":1})") << "Only pending cheques can be edited"
                            << "Pass status: Passed";
    // When both reasons apply, the lock message comes before the pending one, while the status
    // line still says Passed.
    QTest::newRow("passed and locked") << QByteArray(R"({"id":15,"passStatus":1,"locked":1})")
                                       << "This voucher is locked and cannot be edited" << "Pass status: Passed";
    // Only the value 1 is shown to lock. With 2 the save meets the ordinary read-only message, and
    // edit and delete stay on offer.
    QTest::newRow("locked 2 does not lock") << QByteArray(R"({"id":15,"locked":2})")
                                            << "Read-only — tap Edit to change" << "Pass status: Pending";
}

void TstPayCheque::recordRefusals()
{
    QFETCH(QByteArray, record);
    QFETCH(QString, message);
    QFETCH(QString, status);
    m_app->server.setRoute("GET", api(QStringLiteral("/pay-cheques/15")), jsonText(record));
    QVERIFY(open(15));
    QCOMPARE(m_page->statusLine()->text(), status);
    // Derived from the raw JSON text, so a row may name passStatus only for a cheque that is no
    // longer pending.
    const bool pending = !record.contains("passStatus");
    QCOMPARE(m_page->bar()->editButton()->isVisible(), pending);
    // The two buttons differ: the edit button exists and is hidden, whereas the delete button is
    // not created at all.
    QCOMPARE(m_page->formActions()->findChild<QWidget *>(QStringLiteral("ccDelete")) != nullptr, pending);
    QVERIFY(!m_page->entryEnabled());
    // Saving is called directly on the controller, so the refusal has to come from there and not
    // merely from disabled widgets.
    TestApp::run(m_controller->save());
    QCOMPARE(m_page->errorLabel()->text(), message);
    QCOMPARE(m_app->server.count("PUT", api(QStringLiteral("/pay-cheques/15"))), 0);
}

void TstPayCheque::recordDone_data()
{
    QTest::addColumn<QByteArray>("record");
    QTest::addColumn<bool>("done");
    QTest::addColumn<bool>("owner");
    // A done value of 2 switches the tile on just as 1 would, and a missing isOwner means the
    // owner is the party.
    QTest::newRow("done 2, no isOwner") << QByteArray(R"({"id":15,"done":2})") << true << true;
    QTest::newRow("not done, other party") << QByteArray(R"({"id":15,"done":0,"isOwner":0,"identityId":4})") << false
                                           << false;
}

void TstPayCheque::recordDone()
{
    QFETCH(QByteArray, record);
    QFETCH(bool, done);
    QFETCH(bool, owner);
    m_app->server.setRoute("GET", api(QStringLiteral("/pay-cheques/15")), jsonText(record));
    QVERIFY(open(15));
    QCOMPARE(m_page->doneSwitch()->toggle()->isChecked(), done);
    QCOMPARE(m_page->ownerSwitch()->toggle()->isChecked(), owner);
    // The record gives identityId 4 and no name, so the button shows "#4".
    if (!owner)
        QVERIFY(m_page->identityButton()->text().endsWith(QStringLiteral("Select payer / receiver identity: #4")));
}

// The .moc include below must stay, because a class with Q_OBJECT is defined in this source file
// and not in a header.
QTEST_MAIN(TstPayCheque)
#include "tst_pay_cheque.moc"
