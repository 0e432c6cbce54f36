#pragma once

#include <QList>
#include <QString>

#include <functional>
#include <optional>

class AppLocalizations;
class PermissionService;

// A title that follows the language in force.
using LocalizedText = std::function<QString(const AppLocalizations &)>;

// The text of one key, read in the language in force when asked.
template<typename L = AppLocalizations>
LocalizedText localizedText(QString (L::*key)() const)
{
    return [key](const L &l10n) { return (l10n.*key)(); };
}

struct HomeMenuItem
{
    LocalizedText title;
    QString icon;
    QString route;
    // Looked up with the action "menu"; none means always shown and enabled.
    std::optional<QString> permissionKey;
};

struct HomeMenuSection
{
    QString id;
    LocalizedText title;
    QList<HomeMenuItem> items;
};

// The fixed table of the home menu.
class HomeMenuCatalog
{
public:
    // Made anew on every call.
    static QList<HomeMenuSection> allSections();
    // The entries the user may see: level 2 for "menu" hides an entry, and a
    // section left empty goes.
    static QList<HomeMenuSection> filtered(const PermissionService &permissions);
};
