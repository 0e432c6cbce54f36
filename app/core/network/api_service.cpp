/*
 * Sends one request through HttpClient and turns the outcome into an ApiResult, with at most one
 * repeat. request() copies its arguments into an HttpRequest, awaits send(), and returns either
 * the response's data or the ErrorResponse read from the failure. Each attempt leaves one log
 * entry, so a call that succeeds on its second try shows an error first.
 */
#include "core/network/api_service.h"

#include "core/log/log_service.h"
#include "core/network/http_client.h"

#include <QCoroTimer>
#include <QTimer>

namespace {
// The verb as the log shows it, without building the text per request.
QString verbText(HttpMethodE method)
{
    switch (method) {
    case HttpMethodE::get: return QStringLiteral("GET");
    case HttpMethodE::post: return QStringLiteral("POST");
    case HttpMethodE::put: return QStringLiteral("PUT");
    case HttpMethodE::delete_: return QStringLiteral("DELETE");
    case HttpMethodE::patch: return QStringLiteral("PATCH");
    }
    return QString::fromLatin1(httpVerb(method));
}
} // namespace

ApiService::ApiService(std::shared_ptr<HttpClient> client)
    : m_client(std::move(client))
{
}

QCoro::Task<ApiResult<QVariant>> ApiService::request(HttpMethodE method, QString path,
                                                     std::optional<QVariant> data,
                                                     RequestOptions options,
                                                     QVariantMap queryParameters,
                                                     std::optional<MultipartForm> multipart)
{
    // Lives in the coroutine's frame, so the count drops at whichever co_return ends the call, and
    // also when a suspended call is destroyed. It refers to m_inProgress, so the service must
    // outlive the call.
    struct Counted
    {
        int &count;
        explicit Counted(int &c)
            : count(c)
        {
            ++count;
        }
        ~Counted() { --count; }
    };
    const Counted counted(m_inProgress);
    const QByteArray verb = httpVerb(method);
    HttpRequest request;
    request.method = verb;
    request.path = path;
    request.query = queryParameters;
    // A GET drops data and multipart even when the caller passes them.
    if (method != HttpMethodE::get) {
        request.data = data;
        request.multipart = multipart;
    }
    // HttpClient::send() adds its default headers only where the request has none of that name, so
    // a type set here wins over the default.
    if (!options.contentType.isEmpty())
        request.setHeader("Content-Type", options.contentType);
    request.answer = options.answer;
    if (options.job) {
        request.receiveTimeout = jobReceiveTimeout;
        request.totalTimeout = jobTotalTimeout;
        request.onUploadProgress = options.job->onUploadProgress;
        request.stop = options.job->stop;
    }

    // send() takes the request by value, so what interceptors change in the first attempt does not
    // carry over into the second.
    for (int attempt = 1; attempt <= 2; ++attempt) {
        HttpOutcome outcome = co_await m_client->send(request);
        if (outcome.ok()) {
            const HttpResponse &response = *outcome.response;
            LogService::logApi(path, verbText(method), response.status);
            co_return ApiResult<QVariant>(response.data);
        }
        const HttpFailure &failure = *outcome.failure;
        // The log keeps the network stack's own words; the user reads the localised kind.
        const QString logged = !failure.detail.isEmpty() ? failure.detail : failure.description;
        LogService::log(QStringLiteral("API ERROR [Attempt %1]").arg(attempt), QStringLiteral("ERROR"),
                        logged.isEmpty() ? QStringLiteral("Unknown error") : logged);
        // A write that may have reached the server is never sent twice, nor
        // anything whose answer began to come.
        const bool retryable = failure.isTransport() && !failure.cut
            && (method == HttpMethodE::get || !failure.requestSent);
        // A refused connection leaves requestSent false, so even a POST is repeated; a POST that
        // timed out after it went out is not. An answer such as status 500 is no transport failure
        // and is returned at once.
        if (attempt == 1 && retryable) {
            QTimer wait;
            wait.setSingleShot(true);
            wait.start(retryDelay);
            co_await wait;
            continue;
        }
        co_return ErrorResponse::fromHttpFailure(failure);
    }
    co_return ErrorResponse::withMessage(QStringLiteral("Unknown error"), std::nullopt, path);
}
