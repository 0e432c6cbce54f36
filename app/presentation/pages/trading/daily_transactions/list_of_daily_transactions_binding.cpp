/*
 * Copies the route's arguments into the factory given to the registry, so the controller is built
 * from the arguments present when dependencies ran, even if the factory is called after the route
 * has changed.
 */
#include "presentation/pages/trading/daily_transactions/list_of_daily_transactions_binding.h"

#include "core/navigation/controller_registry.h"
#include "core/navigation/router.h"
#include "presentation/pages/trading/daily_transactions/list_of_daily_transactions_controller.h"

void ListOfDailyTransactionsBinding::dependencies()
{
    // Arguments that are not a map are ignored.
    const QVariant raw = Router::instance().rawArguments();
    const QVariantMap arguments = raw.metaType() == QMetaType::fromType<QVariantMap>() ? raw.toMap() : QVariantMap();
    ControllerRegistry::instance().replace<ListOfDailyTransactionsController>(
        [arguments] { return new ListOfDailyTransactionsController(arguments); });
}
