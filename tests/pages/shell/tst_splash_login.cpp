// The splash decision and the sign-in form, with real widgets against the
// loopback fake server.
#include "core/navigation/controller_registry.h"
#include "core/navigation/router.h"
#include "core/session/logout_navigation.h"
#include "kovra_app.h"
#include "l10n/app_localizations.h"
#include "l10n/localization_scope.h"
#include "presentation/pages/shell/login/login_page.h"
#include "presentation/pages/shell/login/login_page_controller.h"
#include "presentation/route_names/shell_route_names.h"
#include "presentation/pages/shell/splash/colorize_text.h"
#include "presentation/pages/shell/splash/splash_page.h"
#include "presentation/pages/shell/splash/splash_page_controller.h"
#include "presentation/widgets/custom_button.h"
#include "presentation/widgets/overlays/snack_bar_host.h"
#include "presentation/widgets/fields/system_text_field.h"
#include "presentation/widgets/utils.h"
#include "test_app.h"

#include <QScopeGuard>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QLineEdit>
#include <QPointer>
#include <QDialog>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

// Runs the splash page and the sign-in form in a real window against the fake server inside
// TestApp. Each test gets a fresh TestApp and an empty window from init(), scripts the server's
// replies and the stored session, and only then builds KovraApp through startApp(),
// startOnShownWindow() or openLogin(). It acts with mouse and key events and checks the Router's
// route, the widgets, the session and the requests the server recorded. Router,
// ControllerRegistry, LogoutNavigation, the locale and the layout direction are shared by the
// whole process, so cleanup() resets them between tests. A few tests draw the animated title alone
// and compare its pixels with a plainly painted one.
Q_DECLARE_METATYPE(FakeReply)

namespace {
// The same paths serve to script replies and to count requests; kLogin also ends the redirect
// address that points to server B.
const QString kLogin = QStringLiteral("/api/v1/auth/login");
const QString kRefresh = QStringLiteral("/api/v1/auth/refresh");

// The answer to an accepted sign-in. Its tokens A2 and R2 differ from the A3 and R3 of the
// scripted refresh, so a test can tell which request filled the session.
QJsonObject loginReply()
{
    return QJsonObject{{"accessToken", "A2"},
                       {"refreshToken", "R2"},
                       {"user", QJsonObject{{"userid", 4}, {"loginname", "ali"}, {"fullname", "Ali"}, {"brid", 2}}}};
}

// The title drawn the plain way: the text in one colour, then the gradient
// painted into it.
QImage referenceTitle(ColorizeText &title, const QList<QColor> &colors, double progress)
{
    const QRect area = title.rect();
    // Premultiplied, as the frame it is compared with is converted to the same format.
    QImage image(area.size(), QImage::Format_ARGB32_Premultiplied);
    // Has to be transparent: the SourceIn step below keeps paint only where the image already has
    // alpha, so any other fill would colour the background too.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(title.font());
    painter.setLayoutDirection(title.layoutDirection());
    painter.setPen(Qt::black);
    painter.drawText(area, Qt::AlignCenter, title.text());
    QLinearGradient gradient(area.topLeft(), area.topRight());
    // Spreads the colours over the first part of the width, up to progress. With three colours and
    // progress 0.4 the stops are 0, 0.2 and 0.4. Needs at least two colours, since the step
    // divides by size - 1.
    for (int i = 0; i < colors.size(); ++i)
        gradient.setColorAt(qBound(0.0, progress * double(i) / (colors.size() - 1), 1.0), colors.at(i));
    // Holds the last colour from the sweep's edge to the right side. At progress 0 the stops above
    // all fall on 0, where each replaces the one before, so the whole title has the last colour.
    gradient.setColorAt(1.0, colors.last());
    // SourceIn takes the colour from the gradient and multiplies it by the alpha already drawn, so
    // the soft edges of the letters survive.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(area, QBrush(gradient));
    return image;
}

// The largest difference of any channel of any pixel.
int largestDifference(const QImage &a, const QImage &b)
{
    // The loops run over the size of a, so b must be at least as large. One value for the whole
    // image is enough, because a single wrong pixel has to fail the check.
    int largest = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            largest = std::max({largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
        }
    }
    return largest;
}

// Counts pixels with any alpha at all, whatever their colour, so the half-transparent edges of the
// letters count as well.
int inkedPixels(const QImage &image)
{
    int inked = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            inked += qAlpha(image.pixel(x, y)) > 0 ? 1 : 0;
    }
    return inked;
}
} // namespace

// The panel's first page starts the web engine: slow on a loaded or sanitized run.
constexpr int kPanelOpensMs = 30000;

// Qt Test runs each private slot as a test, once per row of its _data slot, with init() and
// cleanup() around each row. Helpers therefore stay in the plain private section, where they are
// not taken for tests.
class TestSplashLogin : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void splashWithoutSessionOpensSignInWithoutRequests();
    void splashRenewsAStoredSession_data();
    void splashRenewsAStoredSession();
    void splashFailedRenewalKeepsCredentials();
    void productName_data();
    void productName();
    void titleFrameIsTheTextInTheSweepColours_data();
    void titleFrameIsTheTextInTheSweepColours();
    void titleFollowsItsFont();
    void styleSheetWaitsForTheFirstFrame();
    void pageOpenedBeforeTheFirstFrameIsStyled();
    void windowWithoutParentIsStyledUnderTheProgramWindow();

    void signInPrefillsFromTheStore();
    void missingSecureStoreIsSaidOnce();
    void savedPasswordIsRevealedOnlyAfterAnEdit();
    void validationMessages_data();
    void validationMessages();
    void signInPostsTheFormAndStoresTheSession_data();
    void signInPostsTheFormAndStoresTheSession();
    void twoQuickPressesSendOneRequest();
    void addressWithoutSchemeGetsHttps();
    void rememberMeOffSavesNoPassword();
    void failedSignInKeepsTheForm_data();
    void failedSignInKeepsTheForm();
    void forcedLogoutOpensSignIn();
    void keyboardOnlySignIn_data();
    void keyboardOnlySignIn();
    void tabWalksTheFormInReadingOrder_data();
    void tabWalksTheFormInReadingOrder();

