// A voucher typed when a failed renewal signs the user out: kept in memory,
// given back when the same user signs in again to the same server, dropped
// for anyone else. Through the real HTTP stack, the sign-in page and the
// voucher form's widgets; the accounts and agents chosen come back with the
// texts in each voucher family.

#include "../pages/trading/trade_page_harness.h"
#include "core/navigation/start_route.h"
#include "core/session/logout_navigation.h"
#include "domain/repository/system_repository.h"
#include "l10n/app_localizations.h"
#include "presentation/route_names/cash_cheque_route_names.h"
#include "presentation/pages/cash_cheque/common/cash_voucher_controller.h"
#include "presentation/pages/cash_cheque/common/cash_voucher_page.h"
#include "presentation/pages/remittances/common/rm_voucher_section.h"
#include "presentation/pages/remittances/receive_remittance/receive_remittance_form_controller.h"
#include "presentation/pages/remittances/receive_remittance/receive_remittance_form_page.h"
#include "presentation/route_names/remittances_route_names.h"
#include "presentation/pages/remittances/send_remittance/send_remittance_form_controller.h"
#include "presentation/pages/remittances/send_remittance/send_remittance_form_page.h"
#include "presentation/pages/remittances/send_remittance_tt/send_remittance_tt_form_controller.h"
#include "presentation/pages/remittances/send_remittance_tt/send_remittance_tt_form_page.h"
#include "presentation/pages/shell/login/login_page.h"
#include "presentation/route_names/shell_route_names.h"
#include "presentation/pages/trading/common/trade_rate_fields.h"
#include "presentation/pages/trading/common/trade_voucher_body.h"
#include "presentation/pages/trading/double_buy_sell/double_buy_sell_form_body.h"
#include "presentation/pages/trading/double_buy_sell/double_buy_sell_form_controller.h"
#include "presentation/pages/trading/double_buy_sell/double_buy_sell_form_page.h"
#include "presentation/route_names/trading_route_names.h"
#include "presentation/pages/transfers/transfer_pay_for_us/transfer_pay_for_us_controller.h"
#include "presentation/pages/transfers/transfer_pay_for_us/transfer_pay_for_us_form_body.h"
#include "presentation/pages/transfers/transfer_pay_for_us/transfer_pay_for_us_page.h"
#include "presentation/pages/transfers/transfer_to_account/transfer_field_set.h"
#include "presentation/pages/transfers/transfer_to_account/transfer_party_block.h"
#include "presentation/pages/transfers/transfer_to_account/transfer_to_account_controller.h"
#include "presentation/pages/transfers/transfer_to_account/transfer_to_account_form_body.h"
#include "presentation/pages/transfers/transfer_to_account/transfer_to_account_page.h"
#include "presentation/route_names/transfers_route_names.h"
#include "presentation/shared/voucher/voucher_frame_bar.h"
#include "presentation/shared/fields/amount_field.h"
#include "presentation/shared/connection/server_connection.h"
#include "presentation/widgets/custom_button.h"

#include <QPushButton>
#include <QtTest>

