#pragma once

#include "presentation/widgets/list/record_card.h"

#include <QPointer>
#include <QVariantMap>
#include <QWidget>

#include <optional>

class ActionChip;
class OrderCashBoxRail;
class OrderListController;
class OrderTotalsRail;
class RecordCardsModel;
class RecordListArea;
class RegisterFrame;
class SystemPageScaffold;

// The page of an order register: the filter bar, the totals and the cash box
// card, the orders as record cards (drawn by the kit's delegate, with their
// settle or undo button), and the action bar: settle, view, the two exports
// and the filter reset.
class OrderListBody : public QWidget
{
    Q_OBJECT
public:
    OrderListBody(const QString &title, OrderListController *controller, QWidget *parent = nullptr);

    OrderListController *controller() const { return m_controller; }
    SystemPageScaffold *scaffold() const { return m_scaffold; }
    RegisterFrame *frame() const { return m_frame; }
    RecordListArea *listArea() const { return m_list; }
    RecordCardsModel *cards() const { return m_cards; }
    OrderTotalsRail *totalsRail() const { return m_totals; }
    OrderCashBoxRail *cashBoxRail() const { return m_cashBox; }
    ActionChip *settleChip() const { return m_settle; }
    ActionChip *viewChip() const { return m_view; }
    ActionChip *resetChip() const { return m_reset; }
    // The filter fields as the sheet shows them (also for tests).
    QWidget *buildFilterSheet();

private:
    void render();

    QPointer<OrderListController> m_controller;
    SystemPageScaffold *m_scaffold = nullptr;
    RegisterFrame *m_frame = nullptr;
    RecordCardsModel *m_cards = nullptr;
    RecordListArea *m_list = nullptr;
    OrderTotalsRail *m_totals = nullptr;
    OrderCashBoxRail *m_cashBox = nullptr;
    ActionChip *m_settle = nullptr;
    ActionChip *m_view = nullptr;
    ActionChip *m_reset = nullptr;
    std::optional<qint64> m_shownSelection;
};

// How an order row reads as a card; its button follows the settle right.
RecordCard orderRecordCard(const OrderListController &controller, const QVariantMap &row);
