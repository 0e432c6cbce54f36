// The receive-cash and pay-cash voucher form: its controller over the real
// HTTP stack and the fake server, and its page driven as a user would.

#include "core/error_hooks.h"
#include "keyboard_driver.h"
#include "core/log/log_service.h"
#include "l10n/localization_scope.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/cash_cheque/common/cash_voucher_controller.h"
#include "presentation/pages/cash_cheque/common/cash_voucher_page.h"
#include "presentation/pages/cash_cheque/common/cc_net_amount_banner.h"
#include "presentation/shared/voucher/voucher_frame_bar.h"
#include "presentation/shared/voucher/voucher_search_sheet.h"
#include "presentation/shared/voucher/voucher_save_bar.h"
#include "presentation/shared/cash_cheque/identity_picker_sheet.h"
#include "presentation/shared/fields/amount_field.h"
#include "presentation/widgets/custom_button.h"
#include "presentation/widgets/sheets/search_select_sheet.h"
#include "presentation/widgets/overlays/snack_bar_host.h"
#include "presentation/widgets/fields/system_date_field.h"
#include "presentation/widgets/fields/system_search_select.h"
#include "presentation/widgets/fields/system_switch_tile.h"
#include "presentation/widgets/fields/system_text_field.h"
#include "presentation/widgets/fields/text_controller.h"
#include "presentation/widgets/fields/toggle_switch.h"
#include "presentation/widgets/page/system_error_banner.h"
#include "presentation/widgets/utils.h"
#include "cc_form_fixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

using namespace cc_test;

namespace {
using Direction = CashVoucherController::Direction;

// The form's lookups: two currencies, one cash box, two accounts.
void serveLookups(FakeServer &server)
{
    // Currency 1 comes first and is the one a new voucher starts on. Cases that need to see a
    // change or a reset switch to 2. The second entry carries no roundTo, so the form also has to
    // cope with a currency that lacks it.
    server.setRoute("GET", api(QStringLiteral("/currencies")),
                    FakeReply::json(QJsonArray{QJsonObject{{"id", 1}, {"symbol", "USD"}, {"roundTo", 2}},
                                               QJsonObject{{"id", 2}, {"symbol", "EUR"}}}));
    // Cash boxes are keyed by aid where the other two lists use id, so 501 is the number
    // setCashAid() takes.
    server.setRoute("GET", api(QStringLiteral("/cashes")),
                    FakeReply::json(QJsonArray{QJsonObject{{"aid", 501}, {"name", "Main box"}}}));
    // Account 1002 has neither lagerId nor subsidiaryId, so the list mixes full and bare entries.
    server.setRoute("GET", api(QStringLiteral("/ac-tables")),
                    FakeReply::json(QJsonArray{QJsonObject{{"id", 1001}, {"name", "Ali"}, {"lagerId", 32}, {"subsidiaryId", 1}},
                                               QJsonObject{{"id", 1002}, {"name", "Sara"}}}));
}

// Gives the REST collection of a direction, so that a data-driven case can serve a route and count
// requests for receive and pay with the same code.
QString collection(Direction d)
{
    return d == Direction::pay ? QStringLiteral("/pay-cashes") : QStringLiteral("/receive-cashes");
}
} // namespace

// Lets Direction be a column type in QTest::addColumn and QFETCH. The macro has to stand at global
// scope, which is why it is outside the anonymous namespace above.
Q_DECLARE_METATYPE(CashVoucherController::Direction)

class TstCashVoucher : public QObject, public CcFormFixture<CashVoucherController, CashVoucherPage>
{
    Q_OBJECT
private slots:
    // Qt Test calls this once before the first case and cleanupTestCase() once after the last.
    // init() and cleanup() run around each test function, and around each data row of one, so
    // every row gets a form of its own.
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase() { m_app.reset(); }

    void startsANewVoucher_data();
    void startsANewVoucher();
    void loadNeedsAPositiveNumber_data();
    void loadNeedsAPositiveNumber();
    void recordIsShown_data();
    void recordIsShown();
    void lockedRecordCannotChange();
    void failedLoadShowsTheMessage();
    void failedLookupSaysSoAndRetryRefills();
    void editAfterLoadPutsTheVoucher();
    void validationNamesTheFirstMissingField_data();
    void validationNamesTheFirstMissingField();
    void createBodies_data();
    void createBodies();
    void createAnswers_data();
    void createAnswers();
    void amountOfAnyDigitsSendsTheSameBody_data();
    void amountOfAnyDigitsSendsTheSameBody();
    void createWithoutIdIsNotSentTwice();
    void failedSaveKeepsTheForm();
    void saveKeepsTheFormOnItsVoucher();
    void saveAnswerGoesToTheVoucherItSaved();
    void unansweredCreateWaitsForTheUser();
    void payRecordDone_data();
    void payRecordDone();
    void staleLoadsAreDropped();
    void deleteAsksOnceAndClears();
    void confidentialRemarkIsNeverLogged();
    void bannerFollowsTheFields();
    void identityFromThePicker();
    void opensInPersian();

private:
    // Opens the form with its page and waits for its start-up loads.
    bool open(Direction direction, std::optional<qint64> initial = std::nullopt);
    // Returns false when the load left the form on another voucher or on none, so callers wrap it
    // in QVERIFY.
    bool loadNumber(qint64 number);
    void fillValid();
    // Counts requests of any method whose path begins with the prefix. For "/receive-cashes" that
    // takes in a POST to the collection as well as a GET of "/receive-cashes/15".
    int requestsUnder(const QString &prefix) const;
};

void TstCashVoucher::initTestCase()
{
    startApp(1400);
}

// The lookups have to be served before a case opens the form, because opening it already asks for
// them. A case that wants another answer calls setRoute() again, and the later route replaces this
// one.
void TstCashVoucher::init()
{
    startCase();
    serveLookups(m_app->server);
}

void TstCashVoucher::cleanup()
{
    closeForm();
}

// A given initial number is loaded by the form itself during opening, so the route of that voucher
// has to be set before this call.
bool TstCashVoucher::open(Direction direction, std::optional<qint64> initial)
{
    return openForm(new CashVoucherController(direction, initial));
}

// Runs the load to its end before looking at the id. An id without a value compares unequal to any
// number, so a failed load gives false and not a crash.
bool TstCashVoucher::loadNumber(qint64 number)
{
    m_controller->numberController()->setText(QString::number(number));
    TestApp::run(m_controller->loadVoucher());
    return m_controller->id() == number;
}

// Fills just what a save needs beyond the form's own defaults: currency 1, the opening date and
// the owner switch stay as they are. Call it after open(), since it writes to the open form's
// controller. The amount goes out as the JSON number 1250.5, while the field keeps the text
// "1250.50".
void TstCashVoucher::fillValid()
{
    m_controller->setAccountAid(1001);
    m_controller->setCashAid(501);
    m_controller->amountController()->setText(QStringLiteral("1250.50"));
}

int TstCashVoucher::requestsUnder(const QString &prefix) const
{
    int n = 0;
    // The stored paths are full ones, so the prefix goes through api() before it is compared.
    for (const RecordedRequest &r : m_app->server.requests())
        n += r.path.startsWith(api(prefix)) ? 1 : 0;
    return n;
}

// The column is a QVariant because the "none" row needs a value that differs from every number: an
// invalid variant, which the test turns into nullopt.
void TstCashVoucher::startsANewVoucher_data()
{
    QTest::addColumn<QVariant>("initial");
    QTest::newRow("number 0") << QVariant(0);
    QTest::newRow("negative") << QVariant(-4);
    QTest::newRow("none") << QVariant();
}

