/*
 * Adds an optional refresh to the app scaffold. With a callback, a button and a hidden indicator
 * go in front of the page's own actions while the base is built, and the constructor then finds
 * them again by object name. The button and F5 both lead to refresh(), which swaps the button for
 * the indicator until the callback's task ends.
 */
#include "presentation/widgets/page/system_page_scaffold.h"

#include "presentation/theme/app_colors.h"
#include "presentation/theme/app_theme.h"
#include "presentation/widgets/overlays/activity_indicator.h"
#include "presentation/widgets/app_icons.h"
#include "presentation/widgets/plain_label.h"

#include <QLabel>
#include <QPointer>
#include <QShortcut>
#include <QToolButton>

namespace {
QList<QWidget *> headerActions(QList<QWidget *> actions, bool withRefresh)
{
    if (!withRefresh)
        return actions;
    auto *indicator = new ActivityIndicator(10);
    indicator->setObjectName(QStringLiteral("refreshIndicator"));
    indicator->setColor(Qt::white);
    indicator->hide();
    auto *button = new QToolButton;
    button->setObjectName(QStringLiteral("refreshButton"));
    button->setIcon(AppIcons::icon(QStringLiteral("refresh"), AppColors::white));
    button->setIconSize(QSize(24, 24));
    button->setMinimumSize(40, 40);
    button->setAutoRaise(true);
    button->setStyleSheet(AppThemes::barButtonSheet());
    actions.prepend(indicator);
    // Prepended last, so the order is button, indicator, then the page's actions.
    actions.prepend(button);
    return actions;
}

QLabel *titleLabel(const QString &title)
{
    auto *label = new PlainLabel(title);
    label->setObjectName(QStringLiteral("pageTitle"));
    return label;
}
} // namespace

SystemPageScaffold::SystemPageScaffold(const QString &title, QWidget *body,
                                       const QList<QWidget *> &actions, RefreshCallback onRefresh,
                                       QWidget *parent)
    : AppScaffold(body, titleLabel(title), headerActions(actions, bool(onRefresh)), nullptr, true, parent)
    , m_onRefresh(std::move(onRefresh))
{
    if (!m_onRefresh)
        return;
    m_refresh = findChild<QToolButton *>(QStringLiteral("refreshButton"));
    m_indicator = findChild<ActivityIndicator *>(QStringLiteral("refreshIndicator"));
    connect(m_refresh, &QToolButton::clicked, this, [this] { refresh(); });
    auto *f5 = new QShortcut(QKeySequence(Qt::Key_F5), this);
    // F5 works only while the focus is in this page or one of its children.
    f5->setContext(Qt::WidgetWithChildrenShortcut);
    connect(f5, &QShortcut::activated, this, [this] { refresh(); });
}

QCoro::Task<void> SystemPageScaffold::refresh()
{
    // A call during a running refresh returns at once; it does not wait for that one to end.
    if (!m_onRefresh || m_refreshing)
        co_return;
    // The page may be deleted while the callback is awaited, so no member is touched after it
    // until this pointer is checked.
    QPointer<SystemPageScaffold> self(this);
    m_refreshing = true;
    m_indicator->show();
    m_refresh->hide();
    co_await m_onRefresh();
    if (!self)
        co_return;
    m_refreshing = false;
    m_indicator->hide();
    m_refresh->show();
}
