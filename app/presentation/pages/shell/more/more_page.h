#pragma once

#include "presentation/pages/shell/common/menu_search_controller.h"

#include <QPointer>
#include <QString>
#include <QWidget>

class DashboardMenuView;

// The more tab's state: the menu search text.
class MorePageController : public MenuSearchController
{
    Q_OBJECT
public:
    using MenuSearchController::MenuSearchController;
};

// The more tab: the searchable about menu.
class MorePage : public QWidget
{
    Q_OBJECT
public:
    explicit MorePage(QWidget *parent = nullptr);

    DashboardMenuView *menuView() const { return m_view; }

private:
    void render();

    QPointer<MorePageController> m_controller;
    DashboardMenuView *m_view;
};
