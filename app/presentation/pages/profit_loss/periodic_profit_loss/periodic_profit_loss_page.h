#pragma once

#include "presentation/widgets/list/record_card.h"

#include <QPointer>
#include <QVariantMap>
#include <QWidget>

class PeriodicProfitLossController;
class QVBoxLayout;
class RecordCardsModel;
class RecordListArea;
class ReportFrame;
class SystemPageScaffold;

// The periodic report's page: one row per day or month with its income,
// expenses and net result, the sums of the range under the list; a row opens
// the overall report where the user may see details.
class PeriodicProfitLossPage : public QWidget
{
    Q_OBJECT
public:
    PeriodicProfitLossPage(const QString &title, PeriodicProfitLossController *controller, QWidget *parent = nullptr);

    PeriodicProfitLossController *controller() const { return m_controller; }
    ReportFrame *frame() const { return m_frame; }
    RecordListArea *listArea() const { return m_area; }
    RecordCardsModel *cards() const { return m_cards; }
    SystemPageScaffold *scaffold() const { return m_scaffold; }
    // The count and the sums under the list; null without rows.
    QWidget *footer() const { return m_footer; }

    RecordCard cardOf(const QVariantMap &row) const;

private:
    void render();
    QWidget *buildFilters();

    QPointer<PeriodicProfitLossController> m_controller;
    ReportFrame *m_frame = nullptr;
    RecordListArea *m_area = nullptr;
    RecordCardsModel *m_cards = nullptr;
    QVBoxLayout *m_footerSlot = nullptr;
    QWidget *m_footer = nullptr;
    SystemPageScaffold *m_scaffold = nullptr;
    bool m_detailsShown = false;
};
