/*
 * Shows range chips over the list of customers and keeps the row the user taps. A chip hands its
 * range to the picker, which searches again, and the list follows the picker's model. The picker's
 * range is the only record of which chip is active; render() copies it to the chips. The sheet
 * starts no search when it opens, so whoever creates it must have the picker load the first rows.
 */
#include "presentation/shared/transfers/assignable_customer_sheet.h"

#include "l10n/app_localizations.h"
#include "presentation/shared/transfers/assignable_customer_picker.h"
#include "presentation/theme/app_colors.h"
#include "presentation/widgets/fields/tab_order_chain.h"
#include "presentation/widgets/list/record_list_area.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// A range other than "week" or "all" gets the label for today, so a new entry in ranges() needs
// its own case here.
QString assignableRangeLabel(const AppLocalizations &l, const QString &range)
{
    if (range == QLatin1String("week"))
        return l.tfRangeWeek();
    if (range == QLatin1String("all"))
        return l.tfRangeAll();
    return l.pvToday();
}
} // namespace

AssignableCustomerSheet::AssignableCustomerSheet(AssignableCustomerPicker *picker, QWidget *parent)
    : TitledSheet(AppLocalizations::of().tfAssignableCustomers(), 0.78, parent)
    , m_picker(picker)
{
    // The sheet takes ownership, so the picker is destroyed with it and must not be used after
    // that.
    picker->setParent(this);
    setProperty("sheet", QStringLiteral("assignableCustomers"));
    const AppLocalizations &l = AppLocalizations::of();
    auto *chips = new QHBoxLayout;
    chips->setSpacing(8);
    for (const QString &range : AssignableCustomerPicker::ranges()) {
        auto *chip = new QPushButton(assignableRangeLabel(l, range), this);
        chip->setObjectName(QStringLiteral("assignableRange_") + range);
        chip->setCheckable(true);
        chip->setCursor(Qt::PointingHandCursor);
        // The numbers stand for the arguments, not for the order in the text: %4, the text colour,
        // appears before %2 and %3, which colour the checked chip.
        chip->setStyleSheet(QStringLiteral("QPushButton { border: 1px solid %1; border-radius: 14px; padding: 4px 12px;"
                                           " background: white; color: %4; }"
                                           "QPushButton:checked { background: %2; border-color: %3; }")
                                .arg(AppColors::css(AppColors::lightSlate), AppColors::css(AppColors::paleBlue),
                                     AppColors::css(AppColors::primaryBlue), AppColors::css(AppColors::darkText)));
        // A click toggles a checkable button before this runs. Clicking the active chip would
        // therefore leave it unchecked, and as setRange() returns early for the same range,
        // render() has to be called here to check it again.
        connect(chip, &QPushButton::clicked, this, [this, range] {
            m_picker->setRange(range);
            render();
        });
        chips->addWidget(chip);
        m_chips.insert(range, chip);
    }
    chips->addStretch(1);
    content()->addLayout(chips);

    m_list = new RecordListArea(picker->model(), &AssignableCustomerPicker::rowOf, l.emptyList(), false, this);
    m_list->setObjectName(QStringLiteral("assignableCustomersList"));
    content()->addWidget(m_list, 1);
    connect(m_list, &RecordListArea::rowTapped, this, [this](int index) {
        // Stored before accept(), so chosen() is already set for whoever reacts to the sheet
        // closing.
        m_chosen = m_list->rowAt(index);
        accept();
    });
    render();
    chainTabOrder(this);
    // The picker's range must be one of ranges(), since value() gives a null button for an unknown
    // key. The starting range "today" is among them.
    m_chips.value(m_picker->range())->setFocus();
}

void AssignableCustomerSheet::render()
{
    // The chips are in no button group, so this loop is what keeps exactly the active one checked.
    for (auto it = m_chips.cbegin(); it != m_chips.cend(); ++it)
        it.value()->setChecked(it.key() == m_picker->range());
}
