// The receive order page with real widgets, opened by its route against the
// fake server: what it shares with the payment order on the receive side,
// VAT, the business card and the body it saves.

#include "l10n/app_localizations.h"
#include "order_page_harness.h"
#include "presentation/pages/orders/common/order_scan_slot.h"
#include "presentation/route_names/orders_route_names.h"
#include "presentation/pages/orders/receive_order/receive_order_controller.h"
#include "presentation/shared/voucher/voucher_frame_bar.h"
#include "presentation/shared/voucher/voucher_save_bar.h"
#include "presentation/shared/fields/amount_field.h"
#include "presentation/shared/orders/order_settle_form.h"
#include "presentation/shared/orders/order_settle_sheet.h"
#include "presentation/widgets/custom_button.h"
#include "presentation/widgets/fields/system_switch_tile.h"
#include "presentation/widgets/fields/toggle_switch.h"
#include "confirm_words.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

namespace {
// Looks the save button up by its object name ccSave inside the form's action row, so the name has
// to stay in step with the widget. Returns null when no such child exists.
QPushButton *saveButton(OrderFormBody *body)
{
    CustomButton *save = body->formActions()->findChild<CustomButton *>(QStringLiteral("ccSave"));
    return save ? save->button() : nullptr;
}

// The cast gives null when the route built a page with some other controller type, so a case that
// checks the result also proves that the receive route led to the receive side.
ReceiveOrderController *receiveController(OrderFormPage *page)
{
    return qobject_cast<ReceiveOrderController *>(page->controller());
}

// Receive request 12 as the server sends it; extra keys replace its own.
QJsonObject receiveOrder(const QJsonObject &extra = {})
{
    // The harness's order carries what both order kinds share; the VAT and the card's file id are
    // added for this side. File id 9 is a plain field of the record and has nothing to do with the
    // card list, which the cases answer separately.
    QJsonObject record = OrderPageHarness::order({{"vat", 1.5}, {"businessCardFileId", 9}});
    // Insert replaces a value under an existing key, so passing {"id", 13} yields the same order
    // renumbered, not a second id.
    for (auto it = extra.begin(); it != extra.end(); ++it)
        record.insert(it.key(), it.value());
    return record;
}
} // namespace

// One harness serves all the cases: it is started once, and init brings the session and the two
// default routes back before each case or data row, so a case sets just what differs. Each slot
// ending in _data fills the rows that the slot of the same name reads with QFETCH by column name.
class TstReceiveOrderPage : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Numbers are compared as text further down, such as "1.5" in the VAT field. Fixing the
        // default locale before the harness starts keeps the decimal point from depending on the
        // machine.
        QLocale::setDefault(QLocale(QStringLiteral("en_US")));
        h.start();
    }
    void init()
    {
        // The reset comes first and the routes after it. Order 12 is served and the card list is
        // empty, so unless a case replaces the list before it opens the page, the order has no
        // card.
        h.reset();
        h.app->server.setRoute("GET", api("/receive-requests/12"), FakeReply::json(receiveOrder()));
        h.app->server.setRoute("GET", api("/cdn/list"), FakeReply::json(QJsonArray{}));
    }
    void cleanupTestCase() { h.tearDown(); }

    void prefillTakesTheCurrencyFromCryOnly_data();
    void prefillTakesTheCurrencyFromCryOnly();
    void loadedOrderShowsVatAndItsCard_data();
    void loadedOrderShowsVatAndItsCard();
    void newOrderSendsTheReceiveBody_data();
    void newOrderSendsTheReceiveBody();
    void uploadedCardKeepsTheFileIdSent();
    void replacedCardSaysWhatBecameOfTheOldOne_data();
    void replacedCardSaysWhatBecameOfTheOldOne();
    void newerLoadWinsOverAnOlderOne();
    void settleOpensTheReceiveSide();

private:
    OrderPageHarness h;
};

