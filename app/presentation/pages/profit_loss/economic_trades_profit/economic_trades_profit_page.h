#pragma once

#include "presentation/widgets/list/record_card.h"

#include <QPointer>
#include <QVariantMap>
#include <QWidget>

class ActionChip;
class EconomicTradesProfitController;
class PlFooterSlot;
class RecordCardsModel;
class RecordListArea;
class ReportFrame;
class SystemPageScaffold;

// The economic trades profit: one row per day or month with its amount in
// the branch's base currency and in the display currency, their sums in the
// footer; the range and the grouping in the filter sheet; the export.
class EconomicTradesProfitPage : public QWidget
{
    Q_OBJECT
public:
    explicit EconomicTradesProfitPage(EconomicTradesProfitController *controller, QWidget *parent = nullptr);

    EconomicTradesProfitController *controller() const { return m_controller; }
    ReportFrame *frame() const { return m_frame; }
    RecordListArea *listArea() const { return m_area; }
    RecordCardsModel *cards() const { return m_cards; }
    PlFooterSlot *footer() const { return m_footer; }
    ActionChip *exportAction() const { return m_export; }
    SystemPageScaffold *scaffold() const { return m_scaffold; }

    RecordCard cardOf(const QVariantMap &row) const;

private:
    void render();
    QWidget *buildFilters();

    QPointer<EconomicTradesProfitController> m_controller;
    ReportFrame *m_frame = nullptr;
    RecordListArea *m_area = nullptr;
    RecordCardsModel *m_cards = nullptr;
    PlFooterSlot *m_footer = nullptr;
    ActionChip *m_export = nullptr;
    SystemPageScaffold *m_scaffold = nullptr;
};
