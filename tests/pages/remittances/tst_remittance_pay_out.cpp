// Pay-out of received and TT remittances: the payment record decides between
// the payment view and the pay-out sheet; the sheet's answer is posted.

#include "core/calendar/calendar_prefs.h"
#include "core/navigation/controller_registry.h"
#include "presentation/pages/remittances/common/remitt_pay_form.h"
#include "presentation/pages/remittances/common/remitt_pay_sheets.h"
#include "presentation/pages/remittances/received_remittances/received_remittances_controller.h"
#include "presentation/pages/remittances/tt_remittances/tt_remittances_controller.h"
#include "presentation/shared/remittances/remittance_settlements.h"
#include "presentation/shared/remittances/remittances_shared.h"
#include "presentation/widgets/fields/text_controller.h"
#include "post_in_doubt_walk.h"
#include "remittance_register_harness.h"
#include "voucher_bar_harness.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QPushButton>
#include <QtTest>

namespace {
using remitt_test::serveRegisterSearches;
} // namespace

// Drives the pay-out of one remittance from the register's row action down to the request body,
// against a fake server. A test serves a payment record, starts the controller's coroutine, waits
// for the sheet that the record calls for, acts on it and then runs the coroutine to its end
// before it checks requests and snacks. The routes a step needs must be set before that step,
// since the record is fetched as soon as paying starts. The harness is shared by all tests, and
// their absolute request counts rely on the reset in init.
class TstRemittancePayOut : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void paymentRecordChoosesTheSheet_data();
    void paymentRecordChoosesTheSheet();
    void failedPaymentRecordOpensNothing();
    void payPostsTheSheetsValues();
    void payWithoutCurrencySendsNoAgainstCurrency();
    void payWithoutLineKeepsTheSheet();
    void dismissedSheetSendsNothing();
    void refusedPayKeepsTheSheet();
    void unansweredPayWaitsForALookUp_data();
    void unansweredPayWaitsForALookUp();
    void paymentViewDate_data();
    void paymentViewDate();
    void deletePaymentClosesTheViewAndSearches();

private:
    // Waits until the register has loaded and its opening search is over, so that a count taken
    // from searches() afterwards is a stable base for "one more search".
    ReceivedRemittancesController *openReceived()
    {
        auto *c = ControllerRegistry::instance().put(new ReceivedRemittancesController);
        // QTRY_VERIFY leaves its function with a bare return, which would not compile in a
        // function that returns a pointer. The lambda takes that return; after a timeout the test
        // is marked failed and the controller is still handed back.
        [&] { QTRY_VERIFY(!c->loading() && !c->searching()); }();
        return c;
    }
    // Used as a difference: a test keeps the number before paying and expects before + 1
    // afterwards, so the searches made while opening the register do not matter.
    int searches() const { return h.app->server.count("POST", api(QStringLiteral("/remitt-receives/search"))); }

    VoucherBarHarness h;
};

void TstRemittancePayOut::initTestCase()
{
    remitt_test::start(h);
}

void TstRemittancePayOut::init()
{
    h.reset();
    FakeServer &server = h.app->server;
    server.setRoute("GET", api(QStringLiteral("/exchange-cos")), FakeReply::json(QJsonArray{}));
    // The pay-out sheet starts with currency 1 as its against currency, which
    // payPostsTheSheetsValues relies on. A test that needs another list sets this route again
    // before it pays.
    server.setRoute("GET", api(QStringLiteral("/currencies")),
                    FakeReply::json(QJsonArray{QJsonObject{{"id", 1}, {"symbol", "AFN"}},
                                               QJsonObject{{"id", 2}, {"symbol", "USD"}}}));
    server.setRoute("GET", api(QStringLiteral("/ac-tables")),
                    FakeReply::json(QJsonArray{QJsonObject{{"id", 1021}, {"name", "Karim Stores"}}}));
    // The register lists nothing. The tests still pay remittance 41, because payRow works from the
    // id alone.
    serveRegisterSearches(server, QJsonArray{});
}

void TstRemittancePayOut::cleanup()
{
    remitt_test::tidy();
}

void TstRemittancePayOut::cleanupTestCase()
{
    remitt_test::finish(h);
}

