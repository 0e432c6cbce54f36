// The flow every record form shares (account and administration editors), tried on
// each form's route against the fake server with its controls pressed: one
// request per Save however often it is pressed, the record on screen kept
// while a save runs, a create left unanswered asked about before it goes
// again, and a record that did not load shown as the error with Retry, never
// as a blank form that a Save would write.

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
    const char *name;
    QString route;
    QVariantMap arguments;
    // The record's read; empty: the form opens on a new record.
    QString load;
    QByteArray saveMethod;
    QString savePath;
    // Makes the opened form ready to save.
    std::function<void(QWidget *)> fill;
    // A field that shows the record (or what was typed into it).
    std::function<SystemTextField *(QWidget *)> probe;
};

SystemTextField *accountName(QWidget *page)
{
    return qobject_cast<AccountEditorPage *>(page)->nameField();
}

// Picks the first user of a new box in the users' sheet.
void pickFirstUser(QWidget *w)
{
    auto *page = qobject_cast<CreateCashSafePage *>(w);
    QTest::mouseClick(page->usersSelect()->box(), Qt::LeftButton);
    auto *sheet = sheet_test::waitFor<AccountUsersPickerSheet>();
    QVERIFY(sheet);
    sheet_test::tapRow(sheet->listArea(), 0);
    QTest::mouseClick(sheet->okButton(), Qt::LeftButton);
    QTRY_VERIFY(!sheet_test::isOpen<AccountUsersPickerSheet>());
}

void noFill(QWidget *) {}

void type(SystemTextField *field, const QString &text)
{
    field->lineEdit()->clear();
    QTest::keyClicks(field->lineEdit(), text);
}

const QList<RecordFormRoute> &forms()
{
    static const QList<RecordFormRoute> all{
        {"new user", SystemRoutes::userForm, {}, {}, "POST", api("/users"),
         [](QWidget *w) {
             auto *page = qobject_cast<UserFormPage *>(w);
             type(page->fullNameField(), QStringLiteral("Ali Rezaei"));
             type(page->loginNameField(), QStringLiteral("ali.r"));
             type(page->passwordField(), QStringLiteral("Secret#12"));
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
    };
    return all;
}

// Rows of the forms that pass: creates (the form opens new), loads (it reads a record).
enum class Rows { all, creates, loads };

void addForms(Rows rows)
{
    QTest::addColumn<int>("form");
    for (qsizetype i = 0; i < forms().size(); ++i) {
        const RecordFormRoute &form = forms().at(i);
        if ((rows == Rows::creates && form.saveMethod != "POST") || (rows == Rows::loads && form.load.isEmpty()))
            continue;
        QTest::newRow(form.name) << int(i);
    }
}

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
    if (auto *account = qobject_cast<AccountEditorPage *>(page))
        return account->editorController();
    return nullptr;
}

// The form's button of the action while it is on screen.
QAbstractButton *shownButton(QWidget *page, Action action)
{
    QAbstractButton *button = FrameShortcuts::buttonOf(page, action);
    if (auto *account = qobject_cast<AccountEditorPage *>(page))
        button = action == Action::save ? account->actions()->saveButton()->button() : account->actions()->newButton();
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
    void unansweredCreateAsksFirst_data() { addForms(Rows::creates); }
    void unansweredCreateAsksFirst();
    void failedLoadShowsTheErrorWithRetry_data() { addForms(Rows::loads); }
    void failedLoadShowsTheErrorWithRetry();

private:
    QWidget *open(const RecordFormRoute &form);
    // Presses Save as a clerk does.
    bool pressSave(QWidget *page);

    std::unique_ptr<TestApp> m_app;
    QWidget m_root;
};

void TstRecordFormFlow::initTestCase()
{
    QLocale::setDefault(QLocale(QStringLiteral("en_US")));
    m_app = std::make_unique<TestApp>();
    attachAppRoutes(m_root, QSize(1280, 800));
    m_root.show();
    m_root.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&m_root));
    Utils::installSnackBarHost(&m_root);
}

void TstRecordFormFlow::init()
{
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
    server.setRoute("GET", api("/users/30/full"),
                    FakeReply::json(QJsonObject{{"id", 30}, {"fullName", "Ali Rezaei"}, {"loginname", "ali.r"}, {"groupId", 1}}));
    server.setRoute("PUT", api("/users/12"), FakeReply::json(QJsonObject{{"id", 12}}));
    server.setRoute("POST", api("/users"), FakeReply::json(QJsonObject{{"id", 30}}));
    // The branch, its lists and its balances.
    server.setRoute("GET", api("/branches/time-zones"), FakeReply::json(QJsonArray{}));
    server.setRoute("GET", api("/counteries"), FakeReply::json(QJsonArray{}));
    server.setRoute("GET", api("/countery-cities"), FakeReply::json(QJsonArray{}));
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
    server.setRoute("GET", api("/cashes/by-account/60"),
                    FakeReply::json(QJsonObject{{"id", 4}, {"aid", 60}, {"name", "Box"}, {"users", QJsonArray{QJsonObject{{"userId", 9}}}}}));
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
}

