// The customer account editor through its routes, over the fake server: new
// and loaded customers, the record's keys both ways, saving, deleting,
// pictures, the opening-balance rail it hosts and the view of other accounts.

#include "app_routes.h"
#include "keyboard_driver.h"
#include "core/container/get_it.h"
#include "core/navigation/controller_registry.h"
#include "core/navigation/router.h"
#include "core/permissions/permission_service.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/accounts/common/account_editor_actions.h"
#include "presentation/pages/accounts/common/account_header_card.h"
#include "presentation/pages/accounts/customer_editor/customer_editor_controller.h"
#include "presentation/pages/accounts/customer_editor/customer_editor_page.h"
#include "presentation/route_names/accounts_route_names.h"
#include "presentation/route_names/statement_route_names.h"
#include "presentation/shared/customers/customer_opening_balance_rail.h"
#include "presentation/shared/customers/customer_opening_balance_rail_controller.h"
#include "presentation/shared/fields/lookup_select.h"
#include "presentation/widgets/custom_button.h"
#include "presentation/widgets/list/model_rows_column.h"
#include "presentation/widgets/fields/system_dropdown.h"
#include "presentation/widgets/fields/system_text_field.h"
#include "presentation/widgets/fields/text_controller.h"
#include "presentation/widgets/overlays/snack_bar_host.h"
#include "presentation/widgets/page/system_error_body.h"
#include "presentation/widgets/utils.h"
#include "sheet_test_helpers.h"
#include "test_app.h"

#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {
QString editorApi(const QString &path)
{
    return QStringLiteral("/api/v1") + path;
}

// Text that is not a JSON object yields an empty object without any error, so a typing slip in a
// record would act like a record with no keys.
QJsonObject object(const QByteArray &json)
{
    return QJsonDocument::fromJson(json).object();
}
} // namespace

// Each case sets the fake server's answers, opens the editor through a route with open(), works it
// by clicks or through its controller, and then checks the requests that arrived and the texts on
// the page. The app, the window and the router live for the whole run, so init() and cleanup()
// have to undo what a case leaves behind. Requests and snack bars come after the click that causes
// them, which is why positive results are waited for with QTRY and zero counts are mostly read
// behind requestBarrier().
class TstCustomerAccountEditor : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void createRouteOpensAnEmptyCustomer();
    void loadedRecordSavesByItsKey_data();
    void loadedRecordSavesByItsKey();
    void accountStatus_data();
    void accountStatus();
    void failedFirstLoadShowsRetryAndSavesNothing();
    void blankNameSendsNothing();
    void noLimitStillSendsTheTypedLimit();
    void amountLimitReadsAsTyped_data();
    void amountLimitReadsAsTyped();
    void createBringsTheRailOfTheNewAccount();
    void updateKeepsTheFormAsTyped();
    void deleteReturnsToAnEmptyCustomer();
    void otherAccountKindsGetTheShortView();
    void photoUploadReloadsTheImageWithTheBearer();

private:
    CustomerEditorPage *open(const QString &route, const QVariantMap &arguments = {});
    QStringList snacks() const;
    void pressSave(CustomerEditorPage *page);

    std::unique_ptr<TestApp> m_app;
    QWidget m_root;
    // Made anew in init(), so that snacks() returns the messages of the running case alone.
    std::unique_ptr<QSignalSpy> m_snacks;
};

void TstCustomerAccountEditor::initTestCase()
{
    QLocale::setDefault(QLocale(QStringLiteral("en_US")));
    m_app = std::make_unique<TestApp>();
    attachAppRoutes(m_root, QSize(1280, 900));
    m_root.show();
    // Has to come before the first init(), which attaches its spy to the host's instance.
    Utils::installSnackBarHost(&m_root);
}

