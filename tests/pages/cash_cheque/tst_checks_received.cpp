// The received cheques register's controller: its filter body, the reading of
// rows and totals, searches and exports, and the cheque actions with their
// pickers, over the real HTTP stack and the fake server.

#include "core/error_hooks.h"
#include "core/navigation/route_args.h"
#include "presentation/pages/cash_cheque/checks_received/checks_received_binding.h"
#include "presentation/pages/cash_cheque/checks_issued/checks_issued_controller.h"
#include "presentation/pages/cash_cheque/checks_received/checks_received_controller.h"
#include "presentation/pages/cash_cheque/checks_received/depreciation_dialog.h"
#include "presentation/pages/cash_cheque/common/cc_action_sheet.h"
#include "presentation/pages/cash_cheque/common/cc_history_sheet.h"
#include "presentation/shared/cash_cheque/cc_row_picker_sheet.h"
#include "presentation/shared/fields/amount_field.h"
#include "l10n/app_localizations.h"
#include "app_language.h"
#include "checks_register_fixture.h"
#include "dialog_answer.h"

#include <QLineEdit>
#include <QPushButton>

using namespace register_test;

namespace {
// The fake routes and the lookups in the request log both pass these through api(), so a new use
// must wrap them the same way to name the same request.
const QString kSearch = QStringLiteral("/receive-cheques/search");
const QString kBalances = QStringLiteral("/receive-cheques/balances");
const QString kExport = QStringLiteral("/exports/receive-cheques");

using Tile = ChecksReceivedController::Tile;
using Tiles = QList<Tile>;

// Text that is not a JSON object gives an empty map rather than an error, so a typo in a test's
// row shows up as missing values: no id, amount 0, status pending.
QVariantMap chequeRow(const QByteArray &json)
{
    return QJsonDocument::fromJson(json).object().toVariantMap();
}
} // namespace

// Lets the list travel in a QVariant, which addColumn<Tiles> and QFETCH need. The macro
// specializes a Qt template, so it has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Tiles)

class TstChecksReceived : public QObject, public ChecksRegisterFixture<ChecksReceivedController>
{
    Q_OBJECT
private slots:
    void initTestCase();
    // Qt Test calls this before each test function and again before each row of its data table, so
    // a route replaced in one row is back to its default in the next.
    void init();
    // Runs after a failed check too, so a register left open by an early return does not reach the
    // next case.
    void cleanup() { closeRegister(); }
    // One app serves the whole run; it goes only after the last case has closed its register.
    void cleanupTestCase() { m_app.reset(); }

    // Qt Test runs the private slots in order and fills a test's table from the slot of the same
    // name with _data at the end. Renaming one of the pair without the other cuts the test off
    // from its rows.
    void accountPresetsTheCreditAccount_data();
    void accountPresetsTheCreditAccount();
    void bindingReadsTheAccount_data();
    void bindingReadsTheAccount();
    void defaultBodyOnThe17th();
    void filterBody_data();
    void filterBody();
    void clearFiltersSearchesBridAndPending();
    void dueTodayTurnsPendingOn();
    void rowTexts_data();
    void rowTexts();
    void persianTitleKeepsNumberAndAmountApart();
    void balanceTexts();
    void failedSearchShowsTheError();
    void failedBalancesKeepTheOldTotals();
    void newerSearchWins();
    void exportSendsTheUnsearchedFilter();
    void exportWithoutFileFails();
    void tilesByStateAndPermission_data();
    void tilesByStateAndPermission();
    void tileRequests_data();
    void tileRequests();
    void failedChangeDoesNotSearch();
    void dismissingSendsNothing_data();
    void dismissingSendsNothing();
    void actionSheetRunsTheChosenTile();
    void historyShowsEntries();
    void failedHistoryShowsItsMessage();

private:
    // Hands a new controller to the fixture, which then offers it as m_controller. When it returns
    // true the first totals and rows have been read, so tests compare against one search already
    // made. The result has to go through QVERIFY in the test itself: inside a helper that macro
    // would only leave the helper.
    bool open(std::optional<qint64> accountId = std::nullopt)
    {
        return openRegister(new ChecksReceivedController(accountId));
    }
    // Every change sent, whatever its path.
    int patchCount() const
    {
        // Goes through the whole log instead of asking for one path, so a change sent to the wrong
        // place is counted as well. The tests compare it with absolute numbers and so rely on a
        // log that starts fresh for each case.
        int n = 0;
        for (const RecordedRequest &r : m_app->server.requests())
            n += r.method == "PATCH" ? 1 : 0;
        return n;
    }
    // Needs at least one search in the log, since last() may not be called on an empty list; call
    // it after open(). With several searches it gives the newest, which is why tests search again
    // before reading it.
    QJsonObject lastSearchBody() const
    {
        return m_app->server.requests("POST", api(kSearch)).last().json().toObject();
    }
    // Closes what the next sheet or dialog of type T offers: a row tapped
    // (row >= 0) or dismissed with Escape.
    template<typename T>
    void answerPicker(int row);
};

// Call this before the action that opens the sheet: the action is waited for and does not end
// until the sheet is closed. The row is captured by value because the callback runs after this
// function has returned. Rows count from 0, so 1 taps the second entry.
template<typename T>
void TstChecksReceived::answerPicker(int row)
{
    dialog_answer::whenShown<T>([row](T *sheet) {
        if (row < 0)
            QTest::keyClick(sheet, Qt::Key_Escape);
        else
            sheet_test::tapRow(sheet->listArea(), row);
    });
}

void TstChecksReceived::initTestCase()
{
    startApp(900);
}

