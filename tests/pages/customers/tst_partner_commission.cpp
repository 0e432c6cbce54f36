// The partner commission voucher through its route, over the fake server:
// opening by number, by line or new with a prefill, the line form and the two
// lists, saving (period, body, read-only and open-new rules, a create answered
// without an id or whose reload fails), printing one at a time, the latest of
// two loads and the voucher kept across a forced sign-out.

#include "dialog_answer.h"
#include "keyboard_driver.h"
#include "app_language.h"
#include "voucher_page_harness.h"

#include "core/calendar/calendar_prefs.h"

#include "domain/repository/system_repository.h"
#include "l10n/app_localizations.h"
#include "presentation/route_names/customers_route_names.h"
#include "presentation/pages/customers/partner_commission/commission_line_form.h"
#include "presentation/pages/customers/partner_commission/commission_lines_list.h"
#include "presentation/pages/customers/partner_commission/partner_commission_controller.h"
#include "presentation/pages/customers/partner_commission/partner_commission_page.h"
#include "presentation/shared/fields/amount_field.h"
#include "presentation/shared/fields/lookup_select.h"
#include "presentation/shared/connection/server_connection.h"
#include "presentation/shared/transfers/tf_lock_button.h"
#include "presentation/shared/transfers/tf_time_field.h"
#include "presentation/widgets/fields/ops_choice_bar.h"
#include "presentation/widgets/fields/system_switch_tile.h"
#include "presentation/widgets/fields/text_controller.h"
#include "presentation/widgets/fields/toggle_switch.h"
#include "presentation/widgets/list/model_rows_column.h"
#include "print_page_checks.h"

#include <QFileInfo>
#include <QJsonDocument>
#include <QLabel>
#include <QRegularExpression>
#include <QTimeEdit>
#include <QToolButton>
#include <QtTest>

namespace {
// Server routes are set and counted by the full path, so each test path goes through here:
// "/party-commis" becomes "/api/v1/party-commis".
QString commissionApi(const QString &path)
{
    return QStringLiteral("/api/v1") + path;
}

// Text that does not parse gives an empty object and no error, so a slip in a JSON literal shows
// up only as a failed comparison or an empty reply.
QJsonObject object(const QByteArray &json)
{
    return QJsonDocument::fromJson(json).object();
}

// Serves both as the address of a create (POST) and as the prefix under which voucher loads are
// counted, since by-number and by-line paths both start with it.
const QString kCollection = commissionApi(QStringLiteral("/party-commis"));
const QString kVoucher15 = commissionApi(QStringLiteral("/party-commis/15"));
const QByteArray kVoucher = R"({"id":15,"genSanad":900,"aid":44,"description":"May share",
    "date":"2024-05-01T10:00:00","time":"10:00:00","partyCommisLine":[
      {"amount":12.5,"cry":3,"remark":"first","isPaidToParty":true},
      {"amount":7,"cry":5,"remark":"","isPaidToParty":false},
      {"amount":1250.5,"cry":3,"remark":"second","isPaidToParty":1}]})";
} // namespace

// Qt Test calls init() and cleanup() around each test and each of its data rows, so a route
// changed by one row does not reach the next. A slot ending in _data fills the table for the slot
// of the same name.
class TstPartnerCommission : public QObject
{
    Q_OBJECT
private slots:
    // The harness is started once for the whole class; what has to be fresh for each test belongs
    // in init().
    void initTestCase() { h.start(); }
    void init();
    void cleanup() { h.cleanup(); }
    void cleanupTestCase() { h.finish(); }

    void opensByRouteArguments_data();
    void opensByRouteArguments();
    void prefillFillsANewVoucher();
    void loadedVoucherReadsItsKeys_data();
    void loadedVoucherReadsItsKeys();
    void addLineStoresTheTypedAmount();
    void addLineRefusesWithoutAmountOrCurrency_data();
    void addLineRefusesWithoutAmountOrCurrency();
    void typedAmountReadsInEveryLanguage_data();
    void typedAmountReadsInEveryLanguage();
    void linesGoPaymentsFirst();
    void saveSendsThePeriod_data();
    void saveSendsThePeriod();
    void newVoucherIsDatedTodayInTheUsersCalendar_data();
    void newVoucherIsDatedTodayInTheUsersCalendar();
    void saveChecks_data();
    void saveChecks();
    void readOnlyUntilEdit();
    void openNewKeepsOnlyALockedAccount();
    void withoutOpenNewTheSavedVoucherLoads();
    void createWithoutIdStaysReadOnly();
    void failedReloadAfterCreateChangesThatVoucher();
    void printRunsOneAtATime();
    void forcedSignOutKeepsTheTypedVoucher();
    void removeLine();
    void printSharesTheServerPage();
    void laterLoadWins();

private:
    // Goes through the route, not the constructor, so the arguments are read as in the
    // application. Callers check the pointer with QVERIFY before using it.
    PartnerCommissionPage *open(const QVariantMap &arguments = {})
    {
        return h.open<PartnerCommissionPage>(CustomersRoutes::partnerCommission, arguments);
    }
    QStringList snacks() const { return h.snacks(); }
    static void pressSave(PartnerCommissionPage *page) { VoucherPageHarness::pressSave(page); }
    // Whether the toolbar's Save takes a press.
    static bool saveOffered(PartnerCommissionPage *page);
    // Types the line into the line form and presses Add line.
    void addLine(PartnerCommissionPage *page, const QString &amount, int type = 0, const QString &remark = {});
    // Picks the time in the time field's dialog.
    static bool pickTime(PartnerCommissionPage *page, const QTime &time);
    // A new voucher for Partner A with one line of 5, saved with open-new off.
    PartnerCommissionPage *saveWithoutOpeningNew();

    // Shared by the tests for the life of the class; it holds the application, its fake server and
    // the recorded snack messages.
    VoucherPageHarness h;
};

