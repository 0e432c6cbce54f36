// The fund box, cash box and other account editors through their routes, over
// the fake server: new and loaded records, the bodies they send, the summary
// card, activation, deletion, the opening-balance rail and the pages they open.

#include "app_routes.h"
#include "l10n/app_localizations.h"
#include "core/container/get_it.h"
#include "core/navigation/controller_registry.h"
#include "core/navigation/router.h"
#include "core/permissions/permission_service.h"
#include "presentation/route_names/accounts_route_names.h"
#include "presentation/pages/accounts/common/account_editor_actions.h"
#include "presentation/pages/accounts/common/account_office_card.h"
#include "presentation/pages/accounts/common/account_users_multi_select.h"
#include "presentation/pages/accounts/common/account_users_picker_sheet.h"
#include "presentation/pages/accounts/create_cash_safe/create_cash_safe_page.h"
#include "presentation/pages/accounts/create_other_account/create_other_account_page.h"
#include "presentation/route_names/statement_route_names.h"
#include "presentation/shared/customers/customer_banks_sheet.h"
#include "presentation/shared/fields/lookup_select.h"
#include "presentation/shared/customers/customer_opening_balance_rail.h"
#include "presentation/shared/customers/customer_opening_balance_rail_controller.h"
#include "presentation/widgets/custom_button.h"
#include "presentation/widgets/fields/system_picker_box.h"
#include "presentation/widgets/fields/system_switch_tile.h"
#include "presentation/widgets/fields/system_text_field.h"
#include "presentation/widgets/fields/text_controller.h"
#include "presentation/widgets/fields/toggle_switch.h"
#include "presentation/widgets/overlays/snack_bar_host.h"
#include "presentation/widgets/page/system_error_body.h"
#include "presentation/widgets/utils.h"
#include "sheet_test_helpers.h"
#include "test_app.h"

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
// Paths are passed with their leading slash, so "/cashes" becomes "/api/v1/cashes". Routes, counts
// and holds are all built through here; a path written differently in one of them would not meet
// the others.
QString boxApi(const QString &path)
{
    return QStringLiteral("/api/v1") + path;
}

// Malformed JSON and a top-level array both come back as an empty object without any error, so a
// typo in a literal shows up only as missing fields in a later check.
QJsonObject object(const QByteArray &json)
{
    return QJsonDocument::fromJson(json).object();
}

// Comparing the whole key list makes a test fail on an extra field as well as on a missing one.
// Expected lists have to be written in this same sorted order.
QStringList sortedKeys(const QJsonObject &body)
{
    QStringList keys = body.keys();
    keys.sort();
    return keys;
}
} // namespace

// One TestApp and one root window serve the whole run, while server routes, sign-in, snack bars
// and permissions are set up afresh for each test. A typical test registers its routes, opens a
// page with open(), acts through the widgets or the controller, then waits for the request count
// and reads back the body that arrived.
class TstAccountBoxEditors : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls these four by name: initTestCase and cleanupTestCase once around the run, init
    // and cleanup around each test function, and again around each data row.
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void fundBoxSendsItsBody();
    void cashBoxNeverSendsMobile();
    void noUsersSendsNothing();
    // A slot with the _data suffix is not run as a test; it fills the rows for the slot of the
    // same name without the suffix. Renaming one without the other breaks the pair.
    void createAnswerMakesTheRecordSaved_data();
    void createAnswerMakesTheRecordSaved();
    void emptyUpdateAnswerKeepsTheForm();
    void twoQuickSavesSendOneRequest();
    void newWaitsForTheRunningSave();
    void statementOnTheKindsLedger_data();
    void statementOnTheKindsLedger();
    void deactivateAfterConfirming();
    void deleteReturnsToANewRecord();
    void failedFirstLoadShowsRetry_data();
    void failedFirstLoadShowsRetry();
    void otherAccountPreselection_data();
    void otherAccountPreselection();
    void employeesSeeTheirSubsidiaries();
    void otherAccountSendsItsBody_data();
    void otherAccountSendsItsBody();
    void otherAccountReadsItsRecord();
    void bankAccountsNeedASavedAccount();

private:
    // Works for page types that offer editorController(), since the load is awaited through it.
    // Callers must check the result for null before using it.
    template<typename Page>
    Page *open(const QString &route, const QVariantMap &arguments = {});
    CreateOtherAccountPage *openOther(const QString &route, const QVariantMap &arguments = {})
    {
        return open<CreateOtherAccountPage>(route, arguments);
    }
    CreateCashSafePage *openCash(const QString &route, const QVariantMap &arguments = {})
    {
        return open<CreateCashSafePage>(route, arguments);
    }
    QStringList snacks() const;
    bool pickUsers(CreateCashSafePage *page, const QList<int> &rows);
    void pressSave(AccountEditorPage *page);

    // Held by pointer so that it can be built after the default locale is set and destroyed in
    // cleanupTestCase, before the members of this object go.
    std::unique_ptr<TestApp> m_app;
    // A widget as a plain member is possible because QTEST_MAIN creates the QApplication before it
    // creates the test object.
    QWidget m_root;
    // Replaced in init, so a test sees only the messages shown since its own start.
    std::unique_ptr<QSignalSpy> m_snacks;
};

void TstAccountBoxEditors::initTestCase()
{
    // Set before the app is built: the checks compare English texts, and the profit rows count on
    // a comma being a grouping sign rather than a decimal one.
    QLocale::setDefault(QLocale(QStringLiteral("en_US")));
    m_app = std::make_unique<TestApp>();
    attachAppRoutes(m_root, QSize(1280, 900));
    // isVisible() is true only when every ancestor is shown too, so the visibility checks in the
    // tests depend on this window being shown.
    m_root.show();
    // Has to come before the first init, which attaches its spy to the SnackBarHost instance.
    Utils::installSnackBarHost(&m_root);
}

