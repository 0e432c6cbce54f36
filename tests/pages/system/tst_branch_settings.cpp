// The branch settings page through its route, over the fake server: reading
// and sending the branch record, the ledger account's status, the initial
// balance lines and the assignment of users.

#include "app_routes.h"
#include "core/container/get_it.h"
#include "core/navigation/controller_registry.h"
#include "core/navigation/router.h"
#include "core/permissions/permission_service.h"
#include "keyboard_driver.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/system/branch_settings/branch_assign_sheet.h"
#include "presentation/pages/system/branch_settings/branch_settings_controller.h"
#include "presentation/pages/system/branch_settings/branch_settings_page.h"
#include "presentation/route_names/system_route_names.h"
#include "presentation/widgets/custom_button.h"
#include "presentation/widgets/fields/text_controller.h"
#include "presentation/widgets/fields/system_search_select.h"
#include "presentation/widgets/fields/system_switch_tile.h"
#include "presentation/widgets/fields/system_text_field.h"
#include "presentation/widgets/fields/toggle_switch.h"
#include "presentation/widgets/overlays/snack_bar_host.h"
#include "presentation/widgets/ltr_isolate.h"
#include "presentation/widgets/utils.h"
#include "sheet_test_helpers.h"
#include "test_app.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTreeWidget>
#include <QtTest>

#include <memory>

namespace {
// The ids in these paths are the ones branch() puts in its record: 5 is the branch and 91 its
// "aid". Balances are therefore read under the account's number, not the branch's, and a changed
// id here must be changed there too.
const QString kCurrent = api("/branches/current");
const QString kBranch = api("/branches/5");
const QString kFull = api("/branches/5/full");
const QString kStatus = api("/branches/5/account-status");
const QString kUsers = api("/branches/5/users");
const QString kBalances = api("/trans/opening-balances/91");
const QString kBalancesPost = api("/trans/opening-balances");

// The default record of a healthy branch. Keys in extra replace the default whole, nothing is
// merged: passing an "account" with only number and active also drops the default openDate.
QJsonObject branch(const QJsonObject &extra = {})
{
    QJsonObject record{{"id", 5},
                       {"aid", 91},
                       {"name", "Main"},
                       {"account", QJsonObject{{"number", "1101"}, {"active", true}, {"openDate", "2025-03-21"}}}};
    for (auto it = extra.begin(); it != extra.end(); ++it)
        record.insert(it.key(), it.value());
    return record;
}

// Wraps the lines the way the balances route answers: an array whose single object holds them
// under "balances".
QJsonArray balances(const QJsonArray &lines)
{
    return QJsonArray{QJsonObject{{"balances", lines}}};
}
} // namespace

// Qt Test runs a slot once for each row of the slot named after it with _data, and calls init()
// and cleanup() around every row. The window and the TestApp last the whole run, so whatever a
// case changes in routes, permissions or open sheets has to be undone by those two.
class TstBranchSettings : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void switchesAreReadAndSent_data();
    void switchesAreReadAndSent();
    void numberFieldsAreSentParsed_data();
    void numberFieldsAreSentParsed();
    void saveSendsTheWholeRecord();
    void blankNameIsRefused();
    void withoutAccountBothStatusButtonsSend();
    void statusChangeKeepsUnsavedEdits();
    void statusChangeNeedsTheWriteGate();
    void withoutLedgerAccountOnlyTheHint_data();
    void withoutLedgerAccountOnlyTheHint();
    void addingALineNetsDebitAndCredit_data();
    void addingALineNetsDebitAndCredit();
    void aSecondLineOfACurrencyReplacesIt();
    void deletingLocalAndServerLines();
    void onlyUsersOutsideTheBranchAreAssigned();
    void failedLookupsLeaveTheBranchEditable();
    void serverLineWithoutANumberIsDroppedHere();
    void serverAmountsAreReadAsTheServerWritesThem();
    void confirmSendsTheServersFigures_data();
    void confirmSendsTheServersFigures();

private:
    BranchSettingsPage *open();
    QStringList snacks() const;
    QJsonObject saved(BranchSettingsPage *page);
    void type(SystemTextField *field, const QString &text);

    std::unique_ptr<TestApp> m_app;
    QWidget m_root;
    std::unique_ptr<QSignalSpy> m_snacks;
};

void TstBranchSettings::initTestCase()
{
    // Pins the default locale, so that code formatting through it does not follow the language of
    // the machine running the test.
    QLocale::setDefault(QLocale(QStringLiteral("en_US")));
    m_app = std::make_unique<TestApp>();
    attachAppRoutes(m_root, QSize(1280, 800));
    m_root.show();
    // Cases click with the mouse and ask isVisible(), which is false for any child of a window
    // that is not shown, so the root has to be on screen before the first of them.
    QVERIFY(QTest::qWaitForWindowExposed(&m_root));
    Utils::installSnackBarHost(&m_root);
}

