/*
 * Registers how a PanelWebViewController is built, handing it the sign-out use case from the
 * container, or null when none is registered, which logoutOrThrow later counts as a failed
 * sign-out.
 */
#include "presentation/pages/shell/panel_webview/panel_webview_binding.h"

#include "core/container/get_it.h"
#include "core/navigation/controller_registry.h"
#include "domain/usecase/auth/auth_usecases.h"
#include "presentation/pages/shell/panel_webview/panel_webview_controller.h"

void PanelWebViewBinding::dependencies()
{
    ControllerRegistry::instance().replace<PanelWebViewController>([] {
        std::shared_ptr<LogoutUseCase> logout =
            getIt.isRegistered<LogoutUseCase>() ? getIt.get<LogoutUseCase>() : nullptr;
        return new PanelWebViewController(std::move(logout));
    });
}
