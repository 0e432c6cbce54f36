// The receive-cheque voucher form: its checks, the location step after each
// save, the customer's stored banks and the record rules, over the real HTTP
// stack and the fake server, with real widgets.

#include "presentation/pages/cash_cheque/receive_cheque/receive_cheque_controller.h"
#include "presentation/pages/cash_cheque/receive_cheque/receive_cheque_page.h"
#include "presentation/shared/voucher/voucher_frame_bar.h"
#include "presentation/shared/voucher/voucher_save_bar.h"
#include "presentation/shared/customers/customer_banks_sheet.h"
#include "presentation/widgets/custom_button.h"
#include "presentation/widgets/list/record_list_area.h"
#include "presentation/widgets/overlays/snack_bar_host.h"
#include "presentation/widgets/fields/system_search_select.h"
#include "presentation/widgets/fields/system_switch_tile.h"
#include "presentation/widgets/fields/text_controller.h"
#include "presentation/widgets/fields/toggle_switch.h"
#include "presentation/widgets/utils.h"
#include "cc_form_fixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

using namespace cc_test;

namespace {
// Held without the api() prefix, which each use adds, so the route and the checks on it cannot
// drift apart.
const QString kChangeLocation = QStringLiteral("/receive-cheques/change-location");
} // namespace

// A save here is two requests: a POST or PUT for the voucher, then a PATCH that tells the server
// where the cheque is kept. The cases check the bodies, their count and what the form shows when
// the second request fails after the first has worked. init() installs default replies before
// every data row, and a case replaces the ones it wants different before it triggers the request.
class TstReceiveCheque : public QObject, public CcFormFixture<ReceiveChequeController, ReceiveChequePage>
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    // Released once, after the last case, because init() needs the same app object before each
    // one.
    void cleanupTestCase() { m_app.reset(); }

    // Rows and test are matched by name: Qt Test calls checksInOrder_data() to build the table and
    // then runs checksInOrder() for each row.
    void checksInOrder_data();
    void checksInOrder();
    void createBodyAndLocation();
    void saveAndEditByTheirButtons();
    void noLocationTypeNoPatch();
    void updateSendsTheLocationAgain();
    void failedLocationOnUpdate();
    void failedLocationOnCreateWithOpenNew();
    void customerBanksNeedAnAccount();
    void customerBankFillsTheCheque_data();
    void customerBankFillsTheCheque();
    void recordRules_data();
    void recordRules();

private:
    // Without an id the form starts a new voucher; with one, such as 15, the case must have set
    // the matching GET route first.
    bool open(std::optional<qint64> initial = std::nullopt);
    // Every field a save needs; skip leaves one out.
    void fill(const QString &skip = QString());
};

void TstReceiveCheque::initTestCase()
{
    startApp(1600);
}

void TstReceiveCheque::init()
{
    startCase();
    FakeServer &s = m_app->server;
    serveChequeLookups(s);
    // Several expectations rest on these names: id 21 puts "Melli Bank" into the create body, and
    // a customer bank called "MELLI" is matched to it.
    s.setRoute("GET", api(QStringLiteral("/local-banks")),
               FakeReply::json(QJsonArray{QJsonObject{{"id", 21}, {"name", "Melli Bank"}},
                                          QJsonObject{{"id", 22}, {"name", "Saderat"}}}));
    // The first entry is the one fill() picks. Its key is spelled aId, and the 700, the type 2 and
    // the name "Safe" all come back in the expected PATCH body.
    s.setRoute("GET", api(QStringLiteral("/receive-cheques/locations")),
               FakeReply::json(QJsonArray{QJsonObject{{"aId", 700}, {"name", "Safe"}, {"locationType", 2}},
                                          QJsonObject{{"aid", 0}, {"name", "Nowhere"}}}));
    // The location step succeeds by default; the two failure cases replace this route with a 400
    // reply.
    s.setRoute("PATCH", api(kChangeLocation), jsonText("true"));
}

