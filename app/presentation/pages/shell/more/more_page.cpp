/*
 * Shows the about menu as a searchable list in the more tab. The constructor takes its controller
 * from the registry, builds the view from the catalog and connects the two. Typed text goes to the
 * controller, whose change signal runs render, and that passes fresh sections and the search text
 * back to the view.
 */
#include "presentation/pages/shell/more/more_page.h"

#include "core/navigation/controller_registry.h"
#include "core/navigation/router.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/shell/more/about_menu_catalog.h"
#include "presentation/widgets/menu/dashboard_menu_view.h"

#include <QVBoxLayout>

namespace {
// Translates the titles on each call, so the result reflects the language in force at that moment.
QList<DashboardMenuSection> buildAboutSections()
{
    const AppLocalizations &l10n = AppLocalizations::of();
    QList<DashboardMenuSection> sections;
    for (const AboutMenuSection &section : AboutMenuCatalog::sections()) {
        DashboardMenuSection shown{section.title(l10n), {}};
        for (const AboutMenuItem &item : section.items) {
            // The callback keeps its own copy of the route, as the item belongs to the list being
            // looped over.
            const QString route = item.route;
            shown.items << DashboardMenuItem{item.title(l10n), item.icon,
                                             [route] {
                                                 // Opening the page on screen again does nothing.
                                                 if (Router::instance().currentRoute() != route)
                                                     Router::instance().toNamed(route);
                                             },
                                             true, item.destructive};
        }
        sections << shown;
    }
    return sections;
}
} // namespace

MorePage::MorePage(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("morePage"));
    // The tab registers its own controller; one already registered is kept, so
    // the search text survives rebuilds.
    m_controller = ControllerRegistry::instance().findOrPut<MorePageController>();

    const AppLocalizations &l10n = AppLocalizations::of();
    QPointer<MorePageController> controller = m_controller;
    // The controller must be in place before this call, which reads its search text at once for
    // the initial state.
    m_view = new DashboardMenuView(
        buildAboutSections(), l10n.homeSearchHint(),
        [controller](const QString &text) {
            if (controller)
                controller->setSearchText(text);
        },
        m_controller->searchText(), l10n.homeNoMenuMatch(), nullptr, this);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_view);
    connect(m_controller, &PageController::changed, this, &MorePage::render);
}

void MorePage::render()
{
    // Falls back to an empty search if the controller has been destroyed before the page.
    m_view->setState(buildAboutSections(), m_controller ? m_controller->searchText() : QString());
}
