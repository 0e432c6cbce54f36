#pragma once

#include "presentation/pages/system/common/page_frame/system_page_frame.h"

#include <QList>
#include <QString>

class QWidget;
class SystemPageScaffold;
class SystemStateStack;

// An administration list page: the toolbar, the part between, then the list
// taking the rest of the height, in the page frame under title with its
// refresh titled as such; the page's shortcuts and a tab order that follows
// the layout (watched: widgets that show and hide parts of it).
struct SystemListFrame
{
    SystemStateStack *stack;
    SystemPageScaffold *scaffold;
};

SystemListFrame systemListFrame(QWidget *page, const QString &title, std::function<QCoro::Task<void>()> reload,
                                QWidget *toolbar, QWidget *between, QWidget *list,
                                const QList<QWidget *> &watched = {});

template<typename Controller>
SystemListFrame systemListFrame(QWidget *page, const QString &title, Controller *controller, QWidget *toolbar,
                                QWidget *between, QWidget *list, const QList<QWidget *> &watched = {})
{
    return systemListFrame(page, title, systemReload(controller), toolbar, between, list, watched);
}
