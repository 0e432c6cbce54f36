// Each right of the administration pages that holds a control, key by key,
// against the dev server's data: refused alone (every other right given), its
// control is hidden; dimmed alone, it shows but is inert; either way no press
// of it (mouse, Space, Enter) writes, opens a sheet or leaves the page. Given
// alone (every other right refused, the page's menu key too), the control is
// offered and does its work: the controller asks the same key the control
// does. A card's buttons are pressed on the card, in a window narrow enough
// to show cards. The rights are answered key by key, and a key no permission
// table names fails the test.

#include "core/navigation/router.h"
#include "presentation/pages/system/branch_users/branch_users_controller.h"
#include "presentation/pages/system/branch_users/branch_users_page.h"
#include "presentation/pages/system/common/rate_feed/rate_feed_page.h"
#include "presentation/pages/system/confidential_accounts/confidential_accounts_controller.h"
#include "presentation/pages/system/confidential_accounts/confidential_accounts_page.h"
#include "presentation/pages/system/operational_currencies/operational_currencies_controller.h"
#include "presentation/pages/system/operational_currencies/operational_currencies_page.h"
#include "presentation/route_names/system_route_names.h"
#include "presentation/pages/system/trading_view_rates/trading_view_rates_controller.h"
#include "presentation/pages/system/trading_view_rates/trading_view_rates_page.h"
#include "presentation/widgets/list/record_list_area.h"
#include "presentation/widgets/page/permission_gate.h"
#include "presentation/widgets/sheets/system_confirm.h"
#include "presentation/widgets/fields/text_controller.h"
#include "api_path.h"
#include "dev_fixtures_window.h"
#include "permission_table.h"

#include <QAbstractButton>
#include <QJsonObject>
#include <QListView>
#include <QRegularExpression>
#include <QtTest>

#include <functional>

