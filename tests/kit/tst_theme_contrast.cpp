// Every text and icon colour the kit draws meets the contrast a reader needs
// on its ground: 4.5:1 for text, 3:1 for large text and icons.
#include "presentation/pages/net_worth/net_worth_page/net_worth_mini_stat.h"
#include "presentation/pages/statement/account_statement/account_statement_controller.h"
#include "presentation/shared/debtors/debtors_shared.h"
#include "presentation/shared/profit_loss/profit_loss_shared.h"
#include "presentation/shared/remittances/remittances_shared.h"
#include "presentation/shared/report/report_totals.h"
#include "presentation/theme/app_colors.h"
#include "presentation/theme/app_theme.h"
#include "presentation/theme/theme_contrast.h"
#include "presentation/widgets/app_icons.h"
#include "presentation/widgets/list/record_card_delegate.h"
#include "presentation/widgets/list/record_table_model.h"
#include "rendered_contrast.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QVBoxLayout>

// Qt Test pairs each test with the slot of the same name ending in _data and runs it once per row.
// Some tests compute ratios from colour values alone; the placeholder, tinted figure and button
// icon tests show real widgets and read colours from the rendering, because style sheets, tints
// and disabled states decide what is finally seen there.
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
    void markedRowsAreReadable_data();
    void markedRowsAreReadable();
    void placeholdersAreReadable_data();
    void placeholdersAreReadable();
    void tintedFiguresAreReadable_data();
    void tintedFiguresAreReadable();
    void filledButtonIconsAreReadable_data();
    void filledButtonIconsAreReadable();
    void statusTonesDiffer();
    void remittanceStatusesDiffer();
};

// Checks the ratio function that the other tests rely on. Black on white is (1 + 0.05) / (0 +
// 0.05) = 21, compared as 210 after scaling and rounding so that floating-point noise does not
// matter. A colour on itself gives 1, the lowest ratio possible.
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
    // The kit lists its own pairs, so a pair added there is tested without a change here. Each row
    // carries its own minimum because large text has a lower one.
    for (const ContrastPair &pair : ThemeContrast::kitPairs())
        QTest::newRow(pair.use) << pair.text << pair.background << ThemeContrast::minimumFor(pair.large);
}

void TestThemeContrast::kitPairsAreReadable()
{
    QFETCH(QColor, text);
    QFETCH(QColor, background);
    QFETCH(double, minimum);
    const double ratio = ThemeContrast::ratio(text, background);
    // The two names are filled in by one arg call and the ratio by the next, with two decimals, so
    // a failure reads like "#767676 on #ffffff: 4.54:1".
    QVERIFY2(ratio >= minimum, qPrintable(QStringLiteral("%1 on %2: %3:1")
                                              .arg(text.name(), background.name())
                                              .arg(ratio, 0, 'f', 2)));
}

// Pairs each text role of the English theme's palette with the grounds it can lie on. Some roles
// appear twice, since the same text may be drawn on its own control or directly on the page.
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
    // The highlight is laid over the base first, so that a translucent highlight is judged by the
    // colour it produces and not by its bare value.
    QTest::newRow("selected text")
        << p.color(QPalette::HighlightedText) << ThemeContrast::over(p.color(QPalette::Highlight), p.color(QPalette::Base));
    // Disabled text is held to the same limit as usable text. It is paired with both the normal
    // and the disabled base, because the two groups can hold different colours and passing on one
    // proves nothing for the other.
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

// One fixed limit serves all rows, so a role used only for large text would still need 4.5 here.
void TestThemeContrast::paletteIsReadable()
{
    QFETCH(QColor, text);
    QFETCH(QColor, background);
    QVERIFY2(ThemeContrast::ratio(text, background) >= 4.5,
             qPrintable(QStringLiteral("%1 on %2").arg(text.name(), background.name())));
}

// Two figure colours on two grounds give four rows. A colour that passes on white has less
// contrast on any darker page, so both grounds are needed.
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

// Equal colours collapse in the set. If warning and info shared one, four entries would remain for
// five tones and the comparison would fail. The neutral tone is not part of this check.
void TestThemeContrast::statusTonesDiffer()
{
    const QList<CardTone> tones{CardTone::positive, CardTone::negative, CardTone::warning, CardTone::info,
                                CardTone::muted};
    QSet<QRgb> seen;
    for (CardTone tone : tones)
        seen.insert(RecordCardDelegate::toneColor(tone).rgba());
    QCOMPARE(seen.size(), tones.size());
}

