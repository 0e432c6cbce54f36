/*
 * Maps the server's numeric voucher codes to the page and permission that open them. One static
 * table holds the rows, find() scans it by code, and tradeOf() narrows a trade row's code to one
 * of three entries before using find(). A new type needs both an enum value and a table row, since
 * find() sees only the rows.
 */
#include "presentation/shared/register/voucher_types.h"

#include "presentation/route_names/banks_route_names.h"
#include "presentation/route_names/cash_cheque_route_names.h"
#include "presentation/route_names/customers_route_names.h"
#include "presentation/route_names/journal_route_names.h"
#include "presentation/route_names/orders_route_names.h"
#include "presentation/route_names/remittances_route_names.h"
#include "presentation/route_names/trading_route_names.h"
#include "presentation/route_names/transfers_route_names.h"

// The list is built on the first call and shared afterwards, so the returned reference stays
// valid. Codes are unique but pages are not: 3 and 70 share a route under different permissions,
// and 31 and 72 share both. Look up by code, never by route.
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

// Returns a copy of the row, or nothing for a code without one: find(4) is empty because the table
// skips 4.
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
    // Dereferencing find() without a check relies on the rows for codes 1, 2 and 70 staying in the
    // table. For example, 70 gives the double trade, while 3 is not tested here and falls through
    // to the buy/sell voucher.
    if (code == cashTrade || code == doubleTrade)
        return *find(code);
    return *find(trade);
}
