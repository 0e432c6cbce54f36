// What a page waits for on a 50,000-row statement-like reply: from the bytes
// to normalised rows it can read, with the one-pass decoder (what getRows and
// postRows hand on), beside QJsonDocument::fromJson alone, the get()/post()
// path read through asMapList (the reply decoded with its keys as sent, then
// renamed) and the old path (fromJson, toVariant, systemNormalizeMapList). Best of several rounds in one run; freeing is timed
// apart and also counted. Also times reading the rows with the value helpers.
#include "core/json/json_reply_decoder.h"
#include "core/json/system_map.h"
#include "presentation/shared/system_labels.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QTextStream>

#include <algorithm>
#include <functional>
#include <vector>

namespace {

constexpr int kRows = 50000;
constexpr int kRounds = 7;

QByteArray payload()
{
    QByteArray out;
    out.reserve(kRows * 480);
    out += R"({"total_count":50000,"data":[)";
    for (int i = 0; i < kRows; ++i) {
        if (i)
            out += ',';
        const QByteArray n = QByteArray::number(i);
        out += R"({"row_id":)" + n + R"(,"doc_no":")" + n + R"(","reg_type":6,)"
             + R"("date_time":"2024-01-02T10:00:00","debit_amount":)" + QByteArray::number(i * 1.25, 'f', 2)
             + R"(,"credit_amount":"1,)" + QByteArray::number(i % 1000).rightJustified(3, '0') + R"(.50",)"
             + R"("balance":)" + (i % 2 ? QByteArray("-12.5") : QByteArray("7")) + R"(,"rate":"1e2",)"
             + R"("fee":5.00,"factor":1e2,)"
             + R"("is_marked":")" + (i % 3 ? "1" : "0") + R"(","okStatus":true,"note":null,)"
             + R"("description":" Payment for invoice )" + n + R"( ",)"
             + R"("memo":"Ref \"A-)" + n + R"(\"\nCaf\u00e9 \ud83d\ude00",)"
             + R"("currency":{"cry_id":2,"cry_symbol":"USD","display_name":"US Dollar","round_to":2},)"
             + R"("account":{"a_id":)" + n + R"(,"detail_name":"Customer )" + n + R"(","ledger_id":32},)"
             + R"("lines":[{"line_id":1,"amount":"10"},{"line_id":2,"amount":20.5}]})";
    }
    out += "]}";
    return out;
}

// One measured step; the best of its rounds counts. The rounds of all steps
// interleave, so each meets the allocator in a like state.
struct Step
{
    std::function<void()> run;
    std::function<void()> prepare = {};
    std::function<void()> cleanup = {};
    double best = 1e300;
};

void runRounds(const std::vector<Step *> &steps)
{
    for (int r = 0; r < kRounds; ++r) {
        for (Step *step : steps) {
            if (step->prepare)
                step->prepare();
            QElapsedTimer t;
            t.start();
            step->run();
            step->best = std::min(step->best, t.nsecsElapsed() / 1e6);
            if (step->cleanup)
                step->cleanup();
        }
    }
}

