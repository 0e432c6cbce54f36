/*
 * Checks how the loosely typed arguments of a route are read as integers, numbers, flags, texts
 * and nested maps. Each test wraps a QVariant in RouteArgs and asks one or more readers for a key;
 * anything that is not a map or hash counts as no arguments at all. The plain readers answer a
 * value of the wrong kind with nothing or a fallback, while the strict ones also report a failure.
 * Most tests are driven by data rows, so a new case is usually a new row.
 */
#include "core/navigation/route_args.h"

#include <QJsonDocument>
#include <QTest>

#include <cmath>
#include <limits>

using OptInt = std::optional<qint64>;
// QTest looks up the type of a column by its meta type, so the types used in addColumn and QFETCH
// are declared here.
Q_DECLARE_METATYPE(OptInt)
Q_DECLARE_METATYPE(RouteArgs::Text)

class TestRouteArgs : public QObject
{
    Q_OBJECT
private slots:
    void integer_data();
    void integer();
    void anythingButAMapIsNoArguments_data();
    void anythingButAMapIsNoArguments();
    void onlyTrueCountsAsTrue_data();
    void onlyTrueCountsAsTrue();
    void textAndMapsKeepTheirKind();
    void strictReaders_data();
    void strictReaders();
};

void TestRouteArgs::integer_data()
{
    QTest::addColumn<QVariant>("arguments");
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<RouteArgs::Text>("text");
    QTest::addColumn<OptInt>("expected");

    // The keys are tried in this order, and the first one that holds a usable number wins.
    const QStringList number{QStringLiteral("number"), QStringLiteral("voucherNo")};
    const auto text = RouteArgs::Text::AsNumber;
    const auto strict = RouteArgs::Text::Ignore;

    QTest::newRow("int") << QVariant(QVariantMap{{"number", 12}}) << number << strict << OptInt(12);
    QTest::newRow("fraction cut") << QVariant(QVariantMap{{"number", 12.9}}) << number << strict << OptInt(12);
    // Cutting goes toward zero, so -3.7 gives -3, where rounding down would give -4.
    QTest::newRow("negative fraction cut toward zero")
        << QVariant(QVariantMap{{"number", -3.7}}) << number << strict << OptInt(-3);
    // This is 2^53 + 1, which a double cannot hold. A reader that went through double would return
    // 9007199254740992 and fail the row.
    QTest::newRow("large id") << QVariant(QVariantMap{{"number", qint64(9007199254740993LL)}}) << number << strict
                              << OptInt(9007199254740993LL);
    QTest::newRow("second key when first absent")
        << QVariant(QVariantMap{{"voucherNo", 4}}) << number << strict << OptInt(4);
    // Text under the first key does not end the search: "abc" is passed over and voucherNo gives
    // 4.
    QTest::newRow("first key that is a number")
        << QVariant(QVariantMap{{"number", "abc"}, {"voucherNo", 4}}) << number << strict << OptInt(4);
    QTest::newRow("first key wins") << QVariant(QVariantMap{{"number", 1}, {"voucherNo", 4}}) << number << strict
                                    << OptInt(1);
    QTest::newRow("numeric text ignored") << QVariant(QVariantMap{{"number", "12"}}) << number << strict << OptInt();
    // With AsNumber the spaces around the digits are ignored, and a fraction in text is cut just
    // as one in a number is.
    QTest::newRow("numeric text read") << QVariant(QVariantMap{{"userId", " 7 "}}) << QStringList{"userId"} << text
                                       << OptInt(7);
    QTest::newRow("fractional text cut") << QVariant(QVariantMap{{"userId", "7.8"}}) << QStringList{"userId"} << text
                                         << OptInt(7);
    QTest::newRow("other text") << QVariant(QVariantMap{{"userId", "seven"}}) << QStringList{"userId"} << text
                                << OptInt();
    // QVariant would turn true into 1, so the reader has to look at the stored type before it
    // converts.
    QTest::newRow("bool is no number") << QVariant(QVariantMap{{"number", true}}) << number << strict << OptInt();
    QTest::newRow("not finite") << QVariant(QVariantMap{{"number", std::numeric_limits<double>::quiet_NaN()}})
                                << number << strict << OptInt();
    // 1e300 is far beyond the qint64 limit of about 9.2e18, and casting such a double is undefined
    // behaviour, so the range must be checked first.
    QTest::newRow("out of range") << QVariant(QVariantMap{{"number", 1e300}}) << number << strict << OptInt();
    QTest::newRow("absent") << QVariant(QVariantMap{}) << number << strict << OptInt();
    QTest::newRow("list instead of map") << QVariant(QVariantList{12}) << number << strict << OptInt();
    QTest::newRow("number instead of map") << QVariant(12) << number << strict << OptInt();
}

void TestRouteArgs::integer()
{
    QFETCH(QVariant, arguments);
    QFETCH(QStringList, keys);
    QFETCH(RouteArgs::Text, text);
    QFETCH(OptInt, expected);
    QCOMPARE(RouteArgs(arguments).integer(keys, text), expected);
}

void TestRouteArgs::anythingButAMapIsNoArguments_data()
{
    QTest::addColumn<QVariant>("arguments");
    QTest::addColumn<bool>("empty");
    QTest::newRow("none") << QVariant() << true;
    QTest::newRow("text") << QVariant(QStringLiteral("number=12")) << true;
    // The list is not unwrapped, even though its only element is a map with the right key.
    QTest::newRow("list") << QVariant(QVariantList{QVariantMap{{"number", 12}}}) << true;
    QTest::newRow("map") << QVariant(QVariantMap{{"number", 12}}) << false;
    QTest::newRow("hash") << QVariant(QVariantHash{{"number", 12}}) << false;
}

