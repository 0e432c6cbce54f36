/*
 * Adds the payment side to the shared order form: six text boxes, a preferred payment method and a
 * payable flag. A server record fills them through applySideRecord, and body writes them over the
 * shared order fields. A draft takes the method and the flag through sideDraftValues and gets them
 * back through restoreSideDraftValues. clearSideFields returns everything to the state of a new
 * form.
 */
#include "presentation/pages/orders/payment_order/payment_order_controller.h"

#include "core/json/system_map.h"
#include "core/network/api_endpoints.h"
#include "l10n/app_localizations.h"
#include "presentation/shared/register/voucher_types.h"
#include "presentation/widgets/fields/text_controller.h"

// The boxes are children of the controller, so Qt deletes them with it. The bare true stands where
// the receive order passes false.
PaymentOrderController::PaymentOrderController(std::optional<qint64> number, std::optional<QVariantMap> prefill,
                                               QObject *parent)
    : OrderFormController(orderKind(VoucherTypes::paymentOrder, QStringLiteral("paymentOrders"),
                                    QStringLiteral("/pay-requests"), &ApiEndpoints::payRequestById,
                                    QStringLiteral("PaymentOrderForm")),
                          true, number, std::move(prefill), parent)
    , beneficiaryCityCtrl(new TextController(this))
    , beneficiaryAddressCtrl(new TextController(this))
    , bankNameCtrl(new TextController(this))
    , bankAcNoCtrl(new TextController(this))
    , bankAcHolderCtrl(new TextController(this))
    , bankSwiftCtrl(new TextController(this))
{
}

// Any number other than 1 and 2 gets the last text, so 0 and a method unknown here read the same.
QString PaymentOrderController::orderPayMethodLabel(int method)
{
    const AppLocalizations &t = AppLocalizations::of();
    if (method == 1)
        return t.ordPayCashCheck();
    if (method == 2)
        return t.ordPayBankTransfer();
    return t.ordPayFree();
}

QList<TextController *> PaymentOrderController::paymentBoxes() const
{
    return {beneficiaryCityCtrl, beneficiaryAddressCtrl, bankNameCtrl, bankAcNoCtrl, bankAcHolderCtrl, bankSwiftCtrl};
}

void PaymentOrderController::setPreferredPayment(int method)
{
    m_preferredPayment = method;
    notify();
}

void PaymentOrderController::setIsPayable(bool value)
{
    m_isPayable = value;
    notify();
}

void PaymentOrderController::applySideRecord(const QVariantMap &record)
{
    auto text = [&record](const char *key) { return systemStr(record.value(QLatin1String(key))).trimmed(); };
    // When systemInt gives no number the method falls back to 0, the value of a new form.
    m_preferredPayment = int(systemInt(record.value(QStringLiteral("preferredPayment"))).value_or(0));
    m_isPayable = systemBool(record.value(QStringLiteral("isPayable")));
    beneficiaryCityCtrl->setText(text("beneficiaryCity"));
    // The key is the short beneficiaryAdd, and body sends the address under the same one, so both
    // places must change together.
    beneficiaryAddressCtrl->setText(text("beneficiaryAdd"));
    bankNameCtrl->setText(text("bankName"));
    bankAcNoCtrl->setText(text("bankAcNo"));
    bankAcHolderCtrl->setText(text("bankAcHolder"));
    bankSwiftCtrl->setText(text("bankSwift"));
}

void PaymentOrderController::clearSideFields()
{
    m_preferredPayment = 0;
    // Payable is the starting state: true matches the member's initial value and the default for a
    // draft without the flag.
    m_isPayable = true;
    for (TextController *box : paymentBoxes())
        box->clear();
}

// Just the two values held outside the text boxes are put in here.
QVariantMap PaymentOrderController::sideDraftValues() const
{
    return {{QStringLiteral("preferredPayment"), m_preferredPayment}, {QStringLiteral("isPayable"), m_isPayable}};
}

void PaymentOrderController::restoreSideDraftValues(const QVariantMap &values)
{
    m_preferredPayment = int(systemInt(values.value(QStringLiteral("preferredPayment"))).value_or(0));
    m_isPayable = values.value(QStringLiteral("isPayable"), true).toBool();
}

QVariantMap PaymentOrderController::body() const
{
    QVariantMap body = sharedBody();
    // Keys given a fixed 0 or empty text have no box or member in this class; payStatus is
    // inherited.
    const QVariantMap own{
        {QStringLiteral("beneficiaryCity"), beneficiaryCityCtrl->text().trimmed()},
        {QStringLiteral("beneficiaryAdd"), beneficiaryAddressCtrl->text().trimmed()},
        {QStringLiteral("preferredPayment"), m_preferredPayment},
        {QStringLiteral("doc1"), QString()},
        {QStringLiteral("doc2"), QString()},
        {QStringLiteral("bankName"), bankNameCtrl->text().trimmed()},
        {QStringLiteral("bankAcNo"), bankAcNoCtrl->text().trimmed()},
        {QStringLiteral("bankAcHolder"), bankAcHolderCtrl->text().trimmed()},
        {QStringLiteral("bankSwift"), bankSwiftCtrl->text().trimmed()},
        {QStringLiteral("isPayable"), m_isPayable},
        {QStringLiteral("payStatus"), payStatus()},
        {QStringLiteral("payStatusDesc"), QString()},
        {QStringLiteral("payPeriod"), 0},
        {QStringLiteral("payId"), 0},
        {QStringLiteral("payGenSanad"), 0},
        {QStringLiteral("payDate"), QString()},
        {QStringLiteral("paySignatureId"), 0},
        {QStringLiteral("payNote"), QString()},
        {QStringLiteral("lastStep"), 0},
        {QStringLiteral("vat"), 0},
        {QStringLiteral("payable"), 0},
        {QStringLiteral("paid"), 0},
        {QStringLiteral("inAccount"), 0},
    };
    // insert replaces the value of an existing key, so where sharedBody already holds one of these
    // keys, the value set here wins.
    for (auto it = own.begin(); it != own.end(); ++it)
        body.insert(it.key(), it.value());
    return body;
}
