#include "presentation/shared/voucher/voucher_focus_follower.h"

#include "core/navigation/router.h"

#include <QTimer>

VoucherFocusFollower::VoucherFocusFollower(QWidget *bar, quint64 shown)
    : m_bar(bar)
    , m_shown(shown)
{
}

void VoucherFocusFollower::follow(quint64 shown, bool settling)
{
    if (shown != m_shown) {
        m_shown = shown;
        m_pending = true;
    }
    if (!m_pending || settling || !m_bar)
        return;
    m_pending = false;
    QTimer::singleShot(0, m_bar.data(), [bar = m_bar] {
        if (!bar || !bar->isVisible() || !bar->window()->isActiveWindow())
            return;
        QWidget *page = Router::instance().currentPage();
        Router::focusPage(page && page->isAncestorOf(bar) ? page : bar->window(), nullptr);
    });
}