void TstCashVoucher::startsANewVoucher()
{
    QFETCH(QVariant, initial);
    // 0 and -4 are passed on as real values, so it is the controller that has to treat them as "no
    // voucher".
    QVERIFY(open(Direction::receive, initial.isValid() ? std::optional<qint64>(initial.toLongLong()) : std::nullopt));
    QVERIFY(!m_page->showsLoadingBody());
    QCOMPARE(m_controller->id(), std::nullopt);
    QCOMPARE(m_controller->cry(), std::optional<qint64>(1));
    QCOMPARE(m_controller->date(), QStringLiteral("2025-01-02"));
    QVERIFY(!m_controller->readOnly());
    QVERIFY(m_page->entryEnabled());
    QCOMPARE(m_page->currencySelect()->valueLabel()->text(), QStringLiteral("USD"));
    // No voucher request at all shows that 0 and -4 were turned down before the network, not
    // answered with an error and then ignored.
    QCOMPARE(requestsUnder(QStringLiteral("/receive-cashes")), 0);
    // Exactly one request for each list: opening the form must not load the same lookup twice.
    QCOMPARE(m_app->server.count("GET", api(QStringLiteral("/cashes"))), 1);
    QCOMPARE(m_app->server.count("GET", api(QStringLiteral("/ac-tables"))), 1);
}

// Each row is a text that does not read as a whole number above zero. "12a" must not be taken as
// 12, nor "1.5" as 1, because either would open a voucher nobody asked for.
void TstCashVoucher::loadNeedsAPositiveNumber_data()
{
    QTest::addColumn<QString>("typed");
    QTest::newRow("empty") << "";
    QTest::newRow("letters") << "12a";
    QTest::newRow("zero") << "0";
    QTest::newRow("negative") << "-3";
    QTest::newRow("fraction") << "1.5";
}

void TstCashVoucher::loadNeedsAPositiveNumber()
{
    QFETCH(QString, typed);
    QVERIFY(open(Direction::receive));
    m_controller->numberController()->setText(typed);
    QTest::mouseClick(m_page->bar()->loadButton(), Qt::LeftButton);
    // The whole list is compared, so a second message from the same press would fail the case too.
    QTRY_COMPARE(snacks(), QStringList{QStringLiteral("Enter a voucher number")});
    QCOMPARE(requestsUnder(QStringLiteral("/receive-cashes")), 0);
    // A bad number is reported by snack bar alone. The form's error line is kept for saving, so it
    // stays empty here.
    QCOMPARE(m_controller->errorText(), QString());
}

// The rows vary how a record spells the same facts: isOwner absent, a number or a text, the
// identity under identityId or identity_id, the date under date or datetime. The form has to read
// them all alike.
void TstCashVoucher::recordIsShown_data()
{
    QTest::addColumn<QByteArray>("record");
    QTest::addColumn<QString>("date");
    QTest::addColumn<bool>("ownerOn");
    QTest::addColumn<QString>("identityButton"); // empty: hidden
    // A record without isOwner counts as owned by the party, so the switch is on and the identity
    // button hidden. The date loses its time part: "2024-03-05T10:15:00" is shown as "2024-03-05".
    QTest::newRow("no isOwner, date with time")
        << QByteArray(R"({"id":15,"creditAid":1001,"date":"2024-03-05T10:15:00"})") << "2024-03-05" << true << "";
    // With no date key the day comes from datetime. An identity that has a number but no name is
    // shown as "#9", so the user still sees that one is chosen.
    QTest::newRow("identity without a name, datetime")
        << QByteArray(R"({"id":15,"isOwner":0,"identityId":9,"datetime":"2024-04-01T08:00:00"})") << "2024-04-01"
        << false << "Select payer / receiver identity: #9";
    // isOwner given as the text "0" still means off, and " Reza " is trimmed. With neither date
    // nor datetime in the record, the form keeps the day it opened with, 2025-01-02.
    QTest::newRow("named identity, no date")
        << QByteArray(R"({"id":15,"isOwner":"0","identity_id":9,"full_name":" Reza "})") << "2025-01-02" << false
        << "Reza";
    // "2024-3-5" has no time part to cut and is not padded to "2024-03-05". This record has number
    // and no id, and the form must still end on voucher 15.
    QTest::newRow("short date taken whole") << QByteArray(R"({"number":15,"date":"2024-3-5"})") << "2024-3-5" << true
                                            << "";
}

void TstCashVoucher::recordIsShown()
{
    QFETCH(QByteArray, record);
    QFETCH(QString, date);
    QFETCH(bool, ownerOn);
    QFETCH(QString, identityButton);
    // Set before open(), which loads voucher 15 as part of opening.
    m_app->server.setRoute("GET", api(QStringLiteral("/receive-cashes/15")), jsonText(record));
    QVERIFY(open(Direction::receive, 15));
    QCOMPARE(m_controller->id(), std::optional<qint64>(15));
    // Nobody typed here: the number field has to follow the voucher that was loaded.
    QCOMPARE(m_page->bar()->numberField()->lineEdit()->text(), QStringLiteral("15"));
    QCOMPARE(m_controller->date(), date);
    QCOMPARE(m_page->ownerSwitch()->toggle()->isChecked(), ownerOn);
    // The identity button is on show just when the owner switch is off, so an empty expected text
    // doubles as "hidden".
    QCOMPARE(m_page->identityButton()->isVisible(), !identityButton.isEmpty());
    if (!identityButton.isEmpty())
        QVERIFY(m_page->identityButton()->text().endsWith(identityButton));
    // Shown read-only, with Edit and Delete on offer.
    QVERIFY(m_controller->readOnly());
    // Read-only is checked on the controller, the bar and the entry block separately, since each
    // could fall out of step with the others.
    QVERIFY(m_page->bar()->readOnlyHint()->isVisible());
    QVERIFY(m_page->bar()->editButton()->isVisible());
    QVERIFY(!m_page->entryBlock()->isEnabled());
    QVERIFY(!m_page->entryEnabled());
    // The delete button is found by object name, and findChild() gives null when the form offers
    // none. lockedRecordCannotChange() relies on the same lookup to show that it is absent.
    QVERIFY(m_page->formActions()->findChild<QWidget *>(QStringLiteral("ccDelete")));
    QVERIFY(!m_page->lockedLabel()->isVisible());
}

// A locked record differs from one that is merely read-only: there is no Edit and no Delete, and
// the reason is written on the form. The case then tries to change it anyway, once through the
// page and once through the controller.
void TstCashVoucher::lockedRecordCannotChange()
{
    m_app->server.setRoute("GET", api(QStringLiteral("/receive-cashes/15")),
                           jsonText(R"({"id":15,"creditAid":1001,"cashAid":501,"cry":1,"amount":"10","locked":1})"));
    QVERIFY(open(Direction::receive, 15));
    QVERIFY(m_page->lockedLabel()->isVisible());
    QCOMPARE(m_page->lockedLabel()->text(), QStringLiteral("This voucher is locked and cannot be edited"));
    QVERIFY(!m_page->entryEnabled());
    QVERIFY(!m_page->entryBlock()->isEnabled());
    QVERIFY(!m_page->bar()->editButton()->isVisible());
    QVERIFY(!m_page->formActions()->findChild<QWidget *>(QStringLiteral("ccDelete")));
    // The locked line says why; Save takes no press.
    auto *save = m_page->formActions()->findChild<CustomButton *>(QStringLiteral("ccSave"));
    QVERIFY(save);
    // Checked before the press, because a click on a disabled button does nothing and so would
    // prove little by itself.
    QVERIFY(!save->button()->isEnabled());
    QTest::mouseClick(save->button(), Qt::LeftButton);
    // The barrier stands before the counts of zero, so that they are not taken while a request is
    // still on its way.
    QVERIFY(m_app->requestBarrier());
    // Called directly because the page has no Delete to press. Nobody answers a dialog here, so
    // the controller has to refuse by itself and end at once.
    TestApp::run(m_controller->deleteRecord());
    QCOMPARE(m_app->server.count("PUT", api(QStringLiteral("/receive-cashes/15"))), 0);
    QCOMPARE(m_app->server.count("DELETE", api(QStringLiteral("/receive-cashes/15"))), 0);
}

