// A figure no double holds whole (not finite, or beyond 2^53, past which a
// double skips whole numbers) is shown as unreadable, a dash, in every shared
// formatter, never as "inf", "nan" or a 309-digit number; a total leaves it
// out, counts it and says so.

#include "core/json/json_reply_decoder.h"
#include "core/json/system_map.h"
#include "l10n/app_localizations.h"
#include "l10n/localization_scope.h"
#include "presentation/shared/money/figure_total.h"
#include "presentation/shared/money/money_text.h"
#include "presentation/widgets/amount_text.h"
#include "utils/format_number.h"

#include <QLocale>
#include <QtTest>

#include <limits>

namespace {
const QString kDash = QStringLiteral("\u2014");
constexpr double kInf = std::numeric_limits<double>::infinity();
const double kNan = std::numeric_limits<double>::quiet_NaN();
} // namespace

class TstUnreadableFigures : public QObject
{
    Q_OBJECT
private slots:
    void init() { QLocale::setDefault(QLocale(QStringLiteral("en_US"))); }
    void cleanup() { QLocale::setDefault(QLocale(QStringLiteral("en_US"))); }

    void figures_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("shown"); // moneyText, rateText and amountText alike
        QTest::newRow("1e308") << 1e308 << kDash;
        QTest::newRow("-1e308") << -1e308 << kDash;
        QTest::newRow("30-digit integer") << 123456789012345678901234567890.0 << kDash;
        QTest::newRow("inf") << kInf << kDash;
        QTest::newRow("-inf") << -kInf << kDash;
        QTest::newRow("nan") << kNan << kDash;
        QTest::newRow("16 digits") << 1e15 << QStringLiteral("1,000,000,000,000,000");
        QTest::newRow("15 digits") << 999999999999999.0 << QStringLiteral("999,999,999,999,999");
        QTest::newRow("2^53") << 9007199254740992.0 << QStringLiteral("9,007,199,254,740,992");
        QTest::newRow("past 2^53") << 9007199254740994.0 << kDash;
        QTest::newRow("1e16") << 1e16 << kDash;
        QTest::newRow("a fraction") << 1250.5 << QStringLiteral("1,250.5");
        QTest::newRow("negative") << -14430.5 << QStringLiteral("-14,430.5");
    }
    void figures()
    {
        QFETCH(double, value);
        QFETCH(QString, shown);
        QCOMPARE(moneyText(value), shown);
        QCOMPARE(rateText(value), shown);
        QCOMPARE(amountText(value, 2), shown);
    }

    void inPersianDigitsToo()
    {
        QLocale::setDefault(QLocale(QStringLiteral("fa_IR")));
        QCOMPARE(moneyText(1e308), kDash);
        QCOMPARE(moneyText(kNan), kDash);
        QCOMPARE(moneyText(1250.5), QLocale(QStringLiteral("fa_IR")).toString(1250.5, 'f', 1));
    }

    // The server's values as they come, numbers or text.
    void serverValues_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("shown");
        QTest::newRow("1e308") << QVariant(1e308) << kDash;
        QTest::newRow("text 1e308") << QVariant(QStringLiteral("1e308")) << kDash;
        QTest::newRow("text inf") << QVariant(QStringLiteral("inf")) << kDash;
        QTest::newRow("text NaN") << QVariant(QStringLiteral("NaN")) << kDash;
        QTest::newRow("30-digit text") << QVariant(QStringLiteral("123456789012345678901234567890")) << kDash;
        QTest::newRow("grouped text") << QVariant(QStringLiteral("1,250.5")) << QStringLiteral("1,250.5");
        QTest::newRow("whole number") << QVariant(qlonglong(1500)) << QStringLiteral("1,500");
    }
    void serverValues()
    {
        QFETCH(QVariant, value);
        QFETCH(QString, shown);
        const QVariant read = systemNum(value);
        QCOMPARE(moneyText(read.isValid() ? read.toDouble() : 0.0), shown);
    }

    // A server's answer read as the program reads it, then shown.
    void reader_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("shown");
        QTest::newRow("999,999,999,999,999") << QByteArray("999999999999999") << QStringLiteral("999,999,999,999,999");
        QTest::newRow("2e15") << QByteArray("2000000000000000") << QStringLiteral("2,000,000,000,000,000");
        QTest::newRow("2e15 written so") << QByteArray("2e15") << QStringLiteral("2,000,000,000,000,000");
        QTest::newRow("2^53") << QByteArray("9007199254740992") << QStringLiteral("9,007,199,254,740,992");
        QTest::newRow("2^53 as text") << QByteArray(R"("9007199254740992")") << QStringLiteral("9,007,199,254,740,992");
        QTest::newRow("2^53 + 1 as text") << QByteArray(R"("9007199254740993")") << kDash;
        QTest::newRow("2^53 + 1") << QByteArray("9007199254740993") << kDash;
        QTest::newRow("1e16") << QByteArray("1e16") << kDash;
        QTest::newRow("1e308") << QByteArray("1e308") << kDash;
        QTest::newRow("inf") << QByteArray(R"("inf")") << kDash;
        QTest::newRow("nan") << QByteArray(R"("nan")") << kDash;
        QTest::newRow("float noise") << QByteArray("0.30000000000000004") << QStringLiteral("0.3");
    }
    void reader()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, shown);
        const QVariant row = jsonDecodeReply("{\"amount\":" + json + "}");
        const QVariant read = systemNum(row.toMap().value(QStringLiteral("amount")));
        QVERIFY(read.isValid());
        QCOMPARE(moneyText(read.toDouble()), shown);
        QCOMPARE(systemIsReadableFigure(read.toDouble()), shown != kDash);
    }

    // Readable figures add up to what they are; a sum beyond 2^53 is the dash, marked.
    void totalOfLargeFigures()
    {
        LocalizationScope::instance()->setLocale(QStringLiteral("en"));
        FigureTotal total;
        const QVariantMap row = jsonDecodeReply(R"({"a":600000000000000,"b":6e14})").toMap();
        total += systemNum(row.value(QStringLiteral("a"))).toDouble();
        total += systemNum(row.value(QStringLiteral("b"))).toDouble();
        QCOMPARE(figureTotalText(total), QStringLiteral("1,200,000,000,000,000"));
        QCOMPARE(figureTotalNote(total), QString());
        FigureTotal beyond;
        beyond += 5e15;
        beyond += 5e15;
        QCOMPARE(beyond.leftOut(), 0);
        QCOMPARE(figureTotalText(beyond), QStringLiteral("\u2014 *"));
        QCOMPARE(figureTotalNote(beyond),
                 QStringLiteral("* This total is beyond what the client holds whole, so it is not shown."));
    }

    void totalLeavesOutWhatCannotBeRead()
    {
        LocalizationScope::instance()->setLocale(QStringLiteral("en"));
        FigureTotal total;
        for (const QVariant &value : {QVariant(100.5), QVariant(1e308), QVariant(QStringLiteral("inf")),
                                      QVariant(QStringLiteral("20")), QVariant(-1e308)})
            total += systemNum(value).toDouble();
        QCOMPARE(total.value(), 120.5);
        QCOMPARE(total.leftOut(), 3);
        QCOMPARE(figureTotalText(total), QStringLiteral("120.5 *"));
        QCOMPARE(figureTotalNote(total), AppLocalizations::of().figuresLeftOut(3));
        QVERIFY(figureTotalNote(total).contains(QStringLiteral("3")));
        // Totals of totals keep the count.
        FigureTotal more;
        more += 9.5;
        more += total;
        QCOMPARE(more.value(), 130.0);
        QCOMPARE(more.leftOut(), 3);
        // Nothing left out: the figure alone, no note.
        FigureTotal whole;
        whole += 2.25;
        whole += -1.0;
        QCOMPARE(figureTotalText(whole), QStringLiteral("1.25"));
        QCOMPARE(figureTotalNote(whole), QString());
        QCOMPARE(whole.magnitude().value(), 1.25);
        // Nothing but figures left out: no sum to show, the dash marked; a
        // figure read later (a 0 too) is a sum again.
        FigureTotal none;
        none += systemNum(QVariant(1e308)).toDouble();
        none += systemNum(QVariant(QStringLiteral("nan"))).toDouble();
        QCOMPARE(figureTotalText(none), QStringLiteral("\u2014 *"));
        QCOMPARE(figureTotalText(none.magnitude()), QStringLiteral("\u2014 *"));
        QCOMPARE(figureTotalNote(none), AppLocalizations::of().figuresLeftOut(2));
        FigureTotal nothingRead;
        nothingRead += none;
        QCOMPARE(figureTotalText(nothingRead), QStringLiteral("\u2014 *"));
        none += 0.0;
        QCOMPARE(figureTotalText(none), QStringLiteral("0 *"));
        // Equal totals: the same sum, as many left out.
        QCOMPARE(FigureTotal() += 0.0, FigureTotal());
    }
};

QTEST_MAIN(TstUnreadableFigures)
#include "tst_unreadable_figures.moc"
