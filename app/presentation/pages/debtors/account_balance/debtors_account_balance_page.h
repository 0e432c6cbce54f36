/*
 * Declares a widget that presents one account's balance from a controller it refers to without
 * keeping it alive. The child widgets and the card model are plain pointers that start null, and
 * the getters hand them out as they are, so callers reach the page's own parts and not copies.
 * Cards are the exception: cardAt() returns one by value.
 */
#pragma once

#include "presentation/widgets/list/record_card.h"

#include <QPointer>
#include <QWidget>

class DebtorsAccountBalanceController;
class QFrame;
class QLabel;
class QStackedWidget;
class RecordCardsModel;
class RecordListArea;
class SystemErrorBody;
class SystemPageScaffold;
class SystemSwitchTile;

// One account's balance: its name, the hide-zero switch, a card per currency
// with its side and base amount, and the base total.
class DebtorsAccountBalancePage : public QWidget
{
    Q_OBJECT
public:
    explicit DebtorsAccountBalancePage(DebtorsAccountBalanceController *controller, QWidget *parent = nullptr);

    DebtorsAccountBalanceController *controller() const { return m_controller; }
    SystemPageScaffold *scaffold() const { return m_scaffold; }
    QLabel *heading() const { return m_heading; }
    SystemSwitchTile *hideZeroSwitch() const { return m_hideZero; }
    RecordListArea *listArea() const { return m_area; }
    RecordCardsModel *cards() const { return m_cards; }
    QFrame *totalBox() const { return m_totalBox; }
    QLabel *totalAmount() const { return m_totalAmount; }
    QLabel *totalSide() const { return m_totalSide; }
    SystemErrorBody *errorBody() const { return m_error; }
    bool showsLoading() const;

    RecordCard cardAt(int row) const;

private:
    void render();

    // Qt clears this pointer when the controller is destroyed, so controller() can return null and
    // every use inside the page needs a null check first.
    QPointer<DebtorsAccountBalanceController> m_controller;
    SystemPageScaffold *m_scaffold = nullptr;
    QStackedWidget *m_stack = nullptr;
    QWidget *m_loading = nullptr;
    SystemErrorBody *m_error = nullptr;
    QWidget *m_content = nullptr;
    QLabel *m_heading = nullptr;
    SystemSwitchTile *m_hideZero = nullptr;
    RecordListArea *m_area = nullptr;
    RecordCardsModel *m_cards = nullptr;
    QFrame *m_totalBox = nullptr;
    QLabel *m_totalAmount = nullptr;
    QLabel *m_totalSide = nullptr;
};