// A prefill may carry the currency under two keys, and just "cry" counts. With currencyId 3 alone
// the page must fall back to currency 1, once as the base currency and once as the first in the
// list; with cry 3 beside currencyId 2 it must take 3.
void TstReceiveOrderPage::prefillTakesTheCurrencyFromCryOnly_data()
{
    QTest::addColumn<QVariantMap>("prefill");
    QTest::addColumn<bool>("baseCurrency");
    QTest::addColumn<qint64>("currency");
    QTest::newRow("currencyId only: base") << QVariantMap{{"currencyId", 3}} << true << qint64(1);
    QTest::newRow("currencyId only: first") << QVariantMap{{"currencyId", 3}} << false << qint64(1);
    QTest::newRow("cry") << QVariantMap{{"cry", 3}, {"currencyId", 2}} << true << qint64(3);
}

void TstReceiveOrderPage::prefillTakesTheCurrencyFromCryOnly()
{
    QFETCH(QVariantMap, prefill);
    QFETCH(bool, baseCurrency);
    QFETCH(qint64, currency);
    if (!baseCurrency) {
        // An empty profile in place of the signed-in one takes the base currency away, which
        // leaves the first listed currency, id 1, as the fallback. Profile and route both have to
        // be in place before the page opens.
        getIt.get<PermissionService>()->profile = UserProfileDto();
        // The first currency is not the base one here.
        h.app->server.setRoute("GET", api("/currencies"),
                               FakeReply::json(QJsonArray{QJsonObject{{"id", 1}, {"symbol", "AED"}},
                                                          QJsonObject{{"id", 3}, {"symbol", "EUR"}}}));
    }
    // The spaces check that the name is trimmed on its way into the field, and the amount goes in
    // as a number to check that it comes out as the plain text 700.
    prefill.insert("beneficiary", " Ali ");
    prefill.insert("amount", 700);
    OrderFormPage *page = h.open(OrdersRoutes::receiveOrder, QVariantMap{{"prefill", prefill}});
    QVERIFY(page);
    QVERIFY(receiveController(page));
    QCOMPARE(page->controller()->currencyId(), std::optional<qint64>(currency));
    QCOMPARE(page->body()->beneficiaryField()->lineEdit()->text(), QStringLiteral("Ali"));
    QCOMPARE(page->body()->amountField()->lineEdit()->text(), QStringLiteral("700"));
    // Focus may arrive after the page counts as open, so this polls. The cursor belongs in the
    // order number field even when the prefill has filled other fields.
    QTRY_COMPARE(page->body()->window()->focusWidget(), page->body()->chromeBar()->numberField()->lineEdit());
}

// The card's id is sent with spaces around it, so the row with a card also checks trimming: " c7 "
// must be held as "c7".
void TstReceiveOrderPage::loadedOrderShowsVatAndItsCard_data()
{
    QTest::addColumn<QJsonArray>("cards");
    QTest::addColumn<bool>("present");
    QTest::newRow("no card") << QJsonArray{} << false;
    QTest::newRow("a card") << QJsonArray{QJsonObject{{"id", " c7 "}}} << true;
}