// Covers both kinds of failed load, one whose reply carries a message and one whose reply has
// none, and then how the banner goes away.
void TstCashVoucher::failedLoadShowsTheMessage()
{
    m_app->server.setRoute("GET", api(QStringLiteral("/receive-cashes/15")),
                           jsonText(R"({"message":"Voucher not found"})", 404));
    m_app->server.setRoute("GET", api(QStringLiteral("/receive-cashes/16")), jsonText("{}", 500));
    QVERIFY(open(Direction::receive));
    m_controller->numberController()->setText(QStringLiteral("15"));
    TestApp::run(m_controller->loadVoucher());
    // Said in the form's banner, without the lookups' Retry; the number goes.
    QCOMPARE(m_controller->loadError(), QStringLiteral("Voucher not found"));
    QVERIFY(m_page->lookupBanner()->isVisible());
    QCOMPARE(m_page->lookupBanner()->message(), QStringLiteral("Voucher not found"));
    QVERIFY(!m_page->lookupBanner()->retryButton()->isVisible());
    // The rejected number is cleared, so the field does not name a voucher that the form does not
    // show. This is also why the second load below has to type its number again.
    QCOMPARE(m_controller->numberController()->text(), QString());
    QCOMPARE(m_controller->id(), std::nullopt);
    QVERIFY(!m_controller->readOnly());
    // A reply without a message of its own: the HTTP stack names the status.
    m_controller->numberController()->setText(QStringLiteral("16"));
    TestApp::run(m_controller->loadVoucher());
    // Compared with the localized text and not with a literal, so rewording the message does not
    // break the case.
    QCOMPARE(m_page->lookupBanner()->message(), AppLocalizations::of().netServerStatus(500));
    // New clears it.
    m_controller->newVoucher();
    QVERIFY(!m_page->lookupBanner()->isVisible());
}

void TstCashVoucher::failedLookupSaysSoAndRetryRefills()
{
    // Replaces the good route that init() set. It has to happen before open(), which sends the
    // first currency request.
    m_app->server.setRoute("GET", api(QStringLiteral("/currencies")),
                           FakeReply::json(QJsonObject{{"message", "Currencies are not reachable"}}, 500));
    QVERIFY(open(Direction::receive));
    // The form says why its currency select is empty, and offers Retry.
    QVERIFY(m_controller->currencies().isEmpty());
    QVERIFY(m_page->lookupBanner()->isVisible());
    QCOMPARE(m_page->lookupBanner()->message(), QStringLiteral("Currencies are not reachable"));
    // The dash is what the select shows when nothing is chosen. With an empty list there is no
    // first currency to fall back on.
    QCOMPARE(m_page->currencySelect()->valueLabel()->text(), QStringLiteral("\u2014"));

    // The good routes have to be back before Retry is pressed, or the second request would fail
    // like the first.
    serveLookups(m_app->server);
    QTest::mouseClick(m_page->lookupBanner()->retryButton(), Qt::LeftButton);
    // The refill comes with a later reply, so this waits for it. The checks below then look at a
    // form that has its list.
    QTRY_COMPARE(m_controller->currencies().size(), 2);
    // One request from opening and one from Retry: the failed lookup was not repeated by itself in
    // between.
    QCOMPARE(m_app->server.count("GET", api(QStringLiteral("/currencies"))), 2);
    QVERIFY(!m_page->lookupBanner()->isVisible());
    // The refill also makes the default choice that opening could not make, so the user does not
    // have to pick a currency after Retry.
    QCOMPARE(m_page->currencySelect()->valueLabel()->text(), QStringLiteral("USD"));
}

// Follows one voucher from load through Edit to Save. It checks that the text values of the record
// go back as clean numbers and that saving an existing voucher uses PUT on its own number.
void TstCashVoucher::editAfterLoadPutsTheVoucher()
{
    // The values are awkward on purpose: a grouped amount as text, an expense as text, a null
    // revenue, spaces around the remark, and a refGenSanad that the form does not send back.
    m_app->server.setRoute(
        "GET", api(QStringLiteral("/receive-cashes/15")),
        jsonText(R"({"id":15,"refGenSanad":88,"creditAid":1001,"cashAid":501,"cry":2,"amount":"1,250","expense":"5",)"
                 R"("revenue":null,"date":"2024-03-05T10:15:00","remark":" r ","remarkSecret":"s","identityId":3,"isOwner":1})"));
    m_app->server.setRoute("PUT", api(QStringLiteral("/receive-cashes/15")), jsonText("true"));
    QVERIFY(open(Direction::receive, 15));
    QCOMPARE(m_page->amountField()->lineEdit()->text(), QStringLiteral("1,250"));
    QCOMPARE(m_page->accountSelect()->valueLabel()->text(), QStringLiteral("Ali"));

    // Read-only until Edit: Save takes no press.
    auto *save = m_page->formActions()->findChild<CustomButton *>(QStringLiteral("ccSave"));
    QVERIFY(!save->button()->isEnabled());
    QTest::mouseClick(save->button(), Qt::LeftButton);
    QVERIFY(m_app->requestBarrier());
    // The disabled button is pressed first and the count taken after the barrier, so the single
    // PUT counted later can come just from the press after Edit.
    QCOMPARE(m_app->server.count("PUT", api(QStringLiteral("/receive-cashes/15"))), 0);

    QTest::mouseClick(m_page->bar()->editButton(), Qt::LeftButton);
    QVERIFY(m_page->entryBlock()->isEnabled());
    QVERIFY(m_page->entryEnabled());
    // The clock is changed after the load to show that the time is taken at saving. The day stays
    // the record's: 2024-03-05 with 17:04:05 gives "2024-03-05T17:04:05", and the loaded 10:15:00
    // is gone.
    m_controller->setClock([] { return QDateTime(QDate(2025, 1, 2), QTime(17, 4, 5)); });
    // Looked up again after Edit, so the case does not depend on the form keeping the same button
    // widget when its mode changes.
    save = m_page->formActions()->findChild<CustomButton *>(QStringLiteral("ccSave"));
    QTest::mouseClick(save->button(), Qt::LeftButton);
    QTRY_COMPARE(m_app->server.count("PUT", api(QStringLiteral("/receive-cashes/15"))), 1);
    // The whole object is compared, so an extra key fails as well as a missing one. "1,250"
    // becomes 1250, "5" becomes 5, the null revenue becomes 0, " r " becomes "r", and neither
    // refGenSanad nor done is sent.
    QCOMPARE(m_app->server.requests("PUT", api(QStringLiteral("/receive-cashes/15"))).first().json().toObject(),
             jsonOf(R"({"period":1,"brid":3,"creditAid":1001,"cashAid":501,"cry":2,"amount":1250,"expense":5,)"
                    R"("revenue":0,"date":"2024-03-05","time":"17:04:05","datetime":"2024-03-05T17:04:05",)"
                    R"("isOwner":1,"identityId":3,"remark":"r","remarkSecret":"s"})"));
    QTRY_VERIFY(snacks().contains(QStringLiteral("Information updated")));
    // The switch for opening a new voucher after saving was left on, yet the form stays on 15.
    // That switch applies to a created voucher, not to an updated one.
    QVERIFY(m_controller->readOnly());
    QCOMPARE(m_controller->id(), std::optional<qint64>(15));
    QCOMPARE(m_controller->errorText(), QString());
}