private:
    void startApp();
    // As the client starts: the window is on screen before the first page is built.
    void startOnShownWindow();
    LoginPage *openLogin();
    void fill(LoginPage *page, const QString &url, const QString &loginname, const QString &password);
    // Keys and text checks go to the inner line edit, not to the field widget around it.
    static QLineEdit *edit(SystemTextField *field) { return field->lineEdit(); }
    static QString snackText();
    // Keys go where the keyboard focus is, as a user's would.
    static void typeIntoFocus(const QString &text);
    static void pressInFocus(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

    // Holds the fake server, the fake plugins and the session. It must outlive the window, whose
    // pages use them.
    std::unique_ptr<TestApp> app;
    // Parent of KovraApp, so resetting it deletes the whole widget tree.
    std::unique_ptr<QWidget> window;
};

// Leaves the window hidden and without an app, so a test can first fill the store and script the
// server, and can choose whether the window shows before or after the first page is built.
void TestSplashLogin::init()
{
    Utils::resetForTest();
    app = std::make_unique<TestApp>();
    window = std::make_unique<QWidget>();
    window->resize(800, 700);
    new QVBoxLayout(window.get());
}

// Takes things down from the pages inward: routes and controllers go while their window and
// TestApp still exist, then the window, then TestApp.
void TestSplashLogin::cleanup()
{
    Router::instance().clear();
    ControllerRegistry::instance().releaseAll();
    // Set when the app starts and global, so it would otherwise still point into the app of the
    // finished test.
    LogoutNavigation::goToLogin = nullptr;
    window.reset();
    // Objects given to deleteLater() wait for an event loop that does not run here. They are
    // deleted now, while TestApp still exists, and not in the middle of the next test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    app.reset();
    Utils::resetForTest();
    // Undoes the language and direction that the tab order test sets; other tests count on English
    // and left to right.
    LocalizationScope::instance()->setLocale(QStringLiteral("en"));
    QGuiApplication::setLayoutDirection(Qt::LeftToRight);
}

// Builds the app first and shows the window after. Stored sessions and server routes must be in
// place before the call, as the splash starts its work from here. A failed QVERIFY leaves only
// this helper; the calling test goes on.
void TestSplashLogin::startApp()
{
    auto *root = new KovraApp(window.get());
    root->build();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
}

void TestSplashLogin::startOnShownWindow()
{
    // Clears the application-wide sheet, so that a sheet seen later on the window or the
    // application was set by this start.
    qApp->setStyleSheet(QString());
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    auto *root = new KovraApp(window.get());
    root->build();
}

// Jumps to the sign-in page without waiting for the splash to end. Gives null if another page is
// current, which the callers check or would notice at the first field.
LoginPage *TestSplashLogin::openLogin()
{
    startApp();
    Router::instance().offAllNamed(ShellRoutes::login);
    return qobject_cast<LoginPage *>(Router::instance().currentPage());
}

void TestSplashLogin::fill(LoginPage *page, const QString &url, const QString &loginname, const QString &password)
{
    // The page may have been filled from the store, and typed keys would be added to that text.
    edit(page->urlField())->clear();
    edit(page->loginnameField())->clear();
    edit(page->passwordField())->clear();
    // The events are sent straight to each line edit, so no focus is needed; they count as edits
    // by the user, unlike setText(). An empty string sends no keys and leaves the field empty.
    QTest::keyClicks(edit(page->urlField()), url);
    QTest::keyClicks(edit(page->loginnameField()), loginname);
    QTest::keyClicks(edit(page->passwordField()), password);
}

void TestSplashLogin::typeIntoFocus(const QString &text)
{
    // Looked up on each call, since a Tab press in between moves the focus. With no focus the
    // check fails and nothing is typed.
    QWidget *target = QApplication::focusWidget();
    QVERIFY2(target, "no widget has the keyboard focus");
    QTest::keyClicks(target, text);
}

void TestSplashLogin::pressInFocus(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QWidget *target = QApplication::focusWidget();
    QVERIFY2(target, "no widget has the keyboard focus");
    QTest::keyClick(target, key, modifiers);
}

QString TestSplashLogin::snackText()
{
    // Without a host, or with nothing on show, the result is empty, so an empty text means that no
    // message is on screen.
    SnackBarHost *host = SnackBarHost::instance();
    return host && host->isShowing() ? host->currentMessage() : QString();
}