void TstBranchSettings::init()
{
    // Cases compare absolute request counts, such as 2 reads of the current branch after a save,
    // so the server has to start afresh for each. The routes follow the reset, and a case
    // overrides single ones before it calls open().
    m_app->server.reset();
    m_app->signIn();
    Utils::resetForTest();
    // A new spy for each case keeps snacks() to the messages of that case. Without it a success
    // message from an earlier case could satisfy a later check.
    m_snacks = std::make_unique<QSignalSpy>(SnackBarHost::instance(), &SnackBarHost::shown);
    // statusChangeNeedsTheWriteGate leaves a restricting permission map behind. Cases after it
    // need the status buttons clickable, so the map is dropped here.
    getIt.get<PermissionService>()->clear();
    m_app->server.setRoute("GET", api("/branches/time-zones"), FakeReply::json(QJsonArray{QJsonObject{{"id", 2}, {"zoneName", "Kabul"}}}));
    // The second currency has its id as text and no symbol, so the lists are also fed the looser
    // form of a row. Lines in the cases refer to it as the number 3.
    m_app->server.setRoute("GET", api("/currencies"),
                           FakeReply::json(QJsonArray{QJsonObject{{"id", 1}, {"symbol", "USD"}, {"name", "Dollar"}},
                                                      QJsonObject{{"id", "3"}, {"name", "Dirham"}}}));
    m_app->server.setRoute("GET", api("/counteries"), FakeReply::json(QJsonArray{QJsonObject{{"id", 30}, {"name", "Afghanistan"}}}));
    m_app->server.setRoute("GET", api("/countery-cities"), FakeReply::json(QJsonArray{QJsonObject{{"id", 8}, {"faName", "هرات"}}}));
    m_app->server.setRoute("GET", kCurrent, FakeReply::json(branch()));
    m_app->server.setRoute("GET", kBalances, FakeReply::json(balances({})));
    m_app->server.setRoute("PUT", kBranch, FakeReply::json(QJsonObject{}));
    m_app->server.setRoute("PATCH", kStatus, FakeReply::json(QJsonObject{}));
    m_app->server.setRoute("PATCH", kUsers, FakeReply::json(QJsonObject{}));
    m_app->server.setRoute("POST", kBalancesPost, FakeReply::json(QJsonObject{}));
    m_app->server.setRoute("DELETE", api("/trans/opening-balances/21"), FakeReply::json(QJsonObject{}));
}

void TstBranchSettings::cleanup()
{
    // A reload or a write the case left running ends first: torn down under
    // it, the task awaiting its answer would never end.
    QTRY_VERIFY(!TestApp::requestsInFlight());
    // Sheets close before the router drops the page they were opened from.
    sheet_test::closeAll();
    Router::instance().clear();
    // Objects handed to deleteLater() would otherwise wait for an event loop to come round.
    // Delivering the deletions here means the next case does not start with the old page still
    // alive.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TstBranchSettings::cleanupTestCase()
{
    // The controllers go first, while the TestApp they ran under still exists.
    ControllerRegistry::instance().releaseAll();
    m_app.reset();
}

// Opens the page as the only route and waits until its loading state ends. Any failure, be it the
// route, the page type or the wait, comes back as null, so callers check the pointer before use.
// Cases that need the balance lines still wait for those themselves.
BranchSettingsPage *TstBranchSettings::open()
{
    if (!Router::instance().offAllNamed(SystemRoutes::branchSettings))
        return nullptr;
    auto *page = qobject_cast<BranchSettingsPage *>(Router::instance().currentPage());
    if (!page || !QTest::qWaitFor([page] { return !page->controller()->showsLoading(); }))
        return nullptr;
    return page;
}

// Collects the text of each message shown since init(), in order. Since nothing is removed from
// the list, a check with contains() also finds a message that has already left the screen.
QStringList TstBranchSettings::snacks() const
{
    QStringList out;
    for (const QList<QVariant> &call : *m_snacks)
        out << call.first().toString();
    return out;
}

void TstBranchSettings::type(SystemTextField *field, const QString &text)
{
    // Typed keys go into whatever the field holds, so the loaded text is removed first. Otherwise
    // typing "B" would leave "Main" in the field as well.
    field->lineEdit()->clear();
    keyboard_test::typeKeys(field->lineEdit(), text);
}

// Presses Save and returns the body the server got.
QJsonObject TstBranchSettings::saved(BranchSettingsPage *page)
{
    // The count is taken before the click, so the wait ends on the PUT of this press and not on an
    // earlier one. If none arrives in time the result is an empty object, whose undefined values
    // then fail the caller's comparison.
    const int before = m_app->server.count("PUT", kBranch);
    QTest::mouseClick(page->saveButton()->button(), Qt::LeftButton);
    if (!QTest::qWaitFor([&] { return m_app->server.count("PUT", kBranch) > before; }))
        return {};
    return m_app->server.requests("PUT", kBranch).last().json().toObject();
}

// Two readings of a loose value. balanceImageShowBase is on unless the value plainly says off (0,
// "0", false, "false"), so absent, null and "yes" all leave it on. havePrintInfo stands for the
// other switches and works the other way round: "1" turns it on, while "yes", 2, null and absent
// do not.
void TstBranchSettings::switchesAreReadAndSent_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QJsonValue>("value");
    QTest::addColumn<bool>("on");
    // Undefined marks a key to be left out of the record. It has to stay apart from null, which is
    // a value the server can really send.
    const QJsonValue absent = QJsonValue(QJsonValue::Undefined);
    QTest::newRow("show base absent") << "balanceImageShowBase" << absent << true;
    QTest::newRow("show base null") << "balanceImageShowBase" << QJsonValue(QJsonValue::Null) << true;
    QTest::newRow("show base text 0") << "balanceImageShowBase" << QJsonValue("0") << false;
    QTest::newRow("show base 0") << "balanceImageShowBase" << QJsonValue(0) << false;
    QTest::newRow("show base false") << "balanceImageShowBase" << QJsonValue(false) << false;
    QTest::newRow("show base text false") << "balanceImageShowBase" << QJsonValue("false") << false;
    QTest::newRow("show base yes") << "balanceImageShowBase" << QJsonValue("yes") << true;
    QTest::newRow("other yes") << "havePrintInfo" << QJsonValue("yes") << false;
    QTest::newRow("other 2") << "havePrintInfo" << QJsonValue(2) << false;
    QTest::newRow("other null") << "havePrintInfo" << QJsonValue(QJsonValue::Null) << false;
    QTest::newRow("other text 1") << "havePrintInfo" << QJsonValue("1") << true;
    QTest::newRow("other absent") << "havePrintInfo" << absent << false;
}

