#pragma once

#include "presentation/pages/transfers/transfer_pay_for_us/tf_allocation_row.h"

#include <QFrame>

#include <functional>

class QLabel;
class QToolButton;

// One allocation row of a pay-for-us order: its amount and transaction number
// over its date, time and remark. While enabled a press (or Enter) edits it
// and its delete button removes it at once.
class AllocationTile : public QFrame
{
    Q_OBJECT
public:
    AllocationTile(const TfAllocationRow &row, bool enabled, std::function<void()> onEdit,
                   std::function<void()> onRemove, QWidget *parent = nullptr);

    QLabel *titleLabel() const { return m_title; }
    QLabel *subtitleLabel() const { return m_subtitle; }
    // Null when not enabled.
    QToolButton *removeButton() const { return m_remove; }
    bool isActive() const { return m_active; }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    bool m_active;
    std::function<void()> m_onEdit;
    QLabel *m_title;
    QLabel *m_subtitle;
    QToolButton *m_remove = nullptr;
};