// The reset comes first because it clears the server for the routes set after it. These are the
// answers that the cases share; a case that needs another one sets the same path again, as
// createBringsTheRailOfTheNewAccount() does for account 88.
void TstCustomerAccountEditor::init()
{
    m_app->server.reset();
    m_app->signIn();
    Utils::resetForTest();
    m_snacks = std::make_unique<QSignalSpy>(SnackBarHost::instance(), &SnackBarHost::shown);
    getIt.get<PermissionService>()->clear();
    FakeServer &server = m_app->server;
    server.setRoute("GET", editorApi(QStringLiteral("/discounts")),
                    FakeReply::json(QJsonArray{QJsonObject{{"id", 4}, {"name", "VIP"}}}));
    // Country 30 is the nationality a new customer starts with. Country 31 has both displayName
    // and name, so the label "Iran" in loadedRecordSavesByItsKey() shows that displayName wins
    // over "IR".
    server.setRoute("GET", editorApi(QStringLiteral("/counteries")),
                    FakeReply::json(QJsonArray{QJsonObject{{"id", 30}, {"name", "Afghanistan"}},
                                               QJsonObject{{"id", 31}, {"displayName", "Iran"}, {"name", "IR"}}}));
    server.setRoute("GET", editorApi(QStringLiteral("/countery-cities")),
                    FakeReply::json(QJsonArray{QJsonObject{{"id", 8}, {"name", "Herat"}}}));
    // Currency 3 is the one named by the opening balance in createBringsTheRailOfTheNewAccount().
    server.setRoute("GET", editorApi(QStringLiteral("/currencies")),
                    FakeReply::json(QJsonArray{QJsonObject{{"id", 3}, {"symbol", "USD"}}}));
    // Accounts 57 and 88 are the loaded and the newly created one in the cases below; both start
    // without balances.
    server.setRoute("GET", editorApi(QStringLiteral("/trans/opening-balances/57")), FakeReply::json(QJsonArray()));
    server.setRoute("GET", editorApi(QStringLiteral("/trans/opening-balances/88")), FakeReply::json(QJsonArray()));
}

