#include "presentation/pages/cash_cheque/cash_cheque_routes.h"

#include "core/navigation/controller_registry.h"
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

QList<RouteEntry> CashChequeRoutes::entries()
{
    return {
        RouteEntry{receiveCash,
                   []() -> QWidget * {
                       return new CashVoucherPage(ControllerRegistry::instance().find<ReceiveCashFormController>());
                   },
                   std::make_shared<ReceiveCashFormBinding>()},
        RouteEntry{payCash,
                   []() -> QWidget * {
                       return new CashVoucherPage(ControllerRegistry::instance().find<PayCashFormController>());
                   },
                   std::make_shared<PayCashFormBinding>()},
        RouteEntry{receiveCheque,
                   []() -> QWidget * {
                       return new ReceiveChequePage(ControllerRegistry::instance().find<ReceiveChequeController>());
                   },
                   std::make_shared<ReceiveChequeFormBinding>()},
        RouteEntry{payCheque,
                   []() -> QWidget * {
                       return new PayChequePage(ControllerRegistry::instance().find<PayChequeController>());
                   },
                   std::make_shared<PayChequeFormBinding>()},
        RouteEntry{checksReceived, []() -> QWidget * { return new ChecksReceivedPage(); },
                   std::make_shared<ChecksReceivedBinding>()},
        RouteEntry{checksIssued, []() -> QWidget * { return new ChecksIssuedPage(); },
                   std::make_shared<ChecksIssuedBinding>()},
        RouteEntry{checkbookStatus, []() -> QWidget * { return new CheckbookStatusPage(); },
                   std::make_shared<CheckbookStatusBinding>()},
    };
}
