/*
 * Checks how BanksScope turns server replies into bank rows, lookup items and error texts, and how
 * its delete question is answered. A test sets a reply on the fake server held by the shared
 * TestApp, runs a BanksScope task to its end through TestApp::run, then compares the result and
 * often the recorded requests. The pure helpers, such as findLookup and bankLookupItems, are
 * called directly on rows built in the test. Replies and requests are reset before a test or data
 * row, so counts start from zero. One test swaps the repository in getIt and has to put the real
 * one back.
 */
#include "presentation/shared/banks/banks_shared.h"

#include "data/data_source/system/system_remote_data_source.h"
#include "data/repository/system_repository_impl.h"
#include "l10n/app_localizations.h"
#include "presentation/widgets/sheets/system_confirm.h"
#include "dialog_answer.h"
#include "test_app.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <QJsonObject>
#include <QTest>

namespace {
const QString kBanks = QStringLiteral("/api/v1/banks");
const QString kLocalBanks = QStringLiteral("/api/v1/local-banks");

FakeReply body(const char *json)
{
    return FakeReply::raw(json, 200, "application/json");
}

// Builds an expected row with defaults for what a case does not care about. The argument order
// differs from the struct: accountNumber comes last here but is the fourth member, so a call that
// needs only a number must still pass the fields between.
BankAccountRow bank(qint64 bankId, qint64 aid, const char *name, qint64 currency = 0,
                    const char *branchName = "", bool active = true,
                    std::optional<qint64> localBankId = std::nullopt, const char *accountNumber = "")
{
    return BankAccountRow{bankId, aid, QString::fromUtf8(name), QString::fromUtf8(accountNumber),
                          currency, QString::fromUtf8(branchName), active, localBankId};
}

// The real repository, except that every GET fails with a given error.
class FailingRepository : public SystemRepositoryImpl
{
public:
    // Hands the real remote data source to the base class, so whatever is not overridden below
    // keeps its normal behaviour.
    FailingRepository(ErrorResponse error, std::shared_ptr<SystemRemoteDataSource> remote)
        : SystemRepositoryImpl(std::move(remote)), m_error(std::move(error)) {}
    // Returns a copy of the stored error as the failed result, so one instance can answer several
    // calls with the same error.
    QCoro::Task<ApiResult<QVariant>> get(QString, QVariantMap) override { co_return m_error; }
    QCoro::Task<ApiResult<QVariant>> getRows(QString, QVariantMap) override { co_return m_error; }

private:
    ErrorResponse m_error;
};

using Rows = QList<BankAccountRow>;
using Items = QList<LookupItem>;
} // namespace

// Lets a test table carry FakeReply columns. It stands outside the unnamed namespace because the
// macro specialises a template of the global namespace.
Q_DECLARE_METATYPE(FakeReply)

class TestBankLookups : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test finds the private slots by name: initTestCase runs once before the first test, init
    // before a test function or data row, cleanupTestCase once at the end. A slot ending in _data
    // fills the table for the slot named before that suffix.
    void initTestCase();
    void init();
    void cleanupTestCase();

    void mapsBankRows_data();
    void mapsBankRows();
    void keepsServerOrderAndKeysByAccount();
    void bankFailures_data();
    void bankFailures();
    void errorWithoutMessage_data();
    void errorWithoutMessage();
    void aFailedLoadIsNotRemembered();
    void localBanks_data();
    void localBanks();
    void lookupsAndSymbols();
    void bankItems_data();
    void bankItems();
    void bankRowByAid();
    void confirmDelete_data();
    void confirmDelete();

private:
    std::unique_ptr<TestApp> app;
};

void TestBankLookups::initTestCase()
{
    app = std::make_unique<TestApp>();
}

void TestBankLookups::init()
{
    // The reset comes before the sign-in, and tests set their routes after both. Exact counts,
    // such as the two requests in mapsBankRows, depend on nothing being left from the row before.
    app->server.reset();
    app->signIn();
}

void TestBankLookups::cleanupTestCase()
{
    app.reset();
}