void TstBranchSettings::switchesAreReadAndSent()
{
    QFETCH(QString, key);
    QFETCH(QJsonValue, value);
    QFETCH(bool, on);
    QJsonObject record = branch();
    if (!value.isUndefined())
        record.insert(key, value);
    // The route is replaced before open(), because the page reads the branch while it opens.
    m_app->server.setRoute("GET", kCurrent, FakeReply::json(record));
    BranchSettingsPage *page = open();
    QVERIFY(page);
    QCOMPARE(page->switchTile(key)->toggle()->isChecked(), on);
    // Whatever form the value came in, a real boolean goes back: "0" is sent as false and an
    // absent show-base key as true.
    QCOMPARE(saved(page).value(key), QJsonValue(on));
}

// A text that parses goes out as a number once its blanks are stripped, so " 7 " becomes 7. One
// that does not, like "12a", is sent as the text it is, and an empty field as 0.
void TstBranchSettings::numberFieldsAreSentParsed_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QJsonValue>("sent");
    QTest::newRow("blanks around") << " 7 " << QJsonValue(7);
    QTest::newRow("decimal") << "2.5" << QJsonValue(2.5);
    QTest::newRow("not a number") << "12a" << QJsonValue("12a");
    QTest::newRow("empty") << "" << QJsonValue(0);
}

void TstBranchSettings::numberFieldsAreSentParsed()
{
    QFETCH(QString, typed);
    QFETCH(QJsonValue, sent);
    BranchSettingsPage *page = open();
    QVERIFY(page);
    // A field that was never filled reads as empty.
    QCOMPARE(page->numberField("autoLockDays")->lineEdit()->text(), QString());
    // Set on the controller rather than typed, so that the save gets exactly the row's text,
    // blanks and stray letters included.
    page->controller()->numCtrl(QStringLiteral("autoLockDays"))->setText(typed);
    const QJsonObject body = saved(page);
    QCOMPARE(body.value("autoLockDays"), sent);
    // A number field nobody touched is sent as 0 too. It is neither left out nor sent as null.
    QCOMPARE(body.value("oldDateDiff"), QJsonValue(0));
}

void TstBranchSettings::saveSendsTheWholeRecord()
{
    // Each value here is awkward in its own way: calendar 5 matches no choice, city 99 is not in
    // the list (init() serves only 8), the country id and the VAT rate are text, and the manager
    // has blanks around it.
    m_app->server.setRoute("GET", kCurrent,
                           FakeReply::json(branch({{"calendar", 5}, {"cityId", 99}, {"counteryId", "30"},
                                                   {"manager", "  Ali "}, {"vatRate", "9"}})));
    BranchSettingsPage *page = open();
    QVERIFY(page);
    // An id no row carries shows the dash and goes back as it came.
    QCOMPARE(page->citySelect()->valueLabel()->text(), QStringLiteral("\u2014"));
    QCOMPARE(sheet_test::shownText(page->countrySelect()->valueLabel()->text()), QStringLiteral("Afghanistan"));
    // No choice is selected for calendar 5, yet the body below still carries 5. An unknown value
    // must survive a save by a client that cannot show it.
    QCOMPARE(page->calendarField()->selectedIndex(), -1);
    QCOMPARE(page->branchCode()->text(), QStringLiteral("5"));
    type(page->textField("name"), QStringLiteral(" New name "));
    const QJsonObject body = saved(page);
    // The expected set comes from the controller's own key lists plus the six pickers, so a new
    // key added to those lists is covered here without an edit. A picker added to the body has to
    // be named below.
    QStringList expected = BranchSettingsController::textKeys() + BranchSettingsController::switchKeys()
                           + BranchSettingsController::numberKeys();
    expected << "baseCurrencyId" << "counteryId" << "cityId" << "calendar" << "utcZoneId" << "payLimitModeDef";
    QStringList keys = body.keys();
    // QJsonObject::keys() comes back sorted, so the expected list must be sorted as well.
    // Comparing whole lists catches an extra key as well as a missing one.
    std::sort(expected.begin(), expected.end());
    QCOMPARE(keys, expected);
    // Text goes out untrimmed, both the name just typed and the manager as it was loaded.
    QCOMPARE(body.value("name"), QJsonValue(" New name "));
    QCOMPARE(body.value("manager"), QJsonValue("  Ali "));
    QCOMPARE(body.value("calendar"), QJsonValue(5));
    QCOMPARE(body.value("cityId"), QJsonValue(99));
    // The country id came as the text "30" and leaves as a number, as does the VAT rate "9".
    QCOMPARE(body.value("counteryId"), QJsonValue(30));
    // The record had neither of these two keys, and their defaults differ: no base currency is
    // null, while payLimitModeDef falls back to 0.
    QCOMPARE(body.value("baseCurrencyId"), QJsonValue(QJsonValue::Null));
    QCOMPARE(body.value("vatRate"), QJsonValue(9));
    QCOMPARE(body.value("payLimitModeDef"), QJsonValue(0));
    QTRY_VERIFY(snacks().contains(AppLocalizations::of().sysBrSaveSuccess()));
    // Then the branch is read again.
    QTRY_COMPARE(m_app->server.count("GET", kCurrent), 2);
}

