#include "presentation/widgets/page/ops_form_shell.h"

#include "presentation/theme/app_colors.h"
#include "presentation/widgets/app_icons.h"
#include "presentation/widgets/custom_button.h"
#include "presentation/widgets/fields/ops_mobile.h"
#include "presentation/widgets/fields/tab_order_chain.h"
#include "presentation/widgets/keyboard_conventions.h"
#include "presentation/widgets/page/frame_shortcuts.h"
#include "presentation/widgets/page/system_error_banner.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

OpsFormShell::OpsFormShell(const QList<QWidget *> &children, QWidget *actions, QWidget *parent)
    : OpsFormShell(nullptr, children, actions, parent)
{
}

OpsFormShell::OpsFormShell(QWidget *header, const QList<QWidget *> &children, QWidget *actions, QWidget *parent)
    : QWidget(parent)
{
    KeyboardConventions::ensureInstalled();
    setObjectName(QStringLiteral("opsFormShell"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // A desktop form: the actions stay at hand at the top, nothing is fixed below.
    m_toolbar = new QWidget(this);
    m_toolbar->setObjectName(QStringLiteral("opsFormToolbar"));
    m_toolbar->setAttribute(Qt::WA_StyledBackground);
    m_toolbar->setStyleSheet(QStringLiteral("QWidget#opsFormToolbar { background: %1; border-bottom: 1px solid %2; }")
                                 .arg(AppColors::css(AppColors::white), AppColors::css(AppColors::outlineVariant)));
    auto *bar = new QHBoxLayout(m_toolbar);
    bar->setContentsMargins(12, 2, 12, 2);
    bar->setSpacing(8);
    if (header)
        bar->addWidget(header, 1);
    else
        bar->addStretch(1);
    if (actions)
        bar->addWidget(actions, 0, Qt::AlignVCenter);
    column->addWidget(m_toolbar);
    m_errorBanner = new SystemErrorBanner({}, this);
    column->addWidget(m_errorBanner);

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

    // Tab follows the sections as they read, then the toolbar; parts that
    // show or come later are put in their place when the layout changes.
    keepTabOrderFromLayout(this, {content, m_toolbar});
    FrameShortcuts::install(this);
}

void OpsFormShell::fitToToolbar(CustomButton *button)
{
    if (!button)
        return;
    button->layout()->setContentsMargins(0, 0, 0, 0);
    QPushButton *face = button->button();
    face->setProperty("kitToolbar", true);
    face->setFixedHeight(kToolbarButtonHeight);
    face->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

QWidget *OpsFormShell::actionRow(const QList<QWidget *> &items)
{
    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("opsFormActionRow"));
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    for (QWidget *item : items)
        row->addWidget(item, 0, Qt::AlignVCenter);
    return box;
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

QPushButton *OpsFormShell::outlinedButton(const QString &text, const QString &icon, const QString &name, QRgb color)
{
    auto *button = new QPushButton(AppIcons::icon(icon, color), text);
    button->setObjectName(name);
    button->setProperty("kitButton", QStringLiteral("outlined"));
    button->setAutoDefault(false);
    return button;
}
