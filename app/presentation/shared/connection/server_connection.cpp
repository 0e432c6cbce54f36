/*
 * Looks up the repository and the session in the getIt container on each call.
 */
#include "presentation/shared/connection/server_connection.h"

#include "core/container/get_it.h"
#include "core/session/session_store.h"
#include "domain/repository/system_repository.h"

std::shared_ptr<SystemRepository> ServerConnection::system()
{
    return getIt.get<SystemRepository>();
}

int ServerConnection::brid()
{
    // Asked first, so an unregistered session store gives branch 1 without a get.
    if (!getIt.isRegistered<SessionStore>())
        return 1;
    const auto session = getIt.get<SessionStore>();
    return session && session->user ? session->user->brid : 1;
}
