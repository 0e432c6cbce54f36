#include "core/json/plain_number.h"

#include <QTest>

#include <limits>

// One writer of numbers as text: plain digits, never an exponent or grouping.
class TstPlainNumber : public QObject
{
    Q_OBJECT
private slots:
    void writesPlainDigits_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("100000") << 100000.0 << "100000";
        QTest::newRow("1e6") << 1e6 << "1000000";
        QTest::newRow("2.5e8") << 2.5e8 << "250000000";
        QTest::newRow("0.1") << 0.1 << "0.1";
        QTest::newRow("1250.5") << 1250.5 << "1250.5";
        QTest::newRow("1e-8") << 0.00000001 << "0.00000001";
        QTest::newRow("-3") << -3.0 << "-3";
        QTest::newRow("1e21") << 1e21 << "1000000000000000000000";
        QTest::newRow("-0") << -0.0 << "0";
        QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << "";
        QTest::newRow("infinite") << std::numeric_limits<double>::infinity() << "";
    }

    void writesPlainDigits()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(plainNumber(value), text);
        QCOMPARE(plainNumber(QVariant(value)), text);
    }

    // A field filled from a server value: numbers and numeric texts as plain
    // digits, any other text as it came.
    void writesServerValues_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("integer") << QVariant(qlonglong(1500)) << "1500";
        QTest::newRow("whole decimal") << QVariant(1500.0) << "1500";
        QTest::newRow("grouped text") << QVariant(QStringLiteral(" 1,000,000.25 ")) << "1000000.25";
        QTest::newRow("exponent text") << QVariant(QStringLiteral("2.5e8")) << "250000000";
        QTest::newRow("other text") << QVariant(QStringLiteral(" n/a ")) << "n/a";
        QTest::newRow("none") << QVariant() << "";
        // Beyond what a double holds whole: the server's digits where there
        // are any, never an exponent.
        QTest::newRow("2^53 + 1") << QVariant(qlonglong(9007199254740993)) << "9007199254740993";
        QTest::newRow("30 digits as text") << QVariant(QStringLiteral("123456789012345678901234567890"))
                                           << "123456789012345678901234567890";
        QTest::newRow("1e308") << QVariant(1e308) << "\u2014";
        QTest::newRow("inf as text") << QVariant(QStringLiteral("inf")) << "inf";
    }

    void writesServerValues()
    {
        QFETCH(QVariant, value);
        QFETCH(QString, text);
        QCOMPARE(plainNumberOfServer(value), text);
    }
};

QTEST_GUILESS_MAIN(TstPlainNumber)
#include "tst_plain_number.moc"
