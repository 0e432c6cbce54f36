/*
 * Holds the home menu as data and cuts it down to what one user may see. allSections() writes out
 * the whole table, using item() to turn each line into an entry with a title, an icon name, a
 * route and an optional permission key. filtered() walks that table, asks the permission service
 * about the entries that have a key, and copies the ones that pass into new sections. Nothing is
 * kept between calls, and titles are stored as functions rather than text, so the language is
 * chosen when a title is read.
 */
#include "presentation/pages/shell/home/home_menu_catalog.h"

#include "core/permissions/permission_service.h"
#include "l10n/app_localizations.h"
#include "presentation/route_names/accounts_route_names.h"
#include "presentation/route_names/banks_route_names.h"
#include "presentation/route_names/cash_cheque_route_names.h"
#include "presentation/route_names/customers_route_names.h"
#include "presentation/route_names/debtors_route_names.h"
#include "presentation/route_names/journal_route_names.h"
#include "presentation/route_names/net_worth_route_names.h"
#include "presentation/route_names/orders_route_names.h"
#include "presentation/route_names/profit_loss_route_names.h"
#include "presentation/route_names/rates_route_names.h"
#include "presentation/route_names/remittances_route_names.h"
#include "presentation/route_names/reports_route_names.h"
#include "presentation/route_names/shell_route_names.h"
#include "presentation/route_names/statement_route_names.h"
#include "presentation/route_names/system_route_names.h"
#include "presentation/route_names/trading_route_names.h"
#include "presentation/route_names/transfers_route_names.h"

namespace {
// Makes one menu entry from the short form used in the table. The title comes as a pointer to a
// member of AppLocalizations, so a misspelt text name fails to compile, and no text is read here.
// A null key stands for an entry without a permission: the deal alert line passes nullptr and gets
// none, while the capital line passes "capital" and gets that as its key. The parameters start
// with the route, but the struct starts with the title, so the order changes on the way through.
HomeMenuItem item(const QString &route, const char *key, QString (AppLocalizations::*title)() const, const char *icon)
{
    // Starts without a value, which filtered() takes to mean that the entry is shown whatever the
    // user's permissions are.
    std::optional<QString> permission;
    // The null check has to stay. QString::fromLatin1() turns a null pointer into a null string,
    // and assigning that would still give the optional a value, so an entry meant for everyone
    // would be sent to the permission lookup.
    if (key)
        permission = QString::fromLatin1(key);
    // The values are matched to the fields by position: title, icon, route, permission. Icon and
    // route are both QString, so swapping them still compiles and would only show when the menu
    // runs. Keep this line in step with the field order of HomeMenuItem.
    return HomeMenuItem{localizedText(title), QString::fromLatin1(icon), route, permission};
}
} // namespace

