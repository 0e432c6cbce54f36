/*
 * Binds a line edit to a TextController in both directions: edits go out through textEdited, and
 * changes to the controller come back through textChanged. Without a controller it is an ordinary
 * field.
 */
#include "presentation/widgets/fields/custom_text_field.h"

#include "presentation/resource/app_dimens.h"
#include "presentation/widgets/fields/text_controller.h"

CustomTextField::CustomTextField(TextController *controller, const QString &hint, const QIcon &suffixIcon,
                                 QWidget *parent)
    : QLineEdit(parent)
    , m_controller(controller)
{
    setObjectName(QStringLiteral("customTextField"));
    setPlaceholderText(hint);
    QFont f = font();
    f.setPixelSize(qRound(AppDimens::current().text14));
    setFont(f);
    setStyleSheet(QStringLiteral("padding: 14px 16px;"));
    if (!suffixIcon.isNull())
        addAction(suffixIcon, QLineEdit::TrailingPosition);
    if (m_controller) {
        setText(m_controller->text());
        connect(this, &QLineEdit::textEdited, m_controller, &TextController::setText);
        connect(m_controller, &TextController::textChanged, this, [this](const QString &t) {
            // The user's own edit comes back here as well; setting the same text again would throw
            // the cursor to the end.
            if (text() != t)
                setText(t);
        });
    }
}
