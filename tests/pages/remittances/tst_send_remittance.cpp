// The send-remittance voucher page against the fake server.

#include "l10n/app_localizations.h"
#include "core/error_hooks.h"
#include "core/navigation/controller_registry.h"
#include "presentation/shared/voucher/voucher_frame_bar.h"
#include "presentation/pages/remittances/common/rm_voucher_section.h"
#include "presentation/shared/remittances/remittance_settlements.h"
#include "presentation/pages/remittances/send_remittance/send_remittance_form_controller.h"
#include "presentation/pages/remittances/send_remittance/send_remittance_form_page.h"
#include "presentation/shared/remittances/remittances_shared.h"
#include "presentation/widgets/custom_button.h"
#include "presentation/widgets/fields/system_text_field.h"
#include "presentation/widgets/fields/text_controller.h"
#include "remittance_voucher_fixture.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using rm_fixture::currencyRows;

namespace {
// Looks the Save button up by its object name at every call and returns the push button itself, so
// that tests can both click it and read whether it is enabled.
QPushButton *saveButton(QWidget *page)
{
    return rm_fixture::pageButton(page, "ccSave");
}
} // namespace

// QTest keeps the values of a data table as QVariant, so the optional has to be a known metatype
// before addColumn and QFETCH use it. The macro must stand at global scope, outside the unnamed
// namespace.
Q_DECLARE_METATYPE(std::optional<qint64>)

class TstSendRemittance : public QObject,
                          private RemittVoucherFixture<SendRemittanceFormPage, SendRemittanceFormController>
{
    Q_OBJECT
private slots:
    void initTestCase() { startUp(); }
    void init() { h.reset(); }
    // Runs after each test, also after a failed one, so no page with its controller is carried
    // over into the next test.
    void cleanup() { closePage(); }
    void cleanupTestCase() { tearDown(); }

    // Qt Test pairs a slot with the one of the same name ending in _data and runs it once for each
    // row, with init() and cleanup() around every row.
    void startUpChoosesCurrencies_data();
    void startUpChoosesCurrencies();
    void defaultRatesFillTheRates_data();
    void defaultRatesFillTheRates();
    void boughtVoucherSavesDetailsOnly();
    void lockedAndReadOnlyRefusals();
    void checksInOrder();
    void createBody();
    void divideChosenInTheDropdown();
    void createWithOpenNewStartsAFreshVoucher();
    void createWithoutIdStaysReadOnly();
    void saveAnswerGoesToTheVoucherItSaved();
    void loadReadsTheRecord();
    void loadOvertakenByNewIsDropped();
    void loadNeedsAVoucherNumber_data();
    void loadNeedsAVoucherNumber();
    void customerProposesTheRemitter();
    void historyAndIdentityFillTheForm();

private:
    // Opens the page with one agent (5, Sarraf) and one customer (1021, Karim Stores), the ids the
    // tests choose later. With a number the voucher is loaded as part of opening, so
    // serveVoucher() has to come first.
    SendRemittanceFormController *open(const QJsonArray &currencies, const QJsonArray &rates = {},
                                       std::optional<qint64> number = std::nullopt);
    void serveVoucher(const QJsonObject &record);
};

SendRemittanceFormController *TstSendRemittance::open(const QJsonArray &currencies, const QJsonArray &rates,
                                                      std::optional<qint64> number)
{
    return openPage(currencies, rates, number, QJsonArray{QJsonObject{{"aid", 5}, {"name", "Sarraf"}}},
                    QJsonArray{QJsonObject{{"id", 1021}, {"name", "Karim Stores"}, {"code", "1021"}}});
}

// Takes the route from the record's own id, so the path and the answer cannot disagree. A record
// without an id would be served under /remitt-sends/0.
void TstSendRemittance::serveVoucher(const QJsonObject &record)
{
    h.app->server.setRoute("GET", api(QStringLiteral("/remitt-sends/%1").arg(record.value("id").toInt())),
                           FakeReply::json(record));
}

void TstSendRemittance::startUpChoosesCurrencies_data()
{
    QTest::addColumn<QList<int>>("ids");
    QTest::addColumn<std::optional<qint64>>("cry");
    QTest::addColumn<std::optional<qint64>>("against");
    // With several currencies the voucher takes the second and sets it against the first: ids 1,
    // 2, 3 give currency 2 against 1.
    QTest::newRow("three") << QList<int>{1, 2, 3} << std::optional<qint64>(2) << std::optional<qint64>(1);
    // A single currency has to serve on both sides.
    QTest::newRow("one") << QList<int>{1} << std::optional<qint64>(1) << std::optional<qint64>(1);
    // With no currencies both choices stay empty instead of pointing at an id that does not exist.
    QTest::newRow("none") << QList<int>{} << std::optional<qint64>() << std::optional<qint64>();
}