// A row may leave several gaps but expects one message, and this fixes the order of the checks:
// account before cash box, cash box and amount before currency, currency before identity.
void TstCashVoucher::validationNamesTheFirstMissingField_data()
{
    QTest::addColumn<Direction>("direction");
    QTest::addColumn<QStringList>("missing");
    QTest::addColumn<QString>("message");
    // The account is named by direction: credit account when receiving, debit account when paying.
    QTest::newRow("receive, no account") << Direction::receive << QStringList{"account", "cash"} << "Credit account";
    QTest::newRow("pay, no account") << Direction::pay << QStringList{"account"} << "Debit account";
    QTest::newRow("no cash box") << Direction::receive << QStringList{"cash", "cry"} << "Cash account";
    // Zero and empty both count as a missing amount and give the bare field name. A text that
    // cannot be read gives "is not a number" instead, so the user can tell the two apart.
    QTest::newRow("amount 0") << Direction::pay << QStringList{"amount:0"} << "Amount";
    // A figure that does not read is refused as such, never read as 0 or a shorter number.
    QTest::newRow("amount unreadable") << Direction::receive << QStringList{"amount:abc", "cry"}
                                       << "Amount is not a number.";
    // A group after a comma needs three digits, so "5,0" must be read neither as 50 nor as 5.
    QTest::newRow("half-typed group") << Direction::receive << QStringList{"amount:5,0"} << "Amount is not a number.";
    // Expense and revenue may stay empty, and are then sent as 0, but a text in them has to be
    // readable. "1,5" is refused here and not taken as 15.
    QTest::newRow("expense unreadable") << Direction::pay << QStringList{"expense:1,5"} << "Expense is not a number.";
    QTest::newRow("revenue a sign") << Direction::receive << QStringList{"revenue:-"} << "Revenue is not a number.";
    QTest::newRow("amount empty") << Direction::receive << QStringList{"amount:"} << "Amount";
    QTest::newRow("no currency") << Direction::receive << QStringList{"cry", "owner"} << "Currency";
    // Identity is asked for just when the owner switch is off. With it on, as fillValid() leaves
    // it, the form saves without one.
    QTest::newRow("owner off, no identity") << Direction::pay << QStringList{"owner"}
                                            << "Select payer / receiver identity";
}

void TstCashVoucher::validationNamesTheFirstMissingField()
{
    QFETCH(Direction, direction);
    QFETCH(QStringList, missing);
    QFETCH(QString, message);
    QVERIFY(open(direction));
    // Starts from a form that would save, so the gaps made below are the sole reason for a
    // refusal.
    fillValid();
    // A plain tag empties its field. A tag with a colon puts the text after it into the field:
    // "amount:" is 7 characters long, so mid(7) of "amount:abc" is "abc", and mid(7) of "amount:"
    // is empty. The other two prefixes have 8 characters.
    for (const QString &gap : missing) {
        if (gap == QLatin1String("account"))
            m_controller->setAccountAid(std::nullopt);
        else if (gap == QLatin1String("cash"))
            m_controller->setCashAid(std::nullopt);
        else if (gap == QLatin1String("cry"))
            m_controller->setCry(std::nullopt);
        else if (gap == QLatin1String("owner"))
            m_controller->setOwnerIsParty(false);
        else if (gap.startsWith(QLatin1String("amount:")))
            m_controller->amountController()->setText(gap.mid(7));
        else if (gap.startsWith(QLatin1String("expense:")))
            m_controller->expenseController()->setText(gap.mid(8));
        else if (gap.startsWith(QLatin1String("revenue:")))
            m_controller->revenueController()->setText(gap.mid(8));
    }
    TestApp::run(m_controller->save());
    QCOMPARE(m_controller->errorText(), message);
    QCOMPARE(m_page->errorLabel()->text(), message);
    // The refusal has to come before the network, so not even a rejected POST is allowed.
    QCOMPARE(requestsUnder(collection(direction)), 0);
    QCOMPARE(snacks(), QStringList());
}

void TstCashVoucher::createBodies_data()
{
    QTest::addColumn<Direction>("direction");
    QTest::addColumn<bool>("done");
    QTest::addColumn<QByteArray>("body");
    // The part that both directions share. The first key and, for pay, done are put in front of it
    // by each row. The empty expense appears as 0, and datetime is the chosen date joined to the
    // time of saving.
    const QByteArray common =
        R"("period":1,"brid":3,"cashAid":501,"cry":1,"amount":1250.5,"expense":0,"revenue":12,"date":"2024-02-29",)"
        R"("time":"09:08:07","datetime":"2024-02-29T09:08:07","isOwner":0,"identityId":41,"remark":"note",)"
        R"("remarkSecret":"hush")";
    // Receive has creditAid and no done key at all. Because the bodies are compared whole, sending
    // done here would fail the row.
    QTest::newRow("receive") << Direction::receive << false << (R"({"creditAid":1001,)" + common + "}");
    QTest::newRow("pay, done") << Direction::pay << true << (R"({"debitAid":1001,"done":1,)" + common + "}");
    QTest::newRow("pay, not done") << Direction::pay << false << (R"({"debitAid":1001,"done":0,)" + common + "}");
}

void TstCashVoucher::createBodies()
{
    QFETCH(Direction, direction);
    QFETCH(bool, done);
    QFETCH(QByteArray, body);
    m_app->server.setRoute("POST", api(collection(direction)), jsonText("5"));
    QVERIFY(open(direction));
    fillValid();
    m_controller->revenueController()->setText(QStringLiteral("12"));
    // The spaces here and in the confidential remark below are there to be trimmed: the body
    // expects "note" and "hush".
    m_controller->remarkController()->setText(QStringLiteral(" note "));
    m_controller->remarkSecretController()->setText(QStringLiteral("hush "));
    // A leap day, which must go through unchanged in both date and datetime.
    m_controller->setDate(QStringLiteral("2024-02-29"));
    // Choosing an identity is enough to turn the owner switch off: nothing else here does so, and
    // the body expects isOwner 0 with identityId 41.
    m_controller->applyIdentity({{"id", 41}, {"fullname", "Omid"}});
    // Set just for the true row. The other pay row leaves it alone, which shows that a new payment
    // starts as not done and still sends done as 0.
    if (done)
        m_controller->setDone(true);
    TestApp::run(m_controller->save());
    QCOMPARE(m_app->server.count("POST", api(collection(direction))), 1);
    // JSON objects compare by key, so the order in which the controller writes its keys does not
    // matter.
    QCOMPARE(m_app->server.requests("POST", api(collection(direction))).first().json().toObject(), jsonOf(body));
}

// Digits and separators are converted, but grouping is left as typed: "۱۲۳۴٫۵" becomes "1234.5"
// with no comma added, and "۱٬۲۳۴٫۵" becomes "1,234.5". All five rows must end as the number
// 1234.5.
void TstCashVoucher::amountOfAnyDigitsSendsTheSameBody_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("plain"); // what the field shows and hands the controller
    QTest::newRow("Latin") << QStringLiteral("1234.5") << QStringLiteral("1234.5");
    QTest::newRow("Latin grouped") << QStringLiteral("1,234.5") << QStringLiteral("1,234.5");
    QTest::newRow("Persian") << QStringLiteral("۱۲۳۴٫۵") << QStringLiteral("1234.5");
    QTest::newRow("Persian grouped") << QStringLiteral("۱٬۲۳۴٫۵") << QStringLiteral("1,234.5");
    QTest::newRow("Arabic-Indic") << QStringLiteral("١٢٣٤٫٥") << QStringLiteral("1234.5");
}