namespace {
// What a press of the control does with its right given.
enum class Effect {
    write, // sends the write named by `what` ("METHOD path pattern")
    route, // opens the route `what`
    sheet, // opens a sheet whose button `sheetSave` sends the write `what`
    shows, // shows the widget named `what`
};

// One right and the control it holds. Resource and action together are the key; the rest tells how
// to reach the control and how to know that its press worked. The test runs each entry at three
// levels, so an entry must fit all of them.
struct OwnRight
{
    const char *name;
    QString route;
    QString resource;
    QString action;
    // The control's object name, or the list's whose cards hold it.
    QString control;
    // The card button's id; empty for a control of its own.
    QString cardButton;
    Effect effect;
    // For a write or a sheet this is a regular expression. The closing $ matters: without it "POST
    // /exchange/rates/tradingview" would also accept the path that ends in "/tradingview/delete".
    QString what;
    // Sets up what the control acts on (a selection, a filled form).
    std::function<void(QWidget *page)> prepare = {};
    // The save button of the sheet the control opens.
    QString sheetSave = {};
    // Answers of its own, set before the page opens.
    std::function<void(FakeServer &)> serve = {};
};

// Turns an action on a page's controller into the prepare step of an entry. If the open page is of
// another type, or has no controller, nothing is done, and the checks that follow find the control
// without its selection or form.
template<typename Page, typename Act>
std::function<void(QWidget *)> onController(Act act)
{
    // The action is captured by copy, because the entry that holds it lives on in a static list.
    return [act](QWidget *page) {
        if (auto *typed = qobject_cast<Page *>(page); typed && typed->controller())
            act(typed->controller());
    };
}

const QList<OwnRight> &ownRights()
{
    using Oc = OperationalCurrenciesController;
    using Ca = ConfidentialAccountsController;
    // Built once, on the first call, and kept until the program ends. The data function hands over
    // positions in this list and the test keeps a reference into it, so both must see the same
    // list in the same order.
    static const QList<OwnRight> rights{
        {"currencies new currency", SystemRoutes::operationalCurrencies, "currencies", "create",
         "operationalCurrenciesNewCurrency", {}, Effect::route, SystemRoutes::createCurrency},
        {"currencies edit catalogue", SystemRoutes::operationalCurrencies, "currencies", "update",
         "operationalCurrenciesEditCatalog", {}, Effect::route, SystemRoutes::createCurrency,
         onController<OperationalCurrenciesPage>([](Oc *c) { c->selectCatalog(2); })},
        {"currencies delete", SystemRoutes::operationalCurrencies, "currencies", "delete",
         "operationalCurrenciesDelete", {}, Effect::write, "DELETE /currencies/3$",
         onController<OperationalCurrenciesPage>([](Oc *c) { c->selectOperational(3); })},
        {"currencies card edit", SystemRoutes::operationalCurrencies, "currencies", "update", "operationalItems",
         OperationalCurrenciesPage::editButton, Effect::sheet, "PUT /currencies/1$", {}, "operationalCurrencyEditSave"},
        {"opening balances lock", SystemRoutes::openingBalances, "accountEntryDocument", "lock",
         "openingBalancesLock", {}, Effect::write, "PATCH /trans/opening-balances/lock$"},
        {"opening balances unlock", SystemRoutes::openingBalances, "accountEntryDocument", "lock",
         "openingBalancesLock", {}, Effect::write, "PATCH /trans/opening-balances/unlock$", {}, {},
         [](FakeServer &server) {
             // The lock and unlock entries press the same control. A document served as locked
             // makes that press send the unlock.
             server.setRoute("GET", api("/trans/opening-balances"),
                             FakeReply::json(QJsonObject{{"document", QJsonObject{{"locked", true}, {"genSanad", "1"}}}}));
         }},
        {"opening balances delete document", SystemRoutes::openingBalances, "accountEntryDocument", "delete",
         "openingBalancesDeleteDocument", {}, Effect::write, "DELETE /trans/opening-balances$"},
        {"branch save", SystemRoutes::branchSettings, "branchSettings", "update", "branchSave", {}, Effect::write,
         "PUT /branches/1$"},
        {"branch activate", SystemRoutes::branchSettings, "branchSettings", "update", "branchActivate", {},
         Effect::write, "PATCH /branches/1/account-status$", {}, {},
         [](FakeServer &server) {
             // The branch's ledger account, inactive.
             const QJsonObject branch{{"id", 1}, {"aid", 91}, {"name", "Central branch"}, {"code", "01"},
                                      {"account", QJsonObject{{"number", "1101"}, {"active", false}}}};
             // Both reads of the branch get the same body, so the account is inactive whichever of
             // them the page goes by.
             server.setRoute("GET", api("/branches/current"), FakeReply::json(branch));
             server.setRoute("GET", api("/branches/1/full"), FakeReply::json(branch));
         }},
        {"branch deactivate", SystemRoutes::branchSettings, "branchSettings", "update", "branchDeactivate", {},
         Effect::write, "PATCH /branches/1/account-status$"},
        {"users new user", SystemRoutes::branchUsers, "branchUsers", "create", "branchUsersNewUser", {},
         Effect::route, SystemRoutes::userForm},
        {"users card edit", SystemRoutes::branchUsers, "branchUsers", "update", "branchUsersList",
         BranchUsersPage::editButton, Effect::route, SystemRoutes::userForm},
        {"users card permissions", SystemRoutes::branchUsers, "branchUsers", "update", "branchUsersList",
         BranchUsersPage::permissionsButton, Effect::route, SystemRoutes::userPermissions},
        {"trading view add", SystemRoutes::tradingView, "tradingViewRates", "create", "tradingViewAdd", {},
         Effect::write, "POST /exchange/rates/tradingview$",
         onController<TradingViewRatesPage>([](TradingViewRatesController *c) {
             // The form is filled in full, so that the press on Add has a mapping to send.
             c->setCurrencyId(1);
             c->setCounterCurrencyId(5);
             c->setExchangeSymbol(QStringLiteral("FX_IDC"));
             c->symbolText()->setText(QStringLiteral("USDIRR"));
         })},
        {"trading view card save", SystemRoutes::tradingView, "tradingViewRates", "update", "tradingViewRows",
         RateFeedPage::editButton, Effect::sheet, "POST /exchange/rates/tradingview/update$", {}, "tradingViewEditSave"},
        {"trading view card delete", SystemRoutes::tradingView, "tradingViewRates", "delete", "tradingViewRows",
         RateFeedPage::deleteButton, Effect::write, "POST /exchange/rates/tradingview/delete$"},
        {"confidential card users", SystemRoutes::confidentialAccounts, "hiddenAccounts", "update",
         "confidentialAccountsList", ConfidentialAccountsPage::usersButton, Effect::shows, "confidentialAccountsEditor"},
        {"confidential card delete", SystemRoutes::confidentialAccounts, "hiddenAccounts", "delete",
         "confidentialAccountsList", ConfidentialAccountsPage::deleteButton, Effect::write,
         "DELETE /hidden-accounts/3101$"},
        {"confidential users of the selected", SystemRoutes::confidentialAccounts, "hiddenAccounts", "update",
         "confidentialAccountsUsersAction", {}, Effect::shows, "confidentialAccountsEditor",
         onController<ConfidentialAccountsPage>([](Ca *c) { c->selectRow(3101); })},
        {"confidential delete the selected", SystemRoutes::confidentialAccounts, "hiddenAccounts", "delete",
         "confidentialAccountsDeleteAction", {}, Effect::write, "DELETE /hidden-accounts/3101$",
         onController<ConfidentialAccountsPage>([](Ca *c) { c->selectRow(3101); })},
    };
    return rights;
}

// Searches, balances, exports and reports read with POST; every other POST,
// and every PUT, PATCH or DELETE, writes. Paths without the API prefix.
QStringList writesOf(const FakeServer &server)
{
    // A word counts only as a whole path segment: "/search" or "/search/5" is a read, but
    // "opening-balances" is not taken for "balances", since a slash must stand before the word.
    static const QRegularExpression reads(QStringLiteral("/(search|balances|exports|preview|reports|auth)(/|$)"));
    QStringList writes;
    for (const RecordedRequest &request : server.requests()) {
        const bool write = request.method == "PUT" || request.method == "PATCH" || request.method == "DELETE"
                           || (request.method == "POST" && !reads.match(request.path).hasMatch());
        // The prefix is cut by its length, so a recorded PUT reads "PUT /branches/1", the form the
        // patterns of the entries are written in.
        if (write)
            writes << QString::fromLatin1(request.method) + QLatin1Char(' ') + request.path.mid(api("").size());
    }
    return writes;
}

// Only visible ones count, since a dialog that was closed can still exist as a hidden top-level
// widget.
QList<QDialog *> openDialogs()
{
    QList<QDialog *> open;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (auto *dialog = qobject_cast<QDialog *>(w); dialog && dialog->isVisible())
            open << dialog;
    }
    return open;
}

