/*
 * Turns loosely typed maps into debtor rows, summary groups and account balances. Each fromJson
 * reads its keys through at, converts them with the helpers above it and builds nested lists
 * through listOf, which calls the nested type's own fromJson. Where no number can be read, plain
 * fields become 0 and optional ones stay empty.
 */
#include "data/model/debtors_and_creditors/debtors_models.h"

#include "core/json/system_map.h"

namespace {

bool isNull(const QVariant &value)
{
    // A key absent from the map yields an invalid QVariant and a JSON null a nullptr one; both
    // count as null. Empty text and 0 do not.
    return !value.isValid() || value.metaType().id() == QMetaType::Nullptr;
}

// The value under a, or under b only when a is missing or null.
QVariant keyElse(const QVariantMap &json, const QString &a, const QString &b)
{
    // With accountId 0 and aid 7 the result is 0, since only a null falls through to the second
    // key.
    const QVariant value = json.value(a);
    return isNull(value) ? json.value(b) : value;
}

// Stays empty when no number can be read, which integer then turns into 0.
std::optional<qint64> integerOrNone(const QVariant &value)
{
    return systemTruncate(systemNum(value));
}

qint64 integer(const QVariant &value)
{
    return integerOrNone(value).value_or(0);
}

std::optional<double> decimalOrNone(const QVariant &value)
{
    const QVariant number = systemNum(value);
    if (!number.isValid())
        return std::nullopt;
    return number.toDouble();
}

double decimal(const QVariant &value)
{
    return decimalOrNone(value).value_or(0.0);
}

// Anything but a list gives an empty one, and entries that are not maps are dropped, so the result
// can be shorter than the input.
template<typename T>
QList<T> listOf(const QVariant &value)
{
    QList<T> out;
    if (value.metaType().id() != QMetaType::QVariantList)
        return out;
    for (const QVariant &item : value.toList()) {
        if (item.metaType().id() == QMetaType::QVariantMap)
            out.append(T::fromJson(item.toMap()));
    }
    return out;
}

QVariant at(const QVariantMap &json, const char *key)
{
    return json.value(QLatin1String(key));
}

} // namespace

DebtorsCurrencyBalance DebtorsCurrencyBalance::fromJson(const QVariantMap &json)
{
    DebtorsCurrencyBalance b;
    b.currencyId = integer(at(json, "currencyId"));
    b.balance = decimal(at(json, "balance"));
    // A missing type is derived from the balance: -20 gives debtor, 0 and 20 give creditor.
    const QVariant type = at(json, "balanceType");
    if (isNull(type))
        b.balanceType = b.balance >= 0 ? QStringLiteral("creditor") : QStringLiteral("debtor");
    else
        b.balanceType = systemTextForm(type);
    return b;
}

DebtorsAccountRow DebtorsAccountRow::fromJson(const QVariantMap &json)
{
    DebtorsAccountRow r;
    r.accountId = integer(keyElse(json, QStringLiteral("accountId"), QStringLiteral("aid")));
    r.accountNumber = systemTextForm(at(json, "accountNumber"));
    r.accountName = systemTextForm(keyElse(json, QStringLiteral("accountName"), QStringLiteral("title")));
    r.ledgerId = integer(at(json, "ledgerId"));
    r.subsidiaryId = integer(at(json, "subsidiaryId"));
    r.groupName = systemTextForm(at(json, "groupName"));
    const QVariant last = at(json, "lastActivity");
    if (!isNull(last))
        r.lastActivity = systemTextForm(last);
    // A null status becomes the text none, whereas lastActivity above stays unset.
    const QVariant ok = at(json, "okStatus");
    r.okStatus = isNull(ok) ? QStringLiteral("none") : systemTextForm(ok);
    r.currencies = listOf<DebtorsCurrencyBalance>(at(json, "currencies"));
    return r;
}

// Works on a full copy, so this row keeps its own currencies.
DebtorsAccountRow DebtorsAccountRow::copyWithCurrencies(const QList<DebtorsCurrencyBalance> &list) const
{
    DebtorsAccountRow r = *this;
    r.currencies = list;
    return r;
}

DebtorsSummarySubsidiary DebtorsSummarySubsidiary::fromJson(const QVariantMap &json)
{
    DebtorsSummarySubsidiary s;
    s.ledgerName = systemTextForm(at(json, "ledgerName"));
    s.credit = decimal(at(json, "credit"));
    s.debit = decimal(at(json, "debit"));
    s.balance = decimal(at(json, "balance"));
    return s;
}

DebtorsSummaryGroup DebtorsSummaryGroup::fromJson(const QVariantMap &json)
{
    DebtorsSummaryGroup g;
    g.currencyId = integer(at(json, "currencyId"));
    g.currencySymbol = systemTextForm(at(json, "currencySymbol"));
    g.subsidiaries = listOf<DebtorsSummarySubsidiary>(at(json, "subsidiaries"));
    return g;
}

// Added up from the lines on each call, so it follows changes to subsidiaries; no lines give 0.
double DebtorsSummaryGroup::groupDebit() const
{
    double sum = 0.0;
    for (const auto &s : subsidiaries)
        sum += s.debit;
    return sum;
}

double DebtorsSummaryGroup::groupCredit() const
{
    double sum = 0.0;
    for (const auto &s : subsidiaries)
        sum += s.credit;
    return sum;
}

DebtorsBalanceLine DebtorsBalanceLine::fromJson(const QVariantMap &json)
{
    DebtorsBalanceLine l;
    l.currencyId = integer(at(json, "currencyId"));
    l.amount = decimal(at(json, "amount"));
    const QVariant flag = at(json, "isCreditor");
    // Without a flag the sign decides: -20 counts as creditor, 0 and 20 do not.
    // DebtorsCurrencyBalance reads the sign the other way round, so the two rules cannot be
    // shared.
    if (isNull(flag)) {
        l.isCreditor = l.amount < 0;
    } else {
        // true, the number 1 or the text "1"; the text "true" is not a flag here.
        const bool isText = flag.metaType().id() == QMetaType::QString;
        l.isCreditor = isText ? flag.toString() == QLatin1String("1") : systemBool(flag);
    }
    // Kept optional so that a missing base amount stays distinct from a real 0.
    l.baseAmount = decimalOrNone(at(json, "baseAmount"));
    l.roundTo = integerOrNone(at(json, "roundTo"));
    return l;
}

DebtorsAccountBalance DebtorsAccountBalance::fromJson(const QVariantMap &json)
{
    DebtorsAccountBalance b;
    b.baseCurrencyId = integerOrNone(at(json, "baseCurrencyId"));
    b.baseTotal = decimal(at(json, "baseTotal"));
    b.balances = listOf<DebtorsBalanceLine>(at(json, "balances"));
    return b;
}
