#pragma once

#include <QCoro/QCoroTask>

class AppLocalizations;
class BuySellFormController;

// The pickers of a buy/sell voucher, apart from its state: each shows its
// sheet or asks the server, then hands the choice to the form if it still
// lives.
class TradeVoucherPickers
{
public:
    // The payer or receiver identity.
    static QCoro::Task<void> pickIdentity(BuySellFormController *form, const AppLocalizations &l10n);
    // An earlier beneficiary of the form's account.
    static QCoro::Task<void> pickBeneficiary(BuySellFormController *form, const AppLocalizations &l10n);
    // The account list read again (a new account made elsewhere).
    static QCoro::Task<void> reloadAccounts(BuySellFormController *form);
};
