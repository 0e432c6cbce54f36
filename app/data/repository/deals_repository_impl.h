#pragma once

#include "domain/repository/deals_repository.h"

#include <memory>

class DealsRemoteDataSource;

// Maps the feed's rows to deals and cuts the pages on the client: the server
// answers the whole window at once.
class DealsRepositoryImpl : public DealsRepository
{
public:
    static constexpr int kPageSize = 5;

    explicit DealsRepositoryImpl(std::shared_ptr<DealsRemoteDataSource> remote);

    QCoro::Task<ApiResult<DealsResponse>> fetchDeals(DealRequest request) override;
    QCoro::Task<ApiResult<DealsData>> fetchDealById(qint64 id) override;

    // Page p of the deals, five to a page whatever the request's limit.
    static QList<DealsData> _page(const QList<DealsData> &deals, const DealRequest &request);

private:
    std::shared_ptr<DealsRemoteDataSource> m_remote;
};
