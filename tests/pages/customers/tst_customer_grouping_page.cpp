// The customer groups opened through both routes against the fake server:
// search, cards, the form sheet, saves and deletes, as a user does them.

#include "customers_harness.h"
#include "keyboard_driver.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/customers/customer_grouping/customer_group_editor_sheet.h"
#include "presentation/pages/customers/customer_grouping/customer_grouping_controller.h"
#include "presentation/pages/customers/customer_grouping/customer_grouping_page.h"
#include "presentation/route_names/customers_route_names.h"
#include "presentation/widgets/custom_button.h"
#include "presentation/widgets/fields/system_switch_tile.h"
#include "presentation/widgets/fields/system_text_field.h"
#include "presentation/widgets/fields/toggle_switch.h"
#include "presentation/widgets/list/record_cards_model.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

namespace {
// One address serves both the list (GET) and a new group (POST), so the tests count requests by
// method.
const QString kGroups = api("/discounts");

// Builds one group as the server sends it. An argument left at Undefined leaves its key out of the
// row, which differs from sending 0 or false; a null id leaves out "id" in the same way.
QJsonObject group(const QJsonValue &id, const QString &name, const QJsonValue &percentage = QJsonValue::Undefined,
                  const QJsonValue &active = QJsonValue::Undefined)
{
    QJsonObject row{{"name", name}};
    if (!id.isNull())
        row.insert("id", id);
    if (!percentage.isUndefined())
        row.insert("percentage", percentage);
    if (!active.isUndefined())
        row.insert("isActive", active);
    return row;
}
} // namespace

// Runs one test per slot on a single harness. init() resets it and cleanup() empties it, so the
// tests do not depend on their order.
class TstCustomerGroupingPage : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Fixed before the app starts, so that texts such as "12.5" do not depend on the language
        // of the machine running the tests.
        QLocale::setDefault(QLocale(QStringLiteral("en_US")));
        h.start();
    }
    void init() { h.reset(); }
    void cleanup() { h.cleanup(); }
    void cleanupTestCase() { h.tearDown(); }

    void cardShowsDisplayNameFormEditsName();
    void searchByLabelOrId();
    void activeFlag_data();
    void activeFlag();
    void zeroPercentageSavedAsZero();
    void createRouteOpensAddGroup();
    void percentageReadsByTheLocale_data();
    void percentageReadsByTheLocale();
    void recordWithoutIdSavesWithPost();
    void editedGroupNeedsMenuRight();
    void saveFailureKeepsTheForm();
    void deleteAsksThenDeletes();
    void failedLoadShowsErrorAndRetry();

private:
    // Sets the list's reply, goes to the route and waits for the first load to end. Returns null
    // when the route is refused, another page is current or the wait runs out, so callers check
    // the result before using it.
    CustomerGroupingPage *open(const QJsonArray &rows, const QString &route = CustomersRoutes::customerGrouping)
    {
        h.app->server.setRoute("GET", kGroups, FakeReply::json(rows));
        if (!Router::instance().toNamed(route))
            return nullptr;
        auto *page = qobject_cast<CustomerGroupingPage *>(Router::instance().currentPage());
        // Both conditions are needed: loading() may also be false before the first request has
        // gone out, and the count alone is reached before the reply has been read.
        if (!page || !QTest::qWaitFor([&] {
                return h.app->server.count("GET", kGroups) >= 1 && !page->controller()->loading();
            }))
            return nullptr;
        return page;
    }

    // Opens the editor as a user would, by a tap on the row, and waits for the sheet to appear.
    // Callers check the result before they touch its fields.
    static CustomerGroupEditorSheet *tapCard(CustomerGroupingPage *page, int row)
    {
        sheet_test::tapRow(page->listArea(), row);
        return sheet_test::waitFor<CustomerGroupEditorSheet>();
    }

    // The card titles in shown order, so a comparison covers both which rows passed the search and
    // how they are ordered.
    static QStringList titles(CustomerGroupingPage *page)
    {
        QStringList out;
        for (int i = 0; i < page->cards()->rowCount(); ++i)
            out << page->cards()->card(i).title;
        return out;
    }

    // One harness for the whole class: the app and window made in initTestCase() serve the tests
    // until cleanupTestCase().
    CustomersHarness h;
};

