// The TT remittance voucher page against the fake server.

#include "core/error_hooks.h"
#include "l10n/app_localizations.h"
#include "presentation/shared/voucher/voucher_frame_bar.h"
#include "presentation/pages/remittances/common/rm_voucher_section.h"
#include "presentation/pages/remittances/send_remittance_tt/send_remittance_tt_form_controller.h"
#include "presentation/pages/remittances/send_remittance_tt/send_remittance_tt_form_page.h"
#include "presentation/shared/remittances/remitt_picker_sheet.h"
#include "presentation/shared/remittances/remittance_settlements.h"
#include "presentation/widgets/fields/system_text_field.h"
#include "presentation/widgets/fields/text_controller.h"
#include "presentation/widgets/page/ops_form_shell.h"
#include "presentation/widgets/page/system_error_banner.h"
#include "remittance_voucher_fixture.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

using rm_fixture::currencyRows;

namespace {
const QString kCreate = QStringLiteral("/api/v1/remitt-send-tts");

QPushButton *saveButton(QWidget *page)
{
    return rm_fixture::pageButton(page, "ccSave");
}

// The texts keep the page's order, so a comparison with a list also checks which banner stands
// first.
QStringList bannerTexts(RmVoucherPage *page)
{
    QStringList out;
    for (QLabel *banner : page->banners())
        out << banner->text();
    return out;
}
} // namespace

// Lets the optional ids serve as QTest data columns and be read back with QFETCH.
Q_DECLARE_METATYPE(std::optional<qint64>)

class TstSendRemittanceTt : public QObject,
                            private RemittVoucherFixture<SendRemittanceTtFormPage, SendRemittanceTtFormController>
{
    Q_OBJECT
private slots:
    void initTestCase() { startUp(); }
    void init() { h.reset(); }
    void cleanup() { closePage(); }
    void cleanupTestCase() { tearDown(); }

    void newVoucherChoosesCurrencies_data();
    void newVoucherChoosesCurrencies();
    void defaultRatesFillTheRates_data();
    void defaultRatesFillTheRates();
    void totals_data();
    void totals();
    void createBody();
    void divideChosenInTheDropdown();
    void agentBuyBlock_data();
    void agentBuyBlock();
    void checksInOrder();
    void loadReadsTheRecord();
    void recordFlags_data();
    void recordFlags();
    void failedLoadLeavesTheCurrenciesEmpty();
    void loadOvertakenByNewIsDropped();
    void lockedAndPaidBanners_data();
    void lockedAndPaidBanners();
    void saveWithOpenNewStartsAFreshVoucher();
    void createWithoutIdStaysReadOnly();
    void customerProposesTheRemitter();
    void deleteAsksAndIgnoresRepeats();
    void originAndPurposeFillTheirTexts();
    void identityAndHistoryFillTheForm();

private:
    SendRemittanceTtFormController *open(const QJsonArray &currencies, const QJsonArray &rates = {},
                                         std::optional<qint64> number = std::nullopt);
    void serveVoucher(const QJsonObject &record);
    // Fills what a save needs.
    static void fillRequired(SendRemittanceTtFormController *c);
};

// Agent 5, customer 1021 and country 4 are the choices the tests can name. Given a number, the
// voucher load has finished by the time this returns: callers compare its fields at once. Routes
// needed during opening must therefore be set beforehand.
SendRemittanceTtFormController *TstSendRemittanceTt::open(const QJsonArray &currencies, const QJsonArray &rates,
                                                          std::optional<qint64> number)
{
    h.app->server.setRoute("GET", api(QStringLiteral("/counteries")),
                           FakeReply::json(QJsonArray{QJsonObject{{"id", 4}, {"name", "Afghanistan"}}}));
    return openPage(currencies, rates, number, QJsonArray{QJsonObject{{"aid", 5}, {"name", "Sarraf"}}},
                    QJsonArray{QJsonObject{{"id", 1021}, {"name", "Karim Stores"}, {"code", "1021"}}});
}

// The path is built from the record's own id, so the record needs a numeric one; with none,
// toInt() gives 0 and the route would answer for voucher 0.
void TstSendRemittanceTt::serveVoucher(const QJsonObject &record)
{
    h.app->server.setRoute("GET", api(QStringLiteral("/remitt-send-tts/%1").arg(record.value("id").toInt())),
                           FakeReply::json(record));
}

// Sets no currency: it relies on the defaults of a new voucher, so the page must have been opened
// with at least one currency.
void TstSendRemittanceTt::fillRequired(SendRemittanceTtFormController *c)
{
    c->onCustomerChanged(1021);
    c->amount()->setText(QStringLiteral("10"));
    c->rate()->setText(QStringLiteral("1"));
}

void TstSendRemittanceTt::newVoucherChoosesCurrencies_data()
{
    QTest::addColumn<QList<int>>("ids");
    QTest::addColumn<std::optional<qint64>>("cry");
    QTest::addColumn<std::optional<qint64>>("against");
    // With several currencies the voucher takes the second and counts against the first: 1, 2, 3
    // gives 2 against 1. With a single one, both are the same.
    QTest::newRow("three") << QList<int>{1, 2, 3} << std::optional<qint64>(2) << std::optional<qint64>(1);
    QTest::newRow("one") << QList<int>{1} << std::optional<qint64>(1) << std::optional<qint64>(1);
    QTest::newRow("none") << QList<int>{} << std::optional<qint64>() << std::optional<qint64>();
}

