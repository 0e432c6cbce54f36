/*
 * Builds the route table entries for the customer list, customer grouping, its create form,
 * customer subsidiaries and partner commission. Each entry ties a route name to the page to make
 * for it and to a binding, and the page is named together with its controller type. Three of the
 * names belong to the account routes, which the header lists in accountPages, so a name added
 * there needs its entry here as well.
 */
#include "presentation/pages/customers/customers_routes.h"

#include "core/navigation/page_factory.h"
#include "presentation/pages/customers/customer_grouping/customer_grouping_binding.h"
#include "presentation/pages/customers/customer_grouping/customer_grouping_controller.h"
#include "presentation/pages/customers/customer_grouping/customer_grouping_page.h"
#include "presentation/pages/customers/customer_list/customer_list_binding.h"
#include "presentation/pages/customers/customer_list/customer_list_controller.h"
#include "presentation/pages/customers/customer_list/customer_list_page.h"
#include "presentation/pages/customers/customer_subsidiary/customer_subsidiary_binding.h"
#include "presentation/pages/customers/customer_subsidiary/customer_subsidiary_controller.h"
#include "presentation/pages/customers/customer_subsidiary/customer_subsidiary_page.h"
#include "presentation/pages/customers/partner_commission/partner_commission_binding.h"
#include "presentation/pages/customers/partner_commission/partner_commission_controller.h"
#include "presentation/pages/customers/partner_commission/partner_commission_page.h"

QList<RouteEntry> CustomersRoutes::entries()
{
    // The create route is the groups page whose form opens by itself.
    RouteEntry groupingCreate{customerGroupingCreate,
                              []() -> QWidget * { return makePage<CustomerGroupingPage, CustomerGroupingController>(); },
                              std::make_shared<CustomerGroupingBinding>(true)};
    // The create entry is written out by hand because its binding takes a constructor argument,
    // while pageRoute is given just types and a name. Both grouping routes share one page class
    // and one controller class.
    return {
        pageRoute<CustomerListPage, CustomerListController, CustomerListBinding>(customersPage),
        groupingCreate,
        pageRoute<CustomerGroupingPage, CustomerGroupingController, CustomerGroupingBinding>(customerGrouping),
        pageRoute<CustomerSubsidiaryPage, CustomerSubsidiaryController, CustomerSubsidiaryBinding>(
            customerSubsidiary),
        pageRoute<PartnerCommissionPage, PartnerCommissionController, PartnerCommissionBinding>(partnerCommission),
    };
}
