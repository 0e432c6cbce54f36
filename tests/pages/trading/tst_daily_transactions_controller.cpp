// The daily-transactions register's controller over the real HTTP stack and
// the fake server, with a fixed today: dates, saved state, search body,
// grouping and nets, presets, lookups, opening and exports.

#include "core/container/get_it.h"
#include "core/navigation/router.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/trading/daily_transactions/list_of_daily_transactions_controller.h"
#include "presentation/route_names/trading_route_names.h"
#include "presentation/widgets/page/permission_gate.h"
#include "presentation/widgets/overlays/snack_bar_host.h"
#include "presentation/widgets/fields/text_controller.h"
#include "presentation/widgets/utils.h"
#include "test_app.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

namespace {
// Tests the register's controller without its page: what it reads at start, what it sends when
// searching and exporting, and how it turns the rows into nets and groups. The app, the router
// with stub pages and the fixed clock are set up once, while server replies, saved state and the
// snack bar spy are renewed before a test. A test prepares replies and stored state first, then
// calls start(), which also triggers the first search. For that reason several request counts
// below begin at 1. Results are read from the controller, the recorded requests, the router and
// the snack bar texts.
const QString kSearch = QStringLiteral("/sale-buys/search/daily-transactions");
// A day in mid-month and mid-week, so that the today, week and month presets have different first
// days.
const QDate kToday(2024, 5, 15);

using Controller = ListOfDailyTransactionsController;
} // namespace

// The app and the root widget last for the whole run, while the controller and the spy belong to a
// single test.
class TstDailyTransactionsController : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QStringLiteral("en_US")));
        m_app = std::make_unique<TestApp>();
        new QVBoxLayout(&m_root);
        m_root.resize(600, 400);
        m_root.show();
        Utils::installSnackBarHost(&m_root);
        // openTrade() is judged by the route and the arguments it leaves in the router, so empty
        // widgets are enough as pages.
        QList<RouteEntry> stubs;
        for (const QString &name : {TradingRoutes::buySell, TradingRoutes::cashBuySell, TradingRoutes::doubleBuySell})
            stubs << RouteEntry{name, []() -> QWidget * { return new QWidget; }};
        Router::instance().setRoutes(stubs);
        Router::instance().attach(&m_root);
        // The clock is set on the class, not on a controller, so it holds for every controller
        // made here and has to be taken away in cleanupTestCase().
        RegisterController::setClock([] { return kToday; });
    }
    void init()
    {
        // Comes before the routes below are set, so the test starts from these replies and from
        // fresh request counts.
        m_app->server.reset();
        m_app->signIn();
        Utils::resetForTest();
        // The lookup that openTrade() installs refers to a list local to that test, so it must be
        // gone before another test asks for a level.
        PermissionGate::setLevelLookup({});
        // Without this, filters saved by one test or data row would be read by the next, and the
        // rows that expect today's date would fail.
        m_app->plugins.settings->values.remove(QString::fromLatin1(Controller::kStateKey));
        m_app->plugins.shareSheet->calls.clear();
        FakeServer &s = m_app->server;
        s.setRoute("GET", api("/ac-tables"), FakeReply::json(QJsonArray{QJsonObject{{"id", 31}, {"name", "Karim"}}}));
        s.setRoute("GET", api("/currencies"),
                   FakeReply::json(QJsonArray{QJsonObject{{"id", 2}, {"symbol", "USD"}},
                                              QJsonObject{{"id", 3}, {"symbol", "EUR"}}}));
        s.setRoute("GET", api("/branches/users"), FakeReply::json(QJsonArray{}));
        s.setRoute("GET", api("/discounts"), FakeReply::json(QJsonArray{}));
        // start() searches at once, so the search path needs a reply even in tests that do not
        // care about rows.
        serveRows(QJsonArray{});
        // A new spy starts empty, so the texts a test sees are its own.
        m_snacks = std::make_unique<QSignalSpy>(SnackBarHost::instance(), &SnackBarHost::shown);
    }
    void cleanup()
    {
        m_controller.reset();
        // Empties the router, since openTrade() expects an empty current route when nothing was
        // opened.
        Router::instance().clear();
    }
    void cleanupTestCase()
    {
        RegisterController::setClock({});
        m_app.reset();
    }

    void startDates_data();
    void startDates();
    void groupsGatherEveryCode_data();
    void groupsGatherEveryCode();
    void saveThenReopenRestoresEveryFilter();
    void savedStateReadsOnlyWhatItMayTake_data();
    void savedStateReadsOnlyWhatItMayTake();
    void searchBodyHasTheFourteenKeys_data();
    void searchBodyHasTheFourteenKeys();
    void exportSendsUnsearchedValues_data();
    void exportSendsUnsearchedValues();
    void failedExportWarns();
    void netsAndGroups();
    void figuresOfEveryKind_data();
    void figuresOfEveryKind();
    void rateAndLabels();
    void openTrade_data();
    void openTrade();
    void presetsSetDatesWithoutSearch_data();
    void presetsSetDatesWithoutSearch();
    void usersAndGroupsLookups();
    void staleSearchIsDropped();
    void failedSearchEmptiesRows();

