// The transfer-to-account form opened through its route, over the real HTTP
// stack and the fake server, driven through its widgets.

#include "core/error_hooks.h"
#include "core/navigation/router.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/transfers/transfer_to_account/transfer_field_set.h"
#include "presentation/pages/transfers/transfer_to_account/transfer_fee_total_banner.h"
#include "presentation/pages/transfers/transfer_to_account/transfer_party_block.h"
#include "presentation/pages/transfers/transfer_to_account/transfer_to_account_controller.h"
#include "presentation/pages/transfers/transfer_to_account/transfer_to_account_form_body.h"
#include "presentation/pages/transfers/transfer_to_account/transfer_to_account_page.h"
#include "presentation/route_names/transfers_route_names.h"
#include "presentation/shared/voucher/voucher_frame_bar.h"
#include "presentation/shared/voucher/voucher_save_bar.h"
#include "presentation/shared/cash_cheque/cc_row_picker_sheet.h"
#include "presentation/shared/fields/amount_field.h"
#include "presentation/shared/fields/lookup_select.h"
#include "presentation/shared/transfers/transfer_picker_sheet.h"
#include "presentation/widgets/custom_button.h"
#include "presentation/widgets/fields/flag_controller.h"
#include "presentation/widgets/fields/ops_choice_bar.h"
#include "presentation/widgets/fields/system_dropdown.h"
#include "presentation/widgets/fields/system_switch_tile.h"
#include "presentation/widgets/fields/toggle_switch.h"
#include "presentation/widgets/fields/text_controller.h"
#include "presentation/widgets/list/record_list_area.h"
#include "presentation/widgets/ltr_isolate.h"
#include "presentation/widgets/overlays/snack_bar_host.h"
#include "presentation/widgets/page/permission_gate.h"
#include "presentation/widgets/page/system_accordion.h"
#include "presentation/widgets/utils.h"
#include "app_routes.h"
#include "sheet_test_helpers.h"
#include "test_app.h"

#include <algorithm>

#include <QApplication>
#include <QComboBox>
#include <QGraphicsEffect>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QToolButton>
#include <QtTest>

#include <memory>

namespace {
using Controller = TransferToAccountController;

// These paths are built before main runs, so nothing here can depend on the test app. The first
// three are where a create is posted, one per mode of the form. The fourth is the look-up for a
// transaction number already in use.
const QString partnersPath = api(QStringLiteral("/account-transfers/partners"));
const QString assetsPath = api(QStringLiteral("/account-transfers/assets"));
const QString unknownPath = api(QStringLiteral("/account-transfers/unknown"));
const QString numbersPath = api(QStringLiteral("/account-transfer-orders/search/numbers"));

// Used for both reading and deleting a voucher. An update goes to a path with the mode in it
// instead, such as /account-transfers/partners/58.
QString byId(qint64 id)
{
    return api(QStringLiteral("/account-transfers/%1").arg(id));
}

// Sends the bytes exactly as written, so a case can answer with shapes the form must cope with: an
// amount as the text "1,250.5", or a bare 88 instead of an object.
FakeReply jsonText(const QByteArray &body, int status = 200)
{
    return FakeReply::raw(body, status, "application/json");
}

QJsonObject jsonOf(const QByteArray &text)
{
    return QJsonDocument::fromJson(text).object();
}

// Finds a picker by its title because the cheque flow shows two sheets of this same class one
// after the other. A null result means not open yet, which lets callers poll it with QTRY_VERIFY.
CcRowPickerSheet *openRowSheet(const QString &title)
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        auto *sheet = qobject_cast<CcRowPickerSheet *>(w);
        // A sheet that is closing can still be among the top-level widgets, so only a visible one
        // counts.
        if (sheet && sheet->isVisible() && sheet->titleLabel()->text() == title)
            return sheet;
    }
    return nullptr;
}
} // namespace

// Each case opens the page through the router into one shared root window, works its widgets, and
// then checks both the controller's state and the requests the fake server recorded. The app and
// the root window last for the whole run. The page, the server's routes and the snack spy belong
// to a single case.
class TstTransferToAccount : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Number texts such as "1,250.5" depend on the locale's separators, so it is fixed before
        // any widget exists and the machine's own setting cannot change the results.
        QLocale::setDefault(QLocale(QStringLiteral("en_US")));
        m_app = std::make_unique<TestApp>();
        // The routes need a host widget to put pages in. It is shown at a real size because
        // isVisible() is false for children of a hidden window and the list clicks aim at laid-out
        // rows.
        attachAppRoutes(m_root, QSize(1000, 900));
        m_root.show();
        // Must run before the first init(), which attaches its spy to the host's instance.
        Utils::installSnackBarHost(&m_root);
    }
    void init();
    void cleanup()
    {
        // A save's next voucher or a reload still on its way would answer
        // into the next case, its snack counted there.
        QTRY_VERIFY(!TestApp::requestsInFlight());
        // Sheets go before the router drops the page, so none is left standing over a page that no
        // longer exists.
        sheet_test::closeAll();
        Router::instance().clear();
        // The look-up is global, so a level set by the delete case would otherwise still apply to
        // the cases after it.
        PermissionGate::setLevelLookup({});
    }
    // Ends the test app explicitly while the root window is still alive. Left to the destructor,
    // members go in reverse order and the window would be destroyed first.
    void cleanupTestCase() { m_app.reset(); }

    // Qt Test runs the private slots in the order declared here and pairs each _data slot with the
    // test of the same name, running init() and cleanup() around every row.
    void opensTheRoutesVoucher_data();
    void opensTheRoutesVoucher();
    void newVoucherCurrencies();
    void partnersFeeAccountsAndReason();
    void assetsNeedACheque();
    void unknownDepositAssignment_data();
    void unknownDepositAssignment();
    void unknownChipDismissed();
    void lockedAndPendingRecords();
    void createdVoucherThenNew_data();
    void createdVoucherThenNew();
    void unansweredCreateAsksFirst();
    void duplicateCheckHoldsTheSave();
    void partnersLabelsAndTotals();
    void deleteFollowsItsPermission_data();
    void deleteFollowsItsPermission();

