#pragma once

#include "presentation/pages/orders/common/order_form_controller.h"

// One payment order (a pay request): the order with the beneficiary's city
// and address, the preferred payment method, the payable flag and the bank
// details.
class PaymentOrderController : public OrderFormController
{
    Q_OBJECT
public:
    PaymentOrderController(std::optional<qint64> number, std::optional<QVariantMap> prefill,
                           QObject *parent = nullptr);

    TextController *const beneficiaryCityCtrl;
    TextController *const beneficiaryAddressCtrl;
    TextController *const bankNameCtrl;
    TextController *const bankAcNoCtrl;
    TextController *const bankAcHolderCtrl;
    TextController *const bankSwiftCtrl;

    // The preferred payment methods offered, and how each reads.
    static QList<int> orderPayMethods() { return {0, 1, 2}; }
    static QString orderPayMethodLabel(int method);

    int preferredPayment() const { return m_preferredPayment; }
    bool isPayable() const { return m_isPayable; }
    void setPreferredPayment(int method);
    void setIsPayable(bool value);

protected:
    void applySideRecord(const QVariantMap &record) override;
    void clearSideFields() override;
    QVariantMap sideDraftValues() const override;
    void restoreSideDraftValues(const QVariantMap &values) override;
    QStringList prefillCurrencyKeys() const override { return {QStringLiteral("cry"), QStringLiteral("currencyId")}; }
    QVariantMap body() const override;

private:
    QList<TextController *> paymentBoxes() const;

    int m_preferredPayment = 0;
    bool m_isPayable = true;
};
