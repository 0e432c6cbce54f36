// The flow every record form shares (account, bank account and administration
// editors), tried on each form's route against the fake server with its
// controls pressed: one request per Save however often it is pressed, the
// record on screen kept while a save runs, a refused save keeping the form and
// what was typed, a create left unanswered (or answered by a proxy's page)
// asked about before it goes again, a create answered without an id offering
// no Save, and a record that did not load (or came as a page that is not the
// server's) shown as the error with Retry, never as a blank form that a Save
// would write.

#include "app_routes.h"
#include "core/container/get_it.h"
#include "core/navigation/controller_registry.h"
#include "core/navigation/router.h"
#include "core/permissions/permission_service.h"
#include "l10n/app_localizations.h"
#include "presentation/route_names/accounts_route_names.h"
#include "presentation/pages/accounts/common/account_editor_actions.h"
#include "presentation/pages/accounts/common/account_editor_page.h"
#include "presentation/pages/accounts/common/account_users_picker_sheet.h"
#include "presentation/pages/accounts/create_cash_safe/create_cash_safe_page.h"
#include "presentation/pages/accounts/customer_editor/customer_editor_page.h"
#include "presentation/pages/accounts/exchange_editor/exchange_editor_page.h"
#include "presentation/pages/banks/bank_account_form/bank_account_form_page.h"
#include "presentation/route_names/banks_route_names.h"
#include "presentation/pages/accounts/common/account_users_multi_select.h"
#include "presentation/pages/system/branch_settings/branch_settings_controller.h"
#include "presentation/pages/system/branch_settings/branch_settings_page.h"
#include "presentation/pages/system/company_profile/company_profile_controller.h"
#include "presentation/pages/system/company_profile/company_profile_page.h"
#include "presentation/pages/system/create_currency/create_currency_controller.h"
#include "presentation/pages/system/create_currency/create_currency_page.h"
#include "presentation/route_names/system_route_names.h"
#include "presentation/pages/system/user_form/user_form_controller.h"
#include "presentation/pages/system/user_form/user_form_page.h"
#include "presentation/shared/fields/lookup_select.h"
#include "presentation/shared/record/record_form_controller.h"
#include "presentation/widgets/custom_button.h"
#include "presentation/widgets/fields/system_picker_box.h"
#include "presentation/widgets/fields/system_search_select.h"
#include "presentation/widgets/fields/system_text_field.h"
#include "presentation/widgets/fields/text_controller.h"
#include "presentation/widgets/overlays/snack_bar_host.h"
#include "presentation/widgets/page/frame_shortcuts.h"
#include "presentation/widgets/page/system_error_body.h"
#include "presentation/widgets/sheets/system_confirm.h"
#include "presentation/widgets/utils.h"
#include "sheet_test_helpers.h"
#include "test_app.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include <functional>
#include <memory>

using Action = FrameShortcuts::Action;

