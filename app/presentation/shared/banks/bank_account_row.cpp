#include "presentation/shared/banks/bank_account_row.h"

#include "core/json/system_map.h"

#include <initializer_list>

namespace {
// The value of the first key that holds a non-null value; only a null falls
// through, an empty text does not.
QVariant firstPresent(const QVariantMap &row, std::initializer_list<const char *> keys)
{
    for (const char *key : keys) {
        const QVariant value = row.value(QLatin1String(key));
        if (value.isValid() && !value.isNull())
            return value;
    }
    return {};
}
} // namespace

BankAccountRow BankAccountRow::fromMap(const QVariantMap &row)
{
    BankAccountRow out;
    out.bankId = systemInt(row.value(QStringLiteral("id"))).value_or(0);
    out.aid = systemInt(row.value(QStringLiteral("aid"))).value_or(0);
    out.name = systemStr(firstPresent(row, {"name", "bankName", "localBankName"}));
    out.accountNumber = systemStr(row.value(QStringLiteral("accountNumber")));
    out.currency = systemInt(firstPresent(row, {"currency", "currencyId"})).value_or(0);
    // "ranchName" is how the server spells it.
    out.branchName = systemStr(firstPresent(row, {"ranchName", "owner"}));
    const QVariant status = row.value(QStringLiteral("accountStatus"));
    out.accountStatus = !status.isValid() || status.isNull() || systemBool(status);
    out.localBankId = systemInt(row.value(QStringLiteral("localBankId")));
    return out;
}
