// The flow the payment and receive order forms share, on both sides, with
// real widgets against the fake server: a create answered without an id, a
// create whose reload fails, print one at a time, and the typed order kept
// across a forced sign-out.

#include "app_language.h"
#include "core/session/logout_navigation.h"
#include "domain/repository/system_repository.h"
#include "l10n/app_localizations.h"
#include "order_page_harness.h"
#include "presentation/route_names/orders_route_names.h"
#include "presentation/shared/voucher/voucher_frame_bar.h"
#include "presentation/shared/voucher/voucher_save_bar.h"
#include "presentation/shared/fields/amount_field.h"
#include "presentation/shared/connection/server_connection.h"
#include "presentation/widgets/custom_button.h"
#include "presentation/widgets/fields/system_switch_tile.h"
#include "presentation/widgets/fields/toggle_switch.h"
#include "presentation/widgets/page/system_accordion.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

namespace {
// Null when the form actions hold no ccSave; otherwise the inner push button, which is the widget
// that takes the click.
QPushButton *saveButton(OrderFormBody *body)
{
    CustomButton *save = body->formActions()->findChild<CustomButton *>(QStringLiteral("ccSave"));
    return save ? save->button() : nullptr;
}

// The server paths of one side.
struct OrderSide
{
    QString route;
    QString collection;
};

// Both sides share the form and differ here only in route and collection: true gives paymentOrder
// with /pay-requests, false gives receiveOrder with /receive-requests.
OrderSide sideOf(bool pay)
{
    return pay ? OrderSide{OrdersRoutes::paymentOrder, api("/pay-requests")}
               : OrderSide{OrdersRoutes::receiveOrder, api("/receive-requests")};
}

// Fills the table for a test that reads its side with QFETCH(bool, pay), so the test runs twice
// with init() and cleanup() around each run.
void addSideColumn()
{
    QTest::addColumn<bool>("pay");
    QTest::newRow("payment order") << true;
    QTest::newRow("receive order") << false;
}
} // namespace

class TstOrderFormFlow : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Fixes the default locale, so number and date texts do not depend on the machine running
        // the tests.
        QLocale::setDefault(QLocale(QStringLiteral("en_US")));
        h.start();
    }
    // Runs before each data row, and once more from inside the sign-out test. The harness answers
    // only for pay request 12, so the receive side gets the same record here and one test body
    // serves both.
    void init()
    {
        h.reset();
        FakeServer &s = h.app->server;
        s.setRoute("GET", api("/receive-requests/12"), FakeReply::json(OrderPageHarness::order()));
        s.setRoute("GET", api("/cdn/list"), FakeReply::json(QJsonArray{}));
    }
    void cleanup()
    {
        // This hook and the language are global. cleanup() also runs after a failed check, so
        // neither reaches the next test.
        LogoutNavigation::goToLogin = nullptr;
        app_language::reset();
    }
    void cleanupTestCase() { h.tearDown(); }

    void createWithoutIdStaysReadOnly_data() { addSideColumn(); }
    void createWithoutIdStaysReadOnly();
    void failedReloadAfterCreateChangesThatOrder_data() { addSideColumn(); }
    void failedReloadAfterCreateChangesThatOrder();
    void printRunsOneAtATime_data() { addSideColumn(); }
    void printRunsOneAtATime();
    void forcedSignOutKeepsTheTypedOrder_data() { addSideColumn(); }
    void forcedSignOutKeepsTheTypedOrder();
    void datesAreSentInTheirOwnForm_data() { app_language::addDateRows(); }
    void datesAreSentInTheirOwnForm();

private:
    // A new order of the side with account Karim, USD, a beneficiary and 1500.
    OrderFormPage *fillNewOrder(bool pay);
    // Turns open-new off, then presses Save.
    static void saveWithoutOpeningNew(OrderFormPage *page);
    OrderPageHarness h;
};

// Goes through the real selects and fields, so the controller is filled by the page's own signals.
// Null when the page did not open or a choice was not found; callers verify it before use.
OrderFormPage *TstOrderFormFlow::fillNewOrder(bool pay)
{
    OrderFormPage *page = h.open(sideOf(pay).route);
    if (!page)
        return nullptr;
    OrderFormBody *body = page->body();
    if (!sheet_test::choose(body->accountSelect(), QStringLiteral("Karim"))
        || !sheet_test::choose(body->currencySelect(), QStringLiteral("USD")))
        return nullptr;
    OrderPageHarness::type(body->beneficiaryField(), QStringLiteral("Ali"));
    OrderPageHarness::type(body->amountField(), QStringLiteral("1500"));
    return page;
}