// Sets a working answer for what the register and its pickers read. A later setRoute for the same
// method and path takes its place, which is how single tests bring in errors or other rows.
void TstChecksReceived::init()
{
    startCase();
    FakeServer &s = m_app->server;
    s.setRoute("GET", api(QStringLiteral("/currencies")),
               FakeReply::json(QJsonArray{QJsonObject{{"id", 3}, {"symbol", "AED"}}}));
    // Two accounts, so that tapping the second row (id 14) proves the picker sends the tapped
    // entry and not simply the first.
    s.setRoute("GET", api(QStringLiteral("/ac-tables")),
               FakeReply::json(QJsonArray{QJsonObject{{"id", 12}, {"name", "Ali"}},
                                          QJsonObject{{"id", 14}, {"name", "Reza"}}}));
    s.setRoute("GET", api(QStringLiteral("/local-banks")),
               FakeReply::json(QJsonArray{QJsonObject{{"id", 21}, {"name", "Melli Bank"}}}));
    // Cash boxes carry their account under "aid", not "id"; the second one, 501, is what the cash
    // cleared test expects in its body.
    s.setRoute("GET", api(QStringLiteral("/cashes")),
               FakeReply::json(QJsonArray{QJsonObject{{"aid", 500}, {"name", "Main box"}},
                                          QJsonObject{{"aid", 501}, {"name", "Second box"}}}));
    // Here the key is spelled "aId". The change location request takes the account, the type and
    // the name from this one entry: 700, 2 and "Safe".
    s.setRoute("GET", api(QStringLiteral("/receive-cheques/locations")),
               FakeReply::json(QJsonArray{QJsonObject{{"aId", 700}, {"name", "Safe"}, {"locationType", 2}}}));
    s.setRoute("GET", api(kBalances),
               FakeReply::json(QJsonArray{QJsonObject{{"crySymbol", "AED"}, {"amount", 1500}, {"count", 2}}}));
    // Exactly one row, so a rows() size of 1 after opening shows that this answer was read, and a
    // size of 0 or 2 later shows that another one replaced it.
    s.setRoute("POST", api(kSearch),
               FakeReply::json(QJsonArray{QJsonObject{{"id", 41}, {"number", "778"}, {"amount", 1500}}}));
    // The wildcard also covers deeper paths such as change-status/cash-cleared. Since any change
    // succeeds here, a test has to check the path in the request log; the answer alone proves
    // nothing about it.
    s.setRoute("PATCH", api(QStringLiteral("/receive-cheques/*")), jsonText("true"));
}

// Only a positive id counts as an account. Zero and negative ids behave like no id at all: the
// search goes out without creditAid.
void TstChecksReceived::accountPresetsTheCreditAccount_data()
{
    QTest::addColumn<std::optional<qint64>>("accountId");
    QTest::addColumn<QVariant>("creditAid");
    QTest::newRow("no account") << std::optional<qint64>() << QVariant();
    QTest::newRow("zero") << std::optional<qint64>(0) << QVariant();
    QTest::newRow("negative") << std::optional<qint64>(-4) << QVariant();
    QTest::newRow("account 12") << std::optional<qint64>(12) << QVariant(12);
}

void TstChecksReceived::accountPresetsTheCreditAccount()
{
    QFETCH(std::optional<qint64>, accountId);
    QFETCH(QVariant, creditAid);
    QVERIFY(open(accountId));
    // A key missing from the body reads as an undefined JSON value, which becomes an invalid
    // QVariant and so equals the empty expectation. For 12 the comparison is by number, whatever
    // numeric type the JSON reader chose.
    QCOMPARE(lastSearchBody().value(QStringLiteral("creditAid")).toVariant(), creditAid);
    QCOMPARE(m_controller->creditAid().has_value(), creditAid.isValid());
}

void TstChecksReceived::bindingReadsTheAccount_data()
{
    QTest::addColumn<QVariant>("arguments");
    QTest::addColumn<std::optional<qint64>>("accountId");
    QTest::newRow("account 40") << QVariant(QVariantMap{{"accountId", 40}}) << std::optional<qint64>(40);
    // The fraction is cut off, not rounded: 40.7 gives 40, while a plain QVariant conversion to an
    // integer would give 41.
    QTest::newRow("fraction dropped") << QVariant(QVariantMap{{"accountId", 40.7}}) << std::optional<qint64>(40);
    QTest::newRow("no arguments") << QVariant() << std::optional<qint64>();
    // A bare number is not taken for the account id; it has to come in a map under "accountId".
    QTest::newRow("not a map") << QVariant(40) << std::optional<qint64>();
}

void TstChecksReceived::bindingReadsTheAccount()
{
    QFETCH(QVariant, arguments);
    QFETCH(std::optional<qint64>, accountId);
    QCOMPARE(ChecksReceivedBinding::accountIdOf(arguments), accountId);
}

// The opening filter runs from the first of the month to today and asks for pending cheques only.
// The dates hold because the app under test takes 17 March 2025 as today, the same day setDueToday
// gives below.
void TstChecksReceived::defaultBodyOnThe17th()
{
    QVERIFY(open());
    QCOMPARE(m_app->server.count("GET", api(kBalances)), 1);
    QCOMPARE(lastSearchBody(), jsonOf(R"({"brid":3,"fromDate":"2025-03-01","toDate":"2025-03-17","pass":true})"));
    // The totals come first.
    const QList<RecordedRequest> all = m_app->server.requests();
    // Each path is requested once on opening, so the index kept by the loop is the position of
    // that one request; -1 means it was not seen.
    int balancesAt = -1;
    int searchAt = -1;
    for (int i = 0; i < all.size(); ++i) {
        if (all[i].path == api(kBalances))
            balancesAt = i;
        if (all[i].path == api(kSearch))
            searchAt = i;
    }
    // The first half is needed because -1 would otherwise pass as "before". A missing search fails
    // by itself, since no index from 0 up is below -1.
    QVERIFY(balancesAt >= 0 && balancesAt < searchAt);
}

