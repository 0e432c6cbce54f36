#pragma once

// The window that tests open the app's pages in. Header-only: the support
// library does not link the App.

#include "core/navigation/router.h"
#include "routes/app_pages.h"

#include <QSize>
#include <QVBoxLayout>
#include <QWidget>

// Lays out root, sizes it when a size is given and attaches the app's route
// table to it; showing it is left to the test.
inline void attachAppRoutes(QWidget &root, QSize size = QSize())
{
    new QVBoxLayout(&root);
    if (size.isValid())
        root.resize(size);
    Router::instance().setRoutes(AppPages::pages());
    Router::instance().attach(&root);
}
