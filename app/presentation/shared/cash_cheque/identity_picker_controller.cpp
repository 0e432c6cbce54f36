/*
 * Runs the payer/receiver search on the server and feeds the answer to a list model. search()
 * starts a load, the model calls back into _find() for the request, and rowsOf() turns the body
 * into rows. The model's stateChanged is passed on as changed.
 */
#include "presentation/shared/cash_cheque/identity_picker_controller.h"

#include "core/json/system_map.h"
#include "domain/repository/system_repository.h"
#include "presentation/shared/connection/server_connection.h"
#include "presentation/widgets/fields/text_controller.h"

IdentityPickerController::IdentityPickerController(QObject *parent)
    : QObject(parent)
    , m_search(new TextController(this))
    , m_list(new ServerListModel([this] { return _find(); }, QStringLiteral("Error"), this))
{
    connect(m_list, &ServerListModel::stateChanged, this, &IdentityPickerController::changed);
}

QList<QVariantMap> IdentityPickerController::rowsOf(const QVariant &body)
{
    QList<QVariantMap> rows = systemNormalizeMapList(body);
    if (!rows.isEmpty())
        return rows;
    const QVariantMap map = ServerConnection::system()->asMap(body);
    // The first key present decides, even when its list is empty: with "items" empty and "rows"
    // filled, the answer has no rows.
    for (const char *key : {"items", "rows"}) {
        const QString name = QString::fromLatin1(key);
        if (map.contains(name))
            return systemNormalizeMapList(map.value(name));
    }
    return {};
}

QCoro::Task<ListAnswer> IdentityPickerController::_find() const
{
    QVariantMap query{{QStringLiteral("page"), 1}, {QStringLiteral("limit"), 80}};
    // A blank search, such as three spaces, trims to empty and sends no "q"; the request then
    // carries only the page and the limit.
    const QString q = m_search->text().trimmed();
    if (!q.isEmpty())
        query.insert(QStringLiteral("q"), q);
    const std::shared_ptr<SystemRepository> repository = ServerConnection::system();
    const QString path = QStringLiteral("/pay-receiv-identities");
    QCoro::Task<ApiResult<QVariant>> reading = repository->getList(path, query);
    ApiResult<QVariant> result = co_await std::move(reading);
    co_return ServerListModel::answerOf(std::move(result), &IdentityPickerController::rowsOf);
}

QCoro::Task<void> IdentityPickerController::search()
{
    // A newer search answers for this one.
    return m_list->load();
}