// A remittance counts as paid when payGenSanad reads as a number other than zero. Text holding a
// number counts too, so "3" is paid, while 0, a missing key and the text "none" all lead to the
// pay-out sheet. An amount alone, as in the "missing" row, does not make it paid.
void TstRemittancePayOut::paymentRecordChoosesTheSheet_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QJsonObject>("record");
    QTest::addColumn<bool>("paid");
    QTest::newRow("paid 3") << "received" << QJsonObject{{"payGenSanad", 3}, {"amount", 900}} << true;
    QTest::newRow("paid, tt") << "tt" << QJsonObject{{"payGenSanad", "3"}} << true;
    QTest::newRow("0") << "received" << QJsonObject{{"payGenSanad", 0}} << false;
    QTest::newRow("missing") << "tt" << QJsonObject{{"amount", 900}} << false;
    QTest::newRow("text") << "received" << QJsonObject{{"payGenSanad", "none"}} << false;
}

// Runs the same row action on both registers; only the path in front of /payment and /pay differs.
void TstRemittancePayOut::paymentRecordChoosesTheSheet()
{
    QFETCH(QString, kind);
    QFETCH(QJsonObject, record);
    QFETCH(bool, paid);
    const QString base = kind == QLatin1String("tt") ? QStringLiteral("/remitt-send-tts/41")
                                                     : QStringLiteral("/remitt-receives/41");
    h.app->server.setRoute("GET", api(base + QStringLiteral("/payment")), FakeReply::json(record));
    // The two controller types do not convert to each other, so one branch is cast to the shared
    // base and the other then converts to it by itself.
    RemittListController *c = kind == QLatin1String("tt")
                                  ? static_cast<RemittListController *>(
                                        ControllerRegistry::instance().put(new TtRemittancesController))
                                  : openReceived();
    // Goes in through the row action by name, with a row that holds nothing but its id. The other
    // tests call payRow directly.
    QCoro::Task<void> running = c->runRowAction(QStringLiteral("pay"), QVariantMap{{"id", 41}});
    if (paid) {
        auto *view = sheet_test::waitFor<RemittPaymentViewSheet>();
        QVERIFY(view);
        QVERIFY(view->titleLabel()->text().endsWith(QStringLiteral("#41")));
        QVERIFY(!sheet_test::isOpen<RemittPaySheet>());
    } else {
        QVERIFY(sheet_test::waitFor<RemittPaySheet>());
        QVERIFY(!sheet_test::isOpen<RemittPaymentViewSheet>());
        // Currencies are fetched on the way to the pay-out sheet, once. Opening the received
        // register does not ask for them, as failedPaymentRecordOpensNothing shows with its count
        // of zero.
        QCOMPARE(h.app->server.count("GET", api(QStringLiteral("/currencies"))), 1);
    }
    // The coroutine is still waiting for the sheet's answer. Closing the sheet first is what lets
    // the run below come to an end.
    sheet_test::closeAll();
    TestApp::run(std::move(running));
    QCOMPARE(h.app->server.count("POST", api(base + QStringLiteral("/pay"))), 0);
}

// Without a readable payment record nobody can tell whether the remittance is paid, so neither
// sheet may open; the server's own message is shown instead.
void TstRemittancePayOut::failedPaymentRecordOpensNothing()
{
    h.app->server.setRoute("GET", api(QStringLiteral("/remitt-receives/41/payment")),
                           FakeReply::json(QJsonObject{{"message", "Ledger unavailable"}}, 500));
    auto *c = openReceived();
    // Run straight to its end, because no sheet is expected to hold it up.
    TestApp::run(c->payRow(41));
    QVERIFY(!sheet_test::isOpen<RemittPaySheet>());
    QVERIFY(!sheet_test::isOpen<RemittPaymentViewSheet>());
    // The flow stops at the failed record, before the data for the pay-out sheet is requested.
    QCOMPARE(h.app->server.count("GET", api(QStringLiteral("/currencies"))), 0);
    QTRY_VERIFY(h.snacks().contains(QStringLiteral("Ledger unavailable")));
}