void TstSendRemittance::startUpChoosesCurrencies()
{
    QFETCH(QList<int>, ids);
    QFETCH(std::optional<qint64>, cry);
    QFETCH(std::optional<qint64>, against);
    SendRemittanceFormController *c = open(currencyRows(ids));
    QCOMPARE(c->cry(), cry);
    QCOMPARE(c->againstCry(), against);
    // City 58 and 2024-05-10 are the defaults of a new voucher in this set-up; createBody()
    // expects the same values in the request.
    QCOMPARE(c->cityId(), qint64(58));
    QCOMPARE(c->date(), QStringLiteral("2024-05-10"));
    QVERIFY(!c->readOnly());
    // The form opens with focus in its first field.
    QTRY_VERIFY(m_page->bar()->numberField()->lineEdit()->hasFocus());
}

void TstSendRemittance::defaultRatesFillTheRates_data()
{
    QTest::addColumn<QJsonArray>("rates");
    QTest::addColumn<std::optional<qint64>>("agent");
    QTest::addColumn<QString>("rate");
    QTest::addColumn<QString>("againstBase");
    // The branch row, with aid 0, has a sell rate of 0. The expected 71.0 shows that a zero sell
    // rate counts as missing and that the mid rate steps in, not the buy rate of 70.
    const QJsonObject branch2{{"cry", 2}, {"aid", 0}, {"buyRate", 70}, {"sellRate", 0}, {"midRate", 71}};
    QTest::newRow("no against row copies the rate") << QJsonArray{branch2} << std::optional<qint64>() << "71.0"
                                                    << "71.0";
    // Currency 1 now has a row of its own, so the against base rate is its buy rate 1.0 and no
    // longer a copy of 71.0.
    QTest::newRow("against row takes its buy rate")
        << QJsonArray{branch2, QJsonObject{{"cry", 1}, {"aid", 0}, {"buyRate", 1}}} << std::optional<qint64>()
        << "71.0" << "1.0";
    // Both rows are for currency 2, but the one with aid 5 belongs to the chosen agent, so its
    // sell rate 72.5 beats the branch's 71. Currency 1 has no row here, so the against base rate
    // copies 72.5.
    QTest::newRow("the agent's own row wins")
        << QJsonArray{branch2, QJsonObject{{"cry", 2}, {"aid", 5}, {"sellRate", 72.5}, {"sign", 1}}}
        << std::optional<qint64>(5) << "72.5" << "72.5";
}

void TstSendRemittance::defaultRatesFillTheRates()
{
    QFETCH(QJsonArray, rates);
    QFETCH(std::optional<qint64>, agent);
    QFETCH(QString, rate);
    QFETCH(QString, againstBase);
    // Only currency 1 is offered, so the voucher starts with 1 on both sides and the switch to 2
    // below is a real change that has to bring in the rate of 2.
    SendRemittanceFormController *c = open(currencyRows({1}), rates);
    // The agent is set before the currency, so the rate looked up for currency 2 can already take
    // the agent's own row into account.
    c->onAgentChanged(agent);
    c->onCurrencyChanged(2);
    QCOMPARE(c->rate()->text(), rate);
    QCOMPARE(c->againstBaseRate()->text(), againstBase);
    // The controller's text has to reach the visible field as well, not only the model behind it.
    QCOMPARE(m_page->voucherSection()->rateField()->lineEdit()->text(), rate);
}

