// The bank deposit voucher through its page: start-up, load, checks, body,
// the received-cheque picker, the duplicate-number question, creation answers
// and the guards against a second press and a late answer, over the real HTTP
// stack and the fake server.

#include "presentation/pages/banks/bank_deposit/bank_deposit_form_controller.h"
#include "presentation/pages/banks/bank_deposit/bank_deposit_form_page.h"
#include "presentation/shared/voucher/cheque_picker_sheet.h"
#include "presentation/widgets/fields/system_search_select.h"
#include "presentation/widgets/fields/system_switch_tile.h"
#include "presentation/widgets/fields/text_controller.h"
#include "presentation/widgets/fields/toggle_switch.h"
#include "presentation/widgets/sheets/system_confirm.h"
#include "bank_form_fixture.h"

#include "core/error_hooks.h"
#include "l10n/app_localizations.h"

using namespace bank_test;

namespace {
// Creation posts to this path itself; loading, updating and deleting add "/" and the voucher
// number, as in "/receive-banks/25".
const QString kCollection = QStringLiteral("/receive-banks");
// Asked with the bank voucher number before a create or an update goes out, so a count of zero
// here shows that a save stopped at the form's own checks.
const QString kNumbers = QStringLiteral("/account-transfer-orders/search/numbers");
} // namespace

// Qt Test runs the private slots as cases and pairs each "_data" slot with the slot of the same
// name. The fixture base supplies m_app, m_page and m_controller; m_app lives for the whole run,
// while the form is opened inside each case and closed in cleanup().
class TstBankDeposit : public QObject, public CcFormFixture<BankDepositFormController, BankDepositFormPage>
{
    Q_OBJECT
private slots:
    void initTestCase() { startApp(1600); }
    void init();
    // Runs after each case and each data row, also when a check failed halfway, so no form is left
    // over for the next one.
    void cleanup() { closeForm(); }
    void cleanupTestCase() { m_app.reset(); }

    void opensByNumber();
    void newVoucherTakesTheFirstCurrency();
    void bankSetsItsCurrency();
    void checksInOrder_data();
    void checksInOrder();
    void createBody_data();
    void createBody();
    void unknownKindStaysAndGoesBack();
    void pickedChequeFillsAndLeavesWithItsKind();
    void duplicateNumber_data();
    void duplicateNumber();
    void createAnswer_data();
    void createAnswer();
    void twoFastSavesSendOnce();
    void laterLoadWins();
    void deleteThenNew();

private:
    // Without a number the form opens as a new voucher, and 0 does not ask the server for a
    // voucher either. A number such as 25 loads that voucher, so its GET route has to be set
    // before the call.
    bool open(std::optional<qint64> initial = std::nullopt) { return openForm(new BankDepositFormController(initial)); }
    // Every field a save needs, by the widgets; skip leaves one out.
    void fill(const QString &skip = QString());
    // Needs at least one recorded request, because last() must not be called on an empty list; the
    // cases wait for a count first. A body that is no JSON object comes out as an empty object.
    QJsonObject lastBody(const QByteArray &method, const QString &path) const
    {
        return m_app->server.requests(method, api(path)).last().json().toObject();
    }
};

// Runs before every case and every data row, so a case can rely on the lookups and on voucher 25
// and set further routes of its own before opening the form.
void TstBankDeposit::init()
{
    startCase();
    serveBankLookups(m_app->server);
    // Voucher 25 is a known deposit (isKnow 1) that holds account ids but no account names, and a
    // date with a time of day. The cases that open it check how the form resolves the one and cuts
    // the other.
    m_app->server.setRoute("GET", api(kCollection + QStringLiteral("/25")), jsonText(R"({
        "id": 25, "genSanad": 880, "bankAid": 31, "creditAid": 1001, "cry": 3, "isKnow": 1,
        "bankBranch": 12, "bankVoucher": "V-9", "bankBranchName": "North", "amount": 1500,
        "expense": 0, "revenue": 0, "remark": "r", "remarkSecret": "", "date": "2024-05-01T10:00:00"})"));
}

