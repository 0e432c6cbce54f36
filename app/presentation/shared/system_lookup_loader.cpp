/*
 * Fetches lookup lists from the server and carries their failures to whoever is waiting for them.
 * systemLoadLookups turns each row into an item; on an error it sends the message through the one
 * LookupFailureNotice and returns an empty list. A LookupFailureWatch alive at that moment stores
 * the first message it hears, so a form has to create its watch before starting the loads and read
 * message() after them.
 */
#include "presentation/shared/system_lookup_loader.h"

#include "core/container/get_it.h"
#include "core/json/system_map.h"
#include "domain/repository/system_repository.h"

// The parameters are taken by value because the coroutine still uses toItem after the wait, when a
// caller's temporaries would be gone.
QCoro::Task<QList<DebtorsLookupItem>> systemLoadLookups(QString path,
                                                        std::function<DebtorsLookupItem(const QVariantMap &)> toItem,
                                                        QVariantMap query)
{
    // Held across the wait: the container may be reset meanwhile.
    const std::shared_ptr<SystemRepository> repository = getIt.get<SystemRepository>();
    ApiResult<QVariant> result = co_await repository->getRows(path, query);
    QList<DebtorsLookupItem> items;
    if (result.isFailure()) {
        LookupFailureNotice::instance().report(result.error().messageOr(QStringLiteral("Error")));
        co_return items;
    }
    const QList<QVariantMap> rows = repository->asMapList(std::move(result.value()));
    items.reserve(rows.size());
    for (const QVariantMap &row : rows) {
        DebtorsLookupItem item = toItem(row);
        if (item.id != 0)
            items.append(std::move(item));
    }
    co_return items;
}

QString lookupCurrencySymbol(const QList<DebtorsLookupItem> &items, qint64 id, bool dashForZero)
{
    // The first match wins. With no item for id 7 the result is "7"; id 0 gives "—" or "0"
    // depending on dashForZero, unless an item with id 0 is in the list.
    for (const DebtorsLookupItem &item : items) {
        if (item.id == id)
            return item.label;
    }
    return dashForZero && id == 0 ? QStringLiteral("\u2014") : QString::number(id);
}

LookupFailureNotice &LookupFailureNotice::instance()
{
    static LookupFailureNotice notice;
    return notice;
}

LookupFailureWatch::LookupFailureWatch()
    : m_message(std::make_shared<QString>())
{
    // The lambda holds its own share of the string rather than the watch. The connection has no
    // receiver object to end it, so the destructor has to cut it by its handle.
    m_connection = QObject::connect(&LookupFailureNotice::instance(), &LookupFailureNotice::failed,
                                    [message = m_message](const QString &text) {
                                        if (message->isEmpty())
                                            *message = text;
                                    });
}

LookupFailureWatch::~LookupFailureWatch()
{
    QObject::disconnect(m_connection);
}
