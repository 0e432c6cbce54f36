/*
 * Stacks three widgets in one grid cell: the web view's host at the bottom, a white loading cover
 * above it and an error pane on top. The host builds the view from the plugin's profile, applies
 * the controller's settings and start scripts, routes the page's signals to the controller and
 * only then starts the first load. The controller answers through its changed signal, on which the
 * page just shows or hides the two covers, so the loaded document stays in place underneath.
 */
#include "presentation/pages/shell/panel_webview/panel_webview_page.h"

#include "core/container/app_plugins.h"
#include "presentation/pages/shell/panel_webview/panel_webview_controller.h"
#include "presentation/widgets/overlays/activity_indicator.h"
#include "presentation/widgets/custom_button.h"
#include "presentation/widgets/plain_label.h"
#include "web_view_plugin.h"

#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScriptCollection>
#include <QWebEngineDownloadRequest>
#include <QWebEngineFileSystemAccessRequest>
#include <QWebEngineNavigationRequest>
#include <QWebEngineNewWindowRequest>
#include <QWebEngineRegisterProtocolHandlerRequest>
#include <QWebEngineView>

namespace {
// A plain child QWidget paints no background of its own, so without the auto fill the web view
// would show through the loading cover.
QWidget *whiteArea(QWidget *parent)
{
    auto *area = new QWidget(parent);
    area->setAutoFillBackground(true);
    QPalette palette = area->palette();
    palette.setColor(QPalette::Window, Qt::white);
    area->setPalette(palette);
    return area;
}

// A Wi-Fi symbol struck through.
QPixmap wirelessOffIcon(int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QPen pen(QColor(0x9E, 0x9E, 0x9E), size / 12.0, Qt::SolidLine, Qt::RoundCap);
    p.setPen(pen);
    // The arcs share a centre low in the pixmap so that the widest still fits: at size 48 the
    // centre is at y 38.4 and the radii are 10.56, 21.12 and 31.68, which puts the highest point
    // at y 6.72.
    const QPointF centre(size / 2.0, size * 0.8);
    for (int i = 1; i <= 3; ++i) {
        const qreal r = size * 0.22 * i;
        // QPainter counts angles in sixteenths of a degree, counter-clockwise from three o'clock,
        // so this draws the quarter circle from 45 to 135 degrees, centred on the top.
        p.drawArc(QRectF(centre.x() - r, centre.y() - r, 2 * r, 2 * r), 45 * 16, 90 * 16);
    }
    p.drawLine(QPointF(size * 0.12, size * 0.12), QPointF(size * 0.88, size * 0.88));
    return pixmap;
}
} // namespace

_PanelWebViewHost::_PanelWebViewHost(PanelWebViewController *controller, QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *plugin = AppPlugins::get<WebViewPlugin>();
    // The session must be ready before the page is built: the host is constructed once, and on
    // this path it stays a blank area with view() returning null.
    if (!controller || !controller->sessionReady() || !plugin) {
        layout->addWidget(whiteArea(this));
        return;
    }
    const PanelWebViewSettings settings = controller->settings();
    QWebEngineProfile *profile = plugin->profile(settings.storageName);
    QWebEngineView *view = plugin->createView(profile, this);
    m_view = view;
    layout->addWidget(view);
    settings.applyTo(view);
    // Scripts go into the page's collection before load() is called below, because one inserted
    // later would miss the first document.
    for (const QWebEngineScript &script : controller->initialUserScripts())
        view->page()->scripts().insert(script);

    // The connections below use the view or page as context, so they end with it, but the
    // controller may be destroyed earlier; each lambda that calls it checks this pointer first.
    QPointer<PanelWebViewController> c(controller);
    connect(view->page(), &QWebEnginePage::loadingChanged, view, [c, view](const QWebEngineLoadingInfo &info) {
        if (!c)
            return;
        // Only the two final outcomes are passed on; the started and stopped states are ignored.
        // loadingChanged reports on the main frame, hence the fixed true for forMainFrame.
        if (info.status() == QWebEngineLoadingInfo::LoadSucceededStatus)
            c->onLoadStop(view, info.url());
        else if (info.status() == QWebEngineLoadingInfo::LoadFailedStatus)
            c->onReceivedError(view, info.url(), true, info.errorString());
    });
    // urlChanged does not tell a reload from a new address, so isReload is passed as false here.
    connect(view, &QWebEngineView::urlChanged, view, [c, view](const QUrl &url) {
        if (c)
            c->onUpdateVisitedHistory(view, url, false);
    });
    // The profile is shared: take only this view's downloads. The file is
    // fetched by the controller, so the engine's own download is dropped.
    connect(profile, &QWebEngineProfile::downloadRequested, view, [c, view](QWebEngineDownloadRequest *download) {
        if (download->page() != view->page())
            return;
        // Everything needed is read before the cancel. onDownloadStartRequest takes the values by
        // copy, so its coroutine can go on using them after this lambda has returned and the
        // request is gone.
        const QUrl url = download->url();
        const QString suggested = download->suggestedFileName();
        const QUrl pageUrl = view->page()->url();
        download->cancel();
        if (c)
            c->onDownloadStartRequest(view, url, suggested, pageUrl);
    });
    QWebEnginePage *page = view->page();
    connect(page, &QWebEnginePage::navigationRequested, view, [c](QWebEngineNavigationRequest &request) {
        // The decision has to fall inside this slot, since the request is only borrowed for the
        // signal; that is why the controller answers with a plain bool. A navigation that is not
        // rejected goes ahead.
        if (c && !c->onNavigationRequest(request.url(), request.navigationType(), request.isMainFrame()))
            request.reject();
    });
    connect(page, &QWebEnginePage::newWindowRequested, view, [c, view](QWebEngineNewWindowRequest &request) {
        // No window is opened here: the request's openIn() is not called, and just the address and
        // whether the user asked are handed on, so the controller chooses where the page appears.
        if (c)
            c->onNewWindowRequest(view, request.requestedUrl(), request.isUserInitiated());
    });
    // Camera, microphone, location, notifications, screen and pointer lock:
    // the panel needs none of them, so every request is refused.
    connect(page, &QWebEnginePage::featurePermissionRequested, page,
            [page](const QUrl &origin, QWebEnginePage::Feature feature) {
                page->setFeaturePermission(origin, feature, QWebEnginePage::PermissionDeniedByUser);
            });
    connect(page, &QWebEnginePage::fileSystemAccessRequested, page,
            [](QWebEngineFileSystemAccessRequest request) { request.reject(); });
    connect(page, &QWebEnginePage::registerProtocolHandlerRequested, page,
            [](QWebEngineRegisterProtocolHandlerRequest request) { request.reject(); });
    // The controller gets the view after the signals are connected and before the load starts, so
    // even the events of the very first navigation find both sides in place.
    controller->onWebViewCreated(view);
    view->load(controller->initialUrlRequest());
}

