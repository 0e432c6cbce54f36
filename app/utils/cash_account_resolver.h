#pragma once

#include "core/session/auth_models.h"

#include <QCoro/QCoroTask>

#include <optional>

// Picks the user's default Toman cash account from the profile and keeps its
// account id under "toman_cash_aid" in the settings store.
class CashAccountResolver
{
public:
    static constexpr const char *kTomanCashAidKey = "toman_cash_aid";

    // The first Toman account with an id, else the first account with an id.
    static std::optional<CashAccountDto> resolve(const QList<CashAccountDto> &cashes);
    static std::optional<CashAccountDto> resolve(const UserProfileDto &profile) { return resolve(profile.cashes); }

    static bool isToman(const CashAccountDto &account);

    // Stores the resolved id and gives it; removes the key when there is none.
    static QCoro::Task<std::optional<int>> persistFromProfile(const UserProfileDto &profile);
    static QCoro::Task<void> clear();
};
