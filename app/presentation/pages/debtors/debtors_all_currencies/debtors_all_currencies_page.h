#pragma once

#include "presentation/widgets/list/record_card.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <optional>

class ActionChip;
class DebtorsAllCurrenciesController;
class ReportFrame;
class RecordCardsModel;
class RecordListArea;
class SystemPageScaffold;

// The debtors in all currencies: the filter toolbar (side, name, group), one
// card per account with its group, and the bar with the count, the account
// actions, print and export.
class DebtorsAllCurrenciesPage : public QWidget
{
    Q_OBJECT
public:
    explicit DebtorsAllCurrenciesPage(DebtorsAllCurrenciesController *controller, QWidget *parent = nullptr);

    DebtorsAllCurrenciesController *controller() const { return m_controller; }
    ReportFrame *frame() const { return m_frame; }
    RecordListArea *listArea() const { return m_area; }
    RecordCardsModel *cards() const { return m_cards; }
    SystemPageScaffold *scaffold() const { return m_scaffold; }
    ActionChip *chip(const QString &id) const;

    RecordCard cardAt(int row) const;

private:
    void render();
    void runAction(const QString &id);
    QWidget *buildFilters();

    QPointer<DebtorsAllCurrenciesController> m_controller;
    ReportFrame *m_frame = nullptr;
    RecordListArea *m_area = nullptr;
    RecordCardsModel *m_cards = nullptr;
    QList<ActionChip *> m_chips;
    std::optional<qint64> m_shownSelection;
    SystemPageScaffold *m_scaffold = nullptr;
};