void TstSendRemittanceTt::newVoucherChoosesCurrencies()
{
    QFETCH(QList<int>, ids);
    QFETCH(std::optional<qint64>, cry);
    QFETCH(std::optional<qint64>, against);
    // A rate for every currency: applied only when there is a currency.
    QJsonArray rates;
    // Rates exist for 1, 2 and 3 even when the page knows fewer currencies, so in the row "none"
    // blank rate fields can come only from the missing currency.
    for (int id : {1, 2, 3})
        rates.append(QJsonObject{{"cry", id}, {"aid", 0}, {"sellRate", 3}, {"buyRate", 2}});
    SendRemittanceTtFormController *c = open(currencyRows(ids), rates);
    // Run twice, on the fresh page and after New. The agent's purchase follows the voucher's
    // currencies, but its charge is in the voucher currency while the voucher's own charge is in
    // the against currency.
    const auto check = [&] {
        QCOMPARE(c->cry(), cry);
        QCOMPARE(c->againstCry(), against);
        QCOMPARE(c->agentBuyCry(), cry);
        QCOMPARE(c->agentBuyAgainstCry(), against);
        QCOMPARE(c->agentBuyChargeCry(), cry);
        QCOMPARE(c->chargeCry(), against);
        // The rate is the sell rate of the voucher currency, 3, and the base rate is the buy rate
        // of the against currency, 2. Rates taken from the list are written with a decimal, "3.0".
        QCOMPARE(c->rate()->text(), cry ? QStringLiteral("3.0") : QString());
        QCOMPARE(c->againstBaseRate()->text(), cry ? QStringLiteral("2.0") : QString());
    };
    check();
    // The expected day is a constant, so the page has to take its date from the test's set-up and
    // not from the real clock.
    QCOMPARE(c->date(), QStringLiteral("2024-05-10"));
    QVERIFY(!c->readOnly());
    QVERIFY(c->isPayable());
    QCOMPARE(c->isOwner(), 1);
    QVERIFY(c->agentChanged());
    QTRY_VERIFY(m_page->bar()->numberField()->lineEdit()->hasFocus());
    QVERIFY(!m_page->printButton());

    // New after a change brings the same choices back.
    c->onCurrencyChanged(std::nullopt);
    // The choices are emptied first, so that the second check cannot pass on values left over from
    // opening.
    c->setAgentBuyCry(std::nullopt);
    c->setChargeCry(std::nullopt);
    c->rate()->clear();
    c->againstBaseRate()->clear();
    // The check follows the click without waiting: New has to choose the currencies and fill both
    // rates synchronously.
    QTest::mouseClick(m_page->bar()->newButton(), Qt::LeftButton);
    check();
}

void TstSendRemittanceTt::defaultRatesFillTheRates_data()
{
    QTest::addColumn<QJsonArray>("rates");
    QTest::addColumn<QString>("typedRate");
    QTest::addColumn<QString>("rate");
    QTest::addColumn<QString>("againstBase");
    QTest::addColumn<int>("sign");
    // A sell rate of 0 counts as not given, so the mid rate 2.5 is used; the buy rate 9 is not.
    // There is no row for the against currency 1, so the base rate stays blank.
    QTest::newRow("sell 0 takes the mid rate")
        << QJsonArray{QJsonObject{{"cry", 2}, {"aid", 0}, {"sellRate", 0}, {"midRate", 2.5}, {"buyRate", 9}}}
        << QString() << "2.5" << QString() << 0;
    // The row for currency 2 has a sign but no rate: the typed 7 stays, while the sign still
    // changes to 1.
    QTest::newRow("all 0 keeps the rate and takes the sign")
        << QJsonArray{QJsonObject{{"cry", 2}, {"aid", 0}, {"sign", 1}}} << "7" << "7" << QString() << 1;
    // Here the row belongs to the against currency. Having no rate of its own, it takes the
    // voucher's rate as typed, comma included, and not a number formatted anew.
    QTest::newRow("against row all 0 copies the rate text")
        << QJsonArray{QJsonObject{{"cry", 1}, {"aid", 0}}} << "1,250" << "1,250" << "1,250" << 0;
    QTest::newRow("no against row leaves the base rate")
        << QJsonArray{QJsonObject{{"cry", 2}, {"aid", 0}, {"sellRate", 71}}} << QString() << "71.0" << QString()
        << 0;
}

void TstSendRemittanceTt::defaultRatesFillTheRates()
{
    QFETCH(QJsonArray, rates);
    QFETCH(QString, typedRate);
    QFETCH(QString, rate);
    QFETCH(QString, againstBase);
    QFETCH(int, sign);
    // With one currency known, both choices start as 1. Changing the voucher currency to 2 then
    // leaves 1 as the against currency, which the data rows count on.
    SendRemittanceTtFormController *c = open(currencyRows({1}), rates);
    // Opening has already applied the rates once for currency 1, so both fields are put into a
    // known state before the change under test.
    c->rate()->setText(typedRate);
    c->againstBaseRate()->clear();
    c->onCurrencyChanged(2);
    QCOMPARE(c->rate()->text(), rate);
    QCOMPARE(c->againstBaseRate()->text(), againstBase);
    QCOMPARE(c->sign(), sign);
    // The field on the page must follow the controller's text, also when the text was filled by
    // code and not typed.
    QCOMPARE(m_page->voucherSection()->againstBaseField()->lineEdit()->text(), againstBase);
}

void TstSendRemittanceTt::totals_data()
{
    QTest::addColumn<QString>("rate");
    QTest::addColumn<int>("sign");
    QTest::addColumn<double>("total");
    QTest::addColumn<double>("target");
    // The amount is 1000, the charge 10 and the commission 5. A blank rate leaves 1000 unconverted
    // even with the divide sign: the total is 1000 + 10 + 5 = 1015, and the target leaves the
    // charge out, 1005.
    QTest::newRow("rate blank: the amount itself") << QString() << 1 << 1015.0 << 1005.0;
    // 1000 × 2 = 2000, so the total is 2015 and the target 2005. Charge and commission are added
    // after the conversion and are not multiplied.
    QTest::newRow("multiply") << "2" << 0 << 2015.0 << 2005.0;
    // 1000 / 4 = 250, so the total is 265 and the target 255.
    QTest::newRow("divide") << "4" << 1 << 265.0 << 255.0;
}

void TstSendRemittanceTt::totals()
{
    QFETCH(QString, rate);
    QFETCH(int, sign);
    QFETCH(double, total);
    QFETCH(double, target);
    SendRemittanceTtFormController *c = open(currencyRows({1}));
    // The grouping comma is part of the test: the text must be read as one thousand.
    c->amount()->setText(QStringLiteral("1,000"));
    c->charge()->setText(QStringLiteral("10"));
    c->commission()->setText(QStringLiteral("5"));
    c->rate()->setText(rate);
    c->onSignChanged(sign);
    QCOMPARE(c->total(), total);
    QCOMPARE(c->target(), target);
}

