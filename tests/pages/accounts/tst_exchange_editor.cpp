// The exchange company editor through its route, over the fake server: new and
// loaded companies, the record's alternative keys, checks and the body, the
// opening-balance rail after a create, activation, deletion and the statement.

#include "app_routes.h"
#include "keyboard_driver.h"
#include "l10n/app_localizations.h"
#include "core/container/get_it.h"
#include "core/navigation/controller_registry.h"
#include "core/navigation/router.h"
#include "core/permissions/permission_service.h"
#include "presentation/route_names/accounts_route_names.h"
#include "presentation/pages/accounts/common/account_editor_actions.h"
#include "presentation/pages/accounts/common/account_header_card.h"
#include "presentation/pages/accounts/exchange_editor/exchange_editor_controller.h"
#include "presentation/pages/accounts/exchange_editor/exchange_editor_page.h"
#include "presentation/route_names/statement_route_names.h"
#include "presentation/shared/customers/customer_opening_balance_rail.h"
#include "presentation/shared/customers/customer_opening_balance_rail_controller.h"
#include "presentation/shared/fields/lookup_select.h"
#include "presentation/widgets/custom_button.h"
#include "presentation/widgets/fields/system_dropdown.h"
#include "presentation/widgets/fields/system_switch_tile.h"
#include "presentation/widgets/fields/system_text_field.h"
#include "presentation/widgets/fields/text_controller.h"
#include "presentation/widgets/fields/toggle_switch.h"
#include "presentation/widgets/overlays/snack_bar_host.h"
#include "presentation/widgets/page/system_error_body.h"
#include "presentation/widgets/utils.h"
#include "sheet_test_helpers.h"
#include "test_app.h"

#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QtTest>

#include <memory>

namespace {
using Field = ExchangeEditorController::Field;

// Server routes are matched on the full path, so "/exchange-cos" has to become
// "/api/v1/exchange-cos" both when a route is set and when its requests are counted.
QString exchangeApi(const QString &path)
{
    return QStringLiteral("/api/v1") + path;
}

// Malformed JSON, or JSON that is not an object, gives an empty object instead of an error, so a
// typo in a literal shows up later as missing keys.
QJsonObject object(const QByteArray &json)
{
    return QJsonDocument::fromJson(json).object();
}

// Drops the invisible direction marks U+2066 (left-to-right isolate) and U+2069 (pop isolate), so
// that a line wrapping a number in them can be compared with ordinary text. The text is taken by
// value because remove() edits in place.
QString plain(QString text)
{
    return text.remove(QChar(0x2066)).remove(QChar(0x2069));
}

// Two ids are in play: 90 is the account and 14 is the exchange record. Loading goes by account,
// while PUT and DELETE go by record, so these paths must stay in step with "aid" and "id" in
// kRecord.
const QString kByAccount = exchangeApi(QStringLiteral("/exchange-cos/by-account/90"));
const QString kCreate = exchangeApi(QStringLiteral("/exchange-cos"));
const QString kById = exchangeApi(QStringLiteral("/exchange-cos/14"));
// The values differ from a new company's defaults on purpose of the checks: expence 1.75 against
// 0, faxRemittCount 4 against 9, remittMode 1 against 0, sumMode 0 against 1. A form that ignored
// the record would therefore show. There is no accountStatus, which reads as active.
const QByteArray kRecord = R"({"id":14,"aid":90,"accountNo":"3201","name":"Herat Co","countryId":30,"cityId":8,
    "baseCurrencyId":3,"expence":1.75,"faxRemittCount":4,"remittMode":1,"sumMode":0,"createdAt":"2024-05-01"})";
} // namespace

// One TestApp and one root window serve the whole class, while the server, the snack bar spy and
// the page are renewed around each test function and each data row. A test sets its own routes
// first, then calls open(), since a saved company is requested as soon as its page opens, and then
// works through the widgets. The controller is called directly only where the button is hidden or
// disabled, or to read state.
class TstExchangeEditor : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void newCompanyStartsWithTheDefaults();
    void failedFirstLoadShowsRetryAndSavesNothing();
    void recordKeys_data();
    void recordKeys();
    void accountStatus_data();
    void accountStatus();
    void checksInOrder_data();
    void checksInOrder();
    void typedNumbers_data();
    void typedNumbers();
    void savedWithoutAccountNumberShowsTheAccountId();
    void deleteUnsavedAsksNothing();
    void createBringsTheRailOfTheNewAccount();
    void deactivateAfterConfirmation();
    void deleteReturnsToANewCompany();
    void statementOpensTheExchangeLedger();