// Fills the form with values that need converting and compares the whole body, so that a key sent
// too many fails the test as surely as a wrong value.
void TstRemittancePayOut::payPostsTheSheetsValues()
{
    FakeServer &server = h.app->server;
    server.setRoute("GET", api(QStringLiteral("/remitt-receives/41/payment")), FakeReply::json(QJsonObject{}));
    server.setRoute("POST", api(QStringLiteral("/remitt-receives/41/pay")), FakeReply::json(QJsonObject{{"ok", true}}));
    auto *c = openReceived();
    const int before = searches();
    QCoro::Task<void> running = c->payRow(41);
    RemittPaySheet *sheet = sheet_test::waitFor<RemittPaySheet>();
    QVERIFY(sheet);
    RemittPayForm *form = sheet->form();
    // Nothing has been chosen yet: the form itself starts with currency 1, and that value turns up
    // again as againstCry in the body.
    QCOMPARE(form->againstCry(), std::optional<qint64>(1));
    // The comma groups thousands and must be dropped on reading: "1,250.5" is sent as the number
    // 1250.5.
    form->rate()->setText(QStringLiteral("1,250.5"));
    form->vat()->setText(QStringLiteral("2"));
    // A note of blanks only counts as no note, so payStatusDesc must be absent from the body
    // compared below.
    form->statusNote()->setText(QStringLiteral("   "));
    form->setSign(1);
    form->setPayType(2);
    // This identity has a name but no id. The button shows the name, yet no payIdentityId is sent;
    // payWithoutCurrencySendsNoAgainstCurrency covers an identity with an id.
    form->applyIdentity(QVariantMap{{"fullName", "Ali Rezaei"}});
    QCOMPARE(sheet->identityButton()->text(), QStringLiteral("Identity: Ali Rezaei"));
    // The line is put straight into the settlement's value, past its editor. Without at least one
    // line the sheet refuses to pay.
    form->settlement()->value.payCashes << QVariantMap{{"cashId", 3}, {"amount", 900}, {"cry", 2}};
    QTest::mouseClick(sheet->payButton(), Qt::LeftButton);
    // The click only starts the payment; running the coroutine to its end is what makes sure the
    // answer has been handled before the requests are read.
    TestApp::run(std::move(running));
    const QList<RecordedRequest> posts = server.requests("POST", api(QStringLiteral("/remitt-receives/41/pay")));
    QCOMPARE(posts.size(), 1);
    QJsonObject body = posts.first().json().toObject();
    QVERIFY(body.contains("paymentPayDetail"));
    QCOMPARE(body.value("paymentPayDetail").toObject().value("payCashes").toArray().size(), 1);
    // The settlement part is checked by its line count alone and then taken out, which leaves a
    // flat object that can be compared exactly.
    body.remove("paymentPayDetail");
    // The test sets neither date nor commission: 2024-05-10 is the date the sheet opened with, and
    // the untouched commission goes out as 0 instead of being left out.
    QCOMPARE(body, (QJsonObject{{"payDate", "2024-05-10"}, {"sign", 1}, {"rate", 1250.5}, {"againstCry", 1},
                                {"commission", 0}, {"vat", 2}, {"payType", 2}}));
    QTRY_VERIFY(h.snacks().contains(QStringLiteral("Remittance paid")));
    QTRY_COMPARE(searches(), before + 1);
}

