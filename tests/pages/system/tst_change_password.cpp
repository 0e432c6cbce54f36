// The change-password page through its route, over the fake server: the
// strength meter, the checks before anything is sent, the server's answers,
// the saved password in the secure store, and the user's name.

#include "app_routes.h"
#include "core/container/get_it.h"
#include "core/log/log_service.h"
#include "core/navigation/controller_registry.h"
#include "core/navigation/router.h"
#include "core/permissions/permission_service.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/system/change_password/change_password_controller.h"
#include "presentation/pages/system/change_password/change_password_page.h"
#include "presentation/route_names/system_route_names.h"
#include "presentation/theme/app_colors.h"
#include "presentation/widgets/custom_button.h"
#include "presentation/widgets/fields/system_text_field.h"
#include "presentation/widgets/fields/text_controller.h"
#include "presentation/widgets/overlays/snack_bar_host.h"
#include "presentation/widgets/utils.h"
#include "test_app.h"

#include <QAction>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QSignalSpy>
#include <QToolButton>
#include <QtTest>

#include <memory>

namespace {
const QString kProfilePath = api("/auth/user/profile");
const QString kChangePath = api("/auth/change-password");
const QString kSavedPassword = QStringLiteral("norvalt_vault_saved_password");
// Both passwords pass the page's rule and neither is part of the other, so a search in the log
// lines or the store tells which one was found.
const QString kOldPassword = QStringLiteral("OldPass1!");
const QString kNewPassword = QStringLiteral("NewPass2#");

// Global because a Qt message handler is a plain function and has no test object to write to.
QStringList g_messages;

// Once installed, it keeps each message and does not pass it on to the handler before it, so Qt's
// warnings are not printed during these cases.
void keepMessage(QtMsgType, const QMessageLogContext &, const QString &message)
{
    g_messages << message;
}

// Looks the text up when called, so the data functions get it in the locale set by initTestCase().
QString text(const char *key)
{
    return AppLocalizations::of().text(key);
}

// Typed key by key; a letter outside Latin-1 comes as a key event with its text.
void typeText(QWidget *widget, const QString &typed)
{
    // Goes by UTF-16 unit. Those below 0x80 are sent by keyClicks, the others as a press and a
    // release carrying the character as text; a Persian letter such as U+0631 takes the second
    // way. A character outside the basic plane would arrive as two halves.
    for (const QChar c : typed) {
        if (c.unicode() < 0x80) {
            QTest::keyClicks(widget, QString(c));
            continue;
        }
        QTest::sendKeyEvent(QTest::Press, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// The login name has blanks around it on purpose: where it stands in for a missing full name, the
// page must show "ali.r". The level becomes permissions.changePassword.menu, which decides whether
// the page may send the change.
QJsonObject profile(const QString &fullname, int level)
{
    return QJsonObject{{"loginname", "  ali.r  "},
                       {"fullname", fullname},
                       {"permissions", QJsonObject{{"changePassword", QJsonObject{{"menu", level}}}}}};
}
} // namespace

class TstChangePassword : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void strength_data();
    void strength();
    void refusalsSendNothing_data();
    void refusalsSendNothing();
    void refusedChange_data();
    void refusedChange();
    void acceptedChange_data();
    void acceptedChange();
    void twoQuickPressesSendOnce();
    void userName_data();
    void userName();
    void opensOnTheFirstEntry();
    void everyKeyAndControl_data();
    void everyKeyAndControl();

private:
    ChangePasswordPage *open();
    void fill(ChangePasswordPage *page, const QString &current, const QString &fresh, const QString &repeat);
    void press(ChangePasswordPage *page);
    QString lastSnack() const;
    SnackBarType lastSnackType() const;
    bool logsHoldNoPassword() const;

    std::unique_ptr<TestApp> m_app;
    QWidget m_root;
    std::unique_ptr<QSignalSpy> m_snacks;
    // Both are set by the callback open() gives the router. The flag is kept apart from the
    // result, so that a page closed without a value still differs from one that is open.
    QVariant m_result;
    bool m_closed = false;
};

void TstChangePassword::initTestCase()
{
    // Set before the app is built, so that its texts and the ones the cases look up are in the
    // same language.
    QLocale::setDefault(QLocale(QStringLiteral("en_US")));
    m_app = std::make_unique<TestApp>();
    attachAppRoutes(m_root, QSize(1024, 700));
    m_root.show();
    Utils::installSnackBarHost(&m_root);
    // Put in place once for the whole run; init() empties the list it fills.
    qInstallMessageHandler(keepMessage);
}

void TstChangePassword::init()
{
    m_app->server.reset();
    m_app->signIn();
    // Each case starts with the old password remembered. An earlier accepted change may have left
    // the new one in the store.
    TestApp::run(m_app->session()->saveCredentials(QStringLiteral("ali"), kOldPassword, true));
    Utils::resetForTest();
    // Both logs are emptied after the sign-in and the saving of credentials, so
    // logsHoldNoPassword() judges only what the case itself writes.
    LogService::clearForTest();
    g_messages.clear();
    getIt.get<PermissionService>()->clear();
    m_snacks = std::make_unique<QSignalSpy>(SnackBarHost::instance(), &SnackBarHost::shown);
    m_app->server.setRoute("GET", kProfilePath, FakeReply::json(profile(QStringLiteral("Ali Rezaei"), 0)));
    m_app->server.setRoute("POST", kChangePath, FakeReply::json(QJsonObject{{"success", true}}));
    m_result = QVariant();
    m_closed = false;
}

void TstChangePassword::cleanup()
{
    // The router lets go of its pages first; the deletions this posts are then carried out at
    // once, not during the next case.
    Router::instance().clear();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TstChangePassword::cleanupTestCase()
{
    // Brings back Qt's default handler, so messages from the teardown that follows are no longer
    // collected.
    qInstallMessageHandler(nullptr);
    ControllerRegistry::instance().releaseAll();
    m_app.reset();
}

// Gives null when a route is refused, the page has another type or the loading body stays too
// long. On return the profile request has ended, so the permission level it brings is known before
// a case presses anything.
ChangePasswordPage *TstChangePassword::open()
{
    // A page under it to go back to.
    Router &router = Router::instance();
    if (!router.offAllNamed(SystemRoutes::companyProfile))
        return nullptr;
    // Runs when the page closes and receives the value it closes with; acceptedChange() expects
    // true.
    const bool opened = router.toNamed(SystemRoutes::changePassword, {}, [this](const QVariant &result) {
        m_result = result;
        m_closed = true;
    });
    auto *page = opened ? qobject_cast<ChangePasswordPage *>(router.currentPage()) : nullptr;
    if (!page || !QTest::qWaitFor([page] { return !page->showsLoadingBody(); }))
        return nullptr;
    return page;
}

// Adds to what the entries hold, so it is meant for a freshly opened page. Real key events are
// used rather than setText, so the entries react as they do to a user.
void TstChangePassword::fill(ChangePasswordPage *page, const QString &current, const QString &fresh,
                             const QString &repeat)
{
    typeText(page->currentField()->lineEdit(), current);
    typeText(page->newField()->lineEdit(), fresh);
    typeText(page->repeatField()->lineEdit(), repeat);
}

void TstChangePassword::press(ChangePasswordPage *page)
{
    QTest::mouseClick(page->submitButton()->button(), Qt::LeftButton);
}

// An empty text stands for no message yet, so a QTRY_COMPARE on a real message goes on waiting
// until it comes.
QString TstChangePassword::lastSnack() const
{
    return m_snacks->isEmpty() ? QString() : m_snacks->last().at(0).toString();
}

// With no message it falls back to info, which matches neither the error nor the success that the
// cases expect.
SnackBarType TstChangePassword::lastSnackType() const
{
    return m_snacks->isEmpty() ? SnackBarType::info : m_snacks->last().at(1).value<SnackBarType>();
}

// Searches the app's own log and the collected Qt messages for either password, also inside a
// longer line such as a logged request body.
bool TstChangePassword::logsHoldNoPassword() const
{
    const QStringList lines = LogService::lines() + g_messages;
    for (const QString &line : lines) {
        if (line.contains(kOldPassword) || line.contains(kNewPassword))
            return false;
    }
    return true;
}

// The rows fix the edges of the score from 0 to 3. Eight lower-case letters give 1, while the four
// characters of "aB3$" already give 2, and so do sixteen capitals without a digit. The bar and the
// label have separate colour columns because they differ for scores 1 to 3.
void TstChangePassword::strength_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<int>("score");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QRgb>("bar");
    QTest::addColumn<QRgb>("labelColor");
    const QString prompt = text("sysCpStrengthPrompt");
    const QString medium = text("sysCpStrengthMedium");
    QTest::newRow("empty") << "" << 0 << prompt << AppColors::slate700 << AppColors::slate700;
    QTest::newRow("three letters") << "abc" << 0 << prompt << AppColors::slate700 << AppColors::slate700;
    QTest::newRow("eight lower") << "abcdefgh" << 1 << text("sysCpStrengthWeak") << QRgb(0xFFFF4C33) << AppColors::red;
    QTest::newRow("short, both cases, digit and symbol") << "aB3$" << 2 << medium << QRgb(0xFF5FC0EA) << AppColors::primaryBlue;
    QTest::newRow("digit without symbol") << "Password1" << 2 << medium << QRgb(0xFF5FC0EA) << AppColors::primaryBlue;
    QTest::newRow("sixteen upper") << "ABCDEFGHIJKLMNOP" << 2 << medium << QRgb(0xFF5FC0EA) << AppColors::primaryBlue;
    QTest::newRow("twelve with digit and symbol") << "abcdefghij1!" << 3 << text("sysCpStrengthStrong")
                                                  << QRgb(0xFF0EAA9A) << AppColors::teal;
}

void TstChangePassword::strength()
{
    QFETCH(QString, password);
    QFETCH(int, score);
    QFETCH(QString, label);
    QFETCH(QRgb, bar);
    QFETCH(QRgb, labelColor);
    // The scoring function is checked by itself first, so a failure here is told apart from a
    // meter that shows a right score wrongly.
    QCOMPARE(ChangePasswordController::strengthOf(password), score);

    ChangePasswordPage *page = open();
    QVERIFY(page);
    // The test passwords are all ASCII, so plain key clicks will do. The empty one types nothing
    // and checks how the meter looks on opening.
    QTest::keyClicks(page->newField()->lineEdit(), password);
    QCOMPARE(page->strengthLabel()->text(), label);
    QCOMPARE(page->strengthBar()->value(), score);
    QVERIFY2(page->strengthBar()->styleSheet().contains(AppColors::css(bar)), qPrintable(page->strengthBar()->styleSheet()));
    QVERIFY(page->strengthLabel()->styleSheet().contains(AppColors::css(labelColor)));
}

void TstChangePassword::refusalsSendNothing_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("fresh");
    QTest::addColumn<QString>("repeat");
    QTest::addColumn<QString>("message");
    const QString rule = text("sysCpPasswordRule");
    QTest::newRow("current empty") << 0 << "" << "NewPass2#" << "NewPass2#" << text("requiredField");
    QTest::newRow("repeat empty") << 0 << "OldPass1!" << "NewPass2#" << "" << text("requiredField");
    // Nine characters long, so it is the blank and not the length that breaks the rule.
    QTest::newRow("a blank inside") << 0 << "OldPass1!" << "abc def12" << "abc def12" << rule;
    // Well over eight letters, so the length cannot be the reason here either.
    QTest::newRow("long Persian") << 0 << "OldPass1!" << "رمزعبورخیلیطولانی" << "رمزعبورخیلیطولانی" << rule;
    // Has both cases, a digit and a symbol but only seven characters: length alone refuses it.
    QTest::newRow("seven characters") << 0 << "OldPass1!" << "Abc123!" << "Abc123!" << rule;
    QTest::newRow("repeat differs") << 0 << "OldPass1!" << "NewPass2#" << "NewPass3#" << text("sysCpPasswordsDoNotMatch");
    // The same entries in a short password break the rule first.
    QTest::newRow("same and short") << 0 << "abc" << "abc" << "abc" << rule;
    // Passes the rule and matches its repeat, which leaves being equal to the current password as
    // the only reason to refuse it.
    QTest::newRow("same as current") << 0 << "OldPass1!" << "OldPass1!" << "OldPass1!" << text("sysCpSameAsCurrent");
    // The entries would be accepted; the refusal comes from the level in the profile alone.
    QTest::newRow("level 2") << 2 << "OldPass1!" << "NewPass2#" << "NewPass2#" << "Forbidden";
}

void TstChangePassword::refusalsSendNothing()
{
    QFETCH(int, level);
    QFETCH(QString, current);
    QFETCH(QString, fresh);
    QFETCH(QString, repeat);
    QFETCH(QString, message);
    // Replaces init()'s profile before the page opens, because the page asks for it on opening.
    m_app->server.setRoute("GET", kProfilePath, FakeReply::json(profile(QStringLiteral("Ali"), level)));
    ChangePasswordPage *page = open();
    QVERIFY(page);
    fill(page, current, fresh, repeat);
    press(page);
    QTRY_COMPARE(lastSnack(), message);
    // One press gives one message, even where an entry breaks more than one check, as "abc" in all
    // three does.
    QCOMPARE(m_snacks->size(), 1);
    // Comes before the count, so that a request still on its way is not missed and zero is not
    // read too early.
    QVERIFY(m_app->requestBarrier());
    QCOMPARE(m_app->server.count("POST", kChangePath), 0);
    // A refusal leaves the typed text in place, so the user can correct it.
    QCOMPARE(page->newField()->lineEdit()->text(), fresh);
    QVERIFY(!m_closed);
}

// A 401 shows the page's own text about the current password and not the server's "Unauthorized".
// A 400 shows the server's message with the blanks cut off, and an answer without a body falls
// back to a general text.
void TstChangePassword::refusedChange_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("message");
    QTest::newRow("wrong current password") << 401 << QByteArray(R"({"message":"Unauthorized"})")
                                            << text("sysCpCurrentIncorrect");
    QTest::newRow("server's message") << 400 << QByteArray(R"({"message":"  Used recently  "})") << "Used recently";
    QTest::newRow("no message") << 500 << QByteArray() << text("loginFailed");
}