// Runs after failed rows as well, so a form never stays open into the next one.
void TstReceiveCheque::cleanup()
{
    closeForm();
}

bool TstReceiveCheque::open(std::optional<qint64> initial)
{
    return openForm(new ReceiveChequeController(initial));
}

// Call it after open(): it writes to the controller and picks from the locations loaded by then.
// Most fields start empty and are left out by not setting them. The due date, the currency and the
// owner switch have defaults, so skipping those means clearing them.
void TstReceiveCheque::fill(const QString &skip)
{
    ReceiveChequeController *c = m_controller;
    if (skip != QLatin1String("account"))
        c->setCreditAid(1001);
    // The spaces are deliberate: the create body expects "778".
    if (skip != QLatin1String("number"))
        c->chequeNumberController()->setText(QStringLiteral(" 778 "));
    if (skip == QLatin1String("passDate"))
        c->setPassDate(QString());
    // Choosing the local bank by id also sets the bank's name, which is why no name is typed here
    // although the body carries one.
    if (skip != QLatin1String("bank"))
        c->onLocalBankChanged(21);
    if (skip != QLatin1String("accountNumber"))
        c->accountNumberController()->setText(QStringLiteral("IR-55"));
    if (skip != QLatin1String("owner"))
        c->accountOwnerController()->setText(QStringLiteral("Ali R"));
    if (skip != QLatin1String("branch"))
        c->branchController()->setText(QStringLiteral("Central"));
    // A text with a leading zero: the body must hold "012", not the number 12.
    if (skip != QLatin1String("branchCode"))
        c->branchCodeController()->setText(QStringLiteral("012"));
    // On an empty list value(0) gives a default-constructed location instead of failing an
    // assertion, so a missing lookup would surface later, as a refused save or a wrong body.
    if (skip != QLatin1String("location"))
        c->onLocationChanged(c->locations().value(0));
    // Typed with a thousands separator; the request has to carry the number 1500.
    c->amountController()->setText(skip == QLatin1String("amount") ? QString() : QStringLiteral("1,500"));
    if (skip == QLatin1String("currency"))
        c->setCry(std::nullopt);
    if (skip == QLatin1String("identity"))
        c->setOwnerIsParty(false);
}

// The first column must be one of the words fill() tests for. Any other word would leave nothing
// out, and the save would go ahead. The second column is the label of the missing field, which the
// form uses as its message.
void TstReceiveCheque::checksInOrder_data()
{
    QTest::addColumn<QString>("skip");
    QTest::addColumn<QString>("message");
    QTest::newRow("account") << "account" << "Credit account";
    QTest::newRow("cheque number") << "number" << "Cheque number";
    QTest::newRow("due date") << "passDate" << "Due date";
    QTest::newRow("local bank") << "bank" << "Bank name";
    QTest::newRow("account number") << "accountNumber" << "Cheque bank account number";
    QTest::newRow("account owner") << "owner" << "Account owner name";
    QTest::newRow("branch") << "branch" << "Branch name";
    QTest::newRow("branch code") << "branchCode" << "Branch code";
    QTest::newRow("location") << "location" << "Cheque location";
    QTest::newRow("amount") << "amount" << "Amount";
    QTest::newRow("currency") << "currency" << "Currency";
    QTest::newRow("identity") << "identity" << "Select payer / receiver identity";
}

void TstReceiveCheque::checksInOrder()
{
    QFETCH(QString, skip);
    QFETCH(QString, message);
    QVERIFY(open());
    fill(skip);
    TestApp::run(m_controller->save());
    QCOMPARE(m_page->errorLabel()->text(), message);
    // A refused save must stop before the network, so the create route has not been called.
    QCOMPARE(m_app->server.count("POST", api(QStringLiteral("/receive-cheques"))), 0);
}