// Sheets go first, then the pages under them. Objects handed to deleteLater() would otherwise wait
// for a later turn of the event loop, so their deletion is forced here and no page of this case
// lives on into the next.
void TstCustomerAccountEditor::cleanup()
{
    sheet_test::closeAll();
    Router::instance().clear();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Registered controllers are released while the app still exists, and only then is the app taken
// down.
void TstCustomerAccountEditor::cleanupTestCase()
{
    ControllerRegistry::instance().releaseAll();
    m_app.reset();
}

// Replaces the whole page stack and returns the page once its controller has stopped loading. Null
// means that the router refused the route, that another kind of page came up, or that loading did
// not end within qWaitFor's default of five seconds. A load that failed still counts as ended, so
// the error case gets its page too.
CustomerEditorPage *TstCustomerAccountEditor::open(const QString &route, const QVariantMap &arguments)
{
    if (!Router::instance().offAllNamed(route, arguments))
        return nullptr;
    auto *page = qobject_cast<CustomerEditorPage *>(Router::instance().currentPage());
    if (!page || !QTest::qWaitFor([page] { return !page->controller()->loading(); }))
        return nullptr;
    return page;
}

// The first argument of each recorded signal is the message text. Cases look for their message
// with contains(), so further messages do not disturb them.
QStringList TstCustomerAccountEditor::snacks() const
{
    QStringList out;
    for (const QList<QVariant> &call : *m_snacks)
        out << call.first().toString();
    return out;
}

// Clicks the real button instead of calling the controller, so the page's own wiring is covered.
// The request may still be on its way when this returns, so callers have to wait for its effect.
void TstCustomerAccountEditor::pressSave(CustomerEditorPage *page)
{
    QTest::mouseClick(page->actions()->saveButton()->button(), Qt::LeftButton);
}

// A new customer has no account, so neither the record nor the balances may be asked for under
// account 0. The defaults come from the controller, and nationality 30 gets its label from the
// country list set in init().
void TstCustomerAccountEditor::createRouteOpensAnEmptyCustomer()
{
    CustomerEditorPage *page = open(AccountsRoutes::createCustomer);
    QVERIFY(page);
    CustomerEditorController *c = page->controller();
    QCOMPARE(c->nationality(), std::optional<qint64>(30));
    QVERIFY(c->isActive());
    QCOMPARE(c->payLimitMode(), 0);
    QCOMPARE(page->title(), QStringLiteral("Create Customer"));
    QCOMPARE(page->header()->accountLine()->text(), QStringLiteral("Not saved yet — fill details and tap Save"));
    QCOMPARE(page->nationalitySelect()->valueLabel()->text(), QStringLiteral("Afghanistan"));
    QVERIFY(!page->header()->statusChip()->isVisible());
    QVERIFY(!page->actions()->balanceButton()->isVisible());
    QCOMPARE(m_app->server.count("GET", editorApi(QStringLiteral("/customers/by-account/0"))), 0);
    // The rail waits for the customer and asks nothing.
    QVERIFY(page->railSlot()->rail()->hintLabel()->isVisible());
    // The slot's key is "ob-" plus the account number, with 0 for no account yet; it becomes
    // "ob-88" once account 88 exists.
    QCOMPARE(page->railSlot()->key(), QStringLiteral("ob-0"));
    QCOMPARE(m_app->server.count("GET", editorApi(QStringLiteral("/trans/opening-balances/0"))), 0);
}

// Both records describe the same customer under different keys: id or number, fullname or name,
// addCountryId or addCounteryId. The path is the one the update must go to, and the id column
// keeps its JSON type, number or text.
void TstCustomerAccountEditor::loadedRecordSavesByItsKey_data()
{
    QTest::addColumn<QByteArray>("record");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QJsonValue>("id");
    QTest::newRow("numeric id") << QByteArray(R"({"id":1203,"aid":57,"fullname":"Karim","addCountryId":31,"x":1})")
                                << "/customers/1203" << QJsonValue(1203);
    QTest::newRow("text key") << QByteArray(R"({"number":"K7","aid":57,"name":"Karim","addCounteryId":31,"x":1})")
                              << "/customers/K7" << QJsonValue(QStringLiteral("K7"));
}

// Loads a record by account, saves it untouched and compares what goes back. Whichever spelling
// came in, the body uses fullname and addCounteryId, sends number as text and keeps id in its own
// type: 1203 goes out as number "1203" and id 1203, while K7 is text in both.
void TstCustomerAccountEditor::loadedRecordSavesByItsKey()
{
    QFETCH(QByteArray, record);
    QFETCH(QString, path);
    QFETCH(QJsonValue, id);
    m_app->server.setRoute("GET", editorApi(QStringLiteral("/customers/by-account/57")), FakeReply::json(object(record)));
    m_app->server.setRoute("PUT", editorApi(path), FakeReply::json(QJsonObject{}));
    CustomerEditorPage *page = open(AccountsRoutes::accountDetails, {{"accountId", 57}});
    QVERIFY(page);
    QCOMPARE(m_app->server.count("GET", editorApi(QStringLiteral("/customers/by-account/57"))), 1);
    const QString key = id.isString() ? id.toString() : QString::number(id.toInt());
    // The direction isolates around the number are stripped so that the plain text can be
    // compared.
    QCOMPARE(page->header()->accountLine()->text().remove(QChar(0x2066)).remove(QChar(0x2069)),
             QStringLiteral("Account number: ") + key);
    QCOMPARE(page->title(), QStringLiteral("Details"));
    QCOMPARE(page->header()->nameLabel()->text(), QStringLiteral("Karim"));
    QCOMPARE(page->countrySelect()->valueLabel()->text(), QStringLiteral("Iran"));
    pressSave(page);
    // Waiting for the count also guards the next line, since last() must not be called on an empty
    // list.
    QTRY_COMPARE(m_app->server.count("PUT", editorApi(path)), 1);
    const QJsonObject body = m_app->server.requests("PUT", editorApi(path)).last().json().toObject();
    QCOMPARE(body.value("number"), QJsonValue(key));
    QCOMPARE(body.value("id"), id);
    QCOMPARE(body.value("addCounteryId"), QJsonValue(31));
    QCOMPARE(body.value("fullname"), QJsonValue(QStringLiteral("Karim")));
    // Neither accountStatus nor brid is in the loaded record; the editor adds both, with a missing
    // status sent as active.
    QCOMPARE(body.value("accountStatus"), QJsonValue(true));
    QCOMPARE(body.value("brid"), QJsonValue(3));
    // The record's other keys go back as received.
    QCOMPARE(body.value("x"), QJsonValue(1));
    QTRY_VERIFY(snacks().contains(QStringLiteral("Information updated")));
}

// Only an explicit no makes an account inactive, be it false, 0 or the text "0". A record without
// the key counts as active.
void TstCustomerAccountEditor::accountStatus_data()
{
    QTest::addColumn<QByteArray>("record");
    QTest::addColumn<QString>("chip");
    QTest::newRow("missing") << QByteArray(R"({"id":5})") << "Active";
    QTest::newRow("false") << QByteArray(R"({"id":5,"accountStatus":false})") << "Inactive";
    QTest::newRow("0") << QByteArray(R"({"id":5,"accountStatus":0})") << "Inactive";
    QTest::newRow("text 0") << QByteArray(R"({"id":5,"accountStatus":"0"})") << "Inactive";
    QTest::newRow("1") << QByteArray(R"({"id":5,"accountStatus":1})") << "Active";
}

void TstCustomerAccountEditor::accountStatus()
{
    QFETCH(QByteArray, record);
    QFETCH(QString, chip);
    m_app->server.setRoute("GET", editorApi(QStringLiteral("/customers/by-account/57")), FakeReply::json(object(record)));
    CustomerEditorPage *page = open(AccountsRoutes::accountDetails, {{"accountId", 57}});
    QVERIFY(page);
    QCOMPARE(page->header()->statusChip()->text(), chip);
    // The button offers the opposite of the present state, so the chip "Active" goes with
    // "Deactivate".
    QCOMPARE(page->header()->activeButton()->text(), chip == QStringLiteral("Active") ? QStringLiteral("Deactivate")
                                                                             : QStringLiteral("Activate"));
    // A record that names no account is the one it was loaded for.
    QCOMPARE(page->controller()->accountAid(), 57);
    QCOMPARE(page->railSlot()->key(), QStringLiteral("ob-57"));
}

// After a failed load the form is empty, and saving it could create a second customer instead of
// updating 1203. The case checks that this cannot happen before the retry, and that after it the
// save is a PUT to the loaded customer with no POST at all.
void TstCustomerAccountEditor::failedFirstLoadShowsRetryAndSavesNothing()
{
    FakeServer &server = m_app->server;
    const QString byAccount = editorApi(QStringLiteral("/customers/by-account/57"));
    server.setRoute("GET", byAccount, FakeReply::json(QJsonObject{{"message", "Down"}}, 500));
    CustomerEditorPage *page = open(AccountsRoutes::accountDetails, {{"accountId", 57}});
    QVERIFY(page);
    QCOMPARE(page->stack()->currentWidget(), page->errorBody());
    QCOMPARE(page->errorBody()->messageLabel()->text(), QStringLiteral("Down"));
    QVERIFY(!page->actions()->saveButton()->isVisible());
    // Calls the controller directly because the hidden button cannot be clicked; the refusal must
    // not rest on the button alone. The call is run to its end, so the count can be read at once.
    TestApp::run(page->controller()->save());
    QCOMPARE(server.count("POST", editorApi(QStringLiteral("/customers"))), 0);

    // Replaces the 500 answer on the same path, so the retry finds the record.
    server.setRoute("GET", byAccount, FakeReply::json(QJsonObject{{"id", 1203}, {"aid", 57}, {"fullname", "Karim"}}));
    server.setRoute("PUT", editorApi(QStringLiteral("/customers/1203")), FakeReply::json(QJsonObject{}));
    QTest::mouseClick(page->errorBody()->retryButton(), Qt::LeftButton);
    QTRY_COMPARE(page->stack()->currentWidget(), page->editor());
    QCOMPARE(page->header()->nameLabel()->text(), QStringLiteral("Karim"));
    pressSave(page);
    QTRY_COMPARE(server.count("PUT", editorApi(QStringLiteral("/customers/1203"))), 1);
    QCOMPARE(server.count("POST", editorApi(QStringLiteral("/customers"))), 0);
}

// Three blanks are as good as no name: the error label appears and no request goes out.
void TstCustomerAccountEditor::blankNameSendsNothing()
{
    CustomerEditorPage *page = open(AccountsRoutes::createCustomer);
    QVERIFY(page);
    page->controller()->text(CustomerEditorController::fullname)->setText(QStringLiteral("   "));
    pressSave(page);
    QTRY_COMPARE(page->errorLabel()->text(), QStringLiteral("This field is required"));
    QVERIFY(page->errorLabel()->isVisible());
    // A zero count read straight after the click would also hold for a request still under way, so
    // the barrier has to come first.
    QVERIFY(m_app->requestBarrier());
    QCOMPARE(m_app->server.count("POST", editorApi(QStringLiteral("/customers"))), 0);
}

// Types 2500 under "Amount limit", then goes back to no limit. The field is hidden but keeps its
// text, so the body carries mode 0 together with payLimit 2500. The other checks fix how a new
// customer's untouched fields are sent.
void TstCustomerAccountEditor::noLimitStillSendsTheTypedLimit()
{
    m_app->server.setRoute("POST", editorApi(QStringLiteral("/customers")),
                           FakeReply::json(QJsonObject{{"id", 9}, {"aid", 88}, {"fullname", "Sara"}}));
    CustomerEditorPage *page = open(AccountsRoutes::createCustomer);
    QVERIFY(page);
    QVERIFY(sheet_test::chooseByKeys(page, QStringLiteral("Pay limit"), QStringLiteral("Amount limit")));
    QTRY_VERIFY(page->payLimitField()->isVisible());
    QTest::keyClicks(page->payLimitField()->lineEdit(), QStringLiteral("2500"));
    QComboBox *mode = page->payLimitModeDropdown()->comboBox();
    mode->setFocus();
    // One step up in the list leads from "Amount limit" back to mode 0, by the keyboard as a user
    // would do it.
    QTest::keyClick(mode, Qt::Key_Up);
    QTRY_COMPARE(page->controller()->payLimitMode(), 0);
    QVERIFY(!page->payLimitField()->isVisible());
    page->controller()->text(CustomerEditorController::fullname)->setText(QStringLiteral("Sara"));
    pressSave(page);
    QTRY_COMPARE(m_app->server.count("POST", editorApi(QStringLiteral("/customers"))), 1);
    const QJsonObject body = m_app->server.requests("POST", editorApi(QStringLiteral("/customers"))).last().json().toObject();
    QCOMPARE(body.value("payLimitMode"), QJsonValue(0));
    QCOMPARE(body.value("payLimit"), QJsonValue(2500));
    QCOMPARE(body.value("nationality"), QJsonValue(30));
    // A missing key would read as undefined, not null, so this also proves that the unset field is
    // sent. The empty father goes as an empty text instead.
    QCOMPARE(body.value("idIssuedFrom"), QJsonValue(QJsonValue::Null));
    QCOMPARE(body.value("birthDate"), QJsonValue(QJsonValue::Null));
    QCOMPARE(body.value("father"), QJsonValue(QString()));
    // A new customer has no number yet, and its status is left out rather than sent as active the
    // way an update does.
    QVERIFY(!body.contains("accountStatus"));
    QVERIFY(!body.contains("number"));
    // The new account's rail asks for its balances here, not in the next case.
    QTRY_COMPARE(m_app->server.count("GET", editorApi(QStringLiteral("/trans/opening-balances/88"))), 1);
}

// "5,000" is sent as 5000, and Persian digits with their own separators become "5,000.5" in the
// field and 5000.5 in the body. "5,00" can be typed, since it may be on its way to "5,000", but is
// refused on saving because the group is incomplete. Letters are set through the controller to get
// past the field's validator.
void TstCustomerAccountEditor::amountLimitReadsAsTyped_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("keyed"); // typed on the keyboard, else pasted past the validator
    QTest::addColumn<QJsonValue>("sent"); // undefined: refused, nothing sent
    QTest::addColumn<QString>("held"); // the field hands on Latin digits
    QTest::newRow("grouped") << QStringLiteral("5,000") << true << QJsonValue(5000) << QStringLiteral("5,000");
    QTest::newRow("Persian digits") << QStringLiteral("۵٬۰۰۰٫۵") << true << QJsonValue(5000.5)
                                    << QStringLiteral("5,000.5");
    QTest::newRow("letters") << QStringLiteral("abc") << false << QJsonValue(QJsonValue::Undefined)
                             << QStringLiteral("abc");
    QTest::newRow("half a group") << QStringLiteral("5,00") << true << QJsonValue(QJsonValue::Undefined)
                                  << QStringLiteral("5,00");
}

