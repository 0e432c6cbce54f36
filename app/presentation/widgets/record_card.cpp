/*
 * Builds a card from a Parts value: titles and trailing widget in a head row, then the lines, then
 * the footer. The widgets passed in become children of the card and are deleted with it. What is
 * optional is decided once, in the constructor. With a callback the card takes the focus and runs
 * it on a tap or a key; without one, both handlers pass their events to the base.
 */
#include "record_card.h"

#include "presentation/resource/app_dimens.h"
#include "presentation/theme/app_colors.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

RecordCard::RecordCard(Parts parts, QWidget *parent)
    : QFrame(parent)
    , m_onTap(std::move(parts.onTap))
{
    setObjectName(QStringLiteral("recordCard"));
    setAttribute(Qt::WA_StyledBackground);
    // The selector names the card itself, so the border and background do not spread to the
    // widgets inside it.
    setStyleSheet(QStringLiteral("#recordCard { background: %1; border: 1px solid %2; border-radius: 12px; }")
                      .arg(AppColors::css(AppColors::white), AppColors::css(AppColors::lightSlate, 0.2)));
    const AppDimens &d = AppDimens::current();
    auto *column = new QVBoxLayout(this);
    const int pad = int(d.space12);
    column->setContentsMargins(pad, pad, pad, pad);
    column->setSpacing(0);

    auto *head = new QHBoxLayout;
    auto *titles = new QVBoxLayout;
    titles->setSpacing(2);
    m_title = new QLabel(parts.title, this);
    m_title->setObjectName(QStringLiteral("recordCardTitle"));
    m_title->setTextFormat(Qt::PlainText);
    m_title->setWordWrap(true);
    m_title->setStyleSheet(QStringLiteral("font-weight: 700; color: %1;").arg(AppColors::css(AppColors::darkText)));
    titles->addWidget(m_title);
    if (!parts.subtitle.isEmpty()) {
        m_subtitle = new QLabel(parts.subtitle, this);
        m_subtitle->setObjectName(QStringLiteral("recordCardSubtitle"));
        m_subtitle->setTextFormat(Qt::PlainText);
        // Set on the label itself, so a right-to-left page does not turn the subtitle around.
        m_subtitle->setLayoutDirection(Qt::LeftToRight);
        m_subtitle->setStyleSheet(
            QStringLiteral("font-size: 13px; color: %1;").arg(AppColors::css(AppColors::mutedGrey)));
        titles->addWidget(m_subtitle);
    }
    // The titles take the spare width, and the trailing widget stays at the top when a long title
    // wraps.
    head->addLayout(titles, 1);
    if (parts.trailing) {
        parts.trailing->setParent(this);
        head->addWidget(parts.trailing, 0, Qt::AlignTop);
    }
    column->addLayout(head);
    for (QWidget *line : parts.lines) {
        // Null entries are skipped, so a caller may leave a line out without rebuilding its list.
        if (!line)
            continue;
        line->setParent(this);
        column->addWidget(line);
    }
    if (parts.footer) {
        column->addSpacing(int(d.space8));
        parts.footer->setParent(this);
        column->addWidget(parts.footer);
    }
    if (m_onTap) {
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
    }
}

void RecordCard::mouseReleaseEvent(QMouseEvent *event)
{
    // Only a left-button release inside the card counts as a tap; dragging off before letting go
    // cancels it.
    if (m_onTap && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        m_onTap();
        return;
    }
    QFrame::mouseReleaseEvent(event);
}

void RecordCard::keyPressEvent(QKeyEvent *event)
{
    if (m_onTap && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space)) {
        m_onTap();
        return;
    }
    QFrame::keyPressEvent(event);
}