// Resets the harness first and then lays down the default answers. A test that needs another
// answer sets the same route again, before opening the page if the page reads it while opening.
void TstPartnerCommission::init()
{
    h.reset();
    FakeServer &server = h.app->server;
    server.setRoute("GET", commissionApi(QStringLiteral("/ac-tables")),
                    FakeReply::json(QJsonArray{QJsonObject{{"id", 44}, {"name", "Partner A"}},
                                               QJsonObject{{"id", 45}, {"name", "Partner B"}}}));
    // The period with status 1 comes first and the one with status 0 second, so a save that simply
    // took the first entry would send 2 instead of the expected 4.
    server.setRoute("GET", commissionApi(QStringLiteral("/periods")),
                    FakeReply::json(QJsonArray{QJsonObject{{"id", 2}, {"status", 1}},
                                               QJsonObject{{"id", 4}, {"status", 0}}}));
    server.setRoute("GET", kVoucher15, FakeReply::json(object(kVoucher)));
}

// A missing button counts as not offered, so false covers both a Save that is absent and one that
// is disabled.
bool TstPartnerCommission::saveOffered(PartnerCommissionPage *page)
{
    CustomButton *save = VoucherPageHarness::saveButton(page);
    return save && save->button()->isEnabled();
}

// Type is the index of the chip: 0 makes a payment, 1 a receive. The currency is left as it stands
// in the form. Nothing here checks that the line was taken, since some tests expect a refusal;
// callers wait for the list or the message themselves.
void TstPartnerCommission::addLine(PartnerCommissionPage *page, const QString &amount, int type, const QString &remark)
{
    CommissionLineForm *form = page->lineForm();
    QTest::mouseClick(form->typeBar()->chips().at(type), Qt::LeftButton);
    // Keys are added to what already stands in the box, so several calls in a row rely on the form
    // being cleared after each stored line.
    QTest::keyClicks(form->amountField()->lineEdit(), amount);
    if (!remark.isEmpty())
        QTest::keyClicks(form->remarkField()->lineEdit(), remark);
    QTest::mouseClick(form->addButton(), Qt::LeftButton);
}

// Returns false if the controller does not take the time before the wait runs out. The comparison
// includes seconds, so 14:35 must arrive as "14:35:00".
bool TstPartnerCommission::pickTime(PartnerCommissionPage *page, const QTime &time)
{
    // The answer is registered before the click that opens the dialog, and the object name filter
    // keeps it from answering some other dialog.
    dialog_answer::whenShown<QDialog>(
        [time](QDialog *dialog) {
            dialog->findChild<QTimeEdit *>(QStringLiteral("timePickerEdit"))->setTime(time);
            dialog->accept();
        },
        [](QDialog *dialog) { return dialog->objectName() == QStringLiteral("timePickerDialog"); });
    QTest::mouseClick(page->timeField()->box(), Qt::LeftButton);
    return QTest::qWaitFor([page, time] { return page->controller()->time() == time.toString(u"HH:mm:ss"); });
}

// An empty path means that no voucher may be loaded and a new one must open.
void TstPartnerCommission::opensByRouteArguments_data()
{
    QTest::addColumn<QVariantMap>("arguments");
    QTest::addColumn<QString>("path");
    QTest::newRow("number") << QVariantMap{{"number", 15}} << "/party-commis/15";
    QTest::newRow("voucherNo") << QVariantMap{{"voucherNo", 15}} << "/party-commis/15";
    // With both given, the line decides: lineId 7 and number 15 must ask for by-line/7, not for
    // voucher 15.
    QTest::newRow("line wins over number") << QVariantMap{{"lineId", 7}, {"number", 15}} << "/party-commis/by-line/7";
    // Zero is no line id, so the number is used instead.
    QTest::newRow("line 0 ignored") << QVariantMap{{"lineId", 0}, {"number", 15}} << "/party-commis/15";
    // The id must be a number; the text "7" is passed over even though it could be converted.
    QTest::newRow("line as text ignored") << QVariantMap{{"lineId", "7"}, {"number", 15}} << "/party-commis/15";
    QTest::newRow("number 0") << QVariantMap{{"number", 0}} << "";
    QTest::newRow("none") << QVariantMap{} << "";
}

// Both kinds of path answer with the same voucher, so one set of checks serves rows that open by
// number and rows that open by line.
void TstPartnerCommission::opensByRouteArguments()
{
    QFETCH(QVariantMap, arguments);
    QFETCH(QString, path);
    h.app->server.setRoute("GET", commissionApi(QStringLiteral("/party-commis/by-line/7")), FakeReply::json(object(kVoucher)));
    PartnerCommissionPage *page = open(arguments);
    QVERIFY(page);
    PartnerCommissionController *c = page->controller();
    // The count is read only after the barrier; a 0 read straight after opening could just mean
    // that the request had not arrived yet.
    QVERIFY(h.app->requestBarrier());
    // Counts loads under the whole collection. One load in total together with one on the expected
    // path proves that no second voucher path was asked.
    const int loads = h.getsUnder(kCollection);
    if (path.isEmpty()) {
        QCOMPARE(loads, 0);
        // A new voucher can be typed into at once, but has no number yet and so no print button.
        QVERIFY(!c->isEdit());
        QVERIFY(!c->readOnly());
        QVERIFY(page->entryBlock()->isEnabled());
        QVERIFY(!page->printButton()->isVisible());
        // A new voucher starts on the first currency.
        QCOMPARE(c->lineCurrency(), std::optional<qint64>(3));
        return;
    }
    QCOMPARE(loads, 1);
    QCOMPARE(h.app->server.count("GET", commissionApi(path)), 1);
    QCOMPARE(c->id(), std::optional<qint64>(15));
    QVERIFY(c->readOnly());
    QVERIFY(!page->entryBlock()->isEnabled());
    QCOMPARE(page->bar()->numberField()->lineEdit()->text(), QStringLiteral("15"));
    QVERIFY(page->bar()->editButton()->isVisible());
}

// The prefill carries only the account's id, so the shown name has to come from the account list.
// The unknown key "x" must do no harm, and a prefilled voucher still counts as new.
void TstPartnerCommission::prefillFillsANewVoucher()
{
    PartnerCommissionPage *page = open({{"prefill", QVariantMap{{"aid", 44}, {"description", "d"}, {"x", 1}}}});
    QVERIFY(page);
    PartnerCommissionController *c = page->controller();
    QCOMPARE(c->aid(), std::optional<qint64>(44));
    QCOMPARE(page->accountSelect()->valueLabel()->text(), QStringLiteral("Partner A"));
    QCOMPARE(c->descriptionField()->text(), QStringLiteral("d"));
    QVERIFY(!c->isEdit());
    // The frame's number field holds the focus as the form opens.
    QTRY_COMPARE(page->window()->focusWidget(), page->bar()->numberField()->lineEdit());
}