// "added" is laid over the default body: a value adds or replaces a key, and null means the key
// must be gone. An empty object therefore says that the input changes nothing in what is sent.
void TstChecksReceived::filterBody_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("added");
    // A limit of 0 counts as no limit, just like empty or unreadable text, and the key is left out
    // instead of being sent as 0.
    QTest::newRow("min zero") << "min" << "0" << QByteArray("{}");
    QTest::newRow("min empty") << "min" << "" << QByteArray("{}");
    QTest::newRow("min letters") << "min" << "abc" << QByteArray("{}");
    QTest::newRow("min with separator") << "min" << "1,500" << QByteArray(R"({"minAmount":1500})");
    // Outer spaces and the thousands separator both go before the number is read: " 2,000.5 " is
    // sent as the JSON number 2000.5, not as text.
    QTest::newRow("max decimal") << "max" << " 2,000.5 " << QByteArray(R"({"maxAmount":2000.5})");
    QTest::newRow("max zero") << "max" << "0.0" << QByteArray("{}");
    QTest::newRow("number trimmed") << "number" << " 778 " << QByteArray(R"({"number":"778"})");
    QTest::newRow("blank number") << "number" << "   " << QByteArray("{}");
    QTest::newRow("owner") << "owner" << "Ali R" << QByteArray(R"({"accountName":"Ali R"})");
    QTest::newRow("bank") << "bank" << "Melli" << QByteArray(R"({"bankName":"Melli"})");
    QTest::newRow("issued for") << "issuedFor" << "Rent" << QByteArray(R"({"issusedFor":"Rent"})");
    // Switching the pending filter off removes "pass" altogether; it is not sent as false.
    QTest::newRow("pending off") << "pendingOff" << "" << QByteArray(R"({"pass":null})");
    // Sets three filters in one row, each with an id that init() serves: account 14, bank 21 and
    // currency 3. The text column is not used here.
    QTest::newRow("selects") << "selects" << "" << QByteArray(R"({"creditAid":14,"localBankId":21,"cry":3})");
    QTest::newRow("due before") << "due" << "2025-04-01" << QByteArray(R"({"passDateBefore":"2025-04-01"})");
}

void TstChecksReceived::filterBody()
{
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(QByteArray, added);
    QVERIFY(open());
    ChecksReceivedController *c = m_controller;
    // The names in the data table must match a branch here. An unknown name sets nothing, and a
    // row that expects an empty object could then not tell the difference.
    if (field == QLatin1String("min"))
        c->minAmountCtrl()->setText(text);
    else if (field == QLatin1String("max"))
        c->maxAmountCtrl()->setText(text);
    else if (field == QLatin1String("number"))
        c->numberCtrl()->setText(text);
    else if (field == QLatin1String("owner"))
        c->accountNameCtrl()->setText(text);
    else if (field == QLatin1String("bank"))
        c->bankNameCtrl()->setText(text);
    else if (field == QLatin1String("issuedFor"))
        c->issuedForCtrl()->setText(text);
    else if (field == QLatin1String("pendingOff"))
        c->setOnlyPending(false);
    else if (field == QLatin1String("due"))
        c->setPassDateBefore(text);
    else if (field == QLatin1String("selects")) {
        c->setCreditAid(14);
        c->setLocalBankId(21);
        c->setCry(3);
    }
    // Changing a field does not search by itself, so the body compared below has to come from this
    // explicit run.
    TestApp::run(c->search());
    QJsonObject expected = jsonOf(R"({"brid":3,"fromDate":"2025-03-01","toDate":"2025-03-17","pass":true})");
    const QJsonObject extra = jsonOf(added);
    for (auto it = extra.begin(); it != extra.end(); ++it) {
        // Null serves only as a mark in the table. It has to be removed here because a JSON object
        // with a null value does not equal one without the key.
        if (it.value().isNull())
            expected.remove(it.key());
        else
            expected.insert(it.key(), it.value());
    }
    QCOMPARE(lastSearchBody(), expected);
}

// Clearing does not go back to the opening state. The month's date range and the account given at
// opening are both dropped, and only the branchless base remains: "brid" and the pending filter,
// which is switched on again.
void TstChecksReceived::clearFiltersSearchesBridAndPending()
{
    QVERIFY(open(12));
    ChecksReceivedController *c = m_controller;
    c->setOnlyPending(false);
    c->setCry(3);
    c->setLocalBankId(21);
    c->setPassDateBefore(QStringLiteral("2025-04-01"));
    // "9" is valid both as text and as an amount, so any of the six fields that kept it would add
    // a key to the body.
    for (TextController *t : {c->numberCtrl(), c->accountNameCtrl(), c->bankNameCtrl(), c->issuedForCtrl(),
                              c->maxAmountCtrl(), c->minAmountCtrl()})
        t->setText(QStringLiteral("9"));
    c->clearFilters();
    TestApp::run(c->search());
    QCOMPARE(lastSearchBody(), jsonOf(R"({"brid":3,"pass":true})"));
    QCOMPARE(c->numberCtrl()->text(), QString());
}

void TstChecksReceived::dueTodayTurnsPendingOn()
{
    QVERIFY(open());
    // Pending is on by default, so it is switched off first; otherwise the check below would pass
    // without setDueToday doing anything.
    m_controller->setOnlyPending(false);
    m_controller->setDueToday();
    QCOMPARE(m_controller->passDateBefore(), QStringLiteral("2025-03-17"));
    QVERIFY(m_controller->onlyPending());
}

// Values arrive as numbers, as text or not at all, and each row mixes these on purpose. What
// cannot be read falls back to something that can still be shown, so a single odd cheque does not
// spoil the list.
void TstChecksReceived::rowTexts_data()
{
    QTest::addColumn<QByteArray>("row");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("subtitle");
    QTest::addColumn<QString>("status");
    // The number is trimmed, the credit name wins over the account name, and the due date keeps
    // its first ten characters: "2025-04-02T00:00:00" becomes "2025-04-02".
    QTest::newRow("full row") << QByteArray(R"({"number":" 778 ","amount":"1,500.25","crySymbol":"AED",)"
                                            R"("creditDetailName":"Ali","accountName":"Owner","bankName":"Melli",)"
                                            R"("passDate":"2025-04-02T00:00:00","status":1})")
                              << QStringLiteral("778 \u00b7 1,500.25 AED")
                              << QStringLiteral("Ali \u00b7 Melli \u00b7 Due date: 2025-04-02") << "Passed";
    // Without a currency symbol the title still ends in the space that would come before it. An
    // empty due date leaves out its whole part, separator included, and a missing status reads as
    // pending.
    QTest::newRow("account name when no credit name")
        << QByteArray(R"({"number":"9","amount":10,"accountName":"Owner","passDate":""})")
        << QStringLiteral("9 \u00b7 10 ") << QStringLiteral("Owner") << "Pending";
    // The cut at ten characters is made without checking for a date, so "next month soon" shows as
    // "next month". The status is accepted as the text "3" too, and a missing amount shows as 0.
    QTest::newRow("due date that is no date")
        << QByteArray(R"({"number":"9","passDate":"next month soon","status":"3"})")
        << QStringLiteral("9 \u00b7 0 ") << QStringLiteral("Due date: next month") << "Returned";
    // Text shorter than ten characters stays whole, and a status with no name of its own is shown
    // as its number.
    QTest::newRow("short due text") << QByteArray(R"({"number":"9","passDate":"soon","status":7})")
                                    << QStringLiteral("9 \u00b7 0 ") << QStringLiteral("Due date: soon") << "7";
    QTest::newRow("unreadable amount") << QByteArray(R"({"number":"9","amount":"abc","status":5})")
                                       << QStringLiteral("9 \u00b7 0 ") << QString() << "Depreciated";
}

