/*
 * Builds a card with a clickable header above a content area that folds away. Clicks and keys on
 * the header arrive through an event filter, which flips the state through setExpanded, the same
 * path the constructor and outside callers use. That one method keeps the flag, the content's
 * visibility and the chevron in step.
 */
#include "presentation/widgets/page/system_accordion.h"

#include "presentation/theme/app_colors.h"
#include "presentation/widgets/app_icons.h"
#include "presentation/widgets/plain_label.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

SystemAccordion::SystemAccordion(const QString &title, const QString &subtitle,
                                 const QList<QWidget *> &children, bool initiallyExpanded, QWidget *parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("systemAccordion"));
    setProperty("kitCard", QStringLiteral("accordion"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_header = new QWidget(this);
    m_header->setObjectName(QStringLiteral("accordionHeader"));
    m_header->setCursor(Qt::PointingHandCursor);
    // The header takes focus by Tab and by click; without it the key presses handled in
    // eventFilter would not arrive.
    m_header->setFocusPolicy(Qt::StrongFocus);
    m_header->setAttribute(Qt::WA_StyledBackground);
    m_header->setAccessibleName(title);
    auto *headerRow = new QHBoxLayout(m_header);
    headerRow->setContentsMargins(12, 4, 12, 4);
    auto *texts = new QVBoxLayout;
    auto *titleLabel = new PlainLabel(title, m_header);
    titleLabel->setProperty("kitText", QStringLiteral("title15"));
    titleLabel->setWordWrap(true);
    texts->addWidget(titleLabel);
    m_subtitle = new PlainLabel(subtitle, m_header);
    m_subtitle->setProperty("kitText", QStringLiteral("subtitle12"));
    m_subtitle->setWordWrap(true);
    m_subtitle->setVisible(!subtitle.isEmpty());
    texts->addWidget(m_subtitle);
    // The texts take all spare width, which keeps the chevron at the row's end.
    headerRow->addLayout(texts, 1);
    m_chevron = new PlainLabel(m_header);
    headerRow->addWidget(m_chevron);
    column->addWidget(m_header);

    m_content = new QWidget(this);
    m_content->setObjectName(QStringLiteral("accordionContent"));
    auto *inner = new QVBoxLayout(m_content);
    inner->setContentsMargins(12, 0, 12, 12);
    // Adding a child to the layout also makes m_content its parent, so the accordion owns the
    // fields and hides them together.
    for (QWidget *child : children)
        inner->addWidget(child);
    column->addWidget(m_content);
    m_header->installEventFilter(this);
    // Comes last, since it uses both m_content and m_chevron.
    setExpanded(initiallyExpanded);
}

void SystemAccordion::setSubtitle(const QString &subtitle)
{
    m_subtitle->setText(subtitle);
    m_subtitle->setVisible(!subtitle.isEmpty());
}

void SystemAccordion::setExpanded(bool expanded)
{
    m_expanded = expanded;
    m_content->setVisible(expanded);
    // The pixmap is drawn for the pixel ratio at this moment and is renewed at the next call.
    m_chevron->setPixmap(AppIcons::icon(expanded ? QStringLiteral("expand_less") : QStringLiteral("expand_more"),
                                        expanded ? AppColors::primaryBlue : AppColors::slate700)
                             .pixmap(QSize(22, 22), devicePixelRatioF()));
}

bool SystemAccordion::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_header) {
        // The event type is tested first, as the cast to QKeyEvent holds only for key events.
        const bool key = event->type() == QEvent::KeyPress
                         && (static_cast<QKeyEvent *>(event)->key() == Qt::Key_Space
                             || static_cast<QKeyEvent *>(event)->key() == Qt::Key_Return
                             || static_cast<QKeyEvent *>(event)->key() == Qt::Key_Enter);
        if (event->type() == QEvent::MouseButtonRelease || key) {
            setExpanded(!m_expanded);
            // The event ends here, so the header itself does not handle it too.
            return true;
        }
    }
    return QFrame::eventFilter(watched, event);
}
