// The opening-balance rail and the customer banks sheet over the fake server:
// what they send, what they show and what they refuse.

#include "core/container/get_it.h"
#include "l10n/app_localizations.h"
#include "presentation/shared/customers/customer_banks_controller.h"
#include "presentation/shared/customers/customer_banks_sheet.h"
#include "presentation/shared/customers/customer_opening_balance_rail.h"
#include "presentation/shared/customers/customer_opening_balance_rail_controller.h"
#include "presentation/shared/fields/lookup_select.h"
#include "presentation/widgets/custom_button.h"
#include "presentation/widgets/fields/system_switch_tile.h"
#include "presentation/widgets/fields/system_text_field.h"
#include "presentation/widgets/fields/toggle_switch.h"
#include "presentation/widgets/list/model_rows_column.h"
#include "presentation/widgets/list/record_cards_model.h"
#include "presentation/widgets/list/record_list_area.h"
#include "presentation/widgets/overlays/snack_bar_host.h"
#include "presentation/widgets/utils.h"
#include "sheet_test_helpers.h"
#include "test_app.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

namespace {
// Routes and recorded requests are matched by full path, so the prefix is added in one place:
// "/customer-banks" becomes "/api/v1/customer-banks".
QString partsApi(const QString &path)
{
    return QStringLiteral("/api/v1") + path;
}

// An array stays an array and everything else goes through doc.object(). Text that does not parse
// therefore gives an empty object, not an error, so a slip in a raw string below shows up as an
// empty answer.
QJsonValue json(const QByteArray &text)
{
    const QJsonDocument doc = QJsonDocument::fromJson(text);
    return doc.isArray() ? QJsonValue(doc.array()) : QJsonValue(doc.object());
}

// Requests whose path starts with prefix, of any method when method is "*".
int countUnder(const FakeServer &server, const QByteArray &method, const QString &prefix)
{
    int found = 0;
    // The ?: takes the whole && expression as its condition, so a request adds 1 only when method
    // and path both match. Callers pass a prefix ending in "/", which counts requests for single
    // records and leaves out the collection path itself.
    for (const RecordedRequest &request : server.requests())
        found += (method == "*" || request.method == method) && request.path.startsWith(prefix) ? 1 : 0;
    return found;
}

// Types into an amount field as a user would; text the field would refuse
// (group separators) is put in its model, where the field shows it.
void enterAmount(QWidget *field, TextController *model, const QString &text)
{
    // The cast is unchecked, so the widget passed in must be a SystemTextField.
    auto *amount = static_cast<SystemTextField *>(field);
    if (text.contains(QLatin1Char(','))) {
        model->setText(text);
        // A failed QCOMPARE returns from this helper only. The calling test runs on, although the
        // failure is recorded.
        QCOMPARE(amount->lineEdit()->text(), text);
        return;
    }
    // Selecting first makes the typed keys replace what the field holds. Typed after a "0" already
    // there, the text would be added to it instead.
    amount->lineEdit()->selectAll();
    QTest::keyClicks(amount->lineEdit(), text);
}

// Takes the POST as it stands; the GET and DELETE requests append "/" and an id.
const QString kBalances = partsApi(QStringLiteral("/trans/opening-balances"));
const QString kBanks = partsApi(QStringLiteral("/customer-banks"));
} // namespace

// One TestApp and one root widget serve the whole run, while the server state, the message spy and
// the widget under test are renewed for each case. A slot ending in _data supplies the rows for
// the slot of the same name, and init() and cleanup() run around every row.
class TstCustomerSharedParts : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    // The last cleanup() has already deleted m_shown, so no rail outlives the app object.
    void cleanupTestCase() { m_app.reset(); }

    void railSendsTheNetBalance_data();
    void railSendsTheNetBalance();
    void railRefusesWithoutANet_data();
    void railRefusesWithoutANet();
    void railRowWithoutIdSelectsButIsNotDeleted();
    void railDeletesTheChosenRowAfterAsking();
    void railShowsDashForNoBalances_data();
    void railShowsDashForNoBalances();
    void railSlotGivesANewAccountAFreshRail();

    void sheetNeedsASavedAccount();
    void sheetListsOnlyItsAccount();
    void sheetDefaultBadge_data();
    void sheetDefaultBadge();
    void pickModeHandsTheRowBack_data();
    void pickModeHandsTheRowBack();
    void sheetRefusesABlankBankName();
    void sheetEditSendsAllKeys();
    void sheetSetsTheDefault();
    void sheetCancelSendsNothing();

