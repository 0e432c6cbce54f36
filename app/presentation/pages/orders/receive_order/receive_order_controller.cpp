/*
 * Adds VAT and a business card to the shared order form. The card is held as a file id, which
 * changes after a lookup, an upload, a removal, or the check that settles a write in doubt.
 * Lookup, upload and removal each take a ticket from m_cardLoad before they wait, and an answer
 * whose ticket is no longer the latest is dropped, so a slow reply cannot put one order's card on
 * another. Found rows reach the form through setBusinessCard, which also notifies.
 */
#include "presentation/pages/orders/receive_order/receive_order_controller.h"

#include "core/json/system_map.h"
#include "core/network/api_endpoints.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/orders/common/order_scans.h"
#include "presentation/shared/register/voucher_types.h"
#include "presentation/shared/remittances/remittances_shared.h"
#include "presentation/shared/trades/trades_shared.h"
#include "presentation/widgets/fields/text_controller.h"
#include "presentation/widgets/utils.h"

#include <QPointer>

ReceiveOrderController::ReceiveOrderController(std::optional<qint64> number, std::optional<QVariantMap> prefill,
                                               QObject *parent)
    : OrderFormController(orderKind(VoucherTypes::receiveOrder, QStringLiteral("receiveOrders"),
                                    QStringLiteral("/receive-requests"), &ApiEndpoints::receiveRequestById,
                                    QStringLiteral("ReceiveOrderForm")),
                          false, number, std::move(prefill), parent)
    , vatCtrl(new TextController(this))
{
}

void ReceiveOrderController::onClose()
{
    // Card answers still on their way are made stale before the base class closes.
    m_cardLoad.invalidate();
    OrderFormController::onClose();
}

void ReceiveOrderController::applySideRecord(const QVariantMap &record)
{
    vatCtrl->setText(tradeNumTextOfServer(record.value(QStringLiteral("vat"))));
    m_businessCardFileId = systemInt(record.value(QStringLiteral("businessCardFileId")));
}

QCoro::Task<void> ReceiveOrderController::completeRecord()
{
    return loadBusinessCard();
}

void ReceiveOrderController::clearSideFields()
{
    // Without this, a lookup begun for the previous order could fill the card in again after the
    // form was cleared.
    m_cardLoad.invalidate();
    vatCtrl->clear();
    m_businessCardId.reset();
    m_businessCardFileId.reset();
}

void ReceiveOrderController::setBusinessCard(const std::optional<QVariantMap> &row)
{
    m_businessCardId = row ? std::optional<QString>(OrderBusinessCard::cardId(*row)) : std::nullopt;
    // An empty card id counts as no card, so m_businessCardId holds either a non-empty id or
    // nothing, and the other methods need to test only for presence.
    if (m_businessCardId && m_businessCardId->isEmpty())
        m_businessCardId.reset();
    notify();
}

QCoro::Task<void> ReceiveOrderController::loadBusinessCard()
{
    QPointer<ReceiveOrderController> self(this);
    // The ticket is taken and the old card dropped before the id is tested, so a form without an
    // id shows no card and also ends any earlier lookup.
    const LatestAnswer::Ticket ticket = m_cardLoad.next();
    m_businessCardId.reset();
    if (!id())
        co_return;
    QCoro::Task<std::optional<QVariantMap>> lookup = OrderBusinessCard::load(*id());
    const std::optional<QVariantMap> row = co_await std::move(lookup);
    // The controller may have been deleted during the wait, so self is tested before any member is
    // touched.
    if (!self || !m_cardLoad.isLatest(ticket))
        co_return;
    setBusinessCard(row);
}

QCoro::Task<void> ReceiveOrderController::uploadBusinessCard()
{
    QPointer<ReceiveOrderController> self(this);
    if (!id()) {
        Utils::showSnackBar(AppLocalizations::of().bkVoucherNo(), SnackBarType::error);
        co_return;
    }
    const qint64 orderId = *id();
    const LatestAnswer::Ticket ticket = m_cardLoad.next();
    // Both lookups are built before the wait, so each holds the card id from before the upload.
    QCoro::Task<std::optional<QVariantMap>> upload =
        OrderBusinessCard::upload(this, m_businessCardId, orderId, businessCardLookUp(orderId, false),
                                  businessCardLookUp(orderId, true));
    const std::optional<QVariantMap> row = co_await std::move(upload);
    // Another order on the form by now: its card is not this one.
    if (!self || !row || !m_cardLoad.isLatest(ticket))
        co_return;
    setBusinessCard(row);
}

PostInDoubt::LookUp ReceiveOrderController::businessCardLookUp(qint64 orderId, bool removing)
{
    // The card the form shows when the write leaves; what the server holds is shown after.
    const QPointer<ReceiveOrderController> self(this);
    auto show = [self, orderId](const std::optional<QVariantMap> &row) {
        // The id test keeps the answer off another order's form. The new ticket then makes a
        // waiting upload, removal or lookup stale, so it cannot overwrite what was just read.
        if (self && self->id() == orderId) {
            (void)self->m_cardLoad.next();
            self->setBusinessCard(row);
        }
    };
    return [orderId, before = m_businessCardId, removing, show] {
        return OrderBusinessCard::lookUp(orderId, before, removing, show);
    };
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
    QCoro::Task<bool> removal =
        OrderBusinessCard::remove(this, *m_businessCardId, businessCardLookUp(id().value_or(0), true));
    const bool removed = co_await std::move(removal);
    // When the removal reports false, the card stays on the form as it was.
    if (!self || !removed || !m_cardLoad.isLatest(ticket))
        co_return;
    setBusinessCard(std::nullopt);
}

QList<VoucherFormController::NumberField> ReceiveOrderController::numberFields() const
{
    QList<NumberField> fields = OrderFormController::numberFields();
    // VAT joins the base class's number fields, at the end of their list.
    fields.append({AppLocalizations::of().ordVat(), vatCtrl});
    return fields;
}

QVariantMap ReceiveOrderController::body() const
{
    QVariantMap body = sharedBody();
    body.insert(QStringLiteral("vat"), readAmount(vatCtrl->text()));
    // The key is sent either way: without an id its value holds nullptr, which Qt's JSON
    // conversion writes as null instead of leaving the key out.
    body.insert(QStringLiteral("businessCardFileId"),
                m_businessCardFileId ? QVariant(*m_businessCardFileId) : QVariant::fromValue(nullptr));
    return body;
}
