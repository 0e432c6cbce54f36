/*
 * Declares the repository that forwards path-based requests to a shared remote source and turns
 * loosely shaped answers into maps. The request methods hand back the source's task, while the two
 * const helpers work on a body already received.
 */
#pragma once

#include "domain/repository/system_repository.h"

#include <memory>

class SystemRemoteDataSource;

class SystemRepositoryImpl : public SystemRepository
{
public:
    explicit SystemRepositoryImpl(std::shared_ptr<SystemRemoteDataSource> remote);

    QCoro::Task<ApiResult<QVariant>> get(QString path, QVariantMap query = {}) override;
    QCoro::Task<ApiResult<QVariant>> getRows(QString path, QVariantMap query = {}) override;
    QCoro::Task<ApiResult<QVariant>> getList(QString path, QVariantMap query = {}) override;
    QCoro::Task<ApiResult<QVariant>> getValue(QString path, QVariantMap query = {}) override;
    /* Default arguments come from the static type at the call, so a default changed here does not
       affect calls made through SystemRepository. */
    QCoro::Task<ApiResult<QVariant>> post(QString path, QVariant data = QVariantMap()) override;
    QCoro::Task<ApiResult<QVariant>> postRecord(QString path, QVariant data = QVariantMap()) override;
    QCoro::Task<ApiResult<QVariant>> postRows(QString path, QVariant data = QVariantMap()) override;
    /* put has no default body, unlike post and patch, so the caller must supply one. */
    QCoro::Task<ApiResult<QVariant>> put(QString path, QVariant data) override;
    QCoro::Task<ApiResult<QVariant>> patch(QString path, QVariant data = QVariantMap()) override;
    /* The trailing underscore is needed because delete is a C++ keyword. */
    QCoro::Task<ApiResult<QVariant>> delete_(QString path) override;
    QCoro::Task<ApiResult<QVariant>> uploadMultipart(QString path, MultipartForm form) override;
    QCoro::Task<ApiResult<QByteArray>> downloadBytes(QString path, QVariantMap query = {},
                                                      FileKind file = FileKind::any) override;
    QCoro::Task<ApiResult<QVariant>> runJob(QString path, QVariant data, std::optional<MultipartForm> form,
                                             LongJob job) override;

    QVariantMap asMap(const QVariant &body) const override;
    QList<QVariantMap> asMapList(QVariant body) const override;

private:
    std::shared_ptr<SystemRemoteDataSource> m_remote;
};
