// The parts the account-box editors share: the branch users and the account
// catalogue as pick items, the several-picks field with its picker sheet, and
// the summary card at the head of an editor.

#include "app_routes.h"
#include "presentation/pages/accounts/common/account_boxes_scope.h"
#include "presentation/pages/accounts/common/account_office_card.h"
#include "presentation/pages/accounts/common/account_users_multi_select.h"
#include "presentation/pages/accounts/common/account_users_picker_sheet.h"
#include "presentation/widgets/fields/system_picker_box.h"
#include "presentation/widgets/list/record_list_area.h"
#include "sheet_test_helpers.h"
#include "test_app.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include <memory>

Q_DECLARE_METATYPE(QList<qint64>)

namespace {
// Three of the four names hold "ab" in some case and one of them holds it after a blank, which the
// filter rows rely on. The ids run 9, 3, 5, 4, so item order, id order and name order all differ
// and a list in the wrong order shows up.
QList<AccountBoxUser> people()
{
    return {{9, QStringLiteral("Zahra")}, {3, QStringLiteral("Cabir")}, {5, QStringLiteral("Abbas")},
            {4, QStringLiteral("Dr ab")}};
}
} // namespace

// One TestApp and one shown window serve the whole run, while init() gives each case and data row
// a reset server and a new sign-in. The loader cases set a route, run a loader to its end and
// compare the list; the field cases build a field on m_root, open its sheet through openPicker()
// and watch the callback. Fields and cards are locals, so they die with their case.
class TstAccountBoxParts : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void usersLoadAsPickItems();
    void usersLoadEmptyOnFailure();
    void catalogueLabels();
    void subsidiaryKeys_data();
    void subsidiaryKeys();
    void pickerFilters_data();
    void pickerFilters();
    void okHandsBackTheTicksSorted();
    void emptyPickerReturnsTheOpeningSelection();
    void closingWithoutOkKeepsTheSelection();
    void chipsFollowTheItemsOrder();
    void officeCardLines();

private:
    AccountUsersPickerSheet *openPicker(AccountUsersMultiSelect *field);

    std::unique_ptr<TestApp> m_app;
    // QTEST_MAIN creates the application object before the test object, so this widget member may
    // be built with it.
    QWidget m_root;
};

void TstAccountBoxParts::initTestCase()
{
    // Set before the app is built, because the cases compare English texts whatever the machine's
    // own locale is.
    QLocale::setDefault(QLocale(QStringLiteral("en_US")));
    m_app = std::make_unique<TestApp>();
    attachAppRoutes(m_root, QSize(1280, 900));
    m_root.show();
}

void TstAccountBoxParts::init()
{
    m_app->server.reset();
    m_app->signIn();
}

void TstAccountBoxParts::cleanup()
{
    // pickerFilters() ends with its sheet still open, and a failed check leaves a case early, so
    // sheets are closed here. openPicker() looks a sheet up by type alone and could otherwise pick
    // up one from the case before.
    sheet_test::closeAll();
}

void TstAccountBoxParts::cleanupTestCase()
{
    // Members are destroyed in reverse order, which would take m_root down before the app; the
    // reset ends the app while the window still exists.
    m_app.reset();
}

// The field must be shown before this call, because the sheet is opened by a real click on its
// box. Callers check the result for null before they use it.
AccountUsersPickerSheet *TstAccountBoxParts::openPicker(AccountUsersMultiSelect *field)
{
    QTest::mouseClick(field->box(), Qt::LeftButton);
    return sheet_test::waitFor<AccountUsersPickerSheet>();
}

