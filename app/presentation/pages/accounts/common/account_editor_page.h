#pragma once

#include "presentation/pages/accounts/common/account_editor_controller.h"

#include <QPointer>
#include <QWidget>

class AccountEditorActions;
class AccountOfficeCard;
class CustomerOpeningBalanceRailSlot;
class QLabel;
class QStackedWidget;
class SystemErrorBody;
class SystemSwitchTile;
class SystemTextField;

// The frame of the account-box editors: the summary card, the kind's section
// of fields beside the opening-balance rail, the error line, and the actions
// in the toolbar (save, new, delete, the kind's own, balance and statement).
// A kind builds its fields (the shared ones from here) and hands them to build.
class AccountEditorPage : public QWidget
{
    Q_OBJECT
public:
    AccountEditorController *editorController() const { return m_controller; }
    QString title() const;

    QStackedWidget *stack() const { return m_stack; }
    SystemErrorBody *errorBody() const { return m_errorBody; }
    QWidget *editor() const { return m_editor; }
    AccountOfficeCard *officeCard() const { return m_card; }
    SystemTextField *nameField() const { return m_nameField; }
    SystemTextField *mobileField() const { return m_mobileField; }
    SystemSwitchTile *smsTile() const { return m_smsTile; }
    SystemTextField *descriptionField() const { return m_descField; }
    CustomerOpeningBalanceRailSlot *railSlot() const { return m_rail; }
    QLabel *errorLabel() const { return m_error; }
    AccountEditorActions *actions() const { return m_actions; }

protected:
    explicit AccountEditorPage(AccountEditorController *controller, QWidget *parent = nullptr);

    // Lays the page out; extraActions stand before "New" in the toolbar.
    void build(const QString &title, const QString &sectionTitle, const QList<QWidget *> &fields,
               const QString &railPrefix, const QList<QWidget *> &extraActions = {});
    // A kind's own fields follow the controller here.
    virtual void renderFields() {}

private:
    void render();

    QPointer<AccountEditorController> m_controller;
    QLabel *m_title = nullptr;
    QStackedWidget *m_stack = nullptr;
    SystemErrorBody *m_errorBody = nullptr;
    QWidget *m_editor = nullptr;
    QWidget *m_formContent = nullptr;
    AccountOfficeCard *m_card = nullptr;
    SystemTextField *m_nameField = nullptr;
    SystemTextField *m_mobileField = nullptr;
    SystemSwitchTile *m_smsTile = nullptr;
    SystemTextField *m_descField = nullptr;
    CustomerOpeningBalanceRailSlot *m_rail = nullptr;
    QLabel *m_error = nullptr;
    AccountEditorActions *m_actions = nullptr;
    bool m_focused = false;
};
