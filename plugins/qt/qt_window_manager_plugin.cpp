/*
 * Carries out window commands on a widget through a guarded pointer that turns null when the
 * widget is destroyed. The methods that use the widget test that pointer first, so later calls do
 * nothing, or return false or an empty rectangle or size. State changes edit single flags and
 * leave the rest of the window state alone.
 */
#include "qt_window_manager_plugin.h"

#include <QCoroTimer>
#include <QTimer>
#include <QWindow>

QtWindowManagerPlugin::QtWindowManagerPlugin(QWidget *window)
    : m_window(window)
{
}

QCoro::Task<void> QtWindowManagerPlugin::ensureInitialized()
{
    co_return;
}

QCoro::Task<void> QtWindowManagerPlugin::waitUntilReadyToShow()
{
    if (m_window && !m_window->windowHandle())
        m_window->winId(); // creates the native window
    // Let the event loop settle once before the window is changed.
    QTimer timer;
    timer.setSingleShot(true);
    timer.start(0);
    // The timer lives in the coroutine frame, so it survives the suspension. The widget may be
    // gone on resuming; nothing after this touches it.
    co_await timer;
}

bool QtWindowManagerPlugin::isFullScreen() const { return m_window && m_window->isFullScreen(); }

void QtWindowManagerPlugin::setFullScreen(bool on)
{
    if (!m_window)
        return;
    // Only the full screen flag changes, so a maximized window comes back maximized afterwards.
    m_window->setWindowState(on ? (m_window->windowState() | Qt::WindowFullScreen)
                                : (m_window->windowState() & ~Qt::WindowFullScreen));
}

bool QtWindowManagerPlugin::isMaximized() const { return m_window && m_window->isMaximized(); }

void QtWindowManagerPlugin::maximize()
{
    if (m_window)
        m_window->setWindowState((m_window->windowState() & ~Qt::WindowMinimized) | Qt::WindowMaximized);
}

void QtWindowManagerPlugin::unmaximize()
{
    if (m_window)
        m_window->setWindowState(m_window->windowState() & ~Qt::WindowMaximized);
}

bool QtWindowManagerPlugin::isMinimized() const { return m_window && m_window->isMinimized(); }

void QtWindowManagerPlugin::restore()
{
    if (m_window)
        m_window->setWindowState(m_window->windowState() & ~Qt::WindowMinimized);
}

QRect QtWindowManagerPlugin::bounds() const { return m_window ? m_window->geometry() : QRect(); }

void QtWindowManagerPlugin::setBounds(const QRect &bounds)
{
    if (m_window)
        m_window->setGeometry(bounds);
}

QSize QtWindowManagerPlugin::size() const { return m_window ? m_window->size() : QSize(); }

void QtWindowManagerPlugin::setSize(const QSize &size)
{
    if (m_window)
        m_window->resize(size);
}

void QtWindowManagerPlugin::setPosition(const QPoint &topLeft)
{
    if (m_window)
        m_window->move(topLeft);
}

void QtWindowManagerPlugin::setMinimumSize(const QSize &size)
{
    if (m_window)
        m_window->setMinimumSize(size);
}

void QtWindowManagerPlugin::setMaximumSize(const QSize &size)
{
    if (m_window)
        m_window->setMaximumSize(size.isValid() ? size : QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
}

void QtWindowManagerPlugin::show()
{
    if (!m_window)
        return;
    // show() alone would leave a minimized window minimized.
    if (m_window->isMinimized())
        restore();
    m_window->show();
    m_window->raise();
}

void QtWindowManagerPlugin::focus()
{
    if (m_window)
        m_window->activateWindow();
}
