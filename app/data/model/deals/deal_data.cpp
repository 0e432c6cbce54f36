/*
 * Converts server rows and voucher documents into DealsData and writes a deal back out as JSON. A
 * voucher document is first rewritten into the shape of a panel row, so fromPanelRow() is the
 * single place where deals are read. Numbers stay QVariants while being read, with an invalid one
 * meaning absent, which keeps a real 0 apart from a missing value and preserves the form the
 * number arrived in. The board rate is chosen before the profit, because the profit depends on it.
 */
#include "data/model/deals/deal_data.h"

#include "core/json/system_map.h"

#include <QMetaType>

#include <cmath>

namespace {
// A JSON number as it came, or a number read from text ("," dropped); invalid otherwise.
QVariant dealNum(const QVariant &value)
{
    // Returned unconverted, so the text made from it later follows the number's original type.
    if (systemIsNumber(value))
        return value;
    if (value.metaType().id() != QMetaType::QString)
        return {};
    return systemNum(value);
}

bool dealHas(const QVariant &number)
{
    // Tests for presence only; 0 counts as present, so callers that divide or need a real rate
    // check for zero themselves.
    return number.isValid();
}

double dealDouble(const QVariant &number)
{
    // Gives 0.0 for an absent number, so call dealHas() first where absent and zero must differ.
    return number.toDouble();
}

std::optional<QString> dealText(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    return systemTextForm(value);
}

// A whole number read as the amounts are: a JSON number truncated, or a text
// ("1", "1,204") read as one.
std::optional<qint64> dealWholeNumber(const QVariant &value)
{
    return systemTruncate(dealNum(value));
}

// The value of the first key that is present and not null.
QVariant dealFirst(const QVariantMap &row, const QString &first, const QString &second)
{
    return systemFirstPresent(row, {first, second});
}

QVariant dealOrNull(const QVariant &value)
{
    return value.isValid() ? value : QVariant();
}

bool dealRatesComparable(double a, double b)
{
    // Compares sizes without regard to sign: 2 and 40 give a ratio of 20 and pass, 2 and 41 do
    // not. A zero on either side makes the smaller value 0, which fails before the division.
    const double large = std::max(std::abs(a), std::abs(b));
    const double small = std::min(std::abs(a), std::abs(b));
    return small != 0.0 && large / small <= 20.0;
}

// A candidate of the server's that sits in the deal rate's range; none when
// the base amount shows the row's figures are in another unit.
QVariant dealValidBoardRate(const QVariant &counter, const QVariant &base, const QList<QVariant> &candidates,
                            const QVariant &rate)
{
    // Without a usable deal rate there is nothing to measure the candidates against.
    if (!dealHas(rate) || dealDouble(rate) == 0.0)
        return {};
    // A counter amount of 36700 against a base of 100 gives 367, over the limit of 100, so no
    // candidate is considered. The base is checked for zero before the division.
    if (dealHas(base) && std::abs(dealDouble(base)) > 0.0 && dealHas(counter)
        && std::abs(dealDouble(counter)) / std::abs(dealDouble(base)) > 100.0)
        return {};
    // Order matters, as the first match wins. For a rate of 3.67 and candidates 1500 and 3.68, the
    // first is about 409 times the rate and is skipped, and 3.68 is returned.
    for (const QVariant &candidate : candidates) {
        if (dealHas(candidate) && dealDouble(candidate) != 0.0
            && dealRatesComparable(dealDouble(candidate), dealDouble(rate)))
            return candidate;
    }
    return {};
}

// Applies the same limit of 100 as dealValidBoardRate(), but to decide whether the base amount
// itself is shown. Keep the two limits equal, or a deal could show a base amount that was rejected
// for its board rate.
QVariant dealPlausibleBaseAmount(const QVariant &base, const QVariant &counter)
{
    if (!dealHas(base))
        return {};
    if (!dealHas(counter))
        return base;
    // Zero is kept as a real value and must be handled before the division below.
    if (dealDouble(base) == 0.0)
        return base;
    // A ratio of exactly 100 is still accepted.
    if (std::abs(dealDouble(counter)) / std::abs(dealDouble(base)) > 100.0)
        return {};
    return base;
}

// Adds the margin between board and deal rate to the fees. A buy of 1000 at 3.5 with a board rate
// of 3.75, commission 5 and charge 2 gives 250 + 5 - 2 = 253; the same figures as a sale give -250
// + 3 = -247.
std::optional<double> dealComputeProfit(const QVariant &amount, const QVariant &board, double charge,
                                        double commission, bool isBuy, const QVariant &rate)
{
    if (dealHas(board) && dealHas(amount) && dealDouble(amount) != 0.0 && dealHas(rate)
        && dealDouble(rate) != 0.0) {
        const double b = dealDouble(board);
        const double r = dealDouble(rate);
        const double a = dealDouble(amount);
        return (isBuy ? (b - r) * a : (r - b) * a) + commission - charge;
    }
    // With no margin to compute, the fees alone make the profit; without fees either, the profit
    // is unknown and not 0.
    if (commission == 0.0 && charge == 0.0)
        return std::nullopt;
    return commission - charge;
}

// Keeps a zero as text, unlike dealFeeText().
std::optional<QString> dealNumText(const QVariant &number)
{
    if (!dealHas(number))
        return std::nullopt;
    return systemTextForm(number);
}

// A fee is none when it is 0 or missing.
std::optional<QString> dealFeeText(const QVariant &number)
{
    if (!dealHas(number) || dealDouble(number) == 0.0)
        return std::nullopt;
    return systemTextForm(number);
}

std::optional<QDateTime> dealDateTime(const QVariant &value)
{
    // A timestamp sent as a number is treated as absent.
    if (value.metaType().id() != QMetaType::QString)
        return std::nullopt;
    QString text = value.toString().trimmed();
    if (text.isEmpty())
        return std::nullopt;
    // Turns "2024-05-01 10:20:30" into the ISO form with a T. The size check keeps index 10 in
    // range and leaves a bare date alone.
    if (text.size() > 10 && text.at(10) == u' ')
        text[10] = u'T';
    QDateTime parsed = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!parsed.isValid())
        parsed = QDateTime::fromString(text, Qt::ISODate);
    if (!parsed.isValid()) {
        // Last resort for text holding only a date, which becomes local midnight of that day.
        const QDate date = QDate::fromString(text, Qt::ISODate);
        if (!date.isValid())
            return std::nullopt;
        parsed = QDateTime(date, QTime(0, 0));
    }
    return parsed;
}

