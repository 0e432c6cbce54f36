/*
 * Runs the embedded web panel from the stored session to the return to the login page. onInit
 * takes the origin and tokens from the session store, a start script puts the tokens into the
 * page's localStorage, and navigation callbacks then move the state from loading to dashboard
 * reached to sign-out armed. Page scripts call C++ through a web channel object whose calls carry
 * a key. Files arrive over that channel or as engine downloads, and both ways end in
 * writeAndAnnounce. Sign-out, retry and a missing session all end in _exitToLogin.
 * onWebViewCreated has to run before the first load.
 */
#include "presentation/pages/shell/panel_webview/panel_webview_controller.h"

#include "core/async/async_bell.h"
#include "l10n/app_localizations.h"
#include "core/container/app_plugins.h"
#include "core/container/get_it.h"
#include "core/error_hooks.h"
#include "core/navigation/router.h"
#include "core/network/http_client.h"
#include "core/session/session_store.h"
#include "domain/usecase/auth/auth_usecases.h"
#include "presentation/route_names/shell_route_names.h"
#include "presentation/widgets/sheets/system_confirm.h"
#include "presentation/widgets/utils.h"
#include "standard_folders_plugin.h"
#include "url_launcher_plugin.h"
#include "utils/cash_account_resolver.h"
#include "utils/safe_files.h"
#include "window_manager_plugin.h"

#include <QCoro/QCoroSignal>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QRandomGenerator>
#include <QTimer>
#include <QWebChannel>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineView>

