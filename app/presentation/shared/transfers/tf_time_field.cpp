/*
 * Shows a time in a box that cannot be typed into and, when the box is activated, awaits a modal
 * dialog for a new one. The field keeps the raw string in m_time and puts only a localized form on
 * screen. A confirmed pick goes out through the callback and leaves m_time as it was, so the owner
 * has to call setValue() for the new time to appear.
 */
#include "presentation/shared/transfers/tf_time_field.h"

#include "l10n/app_localizations.h"
#include "presentation/widgets/amount_text.h"
#include "presentation/widgets/fields/system_field_style.h"
#include "presentation/widgets/fields/system_picker_box.h"
#include "presentation/widgets/keyboard_conventions.h"
#include "presentation/widgets/sheets/dialog_result.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimeEdit>
#include <QVBoxLayout>

TfTimeField::TfTimeField(const QString &label, const QString &value, OnChanged onChanged, bool enabled,
                         QWidget *parent)
    : QWidget(parent)
    , m_time(value)
    , m_onChanged(std::move(onChanged))
    , m_enabled(enabled)
{
    setObjectName(QStringLiteral("tfTimeField"));
    auto *column = SystemFieldStyle::fieldColumn(this);
    column->addWidget(SystemFieldStyle::makeLabel(label, false, this));
    // The time in the language's digits, as the date beside it.
    auto *box = new SystemPickerBox(figureInLocaleDigits(value), QStringLiteral("schedule"), enabled, this);
    box->setObjectName(QStringLiteral("timeBox"));
    box->valueLabel()->setObjectName(QStringLiteral("timeValue"));
    // Pins the direction, since a right-to-left window would otherwise pass its own down to the
    // label.
    box->valueLabel()->setLayoutDirection(Qt::LeftToRight);
    box->setAccessibleName(label);
    m_box = box;
    m_value = box->valueLabel();
    connect(box, &SystemPickerBox::activated, this, [this] { pick(); });
    column->addWidget(m_box);
}

void TfTimeField::setValue(const QString &time)
{
    if (time == m_time)
        return;
    m_time = time;
    // The cast holds because the constructor only ever stores a SystemPickerBox in m_box.
    static_cast<SystemPickerBox *>(m_box)->setText(figureInLocaleDigits(time));
}

// Reads the first two colon-separated parts and ignores the rest, so "09:05:30" gives 09:05. Text
// without a colon, empty text included, gives now. An unreadable part counts as 0, so "x:30" gives
// 00:30, while "25:10" is no valid time and gives 00:00.
QTime TfTimeField::initialTimeOf(const QString &value, const QTime &now)
{
    const QStringList parts = value.split(QLatin1Char(':'));
    if (parts.size() < 2)
        return now;
    bool ok = false;
    int hour = parts.at(0).trimmed().toInt(&ok);
    if (!ok)
        hour = 0;
    int minute = parts.at(1).trimmed().toInt(&ok);
    if (!ok)
        minute = 0;
    // Out-of-range numbers cannot seed a clock; start at the top of the day.
    const QTime time(hour, minute);
    return time.isValid() ? time : QTime(0, 0);
}

QTime TfTimeField::initialTime() const
{
    return initialTimeOf(m_time, QTime::currentTime());
}

QCoro::Task<void> TfTimeField::pick()
{
    // Being public, pick() can be called without the box, so it checks the enabled flag itself;
    // m_picking keeps a second call from opening another dialog.
    if (!m_enabled || m_picking)
        co_return;
    QPointer<TfTimeField> self(this);
    m_picking = true;
    const QTime initial = initialTime();
    const std::optional<QTime> picked = co_await pickTime(this, initial);
    // The field may be destroyed while the dialog is open; no member may be touched before this
    // check.
    if (!self)
        co_return;
    m_picking = false;
    KeyboardConventions::returnFocusTo(m_box);
    if (picked && m_onChanged) {
        // Calls a local copy, which stays valid even if the callback destroys this field and
        // m_onChanged with it.
        const OnChanged onChanged = m_onChanged;
        onChanged(picked->toString(QStringLiteral("HH:mm")) + QStringLiteral(":00"));
    }
}

QCoro::Task<std::optional<QTime>> pickTime(QWidget *context, const QTime &initial)
{
    QPointer<QDialog> dialog = new QDialog(context ? context->window() : nullptr);
    dialog->setObjectName(QStringLiteral("timePickerDialog"));
    dialog->setModal(true);
    auto *column = new QVBoxLayout(dialog);
    auto *edit = new QTimeEdit(initial, dialog);
    edit->setObjectName(QStringLiteral("timePickerEdit"));
    edit->setDisplayFormat(QStringLiteral("HH:mm"));
    edit->setLayoutDirection(Qt::LeftToRight);
    column->addWidget(edit);
    auto *buttons = new QDialogButtonBox(dialog);
    const AppLocalizations &loc = AppLocalizations::of();
    buttons->addButton(loc.cancel(), QDialogButtonBox::RejectRole);
    buttons->addButton(loc.confirm(), QDialogButtonBox::AcceptRole);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    column->addWidget(buttons);
    dialog->open();
    edit->setFocus();
    // Deleted only after the answer arrived: its time is read from it.
    const int result = co_await dialogResult(dialog.data());
    // The dialog is a child of the context's window and goes when that window is destroyed, which
    // then counts as a cancel.
    if (!dialog)
        co_return std::nullopt;
    const QTime chosen = edit->time();
    dialog->deleteLater();
    if (result != QDialog::Accepted)
        co_return std::nullopt;
    co_return chosen;
}