QVariant dealJsonText(const std::optional<QString> &text)
{
    return text ? QVariant(*text) : QVariant();
}

QVariant dealJsonNumber(const std::optional<double> &number)
{
    return number ? QVariant(*number) : QVariant();
}
} // namespace

// Absent values are written as null and their keys are kept, so every deal has the same set of
// keys.
QVariantMap DealsData::toJson() const
{
    QVariantMap json;
    // The lower-case key carries the number and "ID" its text; the two keys differ only in case.
    json.insert(QStringLiteral("id"), id ? QVariant(qlonglong(*id)) : QVariant());
    json.insert(QStringLiteral("ID"), dealJsonText(idText));
    json.insert(QStringLiteral("GeneralNumber"), dealJsonText(generalNumber));
    json.insert(QStringLiteral("IsBuy"), isBuy);
    json.insert(QStringLiteral("CustomerAID"), dealJsonText(customerAid));
    json.insert(QStringLiteral("CustomerName"), dealJsonText(customerName));
    json.insert(QStringLiteral("CurrencyAmount"), dealJsonText(currencyAmount));
    json.insert(QStringLiteral("CurrencyID"), dealJsonText(currencyId));
    json.insert(QStringLiteral("CurrencySymbol"), dealJsonText(currencySymbol));
    json.insert(QStringLiteral("RateSign"), dealJsonText(rateSign));
    json.insert(QStringLiteral("Rate"), dealJsonText(rate));
    json.insert(QStringLiteral("AgainstCurrencyAmount"), dealJsonText(againstCurrencyAmount));
    json.insert(QStringLiteral("AgainstCurrencyID"), dealJsonText(againstCurrencyId));
    json.insert(QStringLiteral("AgainstCurrencySymbol"), dealJsonText(againstCurrencySymbol));
    json.insert(QStringLiteral("AgainstCurrencyRound"), dealJsonText(againstCurrencyRound));
    json.insert(QStringLiteral("BaseRate"), dealJsonText(baseRate));
    json.insert(QStringLiteral("BaseAmount"), dealJsonText(baseAmount));
    json.insert(QStringLiteral("SwapedAgainst"), swapedAgainst);
    json.insert(QStringLiteral("SwapedRate"), dealJsonText(swapedRate));
    json.insert(QStringLiteral("Charge"), dealJsonText(charge));
    json.insert(QStringLiteral("Commission"), dealJsonText(commission));
    json.insert(QStringLiteral("DiscoundPaid"), dealJsonText(discoundPaid));
    json.insert(QStringLiteral("DiscoundReceived"), dealJsonText(discoundReceived));
    json.insert(QStringLiteral("VatValue"), dealJsonText(vatValue));
    // Milliseconds are kept. A UTC time is written with a trailing Z, a local one without an
    // offset.
    json.insert(QStringLiteral("DateTime"), dateTime ? QVariant(dateTime->toString(Qt::ISODateWithMs)) : QVariant());
    json.insert(QStringLiteral("Description"), dealJsonText(description));
    json.insert(QStringLiteral("DescriptionPublic"), dealJsonText(descriptionPublic));
    json.insert(QStringLiteral("DRAV_RATE_NAME1"), dealJsonText(dravRateName1));
    json.insert(QStringLiteral("DRAV_RATE1"), dealJsonNumber(dravRate1));
    json.insert(QStringLiteral("DRAV_RATE_NAME2"), dealJsonText(dravRateName2));
    json.insert(QStringLiteral("DRAV_RATE2"), dealJsonNumber(dravRate2));
    json.insert(QStringLiteral("DRAV_PROFIT"), dealJsonNumber(dravProfit));
    json.insert(QStringLiteral("DRAV_USER"), dealJsonText(dravUser));
    json.insert(QStringLiteral("STATUS"), status ? QVariant(dealAlertStatusJson(*status)) : QVariant());
    json.insert(QStringLiteral("SUMMARY"), dealJsonText(summary));
    json.insert(QStringLiteral("createdAt"), dealJsonText(createdAt));
    json.insert(QStringLiteral("updateAt"), dealJsonText(updateAt));
    json.insert(QStringLiteral("isUpdated"), isUpdated ? QVariant(*isUpdated) : QVariant());
    json.insert(QStringLiteral("isDeleted"), isDeleted ? QVariant(*isDeleted) : QVariant());
    return json;
}

