/*
 * Shows options as a wrapping row of chips, one of which may be selected. A press only reports the
 * option's value; the highlight moves when setSelected() is called. m_chips and m_values run in
 * parallel, and m_selected indexes both, or is -1 for no selection.
 */
#include "presentation/widgets/fields/ops_choice_bar.h"

#include "presentation/widgets/button_text.h"
#include "presentation/widgets/page/flow_layout.h"
#include "presentation/widgets/plain_label.h"

#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {
constexpr int kWidestChipText = 320;
} // namespace

OpsChoiceBar::OpsChoiceBar(const QList<Option> &options, const QVariant &selected,
                           std::function<void(const QVariant &)> onChanged, bool enabled, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("opsChoiceBar"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 16);
    auto *chipsBox = new QWidget(this);
    auto *flow = new FlowLayout(8, 8, chipsBox);
    outer->addWidget(chipsBox);
    const bool reacts = enabled && bool(onChanged);
    for (int i = 0; i < options.size(); ++i) {
        const Option &option = options.at(i);
        auto *chip = new QPushButton(chipsBox);
        // A choice may be the server's text: a chip keeps to a width of its own.
        chip->setText(ButtonText::fittedLine(option.first, chip->fontMetrics(), kWidestChipText));
        // Both sides have "&" doubled, so "A & B" alone doesn't count as cut; the tool tip appears
        // only when the text was really changed.
        if (chip->text() != ButtonText::literal(option.first))
            chip->setToolTip(plainToolTip(withoutDirectionControls(option.first)));
        chip->setAccessibleName(option.first);
        chip->setObjectName(QStringLiteral("choiceChip"));
        chip->setProperty("kitChip", true);
        chip->setCursor(reacts ? Qt::PointingHandCursor : Qt::ArrowCursor);
        chip->setCheckable(false);
        flow->addWidget(chip);
        m_chips << chip;
        m_values << option.second;
        if (!reacts)
            continue;
        // The selected chip does nothing when pressed again.
        connect(chip, &QPushButton::clicked, this, [this, i, onChanged, value = option.second] {
            if (i != m_selected)
                onChanged(value);
        });
    }
    setSelected(selected);
}

// An invalid or unknown value selects nothing. If two options carry an equal value, both are
// highlighted and m_selected keeps the last.
void OpsChoiceBar::setSelected(const QVariant &selected)
{
    m_selected = -1;
    for (int i = 0; i < m_chips.size(); ++i) {
        const bool isSelected = selected.isValid() && m_values.at(i) == selected;
        if (isSelected)
            m_selected = i;
        QPushButton *chip = m_chips.at(i);
        chip->setAccessibleDescription(isSelected ? QStringLiteral("✓") : QString());
        const QVariant was = chip->property("selected");
        // On the first pass the property doesn't exist yet, so even an unselected chip gets an
        // explicit false; later, unchanged chips skip the costly restyling.
        if (was.isValid() && was.toBool() == isSelected)
            continue;
        chip->setProperty("selected", isSelected);
        // Qt doesn't re-evaluate style sheet rules when a dynamic property changes, so the chip is
        // repolished by hand.
        chip->style()->unpolish(chip);
        chip->style()->polish(chip);
    }
}

int OpsChoiceBar::selectedIndex() const
{
    return m_selected;
}
