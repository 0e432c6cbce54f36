// A Persian page reads right to left: a register's filter summary and a
// voucher's number fields stand on the right, a Latin name keeps its order.
#include "presentation/shared/debtors/debtors_filter_toolbar.h"
#include "presentation/widgets/fields/system_text_field.h"
#include "presentation/widgets/fields/text_controller.h"
#include "presentation/widgets/ltr_isolate.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QVBoxLayout>
#include <QtTest>

namespace {
// Where the text of a label or field is drawn, on screen.
Qt::Alignment screenSide(QWidget *widget, Qt::Alignment alignment)
{
    return QStyle::visualAlignment(widget->layoutDirection(), alignment) & (Qt::AlignLeft | Qt::AlignRight | Qt::AlignHCenter);
}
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
};

void TstRightToLeft::registerSummaryStandsRight()
{
    QWidget page;
    auto *column = new QVBoxLayout(&page);
    auto *toolbar = new DebtorsFilterToolbar(QStringLiteral("USD · 1403/01/01 – 1403/01/31"), {}, {}, false);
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

QTEST_MAIN(TstRightToLeft)
#include "tst_right_to_left.moc"
