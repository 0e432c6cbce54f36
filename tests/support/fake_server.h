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
#include <optional>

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

    static FakeReply json(const QJsonValue &value, int status = 200);
    static FakeReply raw(const QByteArray &body, int status = 200,
                         const QByteArray &contentType = "text/plain");
    static FakeReply dropConnection(int delayMs = 0);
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

// A loopback HTTP server for tests and the dev server: answers per method and
// path from fixtures or scripted replies, and records every request.
class FakeServer : public QAbstractHttpServer
{
    Q_OBJECT
public:
    using Handler = std::function<std::optional<FakeReply>(const RecordedRequest &)>;

    explicit FakeServer(QObject *parent = nullptr);

    // Binds to 127.0.0.1; port 0 picks a free one. Returns false on failure.
    bool listenLocal(quint16 port = 0);
    quint16 port() const { return m_port; }
    // "http://127.0.0.1:<port>"
    QUrl baseUrl() const;

    // The standing answer for method and path ("*" as method matches any;
    // a path ending in "*" matches by prefix).
    void setRoute(const QByteArray &method, const QString &path, const FakeReply &reply);
    // One-shot answers, used in order before the standing one.
    void enqueue(const QByteArray &method, const QString &path, const FakeReply &reply);
    // Asked first for every request; answers nothing to fall through.
    void setHandler(Handler handler) { m_handler = std::move(handler); }
    // Reads routes from a fixture file or every *.json in a folder:
    // {"routes":[{"method":"GET","path":"/x","status":200,"body":{...}}]}
    // "bodyFile" (relative to the fixture) serves a file's bytes instead.
    bool loadFixtures(const QString &fileOrDir, QString *error = nullptr);

    QList<RecordedRequest> requests() const { return m_requests; }
    QList<RecordedRequest> requests(const QByteArray &method, const QString &path) const;
    int count(const QByteArray &method, const QString &path) const;
    void clearRequests() { m_requests.clear(); }
    void reset();

signals:
    void requestReceived(const RecordedRequest &request);

protected:
    bool handleRequest(const QHttpServerRequest &request, QTcpSocket *socket) override;
    void missingHandler(const QHttpServerRequest &request, QTcpSocket *socket) override;

private:
    struct Route
    {
        QByteArray method;
        QString path;
        FakeReply reply;
    };
    static bool matches(const Route &route, const QByteArray &method, const QString &path);
    FakeReply answerFor(const RecordedRequest &request);
    void send(QTcpSocket *socket, const FakeReply &reply);

    quint16 m_port = 0;
    QList<Route> m_routes;
    std::deque<Route> m_queue;
    Handler m_handler;
    QList<RecordedRequest> m_requests;
};
