// Server text as the pages show it: without direction controls that could
// turn a figure beside it round, isolated by its first strong letter, and cut
// to its space (the whole in the tool tip) rather than laid out whole when it
// runs on for pages.

#include "drawn_text.h"
#include "presentation/widgets/elided_label.h"
#include "presentation/widgets/fields/system_text_field.h"
#include "presentation/widgets/fields/text_controller.h"
#include "presentation/widgets/list/record_card_delegate.h"
#include "presentation/widgets/ltr_isolate.h"
#include "presentation/widgets/page/flow_layout.h"
#include "presentation/widgets/plain_label.h"
#include "presentation/widgets/server_text.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QtTest>

namespace {
const QString kRlo = QStringLiteral("\u202E");
const QString kPdi = QStringLiteral("\u2069");
const QChar kAcute(0x0301);

// A letter carrying count acute accents.
QString marked(const QString &letter, int count)
{
    return letter + QString(count, kAcute);
}

// The runs of text that hold a digit and are drawn right to left: a figure
// turned round.
QStringList turnedFigures(QWidget *widget)
{
    QStringList turned;
    for (const drawn_text::Run &run : drawn_text::read(widget)) {
        const bool figure = std::any_of(run.text.cbegin(), run.text.cend(), [](QChar c) { return c.isDigit(); });
        if (figure && run.rightToLeft)
            turned << run.text;
    }
    return turned;
}
} // namespace

