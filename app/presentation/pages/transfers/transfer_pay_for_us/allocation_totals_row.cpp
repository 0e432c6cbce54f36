/*
 * Shows two captioned figures side by side, the total and the remainder, on a tinted strip. It
 * does no arithmetic: the caller works out both figures and passes them together to setValues(),
 * which rewrites both labels.
 */
#include "presentation/pages/transfers/transfer_pay_for_us/allocation_totals_row.h"

#include "l10n/app_localizations.h"
#include "presentation/shared/debtors/debtors_shared.h"
#include "presentation/shared/money/figure_label.h"
#include "presentation/theme/app_colors.h"

#include <QHBoxLayout>

namespace {
// Pashto's word for "all" reads as the total there.
QString allocationTotalCaption(const AppLocalizations &loc)
{
    // The prefix test covers the bare language code as well as regional forms such as "ps_AF".
    return loc.localeName().startsWith(QLatin1String("ps")) ? loc.tfRangeAll() : loc.plTotal();
}
} // namespace

AllocationTotalsRow::AllocationTotalsRow(const AppLocalizations &loc, QWidget *parent)
    : QFrame(parent)
    , m_loc(loc)
{
    setObjectName(QStringLiteral("allocationTotals"));
    setStyleSheet(QStringLiteral("QFrame#allocationTotals { background: %1; border-radius: 8px; }")
                      .arg(AppColors::css(AppColors::paleBlue)));
    auto *line = new QHBoxLayout(this);
    line->setContentsMargins(12, 8, 12, 8);
    m_total = new FigureLabel;
    m_total->setObjectName(QStringLiteral("allocationTotal"));
    // The total takes all the spare width, which pushes the remainder to the far end of the strip.
    line->addWidget(m_total, 1);
    m_remain = new FigureLabel;
    m_remain->setObjectName(QStringLiteral("allocationRemain"));
    QFont heavy = m_remain->font();
    heavy.setWeight(QFont::ExtraBold);
    m_remain->setFont(heavy);
    m_remain->setStyleSheet(QStringLiteral("color: %1;").arg(AppColors::css(AppColors::primaryBlue)));
    line->addWidget(m_remain);
    // Default figures put the captions in place before the first real values arrive.
    setValues({}, {});
}

void AllocationTotalsRow::setValues(const FigureTotal &total, const FigureTotal &remain)
{
    m_total->setFigures({{allocationTotalCaption(m_loc), total}});
    m_remain->setFigures({{m_loc.tfRemain(), remain}});
}