namespace {
// These paths serve both halves of a test. A 401 from kRefresh ends the session, and signInAs
// answers kLogin and kProfile to start the next one.
const QString kRefresh = api("/auth/refresh");
const QString kLogin = api("/auth/login");
const QString kLogout = api("/auth/logout");
const QString kProfile = api("/auth/user/profile");

// One voucher form whose choices a draft keeps: how it is filled through its
// widgets once its start-up has ended, and what it shows once given back.
struct DraftForm
{
    // Becomes the name of the data row in choicesComeBackWithTheTexts_data.
    const char *name;
    // Opened before fill runs, and expected to be the current route again after the next sign-in.
    QString route;
    // Reports failure by its result instead of with QVERIFY, which would return from the lambda
    // alone; the test wraps the call in QVERIFY.
    std::function<bool(QWidget *)> fill;
    // Uses the QtTest macros directly. A failure leaves just this function, so the caller has to
    // ask QTest::currentTestFailed() afterwards.
    std::function<void(QWidget *)> check;
};

// The amount typed in every form.
const QString kTyped = QStringLiteral("1234");

// Reads the text back, so a field that refuses or rewrites the digits fails the filling step, not
// the later comparison after the sign-in.
bool typeAmount(SystemTextField *field)
{
    TradePageHarness::type(field, kTyped);
    return field->lineEdit()->text() == kTyped;
}

// The select shows label, and the form's field holds kTyped.
void compareShown(SystemSearchSelect *select, const QString &label, SystemTextField *amount)
{
    // Retried because the label may still arrive after the form has stopped loading. The amount
    // below is compared once, when the label is already there.
    QTRY_COMPARE(select->valueLabel()->text(), label);
    QCOMPARE(amount->lineEdit()->text(), kTyped);
}

// Gives the current page as the expected type once the predicate holds, or null when the page is
// of another type or the wait times out. Inside the body, ready is the predicate and hides the
// function's own name.
template<typename Page, typename Ready>
Page *ready(QWidget *widget, Ready ready)
{
    auto *page = qobject_cast<Page *>(widget);
    // The null test comes first, so the predicate is not called for a page of the wrong type.
    return page && QTest::qWaitFor([page, ready] { return ready(page); }) ? page : nullptr;
}

// Builds the table that both choicesComeBackWithTheTexts and its data function read. The forms are
// filled with the same names throughout: Karim has account id 31 and Lale 32, and the checks
// expect these ids as well as the labels.
const QList<DraftForm> &draftForms()
{
    using Trade = BuySellFormPage;
    using Cash = CashVoucherPage;
    using Send = SendRemittanceFormPage;
    using Receive = ReceiveRemittanceFormPage;
    using ToAccount = SendRemittanceTtFormPage;
    using Double = DoubleBuySellFormPage;
    using Transfer = TransferToAccountPage;
    using PayForUs = TransferPayForUsPage;
    const auto tradeReady = [](Trade *p) { return p->body() && !p->showsLoading(); };
    // The end of loading is not enough here: the form's actions must exist too before its fields
    // are used.
    const auto cashReady = [](Cash *p) { return !p->showsLoadingBody() && p->formActions(); };
    // Generic, because the three remittance pages offer the same controller() and loading() calls.
    // The controller is tested for null before it is asked.
    const auto remittReady = [](auto *p) { return p->controller() && !p->controller()->loading(); };
    const auto doubleReady = [](Double *p) { return p->body() && !p->controller()->loading(); };
    const auto transferReady = [](auto *p) { return p->body() && !p->showsLoading(); };
    // Built on the first call and not changed afterwards, so an index stored by the data function
    // still means the same form in the test. The lambdas outlive this call, which is why they
    // capture the predicates by value.
    static const QList<DraftForm> forms{
        {"double trade", TradingRoutes::doubleBuySell,
         [=](QWidget *w) {
             Double *p = ready<Double>(w, doubleReady);
             // The chain stops at the first step that fails. Each leg waits until its id has
             // reached the controller, so Lale is not chosen before 31 is stored as the sale
             // account.
             return p && TradePageHarness::choose(p->body()->saleLeg().account, QStringLiteral("Karim"))
                    && QTest::qWaitFor([p] { return p->controller()->saleAccount() == 31; })
                    && TradePageHarness::choose(p->body()->buyLeg().account, QStringLiteral("Lale"))
                    && QTest::qWaitFor([p] { return p->controller()->buyAccount() == 32; })
                    && typeAmount(p->body()->amountField());
         },
         [=](QWidget *w) {
             // The route can be current before the reopened form has finished loading, so the
             // check waits for readiness just as fill does.
             Double *p = ready<Double>(w, doubleReady);
             QVERIFY(p);
             // Ids and labels are checked separately: a restored id with an empty select, or a
             // label without its id, would both be a half-restored form.
             QCOMPARE(p->controller()->saleAccount(), std::optional<qint64>(31));
             QCOMPARE(p->controller()->buyAccount(), std::optional<qint64>(32));
             compareShown(p->body()->saleLeg().account, QStringLiteral("Karim"), p->body()->amountField());
             compareShown(p->body()->buyLeg().account, QStringLiteral("Lale"), p->body()->amountField());
         }},
        {"buy/sell", TradingRoutes::buySell,
         [=](QWidget *w) {
             Trade *p = ready<Trade>(w, tradeReady);
             // The typed amount is the last step, after the account id has arrived, so a late
             // reaction to the choice cannot come after the text.
             return p && TradePageHarness::choose(p->body()->accountSelect(), QStringLiteral("Lale"))
                    && QTest::qWaitFor([p] { return p->controller()->aid() == 32; })
                    && typeAmount(p->body()->rateFields()->amountField());
         },
         [=](QWidget *w) {
             Trade *p = ready<Trade>(w, tradeReady);
             QVERIFY(p);
             QCOMPARE(p->controller()->aid(), std::optional<qint64>(32));
             compareShown(p->body()->accountSelect(), QStringLiteral("Lale"), p->body()->rateFields()->amountField());
         }},
        {"receive cash", CashChequeRoutes::receiveCash,
         [=](QWidget *w) {
             Cash *p = ready<Cash>(w, cashReady);
             // Two selects are filled, and the wait is on the cash box, chosen second. The account
             // id is checked after the restore.
             return p && TradePageHarness::choose(p->accountSelect(), QStringLiteral("Lale"))
                    && TradePageHarness::choose(p->cashSelect(), QStringLiteral("Second box"))
                    && QTest::qWaitFor([p] { return p->controller()->cashAid() == 52; })
                    && typeAmount(p->amountField());
         },
         [=](QWidget *w) {
             Cash *p = ready<Cash>(w, cashReady);
             QVERIFY(p);
             QCOMPARE(p->controller()->accountAid(), std::optional<qint64>(32));
             QCOMPARE(p->controller()->cashAid(), std::optional<qint64>(52));
             compareShown(p->accountSelect(), QStringLiteral("Lale"), p->amountField());
             compareShown(p->cashSelect(), QStringLiteral("Second box"), p->amountField());
         }},
        {"send remittance", RemittancesRoutes::sendRemittance,
         [=](QWidget *w) {
             Send *p = ready<Send>(w, remittReady);
             // The agent and the customer come from different look-ups: Pamir is 6 in the exchange
             // list answered by the test, Lale is account 32.
             return p && TradePageHarness::choose(p->agentSelect(), QStringLiteral("Pamir"))
                    && TradePageHarness::choose(p->customerSelect(), QStringLiteral("Lale"))
                    && QTest::qWaitFor([p] { return p->controller()->debitAid() == 32; })
                    && typeAmount(p->voucherSection()->amountField());
         },
         [=](QWidget *w) {
             Send *p = ready<Send>(w, remittReady);
             QVERIFY(p);
             QCOMPARE(p->controller()->agentAid(), std::optional<qint64>(6));
             QCOMPARE(p->controller()->debitAid(), std::optional<qint64>(32));
             compareShown(p->agentSelect(), QStringLiteral("Pamir"), p->voucherSection()->amountField());
             compareShown(p->customerSelect(), QStringLiteral("Lale"), p->voucherSection()->amountField());
         }},
        {"receive remittance", RemittancesRoutes::receiveRemittance,
         [=](QWidget *w) {
             Receive *p = ready<Receive>(w, remittReady);
             // Choosing the agent makes the form ask for that agent's last number. Waiting for a
             // text in remitId makes sure the answer is in before the session is ended.
             return p && TradePageHarness::choose(p->agentSelect(), QStringLiteral("Pamir"))
                    && QTest::qWaitFor([p] { return !p->controller()->remitId()->text().isEmpty(); })
                    && typeAmount(p->voucherSection()->amountField());
         },
         [=](QWidget *w) {
             Receive *p = ready<Receive>(w, remittReady);
             QVERIFY(p);
             QCOMPARE(p->controller()->agentAid(), std::optional<qint64>(6));
             // The server answers 41 as the last number, so the form shows the next one, 41 + 1 =
             // 42.
             QCOMPARE(p->controller()->remitId()->text(), QStringLiteral("42"));
             compareShown(p->agentSelect(), QStringLiteral("Pamir"), p->voucherSection()->amountField());
         }},
        {"send to account", RemittancesRoutes::sendRemittanceTt,
         [=](QWidget *w) {
             ToAccount *p = ready<ToAccount>(w, remittReady);
             // This form needs just one choice, the customer. Its id is read from aid(), not from
             // debitAid() as in the send form.
             return p && TradePageHarness::choose(p->customerSelect(), QStringLiteral("Lale"))
                    && QTest::qWaitFor([p] { return p->controller()->aid() == 32; })
                    && typeAmount(p->voucherSection()->amountField());
         },
         [=](QWidget *w) {
             ToAccount *p = ready<ToAccount>(w, remittReady);
             QVERIFY(p);
             QCOMPARE(p->controller()->aid(), std::optional<qint64>(32));
             compareShown(p->customerSelect(), QStringLiteral("Lale"), p->voucherSection()->amountField());
         }},
        {"transfer to account", TransfersRoutes::transferToAccount,
         [=](QWidget *w) {
             Transfer *p = ready<Transfer>(w, transferReady);
             // Stays null when the page did not become ready, so the chain below can start with
             // the set and needs no separate test of the page.
             TransferFieldSet *set = p ? p->body()->currentFieldSet() : nullptr;
             return set && TradePageHarness::choose(set->firstParty()->select(), QStringLiteral("Karim"))
                    && TradePageHarness::choose(set->secondParty()->select(), QStringLiteral("Lale"))
                    && QTest::qWaitFor([p] { return p->controller()->fields(0).creditAid == 32; })
                    && typeAmount(set->amountField());
         },
         [=](QWidget *w) {
             Transfer *p = ready<Transfer>(w, transferReady);
             QVERIFY(p);
             const TransferModeFields &fields = p->controller()->fields(TransferToAccountController::partners);
             QCOMPARE(fields.debitAid, std::optional<qint64>(31));
             QCOMPARE(fields.creditAid, std::optional<qint64>(32));
             // Nothing in fill picks an account for this fee, yet it must hold 32 after the
             // restore, the same id as the credit party.
             QCOMPARE(p->controller()->fee(TransferToAccountController::expense2).aid, std::optional<qint64>(32));
             // Asked for again from the new page: the set used in fill belonged to the page that
             // the sign-out removed.
             TransferFieldSet *set = p->body()->currentFieldSet();
             compareShown(set->firstParty()->select(), QStringLiteral("Karim"), set->amountField());
             compareShown(set->secondParty()->select(), QStringLiteral("Lale"), set->amountField());
         }},
        {"pay for us", TransfersRoutes::transferPayForUs,
         [=](QWidget *w) {
             PayForUs *p = ready<PayForUs>(w, transferReady);
             // The wait is on the recipient, which is chosen last. The payer's id is compared
             // after the restore.
             return p && TradePageHarness::choose(p->body()->payerBlock()->select(), QStringLiteral("Karim"))
                    && TradePageHarness::choose(p->body()->recipientBlock()->select(), QStringLiteral("Lale"))
                    && QTest::qWaitFor([p] { return p->controller()->recipient() == 32; })
                    && typeAmount(p->body()->amountField());
         },
         [=](QWidget *w) {
             PayForUs *p = ready<PayForUs>(w, transferReady);
             QVERIFY(p);
             QCOMPARE(p->controller()->payer(), std::optional<qint64>(31));
             QCOMPARE(p->controller()->recipient(), std::optional<qint64>(32));
             compareShown(p->body()->payerBlock()->select(), QStringLiteral("Karim"), p->body()->amountField());
             compareShown(p->body()->recipientBlock()->select(), QStringLiteral("Lale"), p->body()->amountField());
         }},
    };
    return forms;
}

// Builds the reply to a successful sign-in. The id and the login name vary by test row because
// they decide whether a kept draft belongs to this user; the branch stays 3.
QJsonObject loginReply(int userid, const QString &loginname)
{
    return QJsonObject{{"accessToken", "A2"},
                       {"refreshToken", "R2"},
                       {"user", QJsonObject{{"userid", userid}, {"loginname", loginname}, {"brid", 3}}}};
}
} // namespace

