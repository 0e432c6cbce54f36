/*
 * Ties three transfer route names to the page, controller and binding types that serve them, as
 * entries for the route table.
 */
#include "presentation/pages/transfers/transfers_routes.h"

#include "core/navigation/page_factory.h"
#include "presentation/pages/transfers/pay_for_us/pay_for_us_list_binding.h"
#include "presentation/pages/transfers/pay_for_us/pay_for_us_list_controller.h"
#include "presentation/pages/transfers/pay_for_us/pay_for_us_list_page.h"
#include "presentation/pages/transfers/transfer_pay_for_us/transfer_pay_for_us_binding.h"
#include "presentation/pages/transfers/transfer_pay_for_us/transfer_pay_for_us_controller.h"
#include "presentation/pages/transfers/transfer_pay_for_us/transfer_pay_for_us_page.h"
#include "presentation/pages/transfers/transfer_to_account/transfer_to_account_binding.h"
#include "presentation/pages/transfers/transfer_to_account/transfer_to_account_controller.h"
#include "presentation/pages/transfers/transfer_to_account/transfer_to_account_page.h"

QList<RouteEntry> TransfersRoutes::entries()
{
    // Keeps the order of names(), forms before the register, but bankTransferRequest has no entry
    // here, so the two lists differ in length and can't be paired by index.
    return {
        pageRoute<TransferToAccountPage, TransferToAccountController, TransferToAccountBinding>(transferToAccount),
        pageRoute<TransferPayForUsPage, TransferPayForUsController, TransferPayForUsBinding>(transferPayForUs),
        pageRoute<PayForUsListPage, PayForUsListController, PayForUsListBinding>(payForUs),
    };
}