private:
    // Gives null when the route is refused, the page is of another type or loading does not
    // finish, so callers wrap it in QVERIFY before touching m_page.
    TransferToAccountPage *open(const QVariantMap &arguments = {});
    // Looks up the field set of the current mode on every call. A pointer kept across a mode
    // change may belong to the set of the earlier mode, and a call before open() has succeeded
    // would go through a null page.
    TransferFieldSet *set() const { return m_page->body()->currentFieldSet(); }
    void pressSave();
    void pressRefusedSave();
    QStringList snacks() const;
    // Returns false instead of failing by itself, so the QVERIFY around the call reports the line
    // of the case that asked for the choice.
    static bool choose(SystemSearchSelect *select, const QString &text);
    // Moves the reason dropdown with the arrow keys, as the user does.
    bool chooseReason(const QString &text);
    static void type(SystemTextField *field, const QString &text);

    std::unique_ptr<TestApp> m_app;
    QWidget m_root;
    // Made anew in init(), so snacks() reports only what was shown during the current case.
    std::unique_ptr<QSignalSpy> m_snacks;
    // Does not own the page. It turns null by itself once the router has destroyed it, which keeps
    // one case from reaching the page of another.
    QPointer<TransferToAccountPage> m_page;
};

// Sets up the answers a plain voucher needs. A case that wants a different answer sets the same
// route again before the request goes out.
void TstTransferToAccount::init()
{
    // Comes first because the cases count requests from zero, and because a reset after the lines
    // below would undo the routes they set.
    m_app->server.reset();
    m_app->signIn();
    Utils::resetForTest();
    FakeServer &s = m_app->server;
    // The order matters: a new voucher starts with the first currency, so USD, id 2, is the
    // default the cases expect, and EUR, id 3, is the change they make.
    s.setRoute("GET", api("/currencies"), jsonText(R"([{"id":2,"symbol":"USD"},{"id":3,"symbol":"EUR"}])"));
    // Ali and Sara serve as ordinary parties. Bank and Cash box are the two accounts with a
    // lagerId of 21, which the assets mode offers. Suspense is there to be matched by name from an
    // unknown deposit.
    s.setRoute("GET", api("/ac-tables"),
               jsonText(R"([{"id":10,"name":"Ali"},{"id":11,"name":"Sara"},{"id":20,"name":"Bank","lagerId":21},)"
                        R"({"id":30,"name":"Cash box","lagerId":21},{"id":1020,"name":"Suspense","detailId":"1020"}])"));
    s.setRoute("POST", api("/trans/search/account-balance"), FakeReply::json(QJsonArray{}));
    s.setRoute("GET", api("/document-creators/*"), FakeReply::json(QJsonObject{}));
    // An empty answer means the transaction number is not in use, so a save goes on without a
    // question unless a case overrides this route.
    s.setRoute("POST", numbersPath, FakeReply::json(QJsonArray{}));
    m_snacks = std::make_unique<QSignalSpy>(SnackBarHost::instance(), &SnackBarHost::shown);
}

// Opens the form as the app does, by route name and arguments, so that reading the arguments is
// tested along with the page.
TransferToAccountPage *TstTransferToAccount::open(const QVariantMap &arguments)
{
    if (!Router::instance().toNamed(TransfersRoutes::transferToAccount, arguments))
        return nullptr;
    m_page = qobject_cast<TransferToAccountPage *>(Router::instance().currentPage());
    // The body exists only some time after the page does, and loading may go on after that.
    // Waiting for both lets a case read fields and currencies at once, without waits of its own.
    if (!m_page || !QTest::qWaitFor([this] { return m_page->body() != nullptr && !m_page->showsLoading(); }))
        return nullptr;
    return m_page;
}

void TstTransferToAccount::pressSave()
{
    // After a save the form may still be making the next voucher ready.
    CustomButton *save = nullptr;
    // The condition is evaluated again on every try, so the button is looked up afresh and a body
    // not yet built simply counts as not ready. A click on a disabled button would be ignored
    // without any error.
    QTRY_VERIFY((save = m_page->body() ? m_page->body()->actions()->findChild<CustomButton *>(QStringLiteral("ccSave"))
                                       : nullptr)
                && save->button()->isEnabled());
    QTest::mouseClick(save->button(), Qt::LeftButton);
}

// A voucher that may not change now: Save is there but not offered, and a
// press writes nothing (the balance look-ups, also POSTs, may come and go).
void TstTransferToAccount::pressRefusedSave()
{
    auto *save = m_page->body()->actions()->findChild<CustomButton *>(QStringLiteral("ccSave"));
    QVERIFY(save);
    QVERIFY(!save->button()->isEnabled());
    // Counts requests other than GET under /account-transfers. The number check is left out too:
    // its path continues "account-transfer-orders", which does not start with "account-transfers".
    const auto writes = [this] {
        const QList<RecordedRequest> all = m_app->server.requests();
        return std::count_if(all.cbegin(), all.cend(), [](const RecordedRequest &r) {
            return r.method != "GET" && r.path.startsWith(api(QStringLiteral("/account-transfers")));
        });
    };
    // A count from before the press is needed because some cases have already posted a create by
    // then. The press must add nothing to it.
    const auto before = writes();
    QTest::mouseClick(save->button(), Qt::LeftButton);
    // A request set off by the press would reach the server a little later. Without the barrier
    // the second count could be taken too early and pass for the wrong reason.
    QVERIFY(m_app->requestBarrier());
    QCOMPARE(writes(), before);
}

QStringList TstTransferToAccount::snacks() const
{
    QStringList out;
    // Each recorded emission is a list of the signal's arguments, and the message text is the
    // first of them.
    for (const QList<QVariant> &call : *m_snacks)
        out << call.first().toString();
    return out;
}

// Picks the first row whose whole text equals the one asked for. A text that is not listed leaves
// the sheet open and returns false; cleanup() closes it.
bool TstTransferToAccount::choose(SystemSearchSelect *select, const QString &text)
{
    if (!select)
        return false;
    SearchSelectSheet *sheet = select->openSheet();
    if (!sheet || !QTest::qWaitFor([sheet] { return sheet->isVisible(); }))
        return false;
    for (int i = 0; i < sheet->list()->count(); ++i) {
        QListWidgetItem *item = sheet->list()->item(i);
        if (item->text() == text) {
            // Item rectangles are in the viewport's coordinates, so the click has to go to the
            // viewport and not to the list widget around it.
            QTest::mouseClick(sheet->list()->viewport(), Qt::LeftButton, {}, sheet->list()->visualItemRect(item).center());
            return true;
        }
    }
    return false;
}