// Checks the text held by the controller before saving, then follows one of two ends: a number
// that reaches the server or a refusal that sends nothing.
void TstCustomerAccountEditor::amountLimitReadsAsTyped()
{
    QFETCH(QString, typed);
    QFETCH(bool, keyed);
    QFETCH(QJsonValue, sent);
    QFETCH(QString, held);
    m_app->server.setRoute("POST", editorApi(QStringLiteral("/customers")),
                           FakeReply::json(QJsonObject{{"id", 9}, {"aid", 88}, {"fullname", "Sara"}}));
    CustomerEditorPage *page = open(AccountsRoutes::createCustomer);
    QVERIFY(page);
    QVERIFY(sheet_test::chooseByKeys(page, QStringLiteral("Pay limit"), QStringLiteral("Amount limit")));
    QTRY_VERIFY(page->payLimitField()->isVisible());
    if (keyed)
        keyboard_test::typeKeys(page->payLimitField()->lineEdit(), typed);
    else
        page->controller()->text(CustomerEditorController::payLimit)->setText(typed);
    QCOMPARE(page->controller()->text(CustomerEditorController::payLimit)->text(), held);
    page->controller()->text(CustomerEditorController::fullname)->setText(QStringLiteral("Sara"));
    pressSave(page);
    if (sent.isUndefined()) {
        const AppLocalizations &loc = AppLocalizations::of();
        // The expected message is built from the same localized texts as the page's, with the
        // field's label inside it, so it names the pay limit.
        QTRY_COMPARE(page->errorLabel()->text(), loc.numberUnreadable(loc.dcPayLimit()));
        QVERIFY(page->errorLabel()->isVisible());
        // Needed before the zero count, as a request still on its way would not be counted yet.
        QVERIFY(m_app->requestBarrier());
        QCOMPARE(m_app->server.count("POST", editorApi(QStringLiteral("/customers"))), 0);
        QVERIFY(!snacks().contains(loc.cuCreateOk()));
        return;
    }
    QTRY_COMPARE(m_app->server.count("POST", editorApi(QStringLiteral("/customers"))), 1);
    const QJsonObject body = m_app->server.requests("POST", editorApi(QStringLiteral("/customers"))).last().json().toObject();
    QCOMPARE(body.value("payLimitMode"), QJsonValue(1));
    QCOMPARE(body.value("payLimit"), sent);
    // Waits for the new account's rail to ask for its balances, so the request does not spill into
    // the next data row.
    QTRY_COMPARE(m_app->server.count("GET", editorApi(QStringLiteral("/trans/opening-balances/88"))), 1);
}

