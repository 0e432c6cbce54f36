/*
 * Checks the lookups, identity forms, account tools and voucher buttons that the cash and cheque
 * pages share. Loading tests set fake server replies, run a task through TestApp::run and compare
 * the result with the requests sent; widget tests open real sheets or build the widget and click
 * it. Lookups::accountMeta, Router and PermissionService are shared between the tests. A
 * successful or failed account load must replace the first, cleanup clears the second, and
 * formActions clears the third after use. Identity searches may overlap, and the newest one must
 * win.
 */
#include "app_language.h"
#include "core/container/get_it.h"
#include "core/navigation/router.h"
#include "core/permissions/permission_service.h"
#include "l10n/app_localizations.h"
#include "presentation/route_names/accounts_route_names.h"
#include "presentation/route_names/banks_route_names.h"
#include "presentation/route_names/cash_cheque_route_names.h"
#include "presentation/route_names/debtors_route_names.h"
#include "presentation/route_names/rates_route_names.h"
#include "presentation/route_names/statement_route_names.h"
#include "presentation/shared/banks/banks_shared.h"
#include "presentation/shared/cash_cheque/cash_cheque_chrome.h"
#include "presentation/shared/cash_cheque/cash_cheque_scope.h"
#include "presentation/shared/cash_cheque/identity_form_sheet.h"
#include "presentation/shared/cash_cheque/identity_picker_sheet.h"
#include "presentation/shared/lookups/lookups.h"
#include "presentation/shared/record/record_life_cycle.h"
#include <QApplication>
#include <QLabel>
#include "app_routes.h"
#include "lookup_pairs.h"
#include "presentation/shared/cash_cheque/cash_cheque_shared.h"
#include "presentation/shared/cash_cheque/cc_account_tools.h"
#include "presentation/shared/voucher/voucher_save_bar.h"
#include "presentation/shared/cash_cheque/identity_form_controller.h"
#include "presentation/shared/cash_cheque/identity_picker_controller.h"
#include "presentation/widgets/overlays/activity_indicator.h"
#include "presentation/widgets/custom_button.h"
#include "presentation/widgets/list/record_list_area.h"
#include "presentation/widgets/page/permission_gate.h"
#include "presentation/widgets/fields/text_controller.h"
#include "routes/app_pages.h"
#include "sheet_test_helpers.h"
#include "test_app.h"

#include <QAction>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QJsonObject>
#include <QTest>

#include <memory>

namespace {
using Items = LookupPairs;
using Meta = QList<QPair<qint64, QPair<qint64, qint64>>>;


// Copies the shared account map into a sorted list of {account, {ledger, subsidiary}}, so that a
// comparison does not depend on the order in which the map is walked.
Meta sortedMeta()
{
    Meta out;
    const auto &meta = Lookups::accountMeta();
    for (auto it = meta.cbegin(); it != meta.cend(); ++it)
        out.append({it.key(), {it->ledgerId, it->subsidiaryId}});
    std::sort(out.begin(), out.end());
    return out;
}

FakeReply body(const QByteArray &json)
{
    return FakeReply::raw(json, 200, "application/json");
}

const QString kTables = QStringLiteral("/api/v1/ac-tables");
const QString kCustomers = QStringLiteral("/api/v1/customers");
const QString kIdentities = QStringLiteral("/api/v1/pay-receiv-identities");
} // namespace

// Lets the reply columns of the tables below hold a FakeReply; the macro has to stand in the
// global namespace.
Q_DECLARE_METATYPE(FakeReply)

class TstCashChequeScope : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void accountsFromTables_data();
    void accountsFromTables();
    void accountsFallBackToCustomers_data();
    void accountsFallBackToCustomers();
    void accountsBothFail();
    void cashes_data();
    void cashes();

    void identitySearchQuery_data();
    void identitySearchQuery();
    void identitySearchRows_data();
    void identitySearchRows();
    void identitySearchError();
    void identitySave_data();
    void identitySave();
    void identitySaveNeedsAName();
    void identitySaveError();
    void identityTypes();

    void identityLabel_data();
    void identityLabel();
    void routeArgInt();
    void voucherDateFields();
    void pickIdentityFromTheSheet();
    void createIdentityFromTheSheet();
    void accountTools_data();
    void accountTools();
    void accountToolsNewCustomer();
    void formActions_data();
    void formActions();
    void chequeStateLabels_data();
    void chequeStateLabels();

private:
    std::unique_ptr<TestApp> app;
    // The widget the app routes are attached to. It can be a member since QTEST_MAIN creates the
    // application before this object.
    QWidget root;
};

void TstCashChequeScope::initTestCase()
{
    // English numbers and texts, as the program sets them, whatever the machine's locale.
    app_language::use(QStringLiteral("en"));
    app = std::make_unique<TestApp>();
    attachAppRoutes(root);
}

