/*
 * Shows an OrderRail as a titled frame with one chip per currency. The constructor sets up the
 * title and an empty flow-layout container and starts hidden; setRail then fills it and can be
 * called again with new sums. The chips in m_chipLabels follow the order of rail.total, so one
 * index addresses both.
 */
#include "presentation/pages/orders/common/order_totals_rail.h"

#include "l10n/app_localizations.h"
#include "presentation/shared/debtors/debtors_shared.h"
#include "presentation/theme/app_colors.h"
#include "presentation/shared/money/totals_chip.h"
#include "presentation/widgets/page/flow_layout.h"
#include "presentation/widgets/plain_label.h"

#include <QVBoxLayout>

OrderTotalsRail::OrderTotalsRail(QWidget *parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("orderTotalsRail"));
    setStyleSheet(QStringLiteral("#orderTotalsRail { background: white; border: 1px solid %1; border-radius: 12px; }")
                      .arg(AppColors::css(AppColors::outlineVariant)));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(12, 6, 12, 6);
    auto *title = new PlainLabel(AppLocalizations::of().ordTotals(), this);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    column->addWidget(title);
    m_chips = new QWidget(this);
    auto *flow = new FlowLayout(8, 8, m_chips);
    flow->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_chips);
    hide();
}

void OrderTotalsRail::setRail(const OrderRail &rail)
{
    const AppLocalizations &t = AppLocalizations::of();
    // With USD and EUR in total and only EUR in pending, the USD chip gets one figure and the EUR
    // chip two.
    QList<QList<ShownFigure>> chips;
    for (const auto &[symbol, total] : rail.total) {
        // The code, then each label with its own figure, in either direction.
        QList<ShownFigure> figures{{t.homeAmount(), total}};
        if (const std::optional<FigureTotal> pending = rail.pendingOf(symbol))
            figures.append({t.ordPendingBalance(), *pending});
        chips << figures;
    }
    setVisible(!rail.isEmpty());
    // The chips stay while their number does; only their texts change.
    if (m_chipLabels.size() != chips.size()) {
        // deleteLater leaves the old chips alive until control returns to the event loop; the list
        // is cleared at once so that it holds no pointer to them.
        for (TotalsChip *chip : std::as_const(m_chipLabels))
            chip->deleteLater();
        m_chipLabels.clear();
        for (int i = 0; i < chips.size(); ++i) {
            auto *chip = new TotalsChip(AppColors::withOpacity(AppColors::accentBlue, 0.08),
                                        AppColors::color(AppColors::darkText), m_chips);
            chip->setObjectName(QStringLiteral("orderTotalsChip"));
            m_chips->layout()->addWidget(chip);
            m_chipLabels << chip;
        }
    }
    // Runs for reused and new chips alike. By now chips, rail.total and m_chipLabels have equal
    // sizes, so each index is valid in all three.
    for (int i = 0; i < chips.size(); ++i)
        m_chipLabels.at(i)->setFigures(chips.at(i), rail.total.at(i).first, QStringLiteral("  "));
}

QStringList OrderTotalsRail::chipTexts() const
{
    QStringList texts;
    for (const TotalsChip *label : m_chipLabels)
        texts << label->fullText();
    return texts;
}
