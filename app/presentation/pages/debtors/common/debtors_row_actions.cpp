/*
 * Defines the actions a user can take on a selected account and renders the same list in two
 * forms, as card buttons and as action bar chips. The action id ties everything together: it is
 * looked up as a permission, given back on a tap and built into the chip's object name. Buttons
 * have their permission level resolved here, while chips only carry the resource and action in
 * their options.
 */
#include "presentation/pages/debtors/common/debtors_row_actions.h"

#include "l10n/app_localizations.h"
#include "presentation/shared/fields/action_chip.h"
#include "presentation/widgets/app_icons.h"
#include "presentation/widgets/page/permission_gate.h"

QList<DebtorsRowAction> debtorsRowActions(bool withOk)
{
    const AppLocalizations &t = AppLocalizations::of();
    QList<DebtorsRowAction> actions{
        {QStringLiteral("details"), t.dcDetails(), QStringLiteral("edit")},
        {QStringLiteral("accountBalance"), t.dcAccountBalance(), QStringLiteral("account_balance")},
        {QStringLiteral("statement"), t.statement(), QStringLiteral("list")},
    };
    // The last two values are the danger and success flags, which set the colours further on: OK
    // is a success, Not OK a danger.
    if (withOk) {
        actions.append({QStringLiteral("ok"), t.dcOk(), QStringLiteral("check"), false, true});
        actions.append({QStringLiteral("not-ok"), t.dcNotOk(), QStringLiteral("close"), true, false});
    }
    return actions;
}

QList<RecordCardButton> debtorsRowButtons(const QString &resource, const QList<DebtorsRowAction> &actions)
{
    QList<RecordCardButton> buttons;
    for (const DebtorsRowAction &action : actions) {
        // The level is read when the list is built, so buttons already made do not follow a later
        // permission change.
        const int level = PermissionGate::levelOf(resource, action.id);
        if (level == 2)
            continue;
        RecordCardButton button;
        button.id = action.id;
        button.icon = action.icon;
        button.tooltip = action.label;
        button.enabled = level != 1;
        // Danger is tested first, so an action with both flags set would show as negative.
        button.tone = action.danger ? CardTone::negative : action.success ? CardTone::positive : CardTone::info;
        buttons.append(button);
    }
    return buttons;
}

namespace {
ActionChip *debtorsChipOf(const QString &id, const QString &label, const QString &icon,
                                 const std::function<void(const QString &)> &onTap, ActionChipOptions options)
{
    options.compact = true;
    // The callback and the id are captured by value, so the chip does not depend on the caller's
    // arguments staying alive.
    auto *chip = new ActionChip(label, AppIcons::icon(icon), [onTap, id] { onTap(id); }, options);
    // Pages find a chip again by this prefix and the action id, as in "debtorsChip_print", so the
    // two must change together.
    chip->setObjectName(QStringLiteral("debtorsChip_") + id);
    return chip;
}
} // namespace

QList<ActionChip *> debtorsActionChips(const QString &resource, const QList<DebtorsRowAction> &actions,
                                              const std::function<void(const QString &)> &onTap)
{
    QList<ActionChip *> chips;
    for (const DebtorsRowAction &action : actions) {
        ActionChipOptions options;
        options.resource = resource;
        options.action = action.id;
        options.danger = action.danger;
        options.success = action.success;
        chips.append(debtorsChipOf(action.id, action.label, action.icon, onTap, options));
    }
    return chips;
}

QList<ActionChip *> debtorsOutputChips(const std::function<void(const QString &)> &onTap)
{
    const AppLocalizations &t = AppLocalizations::of();
    // The empty options name no resource or action, which leaves these two chips outside the
    // permission lookup.
    return {debtorsChipOf(QStringLiteral("print"), t.plPrint(), QStringLiteral("print"), onTap, {}),
            debtorsChipOf(QStringLiteral("export"), t.dcExportExcel(), QStringLiteral("download"), onTap, {})};
}
