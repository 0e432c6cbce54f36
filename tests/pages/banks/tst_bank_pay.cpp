// The bank pay voucher through its page: load, checks, body, the issued-cheque
// picker, the beneficiary's banks and creation answers, over the real HTTP
// stack and the fake server.

#include "presentation/pages/banks/bank_pay/bank_pay_form_controller.h"
#include "presentation/pages/banks/bank_pay/bank_pay_form_page.h"
#include "presentation/shared/voucher/cheque_picker_sheet.h"
#include "presentation/shared/cash_cheque/cc_row_picker_sheet.h"
#include "presentation/widgets/fields/system_search_select.h"
#include "presentation/widgets/fields/system_switch_tile.h"
#include "presentation/widgets/fields/text_controller.h"
#include "presentation/widgets/fields/toggle_switch.h"
#include "bank_form_fixture.h"

#include <QToolButton>

using namespace bank_test;

namespace {
const QString kCollection = QStringLiteral("/pay-banks");
const QString kCustomerBanks = QStringLiteral("/customer-banks");
} // namespace

// The fixture base holds m_app, m_page and m_controller. Each test opens its form with open(),
// drives it through the page's widgets and then reads the controller, the snack bars or the
// requests the fake server recorded. QObject has to stay first in the base list, because moc
// requires it.
class TstBankPay : public QObject, public CcFormFixture<BankPayFormController, BankPayFormPage>
{
    Q_OBJECT
private slots:
    void initTestCase() { startApp(1600); }
    void init();
    // Qt Test runs this after a failed case too, so a form left open by an early return does not
    // reach the next one.
    void cleanup() { closeForm(); }
    void cleanupTestCase() { m_app.reset(); }

    void loadedRecordFallbacks();
    void readOnlyStaysEditableButRefusesSave();
    void checksInOrder_data();
    void checksInOrder();
    void createBodyHasNoNewDocumentFlag();
    void createAnsweredWithoutIdSavesOnce();
    void pickedChequeGoesWithItsType();
    void beneficiaryNeedsDebitAccount();
    void beneficiaryBanksAskedOnce();

private:
    // Without a number the form starts a new voucher; with one the controller asks the server for
    // that record, so its route has to be set before this call.
    bool open(std::optional<qint64> initial = std::nullopt) { return openForm(new BankPayFormController(initial)); }
    // Enters what the save checks ask for, apart from the one named by skip. With an empty skip
    // the voucher can be saved as a transfer.
    void fill(const QString &skip = QString());
    // last() needs at least one recorded request, so callers first wait for a count, or for a
    // result that cannot appear before the request has gone out.
    QJsonObject lastBody(const QByteArray &method, const QString &path) const
    {
        return m_app->server.requests(method, api(path)).last().json().toObject();
    }
};

void TstBankPay::init()
{
    startCase();
    serveBankLookups(m_app->server);
    // Record 40 leaves out payType and bankAid and gives only "account", so loading it exercises
    // the values the form falls back to.
    m_app->server.setRoute("GET", api(kCollection + QStringLiteral("/40")), jsonText(R"({
        "id": 40, "sanad": 700, "account": 31, "debitAid": 1001, "cry": 3, "accVoucher": "P-1",
        "accName": "Reza", "accNumber": "IR-9", "accBank": "Melli", "amount": 100, "datetime": "2024-06-02T08:00:00"})"));
    // The cheque search looks up the bank account's cheque books first; an empty list is enough
    // for the picker to go on.
    m_app->server.setRoute("POST", api(QStringLiteral("/cheque-books/search")), FakeReply::json(QJsonArray{}));
}

void TstBankPay::fill(const QString &skip)
{
    BankPayFormPage *page = m_page;
    if (skip != QLatin1String("bank"))
        QVERIFY(sheet_test::choose(page->bankSelect(), QStringLiteral("Main (0012)")));
    if (skip != QLatin1String("debit"))
        QVERIFY(sheet_test::choose(page->debitSelect(), QStringLiteral("Ali")));
    // This condition runs the other way round: the type is switched to Cheque only when the cheque
    // is to be missing. In the other cases the type stays a transfer, which needs no cheque.
    if (skip == QLatin1String("cheque"))
        QVERIFY(chooseItem(page->payTypeDropdown(), QStringLiteral("Cheque")));
    // The blanks around P-7 are deliberate: the created body must carry "P-7", which shows that
    // the text is trimmed.
    if (skip != QLatin1String("voucher"))
        QTest::keyClicks(page->bankVoucherField()->lineEdit(), QStringLiteral(" P-7 "));
    // Typed with a group separator, the amount must still reach the body as the number 2000.
    if (skip != QLatin1String("amount"))
        QTest::keyClicks(page->amountField()->lineEdit(), QStringLiteral("2,000"));
    // Currency is already set on a new voucher: the created body carries cry 3 though nothing here
    // chooses it. It is therefore cleared, and last, so that no earlier choice can set it again.
    if (skip == QLatin1String("currency"))
        m_controller->setCry(std::nullopt);
}

