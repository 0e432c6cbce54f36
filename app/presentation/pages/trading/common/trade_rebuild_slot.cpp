/*
 * Keeps at most one current widget in a column and replaces it when show() gets a different key;
 * the first call builds even for an empty key, because m_built is still false.
 */
#include "presentation/pages/trading/common/trade_rebuild_slot.h"

#include <QVBoxLayout>

TradeRebuildSlot::TradeRebuildSlot(QWidget *parent)
    : QWidget(parent)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
}

void TradeRebuildSlot::show(const QString &key, const std::function<QWidget *()> &make)
{
    if (m_built && key == m_key)
        return;
    m_built = true;
    m_key = key;
    if (m_current) {
        m_current->hide();
        m_current->deleteLater();
    }
    m_current = make();
    if (m_current)
        layout()->addWidget(m_current);
}
