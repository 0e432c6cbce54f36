/*
 * Abstract source of deals, by request or by id; each fetch returns a task whose ApiResult carries
 * the outcome.
 */
#pragma once

#include "core/network/api_result.h"
#include "data/model/deals/deal_request.h"
#include "data/model/deals/deals_response.h"

#include <QCoro/QCoroTask>

class DealsRepository
{
public:
    virtual ~DealsRepository() = default;
    virtual QCoro::Task<ApiResult<DealsResponse>> fetchDeals(DealRequest request) = 0;
    virtual QCoro::Task<ApiResult<DealsData>> fetchDealById(qint64 id) = 0;
};