void TstReceiveOrderPage::loadedOrderShowsVatAndItsCard()
{
    QFETCH(QJsonArray, cards);
    QFETCH(bool, present);
    h.app->server.setRoute("GET", api("/cdn/list"), FakeReply::json(cards));
    OrderFormPage *page = h.open(OrdersRoutes::receiveOrder, QVariantMap{{"number", 12}});
    QVERIFY(page);
    OrderFormBody *body = page->body();
    ReceiveOrderController *c = receiveController(page);
    QVERIFY(c);
    // Checked without polling: one read of the order and one card lookup must already be done when
    // the page comes back from open.
    QCOMPARE(h.app->server.count("GET", api("/receive-requests/12")), 1);
    // The card is looked up before the load counts as finished.
    QCOMPARE(h.app->server.count("GET", api("/cdn/list")), 1);
    // The card is searched for by the order's own number, 12, not by the file id 9 in the record.
    QCOMPARE(h.app->server.requests("GET", api("/cdn/list")).first().query.queryItemValue("RegId"),
             QStringLiteral("12"));
    // The card id comes from the list and the file id from the order. In the row without a card
    // the first is empty while the second is still 9, so neither may be derived from the other.
    QCOMPARE(c->businessCardId(), present ? std::optional<QString>(QStringLiteral("c7")) : std::nullopt);
    QCOMPARE(c->businessCardFileId(), std::optional<qint64>(9));
    QCOMPARE(body->vatField()->lineEdit()->text(), QStringLiteral("1.5"));
    QCOMPARE(body->commissionField()->lineEdit()->text(), QString());
    // No payment-only parts.
    QVERIFY(!body->preferredPaymentDropdown());
    // The payment-only parts must be absent, not just hidden: the accessors return null and the
    // search by object name finds nothing.
    QVERIFY(!body->payableSwitch());
    QVERIFY(!body->findChild<QWidget *>(QStringLiteral("orderBankDetails")));
    QVERIFY(!body->findChild<QWidget *>(QStringLiteral("orderBeneficiaryCity")));
    QVERIFY(body->businessCardBlock()->isVisible());
    OrderScanSlot *slot = body->businessCardSlot();
    QCOMPARE(slot->present(), present);
    // isVisibleTo asks whether the button would show inside the body, so the answer depends on the
    // slot's own state and not on whether the window is on screen.
    QCOMPARE(slot->viewButton()->isVisibleTo(body), present);
    // Read-only: nothing to upload until Edit.
    QVERIFY(!slot->uploadButton()->isVisibleTo(body));
    QTest::mouseClick(body->chromeBar()->editButton(), Qt::LeftButton);
    // The form block becoming enabled is the sign that Edit has taken effect; the buttons are
    // compared after that. From then on the slot offers upload without a card and delete with one,
    // not both.
    QTRY_VERIFY(body->formBlock()->isEnabled());
    QCOMPARE(slot->uploadButton()->isVisibleTo(body), !present);
    QCOMPARE(slot->deleteButton()->isVisibleTo(body), present);

    // New clears the card and hides its block.
    QTest::mouseClick(body->chromeBar()->newButton(), Qt::LeftButton);
    // The order's id going away marks the form as new. By then card id, file id and VAT must be
    // gone too, or the next order would be saved with those of order 12.
    QTRY_VERIFY(!c->id());
    QVERIFY(!c->businessCardId());
    QVERIFY(!c->businessCardFileId());
    QCOMPARE(body->vatField()->lineEdit()->text(), QString());
    QVERIFY(!body->businessCardBlock()->isVisible());
}

// The expected texts are pieces of the raw JSON. The comma closes the number, so "commission":5,
// matches neither 5.5 nor a quoted "5". Blank fields are sent as 0, not as null or an empty
// string.
void TstReceiveOrderPage::newOrderSendsTheReceiveBody_data()
{
    QTest::addColumn<QString>("commission");
    QTest::addColumn<QString>("vat");
    QTest::addColumn<QByteArray>("commissionText");
    QTest::addColumn<QByteArray>("vatText");
    QTest::newRow("whole and real") << "5" << "2.5" << QByteArray("\"commission\":5,") << QByteArray("\"vat\":2.5");
    QTest::newRow("blank") << "" << "" << QByteArray("\"commission\":0,") << QByteArray("\"vat\":0");
}

