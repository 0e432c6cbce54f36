/*
 * Callable wrappers over DealsRepository: the fetching ones share ownership of it and pass its
 * task straight back, neither awaiting it nor altering the ApiResult.
 */
#pragma once

#include "domain/repository/deals_repository.h"

#include <memory>

class FetchDealsUseCase
{
public:
    explicit FetchDealsUseCase(std::shared_ptr<DealsRepository> repository) : m_repository(std::move(repository)) {}
    // The repository must stay owned until the task ends if its implementation uses members after
    // suspending.
    QCoro::Task<ApiResult<DealsResponse>> call(DealRequest request) { return m_repository->fetchDeals(request); }

private:
    std::shared_ptr<DealsRepository> m_repository;
};

class FetchDealByIdUseCase
{
public:
    explicit FetchDealByIdUseCase(std::shared_ptr<DealsRepository> repository)
        : m_repository(std::move(repository)) {}
    // The id goes on unchecked, zero and negative values included; what those yield is up to the
    // repository.
    QCoro::Task<ApiResult<DealsData>> call(qint64 id) { return m_repository->fetchDealById(id); }

private:
    std::shared_ptr<DealsRepository> m_repository;
};

// Registered, hold nothing and have no operation.
class FetchValidateDealUseCase
{
public:
    explicit FetchValidateDealUseCase(const std::shared_ptr<DealsRepository> &) {}
};

class UpdateDealStatusUseCase
{
public:
    explicit UpdateDealStatusUseCase(const std::shared_ptr<DealsRepository> &) {}
};

class FetchUserDealsUseCase
{
public:
    explicit FetchUserDealsUseCase(const std::shared_ptr<DealsRepository> &) {}
};