void TstChangePassword::refusedChange()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QString, message);
    // The empty body goes out without a JSON content type, so the page has neither a message nor
    // JSON to read.
    m_app->server.setRoute("POST", kChangePath,
                           body.isEmpty() ? FakeReply::raw(body, status) : FakeReply::raw(body, status, "application/json"));
    ChangePasswordPage *page = open();
    QVERIFY(page);
    fill(page, kOldPassword, kNewPassword, kNewPassword);
    press(page);
    QTRY_COMPARE(lastSnack(), message);
    QCOMPARE(lastSnackType(), SnackBarType::error);
    QVERIFY(m_app->requestBarrier());
    QCOMPARE(m_app->server.count("POST", kChangePath), 1);
    // Not an expired sign-in: no renewal, no sign-out.
    QCOMPARE(m_app->server.count("POST", api("/auth/refresh")), 0);
    QCOMPARE(m_app->server.count("POST", api("/auth/logout")), 0);
    // The token from the sign-in is still there: a 401 on this request speaks of the typed
    // password and not of the session.
    QCOMPARE(m_app->session()->accessToken, std::optional<QString>(QStringLiteral("A1")));
    QCOMPARE(Router::instance().currentRoute(), SystemRoutes::changePassword);
    QCOMPARE(page->currentField()->lineEdit()->text(), kOldPassword);
    QCOMPARE(page->repeatField()->lineEdit()->text(), kNewPassword);
    // init() saved the old password, and a refused change must not replace it, or the next
    // remembered sign-in would use a password the server does not know.
    QCOMPARE(m_app->plugins.secureStore->values.value(kSavedPassword), kOldPassword);
    QVERIFY(!page->submitButton()->isBusy());
    QVERIFY(logsHoldNoPassword());
}