void TstOrderFormFlow::saveWithoutOpeningNew(OrderFormPage *page)
{
    // A click only flips the switch, so this counts on open-new being on when the form opens. The
    // tests using it look at the saved order, which must therefore stay on the page.
    QTest::mouseClick(page->body()->openNewSwitch()->toggle(), Qt::LeftButton);
    // A failed wait leaves this helper only: the test is marked as failed, but its caller carries
    // on with the next line.
    QTRY_VERIFY(!page->controller()->openNewAfterSave());
    QTest::mouseClick(saveButton(page->body()), Qt::LeftButton);
}

void TstOrderFormFlow::createWithoutIdStaysReadOnly()
{
    QFETCH(bool, pay);
    const OrderSide side = sideOf(pay);
    FakeServer &s = h.app->server;
    // The create succeeds, but its answer has no id for the form to take over.
    s.setRoute("POST", side.collection, FakeReply::json(QJsonObject{{"saved", true}}));
    OrderFormPage *page = fillNewOrder(pay);
    QVERIFY(page);
    OrderFormBody *body = page->body();
    OrderFormController *c = page->controller();
    saveWithoutOpeningNew(page);
    // The server counts a request when it arrives, before the form has handled the answer, so the
    // saved state and the message are each waited for separately.
    QTRY_COMPARE(s.count("POST", side.collection), 1);
    QTRY_VERIFY(c->savedWithoutId());
    QTRY_VERIFY(h.snacks().contains(AppLocalizations::of().homeCreated()));
    // Nothing to change it by: read-only, without Edit.
    QVERIFY(!c->id());
    QVERIFY(!body->formBlock()->isEnabled());
    QVERIFY(!body->chromeBar()->editButton()->isVisible());

    // Save is not offered: a press sends nothing.
    QPushButton *save = saveButton(body);
    QVERIFY(save);
    QVERIFY(!save->isEnabled());
    QTest::mouseClick(save, Qt::LeftButton);
    // Proving that nothing was sent needs a point by which a request would have arrived; without
    // the barrier the counts could be read too early and pass for the wrong reason.
    QVERIFY(h.app->requestBarrier());
    QCOMPARE(s.count("POST", side.collection), 1);
    QCOMPARE(s.count("PUT", side.collection), 0);

    // New starts afresh.
    QTest::mouseClick(body->chromeBar()->newButton(), Qt::LeftButton);
    QTRY_VERIFY(body->formBlock()->isEnabled());
    QVERIFY(!c->savedWithoutId());
    QCOMPARE(body->beneficiaryField()->lineEdit()->text(), QString());
}

void TstOrderFormFlow::failedReloadAfterCreateChangesThatOrder()
{
    QFETCH(bool, pay);
    const OrderSide side = sideOf(pay);
    // 31 is the id the create answers with, so both the reload and the later change must use this
    // path.
    const QString saved = side.collection + QStringLiteral("/31");
    FakeServer &s = h.app->server;
    s.setRoute("POST", side.collection, FakeReply::json(QJsonObject{{"id", 31}}));
    // Only the reload fails. The create before it and the change after it are answered normally.
    s.setRoute("GET", saved, FakeReply::json(QJsonObject{{"message", "down"}}, 500));
    s.setRoute("PUT", saved, FakeReply::json(QJsonObject{}));
    OrderFormPage *page = fillNewOrder(pay);
    QVERIFY(page);
    OrderFormBody *body = page->body();
    OrderFormController *c = page->controller();
    saveWithoutOpeningNew(page);
    // Seeing the request is not enough, as its 500 may still be on the way; the id and read-only
    // state are read once loading has ended.
    QTRY_COMPARE(s.count("GET", saved), 1);
    QTRY_VERIFY(!c->loadingVoucher());
    // The order is known by its id although it could not be read again.
    QCOMPARE(c->id(), std::optional<qint64>(31));
    QCOMPARE(body->chromeBar()->numberField()->lineEdit()->text(), QStringLiteral("31"));
    QVERIFY(c->readOnly());

    QTest::mouseClick(body->chromeBar()->editButton(), Qt::LeftButton);
    QTRY_VERIFY(body->formBlock()->isEnabled());
    QTest::mouseClick(saveButton(body), Qt::LeftButton);
    QTRY_COMPARE(s.count("PUT", saved), 1);
    QVERIFY(h.app->requestBarrier());
    // Still one: the second Save went to /31 as a PUT and did not create a second order.
    QCOMPARE(s.count("POST", side.collection), 1);
    // The name typed before the failed reload is in the change, so the failure did not empty the
    // form.
    const QJsonObject sent = s.requests("PUT", saved).first().json().toObject();
    QCOMPARE(sent.value("beneficiary").toString(), QStringLiteral("Ali"));
}

