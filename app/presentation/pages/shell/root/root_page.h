#pragma once

#include <QWidget>

class AppScaffold;
class CustomBottomNav;
class QHBoxLayout;
class QLabel;
class RootPageController;

// The native client's main screen: the title on top, the labelled tab bar
// down the leading side, the selected tab beside it.
class RootPage : public QWidget
{
    Q_OBJECT
public:
    explicit RootPage(RootPageController *controller, QWidget *parent = nullptr);

    AppScaffold *scaffold() const { return m_scaffold; }
    QLabel *titleLabel() const { return m_title; }
    CustomBottomNav *bottomNav() const { return m_nav; }
    // The page of the selected tab.
    QWidget *tabPage() const { return m_tab; }

private:
    void render();

    RootPageController *m_controller;
    AppScaffold *m_scaffold;
    QLabel *m_title;
    CustomBottomNav *m_nav;
    QHBoxLayout *m_row;
    QWidget *m_tab;
    int m_shownIndex = -1;
};
