#pragma once

#include <QWidget>

class AppScaffold;
class CustomBottomNav;
class QLabel;
class RootPageController;

// The native client's main screen: the selected tab under its title, the tab bar below.
class RootPage : public QWidget
{
    Q_OBJECT
public:
    explicit RootPage(RootPageController *controller, QWidget *parent = nullptr);

    AppScaffold *scaffold() const { return m_scaffold; }
    QLabel *titleLabel() const { return m_title; }
    CustomBottomNav *bottomNav() const { return m_nav; }

private:
    void render();

    RootPageController *m_controller;
    AppScaffold *m_scaffold;
    QLabel *m_title;
    CustomBottomNav *m_nav;
    int m_shownIndex = -1;
};