// Levels 0 and 1 both allow the change; level 2 is among the refusals. "remember" decides whether
// the secure store has to follow the new password.
void TstChangePassword::acceptedChange_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<bool>("remember");
    QTest::newRow("remembered") << 0 << true;
    QTest::newRow("not remembered") << 0 << false;
    QTest::newRow("level 1 may change") << 1 << true;
}

void TstChangePassword::acceptedChange()
{
    QFETCH(int, level);
    QFETCH(bool, remember);
    // Saves over init()'s credentials, this time with the row's own choice about remembering.
    TestApp::run(m_app->session()->saveCredentials(QStringLiteral("ali"), kOldPassword, remember));
    // Read after that saving. Without "remember" the store must end with exactly this value,
    // whatever it is.
    const QString savedBefore = m_app->plugins.secureStore->values.value(kSavedPassword);
    m_app->server.setRoute("GET", kProfilePath, FakeReply::json(profile(QStringLiteral("Ali"), level)));
    ChangePasswordPage *page = open();
    QVERIFY(page);
    // The page is closed by the time of the checks, so its entries can no longer be read. The
    // spies keep each text the controllers announced, and the last one has to be empty: the
    // passwords are wiped.
    QSignalSpy current(page->controller()->currentField(), &TextController::textChanged);
    QSignalSpy fresh(page->controller()->newField(), &TextController::textChanged);
    QSignalSpy repeat(page->controller()->repeatField(), &TextController::textChanged);
    fill(page, kOldPassword, kNewPassword, kNewPassword);
    press(page);

    QTRY_VERIFY(m_closed);
    QCOMPARE(m_result, QVariant(true));
    QCOMPARE(Router::instance().currentRoute(), SystemRoutes::companyProfile);
    QTRY_COMPARE(lastSnack(), text("sysCpSuccess"));
    QCOMPARE(lastSnackType(), SnackBarType::success);
    for (QSignalSpy *spy : {&current, &fresh, &repeat})
        QCOMPARE(spy->last().at(0).toString(), QString());

    const QList<RecordedRequest> sent = m_app->server.requests("POST", kChangePath);
    QCOMPARE(sent.size(), 1);
    // The repeat entry is compared on the page and is not part of the request.
    QCOMPARE(sent.first().json().toObject(),
             (QJsonObject{{"currentPassword", kOldPassword}, {"newPassword", kNewPassword}}));
    QCOMPARE(m_app->plugins.secureStore->values.value(kSavedPassword), remember ? kNewPassword : savedBefore);
    QVERIFY(logsHoldNoPassword());
}

