/*
 * Declares the HTTP-backed auth data source, whose calls all go through one shared ApiService and
 * answer with the raw QVariant.
 */
#pragma once

#include "data/data_source/auth/auth_remote_data_source.h"

#include <memory>

class ApiService;

class AuthRemoteDataSourceImpl : public AuthRemoteDataSource
{
public:
    explicit AuthRemoteDataSourceImpl(std::shared_ptr<ApiService> api);

    QCoro::Task<ApiResult<QVariant>> login(LoginRequest request) override;
    QCoro::Task<ApiResult<QVariant>> logout(QString refreshToken) override;
    QCoro::Task<ApiResult<QVariant>> profile() override;
    QCoro::Task<ApiResult<QVariant>> updateSettings(QVariantMap settings) override;
    QCoro::Task<ApiResult<QVariant>> changePassword(QString currentPassword,
                                                    QString newPassword) override;

private:
    /* Dereferenced without a check, so it must not be null; pending calls borrow the service from
       here. */
    std::shared_ptr<ApiService> m_api;
};