private:
    ExchangeEditorPage *open(const QVariantMap &arguments = {});
    QStringList snacks() const;
    void pressSave(ExchangeEditorPage *page);
    // Fills the required fields through the form's widgets.
    bool fillRequired(ExchangeEditorPage *page);

    std::unique_ptr<TestApp> m_app;
    QWidget m_root;
    std::unique_ptr<QSignalSpy> m_snacks;
};

void TstExchangeEditor::initTestCase()
{
    // The expected texts are English and use a decimal point, as in "1.75", so the default locale
    // is fixed before the app and pages are built and does not follow the machine's settings.
    QLocale::setDefault(QLocale(QStringLiteral("en_US")));
    m_app = std::make_unique<TestApp>();
    attachAppRoutes(m_root, QSize(1280, 900));
    // isVisible() is true only when every ancestor is shown too, so without this the positive
    // visibility checks would fail whatever the page did.
    m_root.show();
    Utils::installSnackBarHost(&m_root);
}

void TstExchangeEditor::init()
{
    // Tests compare absolute request counts, such as exactly one PUT, so the server is reset
    // before each of them, and before the routes below are set.
    m_app->server.reset();
    m_app->signIn();
    Utils::resetForTest();
    // A fresh spy drops the messages of the previous test; otherwise snacks() could find a text
    // that an earlier test had caused.
    m_snacks = std::make_unique<QSignalSpy>(SnackBarHost::instance(), &SnackBarHost::shown);
    getIt.get<PermissionService>()->clear();
    FakeServer &server = m_app->server;
    // The ids 30, 8 and 3 are the ones kRecord refers to and the ones expected in the POST body;
    // the names are what sheet_test::choose() picks by. Change them together.
    server.setRoute("GET", exchangeApi(QStringLiteral("/counteries")),
                    FakeReply::json(QJsonArray{QJsonObject{{"id", 30}, {"name", "Afghanistan"}}}));
    server.setRoute("GET", exchangeApi(QStringLiteral("/countery-cities")),
                    FakeReply::json(QJsonArray{QJsonObject{{"id", 8}, {"name", "Herat"}}}));
    server.setRoute("GET", exchangeApi(QStringLiteral("/currencies")),
                    FakeReply::json(QJsonArray{QJsonObject{{"id", 3}, {"symbol", "USD"}}}));
    // By default account 90 has no opening balances. The test that creates a company sets this
    // same route again with one balance.
    server.setRoute("GET", exchangeApi(QStringLiteral("/trans/opening-balances/90")), FakeReply::json(QJsonArray()));
}

