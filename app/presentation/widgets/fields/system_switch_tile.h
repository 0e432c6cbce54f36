#pragma once

#include <QWidget>

#include <functional>

class QLabel;
class ToggleSwitch;

// A yes/no option as a desktop check box reads: the switch, then its title
// right beside it. Whatever width a layout gives the tile, the rest stays
// blank after the title, so the switch never drifts away from its words (nor
// towards the next option's). A click on the title flips the switch.
class SystemSwitchTile : public QWidget
{
    Q_OBJECT
public:
    SystemSwitchTile(const QString &title, bool value, std::function<void(bool)> onChanged,
                     QWidget *parent = nullptr);

    ToggleSwitch *toggle() const { return m_switch; }
    QLabel *titleLabel() const { return m_label; }
    // The state shown (the callback is not called).
    void setValue(bool value);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    ToggleSwitch *m_switch;
    QLabel *m_label;
    bool m_quiet = false;
};
