#pragma once

#include "presentation/widgets/list/record_card.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <optional>

class ActionChip;
class DebtorsCreditorsListController;
class ReportFrame;
class QFrame;
class QLabel;
class RecordCardsModel;
class RecordListArea;
class SystemPageScaffold;

// The debtors and creditors list: the filter toolbar and sheet, one card per
// account (its actions on a right click or the menu key), the totals per
// currency, and the bar with the count, the account actions, print and export.
class DebtorsListPage : public QWidget
{
    Q_OBJECT
public:
    explicit DebtorsListPage(DebtorsCreditorsListController *controller, QWidget *parent = nullptr);

    DebtorsCreditorsListController *controller() const { return m_controller; }
    ReportFrame *frame() const { return m_frame; }
    RecordListArea *listArea() const { return m_area; }
    RecordCardsModel *cards() const { return m_cards; }
    SystemPageScaffold *scaffold() const { return m_scaffold; }
    QFrame *totalsStrip() const { return m_totals; }
    // One label per currency total: the currency, the debit and the credit.
    QList<QLabel *> totalLabels() const;
    // The chip of an action id ("details", "accountBalance", "statement",
    // "ok", "not-ok", "print", "export"); null for none.
    ActionChip *chip(const QString &id) const;

    RecordCard cardAt(int row) const;
    // The row's actions the user may see: hidden at level 2, inert at level 1.
    static QList<RecordCardButton> rowButtons();

private:
    void render();
    void renderTotals();
    void runAction(const QString &id);
    QWidget *buildFilters();

    QPointer<DebtorsCreditorsListController> m_controller;
    ReportFrame *m_frame = nullptr;
    RecordListArea *m_area = nullptr;
    RecordCardsModel *m_cards = nullptr;
    QFrame *m_totals = nullptr;
    QWidget *m_totalsRow = nullptr;
    QString m_totalsKey;
    QList<ActionChip *> m_chips;
    std::optional<qint64> m_shownSelection;
    SystemPageScaffold *m_scaffold = nullptr;
};