// rowText is static and works from the map and the localizations alone, so no register is opened.
void TstChecksReceived::rowTexts()
{
    QFETCH(QByteArray, row);
    QFETCH(QString, title);
    QFETCH(QString, subtitle);
    QFETCH(QString, status);
    const ChecksReceivedRowText text = ChecksReceivedController::rowText(AppLocalizations::of(), chequeRow(row));
    QCOMPARE(text.title, title);
    QCOMPARE(text.subtitle, subtitle);
    QCOMPARE(text.status, status);
}

// In Persian the middle dot reads as a zero ("۱۲۰۳ · ۵٬۰۰۰" as one number):
// a cheque's number and amount stand apart by a bar, received or issued.
void TstChecksReceived::persianTitleKeepsNumberAndAmountApart()
{
    // Kept in a named variable so that it lives to the end of the test; as a temporary it would be
    // destroyed before the first title is built.
    const auto shownIn = app_language::scoped(QStringLiteral("fa"));
    // The number stands under both keys because the same map goes to the received and to the
    // issued controller.
    const QVariantMap row = chequeRow(R"({"number":"1203","chequeNumber":"1203","amount":5000,"crySymbol":"AED",)"
                                      R"("creditDetailName":"Ali","bankName":"Melli"})");
    // Digits and the thousands separator turn Persian, so 1203 and 5,000 are compared by their
    // code points, while the currency symbol stays as the server sent it.
    QCOMPARE(ChecksReceivedController::rowText(AppLocalizations::of(), row).title,
             QStringLiteral("\u06F1\u06F2\u06F0\u06F3 | \u06F5\u066C\u06F0\u06F0\u06F0 AED"));
    QCOMPARE(ChecksReceivedController::rowText(AppLocalizations::of(), row).subtitle, QStringLiteral("Ali | Melli"));
    QCOMPARE(ChecksIssuedController::cardTitle(row),
             QStringLiteral("\u06F1\u06F2\u06F0\u06F3 | \u06F5\u066C\u06F0\u06F0\u06F0 AED"));
}

// The symbol comes first, then the amount, then the count in brackets. A count of 2.9 is cut to 2,
// a missing symbol leaves its space at the front, and a missing amount or count reads as 0.
void TstChecksReceived::balanceTexts()
{
    QCOMPARE(ChecksReceivedController::balanceText(chequeRow(R"({"crySymbol":" AED ","amount":"12,000.5","count":"3"})")),
             QStringLiteral("AED 12,000.5 (3)"));
    QCOMPARE(ChecksReceivedController::balanceText(chequeRow(R"({"amount":2.4,"count":2.9})")),
             QStringLiteral(" 2.4 (2)"));
    QCOMPARE(ChecksReceivedController::balanceText(chequeRow(R"({"crySymbol":"USD"})")), QStringLiteral("USD 0 (0)"));
}

// A failed search empties the list instead of leaving old rows under an error. The controller and
// its rows model must both carry the server's message, since each is asked for it separately.
void TstChecksReceived::failedSearchShowsTheError()
{
    QVERIFY(open());
    QCOMPARE(m_controller->rows().size(), 1);
    m_app->server.setRoute("POST", api(kSearch), jsonText(R"({"message":"Search is down"})", 500));
    TestApp::run(m_controller->search());
    QCOMPARE(m_controller->errorText(), QStringLiteral("Search is down"));
    QVERIFY(m_controller->rows().isEmpty());
    QCOMPARE(m_controller->rowsModel()->state(), ServerListModel::State::error);
    QCOMPARE(m_controller->rowsModel()->error(), QStringLiteral("Search is down"));

    // The retry is a search again.
    m_app->server.setRoute("POST", api(kSearch), FakeReply::json(QJsonArray{QJsonObject{{"id", 1}}}));
    // A successful run has to clear the earlier error as well as fill the rows.
    TestApp::run(m_controller->search());
    QCOMPARE(m_controller->errorText(), QString());
    QCOMPARE(m_controller->rows().size(), 1);
}

// Totals are secondary: when they fail, the search goes on to the list, the old totals stay and no
// error is shown.
void TstChecksReceived::failedBalancesKeepTheOldTotals()
{
    QVERIFY(open());
    QCOMPARE(m_controller->balances().size(), 1);
    m_app->server.setRoute("GET", api(kBalances), jsonText(R"({"message":"no totals"})", 500));
    // An empty list makes the outcome visible: rows drop from 1 to 0, which proves that the list
    // was still requested after the totals had failed.
    m_app->server.setRoute("POST", api(kSearch), FakeReply::json(QJsonArray{}));
    TestApp::run(m_controller->search());
    QCOMPARE(m_controller->balances().size(), 1);
    QCOMPARE(m_controller->balances().first().value(QStringLiteral("crySymbol")).toString(), QStringLiteral("AED"));
    QVERIFY(m_controller->rows().isEmpty());
    QCOMPARE(m_controller->errorText(), QString());
    // No rows from a good answer is its own state, apart from the error state.
    QCOMPARE(m_controller->rowsModel()->state(), ServerListModel::State::empty);
}