private:
    // Replaces the search reply for the requests that follow. Tests call it before start() to fill
    // the first list, or later to change what the next search gets.
    void serveRows(const QJsonArray &rows)
    {
        m_app->server.setRoute("POST", api(kSearch), FakeReply::json(rows));
    }
    // Makes a controller, runs its start-up and waits for loading to end. It returns null on a
    // timeout, so callers check the pointer first. A second call destroys the controller of the
    // first, after which pointers to that one must not be used.
    Controller *start(const QVariantMap &arguments = {})
    {
        m_controller = std::make_unique<Controller>(arguments);
        m_controller->onInit();
        if (!QTest::qWaitFor([this] { return !m_controller->loading(); }))
            return nullptr;
        return m_controller.get();
    }
    // The latest body sent to the path, which matters because start() has already sent one search.
    // With nothing sent the object is empty; its values are then undefined, which differs from
    // null, so checks for null fail too.
    QJsonObject lastBody(const QString &path) const
    {
        const QList<RecordedRequest> sent = m_app->server.requests("POST", api(path));
        return sent.isEmpty() ? QJsonObject() : sent.last().json().toObject();
    }
    QStringList snacks() const
    {
        QStringList out;
        for (const QList<QVariant> &call : *m_snacks)
            out << call.first().toString();
        return out;
    }
    // Writes the state where the controller reads it at start-up, so it has to be called before
    // start().
    void saveState(const QJsonObject &state)
    {
        m_app->plugins.settings->values.insert(QString::fromLatin1(Controller::kStateKey),
                                               QString::fromUtf8(QJsonDocument(state).toJson()));
    }

    std::unique_ptr<TestApp> m_app;
    QWidget m_root;
    std::unique_ptr<Controller> m_controller;
    std::unique_ptr<QSignalSpy> m_snacks;
};

// Dates given as arguments go before saved ones, and saved ones before today. One given date fills
// both ends of the range: with fromDate 2024-03-01 alone, the saved end 2024-01-31 is not mixed
// in. Texts are trimmed, and null or blank ones count as not given.
void TstDailyTransactionsController::startDates_data()
{
    QTest::addColumn<QVariantMap>("arguments");
    QTest::addColumn<bool>("saved");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::newRow("nothing: today") << QVariantMap() << false << "2024-05-15" << "2024-05-15";
    QTest::newRow("saved dates") << QVariantMap() << true << "2024-01-01" << "2024-01-31";
    QTest::newRow("fromDate only wins over saved")
        << QVariantMap{{"fromDate", "2024-03-01"}} << true << "2024-03-01" << "2024-03-01";
    QTest::newRow("toDate only") << QVariantMap{{"toDate", " 2024-04-02 "}} << false << "2024-04-02" << "2024-04-02";
    QTest::newRow("null fromDate falls back")
        << QVariantMap{{"fromDate", QVariant::fromValue(nullptr)}, {"toDate", "2024-04-09"}} << false << "2024-04-09"
        << "2024-04-09";
    QTest::newRow("both") << QVariantMap{{"fromDate", "2024-02-01"}, {"toDate", "2024-02-10"}} << true << "2024-02-01"
                          << "2024-02-10";
    QTest::newRow("empty texts keep today") << QVariantMap{{"fromDate", ""}, {"toDate", " "}} << false << "2024-05-15"
                                            << "2024-05-15";
}

void TstDailyTransactionsController::startDates()
{
    QFETCH(QVariantMap, arguments);
    QFETCH(bool, saved);
    QFETCH(QString, from);
    QFETCH(QString, to);
    if (saved)
        saveState(QJsonObject{{"filters", QJsonObject{{"fromDate", "2024-01-01"}, {"toDate", "2024-01-31"}}}});
    Controller *c = start(arguments);
    QVERIFY(c);
    QCOMPARE(c->fromDate(), from);
    QCOMPARE(c->toDate(), to);
    // The first search asks for the range it shows.
    QCOMPARE(lastBody(kSearch).value("fromDate").toString(), from);
    QCOMPARE(lastBody(kSearch).value("toDate").toString(), to);
}