void TstCashChequeScope::init()
{
    // Clears replies and recorded requests before a test or data row. The account map is not
    // touched here, so tests that depend on it fill or clear it themselves.
    app->server.reset();
    app->signIn();
}

void TstCashChequeScope::cleanup()
{
    // Several tests go to other routes; clearing them keeps the next test's currentRoute() and
    // arguments() its own.
    Router::instance().clear();
}

void TstCashChequeScope::accountsFromTables_data()
{
    QTest::addColumn<QByteArray>("tables");
    QTest::addColumn<Items>("items");
    QTest::addColumn<Meta>("meta");
    // With no "id" the account id comes from "aid". The code goes in brackets after the name, and
    // the ledger is read from the key "lagerId", spelled just so.
    QTest::newRow("aid, code and ledger")
        << QByteArray(R"([{"aid":7,"name":"Cash box","code":101,"lagerId":21,"subsidiaryId":1}])")
        << Items{{7, "Cash box (101)"}} << Meta{{7, {21, 1}}};
    // When both are present "id" wins, so the account is 5 and not 7. The same row covers the keys
    // with underscores and a list wrapped in "data".
    QTest::newRow("id before aid, detail keys")
        << QByteArray(R"({"data":[{"id":5,"aid":7,"detail_name":"Bank","detail_id":"B-1","ledger_id":21,"subsidiary_id":3}]})")
        << Items{{5, "Bank (B-1)"}} << Meta{{5, {21, 3}}};
    // Only the text "12" passes as an id. "12.5" is not a whole number, a missing id drops the
    // row, and an "id" of 0 drops it too: the usable "aid" 4 is not tried. Without ledger keys the
    // map holds 0 and 0.
    QTest::newRow("id forms") << QByteArray(R"([{"id":"12","name":"a"},{"id":"12.5","name":"b"},{"name":"c"},{"id":0,"aid":4,"name":"d"}])")
                              << Items{{12, "a"}} << Meta{{12, {0, 0}}};
    // A blank code adds no brackets and a missing name gives an empty label. Both rows with id 3
    // stay in the list, while the map, keyed by id, has a single entry.
    QTest::newRow("blank code, no name") << QByteArray(R"([{"id":3,"code":"  "},{"id":3,"name":" X "}])")
                                         << Items{{3, ""}, {3, "X"}} << Meta{{3, {0, 0}}};
}

void TstCashChequeScope::accountsFromTables()
{
    QFETCH(QByteArray, tables);
    QFETCH(Items, items);
    QFETCH(Meta, meta);
    Lookups::accountMeta().insert(999, {1, 1}); // left over from an earlier load
    app->server.setRoute("GET", kTables, body(tables));
    QCOMPARE(lookupPairs(TestApp::run(Lookups::loadAccounts())), items);
    // Account 999, planted above, must be gone: a load replaces the map and does not add to it.
    QCOMPARE(sortedMeta(), meta);
    // Customers are asked only as a fallback, so a usable table list must lead to no request
    // there.
    QCOMPARE(app->server.count("GET", kCustomers), 0);
    QVERIFY(app->server.requests("GET", kTables).first().query.isEmpty());
}

void TstCashChequeScope::accountsFallBackToCustomers_data()
{
    QTest::addColumn<FakeReply>("tables");
    // Three different ways to get no accounts: an empty list, a list whose one row is dropped for
    // its id of 0, and an error. Each must lead to the customers request.
    QTest::newRow("empty list") << body("[]");
    QTest::newRow("no usable row") << body(R"([{"id":0,"name":"x"}])");
    QTest::newRow("failure") << FakeReply::json(QJsonObject{{"message", "no"}}, 500);
}

void TstCashChequeScope::accountsFallBackToCustomers()
{
    QFETCH(FakeReply, tables);
    app->server.setRoute("GET", kTables, tables);
    // Here "aid" comes before "id", the reverse of the tables: id 3 with aid 90 gives 90. The text
    // "91" is read as a number, and a row with id alone uses it, giving 4 with an empty label.
    app->server.setRoute("GET", kCustomers,
                         body(R"({"items":[{"id":3,"aid":90,"name":"Ali","code":"C9"},{"aid":"91","detailName":"Sara"},{"id":4}]})"));
    QCOMPARE(lookupPairs(TestApp::run(Lookups::loadAccounts())), (Items{{90, "Ali (C9)"}, {91, "Sara"}, {4, ""}}));
    // The customer rows carry no ledger, so the three accounts get the same fixed pair, 32 and 1.
    // The list is in id order because sortedMeta sorts it.
    QCOMPARE(sortedMeta(), (Meta{{4, {32, 1}}, {90, {32, 1}}, {91, {32, 1}}}));
    const auto sent = app->server.requests("GET", kCustomers);
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent.first().query.queryItemValue("page"), QStringLiteral("1"));
    QCOMPARE(sent.first().query.queryItemValue("limit"), QStringLiteral("300"));
}

