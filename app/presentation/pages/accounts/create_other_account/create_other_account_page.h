/*
 * Declares the page that shows a CreateOtherAccountController's form, with accessors for the
 * controller and the widgets that the page fills or enables.
 */
#pragma once

#include "presentation/pages/accounts/common/account_editor_page.h"
#include "presentation/pages/accounts/create_other_account/create_other_account_controller.h"

// Declarations are enough here because the header only handles pointers to these widgets.
class LookupSelect;
class SystemTextField;

// The other accounts editor; its mode comes with the controller.
class CreateOtherAccountPage : public AccountEditorPage
{
    Q_OBJECT
public:
    explicit CreateOtherAccountPage(CreateOtherAccountController *controller, QWidget *parent = nullptr);

    CreateOtherAccountController *controller() const { return m_controller; }
    LookupSelect *subsidiarySelect() const { return m_subsidiary; }
    SystemTextField *profitField() const { return m_profit; }
    QPushButton *banksButton() const { return m_banks; }

protected:
    void renderFields() override;

private:
    // Becomes null when the controller is destroyed, which renderFields checks before it draws.
    QPointer<CreateOtherAccountController> m_controller;
    LookupSelect *m_subsidiary;
    SystemTextField *m_profit;
    QPushButton *m_banks;
};
