// The receive-remittance voucher page against the fake server.

#include "core/error_hooks.h"
#include "core/navigation/controller_registry.h"
#include "l10n/app_localizations.h"
#include "presentation/shared/voucher/voucher_frame_bar.h"
#include "presentation/pages/remittances/receive_remittance/receive_remittance_form_controller.h"
#include "presentation/pages/remittances/receive_remittance/receive_remittance_form_page.h"
#include "presentation/shared/remittances/remittances_shared.h"
#include "presentation/widgets/custom_button.h"
#include "presentation/widgets/fields/system_text_field.h"
#include "presentation/widgets/fields/text_controller.h"
#include "remittance_voucher_fixture.h"
#include "task_wait.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using rm_fixture::currencyRows;
using rm_fixture::pageButton;

namespace {
// The lookup of an agent's last remittance number. Routes, holds and counts all pass it through
// api(), so they name the same path the form asks.
const QString kLastNumber = QStringLiteral("/remitt-receives/last-number/of-agent");
} // namespace

// Registers the reply type with Qt's meta-type system, because the rows of
// lastNumberProposesTheNext_data carry whole replies in a QTest column. The macro has to stand
// outside any namespace.
Q_DECLARE_METATYPE(FakeReply)

class TstReceiveRemittance : public QObject,
                             private RemittVoucherFixture<ReceiveRemittanceFormPage, ReceiveRemittanceFormController>
{
    Q_OBJECT
private slots:
    void initTestCase() { startUp(); }
    // QtTest calls init and cleanup around each data row as well as each plain test, so no row
    // starts with the page of the row before.
    void init() { h.reset(); }
    // This runs after a failed test too, so a check that returns early still leaves no page
    // behind.
    void cleanup() { closePage(); }
    void cleanupTestCase() { tearDown(); }

    void oneCurrencyServesBoth();
    void noCurrencyStopsAtCurrency();
    void againstBaseRate_data();
    void againstBaseRate();
    void lastNumberProposesTheNext_data();
    void lastNumberProposesTheNext();
    void lastNumberNotAskedForALoadedVoucher();
    void lastNumberForAnotherAgentIsDropped();
    void editableByPayment_data();
    void editableByPayment();
    void refusalsNameTheReason_data();
    void refusalsNameTheReason();
    void recordDates();
    void createBodyAndOpenNewOff();
    void divideChosenInTheDropdown();
    void createWithoutIdStaysReadOnly();
    void deleteAsksAndSendsOnce();

private:
    // Without a number the page opens on a new voucher. With one it opens on that voucher, whose
    // GET route must be set before this call.
    ReceiveRemittanceFormController *open(const QJsonArray &currencies, const QJsonArray &rates = {},
                                          std::optional<qint64> number = std::nullopt);
    void fill(ReceiveRemittanceFormController *c);
};

ReceiveRemittanceFormController *TstReceiveRemittance::open(const QJsonArray &currencies, const QJsonArray &rates,
                                                            std::optional<qint64> number)
{
    // There are two agents, 5 and 6, so that a test can move from one to the other and tell their
    // answers apart.
    return openPage(currencies, rates, number,
                    QJsonArray{QJsonObject{{"aid", 5}, {"name", "Sarraf"}}, QJsonObject{{"aid", 6}, {"name", "Pamir"}}});
}

// Fills a new voucher with agent 5, number 42, remitter Reza, amount 100 and rate 2. Beneficiary
// stays empty, which the body test relies on.
void TstReceiveRemittance::fill(ReceiveRemittanceFormController *c)
{
    // Choosing the agent asks for the last number, so the route must be in place first. The answer
    // 41 is proposed as 41 + 1 = 42.
    h.app->server.setRoute("GET", api(kLastNumber), FakeReply::json(41));
    fireAndForget(c->onAgentChanged(5));
    // onAgentChanged was started without waiting, so the number is waited for here. A save pressed
    // by the caller then finds it filled in.
    QTRY_COMPARE(c->remitId()->text(), QStringLiteral("42"));
    c->remitter()->setText(QStringLiteral("Reza"));
    c->amount()->setText(QStringLiteral("100"));
    c->rate()->setText(QStringLiteral("2"));
}

