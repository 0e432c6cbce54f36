#include "presentation/pages/trading/cash_buy_sell/cash_buy_sell_form_controller.h"

#include "presentation/shared/remittances/remittances_shared.h"

QCoro::Task<QList<DebtorsLookupItem>> CashBuySellFormController::loadAccountList()
{
    return RemittScope::loadCashes();
}