// With no argument this leaves a form that passes every check. A failing QVERIFY returns from this
// helper alone: the case is marked as failed, but its caller goes on with the next line.
void TstBankDeposit::fill(const QString &skip)
{
    BankDepositFormPage *page = m_page;
    // The bank comes first because choosing it also sets the currency, which the last step may
    // have to clear again.
    if (skip != QLatin1String("bank"))
        QVERIFY(sheet_test::choose(page->bankSelect(), QStringLiteral("Main (0012)")));
    if (skip != QLatin1String("credit"))
        QVERIFY(sheet_test::choose(page->creditSelect(), QStringLiteral("Ali")));
    // Turned round compared with the other steps: a known deposit needs no cheque, so the check is
    // reached by switching to a cheque deposit and picking none.
    if (skip == QLatin1String("cheque"))
        QVERIFY(chooseItem(page->kindDropdown(), QStringLiteral("Cheque deposit")));
    if (skip != QLatin1String("branch"))
        QTest::keyClicks(page->bankBranchField()->lineEdit(), QStringLiteral("12"));
    // The blanks around the number are deliberate: createBody() types the same text and expects
    // "TX-1" in the body.
    if (skip != QLatin1String("voucher"))
        QTest::keyClicks(page->bankVoucherField()->lineEdit(), QStringLiteral(" TX-1 "));
    // Typed with a thousands separator, which the form has to read as 1250.5.
    if (skip != QLatin1String("amount"))
        QTest::keyClicks(page->amountField()->lineEdit(), QStringLiteral("1,250.5"));
    // Leaving the currency alone would not leave it empty, since a new voucher starts with one and
    // the bank sets one. It is therefore cleared on the controller, after the bank was chosen.
    if (skip == QLatin1String("currency"))
        m_controller->setCry(std::nullopt);
}

void TstBankDeposit::opensByNumber()
{
    QVERIFY(open(25));
    QCOMPARE(m_app->server.count("GET", api(kCollection + QStringLiteral("/25"))), 1);
    QVERIFY(m_controller->readOnly());
    QVERIFY(!m_page->entryBlock()->isEnabled());
    // The id is the voucher number used in the path, while sanad() comes from "genSanad"; 25 and
    // 880 differ so that a mix-up would show.
    QCOMPARE(m_controller->id(), std::optional<qint64>(25));
    QCOMPARE(m_controller->sanad(), std::optional<qint64>(880));
    // The server sent "2024-05-01T10:00:00"; the form keeps the day alone.
    QCOMPARE(m_controller->date(), QStringLiteral("2024-05-01"));
    QCOMPARE(m_page->bar()->numberField()->lineEdit()->text(), QStringLiteral("25"));
    // The voucher carries just the id 31, so this text has to come from the bank lookup.
    QCOMPARE(m_page->bankSelect()->valueLabel()->text(), QStringLiteral("Main (0012)"));
    QVERIFY(m_page->bar()->editButton()->isVisible());
    // Known deposit: the rail shows the credited account.
    QCOMPARE(m_controller->railAid(), std::optional<qint64>(1001));
    // The name is looked up as well: the voucher holds 1001 and no "Ali".
    QCOMPARE(m_controller->railName(), std::optional<QString>(QStringLiteral("Ali")));

    // Saving while read-only never reaches the server.
    // Read-only until Edit: Save takes no press.
    pressSave(m_page);
    // A count of zero proves something only once a request sent by the press would have had time
    // to arrive, hence the barrier before the count.
    QVERIFY(m_app->requestBarrier());
    QCOMPARE(m_app->server.count("PUT", api(kCollection + QStringLiteral("/25"))), 0);
}

void TstBankDeposit::newVoucherTakesTheFirstCurrency()
{
    QVERIFY(open(0));
    // Zero stands for a new voucher, so it must not turn into a load of "/receive-banks/0".
    QCOMPARE(m_app->server.count("GET", api(kCollection + QStringLiteral("/0"))), 0);
    QCOMPARE(m_controller->cry(), std::optional<qint64>(3));
    // Kind 1 is the known deposit, the value that createBody() sees leaving as "isKnow" when no
    // kind is chosen.
    QCOMPARE(m_controller->depositKind(), 1);
    QCOMPARE(m_controller->date(), QStringLiteral("2025-01-02"));
    QVERIFY(!m_controller->readOnly());
    QVERIFY(m_page->entryBlock()->isEnabled());
    QVERIFY(m_page->bar()->numberField()->lineEdit()->hasFocus());
    QVERIFY(!m_page->chequeButton()->isVisible());
}

