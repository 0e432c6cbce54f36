/*
 * Declares the auth repository over three shared objects: the remote source that makes the calls,
 * the session store and the permissions.
 */
#pragma once

#include "domain/repository/auth_repository.h"

#include <memory>

// Forward declarations are enough because only shared pointers to these types are held.
class AuthRemoteDataSource;
class SessionStore;
class PermissionService;

// Keeps the session store and the permissions in step with each auth call.
class AuthRepositoryImpl : public AuthRepository
{
public:
    AuthRepositoryImpl(std::shared_ptr<AuthRemoteDataSource> remote, std::shared_ptr<SessionStore> session,
                       std::shared_ptr<PermissionService> permissions);

    // Arguments come by value so that the coroutine owns them while it is suspended.
    QCoro::Task<ApiResult<LoginResponse>> login(QString baseUrl, LoginRequest request) override;
    QCoro::Task<ApiResult<Unit>> logout() override;
    QCoro::Task<ApiResult<UserProfileDto>> profile() override;
    QCoro::Task<ApiResult<Unit>> updateSettings(QVariantMap settings) override;
    QCoro::Task<ApiResult<Unit>> changePassword(QString currentPassword, QString newPassword) override;

private:
    std::shared_ptr<AuthRemoteDataSource> m_remote;
    std::shared_ptr<SessionStore> m_session;
    std::shared_ptr<PermissionService> m_permissions;
};
