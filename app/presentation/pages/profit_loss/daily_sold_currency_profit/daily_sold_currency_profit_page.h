#pragma once

#include "presentation/widgets/list/record_card.h"

#include <QPointer>
#include <QVariantMap>
#include <QWidget>

class DailySoldCurrencyProfitController;
class ActionChip;
class OpsChoiceBar;
class PlFooterSlot;
class PlNetProfitChart;
class QStackedWidget;
class RecordCardsModel;
class RecordListArea;
class ReportFrame;
class SystemPageScaffold;

// The daily sold-currency profit: the Summary view (the net profit chart and
// a row per day) and the By currency view (a row per day with a figure per
// currency sold), each with its totals; print of the view shown, export.
class DailySoldCurrencyProfitPage : public QWidget
{
    Q_OBJECT
public:
    explicit DailySoldCurrencyProfitPage(DailySoldCurrencyProfitController *controller, QWidget *parent = nullptr);

    DailySoldCurrencyProfitController *controller() const { return m_controller; }
    ReportFrame *frame() const { return m_frame; }
    OpsChoiceBar *tabs() const { return m_tabs; }
    PlNetProfitChart *chart() const { return m_chart; }
    RecordListArea *summaryList() const { return m_summaryArea; }
    RecordListArea *currencyList() const { return m_currencyArea; }
    RecordCardsModel *summaryCards() const { return m_summaryCards; }
    RecordCardsModel *currencyCards() const { return m_currencyCards; }
    PlFooterSlot *footer() const { return m_footer; }
    // "print" or "export".
    ActionChip *action(const QString &id) const;
    SystemPageScaffold *scaffold() const { return m_scaffold; }

    RecordCard summaryCard(const QVariantMap &row) const;
    RecordCard currencyCard(const QVariantMap &row) const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void render();
    QWidget *buildFilters();

    QPointer<DailySoldCurrencyProfitController> m_controller;
    ReportFrame *m_frame = nullptr;
    OpsChoiceBar *m_tabs = nullptr;
    QStackedWidget *m_views = nullptr;
    PlNetProfitChart *m_chart = nullptr;
    RecordListArea *m_summaryArea = nullptr;
    RecordListArea *m_currencyArea = nullptr;
    RecordCardsModel *m_summaryCards = nullptr;
    RecordCardsModel *m_currencyCards = nullptr;
    PlFooterSlot *m_footer = nullptr;
    SystemPageScaffold *m_scaffold = nullptr;
    QList<qint64> m_shownCurrencies;
};