void TstExchangeEditor::cleanup()
{
    sheet_test::closeAll();
    Router::instance().clear();
    // Objects released with deleteLater() would otherwise wait for an event loop and could live on
    // into the next test. Sending the deferred deletes by hand destroys them here, after the
    // router has let go of the pages.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TstExchangeEditor::cleanupTestCase()
{
    // Controllers are released while the TestApp still exists; the app is torn down after them.
    ControllerRegistry::instance().releaseAll();
    m_app.reset();
}

// Goes through the router and then waits for the controller to finish loading. It returns null
// when the route is refused, when the current page is of another type, or when loading outlasts
// the wait. QVERIFY cannot be used here because it returns without a value, so each caller checks
// the pointer.
ExchangeEditorPage *TstExchangeEditor::open(const QVariantMap &arguments)
{
    if (!Router::instance().offAllNamed(AccountsRoutes::createExchange, arguments))
        return nullptr;
    auto *page = qobject_cast<ExchangeEditorPage *>(Router::instance().currentPage());
    if (!page || !QTest::qWaitFor([page] { return !page->controller()->loading(); }))
        return nullptr;
    return page;
}

// Reads the first argument of every recorded signal, in the order shown. Callers look for a text
// with contains(), so other messages in between do no harm.
QStringList TstExchangeEditor::snacks() const
{
    QStringList out;
    for (const QList<QVariant> &call : *m_snacks)
        out << call.first().toString();
    return out;
}

void TstExchangeEditor::pressSave(ExchangeEditorPage *page)
{
    QTest::mouseClick(page->actions()->saveButton()->button(), Qt::LeftButton);
}

bool TstExchangeEditor::fillRequired(ExchangeEditorPage *page)
{
    QTest::keyClicks(page->field(Field::name)->lineEdit(), QStringLiteral("Herat Co"));
    // The chain stops at the first select that cannot be set and returns false, so callers wrap
    // the call in QVERIFY. Commission and fax count are left at their defaults.
    return sheet_test::choose(page->countrySelect(), QStringLiteral("Afghanistan"))
           && sheet_test::choose(page->citySelect(), QStringLiteral("Herat"))
           && sheet_test::choose(page->baseCurrencySelect(), QStringLiteral("USD"));
}

// Opens the route without arguments, so there is no account to load. The rail key "ex-ob-0"
// carries 0 in place of an account id, and becomes "ex-ob-90" once account 90 exists.
void TstExchangeEditor::newCompanyStartsWithTheDefaults()
{
    ExchangeEditorPage *page = open();
    QVERIFY(page);
    ExchangeEditorController *c = page->controller();
    QCOMPARE(page->field(Field::expence)->lineEdit()->text(), QStringLiteral("0"));
    QCOMPARE(page->field(Field::faxRemittCount)->lineEdit()->text(), QStringLiteral("9"));
    QCOMPARE(c->sumMode(), 1);
    QCOMPARE(c->remittMode(), 0);
    QCOMPARE(page->sumModeDropdown()->comboBox()->currentText(),
             QStringLiteral("Buy the remittance amount from them (issue list)"));
    QCOMPARE(page->remittModeDropdown()->comboBox()->currentText(), QStringLiteral("None"));
    QCOMPARE(page->header()->nameLabel()->text(), QStringLiteral("Create Exchange"));
    QCOMPARE(page->header()->accountLine()->text(), QStringLiteral("Not saved yet — fill details and tap Save"));
    QVERIFY(!page->header()->statusChip()->isVisible());
    QVERIFY(!page->header()->activeButton()->isVisible());
    QVERIFY(!page->actions()->balanceButton()->isVisible());
    QVERIFY(!page->actions()->deleteButton()->isEnabled());
    // Focus may arrive only after some events have been processed, so it is waited for, unlike the
    // plain texts above.
    QTRY_COMPARE(page->window()->focusWidget(), page->field(Field::name)->lineEdit());
    // The rail waits for the account and asks nothing.
    QCOMPARE(page->railSlot()->key(), QStringLiteral("ex-ob-0"));
    QVERIFY(page->railSlot()->rail()->hintLabel()->isVisible());
    QCOMPARE(page->railSlot()->rail()->hintLabel()->text(),
             QStringLiteral("Save the exchange first to enter opening balances"));
    // A count of zero means little while a request may still be on its way, so the barrier has to
    // succeed before the counts are read. The path ending in 0 is the one a missing account id
    // would produce if it were looked up.
    QVERIFY(m_app->requestBarrier());
    QCOMPARE(m_app->server.count("GET", exchangeApi(QStringLiteral("/exchange-cos/by-account/0"))), 0);
    QCOMPARE(m_app->server.count("POST", kCreate), 0);
}

// Runs in two halves on the same page: the load fails with a 500 and nothing may be saved, then
// the route is set to succeed and Retry has to bring up a form that saves normally.
void TstExchangeEditor::failedFirstLoadShowsRetryAndSavesNothing()
{
    FakeServer &server = m_app->server;
    server.setRoute("GET", kByAccount, FakeReply::json(QJsonObject{{"message", "Down"}}, 500));
    ExchangeEditorPage *page = open({{"accountId", 90}, {"accountName", "Herat"}});
    QVERIFY(page);
    QCOMPARE(page->stack()->currentWidget(), page->errorBody());
    QCOMPARE(page->errorBody()->messageLabel()->text(), QStringLiteral("Down"));
    QVERIFY(!page->actions()->saveButton()->isVisible());
    // The save button is hidden, so save() is called directly to show that the controller itself
    // refuses while no record has been loaded.
    TestApp::run(page->controller()->save());
    QVERIFY(m_app->requestBarrier());
    QCOMPARE(server.count("POST", kCreate), 0);

    // Setting the route again replaces the failing answer, so the retry asks for the same path and
    // now gets the record.
    server.setRoute("GET", kByAccount, FakeReply::json(object(kRecord)));
    server.setRoute("PUT", kById, FakeReply::json(QJsonObject{}));
    QTest::mouseClick(page->errorBody()->retryButton(), Qt::LeftButton);
    QTRY_COMPARE(page->stack()->currentWidget(), page->editor());
    QCOMPARE(page->header()->nameLabel()->text(), QStringLiteral("Herat Co"));
    QCOMPARE(page->header()->statusChip()->text(), QStringLiteral("Active"));
    QCOMPARE(plain(page->header()->accountLine()->text()), QStringLiteral("Account number: 3201"));
    // The record holds only countryId 30; the name shown comes from the country list set in
    // init().
    QCOMPARE(page->countrySelect()->valueLabel()->text(), QStringLiteral("Afghanistan"));
    QCOMPARE(page->field(Field::expence)->lineEdit()->text(), QStringLiteral("1.75"));
    QCOMPARE(page->field(Field::faxRemittCount)->lineEdit()->text(), QStringLiteral("4"));
    pressSave(page);
    // A loaded record has id 14, so saving must update it by PUT and must not create a second one
    // by POST.
    QTRY_COMPARE(server.count("PUT", kById), 1);
    QCOMPARE(server.count("POST", kCreate), 0);
    const QJsonObject body = server.requests("PUT", kById).last().json().toObject();
    QCOMPARE(body.value("name"), QJsonValue(QStringLiteral("Herat Co")));
    QCOMPARE(body.value("expence"), QJsonValue(1.75));
    // The record's 0 has to survive the round trip. Treating 0 as missing would send the default
    // 1.
    QCOMPARE(body.value("sumMode"), QJsonValue(0));
    QTRY_VERIFY(snacks().contains(QStringLiteral("Exchange updated")));
    // An empty answer keeps the form as it was.
    QCOMPARE(page->controller()->recordId(), std::optional<qint64>(14));
}

// Both rows describe the same record under different keys: aid or accountId, countryId or
// counteryId, activeSms or activesms. The test expects the same result from each.
void TstExchangeEditor::recordKeys_data()
{
    QTest::addColumn<QByteArray>("record");
    QTest::newRow("usual keys") << QByteArray(R"({"id":14,"aid":90,"countryId":30,"activeSms":true})");
    QTest::newRow("server's other spellings")
        << QByteArray(R"({"id":14,"accountId":90,"counteryId":30,"activesms":true})");
}

void TstExchangeEditor::recordKeys()
{
    QFETCH(QByteArray, record);
    m_app->server.setRoute("GET", kByAccount, FakeReply::json(object(record)));
    ExchangeEditorPage *page = open({{"accountId", 90}});
    QVERIFY(page);
    QCOMPARE(page->controller()->countryId(), std::optional<qint64>(30));
    QCOMPARE(page->countrySelect()->valueLabel()->text(), QStringLiteral("Afghanistan"));
    QVERIFY(page->activeSmsSwitch()->toggle()->isChecked());
    QCOMPARE(page->controller()->accountAid(), 90);
}

// A status counts as inactive when it is false, the number 0 or the text "0". A record without the
// key is active, which is why the other records here can leave it out.
void TstExchangeEditor::accountStatus_data()
{
    QTest::addColumn<QByteArray>("record");
    QTest::addColumn<QString>("chip");
    QTest::newRow("missing") << QByteArray(R"({"id":14,"aid":90})") << "Active";
    QTest::newRow("false") << QByteArray(R"({"id":14,"aid":90,"accountStatus":false})") << "Inactive";
    QTest::newRow("0") << QByteArray(R"({"id":14,"aid":90,"accountStatus":0})") << "Inactive";
    QTest::newRow("text 0") << QByteArray(R"({"id":14,"aid":90,"accountStatus":"0"})") << "Inactive";
    QTest::newRow("true") << QByteArray(R"({"id":14,"aid":90,"accountStatus":true})") << "Active";
}

void TstExchangeEditor::accountStatus()
{
    QFETCH(QByteArray, record);
    QFETCH(QString, chip);
    m_app->server.setRoute("GET", kByAccount, FakeReply::json(object(record)));
    ExchangeEditorPage *page = open({{"accountId", 90}});
    QVERIFY(page);
    QCOMPARE(page->header()->statusChip()->text(), chip);
    // The button offers the opposite of the current state: an active company can be deactivated,
    // and an inactive one activated.
    QCOMPARE(page->header()->activeButton()->text(), chip == QStringLiteral("Active") ? QStringLiteral("Deactivate")
                                                                             : QStringLiteral("Activate"));
}

// "filled" is the number of required fields that come before the missing one, in the order name,
// country, city, base currency.
void TstExchangeEditor::checksInOrder_data()
{
    QTest::addColumn<int>("filled");
    QTest::addColumn<QString>("message");
    QTest::newRow("no name") << 0 << "This field is required";
    QTest::newRow("no country") << 1 << "Country is required";
    QTest::newRow("no city") << 2 << "City is required";
    QTest::newRow("no base currency") << 3 << "Base currency is required";
}

// Each row leaves out exactly one required field, so the message shows which check stopped the
// save. With filled = 2 the name is typed, country and currency are chosen, the city is skipped,
// and "City is required" must appear. With filled = 0 the name is two spaces, which must count as
// blank.
void TstExchangeEditor::checksInOrder()
{
    QFETCH(int, filled);
    QFETCH(QString, message);
    ExchangeEditorPage *page = open();
    QVERIFY(page);
    // Everything after the first "filled" required fields is chosen; the name is typed blank.
    QTest::keyClicks(page->field(Field::name)->lineEdit(), filled > 0 ? QStringLiteral("Herat Co") : QStringLiteral("  "));
    if (filled != 1)
        QVERIFY(sheet_test::choose(page->countrySelect(), QStringLiteral("Afghanistan")));
    if (filled != 2)
        QVERIFY(sheet_test::choose(page->citySelect(), QStringLiteral("Herat")));
    if (filled != 3)
        QVERIFY(sheet_test::choose(page->baseCurrencySelect(), QStringLiteral("USD")));
    pressSave(page);
    QTRY_COMPARE(page->errorLabel()->text(), message);
    QVERIFY(page->errorLabel()->isVisible());
    QVERIFY(m_app->requestBarrier());
    QCOMPARE(m_app->server.count("POST", kCreate), 0);
}

// Blank input falls back to the defaults of a new company, 0 and 9. Persian digits with their own
// decimal sign must give the same numbers as Latin ones: ۲٫۵ is sent as 2.5 and ۱۲ as 12.
void TstExchangeEditor::typedNumbers_data()
{
    QTest::addColumn<QString>("commission");
    QTest::addColumn<QString>("faxCount");
    // An undefined value here marks a row whose save must be refused; typedNumbers() branches on
    // it.
    QTest::addColumn<QJsonValue>("expence");
    QTest::addColumn<QJsonValue>("faxRemittCount");
    QTest::newRow("decimal and whole") << "2.5" << "12" << QJsonValue(2.5) << QJsonValue(12);
    QTest::newRow("blank") << "" << "" << QJsonValue(0) << QJsonValue(9);
    QTest::newRow("Persian digits") << "۲٫۵" << "۱۲" << QJsonValue(2.5) << QJsonValue(12);
    // A count with a fraction is refused, nothing sent.
    QTest::newRow("fractional count") << "1..2" << "12.5" << QJsonValue(QJsonValue::Undefined)
                                      << QJsonValue(QJsonValue::Undefined);
}

void TstExchangeEditor::typedNumbers()
{
    QFETCH(QString, commission);
    QFETCH(QString, faxCount);
    QFETCH(QJsonValue, expence);
    QFETCH(QJsonValue, faxRemittCount);
    m_app->server.setRoute("POST", kCreate, FakeReply::json(QJsonObject{{"id", 14}, {"aid", 90}, {"name", "Herat Co"}}));
    ExchangeEditorPage *page = open();
    QVERIFY(page);
    QVERIFY(fillRequired(page));
    // The fields start out holding "0" and "9", so each is emptied first; otherwise typing 12
    // would add to the 9. In the blank row nothing is typed afterwards and the field stays empty.
    for (const auto &[which, typed] : {std::pair{Field::expence, commission}, std::pair{Field::faxRemittCount, faxCount}}) {
        QLineEdit *edit = page->field(which)->lineEdit();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        keyboard_test::typeKeys(edit, typed);
    }
    // The surrounding spaces must be trimmed: the body below expects "Nabi".
    QTest::keyClicks(page->field(Field::manager)->lineEdit(), QStringLiteral(" Nabi "));
    pressSave(page);
    if (expence.isUndefined()) {
        const AppLocalizations &loc = AppLocalizations::of();
        // The expected message is built from the same localized parts, with the fax count's own
        // label, so it proves which field was refused and does not depend on the wording.
        QTRY_COMPARE(page->controller()->error(), loc.numberUnreadable(loc.exFaxRemittCount()));
        QVERIFY(m_app->requestBarrier());
        QCOMPARE(m_app->server.count("POST", kCreate), 0);
        return;
    }
    QTRY_COMPARE(m_app->server.count("POST", kCreate), 1);
    const QJsonObject body = m_app->server.requests("POST", kCreate).last().json().toObject();
    // The whole body is compared, so a key too many fails as surely as a missing one. Untouched
    // text fields go out as empty strings, not left out. The two numbers are inserted separately
    // because they change from row to row.
    QJsonObject expected = object(R"({"brid":3,"name":"Herat Co","manager":"Nabi","tel":"","mobile":"","email":"",
        "countryId":30,"cityId":8,"address":"","remittMode":0,"baseCurrencyId":3,"sumMode":1,"postCode":"",
        "chatId":"","activeSms":false})");
    expected.insert("expence", expence);
    expected.insert("faxRemittCount", faxRemittCount);
    QCOMPARE(body, expected);
}

