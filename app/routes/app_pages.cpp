#include "routes/app_pages.h"

#include "core/navigation/router.h"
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
#include "routes/placeholder_page.h"
#include "routes/route_module.h"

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
        LoadableRoutes::webPanel().route(QStringLiteral("/panel_webview")),
        RouteEntry{QStringLiteral("/root_page"), []() -> QWidget * { return new RootPage(); },
                   std::make_shared<RootPageBinding>()},
        RouteEntry{QStringLiteral("/home_page"), []() -> QWidget * { return new HomePage(); },
                   std::make_shared<HomePageBinding>()},
        RouteEntry{QStringLiteral("/profile_page"), []() -> QWidget * { return new ProfilePage(); },
                   std::make_shared<ProfilePageBinding>()},
        // Panel lists
        LoadableRoutes::featurePages().route(QStringLiteral("/deal_alert_page")),
        LoadableRoutes::featurePages().route(QStringLiteral("/toman_balance_page")),
        placeholder(QStringLiteral("/customers_page")),
        placeholder(QStringLiteral("/banks_page")),
        placeholder(QStringLiteral("/rates_page")),
        placeholder(QStringLiteral("/debtors_page")),
        LoadableRoutes::featurePages().route(QStringLiteral("/remittances_page")),
        placeholder(QStringLiteral("/net_worth_page")),
        placeholder(QStringLiteral("/statement_page")),
        placeholder(QStringLiteral("/profit_loss_page")),
        // Operation hubs
        RouteEntry{QStringLiteral("/ops/cash_cheque"), []() -> QWidget * { return OpsHubPage::cashCheque(); }},
        RouteEntry{QStringLiteral("/ops/bank_operations"), []() -> QWidget * { return OpsHubPage::bankOperations(); }},
        RouteEntry{QStringLiteral("/ops/receive_payment_orders"),
                   []() -> QWidget * { return OpsHubPage::receivePaymentOrders(); }},
        // Voucher forms
        LoadableRoutes::featurePages().route(QStringLiteral("/ops/receive_cash")),
        LoadableRoutes::featurePages().route(QStringLiteral("/ops/pay_cash")),
        LoadableRoutes::featurePages().route(QStringLiteral("/ops/receive_cheque")),
        LoadableRoutes::featurePages().route(QStringLiteral("/ops/pay_cheque")),
        placeholder(QStringLiteral("/ops/bank_deposit")),
        placeholder(QStringLiteral("/ops/bank_pay")),
        placeholder(QStringLiteral("/ops/bank_inter")),
        placeholder(QStringLiteral("/ops/transfer_to_account")),
        placeholder(QStringLiteral("/ops/transfer_pay_for_us")),
        placeholder(QStringLiteral("/ops/bank_transfer_request")),
        LoadableRoutes::featurePages().route(QStringLiteral("/ops/buy_sell")),
        LoadableRoutes::featurePages().route(QStringLiteral("/ops/double_buy_sell")),
        LoadableRoutes::featurePages().route(QStringLiteral("/ops/cash_buy_sell")),
        LoadableRoutes::featurePages().route(QStringLiteral("/ops/send_remittance")),
        LoadableRoutes::featurePages().route(QStringLiteral("/ops/receive_remittance")),
        LoadableRoutes::featurePages().route(QStringLiteral("/ops/send_remittance_tt")),
        placeholder(QStringLiteral("/ops/journal_voucher")),
        placeholder(QStringLiteral("/ops/payment_order")),
        placeholder(QStringLiteral("/ops/receive_order")),
        placeholder(QStringLiteral("/ops/partner_commission")),
        // Registers
        LoadableRoutes::featurePages().route(QStringLiteral("/lists/daily_transactions")),
        LoadableRoutes::featurePages().route(QStringLiteral("/lists/double_trades")),
        placeholder(QStringLiteral("/lists/document_review")),
        placeholder(QStringLiteral("/lists/pending_vouchers")),
        LoadableRoutes::featurePages().route(QStringLiteral("/lists/checks_received")),
        LoadableRoutes::featurePages().route(QStringLiteral("/lists/checks_issued")),
        LoadableRoutes::featurePages().route(QStringLiteral("/lists/checkbook_status")),
        placeholder(QStringLiteral("/lists/payment_orders")),
        placeholder(QStringLiteral("/lists/receive_orders")),
        placeholder(QStringLiteral("/lists/pay_for_us")),
        placeholder(QStringLiteral("/lists/bank_transfer_requests")),
        placeholder(QStringLiteral("/lists/customer_bank_deposits")),
        placeholder(QStringLiteral("/lists/bank_transaction_numbers")),
        placeholder(QStringLiteral("/lists/bank_confirmations")),
        LoadableRoutes::featurePages().route(QStringLiteral("/lists/remittances_sent")),
        LoadableRoutes::featurePages().route(QStringLiteral("/lists/remittances_received")),
        LoadableRoutes::featurePages().route(QStringLiteral("/lists/remittances_tt")),
        LoadableRoutes::featurePages().route(QStringLiteral("/lists/remittances_issuing")),
        LoadableRoutes::featurePages().route(QStringLiteral("/lists/remittances_issued")),
        LoadableRoutes::featurePages().route(QStringLiteral("/lists/remittances_receiving")),
        LoadableRoutes::featurePages().route(QStringLiteral("/lists/remittances_received_rates")),
        LoadableRoutes::featurePages().route(QStringLiteral("/lists/remitt_ready_faxes")),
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
        LoadableRoutes::featurePages().route(QStringLiteral("/about/us")),
        LoadableRoutes::featurePages().route(QStringLiteral("/about/website")),
        LoadableRoutes::featurePages().route(QStringLiteral("/about/contact")),
        LoadableRoutes::featurePages().route(QStringLiteral("/about/security")),
        LoadableRoutes::featurePages().route(QStringLiteral("/about/privacy")),
        LoadableRoutes::featurePages().route(QStringLiteral("/about/terms")),
        LoadableRoutes::featurePages().route(QStringLiteral("/about/delete_account")),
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