// A new voucher already starts with currency 3, so the first bank alone could not show that the
// choice sets the currency. The second bank moves it from 3 to 5, which can come only from the
// bank.
void TstBankDeposit::bankSetsItsCurrency()
{
    QVERIFY(open());
    QVERIFY(sheet_test::choose(m_page->bankSelect(), QStringLiteral("Main (0012)")));
    QCOMPARE(m_controller->cry(), std::optional<qint64>(3));
    QVERIFY(sheet_test::choose(m_page->bankSelect(), QStringLiteral("Dollar (0099)")));
    QCOMPARE(m_controller->cry(), std::optional<qint64>(5));
    QCOMPARE(m_page->currencySelect()->valueLabel()->text(), QStringLiteral("USD"));
}

// Each row names the one field that fill() leaves out and the message expected for it. All other
// fields are valid, so the message tells which check stopped the save.
void TstBankDeposit::checksInOrder_data()
{
    QTest::addColumn<QString>("skip");
    QTest::addColumn<QString>("message");
    QTest::newRow("bank") << "bank" << "Bank account";
    // Holds for the default kind, the known deposit; an unknown deposit saves without a credit
    // account, as the second row of createBody_data() shows.
    QTest::newRow("credit of a known deposit") << "credit" << "Credit account";
    QTest::newRow("cheque of a cheque deposit") << "cheque" << "Select cheque";
    QTest::newRow("branch code") << "branch" << "Bank branch code";
    QTest::newRow("bank voucher") << "voucher" << "Bank voucher";
    QTest::newRow("amount") << "amount" << "Amount";
    QTest::newRow("currency") << "currency" << "Currency";
}

void TstBankDeposit::checksInOrder()
{
    QFETCH(QString, skip);
    QFETCH(QString, message);
    QVERIFY(open());
    fill(skip);
    pressSave(m_page);
    QTRY_COMPARE(m_page->errorLabel()->text(), message);
    QVERIFY(m_page->errorLabel()->isVisible());
    // Both counts stay at zero because the form's checks come before the number search, which in
    // turn comes before the creation.
    QCOMPARE(m_app->server.count("POST", api(kCollection)), 0);
    QCOMPARE(m_app->server.count("POST", api(kNumbers)), 0);
}

// The values serve as input and as expectation. A null creditAid means that no account is chosen
// and that the body carries null, and an empty kind leaves the dropdown untouched.
void TstBankDeposit::createBody_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("branch");
    QTest::addColumn<QJsonValue>("creditAid");
    QTest::addColumn<int>("isKnow");
    // Undefined works as a marker because it differs from null: null is a value the body may hold,
    // undefined says that no body is expected at all.
    QTest::addColumn<QJsonValue>("bankBranch"); // undefined: refused, nothing sent
    QTest::newRow("known") << QString() << "12" << QJsonValue(1001) << 1 << QJsonValue(12);
    QTest::newRow("unknown without credit") << "Unknown deposit" << "12" << QJsonValue() << 0 << QJsonValue(12);
    // Never sent as 0.
    QTest::newRow("branch not a number") << "Card deposit" << "12a" << QJsonValue(1001) << 4
                                         << QJsonValue(QJsonValue::Undefined);
}

