// The one-pass reply decoder against QJsonDocument + toVariant (+ normalising):
// the same records, down to value types and the bits of every double.
#include "core/json/json_reply_decoder.h"
#include "core/json/system_map.h"
#include "core/network/http_client.h"

#include <QTest>

#include <cstring>

namespace {

// Where two values differ, as a path; empty when they are the same.
QString firstDifference(const QVariant &a, const QVariant &b, const QString &at = QStringLiteral("$"))
{
    // Types are compared before values because QVariant's own comparison converts between types,
    // so an integer 1 would pass for a double 1.0. Past this check both sides hold the same type,
    // and one switch on a serves for both.
    if (a.metaType() != b.metaType())
        return at + QStringLiteral(": type %1 vs %2").arg(QLatin1String(a.typeName()), QLatin1String(b.typeName()));
    switch (a.metaType().id()) {
    case QMetaType::QVariantMap: {
        const QVariantMap ma = a.toMap();
        const QVariantMap mb = b.toMap();
        // QVariantMap keeps its keys sorted, so the order they had in the text plays no part here.
        // Once the key lists are equal, the lookup in mb below cannot miss.
        if (ma.keys() != mb.keys())
            return at + QStringLiteral(": keys %1 vs %2").arg(ma.keys().join(u','), mb.keys().join(u','));
        for (auto it = ma.cbegin(); it != ma.cend(); ++it) {
            // The path grows with each level: a wrong value in the first row of a list comes back
            // as "$[0].row_id: ...".
            const QString d = firstDifference(it.value(), mb.value(it.key()), at + u'.' + it.key());
            if (!d.isEmpty())
                return d;
        }
        return {};
    }
    case QMetaType::QVariantList: {
        const QVariantList la = a.toList();
        const QVariantList lb = b.toList();
        if (la.size() != lb.size())
            return at + QStringLiteral(": %1 vs %2 items").arg(la.size()).arg(lb.size());
        for (qsizetype i = 0; i < la.size(); ++i) {
            const QString d = firstDifference(la[i], lb[i], at + QStringLiteral("[%1]").arg(i));
            if (!d.isEmpty())
                return d;
        }
        return {};
    }
    case QMetaType::Double: {
        const double da = a.toDouble();
        const double db = b.toDouble();
        // The bytes are compared because == finds 0.0 and -0.0 equal and a NaN unequal even to
        // itself. Printing 17 significant digits is enough to tell any two different finite
        // doubles apart.
        if (std::memcmp(&da, &db, sizeof da) != 0)
            return at + QStringLiteral(": %1 vs %2").arg(da, 0, 'g', 17).arg(db, 0, 'g', 17);
        return {};
    }
    default:
        if (a != b || a.isValid() != b.isValid())
            return at + QStringLiteral(": %1 vs %2").arg(a.toString(), b.toString());
        return {};
    }
}

// Wraps each row in a QVariant, so that firstDifference can walk a list of rows just as it walks a
// decoded reply, with the row's index in the path.
QVariant rowsAsVariant(const QList<QVariantMap> &rows)
{
    QVariantList out;
    for (const QVariantMap &row : rows)
        out.append(row);
    return out;
}

// Builds a 1 inside depth lists: nested(2) is [[1]].
QByteArray nested(int depth)
{
    return QByteArray(depth, '[') + "1" + QByteArray(depth, ']');
}

} // namespace

// Qt Test runs a slot named with _data first and then calls its partner once for each row added
// there. The last two slots have no table and build one large body themselves.
class TestJsonReplyDecoder : public QObject
{
    Q_OBJECT
private slots:
    void decodesAsQJsonDocument_data();
    void decodesAsQJsonDocument();
    void wideIntegersKeepTheirDigits_data();
    void wideIntegersKeepTheirDigits();
    void statementRowsMatch();
    void longListRowsMatch();
};