bool TstTransferToAccount::chooseReason(const QString &text)
{
    QComboBox *combo = set()->reasonDropdown()->comboBox();
    // findText gives -1 for a missing text. Returning here keeps the loop below from pressing Up
    // towards an index that can never be reached.
    const int target = combo->findText(text);
    if (target < 0)
        return false;
    combo->setFocus();
    // Goes one entry per key, so from index 2 to index 0 takes two Up presses. The limit of eight
    // ends the loop when the dropdown does not react to keys, and the comparison after it then
    // returns false.
    for (int step = 0; step < 8 && combo->currentIndex() != target; ++step)
        QTest::keyClick(combo, combo->currentIndex() < target ? Qt::Key_Down : Qt::Key_Up);
    return combo->currentIndex() == target;
}

void TstTransferToAccount::type(SystemTextField *field, const QString &text)
{
    field->lineEdit()->setFocus();
    // With everything selected, the first key replaces the old text, so typing 58 over 57 gives 58
    // and not 5758.
    field->lineEdit()->selectAll();
    // Typing an empty string sends no key at all and would leave the old text standing, so
    // clearing a field needs a real Delete on the selection.
    if (text.isEmpty())
        QTest::keyClick(field->lineEdit(), Qt::Key_Delete);
    else
        QTest::keyClicks(field->lineEdit(), text);
}

// The loaded column holds the path that must be read, or nothing when no voucher may be fetched.
// The failed column tells a refused argument apart from a plain new voucher, since neither one
// sends a read.
void TstTransferToAccount::opensTheRoutesVoucher_data()
{
    QTest::addColumn<QVariantMap>("arguments");
    QTest::addColumn<QString>("loaded"); // empty: a new voucher
    QTest::addColumn<bool>("failed");
    QTest::newRow("number") << QVariantMap{{"number", 57}} << byId(57) << false;
    QTest::newRow("voucherNo") << QVariantMap{{"voucherNo", 57}} << byId(57) << false;
    // When both names are given, number wins: 57 is read and 9 is ignored.
    QTest::newRow("number first") << QVariantMap{{"number", 57}, {"voucherNo", 9}} << byId(57) << false;
    // Zero is not a voucher number. It opens an empty form, just as passing no argument does.
    QTest::newRow("zero") << QVariantMap{{"number", 0}} << QString() << false;
    QTest::newRow("none") << QVariantMap{} << QString() << false;
    // Not taken by the binding; the controller reports it as the page's load error.
    QTest::newRow("text") << QVariantMap{{"number", "15"}} << QString() << true;
}

void TstTransferToAccount::opensTheRoutesVoucher()
{
    QFETCH(QVariantMap, arguments);
    QFETCH(QString, loaded);
    QFETCH(bool, failed);
    // The wildcard answers any id with voucher 57, so a read of the wrong id would still look
    // right on the form. That is why the path is compared as well.
    m_app->server.setRoute("GET", api("/account-transfers/*"),
                           jsonText(R"({"id":57,"mode":0,"debitAid":10,"creditAid":11,"cry":2,"amount":"100"})"));
    QVERIFY(open(arguments));
    Controller *c = m_page->controller();
    QList<RecordedRequest> gets;
    for (const RecordedRequest &request : m_app->server.requests()) {
        if (request.method == "GET" && request.path.startsWith(api("/account-transfers/")))
            gets << request;
    }
    // Exactly one read is expected for an existing voucher. A second one would mean the page loads
    // twice on opening.
    QCOMPARE(gets.size(), loaded.isEmpty() ? 0 : 1);
    QCOMPARE(c->readOnly(), !loaded.isEmpty());
    QCOMPARE(c->isEdit(), !loaded.isEmpty());
    // The error line may show only in the row with the text argument. This row enters neither
    // branch below, as it has no loaded voucher and no promise about the fields.
    QCOMPARE(!m_page->body()->errorLine()->isHidden(), failed);
    if (!loaded.isEmpty()) {
        QCOMPARE(gets.first().path, loaded);
        // An existing voucher opens for reading only, so both its fields and the choice of mode
        // are closed until Edit is pressed.
        QVERIFY(!set()->isEnabled());
        QVERIFY(!m_page->body()->modeBar()->isEnabled());
        QCOMPARE(m_page->body()->chromeBar()->numberField()->lineEdit()->text(), QStringLiteral("57"));
    } else if (!failed) {
        QVERIFY(set()->isEnabled());
        // Nothing was chosen, so this is the first entry of the currency list, id 2.
        QCOMPARE(c->fields(Controller::partners).cry, std::optional<qint64>(2));
    }
}

void TstTransferToAccount::newVoucherCurrencies()
{
    QVERIFY(open());
    Controller *c = m_page->controller();
    // All three modes get the default at the start, not just the one on screen, so changing the
    // mode never shows an empty currency.
    for (int mode : {0, 1, 2})
        QCOMPARE(c->fields(mode).cry, std::optional<qint64>(2));
    for (int fee = 0; fee < 4; ++fee)
        QCOMPARE(c->fee(fee).cry, std::optional<qint64>(2));
    // A first-party fee currency chosen by hand gives way to a new transfer currency.
    type(set()->amountField(), QStringLiteral("100"));
    QVERIFY(choose(set()->feeSelects().at(0), QStringLiteral("USD")));
    QVERIFY(choose(set()->currencySelect(), QStringLiteral("EUR")));
    QTRY_COMPARE(c->fields(Controller::partners).cry, std::optional<qint64>(3));
    for (int fee = 0; fee < 4; ++fee)
        QCOMPARE(c->fee(fee).cry, std::optional<qint64>(3));
    // Each mode keeps its own currency. Choosing EUR among partners must leave the assets mode at
    // USD.
    QCOMPARE(c->fields(Controller::assets).cry, std::optional<qint64>(2));
}

