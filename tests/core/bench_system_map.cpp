// Reads a 50,000-row statement-like reply with the value helpers and compares
// the time with decoding the same bytes alone. Prints rows per second.
// Replies are normalised the way the repository does it, taking the decoded
// body it owns; normalising a body that others still hold (it copies every
// row) is printed beside it.
#include "core/json/system_map.h"
#include "presentation/shared/system_labels.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QTextStream>

#include <algorithm>
#include <functional>

namespace {

constexpr int kRows = 50000;
constexpr int kRounds = 5;

QByteArray payload()
{
    QByteArray out;
    out.reserve(kRows * 420);
    out += R"({"total_count":50000,"data":[)";
    for (int i = 0; i < kRows; ++i) {
        if (i)
            out += ',';
        const QByteArray n = QByteArray::number(i);
        out += R"({"row_id":)" + n + R"(,"doc_no":")" + n + R"(","reg_type":6,)"
             + R"("date_time":"2024-01-02T10:00:00","debit_amount":)" + QByteArray::number(i * 1.25, 'f', 2)
             + R"(,"credit_amount":"1,)" + QByteArray::number(i % 1000).rightJustified(3, '0') + R"(.50",)"
             + R"("balance":)" + (i % 2 ? QByteArray("-12.5") : QByteArray("7")) + R"(,"rate":"1e2",)"
             + R"("is_marked":")" + (i % 3 ? "1" : "0") + R"(","okStatus":true,)"
             + R"("description":" Payment for invoice )" + n + R"( ",)"
             + R"("currency":{"cry_id":2,"cry_symbol":"USD","display_name":"US Dollar","round_to":2},)"
             + R"("account":{"a_id":)" + n + R"(,"detail_name":"Customer )" + n + R"(","ledger_id":32},)"
             + R"("lines":[{"line_id":1,"amount":"10"},{"line_id":2,"amount":20.5}]})";
    }
    out += "]}";
    return out;
}

double bestMs(const std::function<void()> &run, const std::function<void()> &prepare = {})
{
    double best = 1e300;
    for (int r = 0; r < kRounds; ++r) {
        if (prepare)
            prepare();
        QElapsedTimer t;
        t.start();
        run();
        best = std::min(best, t.nsecsElapsed() / 1e6);
    }
    return best;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    const QByteArray bytes = payload();

    double checksum = 0;
    const double parseMs = bestMs([&] {
        const QJsonDocument doc = QJsonDocument::fromJson(bytes);
        checksum += doc.isObject();
    });
    const QVariant body = QJsonDocument::fromJson(bytes).toVariant();
    const double variantMs = bestMs([&] {
        const QVariant v = QJsonDocument::fromJson(bytes).toVariant();
        checksum += v.isValid();
    }) - parseMs;

    // The copy's rows are dropped inside the timing: they are extra. The owned
    // body's rows are the decoded reply itself, dropped by either path.
    const double copyMs = bestMs([&] { checksum += systemNormalizeMapList(body).size(); });
    QVariant owned;
    QList<QVariantMap> normalised;
    const double normaliseMs = bestMs(
        [&] {
            normalised = systemNormalizeMapList(std::move(owned));
            checksum += normalised.size();
        },
        [&] {
            normalised.clear();
            owned = QJsonDocument::fromJson(bytes).toVariant();
        });
    if (normalised != systemNormalizeMapList(body)) {
        out << "the two paths disagree\n";
        return 1;
    }
    const double readMs = bestMs([&] {
        for (const QVariantMap &row : normalised) {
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
    });

    const double helpersMs = normaliseMs + readMs;
    const auto perSecond = [](double ms) { return qint64(kRows / (ms / 1000.0)); };
    out << "payload: " << bytes.size() << " bytes, " << kRows << " rows, best of " << kRounds << "\n";
    out << "QJsonDocument::fromJson alone: " << parseMs << " ms (" << perSecond(parseMs) << " rows/s)\n";
    out << "toVariant on top: " << variantMs << " ms\n";
    out << "normalise: " << normaliseMs << " ms (a body still shared: " << copyMs
        << " ms), read: " << readMs << " ms\n";
    out << "normalise and read with the helpers: " << helpersMs << " ms (" << perSecond(helpersMs)
        << " rows/s)\n";
    out << "ratio helpers / fromJson: " << helpersMs / parseMs << "\n";
    out << "checksum " << qint64(checksum) << "\n";
    return 0;
}
