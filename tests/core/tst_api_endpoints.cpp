/*
 * Checks the request paths that ApiEndpoints builds, first as plain strings and then as they
 * arrive at a local server. Each test is a pair of slots: the data slot calls the builders while
 * it fills a table, and the slot without the suffix runs once per row and compares. Two tables
 * need no network, while the third sends its paths through an HttpClient to a FakeServer and takes
 * the received path apart. The class has no fields, so rows share nothing and can run in any order
 * or alone.
 */
#include "core/network/api_endpoints.h"
#include "core/network/http_client.h"

#include "fake_server.h"
#include "task_wait.h"

#include <QTest>

// The slots are found by name through the meta-object, so a test and its table must keep the same
// name apart from the _data ending. A table slot is not run as a test of its own.
class TestApiEndpoints : public QObject
{
    Q_OBJECT
private slots:
    // One row per builder, with ordinary arguments; a new builder needs a row added by hand, as
    // nothing here lists the builders automatically.
    void everyBuilder_data();
    void everyBuilder();
    // Rows where the value or the order of the arguments matters, still compared as strings
    // without any request.
    void edgeCases_data();
    void edgeCases();
    // Covers what a string comparison cannot: whether URL handling in the client changes the path
    // between the builder and the server.
    void textStaysOneSegmentOnTheWire_data();
    void textStaysOneSegmentOnTheWire();
};