void TstCashChequeScope::accountsBothFail()
{
    // An old entry that must not survive: when both sources fail, keeping it would pair an empty
    // account list with ledger data from an earlier load.
    Lookups::accountMeta().insert(1, {2, 3});
    // The two failures differ in kind, a dropped connection and a refusal with a status code, and
    // neither may escape as more than an empty list.
    app->server.setRoute("GET", kTables, FakeReply::dropConnection());
    app->server.setRoute("GET", kCustomers, FakeReply::json(QJsonObject{{"message", "no"}}, 403));
    QVERIFY(TestApp::run(Lookups::loadAccounts()).isEmpty());
    QVERIFY(Lookups::accountMeta().isEmpty());
}

void TstCashChequeScope::cashes_data()
{
    QTest::addColumn<FakeReply>("reply");
    QTest::addColumn<Items>("items");
    // "aid" 4 wins over "id" 9, and the text "6" serves when there is no "aid". A blank name is
    // replaced by the id, so account 8 is labelled "8", and an id of 0 drops the row.
    QTest::newRow("names and ids") << body(R"([{"aid":4,"id":9,"name":"Main"},{"id":"6","detailName":"Side"},{"aid":8,"name":" "},{"aid":0}])")
                                   << Items{{4, "Main"}, {6, "Side"}, {8, "8"}};
    QTest::newRow("failure") << FakeReply::json(QJsonObject{{"message", "boom"}}, 500) << Items{};
}

void TstCashChequeScope::cashes()
{
    QFETCH(FakeReply, reply);
    QFETCH(Items, items);
    app->server.setRoute("GET", QStringLiteral("/api/v1/cashes"), reply);
    QCOMPARE(lookupPairs(TestApp::run(Lookups::loadCashes())), items);
}

void TstCashChequeScope::identitySearchQuery_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("q"); // empty: no "q" sent
    QTest::newRow("nothing") << "" << "";
    QTest::newRow("spaces only") << "   " << "";
    QTest::newRow("text, trimmed") << "  Ali " << "Ali";
}

void TstCashChequeScope::identitySearchQuery()
{
    QFETCH(QString, typed);
    QFETCH(QString, q);
    app->server.setRoute("GET", kIdentities, body("[]"));
    IdentityPickerController picker;
    picker.searchText()->setText(typed);
    // Runs the search directly, with no sheet open; the controller works without its widget.
    TestApp::run(picker.search());
    const auto sent = app->server.requests("GET", kIdentities);
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent.first().query.queryItemValue("page"), QStringLiteral("1"));
    QCOMPARE(sent.first().query.queryItemValue("limit"), QStringLiteral("80"));
    // queryItemValue gives an empty string both for a missing "q" and for an empty one, so this
    // check is what proves that the key was left out.
    QCOMPARE(sent.first().query.hasQueryItem("q"), !q.isEmpty());
    QCOMPARE(sent.first().query.queryItemValue("q"), q);
}

void TstCashChequeScope::identitySearchRows_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QStringList>("names");
    // The two rows spell the name key differently, "fullname" and "full_name", and both must be
    // understood.
    QTest::newRow("bare list") << QByteArray(R"([{"id":1,"fullname":"A"},{"id":2,"full_name":"B"}])") << QStringList{"A", "B"};
    // The list may sit one level deeper, as "items" holding "data" or "rows" holding "list".
    QTest::newRow("items holding data")
        << QByteArray(R"({"items":{"data":[{"id":1,"name":"C"}]}})") << QStringList{"C"};
    QTest::newRow("rows holding list") << QByteArray(R"({"total":1,"rows":{"list":[{"id":1,"name":"D"}]}})")
                                       << QStringList{"D"};
    // This nesting is not looked into, so the result is no rows. It counts as an empty answer, not
    // as an error, as the checks on error() and busy() confirm.
    QTest::newRow("data holding items") << QByteArray(R"({"data":{"items":[{"id":1,"name":"E"}]}})") << QStringList{};
}

void TstCashChequeScope::identitySearchRows()
{
    QFETCH(QByteArray, answer);
    QFETCH(QStringList, names);
    app->server.setRoute("GET", kIdentities, body(answer));
    IdentityPickerController picker;
    TestApp::run(picker.search());
    QStringList got;
    for (const QVariantMap &row : picker.rows())
        got << ccIdentityName(row);
    QCOMPARE(got, names);
    QVERIFY(picker.error().isEmpty());
    QVERIFY(!picker.busy());
}