// The lines may come under either of two keys, and both must give the same voucher.
void TstPartnerCommission::loadedVoucherReadsItsKeys_data()
{
    QTest::addColumn<QByteArray>("linesKey");
    QTest::newRow("partyCommisLine") << QByteArray("partyCommisLine");
    QTest::newRow("lines") << QByteArray("lines");
}

void TstPartnerCommission::loadedVoucherReadsItsKeys()
{
    QFETCH(QByteArray, linesKey);
    QByteArray record = kVoucher;
    // Renames the key in a copy of the raw text; the shared constant stays as it is. For the first
    // row the key is replaced by itself.
    record.replace("partyCommisLine", linesKey);
    h.app->server.setRoute("GET", kVoucher15, FakeReply::json(object(record)));
    PartnerCommissionPage *page = open({{"number", 15}});
    QVERIFY(page);
    PartnerCommissionController *c = page->controller();
    // The server's date carries a time, "2024-05-01T10:00:00"; only the day is kept.
    QCOMPARE(c->date(), QStringLiteral("2024-05-01"));
    QCOMPARE(c->genSanad(), std::optional<qint64>(900));
    QCOMPARE(c->descriptionField()->text(), QStringLiteral("May share"));
    // The three lines are split by their paid flag and keep their order within each list, so
    // payment 1 is the third line of the reply, the one flagged with the number 1.
    QCOMPARE(c->payments().size(), 2);
    QCOMPARE(c->receives().size(), 1);
    QCOMPARE(c->payments().at(1).amount, 1250.5);
    QCOMPARE(page->paymentsList()->countBadge()->text(), QStringLiteral("2"));
    QCOMPARE(page->receivesList()->countBadge()->text(), QStringLiteral("1"));
    QWidget *row = page->paymentsList()->rows()->rowWidget(1);
    QVERIFY(row);
    // The label wraps the amount in direction isolates (U+2066 and U+2069) so that it reads left
    // to right within right-to-left text. They are invisible and are taken out before comparing.
    QCOMPARE(row->findChild<QLabel *>(QStringLiteral("lineAmount"))->text().remove(QChar(0x2066)).remove(QChar(0x2069)),
             QStringLiteral("1,250.5"));
    QCOMPARE(row->findChild<QLabel *>(QStringLiteral("lineCurrency"))->text(), QStringLiteral("USD"));
    // An empty remark is shown as a dash instead of a blank label.
    QCOMPARE(page->receivesList()->rows()->rowWidget(0)->findChild<QLabel *>(QStringLiteral("lineRemark"))->text(),
             QStringLiteral("\u2014"));
}

// Follows one line from the form to the controller and back to the list, including the empty label
// that gives way to the first row.
void TstPartnerCommission::addLineStoresTheTypedAmount()
{
    PartnerCommissionPage *page = open();
    QVERIFY(page);
    PartnerCommissionController *c = page->controller();
    QVERIFY(page->paymentsList()->emptyLabel()->isVisible());
    // EUR is chosen because a new form stands on USD; the stored currency 5 then proves that the
    // choice was read, and the return to 3 afterwards proves the reset.
    QVERIFY(sheet_test::choose(page->lineForm()->currencySelect(), QStringLiteral("EUR")));
    addLine(page, QStringLiteral("1250.5"), 0, QStringLiteral(" fee "));
    QTRY_COMPARE(c->payments().size(), 1);
    const CommissionLine line = c->payments().first();
    QCOMPARE(line.amount, 1250.5);
    QCOMPARE(line.cry, 5);
    // The spaces typed around the remark are trimmed before the line is stored.
    QCOMPARE(line.remark, QStringLiteral("fee"));
    QVERIFY(line.isPaidToParty);
    // The form is cleared for the next line, back on the first currency.
    QCOMPARE(page->lineForm()->amountField()->lineEdit()->text(), QString());
    QCOMPARE(page->lineForm()->remarkField()->lineEdit()->text(), QString());
    QCOMPARE(c->lineCurrency(), std::optional<qint64>(3));
    QCOMPARE(page->paymentsList()->rows()->count(), 1);
    QVERIFY(!page->paymentsList()->emptyLabel()->isVisible());
}

// Each row lacks just one of the two values, so the shared message is shown to guard both.
void TstPartnerCommission::addLineRefusesWithoutAmountOrCurrency_data()
{
    QTest::addColumn<QString>("amount");
    QTest::addColumn<bool>("currency");
    QTest::newRow("zero") << "0" << true;
    QTest::newRow("empty") << "" << true;
    QTest::newRow("no currency") << "5" << false;
}

void TstPartnerCommission::addLineRefusesWithoutAmountOrCurrency()
{
    QFETCH(QString, amount);
    QFETCH(bool, currency);
    // Set before the page opens. An empty list leaves the form without a first currency to start
    // on, which is how the "no currency" row gets its case.
    h.app->server.setRoute("GET", commissionApi(QStringLiteral("/currencies")),
                           currency ? FakeReply::json(QJsonArray{QJsonObject{{"id", 3}, {"symbol", "USD"}}})
                                    : FakeReply::json(QJsonArray{}));
    PartnerCommissionPage *page = open();
    QVERIFY(page);
    PartnerCommissionController *c = page->controller();
    addLine(page, amount, 0, QStringLiteral("kept"));
    // Waiting for the message first gives meaning to the empty list checked next: the press has
    // been handled by then.
    QTRY_VERIFY(snacks().contains(QStringLiteral("Amount and currency are required")));
    QVERIFY(c->payments().isEmpty());
    // A refusal must not clear the form, so the user can mend the amount without typing the remark
    // again.
    QCOMPARE(page->lineForm()->amountField()->lineEdit()->text(), amount);
    QCOMPARE(page->lineForm()->remarkField()->lineEdit()->text(), QStringLiteral("kept"));
}