namespace {
const QString kCouldNotLoad = QStringLiteral("Could not load panel");
const QString kSessionMissing = QStringLiteral("Session missing \u2014 please sign in again");
const QString kSessionEnded = QStringLiteral("norvaltSessionEnded");
const QString kBlobDownload = QStringLiteral("norvaltBlobDownload");

// Completion of a task that another coroutine may stop waiting for.
struct Completion
{
    bool finished = false;
    bool failed = false;
    // Shared by the waiter and the running task, so whichever ends last releases it; deleteLater
    // leaves the deletion itself to the event loop.
    std::shared_ptr<AsyncBell> signal{new AsyncBell, [](AsyncBell *o) { o->deleteLater(); }};
};

// Nothing awaits this coroutine, so an exception is turned into a flag here. Both parameters are
// taken by value: they live in the coroutine's own frame and stay valid after waitAtMost has given
// up.
template<typename T>
QCoro::Task<void> runToCompletion(QCoro::Task<T> task, std::shared_ptr<Completion> state)
{
    try {
        co_await std::move(task);
    } catch (...) {
        state->failed = true;
    }
    // Set before ringing, because the waiter reads it as soon as the bell wakes it.
    state->finished = true;
    state->signal->ring();
}

// Waits for task at most limit; true when it finished in time without failing.
// A task that runs late carries on in the background.
template<typename T>
QCoro::Task<bool> waitAtMost(QCoro::Task<T> task, std::chrono::milliseconds limit)
{
    auto state = std::make_shared<Completion>();
    runToCompletion(std::move(task), state);
    // A QCoro task starts at once and may be done before runToCompletion returns. Its bell has
    // then rung already, and waiting for it would use up the whole limit for nothing.
    if (!state->finished) {
        AsyncBell *signal = state->signal.get();
        co_await qCoro(signal, &AsyncBell::rung, limit);
    }
    // The flags decide, not the result of the wait: after a timeout finished is still false, so
    // the answer is false even if the task succeeds later.
    co_return state->finished && !state->failed;
}

// waitAtMost sees only exceptions as failure, so a missing use case and a failed result are both
// turned into one. The shared pointer is a by-value parameter and keeps the use case alive for a
// sign-out that runs past its limit.
QCoro::Task<void> logoutOrThrow(std::shared_ptr<LogoutUseCase> useCase)
{
    if (!useCase)
        throw std::runtime_error("no sign-out");
    const ApiResult<Unit> result = co_await useCase->call();
    if (result.isFailure())
        throw std::runtime_error("sign-out failed");
}

// Wraps the text in a one-element array to get Qt's JSON escaping, then cuts off the brackets: ab
// becomes ["ab"], six bytes, and the four from index 1 are "ab" with its quotes.
QString jsString(const QString &text)
{
    // A JSON string literal is a valid script string literal.
    const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(array.mid(1, array.size() - 2));
}

// An unreadable file gives an empty string and no error. For the channel library this means that
// connect() in the shim returns early unless QWebChannel is defined some other way, and calls stay
// pending.
QString readResource(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Exposes the host's handlers to page scripts as norvaltHost.callHandler(name, ...args).
// Only a document of the tenant origin holds the call key. Strict: no page
// script climbs from a function of its own to this one and reads its text.
QString channelShim(const QString &origin, const QString &key)
{
    // Calls made before the channel is up wait in pending and are sent in order once it connects.
    // connect() is tried again on DOMContentLoaded in case the transport was not there when the
    // document was created. A document of another origin gets an empty key, so callHandler passes
    // its calls on with an empty caller origin.
    QString shim = QStringLiteral(R"JS(
;(function () {
  'use strict';
  if (window.norvaltHost) return;
  // The document's own origin: a sandboxed one has none, whatever its address.
  var key = window.origin === __NORVALT_ORIGIN__ ? __NORVALT_KEY__ : '';
  var host = null, pending = [], connecting = false;
  function connect() {
    if (host || connecting) return;
    if (typeof qt === 'undefined' || !qt.webChannelTransport || typeof QWebChannel === 'undefined') return;
    connecting = true;
    new QWebChannel(qt.webChannelTransport, function (channel) {
      host = channel.objects.norvaltHost;
      pending.splice(0).forEach(function (go) { go(); });
    });
  }
  window.norvaltHost = {
    callHandler: function (name) {
      var args = Array.prototype.slice.call(arguments, 1);
      return new Promise(function (resolve) {
        var go = function () { host.callHandler(name, args, key, resolve); };
        if (host) go(); else { pending.push(go); connect(); }
      });
    }
  };
  connect();
  document.addEventListener('DOMContentLoaded', connect);
})();
)JS");
    // The markers stand without quotes in the script, because jsString brings the quotes and the
    // escaping along.
    shim.replace(QLatin1String("__NORVALT_ORIGIN__"), jsString(origin))
        .replace(QLatin1String("__NORVALT_KEY__"), jsString(key));
    // The library text goes first: the shim calls connect() while it is being run and needs
    // QWebChannel defined by then.
    return readResource(QStringLiteral(":/qtwebchannel/qwebchannel.js")) + shim;
}

// The removeItem wrapper notifies only when neither token is left, so replacing one token by
// removing and setting it again does not count as a sign-out while the other remains. Storage that
// cannot be read counts as having no tokens. The window flag keeps a second run in the same
// document from wrapping the functions twice.
const char *kLogoutHooksScript = R"JS(
(function () {
  if (window.__norvaltLogoutHooks) return;
  window.__norvaltLogoutHooks = true;
  function notify() {
    try {
      if (window.norvaltHost && window.norvaltHost.callHandler)
        window.norvaltHost.callHandler('norvaltSessionEnded');
    } catch (e) {}
  }
  function tokensGone() {
    try {
      var a = localStorage.getItem('accessToken'), r = localStorage.getItem('refreshToken');
      return !(a && a.length) && !(r && r.length);
    } catch (e) { return true; }
  }
  var storage = window.localStorage;
  var removeItem = storage.removeItem.bind(storage);
  var clear = storage.clear.bind(storage);
  storage.removeItem = function (key) {
    removeItem(key);
    if ((key === 'accessToken' || key === 'refreshToken') && tokensGone()) notify();
  };
  storage.clear = function () { clear(); notify(); };
})();
)JS";

// Runs in every document of the tenant origin, so a reload keeps it.
const char *kDesktopBridgeScript = R"JS(
(function () {
  if (location.origin !== __NORVALT_ORIGIN__) return;
  if (window.__norvaltDesktopBridge) return;
  window.__norvaltDesktopBridge = true;
  function handOver(payload) {
    try {
      if (window.norvaltHost && window.norvaltHost.callHandler)
        window.norvaltHost.callHandler('norvaltBlobDownload', payload);
    } catch (e) {}
  }
  document.addEventListener('click', function (event) {
    var node = event.target, link = null;
    while (node && node !== document) {
      if (node.tagName === 'A' && node.hasAttribute('download')) { link = node; break; }
      node = node.parentNode;
    }
    if (!link) return;
    var href = link.getAttribute('href') || '';
    if (href.indexOf('blob:') !== 0 && href.indexOf('data:') !== 0) return;
    event.preventDefault();
    event.stopPropagation();
    var filename = link.getAttribute('download') || 'download';
    if (href.indexOf('data:') === 0) {
      var comma = href.indexOf(',');
      if (comma < 0) return;
      var head = href.substring(5, comma);
      var base64 = /;\s*base64\s*$/i.test(head);
      // Sized from the link's length, as the host sizes it: one too large is
      // refused before any of it is copied, decoded or handed over. Base64
      // carries three bytes in four characters, a plain link at least one
      // byte in three ("%2C").
      var length = href.length - comma - 1;
      if ((base64 ? Math.floor(length / 4) * 3 : Math.ceil(length / 3)) > __NORVALT_BLOB_LIMIT__) {
        handOver({ tooLarge: true, filename: filename });
        return;
      }
      var semi = head.indexOf(';');
      var mime = (semi < 0 ? head : head.substring(0, semi)) || 'application/octet-stream';
      var body = href.substring(comma + 1);
      handOver(base64 ? { base64: body, filename: filename, mime: mime }
                      : { plain: body, filename: filename, mime: mime });
      return;
    }
    fetch(href).then(function (response) { return response.blob(); }).then(function (blob) {
      // Too large to hand over: refused before a byte of it is read.
      if (blob.size > __NORVALT_BLOB_LIMIT__) return { tooLarge: true, filename: filename };
      return new Promise(function (resolve, reject) {
        var reader = new FileReader();
        reader.onload = function () {
          var text = String(reader.result || ''), comma = text.indexOf(',');
          resolve({ base64: comma < 0 ? '' : text.substring(comma + 1), filename: filename,
                    mime: blob.type || 'application/octet-stream' });
        };
        reader.onerror = reject;
        reader.readAsDataURL(blob);
      });
    }).then(handOver).catch(function () {});
  }, true);
})();
)JS";
} // namespace

