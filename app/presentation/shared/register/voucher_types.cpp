#include "presentation/shared/register/voucher_types.h"

namespace {
const QString kBuySell = QStringLiteral("/ops/buy_sell");
const QString kCashBuySell = QStringLiteral("/ops/cash_buy_sell");
const QString kDoubleBuySell = QStringLiteral("/ops/double_buy_sell");
const QString kReceiveCash = QStringLiteral("/ops/receive_cash");
const QString kBankDeposit = QStringLiteral("/ops/bank_deposit");
const QString kReceiveCheque = QStringLiteral("/ops/receive_cheque");
const QString kPayCash = QStringLiteral("/ops/pay_cash");
const QString kBankPay = QStringLiteral("/ops/bank_pay");
const QString kPayCheque = QStringLiteral("/ops/pay_cheque");
const QString kSendRemittance = QStringLiteral("/ops/send_remittance");
const QString kTransferToAccount = QStringLiteral("/ops/transfer_to_account");
const QString kReceiveRemittance = QStringLiteral("/ops/receive_remittance");
const QString kJournalVoucher = QStringLiteral("/ops/journal_voucher");
const QString kSendRemittanceTt = QStringLiteral("/ops/send_remittance_tt");
const QString kTransferPayForUs = QStringLiteral("/ops/transfer_pay_for_us");
const QString kPartnerCommission = QStringLiteral("/ops/partner_commission");
const QString kReceiveOrder = QStringLiteral("/ops/receive_order");
const QString kPaymentOrder = QStringLiteral("/ops/payment_order");
const QString kBankTransferRequest = QStringLiteral("/ops/bank_transfer_request");
const QString kBankInter = QStringLiteral("/ops/bank_inter");
} // namespace

const QList<VoucherType> &VoucherTypes::all()
{
    static const QList<VoucherType> types{
        {trade, kBuySell, QStringLiteral("sell")},
        {cashTrade, kCashBuySell, QStringLiteral("cashSell")},
        {doubleBuySell, kDoubleBuySell, QStringLiteral("doubleBuyingAndSelling")},
        {receiveCash, kReceiveCash, QStringLiteral("receivingAndPayingCashAndChecks")},
        {bankDeposit, kBankDeposit, QStringLiteral("bankReceiptAndPayment")},
        {receiveCheque, kReceiveCheque, QStringLiteral("receivingAndPayingCashAndChecks")},
        {payCash, kPayCash, QStringLiteral("receivingAndPayingCashAndChecks")},
        {bankPay, kBankPay, QStringLiteral("bankReceiptAndPayment")},
        {payCheque, kPayCheque, QStringLiteral("receivingAndPayingCashAndChecks")},
        {sendRemittance, kSendRemittance, QStringLiteral("sendRemittance")},
        {transferToAccount, kTransferToAccount, QStringLiteral("transferToAccount")},
        {receiveRemittance, kReceiveRemittance, QStringLiteral("receiveRemittance")},
        {journal, kJournalVoucher, QStringLiteral("dailyDocument")},
        {sendRemittanceTt, kSendRemittanceTt, QStringLiteral("sendRemittanceTt")},
        {transferPayForUs, kTransferPayForUs, QStringLiteral("transferPayForUs")},
        {partnerCommission, kPartnerCommission, QStringLiteral("commissionDocument")},
        {receiveOrder, kReceiveOrder, QStringLiteral("listOfReceiveOrders")},
        {paymentOrder, kPaymentOrder, QStringLiteral("listOfPaymentOrders")},
        {doubleTrade, kDoubleBuySell, QStringLiteral("listOfDoubleTrades")},
        {bankTransferRequest, kBankTransferRequest, QStringLiteral("listOfBankTransferRequest")},
        {commissionShare, kPartnerCommission, QStringLiteral("commissionDocument")},
        {bankTransfer, kBankInter, QStringLiteral("transferBetweenBanks")},
    };
    return types;
}

std::optional<VoucherType> VoucherTypes::find(int code)
{
    for (const VoucherType &type : all()) {
        if (type.code == code)
            return type;
    }
    return std::nullopt;
}

VoucherType VoucherTypes::tradeOf(int code)
{
    if (code == cashTrade || code == doubleTrade)
        return *find(code);
    return *find(trade);
}
