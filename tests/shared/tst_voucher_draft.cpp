// A voucher typed when a failed renewal signs the user out: kept in memory,
// given back when the same user signs in again to the same server, dropped
// for anyone else. Through the real HTTP stack, the sign-in page and the
// voucher form's widgets.

#include "../pages/trading/trade_page_harness.h"
#include "core/navigation/start_route.h"
#include "core/session/logout_navigation.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/shell/login/login_page.h"
#include "presentation/pages/shell/shell_routes.h"
#include "presentation/pages/trading/common/trade_form_actions.h"
#include "presentation/pages/trading/common/trade_rate_fields.h"
#include "presentation/pages/trading/common/trade_voucher_body.h"
#include "presentation/pages/trading/trading_routes.h"
#include "presentation/shared/banks_voucher_chrome/banks_voucher_chrome_bar.h"
#include "presentation/shared/debtors/debtors_number_field.h"
#include "presentation/widgets/custom_button.h"

#include <QPushButton>
#include <QtTest>

namespace {
const QString kRefresh = api("/auth/refresh");
const QString kLogin = api("/auth/login");
const QString kLogout = api("/auth/logout");
const QString kProfile = api("/auth/user/profile");

QJsonObject loginReply(int userid, const QString &loginname)
{
    return QJsonObject{{"accessToken", "A2"},
                       {"refreshToken", "R2"},
                       {"user", QJsonObject{{"userid", userid}, {"loginname", loginname}, {"brid", 3}}}};
}
} // namespace

class TstVoucherDraft : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QStringLiteral("en_US")));
        h.start();
        // Signed in, the run goes to a native page through the splash, as a named start route does.
        getIt.registerSingleton<StartRoute>(std::make_shared<StartRoute>(StartRoute{ShellRoutes::cashChequeHub, {}}),
                                            QStringLiteral("StartRoute"));
        LogoutNavigation::goToLogin = [] { Router::instance().offAllNamed(ShellRoutes::login); };
    }
    void init()
    {
        // No saved credentials: a failed refresh cannot sign in silently.
        TestApp::run(h.app->session()->clear());
        h.reset();
    }
    void cleanupTestCase()
    {
        LogoutNavigation::goToLogin = nullptr;
        h.tearDown();
    }

    void forcedSignOutKeepsTheTypedVoucher_data();
    void forcedSignOutKeepsTheTypedVoucher();
    void nothingTypedNothingKept();

private:
    // Opens the buy/sell form, types an amount and presses Save while the
    // session cannot be renewed: the client signs out on its own.
    QString typeThenLoseTheSession(const QString &amount);
    void signInAs(int userid, const QString &loginname);

    TradePageHarness h;
};

QString TstVoucherDraft::typeThenLoseTheSession(const QString &amount)
{
    FakeServer &s = h.app->server;
    s.setRoute("POST", api("/sale-buys"), FakeReply::json(QJsonObject{}, 401));
    s.setRoute("POST", kRefresh, FakeReply::json(QJsonObject{}, 401));
    s.setRoute("POST", kLogout, FakeReply::json(QJsonObject{}));
    TradeFormPage *page = h.open(TradingRoutes::buySell);
    if (!page || !TradePageHarness::choose(page->body()->accountSelect(), QStringLiteral("Karim"))
        || !QTest::qWaitFor([page] { return page->controller()->aid().has_value(); }))
        return {};
    TradePageHarness::type(page->body()->rateFields()->amountField(), amount);
    TradePageHarness::type(page->body()->rateFields()->rateField(), QStringLiteral("3"));
    const QString typed = page->controller()->amountCtrl->text();
    QTest::mouseClick(page->body()->actions()->saveButton()->button(), Qt::LeftButton);
    if (!QTest::qWaitFor([] { return Router::instance().currentRoute() == ShellRoutes::login; }))
        return {};
    return typed;
}