void TestJsonReplyDecoder::decodesAsQJsonDocument_data()
{
    // The column name and type must match the QFETCH in the test.
    QTest::addColumn<QByteArray>("body");
    // A plain literal passed as body is converted up to its first NUL byte, so a body that
    // contains one must be given as a QByteArray with its length.
    const auto row = [](const char *name, const QByteArray &body) { QTest::newRow(name) << body; };
    // Key collisions and the levels that are renamed.
    row("snake then camel", R"([{"row_id":1,"rowId":2}])");
    row("camel then snake", R"([{"rowId":2,"row_id":1}])");
    // Both keys lose their underscores to the same name. A QVariantMap holds a__b before a_b
    // whichever came first in the text, so the reference treats the two objects alike, while a
    // one-pass reader meets the keys in a different order in each.
    row("two snake forms", R"([{"a_b":1,"a__b":2},{"a__b":2,"a_b":1}])");
    row("odd underscores", R"([{"_a":1,"A":2,"a_":3,"a":4,"_":5,"__x__":6}])");
    row("repeated key", R"([{"a":1,"a":2},{"x_y":1,"x_y":2,"xY":3},{"x_y":1,"x_y":2}])");
    row("repeated snake keys", R"([{"p_q":1,"pQ":0,"p_q":2},{"pQ":0,"p_q":1,"p__q":2,"p_q":3}])");
    row("non-ascii keys", R"([{"n_é":1,"nÉ":2,"ş_ğ":3,"\u00e9_\u00e9":4}])");
    row("nested levels",
        R"([{"outer_map":{"in_key":1,"deep_map":{"deep_key":2},"deep_list":[{"d_k":1}]},)"
        R"("line_list":[{"line_id":1,"sub_list":[{"s_k":1}],"sub_map":{"s_m":2}},[{"n_k":1}],3,null],)"
        R"("plain":[[{"q_r":1}]]}])");
    row("shapes repeat and change",
        R"([{"a_b":1,"c":2},{"c":2,"a_b":1},{"a_b":1,"c":2},{"a_b":1,"aB":0,"c":2},{"a_b":1,"c":2,"d":{}}])");
    // Wrappers.
    for (const char *wrapper : {"data", "items", "rows", "result", "list", "permissions"}) {
        // total_count comes first, so the wrapper is not the first key met. The list also holds a
        // bare 7 and a row with both spellings of one key.
        const QByteArray body = QByteArray(R"({"total_count":2,")") + wrapper
                              + R"(":[{"row_id":1,"sub_map":{"k_k":1}},7,{"rowId":2,"row_id":3}]})";
        QTest::newRow(wrapper) << body;
    }
    row("wrapper not a list", R"({"data":{"a_b":1},"items":[{"a_b":2}]})");
    // Three wrappers compete in one object, so the choice must follow the reference and not simply
    // the order of the text.
    row("wrapper priority", R"({"list":[{"l_x":1}],"rows":[{"r_x":1}],"data":[{"d_x":1}]})");
    row("repeated wrapper", R"({"data":[{"a_b":1}],"data":[{"c_d":2}]})");
    // The first data looks like a usable list until the second one turns up, after its rows have
    // already been read.
    row("repeated wrapper, last not a list", R"({"data":[{"a_b":1}],"data":3,"items":[{"i_d":1}]})");
    row("wrapped wrapper", R"({"data":{"data":[{"a_b":1}]}})");
    row("no wrapper", R"({"some_key":[{"a_b":1}],"other":{"x_y":2}})");
    row("mixed list", R"([1,"x",null,[{"a_b":1}],{"a_b":2},true])");
    row("empty containers", R"([{},{"a_b":{},"c_d":[]},[]])");
    // Numbers.
    row("5.00 and 1e2", R"([{"a":5.00,"b":1e2,"c":1E2,"d":5.0e0,"e":100}])");
    // Integer, fraction and exponent forms of zero, with and without a sign. The sign of a double
    // zero shows only in the byte comparison of firstDifference.
    row("negative zero", R"([-0,-0.0,0.0,0,-0e0,0e-5])");
    row("large and small", R"([1.5e300,-1.5e300,2.2250738585072014e-308,4.9e-324,1e-7,0.1,123456.789e3])");
    // 9007199254740993 is 2^53 + 1, which no double can hold; read through a double it would turn
    // into 9007199254740992.
    row("integers near 2^53", R"([9007199254740992,9007199254740993,-9007199254740993])");
    row("int64 ends", R"([9223372036854775807,-9223372036854775808])");
    row("uint64 beyond int64", R"([9223372036854775808,18446744073709551615])");
    row("beyond 64 bits", R"([18446744073709551616,123456789012345678901234567890,-9223372036854775809])");
    // The largest finite double is about 1.8e308, so this number has no finite value.
    row("out of double range", "[1e400]");
    row("long fraction", R"([0.1000000000000000055511151231257827,3.141592653589793238462643383279])");
    // Text.
    row("escapes", R"(["\u00e9","\ud83d\ude00","a\nb\"c\\d\/e\t\b\f\r","\u0000x","\uffff"])");
    row("raw utf-8", "[\"\xC3\xA9\xF0\x9F\x98\x80\",\"\xEF\xBF\xBF\"]");
    row("raw tab", "{\"a\":\"x\ty\"}");
    row("raw newline", "{\"a\":\"x\ny\"}");
    row("raw control", "[\"\x01\"]");
    row("lone high surrogate", R"(["\ud800"])");
    row("lone low surrogate", R"(["\udc00x"])");
    row("high surrogate then letter", R"(["\ud800\u0041"])");
    row("invalid utf-8", "[\"\xFF\"]");
    // C0 AF is a two-byte spelling of "/", which UTF-8 forbids because the character fits in one
    // byte.
    row("overlong utf-8", "[\"\xC0\xAF\"]");
    // Nulls, empty and blank bodies.
    row("null", "null");
    row("null padded", " null \n");
    row("nulls inside", R"({"a":null,"b_c":null,"d":[null]})");
    row("empty", "");
    row("blank", " \r\n\t ");
    row("empty object", "{}");
    row("empty list", "[]");
    // Byte order mark, malformed and bare values.
    row("byte order mark", "\xEF\xBB\xBF{\"a\":1}");
    row("unclosed", "{");
    row("unfinished", R"({"a":)");
    row("trailing comma", R"({"a":1,})");
    row("trailing comma in list", "[1,]");
    // Between brackets this would be a good list, [1,2], so a bare value cannot be accepted merely
    // because it parses once wrapped.
    row("two values", "1,2");
    row("two objects", "{} {}");
    row("garbage after", R"({"a":1}x)");
    row("closing bracket", "1],[2");
    // The length 3 keeps one NUL after the braces; without it the body would be the same as in
    // "empty object".
    row("trailing nul", QByteArray("{}\0", 3));
    row("single quotes", "'a'");
    row("missing colon", R"({"a" 1})");
    row("bad literal", "nul");
    row("NaN", "NaN");
    row("leading zero", "01");
    row("bare fraction", ".5");
    row("plus sign", "+1");
    row("number", "42");
    row("decimal", "-1.5");
    row("text", R"("text")");
    row("true", "true");
    row("false", "false");
    row("html", "<html>oops</html>");
    row("deep", nested(200));
    row("deeper than the fast limit", nested(300));
    // Qt's parser gives up past 1024 levels, so at 1100 the reference itself fails and the decoder
    // has to report the same.
    row("deeper than Qt's limit", nested(1100));
}