namespace {
// One record form as the table tries it.
struct RecordFormRoute
{
    // Labels the test row, alone or joined with a reply's name, as in "new user, proxy page".
    const char *name;
    QString route;
    // Handed to the router with the route. An existing record is opened by the id in here:
    // {"userId", 12} goes with the read of /users/12/full, while an empty map opens a new record
    // or the one the route stands for.
    QVariantMap arguments;
    // The record's read; empty: the form opens on a new record.
    QString load;
    // Also sorts the table: addForms takes a form as a create when this is exactly "POST", so a
    // form that updates a record must not use that method here.
    QByteArray saveMethod;
    // Carries the record's own id, which can differ from the one in the arguments. The fund box
    // opens with accountId 60, its read answers id 4, and its save therefore goes to /cashes/4.
    QString savePath;
    // Makes the opened form ready to save.
    std::function<void(QWidget *)> fill;
    // A field that shows the record (or what was typed into it).
    std::function<SystemTextField *(QWidget *)> probe;
};

// Serves the fund box, other account and new cash box rows alike. The cast is used without a
// check, so the page has to be an AccountEditorPage.
SystemTextField *accountName(QWidget *page)
{
    return qobject_cast<AccountEditorPage *>(page)->nameField();
}

// Picks the first user of a new box in the users' sheet.
void pickFirstUser(QWidget *w)
{
    auto *page = qobject_cast<CreateCashSafePage *>(w);
    // The sheet lists what /branches/users answers. init() serves one user there, so row 0 exists,
    // and changing that route to an empty list would leave nothing to pick.
    QTest::mouseClick(page->usersSelect()->box(), Qt::LeftButton);
    auto *sheet = sheet_test::waitFor<AccountUsersPickerSheet>();
    QVERIFY(sheet);
    sheet_test::tapRow(sheet->listArea(), 0);
    QTest::mouseClick(sheet->okButton(), Qt::LeftButton);
    // Waits for the sheet to be gone, so that the Save press that follows is made on the form and
    // not while the sheet is still up.
    QTRY_VERIFY(!sheet_test::isOpen<AccountUsersPickerSheet>());
}

// For rows whose record arrives complete from the server. The tests call fill on every form
// without looking, and calling an empty std::function throws, so these rows need a function that
// does nothing.
void noFill(QWidget *) {}

// Replaces the text instead of adding to it: the field is cleared first, then the keys are sent
// one by one, so the form sees typing as it would from a clerk. On a loaded record this overwrites
// the value that came with it.
void type(SystemTextField *field, const QString &text)
{
    field->lineEdit()->clear();
    QTest::keyClicks(field->lineEdit(), text);
}

SystemTextField *customerName(QWidget *page)
{
    // The field is found by its translated label, so the match follows the language in use.
    // Comparing only the start lets the label carry something after the text.
    const QString label = AppLocalizations::of().ccIdentityFullName();
    for (SystemTextField *field : page->findChildren<SystemTextField *>()) {
        if (field->label() && field->label()->text().startsWith(label))
            return field;
    }
    // Reached when no label matches. The callers use the result directly, so a change to that
    // label's text or to the field's type shows up here first.
    return nullptr;
}

SystemTextField *exchangeName(QWidget *page)
{
    return qobject_cast<ExchangeEditorPage *>(page)->field(ExchangeEditorController::name);
}

SystemTextField *bankOwner(QWidget *page)
{
    return qobject_cast<BankAccountFormPage *>(page)->ownerField();
}

// The table is built on the first call and kept for the whole run, so the references the tests
// take into it stay valid. Test rows carry an index into this list, and emptyLookupsAreNoRows
// counts on the new user form being at index 0, so a new form belongs further down.
const QList<RecordFormRoute> &forms()
{
    static const QList<RecordFormRoute> all{
        {"new user", SystemRoutes::userForm, {}, {}, "POST", api("/users"),
         [](QWidget *w) {
             auto *page = qobject_cast<UserFormPage *>(w);
             type(page->fullNameField(), QStringLiteral("Ali Rezaei"));
             type(page->loginNameField(), QStringLiteral("ali.r"));
             type(page->passwordField(), QStringLiteral("Secret#12"));
             // The choice must name a row that init() serves: "Admins" is the one group in its
             // answer for /users/groups.
             QVERIFY(sheet_test::choose(page->groupField(), QStringLiteral("Admins")));
         },
         [](QWidget *w) { return qobject_cast<UserFormPage *>(w)->fullNameField(); }},
        {"existing user", SystemRoutes::userForm, {{"userId", 12}}, api("/users/12/full"), "PUT", api("/users/12"),
         noFill, [](QWidget *w) { return qobject_cast<UserFormPage *>(w)->fullNameField(); }},
        {"branch settings", SystemRoutes::branchSettings, {}, api("/branches/current"), "PUT", api("/branches/5"),
         noFill, [](QWidget *w) { return qobject_cast<BranchSettingsPage *>(w)->textField(QStringLiteral("name")); }},
        {"company profile", SystemRoutes::companyProfile, {}, api("/company/profile"), "PUT", api("/company/profile"),
         noFill, [](QWidget *w) { return qobject_cast<CompanyProfilePage *>(w)->field(QStringLiteral("faName")); }},
        {"new catalogue currency", SystemRoutes::createCurrency, {}, {}, "POST", api("/allcurrencies"),
         [](QWidget *w) {
             auto *page = qobject_cast<CreateCurrencyPage *>(w);
             type(page->nameField(), QStringLiteral("Dirham"));
             type(page->symbolField(), QStringLiteral("AED"));
         },
         [](QWidget *w) { return qobject_cast<CreateCurrencyPage *>(w)->nameField(); }},
        {"fund box", AccountsRoutes::createFundBox, {{"accountId", 60}}, api("/cashes/by-account/60"), "PUT",
         api("/cashes/4"), noFill, accountName},
        {"other account", AccountsRoutes::createOtherAccounts, {{"accountId", 70}}, api("/oher-accounts/by-account/70"),
         "PUT", api("/oher-accounts/4"), noFill, accountName},
        {"new cash box", AccountsRoutes::createLiquidity, {}, {}, "POST", api("/safes"),
         [](QWidget *w) {
             type(accountName(w), QStringLiteral("Safe"));
             pickFirstUser(w);
         },
         accountName},
        {"new customer", AccountsRoutes::createCustomer, {}, {}, "POST", api("/customers"),
         [](QWidget *w) { type(customerName(w), QStringLiteral("Karim Ahmadi")); }, customerName},
        {"new exchange company", AccountsRoutes::createExchange, {}, {}, "POST", api("/exchange-cos"),
         [](QWidget *w) {
             auto *page = qobject_cast<ExchangeEditorPage *>(w);
             type(exchangeName(w), QStringLiteral("Herat Co"));
             // Country, city and currency are picked by the names init() serves for /counteries,
             // /countery-cities and /currencies. Renaming a row there breaks this fill before any
             // save is tried.
             QVERIFY(sheet_test::choose(page->countrySelect(), QStringLiteral("Afghanistan")));
             QVERIFY(sheet_test::choose(page->citySelect(), QStringLiteral("Herat")));
             QVERIFY(sheet_test::choose(page->baseCurrencySelect(), QStringLiteral("USD")));
         },
         exchangeName},
        {"new bank account", BanksRoutes::createBank, {}, {}, "POST", api("/banks"),
         [](QWidget *w) {
             auto *page = qobject_cast<BankAccountFormPage *>(w);
             // "Alpha" is the bank init() serves under /local-banks, with id 5, the same id the
             // stored bank account 3 refers to.
             QVERIFY(sheet_test::choose(page->localBankSelect(), QStringLiteral("Alpha")));
             type(page->accountNumberField(), QStringLiteral("IR55"));
             type(page->ownerField(), QStringLiteral("Sara"));
         },
         bankOwner},
        {"existing bank account", BanksRoutes::createBank, {{"bankId", 3}}, api("/banks/3"), "PUT", api("/banks/3"),
         noFill, bankOwner},
    };
    return all;
}

// Rows of the forms that pass: creates (the form opens new), loads (it reads a record).
enum class Rows { all, creates, loads };

void addForms(Rows rows)
{
    // The column holds the form's index, not the form; the test reads it back with QFETCH and
    // looks it up in forms().
    QTest::addColumn<int>("form");
    for (qsizetype i = 0; i < forms().size(); ++i) {
        const RecordFormRoute &form = forms().at(i);
        // A create is known by its POST and a load by having a read path. Of the twelve forms six
        // are creates and the other six are loads, so each form falls in one group and Rows::all
        // takes both.
        if ((rows == Rows::creates && form.saveMethod != "POST") || (rows == Rows::loads && form.load.isEmpty()))
            continue;
        QTest::newRow(form.name) << int(i);
    }
}

// An answer of the table's: what came instead of the server's.
struct Reply
{
    const char *name;
    FakeReply reply;
    // The message the form shows; empty: the server's own.
    QString shown;
};

// Each form of rows with each reply.
void addForms(Rows rows, const QList<Reply> &replies)
{
    QTest::addColumn<int>("form");
    // An index into the list passed as replies. The test body looks it up again by itself, so the
    // data function and the body must name the same list: lostCreates() for the unanswered
    // creates, failedLoads() for the failed reads.
    QTest::addColumn<int>("reply");
    // Every chosen form meets every reply: six creates with five lost answers make 30 rows, six
    // loads with six failed answers make 36.
    for (qsizetype i = 0; i < forms().size(); ++i) {
        const RecordFormRoute &form = forms().at(i);
        if ((rows == Rows::creates && form.saveMethod != "POST") || (rows == Rows::loads && form.load.isEmpty()))
            continue;
        for (qsizetype r = 0; r < replies.size(); ++r)
            QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(QLatin1String(form.name), QLatin1String(replies.at(r).name))))
                << int(i) << int(r);
    }
}

