#pragma once

#include "presentation/widgets/sheets/titled_sheet.h"

#include <QPointer>

class AccountUsersMultiSelect;
class CustomButton;
class LinkedAccountsController;
class SystemTextField;

// The editor of one linked group: its name and member accounts. It follows
// the controller's editor state and closes after a successful save.
class LinkedGroupSheet : public TitledSheet
{
    Q_OBJECT
public:
    explicit LinkedGroupSheet(LinkedAccountsController *controller, QWidget *parent = nullptr);

    SystemTextField *nameField() const { return m_name; }
    AccountUsersMultiSelect *membersSelect() const { return m_members; }
    CustomButton *saveButton() const { return m_save; }

private:
    void render();

    QPointer<LinkedAccountsController> m_controller;
    SystemTextField *m_name;
    AccountUsersMultiSelect *m_members;
    CustomButton *m_save;
};
