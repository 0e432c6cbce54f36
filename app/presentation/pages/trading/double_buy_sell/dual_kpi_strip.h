#pragma once

#include <QList>
#include <QWidget>

class AppLocalizations;
class DoubleBuySellFormController;
class QGridLayout;
class TradeKpiChip;

// The totals of a double trade in three rows of two figures: total sale and
// total buy, gross profit and total commission, total discount and net profit.
// The profits are green from 0 up, red below.
class DualKpiStrip : public QWidget
{
    Q_OBJECT
public:
    DualKpiStrip(const AppLocalizations &loc, DoubleBuySellFormController *controller, QWidget *parent = nullptr);

    // The six chips in reading order.
    const QList<TradeKpiChip *> &chips() const { return m_chips; }

private:
    void render();

    const AppLocalizations &m_loc;
    DoubleBuySellFormController *m_controller;
    QGridLayout *m_grid;
    QList<TradeKpiChip *> m_chips;
    QString m_key;
};