PanelScriptHost::PanelScriptHost(const QUrl &tenantOrigin, QObject *parent)
    : QObject(parent), m_tenantOrigin(tenantOrigin)
{
    // Four 32-bit draws from the system generator make a key of 32 hex digits. The padding keeps
    // the length fixed: a draw of 31 adds 0000001f, not 1f.
    QRandomGenerator *random = QRandomGenerator::system();
    for (int i = 0; i < 4; ++i)
        m_key += QString::number(random->generate(), 16).rightJustified(8, u'0');
}

QVariant PanelScriptHost::callHandler(const QString &name, const QVariantList &args, const QString &key)
{
    // An unknown name gives an invalid QVariant, the same answer the handlers give for a call they
    // ignore.
    const auto it = m_handlers.constFind(name);
    if (it == m_handlers.constEnd())
        return {};
    // Not the address the main frame shows: a document there may have no
    // origin of its own (sent sandboxed), or be one the frame is leaving.
    const bool tenant = !m_key.isEmpty() && key == m_key;
    // A wrong or empty key does not stop the call here. The handler runs with an empty origin and
    // has to check it itself, as handleSessionEnded and handleBlobDownload do first; a new handler
    // needs the same check.
    return it.value()(args, tenant ? m_tenantOrigin : QUrl());
}

void PanelWebViewSettings::applyTo(QWebEngineView *view) const
{
    QWebEngineProfile *profile = view->page()->profile();
    // The user agent and cache kind belong to the profile, so they apply to every page that shares
    // it, while the attributes below belong to this view's page.
    profile->setHttpUserAgent(userAgent);
    profile->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
    QWebEngineSettings *s = view->settings();
    s->setAttribute(QWebEngineSettings::JavascriptEnabled, true);
    s->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    // The page never reads or fills the clipboard on its own.
    s->setAttribute(QWebEngineSettings::JavascriptCanAccessClipboard, false);
    s->setAttribute(QWebEngineSettings::JavascriptCanPaste, false);
    // The start script passes the session on through localStorage; without it the panel would open
    // signed out.
    s->setAttribute(QWebEngineSettings::LocalStorageEnabled, true);
    s->setAttribute(QWebEngineSettings::PlaybackRequiresUserGesture, false);
    s->setAttribute(QWebEngineSettings::FullScreenSupportEnabled, true);
    s->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    s->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    s->setAttribute(QWebEngineSettings::PrintElementBackgrounds, false);
    s->setAttribute(QWebEngineSettings::ShowScrollBars, true);
    view->setZoomFactor(1.0);
}

PanelWebViewController::PanelWebViewController(std::shared_ptr<LogoutUseCase> logoutUseCase,
                                               PanelWebViewTimings timings, QObject *parent)
    : PageController(parent), m_logoutUseCase(std::move(logoutUseCase)), m_timings(timings)
{
}

PanelWebViewController::~PanelWebViewController() = default;

void PanelWebViewController::onInit()
{
    PageController::onInit();
    std::shared_ptr<SessionStore> session =
        getIt.isRegistered<SessionStore>() ? getIt.get<SessionStore>() : nullptr;
    const std::optional<QString> origin = session ? session->panelOrigin() : std::nullopt;
    const QString access = session ? session->accessToken.value_or(QString()) : QString();
    const QString refresh = session ? session->refreshToken.value_or(QString()) : QString();
    // All three values are needed together. m_sessionReady is set only here, where the origin,
    // dashboard address and tokens are set too, so code that dereferences those optionals checks
    // this flag first.
    if (origin && !origin->isEmpty() && !access.isEmpty() && !refresh.isEmpty()) {
        m_sessionReady = true;
        m_origin = *origin;
        m_dashboardUrl = *origin + QStringLiteral("/dashboard");
        m_accessToken = access;
        m_refreshToken = refresh;
        // Runs from the event loop after onInit has returned. The timer is bound to this
        // controller, so it is dropped if the controller is destroyed first.
        QTimer::singleShot(0, this, [] {
            if (auto *window = AppPlugins::get<WindowManagerPlugin>()) {
                window->setMinimumSize(QSize(1024, 700));
                if (!window->isMaximized())
                    window->maximize();
            }
        });
        // Reports a load that neither reached the dashboard nor failed in time. This is not final:
        // if the dashboard still arrives later, _handleUrl calls setLoading(false, false) and
        // clears the failure.
        QTimer::singleShot(m_timings.loadWatchdog, this, [this] {
            if (m_closed || m_exiting || m_dashboardReached || !m_loading)
                return;
            setLoading(false, true);
            Utils::showSnackBar(kCouldNotLoad, SnackBarType::error);
        });
        return;
    }
    setLoading(false, true);
    // Deferred so that the exit, which ends in a route change, starts only after onInit has
    // returned.
    QTimer::singleShot(0, this, [this] { _failToLogin(); });
}

void PanelWebViewController::onClose()
{
    // Set before the base class closes, so that callbacks arriving during or after it find the
    // page closed and do nothing.
    m_closed = true;
    PageController::onClose();
}

void PanelWebViewController::setLoading(bool loading, bool failed)
{
    // Listeners hear of real changes only, and both fields are set before the signal, so they
    // never see a new loading state next to an old failure.
    if (m_loading == loading && m_loadFailed == failed)
        return;
    m_loading = loading;
    m_loadFailed = failed;
    emit changed();
}

PanelWebViewSettings PanelWebViewController::settings() const
{
    return {QString::fromLatin1(kUserAgent), QStringLiteral("norvalt_panel")};
}

