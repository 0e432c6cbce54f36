#pragma once

#include "data/data_source/deals/deals_remote_data_source.h"

#include <QDateTime>

#include <functional>
#include <memory>

class ApiService;
class SessionStore;

class DealsRemoteDataSourceImpl : public DealsRemoteDataSource
{
public:
    using Clock = std::function<QDateTime()>;

    DealsRemoteDataSourceImpl(std::shared_ptr<ApiService> api, std::shared_ptr<SessionStore> session);

    QCoro::Task<ApiResult<QVariantMap>> fetchDeals(DealRequest request) override;
    QCoro::Task<ApiResult<QVariantMap>> fetchDealById(qint64 id) override;

    // The search body: the 30-day window ending today, the branch and the search text.
    QVariantMap _dailyBody(const DealRequest &request) const;

    // The local clock; replaceable in tests (none restores it).
    void setClock(Clock clock) { m_clock = std::move(clock); }

private:
    std::shared_ptr<ApiService> m_api;
    std::shared_ptr<SessionStore> m_session;
    Clock m_clock;
};