// A captive portal's or proxy's page where the server's JSON belongs.
FakeReply proxyPage()
{
    // Sent with status 200, so the status alone would pass for success; the content type and the
    // body are what tell it from the server's answer.
    return FakeReply::raw("<html><body>Sign in to the hotel Wi-Fi</body></html>", 200, "text/html");
}

// Answers that must not be taken for a record, each with the exact message the error body has to
// show. Where the answer carries a message of its own, even under a success status, that message
// is expected; an answer that cannot be read as a record gives the general text.
const QList<Reply> &failedLoads()
{
    // The last row sends 9 bytes of its JSON, which end right after "3,". The id has arrived by
    // then, yet the object is not closed, so the form must report the broken answer and not show a
    // record 3.
    static const QList<Reply> replies{
        {"server error", FakeReply::json(QJsonObject{{"message", "Record unavailable"}}, 500),
         QStringLiteral("Record unavailable")},
        {"proxy page", proxyPage(), QStringLiteral("The server's answer could not be read.")},
        // JSON that is not the record: a bare number, a list, an error object
        // sent with a success status.
        {"a number", FakeReply::raw("57", 200, "application/json"),
         QStringLiteral("The server's answer could not be read.")},
        {"an empty list", FakeReply::json(QJsonArray{}), QStringLiteral("The server's answer could not be read.")},
        {"an error object", FakeReply::json(QJsonObject{{"message", "Record unavailable"}}),
         QStringLiteral("Record unavailable")},
        {"cut off", FakeReply::cut(R"({"id": 3, "name": "Main"})", 9),
         QStringLiteral("The connection closed before the server's whole answer came.")},
    };
    return replies;
}

// Answers to a create that leave open whether the server stored the record. Their shown text stays
// empty because unansweredCreateAsksFirst does not read it and compares with the translated
// postUnanswered() message instead.
const QList<Reply> &lostCreates()
{
    static const QList<Reply> replies{
        {"dropped connection", FakeReply::dropConnection(), {}},
        {"proxy page", proxyPage(), {}},
        // The id cut off after its third digit: never taken as id 104.
        {"cut id", FakeReply::cut("10423", 3), {}},
        {"cut text id", FakeReply::cut("10423", 3, "text/plain"), {}},
        {"empty JSON", FakeReply::emptyJson(), {}},
    };
    return replies;
}

