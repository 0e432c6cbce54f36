// The pay-for-us order form opened through its route, over the real HTTP
// stack and the fake server, driven through its widgets.

#include "core/error_hooks.h"
#include "core/navigation/router.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/transfers/transfer_pay_for_us/allocation_sheet.h"
#include "presentation/pages/transfers/transfer_pay_for_us/allocation_tile.h"
#include "presentation/pages/transfers/transfer_pay_for_us/allocation_totals_row.h"
#include "presentation/pages/transfers/transfer_pay_for_us/transfer_pay_for_us_controller.h"
#include "presentation/pages/transfers/transfer_pay_for_us/transfer_pay_for_us_form_body.h"
#include "presentation/pages/transfers/transfer_pay_for_us/transfer_pay_for_us_page.h"
#include "presentation/pages/transfers/transfer_to_account/transfer_party_block.h"
#include "presentation/route_names/transfers_route_names.h"
#include "presentation/shared/voucher/voucher_frame_bar.h"
#include "presentation/shared/voucher/voucher_search_sheet.h"
#include "presentation/shared/voucher/voucher_save_bar.h"
#include "presentation/shared/fields/amount_field.h"
#include "presentation/shared/fields/lookup_select.h"
#include "presentation/shared/transfers/assignable_customer_sheet.h"
#include "presentation/shared/transfers/tf_lock_button.h"
#include "presentation/widgets/custom_button.h"
#include "presentation/widgets/fields/flag_controller.h"
#include "presentation/widgets/fields/text_controller.h"
#include "presentation/widgets/overlays/snack_bar_host.h"
#include "presentation/widgets/page/permission_gate.h"
#include "presentation/widgets/utils.h"
#include "app_routes.h"
#include "sheet_test_helpers.h"
#include "test_app.h"

#include <QApplication>
#include <QClipboard>
#include <QGraphicsEffect>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QToolButton>
#include <QtTest>

#include <memory>

namespace {
using Controller = TransferPayForUsController;

// A create goes to one of two endpoints: ordersPath for an order made on its own, fromRequestPath
// when a bank pay request is linked. The tests count requests on both, so a create sent down the
// wrong one is noticed.
const QString ordersPath = api(QStringLiteral("/account-transfer-orders"));
const QString fromRequestPath = api(QStringLiteral("/bank-pay-requests/new-transfer"));
// Asked when a row is saved, to learn whether its transaction number is already used by a stored
// document. An empty array means it is free.
const QString numbersPath = api(QStringLiteral("/account-transfer-orders/search/numbers"));
const QString assignablePath = api(QStringLiteral("/bank-pay-requests/assignable-customers/list"));
const QString requestSearchPath = api(QStringLiteral("/bank-pay-requests/search"));

// One path serves the load (GET), the update (PUT) and the delete, so the tests tell these apart
// by method when they count requests.
QString byId(qint64 id)
{
    return api(QStringLiteral("/account-transfer-orders/%1").arg(id));
}

// Serves the bytes exactly as written. The spelling of a figure matters here, such as 1.0 against
// 1 or "700" against 700, and a body built from a QJsonObject could not keep all of these.
FakeReply jsonText(const QByteArray &body, int status = 200)
{
    return FakeReply::raw(body, status, "application/json");
}

// A record with uneven spellings on purpose: amounts as number and as text, an empty expense, a
// stray 7 among the details, and one row dated by "date", the other by "dateTime". Tests swap out
// the exact substrings "amount":"1500.5" and "amount":"700"; if the spelling here changes, those
// replacements silently do nothing.
const QByteArray order12 = R"({"id":12,"refGenSanad":3012,"reqSanad":500,"payerAid":10,"recipientAid":11,"cry":2,)"
                           R"("status":1,"amount":"1500.5","remark":"rent","expense":"","revenue":3,)"
                           R"("datetime":"2024-05-01 10:20:30","locked":0,"accountTransferDetails":[)"
                           R"({"amount":1000,"transNo":"TX1","remark":"a","date":"2024-05-01T10:00:00"},7,)"
                           R"({"amount":"700","transNo":"TX2","remark":"b","dateTime":"2024-05-02T08:30:00"}]})";
} // namespace

// Each test sets its own routes on the fake server, calls open() to reach the form through the
// router, then acts on widgets and compares three things: the controller's state, what the widgets
// show and what the server received. The app and the root window are shared by the whole run;
// routes, sign-in and the snack spy are renewed in init().
class TstTransferPayForUs : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // The expected texts group digits the English way, such as "1,700", so the machine's own
        // locale must not decide.
        QLocale::setDefault(QLocale(QStringLiteral("en_US")));
        m_app = std::make_unique<TestApp>();
        attachAppRoutes(m_root, QSize(1000, 900));
        // The tests check isVisible() on widgets deep in the page, and that is false for as long
        // as the window above them is not shown.
        m_root.show();
        // Has to be in place before the first init(), which connects its spy to
        // SnackBarHost::instance().
        Utils::installSnackBarHost(&m_root);
    }
    void init();
    // Runs after a failed test too, so a sheet left open by a failed check does not stand over the
    // next test's page. Sheets are closed before the router drops the pages.
    void cleanup()
    {
        sheet_test::closeAll();
        Router::instance().clear();
        PermissionGate::setLevelLookup({});
    }
    // Members are destroyed in reverse order, which would leave m_app for last; resetting it here
    // ends it while m_root and the spy still exist.
    void cleanupTestCase() { m_app.reset(); }

    void prefilledFromARequest();
    void loadedOrderKeepsItsRequest();
    void unreadableAllocationIsNotSentBack();
    void figureBeyondReachGoesBackAsGiven_data();
    void figureBeyondReachGoesBackAsGiven();
    void lockedValues_data();
    void lockedValues();
    void createAnswers_data();
    void createAnswers();
    void createBodyWhole();
    void unansweredCreateSearchesFirst();
    void allocationRows();
    void refusedRowKeepsTheSheet_data();
    void refusedRowKeepsTheSheet();
    void sheetChecksItsFields_data();
    void sheetChecksItsFields();
    void assignableCustomers();
    void newerLoadWins();
    void linkedBankRequest();
    void copiesTheRemark();

private:
    // Gives null when the route is refused, another page is current or loading does not finish in
    // time, so callers wrap it in QVERIFY.
    TransferPayForUsPage *open(const QVariantMap &arguments = {});
    // Reads through m_page, so it may be called only after open() has succeeded in the same test.
    TransferPayForUsFormBody *body() const { return m_page->body(); }
    void pressSave();
    bool saveEnabled();
    QStringList snacks() const;
    static void type(SystemTextField *field, const QString &text);
    AllocationSheet *openSheet(QPushButton *button);
    AllocationSheet *openTile(int index);
    void fillSheet(AllocationSheet *sheet, const QString &amount, const QString &number, const QString &remark);

    std::unique_ptr<TestApp> m_app;
    QWidget m_root;
    // Made anew in init(), so it holds just the messages of the running test.
    std::unique_ptr<QSignalSpy> m_snacks;
    // A QPointer, since the page's life is not this class's to manage: it turns null once the page
    // is destroyed.
    QPointer<TransferPayForUsPage> m_page;
};

