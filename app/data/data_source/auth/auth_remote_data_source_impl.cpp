#include "auth_remote_data_source_impl.h"

#include "core/network/api_service.h"

namespace {
const RequestOptions kObjectReply{{}, true};
}

AuthRemoteDataSourceImpl::AuthRemoteDataSourceImpl(std::shared_ptr<ApiService> api)
    : m_api(std::move(api))
{
}

QCoro::Task<ApiResult<QVariant>> AuthRemoteDataSourceImpl::login(LoginRequest request)
{
    co_return co_await m_api->request(HttpMethodE::post, QStringLiteral("/auth/login"), QVariant(request.toJson()),
                                      kObjectReply);
}

QCoro::Task<ApiResult<QVariant>> AuthRemoteDataSourceImpl::logout(QString refreshToken)
{
    const QString token = refreshToken.trimmed();
    QVariantMap body;
    if (!token.isEmpty())
        body.insert(QStringLiteral("refreshToken"), token);
    co_return co_await m_api->request(HttpMethodE::post, QStringLiteral("/auth/logout"), QVariant(body),
                                      kObjectReply);
}

QCoro::Task<ApiResult<QVariant>> AuthRemoteDataSourceImpl::profile()
{
    co_return co_await m_api->request(HttpMethodE::get, QStringLiteral("/auth/user/profile"), std::nullopt,
                                      kObjectReply);
}

QCoro::Task<ApiResult<QVariant>> AuthRemoteDataSourceImpl::updateSettings(QVariantMap settings)
{
    co_return co_await m_api->request(HttpMethodE::put, QStringLiteral("/auth/user/settings"), QVariant(settings),
                                      kObjectReply);
}

QCoro::Task<ApiResult<QVariant>> AuthRemoteDataSourceImpl::changePassword(QString currentPassword,
                                                                          QString newPassword)
{
    const QVariantMap body{{QStringLiteral("currentPassword"), currentPassword},
                           {QStringLiteral("newPassword"), newPassword}};
    co_return co_await m_api->request(HttpMethodE::post, QStringLiteral("/auth/change-password"), QVariant(body),
                                      kObjectReply);
}