void TstReceiveCheque::createBodyAndLocation()
{
    // The reply is a bare number, and it must be accepted as the new id just like the object form
    // {"id":42} used in another case.
    m_app->server.setRoute("POST", api(QStringLiteral("/receive-cheques")), jsonText("41"));
    QVERIFY(open());
    // With "open new" left on, the form would be emptied after the save and there would be no id
    // or read-only state left to check.
    m_controller->setOpenNewAfterSave(false);
    fill();
    m_controller->issuedForController()->setText(QStringLiteral("Rent"));
    m_controller->setInAccount(false);
    TestApp::run(m_controller->save());
    // The key spellings, such as "issusedFor" and the lower-case "accountnumber", are part of the
    // comparison and must match exactly. The date and time fields rely on the fixture's fixed
    // clock, and the switched-off inAccount goes out as 0.
    QCOMPARE(m_app->server.requests("POST", api(QStringLiteral("/receive-cheques"))).first().json().toObject(),
             jsonOf(R"({"period":1,"brid":3,"creditAid":1001,"cry":3,"number":"778","accountnumber":"IR-55",)"
                    R"("accountname":"Ali R","localBankId":21,"bankname":"Melli Bank","branch":"Central",)"
                    R"("branchcode":"012","issusedFor":"Rent","inAccount":0,"passDate":"2025-01-02","passDesc":"",)"
                    R"("date":"2025-01-02","time":"09:08:07","datetime":"2025-01-02T09:08:07","isOwner":1,)"
                    R"("identityId":0,"amount":1500,"expense":0,"revenue":0,"remarkSecret":""})"));
    // The location is not in the voucher body above. It follows in its own request, which needs
    // the id 41 from the first reply, so the order of the two cannot be swapped.
    QCOMPARE(m_app->server.count("PATCH", api(kChangeLocation)), 1);
    QCOMPARE(m_app->server.requests("PATCH", api(kChangeLocation)).first().json().toObject(),
             jsonOf(R"({"receiveChequeId":41,"locationAid":700,"locationType":2,"locationName":"Safe"})"));
    QCOMPARE(m_controller->id(), std::optional<qint64>(41));
    QVERIFY(m_controller->readOnly());
    QTRY_COMPARE(snacks(), QStringList{QStringLiteral("Saved successfully")});
}

// Goes through create, unlock and change on one form by mouse clicks alone, to show that the
// buttons reach the same code as the direct calls elsewhere. The second save must become a PUT on
// id 41.
void TstReceiveCheque::saveAndEditByTheirButtons()
{
    m_app->server.setRoute("POST", api(QStringLiteral("/receive-cheques")), jsonText("41"));
    m_app->server.setRoute("PUT", api(QStringLiteral("/receive-cheques/41")), jsonText("{}"));
    // A failed QVERIFY in here leaves only the lambda; the polled request count after each call is
    // what then ends the test.
    const auto pressSave = [this] {
        auto *save = m_page->formActions()->findChild<CustomButton *>(QStringLiteral("ccSave"));
        QVERIFY(save);
        QTest::mouseClick(save->button(), Qt::LeftButton);
    };
    QVERIFY(open());
    // The switch starts on, so one click turns it off and keeps the saved voucher on the form for
    // editing.
    QTest::mouseClick(m_page->openNewSwitch()->toggle(), Qt::LeftButton);
    QTRY_VERIFY(!m_controller->openNewAfterSave());
    fill();
    pressSave();
    QTRY_COMPARE(m_app->server.count("POST", api(QStringLiteral("/receive-cheques"))), 1);
    // The server counts the request before the form has handled the reply, so the id and the
    // read-only state are polled for separately.
    QTRY_COMPARE(m_controller->id(), std::optional<qint64>(41));
    QTRY_VERIFY(m_controller->readOnly());
    QVERIFY(!m_page->entryBlock()->isEnabled());

    QVERIFY(m_page->bar()->editButton()->isVisible());
    QTest::mouseClick(m_page->bar()->editButton(), Qt::LeftButton);
    QTRY_VERIFY(!m_controller->readOnly());
    QVERIFY(m_page->entryBlock()->isEnabled());
    m_controller->amountController()->setText(QStringLiteral("2,000"));
    pressSave();
    QTRY_COMPARE(m_app->server.count("PUT", api(QStringLiteral("/receive-cheques/41"))), 1);
    // Looks at the amount alone: "2,000" was typed after the unlock, so 2000 proves that the edit
    // was sent and not the values of the first save.
    QCOMPARE(m_app->server.requests("PUT", api(QStringLiteral("/receive-cheques/41"))).first().json().toObject()
                 .value("amount").toInt(),
             2000);
    // Still one POST in total: the second save changed the voucher and did not create another.
    QCOMPARE(m_app->server.count("POST", api(QStringLiteral("/receive-cheques"))), 1);
    // The save ends with its location step, after the create and after the
    // change: a test that stopped at the PUT left that step to the next one.
    QTRY_VERIFY(!m_controller->saving());
    QCOMPARE(m_app->server.count("PATCH", api(kChangeLocation)), 2);
}

