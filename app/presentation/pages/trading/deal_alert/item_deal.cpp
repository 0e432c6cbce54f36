#include "presentation/pages/trading/deal_alert/item_deal.h"

#include "core/json/system_map.h"
#include "l10n/app_localizations.h"
#include "utils/format_number.h"

#include <cmath>

namespace {
QString itemDealText(const std::optional<QString> &text)
{
    return text.value_or(QString());
}

QVariant itemDealNumber(const std::optional<QString> &text)
{
    return text ? QVariant(*text) : QVariant();
}

// A line whose value the deal lacks still reads as a line.
QString itemDealOrDash(const std::optional<QString> &text)
{
    const QString value = itemDealText(text).trimmed();
    return value.isEmpty() ? QStringLiteral("\u2014") : value;
}

QString itemDealJoin(const QString &label, const QString &value, const QString &symbol = {})
{
    QString line = label + u' ' + (value.trimmed().isEmpty() ? QStringLiteral("\u2014") : value);
    if (!symbol.trimmed().isEmpty())
        line += u' ' + symbol.trimmed();
    return line;
}
} // namespace

ItemDeal::Kind ItemDeal::kindOf(const DealsData &deal)
{
    if (isTmnOrIrr(deal.currencySymbol) || isTmnOrIrr(deal.againstCurrencySymbol))
        return deal.isBuy ? Kind::buy : Kind::sell;
    return Kind::exchange;
}

QString ItemDeal::title(const DealsData &deal, const AppLocalizations &loc)
{
    switch (kindOf(deal)) {
    case Kind::buy: return loc.buymom();
    case Kind::sell: return loc.sellmom();
    case Kind::exchange: break;
    }
    return loc.exmom();
}

bool ItemDeal::isTmnOrIrr(const std::optional<QString> &symbol)
{
    return symbol && (*symbol == QLatin1String("TMN") || *symbol == QLatin1String("IRR"));
}

QString ItemDeal::getCurrentFormattedDateTime(const std::optional<QDateTime> &dateTime)
{
    const QDateTime shown = dateTime && dateTime->isValid() ? dateTime->toLocalTime() : QDateTime::currentDateTime();
    return shown.toString(QStringLiteral("yyyy/MM/dd - HH:mm"));
}

bool ItemDeal::_hasValue(const QString &text)
{
    static const QStringList nothing{QStringLiteral("null"), QStringLiteral("-"), QStringLiteral("\u2014"),
                                     QStringLiteral("0"), QStringLiteral("0.0"), QStringLiteral("0.00"),
                                     QStringLiteral("0.00000000")};
    const QString trimmed = text.trimmed();
    return !trimmed.isEmpty() && !nothing.contains(trimmed);
}

bool ItemDeal::_hasBoardRate(const QString &text)
{
    if (!_hasValue(text))
        return false;
    bool ok = false;
    const double value = QString(text).remove(u',').trimmed().toDouble(&ok);
    return !ok || std::abs(value - 1.0) >= 1e-9;
}

QString ItemDeal::boardRateText(const DealsData &deal)
{
    if (deal.dravRate1)
        return formatNumber(*deal.dravRate1, 8);
    return formatNumber(itemDealNumber(deal.baseRate), 8);
}

std::optional<qint64> ItemDeal::dealNumber(const DealsData &deal)
{
    if (deal.generalNumber) {
        if (const std::optional<qint64> number = systemInt(*deal.generalNumber))
            return number;
    }
    return deal.id;
}

QString ItemDeal::buildDealShareText(const DealsData &deal, const AppLocalizations &loc)
{
    QStringList lines;
    lines << title(deal, loc);
    lines << itemDealJoin(loc.dealTitle(), itemDealOrDash(deal.generalNumber));
    lines << itemDealJoin(loc.customerName(), itemDealOrDash(deal.customerName));
    if (_hasValue(itemDealText(deal.dravUser)))
        lines << itemDealJoin(loc.dealerName(), itemDealText(deal.dravUser).trimmed());
    lines << itemDealJoin(loc.currencyAmount(), formatNumber(itemDealNumber(deal.currencyAmount)),
                          itemDealText(deal.currencySymbol));
    lines << itemDealJoin(loc.againstCurrencyAmount(), formatNumber(itemDealNumber(deal.againstCurrencyAmount)),
                          itemDealText(deal.againstCurrencySymbol));
    lines << itemDealJoin(loc.exchangeRate(), formatNumber(itemDealNumber(deal.rate), 8));
    const QString commission = formatNumber(itemDealNumber(deal.commission));
    if (_hasValue(commission))
        lines << itemDealJoin(loc.commission(), commission);
    const QString charge = formatNumber(itemDealNumber(deal.charge));
    if (_hasValue(charge))
        lines << itemDealJoin(loc.chargeLabel(), charge);
    // The share text keeps any known board rate, 1 included.
    std::optional<double> board = deal.dravRate1;
    if (!board && deal.baseRate) {
        bool ok = false;
        const double read = QString(*deal.baseRate).remove(u',').trimmed().toDouble(&ok);
        if (ok)
            board = read;
    }
    if (board)
        lines << itemDealJoin(loc.dravRate1(), formatNumber(*board, 8));
    if (deal.dravProfit)
        lines << itemDealJoin(*deal.dravProfit >= 0 ? loc.profit() : loc.loss(), formatNumber(*deal.dravProfit, 2));
    lines << getCurrentFormattedDateTime(deal.dateTime);
    return lines.join(u'\n') + u'\n';
}
