/*
 * Drives a list of rate batches for received remittances. buildPayload turns the list number, the
 * remittance number and the need-rebuy switch into the search body, and a row that carries an id
 * can be opened or deleted. Opening shows the batch detail sheet, which gets a callback that
 * searches again; deleting goes through the shared _deleteBatch with the receive-side address.
 */
#include "presentation/pages/remittances/received_rates_remittances/received_rates_remittances_controller.h"

#include "core/error_hooks.h"
#include "core/json/system_map.h"
#include "core/network/api_endpoints.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/remittances/common/remittance_rates_actions.h"
#include "presentation/widgets/text_controller.h"

#include <QPointer>

ReceivedRatesRemittancesController::ReceivedRatesRemittancesController(QObject *parent)
    : RemittListController(parent)
    , m_listNo(new TextController(this))
    , m_remitNo(new TextController(this))
{
}

void ReceivedRatesRemittancesController::setNeedRebuyOnly(bool on)
{
    m_needRebuyOnly = on;
    emit changed();
}

QVariantMap ReceivedRatesRemittancesController::buildPayload() const
{
    return _batchPayload(m_listNo, m_remitNo, m_needRebuyOnly);
}

std::optional<qint64> ReceivedRatesRemittancesController::rowId(const QVariantMap &row) const
{
    return systemInt(row.value(QStringLiteral("id")));
}

QList<RemittRowAction> ReceivedRatesRemittancesController::rowActions(const QVariantMap &row) const
{
    // A row without a readable id gets no menu, because the delete address is built from that id.
    if (!rowId(row))
        return {};
    return {{QStringLiteral("deleteBatch"), AppLocalizations::of().remDeleteBatch(), {}, {}, true}};
}

QCoro::Task<void> ReceivedRatesRemittancesController::openRow(QVariantMap row)
{
    const auto id = rowId(row);
    if (!id)
        co_return;
    // The callback may run after this controller is gone, so it holds a guarded pointer and then
    // skips the search.
    QPointer<RemittListController> self(this);
    co_await openRatesBatchDetailSheet(*id, true, [self] {
        if (self)
            fireAndForget(self->search());
    });
}

QCoro::Task<void> ReceivedRatesRemittancesController::_runAction(QString actionId, qint64 id)
{
    if (actionId == QLatin1String("deleteBatch"))
        co_await deleteBatch(id);
}

QCoro::Task<void> ReceivedRatesRemittancesController::deleteBatch(qint64 id)
{
    return _deleteBatch(ApiEndpoints::remittReceiveRateById(id));
}