void TstDailyTransactionsController::saveThenReopenRestoresEveryFilter()
{
    // Three filters are stored beforehand and cleared below. If a save left out cleared fields or
    // merged them into the old state, 2, 31 and 3 would return.
    saveState(QJsonObject{{"filters", QJsonObject{{"cry", 2}, {"aid", 31}, {"payType", 3}}}});
    Controller *c = start();
    QVERIFY(c);
    QCOMPARE(c->cry(), 2);
    // Cleared fields are saved as cleared.
    c->setCry(std::nullopt);
    c->setAid(std::nullopt);
    c->setPayType(std::nullopt);
    c->setFromDate("2024-04-01");
    c->setToDate("2024-04-30");
    c->setAgainstCry(3);
    // 0 is a real choice here and differs from the default 2, so it shows that a zero is not taken
    // for a missing value.
    c->setTradeType(0);
    c->setUserId(8);
    c->setGroupId(4);
    c->setReceiveType(6);
    // Typed with spaces and a group separator; it has to come back as the plain "1000".
    c->minAgainstText()->setText(" 1,000 ");
    c->maxAgainstText()->setText("5000");
    c->remarkText()->setText("cash desk");
    c->setHideRemittanceRelated(true);
    c->setGroupBasis("againstCry");
    c->setHideRateOne(true);
    c->setShowSubtotals(false);
    c->saveDefaultState();
    // The save finishes later, so the test waits for its message before it opens a second
    // controller on the stored state.
    QTRY_VERIFY(snacks().contains(AppLocalizations::of().dtStateSaved()));

    // This destroys the first controller, so c is not used from here on.
    Controller *again = start();
    QVERIFY(again);
    QCOMPARE(again->fromDate(), QString("2024-04-01"));
    QCOMPARE(again->toDate(), QString("2024-04-30"));
    QCOMPARE(again->cry(), std::nullopt);
    QCOMPARE(again->aid(), std::nullopt);
    QCOMPARE(again->payType(), std::nullopt);
    QCOMPARE(again->againstCry(), 3);
    QCOMPARE(again->tradeType(), 0);
    QCOMPARE(again->userId(), 8);
    QCOMPARE(again->groupId(), 4);
    QCOMPARE(again->receiveType(), 6);
    QCOMPARE(again->minAgainstText()->text(), QString("1000"));
    QCOMPARE(again->maxAgainstText()->text(), QString("5000"));
    QCOMPARE(again->remarkText()->text(), QString("cash desk"));
    QVERIFY(again->hideRemittanceRelated());
    QCOMPARE(again->groupBasis(), QString("againstCry"));
    QVERIFY(again->hideRateOne());
    QVERIFY(!again->showSubtotals());
}

// The defaults are basis "cry", subtotals on and trade type 2, and a stored part that cannot be
// used leaves its default alone. The basis "user" is not accepted, while " againstCry " is after
// trimming. The text "false" does not count as a flag, yet the text "1" is read as trade type 1.
// Unusable filters do not spoil the rest: showSubtotals beside them is still read.
void TstDailyTransactionsController::savedStateReadsOnlyWhatItMayTake_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("basis");
    QTest::addColumn<bool>("subtotals");
    QTest::addColumn<int>("tradeType");
    QTest::newRow("unknown basis kept") << R"({"groupBasis":"user"})" << "cry" << true << 2;
    QTest::newRow("counter basis") << R"({"groupBasis":" againstCry "})" << "againstCry" << true << 2;
    QTest::newRow("text false is no flag") << R"({"showSubtotals":"false"})" << "cry" << true << 2;
    QTest::newRow("flag false") << R"({"showSubtotals":false})" << "cry" << false << 2;
    QTest::newRow("not json") << "{oops" << "cry" << true << 2;
    QTest::newRow("not an object") << "[1,2]" << "cry" << true << 2;
    QTest::newRow("filters not an object") << R"({"filters":[1],"showSubtotals":false})" << "cry" << false << 2;
    QTest::newRow("trade type text") << R"({"filters":{"tradeType":"1"}})" << "cry" << true << 1;
    QTest::newRow("trade type missing") << R"({"filters":{}})" << "cry" << true << 2;
}

void TstDailyTransactionsController::savedStateReadsOnlyWhatItMayTake()
{
    QFETCH(QString, stored);
    QFETCH(QString, basis);
    QFETCH(bool, subtotals);
    QFETCH(int, tradeType);
    // Stored as raw text and not through saveState(), because some rows are not JSON objects or
    // not JSON at all.
    m_app->plugins.settings->values.insert(QString::fromLatin1(Controller::kStateKey), stored);
    Controller *c = start();
    QVERIFY(c);
    QCOMPARE(c->groupBasis(), basis);
    QCOMPARE(c->showSubtotals(), subtotals);
    QCOMPARE(c->tradeType(), tradeType);
    // Stored text that cannot be read is passed over without a message.
    QVERIFY(snacks().isEmpty());
}

