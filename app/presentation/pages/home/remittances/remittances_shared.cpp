/*
 * Passes the question to systemConfirm() and returns its yes or no unchanged.
 */
#include "presentation/pages/home/remittances/remittances_shared.h"

#include "presentation/widgets/system_confirm.h"

QCoro::Task<bool> RemittScope::confirmAction(QString title, QString message)
{
    const bool confirmed = co_await systemConfirm(title, message);
    co_return confirmed;
}