void TstReceiveOrderPage::newOrderSendsTheReceiveBody()
{
    QFETCH(QString, commission);
    QFETCH(QString, vat);
    QFETCH(QByteArray, commissionText);
    QFETCH(QByteArray, vatText);
    h.app->server.setRoute("POST", api("/receive-requests"), FakeReply::json(QJsonObject{{"id", 31}}));
    OrderFormPage *page = h.open(OrdersRoutes::receiveOrder);
    QVERIFY(page);
    OrderFormBody *body = page->body();
    // A new order has no number yet to look a card up by, so the card block stays hidden.
    QVERIFY(!body->businessCardBlock()->isVisible());
    // The two choices come back as ids in the body: Karim as onAccoutAid 44 and USD as cry 2. The
    // spaces typed around the beneficiary must not come back.
    QVERIFY(sheet_test::choose(body->accountSelect(), QStringLiteral("Karim")));
    QVERIFY(sheet_test::choose(body->currencySelect(), QStringLiteral("USD")));
    OrderPageHarness::type(body->beneficiaryField(), QStringLiteral(" Ali "));
    OrderPageHarness::type(body->amountField(), QStringLiteral("1500"));
    OrderPageHarness::type(body->commissionField(), commission);
    OrderPageHarness::type(body->vatField(), vat);
    // Ticked in this order, sent in this order.
    body->referBoxes().last()->click();
    // The last box stands for user 5 and the first for user 4, so clicking last then first must
    // give [5, 4]. A list sorted by id or by position would give [4, 5].
    body->referBoxes().first()->click();
    QTest::mouseClick(saveButton(body), Qt::LeftButton);
    QTRY_COMPARE(h.app->server.count("POST", api("/receive-requests")), 1);
    // Both order kinds share this form, so the save is also checked not to have gone to the
    // payment side.
    QCOMPARE(h.app->server.count("POST", api("/pay-requests")), 0);
    const RecordedRequest request = h.app->server.requests("POST", api("/receive-requests")).first();
    const QJsonObject sent = request.json().toObject();
    QStringList keys = sent.keys();
    keys.sort();
    // The whole set of 24 keys is compared, so an added key fails as well as a missing one. The
    // spellings refrence and onAccoutAid are the names on the wire and must stay as they are. Both
    // lists are sorted because the order of keys carries no meaning.
    QStringList expected{"period",      "brid",        "refrence",          "onAccoutAid",    "beneficiary",
                         "amount",      "cry",         "remark",            "remarkSecret",   "cashId",
                         "valueDate",   "valueDateShow", "isOwner",         "identityId",     "dateShow",
                         "date",        "time",        "commission",        "vat",            "revenue",
                         "revenueCry",  "suggestedAccAid", "businessCardFileId", "referToUserIds"};
    expected.sort();
    QCOMPARE(keys, expected);
    QCOMPARE(sent.value("period").toInt(), 1);
    QCOMPARE(sent.value("onAccoutAid").toInt(), 44);
    QCOMPARE(sent.value("beneficiary").toString(), QStringLiteral("Ali"));
    QCOMPARE(sent.value("cry").toInt(), 2);
    // No currency was chosen for the revenue; it follows the order's currency, 2.
    QCOMPARE(sent.value("revenueCry").toInt(), 2);
    // Searched in the raw bytes because parsing would hide the form of the number: a quoted "1500"
    // must not pass.
    QVERIFY(request.body.contains("\"amount\":1500"));
    QVERIFY2(request.body.contains(commissionText), request.body.constData());
    QVERIFY2(request.body.contains(vatText), request.body.constData());
    // The default of -1 tells a sent zero from a missing key or one that holds no number; with
    // toInt's usual default of 0 all of them would look alike.
    QCOMPARE(sent.value("cashId").toInt(-1), 0);
    QCOMPARE(sent.value("isOwner").toInt(-1), 0);
    QCOMPARE(sent.value("revenue").toInt(-1), 0);
    // isNull is false for a key that is absent, so these two lines ask for an explicit null in the
    // body.
    QVERIFY(sent.value("suggestedAccAid").isNull());
    QVERIFY(sent.value("businessCardFileId").isNull());
    QCOMPARE(sent.value("referToUserIds").toArray(), (QJsonArray{5, 4}));
    // Eight characters is the length of a time with seconds, as in 09:05:00.
    QCOMPARE(sent.value("time").toString().size(), 8);
    QTRY_VERIFY(h.snacks().contains(AppLocalizations::of().homeCreated()));
}

