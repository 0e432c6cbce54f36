/*
 * Lays out a switch with its title and reports the user's changes to a callback. A click on the
 * title is turned into a click on the switch, so both ways meet in the toggled signal, while
 * setValue raises m_quiet to keep its own change from the callback.
 */
#include "presentation/widgets/fields/system_switch_tile.h"

#include "presentation/widgets/fields/toggle_switch.h"
#include "presentation/widgets/plain_label.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>

SystemSwitchTile::SystemSwitchTile(const QString &title, bool value, std::function<void(bool)> onChanged,
                                   QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("systemSwitchTile"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    m_switch = new ToggleSwitch(this);
    m_switch->setChecked(value);
    m_switch->setAccessibleName(title);
    row->addWidget(m_switch);
    m_label = new PlainLabel(title, this);
    m_label->setProperty("kitText", QStringLiteral("body"));
    // One line on a desktop window: the tile also stands beside Save in a form's toolbar.
    m_label->setWordWrap(false);
    m_label->setBuddy(m_switch);
    m_label->setCursor(Qt::PointingHandCursor);
    m_label->installEventFilter(this);
    row->addWidget(m_label);
    row->addStretch(1);
    // Connected after the initial setChecked, so building the tile does not call back.
    connect(m_switch, &ToggleSwitch::toggled, this, [this, cb = std::move(onChanged)](bool on) {
        if (cb && !m_quiet)
            cb(on);
    });
}

void SystemSwitchTile::setValue(bool value)
{
    if (m_switch->isChecked() == value)
        return;
    // The flag mutes only the callback: other listeners of toggled still hear the change, which
    // blocking the switch's signals would prevent.
    m_quiet = true;
    m_switch->setChecked(value);
    m_quiet = false;
}

bool SystemSwitchTile::eventFilter(QObject *watched, QEvent *event)
{
    // The release must fall inside the title, so dragging off it before letting go cancels the
    // click.
    if (watched == m_label && event->type() == QEvent::MouseButtonRelease && m_switch->isEnabled()
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton
        && m_label->rect().contains(static_cast<QMouseEvent *>(event)->position().toPoint())) {
        m_switch->click();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