// A bought voucher is read-only for its money but its descriptive details can still be saved. The
// test loads one and saves without pressing Edit, which must go out as a PATCH to /details and not
// as a PUT of the whole voucher.
void TstSendRemittance::boughtVoucherSavesDetailsOnly()
{
    serveVoucher(QJsonObject{{"id", 31}, {"buyed", 1}, {"remitter", "Reza"}, {"beneficiary", "Mina"},
                             {"cityId", 7}, {"valueDate", "2024-04-02"}, {"byOrder", "Ali"}, {"amount", 100}});
    h.app->server.setRoute("PATCH", api(QStringLiteral("/remitt-sends/31/details")), FakeReply::json(QJsonObject{}));
    SendRemittanceFormController *c = open(currencyRows({1, 2}), {}, 31);
    QCOMPARE(c->id(), std::optional<qint64>(31));
    QVERIFY(c->readOnly());
    VoucherFrameBar *bar = m_page->bar();
    // isVisibleTo() asks whether the button would show if the page did, so the answer does not
    // depend on the window being on screen.
    QVERIFY(bar->editButton()->isVisibleTo(m_page));
    QCOMPARE(m_page->banners().size(), 1);
    QCOMPARE(m_page->banners().first()->text(), QStringLiteral("This remittance has been bought"));

    // Still read-only: the details go all the same, and nothing else.
    QTest::mouseClick(saveButton(m_page), Qt::LeftButton);
    QTRY_COMPARE(h.app->server.count("PATCH", api(QStringLiteral("/remitt-sends/31/details"))), 1);
    // The objects are compared whole, so an extra key fails as much as a missing one. The amount
    // of 100 in the record must therefore stay out of the body, while texts absent from the record
    // go as empty strings.
    QCOMPARE(h.app->server.requests("PATCH", api(QStringLiteral("/remitt-sends/31/details"))).first().json().toObject(),
             (QJsonObject{{"remitter", "Reza"}, {"beneficiary", "Mina"}, {"cityId", 7}, {"valueDate", "2024-04-02"},
                          {"refrence", ""}, {"byOrder", "Ali"}, {"moreDesc", ""}, {"beneficiaryBank", ""},
                          {"beneficiaryBanknum", ""}, {"beneficiaryBankacc", ""}}));
    QCOMPARE(h.app->server.count("PUT", api(QStringLiteral("/remitt-sends/31"))), 0);
    QTRY_COMPARE(h.snacks(), QStringList{QStringLiteral("Remittance saved")});
}

// Goes through three states on one page: a locked voucher, a loaded one not yet unlocked, and the
// same one after Edit. The first two must refuse to save and send nothing but GETs; the third
// opens the form.
void TstSendRemittance::lockedAndReadOnlyRefusals()
{
    // This voucher is both locked and bought. Being locked has to win, since a voucher that is
    // only bought would still let its details be saved.
    serveVoucher(QJsonObject{{"id", 32}, {"locked", 1}, {"buyed", 1}});
    serveVoucher(QJsonObject{{"id", 33}, {"beneficiary", "Mina"}});
    SendRemittanceFormController *c = open(currencyRows({1, 2}), {}, 32);
    VoucherFrameBar *bar = m_page->bar();
    QVERIFY(!bar->editButton()->isVisibleTo(m_page));
    // Save is not offered; the controller itself still names the reason.
    QVERIFY(!saveButton(m_page)->isEnabled());
    QTest::mouseClick(saveButton(m_page), Qt::LeftButton);
    // A request that must not be sent cannot be awaited with QTRY, so the barrier comes before the
    // look at the result. The click on the disabled button must not leave an error either.
    QVERIFY(h.app->requestBarrier());
    QCOMPARE(m_page->errorLine()->text(), QString());
    // Calling the controller directly goes past the disabled button and proves that save() itself
    // refuses.
    fireAndForget(c->save());
    QTRY_COMPARE(m_page->errorLine()->text(), QStringLiteral("This remittance is locked"));

    c->numberController()->setText(QStringLiteral("33"));
    QTest::mouseClick(bar->loadButton(), Qt::LeftButton);
    // The id changes when the second record has been taken over, so this wait keeps the checks
    // below from reading the state of voucher 32.
    QTRY_COMPARE(c->id(), std::optional<qint64>(33));
    QVERIFY(!m_page->form()->isEnabled());
    QVERIFY(!saveButton(m_page)->isEnabled());
    QTest::mouseClick(saveButton(m_page), Qt::LeftButton);
    fireAndForget(c->save());
    // The line held the locked message before, so this also shows that the reason is replaced by
    // the one for the voucher now loaded.
    QTRY_COMPARE(m_page->errorLine()->text(), QStringLiteral("Read-only \u2014 tap Edit to change"));
    QVERIFY(h.app->requestBarrier());
    const QList<RecordedRequest> writes = h.app->server.requests();
    // The list also holds the lookups and loads made by the page, so the test is on the method:
    // any POST, PUT or PATCH fails it.
    for (const RecordedRequest &r : writes)
        QCOMPARE(r.method, QByteArray("GET"));

    QTest::mouseClick(bar->editButton(), Qt::LeftButton);
    QVERIFY(m_page->form()->isEnabled());
    QVERIFY(!bar->readOnlyHint()->isVisibleTo(m_page));
    QVERIFY(saveButton(m_page)->isEnabled());
}