// Puts in the answers the form needs in nearly every test. A test that needs another answer sets
// the same route again before the request is made.
void TstTransferPayForUs::init()
{
    // Tests compare absolute request counts, such as exactly one POST, so the server starts over
    // before the shared routes are set.
    m_app->server.reset();
    m_app->signIn();
    Utils::resetForTest();
    FakeServer &s = m_app->server;
    // The ids matter as much as the names: choosing "EUR" in the form must send cry 3, and a new
    // order for USD carries 2.
    s.setRoute("GET", api("/currencies"), jsonText(R"([{"id":2,"symbol":"USD"},{"id":3,"symbol":"EUR"}])"));
    // Tests pick accounts by name and check ids: Ali is 10, Sara 11 and Reza 77. Reza is the
    // recipient that arrives with the request in prefilledFromARequest().
    s.setRoute("GET", api("/ac-tables"),
               jsonText(R"([{"id":10,"name":"Ali"},{"id":11,"name":"Sara"},{"id":77,"name":"Reza"}])"));
    s.setRoute("POST", api("/trans/search/account-balance"), FakeReply::json(QJsonArray{}));
    s.setRoute("GET", api("/document-creators/*"), FakeReply::json(QJsonObject{}));
    // No transaction number is taken by default, so rows are stored without a question.
    // refusedRowKeepsTheSheet() replaces this answer.
    s.setRoute("POST", numbersPath, FakeReply::json(QJsonArray{}));
    m_snacks = std::make_unique<QSignalSpy>(SnackBarHost::instance(), &SnackBarHost::shown);
}

// Goes through the router as the app does, so the arguments reach the page by the same way as in
// use.
TransferPayForUsPage *TstTransferPayForUs::open(const QVariantMap &arguments)
{
    if (!Router::instance().toNamed(TransfersRoutes::transferPayForUs, arguments))
        return nullptr;
    m_page = qobject_cast<TransferPayForUsPage *>(Router::instance().currentPage());
    // The page can be current before its body exists or while it is still loading. Waiting for
    // both keeps the tests from typing into a form that a late load would then overwrite.
    if (!m_page || !QTest::qWaitFor([this] { return m_page->body() != nullptr && !m_page->showsLoading(); }))
        return nullptr;
    return m_page;
}

// Clicks the real button instead of calling the controller, so a disabled Save swallows the press.
// Several tests rely on this to show that nothing is sent. A failed QVERIFY in here leaves just
// this helper; the calling test runs on, though marked as failed.
void TstTransferPayForUs::pressSave()
{
    auto *save = body()->actions()->findChild<CustomButton *>(QStringLiteral("ccSave"));
    QVERIFY(save);
    QTest::mouseClick(save->button(), Qt::LeftButton);
}

// A missing button counts as disabled, so a check for !saveEnabled() also holds when the bar has
// no Save at all.
bool TstTransferPayForUs::saveEnabled()
{
    auto *save = body()->actions()->findChild<CustomButton *>(QStringLiteral("ccSave"));
    return save && save->button()->isEnabled();
}

// The message text is the first argument of the signal. The list keeps the order of showing, which
// lets a test compare it whole.
QStringList TstTransferPayForUs::snacks() const
{
    QStringList out;
    for (const QList<QVariant> &call : *m_snacks)
        out << call.first().toString();
    return out;
}

// Replaces what the field holds: the old text is selected first, so the first key typed overwrites
// it.
void TstTransferPayForUs::type(SystemTextField *field, const QString &text)
{
    field->lineEdit()->setFocus();
    field->lineEdit()->selectAll();
    // keyClicks() with an empty string sends no key and would leave the old text standing, so
    // emptying a field needs a Delete on the selection.
    if (text.isEmpty())
        QTest::keyClick(field->lineEdit(), Qt::Key_Delete);
    else
        QTest::keyClicks(field->lineEdit(), text);
}

// Gives the sheet that appears after the click, or null if none does; callers check it before use.
AllocationSheet *TstTransferPayForUs::openSheet(QPushButton *button)
{
    QTest::mouseClick(button, Qt::LeftButton);
    return sheet_test::waitFor<AllocationSheet>();
}

AllocationSheet *TstTransferPayForUs::openTile(int index)
{
    // value() gives null for an index past the end, where at() would assert, so a missing tile
    // ends as a failed check in the test.
    AllocationTile *tile = body()->tiles().value(index);
    if (!tile)
        return nullptr;
    QTest::mouseClick(tile, Qt::LeftButton, {}, QPoint(20, tile->height() / 2));
    return sheet_test::waitFor<AllocationSheet>();
}

// Fills the three fields but does not save. Since type() replaces the old text, an empty argument
// clears its field.
void TstTransferPayForUs::fillSheet(AllocationSheet *sheet, const QString &amount, const QString &number,
                                   const QString &remark)
{
    type(sheet->amountField(), amount);
    type(sheet->transNoField(), number);
    type(sheet->remarkField(), remark);
}

