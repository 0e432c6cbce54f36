/*
 * Builds an account editor's row of buttons and keeps it in step with the controller. The
 * constructor creates the widgets once and wires each click to a controller method; save and
 * delete are coroutines started without waiting for them. Their progress comes back through
 * render(), which reads the controller's flags and keeps no copy of them. Nothing here connects
 * render() to a signal, so the owner has to call it after each change.
 */
#include "presentation/pages/accounts/common/account_editor_actions.h"

#include "core/error_hooks.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/accounts/common/account_editor_controller.h"
#include "presentation/shared/record/record_save_offer.h"
#include "presentation/theme/app_colors.h"
#include "presentation/widgets/custom_button.h"
#include "presentation/widgets/overlays/activity_indicator.h"
#include "presentation/widgets/page/ops_form_shell.h"
#include "presentation/widgets/page/permission_gate.h"

#include <QHBoxLayout>
#include <QPushButton>

AccountEditorActions::AccountEditorActions(AccountEditorController *controller, const QString &namePrefix,
                                           const QList<QWidget *> &extraActions, bool gateNew, QWidget *parent)
    : QWidget(parent)
    , m_controller(controller)
{
    const AppLocalizations &loc = AppLocalizations::of();
    // The click handlers hold this guarded pointer, not the raw one, so a click after the
    // controller is gone does nothing.
    const QPointer<AccountEditorController> c = controller;
    const QString key = controller->permissionKey();
    // Taking namePrefix by reference is enough because the lambda is used only while the
    // constructor runs.
    const auto button = [&namePrefix](const QString &text, const QString &icon, const QString &name, QRgb color) {
        return OpsFormShell::outlinedButton(text, icon, namePrefix + name, color);
    };

    m_save = new CustomButton(ButtonType::greenFill, loc.homeSave(), [c] {
        if (c)
            fireAndForget(c->save());
    });
    m_save->setObjectName(namePrefix + QStringLiteral("Save"));
    OpsFormShell::fitToToolbar(m_save);
    m_new = button(loc.remNew(), QStringLiteral("add"), QStringLiteral("New"), AppColors::primaryBlue);
    connect(m_new, &QPushButton::clicked, this, [c] {
        if (c)
            c->resetNew();
    });
    m_delete = button(loc.sysDelete(), QStringLiteral("delete"), QStringLiteral("Delete"), AppColors::red);
    connect(m_delete, &QPushButton::clicked, this, [c] {
        if (c)
            fireAndForget(c->deleteRecord());
    });
    m_deleteSpinner = new ActivityIndicator(10);
    m_balance = button(loc.dcAccountBalance(), QStringLiteral("account_balance_wallet"), QStringLiteral("Balance"),
                       AppColors::primaryBlue);
    connect(m_balance, &QPushButton::clicked, this, [c] {
        if (c)
            c->openBalance();
    });
    m_statement = button(loc.statement(), QStringLiteral("receipt_long"), QStringLiteral("Statement"),
                         AppColors::primaryBlue);
    connect(m_statement, &QPushButton::clicked, this, [c] {
        if (c)
            c->openStatement();
    });
    // Balance and Statement share one row widget, so render() shows or hides both with a single
    // call.
    m_savedActions = OpsFormShell::actionRow({m_balance, m_statement});
    m_readOnlyHint = recordReadOnlyHint();
    followRecordSave(controller, m_save->button(), m_readOnlyHint);

    QList<QWidget *> items{m_savedActions};
    items << extraActions;
    // The cast gives both arms of the conditional the type QWidget*; PermissionGate* and
    // QPushButton* would not convert to each other.
    items << (gateNew ? new PermissionGate(key, QStringLiteral("create"), m_new) : static_cast<QWidget *>(m_new))
          << new PermissionGate(key, QStringLiteral("delete"), OpsFormShell::actionRow({m_delete, m_deleteSpinner}))
          << m_readOnlyHint << new PermissionGate(key, QStringLiteral("create"), m_save);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(OpsFormShell::actionRow(items));
}

void AccountEditorActions::render()
{
    AccountEditorController *c = m_controller;
    if (!c)
        return;
    const bool isNew = c->isNew();
    m_save->setBusy(c->saving());
    // The spinner takes Delete's place while a delete runs. New is locked during a save too, as it
    // would empty the form while the request is still under way.
    m_delete->setVisible(!c->deleting());
    m_delete->setEnabled(!isNew);
    m_new->setEnabled(!c->saving() && !c->deleting());
    m_deleteSpinner->setVisible(c->deleting());
    m_savedActions->setVisible(!isNew);
}