// The order of the sections, and of the entries within them, is the order callers get, and
// filtered() keeps it. A new entry needs one item() line in its section. Neither keys nor routes
// are unique here: the key "remittancesSent" covers the list of sent remittances, the ready faxes
// and the remittances entry under accounts, so hiding it removes all three. The route of that sent
// list also appears twice, under different titles, so a route alone does not identify an entry.
QList<HomeMenuSection> HomeMenuCatalog::allSections()
{
    // Only the first two entries of the "watch" section have no key. Every other entry depends on
    // the permission service, including those whose key differs from the route name, such as
    // "sell" for buying and selling. The string at the start of each section is its fixed id,
    // which stays the same in every language, unlike the title beside it.
    return {
        HomeMenuSection{QStringLiteral("watch"), localizedText(&AppLocalizations::homeSecWatch), {
            item(TradingRoutes::dealAlertPage, nullptr, &AppLocalizations::dealAlert, "storefront_outlined"),
            item(TradingRoutes::tomanBalancePage, nullptr, &AppLocalizations::tomanBalance, "account_balance_wallet_outlined"),
            item(NetWorthRoutes::netWorthPage, "userDashboard", &AppLocalizations::netWorth, "pie_chart_outlined"),
            item(StatementRoutes::statementPage, "accountStatement", &AppLocalizations::statement, "receipt_long_outlined"),
        }},
        HomeMenuSection{QStringLiteral("operations"), localizedText(&AppLocalizations::homeSecOperations), {
            item(ShellRoutes::cashChequeHub, "receivingAndPayingCashAndChecks", &AppLocalizations::homeCashCheque, "payments_outlined"),
            item(ShellRoutes::bankOperationsHub, "bankReceiptAndPayment", &AppLocalizations::homeBankOperations, "account_balance_outlined"),
            item(TransfersRoutes::transferToAccount, "transferToAccount", &AppLocalizations::homeTransferToAccount, "swap_horiz"),
            item(TransfersRoutes::transferPayForUs, "transferPayForUs", &AppLocalizations::homeTransferPayForUs, "handshake_outlined"),
            item(BanksRoutes::bankTransferRequest, "bankTransferRequest", &AppLocalizations::homeBankTransferRequest, "request_quote_outlined"),
            item(TradingRoutes::buySell, "sell", &AppLocalizations::homeBuySell, "currency_exchange"),
            item(TradingRoutes::doubleBuySell, "doubleBuyingAndSelling", &AppLocalizations::homeDoubleBuySell, "compare_arrows"),
            item(TradingRoutes::cashBuySell, "cashSell", &AppLocalizations::homeCashBuySell, "point_of_sale_outlined"),
            item(RemittancesRoutes::sendRemittance, "sendRemittance", &AppLocalizations::homeSendRemittance, "send_outlined"),
            item(RemittancesRoutes::receiveRemittance, "receiveRemittance", &AppLocalizations::homeReceiveRemittance, "call_received"),
            item(RemittancesRoutes::sendRemittanceTt, "sendRemittanceTt", &AppLocalizations::homeSendRemittanceTt, "flight_takeoff_outlined"),
            item(JournalRoutes::journalVoucher, "dailyDocument", &AppLocalizations::homeJournalVoucher, "menu_book_outlined"),
            item(ShellRoutes::receivePaymentOrdersHub, "receiveAndPaymentOrders", &AppLocalizations::homeReceivePaymentOrders, "assignment_outlined"),
            item(CustomersRoutes::partnerCommission, "commissionDocument", &AppLocalizations::homePartnerCommission, "percent_outlined"),
        }},
        HomeMenuSection{QStringLiteral("lists"), localizedText(&AppLocalizations::homeSecLists), {
            item(TradingRoutes::dailyTransactions, "listOfDailyTransactions", &AppLocalizations::homeDailyTransactions, "list_alt_outlined"),
            item(TradingRoutes::doubleTrades, "listOfDoubleTrades", &AppLocalizations::homeDoubleTrades, "sync_alt"),
            item(JournalRoutes::documentReview, "documentReview", &AppLocalizations::homeDocumentReview, "fact_check_outlined"),
            item(JournalRoutes::pendingVouchers, "pendingVouchers", &AppLocalizations::homePendingVouchers, "pending_actions_outlined"),
            item(CashChequeRoutes::checksReceived, "checksReceived", &AppLocalizations::homeChecksReceived, "mark_email_read_outlined"),
            item(CashChequeRoutes::checksIssued, "checksIssued", &AppLocalizations::homeChecksIssued, "outgoing_mail"),
            item(CashChequeRoutes::checkbookStatus, "checkbookStatus", &AppLocalizations::homeCheckbookStatus, "menu_book"),
            item(OrdersRoutes::paymentOrders, "listOfPaymentOrders", &AppLocalizations::homePaymentOrdersList, "payment_outlined"),
            item(OrdersRoutes::receiveOrders, "listOfReceiveOrders", &AppLocalizations::homeReceiveOrdersList, "inbox_outlined"),
            item(TransfersRoutes::payForUs, "listOfPayForUs", &AppLocalizations::homePayForUsList, "people_outlined"),
            item(BanksRoutes::bankTransferRequests, "listOfBankTransferRequest", &AppLocalizations::homeBankTransferRequestsList, "list_alt_outlined"),
            item(BanksRoutes::customerBankDeposits, "customerBankDeposits", &AppLocalizations::homeCustomerBankDeposits, "call_received_outlined"),
            item(BanksRoutes::bankTransactionNumbers, "listOfBankTransaction", &AppLocalizations::homeBankTransactionNumbers, "pin_outlined"),
            item(BanksRoutes::bankConfirmations, "bankConfirmationsTracking", &AppLocalizations::homeBankConfirmations, "verified_outlined"),
            item(RemittancesRoutes::remittancesSent, "remittancesSent", &AppLocalizations::remListSent, "outbox_outlined"),
            item(RemittancesRoutes::remittancesReceived, "remittancesReceived", &AppLocalizations::remListReceived, "inbox_outlined"),
            item(RemittancesRoutes::remittancesTt, "listOfRemittancesTt", &AppLocalizations::remListTt, "flight_takeoff_outlined"),
            item(RemittancesRoutes::readyFaxes, "remittancesSent", &AppLocalizations::remReadyFaxes, "fax_outlined"),
            item(RemittancesRoutes::remittancesIssuing, "issuingListRemittances", &AppLocalizations::remListIssuing, "pending_actions_outlined"),
            item(RemittancesRoutes::remittancesIssued, "issuedListRemittances", &AppLocalizations::remListIssued, "checklist_outlined"),
            item(RemittancesRoutes::remittancesReceiving, "receivingListRemittances", &AppLocalizations::remListReceiving, "mark_email_unread_outlined"),
            item(RemittancesRoutes::remittancesReceivedRates, "receivedListRemittances", &AppLocalizations::remListReceivedRates, "receipt_long_outlined"),
        }},
        HomeMenuSection{QStringLiteral("accounts"), localizedText(&AppLocalizations::homeSecAccounts), {
            item(AccountsRoutes::createCustomer, "createCustomer", &AppLocalizations::homeCreateCustomer, "person_add_alt_1_outlined"),
            item(AccountsRoutes::createExchange, "createExchange", &AppLocalizations::homeCreateExchange, "storefront_outlined"),
            item(BanksRoutes::createBank, "createBankAccount", &AppLocalizations::homeCreateBank, "add_card_outlined"),
            item(AccountsRoutes::createFundBox, "createCustomerFundBox", &AppLocalizations::homeCreateFundBox, "inventory_2_outlined"),
            item(AccountsRoutes::createOtherAccount, "createOtherAccount", &AppLocalizations::homeCreateOtherAccount, "create_new_folder_outlined"),
            item(AccountsRoutes::createLiquidity, "createLiquidity", &AppLocalizations::homeCreateLiquidity, "point_of_sale_outlined"),
            item(AccountsRoutes::createOtherAccounts, "createOtherAccounts", &AppLocalizations::homeCreateOtherAccounts, "layers_outlined"),
            item(AccountsRoutes::createEmployees, "createEmployeesStaff", &AppLocalizations::homeCreateEmployees, "badge_outlined"),
            item(BanksRoutes::banksPage, "createBankAccount", &AppLocalizations::banks, "account_balance"),
            item(CustomersRoutes::customersPage, "customerList", &AppLocalizations::homeCustomerList, "groups_outlined"),
            item(CustomersRoutes::customerGrouping, "customerGrouping", &AppLocalizations::homeCustomerGrouping, "folder_shared_outlined"),
            item(AccountsRoutes::linkedAccounts, "linkedAccounts", &AppLocalizations::homeLinkedAccounts, "link_outlined"),
            item(BanksRoutes::bankChecks, "bankChecksList", &AppLocalizations::homeBankChecksList, "fact_check_outlined"),
            item(DebtorsRoutes::debtorsPage, "debtorsAndCreditorsList", &AppLocalizations::debtorsCreditors, "balance_outlined"),
            item(RemittancesRoutes::remittancesSent, "remittancesSent", &AppLocalizations::remittances, "local_shipping_outlined"),
        }},
        HomeMenuSection{QStringLiteral("rates"), localizedText(&AppLocalizations::homeSecRates), {
            item(RatesRoutes::ratesPage, "defaultRates", &AppLocalizations::homeDefaultRates, "currency_exchange"),
            item(SystemRoutes::tradingView, "tradingViewRates", &AppLocalizations::homeTradingViewRates, "show_chart"),
            item(SystemRoutes::rateCenter, "norvaltRateCenter", &AppLocalizations::homeRateCenter, "hub_outlined"),
        }},
        HomeMenuSection{QStringLiteral("reports"), localizedText(&AppLocalizations::homeSecReports), {
            item(ProfitLossRoutes::overallPl, "overallProfitAndLoss", &AppLocalizations::homeOverallPl, "trending_up"),
            item(ProfitLossRoutes::monthlyPl, "monthlyProfitAndLoss", &AppLocalizations::homeMonthlyPl, "calendar_month_outlined"),
            item(ProfitLossRoutes::dailyPl, "dailyProfitAndLoss", &AppLocalizations::homeDailyPl, "today_outlined"),
            item(ProfitLossRoutes::partnersPl, "partnersProfitLossReport", &AppLocalizations::homePartnersPl, "group_work_outlined"),
            item(ProfitLossRoutes::dailySoldProfit, "dailySoldCurrencyProfit", &AppLocalizations::homeDailySoldProfit, "sell_outlined"),
            item(ProfitLossRoutes::economicTrades, "soldCurrencyEconomicProfit", &AppLocalizations::homeEconomicTrades, "analytics_outlined"),
            item(ProfitLossRoutes::forexSummary, "forexTransactionsSummary", &AppLocalizations::homeForexSummary, "summarize_outlined"),
            item(ReportsRoutes::trialBalance, "trialBalance", &AppLocalizations::homeTrialBalance, "table_chart_outlined"),
            item(ReportsRoutes::balanceSheet, "balanceSheet", &AppLocalizations::homeBalanceSheet, "account_tree_outlined"),
            item(ReportsRoutes::detailedBalanceSheet, "detailedBalanceSheet", &AppLocalizations::homeDetailedBalanceSheet, "account_tree"),
            item(ReportsRoutes::capital, "capital", &AppLocalizations::homeCapital, "savings_outlined"),
            item(ReportsRoutes::accountBalanceChanges, "accountBalanceChanges", &AppLocalizations::homeAccountBalanceChanges, "timeline_outlined"),
            item(DebtorsRoutes::debtorsList, "debtorsAndCreditorsList", &AppLocalizations::homeDebtorsList, "list"),
            item(DebtorsRoutes::debtorsSummary, "debtorsAndCreditorsSummary", &AppLocalizations::homeDebtorsSummary, "summarize"),
            item(DebtorsRoutes::debtorsAllCurrencies, "allCurrenciesDebtorsAndCreditors", &AppLocalizations::homeDebtorsAllCurrencies, "public"),
            item(ReportsRoutes::dailyReceiptsPayments, "dailyReceiptsPayments", &AppLocalizations::homeDailyReceiptsPayments, "receipt_outlined"),
            item(BanksRoutes::bankCashBalances, "bankAndCashBalances", &AppLocalizations::homeBankCashBalances, "savings_outlined"),
            item(ReportsRoutes::incomeExpense, "incomeExpenseReport", &AppLocalizations::homeIncomeExpense, "bar_chart_outlined"),
        }},
    };
}

