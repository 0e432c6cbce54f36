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
    const QRectF track(0, 2, width(), height() - 4);
    p.drawRoundedRect(track, track.height() / 2, track.height() / 2);
    const double d = height() - 8;
    const bool atEnd = isChecked() != (layoutDirection() == Qt::RightToLeft);
    const double x = atEnd ? width() - d - 4 : 4;
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(x, 4, d, d));
    // The keyboard focus: a ring round the track.
    if (hasFocus()) {
        p.setOpacity(1.0);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(AppColors::color(AppColors::primaryBlue), 2));
        const QRectF ring(1, 1, width() - 2, height() - 2);
        p.drawRoundedRect(ring, ring.height() / 2, ring.height() / 2);
    }
}
