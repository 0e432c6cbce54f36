/*
 * Checks how currency rows from the server become LookupItem values, and how those values drive
 * amount rounding, symbols and flag addresses; picker labels for accounts are checked too. A fake
 * server inside one shared TestApp answers the loads, while the formatting and lookup tests call
 * the functions directly on small lists built by hand. Table-driven tests take their inputs from
 * the matching _data slot, one run per row. Two pieces of state outlive a test body, the TestApp
 * and the default QLocale, so init puts the server, the sign-in and the locale back before each
 * run.
 */
#include "presentation/shared/debtors/debtors_shared.h"

#include "presentation/shared/lookups/lookups.h"
#include "test_app.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QTest>

#include <optional>

namespace {
using OptNum = std::optional<double>;
using OptInt = std::optional<qint64>;

const QString kCurrencies = QStringLiteral("/api/v1/currencies");

// Takes the text exactly as written, so a test can serve a bare array or an empty body, which the
// QJsonObject form used elsewhere cannot express.
FakeReply body(const char *json, int status = 200)
{
    return FakeReply::raw(json, status, "application/json");
}

// The defaults mean no digits given, not ignored and no flag, so currency(4, "EUR") is a currency
// that leaves its rounding to the fallback.
LookupItem currency(qint64 id, const char *label, OptInt roundTo = {}, bool ignore = false,
                           OptInt flagId = {})
{
    return LookupItem{id, QString::fromUtf8(label), roundTo, ignore, flagId};
}

// Each row carries one irregularity. Row 2 has a blank symbol, so the trimmed name becomes the
// label; its digits come as text under round_to, and its null flag_id gives way to FLAG_ID. The id
// "15" is accepted as text, while "x", a missing id, 0 and "1.5" drop the row. In the last row
// "two" is no number, so roundTo stays none, yet 1 counts as true and "7" as flag 7.
const char *kCurrencyRows = R"([
    {"id":1,"symbol":"USD","name":"Dollar","roundTo":2,"flagId":3},
    {"id":2,"symbol":"   ","name":" Afghani ","round_to":"0","flag_id":null,"FLAG_ID":12},
    {"id":"15","name":"Toman","roundToIgnore":"true"},
    {"id":"x","symbol":"BAD"},
    {"symbol":"NOID"},
    {"id":0,"symbol":"ZERO"},
    {"id":"1.5","symbol":"HALF"},
    {"id":4,"symbol":"EUR","roundTo":"two","roundToIgnore":1,"flagId":"7"}
])";

// What kCurrencyRows must map to: four of its eight rows survive, in server order. The order
// matters, since QList compares item by item and lookupsAndSymbols picks an entry by index.
const QList<LookupItem> kExpected{
    currency(1, "USD", 2, false, 3),
    currency(2, "Afghani", 0, false, 12),
    currency(15, "Toman", std::nullopt, true),
    currency(4, "EUR", std::nullopt, true, 7),
};
} // namespace

// QTest columns need types known to Qt's meta-type system. The macro has to stand at global scope,
// hence its place after the unnamed namespace closes.
Q_DECLARE_METATYPE(OptNum)
Q_DECLARE_METATYPE(OptInt)
Q_DECLARE_METATYPE(FakeReply)

class TestCurrencyLookups : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    // Qt Test calls this before each test function and again before each data row, so a row cannot
    // inherit routes or a locale from the one before.
    void init();
    void cleanupTestCase();

    void money_data();
    void money();
    void roundToOf_data();
    void roundToOf();
    void loadsAndMapsCurrencies_data();
    void loadsAndMapsCurrencies();
    void failuresGiveAnEmptyList_data();
    void failuresGiveAnEmptyList();
    void aFailedLoadIsNotRemembered();
    void lookupsAndSymbols();
    void flagAddress_data();
    void flagAddress();
    void accountLabel_data();
    void accountLabel();

private:
    // Built once in initTestCase and shared by all tests; only the state behind it is renewed
    // between runs.
    std::unique_ptr<TestApp> app;
};

void TestCurrencyLookups::initTestCase()
{
    app = std::make_unique<TestApp>();
}

void TestCurrencyLookups::init()
{
    app->server.reset();
    app->signIn();
    QLocale::setDefault(QLocale(QStringLiteral("en_US")));
}

void TestCurrencyLookups::cleanupTestCase()
{
    QLocale::setDefault(QLocale(QStringLiteral("en_US")));
    app.reset();
}