// Covers both points at which an older run can be overtaken: while it waits for its totals and
// while it waits for its list. In each case the held answer arrives after the newer search has
// finished and must change nothing.
void TstChecksReceived::newerSearchWins()
{
    QVERIFY(open());
    // The older search's totals and rows are held; the newer one answers first.
    FakeHold oldTotals = m_app->server.hold("GET", api(kBalances));
    // Not waited for, because this run cannot finish while its totals are held.
    fireAndForget(m_controller->search());
    // The older request must have reached the hold before the routes change and the next search
    // starts; otherwise the newer run's request could be the one caught.
    QTRY_COMPARE(oldTotals.caught(), 1);
    m_app->server.setRoute("GET", api(kBalances),
                           FakeReply::json(QJsonArray{QJsonObject{{"crySymbol", "USD"}, {"amount", 5}, {"count", 1}}}));
    m_app->server.setRoute("POST", api(kSearch), FakeReply::json(QJsonArray{QJsonObject{{"id", 2}}, QJsonObject{{"id", 3}}}));
    // The hold keeps only the request it has caught, so this run gets its totals and rows and
    // completes while the older one still waits.
    TestApp::run(m_controller->search());
    QCOMPARE(m_controller->rows().size(), 2);

    // Created before the release, so that the reply cannot pass unnoticed.
    ClientReplyWatch watch(TestApp::network());
    oldTotals.release();
    // The checks that follow say that nothing changed, which means something only once the client
    // has received the late answer.
    QVERIFY(watch.waitFor(api(kBalances)));
    // The older run stops at its totals: no second list request, nothing replaced.
    QCOMPARE(m_app->server.count("POST", api(kSearch)), 2);
    QCOMPARE(m_controller->balances().first().value(QStringLiteral("crySymbol")).toString(), QStringLiteral("USD"));
    QCOMPARE(m_controller->rows().size(), 2);
    // The dropped run must not leave the busy state behind either.
    QVERIFY(!m_controller->busy());

    // A list answer that comes late is dropped as well.
    FakeHold oldList = m_app->server.hold("POST", api(kSearch));
    // This time the totals go through and the list is what hangs, so the run is overtaken one step
    // later.
    fireAndForget(m_controller->search());
    QTRY_COMPARE(oldList.caught(), 1);
    m_app->server.setRoute("POST", api(kSearch), FakeReply::json(QJsonArray{QJsonObject{{"id", 9}}}));
    TestApp::run(m_controller->search());
    QCOMPARE(m_controller->rows().size(), 1);
    m_app->server.setRoute("POST", api(kSearch), FakeReply::json(QJsonArray{}));
    ClientReplyWatch late(TestApp::network());
    oldList.release();
    QVERIFY(late.waitFor(api(kSearch)));
    QCOMPARE(m_controller->rows().size(), 1);
    // Id 9 comes only from the newer search's answer, so it proves whose row is shown, which the
    // count alone would not.
    QCOMPARE(m_controller->rows().first().value(QStringLiteral("id")).toInt(), 9);
}

// The filter is changed after opening and no search follows, so the export has to build its body
// from the fields as they stand and not from the last search. The 1,500 typed goes out as
// minAmount 1500, and "pass" is missing because pending is off.
void TstChecksReceived::exportSendsTheUnsearchedFilter()
{
    m_app->server.setRoute("POST", api(kExport), FakeReply::raw("PK-xlsx", 200, "application/octet-stream"));
    QVERIFY(open());
    m_controller->minAmountCtrl()->setText(QStringLiteral("1,500"));
    m_controller->setOnlyPending(false);
    // Taken on both sides of the export because the file name carries the time in milliseconds. It
    // follows the real clock, not the day the app is given for its filters.
    const qint64 before = QDateTime::currentMSecsSinceEpoch();
    TestApp::run(m_controller->exportExcel());
    const qint64 after = QDateTime::currentMSecsSinceEpoch();
    const RecordedRequest sent = m_app->server.requests("POST", api(kExport)).last();
    // The format travels in the query, 0 for the spreadsheet and 1 for the PDF; the body is the
    // plain filter.
    QCOMPARE(sent.query.queryItemValue(QStringLiteral("format")), QStringLiteral("0"));
    QCOMPARE(sent.json().toObject(),
             jsonOf(R"({"brid":3,"fromDate":"2025-03-01","toDate":"2025-03-17","minAmount":1500})"));
    QCOMPARE(m_app->plugins.shareSheet->calls.size(), 1);
    // value(0) gives an empty string if no path was shared, so the name check below fails with a
    // message instead of the test stopping on an index.
    const QString name = QFileInfo(m_app->plugins.shareSheet->calls.first().paths.value(0)).fileName();
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("^receive-cheques_(\\d+)\\.xlsx$")).match(name);
    QVERIFY2(match.hasMatch(), qPrintable(name));
    QVERIFY(match.captured(1).toLongLong() >= before && match.captured(1).toLongLong() <= after);
    // The notice may appear only after the export has returned, so the check is repeated until it
    // matches or times out.
    QTRY_COMPARE(snacks(), QStringList{QStringLiteral("File ready to share")});

    // Only the leading bytes look like a PDF. The file's ending follows from the method that was
    // called, as both answers have the same content type.
    m_app->server.setRoute("POST", api(kExport), FakeReply::raw("%PDF-1.4", 200, "application/octet-stream"));
    TestApp::run(m_controller->exportPdf());
    QCOMPARE(m_app->server.requests("POST", api(kExport)).last().query.queryItemValue(QStringLiteral("format")),
             QStringLiteral("1"));
    QVERIFY(m_app->plugins.shareSheet->calls.last().paths.value(0).endsWith(QStringLiteral(".pdf")));
}

// A failed export shows a fixed text, not the server's "nope", shares nothing and leaves the rows
// alone, unlike a failed search, which empties them.
void TstChecksReceived::exportWithoutFileFails()
{
    m_app->server.setRoute("POST", api(kExport), jsonText(R"({"message":"nope"})", 500));
    QVERIFY(open());
    const int shared = int(m_app->plugins.shareSheet->calls.size());
    TestApp::run(m_controller->exportExcel());
    QTRY_COMPARE(snacks(), QStringList{QStringLiteral("Export failed")});
    QCOMPARE(m_app->plugins.shareSheet->calls.size(), shared);
    QCOMPARE(m_controller->rows().size(), 1);
}

