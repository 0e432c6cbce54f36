#pragma once

#include "core/error_hooks.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QPointer>
#include <QString>

#include <functional>

class QWidget;
class SystemPageScaffold;

// The administration scaffold under title around body, filling page; the
// title bar's refresh and F5 run reload.
SystemPageScaffold *systemPageFrame(QWidget *page, const QString &title, QWidget *body,
                                    std::function<QCoro::Task<void>()> reload, const QList<QWidget *> &actions = {});

// The same, reloading the page's controller while it lives.
template<typename Controller>
SystemPageScaffold *systemPageFrame(QWidget *page, const QString &title, QWidget *body, Controller *controller,
                                    const QList<QWidget *> &actions = {})
{
    const QPointer<Controller> c = controller;
    return systemPageFrame(page, title, body, [c]() -> QCoro::Task<void> {
        if (!c)
            co_return;
        QCoro::Task<void> reloading = c->reload();
        co_await std::move(reloading);
    }, actions);
}

// A retry that reloads the page's controller while it lives.
template<typename Controller>
std::function<void()> systemRetry(Controller *controller)
{
    const QPointer<Controller> c = controller;
    return [c] {
        if (c)
            fireAndForget(c->reload());
    };
}