void TstOrderFormFlow::printRunsOneAtATime()
{
    QFETCH(bool, pay);
    const OrderSide side = sideOf(pay);
    const QString print = side.collection + QStringLiteral("/12/print");
    FakeServer &s = h.app->server;
    s.setRoute("GET", print, FakeReply::raw("<html>order</html>", 200, "text/html"));
    OrderFormPage *page = h.open(side.route, QVariantMap{{"number", 12}});
    QVERIFY(page);
    QPushButton *button = page->body()->printButton();
    {
        // Holding the answer keeps the first print running, so the second press surely falls
        // inside it. With an immediate answer the two presses could simply follow one another.
        FakeHold held = s.hold("GET", print);
        QTest::mouseClick(button, Qt::LeftButton);
        QTRY_COMPARE(held.caught(), 1);
        QVERIFY(page->controller()->printing());
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(h.app->requestBarrier());
        // The barrier has passed and the held request is still the only one, so the second press
        // was dropped and not queued.
        QCOMPARE(held.caught(), 1);
        held.release();
        QTRY_COMPARE(h.app->plugins.shareSheet->calls.size(), 1);
    }
    // The file can reach the share sheet before the controller clears its flag, and a press in
    // between would be ignored.
    QTRY_VERIFY(!page->controller()->printing());
    QCOMPARE(s.count("GET", print), 1);
    // Done: the next press prints again.
    QTest::mouseClick(button, Qt::LeftButton);
    QTRY_COMPARE(h.app->plugins.shareSheet->calls.size(), 2);
    QCOMPARE(s.count("GET", print), 2);
}

