#pragma once

#include "core/navigation/page_controller.h"
#include "presentation/widgets/fields/text_controller.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QString>

#include <memory>

class LoginUseCase;

// The messages of the three fields after the last check; empty when valid.
struct LoginFormKey
{
    QString urlError;
    QString loginnameError;
    QString passwordError;

    bool isValid() const { return urlError.isEmpty() && loginnameError.isEmpty() && passwordError.isEmpty(); }
};

// The sign-in form: pre-filled from the session store, signs in through the
// use case and opens the web panel on success.
class LoginPageController : public PageController
{
    Q_OBJECT
public:
    explicit LoginPageController(std::shared_ptr<LoginUseCase> loginUseCase, QObject *parent = nullptr);

    std::shared_ptr<LoginUseCase> loginUseCase;
    QPointer<TextController> urlController;
    QPointer<TextController> loginnameController;
    QPointer<TextController> passwordController;
    LoginFormKey formKey;

    bool busy() const { return m_busy; }
    bool passwordHidden() const { return m_passwordHidden; }
    bool rememberMe() const { return m_rememberMe; }
    void setRememberMe(bool value);
    // A saved password stays masked until the user edits the field.
    bool canRevealPassword() const { return !m_passwordFromStore; }

    void onInit() override;
    void onClose() override;

    // Checks the three fields and stores their messages in formKey.
    bool validateForm();
    QCoro::Task<void> submit();
    void togglePassword();

private:
    void setBusy(bool value);

    bool m_busy = false;
    bool m_passwordHidden = true;
    bool m_rememberMe = true;
    bool m_passwordFromStore = false;
};
