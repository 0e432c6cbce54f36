// The payment order page with real widgets, opened by its route against the
// fake server: opening, prefill, loading, saving (its whole create body
// too), printing and the scans.

#include "l10n/app_localizations.h"
#include "order_page_harness.h"
#include "presentation/pages/orders/common/order_scan_slot.h"
#include "presentation/pages/orders/common/order_scans.h"
#include "presentation/route_names/orders_route_names.h"
#include "presentation/shared/banks/banks_account_balance_rail.h"
#include "presentation/shared/voucher/voucher_frame_bar.h"
#include "presentation/widgets/page/system_accordion.h"
#include "presentation/shared/voucher/voucher_save_bar.h"
#include "presentation/shared/fields/amount_field.h"
#include "presentation/widgets/custom_button.h"
#include "presentation/shared/transfers/tf_time_field.h"
#include "presentation/widgets/fields/system_dropdown.h"
#include "presentation/widgets/fields/system_switch_tile.h"
#include "presentation/widgets/fields/toggle_switch.h"
#include "presentation/widgets/fields/text_controller.h"
#include "presentation/widgets/sheets/system_confirm.h"
#include "utils/download_manager.h"
#include "dialog_answer.h"
#include "print_page_checks.h"
#include "confirm_words.h"

#include <QCheckBox>
#include <QComboBox>
#include <QTimeEdit>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

namespace {
QPushButton *saveButton(OrderFormBody *body)
{
    // Gives the inner Qt button so that tests press what a user presses. The result is null when
    // no child named ccSave exists under the form actions.
    CustomButton *save = body->formActions()->findChild<CustomButton *>(QStringLiteral("ccSave"));
    return save ? save->button() : nullptr;
}

// The text value of one part of a recorded multipart body, or none.
bool hasPart(const QByteArray &body, const QByteArray &name)
{
    // Answers only whether the raw bytes hold name="..." with this name; it parses no part and
    // reads no value. The closing quote is part of the search, so looking for File does not match
    // a part called FileName.
    return body.contains("name=\"" + name + "\"");
}
} // namespace

// Each test opens the page through its route and acts on real widgets, then checks three sides:
// what the widgets show, what the controller holds and what the fake server recorded. Messages to
// the user are checked through h.snacks() and exported files through the fake share sheet.
class TstPaymentOrderPage : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // The tests expect en_US separators, such as "1,000" and "12.5". The default is set before
        // the harness starts because it only reaches QLocale objects constructed afterwards.
        QLocale::setDefault(QLocale(QStringLiteral("en_US")));
        h.start();
    }
    // Qt Test runs init() before each test function and again before each data row. The tests
    // compare exact request counts, so every row depends on this fresh start.
    void init() { h.reset(); }
    void cleanupTestCase() { h.tearDown(); }

    // Qt Test does not run a slot ending in _data as a test. It calls it to fill the table for the
    // slot of the same name, so the two names must stay in step.
    void routeArgumentsPickTheOrder_data();
    void routeArgumentsPickTheOrder();
    void prefillFillsANewOrder();
    void railShowsOnlyTheNamedAccount();
    void loadedOrderReadsItsRecord();
    void amountChecksAndNumbers_data();
    void amountChecksAndNumbers();
    void newOrderSendsTheWholeBody();
    void readOnlySaveSendsNothing();
    void openNewKeepsTheLockedAccount();
    void savedOrderShownWhenNotOpeningNew();
    void printSharesTheServerPage();
    void scanUploadViewAndRemoval();
    void businessCardKeepsOneCard();

private:
    // A new order with account 44, a beneficiary, currency 2 and amount.
    OrderFormPage *fillNewOrder(const QString &amount);
    // One harness serves the whole run: started once in initTestCase, reset before each test or
    // row, and torn down at the end.
    OrderPageHarness h;
};

void TstPaymentOrderPage::routeArgumentsPickTheOrder_data()
{
    // The column is a QVariant rather than a map so that the "none" row can pass no arguments at
    // all.
    QTest::addColumn<QVariant>("arguments");
    QTest::addColumn<bool>("loaded");
    QTest::newRow("number") << QVariant(QVariantMap{{"number", 12}}) << true;
    QTest::newRow("voucherNo") << QVariant(QVariantMap{{"voucherNo", 12}}) << true;
    // Zero counts as no order, so the page opens as a new one and nothing is fetched.
    QTest::newRow("number 0") << QVariant(QVariantMap{{"number", 0}}) << false;
    QTest::newRow("none") << QVariant() << false;
    // The number must arrive as a number. The text "12" is not converted, so this row expects a
    // new order and no request for order 12.
    QTest::newRow("text") << QVariant(QVariantMap{{"number", "12"}}) << false;
}

