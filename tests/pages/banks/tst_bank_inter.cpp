// The bank-to-bank voucher through its page: the destination amount, the
// default rates of the chosen currency, the checks, the body and the answers
// to a create, over the real HTTP stack and the fake server.

#include "core/error_hooks.h"
#include "presentation/pages/banks/bank_inter/bank_inter_form_controller.h"
#include "presentation/pages/banks/bank_inter/bank_inter_form_page.h"
#include "presentation/shared/banks/banks_account_balance_rail.h"
#include "presentation/widgets/fields/system_search_select.h"
#include "presentation/widgets/fields/text_controller.h"
#include "bank_form_fixture.h"

using namespace bank_test;

namespace {
// Both paths go through api() wherever a route is set, held or counted, so the served path and the
// counted one can't drift apart.
const QString kCreate = QStringLiteral("/pay-banks/inter-bank-change");
const QString kRates = QStringLiteral("/default-rates");

// The destination amount line without its direction marks.
QString shownDest(QLabel *line)
{
    // Without the marks and isolates that keep the label beside its figure.
    static const QRegularExpression marks(QStringLiteral("[\\x{200E}\\x{200F}\\x{2066}-\\x{2069}]"));
    // text() returns a copy, so the removal leaves the label as it is. The class covers U+200E,
    // U+200F and the isolates U+2066 to U+2069; with any of them left in, the compares with plain
    // text would fail.
    return line->text().remove(marks);
}
} // namespace

// Each case starts from init(), which serves the bank lookups and two default-rate rows, then
// opens the form with open(). It acts through the widgets or the controller and reads the result
// from the controller, the page or the requests the fake server recorded. A route that only one
// case needs is set before the step that calls it: loadedRecord() serves its record before it
// opens the form, and the create cases serve the POST before they save.
class TstBankInter : public QObject, public CcFormFixture<BankInterFormController, BankInterFormPage>
{
    Q_OBJECT
private slots:
    void initTestCase() { startApp(1600); }
    void init();
    void cleanup() { closeForm(); }
    void cleanupTestCase() { m_app.reset(); }

    void destinationAmount_data();
    void destinationAmount();
    void defaultRatesFillOnlyEmptyFields_data();
    void defaultRatesFillOnlyEmptyFields();
    void sourceBankBringsItsCurrency();
    void olderRatesOfAnotherCurrencyDropped();
    void checksInOrder_data();
    void checksInOrder();
    void createBodyAndAnswer_data();
    void createBodyAndAnswer();
    void loadedRecord_data();
    void loadedRecord();
    void saveTwiceSendsOnce();

private:
    // Without an id the form is a new voucher. With one it loads that voucher, so the GET route of
    // /pay-banks/<id> must be served first.
    bool open(std::optional<qint64> initial = std::nullopt) { return openForm(new BankInterFormController(initial)); }
    void fill(const QString &skip = QString());
    QJsonObject lastBody(const QByteArray &method, const QString &path) const
    {
        // last() needs a list with something in it, so wait for the request count before calling
        // this.
        return m_app->server.requests(method, api(path)).last().json().toObject();
    }
};

void TstBankInter::init()
{
    startCase();
    serveBankLookups(m_app->server);
    // The two rows differ in shape on purpose of coverage: currency 3 is a number under cry with
    // its rate in midRate, currency 5 is text under currencyId with its rate in buyRate. The
    // expected rates are therefore 9 for currency 3 and 3.5, with sign 1, for currency 5. Neither
    // row has an against-base rate.
    m_app->server.setRoute("GET", api(kRates), FakeReply::json(QJsonArray{
        QJsonObject{{"cry", 3}, {"midRate", 9}},
        QJsonObject{{"currencyId", "5"}, {"buyRate", 3.5}, {"sign", 1}}}));
}

// Fills every required field but the one named in skip. A failed QVERIFY here returns from this
// helper only; the case is marked failed, yet the calling test method runs on.
void TstBankInter::fill(const QString &skip)
{
    BankInterFormPage *page = m_page;
    if (skip != QLatin1String("from"))
        QVERIFY(sheet_test::choose(page->bankSelect(), QStringLiteral("Main (0012)")));
    if (skip != QLatin1String("to"))
        QVERIFY(sheet_test::choose(page->destinationSelect(), QStringLiteral("Dollar (0099)")));
    // A new form opens with currency 3 already set, so leaving the currency out means clearing it.
    // This comes after the banks, because choosing a source bank can set the currency again.
    if (skip == QLatin1String("currency"))
        m_controller->setCry(std::nullopt);
    if (skip != QLatin1String("amount"))
        QTest::keyClicks(page->amountField()->lineEdit(), QStringLiteral("600"));
    if (skip != QLatin1String("rate"))
        QTest::keyClicks(page->rateField()->lineEdit(), QStringLiteral("3"));
    if (skip != QLatin1String("against"))
        QTest::keyClicks(page->againstBaseRateField()->lineEdit(), QStringLiteral("1.5"));
    // The spaces are typed to be trimmed: the create body expects "T-9".
    if (skip != QLatin1String("number"))
        QTest::keyClicks(page->transactionNumberField()->lineEdit(), QStringLiteral(" T-9 "));
}

