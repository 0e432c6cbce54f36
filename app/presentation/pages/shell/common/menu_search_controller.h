#pragma once

#include "core/navigation/page_controller.h"

#include <QString>

// A tab controller whose state includes the menu search text.
class MenuSearchController : public PageController
{
    Q_OBJECT
public:
    using PageController::PageController;

    const QString &searchText() const { return m_searchText; }
    void setSearchText(const QString &text)
    {
        if (text == m_searchText)
            return;
        m_searchText = text;
        emit changed();
    }

private:
    QString m_searchText;
};