void TstTransferToAccount::partnersFeeAccountsAndReason()
{
    m_app->server.setRoute("POST", partnersPath, FakeReply::json(QJsonObject{{"id", 88}}));
    m_app->server.setRoute("GET", byId(88), jsonText(R"({"id":88,"mode":0})"));
    // The route can fill an account in advance. Id 20 is expected as the credit account before
    // anything is clicked, and it also becomes the account of the second party's fees.
    QVERIFY(open({{"creditAid", 20}}));
    Controller *c = m_page->controller();
    QCOMPARE(c->fields(Controller::partners).creditAid, std::optional<qint64>(20));
    QVERIFY(choose(set()->firstParty()->select(), QStringLiteral("Ali")));
    // The second choice is deliberate. The debit account follows it to Sara, 11, while the first
    // party's fee accounts stay at Ali, 10, the account chosen first. The body below checks both.
    QVERIFY(choose(set()->firstParty()->select(), QStringLiteral("Sara")));
    QTRY_COMPARE(c->fields(Controller::partners).debitAid, std::optional<qint64>(11));
    // The comma only groups digits. It must be gone when the amount is sent as the number 1250.5.
    type(set()->amountField(), QStringLiteral("1,250.5"));
    // Account request: the fees go as 0, their currencies and accounts still go.
    QVERIFY(chooseReason(QStringLiteral("Account request")));
    QTRY_COMPARE(c->fields(Controller::partners).reason, 0);
    // Set through the controller because the fee fields cannot be typed in under this reason.
    // Amounts left in them must not reach the server.
    c->fee(Controller::expense).amount->setText(QStringLiteral("9"));
    c->fee(Controller::revenue2).percent->setText(QStringLiteral("2"));
    pressSave();
    QTRY_COMPARE(m_app->server.requests("POST", partnersPath).size(), 1);
    const QJsonObject body = m_app->server.requests("POST", partnersPath).first().json().toObject();
    QCOMPARE(body.value("amount").toDouble(), 1250.5);
    QCOMPARE(body.value("debitAid").toInt(), 11);
    QCOMPARE(body.value("creditAid").toInt(), 20);
    QCOMPARE(body.value("expenseAid").toInt(), 10);
    QCOMPARE(body.value("revenueAid").toInt(), 10);
    // The second party's fees take their account from the credit side, which came in through the
    // route as 20.
    QCOMPARE(body.value("expense2Aid").toInt(), 20);
    QCOMPARE(body.value("revenue2Aid").toInt(), 20);
    // The default of -1 makes a missing key fail. With a default of 0, a fee left out of the body
    // would look the same as one sent as 0.
    for (const char *key : {"expense", "expensePrcnt", "revenue", "revenuePrcnt", "expense2", "expense2Prcnt",
                            "revenue2", "revenue2Prcnt"})
        QCOMPARE(body.value(QLatin1String(key)).toDouble(-1), 0.0);
    for (const char *key : {"expenseCry", "revenueCry", "expense2Cry", "revenue2Cry"})
        QCOMPARE(body.value(QLatin1String(key)).toInt(), 2);
    QCOMPARE(body.value("reason").toInt(), 0);
    QCOMPARE(body.value("period").toInt(), 1);
    QCOMPARE(body.value("brid").toInt(), 3);
    QCOMPARE(body.value("isPending").toInt(-1), 0);
    QVERIFY(body.value("secretDesc").toBool());
    // The three values must come from one moment. Reading the clock separately for each could let
    // them differ around a change of second or day.
    QCOMPARE(body.value("datetime").toString(), body.value("date").toString() + u'T' + body.value("time").toString());
}

void TstTransferToAccount::assetsNeedACheque()
{
    m_app->server.setRoute("POST", assetsPath, FakeReply::json(QJsonObject{{"id", 5}}));
    m_app->server.setRoute("GET", byId(5), jsonText(R"({"id":5,"mode":1})"));
    // One book of bank account 20 with a single leaf. The leaf's id, number and status all differ,
    // so the checks below can tell which one was used.
    m_app->server.setRoute("POST", api("/cheque-books/search"),
                           jsonText(R"([{"id":7,"name":"Main","bankAid":20,"cheques":[{"id":1,"chequeNumber":1001,)"
                                    R"("statusId":9,"amount":300,"cry":3}]}])"));
    QVERIFY(open());
    QTest::mouseClick(m_page->body()->modeBar()->chips().at(1), Qt::LeftButton);
    QTRY_COMPARE(m_page->controller()->mode(), 1);
    Controller *c = m_page->controller();
    // Only cash boxes and bank accounts are offered.
    QCOMPARE(c->assetAccounts().size(), 2);
    QVERIFY(choose(set()->firstParty()->select(), QStringLiteral("Cash box")));
    QVERIFY(chooseReason(QStringLiteral("Withdrawal with own cheque")));
    QTRY_COMPARE(c->fields(Controller::assets).reason, 1);
    // With a cheque the credit account is the cheque book's bank, and there is no cost.
    QVERIFY(!set()->secondParty()->select()->options().enabled);
    // The cost section is hidden for a cheque, yet a cost is put into its field next, to prove
    // that the value is dropped when the body is built.
    QVERIFY(set()->feeSections().first()->isHidden());
    QVERIFY(set()->chequeButton()->isVisible());
    c->assetCost->setText(QStringLiteral("12"));
    type(set()->amountField(), QStringLiteral("300"));
    // The selector is closed under this reason, so the account is set through the controller. With
    // accounts and amount filled in, the missing cheque is the only thing left for the save to
    // complain about.
    c->setCreditAccount(Controller::assets, 20);
    pressSave();
    QTRY_COMPARE(m_page->body()->errorLine()->text(), QStringLiteral("Pick a cheque leaf first"));
    QCOMPARE(m_app->server.requests("POST", assetsPath).size(), 0);

    QTest::mouseClick(set()->chequeButton(), Qt::LeftButton);
    QTRY_VERIFY(openRowSheet(QStringLiteral("Select cheque book")));
    // Tapping a book does not finish the choice. It leads to a second sheet with that book's
    // leaves, which has to be waited for in its turn.
    sheet_test::tapRow(openRowSheet(QStringLiteral("Select cheque book"))->listArea(), 0);
    QTRY_VERIFY(openRowSheet(QStringLiteral("Pick cheque leaf")));
    sheet_test::tapRow(openRowSheet(QStringLiteral("Pick cheque leaf"))->listArea(), 0);
    QTRY_COMPARE(c->chequeNumber(), std::optional<qint64>(1001));
    QVERIFY(set()->chequeLine()->isVisible());
    // The leaf is in EUR, so its currency, 3, replaces the default of 2 that the form started
    // with.
    QCOMPARE(c->fields(Controller::assets).cry, std::optional<qint64>(3));
    pressSave();
    QTRY_COMPARE(m_app->server.requests("POST", assetsPath).size(), 1);
    const QJsonObject body = m_app->server.requests("POST", assetsPath).first().json().toObject();
    QCOMPARE(body.value("expense").toDouble(-1), 0.0);
    QCOMPARE(body.value("expensePrcnt").toDouble(-1), 0.0);
    // What goes to the server is the leaf's statusId, 9, and not its id, 1, or its number, 1001.
    QCOMPARE(body.value("chequeBookStatusId").toInt(), 9);
    QCOMPARE(body.value("creditAid").toInt(), 20);
    QCOMPARE(body.value("amount").toDouble(), 300.0);
    // The secrecy flag and the revenue fees belong to partner transfers, so they must be absent
    // from this body and not merely zero.
    QVERIFY(!body.contains("secretDesc"));
    QVERIFY(!body.contains("revenue"));

    // A cash transfer sends its cost and no cheque (typed once the new voucher is ready).
    QTRY_VERIFY(!c->isEdit());
    // The form is reset for the next voucher after a save. Anything entered before that has ended
    // would be wiped, so all three states are awaited first.
    QTRY_VERIFY(!c->busy() && !c->loading() && c->entryEnabled());
    QVERIFY(chooseReason(QStringLiteral("Cash transfer")));
    QTRY_COMPARE(c->fields(Controller::assets).reason, 0);
    QVERIFY(choose(set()->firstParty()->select(), QStringLiteral("Cash box")));
    QVERIFY(choose(set()->secondParty()->select(), QStringLiteral("Bank")));
    type(set()->amountField(), QStringLiteral("40"));
    c->assetCost->setText(QStringLiteral("4"));
    pressSave();
    // The cheque save above is still in the server's list, so two are expected and the newest is
    // the one to read.
    QTRY_COMPARE(m_app->server.requests("POST", assetsPath).size(), 2);
    const QJsonObject cash = m_app->server.requests("POST", assetsPath).last().json().toObject();
    // A voucher without a cheque says so with an explicit 0; the default of -1 would show up a key
    // that was left out.
    QCOMPARE(cash.value("chequeBookStatusId").toInt(-1), 0);
    QCOMPARE(cash.value("expense").toDouble(), 4.0);
}

