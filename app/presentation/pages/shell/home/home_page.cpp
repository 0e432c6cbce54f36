/*
 * Shows the home menu in a DashboardMenuView and keeps it in step with the controllers behind it.
 * A change from the home controller, or from the profile controller if one is registered, leads to
 * render, which builds the sections afresh and hands them to the view with the current search
 * text. Typing runs the other way, from the view's callback into the home controller. Choosing an
 * entry ends in _openMenuItem, which asks the router for the page and turns a failure into a log
 * line and a snack bar.
 */
#include "presentation/pages/shell/home/home_page.h"

#include "core/container/get_it.h"
#include "core/navigation/controller_registry.h"
#include "core/navigation/router.h"
#include "core/permissions/permission_service.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/shell/home/home_menu_catalog.h"
#include "presentation/pages/shell/home/home_page_controller.h"
#include "presentation/pages/shell/profile/profile_page_controller.h"
#include "presentation/widgets/menu/dashboard_menu_view.h"
#include "presentation/widgets/utils.h"

#include <QDebug>
#include <QVBoxLayout>

#include <exception>

namespace {
// Titles and enabled flags are fixed at the moment of the call, so a new permission state shows
// only after another call.
QList<DashboardMenuSection> buildHomeSections()
{
    const AppLocalizations &l10n = AppLocalizations::of();
    const std::shared_ptr<PermissionService> permissions = getIt.get<PermissionService>();
    QList<DashboardMenuSection> sections;
    for (const HomeMenuSection &section : HomeMenuCatalog::filtered(*permissions)) {
        DashboardMenuSection shown{section.title(l10n), {}};
        for (const HomeMenuItem &item : section.items) {
            // An entry without a permission key is enabled; one with a key stays in the list but
            // is disabled when the service says so.
            const bool enabled = !item.permissionKey || !permissions->isMenuDisabled(*item.permissionKey);
            // The item is captured by value because the callback is run long after this loop and
            // its references are gone.
            shown.items << DashboardMenuItem{item.title(l10n), item.icon, [item] { HomePage::_openMenuItem(item); },
                                             enabled, false};
        }
        sections << shown;
    }
    return sections;
}
} // namespace

HomePage::HomePage(HomePageController *pageController, QWidget *parent)
    : QWidget(parent)
    , m_controller(pageController)
{
    setObjectName(QStringLiteral("homePage"));
    const AppLocalizations &l10n = AppLocalizations::of();
    // The callback holds a guarded pointer, which turns null when the controller is destroyed, so
    // late typing is dropped.
    QPointer<HomePageController> controller = m_controller;
    m_view = new DashboardMenuView(
        buildHomeSections(), l10n.homeSearchHint(),
        [controller](const QString &text) {
            if (controller)
                controller->setSearchText(text);
        },
        m_controller ? m_controller->searchText() : QString(), l10n.homeNoMenuMatch(), nullptr, this);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_view);
    if (m_controller)
        connect(m_controller, &PageController::changed, this, &HomePage::render);
    // Inside the root page the profile load brings the permissions: show them when they arrive.
    ControllerRegistry &registry = ControllerRegistry::instance();
    if (registry.isRegistered<ProfilePageController>())
        connect(registry.find<ProfilePageController>(), &PageController::changed, this, &HomePage::render);
}

void HomePage::render()
{
    m_view->setState(buildHomeSections(), m_controller ? m_controller->searchText() : QString());
}

void HomePage::_openMenuItem(const HomeMenuItem &item)
{
    // The route table pairs every route, the binding routes included, with
    // its page and binding: the binding runs before the page is built.
    QString failure;
    // Exceptions end here and become text, so they don't travel out through the view's callback.
    try {
        if (!Router::instance().toNamed(item.route))
            failure = QStringLiteral("unknown route");
    } catch (const std::exception &error) {
        failure = QString::fromUtf8(error.what());
    } catch (...) {
        failure = QStringLiteral("unknown error");
    }
    if (failure.isEmpty())
        return;
    qDebug().noquote() << QStringLiteral("Home nav failed ") + item.route + QStringLiteral(": ") + failure;
    Utils::showSnackBar(AppLocalizations::of().homeCreateFailed(), SnackBarType::error);
}
