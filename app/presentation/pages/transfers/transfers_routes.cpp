#include "presentation/pages/transfers/transfers_routes.h"

#include "core/navigation/page_factory.h"
#include "presentation/pages/transfers/transfer_to_account/transfer_to_account_binding.h"
#include "presentation/pages/transfers/transfer_to_account/transfer_to_account_controller.h"
#include "presentation/pages/transfers/transfer_to_account/transfer_to_account_page.h"

QList<RouteEntry> TransfersRoutes::entries()
{
    return {
        pageRoute<TransferToAccountPage, TransferToAccountController, TransferToAccountBinding>(transferToAccount),
    };
}
