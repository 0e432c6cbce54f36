// The user form through its route, over the fake server: which user it opens,
// how a record fills it, the field rules, the body of a save, the photo and
// the way to the user's permissions.

#include "app_routes.h"
#include "core/container/get_it.h"
#include "core/navigation/controller_registry.h"
#include "core/navigation/router.h"
#include "core/permissions/permission_service.h"
#include "fake_plugins.h"
#include "l10n/app_localizations.h"
#include "presentation/route_names/system_route_names.h"
#include "presentation/pages/system/user_form/user_form_controller.h"
#include "presentation/pages/system/user_form/user_form_page.h"
#include "presentation/pages/system/user_permissions/user_permissions_controller.h"
#include "presentation/pages/system/user_permissions/user_permissions_page.h"
#include "presentation/widgets/custom_button.h"
#include "presentation/widgets/fields/system_switch_tile.h"
#include "presentation/widgets/fields/system_text_field.h"
#include "presentation/widgets/fields/text_controller.h"
#include "presentation/widgets/fields/toggle_switch.h"
#include "presentation/widgets/overlays/snack_bar_host.h"
#include "presentation/widgets/page/system_page_scaffold.h"
#include <QToolButton>
#include "presentation/widgets/utils.h"
#include "sheet_test_helpers.h"
#include "test_app.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {
// A new user is posted to the collection, while an existing one is put to its own path and read
// from the "full" one. The photo has a path of its own and is not part of a save. Id 30 is what
// the create route in init() answers.
const QString kUsers = api("/users");
const QString kUser12 = api("/users/12");
const QString kFull12 = api("/users/12/full");
const QString kFull30 = api("/users/30/full");
const QString kPhoto12 = api("/users/12/photo");

// Flags come in mixed forms on purpose: a boolean, the number 1 and the text "true". Two flags
// that a save sends, defaultCurrencyForce and onlyViewSelfAccount, are absent. The reading tests
// change a copy of this record, since each call builds a new one.
QJsonObject user12()
{
    return {{"id", 12},          {"fullName", "Sara Karimi"}, {"jobTitle", "Cashier"},  {"loginname", "sara.k"},
            {"email", ""},       {"mobile", "0700"},          {"enabled", true},        {"chqAlarmEnable", 1},
            {"groupId", 2},      {"uiLangId", 1},             {"aid", 60},              {"defaultCashAid", 4},
            {"defaultCurrency", 1}, {"onlyViewSelfVouchers", "true"}};
}

// The picture is encoded at run time, so it is an image that really decodes, unlike the last row
// of photoReading_data().
QString pngDataUrl()
{
    QImage image(4, 4, QImage::Format_ARGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return QStringLiteral("data:image/png;base64,") + QString::fromLatin1(bytes.toBase64());
}
} // namespace

// Each test runs against routes set afresh in init() and opens the form through open(), with or
// without a userId. Input goes in through the widgets, apart from the group and a few values set
// on the controller, and press() carries a save to its end. The checks then compare what the
// server received with what the form shows. User 12 stands for an existing record and user 30 for
// the one a create yields.
class TstUserForm : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void opensTheUserTheRouteNames_data();
    void opensTheUserTheRouteNames();
    void enabledReading_data();
    void enabledReading();
    void fullNameKeys_data();
    void fullNameKeys();
    void photoReading_data();
    void photoReading();
    void existingUserWithoutPasswordSendsNoPasswordKey();
    void newUserRules_data();
    void newUserRules();
    void photoFiles_data();
    void photoFiles();
    void createSwitchesToTheNewUser();
    void pressesDuringACreateSendOnePost();
    void permissionsNeedASavedUser();
    void saveHasTheWriteGate_data();
    void saveHasTheWriteGate();