// Looks at the first card alone, the same one press() clicks. Null means that the card does not
// carry the button, which the test reads as hidden.
const RecordCardButton *cardButtonOf(const RecordListArea *list, const QString &id)
{
    for (const RecordCardButton &button : list->cards()->card(0).buttons) {
        if (button.id == id)
            return &button;
    }
    return nullptr;
}
} // namespace

class TstSystemRights : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(window.open()); }
    // The window is shared by all rows; reset() prepares it for the next one and gives an error
    // text, empty when it succeeded.
    void init()
    {
        const QString error = window.reset();
        QVERIFY2(error.isEmpty(), qPrintable(error));
    }
    void cleanup() { window.cleanup(); }
    void cleanupTestCase() { window.close(); }

    void eachRightHoldsItsOwnControl_data();
    void eachRightHoldsItsOwnControl();

private:
    bool open(const QString &route);
    bool settle();
    void answerConfirmations();
    void press(const OwnRight &own, bool once);

    DevFixturesWindow window;
    // Guarded, because a press that leaves the page can delete it.
    QPointer<QWidget> m_page;
};

// The replies the page waits for are in, and what they started has run.
bool TstSystemRights::settle()
{
    // A reply can make the page send more requests, so one look is not enough. A round ends the
    // wait only if nothing is in flight and the number of requests did not grow: going from 4 to 6
    // means another round. After 20 rounds, or 5 seconds with a reply still missing, the page
    // counts as not settled.
    for (int round = 0; round < 20; ++round) {
        const qsizetype before = window.app().server.requests().size();
        if (!window.app().requestBarrier())
            return false;
        if (!TestApp::requestsInFlight() && window.app().server.requests().size() == before)
            return true;
        if (!QTest::qWaitFor([] { return !TestApp::requestsInFlight(); }, 5000))
            return false;
    }
    return false;
}

// Opens the route as the only page and waits until it is ready. False means that the route was
// refused, there is no page, the window did not become active or the requests did not end.
bool TstSystemRights::open(const QString &route)
{
    if (!Router::instance().offAllNamed(route))
        return false;
    m_page = Router::instance().currentPage();
    // Key presses and focus depend on the active window, so the window is activated and this is
    // waited for before anything is pressed.
    window.root().activateWindow();
    return m_page && QTest::qWaitForWindowActive(&window.root()) && settle();
}

