/*
 * Draws a clickable lock whose look follows a FlagController. A click only toggles the flag; icon,
 * tooltip and text colour change when its valueChanged signal leads back to render(), so a flip
 * made elsewhere shows here too.
 */
#include "presentation/shared/transfers/tf_lock_button.h"

#include "l10n/app_localizations.h"
#include "presentation/theme/app_colors.h"
#include "presentation/widgets/app_icons.h"
#include "presentation/widgets/fields/flag_controller.h"

TfLockButton::TfLockButton(const AppLocalizations &loc, FlagController *locked, QWidget *parent)
    : QToolButton(parent)
    , m_loc(loc)
    , m_locked(locked)
{
    setObjectName(QStringLiteral("tfLockButton"));
    setAutoRaise(true);
    setCursor(Qt::PointingHandCursor);
    connect(this, &QToolButton::clicked, this, [this] {
        if (m_locked)
            m_locked->toggle();
    });
    if (m_locked)
        connect(m_locked, &FlagController::valueChanged, this, &TfLockButton::render);
    render();
}

void TfLockButton::render()
{
    // Without a controller the button shows as unlocked, with the open grey icon, and clicks do
    // nothing.
    const bool locked = m_locked && m_locked->value();
    setIcon(AppIcons::icon(locked ? QStringLiteral("lock") : QStringLiteral("lock_open"),
                           locked ? AppColors::primaryBlue : AppColors::darkGrey));
    setToolTip(locked ? m_loc.tfUnlockField() : m_loc.tfLockField());
    setStyleSheet(locked ? QStringLiteral("color: %1;").arg(AppColors::css(AppColors::primaryBlue)) : QString());
}