void TestJsonReplyDecoder::decodesAsQJsonDocument()
{
    QFETCH(QByteArray, body);
    bool oldMalformed = true;
    // The result of the Qt route is the reference for all three checks below, so no expected
    // values are written in the table.
    const QVariant old = jsonDecodeReplyWithQt(body, &oldMalformed);

    // The flag starts as the opposite of the expected answer. A decoder that forgot to set it, on
    // success or on failure, would fail the comparison. The two flags below start the same way.
    bool malformed = !oldMalformed;
    const QVariant decoded = jsonDecodeReply(body, &malformed);
    QCOMPARE(malformed, oldMalformed);
    QCOMPARE(firstDifference(decoded, old), QString());

    bool clientMalformed = !oldMalformed;
    // The same body through the HTTP client, with a charset after the media type, must give the
    // same value and flag.
    const QVariant client = HttpClient::decodeBody(body, "application/json; charset=utf-8", &clientMalformed);
    QCOMPARE(clientMalformed, oldMalformed);
    QCOMPARE(firstDifference(client, old), QString());

    bool rowsMalformed = !oldMalformed;
    const QList<QVariantMap> rows = jsonDecodeRows(body, &rowsMalformed);
    QCOMPARE(rowsMalformed, oldMalformed);
    // A malformed body must yield no rows at all, not the ones read before the error.
    const QList<QVariantMap> oldRows = oldMalformed ? QList<QVariantMap>() : systemNormalizeMapList(old);
    QCOMPARE(firstDifference(rowsAsVariant(rows), rowsAsVariant(oldRows)), QString());
}

