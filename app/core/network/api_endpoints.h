/*
 * Declares the path functions and holds the small template machinery they share. A function in the
 * source file passes its pieces to build, which calls append once for each piece, and the type of
 * the piece decides whether it is copied, escaped or printed as a number. Callers get a finished
 * QString back and need no object, since there is no state to keep. The one step also open to
 * callers is segment, for paths they put together themselves.
 */
#pragma once

#include <QString>

#include <concepts>

// Server paths that carry an id; collection paths are written where they are used.
// Ids are written in decimal. A text argument (customer number, attachment id)
// is percent-encoded as one path segment, so it cannot reach another path.
// Some server names are misspelt; they are kept as the server spells them.
class ApiEndpoints
{
public:
    // There is nothing to construct: the members are static and the class holds no data.
    ApiEndpoints() = delete;

    // Trades
    static QString saleBuyById(qint64 id);
    static QString saleBuyCashById(qint64 id);
    static QString saleBuyDualById(qint64 id);
    static QString payReceivIdentityById(qint64 id);

    // Remittances
    static QString remittSendById(qint64 id);
    static QString remittSendDetails(qint64 id);
    static QString remittSendPrint(qint64 id);
    static QString remittSendReject(qint64 id);
    static QString remittSendReopen(qint64 id);
    static QString remittSendClose(qint64 id);
    static QString remittReceiveById(qint64 id);
    static QString remittReceivePrint(qint64 id);
    static QString remittReceiveReject(qint64 id);
    static QString remittReceiveUnreject(qint64 id);
    static QString remittReceiveReopen(qint64 id);
    static QString remittReceiveClose(qint64 id);
    static QString remittReceivePayment(qint64 id);
    static QString remittReceivePay(qint64 id);
    static QString remittSendTtById(qint64 id);
    static QString remittSendTtPayment(qint64 id);
    static QString remittSendTtPay(qint64 id);
    static QString remittRateById(qint64 id);
    static QString remittReceiveRateById(qint64 id);

    // Cash and cheques
    static QString receiveCashById(qint64 id);
    static QString payCashById(qint64 id);
    static QString receiveChequeById(qint64 id);
    static QString receiveChequeHistory(qint64 id);
    static QString payChequeById(qint64 id);
    // Both arguments are plain integers, so their order is the only guard: the cheque record's id
    // first, then the cheque number.
    static QString payChequeHistory(qint64 id, qint64 chequeNumber);
    static QString payChequePassed(qint64 id);
    static QString payChequeCanceled(qint64 id);
    static QString payChequeGivedBack(qint64 id);
    static QString payChequeResetStatus(qint64 id);
    static QString chequeBookById(qint64 id);
    static QString chequeBookMarkFinished(qint64 id);
    static QString chequeBookMarkNotFinished(qint64 id);
    // The sheet is found by its number within the given book, so both values are needed to name
    // it.
    static QString chequeBookCancelSheet(qint64 bookId, qint64 sheetNumber);
    static QString chequeBookUncancelSheet(qint64 bookId, qint64 sheetNumber);

    // Banks
    static QString receiveBankByNumber(qint64 voucherNumber);
    static QString payBankByNumber(qint64 voucherNumber);
    static QString bankPayRequestById(qint64 id);
    static QString bankById(qint64 id);
    static QString bankByAccount(qint64 accountId);
    static QString localBankById(qint64 id);
    static QString customerBankById(qint64 id);
    static QString bankTxnOkey(qint64 id);
    static QString bankTxnIgnore(qint64 id);

    // Transfers
    static QString accountTransferById(qint64 id);
    static QString accountTransferPartnersById(qint64 id);
    static QString accountTransferAssetsById(qint64 id);
    static QString accountTransferUnknownById(qint64 id);
    static QString accountTransferOrderById(qint64 id);

    // Payment and receive orders
    static QString payRequestById(qint64 id);
    static QString payRequestPay(qint64 id);
    static QString payRequestPrint(qint64 id);
    // The slot becomes the last part of the path, after "scan"; receiveRequestScan follows the
    // same order.
    static QString payRequestScan(qint64 id, qint64 slot);
    static QString receiveRequestById(qint64 id);
    static QString receiveRequestReceive(qint64 id);
    static QString receiveRequestPrint(qint64 id);
    static QString receiveRequestScan(qint64 id, qint64 slot);

