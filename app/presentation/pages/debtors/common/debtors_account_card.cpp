/*
 * Turns one account row of a debtors report into a card for the list views. The sign of each
 * currency's balance decides its column: the two helpers split it into a debit and a credit part,
 * and the card formats both parts with that currency's digits. The look passed in decides which
 * optional parts appear, while the currency lines and the last activity depend on the row alone.
 */
#include "presentation/pages/debtors/common/debtors_account_card.h"

#include "core/calendar/calendar_prefs.h"
#include "l10n/app_localizations.h"
#include "presentation/shared/debtors/debtors_shared.h"
#include "presentation/widgets/amount_text.h"
#include "presentation/widgets/ltr_isolate.h"

#include <QStringList>

#include <cmath>

// An unreadable balance has no known side: both columns show its dash.
double debtorsDebitOf(double balance)
{
    // NaN compares false with everything, so without this test an unreadable balance would fall
    // through to 0.0 and look settled.
    if (std::isnan(balance))
        return balance;
    // A balance of -250 gives a debit of 250 here and a credit of 0; a zero balance gives 0 on
    // both sides.
    return balance < 0 ? std::abs(balance) : 0.0;
}

double debtorsCreditOf(double balance)
{
    if (std::isnan(balance))
        return balance;
    return balance > 0 ? balance : 0.0;
}

RecordCard debtorsAccountCard(const DebtorsAccountRow &row, const QList<LookupItem> &currencies,
                              const DebtorsAccountCardLook &look)
{
    const AppLocalizations &t = AppLocalizations::of();
    RecordCard card;
    card.kind = RecordCard::Kind::card;
    card.title = row.accountName;
    QStringList under;
    if (look.showAccountNumber && !row.accountNumber.isEmpty())
        under << row.accountNumber;
    if (look.showGroup && !row.groupName.isEmpty())
        under << row.groupName;
    card.subtitle = under.join(itemSeparator());
    // Asking for the badge is not enough: a row whose status is neither "ok" nor "partial" gets
    // none.
    if (look.showOkBadge && (row.okStatus == QLatin1String("ok") || row.okStatus == QLatin1String("partial"))) {
        const bool ok = row.okStatus == QLatin1String("ok");
        RecordCardChip badge;
        badge.text = ok ? t.dcOk() : t.dcPartialOk();
        badge.tone = ok ? CardTone::positive : CardTone::info;
        badge.icon = ok ? QStringLiteral("check_circle") : QStringLiteral("tonality");
        card.chips.append(badge);
    }
    for (const DebtorsCurrencyBalance &balance : row.currencies) {
        const int digits = dcRoundToOf(currencies, balance.currencyId);
        const double debit = debtorsDebitOf(balance.balance);
        const double credit = debtorsCreditOf(balance.balance);
        RecordCardLine line;
        // A column per currency in the table look.
        line.label = DebtorsScope::currencySymbol(currencies, balance.currencyId);
        line.value = figuresLine({{t.dcDebitBalance(), moneyText(debit, digits)}, {t.dcCreditBalance(), moneyText(credit, digits)}},
                                 itemSeparator());
        // The table's cell under the currency: the two amounts alone.
        line.cell = ltrIsolate(moneyText(debit, digits)) + QStringLiteral(" / ") + ltrIsolate(moneyText(credit, digits));
        // At most one part is above zero, so the order of the tests does not matter for real
        // amounts. NaN fails both tests and stays neutral, as a zero balance does.
        line.tone = debit > 0 ? CardTone::negative : credit > 0 ? CardTone::positive : CardTone::neutral;
        card.lines.append(line);
    }
    // The presence test has to come first, since the value is dereferenced right after it.
    if (row.lastActivity && !row.lastActivity->isEmpty())
        card.lines.append(RecordCardLine{t.dcLastActivity(), CalendarPrefs::displayApiDate(*row.lastActivity), true});
    card.selected = look.selected;
    card.tappable = true;
    card.buttons = look.buttons;
    return card;
}