// The expected lists are compared in order, so they also fix the order of the tiles in the action
// sheet. An empty permission map refuses nothing.
void TstChecksReceived::tilesByStateAndPermission_data()
{
    QTest::addColumn<QByteArray>("row");
    QTest::addColumn<QVariantMap>("permissions");
    QTest::addColumn<Tiles>("tiles");
    // The part shared by the pending rows. Each row wraps it in Tiles(...) to get a copy, since <<
    // appends to the list it is called on and this one is const.
    const Tiles pendingCommon{Tile::openVoucher, Tile::cashCleared, Tile::thirdParty, Tile::returnCheque,
                              Tile::bounce, Tile::depreciate};
    QTest::newRow("pending, in account")
        << QByteArray(R"({"id":41,"status":0,"inAccount":1})") << QVariantMap()
        << (Tiles(pendingCommon) << Tile::removeFromAccount << Tile::changeLocation << Tile::history);
    // Both fields are missing here: no status counts as pending, and no inAccount counts as in the
    // account, so the tile offers removal.
    QTest::newRow("pending, in account missing")
        << QByteArray(R"({"id":41})") << QVariantMap()
        << (Tiles(pendingCommon) << Tile::removeFromAccount << Tile::changeLocation << Tile::history);
    QTest::newRow("pending, not in account")
        << QByteArray(R"({"id":41,"status":0,"inAccount":0})") << QVariantMap()
        << (Tiles(pendingCommon) << Tile::addToAccount << Tile::changeLocation << Tile::history);
    // Both spellings are set. The key with the hyphen decides: 1 hides the tile here, while 0 in
    // the next row shows it, although changeLocation is 2 in both.
    QTest::newRow("pending, location refused")
        << QByteArray(R"({"id":41,"status":0})")
        << QVariantMap{{"checksReceived", QVariantMap{{"changeLocation", 2}, {"change-location", 1}}}}
        << (Tiles(pendingCommon) << Tile::removeFromAccount << Tile::history);
    // Refusing checksActions takes away the status and account tiles but not the change of
    // location, which has its own permission.
    QTest::newRow("no actions, kebab location")
        << QByteArray(R"({"id":41,"status":0})")
        << QVariantMap{{"checksReceived", QVariantMap{{"checksActions", 2}, {"changeLocation", 2},
                                                      {"change-location", 0}}}}
        << Tiles{Tile::openVoucher, Tile::changeLocation, Tile::history};
    // viewDocument governs only the voucher tile; the way back to pending stays.
    QTest::newRow("no voucher view")
        << QByteArray(R"({"id":41,"status":3})") << QVariantMap{{"checksReceived", QVariantMap{{"viewDocument", 1}}}}
        << Tiles{Tile::restorePending, Tile::history};
    // A cheque that has left the pending state offers at most one change, the one that undoes it.
    // Depreciated and unknown states offer none.
    QTest::newRow("passed") << QByteArray(R"({"id":41,"status":1})") << QVariantMap()
                            << Tiles{Tile::openVoucher, Tile::reverseCashCleared, Tile::history};
    QTest::newRow("third party") << QByteArray(R"({"id":41,"status":2})") << QVariantMap()
                                 << Tiles{Tile::openVoucher, Tile::reverseThirdParty, Tile::history};
    QTest::newRow("returned") << QByteArray(R"({"id":41,"status":3})") << QVariantMap()
                              << Tiles{Tile::openVoucher, Tile::restorePending, Tile::history};
    QTest::newRow("bounced") << QByteArray(R"({"id":41,"status":4})") << QVariantMap()
                             << Tiles{Tile::openVoucher, Tile::restorePending, Tile::history};
    QTest::newRow("depreciated") << QByteArray(R"({"id":41,"status":5})") << QVariantMap()
                                 << Tiles{Tile::openVoucher, Tile::history};
    QTest::newRow("unknown state") << QByteArray(R"({"id":41,"status":7})") << QVariantMap()
                                   << Tiles{Tile::openVoucher, Tile::history};
    QTest::newRow("passed without actions")
        << QByteArray(R"({"id":41,"status":1})") << QVariantMap{{"checksReceived", QVariantMap{{"checksActions", 1}}}}
        << Tiles{Tile::openVoucher, Tile::history};
    // Without an id there is nothing to name in a request, so not even the voucher or the history
    // is offered.
    QTest::newRow("no id") << QByteArray(R"({"status":0})") << QVariantMap() << Tiles{};
}

void TstChecksReceived::tilesByStateAndPermission()
{
    QFETCH(QByteArray, row);
    QFETCH(QVariantMap, permissions);
    QFETCH(Tiles, tiles);
    // Set before the controller is built, so the test does not depend on when the controller reads
    // them.
    setPermissions(permissions);
    // Never opened: the tiles follow from the row and the permissions alone, with no search made.
    ChecksReceivedController controller(std::nullopt);
    QCOMPARE(controller.tilesFor(chequeRow(row)), tiles);
}