void TstCashChequeScope::identitySearchError()
{
    IdentityPickerController picker;
    // Starts with a search that succeeds, so that there is a row for the failing search to remove.
    app->server.setRoute("GET", kIdentities, body(R"([{"id":1,"name":"A"}])"));
    TestApp::run(picker.search());
    QCOMPARE(picker.rows().size(), 1);
    app->server.setRoute("GET", kIdentities, FakeReply::json(QJsonObject{{"message", "Not allowed"}}, 403));
    TestApp::run(picker.search());
    QCOMPARE(picker.error(), QStringLiteral("Not allowed"));
    // The old rows go when a search fails; otherwise they would stand beside an error as if they
    // answered the new search.
    QVERIFY(picker.rows().isEmpty());
    app->server.setRoute("GET", kIdentities, body("[]"));
    TestApp::run(picker.search());
    QVERIFY(picker.error().isEmpty()); // a new search clears it

    // An older answer that arrives late does not replace a newer one.
    app->server.enqueue("GET", kIdentities, body(R"([{"id":1,"name":"old"}])"));
    app->server.enqueue("GET", kIdentities, body(R"([{"id":2,"name":"new"}])"));
    // Holds back the next reply, so the first search is left waiting with "old" while the second
    // gets "new" and finishes.
    FakeHold late = app->server.hold("GET", kIdentities);
    QCoro::Task<void> first = picker.search();
    // Waits until the first request is caught. Without this the second search might take the held
    // reply and the test would prove nothing.
    QTRY_COMPARE(late.caught(), 1);
    TestApp::run(picker.search());
    QCOMPARE(ccIdentityName(picker.rows().value(0)), QStringLiteral("new"));
    // Attached after the newer answer has been shown, so it counts only what the late one causes.
    QSignalSpy changes(&picker, &IdentityPickerController::changed);
    late.release();
    // The first search must have ended completely before the checks, or a count of zero could
    // merely mean that its answer was not handled yet.
    TestApp::run(std::move(first));
    QCOMPARE(changes.size(), 0);
    QCOMPARE(picker.rows().size(), 1);
    QCOMPARE(ccIdentityName(picker.rows().first()), QStringLiteral("new"));
    QVERIFY(!picker.busy());
}

void TstCashChequeScope::identitySave_data()
{
    QTest::addColumn<FakeReply>("answer");
    QTest::addColumn<QVariant>("id");
    QTest::addColumn<QString>("fullname");
    // The server may answer with no more than an id, as a number or as text. The name then comes
    // from what was typed, already trimmed.
    QTest::newRow("bare number") << FakeReply::raw("42", 200, "application/json") << QVariant(42) << "Ali Reza";
    QTest::newRow("numeric text") << FakeReply::raw("\"43\"", 200, "application/json") << QVariant(43) << "Ali Reza";
    // Where reply and form both have a value the reply wins, so the name turns into "ALI REZA".
    QTest::newRow("stored record wins") << body(R"({"id":44,"fullname":"ALI REZA","extra":"x"})") << QVariant(44)
                                        << "ALI REZA";
    // A list with one record is opened, and since the record has no name the typed one is kept.
    QTest::newRow("record in a list") << body(R"([{"id":"45"}])") << QVariant(45) << "Ali Reza";
}

void TstCashChequeScope::identitySave()
{
    QFETCH(FakeReply, answer);
    QFETCH(QVariant, id);
    QFETCH(QString, fullname);
    app->server.setRoute("POST", kIdentities, answer);
    IdentityFormController form(AppLocalizations::of());
    // Outer spaces on name and code are there to be removed; both the returned record and the sent
    // body must hold the trimmed texts.
    form.fullName()->setText(QStringLiteral("  Ali Reza "));
    form.idCode()->setText(QStringLiteral(" P123 "));
    form.tel()->setText(QStringLiteral("0799"));
    form.setIdType(3);
    const auto created = TestApp::run(form.save());
    QVERIFY(created.has_value());
    // Compared as numbers, because the replies give the id in different types, such as 42, "43"
    // and "45".
    QCOMPARE(created->value("id").toLongLong(), id.toLongLong());
    QCOMPARE(created->value("fullname").toString(), fullname);
    // None of the replies contains an id type, so this 3 shows that the form's values are merged
    // into the returned record.
    QCOMPARE(created->value("idType").toInt(), 3);
    QCOMPARE(created->value("idCode").toString(), QStringLiteral("P123"));

    const auto sent = app->server.requests("POST", kIdentities);
    QCOMPARE(sent.size(), 1);
    const QJsonObject json = sent.first().json().toObject();
    QCOMPARE(json.value("fullname").toString(), QStringLiteral("Ali Reza"));
    QCOMPARE(json.value("idType").toInt(), 3);
    QCOMPARE(json.value("idCode").toString(), QStringLiteral("P123"));
    QCOMPARE(json.value("tel").toString(), QStringLiteral("0799"));
    QCOMPARE(json.value("address").toString(), QString(""));
    QVERIFY(json.contains("nationality"));
    // A missing "address" would also read as an empty string. The five keys confirmed by the other
    // checks leave room for just one more, so six means it was sent and nothing extra went along.
    QCOMPARE(json.size(), 6);
}

