#pragma once

#include "core/network/api_result.h"
#include "data/model/deals/deal_request.h"

#include <QCoro/QCoroTask>
#include <QVariantMap>

// The deal feed's server calls.
class DealsRemoteDataSource
{
public:
    virtual ~DealsRemoteDataSource() = default;
    // The last 30 days of the branch's trades, as {"data": [rows]}.
    virtual QCoro::Task<ApiResult<QVariantMap>> fetchDeals(DealRequest request) = 0;
    // One buy/sell voucher document as the server sent it.
    virtual QCoro::Task<ApiResult<QVariantMap>> fetchDealById(qint64 id) = 0;
};
