// A Persian page reads right to left: a register's filter summary and a
// voucher's number fields stand on the right, a Latin name keeps its order
// (in selects and in a register's cards).
#include "presentation/shared/fields/filter_toolbar.h"
#include "presentation/widgets/fields/system_dropdown.h"
#include "presentation/widgets/fields/system_search_select.h"
#include "presentation/widgets/sheets/search_select_sheet.h"
#include "presentation/widgets/fields/system_text_field.h"
#include "presentation/widgets/fields/text_controller.h"
#include "presentation/widgets/list/record_card_delegate.h"
#include "presentation/widgets/list/record_cards_model.h"
#include "presentation/widgets/ltr_isolate.h"
#include "text_runs.h"

#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <QLabel>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QStyle>
#include <QVBoxLayout>
#include <QtTest>

namespace {
// Where the text of a label or field is drawn, on screen.
Qt::Alignment screenSide(QWidget *widget, Qt::Alignment alignment)
{
    return QStyle::visualAlignment(widget->layoutDirection(), alignment) & (Qt::AlignLeft | Qt::AlignRight | Qt::AlignHCenter);
}

// The first and last columns where a widget draws anything but its background.
QPair<int, int> inkSpan(QWidget *widget)
{
    const QImage image = widget->grab().toImage();
    const QRgb background = image.pixel(0, 0);
    int first = image.width();
    int last = -1;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qAbs(qGray(image.pixel(x, y)) - qGray(background)) > 40) {
                first = qMin(first, x);
                last = qMax(last, x);
            }
        }
    }
    const qreal ratio = image.devicePixelRatio();
    return {int(first / ratio), int(last / ratio)};
}

const QString kLatinName = QStringLiteral("Noor Trading Co.");

} // namespace

class TstRightToLeft : public QObject
{
    Q_OBJECT
private slots:
    void init() { QGuiApplication::setLayoutDirection(Qt::RightToLeft); }
    void cleanup() { QGuiApplication::setLayoutDirection(Qt::LeftToRight); }

    void registerSummaryStandsRight();
    void numberFieldStandsRight();
    void numberFieldStandsLeftInEnglish();
    void latinNameKeepsItsOrder();
    void selectShowsALatinNameIsolated();
    void latinIsolatedOnlyWhereItReadsAgainstTheLayout_data();
    void latinIsolatedOnlyWhereItReadsAgainstTheLayout();
    void cardKeepsALatinNameInOrder_data();
    void cardKeepsALatinNameInOrder();
};

void TstRightToLeft::registerSummaryStandsRight()
{
    QWidget page;
    auto *column = new QVBoxLayout(&page);
    auto *toolbar = new FilterToolbar(QStringLiteral("USD · 1403/01/01 – 1403/01/31"), {}, {}, false);
    column->addWidget(toolbar);
    page.resize(800, 200);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    auto *summary = toolbar->findChild<QLabel *>(QStringLiteral("debtorsFilterSummary"));
    QVERIFY(summary);
    QCOMPARE(summary->layoutDirection(), Qt::RightToLeft);
    QCOMPARE(screenSide(summary, summary->alignment()), Qt::AlignRight);
    // The summary starts at the right of its box, after the filter icon.
    const QPoint summaryRight = summary->mapTo(&page, QPoint(summary->width(), 0));
    QVERIFY(summaryRight.x() > page.width() / 2);
    // A summary that starts with Latin letters and digits is drawn at the
    // right of its label all the same, not at the side its text reads from.
    const auto [first, last] = inkSpan(summary);
    QVERIFY2(last >= summary->width() - 6, qPrintable(QStringLiteral("%1..%2 of %3").arg(first).arg(last).arg(summary->width())));
    QVERIFY(first > summary->width() / 3);
}

void TstRightToLeft::numberFieldStandsRight()
{
    TextController amount;
    SystemTextField::Options options;
    options.textDirection = Qt::LeftToRight;
    SystemTextField field(QStringLiteral("مبلغ"), &amount, options);
    QLineEdit *edit = field.lineEdit();
    // The digits read left to right, on the page's reading side.
    QCOMPARE(edit->layoutDirection(), Qt::LeftToRight);
    QCOMPARE(screenSide(edit, edit->alignment()), Qt::AlignRight);
}

void TstRightToLeft::numberFieldStandsLeftInEnglish()
{
    QGuiApplication::setLayoutDirection(Qt::LeftToRight);
    TextController amount;
    SystemTextField::Options options;
    options.textDirection = Qt::LeftToRight;
    SystemTextField field(QStringLiteral("Amount"), &amount, options);
    QCOMPARE(screenSide(field.lineEdit(), field.lineEdit()->alignment()), Qt::AlignLeft);
}