// First half: an order opened with a linked request is created through the request's endpoint.
// Second half: after New the link is gone, and the next order goes to the plain endpoint.
void TstTransferPayForUs::prefilledFromARequest()
{
    // The answer is a bare number and not a record, so the form has to take 45 itself as the id of
    // the new order.
    m_app->server.setRoute("POST", fromRequestPath, jsonText("45"));
    m_app->server.setRoute("GET", byId(45), jsonText(R"({"id":45,"reqSanad":500,"payerAid":10,"recipientAid":77,"cry":2,"amount":1500})"));
    m_app->server.setRoute("POST", ordersPath, FakeReply::json(QJsonObject{{"id", 46}}));
    m_app->server.setRoute("GET", byId(46), jsonText(R"({"id":46,"payerAid":10,"recipientAid":11,"cry":2,"amount":9})"));
    // The account given as fromAid fills the recipient, not the payer: 77 is expected in
    // recipient() below. No payer is given, so the test has to choose one before saving.
    QVERIFY(open({{"reqSanad", 500}, {"bankPayRequestSanadId", 500}, {"fromAid", 77}, {"cry", 2}, {"amount", 1500},
                  {"remark", "r"}}));
    Controller *c = m_page->controller();
    QCOMPARE(c->linkedRequest(), std::optional<qint64>(500));
    QCOMPARE(c->recipient(), std::optional<qint64>(77));
    QCOMPARE(c->currency(), std::optional<qint64>(2));
    QCOMPARE(body()->amountField()->lineEdit()->text(), QStringLiteral("1500"));
    QCOMPARE(body()->remarkField()->textEdit()->toPlainText(), QStringLiteral("r"));
    // The recipient came with the request: fixed, without its lock, with the hint.
    QVERIFY(!body()->recipientBlock()->select()->options().enabled);
    QVERIFY(!body()->recipientBlock()->lockButton()->isVisible());
    QVERIFY(body()->recipientHint()->isVisible());
    QVERIFY(body()->payerBlock()->select()->options().enabled);
    // The first field has the keyboard.
    QCOMPARE(QApplication::focusWidget(), body()->chromeBar()->numberField()->lineEdit());

    QVERIFY(sheet_test::choose(body()->payerBlock()->select(), QStringLiteral("Ali")));
    QTRY_COMPARE(c->payer(), std::optional<qint64>(10));
    pressSave();
    QTRY_COMPARE(m_app->server.count("POST", fromRequestPath), 1);
    // Checked once the other POST has arrived: the same press must not create the order at both
    // endpoints.
    QCOMPARE(m_app->server.count("POST", ordersPath), 0);
    QJsonObject sent = m_app->server.requests("POST", fromRequestPath).first().json().toObject();
    QCOMPARE(sent.value("bankPayRequestSanadId").toInt(), 500);
    QCOMPARE(sent.value("recipientAid").toInt(), 77);
    QCOMPARE(sent.value("payerAid").toInt(), 10);
    QCOMPARE(sent.value("amount").toDouble(), 1500.0);
    QCOMPARE(sent.value("remark").toString(), QStringLiteral("r"));
    QCOMPARE(sent.value("period").toInt(), 1);
    // The default of -1 tells a colour sent as 0 from a missing key, which would otherwise read as
    // 0 as well.
    QCOMPARE(sent.value("color").toInt(-1), 0);
    QCOMPARE(sent.value("transactions").toArray().size(), 0);
    // The three fields must agree whatever the clock says, so datetime is compared with the sent
    // date and time joined by "T" and not with a fixed value.
    QCOMPARE(sent.value("datetime").toString(), sent.value("date").toString() + u'T' + sent.value("time").toString());
    // A bare id reads the order back.
    QTRY_COMPARE(m_app->server.count("GET", byId(45)), 1);
    QTRY_VERIFY(snacks().contains(QStringLiteral("Saved successfully")));
    // The read-back request reaches the server before its answer reaches the form, hence the wait.
    QTRY_VERIFY(c->readOnly());

    // New: no request any more, so the next order is created on its own.
    QTest::mouseClick(body()->chromeBar()->newButton(), Qt::LeftButton);
    QTRY_VERIFY(!c->isEdit());
    QVERIFY(!c->linkedRequest());
    QVERIFY(!c->recipientFromRequest());
    QVERIFY(body()->recipientBlock()->select()->options().enabled);
    // New has emptied the form, so both parties and the amount are entered again.
    QVERIFY(sheet_test::choose(body()->payerBlock()->select(), QStringLiteral("Ali")));
    QVERIFY(sheet_test::choose(body()->recipientBlock()->select(), QStringLiteral("Sara")));
    type(body()->amountField(), QStringLiteral("9"));
    pressSave();
    QTRY_COMPARE(m_app->server.count("POST", ordersPath), 1);
    sent = m_app->server.requests("POST", ordersPath).first().json().toObject();
    // The key must be present with a null value; leaving it out would be a different body.
    QVERIFY(sent.contains("bankPayRequestSanadId"));
    QVERIFY(sent.value("bankPayRequestSanadId").isNull());
    // Still the single request of the first half.
    QCOMPARE(m_app->server.count("POST", fromRequestPath), 1);
}

// Follows a stored order through load, read-only view, edit, save and read-back, then a refused
// save. The linked request, 500, must survive the round trip.
void TstTransferPayForUs::loadedOrderKeepsItsRequest()
{
    m_app->server.setRoute("GET", byId(12), jsonText(order12));
    m_app->server.setRoute("PUT", byId(12), FakeReply::json(QJsonObject{}));
    QVERIFY(open({{"number", 12}}));
    Controller *c = m_page->controller();
    // The record has one "datetime" with a space in the middle, and the form splits it into date
    // and time. The rows below use "T" instead, and both forms have to be read.
    QCOMPARE(c->date(), QStringLiteral("2024-05-01"));
    QCOMPARE(c->time(), QStringLiteral("10:20:30"));
    // Taken from refGenSanad, 3012, and not from the order's id, 12.
    QCOMPARE(c->documentNumber(), std::optional<qint64>(3012));
    // The element that is not a map is skipped.
    QCOMPARE(c->rows().size(), 2);
    QCOMPARE(c->rows().at(0).date, QStringLiteral("2024-05-01"));
    QCOMPARE(c->rows().at(0).time, QStringLiteral("10:00:00"));
    // The server sent this amount as the text "700".
    QCOMPARE(c->rows().at(1).amount, 700.0);
    // This row has no "date"; its day comes from "dateTime".
    QCOMPARE(c->rows().at(1).date, QStringLiteral("2024-05-02"));
    QCOMPARE(body()->statusChip()->text(), QStringLiteral("Status: Partially paid"));

    // Read-only: inert but not faded, rows without actions, no "Add row"; the helpers still work.
    QVERIFY(!body()->orderBlock()->isEnabled());
    QVERIFY(!body()->orderBlock()->graphicsEffect());
    QCOMPARE(body()->tiles().size(), 2);
    QVERIFY(!body()->tiles().first()->removeButton());
    // In the read-only form a click on a tile must not open the sheet. The later check would pass
    // too early if the click's events were still waiting, which is why the event barrier comes
    // between them.
    QTest::mouseClick(body()->tiles().first(), Qt::LeftButton, {}, QPoint(20, 10));
    QVERIFY(eventBarrier());
    QVERIFY(!sheet_test::isOpen<AllocationSheet>());
    QVERIFY(!body()->addRowButton()->isVisible());
    QVERIFY(body()->assignableButton()->isEnabled());
    QVERIFY(body()->bankRequestButton()->isEnabled());
    // Read-only until Edit: Save takes no press.
    QVERIFY(!saveEnabled());
    pressSave();
    // Waits for anything already on its way to the server. A PUT sent by the disabled press would
    // then push the count below past 1.
    QVERIFY(m_app->requestBarrier());

    QVERIFY(body()->chromeBar()->editButton());
    QTest::mouseClick(body()->chromeBar()->editButton(), Qt::LeftButton);
    QTRY_VERIFY(!c->readOnly());
    QVERIFY(body()->orderBlock()->isEnabled());
    QVERIFY(!body()->orderBlock()->graphicsEffect());
    QTRY_VERIFY(body()->tiles().first()->removeButton());
    QVERIFY(body()->addRowButton()->isVisible());
    pressSave();
    QTRY_COMPARE(m_app->server.count("PUT", byId(12)), 1);
    const QJsonObject sent = m_app->server.requests("PUT", byId(12)).first().json().toObject();
    QCOMPARE(sent.value("bankPayRequestSanadId").toInt(), 500);
    // Came as the text "1500.5" and goes back as a number.
    QCOMPARE(sent.value("amount").toDouble(), 1500.5);
    // The record's expense was an empty string, which goes back as 0. The default of -1 would show
    // up if the key were missing.
    QCOMPARE(sent.value("expense").toDouble(-1), 0.0);
    QCOMPARE(sent.value("revenue").toDouble(), 3.0);
    QCOMPARE(sent.value("date").toString(), QStringLiteral("2024-05-01"));
    QCOMPARE(sent.value("time").toString(), QStringLiteral("10:20:30"));
    const QJsonArray rows = sent.value("transactions").toArray();
    // The stray 7 in the record is dropped for good: two rows go back, not three.
    QCOMPARE(rows.size(), 2);
    const QJsonObject first = rows.first().toObject();
    // keys() is sorted, so the expected list is alphabetical. Comparing the whole list also
    // catches an extra key, not just a missing one.
    QCOMPARE(first.keys(), (QStringList{"amount", "date", "remark", "time", "transNo"}));
    QCOMPARE(first.value("transNo").toString(), QStringLiteral("TX1"));
    QCOMPARE(first.value("date").toString(), QStringLiteral("2024-05-01"));
    QTRY_VERIFY(snacks().contains(QStringLiteral("Information updated")));
    // The first GET was the load in open(); the second is the read-back after the update.
    QTRY_COMPARE(m_app->server.count("GET", byId(12)), 2);
    // Edit is offered once the saved request is read back.
    QTRY_VERIFY(c->readOnly() && body()->chromeBar()->editButton()->isVisible());

    // An empty amount is refused before anything is sent.
    QTest::mouseClick(body()->chromeBar()->editButton(), Qt::LeftButton);
    QTRY_VERIFY(!c->readOnly());
    // The empty string makes type() delete the amount.
    type(body()->amountField(), QString());
    pressSave();
    QTRY_COMPARE(body()->errorLine()->text(), QStringLiteral("Amount"));
    // Still the one PUT from the save before.
    QCOMPARE(m_app->server.count("PUT", byId(12)), 1);
}

