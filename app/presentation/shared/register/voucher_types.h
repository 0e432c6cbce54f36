#pragma once

#include <QList>
#include <QString>

#include <optional>

// A voucher type the server names by its code: the page that shows such a
// voucher and the permission key of that page.
struct VoucherType
{
    int code = 0;
    QString route;
    QString permission;
};

// The one table of voucher types, read wherever a row's type opens its voucher.
class VoucherTypes
{
public:
    VoucherTypes() = delete;

    enum Code : int {
        trade = 1,
        cashTrade = 2,
        doubleBuySell = 3,
        receiveCash = 5,
        bankDeposit = 6,
        receiveCheque = 7,
        payCash = 8,
        bankPay = 9,
        payCheque = 10,
        sendRemittance = 11,
        transferToAccount = 12,
        receiveRemittance = 13,
        journal = 17,
        sendRemittanceTt = 21,
        transferPayForUs = 30,
        partnerCommission = 31,
        receiveOrder = 38,
        paymentOrder = 39,
        doubleTrade = 70,
        bankTransferRequest = 71,
        commissionShare = 72,
        bankTransfer = 74,
    };

    static const QList<VoucherType> &all();
    static std::optional<VoucherType> find(int code);
    // The voucher of a trade row: the cash or the double trade by its code,
    // every other code the buy/sell voucher.
    static VoucherType tradeOf(int code);
};