// With an empty currency list the form has nothing to start with. The key againstCry must then be
// missing altogether, not sent as 0 or null.
void TstRemittancePayOut::payWithoutCurrencySendsNoAgainstCurrency()
{
    FakeServer &server = h.app->server;
    server.setRoute("GET", api(QStringLiteral("/currencies")), FakeReply::json(QJsonArray{}));
    server.setRoute("GET", api(QStringLiteral("/remitt-receives/41/payment")), FakeReply::json(QJsonObject{}));
    server.setRoute("POST", api(QStringLiteral("/remitt-receives/41/pay")), FakeReply::json(QJsonObject{{"ok", true}}));
    auto *c = openReceived();
    QCoro::Task<void> running = c->payRow(41);
    RemittPaySheet *sheet = sheet_test::waitFor<RemittPaySheet>();
    QVERIFY(sheet);
    sheet->form()->applyIdentity(QVariantMap{{"id", 12}, {"name", "Omid"}});
    // The blanks around the note are trimmed before sending, so the body holds "at the counter".
    sheet->form()->statusNote()->setText(QStringLiteral(" at the counter "));
    sheet->form()->settlement()->value.payCashes << QVariantMap{{"cashId", 3}, {"amount", 900}};
    sheet->pay();
    TestApp::run(std::move(running));
    // value(0) gives an empty request when none was sent, so the comparisons below fail in the
    // normal way instead of reading past the end of the list.
    const QJsonObject body =
        server.requests("POST", api(QStringLiteral("/remitt-receives/41/pay"))).value(0).json().toObject();
    QVERIFY(!body.contains("againstCry"));
    QCOMPARE(body.value("payIdentityId").toInt(), 12);
    QCOMPARE(body.value("payStatusDesc").toString(), QStringLiteral("at the counter"));
    // Compared as a QJsonValue on purpose: a missing key is undefined and differs from 0, whereas
    // toInt() would turn it into 0 and hide the gap. An empty rate field is sent as 0.
    QCOMPARE(body.value("rate"), QJsonValue(0));
}

// The sheet itself refuses a payment without settlement lines. It stays open with its input, so
// the user can add a line and press the same button again.
void TstRemittancePayOut::payWithoutLineKeepsTheSheet()
{
    FakeServer &server = h.app->server;
    server.setRoute("GET", api(QStringLiteral("/remitt-receives/41/payment")), FakeReply::json(QJsonObject{}));
    server.setRoute("POST", api(QStringLiteral("/remitt-receives/41/pay")), FakeReply::json(QJsonObject{{"ok", true}}));
    auto *c = openReceived();
    QCoro::Task<void> running = c->payRow(41);
    RemittPaySheet *sheet = sheet_test::waitFor<RemittPaySheet>();
    QVERIFY(sheet);
    sheet->form()->rate()->setText(QStringLiteral("71.5"));
    QTest::mouseClick(sheet->payButton(), Qt::LeftButton);
    QTRY_VERIFY(h.snacks().contains(QStringLiteral("Add at least one settlement line")));
    QVERIFY(sheet->isVisible());
    QCOMPARE(sheet->form()->rate()->text(), QStringLiteral("71.5"));
    QCOMPARE(server.count("POST", api(QStringLiteral("/remitt-receives/41/pay"))), 0);
    // With one line added the second press goes through, and the 71.5 typed before the refusal is
    // what gets sent.
    sheet->form()->settlement()->value.payCashes << QVariantMap{{"cashId", 3}, {"amount", 900}};
    QTest::mouseClick(sheet->payButton(), Qt::LeftButton);
    TestApp::run(std::move(running));
    QCOMPARE(server.requests("POST", api(QStringLiteral("/remitt-receives/41/pay"))).value(0).json().toObject()
                 .value("rate").toDouble(),
             71.5);
}

void TstRemittancePayOut::dismissedSheetSendsNothing()
{
    h.app->server.setRoute("GET", api(QStringLiteral("/remitt-receives/41/payment")), FakeReply::json(QJsonObject{}));
    auto *c = openReceived();
    QCoro::Task<void> running = c->payRow(41);
    RemittPaySheet *sheet = sheet_test::waitFor<RemittPaySheet>();
    QVERIFY(sheet);
    // The line makes the form ready to send. Without it paying would be refused anyway, and the
    // count of zero would say nothing about Escape.
    sheet->form()->settlement()->value.payCashes << QVariantMap{{"cashId", 3}, {"amount", 900}};
    QTest::keyClick(sheet, Qt::Key_Escape);
    TestApp::run(std::move(running));
    QCOMPARE(h.app->server.count("POST", api(QStringLiteral("/remitt-receives/41/pay"))), 0);
    // Leaving the sheet is silent: neither a success nor an error is reported.
    QVERIFY(h.snacks().isEmpty());
}