// The card shows the name meant for display, while the form edits the stored name. Mixing them up
// would write "VIP customers" over "vip" at the next save.
void TstCustomerGroupingPage::cardShowsDisplayNameFormEditsName()
{
    // The two names differ on purpose: with equal ones the test could not tell which of them the
    // card and the form read.
    QJsonObject vip = group(5, "vip", 12.5);
    vip.insert("displayName", "VIP customers");
    CustomerGroupingPage *page = open({vip});
    QVERIFY(page);
    const RecordCard card = page->cards()->card(0);
    QCOMPARE(card.title, QStringLiteral("VIP customers"));
    QCOMPARE(card.subtitle, AppLocalizations::of().cgCode() + QStringLiteral(": 5"));
    // The card adds the percent sign; the form field below holds the bare number, "12.5".
    QCOMPARE(card.lines.first().value, QStringLiteral("12.5%"));
    QCOMPARE(page->countChip()->property("text").toString(), AppLocalizations::of().plRecordsCount(1));
    CustomerGroupEditorSheet *sheet = tapCard(page, 0);
    QVERIFY(sheet);
    QCOMPARE(sheet->titleLabel()->text(), AppLocalizations::of().cgEditGroup());
    QCOMPARE(sheet->nameField()->lineEdit()->text(), QStringLiteral("vip"));
    QCOMPARE(sheet->percentageField()->lineEdit()->text(), QStringLiteral("12.5"));
    // Focus may arrive a little after the sheet is shown, so this check waits instead of reading
    // once.
    QTRY_COMPARE(QApplication::focusWidget(), sheet->nameField()->lineEdit());
}

void TstCustomerGroupingPage::searchByLabelOrId()
{
    // "12" finds id 12 itself, id 112 because it contains the digits, and "Tier 12" by its name
    // although its id is 7. "Other" with id 3 matches neither way.
    CustomerGroupingPage *page = open({group(12, "Gold"), group(112, "Silver"), group(7, "Tier 12"), group(3, "Other")});
    QVERIFY(page);
    QTest::keyClicks(page->searchField()->lineEdit(), QStringLiteral("12"));
    QCOMPARE(titles(page), (QStringList{"Gold", "Silver", "Tier 12"}));
    page->searchField()->lineEdit()->clear();
    // Upper-case "OTH" finds "Other": case does not count.
    QTest::keyClicks(page->searchField()->lineEdit(), QStringLiteral("OTH"));
    QCOMPARE(titles(page), QStringList{"Other"});
    // The field is not cleared this time, so the search text is now "OTHzz", which no row
    // contains.
    QTest::keyClicks(page->searchField()->lineEdit(), QStringLiteral("zz"));
    QVERIFY(page->listArea()->emptyLabel()->isVisible());
    QCOMPARE(page->listArea()->emptyLabel()->text(), AppLocalizations::of().cgEmpty());
}

// The server's flag comes in several forms. A missing flag counts as active, as do the text "1"
// and true; the number 0 and false count as inactive.
void TstCustomerGroupingPage::activeFlag_data()
{
    QTest::addColumn<QJsonValue>("value");
    QTest::addColumn<bool>("active");
    QTest::newRow("missing") << QJsonValue(QJsonValue::Undefined) << true;
    QTest::newRow("one as text") << QJsonValue("1") << true;
    QTest::newRow("true") << QJsonValue(true) << true;
    QTest::newRow("zero") << QJsonValue(0) << false;
    QTest::newRow("false") << QJsonValue(false) << false;
}

// Checks that the card's chip and the form's switch read the same flag alike. If they differed,
// opening and saving an unchanged group could flip its state.
void TstCustomerGroupingPage::activeFlag()
{
    QFETCH(QJsonValue, value);
    QFETCH(bool, active);
    // An Undefined value makes group() leave "isActive" out, which is how the "missing" row
    // reaches the page.
    CustomerGroupingPage *page = open({group(4, "Gold", 0, value)});
    QVERIFY(page);
    const RecordCardChip chip = page->cards()->card(0).chips.first();
    const AppLocalizations &t = AppLocalizations::of();
    QCOMPARE(chip.text, active ? t.cgActive() : t.cgInactive());
    // Compared as numbers, so that a failure prints both values without the enum needing a text
    // form.
    QCOMPARE(int(chip.tone), int(active ? CardTone::positive : CardTone::muted));
    CustomerGroupEditorSheet *sheet = tapCard(page, 0);
    QVERIFY(sheet);
    QCOMPARE(sheet->activeSwitch()->toggle()->isChecked(), active);
}

