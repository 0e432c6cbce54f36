// A figure no double holds whole (not finite, or 1e15 and beyond: past the 15
// significant digits of a double) is shown as unreadable, a dash, in every
// shared formatter, never as "inf", "nan" or a 309-digit number; a total
// leaves it out, counts it and says so.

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
        QTest::newRow("16 digits") << 1e15 << kDash;
        QTest::newRow("15 digits") << 999999999999999.0 << QStringLiteral("999,999,999,999,999");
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
    }
};

QTEST_MAIN(TstUnreadableFigures)
#include "tst_unreadable_figures.moc"