// The rows trace the fallbacks. A blank fullName gives way to name, a user without names becomes
// "#7", and the text id "11" is read as a number with " Sara " trimmed. An id that is present but
// unreadable drops the row even though userId holds 5, and id 0 is dropped too. The rest keep the
// server's order.
void TstAccountBoxParts::usersLoadAsPickItems()
{
    const QByteArray rows = R"({"data":[
        {"id":2,"fullName":"  ","name":"ali"},
        {"id":7},
        {"id":"abc","userId":5,"fullName":"Dropped"},
        {"userid":"11","fullName":" Sara ","loginname":"sara"},
        {"userId":12,"loginName":"reza"},
        {"id":0,"fullName":"Nobody"}]})";
    m_app->server.setRoute("GET", QStringLiteral("/api/v1/branches/users"),
                           FakeReply::raw(rows, 200, "application/json"));
    const QList<AccountBoxUser> users = TestApp::run(AccountBoxesScope::loadUsers());
    const QList<AccountBoxUser> expected{{2, QStringLiteral("ali")}, {7, QStringLiteral("#7")},
                                         {11, QStringLiteral("Sara")}, {12, QStringLiteral("reza")}};
    QCOMPARE(users, expected);
    // Nothing is kept: a second call asks again.
    TestApp::run(AccountBoxesScope::loadUsers());
    QCOMPARE(m_app->server.count("GET", QStringLiteral("/api/v1/branches/users")), 2);
}

// A 500 answer ends in an empty list rather than an error the caller has to handle.
void TstAccountBoxParts::usersLoadEmptyOnFailure()
{
    m_app->server.setRoute("GET", QStringLiteral("/api/v1/branches/users"),
                           FakeReply::json(QJsonObject{{"message", "Down"}}, 500));
    QVERIFY(TestApp::run(AccountBoxesScope::loadUsers()).isEmpty());
}

// Here the answer is a bare array, not an object with "data". The label joins code and name:
// detailId wins over accountNo and detailName over name, so the fourth row reads "D6 · Reza". With
// no code the name stands alone, with neither it is "#9", and id 0 is dropped.
void TstAccountBoxParts::catalogueLabels()
{
    const QByteArray rows = R"([
        {"id":4,"accountNo":"N-1","name":"Ali"},
        {"aid":5,"name":"Ali"},
        {"id":9},
        {"id":6,"detailId":"D6","accountNo":"N-6","detailName":"Reza","name":"R"},
        {"id":0,"name":"None"}])";
    m_app->server.setRoute("GET", QStringLiteral("/api/v1/ac-tables"), FakeReply::raw(rows, 200, "application/json"));
    const QList<AccountBoxUser> accounts = TestApp::run(AccountBoxesScope::loadAccounts());
    const QList<AccountBoxUser> expected{{4, QStringLiteral("N-1 · Ali")}, {5, QStringLiteral("Ali")},
                                         {9, QStringLiteral("#9")}, {6, QStringLiteral("D6 · Reza")}};
    QCOMPARE(accounts, expected);
}

// The rows fit a key of lager times 1000 plus subsidiary: 31 and 2 give 31002, which splits back
// into 31 and 2. 999 is the largest subsidiary that fits in the three digits, and lager 0 leaves
// the bare subsidiary.
void TstAccountBoxParts::subsidiaryKeys_data()
{
    QTest::addColumn<qint64>("lager");
    QTest::addColumn<qint64>("subsidiary");
    QTest::addColumn<qint64>("key");
    QTest::newRow("31/2") << qint64(31) << qint64(2) << qint64(31002);
    QTest::newRow("21/999") << qint64(21) << qint64(999) << qint64(21999);
    QTest::newRow("0/7") << qint64(0) << qint64(7) << qint64(7);
}

void TstAccountBoxParts::subsidiaryKeys()
{
    QFETCH(qint64, lager);
    QFETCH(qint64, subsidiary);
    QFETCH(qint64, key);
    QCOMPARE(AccountBoxesScope::subsidiaryKey(lager, subsidiary), key);
    QCOMPARE(AccountBoxesScope::lagerIdOf(key), lager);
    QCOMPARE(AccountBoxesScope::subsidiaryIdOf(key), subsidiary);
}

// A query of blanks alone filters nothing, but blanks beside other characters count: " ab" finds
// "Dr ab" and leaves out Cabir and Abbas, which "AB" does find.
void TstAccountBoxParts::pickerFilters_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("blanks list all") << "   " << QStringList{"Zahra", "Cabir", "Abbas", "Dr ab"};
    QTest::newRow("case-blind") << "AB" << QStringList{"Cabir", "Abbas", "Dr ab"};
    QTest::newRow("leading blank kept") << " ab" << QStringList{"Dr ab"};
    QTest::newRow("nothing") << "xyz" << QStringList{};
}

