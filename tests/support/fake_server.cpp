/*
 * Serves canned HTTP answers on the local host and records what was asked. A request is recorded
 * and announced, then gets its answer from the handler, the one-time queue or the routes, in that
 * order, with a 404 as the last resort. The reply filter sees that answer next; then a matching
 * FakeHold parks it until released, or it goes out through deliver() and send(). A hold and the
 * server share one State, which the server refers to weakly, so dropping the FakeHold ends the
 * hold.
 */
#include "fake_server.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHttpServerRequest>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMetaEnum>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>

FakeReply FakeReply::json(const QJsonValue &value, int status)
{
    FakeReply r;
    r.status = status;
    if (value.isObject())
        r.body = QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
    else if (value.isArray())
        r.body = QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact);
    else {
        // Scalars: wrap in an array and strip the brackets.
        const QByteArray arr = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
        // QJsonDocument takes no bare scalar. The string ok becomes ["ok"], 6 bytes; the 4 from
        // index 1 are "ok" with its quotes.
        r.body = arr.mid(1, arr.size() - 2);
    }
    return r;
}

FakeReply FakeReply::raw(const QByteArray &body, int status, const QByteArray &contentType)
{
    FakeReply r;
    r.status = status;
    r.body = body;
    r.contentType = contentType;
    return r;
}

// The reply keeps the whole body and sent is just noted, so send() can announce the full length
// and then break off: a 10-byte body with sent = 4 promises 10 bytes and delivers 4.
FakeReply FakeReply::cut(const QByteArray &body, int sent, const QByteArray &contentType, int status)
{
    FakeReply r = raw(body, status, contentType);
    r.cutAfter = sent;
    return r;
}

FakeReply FakeReply::emptyJson(int status)
{
    return raw(QByteArray(), status, "application/json");
}

// No status or body reaches the client: send() aborts the socket, after delayMs if that is
// positive.
FakeReply FakeReply::dropConnection(int delayMs)
{
    FakeReply r;
    r.closeConnection = true;
    r.delayMs = delayMs;
    return r;
}

// What a FakeHold and its server have in common. The server and the sockets are QPointers because
// either can be destroyed while replies wait.
struct FakeHold::State
{
    struct Held
    {
        QPointer<QTcpSocket> socket;
        FakeReply reply;
        QByteArray method;
        QString path;
    };

    QPointer<FakeServer> server;
    QByteArray method;
    QString path;
    int toCatch = 0;
    // Counts up to toCatch and is not lowered by a release, unlike the size of held.
    int caught = 0;
    bool released = false;
    std::vector<Held> held;
};

FakeHold &FakeHold::operator=(FakeHold &&other) noexcept
{
    if (this != &other) {
        // Releases the replies this hold still keeps before its state is replaced; otherwise their
        // clients would wait on without an answer.
        release();
        m_state = std::move(other.m_state);
    }
    return *this;
}

FakeHold::~FakeHold()
{
    // A test that returns early still lets its waiting clients have their replies.
    release();
}

void FakeHold::release()
{
    // The state is null after a move, and a second release has nothing left to send.
    if (!m_state || m_state->released)
        return;
    // Set before anything is sent, so holdFor() stops catching requests for this hold and a nested
    // release() returns at once.
    m_state->released = true;
    // Taken out first: sending may run code that looks at this hold.
    std::vector<State::Held> held = std::move(m_state->held);
    m_state->held.clear();
    for (State::Held &h : held) {
        // Skips a reply whose server or connection is gone. deliver() still applies the reply's
        // own delay, which thus counts from the release and not from the request.
        if (m_state->server && h.socket)
            m_state->server->deliver(h.socket, h.reply, h.method, h.path);
    }
}

bool FakeHold::isReleased() const
{
    return !m_state || m_state->released;
}

int FakeHold::caught() const
{
    return m_state ? m_state->caught : 0;
}

int FakeHold::waiting() const
{
    return m_state ? int(m_state->held.size()) : 0;
}

QJsonValue RecordedRequest::json() const
{
    QJsonParseError err;
    const QJsonDocument doc = QJsonDocument::fromJson(body, &err);
    // An empty or malformed body gives Undefined, which a test can tell from a JSON null.
    if (err.error != QJsonParseError::NoError)
        return QJsonValue(QJsonValue::Undefined);
    if (doc.isObject())
        return doc.object();
    if (doc.isArray())
        return doc.array();
    return QJsonValue(QJsonValue::Null);
}

FakeServer::FakeServer(QObject *parent)
    : QAbstractHttpServer(parent)
{
}

