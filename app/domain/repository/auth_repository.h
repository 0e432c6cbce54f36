/*
 * Abstract contract for signing in and out and for reading or changing the account; each operation
 * returns a task yielding an ApiResult, and arguments come by value so that a coroutine
 * implementation owns them across suspensions.
 */
#pragma once

#include "core/network/api_result.h"
#include "core/session/auth_models.h"

#include <QCoro/QCoroTask>

class AuthRepository
{
public:
    virtual ~AuthRepository() = default;
    virtual QCoro::Task<ApiResult<LoginResponse>> login(QString baseUrl, LoginRequest request) = 0;
    virtual QCoro::Task<ApiResult<Unit>> logout() = 0;
    virtual QCoro::Task<ApiResult<UserProfileDto>> profile() = 0;
    virtual QCoro::Task<ApiResult<Unit>> updateSettings(QVariantMap settings) = 0;
    virtual QCoro::Task<ApiResult<Unit>> changePassword(QString currentPassword,
                                                        QString newPassword) = 0;
};
