#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

class AccountEditorController;
class CustomButton;
class QLabel;
class QPushButton;

// The toolbar of an account editor: balance and statement once the record is
// saved, the kind's own actions, New, Delete with its spinner and Save, the
// last two behind the editor's permissions. The buttons' object names start
// with the given prefix ("account": accountSave, accountNew, ...).
class AccountEditorActions : public QWidget
{
    Q_OBJECT
public:
    // gateNew: New, like Save, asks for the "create" permission.
    AccountEditorActions(AccountEditorController *controller, const QString &namePrefix,
                         const QList<QWidget *> &extraActions, bool gateNew, QWidget *parent = nullptr);

    // Follows the controller's record and its running save or delete.
    void render();

    CustomButton *saveButton() const { return m_save; }
    QPushButton *newButton() const { return m_new; }
    QPushButton *deleteButton() const { return m_delete; }
    QPushButton *balanceButton() const { return m_balance; }
    QPushButton *statementButton() const { return m_statement; }
    QLabel *readOnlyHint() const { return m_readOnlyHint; }

private:
    QPointer<AccountEditorController> m_controller;
    CustomButton *m_save;
    QPushButton *m_new;
    QPushButton *m_delete;
    QWidget *m_deleteSpinner;
    QWidget *m_savedActions;
    QPushButton *m_balance;
    QPushButton *m_statement;
    QLabel *m_readOnlyHint;
};