// Runs the whole circle in one process: fill a form, let the renewal fail, land on the login page,
// sign in and look at the router's history. The draft lives in the session object, which stays the
// same across the sign-out.
class TstVoucherDraft : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Set before the application starts, so number formats and texts do not depend on the
        // machine's locale.
        QLocale::setDefault(QLocale(QStringLiteral("en_US")));
        h.start();
        // Signed in, the run goes to a native page through the splash, as a named start route does.
        getIt.registerSingleton<StartRoute>(std::make_shared<StartRoute>(StartRoute{ShellRoutes::cashChequeHub, {}}),
                                            QStringLiteral("StartRoute"));
        // Replaces the whole history by the login page. The tests rely on this when they expect
        // the history to hold exactly one route after a forced sign-out.
        LogoutNavigation::goToLogin = [] { Router::instance().offAllNamed(ShellRoutes::login); };
    }
    void init()
    {
        // No saved credentials: a failed refresh cannot sign in silently.
        TestApp::run(h.app->session()->clear());
        // Request counts and snack texts must start afresh for every row, since signInAs expects
        // exactly one login request.
        h.reset();
    }
    void cleanupTestCase()
    {
        // The hook is static and would outlive the harness, so it is emptied before the
        // application is taken down.
        LogoutNavigation::goToLogin = nullptr;
        h.tearDown();
    }

    void forcedSignOutKeepsTheTypedVoucher_data();
    void forcedSignOutKeepsTheTypedVoucher();
    void nothingTypedNothingKept();
    void choicesComeBackWithTheTexts_data();
    void choicesComeBackWithTheTexts();

