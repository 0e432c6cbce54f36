#pragma once

#include "core/network/api_result.h"
#include "core/network/answer_kind.h"
#include "core/network/api_service.h"
#include "core/network/multipart_form.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include <optional>

// The native client's one road to the server, by path. Values are the decoded
// reply bodies as the server sent them (QVariantMap, QVariantList, text or number).
class SystemRepository
{
public:
    virtual ~SystemRepository() = default;

    virtual QCoro::Task<ApiResult<QVariant>> get(QString path, QVariantMap query = {}) = 0;
    // get() for a reply read only through asMapList or systemNormalizeMapList:
    // the rows are decoded from the bytes in one pass, normalised, and the
    // value holds them (a QList<QVariantMap>, which those readers take as is).
    virtual QCoro::Task<ApiResult<QVariant>> getRows(QString path, QVariantMap query = {})
    {
        return get(std::move(path), std::move(query));
    }
    // get() for a list read whole, with what stands beside its rows (a
    // flag, a count): an empty success is no rows, where get() refuses it.
    virtual QCoro::Task<ApiResult<QVariant>> getList(QString path, QVariantMap query = {})
    {
        return get(std::move(path), std::move(query));
    }
    // get() for a reply read as a number or a text: text that is not JSON
    // comes as text, an empty reply as the empty text (get() refuses both).
    virtual QCoro::Task<ApiResult<QVariant>> getValue(QString path, QVariantMap query = {})
    {
        return get(std::move(path), std::move(query));
    }
    // A write's reply is the server's JSON, or text (a created record's id
    // as "57", a word), or the empty text for no content; a page is a failure.
    virtual QCoro::Task<ApiResult<QVariant>> post(QString path, QVariant data = QVariantMap()) = 0;
    // post() for a reply read as a record (a search sent as a POST): text fails.
    virtual QCoro::Task<ApiResult<QVariant>> postRecord(QString path, QVariant data = QVariantMap())
    {
        return post(std::move(path), std::move(data));
    }
    // post() for a reply read only as rows, like getRows().
    virtual QCoro::Task<ApiResult<QVariant>> postRows(QString path, QVariant data = QVariantMap())
    {
        return post(std::move(path), std::move(data));
    }
    virtual QCoro::Task<ApiResult<QVariant>> put(QString path, QVariant data) = 0;
    virtual QCoro::Task<ApiResult<QVariant>> patch(QString path, QVariant data = QVariantMap()) = 0;
    virtual QCoro::Task<ApiResult<QVariant>> delete_(QString path) = 0;
    virtual QCoro::Task<ApiResult<QVariant>> uploadMultipart(QString path, MultipartForm form) = 0;
    // A file's bytes: an answer that is not a file of kind file (empty, JSON,
    // text, a page, cut off) fails, with a JSON error's message when it has one.
    virtual QCoro::Task<ApiResult<QByteArray>> downloadBytes(QString path, QVariantMap query = {},
                                                              FileKind file = FileKind::any) = 0;
    // A long server job (a restore, a year-end step): a POST of data, or of
    // form when one is given, that waits as long as the job runs.
    virtual QCoro::Task<ApiResult<QVariant>> runJob(QString path, QVariant data, std::optional<MultipartForm> form,
                                                     LongJob job)
    {
        Q_UNUSED(job);
        if (form)
            return uploadMultipart(std::move(path), std::move(*form));
        return post(std::move(path), std::move(data));
    }

    // A map with camel-case keys: the object, the first object of a list, else empty.
    virtual QVariantMap asMap(const QVariant &body) const = 0;
    // The rows of a bare list or of the first enveloped list, with camel-case keys.
    // A body moved in is renamed where it lies rather than copied row by row.
    virtual QList<QVariantMap> asMapList(QVariant body) const = 0;
};
