#include "kovra_app.h"

#include "core/navigation/controller_registry.h"
#include "core/navigation/router.h"
#include "core/session/logout_navigation.h"
#include "kovra_app_controller.h"
#include "presentation/route_names/shell_route_names.h"
#include "presentation/resource/app_dimens.h"
#include "core/session/running_jobs.h"
#include "presentation/theme/app_theme.h"
#include "presentation/theme/font_preloader.h"
#include "presentation/theme/window_style_sheet.h"
#include "presentation/widgets/overlays/snack_bar_host.h"
#include "presentation/widgets/page/session_end_guard.h"
#include "presentation/widgets/utils.h"
#include "routes/app_pages.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

KovraApp::KovraApp(QWidget *rootView)
    : QObject(rootView)
    , m_rootView(rootView)
{
}

void KovraApp::build()
{
    KovraAppController *controller = ControllerRegistry::instance().find<KovraAppController>();
    const QString code = controller ? controller->locale() : QString::fromLatin1(KovraAppController::kDefaultLocale);

    if (m_rootView)
        m_rootView->window()->setWindowTitle(QString::fromLatin1(kTitle));
    // The first page measures text from here on.
    FontConfigPreloader::waitForRunning();
    AppThemes::registerFonts();
    // Parsing the sheet and polishing with it would delay the first frame: the
    // first page is drawn without it, whether the window is on screen already
    // or the start-up shows it later.
    m_styleSheetDeferred = m_rootView != nullptr;
    applyShell(code);

    Router &router = Router::instance();
    router.setRoutes(AppPages::pages());
    router.attach(m_rootView);
    if (m_rootView)
        Utils::installSnackBarHost(m_rootView);
    LogoutNavigation::goToLogin = [] {
        if (SnackBarHost *host = SnackBarHost::instance()) {
            // Dismissing shows the next waiting message; drain them all.
            for (int i = 0; i < 64 && host->isShowing(); ++i)
                host->dismiss();
        }
        Router &router = Router::instance();
        if (router.currentRoute() != ShellRoutes::login)
            router.offAllNamed(ShellRoutes::login);
    };
    // The session's jobs end with it: the window asks before it closes on
    // one, and however the session reaches the sign-in page (asked before a
    // sign-out, or forced) what still runs is stopped, its outcome unknown.
    if (m_rootView)
        guardSessionWindow(m_rootView->window());
    connect(&router, &Router::routeChanged, this, [](const QString &name) {
        if (name == ShellRoutes::login)
            RunningJobs::instance().stopAll();
    });
    router.offAllNamed(ShellRoutes::splash);
    if (m_styleSheetDeferred) {
        m_firstPage = router.currentPage();
        if (m_firstPage)
            m_firstPage->installEventFilter(this);
        // A page after the first gets the sheet before it shows.
        connect(&router, &Router::routeChanged, this, &KovraApp::applyDeferredStyleSheet);
        if (!m_firstPage)
            applyDeferredStyleSheet();
    }

    if (controller) {
        // The controller has already asked the router to rebuild the pages.
        connect(controller, &KovraAppController::localeChanged, this, &KovraApp::applyShell);
    }
    // Pages and controllers close while the application still runs.
    connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this, [] {
        Router::instance().clear();
        ControllerRegistry::instance().releaseAll();
    });
}

void KovraApp::applyShell(const QString &languageCode)
{
    if (auto *app = qobject_cast<QApplication *>(QCoreApplication::instance())) {
        const AppTheme theme = AppThemes::appTheme(QLocale(languageCode));
        if (m_styleSheetDeferred)
            theme.applyBase(*app);
        else if (m_rootView)
            theme.applyTo(*app, m_rootView->window());
        else
            theme.applyTo(*app);
    }
    measureAfterFrame();
}

bool KovraApp::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_firstPage && event->type() == QEvent::Paint) {
        m_firstPage->removeEventFilter(this);
        // Once this frame is on screen and the loop has seen to what waits on it.
        QTimer::singleShot(1, this, &KovraApp::applyDeferredStyleSheet);
    }
    return QObject::eventFilter(watched, event);
}

void KovraApp::applyDeferredStyleSheet()
{
    if (!m_styleSheetDeferred)
        return;
    m_styleSheetDeferred = false;
    disconnect(&Router::instance(), &Router::routeChanged, this, &KovraApp::applyDeferredStyleSheet);
    if (m_firstPage)
        m_firstPage->removeEventFilter(this);
    KovraAppController *controller = ControllerRegistry::instance().find<KovraAppController>();
    const QString code = controller ? controller->locale() : QString::fromLatin1(KovraAppController::kDefaultLocale);
    if (m_rootView)
        WindowStyleSheet::apply(m_rootView->window(), AppThemes::appTheme(QLocale(code)).styleSheet);
}

void KovraApp::measureAfterFrame()
{
    // The size table follows the window width of the moment, once the frame is laid out.
    QTimer::singleShot(0, this, [this] {
        if (m_rootView)
            AppDimens::initAppDimen(m_rootView->window());
    });
}
