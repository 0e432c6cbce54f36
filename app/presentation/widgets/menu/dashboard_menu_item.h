/*
 * Plain value types for a menu: titled sections, each holding an ordered list of entries.
 */
#pragma once

#include <QList>
#include <QString>

#include <functional>

struct DashboardMenuItem
{
    QString title;
    QString icon;
    std::function<void()> onTap;
    bool enabled = true;
    bool destructive = false;
};

struct DashboardMenuSection
{
    QString title;
    QList<DashboardMenuItem> items;
};
