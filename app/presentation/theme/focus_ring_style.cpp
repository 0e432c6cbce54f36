#include "presentation/theme/focus_ring_style.h"

#include "presentation/theme/app_colors.h"

#include <QApplication>
#include <QPainter>
#include <QPointer>
#include <QStyleOption>
#include <QWidget>

FocusRingStyle::FocusRingStyle()
    : QProxyStyle()
{
}

void FocusRingStyle::install()
{
    // Once: setting the style again would drop the one every widget holds.
    static QPointer<FocusRingStyle> installed;
    if (installed)
        return;
    installed = new FocusRingStyle;
    QApplication::setStyle(installed);
}

void FocusRingStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                                   const QWidget *widget) const
{
    if (element != PE_FrameFocusRect) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    // As the platform's style: only once the keyboard has moved the focus.
    if (!(option->state & State_KeyboardFocusChange))
        return;
    QRect rect = option->rect;
    // A row wider than its view (a table scrolled sideways) is ringed where it
    // shows, so every side of the ring is in sight. The view names no widget
    // here: the painter's own is the one drawn on.
    if (const auto *drawnOn = dynamic_cast<const QWidget *>(painter->device()))
        rect &= drawnOn->rect();
    drawRing(painter, rect);
}

void FocusRingStyle::drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                                 const QWidget *widget) const
{
    QProxyStyle::drawControl(element, option, painter, widget);
    const bool keyboardFocus =
        (option->state & State_HasFocus) && (option->state & State_KeyboardFocusChange);
    if (keyboardFocus && (element == CE_PushButton || element == CE_TabBarTab))
        drawRing(painter, option->rect);
}

void FocusRingStyle::drawRing(QPainter *painter, const QRect &rect)
{
    const double half = kRingWidth / 2.0;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->setPen(QPen(AppColors::color(AppColors::primaryBlue), kRingWidth));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(QRectF(rect).adjusted(half, half, -half, -half));
    painter->restore();
}