private:
    // Opens the buy/sell form, types an amount and presses Save while the
    // session cannot be renewed: the client signs out on its own.
    QString typeThenLoseTheSession(const QString &amount);
    void signInAs(int userid, const QString &loginname);

    // Shared by all tests of the class. It owns the application, and with it the fake server and
    // the session.
    TradePageHarness h;
};

// Returns the amount text as the controller held it before Save, or an empty string when a step
// failed, so callers must check for empty first.
QString TstVoucherDraft::typeThenLoseTheSession(const QString &amount)
{
    FakeServer &s = h.app->server;
    // The save is refused with 401, which makes the client try a renewal. The renewal is refused
    // too, and that ends the session. The logout request is answered normally.
    s.setRoute("POST", api("/sale-buys"), FakeReply::json(QJsonObject{}, 401));
    s.setRoute("POST", kRefresh, FakeReply::json(QJsonObject{}, 401));
    s.setRoute("POST", kLogout, FakeReply::json(QJsonObject{}));
    BuySellFormPage *page = h.open(TradingRoutes::buySell);
    // The account id must have reached the controller before the other fields are typed and Save
    // is pressed.
    if (!page || !TradePageHarness::choose(page->body()->accountSelect(), QStringLiteral("Karim"))
        || !QTest::qWaitFor([page] { return page->controller()->aid().has_value(); }))
        return {};
    TradePageHarness::type(page->body()->rateFields()->amountField(), amount);
    TradePageHarness::type(page->body()->rateFields()->rateField(), QStringLiteral("3"));
    // Read before the press, because the sign-out removes the page and the pointer must not be
    // used after that. Taking the controller's text and not the argument allows for any formatting
    // the field applies.
    const QString typed = page->controller()->amountCtrl->text();
    QTest::mouseClick(TradePageHarness::saveButton(page->body())->button(), Qt::LeftButton);
    if (!QTest::qWaitFor([] { return Router::instance().currentRoute() == ShellRoutes::login; }))
        return {};
    return typed;
}