// An empty accountNo is treated like a missing one, and the header falls back to the account id,
// 90. The record also has a text in createdByUserId, which must not keep it from loading.
void TstExchangeEditor::savedWithoutAccountNumberShowsTheAccountId()
{
    m_app->server.setRoute("GET", kByAccount,
                           FakeReply::json(QJsonObject{{"id", 14}, {"aid", 90}, {"accountNo", ""},
                                                       {"createdByUserId", "admin"}}));
    ExchangeEditorPage *page = open({{"accountId", 90}, {"accountName", "Herat"}});
    QVERIFY(page);
    QCOMPARE(plain(page->header()->accountLine()->text()), QStringLiteral("Account number: 90"));
    // No name typed: the route's account name.
    QCOMPARE(page->header()->nameLabel()->text(), QStringLiteral("Herat"));
    QVERIFY(page->actions()->deleteButton()->isEnabled());
    QVERIFY(page->actions()->balanceButton()->isVisible());
}

void TstExchangeEditor::deleteUnsavedAsksNothing()
{
    ExchangeEditorPage *page = open();
    QVERIFY(page);
    QVERIFY(!page->actions()->deleteButton()->isEnabled());
    // The button is disabled, so the controller is called directly. It must refuse with a message
    // before it gets as far as the confirm dialog.
    TestApp::run(page->controller()->deleteRecord());
    QTRY_VERIFY(snacks().contains(QStringLiteral("Save the exchange first")));
    QVERIFY(!sheet_test::isOpen<ConfirmDialog>());
    QVERIFY(m_app->requestBarrier());
    QCOMPARE(m_app->server.count("DELETE", kById), 0);
}

