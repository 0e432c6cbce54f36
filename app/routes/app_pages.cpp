/*
 * Joins the name lists of the route groups into one table of entries. Shell names get entries
 * built into the application, while the web panel and the feature pages get entries that load
 * their module when the route opens. Reading the table therefore loads no module. A new group of
 * pages needs its list added in buildTable(), through the helper that matches where its pages are
 * built.
 */
#include "routes/app_pages.h"

#include "core/navigation/router.h"
#include "presentation/pages/about/about_routes.h"
#include "presentation/pages/accounts/accounts_routes.h"
#include "presentation/pages/banks/banks_routes.h"
#include "presentation/pages/cash_cheque/cash_cheque_routes.h"
#include "presentation/pages/customers/customers_routes.h"
#include "presentation/pages/debtors/debtors_routes.h"
#include "presentation/pages/journal/journal_routes.h"
#include "presentation/pages/net_worth/net_worth_routes.h"
#include "presentation/pages/orders/orders_routes.h"
#include "presentation/pages/profit_loss/profit_loss_routes.h"
#include "presentation/pages/rates/rates_routes.h"
#include "presentation/pages/remittances/remittances_routes.h"
#include "presentation/pages/reports/reports_routes.h"
#include "presentation/pages/shell/shell_routes.h"
#include "presentation/pages/statement/statement_routes.h"
#include "presentation/pages/system/system_routes.h"
#include "presentation/pages/trading/trading_routes.h"
#include "presentation/pages/transfers/transfers_routes.h"
#include "routes/route_module.h"

namespace {
// Routes built into the App; the web panel loads with its own module.
QList<RouteEntry> shellEntries(const QStringList &names)
{
    // Kept between calls, since buildTable() comes here more than once and the lookups need the
    // same list each time.
    static const QList<RouteEntry> entries = ShellRoutes::entries();
    QList<RouteEntry> routes;
    for (const QString &name : names) {
        // The panel's entry comes from its module's loader, so it is handled before the search and
        // needs no match in the shell's own entries.
        if (name == ShellRoutes::panelWebview) {
            routes << LoadableRoutes::webPanel().route(name);
            continue;
        }
        // Searching once per name makes the result follow the order of names, not that of the
        // shell's entries.
        const auto found = std::find_if(entries.cbegin(), entries.cend(),
                                        [&name](const RouteEntry &entry) { return entry.name == name; });
        // Each name passed in, other than the panel's, must have an entry in
        // ShellRoutes::entries(). A debug build stops here on a name without one.
        Q_ASSERT(found != entries.cend());
        routes << *found;
    }
    return routes;
}

// Routes of the feature pages' module, loaded when the first of them opens.
QList<RouteEntry> moduleEntries(const QStringList &names)
{
    // route() only wraps the name in an entry and does not ask the module about it. A name the
    // module lacks goes unnoticed here and shows the fallback page when its route is opened.
    QList<RouteEntry> routes;
    for (const QString &name : names)
        routes << LoadableRoutes::featurePages().route(name);
    return routes;
}

QList<RouteEntry> buildTable()
{
    // The sums keep the order written here, and startRouteNames() passes it on to the route list
    // in the command-line help. Nothing removes duplicates, so a name present in two lists would
    // get two entries.
    return
        // Shell: splash, sign-in, web panel, root tabs
        shellEntries(ShellRoutes::startPages())
        // Panel lists
        + moduleEntries(TradingRoutes::panelPages())
        + moduleEntries(CustomersRoutes::panelPages())
        + moduleEntries(BanksRoutes::panelPages())
        + moduleEntries(RatesRoutes::names())
        + moduleEntries(DebtorsRoutes::panelPages())
        + moduleEntries(RemittancesRoutes::panelPages())
        + moduleEntries(NetWorthRoutes::names())
        + moduleEntries(StatementRoutes::panelPages())
        + moduleEntries(ProfitLossRoutes::panelPages())
        // Operation hubs
        + shellEntries(ShellRoutes::opsHubs())
        // Voucher forms
        + moduleEntries(CashChequeRoutes::voucherForms())
        + moduleEntries(BanksRoutes::voucherForms())
        + moduleEntries(TransfersRoutes::voucherForms() + BanksRoutes::transferRequestForms())
        + moduleEntries(TradingRoutes::voucherForms() + RemittancesRoutes::voucherForms())
        + moduleEntries(JournalRoutes::voucherForms())
        + moduleEntries(OrdersRoutes::voucherForms())
        + moduleEntries(CustomersRoutes::voucherForms())
        // Registers
        + moduleEntries(TradingRoutes::registers())
        + moduleEntries(JournalRoutes::registers())
        + moduleEntries(CashChequeRoutes::registers())
        + moduleEntries(OrdersRoutes::registers())
        + moduleEntries(TransfersRoutes::registers())
        + moduleEntries(BanksRoutes::registers())
        + moduleEntries(RemittancesRoutes::registers())
        // Accounts
        + moduleEntries(AccountsRoutes::editors() + BanksRoutes::accountPages() + CustomersRoutes::accountPages()
                        + AccountsRoutes::boxes())
        // Reports
        + moduleEntries(ProfitLossRoutes::reports())
        + moduleEntries(ReportsRoutes::balanceReports())
        + moduleEntries(DebtorsRoutes::reports() + StatementRoutes::accountPages() + AccountsRoutes::accountPages())
        + moduleEntries(ReportsRoutes::dailyReports())
        + moduleEntries(BanksRoutes::reports())
        + moduleEntries(ReportsRoutes::incomeReports())
        // Administration and reference data
        + moduleEntries(SystemRoutes::names())
        // About
        + moduleEntries(AboutRoutes::names());
}
} // namespace

const QList<RouteEntry> &AppPages::pages()
{
    // A function-local static is initialised once even when threads race for it, and the reference
    // returned stays valid between calls.
    static const QList<RouteEntry> table = buildTable();
    return table;
}