void TstTransferToAccount::unknownDepositAssignment_data()
{
    QTest::addColumn<QByteArray>("deposit");
    QTest::addColumn<QVariant>("debitAid"); // invalid: sent as null
    QTest::addColumn<qint64>("currency");
    QTest::addColumn<QString>("label");
    // A creditAid of 0 counts as no account, so the name decides: Suspense is account 1020. The
    // currency is found by its symbol in the same way, EUR giving 3.
    QTest::newRow("by name") << QByteArray(R"([{"id":42,"creditAid":0,"onAccountDetailName":"Suspense",)"
                                           R"("amount":"1,250.5","crySymbol":"EUR","bankName":"B1"}])")
                             << QVariant(1020) << qint64(3) << "Suspense";
    // Here the account id is given and used as it is. With no name to show, the label falls back
    // to the deposit's id, "#43".
    QTest::newRow("by id") << QByteArray(R"([{"id":43,"creditAid":11,"amount":75,"cry":2}])") << QVariant(11) << qint64(2)
                           << "#43";
    // The name fits no account and no currency is given. The debit account stays empty, the
    // currency stays at the default of 2, and the deposit can still be saved.
    QTest::newRow("no match") << QByteArray(R"([{"id":44,"onAccountDetailName":"Nobody","amount":5}])") << QVariant()
                              << qint64(2) << "Nobody";
}

void TstTransferToAccount::unknownDepositAssignment()
{
    QFETCH(QByteArray, deposit);
    QFETCH(QVariant, debitAid);
    QFETCH(qint64, currency);
    QFETCH(QString, label);
    m_app->server.setRoute("POST", api("/receive-banks/search"), jsonText(deposit));
    m_app->server.setRoute("POST", unknownPath, FakeReply::json(QJsonObject{{"id", 6}}));
    m_app->server.setRoute("GET", byId(6), jsonText(R"({"id":6,"mode":2})"));
    QVERIFY(open());
    Controller *c = m_page->controller();
    // Without a deposit the save stops at the first check.
    c->setMode(Controller::unknown);
    // The form is otherwise empty too, so this also proves that the deposit is checked before the
    // accounts and the amount.
    pressSave();
    QTRY_COMPARE(m_page->body()->errorLine()->text(), QStringLiteral("Pick an unknown deposit first"));

    QTest::mouseClick(set()->depositButton(), Qt::LeftButton);
    TransferPickerSheet *sheet = sheet_test::waitFor<TransferPickerSheet>();
    QVERIFY(sheet);
    // The sheet is on screen before its search has been answered, so the row must be awaited
    // before it can be tapped.
    QTRY_COMPARE(sheet->listArea()->cards()->rowCount(), 1);
    sheet_test::tapRow(sheet->listArea(), 0);
    QTRY_VERIFY(c->depositId());
    QCOMPARE(set()->depositLine()->text(), QStringLiteral("Select unknown deposit: ") + label);
    QCOMPARE(c->fields(Controller::unknown).cry, std::optional<qint64>(currency));
    // Only whether an account was found is compared here; its number is checked in the request
    // body further down.
    QCOMPARE(c->fields(Controller::unknown).debitAid.has_value(), debitAid.isValid());
    // The deposit's account is shown under "Credit account" and never chosen.
    QVERIFY(!set()->firstParty()->select()->options().enabled);
    QVERIFY(choose(set()->secondParty()->select(), QStringLiteral("Sara")));
    pressSave();
    QTRY_COMPARE(m_app->server.requests("POST", unknownPath).size(), 1);
    const QJsonObject body = m_app->server.requests("POST", unknownPath).first().json().toObject();
    // An unmatched account is sent as null. Zero would not do, because toInt() reads both alike,
    // hence the separate check.
    if (debitAid.isValid())
        QCOMPARE(body.value("debitAid").toInt(), debitAid.toInt());
    else
        QVERIFY(body.value("debitAid").isNull());
    QCOMPARE(body.value("creditAid").toInt(), 11);
    // The expected id is read from the row's own deposit, for example 42 in the first row, so a
    // new row needs no extra column for it.
    QCOMPARE(body.value("unknownReceiveBankId").toInt(), QJsonDocument::fromJson(deposit).array().first()
                                                             .toObject().value("id").toInt());
    QCOMPARE(body.value("reason").toInt(-1), 0);
    QVERIFY(body.value("secretDesc").toBool());
}

