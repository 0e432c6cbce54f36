/*
 * Arranges the editor's fields by the controller's kind and ties the user select to the
 * controller. A confirmed pick goes to setUserIds, and renderFields brings the controller's users
 * and ids back into the select, so the controller holds the selection that counts. The kind is
 * read once, in the constructor.
 */
#include "presentation/pages/accounts/create_cash_safe/create_cash_safe_page.h"

#include "l10n/app_localizations.h"
#include "presentation/pages/accounts/common/account_users_multi_select.h"
#include "presentation/widgets/fields/ops_field_pair.h"
#include "presentation/widgets/fields/system_switch_tile.h"
#include "presentation/widgets/fields/system_text_field.h"

CreateCashSafePage::CreateCashSafePage(CreateCashSafeController *controller, QWidget *parent)
    : AccountEditorPage(controller, parent)
    , m_controller(controller)
{
    setObjectName(QStringLiteral("createCashSafePage"));
    const AppLocalizations &loc = AppLocalizations::of();
    // The callback captures this guarded pointer, so a pick does nothing after the controller is
    // destroyed.
    const QPointer<CreateCashSafeController> c = controller;
    const bool fundBox = controller->kind() == CashSafeKind::fundBox;
    m_users = new AccountUsersMultiSelect(loc.abManagers(), [c](const QList<qint64> &ids) {
        if (c)
            c->setUserIds(ids);
    }, true);
    QList<QWidget *> fields{new OpsFieldPair(nameField(), m_users)};
    if (fundBox)
        fields << new OpsFieldPair(mobileField(), smsTile());
    fields << descriptionField();
    build(fundBox ? loc.homeCreateFundBox() : loc.homeCreateLiquidity(),
          fundBox ? loc.abFundBoxDetails() : loc.abLiquidityDetails(), fields, QStringLiteral("cs-ob-"));
    // The fields a cash box does not show are not laid out anywhere.
    if (!fundBox) {
        // The page becomes their parent and deletes them with itself; hiding keeps them from being
        // drawn over it without a layout.
        mobileField()->setParent(this);
        mobileField()->hide();
        smsTile()->setParent(this);
        smsTile()->hide();
    }
}

void CreateCashSafePage::renderFields()
{
    if (m_controller)
        m_users->setValue(m_controller->users(), m_controller->userIds());
}