// A group separator is dropped, so "1,250" is sent as the number 1250. Text that is not one
// number, such as "1.2.3", is sent as null, and so are empty and blank fields, which must not turn
// into a limit of 0.
void TstDailyTransactionsController::searchBodyHasTheFourteenKeys_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QJsonValue>("sent");
    QTest::newRow("decimal") << "1250.5" << QJsonValue(1250.5);
    QTest::newRow("grouped") << "1,250" << QJsonValue(1250);
    QTest::newRow("several points") << "1.2.3" << QJsonValue(QJsonValue::Null);
    QTest::newRow("empty") << "" << QJsonValue(QJsonValue::Null);
    QTest::newRow("blank") << "  " << QJsonValue(QJsonValue::Null);
}

void TstDailyTransactionsController::searchBodyHasTheFourteenKeys()
{
    QFETCH(QString, typed);
    QFETCH(QJsonValue, sent);
    Controller *c = start();
    QVERIFY(c);
    c->minAgainstText()->setText(typed);
    c->remarkText()->setText("  ");
    c->setCry(2);
    // This is the second search, after the one made by start(), and lastBody() reads this later
    // one.
    TestApp::run(c->search());
    const QJsonObject body = lastBody(kSearch);
    QStringList keys = body.keys();
    QStringList expected{"fromDate", "toDate", "cry", "againstCry", "tradeType", "aid", "userId",
                         "groupId", "payType", "receiveType", "minAgainstAmount", "maxAgainstAmount",
                         "remark", "hideRemittanceRelated"};
    // Filters without a value are sent as null and not left out, so the count stays 14 however few
    // are set.
    QCOMPARE(keys.size(), 14);
    // Both lists are sorted because the order of keys in a JSON object has no meaning.
    keys.sort();
    expected.sort();
    QCOMPARE(keys, expected);
    QCOMPARE(body.value("minAgainstAmount"), sent);
    QCOMPARE(body.value("maxAgainstAmount"), QJsonValue(QJsonValue::Null));
    QCOMPARE(body.value("remark"), QJsonValue(QJsonValue::Null));
    QCOMPARE(body.value("cry"), QJsonValue(2));
    QCOMPARE(body.value("aid"), QJsonValue(QJsonValue::Null));
    // Not touched in this test: 2 is what the controller sends when no trade type was chosen.
    QCOMPARE(body.value("tradeType"), QJsonValue(2));
    QCOMPARE(body.value("hideRemittanceRelated"), QJsonValue(false));
}

// Format 0 must give a spreadsheet file and format 1 a PDF.
void TstDailyTransactionsController::exportSendsUnsearchedValues_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("extension");
    QTest::newRow("spreadsheet") << 0 << ".xlsx";
    QTest::newRow("pdf") << 1 << ".pdf";
}

void TstDailyTransactionsController::exportSendsUnsearchedValues()
{
    QFETCH(int, format);
    QFETCH(QString, extension);
    m_app->server.setRoute("POST", api("/exports/daily-trades"), FakeReply::raw(format == 1 ? "%PDF-1.4 bytes" : "PK-bytes", 200, "application/octet-stream"));
    Controller *c = start();
    QVERIFY(c);
    // Both filters are changed after the first search and no other search is run, so the export
    // can find these values only in the current fields.
    c->remarkText()->setText("later");
    c->setTradeType(1);
    TestApp::run(c->exportList(format));
    const QList<RecordedRequest> sent = m_app->server.requests("POST", api("/exports/daily-trades"));
    QCOMPARE(sent.size(), 1);
    // The format travels in the query, the filters in the body.
    QCOMPARE(sent.first().query.queryItemValue("format"), QString::number(format));
    QCOMPARE(sent.first().json().toObject().value("remark").toString(), QString("later"));
    QCOMPARE(sent.first().json().toObject().value("tradeType").toInt(), 1);
    // The last search still has no remark, which shows that the export did not search on the way.
    QCOMPARE(lastBody(kSearch).value("remark"), QJsonValue(QJsonValue::Null));
    QVERIFY(!c->exporting());
    QCOMPARE(m_app->plugins.shareSheet->calls.size(), 1);
    const QString file = QFileInfo(m_app->plugins.shareSheet->calls.first().paths.value(0)).fileName();
    // The backslash before the extension escapes its dot, giving for example \.pdf at the end of
    // the pattern. The name needs exactly thirteen digits between the fixed part and the
    // extension.
    QVERIFY2(QRegularExpression("^daily_transactions_\\d{13}\\" + extension + "$").match(file).hasMatch(),
             qPrintable(file));
    QTRY_VERIFY(snacks().contains(AppLocalizations::of().dcExported()));
}

