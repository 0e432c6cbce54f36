#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>
#include <QVariantMap>

// One account of the bank and cash balances report: its balance in each
// currency it holds and its total in the base currency (positive for a debit,
// negative for a credit balance).
struct BankCashBalanceDetail
{
    qint64 accountId = 0;
    QString name;
    // (currency id, balance), in the server's order.
    QList<QPair<qint64, double>> balances;
    double baseBalance = 0;

    // A balance other than 0; the base balance does not count.
    bool hasNonZero() const;
    bool operator==(const BankCashBalanceDetail &) const = default;
};

// One kind of account (liquidity safes, fund boxes, bank accounts, others)
// as the server groups and names them.
struct BankCashBalanceGroup
{
    qint64 subsidiaryId = 0;
    QString name;
    QList<BankCashBalanceDetail> details;

    // The groups of an answer, in order. Unreadable values never fail it:
    // numbers that do not read are 0, lists that do not read are empty.
    static QList<BankCashBalanceGroup> parseGroups(const QVariant &body);
    // The currency entries of an account's "currencies": a list of maps, or
    // a text holding one as JSON; anything else gives none.
    static QList<QVariantMap> currencyBalanceRows(const QVariant &value);

    bool operator==(const BankCashBalanceGroup &) const = default;
};
