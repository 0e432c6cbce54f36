/*
 * Holds the three password entries, rates and checks them, and sends the change to the server.
 * Opening shows the name kept in the session at once and then refreshes it from the profile.
 * submit() goes from permission to entry checks to the request, and stops at the first refusal
 * with a message. State changes are announced through changed(). Both coroutines watch the
 * controller through a guarded pointer, because it may be destroyed while they wait.
 */
#include "presentation/pages/system/change_password/change_password_controller.h"

#include "core/async/busy_lease.h"
#include "core/container/get_it.h"
#include "core/error_hooks.h"
#include "core/navigation/router.h"
#include "core/permissions/permission_service.h"
#include "core/session/session_store.h"
#include "domain/usecase/auth/auth_usecases.h"
#include "l10n/app_localizations.h"
#include "presentation/theme/app_colors.h"
#include "presentation/widgets/fields/text_controller.h"
#include "presentation/widgets/overlays/show_forbidden_snack.h"
#include "presentation/widgets/utils.h"

#include <QRegularExpression>

namespace {
// Bar colours of the strength scores 1 to 3; 0 shows the slate of an empty field.
constexpr QRgb kPasswordWeakBar = 0xFFFF4C33;
constexpr QRgb kPasswordMediumBar = 0xFF5FC0EA;
constexpr QRgb kPasswordStrongBar = 0xFF0EAA9A;

// A missing text and a blank one both come back empty, so callers need one isEmpty() test to
// choose a fallback.
QString passwordPageTrimmed(const std::optional<QString> &text)
{
    return text ? text->trimmed() : QString();
}
} // namespace

ChangePasswordController::ChangePasswordController(std::shared_ptr<GetProfileUseCase> getProfile,
                                                   std::shared_ptr<ChangePasswordUseCase> changePassword,
                                                   QObject *parent)
    : PageController(parent)
    , m_getProfile(std::move(getProfile))
    , m_changePassword(std::move(changePassword))
    , m_currentField(new TextController(this))
    , m_newField(new TextController(this))
    , m_repeatField(new TextController(this))
{
}

void ChangePasswordController::onInit()
{
    PageController::onInit();
    // Not awaited: the page can be built while the name is still loading.
    fireAndForget(loadUserName());
}

void ChangePasswordController::onClose()
{
    // The typed passwords leave memory with the page.
    for (TextController *field : {m_currentField.data(), m_newField.data(), m_repeatField.data()}) {
        // The pointers are guarded, so a field destroyed earlier reads as null here and is
        // skipped.
        if (field)
            field->clear();
    }
    PageController::onClose();
}

// Takes the flag by reference, so the three public toggles share one flip and one signal.
void ChangePasswordController::toggle(bool &flag)
{
    flag = !flag;
    emit changed();
}

void ChangePasswordController::toggleHideCurrent()
{
    toggle(m_hideCurrent);
}

void ChangePasswordController::toggleHideNew()
{
    toggle(m_hideNew);
}

void ChangePasswordController::toggleHideRepeat()
{
    toggle(m_hideRepeat);
}

// Adds a point per passed check. "Abcdef12" gets one for its 8 characters and one for both letter
// cases, but its digits come without a symbol, so it scores 2; "Abcdef1!" scores 3. This is a
// rating for display; submit() goes by followsPasswordRule().
int ChangePasswordController::strengthOf(const QString &password)
{
    if (password.isEmpty())
        return 0;
    // The patterns are static, so they are built on the first call and reused at each keystroke.
    static const QRegularExpression upper(QStringLiteral("[A-Z]"));
    static const QRegularExpression lower(QStringLiteral("[a-z]"));
    static const QRegularExpression digit(QStringLiteral("[0-9]"));
    // Anything but an ASCII letter, digit, underscore or blank.
    static const QRegularExpression symbol(QStringLiteral("[^A-Za-z0-9_\\s]"));
    const qsizetype length = password.size(); // UTF-16 code units
    int score = length >= 8 ? 1 : 0;
    if (password.contains(upper) && password.contains(lower))
        ++score;
    if (password.contains(digit) && password.contains(symbol))
        ++score;
    if (length >= 12)
        ++score;
    // Four checks can pass, but the labels, colours and bar know scores up to 3: "Abcdefgh12!?"
    // earns 4 and is shown as 3.
    return qMin(score, 3);
}

QString ChangePasswordController::strengthLabel(int score, const AppLocalizations &texts)
{
    switch (score) {
    case 1:
        return texts.sysCpStrengthWeak();
    case 2:
        return texts.sysCpStrengthMedium();
    case 3:
        return texts.sysCpStrengthStrong();
    default:
        // Score 0 also covers a short entry such as "abc" that passes no check, so it gets the
        // same prompt as an empty field.
        return texts.sysCpStrengthPrompt();
    }
}

QRgb ChangePasswordController::strengthColor(int score)
{
    switch (score) {
    case 1:
        return kPasswordWeakBar;
    case 2:
        return kPasswordMediumBar;
    case 3:
        return kPasswordStrongBar;
    default:
        return AppColors::slate700;
    }
}