void TstSendRemittanceTt::createBody()
{
    h.app->server.setRoute("POST", kCreate, FakeReply::json(QJsonObject{{"id", 90}}));
    SendRemittanceTtFormController *c = open(currencyRows({1, 2}));
    // Opening a new voucher after saving is on by default and would clear the form, and with it
    // the id and number checked below.
    c->setOpenNewAfterSave(false);
    c->onCustomerChanged(1021);
    // The spaces around the name must be gone in the body. A code of spaces only counts as blank,
    // and its key is left out altogether, whereas blank beneficiary fields are sent as empty
    // texts.
    c->text("benefName")->setText(QStringLiteral(" Mina "));
    c->text("benefBankIban")->setText(QStringLiteral("IR0012"));
    c->text("idCode")->setText(QStringLiteral("  "));
    c->text("tel")->setText(QStringLiteral("0700 111"));
    c->amount()->setText(QStringLiteral("1,000"));
    c->rate()->setText(QStringLiteral("4"));
    // A base rate of 0 is treated as not entered: the body carries the voucher's rate, 4, in its
    // place.
    c->againstBaseRate()->setText(QStringLiteral("0"));
    c->charge()->setText(QStringLiteral("10"));
    c->setIsPayable(false);
    c->setIsOwner(false);
    c->setBenefCityId(58);
    c->setNationality(4);
    c->setIdType(2);
    // An emptied charge currency falls back to the against currency when the body is built, so 1
    // is sent.
    c->setChargeCry(std::nullopt);
    // Typed into the form's own field.
    QTest::keyClicks(m_page->textField("benefBankSwift")->lineEdit(), QStringLiteral("BKMTIRTH"));
    QTest::mouseClick(saveButton(m_page), Qt::LeftButton);
    QTRY_COMPARE(c->id(), std::optional<qint64>(90));
    QCOMPARE(h.app->server.count("POST", kCreate), 1);
    QJsonObject body = h.app->server.requests("POST", kCreate).first().json().toObject();
    // take() removes the nested blocks as they are checked, so what remains can be compared whole.
    // A key too many in the body then fails the test just as a missing one does.
    QJsonObject sale = body.take("saleVoucher").toObject();
    // The settlement block is sent even when nothing was settled, with type 0 and its lists
    // present but empty.
    QCOMPARE(sale.take("paymentReceiveDetail").toObject(),
             (QJsonObject{{"receiveType", 0},
                          {"receiveCashes", QJsonArray()},
                          {"receiveBanks", QJsonArray()},
                          {"receiveCheques", QJsonArray()},
                          {"accountTransferReceives", QJsonArray()},
                          {"remittReceives", QJsonArray()}}));
    // Three values here were not typed as such: againstBaseRate 4 replaces the 0, commission 0
    // stands for a blank field, and chargeCry 1 is the fallback for the emptied choice.
    QCOMPARE(sale, (QJsonObject{{"amount", 1000}, {"cry", 2}, {"sign", 0}, {"rate", 4}, {"againstCry", 1},
                                {"againstBaseRate", 4}, {"charge", 10}, {"commission", 0}, {"chargeCry", 1}}));
    // The remitter was never typed; it is the chosen customer's name. With no agent chosen there
    // is neither an agentAid nor an agentBuyVoucher key. The two switches differ in form:
    // isPayable goes as a boolean, isOwner as 0 or 1.
    QCOMPARE(body, (QJsonObject{{"brid", 3},
                                {"aid", 1021},
                                {"remitter", "Karim Stores"},
                                {"benefName", "Mina"},
                                {"benefPhone", ""},
                                {"benefBankName", ""},
                                {"benefBankAcNo", ""},
                                {"benefBankIban", "IR0012"},
                                {"benefBankSwift", "BKMTIRTH"},
                                {"benefBankBranch", ""},
                                {"benefBankCard", ""},
                                {"benefBankAcHolder", ""},
                                {"benefAddress", ""},
                                {"benefPostCode", ""},
                                {"benefCityId", 58},
                                {"byOrder", ""},
                                {"refrence", ""},
                                {"nationality", 4},
                                {"reasons", ""},
                                {"fundSource", ""},
                                {"moreDesc", ""},
                                {"tel", "0700 111"},
                                {"idType", 2},
                                {"isPayable", false},
                                {"isOwner", 0},
                                {"agentChanged", true},
                                {"date", "2024-05-10"},
                                {"time", "11:12:13"},
                                {"datetime", "2024-05-10T11:12:13"},
                                {"remittDate", "2024-05-10"}}));
    QVERIFY(c->readOnly());
    // The voucher number shown after saving is the id the server gave.
    QCOMPARE(c->numberController()->text(), QStringLiteral("90"));
    QTRY_COMPARE(h.snacks(), QStringList{QStringLiteral("Remittance saved")});
}

void TstSendRemittanceTt::divideChosenInTheDropdown()
{
    h.app->server.setRoute("POST", kCreate, FakeReply::json(QJsonObject{{"id", 92}}));
    SendRemittanceTtFormController *c = open(currencyRows({1, 2}));
    c->setOpenNewAfterSave(false);
    fillRequired(c);
    RmVoucherSection *section = m_page->voucherSection();
    // Replaces the amount and rate from fillRequired with 2000 and 5, hence 2000 × 5 = 10000 now
    // and 2000 / 5 = 400 once the sign is divide.
    rm_fixture::typeAmountAndRate(section);
    QCOMPARE(c->total(), 10000.0);
    rm_fixture::chooseDivide(section);
    // A failed check inside the helper returns from the helper only, so the test has to stop
    // itself here.
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(c->sign(), 1);
    QCOMPARE(c->total(), 400.0);
    // With no charge entered, total and target are equal.
    QCOMPARE(c->target(), 400.0);
    // The line holds invisible direction marks: U+200E at the start, then isolates opened by
    // U+2066 or U+2068 and closed by U+2069. They keep caption and number in order in either
    // layout direction, and the comparison fails if one is missing.
    QTRY_COMPARE(section->totalLine()->text(), QStringLiteral("\u200E\u2066\u2068Total\u2069: \u2066400\u2069\u2069"));
    QTest::mouseClick(saveButton(m_page), Qt::LeftButton);
    QTRY_COMPARE(c->id(), std::optional<qint64>(92));
    // Reads the request itself, to show that the choice made in the dropdown reached the server
    // and not just the total on screen.
    const QJsonObject sale = h.app->server.requests("POST", kCreate).first().json().toObject().value("saleVoucher").toObject();
    QCOMPARE(sale.value("sign"), QJsonValue(1));
    QCOMPARE(sale.value("amount"), QJsonValue(2000));
}

