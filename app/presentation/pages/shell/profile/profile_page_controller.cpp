/*
 * Backs the profile tab: loads the signed-in user's profile, answers name and menu queries, acts
 * on menu taps and runs sign-out. A load that ends, well or badly, emits changed(), and views then
 * read the new state through the getters. Until a profile has arrived, the names come from the
 * session store. Sign-out goes from a question through a time-bounded clean-up and the logout use
 * case to the sign-in route. loadProfile() and logout() hold a QPointer to the controller, since
 * it may go while they wait.
 */
#include "presentation/pages/shell/profile/profile_page_controller.h"

#include "core/container/get_it.h"
#include "core/error_hooks.h"
#include "core/log/log_service.h"
#include "core/navigation/router.h"
#include "core/permissions/permission_service.h"
#include "core/session/session_store.h"
#include "domain/usecase/auth/auth_usecases.h"
#include "l10n/app_localizations.h"
#include "presentation/route_names/shell_route_names.h"
#include "presentation/route_names/system_route_names.h"
#include "core/session/running_jobs.h"
#include "presentation/widgets/page/session_end_guard.h"
#include "presentation/widgets/sheets/system_confirm.h"
#include "presentation/widgets/utils.h"
#include "utils/cash_account_resolver.h"
#include "utils/profile_loader.h"

#include <QCoro/QCoroSignal>
#include <QPointer>

namespace {
// Signals when a background step has ended, so a caller can wait with a bound.
class StepDone : public QObject
{
    Q_OBJECT
public:
    // Tells a caller that comes late that done() has already been emitted, since a signal is not
    // kept for later listeners.
    bool finished = false;
signals:
    void done();
};
} // namespace

ProfilePageController::ProfilePageController(std::shared_ptr<GetProfileUseCase> getProfile,
                                             std::shared_ptr<LogoutUseCase> logoutUseCase, QObject *parent)
    : MenuSearchController(parent)
    , m_getProfile(std::move(getProfile))
    , m_logout(std::move(logoutUseCase))
{
}

void ProfilePageController::onInit()
{
    PageController::onInit();
    // Not awaited: the outcome reaches the views through changed().
    fireAndForget(loadProfile());
}

QString ProfilePageController::baseUrl() const
{
    return getIt.get<SessionStore>()->baseUrl.value_or(QString());
}

// The profile's login name wins even when it is an empty string; without one the session user's is
// used, and with no user the result is empty.
QString ProfilePageController::loginname() const
{
    if (m_profile && m_profile->loginname)
        return *m_profile->loginname;
    const auto &user = getIt.get<SessionStore>()->user;
    return user ? user->loginname : QString();
}

// Unlike in loginname(), an empty name in the profile counts as missing, so the session user's
// name is used instead.
QString ProfilePageController::displayName() const
{
    if (m_profile) {
        const QString name = m_profile->displayName();
        if (!name.isEmpty())
            return name;
    }
    const auto &user = getIt.get<SessionStore>()->user;
    return user ? user->displayName() : QString();
}

QList<SystemMenuSection> ProfilePageController::menuSections() const
{
    // Built anew after each profile load (profileVersion) with the permissions it brought.
    return SystemMenuCatalog::filtered(*getIt.get<PermissionService>());
}

// A failure sets the error but keeps the last loaded profile and its version. A success, a failure
// and another success take the version from 0 to 1, 1 and 2.
QCoro::Task<void> ProfilePageController::loadProfile()
{
    QPointer<ProfilePageController> self(this);
    // m_loading starts out true, so the first load skips this signal; a later reload announces
    // itself.
    if (!m_loading) {
        m_loading = true;
        emit changed();
    }
    const ApiResult<UserProfileDto> result = co_await ProfileLoader::load(m_getProfile);
    // The controller may have been destroyed during the wait, so no member may be touched before
    // this check.
    if (!self)
        co_return;
    if (result.isFailure()) {
        const auto &inner = result.error().error;
        Utils::showSnackBar(inner && inner->message ? *inner->message : QString(), SnackBarType::error);
        m_error = result.error().messageOr(QStringLiteral("Error"));
    } else {
        m_profile = result.value();
        m_error.clear();
        ++m_profileVersion;
    }
    m_loading = false;
    emit changed();
}