void TstTransferToAccount::unknownChipDismissed()
{
    m_app->server.setRoute("POST", api("/receive-banks/search"), FakeReply::json(QJsonArray{}));
    QVERIFY(open());
    QTest::mouseClick(m_page->body()->modeBar()->chips().at(2), Qt::LeftButton);
    TransferPickerSheet *sheet = sheet_test::waitFor<TransferPickerSheet>();
    QVERIFY(sheet);
    // Closes the picker without a choice, as a user does who only wanted to look.
    sheet->reject();
    // Comparing the whole list also proves that the message is shown once and that nothing else is
    // shown beside it.
    QTRY_COMPARE(snacks(), QStringList{QStringLiteral("Pick an unknown deposit first")});
    // Dismissing the picker does not undo the change of mode. The controller and the visible field
    // set must agree on it.
    QCOMPARE(m_page->controller()->mode(), 2);
    QCOMPARE(set()->mode(), 2);
}

void TstTransferToAccount::lockedAndPendingRecords()
{
    m_app->server.setRoute("GET", byId(57),
                           jsonText(R"({"id":57,"mode":0,"locked":1,"debitAid":10,"creditAid":11,"cry":2,"amount":5})"));
    QVERIFY(open({{"number", 57}}));
    Controller *c = m_page->controller();
    QVERIFY(c->locked());
    QVERIFY(m_page->body()->lockedLine()->isVisible());
    // Either form is accepted: the bar may have no edit button at all, or have one that is hidden.
    QVERIFY(!m_page->body()->chromeBar()->editButton() || !m_page->body()->chromeBar()->editButton()->isVisible());
    QVERIFY(!m_page->body()->actions()->findChild<CustomButton *>(QStringLiteral("ccDelete")));
    pressRefusedSave();
    // The refused press never reaches the controller, so no message may appear for it.
    QCOMPARE(m_page->body()->errorLine()->text(), QString());
    // The controller itself still names the reason.
    fireAndForget(c->save());
    QTRY_COMPARE(m_page->body()->errorLine()->text(), QStringLiteral("This voucher is locked and cannot be edited"));
    fireAndForget(c->deleteRecord());
    // The question would come only after the call has run on, so its absence means something only
    // after the barrier.
    QVERIFY(m_app->requestBarrier());
    QVERIFY(!sheet_test::isOpen<ConfirmDialog>());

    // "locked" 2 is not locked; "isPending" 2 reads as pending and goes as 1.
    m_app->server.setRoute("GET", byId(58),
                           jsonText(R"({"id":58,"mode":0,"locked":2,"isPending":2,"debitAid":10,"creditAid":11,)"
                                    R"("cry":2,"amount":"1,250.5","date":"2024-05-01T10:00:00","time":"10:20:30"})"));
    m_app->server.setRoute("PUT", api("/account-transfers/partners/58"), FakeReply::json(QJsonObject{}));
    // The second voucher is loaded from the number field of the same page, which also proves that
    // the lock of voucher 57 does not carry over to 58.
    type(m_page->body()->chromeBar()->numberField(), QStringLiteral("58"));
    QTest::mouseClick(m_page->body()->chromeBar()->loadButton(), Qt::LeftButton);
    QTRY_COMPARE(c->id(), std::optional<qint64>(58));
    QVERIFY(!c->locked());
    QVERIFY(c->pending());
    // The server's date comes with a time attached. Only the day is kept, as the time has a field
    // of its own.
    QCOMPARE(c->date(), QStringLiteral("2024-05-01"));
    // Read-only until Edit.
    pressRefusedSave();
    QVERIFY(m_page->body()->chromeBar()->editButton());
    // Save becomes available only through this step, since a loaded voucher starts out closed for
    // entry.
    QTest::mouseClick(m_page->body()->chromeBar()->editButton(), Qt::LeftButton);
    QTRY_VERIFY(!c->readOnly());
    pressSave();
    QTRY_COMPARE(m_app->server.requests("PUT", api("/account-transfers/partners/58")).size(), 1);
    const QJsonObject body = m_app->server.requests("PUT", api("/account-transfers/partners/58")).first().json().toObject();
    // The record said 2, and the body must not pass that on: any pending voucher is written back
    // as 1.
    QCOMPARE(body.value("isPending").toInt(), 1);
    QCOMPARE(body.value("amount").toDouble(), 1250.5);
    QCOMPARE(body.value("date").toString(), QStringLiteral("2024-05-01"));
    // The stored time must survive an edit; a save that took the current time would move the
    // voucher.
    QCOMPARE(body.value("time").toString(), QStringLiteral("10:20:30"));
    QTRY_VERIFY(snacks().contains(QStringLiteral("Information updated")));
    QTRY_VERIFY(c->readOnly());
}

// Covers the three kinds of answer a create can get: a bare number, a record with an id, and a
// record without one. The last still counts as saved, but leaves the form without a voucher to
// point at.
void TstTransferToAccount::createdVoucherThenNew_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<bool>("openNew");
    QTest::newRow("bare number, open new") << QByteArray("88") << true;
    QTest::newRow("record, open new") << QByteArray(R"({"id":88})") << true;
    QTest::newRow("record, stay") << QByteArray(R"({"id":88})") << false;
    QTest::newRow("no id, stay") << QByteArray("{}") << false;
}