void TstCashChequeScope::identitySaveNeedsAName()
{
    IdentityFormController form(AppLocalizations::of());
    // Spaces alone count as no name, and the save stops before a request is made.
    form.fullName()->setText(QStringLiteral("   "));
    QVERIFY(!TestApp::run(form.save()));
    QCOMPARE(form.error(), AppLocalizations::of().ccIdentityNameRequired());
    QCOMPARE(app->server.count("POST", kIdentities), 0);
    // The type a new form starts with, as this test sets none.
    QCOMPARE(form.idType(), 1);
}

void TstCashChequeScope::identitySaveError()
{
    app->server.setRoute("POST", kIdentities, FakeReply::json(QJsonObject{{"message", "Duplicate code"}}, 422));
    IdentityFormController form(AppLocalizations::of());
    form.fullName()->setText(QStringLiteral("Ali"));
    QVERIFY(!TestApp::run(form.save()));
    QCOMPARE(form.error(), QStringLiteral("Duplicate code"));
    QCOMPARE(form.fullName()->text(), QStringLiteral("Ali")); // what was typed stays
    // The form must leave its busy state after a failure, so that the user can correct the code
    // and save again.
    QVERIFY(!form.busy());
}

void TstCashChequeScope::identityTypes()
{
    const AppLocalizations &loc = AppLocalizations::of();
    const auto types = IdentityFormController::idTypes(loc);
    QCOMPARE(types.size(), 9);
    QCOMPARE(types.at(2).second, loc.ccIdTypeResidence());
    QCOMPARE(types.at(7).second, loc.ccIdTypeRegistration());
    QCOMPARE(IdentityFormController::idTypeLabel(loc, 8), loc.ccIdTypeOther());
    // A code outside the list, such as 42, gets the same label as 8 and does not come out blank.
    QCOMPARE(IdentityFormController::idTypeLabel(loc, 42), loc.ccIdTypeOther());
}

void TstCashChequeScope::identityLabel_data()
{
    QTest::addColumn<QVariantMap>("identity");
    QTest::addColumn<QString>("label");
    QTest::newRow("fullName and tel") << QVariantMap{{"fullName", "Sara"}, {"tel", " 0799 "}} << "Sara (0799)";
    // Code and phone number share one pair of brackets with a dot between them. A missing part
    // takes its separator with it, as the row above shows with "Sara (0799)".
    QTest::newRow("code and tel") << QVariantMap{{"fullname", "Ali"}, {"idCode", "P1"}, {"tel", "07"}} << "Ali (P1 · 07)";
    QTest::newRow("name only") << QVariantMap{{"name", "Firm"}} << "Firm";
    // A blank name with no details is shown as a dash, so the label does not come out empty.
    QTest::newRow("blank name") << QVariantMap{{"name", "  "}} << "—";
}

void TstCashChequeScope::identityLabel()
{
    QFETCH(QVariantMap, identity);
    QFETCH(QString, label);
    QCOMPARE(ccIdentityDisplayLabel(identity), label);
}

void TstCashChequeScope::routeArgInt()
{
    // A form's first voucher: the first of its keys that holds a number.
    const QStringList keys{"number", "voucherNo", "requestId"};
    // 15.9 is cut to 15, not rounded, and "number" is taken ahead of "voucherNo". A null value
    // lets the next key be tried. The text "7" is not a number here and gives nothing, the same as
    // empty arguments.
    const struct {
        QVariantMap args;
        std::optional<qint64> number;
    } cases[] = {
        {{{"number", 15.9}, {"voucherNo", 3}}, 15},
        {{{"number", QVariant()}, {"voucherNo", 9}}, 9},
        {{{"requestId", 57}}, 57},
        {{{"number", "7"}}, std::nullopt},
        {{}, std::nullopt},
    };
    for (const auto &c : cases) {
        // startNumber gets no route data from the test; it reads the arguments of the current
        // route, so the route has to be entered first.
        Router::instance().toNamed(CashChequeRoutes::receiveCash, c.args);
        QCOMPARE(RecordLifeCycle::startNumber(std::nullopt, keys).number, c.number);
    }
    // The arguments are a list and not a map, so there are no keys to look up and the number 12 in
    // it is not used.
    Router::instance().toNamed(CashChequeRoutes::payCash, QVariantList{12});
    QCOMPARE(RecordLifeCycle::startNumber(std::nullopt, keys).number, std::nullopt);
}

void TstCashChequeScope::voucherDateFields()
{
    // The given time is trimmed before it is joined to the date with a "T", so the spaces do not
    // reach "datetime".
    const QVariantMap given = ccVoucherDateFields(QStringLiteral("2024-05-01"), QStringLiteral(" 10:20:30 "));
    QCOMPARE(given, (QVariantMap{{"date", "2024-05-01"}, {"time", "10:20:30"}, {"datetime", "2024-05-01T10:20:30"}}));
    // A blank time is filled in by the function, so the test cannot know its value. It checks the
    // form of the text instead, and that "datetime" repeats the very same time.
    const QVariantMap now = ccVoucherDateFields(QStringLiteral("2024-05-01"), QStringLiteral("   "));
    QVERIFY(QTime::fromString(now.value("time").toString(), QStringLiteral("HH:mm:ss")).isValid());
    QCOMPARE(now.value("datetime").toString(), QStringLiteral("2024-05-01T") + now.value("time").toString());
}