// Follows one card through its life on order 12: uploaded as c8, left out of the saved body, then
// removed after a second Edit. The card list is empty when the page opens, because the slot shows
// its upload button just when there is no card.
void TstReceiveOrderPage::uploadedCardKeepsTheFileIdSent()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("card.png"));
    QFile out(file);
    QVERIFY(out.open(QIODevice::WriteOnly));
    // The file begins with the PNG signature, so it passes as an image by content as well as by
    // name. It must be closed before the picker hands it out, or the bytes could still sit in the
    // buffer.
    out.write("\x89PNG\r\n\x1a\n card");
    out.close();
    FakeServer &s = h.app->server;
    s.setRoute("POST", api("/cdn/attach"), FakeReply::json(QJsonObject{{"id", "c8"}}));
    s.setRoute("PUT", api("/receive-requests/12"), FakeReply::json(QJsonObject{}));
    s.setRoute("DELETE", api("/cdn/c8"), FakeReply::json(QJsonObject{}));
    OrderFormPage *page = h.open(OrdersRoutes::receiveOrder, QVariantMap{{"number", 12}});
    QVERIFY(page);
    OrderFormBody *body = page->body();
    ReceiveOrderController *c = receiveController(page);
    QTest::mouseClick(body->chromeBar()->editButton(), Qt::LeftButton);
    OrderScanSlot *slot = body->businessCardSlot();
    QTRY_VERIFY(slot->uploadButton()->isVisible());
    // The picker's answer has to be waiting before the click that asks for it. The list is
    // switched here too, after the first load has read it empty, so that a lookup after the upload
    // finds c8.
    h.app->plugins.filePicker->nextAnswer = {file};
    s.setRoute("GET", api("/cdn/list"), FakeReply::json(QJsonArray{QJsonObject{{"id", "c8"}}}));
    QTest::mouseClick(slot->uploadButton(), Qt::LeftButton);
    QTRY_VERIFY(slot->present());
    QCOMPARE(c->businessCardId(), std::optional<QString>(QStringLiteral("c8")));
    QCOMPARE(s.count("POST", api("/cdn/attach")), 1);

    // With this switch on, saving would move on to a new order. Turned off, order 12 stays on the
    // page and its card can be removed later in the case.
    QTest::mouseClick(body->openNewSwitch()->toggle(), Qt::LeftButton);
    QTRY_VERIFY(!c->openNewAfterSave());
    // The saved order is read back; until it is in, Edit would let its
    // answer overwrite what the user changes.
    FakeHold reread = s.hold("GET", api("/receive-requests/12"));
    QTest::mouseClick(saveButton(body), Qt::LeftButton);
    QTRY_COMPARE(s.count("PUT", api("/receive-requests/12")), 1);
    // The read after the save is now held back, so Edit can be checked as hidden at a moment when
    // that answer is certainly still missing.
    QTRY_COMPARE(reread.caught(), 1);
    QVERIFY(!body->chromeBar()->editButton()->isVisible());
    reread.release();
    const QJsonObject sent = s.requests("PUT", api("/receive-requests/12")).first().json().toObject();
    // The upload gave the card the id c8, yet the body still carries the 9 that came with the
    // order. The 24 keys are the same number that a new order sends.
    QCOMPARE(sent.value("businessCardFileId").toInt(), 9);
    QCOMPARE(sent.keys().size(), 24);

    // Removing the card after Edit again.
    QTRY_VERIFY(body->chromeBar()->editButton()->isVisible());
    QTest::mouseClick(body->chromeBar()->editButton(), Qt::LeftButton);
    QTRY_VERIFY(slot->deleteButton()->isVisible());
    // It asks about the card it removes.
    const std::shared_ptr<confirm_words::Asked> asked = confirm_words::answerReading(true);
    // The answer to the question is armed on the line before, since the click is what brings the
    // question up. Its words are recorded so that they can be checked afterwards.
    QTest::mouseClick(slot->deleteButton(), Qt::LeftButton);
    QTRY_VERIFY(asked->answered);
    QVERIFY2(asked->words.contains(QStringLiteral("Delete this business card?")), qPrintable(asked->words.join(u'|')));
    QTRY_COMPARE(s.count("DELETE", api("/cdn/c8")), 1);
    // The list route still answers c8, so the slot has to empty because the delete succeeded; a
    // new lookup would bring the card back.
    QTRY_VERIFY(!slot->present());
    QVERIFY(!c->businessCardId());
}

// Each row gives the answer to the old card's DELETE, a message that must appear and one that must
// not. An empty notTold skips the second check. The refused row expects the id of the card left
// behind, c1, and the server's own words, Disk busy.
void TstReceiveOrderPage::replacedCardSaysWhatBecameOfTheOldOne_data()
{
    QTest::addColumn<int>("deleteStatus");
    QTest::addColumn<QString>("told");
    QTest::addColumn<QString>("notTold");
    QTest::newRow("old card deleted") << 200 << QStringLiteral("Uploaded successfully") << QString();
    QTest::newRow("old card's delete refused")
        << 500
        << QStringLiteral("The new business card is uploaded, but the previous one (c1) is still on the server: Disk busy")
        << QStringLiteral("Uploaded successfully");
}

