/*
 * Shows a date under a caption and lets the user replace it through a picker. The value is kept in
 * the server's form, and only the text put into the box is converted for display. Activating the
 * box starts pick(), which waits for the picker and reports the choice to the callback. The field
 * does not store the choice itself: the shown date changes when setValue is called.
 */
#include "presentation/widgets/fields/system_date_field.h"

#include "core/calendar/calendar_prefs.h"
#include "presentation/widgets/fields/date_pickers.h"
#include "presentation/widgets/fields/system_field_style.h"
#include "presentation/widgets/fields/system_picker_box.h"
#include "presentation/widgets/keyboard_conventions.h"

#include <QEvent>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

SystemDateField::SystemDateField(const QString &label, const QString &value, OnChanged onChanged, bool enabled,
                                 QWidget *parent)
    : QWidget(parent)
    , m_apiValue(value)
    , m_onChanged(std::move(onChanged))
    , m_enabled(enabled)
{
    setObjectName(QStringLiteral("systemDateField"));
    auto *column = SystemFieldStyle::fieldColumn(this);
    QLabel *caption = SystemFieldStyle::makeLabel(label, false, this);
    column->addWidget(caption);
    // The user reads the chosen calendar; the form keeps the server's form.
    auto *box = new SystemPickerBox(value.isEmpty() ? QString() : CalendarPrefs::displayApiDate(value),
                                    QStringLiteral("calendar_today_outlined"), enabled, this);
    box->setObjectName(QStringLiteral("dateBox"));
    box->valueLabel()->setObjectName(QStringLiteral("dateValue"));
    box->setAccessibleName(label);
    caption->setBuddy(box);
    // Both pointers name the same box: m_picker for its own calls, m_box for handing it out as a
    // plain widget.
    m_picker = box;
    m_box = box;
    m_value = box->valueLabel();
    connect(box, &SystemPickerBox::activated, this, [this] { pick(); });
    column->addWidget(m_box);
    alignValue();
}

// AlignAbsolute keeps Qt from mirroring left and right a second time, since the side is already
// worked out from the direction here. It must run again whenever the direction changes.
void SystemDateField::alignValue()
{
    // A date has no right-to-left letter, so the label would align it by its
    // digits (left); it stands on the page's reading side like every field.
    m_value->setAlignment(Qt::AlignVCenter | Qt::AlignAbsolute
                          | (layoutDirection() == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft));
}

void SystemDateField::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LayoutDirectionChange)
        alignValue();
    QWidget::changeEvent(event);
}

void SystemDateField::setValue(const QString &apiDate)
{
    if (apiDate == m_apiValue)
        return;
    m_apiValue = apiDate;
    m_picker->setText(apiDate.isEmpty() ? QString() : CalendarPrefs::displayApiDate(apiDate));
}

void SystemDateField::setEditable(bool enabled)
{
    m_enabled = enabled;
    m_picker->setActive(enabled);
}

QDate SystemDateField::initialDate() const
{
    // An empty or unreadable value gives no parsed date, so the picker opens at today.
    const auto parsed = CalendarPrefs::parseApiDate(m_apiValue);
    return parsed ? parsed->date() : QDate::currentDate();
}

QCoro::Task<void> SystemDateField::pick()
{
    // m_picking stops a second activation from opening another picker while the first is awaited.
    if (!m_enabled || m_picking)
        co_return;
    // The field may be destroyed while the picker is open, so no member may be touched after the
    // await until this pointer has been checked.
    QPointer<SystemDateField> self(this);
    m_picking = true;
    const std::optional<QDate> picked = co_await pickPreferredDate(this, initialDate());
    if (!self)
        co_return;
    m_picking = false;
    KeyboardConventions::returnFocusTo(m_box);
    if (picked && m_onChanged) {
        // The callback may replace m_onChanged or destroy this field; the local copy keeps the
        // running function alive. A cancelled picker gives no date and calls nothing.
        const OnChanged onChanged = m_onChanged;
        onChanged(CalendarPrefs::toApiDate(*picked));
    }
}
