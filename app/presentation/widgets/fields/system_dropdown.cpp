#include "presentation/widgets/fields/system_dropdown.h"

#include "presentation/widgets/fields/system_field_style.h"
#include "presentation/widgets/ltr_isolate.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QVBoxLayout>

SystemDropdown::SystemDropdown(const QString &label, const QVariant &value, const QVariantList &items,
                               OnChanged onChanged, ItemLabel itemLabel, QWidget *parent)
    : QWidget(parent)
    , m_itemLabel(std::move(itemLabel))
    , m_onChanged(std::move(onChanged))
{
    setObjectName(QStringLiteral("systemDropdown"));
    auto *column = SystemFieldStyle::fieldColumn(this);
    m_label = SystemFieldStyle::makeLabel(label, false, this);
    column->addWidget(m_label);
    m_combo = new QComboBox(this);
    m_combo->setAccessibleName(label);
    m_label->setBuddy(m_combo);
    m_combo->setPlaceholderText(label);
    QFont itemFont = m_combo->font();
    itemFont.setPixelSize(15);
    itemFont.setWeight(QFont::DemiBold);
    m_combo->view()->setFont(itemFont);
    m_combo->view()->setTextElideMode(Qt::ElideRight);
    m_combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_combo->setMinimumContentsLength(6);
    setItems(items, value);
    column->addWidget(m_combo);
    connect(m_combo, &QComboBox::activated, this, [this](int index) {
        if (index >= 0 && index < m_items.size() && m_onChanged) {
            const OnChanged onChanged = m_onChanged;
            onChanged(m_items.at(index));
        }
    });
}

void SystemDropdown::setItems(const QVariantList &items, const QVariant &value)
{
    if (items != m_items || m_combo->count() != items.size()) {
        m_items = items;
        const QSignalBlocker quiet(m_combo);
        m_combo->clear();
        for (const QVariant &item : m_items)
            m_combo->addItem(isolateLatin(m_itemLabel ? m_itemLabel(item) : item.toString(), layoutDirection()));
    }
    setValue(value);
}

void SystemDropdown::setValue(const QVariant &value)
{
    // A value that is none of the items counts as nothing selected.
    const int index = m_items.indexOf(value);
    if (index == m_combo->currentIndex())
        return;
    const QSignalBlocker quiet(m_combo);
    m_combo->setCurrentIndex(index);
}

int SystemDropdown::selectedIndex() const
{
    return m_combo->currentIndex();
}