void TestCurrencyLookups::money_data()
{
    // The locale is a column because separators follow the default QLocale: 1234.5 reads 1,234.5
    // in en_US and 1.234,5 in tr_TR.
    QTest::addColumn<QString>("locale");
    QTest::addColumn<OptNum>("value");
    QTest::addColumn<OptInt>("roundTo");
    QTest::addColumn<QString>("expected");

    const QString en = QStringLiteral("en_US");
    QTest::newRow("null") << en << OptNum{} << OptInt{} << "0";
    QTest::newRow("null with digits") << en << OptNum{} << OptInt{4} << "0";
    QTest::newRow("grouped, own digits") << en << OptNum{1234.5} << OptInt{} << "1,234.5";
    // Without the currency's digits the figure keeps its own, up to 8: never rounded.
    QTest::newRow("own digits kept") << en << OptNum{0.12345} << OptInt{} << "0.12345";
    // Eight decimals is the ceiling even when no digits are given, so the ninth digit, 9, rounds
    // the eighth up from 8 to 9.
    QTest::newRow("own digits up to 8") << en << OptNum{0.123456789} << OptInt{} << "0.12345679";
    // roundTo is a maximum and not a fixed width: 2.5 with four digits is not padded to 2.5000.
    QTest::newRow("no trailing zeros") << en << OptNum{2.5} << OptInt{4} << "2.5";
    QTest::newRow("whole amount, no point") << en << OptNum{1200.0} << OptInt{2} << "1,200";
    QTest::newRow("roundTo 0 rounds") << en << OptNum{1234.56} << OptInt{0} << "1,235";
    QTest::newRow("roundTo 4") << en << OptNum{0.12345678} << OptInt{4} << "0.1235";
    // Digits are clamped to 0 to 8 before rounding. Here -1 becomes 0 and 7.6 turns into 8; a
    // negative value never rounds to tens or thousands.
    QTest::newRow("roundTo -1 acts as 0") << en << OptNum{7.6} << OptInt{-1} << "8";
    QTest::newRow("roundTo -3 acts as 0") << en << OptNum{1234.56} << OptInt{-3} << "1,235";
    QTest::newRow("roundTo 10 acts as 8") << en << OptNum{0.123456789012} << OptInt{10} << "0.12345679";
    QTest::newRow("roundTo 12 acts as 8") << en << OptNum{1.000000001} << OptInt{12} << "1";
    QTest::newRow("negative keeps its sign") << en << OptNum{-1234.5} << OptInt{2} << "-1,234.5";
    QTest::newRow("zero") << en << OptNum{0.0} << OptInt{3} << "0";
    QTest::newRow("Turkish separators") << QStringLiteral("tr_TR") << OptNum{1234.5} << OptInt{2} << "1.234,5";
    QTest::newRow("Turkish whole") << QStringLiteral("tr_TR") << OptNum{1000.0} << OptInt{2} << "1.000";
}

void TestCurrencyLookups::money()
{
    QFETCH(QString, locale);
    QFETCH(OptNum, value);
    QFETCH(OptInt, roundTo);
    QFETCH(QString, expected);
    // Left in place afterwards, because a failing QCOMPARE returns at once; init restores en_US
    // before the next run.
    QLocale::setDefault(QLocale(locale));
    QCOMPARE(moneyText(value, roundTo), expected);
}

void TestCurrencyLookups::roundToOf_data()
{
    QTest::addColumn<OptInt>("currencyId");
    QTest::addColumn<OptInt>("apiRoundTo");
    // The order of precedence is the record's own digits, then 6 for a currency flagged
    // roundToIgnore, then the currency's roundTo, then 2. Digits from either source are clamped to
    // 0 to 8, so a record's 10 gives 8 although currency 1 says 2.
    QTest::addColumn<int>("expected");

    // 1 has roundTo 2, 2 has 0, 15 is flagged roundToIgnore, 4 has no roundTo,
    // 9 has roundTo 3, 11 has roundTo 20.
    QTest::newRow("record's digits win") << OptInt{1} << OptInt{10} << 8;
    QTest::newRow("record's digits below 0") << OptInt{1} << OptInt{-1} << 0;
    QTest::newRow("record's digits without currency") << OptInt{} << OptInt{5} << 5;
    QTest::newRow("no currency id") << OptInt{} << OptInt{} << 2;
    QTest::newRow("unknown currency") << OptInt{99} << OptInt{} << 2;
    QTest::newRow("roundToIgnore beats roundTo 0") << OptInt{15} << OptInt{} << 6;
    QTest::newRow("without roundTo") << OptInt{4} << OptInt{} << 2;
    QTest::newRow("roundTo 0") << OptInt{2} << OptInt{} << 0;
    QTest::newRow("roundTo 3") << OptInt{9} << OptInt{} << 3;
    QTest::newRow("roundTo clamped to 8") << OptInt{11} << OptInt{} << 8;
}