// The POST answer brings aid 90, which moves the rail key from "ex-ob-0" to "ex-ob-90". The rail
// is then built anew for that account and loads its balances once.
void TstExchangeEditor::createBringsTheRailOfTheNewAccount()
{
    FakeServer &server = m_app->server;
    server.setRoute("POST", kCreate, FakeReply::json(QJsonObject{{"id", 14}, {"aid", 90}, {"name", "Herat Co"}}));
    server.setRoute("GET", exchangeApi(QStringLiteral("/trans/opening-balances/90")),
                    FakeReply::json(QJsonArray{QJsonObject{{"balances", QJsonArray{QJsonObject{
                        {"id", 4}, {"currencyId", 3}, {"amount", 12.5}, {"isCreditor", true}}}}}}));
    ExchangeEditorPage *page = open();
    QVERIFY(page);
    // A QPointer turns null when its object is destroyed, so it can show that the old rail was
    // really deleted and not reused under a new key. The deletion may need the event loop, hence
    // the wait below.
    QPointer<CustomerOpeningBalanceRail> before = page->railSlot()->rail();
    QVERIFY(fillRequired(page));
    pressSave(page);
    QTRY_COMPARE(page->railSlot()->key(), QStringLiteral("ex-ob-90"));
    QTRY_VERIFY(!before);
    QVERIFY(page->railSlot()->rail()->controller()->saved());
    QTRY_COMPARE(server.count("GET", exchangeApi(QStringLiteral("/trans/opening-balances/90"))), 1);
    QTRY_VERIFY(snacks().contains(QStringLiteral("Exchange created")));
    QVERIFY(page->header()->statusChip()->isVisible());
    QVERIFY(page->header()->activeButton()->isVisible());
    QVERIFY(page->actions()->deleteButton()->isEnabled());
    QCOMPARE(page->controller()->recordId(), std::optional<qint64>(14));
}