// validate() names one problem at a time, the first in a fixed order. Each round notes the message
// and then fills just that field, so the list of messages spells out the order.
void TstSendRemittance::checksInOrder()
{
    // Without currencies nothing is chosen at the start; otherwise the two currency messages could
    // not come up.
    SendRemittanceFormController *c = open(QJsonArray{});
    QStringList messages;
    const QList<std::function<void()>> fills{
        [c] { c->onAgentChanged(5); },
        [c] { c->onCustomerChanged(1021); },
        [c] { c->beneficiary()->setText(QStringLiteral("Mina")); },
        [c] { c->amount()->setText(QStringLiteral("0")); },
        [c] { c->onCurrencyChanged(2); },
        [c] { c->onAgainstCurrencyChanged(1); },
        [c] { c->rate()->setText(QStringLiteral("4")); }};
    for (const auto &fill : fills) {
        // If validation passed too early, an empty string would be noted, and the comparison below
        // would show in which round.
        messages << c->validate().value_or(QString());
        fill();
    }
    QCOMPARE(messages, (QStringList{"Agent", "Customer", "Beneficiary", "Amount", "Currency", "Against currency",
                                    "Rate"}));
    QVERIFY(!c->validate());
}

// Fills a new voucher with awkward input and compares the whole POST body: spaces around a name, a
// thousands separator, a zero against base rate and numbers left blank. The page must then show
// the saved voucher under its new number, read-only.
void TstSendRemittance::createBody()
{
    h.app->server.setRoute("POST", api(QStringLiteral("/remitt-sends")), FakeReply::json(QJsonObject{{"id", 90}}));
    SendRemittanceFormController *c = open(currencyRows({1, 2}));
    // With open-new on, the form would clear after the save, and id 90 could not be read from it.
    c->setOpenNewAfterSave(false);
    c->onAgentChanged(5);
    c->onCustomerChanged(1021);
    c->beneficiary()->setText(QStringLiteral(" Mina "));
    c->amount()->setText(QStringLiteral("1,000"));
    c->rate()->setText(QStringLiteral("4"));
    c->againstBaseRate()->setText(QStringLiteral("0"));
    c->onSignChanged(1);
    c->charge()->setText(QStringLiteral("10"));
    c->commission()->setText(QStringLiteral("5"));
    c->secondId()->setText(QStringLiteral("77"));
    // Sign 1 divides: 1000 / 4 = 250, and 250 + 10 charge + 5 commission = 265.
    QCOMPARE(c->total(), 265.0);
    // The target leaves out the charge: 250 + 5 = 255.
    QCOMPARE(c->target(), 255.0);
    QTest::mouseClick(saveButton(m_page), Qt::LeftButton);
    // The id is set from the answer, so by now the request has been recorded and may be read with
    // first().
    QTRY_COMPARE(c->id(), std::optional<qint64>(90));
    QCOMPARE(h.app->server.count("POST", api(QStringLiteral("/remitt-sends"))), 1);
    const QJsonObject body = h.app->server.requests("POST", api(QStringLiteral("/remitt-sends"))).first().json().toObject();
    // Blank texts go as empty strings; of the three numbers only the typed one;
    // a zero against base rate goes as the rate.
    const QJsonObject noReceipts{{"receiveType", 0},
                                 {"receiveCashes", QJsonArray()},
                                 {"receiveBanks", QJsonArray()},
                                 {"receiveCheques", QJsonArray()},
                                 {"accountTransferReceives", QJsonArray()},
                                 {"remittReceives", QJsonArray()}};
    // The remitter was never typed: Karim Stores is the name of the chosen customer. The times
    // come from the fixed clock of the test, which is why they can be compared exactly.
    QCOMPARE(body, (QJsonObject{{"brid", 3},
                                {"period", 1},
                                {"agentAid", 5},
                                {"debitAid", 1021},
                                {"isOwner", 1},
                                {"phone", ""},
                                {"address", ""},
                                {"remitter", "Karim Stores"},
                                {"beneficiary", "Mina"},
                                {"cityId", 58},
                                {"valueDate", "2024-05-10"},
                                {"refrence", ""},
                                {"byOrder", ""},
                                {"moreDesc", ""},
                                {"beneficiaryBank", ""},
                                {"beneficiaryBanknum", ""},
                                {"beneficiaryBankacc", ""},
                                {"secondId", 77},
                                {"date", "2024-05-10"},
                                {"time", "11:12:13"},
                                {"datetime", "2024-05-10T11:12:13"},
                                {"remittDate", "2024-05-10"},
                                {"saleVoucher", QJsonObject{{"amount", 1000},
                                                            {"cry", 2},
                                                            {"sign", 1},
                                                            {"rate", 4},
                                                            {"againstCry", 1},
                                                            {"againstBaseRate", 4},
                                                            {"charge", 10},
                                                            {"commission", 5},
                                                            {"paymentReceiveDetail", noReceipts}}}}));
    QVERIFY(c->readOnly());
    QCOMPARE(c->numberController()->text(), QStringLiteral("90"));
}