void TstSendRemittanceTt::agentBuyBlock_data()
{
    QTest::addColumn<std::optional<qint64>>("agent");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<bool>("sent");
    // The purchase block needs both an agent and an amount other than 0. The first three rows each
    // lack one of the two; a blank amount counts like 0.
    QTest::newRow("no agent") << std::optional<qint64>() << "10" << false;
    QTest::newRow("amount 0") << std::optional<qint64>(5) << "0" << false;
    QTest::newRow("amount blank") << std::optional<qint64>(5) << QString() << false;
    QTest::newRow("agent and amount") << std::optional<qint64>(5) << "10" << true;
}

void TstSendRemittanceTt::agentBuyBlock()
{
    QFETCH(std::optional<qint64>, agent);
    QFETCH(QString, amount);
    QFETCH(bool, sent);
    SendRemittanceTtFormController *c = open(currencyRows({1, 2}));
    c->onAgentChanged(agent);
    c->agentBuyAmount()->setText(amount);
    c->agentBuyRate()->setText(QStringLiteral("3.5"));
    c->setAgentBuySign(1);
    // Emptied choices fall back to the voucher's currencies.
    c->setAgentBuyCry(std::nullopt);
    c->setAgentBuyAgainstCry(std::nullopt);
    c->setAgentBuyChargeCry(std::nullopt);
    // The body is built directly and nothing is posted, so the customer and the rate, which a save
    // would ask for, can stay empty.
    const QVariantMap body = c->body();
    QCOMPARE(body.contains(QStringLiteral("agentBuyVoucher")), sent);
    // The agent's id depends on the agent alone: with amount 0 it is still sent, just without the
    // purchase block.
    QCOMPARE(body.contains(QStringLiteral("agentAid")), agent.has_value());
    if (!sent)
        return;
    // The emptied currencies come out as 2 against 1, with the charge in 2. Unlike in the sale
    // block, a base rate that was not entered stays 0 here and is not replaced by the rate 3.5.
    QCOMPARE(QJsonObject::fromVariantMap(body.value(QStringLiteral("agentBuyVoucher")).toMap()),
             (QJsonObject{{"amount", 10}, {"sign", 1}, {"rate", 3.5}, {"cry", 2}, {"againstCry", 1},
                          {"againstBaseRate", 0}, {"charge", 0}, {"chargeCry", 2}}));
}

void TstSendRemittanceTt::checksInOrder()
{
    // Opened without currencies, as a new voucher would otherwise choose both by itself and the
    // two currency messages could never appear.
    SendRemittanceTtFormController *c = open(QJsonArray{});
    QStringList messages;
    // Each step satisfies exactly the check whose message was just recorded, so the steps must
    // keep the order of the checks. The amount has to be filled in but need not be above zero: "0"
    // is enough to move on to the currency.
    const QList<std::function<void()>> fills{[c] { c->onCustomerChanged(1021); },
                                             [c] { c->amount()->setText(QStringLiteral("0")); },
                                             [c] { c->onCurrencyChanged(2); },
                                             [c] { c->onAgainstCurrencyChanged(1); },
                                             [c] { c->rate()->setText(QStringLiteral("4")); }};
    for (const auto &fill : fills) {
        // The message is taken before the step is applied. Should a check be missing, an empty
        // text lands in the list and the comparison shows where.
        messages << c->validate().value_or(QString());
        fill();
    }
    // No agent, no beneficiary and no bank detail is asked for.
    QCOMPARE(messages, (QStringList{"Customer", "Amount", "Currency", "Against currency", "Rate"}));
    // After the fifth step nothing is left to ask for.
    QVERIFY(!c->validate());
}

