/*
 * Declares the widget that shows the balances. It gives access to its parts through plain getters,
 * while its content changes only through the private render(), driven by the controller's signal.
 */
#pragma once

#include "presentation/pages/banks/bank_cash_balances/bank_cash_balances_controller.h"

#include <QPointer>
#include <QWidget>

class BankCashBalancesModel;
class QToolButton;
class RecordCardsModel;
class RecordListArea;
class SystemPageScaffold;
class SystemSwitchTile;

// The bank and cash balances: the hide-zero switch over the groups of
// accounts, each account a card with its balance per currency.
class BankCashBalancesPage : public QWidget
{
    Q_OBJECT
public:
    explicit BankCashBalancesPage(BankCashBalancesController *controller, QWidget *parent = nullptr);

    BankCashBalancesController *controller() const { return m_controller; }
    SystemPageScaffold *scaffold() const { return m_scaffold; }
    SystemSwitchTile *hideZeroSwitch() const { return m_hideZero; }
    QToolButton *exportButton() const { return m_export; }
    QToolButton *shareButton() const { return m_share; }
    RecordListArea *listArea() const { return m_list; }
    BankCashBalancesModel *entries() const { return m_entries; }

private:
    void render();

    // Turns null when the controller is destroyed, so controller() may return null and render()
    // then leaves the page as it is.
    QPointer<BankCashBalancesController> m_controller;
    SystemPageScaffold *m_scaffold = nullptr;
    SystemSwitchTile *m_hideZero = nullptr;
    QToolButton *m_export = nullptr;
    QToolButton *m_share = nullptr;
    BankCashBalancesModel *m_entries = nullptr;
    RecordCardsModel *m_cards = nullptr;
    RecordListArea *m_list = nullptr;
    // The number of currencies at the last formatting of the cards; -1 matches no real size, so
    // the first render differs from it.
    qsizetype m_currencyCount = -1;
};
