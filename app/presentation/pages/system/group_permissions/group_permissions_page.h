#pragma once

#include <QPointer>
#include <QWidget>

class CustomButton;
class GroupPermissionsController;
class OpsFormShell;
class PermissionCatalogueView;
class QLabel;
class SystemPageScaffold;
class SystemSearchSelect;
class SystemStateStack;
class SystemTextField;
class TextController;

// What a permission group grants: the group, its members and granted count
// and the search, then its catalogue with a tick box per permission and
// Check all / Uncheck all per category; Save in the toolbar.
class GroupPermissionsPage : public QWidget
{
    Q_OBJECT
public:
    explicit GroupPermissionsPage(GroupPermissionsController *controller, QWidget *parent = nullptr);

    GroupPermissionsController *controller() const { return m_controller; }
    bool showsLoadingBody() const;
    SystemSearchSelect *groupField() const { return m_group; }
    QLabel *memberCountLabel() const { return m_members; }
    QLabel *grantedCountLabel() const { return m_granted; }
    SystemTextField *searchField() const { return m_search; }
    PermissionCatalogueView *catalogueView() const { return m_catalogue; }
    // "Select a group" or "No records found" in place of the catalogue.
    QLabel *emptyLabel() const { return m_empty; }
    CustomButton *saveButton() const { return m_save; }

private:
    void render();

    QPointer<GroupPermissionsController> m_controller;
    SystemStateStack *m_stack = nullptr;
    SystemPageScaffold *m_scaffold = nullptr;
    OpsFormShell *m_shell = nullptr;
    SystemSearchSelect *m_group = nullptr;
    QLabel *m_members = nullptr;
    QLabel *m_granted = nullptr;
    TextController *m_searchText = nullptr;
    SystemTextField *m_search = nullptr;
    PermissionCatalogueView *m_catalogue = nullptr;
    QLabel *m_empty = nullptr;
    CustomButton *m_save = nullptr;
    bool m_focused = false;
};