// An allocation whose amount the server gave beyond what a double holds
// whole stops the save, naming its transfer; nothing goes as null.
void TstTransferPayForUs::unreadableAllocationIsNotSentBack()
{
    // 9007199254740993 is 2^53 + 1. The nearest doubles are ...992 and ...994, so reading it as a
    // double would change the server's figure.
    QByteArray record = order12;
    record.replace(R"("amount":"700")", R"("amount":"9007199254740993")");
    m_app->server.setRoute("GET", byId(12), jsonText(record));
    m_app->server.setRoute("PUT", byId(12), FakeReply::json(QJsonObject{}));
    QVERIFY(open({{"number", 12}}));
    Controller *c = m_page->controller();
    // The row stays in the list even though its amount could not be read.
    QCOMPARE(c->rows().size(), 2);
    // The rail leaves the row out of its total, marked; what remains is not known.
    const QString note = QStringLiteral("* 1 figure the server sent cannot be read; it is left out of this total.");
    QLabel *total = body()->totalsRow()->totalLabel();
    QLabel *remain = body()->totalsRow()->remainLabel();
    // Just TX1's 1,000 is counted, and the star points to the note in the tooltip.
    QVERIFY2(total->text().contains(QStringLiteral("1,000 *")), qPrintable(total->text()));
    QCOMPARE(total->toolTip(), note);
    QVERIFY2(remain->text().contains(QStringLiteral("\u2014 *")), qPrintable(remain->text()));
    // 1500.5 less the readable 1,000 would give 500.5. With TX2 unknown that figure would mislead,
    // so a dash stands in its place.
    QVERIFY2(!remain->text().contains(QStringLiteral("500.5")), qPrintable(remain->text()));
    QCOMPARE(remain->toolTip(), note);
    QTest::mouseClick(body()->chromeBar()->editButton(), Qt::LeftButton);
    QTRY_VERIFY(!c->readOnly());
    pressSave();
    // The row is named by its transaction number, so the user can tell which one stops the save.
    QTRY_COMPARE(body()->errorLine()->text(),
                 QStringLiteral("TX2: the server's figure cannot be read whole, so it cannot be sent back. Nothing was sent."));
    // The count of 0 proves something only after a request already under way has had time to
    // arrive.
    QVERIFY(m_app->requestBarrier());
    QCOMPARE(m_app->server.count("PUT", byId(12)), 0);
}

// An order's figure no double holds whole shows the server's digits, never
// rounded; Edit then Save sends them back as they came, or, where they cannot
// go whole, refuses the save naming the field.
void TstTransferPayForUs::figureBeyondReachGoesBackAsGiven_data()
{
    // "given" replaces the amount in order12, "shown" is the field's text while read-only and
    // "edited" its text after Edit. A filled "sent" must appear in the PUT body; an empty one
    // means the save must be refused with "refusal".
    QTest::addColumn<QByteArray>("given");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("edited");
    QTest::addColumn<QByteArray>("sent");
    QTest::addColumn<QString>("refusal");
    // Beyond 2^53 but whole, so it can still go out digit for digit as an integer. While read-only
    // it is grouped; after Edit the commas are gone.
    QTest::newRow("number") << QByteArray(R"("amount":9007199254740993)") << "9,007,199,254,740,993"
                            << "9007199254740993" << QByteArray(R"("amount":9007199254740993)") << "";
    QTest::newRow("text") << QByteArray(R"("amount":"9007199254740993")") << "9,007,199,254,740,993"
                          << "9007199254740993" << QByteArray(R"("amount":9007199254740993)") << "";
    // The server's own commas stay in the field after Edit, yet the body must carry the plain
    // number without them.
    QTest::newRow("grouped text") << QByteArray(R"("amount":"9,007,199,254,740,995")")
                                  << "9,007,199,254,740,995" << "9,007,199,254,740,995"
                                  << QByteArray(R"("amount":9007199254740995)") << "";
    // Neither a double nor a whole number can hold this value, so there is no exact number to send
    // and the save is refused.
    QTest::newRow("fraction") << QByteArray(R"("amount":"9007199254740993.25")") << "9,007,199,254,740,993.25"
                              << "9007199254740993.25" << QByteArray()
                              << "Amount: the server's figure cannot be read whole, so it cannot be sent back. "
                                 "Nothing was sent.";
    // Shown as it came, and refused with a message of its own, because it is no number at all.
    QTest::newRow("not finite") << QByteArray(R"("amount":"inf")") << "inf" << "inf" << QByteArray()
                                << "Amount is not a number.";
}

// Loads the figure, presses Edit and Save without touching the field, and then expects either the
// exact digits on the wire or a refusal.
void TstTransferPayForUs::figureBeyondReachGoesBackAsGiven()
{
    QFETCH(QByteArray, given);
    QFETCH(QString, shown);
    QFETCH(QString, edited);
    QFETCH(QByteArray, sent);
    QFETCH(QString, refusal);
    QByteArray record = order12;
    // Swaps the whole member, key included, so that "given" decides whether the value is quoted.
    record.replace(R"("amount":"1500.5")", given);
    m_app->server.setRoute("GET", byId(12), jsonText(record));
    m_app->server.setRoute("PUT", byId(12), FakeReply::json(QJsonObject{}));
    QVERIFY(open({{"number", 12}}));
    Controller *c = m_page->controller();
    QCOMPARE(body()->amountField()->lineEdit()->text(), shown);
    QTest::mouseClick(body()->chromeBar()->editButton(), Qt::LeftButton);
    QTRY_VERIFY(!c->readOnly());
    QCOMPARE(body()->amountField()->lineEdit()->text(), edited);
    pressSave();
    if (!sent.isEmpty()) {
        QTRY_COMPARE(m_app->server.count("PUT", byId(12)), 1);
        // The raw bytes are searched, not the parsed JSON: a parser that goes through double could
        // round both sides alike and hide a changed digit.
        const QByteArray wire = m_app->server.requests("PUT", byId(12)).first().body;
        QVERIFY2(wire.contains(sent), wire.constData());
        return;
    }
    QTRY_COMPARE(body()->errorLine()->text(), refusal);
    // The error line alone does not show that the request was held back, so the test waits for the
    // server and then counts.
    QVERIFY(m_app->requestBarrier());
    QCOMPARE(m_app->server.count("PUT", byId(12)), 0);
}

