#include "presentation/widgets/fields/ops_choice_bar.h"

#include "presentation/widgets/page/flow_layout.h"

#include <QPushButton>
#include <QVBoxLayout>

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
        auto *chip = new QPushButton(option.first, chipsBox);
        chip->setObjectName(QStringLiteral("choiceChip"));
        chip->setProperty("kitChip", true);
        const bool isSelected = selected.isValid() && option.second == selected;
        chip->setProperty("selected", isSelected);
        if (isSelected)
            m_selected = i;
        chip->setCursor(reacts ? Qt::PointingHandCursor : Qt::ArrowCursor);
        flow->addWidget(chip);
        m_chips << chip;
        if (!reacts || isSelected)
            continue;
        connect(chip, &QPushButton::clicked, this, [onChanged, value = option.second] { onChanged(value); });
    }
}

int OpsChoiceBar::selectedIndex() const
{
    return m_selected;
}
