#pragma once

#include <memory>

class HttpClient;
class SessionStore;
class SessionRenewalService;

// Builds the shared HTTP client with its auth and error hooks.
struct NetworkModule
{
    static std::shared_ptr<HttpClient> provideHttpClient(std::shared_ptr<SessionStore> session,
                                                         std::shared_ptr<SessionRenewalService> renewal);
};