// Touches every value of every row, as a page filling its model would.
qint64 touch(const QList<QVariantMap> &rows)
{
    qint64 sum = 0;
    for (const QVariantMap &row : rows) {
        for (auto it = row.cbegin(); it != row.cend(); ++it)
            sum += it.key().size() + it.value().typeId();
    }
    return sum;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    const QByteArray bytes = payload();
    double checksum = 0;

    // fromJson alone, and the freeing of its document.
    QJsonDocument doc;
    Step parse{[&] { doc = QJsonDocument::fromJson(bytes); }, {}, [&] { doc = {}; }};
    Step parseFree{[&] { doc = {}; }, [&] { doc = QJsonDocument::fromJson(bytes); }};
    // The one-pass decoder: bytes to normalised rows, touched.
    QList<QVariantMap> rows;
    Step decode{[&] {
                    rows = jsonDecodeRows(bytes);
                    checksum += touch(rows);
                },
                {}, [&] { rows = {}; }};
    Step decodeFree{[&] { rows = {}; }, [&] { rows = jsonDecodeRows(bytes); }};
    // The old path: fromJson, toVariant, normalise, touched.
    QList<QVariantMap> oldRows;
    Step old{[&] {
                 oldRows = systemNormalizeMapList(QJsonDocument::fromJson(bytes).toVariant());
                 checksum += touch(oldRows);
             },
             {}, [&] { oldRows = {}; }};
    Step oldFree{[&] { oldRows = {}; },
                 [&] { oldRows = systemNormalizeMapList(QJsonDocument::fromJson(bytes).toVariant()); }};
    // get() or post(), then asMapList: decoded with the keys as sent, renamed after.
    QList<QVariantMap> twoPassRows;
    Step twoPass{[&] {
                     twoPassRows = systemNormalizeMapList(jsonDecodeReply(bytes));
                     checksum += touch(twoPassRows);
                 },
                 {}, [&] { twoPassRows = {}; }};
    // The raw reply as the HTTP client decodes it, keys as sent.
    QVariant raw;
    Step rawDecode{[&] { raw = jsonDecodeReply(bytes); }, {}, [&] { raw = {}; }};
    Step rawOld{[&] { raw = jsonDecodeReplyWithQt(bytes); }, {}, [&] { raw = {}; }};
    runRounds({&parse, &parseFree, &decode, &decodeFree, &twoPass, &old, &oldFree, &rawDecode, &rawOld});
    const double parseMs = parse.best, parseFreeMs = parseFree.best;
    const double decodeMs = decode.best, decodeFreeMs = decodeFree.best;
    const double oldMs = old.best, oldFreeMs = oldFree.best;
    const double twoPassMs = twoPass.best;
    const double rawMs = rawDecode.best, oldRawMs = rawOld.best;

    rows = jsonDecodeRows(bytes);
    oldRows = systemNormalizeMapList(QJsonDocument::fromJson(bytes).toVariant());
    twoPassRows = systemNormalizeMapList(jsonDecodeReply(bytes));
    if (rows != oldRows || rows != twoPassRows || rows.size() != kRows) {
        out << "the two paths disagree\n";
        return 1;
    }

    Step read{[&] {
        for (const QVariantMap &row : rows) {
            checksum += systemInt(row.value(QStringLiteral("rowId"))).value_or(0);
            checksum += systemStr(row.value(QStringLiteral("docNo"))).size();
            checksum += systemInt(row.value(QStringLiteral("regType"))).value_or(0);
            checksum += systemStr(row.value(QStringLiteral("dateTime"))).size();
            checksum += systemNum(row.value(QStringLiteral("debitAmount"))).toDouble();
            checksum += systemNum(row.value(QStringLiteral("creditAmount"))).toDouble();
            checksum += systemNum(row.value(QStringLiteral("balance"))).toDouble();
            checksum += systemNum(row.value(QStringLiteral("rate"))).toDouble();
            checksum += systemBool(row.value(QStringLiteral("isMarked")));
            checksum += systemBool(row.value(QStringLiteral("okStatus")));
            checksum += systemStr(row.value(QStringLiteral("description"))).size();
            const QVariantMap currency = row.value(QStringLiteral("currency")).toMap();
            checksum += systemCurrencyLabel(currency).size();
            checksum += systemInt(currency.value(QStringLiteral("roundTo"))).value_or(0);
            const QVariantMap account = row.value(QStringLiteral("account")).toMap();
            checksum += systemInt(account.value(QStringLiteral("aId"))).value_or(0);
            checksum += systemAccountLabel(account).size();
            for (const QVariant &line : row.value(QStringLiteral("lines")).toList())
                checksum += systemNum(line.toMap().value(QStringLiteral("amount"))).toDouble();
        }
    }};
    runRounds({&read});
    const double readMs = read.best;

    const auto ratio = [](double a, double b) { return QString::number(a / b, 'f', 2) + u'x'; };
    const auto verdict = [](double r, double goal) { return r <= goal ? "met" : "NOT MET"; };
    out << "payload: " << bytes.size() << " bytes, " << kRows << " rows, best of " << kRounds << "\n";
    out << "QJsonDocument::fromJson alone: " << parseMs << " ms, freeing its document: " << parseFreeMs << " ms\n";
    out << "one-pass decoder, bytes to normalised rows read: " << decodeMs << " ms, freeing: " << decodeFreeMs
        << " ms\n";
    out << "get()/post() then asMapList, read: " << twoPassMs << " ms\n";
    out << "old path (fromJson, toVariant, normalise) read: " << oldMs << " ms, freeing: " << oldFreeMs << " ms\n";
    out << "raw reply (keys as sent): decoder " << rawMs << " ms, fromJson + toVariant " << oldRawMs << " ms\n";
    out << "reading the rows with the helpers: " << readMs << " ms\n";
    const double ready = decodeMs / parseMs;
    const double withFree = (decodeMs + decodeFreeMs) / (parseMs + parseFreeMs);
    out << "records ready / fromJson: " << ratio(decodeMs, parseMs) << " (goal <= 0.70x: "
        << verdict(ready, 0.7) << ")\n";
    out << "get()/post() then asMapList / fromJson: " << ratio(twoPassMs, parseMs)
        << " (the list replies' call sites read through getRows/postRows instead)\n";
    out << "decode + free / fromJson + free: " << ratio(decodeMs + decodeFreeMs, parseMs + parseFreeMs)
        << " (goal <= 1.50x: " << verdict(withFree, 1.5) << ")\n";
    out << "old path / fromJson: " << ratio(oldMs, parseMs) << ", with freeing: "
        << ratio(oldMs + oldFreeMs, parseMs + parseFreeMs) << "\n";
    out << "checksum " << qint64(checksum) << "\n";
    return 0;
}