// Reads all numbers first, then derives the direction, fees and board rate, and only then fills
// the deal. Fields the row has no source for, such as status and currencyId, keep their empty
// defaults.
DealsData DealsData::fromPanelRow(const QVariantMap &row)
{
    const std::optional<qint64> tradeType = dealWholeNumber(row.value(QStringLiteral("tradeType")));
    const std::optional<qint64> dealId = dealWholeNumber(row.value(QStringLiteral("id")));
    const std::optional<qint64> accountId = dealWholeNumber(row.value(QStringLiteral("onAccountId")));

    const QVariant amount = dealNum(row.value(QStringLiteral("amount")));
    const QVariant rate = dealNum(row.value(QStringLiteral("rate")));
    const QVariant counter = dealNum(row.value(QStringLiteral("againstAmount")));
    const QVariant commission = dealNum(row.value(QStringLiteral("commission")));
    const QVariant charge = dealNum(row.value(QStringLiteral("charge")));
    // Several fields arrive under two spellings; the first one named takes precedence.
    const QVariant base = dealNum(dealFirst(row, QStringLiteral("baseMount"), QStringLiteral("baseAmount")));
    const QVariant paid = dealNum(dealFirst(row, QStringLiteral("discoundPaid"), QStringLiteral("discountPaid")));
    const QVariant received =
        dealNum(dealFirst(row, QStringLiteral("discoundReceived"), QStringLiteral("discountReceived")));
    const QVariant vat = dealNum(dealFirst(row, QStringLiteral("vatValue"), QStringLiteral("vat")));
    const QVariant swapRate = dealNum(dealFirst(row, QStringLiteral("swapedRate"), QStringLiteral("swapRate")));
    const QVariant firstCurrency = dealNum(row.value(QStringLiteral("firstCurrency")));
    const QVariant reference = dealNum(
        systemFirstPresent(row, {QStringLiteral("baseRate"), QStringLiteral("boardRate"), QStringLiteral("refRate")}));

    // Only trade type 1 is a buy. A missing or unreadable type compares unequal and so makes the
    // deal a sale, which also flips the sign of the margin in the profit.
    const bool isBuy = tradeType == 1;
    // Missing fees count as 0 in the profit, while the deal's own fee fields stay empty.
    const double commissionValue = dealHas(commission) ? dealDouble(commission) : 0.0;
    const double chargeValue = dealHas(charge) ? dealDouble(charge) : 0.0;
    // firstCurrency is tried before the reference rate, so the latter is used only when the former
    // is absent, zero or out of range.
    const QVariant board = dealValidBoardRate(counter, base, {firstCurrency, reference}, rate);

    DealsData deal;
    deal.id = dealId;
    // Without an id, both texts stay empty.
    if (dealId) {
        deal.idText = QString::number(*dealId);
        deal.generalNumber = QString::number(*dealId);
    }
    deal.isBuy = isBuy;
    if (accountId)
        deal.customerAid = QString::number(*accountId);
    deal.customerName = dealText(row.value(QStringLiteral("onAccountDetailName")));
    deal.currencyAmount = dealNumText(amount);
    deal.currencySymbol = dealText(row.value(QStringLiteral("crySymbol")));
    deal.rate = dealNumText(rate);
    deal.againstCurrencyAmount = dealNumText(counter);
    deal.againstCurrencySymbol = dealText(row.value(QStringLiteral("againstCry")));
    deal.baseRate = dealNumText(board);
    deal.baseAmount = dealNumText(dealPlausibleBaseAmount(base, counter));
    // Accepts only a real JSON boolean; the text "true" or the number 1 counts as false.
    const auto isTrue = [&row](const char *key) {
        const QVariant v = row.value(QLatin1String(key));
        return v.metaType().id() == QMetaType::Bool && v.toBool();
    };
    deal.swapedAgainst = isTrue("swapedAgainst") || isTrue("swappedAgainst");
    deal.swapedRate = dealNumText(swapRate);
    deal.charge = dealFeeText(charge);
    deal.commission = dealFeeText(commission);
    deal.discoundPaid = dealNumText(paid);
    deal.discoundReceived = dealNumText(received);
    deal.vatValue = dealNumText(vat);
    deal.dateTime = dealDateTime(row.value(QStringLiteral("dateTime")));
    deal.description = dealText(row.value(QStringLiteral("description")));
    deal.descriptionPublic = dealText(row.value(QStringLiteral("descriptionPublic")));
    // The same board rate that fills baseRate as text, here as a number; both are empty when no
    // candidate qualified.
    if (dealHas(board))
        deal.dravRate1 = dealDouble(board);
    deal.dravProfit = dealComputeProfit(amount, board, chargeValue, commissionValue, isBuy, rate);
    deal.dravUser = dealText(row.value(QStringLiteral("user")));
    deal.summary = dealText(row.value(QStringLiteral("tradeTypeDesc")));
    deal.regType = systemInt(row.value(QStringLiteral("regType")));
    return deal;
}

