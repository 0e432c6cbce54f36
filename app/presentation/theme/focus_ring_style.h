#pragma once

#include <QProxyStyle>

// The application's style: the platform's, with the keyboard's focus frame
// of every control it draws (a plain button, a tab, a radio button, a table's
// row) as a solid ring in the focus colour that reads at 3:1 against the
// page and a chosen row. Shown where the style shows it: after the keyboard
// moved the focus, and on the row a table's keys are on. Plain buttons and
// tabs, which the platform's style marks only by a faint tint, get the ring
// too.
class FocusRingStyle : public QProxyStyle
{
    Q_OBJECT
public:
    FocusRingStyle();

    // The application's style from now on, once: a style sheet set on the
    // application wraps it and keeps it.
    static void install();

    static constexpr int kRingWidth = 2;

    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget = nullptr) const override;
    // The ring inside rect, drawn the same way by the kit's own painting.
    static void drawRing(QPainter *painter, const QRect &rect);
};
