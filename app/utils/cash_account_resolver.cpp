/*
 * Chooses one cash account from a profile by its name texts and mirrors the chosen id into the
 * settings store, where finding no account erases the earlier id instead of leaving it stale.
 */
#include "utils/cash_account_resolver.h"

#include "core/container/get_it.h"
#include "settings_store_plugin.h"

namespace {
bool namesToman(const QString &text)
{
    // Upper-casing lets the Latin codes match in any case, so "Cash irr" counts; the Persian words
    // are compared as they stand.
    const QString upper = text.toUpper();
    return upper.contains(QLatin1String("TMN")) || upper.contains(QLatin1String("IRR"))
           || text.contains(QStringLiteral("تومان")) || text.contains(QStringLiteral("ریال"));
}
} // namespace

bool CashAccountResolver::isToman(const CashAccountDto &account)
{
    return namesToman(account.name) || namesToman(account.displayName.value_or(QString()));
}

std::optional<CashAccountDto> CashAccountResolver::resolve(const QList<CashAccountDto> &cashes)
{
    for (const CashAccountDto &account : cashes) {
        if (account.aid > 0 && isToman(account))
            return account;
    }
    // Reached only when no Toman account has a positive id: Toman with id 0 and USD with id 7 give
    // the USD one.
    for (const CashAccountDto &account : cashes) {
        if (account.aid > 0)
            return account;
    }
    return std::nullopt;
}

QCoro::Task<std::optional<int>> CashAccountResolver::persistFromProfile(const UserProfileDto &profile)
{
    const auto store = getIt.get<SettingsStorePlugin>();
    const QString key = QString::fromLatin1(kTomanCashAidKey);
    const std::optional<CashAccountDto> account = resolve(profile);
    if (account && account->aid > 0) {
        store->setValue(key, account->aid);
        co_return account->aid;
    }
    store->remove(key);
    co_return std::nullopt;
}

QCoro::Task<void> CashAccountResolver::clear()
{
    getIt.get<SettingsStorePlugin>()->remove(QString::fromLatin1(kTomanCashAidKey));
    co_return;
}
