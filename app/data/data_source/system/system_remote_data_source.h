#pragma once

#include "core/network/api_result.h"
#include "core/network/api_service.h"
#include "core/network/multipart_form.h"

#include <QCoro/QCoroTask>
#include <QVariant>
#include <QVariantMap>

class SystemRemoteDataSource
{
public:
    virtual ~SystemRemoteDataSource() = default;
    virtual QCoro::Task<ApiResult<QVariant>> get(QString path, QVariantMap query) = 0;
    // get() for a reply read only as rows: the value holds them, normalised.
    virtual QCoro::Task<ApiResult<QVariant>> getRows(QString path, QVariantMap query) { return get(path, query); }
    // get() for a list read whole: an empty answer is no rows (AnswerKind::list).
    virtual QCoro::Task<ApiResult<QVariant>> getList(QString path, QVariantMap query) { return get(path, query); }
    // get() for a reply read as a number or a text (AnswerKind::value).
    virtual QCoro::Task<ApiResult<QVariant>> getValue(QString path, QVariantMap query) { return get(path, query); }
    virtual QCoro::Task<ApiResult<QVariant>> post(QString path, QVariant data) = 0;
    // post() for a reply read as a record (AnswerKind::record).
    virtual QCoro::Task<ApiResult<QVariant>> postRecord(QString path, QVariant data) { return post(path, data); }
    virtual QCoro::Task<ApiResult<QVariant>> postRows(QString path, QVariant data) { return post(path, data); }
    virtual QCoro::Task<ApiResult<QVariant>> put(QString path, QVariant data) = 0;
    virtual QCoro::Task<ApiResult<QVariant>> patch(QString path, QVariant data) = 0;
    virtual QCoro::Task<ApiResult<QVariant>> delete_(QString path) = 0;
    virtual QCoro::Task<ApiResult<QVariant>> uploadMultipart(QString path, MultipartForm form) = 0;
    virtual QCoro::Task<ApiResult<QByteArray>> downloadBytes(QString path, QVariantMap query, FileKind file) = 0;
    // A long server job: a POST of data, or of form when it has one.
    virtual QCoro::Task<ApiResult<QVariant>> runJob(QString path, QVariant data, std::optional<MultipartForm> form,
                                                     LongJob job)
    {
        Q_UNUSED(job);
        if (form)
            return uploadMultipart(std::move(path), std::move(*form));
        return post(std::move(path), std::move(data));
    }
};
