#include "presentation/widgets/fields/system_switch_tile.h"

#include "presentation/widgets/fields/toggle_switch.h"
#include "presentation/widgets/plain_label.h"

#include <QHBoxLayout>
#include <QLabel>

SystemSwitchTile::SystemSwitchTile(const QString &title, bool value, std::function<void(bool)> onChanged,
                                   QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("systemSwitchTile"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    auto *label = new PlainLabel(title, this);
    label->setProperty("kitText", QStringLiteral("body"));
    // One line on a desktop window: the tile also stands beside Save in a form's toolbar.
    label->setWordWrap(false);
    row->addWidget(label, 1);
    m_switch = new ToggleSwitch(this);
    m_switch->setChecked(value);
    m_switch->setAccessibleName(title);
    label->setBuddy(m_switch);
    row->addWidget(m_switch);
    connect(m_switch, &ToggleSwitch::toggled, this, [this, cb = std::move(onChanged)](bool on) {
        if (cb && !m_quiet)
            cb(on);
    });
}

void SystemSwitchTile::setValue(bool value)
{
    if (m_switch->isChecked() == value)
        return;
    m_quiet = true;
    m_switch->setChecked(value);
    m_quiet = false;
}
