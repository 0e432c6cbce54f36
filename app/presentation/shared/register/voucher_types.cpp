#include "presentation/shared/register/voucher_types.h"

#include "presentation/pages/banks/banks_routes.h"
#include "presentation/pages/cash_cheque/cash_cheque_routes.h"
#include "presentation/pages/customers/customers_routes.h"
#include "presentation/pages/journal/journal_routes.h"
#include "presentation/pages/orders/orders_routes.h"
#include "presentation/pages/remittances/remittances_routes.h"
#include "presentation/pages/trading/trading_routes.h"
#include "presentation/pages/transfers/transfers_routes.h"

const QList<VoucherType> &VoucherTypes::all()
{
    static const QList<VoucherType> types{
        {trade, TradingRoutes::buySell, QStringLiteral("sell")},
        {cashTrade, TradingRoutes::cashBuySell, QStringLiteral("cashSell")},
        {doubleBuySell, TradingRoutes::doubleBuySell, QStringLiteral("doubleBuyingAndSelling")},
        {receiveCash, CashChequeRoutes::receiveCash, QStringLiteral("receivingAndPayingCashAndChecks")},
        {bankDeposit, BanksRoutes::bankDeposit, QStringLiteral("bankReceiptAndPayment")},
        {receiveCheque, CashChequeRoutes::receiveCheque, QStringLiteral("receivingAndPayingCashAndChecks")},
        {payCash, CashChequeRoutes::payCash, QStringLiteral("receivingAndPayingCashAndChecks")},
        {bankPay, BanksRoutes::bankPay, QStringLiteral("bankReceiptAndPayment")},
        {payCheque, CashChequeRoutes::payCheque, QStringLiteral("receivingAndPayingCashAndChecks")},
        {sendRemittance, RemittancesRoutes::sendRemittance, QStringLiteral("sendRemittance")},
        {transferToAccount, TransfersRoutes::transferToAccount, QStringLiteral("transferToAccount")},
        {receiveRemittance, RemittancesRoutes::receiveRemittance, QStringLiteral("receiveRemittance")},
        {journal, JournalRoutes::journalVoucher, QStringLiteral("dailyDocument")},
        {sendRemittanceTt, RemittancesRoutes::sendRemittanceTt, QStringLiteral("sendRemittanceTt")},
        {transferPayForUs, TransfersRoutes::transferPayForUs, QStringLiteral("transferPayForUs")},
        {partnerCommission, CustomersRoutes::partnerCommission, QStringLiteral("commissionDocument")},
        {receiveOrder, OrdersRoutes::receiveOrder, QStringLiteral("listOfReceiveOrders")},
        {paymentOrder, OrdersRoutes::paymentOrder, QStringLiteral("listOfPaymentOrders")},
        {doubleTrade, TradingRoutes::doubleBuySell, QStringLiteral("listOfDoubleTrades")},
        {bankTransferRequest, BanksRoutes::bankTransferRequest, QStringLiteral("listOfBankTransferRequest")},
        {commissionShare, CustomersRoutes::partnerCommission, QStringLiteral("commissionDocument")},
        {bankTransfer, BanksRoutes::bankInter, QStringLiteral("transferBetweenBanks")},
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
