/*
 * Builds the sheet that edits a linked group and keeps it in step with the controller. The name
 * field works on the controller's own text object, while member choices and Save go back through
 * callbacks. Each changed signal runs render(), which writes the controller's state into the
 * widgets; saved accepts the dialog.
 */
#include "presentation/pages/accounts/linked_accounts/linked_group_sheet.h"

#include "core/error_hooks.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/accounts/common/account_users_multi_select.h"
#include "presentation/pages/accounts/linked_accounts/linked_accounts_controller.h"
#include "presentation/widgets/custom_button.h"
#include "presentation/widgets/fields/system_text_field.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

LinkedGroupSheet::LinkedGroupSheet(LinkedAccountsController *controller, QWidget *parent)
    : TitledSheet(AppLocalizations::of().abAddLinkedGroup(), 0.5, parent)
    , m_controller(controller)
{
    setObjectName(QStringLiteral("linkedGroupSheet"));
    const AppLocalizations &loc = AppLocalizations::of();
    // The callbacks hold a guarded pointer, so a press after the controller is destroyed does
    // nothing.
    const QPointer<LinkedAccountsController> c = controller;
    m_name = new SystemTextField(loc.aboutName(), controller->nameCtrl());
    m_members = new AccountUsersMultiSelect(loc.abLinkedMembers(), [c](const QList<qint64> &ids) {
        if (c)
            c->setAccountIds(ids);
    });
    m_save = new CustomButton(ButtonType::greenFill, loc.homeSave(), [c] {
        if (c)
            fireAndForget(c->save());
    });
    m_save->setObjectName(QStringLiteral("linkedGroupSave"));
    content()->addWidget(m_name);
    content()->addWidget(m_members);
    content()->addWidget(m_save);
    content()->addStretch(1);
    connect(controller, &PageController::changed, this, &LinkedGroupSheet::render);
    connect(controller, &LinkedAccountsController::saved, this, &QDialog::accept);
    // Shows the state the controller already has, without waiting for its next signal.
    render();
    m_name->lineEdit()->setFocus();
}

void LinkedGroupSheet::render()
{
    LinkedAccountsController *c = m_controller;
    if (!c)
        return;
    const AppLocalizations &loc = AppLocalizations::of();
    // An editing id means a stored group, so one sheet serves both titles.
    titleLabel()->setText(c->editingId() ? loc.abEditLinkedGroup() : loc.abAddLinkedGroup());
    m_members->setValue(c->accounts(), c->accountIds());
    m_save->setBusy(c->saving());
}