// Fixes the path and the whole body of each change. Bodies are compared as full objects, so an
// extra key fails just as a missing one does.
void TstChecksReceived::tileRequests_data()
{
    QTest::addColumn<Tile>("tile");
    QTest::addColumn<QString>("answer");   // "row:<n>" for a picker, else the typed percentage
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("body");
    QTest::newRow("cash cleared") << Tile::cashCleared << "row:1" << "/receive-cheques/change-status/cash-cleared"
                                  << QByteArray(R"({"receiveChequeId":41,"cashAid":501})");
    QTest::newRow("third party") << Tile::thirdParty << "row:1" << "/receive-cheques/change-status/paid-to-third-party"
                                 << QByteArray(R"({"receiveChequeId":41,"accountAid":14})");
    QTest::newRow("return") << Tile::returnCheque << "" << "/receive-cheques/change-status/cheque-returned"
                            << QByteArray(R"({"receiveChequeId":41})");
    QTest::newRow("bounce") << Tile::bounce << "" << "/receive-cheques/change-status/reversed"
                            << QByteArray(R"({"receiveChequeId":41})");
    QTest::newRow("depreciate") << Tile::depreciate << "12.5" << "/receive-cheques/change-status/depreciated"
                                << QByteArray(R"({"receiveChequeId":41,"depreciationPercent":12.5})");
    // Unreadable or empty input does not stop the request; the percentage is sent as 0.
    QTest::newRow("depreciate letters") << Tile::depreciate << "abc" << "/receive-cheques/change-status/depreciated"
                                        << QByteArray(R"({"receiveChequeId":41,"depreciationPercent":0})");
    QTest::newRow("depreciate empty") << Tile::depreciate << "" << "/receive-cheques/change-status/depreciated"
                                      << QByteArray(R"({"receiveChequeId":41,"depreciationPercent":0})");
    QTest::newRow("add to account") << Tile::addToAccount << "" << "/receive-cheques/add-to-account"
                                    << QByteArray(R"({"receiveChequeId":41})");
    QTest::newRow("remove from account") << Tile::removeFromAccount << "" << "/receive-cheques/remove-from-account"
                                         << QByteArray(R"({"receiveChequeId":41})");
    QTest::newRow("change location") << Tile::changeLocation << "row:0" << "/receive-cheques/change-location"
                                     << QByteArray(R"({"receiveChequeId":41,"locationAid":700,"locationType":2,)"
                                                   R"("locationName":"Safe"})");
    // Undoing a cash clearing uses the same path as the clearing itself and differs only by
    // isReversal, whereas undoing a third party payment has a path of its own.
    QTest::newRow("reverse cash cleared") << Tile::reverseCashCleared << ""
                                          << "/receive-cheques/change-status/cash-cleared"
                                          << QByteArray(R"({"receiveChequeId":41,"isReversal":true})");
    QTest::newRow("reverse third party") << Tile::reverseThirdParty << ""
                                         << "/receive-cheques/reverse-paid-to-third-party"
                                         << QByteArray(R"({"receiveChequeId":41})");
    QTest::newRow("restore pending") << Tile::restorePending << "" << "/receive-cheques/change-status/pending-payment"
                                     << QByteArray(R"({"receiveChequeId":41})");
}

// Answers are arranged before the tile runs, because the run ends only when its picker or dialog
// has been closed. Tiles with neither need no preparation.
void TstChecksReceived::tileRequests()
{
    QFETCH(Tile, tile);
    QFETCH(QString, answer);
    QFETCH(QString, path);
    QFETCH(QByteArray, body);
    QVERIFY(open());
    if (answer.startsWith(QLatin1String("row:"))) {
        // Drops the four characters of "row:", so "row:1" gives 1.
        const int row = answer.mid(4).toInt();
        answerPicker<CcRowPickerSheet>(row);
    } else if (tile == Tile::depreciate) {
        // An empty answer types nothing and confirms the untouched field, which is the "depreciate
        // empty" row.
        dialog_answer::whenShown<DepreciationDialog>([answer](DepreciationDialog *d) {
            QTest::keyClicks(d->field()->lineEdit(), answer);
            QTest::mouseClick(d->confirmButton(), Qt::LeftButton);
        });
    }
    // Opening has already searched, so only the difference tells whether the change caused a new
    // search.
    const int searches = m_app->server.count("POST", api(kSearch));
    // The row is pending for every tile, the reversals included: runTile carries out what it is
    // given, and which tiles fit a state is decided by tilesFor.
    TestApp::run(m_controller->runTile(chequeRow(R"({"id":41,"status":0})"), tile));
    const QList<RecordedRequest> patches = m_app->server.requests("PATCH", api(path));
    QCOMPARE(patches.size(), 1);
    QCOMPARE(patches.first().json().toObject(), jsonOf(body));
    // Together with the check on the path, this shows that the one expected change was sent and no
    // other.
    QCOMPARE(patchCount(), 1);
    // A successful change reloads the register exactly once, so the list shows the cheque's new
    // state.
    QCOMPARE(m_app->server.count("POST", api(kSearch)), searches + 1);
    QTRY_COMPARE(snacks(), QStringList{QStringLiteral("Action completed")});
}

// When the server refuses a change, its own message is shown and the register is not reloaded,
// since nothing has changed.
void TstChecksReceived::failedChangeDoesNotSearch()
{
    QVERIFY(open());
    const int searches = m_app->server.count("POST", api(kSearch));
    m_app->server.setRoute("PATCH", api(QStringLiteral("/receive-cheques/*")),
                           jsonText(R"({"message":"Cheque is locked"})", 400));
    TestApp::run(m_controller->runTile(chequeRow(R"({"id":41})"), Tile::bounce));
    QTRY_COMPARE(snacks(), QStringList{QStringLiteral("Cheque is locked")});
    QCOMPARE(m_app->server.count("POST", api(kSearch)), searches);

}

void TstChecksReceived::dismissingSendsNothing_data()
{
    QTest::addColumn<Tile>("tile");
    // Read only for the depreciation dialog, which has two ways out; the pickers are closed with
    // Escape.
    QTest::addColumn<bool>("cancelButton");
    QTest::newRow("cash account picker") << Tile::cashCleared << false;
    QTest::newRow("account picker") << Tile::thirdParty << false;
    QTest::newRow("place picker") << Tile::changeLocation << false;
    QTest::newRow("depreciation escape") << Tile::depreciate << false;
    QTest::newRow("depreciation cancel") << Tile::depreciate << true;
}

void TstChecksReceived::dismissingSendsNothing()
{
    QFETCH(Tile, tile);
    QFETCH(bool, cancelButton);
    QVERIFY(open());
    if (tile == Tile::depreciate) {
        dialog_answer::whenShown<DepreciationDialog>([cancelButton](DepreciationDialog *d) {
            // A valid percentage is typed first, so the test shows that leaving the dialog drops
            // even a usable entry.
            QTest::keyClicks(d->field()->lineEdit(), QStringLiteral("5"));
            if (cancelButton)
                QTest::mouseClick(d->cancelButton(), Qt::LeftButton);
            else
                QTest::keyClick(d, Qt::Key_Escape);
        });
    } else {
        answerPicker<CcRowPickerSheet>(-1);
    }
    const int searches = m_app->server.count("POST", api(kSearch));
    TestApp::run(m_controller->runTile(chequeRow(R"({"id":41})"), tile));
    QCOMPARE(patchCount(), 0);
    QCOMPARE(m_app->server.count("POST", api(kSearch)), searches);
    // Gives a notice that is still queued the chance to appear; without this the empty list below
    // could simply be too early.
    QCoreApplication::processEvents();
    QVERIFY(snacks().isEmpty());
}