// The value 1 locks an order whether it comes as 1, "1" or 1.0. Other numbers do not, and neither
// does the boolean true.
void TstTransferPayForUs::lockedValues_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<bool>("locked");
    QTest::newRow("number 1") << QByteArray("1") << true;
    QTest::newRow("text 1") << QByteArray("\"1\"") << true;
    QTest::newRow("number 1.0") << QByteArray("1.0") << true;
    QTest::newRow("0") << QByteArray("0") << false;
    QTest::newRow("2") << QByteArray("2") << false;
    QTest::newRow("true") << QByteArray("true") << false;
}

// A locked order shows its notice and offers neither Edit nor Delete. Its controller must also
// refuse on its own when called without the buttons.
void TstTransferPayForUs::lockedValues()
{
    QFETCH(QByteArray, value);
    QFETCH(bool, locked);
    // The value is spliced into the JSON text, so that 1, 1.0 and "1" reach the form as different
    // spellings.
    m_app->server.setRoute("GET", byId(12),
                           jsonText(R"({"id":12,"payerAid":10,"recipientAid":11,"cry":2,"amount":5,"locked":)" + value + "}"));
    QVERIFY(open({{"number", 12}}));
    Controller *c = m_page->controller();
    QCOMPARE(c->locked(), locked);
    QCOMPARE(body()->lockedLine()->isVisible(), locked);
    // The bar may have no edit button or a hidden one; either counts as not offered. Delete is
    // stricter: for a locked order the button must not exist.
    QCOMPARE(body()->chromeBar()->editButton() && body()->chromeBar()->editButton()->isVisible(), !locked);
    QCOMPARE(body()->actions()->findChild<CustomButton *>(QStringLiteral("ccDelete")) != nullptr, !locked);
    if (!locked)
        return;
    QVERIFY(!saveEnabled());
    pressSave();
    QVERIFY(m_app->requestBarrier());
    // With no button to press, the controller is called directly. It has to stop before the
    // confirmation, so the test expects neither a dialog nor a DELETE.
    fireAndForget(c->deleteRecord());
    QVERIFY(m_app->requestBarrier());
    QVERIFY(!sheet_test::isOpen<ConfirmDialog>());
    QCOMPARE(m_app->server.count("DELETE", byId(12)), 0);
}

// "reloads" is true when the answer carries an id, which the form needs to read the order back.
void TstTransferPayForUs::createAnswers_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<bool>("reloads");
    QTest::newRow("record") << QByteArray(R"({"id":45})") << true;
    QTest::newRow("no id") << QByteArray("{}") << false;
}

// A create can succeed without the server naming the new order. The form must then count it as
// saved but block any further save of it, since a second POST would make a second order.
void TstTransferPayForUs::createAnswers()
{
    QFETCH(QByteArray, answer);
    QFETCH(bool, reloads);
    m_app->server.setRoute("POST", ordersPath, jsonText(answer));
    // Set in both cases, so that a read-back without an id to go by would be answered and counted.
    m_app->server.setRoute("GET", byId(45), jsonText(R"({"id":45,"payerAid":10,"recipientAid":11,"cry":2,"amount":5})"));
    QVERIFY(open());
    Controller *c = m_page->controller();
    QVERIFY(sheet_test::choose(body()->payerBlock()->select(), QStringLiteral("Ali")));
    QVERIFY(sheet_test::choose(body()->recipientBlock()->select(), QStringLiteral("Sara")));
    type(body()->amountField(), QStringLiteral("5"));
    pressSave();
    QTRY_VERIFY(snacks().contains(QStringLiteral("Saved successfully")));
    QTRY_COMPARE(m_app->server.count("GET", byId(45)), reloads ? 1 : 0);
    QVERIFY(c->readOnly());
    QCOMPARE(c->id(), reloads ? std::optional<qint64>(45) : std::nullopt);
    if (reloads)
        return;
    QVERIFY(c->savedWithoutId());
    // Which order was made is not known: no Edit, and a further Save sends nothing.
    QVERIFY(!body()->chromeBar()->editButton() || !body()->chromeBar()->editButton()->isVisible());
    // Calls the controller itself, since no Edit is offered: the refusal must not depend on the
    // hidden button.
    c->unlockEdit();
    QVERIFY(c->readOnly());
    QVERIFY(!saveEnabled());
    pressSave();
    QVERIFY(m_app->requestBarrier());
    // The first create is still the single one after another press of Save.
    QCOMPARE(m_app->server.count("POST", ordersPath), 1);
    // New starts the next order, editable.
    QTest::mouseClick(body()->chromeBar()->newButton(), Qt::LeftButton);
    QTRY_VERIFY(!c->readOnly());
    QVERIFY(body()->orderBlock()->isEnabled());
    QVERIFY(sheet_test::choose(body()->payerBlock()->select(), QStringLiteral("Ali")));
    QVERIFY(sheet_test::choose(body()->recipientBlock()->select(), QStringLiteral("Sara")));
    type(body()->amountField(), QStringLiteral("6"));
    pressSave();
    // After New the block is lifted, and the second order is sent as usual.
    QTRY_COMPARE(m_app->server.count("POST", ordersPath), 2);
}

