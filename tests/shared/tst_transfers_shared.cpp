/*
 * Checks how loosely typed input becomes firm values: route arguments turn into a voucher id or a
 * text, a status code into its label, and the time fields of a row into an "hh:mm:ss" clock. Each
 * check is a table of rows and a body that runs once per row. Where a result may be absent, an
 * invalid QVariant in the expected column stands for "none", and the body compares presence before
 * the value. No server or window is involved, but the time rows rely on the zone set in
 * initTestCase.
 */
#include "core/navigation/route_args.h"
#include "l10n/app_localizations.h"
#include "presentation/shared/cash_cheque/cash_cheque_shared.h"
#include "presentation/shared/transfers/transfers_shared.h"

#include <QJsonDocument>
#include <QtTest>

#include <ctime>

namespace {
// Goes through JSON so that the arguments get the types real data would have: an object becomes a
// map, and numbers, texts and null stay distinct.
QVariant argumentsOf(const char *json)
{
    return QJsonDocument::fromJson(json).toVariant();
}
} // namespace

class TstTransfersShared : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // A machine three and a half hours ahead of UTC, all year round.
        qputenv("TZ", "XYZ-03:30");
        // Makes the C library read TZ again; without it a zone loaded earlier could stay in force.
        // In this notation the sign is what must be added to local time to reach UTC, so minus
        // means ahead.
        tzset();
    }

    void voucherIdArgument_data();
    void voucherIdArgument();
    void textArgument_data();
    void textArgument();
    void orderStatusLabel_data();
    void orderStatusLabel();
    void apiTime_data();
    void apiTime();
};

void TstTransfersShared::voucherIdArgument_data()
{
    QTest::addColumn<QVariant>("arguments");
    QTest::addColumn<QVariant>("id"); // invalid: none
    QTest::newRow("number") << argumentsOf(R"({"number":15})") << QVariant(15);
    QTest::newRow("voucherNo") << argumentsOf(R"({"voucherNo":15})") << QVariant(15);
    QTest::newRow("number first") << argumentsOf(R"({"number":15,"voucherNo":9})") << QVariant(15);
    // Cut toward zero, not rounded: 15.9 gives 15.
    QTest::newRow("fraction cut") << argumentsOf(R"({"number":15.9})") << QVariant(15);
    QTest::newRow("text skipped") << argumentsOf(R"({"number":"15"})") << QVariant();
    // A value of the wrong type doesn't end the search; the next key is tried, so voucherNo gives
    // 9.
    QTest::newRow("text, then number") << argumentsOf(R"({"number":"15","voucherNo":9})") << QVariant(9);
    QTest::newRow("null") << argumentsOf(R"({"number":null})") << QVariant();
    QTest::newRow("a list") << argumentsOf("[15]") << QVariant();
    QTest::newRow("a text") << QVariant(QStringLiteral("15")) << QVariant();
}

// The rule the transfer bindings read the voucher to open by.
void TstTransfersShared::voucherIdArgument()
{
    QFETCH(QVariant, arguments);
    QFETCH(QVariant, id);
    // The order of the keys is their priority, which is why 15 wins over 9 when both are numbers.
    const std::optional<qint64> read = RouteArgs(arguments).integer({QStringLiteral("number"), QStringLiteral("voucherNo")});
    QCOMPARE(read.has_value(), id.isValid());
    if (read)
        QCOMPARE(*read, id.toLongLong());
}

void TstTransfersShared::textArgument_data()
{
    QTest::addColumn<QVariant>("arguments");
    QTest::addColumn<QVariant>("text"); // invalid: none
    // QVariant(QString()) is valid although its string is null, so this row expects a text that is
    // present and empty. A plain QVariant() would mean none.
    QTest::newRow("empty stays empty") << argumentsOf(R"({"remark":""})") << QVariant(QString());
    QTest::newRow("untrimmed") << argumentsOf(R"({"remark":" r "})") << QVariant(QStringLiteral(" r "));
    QTest::newRow("a number") << argumentsOf(R"({"remark":12})") << QVariant();
    QTest::newRow("absent") << argumentsOf("{}") << QVariant();
    QTest::newRow("no map") << QVariant(QStringLiteral("remark")) << QVariant();
}

