#include "presentation/shared/voucher/voucher_focus_follower.h"

#include "core/navigation/router.h"
#include "presentation/widgets/page/ops_form_shell.h"

#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

namespace {
// The form's scroll area back at its top, the field given the focus in view:
// a new voucher is read from its beginning, not where the last one was left.
void scrollToTop(QWidget *bar, QWidget *page, bool focusMoved)
{
    OpsFormShell *shell = nullptr;
    for (QWidget *up = bar; up && !shell; up = up->parentWidget())
        shell = qobject_cast<OpsFormShell *>(up);
    if (!shell && page)
        shell = page->findChild<OpsFormShell *>();
    QScrollArea *area = shell ? shell->scrollArea() : nullptr;
    if (!area)
        return;
    area->verticalScrollBar()->setValue(area->verticalScrollBar()->minimum());
    QWidget *focused = QApplication::focusWidget();
    if (focusMoved && focused && area->widget() && area->widget()->isAncestorOf(focused))
        area->ensureWidgetVisible(focused);
}
} // namespace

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
        if (!bar || !bar->isVisible())
            return;
        QWidget *page = Router::instance().currentPage();
        if (page && !page->isAncestorOf(bar))
            page = nullptr;
        // The focus moves only inside the active window; the view moves anyway.
        const bool active = bar->window()->isActiveWindow();
        if (active)
            Router::focusPage(page ? page : bar->window(), nullptr);
        scrollToTop(bar, page, active);
    });
}