void TestCurrencyLookups::roundToOf()
{
    QFETCH(OptInt, currencyId);
    QFETCH(OptInt, apiRoundTo);
    QFETCH(int, expected);
    // Currency 15 has both roundTo 0 and the ignore flag, so a result of 6 proves that the flag is
    // looked at first.
    const QList<LookupItem> currencies{
        currency(1, "USD", 2), currency(2, "AFN", 0), currency(15, "IRT", 0, true),
        currency(4, "EUR"),    currency(9, "KWD", 3), currency(11, "BTC", 20),
    };
    QCOMPARE(dcRoundToOf(currencies, currencyId, apiRoundTo), expected);
}

void TestCurrencyLookups::loadsAndMapsCurrencies_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::newRow("bare list") << QByteArray(kCurrencyRows);
    // The same rows inside an object must map to the same list, so the loader has to unwrap data
    // and items as well as accept a bare array.
    QTest::newRow("wrapped in data") << QByteArray("{\"data\":") + kCurrencyRows + "}";
    QTest::newRow("wrapped in items") << QByteArray("{\"items\":") + kCurrencyRows + "}";
}

void TestCurrencyLookups::loadsAndMapsCurrencies()
{
    QFETCH(QByteArray, json);
    app->server.setRoute("GET", kCurrencies, body(json.constData()));

    QCOMPARE(TestApp::run(Lookups::loadCurrencies()), kExpected);

    const QList<RecordedRequest> asked = app->server.requests("GET", kCurrencies);
    // Checked before first() is called: a failing QCOMPARE leaves the function, so first() is not
    // reached on an empty list.
    QCOMPARE(asked.size(), 1);
    QVERIFY(asked.first().query.isEmpty());
    QCOMPARE(asked.first().header("authorization"), QByteArray("Bearer A1"));
}

void TestCurrencyLookups::failuresGiveAnEmptyList_data()
{
    QTest::addColumn<FakeReply>("reply");
    QTest::newRow("server error") << FakeReply::json(QJsonObject{{"message", "boom"}}, 500);
    QTest::newRow("refused") << FakeReply::json(QJsonObject{{"message", "no"}}, 403);
    QTest::newRow("dropped connection") << FakeReply::dropConnection();
    // This reply and the next have status 200, so here the empty result must come from reading the
    // body and not from the status.
    QTest::newRow("empty body") << body("");
    QTest::newRow("not a list") << body(R"({"data":{"id":1}})");
}

void TestCurrencyLookups::failuresGiveAnEmptyList()
{
    QFETCH(FakeReply, reply);
    app->server.setRoute("GET", kCurrencies, reply);
    QVERIFY(TestApp::run(Lookups::loadCurrencies()).isEmpty());
}

void TestCurrencyLookups::aFailedLoadIsNotRemembered()
{
    // A failure first, then the list: the next call asks again and gets it.
    app->server.enqueue("GET", kCurrencies, FakeReply::json(QJsonObject{{"message", "down"}}, 500));
    // The queued 500 is used up by the first load; the standing route answers from the second load
    // on.
    app->server.setRoute("GET", kCurrencies, body(kCurrencyRows));
    QVERIFY(TestApp::run(Lookups::loadCurrencies()).isEmpty());
    QCOMPARE(TestApp::run(Lookups::loadCurrencies()), kExpected);

    // Every page loads for itself: two loads at once are two requests, and a
    // later load sees a changed list.
    app->server.clearRequests();
    // Both loads are started before either is waited for. With the request log cleared just above,
    // a count of 2 shows that they did not share one request; without the clearing, the two
    // earlier loads would be counted as well.
    auto first = Lookups::loadCurrencies();
    auto second = Lookups::loadCurrencies();
    QCOMPARE(task_wait::waitFor(std::move(first)), kExpected);
    QCOMPARE(task_wait::waitFor(std::move(second)), kExpected);
    QCOMPARE(app->server.count("GET", kCurrencies), 2);

    app->server.setRoute("GET", kCurrencies, body(R"([{"id":8,"symbol":"GBP"}])"));
    QCOMPARE(TestApp::run(Lookups::loadCurrencies()), (QList<LookupItem>{currency(8, "GBP")}));
}