QUrl PanelWebViewController::initialUrlRequest() const
{
    return m_sessionReady ? QUrl(*m_dashboardUrl) : QUrl();
}

QString PanelWebViewController::scriptOrigin() const
{
    // The origin as page scripts spell location.origin.
    const QUrl parsed(m_origin.value_or(QString()));
    QUrl out;
    out.setScheme(parsed.scheme().toLower());
    out.setHost(parsed.host().toLower());
    if (parsed.port() != -1 && parsed.port() != _defaultPort(out.scheme()))
        out.setPort(parsed.port());
    // The encoded form writes an international host name in its ASCII form, as location.origin
    // does.
    return out.toString(QUrl::FullyEncoded);
}

QList<QWebEngineScript> PanelWebViewController::initialUserScripts() const
{
    if (!m_sessionReady)
        return {};
    // Runs before the page's own scripts, so they find the tokens on their first read. The
    // sessionStorage mark makes this a one-time step: without it a reload would put back tokens
    // the panel had removed or renewed since. The mark is written last, so a failed write of a
    // token leaves the next load free to try again.
    QWebEngineScript tokens;
    tokens.setName(QStringLiteral("norvalt_tokens"));
    tokens.setInjectionPoint(QWebEngineScript::DocumentCreation);
    tokens.setWorldId(QWebEngineScript::MainWorld);
    tokens.setRunsOnSubFrames(false);
    // The script carries the tokens: it only runs on the tenant's own origin.
    tokens.setSourceCode(QStringLiteral(R"JS(
(function () {
  try {
    if (location.origin !== %1) return;
    if (sessionStorage.getItem('__norvaltBridge') === '1') return;
    localStorage.setItem('accessToken', %2);
    localStorage.setItem('refreshToken', %3);
    sessionStorage.setItem('__norvaltBridge', '1');
  } catch (e) {}
})();
)JS")
                             .arg(jsString(scriptOrigin()), jsString(*m_accessToken),
                                  jsString(*m_refreshToken)));
    return {tokens};
}

void PanelWebViewController::onWebViewCreated(QWebEngineView *controller)
{
    m_webViewController = controller;
    if (controller && !m_navigationLog) {
        // Before the first load. A child of the page: it lives as long as the page uses it.
        auto *log = new PanelNavigationLog(controller->page());
        // Downloads are judged by what this log recorded. Without an entry the starter is empty,
        // tenantAsked says no, and the file is fetched without the token and only after a
        // question.
        controller->page()->setUrlRequestInterceptor(log);
        m_navigationLog = log;
    }
    _bindHandlers(controller);
}

void PanelWebViewController::_bindHandlers(QWebEngineView *controller)
{
    // The channel and its shim are set up once; a second call must not register the host or insert
    // the script again.
    if (m_handlersBound || !controller)
        return;
    m_handlersBound = true;
    auto *host = new PanelScriptHost(QUrl(scriptOrigin()), controller);
    // The host belongs to the view and may outlive this controller, so the handlers hold a guarded
    // pointer and answer with an invalid value once the controller is gone.
    QPointer<PanelWebViewController> self(this);
    host->setHandler(kBlobDownload, [self](const QVariantList &args, const QUrl &callerOrigin) {
        return self ? self->handleBlobDownload(args, callerOrigin) : QVariant();
    });
    host->setHandler(kSessionEnded, [self](const QVariantList &args, const QUrl &callerOrigin) {
        return self ? self->handleSessionEnded(args, callerOrigin) : QVariant();
    });
    auto *channel = new QWebChannel(controller);
    // This name must match channel.objects.norvaltHost in the shim, which is how the script finds
    // the object.
    channel->registerObject(QStringLiteral("norvaltHost"), host);
    // Same script world as the shim below: in another world the shim would not see
    // qt.webChannelTransport.
    controller->page()->setWebChannel(channel, QWebEngineScript::MainWorld);
    m_channel = channel;

    QWebEngineScript shim;
    shim.setName(QStringLiteral("norvalt_host"));
    shim.setInjectionPoint(QWebEngineScript::DocumentCreation);
    shim.setWorldId(QWebEngineScript::MainWorld);
    // Subframes get neither the call function nor the key.
    shim.setRunsOnSubFrames(false);
    shim.setSourceCode(channelShim(scriptOrigin(), host->callKey()));
    controller->page()->scripts().insert(shim);
}

QVariant PanelWebViewController::handleSessionEnded(const QVariantList &, const QUrl &callerOrigin)
{
    if (!_isSameOrigin(callerOrigin) || m_closed)
        return {};
    // Before arming, the message is ignored, so a page that clears its storage while starting up
    // does not end the session. The returned task needs no waiting for: it has started by itself
    // and goes on in the background.
    if (m_logoutArmed && !m_exiting)
        _exitToLogin();
    return {};
}

