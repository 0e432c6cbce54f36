#pragma once

#include "core/session/auth_models.h"

#include <QStringList>
#include <QVariantMap>

#include <optional>

// What the signed-in user may do with a resource, from the profile's
// permissions: level 0 (or no entry) allowed, 1 shown disabled, 2 hidden.
class PermissionService
{
public:
    QVariantMap permissions;
    UserSettingsDto settings;
    std::optional<UserProfileDto> profile;

    int getPermission(const QString &key, const QString &action) const;
    bool can(const QString &key, const QString &action) const { return getPermission(key, action) == 0; }
    bool canSeeMenu(const QString &key) const { return getPermission(key, QStringLiteral("menu")) != 2; }
    bool isMenuDisabled(const QString &key) const { return getPermission(key, QStringLiteral("menu")) == 1; }

    void applyProfile(const UserProfileDto &value);
    void clear();

    static QStringList _actionCandidates(const QString &action);
};
