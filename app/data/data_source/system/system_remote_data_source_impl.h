/*
 * Declares the data source behind the generic system calls. It overrides the row, list, value and
 * record variants as well, because the base versions fall back to plain get() or post() and would
 * lose the distinction between reply kinds. It also overrides runJob(), so that the job settings
 * reach the request.
 */
#pragma once

#include "data/data_source/system/system_remote_data_source.h"

#include <memory>

class ApiService;
class HttpClient;

class SystemRemoteDataSourceImpl : public SystemRemoteDataSource
{
public:
    /* Both pointers are dereferenced without a check when calls are made, so neither may be null. */
    SystemRemoteDataSourceImpl(std::shared_ptr<ApiService> api, std::shared_ptr<HttpClient> client);

    QCoro::Task<ApiResult<QVariant>> get(QString path, QVariantMap query) override;
    QCoro::Task<ApiResult<QVariant>> getRows(QString path, QVariantMap query) override;
    QCoro::Task<ApiResult<QVariant>> getList(QString path, QVariantMap query) override;
    QCoro::Task<ApiResult<QVariant>> getValue(QString path, QVariantMap query) override;
    QCoro::Task<ApiResult<QVariant>> post(QString path, QVariant data) override;
    QCoro::Task<ApiResult<QVariant>> postRecord(QString path, QVariant data) override;
    QCoro::Task<ApiResult<QVariant>> postRows(QString path, QVariant data) override;
    QCoro::Task<ApiResult<QVariant>> put(QString path, QVariant data) override;
    QCoro::Task<ApiResult<QVariant>> patch(QString path, QVariant data) override;
    QCoro::Task<ApiResult<QVariant>> delete_(QString path) override;
    QCoro::Task<ApiResult<QVariant>> uploadMultipart(QString path, MultipartForm form) override;
    QCoro::Task<ApiResult<QByteArray>> downloadBytes(QString path, QVariantMap query, FileKind file) override;
    QCoro::Task<ApiResult<QVariant>> runJob(QString path, QVariant data, std::optional<MultipartForm> form,
                                             LongJob job) override;

private:
    std::shared_ptr<ApiService> m_api;
    /* Used by downloadBytes() alone; the other calls go through m_api. */
    std::shared_ptr<HttpClient> m_client;
};
