#pragma once

#include "core/enum/http_method_enum.h"
#include "core/network/api_result.h"
#include "core/network/multipart_form.h"

#include <QCoro/QCoroTask>
#include <QVariant>
#include <QVariantMap>

#include <chrono>
#include <memory>
#include <optional>

class HttpClient;

// Per-request settings of ApiService.request.
struct RequestOptions
{
    QByteArray contentType;
    // The reply must be a JSON object (the auth calls).
    bool expectObject = false;
    // The reply is read as rows only: decoded straight to them (HttpRequest::decodeRows).
    bool rows = false;
};

// The one place where a JSON request is made and every outcome becomes a value.
class ApiService
{
public:
    explicit ApiService(std::shared_ptr<HttpClient> client);

    QCoro::Task<ApiResult<QVariant>> request(HttpMethodE method, QString path,
                                             std::optional<QVariant> data = std::nullopt,
                                             RequestOptions options = {},
                                             QVariantMap queryParameters = {},
                                             std::optional<MultipartForm> multipart = std::nullopt);

    HttpClient *client() const { return m_client.get(); }
    // The wait before the second attempt (tests shorten it).
    std::chrono::milliseconds retryDelay{1000};
    // Requests not yet answered, a wait before the second attempt included.
    int inProgress() const { return m_inProgress; }

private:
    std::shared_ptr<HttpClient> m_client;
    int m_inProgress = 0;
};