void TstBankDeposit::createBody()
{
    QFETCH(QString, kind);
    QFETCH(QString, branch);
    QFETCH(QJsonValue, creditAid);
    QFETCH(int, isKnow);
    QFETCH(QJsonValue, bankBranch);
    m_app->server.setRoute("POST", api(kCollection), jsonText("57"));
    QVERIFY(open());
    QVERIFY(sheet_test::choose(m_page->bankSelect(), QStringLiteral("Main (0012)")));
    // The kind is chosen before the credit account, so the account is picked on the form as that
    // kind shows it.
    if (!kind.isEmpty())
        QVERIFY(chooseItem(m_page->kindDropdown(), kind));
    if (!creditAid.isNull())
        QVERIFY(sheet_test::choose(m_page->creditSelect(), QStringLiteral("Ali")));
    QTest::keyClicks(m_page->bankBranchField()->lineEdit(), branch);
    QTest::keyClicks(m_page->bankVoucherField()->lineEdit(), QStringLiteral(" TX-1 "));
    QTest::keyClicks(m_page->amountField()->lineEdit(), QStringLiteral("1,250.5"));
    // Blanks here too; the expected body has "note" without them.
    m_controller->remarkController()->setText(QStringLiteral(" note "));
    pressSave(m_page);
    // For "12a" the field is filled, so the message is not the one for a missing branch code but
    // the one for a number that cannot be read, built from the field's label. The rows that send a
    // body go on below.
    if (bankBranch.isUndefined()) {
        const AppLocalizations &loc = AppLocalizations::of();
        QTRY_COMPARE(m_page->errorLabel()->text(), loc.numberUnreadable(loc.remBankBranchCode()));
        QVERIFY(m_app->requestBarrier());
        QCOMPARE(m_app->server.count("POST", api(kCollection)), 0);
        return;
    }
    QTRY_COMPARE(m_app->server.count("POST", api(kCollection)), 1);
    // The whole object is compared, so an additional key fails the case as surely as a missing
    // one. Bank 31 appears twice, as "account" and as "bankAid"; " TX-1 " arrives trimmed and
    // "1,250.5" as the number 1250.5.
    QJsonObject expected = jsonOf(R"({"period":1,"brid":3,"account":31,"bankAid":31,"cry":3,
        "bankVoucher":"TX-1","bankBranchName":"","amount":1250.5,"expense":0,"revenue":0,
        "date":"2025-01-02","time":"09:08:07","datetime":"2025-01-02T09:08:07","remark":"note","remarkSecret":"",
        "isNewDocument":true})");
    // The three values that differ from row to row are added here; for the unknown deposit this
    // puts an explicit null under "creditAid".
    expected.insert(QStringLiteral("creditAid"), creditAid);
    expected.insert(QStringLiteral("isKnow"), isKnow);
    expected.insert(QStringLiteral("bankBranch"), bankBranch);
    QCOMPARE(lastBody("POST", kCollection), expected);
    // The number was checked first, without an id of its own.
    QCOMPARE(lastBody("POST", kNumbers), jsonOf(R"({"transactionNumber":"TX-1"})"));
}

// Kind 2 has no entry in the dropdown. The form must still keep it and send it back on an update,
// so the kind has to live in the controller and not be read from the selected entry.
void TstBankDeposit::unknownKindStaysAndGoesBack()
{
    // Branch and amount arrive as strings and "creditAid" is absent, yet the voucher can be saved
    // again without touching a field.
    m_app->server.setRoute("GET", api(kCollection + QStringLiteral("/26")),
                           jsonText(R"({"id":26,"bankAid":31,"cry":3,"isKnow":2,"bankBranch":"7",
                                        "bankVoucher":"B","amount":"10","date":"","datetime":"2020-01-01"})"));
    m_app->server.setRoute("PUT", api(kCollection + QStringLiteral("/26")), jsonText("{}"));
    QVERIFY(open(26));
    QCOMPARE(m_controller->depositKind(), 2);
    QCOMPARE(m_page->kindDropdown()->selectedIndex(), -1);
    // An empty "date" is today, whatever "datetime" says.
    QCOMPARE(m_controller->date(), QStringLiteral("2025-01-02"));
    QTest::mouseClick(m_page->bar()->editButton(), Qt::LeftButton);
    QTRY_VERIFY(!m_controller->readOnly());
    pressSave(m_page);
    QTRY_COMPARE(m_app->server.count("PUT", api(kCollection + QStringLiteral("/26"))), 1);
    // With nothing selected in the dropdown, a body built from its index would lose the 2.
    QCOMPARE(lastBody("PUT", kCollection + QStringLiteral("/26")).value("isKnow").toInt(), 2);
    QTRY_VERIFY(snacks().contains(QStringLiteral("Information updated")));
    QVERIFY(m_controller->readOnly());
}

