/*
 * Declares the page widget, which holds its controller weakly and keeps plain pointers to the
 * widgets its constructor builds. A change in the controller leads to render(), which updates
 * those widgets, and the accessors hand the same objects to callers.
 */
#pragma once

#include "presentation/widgets/list/record_card.h"

#include <QPointer>
#include <QVariantMap>
#include <QWidget>

class ActionChip;
class OpsChoiceBar;
class RecordCardsModel;
class RecordListArea;
class ReportFrame;
class SystemPageScaffold;
class SystemSwitchTile;
class TrialBalanceController;

// The trial balance: the filter toolbar, the level bar, the totals, the
// count with print and export, and one row per account.
class TrialBalancePage : public QWidget
{
    Q_OBJECT
public:
    explicit TrialBalancePage(TrialBalanceController *controller, QWidget *parent = nullptr);

    // Null once the controller has been destroyed, so callers must check it.
    TrialBalanceController *controller() const { return m_controller; }
    ReportFrame *frame() const { return m_frame; }
    RecordListArea *listArea() const { return m_area; }
    RecordCardsModel *cards() const { return m_cards; }
    SystemPageScaffold *scaffold() const { return m_scaffold; }
    OpsChoiceBar *levelBar() const { return m_levels; }
    SystemSwitchTile *onlyCustomersChip() const { return m_onlyCustomers; }
    SystemSwitchTile *hideZeroChip() const { return m_hideZero; }
    // "print" or "export".
    ActionChip *chip(const QString &id) const;

    // Reads only the given row and the controller's currency lookup, and changes nothing on the
    // page.
    RecordCard cardOf(const QVariantMap &row) const;

private:
    void render();
    QWidget *buildFilters();

    QPointer<TrialBalanceController> m_controller;
    ReportFrame *m_frame = nullptr;
    RecordListArea *m_area = nullptr;
    RecordCardsModel *m_cards = nullptr;
    OpsChoiceBar *m_levels = nullptr;
    SystemSwitchTile *m_onlyCustomers = nullptr;
    SystemSwitchTile *m_hideZero = nullptr;
    SystemPageScaffold *m_scaffold = nullptr;
    // No list has a size of -1, so the first render with a controller formats the cards even when
    // no currencies are loaded yet.
    int m_currencyCount = -1;
};