void TstExchangeEditor::deactivateAfterConfirmation()
{
    FakeServer &server = m_app->server;
    const QString path = exchangeApi(QStringLiteral("/ac-tables/90/deactivate"));
    server.setRoute("GET", kByAccount, FakeReply::json(object(kRecord)));
    server.setRoute("PUT", path, FakeReply::json(QJsonObject{}));
    ExchangeEditorPage *page = open({{"accountId", 90}});
    QVERIFY(page);
    // The answer has to be arranged before the click, because the dialog opens as a result of it.
    // The shared flag tells afterwards that a dialog was in fact answered.
    const std::shared_ptr<bool> answered = sheet_test::answerConfirm(true);
    QTest::mouseClick(page->header()->activeButton(), Qt::LeftButton);
    QTRY_COMPARE(server.count("PUT", path), 1);
    QVERIFY(*answered);
    QCOMPARE(server.requests("PUT", path).last().json().toObject(), QJsonObject());
    QTRY_VERIFY(snacks().contains(QStringLiteral("Exchange deactivated")));
    // The PUT answer is empty, and loading again would return kRecord, which reads as active. The
    // new status must therefore come from the action itself.
    QCOMPARE(page->header()->statusChip()->text(), QStringLiteral("Inactive"));
    QCOMPARE(page->header()->activeButton()->text(), QStringLiteral("Activate"));
}