// The builders run here, while the table is filled, so the test slot only sees two finished
// strings. The row name is what a failure prints and what selects a single row on the command
// line, so it repeats the builder's name.
void TestApiEndpoints::everyBuilder_data()
{
    // Columns must be declared before the first row, and each row must stream its values in this
    // order and with these types, or Qt Test stops with an assertion.
    QTest::addColumn<QString>("actual");
    QTest::addColumn<QString>("expected");
    QTest::newRow("saleBuyById") << ApiEndpoints::saleBuyById(15) << QStringLiteral("/sale-buys/15");
    QTest::newRow("saleBuyCashById") << ApiEndpoints::saleBuyCashById(15) << QStringLiteral("/sale-buys/cash/15");
    QTest::newRow("saleBuyDualById") << ApiEndpoints::saleBuyDualById(15) << QStringLiteral("/sale-buy-duals/15");
    QTest::newRow("payReceivIdentityById") << ApiEndpoints::payReceivIdentityById(15) << QStringLiteral("/pay-receiv-identities/15");
    QTest::newRow("remittSendById") << ApiEndpoints::remittSendById(15) << QStringLiteral("/remitt-sends/15");
    QTest::newRow("remittSendDetails") << ApiEndpoints::remittSendDetails(15) << QStringLiteral("/remitt-sends/15/details");
    QTest::newRow("remittSendPrint") << ApiEndpoints::remittSendPrint(15) << QStringLiteral("/remitt-sends/15/print");
    QTest::newRow("remittSendReject") << ApiEndpoints::remittSendReject(15) << QStringLiteral("/remitt-sends/15/reject");
    QTest::newRow("remittSendReopen") << ApiEndpoints::remittSendReopen(15) << QStringLiteral("/remitt-sends/15/reopen");
    QTest::newRow("remittSendClose") << ApiEndpoints::remittSendClose(15) << QStringLiteral("/remitt-sends/15/close");
    QTest::newRow("remittReceiveById") << ApiEndpoints::remittReceiveById(15) << QStringLiteral("/remitt-receives/15");
    QTest::newRow("remittReceivePrint") << ApiEndpoints::remittReceivePrint(15) << QStringLiteral("/remitt-receives/15/print");
    QTest::newRow("remittReceiveReject") << ApiEndpoints::remittReceiveReject(15) << QStringLiteral("/remitt-receives/15/reject");
    QTest::newRow("remittReceiveUnreject") << ApiEndpoints::remittReceiveUnreject(15) << QStringLiteral("/remitt-receives/15/unreject");
    QTest::newRow("remittReceiveReopen") << ApiEndpoints::remittReceiveReopen(15) << QStringLiteral("/remitt-receives/15/reopen");
    QTest::newRow("remittReceiveClose") << ApiEndpoints::remittReceiveClose(15) << QStringLiteral("/remitt-receives/15/close");
    QTest::newRow("remittReceivePayment") << ApiEndpoints::remittReceivePayment(15) << QStringLiteral("/remitt-receives/15/payment");
    QTest::newRow("remittReceivePay") << ApiEndpoints::remittReceivePay(15) << QStringLiteral("/remitt-receives/15/pay");
    QTest::newRow("remittSendTtById") << ApiEndpoints::remittSendTtById(15) << QStringLiteral("/remitt-send-tts/15");
    QTest::newRow("remittSendTtPayment") << ApiEndpoints::remittSendTtPayment(15) << QStringLiteral("/remitt-send-tts/15/payment");
    QTest::newRow("remittSendTtPay") << ApiEndpoints::remittSendTtPay(15) << QStringLiteral("/remitt-send-tts/15/pay");
    QTest::newRow("remittRateById") << ApiEndpoints::remittRateById(15) << QStringLiteral("/remitt-rates/15");
    QTest::newRow("remittReceiveRateById") << ApiEndpoints::remittReceiveRateById(15) << QStringLiteral("/remitt-receive-rates/15");
    QTest::newRow("receiveCashById") << ApiEndpoints::receiveCashById(15) << QStringLiteral("/receive-cashes/15");
    QTest::newRow("payCashById") << ApiEndpoints::payCashById(15) << QStringLiteral("/pay-cashes/15");
    QTest::newRow("receiveChequeById") << ApiEndpoints::receiveChequeById(15) << QStringLiteral("/receive-cheques/15");
    QTest::newRow("receiveChequeHistory") << ApiEndpoints::receiveChequeHistory(15) << QStringLiteral("/receive-cheques/15/history");
    QTest::newRow("payChequeById") << ApiEndpoints::payChequeById(15) << QStringLiteral("/pay-cheques/15");
    // This path carries two ids, unlike the history of a received cheque. The values differ on
    // purpose of the check: with 15 and 1203 swapped, the result would be
    // /pay-cheques/1203/15/history and the row would fail.
    QTest::newRow("payChequeHistory") << ApiEndpoints::payChequeHistory(15, 1203) << QStringLiteral("/pay-cheques/15/1203/history");
    QTest::newRow("payChequePassed") << ApiEndpoints::payChequePassed(15) << QStringLiteral("/pay-cheques/15/change-status/passed");
    QTest::newRow("payChequeCanceled") << ApiEndpoints::payChequeCanceled(15) << QStringLiteral("/pay-cheques/15/change-status/canceled");
    QTest::newRow("payChequeGivedBack") << ApiEndpoints::payChequeGivedBack(15) << QStringLiteral("/pay-cheques/15/change-status/gived-back");
    QTest::newRow("payChequeResetStatus") << ApiEndpoints::payChequeResetStatus(15) << QStringLiteral("/pay-cheques/15/change-status/reset-status");
    QTest::newRow("chequeBookById") << ApiEndpoints::chequeBookById(15) << QStringLiteral("/cheque-books/15");
    QTest::newRow("chequeBookMarkFinished") << ApiEndpoints::chequeBookMarkFinished(15) << QStringLiteral("/cheque-books/15/mark-as-finished");
    QTest::newRow("chequeBookMarkNotFinished") << ApiEndpoints::chequeBookMarkNotFinished(15) << QStringLiteral("/cheque-books/15/mark-as-not-finished");
    QTest::newRow("chequeBookCancelSheet") << ApiEndpoints::chequeBookCancelSheet(15, 1203) << QStringLiteral("/cheque-books/15/cheque-sheet/1203/mark-as-canceled");
    // The last segment is mark-as-not-issued, so it cannot be derived by negating the
    // mark-as-canceled of the row above.
    QTest::newRow("chequeBookUncancelSheet") << ApiEndpoints::chequeBookUncancelSheet(15, 1203) << QStringLiteral("/cheque-books/15/cheque-sheet/1203/mark-as-not-issued");
    QTest::newRow("receiveBankByNumber") << ApiEndpoints::receiveBankByNumber(15) << QStringLiteral("/receive-banks/15");
    QTest::newRow("payBankByNumber") << ApiEndpoints::payBankByNumber(15) << QStringLiteral("/pay-banks/15");
    QTest::newRow("bankPayRequestById") << ApiEndpoints::bankPayRequestById(15) << QStringLiteral("/bank-pay-requests/15");
    QTest::newRow("bankById") << ApiEndpoints::bankById(15) << QStringLiteral("/banks/15");
    QTest::newRow("bankByAccount") << ApiEndpoints::bankByAccount(15) << QStringLiteral("/banks/by-account/15");
    QTest::newRow("localBankById") << ApiEndpoints::localBankById(15) << QStringLiteral("/local-banks/15");
    QTest::newRow("customerBankById") << ApiEndpoints::customerBankById(15) << QStringLiteral("/customer-banks/15");
    // The path lies under account-transfer-orders/numbers and not under a bank prefix, so the
    // builder's name does not tell which route it reaches.
    QTest::newRow("bankTxnOkey") << ApiEndpoints::bankTxnOkey(15) << QStringLiteral("/account-transfer-orders/numbers/15/okey");
    QTest::newRow("bankTxnIgnore") << ApiEndpoints::bankTxnIgnore(15) << QStringLiteral("/account-transfer-orders/numbers/15/ignore");
    QTest::newRow("accountTransferById") << ApiEndpoints::accountTransferById(15) << QStringLiteral("/account-transfers/15");
    QTest::newRow("accountTransferPartnersById") << ApiEndpoints::accountTransferPartnersById(15) << QStringLiteral("/account-transfers/partners/15");
    QTest::newRow("accountTransferAssetsById") << ApiEndpoints::accountTransferAssetsById(15) << QStringLiteral("/account-transfers/assets/15");
    QTest::newRow("accountTransferUnknownById") << ApiEndpoints::accountTransferUnknownById(15) << QStringLiteral("/account-transfers/unknown/15");
    QTest::newRow("accountTransferOrderById") << ApiEndpoints::accountTransferOrderById(15) << QStringLiteral("/account-transfer-orders/15");
    QTest::newRow("payRequestById") << ApiEndpoints::payRequestById(15) << QStringLiteral("/pay-requests/15");
    QTest::newRow("payRequestPay") << ApiEndpoints::payRequestPay(15) << QStringLiteral("/pay-requests/15/pay");
    QTest::newRow("payRequestPrint") << ApiEndpoints::payRequestPrint(15) << QStringLiteral("/pay-requests/15/print");
    QTest::newRow("payRequestScan") << ApiEndpoints::payRequestScan(15, 1203) << QStringLiteral("/pay-requests/15/scan/1203");
    QTest::newRow("receiveRequestById") << ApiEndpoints::receiveRequestById(15) << QStringLiteral("/receive-requests/15");
    QTest::newRow("receiveRequestReceive") << ApiEndpoints::receiveRequestReceive(15) << QStringLiteral("/receive-requests/15/receive");
    QTest::newRow("receiveRequestPrint") << ApiEndpoints::receiveRequestPrint(15) << QStringLiteral("/receive-requests/15/print");
    QTest::newRow("receiveRequestScan") << ApiEndpoints::receiveRequestScan(15, 1203) << QStringLiteral("/receive-requests/15/scan/1203");
    QTest::newRow("journalById") << ApiEndpoints::journalById(15) << QStringLiteral("/journals/15");
    QTest::newRow("partyCommisById") << ApiEndpoints::partyCommisById(15) << QStringLiteral("/party-commis/15");
    QTest::newRow("partyCommisByLine") << ApiEndpoints::partyCommisByLine(15) << QStringLiteral("/party-commis/by-line/15");
    QTest::newRow("partyCommisPrint") << ApiEndpoints::partyCommisPrint(15) << QStringLiteral("/party-commis/15/print");
    QTest::newRow("customerByAccount") << ApiEndpoints::customerByAccount(15) << QStringLiteral("/customers/by-account/15");
    // Here the argument is text rather than a number. C12 holds only characters that need no
    // encoding, so it appears unchanged; the edge-case table covers text that does change.
    QTest::newRow("customerByNumber") << ApiEndpoints::customerByNumber(QStringLiteral("C12")) << QStringLiteral("/customers/C12");
    QTest::newRow("customerPic") << ApiEndpoints::customerPic(QStringLiteral("C12")) << QStringLiteral("/customers/C12/pic");
    QTest::newRow("customerIdScan") << ApiEndpoints::customerIdScan(QStringLiteral("C12")) << QStringLiteral("/customers/C12/id-scan");
    QTest::newRow("discountById") << ApiEndpoints::discountById(15) << QStringLiteral("/discounts/15");
    QTest::newRow("accountOkey") << ApiEndpoints::accountOkey(15) << QStringLiteral("/accounts/15/okey");
    QTest::newRow("acTableActivate") << ApiEndpoints::acTableActivate(15) << QStringLiteral("/ac-tables/15/activate");
    QTest::newRow("acTableDeactivate") << ApiEndpoints::acTableDeactivate(15) << QStringLiteral("/ac-tables/15/deactivate");
    // Opening balances are nested below /trans, so the id is the third segment here and not the
    // second.
    QTest::newRow("openingBalanceByAid") << ApiEndpoints::openingBalanceByAid(15) << QStringLiteral("/trans/opening-balances/15");
    QTest::newRow("safeById") << ApiEndpoints::safeById(15) << QStringLiteral("/safes/15");
    QTest::newRow("safeByAccount") << ApiEndpoints::safeByAccount(15) << QStringLiteral("/safes/by-account/15");
    QTest::newRow("cashById") << ApiEndpoints::cashById(15) << QStringLiteral("/cashes/15");
    QTest::newRow("cashByAccount") << ApiEndpoints::cashByAccount(15) << QStringLiteral("/cashes/by-account/15");
    // Segments are compared letter for letter, so the spelling in this table and in the builder
    // has to change together, and only along with the route the server answers to.
    QTest::newRow("otherAccountById") << ApiEndpoints::otherAccountById(15) << QStringLiteral("/oher-accounts/15");
    QTest::newRow("otherAccountByAccount") << ApiEndpoints::otherAccountByAccount(15) << QStringLiteral("/oher-accounts/by-account/15");
    QTest::newRow("linkedAccountById") << ApiEndpoints::linkedAccountById(15) << QStringLiteral("/linked-accounts/15");
    QTest::newRow("exchangeCosById") << ApiEndpoints::exchangeCosById(15) << QStringLiteral("/exchange-cos/15");
    QTest::newRow("exchangeCosByAccount") << ApiEndpoints::exchangeCosByAccount(15) << QStringLiteral("/exchange-cos/by-account/15");
    QTest::newRow("defaultRateByCry") << ApiEndpoints::defaultRateByCry(15) << QStringLiteral("/default-rates/15");
    QTest::newRow("userById") << ApiEndpoints::userById(15) << QStringLiteral("/users/15");
    QTest::newRow("userFull") << ApiEndpoints::userFull(15) << QStringLiteral("/users/15/full");
    QTest::newRow("userPhoto") << ApiEndpoints::userPhoto(15) << QStringLiteral("/users/15/photo");
    QTest::newRow("userPermissions") << ApiEndpoints::userPermissions(15) << QStringLiteral("/users/15/permissions");
    // The fixed word groups sits between /users and the id, which keeps group 15 apart from user
    // 15 in the row above.
    QTest::newRow("groupPermissions") << ApiEndpoints::groupPermissions(15) << QStringLiteral("/users/groups/15/permissions");
    QTest::newRow("branchById") << ApiEndpoints::branchById(15) << QStringLiteral("/branches/15");
    QTest::newRow("branchFull") << ApiEndpoints::branchFull(15) << QStringLiteral("/branches/15/full");
    QTest::newRow("branchAssignUsers") << ApiEndpoints::branchAssignUsers(15) << QStringLiteral("/branches/15/users");
    QTest::newRow("branchAccountStatus") << ApiEndpoints::branchAccountStatus(15) << QStringLiteral("/branches/15/account-status");
    QTest::newRow("branchUnassignUser") << ApiEndpoints::branchUnassignUser(15, 1203) << QStringLiteral("/branches/15/users/1203");
    QTest::newRow("hiddenAccountByAid") << ApiEndpoints::hiddenAccountByAid(15) << QStringLiteral("/hidden-accounts/15");
    QTest::newRow("hiddenAccountUsers") << ApiEndpoints::hiddenAccountUsers(15) << QStringLiteral("/hidden-accounts/15/users");
    QTest::newRow("currencyById") << ApiEndpoints::currencyById(15) << QStringLiteral("/currencies/15");
    QTest::newRow("allCurrencyById") << ApiEndpoints::allCurrencyById(15) << QStringLiteral("/allcurrencies/15");
    QTest::newRow("allCurrencyFlag") << ApiEndpoints::allCurrencyFlag(15) << QStringLiteral("/allcurrencies/15/flag");
    QTest::newRow("periodById") << ApiEndpoints::periodById(15) << QStringLiteral("/periods/15");
    QTest::newRow("countryById") << ApiEndpoints::countryById(15) << QStringLiteral("/counteries/15");
    QTest::newRow("countryProvinceById") << ApiEndpoints::countryProvinceById(15) << QStringLiteral("/countery-provinces/15");
    QTest::newRow("countryCityById") << ApiEndpoints::countryCityById(15) << QStringLiteral("/countery-cities/15");
    QTest::newRow("cdnDelete") << ApiEndpoints::cdnDelete(QStringLiteral("C12")) << QStringLiteral("/cdn/C12");
    QTest::newRow("cdnView") << ApiEndpoints::cdnView(QStringLiteral("C12")) << QStringLiteral("/cdn/view/C12");
    QTest::newRow("documentCreator") << ApiEndpoints::documentCreator(15, 1203) << QStringLiteral("/document-creators/15/1203");
}