void TstBankPay::loadedRecordFallbacks()
{
    QVERIFY(open(40));
    QCOMPARE(m_app->server.count("GET", api(kCollection + QStringLiteral("/40"))), 1);
    // The record names no payment type, so the form takes 2, the transfer, and the dropdown
    // follows.
    QCOMPARE(m_controller->payType(), 2);
    QCOMPARE(m_page->payTypeDropdown()->comboBox()->currentText(), QStringLiteral("Transfer"));
    QCOMPARE(m_page->accountNumberField()->lineEdit()->text(), QStringLiteral("IR-9"));
    // The bank account comes from the record's "account", 31, as there is no bankAid in it.
    QCOMPARE(m_controller->bankAid(), std::optional<qint64>(31));
    QCOMPARE(m_controller->sanad(), std::optional<qint64>(700));
    // Only the day is kept of 2024-06-02T08:00:00.
    QCOMPARE(m_controller->date(), QStringLiteral("2024-06-02"));
    QVERIFY(!m_page->chequeButton()->isVisible());
    // A debit account chosen: the rail shows it.
    QCOMPARE(m_controller->railAid(), std::optional<qint64>(1001));
    // The name is the one account 1001 has in the lookups, not the accName "Reza" of the record.
    QCOMPARE(m_controller->railName(), std::optional<QString>(QStringLiteral("Ali")));
}

void TstBankPay::readOnlyStaysEditableButRefusesSave()
{
    m_app->server.setRoute("PUT", api(kCollection + QStringLiteral("/40")), jsonText("{}"));
    QVERIFY(open(40));
    QVERIFY(m_controller->readOnly());
    // Read-only holds back the save, not the typing: the fields stay enabled and the key below
    // lands after the loaded "P-1".
    QVERIFY(m_page->entryBlock()->isEnabled());
    QTest::keyClicks(m_page->bankVoucherField()->lineEdit(), QStringLiteral("x"));
    QCOMPARE(m_controller->bankVoucherController()->text(), QStringLiteral("P-1x"));
    // Read-only until Edit: Save takes no press.
    pressSave(m_page);
    // A count of zero is true from the start, so there is nothing to poll for. The barrier first
    // gives a wrongly sent PUT the chance to be counted.
    QVERIFY(m_app->requestBarrier());
    QCOMPARE(m_app->server.count("PUT", api(kCollection + QStringLiteral("/40"))), 0);

    QTest::mouseClick(m_page->bar()->editButton(), Qt::LeftButton);
    QTRY_VERIFY(!m_controller->readOnly());
    pressSave(m_page);
    QTRY_COMPARE(m_app->server.count("PUT", api(kCollection + QStringLiteral("/40"))), 1);
    // What was typed before Edit is kept when the voucher is unlocked and goes out with the
    // update.
    QCOMPARE(lastBody("PUT", kCollection + QStringLiteral("/40")).value("accVoucher").toString(), QStringLiteral("P-1x"));
    QTRY_VERIFY(snacks().contains(QStringLiteral("Information updated")));
    QVERIFY(m_controller->readOnly());
    // The pay voucher asks no duplicate question.
    QCOMPARE(m_app->server.count("POST", api(QStringLiteral("/account-transfer-orders/search/numbers"))), 0);
}

// The skip column is the key fill() understands, and message is the text the error label must
// show. Each row leaves a single thing missing, so the message can only come from that check.
void TstBankPay::checksInOrder_data()
{
    QTest::addColumn<QString>("skip");
    QTest::addColumn<QString>("message");
    QTest::newRow("bank") << "bank" << "Bank account";
    QTest::newRow("debit") << "debit" << "Debit account";
    QTest::newRow("cheque of a cheque payment") << "cheque" << "Select cheque";
    QTest::newRow("bank voucher") << "voucher" << "Bank voucher";
    QTest::newRow("amount") << "amount" << "Amount";
    QTest::newRow("currency") << "currency" << "Currency";
}

void TstBankPay::checksInOrder()
{
    QFETCH(QString, skip);
    QFETCH(QString, message);
    QVERIFY(open());
    fill(skip);
    pressSave(m_page);
    QTRY_COMPARE(m_page->errorLabel()->text(), message);
    // The message is already on the page here, so the save has been turned down and no voucher may
    // have been posted.
    QCOMPARE(m_app->server.count("POST", api(kCollection)), 0);
}