void TstPaymentOrderPage::routeArgumentsPickTheOrder()
{
    QFETCH(QVariant, arguments);
    QFETCH(bool, loaded);
    OrderFormPage *page = h.open(OrdersRoutes::paymentOrder, arguments);
    QVERIFY(page);
    OrderFormBody *body = page->body();
    OrderFormController *c = page->controller();
    // The form opens on its first field.
    QTRY_COMPARE(body->window()->focusWidget(), body->chromeBar()->numberField()->lineEdit());
    // Having an id is what separates a stored order from a new one. The form is locked, and the
    // scans and the print button are shown, only when there is an id; their requests carry the
    // order number in the path.
    QCOMPARE(c->id().has_value(), loaded);
    QCOMPARE(body->formBlock()->isEnabled(), !loaded);
    QCOMPARE(body->scansBlock()->isVisible(), loaded);
    QCOMPARE(body->printButton()->isVisible(), loaded);
    // A stored order is fetched exactly once. A new one must not touch this path, which also shows
    // that the "text" row did not slip through as order 12.
    QCOMPARE(h.app->server.count("GET", api("/pay-requests/12")), loaded ? 1 : 0);
    if (loaded) {
        QCOMPARE(body->chromeBar()->numberField()->lineEdit()->text(), QStringLiteral("12"));
        QCOMPARE(body->accountSelect()->valueLabel()->text(), QStringLiteral("Karim"));
    } else {
        // A new order starts in the profile's base currency.
        QCOMPARE(c->currencyId(), std::optional<qint64>(1));
    }
}

void TstPaymentOrderPage::prefillFillsANewOrder()
{
    // Currency 3 differs from the base currency 1, so a match proves that the prefill replaced the
    // default. The beneficiary has spaces around it to show that the text is trimmed on the way
    // in.
    const QVariantMap prefill{{"currencyId", 3}, {"amount", 1500.0}, {"aid", 44}, {"beneficiary", " Ali "},
                              {"remark", ""}};
    OrderFormPage *page = h.open(OrdersRoutes::paymentOrder, QVariantMap{{"prefill", prefill}});
    QVERIFY(page);
    OrderFormBody *body = page->body();
    QCOMPARE(page->controller()->currencyId(), std::optional<qint64>(3));
    QCOMPARE(body->currencySelect()->valueLabel()->text(), QStringLiteral("EUR"));
    // A prefilled amount is shown without grouping, "1500", whereas an amount read from a stored
    // order is grouped, as "1,000" in loadedOrderReadsItsRecord.
    QCOMPARE(body->amountField()->lineEdit()->text(), QStringLiteral("1500"));
    QCOMPARE(page->controller()->accountId(), std::optional<qint64>(44));
    QCOMPARE(body->beneficiaryField()->lineEdit()->text(), QStringLiteral("Ali"));
    QCOMPARE(page->controller()->remarkCtrl->text(), QString());
    QTRY_VERIFY(body->balanceRail()->isVisible());

    // "cry" wins over "currencyId"; a number ignores the prefill.
    Router::instance().clear();
    // The copy keeps currencyId 3 and adds cry 2, so the two keys disagree and the result, 2,
    // shows which one is used.
    QVariantMap both = prefill;
    both.insert("cry", 2);
    page = h.open(OrdersRoutes::paymentOrder, QVariantMap{{"prefill", both}});
    QVERIFY(page);
    QCOMPARE(page->controller()->currencyId(), std::optional<qint64>(2));
}

// An account its picker does not hold reads "—": no balance stands beside
// it, and none is asked for, until an account is chosen there.
void TstPaymentOrderPage::railShowsOnlyTheNamedAccount()
{
    // The balance is read with a POST, so the counts below must ask for that method; counting GET
    // would give zero whatever the page did.
    const QString balancePath = api("/trans/search/account-balance");
    OrderFormPage *page = h.open(OrdersRoutes::paymentOrder, QVariantMap{{"prefill", QVariantMap{{"aid", 999}}}});
    QVERIFY(page);
    OrderFormBody *body = page->body();
    // The controller keeps the id 999 it was given even though the picker cannot name it. The
    // checks after this one are therefore about an account that is set but has no name, not about
    // a missing one.
    QCOMPARE(page->controller()->accountId(), std::optional<qint64>(999));
    QCOMPARE(body->accountSelect()->valueLabel()->text(), QStringLiteral("\u2014"));
    // A count of zero means something only once a request already on its way would have been
    // recorded. The tests call the barrier before they claim that nothing was sent.
    QVERIFY(h.app->requestBarrier());
    auto *card = body->balanceRail()->findChild<QWidget *>(QStringLiteral("balanceCard"));
    QVERIFY(card);
    QVERIFY(!card->isVisible());
    QCOMPARE(body->balanceRail()->headerTotalText(), QString());
    QCOMPARE(h.app->server.count("POST", balancePath), 0);

    // Lale is account 45. Choosing it gives the rail a named account, so the card appears and
    // exactly one balance request goes out, carrying aId 45.
    QVERIFY(sheet_test::choose(body->accountSelect(), QStringLiteral("Lale")));
    QTRY_VERIFY(card->isVisible());
    QTRY_COMPARE(h.app->server.count("POST", balancePath), 1);
    QCOMPARE(h.app->server.requests("POST", balancePath).first().json().toObject().value("aId").toInt(), 45);
}

