/*
 * Pairs each about route name with a factory for its page, giving the entries of the route table.
 * A page is built only when its factory runs, so its texts follow the language current at that
 * moment. The factories create pages without a parent, so the caller has to give them an owner.
 */
#include "presentation/pages/about/about_routes.h"

#include "presentation/pages/about/about_contact/about_contact_page.h"
#include "presentation/pages/about/about_delete_account/about_delete_account_page.h"
#include "presentation/pages/about/about_privacy/about_privacy_page.h"
#include "presentation/pages/about/about_security/about_security_page.h"
#include "presentation/pages/about/about_terms/about_terms_page.h"
#include "presentation/pages/about/about_us/about_us_page.h"
#include "presentation/pages/about/about_website/about_website_page.h"

QList<RouteEntry> AboutRoutes::entries()
{
    // Same order as names() in the header, which lists the routes separately; a new page must be
    // added to both.
    return {
        RouteEntry{aboutUs, []() -> QWidget * { return new AboutUsPage(); }},
        RouteEntry{website, []() -> QWidget * { return new AboutWebsitePage(); }},
        RouteEntry{contact, []() -> QWidget * { return new AboutContactPage(); }},
        RouteEntry{security, []() -> QWidget * { return new AboutSecurityPage(); }},
        RouteEntry{privacy, []() -> QWidget * { return new AboutPrivacyPage(); }},
        RouteEntry{terms, []() -> QWidget * { return new AboutTermsPage(); }},
        RouteEntry{deleteAccount, []() -> QWidget * { return new AboutDeleteAccountPage(); }},
    };
}