// Yes to every question a press asked: a write that gets this far is sent.
void TstSystemRights::answerConfirmations()
{
    // An answer can bring up a further question, so the dialogs are looked through again after
    // each answer, up to three times. A round that finds none ends it.
    for (int round = 0; round < 3; ++round) {
        bool answered = false;
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (auto *confirm = qobject_cast<ConfirmDialog *>(w); confirm && confirm->isVisible()) {
                QTest::mouseClick(confirm->confirmButton(), Qt::LeftButton);
                answered = true;
            }
        }
        if (!answered)
            return;
        QVERIFY(settle());
    }
}

// The control pressed by the mouse, then (unless once) by Space and Enter
// while the page is still there; a card button by the mouse on its card.
void TstSystemRights::press(const OwnRight &own, bool once)
{
    if (!own.cardButton.isEmpty()) {
        auto *list = m_page->findChild<RecordListArea *>(own.control);
        QVERIFY(list);
        // The rectangle is invalid when the card does not show the button. Then nothing is
        // clicked, and the test goes on to check that nothing happened.
        const QRect at = list->buttonRect(0, own.cardButton);
        if (at.isValid())
            QTest::mouseClick(list->view()->viewport(), Qt::LeftButton, {}, at.center());
        QVERIFY(settle());
        answerConfirmations();
        return;
    }
    QWidget *control = m_page->findChild<QWidget *>(own.control);
    QVERIFY(control);
    // The named control may be the button itself or a widget around it; in the second case its
    // first inner button is pressed.
    auto *button = qobject_cast<QAbstractButton *>(control);
    if (!button)
        button = control->findChild<QAbstractButton *>();
    QVERIFY(button);
    // The press may delete the button along with its page, so it is checked again before the keys
    // are used.
    const QPointer<QAbstractButton> target(button);
    // A control hidden by its right cannot be pressed by the user, so there is nothing more to
    // try.
    if (!target->isVisible())
        return;
    QTest::mouseClick(target, Qt::LeftButton);
    QVERIFY(settle());
    answerConfirmations();
    // With the right given, a second press could send a second write, while the test accepts
    // exactly one.
    if (once)
        return;
    // The keys stop as soon as the page is left or a dialog stays open. That state is kept as it
    // is for the checks after the press, which then report it.
    for (Qt::Key key : {Qt::Key_Space, Qt::Key_Return}) {
        if (!target || !target->isVisible() || Router::instance().currentPage() != m_page || !openDialogs().isEmpty())
            return;
        // The button takes the focus as it would from the Tab key, and then gets the key.
        target->setFocus(Qt::TabFocusReason);
        QTest::keyClick(target, key);
        QVERIFY(settle());
        answerConfirmations();
    }
}

// The column carries a position in ownRights() and not the entry itself. Each entry gives three
// rows, so its 20 entries make 60, and the row's name tells the control and the level: 2 refused,
// 1 dimmed, 0 given.
void TstSystemRights::eachRightHoldsItsOwnControl_data()
{
    QTest::addColumn<int>("right");
    QTest::addColumn<int>("level");
    for (qsizetype i = 0; i < ownRights().size(); ++i) {
        const OwnRight &right = ownRights().at(i);
        QTest::addRow("%s: refused alone", right.name) << int(i) << 2;
        QTest::addRow("%s: dimmed alone", right.name) << int(i) << 1;
        QTest::addRow("%s: given alone", right.name) << int(i) << 0;
    }
}