void TestSplashLogin::splashWithoutSessionOpensSignInWithoutRequests()
{
    // Longer than the slowest start (a sanitizer build), so the page is seen.
    const int delay = 4000;
    SplashPageController::setDelayMs(delay);
    // The delay is static and would slow the tests that follow. The guard restores it even when a
    // failed check returns early.
    const auto restore = qScopeGuard([] { SplashPageController::setDelayMs(SplashPageController::kDelayMs); });
    QElapsedTimer clock;
    // Started before the app is built, so the measured time includes the start and cannot come out
    // shorter than the splash's own wait.
    clock.start();
    startApp();
    QCOMPARE(Router::instance().currentRoute(), ShellRoutes::splash);
    QVERIFY(qobject_cast<SplashPage *>(Router::instance().currentPage()));
    // Keys and clicks during the wait change nothing: the route first
    // changes when the splash delay is over (timers may run a little early).
    qint64 leftAt = -1;
    // Keeps the time of the first change only: a later change must not hide that the splash was
    // left too early.
    const QMetaObject::Connection leaving = connect(&Router::instance(), &Router::routeChanged, this, [&] {
        if (leftAt < 0)
            leftAt = clock.elapsed();
    });
    QTest::keyClick(Router::instance().currentPage(), Qt::Key_Return);
    QTest::mouseClick(Router::instance().currentPage(), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(Router::instance().currentRoute(), ShellRoutes::login,
                              delay + 1500);
    disconnect(leaving);
    // Allows a tenth for early timers: with 4000 ms the page must stay for at least 3600 ms.
    QVERIFY2(leftAt >= delay * 9 / 10, qPrintable(QString::number(leftAt)));
    // The splash is replaced, not covered, so there is no way back to it.
    QCOMPARE(Router::instance().history(), QStringList{ShellRoutes::login});
    QVERIFY(qobject_cast<LoginPage *>(Router::instance().currentPage()));
    // With nothing stored there is nothing to renew, so neither a refresh nor a sign-in may be
    // sent.
    QVERIFY(app->server.requests().isEmpty());
}

void TestSplashLogin::splashRenewsAStoredSession_data()
{
    QTest::addColumn<bool>("tokens");
    QTest::addColumn<bool>("credentials");
    QTest::addColumn<int>("refreshStatus");
    // This column and the next hold the number of requests expected, which shows the path taken:
    // refresh first if there are tokens, sign-in with the saved password if that is refused.
    QTest::addColumn<int>("refreshes");
    QTest::addColumn<int>("signIns");

    QTest::newRow("refresh accepted") << true << false << 200 << 1 << 0;
    QTest::newRow("refresh refused, silent sign-in") << true << true << 401 << 1 << 1;
    // The 200 is not used in this row: without tokens no refresh is expected.
    QTest::newRow("credentials only, silent sign-in") << false << true << 200 << 0 << 1;
}

void TestSplashLogin::splashRenewsAStoredSession()
{
    QFETCH(bool, tokens);
    QFETCH(bool, credentials);
    QFETCH(int, refreshStatus);
    QFETCH(int, refreshes);
    QFETCH(int, signIns);

    const auto session = app->session();
    // Without tokens the address still has to be stored, or the silent sign-in would not know
    // which server to ask.
    if (tokens)
        app->signIn();
    else
        TestApp::run(session->saveBaseUrl(app->apiBase()));
    if (credentials)
        TestApp::run(session->saveCredentials(QStringLiteral("ali"), QStringLiteral("pw"), true));
    // The body carries new tokens even in the 401 row, so that row passes only if the status
    // decides and the tokens in a refused answer do not count as a renewal.
    app->server.setRoute("POST", kRefresh,
                         FakeReply::json(QJsonObject{{"accessToken", "A3"}, {"refreshToken", "R3"}}, refreshStatus));
    app->server.setRoute("POST", kLogin, FakeReply::json(loginReply()));

    startApp();
    QTRY_COMPARE_WITH_TIMEOUT(Router::instance().currentRoute(), ShellRoutes::panelWebview, 3000);
    QCOMPARE(Router::instance().history(), QStringList{ShellRoutes::panelWebview});
    QCOMPARE(app->server.count("POST", kRefresh), refreshes);
    QCOMPARE(app->server.count("POST", kLogin), signIns);
    // Reaching the panel is not enough; the session must hold what the renewal brought.
    QVERIFY(session->hasSession());
    QVERIFY(session->accessToken != QStringLiteral("A1")); // never the tokens as stored
}

void TestSplashLogin::splashFailedRenewalKeepsCredentials()
{
    const auto session = app->session();
    app->signIn();
    TestApp::run(session->saveCredentials(QStringLiteral("ali"), QStringLiteral("pw"), true));
    // Both ways back in are refused, the refresh and then the silent sign-in, so the sign-in page
    // is the only place left to go.
    app->server.setRoute("POST", kRefresh, FakeReply::json(QJsonObject{{"message", "expired"}}, 401));
    app->server.setRoute("POST", kLogin, FakeReply::json(QJsonObject{{"message", "refused"}}, 401));

    startApp();
    QTRY_COMPARE_WITH_TIMEOUT(Router::instance().currentRoute(), ShellRoutes::login, 3000);
    // The tokens are optional values; unset and empty both count as gone.
    QVERIFY(!session->accessToken || session->accessToken->isEmpty());
    QVERIFY(!session->refreshToken || session->refreshToken->isEmpty());
    QVERIFY(!session->user);
    // Only the tokens and the user are dropped. The address and the credentials stay, so that the
    // user can try again without typing them.
    QCOMPARE(session->baseUrl.value_or(QString()), app->apiBase());
    QCOMPARE(session->loginname.value_or(QString()), QStringLiteral("ali"));
    QCOMPARE(session->password.value_or(QString()), QStringLiteral("pw"));

    // The sign-in page offers the kept credentials again.
    auto *page = qobject_cast<LoginPage *>(Router::instance().currentPage());
    QVERIFY(page);
    QCOMPARE(edit(page->loginnameField())->text(), QStringLiteral("ali"));
    QCOMPARE(edit(page->passwordField())->text(), QStringLiteral("pw"));
}

void TestSplashLogin::productName_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("name");
    QTest::newRow("fa") << "fa" << QStringLiteral("نوروالت");
    QTest::newRow("fa_IR") << "fa_IR" << QStringLiteral("نوروالت");
    // The script does not decide the name: ps and ar are also written from right to left, yet they
    // get the Latin name.
    for (const char *code : {"af", "ps", "en", "tr", "ar"})
        QTest::newRow(code) << QString::fromLatin1(code) << QStringLiteral("Norvalt");
}

void TestSplashLogin::productName()
{
    QFETCH(QString, code);
    QFETCH(QString, name);
    QCOMPARE(SplashPage::productName(code), name);
}