void TstBankDeposit::pickedChequeFillsAndLeavesWithItsKind()
{
    // Currency 5 and account 2002 differ from what a new voucher holds, so the values checked
    // after the tap can come only from the picked cheque.
    m_app->server.setRoute("POST", api(QStringLiteral("/receive-cheques/search")),
                           FakeReply::json(QJsonArray{QJsonObject{{"id", 88}, {"number", "R-1"}, {"amount", 750},
                                                                  {"cry", 5}, {"creditAid", 2002}}}));
    m_app->server.setRoute("POST", api(kCollection), jsonText(R"({"id":57})"));
    QVERIFY(open());
    QVERIFY(chooseItem(m_page->kindDropdown(), QStringLiteral("Cheque deposit")));
    QTRY_VERIFY(m_page->chequeButton()->isVisible());
    QCOMPARE(m_page->chequeButton()->text(), QStringLiteral("Select cheque"));
    QTest::mouseClick(m_page->chequeButton(), Qt::LeftButton);
    auto *sheet = sheet_test::waitFor<ChequePickerSheet>();
    QVERIFY(sheet);
    // The sheet opens before its search is answered; tapping row 0 needs the row to be there.
    QTRY_COMPARE(sheet->listArea()->view()->model()->rowCount(), 1);
    sheet_test::tapRow(sheet->listArea(), 0);
    QTRY_COMPARE(m_controller->receiveChequeId(), std::optional<qint64>(88));
    QCOMPARE(m_controller->depositKind(), 3);
    QCOMPARE(m_controller->amountController()->text(), QStringLiteral("750"));
    QCOMPARE(m_controller->cry(), std::optional<qint64>(5));
    QCOMPARE(m_controller->creditAid(), std::optional<qint64>(2002));
    QCOMPARE(m_page->chequeButton()->text(), QStringLiteral("Select cheque: 88"));

    QVERIFY(sheet_test::choose(m_page->bankSelect(), QStringLiteral("Main (0012)")));
    QTest::keyClicks(m_page->bankBranchField()->lineEdit(), QStringLiteral("12"));
    QTest::keyClicks(m_page->bankVoucherField()->lineEdit(), QStringLiteral("TX"));
    // Shows that the cheque id is in the body while the kind is a cheque deposit. Without this the
    // later check for its absence would prove little.
    QVERIFY(m_controller->payload().contains(QStringLiteral("receiveChequeId")));
    // Back to a known deposit: the cheque is no longer this voucher's.
    QVERIFY(chooseItem(m_page->kindDropdown(), QStringLiteral("Known deposit")));
    QTRY_VERIFY(!m_page->chequeButton()->isVisible());
    pressSave(m_page);
    QTRY_COMPARE(m_app->server.count("POST", api(kCollection)), 1);
    // Changing the kind to 1 has to drop the cheque id from the body, otherwise a known deposit
    // would still claim cheque 88.
    const QJsonObject body = lastBody("POST", kCollection);
    QVERIFY(!body.contains(QStringLiteral("receiveChequeId")));
    QCOMPARE(body.value("isKnow").toInt(), 1);
}

// A hit counts as the voucher itself only when both parts match: docId 25 and regType 6. The same
// docId under regType 9 belongs to another kind of document, and docId 31 to another voucher, so
// both lead to the question.
void TstBankDeposit::duplicateNumber_data()
{
    QTest::addColumn<QByteArray>("hits");
    QTest::addColumn<bool>("asks");
    QTest::newRow("only itself") << QByteArray(R"([{"docId":25,"regType":6}])") << false;
    QTest::newRow("another voucher type") << QByteArray(R"([{"docId":25,"regType":9}])") << true;
    QTest::newRow("another voucher") << QByteArray(R"([{"docId":31,"regType":6}])") << true;
}