void TstBankInter::destinationAmount_data()
{
    QTest::addColumn<QString>("rate");
    QTest::addColumn<QString>("sign");
    QTest::addColumn<QString>("shown");
    // With 600 typed as the amount, multiplying by 3 gives 1,800 and dividing by 3 gives 200. A
    // rate of 0 or an empty one leaves the amount at 600, so dividing by 0 never reaches the
    // label.
    QTest::newRow("multiply") << "3" << "Multiply" << "Destination amount: 1,800";
    QTest::newRow("divide") << "3" << "Divide" << "Destination amount: 200";
    QTest::newRow("rate 0") << "0" << "Divide" << "Destination amount: 600";
    QTest::newRow("no rate") << "" << "Multiply" << "Destination amount: 600";
}

void TstBankInter::destinationAmount()
{
    QFETCH(QString, rate);
    QFETCH(QString, sign);
    QFETCH(QString, shown);
    QVERIFY(open());
    QTest::keyClicks(m_page->amountField()->lineEdit(), QStringLiteral("600"));
    QTest::keyClicks(m_page->rateField()->lineEdit(), rate);
    QVERIFY(chooseItem(m_page->signDropdown(), sign));
    QTRY_COMPARE(shownDest(m_page->destAmountLine()), shown);
    // Neither the against-base rate nor the expense enters it.
    QTest::keyClicks(m_page->againstBaseRateField()->lineEdit(), QStringLiteral("7"));
    QTest::keyClicks(m_page->expenseField()->lineEdit(), QStringLiteral("50"));
    QCOMPARE(shownDest(m_page->destAmountLine()), shown);
}

void TstBankInter::defaultRatesFillOnlyEmptyFields_data()
{
    QTest::addColumn<QString>("typedRate");
    QTest::addColumn<QString>("rate");
    QTest::newRow("empty rate") << "" << "3.5";
    QTest::newRow("typed rate stays") << "4" << "4";
}

void TstBankInter::defaultRatesFillOnlyEmptyFields()
{
    QFETCH(QString, typedRate);
    QFETCH(QString, rate);
    QVERIFY(open());
    // Typed before the currency is chosen, so the field is already filled when the rates arrive.
    // For the empty row, keyClicks() sends no key at all.
    QTest::keyClicks(m_page->rateField()->lineEdit(), typedRate);
    QVERIFY(sheet_test::choose(m_page->currencySelect(), QStringLiteral("USD")));
    // The sign of a new form is 0 and only the row of currency 5 carries 1, so this wait ends once
    // the rates are applied and the compares below can read at once.
    QTRY_COMPARE(m_controller->sign(), 1);
    // A typed 4 survives while the against-base field, left empty, still gets 3.5: each field is
    // judged by itself, and the fallback is the rate of the row, not the one typed.
    QCOMPARE(m_controller->rateController()->text(), rate);
    // No against-base rate in the row: the rate found stands for it.
    QCOMPARE(m_controller->againstBaseRateController()->text(), QStringLiteral("3.5"));
    QCOMPARE(m_page->signDropdown()->comboBox()->currentText(), QStringLiteral("Divide"));
}

void TstBankInter::sourceBankBringsItsCurrency()
{
    QVERIFY(open());
    QCOMPARE(m_controller->cry(), std::optional<qint64>(3));
    // A bank account without a currency keeps the chosen one and asks nothing.
    QVERIFY(sheet_test::choose(m_page->bankSelect(), QStringLiteral("Main (0012)")));
    // A count of 0 means something only after the barrier; read straight after the choice, it
    // could pass before a request had time to arrive.
    QVERIFY(m_app->requestBarrier());
    QCOMPARE(m_app->server.count("GET", api(kRates)), 0);
    QCOMPARE(m_controller->cry(), std::optional<qint64>(3));
    QVERIFY(m_page->rail()->header()->isVisible());

    // This account has currency 5, so choosing it changes the currency and asks for the rates
    // once. No destination was chosen, so the destination rail must stay hidden although the
    // source rail shows.
    QVERIFY(sheet_test::choose(m_page->bankSelect(), QStringLiteral("Dollar (0099)")));
    QTRY_COMPARE(m_app->server.count("GET", api(kRates)), 1);
    QCOMPARE(m_controller->cry(), std::optional<qint64>(5));
    QTRY_COMPARE(m_controller->rateController()->text(), QStringLiteral("3.5"));
    QVERIFY(!m_page->destinationRail()->header()->isVisible());
}