// Chooses division through the dropdown instead of onSignChanged(), so the path from the widget to
// the controller, the total line and the request body is covered.
void TstSendRemittance::divideChosenInTheDropdown()
{
    h.app->server.setRoute("POST", api(QStringLiteral("/remitt-sends")), FakeReply::json(QJsonObject{{"id", 91}}));
    SendRemittanceFormController *c = open(currencyRows({1, 2}));
    c->setOpenNewAfterSave(false);
    c->onAgentChanged(5);
    c->onCustomerChanged(1021);
    c->beneficiary()->setText(QStringLiteral("Mina"));
    RmVoucherSection *section = m_page->voucherSection();
    rm_fixture::typeAmountAndRate(section);
    // The default is to multiply: the amount 2000 at rate 5 gives 10000.
    QCOMPARE(c->total(), 10000.0);
    rm_fixture::chooseDivide(section);
    // A failed check inside a helper function only returns from that helper, so the test has to
    // stop here itself before it goes on with the wrong state.
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(c->sign(), 1);
    // Now 2000 / 5 = 400, and with no charge or commission the total and the target are the same.
    QCOMPARE(c->total(), 400.0);
    QCOMPARE(c->target(), 400.0);
    // The text holds invisible direction marks around the label and the number, so it is not equal
    // to a plain "Total: 400".
    QTRY_COMPARE(section->totalLine()->text(), QStringLiteral("\u200E\u2066\u2068Total\u2069: \u2066400\u2069\u2069"));
    QTest::mouseClick(saveButton(m_page), Qt::LeftButton);
    QTRY_COMPARE(c->id(), std::optional<qint64>(91));
    const QJsonObject body = h.app->server.requests("POST", api(QStringLiteral("/remitt-sends"))).first().json().toObject();
    const QJsonObject sale = body.value("saleVoucher").toObject();
    QCOMPARE(sale.value("sign"), QJsonValue(1));
    QCOMPARE(sale.value("amount"), QJsonValue(2000));
    QCOMPARE(sale.value("rate"), QJsonValue(5));
}

// Checks the way through save() with open-new left on, and that a second call during the first
// does not create a second voucher. The answer here is a bare number, 77, where other tests answer
// with an object: both have to be understood.
void TstSendRemittance::createWithOpenNewStartsAFreshVoucher()
{
    h.app->server.setRoute("POST", api(QStringLiteral("/remitt-sends")), FakeReply::json(77));
    SendRemittanceFormController *c = open(currencyRows({1, 2}));
    // The new number shows, then the form clears for the next voucher.
    QSignalSpy numbers(c->numberController(), &TextController::textChanged);
    c->onAgentChanged(5);
    c->onCustomerChanged(1021);
    c->beneficiary()->setText(QStringLiteral("Mina"));
    c->amount()->setText(QStringLiteral("10"));
    c->rate()->setText(QStringLiteral("1"));
    fireAndForget(c->save());
    // The first save has not been answered yet, so this call has to be turned away; the single
    // POST counted below proves it.
    fireAndForget(c->save());
    QTRY_VERIFY(!c->saving());
    // Exactly two changes are expected: 77 is shown, then the field is emptied for the next
    // voucher. The final text alone would not show that the number had appeared.
    QTRY_COMPARE(numbers.size(), 2);
    QCOMPARE(numbers.at(0).first().toString(), QStringLiteral("77"));
    QCOMPARE(h.app->server.count("POST", api(QStringLiteral("/remitt-sends"))), 1);
    QCOMPARE(c->id(), std::optional<qint64>());
    QVERIFY(!c->readOnly());
    QCOMPARE(c->beneficiary()->text(), QString());
    QCOMPARE(c->numberController()->text(), QString());
}