void TstPaymentOrderPage::loadedOrderReadsItsRecord()
{
    // Replaces the reply for order 12 with a record full of edge cases: an empty value date, one
    // real referred user beside a zero id and an empty object, a decimal commission and a first
    // document flag that is set.
    h.app->server.setRoute(
        "GET", api("/pay-requests/12"),
        FakeReply::json(OrderPageHarness::order(
            {{"valueDate", ""},
             {"referedUsers", QJsonArray{QJsonObject{{"userId", 4}}, QJsonObject{{"userId", 0}}, QJsonObject{}}},
             {"commission", 12.5},
             {"doc1", true}})));
    OrderFormPage *page = h.open(OrdersRoutes::paymentOrder, QVariantMap{{"number", 12}});
    QVERIFY(page);
    OrderFormController *c = page->controller();
    OrderFormBody *body = page->body();
    QCOMPARE(c->date(), QStringLiteral("2024-03-05"));
    // The record's valueDate is empty, so the order's own date, 2024-03-05, stands in for it.
    QCOMPARE(c->valueDate(), QStringLiteral("2024-03-05"));
    // Of the three entries only user 4 is kept; the zero id and the entry with no userId are
    // dropped.
    QCOMPARE(c->referToUserIds(), QList<qint64>{4});
    QCOMPARE(body->amountField()->lineEdit()->text(), QStringLiteral("1,000"));
    QCOMPARE(body->commissionField()->lineEdit()->text(), QStringLiteral("12.5"));
    // The subtitle shows how many users are referred to, counted after the unusable entries are
    // gone: 1, not 3.
    QCOMPARE(body->referGroup()->subtitleLabel()->text(), QStringLiteral("1"));
    // The first box belongs to user 4 and the last to user 5, as the ids sent in
    // newOrderSendsTheWholeBody show.
    QVERIFY(body->referBoxes().first()->isChecked());
    QVERIFY(!body->referBoxes().last()->isChecked());
    QVERIFY(body->scanSlot(1)->present());
    QVERIFY(!body->scanSlot(2)->present());
    // Read-only: view only, no remove or upload.
    QVERIFY(!body->scanSlot(1)->deleteButton()->isVisibleTo(body));
    // isVisibleTo(body) asks whether the button would show if the body did, so the answer does not
    // depend on the window's own state. Slot 2 is the empty one, where an upload button would
    // otherwise be expected.
    QVERIFY(!body->scanSlot(2)->uploadButton()->isVisibleTo(body));
}

void TstPaymentOrderPage::amountChecksAndNumbers_data()
{
    // The last column is read only by rows that expect a request; the refused rows carry 0.0 as a
    // filler.
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("commission");
    QTest::addColumn<bool>("sent");
    QTest::addColumn<double>("sentCommission");
    // Zero and blank are both refused, so an amount has to be present and not zero before anything
    // is sent.
    QTest::newRow("zero") << "0" << "" << false << 0.0;
    QTest::newRow("blank") << "" << "" << false << 0.0;
    QTest::newRow("whole commission") << "1500" << "5" << true << 5.0;
    QTest::newRow("decimal commission") << "1500" << "2.5" << true << 2.5;
}

// Failures come back as a null page because QVERIFY expands to a plain return and cannot be used
// in a function that returns a value. Callers must check the result with QVERIFY before they use
// it.
OrderFormPage *TstPaymentOrderPage::fillNewOrder(const QString &amount)
{
    OrderFormPage *page = h.open(OrdersRoutes::paymentOrder);
    if (!page)
        return nullptr;
    OrderFormBody *body = page->body();
    if (!sheet_test::choose(body->accountSelect(), QStringLiteral("Karim")))
        return nullptr;
    // USD is currency 2 while a new order starts in currency 1, so a sent cry of 2 proves that the
    // choice reached the body.
    if (!sheet_test::choose(body->currencySelect(), QStringLiteral("USD")))
        return nullptr;
    OrderPageHarness::type(body->beneficiaryField(), QStringLiteral("Ali"));
    OrderPageHarness::type(body->amountField(), amount);
    return page;
}

