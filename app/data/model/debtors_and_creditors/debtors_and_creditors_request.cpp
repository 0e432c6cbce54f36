/*
 * Builds the parameter map of an export from its optional and fixed filter values.
 */
#include "data/model/debtors_and_creditors/debtors_and_creditors_request.h"

QVariantMap DebtorsAndCreditorsRequest::toJson() const
{
    QVariantMap json;
    // Skips both an unset value and empty text, so a cleared field sends no key.
    const auto putText = [&json](const char *key, const std::optional<QString> &value) {
        if (value && !value->isEmpty())
            json.insert(QLatin1String(key), *value);
    };
    putText("fromDate", fromDate);
    putText("toDate", toDate);
    putText("currencyIds", currencyIds);
    // The server spells this key with a capital L in this export.
    if (ledgerIds)
        json.insert(QStringLiteral("LedgerIds"), qlonglong(*ledgerIds));
    // groupId and format go out even at their default of 0.
    json.insert(QStringLiteral("groupId"), qlonglong(groupId));
    json.insert(QStringLiteral("format"), qlonglong(format));
    if (byGroup)
        json.insert(QStringLiteral("byGroup"), qlonglong(*byGroup));
    return json;
}