// A percentage of 0 is shown as nothing, on the card and in the form, yet saving the untouched
// form has to go through as 0 and not be refused as an empty field.
void TstCustomerGroupingPage::zeroPercentageSavedAsZero()
{
    CustomerGroupingPage *page = open({group(4, "Gold", 0)});
    QVERIFY(page);
    // No percentage line: the delete button is all.
    QVERIFY(page->cards()->card(0).lines.isEmpty());
    CustomerGroupEditorSheet *sheet = tapCard(page, 0);
    QVERIFY(sheet);
    QCOMPARE(sheet->percentageField()->lineEdit()->text(), QString());
    // The reply must be in place before the press, since the click may send the request at once.
    h.app->server.setRoute("PUT", api("/discounts/4"), FakeReply::json(QJsonObject{}));
    QTest::mouseClick(sheet->saveButton()->button(), Qt::LeftButton);
    QTRY_COMPARE(h.app->server.count("PUT", api("/discounts/4")), 1);
    const QJsonObject body = h.app->server.requests("PUT", api("/discounts/4")).first().json().toObject();
    QCOMPARE(body.value("percentage").toDouble(), 0.0);
    QCOMPARE(body.value("name").toString(), QStringLiteral("Gold"));
    // The row carried no flag, so the form opened as active, and that is what is sent back.
    QCOMPARE(body.value("isActive").toBool(), true);
    // A good save has three effects: the sheet closes, one snack bar tells of it, and the list is
    // read again, making two GETs with the first load.
    QTRY_VERIFY(!sheet_test::isOpen<CustomerGroupEditorSheet>());
    QTRY_COMPARE(h.snacks(), QStringList{AppLocalizations::of().cgUpdateOk()});
    QTRY_COMPARE(h.app->server.count("GET", kGroups), 2);
}

// The create route lands on the same page as the list route, with an empty editor already open
// over it.
void TstCustomerGroupingPage::createRouteOpensAddGroup()
{
    CustomerGroupingPage *page = open({group(4, "Gold")}, CustomersRoutes::customerGroupingCreate);
    QVERIFY(page);
    CustomerGroupEditorSheet *sheet = sheet_test::waitFor<CustomerGroupEditorSheet>();
    QVERIFY(sheet);
    // The list behind the sheet has been loaded too, so closing the sheet leaves a working page.
    QCOMPARE(page->cards()->rowCount(), 1);
    QCOMPARE(sheet->titleLabel()->text(), AppLocalizations::of().cgAddGroup());
    QCOMPARE(sheet->nameField()->lineEdit()->text(), QString());
    // A new group starts as active, in line with how a record without the flag is read.
    QVERIFY(sheet->activeSwitch()->toggle()->isChecked());

    // Typed and saved with the keyboard's Enter from field to field.
    h.app->server.setRoute("POST", kGroups, FakeReply::json(QJsonObject{{"id", 9}}));
    // The spaces around the name are dropped on saving: the body below holds "New".
    QTest::keyClicks(sheet->nameField()->lineEdit(), QStringLiteral("  New  "));
    QTest::keyClick(sheet->nameField()->lineEdit(), Qt::Key_Return);
    // Enter in the name field moves on to the percentage and does not save.
    QCOMPARE(QApplication::focusWidget(), sheet->percentageField()->lineEdit());
    QTest::keyClicks(sheet->percentageField()->lineEdit(), QStringLiteral("1,5"));
    QTest::mouseClick(sheet->saveButton()->button(), Qt::LeftButton);
    QTRY_COMPARE(h.app->server.count("POST", kGroups), 1);
    const QJsonObject body = h.app->server.requests("POST", kGroups).first().json().toObject();
    QCOMPARE(body.value("name").toString(), QStringLiteral("New"));
    QCOMPARE(body.value("percentage").toDouble(), 0.0);
    QTRY_COMPARE(h.snacks(), QStringList{AppLocalizations::of().cgCreateOk()});
}