void TestJsonReplyDecoder::wideIntegersKeepTheirDigits_data()
{
    QTest::addColumn<QByteArray>("written");
    // A QVariant column, so that each row fixes the type of the result as well as its value.
    QTest::addColumn<QVariant>("decoded");
    QTest::newRow("30 digits") << QByteArray("123456789012345678901234567890")
                               << QVariant(QStringLiteral("123456789012345678901234567890"));
    // This would fit an unsigned 64-bit integer, yet text is expected: the limit is the signed
    // range. The "int64 end" row below is the last value that stays a number.
    QTest::newRow("uint64 end") << QByteArray("18446744073709551615") << QVariant(QStringLiteral("18446744073709551615"));
    QTest::newRow("below int64") << QByteArray("-9223372036854775809") << QVariant(QStringLiteral("-9223372036854775809"));
    QTest::newRow("int64 end") << QByteArray("9223372036854775807") << QVariant(qlonglong(9223372036854775807LL));
    QTest::newRow("exponent stays a double") << QByteArray("1e30") << QVariant(1e30);
    // A decimal point or an exponent keeps the number a double, even when its whole part is too
    // wide for 64 bits.
    QTest::newRow("fraction stays a double") << QByteArray("123456789012345678901234567890.5")
                                             << QVariant(123456789012345678901234567890.5);
}

// An integer past the qint64 range is a record number or code whose digits
// matter: kept as the text the server wrote, in a reply and in its rows,
// beside a text that only looks like one.
void TestJsonReplyDecoder::wideIntegersKeepTheirDigits()
{
    QFETCH(QByteArray, written);
    QFETCH(QVariant, decoded);
    const QByteArray body = R"([{"voucher_no":)" + written + R"(,"memo":"no. 123456789012345678901234567890"}])";
    // Compared by kind and text: QVariant alone finds a text equal to the double it reads as.
    const auto same = [&decoded](const QVariant &value) {
        // Gives for example "QString=18446744073709551615", so a text and a number with the same
        // digits stay apart.
        return QString::fromLatin1(value.typeName()) + u'=' + value.toString();
    };
    const QString expected = same(decoded);
    const QVariant reply = jsonDecodeReply(body);
    // value(0) on an empty list gives an invalid QVariant and then an empty map, so a failed
    // decode ends in a failed comparison and not in a bad access.
    const QVariantMap first = reply.toList().value(0).toMap();
    QCOMPARE(same(first.value(QStringLiteral("voucher_no"))), expected);
    QCOMPARE(first.value(QStringLiteral("memo")), QVariant(QStringLiteral("no. 123456789012345678901234567890")));
    const QList<QVariantMap> rows = jsonDecodeRows(body);
    // QCOMPARE leaves the function on failure, which keeps rows.first() below from running on an
    // empty list.
    QCOMPARE(rows.size(), 1);
    // Rows carry the renamed key voucherNo, while the plain reply, from either decoder, keeps
    // voucher_no as written.
    QCOMPARE(same(rows.first().value(QStringLiteral("voucherNo"))), expected);
    QCOMPARE(same(jsonDecodeReplyWithQt(body).toList().value(0).toMap().value(QStringLiteral("voucher_no"))), expected);
}

