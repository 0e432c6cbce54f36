/*
 * Sends generic server calls for any path, with the AnswerKind as the main difference between
 * methods that share an HTTP verb. Everything except downloads goes through ApiService, whose task
 * is returned directly. Downloads use HttpClient and do need a coroutine, because the raw outcome
 * has to be turned into bytes or an error. Paths, bodies and forms are moved into the request, so
 * a method must not read them after that.
 */
#include "data/data_source/system/system_remote_data_source_impl.h"

#include "core/network/api_service.h"
#include "core/network/http_client.h"

namespace {
// The one setting of each method: what its call reads from a success.
RequestOptions reading(AnswerKind answer)
{
    RequestOptions options;
    options.answer = answer;
    return options;
}
} // namespace

SystemRemoteDataSourceImpl::SystemRemoteDataSourceImpl(std::shared_ptr<ApiService> api,
                                                       std::shared_ptr<HttpClient> client)
    : m_api(std::move(api))
    , m_client(std::move(client))
{
}

// Each call hands on the request's own task: a frame of its own would only
// await it (and would build the request's arguments inside a co_await).
QCoro::Task<ApiResult<QVariant>> SystemRemoteDataSourceImpl::get(QString path, QVariantMap query)
{
    // The empty optional is the body slot; the query goes in as the last argument.
    return m_api->request(HttpMethodE::get, std::move(path), std::nullopt, reading(AnswerKind::record),
                          std::move(query));
}

QCoro::Task<ApiResult<QVariant>> SystemRemoteDataSourceImpl::getRows(QString path, QVariantMap query)
{
    return m_api->request(HttpMethodE::get, std::move(path), std::nullopt, reading(AnswerKind::rows), std::move(query));
}

QCoro::Task<ApiResult<QVariant>> SystemRemoteDataSourceImpl::getList(QString path, QVariantMap query)
{
    return m_api->request(HttpMethodE::get, std::move(path), std::nullopt, reading(AnswerKind::list), std::move(query));
}

QCoro::Task<ApiResult<QVariant>> SystemRemoteDataSourceImpl::getValue(QString path, QVariantMap query)
{
    return m_api->request(HttpMethodE::get, std::move(path), std::nullopt, reading(AnswerKind::value),
                          std::move(query));
}

QCoro::Task<ApiResult<QVariant>> SystemRemoteDataSourceImpl::post(QString path, QVariant data)
{
    // Asks for no content from the reply; a caller that needs the content uses postRecord() or
    // postRows(), which send the same request with another AnswerKind.
    return m_api->request(HttpMethodE::post, std::move(path), std::move(data), reading(AnswerKind::nothing));
}

QCoro::Task<ApiResult<QVariant>> SystemRemoteDataSourceImpl::postRecord(QString path, QVariant data)
{
    return m_api->request(HttpMethodE::post, std::move(path), std::move(data), reading(AnswerKind::record));
}

QCoro::Task<ApiResult<QVariant>> SystemRemoteDataSourceImpl::postRows(QString path, QVariant data)
{
    return m_api->request(HttpMethodE::post, std::move(path), std::move(data), reading(AnswerKind::rows));
}

QCoro::Task<ApiResult<QVariant>> SystemRemoteDataSourceImpl::put(QString path, QVariant data)
{
    return m_api->request(HttpMethodE::put, std::move(path), std::move(data), reading(AnswerKind::nothing));
}

QCoro::Task<ApiResult<QVariant>> SystemRemoteDataSourceImpl::patch(QString path, QVariant data)
{
    return m_api->request(HttpMethodE::patch, std::move(path), std::move(data), reading(AnswerKind::nothing));
}

QCoro::Task<ApiResult<QVariant>> SystemRemoteDataSourceImpl::delete_(QString path)
{
    return m_api->request(HttpMethodE::delete_, std::move(path), std::nullopt, reading(AnswerKind::nothing));
}

QCoro::Task<ApiResult<QVariant>> SystemRemoteDataSourceImpl::uploadMultipart(QString path,
                                                                             MultipartForm form)
{
    RequestOptions options = reading(AnswerKind::nothing);
    // The content type has to match the form passed below; the body slot stays empty because the
    // form is the payload.
    options.contentType = "multipart/form-data";
    return m_api->request(HttpMethodE::post, std::move(path), std::nullopt, std::move(options), QVariantMap(),
                          std::move(form));
}

// Replaces the base version, which drops the job settings. Here they travel in the options, and
// one request carries either the form or the data, not both.
QCoro::Task<ApiResult<QVariant>> SystemRemoteDataSourceImpl::runJob(QString path, QVariant data,
                                                                    std::optional<MultipartForm> form, LongJob job)
{
    RequestOptions options = reading(AnswerKind::nothing);
    options.job = std::move(job);
    // Test the form here, before the return statement moves it away.
    if (form)
        options.contentType = "multipart/form-data";
    std::optional<QVariant> body;
    // An invalid QVariant becomes an empty map, so a job without arguments still posts a body.
    // When there is a form, data is ignored and body stays unset.
    if (!form)
        body = data.isValid() ? data : QVariant(QVariantMap());
    return m_api->request(HttpMethodE::post, std::move(path), std::move(body), std::move(options), QVariantMap(),
                          std::move(form));
}

QCoro::Task<ApiResult<QByteArray>> SystemRemoteDataSourceImpl::downloadBytes(QString path, QVariantMap query,
                                                                             FileKind file)
{
    // The request is filled in by hand, since no ApiService call stands between this method and
    // the client. The file kind is passed along with AnswerKind::file.
    HttpRequest request;
    request.method = "GET";
    request.path = path;
    request.query = query;
    request.answer = AnswerKind::file;
    request.file = file;
    QCoro::Task<HttpOutcome> sending = m_client->send(request);
    const HttpOutcome outcome = co_await std::move(sending);
    // ok() decides which side of the outcome may be dereferenced: the response here, the failure
    // below.
    if (outcome.ok())
        co_return outcome.response->body;
    co_return ErrorResponse::fromHttpFailure(*outcome.failure);
}