void TstBranchSettings::blankNameIsRefused()
{
    BranchSettingsPage *page = open();
    QVERIFY(page);
    // Three blanks count as no name, although a name with letters keeps its outer blanks when it
    // is saved.
    type(page->textField("name"), QStringLiteral("   "));
    QTest::mouseClick(page->saveButton()->button(), Qt::LeftButton);
    QTRY_VERIFY(snacks().contains(AppLocalizations::of().requiredField()));
    // A request still on its way would not be counted yet, so a count of zero is only worth
    // reading after the barrier. The other "nothing was sent" checks in this file rely on it in
    // the same way.
    QVERIFY(m_app->requestBarrier());
    QCOMPARE(m_app->server.count("PUT", kBranch), 0);
}

// With no account in the record the page cannot tell active from inactive. The three labels show a
// dash, and both buttons have to work.
void TstBranchSettings::withoutAccountBothStatusButtonsSend()
{
    QJsonObject record = branch();
    record.remove("account");
    m_app->server.setRoute("GET", kCurrent, FakeReply::json(record));
    // The reload after a status change must lack the account too. With one, the page would learn a
    // state after the first press and the second would no longer test the unknown one.
    m_app->server.setRoute("GET", kFull, FakeReply::json(record));
    BranchSettingsPage *page = open();
    QVERIFY(page);
    QCOMPARE(sheet_test::shownText(page->accountNumberLabel()->text()), QStringLiteral("\u2014"));
    QCOMPARE(page->accountStatusChip()->text(), QStringLiteral("\u2014"));
    QCOMPARE(page->accountOpenDateLabel()->text(), QStringLiteral("\u2014"));
    QTest::mouseClick(page->activateButton(), Qt::LeftButton);
    QTRY_COMPARE(m_app->server.count("GET", kFull), 1);
    // The reload's answer read and the page free again before the next press.
    QTRY_VERIFY(page->deactivateButton()->isEnabled());
    QTest::mouseClick(page->deactivateButton(), Qt::LeftButton);
    QTRY_COMPARE(m_app->server.count("GET", kFull), 2);
    const QList<RecordedRequest> sent = m_app->server.requests("PATCH", kStatus);
    // Two presses, two bodies in the order of the clicks: activate sends true, then deactivate
    // sends false.
    QCOMPARE(sent.size(), 2);
    QCOMPARE(sent.at(0).json().toObject(), (QJsonObject{{"active", true}}));
    QCOMPARE(sent.at(1).json().toObject(), (QJsonObject{{"active", false}}));
}

void TstBranchSettings::statusChangeKeepsUnsavedEdits()
{
    // The reload answers with another name and another account number, so the case can tell which
    // parts of the answer the page takes: the account is to change, the name field is not.
    m_app->server.setRoute("GET", kFull,
                           FakeReply::json(branch({{"name", "Server name"},
                                                   {"account", QJsonObject{{"number", "1102"}, {"active", false}}}})));
    BranchSettingsPage *page = open();
    QVERIFY(page);
    QCOMPARE(page->accountStatusChip()->text(), AppLocalizations::of().sysBrActive());
    type(page->textField("name"), QStringLiteral("B"));
    QTest::mouseClick(page->deactivateButton(), Qt::LeftButton);
    // The chip turns inactive only once the reload has been read, so the checks below can compare
    // at once without waiting.
    QTRY_COMPARE(page->accountStatusChip()->text(), AppLocalizations::of().sysBrInactive());
    QCOMPARE(m_app->server.requests("PATCH", kStatus).last().json().toObject(), (QJsonObject{{"active", false}}));
    QCOMPARE(m_app->server.count("GET", kFull), 1);
    QCOMPARE(sheet_test::shownText(page->accountNumberLabel()->text()), QStringLiteral("1102"));
    QCOMPARE(page->textField("name")->lineEdit()->text(), QStringLiteral("B"));
    QTRY_VERIFY(snacks().contains(AppLocalizations::of().infoUpdated()));
    // The balances are not read again.
    QCOMPARE(m_app->server.count("GET", kBalances), 1);
}