// Fills every part of the form with a distinct value and compares the whole body, so swapped,
// missing and extra fields all show.
void TstTransferPayForUs::createBodyWhole()
{
    m_app->server.setRoute("POST", ordersPath, FakeReply::json(QJsonObject{{"id", 60}}));
    m_app->server.setRoute("GET", byId(60), jsonText(R"({"id":60})"));
    QVERIFY(open());
    Controller *c = m_page->controller();
    type(body()->amountField(), QStringLiteral("1500.5"));
    QVERIFY(sheet_test::choose(body()->currencySelect(), QStringLiteral("EUR")));
    QVERIFY(sheet_test::choose(body()->payerBlock()->select(), QStringLiteral("Ali")));
    QVERIFY(sheet_test::choose(body()->recipientBlock()->select(), QStringLiteral("Sara")));
    // The creditor's fee and cost, then the debtor's.
    const QList<AmountField *> fees = body()->feeFields();
    QCOMPARE(fees.size(), 4);
    const QStringList typedFees{QStringLiteral("12"), QStringLiteral("3.5"), QStringLiteral("7"), QStringLiteral("2.25")};
    // Each fee has a different value, so a mix-up shows: 12 must go as expense, 3.5 as revenue, 7
    // as expense2 and 2.25 as revenue2.
    for (int i = 0; i < fees.size(); ++i)
        type(fees.at(i), typedFees.at(i));
    // The remark is a multi-line edit and not a SystemTextField, so type() does not fit it.
    body()->remarkField()->textEdit()->setFocus();
    QTest::keyClicks(body()->remarkField()->textEdit(), QStringLiteral("rent of May"));
    AllocationSheet *sheet = openSheet(body()->addRowButton());
    QVERIFY(sheet);
    fillSheet(sheet, QStringLiteral("1000"), QStringLiteral("TX1"), QStringLiteral("first part"));
    QTest::mouseClick(sheet->saveButton()->button(), Qt::LeftButton);
    QTRY_COMPARE(c->rows().size(), 1);
    // The row is dated when it was stored; the order by what its fields show.
    const TfAllocationRow row = c->rows().first();
    // The row, the date and the time are taken before Save is pressed. Saving reads order 60 back,
    // and that answer holds none of them, so afterwards the form could no longer tell what was
    // sent.
    const QString date = body()->dateField()->value();
    const QString time = c->time();
    QVERIFY(!date.isEmpty() && !time.isEmpty());

    pressSave();
    QTRY_COMPARE(m_app->server.count("POST", ordersPath), 1);
    const QJsonObject sent = m_app->server.requests("POST", ordersPath).first().json().toObject();
    // Written out by hand as the contract with the server. The keys with no input in this test
    // count too, such as the linked request, which goes as null.
    const QJsonObject expected{
        {"period", 1},
        {"brid", 3},
        {"payerAid", 10},
        {"recipientAid", 11},
        {"bankPayRequestSanadId", QJsonValue::Null},
        {"cry", 3},
        {"amount", 1500.5},
        {"remark", "rent of May"},
        {"expense", 12},
        {"revenue", 3.5},
        {"expense2", 7},
        {"revenue2", 2.25},
        {"color", 0},
        {"date", date},
        {"time", time},
        {"datetime", date + u'T' + time},
        {"transactions", QJsonArray{QJsonObject{{"amount", 1000},
                                                {"transNo", "TX1"},
                                                {"remark", "first part"},
                                                {"date", row.date},
                                                {"time", row.time}}}},
    };
    // Compared first, so that a missing or extra key is reported as such and not as a wrong value.
    QCOMPARE(sent.keys(), expected.keys());
    // Key by key first, so that a difference names its key and the value sent.
    for (const QString &key : expected.keys()) {
        const QJsonObject got{{key, sent.value(key)}};
        QVERIFY2(sent.value(key) == expected.value(key), QJsonDocument(got).toJson(QJsonDocument::Compact).constData());
    }
    QCOMPARE(sent, expected);
    // With no linked request, the request's endpoint must stay untouched.
    QCOMPARE(m_app->server.count("POST", fromRequestPath), 0);
}

// When the connection drops, the client cannot know whether the server made the order. The form
// keeps that doubt and makes the user look for the order before it sends another create.
void TstTransferPayForUs::unansweredCreateSearchesFirst()
{
    FakeServer &s = m_app->server;
    // The server receives the request and is able to count it, but the client gets no answer.
    s.setRoute("POST", ordersPath, FakeReply::dropConnection());
    QVERIFY(open());
    Controller *c = m_page->controller();
    QVERIFY(sheet_test::choose(body()->payerBlock()->select(), QStringLiteral("Ali")));
    QVERIFY(sheet_test::choose(body()->recipientBlock()->select(), QStringLiteral("Sara")));
    type(body()->amountField(), QStringLiteral("5"));
    pressSave();
    QTRY_COMPARE(body()->errorLine()->text(), AppLocalizations::of().voucherCreateUnanswered());
    QVERIFY(c->createInDoubt());
    // The form stays editable, as what was typed may still have to be sent.
    QVERIFY(!c->readOnly());
    // Sent once: the network stack never sends a create again by itself.
    QVERIFY(m_app->requestBarrier());
    const int sent = s.count("POST", ordersPath);
    QCOMPARE(sent, 1);

    // The order may be made already: Save asks, and a search sends nothing.
    s.setRoute("POST", ordersPath, FakeReply::json(QJsonObject{{"id", 45}}));
    // The route now gives a good answer, so a create sent without asking would succeed and raise
    // the count.
    pressSave();
    ConfirmDialog *ask = sheet_test::waitFor<ConfirmDialog>();
    QVERIFY(ask);
    // In this dialog the cancel button leads to the search and does not end the matter.
    QTest::mouseClick(ask->cancelButton(), Qt::LeftButton);
    VoucherSearchSheet *search = sheet_test::waitFor<VoucherSearchSheet>();
    QVERIFY(search);
    // Closing the search without a choice counts as not found, and that clears the doubt.
    search->reject();
    QTRY_VERIFY(!c->saving());
    QVERIFY(!c->createInDoubt());
    QVERIFY(m_app->requestBarrier());
    QCOMPARE(s.count("POST", ordersPath), sent);
    // Looked for and not found: the next Save goes at once.
    pressSave();
    QTRY_COMPARE(s.count("POST", ordersPath), sent + 1);
    // With the doubt cleared, the question must not come up a second time.
    QVERIFY(!sheet_test::isOpen<ConfirmDialog>());
}

