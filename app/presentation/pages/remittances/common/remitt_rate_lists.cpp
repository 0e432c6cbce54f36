/*
 * Supplies the search filters, row actions and page parameters for two registers: rates still
 * awaited, and batches of applied rates. Each controller turns its filters into the search body
 * through buildPayload(), while the two functions at the end describe the extra controls that a
 * list page builds around it. Rows are opened or deleted by record id, and after a batch is
 * deleted the register searches again so the list matches the server.
 */
#include "presentation/pages/remittances/common/remitt_rate_lists.h"

#include "core/error_hooks.h"
#include "core/json/system_map.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/remittances/common/remittance_rates_actions.h"
#include "presentation/shared/connection/server_connection.h"
#include "presentation/shared/register/register_header.h"
#include "presentation/shared/remittances/remittances_shared.h"
#include "presentation/widgets/fields/system_switch_tile.h"
#include "presentation/widgets/fields/system_text_field.h"
#include "presentation/widgets/fields/text_controller.h"
#include "presentation/widgets/utils.h"

#include <QPointer>
#include <QToolButton>

// Unlike rangePayload() this sends no dates: the body holds brid, plus the agent when one is
// chosen.
QVariantMap RemittAwaitingRatesController::buildPayload() const
{
    QVariantMap body{{QStringLiteral("brid"), ServerConnection::brid()}};
    if (m_agentAid)
        body.insert(QStringLiteral("agent_Aid"), *m_agentAid);
    return body;
}

QCoro::Task<void> RemittAwaitingRatesController::applyRates()
{
    return openApplyExchangeRatesSheet(this, receivedSide());
}

RemittRateBatchesController::RemittRateBatchesController(QObject *parent)
    : RemittListController(parent)
    , m_listNo(new TextController(this))
    , m_remitNo(new TextController(this))
{
}

// Emits changed so that views follow the switch; no search starts here, and the value takes effect
// when the next payload is built.
void RemittRateBatchesController::setNeedRebuyOnly(bool on)
{
    m_needRebuyOnly = on;
    emit changed();
}

QVariantMap RemittRateBatchesController::buildPayload() const
{
    QVariantMap body = rangePayload();
    // Any whole number counts here, 0 and negatives included.
    if (const auto no = wholeNumber(m_listNo->text()))
        body.insert(QStringLiteral("listNo"), *no);
    // Each number is added on its own: 12 as the list number with the other field blank sends
    // listNo 12 and no remitNo. Text that is not a whole number adds no key, so it does not narrow
    // the search.
    if (const auto no = wholeNumber(m_remitNo->text()))
        body.insert(QStringLiteral("remitNo"), *no);
    // When off, the key is left out rather than sent as false.
    if (m_needRebuyOnly)
        body.insert(QStringLiteral("needRebuyOnly"), true);
    return body;
}

// Narrower than the base, which falls back to "number". A row that has only a number yields no id
// here, so it offers no delete button and does not open.
std::optional<qint64> RemittRateBatchesController::rowId(const QVariantMap &row) const
{
    return systemInt(row.value(QStringLiteral("id")));
}

QList<RemittRowAction> RemittRateBatchesController::rowActions(const QVariantMap &row) const
{
    if (!rowId(row))
        return {};
    // The empty resource and action mean that no permission hides or dims the button; the final
    // true marks it as dangerous.
    return {{QStringLiteral("deleteBatch"), AppLocalizations::of().remDeleteBatch(), {}, {}, true}};
}

QCoro::Task<void> RemittRateBatchesController::openRow(QVariantMap row)
{
    const auto id = rowId(row);
    if (!id)
        co_return;
    // The detail sheet may report a deletion after the register has closed, so the callback holds
    // a guarded pointer and then does nothing.
    QPointer<RemittListController> self(this);
    // Named first: a temporary inside the co_await would be destroyed twice.
    std::function<void()> onDeleted = [self] {
        if (self)
            fireAndForget(self->search());
    };
    auto sheet = openRatesBatchDetailSheet(*id, receivedSide(), std::move(onDeleted));
    co_await std::move(sheet);
}

// Ids other than deleteBatch are ignored.
QCoro::Task<void> RemittRateBatchesController::runAction(QString actionId, qint64 id)
{
    if (actionId == QLatin1String("deleteBatch"))
        co_await deleteBatch(id);
}

QCoro::Task<void> RemittRateBatchesController::deleteBatch(qint64 id)
{
    QPointer<RemittRateBatchesController> self(this);
    const AppLocalizations &t = AppLocalizations::of();
    QCoro::Task<bool> deleting =
        RemittScope::confirmAndDelete(this, t.remDeleteBatch(), t.remDeleteBatchConfirm(), batchPath(id),
                                      t.remBatchDeleted(), [this] { return WritePath::shownAfter(search()); });
    const bool deleted = co_await std::move(deleting);
    // The register can close while the deletion is awaited, so the guard is tested before the new
    // search starts.
    if (self && deleted)
        fireAndForget(search());
}

RemittListBodyParams remittAwaitingRatesParams(RemittAwaitingRatesController *controller, QString title,
                                               QString createCaption)
{
    RemittListBodyParams params;
    params.controller = controller;
    params.title = std::move(title);
    params.createCaption = std::move(createCaption);
    // The page passes its controller back as the base type. The cast holds because this same
    // function set params.controller, so the two must stay paired.
    params.toolbarActions = [](RemittListController *base) -> QList<QWidget *> {
        QToolButton *apply = registerHeaderButton(QStringLiteral("playlist_add_check"), AppLocalizations::of().remApplyRates(),
                                             QStringLiteral("remittApplyRates"));
        QPointer<RemittAwaitingRatesController> c = static_cast<RemittAwaitingRatesController *>(base);
        // The button is the connection's context, so the connection ends with it; the guarded
        // pointer covers the other case, a controller that goes first.
        QObject::connect(apply, &QToolButton::clicked, apply, [c] {
            if (c)
                fireAndForget(c->applyRates());
        });
        return {apply};
    };
    return params;
}

RemittListBodyParams remittRateBatchesParams(RemittRateBatchesController *controller, QString title)
{
    RemittListBodyParams params;
    params.controller = controller;
    params.title = std::move(title);
    // The same pairing of controller and cast applies here. The fields work on the controller's
    // own text controllers, so typed values reach buildPayload() without further wiring.
    params.extraFilters = [](RemittListController *base) -> QList<QWidget *> {
        const AppLocalizations &l = AppLocalizations::of();
        auto *c = static_cast<RemittRateBatchesController *>(base);
        SystemTextField::Options number;
        number.keyboardType = SystemTextField::KeyboardType::number;
        number.textDirection = Qt::LeftToRight;
        // The switch callback captures the controller as a plain pointer, so the controller must
        // outlive this tile.
        return {new SystemTextField(l.remListNo(), c->listNoController(), number),
                new SystemTextField(l.remRemitId(), c->remitNoController(), number),
                new SystemSwitchTile(l.remNeedRebuyOnly(), c->needRebuyOnly(), [c](bool on) { c->setNeedRebuyOnly(on); })};
    };
    return params;
}
