/*
 * Turns record ids and a few text keys into relative server paths, each starting with a slash and
 * carrying no host, query or HTTP method. The path functions hand their fixed pieces and arguments
 * to the build template in the header, which joins them from left to right without adding
 * separators. Integers are written as digits, while text arguments pass through segment on the
 * way. Nothing here is stored or checked against the server, so an id of 0 or -1 simply ends up in
 * the path.
 */
#include "core/network/api_endpoints.h"

#include <QUrl>

// Takes raw text and returns it escaped for use between two slashes. It must run exactly once per
// value: text that is already escaped has its percent signs escaped again, so "a%20b" becomes
// "a%2520b". Empty text gives an empty segment, so a caller that needs a particular record has to
// supply a non-empty key.
QString ApiEndpoints::segment(const QString &text)
{
    // Qt encodes the UTF-8 bytes and leaves only letters, digits and "-", ".", "_", "~" as they
    // are. A slash or question mark in the text therefore cannot end the segment: "12/3" becomes
    // "12%2F3".
    QByteArray encoded = QUrl::toPercentEncoding(text);
    // "." and ".." stay dot segments after percent-encoding (the HTTP stack
    // decodes %2E and collapses them), so their "%" is encoded once more: the
    // server then sees a literal id that names no record instead of a parent path.
    if (encoded == "." || encoded == "..")
        encoded.replace(".", "%252E");
    // Only ASCII is left after the encoding, so the Latin-1 conversion loses nothing.
    return QString::fromLatin1(encoded);
}

QString ApiEndpoints::saleBuyById(qint64 id)
{
    // With id 42 the literal is copied as it stands and the number follows in decimal, giving
    // "/sale-buys/42".
    return build("/sale-buys/", id);
}

QString ApiEndpoints::saleBuyCashById(qint64 id)
{
    // The word "cash" stands where saleBuyById puts its number; since that function takes only an
    // integer, the two paths cannot coincide.
    return build("/sale-buys/cash/", id);
}

QString ApiEndpoints::saleBuyDualById(qint64 id)
{
    return build("/sale-buy-duals/", id);
}

QString ApiEndpoints::payReceivIdentityById(qint64 id)
{
    return build("/pay-receiv-identities/", id);
}

QString ApiEndpoints::remittSendById(qint64 id)
{
    return build("/remitt-sends/", id);
}

QString ApiEndpoints::remittSendDetails(qint64 id)
{
    // The suffix brings its own leading slash because build adds none; id 8 gives
    // "/remitt-sends/8/details".
    return build("/remitt-sends/", id, "/details");
}

QString ApiEndpoints::remittSendPrint(qint64 id)
{
    return build("/remitt-sends/", id, "/print");
}

QString ApiEndpoints::remittSendReject(qint64 id)
{
    // The id comes before the action word. Only the path is decided here; the caller still chooses
    // the HTTP method and any body.
    return build("/remitt-sends/", id, "/reject");
}

QString ApiEndpoints::remittSendReopen(qint64 id)
{
    return build("/remitt-sends/", id, "/reopen");
}

QString ApiEndpoints::remittSendClose(qint64 id)
{
    return build("/remitt-sends/", id, "/close");
}

QString ApiEndpoints::remittReceiveById(qint64 id)
{
    return build("/remitt-receives/", id);
}

QString ApiEndpoints::remittReceivePrint(qint64 id)
{
    return build("/remitt-receives/", id, "/print");
}

QString ApiEndpoints::remittReceiveReject(qint64 id)
{
    return build("/remitt-receives/", id, "/reject");
}

QString ApiEndpoints::remittReceiveUnreject(qint64 id)
{
    // "unreject" and "reopen" are separate actions on the server path, so one cannot stand in for
    // the other.
    return build("/remitt-receives/", id, "/unreject");
}

QString ApiEndpoints::remittReceiveReopen(qint64 id)
{
    return build("/remitt-receives/", id, "/reopen");
}

QString ApiEndpoints::remittReceiveClose(qint64 id)
{
    return build("/remitt-receives/", id, "/close");
}

QString ApiEndpoints::remittReceivePayment(qint64 id)
{
    // This ending and the "/pay" of remittReceivePay differ by a few letters only, and both
    // functions have the same signature, so a mix-up compiles.
    return build("/remitt-receives/", id, "/payment");
}

QString ApiEndpoints::remittReceivePay(qint64 id)
{
    return build("/remitt-receives/", id, "/pay");
}

