#pragma once

#include "core/navigation/page_controller.h"

#include <QCoro/QCoroTask>
#include <QString>

// Decides where a run starts: the sign-in page, or, once a stored session has
// been renewed, the web panel or the route named at start. A named page of the
// native client opens only after the user's profile is loaded; while it loads
// the splash stays, and a failed load shows its error with a retry.
class SplashPageController : public PageController
{
    Q_OBJECT
public:
    static constexpr int kDelayMs = 1200;
    // The wait before the splash moves on; tests that look at the splash
    // itself make it longer than their slowest start.
    static int delayMs() { return s_delayMs; }
    static void setDelayMs(int ms) { s_delayMs = ms; }
    // Route argument of the splash after a sign-in: no wait, no renewal, the profile next.
    static constexpr const char *kSignedInArg = "signedIn";

    using PageController::PageController;

    void onInit() override;

    // Runs delayMs() after the splash opened.
    // Ends by replacing the whole stack, so the splash never stays underneath.
    QCoro::Task<void> _bootstrap();

    bool loadingProfile() const { return m_loadingProfile; }
    // A profile load failed; profileError holds its message (may be empty).
    bool profileFailed() const { return m_profileFailed; }
    const QString &profileError() const { return m_profileError; }
    // Loads the profile again after a failure; nothing while a load runs.
    void retryProfile();

private:
    static inline int s_delayMs = kDelayMs;
    QCoro::Task<void> openStartRoute();
    QCoro::Task<void> loadProfileThenOpen();

    bool m_loadingProfile = false;
    bool m_profileFailed = false;
    QString m_profileError;
};
