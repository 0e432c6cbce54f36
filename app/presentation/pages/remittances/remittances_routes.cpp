#include "presentation/pages/remittances/remittances_routes.h"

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

QList<RouteEntry> RemittancesRoutes::entries()
{
    return {
        RouteEntry{remittancesPage, []() -> QWidget * { return new SentRemittancesPage(); },
                   std::make_shared<SentRemittancesBinding>()},
        RouteEntry{sendRemittance, []() -> QWidget * { return new SendRemittanceFormPage(); },
                   std::make_shared<SendRemittanceFormBinding>()},
        RouteEntry{receiveRemittance, []() -> QWidget * { return new ReceiveRemittanceFormPage(); },
                   std::make_shared<ReceiveRemittanceFormBinding>()},
        RouteEntry{sendRemittanceTt, []() -> QWidget * { return new SendRemittanceTtFormPage(); },
                   std::make_shared<SendRemittanceTtFormBinding>()},
        RouteEntry{remittancesSent, []() -> QWidget * { return new SentRemittancesPage(); },
                   std::make_shared<SentRemittancesBinding>()},
        RouteEntry{remittancesReceived, []() -> QWidget * { return new ReceivedRemittancesPage(); },
                   std::make_shared<ReceivedRemittancesBinding>()},
        RouteEntry{remittancesTt, []() -> QWidget * { return new TtRemittancesPage(); },
                   std::make_shared<TtRemittancesBinding>()},
        RouteEntry{remittancesIssuing, []() -> QWidget * { return new IssuingRemittancesPage(); },
                   std::make_shared<IssuingRemittancesBinding>()},
        RouteEntry{remittancesIssued, []() -> QWidget * { return new IssuedRemittancesPage(); },
                   std::make_shared<IssuedRemittancesBinding>()},
        RouteEntry{remittancesReceiving, []() -> QWidget * { return new ReceivingRemittancesPage(); },
                   std::make_shared<ReceivingRemittancesBinding>()},
        RouteEntry{remittancesReceivedRates, []() -> QWidget * { return new ReceivedRatesRemittancesPage(); },
                   std::make_shared<ReceivedRatesRemittancesBinding>()},
        RouteEntry{readyFaxes, []() -> QWidget * { return new ReadyFaxesPage(); }, std::make_shared<ReadyFaxesBinding>()},
    };
}