// Runs once for each row of the table; a mismatch ends only the current row, and the remaining
// rows still run.
void TestApiEndpoints::everyBuilder()
{
    QFETCH(QString, actual);
    QFETCH(QString, expected);
    QCOMPARE(actual, expected);
}

// Uses the same two columns as the builder table, but picks arguments for their position, range or
// characters. Numbers must come out as their plain decimal digits, and text must come out as
// exactly one path segment.
void TestApiEndpoints::edgeCases_data()
{
    QTest::addColumn<QString>("actual");
    QTest::addColumn<QString>("expected");
    QTest::newRow("cheque passed") << ApiEndpoints::payChequePassed(15)
                                   << QStringLiteral("/pay-cheques/15/change-status/passed");
    // The ids differ in length as well as value, so a swap or a dropped id shows up at once in the
    // printed paths.
    QTest::newRow("cheque history") << ApiEndpoints::payChequeHistory(7, 1203)
                                    << QStringLiteral("/pay-cheques/7/1203/history");
    QTest::newRow("cancel sheet") << ApiEndpoints::chequeBookCancelSheet(4, 25)
                                  << QStringLiteral("/cheque-books/4/cheque-sheet/25/mark-as-canceled");
    QTest::newRow("uncancel sheet") << ApiEndpoints::chequeBookUncancelSheet(4, 25)
                                    << QStringLiteral("/cheque-books/4/cheque-sheet/25/mark-as-not-issued");
    // Both arguments are plain numbers, so the compiler cannot catch a swap; only this order check
    // does. For 6 and 311 the path must end in /6/311.
    QTest::newRow("type code first") << ApiEndpoints::documentCreator(6, 311)
                                     << QStringLiteral("/document-creators/6/311");
    QTest::newRow("unassign user") << ApiEndpoints::branchUnassignUser(2, 9) << QStringLiteral("/branches/2/users/9");
    // Zero is written out like any other id and is not treated as a missing value, which would
    // leave /banks/ or /banks.
    QTest::newRow("id 0") << ApiEndpoints::bankById(0) << QStringLiteral("/banks/0");
    // The sign is kept and stays unencoded, since a hyphen is allowed as it is in a path segment.
    QTest::newRow("negative id") << ApiEndpoints::bankById(-3) << QStringLiteral("/banks/-3");
    // This is 2^53 + 1, the first whole number a double cannot hold. If the id passed through a
    // double on its way, the path would end in 992 instead of 993; a 32-bit integer would lose far
    // more.
    QTest::newRow("large id") << ApiEndpoints::journalById(9007199254740993LL)
                              << QStringLiteral("/journals/9007199254740993");
    // Callers that hold a plain int can pass it without a cast and get the same digits.
    QTest::newRow("int argument") << ApiEndpoints::userById(int(12)) << QStringLiteral("/users/12");
    // Text arguments are one encoded path segment.
    QTest::newRow("blank encoded") << ApiEndpoints::customerByNumber(QStringLiteral("C 12"))
                                   << QStringLiteral("/customers/C%2012");
    // Letters, digits, hyphen, underscore, dot and tilde are the unreserved URL characters, so
    // none of them may be escaped. A dot inside a longer text is harmless; only a segment made up
    // of dots alone needs more care.
    QTest::newRow("plain number unchanged") << ApiEndpoints::customerPic(QStringLiteral("C-12_a.b~"))
                                            << QStringLiteral("/customers/C-12_a.b~/pic");
    // Each slash becomes %2F, so the text cannot split into further segments. The dots stay as
    // they are, because ..%2F..%2Fusers%2F1 as a whole is not a dot segment.
    QTest::newRow("slash") << ApiEndpoints::customerIdScan(QStringLiteral("../../users/1"))
                           << QStringLiteral("/customers/..%2F..%2Fusers%2F1/id-scan");
    // A bare question mark would start the query and a bare hash the fragment, cutting the path
    // short at a. The equals sign is escaped along with them.
    QTest::newRow("query and fragment") << ApiEndpoints::cdnView(QStringLiteral("a?b=1#c"))
                                        << QStringLiteral("/cdn/view/a%3Fb%3D1%23c");
    // The percent sign itself must be escaped, or the server would take it for the start of an
    // escape sequence.
    QTest::newRow("percent") << ApiEndpoints::cdnDelete(QStringLiteral("50%"))
                             << QStringLiteral("/cdn/50%25");
    // Dots are unreserved, so a single encoding to %2E%2E may be read as .. again and resolved
    // away, turning /cdn/.. into the root. The percent signs are therefore encoded too: .. becomes
    // %2E%2E and then %252E%252E, which decodes once to the harmless text %2E%2E.
    QTest::newRow("dot dot") << ApiEndpoints::cdnDelete(QStringLiteral(".."))
                             << QStringLiteral("/cdn/%252E%252E");
    // A lone dot would vanish in the same way, leaving /customers/pic, so it gets the same double
    // encoding.
    QTest::newRow("dot") << ApiEndpoints::customerPic(QStringLiteral("."))
                         << QStringLiteral("/customers/%252E/pic");
    // Text is encoded by its UTF-8 bytes, two for each of these characters: U+06A9 gives DA A9 and
    // U+06F1 gives DB B1.
    QTest::newRow("non-latin") << ApiEndpoints::customerByNumber(QStringLiteral("ک۱"))
                               << QStringLiteral("/customers/%DA%A9%DB%B1");
}