void TstReceiveCheque::noLocationTypeNoPatch()
{
    // The record names location 700 but has no locationType. The lookup lists type 2 for 700, yet
    // that value is not borrowed, so the location step is left out.
    m_app->server.setRoute("GET", api(QStringLiteral("/receive-cheques/15")),
                           jsonText(R"({"id":15,"creditAid":1001,"cry":3,"number":"9","accountNumber":"A","accountName":"B",)"
                                    R"("localBankId":22,"branch":"C","branchCode":"D","locationAid":700,"amount":"5"})"));
    m_app->server.setRoute("PUT", api(QStringLiteral("/receive-cheques/15")), jsonText("{}"));
    QVERIFY(open(15));
    // A loaded voucher opens read-only and save() would refuse it without this call.
    m_controller->unlockEdit();
    TestApp::run(m_controller->save());
    QCOMPARE(m_app->server.count("PUT", api(QStringLiteral("/receive-cheques/15"))), 1);
    QCOMPARE(m_app->server.count("PATCH", api(kChangeLocation)), 0);
    QTRY_COMPARE(snacks(), QStringList{QStringLiteral("Information updated")});
}

// The same kind of record, now with locationType 2. The PATCH goes out although nobody touched the
// location, and its name "Safe" comes from the lookup, since the record holds none.
void TstReceiveCheque::updateSendsTheLocationAgain()
{
    m_app->server.setRoute("GET", api(QStringLiteral("/receive-cheques/15")),
                           jsonText(R"({"id":15,"creditAid":1001,"cry":3,"number":"9","accountNumber":"A","accountName":"B",)"
                                    R"("localBankId":22,"branch":"C","branchCode":"D","locationAid":700,"locationType":2,)"
                                    R"("amount":"1,500","passDate":"2025-03-01"})"));
    m_app->server.setRoute("PUT", api(QStringLiteral("/receive-cheques/15")), jsonText("{}"));
    QVERIFY(open(15));
    // The record stores the amount as the text "1,500"; it must survive loading as 1500 and not
    // stop at the comma.
    QCOMPARE(m_controller->payload().value(QStringLiteral("amount")).toLongLong(), 1500);
    m_controller->unlockEdit();
    TestApp::run(m_controller->save());
    QCOMPARE(m_app->server.count("PUT", api(QStringLiteral("/receive-cheques/15"))), 1);
    QCOMPARE(m_app->server.requests("PATCH", api(kChangeLocation)).first().json().toObject(),
             jsonOf(R"({"receiveChequeId":15,"locationAid":700,"locationType":2,"locationName":"Safe"})"));
    QTRY_COMPARE(snacks(), QStringList{QStringLiteral("Information updated")});
}