void TestBankLookups::mapsBankRows_data()
{
    QTest::addColumn<QByteArray>("row");
    QTest::addColumn<Rows>("expected");

    // Ids and currency arrive as text and come out as numbers, while name and account number lose
    // their outer spaces: " 12-34 " becomes "12-34". The branch name is read from the key
    // "ranchName", spelled just so.
    QTest::newRow("all fields") << QByteArray(R"({"id":4,"aid":"55","name":" Main ","accountNumber":" 12-34 ",
        "currency":"3","ranchName":"Kabul","accountStatus":true,"localBankId":"9"})")
                                << Rows{bank(4, 55, "Main", 3, "Kabul", true, 9, "12-34")};
    // A bank id of 0 counts as absent, so the account id 55 fills both fields.
    QTest::newRow("no bank id takes the account id") << QByteArray(R"({"id":0,"aid":55,"name":"A"})")
                                                     << Rows{bank(55, 55, "A")};
    QTest::newRow("missing bank id") << QByteArray(R"({"aid":"56","name":"A"})") << Rows{bank(56, 56, "A")};
    // With 0 for both ids there is nothing to identify the row by, so the expected list is empty.
    QTest::newRow("neither id dropped") << QByteArray(R"({"id":0,"aid":0,"name":"A"})") << Rows{};
    // The replacement works in one direction: bank id 4 stays and the account id remains 0.
    QTest::newRow("no account id stays") << QByteArray(R"({"id":4,"aid":0,"name":"A"})") << Rows{bank(4, 0, "A")};
    // A null lets the next name key be tried, while the empty string in the next row is taken as
    // the name and stops the search.
    QTest::newRow("null name falls through") << QByteArray(R"({"id":1,"name":null,"bankName":"B"})")
                                             << Rows{bank(1, 0, "B")};
    QTest::newRow("empty name stays") << QByteArray(R"({"id":1,"name":"","bankName":"B"})") << Rows{bank(1, 0, "")};
    QTest::newRow("local bank name last") << QByteArray(R"({"id":1,"local_bank_name":" L "})")
                                          << Rows{bank(1, 0, "L")};
    QTest::newRow("currencyId") << QByteArray(R"({"id":1,"currencyId":3})") << Rows{bank(1, 0, "", 3)};
    // When both currency keys are present, 5 from "currency" is kept and 3 from "currencyId" is
    // ignored.
    QTest::newRow("currency wins") << QByteArray(R"({"id":1,"currency":5,"currencyId":3})")
                                   << Rows{bank(1, 0, "", 5)};
    QTest::newRow("ranchName over owner") << QByteArray(R"({"id":1,"ranchName":"R","owner":"O"})")
                                          << Rows{bank(1, 0, "", 0, "R")};
    QTest::newRow("owner") << QByteArray(R"({"id":1,"ranchName":null,"owner":" O "})")
                           << Rows{bank(1, 0, "", 0, "O")};
    // A missing or null status means active. Of the values that are given, 1, true and the text
    // "true" are active ones; the loop below lists values that are not, among them 2 and "yes".
    QTest::newRow("status null is active") << QByteArray(R"({"id":1,"accountStatus":null})") << Rows{bank(1, 0, "")};
    QTest::newRow("status 1") << QByteArray(R"({"id":1,"accountStatus":1})") << Rows{bank(1, 0, "")};
    QTest::newRow("status \"true\"") << QByteArray(R"({"id":1,"accountStatus":"true"})") << Rows{bank(1, 0, "")};
    for (const char *inactive : {"0", "\"0\"", "false", "\"false\"", "\"yes\"", "2"}) {
        // The value is spliced in as raw JSON, so its own quotes matter: "\"0\"" gives the text
        // "0" and "0" gives the number. Both must read as inactive.
        const QByteArray row = QByteArray(R"({"id":1,"accountStatus":)") + inactive + "}";
        QTest::newRow(QByteArray("inactive ").append(inactive).constData())
            << row << Rows{bank(1, 0, "", 0, "", false)};
    }
    // An id that cannot be read as a number becomes an empty optional; the row itself is kept.
    QTest::newRow("local bank id unreadable") << QByteArray(R"({"id":1,"localBankId":"x"})") << Rows{bank(1, 0, "")};
}

void TestBankLookups::mapsBankRows()
{
    QFETCH(QByteArray, row);
    QFETCH(Rows, expected);
    app->server.setRoute("GET", kBanks, body("[" + row + "]"));

    const BanksLoadResult result = TestApp::run(BanksScope::loadBanksOrError());
    QCOMPARE(result.rows, expected);
    QCOMPARE(result.error, std::nullopt);
    // The same reply is loaded again through the variant that returns rows alone. Two recorded
    // requests show that the second call went to the server too.
    QCOMPARE(TestApp::run(BanksScope::loadBanks()), expected);
    const QList<RecordedRequest> asked = app->server.requests("GET", kBanks);
    QCOMPARE(asked.size(), 2);
    QVERIFY(asked.first().query.isEmpty());
}

void TestBankLookups::keepsServerOrderAndKeysByAccount()
{
    // Of the five entries three survive: the one with two zero ids and the bare text "junk" are
    // skipped. Bank 0 with account 20 becomes 20/20, and the order 9, 20, 3 shows that the rows
    // are not sorted.
    app->server.setRoute("GET", kBanks, body(R"({"data":[
        {"id":9,"aid":90,"name":"Z"},{"id":0,"aid":0},{"id":0,"aid":20,"name":"A"},"junk",{"id":3,"name":"M"}]})"));
    QCOMPARE(TestApp::run(BanksScope::loadBanks()), (Rows{bank(9, 90, "Z"), bank(20, 20, "A"), bank(3, 0, "M")}));
}

