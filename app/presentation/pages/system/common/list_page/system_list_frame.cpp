/*
 * Builds the body of a list page as a column, puts it in a state stack beside the loading and
 * error bodies, and frames the stack. The same reload serves both the error body's retry and the
 * frame's refresh.
 */
#include "presentation/pages/system/common/list_page/system_list_frame.h"

#include "core/error_hooks.h"

#include "l10n/app_localizations.h"
#include "presentation/pages/system/common/page_frame/system_state_stack.h"
#include "presentation/widgets/page/system_page_scaffold.h"

#include <QBoxLayout>
#include <QToolButton>

SystemListFrame systemListFrame(QWidget *page, const QString &title, std::function<QCoro::Task<void>()> reload,
                                QWidget *toolbar, QWidget *between, QWidget *list, const QList<QWidget *> &watched)
{
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(toolbar);
    column->addWidget(between);
    column->addWidget(list, 1);
    // A failed load's error body reloads the page as its refresh does.
    auto *stack = new SystemStateStack(content, [reload] {
        // An empty std::function throws when called, so a page without a reload gets a retry that
        // does nothing.
        if (reload)
            fireAndForget(reload());
    });
    // The retry above took its own copy of reload, so it can be moved away only now.
    SystemPageScaffold *scaffold = systemContentFrame(page, title, stack, content, std::move(reload), watched);
    if (QToolButton *refresh = scaffold->refreshButton())
        refresh->setToolTip(AppLocalizations::of().sysRefresh());
    return {stack, scaffold};
}
