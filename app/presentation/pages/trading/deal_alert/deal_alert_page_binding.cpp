#include "presentation/pages/trading/deal_alert/deal_alert_page_binding.h"

#include "core/container/get_it.h"
#include "core/navigation/controller_registry.h"
#include "domain/usecase/deals/deals_usecases.h"
#include "presentation/pages/trading/deal_alert/deal_alert_page_controller.h"

void DealAlertPageBinding::dependencies()
{
    ControllerRegistry::instance().lazyPut<DealAlertPageController>([] {
        // The validation and status use cases are resolved with the others but
        // the desk does not use them yet.
        std::shared_ptr<FetchDealsUseCase> fetchDeals = getIt.get<FetchDealsUseCase>();
        getIt.get<FetchValidateDealUseCase>();
        std::shared_ptr<FetchDealByIdUseCase> fetchDealById = getIt.get<FetchDealByIdUseCase>();
        getIt.get<UpdateDealStatusUseCase>();
        return new DealAlertPageController(fetchDeals, fetchDealById);
    });
}
