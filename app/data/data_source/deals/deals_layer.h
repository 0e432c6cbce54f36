#pragma once

#include "core/container/empty_layer.h"

// The deal feed's data layer; the feed's calls come with the trade desk.
NORVALT_EMPTY_DATA_SOURCE(DealsRemoteDataSource, ApiService, SessionStore)
NORVALT_EMPTY_REPOSITORY(DealsRepository, DealsRemoteDataSource)
NORVALT_EMPTY_USECASE(FetchDealsUseCase, DealsRepository)
NORVALT_EMPTY_USECASE(FetchDealByIdUseCase, DealsRepository)
NORVALT_EMPTY_USECASE(FetchValidateDealUseCase, DealsRepository)
NORVALT_EMPTY_USECASE(UpdateDealStatusUseCase, DealsRepository)
NORVALT_EMPTY_USECASE(FetchUserDealsUseCase, DealsRepository)
