#include "presentation/widgets/page/ops_form_shell.h"

#include "presentation/widgets/fields/ops_mobile.h"
#include "presentation/widgets/fields/tab_order_chain.h"
#include "presentation/widgets/keyboard_conventions.h"

#include <QApplication>
#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

OpsFormShell::OpsFormShell(const QList<QWidget *> &children, QWidget *bottomBar, QWidget *parent)
    : QWidget(parent)
{
    KeyboardConventions::ensureInstalled();
    setObjectName(QStringLiteral("opsFormShell"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("opsFormScroll"));
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // No Tab stop of its own: it follows the focused field.
    m_scroll->setFocusPolicy(Qt::NoFocus);
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("opsFormContent"));
    auto *list = new QVBoxLayout(content);
    list->setContentsMargins(OpsMobile::scrollPadding());
    list->setSpacing(0);
    for (QWidget *child : children)
        list->addWidget(child);
    list->addStretch(1);
    m_scroll->setWidget(content);
    column->addWidget(m_scroll, 1);
    // Moving the list takes the focus off the field being edited.
    m_scroll->verticalScrollBar()->installEventFilter(this);
    m_scroll->viewport()->installEventFilter(this);

    m_bottom = new QWidget(this);
    m_bottom->setObjectName(QStringLiteral("opsFormBottomBar"));
    m_bottom->setAttribute(Qt::WA_StyledBackground);
    m_bottom->setStyleSheet(QStringLiteral("QWidget#opsFormBottomBar { background: white; }"));
    auto *shadow = new QGraphicsDropShadowEffect(m_bottom);
    shadow->setBlurRadius(10);
    shadow->setOffset(0, -1);
    shadow->setColor(QColor(0, 0, 0, 30));
    m_bottom->setGraphicsEffect(shadow);
    auto *bar = new QHBoxLayout(m_bottom);
    bar->setContentsMargins(16, 8, 16, 8);
    if (bottomBar)
        bar->addWidget(bottomBar);
    column->addWidget(m_bottom);
    // Tab follows the sections as they read, then the action bar; parts that
    // show or come later are put in their place when the layout changes.
    keepTabOrderFromLayout(this, {content, m_bottom});
}

bool OpsFormShell::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type t = event->type();
    if (t == QEvent::Wheel || (t == QEvent::MouseButtonPress && watched == m_scroll->verticalScrollBar())) {
        if (QWidget *focused = QApplication::focusWidget(); focused && m_scroll->isAncestorOf(focused))
            focused->clearFocus();
    }
    return QWidget::eventFilter(watched, event);
}