void TstPaymentOrderPage::amountChecksAndNumbers()
{
    QFETCH(QString, amount);
    QFETCH(QString, commission);
    QFETCH(bool, sent);
    QFETCH(double, sentCommission);
    h.app->server.setRoute("POST", api("/pay-requests"), FakeReply::json(QJsonObject{{"id", 31}}));
    OrderFormPage *page = fillNewOrder(amount);
    QVERIFY(page);
    OrderPageHarness::type(page->body()->commissionField(), commission);
    QTest::mouseClick(saveButton(page->body()), Qt::LeftButton);
    QVERIFY(h.app->requestBarrier());
    // A refused save must do both: leave the server untouched and name the amount in a message.
    // The return then skips the body checks, since there is no recorded request to read.
    if (!sent) {
        QCOMPARE(h.app->server.count("POST", api("/pay-requests")), 0);
        QTRY_VERIFY(h.snacks().contains(AppLocalizations::of().homeAmount()));
        return;
    }
    QTRY_COMPARE(h.app->server.count("POST", api("/pay-requests")), 1);
    const RecordedRequest request = h.app->server.requests("POST", api("/pay-requests")).first();
    const QJsonObject body = request.json().toObject();
    // The count catches a key that is added or dropped, while the lines below check only some of
    // the values. newOrderSendsTheWholeBody compares all of them and expects the same 45.
    QCOMPARE(body.keys().size(), 45);
    QCOMPARE(body.value("amount").toDouble(), 1500.0);
    QCOMPARE(body.value("commission").toDouble(), sentCommission);
    // A whole commission goes as a whole number.
    QCOMPARE(request.body.contains("\"commission\":2.5"), sentCommission == 2.5);
    QCOMPARE(body.value("onAccoutAid").toInt(), 44);
    QCOMPARE(body.value("cry").toInt(), 2);
    // The revenue currency follows the order's currency; no step here sets it on its own.
    QCOMPARE(body.value("revenueCry").toInt(), 2);
    QCOMPARE(body.value("beneficiary").toString(), QStringLiteral("Ali"));
    QCOMPARE(body.value("period").toInt(), 1);
    QCOMPARE(body.value("doc1").toString(), QString());
    // isNull() is true only for a JSON null that is really there; for a missing key QJsonValue is
    // undefined and this would fail. So the key must be sent even when no account is suggested.
    QVERIFY(body.value("suggestedAccAid").isNull());
    QCOMPARE(body.value("isPayable").toBool(), true);
    QCOMPARE(body.value("referToUserIds").toArray(), QJsonArray{});
    QTRY_VERIFY(h.snacks().contains(AppLocalizations::of().homeCreated()));
}

