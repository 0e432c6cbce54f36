/*
 * Reads typed values out of one row of a statement answer each time a caller asks, so nothing is
 * parsed ahead or cached. The public getters name a key and pass it to one of four private
 * readers: text, number, optional number or whole number. The plain number readers turn a missing
 * figure into 0, while the optional ones keep it apart from a real zero. The account option works
 * the other way: its row is read once, and the results are stored in plain fields.
 */
#include "presentation/pages/statement/account_statement/statement_line.h"

#include "core/json/system_map.h"

QString StatementLine::text(const char *key) const
{
    return systemStr(m_row.value(QString::fromLatin1(key)));
}

// A missing figure reads as 0 here; a caller that must tell it from a real zero needs
// optionalNumber().
double StatementLine::number(const char *key) const
{
    return optionalNumber(key).value_or(0.0);
}

std::optional<double> StatementLine::optionalNumber(const char *key) const
{
    const QVariant value = systemNum(m_row.value(QString::fromLatin1(key)));
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    return value.toDouble();
}

qint64 StatementLine::whole(const char *key) const
{
    return systemInt(m_row.value(QString::fromLatin1(key))).value_or(0);
}

qint64 StatementLine::id() const { return whole("id"); }
QString StatementLine::date() const { return dayOf(text("date")); }
QString StatementLine::time() const { return text("time"); }
int StatementLine::regType() const { return int(whole("regType")); }
QString StatementLine::regTypeDesc() const { return text("regTypeDesc"); }
qint64 StatementLine::regSanad() const { return whole("regSanad"); }
QString StatementLine::number() const { return text("number"); }
QString StatementLine::description() const { return text("description"); }
QString StatementLine::secretDesc() const { return text("secretDesc"); }
qint64 StatementLine::currencyId() const { return whole("currencyId"); }
QString StatementLine::crySymbol() const { return text("crySymbol"); }
double StatementLine::debitAmount() const { return number("debitAmount"); }
double StatementLine::creditAmount() const { return number("creditAmount"); }
double StatementLine::balance() const { return number("balance"); }
// Hands over the raw value of the row, not the double from balance(), so the figure has not been
// through that conversion first.
std::optional<QVariant> StatementLine::balanceToSend() const
{
    return systemFigureToSend(m_row.value(QStringLiteral("balance")));
}
QString StatementLine::balanceStatus() const { return text("balanceStatus"); }
std::optional<double> StatementLine::balanceInAgainstCry() const { return optionalNumber("balanceInAgainstCry"); }
int StatementLine::ok() const { return int(whole("ok")); }
bool StatementLine::audited() const { return systemBool(m_row.value(QStringLiteral("audited"))); }
std::optional<double> StatementLine::okBalance() const { return optionalNumber("okBalance"); }
qint64 StatementLine::color() const { return whole("color"); }

// With no symbol and a currency id of 3 the key is "#3".
QString StatementLine::currencyKey() const
{
    const QString symbol = crySymbol();
    return symbol.isEmpty() ? QStringLiteral("#") + QString::number(currencyId()) : symbol;
}

QString StatementLine::dayOf(const QString &date)
{
    // Trimmed before cutting, so that leading spaces do not use up the ten characters: "
    // 2024-03-05T10:20" gives "2024-03-05".
    const QString trimmed = date.trimmed();
    return trimmed.size() >= 10 ? trimmed.left(10) : trimmed;
}

StatementAccountOption StatementAccountOption::fromRow(const QVariantMap &row)
{
    StatementAccountOption option;
    option.id = systemInt(row.value(QStringLiteral("id"))).value_or(0);
    // The first of the three keys with a text wins, in this order; with none the name stays empty.
    for (const char *key : {"detailName", "displayName", "name"}) {
        option.name = systemStr(row.value(QString::fromLatin1(key)));
        if (!option.name.isEmpty())
            break;
    }
    const QString detailId = systemStr(row.value(QStringLiteral("detailId")));
    // A name "Cash" with detail id 12 becomes "Cash (12)"; without a name the trim drops the
    // leading space and leaves "(12)".
    if (!detailId.isEmpty())
        option.name = (option.name + QStringLiteral(" (") + detailId + QLatin1Char(')')).trimmed();
    const QVariant lager = row.value(QStringLiteral("lagerId"));
    // "lagerId" wins whenever it is present and not null, even when it is 0; "ledgerId" is read
    // only without it.
    const QVariant ledger = lager.isValid() && !lager.isNull() ? lager : row.value(QStringLiteral("ledgerId"));
    option.ledgerId = systemInt(ledger).value_or(0);
    option.subsidiaryId = systemInt(row.value(QStringLiteral("subsidiaryId"))).value_or(0);
    option.entityType = systemStr(row.value(QStringLiteral("entityType")));
    return option;
}
