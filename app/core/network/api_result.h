#pragma once

#include "core/network/error_response.h"

#include <utility>
#include <variant>

// The unit value of calls that have nothing to give back.
struct Unit
{
    bool operator==(const Unit &) const = default;
};

// Either an ErrorResponse or a value; folded with the failure handler first.
template<typename T>
class ApiResult
{
public:
    // An empty failure; coroutine plumbing needs a default.
    ApiResult() : m_data(std::in_place_index<0>, ErrorResponse()) {}
    ApiResult(T value) : m_data(std::in_place_index<1>, std::move(value)) {}
    ApiResult(ErrorResponse error) : m_data(std::in_place_index<0>, std::move(error)) {}

    static ApiResult success(T value) { return ApiResult(std::move(value)); }
    static ApiResult failure(ErrorResponse error) { return ApiResult(std::move(error)); }

    bool isSuccess() const { return m_data.index() == 1; }
    bool isFailure() const { return m_data.index() == 0; }

    const T &value() const { return std::get<1>(m_data); }
    T &value() { return std::get<1>(m_data); }
    const ErrorResponse &error() const { return std::get<0>(m_data); }

    template<typename OnFailure, typename OnSuccess>
    auto fold(OnFailure &&onFailure, OnSuccess &&onSuccess) const
    {
        if (isFailure())
            return std::forward<OnFailure>(onFailure)(error());
        return std::forward<OnSuccess>(onSuccess)(value());
    }

private:
    std::variant<ErrorResponse, T> m_data;
};