void TstDailyTransactionsController::failedExportWarns()
{
    // After a failed export the busy flag must be cleared again, nothing may reach the share
    // sheet, and the user gets a warning.
    m_app->server.setRoute("POST", api("/exports/daily-trades"), FakeReply::raw("no", 500));
    Controller *c = start();
    QVERIFY(c);
    TestApp::run(c->exportList(0));
    QVERIFY(!c->exporting());
    QVERIFY(m_app->plugins.shareSheet->calls.isEmpty());
    QTRY_VERIFY(snacks().contains(AppLocalizations::of().dcExportFailed()));
}

void TstDailyTransactionsController::netsAndGroups()
{
    // Buys add to the nets and other trades subtract, and a row without a trade type, like the
    // third, counts as no buy. Amount: 1000 - 400 - 50 = 550. Against: 10 - 3 = 7, as the third
    // row has no figure. Base: baseMount is used when present, otherwise baseAmount, so 70 - 5 - 9
    // = 56. Figures may be numbers or texts with separators.
    serveRows(QJsonArray{
        QJsonObject{{"id", 1}, {"tradeType", 1}, {"crySymbol", "USD"}, {"amount", "1,000"}, {"againstCry", "IRR"},
                    {"againstAmount", 10}, {"baseMount", QJsonValue::Null}, {"baseAmount", 70}},
        QJsonObject{{"id", 2}, {"tradeType", 0}, {"crySymbol", ""}, {"amount", 400}, {"againstCry", "USD"},
                    {"againstAmount", "3"}, {"baseMount", 5}},
        QJsonObject{{"id", 3}, {"crySymbol", " EUR "}, {"amount", 50}, {"againstCry", "IRR"}, {"baseAmount", 9}},
    });
    Controller *c = start();
    QVERIFY(c);
    QCOMPARE(c->rows().size(), 3);
    const DtNets grand = c->grandNets();
    QCOMPARE(grand.amount.value(), 550.0);
    QCOMPARE(grand.against.value(), 7.0);
    QCOMPARE(grand.base.value(), 70.0 - 5.0 - 9.0);

    QStringList keys;
    for (const DtGroup &group : c->grouped())
        keys << group.key;
    // Groups are sorted by key. " EUR " is trimmed, and the row with an empty symbol goes under
    // the dash, which sorts after the Latin letters.
    QCOMPARE(keys, (QStringList{"EUR", "USD", "\u2014"}));
    QCOMPARE(c->grouped().at(1).nets.base.value(), 70.0);
    // A group holds positions in rows(), not ids: position 1 is the trade with id 2.
    QCOMPARE(c->grouped().at(2).rows, QList<int>{1});

    c->setGroupBasis("againstCry");
    keys.clear();
    for (const DtGroup &group : c->grouped())
        keys << group.key;
    QCOMPARE(keys, (QStringList{"IRR", "USD"}));
    QCOMPARE(c->grouped().at(0).rows, (QList<int>{0, 2}));
    // Changing the basis regroups the rows already held. The one request is that of start().
    QCOMPARE(m_app->server.count("POST", api(kSearch)), 1);

    // A collapsed group opens again with the next answer.
    c->toggleGroup("IRR");
    QVERIFY(c->isCollapsed("IRR"));
    TestApp::run(c->search());
    QVERIFY(c->collapsedGroups().isEmpty());
}

// numberOf() takes numbers and trimmed texts with separators, and gives 0 for what it cannot read.
// isBuy() is true just when that number is 1. The flag true therefore gives 0 and is no buy,
// although a plain conversion of it to a number would give 1.
void TstDailyTransactionsController::figuresOfEveryKind_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<double>("number");
    QTest::addColumn<bool>("buy");
    QTest::newRow("decimal") << QVariant(2.5) << 2.5 << false;
    QTest::newRow("whole decimal one") << QVariant(1.0) << 1.0 << true;
    QTest::newRow("long") << QVariant(qlonglong(1)) << 1.0 << true;
    QTest::newRow("int") << QVariant(-7) << -7.0 << false;
    QTest::newRow("grouped text") << QVariant(QStringLiteral("1,250.5")) << 1250.5 << false;
    QTest::newRow("text one") << QVariant(QStringLiteral(" 1 ")) << 1.0 << true;
    QTest::newRow("flag") << QVariant(true) << 0.0 << false;
    // This variant is valid and holds a null pointer, unlike the next row's, which is invalid and
    // stands for an absent key.
    QTest::newRow("null") << QVariant::fromValue(nullptr) << 0.0 << false;
    QTest::newRow("missing") << QVariant() << 0.0 << false;
    QTest::newRow("not a number") << QVariant(QStringLiteral("abc")) << 0.0 << false;
}