void TstSendRemittanceTt::loadReadsTheRecord()
{
    // This record names several values differently from the form: beneficiary, remitterIdentity,
    // remitterMobile, vatTrn and nationalityId must end up in benefName, idCode, tel, vatTrnCode
    // and nationality. The top-level commission of 99 is there to be ignored, since the money
    // block has its own figure in discountRc.
    serveVoucher(QJsonObject{{"id", 40},
                             {"aid", 1021},
                             {"agentAid", 5},
                             {"beneficiary", "Mina"},
                             {"benefBankIban", "IR0012"},
                             {"remitterIdentity", "P123"},
                             {"remitterMobile", "0700"},
                             {"vatTrn", "V9"},
                             {"nationalityId", 4},
                             {"benefCityId", 58},
                             {"idType", 2},
                             {"date", "2024-03-01T10:00:00"},
                             {"saleVoucher", QJsonObject{{"cry", 2}, {"againstCry", 1}, {"amount", 1000},
                                                         {"rate", 4}, {"sign", 1}, {"charge", 10},
                                                         {"discountRc", 5}, {"chargeCry", 2},
                                                         {"paymentReceiveDetail",
                                                          QJsonObject{{"receiveType", 1},
                                                                      {"receiveCashes",
                                                                       QJsonArray{QJsonObject{{"amount", 255}}}}}}}},
                             {"commission", 99},
                             {"agentBuyVoucher", QJsonObject{{"amount", 10}, {"sign", 1}, {"rate", 3},
                                                             {"againstCry", 3}}}});
    // Here the money values stand at the top level. Both names of the beneficiary are present, so
    // the test shows that benefName goes before beneficiary. The date lacks its leading zeros on
    // purpose.
    serveVoucher(QJsonObject{{"id", 41}, {"number", 41}, {"benefName", "Omid"}, {"beneficiary", "Old"},
                             {"cry", 3}, {"againstCry", 1}, {"amount", 5}, {"rate", 2}, {"commission", 1},
                             {"date", "2024-3-1"}});
    SendRemittanceTtFormController *c = open(currencyRows({1, 2, 3}), {}, 40);
    QCOMPARE(c->id(), std::optional<qint64>(40));
    QCOMPARE(c->aid(), std::optional<qint64>(1021));
    QCOMPARE(c->text("benefName")->text(), QStringLiteral("Mina"));
    QCOMPARE(m_page->textField("benefBankIban")->lineEdit()->text(), QStringLiteral("IR0012"));
    QCOMPARE(c->text("idCode")->text(), QStringLiteral("P123"));
    QCOMPARE(c->text("tel")->text(), QStringLiteral("0700"));
    QCOMPARE(c->text("vatTrnCode")->text(), QStringLiteral("V9"));
    QCOMPARE(c->nationality(), std::optional<qint64>(4));
    QCOMPARE(c->idType(), 2);
    QCOMPARE(c->cry(), std::optional<qint64>(2));
    // The 5 comes from discountRc inside the money block, not from the 99 outside it.
    QCOMPARE(c->commission()->text(), QStringLiteral("5"));
    QCOMPARE(c->chargeCry(), std::optional<qint64>(2));
    // The record has no base rate, so the voucher's rate is shown in its place.
    QCOMPARE(c->againstBaseRate()->text(), QStringLiteral("4"));
    // 1000 / 4 = 250, plus the charge 10 and the commission 5 gives 265; without the charge it is
    // 255.
    QCOMPARE(c->total(), 265.0);
    QCOMPARE(c->target(), 255.0);
    // The one cash receipt in the record becomes one settlement line.
    QCOMPARE(c->settlement()->value.lineCount(), 1);
    // The time of day is cut off the record's date.
    QCOMPARE(c->date(), QStringLiteral("2024-03-01"));
    QCOMPARE(c->agentBuyAmount()->text(), QStringLiteral("10"));
    QCOMPARE(c->agentBuySign(), 1);
    // The purchase block has an against currency but no currency of its own: 3 is kept, while the
    // currency and the charge currency fall back to the voucher's 2.
    QCOMPARE(c->agentBuyCry(), std::optional<qint64>(2));
    QCOMPARE(c->agentBuyAgainstCry(), std::optional<qint64>(3));
    QCOMPARE(c->agentBuyChargeCry(), std::optional<qint64>(2));
    QVERIFY(c->readOnly());
    // A loaded voucher is shown for reading, so the whole form is disabled, not just its Save
    // button.
    QVERIFY(!m_page->form()->isEnabled());

    // No money block: the top-level keys; no agent buy block: the voucher's currencies.
    c->numberController()->setText(QStringLiteral("41"));
    // The second voucher is loaded over the first without New in between, so whatever 41 does not
    // carry has to be emptied and not kept from 40.
    QTest::mouseClick(m_page->bar()->loadButton(), Qt::LeftButton);
    QTRY_COMPARE(c->id(), std::optional<qint64>(41));
    QCOMPARE(c->text("benefName")->text(), QStringLiteral("Omid"));
    QCOMPARE(c->cry(), std::optional<qint64>(3));
    QCOMPARE(c->amount()->text(), QStringLiteral("5"));
    // With no money block the top-level commission does count.
    QCOMPARE(c->commission()->text(), QStringLiteral("1"));
    QCOMPARE(c->againstBaseRate()->text(), QStringLiteral("2"));
    // No charge currency in the record: the against currency takes its place, as when saving.
    QCOMPARE(c->chargeCry(), std::optional<qint64>(1));
    QCOMPARE(c->agentBuyAmount()->text(), QString());
    QCOMPARE(c->agentBuyCry(), std::optional<qint64>(3));
    QCOMPARE(c->agentBuyAgainstCry(), std::optional<qint64>(1));
    // The code and the settlement line of voucher 40 must be gone.
    QCOMPARE(c->text("idCode")->text(), QString());
    QCOMPARE(c->settlement()->value.lineCount(), 0);
    // "2024-3-1" is not accepted as a date, and the voucher falls back to the current day of the
    // test.
    QCOMPARE(c->date(), QStringLiteral("2024-05-10"));
}

void TstSendRemittanceTt::recordFlags_data()
{
    QTest::addColumn<QJsonObject>("flags");
    QTest::addColumn<bool>("isPayable");
    QTest::addColumn<bool>("agentChanged");
    QTest::addColumn<int>("isOwner");
    // A flag that is missing or null takes the value a new voucher has, which is on for all three;
    // it must not be read as off.
    QTest::newRow("missing") << QJsonObject{} << true << true << 1;
    QTest::newRow("null") << QJsonObject{{"isPayable", QJsonValue::Null}, {"agentChanged", QJsonValue::Null}} << true
                          << true << 1;
    // The flags may arrive as booleans or as numbers, so false and 0 both mean off.
    QTest::newRow("off") << QJsonObject{{"isPayable", false}, {"agentChanged", 0}, {"isOwner", 0}} << false << false
                         << 0;
    // Texts are understood too: "true" and "1" both mean on.
    QTest::newRow("texts") << QJsonObject{{"isPayable", "true"}, {"agentChanged", "1"}, {"isOwner", "1"}} << true
                           << true << 1;
}

void TstSendRemittanceTt::recordFlags()
{
    QFETCH(QJsonObject, flags);
    QFETCH(bool, isPayable);
    QFETCH(bool, agentChanged);
    QFETCH(int, isOwner);
    QJsonObject record = flags;
    // The id is added to the row's flags because the route and the load go by it.
    record.insert("id", 42);
    serveVoucher(record);
    SendRemittanceTtFormController *c = open(currencyRows({1}), {}, 42);
    QCOMPARE(c->isPayable(), isPayable);
    QCOMPARE(c->agentChanged(), agentChanged);
    QCOMPARE(c->isOwner(), isOwner);
}

void TstSendRemittanceTt::failedLoadLeavesTheCurrenciesEmpty()
{
    // The text in the reply is what the user must get to see, so it is compared word for word
    // below.
    h.app->server.setRoute("GET", api(QStringLiteral("/remitt-send-tts/43")),
                           FakeReply::json(QJsonObject{{"message", "Not found"}}, 404));
    SendRemittanceTtFormController *c = open(currencyRows({1, 2}), {}, 43);
    // Said in the form's banner; the number the server does not know goes.
    SystemErrorBanner *banner = m_page->findChild<OpsFormShell *>()->errorBanner();
    QCOMPARE(banner->message(), QStringLiteral("Not found"));
    QCOMPARE(c->loadError(), QStringLiteral("Not found"));
    QCOMPARE(c->numberController()->text(), QString());
    // The page knows currencies 1 and 2, yet chooses none: the defaults belong to a new voucher,
    // and opening by number does not apply them, even when the load fails.
    QCOMPARE(c->cry(), std::optional<qint64>());
    QCOMPARE(c->againstCry(), std::optional<qint64>());
    QCOMPARE(c->id(), std::optional<qint64>());
    // Nothing was loaded, so the form must not be locked as it is for a shown voucher.
    QVERIFY(!c->readOnly());
}

