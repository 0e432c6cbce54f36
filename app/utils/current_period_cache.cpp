#include "utils/current_period_cache.h"

#include "core/container/get_it.h"
#include "core/json/system_map.h"
#include "domain/repository/system_repository.h"

QCoro::Task<qint64> CurrentPeriodCache::resolve()
{
    if (m_value)
        co_return *m_value;
    QCoro::Task<qint64> run = m_run.join(&CurrentPeriodCache::fetch);
    co_return co_await settle(std::move(run));
}

QCoro::Task<qint64> CurrentPeriodCache::refresh()
{
    m_value.reset();
    QCoro::Task<qint64> run = m_run.restart(&CurrentPeriodCache::fetch);
    co_return co_await settle(std::move(run));
}

QCoro::Task<qint64> CurrentPeriodCache::settle(QCoro::Task<qint64> run)
{
    const qint64 id = co_await std::move(run);
    // The cache outlives every page; a refresh started meanwhile answers for
    // this run too, so whatever arrives here is the newest answer.
    m_value = id;
    co_return id;
}

QCoro::Task<qint64> CurrentPeriodCache::fetch()
{
    // Held across the wait: the container may be reset meanwhile (tests).
    const std::shared_ptr<SystemRepository> repository = getIt.get<SystemRepository>();
    const QString path = QStringLiteral("/periods");
    const ApiResult<QVariant> result = co_await repository->getRows(path);
    if (result.isFailure())
        co_return 1;
    co_return fromRows(repository->asMapList(result.value()));
}

bool CurrentPeriodCache::isOpen(const QVariantMap &row)
{
    // systemInt cuts numbers to their integer part and reads text only as a
    // whole number ("0.0" does not count); null and a missing key give none.
    return systemInt(row.value(QStringLiteral("status"))) == 0;
}

qint64 CurrentPeriodCache::fromRows(const QList<QVariantMap> &rows)
{
    for (const QVariantMap &row : rows) {
        if (isOpen(row))
            return systemInt(row.value(QStringLiteral("id"))).value_or(1);
    }
    return 1;
}
