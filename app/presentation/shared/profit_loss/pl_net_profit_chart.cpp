/*
 * Draws a series of numbers as a line with a thinned row of labels under it, or a dash when there
 * are too few values for a line. setSeries is the one entry for new data: it picks line or dash,
 * hands the values to the painter box and rebuilds the labels. The box keeps the list and works
 * out its points from its present size at each paint, through plChartGeometry. Geometry and label
 * choice are free functions that need no widget.
 */
#include "presentation/shared/profit_loss/pl_net_profit_chart.h"

#include "presentation/theme/app_colors.h"
#include "presentation/widgets/elided_label.h"
#include "presentation/widgets/plain_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPaintEvent>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {
// Shared by the geometry and the zero line's ends, so that both keep the same margins.
constexpr double kChartInset = 8.0;

// A label that ends in "…" when its share of the row is too narrow.
class PlAxisLabel : public ElidedLabel
{
public:
    explicit PlAxisLabel(const QString &text, QWidget *parent = nullptr)
        : ElidedLabel(parent)
    {
        setObjectName(QStringLiteral("plAxisLabel"));
        setAlignment(Qt::AlignCenter);
        // Ignored leaves the text's width out of the layout, so labels with equal stretch get
        // equal shares and a long one is elided instead of pushing the others.
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        QFont font = this->font();
        font.setPointSize(10);
        setFont(font);
        setStyleSheet(QStringLiteral("color: %1;").arg(AppColors::css(AppColors::slate700)));
        setFullText(text);
    }
};
} // namespace

PlChartGeometry plChartGeometry(const QList<double> &values, QSizeF size)
{
    PlChartGeometry geometry;
    if (values.isEmpty())
        return geometry;
    const auto [low, high] = std::minmax_element(values.cbegin(), values.cend());
    const double min = *low;
    double range = *high - min;
    // Equal values would divide by zero below. With a range of 1 each v - min is still about 0, so
    // the line lies on the baseline.
    if (std::fabs(range) < 1e-9)
        range = 1.0;
    const double w = size.width();
    const double h = size.height();
    const double baseline = h - kChartInset;
    // Turns a value into a height, y growing downwards. In a box 140 high the baseline is 132 and
    // the span 124, so for values from -50 to 150 the lowest lands on 132, zero on 132 - 50 / 200
    // * 124 = 101, and the highest on 8.
    const auto y = [&](double v) { return baseline - (v - min) / range * (h - 2 * kChartInset); };
    const qsizetype n = values.size();
    for (qsizetype j = 0; j < n; ++j) {
        // A single value has no gap to divide by, so it sits on the left inset. Three values in a
        // box 216 wide land on 8, 108 and 208.
        const double x = n == 1 ? kChartInset : kChartInset + double(j) / double(n - 1) * (w - 2 * kChartInset);
        geometry.points.append(QPointF(x, y(values.at(j))));
    }
    const double zero = y(0.0);
    // Zero lies outside the box when all values are on one side of it: for 10 to 20 in a height of
    // 140 it would fall on 256, below the baseline of 132.
    if (zero >= kChartInset && zero <= baseline)
        geometry.zeroY = zero;
    return geometry;
}

QList<int> plAxisLabelIndexes(const QStringList &labels, int valueCount)
{
    QList<int> kept;
    const int n = int(labels.size());
    // With unequal counts a label could stand under the wrong point, so none is kept. Past this
    // test each index is valid in both lists.
    if (n == 0 || n != valueCount)
        return kept;
    // Integer division rounded up: 20 labels give 27 / 8 = 3, which keeps 0, 3, 6, 9, 12, 15 and
    // 18.
    const int step = n <= 8 ? 1 : (n + 7) / 8;
    for (int i = 0; i < n; i += step)
        kept.append(i);
    // Adds the last label when the steps miss it, as 19 does for 20 labels; for 9 labels the step
    // of 2 already ends on 8. The list is not empty here, since n is above 0.
    if (kept.last() != n - 1)
        kept.append(n - 1);
    return kept;
}

PlPolylinePainter::PlPolylinePainter(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("plChartBox"));
    setFixedHeight(PlNetProfitChart::boxHeight);
}

