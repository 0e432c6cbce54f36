/*
 * Registers the controller a remittance route needs when its binding runs. The form bindings first
 * read an optional voucher number from the router's arguments and hand it to the controller's
 * constructor; the register bindings build theirs without arguments. Both kinds end in the
 * registry's replace, keyed by controller type.
 */
#include "presentation/pages/remittances/bindings/remittances_bindings.h"

#include "core/navigation/controller_registry.h"
#include "core/navigation/route_args.h"
#include "core/navigation/router.h"
#include "presentation/pages/remittances/issued_remittances/issued_remittances_controller.h"
#include "presentation/pages/remittances/issuing_remittances/issuing_remittances_controller.h"
#include "presentation/pages/remittances/receive_remittance/receive_remittance_controller.h"
#include "presentation/pages/remittances/received_rates_remittances/received_rates_remittances_controller.h"
#include "presentation/pages/remittances/received_remittances/received_remittances_controller.h"
#include "presentation/pages/remittances/receiving_remittances/receiving_remittances_controller.h"
#include "presentation/pages/remittances/send_remittance/send_remittance_controller.h"
#include "presentation/pages/remittances/send_remittance_tt/send_remittance_tt_controller.h"
#include "presentation/pages/remittances/sent_remittances/sent_remittances_controller.h"
#include "presentation/pages/remittances/tt_remittances/tt_remittances_controller.h"

namespace {
// T has to be named at the call, since it cannot be deduced from a lambda passed as a
// std::function.
template<typename T>
void remittReplace(std::function<T *()> make)
{
    ControllerRegistry::instance().replace<T>(std::move(make));
}

// For controllers that can be built with no constructor arguments.
template<typename T>
void remittReplacePlain()
{
    remittReplace<T>([] { return new T(); });
}
} // namespace

std::optional<qint64> remittBindingArgNumber()
{
    // With id 15 and voucherNo 9 but no number, the result is 15, as the keys are tried in this
    // order.
    return RouteArgs(Router::instance().rawArguments())
        .integer({QStringLiteral("number"), QStringLiteral("id"), QStringLiteral("voucherNo")});
}

void SendRemittanceFormBinding::dependencies()
{
    // Read now and captured by value, so the factory keeps this opening's number whatever the
    // router holds when it runs. Without a number the controller gets an empty optional.
    const std::optional<qint64> number = remittBindingArgNumber();
    remittReplace<SendRemittanceFormController>([number] { return new SendRemittanceFormController(number); });
}

void ReceiveRemittanceFormBinding::dependencies()
{
    const std::optional<qint64> number = remittBindingArgNumber();
    remittReplace<ReceiveRemittanceFormController>([number] { return new ReceiveRemittanceFormController(number); });
}

void SendRemittanceTtFormBinding::dependencies()
{
    const std::optional<qint64> number = remittBindingArgNumber();
    remittReplace<SendRemittanceTtFormController>([number] { return new SendRemittanceTtFormController(number); });
}

// The registers take no voucher number, so the route's arguments are not read here.
void SentRemittancesBinding::dependencies()
{
    remittReplacePlain<SentRemittancesController>();
}

void ReceivedRemittancesBinding::dependencies()
{
    remittReplacePlain<ReceivedRemittancesController>();
}

void TtRemittancesBinding::dependencies()
{
    remittReplacePlain<TtRemittancesController>();
}

void IssuingRemittancesBinding::dependencies()
{
    remittReplacePlain<IssuingRemittancesController>();
}

void IssuedRemittancesBinding::dependencies()
{
    remittReplacePlain<IssuedRemittancesController>();
}

void ReceivingRemittancesBinding::dependencies()
{
    remittReplacePlain<ReceivingRemittancesController>();
}

void ReceivedRatesRemittancesBinding::dependencies()
{
    remittReplacePlain<ReceivedRatesRemittancesController>();
}