// The server accepts the voucher but gives no id. The page can then neither update it, for want of
// a number, nor offer Save again, since that would create it twice. It stays locked until New is
// pressed.
void TstSendRemittance::createWithoutIdStaysReadOnly()
{
    h.app->server.setRoute("POST", api(QStringLiteral("/remitt-sends")), FakeReply::json(QJsonObject{}));
    SendRemittanceFormController *c = open(currencyRows({1, 2}));
    c->setOpenNewAfterSave(false);
    c->onAgentChanged(5);
    c->onCustomerChanged(1021);
    c->beneficiary()->setText(QStringLiteral("Mina"));
    c->amount()->setText(QStringLiteral("10"));
    c->rate()->setText(QStringLiteral("1"));
    QTest::mouseClick(saveButton(m_page), Qt::LeftButton);
    QTRY_VERIFY(c->readOnly());
    QTRY_COMPARE(h.snacks(), QStringList{QStringLiteral("Remittance saved")});
    QVERIFY(!m_page->bar()->editButton()->isVisibleTo(m_page));
    // Unlocking is refused in the controller too, not just hidden in the bar.
    c->unlockEdit();
    QVERIFY(c->readOnly());
    // Which voucher was made is not known: Save is not offered and sends nothing.
    QVERIFY(!saveButton(m_page)->isEnabled());
    QTest::mouseClick(saveButton(m_page), Qt::LeftButton);
    QVERIFY(h.app->requestBarrier());
    QCOMPARE(h.app->server.count("POST", api(QStringLiteral("/remitt-sends"))), 1);
    QTest::mouseClick(m_page->bar()->newButton(), Qt::LeftButton);
    QVERIFY(!c->readOnly());
    QVERIFY(c->entryEnabled());
}

// A save and a load overlap here: the answer to the save belongs to the typed voucher, though
// voucher 40 is on the page by the time it comes. Its id 94 must not be given to voucher 40, or
// the next save would overwrite the wrong record.
void TstSendRemittance::saveAnswerGoesToTheVoucherItSaved()
{
    FakeServer &server = h.app->server;
    const QString create = api(QStringLiteral("/remitt-sends"));
    serveVoucher(QJsonObject{{"id", 40}, {"agentAid", 5}, {"debitAid", 1021}, {"beneficiary", "Sima"}, {"cry", 2},
                             {"againstCry", 1}, {"amount", 40}, {"rate", 1}});
    server.setRoute("POST", create, FakeReply::json(QJsonObject{{"id", 94}}));
    server.setRoute("PUT", api(QStringLiteral("/remitt-sends/40")), FakeReply::json(QJsonObject{}));
    SendRemittanceFormController *c = open(currencyRows({1, 2}));
    c->setOpenNewAfterSave(false);
    c->onAgentChanged(5);
    c->onCustomerChanged(1021);
    c->beneficiary()->setText(QStringLiteral("Mina"));
    c->amount()->setText(QStringLiteral("10"));
    c->rate()->setText(QStringLiteral("1"));
    VoucherFrameBar *bar = m_page->bar();

    // A load on its way, then Save of the typed voucher.
    FakeHold loading = server.hold("GET", api(QStringLiteral("/remitt-sends/40")));
    FakeHold saving = server.hold("POST", create);
    QTest::keyClicks(bar->numberField()->lineEdit(), QStringLiteral("40"));
    QTest::mouseClick(bar->loadButton(), Qt::LeftButton);
    // Caught means that the request has reached the server, so the load is truly under way before
    // Save is pressed.
    QTRY_COMPARE(loading.caught(), 1);
    QTest::mouseClick(saveButton(m_page), Qt::LeftButton);
    QTRY_COMPARE(saving.caught(), 1);
    QCOMPARE(server.requests("POST", create).first().json().toObject().value("beneficiary"), QJsonValue("Mina"));
    // While it saves, nothing else is opened.
    QVERIFY(!bar->newButton()->isEnabled());
    QVERIFY(!bar->numberField()->isEnabled());
    // New is disabled, so this click has to do nothing while the save is still open.
    QTest::mouseClick(bar->newButton(), Qt::LeftButton);
    loading.release();
    QTRY_COMPARE(c->id(), std::optional<qint64>(40));
    // Only now does id 94 arrive, with voucher 40 already on the page. The user is still told that
    // the save went through, but the fields and the number stay those of 40.
    saving.release();
    QTRY_COMPARE(h.snacks(), QStringList{QStringLiteral("Remittance saved")});
    QTRY_VERIFY(!c->saving());
    QCOMPARE(c->id(), std::optional<qint64>(40));
    QCOMPARE(c->numberController()->text(), QStringLiteral("40"));
    QCOMPARE(c->beneficiary()->text(), QStringLiteral("Sima"));
    QVERIFY(bar->newButton()->isEnabled());

    QTest::mouseClick(bar->editButton(), Qt::LeftButton);
    QTest::mouseClick(saveButton(m_page), Qt::LeftButton);
    // The next save shows which id the controller kept: a PUT to 40 and none to 94, with the POST
    // count still at 1.
    QTRY_COMPARE(server.count("PUT", api(QStringLiteral("/remitt-sends/40"))), 1);
    QCOMPARE(server.count("PUT", api(QStringLiteral("/remitt-sends/94"))), 0);
    QCOMPARE(server.requests("PUT", api(QStringLiteral("/remitt-sends/40"))).first().json().toObject().value("beneficiary"),
             QJsonValue("Sima"));
    QCOMPARE(server.count("POST", create), 1);
}

