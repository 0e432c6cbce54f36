#include "presentation/pages/shell/login/login_page_binding.h"

#include "core/container/get_it.h"
#include "core/navigation/controller_registry.h"
#include "domain/usecase/auth/auth_usecases.h"
#include "presentation/pages/shell/login/login_page_controller.h"

void LoginPageBinding::dependencies()
{
    ControllerRegistry::instance().lazyPut<LoginPageController>([] {
        // Without a filled container the page still opens; a sign-in then fails plainly.
        std::shared_ptr<LoginUseCase> useCase =
            getIt.isRegistered<LoginUseCase>() ? getIt.get<LoginUseCase>() : nullptr;
        return new LoginPageController(std::move(useCase));
    });
}
