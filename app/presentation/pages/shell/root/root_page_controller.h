#pragma once

#include "core/enum/bottom_navigation_type.h"
#include "core/navigation/page_controller.h"

#include <QList>
#include <QPair>
#include <QString>

#include <functional>

class QWidget;

// The root page's state: the selected tab and the app-bar title.
class RootPageController : public PageController
{
    Q_OBJECT
public:
    using PageFactory = std::function<QWidget *()>;

    explicit RootPageController(QObject *parent = nullptr);

    // Loads the user's profile at once, so the permissions filter the menus
    // from the first view.
    void onInit() override;

    int currentIndex() const { return m_currentIndex; }
    const QString &appBarTitle() const { return m_appBarTitle; }

    void selectPage(int index);
    void setAppBarTitle(const QString &title);
    // The tab pages in tabIndex order; position i builds the page of the tab
    // whose tabIndex is i.
    const QList<QPair<BottomNavigationType, PageFactory>> &bottomNavigationMap();
    void _clearMenuSearches();

private:
    int m_currentIndex = 1;
    QString m_appBarTitle;
    QList<QPair<BottomNavigationType, PageFactory>> m_bottomNavigationMap;
};
