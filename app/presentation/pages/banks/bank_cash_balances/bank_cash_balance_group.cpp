/*
 * Turns the server's answer for the balances report into groups, accounts and currency balances.
 * parseGroups walks the maps of the answer and passes each account map to balanceDetailOf, which
 * reads its currencies through currencyBalanceRows. Values that do not read become 0 or an empty
 * list on the way, so one odd field costs only itself and not the whole report. Nothing is kept
 * between calls.
 */
#include "presentation/pages/banks/bank_cash_balances/bank_cash_balance_group.h"

#include "core/json/system_map.h"

#include <QJsonDocument>
#include <QJsonParseError>

namespace {
qint64 balanceIdOf(const QVariant &value)
{
    return systemInt(value).value_or(0);
}

double balanceAmountOf(const QVariant &value)
{
    const QVariant number = systemNum(value);
    return number.isValid() ? number.toDouble() : 0.0;
}

BankCashBalanceDetail balanceDetailOf(const QVariantMap &map)
{
    BankCashBalanceDetail detail;
    detail.accountId = balanceIdOf(map.value(QStringLiteral("aid")));
    detail.name = systemPick(map, {QStringLiteral("detailName"), QStringLiteral("name")});
    for (const QVariantMap &entry : BankCashBalanceGroup::currencyBalanceRows(map.value(QStringLiteral("currencies")))) {
        qint64 currency = balanceIdOf(entry.value(QStringLiteral("currencyId")));
        // The id may come as "currencyId" or as "cry". {"cry": 2, "balance": 50} gives the pair
        // (2, 50); an entry with no id under either key is left out.
        if (currency == 0)
            currency = balanceIdOf(entry.value(QStringLiteral("cry")));
        if (currency == 0)
            continue;
        detail.balances.append({currency, balanceAmountOf(entry.value(QStringLiteral("balance")))});
    }
    detail.baseBalance = balanceAmountOf(map.value(QStringLiteral("baseCryBalance")));
    return detail;
}
} // namespace

bool BankCashBalanceDetail::hasNonZero() const
{
    // Compared exactly, so 0.001 counts as a balance; an account without currency entries gives
    // false.
    return std::any_of(balances.cbegin(), balances.cend(), [](const QPair<qint64, double> &pair) {
        return pair.second != 0;
    });
}

QList<QVariantMap> BankCashBalanceGroup::currencyBalanceRows(const QVariant &value)
{
    QVariant list = value;
    if (value.typeId() == QMetaType::QString) {
        const QString text = value.toString();
        if (text.trimmed().isEmpty())
            return {};
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
        if (error.error != QJsonParseError::NoError)
            return {};
        list = document.toVariant();
    }
    // JSON text holding an object instead of an array parses without error but becomes a map, so
    // it ends here with no rows.
    if (list.typeId() != QMetaType::QVariantList)
        return {};
    QList<QVariantMap> rows;
    for (const QVariant &element : list.toList()) {
        if (element.typeId() == QMetaType::QVariantMap)
            rows << element.toMap();
    }
    return rows;
}

QList<BankCashBalanceGroup> BankCashBalanceGroup::parseGroups(const QVariant &body)
{
    QList<BankCashBalanceGroup> groups;
    for (const QVariantMap &map : systemNormalizeMapList(body)) {
        BankCashBalanceGroup group;
        group.subsidiaryId = balanceIdOf(map.value(QStringLiteral("subsidiaryId")));
        group.name = systemPick(map, {QStringLiteral("subsidiaryName"), QStringLiteral("name")});
        const QVariant details = map.value(QStringLiteral("details"));
        if (details.typeId() == QMetaType::QVariantList) {
            for (const QVariant &element : details.toList()) {
                if (element.typeId() == QMetaType::QVariantMap)
                    group.details << balanceDetailOf(element.toMap());
            }
        }
        // Added even when "details" is not a list; visibleGroups() drops groups without accounts
        // later.
        groups << group;
    }
    return groups;
}