void TstBankPay::createBodyHasNoNewDocumentFlag()
{
    // The server answers with a bare number, not an object, and the save must still count as done.
    m_app->server.setRoute("POST", api(kCollection), jsonText("61"));
    QVERIFY(open());
    fill();
    QTest::keyClicks(m_page->accountNumberField()->lineEdit(), QStringLiteral(" IR-1 "));
    m_controller->accountHolderController()->setText(QStringLiteral("Reza"));
    m_controller->expenseController()->setText(QStringLiteral("5"));
    pressSave(m_page);
    QTRY_COMPARE(m_app->server.count("POST", api(kCollection)), 1);
    // The whole object is compared, so an extra key such as a new-document flag fails the test as
    // surely as a missing one. The bank account goes out twice, as account and bankAid, and the
    // account number under "accnumber", while the loaded record spells it "accNumber".
    QCOMPARE(lastBody("POST", kCollection),
             jsonOf(R"({"period":1,"brid":3,"account":31,"bankAid":31,"debitAid":1001,"cry":3,"payType":2,
                "accVoucher":"P-7","accName":"Reza","accnumber":"IR-1","accBank":"","amount":2000,"expense":5,
                "revenue":0,"date":"2025-01-02","time":"09:08:07","datetime":"2025-01-02T09:08:07",
                "remark":"","remarkSecret":""})"));
    QTRY_COMPARE(snacks(), QStringList{QStringLiteral("Saved successfully")});
    // Open-new is on: a fresh voucher, the type back to a transfer.
    QCOMPARE(m_controller->id(), std::nullopt);
    // Account 1001 was chosen for the saved voucher; finding none here shows that the form was
    // really started over.
    QCOMPARE(m_controller->debitAid(), std::nullopt);
    QCOMPARE(m_controller->payType(), 2);
}

void TstBankPay::createAnsweredWithoutIdSavesOnce()
{
    // An empty object is a success that names no id, so the form cannot tell which voucher it has
    // just created.
    m_app->server.setRoute("POST", api(kCollection), jsonText("{}"));
    QVERIFY(open());
    // Open-new is switched off so that the saved voucher stays on the page; otherwise a fresh one
    // would replace it and there would be no second save to refuse.
    QTest::mouseClick(m_page->openNewSwitch()->toggle(), Qt::LeftButton);
    QTRY_VERIFY(!m_controller->openNewAfterSave());
    fill();
    pressSave(m_page);
    QTRY_COMPARE(snacks(), QStringList{QStringLiteral("Saved successfully")});
    QCOMPARE(m_controller->id(), std::nullopt);
    // The lock is what prevents a duplicate: with no id, another save would have to be a second
    // POST.
    QVERIFY(m_controller->readOnly());
    // There is no id to update, so Edit is not offered; New is the way on, as the last steps show.
    QVERIFY(!m_page->bar()->editButton()->isVisible());
    // Read-only until Edit: Save takes no press.
    pressSave(m_page);
    QVERIFY(m_app->requestBarrier());
    QCOMPARE(m_app->server.count("POST", api(kCollection)), 1);
    QTest::mouseClick(m_page->bar()->newButton(), Qt::LeftButton);
    QTRY_VERIFY(!m_controller->readOnly());
    QCOMPARE(m_controller->bankVoucherController()->text(), QString());
}

void TstBankPay::pickedChequeGoesWithItsType()
{
    // The cheque carries its own amount and currency, 1500 and 5, which differ from what the form
    // holds, so the values checked after the tap can only be the cheque's.
    m_app->server.setRoute("POST", api(QStringLiteral("/pay-cheques/search")),
                           FakeReply::json(QJsonArray{QJsonObject{{"id", 9007}, {"amount", 1500}, {"cry", 5}}}));
    m_app->server.setRoute("POST", api(kCollection), jsonText("61"));
    QVERIFY(open());
    // The amount stays empty so that the 1500 found later was not typed.
    fill(QStringLiteral("amount"));
    QVERIFY(chooseItem(m_page->payTypeDropdown(), QStringLiteral("Cheque")));
    QTRY_VERIFY(m_page->chequeButton()->isVisible());
    QTest::mouseClick(m_page->chequeButton(), Qt::LeftButton);
    auto *sheet = sheet_test::waitFor<ChequePickerSheet>();
    QVERIFY(sheet);
    QTRY_COMPARE(sheet->listArea()->view()->model()->rowCount(), 1);
    // Limited to the chosen bank account's cheque book.
    QCOMPARE(lastBody("POST", QStringLiteral("/cheque-books/search")), jsonOf(R"({"bankAid":31})"));
    sheet_test::tapRow(sheet->listArea(), 0);
    QTRY_COMPARE(m_controller->payChequeId(), std::optional<qint64>(9007));
    QCOMPARE(m_controller->payType(), 1);
    QCOMPARE(m_controller->amountController()->text(), QStringLiteral("1500"));
    QCOMPARE(m_controller->cry(), std::optional<qint64>(5));
    // The cheque names no debit account, so the one chosen in fill() must survive the pick.
    QCOMPARE(m_controller->debitAid(), std::optional<qint64>(1001));
    QCOMPARE(m_page->chequeButton()->text(), QStringLiteral("Select cheque: 9007"));
    // The payload is read without saving: while the type is Cheque it carries the picked id. The
    // same key must be gone once the type is a transfer again.
    QCOMPARE(m_controller->payload().value(QStringLiteral("payChequeId")).toLongLong(), 9007);

    QVERIFY(chooseItem(m_page->payTypeDropdown(), QStringLiteral("Transfer")));
    QTRY_VERIFY(!m_page->chequeButton()->isVisible());
    pressSave(m_page);
    QTRY_COMPARE(m_app->server.count("POST", api(kCollection)), 1);
    const QJsonObject body = lastBody("POST", kCollection);
    // The key itself must be absent; a null or a zero under it would not do.
    QVERIFY(!body.contains(QStringLiteral("payChequeId")));
    QCOMPARE(body.value("payType").toInt(), 2);
}