void TstSystemRights::eachRightHoldsItsOwnControl()
{
    QFETCH(int, right);
    QFETCH(int, level);
    const OwnRight &own = ownRights().at(right);
    const bool onCard = !own.cardButton.isEmpty();
    // Cards below the table width; the wide table keeps a row's buttons in its menu.
    window.root().resize(onCard ? QSize(860, 800) : QSize(1280, 800));
    // At level 0 this one right is given and the others refused; at levels 1 and 2 it is the other
    // way round, and the level is how this one is refused.
    const PermissionTable rights = level == 0 ? PermissionTable::only(own.resource, own.action)
                                              : PermissionTable::allBut(own.resource, own.action, level);
    // The rights and the special answers must be in place before open(), because the page asks for
    // both while it opens.
    rights.install();
    if (own.serve)
        own.serve(window.app().server);
    QVERIFY(open(own.route));
    if (own.prepare) {
        // Done after the page has settled, since a selection needs the loaded rows. What the
        // selection itself requests is waited for before the control is judged.
        own.prepare(m_page);
        QVERIFY(settle());
    }
    // Without this check an entry with a wrong key could still pass: a control that is hidden for
    // some other reason looks the same as one hidden by its right.
    QVERIFY2(rights.wasAsked(own.resource, own.action), "the page never asked for the right");

    bool shown = false;
    bool acts = false;
    if (onCard) {
        auto *list = m_page->findChild<RecordListArea *>(own.control);
        QVERIFY2(list, qPrintable(own.control));
        // The narrower window switches the list to cards during layout, so the change is waited
        // for. At least one card is needed, as the first one is examined and pressed.
        QTRY_VERIFY(list->isShowingCards());
        QVERIFY(list->cards()->rowCount() > 0);
        const RecordCardButton *button = cardButtonOf(list, own.cardButton);
        // The button must be in the card's list and also have a place on the card; whether it acts
        // is a separate question, answered by its enabled flag.
        shown = button && list->buttonRect(0, own.cardButton).isValid();
        acts = button && button->enabled;
    } else {
        QWidget *control = m_page->findChild<QWidget *>(own.control);
        QVERIFY2(control, qPrintable(own.control));
        shown = control->isVisibleTo(m_page);
        acts = PermissionGate::allows(control);
    }
    if (level == 2)
        QVERIFY2(!shown, "the right refused, its control shows");
    else if (level == 1)
        QVERIFY2(shown && !acts, "the right dimmed, its control acts");
    else
        QVERIFY2(shown && acts, "the right given, its control is not offered");

    // Refused and dimmed controls get all the presses, mouse and keys. A given one is pressed
    // once, so that its effect can be counted.
    press(own, level == 0);
    const QStringList writes = writesOf(window.app().server);
    if (level != 0) {
        QVERIFY2(writes.isEmpty(), qPrintable(writes.join(QStringLiteral(", "))));
        QVERIFY2(openDialogs().isEmpty(), "a press opened a sheet");
        QCOMPARE(Router::instance().currentPage(), m_page.data());
        // An editor opened inside the page is neither a write, a dialog nor a change of page, so
        // the checks above would miss it. The widget has to exist and be hidden.
        if (own.effect == Effect::shows) {
            auto *shownWidget = m_page->findChild<QWidget *>(own.what);
            QVERIFY(shownWidget && !shownWidget->isVisible());
        }
        return;
    }
    if (own.effect == Effect::sheet) {
        QTRY_COMPARE(openDialogs().size(), 1);
        auto *save = openDialogs().first()->findChild<QAbstractButton *>(own.sheetSave);
        QVERIFY2(save, qPrintable(own.sheetSave));
        // Opening the sheet must not write yet; only its save button does. This also makes sure
        // that the write found below comes from that button.
        QVERIFY(writesOf(window.app().server).isEmpty());
        QTest::mouseClick(save, Qt::LeftButton);
        QVERIFY(settle());
    }
    switch (own.effect) {
    case Effect::write:
    case Effect::sheet: {
        // A sheet is judged like a direct write from here on, because its save button has been
        // pressed by now.
        const QStringList sent = writesOf(window.app().server);
        const QRegularExpression expected(own.what);
        // An invalid pattern matches nothing and would look like a missing write, so it is
        // reported on its own.
        QVERIFY2(expected.isValid(), qPrintable(own.what));
        // Exactly one write is accepted: a second one fails the row even if the first fits. For
        // the currency delete, "DELETE /currencies/3" alone passes.
        QVERIFY2(sent.size() == 1 && expected.match(sent.first()).hasMatch(),
                 qPrintable(QStringLiteral("sent: %1").arg(sent.join(QStringLiteral(", ")))));
        break;
    }
    case Effect::route:
        QTRY_COMPARE(Router::instance().currentRoute(), own.what);
        break;
    case Effect::shows: {
        auto *shownWidget = m_page->findChild<QWidget *>(own.what);
        QVERIFY(shownWidget);
        QTRY_VERIFY(shownWidget->isVisible());
        break;
    }
    }
}

QTEST_MAIN(TstSystemRights)
#include "tst_system_rights.moc"