QString ApiEndpoints::remittSendTtById(qint64 id)
{
    return build("/remitt-send-tts/", id);
}

QString ApiEndpoints::remittSendTtPayment(qint64 id)
{
    // The "-tts" collection is separate from "/remitt-sends/", although the function names look
    // alike.
    return build("/remitt-send-tts/", id, "/payment");
}

QString ApiEndpoints::remittSendTtPay(qint64 id)
{
    return build("/remitt-send-tts/", id, "/pay");
}

QString ApiEndpoints::remittRateById(qint64 id)
{
    return build("/remitt-rates/", id);
}

QString ApiEndpoints::remittReceiveRateById(qint64 id)
{
    return build("/remitt-receive-rates/", id);
}

QString ApiEndpoints::receiveCashById(qint64 id)
{
    return build("/receive-cashes/", id);
}

QString ApiEndpoints::payCashById(qint64 id)
{
    return build("/pay-cashes/", id);
}

QString ApiEndpoints::receiveChequeById(qint64 id)
{
    return build("/receive-cheques/", id);
}

QString ApiEndpoints::receiveChequeHistory(qint64 id)
{
    return build("/receive-cheques/", id, "/history");
}

QString ApiEndpoints::payChequeById(qint64 id)
{
    return build("/pay-cheques/", id);
}

QString ApiEndpoints::payChequeHistory(qint64 id, qint64 chequeNumber)
{
    // The lone "/" keeps the two numbers apart: id 7 and cheque 1001 give
    // "/pay-cheques/7/1001/history", where without it they would run together as "71001".
    return build("/pay-cheques/", id, "/", chequeNumber, "/history");
}

QString ApiEndpoints::payChequePassed(qint64 id)
{
    // The new status is part of the path, which is why each status has its own function and no
    // status argument is taken.
    return build("/pay-cheques/", id, "/change-status/passed");
}

QString ApiEndpoints::payChequeCanceled(qint64 id)
{
    return build("/pay-cheques/", id, "/change-status/canceled");
}

QString ApiEndpoints::payChequeGivedBack(qint64 id)
{
    // "gived-back" is matched as text by the server, so its spelling has to stay.
    return build("/pay-cheques/", id, "/change-status/gived-back");
}

QString ApiEndpoints::payChequeResetStatus(qint64 id)
{
    return build("/pay-cheques/", id, "/change-status/reset-status");
}

QString ApiEndpoints::chequeBookById(qint64 id)
{
    return build("/cheque-books/", id);
}

QString ApiEndpoints::chequeBookMarkFinished(qint64 id)
{
    return build("/cheque-books/", id, "/mark-as-finished");
}

QString ApiEndpoints::chequeBookMarkNotFinished(qint64 id)
{
    return build("/cheque-books/", id, "/mark-as-not-finished");
}

QString ApiEndpoints::chequeBookCancelSheet(qint64 bookId, qint64 sheetNumber)
{
    // Book first, then sheet: book 3 and sheet 25 give
    // "/cheque-books/3/cheque-sheet/25/mark-as-canceled".
    return build("/cheque-books/", bookId, "/cheque-sheet/", sheetNumber, "/mark-as-canceled");
}

QString ApiEndpoints::chequeBookUncancelSheet(qint64 bookId, qint64 sheetNumber)
{
    // The counterpart of cancelling is worded "not-issued", unlike the finished pair above, which
    // only adds "not".
    return build("/cheque-books/", bookId, "/cheque-sheet/", sheetNumber, "/mark-as-not-issued");
}

QString ApiEndpoints::receiveBankByNumber(qint64 voucherNumber)
{
    // The key is the voucher number, not a record id; both are qint64, so the compiler cannot
    // catch the wrong one.
    return build("/receive-banks/", voucherNumber);
}

QString ApiEndpoints::payBankByNumber(qint64 voucherNumber)
{
    return build("/pay-banks/", voucherNumber);
}

QString ApiEndpoints::bankPayRequestById(qint64 id)
{
    return build("/bank-pay-requests/", id);
}

QString ApiEndpoints::bankById(qint64 id)
{
    return build("/banks/", id);
}

QString ApiEndpoints::bankByAccount(qint64 accountId)
{
    // The "by-account" word tells this lookup from bankById; without it the account id would be
    // read in the place of a bank id.
    return build("/banks/by-account/", accountId);
}

QString ApiEndpoints::localBankById(qint64 id)
{
    return build("/local-banks/", id);
}

QString ApiEndpoints::customerBankById(qint64 id)
{
    return build("/customer-banks/", id);
}