void TstReceiveRemittance::oneCurrencyServesBoth()
{
    // With 4 as the single row, neither currency has another id to fall back on, so both must take
    // it.
    ReceiveRemittanceFormController *c = open(currencyRows({4}));
    QCOMPARE(c->cry(), std::optional<qint64>(4));
    QCOMPARE(c->againstCry(), std::optional<qint64>(4));
    QCOMPARE(c->date(), QStringLiteral("2024-05-10"));
    QTRY_VERIFY(m_page->bar()->numberField()->lineEdit()->hasFocus());
}

void TstReceiveRemittance::noCurrencyStopsAtCurrency()
{
    ReceiveRemittanceFormController *c = open(QJsonArray{});
    // Agent, number, remitter, amount and rate are all given, so the missing currency is what is
    // left for Save to report.
    fill(c);
    QTest::mouseClick(pageButton(m_page, "ccSave"), Qt::LeftButton);
    QTRY_COMPARE(m_page->errorLine()->text(), QStringLiteral("Currency"));
    // The refusal comes from the form itself: no create request reached the server.
    QCOMPARE(h.app->server.count("POST", api(QStringLiteral("/remitt-receives"))), 0);
}

void TstReceiveRemittance::againstBaseRate_data()
{
    QTest::addColumn<QJsonArray>("rates");
    QTest::addColumn<QString>("againstBase");
    QTest::addColumn<int>("sign");
    // No rate row matches currency 1, so the typed 9 stays and the sign is 0.
    QTest::newRow("no row keeps the text") << QJsonArray{} << "9" << 0;
    // The row matches but holds no rate figure, so the voucher's own rate 2 is copied. Its sign 1
    // is still taken over.
    QTest::newRow("all-zero row copies the rate")
        << QJsonArray{QJsonObject{{"cry", 1}, {"aid", 0}, {"sign", 1}}} << "2" << 1;
    // buyRate 3 wins over midRate 4 and is written as "3.0". The row has no sign, which reads as
    // 0.
    QTest::newRow("buy rate first")
        << QJsonArray{QJsonObject{{"cry", 1}, {"aid", 0}, {"buyRate", 3}, {"midRate", 4}}} << "3.0" << 0;
}

void TstReceiveRemittance::againstBaseRate()
{
    QFETCH(QJsonArray, rates);
    QFETCH(QString, againstBase);
    QFETCH(int, sign);
    ReceiveRemittanceFormController *c = open(currencyRows({2, 1}), rates);
    // The rate 2 and the against rate 9 differ from the 3 and 4 of the rows, so the final text
    // tells which source won. They are typed before the currencies change, as the change is what
    // looks up the rate.
    c->rate()->setText(QStringLiteral("2"));
    c->againstBaseRate()->setText(QStringLiteral("9"));
    c->onCurrencyChanged(1);
    // Both currencies now stand on 1, the one the rate rows are written for.
    c->onAgainstCurrencyChanged(1);
    QCOMPARE(c->againstBaseRate()->text(), againstBase);
    QCOMPARE(c->sign(), sign);
}

void TstReceiveRemittance::lastNumberProposesTheNext_data()
{
    QTest::addColumn<FakeReply>("reply");
    QTest::addColumn<QString>("proposed");
    QTest::newRow("bare") << FakeReply::json(41) << "42";
    // The number is accepted under either key, lastNumber or number, as well as bare.
    QTest::newRow("lastNumber") << FakeReply::json(QJsonObject{{"lastNumber", 41}}) << "42";
    QTest::newRow("number") << FakeReply::json(QJsonObject{{"number", 41}}) << "42";
    // An object with neither key counts as no last number, so the proposal starts at 1.
    QTest::newRow("unreadable") << FakeReply::json(QJsonObject{{"x", "?"}}) << "1";
    // The body is plain text and not JSON, yet 41 is still read as a number.
    QTest::newRow("number as text") << FakeReply::raw("41", 200, "text/plain") << "42";
    // A 204 has no body to read and ends as a first voucher would, with 1.
    QTest::newRow("no content") << FakeReply::raw({}, 204, {}) << "1";
}

