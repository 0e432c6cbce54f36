/*
 * Holds one widget at a time and swaps it for a newly built one when the caller's key changes,
 * carrying keyboard focus over.
 */
#include "presentation/pages/cash_cheque/common/cc_widget_slot.h"

#include <QApplication>
#include <QVBoxLayout>

CcWidgetSlot::CcWidgetSlot(QWidget *parent)
    : QWidget(parent)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
}

bool CcWidgetSlot::present(const QString &key, const std::function<QWidget *()> &build)
{
    // m_built makes the first call build even when its key is empty, like the initial m_key.
    if (m_built && key == m_key)
        return false;
    m_built = true;
    m_key = key;
    // The old widget may be the one whose press led here: let it finish first.
    QWidget *focused = QApplication::focusWidget();
    // Must be read before hide(), which takes the focus away from the old widget.
    const bool hadFocus = m_current && focused && (focused == m_current || m_current->isAncestorOf(focused));
    if (m_current) {
        m_current->hide();
        layout()->removeWidget(m_current);
        m_current->deleteLater();
    }
    m_current = build();
    if (m_current) {
        m_current->setParent(this);
        layout()->addWidget(m_current);
        m_current->show();
        // Keep the keyboard where it was.
        if (hadFocus) {
            // Prefers the new widget itself, then its first descendant that accepts Tab focus;
            // with neither, focus is left alone.
            QWidget *target = m_current->focusPolicy() & Qt::TabFocus ? m_current : nullptr;
            const QList<QWidget *> inner = m_current->findChildren<QWidget *>();
            for (qsizetype i = 0; !target && i < inner.size(); ++i) {
                if (inner.at(i)->focusPolicy() & Qt::TabFocus)
                    target = inner.at(i);
            }
            if (target)
                target->setFocus(Qt::OtherFocusReason);
        }
    }
    return true;
}
