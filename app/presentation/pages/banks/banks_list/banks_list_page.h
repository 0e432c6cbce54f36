#pragma once

#include "presentation/pages/banks/banks_list/banks_list_controller.h"

#include <QPointer>
#include <QWidget>

class RecordCardsModel;
class RecordListArea;
class QToolButton;
class SystemPageScaffold;
class SystemTextField;

// The firm's bank accounts with a search box over them. It shows its
// controller's state and hands it every action.
class BanksListPage : public QWidget
{
    Q_OBJECT
public:
    explicit BanksListPage(BanksListController *controller, QWidget *parent = nullptr);

    BanksListController *controller() const { return m_controller; }
    SystemPageScaffold *scaffold() const { return m_scaffold; }
    SystemTextField *searchField() const { return m_search; }
    QToolButton *addButton() const { return m_add; }
    RecordListArea *listArea() const { return m_list; }

private:
    void render();

    QPointer<BanksListController> m_controller;
    SystemPageScaffold *m_scaffold = nullptr;
    SystemTextField *m_search = nullptr;
    QToolButton *m_add = nullptr;
    RecordCardsModel *m_cards = nullptr;
    RecordListArea *m_list = nullptr;
    qsizetype m_currencyCount = 0;
};
