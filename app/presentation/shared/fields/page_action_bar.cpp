/*
 * Lays out a bar in one row: an optional bold title with a divider, then a strip whose flow layout
 * wraps the given widgets. One pass over the actions fills the strip, collects the chips and links
 * the tab order.
 */
#include "presentation/shared/fields/page_action_bar.h"

#include "presentation/shared/fields/action_chip.h"
#include "presentation/theme/app_colors.h"
#include "presentation/widgets/page/flow_layout.h"
#include "presentation/widgets/plain_label.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>

PageActionBar::PageActionBar(const QList<QWidget *> &actions, std::optional<QString> title, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("debtorsActionBar"));
    // A QWidget subclass does not paint its style sheet's background and borders without this
    // attribute.
    setAttribute(Qt::WA_StyledBackground);
    // The object name in the selector keeps the background and borders off the child widgets.
    setStyleSheet(QStringLiteral("#debtorsActionBar { background: white; border-top: 1px solid %1;"
                                 " border-bottom: 1px solid %1; }")
                      .arg(AppColors::css(AppColors::paleGrey)));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(12, 6, 12, 6);
    row->setSpacing(10);
    if (title) {
        auto *label = new PlainLabel(*title, this);
        label->setObjectName(QStringLiteral("debtorsActionBarTitle"));
        QFont font = label->font();
        font.setPixelSize(12);
        font.setBold(true);
        label->setFont(font);
        label->setStyleSheet(QStringLiteral("color: %1;").arg(AppColors::css(AppColors::slate700)));
        row->addWidget(label, 0, Qt::AlignVCenter);
        auto *divider = new QFrame(this);
        divider->setFrameShape(QFrame::VLine);
        divider->setFixedHeight(24);
        divider->setStyleSheet(QStringLiteral("color: %1;").arg(AppColors::css(AppColors::paleGrey)));
        row->addWidget(divider, 0, Qt::AlignVCenter);
    }

    m_strip = new QWidget(this);
    m_strip->setObjectName(QStringLiteral("debtorsActionBarStrip"));
    auto *flow = new FlowLayout(8, 6, m_strip);
    QWidget *previous = nullptr;
    for (QWidget *action : actions) {
        // A null entry is skipped whole: it takes no place in the strip, the chip list or the tab
        // chain.
        if (!action)
            continue;
        // The tab chain links a chip by its inner button, and other widgets by themselves.
        QWidget *focusable = action;
        // A toolbar names every action.
        if (auto *chip = qobject_cast<ActionChip *>(action)) {
            chip->setCompact(false);
            m_chips << chip;
            focusable = chip->button();
        }
        flow->addWidget(action);
        // Tab walks the actions in the bar's order, whoever made them first.
        if (previous)
            QWidget::setTabOrder(previous, focusable);
        previous = focusable;
    }
    // The strip takes all the width the title leaves, which gives the flow its room before it
    // wraps.
    row->addWidget(m_strip, 1);
}
