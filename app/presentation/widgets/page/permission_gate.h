#pragma once

#include <QWidget>

#include <functional>

// Shows, dims or hides its child by the user's permission level for an
// action on a resource: 2 hidden, 1 dimmed, anything else as is. At 1 and 2
// the child is inert: no click, key, shortcut, default-button Enter or
// FrameShortcuts press reaches it, though it stays enabled (a disabled look
// would stack on the dimming, and the page's busy flags could enable it again).
class PermissionGate : public QWidget
{
    Q_OBJECT
public:
    PermissionGate(const QString &resource, const QString &action, QWidget *child,
                   QWidget *parent = nullptr);

    // Asks for the level again (the page rebuilds after a profile change).
    void refresh();
    int level() const { return m_level; }
    QWidget *child() const { return m_child; }
    // The level keeps the child from acting (hidden or dimmed).
    bool blocks() const { return m_level == 1 || m_level == 2; }
    // False when a gate around widget (or widget itself) blocks: the test
    // every path that presses a control in code goes through.
    static bool allows(const QWidget *widget);

    // The level lookup; the permission service of the container by default.
    using LevelLookup = std::function<int(const QString &resource, const QString &action)>;
    static void setLevelLookup(LevelLookup lookup);
    static int levelOf(const QString &resource, const QString &action);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void guard(QWidget *widget, bool on);

    QString m_resource;
    QString m_action;
    QWidget *m_child;
    int m_level = 0;
};

// True exactly when the level is 0: for actions without a gated control.
bool permissionAllows(const QString &resource, const QString &action);
