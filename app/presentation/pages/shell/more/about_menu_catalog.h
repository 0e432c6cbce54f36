#pragma once

#include "presentation/pages/shell/home/home_menu_catalog.h"

#include <QList>
#include <QString>

struct AboutMenuItem
{
    LocalizedText title;
    QString icon;
    QString route;
    bool destructive = false;
};

struct AboutMenuSection
{
    LocalizedText title;
    QList<AboutMenuItem> items;
};

// The about menu of the more tab; no entry is gated by a permission.
class AboutMenuCatalog
{
public:
    // Made anew on every call.
    static QList<AboutMenuSection> sections();
};