QString ApiEndpoints::bankTxnOkey(qint64 id)
{
    // The number goes below the transfer orders' "numbers" branch, not below "/banks/" as the
    // function name might suggest.
    return build("/account-transfer-orders/numbers/", id, "/okey");
}

QString ApiEndpoints::bankTxnIgnore(qint64 id)
{
    return build("/account-transfer-orders/numbers/", id, "/ignore");
}

QString ApiEndpoints::accountTransferById(qint64 id)
{
    return build("/account-transfers/", id);
}

QString ApiEndpoints::accountTransferPartnersById(qint64 id)
{
    // The extra word picks the partners' branch; the same number given to accountTransferById
    // makes a different path.
    return build("/account-transfers/partners/", id);
}

QString ApiEndpoints::accountTransferAssetsById(qint64 id)
{
    return build("/account-transfers/assets/", id);
}

QString ApiEndpoints::accountTransferUnknownById(qint64 id)
{
    return build("/account-transfers/unknown/", id);
}

QString ApiEndpoints::accountTransferOrderById(qint64 id)
{
    return build("/account-transfer-orders/", id);
}

QString ApiEndpoints::payRequestById(qint64 id)
{
    return build("/pay-requests/", id);
}

QString ApiEndpoints::payRequestPay(qint64 id)
{
    return build("/pay-requests/", id, "/pay");
}

QString ApiEndpoints::payRequestPrint(qint64 id)
{
    return build("/pay-requests/", id, "/print");
}

QString ApiEndpoints::payRequestScan(qint64 id, qint64 slot)
{
    // Request 5 and slot 2 give "/pay-requests/5/scan/2". The slot is not checked for range here.
    return build("/pay-requests/", id, "/scan/", slot);
}

QString ApiEndpoints::receiveRequestById(qint64 id)
{
    return build("/receive-requests/", id);
}

QString ApiEndpoints::receiveRequestReceive(qint64 id)
{
    return build("/receive-requests/", id, "/receive");
}

QString ApiEndpoints::receiveRequestPrint(qint64 id)
{
    return build("/receive-requests/", id, "/print");
}

QString ApiEndpoints::receiveRequestScan(qint64 id, qint64 slot)
{
    return build("/receive-requests/", id, "/scan/", slot);
}

QString ApiEndpoints::journalById(qint64 id)
{
    return build("/journals/", id);
}

QString ApiEndpoints::partyCommisById(qint64 id)
{
    return build("/party-commis/", id);
}

QString ApiEndpoints::partyCommisByLine(qint64 lineId)
{
    // Expects the id of a line, not that of the commission used by partyCommisById.
    return build("/party-commis/by-line/", lineId);
}

QString ApiEndpoints::partyCommisPrint(qint64 id)
{
    return build("/party-commis/", id, "/print");
}

QString ApiEndpoints::customerByAccount(qint64 accountId)
{
    return build("/customers/by-account/", accountId);
}

QString ApiEndpoints::customerByNumber(const QString &customerNumber)
{
    // The number is text, so leading zeros survive, and it goes through segment: "A/7" gives
    // "/customers/A%2F7". An empty one leaves the bare "/customers/".
    return build("/customers/", customerNumber);
}

QString ApiEndpoints::customerPic(const QString &customerNumber)
{
    // Escaping applies to the argument alone, so the slash of "/pic" stays a separator even when
    // the customer number contains slashes of its own.
    return build("/customers/", customerNumber, "/pic");
}

QString ApiEndpoints::customerIdScan(const QString &customerNumber)
{
    return build("/customers/", customerNumber, "/id-scan");
}

QString ApiEndpoints::discountById(qint64 id)
{
    return build("/discounts/", id);
}

QString ApiEndpoints::accountOkey(qint64 accountId)
{
    return build("/accounts/", accountId, "/okey");
}

QString ApiEndpoints::acTableActivate(qint64 accountId)
{
    // Activation lies below "/ac-tables/" while accountOkey uses "/accounts/", though both take an
    // account id.
    return build("/ac-tables/", accountId, "/activate");
}

QString ApiEndpoints::acTableDeactivate(qint64 accountId)
{
    return build("/ac-tables/", accountId, "/deactivate");
}

QString ApiEndpoints::openingBalanceByAid(qint64 accountId)
{
    return build("/trans/opening-balances/", accountId);
}

QString ApiEndpoints::safeById(qint64 id)
{
    return build("/safes/", id);
}