void TstSendRemittanceTt::loadOvertakenByNewIsDropped()
{
    const QString path = api(QStringLiteral("/remitt-send-tts/44"));
    h.app->server.setRoute("GET", path, FakeReply::json(QJsonObject{{"id", 44}, {"benefName", "Late"}}));
    // The reply is held back until release(), which leaves a window to press New while the load is
    // still running.
    FakeHold late = h.app->server.hold("GET", path);
    SendRemittanceTtFormController *c = open(currencyRows({1, 2}));
    c->numberController()->setText(QStringLiteral("44"));
    // The flag is shared with the coroutine, which may still write to it after a failed check has
    // ended this function.
    auto loaded = std::make_shared<bool>(false);
    // The controller and the flag are passed as parameters, which are copied into the coroutine.
    // Captures would live in the temporary lambda, which is gone by the time the load resumes.
    fireAndForget([](SendRemittanceTtFormController *x, std::shared_ptr<bool> done) -> QCoro::Task<void> {
        co_await x->loadVoucher();
        *done = true;
    }(c, loaded));
    // New may be pressed only after the request has reached the server; before that there would be
    // no load to overtake.
    QTRY_COMPARE(late.caught(), 1);
    QTest::mouseClick(m_page->bar()->newButton(), Qt::LeftButton);
    late.release();
    // Waits until the late load has ended. Without this the checks below could pass simply because
    // the reply had not been handled yet.
    QTRY_VERIFY(*loaded);
    // The reply did carry id 44 and a name; neither may reach the voucher that New has started.
    QCOMPARE(c->id(), std::optional<qint64>());
    QCOMPARE(c->text("benefName")->text(), QString());
    QVERIFY(!c->readOnly());
    // The overtaken load must not leave the page marked as loading.
    QVERIFY(!c->loadingVoucher());
}

void TstSendRemittanceTt::lockedAndPaidBanners_data()
{
    QTest::addColumn<QJsonObject>("record");
    QTest::addColumn<QStringList>("banners");
    QTest::addColumn<QString>("refusal");
    const QString locked = QStringLiteral("This remittance is locked");
    const QString paid = QStringLiteral("This remittance has been paid");
    // With both states set, both banners stand, the locked one first, but the refusal names only
    // the lock.
    QTest::newRow("locked and paid") << QJsonObject{{"id", 45}, {"locked", 1}, {"payGenSanad", 8}}
                                     << QStringList{locked, paid} << locked;
    // The payment reference may come as the number 8 or as the text "8"; both count as paid.
    QTest::newRow("paid") << QJsonObject{{"id", 45}, {"payGenSanad", "8"}} << QStringList{paid} << paid;
}

void TstSendRemittanceTt::lockedAndPaidBanners()
{
    QFETCH(QJsonObject, record);
    QFETCH(QStringList, banners);
    QFETCH(QString, refusal);
    serveVoucher(record);
    SendRemittanceTtFormController *c = open(currencyRows({1, 2}), {}, 45);
    QVERIFY(!c->canEdit());
    VoucherFrameBar *bar = m_page->bar();
    QCOMPARE(bannerTexts(m_page), banners);
    QVERIFY(!bar->editButton()->isVisibleTo(m_page));
    // Hiding the Edit button is not the only guard: the controller must refuse the call as well,
    // so the voucher stays read-only.
    c->unlockEdit();
    QVERIFY(c->readOnly());
    // Save is not offered; the controller itself still names the reason.
    QVERIFY(!saveButton(m_page)->isEnabled());
    QTest::mouseClick(saveButton(m_page), Qt::LeftButton);
    // Checking that nothing happened needs a point to check at: the barrier gives a request
    // started by the click the time to show up.
    QVERIFY(h.app->requestBarrier());
    QCOMPARE(m_page->errorLine()->text(), QString());
    // Calling the controller goes past the disabled button, which shows that it holds the rule
    // itself and does not rely on the page.
    fireAndForget(c->save());
    QTRY_COMPARE(m_page->errorLine()->text(), refusal);
    QVERIFY(h.app->requestBarrier());
    // So far the server may have seen reads only. This has to stand before the deletion below,
    // which sends a request of its own.
    for (const RecordedRequest &r : h.app->server.requests())
        QCOMPARE(r.method, QByteArray("GET"));
    // Delete stays offered, and asks and sends as for any voucher.
    QPushButton *remove = rm_fixture::pageButton(m_page, "ccDelete");
    QVERIFY(remove);
    const QString path = api(QStringLiteral("/remitt-send-tts/45"));
    h.app->server.setRoute("DELETE", path, FakeReply::json(QJsonObject{}));
    // The answer is arranged before the click, because it is the click that opens the question.
    sheet_test::answerConfirm(true);
    QTest::mouseClick(remove, Qt::LeftButton);
    QTRY_COMPARE(h.snacks(), QStringList{QStringLiteral("Remittance deleted")});
    QCOMPARE(h.app->server.count("DELETE", path), 1);
    // After the deletion the page holds no voucher any more.
    QCOMPARE(c->id(), std::optional<qint64>());
}