private:
    // Without arguments the blank form for a new user opens. Null means a refused route, another
    // page on top or a load that did not end in time.
    UserFormPage *open(const QVariantMap &arguments = {});
    void fillNewUser(UserFormPage *page);
    void press(UserFormPage *page);
    QStringList snacks() const;

    std::unique_ptr<TestApp> m_app;
    QWidget m_root;
    std::unique_ptr<QSignalSpy> m_snacks;
    // Holds the files that photoFiles() writes; the folder and its contents are removed with the
    // test object.
    QTemporaryDir m_dir;
};

void TstUserForm::initTestCase()
{
    QLocale::setDefault(QLocale(QStringLiteral("en_US")));
    m_app = std::make_unique<TestApp>();
    attachAppRoutes(m_root, QSize(1100, 800));
    m_root.show();
    Utils::installSnackBarHost(&m_root);
    // A failure in initTestCase() keeps the tests from running at all, so photoFiles() can rely on
    // the folder.
    QVERIFY(m_dir.isValid());
}

void TstUserForm::init()
{
    m_app->server.reset();
    m_app->signIn();
    Utils::resetForTest();
    m_snacks = std::make_unique<QSignalSpy>(SnackBarHost::instance(), &SnackBarHost::shown);
    getIt.get<PermissionService>()->clear();
    FakeServer &server = m_app->server;
    // The ids in these lists match those in user12(): group 2, language 1, currency 1, cash 4 and
    // account 60. A change on one side needs the same change on the other.
    server.setRoute("GET", api("/users/groups"), FakeReply::json(QJsonArray{QJsonObject{{"id", 1}, {"name", "Admins"}},
                                                                            QJsonObject{{"id", 2}, {"name", "Cashiers"}}}));
    server.setRoute("GET", api("/users/langs"), FakeReply::json(QJsonArray{QJsonObject{{"id", 1}, {"name", "English"}}}));
    server.setRoute("GET", api("/currencies"), FakeReply::json(QJsonArray{QJsonObject{{"id", 1}, {"currency", "USD"}}}));
    server.setRoute("GET", api("/cashes"), FakeReply::json(QJsonArray{QJsonObject{{"aid", 4}, {"name", "Main cash"}}}));
    server.setRoute("GET", api("/ac-tables"), FakeReply::json(QJsonArray{QJsonObject{{"id", 60}, {"name", "Sara"}}}));
    server.setRoute("GET", kFull12, FakeReply::json(user12()));
    server.setRoute("PUT", kUser12, FakeReply::json(QJsonObject{{"id", 12}}));
    server.setRoute("POST", kUsers, FakeReply::json(QJsonObject{{"id", 30}}));
    // The name differs from the "Ali Rezaei" that fillNewUser() types, so a test can tell a record
    // read back from text left in the field.
    server.setRoute("GET", kFull30, FakeReply::json(QJsonObject{{"id", 30}, {"fullName", "New One"}, {"groupId", 1}}));
    server.setRoute("POST", kPhoto12, FakeReply::json(QJsonObject{}));
}

