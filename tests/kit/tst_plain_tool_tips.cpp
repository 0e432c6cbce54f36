/*
 * Holds tool tips to showing record text as text, from two sides. One test passes strings through
 * plainToolTip() and looks at what comes out, and the other reads the .cpp files under app and
 * lists calls that hand a record's value to setToolTip() directly. The scan needs
 * NORVALT_SOURCE_DIR to name the source tree. No widget is created, so a run without a GUI is
 * enough.
 */
#include "presentation/widgets/plain_label.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QtTest>

// A tool tip reads markup: server text shown in one goes through
// plainToolTip, so a remark like "<img src=...>" stays text.
class TstPlainToolTips : public QObject
{
    Q_OBJECT
private slots:
    void markupIsShownAsText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("kept");
        QTest::newRow("plain") << QStringLiteral("Paid in cash") << true;
        QTest::newRow("persian") << QStringLiteral("\u067E\u0631\u062F\u0627\u062E\u062A") << true;
        QTest::newRow("a tag") << QStringLiteral("<b>bold</b> remark") << false;
        QTest::newRow("an image") << QStringLiteral("<img src=\"http://x/y.png\">") << false;
    }

    void markupIsShownAsText()
    {
        QFETCH(QString, text);
        QFETCH(bool, kept);
        const QString tip = plainToolTip(text);
        // Text without markup must come back unchanged, so the escaping checks below are for the
        // tagged rows only.
        if (kept) {
            QCOMPARE(tip, text);
            return;
        }
        // Escaped: the markup is drawn as its characters.
        QVERIFY2(!tip.contains(QLatin1String("<b>")) && !tip.contains(QLatin1String("<img")), qPrintable(tip));
        QVERIFY(tip.contains(QLatin1String("&lt;")));
    }

    // A tool tip fed from a record's field (a row, line, item or record
    // value) without plainToolTip would render the server's markup.
    void noRawToolTipOfServerText()
    {
        const QDir root(qEnvironmentVariable("NORVALT_SOURCE_DIR"));
        QVERIFY2(root.exists(QStringLiteral("app")), "NORVALT_SOURCE_DIR names no checkout");
        // Matched against one line at a time, so a call counts only if its closing bracket and
        // semicolon stand on the same line.
        static const QRegularExpression call(QStringLiteral(R"(setToolTip\((.*)\);)"));
        // Goes by names: row.remark, item->name, data[0] and any .value( call count as record
        // text, while a plain literal does not.
        static const QRegularExpression record(
            QStringLiteral(R"(\b(record|row|line|item|data|answer|entry)\b\s*(\.|->|\[)|\.value\()"));
        QStringList raw;
        QDirIterator files(root.filePath(QStringLiteral("app")), {QStringLiteral("*.cpp")}, QDir::Files,
                           QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString path = files.next();
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
            int number = 0;
            for (const QString &text : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
                ++number;
                const QRegularExpressionMatch match = call.match(text);
                if (!match.hasMatch())
                    continue;
                const QString argument = match.captured(1).trimmed();
                // The wrapper has to be outermost. plainToolTip(row.remark) passes, but
                // QString(plainToolTip(row.remark)) goes on to the record pattern and is reported.
                if (argument.startsWith(QLatin1String("plainToolTip(")))
                    continue;
                if (record.match(argument).hasMatch())
                    raw << QStringLiteral("%1:%2: %3").arg(root.relativeFilePath(path)).arg(number).arg(argument);
            }
        }
        // Hits are collected over all files first, so one failure lists each place as path, line
        // number and argument.
        QVERIFY2(raw.isEmpty(), qPrintable(raw.join(QLatin1Char('\n'))));
    }
};

QTEST_GUILESS_MAIN(TstPlainToolTips)
#include "tst_plain_tool_tips.moc"