void TstSendRemittanceTt::saveWithOpenNewStartsAFreshVoucher()
{
    // The server answers with the bare number 77 here, not with an object holding an id; both
    // forms must be understood.
    h.app->server.setRoute("POST", kCreate, FakeReply::json(77));
    SendRemittanceTtFormController *c = open(currencyRows({1, 2}));
    // Created after the page has opened, so it counts only the changes of the number that the save
    // brings about.
    QSignalSpy numbers(c->numberController(), &TextController::textChanged);
    fillRequired(c);
    c->text("benefBankName")->setText(QStringLiteral("Melli"));
    c->agentBuyAmount()->setText(QStringLiteral("4"));
    fireAndForget(c->save());
    // The second call comes while the first is still running and must be dropped; the single POST
    // counted below proves it.
    fireAndForget(c->save());
    QTRY_VERIFY(!c->saving());
    // The new number shows, then the form clears for the next voucher.
    QTRY_COMPARE(numbers.size(), 2);
    // The first change is the new number, the second the clearing. The number is therefore visible
    // for a moment, and looking at the field afterwards would miss it.
    QCOMPARE(numbers.at(0).first().toString(), QStringLiteral("77"));
    QCOMPARE(h.app->server.count("POST", kCreate), 1);
    QCOMPARE(c->id(), std::optional<qint64>());
    QVERIFY(!c->readOnly());
    QCOMPARE(c->aid(), std::optional<qint64>());
    QCOMPARE(c->text("benefBankName")->text(), QString());
    QCOMPARE(c->agentBuyAmount()->text(), QString());
    QCOMPARE(c->numberController()->text(), QString());
    // The cleared form is a proper new voucher, with its default currency chosen again, and not
    // just an empty one.
    QCOMPARE(c->cry(), std::optional<qint64>(2));
}

void TstSendRemittanceTt::createWithoutIdStaysReadOnly()
{
    // The save succeeds, but the reply does not tell which voucher was made.
    h.app->server.setRoute("POST", kCreate, FakeReply::json(QJsonObject{}));
    SendRemittanceTtFormController *c = open(currencyRows({1, 2}));
    c->setOpenNewAfterSave(false);
    fillRequired(c);
    QTest::mouseClick(saveButton(m_page), Qt::LeftButton);
    // The form locks all the same. Left open, it could be saved again, and with no id that would
    // create a second voucher.
    QTRY_VERIFY(c->readOnly());
    QTRY_COMPARE(h.snacks(), QStringList{QStringLiteral("Remittance saved")});
    QVERIFY(!m_page->bar()->editButton()->isVisibleTo(m_page));
    // Editing cannot be unlocked either, as there is no id that a change could be sent to.
    c->unlockEdit();
    QVERIFY(c->readOnly());
    // Which voucher was made is not known: Save is not offered and sends nothing.
    QVERIFY(!saveButton(m_page)->isEnabled());
    QTest::mouseClick(saveButton(m_page), Qt::LeftButton);
    // Gives a request set off by the click time to arrive before the count is checked.
    QVERIFY(h.app->requestBarrier());
    QCOMPARE(h.app->server.count("POST", kCreate), 1);
    QTest::mouseClick(m_page->bar()->newButton(), Qt::LeftButton);
    QVERIFY(!c->readOnly());
    // New is the way out of this state: it opens the form for entry again.
    QVERIFY(c->entryEnabled());
}

void TstSendRemittanceTt::customerProposesTheRemitter()
{
    SendRemittanceTtFormController *c = open(currencyRows({1}));
    // Choosing the customer fills the empty remitter with the customer's name, in the controller
    // and in the field on the page.
    c->onCustomerChanged(1021);
    QCOMPARE(c->text("remitter")->text(), QStringLiteral("Karim Stores"));
    QCOMPARE(m_page->textField("remitter")->lineEdit()->text(), QStringLiteral("Karim Stores"));
    c->text("remitter")->setText(QStringLiteral("Omid"));
    // The customer is taken away and chosen again, so that the proposal is made a second time; it
    // must not replace the typed "Omid".
    c->onCustomerChanged(std::nullopt);
    c->onCustomerChanged(1021);
    QCOMPARE(c->text("remitter")->text(), QStringLiteral("Omid"));
    QCOMPARE(c->aid(), std::optional<qint64>(1021));
}

void TstSendRemittanceTt::deleteAsksAndIgnoresRepeats()
{
    const QString path = api(QStringLiteral("/remitt-send-tts/46"));
    serveVoucher(QJsonObject{{"id", 46}, {"benefName", "Mina"}});
    SendRemittanceTtFormController *c = open(currencyRows({1, 2}));
    // Starts a deletion and hands back a flag that turns true when it ends. A call refused at once
    // ends before fireAndForget returns, so its flag is already true; one that asks or sends is
    // still waiting.
    const auto deleting = [c] {
        auto done = std::make_shared<bool>(false);
        fireAndForget([](SendRemittanceTtFormController *x, std::shared_ptr<bool> flag) -> QCoro::Task<void> {
            co_await x->deleteRecord();
            *flag = true;
        }(c, done));
        return done;
    };
    // No voucher shown: nothing is asked or sent.
    auto none = deleting();
    // Checked without polling: with no voucher shown the call has to return straight away.
    QVERIFY(*none);
    QVERIFY(!sheet_test::isOpen<ConfirmDialog>());

    c->numberController()->setText(QStringLiteral("46"));
    QTest::mouseClick(m_page->bar()->loadButton(), Qt::LeftButton);
    QTRY_COMPARE(c->id(), std::optional<qint64>(46));
    // First the question is answered with no: the deletion ends, nothing is sent and voucher 46
    // stays.
    sheet_test::answerConfirm(false);
    auto cancelled = deleting();
    QTRY_VERIFY(*cancelled);
    QCOMPARE(h.app->server.count("DELETE", path), 0);
    QCOMPARE(c->id(), std::optional<qint64>(46));

    h.app->server.setRoute("DELETE", path, FakeReply::json(QJsonObject{}));
    // Holding the reply keeps the first deletion running while the second one is tried.
    FakeHold running = h.app->server.hold("DELETE", path);
    sheet_test::answerConfirm(true);
    QTest::mouseClick(rm_fixture::pageButton(m_page, "ccDelete"), Qt::LeftButton);
    QTRY_COMPARE(running.caught(), 1);
    // A second press while the request runs sends nothing more.
    auto repeat = deleting();
    // Again no polling: the repeated call must come back at once, without asking and without
    // waiting for the first.
    QVERIFY(*repeat);
    running.release();
    QTRY_COMPARE(h.snacks(), QStringList{QStringLiteral("Remittance deleted")});
    QCOMPARE(h.app->server.count("DELETE", path), 1);
    // Once deleted, the voucher leaves the form empty and open for entry, as New does.
    QCOMPARE(c->id(), std::optional<qint64>());
    QCOMPARE(c->text("benefName")->text(), QString());
    QVERIFY(!c->readOnly());
}

