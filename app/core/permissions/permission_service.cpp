/*
 * Answers permission queries from a two-level map, resource key to action to number, which
 * applyProfile() copies from the profile and clear() empties. A lookup tries the action as given,
 * then its other spelling, kebab or camel.
 */
#include "core/permissions/permission_service.h"

#include <cmath>

int PermissionService::getPermission(const QString &key, const QString &action) const
{
    const QVariant entry = permissions.value(key);
    if (entry.typeId() != QMetaType::QVariantMap)
        return 0;
    const QVariantMap actions = entry.toMap();
    for (const QString &candidate : _actionCandidates(action)) {
        const auto it = actions.constFind(candidate);
        // The first spelling present decides, even if its value is no number and so counts as 0. A
        // fraction is cut off: 1.9 gives 1.
        if (it != actions.constEnd())
            return json_read::isNumber(*it) ? int(std::trunc(it->toDouble())) : 0;
    }
    return 0;
}

void PermissionService::applyProfile(const UserProfileDto &value)
{
    profile = value;
    permissions = value.permissions;
    settings = value.settings;
}

void PermissionService::clear()
{
    permissions.clear();
    settings = UserSettingsDto();
    profile.reset();
}

QStringList PermissionService::_actionCandidates(const QString &action)
{
    QStringList out{action};
    if (action.contains(QLatin1Char('-'))) {
        const QStringList parts = action.split(QLatin1Char('-'));
        bool anyEmpty = false;
        for (const QString &p : parts)
            anyEmpty = anyEmpty || p.isEmpty();
        // "cash-in-out" adds "cashInOut"; an empty part, as in "a--b", adds nothing.
        if (parts.size() >= 2 && !anyEmpty) {
            QString camel = parts.first();
            for (int i = 1; i < parts.size(); ++i)
                camel += parts[i].left(1).toUpper() + parts[i].mid(1);
            out << camel;
        }
        return out;
    }
    // "cashIn" adds "cash-in"; a leading capital gets a dash too, so "Edit" adds "-edit".
    QString kebab;
    kebab.reserve(action.size() + 4);
    for (const QChar c : action) {
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) {
            kebab += QLatin1Char('-');
            kebab += c.toLower();
        } else {
            kebab += c;
        }
    }
    if (kebab != action)
        out << kebab;
    return out;
}
