/*
 * Turns the current route's arguments into a CustomerAccountRoute and registers a factory that
 * builds CustomerEditorController from it. The route is read at registration and copied into the
 * factory, so a later navigation can't change which account the editor opens.
 */
#include "presentation/pages/accounts/customer_editor/customer_editor_binding.h"

#include "core/navigation/controller_registry.h"
#include "core/navigation/route_args.h"
#include "core/navigation/router.h"
#include "presentation/shared/debtors/debtors_shared.h"

namespace {
QString accountNameOf(const RouteArgs &args)
{
    const QVariant name = args.map().value(QStringLiteral("accountName"));
    return name.isValid() && !name.isNull() ? name.toString() : QString();
}
} // namespace

CustomerAccountRoute customerAccountRouteOf(const QVariant &arguments)
{
    const RouteArgs args(arguments);
    CustomerAccountRoute route;
    route.accountId = args.integerOr({QStringLiteral("accountId")}, 0);
    route.ledgerId = args.integerOr({QStringLiteral("ledgerId")}, 32);
    route.subsidiaryId = args.integerOr({QStringLiteral("subsidiaryId")}, 1);
    // An entityType in the arguments wins over the derived one, and a derived value of 0 or less
    // falls back to 321. Without arguments, ledger 32 and subsidiary 1 end at 321.
    const qint64 derived = DebtorsScope::entityTypeOf(route.ledgerId, route.subsidiaryId);
    route.entityType = args.integerOr({QStringLiteral("entityType")}, derived > 0 ? derived : 321);
    route.accountName = accountNameOf(args);
    return route;
}

void CustomerEditorBinding::dependencies()
{
    const CustomerAccountRoute route = customerAccountRouteOf(Router::instance().rawArguments());
    ControllerRegistry::instance().lazyPut<CustomerEditorController>(
        [route] { return new CustomerEditorController(route); });
}

void CreateCustomerBinding::dependencies()
{
    const RouteArgs args(Router::instance().rawArguments());
    // Ledger, subsidiary and entity type keep their defaults (32, 1, 321), so the editor treats
    // the account as a customer even when accountId is given.
    CustomerAccountRoute route;
    route.accountId = args.integerOr({QStringLiteral("accountId")}, 0);
    route.accountName = accountNameOf(args);
    ControllerRegistry::instance().replace<CustomerEditorController>(
        [route] { return new CustomerEditorController(route); });
}
