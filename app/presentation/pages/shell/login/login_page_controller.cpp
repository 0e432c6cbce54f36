/*
 * Holds the state of the sign-in form and runs the sign-in itself. onInit fills the fields from
 * the session store, and the page then edits them through the shared text controllers. submit
 * validates, normalizes the address, awaits the use case and either navigates away or shows a
 * message. State changes are announced through changed(), which makes the page render again. The
 * busy flag spans the awaited call and keeps a second submit out.
 */
#include "presentation/pages/shell/login/login_page_controller.h"

#include "core/container/get_it.h"
#include "core/navigation/router.h"
#include "core/navigation/start_route.h"
#include "core/session/auth_models.h"
#include "core/session/session_store.h"
#include "domain/usecase/auth/auth_usecases.h"
#include "l10n/app_localizations.h"
#include "presentation/route_names/shell_route_names.h"
#include "presentation/pages/shell/splash/splash_page_controller.h"
#include "presentation/widgets/utils.h"

#include <QRegularExpression>
#include <QTextDocument>

#include <exception>
#include <stdexcept>

// The text controllers are children of this object; the form only borrows them.
LoginPageController::LoginPageController(std::shared_ptr<LoginUseCase> useCase, QObject *parent)
    : PageController(parent)
    , loginUseCase(std::move(useCase))
    , urlController(new TextController(this))
    , loginnameController(new TextController(this))
    , passwordController(new TextController(this))
{
}

void LoginPageController::onInit()
{
    PageController::onInit();
    if (!getIt.isRegistered<SessionStore>())
        return;
    const std::shared_ptr<SessionStore> session = getIt.get<SessionStore>();

    const QString baseUrl = session->baseUrl.value_or(QString());
    if (!baseUrl.isEmpty()) {
        // The user sees the address without the API path: a stored value ending in /api/v1 or
        // /api/v1/ loses that ending, while the same text in the middle stays.
        static const QRegularExpression apiSuffix(QStringLiteral("/api/v1/?$"));
        urlController->setText(QString(baseUrl).remove(apiSuffix));
    }
    const QString loginname = session->loginname.value_or(QString());
    if (!loginname.isEmpty())
        loginnameController->setText(loginname);
    const QString password = session->password.value_or(QString());
    if (!password.isEmpty()) {
        // The text is set before the signal is connected, so filling the field does not count as
        // the user's first edit and the flag survives.
        passwordController->setText(password);
        m_passwordFromStore = true;
        // The first edit makes the field the user's own again.
        connect(passwordController, &TextController::textChanged, this, [this] {
            if (!m_passwordFromStore)
                return;
            m_passwordFromStore = false;
            // Lets the page enable the eye, since canRevealPassword has just become true.
            emit changed();
        });
    }
    m_rememberMe = session->rememberMe;
    if (session->claimUnavailableNotice())
        Utils::showSnackBar(AppLocalizations::of().loginRememberMeUnavailable(), SnackBarType::info);
}

void LoginPageController::onClose()
{
    // Deletion waits for the event loop, so code still running on a field can finish; the guarded
    // pointers then turn null.
    for (TextController *field : {urlController.data(), loginnameController.data(), passwordController.data()}) {
        if (field)
            field->deleteLater();
    }
    PageController::onClose();
}

void LoginPageController::setRememberMe(bool value)
{
    // An unchanged value emits nothing, which spares the page a render.
    if (m_rememberMe == value)
        return;
    m_rememberMe = value;
    emit changed();
}

void LoginPageController::setBusy(bool value)
{
    if (m_busy == value)
        return;
    m_busy = value;
    emit changed();
}

void LoginPageController::togglePassword()
{
    // A password from the store cannot be revealed, so the state is held at masked.
    if (!canRevealPassword()) {
        m_passwordHidden = true;
        return;
    }
    m_passwordHidden = !m_passwordHidden;
    emit changed();
}

// A login name of two spaces is rejected, a password of two spaces passes. The signal is sent even
// if all is valid, so that old messages disappear.
bool LoginPageController::validateForm()
{
    const QString required = AppLocalizations::of().requiredField();
    formKey.urlError = urlController->text().trimmed().isEmpty() ? required : QString();
    formKey.loginnameError = loginnameController->text().trimmed().isEmpty() ? required : QString();
    // Spaces are a valid password: no trimming here.
    formKey.passwordError = passwordController->text().isEmpty() ? required : QString();
    emit changed();
    return formKey.isValid();
}

QCoro::Task<void> LoginPageController::submit()
{
    // Enter and the button both lead here, so a second press during a running sign-in ends at this
    // check.
    if (m_busy)
        co_return;
    if (!validateForm())
        co_return;

    QString baseUrl;
    try {
        // Runs before setBusy, so the early returns below leave the form ready for another try.
        baseUrl = SessionStore::normalizeBaseUrl(urlController->text());
    } catch (const SessionStore::UnsupportedScheme &) {
        Utils::showSnackBar(AppLocalizations::of().accountingUrlScheme(), SnackBarType::error);
        co_return;
    } catch (const std::invalid_argument &) {
        Utils::showSnackBar(AppLocalizations::of().invalidAccountingUrl(), SnackBarType::error);
        co_return;
    }

    setBusy(true);
    // The controller may be destroyed while the call is awaited. This pointer is how the coroutine
    // finds out on resuming.
    QPointer<LoginPageController> self(this);
    LoginRequest request;
    request.loginname = loginnameController->text().trimmed();
    request.password = passwordController->text();
    request.rememberMe = m_rememberMe;
    // This copy keeps the use case alive across the await even if the controller, and its member,
    // are gone.
    const std::shared_ptr<LoginUseCase> useCase = loginUseCase;

    bool signedIn = false;
    bool failed = false;
    QString message;
    try {
        // A missing use case is thrown into the handler below and so ends in the same general
        // message as a failed call.
        if (!useCase)
            throw std::logic_error("no sign-in use case");
        const ApiResult<LoginResponse> result = co_await useCase->call(baseUrl, request);
        signedIn = result.isSuccess();
        if (!signedIn)
            message = result.error().messageOr(QString());
    } catch (const std::exception &) {
        failed = true;
    }
    // No member may be touched between the await and this check.
    if (!self)
        co_return;
    // Comes before both outcomes, so the form is released whether the sign-in worked or not.
    setBusy(false);

    if (signedIn) {
        const StartRoute start = StartRoute::current();
        // A named native page waits on the splash for the user's profile.
        if (start.isNative(ShellRoutes::panelWebview))
            Router::instance().offAllNamed(ShellRoutes::splash,
                                           QVariantMap{{QString::fromLatin1(SplashPageController::kSignedInArg), true}});
        else if (Router::instance().offAllNamed(start.target(ShellRoutes::panelWebview)))
            // A voucher left by a forced sign-out comes back on top; the splash does it otherwise.
            getIt.get<SessionStore>()->drafts().reopen();
        co_return;
    }
    // A blank message, or an error page's markup, falls back to the general text.
    if (failed || message.trimmed().isEmpty() || Qt::mightBeRichText(message))
        message = AppLocalizations::of().loginFailed();
    Utils::showSnackBar(message, SnackBarType::error);
}
