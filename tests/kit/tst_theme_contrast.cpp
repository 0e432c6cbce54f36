// Every text and icon colour the kit draws meets the contrast a reader needs
// on its ground: 4.5:1 for text, 3:1 for large text and icons.
#include "presentation/shared/debtors/debtors_shared.h"
#include "presentation/shared/remittances/remittances_shared.h"
#include "presentation/theme/app_colors.h"
#include "presentation/theme/app_theme.h"
#include "presentation/theme/theme_contrast.h"
#include "presentation/widgets/list/record_card_delegate.h"

#include <QTest>

class TestThemeContrast : public QObject
{
    Q_OBJECT
private slots:
    void knownRatios();
    void kitPairsAreReadable_data();
    void kitPairsAreReadable();
    void paletteIsReadable_data();
    void paletteIsReadable();
    void creditorAndDebtorFiguresAreReadable_data();
    void creditorAndDebtorFiguresAreReadable();
    void statusTonesDiffer();
    void remittanceStatusesDiffer();
};

void TestThemeContrast::knownRatios()
{
    QCOMPARE(qRound(ThemeContrast::ratio(Qt::black, Qt::white) * 10), 210);
    QCOMPARE(ThemeContrast::ratio(Qt::white, Qt::white), 1.0);
    // White on the old light blue, the fault this guards against.
    QVERIFY(ThemeContrast::ratio(Qt::white, QColor::fromRgb(0x3DACE0)) < 3.0);
}

void TestThemeContrast::kitPairsAreReadable_data()
{
    QTest::addColumn<QColor>("text");
    QTest::addColumn<QColor>("background");
    QTest::addColumn<double>("minimum");
    for (const ContrastPair &pair : ThemeContrast::kitPairs())
        QTest::newRow(pair.use) << pair.text << pair.background << ThemeContrast::minimumFor(pair.large);
}

void TestThemeContrast::kitPairsAreReadable()
{
    QFETCH(QColor, text);
    QFETCH(QColor, background);
    QFETCH(double, minimum);
    const double ratio = ThemeContrast::ratio(text, background);
    QVERIFY2(ratio >= minimum, qPrintable(QStringLiteral("%1 on %2: %3:1")
                                              .arg(text.name(), background.name())
                                              .arg(ratio, 0, 'f', 2)));
}

void TestThemeContrast::paletteIsReadable_data()
{
    QTest::addColumn<QColor>("text");
    QTest::addColumn<QColor>("background");
    const QPalette p = AppThemes::appTheme(QLocale(QStringLiteral("en"))).palette;
    QTest::newRow("text on base") << p.color(QPalette::Text) << p.color(QPalette::Base);
    QTest::newRow("window text") << p.color(QPalette::WindowText) << p.color(QPalette::Window);
    QTest::newRow("button text") << p.color(QPalette::ButtonText) << p.color(QPalette::Button);
    QTest::newRow("button text on the page") << p.color(QPalette::ButtonText) << p.color(QPalette::Window);
    QTest::newRow("placeholder") << p.color(QPalette::PlaceholderText) << p.color(QPalette::Base);
    QTest::newRow("tooltip") << p.color(QPalette::ToolTipText) << p.color(QPalette::ToolTipBase);
    QTest::newRow("link") << p.color(QPalette::Link) << p.color(QPalette::Base);
    QTest::newRow("selected text")
        << p.color(QPalette::HighlightedText) << ThemeContrast::over(p.color(QPalette::Highlight), p.color(QPalette::Base));
    QTest::newRow("disabled text") << p.color(QPalette::Disabled, QPalette::Text) << p.color(QPalette::Base);
    QTest::newRow("disabled text on its ground")
        << p.color(QPalette::Disabled, QPalette::Text) << p.color(QPalette::Disabled, QPalette::Base);
    QTest::newRow("disabled window text") << p.color(QPalette::Disabled, QPalette::WindowText) << p.color(QPalette::Window);
    QTest::newRow("disabled window text on a surface")
        << p.color(QPalette::Disabled, QPalette::WindowText) << p.color(QPalette::Base);
    QTest::newRow("disabled button text")
        << p.color(QPalette::Disabled, QPalette::ButtonText) << p.color(QPalette::Disabled, QPalette::Button);
    QTest::newRow("disabled button text on the page")
        << p.color(QPalette::Disabled, QPalette::ButtonText) << p.color(QPalette::Window);
    QTest::newRow("disabled placeholder")
        << p.color(QPalette::Disabled, QPalette::PlaceholderText) << p.color(QPalette::Disabled, QPalette::Base);
}

void TestThemeContrast::paletteIsReadable()
{
    QFETCH(QColor, text);
    QFETCH(QColor, background);
    QVERIFY2(ThemeContrast::ratio(text, background) >= 4.5,
             qPrintable(QStringLiteral("%1 on %2").arg(text.name(), background.name())));
}

void TestThemeContrast::creditorAndDebtorFiguresAreReadable_data()
{
    QTest::addColumn<QColor>("text");
    QTest::addColumn<QColor>("background");
    const QColor white = QColor::fromRgba(AppColors::white);
    const QColor page = QColor::fromRgba(AppColors::pageBackground);
    // The balance rails' lines and side words, at body size, on a card and on the page.
    QTest::newRow("creditor on a card") << dcCreditColor << white;
    QTest::newRow("debtor on a card") << dcDebitColor << white;
    QTest::newRow("creditor on the page") << dcCreditColor << page;
    QTest::newRow("debtor on the page") << dcDebitColor << page;
}

void TestThemeContrast::creditorAndDebtorFiguresAreReadable()
{
    QFETCH(QColor, text);
    QFETCH(QColor, background);
    const double ratio = ThemeContrast::ratio(text, background);
    QVERIFY2(ratio >= 4.5, qPrintable(QStringLiteral("%1 on %2: %3:1").arg(text.name(), background.name()).arg(ratio, 0, 'f', 2)));
}

void TestThemeContrast::statusTonesDiffer()
{
    const QList<CardTone> tones{CardTone::positive, CardTone::negative, CardTone::warning, CardTone::info,
                                CardTone::muted};
    QSet<QRgb> seen;
    for (CardTone tone : tones)
        seen.insert(RecordCardDelegate::toneColor(tone).rgba());
    QCOMPARE(seen.size(), tones.size());
}

void TestThemeContrast::remittanceStatusesDiffer()
{
    const CardTone open = RemittScope::statusTone({{QStringLiteral("status"), 0}});
    const CardTone paid = RemittScope::statusTone({{QStringLiteral("status"), 1}});
    const CardTone rejected = RemittScope::statusTone({{QStringLiteral("status"), 2}});
    QVERIFY(open != paid);
    QVERIFY(paid != rejected);
    QVERIFY(open != rejected);
}

QTEST_MAIN(TestThemeContrast)
#include "tst_theme_contrast.moc"
