/*
 * Holds the widgets of a form that edits one user through a controller it does not own. The build
 * methods return blocks of the page as QWidget pointers, while render() and renderPhoto() take no
 * arguments, so what they show has to come from the controller and the state kept in the members.
 * The public getters hand out the live child widgets, not copies of their values, so a caller that
 * changes one changes the page itself.
 */
#pragma once

#include "presentation/shared/voucher/voucher_focus_follower.h"

#include <QPointer>
#include <QWidget>

#include <optional>

// Forward declarations are enough for types held by pointer. VoucherFocusFollower is stored by
// value inside an optional, which needs the full type, hence its include above.
class CustomButton;
class OpsFormShell;
class PermissionGate;
class QLabel;
class QPushButton;
class SystemDropdown;
class SystemPageScaffold;
class SystemSearchSelect;
class SystemStateStack;
class SystemSwitchTile;
class SystemTextField;
class UserFormController;

// A staff user: the details, the access level and the photo, each a section;
// New user, Cancel and Save in the toolbar.
class UserFormPage : public QWidget
{
    Q_OBJECT
public:
    explicit UserFormPage(UserFormController *controller, QWidget *parent = nullptr);

    // Null once the controller has been destroyed, because m_controller is a QPointer; test the
    // result before using it.
    UserFormController *controller() const { return m_controller; }
    bool showsLoadingBody() const;
    SystemTextField *fullNameField() const { return m_fullName; }
    SystemTextField *jobTitleField() const { return m_jobTitle; }
    SystemTextField *emailField() const { return m_email; }
    SystemTextField *loginNameField() const { return m_loginName; }
    SystemTextField *passwordField() const { return m_password; }
    SystemTextField *mobileField() const { return m_mobile; }
    SystemSwitchTile *showPasswordSwitch() const { return m_showPassword; }
    SystemSwitchTile *enabledSwitch() const { return m_enabled; }
    SystemDropdown *languageField() const { return m_language; }
    SystemSearchSelect *accountField() const { return m_account; }
    SystemSearchSelect *cashField() const { return m_cash; }
    SystemSearchSelect *groupField() const { return m_group; }
    SystemSearchSelect *currencyField() const { return m_currency; }
    QPushButton *permissionsButton() const { return m_permissions; }
    // The photo as shown: the image, or the person or broken-image box.
    QLabel *photoView() const { return m_photo; }
    // "photo", "person" or "broken".
    QString photoShows() const { return m_photoShows; }
    QPushButton *selectPhotoButton() const { return m_selectPhoto; }
    QPushButton *clearPhotoButton() const { return m_clearPhoto; }
    CustomButton *saveButton() const { return m_save; }
    QLabel *readOnlyHint() const { return m_readOnlyHint; }
    QPushButton *cancelButton() const { return m_cancel; }
    QPushButton *newButton() const { return m_new; }

private:
    QWidget *buildDetails();
    QWidget *buildAccess();
    QWidget *buildPhoto();
    QWidget *buildActions();
    void render();
    void renderPhoto();

    QPointer<UserFormController> m_controller;
    // The widget pointers start as null, so a getter called before its widget is built gives null
    // rather than a stray address.
    SystemStateStack *m_stack = nullptr;
    SystemPageScaffold *m_scaffold = nullptr;
    OpsFormShell *m_shell = nullptr;
    SystemTextField *m_fullName = nullptr;
    SystemTextField *m_jobTitle = nullptr;
    SystemTextField *m_email = nullptr;
    SystemTextField *m_loginName = nullptr;
    SystemTextField *m_password = nullptr;
    SystemTextField *m_mobile = nullptr;
    SystemSwitchTile *m_showPassword = nullptr;
    SystemDropdown *m_language = nullptr;
    SystemSearchSelect *m_account = nullptr;
    SystemSearchSelect *m_cash = nullptr;
    SystemSwitchTile *m_enabled = nullptr;
    SystemSwitchTile *m_alarms = nullptr;
    SystemSearchSelect *m_group = nullptr;
    SystemSearchSelect *m_currency = nullptr;
    QPushButton *m_permissions = nullptr;
    SystemSwitchTile *m_onlyCurrency = nullptr;
    SystemSwitchTile *m_onlyVouchers = nullptr;
    SystemSwitchTile *m_onlyAccount = nullptr;
    QLabel *m_photo = nullptr;
    // Starts empty, so photoShows() gives none of its three words until a photo state has been
    // stored here.
    QString m_photoShows;
    QString m_shownPhotoText;
    // An empty m_shownPhotoText can mean either no photo or nothing drawn yet; a separate flag can
    // tell the two apart.
    bool m_photoShownOnce = false;
    QLabel *m_photoNote = nullptr;
    QPushButton *m_selectPhoto = nullptr;
    QPushButton *m_clearPhoto = nullptr;
    QLabel *m_error = nullptr;
    CustomButton *m_save = nullptr;
    QLabel *m_readOnlyHint = nullptr;
    PermissionGate *m_saveGate = nullptr;
    QWidget *m_saveSlot = nullptr;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_new = nullptr;
    // Empty until a follower is put in. As a value member it is destroyed before the QWidget base
    // deletes the child widgets, so it does not outlive them.
    std::optional<VoucherFocusFollower> m_focus;
    bool m_focused = false;
    bool m_gateForNew = true;
};
