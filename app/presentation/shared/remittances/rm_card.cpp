/*
 * Lays a card out as one vertical column: the title row, an optional subtitle, the caller's lines,
 * then footers added later. The title row has to stay the column's first item, because a subtitle
 * that appears later is inserted by index. Widgets handed in become children of the card and are
 * destroyed with it. A left release inside the card runs the tap action when there is one.
 */
#include "presentation/shared/remittances/rm_card.h"

#include "presentation/theme/app_colors.h"
#include "presentation/widgets/plain_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

RmCard::RmCard(const QString &title, const QString &subtitle, const QList<QWidget *> &lines, QWidget *trailing,
               std::function<void()> onTap, QWidget *parent)
    : QFrame(parent)
    , m_trailing(trailing)
    , m_onTap(std::move(onTap))
{
    // The rules below match this name, so the border stays off nested frames; a label is a QFrame
    // too.
    setObjectName(QStringLiteral("rmCard"));
    // Without a tap action the hover border keeps the resting colour. The member is tested because
    // the parameter has been moved from.
    setStyleSheet(QStringLiteral("QFrame#rmCard { background: white; border: 1px solid %1; border-radius: 12px; }"
                                 "QFrame#rmCard:hover { border-color: %2; }"
                                 "QFrame#rmCard QLabel { border: none; background: transparent; }")
                      .arg(AppColors::css(AppColors::paleGrey),
                           AppColors::css(m_onTap ? AppColors::lightSlate : AppColors::paleGrey)));
    if (m_onTap)
        setCursor(Qt::PointingHandCursor);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(12, 10, 12, 10);
    column->setSpacing(2);
    auto *top = new QHBoxLayout;
    m_title = new PlainLabel(title, this);
    m_title->setObjectName(QStringLiteral("rmCardTitle"));
    m_title->setLayoutDirection(Qt::LeftToRight);
    m_title->setWordWrap(true);
    m_title->setStyleSheet(QStringLiteral("color: %1; font-size: 14px; font-weight: 700;")
                               .arg(AppColors::css(AppColors::darkText)));
    top->addWidget(m_title, 1);
    if (m_trailing) {
        m_trailing->setParent(this);
        top->addWidget(m_trailing, 0, Qt::AlignVCenter);
    }
    column->addLayout(top);
    setSubtitle(subtitle);
    for (QWidget *line : lines) {
        line->setParent(this);
        column->addWidget(line);
    }
}

void RmCard::setTitle(const QString &title)
{
    m_title->setText(title);
}

void RmCard::setSubtitle(const QString &subtitle)
{
    if (subtitle.isEmpty()) {
        // No subtitle is no label, as when the card was made without one.
        delete m_subtitle;
        // Must be null again, or the next call would write to, or delete, a destroyed label.
        m_subtitle = nullptr;
        return;
    }
    if (!m_subtitle) {
        m_subtitle = new PlainLabel(this);
        m_subtitle->setObjectName(QStringLiteral("rmCardSubtitle"));
        m_subtitle->setWordWrap(true);
        m_subtitle->setStyleSheet(QStringLiteral("color: %1; font-size: 12px;").arg(AppColors::css(AppColors::mutedGrey)));
        // Right under the title row.
        static_cast<QVBoxLayout *>(layout())->insertWidget(1, m_subtitle);
    }
    m_subtitle->setText(subtitle);
}

void RmCard::setFooter(QWidget *footer)
{
    if (!footer)
        return;
    auto *column = static_cast<QVBoxLayout *>(layout());
    // Each call appends another gap and view; an earlier footer stays.
    column->addSpacing(8);
    footer->setParent(this);
    column->addWidget(footer);
}

void RmCard::mouseReleaseEvent(QMouseEvent *event)
{
    // Letting go outside the card cancels the tap.
    if (m_onTap && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        // The action may rebuild the list that holds this card.
        const auto tap = m_onTap;
        tap();
        return;
    }
    QFrame::mouseReleaseEvent(event);
}
