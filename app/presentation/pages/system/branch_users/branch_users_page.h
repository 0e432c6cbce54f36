/*
 * Declares a page widget that works through one controller and keeps pointers to the controls it
 * is made of. The controller pointer is guarded and the control pointers are plain ones that start
 * as null. Callers reach the controls through const accessors, which hand out the pointers
 * themselves, so whoever holds one can still change the control behind it.
 */
#pragma once

#include <QPointer>
#include <QWidget>

#include <optional>

class BranchUsersController;
class CustomButton;
class QLabel;
class QPushButton;
class RecordCardsModel;
class RecordListArea;
class SystemListToolbar;
class SystemPageScaffold;
class SystemSearchSelect;
class SystemStateStack;

// The firm's users by branch: the actions and the count in a toolbar, the
// branch filter and the assignment below it, the users as a table (cards
// in a narrow window).
class BranchUsersPage : public QWidget
{
    Q_OBJECT
public:
    // An inline static is one object shared by every source that includes this header, so no
    // separate definition is needed.
    static inline const QString editButton = QStringLiteral("edit");
    // This name is taken by the text constant, so the button itself is reached through
    // permissionsButtonWidget().
    static inline const QString permissionsButton = QStringLiteral("permissions");

    explicit BranchUsersPage(BranchUsersController *controller, QWidget *parent = nullptr);

    BranchUsersController *controller() const { return m_controller; }
    bool showsLoadingBody() const;
    SystemPageScaffold *scaffold() const { return m_scaffold; }
    RecordListArea *usersList() const { return m_users; }
    SystemSearchSelect *filterSelect() const { return m_filter; }
    SystemSearchSelect *targetSelect() const { return m_target; }
    QPushButton *clearFilterButton() const { return m_clearFilter; }
    CustomButton *assignButton() const { return m_assign; }
    QPushButton *unassignButton() const { return m_unassign; }
    QPushButton *newUserButton() const { return m_newUser; }
    QPushButton *editUserButton() const { return m_editUser; }
    QPushButton *permissionsButtonWidget() const { return m_permissions; }
    QPushButton *groupPermissionsButton() const { return m_groupPermissions; }
    QLabel *countLabel() const;

private:
    QWidget *buildToolbar();
    QWidget *buildAssignment();
    QWidget *buildList();
    void render();

    // Becomes null by itself when the controller is destroyed, so test it before use.
    QPointer<BranchUsersController> m_controller;
    SystemPageScaffold *m_scaffold = nullptr;
    SystemStateStack *m_stack = nullptr;
    RecordListArea *m_users = nullptr;
    RecordCardsModel *m_cards = nullptr;
    SystemSearchSelect *m_filter = nullptr;
    SystemSearchSelect *m_target = nullptr;
    QPushButton *m_clearFilter = nullptr;
    CustomButton *m_assign = nullptr;
    QPushButton *m_unassign = nullptr;
    QPushButton *m_newUser = nullptr;
    QPushButton *m_editUser = nullptr;
    QPushButton *m_permissions = nullptr;
    QPushButton *m_groupPermissions = nullptr;
    SystemListToolbar *m_toolbar = nullptr;
    // Empty differs from every number, 0 included, so test has_value() and not the number.
    std::optional<qint64> m_selectedShown;
};
