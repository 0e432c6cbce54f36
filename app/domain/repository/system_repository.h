#pragma once

#include "core/network/api_result.h"
#include "data/model/multipart_form.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

// The native client's one road to the server, by path. Values are the decoded
// reply bodies as the server sent them (QVariantMap, QVariantList, text or number).
class SystemRepository
{
public:
    virtual ~SystemRepository() = default;

    virtual QCoro::Task<ApiResult<QVariant>> get(const QString &path, const QVariantMap &query = {}) = 0;
    virtual QCoro::Task<ApiResult<QVariant>> post(const QString &path, const QVariant &data = QVariantMap()) = 0;
    virtual QCoro::Task<ApiResult<QVariant>> put(const QString &path, const QVariant &data) = 0;
    virtual QCoro::Task<ApiResult<QVariant>> patch(const QString &path, const QVariant &data = QVariantMap()) = 0;
    virtual QCoro::Task<ApiResult<QVariant>> delete_(const QString &path) = 0;
    virtual QCoro::Task<ApiResult<QVariant>> uploadMultipart(const QString &path, const MultipartForm &form) = 0;
    virtual QCoro::Task<ApiResult<QByteArray>> downloadBytes(const QString &path, const QVariantMap &query = {}) = 0;

    // A map with camel-case keys: the object, the first object of a list, else empty.
    virtual QVariantMap asMap(const QVariant &body) const = 0;
    // The rows of a bare list or of the first enveloped list, with camel-case keys.
    virtual QList<QVariantMap> asMapList(const QVariant &body) const = 0;
};
