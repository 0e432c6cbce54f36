#pragma once

#include <QWidget>

#include <functional>

class QLabel;
class ToggleSwitch;

// A yes/no option: the title and a switch at the end.
class SystemSwitchTile : public QWidget
{
    Q_OBJECT
public:
    SystemSwitchTile(const QString &title, bool value, std::function<void(bool)> onChanged,
                     QWidget *parent = nullptr);

    ToggleSwitch *toggle() const { return m_switch; }
    // The state shown (the callback is not called).
    void setValue(bool value);

private:
    ToggleSwitch *m_switch;
    bool m_quiet = false;
};