void TstAccountBoxEditors::init()
{
    // Request counts in the tests are absolute. Each row of createAnswerMakesTheRecordSaved
    // expects exactly one POST, for example, so requests from an earlier row must not carry over.
    // The default routes below are registered after this reset.
    m_app->server.reset();
    m_app->signIn();
    Utils::resetForTest();
    m_snacks = std::make_unique<QSignalSpy>(SnackBarHost::instance(), &SnackBarHost::shown);
    // The permission service lives in the shared container and outlasts a single test, so it is
    // emptied here.
    getIt.get<PermissionService>()->clear();
    FakeServer &server = m_app->server;
    // The ids are deliberately out of order. pickUsers works with positions in this list: row 0 is
    // Zahra (9), row 1 Cabir (3), row 2 Abbas (5). Reordering the entries changes which ids the
    // tests send.
    server.setRoute("GET", boxApi(QStringLiteral("/branches/users")),
                    FakeReply::json(QJsonArray{QJsonObject{{"id", 9}, {"fullName", "Zahra"}},
                                               QJsonObject{{"id", 3}, {"fullName", "Cabir"}},
                                               QJsonObject{{"id", 5}, {"fullName", "Abbas"}}}));
    server.setRoute("GET", boxApi(QStringLiteral("/currencies")),
                    FakeReply::json(QJsonArray{QJsonObject{{"id", 3}, {"symbol", "USD"}}}));
    // Each entry covers a case. The first has a blank displayName and is shown by its name; 51/2
    // has no name and is shown as "51/2"; the entry with zero ids is dropped, leaving four.
    // Cashiers shares ledger 31 with the staff entries, but the employees page must not offer it.
    server.setRoute("GET", boxApi(QStringLiteral("/ac-subsidiaries/others")),
                    FakeReply::json(object(R"({"items":[
                        {"lagerId":31,"subsidiaryId":1,"displayName":" ","name":"Marketing Staff"},
                        {"lagerId":31,"subsidiaryId":3,"name":"Cashiers"},
                        {"lagerId":31,"subsidiaryId":4,"name":"کارمندان"},
                        {"lagerId":51,"subsidiaryId":2},
                        {"lagerId":0,"subsidiaryId":0,"name":"Zero"}]})")));
    // These are the account ids the tests load or receive from a create. Each gets an empty list
    // of opening balances, so the rail finds an answer once an account is saved.
    for (const char *aid : {"60", "61", "70"})
        server.setRoute("GET", boxApi(QStringLiteral("/trans/opening-balances/") + QLatin1String(aid)),
                        FakeReply::json(QJsonArray()));
}

