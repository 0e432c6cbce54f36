/*
 * Turns a deal request into its parameter map, leaving out unset filters.
 */
#include "data/model/deals/deal_request.h"

QVariantMap DealRequest::toJson() const
{
    QVariantMap json;
    // An aid holding empty text is dropped, while a numeric 0 is kept.
    if (aid.isValid() && !aid.isNull() && !(aid.metaType().id() == QMetaType::QString && aid.toString().isEmpty()))
        json.insert(QStringLiteral("AID"), aid);
    json.insert(QStringLiteral("page"), page);
    json.insert(QStringLiteral("limit"), limit);
    if (!search.isEmpty())
        json.insert(QStringLiteral("search"), search);
    return json;
}