void TstDailyTransactionsController::figuresOfEveryKind()
{
    QFETCH(QVariant, value);
    QFETCH(double, number);
    QFETCH(bool, buy);
    QCOMPARE(Controller::numberOf(value), number);
    // An invalid variant becomes a row without the key, so the case of a missing trade type is
    // tested as such.
    const QVariantMap row = value.isValid() ? QVariantMap{{"tradeType", value}} : QVariantMap{};
    QCOMPARE(Controller::isBuy(row), buy);
}

void TstDailyTransactionsController::rateAndLabels()
{
    Controller *c = start();
    QVERIFY(c);
    const auto rate = [c](const QVariant &value) { return c->displayRate(QVariantMap{{"rate", value}}); };
    QCOMPARE(rate(1), std::optional<QString>("1"));
    // With this on, a rate equal to 1 is hidden by value and not by spelling, so 1, 1.0 and the
    // text "1.0" give nothing, while 1.5 is still shown.
    c->setHideRateOne(true);
    QCOMPARE(rate(1), std::nullopt);
    QCOMPARE(rate(1.0), std::nullopt);
    QCOMPARE(rate("1.0"), std::nullopt);
    QCOMPARE(rate(1.5), std::optional<QString>("1.5"));
    QCOMPARE(rate(QVariant()), std::nullopt);

    const AppLocalizations &t = AppLocalizations::of();
    // A code without a label of its own is shown as its number, and no code as a dash. Code 0 does
    // have a receive label, so it is not treated as missing.
    QCOMPARE(Controller::payLabel(t, 9), QString("9"));
    QCOMPARE(Controller::payLabel(t, std::nullopt), QString("\u2014"));
    QCOMPARE(Controller::payLabel(t, 5), t.dtPay5());
    QCOMPARE(Controller::receiveLabel(t, 7), QString("7"));
    QCOMPARE(Controller::receiveLabel(t, 0), t.dtRecv0());

    // A row depends on another record when its remittance flag is set, which may be spelt
    // is_tt_remit or isTtRemit, or when refresnceType is not 0.
    QVERIFY(Controller::hasDependency(QVariantMap{{"is_tt_remit", true}}));
    QVERIFY(Controller::hasDependency(QVariantMap{{"refresnceType", 70}}));
    QVERIFY(!Controller::hasDependency(QVariantMap{{"refresnceType", 0}, {"isTtRemit", false}}));
}

// The type picks the page: 2 the cash one, 70 the double one, none the plain one. The number comes
// from regSanad or id, and may be text. Level 0 lets the trade open; level 1 refuses it. With no
// number there is nothing to open. An empty route in a row means that no page may open.
void TstDailyTransactionsController::openTrade_data()
{
    QTest::addColumn<QVariantMap>("row");
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("route");
    QTest::addColumn<qint64>("number");
    QTest::newRow("regSanad, no type") << QVariantMap{{"regSanad", 15}} << 0 << TradingRoutes::buySell << qint64(15);
    QTest::newRow("cash") << QVariantMap{{"id", 4}, {"regType", 2}} << 0 << TradingRoutes::cashBuySell << qint64(4);
    QTest::newRow("double") << QVariantMap{{"id", "9"}, {"regType", 70}} << 0 << TradingRoutes::doubleBuySell << qint64(9);
    QTest::newRow("no permission") << QVariantMap{{"id", 4}} << 1 << "" << qint64(0);
    QTest::newRow("no number") << QVariantMap{{"regType", 2}} << 0 << "" << qint64(0);
}

void TstDailyTransactionsController::openTrade()
{
    QFETCH(QVariantMap, row);
    QFETCH(int, level);
    QFETCH(QString, route);
    QFETCH(qint64, number);
    QStringList asked;
    // Records what was asked and answers with the row's level. It holds a reference to the local
    // list, so init() removes it before the next test.
    PermissionGate::setLevelLookup([&asked, level](const QString &resource, const QString &action) {
        asked << resource + "/" + action;
        return level;
    });
    Controller *c = start();
    QVERIFY(c);
    c->openTrade(row);
    // The names have to match as spelt here, since they are the keys under which the permission is
    // looked up.
    QVERIFY(asked.contains("listOfDailyTransactions/veiwTransactions"));
    QCOMPARE(Router::instance().currentRoute(), route);
    if (!route.isEmpty()) {
        QCOMPARE(Router::instance().arguments().value("number").toLongLong(), number);
        return;
    }
    const AppLocalizations &t = AppLocalizations::of();
    // Both refusals leave the route empty, so the message tells them apart: a level other than 0
    // gives the permission text, a row without a number the other one.
    QTRY_VERIFY(snacks().contains(level ? t.dtNoViewPermission() : t.trNoTrades()));
}

