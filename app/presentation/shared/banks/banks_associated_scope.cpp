/*
 * Opens the bank accounts sheet over the current window and turns its result into a typed row.
 */
#include "presentation/shared/banks/banks_associated_scope.h"

#include "presentation/shared/banks/banks_associated_page.h"
#include "presentation/widgets/kit_context.h"

#include <QPointer>

QCoro::Task<std::optional<CustomerBankRow>> BanksAssociatedScope::open(qint64 accountId, QString accountName)
{
    auto *page = new BanksAssociatedPage(accountId, accountName, kitContextWindow());
    // The page may be destroyed during the wait, so it is checked before its result.
    QPointer<BanksAssociatedPage> guard(page);
    co_await TitledSheet::run(page);
    if (!guard || !guard->result())
        co_return std::nullopt;
    co_return CustomerBankRow::fromMap(*guard->result());
}