void TstUserForm::cleanup()
{
    // Open sheets are closed before the router drops its pages, and the pending deletions are then
    // carried out, so the next test starts with no page left over.
    sheet_test::closeAll();
    Router::instance().clear();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TstUserForm::cleanupTestCase()
{
    // The registry lets go of its controllers before the application they used is destroyed.
    ControllerRegistry::instance().releaseAll();
    m_app.reset();
}

UserFormPage *TstUserForm::open(const QVariantMap &arguments)
{
    if (!Router::instance().offAllNamed(SystemRoutes::userForm, arguments))
        return nullptr;
    auto *page = qobject_cast<UserFormPage *>(Router::instance().currentPage());
    // Two flags have to fall: the form's own loading and that of the user's record. Waiting for
    // the first alone could return a page whose fields are still empty.
    if (!page || !QTest::qWaitFor([page] { return !page->controller()->loading() && !page->controller()->loadingRecord(); }))
        return nullptr;
    return page;
}

// Gives the values a create needs to pass the field rules. The group is set on the controller
// without opening its list, and the e-mail stays empty, which the rules allow.
void TstUserForm::fillNewUser(UserFormPage *page)
{
    QTest::keyClicks(page->fullNameField()->lineEdit(), QStringLiteral("Ali Rezaei"));
    QTest::keyClicks(page->loginNameField()->lineEdit(), QStringLiteral("ali.r"));
    QTest::keyClicks(page->passwordField()->lineEdit(), QStringLiteral("Secret#12"));
    page->controller()->setGroup(1);
}

// Clicks save and waits until both the save and the reading of the record after it are over. A
// refused save leaves both flags down, so it returns soon in that case too. The tests therefore
// read request counts straight after it.
void TstUserForm::press(UserFormPage *page)
{
    QTest::mouseClick(page->saveButton()->button(), Qt::LeftButton);
    QTRY_VERIFY(!page->controller()->saving() && !page->controller()->loadingRecord());
}

// Returns the texts since init(), or since the spy was last cleared, in the order they were shown.
QStringList TstUserForm::snacks() const
{
    QStringList out;
    for (const QList<QVariant> &call : *m_snacks)
        out << call.first().toString();
    return out;
}

void TstUserForm::opensTheUserTheRouteNames_data()
{
    QTest::addColumn<QVariantMap>("arguments");
    QTest::addColumn<bool>("loadsUser12");
    QTest::newRow("no arguments") << QVariantMap() << false;
    // A userId that is no number opens the blank form, as if none had been given. The number 12
    // and the text "12" lead to the same user.
    QTest::newRow("userId x") << QVariantMap{{"userId", "x"}} << false;
    QTest::newRow("userId text 12") << QVariantMap{{"userId", "12"}} << true;
    QTest::newRow("userId 12") << QVariantMap{{"userId", 12}} << true;
}

void TstUserForm::opensTheUserTheRouteNames()
{
    QFETCH(QVariantMap, arguments);
    QFETCH(bool, loadsUser12);
    UserFormPage *page = open(arguments);
    QVERIFY(page);
    // The expected zero matters as much as the one: a blank form must not ask for a record.
    QCOMPARE(m_app->server.count("GET", kFull12), loadsUser12 ? 1 : 0);
    QCOMPARE(page->controller()->isNew(), !loadsUser12);
    QCOMPARE(page->fullNameField()->lineEdit()->text(), loadsUser12 ? QStringLiteral("Sara Karimi") : QString());
    // The form opens with the cursor in its first field.
    QTRY_VERIFY(page->fullNameField()->lineEdit()->hasFocus());
}

void TstUserForm::enabledReading_data()
{
    QTest::addColumn<QJsonValue>("enabled");
    QTest::addColumn<bool>("on");
    // Undefined stands for a record without the key, which reads as enabled. Zero and false switch
    // it off, whether the zero comes as a number or as text.
    QTest::newRow("absent") << QJsonValue(QJsonValue::Undefined) << true;
    QTest::newRow("0") << QJsonValue(0) << false;
    QTest::newRow("text 0") << QJsonValue("0") << false;
    QTest::newRow("false") << QJsonValue(false) << false;
    QTest::newRow("text 1") << QJsonValue("1") << true;
    QTest::newRow("text true") << QJsonValue("true") << true;
}

void TstUserForm::enabledReading()
{
    QFETCH(QJsonValue, enabled);
    QFETCH(bool, on);
    QJsonObject record = user12();
    // user12() has the key set to true, so it is taken out first; otherwise the row "absent" would
    // test that value.
    record.remove("enabled");
    if (!enabled.isUndefined())
        record.insert("enabled", enabled);
    m_app->server.setRoute("GET", kFull12, FakeReply::json(record));
    UserFormPage *page = open({{"userId", 12}});
    QVERIFY(page);
    QCOMPARE(page->enabledSwitch()->toggle()->isChecked(), on);
}

void TstUserForm::fullNameKeys_data()
{
    QTest::addColumn<QString>("key");
    QTest::newRow("fullname") << "fullname";
    QTest::newRow("full_name") << "full_name";
}

void TstUserForm::fullNameKeys()
{
    QFETCH(QString, key);
    QJsonObject record = user12();
    // With the usual key gone, the name in the field can have come from the other spelling alone.
    record.remove("fullName");
    record.insert(key, "Nadia Amini");
    m_app->server.setRoute("GET", kFull12, FakeReply::json(record));
    UserFormPage *page = open({{"userId", 12}});
    QVERIFY(page);
    QCOMPARE(page->fullNameField()->lineEdit()->text(), QStringLiteral("Nadia Amini"));
}

void TstUserForm::photoReading_data()
{
    QTest::addColumn<QString>("pic");
    QTest::addColumn<QString>("shows");
    // Three states of the picture: a blank text counts as no photo, a data URL that decodes is
    // shown, and one that is labelled as an image but does not decode shows as broken.
    QTest::newRow("spaces") << "   " << "person";
    QTest::newRow("data URL") << pngDataUrl() << "photo";
    QTest::newRow("not an image") << "data:image/png;base64,aGVsbG8=" << "broken";
}

void TstUserForm::photoReading()
{
    QFETCH(QString, pic);
    QFETCH(QString, shows);
    QJsonObject record = user12();
    record.insert("pic", pic);
    m_app->server.setRoute("GET", kFull12, FakeReply::json(record));
    UserFormPage *page = open({{"userId", 12}});
    QVERIFY(page);
    QCOMPARE(page->photoShows(), shows);
    // A broken picture is still held by the controller; the blank text alone leaves it without a
    // value.
    QCOMPARE(page->controller()->photo().has_value(), shows != QLatin1String("person"));
}

void TstUserForm::existingUserWithoutPasswordSendsNoPasswordKey()
{
    UserFormPage *page = open({{"userId", 12}});
    QVERIFY(page);
    QVERIFY(page->passwordField()->lineEdit()->text().isEmpty());
    QCOMPARE(page->passwordField()->lineEdit()->echoMode(), QLineEdit::Password);
    // "Show" unmasks the field, and masks it again when turned off.
    QTest::mouseClick(page->showPasswordSwitch()->toggle(), Qt::LeftButton);
    QTRY_COMPARE(page->passwordField()->lineEdit()->echoMode(), QLineEdit::Normal);
    QTest::mouseClick(page->showPasswordSwitch()->toggle(), Qt::LeftButton);
    QTRY_COMPARE(page->passwordField()->lineEdit()->echoMode(), QLineEdit::Password);
    press(page);
    QCOMPARE(m_app->server.count("PUT", kUser12), 1);
    const QJsonObject body = m_app->server.requests("PUT", kUser12).last().json().toObject();
    // The whole body is compared, so a "password" key, even an empty one, would fail here. The
    // flags leave as booleans whatever form they came in: chqAlarmEnable 1 and
    // onlyViewSelfVouchers "true" both go as true, and the two absent flags go as false.
    QCOMPARE(body, (QJsonObject{{"fullName", "Sara Karimi"},
                                {"jobTitle", "Cashier"},
                                {"loginname", "sara.k"},
                                {"email", ""},
                                {"mobile", "0700"},
                                {"enabled", true},
                                {"chqAlarmEnable", true},
                                {"uiLangId", 1},
                                {"aid", 60},
                                {"defaultCashAid", 4},
                                {"groupId", 2},
                                {"defaultCurrency", 1},
                                {"defaultCurrencyForce", false},
                                {"onlyViewSelfVouchers", true},
                                {"onlyViewSelfAccount", false}}));
    QTRY_VERIFY(snacks().contains(AppLocalizations::of().sysUsSaveSuccess()));
    // A password typed for an existing user goes as typed.
    QTest::keyClicks(page->passwordField()->lineEdit(), QStringLiteral(" New#pass1"));
    // The field keeps the leading blank and does not trim it, so it is the rule at saving that has
    // to refuse it.
    QCOMPARE(page->passwordField()->lineEdit()->text(), QStringLiteral(" New#pass1"));
    press(page);
    // A leading blank is no printable character: refused, nothing sent.
    QCOMPARE(m_app->server.count("PUT", kUser12), 1);
    // Replaces the whole text at once, where typing would add to what the refused attempt left in
    // the field.
    page->controller()->passwordController()->setText(QStringLiteral("New#pass1"));
    press(page);
    // The count covers the whole test: one save without a password, none for the refused one, and
    // now the second.
    QCOMPARE(m_app->server.count("PUT", kUser12), 2);
    QCOMPARE(m_app->server.requests("PUT", kUser12).last().json().toObject().value("password").toString(),
             QStringLiteral("New#pass1"));
    // Emptied once the record is shown again.
    QVERIFY(page->passwordField()->lineEdit()->text().isEmpty());
}

void TstUserForm::newUserRules_data()
{
    QTest::addColumn<QString>("login");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("email");
    QTest::addColumn<bool>("sent");
    // The refused rows differ from this one in a single field, so a refusal points at one rule.
    QTest::newRow("valid") << "ali.r" << "Secret#12" << "" << true;
    // Nine characters, as many as in the valid password, so the space is the reason for the
    // refusal and not the length.
    QTest::newRow("password with a space") << "ali.r" << "abc def12" << "" << false;
    QTest::newRow("password of 7") << "ali.r" << "abcdef1" << "" << false;
    QTest::newRow("no password") << "ali.r" << "" << "" << false;
    // Two characters are too few for a login name, while "a.b" below passes with three. "a b" and
    // "a-b" also have three, so they fail for the blank and the hyphen, and the dot is allowed.
    QTest::newRow("login ab") << "ab" << "Secret#12" << "" << false;
    QTest::newRow("login a b") << "a b" << "Secret#12" << "" << false;
    QTest::newRow("login a-b") << "a-b" << "Secret#12" << "" << false;
    QTest::newRow("login a.b") << "a.b" << "Secret#12" << "" << true;
    QTest::newRow("one-label domain") << "ali.r" << "Secret#12" << "ali@host" << false;
    QTest::newRow("e-mail") << "ali.r" << "Secret#12" << "ali@host.af" << true;
}

void TstUserForm::newUserRules()
{
    QFETCH(QString, login);
    QFETCH(QString, password);
    QFETCH(QString, email);
    QFETCH(bool, sent);
    UserFormPage *page = open();
    QVERIFY(page);
    QTest::keyClicks(page->fullNameField()->lineEdit(), QStringLiteral("Ali Rezaei"));
    QTest::keyClicks(page->loginNameField()->lineEdit(), login);
    QTest::keyClicks(page->passwordField()->lineEdit(), password);
    QTest::keyClicks(page->emailField()->lineEdit(), email);
    // Set in each row, so that a missing group is not what stops a save.
    page->controller()->setGroup(1);
    press(page);
    // press() has already waited for the save to end, so a zero here means that the form itself
    // refused and sent nothing.
    QCOMPARE(m_app->server.count("POST", kUsers), sent ? 1 : 0);
    if (!sent)
        QTRY_VERIFY(snacks().contains(AppLocalizations::of().sysUsCheckRules()));
    if (sent)
        QCOMPARE(m_app->server.requests("POST", kUsers).last().json().toObject().value("password").toString(),
                 password);
}

void TstUserForm::photoFiles_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<qint64>("bytes");
    QTest::addColumn<QString>("type");
    // The limit is 2 * 1024 * 1024 = 2097152 bytes and is itself allowed; one byte more is
    // refused. An empty type in a row stands for that refusal.
    QTest::newRow("exactly 2 MiB") << "full.png" << qint64(2097152) << "image/png";
    QTest::newRow("one byte over") << "big.png" << qint64(2097153) << "";
    // The type follows the ending of the name, in capitals or not, and a name without an ending
    // counts as JPEG.
    QTest::newRow("P.PNG") << "P.PNG" << qint64(10) << "image/png";
    QTest::newRow("p.jpg") << "p.jpg" << qint64(10) << "image/jpeg";
    QTest::newRow("no ending") << "photo" << qint64(10) << "image/jpeg";
}

