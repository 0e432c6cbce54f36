// The figure label and the totals chip draw a total one way wherever it is
// shown: the dash where it cannot be read, the mark " *" where a figure was
// left out, the mark's note in the tool tip; words give way, figures never.

#include "l10n/localization_scope.h"
#include "presentation/shared/money/figure_label.h"
#include "presentation/shared/money/totals_chip.h"
#include "presentation/widgets/server_text.h"

#include <QFontMetrics>
#include <QLocale>
#include <QtTest>

#include <limits>

using namespace Qt::StringLiterals;

namespace {
const double kNan = std::numeric_limits<double>::quiet_NaN();
const QString kOne = u"* 1 figure the server sent cannot be read; it is left out of this total."_s;

FigureTotal totalOf(std::initializer_list<double> figures)
{
    FigureTotal total;
    for (double figure : figures)
        total += figure;
    return total;
}

QString shown(const FigureLabel &label)
{
    return withoutDirectionControls(label.text()).remove(QChar(0x200E));
}
} // namespace

Q_DECLARE_METATYPE(FigureTotal)

class TstFigureLabel : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        LocalizationScope::instance()->setLocale(u"en"_s);
        QLocale::setDefault(QLocale(u"en_US"_s));
    }

    void figureAlone_data()
    {
        QTest::addColumn<FigureTotal>("total");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("tip");
        QTest::newRow("whole") << totalOf({1000, 250.5}) << u"1,250.5"_s << QString();
        QTest::newRow("one left out") << totalOf({1000, kNan}) << u"1,000 *"_s << kOne;
        QTest::newRow("nothing read") << totalOf({kNan, 1e308}) << u"\u2014 *"_s
                                      << u"* 2 figures the server sent cannot be read; they are left out of this total."_s;
        QTest::newRow("sent unreadable")
            << FigureTotal::sent(kNan) << u"\u2014 *"_s
            << u"* This total is beyond what the client holds whole, so it is not shown."_s;
    }
    void figureAlone()
    {
        QFETCH(FigureTotal, total);
        QFETCH(QString, text);
        QFETCH(QString, tip);
        FigureLabel label;
        label.setFigure(total);
        label.resize(label.sizeHint());
        QCOMPARE(shown(label), text);
        QCOMPARE(label.toolTip(), tip);
        QCOMPARE(label.note(), tip);
    }

    // A chip whose first figure is whole still says why a later one is marked.
    void chipNoteOfAnyMarkedFigure_data()
    {
        QTest::addColumn<FigureTotal>("amount");
        QTest::addColumn<FigureTotal>("pending");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("tip");
        QTest::newRow("none marked") << totalOf({100}) << totalOf({70}) << u"USD  Amount: 100  Pending: 70"_s
                                     << QString();
        QTest::newRow("only the second marked") << totalOf({100}) << totalOf({70, kNan})
                                                << u"USD  Amount: 100  Pending: 70 *"_s << kOne;
        QTest::newRow("only the first marked") << totalOf({100, kNan}) << totalOf({70})
                                               << u"USD  Amount: 100 *  Pending: 70"_s << kOne;
    }
    void chipNoteOfAnyMarkedFigure()
    {
        QFETCH(FigureTotal, amount);
        QFETCH(FigureTotal, pending);
        QFETCH(QString, text);
        QFETCH(QString, tip);
        TotalsChip chip(Qt::white, Qt::black);
        chip.setFigures({{u"Amount"_s, amount}, {u"Pending"_s, pending}}, u"USD"_s, u"  "_s);
        chip.resize(chip.sizeHint());
        QCOMPARE(withoutDirectionControls(chip.fullText()).remove(QChar(0x200E)), text);
        QCOMPARE(chip.toolTip(), tip);
    }

    // A server's name beside the figures never sets the chip's least width:
    // its words give way, the figures stay whole, the whole line and the note
    // in the tool tip.
    void wordsGiveWayFiguresStay()
    {
        const QString longName = QString(u"Noor Trading Company "_s).repeated(12).trimmed();
        TotalsChip shortChip(Qt::white, Qt::black);
        shortChip.setFigures({{u"Ali"_s, totalOf({1250, kNan})}});
        TotalsChip longChip(Qt::white, Qt::black);
        longChip.setFigures({{longName, totalOf({1250, kNan})}});
        QVERIFY(longChip.minimumSizeHint().width() <= shortChip.minimumSizeHint().width());
        QVERIFY(longChip.sizeHint().width() > longChip.minimumSizeHint().width());
        const QFontMetrics metrics(longChip.font());
        QVERIFY(longChip.minimumSizeHint().width() >= metrics.horizontalAdvance(u"1,250 *"_s));
        longChip.resize(longChip.minimumSizeHint());
        QVERIFY2(shown(longChip).endsWith(u"1,250 *"_s), qPrintable(shown(longChip)));
        QVERIFY(longChip.isElided());
        QVERIFY(longChip.toolTip().contains(longName));
        QVERIFY(longChip.toolTip().endsWith(kOne));
    }

    // A figure with words of its own: a code before, a count after.
    void wordedFigure()
    {
        TotalsChip chip(Qt::white, Qt::black);
        chip.setFigure(WordedFigure{u"AED"_s, FigureTotal::sent(kNan), u"(1)"_s});
        chip.resize(chip.sizeHint());
        QCOMPARE(withoutDirectionControls(chip.text()), u"AED \u2014 * (1)"_s);
        QCOMPARE(chip.toolTip(), u"* This total is beyond what the client holds whole, so it is not shown."_s);
    }
};

QTEST_MAIN(TstFigureLabel)
#include "tst_figure_label.moc"
