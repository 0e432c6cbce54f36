/*
 * Stacks header, body and optional bottom bar in one column without gaps, the body taking the
 * spare height. The widgets handed in become children of the page, and setBody() swaps the body
 * within the same slot.
 */
#include "presentation/widgets/page/app_scaffold.h"

#include "presentation/widgets/keyboard_conventions.h"
#include "presentation/widgets/page/custom_app_bar.h"

#include <QApplication>
#include <QMouseEvent>
#include <QVBoxLayout>

AppScaffold::AppScaffold(QWidget *body, QWidget *title, const QList<QWidget *> &actions,
                         QWidget *bottomNavigationBar, bool showBackButton, QWidget *parent)
    : QWidget(parent)
    , m_appBar(new CustomAppBar(title, actions, showBackButton, this))
    , m_body(body ? body : new QWidget)
{
    KeyboardConventions::ensureInstalled();
    setObjectName(QStringLiteral("appScaffold"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_appBar);
    // Without a body passed in, m_body is an empty widget, so setBody() has a slot to replace.
    m_body->setParent(this);
    column->addWidget(m_body, 1);
    if (bottomNavigationBar) {
        bottomNavigationBar->setParent(this);
        column->addWidget(bottomNavigationBar);
    }
}

void AppScaffold::setBody(QWidget *body)
{
    if (!body || body == m_body)
        return;
    auto *column = static_cast<QVBoxLayout *>(layout());
    // The layout hands back the old item: it is ours to delete.
    delete column->replaceWidget(m_body, body);
    // Deletion waits for the event loop, since the call may come from a signal of a widget inside
    // the old body.
    m_body->deleteLater();
    m_body = body;
    m_body->show();
}

void AppScaffold::mousePressEvent(QMouseEvent *event)
{
    // Focus outside this page is left alone.
    if (QWidget *focused = QApplication::focusWidget(); focused && isAncestorOf(focused))
        focused->clearFocus();
    QWidget::mousePressEvent(event);
}
