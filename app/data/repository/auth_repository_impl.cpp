/*
 * Runs each auth call against the remote source and applies the outcome to local state. Login
 * fills the session store, logout clears it together with the permissions, and the profile and
 * settings calls update the permissions. Server refusals and unreadable answers come back as an
 * ApiResult error.
 */
#include "data/repository/auth_repository_impl.h"

#include "core/permissions/permission_service.h"
#include "core/session/session_store.h"
#include "data/data_source/auth/auth_remote_data_source.h"

#include <stdexcept>

AuthRepositoryImpl::AuthRepositoryImpl(std::shared_ptr<AuthRemoteDataSource> remote,
                                       std::shared_ptr<SessionStore> session,
                                       std::shared_ptr<PermissionService> permissions)
    : m_remote(std::move(remote))
    , m_session(std::move(session))
    , m_permissions(std::move(permissions))
{
}

QCoro::Task<ApiResult<LoginResponse>> AuthRepositoryImpl::login(QString baseUrl, LoginRequest request)
{
    // Saved before the call because m_remote->login is not handed the address.
    co_await m_session->saveBaseUrl(baseUrl);
    const ApiResult<QVariant> result = co_await m_remote->login(request);
    if (result.isFailure()) {
        co_await m_session->clearSessionKeepCredentials();
        co_return result.error();
    }
    LoginResponse response;
    try {
        response = LoginResponse::fromJson(result.value().toMap());
    } catch (const std::invalid_argument &) {
        co_return ErrorResponse::withMessage(QStringLiteral("Login failed"));
    }
    // Both tokens are needed: an answer that parses but lacks one counts as a failed login, before
    // anything from it is stored.
    if (response.accessToken.isEmpty() || response.refreshToken.isEmpty()) {
        ErrorResponse error;
        error.error = ApiError{std::nullopt, QStringLiteral("Login failed"), std::nullopt};
        co_return error;
    }
    co_await m_session->saveSession(response.accessToken, baseUrl, response.refreshToken,
                                    response.user.toSessionUser());
    // Reached only after saveSession, so credentials that were refused never get here.
    co_await m_session->saveCredentials(request.loginname, request.password, request.rememberMe);
    co_return response;
}

QCoro::Task<ApiResult<Unit>> AuthRepositoryImpl::logout()
{
    // Read before the await: a login can complete while logout waits, and the changed generation
    // is how that shows afterwards.
    const quint64 generation = m_session->generation();
    const QString refreshToken = m_session->refreshToken.value_or(QString());
    // The result is not looked at, so a failed server call does not stop the local clean-up.
    co_await m_remote->logout(refreshToken);
    // A sign-in that completed meanwhile owns the session now: leave it alone.
    if (m_session->generation() != generation)
        co_return Unit{};
    m_permissions->clear();
    co_await m_session->clearForLogout();
    co_return Unit{};
}

QCoro::Task<ApiResult<UserProfileDto>> AuthRepositoryImpl::profile()
{
    const ApiResult<QVariant> result = co_await m_remote->profile();
    if (result.isFailure())
        co_return result.error();
    try {
        const UserProfileDto profile = UserProfileDto::fromJson(result.value().toMap());
        // Applied only after parsing succeeded, so a malformed profile leaves the current
        // permissions alone.
        m_permissions->applyProfile(profile);
        co_return profile;
    } catch (const std::invalid_argument &e) {
        co_return ErrorResponse::withMessage(QString::fromUtf8(e.what()));
    }
}

QCoro::Task<ApiResult<Unit>> AuthRepositoryImpl::updateSettings(QVariantMap settings)
{
    const ApiResult<QVariant> result = co_await m_remote->updateSettings(settings);
    if (result.isFailure())
        co_return result.error();
    const QVariant calendar = settings.value(QStringLiteral("calendarType"));
    // A calendarType of 1.0 is stored as 1; a missing or non-numeric one leaves the local settings
    // as they are.
    if (json_read::isNumber(calendar))
        m_permissions->settings = m_permissions->settings.copyWith(int(std::trunc(calendar.toDouble())));
    co_return Unit{};
}

QCoro::Task<ApiResult<Unit>> AuthRepositoryImpl::changePassword(QString currentPassword,
                                                                QString newPassword)
{
    const ApiResult<QVariant> result = co_await m_remote->changePassword(currentPassword, newPassword);
    if (result.isFailure())
        co_return result.error();
    // Waits for the server's consent, so a refused change leaves the stored password as it was.
    co_await m_session->updateStoredPassword(newPassword);
    co_return Unit{};
}