void TestSplashLogin::titleFrameIsTheTextInTheSweepColours_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<Qt::LayoutDirection>("direction");
    QTest::addColumn<double>("progress");
    // At 0 the whole title has the last colour; the gradient has no width yet.
    QTest::newRow("start of the sweep") << QStringLiteral("Norvalt") << Qt::LeftToRight << 0.0;
    QTest::newRow("mid-sweep") << QStringLiteral("Norvalt") << Qt::LeftToRight << 0.4;
    // At 1 the three colours lie at 0, 0.5 and 1, across the full width.
    QTest::newRow("end of the sweep") << QStringLiteral("Norvalt") << Qt::LeftToRight << 1.0;
    // Checks shaping and layout in the other direction. The gradient itself still runs from left
    // to right in the reference.
    QTest::newRow("Persian, right to left") << QStringLiteral("نوروالت") << Qt::RightToLeft << 0.6;
}

void TestSplashLogin::titleFrameIsTheTextInTheSweepColours()
{
    QFETCH(QString, text);
    QFETCH(Qt::LayoutDirection, direction);
    QFETCH(double, progress);
    const QList<QColor> colors{QColor(0x21, 0x85, 0xB6), QColor(0x3D, 0xAC, 0xE0), QColor(0xFF, 0x40, 0x20)};
    ColorizeText title(text, colors, 800, 1000);
    title.setLayoutDirection(direction);
    QFont font = title.font();
    // Large, heavy letters give wide areas of full colour to compare, not mainly soft edges.
    font.setPixelSize(70);
    font.setWeight(QFont::Black);
    title.setFont(font);
    // The title is not in a layout and is never shown, so it gets its size here, after the font
    // that decides it.
    title.resize(title.sizeHint());

    const QImage frame = title.renderFrame(progress).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage reference = referenceTitle(title, colors, progress);
    // Must come before the pixel comparison, which reads both images at the same positions.
    QCOMPARE(frame.size(), reference.size());
    // Two empty images would match perfectly, so the reference must first prove that it drew the
    // text.
    QVERIFY(inkedPixels(reference) > 500);
    // Only rounding apart from the toolkit's own compositing.
    QVERIFY2(largestDifference(frame, reference) <= 1, qPrintable(QString::number(largestDifference(frame, reference))));
}

void TestSplashLogin::titleFollowsItsFont()
{
    const QList<QColor> colors{QColor(0x21, 0x85, 0xB6), QColor(0x5F, 0xC0, 0xEA)};
    ColorizeText title(QStringLiteral("Norvalt"), colors, 800, 1000);
    // The size stays fixed while the font changes, so a redraw can only come from the new font.
    title.resize(400, 120);
    QFont font = title.font();
    font.setPixelSize(20);
    title.setFont(font);
    const int small = inkedPixels(title.renderFrame(0.5));

    // Same size, larger letters: the glyphs drawn before must not be reused.
    font.setPixelSize(60);
    title.setFont(font);
    const QImage larger = title.renderFrame(0.5);
    // Letters three times as high cover about nine times the area. Four times leaves room for soft
    // edges, which weigh more in small text, and still fails if the old letters are drawn again.
    QVERIFY(inkedPixels(larger) > 4 * small);
    QVERIFY(largestDifference(larger.convertToFormat(QImage::Format_ARGB32_Premultiplied),
                              referenceTitle(title, colors, 0.5))
            <= 1);

    // A new size draws the glyphs anew too.
    title.resize(500, 150);
    QCOMPARE(title.renderFrame(0.5).size(), QSize(500, 150));
}

void TestSplashLogin::styleSheetWaitsForTheFirstFrame()
{
    startOnShownWindow();
    bool splashPainted = false;
    // Starts with a text, so the check for an empty sheet below fails if the splash was never
    // painted.
    QString sheetAtFirstPaint = QStringLiteral("unset");
    QWidget *splash = Router::instance().currentPage();
    QVERIFY(qobject_cast<SplashPage *>(splash));
    QVERIFY(window->styleSheet().isEmpty());

    // Watches the page's events without changing them. The callback is taken out before it runs,
    // so only the first paint is recorded and later ones cannot overwrite it.
    struct PaintProbe : QObject
    {
        std::function<void()> onPaint;
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() == QEvent::Paint && onPaint)
                std::exchange(onPaint, nullptr)();
            // False passes the event on, so the page still paints itself.
            return false;
        }
    } probe;
    probe.onPaint = [&] {
        splashPainted = true;
        sheetAtFirstPaint = window->styleSheet();
    };
    // Installed before events are handled again, so the first paint cannot slip past.
    splash->installEventFilter(&probe);

    // This wait runs the event loop; the splash paints and the sheet is set during it.
    QTRY_VERIFY(!window->styleSheet().isEmpty());
    // On the window, not the application: pages are styled once, when placed.
    QVERIFY(qApp->styleSheet().isEmpty());
    QVERIFY(splashPainted);
    QVERIFY(sheetAtFirstPaint.isEmpty());
    // The sign-in page that follows is drawn with it.
    QTRY_COMPARE_WITH_TIMEOUT(Router::instance().currentRoute(), ShellRoutes::login, 3000);
    auto *login = qobject_cast<LoginPage *>(Router::instance().currentPage());
    QVERIFY(login);
    // Qt gives a widget this style class when a style sheet on it or on one of its parents
    // applies, so the name shows that the window's sheet reached the field.
    QCOMPARE(edit(login->urlField())->style()->metaObject()->className(), "QStyleSheetStyle");
}

