// The bank account form and its local banks sheet, opened through the app's
// route table and driven through their widgets against the fake server.

#include "app_routes.h"
#include "doubt_answerer.h"
#include "keyboard_driver.h"
#include "core/container/get_it.h"
#include "core/error_hooks.h"
#include "core/navigation/router.h"
#include "core/permissions/permission_service.h"
#include "presentation/pages/banks/bank_account_form/bank_account_form_controller.h"
#include "presentation/pages/banks/bank_account_form/bank_account_form_page.h"
#include "presentation/pages/banks/bank_account_form/local_bank_selection_sheet.h"
#include "presentation/pages/banks/bank_account_form/local_bank_selection_sheet_state.h"
#include "presentation/route_names/banks_route_names.h"
#include "presentation/shared/fields/lookup_select.h"
#include "presentation/widgets/fields/system_dropdown.h"
#include "presentation/widgets/fields/system_text_field.h"
#include "presentation/widgets/fields/text_controller.h"
#include "presentation/widgets/list/record_cards_model.h"
#include "presentation/widgets/list/record_list_area.h"
#include "presentation/widgets/overlays/snack_bar_host.h"
#include "presentation/widgets/page/system_error_body.h"
#include "presentation/widgets/utils.h"
#include "sheet_test_helpers.h"
#include "test_app.h"

#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QToolButton>
#include <QtTest>

#include <memory>

namespace {
// Both paths go through api(), the same helper the served routes use, so what is counted here
// matches what the fake server was told to answer.
const QString kBanks = api(QStringLiteral("/banks"));
const QString kLocalBanks = api(QStringLiteral("/local-banks"));

// Text that is not a JSON object gives an empty object and no error, so a slip in kStored shows up
// only later, as fields that do not match.
QJsonObject object(const QByteArray &text)
{
    return QJsonDocument::fromJson(text).object();
}

// A stored account of ledger account 54.
const QByteArray kStored = R"({"id": 3, "aid": 54, "localBankId": 5, "accountType": 1, "currency": 2,
  "accountNumber": "IR12", "ranchName": "Ali", "branchCode": 17, "trnsferCostFrom": 2.5, "accountNo": "1001",
  "createdAt": "2026-01-02", "regUser": "admin", "note": "kept", "activeSms": 1})";

// Replaces what the field holds through real key events, so the field's own input handling runs as
// it does for a user.
void type(SystemTextField *field, const QString &text)
{
    QLineEdit *line = field->lineEdit();
    // With the old text selected, the first key typed overwrites it.
    line->selectAll();
    // Typing an empty string sends no key at all and would leave the old text standing, so
    // clearing the field takes a Delete on the selection.
    if (text.isEmpty())
        QTest::keyClick(line, Qt::Key_Delete);
    else
        QTest::keyClicks(line, text);
}
} // namespace

// Lets a FakeReply travel in a QVariant, which the data tables need for their answer columns. It
// has to stand at global scope, outside the namespace above.
Q_DECLARE_METATYPE(FakeReply)

class TstBankAccountForm : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls initTestCase() and cleanupTestCase() once around the whole run, and init() and
    // cleanup() around each case. Every row of a data table counts as a case of its own.
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    // A slot ending in _data is not a test. It fills the table for the slot of the same name,
    // which then runs once per row.
    void loadsByTheRightKey_data();
    void loadsByTheRightKey();
    void newAccountTakesTheFirstCurrency();
    void statusReading_data();
    void statusReading();
    void missingFieldSendsNothing_data();
    void missingFieldSendsNothing();
    void refusedSaveKeepsTheForm_data();
    void refusedSaveKeepsTheForm();
    void createSendsTheTypedNumbers_data();
    void createSendsTheTypedNumbers();
    void updateCarriesTheLoadedRecord();
    void createAnswerThenSaveAgain_data();
    void createAnswerThenSaveAgain();
    void deactivateAsksAndFlips();
    void deleteAsksAndClosesWithTrue();
    void failedLoadShowsTheErrorBody();
    void sheetPickChoosesTheBank();

    void sheetRefusesWithoutCountryOrName_data();
    void sheetRefusesWithoutCountryOrName();
    void sheetOpensOnTheFirstCountry();
    void sheetRenameKeepsTheBanksData();
    void sheetAddsAndListsTheBank();
    void sheetHighlightsAndPicks();
    void sheetCancelReturnsNothing();
    void sheetDropsAnAnswerAfterClosing();

private:
    bool openForm(const QVariantMap &arguments);
    BankAccountFormPage *page() const;
    void fillRequired();
    QJsonObject lastBody(const QByteArray &method, const QString &path) const;
    QStringList snacks() const;
    LocalBankSelectionSheet *openSheet(QList<LookupItem> countries, std::optional<qint64> selected);
    // The outer optional is empty while the sheet is still open. The inner one is empty when the
    // sheet closed without a choice. It is shared so that the coroutine started by openSheet() can
    // still write its result after that method has returned.
    std::shared_ptr<std::optional<std::optional<qint64>>> m_picked;

    std::unique_ptr<TestApp> m_app;
    QWidget m_root;
    std::unique_ptr<QSignalSpy> m_snacks;
    // Holds what the form closed with. m_formClosed is kept beside it because an empty result
    // alone would look the same as a form that is still open.
    QVariant m_formResult;
    bool m_formClosed = false;
};

void TstBankAccountForm::initTestCase()
{
    // The checks compare English labels and numbers written with a point, such as 2.5, so the
    // machine's own locale must not reach them.
    QLocale::setDefault(QLocale(QStringLiteral("en_US")));
    m_app = std::make_unique<TestApp>();
    attachAppRoutes(m_root, QSize(1000, 900));
    // A widget is visible only when all its ancestors are, so the isVisible() checks on the pages
    // depend on the root being shown.
    m_root.show();
    // The host has to exist before the first init(), which attaches its spy to
    // SnackBarHost::instance().
    Utils::installSnackBarHost(&m_root);
}

void TstBankAccountForm::cleanupTestCase()
{
    // Goes from the users to what they use: pages, then controllers, and last the app with its
    // fake server.
    Router::instance().clear();
    ControllerRegistry::instance().releaseAll();
    m_app.reset();
}

