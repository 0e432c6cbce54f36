/*
 * Reads the current route's arguments into an AccountStatementStart and registers a factory that
 * builds the statement controller from it.
 */
#include "presentation/pages/statement/account_statement/debtors_account_statement_binding.h"

#include "core/navigation/controller_registry.h"
#include "core/navigation/router.h"
#include "presentation/pages/statement/account_statement/account_statement_controller.h"

namespace {
// Goes through double, so fractions are cut (12.9 gives 12); a missing key or non-numeric text
// gives 0.
qint64 statementWhole(const QVariantMap &arguments, const char *key)
{
    return qint64(arguments.value(QString::fromLatin1(key)).toDouble());
}

// Keeps "not given" apart from zero: a missing or null value gives nullopt, while an explicit 0
// stays 0.
std::optional<qint64> statementOptionalWhole(const QVariantMap &arguments, const char *key)
{
    const QVariant value = arguments.value(QString::fromLatin1(key));
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    return qint64(value.toDouble());
}
} // namespace

void DebtorsAccountStatementBinding::dependencies()
{
    const QVariant raw = Router::instance().rawArguments();
    // Arguments of another type count as an empty map, leaving ids at 0 and texts empty.
    const QVariantMap arguments = raw.metaType() == QMetaType::fromType<QVariantMap>() ? raw.toMap() : QVariantMap();
    AccountStatementStart start;
    start.initialAccountId = statementWhole(arguments, "accountId");
    start.initialAccountName = arguments.value(QStringLiteral("accountName")).toString();
    start.initialLedgerId = statementWhole(arguments, "ledgerId");
    start.initialSubsidiaryId = statementWhole(arguments, "subsidiaryId");
    // Id 42 locks the account; a missing id reads as 0 and leaves it unlocked.
    start.lockAccount = start.initialAccountId > 0;
    start.initialFromDate = arguments.value(QStringLiteral("fromDate")).toString();
    start.initialToDate = arguments.value(QStringLiteral("toDate")).toString();
    start.initialCurrencyId = statementOptionalWhole(arguments, "currencyId");
    start.initialLimit = statementOptionalWhole(arguments, "limit");
    // Captures by value, so the factory doesn't depend on this local's lifetime.
    ControllerRegistry::instance().replace<AccountStatementController>(
        [start] { return new AccountStatementController(start); });
}