void TstTransferToAccount::createdVoucherThenNew()
{
    QFETCH(QByteArray, answer);
    QFETCH(bool, openNew);
    const bool answeredId = answer != "{}";
    m_app->server.setRoute("POST", partnersPath, jsonText(answer));
    // The stored record names a deposit, 4, so the check for an empty deposit at the end would
    // notice if its values had leaked into the new form.
    m_app->server.setRoute("GET", byId(88), jsonText(R"({"id":88,"mode":0,"debitAid":10,"creditAid":11,"cry":3,)"
                                                     R"("amount":"7","unknownReceiveBankId":4})"));
    QVERIFY(open());
    Controller *c = m_page->controller();
    QVERIFY(choose(set()->currencySelect(), QStringLiteral("EUR")));
    QTRY_COMPARE(c->fields(Controller::partners).cry, std::optional<qint64>(3));
    c->currencyLock->setValue(true);
    QVERIFY(choose(set()->firstParty()->select(), QStringLiteral("Ali")));
    QVERIFY(choose(set()->secondParty()->select(), QStringLiteral("Sara")));
    // Only the debit account and the currency are locked. The credit account and the amount are
    // left open so that the end of the case can see them cleared.
    c->debitLock->setValue(true);
    type(set()->amountField(), QStringLiteral("7"));
    if (!openNew)
        QTest::mouseClick(m_page->body()->openNewSwitch()->toggle(), Qt::LeftButton);
    // The form opens a new voucher after a save unless told otherwise, so the switch is clicked
    // only in the rows that stay.
    QTRY_COMPARE(c->openNewAfterSave(), openNew);
    pressSave();
    QTRY_VERIFY(snacks().contains(QStringLiteral("Saved successfully")));
    if (!openNew) {
        // The voucher stays, read back as the server stored it.
        QTRY_COMPARE(m_app->server.count("GET", byId(88)), answeredId ? 1 : 0);
        // Without an id in the answer the controller must hold none, rather than a zero that might
        // be taken for a voucher number.
        QCOMPARE(c->id(), answeredId ? std::optional<qint64>(88) : std::nullopt);
        QVERIFY(c->readOnly());
        QVERIFY(!set()->isEnabled());
        if (answeredId)
            return;
        // Which voucher was made is not known: no Edit, and a further Save sends nothing.
        QVERIFY(!m_page->body()->chromeBar()->editButton() || !m_page->body()->chromeBar()->editButton()->isVisible());
        pressRefusedSave();
        // Still the one create from the first press, so the refused press has not booked the
        // transfer a second time.
        QCOMPARE(m_app->server.count("POST", partnersPath), 1);
        return;
    }
    // New follows at once: the created voucher is not read back for nothing.
    QVERIFY(m_app->requestBarrier());
    // The barrier has let late requests arrive, so zero really means that no read was sent.
    QCOMPARE(m_app->server.count("GET", byId(88)), 0);
    // New keeps what is locked and clears the rest, the deposit always.
    QVERIFY(!c->isEdit());
    QVERIFY(!c->readOnly());
    QCOMPARE(c->fields(Controller::partners).cry, std::optional<qint64>(3));
    QCOMPARE(c->fields(Controller::partners).debitAid, std::optional<qint64>(10));
    // Sara was not locked and is gone, while Ali, 10, stays on the debit side.
    QCOMPARE(c->fields(Controller::partners).creditAid, std::nullopt);
    // The lock works within its own mode and does not fill the account of the unknown mode.
    QCOMPARE(c->fields(Controller::unknown).debitAid, std::nullopt);
    QCOMPARE(c->depositId(), std::nullopt);
    QCOMPARE(c->fields(Controller::partners).amount->text(), QString());
}

void TstTransferToAccount::unansweredCreateAsksFirst()
{
    FakeServer &s = m_app->server;
    // The request gets as far as the server but no answer returns, so the client cannot know
    // whether the transfer was booked.
    s.setRoute("POST", partnersPath, FakeReply::dropConnection());
    QVERIFY(open());
    Controller *c = m_page->controller();
    QVERIFY(choose(set()->firstParty()->select(), QStringLiteral("Ali")));
    QVERIFY(choose(set()->secondParty()->select(), QStringLiteral("Sara")));
    type(set()->amountField(), QStringLiteral("7"));
    pressSave();
    QTRY_COMPARE(m_page->body()->errorLine()->text(), AppLocalizations::of().voucherCreateUnanswered());
    QVERIFY(c->createInDoubt());
    // The entries stay open and filled, so the user can correct them or try again without typing
    // everything anew.
    QVERIFY(set()->isEnabled());
    // Sent once: the network stack never sends a create again by itself.
    QVERIFY(m_app->requestBarrier());
    // Kept as the base for the later counts, which must show no change while the question is open
    // and one more after it is answered.
    const int sent = s.count("POST", partnersPath);
    QCOMPARE(sent, 1);

    // The transfer may be booked already: Save asks before it sends again.
    s.setRoute("POST", partnersPath, FakeReply::json(QJsonObject{{"id", 88}}));
    // From here on the server answers normally, so whatever holds the next save back can only be
    // the remembered doubt.
    s.setRoute("GET", byId(88), jsonText(R"({"id":88,"mode":0})"));
    pressSave();
    ConfirmDialog *ask = sheet_test::waitFor<ConfirmDialog>();
    QVERIFY(ask);
    QCOMPARE(ask->confirmButton()->text(), QStringLiteral("Save again"));
    QCOMPARE(ask->cancelButton()->text(), QStringLiteral("Search"));
    QVERIFY(m_app->requestBarrier());
    // Counted with the question still open. Sending first and asking afterwards would already have
    // risked a second booking.
    QCOMPARE(s.count("POST", partnersPath), sent);
    QTest::mouseClick(ask->confirmButton(), Qt::LeftButton);
    QTRY_VERIFY(snacks().contains(QStringLiteral("Saved successfully")));
    QCOMPARE(s.count("POST", partnersPath), sent + 1);
    // A create that was answered settles the matter, so the save after it must not ask again.
    QVERIFY(!c->createInDoubt());
}

void TstTransferToAccount::duplicateCheckHoldsTheSave()
{
    // Reports T-9 as already used by document 5, which turns the save into a question instead of a
    // create.
    m_app->server.setRoute("POST", numbersPath, jsonText(R"([{"docId":5,"regType":6,"transNo":"T-9"}])"));
    m_app->server.setRoute("POST", partnersPath, FakeReply::json(QJsonObject{{"id", 88}}));
    m_app->server.setRoute("GET", byId(88), jsonText(R"({"id":88,"mode":0})"));
    QVERIFY(open());
    Controller *c = m_page->controller();
    QVERIFY(choose(set()->firstParty()->select(), QStringLiteral("Ali")));
    QVERIFY(choose(set()->secondParty()->select(), QStringLiteral("Sara")));
    type(set()->amountField(), QStringLiteral("7"));
    type(set()->transactionField(), QStringLiteral("T-9"));
    pressSave();
    ConfirmDialog *dialog = sheet_test::waitFor<ConfirmDialog>();
    QVERIFY(dialog);
    // The save holds its flag through the question: a second press sends nothing.
    QVERIFY(c->saving());
    // Calls the controller directly, so it is the saving flag that has to stop the second save and
    // not the open dialog or a disabled button.
    fireAndForget(c->save());
    QVERIFY(m_app->requestBarrier());
    // A second save would begin with the same number check, so a count of one shows it stopped
    // before doing anything.
    QCOMPARE(m_app->server.requests("POST", numbersPath).size(), 1);
    QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
    QTRY_VERIFY(snacks().contains(QStringLiteral("Saved successfully")));
    // One create after the confirmation. The call made while the question was open has not been
    // queued up behind it.
    QCOMPARE(m_app->server.requests("POST", partnersPath).size(), 1);
    QCOMPARE(m_app->server.requests("POST", partnersPath).first().json().toObject().value("bankVoucher").toString(),
             QStringLiteral("T-9"));
}

