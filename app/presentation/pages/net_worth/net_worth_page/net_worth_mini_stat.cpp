/*
 * Shows one group's figure as a small tinted box with three labels stacked in it: name, amount and
 * count. The constructor derives every colour from the one it is given or from the theme, and set
 * later replaces the texts without touching the styles.
 */
#include "presentation/pages/net_worth/net_worth_page/net_worth_mini_stat.h"

#include "presentation/theme/app_colors.h"
#include "presentation/theme/theme_contrast.h"
#include "presentation/widgets/ltr_isolate.h"
#include "presentation/widgets/plain_label.h"

#include <QVBoxLayout>

namespace {
// The opacity is a fraction of one: red 10, green 20, blue 30 at 0.25 give rgba(10,20,30,0.25).
QString nwStatRgba(const QColor &color, double opacity)
{
    return QStringLiteral("rgba(%1,%2,%3,%4)").arg(color.red()).arg(color.green()).arg(color.blue()).arg(opacity);
}

} // namespace

NetWorthMiniStat::NetWorthMiniStat(const QString &label, const QColor &color, QWidget *parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("nwMiniStat"));
    // A QLabel is itself a QFrame, so the rule is tied to the object name; a bare QFrame rule
    // would draw a border round each label too.
    setStyleSheet(QStringLiteral("QFrame#nwMiniStat { background: %1; border: 1px solid %2; border-radius: 12px; }"
                                 "QFrame#nwMiniStat QLabel { background: transparent; border: none; }")
                      .arg(nwStatRgba(color, 0.08), nwStatRgba(color, 0.25)));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(12, 10, 12, 10);
    column->setSpacing(2);
    m_label = new PlainLabel(label, this);
    m_label->setObjectName(QStringLiteral("nwMiniStatLabel"));
    m_label->setWordWrap(true);
    // The tone darkened as far as it takes to read on its own tint over the
    // page, with room for the tint's rounding when drawn.
    const QColor ground = ThemeContrast::over(AppColors::withOpacity(color.rgba(), 0.08),
                                              AppColors::color(AppColors::pageBackground));
    // The ground is mixed with the same 0.08 as the frame's background. Change one and the other
    // has to follow, or the contrast is measured against a colour that is not drawn.
    m_label->setStyleSheet(QStringLiteral("color: %1; font-size: 13px; font-weight: 700;")
                               .arg(ThemeContrast::readableOn(color, ground, 4.6).name()));
    column->addWidget(m_label);
    m_amount = new PlainLabel(this);
    m_amount->setObjectName(QStringLiteral("nwMiniStatAmount"));
    m_amount->setWordWrap(true);
    m_amount->setStyleSheet(QStringLiteral("color: %1; font-size: 17px; font-weight: 800;")
                                .arg(AppColors::css(AppColors::darkText)));
    column->addWidget(m_amount);
    m_count = new PlainLabel(this);
    m_count->setObjectName(QStringLiteral("nwMiniStatCount"));
    m_count->setStyleSheet(
        QStringLiteral("color: %1; font-size: 12px;").arg(AppColors::css(AppColors::mutedGrey)));
    column->addWidget(m_count);
}

// Replaces all three texts at once; leaving out the note clears the tool tip of an earlier marked
// amount.
void NetWorthMiniStat::set(const QString &amount, const QString &count, const QString &note)
{
    m_amount->setText(ltrIsolate(amount));
    m_amount->setToolTip(note);
    m_count->setText(count);
}
