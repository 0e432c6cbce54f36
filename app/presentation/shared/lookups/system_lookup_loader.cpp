/*
 * Fetches lookup rows and carries failures back to the form that asked. A process-wide slot names
 * the watch whose lookups are starting; each load copies it before suspending and later reports
 * through that copy. Two helpers search the resulting lists.
 */
#include "presentation/shared/lookups/system_lookup_loader.h"

#include "core/container/get_it.h"
#include "core/json/system_map.h"
#include "domain/repository/system_repository.h"

#include <utility>

// The parameters are taken by value because a coroutine's reference parameters could dangle once
// it suspends.
QCoro::Task<QList<LookupItem>> systemLoadLookups(QString path,
                                                        std::function<LookupItem(const QVariantMap &)> toItem,
                                                        QVariantMap query)
{
    // Held across the wait: the container may be reset meanwhile.
    const std::shared_ptr<SystemRepository> repository = getIt.get<SystemRepository>();
    // Must be read before the co_await: by the time the answer arrives the slot may name another
    // form's watch or none.
    const LookupFailureSink failures = LookupFailureSink::current();
    ApiResult<QVariant> result = co_await repository->getRows(path, query);
    QList<LookupItem> items;
    if (result.isFailure()) {
        failures.report(result.error().messageOr(QStringLiteral("Error")));
        co_return items;
    }
    const QList<QVariantMap> rows = repository->asMapList(std::move(result.value()));
    items.reserve(rows.size());
    for (const QVariantMap &row : rows) {
        LookupItem item = toItem(row);
        if (item.id != 0)
            items.append(std::move(item));
    }
    co_return items;
}

QString lookupCurrencySymbol(const QList<LookupItem> &items, qint64 id, bool dashForZero)
{
    for (const LookupItem &item : items) {
        if (item.id == id)
            return item.label;
    }
    // With no match, id 7 gives "7". An item that itself has id 0 wins over the dash.
    return dashForZero && id == 0 ? QStringLiteral("\u2014") : QString::number(id);
}

std::optional<LookupItem> findLookupItem(const QList<LookupItem> &items, std::optional<qint64> id)
{
    if (!id)
        return std::nullopt;
    for (const LookupItem &item : items) {
        if (item.id == *id)
            return item;
    }
    return std::nullopt;
}

namespace {
// The watch of the form whose lookups are starting, while they start.
std::shared_ptr<QString> &startingWatch()
{
    // A plain static without a lock, so lookups have to be started from one thread.
    static std::shared_ptr<QString> watch;
    return watch;
}
} // namespace

LookupFailureSink LookupFailureSink::current()
{
    LookupFailureSink sink;
    sink.m_watch = startingWatch();
    return sink;
}

void LookupFailureSink::report(const QString &message) const
{
    // Only the first message is kept, and without a watch the report goes nowhere.
    if (m_watch && m_watch->isEmpty())
        *m_watch = message;
}

// Puts the new watch in the slot and keeps the previous one for the destructor, so a start nested
// in another gives the outer watch back.
LookupFailureSink::Entered::Entered(std::shared_ptr<QString> watch)
    : outer(std::exchange(startingWatch(), std::move(watch)))
{
}

LookupFailureSink::Entered::~Entered()
{
    startingWatch() = std::move(outer);
}

// The message is shared with the sinks, so a lookup that ends after this watch is gone still
// writes to live memory.
LookupFailureWatch::LookupFailureWatch()
    : m_message(std::make_shared<QString>())
{
}

QCoro::Task<void> LookupFailureWatch::starting(const std::function<QCoro::Task<void>()> &start) const
{
    // A task runs up to its first wait when called: its lookups take the
    // sink now.
    LookupFailureSink sink;
    sink.m_watch = m_message;
    return sink.starting(start);
}