void TestApiEndpoints::edgeCases()
{
    QFETCH(QString, actual);
    QFETCH(QString, expected);
    QCOMPARE(actual, expected);
}

// Each row splits the expected path into the fixed part before the argument, the fixed part after
// it, and the argument between them. The prefix includes /api/v1 because the test puts that into
// the client's base URL.
void TestApiEndpoints::textStaysOneSegmentOnTheWire_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QString>("suffix");
    // The argument as the server reads it after decoding the segment.
    QTest::addColumn<QString>("argument");
    // The one case where the server does not get the original text back: after one decoding it
    // reads %2E%2E, not two dots. The bare literals fit the QString columns because Qt Test
    // converts them while streaming.
    QTest::newRow("dot dot") << ApiEndpoints::customerPic(QStringLiteral("..")) << "/api/v1/customers/" << "/pic"
                             << "%2E%2E";
    QTest::newRow("dot") << ApiEndpoints::customerIdScan(QStringLiteral(".")) << "/api/v1/customers/" << "/id-scan"
                         << "%2E";
    // With raw slashes the path would resolve to /api/auth/x/pic, outside the customers and even
    // outside /api/v1. Encoded, the whole text comes back as one argument.
    QTest::newRow("climb with slashes") << ApiEndpoints::customerPic(QStringLiteral("../../auth/x"))
                                        << "/api/v1/customers/" << "/pic" << "../../auth/x";
    // Unescaped, the path would end at C1 and the rest, including /pic, would arrive as the query.
    QTest::newRow("query") << ApiEndpoints::customerPic(QStringLiteral("C1?admin=1")) << "/api/v1/customers/" << "/pic"
                           << "C1?admin=1";
    // A fragment is never sent to a server, so an unescaped hash would silently drop /id-scan and
    // address the customer itself.
    QTest::newRow("fragment") << ApiEndpoints::customerIdScan(QStringLiteral("C1#x")) << "/api/v1/customers/"
                              << "/id-scan" << "C1#x";
    // The argument ends the path here, so the suffix is empty; the suffix check then holds for any
    // path and the segment runs to the end.
    QTest::newRow("blank") << ApiEndpoints::customerByNumber(QStringLiteral("C 12")) << "/api/v1/customers/" << ""
                           << "C 12";
    // Unescaped, this would resolve to /api/v1/cdn/users and fail the prefix check.
    QTest::newRow("attachment") << ApiEndpoints::cdnView(QStringLiteral("../users")) << "/api/v1/cdn/view/" << ""
                                << "../users";
}

