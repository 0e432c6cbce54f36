#pragma once

#include "presentation/widgets/list/record_card.h"

#include <QPointer>
#include <QWidget>

class BalanceSheetController;
class ActionChip;
class ShowButton;
class OpsChoiceBar;
class QPushButton;
class QScrollArea;
class RecordCardsModel;
class RecordListArea;
class ReportFrame;
class SystemDateField;
class SystemPageScaffold;
class SystemSwitchTile;

// The balance sheet, or with a detailed controller the detailed balance
// sheet: the dates with Show, the target currency, the groups with their
// accounts and totals (a group opens and closes with a press on its header),
// the grand total and the export.
class BalanceSheetPage : public QWidget
{
    Q_OBJECT
public:
    explicit BalanceSheetPage(BalanceSheetController *controller, QWidget *parent = nullptr);

    BalanceSheetController *controller() const { return m_controller; }
    ReportFrame *frame() const { return m_frame; }
    RecordListArea *listArea() const { return m_area; }
    RecordCardsModel *cards() const { return m_cards; }
    SystemPageScaffold *scaffold() const { return m_scaffold; }
    SystemDateField *fromField() const { return m_from; }
    SystemDateField *toField() const { return m_to; }
    ShowButton *showButton() const { return m_show; }
    OpsChoiceBar *targetBar() const { return m_targets; }
    SystemSwitchTile *showAllChip() const { return m_showAll; }
    QPushButton *expandAllButton() const { return m_expandAll; }
    QPushButton *collapseAllButton() const { return m_collapseAll; }
    ActionChip *exportChip() const { return m_export; }

    RecordCard cardAt(int row) const;

private:
    void render();
    QWidget *buildToolbar();
    void rebuildTargets();

    QPointer<BalanceSheetController> m_controller;
    ReportFrame *m_frame = nullptr;
    RecordListArea *m_area = nullptr;
    RecordCardsModel *m_cards = nullptr;
    SystemPageScaffold *m_scaffold = nullptr;
    SystemDateField *m_from = nullptr;
    SystemDateField *m_to = nullptr;
    ShowButton *m_show = nullptr;
    QScrollArea *m_targetScroll = nullptr;
    OpsChoiceBar *m_targets = nullptr;
    SystemSwitchTile *m_showAll = nullptr;
    QPushButton *m_expandAll = nullptr;
    QPushButton *m_collapseAll = nullptr;
    ActionChip *m_export = nullptr;
    int m_revision = -1;
    int m_targetsOf = -1;
    bool m_exportingShown = false;
};