void TstAccountBoxParts::pickerFilters()
{
    QFETCH(QString, query);
    QFETCH(QStringList, names);
    AccountUsersMultiSelect field(QStringLiteral("Assigned users"), {}, true, &m_root);
    field.setValue(people(), {});
    field.show();
    AccountUsersPickerSheet *sheet = openPicker(&field);
    QVERIFY(sheet);
    QCOMPARE(sheet->titleLabel()->text(), QStringLiteral("Assigned users"));
    QTest::keyClicks(sheet->searchBox(), query);
    // Read straight after the typing with no wait, so the filter has to act on each key at once.
    // Comparing whole lists also checks that matches keep the items' order.
    QStringList shown;
    for (const AccountBoxUser &item : sheet->shown())
        shown << item.name;
    QCOMPARE(shown, names);
    QCOMPARE(sheet->listArea()->cards()->rowCount(), names.size());
}

void TstAccountBoxParts::okHandsBackTheTicksSorted()
{
    // Empty until the callback runs, which tells "not called yet" from "called with no ids".
    std::optional<QList<qint64>> got;
    AccountUsersMultiSelect field(QStringLiteral("Assigned users"), [&got](const QList<qint64> &ids) { got = ids; },
                                  true, &m_root);
    // The third constructor argument decides the asterisk: true adds " *", while the field built
    // with false in emptyPickerReturnsTheOpeningSelection() has the bare caption.
    QCOMPARE(field.caption()->text(), QStringLiteral("Assigned users *"));
    field.setValue(people(), {4});
    field.show();
    AccountUsersPickerSheet *sheet = openPicker(&field);
    QVERIFY(sheet);
    // Zahra (9), Cabir (3), Abbas (5) ticked in that order; Dr ab (4) unticked.
    for (int row : {0, 1, 2, 3})
        sheet_test::tapRow(sheet->listArea(), row);
    QCOMPARE(sheet->listArea()->cards()->card(0).leadingIcon, QStringLiteral("check_box"));
    QCOMPARE(sheet->listArea()->cards()->card(3).leadingIcon, QStringLiteral("check_box_outline_blank"));
    QTest::mouseClick(sheet->okButton(), Qt::LeftButton);
    QTRY_VERIFY(got.has_value());
    // The ids come back by number, not in the order of ticking (9, 3, 5), and 4 is gone because
    // its tap took the opening tick away.
    QCOMPARE(*got, (QList<qint64>{3, 5, 9}));
}

// With no items there is nothing to show or tick, yet OK must not wipe the ids already held: 8 and
// 2 come back, sorted to 2 and 8.
void TstAccountBoxParts::emptyPickerReturnsTheOpeningSelection()
{
    std::optional<QList<qint64>> got;
    AccountUsersMultiSelect field(QStringLiteral("Member accounts"), [&got](const QList<qint64> &ids) { got = ids; },
                                  false, &m_root);
    QCOMPARE(field.caption()->text(), QStringLiteral("Member accounts"));
    field.setValue({}, {8, 2});
    field.show();
    QCOMPARE(field.box()->valueLabel()->text(), QStringLiteral("—"));
    AccountUsersPickerSheet *sheet = openPicker(&field);
    QVERIFY(sheet);
    QCOMPARE(sheet->listArea()->cards()->rowCount(), 0);
    QTest::mouseClick(sheet->okButton(), Qt::LeftButton);
    QTRY_VERIFY(got.has_value());
    QCOMPARE(*got, (QList<qint64>{2, 8}));
}