void TstUserForm::photoFiles()
{
    QFETCH(QString, name);
    QFETCH(qint64, bytes);
    QFETCH(QString, type);
    const QString path = m_dir.filePath(name);
    {
        // The file is closed at the end of this block, so its bytes are on disk before the page
        // reads it. They are all "x" and form no image, which shows that the type is taken from
        // the name and not from the content.
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(QByteArray(bytes, 'x'));
    }
    UserFormPage *page = open({{"userId", 12}});
    QVERIFY(page);
    // The fake picker needs its answer before the click that asks for it.
    m_app->plugins.filePicker->nextAnswer = {path};
    QTest::mouseClick(page->selectPhotoButton(), Qt::LeftButton);
    if (type.isEmpty()) {
        QTRY_VERIFY(snacks().contains(AppLocalizations::of().sysUsPhotoTooLarge()));
        // The size is checked before sending, so the server does not receive the large file.
        QCOMPARE(m_app->server.count("POST", kPhoto12), 0);
        return;
    }
    QTRY_COMPARE(m_app->server.count("POST", kPhoto12), 1);
    const QString url = m_app->server.requests("POST", kPhoto12).last().json().toObject().value("data").toString();
    const QString prefix = QStringLiteral("data:") + type + QStringLiteral(";base64,");
    QVERIFY(url.startsWith(prefix));
    // Decoding gives back the length of the file: 10 bytes travel as 16 base64 characters and must
    // come back as 10, so nothing was cut off.
    QCOMPARE(QByteArray::fromBase64(url.mid(prefix.size()).toLatin1()).size(), bytes);
    QTRY_VERIFY(snacks().contains(AppLocalizations::of().sysUsPhotoSaved()));
    // The controller keeps the very data URL it sent as the user's photo.
    QCOMPARE(page->controller()->photo(), std::optional<QString>(url));
}