void TstChangePassword::twoQuickPressesSendOnce()
{
    ChangePasswordPage *page = open();
    QVERIFY(page);
    fill(page, kOldPassword, kNewPassword, kNewPassword);
    // Keeps the first request unanswered, so that the further presses fall while the page is busy.
    FakeHold hold = m_app->server.hold("POST", kChangePath);
    press(page);
    QTRY_COMPARE(hold.caught(), 1);
    QVERIFY(page->submitButton()->isBusy());
    // Again by the button, then by Enter in the last entry.
    press(page);
    QTest::keyClick(page->repeatField()->lineEdit(), Qt::Key_Return);
    // Passed while the answer is still held, so a second request caused by the extra presses would
    // be recorded. It is passed again after the page closes, before the final count.
    QVERIFY(m_app->requestBarrier());
    hold.release();
    QTRY_VERIFY(m_closed);
    QVERIFY(m_app->requestBarrier());
    QCOMPARE(m_app->server.count("POST", kChangePath), 1);
}

// The name falls back in steps: the profile's full name, the profile's login name, then what the
// session has stored. A full name of two blanks counts as missing and gives "ali.r". With a failed
// profile the stored full name stays, or the stored login name "ali" if there is none.
void TstChangePassword::userName_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<FakeReply>("reply");
    QTest::addColumn<QString>("shown");
    QTest::newRow("profile's full name") << "Stored Name" << FakeReply::json(profile(QStringLiteral("  Ali Rezaei "), 0))
                                         << "Ali Rezaei";
    QTest::newRow("profile without a name") << "Stored Name" << FakeReply::json(profile(QStringLiteral("  "), 0))
                                            << "ali.r";
    QTest::newRow("failed profile keeps the stored name")
        << "Stored Name" << FakeReply::json(QJsonObject{{"message", "down"}}, 500) << "Stored Name";
    QTest::newRow("stored login name") << "" << FakeReply::json(QJsonObject{{"message", "down"}}, 500) << "ali";
}