void TestBankLookups::bankFailures_data()
{
    QTest::addColumn<FakeReply>("reply");
    QTest::addColumn<QString>("error");
    // The error text may sit under "message", "detail" or "msg", and the status code differs in
    // the three rows, so neither one key nor one code is enough.
    QTest::newRow("server message") << FakeReply::json(QJsonObject{{"message", "No branch"}}, 500) << "No branch";
    QTest::newRow("refused") << FakeReply::json(QJsonObject{{"detail", "Forbidden bank"}}, 403) << "Forbidden bank";
    QTest::newRow("msg") << FakeReply::json(QJsonObject{{"msg", "Bank list closed"}}, 400) << "Bank list closed";
}

void TestBankLookups::bankFailures()
{
    QFETCH(FakeReply, reply);
    QFETCH(QString, error);
    app->server.setRoute("GET", kBanks, reply);
    const BanksLoadResult result = TestApp::run(BanksScope::loadBanksOrError());
    QVERIFY(result.rows.isEmpty());
    QCOMPARE(result.error, std::optional(error));
    // loadBanks has no place for an error, so a failure looks the same to its caller as an empty
    // list.
    QVERIFY(TestApp::run(BanksScope::loadBanks()).isEmpty());
}

void TestBankLookups::errorWithoutMessage_data()
{
    QTest::addColumn<bool>("nested");
    QTest::newRow("no nested error") << false;
    QTest::newRow("nested error without message") << true;
}

void TestBankLookups::errorWithoutMessage()
{
    QFETCH(bool, nested);
    ErrorResponse error;
    error.statusCode = 500;
    // Covers both ways of having no text: no nested error, or a nested one whose message is empty.
    // Both must end in the fallback "Error".
    if (nested)
        error.error = ApiError{500, std::nullopt, std::nullopt};
    // Kept so it can be registered again; getIt is shared with the tests that run later.
    const std::shared_ptr<SystemRepository> real = getIt.get<SystemRepository>();
    getIt.registerSingleton<SystemRepository>(
        std::make_shared<FailingRepository>(error, getIt.get<SystemRemoteDataSource>()));
    const BanksLoadResult result = TestApp::run(BanksScope::loadBanksOrError());
    // Restored before the checks, because a failed check returns from the function at once and
    // would leave the failing repository registered.
    getIt.registerSingleton<SystemRepository>(real);
    QVERIFY(result.rows.isEmpty());
    QCOMPARE(result.error, std::optional(QStringLiteral("Error")));
}

void TestBankLookups::aFailedLoadIsNotRemembered()
{
    // A queued reply is used before the route's standing one, so the first load gets the 503 and
    // the next gets the list.
    app->server.enqueue("GET", kBanks, FakeReply::json(QJsonObject{{"message", "down"}}, 503));
    app->server.setRoute("GET", kBanks, body(R"([{"id":1,"name":"A"}])"));
    app->server.enqueue("GET", kLocalBanks, FakeReply::json(QJsonObject{{"message", "down"}}, 503));
    app->server.setRoute("GET", kLocalBanks, body(R"([{"id":2,"name":"Central"}])"));

    QVERIFY(TestApp::run(BanksScope::loadBanks()).isEmpty());
    QCOMPARE(TestApp::run(BanksScope::loadBanks()), Rows{bank(1, 0, "A")});
    QVERIFY(TestApp::run(BanksScope::loadLocalBanks()).isEmpty());
    QCOMPARE(TestApp::run(BanksScope::loadLocalBanks()).size(), 1);

    // Nothing is kept: two loads at once are two requests.
    app->server.clearRequests();
    // A QCoro task starts running when it is created, so both loads are under way before either is
    // waited for.
    auto first = BanksScope::loadBanks();
    auto second = BanksScope::loadBanks();
    QCOMPARE(task_wait::waitFor(std::move(first)), Rows{bank(1, 0, "A")});
    QCOMPARE(task_wait::waitFor(std::move(second)), Rows{bank(1, 0, "A")});
    QCOMPARE(app->server.count("GET", kBanks), 2);
}

void TestBankLookups::localBanks_data()
{
    QTest::addColumn<FakeReply>("reply");
    QTest::addColumn<Items>("expected");
    // " Central " is trimmed and wins over "C"; a blank name gives way to "en_name"; an entry with
    // id 0 or no id is dropped; the text "4" becomes the number 4.
    QTest::newRow("names") << body(R"({"items":[{"id":2,"name":" Central ","enName":"C"},
        {"id":3,"name":"  ","en_name":"National"},{"id":0,"name":"Zero"},{"name":"NoId"},{"id":"4","enName":"X"}]})")
                           << Items{{2, "Central", {}, false, {}}, {3, "National", {}, false, {}},
                                    {4, "X", {}, false, {}}};
    QTest::newRow("currency fields stay empty") << body(R"([{"id":5,"name":"B","roundTo":2,"flagId":3}])")
                                                << Items{{5, "B", {}, false, {}}};
    QTest::newRow("error") << FakeReply::json(QJsonObject{{"message", "x"}}, 500) << Items{};
}