// All three pairs are compared, since open differing from paid and paid from rejected does not
// rule out open and rejected being the same.
void TestThemeContrast::remittanceStatusesDiffer()
{
    const CardTone open = RemittScope::statusTone({{QStringLiteral("status"), 0}});
    const CardTone paid = RemittScope::statusTone({{QStringLiteral("status"), 1}});
    const CardTone rejected = RemittScope::statusTone({{QStringLiteral("status"), 2}});
    QVERIFY(open != paid);
    QVERIFY(paid != rejected);
    QVERIFY(open != rejected);
}

namespace {
// Row labels with their tones, including neutral, which statusTonesDiffer leaves out. The list is
// built once on first use and stays alive, so the returned reference and the name pointers remain
// valid.
const QList<QPair<const char *, CardTone>> &tones()
{
    static const QList<QPair<const char *, CardTone>> all{
        {"credit", CardTone::positive}, {"debit", CardTone::negative}, {"pending", CardTone::warning},
        {"info", CardTone::info},       {"muted", CardTone::muted},    {"text", CardTone::neutral}};
    return all;
}

// The colours a label's text is written in: its style sheet's, else its palette's, and those of its rich text.
QList<QColor> writtenColors(QLabel *label)
{
    // The palette colour goes in first, so the result is never empty, even for plain text. A label
    // containing a span with "color:#1a2b3c" yields two entries, the palette's colour and #1a2b3c.
    // Colours inside the text are recognised in the six-digit hex form.
    QList<QColor> colors{label->palette().color(QPalette::WindowText)};
    static const QRegularExpression css(QStringLiteral("color:\\s*(#[0-9a-fA-F]{6})"));
    for (auto it = css.globalMatch(label->text()); it.hasNext();)
        colors << QColor(it.next().captured(1));
    return colors;
}
} // namespace

// A row marked in one of the statement's colours reads in every tone, in
// its card and in its table row.
void TestThemeContrast::markedRowsAreReadable_data()
{
    QTest::addColumn<QColor>("text");
    QTest::addColumn<QColor>("ground");
    // Each mark is crossed with six tones and two views, giving twelve rows per mark. The row
    // colour is dereferenced unchecked, which relies on every value from statementColors() having
    // a colour.
    for (qint64 mark : statementColors()) {
        // Card and table rows are judged on this same adjusted ground, while the text colour comes
        // from each view's own toneColor. A change to either mapping is therefore tested
        // separately.
        const QColor ground = RecordCardDelegate::readableBackground(*statementRowColor(mark));
        for (const auto &[name, tone] : tones()) {
            // addRow formats its name like printf, so %lld has to match the 64-bit mark. The mark
            // and tone in the name tell which combination failed.
            QTest::addRow("mark %lld, %s in a card", mark, name) << RecordCardDelegate::toneColor(tone) << ground;
            QTest::addRow("mark %lld, %s in a table", mark, name) << RecordTableModel::toneColor(tone) << ground;
        }
    }
}

void TestThemeContrast::markedRowsAreReadable()
{
    QFETCH(QColor, text);
    QFETCH(QColor, ground);
    const double ratio = ThemeContrast::ratio(text, ground);
    QVERIFY2(ratio >= 4.5, qPrintable(QStringLiteral("%1 on %2: %3:1").arg(text.name(), ground.name()).arg(ratio, 0, 'f', 2)));
}

// A field's hint, as the theme draws it: open, locked and read-only alike.
void TestThemeContrast::placeholdersAreReadable_data()
{
    // The kind picks which widget is built and how the theme reaches it. "windowLook" is a line
    // edit too, but one whose theme arrives after the window is already up. The ownSheet rows
    // check that a field's own style sheet does not cost the hint its readable colour.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QString>("ownSheet");
    const QString colour = QStringLiteral("color: %1;").arg(AppColors::css(AppColors::darkText));
    const QString padding = QStringLiteral("QLineEdit { padding: 4px 8px; }");
    QTest::newRow("line") << QStringLiteral("line") << true << QString();
    QTest::newRow("locked line") << QStringLiteral("line") << false << QString();
    QTest::newRow("read-only line") << QStringLiteral("readOnly") << true << QString();
    QTest::newRow("line with its own text colour") << QStringLiteral("line") << true << colour;
    QTest::newRow("line with its own padding") << QStringLiteral("line") << true << padding;
    QTest::newRow("line with its own padding, window look") << QStringLiteral("windowLook") << true << padding;
    QTest::newRow("drop-down") << QStringLiteral("combo") << true << QString();
    QTest::newRow("locked drop-down") << QStringLiteral("combo") << false << QString();
}