// The comma is the decimal mark in Turkish, so "1,5" is 1.5 there. In English and Persian it is
// not, and the entry is refused instead of being taken as 15 or 1. Persian digits are read as
// numbers, and a Latin "2.5" typed in Persian turns into Persian digits and mark as it is typed.
void TstCustomerGroupingPage::percentageReadsByTheLocale_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QVariant>("sent"); // invalid: refused, nothing sent
    QTest::addColumn<QString>("shown"); // in the language's digits and marks
    QTest::newRow("decimal comma, Turkish") << QStringLiteral("tr_TR") << QStringLiteral("1,5") << QVariant(1.5)
                                            << QStringLiteral("1,5");
    QTest::newRow("decimal comma, English") << QStringLiteral("en_US") << QStringLiteral("1,5") << QVariant()
                                            << QStringLiteral("1,5");
    QTest::newRow("decimal comma, Persian") << QStringLiteral("fa_IR") << QStringLiteral("1,5") << QVariant()
                                            << QStringLiteral("۱٬۵");
    QTest::newRow("Persian digits") << QStringLiteral("fa_IR") << QStringLiteral("۱٫۵") << QVariant(1.5)
                                    << QStringLiteral("۱٫۵");
    QTest::newRow("Latin keys, Persian") << QStringLiteral("fa_IR") << QStringLiteral("2.5") << QVariant(2.5)
                                         << QStringLiteral("۲٫۵");
    QTest::newRow("negative") << QStringLiteral("en_US") << QStringLiteral("-2.5") << QVariant(-2.5)
                              << QStringLiteral("-2.5");
}

// Types a percentage under one locale and checks what the field shows, then either the number sent
// or the refusal.
void TstCustomerGroupingPage::percentageReadsByTheLocale()
{
    QFETCH(QString, locale);
    QFETCH(QString, typed);
    QFETCH(QVariant, sent);
    QFETCH(QString, shown);
    // Set before the page opens, so that the sheet and its fields are built under the locale being
    // tested.
    QLocale::setDefault(QLocale(locale));
    // A failed check returns from the function at once, so the guard is what brings English back
    // for the tests that follow.
    const auto restore = qScopeGuard([] { QLocale::setDefault(QLocale(QStringLiteral("en_US"))); });
    CustomerGroupingPage *page = open({group(4, "Gold")}, CustomersRoutes::customerGroupingCreate);
    QVERIFY(page);
    CustomerGroupEditorSheet *sheet = sheet_test::waitFor<CustomerGroupEditorSheet>();
    QVERIFY(sheet);
    h.app->server.setRoute("POST", kGroups, FakeReply::json(QJsonObject{{"id", 9}}));
    QTest::keyClicks(sheet->nameField()->lineEdit(), QStringLiteral("Silver"));
    // QTest::keyClicks passes characters on as Latin-1, which has no Persian digits, so this field
    // is typed through the other driver.
    keyboard_test::typeKeys(sheet->percentageField()->lineEdit(), typed);
    QCOMPARE(sheet->percentageField()->lineEdit()->text(), shown);
    QTest::mouseClick(sheet->saveButton()->button(), Qt::LeftButton);
    const AppLocalizations &t = AppLocalizations::of();
    if (!sent.isValid()) {
        QTRY_COMPARE(h.snacks(), QStringList{t.numberUnreadable(t.cgPercentage())});
        // The count of 0 is read after the barrier; read straight after the press it could pass
        // while a request was still on its way.
        QVERIFY(h.app->requestBarrier());
        QCOMPARE(h.app->server.count("POST", kGroups), 0);
        // A refused entry leaves the sheet open, so the user can correct it.
        QVERIFY(sheet->isVisible());
        return;
    }
    QTRY_COMPARE(h.app->server.count("POST", kGroups), 1);
    const QJsonObject body = h.app->server.requests("POST", kGroups).first().json().toObject();
    // The negative row expects -2.5 here unchanged: a minus is neither refused nor cut to 0.
    QCOMPARE(body.value("percentage").toDouble(), sent.toDouble());
}

