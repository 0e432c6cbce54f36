#pragma once

#include <QFrame>

#include <functional>

class QLabel;

// A menu card of the operation hubs: title and a trailing icon, given by its
// glyph name.
class SystemTile : public QFrame
{
    Q_OBJECT
public:
    SystemTile(const QString &title, const QString &trailingIcon, std::function<void()> onTap,
               bool enabled = true, QWidget *parent = nullptr);

    QString glyph() const { return m_glyph; }
    QLabel *iconLabel() const { return m_icon; }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    std::function<void()> m_onTap;
    bool m_tileEnabled;
    QString m_glyph;
    QLabel *m_icon;
};
