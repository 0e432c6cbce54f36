/*
 * Turns the route's raw arguments into the id and name for an ExchangeEditorController and gives
 * the registry a factory that captures both by value, so creating the controller does not read the
 * router again.
 */
#include "presentation/pages/accounts/exchange_editor/exchange_editor_binding.h"

#include "core/navigation/controller_registry.h"
#include "core/navigation/route_args.h"
#include "core/navigation/router.h"
#include "presentation/pages/accounts/exchange_editor/exchange_editor_controller.h"

void ExchangeEditorBinding::dependencies()
{
    const RouteArgs args(Router::instance().rawArguments());
    const qint64 accountId = args.integerOr({QStringLiteral("accountId")}, 0);
    const QVariant name = args.map().value(QStringLiteral("accountName"));
    // A missing or null name becomes an empty string, which headerName() treats as no name.
    const QString accountName = name.isValid() && !name.isNull() ? name.toString() : QString();
    ControllerRegistry::instance().replace<ExchangeEditorController>(
        [accountId, accountName] { return new ExchangeEditorController(accountId, accountName); });
}