void TstUserForm::createSwitchesToTheNewUser()
{
    UserFormPage *page = open();
    QVERIFY(page);
    fillNewUser(page);
    press(page);
    QCOMPARE(m_app->server.count("POST", kUsers), 1);
    QTRY_VERIFY(snacks().contains(AppLocalizations::of().sysUsCreateSuccess()));
    // The create answers with an id alone; the form then reads user 30 in full and goes on as the
    // editor of that user.
    QCOMPARE(m_app->server.count("GET", kFull30), 1);
    QCOMPARE(page->controller()->editedUserId(), std::optional<qint64>(30));
    QCOMPARE(page->fullNameField()->lineEdit()->text(), QStringLiteral("New One"));
    QVERIFY(page->passwordField()->lineEdit()->text().isEmpty());
    // A refresh goes back to what the route named: a blank form.
    QTest::mouseClick(page->findChild<SystemPageScaffold *>()->refreshButton(), Qt::LeftButton);
    // The id gained by the create is dropped, because the route was opened without a userId.
    QTRY_VERIFY(page->controller()->isNew());
    QVERIFY(page->fullNameField()->lineEdit()->text().isEmpty());
}

void TstUserForm::pressesDuringACreateSendOnePost()
{
    UserFormPage *page = open();
    QVERIFY(page);
    fillNewUser(page);
    // The server keeps the answer back, so the create stays unfinished while the further presses
    // arrive.
    FakeHold held = m_app->server.hold("POST", kUsers);
    QTest::mouseClick(page->saveButton()->button(), Qt::LeftButton);
    // Wait until the POST has reached the server; a press before that would not test the time
    // during which the save is running.
    QTRY_COMPARE(held.caught(), 1);
    QTest::mouseClick(page->saveButton()->button(), Qt::LeftButton);
    // Ctrl+S is a second way to save and must be blocked in the same way as the button.
    QTest::keyClick(page->fullNameField()->lineEdit(), Qt::Key_S, Qt::ControlModifier);
    held.release();
    QTRY_VERIFY(!page->controller()->saving());
    // The count is read after the form has taken on the new id, so a second POST started by the
    // extra presses would have had time to arrive.
    QTRY_COMPARE(page->controller()->editedUserId(), std::optional<qint64>(30));
    QCOMPARE(m_app->server.count("POST", kUsers), 1);
}