void TstBranchSettings::statusChangeNeedsTheWriteGate()
{
    // Set before open(), so that the page is built under these permissions.
    getIt.get<PermissionService>()->permissions =
        QVariantMap{{"branchSettings", QVariantMap{{"update", 2}, {"menu", 2}}}};
    BranchSettingsPage *page = open();
    QVERIFY(page);
    QVERIFY(!page->activateButton()->isVisible());
    // The button is hidden, so the change is started on the controller itself. The controller has
    // to refuse on its own, before the PATCH and the reload, and not lean on the page hiding the
    // button.
    TestApp::run(page->controller()->setAccountStatus(false));
    QTRY_VERIFY(snacks().contains(QStringLiteral("Forbidden")));
    QVERIFY(m_app->requestBarrier());
    QCOMPARE(m_app->server.count("PATCH", kStatus), 0);
    QCOMPARE(m_app->server.count("GET", kFull), 0);
}

// An account id of 0 and a missing one mean the same: there is no ledger account.
void TstBranchSettings::withoutLedgerAccountOnlyTheHint_data()
{
    QTest::addColumn<QJsonValue>("aid");
    QTest::newRow("zero") << QJsonValue(0);
    QTest::newRow("absent") << QJsonValue(QJsonValue::Undefined);
}

void TstBranchSettings::withoutLedgerAccountOnlyTheHint()
{
    QFETCH(QJsonValue, aid);
    QJsonObject record = branch();
    // branch() always puts 91 in, so it is taken out first and the row's value added only if it
    // has one.
    record.remove("aid");
    if (!aid.isUndefined())
        record.insert("aid", aid);
    m_app->server.setRoute("GET", kCurrent, FakeReply::json(record));
    BranchSettingsPage *page = open();
    QVERIFY(page);
    QVERIFY(page->balanceHint()->isVisible());
    QVERIFY(!page->balanceCurrencySelect()->isVisible());
    QVERIFY(m_app->requestBarrier());
    QCOMPARE(m_app->server.count("GET", kBalances), 0);
    // A page that took the missing id for a 0 would ask for this path, which the check on account
    // 91 alone would not notice.
    QCOMPARE(m_app->server.count("GET", api("/trans/opening-balances/0")), 0);
    // Confirming without an account is called directly on the controller, since the balance
    // controls are hidden behind the hint. It must answer with the message asking to save first.
    TestApp::run(page->controller()->confirmOpeningBalance());
    QTRY_VERIFY(snacks().contains(AppLocalizations::of().sysBrSaveFirstForBalance()));
}

// The line holds the difference without its sign, and isCreditor tells the side: 50 debit and 80
// credit give 30 as creditor. Grouping commas and Persian digits are read as plain figures, so
// "1,000" less 50 is 950. Equal sides give 0, which is refused, so that row's creditor value is
// not used.
void TstBranchSettings::addingALineNetsDebitAndCredit_data()
{
    QTest::addColumn<QString>("debit");
    QTest::addColumn<QString>("credit");
    QTest::addColumn<double>("amount");
    QTest::addColumn<bool>("creditor");
    QTest::newRow("equal") << "100" << "100" << 0.0 << false;
    QTest::newRow("more credit") << "50" << "80" << 30.0 << true;
    QTest::newRow("thousands comma") << "1,000" << "50" << 950.0 << false;
    QTest::newRow("persian digits") << "۱۰۰۰" << "200" << 800.0 << false;
}

void TstBranchSettings::addingALineNetsDebitAndCredit()
{
    QFETCH(QString, debit);
    QFETCH(QString, credit);
    QFETCH(double, amount);
    QFETCH(bool, creditor);
    BranchSettingsPage *page = open();
    QVERIFY(page);
    // The option's text is the symbol and the name of the first currency served in init().
    QVERIFY(sheet_test::choose(page->balanceCurrencySelect(), QStringLiteral("USD \u2014 Dollar")));
    QCOMPARE(page->controller()->newBalanceCurrencyId(), std::optional<qint64>(1));
    type(page->debitField(), debit);
    type(page->creditField(), credit);
    QTest::mouseClick(page->addBalanceButton(), Qt::LeftButton);
    // Read straight after the click with no wait, because adding a line is local and sends
    // nothing.
    const QList<QVariantMap> lines = page->controller()->openingBalances();
    if (amount == 0) {
        QTRY_VERIFY(snacks().contains(AppLocalizations::of().sysBrObZeroAmount()));
        QVERIFY(lines.isEmpty());
        return;
    }
    QCOMPARE(lines.size(), 1);
    QCOMPARE(lines.first().value("amount").toDouble(), amount);
    QCOMPARE(lines.first().value("isCreditor").toBool(), creditor);
    QCOMPARE(page->balanceLines()->topLevelItem(0)->text(2),
             creditor ? AppLocalizations::of().creditor() : AppLocalizations::of().debtor());
    // A successful add resets the form: the debit shows 0 and the currency is cleared, so each
    // further line needs its currency chosen again.
    QCOMPARE(page->debitField()->lineEdit()->text(), QStringLiteral("0"));
    QVERIFY(!page->controller()->newBalanceCurrencyId());
    // Confirming sends the whole set under the loaded branch.
    QTest::mouseClick(page->confirmBalanceButton(), Qt::LeftButton);
    QTRY_COMPARE(m_app->server.count("POST", kBalancesPost), 1);
    const QJsonObject body = m_app->server.requests("POST", kBalancesPost).last().json().toObject();
    QCOMPARE(body.value("aId"), QJsonValue(91));
    QCOMPARE(body.value("brid"), QJsonValue(5));
    // A line added here is sent with just these three keys. Its local id stays in the client.
    QCOMPARE(body.value("balances").toArray(),
             (QJsonArray{QJsonObject{{"currencyId", 1}, {"amount", amount}, {"isCreditor", creditor}}}));
    QTRY_VERIFY(snacks().contains(AppLocalizations::of().sysBrObSuccess()));
}