void TstBankDeposit::duplicateNumber()
{
    QFETCH(QByteArray, hits);
    QFETCH(bool, asks);
    m_app->server.setRoute("POST", api(kNumbers), jsonText(hits));
    m_app->server.setRoute("PUT", api(kCollection + QStringLiteral("/25")), jsonText("{}"));
    QVERIFY(open(25));
    QTest::mouseClick(m_page->bar()->editButton(), Qt::LeftButton);
    QTRY_VERIFY(!m_controller->readOnly());
    pressSave(m_page);
    QTRY_COMPARE(m_app->server.count("POST", api(kNumbers)), 1);
    // The search carries the number alone, although the voucher has an id by now. The server may
    // thus return the voucher itself, and the form has to sort that hit out.
    QCOMPARE(lastBody("POST", kNumbers), jsonOf(R"({"transactionNumber":"V-9"})"));
    if (!asks) {
        // Waiting for the update first gives the check for a dialog its meaning: the save has by
        // then passed the point where it would have asked.
        QTRY_COMPARE(m_app->server.count("PUT", api(kCollection + QStringLiteral("/25"))), 1);
        QVERIFY(!sheet_test::isOpen<ConfirmDialog>());
        return;
    }
    auto *dialog = sheet_test::waitFor<ConfirmDialog>();
    QVERIFY(dialog);
    // While the question is open the save button waits behind the spinner.
    QVERIFY(!m_page->formActions()->findChild<CustomButton *>(QStringLiteral("ccSave")));
    // Refusing ends the save quietly: no update, no second search and no error text, because the
    // answer was the user's choice and not a failure.
    QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
    QTRY_VERIFY(!m_controller->saving());
    QCOMPARE(m_app->server.count("POST", api(kNumbers)), 1);
    QCOMPARE(m_app->server.count("PUT", api(kCollection + QStringLiteral("/25"))), 0);
    QCOMPARE(m_page->errorLabel()->text(), QString());
}

// The id column is what the form holds after the save: 57 when it stays on the voucher, empty when
// it moves on to a new one or when the answer "{}" names no id.
void TstBankDeposit::createAnswer_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<bool>("openNew");
    QTest::addColumn<std::optional<qint64>>("id");
    // Typed, since a data cell must have exactly the type of its column; a bare std::nullopt would
    // not match std::optional<qint64>.
    const std::optional<qint64> none;
    QTest::newRow("bare number, stays") << QByteArray("57") << false << std::optional<qint64>(57);
    QTest::newRow("object id, stays") << QByteArray(R"({"id":57})") << false << std::optional<qint64>(57);
    QTest::newRow("bare number, new voucher") << QByteArray("57") << true << none;
    QTest::newRow("object id, new voucher") << QByteArray(R"({"id":"57"})") << true << none;
    QTest::newRow("no id, stays without edit") << QByteArray("{}") << false << none;
}

void TstBankDeposit::createAnswer()
{
    QFETCH(QByteArray, answer);
    QFETCH(bool, openNew);
    QFETCH(std::optional<qint64>, id);
    m_app->server.setRoute("POST", api(kCollection), jsonText(answer));
    QVERIFY(open());
    // The switch starts on, so one click turns it off; the rows that open a new voucher leave it
    // alone.
    if (!openNew) {
        QTest::mouseClick(m_page->openNewSwitch()->toggle(), Qt::LeftButton);
        QTRY_VERIFY(!m_controller->openNewAfterSave());
    }
    fill();
    pressSave(m_page);
    // Comparing the full list also rules out a second message.
    QTRY_COMPARE(snacks(), QStringList{QStringLiteral("Saved successfully")});
    QCOMPARE(m_app->server.count("POST", api(kCollection)), 1);
    QCOMPARE(lastBody("POST", kCollection).value("isNewDocument").toBool(), openNew);
    QCOMPARE(m_controller->id(), id);
    QCOMPARE(m_page->bar()->numberField()->lineEdit()->text(), id ? QString::number(*id) : QString());
    QCOMPARE(m_controller->readOnly(), !openNew);
    // A new voucher starts empty, while staying keeps the amount as it was typed, separator
    // included.
    QCOMPARE(m_controller->amountController()->text(), openNew ? QString() : QStringLiteral("1,250.5"));
    if (openNew)
        return;
    // Without an id there is nothing to edit, and a further save sends nothing.
    QCOMPARE(m_page->bar()->editButton()->isVisible(), id.has_value());
    // The voucher was stored but its number is unknown. Another save could store it twice, so
    // saving is closed here and the way on is the button for a new voucher.
    if (!id) {
        auto *save = m_page->formActions()->findChild<CustomButton *>(QStringLiteral("ccSave"));
        QVERIFY(save);
        QVERIFY(!save->button()->isEnabled());
        pressSave(m_page);
        QVERIFY(m_app->requestBarrier());
        QCOMPARE(m_app->server.count("POST", api(kCollection)), 1);
        QTest::mouseClick(m_page->bar()->newButton(), Qt::LeftButton);
        QTRY_VERIFY(!m_controller->readOnly());
        QCOMPARE(m_controller->amountController()->text(), QString());
    }
}

