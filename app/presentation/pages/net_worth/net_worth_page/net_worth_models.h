#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QVariant>
#include <QVariantMap>

// One account of the net worth: what it holds per currency and in the base
// currency, with the group (subsidiary) it was reported in. Made once from
// a server row and not changed.
struct NetWorthAccountRow
{
    qint64 aid = 0;
    QString name;
    // Currency id to amount.
    QMap<qint64, double> balances;
    double baseCryBalance = 0.0;
    qint64 subsidiaryId = 0;
    QString subsidiaryName;

    // Unreadable values read as 0; a currency with id 0 is dropped; a later
    // entry of the same currency replaces an earlier one.
    static NetWorthAccountRow fromRow(const QVariantMap &row, qint64 subsidiaryId, const QString &subsidiaryName);
    // A row's list of account rows: the rows as they came, or a list read anew.
    static QList<NetWorthAccountRow> fromRows(const QVariant &rows, qint64 subsidiaryId, const QString &subsidiaryName);

    double balanceOf(qint64 currencyId) const { return balances.value(currencyId, 0.0); }
    bool hasNonZero() const;

    bool operator==(const NetWorthAccountRow &) const = default;
};

// One line of the per-currency table.
struct NetWorthCurrencyTotal
{
    QString label;
    double customers = 0.0;
    double banks = 0.0;
    double cashes = 0.0;

    double total() const { return customers + banks + cashes; }
    bool operator==(const NetWorthCurrencyTotal &) const = default;
};

// One currency of the day's performance, read from the server's row on demand.
class NetWorthCurrencyBalance
{
public:
    NetWorthCurrencyBalance() = default;
    explicit NetWorthCurrencyBalance(QVariantMap row)
        : m_row(std::move(row))
    {
    }

    const QVariantMap &row() const { return m_row; }
    QString currencySymbol() const;
    double oldBalance() const { return number("oldBalance"); }
    double totalBuy() const { return number("totalBuy"); }
    double totalSell() const { return number("totalSell"); }
    double currentBalance() const { return number("currentBalance"); }
    double realizedPnL() const { return number("realizedPnL"); }
    double currentTotalBase() const { return number("currentTotalBase"); }

    bool operator==(const NetWorthCurrencyBalance &) const = default;

private:
    double number(const char *key) const;

    QVariantMap m_row;
};

// A money number: a number as it is, else its text without "," read as a
// number; 0 when missing or unreadable.
double nwMoneyNumber(const QVariant &value);