void TstPaymentOrderPage::newOrderSendsTheWholeBody()
{
    FakeServer &s = h.app->server;
    s.setRoute("POST", api("/pay-requests"), FakeReply::json(QJsonObject{{"id", 31}}));
    OrderFormPage *page = h.open(OrdersRoutes::paymentOrder);
    QVERIFY(page);
    OrderFormBody *body = page->body();
    QVERIFY(sheet_test::choose(body->accountSelect(), QStringLiteral("Karim")));
    // Lale is account 45, different from Karim's 44, so a mix-up between the main and the
    // suggested account would show in the body.
    QVERIFY(sheet_test::choose(body->suggestedAccountSelect(), QStringLiteral("Lale")));
    // The spaces around the name must be gone in the body, which expects "Ali Rezaei".
    OrderPageHarness::type(body->beneficiaryField(), QStringLiteral(" Ali Rezaei "));
    OrderPageHarness::type(body->findChild<SystemTextField *>(QStringLiteral("orderBeneficiaryCity")),
                           QStringLiteral("Herat"));
    OrderPageHarness::type(body->findChild<SystemTextField *>(QStringLiteral("orderBeneficiaryAddress")),
                           QStringLiteral("Street 5"));
    QVERIFY(sheet_test::choose(body->currencySelect(), QStringLiteral("USD")));
    OrderPageHarness::type(body->amountField(), QStringLiteral("1500"));
    OrderPageHarness::type(body->commissionField(), QStringLiteral("2.5"));
    QVERIFY(sheet_test::chooseByKeys(body, AppLocalizations::of().ordPreferredPayment(),
                                     AppLocalizations::of().ordPayBankTransfer()));
    // This day differs from the order date picked below, so the two dates cannot be swapped
    // unnoticed. Its Jalali form is 1402/12/19: the last day of that year, 29 Esfand, fell on
    // 2024-03-19, and ten days earlier is the 19th.
    QVERIFY(sheet_test::pickDate(body->valueDateField(), QDate(2024, 3, 9)));
    // A new order starts as payable, as amountChecksAndNumbers shows, so one press turns it off
    // and the body must say false.
    QTest::mouseClick(body->payableSwitch()->toggle(), Qt::LeftButton);
    auto *bank = body->findChild<SystemAccordion *>(QStringLiteral("orderBankDetails"));
    QVERIFY(bank);
    // The bank fields sit in a folded section. It is opened by its header, and the wait lets it
    // finish expanding before anything is typed inside.
    QTest::mouseClick(bank->header(), Qt::LeftButton);
    QTRY_VERIFY(bank->isExpanded());
    const QList<std::pair<const char *, QString>> bankFields{{"orderBankName", QStringLiteral("Kabul Bank")},
                                                             {"orderBankAcNo", QStringLiteral("AF-100")},
                                                             {"orderBankAcHolder", QStringLiteral("Ali Rezaei")},
                                                             {"orderBankSwift", QStringLiteral("KBAFAFKA")}};
    for (const auto &[name, text] : bankFields) {
        auto *field = body->findChild<SystemTextField *>(QLatin1String(name));
        // The object name doubles as the failure message, so a missing field is named instead of
        // just failing somewhere in the loop.
        QVERIFY2(field, name);
        OrderPageHarness::type(field, text);
    }
    OrderPageHarness::type(body->findChild<SystemTextField *>(QStringLiteral("orderReference")), QStringLiteral("R-7"));
    OrderPageHarness::type(body->remarkField(), QStringLiteral("Paid in full"));
    OrderPageHarness::type(body->findChild<SystemTextField *>(QStringLiteral("orderRemarkSecret")),
                           QStringLiteral("back office"));
    QVERIFY(sheet_test::pickDate(body->dateField(), QDate(2024, 3, 5)));
    // The answer is registered before the click that opens the dialog, so it is ready when the
    // dialog appears. The second function picks the dialog by object name, so another dialog would
    // not be answered by mistake.
    dialog_answer::whenShown<QDialog>(
        [](QDialog *dialog) {
            dialog->findChild<QTimeEdit *>(QStringLiteral("timePickerEdit"))->setTime(QTime(14, 35));
            dialog->accept();
        },
        [](QDialog *dialog) { return dialog->objectName() == QStringLiteral("timePickerDialog"); });
    QTest::mouseClick(body->timeField()->box(), Qt::LeftButton);
    // The picker gives hours and minutes; the controller holds the time with seconds, so 14:35
    // becomes 14:35:00. The wait covers the time until the dialog has been answered.
    QTRY_COMPARE(page->controller()->time(), QStringLiteral("14:35:00"));
    // Ticked in this order, sent in this order.
    QTest::mouseClick(body->referGroup()->header(), Qt::LeftButton);
    // The boxes are inside a folded group and must be visible before they can be ticked.
    QTRY_VERIFY(body->referBoxes().last()->isVisible());
    // The last box is ticked first on purpose. Its user is 5, so the list must read 5, 4; sorting
    // the ids or following the order on screen would give 4, 5.
    OrderPageHarness::tick(body->referBoxes().last());
    OrderPageHarness::tick(body->referBoxes().first());
    QTRY_COMPARE(page->controller()->referToUserIds(), (QList<qint64>{5, 4}));

    QTest::mouseClick(saveButton(body), Qt::LeftButton);
    QTRY_COMPARE(s.count("POST", api("/pay-requests")), 1);
    // The expected object below spells the keys exactly as they are sent, odd ones such as
    // refrence and onAccoutAid included. Correcting a spelling there would make the comparison
    // fail.
    const QJsonObject sent = s.requests("POST", api("/pay-requests")).first().json().toObject();
    // The display dates are the Jalali days of 2024-03-09 and 2024-03-05.
    const QJsonObject expected{
        {"period", 1},
        {"brid", 3},
        {"refrence", "R-7"},
        {"onAccoutAid", 44},
        {"beneficiary", "Ali Rezaei"},
        {"beneficiaryCity", "Herat"},
        {"beneficiaryAdd", "Street 5"},
        {"preferredPayment", 2},
        {"amount", 1500.0},
        {"cry", 2},
        {"remark", "Paid in full"},
        {"remarkSecret", "back office"},
        {"cashId", 0},
        {"doc1", ""},
        {"doc2", ""},
        {"bankName", "Kabul Bank"},
        {"bankAcNo", "AF-100"},
        {"bankAcHolder", "Ali Rezaei"},
        {"bankSwift", "KBAFAFKA"},
        {"valueDate", "2024-03-09"},
        {"valueDateShow", "1402/12/19"},
        {"isPayable", false},
        {"payStatus", 0},
        {"payStatusDesc", ""},
        {"payPeriod", 0},
        {"payId", 0},
        {"payGenSanad", 0},
        {"payDate", ""},
        {"dateShow", "1402/12/15"},
        {"date", "2024-03-05"},
        {"time", "14:35:00"},
        {"paySignatureId", 0},
        {"payNote", ""},
        {"lastStep", 0},
        {"commission", 2.5},
        {"vat", 0},
        {"payable", 0},
        {"paid", 0},
        {"inAccount", 0},
        {"isOwner", 0},
        {"identityId", 0},
        {"revenue", 0},
        {"revenueCry", 2},
        {"suggestedAccAid", 45},
        {"referToUserIds", QJsonArray{5, 4}},
    };
    // Checks the table itself: a key listed twice would collapse into one entry and lower the
    // count.
    QCOMPARE(expected.size(), 45);
    // QJsonObject compares by key and value whatever the order of the keys, so this fails on a
    // missing key, an extra key or a changed value.
    QCOMPARE(sent, expected);
    QTRY_VERIFY(h.snacks().contains(AppLocalizations::of().homeCreated()));
}

void TstPaymentOrderPage::readOnlySaveSendsNothing()
{
    OrderFormPage *page = h.open(OrdersRoutes::paymentOrder, QVariantMap{{"number", 12}});
    QVERIFY(page);
    // Read-only until Edit: Save is not offered and a press sends nothing.
    QPushButton *save = saveButton(page->body());
    QVERIFY(save);
    QVERIFY(!save->isEnabled());
    QTest::mouseClick(save, Qt::LeftButton);
    // After the barrier both methods are counted, because a stray save could go out either as an
    // update or as a new order.
    QVERIFY(h.app->requestBarrier());
    QCOMPARE(h.app->server.count("PUT", api("/pay-requests/12")), 0);
    QCOMPARE(h.app->server.count("POST", api("/pay-requests")), 0);

    // After Edit the same press updates the order.
    h.app->server.setRoute("PUT", api("/pay-requests/12"), FakeReply::json(QJsonObject{}));
    QTest::mouseClick(page->body()->chromeBar()->editButton(), Qt::LeftButton);
    // Edit unlocks the form, and the test waits for that before pressing Save, as the button is
    // disabled while the order is read-only.
    QTRY_VERIFY(page->body()->formBlock()->isEnabled());
    QTest::mouseClick(saveButton(page->body()), Qt::LeftButton);
    QTRY_COMPARE(h.app->server.count("PUT", api("/pay-requests/12")), 1);
    QTRY_VERIFY(h.snacks().contains(AppLocalizations::of().infoUpdated()));
}

