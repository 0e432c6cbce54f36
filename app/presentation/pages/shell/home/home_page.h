#pragma once

#include <QPointer>
#include <QWidget>

struct HomeMenuItem;
class DashboardMenuView;
class HomePageController;

// The home tab: the permission-filtered, searchable home menu.
class HomePage : public QWidget
{
    Q_OBJECT
public:
    explicit HomePage(HomePageController *controller, QWidget *parent = nullptr);

    DashboardMenuView *menuView() const { return m_view; }

    // Opens the entry's page; a failure is logged and shown, the tab stays as it was.
    static void _openMenuItem(const HomeMenuItem &item);

private:
    void render();

    QPointer<HomePageController> m_controller;
    DashboardMenuView *m_view = nullptr;
};
