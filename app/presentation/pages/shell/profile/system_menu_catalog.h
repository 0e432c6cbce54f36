#pragma once

#include "presentation/pages/shell/home/home_menu_catalog.h"

#include <QList>
#include <QString>

#include <optional>

class PermissionService;

// What a tap on a system menu entry does.
enum class SystemMenuKind { route, language, calendar, logout };

QString toString(SystemMenuKind kind);

struct SystemMenuItem
{
    LocalizedText title;
    QString icon;
    std::optional<QString> permissionKey;
    std::optional<QString> route;
    SystemMenuKind kind = SystemMenuKind::route;
};

struct SystemMenuSection
{
    QString id;
    LocalizedText title;
    QList<SystemMenuItem> items;
};

// The fixed table of the profile tab's menu.
class SystemMenuCatalog
{
public:
    // Made anew on every call.
    static QList<SystemMenuSection> allSections();
    // Level 2 for "menu" hides an entry; a section left empty goes.
    static QList<SystemMenuSection> filtered(const PermissionService &permissions);
};