void TstChangePassword::userName()
{
    QFETCH(QString, stored);
    QFETCH(FakeReply, reply);
    QFETCH(QString, shown);
    // An empty column means the session has no full name at all, so the optional stays unset
    // instead of holding an empty text.
    std::optional<QString> fullname;
    if (!stored.isEmpty())
        fullname = stored;
    TestApp::run(m_app->session()->saveSession(QStringLiteral("A1"), m_app->apiBase(), QStringLiteral("R1"),
                                               SessionUser{7, QStringLiteral("ali"), fullname, 3}));
    m_app->server.setRoute("GET", kProfilePath, reply);
    // Set before the page opens, so that the state before the answer can be looked at.
    FakeHold hold = m_app->server.hold("GET", kProfilePath);
    Router &router = Router::instance();
    // open() is no use here: it waits for the loading body to go, which cannot happen while the
    // profile is held.
    QVERIFY(router.offAllNamed(SystemRoutes::changePassword));
    auto *page = qobject_cast<ChangePasswordPage *>(router.currentPage());
    QVERIFY(page);
    // The stored name at once, while the page waits for the profile.
    QCOMPARE(page->controller()->userName(), stored.isEmpty() ? QStringLiteral("ali") : stored);
    QVERIFY(page->controller()->loadingName());
    QVERIFY(page->showsLoadingBody());
    QTRY_COMPARE(hold.caught(), 1);
    hold.release();
    QTRY_VERIFY(!page->showsLoadingBody());
    QCOMPARE(page->userNameLabel()->text(), shown);
}