class TstServerText : public QObject
{
    Q_OBJECT
private slots:
    void helpers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("without");   // withoutDirectionControls
        QTest::addColumn<QString>("server");    // serverText
        QTest::addColumn<QString>("contained"); // containedText
        QTest::newRow("empty") << QString() << QString() << QString() << QString();
        QTest::newRow("plain") << QStringLiteral("Ali") << QStringLiteral("Ali") << QStringLiteral("\u2068Ali\u2069")
                               << QStringLiteral("Ali");
        QTest::newRow("override left open") << QStringLiteral("Ali\u202E") << QStringLiteral("Ali")
                                            << QStringLiteral("\u2068Ali\u2069") << QStringLiteral("Ali");
        QTest::newRow("every embedding and override")
            << QStringLiteral("\u202Aa\u202Bb\u202Cc\u202Dd\u202Ee") << QStringLiteral("abcde")
            << QStringLiteral("\u2068abcde\u2069") << QStringLiteral("abcde");
        QTest::newRow("stray isolate end") << QStringLiteral("\u2069\u202EAli") << QStringLiteral("Ali")
                                           << QStringLiteral("\u2068Ali\u2069") << QStringLiteral("Ali");
        QTest::newRow("isolate left open") << QStringLiteral("Ali\u2067 12") << QStringLiteral("Ali 12")
                                           << QStringLiteral("\u2068Ali 12\u2069") << QStringLiteral("Ali 12");
        // The client's own isolates, closed in the text, stay where a line is contained.
        QTest::newRow("closed isolates") << QStringLiteral("\u2066USD\u2069 \u2068\u0639\u0644\u06CC\u2069")
                                         << QStringLiteral("USD \u0639\u0644\u06CC")
                                         << QStringLiteral("\u2068USD \u0639\u0644\u06CC\u2069")
                                         << QStringLiteral("\u2066USD\u2069 \u2068\u0639\u0644\u06CC\u2069");
        QTest::newRow("marks stay") << QStringLiteral("\u200Fa\u200E") << QStringLiteral("\u200Fa\u200E")
                                    << QStringLiteral("\u2068\u200Fa\u200E\u2069")
                                    << QStringLiteral("\u200Fa\u200E");
        // A letter's few marks stay; a run beyond 30 is cut to 30, each run on its own.
        QTest::newRow("vowel marks stay") << QStringLiteral("\u0628\u064E\u0651") << QStringLiteral("\u0628\u064E\u0651")
                                          << QStringLiteral("\u2068\u0628\u064E\u0651\u2069")
                                          << QStringLiteral("\u0628\u064E\u0651");
        QTest::newRow("thirty marks stay") << marked(QStringLiteral("a"), 30) << marked(QStringLiteral("a"), 30)
                                           << QStringLiteral("\u2068") + marked(QStringLiteral("a"), 30) + kPdi
                                           << marked(QStringLiteral("a"), 30);
        QTest::newRow("10,000 marks") << marked(QStringLiteral("a"), 10000) + QStringLiteral("b")
                                      << marked(QStringLiteral("a"), 30) + QStringLiteral("b")
                                      << QStringLiteral("\u2068") + marked(QStringLiteral("a"), 30) + QStringLiteral("b") + kPdi
                                      << marked(QStringLiteral("a"), 30) + QStringLiteral("b");
        QTest::newRow("two runs") << marked(QStringLiteral("a"), 31) + marked(QStringLiteral("b"), 40)
                                  << marked(QStringLiteral("a"), 30) + marked(QStringLiteral("b"), 30)
                                  << QStringLiteral("\u2068") + marked(QStringLiteral("a"), 30) + marked(QStringLiteral("b"), 30) + kPdi
                                  << marked(QStringLiteral("a"), 30) + marked(QStringLiteral("b"), 30);
        // Marks beyond the basic plane count one each.
        QTest::newRow("astral marks") << QStringLiteral("a") + QString(35, u'x').replace(u'x', QStringLiteral("\U0001D167"))
                                      << QStringLiteral("a") + QString(30, u'x').replace(u'x', QStringLiteral("\U0001D167"))
                                      << QStringLiteral("\u2068a") + QString(30, u'x').replace(u'x', QStringLiteral("\U0001D167")) + kPdi
                                      << QStringLiteral("a") + QString(30, u'x').replace(u'x', QStringLiteral("\U0001D167"));
        QTest::newRow("marks and an override") << marked(QStringLiteral("a"), 50) + kRlo
                                               << marked(QStringLiteral("a"), 30)
                                               << QStringLiteral("\u2068") + marked(QStringLiteral("a"), 30) + kPdi
                                               << marked(QStringLiteral("a"), 30);
    }
    void helpers()
    {
        QFETCH(QString, text);
        QFETCH(QString, without);
        QFETCH(QString, server);
        QFETCH(QString, contained);
        QCOMPARE(withoutDirectionControls(text), without);
        QCOMPARE(serverText(text), server);
        QCOMPARE(containedText(text), contained);
        if (text.size() <= kLongestLine)
            QCOMPARE(lineText(text), contained);
    }

    void lineTextCutsWhatRunsOn()
    {
        const QString whole(kHostileLength, u'W');
        const QString line = lineText(whole);
        QCOMPARE(line.size(), kLongestLine + 1);
        QVERIFY(line.endsWith(QChar(0x2026)));
        // Never between the halves of a character.
        QString pairs;
        while (pairs.size() < kLongestLine + 10)
            pairs += QStringLiteral("\U0001F600");
        const QString cut = lineText(QStringLiteral("a") + pairs);
        QVERIFY(!cut.at(cut.size() - 2).isHighSurrogate());
        // An override left open before the cut reaches no further than the line.
        QVERIFY(!lineText(kRlo + whole).contains(kRlo));
        // A cluster longer than the line: cut at the line, its marks capped.
        QCOMPARE(lineText(marked(QStringLiteral("a"), 10000) + QStringLiteral("b")),
                 marked(QStringLiteral("a"), 30) + QChar(0x2026));
    }

    // A name with an override beside a figure: the figure keeps its order
    // once the name goes through serverText, and turns round when it does not.
    void figureBesideServerTextKeepsItsOrder_data()
    {
        QTest::addColumn<Qt::LayoutDirection>("direction");
        QTest::newRow("left to right") << Qt::LeftToRight;
        QTest::newRow("right to left") << Qt::RightToLeft;
    }
    void figureBesideServerTextKeepsItsOrder()
    {
        QFETCH(Qt::LayoutDirection, direction);
        const QString name = QStringLiteral("Karim") + kRlo;
        QLabel raw(name + QStringLiteral(": 14,430.5"));
        raw.setLayoutDirection(direction);
        raw.resize(400, 30);
        QVERIFY(!turnedFigures(&raw).isEmpty()); // what the pages drew before
        QLabel shown(serverText(name) + QStringLiteral(": ") + ltrIsolate(QStringLiteral("14,430.5")));
        shown.setLayoutDirection(direction);
        shown.resize(400, 30);
        QCOMPARE(turnedFigures(&shown), QStringList());
        // The kit's label contains what a page put together without it.
        PlainLabel label(QStringLiteral("AED") + kRlo + QStringLiteral(" 5,000"));
        label.setLayoutDirection(direction);
        label.resize(400, 30);
        QCOMPARE(turnedFigures(&label), QStringList());
    }

    void elidedLabelKeepsToItsSpace()
    {
        QWidget window;
        auto *row = new QHBoxLayout(&window);
        auto *label = new ElidedLabel(QStringLiteral("Noor Trading Company of the Eastern Markets and Exchange"));
        row->addWidget(label);
        window.resize(160, 40);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(label->isElided());
        QVERIFY(label->text().endsWith(QChar(0x2026)));
        QCOMPARE(label->toolTip(), label->fullText());
        // Room enough: whole, and no tool tip.
        window.resize(800, 40);
        QTRY_VERIFY(!label->isElided());
        QCOMPARE(label->text(), label->fullText());
        QCOMPARE(label->toolTip(), QString());
    }

    // A chip of figures in a short row: its words give way, each of its
    // figures is drawn whole, and the chip never narrows past them.
    void wordsGiveWayFiguresNever_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("figures");
        QTest::addColumn<Qt::LayoutDirection>("direction");
        QTest::newRow("pending balance") << figuresLine({{QString(), QStringLiteral("USD")},
                                                         {QStringLiteral("Amount"), QStringLiteral("1,058,410")},
                                                         {QStringLiteral("Pending balance"), QStringLiteral("105,500.8")}},
                                                        Qt::LeftToRight)
                                         << QStringList{QStringLiteral("USD"), QStringLiteral("1,058,410"), QStringLiteral("105,500.8")}
                                         << Qt::LeftToRight;
        QTest::newRow("remain in Persian")
            << figuresLine({{QString(), QStringLiteral("AED")},
                            {QStringLiteral("پرداخت‌شده"),
                             QStringLiteral("۸۹۰")},
                            {QStringLiteral("مانده"), QStringLiteral("۸٬۰۰۸")}},
                           Qt::RightToLeft)
            << QStringList{QStringLiteral("AED"), QStringLiteral("۸۹۰"), QStringLiteral("۸٬۰۰۸")}
            << Qt::RightToLeft;
    }
    void wordsGiveWayFiguresNever()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, figures);
        QFETCH(Qt::LayoutDirection, direction);
        QWidget window;
        window.setLayoutDirection(direction);
        auto *row = new QHBoxLayout(&window);
        auto *chip = new ElidedLabel(text);
        chip->setStyleSheet(QStringLiteral("QLabel { background: #eef; border-radius: 10px; padding: 2px 8px; }"));
        row->addWidget(chip);
        window.resize(80, 40);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCoreApplication::processEvents();
        QVERIFY(chip->isElided());
        QVERIFY(chip->text().contains(QChar(0x2026)));
        QCOMPARE(chip->toolTip(), withoutDirectionControls(text));
        for (const QString &figure : figures)
            QVERIFY2(chip->text().contains(figure), qPrintable(chip->text()));
        // Its shortest line fits in it as QLabel sets it in, indent and all.
        const int drawn = chip->fontMetrics().horizontalAdvance(chip->text());
        const int room = chip->contentsRect().width() - chip->fontMetrics().horizontalAdvance(u'x') / 2;
        QVERIFY2(drawn <= room, qPrintable(QStringLiteral("%1 px in %2").arg(drawn).arg(room)));
    }

    // A text of 100,000 characters, or of 10,000 marks on one letter, in a
    // label, an eliding label and a chip of a flow: none widens its window,
    // and none lays out more than a line's worth (counted in what is drawn).
    void textThatRunsOnStaysCheap_data()
    {
        QTest::addColumn<QString>("whole");
        QTest::newRow("100,000 characters") << QStringLiteral("Sara ") + QString(kHostileLength, u'x');
        QTest::newRow("10,000 marks") << QStringLiteral("Sara ") + marked(QStringLiteral("x"), 10000);
        QTest::newRow("900 marks") << QStringLiteral("Sara ") + marked(QStringLiteral("x"), 900);
    }
    void textThatRunsOnStaysCheap()
    {
        QFETCH(QString, whole);
        QWidget window;
        auto *column = new QVBoxLayout(&window);
        auto *plain = new PlainLabel(whole);
        auto *wrapped = new PlainLabel(whole);
        wrapped->setWordWrap(true);
        auto *chips = new QWidget;
        auto *flow = new FlowLayout(8, 8, chips);
        auto *chip = new ElidedLabel(whole);
        flow->addWidget(chip);
        column->addWidget(plain);
        column->addWidget(wrapped);
        column->addWidget(chips);
        window.resize(640, 400);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QList<drawn_text::Run> runs = drawn_text::read(&window);
        QCOMPARE(window.width(), 640);
        QVERIFY2(chip->width() <= 640, qPrintable(QStringLiteral("%1 in %2").arg(chip->width()).arg(chips->width())));
        // A cut text shows whole in its tool tip; a capped cluster is not cut.
        if (longestMarkRun(whole) == 0) {
            QCOMPARE(plain->toolTip(), whole);
            QCOMPARE(chip->toolTip(), whole);
        }
        qsizetype longest = 0;
        int marks = 0;
        for (const drawn_text::Run &run : runs) {
            longest = qMax(longest, run.text.size());
            marks = qMax(marks, longestMarkRun(run.text));
        }
        QVERIFY2(longest <= kLongestLine + 1, qPrintable(QString::number(longest)));
        QVERIFY2(marks <= 30, qPrintable(QString::number(marks)));
    }

    // A field given a text of pages or a cluster of thousands of marks holds
    // a line's worth to lay out; untouched, its controller keeps the whole to
    // save back; typed in, it holds what the user sees.
    void fieldHoldsALinesWorth_data()
    {
        QTest::addColumn<QString>("whole");
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("held");  // characters the editor holds
        QTest::addColumn<int>("marks"); // its longest run of marks
        QTest::newRow("line, 100,000 characters") << QString(kHostileLength, u'w') << 1 << 1000 << 0;
        QTest::newRow("line, 10,000 marks") << marked(QStringLiteral("w"), 10000) + QStringLiteral("z") << 1 << 32 << 30;
        QTest::newRow("line, short") << QStringLiteral("Noor") << 1 << 4 << 0;
        QTest::newRow("box, 10,000 marks") << marked(QStringLiteral("w"), 10000) + QStringLiteral("z") << 3 << 32 << 30;
        QTest::newRow("box, 100,000 characters") << QString(kHostileLength, u'w') << 3 << 1000 << 0;
        QTest::newRow("two lines, 100,000 characters") << QString(kHostileLength, u'w') << 2 << 1000 << 0;
    }
    void fieldHoldsALinesWorth()
    {
        QFETCH(QString, whole);
        QFETCH(int, lines);
        QFETCH(int, held);
        QFETCH(int, marks);
        TextController controller;
        controller.setText(whole);
        SystemTextField::Options options;
        options.maxLines = lines;
        SystemTextField field(QStringLiteral("Name"), &controller, options);
        field.resize(400, 120);
        field.show();
        QVERIFY(QTest::qWaitForWindowExposed(&field));
        const QString shown = field.lineEdit() ? field.lineEdit()->text() : field.textEdit()->toPlainText();
        QCOMPARE(shown.size(), held);
        QCOMPARE(longestMarkRun(shown), marks);
        QCOMPARE(controller.text(), whole);
        // Set again from the controller: the same.
        controller.setText(QStringLiteral("Sara"));
        controller.setText(whole);
        QCOMPARE((field.lineEdit() ? field.lineEdit()->text() : field.textEdit()->toPlainText()).size(), held);
        QCOMPARE(controller.text(), whole);
        // The user types at the end: the controller takes what the field shows.
        QWidget *editor = field.editor();
        editor->setFocus();
        QTest::keyClick(editor, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClick(editor, Qt::Key_Backspace);
        const QString typed = field.lineEdit() ? field.lineEdit()->text() : field.textEdit()->toPlainText();
        QCOMPARE(typed.size(), held - 1);
        QCOMPARE(controller.text(), typed);
    }

    // A card's part cut to its space shows its whole text in the tool tip.
    void cardShowsWhatItCutsInItsToolTip()
    {
        RecordCard card;
        card.title = QStringLiteral("Noor Trading Company of the Eastern Markets, Exchange and Remittances");
        card.lines = {{QStringLiteral("Remark"), QString(2000, u'r')}, {QStringLiteral("Amount"), QStringLiteral("12"), true}};
        const QRect rect(0, 0, 360, 200);
        QSet<QString> shown;
        for (int y = 0; y < rect.height(); y += 2) {
            for (int x = 0; x < rect.width(); x += 8)
                shown << RecordCardDelegate::cutTextAt(card, rect, Qt::LeftToRight, QFont(), QPoint(x, y));
        }
        QVERIFY(shown.contains(card.title));
        QVERIFY(shown.contains(card.lines.at(0).value));
        QVERIFY(!shown.contains(QStringLiteral("12")));
        QVERIFY(!shown.contains(QStringLiteral("Remark")));
    }

private:
    static constexpr qsizetype kHostileLength = 100000;
};

QTEST_MAIN(TstServerText)
#include "tst_server_text.moc"
