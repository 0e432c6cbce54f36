/*
 * Drives the in-memory log and the number formatter and compares the text that comes out. The log
 * is static state shared by all the tests, so it is emptied before each one; a test then writes
 * lines and reads them back from the start or end of lines(). The formatter tests hold no state:
 * each row gives a value, a count of decimals and the exact text expected.
 */
#include "core/log/log_service.h"
#include "utils/format_number.h"

#include <QtTest>

class TstLogService : public QObject
{
    Q_OBJECT
private slots:
    // QtTest calls this before every test function and every data row. Without it, a check on
    // constFirst() would read a line left by an earlier test.
    void init() { LogService::clearForTest(); }

    void clipsMessageAndError_data()
    {
        QTest::addColumn<int>("messageLength");
        QTest::addColumn<int>("errorLength");
        QTest::addColumn<QString>("expectedMessage");
        QTest::addColumn<QString>("expectedError");
        const QString ellipsis(QChar(0x2026));
        // The limits are 180 characters for the message and 120 for the error, and the ellipsis
        // comes on top of them: 181 characters in give 180 plus the ellipsis, while exactly 180
        // pass untouched.
        QTest::newRow("both short") << 10 << 10 << QString(10, u'm') << QString(10, u'e');
        QTest::newRow("message 180 whole") << 180 << 5 << QString(180, u'm') << QString(5, u'e');
        QTest::newRow("message 181 clipped") << 181 << 5 << QString(180, u'm') + ellipsis << QString(5, u'e');
        QTest::newRow("error 120 whole") << 3 << 120 << QString(3, u'm') << QString(120, u'e');
        QTest::newRow("error 121 clipped") << 3 << 121 << QString(3, u'm') << QString(120, u'e') + ellipsis;
        QTest::newRow("both long") << 500 << 500 << QString(180, u'm') + ellipsis << QString(120, u'e') + ellipsis;
    }

    void clipsMessageAndError()
    {
        QFETCH(int, messageLength);
        QFETCH(int, errorLength);
        QFETCH(QString, expectedMessage);
        QFETCH(QString, expectedError);
        LogService::log(QStringLiteral("TAG"), QString(messageLength, u'm'), QString(errorLength, u'e'));
        const QString line = LogService::lines().constLast();
        // Only the end of the line is compared, because the timestamp in front changes from run to
        // run.
        QVERIFY2(line.endsWith(QStringLiteral(" [TAG] ") + expectedMessage + QStringLiteral(" err=") + expectedError),
                 qPrintable(line));
    }

    void lineStartsWithLocalIsoTime()
    {
        LogService::log(QStringLiteral("T"), QStringLiteral("m"));
        const QString line = LogService::lines().constFirst();
        // Anchored at both ends, so a line logged without an error must stop after the message,
        // with no "err=" part. The fraction may have three or six digits.
        static const QRegularExpression iso(
            QStringLiteral(R"(^\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}\.(\d{3}|\d{6}) \[T\] m$)"));
        QVERIFY2(iso.match(line).hasMatch(), qPrintable(line));
    }

    void keepsLastTwoHundredLines()
    {
        for (int i = 0; i < 201; ++i)
            LogService::log(QStringLiteral("N"), QString::number(i));
        const QStringList lines = LogService::lines();
        QCOMPARE(lines.size(), 200);
        QVERIFY(lines.constFirst().endsWith(QStringLiteral("[N] 1")));
        QVERIFY(lines.constLast().endsWith(QStringLiteral("[N] 200")));
    }

    void logApi_data()
    {
        QTest::addColumn<std::optional<int>>("status");
        QTest::addColumn<QString>("expected");
        QTest::newRow("with status") << std::optional<int>(200) << QStringLiteral("[API] GET /banks → 200");
        // With no status the line must end at the path, without an arrow.
        QTest::newRow("without status") << std::optional<int>() << QStringLiteral("[API] GET /banks");
    }

    void logApi()
    {
        QFETCH(std::optional<int>, status);
        QFETCH(QString, expected);
        LogService::logApi(QStringLiteral("/banks"), QStringLiteral("GET"), status);
        QVERIFY2(LogService::lines().constLast().endsWith(expected), qPrintable(LogService::lines().constLast()));
    }

    void logErrorUsesErrorMessage()
    {
        LogService::logError(QStringLiteral("Uncaught Platform Error"), QStringLiteral("boom"));
        QVERIFY(LogService::lines().constLast().endsWith(QStringLiteral("[Uncaught Platform Error] ERROR err=boom")));
    }

    void formatNumber_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("expected");
        // Empty text is kept for a missing value or a kind that is neither number nor text;
        // unreadable or empty text gives "0" instead.
        QTest::newRow("absent") << QVariant() << 0 << QString();
        QTest::newRow("not a number or text") << QVariant(QVariantList{1}) << 0 << QString();
        QTest::newRow("zero") << QVariant(0) << 0 << QStringLiteral("0");
        QTest::newRow("grouped with decimals") << QVariant(1234567.891) << 2 << QStringLiteral("1,234,567.89");
        QTest::newRow("text with separator") << QVariant(QStringLiteral("1,200")) << 0 << QStringLiteral("1,200");
        // Commas are dropped wherever they stand, so "12,5" reads as 125.
        QTest::newRow("comma is no decimal point") << QVariant(QStringLiteral("12,5")) << 0 << QStringLiteral("125");
        QTest::newRow("unreadable text") << QVariant(QStringLiteral("abc")) << 0 << QStringLiteral("0");
        QTest::newRow("empty text") << QVariant(QString()) << 0 << QStringLiteral("0");
        QTest::newRow("negative one decimal") << QVariant(-1500.5) << 1 << QStringLiteral("-1,500.5");
        QTest::newRow("negative text") << QVariant(QStringLiteral("-2,500,000")) << 0 << QStringLiteral("-2,500,000");
        QTest::newRow("integer") << QVariant(qint64(9876543210)) << 0 << QStringLiteral("9,876,543,210");
        QTest::newRow("rounds to whole") << QVariant(999.6) << 0 << QStringLiteral("1,000");
        // A negative count of decimals acts as 0, so 12.75 rounds to 13.
        QTest::newRow("decimals below one") << QVariant(12.75) << -1 << QStringLiteral("13");
        QTest::newRow("pads decimals") << QVariant(7) << 3 << QStringLiteral("7.000");
        // Rounding -0.2 to a whole number must not leave "-0".
        QTest::newRow("tiny negative is zero") << QVariant(-0.2) << 0 << QStringLiteral("0");
    }

    void formatNumber()
    {
        QFETCH(QVariant, value);
        QFETCH(int, decimals);
        QFETCH(QString, expected);
        // The leading :: is needed, since the test method of the same name hides the free function
        // here.
        QCOMPARE(::formatNumber(value, decimals), expected);
    }
};

QTEST_GUILESS_MAIN(TstLogService)
#include "tst_log_service.moc"