void TstBankDeposit::twoFastSavesSendOnce()
{
    m_app->server.setRoute("POST", api(kCollection), jsonText("57"));
    // Held before the press, so that the creation cannot be answered before the second save is
    // tried.
    FakeHold held = m_app->server.hold("POST", api(kCollection));
    QVERIFY(open());
    fill();
    pressSave(m_page);
    QTRY_COMPARE(held.caught(), 1);
    QVERIFY(m_controller->saving());
    QVERIFY(!m_page->formActions()->findChild<CustomButton *>(QStringLiteral("ccSave")));
    // The button is gone while saving, so the second save is called on the controller directly;
    // this tests the controller's own guard and not just the missing button.
    fireAndForget(m_controller->save());
    held.release();
    QTRY_COMPARE(snacks(), QStringList{QStringLiteral("Saved successfully")});
    QCOMPARE(m_app->server.count("POST", api(kCollection)), 1);
    // One search as well as one creation: the second save stopped before its first request, not
    // merely before the last.
    QCOMPARE(m_app->server.count("POST", api(kNumbers)), 1);
}

void TstBankDeposit::laterLoadWins()
{
    m_app->server.setRoute("GET", api(kCollection + QStringLiteral("/26")),
                           jsonText(R"({"id":26,"bankAid":32,"cry":5,"bankVoucher":"Second"})"));
    QVERIFY(open());
    // Keeps the answer for 25 back until 26 has been loaded, which makes the order of the answers
    // certain instead of a matter of timing.
    FakeHold first = m_app->server.hold("GET", api(kCollection + QStringLiteral("/25")));
    QLineEdit *number = m_page->bar()->numberField()->lineEdit();
    QTest::keyClicks(number, QStringLiteral("25"));
    QTest::mouseClick(m_page->bar()->loadButton(), Qt::LeftButton);
    QTRY_COMPARE(first.caught(), 1);
    // Without clearing, the next digits would be added to the old ones and ask for 2526.
    number->clear();
    QTest::keyClicks(number, QStringLiteral("26"));
    QTest::mouseClick(m_page->bar()->loadButton(), Qt::LeftButton);
    QTRY_COMPARE(m_controller->id(), std::optional<qint64>(26));
    first.release();
    QTRY_COMPARE(first.waiting(), 0);
    // The late answer of the first load is dropped.
    QVERIFY(m_app->requestBarrier());
    // Both barriers come before the checks so that the released answer has had its chance to do
    // harm; checking earlier would pass even if it overwrote the form later.
    QVERIFY(eventBarrier());
    QCOMPARE(m_controller->id(), std::optional<qint64>(26));
    QCOMPARE(m_controller->bankVoucherController()->text(), QStringLiteral("Second"));
    // The dropped answer must not leave the form marked as loading either.
    QVERIFY(!m_controller->loadingVoucher());
}

void TstBankDeposit::deleteThenNew()
{
    m_app->server.setRoute("DELETE", api(kCollection + QStringLiteral("/25")), jsonText("true"));
    QVERIFY(open(25));
    auto *remove = m_page->formActions()->findChild<CustomButton *>(QStringLiteral("ccDelete"));
    QVERIFY(remove);
    // Arranged before the click, because the question appears as a result of it and the deletion
    // waits for the answer.
    sheet_test::answerConfirm(true);
    QTest::mouseClick(remove->button(), Qt::LeftButton);
    QTRY_COMPARE(snacks(), QStringList{QStringLiteral("Voucher deleted")});
    QCOMPARE(m_app->server.count("DELETE", api(kCollection + QStringLiteral("/25"))), 1);
    // After deletion the form is a new voucher, not an empty shell of the old one: number and bank
    // are gone, the first currency is set and the fields can be edited.
    QCOMPARE(m_controller->id(), std::nullopt);
    QCOMPARE(m_controller->bankAid(), std::nullopt);
    QCOMPARE(m_controller->cry(), std::optional<qint64>(3));
    QVERIFY(!m_controller->readOnly());
    QCOMPARE(m_page->bar()->numberField()->lineEdit()->text(), QString());
}

// Provides main() for this test. The moc include after it is needed because the Q_OBJECT class is
// declared in a source file and not in a header.
QTEST_MAIN(TstBankDeposit)
#include "tst_bank_deposit.moc"
