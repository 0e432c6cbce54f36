#pragma once

#include "presentation/widgets/list/record_card.h"

#include <QList>
#include <QPointer>
#include <QWidget>

class ActionChip;
class OverallProfitLossController;
class QVBoxLayout;
class RecordCardsModel;
class RecordListArea;
class ReportFrame;
class SystemPageScaffold;

// The overall profit and loss: income and expense accounts with their totals,
// the foreign-currency profit, and the net results under the list; print and
// export in the toolbar.
class OverallProfitLossPage : public QWidget
{
    Q_OBJECT
public:
    explicit OverallProfitLossPage(OverallProfitLossController *controller, QWidget *parent = nullptr);

    OverallProfitLossController *controller() const { return m_controller; }
    ReportFrame *frame() const { return m_frame; }
    RecordListArea *listArea() const { return m_area; }
    RecordCardsModel *cards() const { return m_cards; }
    SystemPageScaffold *scaffold() const { return m_scaffold; }
    // The net results under the list; null while no report is loaded.
    QWidget *footer() const { return m_footer; }
    ActionChip *printChip() const { return m_print; }
    ActionChip *exportChip() const { return m_export; }

    RecordCard cardAt(int row) const;

private:
    void render();
    QWidget *buildFilters();

    QPointer<OverallProfitLossController> m_controller;
    ReportFrame *m_frame = nullptr;
    RecordListArea *m_area = nullptr;
    RecordCardsModel *m_cards = nullptr;
    QVBoxLayout *m_footerSlot = nullptr;
    QWidget *m_footer = nullptr;
    ActionChip *m_print = nullptr;
    ActionChip *m_export = nullptr;
    SystemPageScaffold *m_scaffold = nullptr;
};
