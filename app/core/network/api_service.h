#pragma once

#include "core/enum/http_method_enum.h"
#include "core/network/api_result.h"
#include "core/network/answer_kind.h"
#include "core/network/multipart_form.h"
#include "core/network/request_stop.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QVariant>
#include <QVariantMap>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class HttpClient;

// A long server job (a restore, a year-end step): the server answers only
// when the job is done, so the request waits as long as the job runs rather
// than the ordinary receive time-out.
struct LongJob
{
    // The body going out: bytes so far, total.
    std::function<void(qint64 sent, qint64 total)> onUploadProgress;
    // Ends the request when it asks to stop (the user stops the job).
    QPointer<RequestStop> stop;
};

// Per-request settings of ApiService.request.
struct RequestOptions
{
    QByteArray contentType;
    // What the call reads from a success (HttpRequest::answer).
    AnswerKind answer = AnswerKind::record;
    // Sent as a long job, with its own time-outs.
    std::optional<LongJob> job{};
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
    // How long a long job may stay silent, and last in all (tests shorten them).
    std::chrono::milliseconds jobReceiveTimeout{std::chrono::minutes(60)};
    std::chrono::milliseconds jobTotalTimeout{std::chrono::hours(4)};
    // Requests not yet answered, a wait before the second attempt included.
    int inProgress() const { return m_inProgress; }

private:
    std::shared_ptr<HttpClient> m_client;
    int m_inProgress = 0;
};
