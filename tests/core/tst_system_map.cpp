/*
 * Checks the helpers that turn decoded JSON replies into maps with camelCase keys and then read
 * numbers, text, flags and labels out of them. J() and M() build inputs through Qt's own JSON
 * decoder, so values have the types a real reply has; values the decoder can't produce are built
 * as QVariant directly. The key-renaming functions are run in two ways, on a body that others
 * still share and on one handed over by move, and both must give the same result. Most tests are
 * tables, where a _data function supplies rows to the test of the same name.
 */
#include "core/json/system_map.h"
#include "presentation/shared/system_labels.h"

#include <QJsonDocument>
#include <QTest>

#include <cmath>
#include <limits>

namespace {

// One JSON value as the client decodes it.
QVariant J(const char *json)
{
    // The brackets let a bare scalar such as 12 or null be parsed, since a JSON document is read
    // as an array or an object. The value is then taken out as the first item.
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray("[") + json + "]");
    // Catches a mistyped literal in a table, in builds with assertions on. Without them, a parse
    // failure gives an invalid QVariant.
    Q_ASSERT(doc.isArray());
    return doc.toVariant().toList().value(0);
}

// Gives an empty map if the text isn't a JSON object.
QVariantMap M(const char *json)
{
    return J(json).toMap();
}

// A copy that shares nothing with the original, as a reply fresh from the
// decoder: the owned-body path renames such keys where they lie.
QVariant unshared(const QVariant &value)
{
    // Copying a QString only shares its buffer. Building one from the pointer and length allocates
    // new characters.
    const auto text = [](const QString &s) { return QString(s.constData(), s.size()); };
    if (value.metaType().id() == QMetaType::QVariantMap) {
        QVariantMap out;
        const QVariantMap map = value.toMap();
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            out.insert(text(it.key()), unshared(it.value()));
        return out;
    }
    // Lists need the same treatment as maps, because one shared map inside a list is enough to
    // send that part down the copying path.
    if (value.metaType().id() == QMetaType::QVariantList) {
        QVariantList out;
        for (const QVariant &item : value.toList())
            out.append(unshared(item));
        return out;
    }
    if (value.metaType().id() == QMetaType::QString)
        return text(value.toString());
    // Numbers, flags and null have no shared text or container to separate, so they are returned
    // as they are.
    return value;
}

// Names the "no number" result in the num() table. It is an invalid QVariant, not a null that came
// from JSON.
QVariant none()
{
    return QVariant();
}

// The em dash that the label functions and systemPick() return when nothing usable is found.
const QString kDash = QStringLiteral("\u2014");

} // namespace

// The slots fall into two groups: renaming keys and unwrapping lists first, then reading single
// values and building labels from maps that already have camelCase keys.
class TestSystemMap : public QObject
{
    Q_OBJECT
private slots:
    void decoderKeepsIntegersAsQlonglong();

    void toCamelKey_data();
    void toCamelKey();
    void normalizeMap_data();
    void normalizeMap();
    void normalizeMapLeavesInputUnchanged();
    void normalizeMapList_data();
    void normalizeMapList();
    void ownedBodyLeavesSharedPartsUnchanged();

    void integer_data();
    void integer();
    void str_data();
    void str();
    void num_data();
    void num();
    void boolean_data();
    void boolean();
    void pick_data();
    void pick();
    void currencyLabel_data();
    void currencyLabel();
    void otherLabels();
    void baseAmount_data();
    void baseAmount();
    void typedList();
};

// Pins down the decoder behaviour that the other tables build on. If Qt changed it, this test
// would fail first and explain failures in the integer(), num() and str() rows.
void TestSystemMap::decoderKeepsIntegersAsQlonglong()
{
    QCOMPARE(J("12").metaType().id(), QMetaType::LongLong);
    QCOMPARE(J("12.5").metaType().id(), QMetaType::Double);
    // Qt's decoder stores an integral decimal as an integer: 12.0 arrives as 12.
    QCOMPARE(J("12.0").metaType().id(), QMetaType::LongLong);
    // A JSON null is a valid QVariant of type Nullptr, unlike a default-made QVariant(). That is
    // why many tables have both a "null" and an "invalid" row.
    QCOMPARE(J("null").metaType().id(), QMetaType::Nullptr);
}