void TstTransfersShared::textArgument()
{
    QFETCH(QVariant, arguments);
    QFETCH(QVariant, text);
    const std::optional<QString> read = tfArgStr(arguments, QStringLiteral("remark"));
    QCOMPARE(read.has_value(), text.isValid());
    if (read) {
        QCOMPARE(*read, text.toString());
        // QCOMPARE treats null and empty strings as equal, so only this line shows that the text
        // is empty and not null.
        QVERIFY(!read->isNull());
    }
}

void TstTransfersShared::orderStatusLabel_data()
{
    QTest::addColumn<QVariant>("status");
    QTest::addColumn<QString>("label");
    QTest::newRow("0") << QVariant(0) << "Pending";
    QTest::newRow("1") << QVariant(1) << "Partially paid";
    QTest::newRow("2") << QVariant(2) << "Fully paid";
    QTest::newRow("3") << QVariant(3) << "Overpaid";
    QTest::newRow("4") << QVariant(4) << QStringLiteral("\u2014");
    QTest::newRow("none") << QVariant() << QStringLiteral("\u2014");
}

void TstTransfersShared::orderStatusLabel()
{
    QFETCH(QVariant, status);
    QFETCH(QString, label);
    // An invalid variant converts to 0, which would read as "Pending", so the missing status is
    // passed on as no value.
    const std::optional<qint64> code = status.isValid() ? std::optional<qint64>(status.toLongLong()) : std::nullopt;
    QCOMPARE(tfOrderStatusLabel(AppLocalizations::of(), code), label);
}

void TstTransfersShared::apiTime_data()
{
    QTest::addColumn<QString>("time");
    QTest::addColumn<QString>("dateTime");
    QTest::addColumn<QString>("expected");
    QTest::newRow("full time") << "14:03:09" << "2024-05-01T08:00:00" << "14:03:09";
    QTest::newRow("hour and minute") << "14:03" << "" << "14:03:00";
    QTest::newRow("time wins") << "08:00:00" << "2024-05-01T14:03:09" << "08:00:00";
    QTest::newRow("date-time with T") << "" << "2024-05-01T14:03:09" << "14:03:09";
    QTest::newRow("date-time with a space") << "" << "2024-05-01 14:03" << "14:03:00";
    // A date-time with a zone mark is moved to local time: 10:33:09 UTC plus 3:30 is 14:03:09.
    QTest::newRow("UTC turned local") << "" << "2024-05-01T10:33:09Z" << "14:03:09";
    // The offset equals the machine's own, so the clock stays the same and only the fraction is
    // dropped.
    QTest::newRow("offset and fraction") << "" << "2024-05-01T14:03:09.250+03:30" << "14:03:09";
    // "+02" alone is no zone mark: the time after the date stands.
    QTest::newRow("hours-only offset after a clock") << "" << "2024-05-01T12:03:09+02" << "12:03:09";
    // With no minutes the offset does count: 12:00 at +02 is 10:00 UTC, which is 13:30 here. The
    // row above keeps its clock as written.
    QTest::newRow("hours-only offset, hour only") << "" << "2024-05-01T12+02" << "13:30:00";
    // Without a date there is nothing to convert, so the Z is ignored.
    QTest::newRow("bare time with Z") << "" << "10:20:30Z" << "10:20:30";
    QTest::newRow("one-digit hour") << "7:05" << "" << "";
    // An unreadable time doesn't win over the second field; the search goes on there.
    QTest::newRow("unreadable time") << "abc" << "09:15" << "09:15:00";
    QTest::newRow("both empty") << "" << "" << "";
    QTest::newRow("blank time") << "  " << " 2024-05-01 10:20:30 " << "10:20:30";
}

void TstTransfersShared::apiTime()
{
    QFETCH(QString, time);
    QFETCH(QString, dateTime);
    QFETCH(QString, expected);
    QCOMPARE(ccParseApiTime(time, dateTime), expected);
}

// The guiless main creates a QCoreApplication only, so no widget may be created in these tests.
QTEST_GUILESS_MAIN(TstTransfersShared)
#include "tst_transfers_shared.moc"