void TstReceiveRemittance::lastNumberProposesTheNext()
{
    QFETCH(FakeReply, reply);
    QFETCH(QString, proposed);
    ReceiveRemittanceFormController *c = open(currencyRows({1}));
    // The route is set after the page opens and before the agent is chosen, which is early enough
    // because a new voucher has no agent to ask about until then.
    h.app->server.setRoute("GET", api(kLastNumber), reply);
    fireAndForget(c->onAgentChanged(5));
    QTRY_COMPARE(c->remitId()->text(), proposed);
    // The answer has already arrived by now, so the list holds a request and first() is valid.
    const QUrlQuery query = h.app->server.requests("GET", api(kLastNumber)).first().query;
    QCOMPARE(query.queryItemValue("agentAid"), QStringLiteral("5"));
}

// A loaded voucher keeps its own number when its agent changes. Proposing a new one would renumber
// a saved remittance.
void TstReceiveRemittance::lastNumberNotAskedForALoadedVoucher()
{
    // The record holds agent 6 and number 7, so the change to agent 5 below is a real one, and a
    // proposal would visibly replace the 7.
    h.app->server.setRoute("GET", api(QStringLiteral("/remitt-receives/50")),
                           FakeReply::json(QJsonObject{{"id", 50}, {"agentAid", 6}, {"remitId", 7}}));
    ReceiveRemittanceFormController *c = open(currencyRows({1}), {}, 50);
    QCOMPARE(c->agentAid(), std::optional<qint64>(6));
    // The task is waited for to its end. Otherwise the count of 0 could be read before a request
    // had been made.
    task_wait::waitFor(c->onAgentChanged(5));
    QCOMPARE(h.app->server.count("GET", api(kLastNumber)), 0);
    QCOMPARE(c->remitId()->text(), QStringLiteral("7"));
}

void TstReceiveRemittance::lastNumberForAnotherAgentIsDropped()
{
    ReceiveRemittanceFormController *c = open(currencyRows({1}));
    // The replies are queued in the order of the requests: 41 for agent 5, then 9 for agent 6. A
    // final 42 would mean the old agent's answer won, 10 that the current one's did.
    h.app->server.enqueue("GET", api(kLastNumber), FakeReply::json(41));
    h.app->server.enqueue("GET", api(kLastNumber), FakeReply::json(9));
    // The hold catches the first request and lets the second pass, which turns the order of the
    // answers round.
    FakeHold late = h.app->server.hold("GET", api(kLastNumber));
    // The flag is shared and not a local, since a failed check can leave this function while the
    // coroutine still runs and has yet to write it.
    auto firstDone = std::make_shared<bool>(false);
    // The lambda captures nothing. Parameters are copied into the coroutine's frame, while
    // captures would die with the temporary lambda at the first suspension.
    fireAndForget([](ReceiveRemittanceFormController *x, std::shared_ptr<bool> done) -> QCoro::Task<void> {
        co_await x->onAgentChanged(5);
        *done = true;
    }(c, firstDone));
    // Agent 5's request must be caught before agent 6 is chosen, or the two could swap their
    // queued replies.
    QTRY_COMPARE(late.caught(), 1);
    task_wait::waitFor(c->onAgentChanged(6));
    QCOMPARE(c->remitId()->text(), QStringLiteral("10"));
    // The late answer for agent 5 arrives and proposes nothing.
    late.release();
    // Only once the first task has ended has the late answer been dealt with. Reading the number
    // sooner would prove nothing.
    QTRY_VERIFY(*firstDone);
    QCOMPARE(c->remitId()->text(), QStringLiteral("10"));
}

void TstReceiveRemittance::editableByPayment_data()
{
    QTest::addColumn<QJsonValue>("payGenSanad");
    QTest::addColumn<bool>("editable");
    // A null value stands for a record without the key, see the insert in the test. Missing and 0
    // both mean not paid.
    QTest::newRow("missing") << QJsonValue() << true;
    QTest::newRow("zero") << QJsonValue(0) << true;
    QTest::newRow("paid") << QJsonValue(812) << false;
}