void TestSplashLogin::pageOpenedBeforeTheFirstFrameIsStyled()
{
    startOnShownWindow();
    QVERIFY(window->styleSheet().isEmpty());
    // No event has run: the splash has not painted, yet the next page gets the sheet.
    Router::instance().offAllNamed(ShellRoutes::login);
    // Checked without a wait in between: the sheet has to be set inside the route change itself,
    // not by an event that comes later.
    QVERIFY(!window->styleSheet().isEmpty());
    auto *login = qobject_cast<LoginPage *>(Router::instance().currentPage());
    QVERIFY(login);
    QCOMPARE(edit(login->urlField())->style()->metaObject()->className(), "QStyleSheetStyle");
}

// A sheet made without a parent is drawn with the program's sheet too: it
// is placed under the program's window as it shows.
void TestSplashLogin::windowWithoutParentIsStyledUnderTheProgramWindow()
{
    startOnShownWindow();
    Router::instance().offAllNamed(ShellRoutes::login);
    QVERIFY(!window->styleSheet().isEmpty());
    // The dialog gets a new parent as it shows. The pointer turns null if that parent deletes it,
    // so the delete at the end cannot hit it twice.
    QPointer<QDialog> sheet = new QDialog;
    auto *field = new QLineEdit(sheet);
    sheet->show();
    QCOMPARE(sheet->parentWidget(), window.get());
    // Giving a widget a parent can turn it into an embedded child. It has to stay a window of its
    // own.
    QVERIFY(sheet->isWindow());
    QCOMPARE(field->style()->metaObject()->className(), "QStyleSheetStyle");
    delete sheet;
}

void TestSplashLogin::signInPrefillsFromTheStore()
{
    const auto session = app->session();
    // Saved with a slash too many. The field must still show the plain server address, and the
    // sign-in at the end must store apiBase() without that slash.
    TestApp::run(session->saveBaseUrl(app->apiBase() + QStringLiteral("/")));
    // False is the remember choice, which the check box must show later. The name and password are
    // still offered in this run.
    TestApp::run(session->saveCredentials(QStringLiteral("ali"), QStringLiteral("pw"), false));

    LoginPage *page = openLogin();
    QVERIFY(page);
    // Shown as typed at the last sign-in: without the API path.
    QCOMPARE(edit(page->urlField())->text(), app->server.baseUrl().toString());
    QCOMPARE(edit(page->loginnameField())->text(), QStringLiteral("ali"));
    QCOMPARE(edit(page->passwordField())->text(), QStringLiteral("pw"));
    QVERIFY(!page->rememberBox()->isChecked());

    // Signing in again with the address unchanged stores the same address.
    app->server.setRoute("POST", kLogin, FakeReply::json(loginReply()));
    QTest::mouseClick(page->loginButton()->button(), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(Router::instance().currentRoute(), ShellRoutes::panelWebview, kPanelOpensMs);
    QCOMPARE(session->baseUrl.value_or(QString()), app->apiBase());
}

void TestSplashLogin::missingSecureStoreIsSaidOnce()
{
    // Switched off before load(), and load() runs before the page opens, so the page meets a
    // session that was loaded without the secure store.
    app->plugins.secureStore->available = false;
    TestApp::run(app->session()->load());
    LoginPage *page = openLogin();
    QVERIFY(page);
    const QString notice = AppLocalizations::of().loginRememberMeUnavailable();
    QTRY_COMPARE(snackText(), notice);
    // Takes the first notice away, so that a text seen later could only be a second one.
    SnackBarHost::instance()->dismiss();
    // Coming back to the page says nothing more.
    Router::instance().offAllNamed(ShellRoutes::login);
    QVERIFY(qobject_cast<LoginPage *>(Router::instance().currentPage()));
    // Gives a notice that was posted for later the chance to appear, so the empty check does not
    // pass too soon.
    QCoreApplication::processEvents();
    QVERIFY(snackText().isEmpty());
}

void TestSplashLogin::savedPasswordIsRevealedOnlyAfterAnEdit()
{
    const auto session = app->session();
    TestApp::run(session->saveBaseUrl(app->apiBase()));
    TestApp::run(session->saveCredentials(QStringLiteral("ali"), QStringLiteral("secret"), true));

    LoginPage *page = openLogin();
    QLineEdit *password = edit(page->passwordField());
    QCOMPARE(password->echoMode(), QLineEdit::Password);
    QVERIFY(!page->eyeAction()->isEnabled());
    // A disabled action ignores trigger(), so this proves only the outer lock. The next line calls
    // the controller directly and shows that it refuses by itself.
    page->eyeAction()->trigger();
    ControllerRegistry::instance().find<LoginPageController>()->togglePassword();
    QCOMPARE(password->echoMode(), QLineEdit::Password);

    // Once the user edits the field, it is theirs to reveal.
    QTest::keyClick(password, Qt::Key_Backspace);
    QVERIFY(page->eyeAction()->isEnabled());
    page->eyeAction()->trigger();
    QCOMPARE(password->echoMode(), QLineEdit::Normal);
    page->eyeAction()->trigger();
    QCOMPARE(password->echoMode(), QLineEdit::Password);
}

void TestSplashLogin::validationMessages_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("loginname");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QStringList>("errors"); // url, login name, password
    QTest::addColumn<QString>("snack");

    // Qt Test calls the data slot before init(), so this text has to be available without a
    // running app.
    const QString req = AppLocalizations::of().requiredField();
    // All three fields are marked at once, not just the first one that fails.
    QTest::newRow("all empty") << "" << "" << "" << QStringList{req, req, req} << "";
    QTest::newRow("address of spaces") << "   " << "ali" << "pw" << QStringList{req, "", ""} << "";
    QTest::newRow("login name of spaces") << "example.com" << "  " << "pw" << QStringList{"", req, ""} << "";
    QTest::newRow("password empty") << "example.com" << "ali" << "" << QStringList{"", "", req} << "";
    // The field is not empty, so no label shows an error. The address is refused in a later step,
    // which speaks through the snack bar.
    QTest::newRow("address without host") << "http://" << "ali" << "pw" << QStringList{"", "", ""}
                                          << AppLocalizations::of().invalidAccountingUrl();
}