void TstChangePassword::opensOnTheFirstEntry()
{
    ChangePasswordPage *page = open();
    QVERIFY(page);
    // The cursor may arrive only after the page is shown, hence the retry.
    QTRY_COMPARE(QApplication::focusWidget(), page->currentField()->lineEdit());
    for (SystemTextField *field : {page->currentField(), page->newField(), page->repeatField()}) {
        // The passwords start hidden and run from left to right, and each label ends in the star
        // of a required entry.
        QCOMPARE(field->lineEdit()->echoMode(), QLineEdit::Password);
        QCOMPARE(field->lineEdit()->layoutDirection(), Qt::LeftToRight);
        QVERIFY(field->label()->text().endsWith(QStringLiteral(" *")));
    }
    // The eye shows the entry's text and hides it again.
    page->newEye()->trigger();
    QCOMPARE(page->newField()->lineEdit()->echoMode(), QLineEdit::Normal);
    // Each eye works on its own entry; the current password stays hidden while the new one is
    // shown.
    QCOMPARE(page->currentField()->lineEdit()->echoMode(), QLineEdit::Password);
    page->newEye()->trigger();
    QCOMPARE(page->newField()->lineEdit()->echoMode(), QLineEdit::Password);
    // Tab walks the entries in reading order.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), page->newField()->lineEdit());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), page->repeatField()->lineEdit());
}

// "after" is filled only in the rows that send nothing. Where a change is sent, the page closes
// and there is no cursor or shown entry left to check.
void TstChangePassword::everyKeyAndControl_data()
{
    QTest::addColumn<QString>("control"); // an entry's name with " Enter" or " eye", the button, or a key
    QTest::addColumn<bool>("sends");
    QTest::addColumn<QString>("after"); // the entry with the cursor after Enter, or the one shown after its eye
    QTest::newRow("Enter in the current password") << "changePasswordCurrent Enter" << false << "changePasswordNew";
    QTest::newRow("Enter in the new password") << "changePasswordNew Enter" << false << "changePasswordRepeat";
    QTest::newRow("Enter in the repeat") << "changePasswordRepeat Enter" << true << "";
    QTest::newRow("Save button") << "changePasswordSubmit" << true << "";
    QTest::newRow("Ctrl+S") << "Ctrl+S" << true << "";
    QTest::newRow("current password's eye") << "changePasswordCurrent eye" << false << "changePasswordCurrent";
    QTest::newRow("new password's eye") << "changePasswordNew eye" << false << "changePasswordNew";
    QTest::newRow("repeat's eye") << "changePasswordRepeat eye" << false << "changePasswordRepeat";
}