// Gives the menu for the permissions as they stand at the moment of the call. The result is a
// separate copy that does not follow later changes, so a caller has to ask again after the
// permissions change. Take the "rates" section with its three entries: if only "tradingViewRates"
// is at level 2, the section comes back with the other two in their old order; if all three are at
// level 2, the section is missing from the result.
QList<HomeMenuSection> HomeMenuCatalog::filtered(const PermissionService &permissions)
{
    QList<HomeMenuSection> result;
    // The loop keeps the returned temporary list alive until it ends, so the references to
    // sections and entries stay valid inside it. They must not be stored beyond it.
    for (const HomeMenuSection &section : allSections()) {
        // Starts empty for each section, so entries from one section cannot carry over into the
        // next. The entries are copied in, which lets the result outlive the table being walked.
        QList<HomeMenuItem> kept;
        for (const HomeMenuItem &entry : section.items) {
            // The test for a missing key must come first: it stops the evaluation before the key
            // is dereferenced, which is undefined for an empty optional. Only level 2 hides an
            // entry, so any other answer, such as 0 or 1, keeps it. Being in the result therefore
            // says no more than "not hidden"; code that has to tell the remaining levels apart
            // must ask the service itself.
            if (!entry.permissionKey || permissions.getPermission(*entry.permissionKey, QStringLiteral("menu")) != 2)
                kept << entry;
        }
        // Drops a section with nothing left, so no heading appears without entries. A kept section
        // is built anew with the same id and title and only its entries replaced.
        if (!kept.isEmpty())
            result << HomeMenuSection{section.id, section.title, kept};
    }
    // Never empty with the present table, because the two entries without a key keep the "watch"
    // section in the result even when every keyed entry is hidden.
    return result;
}