void TstReceiveCheque::failedLocationOnUpdate()
{
    m_app->server.setRoute("GET", api(QStringLiteral("/receive-cheques/15")),
                           jsonText(R"({"id":15,"creditAid":1001,"cry":3,"number":"9","accountNumber":"A","accountName":"B",)"
                                    R"("localBankId":22,"branch":"C","branchCode":"D","locationAid":700,"locationType":2,"amount":"5"})"));
    m_app->server.setRoute("PUT", api(QStringLiteral("/receive-cheques/15")), jsonText("{}"));
    // The voucher itself is saved by the PUT above; just the second request fails, with the
    // server's own text as the reason.
    m_app->server.setRoute("PATCH", api(kChangeLocation), jsonText(R"({"message":"Safe is full"})", 400));
    QVERIFY(open(15));
    m_controller->unlockEdit();
    TestApp::run(m_controller->save());
    // The message joins both outcomes: what was saved, then which step failed and why. The form is
    // read-only again because the change itself did go through.
    QCOMPARE(m_page->errorLabel()->text(), QStringLiteral("Information updated. Change location: Safe is full"));
    QVERIFY(m_controller->readOnly());
}

// Here "open new" keeps its default. The voucher 42 exists by the time the location fails, so the
// form is still emptied for the next one, and the combined message goes to a snack bar because the
// error label belongs to the fresh form.
void TstReceiveCheque::failedLocationOnCreateWithOpenNew()
{
    m_app->server.setRoute("POST", api(QStringLiteral("/receive-cheques")), jsonText(R"({"id":42})"));
    m_app->server.setRoute("PATCH", api(kChangeLocation), jsonText(R"({"message":"Safe is full"})", 400));
    QVERIFY(open());
    fill();
    TestApp::run(m_controller->save());
    QTRY_COMPARE(snacks(), QStringList{QStringLiteral("Saved successfully. Change location: Safe is full")});
    // Keeping the id or the cheque number would tie the next entry to the voucher already created.
    QCOMPARE(m_controller->id(), std::nullopt);
    QCOMPARE(m_controller->chequeNumberController()->text(), QString());
    QCOMPARE(m_page->errorLabel()->text(), QString());
}

void TstReceiveCheque::customerBanksNeedAnAccount()
{
    QVERIFY(open());
    QVERIFY(!m_page->customerBanksButton()->isEnabled());
    m_controller->setCreditAid(1001);
    // Read without polling, so the button has to follow the account within the same call.
    QVERIFY(m_page->customerBanksButton()->isEnabled());
}

void TstReceiveCheque::customerBankFillsTheCheque_data()
{
    QTest::addColumn<QByteArray>("bank");
    QTest::addColumn<qint64>("localBankId");
    QTest::addColumn<QString>("bankName");
    // The bank brings its own localBankId, so its name "Saderat Bank" is kept, although the lookup
    // calls id 22 "Saderat".
    QTest::newRow("known local bank") << QByteArray(R"({"id":5,"aid":1001,"bname":"Saderat Bank","bnumber":"N-1",)"
                                                    R"("owner":"O","branch":"B","branchNo":"77","localBankId":22})")
                                      << qint64(22) << "Saderat Bank";
    // No localBankId here, so the name decides: "MELLI" is found in "Melli Bank" regardless of
    // case, which gives id 21 and replaces the name by the lookup's.
    QTest::newRow("name held by a local bank") << QByteArray(R"({"id":5,"aid":1001,"bname":"MELLI","bnumber":"N-1",)"
                                                             R"("owner":"O","branch":"B","branchNo":"77"})")
                                               << qint64(21) << "Melli Bank";
}