void TestRouteArgs::anythingButAMapIsNoArguments()
{
    QFETCH(QVariant, arguments);
    QFETCH(bool, empty);
    const RouteArgs args(arguments);
    QCOMPARE(args.isEmpty(), empty);
    // The fallback 0 differs from the stored 12, so the result shows which of the two was used.
    QCOMPARE(args.integerOr({QStringLiteral("number")}, 0), empty ? 0 : 12);
}

void TestRouteArgs::onlyTrueCountsAsTrue_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<bool>("expected");
    QTest::newRow("true") << QVariant(true) << true;
    QTest::newRow("false") << QVariant(false) << false;
    // QVariant::toBool() would give true for both the text "true" and the number 1; these rows
    // hold the reader to a real bool.
    QTest::newRow("text true") << QVariant(QStringLiteral("true")) << false;
    QTest::newRow("one") << QVariant(1) << false;
    QTest::newRow("absent") << QVariant() << false;
}

void TestRouteArgs::onlyTrueCountsAsTrue()
{
    QFETCH(QVariant, value);
    QFETCH(bool, expected);
    // The unrelated key keeps the map from being empty, so the "absent" row tests a missing key
    // and not missing arguments.
    QVariantMap map{{QStringLiteral("agentAid"), 7}};
    // An invalid value stands for "absent": the key is left out, not stored with an empty value.
    if (value.isValid())
        map.insert(QStringLiteral("readyOnly"), value);
    QCOMPARE(RouteArgs(map).isTrue(QStringLiteral("readyOnly")), expected);
}

void TestRouteArgs::textAndMapsKeepTheirKind()
{
    const QVariantMap prefill{{QStringLiteral("amount"), 5.5}};
    const RouteArgs args(QVariantMap{{"accountName", "Cash"},
                                     {"fromDate", 20240101},
                                     {"prefill", prefill},
                                     {"currency", "USD"},
                                     {"amount", 2.5}});
    QCOMPARE(args.text(QStringLiteral("accountName")), QStringLiteral("Cash"));
    // The date is stored as a number, and text() does not convert it; it answers as it does for a
    // missing key.
    QCOMPARE(args.text(QStringLiteral("fromDate")), QString());
    QCOMPARE(args.text(QStringLiteral("missing")), QString());
    QCOMPARE(args.subMap(QStringLiteral("prefill")), std::optional<QVariantMap>(prefill));
    // Text under the key gives no map at all, which a caller can tell from a map that is present
    // but empty.
    QCOMPARE(args.subMap(QStringLiteral("currency")), std::nullopt);
    QCOMPARE(args.number(QStringLiteral("amount")), std::optional<double>(2.5));
}


void TestRouteArgs::strictReaders_data()
{
    // An absent key and a JSON null both give no value without failing; only a value of the wrong
    // kind, such as the text "1500", is a failure. With 12.9 the integer reader cuts to 12 while
    // the number reader keeps the fraction.
    QTest::addColumn<QByteArray>("arguments"); // JSON
    QTest::addColumn<QVariant>("integer");     // invalid: none
    QTest::addColumn<QVariant>("number");      // invalid: none
    QTest::addColumn<bool>("fails");
    QTest::newRow("whole") << QByteArray(R"({"n":1500})") << QVariant(1500) << QVariant(1500.0) << false;
    QTest::newRow("fraction: cut, kept") << QByteArray(R"({"n":12.9})") << QVariant(12) << QVariant(12.9) << false;
    QTest::newRow("absent") << QByteArray(R"({"cry":2})") << QVariant() << QVariant() << false;
    QTest::newRow("null") << QByteArray(R"({"n":null})") << QVariant() << QVariant() << false;
    QTest::newRow("text of digits fails") << QByteArray(R"({"n":"1500"})") << QVariant() << QVariant() << true;
    // The list is dropped as a whole, so the key is simply absent and nothing fails.
    QTest::newRow("a list is no arguments") << QByteArray("[1500]") << QVariant() << QVariant() << false;
}

void TestRouteArgs::strictReaders()
{
    QFETCH(QByteArray, arguments);
    QFETCH(QVariant, integer);
    QFETCH(QVariant, number);
    QFETCH(bool, fails);
    // Going through the JSON parser gives the values the types that parsed data really has, which
    // may differ from those of a map written by hand.
    const RouteArgs args(QJsonDocument::fromJson(arguments).toVariant());
    const RouteArgs::Strict<qint64> whole = args.strictInteger(QStringLiteral("n"));
    QCOMPARE(whole.failed(), fails);
    QCOMPARE(whole.value.has_value(), integer.isValid());
    // Reading an empty optional is undefined behaviour, so the value is compared only where there
    // is one.
    if (whole.value)
        QCOMPARE(*whole.value, integer.toLongLong());
    const RouteArgs::Strict<double> read = args.strictNumber(QStringLiteral("n"));
    QCOMPARE(read.failed(), fails);
    QCOMPARE(read.value.has_value(), number.isValid());
    if (read.value)
        QCOMPARE(*read.value, number.toDouble());
    // The failure text has to name the key in quotes, so that a message can be traced to its
    // argument.
    if (fails)
        QVERIFY(whole.failure.contains(QStringLiteral("\"n\"")));
}

QTEST_GUILESS_MAIN(TestRouteArgs)
#include "tst_route_args.moc"