// The week is the last seven days with today included, 15 - 6 = 9, and not a calendar week. The
// month runs from its first day to today, not to its end. An unknown name leaves the dates as they
// were.
void TstDailyTransactionsController::presetsSetDatesWithoutSearch_data()
{
    QTest::addColumn<QString>("preset");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::newRow("today") << "today" << "2024-05-15" << "2024-05-15";
    QTest::newRow("week") << "week" << "2024-05-09" << "2024-05-15";
    QTest::newRow("month") << "month" << "2024-05-01" << "2024-05-15";
    QTest::newRow("unknown") << "year" << "2024-01-01" << "2024-01-02";
}

void TstDailyTransactionsController::presetsSetDatesWithoutSearch()
{
    QFETCH(QString, preset);
    QFETCH(QString, from);
    QFETCH(QString, to);
    // These dates match no preset, so one that failed to set them would be seen.
    Controller *c = start({{"fromDate", "2024-01-01"}, {"toDate", "2024-01-02"}});
    QVERIFY(c);
    c->applyPreset(preset);
    QCOMPARE(c->fromDate(), from);
    QCOMPARE(c->toDate(), to);
    // Still the single search of start(): choosing a preset fills the dates and sends nothing.
    QCOMPARE(m_app->server.count("POST", api(kSearch)), 1);
}

void TstDailyTransactionsController::usersAndGroupsLookups()
{
    // The id is taken from "id" or "userid", also as text, and the name from "fullName" or
    // "loginname". Entries with id 0 are dropped, so two of three remain.
    m_app->server.setRoute("GET", api("/branches/users"),
                           FakeReply::json(QJsonArray{QJsonObject{{"id", 5}, {"fullName", "Sara"}},
                                                      QJsonObject{{"userid", "6"}, {"loginname", "reza"}},
                                                      QJsonObject{{"id", 0}, {"fullName", "Nobody"}}}));
    // A group with a blank name and no display name is shown by its id, "#7", so it can still be
    // told apart in the list. Id 0 is dropped here too.
    m_app->server.setRoute("GET", api("/discounts"),
                           FakeReply::json(QJsonArray{QJsonObject{{"id", 7}, {"name", " "}},
                                                      QJsonObject{{"id", 8}, {"displayName", "Gold"}},
                                                      QJsonObject{{"id", 0}, {"name", "Zero"}}}));
    Controller *c = start();
    QVERIFY(c);
    QCOMPARE(c->users().size(), 2);
    QCOMPARE(c->users().at(0), (LookupItem{5, "Sara"}));
    QCOMPARE(c->users().at(1), (LookupItem{6, "reza"}));
    QCOMPARE(c->groups().size(), 2);
    QCOMPARE(c->groups().at(0), (LookupItem{7, "#7"}));
    QCOMPARE(c->groups().at(1), (LookupItem{8, "Gold"}));
    QCOMPARE(c->currencies().at(0), (LookupItem{2, "USD"}));
    c->setCry(3);
    c->setHideRemittanceRelated(true);
    const AppLocalizations &t = AppLocalizations::of();
    // Just the end of the summary is compared. It joins its parts with a middle dot and names the
    // currency by symbol, EUR for id 3.
    QVERIFY(c->filterSummary(t).endsWith(t.dtBoth() + " \u00B7 EUR \u00B7 " + t.dtHideRemittance()));
}

// Two searches overlap and the earlier one is answered last. Its rows must not replace those of
// the later search, nor may its end disturb the searching flag.
void TstDailyTransactionsController::staleSearchIsDropped()
{
    Controller *c = start();
    QVERIFY(c);
    serveRows(QJsonArray{QJsonObject{{"id", 1}, {"crySymbol", "OLD"}}});
    FakeHold hold = m_app->server.hold("POST", api(kSearch));
    auto first = c->search();
    // The first request must be held at the server before the reply is changed and the second
    // search begins, or the two would not overlap in this order.
    QTRY_COMPARE(hold.caught(), 1);
    serveRows(QJsonArray{QJsonObject{{"id", 2}, {"crySymbol", "NEW"}}});
    TestApp::run(c->search());
    // The newer search alone decides the flag: it is off although the first request is still being
    // held.
    QVERIFY(!c->searching());
    QCOMPARE(c->rows().size(), 1);
    QCOMPARE(c->rows().first().value("id").toInt(), 2);
    // Set up before the release, so the late reply cannot slip by unseen. Waiting for it makes
    // sure the old answer has reached the client before the rows are checked again.
    ClientReplyWatch watch(TestApp::network());
    hold.release();
    QVERIFY(watch.waitFor(api(kSearch)));
    TestApp::run(std::move(first));
    QCOMPARE(c->rows().first().value("id").toInt(), 2);
    QCOMPARE(c->grouped().first().key, QString("NEW"));
    QVERIFY(!c->searching());
}