void TstPaymentOrderPage::openNewKeepsTheLockedAccount()
{
    // The server answers with a bare number here and with an object holding an id in the other
    // create tests. The page must take both as a successful save.
    h.app->server.setRoute("POST", api("/pay-requests"), FakeReply::json(31));
    OrderFormPage *page = fillNewOrder(QStringLiteral("1500"));
    QVERIFY(page);
    OrderFormBody *body = page->body();
    QVERIFY(sheet_test::choose(body->suggestedAccountSelect(), QStringLiteral("Lale")));
    auto *lock = body->findChild<QToolButton *>(QStringLiteral("tfLockButton"));
    QVERIFY(lock);
    QTest::mouseClick(lock, Qt::LeftButton);
    QTRY_VERIFY(page->controller()->accountLocked());
    // While the account is locked its picker is disabled, so the account cannot be changed until
    // it is unlocked.
    QVERIFY(!body->accountSelect()->options().enabled);
    QTest::mouseClick(saveButton(body), Qt::LeftButton);
    QTRY_COMPARE(h.app->server.count("POST", api("/pay-requests")), 1);
    // The emptied beneficiary is the sign that the form has started over after the save. The
    // checks below depend on this wait; before it they could still see the old order.
    QTRY_COMPARE(body->beneficiaryField()->lineEdit()->text(), QString());
    // The form holds a new order again, so the id 31 from the reply is not kept.
    QVERIFY(!page->controller()->id());
    QCOMPARE(page->controller()->accountId(), std::optional<qint64>(44));
    // Both accounts survive the restart, 44 and the suggested 45, while the beneficiary and the
    // amount are cleared.
    QCOMPARE(page->controller()->suggestedAccountId(), std::optional<qint64>(45));
    QCOMPARE(body->amountField()->lineEdit()->text(), QString());
    QVERIFY(body->formBlock()->isEnabled());
}

void TstPaymentOrderPage::savedOrderShownWhenNotOpeningNew()
{
    // The reply names order 12 because the fake server already answers for that order, so the page
    // can load it after the save.
    h.app->server.setRoute("POST", api("/pay-requests"), FakeReply::json(QJsonObject{{"id", 12}}));
    OrderFormPage *page = fillNewOrder(QStringLiteral("1000"));
    QVERIFY(page);
    OrderFormBody *body = page->body();
    // The switch starts on, which is why openNewKeepsTheLockedAccount gets a fresh form without
    // touching it. One press turns it off.
    QTest::mouseClick(body->openNewSwitch()->toggle(), Qt::LeftButton);
    QTRY_VERIFY(!page->controller()->openNewAfterSave());
    QTest::mouseClick(saveButton(body), Qt::LeftButton);
    // The saved order is not shown from what was typed: the page fetches it by the id in the reply
    // and then locks like any stored order.
    QTRY_COMPARE(h.app->server.count("GET", api("/pay-requests/12")), 1);
    QTRY_COMPARE(page->controller()->id(), std::optional<qint64>(12));
    QTRY_VERIFY(!body->formBlock()->isEnabled());
    QVERIFY(page->controller()->readOnly());
}

void TstPaymentOrderPage::printSharesTheServerPage()
{
    // The server's page carries scripts; the copy the desktop opens runs none.
    h.app->server.setRoute("GET", api("/pay-requests/12/print"),
                           FakeReply::raw(print_page::kScripted, 200, "text/html"));
    // Without an order there is nothing to print.
    OrderFormPage *fresh = h.open(OrdersRoutes::paymentOrder);
    QVERIFY(fresh);
    // The method is called directly because the print button is hidden on a new order and cannot
    // be pressed. With no id it must end in a message about the voucher number.
    TestApp::run(fresh->controller()->printVoucher());
    QTRY_VERIFY(h.snacks().contains(AppLocalizations::of().bkVoucherNo()));
    Router::instance().clear();

    OrderFormPage *page = h.open(OrdersRoutes::paymentOrder, QVariantMap{{"number", 12}});
    QVERIFY(page);
    QTest::mouseClick(page->body()->printButton(), Qt::LeftButton);
    QTRY_COMPARE(h.app->plugins.shareSheet->calls.size(), 1);
    QCOMPARE(h.app->server.count("GET", api("/pay-requests/12/print")), 1);
    const QString shared = h.app->plugins.shareSheet->calls.first().paths.first();
    const QString name = QFileInfo(shared).fileName();
    // The digits after the order number are not fixed, so the name is matched by a pattern. The
    // order number and the html ending are the parts that must hold.
    QVERIFY2(QRegularExpression(QStringLiteral("^pay_order_12_\\d+\\.html$")).match(name).hasMatch(), qPrintable(name));
    // Looks at the file that was really handed to the share sheet, not at the server's reply,
    // since the copy is what gets opened.
    const QStringList faults = print_page::faults(shared);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral(", "))));
    QTRY_VERIFY(h.snacks().contains(AppLocalizations::of().dcExported()));
}

