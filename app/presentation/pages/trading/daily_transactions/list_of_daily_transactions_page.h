#pragma once

#include "presentation/pages/trading/daily_transactions/list_of_daily_transactions_controller.h"
#include "presentation/widgets/list/record_card.h"

#include <QPointer>
#include <QVariantMap>
#include <QWidget>


class ListOfDailyTransactionsModel;
class QAbstractButton;
class RecordCardsModel;
class RecordListArea;
class SystemPageScaffold;
class RegisterDetailsSheet;
class RegisterFrame;

// The daily-transactions register: filters, grouping and display switches,
// the trades grouped by currency with their nets, the grand totals, and the
// bar with the count, the saved default state and the exports.
class ListOfDailyTransactionsPage : public QWidget
{
    Q_OBJECT
public:
    explicit ListOfDailyTransactionsPage(ListOfDailyTransactionsController *controller, QWidget *parent = nullptr);

    ListOfDailyTransactionsController *controller() const { return m_controller; }
    RegisterFrame *frame() const { return m_frame; }
    RecordListArea *listArea() const { return m_area; }
    ListOfDailyTransactionsModel *entries() const { return m_entries; }
    RecordCardsModel *cards() const { return m_cards; }
    QAbstractButton *basisButton(const QString &basis) const;
    QAbstractButton *hideRateOneChip() const { return m_hideRateOneChip; }
    QAbstractButton *subtotalsChip() const { return m_subtotalsChip; }
    QWidget *saveChip() const { return m_saveChip; }

    // How one list row reads.
    RecordCard cardAt(int row) const;
    // The details of one trade in a sheet (non-blocking); the sheet shown.
    RegisterDetailsSheet *openRowDetails(const QVariantMap &row);

private:
    void render();
    void onTapped(int row);
    QWidget *buildFilters();
    QWidget *buildDisplayToolbar();

    QPointer<ListOfDailyTransactionsController> m_controller;
    ListOfDailyTransactionsModel *m_entries = nullptr;
    RecordCardsModel *m_cards = nullptr;
    RecordListArea *m_area = nullptr;
    RegisterFrame *m_frame = nullptr;
    SystemPageScaffold *m_scaffold = nullptr;
    QAbstractButton *m_byTrade = nullptr;
    QAbstractButton *m_byCounter = nullptr;
    QAbstractButton *m_hideRateOneChip = nullptr;
    QAbstractButton *m_subtotalsChip = nullptr;
    QWidget *m_saveChip = nullptr;
    bool m_hideRateOne = false;
    bool m_showSubtotals = true;
};