void TstSendRemittance::loadReadsTheRecord()
{
    // This record has its amounts at the top level and no against base rate, value date or city.
    // The rate 4 fills in for the first and the day of the date for the second; 1000 / 4 + 10 + 5
    // gives 265 again.
    serveVoucher(QJsonObject{{"id", 40}, {"cry", 2}, {"againstCry", 1}, {"amount", 1000}, {"rate", 4}, {"sign", 1},
                             {"charge", 10}, {"commission", 5}, {"date", "2024-03-01T10:00:00"},
                             {"paymentReceiveDetail", QJsonObject{{"receiveType", 1},
                                                                  {"receiveCashes", QJsonArray{QJsonObject{{"amount", 255}}}}}}});
    // Here currency and amount sit inside saleVoucher but the rate outside it, so both places have
    // to be read for one and the same voucher.
    serveVoucher(QJsonObject{{"id", 41}, {"saleVoucher", QJsonObject{{"cry", 3}, {"amount", 5}}}, {"rate", 2}});
    SendRemittanceFormController *c = open(currencyRows({1, 2, 3}), {}, 40);
    QCOMPARE(c->cry(), std::optional<qint64>(2));
    QCOMPARE(c->amount()->text(), QStringLiteral("1000"));
    QCOMPARE(c->againstBaseRate()->text(), QStringLiteral("4"));
    QCOMPARE(c->total(), 265.0);
    QCOMPARE(c->date(), QStringLiteral("2024-03-01"));
    QCOMPARE(c->valueDate(), QStringLiteral("2024-03-01"));
    // One cash receipt of 255 in the record makes one settlement line.
    QCOMPARE(c->settlement()->value.lineCount(), 1);

    c->numberController()->setText(QStringLiteral("41"));
    QTest::mouseClick(m_page->bar()->loadButton(), Qt::LeftButton);
    QTRY_COMPARE(c->id(), std::optional<qint64>(41));
    QCOMPARE(c->cry(), std::optional<qint64>(3));
    QCOMPARE(c->amount()->text(), QStringLiteral("5"));
    QCOMPARE(c->rate()->text(), QStringLiteral("2"));
    // Voucher 41 has no date. It gets the default day and not 2024-03-01, so nothing of voucher 40
    // is left behind when another is loaded.
    QCOMPARE(c->date(), QStringLiteral("2024-05-10"));
    QCOMPARE(c->cityId(), qint64(58));
}

// New is pressed while a load is waiting for its answer. When the answer does come it must be
// dropped, and the fresh voucher must stay empty and editable.
void TstSendRemittance::loadOvertakenByNewIsDropped()
{
    h.app->server.setRoute("GET", api(QStringLiteral("/remitt-sends/44")),
                           FakeReply::json(QJsonObject{{"id", 44}, {"beneficiary", "Late"}}));
    FakeHold late = h.app->server.hold("GET", api(QStringLiteral("/remitt-sends/44")));
    SendRemittanceFormController *c = open(currencyRows({1, 2}));
    c->numberController()->setText(QStringLiteral("44"));
    // The flag is shared with the coroutine, so it stays valid even if the test function returns
    // early on a failed check.
    auto loaded = std::make_shared<bool>(false);
    // The lambda captures nothing and takes its values as parameters: these are copied into the
    // coroutine, while captures would die with the temporary lambda at its first suspension.
    fireAndForget([](SendRemittanceFormController *x, std::shared_ptr<bool> done) -> QCoro::Task<void> {
        co_await x->loadVoucher();
        *done = true;
    }(c, loaded));
    QTRY_COMPARE(late.caught(), 1);
    QTest::mouseClick(m_page->bar()->newButton(), Qt::LeftButton);
    late.release();
    // Waits until loadVoucher() has run to its end. Without this the checks could pass simply
    // because the late answer had not been handled yet.
    QTRY_VERIFY(*loaded);
    QCOMPARE(c->id(), std::optional<qint64>());
    QCOMPARE(c->beneficiary()->text(), QString());
    QVERIFY(!c->readOnly());
    QVERIFY(!c->loadingVoucher());
}

