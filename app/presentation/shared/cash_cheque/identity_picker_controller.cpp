#include "presentation/shared/cash_cheque/identity_picker_controller.h"

#include "core/json/system_map.h"
#include "domain/repository/system_repository.h"
#include "presentation/shared/exchange/exchange_scope.h"
#include "presentation/widgets/text_controller.h"

#include <QPointer>

IdentityPickerController::IdentityPickerController(QObject *parent)
    : QObject(parent)
    , m_search(new TextController(this))
{
}

QList<QVariantMap> IdentityPickerController::rowsOf(const QVariant &body)
{
    QList<QVariantMap> rows = systemNormalizeMapList(body);
    if (!rows.isEmpty())
        return rows;
    const QVariantMap map = ExchangeScope::system()->asMap(body);
    for (const char *key : {"items", "rows"}) {
        const QString name = QString::fromLatin1(key);
        if (map.contains(name))
            return systemNormalizeMapList(map.value(name));
    }
    return {};
}

QCoro::Task<void> IdentityPickerController::search()
{
    QPointer<IdentityPickerController> self(this);
    const auto ticket = m_latest.next();
    m_busy = true;
    m_error.clear();
    emit changed();
    QVariantMap query{{QStringLiteral("page"), 1}, {QStringLiteral("limit"), 80}};
    const QString q = m_search->text().trimmed();
    if (!q.isEmpty())
        query.insert(QStringLiteral("q"), q);
    const std::shared_ptr<SystemRepository> repository = ExchangeScope::system();
    const QString path = QStringLiteral("/pay-receiv-identities");
    const ApiResult<QVariant> result = co_await repository->get(path, query);
    // A newer search answers for this one.
    if (!self || !m_latest.isLatest(ticket))
        co_return;
    if (result.isFailure()) {
        m_error = result.error().messageOr(QStringLiteral("Error"));
        m_rows.clear();
    } else {
        m_rows = rowsOf(result.value());
    }
    m_busy = false;
    emit changed();
}
