/*
 * Builds a form button whose style, colour and width are fixed at construction, and swaps its
 * label for an activity indicator while work is pending. A click reaches the caller's function
 * only through the constructor's lambda, which reads m_busy at the moment of the press. setBusy()
 * alone changes the flag, the text and the indicator, so the three stay in step; bindBusy() merely
 * feeds it.
 */
#include "presentation/widgets/custom_button.h"

#include "presentation/resource/app_dimens.h"
#include "presentation/theme/app_colors.h"
#include "presentation/widgets/button_text.h"
#include "presentation/widgets/keyboard_conventions.h"
#include "presentation/widgets/overlays/activity_indicator.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {
const char *typeName(ButtonType type)
{
    switch (type) {
    case ButtonType::greenFill:
        return "greenFill";
    case ButtonType::greenOutline:
        return "greenOutline";
    case ButtonType::redOutline:
        return "redOutline";
    }
    return "greenFill";
}

// Serves as the indicator's colour when the caller passes no labelColor.
QColor labelColorOf(ButtonType type)
{
    switch (type) {
    case ButtonType::greenFill:
        return AppColors::color(AppColors::white);
    case ButtonType::greenOutline:
        return AppColors::color(AppColors::primaryBlue);
    case ButtonType::redOutline:
        return AppColors::color(AppColors::red);
    }
    return Qt::white;
}
} // namespace

CustomButton::CustomButton(ButtonType type, const QString &label, std::function<void()> onPressed,
                           std::optional<int> width, bool busy, std::optional<QColor> labelColor,
                           QWidget *parent)
    : QWidget(parent)
    , m_label(label)
    , m_onPressed(std::move(onPressed))
{
    KeyboardConventions::ensureInstalled();
    setObjectName(QStringLiteral("customButton"));
    const AppDimens &d = AppDimens::current();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, qRound(d.space16));
    m_button = new QPushButton(ButtonText::literal(label), this);
    m_button->setObjectName(QStringLiteral("customButtonButton"));
    // A string property can be matched by a style sheet's attribute selector, which an enum member
    // could not.
    m_button->setProperty("buttonType", QString::fromLatin1(typeName(type)));
    m_button->setFixedHeight(qRound(d.space44));
    QFont f = m_button->font();
    f.setPixelSize(qRound(d.text14));
    f.setWeight(QFont::Bold);
    m_button->setFont(f);
    // HexArgb keeps the alpha: half-transparent red becomes "#80ff0000".
    if (labelColor)
        m_button->setStyleSheet(QStringLiteral("color: %1;").arg(labelColor->name(QColor::HexArgb)));
    if (width) {
        m_button->setFixedWidth(*width);
        column->addWidget(m_button, 0, Qt::AlignLeading);
    } else {
        m_button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        column->addWidget(m_button);
    }
    // Asks the member, since the parameter was moved from. A button without a function is disabled
    // for good; a busy one stays enabled and drops its presses in the lambda.
    m_button->setEnabled(bool(m_onPressed));

    m_indicator = new ActivityIndicator(9, m_button);
    m_indicator->setColor(labelColor.value_or(labelColorOf(type)));
    auto *inner = new QHBoxLayout(m_button);
    inner->setContentsMargins(0, 0, 0, 0);
    inner->addWidget(m_indicator, 0, Qt::AlignCenter);
    m_indicator->hide();

    connect(m_button, &QPushButton::clicked, this, [this] {
        // A press while busy would send a second request.
        if (m_busy || !m_onPressed)
            return;
        m_onPressed();
    });
    // Must come after the indicator exists, because setBusy() touches it.
    setBusy(busy);
}

// Works from m_label, so the label returns unchanged however often the state flips.
void CustomButton::setBusy(bool busy)
{
    m_busy = busy;
    m_button->setText(busy ? QString() : ButtonText::literal(m_label));
    m_indicator->setVisible(busy);
}