void TestSplashLogin::validationMessages()
{
    QFETCH(QString, url);
    QFETCH(QString, loginname);
    QFETCH(QString, password);
    QFETCH(QStringList, errors);
    QFETCH(QString, snack);

    LoginPage *page = openLogin();
    fill(page, url, loginname, password);
    // Nothing is checked while typing.
    QVERIFY(page->findChild<QLabel *>(QStringLiteral("urlError"))->isHidden());

    QTest::mouseClick(page->loginButton()->button(), Qt::LeftButton);
    // In the same order as the errors column, as both are read with the same index.
    const QStringList names{QStringLiteral("urlError"), QStringLiteral("loginnameError"), QStringLiteral("passwordError")};
    for (int i = 0; i < names.size(); ++i) {
        auto *label = page->findChild<QLabel *>(names.at(i));
        // A hidden label counts as no error, whatever text it still holds.
        QCOMPARE(label->isVisible() ? label->text() : QString(), errors.at(i));
    }
    if (!snack.isEmpty())
        QTRY_COMPARE(snackText(), snack);
    QVERIFY(app->requestBarrier());
    QVERIFY(app->server.requests().isEmpty());
    // A refused form must not leave the page busy, or the button could not be pressed again.
    QVERIFY(!ControllerRegistry::instance().find<LoginPageController>()->busy());
    QCOMPARE(Router::instance().currentRoute(), ShellRoutes::login);
}

void TestSplashLogin::signInPostsTheFormAndStoresTheSession_data()
{
    QTest::addColumn<bool>("withEnter");
    QTest::newRow("button") << false;
    QTest::newRow("enter in password field") << true;
}

void TestSplashLogin::signInPostsTheFormAndStoresTheSession()
{
    QFETCH(bool, withEnter);
    app->server.setRoute("POST", kLogin, FakeReply::json(loginReply()));
    LoginPage *page = openLogin();
    // The spaces are the point: the login name is sent without those around it, while the password
    // goes out and is saved exactly as typed.
    fill(page, app->server.baseUrl().toString(), QStringLiteral("  ali "), QStringLiteral(" p w "));
    if (withEnter)
        QTest::keyClick(edit(page->passwordField()), Qt::Key_Return);
    else
        QTest::mouseClick(page->loginButton()->button(), Qt::LeftButton);

    QTRY_COMPARE_WITH_TIMEOUT(Router::instance().currentRoute(), ShellRoutes::panelWebview, kPanelOpensMs);
    QCOMPARE(Router::instance().history(), QStringList{ShellRoutes::panelWebview});
    const QList<RecordedRequest> sent = app->server.requests("POST", kLogin);
    QCOMPARE(sent.size(), 1);
    // rememberMe is true although the box is not touched: on is the default when nothing is
    // stored.
    const QJsonObject expected{{"loginname", "ali"}, {"password", " p w "}, {"rememberMe", true}};
    QCOMPARE(QJsonDocument::fromJson(sent.first().body).object(), expected);

    const auto session = app->session();
    QCOMPARE(session->baseUrl.value_or(QString()), app->apiBase());
    QCOMPARE(session->accessToken.value_or(QString()), QStringLiteral("A2"));
    QCOMPARE(session->refreshToken.value_or(QString()), QStringLiteral("R2"));
    QVERIFY(session->user);
    QCOMPARE(session->user->userid, 4);
    QCOMPARE(session->password.value_or(QString()), QStringLiteral(" p w "));
}

void TestSplashLogin::twoQuickPressesSendOneRequest()
{
    app->server.setRoute("POST", kLogin, FakeReply::json(loginReply()));
    // Holds the answer back until release(), so the later presses surely come while the first
    // request is still open.
    FakeHold signIn = app->server.hold("POST", kLogin);
    LoginPage *page = openLogin();
    fill(page, app->server.baseUrl().toString(), QStringLiteral("ali"), QStringLiteral("pw"));
    QTest::mouseClick(page->loginButton()->button(), Qt::LeftButton);
    // Busy right after the click, before any event is handled; a later start would let the second
    // click through.
    QVERIFY(page->loginButton()->isBusy());
    QTest::mouseClick(page->loginButton()->button(), Qt::LeftButton);
    QTest::keyClick(edit(page->passwordField()), Qt::Key_Return);
    QTRY_COMPARE(signIn.caught(), 1);
    // Pressed again while the answer is still out.
    QTest::mouseClick(page->loginButton()->button(), Qt::LeftButton);
    QVERIFY(page->loginButton()->isBusy());
    signIn.release();
    QTRY_COMPARE_WITH_TIMEOUT(Router::instance().currentRoute(), ShellRoutes::panelWebview, kPanelOpensMs);
    // Counted after the panel has opened, so a second request sent along the way would show here.
    QCOMPARE(app->server.count("POST", kLogin), 1);
}

void TestSplashLogin::addressWithoutSchemeGetsHttps()
{
    // The fake server speaks plain HTTP, so the secure attempt fails; the stored address shows what was used.
    LoginPage *page = openLogin();
    const QString hostPort = QStringLiteral("127.0.0.1:%1").arg(app->server.port());
    fill(page, hostPort, QStringLiteral("ali"), QStringLiteral("pw"));
    QTest::mouseClick(page->loginButton()->button(), Qt::LeftButton);
    auto *controller = ControllerRegistry::instance().find<LoginPageController>();
    // Ten seconds, as the attempt first has to fail on the connection.
    QTRY_VERIFY_WITH_TIMEOUT(!controller->busy(), 10000);
    // The address is stored although the sign-in failed, with the scheme and the API path added.
    QCOMPARE(app->session()->baseUrl.value_or(QString()), QStringLiteral("https://%1/api/v1").arg(hostPort));
    QCOMPARE(Router::instance().currentRoute(), ShellRoutes::login);
    QTRY_VERIFY(!snackText().isEmpty());
}

