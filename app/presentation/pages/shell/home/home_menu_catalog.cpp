#include "presentation/pages/shell/home/home_menu_catalog.h"

#include "core/permissions/permission_service.h"
#include "l10n/app_localizations.h"

namespace {
HomeMenuItem item(const char *route, const char *key, QString (AppLocalizations::*title)() const, const char *icon)
{
    std::optional<QString> permission;
    if (key)
        permission = QString::fromLatin1(key);
    return HomeMenuItem{localizedText(title), QString::fromLatin1(icon), QString::fromLatin1(route), permission};
}
} // namespace

QList<HomeMenuSection> HomeMenuCatalog::allSections()
{
    return {
        HomeMenuSection{QStringLiteral("watch"), localizedText(&AppLocalizations::homeSecWatch), {
            item("/deal_alert_page", nullptr, &AppLocalizations::dealAlert, "storefront_outlined"),
            item("/toman_balance_page", nullptr, &AppLocalizations::tomanBalance, "account_balance_wallet_outlined"),
            item("/net_worth_page", "userDashboard", &AppLocalizations::netWorth, "pie_chart_outlined"),
            item("/statement_page", "accountStatement", &AppLocalizations::statement, "receipt_long_outlined"),
        }},
        HomeMenuSection{QStringLiteral("operations"), localizedText(&AppLocalizations::homeSecOperations), {
            item("/ops/cash_cheque", "receivingAndPayingCashAndChecks", &AppLocalizations::homeCashCheque, "payments_outlined"),
            item("/ops/bank_operations", "bankReceiptAndPayment", &AppLocalizations::homeBankOperations, "account_balance_outlined"),
            item("/ops/transfer_to_account", "transferToAccount", &AppLocalizations::homeTransferToAccount, "swap_horiz"),
            item("/ops/transfer_pay_for_us", "transferPayForUs", &AppLocalizations::homeTransferPayForUs, "handshake_outlined"),
            item("/ops/bank_transfer_request", "bankTransferRequest", &AppLocalizations::homeBankTransferRequest, "request_quote_outlined"),
            item("/ops/buy_sell", "sell", &AppLocalizations::homeBuySell, "currency_exchange"),
            item("/ops/double_buy_sell", "doubleBuyingAndSelling", &AppLocalizations::homeDoubleBuySell, "compare_arrows"),
            item("/ops/cash_buy_sell", "cashSell", &AppLocalizations::homeCashBuySell, "point_of_sale_outlined"),
            item("/ops/send_remittance", "sendRemittance", &AppLocalizations::homeSendRemittance, "send_outlined"),
            item("/ops/receive_remittance", "receiveRemittance", &AppLocalizations::homeReceiveRemittance, "call_received"),
            item("/ops/send_remittance_tt", "sendRemittanceTt", &AppLocalizations::homeSendRemittanceTt, "flight_takeoff_outlined"),
            item("/ops/journal_voucher", "dailyDocument", &AppLocalizations::homeJournalVoucher, "menu_book_outlined"),
            item("/ops/receive_payment_orders", "receiveAndPaymentOrders", &AppLocalizations::homeReceivePaymentOrders, "assignment_outlined"),
            item("/ops/partner_commission", "commissionDocument", &AppLocalizations::homePartnerCommission, "percent_outlined"),
        }},
        HomeMenuSection{QStringLiteral("lists"), localizedText(&AppLocalizations::homeSecLists), {
            item("/lists/daily_transactions", "listOfDailyTransactions", &AppLocalizations::homeDailyTransactions, "list_alt_outlined"),
            item("/lists/double_trades", "listOfDoubleTrades", &AppLocalizations::homeDoubleTrades, "sync_alt"),
            item("/lists/document_review", "documentReview", &AppLocalizations::homeDocumentReview, "fact_check_outlined"),
            item("/lists/pending_vouchers", "pendingVouchers", &AppLocalizations::homePendingVouchers, "pending_actions_outlined"),
            item("/lists/checks_received", "checksReceived", &AppLocalizations::homeChecksReceived, "mark_email_read_outlined"),
            item("/lists/checks_issued", "checksIssued", &AppLocalizations::homeChecksIssued, "outgoing_mail"),
            item("/lists/checkbook_status", "checkbookStatus", &AppLocalizations::homeCheckbookStatus, "menu_book"),
            item("/lists/payment_orders", "listOfPaymentOrders", &AppLocalizations::homePaymentOrdersList, "payment_outlined"),
            item("/lists/receive_orders", "listOfReceiveOrders", &AppLocalizations::homeReceiveOrdersList, "inbox_outlined"),
            item("/lists/pay_for_us", "listOfPayForUs", &AppLocalizations::homePayForUsList, "people_outlined"),
            item("/lists/bank_transfer_requests", "listOfBankTransferRequest", &AppLocalizations::homeBankTransferRequestsList, "list_alt_outlined"),
            item("/lists/customer_bank_deposits", "customerBankDeposits", &AppLocalizations::homeCustomerBankDeposits, "call_received_outlined"),
            item("/lists/bank_transaction_numbers", "listOfBankTransaction", &AppLocalizations::homeBankTransactionNumbers, "pin_outlined"),
            item("/lists/bank_confirmations", "bankConfirmationsTracking", &AppLocalizations::homeBankConfirmations, "verified_outlined"),
            item("/lists/remittances_sent", "remittancesSent", &AppLocalizations::remListSent, "outbox_outlined"),
            item("/lists/remittances_received", "remittancesReceived", &AppLocalizations::remListReceived, "inbox_outlined"),
            item("/lists/remittances_tt", "listOfRemittancesTt", &AppLocalizations::remListTt, "flight_takeoff_outlined"),
            item("/lists/remitt_ready_faxes", "remittancesSent", &AppLocalizations::remReadyFaxes, "fax_outlined"),
            item("/lists/remittances_issuing", "issuingListRemittances", &AppLocalizations::remListIssuing, "pending_actions_outlined"),
            item("/lists/remittances_issued", "issuedListRemittances", &AppLocalizations::remListIssued, "checklist_outlined"),
            item("/lists/remittances_receiving", "receivingListRemittances", &AppLocalizations::remListReceiving, "mark_email_unread_outlined"),
            item("/lists/remittances_received_rates", "receivedListRemittances", &AppLocalizations::remListReceivedRates, "receipt_long_outlined"),
        }},
        HomeMenuSection{QStringLiteral("accounts"), localizedText(&AppLocalizations::homeSecAccounts), {
            item("/accounts/create_customer", "createCustomer", &AppLocalizations::homeCreateCustomer, "person_add_alt_1_outlined"),
            item("/accounts/create_exchange", "createExchange", &AppLocalizations::homeCreateExchange, "storefront_outlined"),
            item("/accounts/create_bank", "createBankAccount", &AppLocalizations::homeCreateBank, "add_card_outlined"),
            item("/accounts/create_fund_box", "createCustomerFundBox", &AppLocalizations::homeCreateFundBox, "inventory_2_outlined"),
            item("/accounts/create_other_account", "createOtherAccount", &AppLocalizations::homeCreateOtherAccount, "create_new_folder_outlined"),
            item("/accounts/create_liquidity", "createLiquidity", &AppLocalizations::homeCreateLiquidity, "point_of_sale_outlined"),
            item("/accounts/create_other_accounts", "createOtherAccounts", &AppLocalizations::homeCreateOtherAccounts, "layers_outlined"),
            item("/accounts/create_employees", "createEmployeesStaff", &AppLocalizations::homeCreateEmployees, "badge_outlined"),
            item("/banks_page", "createBankAccount", &AppLocalizations::banks, "account_balance"),
            item("/customers_page", "customerList", &AppLocalizations::homeCustomerList, "groups_outlined"),
            item("/accounts/customer_grouping", "customerGrouping", &AppLocalizations::homeCustomerGrouping, "folder_shared_outlined"),
            item("/accounts/linked_accounts", "linkedAccounts", &AppLocalizations::homeLinkedAccounts, "link_outlined"),
            item("/accounts/bank_checks", "bankChecksList", &AppLocalizations::homeBankChecksList, "fact_check_outlined"),
            item("/debtors_page", "debtorsAndCreditorsList", &AppLocalizations::debtorsCreditors, "balance_outlined"),
            item("/lists/remittances_sent", "remittancesSent", &AppLocalizations::remittances, "local_shipping_outlined"),
        }},
        HomeMenuSection{QStringLiteral("rates"), localizedText(&AppLocalizations::homeSecRates), {
            item("/rates_page", "defaultRates", &AppLocalizations::homeDefaultRates, "currency_exchange"),
            item("/system/trading_view", "tradingViewRates", &AppLocalizations::homeTradingViewRates, "show_chart"),
            item("/system/rate_center", "norvaltRateCenter", &AppLocalizations::homeRateCenter, "hub_outlined"),
        }},
        HomeMenuSection{QStringLiteral("reports"), localizedText(&AppLocalizations::homeSecReports), {
            item("/reports/overall_pl", "overallProfitAndLoss", &AppLocalizations::homeOverallPl, "trending_up"),
            item("/reports/monthly_pl", "monthlyProfitAndLoss", &AppLocalizations::homeMonthlyPl, "calendar_month_outlined"),
            item("/reports/daily_pl", "dailyProfitAndLoss", &AppLocalizations::homeDailyPl, "today_outlined"),
            item("/reports/partners_pl", "partnersProfitLossReport", &AppLocalizations::homePartnersPl, "group_work_outlined"),
            item("/reports/daily_sold_profit", "dailySoldCurrencyProfit", &AppLocalizations::homeDailySoldProfit, "sell_outlined"),
            item("/reports/economic_trades", "soldCurrencyEconomicProfit", &AppLocalizations::homeEconomicTrades, "analytics_outlined"),
            item("/reports/forex_summary", "forexTransactionsSummary", &AppLocalizations::homeForexSummary, "summarize_outlined"),
            item("/reports/trial_balance", "trialBalance", &AppLocalizations::homeTrialBalance, "table_chart_outlined"),
            item("/reports/balance_sheet", "balanceSheet", &AppLocalizations::homeBalanceSheet, "account_tree_outlined"),
            item("/reports/detailed_balance_sheet", "detailedBalanceSheet", &AppLocalizations::homeDetailedBalanceSheet, "account_tree"),
            item("/reports/capital", "capital", &AppLocalizations::homeCapital, "savings_outlined"),
            item("/reports/account_balance_changes", "accountBalanceChanges", &AppLocalizations::homeAccountBalanceChanges, "timeline_outlined"),
            item("/reports/debtors_list", "debtorsAndCreditorsList", &AppLocalizations::homeDebtorsList, "list"),
            item("/reports/debtors_summary", "debtorsAndCreditorsSummary", &AppLocalizations::homeDebtorsSummary, "summarize"),
            item("/reports/debtors_all_currencies", "allCurrenciesDebtorsAndCreditors", &AppLocalizations::homeDebtorsAllCurrencies, "public"),
            item("/reports/daily_receipts_payments", "dailyReceiptsPayments", &AppLocalizations::homeDailyReceiptsPayments, "receipt_outlined"),
            item("/reports/bank_cash_balances", "bankAndCashBalances", &AppLocalizations::homeBankCashBalances, "savings_outlined"),
            item("/reports/income_expense", "incomeExpenseReport", &AppLocalizations::homeIncomeExpense, "bar_chart_outlined"),
        }},
    };
}

QList<HomeMenuSection> HomeMenuCatalog::filtered(const PermissionService &permissions)
{
    QList<HomeMenuSection> result;
    for (const HomeMenuSection &section : allSections()) {
        QList<HomeMenuItem> kept;
        for (const HomeMenuItem &entry : section.items) {
            if (!entry.permissionKey || permissions.getPermission(*entry.permissionKey, QStringLiteral("menu")) != 2)
                kept << entry;
        }
        if (!kept.isEmpty())
            result << HomeMenuSection{section.id, section.title, kept};
    }
    return result;
}