// The answer to the create request names account 88, and the page has to move on by itself: the
// old rail is destroyed, one for the new account takes its place and loads its single balance, and
// the title changes to "Details" without a new route being opened.
void TstCustomerAccountEditor::createBringsTheRailOfTheNewAccount()
{
    FakeServer &server = m_app->server;
    server.setRoute("POST", editorApi(QStringLiteral("/customers")),
                    FakeReply::json(QJsonObject{{"id", 9}, {"aid", 88}, {"fullname", "Sara"}}));
    // Takes the place of the empty list from init(), so that the rail has one row to show.
    server.setRoute("GET", editorApi(QStringLiteral("/trans/opening-balances/88")),
                    FakeReply::json(QJsonArray{QJsonObject{{"balances", QJsonArray{QJsonObject{
                        {"id", 4}, {"currencyId", 3}, {"amount", 12.5}, {"isCreditor", true}}}}}}));
    CustomerEditorPage *page = open(AccountsRoutes::createCustomer);
    QVERIFY(page);
    // A QPointer turns null when its object is destroyed, so it can prove that the old rail is
    // really gone and not just hidden.
    QPointer<CustomerOpeningBalanceRail> before = page->railSlot()->rail();
    page->controller()->text(CustomerEditorController::fullname)->setText(QStringLiteral("Sara"));
    pressSave(page);
    QTRY_COMPARE(page->railSlot()->key(), QStringLiteral("ob-88"));
    QTRY_VERIFY(!before);
    // Fetched only after the key has changed; a pointer taken earlier would be the old rail.
    CustomerOpeningBalanceRail *rail = page->railSlot()->rail();
    QVERIFY(rail->controller()->saved());
    QTRY_COMPARE(rail->rowsColumn()->count(), 1);
    // Exactly one request: swapping the rail must not load the balances twice.
    QCOMPARE(server.count("GET", editorApi(QStringLiteral("/trans/opening-balances/88"))), 1);
    QTRY_VERIFY(snacks().contains(QStringLiteral("Customer created")));
    QCOMPARE(page->title(), QStringLiteral("Details"));
    QVERIFY(page->actions()->balanceButton()->isVisible());
}