void TstPartnerCommission::typedAmountReadsInEveryLanguage_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("shown"); // in the language's digits and marks
    QTest::addColumn<QVariant>("sent"); // invalid: refused, nothing sent
    QTest::addColumn<QString>("refusal");
    // Built once for the table, before a row changes the default locale. The tests compare whole
    // messages, so the field's name has to be part of the text.
    const QString unreadable = AppLocalizations::of().numberUnreadable(AppLocalizations::of().homeAmount());
    const QString required = QStringLiteral("Amount and currency are required");
    QTest::newRow("grouped, English") << "en_US" << "1,250.5" << "1,250.5" << QVariant(1250.5) << QString();
    // Digits are turned into those of the language, but no grouping is added: a number typed
    // without marks stays without them.
    QTest::newRow("Persian keys, English") << "en_US" << "۱۲۵۰٫۵" << "1250.5" << QVariant(1250.5) << QString();
    QTest::newRow("Persian digits and marks") << "fa_IR" << "۱٬۲۵۰٫۵" << "۱٬۲۵۰٫۵" << QVariant(1250.5) << QString();
    QTest::newRow("Latin keys, Persian") << "fa_IR" << "1250.5" << "۱۲۵۰٫۵" << QVariant(1250.5) << QString();
    QTest::newRow("Arabic-Indic digits") << "ar" << "١٢٥٠٫٥" << "١٢٥٠٫٥" << QVariant(1250.5) << QString();
    // Turkish swaps the marks: the point groups and the comma starts the decimals, so "1.250,5" is
    // 1250.5.
    QTest::newRow("grouped, Turkish") << "tr_TR" << "1.250,5" << "1.250,5" << QVariant(1250.5) << QString();
    QTest::newRow("decimal comma, Turkish") << "tr_TR" << "1,5" << "1,5" << QVariant(1.5) << QString();
    // The box lets "1,5" stand while typing; it never reads as 15 or 1.
    QTest::newRow("decimal comma, English") << "en_US" << "1,5" << "1,5" << QVariant() << unreadable;
    // In Persian the Latin comma is shown as the grouping mark. One digit after a grouping mark is
    // no full group, so the text does not read as a number.
    QTest::newRow("decimal comma, Persian") << "fa_IR" << "۱,۵" << "۱٬۵" << QVariant() << unreadable;
    // The box takes no letter: what stands is 12.
    QTest::newRow("letter") << "en_US" << "12a" << "12" << QVariant(12) << QString();
    // A lone point is not an empty box, so it gets the unreadable message and not the one for a
    // missing amount.
    QTest::newRow("only a point") << "en_US" << "." << "." << QVariant() << unreadable;
    QTest::newRow("empty") << "en_US" << "" << "" << QVariant() << required;
    // Zero does read as a number, but counts as no amount, so it shares the message of the empty
    // box.
    QTest::newRow("zero") << "en_US" << "0" << "0" << QVariant() << required;
}

// Typed key by key in each language: the box shows the language's digits, the
// line keeps the typed amount and the save sends it; a text that does not read
// is refused with the field's message.
void TstPartnerCommission::typedAmountReadsInEveryLanguage()
{
    QFETCH(QString, locale);
    QFETCH(QString, keys);
    QFETCH(QString, shown);
    QFETCH(QVariant, sent);
    QFETCH(QString, refusal);
    // Set before the page is opened, so the amount field is built under the row's locale.
    QLocale::setDefault(QLocale(locale));
    // A failing check returns from the test at once; the guard puts the locale back on that path
    // too, so later rows and tests start in English.
    const auto restore = qScopeGuard([] { QLocale::setDefault(QLocale(QStringLiteral("en_US"))); });
    FakeServer &server = h.app->server;
    server.setRoute("POST", kCollection, FakeReply::json(QJsonObject{{"id", 31}}));
    PartnerCommissionPage *page = open({{"prefill", QVariantMap{{"aid", 44}}}});
    QVERIFY(page);
    CommissionLineForm *form = page->lineForm();
    // QTest::keyClicks passes characters on as Latin-1 and would lose Persian and Arabic digits,
    // hence the separate keyboard driver.
    keyboard_test::typeKeys(form->amountField()->lineEdit(), keys);
    QCOMPARE(form->amountField()->lineEdit()->text(), shown);
    QTest::mouseClick(form->addButton(), Qt::LeftButton);
    // The account is prefilled, so a save after the refused line can only be stopped by the
    // missing line. That shows the refused amount reached neither the list nor the server.
    if (!sent.isValid()) {
        QTRY_VERIFY2(snacks().contains(refusal), qPrintable(snacks().join('|')));
        QVERIFY(page->controller()->payments().isEmpty());
        // The typed text stays to be mended.
        QCOMPARE(form->amountField()->lineEdit()->text(), shown);
        pressSave(page);
        QTRY_VERIFY(snacks().contains(AppLocalizations::of().pcMinOneLine()));
        QVERIFY(h.app->requestBarrier());
        QCOMPARE(server.count("POST", kCollection), 0);
        return;
    }
    // Saves only once the line is stored; otherwise the press could meet an empty voucher.
    QTRY_COMPARE(page->controller()->payments().size(), 1);
    pressSave(page);
    QTRY_COMPARE(server.count("POST", kCollection), 1);
    const QJsonArray lines = server.requests("POST", kCollection).last().json().toObject().value("lines").toArray();
    QCOMPARE(lines.size(), 1);
    // Compared exactly, which is sound here because 1250.5, 1.5 and 12 have exact binary values.
    QCOMPARE(lines.at(0).toObject().value("amount"), QJsonValue(sent.toDouble()));
}

