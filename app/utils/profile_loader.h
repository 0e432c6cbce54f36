#pragma once

#include "core/network/api_result.h"
#include "core/session/auth_models.h"

#include <QCoro/QCoroTask>

#include <memory>

class GetProfileUseCase;

// The one profile load of the client: reads the signed-in user's profile and
// applies it (permissions and base currency through the use case, then the
// default cash account and the calendar type in the settings store).
class ProfileLoader
{
public:
    ProfileLoader() = delete;

    // The use case from the container when none is given.
    static QCoro::Task<ApiResult<UserProfileDto>> load(std::shared_ptr<GetProfileUseCase> useCase = {});
};
