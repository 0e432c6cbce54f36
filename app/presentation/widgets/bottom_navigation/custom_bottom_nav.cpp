/*
 * Builds a vertical column of navigation buttons, one for each entry of kGlyphs, and marks the
 * current one. A click does no more than emit itemSelected with the button's index; the mark moves
 * when setCurrentIndex is called. Labels, glyphs and buttons are matched by index, so their order
 * has to agree. Arrow keys move the focus between the buttons without selecting one.
 */
#include "presentation/widgets/bottom_navigation/custom_bottom_nav.h"

#include "presentation/theme/app_colors.h"
#include "presentation/widgets/app_icons.h"

#include <QKeyEvent>
#include <QStyle>
#include <QPushButton>
#include <QVBoxLayout>

// The buttons have to exist before setLabels and render, which both walk m_items. In the style
// sheet a focused button's padding shrinks by the width of its border (8 = 6 + 2, 12 = 10 + 2), so
// the text does not shift when focus arrives.
CustomBottomNav::CustomBottomNav(const QStringList &labels, QWidget *parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("customBottomNav"));
    setAttribute(Qt::WA_StyledBackground);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    setMinimumWidth(168);
    // Entries are aligned to the leading edge in either direction: the text
    // runs from the icon, as it does in a menu.
    setStyleSheet(QStringLiteral("#customBottomNav { background: white; }"
                                 " QPushButton { border: none; border-radius: 6px; padding: 8px 12px;"
                                 " color: %1; background: transparent; font-size: 14px; text-align: left; }"
                                 " QPushButton:hover { background: %2; }"
                                 " QPushButton:focus { border: 2px solid %3; padding: 6px 10px; }"
                                 " QPushButton[selected=\"true\"] { background: %4; color: white; font-weight: bold; }"
                                 " QPushButton[selected=\"true\"]:focus { border-color: %5; }")
                      .arg(AppColors::css(AppColors::darkText), AppColors::css(AppColors::paleGrey),
                           AppColors::css(AppColors::primaryBlue), AppColors::css(AppColors::lightBlue),
                           AppColors::css(AppColors::focusOnFill)));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(8, 12, 8, 12);
    column->setSpacing(4);
    // In tabIndex order, top to bottom.
    for (int i = 0; i < int(std::size(kGlyphs)); ++i) {
        m_items << _buildNavItem(i);
        column->addWidget(m_items.last());
    }
    column->addStretch(1);
    setLabels(labels);
    render();
}

void CustomBottomNav::setLabels(const QStringList &labels)
{
    for (int i = 0; i < m_items.size(); ++i) {
        // A list that is too short gives empty labels for the remaining buttons, and surplus
        // labels are ignored.
        const QString label = labels.value(i);
        // The whole text; an ampersand is text, not a mnemonic.
        m_items.at(i)->setText(QString(label).replace(QLatin1Char('&'), QStringLiteral("&&")));
        m_items.at(i)->setToolTip(label);
        m_items.at(i)->setAccessibleName(label);
    }
}

// Emits no signal, so it can be called from a handler of itemSelected without a loop. An index
// outside the column leaves no button marked.
void CustomBottomNav::setCurrentIndex(int index)
{
    if (index == m_current)
        return;
    m_current = index;
    render();
}

QPushButton *CustomBottomNav::_buildNavItem(int index)
{
    auto *button = new QPushButton(this);
    button->setObjectName(QStringLiteral("navItem%1").arg(index));
    button->setFlat(true);
    button->setAutoDefault(false);
    button->setIconSize(QSize(22, 22));
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    button->setCursor(Qt::PointingHandCursor);
    button->setFocusPolicy(Qt::StrongFocus);
    // Lets eventFilter see the arrow keys before the button handles them itself.
    button->installEventFilter(this);
    connect(button, &QPushButton::clicked, this, [this, index] { emit itemSelected(index); });
    return button;
}

bool CustomBottomNav::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // The cast pointer is just compared with the stored ones; an object that is not one of the
        // buttons gives -1 and falls through to the base class.
        const qsizetype at = m_items.indexOf(static_cast<QPushButton *>(watched));
        if (at >= 0 && (key == Qt::Key_Up || key == Qt::Key_Down)) {
            // Stops at the ends and does not wrap: with five buttons, Down on index 4 gives min(5,
            // 4) = 4. The key is consumed there as well.
            const qsizetype next = key == Qt::Key_Down ? qMin(at + 1, m_items.size() - 1) : qMax<qsizetype>(at - 1, 0);
            m_items.at(next)->setFocus(Qt::OtherFocusReason);
            return true;
        }
    }
    return QFrame::eventFilter(watched, event);
}

// Goes over all the buttons, as the one that was marked before has to lose its look too. The icon
// is rebuilt because its colour is fixed when it is made.
void CustomBottomNav::render()
{
    for (int i = 0; i < m_items.size(); ++i) {
        QPushButton *button = m_items.at(i);
        const bool selected = i == m_current;
        button->setIcon(AppIcons::icon(QString::fromLatin1(kGlyphs[i]), selected ? AppColors::white : AppColors::slate700));
        // Must be set before the polish below, which picks the rules for [selected="true"].
        button->setProperty("selected", selected);
        // The style sheet reads the property only when the button is polished again.
        button->style()->unpolish(button);
        button->style()->polish(button);
    }
}
