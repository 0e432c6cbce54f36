/*
 * Converts a loosely typed map into a bank row, passing each value through a converter for its
 * type.
 */
#include "presentation/shared/banks/customer_bank_row.h"

#include "core/json/system_map.h"

CustomerBankRow CustomerBankRow::fromMap(const QVariantMap &row)
{
    const auto text = [&row](const char *key) { return systemStr(row.value(QLatin1String(key))); };
    CustomerBankRow bank;
    // When no number can be read the id becomes 0, the same value as in a row that was never
    // filled.
    bank.id = systemInt(row.value(QStringLiteral("id"))).value_or(0);
    bank.aid = systemInt(row.value(QStringLiteral("aid"))).value_or(0);
    bank.bname = text("bname");
    bank.bnumber = text("bnumber");
    bank.bcard = text("bcard");
    bank.owner = text("owner");
    bank.branch = text("branch");
    bank.branchNo = text("branchNo");
    bank.swift = text("swift");
    bank.selected = systemBool(row.value(QStringLiteral("selected")));
    bank.createdAt = text("createdAt");
    bank.updatedAt = text("updatedAt");
    return bank;
}