// Signs in through the login page's own widgets. The login page must be the current one; the
// caller gets here by a forced sign-out. The fields are typed by key clicks, so their usual
// handling takes part.
void TstVoucherDraft::signInAs(int userid, const QString &loginname)
{
    FakeServer &s = h.app->server;
    s.setRoute("POST", kLogin, FakeReply::json(loginReply(userid, loginname)));
    s.setRoute("GET", kProfile, FakeReply::json(QJsonObject{{"loginname", loginname}}));
    auto *login = qobject_cast<LoginPage *>(Router::instance().currentPage());
    QVERIFY(login);
    // The field may already hold an address, and the key clicks would add to it. The address typed
    // is the same server as before, which a draft needs to be given back.
    login->urlField()->lineEdit()->clear();
    QTest::keyClicks(login->urlField()->lineEdit(), s.baseUrl().toString());
    QTest::keyClicks(login->loginnameField()->lineEdit(), loginname);
    QTest::keyClicks(login->passwordField()->lineEdit(), QStringLiteral("pw"));
    QTest::mouseClick(login->loginButton()->button(), Qt::LeftButton);
    QTRY_COMPARE(s.count("POST", kLogin), 1);
    // Looks in the history and not at the current route, because a restored form is opened on top
    // of the hub and the hub may no longer be current.
    QTRY_VERIFY(Router::instance().history().contains(ShellRoutes::cashChequeHub));
}

