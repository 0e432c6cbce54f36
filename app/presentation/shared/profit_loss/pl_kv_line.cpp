/*
 * Lays out a wrapping grey label and a bold value in one row, with the colours fixed at
 * construction.
 */
#include "presentation/shared/profit_loss/pl_kv_line.h"

#include "presentation/theme/app_colors.h"
#include "presentation/widgets/plain_label.h"

#include <QHBoxLayout>
#include <QLabel>

PlKvLine::PlKvLine(const QString &label, const QString &value, std::optional<QColor> color, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("plKvLine"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 6, 0, 0);
    m_label = new PlainLabel(label, this);
    m_label->setObjectName(QStringLiteral("plKvLabel"));
    m_label->setWordWrap(true);
    m_label->setStyleSheet(QStringLiteral("font-size: 13px; color: %1;").arg(AppColors::css(AppColors::mutedGrey)));
    // Only the label stretches: it takes the spare width and wraps, while the value keeps its own
    // width at the end of the row.
    row->addWidget(m_label, 1);
    m_value = new PlainLabel(value, this);
    m_value->setObjectName(QStringLiteral("plKvValue"));
    m_value->setLayoutDirection(Qt::LeftToRight);
    const QColor shown = color.value_or(AppColors::color(AppColors::darkText));
    // HexArgb writes the alpha too, as in "#ff000000" for opaque black; the default name would
    // drop it from a translucent colour.
    m_value->setStyleSheet(QStringLiteral("font-size: 13px; font-weight: 600; color: %1;").arg(shown.name(QColor::HexArgb)));
    row->addWidget(m_value);
}