bool PlPolylinePainter::shouldRepaint(const QList<double> &held, const QList<double> &given)
{
    // Compares the buffers, not the numbers. QList shares its buffer between copies, and a caller
    // that changes its own copy while this one is held gets a new buffer, so the change is
    // noticed. Equal numbers in a separate list count as new.
    return held.constData() != given.constData() || held.size() != given.size();
}

bool PlPolylinePainter::setValues(const QList<double> &values)
{
    if (!shouldRepaint(m_values, values))
        return false;
    m_values = values;
    update();
    return true;
}

void PlPolylinePainter::paintEvent(QPaintEvent *)
{
    // Worked out anew from the present size, so nothing stored goes stale when the box is resized.
    const PlChartGeometry geometry = plChartGeometry(m_values, size());
    if (geometry.points.isEmpty())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Drawn before the series, so that the line lies over it.
    if (geometry.zeroY) {
        painter.setPen(QPen(AppColors::withOpacity(AppColors::slate700, 0.35), 1));
        painter.drawLine(QPointF(kChartInset, *geometry.zeroY), QPointF(width() - kChartInset, *geometry.zeroY));
    }
    QPainterPath path(geometry.points.first());
    for (qsizetype i = 1; i < geometry.points.size(); ++i)
        path.lineTo(geometry.points.at(i));
    painter.setPen(QPen(AppColors::color(AppColors::chartAmber), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // The path is open, and a brush would fill the area under it.
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
}

PlNetProfitChart::PlNetProfitChart(const QList<double> &values, const QStringList &labels, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("plNetProfitChart"));
    // The series reads from left to right in every language.
    setLayoutDirection(Qt::LeftToRight);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    m_dash = new PlainLabel(QStringLiteral("\u2014"), this);
    m_dash->setObjectName(QStringLiteral("plChartDash"));
    m_dash->setAlignment(Qt::AlignCenter);
    // As high as the painter box, so that changing between dash and line does not move what stands
    // below.
    m_dash->setFixedHeight(boxHeight);
    m_dash->setStyleSheet(QStringLiteral("color: %1;").arg(AppColors::css(AppColors::slate700)));
    column->addWidget(m_dash);
    m_painter = new PlPolylinePainter(this);
    column->addWidget(m_painter);
    m_labels = new QWidget(this);
    m_labels->setObjectName(QStringLiteral("plChartLabels"));
    auto *row = new QHBoxLayout(m_labels);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    column->addWidget(m_labels);
    // Comes last because it uses the dash, the painter and the label row's layout.
    setSeries(values, labels);
}

void PlNetProfitChart::setSeries(const QList<double> &values, const QStringList &labels)
{
    // One value makes no line, so it is treated like an empty series: the painter gets an empty
    // list and no labels are kept.
    const bool drawn = values.size() >= 2;
    m_dash->setVisible(!drawn);
    m_painter->setVisible(drawn);
    m_painter->setValues(drawn ? values : QList<double>());
    auto *row = static_cast<QHBoxLayout *>(m_labels->layout());
    // A layout item does not own its widget, so the old label and its item are each deleted.
    while (QLayoutItem *item = row->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const QList<int> kept = drawn ? plAxisLabelIndexes(labels, int(values.size())) : QList<int>();
    for (int index : kept)
        row->addWidget(new PlAxisLabel(labels.at(index), m_labels), 1);
    m_labels->setVisible(!kept.isEmpty());
}

void PlNetProfitChart::setBoxHeight(int height)
{
    // setFixedHeight sets the minimum too, so minimumHeight holds the present height and no field
    // is needed for it.
    if (height == m_painter->minimumHeight())
        return;
    m_painter->setFixedHeight(height);
    m_dash->setFixedHeight(height);
}

int PlNetProfitChart::shownBoxHeight() const
{
    return m_painter->minimumHeight();
}

QStringList PlNetProfitChart::shownLabels() const
{
    QStringList texts;
    const auto *row = m_labels->layout();
    for (int i = 0; i < row->count(); ++i) {
        // PlAxisLabel has no Q_OBJECT, so qobject_cast could not pick it out. The full text is
        // read, not the elided one on screen.
        if (auto *label = dynamic_cast<PlAxisLabel *>(row->itemAt(i)->widget()))
            texts << label->fullText();
    }
    return texts;
}