void TstBranchSettings::aSecondLineOfACurrencyReplacesIt()
{
    m_app->server.setRoute("GET", kBalances,
                           FakeReply::json(balances({QJsonObject{{"id", 21}, {"currencyId", 1}, {"amount", 10}},
                                                     QJsonObject{{"id", 22}, {"currencyId", 3}, {"amount", 4}}})));
    BranchSettingsPage *page = open();
    QVERIFY(page);
    BranchSettingsController *c = page->controller();
    QTRY_COMPARE(c->openingBalances().size(), 2);
    c->setNewBalanceCurrencyId(1);
    c->debitText()->setText(QStringLiteral("5"));
    QTest::mouseClick(page->addBalanceButton(), Qt::LeftButton);
    c->setNewBalanceCurrencyId(1);
    c->creditText()->setText(QStringLiteral("7"));
    QTest::mouseClick(page->addBalanceButton(), Qt::LeftButton);
    const QList<QVariantMap> lines = c->openingBalances();
    QCOMPARE(lines.size(), 2);
    QCOMPARE(lines.at(0).value("id").toInt(), 22);
    // Each add takes a new local number, so "local-2" shows that the second add made its own line
    // and did not alter the first.
    QCOMPARE(lines.at(1).value("id").toString(), QStringLiteral("local-2"));
    QCOMPARE(lines.at(1).value("isCreditor").toBool(), true);
    QCOMPARE(page->balanceLines()->topLevelItemCount(), 2);
}

void TstBranchSettings::deletingLocalAndServerLines()
{
    m_app->server.setRoute("GET", kBalances,
                           FakeReply::json(balances({QJsonObject{{"id", 21}, {"currencyId", 1}, {"amount", 10}}})));
    BranchSettingsPage *page = open();
    QVERIFY(page);
    BranchSettingsController *c = page->controller();
    QTRY_COMPARE(c->openingBalances().size(), 1);
    // Nothing is selected yet, so the delete only asks for a row.
    QTest::mouseClick(page->deleteBalanceButton(), Qt::LeftButton);
    QTRY_VERIFY(snacks().contains(AppLocalizations::of().sysBrObSelectRow()));
    c->setNewBalanceCurrencyId(3);
    c->debitText()->setText(QStringLiteral("5"));
    QTest::mouseClick(page->addBalanceButton(), Qt::LeftButton);
    QCOMPARE(page->balanceLines()->topLevelItemCount(), 2);
    // The local line: gone at once, nothing sent.
    QTreeWidget *tree = page->balanceLines();
    // visualItemRect() is in viewport coordinates, so the click goes to the viewport and not to
    // the tree itself.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(tree->topLevelItem(1)).center());
    QVERIFY(c->selectedBalanceKey());
    QTest::mouseClick(page->deleteBalanceButton(), Qt::LeftButton);
    QCOMPARE(c->openingBalances().size(), 1);
    QVERIFY(m_app->requestBarrier());
    QCOMPARE(m_app->server.count("DELETE", api("/trans/opening-balances/21")), 0);
    // The server line: DELETE, then the lines again.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(tree->topLevelItem(0)).center());
    // The key of a server line is its id behind "id:".
    QCOMPARE(c->selectedBalanceKey(), std::optional<QString>(QStringLiteral("id:21")));
    QTest::mouseClick(page->deleteBalanceButton(), Qt::LeftButton);
    QTRY_COMPARE(m_app->server.count("DELETE", api("/trans/opening-balances/21")), 1);
    QTRY_COMPARE(m_app->server.count("GET", kBalances), 2);
}