// Typed on a Persian or Arabic keyboard, an amount goes out as the same body.
void TstCashVoucher::amountOfAnyDigitsSendsTheSameBody()
{
    QFETCH(QString, typed);
    QFETCH(QString, plain);
    m_app->server.setRoute("POST", api(QStringLiteral("/receive-cashes")), jsonText("5"));
    QVERIFY(open(Direction::receive));
    // fillValid() is not used, because it would put 1250.50 into the amount field before the
    // typing starts.
    m_controller->setAccountAid(1001);
    m_controller->setCashAid(501);
    m_controller->setDate(QStringLiteral("2024-02-29"));
    // Typed key by key into the line edit, since setText() on the controller would go round the
    // keyboard handling that is under test.
    keyboard_test::typeKeys(m_page->amountField()->lineEdit(), typed);
    // An English page shows Latin digits, whichever keyboard typed them.
    QCOMPARE(m_page->amountField()->lineEdit()->text(), plain);
    // The field and the controller are compared separately: showing Latin digits would not help if
    // the controller still held the typed ones.
    QCOMPARE(m_controller->amountController()->text(), plain);
    // The same conversion has to work in the revenue field, where "۱۲" is sent as 12.
    keyboard_test::typeKeys(m_page->revenueField()->lineEdit(), QStringLiteral("۱۲"));
    auto *save = m_page->formActions()->findChild<CustomButton *>(QStringLiteral("ccSave"));
    QTest::mouseClick(save->button(), Qt::LeftButton);
    QTRY_COMPARE(m_app->server.count("POST", api(QStringLiteral("/receive-cashes"))), 1);
    const QJsonObject body = m_app->server.requests("POST", api(QStringLiteral("/receive-cashes"))).first().json().toObject();
    QCOMPARE(body.value("amount"), QJsonValue(1234.5));
    QCOMPARE(body.value("revenue"), QJsonValue(12));
    QCOMPARE(body.value("expense"), QJsonValue(0));
    QCOMPARE(body.value("creditAid"), QJsonValue(1001));
}

// The server may answer a create with a bare number, a number as text or an object, and each has
// to yield the new voucher's id.
void TstCashVoucher::createAnswers_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<bool>("openNew");
    QTest::newRow("bare number") << QByteArray("77") << false;
    QTest::newRow("numeric text") << QByteArray("\"77\"") << false;
    // Both keys are present and differ, so the 77 expected later shows that id is preferred to
    // number.
    QTest::newRow("object") << QByteArray(R"({"id":77,"number":3})") << false;
    QTest::newRow("object, open new") << QByteArray(R"({"id":77})") << true;
}

void TstCashVoucher::createAnswers()
{
    QFETCH(QByteArray, reply);
    QFETCH(bool, openNew);
    m_app->server.setRoute("POST", api(QStringLiteral("/receive-cashes")), jsonText(reply));
    QVERIFY(open(Direction::receive));
    // The switch starts on, so one click turns it off. The comparison below checks both rows, and
    // with them that default.
    if (!openNew)
        m_page->openNewSwitch()->toggle()->click();
    QCOMPARE(m_controller->openNewAfterSave(), openNew);
    fillValid();
    // Moves the currency off its default. Without this the reset to currency 1 after opening a new
    // voucher could not be told from a currency that was left alone.
    m_controller->setCry(2);
    auto *save = m_page->formActions()->findChild<CustomButton *>(QStringLiteral("ccSave"));
    QTest::mouseClick(save->button(), Qt::LeftButton);
    QTRY_COMPARE(snacks(), QStringList{QStringLiteral("Saved successfully")});
    QCOMPARE(m_app->server.count("POST", api(QStringLiteral("/receive-cashes"))), 1);
    if (openNew) {
        QCOMPARE(m_controller->id(), std::nullopt);
        QCOMPARE(m_page->bar()->numberField()->lineEdit()->text(), QString());
        QCOMPARE(m_controller->amountController()->text(), QString());
        QCOMPARE(m_controller->accountAid(), std::nullopt);
        QCOMPARE(m_controller->cry(), std::optional<qint64>(1));
        QVERIFY(!m_controller->readOnly());
        // Opening a new voucher clears the entries but not this switch, so a user entering several
        // vouchers in a row sets it once.
        QVERIFY(m_controller->openNewAfterSave());
    } else {
        QCOMPARE(m_controller->id(), std::optional<qint64>(77));
        QCOMPARE(m_page->bar()->numberField()->lineEdit()->text(), QStringLiteral("77"));
        QVERIFY(m_controller->readOnly());
        QVERIFY(m_page->bar()->editButton()->isVisible());
        // The form stays on the saved voucher with its text exactly as typed, trailing zero
        // included, so it was not rebuilt from the number that was sent.
        QCOMPARE(m_controller->amountController()->text(), QStringLiteral("1250.50"));
    }
}

// The create succeeds but its answer names no voucher. Without an id another Save would be another
// create, so the form must lock itself to avoid a duplicate.
void TstCashVoucher::createWithoutIdIsNotSentTwice()
{
    m_app->server.setRoute("POST", api(QStringLiteral("/pay-cashes")), jsonText("{}"));
    QVERIFY(open(Direction::pay));
    m_controller->setOpenNewAfterSave(false);
    fillValid();
    auto *save = m_page->formActions()->findChild<CustomButton *>(QStringLiteral("ccSave"));
    QTest::mouseClick(save->button(), Qt::LeftButton);
    QTRY_COMPARE(snacks(), QStringList{QStringLiteral("Saved successfully")});
    // The form turns read-only once the save has ended, which may be after its message.
    QTRY_VERIFY(m_controller->readOnly());
    QCOMPARE(m_controller->id(), std::nullopt);
    QVERIFY(!m_page->bar()->editButton()->isVisible());
    // Edit is hidden, so the controller is asked directly. It has to refuse as well, because a
    // form with no id has no voucher to update.
    m_controller->unlockEdit();
    QVERIFY(m_controller->readOnly());
    save = m_page->formActions()->findChild<CustomButton *>(QStringLiteral("ccSave"));
    QVERIFY(!save->button()->isEnabled());
    QTest::mouseClick(save->button(), Qt::LeftButton);
    QVERIFY(m_app->requestBarrier());
    // Still the one POST from the first press, after a second press and a barrier.
    QCOMPARE(m_app->server.count("POST", api(QStringLiteral("/pay-cashes"))), 1);
    // New starts a fresh voucher.
    QTest::mouseClick(m_page->bar()->newButton(), Qt::LeftButton);
    QVERIFY(!m_controller->readOnly());
    QCOMPARE(m_controller->errorText(), QString());
}

// A refused save must cost the user nothing: the entries stay, the form stays editable, and the
// reason is on the form and not in a snack bar that fades.
void TstCashVoucher::failedSaveKeepsTheForm()
{
    m_app->server.setRoute("POST", api(QStringLiteral("/receive-cashes")),
                           jsonText(R"({"message":"Period closed"})", 422));
    QVERIFY(open(Direction::receive));
    fillValid();
    TestApp::run(m_controller->save());
    QCOMPARE(m_controller->errorText(), QStringLiteral("Period closed"));
    QCOMPARE(m_controller->id(), std::nullopt);
    QVERIFY(!m_controller->readOnly());
    QCOMPARE(m_controller->amountController()->text(), QStringLiteral("1250.50"));
    // The saving flag has to be taken back on the failure path too, or the second save below could
    // not start.
    QVERIFY(!m_controller->saving());
    QCOMPARE(snacks(), QStringList());

    m_app->server.setRoute("POST", api(QStringLiteral("/receive-cashes")), jsonText("{}", 500));
    // Saves the same form again without refilling it, which works because the first failure kept
    // the entries. The new error then replaces "Period closed".
    TestApp::run(m_controller->save());
    QCOMPARE(m_controller->errorText(), AppLocalizations::of().netServerStatus(500));
}