void TstDailyTransactionsController::failedSearchEmptiesRows()
{
    // One row is loaded first, so that the emptying after the failure can be seen.
    serveRows(QJsonArray{QJsonObject{{"id", 1}}});
    Controller *c = start();
    QVERIFY(c);
    QCOMPARE(c->rows().size(), 1);
    m_app->server.setRoute("POST", api(kSearch), FakeReply::json(QJsonObject{{"message", "Closed period"}}, 400));
    TestApp::run(c->search());
    // The server's own message is kept in error(), and no snack bar repeats it.
    QCOMPARE(c->error(), QString("Closed period"));
    QVERIFY(c->rows().isEmpty());
    QVERIFY(c->grouped().isEmpty());
    QVERIFY(snacks().isEmpty());
}

// The sizes run from a single group to 45 codes of 3 rows, 135 rows in all, the last row being
// meant to go past the number of codes that are compared one by one.
void TstDailyTransactionsController::groupsGatherEveryCode_data()
{
    QTest::addColumn<int>("codes");
    QTest::addColumn<int>("rowsPerCode");
    QTest::addColumn<bool>("interleaved");
    QTest::newRow("one code") << 1 << 5 << false;
    QTest::newRow("a few, in runs") << 4 << 3 << false;
    QTest::newRow("a few, interleaved") << 4 << 3 << true;
    QTest::newRow("more codes than are compared one by one") << 45 << 3 << true;
}

// Each code's rows land in its group, in server order, with their nets,
// however many codes there are and however their rows are mixed.
void TstDailyTransactionsController::groupsGatherEveryCode()
{
    QFETCH(int, codes);
    QFETCH(int, rowsPerCode);
    QFETCH(bool, interleaved);
    QList<DtTradeFacts> facts;
    // The same nets serve for every trade, with a different figure for each sum, so mixed-up sums
    // would show. Three rows per code give 3 for the amount and 9 for the base.
    DtNets one;
    one.amount += 1.0;
    one.against += 2.0;
    one.base += 3.0;
    for (int n = 0; n < codes * rowsPerCode; ++n) {
        // With 4 codes of 3 rows, n = 4 gives code 4 % 4 = 0 when interleaved and 4 / 3 = 1 in
        // runs. Both ways give each code the same number of rows.
        const int code = interleaved ? n % codes : n / rowsPerCode;
        // Code 0 has no text: its group is the dash.
        facts.append(DtTradeFacts{code == 0 ? QString() : QStringLiteral("C%1").arg(code, 2, 10, QLatin1Char('0')),
                                  QString(), one});
    }
    // Grouping is called directly on prepared facts, so this test needs no controller and no
    // server reply.
    const QList<DtGroup> groups = Controller::groupFacts(facts, QStringLiteral("cry"));
    QCOMPARE(groups.size(), codes);
    QSet<QString> keys;
    for (const DtGroup &group : groups) {
        keys.insert(group.key);
        QCOMPARE(group.rows.size(), rowsPerCode);
        // Rows are positions in the input, so rising numbers mean that the server's order is kept
        // inside the group.
        QVERIFY(std::is_sorted(group.rows.cbegin(), group.rows.cend()));
        for (int row : group.rows) {
            const QString code = facts.at(row).cry;
            QCOMPARE(code.isEmpty() ? QStringLiteral("\u2014") : code, group.key);
        }
        QCOMPARE(group.nets.amount.value(), 1.0 * rowsPerCode);
        QCOMPARE(group.nets.base.value(), 3.0 * rowsPerCode);
    }
    // As the number of groups equals the number of codes, this many different keys means that no
    // code was split over two groups.
    QCOMPARE(keys.size(), codes);
    QVERIFY(std::is_sorted(groups.cbegin(), groups.cend(),
                           [](const DtGroup &a, const DtGroup &b) { return a.key < b.key; }));
}

QTEST_MAIN(TstDailyTransactionsController)
#include "tst_daily_transactions_controller.moc"