void TstBankPay::beneficiaryNeedsDebitAccount()
{
    QVERIFY(open());
    QTest::mouseClick(m_page->customerBankButton(), Qt::LeftButton);
    // The beneficiary's banks depend on the debit account, so the press reports the same message
    // as the save check and asks the server nothing.
    QTRY_COMPARE(m_page->errorLabel()->text(), QStringLiteral("Debit account"));
    QVERIFY(m_app->requestBarrier());
    QCOMPARE(m_app->server.count("GET", api(kCustomerBanks)), 0);
    QVERIFY(!sheet_test::isOpen<CcRowPickerSheet>());
}

void TstBankPay::beneficiaryBanksAskedOnce()
{
    // The server returns the banks of different accounts in one list and the form picks out its
    // own. Account 1001 appears once as a number and once as text, and both rows must match Ali;
    // 3003 belongs to neither account used here.
    m_app->server.setRoute("GET", api(kCustomerBanks), FakeReply::json(QJsonArray{
        QJsonObject{{"aid", 1001}, {"bname", " Melli "}, {"bnumber", "IR-1"}, {"owner", "Ali R"}},
        QJsonObject{{"aid", "1001"}, {"bname", "Saderat"}, {"bnumber", "IR-2"}},
        QJsonObject{{"aid", 3003}, {"bname", "Other"}, {"bnumber", "IR-3"}}}));
    QVERIFY(open());
    QVERIFY(sheet_test::choose(m_page->debitSelect(), QStringLiteral("Sara")));
    QTest::mouseClick(m_page->customerBankButton(), Qt::LeftButton);
    QTRY_COMPARE(snacks(), QStringList{QStringLiteral("No items found")});
    QVERIFY(!sheet_test::isOpen<CcRowPickerSheet>());

    QVERIFY(sheet_test::choose(m_page->debitSelect(), QStringLiteral("Ali")));
    // Opens the picker, takes one row and waits until the sheet has closed, so that the next call
    // cannot find the old sheet instead of its own.
    const auto pick = [this](int row) {
        QTest::mouseClick(m_page->customerBankButton(), Qt::LeftButton);
        auto *sheet = sheet_test::waitFor<CcRowPickerSheet>();
        QVERIFY(sheet);
        QCOMPARE(sheet->listArea()->view()->model()->rowCount(), 2);
        sheet_test::tapRow(sheet->listArea(), row);
        QTRY_VERIFY(!sheet_test::isOpen<CcRowPickerSheet>());
    };
    pick(0);
    QTRY_COMPARE(m_controller->beneficiaryBankController()->text(), QStringLiteral("Melli"));
    QCOMPARE(m_controller->accountNumberController()->text(), QStringLiteral("IR-1"));
    QCOMPARE(m_controller->accountHolderController()->text(), QStringLiteral("Ali R"));
    // No owner recorded: the holder field is emptied.
    pick(1);
    QTRY_COMPARE(m_controller->beneficiaryBankController()->text(), QStringLiteral("Saderat"));
    QCOMPARE(m_controller->accountHolderController()->text(), QString());
    // The button was pressed three times for two accounts, yet the list was fetched once: the
    // empty result for Sara did not cause a new request.
    QCOMPARE(m_app->server.count("GET", api(kCustomerBanks)), 1);
}

QTEST_MAIN(TstBankPay)
#include "tst_bank_pay.moc"
