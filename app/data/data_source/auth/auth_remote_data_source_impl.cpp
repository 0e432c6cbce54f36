/*
 * Turns account operations into HTTP calls on the auth routes. Each method builds its payload from
 * its arguments and awaits send(), which adds default request options and passes the service's
 * result back unchanged, so a failed request reaches the caller as an ApiResult. The methods take
 * their arguments by value, so the coroutine frame owns them while the request is pending.
 */
#include "data/data_source/auth/auth_remote_data_source_impl.h"

#include "core/network/api_service.h"

namespace {
// Arguments are named before the co_await: GCC 12 mishandles temporaries built inside it.
QCoro::Task<ApiResult<QVariant>> send(ApiService &api, HttpMethodE method, const char *path,
                                      std::optional<QVariant> body = std::nullopt)
{
    // Copied into the frame before the request can suspend, so the caller's pointer is not needed
    // afterwards.
    const QString route = QString::fromLatin1(path);
    const RequestOptions options;
    co_return co_await api.request(method, route, body, options);
}
} // namespace

AuthRemoteDataSourceImpl::AuthRemoteDataSourceImpl(std::shared_ptr<ApiService> api)
    : m_api(std::move(api))
{
}

QCoro::Task<ApiResult<QVariant>> AuthRemoteDataSourceImpl::login(LoginRequest request)
{
    const QVariant body(request.toJson());
    co_return co_await send(*m_api, HttpMethodE::post, "/auth/login", body);
}

QCoro::Task<ApiResult<QVariant>> AuthRemoteDataSourceImpl::logout(QString refreshToken)
{
    const QString token = refreshToken.trimmed();
    QVariantMap body;
    // A blank token is left out, but the POST still goes out with an empty map as its body.
    if (!token.isEmpty())
        body.insert(QStringLiteral("refreshToken"), token);
    const QVariant payload(body);
    co_return co_await send(*m_api, HttpMethodE::post, "/auth/logout", payload);
}

QCoro::Task<ApiResult<QVariant>> AuthRemoteDataSourceImpl::profile()
{
    co_return co_await send(*m_api, HttpMethodE::get, "/auth/user/profile");
}

QCoro::Task<ApiResult<QVariant>> AuthRemoteDataSourceImpl::updateSettings(QVariantMap settings)
{
    const QVariant body(settings);
    co_return co_await send(*m_api, HttpMethodE::put, "/auth/user/settings", body);
}

QCoro::Task<ApiResult<QVariant>> AuthRemoteDataSourceImpl::changePassword(QString currentPassword,
                                                                          QString newPassword)
{
    // Both passwords go as typed; unlike the refresh token in logout(), they are not trimmed.
    const QVariantMap body{{QStringLiteral("currentPassword"), currentPassword},
                           {QStringLiteral("newPassword"), newPassword}};
    const QVariant payload(body);
    co_return co_await send(*m_api, HttpMethodE::post, "/auth/change-password", payload);
}