// Follows the whole way from a tap on a row to the request: the sheet offers what the row's state
// allows, and the chosen tile is run without any further call from the test.
void TstChecksReceived::actionSheetRunsTheChosenTile()
{
    QVERIFY(open());
    QStringList offered;
    QString header;
    // The callback writes to locals by reference, which works because the sheet is answered within
    // the run below, while both still exist.
    dialog_answer::whenShown<CcActionSheet>([&offered, &header](CcActionSheet *sheet) {
        header = sheet->titleLabel()->text();
        for (QPushButton *b : sheet->tileButtons())
            offered << b->text();
        // A tile's button is found by the enum's integer value written as text.
        QTest::mouseClick(sheet->tileButton(QString::number(int(Tile::reverseCashCleared))), Qt::LeftButton);
    });
    TestApp::run(m_controller->showActions(chequeRow(R"({"id":41,"status":1})")));
    // The row has no cheque number, so the 41 in the header can only be its id.
    QCOMPARE(header, QStringLiteral("Voucher number 41 \u00b7 Passed"));
    QCOMPARE(offered, (QStringList{"Open voucher", "Reverse cash cleared", "History"}));
    QCOMPARE(m_app->server.requests("PATCH", api(QStringLiteral("/receive-cheques/change-status/cash-cleared")))
                 .first().json().toObject(),
             jsonOf(R"({"receiveChequeId":41,"isReversal":true})"));

    // Dismissed: nothing runs; a row without id opens no sheet.
    dialog_answer::whenShown<CcActionSheet>([](CcActionSheet *sheet) { QTest::keyClick(sheet, Qt::Key_Escape); });
    TestApp::run(m_controller->showActions(chequeRow(R"({"id":41,"status":0})")));
    // No answer is prepared for this row, so if a sheet did open, nothing here would close it.
    TestApp::run(m_controller->showActions(chequeRow(R"({"status":0})")));
    // The single change is the one from the first part; neither of the last two calls added
    // another.
    QCOMPARE(patchCount(), 1);
}

void TstChecksReceived::historyShowsEntries()
{
    // The entries mix both spellings of the time and state keys, with underscores and in camel
    // case, and both must be read. The last has no time at all and a state without a name.
    m_app->server.setRoute("GET", api(QStringLiteral("/receive-cheques/41/history")),
                           FakeReply::json(QJsonArray{
                               QJsonObject{{"remark", "Received"}, {"status_datetime", "2025-03-01T10:20:00"},
                                           {"cheque_status", 0}},
                               QJsonObject{{"remark", "Cleared"}, {"statusDatetime", "03-02"}, {"chequeStatus", 1}},
                               QJsonObject{{"remark", "Odd"}, {"chequeStatus", 9}}}));
    QVERIFY(open());
    QList<RecordCard> rows;
    dialog_answer::whenShown<CcHistorySheet>([&rows](CcHistorySheet *sheet) {
        // The cards are copied out while the sheet is open, as nothing may be read from it once
        // Escape has closed it.
        for (int i = 0; i < sheet->listArea()->cards()->rowCount(); ++i)
            rows << sheet->listArea()->cards()->card(i);
        QTest::keyClick(sheet, Qt::Key_Escape);
    });
    TestApp::run(m_controller->showHistory(chequeRow(R"({"id":41})")));
    QCOMPARE(m_app->server.count("GET", api(QStringLiteral("/receive-cheques/41/history"))), 1);
    QCOMPARE(rows.size(), 3);
    QCOMPARE(rows[0].title, QStringLiteral("Received"));
    // The time is cut to its first ten characters, which leaves the date; the shorter "03-02" of
    // the next entry stays whole.
    QCOMPARE(rows[0].subtitle, QStringLiteral("2025-03-01"));
    QCOMPARE(rows[0].amount, QStringLiteral("Pending"));
    QCOMPARE(rows[1].subtitle, QStringLiteral("03-02"));
    QCOMPARE(rows[1].amount, QStringLiteral("Passed"));
    QCOMPARE(rows[2].subtitle, QString());
    // A state without a name is shown as its number, as in the register's rows.
    QCOMPARE(rows[2].amount, QStringLiteral("9"));

    // A row without id asks nothing.
    const int asked = int(m_app->server.requests().size());
    TestApp::run(m_controller->showHistory(chequeRow(R"({"number":"5"})")));
    QCOMPARE(m_app->server.requests().size(), asked);
}

// The sheet opens even though the history cannot be read, and shows the server's message in place
// of the entries.
void TstChecksReceived::failedHistoryShowsItsMessage()
{
    m_app->server.setRoute("GET", api(QStringLiteral("/receive-cheques/41/history")),
                           jsonText(R"({"message":"History is archived"})", 404));
    QVERIFY(open());
    QString error;
    bool errorShown = false;
    dialog_answer::whenShown<CcHistorySheet>([&error, &errorShown](CcHistorySheet *sheet) {
        error = sheet->listArea()->errorLabel()->text();
        // The label could hold the text while another page is in front, so the test also checks
        // that it is the widget being shown.
        errorShown = sheet->listArea()->currentWidget() == sheet->listArea()->errorLabel();
        QTest::keyClick(sheet, Qt::Key_Escape);
    });
    TestApp::run(m_controller->showHistory(chequeRow(R"({"id":41})")));
    QCOMPARE(error, QStringLiteral("History is archived"));
    QVERIFY(errorShown);
}

QTEST_MAIN(TstChecksReceived)
#include "presentation/widgets/list/record_cards_model.h"
#include "presentation/widgets/list/record_list_area.h"
#include "tst_checks_received.moc"