void TstCashVoucher::saveKeepsTheFormOnItsVoucher()
{
    FakeServer &server = m_app->server;
    // Voucher 40 can be loaded, so a load that slipped through during the save would succeed and
    // be noticed, not fail quietly.
    server.setRoute("GET", api(QStringLiteral("/receive-cashes/40")), jsonText(R"({"id":40,"amount":"40"})"));
    server.setRoute("POST", api(QStringLiteral("/receive-cashes")), jsonText(R"({"id":91})"));
    QVERIFY(open(Direction::receive));
    // Turned off so that the form stays on the created voucher and its id 91 can be checked.
    m_controller->setOpenNewAfterSave(false);
    fillValid();
    VoucherFrameBar *bar = m_page->bar();
    // The hold keeps the POST unanswered until release(). That keeps the form in the middle of
    // saving for as long as the checks below need.
    FakeHold saving = server.hold("POST", api(QStringLiteral("/receive-cashes")));
    QTest::mouseClick(m_page->formActions()->findChild<CustomButton *>(QStringLiteral("ccSave"))->button(),
                      Qt::LeftButton);
    QTRY_COMPARE(saving.caught(), 1);
    QVERIFY(m_controller->busy());
    // Nothing moves the form off the voucher being saved.
    for (QWidget *control : std::initializer_list<QWidget *>{bar->numberField(), bar->loadButton(), bar->newButton(),
                                                             bar->searchButton(), bar->previousButton(),
                                                             bar->nextButton()})
        QVERIFY2(!control->isEnabled(), control->objectName().toUtf8());
    // Setting the text through the controller works even though the field is disabled. It gives
    // the load attempts below a real number to go for.
    m_controller->numberController()->setText(QStringLiteral("40"));
    QTest::mouseClick(bar->loadButton(), Qt::LeftButton);
    QTest::mouseClick(bar->newButton(), Qt::LeftButton);
    QTest::mouseClick(bar->nextButton(), Qt::LeftButton);
    // Here and in the next two calls the disabled buttons are bypassed. The controller has to
    // refuse to load or start anew while it saves, whoever asks.
    bar->controller()->loadAction();
    fireAndForget(m_controller->loadVoucher());
    m_controller->newVoucher();
    // newVoucher() would have emptied the amount, so the typed text shows that none of the
    // attempts took effect.
    QCOMPARE(m_controller->amountController()->text(), QStringLiteral("1250.50"));
    saving.release();
    QTRY_COMPARE(m_controller->id(), std::optional<qint64>(91));
    QVERIFY(m_app->requestBarrier());
    // The id is already 91 and the barrier has passed, so an attempt that was merely put off until
    // after the save would be counted here.
    QCOMPARE(server.count("GET", api(QStringLiteral("/receive-cashes/40"))), 0);
    QCOMPARE(requestsUnder(QStringLiteral("/vouchers")), 0);
    QVERIFY(bar->newButton()->isEnabled());
    QVERIFY(m_controller->readOnly());
}

// Two answers cross. A load of 40 and a create are both held, the load is released first, and the
// create's answer then arrives at a form that already shows another voucher.
void TstCashVoucher::saveAnswerGoesToTheVoucherItSaved()
{
    FakeServer &server = m_app->server;
    server.setRoute("GET", api(QStringLiteral("/receive-cashes/40")),
                    jsonText(R"({"id":40,"creditAid":1002,"cashAid":501,"cry":1,"amount":"40"})"));
    server.setRoute("POST", api(QStringLiteral("/receive-cashes")), jsonText(R"({"id":92})"));
    server.setRoute("PUT", api(QStringLiteral("/receive-cashes/40")), jsonText("true"));
    QVERIFY(open(Direction::receive));
    m_controller->setOpenNewAfterSave(false);
    fillValid();
    VoucherFrameBar *bar = m_page->bar();
    // A load on its way, then Save of the typed voucher.
    FakeHold loading = server.hold("GET", api(QStringLiteral("/receive-cashes/40")));
    FakeHold saving = server.hold("POST", api(QStringLiteral("/receive-cashes")));
    QTest::keyClicks(bar->numberField()->lineEdit(), QStringLiteral("40"));
    QTest::mouseClick(bar->loadButton(), Qt::LeftButton);
    // Waits until the load has reached the server before Save is pressed, which fixes the order of
    // the two requests. A pending load does not keep the user from saving.
    QTRY_COMPARE(loading.caught(), 1);
    QTest::mouseClick(m_page->formActions()->findChild<CustomButton *>(QStringLiteral("ccSave"))->button(),
                      Qt::LeftButton);
    QTRY_COMPARE(saving.caught(), 1);
    // The body carries the typed 1250.5, so it was made from the form as it stood when Save was
    // pressed, before voucher 40 filled it.
    QCOMPARE(server.requests("POST", api(QStringLiteral("/receive-cashes"))).first().json().toObject().value("amount"),
             QJsonValue(1250.5));
    // This order is the point of the case: the form has to be on 40 before the create is answered
    // with 92.
    loading.release();
    QTRY_COMPARE(m_controller->id(), std::optional<qint64>(40));
    saving.release();
    QTRY_COMPARE(snacks(), QStringList{QStringLiteral("Saved successfully")});
    // The created voucher's number never lands on the loaded one.
    QCOMPARE(m_controller->id(), std::optional<qint64>(40));
    QCOMPARE(m_controller->numberController()->text(), QStringLiteral("40"));
    QCOMPARE(m_controller->amountController()->text(), QStringLiteral("40"));

    // The next save shows which voucher the form believes it holds. Had 92 been taken over, the
    // PUT would go there and overwrite the new voucher with the amount of 40.
    QTest::mouseClick(bar->editButton(), Qt::LeftButton);
    QTest::mouseClick(m_page->formActions()->findChild<CustomButton *>(QStringLiteral("ccSave"))->button(),
                      Qt::LeftButton);
    QTRY_COMPARE(server.count("PUT", api(QStringLiteral("/receive-cashes/40"))), 1);
    QCOMPARE(server.count("PUT", api(QStringLiteral("/receive-cashes/92"))), 0);
    QCOMPARE(server.requests("PUT", api(QStringLiteral("/receive-cashes/40"))).first().json().toObject().value("amount"),
             QJsonValue(40));
    QCOMPARE(server.count("POST", api(QStringLiteral("/receive-cashes"))), 1);
}