// Typed as receive, payment, receive; sent as p1, r1, r2. Payments lead, and receives keep the
// order in which they were typed.
void TstPartnerCommission::linesGoPaymentsFirst()
{
    // The create answers with the bare number 31 here, while other tests answer with an object
    // holding "id"; both forms must be accepted.
    h.app->server.setRoute("POST", kCollection, FakeReply::json(QJsonValue(31)));
    PartnerCommissionPage *page = open({{"prefill", QVariantMap{{"aid", 44}}}});
    QVERIFY(page);
    PartnerCommissionController *c = page->controller();
    addLine(page, QStringLiteral("2"), 1, QStringLiteral("r1"));
    addLine(page, QStringLiteral("1"), 0, QStringLiteral("p1"));
    addLine(page, QStringLiteral("3"), 1, QStringLiteral("r2"));
    QTRY_COMPARE(c->receives().size(), 2);
    QCOMPARE(c->payments().size(), 1);
    QVERIFY(!c->receives().first().isPaidToParty);
    pressSave(page);
    QTRY_COMPARE(h.app->server.count("POST", kCollection), 1);
    const QJsonArray lines = h.app->server.requests("POST", kCollection).last().json().toObject().value("lines").toArray();
    QCOMPARE(lines.size(), 3);
    // Whole objects are compared, so a missing or extra key in a line fails the test as well as a
    // wrong value.
    QCOMPARE(lines.at(0).toObject(), object(R"({"amount":1,"cry":3,"remark":"p1","isPaidToParty":true})"));
    QCOMPARE(lines.at(1).toObject(), object(R"({"amount":2,"cry":3,"remark":"r1","isPaidToParty":false})"));
    QCOMPARE(lines.at(2).toObject(), object(R"({"amount":3,"cry":3,"remark":"r2","isPaidToParty":false})"));
}

// The period with status 0 is sent. When the periods cannot be read, the save still goes ahead
// with period 1.
void TstPartnerCommission::saveSendsThePeriod_data()
{
    QTest::addColumn<bool>("periodsAnswer");
    QTest::addColumn<int>("period");
    QTest::newRow("open period") << true << 4;
    QTest::newRow("periods failing") << false << 1;
}

void TstPartnerCommission::saveSendsThePeriod()
{
    QFETCH(bool, periodsAnswer);
    QFETCH(int, period);
    FakeServer &server = h.app->server;
    server.setRoute("POST", kCollection, FakeReply::json(QJsonObject{{"id", 31}}));
    // The description has spaces on both sides; the expected body holds it trimmed.
    PartnerCommissionPage *page = open({{"prefill", QVariantMap{{"aid", 44}, {"description", " d "}}}});
    QVERIFY(page);
    // The route starts failing only after the page has opened. The body must then carry 1, so a
    // period known from an earlier answer is not used in place of the failed one.
    if (!periodsAnswer)
        server.setRoute("GET", commissionApi(QStringLiteral("/periods")), FakeReply::json(QJsonObject{{"message", "x"}}, 500));
    const int periodsBefore = server.count("GET", commissionApi(QStringLiteral("/periods")));
    addLine(page, QStringLiteral("12.5"));
    // Date and time are picked by hand so that the expected body does not depend on the clock.
    QVERIFY(sheet_test::pickDate(page->dateField(), QDate(2024, 3, 5)));
    QVERIFY(pickTime(page, QTime(14, 35)));
    pressSave(page);
    QTRY_COMPARE(server.count("POST", kCollection), 1);
    // Asked again just before the save.
    QVERIFY(server.count("GET", commissionApi(QStringLiteral("/periods"))) > periodsBefore);
    const QJsonObject body = server.requests("POST", kCollection).last().json().toObject();
    // The whole body is compared, with only the period filled in by row, so an added or dropped
    // key is noticed here.
    QJsonObject expected = object(R"({"brid":3,"aid":44,"description":"d","locked":0,
        "date":"2024-03-05","time":"14:35:00",
        "lines":[{"amount":12.5,"cry":3,"remark":"","isPaidToParty":true}]})");
    expected.insert("period", period);
    QCOMPARE(body, expected);
    QTRY_VERIFY(snacks().contains(QStringLiteral("Saved successfully")));
}

// Language and calendar vary independently: the calendar decides the date and its separator, the
// language decides the digits. 10 May 2024 is 21 Ordibehesht 1403, shown as 1403/02/21.
void TstPartnerCommission::newVoucherIsDatedTodayInTheUsersCalendar_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("calendar"); // 0 Jalali, 1 Gregorian
    QTest::addColumn<QString>("shown");
    QTest::newRow("English, Gregorian") << "en" << 1 << "2024-05-10";
    QTest::newRow("English, Jalali") << "en" << 0 << "1403/02/21";
    QTest::newRow("Persian, Gregorian") << "fa" << 1 << "۲۰۲۴-۰۵-۱۰";
    QTest::newRow("Persian, Jalali") << "fa" << 0 << "۱۴۰۳/۰۲/۲۱";
}

// New dates the voucher today: the field shows the day in the user's
// calendar and digits, the body sends it as the server writes dates.
void TstPartnerCommission::newVoucherIsDatedTodayInTheUsersCalendar()
{
    QFETCH(QString, language);
    QFETCH(int, calendar);
    QFETCH(QString, shown);
    // The language and the calendar setting are both in place before the page opens, and both are
    // undone when the test returns, on a failed check too.
    const auto backToEnglish = app_language::scoped(language);
    const QString calendarKey = QString::fromLatin1(CalendarPrefs::kCalendarTypeKey);
    h.app->plugins.settings->setValue(calendarKey, calendar);
    const auto calendarBack = qScopeGuard([this, calendarKey] { h.app->plugins.settings->remove(calendarKey); });
    FakeServer &server = h.app->server;
    server.setRoute("POST", kCollection, FakeReply::json(QJsonObject{{"id", 31}}));
    PartnerCommissionPage *page = open();
    QVERIFY(page);
    // The clock can only be replaced once the page exists, and by then its first voucher is
    // already dated. Pressing New dates a fresh one from the fixed clock.
    page->controller()->setClock([] { return QDateTime(QDate(2024, 5, 10), QTime(11, 12, 13)); });
    QTest::mouseClick(page->bar()->newButton(), Qt::LeftButton);
    QTRY_COMPARE(page->dateField()->findChild<QLabel *>(QStringLiteral("dateValue"))->text(), shown);
    // Account and line are entered after New, because New starts a blank voucher and would drop
    // them.
    QVERIFY(sheet_test::choose(page->accountSelect(), QStringLiteral("Partner A")));
    addLine(page, QStringLiteral("5"));
    QTRY_COMPARE(page->controller()->payments().size(), 1);
    pressSave(page);
    QTRY_COMPARE(server.count("POST", kCollection), 1);
    // The same Gregorian date in Latin digits is expected from each row, however the field shows
    // it.
    QCOMPARE(server.requests("POST", kCollection).last().json().toObject().value("date"), QJsonValue("2024-05-10"));
}

