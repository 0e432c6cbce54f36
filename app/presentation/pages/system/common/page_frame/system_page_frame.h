#pragma once

#include "core/error_hooks.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QPointer>
#include <QString>

#include <functional>

class QLabel;
class QWidget;
class SystemPageScaffold;

// A reload of the page's controller while it lives.
template<typename Controller>
std::function<QCoro::Task<void>()> systemReload(Controller *controller)
{
    const QPointer<Controller> c = controller;
    return [c]() -> QCoro::Task<void> {
        if (!c)
            co_return;
        QCoro::Task<void> reloading = c->reload();
        co_await std::move(reloading);
    };
}

// The administration scaffold under title around body, filling page; the
// title bar's refresh and F5 run reload (none without it).
SystemPageScaffold *systemPageFrame(QWidget *page, const QString &title, QWidget *body,
                                    std::function<QCoro::Task<void>()> reload = {},
                                    const QList<QWidget *> &actions = {});

// The same, reloading the page's controller while it lives.
template<typename Controller>
SystemPageScaffold *systemPageFrame(QWidget *page, const QString &title, QWidget *body, Controller *controller,
                                    const QList<QWidget *> &actions = {})
{
    return systemPageFrame(page, title, body, systemReload(controller), actions);
}

// The page frame around body (content, or the state stack holding it); the
// page's shortcuts and a tab order that follows content's layout (watched:
// widgets that show and hide parts of it).
SystemPageScaffold *systemContentFrame(QWidget *page, const QString &title, QWidget *body, QWidget *content,
                                       std::function<QCoro::Task<void>()> reload = {},
                                       const QList<QWidget *> &watched = {});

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

// A form's error line: wrapping, in the error colour, hidden until it has a message.
QLabel *systemErrorLine(const QString &name);