_ErrorPane::_ErrorPane(std::function<void()> action, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("panelErrorPane"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(24, 24, 24, 24);
    // This stretch and the one after the column share the spare height equally, which keeps the
    // column in the vertical middle.
    outer->addStretch();
    auto *column = new QWidget(this);
    column->setMaximumWidth(360);
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *icon = new PlainLabel(column);
    icon->setPixmap(wirelessOffIcon(48));
    icon->setAlignment(Qt::AlignCenter);
    auto *title = new PlainLabel(QStringLiteral("Could not open the accounting panel."), column);
    title->setObjectName(QStringLiteral("panelErrorTitle"));
    QFont font = title->font();
    font.setPixelSize(16);
    font.setWeight(QFont::DemiBold);
    title->setFont(font);
    title->setAlignment(Qt::AlignCenter);
    title->setWordWrap(true);
    auto *text = new PlainLabel(QStringLiteral("Check your connection, then return to sign in."), column);
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    auto *button = new CustomButton(ButtonType::greenFill, QStringLiteral("Back to login"), std::move(action),
                                    std::nullopt, false, std::nullopt, column);
    button->setObjectName(QStringLiteral("panelBackToLogin"));
    layout->addWidget(icon);
    layout->addWidget(title);
    layout->addWidget(text);
    layout->addWidget(button);
    outer->addWidget(column, 0, Qt::AlignHCenter);
    outer->addStretch();
}

// An alpha of 245 out of 255 leaves the pane about 96 percent opaque, so the host below shows
// through faintly.
void _ErrorPane::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), QColor(255, 255, 255, 245));
}

PanelWebViewPage::PanelWebViewPage(PanelWebViewController *controller, QWidget *parent)
    : QWidget(parent), m_controller(controller)
{
    setObjectName(QStringLiteral("panelWebViewPage"));
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);

    auto *layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_host = new _PanelWebViewHost(m_controller, this);
    layout->addWidget(m_host, 0, 0);

    // Later siblings lie on top; the cover takes every click and scroll.
    m_loadingCover = whiteArea(this);
    m_loadingCover->setObjectName(QStringLiteral("panelLoadingCover"));
    auto *coverLayout = new QVBoxLayout(m_loadingCover);
    coverLayout->addWidget(new ActivityIndicator(16, m_loadingCover), 0, Qt::AlignCenter);
    layout->addWidget(m_loadingCover, 0, 0);

    // The button's action holds a guarded pointer to the controller, so a click after the
    // controller is gone does nothing.
    QPointer<PanelWebViewController> c = m_controller;
    m_errorPane = new _ErrorPane([c] {
        if (c)
            c->retryOrBackToLogin();
    }, this);
    layout->addWidget(m_errorPane, 0, 0);

    if (m_controller)
        connect(m_controller, &PageController::changed, this, &PanelWebViewPage::rebuildCover);
    // Sets the first state by hand: the host has already started the load above, and any change
    // signalled during that came before the connection was made. Both covers must exist by now.
    rebuildCover();
}

// A missing controller counts as a failure, and failure wins over loading: with both flags set
// only the error pane shows, with loading alone only the cover, and with neither the web view is
// uncovered.
void PanelWebViewPage::rebuildCover()
{
    const bool failed = !m_controller || m_controller->loadFailed();
    const bool loading = m_controller && m_controller->loading();
    m_errorPane->setVisible(failed);
    m_loadingCover->setVisible(!failed && loading);
}
