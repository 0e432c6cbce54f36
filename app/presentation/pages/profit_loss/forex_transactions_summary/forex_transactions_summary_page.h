#pragma once

#include "presentation/widgets/list/record_card.h"

#include <QPointer>
#include <QVariantMap>
#include <QWidget>

class ActionChip;
class ForexDetailsSheet;
class ForexTransactionsSummaryController;
class PlFooterSlot;
class QCheckBox;
class RecordCardsModel;
class RecordListArea;
class ReportFrame;
class SystemPageScaffold;

// The forex summary: one row per currency in the chosen perspective, the
// previous-balance switch, the base totals in the footer; a row opens its
// details; print, export and reset in the toolbar.
class ForexTransactionsSummaryPage : public QWidget
{
    Q_OBJECT
public:
    explicit ForexTransactionsSummaryPage(ForexTransactionsSummaryController *controller, QWidget *parent = nullptr);

    ForexTransactionsSummaryController *controller() const { return m_controller; }
    ReportFrame *frame() const { return m_frame; }
    RecordListArea *listArea() const { return m_area; }
    RecordCardsModel *cards() const { return m_cards; }
    PlFooterSlot *footer() const { return m_footer; }
    QCheckBox *ignoreBox() const { return m_ignore; }
    // "print", "export" or "reset".
    ActionChip *action(const QString &id) const;
    SystemPageScaffold *scaffold() const { return m_scaffold; }
    ForexDetailsSheet *detailsSheet() const;

    RecordCard cardOf(const QVariantMap &displayRow) const;

private:
    void render();
    QWidget *buildFilters();
    void openDetails(int row);

    QPointer<ForexTransactionsSummaryController> m_controller;
    ReportFrame *m_frame = nullptr;
    RecordListArea *m_area = nullptr;
    RecordCardsModel *m_cards = nullptr;
    PlFooterSlot *m_footer = nullptr;
    QCheckBox *m_ignore = nullptr;
    SystemPageScaffold *m_scaffold = nullptr;
    QPointer<ForexDetailsSheet> m_sheet;
    int m_shownGroupBy = 0;
};
