/*
 * Declares a page widget that pairs three text fields with show/hide-style actions, a strength
 * label and bar, and a submit button, all tied to one controller. The read-only accessors hand out
 * the page's own pointers, so callers reach the live widgets, not copies.
 */
#pragma once

#include <QPointer>
#include <QWidget>

class ChangePasswordController;
class CustomButton;
class QAction;
class QLabel;
class QProgressBar;
class SystemStateStack;
class SystemTextField;
class TextController;

// The three password entries with the new one's strength, and the change
// in the toolbar (Ctrl+S; Enter in the last entry).
class ChangePasswordPage : public QWidget
{
    Q_OBJECT
public:
    explicit ChangePasswordPage(ChangePasswordController *controller, QWidget *parent = nullptr);

    ChangePasswordController *controller() const { return m_controller; }
    bool showsLoadingBody() const;
    QLabel *userNameLabel() const { return m_userName; }
    SystemTextField *currentField() const { return m_current; }
    SystemTextField *newField() const { return m_new; }
    SystemTextField *repeatField() const { return m_repeat; }
    QAction *currentEye() const { return m_currentEye; }
    QAction *newEye() const { return m_newEye; }
    QAction *repeatEye() const { return m_repeatEye; }
    QLabel *strengthLabel() const { return m_strengthLabel; }
    QProgressBar *strengthBar() const { return m_strengthBar; }
    CustomButton *submitButton() const { return m_submit; }

private:
    // The field is the return value, and eye is a reference to a pointer so that one call can also
    // fill the matching member, such as m_currentEye.
    SystemTextField *passwordField(const QString &label, TextController *text, const QString &name, QAction *&eye);
    QWidget *buildForm();
    void render();
    void showStrength();
    void submit();

    // A QPointer turns null when the controller is destroyed, so controller() can return null
    // while the page still exists.
    QPointer<ChangePasswordController> m_controller;
    // This and the widget pointers below start null, and their accessors return null until they
    // are assigned.
    SystemStateStack *m_stack = nullptr;
    QLabel *m_userName = nullptr;
    SystemTextField *m_current = nullptr;
    SystemTextField *m_new = nullptr;
    SystemTextField *m_repeat = nullptr;
    QAction *m_currentEye = nullptr;
    QAction *m_newEye = nullptr;
    QAction *m_repeatEye = nullptr;
    QLabel *m_strengthLabel = nullptr;
    QProgressBar *m_strengthBar = nullptr;
    CustomButton *m_submit = nullptr;
    bool m_focused = false;
};
