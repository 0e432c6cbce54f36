#pragma once

#include <functional>

// How a forced logout reaches the sign-in page; the root view installs it.
struct LogoutNavigation
{
    // Closes snack bars and, unless already there, replaces the stack by the sign-in page.
    static inline std::function<void()> goToLogin;
};