// Adds two rows, edits one and saves the order, following the totals on the way.
void TstTransferPayForUs::allocationRows()
{
    m_app->server.setRoute("POST", ordersPath, FakeReply::json(QJsonObject{{"id", 50}}));
    m_app->server.setRoute("GET", byId(50), jsonText(R"({"id":50})"));
    QVERIFY(open());
    Controller *c = m_page->controller();
    QVERIFY(body()->emptyRowsLine()->isVisible());
    type(body()->amountField(), QStringLiteral("1500"));
    // With an order amount of 1500, rows of 1000 and 700 give a total of 1,700 and a remain of
    // 1500 - 1700 = -200. The overrun is deliberate.
    for (const auto &[amount, number] : {std::pair{"1000", "TX1"}, std::pair{"700", "TX2"}}) {
        AllocationSheet *sheet = openSheet(body()->addRowButton());
        QVERIFY(sheet);
        QCOMPARE(sheet->titleLabel()->text(), QStringLiteral("Add row"));
        // The sheet takes the keyboard a moment after it appears, so this is waited for before
        // typing starts.
        QTRY_COMPARE(sheet->focusWidget(), sheet->amountField()->lineEdit());
        fillSheet(sheet, QLatin1String(amount), QLatin1String(number), QStringLiteral("part"));
        QTest::mouseClick(sheet->saveButton()->button(), Qt::LeftButton);
        QTRY_VERIFY(!sheet_test::isOpen<AllocationSheet>());
    }
    QCOMPARE(c->rows().size(), 2);
    QTRY_COMPARE(body()->tiles().size(), 2);
    QVERIFY(!body()->emptyRowsLine()->isVisible());
    QVERIFY(body()->totalsRow()->totalLabel()->text().contains(QStringLiteral("1,700")));
    QVERIFY(body()->totalsRow()->remainLabel()->text().contains(QStringLiteral("-200")));
    QVERIFY(body()->tiles().at(1)->titleLabel()->text().contains(QStringLiteral("700 \u00B7 TX2")));
    // A new row left at the opening's moment is dated when it was saved.
    QCOMPARE(c->rows().first().date, QDate::currentDate().toString(Qt::ISODate));
    QVERIFY(!c->rows().first().time.isEmpty());

    // Editing a row may keep its own number; its date and time stay.
    const QString keptTime = c->rows().first().time;
    // The row keeps TX1 through this edit, so the check for duplicate numbers has to leave out the
    // row being edited.
    AllocationSheet *edit = openTile(0);
    QVERIFY(edit);
    QCOMPARE(edit->titleLabel()->text(), QStringLiteral("Edit row"));
    QCOMPARE(edit->amountField()->lineEdit()->text(), QStringLiteral("1000"));
    type(edit->amountField(), QStringLiteral("900"));
    QTest::mouseClick(edit->saveButton()->button(), Qt::LeftButton);
    QTRY_VERIFY(!sheet_test::isOpen<AllocationSheet>());
    QCOMPARE(c->rows().first().amount, 900.0);
    QCOMPARE(c->rows().first().transNo, QStringLiteral("TX1"));
    QCOMPARE(c->rows().first().time, keptTime);
    // The edit makes the rows 900 + 700 = 1600, and 1500 - 1600 = -100.
    QTRY_VERIFY(body()->totalsRow()->remainLabel()->text().contains(QStringLiteral("-100")));

    // The remain is only shown: the order saves with it.
    QVERIFY(sheet_test::choose(body()->payerBlock()->select(), QStringLiteral("Ali")));
    QVERIFY(sheet_test::choose(body()->recipientBlock()->select(), QStringLiteral("Sara")));
    pressSave();
    QTRY_COMPARE(m_app->server.count("POST", ordersPath), 1);
    const QJsonArray rows = m_app->server.requests("POST", ordersPath).first().json().toObject().value("transactions").toArray();
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows.at(0).toObject().value("amount").toDouble(), 900.0);
    // The rows go out in the order in which they were added.
    QCOMPARE(rows.at(1).toObject().value("transNo").toString(), QStringLiteral("TX2"));
}

void TstTransferPayForUs::refusedRowKeepsTheSheet_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<bool>("serverHit");
    QTest::addColumn<QString>("snack"); // empty: the question was asked and refused
    // TX1 is the number of the row the test stores first, so the clash is found in the order's own
    // list.
    QTest::newRow("in the order") << "TX1" << false << "This transaction number is already in the allocation list";
    // TX9 is reported by the server as used in document 99. The user may still accept it, and here
    // the answer is no.
    QTest::newRow("on the server, not confirmed") << "TX9" << true << QString();
}

// Stores TX1, tries a second row that is refused for one of two reasons, then corrects the number
// in the same sheet and saves it.
void TstTransferPayForUs::refusedRowKeepsTheSheet()
{
    QFETCH(QString, number);
    QFETCH(bool, serverHit);
    QFETCH(QString, snack);
    QVERIFY(open());
    Controller *c = m_page->controller();
    AllocationSheet *sheet = openSheet(body()->addRowButton());
    QVERIFY(sheet);
    fillSheet(sheet, QStringLiteral("10"), QStringLiteral("TX1"), QStringLiteral("first"));
    QTest::mouseClick(sheet->saveButton()->button(), Qt::LeftButton);
    QTRY_VERIFY(!sheet_test::isOpen<AllocationSheet>());
    // Drops the messages of the first row, since the list is compared whole below.
    m_snacks->clear();
    // Set after the first row is stored. Earlier, this answer could have raised the question for
    // TX1 as well.
    if (serverHit)
        m_app->server.setRoute("POST", numbersPath, jsonText(R"([{"docId":99,"regType":12,"transactionNumber":"TX9"}])"));

    sheet = openSheet(body()->addRowButton());
    QVERIFY(sheet);
    fillSheet(sheet, QStringLiteral("20"), number, QStringLiteral("second"));
    // The answer to the confirmation has to be arranged before the click that brings the question
    // up; the flag tells when it was given.
    std::shared_ptr<bool> answered;
    if (serverHit)
        answered = sheet_test::answerConfirm(false);
    QTest::mouseClick(sheet->saveButton()->button(), Qt::LeftButton);
    // The refusal shows in different ways: by the answered question for a number known to the
    // server, by a message for one already in the order.
    if (serverHit)
        QTRY_VERIFY(*answered);
    else
        QTRY_COMPARE(snacks(), QStringList{snack});
    // The sheet must be ready for another save before its fields are corrected below.
    QTRY_VERIFY(!sheet->saving());
    // Nothing stored, and what was typed is still there to correct.
    QCOMPARE(c->rows().size(), 1);
    QVERIFY(sheet_test::isOpen<AllocationSheet>());
    QCOMPARE(sheet->amountField()->lineEdit()->text(), QStringLiteral("20"));
    QCOMPARE(sheet->transNoField()->lineEdit()->text(), number);
    QCOMPARE(sheet->remarkField()->lineEdit()->text(), QStringLiteral("second"));
    type(sheet->transNoField(), QStringLiteral("TX3"));
    // TX3 has to be free, so the server stops reporting a clash.
    if (serverHit)
        m_app->server.setRoute("POST", numbersPath, FakeReply::json(QJsonArray{}));
    QTest::mouseClick(sheet->saveButton()->button(), Qt::LeftButton);
    QTRY_COMPARE(c->rows().size(), 2);
    QTRY_VERIFY(!sheet_test::isOpen<AllocationSheet>());
    QCOMPARE(c->rows().at(1).transNo, QStringLiteral("TX3"));
}

// The checks run in order and stop at the first fault: with all three fields empty, the message
// names the amount. An amount of 0 counts as missing, and so do a number or remark of spaces.
void TstTransferPayForUs::sheetChecksItsFields_data()
{
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("remark");
    QTest::addColumn<QString>("message");
    QTest::newRow("empty") << "" << "" << "" << "Amount";
    QTest::newRow("zero amount") << "0" << "TX1" << "r" << "Amount";
    QTest::newRow("no number") << "5" << " " << "r" << "Transaction number";
    QTest::newRow("blank remark") << "5" << "TX1" << "  " << "Remark";
}