void TstReceiveRemittance::editableByPayment()
{
    QFETCH(QJsonValue, payGenSanad);
    QFETCH(bool, editable);
    QJsonObject record{{"id", 60}};
    if (!payGenSanad.isNull())
        record.insert("payGenSanad", payGenSanad);
    h.app->server.setRoute("GET", api(QStringLiteral("/remitt-receives/60")), FakeReply::json(record));
    ReceiveRemittanceFormController *c = open(currencyRows({1}), {}, 60);
    // Three signs have to agree: the controller's answer, the Edit button, and the banner that a
    // paid voucher shows.
    QCOMPARE(c->canEdit(), editable);
    QCOMPARE(m_page->bar()->editButton()->isVisibleTo(m_page), editable);
    QCOMPARE(m_page->banners().size(), editable ? 0 : 1);
}

void TstReceiveRemittance::refusalsNameTheReason_data()
{
    QTest::addColumn<QJsonObject>("flags");
    QTest::addColumn<QString>("message");
    // Each row drops the flag reported by the row before, which fixes the order of the reasons:
    // locked, then sold, then paid.
    QTest::newRow("locked first") << QJsonObject{{"locked", 1}, {"sold", 1}, {"payGenSanad", 3}}
                                  << "This remittance is locked";
    QTest::newRow("then sold") << QJsonObject{{"sold", 1}, {"payGenSanad", 3}} << "This remittance has been sold";
    QTest::newRow("then paid") << QJsonObject{{"payGenSanad", 3}} << "This remittance has been paid";
}

void TstReceiveRemittance::refusalsNameTheReason()
{
    QFETCH(QJsonObject, flags);
    QFETCH(QString, message);
    flags.insert("id", 61);
    h.app->server.setRoute("GET", api(QStringLiteral("/remitt-receives/61")), FakeReply::json(flags));
    ReceiveRemittanceFormController *c = open(currencyRows({1}), {}, 61);
    // Save is not offered; the controller itself still names the reason.
    QPushButton *save = pageButton(m_page, "ccSave");
    QVERIFY(save && !save->isEnabled());
    QTest::mouseClick(save, Qt::LeftButton);
    // A press that must do nothing gives no change to wait for, so the barrier stands in front of
    // the check in place of a QTRY.
    QVERIFY(h.app->requestBarrier());
    QCOMPARE(m_page->errorLine()->text(), QString());
    // Calling save() directly passes by the disabled button and reaches the controller's own
    // check.
    fireAndForget(c->save());
    QTRY_COMPARE(m_page->errorLine()->text(), message);
    QVERIFY(h.app->requestBarrier());
    // Every request is looked at, so neither a create nor an update can have gone out under some
    // other path.
    for (const RecordedRequest &r : h.app->server.requests())
        QCOMPARE(r.method, QByteArray("GET"));
}

void TstReceiveRemittance::recordDates()
{
    // The date "2024-3-1" lacks its leading zeros and is not taken. Both dates fall back to the
    // test's today, 2024-05-10. The rate is read from the nested buyVoucher.
    h.app->server.setRoute("GET", api(QStringLiteral("/remitt-receives/62")),
                           FakeReply::json(QJsonObject{{"id", 62}, {"date", "2024-3-1"},
                                                       {"buyVoucher", QJsonObject{{"rate", 5}, {"baseBaseRate", 0}}}}));
    // This record has no date, so the day part of its datetime serves for both dates.
    h.app->server.setRoute("GET", api(QStringLiteral("/remitt-receives/63")),
                           FakeReply::json(QJsonObject{{"id", 63}, {"datetime", "2024-02-09T08:00:00"}}));
    ReceiveRemittanceFormController *c = open(currencyRows({1}), {}, 62);
    QCOMPARE(c->date(), QStringLiteral("2024-05-10"));
    QCOMPARE(c->valueDate(), QStringLiteral("2024-05-10"));
    QCOMPARE(c->rate()->text(), QStringLiteral("5"));
    // The second voucher is loaded into the same form, so its dates must also replace the ones
    // left by voucher 62.
    c->numberController()->setText(QStringLiteral("63"));
    task_wait::waitFor(c->loadVoucher());
    QCOMPARE(c->date(), QStringLiteral("2024-02-09"));
    QCOMPARE(c->valueDate(), QStringLiteral("2024-02-09"));
}