// True tells the page that the host dealt with the file, even when that meant reporting a failure;
// an invalid value means that the call was ignored. The outcome of the save goes out through
// downloadFinished.
QVariant PanelWebViewController::handleBlobDownload(const QVariantList &args, const QUrl &callerOrigin)
{
    if (!m_sessionReady || !_isSameOrigin(callerOrigin))
        return {};
    if (args.isEmpty())
        return {};
    // The channel may hand a page's object over as either kind of map.
    const QVariant first = args.first();
    QVariantMap payload;
    if (first.typeId() == QMetaType::QVariantMap)
        payload = first.toMap();
    else if (first.typeId() == QMetaType::QJsonObject)
        payload = first.toJsonObject().toVariantMap();
    else
        return {};
    const auto text = [&payload](const char *key) {
        const QVariant v = payload.value(QString::fromLatin1(key));
        return v.isValid() && !v.isNull() ? v.toString() : QString();
    };
    // The page's bridge found the file over the limit and sent only its name, so there is no
    // content to look for.
    if (payload.value(QStringLiteral("tooLarge")).toBool()) {
        Utils::showSnackBar(AppLocalizations::of().panelDownloadFailed(), SnackBarType::error);
        emit downloadFinished(QString(), false);
        return true;
    }
    const auto failed = [this] {
        Utils::showSnackBar(AppLocalizations::of().panelDownloadFailed(), SnackBarType::error);
        emit downloadFinished(QString(), false);
        return true;
    };
    // A data link's content: base64, or the percent-encoded text of a plain link.
    const bool plain = payload.contains(QStringLiteral("plain"));
    const QString encoded = text(plain ? "plain" : "base64");
    if (encoded.isEmpty())
        return {};
    // Four characters per three bytes, or at least one byte per three
    // characters: refused before anything is decoded.
    const qint64 limit = HttpClient::replyLimit();
    // Eight base64 characters count as 6 bytes; seven characters of plain text count as at least
    // 3, since (7 + 2) / 3 is 3.
    if ((plain ? (encoded.size() + 2) / 3 : encoded.size() / 4 * 3) > limit)
        return failed();
    std::optional<QByteArray> bytes;
    if (plain) {
        // Characters left as they are stand for their UTF-8 bytes.
        bytes = QByteArray::fromPercentEncoding(encoded.toUtf8());
    } else if (const auto decoded = QByteArray::fromBase64Encoding(
                   encoded.toLatin1(), QByteArray::Base64Encoding | QByteArray::AbortOnBase64DecodingErrors)) {
        // Strict: a character outside the alphabet (non-Latin-1 ones become '?') fails.
        bytes = *decoded;
    }
    // The check above used only a lower bound for plain text: 300 characters count as 100 bytes
    // there but decode to 300 when none is escaped. The real size is therefore compared once more.
    if (!bytes || bytes->size() > limit)
        return failed();
    const QString filename = text("filename");
    const QString mime = text("mime");
    saveHandedFile(*bytes, filename.isEmpty() ? QStringLiteral("download") : filename,
                   mime.isEmpty() ? QStringLiteral("application/octet-stream") : mime);
    return true;
}

int PanelWebViewController::_defaultPort(const QString &scheme)
{
    return scheme == QLatin1String("https") ? 443 : 80;
}

bool PanelWebViewController::_isSameOrigin(const QUrl &url) const
{
    // Without a stored origin nothing matches, so the callers that check this treat every address
    // as foreign.
    return m_origin && HttpClient::isSameOrigin(url, QUrl(*m_origin));
}

bool PanelWebViewController::tenantAsked(const NavigationStarter &starter) const
{
    // Both parts are needed. A tenant document inside a subframe has the right origin but fails on
    // mainFrame, and an empty starter, meaning unknown, fails as well.
    return starter.mainFrame && _isSameOrigin(starter.initiator);
}

// Accepts /auth, /auth/, /auth/login and a prefixed /app/auth. /author does not match, nor does
// /app/auth/login, because deeper paths count only when /auth/ stands at the very start.
bool PanelWebViewController::_isAuthPath(const QString &path)
{
    QString p = path;
    if (p.size() > 1 && p.endsWith(u'/'))
        p.chop(1);
    return p == QLatin1String("/auth") || p.endsWith(QLatin1String("/auth"))
        || p.startsWith(QLatin1String("/auth/"));
}

void PanelWebViewController::_handleUrl(const QUrl &url)
{
    if (!_isSameOrigin(url) || m_exiting || m_closed)
        return;
    const QString path = url.path();
    // Matches anywhere in the path, so a prefixed or deeper dashboard address counts too. Each
    // such address clears the loading and failed state, but only the first one starts the arming
    // timer.
    if (path.contains(QLatin1String("/dashboard"))) {
        const bool first = !m_dashboardReached;
        m_dashboardReached = true;
        setLoading(false, false);
        if (first) {
            // Sign-out detection starts only after this delay, so auth redirects and storage
            // changes right after the first dashboard address do not throw the user out. The state
            // is checked again when the timer fires, since the page may have closed or begun its
            // exit meanwhile.
            QTimer::singleShot(m_timings.logoutArming, this, [this] {
                if (m_closed || m_exiting || !m_dashboardReached)
                    return;
                m_logoutArmed = true;
                if (m_webViewController && !m_logoutHooksInstalled) {
                    m_logoutHooksInstalled = true;
                    _installLogoutHooks(m_webViewController);
                }
            });
        }
        return;
    }
    // An auth address seen before arming is left alone, as it may be part of the panel's own
    // start. If the dashboard never follows, the watchdog in onInit reports it.
    if (m_logoutArmed && _isAuthPath(path))
        _exitToLogin();
}

