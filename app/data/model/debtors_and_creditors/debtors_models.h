#pragma once

#include <QList>
#include <QString>
#include <QVariantMap>

#include <optional>

// The option of every picker and lookup list. Loaders never list an id of 0.
struct LookupItem
{
    qint64 id = 0;
    QString label;
    // A currency's fraction digits; only the currency loader sets it.
    std::optional<qint64> roundTo = std::nullopt;
    // Amounts in such a currency show 6 fraction digits instead of roundTo.
    bool roundToIgnore = false;
    std::optional<qint64> flagId = std::nullopt;

    bool operator==(const LookupItem &) const = default;
};

// One currency of a debtors row.
struct DebtorsCurrencyBalance
{
    qint64 currencyId = 0;
    double balance = 0.0;
    QString balanceType;

    static DebtorsCurrencyBalance fromJson(const QVariantMap &json);
    bool operator==(const DebtorsCurrencyBalance &) const = default;
};

// One row of the debtors and creditors list.
struct DebtorsAccountRow
{
    qint64 accountId = 0;
    QString accountNumber;
    QString accountName;
    qint64 ledgerId = 0;
    qint64 subsidiaryId = 0;
    QString groupName;
    std::optional<QString> lastActivity;
    QString okStatus;
    QList<DebtorsCurrencyBalance> currencies;

    static DebtorsAccountRow fromJson(const QVariantMap &json);
    DebtorsAccountRow copyWithCurrencies(const QList<DebtorsCurrencyBalance> &currencies) const;
    bool operator==(const DebtorsAccountRow &) const = default;
};

// One ledger line of a summary group.
struct DebtorsSummarySubsidiary
{
    QString ledgerName;
    double credit = 0.0;
    double debit = 0.0;
    double balance = 0.0;

    static DebtorsSummarySubsidiary fromJson(const QVariantMap &json);
    bool operator==(const DebtorsSummarySubsidiary &) const = default;
};

// One currency group of the debtors summary.
struct DebtorsSummaryGroup
{
    qint64 currencyId = 0;
    QString currencySymbol;
    QList<DebtorsSummarySubsidiary> subsidiaries;

    static DebtorsSummaryGroup fromJson(const QVariantMap &json);
    double groupDebit() const;
    double groupCredit() const;
    bool operator==(const DebtorsSummaryGroup &) const = default;
};

// One currency line of an account's balance.
struct DebtorsBalanceLine
{
    qint64 currencyId = 0;
    double amount = 0.0;
    bool isCreditor = false;
    std::optional<double> baseAmount;
    std::optional<qint64> roundTo = std::nullopt;

    static DebtorsBalanceLine fromJson(const QVariantMap &json);
    bool operator==(const DebtorsBalanceLine &) const = default;
};

// The balance of one account in all its currencies.
struct DebtorsAccountBalance
{
    std::optional<qint64> baseCurrencyId;
    double baseTotal = 0.0;
    QList<DebtorsBalanceLine> balances;

    static DebtorsAccountBalance fromJson(const QVariantMap &json);
    bool operator==(const DebtorsAccountBalance &) const = default;
};