// Each row leaves out one required part and fills in the other, so the message can only come from
// the check it names.
void TstPartnerCommission::saveChecks_data()
{
    QTest::addColumn<bool>("account");
    QTest::addColumn<bool>("line");
    QTest::addColumn<QString>("message");
    QTest::newRow("no account") << false << true << "Account";
    QTest::newRow("no lines") << true << false << "Add at least one line";
}

void TstPartnerCommission::saveChecks()
{
    QFETCH(bool, account);
    QFETCH(bool, line);
    QFETCH(QString, message);
    PartnerCommissionPage *page = open(account ? QVariantMap{{"prefill", QVariantMap{{"aid", 44}}}} : QVariantMap{});
    QVERIFY(page);
    if (line)
        addLine(page, QStringLiteral("5"));
    pressSave(page);
    // Looks for a whole message, not a part of one: "Account" has to be the full text.
    QTRY_VERIFY(snacks().contains(message));
    // Lets a request sent by mistake arrive before the zero count is trusted.
    QVERIFY(h.app->requestBarrier());
    QCOMPARE(h.app->server.count("POST", kCollection), 0);
}

// An existing voucher is changed with PUT on its own path; a POST to the collection would create a
// second one, so both counts are watched.
void TstPartnerCommission::readOnlyUntilEdit()
{
    FakeServer &server = h.app->server;
    server.setRoute("PUT", kVoucher15, FakeReply::json(QJsonObject{}));
    PartnerCommissionPage *page = open({{"number", 15}});
    QVERIFY(page);
    // Read-only until Edit: Save is not offered and a press sends nothing.
    QVERIFY(!saveOffered(page));
    pressSave(page);
    QVERIFY(h.app->requestBarrier());
    QCOMPARE(server.count("PUT", kVoucher15), 0);
    QCOMPARE(server.count("POST", kCollection), 0);

    QTest::mouseClick(page->bar()->editButton(), Qt::LeftButton);
    QTRY_VERIFY(!page->controller()->readOnly());
    QVERIFY(page->entryBlock()->isEnabled());
    // Nothing was altered after Edit, yet the save is still sent: it does not depend on there
    // being a change.
    pressSave(page);
    QTRY_COMPARE(server.count("PUT", kVoucher15), 1);
    QCOMPARE(server.count("POST", kCollection), 0);
    QTRY_VERIFY(snacks().contains(QStringLiteral("Information updated")));
    // Open-new is on: a blank voucher follows.
    QTRY_VERIFY(!page->controller()->isEdit());
}

// Runs the same save twice, with the account free and then locked. The blank voucher that follows
// drops the lines and the description in both cases and keeps account 44 only when it is locked.
void TstPartnerCommission::openNewKeepsOnlyALockedAccount()
{
    h.app->server.setRoute("POST", kCollection, FakeReply::json(QJsonObject{{"id", 31}}));
    for (const bool locked : {false, true}) {
        PartnerCommissionPage *page = open({{"prefill", QVariantMap{{"aid", 44}, {"description", "d"}}}});
        QVERIFY(page);
        PartnerCommissionController *c = page->controller();
        if (locked) {
            QTest::mouseClick(page->lockButton(), Qt::LeftButton);
            QTRY_VERIFY(c->accountLocked());
            QVERIFY(!page->accountSelect()->box()->isEnabled());
        }
        addLine(page, QStringLiteral("5"));
        // The server keeps its count from the first pass, so each pass looks for one more than
        // before instead of a fixed number.
        const int before = h.app->server.count("POST", kCollection);
        pressSave(page);
        QTRY_COMPARE(h.app->server.count("POST", kCollection), before + 1);
        QTRY_VERIFY(c->payments().isEmpty());
        QVERIFY(!c->isEdit());
        QCOMPARE(c->descriptionField()->text(), QString());
        QCOMPARE(c->aid(), locked ? std::optional<qint64>(44) : std::nullopt);
    }
}

// The create answers 15, so the reload meets the voucher route set in init(). Opening a new
// voucher loads none, which makes the one GET counted here the reload after the save.
void TstPartnerCommission::withoutOpenNewTheSavedVoucherLoads()
{
    FakeServer &server = h.app->server;
    server.setRoute("POST", kCollection, FakeReply::json(QJsonValue(15)));
    PartnerCommissionPage *page = open({{"prefill", QVariantMap{{"aid", 44}}}});
    QVERIFY(page);
    QTest::mouseClick(page->openNewSwitch()->toggle(), Qt::LeftButton);
    // The switch must have taken effect before the save, as it decides whether a blank voucher or
    // the saved one follows.
    QTRY_VERIFY(!page->controller()->openNewAfterSave());
    addLine(page, QStringLiteral("5"));
    pressSave(page);
    QTRY_COMPARE(server.count("GET", kVoucher15), 1);
    QTRY_COMPARE(page->controller()->id(), std::optional<qint64>(15));
    QVERIFY(page->controller()->readOnly());
    QVERIFY(page->printButton()->isVisible());
}

// Gives null if the page does not open or a step times out. It uses qWaitFor because the QTest
// check macros return without a value and do not fit a function that returns a page. It does not
// wait for the reply to the save; callers do that.
PartnerCommissionPage *TstPartnerCommission::saveWithoutOpeningNew()
{
    PartnerCommissionPage *page = open({{"prefill", QVariantMap{{"aid", 44}}}});
    if (!page)
        return nullptr;
    QTest::mouseClick(page->openNewSwitch()->toggle(), Qt::LeftButton);
    if (!QTest::qWaitFor([page] { return !page->controller()->openNewAfterSave(); }))
        return nullptr;
    addLine(page, QStringLiteral("5"));
    if (!QTest::qWaitFor([page] { return page->controller()->payments().size() == 1; }))
        return nullptr;
    pressSave(page);
    return page;
}