// The server's answer differs from the form on purpose, with the name "Other" and hasPic set.
// Neither may be taken over: the header and the field still say "Karim", and no picture is asked
// for.
void TstCustomerAccountEditor::updateKeepsTheFormAsTyped()
{
    FakeServer &server = m_app->server;
    server.setRoute("GET", editorApi(QStringLiteral("/customers/by-account/57")),
                    FakeReply::json(QJsonObject{{"id", 1203}, {"aid", 57}, {"fullname", "Karim"}}));
    server.setRoute("PUT", editorApi(QStringLiteral("/customers/1203")),
                    FakeReply::json(QJsonObject{{"id", 1203}, {"aid", 57}, {"fullname", "Other"}, {"hasPic", true}}));
    CustomerEditorPage *page = open(AccountsRoutes::accountDetails, {{"accountId", 57}});
    QVERIFY(page);
    pressSave(page);
    QTRY_VERIFY(snacks().contains(QStringLiteral("Information updated")));
    QCOMPARE(page->header()->nameLabel()->text(), QStringLiteral("Karim"));
    QCOMPARE(page->controller()->text(CustomerEditorController::fullname)->text(), QStringLiteral("Karim"));
    QVERIFY(m_app->requestBarrier());
    QCOMPARE(server.count("GET", editorApi(QStringLiteral("/customers/1203/pic"))), 0);
}

