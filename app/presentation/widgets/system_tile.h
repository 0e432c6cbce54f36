#pragma once

#include <QFrame>

#include <functional>

class QLabel;

// A menu card of the operation hubs: title and a trailing icon.
class SystemTile : public QFrame
{
    Q_OBJECT
public:
    SystemTile(const QString &title, const QString &trailingIcon, std::function<void()> onTap,
               bool enabled = true, QWidget *parent = nullptr);

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    std::function<void()> m_onTap;
    bool m_tileEnabled;
};
