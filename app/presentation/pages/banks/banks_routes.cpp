#include "presentation/pages/banks/banks_routes.h"

#include "core/navigation/page_factory.h"
#include "presentation/pages/banks/bank_deposit/bank_deposit_form_binding.h"
#include "presentation/pages/banks/bank_deposit/bank_deposit_form_controller.h"
#include "presentation/pages/banks/bank_deposit/bank_deposit_form_page.h"
#include "presentation/pages/banks/bank_pay/bank_pay_form_binding.h"
#include "presentation/pages/banks/bank_pay/bank_pay_form_controller.h"
#include "presentation/pages/banks/bank_pay/bank_pay_form_page.h"

QList<RouteEntry> BanksRoutes::entries()
{
    return {
        pageRoute<BankDepositFormPage, BankDepositFormController, BankDepositFormBinding>(bankDeposit),
        pageRoute<BankPayFormPage, BankPayFormController, BankPayFormBinding>(bankPay),
    };
}
