#include "presentation/shared/profit_loss/pl_net_profit_chart.h"

#include "presentation/theme/app_colors.h"
#include "presentation/widgets/plain_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <cmath>

namespace {
constexpr int kInset = 8;

// The labels kept under n values: all up to 8, else every step-th and the last.
QList<int> plChartLabelIndexes(int labels, int values)
{
    QList<int> kept;
    if (labels == 0 || labels != values)
        return kept;
    const int step = labels <= 8 ? 1 : int(std::ceil(labels / 8.0));
    for (int i = 0; i < labels; i += step)
        kept << i;
    if (kept.last() != labels - 1)
        kept << labels - 1;
    return kept;
}
} // namespace

PlNetProfitChart::PlNetProfitChart(const QList<double> &values, const QStringList &labels, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("plNetProfitChart"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, boxHeight, 0, 0);
    column->setSpacing(4);
    m_dash = new PlainLabel(QStringLiteral("\u2014"), this);
    m_dash->setAlignment(Qt::AlignCenter);
    m_dash->setStyleSheet(QStringLiteral("color: %1;").arg(AppColors::css(AppColors::mutedGrey)));
    m_labelRow = new QWidget(this);
    auto *row = new QHBoxLayout(m_labelRow);
    row->setContentsMargins(0, 4, 0, 0);
    column->addWidget(m_labelRow);
    setSeries(values, labels);
}

void PlNetProfitChart::setSeries(const QList<double> &values, const QStringList &labels)
{
    m_values = values;
    m_labels = labels;
    const bool drawn = values.size() >= 2;
    m_dash->setVisible(!drawn);
    m_dash->setGeometry(0, 0, width(), boxHeight);
    auto *row = static_cast<QHBoxLayout *>(m_labelRow->layout());
    while (QLayoutItem *item = row->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const QList<int> kept = drawn ? plChartLabelIndexes(int(labels.size()), int(values.size())) : QList<int>();
    for (int index : kept) {
        auto *label = new PlainLabel(labels.at(index), m_labelRow);
        label->setAlignment(Qt::AlignCenter);
        label->setLayoutDirection(Qt::LeftToRight);
        label->setStyleSheet(QStringLiteral("color: %1; font-size: 10pt;").arg(AppColors::css(AppColors::mutedGrey)));
        row->addWidget(label, 1);
    }
    m_labelRow->setVisible(!kept.isEmpty());
    update();
}

QStringList PlNetProfitChart::shownLabels() const
{
    QStringList texts;
    for (const QLabel *label : m_labelRow->findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly))
        texts << label->text();
    return texts;
}

void PlNetProfitChart::paintEvent(QPaintEvent *)
{
    m_dash->setGeometry(0, 0, width(), boxHeight);
    if (m_values.size() < 2)
        return;
    const double w = width();
    const double h = boxHeight;
    double min = m_values.first();
    double max = min;
    for (double v : m_values) {
        min = qMin(min, v);
        max = qMax(max, v);
    }
    double range = max - min;
    if (std::fabs(range) < 1e-9)
        range = 1;
    const double base = h - kInset;
    const auto yOf = [&](double v) { return base - (v - min) / range * (h - 2 * kInset); };
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double zero = yOf(0);
    if (zero >= kInset && zero <= base) {
        painter.setPen(QPen(AppColors::withOpacity(AppColors::mutedGrey, 0.35), 1));
        painter.drawLine(QPointF(kInset, zero), QPointF(w - kInset, zero));
    }
    QPainterPath path;
    const int n = int(m_values.size());
    for (int j = 0; j < n; ++j) {
        const QPointF point(kInset + double(j) / (n - 1) * (w - 2 * kInset), yOf(m_values.at(j)));
        if (j == 0)
            path.moveTo(point);
        else
            path.lineTo(point);
    }
    painter.setPen(QPen(QColor(0xF5, 0x9E, 0x0B), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(path);
}
