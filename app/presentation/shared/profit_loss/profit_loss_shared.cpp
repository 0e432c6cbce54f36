#include "presentation/shared/profit_loss/profit_loss_shared.h"

#include "l10n/app_localizations.h"
#include "presentation/resource/app_dimens.h"
#include "presentation/shared/debtors/debtors_shared.h"
#include "presentation/theme/app_colors.h"
#include "presentation/theme/theme_contrast.h"
#include "presentation/widgets/page/flow_layout.h"
#include "presentation/widgets/plain_label.h"

#include <QHBoxLayout>
#include <QLabel>

#include <cmath>

QString plMoney(std::optional<double> value)
{
    if (!value)
        return QStringLiteral("0");
    return dcMoney(std::fabs(*value));
}

QColor plAmountColor(std::optional<double> value)
{
    if (value && *value < 0)
        return dcCreditColor;
    if (value && *value > 0)
        return dcDebitColor;
    return AppColors::color(AppColors::mutedGrey);
}

QString plMoneySigned(std::optional<double> value)
{
    const QString size = plMoney(value);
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

QColor plBusinessProfitColor(std::optional<double> value)
{
    if (value && *value > 0)
        return dcCreditColor;
    if (value && *value < 0)
        return dcDebitColor;
    return AppColors::color(AppColors::mutedGrey);
}

QWidget *plCountChip(const AppLocalizations &loc, int count)
{
    auto *chip = new PlainLabel(loc.plRecordsCount(count));
    chip->setObjectName(QStringLiteral("plCountChip"));
    chip->setStyleSheet(QStringLiteral("QLabel#plCountChip { background: %1; border: 1px solid %2; border-radius: 20px;"
                                       " padding: 6px 12px; font-size: 13px; font-weight: 600; color: %3; }")
                            .arg(AppColors::css(AppColors::mutedGrey, 0.08), AppColors::css(AppColors::mutedGrey, 0.25),
                                 AppColors::css(AppColors::darkText)));
    chip->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    return chip;
}

QWidget *plFooterTotals(const QList<PlTotalItem> &items)
{
    auto *strip = new QWidget;
    strip->setObjectName(QStringLiteral("plFooterTotals"));
    strip->setAttribute(Qt::WA_StyledBackground);
    strip->setStyleSheet(QStringLiteral("QWidget#plFooterTotals { background: %1; border-top: 1px solid %2; }")
                             .arg(AppColors::css(AppColors::mutedGrey, 0.06), AppColors::css(AppColors::mutedGrey, 0.25)));
    // The figures' tones darkened as far as it takes to read on the strip's tint over the page.
    const QColor ground = ThemeContrast::over(AppColors::withOpacity(AppColors::mutedGrey, 0.06),
                                              AppColors::color(AppColors::pageBackground));
    const QString mark = ThemeContrast::readableOn(AppColors::color(AppColors::mutedGrey), ground).name();
    const int pad = int(AppDimens::current().space12);
    auto *flow = new FlowLayout(16, 8, strip);
    flow->setContentsMargins(pad, pad, pad, pad);
    for (const PlTotalItem &item : items) {
        // Figures read left to right whatever the language.
        auto *figure = new QLabel(strip);
        figure->setObjectName(QStringLiteral("plTotal"));
        figure->setLayoutDirection(Qt::LeftToRight);
        figure->setTextFormat(Qt::RichText);
        figure->setText(QStringLiteral("%1<span style=\"color:%2\">: </span><b style=\"color:%3\">%4</b>")
                            .arg(item.label.toHtmlEscaped(), mark,
                                 ThemeContrast::readableOn(item.color, ground).name(), item.value.toHtmlEscaped()));
        flow->addWidget(figure);
    }
    return strip;
}
