#pragma once

#include "core/network/answer_kind.h"
#include "core/network/multipart_form.h"
#include "core/network/request_stop.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QCoro/QCoroTask>
#include <QList>
#include <QMap>
#include <QNetworkRequest>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <array>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class QNetworkAccessManager;
class HttpInterceptor;

// One request of the HTTP client; flags travel with it to its reply or failure.
struct HttpRequest
{
    QByteArray method = QByteArrayLiteral("GET");
    QString path;               // relative to baseUrl, or an absolute URL
    QString baseUrl;            // set from the client's options, hooks may change it
    QVariantMap query;
    std::optional<QVariant> data;           // JSON body
    std::optional<MultipartForm> multipart; // multipart body
    QMap<QByteArray, QByteArray> headers;   // canonical names ("Content-Type")
    QVariantMap extra;          // per-request flags ("retried")
    // What the call reads from a success (HttpClient::readAnswer).
    AnswerKind answer = AnswerKind::record;
    // With AnswerKind::file: the kind of file asked for.
    FileKind file = FileKind::any;
    bool followRedirects = true; // false: a 3xx is handed back as it came
    // Called as the body arrives: bytes so far, announced total (-1 unknown).
    std::function<void(qint64 received, qint64 total)> onDownloadProgress;
    // Called as the request's body goes out: bytes so far, total.
    std::function<void(qint64 sent, qint64 total)> onUploadProgress;
    // The client's own time-outs, for this request only (a long server job
    // that sends nothing back until it is done).
    std::optional<std::chrono::milliseconds> receiveTimeout;
    std::optional<std::chrono::milliseconds> totalTimeout;
    // Asked to stop, the exchange ends at once as Cancelled.
    QPointer<RequestStop> stop;

    QByteArray header(const QByteArray &name) const;
    bool hasHeader(const QByteArray &name) const;
    void setHeader(const QByteArray &name, const QByteArray &value);
};

struct HttpResponse
{
    int status = 0;
    QByteArray body;
    QByteArray contentType;
    QVariant data; // decoded JSON, text, or the bytes of a file
    bool hasBody() const { return !data.isNull() && data.isValid(); }
};

struct HttpFailure
{
    enum class Kind { ConnectTimeout, SendTimeout, ReceiveTimeout, BadResponse, BadCertificate,
                      Cancelled, ConnectionError, Unknown };
    Kind kind = Kind::Unknown;
    // What the user reads, in the current language.
    QString description;
    // The network stack's own words, for the log.
    QString detail;
    std::optional<HttpResponse> response;
    HttpRequest request;
    // False when nothing of the request reached the server (refused, host
    // lookup, connect time-out): only then may a write be sent again.
    bool requestSent = true;
    // A status came and the answer was cut off after it: not asked again by
    // itself, and a write is in doubt.
    bool cut = false;

    bool isTransport() const;
};

// A finished exchange: the reply, or the failure.
struct HttpOutcome
{
    std::optional<HttpResponse> response;
    std::optional<HttpFailure> failure;
    bool ok() const { return response.has_value(); }
};

struct HttpClientOptions
{
    QString baseUrl;
    std::chrono::milliseconds connectTimeout{0}; // 0: none
    std::chrono::milliseconds sendTimeout{0};
    std::chrono::milliseconds receiveTimeout{0};
    // The whole exchange, redirects included: a server that trickles bytes
    // never keeps a request alive past it.
    std::chrono::milliseconds totalTimeout{std::chrono::minutes(5)};
    // Largest reply body; 0 takes HttpClient::replyLimit().
    qint64 maxReplyBytes = 0;
    QMap<QByteArray, QByteArray> headers;
};

// The HTTP client with its hooks, on QNetworkAccessManager.
class HttpClient : public QObject
{
    Q_OBJECT
public:
    explicit HttpClient(HttpClientOptions options, QObject *parent = nullptr);
    ~HttpClient() override;

    // The time-outs of every request that brings none of its own (tests
    // shorten them rather than wait).
    void setTimeouts(std::chrono::milliseconds connect, std::chrono::milliseconds send,
                     std::chrono::milliseconds receive);

