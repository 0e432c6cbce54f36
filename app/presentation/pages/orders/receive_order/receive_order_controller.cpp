#include "presentation/pages/orders/receive_order/receive_order_controller.h"

#include "core/json/system_map.h"
#include "core/network/api_endpoints.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/orders/common/order_scans.h"
#include "presentation/shared/exchange/exchange_scope.h"
#include "presentation/shared/remittances/remittances_shared.h"
#include "presentation/shared/trades/trades_shared.h"
#include "presentation/widgets/fields/text_controller.h"
#include "presentation/widgets/utils.h"

#include <QPointer>

namespace {
QVariant receiveOrderNullable(std::optional<qint64> value)
{
    return value ? QVariant(*value) : QVariant::fromValue(nullptr);
}
} // namespace

ReceiveOrderController::ReceiveOrderController(std::optional<qint64> number, std::optional<QVariantMap> prefill,
                                               QObject *parent)
    : PaymentOrderController(number, std::move(prefill), parent)
    , vatCtrl(new TextController(this))
{
}

QString ReceiveOrderController::byIdPath(qint64 id) const
{
    return ApiEndpoints::receiveRequestById(id);
}

QString ReceiveOrderController::createPath() const
{
    return QStringLiteral("/receive-requests");
}

QString ReceiveOrderController::printPath(qint64 id) const
{
    return ApiEndpoints::receiveRequestPrint(id);
}

QString ReceiveOrderController::printName(qint64 id) const
{
    return QStringLiteral("receive_order_") + QString::number(id);
}

void ReceiveOrderController::onClose()
{
    PaymentOrderController::onClose();
    m_cardLoad.invalidate();
}

void ReceiveOrderController::patchExtra(const QVariantMap &record)
{
    const QVariant vat = systemNum(record.value(QStringLiteral("vat")));
    vatCtrl->setText(tradeNumText(vat.isValid() ? std::optional<double>(vat.toDouble()) : std::nullopt));
    m_businessCardFileId = systemInt(record.value(QStringLiteral("businessCardFileId")));
}

QCoro::Task<void> ReceiveOrderController::afterLoad()
{
    return loadBusinessCard();
}

void ReceiveOrderController::clearExtra()
{
    m_cardLoad.invalidate();
    vatCtrl->clear();
    m_businessCardId.reset();
    m_businessCardFileId.reset();
}

void ReceiveOrderController::setBusinessCard(const std::optional<QVariantMap> &row)
{
    m_businessCardId = row ? std::optional<QString>(OrderBusinessCard::cardId(*row)) : std::nullopt;
    if (m_businessCardId && m_businessCardId->isEmpty())
        m_businessCardId.reset();
    touch();
}

QCoro::Task<void> ReceiveOrderController::loadBusinessCard()
{
    QPointer<ReceiveOrderController> self(this);
    const LatestAnswer::Ticket ticket = m_cardLoad.next();
    m_businessCardId.reset();
    if (!m_id)
        co_return;
    QCoro::Task<std::optional<QVariantMap>> lookup = OrderBusinessCard::load(*m_id);
    const std::optional<QVariantMap> row = co_await std::move(lookup);
    if (!self || !m_cardLoad.isLatest(ticket))
        co_return;
    setBusinessCard(row);
}

QCoro::Task<void> ReceiveOrderController::uploadBusinessCard()
{
    QPointer<ReceiveOrderController> self(this);
    if (!m_id) {
        Utils::showSnackBar(AppLocalizations::of().bkVoucherNo(), SnackBarType::error);
        co_return;
    }
    const qint64 orderId = *m_id;
    const LatestAnswer::Ticket ticket = m_cardLoad.next();
    QCoro::Task<std::optional<QVariantMap>> upload = OrderBusinessCard::upload(m_businessCardId, orderId);
    const std::optional<QVariantMap> row = co_await std::move(upload);
    // Another order on the form by now: its card is not this one.
    if (!self || !row || !m_cardLoad.isLatest(ticket))
        co_return;
    setBusinessCard(row);
}

QCoro::Task<void> ReceiveOrderController::viewBusinessCard()
{
    if (!m_businessCardId)
        co_return;
    QCoro::Task<void> viewing = OrderBusinessCard::view(*m_businessCardId);
    co_await std::move(viewing);
}

QCoro::Task<void> ReceiveOrderController::deleteBusinessCard()
{
    QPointer<ReceiveOrderController> self(this);
    if (!m_businessCardId)
        co_return;
    const LatestAnswer::Ticket ticket = m_cardLoad.next();
    QCoro::Task<bool> removal = OrderBusinessCard::remove(*m_businessCardId);
    const bool removed = co_await std::move(removal);
    if (!self || !removed || !m_cardLoad.isLatest(ticket))
        co_return;
    setBusinessCard(std::nullopt);
}

QVariantMap ReceiveOrderController::payload() const
{
    QVariantList referred;
    for (qint64 user : m_referToUserIds)
        referred << user;
    const QVariant cry = receiveOrderNullable(m_currencyId);
    return {
        {QStringLiteral("period"), 1},
        {QStringLiteral("brid"), ExchangeScope::brid()},
        {QStringLiteral("refrence"), referenceCtrl->text().trimmed()},
        {QStringLiteral("onAccoutAid"), receiveOrderNullable(m_accountId)},
        {QStringLiteral("beneficiary"), beneficiaryCtrl->text().trimmed()},
        {QStringLiteral("amount"), amount()},
        {QStringLiteral("cry"), cry},
        {QStringLiteral("remark"), remarkCtrl->text().trimmed()},
        {QStringLiteral("remarkSecret"), remarkSecretCtrl->text().trimmed()},
        {QStringLiteral("cashId"), 0},
        {QStringLiteral("valueDate"), m_valueDate},
        {QStringLiteral("valueDateShow"), displayDate(m_valueDate)},
        {QStringLiteral("isOwner"), 0},
        {QStringLiteral("identityId"), 0},
        {QStringLiteral("dateShow"), displayDate(m_date)},
        {QStringLiteral("date"), m_date},
        {QStringLiteral("time"), m_time},
        {QStringLiteral("commission"), remReadNumber(commissionCtrl->text())},
        {QStringLiteral("vat"), remReadNumber(vatCtrl->text())},
        {QStringLiteral("revenue"), 0},
        {QStringLiteral("revenueCry"), cry},
        {QStringLiteral("suggestedAccAid"), receiveOrderNullable(m_suggestedAccountId)},
        {QStringLiteral("businessCardFileId"), receiveOrderNullable(m_businessCardFileId)},
        {QStringLiteral("referToUserIds"), referred},
    };
}