// A new card for an order that has one: attached first, then the old one's
// DELETE on the form's write path; when it fails the user reads which card
// stayed, and the new one is shown.
void TstReceiveOrderPage::replacedCardSaysWhatBecameOfTheOldOne()
{
    QFETCH(int, deleteStatus);
    QFETCH(QString, told);
    QFETCH(QString, notTold);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("card.png"));
    QFile out(file);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write("\x89PNG\r\n\x1a\n card");
    out.close();
    FakeServer &s = h.app->server;
    // The order opens with card c1 in place; the answers for attaching c2 and deleting c1 are
    // ready before anything asks for them.
    s.setRoute("GET", api("/cdn/list"), FakeReply::json(QJsonArray{QJsonObject{{"id", "c1"}}}));
    s.setRoute("POST", api("/cdn/attach"), FakeReply::json(QJsonObject{{"id", "c2"}}));
    s.setRoute("DELETE", api("/cdn/c1"),
               deleteStatus == 200 ? FakeReply::json(QJsonObject{})
                                   : FakeReply::json(QJsonObject{{"message", "Disk busy"}}, deleteStatus));
    OrderFormPage *page = h.open(OrdersRoutes::receiveOrder, QVariantMap{{"number", 12}});
    QVERIFY(page);
    ReceiveOrderController *c = receiveController(page);
    QTest::mouseClick(page->body()->chromeBar()->editButton(), Qt::LeftButton);
    OrderScanSlot *slot = page->body()->businessCardSlot();
    QTRY_VERIFY(slot->deleteButton()->isVisible());
    QCOMPARE(c->businessCardId(), std::optional<QString>(QStringLiteral("c1")));
    // The list after: the new card last, the old one beside it unless it went.
    s.setRoute("GET", api("/cdn/list"),
               FakeReply::json(deleteStatus == 200 ? QJsonArray{QJsonObject{{"id", "c2"}}}
                                                   : QJsonArray{QJsonObject{{"id", "c1"}}, QJsonObject{{"id", "c2"}}}));
    h.app->plugins.filePicker->nextAnswer = {file};
    // Started on the controller because the slot shows no upload button while it has a card. The
    // run waits for the whole upload, which is why the two counts below need no polling.
    TestApp::run(c->uploadBusinessCard());
    QCOMPARE(s.count("POST", api("/cdn/attach")), 1);
    QCOMPARE(s.count("DELETE", api("/cdn/c1")), 1);
    QTRY_VERIFY2(h.snacks().contains(told), qPrintable(h.snacks().join(u'|')));
    if (!notTold.isEmpty())
        QVERIFY2(!h.snacks().contains(notTold), qPrintable(h.snacks().join(u'|')));
    // The new card is the order's card either way.
    QCOMPARE(c->businessCardId(), std::optional<QString>(QStringLiteral("c2")));
    QVERIFY(slot->present());
    // The barrier gives a late request time to arrive before the second count: a refused delete
    // must not be tried again.
    QVERIFY(h.app->requestBarrier());
    QCOMPARE(s.count("DELETE", api("/cdn/c1")), 1);
}

// Order 12 is asked for first but answered last. The page has to stay on 13, the order asked for
// later, whatever the order in which the answers come in.
void TstReceiveOrderPage::newerLoadWinsOverAnOlderOne()
{
    FakeServer &s = h.app->server;
    s.setRoute("GET", api("/receive-requests/13"), FakeReply::json(receiveOrder({{"id", 13}, {"beneficiary", "Reza"}})));
    OrderFormPage *page = h.open(OrdersRoutes::receiveOrder);
    QVERIFY(page);
    OrderFormBody *body = page->body();
    {
        // The hold lives as long as this block, and the block ends after 13 is on the page, so the
        // answer for 12 arrives as the late one.
        FakeHold held = s.hold("GET", api("/receive-requests/12"));
        QLineEdit *number = body->chromeBar()->numberField()->lineEdit();
        number->setFocus();
        QTest::keyClicks(number, QStringLiteral("12"));
        QTest::mouseClick(body->chromeBar()->loadButton(), Qt::LeftButton);
        QTRY_COMPARE(held.caught(), 1);
        // Selecting the text first makes the typed 13 replace the 12; without it the field would
        // read 1213.
        number->selectAll();
        QTest::keyClicks(number, QStringLiteral("13"));
        QTest::mouseClick(body->chromeBar()->loadButton(), Qt::LeftButton);
        QTRY_COMPARE(page->controller()->id(), std::optional<qint64>(13));
    }
    // The barriers around the count let the late answer for 12 get through before the page is
    // checked. Without them the last two comparisons could pass simply because it had not arrived
    // yet.
    QVERIFY(h.app->requestBarrier());
    QTRY_COMPARE(s.count("GET", api("/receive-requests/12")), 1);
    QVERIFY(h.app->requestBarrier());
    QCOMPARE(page->controller()->id(), std::optional<qint64>(13));
    QCOMPARE(body->beneficiaryField()->lineEdit()->text(), QStringLiteral("Reza"));
}