void TstBankInter::olderRatesOfAnotherCurrencyDropped()
{
    QVERIFY(open());
    // Holds back the answer to the USD request so that the later AED request is answered first.
    FakeHold slow = m_app->server.hold("GET", api(kRates));
    QVERIFY(sheet_test::choose(m_page->currencySelect(), QStringLiteral("USD")));
    QTRY_COMPARE(slow.caught(), 1);
    // The currency changes back before the rates of USD arrive.
    QVERIFY(sheet_test::choose(m_page->currencySelect(), QStringLiteral("AED")));
    QTRY_COMPARE(m_app->server.count("GET", api(kRates)), 2);
    // Waiting for 9, the midRate of currency 3, before the release fixes the order: the newer
    // answer is in the form when the older one arrives.
    QTRY_COMPARE(m_controller->rateController()->text(), QStringLiteral("9"));
    slow.release();
    // The barrier and the event pass give the late answer its chance to be handled. Without them
    // the compares below could succeed merely because it had not arrived.
    QVERIFY(m_app->requestBarrier());
    QCoreApplication::processEvents();
    QCOMPARE(m_controller->rateController()->text(), QStringLiteral("9"));
    // The dropped USD row carries sign 1, so a 0 here shows that no part of it was applied, not
    // only that the rate stayed.
    QCOMPARE(m_controller->sign(), 0);
}

void TstBankInter::checksInOrder_data()
{
    QTest::addColumn<QString>("skip");
    QTest::addColumn<QString>("message");
    // Each row leaves one field out and fills the others, so the message has to be the label of
    // that field.
    QTest::newRow("source bank") << "from" << "From bank";
    QTest::newRow("destination bank") << "to" << "To bank";
    QTest::newRow("currency") << "currency" << "Currency";
    QTest::newRow("amount") << "amount" << "Amount";
    QTest::newRow("rate") << "rate" << "Rate";
    QTest::newRow("against-base rate") << "against" << "Against base rate";
    QTest::newRow("transaction number") << "number" << "Transaction number";
}

void TstBankInter::checksInOrder()
{
    QFETCH(QString, skip);
    QFETCH(QString, message);
    QVERIFY(open());
    fill(skip);
    pressSave(m_page);
    QTRY_COMPARE(m_page->errorLabel()->text(), message);
    // The error label is already showing by now, so the save has been refused and no create may
    // have gone out.
    QCOMPARE(m_app->server.count("POST", api(kCreate)), 0);
}

void TstBankInter::createBodyAndAnswer_data()
{
    QTest::addColumn<QByteArray>("answer");
    // The server may answer with the bare id or with an object holding it as text; both must end
    // as the number 57.
    QTest::newRow("bare number") << QByteArray("57");
    QTest::newRow("id as text") << QByteArray(R"({"id":"57"})");
}

void TstBankInter::createBodyAndAnswer()
{
    QFETCH(QByteArray, answer);
    m_app->server.setRoute("POST", api(kCreate), jsonText(answer));
    QVERIFY(open());
    fill();
    QTest::keyClicks(m_page->expenseField()->lineEdit(), QStringLiteral("5"));
    pressSave(m_page);
    // This wait also makes sure lastBody() has a request to take. In the body, bankAid is the
    // source bank and debitAid the destination. The currency stays 3 although the destination
    // account has currency 5, and the expense stands outside saleVoucher.
    QTRY_COMPARE(m_app->server.count("POST", api(kCreate)), 1);
    // The destination amount is shown only.
    QCOMPARE(lastBody("POST", kCreate),
             jsonOf(R"({"period":1,"brid":3,"date":"2025-01-02","time":"09:08:07","datetime":"2025-01-02T09:08:07",
                "bankAid":31,"debitAid":32,"cry":3,"accVoucher":"T-9","remark":"","expense":5,
                "saleVoucher":{"amount":600,"sign":0,"rate":3,"againstBaseRate":1.5}})"));
    QTRY_COMPARE(snacks(), QStringList{QStringLiteral("Saved successfully")});
    QCOMPARE(m_controller->id(), std::optional<qint64>(57));
    QCOMPARE(m_page->bar()->numberField()->lineEdit()->text(), QStringLiteral("57"));
    // Not read-only, not loaded again: a second save changes the voucher.
    QVERIFY(!m_controller->readOnly());
    QCOMPARE(m_app->server.count("GET", api(QStringLiteral("/pay-banks/57"))), 0);
    // With id 57 taken from the answer, the next save must go out as a PUT to that voucher instead
    // of a second POST.
    m_app->server.setRoute("PUT", api(QStringLiteral("/pay-banks/57")), jsonText("{}"));
    pressSave(m_page);
    QTRY_COMPARE(m_app->server.count("PUT", api(QStringLiteral("/pay-banks/57"))), 1);
    // Looks for the message among the snacks, since "Saved successfully" may still be in the list.
    QTRY_VERIFY(snacks().contains(QStringLiteral("Information updated")));
}