// The key is split at underscores. The first part stays as it is, and each later part gets a
// capital first letter with its tail untouched: cry_ID gives cryID, not cryId.
void TestSystemMap::toCamelKey_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");
    QTest::newRow("snake") << "account_no" << "accountNo";
    QTest::newRow("upper tail kept") << "cry_ID" << "cryID";
    QTest::newRow("all caps") << "FLAG_ID" << "FLAGID";
    // The part before the underscore is empty, so id counts as a later part and is capitalised.
    QTest::newRow("leading underscore") << "_id" << "Id";
    // The empty part between the two underscores adds nothing, so a__b and a_b both give aB. The
    // collision rows below depend on this.
    QTest::newRow("double underscore") << "a__b" << "aB";
    QTest::newRow("trailing underscore") << "name_" << "name";
    QTest::newRow("camel unchanged") << "accountNo" << "accountNo";
    QTest::newRow("empty") << "" << "";
    QTest::newRow("only underscores") << "__" << "";
    QTest::newRow("digit part") << "line_1_id" << "line1Id";
    QTest::newRow("three parts") << "base_currency_id" << "baseCurrencyId";
    // These letters have no upper case, so the parts are simply joined.
    QTest::newRow("non-latin") << "نام_کاربر" << "نامکاربر";
}

void TestSystemMap::toCamelKey()
{
    QFETCH(QString, key);
    QFETCH(QString, expected);
    QCOMPARE(systemToCamelKey(key), expected);
}

// Keys are renamed at the top level and in maps directly below it, whether those are values or
// items of a list. Anything deeper keeps its keys, and values are never converted.
void TestSystemMap::normalizeMap_data()
{
    QTest::addColumn<QVariantMap>("input");
    QTest::addColumn<QVariantMap>("expected");
    QTest::newRow("flat") << M(R"({"account_no":"A1","cry_id":3,"name":"x"})")
                          << M(R"({"accountNo":"A1","cryId":3,"name":"x"})");
    // QVariantMap iterates in key order, and userId comes before user_id because "I" sorts before
    // "_". Letting the last key win would leave 1, so a key that is already camelCase has to be
    // protected.
    QTest::newRow("collision: camel key wins") << M(R"({"user_id":1,"userId":2})") << M(R"({"userId":2})");
    QTest::newRow("collision: camel key wins in any order") << M(R"({"userId":2,"user_id":1})")
                                                            << M(R"({"userId":2})");
    // Neither key is camelCase, so the later one in key order wins. "_" sorts before "b", which
    // puts a__b first and a_b second, and the result is 2.
    QTest::newRow("collision of two snake keys") << M(R"({"a__b":1,"a_b":2})") << M(R"({"aB":2})");
    QTest::newRow("nested map one level")
        << M(R"({"meta_data":{"inner_key":{"deep_key":1}}})")
        << M(R"({"metaData":{"innerKey":{"deep_key":1}}})");
    // Scalars and null keep their places in the list. The item's own keys are renamed, including
    // sub_map, but x_y inside it is one level too deep.
    QTest::newRow("list of maps and scalars")
        << M(R"({"line_items":[{"cry_id":1,"sub_map":{"x_y":1}},2,"t_x",null]})")
        << M(R"({"lineItems":[{"cryId":1,"subMap":{"x_y":1}},2,"t_x",null]})");
    // A list directly inside a list isn't entered, so its maps keep their keys.
    QTest::newRow("list of lists untouched") << M(R"({"a_b":[[{"c_d":1}]]})") << M(R"({"aB":[[{"c_d":1}]]})");
    // The text "1,200" stays text here. Reading it as a number is left to systemNum().
    QTest::newRow("values unchanged") << M(R"({"is_ok":true,"amt":"1,200","n":null,"d":1.5})")
                                      << M(R"({"isOk":true,"amt":"1,200","n":null,"d":1.5})");
    QTest::newRow("nested collision") << M(R"({"m":{"user_id":1,"userId":2}})") << M(R"({"m":{"userId":2}})");
    QTest::newRow("empty") << QVariantMap() << QVariantMap();
}

void TestSystemMap::normalizeMap()
{
    QFETCH(QVariantMap, input);
    QFETCH(QVariantMap, expected);
    QCOMPARE(systemNormalizeMap(input), expected);
    // The plain call above works on a body the test still holds. This one hands over a map that
    // shares nothing, so it covers renaming in place.
    QVariantMap owned = unshared(input).toMap();
    QCOMPARE(systemNormalizeMap(std::move(owned)), expected);
}

// Qt containers share their data until one side writes. The test normalises a body, writes to the
// result at two depths and checks that the body it came from hasn't changed.
void TestSystemMap::normalizeMapLeavesInputUnchanged()
{
    const QVariant body = J(R"({"data":[{"a_b":{"c_d":1},"e_f":[{"g_h":2}]}]})");
    // The JSON text serves as a snapshot: a second QVariant could share data with the body and
    // change along with it.
    const QByteArray before = QJsonDocument::fromVariant(body).toJson();
    QVariantMap row = systemNormalizeMapList(body).value(0);
    QVERIFY(row.contains(QStringLiteral("aB")));
    row.insert(QStringLiteral("new"), 1);
    QVariantMap inner = row.value(QStringLiteral("aB")).toMap();
    // Writes one level further down, where the result might still share a map with the body.
    inner.insert(QStringLiteral("x"), 2);
    QCOMPARE(QJsonDocument::fromVariant(body).toJson(), before);
    // Decimals keep their kind through normalisation.
    const QVariantMap withDecimal{{QStringLiteral("rate_x"), QVariant(12.0)}};
    // Compares the type, because QVariant treats 12.0 and 12 as equal and a silent change to an
    // integer would go unnoticed.
    QCOMPARE(systemNormalizeMap(withDecimal).value(QStringLiteral("rateX")).metaType().id(), QMetaType::Double);
}