void TstBankAccountForm::init()
{
    // Cases replace routes and compare exact request counts such as 1 or 0, so each one has to
    // begin with a server that remembers nothing of the case before.
    m_app->server.reset();
    m_app->signIn();
    Utils::resetForTest();
    // A new spy for each case means snacks() holds only the messages of that case, and a text
    // shown earlier cannot satisfy a later check.
    m_snacks = std::make_unique<QSignalSpy>(SnackBarHost::instance(), &SnackBarHost::shown);
    getIt.get<PermissionService>()->clear();
    FakeServer &server = m_app->server;
    // The order matters: the new account tests expect the first currency, id 2, to be chosen
    // without anyone picking it.
    server.setRoute("GET", api(QStringLiteral("/currencies")),
                    FakeReply::json(QJsonArray{QJsonObject{{"id", 2}, {"symbol", "USD"}},
                                               QJsonObject{{"id", 4}, {"symbol", "EUR"}}}));
    // The second bank has only an English name. The tests expect the form to show it as "Beta
    // Bank", so a missing name falls back to enName.
    server.setRoute("GET", kLocalBanks,
                    FakeReply::json(QJsonArray{QJsonObject{{"id", 5}, {"name", "Alpha"}, {"counteryId", 7}},
                                               QJsonObject{{"id", 6}, {"enName", "Beta Bank"}}}));
    server.setRoute("GET", api(QStringLiteral("/counteries")),
                    FakeReply::json(QJsonArray{QJsonObject{{"id", 8}, {"name", "Turkey"}},
                                               QJsonObject{{"id", 7}, {"name", "Iran"}}}));
    // The same record answers both ways of asking, so loadsByTheRightKey() expects the same fields
    // in both rows and tells the rows apart by the request counts.
    server.setRoute("GET", api(QStringLiteral("/banks/3")), FakeReply::json(object(kStored)));
    server.setRoute("GET", api(QStringLiteral("/banks/by-account/99")), FakeReply::json(object(kStored)));
    // The ids 11, 77 and 2002 differ from the 3, 54 and 1001 of kStored, so a check can tell a
    // created account from the stored one.
    server.setRoute("POST", kBanks, FakeReply::json(QJsonObject{{"id", 11}, {"accountId", 77}, {"accountNo", "2002"}}));
    // An empty object is a success that says nothing about the record.
    // updateCarriesTheLoadedRecord() relies on it to show that the form then keeps its own values.
    server.setRoute("PUT", api(QStringLiteral("/banks/3")), FakeReply::json(QJsonObject{}));
    server.setRoute("DELETE", api(QStringLiteral("/banks/3")), FakeReply::json(QJsonObject{{"ok", true}}));
    server.setRoute("PUT", api(QStringLiteral("/ac-tables/54/deactivate")), FakeReply::json(QJsonObject{{"ok", true}}));
    server.setRoute("POST", kLocalBanks, FakeReply::json(QJsonObject{{"id", 9}}));
    server.setRoute("PUT", api(QStringLiteral("/local-banks/4")), FakeReply::json(QJsonObject{{"id", 4}}));
    // Everything else (the balance rail) answers empty.
    server.setRoute("*", api(QStringLiteral("/*")), FakeReply::json(QJsonArray{}));
    // openForm()'s callback writes these two, so they are cleared here; otherwise a form closed in
    // an earlier case would count as closed in this one.
    m_formResult = QVariant();
    m_formClosed = false;
}