// The rows cover the rule for ownership: both the id and the login name must match, and an own
// sign-out ends the claim even for the same user.
void TstVoucherDraft::forcedSignOutKeepsTheTypedVoucher_data()
{
    QTest::addColumn<int>("userid");
    QTest::addColumn<QString>("loginname");
    QTest::addColumn<bool>("ownSignOutFirst");
    QTest::addColumn<bool>("restored");
    QTest::newRow("the same user") << 7 << "ali" << false << true;
    // Letter case is ignored in the name: "ALI" with id 7 still gets the draft of "ali".
    QTest::newRow("the same user, name in other case") << 7 << "ALI" << false << true;
    QTest::newRow("another user") << 8 << "sara" << false << false;
    // An equal id is not enough. Id 7 under the name "sara" gets nothing, as the name differs.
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
    // The form is gone from the history, so the text can come back only through the kept draft.
    QCOMPARE(Router::instance().history(), QStringList{ShellRoutes::login});
    QVERIFY(h.app->session()->drafts().holdsDraft());
    // Stands for a sign-out by the user's own wish while the draft is still waiting. It must drop
    // the draft, so the sign-in that follows restores nothing.
    if (ownSignOutFirst)
        TestApp::run(h.app->session()->clearForLogout());

    signInAs(userid, loginname);
    if (!restored) {
        // With no draft to give back, the hub stays alone in the history. The draft must also be
        // gone, not kept for a third sign-in.
        QCOMPARE(Router::instance().history(), QStringList{ShellRoutes::cashChequeHub});
        QVERIFY(!h.app->session()->drafts().holdsDraft());
        QVERIFY(!h.snacks().contains(AppLocalizations::of().voucherDraftRestored()));
        return;
    }
    // The form is opened after the hub, so the route is awaited. The history then shows the hub
    // below it, which is where going back leads.
    QTRY_COMPARE(Router::instance().currentRoute(), TradingRoutes::buySell);
    QCOMPARE(Router::instance().history(), (QStringList{ShellRoutes::cashChequeHub, TradingRoutes::buySell}));
    auto *page = qobject_cast<BuySellFormPage *>(Router::instance().currentPage());
    QVERIFY(page);
    QTRY_VERIFY(!page->controller()->loading());
    // Both the controller and the visible field are compared, since either could be filled without
    // the other.
    QCOMPARE(page->controller()->amountCtrl->text(), typed);
    QCOMPARE(page->body()->rateFields()->amountField()->lineEdit()->text(), typed);
    QTRY_VERIFY(h.snacks().contains(AppLocalizations::of().voucherDraftRestored()));
    // Taken once: nothing waits for a later sign-in.
    QVERIFY(!h.app->session()->drafts().holdsDraft());
}

