#pragma once

#include "presentation/widgets/list/record_card.h"

#include <QPointer>
#include <QVariantMap>
#include <QWidget>

class PageActionBar;
class ActionChip;
class PayForUsListController;
class PermissionGate;
class QLabel;
class QMenu;
class QToolButton;
class RecordCardsModel;
class RecordListArea;
class RegisterFrame;
class SystemPageScaffold;

// The pay-for-us register (TransfersRoutes::payForUs): "more" (exports and
// reset) and "+" in the header, the filter bar, the per-currency totals, one
// card per order (the one last opened framed) and the bar with the count and
// the view action.
class PayForUsListPage : public QWidget
{
    Q_OBJECT
public:
    explicit PayForUsListPage(PayForUsListController *controller, QWidget *parent = nullptr);

    PayForUsListController *controller() const { return m_controller; }
    SystemPageScaffold *scaffold() const { return m_scaffold; }
    RegisterFrame *frame() const { return m_frame; }
    RecordListArea *listArea() const { return m_list; }
    RecordCardsModel *cards() const { return m_cards; }
    QToolButton *moreButton() const { return m_more; }
    QMenu *moreMenu() const { return m_moreMenu; }
    PermissionGate *createGate() const { return m_createGate; }
    QWidget *totalsBox() const { return m_totalsBox; }
    QList<QLabel *> totalsChips() const { return m_totalsChips; }
    QLabel *countLabel() const { return m_count; }
    ActionChip *viewChip() const { return m_view; }
    // The filter fields as the sheet shows them.
    QWidget *buildFilterSheet();

    // How one order reads; selected frames it.
    static RecordCard cardOf(const QVariantMap &row, bool selected);

private:
    void render();

    QPointer<PayForUsListController> m_controller;
    SystemPageScaffold *m_scaffold = nullptr;
    RegisterFrame *m_frame = nullptr;
    RecordCardsModel *m_cards = nullptr;
    RecordListArea *m_list = nullptr;
    QToolButton *m_more = nullptr;
    QMenu *m_moreMenu = nullptr;
    PermissionGate *m_createGate = nullptr;
    QWidget *m_totalsBox = nullptr;
    QList<QLabel *> m_totalsChips;
    QList<QVariantMap> m_shownTotals;
    PageActionBar *m_bar = nullptr;
    QLabel *m_count = nullptr;
    ActionChip *m_view = nullptr;
    std::optional<qint64> m_shownSelection;
};
