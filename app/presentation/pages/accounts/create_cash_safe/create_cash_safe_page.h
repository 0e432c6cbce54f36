/*
 * Declares the editor page that adds a user select to the fields of AccountEditorPage.
 */
#pragma once

#include "presentation/pages/accounts/common/account_editor_page.h"
#include "presentation/pages/accounts/create_cash_safe/create_cash_safe_controller.h"

class AccountUsersMultiSelect;

// The fund box and cash box editor; its kind comes with the controller.
class CreateCashSafePage : public AccountEditorPage
{
    Q_OBJECT
public:
    explicit CreateCashSafePage(CreateCashSafeController *controller, QWidget *parent = nullptr);

    CreateCashSafeController *controller() const { return m_controller; }
    AccountUsersMultiSelect *usersSelect() const { return m_users; }

protected:
    // Copies the users and the chosen ids from the controller into the select.
    void renderFields() override;

private:
    // Does not own the controller and reads as null once it is destroyed.
    QPointer<CreateCashSafeController> m_controller;
    AccountUsersMultiSelect *m_users;
};