    // Journals and partner commission
    static QString journalById(qint64 id);
    static QString partyCommisById(qint64 id);
    static QString partyCommisByLine(qint64 lineId);
    static QString partyCommisPrint(qint64 id);

    // Customers and accounts
    static QString customerByAccount(qint64 accountId);
    // Pass the number as the user or server wrote it, unescaped; the escaping happens inside.
    static QString customerByNumber(const QString &customerNumber);
    static QString customerPic(const QString &customerNumber);
    static QString customerIdScan(const QString &customerNumber);
    static QString discountById(qint64 id);
    static QString accountOkey(qint64 accountId);
    static QString acTableActivate(qint64 accountId);
    static QString acTableDeactivate(qint64 accountId);
    static QString openingBalanceByAid(qint64 accountId);

    // Account boxes, exchange companies and default rates
    static QString safeById(qint64 id);
    static QString safeByAccount(qint64 accountId);
    static QString cashById(qint64 id);
    static QString cashByAccount(qint64 accountId);
    static QString otherAccountById(qint64 id);
    static QString otherAccountByAccount(qint64 accountId);
    static QString linkedAccountById(qint64 id);
    static QString exchangeCosById(qint64 id);
    static QString exchangeCosByAccount(qint64 accountId);
    static QString defaultRateByCry(qint64 currencyId);

    // Users, branches and confidential accounts
    static QString userById(qint64 userId);
    static QString userFull(qint64 userId);
    static QString userPhoto(qint64 userId);
    static QString userPermissions(qint64 userId);
    static QString groupPermissions(qint64 groupId);
    static QString branchById(qint64 branchId);
    static QString branchFull(qint64 branchId);
    static QString branchAssignUsers(qint64 branchId);
    static QString branchAccountStatus(qint64 branchId);
    // Branch first, then user. Swapping them compiles and addresses another pair.
    static QString branchUnassignUser(qint64 branchId, qint64 userId);
    static QString hiddenAccountByAid(qint64 accountId);
    static QString hiddenAccountUsers(qint64 accountId);

    // Currencies, fiscal periods and places
    static QString currencyById(qint64 id);
    static QString allCurrencyById(qint64 id);
    static QString allCurrencyFlag(qint64 id);
    static QString periodById(qint64 id);
    static QString countryById(qint64 id);
    static QString countryProvinceById(qint64 id);
    static QString countryCityById(qint64 id);

    // Attachments and registrants
    static QString cdnDelete(const QString &attachmentId);
    // Differs from cdnDelete by the "view" part before the id; both take the raw attachment id.
    static QString cdnView(const QString &attachmentId);
    static QString documentCreator(qint64 voucherTypeCode, qint64 id);

    // One path segment for a text argument.
    static QString segment(const QString &text);

private:
    // Fixed pieces are copied unescaped, so their slashes stay separators. Use this for literals
    // in the code only: a char pointer with run-time text would also land here and skip segment.
    // The bytes are read as Latin-1, so literals should stay ASCII.
    static void append(QString &out, const char *literal) { out.append(QLatin1String(literal)); }
    // A QString counts as data, never as a piece of path, so a slash inside it is escaped. A
    // ready-made path such as "/banks/" must therefore be passed as a literal.
    static void append(QString &out, const QString &text) { out.append(segment(text)); }
    // Prints digits with no grouping or locale, and a minus sign for negative values. A single
    // character is integral too: '/' would come out as "47", which is why separators are written
    // as "/" in double quotes.
    static void append(QString &out, std::integral auto number) { out.append(QString::number(number)); }

    // Taking the parts by reference keeps a string literal an array, which then picks the char
    // pointer overload of append, while a qint64 picks the integral one and a QString the escaping
    // one. A new kind of argument needs a fitting overload, or the choice falls to whatever
    // conversion exists.
    template<typename... Parts>
    static QString build(const Parts &...parts)
    {
        // Starts empty; the comma fold below then appends the parts strictly from left to right,
        // so the order of the arguments is the order in the path. For "/banks/", 5 it grows from
        // "/banks/" to "/banks/5".
        QString out;
        (append(out, parts), ...);
        return out;
    }
};
