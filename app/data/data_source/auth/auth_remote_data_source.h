/*
 * Abstract interface for the account calls, from sign-in to password change; each is a coroutine
 * yielding an ApiResult around an untyped QVariant, so decoding is left to the caller, and
 * arguments are passed by value.
 */
#pragma once

#include "core/network/api_result.h"
#include "core/session/auth_models.h"

#include <QCoro/QCoroTask>

class AuthRemoteDataSource
{
public:
    virtual ~AuthRemoteDataSource() = default;
    virtual QCoro::Task<ApiResult<QVariant>> login(LoginRequest request) = 0;
    virtual QCoro::Task<ApiResult<QVariant>> logout(QString refreshToken) = 0;
    virtual QCoro::Task<ApiResult<QVariant>> profile() = 0;
    virtual QCoro::Task<ApiResult<QVariant>> updateSettings(QVariantMap settings) = 0;
    virtual QCoro::Task<ApiResult<QVariant>> changePassword(QString currentPassword,
                                                            QString newPassword) = 0;
};