void TstUserForm::permissionsNeedASavedUser()
{
    UserFormPage *page = open();
    QVERIFY(page);
    QTest::mouseClick(page->permissionsButton(), Qt::LeftButton);
    QTRY_VERIFY(snacks().contains(AppLocalizations::of().sysUsSaveFirstForPermissions()));
    // The blank form stays on top: there is no id yet to open the permissions with.
    QCOMPARE(Router::instance().currentPage(), page);

    m_app->server.setRoute("GET", api("/users/12/permissions"), FakeReply::json(QJsonObject{}));
    // Opening again replaces the pages on the router, so the earlier pointer must not be used
    // after this; the variable is given the new page.
    page = open({{"userId", 12}});
    QVERIFY(page);
    QTest::mouseClick(page->permissionsButton(), Qt::LeftButton);
    QTRY_VERIFY(qobject_cast<UserPermissionsPage *>(Router::instance().currentPage()));
    // The id in the requested path shows that the user was handed on to the permissions page.
    QTRY_COMPARE(m_app->server.count("GET", api("/users/12/permissions")), 1);
}

void TstUserForm::saveHasTheWriteGate_data()
{
    QTest::addColumn<bool>("existing");
    QTest::addColumn<int>("menu");
    QTest::addColumn<bool>("sent");
    // The permission for the action itself is 2 in all four rows and menu alone varies. With menu
    // 0 the save is sent even so, with menu 2 it is refused, for a create as for an update.
    QTest::newRow("create, menu allowed") << false << 0 << true;
    QTest::newRow("create, menu refused") << false << 2 << false;
    QTest::newRow("update, menu allowed") << true << 0 << true;
    QTest::newRow("update, menu refused") << true << 2 << false;
}

