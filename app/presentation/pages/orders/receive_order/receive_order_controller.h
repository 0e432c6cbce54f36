#pragma once

#include "presentation/pages/orders/payment_order/payment_order_controller.h"

// One receive order (a receive request): the payment order's life on the
// receive side, with VAT and an optional business card instead of the
// payment method, payable flag and bank details.
class ReceiveOrderController : public PaymentOrderController
{
    Q_OBJECT
public:
    ReceiveOrderController(std::optional<qint64> number, std::optional<QVariantMap> prefill,
                           QObject *parent = nullptr);

    TextController *const vatCtrl;

    bool isPay() const override { return false; }
    int regType() const override { return 38; }
    QString resource() const override { return QStringLiteral("receiveOrders"); }

    // The stored card's file id; none when the order has no card.
    std::optional<QString> businessCardId() const { return m_businessCardId; }
    // The record's own "businessCardFileId", sent back as it came.
    std::optional<qint64> businessCardFileId() const { return m_businessCardFileId; }

    void onClose() override;

    QCoro::Task<void> uploadBusinessCard();
    QCoro::Task<void> viewBusinessCard();
    QCoro::Task<void> deleteBusinessCard();

    QVariantMap payload() const override;

protected:
    QString byIdPath(qint64 id) const override;
    QString createPath() const override;
    QString printPath(qint64 id) const override;
    QString printName(qint64 id) const override;
    void patchExtra(const QVariantMap &record) override;
    QCoro::Task<void> afterLoad() override;
    void clearExtra() override;
    QStringList prefillCurrencyKeys() const override { return {QStringLiteral("cry")}; }

private:
    QCoro::Task<void> loadBusinessCard();
    void setBusinessCard(const std::optional<QVariantMap> &row);

    std::optional<QString> m_businessCardId;
    std::optional<qint64> m_businessCardFileId;
    // A card lookup of an order the form no longer shows writes nothing.
    LatestAnswer m_cardLoad;
};
