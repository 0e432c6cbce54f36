/*
 * Turns one deal into a record card for the list and into plain text for sharing. The functions
 * are static and keep no state, so the results depend on the deal, the language, the calendar
 * settings and, for a deal without a valid date, the current time. Card and share text use the
 * same title and date but differ in their figures: the card leaves out empty and zero details,
 * while the share text keeps its main lines and writes a dash where a value is missing.
 */
#include "presentation/pages/trading/deal_alert/item_deal.h"

#include "core/calendar/calendar_prefs.h"

#include "core/json/system_map.h"
#include "l10n/app_localizations.h"
#include "presentation/shared/debtors/debtors_shared.h"
#include "utils/format_number.h"

#include <QLocale>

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
    // A blank value becomes a dash so the label never stands alone, and a blank symbol adds no
    // trailing space.
    QString line = label + u' ' + (value.trimmed().isEmpty() ? QStringLiteral("\u2014") : value);
    if (!symbol.trimmed().isEmpty())
        line += u' ' + symbol.trimmed();
    return line;
}

// A deal's figure as the server writes it: "," removed, then a number.
std::optional<double> itemDealFigure(const QString &text)
{
    const QVariant number = systemNum(text);
    return number.isValid() ? std::optional<double>(number.toDouble()) : std::nullopt;
}

// A figure as the card shows it: the language's digits, the currency's
// fraction digits where known, else the figure's own. Blank when the deal
// has none.
QString itemDealMoney(const std::optional<QString> &text, std::optional<qint64> roundTo = std::nullopt)
{
    if (!text || text->trimmed().isEmpty())
        return {};
    // Blank text has already returned blank, so the 0.0 here is for text that is present but does
    // not read as a number.
    return moneyText(itemDealFigure(*text).value_or(0.0), roundTo);
}

QString itemDealCardRate(const std::optional<QString> &text)
{
    if (!text || text->trimmed().isEmpty())
        return {};
    return rateText(itemDealFigure(*text).value_or(0.0));
}
} // namespace

ItemDeal::Kind ItemDeal::kindOf(const DealsData &deal)
{
    // One side in toman or rial is enough. The direction of the deal is looked at only in that
    // case; an exchange ignores isBuy.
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
    // A missing or invalid date shows the present moment, so the line is never empty. A valid one
    // is converted to local time first.
    const QDateTime shown = dateTime && dateTime->isValid() ? dateTime->toLocalTime() : QDateTime::currentDateTime();
    // The date in the user's calendar, the time in the language's digits.
    return CalendarPrefs::formatDate(shown) + QStringLiteral(" - ") + QLocale().toString(shown.time(), QStringLiteral("HH:mm"));
}

bool ItemDeal::_hasValue(const QString &text)
{
    static const QStringList nothing{QStringLiteral("null"), QStringLiteral("-"), QStringLiteral("\u2014"),
                                     QStringLiteral("0"), QStringLiteral("0.0"), QStringLiteral("0.00"),
                                     QStringLiteral("0.00000000")};
    const QString trimmed = text.trimmed();
    // The comparison is on the written form, not on the number, so only the spellings listed count
    // as nothing.
    return !trimmed.isEmpty() && !nothing.contains(trimmed);
}

bool ItemDeal::_hasBoardRate(const QString &text)
{
    if (!_hasValue(text))
        return false;
    const std::optional<double> value = itemDealFigure(text);
    // The tolerance lets "1.000" count as 1 and be dropped while 1.05 stays. Text that is not a
    // number is kept, since it cannot be shown to be 1.
    return !value || std::abs(*value - 1.0) >= 1e-9;
}

QString ItemDeal::boardRateText(const DealsData &deal)
{
    // The computed rate goes first; the text in baseRate is used only for a deal without one.
    if (deal.dravRate1)
        return rateText(*deal.dravRate1);
    return itemDealCardRate(deal.baseRate);
}

std::optional<qint64> ItemDeal::dealNumber(const DealsData &deal)
{
    // A general number that does not read as a whole number falls through to the id, so the result
    // is empty only when the id gives nothing either.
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
    // The amounts and the rate are written even when missing: itemDealJoin puts a dash in place of
    // blank text.
    lines << itemDealJoin(loc.currencyAmount(), formatNumber(itemDealNumber(deal.currencyAmount)),
                          itemDealText(deal.currencySymbol));
    lines << itemDealJoin(loc.againstCurrencyAmount(), formatNumber(itemDealNumber(deal.againstCurrencyAmount)),
                          itemDealText(deal.againstCurrencySymbol));
    lines << itemDealJoin(loc.exchangeRate(), formatNumber(itemDealNumber(deal.rate), 8));
    // The test is made on the formatted text, so what the reader would see decides whether the
    // line appears. The charge below is handled the same way.
    const QString commission = formatNumber(itemDealNumber(deal.commission));
    if (_hasValue(commission))
        lines << itemDealJoin(loc.commission(), commission);
    const QString charge = formatNumber(itemDealNumber(deal.charge));
    if (_hasValue(charge))
        lines << itemDealJoin(loc.chargeLabel(), charge);
    // The share text keeps any known board rate, 1 included.
    std::optional<double> board = deal.dravRate1;
    // Both sources end up as a number here, so the line has the same format whichever one supplied
    // the rate.
    if (!board && deal.baseRate)
        board = itemDealFigure(*deal.baseRate);
    if (board)
        lines << itemDealJoin(loc.dravRate1(), formatNumber(*board, 8));
    // The word follows the sign and zero counts as profit. The figure is passed on with its sign,
    // not as an absolute value.
    if (deal.dravProfit)
        lines << itemDealJoin(*deal.dravProfit >= 0 ? loc.profit() : loc.loss(), formatNumber(*deal.dravProfit, 2));
    lines << getCurrentFormattedDateTime(deal.dateTime);
    return lines.join(u'\n') + u'\n';
}

