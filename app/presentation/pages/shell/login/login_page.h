/*
 * Declares the sign-in widget, which holds its controller weakly and keeps direct pointers to the
 * child widgets. The constructor sets these pointers, and render and eventFilter rely on them
 * later.
 */
#pragma once

#include <QPointer>
#include <QWidget>

class CustomButton;
class LoginPageController;
class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class SystemTextField;

// The sign-in form; shows the controller's state and forwards the user's actions.
class LoginPage : public QWidget
{
    Q_OBJECT
public:
    explicit LoginPage(LoginPageController *controller, QWidget *parent = nullptr);

    SystemTextField *urlField() const { return m_url; }
    SystemTextField *loginnameField() const { return m_loginname; }
    SystemTextField *passwordField() const { return m_password; }
    QAction *eyeAction() const { return m_eye; }
    QCheckBox *rememberBox() const { return m_remember; }
    CustomButton *loginButton() const { return m_button; }

protected:
    // Sees key presses of the check box and the inner button, on which the constructor installs
    // it.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void _decoration(SystemTextField *field, const QString &hint);
    QLabel *errorLabel(const QString &name);
    void render();

    // Turns null if the controller is destroyed first, so it is tested before each use.
    QPointer<LoginPageController> m_controller;
    // Qt's parent-child tree owns this and the widgets below; the page must not delete them
    // itself.
    SystemTextField *m_url = nullptr;
    SystemTextField *m_loginname = nullptr;
    SystemTextField *m_password = nullptr;
    QLabel *m_urlError = nullptr;
    QLabel *m_loginnameError = nullptr;
    QLabel *m_passwordError = nullptr;
    QAction *m_eye = nullptr;
    QCheckBox *m_remember = nullptr;
    CustomButton *m_button = nullptr;
};
