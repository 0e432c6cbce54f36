#pragma once

#include "core/session/auth_models.h"
#include "presentation/pages/shell/common/menu_search_controller.h"
#include "presentation/pages/shell/profile/system_menu_catalog.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <chrono>
#include <memory>
#include <optional>

class GetProfileUseCase;
class LogoutUseCase;

// The profile tab: who is signed in, the system menu and sign-out.
class ProfilePageController : public MenuSearchController
{
    Q_OBJECT
public:
    // Clearing the stored cash account may not hold up sign-out longer than this.
    static constexpr std::chrono::milliseconds kClearCashTimeout{3000};

    ProfilePageController(std::shared_ptr<GetProfileUseCase> getProfile, std::shared_ptr<LogoutUseCase> logoutUseCase,
                          QObject *parent = nullptr);

    void onInit() override;

    const std::optional<UserProfileDto> &profile() const { return m_profile; }
    bool loading() const { return m_loading; }
    // The server's message when the last profile load failed; empty otherwise.
    const QString &error() const { return m_error; }
    bool loggingOut() const { return m_loggingOut; }
    int profileVersion() const { return m_profileVersion; }

    QString baseUrl() const;
    QString loginname() const;
    QString displayName() const;
    QList<SystemMenuSection> menuSections() const;

    QCoro::Task<void> loadProfile();
    QCoro::Task<void> onMenuTap(SystemMenuItem item);
    QCoro::Task<void> logout();

private:
    QCoro::Task<void> clearCashAccountBounded();

    std::shared_ptr<GetProfileUseCase> m_getProfile;
    std::shared_ptr<LogoutUseCase> m_logout;
    std::optional<UserProfileDto> m_profile;
    bool m_loading = true;
    QString m_error;
    bool m_loggingOut = false;
    int m_profileVersion = 0;
};