void TstCashChequeScope::pickIdentityFromTheSheet()
{
    app->server.setRoute("GET", kIdentities, body(R"({"items":[{"id":1,"fullname":"Ali","tel":"07"},{"id":2,"fullname":"Sara"}]})"));
    std::optional<QVariantMap> picked;
    bool done = false;
    // The targets are passed as pointers and not captured: a coroutine keeps its parameters in its
    // own frame, but captures live in the lambda object, which may be gone when the coroutine
    // resumes.
    auto run = [](std::optional<QVariantMap> *picked, bool *done) -> QCoro::Task<void> {
        *picked = co_await CashChequeChrome::pickIdentity(AppLocalizations::of());
        *done = true;
    };
    // The coroutine starts at once and stops where it waits for the sheet. Running it to the end
    // here would block, since the sheet can be answered only by the steps below.
    QCoro::Task<void> task = run(&picked, &done);
    IdentityPickerSheet *sheet = nullptr;
    // Looks for the sheet again on each try and keeps the pointer once it is found.
    QTRY_VERIFY((sheet = sheet_test::openNow<IdentityPickerSheet>()));
    QTRY_COMPARE(sheet->listArea()->cards()->rowCount(), 2);
    // The first search ran without "q".
    QVERIFY(!app->server.requests("GET", kIdentities).first().query.hasQueryItem("q"));
    sheet->controller()->searchText()->setText(QStringLiteral("sa"));
    QTest::mouseClick(sheet->searchButton(), Qt::LeftButton);
    // Waits for the second request to arrive, because last() on the next line would otherwise
    // still return the first one, which has no "q".
    QTRY_COMPARE(app->server.count("GET", kIdentities), 2);
    QCOMPARE(app->server.requests("GET", kIdentities).last().query.queryItemValue("q"), QStringLiteral("sa"));
    // The rows may be replaced until the search ends, so the tap waits for that.
    QTRY_VERIFY(!sheet->controller()->busy());
    // Row 1 is Sara. The fake server sends the same two rows whatever "q" says, so the index does
    // not change after the second search.
    emit sheet->listArea()->rowTapped(1);
    TestApp::run(std::move(task));
    QVERIFY(done);
    QVERIFY(picked);
    QCOMPARE(picked->value("fullname").toString(), QStringLiteral("Sara"));
}

void TstCashChequeScope::createIdentityFromTheSheet()
{
    app->server.setRoute("POST", kIdentities, FakeReply::raw("77", 200, "application/json"));
    std::optional<QVariantMap> created;
    auto run = [](std::optional<QVariantMap> *created) -> QCoro::Task<void> {
        *created = co_await CashChequeChrome::createIdentity(AppLocalizations::of());
    };
    QCoro::Task<void> task = run(&created);
    IdentityFormSheet *sheet = nullptr;
    QTRY_VERIFY((sheet = sheet_test::openNow<IdentityFormSheet>()));
    // Saves with the name still empty: the sheet must stay open and show the reason inside itself.
    QTest::mouseClick(sheet->saveButton()->button(), Qt::LeftButton);
    QTRY_COMPARE(sheet->errorLabel()->text(), AppLocalizations::of().ccIdentityNameRequired());
    QVERIFY(sheet->errorLabel()->isVisible());
    sheet->controller()->fullName()->setText(QStringLiteral("Reza"));
    QTest::mouseClick(sheet->saveButton()->button(), Qt::LeftButton);
    // This save succeeds and closes the sheet, which lets the waiting coroutine store the record
    // and finish.
    TestApp::run(std::move(task));
    QVERIFY(created);
    QCOMPARE(created->value("id").toLongLong(), 77);
    QCOMPARE(created->value("fullname").toString(), QStringLiteral("Reza"));

    // Dismissed: nothing.
    QCoro::Task<void> again = run(&created);
    // The earlier pointer belongs to the closed sheet, so the newly opened one has to be looked
    // up.
    QTRY_VERIFY((sheet = sheet_test::openNow<IdentityFormSheet>()));
    sheet->reject();
    TestApp::run(std::move(again));
    // The variable still held the record with id 77, so being empty now proves that dismissing the
    // sheet handed back nothing.
    QVERIFY(!created);
}

void TstCashChequeScope::accountTools_data()
{
    QTest::addColumn<QVariant>("aid"); // invalid: none chosen
    QTest::addColumn<bool>("inMeta");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("edit");
    QTest::newRow("no account") << QVariant() << false << false << false;
    // Account 0 is treated like no account at all, even though an id was passed.
    QTest::newRow("account 0") << QVariant(0) << false << false << false;
    QTest::newRow("known account") << QVariant(7) << true << true << true;
    // An account missing from the map can still show its statement and balance, but has no edit
    // action.
    QTest::newRow("unknown account") << QVariant(8) << false << true << false;
}