void TstPartnerCommission::createWithoutIdStaysReadOnly()
{
    FakeServer &server = h.app->server;
    // The reply reports success but names no id, so the page cannot know which voucher it has just
    // created.
    server.setRoute("POST", kCollection, FakeReply::json(QJsonObject{{"saved", true}}));
    PartnerCommissionPage *page = saveWithoutOpeningNew();
    QVERIFY(page);
    PartnerCommissionController *c = page->controller();
    QTRY_COMPARE(server.count("POST", kCollection), 1);
    QTRY_VERIFY(c->savedWithoutId());
    // Nothing to change it by: read-only, without Edit.
    QVERIFY(!c->id());
    QVERIFY(!page->entryBlock()->isEnabled());
    QVERIFY(!page->bar()->editButton()->isVisible());
    // Save is not offered: a press sends nothing.
    QVERIFY(!saveOffered(page));
    pressSave(page);
    QVERIFY(h.app->requestBarrier());
    // A second POST would store the same voucher twice, and a PUT on the collection would be a
    // change that names no voucher.
    QCOMPARE(server.count("POST", kCollection), 1);
    QCOMPARE(server.count("PUT", kCollection), 0);

    // New is the way on from this state: it opens the entries again and clears the lines.
    QTest::mouseClick(page->bar()->newButton(), Qt::LeftButton);
    QTRY_VERIFY(page->entryBlock()->isEnabled());
    QVERIFY(c->payments().isEmpty());
}

// The create succeeds and only the reload fails. The voucher must then keep the id from the
// create's answer, so that the next save changes it instead of creating a copy.
void TstPartnerCommission::failedReloadAfterCreateChangesThatVoucher()
{
    FakeServer &server = h.app->server;
    const QString saved = commissionApi(QStringLiteral("/party-commis/31"));
    server.setRoute("POST", kCollection, FakeReply::json(QJsonValue(31)));
    server.setRoute("GET", saved, FakeReply::json(QJsonObject{{"message", "down"}}, 500));
    server.setRoute("PUT", saved, FakeReply::json(QJsonObject{}));
    PartnerCommissionPage *page = saveWithoutOpeningNew();
    QVERIFY(page);
    PartnerCommissionController *c = page->controller();
    QTRY_COMPARE(server.count("GET", saved), 1);
    // The server counts the request before the page has handled the answer, so the end of the load
    // is awaited separately.
    QTRY_VERIFY(!c->loadingVoucher());
    // Known by its id although it could not be read again.
    QCOMPARE(c->id(), std::optional<qint64>(31));
    QCOMPARE(page->bar()->numberField()->lineEdit()->text(), QStringLiteral("31"));
    QVERIFY(c->readOnly());

    QTest::mouseClick(page->bar()->editButton(), Qt::LeftButton);
    QTRY_VERIFY(page->entryBlock()->isEnabled());
    pressSave(page);
    QTRY_COMPARE(server.count("PUT", saved), 1);
    QVERIFY(h.app->requestBarrier());
    QCOMPARE(server.count("POST", kCollection), 1);
    const QJsonArray lines = server.requests("PUT", saved).first().json().toObject().value("lines").toArray();
    // The line typed before the create is still sent, which shows that the failed reload did not
    // empty the form.
    QCOMPARE(lines, QJsonArray{object(R"({"amount":5,"cry":3,"remark":"","isPaidToParty":true})")});
}

// The first print is held at the server while the button is pressed again; the second press must
// send nothing.
void TstPartnerCommission::printRunsOneAtATime()
{
    FakeServer &server = h.app->server;
    const QString print = commissionApi(QStringLiteral("/party-commis/15/print"));
    server.setRoute("GET", print, FakeReply::raw("<html>commission</html>", 200, "text/html"));
    PartnerCommissionPage *page = open({{"number", 15}});
    QVERIFY(page);
    {
        // The hold lives only inside this block, so the print pressed at the end of the test is
        // answered normally.
        FakeHold held = server.hold("GET", print);
        QTest::mouseClick(page->printButton(), Qt::LeftButton);
        QTRY_COMPARE(held.caught(), 1);
        QVERIFY(page->controller()->printing());
        QTest::mouseClick(page->printButton(), Qt::LeftButton);
        QVERIFY(h.app->requestBarrier());
        QCOMPARE(held.caught(), 1);
        held.release();
        // Once released, the two presses must have led to just one shared file.
        QTRY_COMPARE(h.app->plugins.shareSheet->calls.size(), 1);
    }
    QTRY_VERIFY(!page->controller()->printing());
    QCOMPARE(server.count("GET", print), 1);
    // Done: the next press prints again.
    QTest::mouseClick(page->printButton(), Qt::LeftButton);
    // The count of shares goes from 1 to 2, so the printing state was really cleared and did not
    // only look so.
    QTRY_COMPARE(h.app->plugins.shareSheet->calls.size(), 2);
}

