#pragma once

#include "presentation/pages/reports/account_balance_changes/account_balance_changes_controller.h"
#include "presentation/widgets/list/record_card.h"

#include <QElapsedTimer>
#include <QList>
#include <QPointer>
#include <QWidget>

class ActionChip;
class OpsChoiceBar;
class RecordCardsModel;
class RecordListArea;
class ReportFrame;
class ReportToggleChip;
class SystemPageScaffold;

// The accounts whose balance moved: the status choice and the two reloading
// switches, one group per account with a row per currency; the range and the
// other filters in the filter sheet; statement, print and export.
class AccountBalanceChangesPage : public QWidget
{
    Q_OBJECT
public:
    explicit AccountBalanceChangesPage(AccountBalanceChangesController *controller, QWidget *parent = nullptr);

    AccountBalanceChangesController *controller() const { return m_controller; }
    ReportFrame *frame() const { return m_frame; }
    RecordListArea *listArea() const { return m_area; }
    RecordCardsModel *cards() const { return m_cards; }
    SystemPageScaffold *scaffold() const { return m_scaffold; }
    OpsChoiceBar *statusBar() const { return m_status; }
    ReportToggleChip *realBalanceChip() const { return m_realBalance; }
    ReportToggleChip *onlyCustomersChip() const { return m_onlyCustomers; }
    // "statement", "print" or "export".
    ActionChip *chip(const QString &id) const;

    RecordCard cardAt(int row) const;

private:
    void render();
    void tapRow(int row);
    void openRow(int row);
    QWidget *buildFilters();

    QPointer<AccountBalanceChangesController> m_controller;
    ReportFrame *m_frame = nullptr;
    RecordListArea *m_area = nullptr;
    RecordCardsModel *m_cards = nullptr;
    SystemPageScaffold *m_scaffold = nullptr;
    OpsChoiceBar *m_status = nullptr;
    ReportToggleChip *m_realBalance = nullptr;
    ReportToggleChip *m_onlyCustomers = nullptr;
    // A double click opens the statement without changing the selection:
    // what its first press changed is put back.
    int m_lastTapRow = -1;
    QElapsedTimer m_sinceTap;
    AccountBalanceChangesController::Selection m_beforeTap;
};
