/*
 * An event filter on the whole application keeps placeholder text legible. When a text field,
 * combo box or spin box is polished or its palette changes, the filter works out a hint colour
 * against that field's own base colour and stores it in the field's palette.
 */
#include "presentation/theme/readable_placeholders.h"

#include "presentation/theme/app_colors.h"
#include "presentation/theme/theme_contrast.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>

namespace {
bool showsPlaceholder(QObject *object)
{
    return qobject_cast<QLineEdit *>(object) || qobject_cast<QComboBox *>(object)
        || qobject_cast<QPlainTextEdit *>(object) || qobject_cast<QTextEdit *>(object)
        || qobject_cast<QAbstractSpinBox *>(object);
}

class PlaceholderFilter : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *object, QEvent *event) override
    {
        // The cast holds because showsPlaceholder accepts widget classes only.
        if ((event->type() == QEvent::Polish || event->type() == QEvent::PaletteChange) && showsPlaceholder(object))
            repaint(static_cast<QWidget *>(object));
        // The field still has to handle the event itself.
        return false;
    }

private:
    static void repaint(QWidget *field)
    {
        QPalette palette = field->palette();
        bool changed = false;
        for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
            // Taken per group, since a disabled field may have another base colour than an active
            // one.
            const QColor ground = palette.color(group, QPalette::Base);
            const QColor wanted = ThemeContrast::readableOn(AppColors::color(AppColors::mutedGrey), ground);
            if (palette.color(group, QPalette::PlaceholderText) != wanted) {
                palette.setColor(group, QPalette::PlaceholderText, wanted);
                changed = true;
            }
        }
        // Setting the palette sends one more PaletteChange, which finds nothing to do.
        if (changed)
            field->setPalette(palette);
    }
};
} // namespace

void ReadablePlaceholders::install(QApplication &app)
{
    // Turns null when the application deletes its child filter, so a later QApplication gets a new
    // one.
    static QPointer<PlaceholderFilter> filter;
    if (filter && filter->parent() == &app)
        return;
    filter = new PlaceholderFilter(&app);
    app.installEventFilter(filter);
}