bool FakeServer::listenLocal(quint16 port)
{
    // With port 0 the system picks a free port; listen() returns the port in use, or 0 on failure.
    // baseUrl() needs this value, so listen before asking for it.
    m_port = listen(QHostAddress::LocalHost, port);
    return m_port != 0;
}

QUrl FakeServer::baseUrl() const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(m_port));
}

void FakeServer::setRoute(const QByteArray &method, const QString &path, const FakeReply &reply)
{
    // Replaces a route with the same method and path in its old place. Order matters because
    // answerFor() takes the first match: a wildcard set earlier wins over an exact path set later.
    for (Route &r : m_routes) {
        if (r.method == method && r.path == path) {
            r.reply = reply;
            return;
        }
    }
    m_routes.append({method, path, reply});
}

void FakeServer::enqueue(const QByteArray &method, const QString &path, const FakeReply &reply)
{
    // Not merged with equal entries, unlike setRoute: two replies queued for one path answer two
    // requests, in that order.
    m_queue.push_back({method, path, reply});
}

namespace {
// Fills the answer's lists of records (the answer itself or its fields, not
// the lists inside one record) up to their size: copies of its rows in turn,
// each copy's numeric "id" moved past the originals'.
QJsonValue filledLists(const QJsonValue &value, const QString &path, int rows, int lookupRows, bool top = true)
{
    // Only the outermost object is entered, as its fields are passed with top = false: in
    // {"items": [...], "meta": {...}} items is filled and meta comes back unchanged.
    if (value.isObject() && top) {
        QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it)
            it.value() = filledLists(it.value(), path, rows, lookupRows, false);
        return object;
    }
    if (!value.isArray())
        return value;
    QJsonArray list = value.toArray();
    // Without a first row that is an object there is nothing to copy, so the list stays as it is.
    if (list.isEmpty() || !list.first().isObject())
        return list;
    // Found by substring, so a path below such a record, like /customers/5/notes, counts as well.
    const bool lookup = path.contains(QLatin1String("account")) || path.contains(QLatin1String("customer"))
                        || path.contains(QLatin1String("debtor"));
    const int target = lookup ? std::max(rows, lookupRows) : rows;
    const qsizetype originals = list.size();
    // With ids 1 and 2 and a target of 5, the added rows get 100001, 100002 and 200001. Copies are
    // taken from the original rows, as i % originals stays below originals. A list already at the
    // target is not shortened.
    for (qsizetype i = originals; i < target; ++i) {
        QJsonObject copy = list.at(i % originals).toObject();
        if (copy.value(QStringLiteral("id")).isDouble())
            copy.insert(QStringLiteral("id"), copy.value(QStringLiteral("id")).toInt() + 100000 * int(i / originals));
        list.append(copy);
    }
    return list;
}
} // namespace

bool FakeServer::loadFixtures(const QString &fileOrDir, QString *error)
{
    const QFileInfo info(fileOrDir);
    if (info.isDir()) {
        // An index, not an iterator, since adding routes may reallocate the list. Routes from
        // before this call lie ahead of it and keep their places.
        const qsizetype first = m_routes.size();
        const QDir dir(fileOrDir);
        // Read in name order, so a later file replaces an earlier file's reply for the same method
        // and path. If one file fails, the routes loaded before it stay.
        for (const QString &name : dir.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name)) {
            if (!loadFixtures(dir.filePath(name), error))
                return false;
        }
        // A catch-all of one file answers only what no file of the folder
        // names: it goes after every exact path, whichever file comes first.
        std::stable_partition(m_routes.begin() + first, m_routes.end(),
                              [](const Route &route) { return !route.path.endsWith(QLatin1Char('*')); });
        return true;
    }
    QFile file(fileOrDir);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("cannot read %1").arg(fileOrDir);
        return false;
    }
    QJsonParseError perr;
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &perr);
    if (perr.error != QJsonParseError::NoError || !doc.isObject()) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(fileOrDir, perr.errorString());
        return false;
    }
    // A bodyFile path is taken relative to the fixture's own folder, not the working directory.
    const QDir base = info.absoluteDir();
    for (const QJsonValue &v : doc.object().value(QStringLiteral("routes")).toArray()) {
        const QJsonObject o = v.toObject();
        FakeReply reply;
        reply.status = o.value(QStringLiteral("status")).toInt(200);
        reply.delayMs = o.value(QStringLiteral("delayMs")).toInt(0);
        if (o.contains(QStringLiteral("bodyFile"))) {
            QFile bodyFile(base.filePath(o.value(QStringLiteral("bodyFile")).toString()));
            if (!bodyFile.open(QIODevice::ReadOnly)) {
                if (error)
                    *error = QStringLiteral("cannot read %1").arg(bodyFile.fileName());
                return false;
            }
            reply.body = bodyFile.readAll();
            reply.contentType = "application/octet-stream";
        } else {
            QJsonValue body = o.value(QStringLiteral("body"));
            // The row counts are applied while loading, so they must be set before; changing them
            // later leaves loaded routes as they are. At 0 the bodies stay as written.
            if (m_fixtureRows > 0 && o.value(QStringLiteral("method")).toString(QStringLiteral("GET")) != QLatin1String("DELETE"))
                body = filledLists(body, o.value(QStringLiteral("path")).toString(), m_fixtureRows, m_lookupRows);
            // json() starts a new reply, so the status and delay read above have to be given to it
            // again.
            reply = FakeReply::json(body, reply.status).after(reply.delayMs);
        }
        if (o.contains(QStringLiteral("contentType"))) {
            reply.contentType = o.value(QStringLiteral("contentType")).toString().toUtf8();
            // A text body of another type than JSON is its bytes, not a JSON string.
            const QJsonValue text = o.value(QStringLiteral("body"));
            // A body "a,b" with type text/csv would otherwise go out with its JSON quotes; here it
            // becomes the three bytes a,b.
            if (text.isString() && !reply.contentType.toLower().contains("json"))
                reply.body = text.toString().toUtf8();
        }
        setRoute(o.value(QStringLiteral("method")).toString(QStringLiteral("GET")).toUtf8(),
                 o.value(QStringLiteral("path")).toString(), reply);
    }
    return true;
}

