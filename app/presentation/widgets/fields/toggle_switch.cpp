/*
 * Paints an on/off switch by hand over QAbstractButton, which keeps the checked state and handles
 * clicks and the space bar; each paint reads that state afresh.
 */
#include "presentation/widgets/fields/toggle_switch.h"

#include "presentation/theme/app_colors.h"

#include <QPainter>
#include <QPen>

ToggleSwitch::ToggleSwitch(QWidget *parent)
    : QAbstractButton(parent)
{
    setCheckable(true);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setFixedSize(sizeHint());
}

void ToggleSwitch::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled())
        p.setOpacity(0.45);
    p.setPen(Qt::NoPen);
    p.setBrush(AppColors::color(isChecked() ? AppColors::lightBlue : AppColors::outlineVariant));
    // From the fixed 46 x 26 widget this leaves a 40 x 20 track, so the thumb below is 16 across
    // with 2 pixels free above and below.
    const QRectF track = QRectF(rect()).adjusted(kRingRoom, kRingRoom, -kRingRoom, -kRingRoom);
    p.drawRoundedRect(track, track.height() / 2, track.height() / 2);
    const double d = track.height() - 4;
    // On sits at the right end, or at the left in a right-to-left layout, where the comparison
    // turns the result round.
    const bool atEnd = isChecked() != (layoutDirection() == Qt::RightToLeft);
    const double x = atEnd ? track.right() - d - 2 : track.left() + 2;
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(x, track.top() + 2, d, d));
    // The keyboard focus: a ring round the track, outside it.
    if (hasFocus()) {
        p.setOpacity(1.0);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(AppColors::color(AppColors::primaryBlue), 2));
        const QRectF ring = QRectF(rect()).adjusted(1, 1, -1, -1);
        p.drawRoundedRect(ring, ring.height() / 2, ring.height() / 2);
    }
}