void TstVoucherDraft::signInAs(int userid, const QString &loginname)
{
    FakeServer &s = h.app->server;
    s.setRoute("POST", kLogin, FakeReply::json(loginReply(userid, loginname)));
    s.setRoute("GET", kProfile, FakeReply::json(QJsonObject{{"loginname", loginname}}));
    auto *login = qobject_cast<LoginPage *>(Router::instance().currentPage());
    QVERIFY(login);
    login->urlField()->lineEdit()->clear();
    QTest::keyClicks(login->urlField()->lineEdit(), s.baseUrl().toString());
    QTest::keyClicks(login->loginnameField()->lineEdit(), loginname);
    QTest::keyClicks(login->passwordField()->lineEdit(), QStringLiteral("pw"));
    QTest::mouseClick(login->loginButton()->button(), Qt::LeftButton);
    QTRY_COMPARE(s.count("POST", kLogin), 1);
    QTRY_VERIFY(Router::instance().history().contains(ShellRoutes::cashChequeHub));
}

void TstVoucherDraft::forcedSignOutKeepsTheTypedVoucher_data()
{
    QTest::addColumn<int>("userid");
    QTest::addColumn<QString>("loginname");
    QTest::addColumn<bool>("ownSignOutFirst");
    QTest::addColumn<bool>("restored");
    QTest::newRow("the same user") << 7 << "ali" << false << true;
    QTest::newRow("the same user, name in other case") << 7 << "ALI" << false << true;
    QTest::newRow("another user") << 8 << "sara" << false << false;
    QTest::newRow("another user with the same id") << 7 << "sara" << false << false;
    QTest::newRow("the same user after an own sign-out") << 7 << "ali" << true << false;
}

void TstVoucherDraft::forcedSignOutKeepsTheTypedVoucher()
{
    QFETCH(int, userid);
    QFETCH(QString, loginname);
    QFETCH(bool, ownSignOutFirst);
    QFETCH(bool, restored);
    const QString typed = typeThenLoseTheSession(QStringLiteral("1234"));
    QVERIFY(!typed.isEmpty());
    QCOMPARE(Router::instance().history(), QStringList{ShellRoutes::login});
    QVERIFY(h.app->session()->drafts().holdsDraft());
    if (ownSignOutFirst)
        TestApp::run(h.app->session()->clearForLogout());

    signInAs(userid, loginname);
    if (!restored) {
        QCOMPARE(Router::instance().history(), QStringList{ShellRoutes::cashChequeHub});
        QVERIFY(!h.app->session()->drafts().holdsDraft());
        QVERIFY(!h.snacks().contains(AppLocalizations::of().voucherDraftRestored()));
        return;
    }
    QTRY_COMPARE(Router::instance().currentRoute(), TradingRoutes::buySell);
    QCOMPARE(Router::instance().history(), (QStringList{ShellRoutes::cashChequeHub, TradingRoutes::buySell}));
    auto *page = qobject_cast<TradeFormPage *>(Router::instance().currentPage());
    QVERIFY(page);
    QTRY_VERIFY(!page->controller()->loading());
    QCOMPARE(page->controller()->amountCtrl->text(), typed);
    QCOMPARE(page->body()->rateFields()->amountField()->lineEdit()->text(), typed);
    QTRY_VERIFY(h.snacks().contains(AppLocalizations::of().voucherDraftRestored()));
    // Taken once: nothing waits for a later sign-in.
    QVERIFY(!h.app->session()->drafts().holdsDraft());
}

void TstVoucherDraft::nothingTypedNothingKept()
{
    FakeServer &s = h.app->server;
    s.setRoute("GET", api("/sale-buys/12"), FakeReply::json(QJsonObject{{"id", 12}}, 401));
    s.setRoute("POST", kRefresh, FakeReply::json(QJsonObject{}, 401));
    // A shown voucher is no unsaved input.
    TradeFormPage *page = h.open(TradingRoutes::buySell);
    QVERIFY(page);
    TradePageHarness::type(page->body()->chromeBar()->numberField(), QStringLiteral("12"));
    page->controller()->amountCtrl->clear();
    QTest::mouseClick(page->body()->chromeBar()->loadButton(), Qt::LeftButton);
    QTRY_COMPARE(Router::instance().currentRoute(), ShellRoutes::login);
    QVERIFY(!h.app->session()->drafts().holdsDraft());
}

QTEST_MAIN(TstVoucherDraft)
#include "tst_voucher_draft.moc"
