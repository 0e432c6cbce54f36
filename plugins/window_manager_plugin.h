/*
 * Abstract interface for driving the main window: two awaitable start-up steps, then plain calls
 * that query or change its state, geometry and visibility. Callers depend on this alone, not on a
 * widget type.
 */
#pragma once

#include "plugin.h"

#include <QCoro/QCoroTask>
#include <QRect>
#include <QSize>

// Desktop window control of the main window. Sizes are logical pixels.
class WindowManagerPlugin : public Plugin
{
    NORVALT_PLUGIN(WindowManagerPlugin)
public:
    virtual QCoro::Task<void> ensureInitialized() = 0;
    virtual QCoro::Task<void> waitUntilReadyToShow() = 0;

    virtual bool isFullScreen() const = 0;
    virtual void setFullScreen(bool on) = 0;
    virtual bool isMaximized() const = 0;
    virtual void maximize() = 0;
    virtual void unmaximize() = 0;
    virtual bool isMinimized() const = 0;
    // Undoes minimizing, not maximizing, which has unmaximize().
    virtual void restore() = 0;

    virtual QRect bounds() const = 0;
    virtual void setBounds(const QRect &bounds) = 0;
    virtual QSize size() const = 0;
    virtual void setSize(const QSize &size) = 0;
    virtual void setPosition(const QPoint &topLeft) = 0;
    virtual void setMinimumSize(const QSize &size) = 0;
    // An invalid size means no maximum.
    virtual void setMaximumSize(const QSize &size) = 0;

    virtual void show() = 0;
    // Separate from show(), so a window can be shown without asking for keyboard focus.
    virtual void focus() = 0;
};