void TstUserForm::saveHasTheWriteGate()
{
    QFETCH(bool, existing);
    QFETCH(int, menu);
    QFETCH(bool, sent);
    const QString action = existing ? QStringLiteral("update") : QStringLiteral("create");
    // Set before the page opens, so that the page is built under these permissions. init() clears
    // the map again for the next test.
    getIt.get<PermissionService>()->permissions =
        QVariantMap{{"branchUsers", QVariantMap{{action, 2}, {"menu", menu}}}};
    UserFormPage *page = existing ? open({{"userId", 12}}) : open();
    QVERIFY(page);
    if (!existing)
        fillNewUser(page);
    // The gated button is hidden; the save itself says why.
    QVERIFY(!page->saveButton()->isVisible());
    // Messages from opening or filling the form must not count, so the bar is dismissed and the
    // spy emptied just before the save.
    SnackBarHost::instance()->dismiss();
    m_snacks->clear();
    // The hidden button cannot be clicked, so the controller's save is called directly, past the
    // widget.
    TestApp::run(page->controller()->save());
    // Needed for the refused rows, where the count must be zero: a request on its way has to be
    // counted before the check.
    QVERIFY(m_app->requestBarrier());
    QCOMPARE(m_app->server.count(existing ? "PUT" : "POST", existing ? kUser12 : kUsers), sent ? 1 : 0);
    if (!sent)
        QTRY_VERIFY(snacks().contains(QStringLiteral("Forbidden")));
    else
        QVERIFY(!snacks().contains(QStringLiteral("Forbidden")));
}

// The generated main() makes the QApplication before the test object, which m_root needs, as a
// QWidget cannot be built without one.
QTEST_MAIN(TstUserForm)
#include "tst_user_form.moc"