void TstBankAccountForm::cleanup()
{
    // Sheets go first, since they lie over the pages, then the pages and after them the
    // controllers.
    sheet_test::closeAll();
    Router::instance().clear();
    ControllerRegistry::instance().releaseAll();
    // Objects released with deleteLater() stay alive until their delete event is delivered.
    // Sending those events here keeps widgets of one case from living on into the next.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Empties the route stack down to the deposit page, puts the form on top and waits until it has
// finished loading. It also returns true when the load failed, because only the end of loading is
// awaited, so a case has to check the error body itself.
bool TstBankAccountForm::openForm(const QVariantMap &arguments)
{
    Router &router = Router::instance();
    // Something under the form, for the form to close back to.
    if (!router.offAllNamed(BanksRoutes::bankDeposit))
        return false;
    // Called when the form closes, with the value it closed with. deleteAsksAndClosesWithTrue()
    // waits on the flag and then reads the result.
    const bool opened = router.toNamed(BanksRoutes::createBank, arguments, [this](const QVariant &result) {
        m_formClosed = true;
        m_formResult = result;
    });
    // page() is tested first because it is null until the form is the current page. If the form
    // never gets there, the wait runs out and the method returns false.
    return opened && QTest::qWaitFor([this] { return page() && !page()->controller()->loading(); });
}

// Null whenever another page is on top, for example after the form has closed. A pointer taken
// earlier has to be fetched again once the routes were cleared.
BankAccountFormPage *TstBankAccountForm::page() const
{
    return qobject_cast<BankAccountFormPage *>(Router::instance().currentPage());
}

// Fills the bank, the number and the owner. The currency is not set here because a new form has
// already taken the first one by itself. The create test expects these very values, 5, IR55 and
// Sara, in the body.
void TstBankAccountForm::fillRequired()
{
    BankAccountFormController *c = page()->controller();
    c->setLocalBank(5);
    type(page()->accountNumberField(), QStringLiteral("IR55"));
    type(page()->ownerField(), QStringLiteral("Sara"));
}

// Reads the newest request to that path. When none was sent the result is an empty object, the
// same as a request with an empty body, so check the count first where that difference matters.
QJsonObject TstBankAccountForm::lastBody(const QByteArray &method, const QString &path) const
{
    const QList<RecordedRequest> sent = m_app->server.requests(method, path);
    return sent.isEmpty() ? QJsonObject() : sent.last().json().toObject();
}

QStringList TstBankAccountForm::snacks() const
{
    // Collects the first argument of each shown signal, which is the message text, in the order
    // the messages came up.
    QStringList out;
    for (const QList<QVariant> &call : *m_snacks)
        out << call.first().toString();
    return out;
}

void TstBankAccountForm::loadsByTheRightKey_data()
{
    QTest::addColumn<QVariantMap>("arguments");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("notAsked");
    // Both keys are given, yet only the path with the bank id may be asked for.
    QTest::newRow("bank id wins") << QVariantMap{{"bankId", 3}, {"accountId", 99}} << api("/banks/3")
                                  << api("/banks/by-account/99");
    QTest::newRow("account id alone") << QVariantMap{{"accountId", 99}, {"accountName", "Ali"}}
                                      << api("/banks/by-account/99") << api("/banks/3");
}

void TstBankAccountForm::loadsByTheRightKey()
{
    QFETCH(QVariantMap, arguments);
    QFETCH(QString, expected);
    QFETCH(QString, notAsked);
    QVERIFY(openForm(arguments));
    // One request on the expected path and none on the other shows which key was used, since the
    // fields below are the same for both.
    QCOMPARE(m_app->server.count("GET", expected), 1);
    QCOMPARE(m_app->server.count("GET", notAsked), 0);
    BankAccountFormPage *p = page();
    QCOMPARE(p->title(), QStringLiteral("Bank account"));
    QCOMPARE(p->controller()->recordId(), std::optional<qint64>(3));
    QCOMPARE(p->accountNumberField()->lineEdit()->text(), QStringLiteral("IR12"));
    QCOMPARE(p->ownerField()->lineEdit()->text(), QStringLiteral("Ali"));
    QCOMPARE(p->feeFromField()->lineEdit()->text(), QStringLiteral("2.5"));
    // The record stores numbers and the form shows words: accountType 1 reads "Deposit", currency
    // 2 becomes "USD" and localBankId 5 becomes "Alpha". The last two come from the lookup lists,
    // so those must be loaded by now too.
    QCOMPARE(p->accountTypeDropdown()->comboBox()->currentText(), QStringLiteral("Deposit"));
    QCOMPARE(p->currencySelect()->valueLabel()->text(), QStringLiteral("USD"));
    QCOMPARE(p->localBankSelect()->valueLabel()->text(), QStringLiteral("Alpha"));
    QVERIFY(p->infoCard()->isVisible());
    QCOMPARE(p->accountNoLabel()->text().contains(QStringLiteral("1001")), true);
    QVERIFY(p->balanceButton()->isVisible());
    QVERIFY(p->deleteButton()->isVisible());
}

void TstBankAccountForm::newAccountTakesTheFirstCurrency()
{
    QVERIFY(openForm({}));
    BankAccountFormPage *p = page();
    QCOMPARE(p->title(), QStringLiteral("Create Bank Account"));
    // Nobody picked a currency; 2 is the first one served.
    QCOMPARE(p->controller()->currency(), std::optional<qint64>(2));
    QVERIFY(!p->infoCard()->isVisible());
    QVERIFY(!p->deleteButton()->isVisible());
    QVERIFY(!p->balanceButton()->isVisible());
    QCOMPARE(p->accountTypeDropdown()->comboBox()->currentText(), QStringLiteral("Current"));
    // The first field has the keyboard.
    QTRY_VERIFY(p->localBankSelect()->isAncestorOf(m_root.focusWidget()));

    // After a stored account, Create gives the same default.
    Router::instance().clear();
    QVERIFY(openForm({{"bankId", 3}}));
    // The earlier page went with the cleared routes, so the pointer must be taken anew before it
    // is used.
    p = page();
    // The stored account has currency 2, the same as the default. Moving it to 4 first makes the
    // check after Create meaningful, as 2 can then only come from the default being set again.
    p->controller()->setCurrency(4);
    QTest::mouseClick(p->createButton(), Qt::LeftButton);
    QCOMPARE(p->controller()->currency(), std::optional<qint64>(2));
    QCOMPARE(p->controller()->recordId(), std::optional<qint64>());
    QCOMPARE(p->accountNumberField()->lineEdit()->text(), QString());
    QCOMPARE(p->title(), QStringLiteral("Create Bank Account"));
    QVERIFY(!p->infoCard()->isVisible());
}

void TstBankAccountForm::statusReading_data()
{
    QTest::addColumn<QJsonValue>("status");
    QTest::addColumn<QString>("chip");
    // An undefined value stands for a record without the key. It reads as active, as null does; in
    // this table only false, 0 and the text "0" make an account inactive.
    QTest::newRow("absent") << QJsonValue(QJsonValue::Undefined) << QStringLiteral("Active");
    QTest::newRow("null") << QJsonValue(QJsonValue::Null) << QStringLiteral("Active");
    QTest::newRow("true") << QJsonValue(true) << QStringLiteral("Active");
    QTest::newRow("1") << QJsonValue(1) << QStringLiteral("Active");
    QTest::newRow("false") << QJsonValue(false) << QStringLiteral("Inactive");
    QTest::newRow("0") << QJsonValue(0) << QStringLiteral("Inactive");
    QTest::newRow("\"0\"") << QJsonValue(QStringLiteral("0")) << QStringLiteral("Inactive");
}

void TstBankAccountForm::statusReading()
{
    QFETCH(QJsonValue, status);
    QFETCH(QString, chip);
    QJsonObject record = object(kStored);
    // kStored has no accountStatus, so skipping the insert gives the "absent" row its record.
    if (!status.isUndefined())
        record.insert(QStringLiteral("accountStatus"), status);
    m_app->server.setRoute("GET", api(QStringLiteral("/banks/3")), FakeReply::json(record));
    QVERIFY(openForm({{"bankId", 3}}));
    QCOMPARE(page()->statusChip()->text(), chip);
    // Only the button that would change something is enabled: an active account offers Deactivate,
    // an inactive one Activate.
    const bool active = chip == QLatin1String("Active");
    QCOMPARE(page()->activateButton()->isEnabled(), !active);
    QCOMPARE(page()->deactivateButton()->isEnabled(), active);
}

void TstBankAccountForm::missingFieldSendsNothing_data()
{
    QTest::addColumn<QString>("missing");
    QTest::newRow("bank") << QStringLiteral("bank");
    QTest::newRow("number") << QStringLiteral("number");
    QTest::newRow("owner") << QStringLiteral("owner");
    QTest::newRow("currency") << QStringLiteral("currency");
}

void TstBankAccountForm::missingFieldSendsNothing()
{
    QFETCH(QString, missing);
    QVERIFY(openForm({}));
    BankAccountFormPage *p = page();
    // Everything is filled in first and one value is then taken away, so the refusal can only be
    // due to that one.
    fillRequired();
    // The number row types three spaces, so blank text has to count as missing. The owner row
    // passes an empty string, which type() turns into a Delete.
    if (missing == QLatin1String("bank"))
        p->controller()->setLocalBank(std::nullopt);
    else if (missing == QLatin1String("number"))
        type(p->accountNumberField(), QStringLiteral("   "));
    else if (missing == QLatin1String("owner"))
        type(p->ownerField(), QString());
    else
        p->controller()->setCurrency(std::nullopt);
    QTest::mouseClick(p->saveButton(), Qt::LeftButton);
    QTRY_COMPARE(p->controller()->errorText(), QStringLiteral("This field is required"));
    // A count of 0 means something only once requests on their way have had time to arrive, so the
    // barrier comes before it.
    QVERIFY(m_app->requestBarrier());
    QCOMPARE(m_app->server.count("POST", kBanks), 0);
    // The form stays, the message under it.
    QVERIFY(!p->showsErrorBody());
    QVERIFY(p->errorLine()->isVisible());
    QCOMPARE(p->errorLine()->text(), QStringLiteral("This field is required"));
}

void TstBankAccountForm::refusedSaveKeepsTheForm_data()
{
    QTest::addColumn<QVariantMap>("arguments");
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QString>("path");
    QTest::addColumn<FakeReply>("answer");
    QTest::addColumn<QString>("shown");
    // A refusal that carries a message is shown in the server's words. The empty 500 answer below
    // has none, so the form falls back to a text with the status number.
    const FakeReply refused = FakeReply::json(QJsonObject{{"message", "Account number already used"}}, 422);
    const FakeReply failed = FakeReply::json(QJsonObject{}, 500);
    QTest::newRow("new account refused") << QVariantMap() << QByteArray("POST") << kBanks << refused
                                         << QStringLiteral("Account number already used");
    QTest::newRow("new account, server error") << QVariantMap() << QByteArray("POST") << kBanks << failed
                                               << QStringLiteral("The server answered with error 500.");
    QTest::newRow("change refused") << QVariantMap{{"bankId", 3}} << QByteArray("PUT") << api("/banks/3") << refused
                                    << QStringLiteral("Account number already used");
}

// A save the server turns down leaves the form as it was, with what was typed
// and the reason under it; Save sends the corrected account.
void TstBankAccountForm::refusedSaveKeepsTheForm()
{
    QFETCH(QVariantMap, arguments);
    QFETCH(QByteArray, method);
    QFETCH(QString, path);
    QFETCH(FakeReply, answer);
    QFETCH(QString, shown);
    // The queued answer serves one request only. The second Save gets the standing route from
    // init() and succeeds, which is why the error line is empty at the end.
    m_app->server.enqueue(method, path, answer);
    QVERIFY(openForm(arguments));
    BankAccountFormPage *p = page();
    // Only a new account needs its bank picked; the stored one already brings Alpha along with
    // localBankId 5.
    if (arguments.isEmpty())
        QVERIFY(sheet_test::choose(p->localBankSelect(), QStringLiteral("Alpha")));
    type(p->accountNumberField(), QStringLiteral("IR55"));
    type(p->ownerField(), QStringLiteral("Sara"));
    type(p->feeFromField(), QStringLiteral("12.5"));
    QTest::mouseClick(p->saveButton(), Qt::LeftButton);
    QTRY_COMPARE(p->errorLine()->text(), shown);
    QCOMPARE(m_app->server.count(method, path), 1);
    QVERIFY(!p->showsErrorBody());
    QVERIFY(p->errorLine()->isVisible());
    QVERIFY(p->accountNumberField()->isVisible());
    QCOMPARE(p->accountNumberField()->lineEdit()->text(), QStringLiteral("IR55"));
    QCOMPARE(p->ownerField()->lineEdit()->text(), QStringLiteral("Sara"));
    QCOMPARE(p->feeFromField()->lineEdit()->text(), QStringLiteral("12.5"));
    QCOMPARE(p->localBankSelect()->valueLabel()->text(), QStringLiteral("Alpha"));
    // Save must be usable again after the refusal, or the corrected account could never be sent.
    QVERIFY(p->saveButton()->isEnabled());
    // Pressed again, the same values go.
    QTest::mouseClick(p->saveButton(), Qt::LeftButton);
    QTRY_COMPARE(m_app->server.count(method, path), 2);
    const QJsonObject body = lastBody(method, path);
    QCOMPARE(body.value("accountNumber").toString(), QStringLiteral("IR55"));
    QCOMPARE(body.value("ranchName").toString(), QStringLiteral("Sara"));
    QCOMPARE(body.value("trnsferCostFrom").toDouble(), 12.5);
    QTRY_VERIFY(p->errorLine()->text().isEmpty());
}

void TstBankAccountForm::createSendsTheTypedNumbers_data()
{
    QTest::addColumn<QString>("fee");
    QTest::addColumn<QString>("branchCode");
    QTest::addColumn<QJsonValue>("sentFee");
    QTest::addColumn<QJsonValue>("sentBranchCode");
    // A plain literal in a QString column is read as UTF-8, which is why the row with Persian
    // digits can be written out directly.
    QTest::newRow("decimal fee") << "12.5" << "17" << QJsonValue(12.5) << QJsonValue(17);
    QTest::newRow("empty") << "" << "" << QJsonValue(0) << QJsonValue(0);
    // The comma groups thousands in both fields, so 1,200 is sent as 1200 and not as 1.2.
    QTest::newRow("separators") << "1,200" << "1,200" << QJsonValue(1200) << QJsonValue(1200);
    // Persian digits and separators are understood too: the fee ۱٬۲۰۰٫۵ is sent as 1200.5 and the
    // branch code ۱۷ as 17.
    QTest::newRow("Persian digits") << "۱٬۲۰۰٫۵" << "۱۷" << QJsonValue(1200.5) << QJsonValue(17);
    // Letters never get into a fee; a branch code that is no number stops the save.
    QTest::newRow("unreadable") << "abc" << "x1" << QJsonValue(QJsonValue::Undefined) << QJsonValue(QJsonValue::Undefined);
}

void TstBankAccountForm::createSendsTheTypedNumbers()
{
    QFETCH(QString, fee);
    QFETCH(QString, branchCode);
    QFETCH(QJsonValue, sentFee);
    QFETCH(QJsonValue, sentBranchCode);
    QVERIFY(openForm({}));
    BankAccountFormPage *p = page();
    fillRequired();
    keyboard_test::typeKeys(p->feeFromField()->lineEdit(), fee);
    // The same text goes into both fee fields, so the one expected value sentFee serves for
    // trnsferCostFrom and trnsferCostTo.
    keyboard_test::typeKeys(p->feeToField()->lineEdit(), fee);
    keyboard_test::typeKeys(p->branchCodeField()->lineEdit(), branchCode);
    QTest::mouseClick(p->saveButton(), Qt::LeftButton);
    // An undefined expected fee marks the row where no request may go out. The letters abc never
    // reach the fee field, which stays empty, while x1 stays in the branch code and stops the
    // save.
    if (sentFee.isUndefined()) {
        QCOMPARE(p->feeFromField()->lineEdit()->text(), QString());
        QTRY_COMPARE(p->controller()->errorText(), QStringLiteral("Branch code is not a number."));
        QVERIFY(m_app->requestBarrier());
        QCOMPARE(m_app->server.count("POST", kBanks), 0);
        return;
    }
    QTRY_COMPARE(m_app->server.count("POST", kBanks), 1);
    const QJsonObject body = lastBody("POST", kBanks);
    QCOMPARE(body.value("trnsferCostFrom").toDouble(), sentFee.toDouble());
    QCOMPARE(body.value("trnsferCostTo").toDouble(), sentFee.toDouble());
    QCOMPARE(body.value("branchCode").toDouble(), sentBranchCode.toDouble());
    QCOMPARE(body.value("brid").toInt(), 3);
    QCOMPARE(body.value("localBankId").toInt(), 5);
    QCOMPARE(body.value("accountNumber").toString(), QStringLiteral("IR55"));
    QCOMPARE(body.value("ranchName").toString(), QStringLiteral("Sara"));
    QCOMPARE(body.value("currency").toInt(), 2);
    // The type dropdown was not touched, so its first state, shown as "Current", is sent as 0.
    QCOMPARE(body.value("accountType").toInt(), 0);
    QCOMPARE(body.value("activeSms").toBool(), false);
    // A new account has no id to send; the server gives it one in the answer.
    QVERIFY(!body.contains("id"));
    // The answer makes it a stored account.
    QTRY_VERIFY(snacks().contains(QStringLiteral("Bank account created")));
    // These three come from the POST answer set in init(). From here on the form stands for
    // account 11, with the title and info card of a stored one.
    QCOMPARE(p->controller()->recordId(), std::optional<qint64>(11));
    QCOMPARE(p->controller()->ledgerAccount(), std::optional<qint64>(77));
    QCOMPARE(p->controller()->accountNo(), QStringLiteral("2002"));
    QCOMPARE(p->title(), QStringLiteral("Bank account"));
    QVERIFY(p->infoCard()->isVisible());
}

void TstBankAccountForm::createAnswerThenSaveAgain_data()
{
    QTest::addColumn<FakeReply>("answer");
    // What Save sends next: "asks first" (the create may have been taken:
    // nothing goes until the user says), "nothing" (taken without an id:
    // Save is not offered), or the change of the record the answer named.
    QTest::addColumn<QString>("next");
    // A bare number is a full answer: 10423 becomes the record's id, and the next Save is a change
    // of that record.
    QTest::newRow("whole id") << FakeReply::raw("10423", 200, "application/json") << "PUT /banks/10423";
    // The answer breaks off inside the number. What did arrive, 104 if three characters get
    // through, would itself read as a valid id, so the form must notice that the answer is
    // incomplete.
    QTest::newRow("cut JSON number") << FakeReply::cut("10423", 3) << "asks first";
    QTest::newRow("cut text") << FakeReply::cut("10423", 3, "text/plain") << "asks first";
    QTest::newRow("cut file") << FakeReply::cut("PK\x03\x04 sheet", 5, "application/octet-stream") << "asks first";
    QTest::newRow("empty JSON") << FakeReply::emptyJson() << "asks first";
    // A 204 is a complete answer that has no body by design, so there is no doubt to ask about,
    // but no id to change either.
    QTest::newRow("204") << FakeReply::raw(QByteArray(), 204, QByteArray()) << "nothing";
    QTest::newRow("JSON error object") << FakeReply::json(QJsonObject{{"message", "Bank exists"}}) << "nothing";
    QTest::newRow("text word") << FakeReply::raw("Created", 200, "text/plain") << "nothing";
}

// A create's answer is taken only when it came whole: a part of an id never
// names the record a later Save changes, and an answer that says nothing
// sure makes the next Save ask before it sends the record again.
void TstBankAccountForm::createAnswerThenSaveAgain()
{
    QFETCH(FakeReply, answer);
    QFETCH(QString, next);
    m_app->server.setRoute("POST", kBanks, answer);
    // Answers a change of whichever id the form took, so that a wrong one is recorded and shows up
    // in the comparison below.
    m_app->server.setRoute("PUT", api(QStringLiteral("/banks/*")), FakeReply::json(QJsonObject{}));
    QVERIFY(openForm({}));
    BankAccountFormPage *p = page();
    BankAccountFormController *c = p->controller();
    fillRequired();
    QTest::mouseClick(p->saveButton(), Qt::LeftButton);
    // The request count alone is reached while the answer is still on its way. Only when saving()
    // has ended is it settled what the form made of the answer.
    QTRY_VERIFY(m_app->server.count("POST", kBanks) == 1 && !c->saving());
    QCOMPARE(c->recordId().has_value(), next.startsWith(QLatin1String("PUT")));

    // Created between the two saves, so doubtAsked counts only the questions raised by the second
    // one.
    DoubtAnswerer answerer;
    QTest::mouseClick(p->saveButton(), Qt::LeftButton);
    if (next == QLatin1String("asks first"))
        QTRY_COMPARE(answerer.doubtAsked, 1);
    QTRY_VERIFY(!c->saving());
    QVERIFY(m_app->requestBarrier());
    QStringList changes;
    // Gathers every change and deletion sent, whatever its id, with the api prefix cut off. A
    // change of record 10423 thus reads "PUT /banks/10423", the form used in the table.
    for (const RecordedRequest &sent : m_app->server.requests()) {
        if (sent.method == "PUT" || sent.method == "DELETE")
            changes << QString::fromLatin1(sent.method) + u' ' + sent.path.mid(api(QString()).size());
    }
    if (next.startsWith(QLatin1String("PUT")))
        QCOMPARE(changes, QStringList{next});
    else
        QCOMPARE(changes, QStringList());
    // Never a second create without the user's word.
    QCOMPARE(m_app->server.count("POST", kBanks), 1);
    if (next != QLatin1String("asks first"))
        QCOMPARE(answerer.doubtAsked, 0);
}

void TstBankAccountForm::updateCarriesTheLoadedRecord()
{
    QJsonObject record = object(kStored);
    // Type 5 is not among the dropdown's choices. It must still go back to the server unchanged,
    // and not be replaced by a type the dropdown knows.
    record.insert(QStringLiteral("accountType"), 5);
    m_app->server.setRoute("GET", api(QStringLiteral("/banks/3")), FakeReply::json(record));
    QVERIFY(openForm({{"bankId", 3}}));
    BankAccountFormPage *p = page();
    // A type the dropdown does not offer shows no selection.
    QCOMPARE(p->accountTypeDropdown()->selectedIndex(), -1);
    type(p->ownerField(), QStringLiteral("Reza"));
    QTest::mouseClick(p->saveButton(), Qt::LeftButton);
    QTRY_COMPARE(m_app->server.count("PUT", api("/banks/3")), 1);
    const QJsonObject body = lastBody("PUT", api("/banks/3"));
    QCOMPARE(body.value("id").toInt(), 3);
    // The form has no field for the note, so it can only come from the loaded record. The body is
    // that record with the form's values laid over it, and dropping the record would lose such
    // keys on every change.
    QCOMPARE(body.value("note").toString(), QStringLiteral("kept"));
    QCOMPARE(body.value("aid").toInt(), 54);
    QCOMPARE(body.value("accountNo").toString(), QStringLiteral("1001"));
    QCOMPARE(body.value("ranchName").toString(), QStringLiteral("Reza"));
    QCOMPARE(body.value("accountType").toInt(), 5);
    QCOMPARE(body.value("trnsferCostFrom").toDouble(), 2.5);
    // The record holds activeSms as the number 1, and the form sends it back as true.
    QCOMPARE(body.value("activeSms").toBool(), true);
    QTRY_VERIFY(snacks().contains(QStringLiteral("Information updated")));
    QCOMPARE(p->controller()->errorText(), QString());
    // The server answered an empty object: the form keeps what it shows.
    QCOMPARE(p->ownerField()->lineEdit()->text(), QStringLiteral("Reza"));
    QCOMPARE(p->controller()->recordId(), std::optional<qint64>(3));
    QCOMPARE(p->controller()->loadedRecord().value("note").toString(), QStringLiteral("kept"));
}

void TstBankAccountForm::deactivateAsksAndFlips()
{
    QVERIFY(openForm({{"bankId", 3}}));
    BankAccountFormPage *p = page();
    QVERIFY(!p->activateButton()->isEnabled());
    // No first: nothing sent.
    std::shared_ptr<bool> answered = sheet_test::answerConfirm(false);
    QTest::mouseClick(p->deactivateButton(), Qt::LeftButton);
    // Waits until the question was really answered; without that, the count of 0 below would also
    // hold before the question had come up.
    QTRY_VERIFY(*answered);
    QVERIFY(m_app->requestBarrier());
    QCOMPARE(m_app->server.count("PUT", api("/ac-tables/54/deactivate")), 0);

    answered = sheet_test::answerConfirm(true);
    QTest::mouseClick(p->deactivateButton(), Qt::LeftButton);
    // The path names ledger account 54, the record's aid, and not bank account 3.
    QTRY_COMPARE(m_app->server.count("PUT", api("/ac-tables/54/deactivate")), 1);
    // The request must have no content. The count was awaited just above because lastBody() also
    // gives an empty object when nothing was sent.
    QCOMPARE(lastBody("PUT", api("/ac-tables/54/deactivate")), QJsonObject());
    QTRY_COMPARE(p->statusChip()->text(), QStringLiteral("Inactive"));
    QVERIFY(p->activateButton()->isEnabled());
    QVERIFY(!p->deactivateButton()->isEnabled());
    QTRY_VERIFY(snacks().contains(QStringLiteral("Information updated")));
}

void TstBankAccountForm::deleteAsksAndClosesWithTrue()
{
    QVERIFY(openForm({{"bankId", 3}}));
    std::shared_ptr<bool> answered = sheet_test::answerConfirm(true);
    QTest::mouseClick(page()->deleteButton(), Qt::LeftButton);
    // The form closes only after the deletion went through, so the request can be counted right
    // away afterwards.
    QTRY_VERIFY(m_formClosed);
    QCOMPARE(m_app->server.count("DELETE", api("/banks/3")), 1);
    // The true is how the page that opened the form learns that the account is gone.
    QCOMPARE(m_formResult, QVariant(true));
    QTRY_VERIFY(snacks().contains(QStringLiteral("Bank account deleted")));
    // The form falls back to the page openForm() had put under it.
    QCOMPARE(Router::instance().currentRoute(), BanksRoutes::bankDeposit);
}

void TstBankAccountForm::failedLoadShowsTheErrorBody()
{
    m_app->server.setRoute("GET", api(QStringLiteral("/banks/3")),
                           FakeReply::json(QJsonObject{{"message", "No such account"}}, 404));
    // This succeeds although the server answers 404, since a load that failed is also finished.
    QVERIFY(openForm({{"bankId", 3}}));
    BankAccountFormPage *p = page();
    QVERIFY(p->showsErrorBody());
    QCOMPARE(p->errorBody()->messageLabel()->text(), QStringLiteral("No such account"));
    // The good record has to be in place before Retry is pressed, as the retry asks the same path
    // again.
    m_app->server.setRoute("GET", api(QStringLiteral("/banks/3")), FakeReply::json(object(kStored)));
    QTest::mouseClick(p->errorBody()->retryButton(), Qt::LeftButton);
    QTRY_VERIFY(!p->controller()->loading() && !p->showsErrorBody());
    QCOMPARE(p->controller()->recordId(), std::optional<qint64>(3));
}

void TstBankAccountForm::sheetPickChoosesTheBank()
{
    QVERIFY(openForm({}));
    BankAccountFormPage *p = page();
    // The form has already loaded the banks on opening, so the check below counts from here
    // instead of from zero.
    const int listLoads = m_app->server.count("GET", kLocalBanks);
    QTest::mouseClick(p->manageBanksButton(), Qt::LeftButton);
    LocalBankSelectionSheet *sheet = sheet_test::waitFor<LocalBankSelectionSheet>();
    QVERIFY(sheet);
    // The sheet has the form's countries.
    QCOMPARE(sheet->state()->countries().size(), 2);
    QTRY_COMPARE(sheet->listArea()->cards()->rowCount(), 2);
    // The extra bank is served only after the sheet has loaded its two rows. A list of three in
    // the form therefore proves that it was fetched again after the pick.
    m_app->server.setRoute("GET", kLocalBanks,
                           FakeReply::json(QJsonArray{QJsonObject{{"id", 5}, {"name", "Alpha"}},
                                                      QJsonObject{{"id", 6}, {"enName", "Beta Bank"}},
                                                      QJsonObject{{"id", 9}, {"name", "Gamma"}}}));
    // Row 1 is the second bank, Beta Bank with id 6.
    sheet_test::tapRow(sheet->listArea(), 1);
    QTRY_COMPARE(p->controller()->localBank(), std::optional<qint64>(6));
    QTRY_COMPARE(p->controller()->localBanks().size(), 3);
    // One load is made by the sheet when it opens and one by the form after the pick.
    QCOMPARE(m_app->server.count("GET", kLocalBanks), listLoads + 2);
    QCOMPARE(p->localBankSelect()->valueLabel()->text(), QStringLiteral("Beta Bank"));
    QTRY_VERIFY(snacks().contains(QStringLiteral("Information updated")));
}

// Starts the sheet without waiting for it to close and returns it as soon as it is up, so a case
// can work it while the choice is still open. The choice arrives in m_picked, which is made new on
// each call.
LocalBankSelectionSheet *TstBankAccountForm::openSheet(QList<LookupItem> countries,
                                                       std::optional<qint64> selected)
{
    m_picked = std::make_shared<std::optional<std::optional<qint64>>>();
    auto picked = m_picked;
    // The lambda captures nothing and takes all it needs as parameters. Parameters are kept in the
    // coroutine's own frame, whereas captures live in the lambda object, which is gone at the end
    // of this statement while the coroutine still waits for the sheet.
    fireAndForget([](QList<LookupItem> list, std::optional<qint64> chosen, QWidget *parent,
                     std::shared_ptr<std::optional<std::optional<qint64>>> out) -> QCoro::Task<void> {
        QCoro::Task<std::optional<qint64>> sheet = LocalBankSelectionSheet::pick(std::move(list), chosen, parent);
        *out = co_await std::move(sheet);
    }(std::move(countries), selected, &m_root, picked));
    return sheet_test::waitFor<LocalBankSelectionSheet>();
}

void TstBankAccountForm::sheetRefusesWithoutCountryOrName_data()
{
    QTest::addColumn<bool>("countries");
    QTest::addColumn<QString>("name");
    // Each row lacks one thing only: the first has a name but no country to choose, the second a
    // country but a name of nothing but spaces.
    QTest::newRow("no countries") << false << QStringLiteral("Delta");
    QTest::newRow("blank name") << true << QStringLiteral("  ");
}

void TstBankAccountForm::sheetRefusesWithoutCountryOrName()
{
    QFETCH(bool, countries);
    QFETCH(QString, name);
    QList<LookupItem> items;
    if (countries)
        items << LookupItem{7, QStringLiteral("Iran"), std::nullopt, false, std::nullopt};
    LocalBankSelectionSheet *sheet = openSheet(items, std::nullopt);
    QVERIFY(sheet);
    // With a country in the list one is already chosen, so the blank name is the only reason left
    // for the refusal.
    QCOMPARE(sheet->countrySelect()->value().isValid(), countries);
    QTest::keyClicks(sheet->nameField()->lineEdit(), name);
    QTest::mouseClick(sheet->saveButton(), Qt::LeftButton);
    QTRY_VERIFY(snacks().contains(QStringLiteral("This field is required")));
    QVERIFY(m_app->requestBarrier());
    QCOMPARE(m_app->server.count("POST", kLocalBanks), 0);
}

void TstBankAccountForm::sheetOpensOnTheFirstCountry()
{
    // Bank 5 is passed as the chosen one, and it belongs to country 7. The sheet still opens on 8,
    // the first in the order given, because a chosen bank is only highlighted and not opened for
    // editing.
    LocalBankSelectionSheet *sheet =
        openSheet({LookupItem{8, QStringLiteral("Turkey"), std::nullopt, false, std::nullopt},
                   LookupItem{7, QStringLiteral("Iran"), std::nullopt, false, std::nullopt}},
                  5);
    QVERIFY(sheet);
    QCOMPARE(sheet->state()->country(), std::optional<qint64>(8));
    QCOMPARE(sheet->countrySelect()->valueLabel()->text(), QStringLiteral("Turkey"));
    QCOMPARE(sheet->saveButton()->text(), QStringLiteral("Save local bank"));
}

void TstBankAccountForm::sheetRenameKeepsTheBanksData()
{
    // The bank carries an English name, a description and a country that is not the first in the
    // list, so each of them would be missed if the rename dropped it.
    m_app->server.setRoute("GET", kLocalBanks,
                           FakeReply::json(QJsonArray{QJsonObject{{"id", 4}, {"name", "Alpha"}, {"enName", "Alpha Bank"},
                                                                  {"description", "d"}, {"counteryId", 7}}}));
    LocalBankSelectionSheet *sheet =
        openSheet({LookupItem{8, QStringLiteral("Turkey"), std::nullopt, false, std::nullopt},
                   LookupItem{7, QStringLiteral("Iran"), std::nullopt, false, std::nullopt}},
                  std::nullopt);
    QVERIFY(sheet);
    RecordListArea *list = sheet->listArea();
    QTRY_COMPARE(list->cards()->rowCount(), 1);
    // The button is clicked by its position inside the list's viewport, so the row must already be
    // there, which the wait above makes sure of.
    QTest::mouseClick(list->view()->viewport(), Qt::LeftButton, {}, list->buttonRect(0, QStringLiteral("edit")).center());
    QTRY_COMPARE(sheet->state()->editedBank(), std::optional<qint64>(4));
    QCOMPARE(sheet->saveButton()->text(), QStringLiteral("Save"));
    // Editing moves the country from Turkey, the first one, to the bank's own country 7.
    QCOMPARE(sheet->countrySelect()->valueLabel()->text(), QStringLiteral("Iran"));
    QLineEdit *name = sheet->nameField()->lineEdit();
    QCOMPARE(name->text(), QStringLiteral("Alpha"));
    name->selectAll();
    QTest::keyClicks(name, QStringLiteral("Alpha 2"));
    QTest::mouseClick(sheet->saveButton(), Qt::LeftButton);
    QTRY_COMPARE(m_app->server.count("PUT", api("/local-banks/4")), 1);
    // The whole body is compared. Only the name was typed; the other three values come from the
    // loaded bank. The id stands in the path and not in the body.
    QCOMPARE(lastBody("PUT", api("/local-banks/4")),
             (QJsonObject{{"name", "Alpha 2"}, {"enName", "Alpha Bank"}, {"description", "d"}, {"counteryId", 7}}));
}

void TstBankAccountForm::sheetAddsAndListsTheBank()
{
    LocalBankSelectionSheet *sheet =
        openSheet({LookupItem{7, QStringLiteral("Iran"), std::nullopt, false, std::nullopt}}, std::nullopt);
    QVERIFY(sheet);
    QTRY_COMPARE(sheet->listArea()->cards()->rowCount(), 2);
    // Replaced only after the first two rows are in, so the third row can come only from the
    // reload that follows the save.
    m_app->server.setRoute("GET", kLocalBanks,
                           FakeReply::json(QJsonArray{QJsonObject{{"id", 5}, {"name", "Alpha"}},
                                                      QJsonObject{{"id", 6}, {"enName", "Beta Bank"}},
                                                      QJsonObject{{"id", 9}, {"name", "Gamma"}}}));
    QTest::keyClicks(sheet->nameField()->lineEdit(), QStringLiteral(" Gamma "));
    QTest::keyClicks(sheet->enNameField()->lineEdit(), QStringLiteral("Gamma Bank"));
    QTest::mouseClick(sheet->saveButton(), Qt::LeftButton);
    QTRY_COMPARE(m_app->server.count("POST", kLocalBanks), 1);
    // The spaces around the name are cut off, the untouched description goes as an empty text, and
    // the country is the preselected 7.
    QCOMPARE(lastBody("POST", kLocalBanks),
             (QJsonObject{{"name", "Gamma"}, {"enName", "Gamma Bank"}, {"description", ""}, {"counteryId", 7}}));
    QTRY_VERIFY(snacks().contains(QStringLiteral("Information updated")));
    QCOMPARE(sheet->listArea()->cards()->rowCount(), 3);
    QCOMPARE(sheet->listArea()->cards()->card(2).title, QStringLiteral("Gamma"));
    // The sheet is ready for another new bank: the label is the one for adding and the name is
    // empty.
    QCOMPARE(sheet->saveButton()->text(), QStringLiteral("Save local bank"));
    QCOMPARE(sheet->nameField()->lineEdit()->text(), QString());
    // The sheet stays open; the saved bank is not chosen.
    QVERIFY(sheet->isVisible());
    QVERIFY(!m_picked->has_value());
}

void TstBankAccountForm::sheetHighlightsAndPicks()
{
    // Without countries no bank could be saved, but picking one works all the same.
    LocalBankSelectionSheet *sheet = openSheet({}, 6);
    QVERIFY(sheet);
    RecordCardsModel *cards = sheet->listArea()->cards();
    QTRY_COMPARE(cards->rowCount(), 2);
    QVERIFY(!cards->card(0).selected);
    QVERIFY(cards->card(1).selected);
    // The tapped row is the one already highlighted; choosing it again still closes the sheet with
    // its id.
    sheet_test::tapRow(sheet->listArea(), 1);
    QTRY_VERIFY(m_picked->has_value());
    // The first star opens the shared pointer, the second the outer optional, which leaves the
    // choice itself.
    QCOMPARE(**m_picked, std::optional<qint64>(6));
}

void TstBankAccountForm::sheetCancelReturnsNothing()
{
    QVERIFY(openForm({}));
    BankAccountFormPage *p = page();
    const int listLoads = m_app->server.count("GET", kLocalBanks);
    QTest::mouseClick(p->manageBanksButton(), Qt::LeftButton);
    // The sheet may be deleted once it closes, so it is held by a pointer that turns null by
    // itself, and the wait below accepts either state.
    QPointer<LocalBankSelectionSheet> sheet = sheet_test::waitFor<LocalBankSelectionSheet>();
    QVERIFY(sheet);
    // The sheet's own load is awaited before Cancel, so that it cannot be mistaken later for a
    // reload by the form.
    QTRY_COMPARE(m_app->server.count("GET", kLocalBanks), listLoads + 1);
    QTest::mouseClick(sheet->cancelButton(), Qt::LeftButton);
    QTRY_VERIFY(!sheet || !sheet->isVisible());
    QVERIFY(m_app->requestBarrier());
    // After a cancel the form does not fetch the banks again, unlike after a pick, where the count
    // grows by two.
    QCOMPARE(m_app->server.count("GET", kLocalBanks), listLoads + 1);
    QCOMPARE(p->controller()->localBank(), std::optional<qint64>());
    QVERIFY(!snacks().contains(QStringLiteral("Information updated")));
}

void TstBankAccountForm::sheetDropsAnAnswerAfterClosing()
{
    // The hold must be in place before the sheet opens, as its first act is to load the list this
    // is meant to catch.
    FakeHold held = m_app->server.hold("GET", kLocalBanks);
    ClientReplyWatch watch(TestApp::network());
    QPointer<LocalBankSelectionSheet> sheet = openSheet({}, std::nullopt);
    QVERIFY(sheet);
    QTRY_COMPARE(held.caught(), 1);
    sheet->reject();
    QTRY_VERIFY(m_picked->has_value());
    // The sheet has to be destroyed, not just hidden, before the answer is let go; only then does
    // the answer arrive with no sheet left to take it.
    QTRY_VERIFY(!sheet);
    held.release();
    // Waits until the client side has received the late answer. Without this the case could end
    // before the answer had any chance to touch the closed sheet.
    QVERIFY(watch.waitFor(kLocalBanks));
    // The late answer changes nothing: the sheet counts as closed, with no bank chosen.
    QCOMPARE(**m_picked, std::optional<qint64>());
}

// Creates the application object before the test object, which matters because m_root is a widget
// and cannot be built without one.
QTEST_MAIN(TstBankAccountForm)
#include "tst_bank_account_form.moc"
