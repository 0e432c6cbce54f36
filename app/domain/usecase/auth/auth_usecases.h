/*
 * Thin callable objects between callers and AuthRepository: those with a call() share ownership of
 * the repository and return its task unawaited, so results and failures reach the caller
 * unchanged. The pointer is used unchecked and must not be null.
 */
#pragma once

#include "domain/repository/auth_repository.h"

#include <memory>

// Each use case forwards one call to the auth repository.

class LoginUseCase
{
public:
    explicit LoginUseCase(std::shared_ptr<AuthRepository> repository) : m_repository(std::move(repository)) {}
    // Being no coroutine, call() adds nothing to the task that would keep the repository alive;
    // some owner must outlast the task if the implementation touches its members after suspending.
    QCoro::Task<ApiResult<LoginResponse>> call(QString baseUrl, LoginRequest request)
    {
        return m_repository->login(baseUrl, request);
    }

private:
    std::shared_ptr<AuthRepository> m_repository;
};

class LogoutUseCase
{
public:
    explicit LogoutUseCase(std::shared_ptr<AuthRepository> repository) : m_repository(std::move(repository)) {}
    QCoro::Task<ApiResult<Unit>> call() { return m_repository->logout(); }

private:
    std::shared_ptr<AuthRepository> m_repository;
};

class GetProfileUseCase
{
public:
    explicit GetProfileUseCase(std::shared_ptr<AuthRepository> repository) : m_repository(std::move(repository)) {}
    QCoro::Task<ApiResult<UserProfileDto>> call() { return m_repository->profile(); }

private:
    std::shared_ptr<AuthRepository> m_repository;
};

class UpdateUserSettingsUseCase
{
public:
    explicit UpdateUserSettingsUseCase(std::shared_ptr<AuthRepository> repository)
        : m_repository(std::move(repository)) {}
    QCoro::Task<ApiResult<Unit>> call(QVariantMap settings) { return m_repository->updateSettings(settings); }

private:
    std::shared_ptr<AuthRepository> m_repository;
};

class ChangePasswordUseCase
{
public:
    explicit ChangePasswordUseCase(std::shared_ptr<AuthRepository> repository)
        : m_repository(std::move(repository)) {}
    QCoro::Task<ApiResult<Unit>> call(QString currentPassword, QString newPassword)
    {
        // The passwords are neither compared nor checked here. Both are plain QStrings, so a
        // swapped pair would still compile: keep the order current, then new.
        return m_repository->changePassword(currentPassword, newPassword);
    }

private:
    std::shared_ptr<AuthRepository> m_repository;
};

// Registered, holds nothing and has no operation.
class RefreshSessionUseCase
{
public:
    explicit RefreshSessionUseCase(const std::shared_ptr<AuthRepository> &) {}
};