// Ends the session while a form is open that holds no unsaved input, and expects no draft. The
// sign-out comes from loading a voucher, not from saving one.
void TstVoucherDraft::nothingTypedNothingKept()
{
    FakeServer &s = h.app->server;
    s.setRoute("GET", api("/sale-buys/12"), FakeReply::json(QJsonObject{{"id", 12}}, 401));
    s.setRoute("POST", kRefresh, FakeReply::json(QJsonObject{}, 401));
    // A shown voucher is no unsaved input.
    BuySellFormPage *page = h.open(TradingRoutes::buySell);
    QVERIFY(page);
    // The number 12 names the voucher to load. It is typed text too, but must not count as voucher
    // input.
    TradePageHarness::type(page->body()->chromeBar()->numberField(), QStringLiteral("12"));
    // Empties the amount, so nothing in the form itself could be taken for input.
    page->controller()->amountCtrl->clear();
    QTest::mouseClick(page->body()->chromeBar()->loadButton(), Qt::LeftButton);
    QTRY_COMPARE(Router::instance().currentRoute(), ShellRoutes::login);
    QVERIFY(!h.app->session()->drafts().holdsDraft());
}

void TstVoucherDraft::choicesComeBackWithTheTexts_data()
{
    // The column holds an index into draftForms(), which avoids registering DraftForm and its
    // functions as a meta type.
    QTest::addColumn<int>("form");
    for (qsizetype i = 0; i < draftForms().size(); ++i)
        QTest::newRow(draftForms().at(i).name) << int(i);
}

// Fills one form, ends the session by a failed background request and expects the choices back
// after the sign-in. Unlike the Save case, the voucher itself is never sent.
void TstVoucherDraft::choicesComeBackWithTheTexts()
{
    QFETCH(int, form);
    const DraftForm &draft = draftForms().at(form);
    FakeServer &s = h.app->server;
    // The lookups of the remittance and cash forms besides the trade ones.
    s.setRoute("GET", api("/exchange-cos"),
               FakeReply::json(QJsonArray{QJsonObject{{"aid", 5}, {"name", "Sarraf"}},
                                          QJsonObject{{"aid", 6}, {"name", "Pamir"}}}));
    s.setRoute("GET", api("/countery-cities"), FakeReply::json(QJsonArray{QJsonObject{{"id", 58}, {"name", "Kabul"}}}));
    s.setRoute("GET", api("/counteries"), FakeReply::json(QJsonArray{QJsonObject{{"id", 4}, {"name", "Afghanistan"}}}));
    // The receive remittance form turns this last number 41 into the proposed 42.
    s.setRoute("GET", api("/remitt-receives/last-number/of-agent"), FakeReply::json(41));
    QVERIFY(Router::instance().toNamed(draft.route));
    QVERIFY(draft.fill(Router::instance().currentPage()));

    // A request of the open form fails its renewal: the client signs out on its own.
    s.setRoute("GET", api("/default-rates"), FakeReply::json(QJsonObject{}, 401));
    s.setRoute("POST", kRefresh, FakeReply::json(QJsonObject{}, 401));
    s.setRoute("POST", kLogout, FakeReply::json(QJsonObject{}));
    // Held in a local variable so that the repository lives until the request has ended.
    const std::shared_ptr<SystemRepository> repository = ServerConnection::system();
    QCoro::Task<ApiResult<QVariant>> failing = repository->get(QStringLiteral("/default-rates"));
    // The failure reaches the caller only after the renewal has been refused as well, so the
    // sign-out is already under way here.
    QVERIFY(TestApp::run(std::move(failing)).isFailure());
    QTRY_COMPARE(Router::instance().currentRoute(), ShellRoutes::login);
    QVERIFY(h.app->session()->drafts().holdsDraft());

    // The renewal route still refuses. Another 401 on this path, asked by the reopened form, would
    // end the new session at once, so it must answer normally before the sign-in.
    s.setRoute("GET", api("/default-rates"), FakeReply::json(QJsonArray{}));
    signInAs(7, QStringLiteral("ali"));
    QTRY_COMPARE(Router::instance().currentRoute(), draft.route);
    draft.check(Router::instance().currentPage());
    // A failed comparison inside check leaves that lambda and not this function, so the test stops
    // here by itself.
    if (QTest::currentTestFailed())
        return;
    QTRY_VERIFY(h.snacks().contains(AppLocalizations::of().voucherDraftRestored()));
}

QTEST_MAIN(TstVoucherDraft)
#include "tst_voucher_draft.moc"
