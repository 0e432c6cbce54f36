/*
 * Passes requests by path to the remote source and shapes bodies for callers. The request methods
 * are plain functions, not coroutines: they return the source's task as it is, so its results and
 * errors reach the caller untouched. asMap and asMapList are separate steps for a body already
 * received.
 */
#include "data/repository/system_repository_impl.h"

#include "core/json/system_map.h"
#include "data/data_source/system/system_remote_data_source.h"

namespace {
// No data means the empty object, never an empty body.
QVariant repositoryBodyOrEmptyObject(const QVariant &data)
{
    // Only an invalid QVariant counts as no data; an explicit null or empty text is valid and goes
    // out unchanged.
    return data.isValid() ? data : QVariant(QVariantMap());
}
} // namespace

SystemRepositoryImpl::SystemRepositoryImpl(std::shared_ptr<SystemRemoteDataSource> remote)
    : m_remote(std::move(remote))
{
}

QCoro::Task<ApiResult<QVariant>> SystemRepositoryImpl::get(QString path, QVariantMap query)
{
    // path and query are already this function's own copies, so moving them on avoids copying them
    // again.
    return m_remote->get(std::move(path), std::move(query));
}

QCoro::Task<ApiResult<QVariant>> SystemRepositoryImpl::getRows(QString path, QVariantMap query)
{
    return m_remote->getRows(std::move(path), std::move(query));
}

QCoro::Task<ApiResult<QVariant>> SystemRepositoryImpl::getList(QString path, QVariantMap query)
{
    return m_remote->getList(std::move(path), std::move(query));
}

QCoro::Task<ApiResult<QVariant>> SystemRepositoryImpl::getValue(QString path, QVariantMap query)
{
    return m_remote->getValue(std::move(path), std::move(query));
}

QCoro::Task<ApiResult<QVariant>> SystemRepositoryImpl::post(QString path, QVariant data)
{
    return m_remote->post(path, repositoryBodyOrEmptyObject(data));
}

QCoro::Task<ApiResult<QVariant>> SystemRepositoryImpl::postRecord(QString path, QVariant data)
{
    return m_remote->postRecord(path, repositoryBodyOrEmptyObject(data));
}

QCoro::Task<ApiResult<QVariant>> SystemRepositoryImpl::postRows(QString path, QVariant data)
{
    return m_remote->postRows(path, repositoryBodyOrEmptyObject(data));
}

QCoro::Task<ApiResult<QVariant>> SystemRepositoryImpl::put(QString path, QVariant data)
{
    // Unlike patch and the post variants, put forwards an invalid value as it is.
    return m_remote->put(path, data);
}

QCoro::Task<ApiResult<QVariant>> SystemRepositoryImpl::patch(QString path, QVariant data)
{
    // Same rule as repositoryBodyOrEmptyObject, written out in place.
    return m_remote->patch(path, data.isValid() ? data : QVariant(QVariantMap()));
}

QCoro::Task<ApiResult<QVariant>> SystemRepositoryImpl::delete_(QString path)
{
    return m_remote->delete_(path);
}

QCoro::Task<ApiResult<QVariant>> SystemRepositoryImpl::uploadMultipart(QString path, MultipartForm form)
{
    return m_remote->uploadMultipart(path, form);
}

QCoro::Task<ApiResult<QByteArray>> SystemRepositoryImpl::downloadBytes(QString path, QVariantMap query,
                                                                       FileKind file)
{
    return m_remote->downloadBytes(path, query, file);
}

QCoro::Task<ApiResult<QVariant>> SystemRepositoryImpl::runJob(QString path, QVariant data,
                                                              std::optional<MultipartForm> form, LongJob job)
{
    // An unset form is forwarded too; choosing between data and form is left to the source.
    return m_remote->runJob(std::move(path), std::move(data), std::move(form), std::move(job));
}

// Accepts a map or a list that starts with one. Two maps in a list give the first; a list of 5 and
// a map gives an empty result, because only the first entry is looked at.
QVariantMap SystemRepositoryImpl::asMap(const QVariant &body) const
{
    if (body.typeId() == QMetaType::QVariantMap)
        return systemNormalizeMap(body.toMap());
    if (body.typeId() == QMetaType::QVariantList) {
        const QVariantList list = body.toList();
        if (!list.isEmpty() && list.first().typeId() == QMetaType::QVariantMap)
            return systemNormalizeMap(list.first().toMap());
    }
    return {};
}

QList<QVariantMap> SystemRepositoryImpl::asMapList(QVariant body) const
{
    return systemNormalizeMapList(std::move(body));
}