void TstBranchSettings::onlyUsersOutsideTheBranchAreAssigned()
{
    // Ahmad's branch is the text "5", which must still match the loaded branch 5. Sara is in
    // branch 3, her id is text, and she has a name but no fullName.
    m_app->server.setRoute("GET", api("/branches/users-with-branch"),
                           FakeReply::json(QJsonArray{QJsonObject{{"id", 1}, {"brid", "5"}, {"fullName", "Ahmad"}},
                                                      QJsonObject{{"id", "2"}, {"brid", 3}, {"name", "Sara"}}}));
    BranchSettingsPage *page = open();
    QVERIFY(page);
    QTest::mouseClick(page->assignButton(), Qt::LeftButton);
    BranchAssignSheet *sheet = sheet_test::waitFor<BranchAssignSheet>();
    QVERIFY(sheet);
    QTRY_COMPARE(sheet->list()->count(), 2);
    QCOMPARE(sheet->list()->item(0)->checkState(), Qt::Checked);
    // A user already in the branch is ticked and locked, so this sheet cannot be used to take
    // someone out.
    QVERIFY(!(sheet->list()->item(0)->flags() & Qt::ItemIsEnabled));
    QCOMPARE(sheet->list()->item(1)->checkState(), Qt::Unchecked);
    // Ahmad's tick does not count as a choice. With no other row ticked the save is refused and
    // nothing is sent.
    QTest::mouseClick(sheet->saveButton()->button(), Qt::LeftButton);
    QTRY_VERIFY(snacks().contains(AppLocalizations::of().sysBrNoUserSelected()));
    QCOMPARE(m_app->server.count("PATCH", kUsers), 0);
    sheet->list()->item(1)->setCheckState(Qt::Checked);
    QTest::mouseClick(sheet->saveButton()->button(), Qt::LeftButton);
    QTRY_COMPARE(m_app->server.count("PATCH", kUsers), 1);
    // Only the newly ticked user goes out, and the id "2" leaves as a number.
    QCOMPARE(m_app->server.requests("PATCH", kUsers).last().json().toObject(),
             (QJsonObject{{"userIds", QJsonArray{2}}}));
    QTRY_VERIFY(snacks().contains(AppLocalizations::of().sysBrAssignSuccess()));
    // The sheet stays and shows the list again.
    QTRY_COMPARE(m_app->server.count("GET", api("/branches/users-with-branch")), 2);
    QVERIFY(sheet->isVisible());
}

void TstBranchSettings::failedLookupsLeaveTheBranchEditable()
{
    // The four picker lists fail while the branch itself still loads. These routes replace those
    // of init() for this case alone.
    for (const char *path : {"/branches/time-zones", "/currencies", "/counteries", "/countery-cities"})
        m_app->server.setRoute("GET", api(QString::fromLatin1(path)),
                               FakeReply::json(QJsonObject{{"message", "Lookup down"}}, 500));
    BranchSettingsPage *page = open();
    QVERIFY(page);
    // The failed lists must not hold the page in its loading state.
    QVERIFY(!page->showsLoadingBody());
    QCOMPARE(page->textField("name")->lineEdit()->text(), QStringLiteral("Main"));
    type(page->textField("name"), QStringLiteral("B"));
    QCOMPARE(saved(page).value("name"), QJsonValue("B"));
    QTRY_VERIFY(snacks().contains(AppLocalizations::of().sysBrSaveSuccess()));
    // The pickers' failures say nothing.
    QVERIFY2(!snacks().contains(QStringLiteral("Lookup down")), qPrintable(snacks().join(u'|')));
}

void TstBranchSettings::serverLineWithoutANumberIsDroppedHere()
{
    // The id "x7" is no number, so this line cannot be deleted on the server by number. The second
    // line is an ordinary one and has to stay.
    m_app->server.setRoute("GET", kBalances,
                           FakeReply::json(balances({QJsonObject{{"id", "x7"}, {"currencyId", 1}, {"amount", 10}},
                                                     QJsonObject{{"id", 21}, {"currencyId", 3}, {"amount", 4}}})));
    BranchSettingsPage *page = open();
    QVERIFY(page);
    BranchSettingsController *c = page->controller();
    QTRY_COMPARE(c->openingBalances().size(), 2);
    QTreeWidget *tree = page->balanceLines();
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(tree->topLevelItem(0)).center());
    // The key still uses the id as it came, so such a line can be selected like any other.
    QCOMPARE(c->selectedBalanceKey(), std::optional<QString>(QStringLiteral("id:x7")));
    QTest::mouseClick(page->deleteBalanceButton(), Qt::LeftButton);
    // Gone at once, as a local line would be, without waiting for an answer.
    QCOMPARE(c->openingBalances().size(), 1);
    QCOMPARE(c->openingBalances().first().value("id").toInt(), 21);
    QVERIFY(m_app->requestBarrier());
    // Looks at every request and not at one path, because a DELETE for such an id could go to an
    // address this case would not think to count.
    for (const RecordedRequest &request : m_app->server.requests())
        QVERIFY(request.method != "DELETE");
    // Still the first read: unlike the delete of a numbered server line, this one does not fetch
    // the lines again.
    QCOMPARE(m_app->server.count("GET", kBalances), 1);
}