QCoro::Task<void> ProfilePageController::onMenuTap(SystemMenuItem item)
{
    // Language, calendar and logout entries carry no permission key and pass unasked.
    if (item.permissionKey && getIt.get<PermissionService>()->isMenuDisabled(*item.permissionKey))
        co_return;
    Router &router = Router::instance();
    switch (item.kind) {
    case SystemMenuKind::route:
        if (item.route)
            router.toNamed(*item.route);
        break;
    case SystemMenuKind::language:
        router.toNamed(SystemRoutes::language);
        break;
    case SystemMenuKind::calendar:
        router.toNamed(SystemRoutes::calendar);
        break;
    case SystemMenuKind::logout:
        co_await logout();
        break;
    }
}

// Runs the clean-up as a separate coroutine and waits until it reports its end or
// kClearCashTimeout passes. A time-out does not cancel the clean-up: it runs on and nobody waits
// for it.
QCoro::Task<void> ProfilePageController::clearCashAccountBounded()
{
    auto *signal = new StepDone;
    QPointer<StepDone> guard(signal);
    // The guard is a parameter, not a capture: parameters are copied into the coroutine's frame,
    // while captures would die with the temporary lambda at the first suspension.
    fireAndForget([](QPointer<StepDone> target) -> QCoro::Task<void> {
        try {
            co_await CashAccountResolver::clear();
        } catch (const std::exception &error) {
            LogService::logError(QStringLiteral("Profile"), QString::fromUtf8(error.what()));
        }
        // Null when the clean-up ends after the time-out, as the signal object has been deleted by
        // then.
        if (target) {
            target->finished = true;
            emit target->done();
        }
    }(guard));
    // The clean-up may end without ever suspending; done() is then already past, and waiting for
    // it would use up the whole bound.
    if (guard && !guard->finished) {
        const std::chrono::milliseconds bound = kClearCashTimeout;
        co_await qCoro(signal, &StepDone::done, bound);
    }
    // Deleted from the event loop, because this coroutine may be resumed from inside the object's
    // own done() emission.
    signal->deleteLater();
}

QCoro::Task<void> ProfilePageController::logout()
{
    // Once a sign-out is confirmed and under way, further calls return at once.
    if (m_loggingOut)
        co_return;
    QPointer<ProfilePageController> self(this);
    // While a job runs the question is about it: the jobs stop only on yes.
    bool confirmed = false;
    if (!RunningJobs::instance().texts().isEmpty()) {
        QCoro::Task<bool> asked = mayEndSession(SessionEnding::signOut);
        confirmed = co_await std::move(asked);
    } else {
        const QString title = AppLocalizations::of().sysLogoutTitle();
        const QString message = AppLocalizations::of().sysLogoutConfirmMessage();
        QCoro::Task<bool> asked = systemConfirm(title, message);
        confirmed = co_await std::move(asked);
    }
    if (!self || !confirmed)
        co_return;
    m_loggingOut = true;
    emit changed();

    // Sign-out always ends on the sign-in page: a failing or hanging local
    // clean-up must not keep the user inside.
    co_await clearCashAccountBounded();
    try {
        const std::shared_ptr<LogoutUseCase> useCase = m_logout;
        co_await useCase->call();
    } catch (const std::exception &error) {
        LogService::logError(QStringLiteral("Profile"), QString::fromUtf8(error.what()));
    }
    // Reset before navigating, so a controller that outlives the stack change is not left in the
    // signing-out state.
    if (self) {
        m_loggingOut = false;
        emit changed();
    }
    // Replacing the stack may release this controller: nothing of it is touched after.
    Router::instance().offAllNamed(ShellRoutes::login);
}

#include "profile_page_controller.moc"