private:
    CustomerOpeningBalanceRail *newRail(qint64 aId, bool saved);
    CustomerBanksSheet *openSheet(bool pickMode, QCoro::Task<std::optional<QVariantMap>> *running);
    QStringList snacks() const;
    void pressCardButton(RecordListArea *area, int row, const QString &id);

    std::unique_ptr<TestApp> m_app;
    // Shown once for the whole run. It is the parent of the rails and the anchor the sheets are
    // opened from.
    QWidget m_root;
    std::unique_ptr<QSignalSpy> m_snacks;
    // A QPointer turns null when the widget is destroyed elsewhere, so deleting it in cleanup()
    // cannot hit a dead object, and deleting null does nothing.
    QPointer<QWidget> m_shown;
};

void TstCustomerSharedParts::initTestCase()
{
    // Code that default-constructs a QLocale gets en_US from here on, whatever the machine uses.
    // The cases rely on the comma as group separator, as in "1,500". It is set before TestApp is
    // built so that start-up sees it too.
    QLocale::setDefault(QLocale(QStringLiteral("en_US")));
    m_app = std::make_unique<TestApp>();
    new QVBoxLayout(&m_root);
    m_root.resize(900, 1000);
    // isVisible() is true for a child only when its ancestors are shown as well, so the visibility
    // checks in the cases depend on this call.
    m_root.show();
    // init() connects its spy to SnackBarHost::instance(), so the host must be installed before
    // the first case starts.
    Utils::installSnackBarHost(&m_root);
}

void TstCustomerSharedParts::init()
{
    // The cases compare exact request counts, so the server is reset before each one, and the
    // default routes are set after that.
    m_app->server.reset();
    m_app->signIn();
    Utils::resetForTest();
    // A new spy for each case keeps old messages out. The cases ask only whether a text is
    // contained, so a message left from an earlier case would satisfy them wrongly.
    m_snacks = std::make_unique<QSignalSpy>(SnackBarHost::instance(), &SnackBarHost::shown);
    m_app->server.setRoute("GET", partsApi(QStringLiteral("/currencies")),
                           FakeReply::json(json(R"([{"id":3,"symbol":"USD","roundTo":2},{"id":4,"symbol":"EUR"}])")));
    // Account 57 starts without balances. A case that needs rows sets this route again before it
    // builds the rail, since the rail loads on its own.
    m_app->server.setRoute("GET", kBalances + QStringLiteral("/57"), FakeReply::json(QJsonArray()));
    m_app->server.setRoute("POST", kBalances, FakeReply::json(QJsonObject{}));
    // Of the three rows only the first belongs to account 1001, which openSheet() asks for. The
    // second has another account and the third has none, so both must be left out by the sheet.
    m_app->server.setRoute("GET", kBanks,
                           FakeReply::json(json(R"([{"id":5,"aid":1001,"bname":"Saderat","bnumber":"N-1","owner":"Omid",
                                                     "bcard":"C","branch":"Main","branchNo":"77","swift":"SW","selected":false},
                                                    {"id":6,"aid":2,"bname":"Other"},
                                                    {"id":7,"bname":"No account"}])")));
}