void TstPaymentOrderPage::scanUploadViewAndRemoval()
{
    // QTemporaryDir deletes its content when it goes out of scope, so it is held for the whole
    // test and the picked file is still there when the upload reads it.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("scan.pdf"));
    QFile out(file);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write("%PDF-1.4 scan");
    // QFile buffers its writes; closing puts the bytes on disk before the upload opens the same
    // path.
    out.close();
    FakeServer &s = h.app->server;
    // Upload, view and removal share one path and differ only by method, so each needs its own
    // route.
    s.setRoute("POST", api("/pay-requests/12/scan/1"), FakeReply::json(QJsonObject{}));
    s.setRoute("GET", api("/pay-requests/12/scan/1"), FakeReply::raw("%PDF-1.4 scan", 200, "application/pdf"));
    s.setRoute("DELETE", api("/pay-requests/12/scan/1"), FakeReply::json(QJsonObject{}));
    OrderFormPage *page = h.open(OrdersRoutes::paymentOrder, QVariantMap{{"number", 12}});
    QVERIFY(page);
    OrderFormBody *body = page->body();
    // A stored order opens read-only, and its upload button is hidden until Edit is pressed.
    QTest::mouseClick(body->chromeBar()->editButton(), Qt::LeftButton);
    OrderScanSlot *slot = body->scanSlot(1);
    QTRY_VERIFY(slot->uploadButton()->isVisible());
    QCOMPARE(slot->stateLabel()->text(), AppLocalizations::of().ordNoDoc());

    // Cancelled picker: nothing sent, nothing shown.
    const int snacksBefore = h.snackSpy->count();
    // No answer has been given to the fake picker yet, which stands for a user who closes it
    // without choosing a file.
    QTest::mouseClick(slot->uploadButton(), Qt::LeftButton);
    QVERIFY(h.app->requestBarrier());
    QCOMPARE(s.count("POST", api("/pay-requests/12/scan/1")), 0);
    QCOMPARE(h.snackSpy->count(), snacksBefore);
    // The allowed extensions are passed to the picker even when the user then cancels, so this
    // press is enough to check them.
    QCOMPARE(h.app->plugins.filePicker->lastExtensions, OrderScans::acceptedExtensions());

    h.app->plugins.filePicker->nextAnswer = {file};
    QTest::mouseClick(slot->uploadButton(), Qt::LeftButton);
    QTRY_COMPARE(s.count("POST", api("/pay-requests/12/scan/1")), 1);
    // The slot fills only as a result of the upload. The label then changes from the no-document
    // text to the view text, and the buttons used below apply to the stored scan.
    QTRY_VERIFY(slot->present());
    const RecordedRequest upload = s.requests("POST", api("/pay-requests/12/scan/1")).first();
    QVERIFY(upload.header("content-type").startsWith("multipart/form-data"));
    QVERIFY(hasPart(upload.body, "File"));
    QCOMPARE(slot->stateLabel()->text(), AppLocalizations::of().ordView());
    QTRY_VERIFY(h.snacks().contains(AppLocalizations::of().ordUploadSuccess()));

    // A PDF is saved as one.
    QTest::mouseClick(slot->viewButton(), Qt::LeftButton);
    // A viewed scan leaves through the same fake share sheet as a print, so its file can be
    // checked by name.
    QTRY_COMPARE(h.app->plugins.shareSheet->calls.size(), 1);
    const QString viewed = QFileInfo(h.app->plugins.shareSheet->calls.first().paths.first()).fileName();
    QVERIFY2(QRegularExpression(QStringLiteral("^pay_order_12_scan_1_\\d+\\.pdf$")).match(viewed).hasMatch(),
             qPrintable(viewed));

    // Declined removal: the slot stays.
    std::shared_ptr<bool> answered = sheet_test::answerConfirm(false);
    // The answer is already waiting when the dialog opens. The shared flag is what the test waits
    // on, so the zero count below is taken after the question was declined, not before it was
    // asked.
    QTest::mouseClick(slot->deleteButton(), Qt::LeftButton);
    QTRY_VERIFY(*answered);
    QVERIFY(h.app->requestBarrier());
    QCOMPARE(s.count("DELETE", api("/pay-requests/12/scan/1")), 0);
    QVERIFY(slot->present());
    // It asks about the scan it removes.
    const std::shared_ptr<confirm_words::Asked> asked = confirm_words::answerReading(true);
    QTest::mouseClick(slot->deleteButton(), Qt::LeftButton);
    QTRY_VERIFY(asked->answered);
    // The words are joined only for the failure message, so that a wrong question can be read in
    // the log.
    QVERIFY2(asked->words.contains(QStringLiteral("Delete this scan?")), qPrintable(asked->words.join(u'|')));
    QTRY_COMPARE(s.count("DELETE", api("/pay-requests/12/scan/1")), 1);
    QTRY_VERIFY(!slot->present());
}