// Deleting leaves the user on the same page with a blank form in the state of a new customer:
// account 0, no name, and a delete button that is disabled because there is nothing to delete.
void TstCustomerAccountEditor::deleteReturnsToAnEmptyCustomer()
{
    FakeServer &server = m_app->server;
    server.setRoute("GET", editorApi(QStringLiteral("/customers/by-account/57")),
                    FakeReply::json(QJsonObject{{"id", 1203}, {"aid", 57}, {"fullname", "Karim"}}));
    server.setRoute("DELETE", editorApi(QStringLiteral("/customers/1203")), FakeReply::json(QJsonObject{}));
    CustomerEditorPage *page = open(AccountsRoutes::accountDetails, {{"accountId", 57}});
    QVERIFY(page);
    // Set up before the click, so that the answer is ready when the question appears. The shared
    // flag shows afterwards that the question was really asked.
    const std::shared_ptr<bool> answered = sheet_test::answerConfirm(true);
    QTest::mouseClick(page->actions()->deleteButton(), Qt::LeftButton);
    QTRY_COMPARE(server.count("DELETE", editorApi(QStringLiteral("/customers/1203"))), 1);
    QVERIFY(*answered);
    QTRY_COMPARE(page->title(), QStringLiteral("Create Customer"));
    QVERIFY(page->controller()->isNew());
    QCOMPARE(page->controller()->text(CustomerEditorController::fullname)->text(), QString());
    QCOMPARE(page->controller()->accountAid(), 0);
    QTRY_VERIFY(snacks().contains(QStringLiteral("Customer deleted")));
    QVERIFY(!page->actions()->deleteButton()->isEnabled());
}