// Gives the tests one controller type for all the forms, by trying each page class in turn. A form
// added to the table needs its page class here as well: for an unknown page the result is null,
// and open() then reports failure.
RecordFormController *controllerOf(QWidget *page)
{
    if (auto *user = qobject_cast<UserFormPage *>(page))
        return user->controller();
    if (auto *branch = qobject_cast<BranchSettingsPage *>(page))
        return branch->controller();
    if (auto *profile = qobject_cast<CompanyProfilePage *>(page))
        return profile->controller();
    if (auto *currency = qobject_cast<CreateCurrencyPage *>(page))
        return currency->controller();
    // One branch for the three rows built on AccountEditorPage: fund box, other account and new
    // cash box.
    if (auto *account = qobject_cast<AccountEditorPage *>(page))
        return account->editorController();
    if (auto *customer = qobject_cast<CustomerEditorPage *>(page))
        return customer->controller();
    if (auto *exchange = qobject_cast<ExchangeEditorPage *>(page))
        return exchange->controller();
    if (auto *bank = qobject_cast<BankAccountFormPage *>(page))
        return bank->controller();
    return nullptr;
}

// The form's Save, whether it takes a press or not.
QAbstractButton *saveButtonOf(QWidget *page)
{
    if (auto *user = qobject_cast<UserFormPage *>(page))
        return user->saveButton()->button();
    if (auto *currency = qobject_cast<CreateCurrencyPage *>(page))
        return currency->saveButton()->button();
    if (auto *account = qobject_cast<AccountEditorPage *>(page))
        return account->actions()->saveButton()->button();
    if (auto *customer = qobject_cast<CustomerEditorPage *>(page))
        return customer->actions()->saveButton()->button();
    if (auto *exchange = qobject_cast<ExchangeEditorPage *>(page))
        return exchange->actions()->saveButton()->button();
    if (auto *bank = qobject_cast<BankAccountFormPage *>(page))
        return bank->saveButton();
    // Also the result for branch settings and company profile, which have no branch above. They do
    // not create records, and the one test that calls this runs over creates.
    return nullptr;
}

// The read-only hint beside Save, when it shows.
QLabel *shownReadOnlyHint(QWidget *page)
{
    for (QLabel *hint : page->findChildren<QLabel *>(QStringLiteral("readOnlyHint"))) {
        // Asks whether the hint would show with the page, so a label that exists but is hidden
        // does not count.
        if (hint->isVisibleTo(page))
            return hint;
    }
    return nullptr;
}

// The form's button of the action while it is on screen.
QAbstractButton *shownButton(QWidget *page, Action action)
{
    // The general lookup comes first. The account, customer and exchange editors keep their
    // buttons in an AccountEditorActions, and for them its button replaces whatever was found
    // here.
    QAbstractButton *button = FrameShortcuts::buttonOf(page, action);
    AccountEditorActions *actions = nullptr;
    if (auto *account = qobject_cast<AccountEditorPage *>(page))
        actions = account->actions();
    else if (auto *customer = qobject_cast<CustomerEditorPage *>(page))
        actions = customer->actions();
    else if (auto *exchange = qobject_cast<ExchangeEditorPage *>(page))
        actions = exchange->actions();
    // Any action other than save gives the New button on these editors, so the function is meant
    // to be called with save or newVoucher.
    if (actions)
        button = action == Action::save ? actions->saveButton()->button() : actions->newButton();
    // Visibility decides, not whether the button is enabled: a dimmed Save is still returned,
    // while a hidden one gives null.
    return button && button->isVisibleTo(page) ? button : nullptr;
}

SystemErrorBody *shownErrorBody(QWidget *page)
{
    for (SystemErrorBody *body : page->findChildren<SystemErrorBody *>()) {
        if (body->isVisibleTo(page))
            return body;
    }
    return nullptr;
}

// Finds the question by its object name among the top-level windows. Hidden dialogs are passed
// over, so one that was answered but not yet deleted does not count as open.
QDialog *unansweredCreateDialog()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        auto *dialog = qobject_cast<QDialog *>(widget);
        if (dialog && dialog->isVisible() && dialog->objectName() == QLatin1String("unansweredCreateDialog"))
            return dialog;
    }
    return nullptr;
}
} // namespace

// Runs each shared rule over the forms table. One TestApp and one root window serve the whole run;
// init() gives each row a fresh set of server answers, a test may then replace the one it is
// about, and only after that does open() load the page. Replacing an answer later would miss the
// form's first requests.
class TstRecordFormFlow : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void doubleSaveSendsOneRequest_data() { addForms(Rows::all); }
    void doubleSaveSendsOneRequest();
    void heldSaveKeepsTheRecord_data() { addForms(Rows::all); }
    void heldSaveKeepsTheRecord();
    void refusedSaveKeepsTheForm_data() { addForms(Rows::all); }
    void refusedSaveKeepsTheForm();
    void unansweredCreateAsksFirst_data() { addForms(Rows::creates, lostCreates()); }
    void unansweredCreateAsksFirst();
    void createWithoutIdOffersNoSave_data() { addForms(Rows::creates); }
    void createWithoutIdOffersNoSave();
    void failedLoadShowsTheErrorWithRetry_data() { addForms(Rows::loads, failedLoads()); }
    void failedLoadShowsTheErrorWithRetry();
    void emptyLookupsAreNoRows();