    void addInterceptor(std::shared_ptr<HttpInterceptor> interceptor);
    const HttpClientOptions &options() const { return m_options; }

    // Runs the hooks and sends; never throws.
    QCoro::Task<HttpOutcome> send(HttpRequest request);
    // Sends without the hooks.
    QCoro::Task<HttpOutcome> sendRaw(HttpRequest request);

    static QUrl resolveUrl(const HttpRequest &request);
    // Same scheme, host and port (the scheme's default when none is written).
    static bool isSameOrigin(const QUrl &a, const QUrl &b);
    static QVariant decodeBody(const QByteArray &body, const QByteArray &contentType, bool *malformed);
    // What a call of kind reads from a whole success: the value, or why it
    // is not the answer (its detail for the log) and what of it may be
    // shown (a JSON error's message).
    struct AnswerReading
    {
        enum class Refusal { none, notTheAnswer, malformed, lost };
        Refusal refusal = Refusal::none;
        QVariant data;
        QString detail;
    };
    static AnswerReading readAnswer(const HttpRequest &request, int status, const QByteArray &body,
                                    const QByteArray &contentType);
    // Whether bytes can be a file of kind.
    static bool isFileOf(FileKind kind, const QByteArray &bytes);
    // A web page (a proxy's, a portal's): declared HTML, or a body whose
    // first non-blank character is "<". Never the server's answer nor a file.
    static bool isPage(const QByteArray &body, const QByteArray &contentType);

    // The settings key of the reply size limit, in bytes, and its default.
    static constexpr const char *kReplyLimitKey = "max_reply_bytes";
    static constexpr qint64 kDefaultReplyLimit = qint64(256) * 1024 * 1024;
    // The limit from the settings store, else the default.
    static qint64 replyLimit();
    // Largest file a multipart upload sends (settings key kUploadLimitKey);
    // a larger one fails the request before anything is sent.
    static constexpr const char *kUploadLimitKey = "max_upload_bytes";
    static constexpr qint64 kDefaultUploadLimit = 25 * 1024 * 1024;
    static qint64 uploadLimit();
    // Whether a redirect from one address to another may carry request: one
    // with a body or credentials stays on its origin and never leaves https.
    static bool mayFollowRedirect(const HttpRequest &request, const QUrl &from, const QUrl &to);

private:
    // resolveUrl, remembered for the last few addresses without a query.
    QUrl resolvedUrl(const HttpRequest &request);
    // The QNetworkRequest for request sent to url, its headers set.
    QNetworkRequest networkRequest(const HttpRequest &request, const QUrl &url);
    QCoro::Task<HttpOutcome> transfer(const HttpRequest &request, const QUrl &url, int redirectsLeft,
                                      QDeadlineTimer deadline);
    QDeadlineTimer deadlineFor(const HttpRequest &request) const;

    HttpClientOptions m_options;
    QNetworkAccessManager *m_nam;
    QList<std::shared_ptr<HttpInterceptor>> m_interceptors;
    // The options' headers as a request without headers of its own gets them.
    QMap<QByteArray, QByteArray> m_defaultHeaders;
    struct ResolvedUrl
    {
        QString baseUrl;
        QString path;
        QUrl url;
    };
    std::array<ResolvedUrl, 8> m_resolved;
    std::size_t m_resolvedNext = 0;
    struct PreparedRequest
    {
        bool ready = false;
        QUrl url;
        QMap<QByteArray, QByteArray> headers;
        QNetworkRequest request;
    };
    std::array<PreparedRequest, 4> m_prepared;
    std::size_t m_preparedNext = 0;
};

// A hook of the client: adjusts requests, may resolve failures with another reply.
class HttpInterceptor
{
public:
    virtual ~HttpInterceptor() = default;
    virtual void onRequest(HttpRequest &request) { Q_UNUSED(request); }
    // Returns the outcome to hand on: the failure itself, or a resolving reply.
    virtual QCoro::Task<HttpOutcome> onError(HttpFailure failure);
};
