#include "presentation/shared/report/report_totals.h"

#include "presentation/resource/app_dimens.h"
#include "presentation/shared/money/figure_total.h"
#include "presentation/theme/app_colors.h"
#include "presentation/theme/theme_contrast.h"
#include "presentation/widgets/page/flow_layout.h"
#include "presentation/widgets/plain_label.h"
#include "presentation/widgets/server_text.h"

#include <QLabel>
#include <QStringList>
#include <QWidget>

namespace {
constexpr int kLongestLabel = 360;
} // namespace

ReportTotalItem reportTotalItem(const QString &label, const FigureTotal &total, const QColor &color)
{
    return ReportTotalItem{label, total.magnitude(), color};
}

QString reportTotalValue(const ReportTotalItem &item)
{
    const QString figure = figureTotalText(item.total);
    return item.sideWord.isEmpty() ? figure : figure + QLatin1Char(' ') + item.sideWord;
}

QWidget *reportFooterTotals(const QList<ReportTotalItem> &items)
{
    auto *strip = new QWidget;
    strip->setObjectName(QStringLiteral("reportFooterTotals"));
    strip->setAttribute(Qt::WA_StyledBackground);
    strip->setStyleSheet(QStringLiteral("QWidget#reportFooterTotals { background: %1; border-top: 1px solid %2; }")
                             .arg(AppColors::css(AppColors::mutedGrey, 0.06), AppColors::css(AppColors::mutedGrey, 0.25)));
    // The figures' tones darkened as far as it takes to read on the strip's tint over the page.
    const QColor ground = ThemeContrast::over(AppColors::withOpacity(AppColors::mutedGrey, 0.06),
                                              AppColors::color(AppColors::pageBackground));
    const QString mark = ThemeContrast::readableOn(AppColors::color(AppColors::mutedGrey), ground).name();
    const int pad = int(AppDimens::current().space12);
    auto *flow = new FlowLayout(16, 8, strip);
    flow->setContentsMargins(pad, pad, pad, pad);
    for (const ReportTotalItem &item : items) {
        // Figures read left to right whatever the language.
        auto *figure = new QLabel(strip);
        figure->setObjectName(QStringLiteral("plTotal"));
        figure->setLayoutDirection(Qt::LeftToRight);
        figure->setTextFormat(Qt::RichText);
        // A label (a customer's name) keeps to a width of its own, the whole in
        // the tool tip; the figure is never cut.
        const QString label = figure->fontMetrics().elidedText(lineText(item.label), Qt::ElideRight, kLongestLabel);
        QStringList tip;
        if (label != item.label)
            tip << withoutDirectionControls(item.label);
        if (const QString note = figureTotalNote(item.total); !note.isEmpty())
            tip << note;
        if (!tip.isEmpty())
            figure->setToolTip(plainToolTip(tip.join(QLatin1Char('\n'))));
        // A figure that cannot be read has no sign colour.
        const QColor tone = item.total.showsDash() ? AppColors::color(AppColors::mutedGrey) : item.color;
        figure->setText(QStringLiteral("%1<span style=\"color:%2\">: </span><b style=\"color:%3\">%4</b>")
                            .arg(serverText(label).toHtmlEscaped(), mark, ThemeContrast::readableOn(tone, ground).name(),
                                 lineText(reportTotalValue(item)).toHtmlEscaped()));
        flow->addWidget(figure);
    }
    return strip;
}
