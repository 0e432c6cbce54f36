#pragma once

#include "presentation/pages/rates/default_rates/default_rates_controller.h"

#include <QPointer>
#include <QWidget>

class LookupSelect;
class QLabel;
class QLineEdit;
class QStackedWidget;
class QTabBar;
class RecordListArea;
class SystemPageScaffold;

// The default rates in two tabs, the branch's own and those of one agent,
// with one currency filter; a card opens the edit of its row.
class DefaultRatesPage : public QWidget
{
    Q_OBJECT
public:
    explicit DefaultRatesPage(DefaultRatesController *controller, QWidget *parent = nullptr);

    DefaultRatesController *controller() const { return m_controller; }
    QTabBar *tabs() const { return m_tabs; }
    LookupSelect *agentSelect() const { return m_agent; }
    QLineEdit *filter() const { return m_filter; }
    QLabel *countLabel() const { return m_count; }
    RecordListArea *branchList() const { return m_branchList; }
    RecordListArea *agentList() const { return m_agentList; }
    RecordListArea *currentList() const;
    // Opens the edit of a listed row of the current tab (the card's tap).
    void openEdit(int listedRow);

    static inline const QString editButton = QStringLiteral("edit");

private:
    RecordListArea *newList(ServerListModel *rows, bool transactionsTab);
    void render();

    QPointer<DefaultRatesController> m_controller;
    SystemPageScaffold *m_scaffold;
    QTabBar *m_tabs;
    LookupSelect *m_agent;
    QLineEdit *m_filter;
    QLabel *m_count;
    QStackedWidget *m_lists;
    RecordListArea *m_branchList;
    RecordListArea *m_agentList;
};