// Zero and negative numbers parse but are no voucher numbers; 12a must be refused as a whole and
// not be read as 12.
void TstSendRemittance::loadNeedsAVoucherNumber_data()
{
    QTest::addColumn<QString>("typed");
    QTest::newRow("zero") << QStringLiteral("0");
    QTest::newRow("negative") << QStringLiteral("-4");
    QTest::newRow("letters") << QStringLiteral("12a");
}

void TstSendRemittance::loadNeedsAVoucherNumber()
{
    QFETCH(QString, typed);
    SendRemittanceFormController *c = open(currencyRows({1}));
    // Opening the page sends requests of its own, so they are cleared to let the count at the end
    // stand for the load button alone.
    h.app->server.clearRequests();
    c->numberController()->setText(typed);
    QTest::mouseClick(m_page->bar()->loadButton(), Qt::LeftButton);
    QTRY_COMPARE(h.snacks(), QStringList{QStringLiteral("Enter a voucher number")});
    QCOMPARE(h.app->server.requests().size(), 0);
}

// Choosing a customer fills the remitter only while that field is empty. A name typed by hand
// survives another choice.
void TstSendRemittance::customerProposesTheRemitter()
{
    SendRemittanceFormController *c = open(currencyRows({1}));
    c->onCustomerChanged(1021);
    QCOMPARE(c->remitter()->text(), QStringLiteral("Karim Stores"));
    c->remitter()->setText(QStringLiteral("Omid"));
    // The customer is cleared first, so that choosing 1021 again is a real change and would
    // propose the name a second time.
    c->onCustomerChanged(std::nullopt);
    c->onCustomerChanged(1021);
    QCOMPARE(c->remitter()->text(), QStringLiteral("Omid"));
    QCOMPARE(c->debitAid(), std::optional<qint64>(1021));
}

// Rows picked from the history or the identity list overwrite the fields they have a value for and
// leave the others alone. Blank text counts as no value.
void TstSendRemittance::historyAndIdentityFillTheForm()
{
    SendRemittanceFormController *c = open(currencyRows({1}));
    c->phone()->setText(QStringLiteral("0700"));
    c->beneficiaryBankacc()->setText(QStringLiteral("Holder"));
    // The row mixes names and types on purpose: the blank beneficiary gives way to benefName, the
    // city comes as the text "7", and isOwner 0 is a real value that has to be taken over. It has
    // no phone and no account holder, so 0700 and Holder remain.
    c->applyHistoryRow(QVariantMap{{"remitter", "Reza"},
                                   {"beneficiary", " "},
                                   {"benefName", "Mina"},
                                   {"bank", "Melli"},
                                   {"benefBankAcNo", "IR12"},
                                   {"benefAddress", "Herat"},
                                   {"cityId", "7"},
                                   {"isOwner", 0}});
    QCOMPARE(c->remitter()->text(), QStringLiteral("Reza"));
    QCOMPARE(c->beneficiary()->text(), QStringLiteral("Mina"));
    QCOMPARE(c->beneficiaryBank()->text(), QStringLiteral("Melli"));
    QCOMPARE(c->beneficiaryBanknum()->text(), QStringLiteral("IR12"));
    QCOMPARE(c->beneficiaryBankacc()->text(), QStringLiteral("Holder"));
    QCOMPARE(c->phone()->text(), QStringLiteral("0700"));
    QCOMPARE(c->address()->text(), QStringLiteral("Herat"));
    QCOMPARE(c->cityId(), qint64(7));
    QCOMPARE(c->isOwner(), 0);
    // A history row carries no identity, so none may be linked by it.
    QCOMPARE(c->identityId(), std::optional<qint64>());

    // The identity row links id 12 and replaces the remitter Reza with Ali, but its blank tel must
    // not wipe the phone.
    c->applyIdentityRow(QVariantMap{{"id", 12}, {"name", "Ali"}, {"tel", " "}});
    QCOMPARE(c->identityId(), std::optional<qint64>(12));
    QCOMPARE(c->remitter()->text(), QStringLiteral("Ali"));
    QCOMPARE(c->phone()->text(), QStringLiteral("0700"));
}

// The moc output is included below because the Q_OBJECT class is defined in this .cpp and in no
// header.
QTEST_MAIN(TstSendRemittance)
#include "tst_send_remittance.moc"