void PanelWebViewController::onLoadStop(QWebEngineView *controller, const QUrl &url)
{
    if (url.isEmpty() || !m_sessionReady || m_exiting || m_closed || !_isSameOrigin(url))
        return;
    // Waits for the first finished load of the tenant's origin; from then on the inserted script
    // takes care of later documents by itself.
    if (!m_bridgesInstalled) {
        m_bridgesInstalled = true;
        _installDesktopBridges(controller);
    }
    _handleUrl(url);
}

void PanelWebViewController::onUpdateVisitedHistory(QWebEngineView *, const QUrl &url, bool)
{
    if (url.isEmpty() || !m_sessionReady || m_exiting || m_closed)
        return;
    // The same address may also come through onLoadStop. Handling it twice does no harm:
    // setLoading ignores an unchanged state, the arming timer starts once, and _exitToLogin
    // returns when an exit is under way.
    _handleUrl(url);
}

void PanelWebViewController::onReceivedError(QWebEngineView *, const QUrl &, bool forMainFrame,
                                             const QString &)
{
    // Once the dashboard has been shown, a failed load no longer replaces the panel with the error
    // state, and a failing subframe never does.
    if (!forMainFrame || m_dashboardReached || m_exiting || m_closed)
        return;
    setLoading(false, true);
    Utils::showSnackBar(kCouldNotLoad, SnackBarType::error);
}

void PanelWebViewController::_installLogoutHooks(QWebEngineView *controller)
{
    if (controller)
        controller->page()->runJavaScript(QString::fromUtf8(kLogoutHooksScript));
}

void PanelWebViewController::_installDesktopBridges(QWebEngineView *controller)
{
    if (!controller)
        return;
    // The page gets the same limit that handleBlobDownload applies, so an oversized file is
    // refused in the page and not first copied through the channel.
    const QString source = QString::fromUtf8(kDesktopBridgeScript)
                               .replace(QLatin1String("__NORVALT_ORIGIN__"), jsString(scriptOrigin()))
                               .replace(QLatin1String("__NORVALT_BLOB_LIMIT__"),
                                        QString::number(HttpClient::replyLimit()));
    // For the documents to come (a full reload included) and for this one.
    QWebEngineScript bridge;
    bridge.setName(QStringLiteral("norvalt_desktop_bridge"));
    bridge.setInjectionPoint(QWebEngineScript::DocumentReady);
    bridge.setWorldId(QWebEngineScript::MainWorld);
    bridge.setRunsOnSubFrames(false);
    bridge.setSourceCode(source);
    controller->page()->scripts().insert(bridge);
    // If both runs reach the same document, the __norvaltDesktopBridge flag stops the second,
    // which would otherwise add another click listener and hand each file over twice.
    controller->page()->runJavaScript(source);
}

QCoro::Task<void> PanelWebViewController::retryOrBackToLogin()
{
    co_await _exitToLogin();
}

QCoro::Task<void> PanelWebViewController::_failToLogin()
{
    Utils::showSnackBar(kSessionMissing, SnackBarType::error);
    co_await _exitToLogin();
}

// Each step has its own time limit, so an unreachable server delays the login page but cannot
// block it. The order is cash account, sign-out, local session only if sign-out did not succeed,
// then navigation.
QCoro::Task<void> PanelWebViewController::_exitToLogin()
{
    if (m_exiting)
        co_return;
    // Set before the first wait, so a second trigger, such as an auth address following the page's
    // own message, returns at once. It stays set, which also silences the load and navigation
    // callbacks from here on.
    m_exiting = true;
    m_logoutArmed = false;
    // The controller may be destroyed during any of the waits below. What they need is copied into
    // the coroutine first, and no member is read again until self has been checked.
    QPointer<PanelWebViewController> self(this);
    const PanelWebViewTimings timings = m_timings;
    std::shared_ptr<LogoutUseCase> logout = m_logoutUseCase;
    std::shared_ptr<SessionStore> session =
        getIt.isRegistered<SessionStore>() ? getIt.get<SessionStore>() : nullptr;

    QCoro::Task<void> clearCash = CashAccountResolver::clear();
    co_await waitAtMost(std::move(clearCash), timings.cashClearLimit);

    QCoro::Task<void> signOut = logoutOrThrow(logout);
    const bool signedOut = co_await waitAtMost(std::move(signOut), timings.logoutLimit);
    // Reached when the use case is missing, fails or runs past its limit. The stored session is
    // then cleared here, so the tokens do not stay behind because the server gave no answer.
    if (!signedOut && session) {
        QCoro::Task<void> clearSession = session->clearForLogout();
        co_await waitAtMost(std::move(clearSession), timings.sessionClearLimit);
    }
    // A page that was left meanwhile took the navigation with it.
    if (!self || m_closed)
        co_return;
    const QString login = ShellRoutes::login;
    Router::instance().offAllNamed(login);
}

bool PanelWebViewController::isOpenableDocument(const QString &path)
{
    // By name, never by a type the page declares: ".xll" or ".xla" would pass as spreadsheets.
    static const QStringList kinds{QStringLiteral("pdf"),  QStringLiteral("csv"), QStringLiteral("txt"),
                                   QStringLiteral("xlsx"), QStringLiteral("xls"), QStringLiteral("png"),
                                   QStringLiteral("jpg"),  QStringLiteral("jpeg")};
    // Only the last suffix counts, in any letter case: Report.PDF passes, while list.pdf.exe and a
    // name without a suffix do not.
    return kinds.contains(QFileInfo(path).suffix().toLower());
}