// Follows one sheet through a refused and then an accepted payment. The sheet may close only on
// success; after a refusal every entry must still be there and the button must work again.
void TstRemittancePayOut::refusedPayKeepsTheSheet()
{
    FakeServer &server = h.app->server;
    const QString pay = api(QStringLiteral("/remitt-receives/41/pay"));
    server.setRoute("GET", api(QStringLiteral("/remitt-receives/41/payment")), FakeReply::json(QJsonObject{}));
    server.setRoute("POST", pay, FakeReply::json(QJsonObject{{"message", "Period closed"}}, 422));
    auto *c = openReceived();
    const int before = searches();
    QCoro::Task<void> running = c->payRow(41);
    RemittPaySheet *sheet = sheet_test::waitFor<RemittPaySheet>();
    QVERIFY(sheet);
    RemittPayForm *form = sheet->form();
    form->rate()->setText(QStringLiteral("71.5"));
    form->statusNote()->setText(QStringLiteral("at the counter"));
    form->applyIdentity(QVariantMap{{"id", 12}, {"name", "Omid"}});
    form->settlement()->value.payCashes << QVariantMap{{"cashId", 3}, {"amount", 900}};

    // Busy while the payment is on its way: Escape does not close it.
    FakeHold held = server.hold("POST", pay);
    QTest::mouseClick(sheet->payButton(), Qt::LeftButton);
    // Waits until the request has reached the server and is held there. From here to release() the
    // sheet is certain to be in its busy state.
    QTRY_COMPARE(held.caught(), 1);
    QVERIFY(sheet->paying());
    QVERIFY(!sheet->payButton()->isEnabled());
    QTest::keyClick(sheet, Qt::Key_Escape);
    QVERIFY(sheet->isVisible());
    held.release();
    QTRY_VERIFY(h.snacks().contains(QStringLiteral("Period closed")));
    // The message and the end of the busy state need not come at the same moment, so the sheet is
    // looked at only after both.
    QTRY_VERIFY(!sheet->paying());
    QVERIFY(sheet->isVisible());
    QVERIFY(sheet->payButton()->isEnabled());
    QCOMPARE(form->rate()->text(), QStringLiteral("71.5"));
    QCOMPARE(form->statusNote()->text(), QStringLiteral("at the counter"));
    QCOMPARE(form->settlement()->value.lineCount(), 1);
    QCOMPARE(sheet->identityButton()->text(), QStringLiteral("Identity: Omid"));
    // A refused payment changed nothing, so the register is not searched again.
    QCOMPARE(searches(), before);

    // Taken on the second try: the sheet closes.
    server.setRoute("POST", pay, FakeReply::json(QJsonObject{{"ok", true}}));
    QTest::mouseClick(sheet->payButton(), Qt::LeftButton);
    TestApp::run(std::move(running));
    // One refused and one accepted post. The count also shows that Escape and the refusal sent
    // nothing of their own.
    QCOMPARE(server.count("POST", pay), 2);
    QVERIFY(!sheet_test::isOpen<RemittPaySheet>());
    QTRY_VERIFY(h.snacks().contains(QStringLiteral("Remittance paid")));
}

// The rows come from the shared walk, which defines the columns answer, taken and loss that the
// test fetches.
void TstRemittancePayOut::unansweredPayWaitsForALookUp_data()
{
    doubt_test::addRows();
}