// Opens the order twice, first with the settle action restricted and then with it free, and
// settles it in the second page down to the request that is sent.
void TstReceiveOrderPage::settleOpensTheReceiveSide()
{
    h.app->server.setRoute("POST", api("/receive-requests/12/receive"), FakeReply::json(QJsonObject{}));
    // Settling is the receive register's right.
    PermissionGate::setLevelLookup([](const QString &resource, const QString &action) {
        // Level 2 for this one action, with 0 for the rest, must be enough to leave the settle
        // button out. The lookup is set before the page opens so that the page is built under it.
        return resource == QLatin1String("listOfReceiveOrders") && action == QLatin1String("receive") ? 2 : 0;
    });
    OrderFormPage *page = h.open(OrdersRoutes::receiveOrder, QVariantMap{{"number", 12}});
    QVERIFY(page);
    QVERIFY(!page->body()->settleButton());
    // The first page is closed so that the next open builds a new one with its button. The lookup
    // is shared by the whole program, so it is also put back here for the cases that follow.
    Router::instance().clear();
    PermissionGate::setLevelLookup({});
    page = h.open(OrdersRoutes::receiveOrder, QVariantMap{{"number", 12}});
    QVERIFY(page);
    QVERIFY(page->body()->settleButton());
    // The order has been read by both pages so far, so the reload after settling is counted from
    // here and not from zero.
    const int loads = h.app->server.count("GET", api("/receive-requests/12"));
    QTest::mouseClick(page->body()->settleButton()->button(), Qt::LeftButton);
    OrderSettleSheet *sheet = sheet_test::waitFor<OrderSettleSheet>();
    QVERIFY(sheet);
    QCOMPARE(sheet->titleLabel()->text(), AppLocalizations::of().ordSettleReceive());
    QCOMPARE(sheet->form()->path(), QStringLiteral("/receive-requests/12/receive"));
    RemittSettlementsSheet *lines = OrderPageHarness::openLines(sheet->settlementSection());
    QVERIFY(lines);
    QVERIFY(OrderPageHarness::addLine(lines, RemittSettleTab::cash, QStringLiteral("1000")));
    QTest::mouseClick(lines->saveButton(), Qt::LeftButton);
    // The lines sheet lies over the settle sheet; it has to close before the outer save button is
    // clicked.
    QTRY_VERIFY(!sheet->settlementSection()->openSheet());
    QTest::mouseClick(sheet->saveButton(), Qt::LeftButton);
    QTRY_COMPARE(h.app->server.count("POST", api("/receive-requests/12/receive")), 1);
    const QJsonObject sent =
        h.app->server.requests("POST", api("/receive-requests/12/receive")).first().json().toObject();
    // Both sides use the same settle form, and the name of the type key is what tells them apart
    // in the body.
    QVERIFY(sent.contains("receiveType"));
    QVERIFY(!sent.contains("payType"));
    // Taken: the form reads the order again.
    QTRY_COMPARE(h.app->server.count("GET", api("/receive-requests/12")), loads + 1);
}

// The class with Q_OBJECT is declared in this .cpp, so its generated moc code has to be included
// at the end, after the class is complete.
QTEST_MAIN(TstReceiveOrderPage)
#include "tst_receive_order_page.moc"