FakeHold FakeServer::hold(const QByteArray &method, const QString &path, int requests)
{
    auto state = std::make_shared<FakeHold::State>();
    state->server = this;
    state->method = method;
    state->path = path;
    state->toCatch = requests;
    // Stored as a weak pointer, so the caller must keep the returned FakeHold: once it is
    // destroyed, the hold catches nothing more.
    m_holds.push_back(state);
    return FakeHold(state);
}

QList<RecordedRequest> FakeServer::requests(const QByteArray &method, const QString &path) const
{
    QList<RecordedRequest> out;
    for (const RecordedRequest &r : m_requests) {
        // The path is compared exactly: a trailing * is no wildcard here, while the method "*"
        // accepts any method.
        if ((method == "*" || r.method == method) && r.path == path)
            out << r;
    }
    return out;
}

int FakeServer::count(const QByteArray &method, const QString &path) const
{
    return int(requests(method, path).size());
}

void FakeServer::reset()
{
    m_routes.clear();
    m_queue.clear();
    m_handler = nullptr;
    m_replyFilter = nullptr;
    m_requests.clear();
    std::vector<std::weak_ptr<FakeHold::State>> holds;
    // The list is emptied before the releases, so code that runs while replies are sent finds no
    // old hold. The port, the fixture row counts and m_unknownRecordsMissing are not reset.
    holds.swap(m_holds);
    for (const auto &weak : holds) {
        // A temporary handle on the shared state: the test's own FakeHold then reports itself
        // released, and its destructor sends nothing twice.
        if (auto state = weak.lock())
            FakeHold(std::move(state)).release();
    }
}

bool FakeServer::matches(const Route &route, const QByteArray &method, const QString &path)
{
    if (route.method != "*" && route.method != method)
        return false;
    if (route.path.endsWith(QLatin1Char('*')))
        return path.startsWith(route.path.left(route.path.size() - 1));
    return route.path == path;
}

FakeReply FakeServer::answerFor(const RecordedRequest &request)
{
    // A handler that returns no reply passes the request on to the queue and the routes.
    if (m_handler) {
        if (auto reply = m_handler(request))
            return *reply;
    }
    for (auto it = m_queue.begin(); it != m_queue.end(); ++it) {
        if (matches(*it, request.method, request.path)) {
            // Copied before the erase, which destroys the entry. Entries for other paths stay
            // queued, so replies need not be queued in the overall order of requests.
            FakeReply reply = it->reply;
            m_queue.erase(it);
            return reply;
        }
    }
    for (const Route &r : m_routes) {
        if (!matches(r, request.method, request.path))
            continue;
        if (m_unknownRecordsMissing && r.path.endsWith(QLatin1Char('*')) && request.method == "GET") {
            bool number = false;
            request.path.section(QLatin1Char('/'), -1).toLongLong(&number);
            if (number)
                return FakeReply::json(QJsonObject{{QStringLiteral("message"), QStringLiteral("Record not found")}},
                                       404);
        }
        return r.reply;
    }
    return FakeReply::json(QJsonObject{{QStringLiteral("message"),
                                        QStringLiteral("No fake route for %1 %2")
                                            .arg(QString::fromLatin1(request.method), request.path)}},
                           404);
}

