#pragma once

#include "core/navigation/page_controller.h"
#include "presentation/pages/shell/panel_webview/panel_navigation_log.h"

#include <QCoro/QCoroTask>
#include <QElapsedTimer>
#include <QHash>
#include <QPointer>
#include <QUrl>
#include <QVariant>
#include <QWebEngineNavigationRequest>
#include <QWebEngineScript>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class LogoutUseCase;
class QWebEngineDownloadRequest;
#include <QWebEngineView>
class QWebChannel;

// Delays of the panel's life; tests shorten them.
struct PanelWebViewTimings
{
    std::chrono::milliseconds loadWatchdog{45000};
    std::chrono::milliseconds logoutArming{3000};
    std::chrono::milliseconds cashClearLimit{2000};
    std::chrono::milliseconds logoutLimit{3000};
    std::chrono::milliseconds sessionClearLimit{2000};
    // At most one file opens by itself, and one page opens in the system
    // browser, within this gap.
    std::chrono::milliseconds autoOpenGap{3000};
};

// The object page scripts reach through the web channel; it forwards each
// call by handler name, together with the origin of the document that made
// it. The channel does not say which document calls, and the main frame's
// address does not tell it either (the frame may be moving on, a document
// sent sandboxed has no origin): a random key, which the start script gives
// only to documents whose own origin is the tenant's, tells their calls apart.
class PanelScriptHost : public QObject
{
    Q_OBJECT
public:
    // callerOrigin: the tenant origin for a call of one of its documents, else empty.
    using Handler = std::function<QVariant(const QVariantList &args, const QUrl &callerOrigin)>;

    explicit PanelScriptHost(const QUrl &tenantOrigin, QObject *parent = nullptr);
    void setHandler(const QString &name, Handler handler) { m_handlers.insert(name, std::move(handler)); }
    QString callKey() const { return m_key; }

    Q_INVOKABLE QVariant callHandler(const QString &name, const QVariantList &args, const QString &key);

private:
    QUrl m_tenantOrigin;
    QString m_key;
    QHash<QString, Handler> m_handlers;
};

// The web view's settings; everything not listed keeps the engine's default.
struct PanelWebViewSettings
{
    QString userAgent;
    QString storageName;
    void applyTo(QWebEngineView *view) const;
};

// Drives the embedded web panel: hands the tokens to the panel, watches the
// first load, saves the panel's downloads and signs out when the panel's own
// session ends.
class PanelWebViewController : public PageController
{
    Q_OBJECT
public:
    static constexpr const char *kUserAgent =
        "Mozilla/5.0 (Macintosh; Intel Mac OS X 10_15_7) AppleWebKit/537.36 (KHTML, like Gecko) "
        "Chrome/122.0.0.0 Safari/537.36 NorvaltDesktop/1.0";

    explicit PanelWebViewController(std::shared_ptr<LogoutUseCase> logoutUseCase,
                                    PanelWebViewTimings timings = {}, QObject *parent = nullptr);
    ~PanelWebViewController() override;

    void onInit() override;
    void onClose() override;

    bool loading() const { return m_loading; }
    bool loadFailed() const { return m_loadFailed; }
    bool sessionReady() const { return m_sessionReady; }
    bool dashboardReached() const { return m_dashboardReached; }
    bool logoutArmed() const { return m_logoutArmed; }
    bool exiting() const { return m_exiting; }
    QString origin() const { return m_origin.value_or(QString()); }
    QString dashboardUrl() const { return m_dashboardUrl.value_or(QString()); }
    QWebEngineView *webViewController() const { return m_webViewController; }

    PanelWebViewSettings settings() const;
    QUrl initialUrlRequest() const;
    QList<QWebEngineScript> initialUserScripts() const;

