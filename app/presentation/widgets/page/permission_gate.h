#pragma once

#include <QWidget>

#include <functional>

// Shows, dims or hides its child by the user's permission level for an
// action on a resource: 2 hidden, 1 dimmed and inert, anything else as is.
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

    // The level lookup; the permission service of the container by default.
    using LevelLookup = std::function<int(const QString &resource, const QString &action)>;
    static void setLevelLookup(LevelLookup lookup);
    static int levelOf(const QString &resource, const QString &action);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QString m_resource;
    QString m_action;
    QWidget *m_child;
    int m_level = 0;
};

// True exactly when the level is 0: for actions without a gated control.
bool permissionAllows(const QString &resource, const QString &action);
