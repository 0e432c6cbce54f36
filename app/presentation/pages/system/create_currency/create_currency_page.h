/*
 * Declares the currency form's widget and keeps pointers to the parts it must reach after
 * construction. The constructor fills them through the build functions, and render() then
 * refreshes them from the controller. The accessors hand out the same pointers without passing on
 * ownership.
 */
#pragma once

#include "presentation/shared/voucher/voucher_focus_follower.h"

#include <QPointer>
#include <QWidget>

#include <optional>

class CreateCurrencyController;
class CustomButton;
class OpsFormShell;
class QLabel;
class QPushButton;
class SystemDropdown;
class SystemFlagImage;
class SystemPageScaffold;
class SystemSearchSelect;
class SystemStateStack;
class SystemTextField;

// The currency catalogue editor: name, symbol, type and flag in one card, the
// flag's preview and upload in another; Save and New in the toolbar.
class CreateCurrencyPage : public QWidget
{
    Q_OBJECT
public:
    explicit CreateCurrencyPage(CreateCurrencyController *controller, QWidget *parent = nullptr);

    CreateCurrencyController *controller() const { return m_controller; }
    QString title() const;
    bool showsLoadingBody() const;
    SystemTextField *nameField() const { return m_name; }
    SystemTextField *symbolField() const { return m_symbol; }
    SystemDropdown *typeField() const { return m_type; }
    SystemSearchSelect *flagField() const { return m_flag; }
    SystemFlagImage *preview() const { return m_preview; }
    CustomButton *saveButton() const { return m_save; }
    QLabel *readOnlyHint() const { return m_readOnlyHint; }
    QPushButton *newButton() const { return m_new; }
    QPushButton *uploadButton() const { return m_upload; }
    OpsFormShell *shell() const { return m_shell; }

private:
    QWidget *buildDetails();
    QWidget *buildFlagCard();
    QWidget *buildActions();
    void render();

    // Not owned by the page. It turns null when the controller is destroyed, so users of
    // controller() must allow for null.
    QPointer<CreateCurrencyController> m_controller;
    SystemStateStack *m_stack = nullptr;
    SystemPageScaffold *m_scaffold = nullptr;
    OpsFormShell *m_shell = nullptr;
    SystemTextField *m_name = nullptr;
    SystemTextField *m_symbol = nullptr;
    SystemDropdown *m_type = nullptr;
    SystemSearchSelect *m_flag = nullptr;
    SystemFlagImage *m_flagThumb = nullptr;
    SystemFlagImage *m_preview = nullptr;
    QLabel *m_previewHint = nullptr;
    QLabel *m_error = nullptr;
    CustomButton *m_save = nullptr;
    QLabel *m_readOnlyHint = nullptr;
    QPushButton *m_new = nullptr;
    QPushButton *m_upload = nullptr;
    // Empty until the constructor has a toolbar to give it, and for good when there is no
    // controller.
    std::optional<VoucherFocusFollower> m_focus;
    // Becomes true in the first render that finds loading finished; it keeps the initial focus
    // from being given twice.
    bool m_focused = false;
};