void TstRecordFormFlow::cleanup()
{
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
    if (!c || !QTest::qWaitFor([c] { return !c->loading() && !c->loadingRecord(); }))
        return nullptr;
    return page;
}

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
    FakeHold held = m_app->server.hold(f.saveMethod, f.savePath);
    QVERIFY(pressSave(page));
    QTRY_COMPARE(held.caught(), 1);
    // Pressed again, by the button and by its key, while the first is out.
    pressSave(page);
    QTest::keySequence(page, FrameShortcuts::keyOf(Action::save));
    QVERIFY(m_app->requestBarrier());
    QCOMPARE(m_app->server.count(f.saveMethod, f.savePath), 1);
    held.release();
    RecordFormController *c = controllerOf(page);
    QTRY_VERIFY(!c->saving() && !c->loadingRecord());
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
    QVERIFY(!shown.isEmpty());
    RecordFormController *c = controllerOf(page);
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
    QVERIFY(c->saving());
    if (!f.load.isEmpty())
        QCOMPARE(m_app->server.count("GET", f.load), loads);
    held.release();
    QTRY_VERIFY(!c->saving() && !c->loadingRecord());
    QVERIFY(c->errorText().isEmpty());
}

void TstRecordFormFlow::unansweredCreateAsksFirst()
{
    QFETCH(int, form);
    const RecordFormRoute &f = forms().at(form);
    m_app->server.setRoute(f.saveMethod, f.savePath, FakeReply::dropConnection());
    QWidget *page = open(f);
    QVERIFY(page);
    f.fill(page);
    RecordFormController *c = controllerOf(page);
    QVERIFY(pressSave(page));
    QTRY_VERIFY(m_app->server.count(f.saveMethod, f.savePath) == 1 && !c->saving());
    QVERIFY(c->createInDoubt());
    QCOMPARE(c->errorText(), AppLocalizations::of().postUnanswered());
    // The next Save asks first; No sends nothing and the doubt stays.
    QVERIFY(pressSave(page));
    QTRY_VERIFY(unansweredCreateDialog());
    auto *ask = qobject_cast<ConfirmDialog *>(unansweredCreateDialog());
    QVERIFY(ask);
    QTest::mouseClick(ask->cancelButton(), Qt::LeftButton);
    QTRY_VERIFY(!unansweredCreateDialog() && !c->saving());
    QVERIFY(m_app->requestBarrier());
    QCOMPARE(m_app->server.count(f.saveMethod, f.savePath), 1);
    QVERIFY(c->createInDoubt());
    // Confirmed, it goes again.
    QVERIFY(pressSave(page));
    QTRY_VERIFY(unansweredCreateDialog());
    ask = qobject_cast<ConfirmDialog *>(unansweredCreateDialog());
    QTest::mouseClick(ask->confirmButton(), Qt::LeftButton);
    QTRY_COMPARE(m_app->server.count(f.saveMethod, f.savePath), 2);
}

void TstRecordFormFlow::failedLoadShowsTheErrorWithRetry()
{
    QFETCH(int, form);
    const RecordFormRoute &f = forms().at(form);
    m_app->server.enqueue("GET", f.load, FakeReply::json(QJsonObject{{"message", "Record unavailable"}}, 500));
    QWidget *page = open(f);
    QVERIFY(page);
    RecordFormController *c = controllerOf(page);
    QVERIFY(c->loadFailed());
    SystemErrorBody *error = shownErrorBody(page);
    QVERIFY(error);
    QCOMPARE(error->messageLabel()->text(), QStringLiteral("Record unavailable"));
    // Nothing that writes is offered, and its key sends nothing.
    QVERIFY(!shownButton(page, Action::save));
    QVERIFY(!f.probe(page)->isVisibleTo(page));
    QTest::keySequence(page, FrameShortcuts::keyOf(Action::save));
    QVERIFY(m_app->requestBarrier());
    QCOMPARE(m_app->server.count(f.saveMethod, f.savePath), 0);
    // Retry reads the record, and the form comes back with it.
    QTest::mouseClick(error->retryButton(), Qt::LeftButton);
    QTRY_VERIFY(!c->loadFailed() && !c->loading() && !c->loadingRecord());
    QTRY_VERIFY(shownButton(page, Action::save));
    QVERIFY(!shownErrorBody(page));
    QVERIFY(f.probe(page)->isVisibleTo(page));
    QVERIFY(!f.probe(page)->lineEdit()->text().isEmpty());
}

QTEST_MAIN(TstRecordFormFlow)
#include "tst_record_form_flow.moc"