// The typed voucher is held as a draft when the session ends by itself and is put back after the
// next sign-in. The page object seen after that is a new one, so it is fetched from the router
// again.
void TstPartnerCommission::forcedSignOutKeepsTheTypedVoucher()
{
    // No saved credentials: a failed renewal cannot sign in again silently.
    TestApp::run(h.app->session()->clear());
    // Runs the setup a second time, now after the clear, so the page opens over freshly laid
    // routes.
    init();
    // Going to the login page is replaced by emptying the route history, which gives the test a
    // plain sign to wait for.
    LogoutNavigation::goToLogin = [] { Router::instance().clear(); };
    PartnerCommissionPage *page = open();
    QVERIFY(page);
    QVERIFY(sheet_test::choose(page->accountSelect(), QStringLiteral("Partner B")));
    QTRY_COMPARE(page->controller()->aid(), std::optional<qint64>(45));
    QTest::keyClicks(page->descriptionField()->textEdit(), QStringLiteral("June share"));
    addLine(page, QStringLiteral("12.5"), 0, QStringLiteral("first"));
    addLine(page, QStringLiteral("7"), 1);
    QTRY_COMPARE(page->controller()->receives().size(), 1);
    // Copies are taken now, because the page and its controller are not to be used once the router
    // has been cleared.
    const QList<CommissionLine> payments = page->controller()->payments();
    const QList<CommissionLine> receives = page->controller()->receives();

    // A request of the open form fails its renewal: the client signs out on its own.
    FakeServer &server = h.app->server;
    // The first 401 makes the client try to renew its session; the 401 from the renewal leaves it
    // no other way than to sign out.
    server.setRoute("GET", commissionApi(QStringLiteral("/default-rates")), FakeReply::json(QJsonObject{}, 401));
    server.setRoute("POST", commissionApi(QStringLiteral("/auth/refresh")), FakeReply::json(QJsonObject{}, 401));
    server.setRoute("POST", commissionApi(QStringLiteral("/auth/logout")), FakeReply::json(QJsonObject{}));
    const std::shared_ptr<SystemRepository> repository = ServerConnection::system();
    QCoro::Task<ApiResult<QVariant>> failing = repository->get(QStringLiteral("/default-rates"));
    QVERIFY(TestApp::run(std::move(failing)).isFailure());
    // The sign-out need not be finished when the failed request returns, so the empty history is
    // awaited before the draft is looked for.
    QTRY_VERIFY(Router::instance().history().isEmpty());
    QVERIFY(h.app->session()->drafts().holdsDraft());

    // The same user signs in again: the voucher opens with what was typed.
    h.app->signIn();
    // Reopening goes to the voucher's own route. The cast that follows gives null if some other
    // page is current.
    QVERIFY(h.app->session()->drafts().reopen());
    QCOMPARE(Router::instance().currentRoute(), CustomersRoutes::partnerCommission);
    auto *again = qobject_cast<PartnerCommissionPage *>(Router::instance().currentPage());
    QVERIFY(again);
    QTRY_VERIFY(!again->controller()->loading());
    PartnerCommissionController *c = again->controller();
    QVERIFY(!c->isEdit());
    QCOMPARE(c->aid(), std::optional<qint64>(45));
    QCOMPARE(again->accountSelect()->valueLabel()->text(), QStringLiteral("Partner B"));
    QCOMPARE(c->descriptionField()->text(), QStringLiteral("June share"));
    QCOMPARE(c->payments(), payments);
    QCOMPARE(c->receives(), receives);
    QCOMPARE(again->paymentsList()->countBadge()->text(), QStringLiteral("1"));
    QTRY_VERIFY(snacks().contains(AppLocalizations::of().voucherDraftRestored()));
    // The draft is used up by the restore, so it cannot be put back a second time.
    QVERIFY(!h.app->session()->drafts().holdsDraft());
}

// Payments hold 12.5 "first" and 1250.5 "second"; after row 0 is removed the remaining one must be
// "second", which shows that the right line went.
void TstPartnerCommission::removeLine()
{
    PartnerCommissionPage *page = open({{"number", 15}});
    QVERIFY(page);
    QTest::mouseClick(page->bar()->editButton(), Qt::LeftButton);
    QTRY_VERIFY(!page->controller()->readOnly());
    QWidget *row = page->paymentsList()->rows()->rowWidget(0);
    QTest::mouseClick(row->findChild<QToolButton *>(QStringLiteral("lineRemove")), Qt::LeftButton);
    QTRY_COMPARE(page->controller()->payments().size(), 1);
    QCOMPARE(page->controller()->payments().first().remark, QStringLiteral("second"));
    QCOMPARE(page->paymentsList()->countBadge()->text(), QStringLiteral("1"));
    // An index outside the list changes nothing.
    page->controller()->removeReceive(4);
    // There is a single receive, at index 0, so index 4 lies well past the end.
    QCOMPARE(page->controller()->receives().size(), 1);
}

void TstPartnerCommission::printSharesTheServerPage()
{
    // Tries a voucher without a number first, and the share sheet must still be empty; the count
    // of 1 further down then belongs to the real print alone.
    QVERIFY(h.printRefusedWithoutNumber<PartnerCommissionPage>(CustomersRoutes::partnerCommission));
    QCOMPARE(h.app->plugins.shareSheet->calls.size(), 0);

    const QString print = commissionApi(QStringLiteral("/party-commis/15/print"));
    h.app->server.setRoute("GET", print, FakeReply::raw(print_page::kScripted, 200, "text/html"));
    PartnerCommissionPage *page = open({{"number", 15}});
    QVERIFY(page);
    QVERIFY(page->printButton()->isVisible());
    QTest::mouseClick(page->printButton(), Qt::LeftButton);
    QTRY_COMPARE(h.app->plugins.shareSheet->calls.size(), 1);
    QCOMPARE(h.app->server.count("GET", print), 1);
    const QString shared = h.app->plugins.shareSheet->calls.first().paths.first();
    const QString name = QFileInfo(shared).fileName();
    // The digits after the voucher number differ from run to run, so the name is matched by
    // pattern, for example party_commis_15_123.html.
    QVERIFY2(QRegularExpression(QStringLiteral("^party_commis_15_\\d+\\.html$")).match(name).hasMatch(), qPrintable(name));
    // The server's scripts are not in the copy the desktop opens.
    const QStringList faults = print_page::faults(shared);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral(", "))));
    QTRY_VERIFY(snacks().contains(QStringLiteral("File ready to share")));
}

// Voucher 16 differs from 15 in account and description and has no lines, so a late answer that
// got through would show in one of the fields checked below.
void TstPartnerCommission::laterLoadWins()
{
    FakeServer &server = h.app->server;
    const QString first = commissionApi(QStringLiteral("/party-commis/16"));
    server.setRoute("GET", first, FakeReply::json(object(R"({"id":16,"aid":45,"description":"old"})")));
    PartnerCommissionPage *page = open();
    QVERIFY(page);
    PartnerCommissionController *c = page->controller();
    // The load of 16 is held while 15 is asked for; the lambda tells the harness when the second
    // load has landed.
    QVERIFY(h.loadOverAHeldLoad(page->bar(), first, QStringLiteral("16"), QStringLiteral("15"),
                                [c] { return c->id() == std::optional<qint64>(15); }));
    // The late answer of the first load is dropped.
    QCOMPARE(server.count("GET", first), 1);
    QCOMPARE(c->id(), std::optional<qint64>(15));
    // The id alone would not show a late answer that overwrote only part of the voucher, so
    // description and account are checked as well.
    QCOMPARE(c->descriptionField()->text(), QStringLiteral("May share"));
    QCOMPARE(c->aid(), std::optional<qint64>(44));
}

// Supplies main() with the application object that widgets need. The class with Q_OBJECT stands in
// this source file, so its generated moc code has to be included after it.
QTEST_MAIN(TstPartnerCommission)
#include "tst_partner_commission.moc"
