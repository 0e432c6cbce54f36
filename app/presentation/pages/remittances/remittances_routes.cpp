/*
 * Builds the table that ties the remittance route names to their pages. An entry made with
 * pageRoute names a page, its controller and its binding as template arguments, so opening a route
 * needs all three to belong together: the binding puts in place the controller type that the
 * page's constructor takes. That is also why the headers of all three are included for these
 * routes. The ready faxes entry is written out by hand instead, with its own page factory and
 * binding.
 */
#include "presentation/pages/remittances/remittances_routes.h"

#include "core/navigation/page_factory.h"
#include "presentation/pages/remittances/issued_remittances/issued_remittances_binding.h"
#include "presentation/pages/remittances/issued_remittances/issued_remittances_controller.h"
#include "presentation/pages/remittances/issued_remittances/issued_remittances_page.h"
#include "presentation/pages/remittances/issuing_remittances/issuing_remittances_binding.h"
#include "presentation/pages/remittances/issuing_remittances/issuing_remittances_controller.h"
#include "presentation/pages/remittances/issuing_remittances/issuing_remittances_page.h"
#include "presentation/pages/remittances/ready_faxes/ready_faxes_binding.h"
#include "presentation/pages/remittances/ready_faxes/ready_faxes_page.h"
#include "presentation/pages/remittances/receive_remittance/receive_remittance_form_binding.h"
#include "presentation/pages/remittances/receive_remittance/receive_remittance_form_controller.h"
#include "presentation/pages/remittances/receive_remittance/receive_remittance_form_page.h"
#include "presentation/pages/remittances/received_rates_remittances/received_rates_remittances_binding.h"
#include "presentation/pages/remittances/received_rates_remittances/received_rates_remittances_controller.h"
#include "presentation/pages/remittances/received_rates_remittances/received_rates_remittances_page.h"
#include "presentation/pages/remittances/received_remittances/received_remittances_binding.h"
#include "presentation/pages/remittances/received_remittances/received_remittances_controller.h"
#include "presentation/pages/remittances/received_remittances/received_remittances_page.h"
#include "presentation/pages/remittances/receiving_remittances/receiving_remittances_binding.h"
#include "presentation/pages/remittances/receiving_remittances/receiving_remittances_controller.h"
#include "presentation/pages/remittances/receiving_remittances/receiving_remittances_page.h"
#include "presentation/pages/remittances/send_remittance/send_remittance_form_binding.h"
#include "presentation/pages/remittances/send_remittance/send_remittance_form_controller.h"
#include "presentation/pages/remittances/send_remittance/send_remittance_form_page.h"
#include "presentation/pages/remittances/send_remittance_tt/send_remittance_tt_form_binding.h"
#include "presentation/pages/remittances/send_remittance_tt/send_remittance_tt_form_controller.h"
#include "presentation/pages/remittances/send_remittance_tt/send_remittance_tt_form_page.h"
#include "presentation/pages/remittances/sent_remittances/sent_remittances_binding.h"
#include "presentation/pages/remittances/sent_remittances/sent_remittances_controller.h"
#include "presentation/pages/remittances/sent_remittances/sent_remittances_page.h"
#include "presentation/pages/remittances/tt_remittances/tt_remittances_binding.h"
#include "presentation/pages/remittances/tt_remittances/tt_remittances_controller.h"
#include "presentation/pages/remittances/tt_remittances/tt_remittances_page.h"

// To add a route, include the headers of the page, the controller and the binding, and put one
// more entry in this list under its route name. The order of the template arguments is page,
// controller, binding.
QList<RouteEntry> RemittancesRoutes::entries()
{
    // Two route names, remittancesPage and remittancesSent, lead to the same sent remittances
    // page, controller and binding, so a change to that trio has to be made in both entries. The
    // last entry builds ReadyFaxesPage without a controller argument, which is why it fills a
    // RouteEntry directly: its factory returns a new page on each call, and its binding is held by
    // a shared pointer.
    return {
        pageRoute<SentRemittancesPage, SentRemittancesController, SentRemittancesBinding>(remittancesPage),
        pageRoute<SendRemittanceFormPage, SendRemittanceFormController, SendRemittanceFormBinding>(sendRemittance),
        pageRoute<ReceiveRemittanceFormPage, ReceiveRemittanceFormController, ReceiveRemittanceFormBinding>(receiveRemittance),
        pageRoute<SendRemittanceTtFormPage, SendRemittanceTtFormController, SendRemittanceTtFormBinding>(sendRemittanceTt),
        pageRoute<SentRemittancesPage, SentRemittancesController, SentRemittancesBinding>(remittancesSent),
        pageRoute<ReceivedRemittancesPage, ReceivedRemittancesController, ReceivedRemittancesBinding>(remittancesReceived),
        pageRoute<TtRemittancesPage, TtRemittancesController, TtRemittancesBinding>(remittancesTt),
        pageRoute<IssuingRemittancesPage, IssuingRemittancesController, IssuingRemittancesBinding>(remittancesIssuing),
        pageRoute<IssuedRemittancesPage, IssuedRemittancesController, IssuedRemittancesBinding>(remittancesIssued),
        pageRoute<ReceivingRemittancesPage, ReceivingRemittancesController, ReceivingRemittancesBinding>(remittancesReceiving),
        pageRoute<ReceivedRatesRemittancesPage, ReceivedRatesRemittancesController, ReceivedRatesRemittancesBinding>(remittancesReceivedRates),
        RouteEntry{readyFaxes, []() -> QWidget * { return new ReadyFaxesPage(); }, std::make_shared<ReadyFaxesBinding>()},
    };
}
