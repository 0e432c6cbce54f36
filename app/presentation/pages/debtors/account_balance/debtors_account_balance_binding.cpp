/*
 * Reads the account id and name from the route's arguments and registers a factory that makes the
 * balance controller from them.
 */
#include "presentation/pages/debtors/account_balance/debtors_account_balance_binding.h"

#include "core/navigation/controller_registry.h"
#include "core/navigation/router.h"
#include "presentation/pages/debtors/account_balance/debtors_account_balance_controller.h"

void DebtorsAccountBalanceBinding::dependencies()
{
    // Arguments that are not a map give account 0 without a name.
    const QVariant raw = Router::instance().rawArguments();
    const QVariantMap arguments = raw.metaType() == QMetaType::fromType<QVariantMap>() ? raw.toMap() : QVariantMap();
    // Read as a double and cut to a whole number: 12 and 12.0 both give 12, and a missing or
    // non-numeric value gives 0.
    const qint64 accountId = qint64(arguments.value(QStringLiteral("accountId")).toDouble());
    const QString accountName = arguments.value(QStringLiteral("accountName")).toString();
    ControllerRegistry::instance().lazyPut<DebtorsAccountBalanceController>(
        [accountId, accountName] { return new DebtorsAccountBalanceController(accountId, accountName); });
}