QString ApiEndpoints::safeByAccount(qint64 accountId)
{
    return build("/safes/by-account/", accountId);
}

QString ApiEndpoints::cashById(qint64 id)
{
    return build("/cashes/", id);
}

QString ApiEndpoints::cashByAccount(qint64 accountId)
{
    return build("/cashes/by-account/", accountId);
}

QString ApiEndpoints::otherAccountById(qint64 id)
{
    // The first word must stay the same here and in otherAccountByAccount, since both address one
    // server collection.
    return build("/oher-accounts/", id);
}

QString ApiEndpoints::otherAccountByAccount(qint64 accountId)
{
    return build("/oher-accounts/by-account/", accountId);
}

QString ApiEndpoints::linkedAccountById(qint64 id)
{
    return build("/linked-accounts/", id);
}

QString ApiEndpoints::exchangeCosById(qint64 id)
{
    return build("/exchange-cos/", id);
}

QString ApiEndpoints::exchangeCosByAccount(qint64 accountId)
{
    return build("/exchange-cos/by-account/", accountId);
}

QString ApiEndpoints::defaultRateByCry(qint64 currencyId)
{
    // Keyed by the currency, so the argument is a currency id and not the id of a rate.
    return build("/default-rates/", currencyId);
}

QString ApiEndpoints::userById(qint64 userId)
{
    return build("/users/", userId);
}

QString ApiEndpoints::userFull(qint64 userId)
{
    return build("/users/", userId, "/full");
}

QString ApiEndpoints::userPhoto(qint64 userId)
{
    return build("/users/", userId, "/photo");
}

QString ApiEndpoints::userPermissions(qint64 userId)
{
    return build("/users/", userId, "/permissions");
}

QString ApiEndpoints::groupPermissions(qint64 groupId)
{
    // Groups sit below "/users/"; the "groups" word keeps a group id from being read as a user id.
    return build("/users/groups/", groupId, "/permissions");
}

QString ApiEndpoints::branchById(qint64 branchId)
{
    return build("/branches/", branchId);
}

QString ApiEndpoints::branchFull(qint64 branchId)
{
    return build("/branches/", branchId, "/full");
}

QString ApiEndpoints::branchAssignUsers(qint64 branchId)
{
    return build("/branches/", branchId, "/users");
}

QString ApiEndpoints::branchAccountStatus(qint64 branchId)
{
    return build("/branches/", branchId, "/account-status");
}

QString ApiEndpoints::branchUnassignUser(qint64 branchId, qint64 userId)
{
    // Branch 4 and user 9 give "/branches/4/users/9". branchAssignUsers stops at "/users", so
    // there the users are not named in the path.
    return build("/branches/", branchId, "/users/", userId);
}

QString ApiEndpoints::hiddenAccountByAid(qint64 accountId)
{
    return build("/hidden-accounts/", accountId);
}

QString ApiEndpoints::hiddenAccountUsers(qint64 accountId)
{
    return build("/hidden-accounts/", accountId, "/users");
}

QString ApiEndpoints::currencyById(qint64 id)
{
    return build("/currencies/", id);
}

QString ApiEndpoints::allCurrencyById(qint64 id)
{
    // A different collection from "/currencies/", written without a hyphen.
    return build("/allcurrencies/", id);
}

QString ApiEndpoints::allCurrencyFlag(qint64 id)
{
    return build("/allcurrencies/", id, "/flag");
}

QString ApiEndpoints::periodById(qint64 id)
{
    return build("/periods/", id);
}

QString ApiEndpoints::countryById(qint64 id)
{
    return build("/counteries/", id);
}

QString ApiEndpoints::countryProvinceById(qint64 id)
{
    // Provinces and cities have top-level collections of their own, so no country id is needed in
    // the path.
    return build("/countery-provinces/", id);
}

QString ApiEndpoints::countryCityById(qint64 id)
{
    return build("/countery-cities/", id);
}

QString ApiEndpoints::cdnDelete(const QString &attachmentId)
{
    // The attachment id must arrive raw, because build escapes it; calling segment beforehand
    // would escape it twice.
    return build("/cdn/", attachmentId);
}

QString ApiEndpoints::cdnView(const QString &attachmentId)
{
    return build("/cdn/view/", attachmentId);
}

QString ApiEndpoints::documentCreator(qint64 voucherTypeCode, qint64 id)
{
    // The type code comes first: code 6 and id 120 give "/document-creators/6/120". Swapped
    // arguments still compile and name another document.
    return build("/document-creators/", voucherTypeCode, "/", id);
}