// Each key and control of the page, pressed once on a filled form, by what it
// sends, where it puts the cursor, or which entry it shows.
void TstChangePassword::everyKeyAndControl()
{
    QFETCH(QString, control);
    QFETCH(bool, sends);
    QFETCH(QString, after);
    ChangePasswordPage *page = open();
    QVERIFY(page);
    fill(page, kOldPassword, kNewPassword, kNewPassword);
    // Keyboard focus and shortcuts such as Ctrl+S work only in an active window.
    page->window()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(page->window()));
    // "changePasswordCurrent Enter" splits into the entry's name and the action. "Ctrl+S" and
    // "changePasswordSubmit" have no second part, and value(1) then gives an empty string instead
    // of reading past the end.
    const QStringList parts = control.split(u' ');
    const QList<SystemTextField *> fields{page->currentField(), page->newField(), page->repeatField()};
    // Finds an entry by its object name, so renaming one in the page breaks these rows. An unknown
    // name gives null.
    const auto field = [&fields](const QString &name) -> SystemTextField * {
        for (SystemTextField *f : fields) {
            if (f->objectName() == name)
                return f;
        }
        return nullptr;
    };
    if (parts.value(1) == QLatin1String("Enter")) {
        SystemTextField *entry = field(parts.first());
        QVERIFY(entry);
        entry->lineEdit()->setFocus();
        QTest::keyClick(entry->lineEdit(), Qt::Key_Return);
    } else if (parts.value(1) == QLatin1String("eye")) {
        // The page names each eye after its entry with "Eye" added, as in "changePasswordNewEye".
        auto *eye = page->findChild<QAction *>(parts.first() + QStringLiteral("Eye"));
        QVERIFY(eye);
        // A line edit shows an action as a small tool button inside itself. The button is found by
        // its default action and clicked with the mouse, which also proves that the eye can be
        // reached; opensOnTheFirstEntry() only triggers the action.
        QToolButton *button = nullptr;
        for (QToolButton *b : field(parts.first())->lineEdit()->findChildren<QToolButton *>()) {
            if (b->defaultAction() == eye)
                button = b;
        }
        QVERIFY(button);
        QTest::mouseClick(button, Qt::LeftButton);
    } else if (control == QLatin1String("changePasswordSubmit")) {
        press(page);
    } else {
        // The shortcut is pressed with the cursor in an entry, where a user would be, so the line
        // edit must not swallow it.
        page->newField()->lineEdit()->setFocus();
        QTRY_VERIFY(page->newField()->lineEdit()->hasFocus());
        QTest::keySequence(page->newField()->lineEdit(), QKeySequence(control));
    }
    if (sends) {
        QTRY_VERIFY(m_closed);
        QCOMPARE(m_app->server.requests("POST", kChangePath).size(), 1);
        QCOMPARE(m_app->server.requests("POST", kChangePath).first().json().toObject(),
                 (QJsonObject{{"currentPassword", kOldPassword}, {"newPassword", kNewPassword}}));
        // Leaves before the checks below, which read entries of a page that has closed by now.
        return;
    }
    QVERIFY(m_app->requestBarrier());
    QCOMPARE(m_app->server.count("POST", kChangePath), 0);
    QVERIFY(!m_closed);
    if (parts.value(1) == QLatin1String("Enter")) {
        QTRY_VERIFY(field(after)->lineEdit()->hasFocus());
        return;
    }
    // Compares both sides for each entry, so it checks that the named one is shown and also that
    // the other two are still hidden.
    for (SystemTextField *f : fields)
        QCOMPARE(f->lineEdit()->echoMode() == QLineEdit::Normal, f->objectName() == after);
}

// The QApplication made here is also what the focus checks rely on.
QTEST_MAIN(TstChangePassword)
#include "tst_change_password.moc"
