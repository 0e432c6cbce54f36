/*
 * Shows the profile tab by redrawing from the controller's state each time it signals a change. A
 * stack switches between a loading page and the menu view, which is created on the first render
 * after loading and updated in place from then on. A dimming overlay lies above the stack while a
 * sign-out runs. Taps, search text and retries go back to the controller, whose next change signal
 * brings the result here.
 */
#include "presentation/pages/shell/profile/profile_page.h"

#include "core/container/get_it.h"
#include "core/error_hooks.h"
#include "core/permissions/permission_service.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/shell/profile/profile_page_controller.h"
#include "presentation/widgets/amount_text.h"
#include "presentation/widgets/overlays/activity_indicator.h"
#include "presentation/widgets/page/system_error_banner.h"
#include "presentation/widgets/menu/dashboard_menu_view.h"
#include "presentation/widgets/plain_label.h"

#include <QLabel>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {
// Runs again on each render past loading, so titles, permissions and the sign-out state are read
// afresh instead of being kept in the menu.
QList<DashboardMenuSection> buildProfileSections(ProfilePageController *controller)
{
    const AppLocalizations &l10n = AppLocalizations::of();
    const std::shared_ptr<PermissionService> permissions = getIt.get<PermissionService>();
    const bool loggingOut = controller->loggingOut();
    QPointer<ProfilePageController> guard(controller);
    QList<DashboardMenuSection> sections;
    for (const SystemMenuSection &section : controller->menuSections()) {
        DashboardMenuSection shown{section.title(l10n), {}};
        for (const SystemMenuItem &item : section.items) {
            // An item without a permission key is disabled only by a running sign-out; one with a
            // key also needs the permission service not to have disabled it. During sign-out the
            // whole menu is disabled, the logout entry included, so it cannot be tapped twice.
            const bool enabled = !loggingOut && !(item.permissionKey && permissions->isMenuDisabled(*item.permissionKey));
            // The item is captured by copy because the tap comes long after this loop and its
            // references have ended; the guard covers a controller destroyed in the meantime.
            shown.items << DashboardMenuItem{item.title(l10n), item.icon,
                                             [guard, item] {
                                                 if (guard)
                                                     fireAndForget(guard->onMenuTap(item));
                                             },
                                             enabled, item.kind == SystemMenuKind::logout};
        }
        sections << shown;
    }
    return sections;
}
} // namespace

ProfilePage::ProfilePage(ProfilePageController *controller, QWidget *parent)
    : QWidget(parent)
    , m_controller(controller)
{
    setObjectName(QStringLiteral("profilePage"));
    m_stack = new QStackedWidget(this);
    m_loading = new QWidget(m_stack);
    auto *centre = new QVBoxLayout(m_loading);
    centre->addWidget(new ActivityIndicator(14, m_loading), 0, Qt::AlignCenter);
    m_stack->addWidget(m_loading);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_stack);

    // The overlay is a child of the page but in no layout, so it can cover the stack; its size has
    // to be set by hand in resizeEvent() and render().
    m_overlay = new QWidget(this);
    m_overlay->setObjectName(QStringLiteral("logoutOverlay"));
    m_overlay->setAttribute(Qt::WA_StyledBackground);
    // The selector names the overlay itself, so the 35 percent black is not inherited by the
    // indicator inside it.
    m_overlay->setStyleSheet(QStringLiteral("#logoutOverlay { background: rgba(0,0,0,0.35); }"));
    auto *overlayColumn = new QVBoxLayout(m_overlay);
    overlayColumn->addWidget(new ActivityIndicator(14, m_overlay), 0, Qt::AlignCenter);
    m_overlay->hide();

    if (m_controller)
        connect(m_controller, &PageController::changed, this, &ProfilePage::render);
    // Draws the current state without waiting for a signal. With no controller it returns at once,
    // and the stack stays on its first page, the loading one.
    render();
}

bool ProfilePage::showsLoading() const
{
    return m_stack->currentWidget() == m_loading;
}

void ProfilePage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_overlay->setGeometry(rect());
}

void ProfilePage::render()
{
    if (!m_controller)
        return;
    // While loading, the overlay is hidden whatever the sign-out state, and an existing menu view
    // is kept in the stack for the next render.
    if (m_controller->loading()) {
        m_stack->setCurrentWidget(m_loading);
        m_overlay->hide();
        return;
    }
    const QList<DashboardMenuSection> sections = buildProfileSections(m_controller);
    const QString serverLine = m_controller->loginname() + itemSeparator() + m_controller->baseUrl();
    // The labels, the banner and the view are created together, so a non-null m_view also vouches
    // for the pointers used after this block.
    if (!m_view) {
        const AppLocalizations &l10n = AppLocalizations::of();
        auto *header = new QWidget;
        auto *lines = new QVBoxLayout(header);
        lines->setContentsMargins(0, 0, 0, 0);
        m_name = new PlainLabel(header);
        m_name->setObjectName(QStringLiteral("profileName"));
        m_name->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 16px;"));
        m_server = new PlainLabel(header);
        m_server->setObjectName(QStringLiteral("profileServer"));
        lines->addWidget(m_name);
        lines->addWidget(m_server);
        // A failed load keeps the menu (sign-out stays at hand) and says so, with Retry.
        m_error = new SystemErrorBanner([controller = QPointer<ProfilePageController>(m_controller)] {
            if (controller)
                fireAndForget(controller->loadProfile());
        }, header);
        lines->addWidget(m_error);
        QPointer<ProfilePageController> controller = m_controller;
        m_view = new DashboardMenuView(
            sections, l10n.homeSearchHint(),
            [controller](const QString &text) {
                if (controller)
                    controller->setSearchText(text);
            },
            m_controller->searchText(), l10n.homeNoMenuMatch(), header, m_stack);
        m_stack->addWidget(m_view);
    } else {
        m_view->setState(sections, m_controller->searchText());
    }
    m_name->setText(m_controller->displayName());
    m_server->setText(serverLine);
    // Set on every render past loading, so the banner follows the controller's error after a
    // retry.
    m_error->setMessage(m_controller->error());
    m_stack->setCurrentWidget(m_view);
    // The overlay is sized before it is shown, as resizeEvent() runs only when the page's own size
    // changes, and raised so that it stays above the stack.
    m_overlay->setGeometry(rect());
    m_overlay->setVisible(m_controller->loggingOut());
    m_overlay->raise();
}