void TestSplashLogin::rememberMeOffSavesNoPassword()
{
    app->server.setRoute("POST", kLogin, FakeReply::json(loginReply()));
    LoginPage *page = openLogin();
    QVERIFY(page->rememberBox()->isChecked());
    fill(page, app->server.baseUrl().toString(), QStringLiteral("ali"), QStringLiteral("secret-pw"));
    // Clicks near the left edge, on the box itself. A check box reacts only on its box and label,
    // and the middle of a widened one may lie outside both.
    QTest::mouseClick(page->rememberBox(), Qt::LeftButton, {}, QPoint(6, page->rememberBox()->height() / 2));
    QVERIFY(!ControllerRegistry::instance().find<LoginPageController>()->rememberMe());
    QTest::mouseClick(page->loginButton()->button(), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(Router::instance().currentRoute(), ShellRoutes::panelWebview, kPanelOpensMs);

    const QJsonObject body = QJsonDocument::fromJson(app->server.requests("POST", kLogin).first().body).object();
    QCOMPARE(body.value("rememberMe"), QJsonValue(false));
    // Looks through the values whatever their keys, and for the password as a part of a longer
    // text, so it is also found inside a stored record.
    for (const QString &value : app->plugins.secureStore->values)
        QVERIFY2(!value.contains(QStringLiteral("secret-pw")), qPrintable(value));
    for (const QVariant &value : app->plugins.settings->values)
        QVERIFY(!value.toString().contains(QStringLiteral("secret-pw")));

    // The next run starts with the address only.
    SessionStore nextRun(app->plugins.settings, app->plugins.secureStore);
    TestApp::run(nextRun.load());
    QVERIFY(!nextRun.password || nextRun.password->isEmpty());
    QVERIFY(!nextRun.loginname || nextRun.loginname->isEmpty());
    QCOMPARE(nextRun.baseUrl.value_or(QString()), app->apiBase());
}

void TestSplashLogin::failedSignInKeepsTheForm_data()
{
    // 0 scripted reply, 1 dropped connection, 2 server not listening, 3 redirect to server B
    QTest::addColumn<int>("kind");
    QTest::addColumn<FakeReply>("reply");
    QTest::addColumn<QString>("message"); // empty: any clear text

    const QString fallback = AppLocalizations::of().loginFailed();
    QTest::newRow("server message") << 0 << FakeReply::json(QJsonObject{{"message", "Wrong password"}}, 401)
                                    << QStringLiteral("Wrong password");
    // A message made of spaces counts as none, so the app's own text is shown.
    QTest::newRow("blank server message") << 0 << FakeReply::json(QJsonObject{{"message", "   "}}, 401) << fallback;
    // A page is never the message: its status's own words are.
    QTest::newRow("500 with html")
        << 0 << FakeReply::raw("<html><body><h1>Internal Server Error</h1></body></html>", 500, "text/html")
        << QStringLiteral("The server answered with error 500.");
    QTest::newRow("connection dropped") << 1 << FakeReply::dropConnection() << QString();
    // The empty reply only fills the column: with kind 2 no route is set, and with kind 3 the
    // redirect replaces it.
    QTest::newRow("server down") << 2 << FakeReply() << QString();
    QTest::newRow("307 to another server") << 3 << FakeReply() << QString();
}

void TestSplashLogin::failedSignInKeepsTheForm()
{
    QFETCH(int, kind);
    QFETCH(FakeReply, reply);
    QFETCH(QString, message);

    LoginPage *page = openLogin();
    QString address = app->server.baseUrl().toString();
    if (kind == 2) {
        // A port that was free a moment ago: nobody answers there.
        FakeServer gone;
        QVERIFY(gone.listenLocal());
        address = gone.baseUrl().toString();
    } else {
        app->server.setRoute("POST", kLogin, reply);
    }
    // Lives to the end of the test so its requests can be counted. It listens only for kind 3.
    FakeServer serverB;
    if (kind == 3) {
        QVERIFY(serverB.listenLocal());
        // Server B would accept any sign-in, so following the redirect would open the panel and
        // fail the route check below.
        serverB.setRoute("*", QStringLiteral("/*"), FakeReply::json(loginReply()));
        // A 307 asks the client to repeat the request with the same method and body, so following
        // it would hand the password to the other server.
        FakeReply redirect = FakeReply::raw("", 307);
        redirect.headers.append({QByteArray("Location"), serverB.baseUrl().toString().toUtf8() + kLogin.toUtf8()});
        app->server.setRoute("POST", kLogin, redirect);
    }
    fill(page, address, QStringLiteral("ali"), QStringLiteral("pw"));
    QTest::mouseClick(page->loginButton()->button(), Qt::LeftButton);

    auto *controller = ControllerRegistry::instance().find<LoginPageController>();
    QTRY_VERIFY_WITH_TIMEOUT(!controller->busy(), 10000);
    QTRY_VERIFY(!snackText().isEmpty());
    // Copied at once, as the message may leave the screen while the checks run.
    const QString shown = snackText();
    if (!message.isEmpty())
        QCOMPARE(shown, message);
    // No markup may reach the user, also in the rows that accept any text.
    QVERIFY2(!shown.contains(u'<'), qPrintable(shown));
    QVERIFY(!page->loginButton()->isBusy());
    QCOMPARE(Router::instance().currentRoute(), ShellRoutes::login);
    // The form stays as typed, address included, so the user can correct one field and try again.
    QCOMPARE(edit(page->urlField())->text(), address);
    QCOMPARE(edit(page->loginnameField())->text(), QStringLiteral("ali"));
    QCOMPARE(edit(page->passwordField())->text(), QStringLiteral("pw"));
    QVERIFY(!app->session()->hasSession());
    // Server B never sees the password.
    QCOMPARE(serverB.requests().size(), 0);
}

void TestSplashLogin::forcedLogoutOpensSignIn()
{
    startApp();
    // Starting the app sets this hook; code without access to the pages can use it to open the
    // sign-in page.
    QVERIFY(LogoutNavigation::goToLogin);
    // Starts from a page other than sign-in, since the hook does nothing when sign-in is already
    // open.
    Router::instance().offAllNamed(ShellRoutes::homePage);
    Utils::showSnackBar(QStringLiteral("Saved"), SnackBarType::success);
    QTRY_COMPARE(snackText(), QStringLiteral("Saved"));

    LogoutNavigation::goToLogin();
    QCOMPARE(Router::instance().history(), QStringList{ShellRoutes::login});
    // A message from the ended session must not stay over the sign-in page. It is gone when the
    // call returns.
    QVERIFY(snackText().isEmpty());

    // Already there: the page stays as it is.
    QWidget *page = Router::instance().currentPage();
    // Several refused requests may each ask for the logout. The same page object must remain, or a
    // form half filled in would be lost.
    LogoutNavigation::goToLogin();
    QCOMPARE(Router::instance().currentPage(), page);
    QCOMPARE(Router::instance().history(), QStringList{ShellRoutes::login});
}

void TestSplashLogin::keyboardOnlySignIn_data()
{
    QTest::addColumn<bool>("storedAddress");
    QTest::addColumn<bool>("onTheButton"); // Enter on the focused Login button instead of the password field
    QTest::newRow("nothing stored") << false << false;
    QTest::newRow("stored address") << true << false;
    QTest::newRow("enter on the Login button") << false << true;
}

void TestSplashLogin::keyboardOnlySignIn()
{
    QFETCH(bool, storedAddress);
    QFETCH(bool, onTheButton);
    app->server.setRoute("POST", kLogin, FakeReply::json(loginReply()));
    if (storedAddress)
        TestApp::run(app->session()->saveBaseUrl(app->apiBase()));
    LoginPage *page = openLogin();
    QVERIFY(page);
    // Without an active window no widget has the focus, and the typed keys would have no target.
    QVERIFY(QTest::qWaitForWindowActive(window.get()));

    // Typing at once lands in the first field still to fill.
    QLineEdit *first = storedAddress ? edit(page->loginnameField()) : edit(page->urlField());
    QTRY_COMPARE(QApplication::focusWidget(), first);
    if (!storedAddress) {
        typeIntoFocus(app->server.baseUrl().toString());
        pressInFocus(Qt::Key_Tab);
    }
    typeIntoFocus(QStringLiteral("ali"));
    pressInFocus(Qt::Key_Tab);
    typeIntoFocus(QStringLiteral("s3cret pw"));
    if (onTheButton) {
        // Two steps from the password: the remember box comes first, then the button.
        pressInFocus(Qt::Key_Tab);
        pressInFocus(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), page->loginButton()->button());
    }
    pressInFocus(Qt::Key_Return);

    QTRY_COMPARE_WITH_TIMEOUT(Router::instance().currentRoute(), ShellRoutes::panelWebview, kPanelOpensMs);
    const QList<RecordedRequest> sent = app->server.requests("POST", kLogin);
    // Enter must not send twice, once from the field and once through the button.
    QCOMPARE(sent.size(), 1);
    const QJsonObject expected{{"loginname", "ali"}, {"password", "s3cret pw"}, {"rememberMe", true}};
    QCOMPARE(QJsonDocument::fromJson(sent.first().body).object(), expected);
    QCOMPARE(app->session()->baseUrl.value_or(QString()), app->apiBase());
}

