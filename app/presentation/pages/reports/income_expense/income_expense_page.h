#pragma once

#include "presentation/widgets/list/record_card.h"

#include <QList>
#include <QPointer>
#include <QWidget>

class ActionChip;
class IncomeExpenseController;
class OpsChoiceBar;
class QPushButton;
class QVBoxLayout;
class RecordCardsModel;
class RecordListArea;
class ReportFrame;
class SystemPageScaffold;

// Income or expense of a range: the type and the month steps, the summary
// per currency or the postings, their totals; statement, manual rates,
// print and export of the visible tab.
class IncomeExpensePage : public QWidget
{
    Q_OBJECT
public:
    explicit IncomeExpensePage(IncomeExpenseController *controller, QWidget *parent = nullptr);

    IncomeExpenseController *controller() const { return m_controller; }
    ReportFrame *frame() const { return m_frame; }
    RecordListArea *listArea() const { return m_area; }
    RecordCardsModel *cards() const { return m_cards; }
    SystemPageScaffold *scaffold() const { return m_scaffold; }
    OpsChoiceBar *typeBar() const { return m_type; }
    OpsChoiceBar *tabBar() const { return m_tabs; }
    QPushButton *previousMonthButton() const { return m_previous; }
    QPushButton *nextMonthButton() const { return m_next; }
    QWidget *footer() const { return m_footer; }
    // "statement", "rates", "print" or "export".
    ActionChip *chip(const QString &id) const;

    RecordCard cardAt(int row) const;

private:
    void render();
    void tapRow(int row);
    QWidget *buildFilters();

    QPointer<IncomeExpenseController> m_controller;
    ReportFrame *m_frame = nullptr;
    RecordListArea *m_area = nullptr;
    RecordCardsModel *m_cards = nullptr;
    SystemPageScaffold *m_scaffold = nullptr;
    OpsChoiceBar *m_type = nullptr;
    OpsChoiceBar *m_tabs = nullptr;
    QPushButton *m_previous = nullptr;
    QPushButton *m_next = nullptr;
    QVBoxLayout *m_footerSlot = nullptr;
    QWidget *m_footer = nullptr;
};
