#include "routes/app_pages.h"

#include "core/navigation/router.h"
#include "presentation/pages/about/about_contact/about_contact_page.h"
#include "presentation/pages/about/about_delete_account/about_delete_account_page.h"
#include "presentation/pages/about/about_legal/about_legal_page.h"
#include "presentation/pages/about/about_security/about_security_page.h"
#include "presentation/pages/about/about_us/about_us_page.h"
#include "presentation/pages/about/about_website/about_website_page.h"
#include "presentation/pages/cash_cheque/cash_voucher/cash_voucher_page.h"
#include "presentation/pages/cash_cheque/cash_voucher/pay_cash_form_binding.h"
#include "presentation/pages/cash_cheque/cash_voucher/pay_cash_form_controller.h"
#include "presentation/pages/cash_cheque/cash_voucher/receive_cash_form_binding.h"
#include "presentation/pages/cash_cheque/cash_voucher/receive_cash_form_controller.h"
#include "presentation/pages/cash_cheque/checkbook_status/checkbook_status_binding.h"
#include "presentation/pages/cash_cheque/checkbook_status/checkbook_status_page.h"
#include "presentation/pages/cash_cheque/checks_issued/checks_issued_binding.h"
#include "presentation/pages/cash_cheque/checks_issued/checks_issued_page.h"
#include "presentation/pages/cash_cheque/checks_received/checks_received_binding.h"
#include "presentation/pages/cash_cheque/checks_received/checks_received_page.h"
#include "presentation/pages/cash_cheque/pay_cheque/pay_cheque_controller.h"
#include "presentation/pages/cash_cheque/pay_cheque/pay_cheque_form_binding.h"
#include "presentation/pages/cash_cheque/pay_cheque/pay_cheque_page.h"
#include "presentation/pages/cash_cheque/receive_cheque/receive_cheque_controller.h"
#include "presentation/pages/cash_cheque/receive_cheque/receive_cheque_form_binding.h"
#include "presentation/pages/cash_cheque/receive_cheque/receive_cheque_page.h"
#include "presentation/pages/remittances/bindings/remittances_bindings.h"
#include "presentation/pages/remittances/issued_remittances/issued_remittances_page.h"
#include "presentation/pages/remittances/issuing_remittances/issuing_remittances_page.h"
#include "presentation/pages/remittances/ready_faxes/ready_faxes_page.h"
#include "presentation/pages/remittances/receive_remittance/receive_remittance_page.h"
#include "presentation/pages/remittances/received_rates_remittances/received_rates_remittances_page.h"
#include "presentation/pages/remittances/received_remittances/received_remittances_page.h"
#include "presentation/pages/remittances/receiving_remittances/receiving_remittances_page.h"
#include "presentation/pages/remittances/send_remittance/send_remittance_page.h"
#include "presentation/pages/remittances/send_remittance_tt/send_remittance_tt_page.h"
#include "presentation/pages/remittances/sent_remittances/sent_remittances_page.h"
#include "presentation/pages/remittances/tt_remittances/tt_remittances_page.h"
#include "presentation/pages/shell/home/home_page.h"
#include "presentation/pages/shell/home/home_page_binding.h"
#include "presentation/pages/shell/login/login_page.h"
#include "presentation/pages/shell/login/login_page_binding.h"
#include "presentation/pages/shell/ops_hub/ops_hub_page.h"
#include "presentation/pages/shell/profile/profile_page.h"
#include "presentation/pages/shell/profile/profile_page_binding.h"
#include "presentation/pages/shell/root/root_page.h"
#include "presentation/pages/shell/root/root_page_binding.h"
#include "presentation/pages/shell/splash/splash_page.h"
#include "presentation/pages/shell/splash/splash_page_binding.h"
#include "presentation/pages/trading/buy_sell/buy_sell_form_binding.h"
#include "presentation/pages/trading/buy_sell/buy_sell_form_page.h"
#include "presentation/pages/trading/cash_buy_sell/cash_buy_sell_form_binding.h"
#include "presentation/pages/trading/cash_buy_sell/cash_buy_sell_form_page.h"
#include "presentation/pages/trading/daily_transactions/list_of_daily_transactions_binding.h"
#include "presentation/pages/trading/daily_transactions/list_of_daily_transactions_page.h"
#include "presentation/pages/trading/deal_alert/deal_alert_page.h"
#include "presentation/pages/trading/deal_alert/deal_alert_page_binding.h"
#include "presentation/pages/trading/double_buy_sell/double_buy_sell_form_binding.h"
#include "presentation/pages/trading/double_buy_sell/double_buy_sell_form_page.h"
#include "presentation/pages/trading/double_trades/list_of_double_trades_binding.h"
#include "presentation/pages/trading/double_trades/list_of_double_trades_page.h"
#include "presentation/pages/trading/toman_balance/toman_balance_page.h"
#include "presentation/pages/trading/toman_balance/toman_balance_page_binding.h"
#include "routes/placeholder_page.h"
#include "routes/web_panel_module.h"

