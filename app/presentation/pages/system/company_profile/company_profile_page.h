/*
 * Declares a widget that keeps no profile data of its own beyond the logo last drawn. It watches
 * its controller through a QPointer, redraws in render(), and exposes its main widgets through
 * getters that return non-owning pointers.
 */
#pragma once

#include "presentation/shared/voucher/voucher_focus_follower.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>

class CompanyProfileController;
class CustomButton;
class OpsFormShell;
class QLabel;
class QPushButton;
class SystemErrorBody;
class SystemPageScaffold;
class SystemStateStack;
class SystemTextField;

// The company profile: the logo card beside the contact fields, the
// exchange's details in the other column, Save in the toolbar.
class CompanyProfilePage : public QWidget
{
    Q_OBJECT
public:
    explicit CompanyProfilePage(CompanyProfileController *controller, QWidget *parent = nullptr);

    CompanyProfileController *controller() const { return m_controller; }
    bool showsLoadingBody() const;
    bool showsErrorBody() const;
    SystemErrorBody *errorBody() const;
    SystemTextField *field(const QString &key) const;
    CustomButton *saveButton() const { return m_save; }
    QPushButton *selectImageButton() const { return m_select; }
    QPushButton *clearImageButton() const { return m_clear; }
    QLabel *logoImage() const { return m_logo; }
    QLabel *logoText() const { return m_logoText; }
    OpsFormShell *shell() const { return m_shell; }

private:
    QWidget *buildLogoCard();
    QWidget *buildSection(const QString &title, int first, int last);
    QWidget *buildActions();
    void render();
    void renderLogo();

    QPointer<CompanyProfileController> m_controller;
    SystemPageScaffold *m_scaffold = nullptr;
    SystemStateStack *m_stack = nullptr;
    OpsFormShell *m_shell = nullptr;
    // In the order of the controller's field keys; field() turns a key's index into a position
    // here.
    QList<SystemTextField *> m_fields;
    QLabel *m_error = nullptr;
    QLabel *m_logo = nullptr;
    QLabel *m_logoText = nullptr;
    QPushButton *m_select = nullptr;
    QPushButton *m_clear = nullptr;
    CustomButton *m_save = nullptr;
    // The logo last drawn, compared by renderLogo() to avoid decoding it again.
    std::optional<QString> m_logoShown;
    // Tells "nothing drawn yet" from "drawn with no logo", since m_logoShown is empty in both
    // cases.
    bool m_logoDrawn = false;
    // Empty when the page was built without a controller.
    std::optional<VoucherFocusFollower> m_focus;
    // Set once the first field has been given the cursor.
    bool m_focused = false;
};
