#include "presentation/pages/orders/common/order_totals_rail.h"

#include "l10n/app_localizations.h"
#include "presentation/shared/debtors/debtors_shared.h"
#include "presentation/theme/app_colors.h"
#include "presentation/widgets/elided_label.h"
#include "presentation/widgets/ltr_isolate.h"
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
    QStringList texts;
    QStringList notes;
    for (const auto &[symbol, total] : rail.total) {
        // The code, then each label with its own figure, in either direction.
        QList<LabelledFigure> pairs{{QString(), symbol}, {t.homeAmount(), figureTotalText(total)}};
        const std::optional<FigureTotal> pending = rail.pendingOf(symbol);
        if (pending)
            pairs.append({t.ordPendingBalance(), figureTotalText(*pending)});
        texts << figuresLine(pairs, layoutDirection(), QStringLiteral("  "));
        notes << figureTotalNote({total, pending.value_or(FigureTotal())});
    }
    setVisible(!rail.isEmpty());
    if (texts == chipTexts()) {
        for (int i = 0; i < m_chipLabels.size(); ++i)
            m_chipLabels.at(i)->setNote(notes.value(i));
        return;
    }
    for (ElidedLabel *label : std::as_const(m_chipLabels))
        label->deleteLater();
    m_chipLabels.clear();
    for (int i = 0; i < texts.size(); ++i) {
        auto *chip = new ElidedLabel(texts.at(i), m_chips);
        chip->setNote(notes.at(i));
        chip->setObjectName(QStringLiteral("orderTotalsChip"));
        chip->setStyleSheet(QStringLiteral("#orderTotalsChip { background: %1; border-radius: 10px; padding: 4px 10px;"
                                           " color: %2; }")
                                .arg(AppColors::css(AppColors::accentBlue, 0.08), AppColors::css(AppColors::darkText)));
        m_chips->layout()->addWidget(chip);
        m_chipLabels << chip;
    }
}

QStringList OrderTotalsRail::chipTexts() const
{
    QStringList texts;
    for (const ElidedLabel *label : m_chipLabels)
        texts << label->fullText();
    return texts;
}