// A record that came without an id can be neither deleted nor updated by address. Its editor opens
// filled in, but counts as a new group.
void TstCustomerGroupingPage::recordWithoutIdSavesWithPost()
{
    CustomerGroupingPage *page = open({group(QJsonValue::Null, "Loose", 5)});
    QVERIFY(page);
    // A missing id is shown as 0.
    QCOMPARE(page->cards()->card(0).subtitle, AppLocalizations::of().cgCode() + QStringLiteral(": 0"));
    // Its delete does nothing.
    CustomersHarness::pressCardButton(page->listArea(), 0, QStringLiteral("delete"));
    // Neither the question nor the editor may open: the press must not fall through to the card,
    // whose tap opens the form.
    QVERIFY(!sheet_test::isOpen<ConfirmDialog>());
    QVERIFY(!sheet_test::isOpen<CustomerGroupEditorSheet>());
    CustomerGroupEditorSheet *sheet = tapCard(page, 0);
    QVERIFY(sheet);
    // The title says "add" although the name is filled in from the record, which matches the POST
    // sent below.
    QCOMPARE(sheet->titleLabel()->text(), AppLocalizations::of().cgAddGroup());
    QCOMPARE(sheet->nameField()->lineEdit()->text(), QStringLiteral("Loose"));
    h.app->server.setRoute("POST", kGroups, FakeReply::json(QJsonObject{}));
    QTest::mouseClick(sheet->saveButton()->button(), Qt::LeftButton);
    QTRY_COMPARE(h.app->server.count("POST", kGroups), 1);
    QCOMPARE(h.app->server.requests("POST", kGroups).first().json().toObject().value("percentage").toDouble(), 5.0);
}

// Saving an existing group asks for the "menu" right and saving a new one asks for "create". The
// test denies the first and shows that the second still passes.
void TstCustomerGroupingPage::editedGroupNeedsMenuRight()
{
    // Level 2 on this one key is enough for the refusal; "create" is not in the table, so it reads
    // as 0 and is allowed.
    h.levels.insert(QStringLiteral("customerGrouping/menu"), 2);
    CustomerGroupingPage *page = open({group(4, "Gold")});
    QVERIFY(page);
    CustomerGroupEditorSheet *sheet = tapCard(page, 0);
    QVERIFY(sheet);
    QTest::mouseClick(sheet->saveButton()->button(), Qt::LeftButton);
    QTRY_COMPARE(h.snacks(), QStringList{AppLocalizations::of().dcAccessDenied()});
    // The refusal comes at saving, not at opening: the form was shown and stays open.
    QVERIFY(sheet->isVisible());
    QVERIFY(h.app->requestBarrier());
    QCOMPARE(h.app->server.count("PUT", api("/discounts/4")), 0);

    // A new group needs "create", which is allowed.
    sheet->reject();
    // The old sheet has to be gone first, or the wait below could find it in place of the new one.
    QTRY_VERIFY(!sheet_test::isOpen<CustomerGroupEditorSheet>());
    QTest::mouseClick(page->addButton(), Qt::LeftButton);
    sheet = sheet_test::waitFor<CustomerGroupEditorSheet>();
    QVERIFY(sheet);
    QTest::mouseClick(sheet->saveButton()->button(), Qt::LeftButton);
    // The complaint about the empty name shows that the permission check let the save through.
    // last() is used because the earlier denial is still in the spy's list.
    QTRY_COMPARE(h.snacks().last(), AppLocalizations::of().cgNameRequired());
}

void TstCustomerGroupingPage::saveFailureKeepsTheForm()
{
    CustomerGroupingPage *page = open({group(4, "Gold", 3)});
    QVERIFY(page);
    CustomerGroupEditorSheet *sheet = tapCard(page, 0);
    QVERIFY(sheet);
    h.app->server.setRoute("PUT", api("/discounts/4"), FakeReply::json(QJsonObject{{"message", "name taken"}}, 400));
    // Holds back the reply to the PUT, so that the busy state lasts long enough to be checked.
    FakeHold hold = h.app->server.hold("PUT", api("/discounts/4"), 1);
    QTest::mouseClick(sheet->saveButton()->button(), Qt::LeftButton);
    // Waits until the request is really caught; from here the save is under way and cannot finish
    // before release().
    QTRY_COMPARE(hold.caught(), 1);
    QVERIFY(sheet->saveButton()->isBusy());
    // A second press while it runs sends nothing.
    QTest::mouseClick(sheet->saveButton()->button(), Qt::LeftButton);
    hold.release();
    QTRY_VERIFY(!sheet->saveButton()->isBusy());
    // Counted after the button is free again: one request for two presses.
    QCOMPARE(h.app->server.count("PUT", api("/discounts/4")), 1);
    // The server's own message is shown as it came, not a general text.
    QTRY_COMPARE(h.snacks(), QStringList{QStringLiteral("name taken")});
    QVERIFY(sheet->isVisible());
    QCOMPARE(sheet->percentageField()->lineEdit()->text(), QStringLiteral("3"));
}

