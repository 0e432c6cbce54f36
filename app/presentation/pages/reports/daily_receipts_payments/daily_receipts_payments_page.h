#pragma once

#include "presentation/widgets/list/record_card.h"

#include <QList>
#include <QPointer>
#include <QVariantMap>
#include <QWidget>

class DailyReceiptsPaymentsController;
class ActionChip;
class OpsChoiceBar;
class QHBoxLayout;
class RecordCardsModel;
class RecordListArea;
class ReportFrame;
class SystemPageScaffold;

// One day's receipts and payments, a tab each with its totals per currency;
// print, the export of either side and the reset of the filters in the toolbar.
class DailyReceiptsPaymentsPage : public QWidget
{
    Q_OBJECT
public:
    explicit DailyReceiptsPaymentsPage(DailyReceiptsPaymentsController *controller, QWidget *parent = nullptr);

    DailyReceiptsPaymentsController *controller() const { return m_controller; }
    ReportFrame *frame() const { return m_frame; }
    RecordListArea *listArea() const { return m_area; }
    RecordCardsModel *cards() const { return m_cards; }
    SystemPageScaffold *scaffold() const { return m_scaffold; }
    OpsChoiceBar *tabBar() const { return m_tabs; }
    // "print", "exportReceive", "exportPay" or "reset".
    ActionChip *chip(const QString &id) const;
    QWidget *totals() const { return m_totals; }

    RecordCard cardOf(const QVariantMap &row) const;

private:
    void render();
    QWidget *buildFilters();

    QPointer<DailyReceiptsPaymentsController> m_controller;
    ReportFrame *m_frame = nullptr;
    RecordListArea *m_area = nullptr;
    RecordCardsModel *m_cards = nullptr;
    SystemPageScaffold *m_scaffold = nullptr;
    OpsChoiceBar *m_tabs = nullptr;
    QWidget *m_totals = nullptr;
    QHBoxLayout *m_totalsRow = nullptr;
};