// Falls back to the documents folder when no downloads folder is known. An empty result, as
// without the folders plugin, makes writeAndAnnounce report a failure.
QString PanelWebViewController::_downloadDir() const
{
    auto *folders = AppPlugins::get<StandardFoldersPlugin>();
    if (!folders)
        return {};
    const QString downloads = folders->downloadsPath();
    return downloads.isEmpty() ? folders->documentsPath() : downloads;
}

// Signals downloadFinished itself on success only. On false the user has seen the message, but the
// caller still has to emit the failed signal, or listeners would wait for an end that never comes.
bool PanelWebViewController::writeAndAnnounce(const QString &name, const QByteArray &bytes,
                                              bool openable)
{
    const QString folder = _downloadDir();
    if (folder.isEmpty() || !QDir().mkpath(folder)) {
        Utils::showSnackBar(AppLocalizations::of().panelDownloadFailed(), SnackBarType::error);
        return false;
    }
    const QString path = SafeFiles::writeNew(folder, name, bytes);
    if (path.isEmpty()) {
        Utils::showSnackBar(AppLocalizations::of().panelDownloadFailed(), SnackBarType::error);
        return false;
    }
    Utils::showSnackBar(QStringLiteral("Saved: ") + path, SnackBarType::info);
    auto *launcher = AppPlugins::get<UrlLauncherPlugin>();
    const QUrl fileUrl = QUrl::fromLocalFile(path);
    // One file opens by itself per gap: a page cannot open a stream of them.
    const bool calm = !m_lastAutoOpen.isValid() || m_lastAutoOpen.elapsed() >= m_timings.autoOpenGap.count();
    if (openable && calm && isOpenableDocument(path) && launcher && launcher->canLaunch(fileUrl)) {
        // Started only for a file that is really opened, so files that are saved without opening
        // do not extend the gap.
        m_lastAutoOpen.start();
        launcher->launch(fileUrl);
    }
    emit downloadFinished(path, true);
    return true;
}

bool PanelWebViewController::saveHandedFile(const QByteArray &bytes, const QString &filename, const QString &mime)
{
    QString name = SafeFiles::baseName(filename);
    // A name without a dot gets its suffix from the type: image/svg+xml gives svg+xml, cut at the
    // plus to svg. Parts longer than five characters, such as octet-stream, are not used as a
    // suffix.
    if (!name.contains(u'.') && mime.contains(u'/')) {
        QString part = mime.mid(mime.lastIndexOf(u'/') + 1);
        const int plus = part.indexOf(u'+');
        if (plus >= 0)
            part = part.left(plus);
        if (!part.isEmpty() && part.size() <= 5)
            name += u'.' + SafeFiles::baseName(part);
    }
    // True here means only that the question was started. The answer and the write come later, and
    // askThenSave reports their result through downloadFinished.
    if (!isOpenableDocument(name)) {
        fireAndForget(askThenSave(name, bytes, scriptOrigin()));
        return true;
    }
    if (!writeAndAnnounce(name, bytes, true)) {
        emit downloadFinished(QString(), false);
        return false;
    }
    return true;
}

QCoro::Task<bool> PanelWebViewController::askToSave(QString name, QString origin, bool pageAsked)
{
    const AppLocalizations &t = AppLocalizations::of();
    // One question at a time: frames cannot stack them; a file offered
    // meanwhile is not saved.
    if (m_askingToSave) {
        Utils::showSnackBar(AppLocalizations::of().panelDownloadFailed(), SnackBarType::error);
        co_return false;
    }
    // Set before the wait, so a second file offered while the dialog is open runs into the check
    // above.
    m_askingToSave = true;
    QPointer<PanelWebViewController> self(this);
    const QString title = t.panelSaveFileTitle();
    const QString message = pageAsked ? t.panelSaveFileAsk(name, origin) : t.panelSaveFileUnasked(name, origin);
    QCoro::Task<bool> answer = systemConfirm(title, message);
    const bool save = co_await std::move(answer);
    // The controller went away while the question was open. This counts as a no, and the flag must
    // not be touched, since it went with the object.
    if (!self)
        co_return false;
    m_askingToSave = false;
    co_return save;
}

// Name, content and origin are taken by value, because the caller's references are no longer valid
// by the time the user answers.
QCoro::Task<void> PanelWebViewController::askThenSave(QString name, QByteArray bytes, QString origin)
{
    QPointer<PanelWebViewController> self(this);
    const bool save = co_await askToSave(name, origin);
    if (!self)
        co_return;
    // Saved only: a file the user was asked about never opens by itself.
    if (!save || !writeAndAnnounce(name, bytes, false))
        emit downloadFinished(QString(), false);
}

QCoro::Task<void> PanelWebViewController::onDownloadStartRequest(QWebEngineView *, QUrl url,
                                                                QString suggestedFilename, QUrl pageUrl)
{
    // Taken now, while the navigation's entry is the latest for its address.
    const NavigationStarter starter = m_navigationLog ? m_navigationLog->take(url) : NavigationStarter{};
    // take() has removed the entry, so the starter is handed on as a value; asking the log again
    // later for the same address would not find it.
    return handleDownload(std::move(url), std::move(suggestedFilename), std::move(pageUrl), starter);
}

