/*
 * Checks the two helpers that put text between Unicode isolate marks, U+2066 for ltrIsolate and
 * U+2068 for nameIsolate, both closed by U+2069, and the direction Qt then finds for the whole
 * line.
 */
#include "presentation/widgets/ltr_isolate.h"

#include <QtTest>

class TstLtrIsolate : public QObject
{
    Q_OBJECT
private slots:
    void wraps_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("wrapped");
        // Even an empty string gets its two marks here, whereas nameIsolate is expected to return
        // it empty.
        QTest::newRow("empty") << QString() << QStringLiteral("\u2066\u2069");
        QTest::newRow("amount") << QStringLiteral("1,250.50") << QStringLiteral("\u20661,250.50\u2069");
        QTest::newRow("code") << QStringLiteral("USD") << QStringLiteral("\u2066USD\u2069");
        QTest::newRow("negative") << QStringLiteral("-12") << QStringLiteral("\u2066-12\u2069");
        QTest::newRow("persian around latin") << QStringLiteral("\u0633\u0646\u062F #12")
                                              << QStringLiteral("\u2066\u0633\u0646\u062F #12\u2069");
        // An isolate already present is not detected: a second pair goes around it and the pairs
        // nest.
        QTest::newRow("already isolated") << QStringLiteral("\u2066a\u2069")
                                          << QStringLiteral("\u2066\u2066a\u2069\u2069");
    }

    void wraps()
    {
        QFETCH(QString, text);
        QFETCH(QString, wrapped);
        QCOMPARE(ltrIsolate(text), wrapped);
    }

    // A name is one run in its own direction, so its closing full stop stays
    // at its end inside a line of the other direction.
    void nameIsOneRunInItsOwnDirection()
    {
        const QString name = QStringLiteral("Sara Rahimi Trading Co.");
        QCOMPARE(nameIsolate(name), QStringLiteral("\u2068") + name + QStringLiteral("\u2069"));
        QCOMPARE(nameIsolate(QString()), QString());
        const QString line = QStringLiteral("\u0646\u0627\u0645: ") + nameIsolate(name);
        QVERIFY(line.isRightToLeft());
    }

    void readsLeftToRightInRightToLeftText()
    {
        const QString line = QStringLiteral("\u062C\u0645\u0639: ") + ltrIsolate(QStringLiteral("-1,000 USD"));
        QVERIFY(line.isRightToLeft());
        // Qt takes the direction from the first strong letter outside an isolate. Here the Persian
        // letters are all inside one, so the text does not count as right to left.
        QVERIFY(!ltrIsolate(QStringLiteral("\u062C\u0645\u0639")).isRightToLeft());
    }
};

QTEST_GUILESS_MAIN(TstLtrIsolate)
#include "tst_ltr_isolate.moc"