void TstBranchSettings::serverAmountsAreReadAsTheServerWritesThem()
{
    // One amount is text with a grouping comma, the other a plain number. The first line also has
    // no isCreditor, which is read as false and sent as such.
    m_app->server.setRoute("GET", kBalances,
                           FakeReply::json(balances({QJsonObject{{"id", 21}, {"currencyId", 1}, {"amount", "1,000"}},
                                                     QJsonObject{{"id", 22}, {"currencyId", 3}, {"amount", 2500},
                                                                 {"isCreditor", true}}})));
    BranchSettingsPage *page = open();
    QVERIFY(page);
    QTRY_COMPARE(page->balanceLines()->topLevelItemCount(), 2);
    // Written the one way every figure is: grouped, no forced decimals.
    QCOMPARE(page->balanceLines()->topLevelItem(0)->text(1), ltrIsolate(QStringLiteral("1,000")));
    QCOMPARE(page->balanceLines()->topLevelItem(1)->text(1), ltrIsolate(QStringLiteral("2,500")));
    QTest::mouseClick(page->confirmBalanceButton(), Qt::LeftButton);
    QTRY_COMPARE(m_app->server.count("POST", kBalancesPost), 1);
    const QJsonObject body = m_app->server.requests("POST", kBalancesPost).last().json().toObject();
    // What was shown as "1,000" goes back as the number 1000, not as the text the server wrote.
    QCOMPARE(body.value("balances").toArray(),
             (QJsonArray{QJsonObject{{"currencyId", 1}, {"amount", 1000}, {"isCreditor", false}},
                         QJsonObject{{"currencyId", 3}, {"amount", 2500}, {"isCreditor", true}}}));
}

// 2^53 is the last point up to which a double holds every whole number, and it is still accepted.
// The next one, 9007199254740993, would round to ...992, so it shows a dash and is refused, as is
// 1e308. That row is quoted so its digits arrive as text. The expected bodies have their keys in
// alphabetical order, as QJsonObject writes them.
void TstBranchSettings::confirmSendsTheServersFigures_data()
{
    QTest::addColumn<QByteArray>("amount"); // the first line's, as the server writes it
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QByteArray>("sent"); // the whole body; empty: refused
    QTest::newRow("2e15") << QByteArray("2000000000000000") << QStringLiteral("2,000,000,000,000,000")
                          << QByteArray(R"({"aId":91,"balances":[{"amount":2000000000000000,"currencyId":1,)"
                                        R"("isCreditor":false},{"amount":2500,"currencyId":3,"isCreditor":true}],)"
                                        R"("brid":5})");
    QTest::newRow("2^53") << QByteArray("9007199254740992") << QStringLiteral("9,007,199,254,740,992")
                          << QByteArray(R"({"aId":91,"balances":[{"amount":9007199254740992,"currencyId":1,)"
                                        R"("isCreditor":false},{"amount":2500,"currencyId":3,"isCreditor":true}],)"
                                        R"("brid":5})");
    QTest::newRow("2^53 + 1 as text") << QByteArray(R"("9007199254740993")") << QStringLiteral("\u2014")
                                      << QByteArray();
    QTest::newRow("1e308") << QByteArray("1e308") << QStringLiteral("\u2014") << QByteArray();
}

// A line's amount goes back as the server gave it; one the client cannot
// read whole stops the set before it leaves, naming the line.
void TstBranchSettings::confirmSendsTheServersFigures()
{
    QFETCH(QByteArray, amount);
    QFETCH(QString, shown);
    QFETCH(QByteArray, sent);
    // The answer is put together from raw bytes, so the amount reaches the client exactly as the
    // row spells it. Built through QJsonValue, it could be written in another form.
    m_app->server.setRoute("GET", kBalances,
                           FakeReply::raw(R"([{"balances":[{"id":21,"currencyId":1,"amount":)" + amount
                                              + R"(},{"id":22,"currencyId":3,"amount":2500,"isCreditor":true}]}])",
                                          200, "application/json"));
    BranchSettingsPage *page = open();
    QVERIFY(page);
    QTRY_COMPARE(page->balanceLines()->topLevelItemCount(), 2);
    // The dash already tells the user of an unreadable figure in the list, before any attempt to
    // confirm.
    QCOMPARE(page->balanceLines()->topLevelItem(0)->text(1), ltrIsolate(shown));
    QTest::mouseClick(page->confirmBalanceButton(), Qt::LeftButton);
    if (sent.isEmpty()) {
        // The message names the line by its currency's symbol, here USD for currency 1. The sound
        // second line is held back as well, since the set goes out whole or not at all.
        QTRY_VERIFY(snacks().contains(QStringLiteral(
            "USD: the server's figure cannot be read whole, so it cannot be sent back. Nothing was sent.")));
        QVERIFY(m_app->requestBarrier());
        QCOMPARE(m_app->server.count("POST", kBalancesPost), 0);
        return;
    }
    QTRY_COMPARE(m_app->server.count("POST", kBalancesPost), 1);
    // Compared as bytes on purpose. Parsed again, 2e+15 and 2000000000000000 would be equal, and a
    // change in how the figure is written would pass unseen.
    QCOMPARE(m_app->server.requests("POST", kBalancesPost).last().body, sent);
}

// The macro creates the QApplication before the test object, which the QWidget member m_root
// depends on. The .moc include below is needed because a class with Q_OBJECT is defined in this
// source file.
QTEST_MAIN(TstBranchSettings)
#include "tst_branch_settings.moc"