void TstReceiveRemittance::createBodyAndOpenNewOff()
{
    h.app->server.setRoute("POST", api(QStringLiteral("/remitt-receives")), FakeReply::json(QJsonObject{{"id", 88}}));
    ReceiveRemittanceFormController *c = open(currencyRows({1, 2}));
    // With this left on, the form would move on to a new voucher after saving and the id 88 could
    // not be read from it.
    c->setOpenNewAfterSave(false);
    fill(c);
    // A zero against rate is not sent as it stands: the body below carries baseBaseRate 2, the
    // same as the rate.
    c->againstBaseRate()->setText(QStringLiteral("0"));
    // A phone of blanks is left out of the body altogether, while the empty beneficiary and
    // refrence are sent as empty strings. Reasons are trimmed to "gift".
    c->phone()->setText(QStringLiteral("  "));
    c->reasons()->setText(QStringLiteral(" gift "));
    QTest::mouseClick(pageButton(m_page, "ccSave"), Qt::LeftButton);
    QTRY_COMPARE(c->id(), std::optional<qint64>(88));
    QVERIFY(c->readOnly());
    QCOMPARE(c->numberController()->text(), QStringLiteral("88"));
    const QJsonObject body =
        h.app->server.requests("POST", api(QStringLiteral("/remitt-receives"))).first().json().toObject();
    // The whole object is compared, so a key too many fails as surely as a missing one. Every date
    // and time in it comes from the fixed clock, and the numbers go out as JSON numbers although
    // they were typed as text.
    QCOMPARE(body, (QJsonObject{{"brid", 3},
                                {"agentAid", 5},
                                {"remitId", 42},
                                {"remitter", "Reza"},
                                {"beneficiary", ""},
                                {"refrence", ""},
                                {"valueDate", "2024-05-10"},
                                {"reasons", "gift"},
                                {"date", "2024-05-10"},
                                {"time", "11:12:13"},
                                {"datetime", "2024-05-10T11:12:13"},
                                {"remittDate", "2024-05-10"},
                                {"buyVoucher", QJsonObject{{"amount", 100},
                                                           {"cry", 2},
                                                           {"sign", 0},
                                                           {"rate", 2},
                                                           {"againstCry", 1},
                                                           {"baseBaseRate", 2},
                                                           {"charge", 0},
                                                           {"commission", 0}}}}));
    QTRY_COMPARE(h.snacks(), QStringList{QStringLiteral("Remittance saved")});
}

void TstReceiveRemittance::divideChosenInTheDropdown()
{
    h.app->server.setRoute("POST", api(QStringLiteral("/remitt-receives")), FakeReply::json(QJsonObject{{"id", 89}}));
    ReceiveRemittanceFormController *c = open(currencyRows({1, 2}));
    c->setOpenNewAfterSave(false);
    fill(c);
    RmVoucherSection *section = m_page->voucherSection();
    // The helper's figures replace the 100 and 2 of fill: amount 2000 at rate 5, which multiplied
    // gives 10000 and divided gives 400.
    rm_fixture::typeAmountAndRate(section);
    QCOMPARE(c->total(), 10000.0);
    rm_fixture::chooseDivide(section);
    // A failed check inside the helper returns from the helper alone, so the test has to stop
    // itself here.
    if (QTest::currentTestFailed())
        return;
    // Sign 1 divides by the rate, and 0, the sign of a new voucher here, multiplies.
    QCOMPARE(c->sign(), 1);
    QCOMPARE(c->total(), 400.0);
    // The marks are a left-to-right mark, an isolate round the whole line, one round the label and
    // one round the figure. They are part of the text and must match exactly.
    QTRY_COMPARE(section->totalLine()->text(), QStringLiteral("\u200E\u2066\u2068Total\u2069: \u2066400\u2069\u2069"));
    QTest::mouseClick(pageButton(m_page, "ccSave"), Qt::LeftButton);
    QTRY_COMPARE(c->id(), std::optional<qint64>(89));
    const QJsonObject money = h.app->server.requests("POST", api(QStringLiteral("/remitt-receives")))
                                  .first()
                                  .json()
                                  .toObject()
                                  .value("buyVoucher")
                                  .toObject();
    QCOMPARE(money.value("sign"), QJsonValue(1));
    // The body carries the typed amount 2000 with the sign, not the divided total of 400.
    QCOMPARE(money.value("amount"), QJsonValue(2000));
}

