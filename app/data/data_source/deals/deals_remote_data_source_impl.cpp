/*
 * Fetches deals from the sale-buy routes and shapes each reply into a map for the layer above. The
 * list call posts a search body built from the clock, the session's branch and the search text,
 * then wraps the rows under "data"; the single-deal call returns the document itself. Request
 * failures are passed on with their error.
 */
#include "data/data_source/deals/deals_remote_data_source_impl.h"

#include "core/network/api_endpoints.h"
#include "core/network/api_service.h"
#include "core/session/session_store.h"

#include <QMetaType>

DealsRemoteDataSourceImpl::DealsRemoteDataSourceImpl(std::shared_ptr<ApiService> api,
                                                     std::shared_ptr<SessionStore> session)
    : m_api(std::move(api))
    , m_session(std::move(session))
{
}

QVariantMap DealsRemoteDataSourceImpl::_dailyBody(const DealRequest &request) const
{
    // Local time decides which day is today, even when a replaced clock returns UTC.
    const QDateTime now = (m_clock ? m_clock() : QDateTime::currentDateTime()).toLocalTime();
    const QDate today = now.date();
    // 720 hours back from local midnight: across a clock change this lands on
    // the evening before, so the window then spans 31 days.
    const QDateTime midnight(today, QTime(0, 0));
    // With today at 30 June and no clock change between, this gives 31 May.
    const QDate from = midnight.addSecs(-30LL * 24 * 3600).date();
    // Branch 1 is sent when there is no session, no user, or the user's brid is 0 or negative.
    int brid = 1;
    if (m_session && m_session->user && m_session->user->brid > 0)
        brid = m_session->user->brid;
    QVariantMap body;
    body.insert(QStringLiteral("fromDate"), from.toString(QStringLiteral("yyyy-MM-dd")));
    body.insert(QStringLiteral("toDate"), today.toString(QStringLiteral("yyyy-MM-dd")));
    body.insert(QStringLiteral("brid"), brid);
    const QString remark = request.search.trimmed();
    if (!remark.isEmpty())
        body.insert(QStringLiteral("remark"), remark);
    return body;
}

QCoro::Task<ApiResult<QVariantMap>> DealsRemoteDataSourceImpl::fetchDeals(DealRequest request)
{
    const QVariant body(_dailyBody(request));
    const QString path = QStringLiteral("/sale-buys/search/daily-transactions");
    // A search sent as a POST: its answer must be the server's JSON.
    RequestOptions options;
    options.answer = AnswerKind::record;
    // The task gets a name first, so none of the request's arguments are built inside the
    // co_await.
    QCoro::Task<ApiResult<QVariant>> asking = m_api->request(HttpMethodE::post, path, body, options);
    const ApiResult<QVariant> result = co_await std::move(asking);
    if (result.isFailure())
        co_return ApiResult<QVariantMap>(result.error());
    // Only a bare list is a list of deals; anything else reads as none.
    const QVariant &value = result.value();
    // A reply that is a map, even one with its own "data" key, therefore gives an empty list and
    // not a failure.
    const bool isList = value.metaType().id() == QMetaType::QVariantList;
    co_return ApiResult<QVariantMap>(QVariantMap{{QStringLiteral("data"), isList ? value : QVariant(QVariantList())}});
}

QCoro::Task<ApiResult<QVariantMap>> DealsRemoteDataSourceImpl::fetchDealById(qint64 id)
{
    const QString path = ApiEndpoints::saleBuyById(id);
    QCoro::Task<ApiResult<QVariant>> asking = m_api->request(HttpMethodE::get, path);
    const ApiResult<QVariant> result = co_await std::move(asking);
    if (result.isFailure())
        co_return ApiResult<QVariantMap>(result.error());
    // A reply that cannot convert to a map comes back as an empty map.
    co_return ApiResult<QVariantMap>(result.value().toMap());
}