void TestThemeContrast::placeholdersAreReadable()
{
    QFETCH(QString, kind);
    QFETCH(bool, enabled);
    QFETCH(QString, ownSheet);
    const bool windowLook = kind == QLatin1String("windowLook");
    // Normally the theme is in place before any widget exists. The windowLook row skips this step
    // because it applies the theme later, to a shown page.
    if (!windowLook)
        AppThemes::appTheme(QLocale(QStringLiteral("en"))).applyTo(*qApp);
    QWidget page;
    page.setStyleSheet(QStringLiteral("background: %1;").arg(AppColors::css(AppColors::pageBackground)));
    auto *column = new QVBoxLayout(&page);
    QWidget *field = nullptr;
    const QString hint = QStringLiteral("Search accounts");
    if (kind == QLatin1String("combo")) {
        auto *combo = new QComboBox(&page);
        combo->addItems({QStringLiteral("One"), QStringLiteral("Two")});
        combo->setPlaceholderText(hint);
        // A combo box draws its placeholder only while no item is current, so the selection is
        // cleared after the items are added. Otherwise "One" could be measured in place of the
        // hint.
        combo->setCurrentIndex(-1);
        field = combo;
    } else {
        auto *line = new QLineEdit(&page);
        line->setPlaceholderText(hint);
        line->setReadOnly(kind == QLatin1String("readOnly"));
        if (!ownSheet.isEmpty())
            line->setStyleSheet(ownSheet);
        field = line;
    }
    field->setEnabled(enabled);
    field->setMinimumWidth(240);
    column->addWidget(field);
    // Earlier rows leave the theme's style sheet on the application, so it is taken off before the
    // page is shown. Applying the theme afterwards, with the page passed along, tests a restyle of
    // a live window. Applying it before show() would make this row the same as the padding row
    // above it.
    if (windowLook) {
        qApp->setStyleSheet(QString());
        page.show();
        AppThemes::appTheme(QLocale(QStringLiteral("en"))).applyTo(*qApp, &page);
    }
    page.show();
    // The reading depends on what is drawn, so the window has to be exposed first.
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    // Text and ground are taken from the rendered field, so whatever the palette, the theme's
    // sheet and the field's own sheet make of the hint together is what gets judged.
    const rendered_contrast::Reading reading = rendered_contrast::read(field, 4);
    QVERIFY2(reading.ratio >= 4.5, qPrintable(QStringLiteral("%1 on %2: %3:1")
                                                  .arg(reading.text.name(), reading.ground.name())
                                                  .arg(reading.ratio, 0, 'f', 2)));
}

// Figures and captions in a tone on a tint of a tone: the profit and loss
// totals strip and the net worth cards, on the page.
void TestThemeContrast::tintedFiguresAreReadable_data()
{
    // The widget name selects the branch that builds it, and the tone is the colour handed to that
    // widget. The three cards use fixed accents, while the strip is tried with credit, debit and
    // nil.
    QTest::addColumn<QString>("widget");
    QTest::addColumn<QColor>("tone");
    const QList<QPair<const char *, QRgb>> cards{
        {"customers", AppColors::accentBlue}, {"banks", AppColors::skyBlue}, {"cashes", AppColors::teal}};
    for (const auto &[name, tone] : cards)
        QTest::addRow("net worth card %s", name) << QStringLiteral("netWorthCard") << AppColors::color(tone);
    QTest::newRow("totals strip, credit") << QStringLiteral("plStrip") << dcCreditColor;
    QTest::newRow("totals strip, debit") << QStringLiteral("plStrip") << dcDebitColor;
    QTest::newRow("totals strip, nil") << QStringLiteral("plStrip") << AppColors::color(AppColors::mutedGrey);
}

