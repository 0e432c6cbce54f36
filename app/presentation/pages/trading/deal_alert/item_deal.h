#pragma once

#include "data/model/deals/deal_data.h"
#include "presentation/widgets/list/record_card.h"

#include <QDateTime>
#include <QString>

#include <optional>

class AppLocalizations;

// The fraction digits of a deal's two currencies, where known. An amount of a
// currency whose digits are unknown keeps its own digits.
struct DealDigits
{
    std::optional<qint64> currency;
    std::optional<qint64> against;
};

// The texts of one deal's card and of its share text.
class ItemDeal
{
public:
    ItemDeal() = delete;

    // How the card's title and dot read a deal.
    enum class Kind { buy, sell, exchange };

    // A deal against toman or rial is a buy or a sell; any other pair an exchange.
    static Kind kindOf(const DealsData &deal);
    static QString title(const DealsData &deal, const AppLocalizations &loc);

    static QString buildDealShareText(const DealsData &deal, const AppLocalizations &loc);
    // "yyyy/MM/dd - HH:mm" (Gregorian, 24-hour); the current local time without one.
    static QString getCurrentFormattedDateTime(const std::optional<QDateTime> &dateTime);
    // Exactly "TMN" or "IRR": no trimming, case-sensitive.
    static bool isTmnOrIrr(const std::optional<QString> &symbol);

    // The card of a deal: header, detail lines, amounts and its buttons
    // ("share", "refresh" where the deal can be reloaded, "view").
    // Amounts show their currency's digits, rates their own (up to 8), in the
    // language's number format.
    static RecordCard card(const DealsData &deal, const AppLocalizations &loc, const DealDigits &digits = {});
    // A deal reloads from its buy/sell voucher: it needs a number, and a
    // double trade's voucher lives elsewhere.
    static bool canRefresh(const DealsData &deal);

    // A value worth a line: not blank and not a written zero or dash.
    static bool _hasValue(const QString &text);
    // A board rate worth a line: a value, and not 1 (a rate of 1 says nothing).
    static bool _hasBoardRate(const QString &text);
    // The board rate as the card shows it: DRAV_RATE1, else BaseRate.
    static QString boardRateText(const DealsData &deal);
    // The number the card opens and refreshes: GeneralNumber read whole, else id.
    static std::optional<qint64> dealNumber(const DealsData &deal);
};