// Goes through a delete the server refuses, one it accepts and one the permissions stop. Request
// counts add up through the test, so later numbers include the earlier steps.
void TstCustomerGroupingPage::deleteAsksThenDeletes()
{
    CustomerGroupingPage *page = open({group(4, "Gold")});
    QVERIFY(page);
    h.app->server.setRoute("DELETE", api("/discounts/4"), FakeReply::json(QJsonObject{{"message", "in use"}}, 409));
    // The answer is arranged before the press, so that it is ready when the question appears.
    dialog_answer::whenShown<ConfirmDialog>([](ConfirmDialog *d) { d->confirmButton()->click(); });
    CustomersHarness::pressCardButton(page->listArea(), 0, QStringLiteral("delete"));
    QTRY_COMPARE(h.app->server.count("DELETE", api("/discounts/4")), 1);
    QTRY_COMPARE(h.snacks(), QStringList{QStringLiteral("in use")});
    // A refused delete changed nothing on the server, so the list is not read again and the count
    // stays at the first load.
    QCOMPARE(h.app->server.count("GET", kGroups), 1);

    h.app->server.setRoute("DELETE", api("/discounts/4"), FakeReply::json(QJsonObject{}));
    // Arranged anew for the second question.
    dialog_answer::whenShown<ConfirmDialog>([](ConfirmDialog *d) { d->confirmButton()->click(); });
    CustomersHarness::pressCardButton(page->listArea(), 0, QStringLiteral("delete"));
    // Two in all: the refused request and this one.
    QTRY_COMPARE(h.app->server.count("DELETE", api("/discounts/4")), 2);
    QTRY_COMPARE(h.app->server.count("GET", kGroups), 2);
    QTRY_COMPARE(h.snacks().last(), AppLocalizations::of().cgDeleteOk());

    // Refused at the press: nothing asked, nothing sent; drawn again, inert.
    QTRY_VERIFY(!page->controller()->loading());
    // Changed while the card is already drawn with a working button, so the refusal has to come
    // from a fresh look at the permission on pressing.
    h.levels.insert(QStringLiteral("customerGrouping/delete"), 1);
    CustomersHarness::pressCardButton(page->listArea(), 0, QStringLiteral("delete"));
    QTRY_COMPARE(h.snacks().last(), AppLocalizations::of().dcAccessDenied());
    QVERIFY(!sheet_test::isOpen<ConfirmDialog>());
    QCOMPARE(h.app->server.count("DELETE", api("/discounts/4")), 2);
    // Formatting the cards again reads the permissions again, which turns the button off.
    page->cards()->reformat();
    QVERIFY(!page->cards()->card(0).buttons.first().enabled);
}

// The route is opened by hand because open() would replace the failing reply with a list of rows.
void TstCustomerGroupingPage::failedLoadShowsErrorAndRetry()
{
    h.app->server.setRoute("GET", kGroups, FakeReply::json(QJsonObject{{"message", "groups down"}}, 500));
    QVERIFY(Router::instance().toNamed(CustomersRoutes::customerGrouping));
    auto *page = qobject_cast<CustomerGroupingPage *>(Router::instance().currentPage());
    QVERIFY(page);
    QTRY_VERIFY(page->listArea()->errorLabel()->isVisible());
    QCOMPARE(page->listArea()->errorLabel()->text(), QStringLiteral("groups down"));
    // The good reply is in place before the retry, so the button's own request is what fills the
    // list.
    h.app->server.setRoute("GET", kGroups, FakeReply::json(QJsonArray{group(1, "Gold")}));
    QTest::mouseClick(page->listArea()->retryButton(), Qt::LeftButton);
    QTRY_COMPARE(page->cards()->rowCount(), 1);
}

// Makes the QApplication and runs the slots. The moc file is included after it because the
// Q_OBJECT class is declared in this .cpp file and not in a header.
QTEST_MAIN(TstCustomerGroupingPage)
#include "tst_customer_grouping_page.moc"
