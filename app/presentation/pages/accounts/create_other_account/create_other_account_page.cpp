/*
 * Builds the form for an "other" account and binds it to CreateOtherAccountController. The
 * constructor creates the widgets over the controller's text controllers, picks the title from the
 * mode and hands everything to build() of the base page. User choices go to the controller through
 * onSubChanged and openBanks; state comes back through renderFields, which refills the subsidiary
 * picker.
 */
#include "presentation/pages/accounts/create_other_account/create_other_account_page.h"

#include "core/error_hooks.h"
#include "l10n/app_localizations.h"
#include "presentation/shared/fields/lookup_select.h"
#include "presentation/theme/app_colors.h"
#include "presentation/widgets/fields/amount_validator.h"
#include "presentation/widgets/fields/ops_field_pair.h"
#include "presentation/widgets/fields/system_switch_tile.h"
#include "presentation/widgets/fields/system_text_field.h"
#include "presentation/widgets/page/ops_form_shell.h"
#include "presentation/widgets/page/permission_gate.h"

#include <QLineEdit>
#include <QPushButton>

// The controller must exist here, since its mode, text controllers and permission key are read
// directly. Only the callbacks made below allow for it being gone later.
CreateOtherAccountPage::CreateOtherAccountPage(CreateOtherAccountController *controller, QWidget *parent)
    : AccountEditorPage(controller, parent)
    , m_controller(controller)
{
    setObjectName(QStringLiteral("createOtherAccountPage"));
    const AppLocalizations &loc = AppLocalizations::of();
    const QPointer<CreateOtherAccountController> c = controller;
    // The picker can outlive the controller, so its callback holds a QPointer and drops a choice
    // that arrives after the controller is destroyed.
    m_subsidiary = new LookupSelect(loc.abSubsidiary() + QStringLiteral(" *"), [c](std::optional<qint64> key) {
        if (c)
            c->onSubChanged(key);
    }, SystemSearchSelectOptions{true, true});
    SystemTextField::Options number;
    number.keyboardType = SystemTextFieldKeyboard::number;
    // Keeps digits and sign in left-to-right order even when the interface language runs right to
    // left.
    number.textDirection = Qt::LeftToRight;
    m_profit = new SystemTextField(loc.abProfitPercent(), controller->profitCtrl(), number);
    // A QLineEdit doesn't own its validator; making the line edit its parent is what frees it.
    m_profit->lineEdit()->setValidator(new AmountValidator(m_profit->lineEdit(), true));
    const SystemTextField::Options code = SystemTextField::Options::code();
    auto *bank1 = new SystemTextField(loc.abBankAcc1(), controller->bankAcc1Ctrl(), code);
    auto *bank2 = new SystemTextField(loc.abBankAcc2(), controller->bankAcc2Ctrl(), code);

    m_banks = OpsFormShell::outlinedButton(loc.cuBankAccounts(), QStringLiteral("account_balance"),
                                           QStringLiteral("accountBanks"), AppColors::primaryBlue);
    // With the page as context object the connection ends when the page is destroyed; c covers the
    // controller going first.
    connect(m_banks, &QPushButton::clicked, this, [this, c] {
        if (c)
            fireAndForget(c->openBanks(window()));
    });
    QString title;
    switch (controller->mode()) {
    case OtherAccountMode::other: title = loc.homeCreateOtherAccount(); break;
    case OtherAccountMode::others: title = loc.homeCreateOtherAccounts(); break;
    case OtherAccountMode::employees: title = loc.homeCreateEmployees(); break;
    }
    // Runs last because it takes the finished title, fields and banks button. The button is handed
    // over inside a gate on the controller's permission key.
    build(title, loc.abOtherDetails(),
          {new OpsFieldPair(nameField(), m_subsidiary), new OpsFieldPair(m_profit, mobileField()), smsTile(),
           descriptionField(), new OpsFieldPair(bank1, bank2)},
          QStringLiteral("oa-ob-"),
          {new PermissionGate(controller->permissionKey(), QStringLiteral("bankAccounts"), m_banks)});
}

void CreateOtherAccountPage::renderFields()
{
    CreateOtherAccountController *c = m_controller;
    if (!c)
        return;
    // List and selection are passed together, so the shown choice follows the controller's key
    // after each render.
    m_subsidiary->setLookup(c->subsidiaries(), c->selectedSubKey());
    // The subsidiary of a saved account is fixed.
    m_subsidiary->setOptions(SystemSearchSelectOptions{c->isNew(), true});
}