std::shared_ptr<FakeHold::State> FakeServer::holdFor(const RecordedRequest &request)
{
    for (auto it = m_holds.begin(); it != m_holds.end();) {
        auto state = it->lock();
        // Clears out holds that are dropped, released or full while searching. A hold for one
        // request catches the first match; the next one finds caught at 1 and passes through.
        if (!state || state->released || state->caught >= state->toCatch) {
            it = m_holds.erase(it);
            continue;
        }
        if (matches(Route{state->method, state->path, {}}, request.method, request.path))
            return state;
        ++it;
    }
    return nullptr;
}

bool FakeServer::handleRequest(const QHttpServerRequest &request, QTcpSocket *socket)
{
    // Answered ahead of everything else, so a barrier request is neither recorded nor announced
    // and no hold, handler or filter can affect it.
    if (request.url().path() == barrierPath()) {
        send(socket, FakeReply::raw({}, 200), "GET", barrierPath());
        return true;
    }
    RecordedRequest rec;
    const QMetaEnum methods = QMetaEnum::fromType<QHttpServerRequest::Method>();
    // The enum key is "Get", while routes and tests use "GET".
    rec.method = QByteArray(methods.valueToKey(int(request.method()))).toUpper();
    rec.path = request.url().path();
    rec.encodedPath = request.url().path(QUrl::FullyEncoded);
    rec.query = request.query();
    // Names are put in lower case, so look them up that way.
    for (const auto &h : request.headers())
        rec.headers.insert(h.first.toLower(), h.second);
    rec.body = request.body();
    // Recorded and announced before the answer is chosen: a handler's count includes the current
    // request, and a slot called directly can still queue the reply for it.
    m_requests.append(rec);
    emit requestReceived(rec);

    // Chosen on arrival even if the request is then held, so it uses up its queue entry now, and
    // changing the route before the release does not alter it.
    FakeReply reply = answerFor(rec);
    if (m_replyFilter)
        m_replyFilter(rec, reply);
    if (auto held = holdFor(rec)) {
        ++held->caught;
        // Returns without writing; the socket stays open and the client waits until release().
        held->held.push_back({socket, reply, rec.method, rec.path});
        return true;
    }
    deliver(socket, reply, rec.method, rec.path);
    return true;
}

void FakeServer::missingHandler(const QHttpServerRequest &request, QTcpSocket *socket)
{
    const QMetaEnum methods = QMetaEnum::fromType<QHttpServerRequest::Method>();
    send(socket, FakeReply::raw("Not found", 404), QByteArray(methods.valueToKey(int(request.method()))).toUpper(),
         request.url().path());
}

void FakeServer::deliver(QTcpSocket *socket, const FakeReply &reply, const QByteArray &method, const QString &path)
{
    if (reply.delayMs <= 0) {
        send(socket, reply, method, path);
        return;
    }
    // The client may disconnect during the delay, and the guard then turns null. The timer's
    // context is the server, so nothing fires after the server is destroyed.
    QPointer<QTcpSocket> guard(socket);
    QTimer::singleShot(reply.delayMs, this, [this, guard, reply, method, path] {
        if (guard)
            send(guard, reply, method, path);
    });
}

void FakeServer::send(QTcpSocket *socket, const FakeReply &reply, const QByteArray &method, const QString &path)
{
    if (reply.closeConnection) {
        socket->abort();
        // Status 0 tells listeners that the connection was dropped without a reply.
        emit replySent(method, path, 0);
        return;
    }
    QByteArray head = "HTTP/1.1 " + QByteArray::number(reply.status) + " Fake\r\n";
    if (!reply.contentType.isEmpty()) // a 204 as servers send it: no type at all
        head += "Content-Type: " + reply.contentType + "\r\n";
    // The length of the whole body even when it is cut, which is how the client can notice that
    // bytes are missing.
    head += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\n";
    for (const auto &h : reply.headers)
        head += h.first + ": " + h.second + "\r\n";
    // Negative means uncut; 0 sends the headers alone. disconnectFromHost() lets pending bytes go
    // out before closing, where abort() would discard them.
    if (reply.cutAfter >= 0) {
        head += "Connection: close\r\n\r\n";
        socket->write(head + reply.body.left(reply.cutAfter));
        socket->flush();
        socket->disconnectFromHost();
        emit replySent(method, path, reply.status);
        return;
    }
    // The socket stays open for the client's next request, so Content-Length is what marks the end
    // of this body.
    head += "Connection: keep-alive\r\n\r\n";
    socket->write(head + reply.body);
    socket->flush();
    // Emitted once the bytes are handed to the socket; the client may not have read them yet.
    emit replySent(method, path, reply.status);
}
