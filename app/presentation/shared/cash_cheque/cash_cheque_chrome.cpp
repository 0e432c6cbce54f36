#include "presentation/shared/cash_cheque/cash_cheque_chrome.h"

#include "core/error_hooks.h"
#include "presentation/shared/cash_cheque/identity_form_sheet.h"
#include "presentation/shared/cash_cheque/identity_picker_controller.h"
#include "presentation/shared/cash_cheque/identity_picker_sheet.h"
#include "presentation/widgets/kit_context.h"

#include <QPointer>

QCoro::Task<std::optional<QVariantMap>> CashChequeChrome::pickIdentity(const AppLocalizations &loc, QWidget *parent)
{
    auto *sheet = new IdentityPickerSheet(loc, parent ? parent : kitContextWindow());
    // The list is filled once before the user types.
    fireAndForget(sheet->controller()->search());
    QPointer<IdentityPickerSheet> guard(sheet);
    co_await TitledSheet::run(sheet);
    co_return guard ? guard->picked() : std::nullopt;
}

QCoro::Task<std::optional<QVariantMap>> CashChequeChrome::createIdentity(const AppLocalizations &loc, QWidget *parent)
{
    auto *sheet = new IdentityFormSheet(loc, parent ? parent : kitContextWindow());
    QPointer<IdentityFormSheet> guard(sheet);
    co_await TitledSheet::run(sheet);
    co_return guard ? guard->created() : std::nullopt;
}
