#pragma once

#include <QString>
#include <QVariantMap>

#include <optional>

// One ledger line of a statement answer, read on demand from its row (keys
// already in camelCase). It never changes the row.
class StatementLine
{
public:
    StatementLine() = default;
    explicit StatementLine(QVariantMap row)
        : m_row(std::move(row))
    {
    }

    const QVariantMap &row() const { return m_row; }

    qint64 id() const;
    // The line's day: the first 10 characters of "date" (the whole text when shorter).
    QString date() const;
    QString time() const;
    int regType() const;
    // A buy/sell or cash buy/sell voucher.
    bool isBuySell() const { return regType() == 1 || regType() == 2; }
    QString regTypeDesc() const;
    qint64 regSanad() const;
    QString number() const;
    QString description() const;
    QString secretDesc() const;
    qint64 currencyId() const;
    QString crySymbol() const;
    double debitAmount() const;
    double creditAmount() const;
    // The running balance after the line: above 0 debtor, below 0 creditor.
    double balance() const;
    // The balance as it goes back to the server (systemFigureToSend): none
    // when the server's figure cannot be read whole.
    std::optional<QVariant> balanceToSend() const;
    QString balanceStatus() const;
    std::optional<double> balanceInAgainstCry() const;
    // 1: reviewed.
    int ok() const;
    bool audited() const;
    std::optional<double> okBalance() const;
    // 0x00BBGGRR; 0 and -16777201 mean none.
    qint64 color() const;

    // The currency's key in the totals: its symbol, else "#" and its id.
    QString currencyKey() const;
    // The first 10 characters of a server date (the whole trimmed text when shorter).
    static QString dayOf(const QString &date);

private:
    QString text(const char *key) const;
    double number(const char *key) const;
    std::optional<double> optionalNumber(const char *key) const;
    qint64 whole(const char *key) const;

    QVariantMap m_row;
};

// One entry of the account choice, from a row of "/ac-tables".
struct StatementAccountOption
{
    qint64 id = 0;
    QString name;
    qint64 ledgerId = 0;
    qint64 subsidiaryId = 0;
    QString entityType;

    static StatementAccountOption fromRow(const QVariantMap &row);
};
