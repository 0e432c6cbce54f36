/*
 * Tries the action's permission, then the menu's when a key is given, and reports a refusal
 * itself, so callers need add no message.
 */
#include "presentation/pages/system/common/system_write_gate.h"

#include "presentation/widgets/overlays/show_forbidden_snack.h"
#include "presentation/widgets/page/permission_gate.h"

bool systemWriteAllowed(const QString &resource, const QString &action, const std::optional<QString> &menuKey)
{
    if (permissionAllows(resource, action))
        return true;
    if (menuKey && permissionAllows(*menuKey, QStringLiteral("menu")))
        return true;
    showForbiddenSnack();
    return false;
}