private:
    // Null when the route is refused, the page has no known controller or the loading does not end
    // in time.
    QWidget *open(const RecordFormRoute &form);
    // Presses Save as a clerk does.
    bool pressSave(QWidget *page);

    // Created in initTestCase and dropped in cleanupTestCase, not with the test object, so that
    // the controllers can be released before it goes.
    std::unique_ptr<TestApp> m_app;
    QWidget m_root;
};

void TstRecordFormFlow::initTestCase()
{
    // Set before the app is made, since a default locale applies to the QLocale objects
    // constructed after it. The run then does not depend on the machine's own language settings.
    QLocale::setDefault(QLocale(QStringLiteral("en_US")));
    m_app = std::make_unique<TestApp>();
    attachAppRoutes(m_root, QSize(1280, 800));
    m_root.show();
    m_root.activateWindow();
    // The tests press shortcuts as well as buttons, and Qt delivers shortcuts to the active
    // window.
    QVERIFY(QTest::qWaitForWindowActive(&m_root));
    Utils::installSnackBarHost(&m_root);
}

void TstRecordFormFlow::init()
{
    // Comes before the routes are set, as the tests compare request counts with exact numbers and
    // override answers; nothing of the row before may remain.
    m_app->server.reset();
    m_app->signIn();
    Utils::resetForTest();
    getIt.get<PermissionService>()->clear();
    FakeServer &server = m_app->server;
    // The user form's lists, the user and the answers to its writes.
    server.setRoute("GET", api("/users/groups"), FakeReply::json(QJsonArray{QJsonObject{{"id", 1}, {"name", "Admins"}}}));
    server.setRoute("GET", api("/users/langs"), FakeReply::json(QJsonArray{QJsonObject{{"id", 1}, {"name", "English"}}}));
    server.setRoute("GET", api("/currencies"), FakeReply::json(QJsonArray{QJsonObject{{"id", 1}, {"symbol", "USD"}}}));
    server.setRoute("GET", api("/cashes"), FakeReply::json(QJsonArray{}));
    server.setRoute("GET", api("/ac-tables"), FakeReply::json(QJsonArray{}));
    server.setRoute("GET", api("/users/12/full"),
                    FakeReply::json(QJsonObject{{"id", 12}, {"fullName", "Sara Karimi"}, {"loginname", "sara.k"}, {"groupId", 1}}));
    // User 30 is the id that the POST to /users answers with below, so a read of the user just
    // created finds a record.
    server.setRoute("GET", api("/users/30/full"),
                    FakeReply::json(QJsonObject{{"id", 30}, {"fullName", "Ali Rezaei"}, {"loginname", "ali.r"}, {"groupId", 1}}));
    server.setRoute("PUT", api("/users/12"), FakeReply::json(QJsonObject{{"id", 12}}));
    server.setRoute("POST", api("/users"), FakeReply::json(QJsonObject{{"id", 30}}));
    // The branch, its lists and its balances.
    server.setRoute("GET", api("/branches/time-zones"), FakeReply::json(QJsonArray{}));
    server.setRoute("GET", api("/counteries"), FakeReply::json(QJsonArray{QJsonObject{{"id", 30}, {"name", "Afghanistan"}}}));
    server.setRoute("GET", api("/countery-cities"), FakeReply::json(QJsonArray{QJsonObject{{"id", 8}, {"name", "Herat"}}}));
    // The id here decides where the branch is saved: 5 leads to the PUT on /branches/5 that the
    // forms table expects.
    server.setRoute("GET", api("/branches/current"), FakeReply::json(QJsonObject{{"id", 5}, {"name", "Main"}}));
    server.setRoute("PUT", api("/branches/5"), FakeReply::json(QJsonObject{}));
    // The firm's profile.
    server.setRoute("GET", api("/company/profile"), FakeReply::json(QJsonObject{{"faName", "Firm"}}));
    server.setRoute("PUT", api("/company/profile"), FakeReply::json(QJsonObject{}));
    // The account editors.
    server.setRoute("GET", api("/branches/users"), FakeReply::json(QJsonArray{QJsonObject{{"id", 9}, {"fullName", "Zahra"}}}));
    server.setRoute("GET", api("/ac-subsidiaries/others"),
                    FakeReply::json(QJsonObject{{"items", QJsonArray{QJsonObject{{"lagerId", 31}, {"subsidiaryId", 2},
                                                                                 {"name", "Cashiers"}}}}}));
    // Account 60 belongs to cash box 4, so the read goes by account and the save by box. Its user
    // 9 is the one served by /branches/users.
    server.setRoute("GET", api("/cashes/by-account/60"),
                    FakeReply::json(QJsonObject{{"id", 4}, {"aid", 60}, {"name", "Box"}, {"users", QJsonArray{QJsonObject{{"userId", 9}}}}}));
    // The ids 31 and 2 match the group served by /ac-subsidiaries/others, so the account refers to
    // a row that the form can find.
    server.setRoute("GET", api("/oher-accounts/by-account/70"),
                    FakeReply::json(QJsonObject{{"id", 4}, {"aid", 70}, {"name", "Staff"}, {"lagerId", 31}, {"subsidiaryId", 2}}));
    for (const char *aid : {"60", "70"})
        server.setRoute("GET", api(QStringLiteral("/trans/opening-balances/") + QLatin1String(aid)), FakeReply::json(QJsonArray()));
    server.setRoute("PUT", api("/cashes/4"), FakeReply::json(QJsonObject{}));
    server.setRoute("PUT", api("/oher-accounts/4"), FakeReply::json(QJsonObject{}));
    server.setRoute("POST", api("/safes"), FakeReply::json(QJsonObject{{"id", 8}, {"aid", 61}}));
    // The currency catalogue.
    server.setRoute("GET", api("/allcurrencies/flags"), FakeReply::json(QJsonArray{}));
    server.setRoute("POST", api("/allcurrencies"), FakeReply::json(QJsonObject{{"id", 12}}));
    // The customer and exchange company editors.
    server.setRoute("POST", api("/customers"), FakeReply::json(QJsonObject{{"id", 41}, {"aid", 3201}}));
    server.setRoute("POST", api("/exchange-cos"), FakeReply::json(QJsonObject{{"id", 14}, {"aid", 3301}}));
    // The firm's bank accounts.
    server.setRoute("GET", api("/local-banks"), FakeReply::json(QJsonArray{QJsonObject{{"id", 5}, {"name", "Alpha"}}}));
    server.setRoute("GET", api("/banks/3"),
                    FakeReply::json(QJsonObject{{"id", 3}, {"aid", 54}, {"localBankId", 5}, {"currency", 1},
                                                {"accountNumber", "IR12"}, {"ranchName", "Ali"}}));
    server.setRoute("POST", api("/banks"), FakeReply::json(QJsonObject{{"id", 11}, {"accountId", 77}}));
    server.setRoute("PUT", api("/banks/3"), FakeReply::json(QJsonObject{}));
}