void TstCustomerSharedParts::cleanup()
{
    // Sheets are closed first, then the rail or slot is deleted. The deferred deletes are then
    // delivered at once, for all receivers, so that objects released with deleteLater() do not
    // linger into the next case.
    sheet_test::closeAll();
    delete m_shown;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

CustomerOpeningBalanceRail *TstCustomerSharedParts::newRail(qint64 aId, bool saved)
{
    auto *rail = new CustomerOpeningBalanceRail(aId, saved, std::nullopt, &m_root);
    m_root.layout()->addWidget(rail);
    // The root is already visible, and a child added to a visible parent is not shown at once. The
    // explicit show() lets a case check visibility and click straight away.
    rail->show();
    m_shown = rail;
    return rail;
}

QStringList TstCustomerSharedParts::snacks() const
{
    // Collects the first argument of every shown signal since init(), in order. The cases search
    // the list instead of reading its last entry, so further messages do not disturb them.
    QStringList out;
    for (const QList<QVariant> &call : *m_snacks)
        out << call.first().toString();
    return out;
}

void TstCustomerSharedParts::pressCardButton(RecordListArea *area, int row, const QString &id)
{
    // The button is found by its rectangle in the card, not as a widget, and the click goes to the
    // viewport because that is where an item view receives its mouse events. If the rectangle is
    // invalid, the helper returns before clicking and the calling test goes on.
    const QRect at = area->buttonRect(row, id);
    QVERIFY(at.isValid());
    QTest::mouseClick(area->view()->viewport(), Qt::LeftButton, {}, at.center());
}

void TstCustomerSharedParts::railSendsTheNetBalance_data()
{
    QTest::addColumn<QString>("debit");
    QTest::addColumn<QString>("credit");
    QTest::addColumn<double>("amount");
    QTest::addColumn<bool>("creditor");
    // The amount carries no sign; the creditor flag tells the side. 5 debit against 3 credit gives
    // 2 with false, and 3 against 5 gives 2 with true.
    QTest::newRow("debit wins") << "5" << "3" << 2.0 << false;
    QTest::newRow("credit wins") << "3" << "5" << 2.0 << true;
    // The comma makes enterAmount() go through the model. The text must be read as one thousand:
    // 1000 - 200 = 800 on the debit side.
    QTest::newRow("group separators") << "1,000" << "200" << 800.0 << false;
}

void TstCustomerSharedParts::railSendsTheNetBalance()
{
    QFETCH(QString, debit);
    QFETCH(QString, credit);
    QFETCH(double, amount);
    QFETCH(bool, creditor);
    CustomerOpeningBalanceRail *rail = newRail(57, true);
    // The currencies arrive from the server after the rail is built, so choosing one has to wait
    // until both are there.
    QTRY_COMPARE(rail->controller()->currencies().size(), 2);
    QVERIFY(sheet_test::choose(rail->currencySelect(), QStringLiteral("USD")));
    enterAmount(rail->debitField(), rail->controller()->debtorAmount(), debit);
    enterAmount(rail->creditField(), rail->controller()->creditorAmount(), credit);
    // The selector is worked by symbol, but the controller must hold the id that the currencies
    // route gives USD, and this id is what the request carries.
    QCOMPARE(rail->controller()->chosenCurrencyId(), std::optional<qint64>(3));
    QTRY_VERIFY(rail->addButton()->isVisible());
    QTest::mouseClick(rail->addButton()->button(), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(m_app->server.count("POST", kBalances), 1, 2000);
    const QJsonObject body = m_app->server.requests("POST", kBalances).last().json().toObject();
    const QJsonObject expected{{"aId", 57}, {"brid", 3},
                               {"balances", QJsonArray{QJsonObject{{"currencyId", 3}, {"amount", amount},
                                                                   {"isCreditor", creditor}}}}};
    // Comparing whole objects also fails on a missing or an additional key, not just on a wrong
    // value.
    QCOMPARE(body, expected);
    QTRY_VERIFY(snacks().contains(QStringLiteral("Opening balance saved successfully")));
    // Reloaded, and the entry starts again.
    QTRY_COMPARE(m_app->server.count("GET", kBalances + QStringLiteral("/57")), 2);
    // The second GET is the reload; the first came from building the rail. After it no currency is
    // chosen, and the amount is back at the text "0", not empty.
    QCOMPARE(rail->controller()->chosenCurrencyId(), std::nullopt);
    QCOMPARE(rail->controller()->debtorAmount()->text(), QStringLiteral("0"));
}

void TstCustomerSharedParts::railRefusesWithoutANet_data()
{
    // Data functions run after initTestCase() but before init(), so the app exists here while the
    // state of the coming case does not.
    const AppLocalizations &loc = AppLocalizations::of();
    QTest::addColumn<QString>("debit");
    QTest::addColumn<QString>("credit");
    QTest::addColumn<QString>("message");
    // 4 - 4 leaves a net of 0, which is no balance to send, so it is refused like an empty entry.
    QTest::newRow("equal sides") << "4" << "4" << QStringLiteral("Enter a debit or credit amount");
    // Never read as 0: the other side alone would go as the whole balance.
    QTest::newRow("unreadable debit") << "1,5" << "3" << loc.numberUnreadable(loc.dcDebitBalance());
    // The message names the side that cannot be read. If "1,5" counted as 0 here, 5 - 0 = 5 would
    // go out as a debit balance.
    QTest::newRow("unreadable credit") << "5" << "1,5" << loc.numberUnreadable(loc.dcCreditBalance());
}

void TstCustomerSharedParts::railRefusesWithoutANet()
{
    QFETCH(QString, debit);
    QFETCH(QString, credit);
    QFETCH(QString, message);
    CustomerOpeningBalanceRail *rail = newRail(57, true);
    QTRY_COMPARE(rail->controller()->currencies().size(), 2);
    QVERIFY(sheet_test::choose(rail->currencySelect(), QStringLiteral("USD")));
    enterAmount(rail->debitField(), rail->controller()->debtorAmount(), debit);
    enterAmount(rail->creditField(), rail->controller()->creditorAmount(), credit);
    QTest::mouseClick(rail->addButton()->button(), Qt::LeftButton);
    QTRY_VERIFY2(snacks().contains(message), qPrintable(snacks().join('|')));
    // A count of 0 proves something only once a request already on its way would have arrived, so
    // the barrier comes before the count.
    QVERIFY(m_app->requestBarrier());
    QCOMPARE(m_app->server.count("POST", kBalances), 0);
}

void TstCustomerSharedParts::railRowWithoutIdSelectsButIsNotDeleted()
{
    // The balance has a currency but no id, so it can be shown and selected, yet there is nothing
    // to name in a DELETE path. The route replaces the empty default before the rail loads.
    m_app->server.setRoute("GET", kBalances + QStringLiteral("/57"),
                           FakeReply::json(json(R"([{"balances":[{"currencyId":3,"amount":-7.5,"isCreditor":true}]}])")));
    CustomerOpeningBalanceRail *rail = newRail(57, true);
    QTRY_COMPARE(rail->rowsColumn()->count(), 1);
    QTRY_VERIFY(rail->rowButton(0)->findChild<QLabel *>() != nullptr);
    QTest::mouseClick(rail->rowButton(0), Qt::LeftButton);
    // Without an id the key is made from the currency: currencyId 3 gives "cry:3".
    QCOMPARE(rail->controller()->selectedKey(), std::optional<QString>(QStringLiteral("cry:3")));
    QTest::mouseClick(rail->deleteButton()->button(), Qt::LeftButton);
    QVERIFY(m_app->requestBarrier());
    QVERIFY(!sheet_test::isOpen<ConfirmDialog>());
    // The trailing slash catches a DELETE with whatever id was put in the path, even an empty one.
    QCOMPARE(countUnder(m_app->server, "DELETE", kBalances + QStringLiteral("/")), 0);
    // A row is selected, so the hint for a missing selection would be wrong here. The press has to
    // end without that hint, without a dialog and without a request.
    QVERIFY(!snacks().contains(QStringLiteral("Please select a row")));
}

void TstCustomerSharedParts::railDeletesTheChosenRowAfterAsking()
{
    m_app->server.setRoute("GET", kBalances + QStringLiteral("/57"),
                           FakeReply::json(json(R"([{"balances":[{"id":9,"currencyId":3,"amount":1500,"isCreditor":false}]}])")));
    m_app->server.setRoute("DELETE", kBalances + QStringLiteral("/9"), FakeReply::json(QJsonObject{}));
    CustomerOpeningBalanceRail *rail = newRail(57, true);
    QTRY_COMPARE(rail->rowsColumn()->count(), 1);
    // Nothing chosen yet.
    QTest::mouseClick(rail->deleteButton()->button(), Qt::LeftButton);
    QTRY_VERIFY(snacks().contains(QStringLiteral("Please select a row")));
    // Balances and currencies come from separate requests. The row names its currency by symbol,
    // so its text is read only after the currencies have loaded.
    QTRY_COMPARE(rail->controller()->currencies().size(), 2);
    const QStringList texts{rail->rowButton(0)->findChildren<QLabel *>().at(0)->text(),
                            rail->rowButton(0)->findChildren<QLabel *>().at(1)->text()};
    QCOMPARE(texts.at(0), QStringLiteral("USD"));
    // The first label holds the symbol, the second the amount and its side: 1500 with isCreditor
    // false reads as "1,500" followed by "Debit balance".
    QVERIFY(texts.at(1).contains(QStringLiteral("1,500")));
    QVERIFY(texts.at(1).endsWith(QStringLiteral("Debit balance")));
    QTest::mouseClick(rail->rowButton(0), Qt::LeftButton);
    // The answer is arranged before the click that brings up the dialog. The shared flag is
    // checked afterwards, so a delete that went out without asking would fail the test.
    const std::shared_ptr<bool> answered = sheet_test::answerConfirm(true);
    QTest::mouseClick(rail->deleteButton()->button(), Qt::LeftButton);
    QTRY_COMPARE(m_app->server.count("DELETE", kBalances + QStringLiteral("/9")), 1);
    QVERIFY(*answered);
    QTRY_VERIFY(snacks().contains(QStringLiteral("Information updated")));
    QTRY_COMPARE(m_app->server.count("GET", kBalances + QStringLiteral("/57")), 2);
    // The deleted row must not stay selected after the reload, or the next press of delete would
    // refer to a row that is gone.
    QTRY_COMPARE(rail->controller()->selectedKey(), std::nullopt);
}

void TstCustomerSharedParts::railShowsDashForNoBalances_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::newRow("empty balances") << QByteArray(R"([{"balances":[]}])");
    // The top level must be a list. Here it is a bare object, and the balance inside it is not
    // shown although it looks complete.
    QTest::newRow("object without a list") << QByteArray(R"({"balances":[{"id":1,"currencyId":3,"amount":2}]})");
}

void TstCustomerSharedParts::railShowsDashForNoBalances()
{
    QFETCH(QByteArray, answer);
    m_app->server.setRoute("GET", kBalances + QStringLiteral("/57"), FakeReply::json(json(answer)));
    CustomerOpeningBalanceRail *rail = newRail(57, true);
    // Waiting for the request first keeps the label check from passing before the rail has asked
    // for anything.
    QTRY_COMPARE(m_app->server.count("GET", kBalances + QStringLiteral("/57")), 1);
    QTRY_VERIFY(rail->noRowsLabel()->isVisible());
    QCOMPARE(rail->noRowsLabel()->text(), QStringLiteral("—"));
    QCOMPARE(rail->rowsColumn()->count(), 0);
}

void TstCustomerSharedParts::railSlotGivesANewAccountAFreshRail()
{
    // The slot holds one rail at a time and replaces it when the account changes. The prefix "ob-"
    // becomes the front part of its key.
    auto *slot = new CustomerOpeningBalanceRailSlot(QStringLiteral("ob-"), std::nullopt, &m_root);
    m_root.layout()->addWidget(slot);
    slot->show();
    m_shown = slot;
    slot->showAccount(0, false);
    // A QPointer shows later on whether the first rail was really destroyed, not just taken out of
    // view.
    QPointer<CustomerOpeningBalanceRail> first = slot->rail();
    QVERIFY(first->hintLabel()->isVisible());
    QCOMPARE(first->hintLabel()->text(), QStringLiteral("Save the customer first to enter opening balances"));
    QTest::mouseClick(first->addButton()->button(), Qt::LeftButton);
    QVERIFY(m_app->requestBarrier());
    // Account 0 is not saved yet, so neither loading nor pressing add may reach the server. The
    // prefix count covers a GET for any account id.
    QCOMPARE(countUnder(m_app->server, "GET", kBalances + QStringLiteral("/")), 0);
    QCOMPARE(m_app->server.count("POST", kBalances), 0);

    slot->showAccount(57, true);
    // The key is the prefix followed by the account id, so another account gives another key.
    QCOMPARE(slot->key(), QStringLiteral("ob-57"));
    QVERIFY(slot->rail() != first.data());
    // The new rail is in place at once, while the old one may need the event loop to go, hence the
    // wait. With a separate rail, nothing entered for one account is carried over to the next.
    QTRY_VERIFY(!first);
    QTRY_COMPARE(m_app->server.count("GET", kBalances + QStringLiteral("/57")), 1);
    QVERIFY(!slot->rail()->hintLabel()->isVisible());
}

// The task is handed out through running because it ends only when the sheet does: the caller
// closes the sheet, then collects the result with TestApp::run(). The helper returns after a card
// has appeared, since the cases act on row 0, and gives null when no sheet or no card comes in
// time. The banks route must therefore hold a row for account 1001.
CustomerBanksSheet *TstCustomerSharedParts::openSheet(bool pickMode, QCoro::Task<std::optional<QVariantMap>> *running)
{
    *running = showCustomerBanksSheet(QStringLiteral("Karim"), 1001, &m_root, pickMode);
    CustomerBanksSheet *sheet = sheet_test::waitFor<CustomerBanksSheet>();
    if (!sheet || !QTest::qWaitFor([sheet] { return sheet->listArea()->cards()->rowCount() > 0; }))
        return nullptr;
    return sheet;
}

void TstCustomerSharedParts::sheetNeedsASavedAccount()
{
    // With account id 0 the call finishes by itself, so it can be awaited directly, without
    // anybody closing a sheet.
    const std::optional<QVariantMap> result = TestApp::run(showCustomerBanksSheet(QStringLiteral("New"), 0, &m_root));
    QCOMPARE(result, std::nullopt);
    QVERIFY(!sheet_test::isOpen<CustomerBanksSheet>());
    QTRY_VERIFY(snacks().contains(QStringLiteral("Save the customer first")));
    QVERIFY(m_app->requestBarrier());
    QCOMPARE(m_app->server.count("GET", kBanks), 0);
}

void TstCustomerSharedParts::sheetListsOnlyItsAccount()
{
    QCoro::Task<std::optional<QVariantMap>> running;
    CustomerBanksSheet *sheet = openSheet(false, &running);
    QVERIFY(sheet);
    QCOMPARE(sheet->rows().size(), 1);
    QCOMPARE(sheet->rows().first().value("bname").toString(), QStringLiteral("Saderat"));
    QVERIFY(sheet->addButton()->isVisible());
    QTest::mouseClick(sheet->closeButton(), Qt::LeftButton);
    // The sheet is closed before the task is awaited. Closing without a choice gives no value,
    // which keeps it apart from an empty row.
    QCOMPARE(TestApp::run(std::move(running)), std::nullopt);
}

void TstCustomerSharedParts::sheetDefaultBadge_data()
{
    QTest::addColumn<QByteArray>("selected");
    QTest::addColumn<bool>("isDefault");
    QTest::newRow("true") << QByteArray("true") << true;
    QTest::newRow("1") << QByteArray("1") << true;
    // The column holds raw JSON that is spliced into the answer, so the quotes matter: this row
    // sends the string "1", the one before it the number 1. Both must count as true.
    QTest::newRow("text 1") << QByteArray("\"1\"") << true;
    QTest::newRow("false") << QByteArray("false") << false;
    QTest::newRow("text 0") << QByteArray("\"0\"") << false;
}

void TstCustomerSharedParts::sheetDefaultBadge()
{
    QFETCH(QByteArray, selected);
    QFETCH(bool, isDefault);
    m_app->server.setRoute("GET", kBanks,
                           FakeReply::json(json(R"([{"id":5,"aid":1001,"bname":"Saderat","selected":)" + selected + "}]")));
    QCoro::Task<std::optional<QVariantMap>> running;
    CustomerBanksSheet *sheet = openSheet(false, &running);
    QVERIFY(sheet);
    const RecordCard card = sheet->listArea()->cards()->card(0);
    // The list is tested for being empty before first() is called on it. The badge has to be the
    // first chip.
    QCOMPARE(!card.chips.isEmpty() && card.chips.first().text == QStringLiteral("Default bank"), isDefault);
    bool offersDefault = false;
    for (const RecordCardButton &button : card.buttons)
        offersDefault = offersDefault || button.id == CustomerBanksSheet::defaultButton;
    // A bank that is the default already must not offer the button that would make it the default.
    QCOMPARE(offersDefault, !isDefault);
    // The task waits for the sheet, so the sheet has to be closed before run() can finish.
    sheet_test::closeAll();
    TestApp::run(std::move(running));
}

void TstCustomerSharedParts::pickModeHandsTheRowBack_data()
{
    QTest::addColumn<QString>("how");
    // Tapping the card and pressing its button must both return the row; closing must return
    // nothing.
    QTest::newRow("tap") << "tap";
    QTest::newRow("use this bank") << "use";
    QTest::newRow("close") << "close";
}

void TstCustomerSharedParts::pickModeHandsTheRowBack()
{
    QFETCH(QString, how);
    QCoro::Task<std::optional<QVariantMap>> running;
    CustomerBanksSheet *sheet = openSheet(true, &running);
    QVERIFY(sheet);
    const RecordCard card = sheet->listArea()->cards()->card(0);
    // Pick mode leaves a single button on the card, so editing and setting the default are not
    // offered there. Adding a bank remains possible.
    QCOMPARE(card.buttons.size(), 1);
    QCOMPARE(card.buttons.first().text, QStringLiteral("Use this bank"));
    QVERIFY(sheet->addButton()->isVisible());
    if (how == QStringLiteral("tap"))
        sheet_test::tapRow(sheet->listArea(), 0);
    else if (how == QStringLiteral("use"))
        pressCardButton(sheet->listArea(), 0, CustomerBanksSheet::useButton);
    else
        QTest::mouseClick(sheet->closeButton(), Qt::LeftButton);
    const std::optional<QVariantMap> result = TestApp::run(std::move(running));
    if (how == QStringLiteral("close")) {
        QCOMPARE(result, std::nullopt);
        return;
    }
    // The optional is checked before it is read. It carries the whole row, so fields such as
    // bnumber reach the caller without another request.
    QVERIFY(result);
    QCOMPARE(result->value("id").toInt(), 5);
    QCOMPARE(result->value("bnumber").toString(), QStringLiteral("N-1"));
}

void TstCustomerSharedParts::sheetRefusesABlankBankName()
{
    QCoro::Task<std::optional<QVariantMap>> running;
    CustomerBanksSheet *sheet = openSheet(false, &running);
    QVERIFY(sheet);
    QTest::mouseClick(sheet->addButton(), Qt::LeftButton);
    // Page 0 of the stack is the list and page 1 the form.
    QTRY_COMPARE(sheet->bodyStack()->currentIndex(), 1);
    QCOMPARE(sheet->formFields().first()->label()->text(), QStringLiteral("Bank name *"));
    // Three spaces must count as no name at all. The refusal also has to leave the form open, so
    // that the entry can be corrected.
    QTest::keyClicks(sheet->formFields().first()->lineEdit(), QStringLiteral("   "));
    QTest::mouseClick(sheet->saveButton()->button(), Qt::LeftButton);
    QTRY_VERIFY(snacks().contains(QStringLiteral("This field is required")));
    QVERIFY(m_app->requestBarrier());
    QCOMPARE(m_app->server.count("POST", kBanks), 0);
    QCOMPARE(sheet->bodyStack()->currentIndex(), 1);
    sheet_test::closeAll();
    TestApp::run(std::move(running));
}

void TstCustomerSharedParts::sheetEditSendsAllKeys()
{
    m_app->server.setRoute("PUT", kBanks + QStringLiteral("/5"), FakeReply::json(QJsonObject{}));
    QCoro::Task<std::optional<QVariantMap>> running;
    CustomerBanksSheet *sheet = openSheet(false, &running);
    QVERIFY(sheet);
    pressCardButton(sheet->listArea(), 0, CustomerBanksSheet::editButton);
    QTRY_COMPARE(sheet->bodyStack()->currentIndex(), 1);
    QCOMPARE(sheet->formFields().at(0)->lineEdit()->text(), QStringLiteral("Saderat"));
    // Field 3 is the owner. The typed text has a space at each end, and the request must carry
    // "Reza" without them.
    QLineEdit *owner = sheet->formFields().at(3)->lineEdit();
    owner->selectAll();
    QTest::keyClicks(owner, QStringLiteral(" Reza "));
    QTest::mouseClick(sheet->defaultSwitch()->toggle(), Qt::LeftButton);
    QTest::mouseClick(sheet->saveButton()->button(), Qt::LeftButton);
    QTRY_COMPARE(m_app->server.count("PUT", kBanks + QStringLiteral("/5")), 1);
    const QJsonObject body = m_app->server.requests("PUT", kBanks + QStringLiteral("/5")).last().json().toObject();
    // An edit sends the unchanged values along with the new ones. Only the owner and the flag
    // differ from the loaded row, where selected was false.
    const QJsonObject expected{{"aid", 1001},     {"bname", "Saderat"}, {"bnumber", "N-1"},  {"bcard", "C"},
                               {"owner", "Reza"}, {"branch", "Main"},   {"branchNo", "77"}, {"swift", "SW"},
                               {"selected", true}};
    QCOMPARE(body, expected);
    QTRY_VERIFY(snacks().contains(QStringLiteral("Information updated")));
    QTRY_COMPARE(sheet->bodyStack()->currentIndex(), 0);
    // One GET from opening the sheet and one after saving, so the list shows what the server
    // holds.
    QTRY_COMPARE(m_app->server.count("GET", kBanks), 2);
    sheet_test::closeAll();
    TestApp::run(std::move(running));
}

void TstCustomerSharedParts::sheetSetsTheDefault()
{
    m_app->server.setRoute("PUT", kBanks + QStringLiteral("/5"), FakeReply::json(QJsonObject{}));
    QCoro::Task<std::optional<QVariantMap>> running;
    CustomerBanksSheet *sheet = openSheet(false, &running);
    QVERIFY(sheet);
    pressCardButton(sheet->listArea(), 0, CustomerBanksSheet::defaultButton);
    QTRY_COMPARE(m_app->server.count("PUT", kBanks + QStringLiteral("/5")), 1);
    // Setting the default sends the flag alone, unlike the edit form, which sends every key.
    QCOMPARE(m_app->server.requests("PUT", kBanks + QStringLiteral("/5")).last().json().toObject(),
             QJsonObject({{"selected", true}}));
    QTRY_VERIFY(snacks().contains(QStringLiteral("Default bank updated")));
    QTRY_COMPARE(m_app->server.count("GET", kBanks), 2);
    sheet_test::closeAll();
    TestApp::run(std::move(running));
}

void TstCustomerSharedParts::sheetCancelSendsNothing()
{
    QCoro::Task<std::optional<QVariantMap>> running;
    CustomerBanksSheet *sheet = openSheet(false, &running);
    QVERIFY(sheet);
    // Outside pick mode a tap on the card opens the form; in pick mode the same tap hands the row
    // back.
    sheet_test::tapRow(sheet->listArea(), 0);
    QTRY_COMPARE(sheet->bodyStack()->currentIndex(), 1);
    QVERIFY(!sheet->addButton()->isVisible());
    QTest::mouseClick(sheet->cancelButton(), Qt::LeftButton);
    // Cancel returns to the list within the click itself, so this comparison does not wait.
    QCOMPARE(sheet->bodyStack()->currentIndex(), 0);
    QVERIFY(sheet->addButton()->isVisible());
    QVERIFY(m_app->requestBarrier());
    // The single GET is the one from opening the sheet: cancelling does not reload. The "*" below
    // covers each method on a single bank's path.
    QCOMPARE(m_app->server.count("GET", kBanks), 1);
    QCOMPARE(countUnder(m_app->server, "*", kBanks + QStringLiteral("/")), 0);
    QCOMPARE(m_app->server.count("POST", kBanks), 0);
    sheet_test::closeAll();
    TestApp::run(std::move(running));
}

// The class is declared in a .cpp file, so the moc output has to be included after it for the
// signal and slot code to be built.
QTEST_MAIN(TstCustomerSharedParts)
#include "tst_customer_shared_parts.moc"
