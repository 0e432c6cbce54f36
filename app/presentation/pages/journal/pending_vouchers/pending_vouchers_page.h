/*
 * Declares the widget side of a controller-driven page. The controller is held weakly, while the
 * child widgets are kept as plain pointers that the getters hand out as they stand, null included.
 * Rows come in two kinds, each with its own list area and card model, and PendingKind tells them
 * apart in listArea(), cardOf() and showDetail().
 */
#pragma once

#include "presentation/pages/journal/pending_vouchers/pending_vouchers_controller.h"
#include "presentation/widgets/list/record_card.h"

#include <QList>
#include <QPointer>
#include <QWidget>

class PageActionBar;
class ActionChip;
class QAbstractButton;
class QLabel;
class QStackedWidget;
class QTabBar;
class RecordCardsModel;
class RecordListArea;
class RegisterDetailsSheet;
class SystemErrorBody;
class SystemLoadingBody;
class SystemPageScaffold;
class SystemSwitchTile;

// The pending vouchers: the action toolbar (apply, open) with the active
// tab's count, the due-date chips with their counts and the overdue switch,
// and the trades and transfers in two tabs.
class PendingVouchersPage : public QWidget
{
    Q_OBJECT
public:
    explicit PendingVouchersPage(PendingVouchersController *controller, QWidget *parent = nullptr);

    PendingVouchersController *controller() const { return m_controller; }
    RecordListArea *listArea(PendingKind kind) const;
    QTabBar *tabBar() const { return m_tabs; }
    // The enum's number is the position in m_bucketChips, so the chips must be added in the order
    // of the PendingBucket values. A bucket numbered 2 gives the third chip; a position past the
    // end gives null instead of an assert.
    QAbstractButton *bucketChip(PendingBucket bucket) const { return m_bucketChips.value(int(bucket)); }
    SystemSwitchTile *overdueSwitch() const { return m_overdue; }
    ActionChip *applyChip() const { return m_apply; }
    ActionChip *openChip() const { return m_open; }
    PageActionBar *actionBar() const { return m_bar; }
    QLabel *countLabel() const { return m_count; }
    bool showsLoadingBody() const;
    SystemErrorBody *errorBody() const { return m_errorBody; }

    RecordCard cardOf(PendingKind kind, const QVariantMap &row) const;
    // The details of one row in a sheet (non-blocking); the sheet shown.
    RegisterDetailsSheet *showDetail(const QVariantMap &row, PendingKind kind);

private:
    void render();

    // Becomes null by itself when the controller is destroyed, so test it before use; controller()
    // can return null for the same reason.
    QPointer<PendingVouchersController> m_controller;
    QStackedWidget *m_stack = nullptr;
    SystemLoadingBody *m_loadingBody = nullptr;
    SystemErrorBody *m_errorBody = nullptr;
    QWidget *m_content = nullptr;
    QList<QAbstractButton *> m_bucketChips;
    SystemSwitchTile *m_overdue = nullptr;
    QTabBar *m_tabs = nullptr;
    QStackedWidget *m_tabPages = nullptr;
    RecordListArea *m_saleBuyArea = nullptr;
    RecordListArea *m_transferArea = nullptr;
    RecordCardsModel *m_saleBuyCards = nullptr;
    RecordCardsModel *m_transferCards = nullptr;
    PageActionBar *m_bar = nullptr;
    QLabel *m_count = nullptr;
    ActionChip *m_apply = nullptr;
    ActionChip *m_open = nullptr;
    SystemPageScaffold *m_scaffold = nullptr;
    // Empty optionals mean that no row is recorded, which keeps that state apart from a real id of
    // 0.
    std::optional<PendingKind> m_shownKind;
    std::optional<qint64> m_shownId;
};