void TstOrderFormFlow::forcedSignOutKeepsTheTypedOrder()
{
    QFETCH(bool, pay);
    const OrderSide side = sideOf(pay);
    // No saved credentials: a failed renewal cannot sign in again silently.
    TestApp::run(h.app->session()->clear());
    // Clearing the session signed the user out, so the whole preparation runs again for a new
    // sign-in, fresh routes and a fresh message spy.
    init();
    // Takes the place of opening the login page. Emptying the history also removes the form, so
    // what comes back later has to come from the kept draft.
    LogoutNavigation::goToLogin = [] { Router::instance().clear(); };
    OrderFormPage *page = fillNewOrder(pay);
    QVERIFY(page);
    OrderFormBody *body = page->body();
    OrderPageHarness::type(body->remarkField(), QStringLiteral("kept"));
    // Read back from the controller instead of written here as 1500, so the comparison does not
    // depend on how the field formats an amount.
    const QString typedAmount = page->controller()->amountCtrl->text();
    QVERIFY(!typedAmount.isEmpty());
    // The group opens on its header, and a box has to be visible before it can be clicked.
    QTest::mouseClick(body->referGroup()->header(), Qt::LeftButton);
    QTRY_VERIFY(body->referBoxes().last()->isVisible());
    OrderPageHarness::tick(body->referBoxes().last());
    // The users lookup gives Sara as 4 and Omid as 5, so the last box stands for user 5.
    QTRY_COMPARE(page->controller()->referToUserIds(), QList<qint64>{5});

    // A request of the open form fails its renewal: the client signs out on its own.
    FakeServer &s = h.app->server;
    // Two refusals are needed: the 401 here makes the client try a renewal, and the 401 of the
    // renewal leaves it nothing but to sign out.
    s.setRoute("GET", api("/default-rates"), FakeReply::json(QJsonObject{}, 401));
    s.setRoute("POST", api("/auth/refresh"), FakeReply::json(QJsonObject{}, 401));
    s.setRoute("POST", api("/auth/logout"), FakeReply::json(QJsonObject{}));
    // Kept in a local so that the repository lives at least as long as the task started on it.
    const std::shared_ptr<SystemRepository> repository = ServerConnection::system();
    QCoro::Task<ApiResult<QVariant>> failing = repository->get(QStringLiteral("/default-rates"));
    QVERIFY(TestApp::run(std::move(failing)).isFailure());
    QTRY_VERIFY(Router::instance().history().isEmpty());
    QVERIFY(h.app->session()->drafts().holdsDraft());

    // The same user signs in again: the order opens with what was typed.
    h.app->signIn();
    QVERIFY(h.app->session()->drafts().reopen());
    QCOMPARE(Router::instance().currentRoute(), side.route);
    // page and body belong to the history that was cleared, so from here on only the newly opened
    // page is used.
    auto *again = qobject_cast<OrderFormPage *>(Router::instance().currentPage());
    QVERIFY(again);
    QTRY_VERIFY(again->body() && !again->showsLoading());
    OrderFormController *c = again->controller();
    // The draft comes back as a new order, not as a change to a stored one.
    QVERIFY(!c->isEdit());
    QCOMPARE(c->accountId(), std::optional<qint64>(44));
    QCOMPARE(c->currencyId(), std::optional<qint64>(2));
    QCOMPARE(c->referToUserIds(), QList<qint64>{5});
    QCOMPARE(again->body()->beneficiaryField()->lineEdit()->text(), QStringLiteral("Ali"));
    QCOMPARE(c->amountCtrl->text(), typedAmount);
    QCOMPARE(c->remarkCtrl->text(), QStringLiteral("kept"));
    QCOMPARE(again->body()->accountSelect()->valueLabel()->text(), QStringLiteral("Karim"));
    QTRY_VERIFY(h.snacks().contains(AppLocalizations::of().voucherDraftRestored()));
    // A draft is used up by reopening it, so it cannot be offered a second time.
    QVERIFY(!h.app->session()->drafts().holdsDraft());
}

// The page shows the order's dates in the language's digits; the body
// carries their display form as the server keeps it, in ASCII digits.
void TstOrderFormFlow::datesAreSentInTheirOwnForm()
{
    QFETCH(QString, language);
    QFETCH(int, calendar);
    QFETCH(QString, dateShow);
    QFETCH(QString, shown);
    // Language and calendar are set before the form opens, so it is built with them from the
    // start.
    app_language::use(language);
    app_language::useCalendar(calendar);
    // The data rows are taken by the languages, so both sides run inside one row. Each has its own
    // collection, which is why both can expect a count of 1.
    for (const bool pay : {true, false}) {
        const OrderSide side = sideOf(pay);
        FakeServer &s = h.app->server;
        s.setRoute("POST", side.collection, FakeReply::json(QJsonObject{{"id", 70}}));
        OrderFormPage *page = fillNewOrder(pay);
        QVERIFY(page);
        page->controller()->setDate(QStringLiteral("2024-03-24"));
        page->controller()->setValueDate(QStringLiteral("2024-03-24"));
        // The label is checked for the language's own form and the request below for dateShow; the
        // two may differ in their digits although they name the same day.
        QTRY_VERIFY2(page->body()->dateField()->valueLabel()->text().contains(shown),
                     qPrintable(page->body()->dateField()->valueLabel()->text()));
        QTest::mouseClick(saveButton(page->body()), Qt::LeftButton);
        QTRY_COMPARE(s.count("POST", side.collection), 1);
        const QJsonObject sent = s.requests("POST", side.collection).first().json().toObject();
        QCOMPARE(sent.value("date").toString(), QStringLiteral("2024-03-24"));
        QCOMPARE(sent.value("dateShow").toString(), dateShow);
        QCOMPARE(sent.value("valueDate").toString(), QStringLiteral("2024-03-24"));
        QCOMPARE(sent.value("valueDateShow").toString(), dateShow);
    }
}

QTEST_MAIN(TstOrderFormFlow)
#include "tst_order_form_flow.moc"
