/*
 * A checkable button that restyles itself on each toggle and passes the new value to its callback,
 * except when setOn() made the change.
 */
#include "presentation/pages/reports/common/report_toggle_chip.h"

#include "presentation/widgets/button_text.h"

#include <QStyle>

ReportToggleChip::ReportToggleChip(const QString &text, bool on, std::function<void(bool)> onToggled, QWidget *parent)
    : QPushButton(ButtonText::literal(text), parent)
    , m_onToggled(std::move(onToggled))
{
    setAccessibleName(text);
    setProperty("kitChip", true);
    setCursor(Qt::PointingHandCursor);
    setCheckable(true);
    setChecked(on);
    // Called by hand, because the toggled signal is connected only below.
    showSelected();
    connect(this, &QPushButton::toggled, this, [this](bool value) {
        showSelected();
        if (!m_quiet && m_onToggled)
            m_onToggled(value);
    });
}

void ReportToggleChip::setOn(bool on)
{
    if (on == isChecked())
        return;
    // The toggled signal still fires and restyles the chip; the flag holds back the callback
    // alone.
    m_quiet = true;
    setChecked(on);
    m_quiet = false;
}

void ReportToggleChip::showSelected()
{
    setProperty("selected", isChecked());
    setAccessibleDescription(isChecked() ? QStringLiteral("\u2713") : QString());
    // A style sheet rule on the property takes effect only when the style is polished again.
    style()->unpolish(this);
    style()->polish(this);
}
