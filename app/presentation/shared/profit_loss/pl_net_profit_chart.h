#pragma once

#include <QList>
#include <QStringList>
#include <QWidget>

class QLabel;

// A small line chart of the net profit: a box 140 px high with the series in
// amber over a faint zero line, the dates under it (at most 8 of them); "—"
// alone for fewer than two values.
class PlNetProfitChart : public QWidget
{
    Q_OBJECT
public:
    static constexpr int boxHeight = 140;

    PlNetProfitChart(const QList<double> &values, const QStringList &labels, QWidget *parent = nullptr);

    void setSeries(const QList<double> &values, const QStringList &labels);

    const QList<double> &values() const { return m_values; }
    QLabel *dash() const { return m_dash; }
    // The texts of the label row, in order.
    QStringList shownLabels() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QList<double> m_values;
    QStringList m_labels;
    QLabel *m_dash;
    QWidget *m_labelRow;
};
