#include "core/network/http_client.h"

#include "core/container/app_plugins.h"
#include "core/json/json_reply_decoder.h"
#include "core/network/http_failure_text.h"
#include "core/network/send_once_device.h"
#include "l10n/app_localizations.h"
#include "settings_store_plugin.h"

#include <QCoroNetworkReply>
#include <QBuffer>
#include <QElapsedTimer>
#include <QImageReader>
#include <QFile>
#include <QHttpMultiPart>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>

#include <limits>

namespace {
QByteArray canonical(const QByteArray &name)
{
    // "content-type" -> "Content-Type", so look-ups ignore case. A name
    // already written so is shared as it is, not rebuilt.
    bool already = true;
    bool upperAt = true;
    for (const char c : name) {
        if (upperAt ? (c >= 'a' && c <= 'z') : (c >= 'A' && c <= 'Z')) {
            already = false;
            break;
        }
        upperAt = (c == '-');
    }
    if (already)
        return name;
    QByteArray out = name.toLower();
    bool upper = true;
    for (char &c : out) {
        if (upper && c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
        upper = (c == '-');
    }
    return out;
}

QString queryText(const QVariant &v)
{
    if (v.typeId() == QMetaType::Bool)
        return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    return v.toString();
}

// A name or file name inside a quoted Content-Disposition parameter: quote
// and line breaks escaped as browsers do, so a name cannot end the header.
QString dispositionText(const QString &text)
{
    QString out = text;
    out.replace(u'"', QStringLiteral("%22"));
    out.replace(u'\r', QStringLiteral("%0D"));
    out.replace(u'\n', QStringLiteral("%0A"));
    return out;
}

// PUT and DELETE do the same when repeated; any other write (a POST
// creates) must reach the server at most once, so its body cannot be sent
// again by the network stack (see SendOnceDevice).
bool sendsOnce(const QByteArray &method)
{
    return method != "GET" && method != "HEAD" && method != "OPTIONS" && method != "PUT" && method != "DELETE";
}

QHttpPart multipartFieldPart(QHttpMultiPart *multi, const QString &name, const QVariant &value, bool once)
{
    QHttpPart part;
    part.setHeader(QNetworkRequest::ContentDispositionHeader,
                   QStringLiteral("form-data; name=\"%1\"").arg(dispositionText(name)));
    const QByteArray body = queryText(value).toUtf8();
    if (once)
        part.setBodyDevice(new SendOnceDevice(body, multi));
    else
        part.setBody(body);
    return part;
}

// False with refusal set when the file cannot be read or is over the upload
// limit: an attachment is never sent as an empty part, nor one the server
// would take minutes to refuse.
bool appendFilePart(QHttpMultiPart *multi, const MultipartForm::File &file, bool once, QString *refusal)
{
    const QString shown = file.fileName.isEmpty() ? file.path : file.fileName;
    const qint64 limit = HttpClient::uploadLimit();
    const auto tooLarge = [&] {
        const qint64 megabyte = 1024 * 1024;
        *refusal = AppLocalizations::of().fileTooLarge(shown, int((limit + megabyte - 1) / megabyte));
        return false;
    };
    QHttpPart part;
    part.setHeader(QNetworkRequest::ContentTypeHeader, file.contentType);
    part.setHeader(QNetworkRequest::ContentDispositionHeader,
                   QStringLiteral("form-data; name=\"%1\"; filename=\"%2\"")
                       .arg(dispositionText(file.field), dispositionText(file.fileName)));
    if (!file.path.isEmpty()) {
        auto *device = new QFile(file.path, multi);
        if (!device->open(QIODevice::ReadOnly)) {
            *refusal = AppLocalizations::of().fileUnreadable(shown);
            return false;
        }
        if (!file.unlimited && device->size() > limit)
            return tooLarge();
        part.setBodyDevice(once ? new SendOnceDevice(device, multi) : static_cast<QIODevice *>(device));
    } else {
        if (file.bytes.size() > limit)
            return tooLarge();
        if (once)
            part.setBodyDevice(new SendOnceDevice(file.bytes, multi));
        else
            part.setBody(file.bytes);
    }
    multi->append(part);
    return true;
}

// The multipart body, parts named in the form's order first; nullptr with
// refusal set to why a file cannot be sent. With once, no part rewinds after
// it was read, so neither does the whole body.
QHttpMultiPart *buildMultipart(const MultipartForm &form, bool once, QString *refusal)
{
    auto multi = std::make_unique<QHttpMultiPart>(QHttpMultiPart::FormDataType);
    for (const QString &name : form.order) {
        if (form.fields.contains(name))
            multi->append(multipartFieldPart(multi.get(), name, form.fields.value(name), once));
        for (const MultipartForm::File &file : form.files) {
            if (file.field == name && !appendFilePart(multi.get(), file, once, refusal))
                return nullptr;
        }
    }
    for (auto it = form.fields.cbegin(); it != form.fields.cend(); ++it) {
        if (!form.order.contains(it.key()))
            multi->append(multipartFieldPart(multi.get(), it.key(), it.value(), once));
    }
    for (const MultipartForm::File &file : form.files) {
        if (!form.order.contains(file.field) && !appendFilePart(multi.get(), file, once, refusal))
            return nullptr;
    }
    return multi.release();
}

// Resumes the awaiting coroutine once the reply has finished, from the event
// loop (queued), never inside the reply's own signal: the reply is let go
// with deleteLater and is not touched again by the network stack's
// frames. A reply destroyed unfinished leaves the coroutine suspended, as
// any awaited signal of a destroyed object does.
struct ReplyFinished
{
    QNetworkReply *reply;
    bool await_ready() const noexcept { return reply->isFinished(); }
    void await_suspend(std::coroutine_handle<> awaiting)
    {
        QObject::connect(reply, &QNetworkReply::finished, reply, [awaiting] { awaiting.resume(); },
                         Qt::ConnectionType(Qt::QueuedConnection | Qt::SingleShotConnection));
    }
    void await_resume() const noexcept {}
};
} // namespace

bool HttpClient::isSameOrigin(const QUrl &a, const QUrl &b)
{
    const QString schemeA = a.scheme().toLower();
    const QString schemeB = b.scheme().toLower();
    return a.isValid() && b.isValid() && !schemeA.isEmpty() && schemeA == schemeB
        && a.host().toLower() == b.host().toLower()
        && a.port(schemeA == QLatin1String("https") ? 443 : 80)
               == b.port(schemeB == QLatin1String("https") ? 443 : 80);
}

qint64 HttpClient::replyLimit()
{
    if (auto *settings = AppPlugins::get<SettingsStorePlugin>()) {
        const std::optional<qint64> limit = settings->getInt(QLatin1String(kReplyLimitKey));
        if (limit && *limit > 0)
            return *limit;
    }
    return kDefaultReplyLimit;
}

qint64 HttpClient::uploadLimit()
{
    if (auto *settings = AppPlugins::get<SettingsStorePlugin>()) {
        const std::optional<qint64> limit = settings->getInt(QLatin1String(kUploadLimitKey));
        if (limit && *limit > 0)
            return *limit;
    }
    return kDefaultUploadLimit;
}

bool HttpClient::mayFollowRedirect(const HttpRequest &request, const QUrl &from, const QUrl &to)
{
    const bool downgrade = from.scheme().toLower() == QLatin1String("https")
        && to.scheme().toLower() != QLatin1String("https");
    if (isSameOrigin(from, to) && !downgrade)
        return true;
    // A password, a token or a body never goes to a server the caller did not name.
    const bool bodyless = request.method == "GET" || request.method == "HEAD";
    const bool credentials = request.hasHeader("Authorization") || request.hasHeader("Cookie")
        || request.path.contains(QLatin1String("/auth/"));
    return bodyless && !request.data && !request.multipart && !credentials;
}

QByteArray HttpRequest::header(const QByteArray &name) const
{
    return headers.value(canonical(name));
}

bool HttpRequest::hasHeader(const QByteArray &name) const
{
    return headers.contains(canonical(name));
}

void HttpRequest::setHeader(const QByteArray &name, const QByteArray &value)
{
    headers.insert(canonical(name), value);
}

bool HttpFailure::isTransport() const
{
    switch (kind) {
    case Kind::ConnectTimeout:
    case Kind::SendTimeout:
    case Kind::ReceiveTimeout:
    case Kind::ConnectionError:
    case Kind::Unknown:
        return true;
    default:
        return false;
    }
}

QCoro::Task<HttpOutcome> HttpInterceptor::onError(HttpFailure failure)
{
    HttpOutcome out;
    out.failure = std::move(failure);
    co_return out;
}

HttpClient::HttpClient(HttpClientOptions options, QObject *parent)
    : QObject(parent)
    , m_options(std::move(options))
    , m_nam(new QNetworkAccessManager(this))
{
    m_nam->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    HttpRequest defaults;
    for (auto it = m_options.headers.cbegin(); it != m_options.headers.cend(); ++it) {
        if (!defaults.hasHeader(it.key()))
            defaults.setHeader(it.key(), it.value());
    }
    m_defaultHeaders = defaults.headers;
}

HttpClient::~HttpClient() = default;

void HttpClient::setTimeouts(std::chrono::milliseconds connect, std::chrono::milliseconds send,
                             std::chrono::milliseconds receive)
{
    m_options.connectTimeout = connect;
    m_options.sendTimeout = send;
    m_options.receiveTimeout = receive;
}

QDeadlineTimer HttpClient::deadlineFor(const HttpRequest &request) const
{
    const std::chrono::milliseconds total = request.totalTimeout.value_or(m_options.totalTimeout);
    return total.count() > 0 ? QDeadlineTimer(total) : QDeadlineTimer(QDeadlineTimer::Forever);
}

void HttpClient::addInterceptor(std::shared_ptr<HttpInterceptor> interceptor)
{
    m_interceptors.append(std::move(interceptor));
}

QUrl HttpClient::resolveUrl(const HttpRequest &request)
{
    QUrl url;
    if (request.path.startsWith(QLatin1String("http://")) || request.path.startsWith(QLatin1String("https://"))) {
        url = QUrl(request.path);
    } else {
        QString base = request.baseUrl;
        while (base.endsWith(QLatin1Char('/')))
            base.chop(1);
        QString path = request.path;
        if (!path.isEmpty() && !path.startsWith(QLatin1Char('/')))
            path.prepend(QLatin1Char('/'));
        url = QUrl(base + path);
    }
    if (!request.query.isEmpty()) {
        // Every key and value fully percent-encoded: QUrlQuery leaves "+",
        // which servers read as a space, so "A+B" would arrive as "A B".
        QByteArray query = url.query(QUrl::FullyEncoded).toLatin1();
        const auto add = [&query](const QString &key, const QString &value) {
            if (!query.isEmpty())
                query += '&';
            query += QUrl::toPercentEncoding(key) + '=' + QUrl::toPercentEncoding(value);
        };
        for (auto it = request.query.cbegin(); it != request.query.cend(); ++it) {
            const QVariant &v = it.value();
            if (!v.isValid() || v.isNull())
                continue;
            if (v.typeId() == QMetaType::QVariantList || v.typeId() == QMetaType::QStringList) {
                for (const QVariant &item : v.toList())
                    add(it.key(), queryText(item));
            } else {
                add(it.key(), queryText(v));
            }
        }
        url.setQuery(QString::fromLatin1(query), QUrl::StrictMode);
    }
    return url;
}

QUrl HttpClient::resolvedUrl(const HttpRequest &request)
{
    // A page asks the same few paths again and again: parsing the address
    // each time costs more than the rest of the request's set-up.
    if (!request.query.isEmpty())
        return resolveUrl(request);
    for (const ResolvedUrl &known : m_resolved) {
        if (!known.url.isEmpty() && known.path == request.path && known.baseUrl == request.baseUrl)
            return known.url;
    }
    ResolvedUrl &slot = m_resolved[m_resolvedNext];
    m_resolvedNext = (m_resolvedNext + 1) % m_resolved.size();
    slot.baseUrl = request.baseUrl;
    slot.path = request.path;
    slot.url = resolveUrl(request);
    return slot.url;
}

QNetworkRequest HttpClient::networkRequest(const HttpRequest &request, const QUrl &url)
{
    // Requests to one address with the same headers share one prepared
    // QNetworkRequest: setting its headers costs more than comparing them.
    if (!request.multipart) {
        for (const PreparedRequest &known : m_prepared) {
            if (known.ready && known.headers == request.headers && known.url == url)
                return known.request;
        }
    }
    QNetworkRequest req(url);
    req.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    for (auto it = request.headers.cbegin(); it != request.headers.cend(); ++it) {
        // The multipart body brings its own Content-Type with the boundary.
        if (request.multipart && it.key() == "Content-Type"
            && it.value().startsWith("multipart/form-data") && !it.value().contains("boundary"))
            continue;
        req.setRawHeader(it.key(), it.value());
    }
    if (!request.multipart) {
        PreparedRequest &slot = m_prepared[m_preparedNext];
        m_preparedNext = (m_preparedNext + 1) % m_prepared.size();
        slot.url = url;
        slot.headers = request.headers;
        slot.request = req;
        slot.ready = true;
    }
    return req;
}

QVariant HttpClient::decodeBody(const QByteArray &body, const QByteArray &contentType, bool *malformed)
{
    if (malformed)
        *malformed = false;
    if (contentType.toLower().contains("json"))
        return jsonDecodeReply(body, malformed);
    return QString::fromUtf8(body);
}

bool HttpClient::isPage(const QByteArray &body, const QByteArray &contentType)
{
    const QByteArray type = contentType.toLower();
    if (type.contains("text/html") || type.contains("xhtml"))
        return true;
    QByteArrayView rest(body);
    if (rest.startsWith("\xEF\xBB\xBF"))
        rest = rest.sliced(3);
    for (const char c : rest) {
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v')
            continue;
        return c == '<';
    }
    return false;
}

HttpClient::AnswerReading HttpClient::readAnswer(const HttpRequest &request, int status, const QByteArray &body,
                                                 const QByteArray &contentType)
{
    using Refusal = AnswerReading::Refusal;
    AnswerReading out;
    const AnswerKind kind = request.answer;
    const QByteArray type = contentType.toLower();
    const bool json = type.contains("json");
    const bool page = isPage(body, contentType);
    // 204 has no body, whatever its type says.
    const bool empty = status == 204 || body.trimmed().isEmpty();
    const auto refuse = [&](Refusal why, const char *what) {
        out.refusal = why;
        out.detail = QStringLiteral("%1 (%2, %3 bytes)")
                         .arg(QLatin1String(what), QString::fromLatin1(contentType.isEmpty() ? "no type" : contentType))
                         .arg(body.size());
        return out;
    };
    if (kind == AnswerKind::bytes) {
        out.data = body;
        return out;
    }
    if (kind == AnswerKind::file) {
        if (page)
            return refuse(Refusal::notTheAnswer, "The answer is a web page, not the file");
        if (empty)
            return refuse(Refusal::notTheAnswer, "The answer is empty, not the file");
        if (json) {
            // Its message, if it has one, says why there is no file.
            bool malformed = false;
            out.data = jsonDecodeReply(body, &malformed);
            if (malformed)
                out.data = QVariant();
            return refuse(Refusal::notTheAnswer, "The answer is JSON, not the file");
        }
        if (type.startsWith("text/"))
            return refuse(Refusal::notTheAnswer, "The answer is text, not the file");
        if (!isFileOf(request.file, body))
            return refuse(Refusal::notTheAnswer, "The answer is not the kind of file asked for");
        out.data = body;
        return out;
    }
    if (page)
        return refuse(Refusal::notTheAnswer, "The answer is not JSON but a web page");
    const bool takesText = kind == AnswerKind::value || kind == AnswerKind::nothing;
    if (empty) {
        switch (kind) {
        case AnswerKind::rows:
            out.data = QVariant::fromValue(QList<QVariantMap>());
            return out;
        case AnswerKind::list:
            out.data = QVariantList();
            return out;
        case AnswerKind::nothing:
            // Declared JSON and empty: what the server did is not said.
            if (json && status != 204)
                return refuse(Refusal::lost, "The answer is declared JSON but empty");
            out.data = QString::fromUtf8("");
            return out;
        case AnswerKind::value:
            out.data = QString::fromUtf8("");
            return out;
        default:
            return refuse(Refusal::notTheAnswer, "The answer is empty");
        }
    }
    if (!json) {
        if (!takesText)
            return refuse(Refusal::notTheAnswer, "The answer is not JSON");
        out.data = QString::fromUtf8(body);
        return out;
    }
    bool malformed = false;
    if (kind == AnswerKind::rows)
        out.data = QVariant::fromValue(jsonDecodeRows(body, &malformed, nullptr));
    else
        out.data = jsonDecodeReply(body, &malformed);
    if (malformed) {
        out.data = QVariant();
        return refuse(Refusal::malformed, "The server sent malformed JSON");
    }
    if (out.data.isValid())
        return out;
    // A JSON null: no record; no rows; the empty text.
    if (kind == AnswerKind::list) {
        out.data = QVariantList();
        return out;
    }
    if (takesText) {
        out.data = QString::fromUtf8("");
        return out;
    }
    return refuse(Refusal::notTheAnswer, "The answer is null");
}

bool HttpClient::isFileOf(FileKind kind, const QByteArray &bytes)
{
    switch (kind) {
    case FileKind::any:
        return true;
    case FileKind::spreadsheet:
        return bytes.startsWith("PK");
    case FileKind::pdf:
        return bytes.startsWith("%PDF");
    case FileKind::scan:
        if (bytes.startsWith("%PDF"))
            return true;
        [[fallthrough]];
    case FileKind::picture: {
        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        return QImageReader(&buffer).canRead();
    }
    case FileKind::dump: {
        // Declared text is refused before; a dump is neither JSON nor a page.
        bool malformed = true;
        jsonDecodeReply(bytes, &malformed);
        return malformed && !isPage(bytes, {});
    }
    }
    return true;
}

QCoro::Task<HttpOutcome> HttpClient::send(HttpRequest request)
{
    if (request.baseUrl.isEmpty())
        request.baseUrl = m_options.baseUrl;
    if (request.headers.isEmpty()) {
        request.headers = m_defaultHeaders; // shared, as most requests bring none of their own
    } else {
        for (auto it = m_options.headers.cbegin(); it != m_options.headers.cend(); ++it) {
            if (!request.hasHeader(it.key()))
                request.setHeader(it.key(), it.value());
        }
    }
    const auto interceptors = m_interceptors;
    for (const auto &i : interceptors)
        i->onRequest(request);
    const QUrl url = resolvedUrl(request);
    HttpOutcome outcome = co_await transfer(request, url, 5, deadlineFor(request));
    for (const auto &i : interceptors) {
        if (outcome.ok())
            break;
        const HttpFailure failure = *outcome.failure;
        outcome = co_await i->onError(failure);
    }
    co_return outcome;
}

QCoro::Task<HttpOutcome> HttpClient::sendRaw(HttpRequest request)
{
    if (request.baseUrl.isEmpty())
        request.baseUrl = m_options.baseUrl;
    for (auto it = m_options.headers.cbegin(); it != m_options.headers.cend(); ++it) {
        if (!request.hasHeader(it.key()))
            request.setHeader(it.key(), it.value());
    }
    const QUrl url = resolvedUrl(request);
    co_return co_await transfer(request, url, 5, deadlineFor(request));
}

QCoro::Task<HttpOutcome> HttpClient::transfer(const HttpRequest &request, const QUrl &url, int redirectsLeft,
                                              QDeadlineTimer deadline)
{
    using Kind = HttpFailure::Kind;
    if (request.stop && request.stop->stopped()) {
        HttpFailure failure;
        failure.kind = Kind::Cancelled;
        failure.request = request;
        failure.requestSent = false;
        failure.detail = QStringLiteral("Stopped before it was sent");
        failure.description = httpFailureText(failure);
        co_return HttpOutcome{std::nullopt, failure};
    }
    QNetworkRequest req = networkRequest(request, url);

    QNetworkReply *reply = nullptr;
    bool hasBody = false;
    const bool once = sendsOnce(request.method);
    if (request.multipart) {
        QString refusal;
        QHttpMultiPart *multi = buildMultipart(*request.multipart, once, &refusal);
        if (!multi) {
            HttpFailure failure;
            failure.kind = Kind::Cancelled;
            failure.request = request;
            failure.requestSent = false;
            failure.description = refusal;
            co_return HttpOutcome{std::nullopt, failure};
        }
        if (!req.hasRawHeader("Content-Type"))
            req.setRawHeader("Content-Type", "multipart/form-data; boundary=" + multi->boundary());
        reply = m_nam->sendCustomRequest(req, request.method, multi);
        multi->setParent(reply);
        hasBody = true;
    } else if (request.data && request.method != "GET") {
        const QByteArray body = QJsonDocument::fromVariant(*request.data).toJson(QJsonDocument::Compact);
        // A scalar body has no document form; send its JSON text.
        const QByteArray payload = body.isEmpty() && request.data->isValid()
            ? QJsonDocument::fromVariant(QVariantList{*request.data}).toJson(QJsonDocument::Compact).mid(1).chopped(1)
            : body;
        if (once) {
            auto *device = new SendOnceDevice(payload);
            reply = m_nam->sendCustomRequest(req, request.method, device);
            device->setParent(reply);
        } else {
            reply = m_nam->sendCustomRequest(req, request.method, payload);
        }
        hasBody = !payload.isEmpty();
    } else if (request.method == "GET") {
        // Through get(): sent as a custom verb, a GET measured slower per request.
        reply = m_nam->get(req);
    } else if (once) {
        // An empty body that never rewinds: a bodyless POST is not sent twice either.
        auto *device = new SendOnceDevice(QByteArray());
        reply = m_nam->sendCustomRequest(req, request.method, device);
        device->setParent(reply);
    } else {
        reply = m_nam->sendCustomRequest(req, request.method);
    }
    // A finished reply is deleted at once (the exchange resumes from the
    // event loop, outside the reply's own signals); one let go unfinished
    // may be inside such a signal, so it goes with deleteLater.
    struct ReplyRelease
    {
        bool finished = false;
        void operator()(QNetworkReply *r) const
        {
            if (finished)
                delete r;
            else
                r->deleteLater();
        }
    };
    std::unique_ptr<QNetworkReply, ReplyRelease> guard(reply);

    enum class Phase { Connect, Send, Receive };
    struct Watch
    {
        Phase phase = Phase::Connect;
        bool sent = false;
        std::optional<Kind> timedOut;
        bool pastDeadline = false;
        bool tooLarge = false;
        bool stopped = false;
    } watch;
    const qint64 limit = m_options.maxReplyBytes > 0 ? m_options.maxReplyBytes : replyLimit();
    const std::chrono::milliseconds receiveTimeout = request.receiveTimeout.value_or(m_options.receiveTimeout);
    const auto phaseLimit = [this, receiveTimeout](Phase phase) {
        const auto ms = phase == Phase::Connect ? m_options.connectTimeout
                      : phase == Phase::Send    ? m_options.sendTimeout
                                                : receiveTimeout;
        return qint64(ms.count());
    };
    // One timer watches the phase's time-out and the exchange's deadline.
    // Progress within a phase only restarts the clock of the last activity;
    // when the timer fires it waits out what is left from there, so a chunk
    // costs no timer restart.
    // A timer firing early only looks again, so a phase change keeps a
    // running timer that fires no later than the new phase needs: a request
    // starts its timer once, not again when it has been sent.
    QTimer timer;
    timer.setSingleShot(true);
    QElapsedTimer activity;
    activity.start();
    QElapsedTimer clock; // when the running timer fires, on this clock
    clock.start();
    qint64 firesAt = 0;
    const auto schedule = [&](qint64 phaseLeft, bool keepSooner) {
        qint64 wait = phaseLeft;
        if (!deadline.isForever()) {
            const qint64 left = std::max<qint64>(deadline.remainingTime(), 0);
            wait = wait < 0 ? left : std::min(wait, left);
        }
        if (wait < 0) {
            timer.stop();
            return;
        }
        wait = std::min<qint64>(wait, std::numeric_limits<int>::max());
        const qint64 now = clock.elapsed();
        if (keepSooner && timer.isActive() && firesAt <= now + wait)
            return;
        firesAt = now + wait;
        timer.start(int(wait));
    };
    const auto arm = [&](Phase phase) {
        activity.restart();
        if (phase == watch.phase && timer.isActive())
            return;
        watch.phase = phase;
        const qint64 ms = phaseLimit(phase);
        schedule(ms > 0 ? ms : -1, true);
    };
    QObject::connect(&timer, &QTimer::timeout, reply, [&] {
        if (deadline.hasExpired()) {
            watch.timedOut = Kind::ReceiveTimeout;
            watch.pastDeadline = true;
            reply->abort();
            return;
        }
        const qint64 ms = phaseLimit(watch.phase);
        const qint64 left = ms > 0 ? ms - activity.elapsed() : -1;
        if (ms > 0 && left <= 0) {
            watch.timedOut = watch.phase == Phase::Connect ? Kind::ConnectTimeout
                           : watch.phase == Phase::Send    ? Kind::SendTimeout
                                                           : Kind::ReceiveTimeout;
            reply->abort();
            return;
        }
        schedule(left, false);
    });
    const auto stopTooLarge = [&] {
        if (watch.tooLarge)
            return;
        watch.tooLarge = true;
        reply->abort();
    };
    if (request.stop) {
        QObject::connect(request.stop.data(), &RequestStop::stopRequested, reply, [&] {
            watch.stopped = true;
            reply->abort();
        });
    }
    if (hasBody) {
        QObject::connect(reply, &QNetworkReply::uploadProgress, reply,
                         [&, report = request.onUploadProgress](qint64 sentBytes, qint64 total) {
            if (report && total > 0)
                report(sentBytes, total);
            if (sentBytes <= 0)
                return;
            watch.sent = true;
            arm(total > 0 && sentBytes < total ? Phase::Send : Phase::Receive);
        });
    }
    QObject::connect(reply, &QNetworkReply::requestSent, reply, [&] {
        watch.sent = true;
        arm(Phase::Receive);
    });
    // Stops a reply that announces more than the limit.
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [&] {
        watch.sent = true;
        arm(Phase::Receive);
        const QVariant announced = reply->header(QNetworkRequest::ContentLengthHeader);
        if (announced.isValid() && announced.toLongLong() > limit)
            stopTooLarge();
    });
    // Once per chunk: the bytes so far and the announced total against the limit.
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply,
                     [&, report = request.onDownloadProgress](qint64 received, qint64 total) {
                         watch.sent = true;
                         arm(Phase::Receive);
                         if (received > limit || total > limit)
                             stopTooLarge();
                         if (report)
                             report(received, total);
                     });
    watch.phase = Phase::Connect;
    schedule(phaseLimit(Phase::Connect) > 0 ? phaseLimit(Phase::Connect) : -1, false);

    ReplyFinished finished{reply};
    co_await finished;
    guard.get_deleter().finished = true;
    timer.stop();

    HttpOutcome outcome;
    HttpFailure failure;
    failure.request = request;
    failure.requestSent = watch.sent;

    // A reply that arrived whole before its size was seen.
    if (reply->bytesAvailable() > limit)
        watch.tooLarge = true;
    if (watch.tooLarge) {
        failure.kind = Kind::BadResponse;
        failure.detail = QStringLiteral("The reply is larger than %1 bytes and was stopped").arg(limit);
        failure.description = AppLocalizations::of().netReplyTooLarge();
        outcome.failure = failure;
        co_return outcome;
    }
    if (watch.pastDeadline) {
        failure.kind = Kind::ReceiveTimeout;
        failure.detail = QStringLiteral("The request did not finish within %1 ms")
                             .arg(request.totalTimeout.value_or(m_options.totalTimeout).count());
        failure.description = AppLocalizations::of().netRequestDeadline();
        outcome.failure = failure;
        co_return outcome;
    }

    if (watch.stopped) {
        failure.kind = Kind::Cancelled;
        failure.detail = QStringLiteral("Stopped by the user before the answer");
        failure.description = httpFailureText(failure);
        outcome.failure = failure;
        co_return outcome;
    }

    const QVariant statusAttr = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const QByteArray body = reply->readAll();
    const QByteArray contentType = reply->header(QNetworkRequest::ContentTypeHeader).toByteArray();

    if (watch.timedOut) {
        failure.kind = *watch.timedOut;
        const auto ms = *watch.timedOut == Kind::ConnectTimeout ? m_options.connectTimeout
                      : *watch.timedOut == Kind::SendTimeout    ? m_options.sendTimeout
                                                                : receiveTimeout;
        const char *what = *watch.timedOut == Kind::ConnectTimeout ? "connection"
                         : *watch.timedOut == Kind::SendTimeout    ? "send"
                                                                   : "receive";
        failure.detail = QStringLiteral("The %1 timed out after %2 ms").arg(QLatin1String(what)).arg(ms.count());
        failure.description = httpFailureText(failure);
        outcome.failure = failure;
        co_return outcome;
    }

    if (statusAttr.isValid()) {
        const int status = statusAttr.toInt();
        if (status >= 300 && status < 400 && redirectsLeft > 0 && request.followRedirects) {
            const QUrl target = url.resolved(reply->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl());
            if (target.isValid() && !target.isEmpty()
                && (target.scheme() == QLatin1String("http") || target.scheme() == QLatin1String("https"))) {
                if (!mayFollowRedirect(request, url, target)) {
                    failure.kind = Kind::BadResponse;
                    const QString origin = target.toString(QUrl::RemoveUserInfo | QUrl::RemovePath | QUrl::RemoveQuery
                                                           | QUrl::RemoveFragment);
                    failure.detail = QStringLiteral("The server redirected the request to %1; it was not followed")
                                         .arg(origin);
                    failure.description = AppLocalizations::of().netRedirectRefused(origin);
                    outcome.failure = failure;
                    co_return outcome;
                }
                HttpRequest next = request;
                if (!isSameOrigin(url, target))
                    next.headers.remove("Authorization"); // the token stays with its server
                if (status == 303 || ((status == 301 || status == 302) && request.method != "GET")) {
                    next.method = "GET";
                    next.data.reset();
                    next.multipart.reset();
                }
                co_return co_await transfer(next, target, redirectsLeft - 1, deadline);
            }
        }
        // A status came, then the connection closed or was reset before the
        // body was whole: nothing of it is read, and the call does not know
        // what the server did (a write is in doubt, as after a lost answer).
        const QVariant declared = reply->header(QNetworkRequest::ContentLengthHeader);
        const bool decoded = !reply->rawHeader("Content-Encoding").isEmpty();
        const bool shortBody = declared.isValid() && !decoded && body.size() < declared.toLongLong();
        const QNetworkReply::NetworkError networkError = reply->error();
        const bool broken = (networkError > QNetworkReply::NoError && networkError < QNetworkReply::ProxyConnectionRefusedError)
            || networkError == QNetworkReply::ProtocolFailure;
        if (shortBody || broken) {
            failure.kind = Kind::ConnectionError;
            failure.cut = true;
            failure.requestSent = true;
            failure.detail = QStringLiteral("The answer (status %1) was cut off after %2 of %3 bytes: %4")
                                 .arg(status)
                                 .arg(body.size())
                                 .arg(declared.isValid() ? declared.toString() : QStringLiteral("unknown"),
                                      broken ? reply->errorString() : QStringLiteral("the body is short"));
            failure.description = AppLocalizations::of().netAnswerCut();
            outcome.failure = failure;
            co_return outcome;
        }
        HttpResponse response;
        response.status = status;
        response.body = body;
        response.contentType = contentType;
        if (status >= 200 && status < 300) {
            using Refusal = AnswerReading::Refusal;
            AnswerReading reading = readAnswer(request, status, body, contentType);
            response.data = std::move(reading.data);
            if (reading.refusal == Refusal::none) {
                outcome.response = response;
                co_return outcome;
            }
            failure.response = response;
            failure.detail = reading.detail;
            if (reading.refusal == Refusal::malformed) {
                failure.kind = Kind::Unknown;
                failure.description = httpFailureText(failure);
            } else {
                // Another answer than the call's: asked again, the same would
                // come back. A file's JSON error keeps its words for the page.
                failure.kind = Kind::BadResponse;
                failure.description = request.answer == AnswerKind::file ? AppLocalizations::of().netNotTheFile()
                                                                         : AppLocalizations::of().netMalformedReply();
            }
            outcome.failure = failure;
            co_return outcome;
        }
        // A failed status whose body is a page: the status's own words are
        // shown, never the page's markup.
        if (!isPage(body, contentType)) {
            bool malformed = false;
            response.data = decodeBody(body, contentType, &malformed);
        }
        failure.kind = Kind::BadResponse;
        failure.response = response;
        failure.detail = QStringLiteral("The server answered with status %1").arg(status);
        failure.description = httpFailureText(failure);
        outcome.failure = failure;
        co_return outcome;
    }

    switch (reply->error()) {
    case QNetworkReply::OperationCanceledError:
        failure.kind = Kind::Cancelled;
        break;
    case QNetworkReply::SslHandshakeFailedError:
        failure.kind = Kind::BadCertificate;
        break;
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::HostNotFoundError:
        failure.kind = Kind::ConnectionError;
        failure.requestSent = false;
        break;
    case QNetworkReply::ContentReSendError:
        // The connection closed before the answer and the body may not go
        // again: the request went out, its outcome is unknown.
        failure.kind = Kind::ConnectionError;
        failure.requestSent = true;
        break;
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::TimeoutError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::UnknownNetworkError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyTimeoutError:
        failure.kind = Kind::ConnectionError;
        break;
    default:
        failure.kind = Kind::Unknown;
        break;
    }
    // Qt has no words of its own for a request it would not send again.
    failure.detail = reply->error() == QNetworkReply::ContentReSendError
        ? QStringLiteral("The connection closed before the answer; the request was not sent again")
        : reply->errorString();
    failure.description = httpFailureText(failure, reply->error());
    outcome.failure = failure;
    co_return outcome;
}
