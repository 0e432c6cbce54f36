#pragma once

#include <QList>
#include <QVariant>
#include <QVariantMap>

// One currency's balance of a ledger report's row. Above 0 the account owes
// the firm, below 0 the firm owes it.
struct LedgerBalance
{
    qint64 currencyId = 0;
    double balance = 0.0;
};

// Reading the per-currency balances of the ledger reports: the customer report
// lists them under "currencies", the subsidiary and account reports under
// "currencySummaries".
namespace LedgerBalances {
// A whole number: a number's whole part, else its text read as one; 0 otherwise.
qint64 wholeNumber(const QVariant &value);
// A balance or total: 0 when missing, NaN when unreadable (left out of totals).
double amountOf(const QVariant &value);
// The currency of an entry: the first present of "currencyId", "cry" and "id".
qint64 currencyIdOf(const QVariantMap &entry);
// The entries in their order.
QList<LedgerBalance> read(const QVariant &entries);
// The balance of the first entry in the currency; 0 when none is.
double balanceIn(const QList<LedgerBalance> &balances, qint64 currencyId);
// balanceIn over the row's entries under key.
double balanceOf(const QVariantMap &row, const QString &key, qint64 currencyId);
} // namespace LedgerBalances
