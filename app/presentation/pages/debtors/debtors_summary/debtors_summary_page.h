#pragma once

#include "presentation/widgets/list/record_card.h"

#include <QList>
#include <QPointer>
#include <QWidget>

class ActionChip;
class ReportFrame;
class DebtorsSummaryController;
class RecordCardsModel;
class RecordListArea;
class SystemPageScaffold;

// The debtors summary: per currency a header, one line per group of accounts
// with its credit, debit and balance, and the currency's total; the filter
// toolbar, print and export.
class DebtorsSummaryPage : public QWidget
{
    Q_OBJECT
public:
    explicit DebtorsSummaryPage(DebtorsSummaryController *controller, QWidget *parent = nullptr);

    DebtorsSummaryController *controller() const { return m_controller; }
    ReportFrame *frame() const { return m_frame; }
    RecordListArea *listArea() const { return m_area; }
    RecordCardsModel *cards() const { return m_cards; }
    SystemPageScaffold *scaffold() const { return m_scaffold; }
    // "print" or "export".
    ActionChip *chip(const QString &id) const;

    RecordCard cardAt(int row) const;

private:
    void render();
    QWidget *buildFilters();

    QPointer<DebtorsSummaryController> m_controller;
    ReportFrame *m_frame = nullptr;
    RecordListArea *m_area = nullptr;
    RecordCardsModel *m_cards = nullptr;
    QList<ActionChip *> m_chips;
    SystemPageScaffold *m_scaffold = nullptr;
};