void TstPaymentOrderPage::businessCardKeepsOneCard()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("card.png"));
    QFile out(file);
    QVERIFY(out.open(QIODevice::WriteOnly));
    // These are the eight signature bytes that open a PNG file, followed by filler; it is not a
    // complete image.
    out.write("\x89PNG\r\n\x1a\n card");
    out.close();
    FakeServer &s = h.app->server;
    // Two rows: the last is the card.
    s.setRoute("GET", api("/cdn/list"),
               FakeReply::json(QJsonArray{QJsonObject{{"id", " c1 "}}, QJsonObject{{"id", "c2"}}}));
    std::optional<QVariantMap> card = TestApp::run(OrderBusinessCard::load(7));
    QVERIFY(card);
    // The first row's id has spaces around it and the second is plain c2, so picking the wrong row
    // would be plain to see.
    QCOMPARE(OrderBusinessCard::cardId(*card), QStringLiteral("c2"));
    const RecordedRequest lookup = s.requests("GET", api("/cdn/list")).first();
    // The lookup is narrowed by table and by record: the 7 passed to load() must come back as
    // RegId.
    QCOMPARE(lookup.query.queryItemValue("EntityTable"), OrderBusinessCard::entityTable());
    QCOMPARE(lookup.query.queryItemValue("RegId"), QStringLiteral("7"));

    // A failed lookup answers none and says nothing.
    s.setRoute("GET", api("/cdn/list"), FakeReply::json(QJsonObject{{"message", "down"}}, 500));
    const int snacksBefore = h.snackSpy->count();
    // A failed lookup gives the caller no value, and the unchanged message count shows that the
    // user is not told.
    QVERIFY(!TestApp::run(OrderBusinessCard::load(7)));
    QCOMPARE(h.snackSpy->count(), snacksBefore);

    // A failed attach leaves the old card.
    h.app->plugins.filePicker->nextAnswer = {file};
    s.setRoute("POST", api("/cdn/attach"), FakeReply::json(QJsonObject{{"message", "too big"}}, 400));
    QObject owner;
    // The reply is an error, so upload() returns no value. The old card c2 is passed in, yet no
    // DELETE may be sent for it; otherwise a refused file would leave no card at all.
    QVERIFY(!TestApp::run(OrderBusinessCard::upload(&owner, QStringLiteral("c2"), 7, {})));
    QCOMPARE(s.count("DELETE", api("/cdn/c2")), 0);
    QTRY_VERIFY(h.snacks().contains(QStringLiteral("too big")));

    // A second card: attached first, then the old one goes.
    s.setRoute("POST", api("/cdn/attach"), FakeReply::json(QJsonObject{{"id", "c3"}}));
    s.setRoute("DELETE", api("/cdn/c2"), FakeReply::json(QJsonObject{}));
    s.setRoute("GET", api("/cdn/list"), FakeReply::json(QJsonArray{QJsonObject{{"id", "c3"}}}));
    // Drops the earlier lookups and the failed attach, so the list compared below holds only the
    // requests of this one upload.
    s.clearRequests();
    h.app->plugins.filePicker->nextAnswer = {file};
    card = TestApp::run(OrderBusinessCard::upload(&owner, QStringLiteral("c2"), 7, {}));
    QVERIFY(card);
    QCOMPARE(OrderBusinessCard::cardId(*card), QStringLiteral("c3"));
    // Collects every request in the order the server received it: attach, delete, list. Comparing
    // the whole list also fails on an extra call, which separate counts could miss.
    QStringList order;
    for (const RecordedRequest &r : s.requests())
        order << QString::fromLatin1(r.method) + u' ' + r.path;
    QCOMPARE(order, (QStringList{"POST " + api("/cdn/attach"), "DELETE " + api("/cdn/c2"), "GET " + api("/cdn/list")}));
    const QByteArray attach = s.requests("POST", api("/cdn/attach")).first().body;
    QVERIFY(hasPart(attach, "File") && hasPart(attach, "EntityTable") && hasPart(attach, "RegId"));
    // Compares positions in the raw body: the file part must come before the table part, so the
    // order in which the parts are added matters.
    QVERIFY(attach.indexOf("name=\"File\"") < attach.indexOf("name=\"EntityTable\""));

    // Viewed: saved with the extension its bytes show.
    s.setRoute("GET", api("/cdn/view/c3"), FakeReply::raw("\x89PNG\r\n\x1a\n card", 200, "image/png"));
    TestApp::run(OrderBusinessCard::view(QStringLiteral("c3")));
    QCOMPARE(h.app->plugins.shareSheet->calls.size(), 1);
    const QString viewed = QFileInfo(h.app->plugins.shareSheet->calls.first().paths.first()).fileName();
    // The part between the id and the ending varies, so only the start and the extension are
    // compared. The png ending must hold although the id c3 carries no file type.
    QVERIFY2(viewed.startsWith("business_card_c3_") && viewed.endsWith(".png"), qPrintable(viewed));
}

// Creates the main function with the application object the widgets need and runs the private
// slots. The moc include after it is required because the Q_OBJECT class is declared in a source
// file rather than a header.
QTEST_MAIN(TstPaymentOrderPage)
#include "tst_payment_order_page.moc"