namespace {
// A route whose area is not built yet: no binding, a page naming the route.
RouteEntry placeholder(const QString &name)
{
    return RouteEntry{name,
                      [name]() -> QWidget * { return new PlaceholderPage(name, Router::instance().arguments()); },
                      nullptr, true};
}

QList<RouteEntry> buildTable()
{
    return {
        // Shell: splash, sign-in, web panel, root tabs
        RouteEntry{QStringLiteral("/"), []() -> QWidget * { return new SplashPage(); },
                   std::make_shared<SplashPageBinding>()},
        RouteEntry{QStringLiteral("/login"), []() -> QWidget * { return new LoginPage(); },
                   std::make_shared<LoginPageBinding>()},
        WebPanelModule::route(QStringLiteral("/panel_webview")),
        RouteEntry{QStringLiteral("/root_page"), []() -> QWidget * { return new RootPage(); },
                   std::make_shared<RootPageBinding>()},
        RouteEntry{QStringLiteral("/home_page"), []() -> QWidget * { return new HomePage(); },
                   std::make_shared<HomePageBinding>()},
        RouteEntry{QStringLiteral("/profile_page"), []() -> QWidget * { return new ProfilePage(); },
                   std::make_shared<ProfilePageBinding>()},
        // Panel lists
        RouteEntry{QStringLiteral("/deal_alert_page"), []() -> QWidget * { return new DealAlertPage(); },
                   std::make_shared<DealAlertPageBinding>()},
        RouteEntry{QStringLiteral("/toman_balance_page"), []() -> QWidget * { return new TomanBalancePage(); },
                   std::make_shared<TomanBalancePageBinding>()},
        placeholder(QStringLiteral("/customers_page")),
        placeholder(QStringLiteral("/banks_page")),
        placeholder(QStringLiteral("/rates_page")),
        placeholder(QStringLiteral("/debtors_page")),
        RouteEntry{QStringLiteral("/remittances_page"), []() -> QWidget * { return new SentRemittancesPage(); },
                   std::make_shared<SentRemittancesBinding>()},
        placeholder(QStringLiteral("/net_worth_page")),
        placeholder(QStringLiteral("/statement_page")),
        placeholder(QStringLiteral("/profit_loss_page")),
        // Operation hubs
        RouteEntry{QStringLiteral("/ops/cash_cheque"), []() -> QWidget * { return OpsHubPage::cashCheque(); }},
        RouteEntry{QStringLiteral("/ops/bank_operations"), []() -> QWidget * { return OpsHubPage::bankOperations(); }},
        RouteEntry{QStringLiteral("/ops/receive_payment_orders"),
                   []() -> QWidget * { return OpsHubPage::receivePaymentOrders(); }},
        // Voucher forms
        RouteEntry{QStringLiteral("/ops/receive_cash"),
                   []() -> QWidget * {
                       return new CashVoucherPage(ControllerRegistry::instance().find<ReceiveCashFormController>());
                   },
                   std::make_shared<ReceiveCashFormBinding>()},
        RouteEntry{QStringLiteral("/ops/pay_cash"),
                   []() -> QWidget * {
                       return new CashVoucherPage(ControllerRegistry::instance().find<PayCashFormController>());
                   },
                   std::make_shared<PayCashFormBinding>()},
        RouteEntry{QStringLiteral("/ops/receive_cheque"),
                   []() -> QWidget * {
                       return new ReceiveChequePage(ControllerRegistry::instance().find<ReceiveChequeController>());
                   },
                   std::make_shared<ReceiveChequeFormBinding>()},
        RouteEntry{QStringLiteral("/ops/pay_cheque"),
                   []() -> QWidget * {
                       return new PayChequePage(ControllerRegistry::instance().find<PayChequeController>());
                   },
                   std::make_shared<PayChequeFormBinding>()},
        placeholder(QStringLiteral("/ops/bank_deposit")),
        placeholder(QStringLiteral("/ops/bank_pay")),
        placeholder(QStringLiteral("/ops/bank_inter")),
        placeholder(QStringLiteral("/ops/transfer_to_account")),
        placeholder(QStringLiteral("/ops/transfer_pay_for_us")),
        placeholder(QStringLiteral("/ops/bank_transfer_request")),
        RouteEntry{QStringLiteral("/ops/buy_sell"), []() -> QWidget * { return new BuySellFormPage(); },
                   std::make_shared<BuySellFormBinding>()},
        RouteEntry{QStringLiteral("/ops/double_buy_sell"), []() -> QWidget * { return new DoubleBuySellFormPage(); },
                   std::make_shared<DoubleBuySellFormBinding>()},
        RouteEntry{QStringLiteral("/ops/cash_buy_sell"), []() -> QWidget * { return new CashBuySellFormPage(); },
                   std::make_shared<CashBuySellFormBinding>()},
        RouteEntry{QStringLiteral("/ops/send_remittance"), []() -> QWidget * { return new SendRemittanceFormPage(); },
                   std::make_shared<SendRemittanceFormBinding>()},
        RouteEntry{QStringLiteral("/ops/receive_remittance"),
                   []() -> QWidget * { return new ReceiveRemittanceFormPage(); },
                   std::make_shared<ReceiveRemittanceFormBinding>()},
        RouteEntry{QStringLiteral("/ops/send_remittance_tt"),
                   []() -> QWidget * { return new SendRemittanceTtFormPage(); },
                   std::make_shared<SendRemittanceTtFormBinding>()},
        placeholder(QStringLiteral("/ops/journal_voucher")),
        placeholder(QStringLiteral("/ops/payment_order")),
        placeholder(QStringLiteral("/ops/receive_order")),
        placeholder(QStringLiteral("/ops/partner_commission")),
        // Registers
        RouteEntry{QStringLiteral("/lists/daily_transactions"),
                   []() -> QWidget * { return new ListOfDailyTransactionsPage(); },
                   std::make_shared<ListOfDailyTransactionsBinding>()},
        RouteEntry{QStringLiteral("/lists/double_trades"), []() -> QWidget * { return new ListOfDoubleTradesPage(); },
                   std::make_shared<ListOfDoubleTradesBinding>()},
        placeholder(QStringLiteral("/lists/document_review")),
        placeholder(QStringLiteral("/lists/pending_vouchers")),
        RouteEntry{QStringLiteral("/lists/checks_received"), []() -> QWidget * { return new ChecksReceivedPage(); },
                   std::make_shared<ChecksReceivedBinding>()},
        RouteEntry{QStringLiteral("/lists/checks_issued"), []() -> QWidget * { return new ChecksIssuedPage(); },
                   std::make_shared<ChecksIssuedBinding>()},
        RouteEntry{QStringLiteral("/lists/checkbook_status"), []() -> QWidget * { return new CheckbookStatusPage(); },
                   std::make_shared<CheckbookStatusBinding>()},
        placeholder(QStringLiteral("/lists/payment_orders")),
        placeholder(QStringLiteral("/lists/receive_orders")),
        placeholder(QStringLiteral("/lists/pay_for_us")),
        placeholder(QStringLiteral("/lists/bank_transfer_requests")),
        placeholder(QStringLiteral("/lists/customer_bank_deposits")),
        placeholder(QStringLiteral("/lists/bank_transaction_numbers")),
        placeholder(QStringLiteral("/lists/bank_confirmations")),
        RouteEntry{QStringLiteral("/lists/remittances_sent"), []() -> QWidget * { return new SentRemittancesPage(); },
                   std::make_shared<SentRemittancesBinding>()},
        RouteEntry{QStringLiteral("/lists/remittances_received"), []() -> QWidget * { return new ReceivedRemittancesPage(); },
                   std::make_shared<ReceivedRemittancesBinding>()},
        RouteEntry{QStringLiteral("/lists/remittances_tt"), []() -> QWidget * { return new TtRemittancesPage(); },
                   std::make_shared<TtRemittancesBinding>()},
        RouteEntry{QStringLiteral("/lists/remittances_issuing"), []() -> QWidget * { return new IssuingRemittancesPage(); },
                   std::make_shared<IssuingRemittancesBinding>()},
        RouteEntry{QStringLiteral("/lists/remittances_issued"), []() -> QWidget * { return new IssuedRemittancesPage(); },
                   std::make_shared<IssuedRemittancesBinding>()},
        RouteEntry{QStringLiteral("/lists/remittances_receiving"), []() -> QWidget * { return new ReceivingRemittancesPage(); },
                   std::make_shared<ReceivingRemittancesBinding>()},
        RouteEntry{QStringLiteral("/lists/remittances_received_rates"), []() -> QWidget * { return new ReceivedRatesRemittancesPage(); },
                   std::make_shared<ReceivedRatesRemittancesBinding>()},
        RouteEntry{QStringLiteral("/lists/remitt_ready_faxes"), []() -> QWidget * { return new ReadyFaxesPage(); },
                   std::make_shared<ReadyFaxesBinding>()},
        // Accounts
        placeholder(QStringLiteral("/accounts/create_customer")),
        placeholder(QStringLiteral("/accounts/create_exchange")),
        placeholder(QStringLiteral("/accounts/create_bank")),
        placeholder(QStringLiteral("/accounts/bank_checks")),
        placeholder(QStringLiteral("/accounts/customer_grouping_create")),
        placeholder(QStringLiteral("/accounts/customer_grouping")),
        placeholder(QStringLiteral("/accounts/customer_subsidiary")),
        placeholder(QStringLiteral("/accounts/create_fund_box")),
        placeholder(QStringLiteral("/accounts/create_liquidity")),
        placeholder(QStringLiteral("/accounts/create_other_account")),
        placeholder(QStringLiteral("/accounts/create_other_accounts")),
        placeholder(QStringLiteral("/accounts/create_employees")),
        placeholder(QStringLiteral("/accounts/linked_accounts")),
        // Reports
        placeholder(QStringLiteral("/reports/overall_pl")),
        placeholder(QStringLiteral("/reports/daily_pl")),
        placeholder(QStringLiteral("/reports/monthly_pl")),
        placeholder(QStringLiteral("/reports/partners_pl")),
        placeholder(QStringLiteral("/reports/daily_sold_profit")),
        placeholder(QStringLiteral("/reports/economic_trades")),
        placeholder(QStringLiteral("/reports/forex_summary")),
        placeholder(QStringLiteral("/reports/trial_balance")),
        placeholder(QStringLiteral("/reports/balance_sheet")),
        placeholder(QStringLiteral("/reports/detailed_balance_sheet")),
        placeholder(QStringLiteral("/reports/capital")),
        placeholder(QStringLiteral("/reports/account_balance_changes")),
        placeholder(QStringLiteral("/reports/debtors_list")),
        placeholder(QStringLiteral("/reports/debtors_summary")),
        placeholder(QStringLiteral("/reports/debtors_all_currencies")),
        placeholder(QStringLiteral("/debtors/account_balance")),
        placeholder(QStringLiteral("/debtors/account_statement")),
        placeholder(QStringLiteral("/debtors/account_details")),
        placeholder(QStringLiteral("/reports/daily_receipts_payments")),
        placeholder(QStringLiteral("/reports/bank_cash_balances")),
        placeholder(QStringLiteral("/reports/income_expense")),
        // Administration and reference data
        placeholder(QStringLiteral("/system/company_profile")),
        placeholder(QStringLiteral("/system/new_fiscal_year")),
        placeholder(QStringLiteral("/system/operational_currencies")),
        placeholder(QStringLiteral("/system/create_currency")),
        placeholder(QStringLiteral("/system/trading_view")),
        placeholder(QStringLiteral("/system/rate_center")),
        placeholder(QStringLiteral("/system/financial_periods")),
        placeholder(QStringLiteral("/system/confidential_accounts")),
        placeholder(QStringLiteral("/system/backup")),
        placeholder(QStringLiteral("/system/work_sessions")),
        placeholder(QStringLiteral("/system/branch_settings")),
        placeholder(QStringLiteral("/system/branch_users")),
        placeholder(QStringLiteral("/system/user_form")),
        placeholder(QStringLiteral("/system/user_permissions")),
        placeholder(QStringLiteral("/system/group_permissions")),
        placeholder(QStringLiteral("/system/change_password")),
        placeholder(QStringLiteral("/system/countries_cities")),
        placeholder(QStringLiteral("/system/opening_balances")),
        placeholder(QStringLiteral("/system/language")),
        placeholder(QStringLiteral("/system/calendar")),
        // About
        RouteEntry{QStringLiteral("/about/us"), []() -> QWidget * { return new AboutUsPage(); }},
        RouteEntry{QStringLiteral("/about/website"), []() -> QWidget * { return new AboutWebsitePage(); }},
        RouteEntry{QStringLiteral("/about/contact"), []() -> QWidget * { return new AboutContactPage(); }},
        RouteEntry{QStringLiteral("/about/security"), []() -> QWidget * { return new AboutSecurityPage(); }},
        RouteEntry{QStringLiteral("/about/privacy"), []() -> QWidget * { return new AboutPrivacyPage(); }},
        RouteEntry{QStringLiteral("/about/terms"), []() -> QWidget * { return new AboutTermsPage(); }},
        RouteEntry{QStringLiteral("/about/delete_account"), []() -> QWidget * { return new AboutDeleteAccountPage(); }},
    };
}
} // namespace

const QList<RouteEntry> &AppPages::pages()
{
    static const QList<RouteEntry> table = buildTable();
    return table;
}

QStringList AppPages::placeholderRoutes()
{
    QStringList names;
    for (const RouteEntry &route : pages()) {
        if (route.placeholder)
            names << route.name;
    }
    return names;
}