void TstCashChequeScope::accountTools()
{
    QFETCH(QVariant, aid);
    QFETCH(bool, inMeta);
    QFETCH(bool, enabled);
    QFETCH(bool, edit);
    // The map is shared and may hold accounts of an earlier test. It is set up before the tools
    // are built, since the edit action depends on it.
    Lookups::accountMeta().clear();
    if (inMeta)
        Lookups::accountMeta().insert(aid.toLongLong(), {21, 3});
    // Keeps "none chosen" apart from 0, so the two table rows really pass different values.
    const std::optional<qint64> id = aid.isValid() ? std::optional<qint64>(aid.toLongLong()) : std::nullopt;
    CcAccountTools tools(id, QStringLiteral("Main bank"));
    QCOMPARE(tools.toolTip(), AppLocalizations::of().opsAccountActions());
    QCOMPARE(tools.statementAction()->isEnabled(), enabled);
    QCOMPARE(tools.balanceAction()->isEnabled(), enabled);
    // Rates and new customer need no account, so they are expected to be enabled in the four rows
    // alike.
    QVERIFY(tools.ratesAction()->isEnabled());
    QVERIFY(tools.createAction()->isEnabled());
    // The action is absent for an account outside the map, not just disabled, so the pointer
    // itself is tested.
    QCOMPARE(bool(tools.editAction()), edit);
    // Triggering a disabled action does nothing in Qt, so there is no navigation to check for
    // these rows.
    if (!enabled)
        return;
    tools.statementAction()->trigger();
    QCOMPARE(Router::instance().currentRoute(), StatementRoutes::accountStatement);
    const QVariantMap args = Router::instance().arguments();
    QCOMPARE(args.value("accountId").toLongLong(), aid.toLongLong());
    // The map gives 21 and 3 for account 7. Account 8 is not in it, so its statement opens with 0
    // for both.
    QCOMPARE(args.value("ledgerId").toLongLong(), inMeta ? 21 : 0);
    QCOMPARE(args.value("subsidiaryId").toLongLong(), inMeta ? 3 : 0);
    QCOMPARE(args.value("accountName").toString(), QStringLiteral("Main bank"));
    tools.balanceAction()->trigger();
    QCOMPARE(Router::instance().currentRoute(), DebtorsRoutes::accountBalance);
    if (edit) {
        tools.editAction()->trigger();
        QCOMPARE(Router::instance().currentRoute(), BanksRoutes::createBank);
    }
    tools.ratesAction()->trigger();
    QCOMPARE(Router::instance().currentRoute(), RatesRoutes::ratesPage);
}

void TstCashChequeScope::accountToolsNewCustomer()
{
    Router::instance().toNamed(RatesRoutes::ratesPage); // the form the tools stand in
    CcAccountTools tools(std::nullopt, std::nullopt);
    // The spy is connected before the page opens, so a signal sent too early would show up in the
    // count of 0 below.
    QSignalSpy closed(&tools, &CcAccountTools::customerPageClosed);
    tools.createAction()->trigger();
    QCOMPARE(Router::instance().currentRoute(), AccountsRoutes::createCustomer);
    QVERIFY(Router::instance().arguments().isEmpty());
    QCOMPARE(closed.count(), 0);
    // Leaving the customer page is what sends the signal; the rates route entered at the start
    // gives back() a page to return to.
    Router::instance().back();
    QCOMPARE(closed.count(), 1);
}

void TstCashChequeScope::formActions_data()
{
    QTest::addColumn<bool>("saving");
    QTest::addColumn<bool>("isEdit");
    QTest::addColumn<bool>("canDelete");
    QTest::addColumn<QVariantMap>("levels"); // action -> level on "receiveCash"
    QTest::addColumn<QString>("saveGate");   // the action the save button is gated by; empty: no save button
    QTest::addColumn<int>("saveLevel");
    QTest::addColumn<int>("deleteLevel");    // -1: no delete button
    // Deleting is allowed by canDelete, but a voucher that is not yet stored has nothing to
    // delete, so no such button is expected.
    QTest::newRow("new voucher") << false << false << true << QVariantMap{} << "create" << 0 << -1;
    QTest::newRow("editing, deletable") << false << true << true << QVariantMap{} << "update" << 0 << 0;
    QTest::newRow("editing, locked") << false << true << false << QVariantMap{} << "update" << 0 << -1;
    // While a save runs, the activity indicator takes the place of both buttons, so a second click
    // cannot start another save or a delete.
    QTest::newRow("saving") << true << true << true << QVariantMap{} << "" << 0 << -1;
    // The levels come from the permissions of "receiveCash" by action name. An action that is not
    // listed, as in the rows above, has level 0.
    QTest::newRow("levels") << false << true << true << QVariantMap{{"update", 1}, {"delete", 2}} << "update" << 1 << 2;
}