// Many rows of one shape go through the cached insertion order.
void TestJsonReplyDecoder::statementRowsMatch()
{
    QByteArray body = R"({"total_count":300,"data":[)";
    for (int i = 0; i < 300; ++i) {
        if (i)
            body += ',';
        const QByteArray n = QByteArray::number(i);
        // Every seventh row, starting with row 0, gets an extra rowId at its end, so the shape
        // changes and changes back throughout the list. The note holds escaped quotes and a
        // newline, so its text cannot be taken over byte for byte.
        body += R"({"row_id":)" + n + R"(,"debit_amount":)" + QByteArray::number(i * 1.37, 'g', 17)
              + R"(,"note":"line \")" + n + R"(\"\n","currency":{"cry_id":2,"cry_symbol":"USD"},)"
              + R"("lines":[{"line_id":1,"amount":"10"},{"line_id":2,"amount":20.5}])"
              + (i % 7 ? "" : R"(,"rowId":-1)") + "}";
    }
    body += "]}";
    const QVariant old = jsonDecodeReplyWithQt(body);
    QCOMPARE(firstDifference(jsonDecodeReply(body), old), QString());
    const QList<QVariantMap> rows = jsonDecodeRows(body);
    QCOMPARE(rows.size(), 300);
    QCOMPARE(firstDifference(rowsAsVariant(rows), rowsAsVariant(systemNormalizeMapList(old))), QString());
    // Row 7 has both row_id 7 and rowId -1, and the key already in its final spelling wins. Row 8
    // has only row_id, so it must show its own 8 and nothing left from the row before.
    QCOMPARE(rows[7].value(QStringLiteral("rowId")), QVariant(qlonglong(-1)));
    QCOMPARE(rows[8].value(QStringLiteral("rowId")), QVariant(qlonglong(8)));
}

// A long list is built in runs on several threads: the rows come back in
// order, items that are not maps are left out, and runs of other shapes and
// shared texts read as on one thread.
void TestJsonReplyDecoder::longListRowsMatch()
{
    constexpr int count = 9000;
    QByteArray body = "[";
    for (int i = 0; i < count; ++i) {
        if (i)
            body += ',';
        const QByteArray n = QByteArray::number(i);
        // Hits items 5, 1002, 1999 and so on up to 8978, ten in all: null at odd positions and
        // [1,2] at even ones. From the first of them on, a row's index no longer equals its i.
        if (i % 997 == 5) {
            body += i % 2 ? "null" : "[1,2]";
            continue;
        }
        // One item in three takes the first shape, the others the second, where row_id and rowId
        // collide with opposite signs. With 'g', amount comes out as 0.5 for i = 1 but as a plain
        // 1 for i = 2, so its written form varies too.
        if (i % 3 == 0)
            body += R"({"row_id":)" + n + R"(,"is_marked":")" + QByteArray::number(i % 2) + R"(","doc_no":"D)" + n
                  + R"(","currency":{"cry_id":2,"cry_symbol":"USD"}})";
        else
            body += R"({"doc_no":"D)" + n + R"(","amount":)" + QByteArray::number(i * 0.5, 'g', 17)
                  + R"(,"row_id":)" + n + R"(,"lines":[{"line_id":1}],"rowId":)" + QByteArray::number(-i) + "}";
    }
    body += "]";
    const QList<QVariantMap> rows = jsonDecodeRows(body);
    const QList<QVariantMap> oldRows = systemNormalizeMapList(jsonDecodeReplyWithQt(body));
    QCOMPARE(rows.size(), oldRows.size());
    QCOMPARE(firstDifference(rowsAsVariant(rows), rowsAsVariant(oldRows)), QString());
    // Item 8999 is an object, since 8999 % 997 is 26, so the last row must be D8999. This pins the
    // end of the list without relying on the reference.
    QCOMPARE(rows.last().value(QStringLiteral("docNo")), QVariant(QStringLiteral("D%1").arg(count - 1)));
}

// The guiless main sets up a QCoreApplication, so the test needs no display. The .moc include has
// to follow because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(TestJsonReplyDecoder)
#include "tst_json_reply_decoder.moc"