// Builds one card or strip, shows it on the page colour, then checks every colour its labels are
// written in against the ground actually drawn behind them.
void TestThemeContrast::tintedFiguresAreReadable()
{
    QFETCH(QString, widget);
    QFETCH(QColor, tone);
    AppThemes::appTheme(QLocale(QStringLiteral("en"))).applyTo(*qApp);
    QWidget page;
    page.setAttribute(Qt::WA_StyledBackground);
    page.setObjectName(QStringLiteral("page"));
    // The #page selector keeps this background on the page alone. A bare rule would pass down to
    // the card, strip and labels and could cover the very tints being measured.
    page.setStyleSheet(QStringLiteral("QWidget#page { background: %1; }").arg(AppColors::css(AppColors::pageBackground)));
    auto *column = new QVBoxLayout(&page);
    QList<QLabel *> labels;
    if (widget == QLatin1String("netWorthCard")) {
        auto *card = new NetWorthMiniStat(QStringLiteral("Customers"), tone, &page);
        card->set(QStringLiteral("1,250"), QStringLiteral("3"));
        column->addWidget(card);
        // Only the label returned by labelText() is checked for a card, while the strip
        // contributes each of its labels named "plTotal".
        labels << card->labelText();
    } else {
        QWidget *strip = reportFooterTotals({ReportTotalItem{QStringLiteral("Net"), FigureTotal::sent(1250.5), tone}});
        // The strip is created without a parent. Giving it the page as parent makes it part of the
        // shown window and lets the page delete it.
        strip->setParent(&page);
        column->addWidget(strip);
        labels << strip->findChildren<QLabel *>(QStringLiteral("plTotal"));
    }
    page.resize(420, 160);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    // Without this check, a renamed "plTotal" label would leave the list empty, the loop would do
    // nothing and the test would pass having measured nothing.
    QVERIFY(!labels.isEmpty());
    for (QLabel *label : std::as_const(labels)) {
        // The ground is read from the rendering because the tint is only known once drawn. The
        // text colours come from writtenColors instead, since one label can hold several and a
        // single reading reports just one. Each must reach 4.5 on that ground.
        const QColor ground = rendered_contrast::read(label).ground;
        for (const QColor &text : writtenColors(label)) {
            const double ratio = ThemeContrast::ratio(text, ground);
            QVERIFY2(ratio >= 4.5, qPrintable(QStringLiteral("%1 on %2: %3:1").arg(text.name(), ground.name()).arg(ratio, 0, 'f', 2)));
        }
    }
}

// A filled button's icon, alone on the button, on its fill: the disabled fill
// is a pale grey, where a white glyph would vanish.
void TestThemeContrast::filledButtonIconsAreReadable_data()
{
    QTest::addColumn<bool>("enabled");
    QTest::newRow("usable") << true;
    QTest::newRow("disabled") << false;
}

// The button has an icon and no text, so the only thing that can stand out from the fill is the
// glyph. A disabled button asks its icon for the disabled variant, which makes the two rows test
// different glyph and fill pairs.
void TestThemeContrast::filledButtonIconsAreReadable()
{
    QFETCH(bool, enabled);
    AppThemes::appTheme(QLocale(QStringLiteral("en"))).applyTo(*qApp);
    QWidget page;
    auto *column = new QVBoxLayout(&page);
    auto *button = new QPushButton(AppIcons::onFill(QStringLiteral("receipt_long")), QString(), &page);
    // Set before the button is first shown, because style sheet rules that select on a property
    // are evaluated when the widget is styled, and a later change would not restyle it by itself.
    button->setProperty("kitButton", QStringLiteral("filled"));
    button->setIconSize(QSize(24, 24));
    button->setEnabled(enabled);
    column->addWidget(button);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    // The fill's rounded ends are left out: only the fill and the glyph are read.
    const rendered_contrast::Reading reading = rendered_contrast::read(button, 6);
    // An icon needs only 3:1, so this limit is lower than the 4.5 used for text in the tests
    // above.
    QVERIFY2(reading.ratio >= 3.0, qPrintable(QStringLiteral("%1 on %2: %3:1")
                                                  .arg(reading.text.name(), reading.ground.name())
                                                  .arg(reading.ratio, 0, 'f', 2)));
}

QTEST_MAIN(TestThemeContrast)
#include "tst_theme_contrast.moc"
