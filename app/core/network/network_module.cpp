/*
 * Builds one HTTP client with its default address, time limits and JSON headers, then adds two
 * interceptors that share the caller's session.
 */
#include "core/network/network_module.h"

#include "core/network/http_client.h"
#include "core/network/interceptor/auth_interceptor.h"
#include "core/network/interceptor/error_interceptor.h"
#include "core/session/session_store.h"

using namespace std::chrono_literals;

std::shared_ptr<HttpClient> NetworkModule::provideHttpClient(std::shared_ptr<SessionStore> session,
                                                             std::shared_ptr<SessionRenewalService> renewal)
{
    HttpClientOptions options;
    // This is the address at build time. AuthInterceptor overwrites it on each request while the
    // session holds a non-empty one, so a later change of server needs no new client.
    options.baseUrl = session->baseUrl.value_or(QString());
    options.connectTimeout = 15s;
    options.receiveTimeout = 25s;
    options.sendTimeout = 20s;
    options.headers = {{"Content-Type", "application/json"}, {"Accept", "application/json"}};
    auto client = std::make_shared<HttpClient>(options);
    client->addInterceptor(std::make_shared<AuthInterceptor>(session));
    client->addInterceptor(std::make_shared<ErrorInterceptor>(session, renewal));
    return client;
}
