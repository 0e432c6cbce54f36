#include "presentation/pages/shell/splash/splash_page_controller.h"

#include "core/container/get_it.h"
#include "core/error_hooks.h"
#include "core/log/log_service.h"
#include "core/navigation/router.h"
#include "core/navigation/start_route.h"
#include "core/session/session_renewal_service.h"
#include "core/session/session_store.h"
#include "presentation/route_names/shell_route_names.h"
#include "utils/profile_loader.h"

#include <QPointer>
#include <QTimer>
#include <QTextDocument>

void SplashPageController::onInit()
{
    PageController::onInit();
    const bool signedIn = Router::instance().arguments().value(QString::fromLatin1(kSignedInArg)).toBool();
    if (signedIn) {
        fireAndForget(loadProfileThenOpen());
        return;
    }
    // The wait belongs to the controller: a splash closed meanwhile leaves
    // no suspended task behind.
    QTimer::singleShot(s_delayMs, this, [this] { fireAndForget(_bootstrap()); });
}

QCoro::Task<void> SplashPageController::_bootstrap()
{
    QPointer<SplashPageController> self(this);
    const std::shared_ptr<SessionStore> session = getIt.get<SessionStore>();
    Router &router = Router::instance();
    if (!session->hasSession() && !session->hasRenewCredentials()) {
        router.offAllNamed(ShellRoutes::login);
        co_return;
    }

    // Stored tokens are never trusted as they are: renew them first.
    const std::shared_ptr<SessionRenewalService> renewal = getIt.get<SessionRenewalService>();
    const bool renewed = co_await renewal->renew();
    if (!self)
        co_return;
    if (renewed) {
        co_await openStartRoute();
        co_return;
    }
    co_await session->clearSessionKeepCredentials();
    if (!self)
        co_return;
    router.offAllNamed(ShellRoutes::login);
}

QCoro::Task<void> SplashPageController::openStartRoute()
{
    const StartRoute start = StartRoute::current();
    if (!start.isNative(ShellRoutes::panelWebview)) {
        Router::instance().offAllNamed(start.target(ShellRoutes::panelWebview));
        co_return;
    }
    co_await loadProfileThenOpen();
}

QCoro::Task<void> SplashPageController::loadProfileThenOpen()
{
    if (m_loadingProfile)
        co_return;
    QPointer<SplashPageController> self(this);
    m_loadingProfile = true;
    m_profileFailed = false;
    m_profileError.clear();
    emit changed();

    const ApiResult<UserProfileDto> result = co_await ProfileLoader::load();
    if (!self)
        co_return;
    m_loadingProfile = false;
    if (result.isFailure()) {
        // A page opened now would run without permissions or base currency: stay and offer a retry.
        m_profileFailed = true;
        m_profileError = result.error().messageOr(QString()).trimmed();
        // An error page's markup is no message.
        if (Qt::mightBeRichText(m_profileError))
            m_profileError.clear();
        LogService::log(QStringLiteral("Splash"), QStringLiteral("profile load failed"), m_profileError);
        emit changed();
        co_return;
    }
    emit changed();
    const StartRoute start = StartRoute::current();
    Router::instance().offAllNamed(start.target(ShellRoutes::panelWebview), start.arguments);
    // A voucher left by a forced sign-out comes back on top.
    getIt.get<SessionStore>()->drafts().reopen();
}

void SplashPageController::retryProfile()
{
    if (!m_loadingProfile)
        fireAndForget(loadProfileThenOpen());
}