// When the connection drops after a create was sent, nobody on this side knows whether the voucher
// exists. Sending it again could make a second one, so the form remembers the doubt and leaves the
// choice to the user.
void TstCashVoucher::unansweredCreateWaitsForTheUser()
{
    FakeServer &server = m_app->server;
    const QString create = api(QStringLiteral("/receive-cashes"));
    server.setRoute("POST", create, FakeReply::dropConnection());
    QVERIFY(open(Direction::receive));
    m_controller->setOpenNewAfterSave(false);
    fillValid();
    // Finds the button anew at each press, since the form goes through several states in this
    // case.
    const auto pressSave = [this] {
        QTest::mouseClick(m_page->formActions()->findChild<CustomButton *>(QStringLiteral("ccSave"))->button(),
                          Qt::LeftButton);
    };
    FakeHold held = server.hold("POST", create);
    pressSave();
    // The server has the request before the connection is dropped, which makes this a create
    // without an answer and not one that was never sent.
    QTRY_COMPARE(held.caught(), 1);
    held.release();
    QTRY_COMPARE(m_controller->errorText(), AppLocalizations::of().voucherCreateUnanswered());
    // The form is no longer saving, so Save can be pressed again. This flag alone makes the next
    // press ask first.
    QVERIFY(m_controller->createInDoubt());
    QVERIFY(!m_controller->saving());
    // The network stack does not send it again on its own.
    QVERIFY(m_app->requestBarrier());
    const int sent = server.count("POST", create);
    QCOMPARE(sent, 1);

    // Save asks first; the search it offers sends nothing.
    server.setRoute("POST", create, jsonText(R"({"id":93})"));
    // The route now answers with 93, so a create sent without asking would succeed, and the count
    // below would show it.
    pressSave();
    ConfirmDialog *ask = sheet_test::waitFor<ConfirmDialog>();
    QVERIFY(ask);
    QCOMPARE(ask->confirmButton()->text(), QStringLiteral("Save again"));
    QCOMPARE(ask->cancelButton()->text(), QStringLiteral("Search"));
    // The dialog's cancel button is the offer to search, so cancelling leads to another sheet and
    // not straight back to the form.
    QTest::mouseClick(ask->cancelButton(), Qt::LeftButton);
    VoucherSearchSheet *search = sheet_test::waitFor<VoucherSearchSheet>();
    QVERIFY(search);
    search->reject();
    QTRY_VERIFY(!m_controller->saving());
    // Having been offered the search, the user is taken to have checked, and the doubt is dropped.
    QVERIFY(!m_controller->createInDoubt());
    QVERIFY(m_app->requestBarrier());
    QCOMPARE(server.count("POST", create), sent);

    // Once confirmed it goes, once.
    server.setRoute("POST", create, FakeReply::dropConnection());
    // No question comes this time, because the search cleared the doubt. The create goes out at
    // once, is dropped again, and puts the form back in doubt.
    pressSave();
    QTRY_VERIFY(m_controller->createInDoubt());
    QTRY_VERIFY(!m_controller->saving());
    QCOMPARE(m_controller->errorText(), AppLocalizations::of().voucherCreateUnanswered());
    QVERIFY(m_app->requestBarrier());
    const int resent = server.count("POST", create);
    // Counted from the earlier total: 1 before, 2 now. The confirmed create at the end makes it 3.
    QCOMPARE(resent, sent + 1);
    server.setRoute("POST", create, jsonText(R"({"id":93})"));
    pressSave();
    ask = sheet_test::waitFor<ConfirmDialog>();
    QVERIFY(ask);
    QVERIFY(m_app->requestBarrier());
    // Counted while the dialog is still open, so the create has to wait for the answer and not run
    // beside the question.
    QCOMPARE(server.count("POST", create), resent);
    QTest::mouseClick(ask->confirmButton(), Qt::LeftButton);
    QTRY_COMPARE(m_controller->id(), std::optional<qint64>(93));
    QCOMPARE(server.count("POST", create), resent + 1);
}

// Any number other than zero means done, so 2 counts as well as 1 would, and a record without the
// key is not done.
void TstCashVoucher::payRecordDone_data()
{
    QTest::addColumn<QByteArray>("record");
    QTest::addColumn<bool>("done");
    QTest::newRow("done 2") << QByteArray(R"({"id":15,"done":2})") << true;
    QTest::newRow("done 0") << QByteArray(R"({"id":15,"done":0})") << false;
    QTest::newRow("no done") << QByteArray(R"({"id":15})") << false;
}

void TstCashVoucher::payRecordDone()
{
    QFETCH(QByteArray, record);
    QFETCH(bool, done);
    m_app->server.setRoute("GET", api(QStringLiteral("/pay-cashes/15")), jsonText(record));
    QVERIFY(open(Direction::pay, 15));
    QCOMPARE(m_controller->done(), done);
    // The switch is checked beside the controller, since a record that arrives by loading has to
    // move it without a click.
    QCOMPARE(m_page->doneSwitch()->toggle()->isChecked(), done);
}

// Each load must know whether it is still the latest one when its answer comes. The case lets an
// answer arrive late, once after a newer load and once after New.
void TstCashVoucher::staleLoadsAreDropped()
{
    FakeServer &server = m_app->server;
    server.setRoute("GET", api(QStringLiteral("/receive-cashes/5")), jsonText(R"({"id":5,"amount":"5"})"));
    server.setRoute("GET", api(QStringLiteral("/receive-cashes/6")), jsonText(R"({"id":6,"amount":"6"})"));
    QVERIFY(open(Direction::receive));
    LogService::clearForTest();
    // A dropped answer leaves no trace on the form, so the log is used to tell that it has come.
    // Without that wait the checks could run before the late answer had its chance to do harm.
    const auto answered = [](const QString &path) {
        return LogService::lines().filter(QStringLiteral("GET ") + path).size() == 1;
    };

    // A newer load wins over an older one that answers later.
    FakeHold late = server.hold("GET", api(QStringLiteral("/receive-cashes/5")));
    m_controller->numberController()->setText(QStringLiteral("5"));
    fireAndForget(m_controller->loadVoucher());
    // The first load has to be at the server before the second one starts, or it would not be
    // certain which of them is older.
    QTRY_COMPARE(late.caught(), 1);
    QVERIFY(loadNumber(6));
    late.release();
    QTRY_VERIFY(answered(QStringLiteral("/receive-cashes/5")));
    QCOMPARE(m_controller->id(), std::optional<qint64>(6));
    QCOMPARE(m_controller->amountController()->text(), QStringLiteral("6"));
    // The late answer must neither leave the loading state on nor bring it back.
    QVERIFY(!m_controller->loadingVoucher());

    // New drops a load on its way.
    LogService::clearForTest();
    FakeHold onItsWay = server.hold("GET", api(QStringLiteral("/receive-cashes/5")));
    m_controller->numberController()->setText(QStringLiteral("5"));
    fireAndForget(m_controller->loadVoucher());
    QVERIFY(m_controller->loadingVoucher());
    // New stays available during a load, unlike during a save, because giving up a load loses
    // nothing.
    QTest::mouseClick(m_page->bar()->newButton(), Qt::LeftButton);
    // Checked at once, with no waiting: New ends the loading state by itself and does not depend
    // on the answer that is still held.
    QVERIFY(!m_controller->loadingVoucher());
    QTRY_COMPARE(onItsWay.caught(), 1);
    onItsWay.release();
    QTRY_VERIFY(answered(QStringLiteral("/receive-cashes/5")));
    QCOMPARE(m_controller->id(), std::nullopt);
    QCOMPARE(m_controller->amountController()->text(), QString());
    QVERIFY(!m_controller->readOnly());
}

void TstCashVoucher::deleteAsksOnceAndClears()
{
    m_app->server.setRoute("GET", api(QStringLiteral("/pay-cashes/15")), jsonText(R"({"id":15,"amount":"9"})"));
    m_app->server.setRoute("DELETE", api(QStringLiteral("/pay-cashes/15")), jsonText("true"));
    QVERIFY(open(Direction::pay, 15));
    // Started twice before anyone has answered, as a quick double press would do. The second call
    // must not open another dialog or send another DELETE.
    fireAndForget(m_controller->deleteRecord());
    fireAndForget(m_controller->deleteRecord());
    auto *dialog = sheet_test::waitFor<ConfirmDialog>();
    QVERIFY(dialog);
    QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
    QTRY_COMPARE(snacks(), QStringList{QStringLiteral("Voucher deleted")});
    QCOMPARE(m_app->server.count("DELETE", api(QStringLiteral("/pay-cashes/15"))), 1);
    // A second dialog queued behind the first would show up here, after the first has been
    // answered.
    QVERIFY(!sheet_test::isOpen<ConfirmDialog>());
    QCOMPARE(m_controller->id(), std::nullopt);
    QVERIFY(!m_controller->readOnly());

    // A refused delete keeps the voucher; the message comes by snack bar.
    QVERIFY(loadNumber(15));
    // This reply names its message msg where other failures here use message, and both have to be
    // read.
    m_app->server.setRoute("DELETE", api(QStringLiteral("/pay-cashes/15")), jsonText(R"({"msg":"In use"})", 409));
    // The answer is arranged beforehand, because run() does not return until the delete has ended,
    // and the delete waits for the dialog.
    sheet_test::answerConfirm(true);
    TestApp::run(m_controller->deleteRecord());
    QTRY_VERIFY(snacks().contains(QStringLiteral("In use")));
    QCOMPARE(m_controller->id(), std::optional<qint64>(15));
}

