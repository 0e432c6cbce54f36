/*
 * Runs the sheets and requests of a buy/sell voucher as coroutines that outlast the call that
 * started them. Each takes a guarded pointer to the form, waits, and applies the result only if
 * the form still exists and, for the sheets, something was picked.
 */
#include "presentation/pages/trading/common/trade_voucher_pickers.h"

#include "presentation/pages/trading/buy_sell/buy_sell_form_controller.h"
#include "presentation/shared/cash_cheque/cash_cheque_chrome.h"
#include "presentation/shared/trades/trades_shared.h"

#include <QPointer>

QCoro::Task<void> TradeVoucherPickers::pickIdentity(BuySellFormController *form, const AppLocalizations &l10n)
{
    // The form can be destroyed while the sheet is open; the QPointer then reads as null and the
    // choice is dropped.
    const QPointer<BuySellFormController> guard(form);
    QCoro::Task<std::optional<QVariantMap>> picking = CashChequeChrome::pickIdentity(l10n);
    const std::optional<QVariantMap> picked = co_await std::move(picking);
    if (guard && picked)
        guard->applyIdentity(*picked);
}

QCoro::Task<void> TradeVoucherPickers::pickBeneficiary(BuySellFormController *form, const AppLocalizations &l10n)
{
    const QPointer<BuySellFormController> guard(form);
    // The account is read before the wait, so the sheet belongs to the account chosen at the time
    // of the call.
    QCoro::Task<std::optional<QVariantMap>> picking = pickTradeBeneficiary(l10n, form->aid());
    const std::optional<QVariantMap> picked = co_await std::move(picking);
    if (guard && picked)
        guard->applyBeneficiary(*picked);
}

QCoro::Task<void> TradeVoucherPickers::reloadAccounts(BuySellFormController *form)
{
    const QPointer<BuySellFormController> guard(form);
    QCoro::Task<QList<LookupItem>> loading = form->loadAccountList();
    QList<LookupItem> accounts = co_await std::move(loading);
    if (guard)
        guard->setAccounts(std::move(accounts));
}