void TstRightToLeft::latinNameKeepsItsOrder()
{
    const QString name = QStringLiteral("Noor Trading Co.");
    const QString isolated = ltrIsolate(name);
    QCOMPARE(isolated.front(), QChar(0x2066));
    QCOMPARE(isolated.back(), QChar(0x2069));
    QCOMPARE(isolated.mid(1, name.size()), name);
}

void TstRightToLeft::selectShowsALatinNameIsolated()
{
    const QVariantList items{kLatinName, QStringLiteral("\u0635\u0631\u0627\u0641\u06CC \u0646\u0648\u0631")};
    const auto label = [](const QVariant &v) { return v.toString(); };
    QWidget page;
    auto *column = new QVBoxLayout(&page);
    auto *select = new SystemSearchSelect(QStringLiteral("\u062D\u0633\u0627\u0628"), kLatinName, items, label, {});
    column->addWidget(select);
    auto *dropdown = new SystemDropdown(QStringLiteral("\u062D\u0633\u0627\u0628"), kLatinName, items, {}, label);
    column->addWidget(dropdown);
    page.resize(600, 200);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));

    // The value reads "Noor Trading Co." with its stop at its end, on the right.
    QCOMPARE(select->valueLabel()->text(), ltrIsolate(kLatinName));
    const auto [first, last] = inkSpan(select->valueLabel());
    QVERIFY(last >= select->valueLabel()->width() - 6);
    QVERIFY(first > select->valueLabel()->width() / 3);
    QCOMPARE(dropdown->comboBox()->itemText(0), ltrIsolate(kLatinName));
    // Persian text needs no isolate.
    QCOMPARE(dropdown->comboBox()->itemText(1), items.at(1).toString());

    // The sheet's rows too; what the search matches stays the plain text.
    SearchSelectSheet *sheet = select->openSheet();
    QVERIFY(sheet);
    auto *rows = sheet->findChild<QListWidget *>();
    QVERIFY(rows);
    QCOMPARE(rows->item(0)->text(), ltrIsolate(kLatinName));
    QCOMPARE(rows->item(1)->text(), items.at(1).toString());
    QCOMPARE(sheet->visibleLabels().value(0), kLatinName);
    sheet->close();
}

void TstRightToLeft::latinIsolatedOnlyWhereItReadsAgainstTheLayout_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("rightToLeft");
    QTest::addColumn<QString>("shown");
    QTest::newRow("latin, right to left") << kLatinName << true << ltrIsolate(kLatinName);
    QTest::newRow("digits first, then latin") << QStringLiteral("12 Noor") << true << ltrIsolate(QStringLiteral("12 Noor"));
    QTest::newRow("persian") << QStringLiteral("\u0646\u0648\u0631 Co.") << true << QStringLiteral("\u0646\u0648\u0631 Co.");
    QTest::newRow("digits only") << QStringLiteral("1,250") << true << QStringLiteral("1,250");
    QTest::newRow("isolated already") << ltrIsolate(kLatinName) << true << ltrIsolate(kLatinName);
    QTest::newRow("left to right layout") << kLatinName << false << kLatinName;
    QTest::newRow("empty") << QString() << true << QString();
}

void TstRightToLeft::latinIsolatedOnlyWhereItReadsAgainstTheLayout()
{
    QFETCH(QString, text);
    QFETCH(bool, rightToLeft);
    QFETCH(QString, shown);
    QCOMPARE(isolateLatin(text, rightToLeft ? Qt::RightToLeft : Qt::LeftToRight), shown);
}

void TstRightToLeft::cardKeepsALatinNameInOrder_data()
{
    QTest::addColumn<int>("look");
    QTest::newRow("card") << int(RecordCardDelegate::Look::card);
    QTest::newRow("row") << int(RecordCardDelegate::Look::row);
}

void TstRightToLeft::cardKeepsALatinNameInOrder()
{
    QFETCH(int, look);
    // A Persian register's card whose title and a line's value are a Latin name.
    QStandardItemModel source(1, 1);
    RecordCardsModel cards(&source, [](int) {
        RecordCard card;
        card.title = kLatinName;
        card.subtitle = kLatinName;
        card.lines = {{QStringLiteral("\u062D\u0633\u0627\u0628"), kLatinName}};
        return card;
    });
    RecordCardDelegate delegate(&cards);
    delegate.setLook(RecordCardDelegate::Look(look));
    const QStringList runs = paintedRuns(delegate, itemOption(QSize(600, 240), Qt::RightToLeft), cards.index(0, 0));
    // Isolated, the name is one left-to-right run with its stop at its end;
    // else the stop is a run of its own, drawn at the name's start.
    const QStringList whole = runs.filter(kLatinName);
    QCOMPARE(whole.size(), look == int(RecordCardDelegate::Look::card) ? 3 : 2);
    QVERIFY2(!runs.contains(QStringLiteral(".")), qPrintable(runs.join(u'|')));
}

QTEST_MAIN(TstRightToLeft)
#include "tst_right_to_left.moc"
