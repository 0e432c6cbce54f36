#pragma once

#include "presentation/pages/shell/common/menu_search_controller.h"

// The home tab's state: the menu search text.
class HomePageController : public MenuSearchController
{
    Q_OBJECT
public:
    using MenuSearchController::MenuSearchController;
};