// The same route with ledgerId 21 shows the short view instead of the customer form and must not
// ask for a customer under account 40. Its statement button hands on all three ids, so the
// statement opens for the same account.
void TstCustomerAccountEditor::otherAccountKindsGetTheShortView()
{
    CustomerEditorPage *page =
        open(AccountsRoutes::accountDetails, {{"accountId", 40}, {"ledgerId", 21}, {"subsidiaryId", 3}});
    QVERIFY(page);
    QCOMPARE(page->stack()->currentWidget(), page->shortView());
    QVERIFY(m_app->requestBarrier());
    QCOMPARE(m_app->server.count("GET", editorApi(QStringLiteral("/customers/by-account/40"))), 0);
    QTest::mouseClick(page->shortStatementButton(), Qt::LeftButton);
    // The route changes after the click, so the arguments are read only once the statement is the
    // current one.
    QTRY_COMPARE(Router::instance().currentRoute(), StatementRoutes::accountStatement);
    const QVariantMap arguments = Router::instance().arguments();
    QCOMPARE(arguments.value("accountId").toLongLong(), 40);
    QCOMPARE(arguments.value("ledgerId").toLongLong(), 21);
    QCOMPARE(arguments.value("subsidiaryId").toLongLong(), 3);
}

// Follows a picture all the way round: a file is picked and posted, then the page asks the server
// for the image again instead of showing the local file. The fake server returns the bytes of a
// real PNG, because the frame turns to "picture" only when there is an image to show.
void TstCustomerAccountEditor::photoUploadReloadsTheImageWithTheBearer()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString file = folder.filePath(QStringLiteral("face.png"));
    // A small picture made on the spot, in a folder that QTemporaryDir removes at the end of the
    // case.
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QVERIFY(picture.save(file));
    QByteArray png;
    {
        QFile read(file);
        QVERIFY(read.open(QIODevice::ReadOnly));
        png = read.readAll();
    }
    FakeServer &server = m_app->server;
    server.setRoute("GET", editorApi(QStringLiteral("/customers/by-account/57")),
                    FakeReply::json(QJsonObject{{"id", 1203}, {"aid", 57}, {"fullname", "Karim"}}));
    server.setRoute("POST", editorApi(QStringLiteral("/customers/1203/pic")), FakeReply::json(QJsonObject{}));
    server.setRoute("GET", editorApi(QStringLiteral("/customers/1203/pic")), FakeReply::raw(png, 200, "image/png"));
    CustomerEditorPage *page = open(AccountsRoutes::accountDetails, {{"accountId", 57}});
    QVERIFY(page);
    // The record does not say that there is a picture, so the frame starts with the placeholder.
    QCOMPARE(page->picFrame()->property("shows").toString(), QStringLiteral("placeholder"));
    // The answer has to be in place before the click, since the click is what asks the file
    // picker.
    m_app->plugins.filePicker->nextAnswer = {file};
    QTest::mouseClick(page->uploadPicButton(), Qt::LeftButton);
    QTRY_COMPARE(server.count("POST", editorApi(QStringLiteral("/customers/1203/pic"))), 1);
    const RecordedRequest upload = server.requests("POST", editorApi(QStringLiteral("/customers/1203/pic"))).last();
    QVERIFY(upload.header("content-type").startsWith("multipart/form-data"));
    // Only the file's own name is sent, not the path of the temporary folder.
    QVERIFY(upload.body.contains("name=\"file\"; filename=\"face.png\""));
    QTRY_COMPARE(server.count("GET", editorApi(QStringLiteral("/customers/1203/pic"))), 1);
    const RecordedRequest fetch = server.requests("GET", editorApi(QStringLiteral("/customers/1203/pic"))).last();
    // The image request has to carry the session's bearer header like the other calls, and a query
    // item t whose presence alone is checked.
    QCOMPARE(fetch.header("authorization"), QByteArray("Bearer A1"));
    QVERIFY(fetch.query.hasQueryItem(QStringLiteral("t")));
    QTRY_COMPARE(page->picFrame()->property("shows").toString(), QStringLiteral("picture"));
    QTRY_VERIFY(snacks().contains(QStringLiteral("Information updated")));
}

QTEST_MAIN(TstCustomerAccountEditor)
#include "tst_customer_account_editor.moc"
