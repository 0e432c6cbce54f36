#pragma once

#include <QFrame>
#include <QList>

class RootPageController;
class QToolButton;

// The root page's bar of three tab icons; the selected one at full opacity.
class CustomBottomNav : public QFrame
{
    Q_OBJECT
public:
    explicit CustomBottomNav(QWidget *parent = nullptr);

    QToolButton *item(int index) const { return m_items.value(index); }

private:
    QToolButton *_buildNavItem(const QIcon &icon, int index);
    void render();

    RootPageController *m_controller;
    QList<QToolButton *> m_items;
};