RecordCard ItemDeal::card(const DealsData &deal, const AppLocalizations &loc, const DealDigits &digits)
{
    RecordCard card;
    card.kind = RecordCard::Kind::card;
    card.title = title(deal, loc);
    switch (kindOf(deal)) {
    case Kind::buy: card.titleDot = CardTone::positive; break;
    case Kind::sell: card.titleDot = CardTone::negative; break;
    case Kind::exchange: card.titleDot = CardTone::info; break;
    }
    card.subtitle = getCurrentFormattedDateTime(deal.dateTime);
    // A deal without a profit gets neither an amount in the header nor a chip, which keeps
    // "unknown" apart from a profit of 0. The chip takes the amount's tone so the two agree.
    if (deal.dravProfit) {
        const bool gain = *deal.dravProfit >= 0;
        card.amount = moneyText(*deal.dravProfit, 2);
        card.amountTone = gain ? CardTone::positive : CardTone::negative;
        RecordCardChip chip;
        chip.text = gain ? loc.profit() : loc.loss();
        chip.tone = card.amountTone;
        card.chips.append(chip);
    }
    const auto kv = [&card](const QString &label, const QString &value, bool leftToRight = false,
                            CardTone tone = CardTone::muted) {
        // A zero says nothing, in the language's digits too.
        if (!_hasValue(value) || value.trimmed() == QLocale().toString(0))
            return;
        // The table's heading is the label without its colon.
        card.lines.append(RecordCardLine{label + u':', value.trimmed(), leftToRight, tone, label});
    };
    // The order of these calls is the order of the lines on the card. Values may be passed blank,
    // because kv drops them.
    kv(loc.dealTitle(), itemDealText(deal.generalNumber), true);
    kv(loc.customerName(), itemDealText(deal.customerName));
    kv(loc.dealerName(), itemDealText(deal.dravUser));
    kv(loc.exchangeRate(), itemDealCardRate(deal.rate), true);
    if (deal.swapedAgainst)
        kv(loc.swappedAgainst(), loc.activeLabel());
    kv(loc.commission(), itemDealMoney(deal.commission), true);
    kv(loc.chargeLabel(), itemDealMoney(deal.charge), true);
    kv(loc.swapRate(), itemDealCardRate(deal.swapedRate), true);
    kv(loc.discountPaid(), itemDealMoney(deal.discoundPaid), true);
    kv(loc.discountReceived(), itemDealMoney(deal.discoundReceived), true);
    kv(loc.vat(), itemDealMoney(deal.vatValue), true);
    // The check needs text that reads as a number, so it gets the plain form of the rate. The
    // localized form from boardRateText is used only for display.
    const QString boardRaw = deal.dravRate1 ? systemTextForm(QVariant(*deal.dravRate1)) : itemDealText(deal.baseRate);
    if (_hasBoardRate(boardRaw)) {
        kv(loc.dravRate1(), boardRateText(deal), true);
        // The inverse rate is shown only together with the board rate; a missing one is passed as
        // blank and dropped by kv.
        kv(loc.dravRate2(), deal.dravRate2 ? rateText(*deal.dravRate2) : QString(), true);
    }
    kv(loc.dtBaseAmount(), itemDealMoney(deal.baseAmount), true);
    if (!itemDealText(deal.description).trimmed().isEmpty())
        kv(loc.descriptionLabel(), itemDealText(deal.description), false, CardTone::neutral);
    // The amount panel: always shown, numbers left to right in every language.
    const auto amountLine = [](const QString &symbol, const QString &amount) {
        // The outer trim removes the joining space when the symbol or the amount is missing.
        return (symbol.trimmed() + u' ' + amount).trimmed();
    };
    // These two lines are appended directly because kv would drop a zero or missing amount. They
    // are also the only figures here given their currency's fraction digits.
    card.lines.append(RecordCardLine{loc.currencyAmount() + u':',
                                     amountLine(itemDealText(deal.currencySymbol),
                                                itemDealMoney(deal.currencyAmount, digits.currency)),
                                     true, CardTone::info, loc.currencyAmount()});
    card.lines.append(RecordCardLine{loc.againstCurrencyAmount() + u':',
                                     amountLine(itemDealText(deal.againstCurrencySymbol),
                                                itemDealMoney(deal.againstCurrencyAmount, digits.against)),
                                     true, CardTone::info, loc.againstCurrencyAmount()});
    card.buttons.append(RecordCardButton{QStringLiteral("share"), {}, QStringLiteral("share"), true, CardTone::info,
                                         loc.plShare()});
    // The button follows the same test that says whether the deal has a voucher to reload, so it
    // is absent for double trades and for deals without a number.
    if (canRefresh(deal))
        card.buttons.append(RecordCardButton{QStringLiteral("refresh"), {}, QStringLiteral("refresh"), true,
                                             CardTone::info, loc.udUpdateAll()});
    card.buttons.append(RecordCardButton{QStringLiteral("view"), loc.dtViewDocument(), QStringLiteral("receipt_long"),
                                         true, CardTone::info, {}});
    // Taken (Enter, a double click on the table's row) it opens the voucher.
    card.tappable = true;
    return card;
}

// A deal whose type is unknown counts as reloadable, because an empty regType compares as
// different from 70. This is why a reloaded deal has to keep the type its list row had.
bool ItemDeal::canRefresh(const DealsData &deal)
{
    // A double trade's voucher is not a buy/sell document.
    return dealNumber(deal).has_value() && deal.regType != 70;
}