// After the delete the same page stays open and turns back into an empty form. Fax count shows the
// default 9 again where the record had 4, the country is cleared, and the rail returns to the key
// without an account.
void TstExchangeEditor::deleteReturnsToANewCompany()
{
    FakeServer &server = m_app->server;
    server.setRoute("GET", kByAccount, FakeReply::json(object(kRecord)));
    server.setRoute("DELETE", kById, FakeReply::json(QJsonObject{}));
    ExchangeEditorPage *page = open({{"accountId", 90}});
    QVERIFY(page);
    const std::shared_ptr<bool> answered = sheet_test::answerConfirm(true);
    QTest::mouseClick(page->actions()->deleteButton(), Qt::LeftButton);
    QTRY_COMPARE(server.count("DELETE", kById), 1);
    QVERIFY(*answered);
    QTRY_VERIFY(snacks().contains(QStringLiteral("Exchange deleted")));
    QVERIFY(page->controller()->isNew());
    QCOMPARE(page->header()->nameLabel()->text(), QStringLiteral("Create Exchange"));
    QCOMPARE(page->field(Field::faxRemittCount)->lineEdit()->text(), QStringLiteral("9"));
    QCOMPARE(page->controller()->countryId(), std::nullopt);
    QCOMPARE(page->railSlot()->key(), QStringLiteral("ex-ob-0"));
}

void TstExchangeEditor::statementOpensTheExchangeLedger()
{
    m_app->server.setRoute("GET", kByAccount, FakeReply::json(object(kRecord)));
    // No account name is passed in, so the "Herat Co" handed to the statement below can only come
    // from the loaded record.
    ExchangeEditorPage *page = open({{"accountId", 90}});
    QVERIFY(page);
    QTest::mouseClick(page->actions()->statementButton(), Qt::LeftButton);
    QTRY_COMPARE(Router::instance().currentRoute(), StatementRoutes::accountStatement);
    const QVariantMap arguments = Router::instance().arguments();
    QCOMPARE(arguments.value("accountId").toLongLong(), 90);
    QCOMPARE(arguments.value("accountName").toString(), QStringLiteral("Herat Co"));
    QCOMPARE(arguments.value("ledgerId").toLongLong(), 32);
    QCOMPARE(arguments.value("subsidiaryId").toLongLong(), 3);
}

// QTEST_MAIN creates the QApplication that widgets need. The .moc include after it is required
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TstExchangeEditor)
#include "tst_exchange_editor.moc"
