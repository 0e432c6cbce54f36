/*
 * Turns amounts and totals into the texts and colours of the profit and loss reports. The amount
 * functions take the bare size from plMoney and add a sign or a side word themselves, so the size
 * reads the same in each form. A missing value is allowed throughout and is treated as having no
 * side. Balances and profits use the same two colours the opposite way round.
 */
#include "presentation/shared/profit_loss/profit_loss_shared.h"

#include "l10n/app_localizations.h"
#include "presentation/shared/debtors/debtors_shared.h"
#include "presentation/theme/app_colors.h"
#include "presentation/widgets/plain_label.h"

#include <QHBoxLayout>
#include <QLabel>

#include <cmath>

QString plMoney(std::optional<double> value)
{
    if (!value)
        return QStringLiteral("0");
    // The sign is dropped here, so -1250 and 1250 give the same text; callers that need the
    // direction must add it.
    return moneyText(std::fabs(*value));
}

QColor plAmountColor(std::optional<double> value)
{
    // A balance below zero is a credit, one above zero a debit; zero falls through to grey along
    // with a missing value.
    if (value && *value < 0)
        return dcCreditColor;
    if (value && *value > 0)
        return dcDebitColor;
    return AppColors::color(AppColors::mutedGrey);
}

QString plMoneySigned(std::optional<double> value)
{
    const QString size = plMoney(value);
    // Zero and a missing value never get the minus: only a value such as -5 does.
    return value && *value < 0 ? QStringLiteral("-") + size : size;
}

QString plMoneyDc(std::optional<double> value, const AppLocalizations &loc)
{
    const QString size = plMoney(value);
    if (value && *value > 0)
        return size + QLatin1Char(' ') + loc.plDebtorShort();
    if (value && *value < 0)
        return size + QLatin1Char(' ') + loc.plCreditorShort();
    return size;
}

QString plSideWord(const FigureTotal &total, const AppLocalizations &loc)
{
    // A total that shows the dash has no side.
    if (total.side() > 0)
        return loc.plDebtorShort();
    if (total.side() < 0)
        return loc.plCreditorShort();
    return {};
}

QString plTotalDc(const FigureTotal &total, const AppLocalizations &loc)
{
    const QString size = figureTotalText(total.magnitude());
    const QString side = plSideWord(total, loc);
    // The space goes in only with a side word, so a total without one does not end in a blank.
    return side.isEmpty() ? size : size + QLatin1Char(' ') + side;
}

QColor plBusinessProfitColor(std::optional<double> value)
{
    // The reverse of plAmountColor: a profit above zero takes the credit colour and a loss the
    // debit colour.
    if (value && *value > 0)
        return dcCreditColor;
    if (value && *value < 0)
        return dcDebitColor;
    return AppColors::color(AppColors::mutedGrey);
}

QWidget *plCountChip(const AppLocalizations &loc, int count)
{
    // Created without a parent, so the caller must place it in a layout or give it one.
    auto *chip = new PlainLabel(loc.plRecordsCount(count));
    chip->setObjectName(QStringLiteral("plCountChip"));
    // The selector names the object set above, and the two must stay equal for the style to apply.
    chip->setStyleSheet(QStringLiteral("QLabel#plCountChip { background: %1; border: 1px solid %2; border-radius: 20px;"
                                       " padding: 6px 12px; font-size: 13px; font-weight: 600; color: %3; }")
                            .arg(AppColors::css(AppColors::mutedGrey, 0.08), AppColors::css(AppColors::mutedGrey, 0.25),
                                 AppColors::css(AppColors::darkText)));
    // Maximum keeps the chip from growing past its text when the row has room to spare.
    chip->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    return chip;
}
