/*
 * Turns the remote source's raw maps into deals and cuts the requested page out of the full list.
 * Failures pass through before any mapping.
 */
#include "data/repository/deals_repository_impl.h"

#include "data/data_source/deals/deals_remote_data_source.h"

#include <QMetaType>

DealsRepositoryImpl::DealsRepositoryImpl(std::shared_ptr<DealsRemoteDataSource> remote)
    : m_remote(std::move(remote))
{
}

QList<DealsData> DealsRepositoryImpl::_page(const QList<DealsData> &deals, const DealRequest &request)
{
    // Page 1 starts at 0 and page 3 at 10. The 64-bit step keeps a very large page number from
    // overflowing int.
    const qint64 first = (qint64(request.page) - 1) * kPageSize;
    // Page 0 or below, or a page past the end, gives an empty list.
    if (first < 0 || first >= deals.size())
        return {};
    return deals.mid(first, kPageSize);
}

QCoro::Task<ApiResult<DealsResponse>> DealsRepositoryImpl::fetchDeals(DealRequest request)
{
    const ApiResult<QVariantMap> result = co_await m_remote->fetchDeals(request);
    if (result.isFailure())
        co_return ApiResult<DealsResponse>(result.error());
    QList<DealsData> deals;
    const QVariantList rows = result.value().value(QStringLiteral("data")).toList();
    for (const QVariant &row : rows) {
        // Rows that are not maps are skipped before paging, so they take up no slot on a page.
        if (row.metaType().id() == QMetaType::QVariantMap)
            deals.append(DealsData::fromPanelRow(row.toMap()));
    }
    co_return ApiResult<DealsResponse>(DealsResponse{_page(deals, request)});
}

QCoro::Task<ApiResult<DealsData>> DealsRepositoryImpl::fetchDealById(qint64 id)
{
    const ApiResult<QVariantMap> result = co_await m_remote->fetchDealById(id);
    if (result.isFailure())
        co_return ApiResult<DealsData>(result.error());
    co_return ApiResult<DealsData>(DealsData::fromSaleBuyDoc(result.value()));
}
