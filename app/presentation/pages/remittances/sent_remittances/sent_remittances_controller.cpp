/*
 * Adds to the shared list controller what the sent register needs: a ready-only filter, a fax
 * number filter, three row actions and a sheet for choosing an agent. Route arguments and the
 * sheet both set the agent and the ready-only flag. A row action travels by its text id from
 * rowActions to runAction, which awaits the matching row method.
 */
#include "presentation/pages/remittances/sent_remittances/sent_remittances_controller.h"

#include "core/json/system_map.h"
#include "core/navigation/route_args.h"
#include "core/navigation/router.h"
#include "core/network/api_endpoints.h"
#include "l10n/app_localizations.h"
#include "presentation/shared/remittances/remittance_chrome.h"
#include "presentation/widgets/fields/text_controller.h"

#include <QPointer>

SentRemittancesController::SentRemittancesController(QObject *parent)
    : RemittListController(parent)
    , m_faxSecondId(new TextController(this))
{
}

void SentRemittancesController::readRouteArguments()
{
    const QVariant raw = Router::instance().rawArguments();
    // Arguments of another type are ignored, so the filters keep their defaults.
    if (raw.typeId() != QMetaType::QVariantMap)
        return;
    const QVariantMap arguments = raw.toMap();
    // The agent is replaced only when the value can be read as an integer.
    if (const auto aid = systemInt(arguments.value(QStringLiteral("agentAid"))))
        m_agentAid = aid;
    // An argument can switch the flag on but not off; a false or absent value leaves it as it was.
    if (RouteArgs(arguments).isTrue(QStringLiteral("readyOnly")))
        m_readyOnly = true;
}

void SentRemittancesController::setReadyOnly(bool on)
{
    // Stores the flag and signals the change; no search is started here.
    m_readyOnly = on;
    emit changed();
}

QVariantMap SentRemittancesController::buildPayload() const
{
    QVariantMap body = commonPayload();
    // The key is sent only when the flag is on, so an unfiltered search has no "readyOnly" at all.
    if (m_readyOnly)
        body.insert(QStringLiteral("readyOnly"), true);
    const QString fax = m_faxSecondId->text().trimmed();
    if (!fax.isEmpty())
        body.insert(QStringLiteral("faxSecondId"), fax);
    return body;
}

QList<RemittRowAction> SentRemittancesController::rowActions(const QVariantMap &row) const
{
    // Every action needs the row's id for its endpoint, so a row without one offers none.
    if (!rowId(row))
        return {};
    const AppLocalizations &t = AppLocalizations::of();
    const QString key = permissionKey();
    // The first text of each entry is the id that runAction compares, so change both together.
    return {
        {QStringLiteral("close"), t.remClose(), key, QStringLiteral("closeRemittance")},
        {QStringLiteral("reopen"), t.remReopen(), key, QStringLiteral("openRemittance")},
        {QStringLiteral("reject"), t.remReject(), key, QStringLiteral("rejectRemittance"), true},
    };
}

QCoro::Task<void> SentRemittancesController::runAction(QString actionId, qint64 id)
{
    if (actionId == QLatin1String("close"))
        co_await closeRow(id);
    else if (actionId == QLatin1String("reopen"))
        co_await reopenRow(id);
    else if (actionId == QLatin1String("reject"))
        co_await rejectRow(id);
}

QCoro::Task<void> SentRemittancesController::closeRow(qint64 id)
{
    const AppLocalizations &t = AppLocalizations::of();
    // Returns the task of statusChange itself, so the caller awaits that one directly.
    return statusChange(ApiEndpoints::remittSendClose(id), t.remCloseConfirm(), t.remClosed());
}

QCoro::Task<void> SentRemittancesController::reopenRow(qint64 id)
{
    const AppLocalizations &t = AppLocalizations::of();
    return statusChange(ApiEndpoints::remittSendReopen(id), t.remReopenConfirm(), t.remReopened());
}

QCoro::Task<void> SentRemittancesController::rejectRow(qint64 id)
{
    const AppLocalizations &t = AppLocalizations::of();
    return statusChange(ApiEndpoints::remittSendReject(id), t.remRejectConfirm(), t.remRejected());
}

QCoro::Task<void> SentRemittancesController::openReadyFaxes()
{
    // The controller may be destroyed while the sheet is open, so it is checked before any member
    // is touched.
    QPointer<SentRemittancesController> self(this);
    const std::optional<qint64> agent = co_await RemittChrome::readyFaxesSheet(AppLocalizations::of());
    // No chosen agent leaves the filters and the list unchanged.
    if (!self || !agent)
        co_return;
    // Both filters are set before search() so that it runs with them.
    m_agentAid = agent;
    m_readyOnly = true;
    emit changed();
    co_await search();
}