void TstTransferToAccount::partnersLabelsAndTotals()
{
    QVERIFY(open());
    Controller *c = m_page->controller();
    TransferFieldSet *fields = set();
    // Payment to our place (the default): labels swapped, fees open, totals shown.
    QVERIFY(sheet_test::captioned<SystemSearchSelect>(fields, QStringLiteral("Credit account *")) == fields->firstParty()->select());
    // Only the captions change places. The second party is still stored as creditAid, as the other
    // cases show, so code that goes by the label would book the transfer the wrong way round.
    QVERIFY(sheet_test::captioned<SystemSearchSelect>(fields, QStringLiteral("Debit account *")) == fields->secondParty()->select());
    type(fields->amountField(), QStringLiteral("500"));
    c->fee(Controller::expense).amount->setText(QStringLiteral("10"));
    c->fee(Controller::revenue).amount->setText(QStringLiteral("4"));
    c->fee(Controller::revenue2).amount->setText(QStringLiteral("6"));
    c->fee(Controller::expense2).amount->setText(QStringLiteral("2"));
    // The fees were set straight on their controllers, so the totals are raised by hand and the
    // banners can be compared at once, without a wait.
    c->raiseTotals();
    // The banner wraps its text in direction marks to keep the number and the currency in order in
    // a right-to-left layout. The expected text needs the same wrapping to be equal.
    QCOMPARE(fields->banners().at(0)->amountLabel()->text(), ltrIsolate(QStringLiteral("506 USD")));
    QCOMPARE(fields->banners().at(1)->amountLabel()->text(), ltrIsolate(QStringLiteral("504 USD")));
    QVERIFY(fields->banners().at(0)->isVisible());
    for (LookupSelect *select : fields->feeSelects())
        QVERIFY(select->isVisibleTo(fields));
    for (AmountField *field : fields->feeFields())
        QVERIFY(field->isEnabled());

    // Account request: plain labels, fees inert, no selects, no banners.
    QVERIFY(chooseReason(QStringLiteral("Account request")));
    QTRY_COMPARE(c->fields(Controller::partners).reason, 0);
    // The same two selectors as before, now under their plain captions; the widgets are not
    // exchanged when the reason changes.
    QVERIFY(sheet_test::captioned<SystemSearchSelect>(fields, QStringLiteral("Debit account *")) == fields->firstParty()->select());
    QVERIFY(sheet_test::captioned<SystemSearchSelect>(fields, QStringLiteral("Credit account *")) == fields->secondParty()->select());
    QVERIFY(!fields->banners().at(0)->isVisibleTo(fields));
    for (LookupSelect *select : fields->feeSelects())
        QVERIFY(!select->isVisibleTo(fields));
    // The fee fields are only disabled here, unlike their currency and account selectors, which
    // disappear.
    for (AmountField *field : fields->feeFields())
        QVERIFY(!field->isEnabled());
}

// Level 0 lets the button work, 1 shows it without effect, and 2 takes it off the page.
void TstTransferToAccount::deleteFollowsItsPermission_data()
{
    QTest::addColumn<int>("level");
    QTest::newRow("allowed") << 0;
    QTest::newRow("dimmed") << 1;
    QTest::newRow("hidden") << 2;
}

void TstTransferToAccount::deleteFollowsItsPermission()
{
    QFETCH(int, level);
    // Every other permission answers 0, so only deleting is restricted. The level is captured by
    // value because the look-up stays installed until cleanup(), after this function has returned.
    PermissionGate::setLevelLookup([level](const QString &resource, const QString &action) {
        return resource == QLatin1String("transferToAccount") && action == QLatin1String("delete") ? level : 0;
    });
    m_app->server.setRoute("GET", byId(57), jsonText(R"({"id":57,"mode":1,"debitAid":10,"creditAid":20,"cry":2})"));
    m_app->server.setRoute("DELETE", byId(57), FakeReply::json(QJsonObject{}));
    // Opened only after the look-up is in place, so that the button is built with the level under
    // test.
    QVERIFY(open({{"number", 57}}));
    auto *remove = m_page->body()->actions()->findChild<CustomButton *>(QStringLiteral("ccDelete"));
    QVERIFY(remove);
    QCOMPARE(remove->isVisibleTo(m_page), level != 2);
    if (level == 2)
        return;
    // The answer is arranged before the click, because it is the click that brings up the
    // question. The dimmed row arranges none, since no question may appear there.
    if (level == 0)
        sheet_test::answerConfirm(true);
    QTest::mouseClick(remove->button(), Qt::LeftButton);
    if (level == 1) {
        // Gives a delete that slipped through the time to show itself before its absence is
        // checked.
        QVERIFY(m_app->requestBarrier());
        QVERIFY(!sheet_test::isOpen<ConfirmDialog>());
        sheet_test::closeAll();
        QCOMPARE(m_app->server.requests("DELETE", byId(57)).size(), 0);
        return;
    }
    QTRY_COMPARE(m_app->server.requests("DELETE", byId(57)).size(), 1);
    QTRY_VERIFY(snacks().contains(QStringLiteral("Voucher deleted")));
    // With the voucher gone the form is back to a new one, so a later save cannot try to update
    // the deleted record.
    QVERIFY(!m_page->controller()->isEdit());
}

// Supplies a main with a QApplication, which widgets need. The moc output is included below
// because the class with Q_OBJECT is declared in this source file and not in a header.
QTEST_MAIN(TstTransferToAccount)
#include "tst_transfer_to_account.moc"