void TestBankLookups::localBanks()
{
    QFETCH(FakeReply, reply);
    QFETCH(Items, expected);
    app->server.setRoute("GET", kLocalBanks, reply);
    QCOMPARE(TestApp::run(BanksScope::loadLocalBanks()), expected);
    QCOMPARE(app->server.count("GET", kLocalBanks), 1);
}

void TestBankLookups::lookupsAndSymbols()
{
    const Items items{{1, "USD", 2, false, {}}, {3, "EUR", {}, false, {}}};
    QCOMPARE(BanksScope::findLookup(items, 3), std::optional(items.at(1)));
    QCOMPARE(BanksScope::findLookup(items, 4), std::nullopt);
    // An empty id must not be taken for 0, or it would find the item whose id is 0.
    QCOMPARE(BanksScope::findLookup({{0, "Z", {}, false, {}}}, std::nullopt), std::nullopt);
    QCOMPARE(BanksScope::currencySymbol(items, 1), QStringLiteral("USD"));
    // An id with no item is shown as its own number, 42 here.
    QCOMPARE(BanksScope::currencySymbol(items, 42), QStringLiteral("42"));
}

void TestBankLookups::bankItems_data()
{
    QTest::addColumn<Rows>("rows");
    QTest::addColumn<Items>("items");
    // The item's id is the account id 31, not the bank id 4, so whatever is chosen from the list
    // refers to the account.
    QTest::newRow("name and number") << Rows{bank(4, 31, "Main", 0, "", true, {}, "0012")}
                                     << Items{{31, "Main (0012)", {}, false, {}}};
    QTest::newRow("number alone") << Rows{bank(4, 31, "", 0, "", true, {}, "0012")}
                                  << Items{{31, "0012", {}, false, {}}};
    // An account id of 0 cannot be chosen, so the bank yields no item even though it has a name
    // and a number.
    QTest::newRow("no ledger account") << Rows{bank(4, 0, "Main", 0, "", true, {}, "0012")} << Items{};
    QTest::newRow("order kept") << Rows{bank(1, 9, "B"), bank(2, 3, "A")}
                                << Items{{9, "B ()", {}, false, {}}, {3, "A ()", {}, false, {}}};
}

void TestBankLookups::bankItems()
{
    QFETCH(Rows, rows);
    QFETCH(Items, items);
    QCOMPARE(BanksScope::bankLookupItems(rows), items);
}

void TestBankLookups::bankRowByAid()
{
    // Two rows share account 7 and the earlier one is returned. The row with account 0 is there to
    // show that an empty id does not match it.
    const Rows rows{bank(1, 0, "Zero"), bank(2, 7, "First"), bank(3, 7, "Second")};
    QCOMPARE(BanksScope::bankRowByAid(rows, 7)->name, QStringLiteral("First"));
    QCOMPARE(BanksScope::bankRowByAid(rows, 8), std::nullopt);
    QCOMPARE(BanksScope::bankRowByAid(rows, std::nullopt), std::nullopt);
}

void TestBankLookups::confirmDelete_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("expected");
    QTest::newRow("confirmed") << "confirm" << true;
    QTest::newRow("cancelled") << "cancel" << false;
    QTest::newRow("escape") << "escape" << false;
}

void TestBankLookups::confirmDelete()
{
    QFETCH(QString, answer);
    QFETCH(bool, expected);
    QString title;
    QString message;
    // The handler is set up before the question is asked, because the run further down ends only
    // once the dialog is answered. It reads the two texts before clicking, since the answer closes
    // the dialog.
    dialog_answer::whenShown<ConfirmDialog>([&](ConfirmDialog *dialog) {
        title = dialog->findChild<QLabel *>(QStringLiteral("confirmTitle"))->text();
        message = dialog->findChild<QLabel *>(QStringLiteral("confirmMessage"))->text();
        if (answer == u"confirm")
            QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
        else if (answer == u"cancel")
            QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
        else
            QTest::keyClick(dialog, Qt::Key_Escape);
    });
    QCOMPARE(TestApp::run(BanksScope::confirmDelete(AppLocalizations::of())), expected);
    QCOMPARE(title, QStringLiteral("Confirm"));
    QCOMPARE(message, QStringLiteral("Delete this bank account?"));
}

QTEST_MAIN(TestBankLookups)
#include "tst_bank_lookups.moc"
