/*
 * Shows a labelled date in the user's calendar and opens a date picker on a click, Space, Return
 * or Enter. The value is kept in the API's text form and converted only for display. pick() passes
 * a chosen date to the callback in that same form; it changes neither m_apiValue nor the label, so
 * the owner has to bring the new value back into view.
 */
#include "system_date_field.h"

#include "core/calendar/calendar_prefs.h"
#include "presentation/theme/app_colors.h"
#include "presentation/widgets/date_pickers.h"
#include "presentation/widgets/system_field_style.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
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
    column->addWidget(SystemFieldStyle::makeLabel(label, false, this));
    m_box = new QWidget(this);
    m_box->setObjectName(QStringLiteral("dateBox"));
    m_box->setProperty("kitField", QStringLiteral("box"));
    m_box->setAttribute(Qt::WA_StyledBackground);
    m_box->setFocusPolicy(Qt::StrongFocus);
    // Disabling the box shows its state and keeps it out of the focus order; pick() checks
    // m_enabled again for itself.
    m_box->setEnabled(enabled);
    auto *row = new QHBoxLayout(m_box);
    row->setContentsMargins(0, 0, 0, 0);
    const bool empty = value.isEmpty();
    // The user reads the chosen calendar; the form keeps the server's form.
    m_value = new QLabel(empty ? QStringLiteral("—") : CalendarPrefs::displayApiDate(value), m_box);
    m_value->setObjectName(QStringLiteral("dateValue"));
    m_value->setProperty("kitText", QStringLiteral("selectValue"));
    m_value->setProperty("empty", empty);
    row->addWidget(m_value, 1);
    auto *icon = new QLabel(QStringLiteral("📅"), m_box);
    icon->setStyleSheet(QStringLiteral("border: none; background: transparent; color: %1;")
                            .arg(AppColors::css(AppColors::darkGrey)));
    row->addWidget(icon);
    column->addWidget(m_box);
    m_box->installEventFilter(this);
}

// An empty or unreadable value starts the picker on today.
QDate SystemDateField::initialDate() const
{
    const auto parsed = CalendarPrefs::parseApiDate(m_apiValue);
    return parsed ? parsed->date() : QDate::currentDate();
}

QCoro::Task<void> SystemDateField::pick()
{
    // One picker at a time: while the first is open, a second click or key press ends here.
    if (!m_enabled || m_picking)
        co_return;
    // The form may delete this field while the picker is open. After the wait no member may be
    // touched until this pointer has been checked.
    QPointer<SystemDateField> self(this);
    m_picking = true;
    const std::optional<QDate> picked = co_await pickPreferredDate(this, initialDate());
    if (!self)
        co_return;
    // Lowered before the callback and also after a cancel, so the field can be opened again in
    // either case.
    m_picking = false;
    if (picked && m_onChanged)
        m_onChanged(CalendarPrefs::toApiDate(*picked));
}

bool SystemDateField::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_box && m_enabled) {
        if (event->type() == QEvent::MouseButtonRelease) {
            // The returned task is dropped; the coroutine has already started and goes on without
            // it.
            pick();
            return true;
        }
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter) {
                pick();
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}