void TstCashChequeScope::formActions()
{
    QFETCH(bool, saving);
    QFETCH(bool, isEdit);
    QFETCH(bool, canDelete);
    QFETCH(QVariantMap, levels);
    QFETCH(QString, saveGate);
    QFETCH(int, saveLevel);
    QFETCH(int, deleteLevel);
    // Set before the bar is built, so that its gates find the levels of this row.
    getIt.get<PermissionService>()->permissions = QVariantMap{{"receiveCash", levels}};
    int saves = 0;
    int deletes = 0;
    // The callbacks just count, so the test can tell a click that got through from one that was
    // stopped.
    VoucherSaveBar actions(AppLocalizations::of(), QStringLiteral("receiveCash"), saving, isEdit, [&saves] { ++saves; },
                          [&deletes] { ++deletes; }, canDelete);
    actions.show();
    QCOMPARE(bool(actions.findChild<ActivityIndicator *>(QStringLiteral("ccSaving"))), saving);
    auto *save = actions.findChild<CustomButton *>(QStringLiteral("ccSave"));
    auto *remove = actions.findChild<CustomButton *>(QStringLiteral("ccDelete"));
    QCOMPARE(bool(save), !saveGate.isEmpty());
    QCOMPARE(bool(remove), deleteLevel >= 0);
    if (save) {
        // The gate is the button's direct parent. If the bar put another widget between them, the
        // cast would give null and the test would stop here.
        auto *gate = qobject_cast<PermissionGate *>(save->parentWidget());
        QVERIFY(gate);
        QCOMPARE(gate->level(), saveLevel);
        QTest::mouseClick(save->button(), Qt::LeftButton);
        // The click is made at both levels: at level 0 it reaches the callback once, and at level
        // 1 the gate must hold it back.
        QCOMPARE(saves, saveLevel == 0 ? 1 : 0);
        QCOMPARE(save->button()->text(), AppLocalizations::of().homeSave());
    }
    if (remove) {
        auto *gate = qobject_cast<PermissionGate *>(remove->parentWidget());
        QVERIFY(gate);
        QCOMPARE(gate->level(), deleteLevel);
        QVERIFY(remove->button()->text().contains(AppLocalizations::of().bkDeleteVoucher()));
        // Clicked only when the gate is open; for level 2 the test is content with the level
        // itself.
        if (deleteLevel == 0) {
            QTest::mouseClick(remove->button(), Qt::LeftButton);
            QCOMPARE(deletes, 1);
        }
    }
    // The service is shared, so these levels are dropped before other tests build gated widgets.
    getIt.get<PermissionService>()->clear();
}

void TstCashChequeScope::chequeStateLabels_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QVariant>("code");
    QTest::addColumn<QString>("label");
    // No status reads as "Pending" in both cheque tables.
    QTest::newRow("received, no status") << "receive" << QVariant() << "Pending";
    // The same code means different things by table: 2 is "Paid to third party" for a received
    // cheque, "Taken back" for an issued one and "Passed" for a leaf.
    QTest::newRow("received 2") << "receive" << QVariant(2) << "Paid to third party";
    QTest::newRow("received 5") << "receive" << QVariant(5) << "Depreciated";
    // A code outside the known range is shown as its number, here 6, and in the rows below -1 and
    // 4.
    QTest::newRow("received 6") << "receive" << QVariant(6) << "6";
    QTest::newRow("issued, no status") << "pay" << QVariant() << "Pending";
    QTest::newRow("issued 2") << "pay" << QVariant(2) << "Taken back";
    QTest::newRow("issued 3") << "pay" << QVariant(3) << "Canceled";
    QTest::newRow("issued -1") << "pay" << QVariant(-1) << "-1";
    QTest::newRow("leaf 0") << "sheet" << QVariant(0) << "Not issued";
    QTest::newRow("leaf 2") << "sheet" << QVariant(2) << "Passed";
    QTest::newRow("leaf 4") << "sheet" << QVariant(4) << "4";
}

void TstCashChequeScope::chequeStateLabels()
{
    QFETCH(QString, table);
    QFETCH(QVariant, code);
    QFETCH(QString, label);
    const AppLocalizations &loc = AppLocalizations::of();
    // An invalid variant would convert to 0, which is a real code for a leaf, so no status is
    // passed as an empty optional.
    const std::optional<qint64> value = code.isValid() ? std::optional<qint64>(code.toLongLong()) : std::nullopt;
    // A table name other than "receive" or "pay" goes to the leaf labels, which is where the
    // "sheet" rows end up.
    const QString shown = table == QLatin1String("receive") ? CashChequeScope::receiveStatusLabel(loc, value)
        : table == QLatin1String("pay")                     ? CashChequeScope::payPassStatusLabel(loc, value)
                                                            : CashChequeScope::sheetIssuedLabel(loc, value);
    QCOMPARE(shown, label);
}

QTEST_MAIN(TstCashChequeScope)
#include "tst_cash_cheque_scope.moc"