void TstSendRemittanceTt::originAndPurposeFillTheirTexts()
{
    // The two pickers read separate lists, and each list has one row, so row 0 is the one to tap.
    h.app->server.setRoute("GET", api(QStringLiteral("/remit-sources")),
                           FakeReply::json(QJsonArray{QJsonObject{{"id", 3}, {"name", "Salary"}}}));
    h.app->server.setRoute("GET", api(QStringLiteral("/remit-reasons")),
                           FakeReply::json(QJsonArray{QJsonObject{{"id", 4}, {"name", "Tuition"}}}));
    SendRemittanceTtFormController *c = open(currencyRows({1}));
    // Typed beforehand to show that choosing an origin writes to its own text and leaves the
    // purpose alone.
    c->text("reasons")->setText(QStringLiteral("Typed"));

    QTest::mouseClick(m_page->originButton(), Qt::LeftButton);
    auto *sheet = sheet_test::waitFor<RemittPickerSheet>();
    QVERIFY(sheet);
    // The rows come from the server after the sheet has opened; a tap before that would find none.
    QTRY_COMPARE(sheet->listArea()->cards()->rowCount(), 1);
    sheet_test::tapRow(sheet->listArea(), 0);
    QTRY_COMPARE(c->text("fundSource")->text(), QStringLiteral("Salary"));
    QCOMPARE(c->text("reasons")->text(), QStringLiteral("Typed"));
    // The first sheet must be gone before the second is awaited, as both have the same type and
    // the old one could be found again.
    QTRY_VERIFY(!sheet_test::isOpen<RemittPickerSheet>());

    QTest::mouseClick(m_page->purposeButton(), Qt::LeftButton);
    sheet = sheet_test::waitFor<RemittPickerSheet>();
    QVERIFY(sheet);
    QTRY_COMPARE(sheet->listArea()->cards()->rowCount(), 1);
    sheet_test::tapRow(sheet->listArea(), 0);
    // Unlike the remitter proposed by a customer, a purpose picked from the list replaces the
    // typed text.
    QTRY_COMPARE(c->text("reasons")->text(), QStringLiteral("Tuition"));
    QCOMPARE(c->text("fundSource")->text(), QStringLiteral("Salary"));
}

void TstSendRemittanceTt::identityAndHistoryFillTheForm()
{
    SendRemittanceTtFormController *c = open(currencyRows({1}));
    // Set first to show that a blank value in the row does not wipe out what the form holds.
    c->text("idCode")->setText(QStringLiteral("Kept"));
    // Blank texts are passed over: fullName holds only a space, so name is used, and the empty
    // idCode leaves "Kept" in place. The idType comes as the text "1" and must be read as a
    // number.
    c->applyIdentityRow(QVariantMap{{"id", 12},
                                    {"fullName", " "},
                                    {"name", "Ali Karimi"},
                                    {"idCode", ""},
                                    {"tel", "0799"},
                                    {"vatTrn", "V1"},
                                    {"idType", "1"},
                                    {"nationalityId", 4}});
    QCOMPARE(c->identityId(), std::optional<qint64>(12));
    QCOMPARE(c->text("remitter")->text(), QStringLiteral("Ali Karimi"));
    QCOMPARE(c->text("idCode")->text(), QStringLiteral("Kept"));
    QCOMPARE(c->text("tel")->text(), QStringLiteral("0799"));
    QCOMPARE(c->text("vatTrnCode")->text(), QStringLiteral("V1"));
    // The phone in an identity row is the sender's, so the beneficiary's phone stays empty.
    QCOMPARE(c->text("benefPhone")->text(), QString());
    QCOMPARE(c->idType(), 1);
    QCOMPARE(c->nationality(), std::optional<qint64>(4));
    // The line appears once an identity is attached to the voucher.
    QVERIFY(m_page->findChild<QLabel *>(QStringLiteral("identityLine"))->isVisibleTo(m_page));

    // The history row has no card number, so this one must survive it.
    c->text("benefBankCard")->setText(QStringLiteral("6037"));
    // A past remittance may use other names: phone, bank, accountNumber, address and cityId have
    // to reach benefPhone, benefBankName, benefBankAcNo, benefAddress and benefCityId. The blank
    // beneficiary gives way to benefName.
    c->applyHistoryRow(QVariantMap{{"remitter", "Reza"},
                                   {"beneficiary", " "},
                                   {"benefName", "Mina"},
                                   {"phone", "0700"},
                                   {"bank", "Melli"},
                                   {"accountNumber", "12-34"},
                                   {"benefBankIban", "IR0012"},
                                   {"benefBankSwift", "MELIIRTH"},
                                   {"benefBankBranch", "Herat"},
                                   {"benefBankAcHolder", "Mina A."},
                                   {"benefPostCode", "3001"},
                                   {"address", "Street 4"},
                                   {"cityId", "7"},
                                   {"identityId", 13}});
    // The card number at the end is the one typed above and not part of the row. "Reza" replaces
    // the earlier name, since a chosen history row overwrites texts for which it has a value.
    const QList<std::pair<const char *, QString>> expected{
        {"remitter", "Reza"},          {"benefName", "Mina"},         {"benefPhone", "0700"},
        {"benefBankName", "Melli"},    {"benefBankAcNo", "12-34"},    {"benefBankIban", "IR0012"},
        {"benefBankSwift", "MELIIRTH"}, {"benefBankBranch", "Herat"}, {"benefBankAcHolder", "Mina A."},
        {"benefPostCode", "3001"},     {"benefAddress", "Street 4"},  {"benefBankCard", "6037"}};
    for (const auto &[key, text] : expected)
        QCOMPARE(c->text(key)->text(), text);
    QCOMPARE(c->benefCityId(), std::optional<qint64>(7));
    // The identity of the history row, 13, takes the place of the 12 attached before.
    QCOMPARE(c->identityId(), std::optional<qint64>(13));
    // Both keys for the city are given: benefCityId, 9, goes before cityId, 7. The row has no
    // remitter, so "Reza" stays.
    c->applyHistoryRow(QVariantMap{{"benefCityId", 9}, {"cityId", 7}});
    QCOMPARE(c->benefCityId(), std::optional<qint64>(9));
    QCOMPARE(c->text("remitter")->text(), QStringLiteral("Reza"));
}

QTEST_MAIN(TstSendRemittanceTt)
#include "tst_send_remittance_tt.moc"