// Covers a payment whose outcome is unknown because its answer was lost. The shared walk works the
// sheet through the callbacks set here, and the payment record serves as the look-up that tells
// whether the money was paid out.
void TstRemittancePayOut::unansweredPayWaitsForALookUp()
{
    QFETCH(int, answer);
    QFETCH(bool, taken);
    QFETCH(int, loss);
    FakeServer &server = h.app->server;
    const QString payment = api(QStringLiteral("/remitt-receives/41/payment"));
    server.setRoute("GET", payment, FakeReply::json(QJsonObject{}));
    auto *c = openReceived();
    const int before = searches();
    QCoro::Task<void> running = c->payRow(41);
    RemittPaySheet *sheet = sheet_test::waitFor<RemittPaySheet>();
    QVERIFY(sheet);
    sheet->form()->settlement()->value.payCashes << QVariantMap{{"cashId", 3}, {"amount", 900}};
    // The sheet can close and be deleted during the walk. The guarded pointer then turns null, and
    // idle reports false instead of touching a dead object. press does not test it, so it may be
    // called only while the sheet is open.
    const QPointer<RemittPaySheet> open(sheet);
    doubt_test::Sheet s;
    s.sheet = sheet;
    s.press = [open] { QTest::mouseClick(open->payButton(), Qt::LeftButton); };
    s.idle = [open] { return open && !open->paying(); };
    s.snacks = [this] { return h.snacks(); };
    s.postPath = api(QStringLiteral("/remitt-receives/41/pay"));
    s.lookUpPath = payment;
    // Plays both outcomes by the rule of paymentRecordChoosesTheSheet: payGenSanad 3 means the
    // payment was taken, an empty record means it was not.
    s.serveLookUp = [&server, payment](bool paid) {
        server.setRoute("GET", payment, FakeReply::json(paid ? QJsonObject{{"payGenSanad", 3}} : QJsonObject{}));
    };
    doubt_test::walk(*h.app, s, doubt_test::Answer(answer), taken, Loss(loss));
    // A failed check inside walk() returns from walk() alone. Without this test the run below
    // could wait for a sheet that nobody closes any more.
    if (QTest::currentTestFailed())
        return;
    TestApp::run(std::move(running));
    // Paid, found or sent: the register shows it.
    QTRY_COMPARE(searches(), before + 1);
}

// payDate wins over date, its time of day is dropped, and a dash stands in when both are missing.
// The expected texts are built with displayApiDate, so they follow whatever calendar is set.
void TstRemittancePayOut::paymentViewDate_data()
{
    QTest::addColumn<QVariantMap>("record");
    QTest::addColumn<QString>("shown");
    QTest::newRow("pay date") << QVariantMap{{"payDate", "2024-04-02T10:00:00"}, {"date", "2024-01-01"}}
                              << CalendarPrefs::displayApiDate(QStringLiteral("2024-04-02"));
    QTest::newRow("date") << QVariantMap{{"date", "2024-04-03"}}
                          << CalendarPrefs::displayApiDate(QStringLiteral("2024-04-03"));
    QTest::newRow("none") << QVariantMap{} << QStringLiteral("\u2014");
}

// payDateText is static, so the rule is checked without a sheet or a server route.
void TstRemittancePayOut::paymentViewDate()
{
    QFETCH(QVariantMap, record);
    QFETCH(QString, shown);
    QCOMPARE(RemittPaymentViewSheet::payDateText(record), shown);
}

// Starts from a paid record, so payRow opens the payment view. Deleting there goes to the same
// /pay path as paying, with DELETE as the method.
void TstRemittancePayOut::deletePaymentClosesTheViewAndSearches()
{
    FakeServer &server = h.app->server;
    server.setRoute("GET", api(QStringLiteral("/remitt-receives/41/payment")),
                    FakeReply::json(QJsonObject{{"payGenSanad", 3}, {"amount", 900}, {"rate", "71.5"}}));
    server.setRoute("DELETE", api(QStringLiteral("/remitt-receives/41/pay")), FakeReply::json(QJsonObject{{"ok", true}}));
    auto *c = openReceived();
    const int before = searches();
    QCoro::Task<void> running = c->payRow(41);
    auto *view = sheet_test::waitFor<RemittPaymentViewSheet>();
    QVERIFY(view);
    QPointer<RemittPaymentViewSheet> guard(view);
    // The answer is set up before the click, because the click is what brings up the confirmation.
    sheet_test::answerConfirm(true);
    QTest::mouseClick(view->deleteButton(), Qt::LeftButton);
    TestApp::run(std::move(running));
    QCOMPARE(server.count("DELETE", api(QStringLiteral("/remitt-receives/41/pay"))), 1);
    // The view may already be deleted or merely hidden at this point; both count as closed.
    QVERIFY(!guard || !guard->isVisible());
    QTRY_VERIFY(h.snacks().contains(QStringLiteral("Delete payment")));
    QTRY_COMPARE(searches(), before + 1);
}

QTEST_MAIN(TstRemittancePayOut)
#include "tst_remittance_pay_out.moc"