// The fields are checked before the server is asked about the number, so a faulty row costs no
// request and the sheet stays open.
void TstTransferPayForUs::sheetChecksItsFields()
{
    QFETCH(QString, amount);
    QFETCH(QString, number);
    QFETCH(QString, remark);
    QFETCH(QString, message);
    QVERIFY(open());
    AllocationSheet *sheet = openSheet(body()->addRowButton());
    QVERIFY(sheet);
    fillSheet(sheet, amount, number, remark);
    QTest::mouseClick(sheet->saveButton()->button(), Qt::LeftButton);
    QTRY_COMPARE(sheet->errorLine()->text(), message);
    QVERIFY(sheet->errorLine()->isVisible());
    QVERIFY(sheet_test::isOpen<AllocationSheet>());
    QVERIFY(m_app->requestBarrier());
    // Counted after the request barrier, so a lookup under way would be seen.
    QCOMPARE(m_app->server.count("POST", numbersPath), 0);
    QVERIFY(m_page->controller()->rows().isEmpty());
}

void TstTransferPayForUs::assignableCustomers()
{
    // No currency loaded: none chosen, so any currency is asked for.
    m_app->server.setRoute("GET", api("/currencies"), FakeReply::json(QJsonArray{}));
    // "allocated" comes as grouped text while the other figures are numbers; the card must still
    // show 1,700.
    m_app->server.setRoute("GET", assignablePath,
                           jsonText(R"([{"aid":11,"detailName":"Sara","balance":2500,"allocated":"1,700","difference":800}])"));
    QVERIFY(open());
    Controller *c = m_page->controller();
    QVERIFY(!c->currency());
    QTest::mouseClick(body()->assignableButton(), Qt::LeftButton);
    AssignableCustomerSheet *sheet = sheet_test::waitFor<AssignableCustomerSheet>();
    QVERIFY(sheet);
    // Opening the sheet already sends one request, for today's range.
    QList<RecordedRequest> asked = m_app->server.requests("GET", assignablePath);
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked.first().query.queryItemValue("range"), QStringLiteral("today"));
    // With no currency chosen, 0 is sent in its place and the key is not left out.
    QCOMPARE(asked.first().query.queryItemValue("cry"), QStringLiteral("0"));
    QVERIFY(sheet->rangeChip("today")->isChecked());
    QTest::mouseClick(sheet->rangeChip("all"), Qt::LeftButton);
    QTRY_COMPARE(m_app->server.count("GET", assignablePath), 2);
    asked = m_app->server.requests("GET", assignablePath);
    QCOMPARE(asked.last().query.queryItemValue("range"), QStringLiteral("all"));
    QVERIFY(sheet->rangeChip("all")->isChecked());
    // The second request's arrival does not mean its rows are shown yet, so the list is waited
    // for.
    QTRY_COMPARE(sheet->listArea()->cards()->rowCount(), 1);
    const RecordCard row = sheet->listArea()->cards()->card(0);
    QCOMPARE(row.title, QStringLiteral("Sara"));
    QVERIFY(row.subtitle.contains(QStringLiteral("1,700")));
    // Tapping a customer fills the recipient with the record's aid, 11.
    sheet_test::tapRow(sheet->listArea(), 0);
    QTRY_COMPARE(c->recipient(), std::optional<qint64>(11));
}

void TstTransferPayForUs::newerLoadWins()
{
    m_app->server.setRoute("GET", byId(12), jsonText(order12));
    // Differs from order 12 in payer, recipient and currency and has no rows, so anything carried
    // over from the late answer would show.
    m_app->server.setRoute("GET", byId(13), jsonText(R"({"id":13,"payerAid":11,"recipientAid":10,"cry":3,"amount":8})"));
    QVERIFY(open());
    Controller *c = m_page->controller();
    // Order 12 is slow; 13, asked for after it, is shown and stays.
    FakeHold held = m_app->server.hold("GET", byId(12));
    type(body()->chromeBar()->numberField(), QStringLiteral("12"));
    QTest::mouseClick(body()->chromeBar()->loadButton(), Qt::LeftButton);
    // Order 12 must really be under way before 13 is asked for, or the two loads would not
    // overlap.
    QTRY_COMPARE(held.caught(), 1);
    // The second load is started on the controller while the first still waits. The pointer is
    // passed as a parameter, because parameters are copied into the coroutine's frame, while
    // captures would be lost with the temporary lambda.
    fireAndForget([](QPointer<Controller> controller) -> QCoro::Task<void> {
        controller->numberController()->setText(QStringLiteral("13"));
        auto load = controller->loadVoucher();
        co_await std::move(load);
    }(c));
    QTRY_COMPARE(c->id(), std::optional<qint64>(13));
    // Order 12's answer is let go after 13 is shown. The two barriers then give it time to arrive
    // and be handled, so the checks after them mean that it was ignored.
    held.release();
    QVERIFY(m_app->requestBarrier());
    QVERIFY(eventBarrier());
    QCOMPARE(c->id(), std::optional<qint64>(13));
    QCOMPARE(c->payer(), std::optional<qint64>(11));
    QVERIFY(c->rows().isEmpty());
}

// The button looks up the bank request by the order's linked number and then opens it by its own
// id.
void TstTransferPayForUs::linkedBankRequest()
{
    m_app->server.setRoute("GET", byId(12), jsonText(order12));
    m_app->server.setRoute("POST", requestSearchPath, jsonText(R"([{"id":9,"sanad":500}])"));
    // A new order has no request.
    QVERIFY(open());
    QTest::mouseClick(body()->bankRequestButton(), Qt::LeftButton);
    QTRY_COMPARE(snacks(), QStringList{QStringLiteral("No linked bank transfer request")});
    // Without a linked number there is nothing to search for, so no request may go out.
    QCOMPARE(m_app->server.count("POST", requestSearchPath), 0);

    type(body()->chromeBar()->numberField(), QStringLiteral("12"));
    QTest::mouseClick(body()->chromeBar()->loadButton(), Qt::LeftButton);
    QTRY_COMPARE(m_page->controller()->linkedRequest(), std::optional<qint64>(500));
    QTest::mouseClick(body()->bankRequestButton(), Qt::LeftButton);
    QTRY_COMPARE(Router::instance().currentRoute(), QStringLiteral("/ops/bank_transfer_request"));
    const QJsonObject sent = m_app->server.requests("POST", requestSearchPath).first().json().toObject();
    QCOMPARE(sent.value("sanad").toInt(), 500);
    // Checked apart from the size: toArray() on a missing key also gives an empty array, so the
    // size alone would not show that the key was sent.
    QVERIFY(sent.value("status").isArray());
    QCOMPARE(sent.value("status").toArray().size(), 0);
    // The page gets the found record's id, 9, and not the 500 that was searched for.
    QCOMPARE(Router::instance().arguments().value("number").toLongLong(), 9);
}

// The remark is set on the controller, so this also shows that Copy takes text that was not typed
// into the field.
void TstTransferPayForUs::copiesTheRemark()
{
    QVERIFY(open());
    m_page->controller()->remark->setText(QStringLiteral("pay the rent"));
    QTest::mouseClick(body()->copyButton(), Qt::LeftButton);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("pay the rent"));
    QTRY_VERIFY(snacks().contains(QStringLiteral("Copied to clipboard")));
}

// Makes the QApplication that the widgets need and runs the slots. The moc file is included after
// it because a Q_OBJECT class declared in a .cpp has no header for its generated code.
QTEST_MAIN(TstTransferPayForUs)
#include "tst_transfer_pay_for_us.moc"
