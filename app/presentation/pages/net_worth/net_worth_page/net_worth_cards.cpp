/*
 * Turns the net worth rows into record cards: a bold title followed by one line per amount. The
 * amounts go through nwMoneyLine(), so they share one format and one rule for tones. Account cards
 * depend on the controller for hide-zero and the currency labels, while the other two cards use
 * nothing but their row.
 */
#include "presentation/pages/net_worth/net_worth_page/net_worth_cards.h"

#include "l10n/app_localizations.h"
#include "presentation/pages/net_worth/net_worth_page/net_worth_controller.h"
#include "presentation/shared/debtors/debtors_shared.h"
#include "presentation/widgets/ltr_isolate.h"

#include <QPair>

#include <algorithm>

namespace {
// The isolate keeps the sign and digits of the amount in order inside right-to-left text.
QString nwAmount(double amount)
{
    return ltrIsolate(moneyText(amount));
}

RecordCardLine nwMoneyLine(const QString &label, double amount, bool signTone)
{
    return RecordCardLine{label, nwAmount(amount), true, signTone ? nwSignTone(amount) : CardTone::neutral};
}
} // namespace

// The tones run against the sign: -250 gives positive, 250 gives negative. Zero and NaN fail both
// comparisons and end up neutral.
CardTone nwSignTone(double amount)
{
    if (amount < 0)
        return CardTone::positive;
    if (amount > 0)
        return CardTone::negative;
    return CardTone::neutral;
}

RecordCard nwAccountCard(const NetWorthAccountRow &row, const NetWorthController &controller, bool customersTab)
{
    const AppLocalizations &t = AppLocalizations::of();
    RecordCard card;
    card.title = row.name;
    card.titleBold = true;
    card.subtitle = customersTab ? t.customers() : row.subsidiaryName;
    // Matches the test in NetWorthController::openAccount(), which ignores rows whose aid is 0 or
    // less.
    card.tappable = row.aid > 0;

    QList<QPair<QString, double>> amounts;
    for (auto it = row.balances.cbegin(); it != row.balances.cend(); ++it) {
        if (controller.hideZero() && it.value() == 0.0)
            continue;
        amounts.append({controller.currencyLabel(it.key()), it.value()});
    }
    // Sorted by the label shown, not by currency id; currencies with equal labels keep the order
    // they had in balances.
    std::stable_sort(amounts.begin(), amounts.end(),
                     [](const QPair<QString, double> &a, const QPair<QString, double> &b) { return a.first < b.first; });
    for (const auto &[label, amount] : std::as_const(amounts))
        card.lines << nwMoneyLine(label, amount, true);
    // Reached when the row has no balances, or when hide-zero dropped them all.
    if (amounts.isEmpty()) {
        // The table puts it in a column of its own.
        card.lines << RecordCardLine{QString(), QStringLiteral("\u2014"), true, CardTone::muted, t.sysBalance()};
    }
    // Independent of hide-zero, so a base total can follow the dash line.
    if (row.baseCryBalance != 0.0)
        card.lines << nwMoneyLine(t.clBaseTotal(), row.baseCryBalance, true);
    return card;
}

RecordCard nwCurrencyTotalCard(const NetWorthCurrencyTotal &line)
{
    const AppLocalizations &t = AppLocalizations::of();
    RecordCard card;
    card.title = line.label;
    card.titleBold = true;
    card.tappable = false;
    card.lines << nwMoneyLine(t.customers(), line.customers, true) << nwMoneyLine(t.banks(), line.banks, true)
               << nwMoneyLine(t.nwCashesTab(), line.cashes, true) << nwMoneyLine(t.nwGrandTotal(), line.total(), true);
    return card;
}

RecordCard nwPerformanceCard(const NetWorthCurrencyBalance &row)
{
    const AppLocalizations &t = AppLocalizations::of();
    RecordCard card;
    card.title = row.currencySymbol();
    card.titleBold = true;
    card.tappable = false;
    // Only the realized result is coloured by its sign; the balances and trades stay neutral.
    card.lines << nwMoneyLine(t.nwPrevDayBalance(), row.oldBalance(), false)
               << nwMoneyLine(t.nwTodayBuy(), row.totalBuy(), false)
               << nwMoneyLine(t.nwTodaySell(), row.totalSell(), false)
               << nwMoneyLine(t.nwTodayBalance(), row.currentBalance(), false)
               << nwMoneyLine(t.nwTodayPerf(), row.realizedPnL(), true)
               << nwMoneyLine(t.nwInBase(), row.currentTotalBase(), false);
    return card;
}
