/*
 * Splits the tab into a controller that keeps the search text and announces its changes, and a
 * widget that pairs that controller with a menu view.
 */
#pragma once

#include "core/navigation/page_controller.h"

#include <QPointer>
#include <QString>
#include <QWidget>

class DashboardMenuView;

// The more tab's state: the menu search text.
class MorePageController : public PageController
{
    Q_OBJECT
public:
    using PageController::PageController;

    const QString &searchText() const { return m_searchText; }
    void setSearchText(const QString &text)
    {
        // Setting the same text again emits nothing, so listeners hear of real changes only.
        if (text == m_searchText)
            return;
        m_searchText = text;
        emit changed();
    }

private:
    QString m_searchText;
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

    // Turns null by itself if the controller is destroyed before the page.
    QPointer<MorePageController> m_controller;
    DashboardMenuView *m_view;
};
