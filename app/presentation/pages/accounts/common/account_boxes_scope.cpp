/*
 * Loads the pick lists for account boxes and turns raw rows into items with an id and a label.
 * Users and accounts pass through LookupItem on the way, because the shared loader works with that
 * type, and are turned back afterwards. Other subsidiaries stay lookup items, with two ids packed
 * into one key that the last functions take apart again.
 */
#include "presentation/pages/accounts/common/account_boxes_scope.h"

#include "core/json/system_map.h"
#include "presentation/shared/lookups/system_lookup_loader.h"
#include "presentation/widgets/amount_text.h"

namespace {
QList<AccountBoxUser> accountBoxUsersOf(const QList<LookupItem> &items)
{
    QList<AccountBoxUser> users;
    users.reserve(items.size());
    for (const LookupItem &item : items)
        users.append(AccountBoxUser{item.id, item.label});
    return users;
}

LookupItem accountBoxLookupOf(const AccountBoxUser &user)
{
    LookupItem item;
    item.id = user.id;
    item.label = user.name;
    return item;
}

// Goes on past a key whose text is empty, so a blank "displayName" still lets "name" supply the
// label.
QString accountBoxFirstText(const QVariantMap &row, std::initializer_list<const char *> keys)
{
    for (const char *key : keys) {
        const QString text = systemStr(row.value(QString::fromLatin1(key)));
        if (!text.isEmpty())
            return text;
    }
    return {};
}
} // namespace

QCoro::Task<QList<AccountBoxUser>> AccountBoxesScope::loadUsers()
{
    QCoro::Task<QList<LookupItem>> load =
        systemLoadLookups(QStringLiteral("/branches/users"), [](const QVariantMap &row) { return accountBoxLookupOf(userItem(row)); });
    const QList<LookupItem> items = co_await std::move(load);
    co_return accountBoxUsersOf(items);
}

QCoro::Task<QList<AccountBoxUser>> AccountBoxesScope::loadAccounts()
{
    QCoro::Task<QList<LookupItem>> load =
        systemLoadLookups(QStringLiteral("/ac-tables"), [](const QVariantMap &row) { return accountBoxLookupOf(accountItem(row)); });
    const QList<LookupItem> items = co_await std::move(load);
    co_return accountBoxUsersOf(items);
}

QCoro::Task<QList<LookupItem>> AccountBoxesScope::loadOtherSubsidiaries()
{
    return systemLoadLookups(QStringLiteral("/ac-subsidiaries/others"), &AccountBoxesScope::subsidiaryItem);
}

// The name falls back from the full name to a login name and then to the id, so a row with id 7
// and no names shows "#7".
AccountBoxUser AccountBoxesScope::userItem(const QVariantMap &row)
{
    static const QStringList idKeys{QStringLiteral("id"), QStringLiteral("userid"), QStringLiteral("userId")};
    static const QStringList loginKeys{QStringLiteral("loginname"), QStringLiteral("loginName"), QStringLiteral("name")};
    AccountBoxUser user;
    // A present but unreadable id is not passed over for the next key.
    user.id = systemInt(systemFirstPresent(row, idKeys)).value_or(0);
    user.name = systemStr(row.value(QStringLiteral("fullName")));
    if (user.name.isEmpty())
        user.name = systemStr(systemFirstPresent(row, loginKeys));
    if (user.name.isEmpty())
        user.name = QStringLiteral("#") + QString::number(user.id);
    return user;
}

LookupItem AccountBoxesScope::subsidiaryItem(const QVariantMap &row)
{
    const qint64 lagerId = systemInt(row.value(QStringLiteral("lagerId"))).value_or(0);
    const qint64 subsidiaryId = systemInt(row.value(QStringLiteral("subsidiaryId"))).value_or(0);
    LookupItem item;
    item.id = subsidiaryKey(lagerId, subsidiaryId);
    item.label = accountBoxFirstText(row, {"displayName", "name"});
    // Without a name the two ids serve as label, for example "12/34".
    if (item.label.isEmpty())
        item.label = QString::number(lagerId) + QLatin1Char('/') + QString::number(subsidiaryId);
    return item;
}

AccountBoxUser AccountBoxesScope::accountItem(const QVariantMap &row)
{
    static const QStringList idKeys{QStringLiteral("id"), QStringLiteral("aid")};
    AccountBoxUser account;
    account.id = systemInt(systemFirstPresent(row, idKeys)).value_or(0);
    QStringList parts;
    // Number first, then name; an empty part is left out, so no stray separator appears.
    for (const QString &part : {accountBoxFirstText(row, {"detailId", "accountNo"}),
                                accountBoxFirstText(row, {"detailName", "name", "fullname"})}) {
        if (!part.isEmpty())
            parts << part;
    }
    account.name = parts.isEmpty() ? QStringLiteral("#") + QString::number(account.id)
                                   : parts.join(itemSeparator());
    return account;
}

// Lager 12 and subsidiary 34 give 12034. The key can be split again only while subsidiaryId is
// within 0 to 999 and lagerId is not negative: 5 and 1234 would give 6234, the same as 6 and 234.
qint64 AccountBoxesScope::subsidiaryKey(qint64 lagerId, qint64 subsidiaryId)
{
    return lagerId * 1000 + subsidiaryId;
}

qint64 AccountBoxesScope::lagerIdOf(qint64 key)
{
    // Integer division drops the subsidiary part: 12034 gives 12.
    return key / 1000;
}

qint64 AccountBoxesScope::subsidiaryIdOf(qint64 key)
{
    const qint64 rest = key % 1000;
    // In C++ the remainder takes the sign of the key, so -1995 leaves -995, which becomes 5; the
    // result stays within 0 to 999.
    return rest < 0 ? rest + 1000 : rest;
}
