/*
 * Draws a value and an icon in one focusable box and turns a click or a confirming key into the
 * activated signal. The box opens no picker and does not change its own value: the owner listens
 * to the signal and calls setText with the result. The value label carries an "empty" property so
 * that it can be styled by whether there is a value.
 */
#include "presentation/widgets/fields/system_picker_box.h"

#include "presentation/theme/app_colors.h"
#include "presentation/widgets/app_icons.h"
#include "presentation/widgets/plain_label.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QStyle>

SystemPickerBox::SystemPickerBox(const QString &text, const QString &icon, bool enabled, QWidget *parent)
    : QWidget(parent)
    , m_enabled(enabled)
{
    setProperty("kitField", QStringLiteral("box"));
    // Without this attribute a plain QWidget subclass does not paint its style-sheet background.
    setAttribute(Qt::WA_StyledBackground);
    setFocusPolicy(Qt::StrongFocus);
    setEnabled(enabled);
    auto *row = new QHBoxLayout(this);
    // Style-sheet padding does not reach the layout of a plain widget: the box
    // keeps the text fields' inner space itself.
    row->setContentsMargins(12, 7, 12, 7);
    m_value = new PlainLabel(this);
    m_value->setProperty("kitText", QStringLiteral("selectValue"));
    row->addWidget(m_value, 1);
    setText(text);
    auto *mark = new PlainLabel(this);
    mark->setObjectName(QStringLiteral("pickerIcon"));
    mark->setPixmap(AppIcons::icon(icon, AppColors::darkGrey).pixmap(QSize(20, 20), devicePixelRatioF()));
    mark->setStyleSheet(QStringLiteral("border: none; background: transparent;"));
    row->addWidget(mark);
}

void SystemPickerBox::setText(const QString &text)
{
    const bool empty = text.isEmpty();
    m_value->setText(empty ? QStringLiteral("—") : text);
    // Gets the real text, so an empty value is described as empty and not as a dash.
    setAccessibleDescription(text);
    const QVariant was = m_value->property("empty");
    // The property is unset on the first call, so that call always styles the label. Later calls
    // restyle only when the text turns from empty to filled or back; a change from one value to
    // another skips the repolish.
    if (was.isValid() && was.toBool() == empty)
        return;
    m_value->setProperty("empty", empty);
    m_value->style()->unpolish(m_value);
    m_value->style()->polish(m_value);
}

void SystemPickerBox::setActive(bool enabled)
{
    m_enabled = enabled;
    setEnabled(enabled);
}

bool SystemPickerBox::event(QEvent *event)
{
    // This override sees events before QWidget::event, which is what drops input for a disabled
    // widget, so it must check the state itself.
    if (m_enabled) {
        if (event->type() == QEvent::MouseButtonRelease) {
            emit activated();
            // Returning true marks the event as handled; other keys and events fall through to
            // QWidget.
            return true;
        }
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter) {
                emit activated();
                return true;
            }
        }
    }
    return QWidget::event(event);
}
