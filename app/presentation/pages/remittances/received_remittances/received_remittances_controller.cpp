/*
 * Drives the received remittances register: it builds the search body, offers the row menu and
 * carries out the chosen action. The action ids written in rowActions are the strings that
 * runAction compares, so both must change together. Closing, reopening, rejecting and unrejecting
 * go through statusChange with their own address and texts, while paying goes through
 * remittPayOut.
 */
#include "presentation/pages/remittances/received_remittances/received_remittances_controller.h"

#include "core/network/api_endpoints.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/remittances/common/remitt_pay_sheets.h"

void ReceivedRemittancesController::setUnexecutedOnly(bool on)
{
    m_unexecutedOnly = on;
    emit changed();
}

QVariantMap ReceivedRemittancesController::buildPayload() const
{
    QVariantMap body = commonPayload();
    // The key is sent only when the filter is on; otherwise the body is just what commonPayload()
    // returns.
    if (m_unexecutedOnly)
        body.insert(QStringLiteral("unexecutedOnly"), true);
    return body;
}

QList<RemittRowAction> ReceivedRemittancesController::rowActions(const QVariantMap &row) const
{
    if (!rowId(row))
        return {};
    const AppLocalizations &t = AppLocalizations::of();
    const QString key = permissionKey();
    // A row with an id gets all five entries whatever its state, since its status is not looked at
    // here. Each entry carries this page's permission key and its own action name.
    return {
        {QStringLiteral("pay"), t.remPay(), key, QStringLiteral("update")},
        {QStringLiteral("close"), t.remClose(), key, QStringLiteral("closeRemittance")},
        {QStringLiteral("reopen"), t.remReopen(), key, QStringLiteral("openRemittance")},
        {QStringLiteral("reject"), t.remReject(), key, QStringLiteral("rejectRemittance"), true},
        {QStringLiteral("unreject"), t.remUnreject(), key, QStringLiteral("unrejectRemittance")},
    };
}

QCoro::Task<void> ReceivedRemittancesController::runAction(QString actionId, qint64 id)
{
    // An action id that matches no branch ends the coroutine without any request.
    if (actionId == QLatin1String("pay"))
        co_await payRow(id);
    else if (actionId == QLatin1String("close"))
        co_await closeRow(id);
    else if (actionId == QLatin1String("reopen"))
        co_await reopenRow(id);
    else if (actionId == QLatin1String("reject"))
        co_await rejectRow(id);
    else if (actionId == QLatin1String("unreject"))
        co_await unrejectRow(id);
}

QCoro::Task<void> ReceivedRemittancesController::closeRow(qint64 id)
{
    const AppLocalizations &t = AppLocalizations::of();
    return statusChange(ApiEndpoints::remittReceiveClose(id), t.remCloseConfirm(), t.remClosed());
}

QCoro::Task<void> ReceivedRemittancesController::reopenRow(qint64 id)
{
    const AppLocalizations &t = AppLocalizations::of();
    return statusChange(ApiEndpoints::remittReceiveReopen(id), t.remReopenConfirm(), t.remReopened());
}

QCoro::Task<void> ReceivedRemittancesController::rejectRow(qint64 id)
{
    const AppLocalizations &t = AppLocalizations::of();
    return statusChange(ApiEndpoints::remittReceiveReject(id), t.remRejectConfirm(), t.remRejected());
}

QCoro::Task<void> ReceivedRemittancesController::unrejectRow(qint64 id)
{
    const AppLocalizations &t = AppLocalizations::of();
    // The empty last argument stands where the other three status changes pass their done text.
    return statusChange(ApiEndpoints::remittReceiveUnreject(id), t.remUnrejectConfirm(), {});
}

QCoro::Task<void> ReceivedRemittancesController::payRow(qint64 id)
{
    return remittPayOut(this, id, ApiEndpoints::remittReceivePay(id), ApiEndpoints::remittReceivePayment(id));
}