void TstRecordFormFlow::cleanup()
{
    // Sheets are closed first, then the router drops its pages. Objects handed to deleteLater
    // would otherwise wait for the event loop, so their deletion is forced here and nothing of
    // this row lives on into the next one's init().
    sheet_test::closeAll();
    Router::instance().clear();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TstRecordFormFlow::cleanupTestCase()
{
    ControllerRegistry::instance().releaseAll();
    m_app.reset();
}

QWidget *TstRecordFormFlow::open(const RecordFormRoute &form)
{
    if (!Router::instance().offAllNamed(form.route, form.arguments))
        return nullptr;
    QWidget *page = Router::instance().currentPage();
    RecordFormController *c = controllerOf(page);
    // Waits for the lists and for the record itself. A read that failed ends the wait too, so a
    // page showing its error is returned like any other and the caller checks loadFailed().
    if (!c || !QTest::qWaitFor([c] { return !c->loading() && !c->loadingRecord(); }))
        return nullptr;
    return page;
}

// False means that no Save is on screen. A dimmed one is still clicked and gives true, so the
// result does not say that a save began.
bool TstRecordFormFlow::pressSave(QWidget *page)
{
    QAbstractButton *save = shownButton(page, Action::save);
    if (!save)
        return false;
    QTest::mouseClick(save, Qt::LeftButton);
    return true;
}

void TstRecordFormFlow::doubleSaveSendsOneRequest()
{
    QFETCH(int, form);
    const RecordFormRoute &f = forms().at(form);
    QWidget *page = open(f);
    QVERIFY(page);
    f.fill(page);
    // The hold has to be in place before the press. It keeps the answer back, which leaves time to
    // press again while the first save is still out.
    FakeHold held = m_app->server.hold(f.saveMethod, f.savePath);
    QVERIFY(pressSave(page));
    QTRY_COMPARE(held.caught(), 1);
    // Pressed again, by the button and by its key, while the first is out.
    pressSave(page);
    QTest::keySequence(page, FrameShortcuts::keyOf(Action::save));
    // A round trip to the server: a second save sent by the presses above would have arrived by
    // the time it returns, so the count that follows can be relied on.
    QVERIFY(m_app->requestBarrier());
    QCOMPARE(m_app->server.count(f.saveMethod, f.savePath), 1);
    held.release();
    RecordFormController *c = controllerOf(page);
    QTRY_VERIFY(!c->saving() && !c->loadingRecord());
    // Repeated after the release, because a press kept waiting during the save would send its
    // request only now.
    QVERIFY(m_app->requestBarrier());
    QCOMPARE(m_app->server.count(f.saveMethod, f.savePath), 1);
}

void TstRecordFormFlow::heldSaveKeepsTheRecord()
{
    QFETCH(int, form);
    const RecordFormRoute &f = forms().at(form);
    QWidget *page = open(f);
    QVERIFY(page);
    f.fill(page);
    const QString shown = f.probe(page)->lineEdit()->text();
    // Without this an empty field would compare equal to itself later, and the test would show
    // nothing.
    QVERIFY(!shown.isEmpty());
    RecordFormController *c = controllerOf(page);
    // Taken after the form has opened, so the later comparison catches just the reads that New or
    // F5 would add. Forms without a read skip it.
    const int loads = f.load.isEmpty() ? 0 : m_app->server.count("GET", f.load);
    FakeHold held = m_app->server.hold(f.saveMethod, f.savePath);
    QVERIFY(pressSave(page));
    QTRY_COMPARE(held.caught(), 1);
    // New and the page's refresh wait for the answer: the record stays.
    if (QAbstractButton *fresh = shownButton(page, Action::newVoucher))
        QTest::mouseClick(fresh, Qt::LeftButton);
    QTest::keyClick(page, Qt::Key_F5);
    QVERIFY(m_app->requestBarrier());
    QCOMPARE(f.probe(page)->lineEdit()->text(), shown);
    // Confirms that the checks above were made while the save was still held and not after it had
    // ended.
    QVERIFY(c->saving());
    if (!f.load.isEmpty())
        QCOMPARE(m_app->server.count("GET", f.load), loads);
    held.release();
    QTRY_VERIFY(!c->saving() && !c->loadingRecord());
    QVERIFY(c->errorText().isEmpty());
}

void TstRecordFormFlow::refusedSaveKeepsTheForm()
{
    QFETCH(int, form);
    const RecordFormRoute &f = forms().at(form);
    // Replaces the good answer from init() for this row, ahead of opening the form.
    m_app->server.setRoute(f.saveMethod, f.savePath,
                           FakeReply::json(QJsonObject{{"message", "The server refused the record"}}, 422));
    QWidget *page = open(f);
    QVERIFY(page);
    f.fill(page);
    // Gives the field a text that neither the fill nor the loaded record contains, so finding it
    // afterwards proves that the form was not refilled.
    type(f.probe(page), QStringLiteral("Typed by hand"));
    RecordFormController *c = controllerOf(page);
    QVERIFY(pressSave(page));
    // Both halves are needed: saving() is also false before the request starts, so the count shows
    // that it went out and the flag that its answer was handled.
    QTRY_VERIFY(m_app->server.count(f.saveMethod, f.savePath) == 1 && !c->saving());
    // The form stays with what was typed, the server's words under it, and
    // Save takes the corrected record.
    QCOMPARE(c->errorText(), QStringLiteral("The server refused the record"));
    QVERIFY(!shownErrorBody(page));
    QVERIFY(f.probe(page)->isVisibleTo(page));
    QCOMPARE(f.probe(page)->lineEdit()->text(), QStringLiteral("Typed by hand"));
    QVERIFY(shownButton(page, Action::save));
    QVERIFY(c->saveOffered());
}

void TstRecordFormFlow::unansweredCreateAsksFirst()
{
    QFETCH(int, form);
    QFETCH(int, reply);
    const RecordFormRoute &f = forms().at(form);
    // A standing answer, not a single one, so the create that is confirmed further down is lost in
    // the same way.
    m_app->server.setRoute(f.saveMethod, f.savePath, lostCreates().at(reply).reply);
    QWidget *page = open(f);
    QVERIFY(page);
    f.fill(page);
    RecordFormController *c = controllerOf(page);
    QVERIFY(pressSave(page));
    QTRY_VERIFY(m_app->server.count(f.saveMethod, f.savePath) == 1 && !c->saving());
    QVERIFY(c->createInDoubt());
    // For the "cut id" row 104 has arrived out of 10423. Taking it as the id would turn the next
    // save into an update of some other record.
    QVERIFY(!c->id());
    QCOMPARE(c->errorText(), AppLocalizations::of().postUnanswered());
    // The next Save asks first; No sends nothing and the doubt stays.
    QVERIFY(pressSave(page));
    QTRY_VERIFY(unansweredCreateDialog());
    auto *ask = qobject_cast<ConfirmDialog *>(unansweredCreateDialog());
    QVERIFY(ask);
    QTest::mouseClick(ask->cancelButton(), Qt::LeftButton);
    // Waits for the dialog to close and the save to end, since the following press must start a
    // new attempt and bring up a new question.
    QTRY_VERIFY(!unansweredCreateDialog() && !c->saving());
    QVERIFY(m_app->requestBarrier());
    QCOMPARE(m_app->server.count(f.saveMethod, f.savePath), 1);
    QVERIFY(c->createInDoubt());
    // Confirmed, it goes again.
    QVERIFY(pressSave(page));
    QTRY_VERIFY(unansweredCreateDialog());
    // Looked up again, as the earlier pointer belongs to the dialog that was answered with No.
    ask = qobject_cast<ConfirmDialog *>(unansweredCreateDialog());
    QTest::mouseClick(ask->confirmButton(), Qt::LeftButton);
    QTRY_COMPARE(m_app->server.count(f.saveMethod, f.savePath), 2);
    // Nothing went to a record named by a part of an answer.
    for (const RecordedRequest &sent : m_app->server.requests())
        QVERIFY2(sent.method != "PUT" && sent.method != "DELETE", qPrintable(sent.path));
}

void TstRecordFormFlow::createWithoutIdOffersNoSave()
{
    QFETCH(int, form);
    const RecordFormRoute &f = forms().at(form);
    // A success that lacks an id, unlike the lost answers: the record counts as stored, so the
    // form is not in doubt but has nothing to address an update to.
    m_app->server.setRoute(f.saveMethod, f.savePath, FakeReply::json(QJsonObject{{"ok", true}}));
    QWidget *page = open(f);
    QVERIFY(page);
    f.fill(page);
    RecordFormController *c = controllerOf(page);
    // Checked before the save, so that the hint found later is known to come from it.
    QVERIFY(!shownReadOnlyHint(page));
    QVERIFY(pressSave(page));
    QTRY_VERIFY(m_app->server.count(f.saveMethod, f.savePath) == 1 && !c->saving());
    QVERIFY(c->savedWithoutId());
    // Taken, but the server named no id: Save is dimmed with the hint beside
    // it, and neither it nor its key sends the record again.
    QAbstractButton *save = saveButtonOf(page);
    QVERIFY(save);
    QVERIFY(save->isVisibleTo(page));
    QVERIFY(!save->isEnabled());
    QLabel *hint = shownReadOnlyHint(page);
    QVERIFY(hint);
    // It says where the record can be changed: no Edit is offered here.
    QCOMPARE(hint->text(), QStringLiteral("Saved \u2014 open it from its list to change it"));
    const QAbstractButton *edit = FrameShortcuts::buttonOf(page, Action::edit);
    QVERIFY(!edit || !edit->isVisibleTo(page) || !edit->isEnabled());
    QTest::mouseClick(save, Qt::LeftButton);
    QTest::keySequence(page, FrameShortcuts::keyOf(Action::save));
    QVERIFY(m_app->requestBarrier());
    QCOMPARE(m_app->server.count(f.saveMethod, f.savePath), 1);
    // New gives a record that may be saved again.
    QAbstractButton *fresh = shownButton(page, Action::newVoucher);
    QVERIFY(fresh);
    QTest::mouseClick(fresh, Qt::LeftButton);
    // The same button as before is watched: New clears the state that dimmed it, and the hint goes
    // with it.
    QTRY_VERIFY(save->isEnabled());
    QVERIFY(!shownReadOnlyHint(page));
}

void TstRecordFormFlow::failedLoadShowsTheErrorWithRetry()
{
    QFETCH(int, form);
    QFETCH(int, reply);
    const RecordFormRoute &f = forms().at(form);
    const Reply &failure = failedLoads().at(reply);
    // Queued for one request, ahead of the standing answer from init(). The first read fails and
    // the one made by Retry gets the stored record.
    m_app->server.enqueue("GET", f.load, failure.reply);
    QWidget *page = open(f);
    QVERIFY(page);
    RecordFormController *c = controllerOf(page);
    QVERIFY(c->loadFailed());
    SystemErrorBody *error = shownErrorBody(page);
    QVERIFY(error);
    QCOMPARE(error->messageLabel()->text(), failure.shown);
    // Nothing that writes is offered, and its key sends nothing.
    QVERIFY(!shownButton(page, Action::save));
    QVERIFY(!f.probe(page)->isVisibleTo(page));
    QTest::keySequence(page, FrameShortcuts::keyOf(Action::save));
    QVERIFY(m_app->requestBarrier());
    // Zero and not one: the form has not been saved in this test, so any request here would have
    // written a form without its record.
    QCOMPARE(m_app->server.count(f.saveMethod, f.savePath), 0);
    // Retry reads the record, and the form comes back with it.
    QTest::mouseClick(error->retryButton(), Qt::LeftButton);
    QTRY_VERIFY(!c->loadFailed() && !c->loading() && !c->loadingRecord());
    QTRY_VERIFY(shownButton(page, Action::save));
    QVERIFY(!shownErrorBody(page));
    QVERIFY(f.probe(page)->isVisibleTo(page));
    // The field has to hold a value again, which a blank form brought back by Retry would not.
    QVERIFY(!f.probe(page)->lineEdit()->text().isEmpty());
}

// The user form's five lists may each be answered with nothing: no rows,
// and no failure on the form's banner.
void TstRecordFormFlow::emptyLookupsAreNoRows()
{
    // Status 204 with neither body nor content type, in place of the lists that init() serves.
    for (const char *path : {"/users/groups", "/users/langs", "/currencies", "/cashes", "/ac-tables"})
        m_app->server.setRoute("GET", api(QLatin1String(path)), FakeReply::raw(QByteArray(), 204, QByteArray()));
    QWidget *page = open(forms().at(0));
    QVERIFY(page);
    RecordFormController *c = controllerOf(page);
    QCOMPARE(c->lookups()->error(), QString());
    QVERIFY(!c->loadFailed());
    // Exactly one request for each list: it was really asked for, so the missing error means
    // something, and its empty answer did not make the form ask again.
    for (const char *path : {"/users/groups", "/users/langs", "/currencies", "/cashes", "/ac-tables"})
        QCOMPARE(m_app->server.count("GET", api(QLatin1String(path))), 1);
}

QTEST_MAIN(TstRecordFormFlow)
#include "tst_record_form_flow.moc"