    void onWebViewCreated(QWebEngineView *controller);
    void onLoadStop(QWebEngineView *controller, const QUrl &url);
    void onUpdateVisitedHistory(QWebEngineView *controller, const QUrl &url, bool isReload);
    void onReceivedError(QWebEngineView *controller, const QUrl &requestUrl, bool forMainFrame,
                         const QString &error);
    // pageUrl: the page the main frame shows. Who asked for the file is
    // looked up in the navigations the page made.
    QCoro::Task<void> onDownloadStartRequest(QWebEngineView *controller, QUrl url,
                                             QString suggestedFilename, QUrl pageUrl);
    // Saves a file of the panel's page. Only a document of the tenant origin
    // that the tenant's page asked for in the main frame is saved without a
    // question, fetched with the token and opened; anything else asks first
    // and is never opened.
    QCoro::Task<void> handleDownload(QUrl url, QString suggestedFilename, QUrl pageUrl,
                                     NavigationStarter starter);
    // Whether the main frame may go to url. The panel stays on the tenant
    // origin; a link to another one opens in the system browser instead.
    // The host's own loads, reloads and history moves pass.
    bool onNavigationRequest(const QUrl &url, QWebEngineNavigationRequest::NavigationType type,
                             bool isMainFrame);
    // A page asked for a new window: the tenant's pages open in the panel,
    // other web addresses in the system browser when the user asked for it.
    void onNewWindowRequest(QWebEngineView *controller, const QUrl &url, bool userInitiated);
    QCoro::Task<void> retryOrBackToLogin();

    // Handler bodies, reachable by tests as the web channel reaches them.
    // callerOrigin: the origin of the calling document, as PanelScriptHost tells it.
    QVariant handleBlobDownload(const QVariantList &args, const QUrl &callerOrigin);
    QVariant handleSessionEnded(const QVariantList &args, const QUrl &callerOrigin);

    bool _isSameOrigin(const QUrl &url) const;
    // A navigation of the main frame that a document of the tenant origin started.
    bool tenantAsked(const NavigationStarter &starter) const;
    static int _defaultPort(const QString &scheme);
    static bool _isAuthPath(const QString &path);
    // Documents the system may open on its own, by extension (pdf, csv, txt,
    // xlsx, xls, png, jpg, jpeg); anything else is only saved.
    static bool isOpenableDocument(const QString &path);

signals:
    void downloadFinished(const QString &path, bool ok);

private:
    QCoro::Task<void> _failToLogin();
    QCoro::Task<void> _exitToLogin();
    void _bindHandlers(QWebEngineView *controller);
    void _handleUrl(const QUrl &url);
    void _installLogoutHooks(QWebEngineView *controller);
    void _installDesktopBridges(QWebEngineView *controller);
    // Saves a file a page's link handed over, named from filename and mime.
    bool saveHandedFile(const QByteArray &bytes, const QString &filename, const QString &mime);
    // Whether to save a file that is not a document of the tenant origin;
    // pageAsked: whether the panel's own page asked for it. While one such
    // question is open, any other file is refused with a message.
    QCoro::Task<bool> askToSave(QString name, QString origin, bool pageAsked = true);
    // Asks before saving a file outside the document kinds; saved, never opened.
    QCoro::Task<void> askThenSave(QString name, QByteArray bytes, QString origin);
    QString _downloadDir() const;
    bool writeAndAnnounce(const QString &name, const QByteArray &bytes, bool openable);
    void openExternally(const QUrl &url);

    void setLoading(bool loading, bool failed);
    QString scriptOrigin() const;

    std::shared_ptr<LogoutUseCase> m_logoutUseCase;
    PanelWebViewTimings m_timings;
    bool m_loading = true;
    bool m_loadFailed = false;
    QPointer<QWebEngineView> m_webViewController;
    std::optional<QString> m_origin;
    std::optional<QString> m_dashboardUrl;
    std::optional<QString> m_accessToken;
    std::optional<QString> m_refreshToken;
    bool m_sessionReady = false;
    bool m_dashboardReached = false;
    bool m_logoutArmed = false;
    bool m_exiting = false;
    bool m_handlersBound = false;
    bool m_bridgesInstalled = false;
    bool m_logoutHooksInstalled = false;
    bool m_closed = false;
    bool m_askingToSave = false;
    QPointer<QWebChannel> m_channel;
    QPointer<PanelNavigationLog> m_navigationLog;
    QElapsedTimer m_lastAutoOpen;
    QElapsedTimer m_lastExternalOpen;
};