QCoro::Task<void> PanelWebViewController::handleDownload(QUrl url, QString suggestedFilename, QUrl pageUrl,
                                                         NavigationStarter starter)
{
    // Blob and data links reach the host through the page's bridge, sized
    // first. By scheme: a data link is never turned into text here.
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("blob") || scheme == QLatin1String("data"))
        co_return;
    // Only while the panel's own page is shown.
    if (!m_sessionReady || !_isSameOrigin(pageUrl))
        co_return;
    // A suggested name wins; otherwise the last path segment is used, so /files/report.pdf gives
    // report.pdf and a bare host gives download.
    QString name = suggestedFilename;
    if (name.isEmpty()) {
        const QStringList segments = url.path().split(u'/');
        name = url.path().isEmpty() || url.path() == QLatin1String("/") ? QStringLiteral("download")
                                                                        : segments.last();
    }
    name = SafeFiles::baseName(name);
    // The main frame's address says nothing of who asked: a frame of another
    // origin can move itself, or the whole panel, to a file of the tenant.
    // Only what the tenant's own page asked for counts as the panel's.
    const bool pageAsked = tenantAsked(starter);
    // Who asked and where the file lies are separate questions. A tenant page linking to a file on
    // another host fails here, and a foreign frame pointing at a tenant file fails on pageAsked.
    // In both cases the user is asked first and no token is sent.
    const bool sameOrigin = _isSameOrigin(url);
    const bool panelDocument = pageAsked && sameOrigin;
    if (!panelDocument || !isOpenableDocument(name)) {
        QPointer<PanelWebViewController> self(this);
        const QString origin = url.adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment
                                            | QUrl::RemoveUserInfo)
                                   .toString();
        QCoro::Task<bool> asked = askToSave(name, origin, pageAsked);
        const bool save = co_await std::move(asked);
        if (!self)
            co_return;
        if (!save) {
            emit downloadFinished(QString(), false);
            co_return;
        }
    }

    HttpRequest request;
    request.path = url.toString(QUrl::FullyEncoded);
    request.answer = AnswerKind::bytes;
    // The token goes only with a file of the tenant that its page asked for.
    if (panelDocument && !m_accessToken.value_or(QString()).isEmpty())
        request.setHeader("Authorization", "Bearer " + m_accessToken->toUtf8());
    QPointer<PanelWebViewController> self(this);
    HttpClientOptions options;
    options.connectTimeout = std::chrono::seconds(20);
    options.receiveTimeout = std::chrono::seconds(60);
    options.totalTimeout = std::chrono::minutes(15);
    // Owned by the coroutine and not by the controller, so the client lives until the transfer
    // ends, even when the page is left meanwhile.
    auto client = std::make_unique<HttpClient>(options);
    QCoro::Task<HttpOutcome> fetch = client->sendRaw(std::move(request));
    const HttpOutcome outcome = co_await std::move(fetch);
    if (!self)
        co_return;
    if (!outcome.ok()) {
        Utils::showSnackBar(AppLocalizations::of().panelDownloadFailed(), SnackBarType::error);
        emit downloadFinished(QString(), false);
        co_return;
    }
    // Only the panel's own documents open by themselves.
    if (!writeAndAnnounce(name, outcome.response->body, panelDocument))
        emit downloadFinished(QString(), false);
}

void PanelWebViewController::openExternally(const QUrl &url)
{
    // Other schemes are dropped silently, so a page cannot start local files or other programs
    // through the desktop's handlers.
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        return;
    // Script can start navigations too: one browser window per gap at most.
    if (m_lastExternalOpen.isValid() && m_lastExternalOpen.elapsed() < m_timings.autoOpenGap.count())
        return;
    if (auto *launcher = AppPlugins::get<UrlLauncherPlugin>(); launcher && launcher->canLaunch(url)) {
        // The gap counts from the last real launch; an address the launcher cannot take does not
        // use it up.
        m_lastExternalOpen.start();
        launcher->launch(url);
    }
}

// True lets the engine go on, false keeps the current page. Subframes and the tenant's own
// addresses pass in every case.
bool PanelWebViewController::onNavigationRequest(const QUrl &url,
                                                 QWebEngineNavigationRequest::NavigationType type,
                                                 bool isMainFrame)
{
    using Type = QWebEngineNavigationRequest::NavigationType;
    if (!isMainFrame || _isSameOrigin(url))
        return true;
    // These kinds come from the host or from reload and history, not from a link or form in the
    // page. An address the host loads into the view counts as typed.
    if (type == Type::TypedNavigation || type == Type::ReloadNavigation || type == Type::BackForwardNavigation)
        return true;
    // A clicked foreign link moves to the browser, and the panel stays where it is. Other foreign
    // moves of the main frame, such as a form post or a redirect, are stopped without opening
    // anything.
    if (type == Type::LinkClickedNavigation && !m_closed)
        openExternally(url);
    return false;
}

void PanelWebViewController::onNewWindowRequest(QWebEngineView *controller, const QUrl &url, bool userInitiated)
{
    if (m_closed || m_exiting)
        return;
    // The panel has a single view, so a new window for a tenant address loads in place. A foreign
    // one goes to the browser only if the user caused it; windows opened by script alone are
    // dropped.
    if (_isSameOrigin(url)) {
        if (controller)
            controller->load(url);
        return;
    }
    if (userInitiated)
        openExternally(url);
}
