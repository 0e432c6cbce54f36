#include "presentation/pages/shell/splash/splash_page_controller.h"

#include "core/container/get_it.h"
#include "core/error_hooks.h"
#include "core/navigation/router.h"
#include "core/session/session_renewal_service.h"
#include "core/session/session_store.h"

#include <QCoro/QCoroTimer>
#include <QPointer>

#include <chrono>

void SplashPageController::onInit()
{
    PageController::onInit();
    fireAndForget(_bootstrap());
}

QCoro::Task<void> SplashPageController::_bootstrap()
{
    QPointer<SplashPageController> self(this);
    const std::chrono::milliseconds delay(kDelayMs);
    co_await QCoro::sleepFor(delay);
    // The page may have been replaced while waiting.
    if (!self)
        co_return;

    const std::shared_ptr<SessionStore> session = getIt.get<SessionStore>();
    Router &router = Router::instance();
    if (!session->hasSession() && !session->hasRenewCredentials()) {
        router.offAllNamed(QStringLiteral("/login"));
        co_return;
    }

    // Stored tokens are never trusted as they are: renew them first.
    const std::shared_ptr<SessionRenewalService> renewal = getIt.get<SessionRenewalService>();
    const bool renewed = co_await renewal->renew();
    if (!self)
        co_return;
    if (renewed) {
        router.offAllNamed(QStringLiteral("/panel_webview"));
        co_return;
    }
    co_await session->clearSessionKeepCredentials();
    if (!self)
        co_return;
    router.offAllNamed(QStringLiteral("/login"));
}