void TstBankInter::loadedRecord_data()
{
    QTest::addColumn<QByteArray>("record");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("rate");
    QTest::addColumn<int>("sign");
    QTest::addColumn<QString>("dest");
    // The amount in saleVoucher wins over the outer one, 1000 over 1, and with sign 1 and rate 4
    // the line shows 1000 / 4 = 250.
    QTest::newRow("with its sale voucher")
        << QByteArray(R"({"id":40,"bankAid":31,"debitAid":32,"cry":5,"transactionNumber":"T-1","amount":1,
                         "saleVoucher":{"amount":1000,"rate":4,"againstBaseRate":2,"sign":1},"date":"2024-06-02 08:00"})")
        << "1000" << "4" << 1 << "Destination amount: 250";
    // Here the id comes under number, the transaction number under accVoucher and the amount as
    // text. Without a sale voucher the rate stays empty and the sign 0, so the destination equals
    // the amount.
    QTest::newRow("number as id, no sale voucher")
        << QByteArray(R"({"number":40,"bankAid":31,"debitAid":32,"cry":5,"accVoucher":"T-1","amount":"1000",
                         "date":"2024-06-02"})")
        << "1000" << "" << 0 << "Destination amount: 1,000";
}

void TstBankInter::loadedRecord()
{
    QFETCH(QByteArray, record);
    QFETCH(QString, amount);
    QFETCH(QString, rate);
    QFETCH(int, sign);
    QFETCH(QString, dest);
    m_app->server.setRoute("GET", api(QStringLiteral("/pay-banks/40")), jsonText(record));
    // No wait follows, so this case relies on open() returning with the record already loaded.
    QVERIFY(open(40));
    QCOMPARE(m_controller->id(), std::optional<qint64>(40));
    QCOMPARE(m_controller->debitAid(), std::optional<qint64>(32));
    QCOMPARE(m_controller->transactionNumberController()->text(), QStringLiteral("T-1"));
    QCOMPARE(m_controller->amountController()->text(), amount);
    QCOMPARE(m_controller->rateController()->text(), rate);
    QCOMPARE(m_controller->sign(), sign);
    // The first record has a time after its date; only the day is kept.
    QCOMPARE(m_controller->date(), QStringLiteral("2024-06-02"));
    QCOMPARE(shownDest(m_page->destAmountLine()), dest);
    // Both rails show their bank; the form stays open to change.
    QVERIFY(m_page->rail()->header()->isVisible());
    QVERIFY(m_page->destinationRail()->header()->isVisible());
    QVERIFY(!m_controller->readOnly());
    QVERIFY(m_page->entryBlock()->isEnabled());
}

void TstBankInter::saveTwiceSendsOnce()
{
    m_app->server.setRoute("POST", api(kCreate), jsonText("57"));
    QVERIFY(open());
    fill();
    // Keeps the first create unanswered, so the second save starts while the first is still under
    // way.
    FakeHold slow = m_app->server.hold("POST", api(kCreate));
    pressSave(m_page);
    QTRY_COMPARE(slow.caught(), 1);
    // Calls the controller directly, so it is the controller that has to refuse the second save,
    // whatever state the button is in.
    fireAndForget(m_controller->save());
    slow.release();
    QTRY_COMPARE(m_controller->id(), std::optional<qint64>(57));
    // The barrier lets a second POST show up before the count is read.
    QVERIFY(m_app->requestBarrier());
    QCOMPARE(m_app->server.count("POST", api(kCreate)), 1);
}

// The Q_OBJECT class is defined in a .cpp, so the moc output has to be included below, after the
// class.
QTEST_MAIN(TstBankInter)
#include "tst_bank_inter.moc"