void TstAccountBoxEditors::cleanup()
{
    // Sheets are closed before the router drops the pages underneath them. Objects released with
    // deleteLater() are then destroyed at once, so none of them lives on into the next test.
    sheet_test::closeAll();
    Router::instance().clear();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TstAccountBoxEditors::cleanupTestCase()
{
    // Controllers are released while the app they were created under still exists; only then is
    // the app torn down.
    ControllerRegistry::instance().releaseAll();
    m_app.reset();
}

// Gives null in three cases: the router refuses the route, the current page is not a Page, or
// loading has not ended within the default timeout of qWaitFor. The end of loading does not mean
// success, as a failed load ends it too.
template<typename Page>
Page *TstAccountBoxEditors::open(const QString &route, const QVariantMap &arguments)
{
    // Replaces the whole page stack, so a page pointer obtained from an earlier call must not be
    // used afterwards.
    if (!Router::instance().offAllNamed(route, arguments))
        return nullptr;
    auto *page = qobject_cast<Page *>(Router::instance().currentPage());
    if (!page || !QTest::qWaitFor([page] { return !page->editorController()->loading(); }))
        return nullptr;
    return page;
}

// Lists the message texts in the order shown, taken from the first argument of each recorded
// signal. Tests search it with contains(), so other messages in between do no harm.
QStringList TstAccountBoxEditors::snacks() const
{
    QStringList out;
    for (const QList<QVariant> &call : *m_snacks)
        out << call.first().toString();
    return out;
}

// Goes through the real picker sheet: open it from the box, tap the rows, confirm, wait until it
// has closed. The numbers are row positions, not user ids. False means that the sheet never
// appeared or never closed.
bool TstAccountBoxEditors::pickUsers(CreateCashSafePage *page, const QList<int> &rows)
{
    QTest::mouseClick(page->usersSelect()->box(), Qt::LeftButton);
    auto *sheet = sheet_test::waitFor<AccountUsersPickerSheet>();
    if (!sheet)
        return false;
    for (int row : rows)
        sheet_test::tapRow(sheet->listArea(), row);
    QTest::mouseClick(sheet->okButton(), Qt::LeftButton);
    return QTest::qWaitFor([] { return !sheet_test::isOpen<AccountUsersPickerSheet>(); });
}

// Only clicks and returns at once. The request and its answer follow asynchronously, so callers
// wait with a QTRY_ macro before they look at the server or the form.
void TstAccountBoxEditors::pressSave(AccountEditorPage *page)
{
    QTest::mouseClick(page->actions()->saveButton()->button(), Qt::LeftButton);
}

void TstAccountBoxEditors::fundBoxSendsItsBody()
{
    FakeServer &server = m_app->server;
    server.setRoute("POST", boxApi(QStringLiteral("/cashes")), FakeReply::json(QJsonObject{{"id", 4}, {"aid", 60}}));
    CreateCashSafePage *page = openCash(AccountsRoutes::createFundBox);
    QVERIFY(page);
    QCOMPARE(page->title(), QStringLiteral("Create Fund Box"));
    QVERIFY(page->officeCard()->notSavedLabel()->isVisible());
    QVERIFY(page->mobileField()->isVisible());
    // A line edit can have focus only in the active window, so without this the automatic focus on
    // the name field could not be observed.
    m_root.activateWindow();
    QTRY_VERIFY(page->nameField()->lineEdit()->hasFocus());
    // A new record has no account to load; this makes sure that the page does not ask for account
    // 0.
    QCOMPARE(server.count("GET", boxApi(QStringLiteral("/cashes/by-account/0"))), 0);
    // The spaces around the name are there to be trimmed: the body is expected to carry "Main
    // box".
    QTest::keyClicks(page->nameField()->lineEdit(), QStringLiteral(" Main box "));
    // Rows 0 and 1 are users 9 and 3. The chips show them in list order, Zahra then Cabir, while
    // the body carries the ids in ascending order, [3, 9].
    QVERIFY(pickUsers(page, {0, 1}));
    QCOMPARE(page->usersSelect()->chipTexts(), (QStringList{"Zahra", "Cabir"}));
    QTest::keyClicks(page->mobileField()->lineEdit(), QStringLiteral("0700"));
    QTest::mouseClick(page->smsTile()->toggle(), Qt::LeftButton);
    QTRY_VERIFY(page->controller()->activeSms());
    pressSave(page);
    QTRY_COMPARE(server.count("POST", boxApi(QStringLiteral("/cashes"))), 1);
    const QJsonObject body = server.requests("POST", boxApi(QStringLiteral("/cashes"))).last().json().toObject();
    // The fund box is the kind that sends mobile and activeSms; cashBoxNeverSendsMobile checks the
    // shorter list for the other kind.
    QCOMPARE(sortedKeys(body), (QStringList{"activeSms", "brid", "description", "mobile", "name", "userIds"}));
    QCOMPARE(body.value("brid"), QJsonValue(3));
    QCOMPARE(body.value("name"), QJsonValue(QStringLiteral("Main box")));
    QCOMPARE(body.value("userIds"), QJsonValue(QJsonArray{3, 9}));
    QCOMPARE(body.value("mobile"), QJsonValue(QStringLiteral("0700")));
    QCOMPARE(body.value("activeSms"), QJsonValue(true));
    QTRY_VERIFY(snacks().contains(QStringLiteral("Account created")));
}

void TstAccountBoxEditors::cashBoxNeverSendsMobile()
{
    FakeServer &server = m_app->server;
    // The users list mixes forms of id. "12" is read as 12 and 5.7 is cut to 5, while 0, "x" and
    // the entry without an id are skipped, which leaves 12 and 5. The record also carries a mobile
    // number and activeSms, so their absence from the body below is not just a matter of empty
    // data.
    server.setRoute("GET", boxApi(QStringLiteral("/safes/by-account/61")),
                    FakeReply::json(object(R"({"id":8,"aid":61,"displayName":"  ","name":"Safe","mobile":"0799",
                        "activeSms":true,"users":[{"userId":"12"},{"id":0},{"userId":"x"},{"id":5.7},{"name":"n"}]})")));
    server.setRoute("PUT", boxApi(QStringLiteral("/safes/8")), FakeReply::json(QJsonObject{}));
    // Two ids are in play: the route and the load use account id 61, while the update goes to
    // record id 8.
    CreateCashSafePage *page = openCash(AccountsRoutes::createLiquidity, {{"accountId", 61}, {"accountName", "S"}});
    QVERIFY(page);
    QCOMPARE(page->title(), QStringLiteral("Create Cash Box"));
    QVERIFY(!page->mobileField()->isVisible());
    QVERIFY(!page->smsTile()->isVisible());
    // The blank displayName does not win over the name.
    QCOMPARE(page->controller()->nameCtrl()->text(), QStringLiteral("Safe"));
    QCOMPARE(page->controller()->userIds(), (QList<qint64>{12, 5}));
    pressSave(page);
    QTRY_COMPARE(server.count("PUT", boxApi(QStringLiteral("/safes/8"))), 1);
    const QJsonObject body = server.requests("PUT", boxApi(QStringLiteral("/safes/8"))).last().json().toObject();
    QCOMPARE(sortedKeys(body), (QStringList{"brid", "description", "name", "userIds"}));
    // Loaded ids keep the order of the record, [12, 5], and are not sorted when they are sent back
    // unchanged.
    QCOMPARE(body.value("userIds"), QJsonValue(QJsonArray{12, 5}));
}

void TstAccountBoxEditors::noUsersSendsNothing()
{
    CreateCashSafePage *page = openCash(AccountsRoutes::createFundBox);
    QVERIFY(page);
    // Nothing is filled in yet. The missing name is reported first, and the missing users come up
    // only after a name has been typed.
    pressSave(page);
    QTRY_COMPARE(page->errorLabel()->text(), QStringLiteral("This field is required"));
    QTest::keyClicks(page->nameField()->lineEdit(), QStringLiteral("Box"));
    pressSave(page);
    QTRY_COMPARE(page->errorLabel()->text(), QStringLiteral("Select at least one user"));
    QVERIFY(page->errorLabel()->isVisible());
    // A count of zero proves something only once a request already on its way would have been
    // counted, so the barrier comes before the check.
    QVERIFY(m_app->requestBarrier());
    QCOMPARE(m_app->server.count("POST", boxApi(QStringLiteral("/cashes"))), 0);
}

// The create answer may be an object or a list holding one, and may name the account aid or
// accountId. With neither, the record counts as saved but its account id stays 0.
void TstAccountBoxEditors::createAnswerMakesTheRecordSaved_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<qint64>("aid");
    QTest::newRow("id and aid") << QByteArray(R"({"id":4,"aid":60,"accountNo":"2102"})") << qint64(60);
    QTest::newRow("only accountId") << QByteArray(R"([{"id":4,"accountId":60}])") << qint64(60);
    QTest::newRow("neither") << QByteArray(R"({"id":4})") << qint64(0);
}

void TstAccountBoxEditors::createAnswerMakesTheRecordSaved()
{
    QFETCH(QByteArray, answer);
    QFETCH(qint64, aid);
    FakeServer &server = m_app->server;
    // Sent as raw bytes because the rows differ in their top-level shape, object or array.
    server.setRoute("POST", boxApi(QStringLiteral("/cashes")), FakeReply::raw(answer, 200, "application/json"));
    CreateCashSafePage *page = openCash(AccountsRoutes::createFundBox);
    QVERIFY(page);
    // The state before the save, checked so that the same buttons and the rail can be seen to
    // change afterwards.
    QVERIFY(!page->actions()->deleteButton()->isEnabled());
    QVERIFY(!page->actions()->balanceButton()->isVisible());
    QVERIFY(!page->railSlot()->rail()->controller()->saved());
    page->controller()->nameCtrl()->setText(QStringLiteral("Box"));
    QVERIFY(pickUsers(page, {2}));
    pressSave(page);
    QTRY_COMPARE(server.count("POST", boxApi(QStringLiteral("/cashes"))), 1);
    // On failure this prints the error shown on the page, which tells a refused form apart from an
    // answer that was not understood.
    QTRY_VERIFY2(!page->controller()->isNew(), qPrintable(page->errorLabel()->text()));
    QCOMPARE(page->controller()->accountAid(), aid);
    QVERIFY(page->actions()->deleteButton()->isEnabled());
    QVERIFY(page->actions()->balanceButton()->isVisible());
    QVERIFY(page->actions()->statementButton()->isVisible());
    QVERIFY(!page->officeCard()->notSavedLabel()->isVisible());
    // The key contains the account id, so it reads "cs-ob-60" in the first two rows and "cs-ob-0"
    // in the last.
    QCOMPARE(page->railSlot()->key(), QStringLiteral("cs-ob-") + QString::number(aid));
    // Saved means two different things here: the record has an id in all three rows, but the rail
    // counts as saved only with an account id above 0.
    QCOMPARE(page->railSlot()->rail()->controller()->saved(), aid > 0);
    if (aid > 0)
        return;
    // Saved, but without an account: no activation.
    QTest::mouseClick(page->officeCard()->toggleButton(), Qt::LeftButton);
    QTRY_VERIFY(snacks().contains(QStringLiteral("Save the account first")));
    QVERIFY(!sheet_test::isOpen<ConfirmDialog>());
}

// An update may be answered with an empty object. The form must then keep what was typed along
// with its record and account ids; reading the empty answer as a record would wipe them.
void TstAccountBoxEditors::emptyUpdateAnswerKeepsTheForm()
{
    FakeServer &server = m_app->server;
    server.setRoute("GET", boxApi(QStringLiteral("/cashes/by-account/60")),
                    FakeReply::json(object(R"({"id":4,"aid":60,"name":"Box","users":[{"userId":3}]})")));
    server.setRoute("PUT", boxApi(QStringLiteral("/cashes/4")), FakeReply::json(QJsonObject{}));
    // No accountName is passed, so the card has only the id to use as its title. U+2066 and
    // U+2069, the invisible marks that isolate text direction, are removed before the title is
    // compared.
    CreateCashSafePage *page = openCash(AccountsRoutes::createFundBox, {{"accountId", 60}});
    QVERIFY(page);
    // The record gives only user id 3; the name on the chip comes from the user list registered in
    // init.
    QCOMPARE(page->usersSelect()->chipTexts(), QStringList{"Cabir"});
    // The card's title falls back to the account id.
    QCOMPARE(page->officeCard()->titleLabel()->text().remove(QChar(0x2066)).remove(QChar(0x2069)), QStringLiteral("60"));
    page->controller()->nameCtrl()->setText(QStringLiteral("Renamed"));
    pressSave(page);
    QTRY_VERIFY(snacks().contains(QStringLiteral("Account updated")));
    QCOMPARE(page->controller()->nameCtrl()->text(), QStringLiteral("Renamed"));
    QCOMPARE(page->controller()->recordId(), std::optional<qint64>(4));
    QCOMPARE(page->controller()->accountAid(), 60);
}

void TstAccountBoxEditors::twoQuickSavesSendOneRequest()
{
    FakeServer &server = m_app->server;
    server.setRoute("POST", boxApi(QStringLiteral("/safes")), FakeReply::json(QJsonObject{{"id", 4}, {"aid", 60}}));
    CreateCashSafePage *page = openCash(AccountsRoutes::createLiquidity);
    QVERIFY(page);
    page->controller()->nameCtrl()->setText(QStringLiteral("Box"));
    page->controller()->setUserIds({3});
    // The hold is placed before the click, so the first save is certain to be still unanswered
    // when the second one is tried.
    FakeHold hold = server.hold("POST", boxApi(QStringLiteral("/safes")));
    pressSave(page);
    QTRY_COMPARE(server.count("POST", boxApi(QStringLiteral("/safes"))), 1);
    QVERIFY(page->controller()->saving());
    pressSave(page);
    // Calls the controller directly as well, so the protection has to sit in save() itself and not
    // just in the state of the button.
    TestApp::run(page->controller()->save());
    hold.release();
    QTRY_VERIFY(!page->controller()->saving());
    // Counted again after the release and the barrier, in case a second save had merely been put
    // off until the first was answered.
    QVERIFY(m_app->requestBarrier());
    QCOMPARE(server.count("POST", boxApi(QStringLiteral("/safes"))), 1);
}

void TstAccountBoxEditors::newWaitsForTheRunningSave()
{
    FakeServer &server = m_app->server;
    server.setRoute("POST", boxApi(QStringLiteral("/safes")), FakeReply::json(QJsonObject{{"id", 4}, {"aid", 60}}));
    CreateCashSafePage *page = openCash(AccountsRoutes::createLiquidity);
    QVERIFY(page);
    page->controller()->nameCtrl()->setText(QStringLiteral("Box"));
    page->controller()->setUserIds({3});
    // Keeps the create unanswered, so that the state of the New button during a running save can
    // be checked at leisure.
    FakeHold hold = server.hold("POST", boxApi(QStringLiteral("/safes")));
    pressSave(page);
    QTRY_COMPARE(server.count("POST", boxApi(QStringLiteral("/safes"))), 1);
    // New waits for the answer: it would land in the emptied form otherwise.
    QTRY_VERIFY(!page->actions()->newButton()->isEnabled());
    // The button is disabled, so the click must have no effect and the name stays in the form.
    QTest::mouseClick(page->actions()->newButton(), Qt::LeftButton);
    QCOMPARE(page->controller()->nameCtrl()->text(), QStringLiteral("Box"));
    hold.release();
    // The answer first turns the form into a saved record. Only then is New enabled again, and the
    // next click really empties the form.
    QTRY_VERIFY(!page->controller()->isNew());
    QTRY_VERIFY(page->actions()->newButton()->isEnabled());
    QTest::mouseClick(page->actions()->newButton(), Qt::LeftButton);
    QTRY_VERIFY(page->controller()->isNew());
}

// Both kinds book on ledger 21 and differ in the subsidiary: 2 for the fund box, 1 for the cash
// box. The records loaded here hold neither number, so the pair has to come from the kind of page.
void TstAccountBoxEditors::statementOnTheKindsLedger_data()
{
    QTest::addColumn<QString>("route");
    QTest::addColumn<QString>("path");
    QTest::addColumn<qint64>("subsidiary");
    QTest::newRow("fund box") << AccountsRoutes::createFundBox << "/cashes/by-account/60" << qint64(2);
    QTest::newRow("cash box") << AccountsRoutes::createLiquidity << "/safes/by-account/60" << qint64(1);
}

void TstAccountBoxEditors::statementOnTheKindsLedger()
{
    QFETCH(QString, route);
    QFETCH(QString, path);
    QFETCH(qint64, subsidiary);
    // The trailing space in the name must be gone from the accountName handed to the statement
    // page.
    m_app->server.setRoute("GET", boxApi(path), FakeReply::json(object(R"({"id":4,"aid":60,"name":"Box "})")));
    CreateCashSafePage *page = openCash(route, {{"accountId", 60}});
    QVERIFY(page);
    QTest::mouseClick(page->actions()->statementButton(), Qt::LeftButton);
    QTRY_COMPARE(Router::instance().currentRoute(), StatementRoutes::accountStatement);
    const QVariantMap arguments = Router::instance().arguments();
    QCOMPARE(arguments.value("accountId").toLongLong(), 60);
    QCOMPARE(arguments.value("accountName").toString(), QStringLiteral("Box"));
    QCOMPARE(arguments.value("ledgerId").toLongLong(), 21);
    QCOMPARE(arguments.value("subsidiaryId").toLongLong(), subsidiary);
}

void TstAccountBoxEditors::deactivateAfterConfirming()
{
    FakeServer &server = m_app->server;
    // The status is the text "false", not the JSON value, and therefore still counts as active.
    server.setRoute("GET", boxApi(QStringLiteral("/cashes/by-account/60")),
                    FakeReply::json(object(R"({"id":4,"aid":60,"name":"Box","accountStatus":"false"})")));
    server.setRoute("PUT", boxApi(QStringLiteral("/ac-tables/60/deactivate")), FakeReply::json(QJsonObject{}));
    CreateCashSafePage *page = openCash(AccountsRoutes::createFundBox, {{"accountId", 60}});
    QVERIFY(page);
    // Only false, 0 and "0" read as inactive.
    QCOMPARE(page->officeCard()->statusLine()->text(), QStringLiteral("Account status: Active"));
    // Armed before the click, because the dialog appears as a result of it. The shared flag
    // records whether a dialog was really answered.
    const std::shared_ptr<bool> answered = sheet_test::answerConfirm(true);
    QTest::mouseClick(page->officeCard()->toggleButton(), Qt::LeftButton);
    QTRY_COMPARE(server.count("PUT", boxApi(QStringLiteral("/ac-tables/60/deactivate"))), 1);
    // Without this check, a request sent with no confirmation at all would pass as well.
    QVERIFY(*answered);
    QCOMPARE(server.requests("PUT", boxApi(QStringLiteral("/ac-tables/60/deactivate"))).last().json(),
             QJsonValue(QJsonObject{}));
    // The PUT answer is empty and the load route still returns a record that reads as active, so
    // the new status can come only from the page's own change after a successful answer.
    QTRY_COMPARE(page->officeCard()->statusLine()->text(), QStringLiteral("Account status: Inactive"));
    QCOMPARE(page->officeCard()->toggleButton()->text(), QStringLiteral("Activate"));
    QTRY_VERIFY(snacks().contains(QStringLiteral("Information updated")));
}

void TstAccountBoxEditors::deleteReturnsToANewRecord()
{
    FakeServer &server = m_app->server;
    server.setRoute("GET", boxApi(QStringLiteral("/safes/by-account/61")),
                    FakeReply::json(object(R"({"id":8,"aid":61,"name":"Safe","users":[{"userId":3}]})")));
    // The first attempt is refused with 409. The server's message must be shown and the record
    // must stay in the form.
    server.setRoute("DELETE", boxApi(QStringLiteral("/safes/8")), FakeReply::json(QJsonObject{{"message", "Used"}}, 409));
    CreateCashSafePage *page = openCash(AccountsRoutes::createLiquidity, {{"accountId", 61}});
    QVERIFY(page);
    std::shared_ptr<bool> answered = sheet_test::answerConfirm(true);
    QTest::mouseClick(page->actions()->deleteButton(), Qt::LeftButton);
    QTRY_VERIFY(snacks().contains(QStringLiteral("Used")));
    QVERIFY(!page->controller()->isNew());
    server.setRoute("DELETE", boxApi(QStringLiteral("/safes/8")), FakeReply::json(QJsonObject{}));
    // The confirmation is armed again, since the second delete asks anew.
    answered = sheet_test::answerConfirm(true);
    QTest::mouseClick(page->actions()->deleteButton(), Qt::LeftButton);
    QTRY_VERIFY(snacks().contains(QStringLiteral("Account deleted")));
    QVERIFY(page->controller()->isNew());
    QCOMPARE(page->controller()->nameCtrl()->text(), QString());
    QVERIFY(page->controller()->userIds().isEmpty());
    QVERIFY(!page->actions()->deleteButton()->isEnabled());
    // One request for each confirmed click: the refused one and the successful one.
    QCOMPARE(server.count("DELETE", boxApi(QStringLiteral("/safes/8"))), 2);
}

// The load path uses the account id, the update path the record id 4 that the retried load
// returns. Paths are matched as text, so "oher-accounts" has to stay spelled as it is.
void TstAccountBoxEditors::failedFirstLoadShowsRetry_data()
{
    QTest::addColumn<QString>("route");
    QTest::addColumn<QVariantMap>("arguments");
    QTest::addColumn<QString>("load");
    QTest::addColumn<QString>("create");
    QTest::addColumn<QString>("update");
    QTest::newRow("fund box") << AccountsRoutes::createFundBox << QVariantMap{{"accountId", 60}}
                              << "/cashes/by-account/60" << "/cashes" << "/cashes/4";
    QTest::newRow("cash box") << AccountsRoutes::createLiquidity << QVariantMap{{"accountId", 61}}
                              << "/safes/by-account/61" << "/safes" << "/safes/4";
    QTest::newRow("other account") << AccountsRoutes::createOtherAccounts << QVariantMap{{"accountId", 70}}
                                   << "/oher-accounts/by-account/70" << "/oher-accounts" << "/oher-accounts/4";
}

void TstAccountBoxEditors::failedFirstLoadShowsRetry()
{
    QFETCH(QString, route);
    QFETCH(QVariantMap, arguments);
    QFETCH(QString, load);
    QFETCH(QString, create);
    QFETCH(QString, update);
    FakeServer &server = m_app->server;
    server.setRoute("GET", boxApi(load), FakeReply::json(QJsonObject{{"message", "Down"}}, 500));
    if (!Router::instance().offAllNamed(route, arguments))
        QFAIL("route did not open");
    // Cast to the common base class, so one test body serves all three kinds of editor.
    auto *page = qobject_cast<AccountEditorPage *>(Router::instance().currentPage());
    QVERIFY(page);
    QTRY_VERIFY(!page->editorController()->loading());
    QCOMPARE(page->stack()->currentWidget(), page->errorBody());
    QCOMPARE(page->errorBody()->messageLabel()->text(), QStringLiteral("Down"));
    // After a failed load the form is empty although an account was asked for. A save at this
    // point would create a second account, so it is called directly, past the hidden editor, and
    // must send nothing.
    TestApp::run(page->editorController()->save());
    QVERIFY(m_app->requestBarrier());
    QCOMPARE(server.count("POST", boxApi(create)), 0);

    // One record serves all the rows: the users are there for the two boxes, the ledger and
    // subsidiary for the other account.
    server.setRoute("GET", boxApi(load),
                    FakeReply::json(object(R"({"id":4,"aid":60,"name":"Box","users":[{"userId":3}],
                                              "lagerId":31,"subsidiaryId":2})")));
    server.setRoute("PUT", boxApi(update), FakeReply::json(QJsonObject{}));
    QTest::mouseClick(page->errorBody()->retryButton(), Qt::LeftButton);
    QTRY_COMPARE(page->stack()->currentWidget(), page->editor());
    QCOMPARE(page->editorController()->nameCtrl()->text(), QStringLiteral("Box"));
    pressSave(page);
    // A PUT to record 4 and still no POST show that the retry brought back the existing record and
    // not a blank form.
    QTRY_COMPARE(server.count("PUT", boxApi(update)), 1);
    QCOMPARE(server.count("POST", boxApi(create)), 0);
}

// The key column joins both ids as ledger times 1000 plus subsidiary, so 31 and 2 give 31002. A
// preset missing from the catalogue stays chosen but is shown as a dash. The rows also cover both
// spellings of the argument, ledgerId and lagerId.
void TstAccountBoxEditors::otherAccountPreselection_data()
{
    QTest::addColumn<QString>("route");
    QTest::addColumn<QVariantMap>("arguments");
    QTest::addColumn<QString>("title");
    QTest::addColumn<qint64>("key"); // 0: none chosen
    QTest::addColumn<QString>("shown");
    QTest::newRow("others with a preset outside the catalogue")
        << AccountsRoutes::createOtherAccounts << QVariantMap{{"ledgerId", 31}, {"subsidiaryId", 2}}
        << "Create Other Accounts" << qint64(31002) << "—";
    QTest::newRow("others with a catalogue preset")
        << AccountsRoutes::createOtherAccounts << QVariantMap{{"lagerId", 51}, {"subsidiaryId", 2}}
        << "Create Other Accounts" << qint64(51002) << "51/2";
    QTest::newRow("others without a preset") << AccountsRoutes::createOtherAccounts << QVariantMap{}
                                             << "Create Other Accounts" << qint64(0) << "—";
    // This route chooses the first catalogue entry by itself, 31/1, whereas the one above leaves
    // the choice open.
    QTest::newRow("other takes the first") << AccountsRoutes::createOtherAccount << QVariantMap{}
                                           << "Create Other Account" << qint64(31001) << "Marketing Staff";
}

void TstAccountBoxEditors::otherAccountPreselection()
{
    QFETCH(QString, route);
    QFETCH(QVariantMap, arguments);
    QFETCH(QString, title);
    QFETCH(qint64, key);
    QFETCH(QString, shown);
    FakeServer &server = m_app->server;
    server.setRoute("POST", boxApi(QStringLiteral("/oher-accounts")), FakeReply::json(QJsonObject{{"id", 4}, {"aid", 70}}));
    CreateOtherAccountPage *page = openOther(route, arguments);
    QVERIFY(page);
    QCOMPARE(page->title(), title);
    CreateOtherAccountController *c = page->controller();
    // The 0 in the data row stands for no selection, which the controller expresses as an empty
    // optional and not as key 0.
    QCOMPARE(c->selectedSubKey(), key ? std::optional<qint64>(key) : std::nullopt);
    QCOMPARE(page->subsidiarySelect()->valueLabel()->text(), shown);
    QVERIFY(page->subsidiarySelect()->box()->isEnabled());
    QTest::keyClicks(page->nameField()->lineEdit(), QStringLiteral("Hamid"));
    pressSave(page);
    // With nothing chosen, the save stops at the form's own check and the rest of the test does
    // not apply.
    if (key == 0) {
        QTRY_COMPARE(page->errorLabel()->text(), QStringLiteral("Subsidiary is required"));
        QVERIFY(m_app->requestBarrier());
        QCOMPARE(server.count("POST", boxApi(QStringLiteral("/oher-accounts"))), 0);
        return;
    }
    QTRY_COMPARE(server.count("POST", boxApi(QStringLiteral("/oher-accounts"))), 1);
    const QJsonObject body = server.requests("POST", boxApi(QStringLiteral("/oher-accounts"))).last().json().toObject();
    // Splits the key again: 31002 / 1000 is 31 and 31002 % 1000 is 2. The preset outside the
    // catalogue is therefore sent as it was given.
    QCOMPARE(body.value("lagerId"), QJsonValue(key / 1000));
    QCOMPARE(body.value("subsidiaryId"), QJsonValue(key % 1000));
    // Saved: the subsidiary is fixed.
    QTRY_VERIFY(!page->subsidiarySelect()->box()->isEnabled());
}

void TstAccountBoxEditors::employeesSeeTheirSubsidiaries()
{
    CreateOtherAccountPage *page = openOther(AccountsRoutes::createEmployees);
    QVERIFY(page);
    QCOMPARE(page->title(), QStringLiteral("Employees & Staff"));
    QStringList offered;
    for (const LookupItem &item : page->controller()->subsidiaries())
        offered << item.label;
    // Of the three entries on ledger 31 only two are offered, and 51/2 is left out as well.
    QCOMPARE(offered, (QStringList{"Marketing Staff", "کارمندان"}));
    // The full list still holds four entries, since the filter narrows only what is offered; the
    // fifth, with zero ids, was dropped on reading.
    QCOMPARE(page->controller()->allSubsidiaries().size(), 4);
    QCOMPARE(page->controller()->selectedSubKey(), std::optional<qint64>(31001));
    // The chosen label belongs to key 31004, which the controller splits into ledger 31 and
    // subsidiary 4.
    QVERIFY(sheet_test::choose(page->subsidiarySelect(), QStringLiteral("کارمندان")));
    QCOMPARE(page->controller()->lagerId(), 31);
    QCOMPARE(page->controller()->subsidiaryId(), 4);
}

// An undefined value in the sent column marks input that must be refused. "1,500" passes as a
// grouped 1500, while "1,5" is no valid grouping. Empty input counts as 0, and Persian digits with
// their own decimal sign are read like 12.5.
void TstAccountBoxEditors::otherAccountSendsItsBody_data()
{
    QTest::addColumn<QString>("profit");
    QTest::addColumn<QJsonValue>("sent");
    QTest::newRow("decimal") << "12.50" << QJsonValue(12.5);
    QTest::newRow("integer") << " 7 " << QJsonValue(7);
    QTest::newRow("grouped") << "1,500" << QJsonValue(1500);
    QTest::newRow("Persian digits") << "۱۲٫۵" << QJsonValue(12.5);
    // Not a decimal point in English: refused, nothing sent.
    QTest::newRow("comma") << "1,5" << QJsonValue(QJsonValue::Undefined);
    QTest::newRow("empty") << "" << QJsonValue(0);
}

void TstAccountBoxEditors::otherAccountSendsItsBody()
{
    QFETCH(QString, profit);
    QFETCH(QJsonValue, sent);
    FakeServer &server = m_app->server;
    server.setRoute("POST", boxApi(QStringLiteral("/oher-accounts")), FakeReply::json(QJsonObject{{"id", 4}, {"aid", 70}}));
    CreateOtherAccountPage *page = openOther(AccountsRoutes::createOtherAccount);
    QVERIFY(page);
    // A new record starts with 0 in this field; setText below replaces it, also in the row with
    // empty text.
    QCOMPARE(page->controller()->profitCtrl()->text(), QStringLiteral("0"));
    CreateOtherAccountController *c = page->controller();
    c->nameCtrl()->setText(QStringLiteral(" Hamid "));
    c->profitCtrl()->setText(profit);
    c->bankAcc1Ctrl()->setText(QStringLiteral(" IR01 "));
    pressSave(page);
    if (sent.isUndefined()) {
        const AppLocalizations &loc = AppLocalizations::of();
        // The expected message is built from the app's own texts and names the field concerned.
        QTRY_COMPARE(c->error(), loc.numberUnreadable(loc.abProfitPercent()));
        QVERIFY(m_app->requestBarrier());
        QCOMPARE(server.count("POST", boxApi(QStringLiteral("/oher-accounts"))), 0);
        return;
    }
    QTRY_COMPARE(server.count("POST", boxApi(QStringLiteral("/oher-accounts"))), 1);
    const QJsonObject body = server.requests("POST", boxApi(QStringLiteral("/oher-accounts"))).last().json().toObject();
    // Fields left untouched, such as bankAcc2, mobile and description, are part of the body too.
    QCOMPARE(sortedKeys(body), (QStringList{"activeSms", "bankAcc1", "bankAcc2", "brid", "description", "lagerId",
                                            "mobile", "name", "profitPercent", "subsidiaryId"}));
    QCOMPARE(body.value("profitPercent"), sent);
    QCOMPARE(body.value("name"), QJsonValue(QStringLiteral("Hamid")));
    QCOMPARE(body.value("bankAcc1"), QJsonValue(QStringLiteral("IR01")));
    // Nothing was chosen in this test; 31 and 1 come from the first catalogue entry, which this
    // route selects on opening.
    QCOMPARE(body.value("lagerId"), QJsonValue(31));
    QCOMPARE(body.value("subsidiaryId"), QJsonValue(1));
    QTRY_VERIFY(snacks().contains(QStringLiteral("Account created")));
}

void TstAccountBoxEditors::otherAccountReadsItsRecord()
{
    FakeServer &server = m_app->server;
    // Name and displayName differ on purpose: the form must show the name. The profit arrives as
    // text with a grouping comma, and the status as the number 0, which reads as inactive.
    server.setRoute("GET", boxApi(QStringLiteral("/oher-accounts/by-account/70")),
                    FakeReply::json(object(R"({"id":4,"aid":70,"name":"Hamid","displayName":"Other","profitPercent":"1,250.5",
                                              "lagerId":51,"subsidiaryId":2,"accountNo":"5102-1","accountStatus":0})")));
    CreateOtherAccountPage *page = openOther(AccountsRoutes::createOtherAccounts, {{"accountId", 70}});
    QVERIFY(page);
    CreateOtherAccountController *c = page->controller();
    QCOMPARE(c->nameCtrl()->text(), QStringLiteral("Hamid"));
    // The comma is removed on loading, so "1,250.5" becomes "1250.5" in the field.
    QCOMPARE(c->profitCtrl()->text(), QStringLiteral("1250.5"));
    QCOMPARE(page->subsidiarySelect()->valueLabel()->text(), QStringLiteral("51/2"));
    QVERIFY(!page->subsidiarySelect()->box()->isEnabled());
    QCOMPARE(page->officeCard()->statusLine()->text(), QStringLiteral("Account status: Inactive"));
    QTest::mouseClick(page->actions()->statementButton(), Qt::LeftButton);
    QTRY_COMPARE(Router::instance().currentRoute(), StatementRoutes::accountStatement);
    const QVariantMap arguments = Router::instance().arguments();
    QCOMPARE(arguments.value("accountId").toLongLong(), 70);
    // Here ledger and subsidiary come from the loaded record, 51 and 2, unlike the boxes, where
    // the kind of page decides them.
    QCOMPARE(arguments.value("ledgerId").toLongLong(), 51);
    QCOMPARE(arguments.value("subsidiaryId").toLongLong(), 2);
}

void TstAccountBoxEditors::bankAccountsNeedASavedAccount()
{
    FakeServer &server = m_app->server;
    server.setRoute("GET", boxApi(QStringLiteral("/oher-accounts/by-account/70")),
                    FakeReply::json(object(R"({"id":4,"aid":70,"name":"Hamid","lagerId":31,"subsidiaryId":1})")));
    // The answer also contains a bank account of account 5, which has to be filtered out on the
    // client side.
    server.setRoute("GET", boxApi(QStringLiteral("/customer-banks")),
                    FakeReply::json(object(R"({"data":[{"id":1,"aid":70},{"id":2,"aid":5}]})")));
    CreateOtherAccountPage *page = openOther(AccountsRoutes::createOtherAccount);
    QVERIFY(page);
    QVERIFY(page->banksButton()->isVisible());
    // The button is visible on a new record as well, but a click only shows the message and opens
    // no sheet.
    QTest::mouseClick(page->banksButton(), Qt::LeftButton);
    QTRY_VERIFY(snacks().contains(QStringLiteral("Save the account first")));
    QVERIFY(!sheet_test::isOpen<CustomerBanksSheet>());

    // Opening the route again replaces the first page, so the pointer is assigned anew before it
    // is used.
    page = openOther(AccountsRoutes::createOtherAccount, {{"accountId", 70}});
    QVERIFY(page);
    QTest::mouseClick(page->banksButton(), Qt::LeftButton);
    auto *sheet = sheet_test::waitFor<CustomerBanksSheet>();
    QVERIFY(sheet);
    // The sheet lists the saved account's bank accounts only.
    QTRY_COMPARE(sheet->rows().size(), 1);
    QCOMPARE(sheet->rows().first().value("id").toLongLong(), 1);
}

// Supplies main() with a QApplication, which the widgets need. The moc output is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TstAccountBoxEditors)
#include "tst_account_box_editors.moc"