void TestSplashLogin::tabWalksTheFormInReadingOrder_data()
{
    QTest::addColumn<QString>("language");
    QTest::newRow("en") << "en";
    QTest::newRow("fa, right to left") << "fa";
}

void TestSplashLogin::tabWalksTheFormInReadingOrder()
{
    QFETCH(QString, language);
    // Set before the page is built, so its texts and layout start in this language. cleanup() puts
    // both settings back.
    LocalizationScope::instance()->setLocale(language);
    QGuiApplication::setLayoutDirection(language == u"fa" ? Qt::RightToLeft : Qt::LeftToRight);
    LoginPage *page = openLogin();
    QVERIFY(page);
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    QCOMPARE(page->isRightToLeft(), language == u"fa");

    // The order is the same in both languages: right to left mirrors the page but does not change
    // which field comes next.
    const QList<QWidget *> order{edit(page->urlField()), edit(page->loginnameField()), edit(page->passwordField()),
                                 page->rememberBox(), page->loginButton()->button()};
    QTRY_COMPARE(QApplication::focusWidget(), order.first());
    for (int i = 1; i < order.size(); ++i) {
        pressInFocus(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), order.at(i));
    }
    // The focus is on the last widget, index 4, so the way back starts at index 3 and ends on the
    // address field.
    for (int i = order.size() - 2; i >= 0; --i) {
        pressInFocus(Qt::Key_Tab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), order.at(i));
    }
    // Space on the focused check box and button works as a click would.
    pressInFocus(Qt::Key_Tab);
    pressInFocus(Qt::Key_Tab);
    pressInFocus(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), page->rememberBox());
    pressInFocus(Qt::Key_Space);
    // The box starts checked, so one press of Space turns it off, and the controller has to
    // follow.
    QVERIFY(!ControllerRegistry::instance().find<LoginPageController>()->rememberMe());
}

// Supplies main() with the application object. The include after it is needed because the class
// with Q_OBJECT is declared in a .cpp file, so its generated code must be compiled here.
QTEST_MAIN(TestSplashLogin)
#include "tst_splash_login.moc"