QRgb ChangePasswordController::strengthTextColor(int score)
{
    // The bar's hues are too light for text on white.
    switch (score) {
    case 1:
        return AppColors::red;
    case 2:
        return AppColors::primaryBlue;
    case 3:
        return AppColors::teal;
    default:
        return AppColors::slate700;
    }
}

// The range starts just above the blank (0x20), so "pass word1" is refused despite its length, as
// are letters outside ASCII.
bool ChangePasswordController::followsPasswordRule(const QString &password)
{
    static const QRegularExpression rule(QStringLiteral("^[\\x21-\\x7E]{8,}$"));
    return rule.match(password).hasMatch();
}

// Shows the best name known so far and then a better one. In both sources the full name comes
// first, and the login name stands in when it is missing or blank.
QCoro::Task<void> ChangePasswordController::loadUserName()
{
    QPointer<ChangePasswordController> self(this);
    m_loadingName = true;
    const std::shared_ptr<SessionStore> session = getIt.get<SessionStore>();
    const std::optional<SessionUser> &stored = session->user;
    if (stored) {
        const QString full = passwordPageTrimmed(stored->fullname);
        m_userName = full.isEmpty() ? stored->loginname : full;
    } else {
        m_userName.clear();
    }
    // Sent before the wait, so the page can draw the stored name and its loading state.
    emit changed();
    try {
        QCoro::Task<ApiResult<UserProfileDto>> request = m_getProfile->call();
        const ApiResult<UserProfileDto> result = co_await std::move(request);
        if (!self)
            co_return;
        // A failed profile keeps the stored name.
        if (result.isSuccess()) {
            const QString full = passwordPageTrimmed(result.value().fullname);
            m_userName = full.isEmpty() ? passwordPageTrimmed(result.value().loginname) : full;
        }
    } catch (const std::exception &) {
        // An exception counts like a failed result: the stored name stays and the loading state
        // still ends below.
        if (!self)
            co_return;
    }
    m_loadingName = false;
    emit changed();
}

// The order decides which message appears when several rules are broken. With "abc" in all three
// entries the password rule is reported, not that the new password equals the current one.
QString ChangePasswordController::entriesRefusal() const
{
    const AppLocalizations &texts = AppLocalizations::of();
    // As typed: a blank is part of a password.
    const QString current = m_currentField->text();
    const QString fresh = m_newField->text();
    const QString repeat = m_repeatField->text();
    if (current.isEmpty() || fresh.isEmpty() || repeat.isEmpty())
        return texts.requiredField();
    if (!followsPasswordRule(fresh))
        return texts.sysCpPasswordRule();
    if (fresh != repeat)
        return texts.sysCpPasswordsDoNotMatch();
    if (fresh == current)
        return texts.sysCpSameAsCurrent();
    return {};
}

QCoro::Task<void> ChangePasswordController::submit()
{
    // A second press while the change runs would send it again, and the
    // server, holding the new password by then, would answer 401.
    if (m_submitting)
        co_return;
    if (getIt.get<PermissionService>()->getPermission(QString::fromLatin1(kResource), QStringLiteral("menu")) == 2) {
        showForbiddenSnack();
        co_return;
    }
    // An empty text means that no rule is broken, so each refusal needs a message that is not
    // empty.
    if (const QString refusal = entriesRefusal(); !refusal.isEmpty()) {
        Utils::showSnackBar(refusal, SnackBarType::error);
        co_return;
    }
    // The lease is a local of the coroutine, so it lasts through the wait and is destroyed on each
    // co_return below.
    std::optional<BusyLease> lease = BusyLease::take(this, m_submitting, [this] { emit changed(); });
    if (!lease)
        co_return;
    QPointer<ChangePasswordController> self(this);
    const QString current = m_currentField->text();
    const QString fresh = m_newField->text();
    QCoro::Task<ApiResult<Unit>> request = m_changePassword->call(current, fresh);
    const ApiResult<Unit> result = co_await std::move(request);
    if (!self)
        co_return;
    const AppLocalizations &texts = AppLocalizations::of();
    if (result.isFailure()) {
        const ErrorResponse &error = result.error();
        QString message;
        if (error.statusCode == 401)
            message = texts.sysCpCurrentIncorrect();
        else if (error.error && error.error->message)
            message = error.error->message->trimmed();
        // Reached with an empty text when the error carries no message or a blank one; a general
        // message then keeps the snack bar from being empty.
        if (message.isEmpty())
            message = texts.loginFailed();
        Utils::showSnackBar(message, SnackBarType::error);
        co_return;
    }
    Utils::showSnackBar(texts.sysCpSuccess(), SnackBarType::success);
    m_currentField->clear();
    m_newField->clear();
    m_repeatField->clear();
    // The page closes and takes this controller with it.
    lease->release();
    Router::instance().back(true);
}
