#pragma once

#include "core/async/latest_answer.h"
#include "presentation/shared/write/post_in_doubt.h"
#include "presentation/pages/orders/common/order_form_controller.h"

// One receive order (a receive request): the order on the receive side, with
// VAT and an optional business card.
class ReceiveOrderController : public OrderFormController
{
    Q_OBJECT
public:
    ReceiveOrderController(std::optional<qint64> number, std::optional<QVariantMap> prefill,
                           QObject *parent = nullptr);

    TextController *const vatCtrl;

    // The stored card's file id; none when the order has no card.
    std::optional<QString> businessCardId() const { return m_businessCardId; }
    // The record's own "businessCardFileId", sent back as it came.
    std::optional<qint64> businessCardFileId() const { return m_businessCardFileId; }

    void onClose() override;

    QCoro::Task<void> uploadBusinessCard();
    QCoro::Task<void> viewBusinessCard();
    QCoro::Task<void> deleteBusinessCard();

protected:
    void applySideRecord(const QVariantMap &record) override;
    // The card is looked up before the load counts as done.
    QCoro::Task<void> completeRecord() override;
    void clearSideFields() override;
    QVariantMap body() const override;
    QList<NumberField> numberFields() const override;

private:
    QCoro::Task<void> loadBusinessCard();
    void setBusinessCard(const std::optional<QVariantMap> &row);
    // Settles a lost upload or removal of the card by reading it again.
    PostInDoubt::LookUp businessCardLookUp(qint64 orderId, bool removing);

    std::optional<QString> m_businessCardId;
    std::optional<qint64> m_businessCardFileId;
    // A card lookup of an order the form no longer shows writes nothing.
    LatestAnswer m_cardLoad;
};