void TstReceiveCheque::customerBankFillsTheCheque()
{
    QFETCH(QByteArray, bank);
    QFETCH(qint64, localBankId);
    QFETCH(QString, bankName);
    // The fake server returns both banks whatever is asked. The second belongs to account 2, so
    // the single row expected below shows that the sheet filters by the chosen account, 1001.
    m_app->server.setRoute("GET", api(QStringLiteral("/customer-banks")),
                           jsonText("[" + bank + R"(,{"id":6,"aid":2,"bname":"Other"}])"));
    QVERIFY(open());
    m_controller->setCreditAid(1001);
    QTest::mouseClick(m_page->customerBanksButton(), Qt::LeftButton);
    auto *sheet = sheet_test::waitFor<CustomerBanksSheet>();
    QVERIFY(sheet);
    QTRY_COMPARE(sheet->listArea()->cards()->rowCount(), 1);
    sheet_test::tapRow(sheet->listArea(), 0);
    // The tap takes effect later, so the first field is polled for; the others are filled along
    // with it and can be compared directly.
    QTRY_COMPARE(m_controller->accountNumberController()->text(), QStringLiteral("N-1"));
    QCOMPARE(m_controller->accountOwnerController()->text(), QStringLiteral("O"));
    QCOMPARE(m_controller->branchController()->text(), QStringLiteral("B"));
    QCOMPARE(m_controller->branchCodeController()->text(), QStringLiteral("77"));
    QCOMPARE(m_controller->localBankId(), std::optional<qint64>(localBankId));
    QCOMPARE(m_controller->bankNameController()->text(), bankName);
}

void TstReceiveCheque::recordRules_data()
{
    QTest::addColumn<QByteArray>("record");
    QTest::addColumn<bool>("owner");
    QTest::addColumn<bool>("inAccount");
    QTest::addColumn<bool>("editable"); // edit-unlock and delete on offer
    QTest::addColumn<QString>("status");
    // Missing fields mean owner on, in account on and pending, and a locked value of 2 does not
    // lock.
    QTest::newRow("defaults, locked 2") << QByteArray(R"({"id":15,"locked":2})") << true << true << true
                                        << "Pass status: Pending";
    // This record uses the key "status" for the passed state, and it sets both switches off
    // explicitly to show that the defaults do not override stored values.
    QTest::newRow("passed") << QByteArray(R"({"id":15,"status":1,"isOwner":0,"identityId":3,"inAccount":0})") << false
                            << false << false << "Pass status: Passed";
}

void TstReceiveCheque::recordRules()
{
    QFETCH(QByteArray, record);
    QFETCH(bool, owner);
    QFETCH(bool, inAccount);
    QFETCH(bool, editable);
    QFETCH(QString, status);
    m_app->server.setRoute("GET", api(QStringLiteral("/receive-cheques/15")), jsonText(record));
    QVERIFY(open(15));
    QCOMPARE(m_page->ownerSwitch()->toggle()->isChecked(), owner);
    QCOMPARE(m_page->inAccountSwitch()->toggle()->isChecked(), inAccount);
    QCOMPARE(m_page->statusLine()->text(), status);
    // Hidden in both rows: neither locked 2 nor a passed cheque counts as locked.
    QVERIFY(!m_page->lockedLabel()->isVisible());
    QVERIFY(!m_page->entryEnabled());
    QCOMPARE(m_page->bar()->editButton()->isVisible(), editable);
    QCOMPARE(m_page->formActions()->findChild<QWidget *>(QStringLiteral("ccDelete")) != nullptr, editable);
    // Unlike the pay-cheque form, a passed cheque gets the same read-only message as a pending
    // one, so one expected text serves both rows.
    TestApp::run(m_controller->save());
    QCOMPARE(m_page->errorLabel()->text(), QStringLiteral("Read-only — tap Edit to change"));
    QCOMPARE(m_app->server.count("PUT", api(QStringLiteral("/receive-cheques/15"))), 0);
}

// The include after this line supplies the moc code for the Q_OBJECT class above; without it the
// test would not link.
QTEST_MAIN(TstReceiveCheque)
#include "tst_receive_cheque.moc"
