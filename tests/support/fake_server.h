#pragma once

#include <QAbstractHttpServer>
#include <QByteArray>
#include <QHash>
#include <QJsonValue>
#include <QList>
#include <QMap>
#include <QUrl>
#include <QUrlQuery>

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

// One scripted answer of the fake server.
struct FakeReply
{
    int status = 200;
    QByteArray body;
    QByteArray contentType = "application/json";
    QList<QPair<QByteArray, QByteArray>> headers;
    int delayMs = 0;
    // Drop the connection without answering.
    bool closeConnection = false;
    // Declares the whole body's length, sends this many bytes of it and
    // closes the connection: an answer cut off after its status.
    int cutAfter = -1;

    static FakeReply json(const QJsonValue &value, int status = 200);
    static FakeReply raw(const QByteArray &body, int status = 200,
                         const QByteArray &contentType = "text/plain");
    static FakeReply dropConnection(int delayMs = 0);
    // The head and the first `sent` bytes of body, then the connection closes.
    static FakeReply cut(const QByteArray &body, int sent, const QByteArray &contentType = "application/json",
                         int status = 200);
    // A success declared JSON with nothing in it.
    static FakeReply emptyJson(int status = 200);
    FakeReply &after(int ms) { delayMs = ms; return *this; }
};

// One request as the fake server received it.
struct RecordedRequest
{
    QByteArray method;
    QString path;
    // The path as it came on the wire ("%2F" kept), for keys sent as one segment.
    QString encodedPath;
    QUrlQuery query;
    QMap<QByteArray, QByteArray> headers; // lower-case names
    QByteArray body;

    QByteArray header(const QByteArray &name) const { return headers.value(name.toLower()); }
    QJsonValue json() const;
};

// Keeps the replies of the requests it caught until release(), so a test
// decides when a slow answer arrives instead of sleeping past a delay.
// Letting it go out of scope releases it: a failing test leaves nothing hanging.
class FakeHold
{
public:
    FakeHold() = default;
    FakeHold(FakeHold &&other) noexcept = default;
    FakeHold &operator=(FakeHold &&other) noexcept;
    FakeHold(const FakeHold &) = delete;
    FakeHold &operator=(const FakeHold &) = delete;
    ~FakeHold();

    // Sends the held replies in the order their requests came, and lets
    // later matching requests through unheld.
    void release();
    bool isReleased() const;
    // Requests caught so far, and how many of their replies still wait.
    int caught() const;
    int waiting() const;

private:
    friend class FakeServer;
    struct State;
    explicit FakeHold(std::shared_ptr<State> state) : m_state(std::move(state)) {}
    std::shared_ptr<State> m_state;
};

// A loopback HTTP server for tests and the dev server: answers per method and
// path from fixtures or scripted replies, and records every request.
class FakeServer : public QAbstractHttpServer
{
    Q_OBJECT
public:
    using Handler = std::function<std::optional<FakeReply>(const RecordedRequest &)>;
    using ReplyFilter = std::function<void(const RecordedRequest &, FakeReply &)>;

    explicit FakeServer(QObject *parent = nullptr);

    // Binds to 127.0.0.1; port 0 picks a free one. Returns false on failure.
    bool listenLocal(quint16 port = 0);
    quint16 port() const { return m_port; }
    // "http://127.0.0.1:<port>"
    QUrl baseUrl() const;
    // Requests to this path are answered at once and not recorded: a test
    // sends one behind the client's own requests as a barrier.
    static QString barrierPath() { return QStringLiteral("/test-barrier"); }

    // The standing answer for method and path ("*" as method matches any;
    // a path ending in "*" matches by prefix).
    void setRoute(const QByteArray &method, const QString &path, const FakeReply &reply);
    // One-shot answers, used in order before the standing one.
    void enqueue(const QByteArray &method, const QString &path, const FakeReply &reply);
    // Asked first for every request; answers nothing to fall through.
    void setHandler(Handler handler) { m_handler = std::move(handler); }
    // Rewrites every answer, however it was found, before it leaves: a
    // stand-in for a server whose answers are not what they should be.
    void setReplyFilter(ReplyFilter filter) { m_replyFilter = std::move(filter); }
    // Reads routes from a fixture file or every *.json in a folder:
    // {"routes":[{"method":"GET","path":"/x","status":200,"body":{...}}]}
    // "bodyFile" (relative to the fixture) serves a file's bytes instead.
    // A folder's catch-alls ("/x/*") stand after all of its exact paths.
    bool loadFixtures(const QString &fileOrDir, QString *error = nullptr);
    // Fixtures as a firm's data sizes them: every list of records loaded
    // after this is filled up to `rows` with copies (their "id" moved past
    // the originals'), lists of accounts and customers up to `lookupRows`.
    void setFixtureRows(int rows, int lookupRows)
    {
        m_fixtureRows = rows;
        m_lookupRows = lookupRows;
    }
    // As a firm's server: a GET of one record (a path whose last part is a
    // number) that only a prefix route ("/api/v1/*") would answer gets 404
    // and a message, not the prefix route's list or empty object. The dev
    // server answers so; tests keep their prefix routes as they are.
    void setUnknownRecordsMissing(bool on) { m_unknownRecordsMissing = on; }
    // Holds the replies of the next `requests` requests matching method and
    // path (matched as routes are), however they are answered, until the
    // hold is released. Holds made earlier catch first.
    [[nodiscard]] FakeHold hold(const QByteArray &method, const QString &path, int requests = 1);

    QList<RecordedRequest> requests() const { return m_requests; }
    QList<RecordedRequest> requests(const QByteArray &method, const QString &path) const;
    int count(const QByteArray &method, const QString &path) const;
    void clearRequests() { m_requests.clear(); }
    // Forgets routes, handler, filter and requests, and releases every hold.
    void reset();

signals:
    void requestReceived(const RecordedRequest &request);
    // A reply left for the client; status 0: the connection was dropped instead.
    void replySent(const QByteArray &method, const QString &path, int status);

protected:
    bool handleRequest(const QHttpServerRequest &request, QTcpSocket *socket) override;
    void missingHandler(const QHttpServerRequest &request, QTcpSocket *socket) override;

private:
    friend class FakeHold;
    struct Route
    {
        QByteArray method;
        QString path;
        FakeReply reply;
    };
    static bool matches(const Route &route, const QByteArray &method, const QString &path);
    FakeReply answerFor(const RecordedRequest &request);
    std::shared_ptr<FakeHold::State> holdFor(const RecordedRequest &request);
    // Sends after the reply's delay, if the connection is still there.
    void deliver(QTcpSocket *socket, const FakeReply &reply, const QByteArray &method, const QString &path);
    void send(QTcpSocket *socket, const FakeReply &reply, const QByteArray &method, const QString &path);

    quint16 m_port = 0;
    QList<Route> m_routes;
    std::deque<Route> m_queue;
    Handler m_handler;
    ReplyFilter m_replyFilter;
    QList<RecordedRequest> m_requests;
    std::vector<std::weak_ptr<FakeHold::State>> m_holds;
    bool m_unknownRecordsMissing = false;
    int m_fixtureRows = 0;
    int m_lookupRows = 0;
};