// Copies the voucher and overwrites the keys that a document names or places differently, then
// leaves the reading to fromPanelRow(). Amounts, rates and fees pass through under the voucher's
// own keys.
DealsData DealsData::fromSaleBuyDoc(const QVariantMap &document)
{
    const QVariant part = document.value(QStringLiteral("saleBuyVoucher"));
    // A document without a nested voucher map is taken as the voucher itself.
    const QVariantMap voucher = part.metaType().id() == QMetaType::QVariantMap ? part.toMap() : document;
    // The voucher's own value wins; the surrounding document is asked only when that is missing or
    // null.
    const auto either = [&](const QString &key) {
        const QVariant own = voucher.value(key);
        return own.isValid() && !own.isNull() ? own : dealOrNull(document.value(key));
    };
    // Looks in the voucher only, trying two key names and not the outer document.
    const auto firstOf = [&](const QString &key, const QString &other) {
        return dealOrNull(systemFirstPresent(voucher, {key, other}));
    };
    // Starts from a full copy, because fromPanelRow() also reads keys that are not set below. Each
    // insert replaces the copied value.
    QVariantMap row = voucher;
    row.insert(QStringLiteral("id"), either(QStringLiteral("id")));
    row.insert(QStringLiteral("tradeType"), either(QStringLiteral("tradeType")));
    // When a voucher holds both names, accountName replaces the copied onAccountDetailName and
    // becomes the customer name.
    row.insert(QStringLiteral("onAccountDetailName"),
               firstOf(QStringLiteral("accountName"), QStringLiteral("onAccountDetailName")));
    row.insert(QStringLiteral("crySymbol"), dealOrNull(voucher.value(QStringLiteral("crySymbol"))));
    row.insert(QStringLiteral("againstCry"), firstOf(QStringLiteral("againstCry"), QStringLiteral("againstCrySymbol")));
    row.insert(QStringLiteral("user"), dealOrNull(voucher.value(QStringLiteral("user"))));
    row.insert(QStringLiteral("firstCurrency"), either(QStringLiteral("firstCurrency")));
    row.insert(QStringLiteral("secoundCurrency"), either(QStringLiteral("secoundCurrency")));
    return fromPanelRow(row);
}