// Sends one request per row to a server of its own, then cuts the known prefix and suffix off the
// received path and compares what is left with the argument.
void TestApiEndpoints::textStaysOneSegmentOnTheWire()
{
    QFETCH(QString, path);
    QFETCH(QString, prefix);
    QFETCH(QString, suffix);
    QFETCH(QString, argument);
    FakeServer server;
    // Listening comes before the base URL is read, as the client needs the address of a running
    // server.
    QVERIFY(server.listenLocal());
    // The route is a wildcard so that a path altered on its way still gets an answer and fails at
    // the path checks below, where the message shows it.
    server.setRoute("*", QStringLiteral("/*"), FakeReply::json(QJsonObject{}));
    HttpClientOptions options;
    // The builders return paths without /api/v1, so it has to be part of the base URL, and this is
    // set before the client is built from the options.
    options.baseUrl = server.baseUrl().toString() + QStringLiteral("/api/v1");
    HttpClient client(options);
    HttpRequest request;
    request.path = path;
    const HttpOutcome outcome = task_wait::waitFor(client.send(request));
    QVERIFY(outcome.ok());
    // The list is kept in a local variable because r below refers to an element inside it.
    const QList<RecordedRequest> seen = server.requests();
    // Exactly one request also rules out a repeat or a followed redirect. A failed comparison
    // returns from the slot, so first() is not reached on an empty list.
    QCOMPARE(seen.size(), 1);
    const RecordedRequest &r = seen.first();
    QVERIFY(r.query.isEmpty());
    // Nothing was resolved away: the request stays at the record's own path
    // (the server sees the path decoded once).
    QVERIFY2(r.path.startsWith(prefix), qPrintable(r.path));
    // Catches a path cut short by a query or fragment character, which can still start with the
    // right prefix.
    QVERIFY2(r.path.endsWith(suffix), qPrintable(r.path));
    // For the dot dot row the path has 28 characters, the prefix 18 and the suffix 4, which leaves
    // the 6 of %2E%2E. If the argument vanished, as in /api/v1/customers/pic, prefix and suffix
    // would share a slash and the length would be -1; mid() then returns the rest, pic, and the
    // comparison fails.
    const QString segment = r.path.mid(prefix.size(), r.path.size() - prefix.size() - suffix.size());
    QCOMPARE(segment, argument);
}

// Generates a main() with a QCoreApplication, which gives the network code an event loop without
// needing a display. The moc include after it is required because the Q_OBJECT class is defined in
// a source file and not in a header.
QTEST_GUILESS_MAIN(TestApiEndpoints)
#include "tst_api_endpoints.moc"