// Saves the same confidential text twice, first refused and then accepted, because a failing
// request may be logged differently from one that succeeds.
void TstCashVoucher::confidentialRemarkIsNeverLogged()
{
    m_app->server.setRoute("POST", api(QStringLiteral("/receive-cashes")), jsonText(R"({"message":"nope"})", 400));
    QVERIFY(open(Direction::receive));
    // Cleared after opening, so the lines examined below come from the two saves.
    LogService::clearForTest();
    fillValid();
    m_controller->remarkSecretController()->setText(QStringLiteral("vault-code-4711"));
    TestApp::run(m_controller->save());
    m_app->server.setRoute("POST", api(QStringLiteral("/receive-cashes")), jsonText("8"));
    TestApp::run(m_controller->save());
    QCOMPARE(m_app->server.count("POST", api(QStringLiteral("/receive-cashes"))), 2);
    // An empty log would pass the next check without proving anything, so there must be lines to
    // search.
    QVERIFY(!LogService::lines().isEmpty());
    // Searches for part of the text, so a line holding a shortened copy of the remark would be
    // found as well.
    QVERIFY(LogService::lines().filter(QStringLiteral("vault-code")).isEmpty());
}

// The net amount is amount minus revenue plus expense, and it follows each field as it is typed.
void TstCashVoucher::bannerFollowsTheFields()
{
    QVERIFY(open(Direction::receive));
    // The label wraps its text in the Unicode isolate marks U+2066 and U+2069, which keep number
    // and currency in order on a right-to-left page. They are invisible and are taken out before
    // comparing.
    const auto shown = [this] {
        QString text = m_page->banner()->valueLabel()->text();
        return text.remove(QChar(0x2066)).remove(QChar(0x2069));
    };
    QCOMPARE(shown(), QStringLiteral("0 USD"));
    QTest::keyClicks(m_page->amountField()->lineEdit(), QStringLiteral("1000"));
    QCOMPARE(shown(), QStringLiteral("1,000 USD"));
    QTest::keyClicks(m_page->revenueField()->lineEdit(), QStringLiteral("50"));
    // 1000 - 50 = 950. With the expense typed next it becomes 950 + 2.5 = 952.5.
    QCOMPARE(shown(), QStringLiteral("950 USD"));
    QTest::keyClicks(m_page->expenseField()->lineEdit(), QStringLiteral("2.5"));
    QCOMPARE(shown(), QStringLiteral("952.5 USD"));

    SearchSelectSheet *sheet = m_page->currencySelect()->openSheet();
    QVERIFY(sheet);
    QTRY_VERIFY(sheet->isVisible());
    // A list view takes its mouse events on the viewport, so the click goes there, at the middle
    // of the second row, which is EUR.
    QTest::mouseClick(sheet->list()->viewport(), Qt::LeftButton, {},
                      sheet->list()->visualItemRect(sheet->list()->item(1)).center());
    QTRY_COMPARE(m_controller->cry(), std::optional<qint64>(2));
    // Changing the currency changes the unit alone: the figure is not converted.
    QCOMPARE(shown(), QStringLiteral("952.5 EUR"));
    QCOMPARE(m_page->currencySelect()->valueLabel()->text(), QStringLiteral("EUR"));
}

// Walks through the identity choice as a user does: owner switch off, pick from the sheet, switch
// back on.
void TstCashVoucher::identityFromThePicker()
{
    m_app->server.setRoute("GET", api(QStringLiteral("/pay-receiv-identities")),
                           FakeReply::json(QJsonArray{QJsonObject{{"id", 9}, {"fullname", "Nima"}, {"tel", "0912"}}}));
    QVERIFY(open(Direction::receive));
    QVERIFY(!m_page->identityButton()->isVisible());
    m_page->ownerSwitch()->toggle()->click();
    QCOMPARE(m_controller->isOwner(), 0);
    QVERIFY(m_page->identityButton()->isVisible());
    // With nobody chosen yet the button carries the prompt itself. The comparison looks at the end
    // of the text, so anything the button puts in front does not matter.
    QVERIFY(m_page->identityButton()->text().endsWith(QStringLiteral("Select payer / receiver identity")));
    QTest::mouseClick(m_page->identityButton(), Qt::LeftButton);
    auto *sheet = sheet_test::waitFor<IdentityPickerSheet>();
    QVERIFY(sheet);
    // The sheet loads its list after it opens, so the row has to be there before it is tapped.
    QTRY_COMPARE(sheet->listArea()->cards()->rowCount(), 1);
    sheet_test::tapRow(sheet->listArea(), 0);
    QTRY_COMPARE(m_controller->identityId(), std::optional<qint64>(9));
    // The picked person is shown with the phone number in brackets when the record has one.
    QVERIFY(m_page->identityButton()->text().endsWith(QStringLiteral("Nima (0912)")));
    // Back to the owner: the identity goes.
    m_page->ownerSwitch()->toggle()->click();
    QCOMPARE(m_controller->isOwner(), 1);
    // An identity left behind would go out with the next save beside isOwner 1, so switching back
    // has to clear it.
    QCOMPARE(m_controller->identityId(), std::nullopt);
    QVERIFY(!m_page->identityButton()->isVisible());
}

void TstCashVoucher::opensInPersian()
{
    LocalizationScope::instance()->setLocale(QStringLiteral("fa"));
    qApp->setLayoutDirection(Qt::RightToLeft);
    // QVERIFY and QCOMPARE return from the function when they fail. The guard restores English and
    // left-to-right even then, so the failure does not spread to a later case.
    const auto restore = qScopeGuard([] {
        LocalizationScope::instance()->setLocale(QStringLiteral("en"));
        qApp->setLayoutDirection(Qt::LeftToRight);
    });
    const AppLocalizations &loc = AppLocalizations::of();
    // Makes sure that the Persian texts are really in use. Otherwise the comparisons below would
    // match English with English and prove nothing.
    QVERIFY(loc.homePayCash() != QStringLiteral("Pay Cash"));
    QVERIFY(open(Direction::pay));
    QCOMPARE(m_page->layoutDirection(), Qt::RightToLeft);
    QCOMPARE(m_controller->title(), loc.homePayCash());
    QCOMPARE(m_page->doneSwitch()->findChild<QLabel *>()->text(), loc.ccDone());
    // The page runs right to left, but a figure is still read and typed from left to right.
    QCOMPARE(m_page->amountField()->lineEdit()->layoutDirection(), Qt::LeftToRight);
    // Nothing has been filled in, so the first check fails on the account, and for a payment that
    // is the debit account, named here in Persian.
    TestApp::run(m_controller->save());
    QCOMPARE(m_page->errorLabel()->text(), loc.homeDebitAccount());
}

// Supplies main() with a QApplication, which the widgets need. The moc output is included below
// because the Q_OBJECT class is declared in a source file and not in a header.
QTEST_MAIN(TstCashVoucher)
#include "tst_cash_voucher.moc"
