/*
 * Declares a widget that shows one user's permissions and ties its labels, search field,
 * catalogue, override list and buttons to a UserPermissionsController. The page refers to the
 * controller without owning it. Its widgets are reachable from outside through getters, which hand
 * out the live widgets rather than copies, while building the toolbar and refreshing the display
 * stay private to the class.
 */
#pragma once

#include <QPointer>
#include <QWidget>

class CustomButton;
class OpsFormShell;
class PermissionCatalogueView;
class QLabel;
class QPushButton;
class QTreeWidget;
class SystemPageScaffold;
class SystemStateStack;
class SystemTextField;
class TextController;
class UserPermissionsController;

// A user's permissions: who it is and the search, the whole catalogue with
// its tick boxes, the personal grants and revocations beside it; Save, Grant
// all, Revoke all and Reset in the toolbar.
class UserPermissionsPage : public QWidget
{
    Q_OBJECT
public:
    explicit UserPermissionsPage(UserPermissionsController *controller, QWidget *parent = nullptr);

    // Null once the controller is destroyed, because the QPointer behind it clears itself; a
    // caller that may outlive the controller has to check.
    UserPermissionsController *controller() const { return m_controller; }
    bool showsLoadingBody() const;
    QLabel *userNameLabel() const { return m_userName; }
    QLabel *userGroupLabel() const { return m_userGroup; }
    SystemTextField *searchField() const { return m_search; }
    PermissionCatalogueView *catalogueView() const { return m_catalogue; }
    QLabel *noRecordsLabel() const { return m_noRecords; }
    QLabel *overridesTitle() const { return m_overridesTitle; }
    QTreeWidget *overridesList() const { return m_overrides; }
    QLabel *noOverridesLabel() const { return m_noOverrides; }
    CustomButton *saveButton() const { return m_save; }
    QPushButton *grantAllButton() const { return m_grantAll; }
    QPushButton *revokeAllButton() const { return m_revokeAll; }
    QPushButton *resetButton() const { return m_reset; }

private:
    QWidget *buildActions();
    void render();

    // A plain pointer would dangle if the controller were deleted while the page still stands; a
    // QPointer turns null instead.
    QPointer<UserPermissionsController> m_controller;
    // Starts as nullptr like the widget pointers below, so a getter called before they are set
    // returns null rather than garbage.
    SystemStateStack *m_stack = nullptr;
    SystemPageScaffold *m_scaffold = nullptr;
    OpsFormShell *m_shell = nullptr;
    TextController *m_searchText = nullptr;
    QLabel *m_userName = nullptr;
    QLabel *m_userGroup = nullptr;
    SystemTextField *m_search = nullptr;
    PermissionCatalogueView *m_catalogue = nullptr;
    QLabel *m_noRecords = nullptr;
    QLabel *m_overridesTitle = nullptr;
    QTreeWidget *m_overrides = nullptr;
    QLabel *m_noOverrides = nullptr;
    CustomButton *m_save = nullptr;
    QPushButton *m_grantAll = nullptr;
    QPushButton *m_revokeAll = nullptr;
    QPushButton *m_reset = nullptr;
    bool m_focused = false;
};
