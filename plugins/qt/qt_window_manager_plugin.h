/*
 * Implements the window manager interface on one widget, given at construction and shared by all
 * the methods. Await waitUntilReadyToShow() before changing the window, since it creates the
 * native window if there is none.
 */
#pragma once

#include "../window_manager_plugin.h"

#include <QPointer>
#include <QWidget>

// Window control of the host's main window.
class QtWindowManagerPlugin : public WindowManagerPlugin
{
public:
    explicit QtWindowManagerPlugin(QWidget *window);

    QCoro::Task<void> ensureInitialized() override;
    QCoro::Task<void> waitUntilReadyToShow() override;

    bool isFullScreen() const override;
    void setFullScreen(bool on) override;
    bool isMaximized() const override;
    void maximize() override;
    void unmaximize() override;
    bool isMinimized() const override;
    void restore() override;

    QRect bounds() const override;
    void setBounds(const QRect &bounds) override;
    QSize size() const override;
    void setSize(const QSize &size) override;
    void setPosition(const QPoint &topLeft) override;
    void setMinimumSize(const QSize &size) override;
    void setMaximumSize(const QSize &size) override;

    void show() override;
    void focus() override;

private:
    // Not owned here; it can become null between any two calls, so new methods must test it too.
    QPointer<QWidget> m_window;
};
