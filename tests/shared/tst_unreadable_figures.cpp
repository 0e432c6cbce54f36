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
#include <QScopeGuard>
#include <QtTest>

#include <limits>

using namespace Qt::StringLiterals;

namespace {
const QString kDash = QStringLiteral("\u2014");
constexpr double kInf = std::numeric_limits<double>::infinity();
const double kNan = std::numeric_limits<double>::quiet_NaN();
} // namespace

class TstUnreadableFigures : public QObject
{
    Q_OBJECT
private slots:
    // The formatters tested here are given no locale, so their digits and separators follow the
    // application's default one. It is set before and after each test because inPersianDigitsToo()
    // changes it, and a failing QCOMPARE returns at once, which would skip a reset at the end of
    // that test.
    void init() { QLocale::setDefault(QLocale(QStringLiteral("en_US"))); }
    void cleanup() { QLocale::setDefault(QLocale(QStringLiteral("en_US"))); }

    // The rows close in on the cutoff from both sides. 2^53 is 9007199254740992 and is still
    // shown; above it doubles are two apart, so 9007199254740994 is the very next one and must
    // already be a dash.
    void figures_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("shown"); // moneyText, rateText and amountText alike
        QTest::newRow("1e308") << 1e308 << kDash;
        QTest::newRow("-1e308") << -1e308 << kDash;
        // Finite, but the literal is rounded to the nearest double, so printing it would show
        // digits nobody sent. Being finite is therefore not enough to be readable.
        QTest::newRow("30-digit integer") << 123456789012345678901234567890.0 << kDash;
        QTest::newRow("inf") << kInf << kDash;
        QTest::newRow("-inf") << -kInf << kDash;
        QTest::newRow("nan") << kNan << kDash;
        // 1e15 has 16 digits and is shown, while 1e16 with 17 is not. The limit is the value 2^53,
        // not a number of digits, and the row below guards the step from 15 to 16.
        QTest::newRow("16 digits") << 1e15 << QStringLiteral("1,000,000,000,000,000");
        QTest::newRow("15 digits") << 999999999999999.0 << QStringLiteral("999,999,999,999,999");
        QTest::newRow("2^53") << 9007199254740992.0 << QStringLiteral("9,007,199,254,740,992");
        QTest::newRow("past 2^53") << 9007199254740994.0 << kDash;
        QTest::newRow("1e16") << 1e16 << kDash;
        QTest::newRow("a fraction") << 1250.5 << QStringLiteral("1,250.5");
        QTest::newRow("negative") << -14430.5 << QStringLiteral("-14,430.5");
    }
    // One expected text serves three formatters, so they have to agree on the dash and on
    // grouping. The 2 given to amountText() does not pad: 1250.5 is expected as "1,250.5", not
    // "1,250.50".
    void figures()
    {
        QFETCH(double, value);
        QFETCH(QString, shown);
        QCOMPARE(moneyText(value), shown);
        QCOMPARE(rateText(value), shown);
        QCOMPARE(amountText(value, 2), shown);
    }

    // The dash is the same character in a Persian locale. The last check shows that the locale
    // really took effect: its expected text comes from QLocale with one decimal, so no Persian
    // digits have to be written here.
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
        // "inf" and "NaN" are words that Qt's own text-to-double conversion accepts, so a text
        // that converts without error can still be no figure.
        QTest::newRow("text inf") << QVariant(QStringLiteral("inf")) << kDash;
        QTest::newRow("text NaN") << QVariant(QStringLiteral("NaN")) << kDash;
        QTest::newRow("30-digit text") << QVariant(QStringLiteral("123456789012345678901234567890")) << kDash;
        // The grouping commas have to be taken out before the text is read: "1,250.5" becomes
        // 1250.5 and is grouped again when shown.
        QTest::newRow("grouped text") << QVariant(QStringLiteral("1,250.5")) << QStringLiteral("1,250.5");
        QTest::newRow("whole number") << QVariant(qlonglong(1500)) << QStringLiteral("1,500");
    }
    void serverValues()
    {
        QFETCH(QVariant, value);
        QFETCH(QString, shown);
        const QVariant read = systemNum(value);
        // A value that systemNum() gives back as invalid counts as 0.0 here, which is a readable
        // figure. The dash rows therefore pass only if the unreadable value is handed on as such
        // and not dropped on the way.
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
        // 2^53 + 1 lies halfway between two doubles and rounds to 9007199254740992. After a plain
        // conversion it could not be told from the 2^53 row and would be shown one too low, so the
        // reader has to notice it while the digits are still there.
        QTest::newRow("2^53 + 1 as text") << QByteArray(R"("9007199254740993")") << kDash;
        QTest::newRow("2^53 + 1") << QByteArray("9007199254740993") << kDash;
        QTest::newRow("1e16") << QByteArray("1e16") << kDash;
        QTest::newRow("1e308") << QByteArray("1e308") << kDash;
        QTest::newRow("inf") << QByteArray(R"("inf")") << kDash;
        QTest::newRow("nan") << QByteArray(R"("nan")") << kDash;
        // The double nearest to 0.1 + 0.2 prints with this tail. It is a readable figure, and the
        // formatter rounds the tail away.
        QTest::newRow("float noise") << QByteArray("0.30000000000000004") << QStringLiteral("0.3");
    }
    void reader()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, shown);
        // The row's bytes are pasted in unquoted, so a number stays a JSON number and the text
        // rows bring their own quotes.
        const QVariant row = jsonDecodeReply("{\"amount\":" + json + "}");
        const QVariant read = systemNum(row.toMap().value(QStringLiteral("amount")));
        QVERIFY(read.isValid());
        QCOMPARE(moneyText(read.toDouble()), shown);
        // The predicate and the formatter must draw the line in the same place, so it has to be
        // true exactly where a figure, not the dash, is shown.
        QCOMPARE(systemIsReadableFigure(read.toDouble()), shown != kDash);
    }

    // Readable figures add up to what they are; a sum beyond 2^53 is the dash, marked.
    void totalOfLargeFigures()
    {
        LocalizationScope::instance()->setLocale(QStringLiteral("en"));
        FigureTotal total;
        // The same amount written plainly and with an exponent. Both must come out as 6e14 and add
        // up to 1.2e15, which is still below 2^53.
        const QVariantMap row = jsonDecodeReply(R"({"a":600000000000000,"b":6e14})").toMap();
        total += systemNum(row.value(QStringLiteral("a"))).toDouble();
        total += systemNum(row.value(QStringLiteral("b"))).toDouble();
        QCOMPARE(figureTotalText(total), QStringLiteral("1,200,000,000,000,000"));
        QCOMPARE(figureTotalNote(total), QString());
        FigureTotal beyond;
        // Each 5e15 is below 2^53 (about 9.007e15) but their sum, 1e16, is not. No figure was left
        // out, so the count stays 0 and the mark has a note of its own about the size of the
        // total.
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
        // Two of the five can be read, 100.5 and the text "20", giving 120.5. The other three are
        // counted whatever their sign; 1e308 and -1e308 must not cancel out unnoticed.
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
        // 9.5 + 120.5 = 130. The three figures left out of the inner total are carried over, so
        // the outer one is marked too.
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
        // magnitude() gives a total again, not a bare number. That is why the all-unreadable total
        // further down can still show its marked dash after it.
        QCOMPARE(whole.magnitude().value(), 1.25);
        // Nothing but figures left out: no sum to show, the dash marked; a
        // figure read later (a 0 too) is a sum again.
        FigureTotal none;
        none += systemNum(QVariant(1e308)).toDouble();
        none += systemNum(QVariant(QStringLiteral("nan"))).toDouble();
        QCOMPARE(figureTotalText(none), QStringLiteral("\u2014 *"));
        QCOMPARE(figureTotalText(none.magnitude()), QStringLiteral("\u2014 *"));
        QCOMPARE(figureTotalNote(none), AppLocalizations::of().figuresLeftOut(2));
        // Adding a total in which nothing was read does not count as reading a 0. If it did, this
        // would show "0 *", as the next lines do once a real 0.0 is added.
        FigureTotal nothingRead;
        nothingRead += none;
        QCOMPARE(figureTotalText(nothingRead), QStringLiteral("\u2014 *"));
        none += 0.0;
        QCOMPARE(figureTotalText(none), QStringLiteral("0 *"));
        // Equal totals: the same sum, as many left out.
        QCOMPARE(FigureTotal() += 0.0, FigureTotal());
    }

    // The note's count in each language, in its digits: one figure in the singular.
    void noteCountsInEachLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("note");
        // The notes are written out in full, not taken from AppLocalizations, so a changed wording
        // or plural form shows up here.
        QTest::newRow("en, one") << "en" << 1 << u"* 1 figure the server sent cannot be read; it is left out of this total."_s;
        QTest::newRow("en, two") << "en" << 2 << u"* 2 figures the server sent cannot be read; they are left out of this total."_s;
        QTest::newRow("fa, one") << "fa" << 1 << u"* یک رقمِ فرستاده‌شده از سرور خوانا نیست و در این جمع حساب نشده است."_s;
        QTest::newRow("fa, two") << "fa" << 2 << u"* ۲ رقمِ فرستاده‌شده از سرور خوانا نیست و در این جمع حساب نشده است."_s;
        // For a single figure the Turkish note uses a word, "bir", and the digit appears only from
        // 2 on. The Persian, Arabic and Pashto notes also spell out one.
        QTest::newRow("tr, one") << "tr" << 1 << u"* Sunucunun gönderdiği bir rakam okunamıyor; bu toplama katılmadı."_s;
        QTest::newRow("tr, two") << "tr" << 2 << u"* Sunucunun gönderdiği 2 rakam okunamıyor; bu toplama katılmadı."_s;
        QTest::newRow("ar, one") << "ar" << 1 << u"* رقم واحد أرسله الخادم غير مقروء، ولم يُحتسب في هذا المجموع."_s;
        QTest::newRow("ar, two") << "ar" << 2 << u"* ٢ من الأرقام التي أرسلها الخادم غير مقروءة، ولم تُحتسب في هذا المجموع."_s;
        QTest::newRow("ps, one") << "ps" << 1 << u"* د سرور له خوا لېږل شوې یوه شمېره نه لوستل کېږي؛ په دې ټولګه کې نه ده شمېرل شوې."_s;
        QTest::newRow("ps, two") << "ps" << 2 << u"* د سرور له خوا لېږل شوې ۲ شمېرې نه لوستل کېږي؛ په دې ټولګه کې نه دي شمېرل شوې."_s;
        // The af rows expect the very same text as the fa rows, Persian digit included.
        QTest::newRow("af, one") << "af" << 1 << u"* یک رقمِ فرستاده‌شده از سرور خوانا نیست و در این جمع حساب نشده است."_s;
        QTest::newRow("af, two") << "af" << 2 << u"* ۲ رقمِ فرستاده‌شده از سرور خوانا نیست و در این جمع حساب نشده است."_s;
    }
    void noteCountsInEachLanguage()
    {
        QFETCH(QString, language);
        QFETCH(int, count);
        QFETCH(QString, note);
        LocalizationScope::instance()->setLocale(language);
        // Puts English back even when the comparison below fails and returns early. init() and
        // cleanup() reset only the number locale, not the language of the texts.
        const auto english = qScopeGuard([] { LocalizationScope::instance()->setLocale(QStringLiteral("en")); });
        FigureTotal total;
        // One readable figure, so that the total has a sum and the NaNs added next are the part
        // left out of it.
        total += 4.0;
        for (int i = 0; i < count; ++i)
            total += kNan;
        QCOMPARE(figureTotalNote(total), note);
    }

    // A difference whose term left a figure out is not known: the dash,
    // marked, on no side; so is a total of which nothing was read.
    void differenceOfALeftOutTerm_data()
    {
        QTest::addColumn<QList<double>>("minuend");
        QTest::addColumn<QList<double>>("subtrahend");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("side");
        QTest::addColumn<int>("leftOut");
        QTest::addColumn<QString>("withFive"); // summed with a readable 5
        // 100 + 20 - 30 = 90, on side 1; with the readable 5 it makes 95. The next row goes the
        // other way: 10 - 30 = -20, on side -1, and -15 with the 5.
        QTest::newRow("both read") << QList<double>{100, 20} << QList<double>{30} << u"90"_s << 1 << 0 << u"95"_s;
        QTest::newRow("credit side") << QList<double>{10} << QList<double>{30} << u"-20"_s << -1 << 0 << u"-15"_s;
        QTest::newRow("nothing either side") << QList<double>{} << QList<double>{} << u"0"_s << 0 << 0 << u"5"_s;
        QTest::newRow("the amount unreadable, the paid read")
            << QList<double>{1e308} << QList<double>{250} << u"\u2014 *"_s << 0 << 1 << u"5 *"_s;
        // The readable part would give 100 - 30 = 70, but the missing credit could be of any size.
        // So no figure is shown, and adding 5 gives "5 *", not "75 *".
        QTest::newRow("a credit line unreadable")
            << QList<double>{100} << QList<double>{30, kInf} << u"\u2014 *"_s << 0 << 1 << u"5 *"_s;
        QTest::newRow("a debit line unreadable")
            << QList<double>{100, kNan} << QList<double>{30} << u"\u2014 *"_s << 0 << 1 << u"5 *"_s;
        // One figure is missing from the minuend and two from the subtrahend; the difference
        // counts all three.
        QTest::newRow("both sides")
            << QList<double>{kNan} << QList<double>{kNan, 1e308} << u"\u2014 *"_s << 0 << 3 << u"5 *"_s;
    }
    // Adding and subtracting totals treat a gap differently. += keeps the sum of what was read and
    // marks it, while -= with a gap on either side makes the whole result unknown, since even its
    // sign could be wrong.
    void differenceOfALeftOutTerm()
    {
        QFETCH(QList<double>, minuend);
        QFETCH(QList<double>, subtrahend);
        QFETCH(QString, shown);
        QFETCH(int, side);
        QFETCH(int, leftOut);
        QFETCH(QString, withFive);
        LocalizationScope::instance()->setLocale(QStringLiteral("en"));
        FigureTotal difference;
        for (double figure : minuend)
            difference += figure;
        FigureTotal taken;
        for (double figure : subtrahend)
            taken += figure;
        difference -= taken;
        QCOMPARE(figureTotalText(difference), shown);
        QCOMPARE(difference.side(), side);
        QCOMPARE(difference.leftOut(), leftOut);
        // showsDash() has to agree with the text, so callers can ask it and need not look for the
        // dash in a string.
        QCOMPARE(difference.showsDash(), shown.startsWith(kDash));
        // Summed with what is known, it is left out and counted.
        FigureTotal sum;
        sum += 5.0;
        // The unknown difference brings only its count into the sum, not the part of it that could
        // be read.
        sum += difference;
        QCOMPARE(figureTotalText(sum), withFive);
    }

    // A total of which no figure could be read shows the dash, marked.
    void totalOfNothingRead()
    {
        LocalizationScope::instance()->setLocale(QStringLiteral("en"));
        FigureTotal none;
        none += 1e308;
        none += kInf;
        QCOMPARE(figureTotalText(none), u"\u2014 *"_s);
        QCOMPARE(none.side(), 0);
        QCOMPARE(figureTotalNote(none), u"* 2 figures the server sent cannot be read; they are left out of this total."_s);
        // A total that was never given a figure is a true zero: a plain "0" without a mark, unlike
        // the one above, which was given two figures and could read neither.
        FigureTotal empty;
        QCOMPARE(figureTotalText(empty), u"0"_s);
        QVERIFY(!empty.marked());
    }
};

// The test class is declared in a .cpp file, so the output of moc for its Q_OBJECT has to be
// included here, after the class; without it the program does not link.
QTEST_MAIN(TstUnreadableFigures)
#include "tst_unreadable_figures.moc"
