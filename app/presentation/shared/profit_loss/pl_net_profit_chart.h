#pragma once

#include <QList>
#include <QPointF>
#include <QSizeF>
#include <QStringList>
#include <QWidget>

#include <optional>

class QLabel;

// Where a series is drawn in a box of the given size, 8 px inside each edge:
// the largest value on the top inset, the smallest on the bottom one (equal
// values on the bottom one), the points spread evenly from the left inset to
// the right one. The zero line's height only when it falls between the insets.
struct PlChartGeometry
{
    QList<QPointF> points;
    std::optional<double> zeroY;
};
PlChartGeometry plChartGeometry(const QList<double> &values, QSizeF size);

// The labels kept under a series of valueCount values: none when their count
// differs, all up to 8, else every step-th (step = ceil(n / 8)) and the last.
QList<int> plAxisLabelIndexes(const QStringList &labels, int valueCount);

// The box that draws the series: an amber line over a faint zero line. It
// repaints only when it is handed another list than the one it holds.
class PlPolylinePainter : public QWidget
{
    Q_OBJECT
public:
    explicit PlPolylinePainter(QWidget *parent = nullptr);

    // True when the box asked to be painted again.
    bool setValues(const QList<double> &values);
    const QList<double> &values() const { return m_values; }
    // Another list, not other contents: a copy of the held list is the same one.
    static bool shouldRepaint(const QList<double> &held, const QList<double> &given);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QList<double> m_values;
};

// A small line chart of the net profit: a box 140 px high (less where its
// page is short), with the kept labels under it; "—" alone for fewer than
// two values.
class PlNetProfitChart : public QWidget
{
    Q_OBJECT
public:
    static constexpr int boxHeight = 140;
    static constexpr int compactBoxHeight = 56;

    PlNetProfitChart(const QList<double> &values, const QStringList &labels, QWidget *parent = nullptr);

    void setSeries(const QList<double> &values, const QStringList &labels);
    // The box's height (the line's and the dash's), boxHeight at first.
    void setBoxHeight(int height);
    int shownBoxHeight() const;

    PlPolylinePainter *painter() const { return m_painter; }
    QLabel *dash() const { return m_dash; }
    QWidget *labelRow() const { return m_labels; }
    // The texts of the label row, in order.
    QStringList shownLabels() const;

private:
    PlPolylinePainter *m_painter;
    QLabel *m_dash;
    QWidget *m_labels;
};
