#pragma once

#include "core/error_hooks.h"
#include "presentation/widgets/page/system_page_scaffold.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QPointer>
#include <QString>

#include <functional>

class ReportFrame;
class QWidget;

// A report page's scaffold around its frame, filling page; its refresh action
// (and F5) runs reload.
SystemPageScaffold *reportScaffold(QWidget *page, const QString &title, ReportFrame *frame,
                                   SystemPageScaffold::RefreshCallback reload, const QList<QWidget *> &actions = {});

// Loads controller's report again while the controller lives: the refresh
// that the scaffold awaits.
template <class Controller>
SystemPageScaffold::RefreshCallback reportReload(Controller *controller)
{
    const QPointer<Controller> c(controller);
    return [c]() -> QCoro::Task<void> {
        if (!c)
            co_return;
        QCoro::Task<void> loading = c->load();
        co_await std::move(loading);
    };
}

// The same, started and left to run: for Show, Retry and the like.
template <class Controller>
std::function<void()> reportLoad(Controller *controller)
{
    const QPointer<Controller> c(controller);
    return [c] {
        if (c)
            fireAndForget(c->load());
    };
}
