#include "feature_pages_plugin.h"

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

QList<RouteEntry> FeaturePagesPlugin::routes()
{
    return {
        RouteEntry{QStringLiteral("/deal_alert_page"), []() -> QWidget * { return new DealAlertPage(); },
                   std::make_shared<DealAlertPageBinding>()},
        RouteEntry{QStringLiteral("/toman_balance_page"), []() -> QWidget * { return new TomanBalancePage(); },
                   std::make_shared<TomanBalancePageBinding>()},
        RouteEntry{QStringLiteral("/remittances_page"), []() -> QWidget * { return new SentRemittancesPage(); },
                   std::make_shared<SentRemittancesBinding>()},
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
        RouteEntry{QStringLiteral("/lists/daily_transactions"),
                   []() -> QWidget * { return new ListOfDailyTransactionsPage(); },
                   std::make_shared<ListOfDailyTransactionsBinding>()},
        RouteEntry{QStringLiteral("/lists/double_trades"), []() -> QWidget * { return new ListOfDoubleTradesPage(); },
                   std::make_shared<ListOfDoubleTradesBinding>()},
        RouteEntry{QStringLiteral("/lists/checks_received"), []() -> QWidget * { return new ChecksReceivedPage(); },
                   std::make_shared<ChecksReceivedBinding>()},
        RouteEntry{QStringLiteral("/lists/checks_issued"), []() -> QWidget * { return new ChecksIssuedPage(); },
                   std::make_shared<ChecksIssuedBinding>()},
        RouteEntry{QStringLiteral("/lists/checkbook_status"), []() -> QWidget * { return new CheckbookStatusPage(); },
                   std::make_shared<CheckbookStatusBinding>()},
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
        RouteEntry{QStringLiteral("/about/us"), []() -> QWidget * { return new AboutUsPage(); }},
        RouteEntry{QStringLiteral("/about/website"), []() -> QWidget * { return new AboutWebsitePage(); }},
        RouteEntry{QStringLiteral("/about/contact"), []() -> QWidget * { return new AboutContactPage(); }},
        RouteEntry{QStringLiteral("/about/security"), []() -> QWidget * { return new AboutSecurityPage(); }},
        RouteEntry{QStringLiteral("/about/privacy"), []() -> QWidget * { return new AboutPrivacyPage(); }},
        RouteEntry{QStringLiteral("/about/terms"), []() -> QWidget * { return new AboutTermsPage(); }},
        RouteEntry{QStringLiteral("/about/delete_account"), []() -> QWidget * { return new AboutDeleteAccountPage(); }},
    };
}