// Rows come from a bare list, or from the first wrapper key that holds a list. Items that aren't
// maps are dropped, and input without such a list gives an empty result.
void TestSystemMap::normalizeMapList_data()
{
    QTest::addColumn<QVariant>("input");
    QTest::addColumn<QVariant>("expected");
    QTest::newRow("bare list drops non-maps") << J(R"([1,{"x_y":2},"t"])") << J(R"([{"xY":2}])");
    // The data key holds a map, not a list, and the search doesn't go into it to find rows.
    QTest::newRow("no deeper search") << J(R"({"data":{"rows":[{"a":1}]}})") << J("[]");
    // A wrapper key counts only if its value is a list, so the text under items is passed over and
    // rows is used.
    QTest::newRow("first list wins over text") << J(R"({"items":"t","rows":[{"a_b":1}]})") << J(R"([{"aB":1}])");
    // One row per accepted wrapper key, named after the key so that a failure tells which one
    // broke.
    for (const char *key : {"data", "items", "rows", "result", "list", "permissions"}) {
        const QByteArray json = QByteArray(R"({")") + key + R"(":[{"k_v":1}]})";
        QTest::newRow(key) << J(json.constData()) << J(R"([{"kV":1}])");
    }
    // The fixed order of wrapper keys decides, not their place in the reply: data comes before
    // items and permissions.
    QTest::newRow("wrapper order") << J(R"({"permissions":[{"p":1}],"data":[{"d":1}],"items":[{"i":1}]})")
                                   << J(R"([{"d":1}])");
    // An empty list is an answer in itself. Searching on would return items for a reply whose data
    // is really empty.
    QTest::newRow("empty first list stops the search") << J(R"({"data":[],"items":[{"i":1}]})") << J("[]");
    QTest::newRow("other keys ignored") << J(R"({"content":[{"a":1}]})") << J("[]");
    QTest::newRow("null") << J("null") << J("[]");
    QTest::newRow("invalid") << QVariant() << J("[]");
    QTest::newRow("text") << J(R"("x")") << J("[]");
    QTest::newRow("number") << J("5") << J("[]");
    QTest::newRow("bool") << J("true") << J("[]");
    QTest::newRow("rows in order") << J(R"([{"n":3},{"n":1},{"n":2}])") << J(R"([{"n":3},{"n":1},{"n":2}])");
}

void TestSystemMap::normalizeMapList()
{
    QFETCH(QVariant, input);
    QFETCH(QVariant, expected);
    // Each row runs through both overloads: the shared input first, then a separate copy passed as
    // a temporary.
    for (const bool owned : {false, true}) {
        const QList<QVariantMap> rows = owned ? systemNormalizeMapList(unshared(input))
                                              : systemNormalizeMapList(input);
        // Rebuilt as a QVariantList because the expected value comes from the decoder in that
        // form.
        QVariantList actual;
        for (const QVariantMap &row : rows)
            actual << row;
        QCOMPARE(QVariant(actual), expected);
    }
}

// Builds replies whose outer containers belong to the reply alone while some inner parts are also
// held here. Renaming in place must check ownership part by part, not just once at the top.
void TestSystemMap::ownedBodyLeavesSharedPartsUnchanged()
{
    // Parts of an owned reply that others still hold are copied, not renamed.
    const QString key = QStringLiteral("row_id");
    const QVariantMap inner = M(R"({"cry_id":1})");
    const QVariantMap heldRow = M(R"({"doc_no":"7"})");
    const QVariantList heldList{M(R"({"a_b":1})")};
    QVariant bare;
    QVariant envelope;
    {
        QVariantMap row;
        // The map's key shares its characters with the variable, so even the key text must not be
        // edited in place.
        row.insert(key, 5);
        row.insert(QStringLiteral("currency"), inner);
        // The same map sits under currency and inside lines. It has three holders, counting the
        // local variable.
        row.insert(QStringLiteral("lines"), QVariantList{inner});
        QVariantList list;
        // Moved, not copied, so that no local variable remains a second owner of the row or,
        // below, of the list.
        list.append(std::move(row));
        list.append(heldRow);
        bare = std::move(list);
        // Here the map around it is owned, but the list under data is shared with heldList.
        envelope = QVariantMap{{QStringLiteral("data"), heldList}};
    }
    QList<QVariantMap> rows = systemNormalizeMapList(std::move(bare));
    QCOMPARE(QVariant(QVariantList(rows.cbegin(), rows.cend())),
             J(R"([{"rowId":5,"currency":{"cryId":1},"lines":[{"cryId":1}]},{"docNo":"7"}])"));
    rows = systemNormalizeMapList(std::move(envelope));
    QCOMPARE(QVariant(QVariantList(rows.cbegin(), rows.cend())), J(R"([{"aB":1}])"));

    // The parts still held here must read exactly as they were built, with their snake_case names.
    QCOMPARE(key, QStringLiteral("row_id"));
    QCOMPARE(QVariant(inner), J(R"({"cry_id":1})"));
    QCOMPARE(QVariant(heldRow), J(R"({"doc_no":"7"})"));
    QCOMPARE(QVariant(heldList), J(R"([{"a_b":1}])"));
}

// Numbers are cut toward zero, so 12.9 gives 12 and -3.9 gives -3. Text must be a plain whole
// number with an optional sign, and blanks around it are allowed.
void TestSystemMap::integer_data()
{
    QTest::addColumn<QVariant>("input");
    QTest::addColumn<bool>("present");
    QTest::addColumn<qint64>("expected");
    QTest::newRow("decimal truncated") << QVariant(12.9) << true << qint64(12);
    QTest::newRow("negative decimal toward zero") << QVariant(-3.9) << true << qint64(-3);
    QTest::newRow("integer") << J("42") << true << qint64(42);
    QTest::newRow("int kind") << QVariant(int(7)) << true << qint64(7);
    QTest::newRow("text integer") << J(R"("12")") << true << qint64(12);
    QTest::newRow("text with blanks") << J(R"(" 42 ")") << true << qint64(42);
    QTest::newRow("text with sign") << J(R"("-5")") << true << qint64(-5);
    QTest::newRow("text plus sign") << J(R"("+5")") << true << qint64(5);
    // Stricter than for numbers: a decimal 12.0 would give 12, but text with a point is refused.
    QTest::newRow("text 12.0") << J(R"("12.0")") << false << qint64(0);
    QTest::newRow("text 12.5") << J(R"("12.5")") << false << qint64(0);
    // Separators are not removed here, whereas systemNum() reads the same text as 1200.
    QTest::newRow("separator kept") << J(R"("1,200")") << false << qint64(0);
    QTest::newRow("word") << J(R"("abc")") << false << qint64(0);
    QTest::newRow("empty text") << J(R"("")") << false << qint64(0);
    QTest::newRow("blank text") << J(R"("   ")") << false << qint64(0);
    QTest::newRow("hex text") << J(R"("0x1F")") << false << qint64(0);
    QTest::newRow("exponent text") << J(R"("1e3")") << false << qint64(0);
    // One more than the largest qint64, so it must be refused and not wrap round. The row after it
    // holds the largest value that still fits.
    QTest::newRow("overflowing text") << J(R"("9223372036854775808")") << false << qint64(0);
    QTest::newRow("largest text") << J(R"("9223372036854775807")") << true
                                  << std::numeric_limits<qint64>::max();
    QTest::newRow("true") << J("true") << false << qint64(0);
    QTest::newRow("null") << J("null") << false << qint64(0);
    QTest::newRow("invalid") << QVariant() << false << qint64(0);
    QTest::newRow("list") << J("[1]") << false << qint64(0);
    // NaN, infinity and 1e300 have no qint64 value, and in C++ casting them to one is undefined.
    // They have to be ruled out before the conversion.
    QTest::newRow("not a number") << QVariant(std::nan("")) << false << qint64(0);
    QTest::newRow("infinity") << QVariant(std::numeric_limits<double>::infinity()) << false << qint64(0);
    QTest::newRow("too large decimal") << QVariant(1e300) << false << qint64(0);
}

void TestSystemMap::integer()
{
    QFETCH(QVariant, input);
    QFETCH(bool, present);
    QFETCH(qint64, expected);
    const std::optional<qint64> actual = systemInt(input);
    // Checked before the value is read, since dereferencing an empty optional is undefined.
    QCOMPARE(actual.has_value(), present);
    if (present)
        QCOMPARE(*actual, expected);
}

// Null and invalid give empty text, and text is trimmed. Whole decimals keep their ".0", so a
// double 12.0 prints differently from an integer 12.
void TestSystemMap::str_data()
{
    QTest::addColumn<QVariant>("input");
    QTest::addColumn<QString>("expected");
    QTest::newRow("null") << J("null") << "";
    QTest::newRow("invalid") << QVariant() << "";
    QTest::newRow("trimmed") << J(R"("  a b  ")") << "a b";
    QTest::newRow("integer") << J("12") << "12";
    QTest::newRow("negative integer") << J("-7") << "-7";
    QTest::newRow("decimal 12.0") << QVariant(12.0) << "12.0";
    QTest::newRow("decimal") << J("0.5") << "0.5";
    // Uses the fewest digits that read back as the same double. The sum 0.1 + 0.2 isn't exactly
    // 0.3, so it needs all of these.
    QTest::newRow("shortest digits") << QVariant(0.1 + 0.2) << "0.30000000000000004";
    // This row and the next fix where plain digits end: 1e20 is written out and 1e21 gets an
    // exponent.
    QTest::newRow("large plain") << QVariant(1e20) << "100000000000000000000.0";
    QTest::newRow("large exponent") << QVariant(1e21) << "1e+21";
    // The same switch for small values: 1.5e-6 is still written out, while 1.5e-7 gets an
    // exponent.
    QTest::newRow("small plain") << QVariant(1.5e-6) << "0.0000015";
    QTest::newRow("small exponent") << QVariant(1.5e-7) << "1.5e-7";
    QTest::newRow("negative zero") << QVariant(-0.0) << "-0.0";
    QTest::newRow("true") << J("true") << "true";
    QTest::newRow("false") << J("false") << "false";
    // Items are converted one by one and joined with a comma and a blank. The null at the end
    // becomes empty text, which leaves the blank before the bracket.
    QTest::newRow("list") << J(R"([1,"a",null])") << "[1, a, ]";
}

void TestSystemMap::str()
{
    QFETCH(QVariant, input);
    QFETCH(QString, expected);
    QCOMPARE(systemStr(input), expected);
}

// There are three outcomes. A readable number keeps its kind, input that isn't a number gives an
// invalid QVariant, and a figure that is too large or not finite gives NaN, so callers can tell
// "nothing there" from "unreadable".
void TestSystemMap::num_data()
{
    QTest::addColumn<QVariant>("input");
    QTest::addColumn<QVariant>("expected"); // invalid: none
    QTest::newRow("null") << J("null") << none();
    QTest::newRow("invalid") << QVariant() << none();
    QTest::newRow("integer unchanged") << J("5") << QVariant(qlonglong(5));
    QTest::newRow("int kind unchanged") << QVariant(int(5)) << QVariant(int(5));
    QTest::newRow("decimal stays decimal") << QVariant(12.0) << QVariant(12.0);
    QTest::newRow("empty text") << J(R"("")") << none();
    QTest::newRow("blanks and a comma") << J(R"("  ,  ")") << none();
    // Commas are removed wherever they stand, with no check on groups of three: "1,2,3" gives 123.
    QTest::newRow("separators removed") << J(R"("1,2,3")") << QVariant(qlonglong(123));
    QTest::newRow("thousands integer") << J(R"("1,200")") << QVariant(qlonglong(1200));
    QTest::newRow("thousands decimal") << J(R"("1,234.50")") << QVariant(1234.5);
    QTest::newRow("negative decimal text") << J(R"(" -1,250.5 ")") << QVariant(-1250.5);
    // A point or an exponent in text makes the result a double, even when the value is whole.
    // Other numeric text gives a qlonglong.
    QTest::newRow("exponent") << J(R"("1e3")") << QVariant(1000.0);
    QTest::newRow("signed exponent") << J(R"("2.5E-2")") << QVariant(0.025);
    QTest::newRow("text 12.0 is decimal") << J(R"("12.0")") << QVariant(12.0);
    QTest::newRow("leading point") << J(R"(".5")") << QVariant(0.5);
    QTest::newRow("trailing point") << J(R"("5.")") << QVariant(5.0);
    QTest::newRow("plus sign") << J(R"("+3")") << QVariant(qlonglong(3));
    // Beyond 2^53 (a double holds every whole number up to it), or not finite:
    // an unreadable figure (NaN).
    const QVariant unreadable(std::numeric_limits<double>::quiet_NaN());
    QTest::newRow("integer overflow is unreadable") << J(R"("99999999999999999999")") << unreadable;
    // Too long for a qlonglong, so the decoder delivers a double, which is then far beyond the
    // limit.
    QTest::newRow("30-digit integer") << J("123456789012345678901234567890") << unreadable;
    QTest::newRow("1e308") << J("1e308") << unreadable;
    QTest::newRow("-1e308 as text") << J(R"("-1e308")") << unreadable;
    QTest::newRow("16 digits") << QVariant(qlonglong(1000000000000000)) << QVariant(qlonglong(1000000000000000));
    QTest::newRow("16 digits as text") << J(R"("1,000,000,000,000,000")") << QVariant(qlonglong(1000000000000000));
    QTest::newRow("15 digits") << QVariant(qlonglong(999999999999999)) << QVariant(qlonglong(999999999999999));
    QTest::newRow("15 digits and a fraction") << QVariant(999999999999999.5) << QVariant(999999999999999.5);
    QTest::newRow("2e15") << J("2000000000000000") << QVariant(qlonglong(2000000000000000));
    // The decoder turns this whole value into an integer, so the expected type differs from that
    // of the double in the next row.
    QTest::newRow("2e15 written with an exponent") << J("2e15") << QVariant(qlonglong(2000000000000000));
    QTest::newRow("2e15 as a decimal") << QVariant(2e15) << QVariant(2e15);
    // 2^53 is 9007199254740992 and is itself still accepted, in both signs.
    QTest::newRow("2^53") << J("9007199254740992") << QVariant(qlonglong(9007199254740992));
    QTest::newRow("-2^53 as text") << J(R"("-9,007,199,254,740,992")") << QVariant(qlonglong(-9007199254740992));
    QTest::newRow("2^53 as a decimal") << QVariant(9007199254740992.0) << QVariant(9007199254740992.0);
    // As a qlonglong this value is exact. Converting it to a double before checking the limit
    // would round it to 2^53 and let it through.
    QTest::newRow("2^53 + 1") << J("9007199254740993") << unreadable;
    QTest::newRow("2^53 + 1 as text") << J(R"("9007199254740993")") << unreadable;
    // Uses + 2 because doubles just above 2^53 are two apart, so 2^53 + 1 can't be written as a
    // decimal.
    QTest::newRow("2^53 + 2 as a decimal") << QVariant(9007199254740994.0) << unreadable;
    QTest::newRow("1e16") << J("1e16") << unreadable;
    QTest::newRow("1e16 as a whole number") << J("10000000000000000") << unreadable;
    QTest::newRow("float noise") << J("0.30000000000000004") << QVariant(0.30000000000000004);
    QTest::newRow("infinite number") << QVariant(std::numeric_limits<double>::infinity()) << unreadable;
    // Words for infinity and NaN count as unreadable figures, not as missing ones. Case and outer
    // blanks don't matter, but the whole text must match: "info" below gives none.
    QTest::newRow("inf word") << J(R"(" inf ")") << unreadable;
    QTest::newRow("negative infinity word") << J(R"("-Infinity")") << unreadable;
    QTest::newRow("word") << J(R"("abc")") << none();
    QTest::newRow("hex") << J(R"("0x1F")") << none();
    QTest::newRow("infinity word") << J(R"("Infinity")") << unreadable;
    QTest::newRow("nan word") << J(R"("NaN")") << unreadable;
    QTest::newRow("exponent overflow") << J(R"("1e999")") << unreadable;
    QTest::newRow("word with inf in it") << J(R"("info")") << none();
    QTest::newRow("dangling exponent") << J(R"("1e")") << none();
    QTest::newRow("lone point") << J(R"(".")") << none();
    QTest::newRow("two points") << J(R"("1.2.3")") << none();
    // Too small for a double. This counts as no number, whereas overflow counts as unreadable.
    QTest::newRow("underflow") << J(R"("1e-400")") << none();
    // The digits come to 1e-81, as 80 zeros stand before the 1, and times 1e81 that is 1. The
    // length of the text alone must not make it fail.
    QTest::newRow("long text") << QVariant(QStringLiteral("0.") + QString(80, u'0') + QStringLiteral("1e81"))
                               << QVariant(1.0);
    // The raw string passes the escapes on to the JSON decoder, which turns them into Arabic-Indic
    // digits. Only Latin digits are read.
    QTest::newRow("non-latin digits") << J(R"("\u0661\u0662")") << none();
    QTest::newRow("true") << J("true") << none();
    QTest::newRow("inner blank") << J(R"("1 200")") << none();
}

void TestSystemMap::num()
{
    QFETCH(QVariant, input);
    QFETCH(QVariant, expected);
    const QVariant actual = systemNum(input);
    QCOMPARE(actual.isValid(), expected.isValid());
    // NaN is not equal to itself, so these rows can't go through QCOMPARE and are checked with
    // isnan().
    if (expected.isValid() && std::isnan(expected.toDouble())) {
        QCOMPARE(actual.metaType(), QMetaType::fromType<double>());
        QVERIFY2(std::isnan(actual.toDouble()), qPrintable(actual.toString()));
    } else if (expected.isValid()) {
        // The type is compared separately because QVariant finds int 5, qlonglong 5 and 5.0 equal.
        QCOMPARE(actual.metaType(), expected.metaType());
        QCOMPARE(actual, expected);
    }
}

// True comes only from true, the number 1 and the exact texts "1" and "true". Other numbers and
// spellings give false, with no trimming and no change of case.
void TestSystemMap::boolean_data()
{
    QTest::addColumn<QVariant>("input");
    QTest::addColumn<bool>("expected");
    QTest::newRow("true") << J("true") << true;
    QTest::newRow("false") << J("false") << false;
    QTest::newRow("integer 1") << J("1") << true;
    QTest::newRow("decimal 1.0") << QVariant(1.0) << true;
    QTest::newRow("integer 0") << J("0") << false;
    QTest::newRow("integer 2") << J("2") << false;
    QTest::newRow("decimal 1.5") << QVariant(1.5) << false;
    QTest::newRow("text 1") << J(R"("1")") << true;
    QTest::newRow("text true") << J(R"("true")") << true;
    QTest::newRow("text True") << J(R"("True")") << false;
    QTest::newRow("text true with blanks") << J(R"(" true ")") << false;
    QTest::newRow("text 0") << J(R"("0")") << false;
    QTest::newRow("text 1.0") << J(R"("1.0")") << false;
    QTest::newRow("text yes") << J(R"("yes")") << false;
    QTest::newRow("null") << J("null") << false;
    QTest::newRow("invalid") << QVariant() << false;
    QTest::newRow("list") << J("[1]") << false;
}

void TestSystemMap::boolean()
{
    QFETCH(QVariant, input);
    QFETCH(bool, expected);
    QCOMPARE(systemBool(input), expected);
}

// Takes the first key, in the order of the list, whose text isn't blank after trimming. Zero and
// false count as present, because the test is on their text and not on their value.
void TestSystemMap::pick_data()
{
    QTest::addColumn<QVariantMap>("map");
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QVariant>("fallback"); // invalid: the default
    QTest::addColumn<QString>("expected");
    const QStringList ab{QStringLiteral("a"), QStringLiteral("b")};
    QTest::newRow("blank skipped, zero kept") << M(R"({"a":"  ","b":0})") << ab << QVariant() << "0";
    QTest::newRow("none present") << M(R"({"c":"x"})") << ab << QVariant() << kDash;
    QTest::newRow("null skipped") << M(R"({"a":null,"b":" y "})") << ab << QVariant() << "y";
    QTest::newRow("key order") << M(R"({"a":"first","b":"second"})") << ab << QVariant() << "first";
    QTest::newRow("own fallback") << M("{}") << ab << QVariant(QStringLiteral("?")) << "?";
    QTest::newRow("false is text") << M(R"({"b":false})") << ab << QVariant() << "false";
}

void TestSystemMap::pick()
{
    QFETCH(QVariantMap, map);
    QFETCH(QStringList, keys);
    QFETCH(QVariant, fallback);
    QFETCH(QString, expected);
    // Two separate calls, so that the rows without a fallback use the function's own default and
    // don't have it passed in.
    const QString actual = fallback.isValid() ? systemPick(map, keys, fallback.toString())
                                              : systemPick(map, keys);
    QCOMPARE(actual, expected);
}

// The label is built from a symbol and a name, joined by a dash if both exist and differ. With
// neither, a readable id gives "#5", and otherwise the plain dash is returned.
void TestSystemMap::currencyLabel_data()
{
    QTest::addColumn<QVariantMap>("map");
    QTest::addColumn<QString>("expected");
    QTest::newRow("symbol and name") << M(R"({"symbol":"USD","name":"US Dollar"})")
                                     << QStringLiteral("USD \u2014 US Dollar");
    QTest::newRow("same symbol and name") << M(R"({"symbol":"AFN","displayName":"AFN"})") << "AFN";
    QTest::newRow("empty map") << QVariantMap() << kDash;
    QTest::newRow("id as text") << M(R"({"id":"5"})") << "#5";
    QTest::newRow("id as number") << M(R"({"id":7})") << "#7";
    QTest::newRow("unreadable id") << M(R"({"id":"x"})") << kDash;
    // The id is ignored as soon as there is a symbol.
    QTest::newRow("symbol only") << M(R"({"code":"EUR","id":3})") << "EUR";
    QTest::newRow("name only") << M(R"({"currencyFa":"دلار"})") << "دلار";
    QTest::newRow("symbol key order") << M(R"({"crySymbol":"$","rateSymbol":"R"})") << "$";
    // The order of the keys tried decides, not their order in the map: currencyEn comes before
    // enName and faName.
    QTest::newRow("name key order") << M(R"({"faName":"F","enName":"E","currencyEn":"C"})")
                                    << "C";
    // A symbol of blanks counts as missing, so no dash is put in front of the name, which is
    // trimmed as well.
    QTest::newRow("blank symbol") << M(R"({"symbol":"  ","name":" Euro "})") << "Euro";
}

void TestSystemMap::currencyLabel()
{
    QFETCH(QVariantMap, map);
    QFETCH(QString, expected);
    QCOMPARE(systemCurrencyLabel(map), expected);
}

// Each label function has its own order of keys. These cases give two usable names at once, or a
// blank first one, to show which key is taken.
void TestSystemMap::otherLabels()
{
    QCOMPARE(systemUserLabel(M(R"({"userName":"u","fullname":"f","name":"n"})")), QStringLiteral("u"));
    // The blank fullName is passed over and the search goes on to loginname.
    QCOMPARE(systemUserLabel(M(R"({"fullName":" ","loginname":"l"})")), QStringLiteral("l"));
    QCOMPARE(systemGeoLabel(M(R"({"enName":"Kabul","name":"x"})")), QStringLiteral("Kabul"));
    QCOMPARE(systemGeoLabel(QVariantMap()), kDash);
    QCOMPARE(systemAccountLabel(M(R"({"detailName":"d","name":"n"})")), QStringLiteral("d"));
    QCOMPARE(systemAccountLabel(M(R"({"loginname":"l"})")), QStringLiteral("l"));
}

// Sign 1 divides the amount by the rate, and the other signs shown multiply: 100 at rate 4 gives
// 25 or 400. A rate of 0 gives 0 in both cases.
void TestSystemMap::baseAmount_data()
{
    QTest::addColumn<int>("sign");
    QTest::addColumn<double>("amount");
    QTest::addColumn<double>("rate");
    QTest::addColumn<double>("expected");
    QTest::newRow("rate 0, sign 0") << 0 << 100.0 << 0.0 << 0.0;
    // The row that matters most for a zero rate, since 100 / 0.0 would be infinity.
    QTest::newRow("rate 0, sign 1") << 1 << 100.0 << 0.0 << 0.0;
    QTest::newRow("rate 0, sign 2") << 2 << 100.0 << 0.0 << 0.0;
    QTest::newRow("divide") << 1 << 100.0 << 4.0 << 25.0;
    QTest::newRow("multiply") << 0 << 100.0 << 4.0 << 400.0;
    QTest::newRow("other sign multiplies") << 2 << 100.0 << 4.0 << 400.0;
    QTest::newRow("negative sign multiplies") << -1 << 100.0 << 4.0 << 400.0;
    QTest::newRow("negative amount") << 1 << -50.0 << 2.0 << -25.0;
    // 0.015 has no exact binary form. QCOMPARE compares doubles with a small relative tolerance,
    // so a rounding difference in the last digit doesn't fail the row.
    QTest::newRow("fractional rate") << 0 << 1000.0 << 0.015 << 15.0;
}

void TestSystemMap::baseAmount()
{
    QFETCH(int, sign);
    QFETCH(double, amount);
    QFETCH(double, rate);
    QFETCH(double, expected);
    const double actual = amountToBase(sign, amount, rate);
    // Gives a clear message if a division by zero gets through, before the values are compared.
    QVERIFY2(std::isfinite(actual), "finite");
    QCOMPARE(actual, expected);
}

// Reads a list of one item type out of a QVariant. Items of another type are left out, and a value
// that isn't a list gives an empty result.
void TestSystemMap::typedList()
{
    const QList<QVariantMap> maps{QVariantMap{{QStringLiteral("a"), 1}}};
    // This QVariant holds a QList<QVariantMap> itself, not the QVariantList the decoder makes, so
    // both forms have to be recognised.
    const QVariant typed = QVariant::fromValue(maps);
    QCOMPARE(systemTypedList<QVariantMap>(typed), maps);
    QCOMPARE(systemTypedList<QVariantMap>(J(R"([{"a":1},2,"x",{"b":2}])")).size(), 2);
    QCOMPARE(systemTypedList<QString>(J(R"([{"a":1},"x","y"])")), (QStringList{"x", "y"}));
    // Asking for QVariant keeps items of different types, so nothing is filtered out.
    QCOMPARE(systemTypedList<QVariant>(J(R"([1,"x"])")).size(), 2);
    // Qt can convert a text to a string list with one item. The result must be empty here, so that
    // conversion must not be relied on.
    QVERIFY(systemTypedList<QString>(J(R"("xyz")")).isEmpty());
    QVERIFY(systemTypedList<QVariantMap>(J("null")).isEmpty());
    // Wrapper maps aren't opened here; that is the work of systemNormalizeMapList().
    QVERIFY(systemTypedList<QVariantMap>(J(R"({"a":[1]})")).isEmpty());
}

QTEST_GUILESS_MAIN(TestSystemMap)
#include "tst_system_map.moc"