void TestCurrencyLookups::lookupsAndSymbols()
{
    // Index 2 of kExpected is the item with id 15.
    QCOMPARE(DebtorsScope::findLookup(kExpected, 15), std::optional(kExpected.at(2)));
    QCOMPARE(DebtorsScope::findLookup(kExpected, 99), std::nullopt);
    // A none id finds nothing, even an item with id 0.
    const QList<LookupItem> withZero{currency(0, "ZERO")};
    QCOMPARE(DebtorsScope::findLookup(withZero, std::nullopt), std::nullopt);
    QCOMPARE(DebtorsScope::findLookup(withZero, 0), std::optional(withZero.first()));
    // The first of equal ids.
    const QList<LookupItem> twice{currency(5, "A"), currency(5, "B")};
    QCOMPARE(DebtorsScope::findLookup(twice, 5)->label, QStringLiteral("A"));

    QCOMPARE(DebtorsScope::currencySymbol(kExpected, 2), QStringLiteral("Afghani"));
    // An id missing from the list is shown as its own number, even when the list is empty.
    QCOMPARE(DebtorsScope::currencySymbol(kExpected, 7), QStringLiteral("7"));
    QCOMPARE(DebtorsScope::currencySymbol({}, 0), QStringLiteral("0"));

    QCOMPARE(DebtorsScope::flagIdOf(kExpected, 2), OptInt{12});
    // None has two causes that callers cannot tell apart: currency 15 is known but has no flag,
    // and 99 is not in the list.
    QCOMPARE(DebtorsScope::flagIdOf(kExpected, 15), OptInt{});
    QCOMPARE(DebtorsScope::flagIdOf(kExpected, 99), OptInt{});
}

void TestCurrencyLookups::flagAddress_data()
{
    QTest::addColumn<QString>("baseUrl");
    QTest::addColumn<OptInt>("flagId");
    QTest::addColumn<QString>("expected"); // empty: none

    const QString base = QStringLiteral("https://firm.example/api/v1");
    // The API suffix is cut from the end of the base address, with or without a trailing slash,
    // and the flag path is appended. An api/v1 further inside stays, as the third row shows.
    QTest::newRow("tenant origin") << base << OptInt{12} << "https://firm.example/flags/12.png";
    QTest::newRow("trailing slash") << base + "/" << OptInt{3} << "https://firm.example/flags/3.png";
    QTest::newRow("inner api/v1 stays") << QStringLiteral("https://firm.example/api/v1/x") << OptInt{3}
                                        << "https://firm.example/api/v1/x/flags/3.png";
    // Only positive ids give an address; 0 and -4 are treated like no flag at all.
    QTest::newRow("flag 0") << base << OptInt{0} << "";
    QTest::newRow("negative flag") << base << OptInt{-4} << "";
    QTest::newRow("no flag") << base << OptInt{} << "";
    QTest::newRow("no server address") << QString() << OptInt{12} << "";
}

void TestCurrencyLookups::flagAddress()
{
    QFETCH(QString, baseUrl);
    QFETCH(OptInt, flagId);
    QFETCH(QString, expected);
    // A null QString in the table stands for a session with no base address.
    app->session()->baseUrl = baseUrl.isNull() ? std::nullopt : std::optional<QString>(baseUrl);
    const std::optional<QString> url = DebtorsScope::currencyFlagUrl(flagId);
    QCOMPARE(url.value_or(QString()), expected);
    // value_or turns none into an empty string, so the comparison above would also accept an
    // optional holding an empty address; this one demands a real none.
    QCOMPARE(url.has_value(), !expected.isEmpty());
}

// An account's number in its picker label reads in the language's digits; a
// code with letters stays as kept.
void TestCurrencyLookups::accountLabel_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QVariantMap>("row");
    QTest::addColumn<QString>("label");
    // The number is held as an integer, and the label must still show it ungrouped, as 3101 and
    // not 3,101.
    const QVariantMap numbered{{QStringLiteral("name"), QStringLiteral("Ali")}, {QStringLiteral("detailId"), 3101}};
    QTest::newRow("number, English") << "en_US" << numbered << QStringLiteral("Ali (3101)");
    QTest::newRow("number, Persian") << "fa_IR" << numbered << QStringLiteral("Ali (۳۱۰۱)");
    QTest::newRow("code with letters, Persian")
        << "fa_IR" << QVariantMap{{QStringLiteral("name"), QStringLiteral("Ali")}, {QStringLiteral("code"), QStringLiteral("C-12")}}
        << QStringLiteral("Ali (C-12)");
    QTest::newRow("no code, Persian") << "fa_IR" << QVariantMap{{QStringLiteral("name"), QStringLiteral("Ali")}}
                                      << QStringLiteral("Ali");
}

void TestCurrencyLookups::accountLabel()
{
    QFETCH(QString, locale);
    QFETCH(QVariantMap, row);
    QFETCH(QString, label);
    QLocale::setDefault(QLocale(locale));
    const QString shown = Lookups::accountLabel(row);
    // The label is taken first and the locale restored before comparing, since a failing QCOMPARE
    // would return and skip the restore.
    QLocale::setDefault(QLocale(QStringLiteral("en_US")));
    QCOMPARE(shown, label);
}

// Generates a main with a QCoreApplication and no GUI. The moc include after it is needed because
// the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestCurrencyLookups)
#include "tst_currency_lookups.moc"