void TstAccountBoxParts::closingWithoutOkKeepsTheSelection()
{
    int calls = 0;
    AccountUsersMultiSelect field(QStringLiteral("Assigned users"), [&calls](const QList<qint64> &) { ++calls; }, true,
                                  &m_root);
    field.setValue(people(), {3});
    field.show();
    AccountUsersPickerSheet *sheet = openPicker(&field);
    QVERIFY(sheet);
    // Ticks Zahra (9) in the sheet only; the field still holds 3 until OK.
    sheet_test::tapRow(sheet->listArea(), 0);
    QTest::keyClick(sheet, Qt::Key_Escape);
    // The first sheet has to be gone before the second opening, or the lookup by type could return
    // it again.
    QTRY_VERIFY(!sheet_test::isOpen<AccountUsersPickerSheet>());
    QCOMPARE(calls, 0);
    QCOMPARE(field.selectedIds(), QList<qint64>{3});
    // A new opening starts from the held selection with an empty search.
    sheet = openPicker(&field);
    QVERIFY(sheet);
    QVERIFY(sheet->searchBox()->text().isEmpty());
    QCOMPARE(sheet->chosenIds(), QList<qint64>{3});
}

// Chips go by the items, so Zahra (9) stands before Abbas (5) although 5 was given first. The held
// ids stay exactly as set, unsorted and with the unknown 77.
void TstAccountBoxParts::chipsFollowTheItemsOrder()
{
    AccountUsersMultiSelect field(QStringLiteral("Assigned users"), {}, true, &m_root);
    // 77 matches no item: chosen, without a chip.
    field.setValue(people(), {77, 5, 9});
    QCOMPARE(field.chipTexts(), (QStringList{"Zahra", "Abbas"}));
    QCOMPARE(field.selectedIds(), (QList<qint64>{77, 5, 9}));
}

void TstAccountBoxParts::officeCardLines()
{
    int toggles = 0;
    AccountOfficeCard card([&toggles] { ++toggles; }, &m_root);
    // isVisible() is true only when the widget and its parents are shown, so the checks below mean
    // something only after this call.
    card.show();
    QVERIFY(card.notSavedLabel()->isVisible());
    QCOMPARE(card.notSavedLabel()->text(), QStringLiteral("Not saved yet — fill details and tap Save"));
    QVERIFY(!card.titleLabel()->isVisible());
    QVERIFY(!card.toggleButton()->isVisible());

    card.setValues(false, QStringLiteral("2101"), false, QStringLiteral("2026-01-02"), QString());
    QVERIFY(!card.notSavedLabel()->isVisible());
    // Strips the direction isolates U+2066 and U+2069 around embedded values, which would make
    // equal-looking texts differ. text() returns a copy, so the label keeps its marks.
    const auto plain = [](QLabel *label) { return label->text().remove(QChar(0x2066)).remove(QChar(0x2069)); };
    QCOMPARE(plain(card.titleLabel()), QStringLiteral("2101"));
    QCOMPARE(plain(card.numberLine()), QStringLiteral("Account number: 2101"));
    QCOMPARE(card.statusLine()->text(), QStringLiteral("Account status: Inactive"));
    QCOMPARE(plain(card.openedLine()), QStringLiteral("Opening date: 2026-01-02"));
    QVERIFY(card.openedLine()->isVisible());
    QVERIFY(!card.createdByLine()->isVisible());
    QCOMPARE(card.toggleButton()->text(), QStringLiteral("Activate"));
    card.adjustSize();
    // The click aims at the middle of the button, which has just become visible, so the layout
    // must have given it a height first.
    QTRY_VERIFY(card.toggleButton()->height() > 0);
    QTest::mouseClick(card.toggleButton(), Qt::LeftButton);
    QCOMPARE(toggles, 1);
    // An empty date hides its line and a filled creator shows one, the reverse of the first call.
    // The button names the action that is open, so an active account offers "Deactivate".
    card.setValues(false, QStringLiteral("2101"), true, QString(), QStringLiteral("7"));
    QCOMPARE(card.toggleButton()->text(), QStringLiteral("Deactivate"));
    QVERIFY(!card.openedLine()->isVisible());
    QCOMPARE(card.createdByLine()->text(), QStringLiteral("Created by: 7"));
}

QTEST_MAIN(TstAccountBoxParts)
#include "tst_account_box_parts.moc"
