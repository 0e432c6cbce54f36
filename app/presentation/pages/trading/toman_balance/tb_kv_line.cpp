/*
 * Lays out a label that takes the spare width beside a value that keeps its own. The weight is
 * chosen once in the constructor, while set() supplies both texts and the value's colour, so an
 * existing row can be refilled as figures change.
 */
#include "presentation/pages/trading/toman_balance/tb_kv_line.h"

#include "presentation/theme/app_colors.h"
#include "presentation/widgets/plain_label.h"

#include <QHBoxLayout>
#include <QLabel>

TbKvLine::TbKvLine(bool bold, QWidget *parent)
    : QWidget(parent)
    , m_bold(bold)
{
    setObjectName(QStringLiteral("tbKvLine"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 4, 0, 4);
    m_label = new PlainLabel(this);
    m_label->setObjectName(QStringLiteral("tbKvLabel"));
    m_label->setWordWrap(true);
    m_label->setStyleSheet(QStringLiteral("color: %1; font-size: 13px; font-weight: %2;")
                               .arg(AppColors::css(AppColors::darkGrey), m_bold ? QStringLiteral("700")
                                                                               : QStringLiteral("400")));
    row->addWidget(m_label, 1);
    m_value = new PlainLabel(this);
    m_value->setObjectName(QStringLiteral("tbKvValue"));
    m_value->setLayoutDirection(Qt::LeftToRight);
    m_value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    row->addWidget(m_value);
}

void TbKvLine::set(const QString &label, const QString &value, const QColor &color)
{
    m_label->setText(label);
    m_value->setText(value);
    // The value gets its whole style here because its colour arrives with the text. HexArgb keeps
    // the alpha: an opaque colour is written as #ff followed by its six digits. A bold row uses
    // 15px at 800, a plain one 14px at 600.
    m_value->setStyleSheet(QStringLiteral("color: %1; font-size: %2px; font-weight: %3;")
                               .arg(color.name(QColor::HexArgb), m_bold ? QStringLiteral("15") : QStringLiteral("14"),
                                    m_bold ? QStringLiteral("800") : QStringLiteral("600")));
}
