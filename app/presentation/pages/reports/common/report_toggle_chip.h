#pragma once

#include <QPushButton>

#include <functional>

// A filter chip that is on or off (a type to report, a switch of the
// filter row): the kit's chip look, drawn selected while on.
class ReportToggleChip : public QPushButton
{
    Q_OBJECT
public:
    ReportToggleChip(const QString &text, bool on, std::function<void(bool)> onToggled, QWidget *parent = nullptr);

    // Shows the value without reporting it.
    void setOn(bool on);

private:
    void showSelected();

    std::function<void(bool)> m_onToggled;
    bool m_quiet = false;
};
