/*
 * Adapts the shared list controller to the TT register by renaming one search filter and offering
 * a single row action, which goes from rowActions through runAction to payRow.
 */
#include "presentation/pages/remittances/tt_remittances/tt_remittances_controller.h"

#include "core/network/api_endpoints.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/remittances/common/remitt_pay_sheets.h"
#include "presentation/widgets/fields/text_controller.h"

QVariantMap TtRemittancesController::buildPayload() const
{
    QVariantMap body = commonPayload();
    // This register's server reads the beneficiary as "benefName".
    const QString beneficiary = m_beneficiary->text().trimmed();
    if (!beneficiary.isEmpty()) {
        // The common key goes out first, so the body never carries the beneficiary under both
        // names.
        body.remove(QStringLiteral("beneficiary"));
        body.insert(QStringLiteral("benefName"), beneficiary);
    }
    return body;
}

QList<RemittRowAction> TtRemittancesController::rowActions(const QVariantMap &row) const
{
    // Paying needs the row's id, so a row without one offers no action.
    if (!rowId(row))
        return {};
    return {{QStringLiteral("pay"), AppLocalizations::of().remPay(), permissionKey(), QStringLiteral("update")}};
}

QCoro::Task<void> TtRemittancesController::runAction(QString actionId, qint64 id)
{
    // Any other id is ignored.
    if (actionId == QLatin1String("pay"))
        co_await payRow(id);
}

QCoro::Task<void> TtRemittancesController::payRow(qint64 id)
{
    return remittPayOut(this, id, ApiEndpoints::remittSendTtPay(id), ApiEndpoints::remittSendTtPayment(id));
}
