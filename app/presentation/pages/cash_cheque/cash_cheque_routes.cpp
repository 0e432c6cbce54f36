/*
 * Builds the route table of the cash and cheque section, with one entry for each form or register.
 * An entry ties a route name to three types: the page, the controller it works with, and the
 * binding that goes with them. The table names types only, so this function itself creates no page
 * or controller.
 */
#include "presentation/pages/cash_cheque/cash_cheque_routes.h"

#include "core/navigation/page_factory.h"
#include "presentation/pages/cash_cheque/checkbook_status/checkbook_status_binding.h"
#include "presentation/pages/cash_cheque/checkbook_status/checkbook_status_controller.h"
#include "presentation/pages/cash_cheque/checkbook_status/checkbook_status_page.h"
#include "presentation/pages/cash_cheque/checks_issued/checks_issued_binding.h"
#include "presentation/pages/cash_cheque/checks_issued/checks_issued_controller.h"
#include "presentation/pages/cash_cheque/checks_issued/checks_issued_page.h"
#include "presentation/pages/cash_cheque/checks_received/checks_received_binding.h"
#include "presentation/pages/cash_cheque/checks_received/checks_received_controller.h"
#include "presentation/pages/cash_cheque/checks_received/checks_received_page.h"
#include "presentation/pages/cash_cheque/pay_cash/pay_cash_form_binding.h"
#include "presentation/pages/cash_cheque/pay_cash/pay_cash_form_controller.h"
#include "presentation/pages/cash_cheque/pay_cash/pay_cash_form_page.h"
#include "presentation/pages/cash_cheque/pay_cheque/pay_cheque_controller.h"
#include "presentation/pages/cash_cheque/pay_cheque/pay_cheque_form_binding.h"
#include "presentation/pages/cash_cheque/pay_cheque/pay_cheque_page.h"
#include "presentation/pages/cash_cheque/receive_cash/receive_cash_form_binding.h"
#include "presentation/pages/cash_cheque/receive_cash/receive_cash_form_controller.h"
#include "presentation/pages/cash_cheque/receive_cash/receive_cash_form_page.h"
#include "presentation/pages/cash_cheque/receive_cheque/receive_cheque_controller.h"
#include "presentation/pages/cash_cheque/receive_cheque/receive_cheque_form_binding.h"
#include "presentation/pages/cash_cheque/receive_cheque/receive_cheque_page.h"

QList<RouteEntry> CashChequeRoutes::entries()
{
    // The template arguments go in the order page, controller, binding, and all three must belong
    // to the same screen. The route names are written unqualified because they resolve in the
    // scope of CashChequeRoutes, so a new screen needs its name there, its three headers included
    // above and a row in this list. The four voucher forms come first, then the two cheque
    // registers and the checkbook status.
    return {
        pageRoute<ReceiveCashFormPage, ReceiveCashFormController, ReceiveCashFormBinding>(receiveCash),
        pageRoute<PayCashFormPage, PayCashFormController, PayCashFormBinding>(payCash),
        pageRoute<ReceiveChequePage, ReceiveChequeController, ReceiveChequeFormBinding>(receiveCheque),
        pageRoute<PayChequePage, PayChequeController, PayChequeFormBinding>(payCheque),
        pageRoute<ChecksReceivedPage, ChecksReceivedController, ChecksReceivedBinding>(checksReceived),
        pageRoute<ChecksIssuedPage, ChecksIssuedController, ChecksIssuedBinding>(checksIssued),
        pageRoute<CheckbookStatusPage, CheckbookStatusController, CheckbookStatusBinding>(checkbookStatus),
    };
}