void TstReceiveRemittance::createWithoutIdStaysReadOnly()
{
    // The create succeeds but its answer holds no id, so the form has nothing to address an update
    // to.
    h.app->server.setRoute("POST", api(QStringLiteral("/remitt-receives")), FakeReply::json(QJsonObject{}));
    ReceiveRemittanceFormController *c = open(currencyRows({1, 2}));
    c->setOpenNewAfterSave(false);
    fill(c);
    QTest::mouseClick(pageButton(m_page, "ccSave"), Qt::LeftButton);
    QTRY_VERIFY(c->readOnly());
    QVERIFY(!m_page->bar()->editButton()->isVisibleTo(m_page));
    // Which voucher was made is not known: Save is not offered and sends nothing.
    QPushButton *save = pageButton(m_page, "ccSave");
    QVERIFY(save && !save->isEnabled());
    QTest::mouseClick(save, Qt::LeftButton);
    QVERIFY(h.app->requestBarrier());
    // The one request is the first Save. A second would have made the same remittance twice.
    QCOMPARE(h.app->server.count("POST", api(QStringLiteral("/remitt-receives"))), 1);
}

void TstReceiveRemittance::deleteAsksAndSendsOnce()
{
    const QString path = api(QStringLiteral("/remitt-receives/70"));
    h.app->server.setRoute("GET", path, FakeReply::json(QJsonObject{{"id", 70}, {"remitter", "Reza"}}));
    ReceiveRemittanceFormController *c = open(currencyRows({1}), {}, 70);
    QPushButton *remove = pageButton(m_page, "ccDelete");
    QVERIFY(remove);

    // The answer to the dialog is arranged before the press that opens it.
    sheet_test::answerConfirm(false);
    QTest::mouseClick(remove, Qt::LeftButton);
    QTRY_VERIFY(!sheet_test::isOpen<ConfirmDialog>());
    QVERIFY(h.app->requestBarrier());
    // Declining must leave the voucher on the server, so no DELETE may have gone out.
    QCOMPARE(h.app->server.count("DELETE", path), 0);

    h.app->server.setRoute("DELETE", path, FakeReply::json(QJsonObject{}));
    // Holding the request keeps the delete unfinished for as long as the second attempt needs.
    FakeHold running = h.app->server.hold("DELETE", path);
    sheet_test::answerConfirm(true);
    QTest::mouseClick(remove, Qt::LeftButton);
    QTRY_COMPARE(running.caught(), 1);
    // A second press while the request runs sends nothing more.
    fireAndForget(c->deleteRecord());
    // The second attempt went straight to the controller, so what stopped it was the controller's
    // own guard and not a disabled button.
    running.release();
    QTRY_COMPARE(h.snacks(), QStringList{QStringLiteral("Remittance deleted")});
    QCOMPARE(h.app->server.count("DELETE", path), 1);
    // After the delete the form is a blank new voucher: no id, open for typing, the remitter Reza
    // gone.
    QCOMPARE(c->id(), std::optional<qint64>());
    QVERIFY(!c->readOnly());
    QCOMPARE(c->remitter()->text(), QString());
}

QTEST_MAIN(TstReceiveRemittance)
#include "tst_receive_remittance.moc"
