/*
 * Drives a FakeServer over real HTTP and checks both ends: what the client receives and what the
 * server records and signals. A test first scripts answers through setRoute(), enqueue(),
 * setHandler() or loadFixtures(), then sends requests through the shared network manager. send()
 * under runSync() hands back a finished reply, while start() hands back one still in flight, which
 * the hold tests need. Those tests place a hold before the request, poll until it has caught one,
 * and use roundTrip() as a barrier to show that a held reply really stays back.
 */
#include "fake_server.h"
#include "task_wait.h"

#include <QCoroNetworkReply>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTest>

namespace {
// Lets a plain test slot use a coroutine's result. The task is move-only, so it is taken by value
// and moved on into the wait.
template<typename T>
T runSync(QCoro::Task<T> task)
{
    return task_wait::waitFor(std::move(task));
}
} // namespace

class TestFakeServer : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this before every test function and again before every data row, so routes,
    // queues, holds and request counts do not carry over from one case to the next.
    void init();
    void roundTripsThroughNetworkAccessManager();
    void scriptedRepliesComeFirstInOrder();
    // Covers two timings: an answer that comes late but whole, and a connection closed before any
    // status is sent.
    void delaysAndDropsConnections();
    void cutsAndEmptiesABody();
    void loadsFixtures();
    void devServerAnswersUnknownRecordsAsMissing_data();
    void devServerAnswersUnknownRecordsAsMissing();
    void heldReplyWaitsForRelease_data();
    void heldReplyWaitsForRelease();
    void heldRepliesGoOutInTheOrderReleased();
    void holdReleasesWhenItGoesAway();

private:
    // The reply handed back has finished, whether well or with an error. The caller owns it and
    // keeps it in a unique_ptr.
    QCoro::Task<QNetworkReply *> send(const QByteArray &verb, const QString &path,
                                      const QByteArray &body = {});
    // Starts a GET without waiting for it.
    QNetworkReply *start(const QString &path);
    // A full round trip to an unheld route: whatever was ready to go out has gone by then.
    void roundTrip();
    std::unique_ptr<FakeServer> m_server;
    // Outlives the server of each case, as init() replaces the server and leaves this one alone.
    QNetworkAccessManager m_nam;
};

void TestFakeServer::init()
{
    m_server = std::make_unique<FakeServer>();
    // A failure here makes Qt Test skip the test function, so no case runs against a server that
    // is not listening.
    QVERIFY(m_server->listenLocal());
}

QCoro::Task<QNetworkReply *> TestFakeServer::send(const QByteArray &verb, const QString &path,
                                                  const QByteArray &body)
{
    // A path with a leading slash replaces the base URL's path, and a query written into it stays
    // a query: "/api/v1/items?x=1&y=two" arrives as the path "/api/v1/items" with x and y beside
    // it.
    QNetworkRequest request(m_server->baseUrl().resolved(QUrl(path)));
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
    request.setRawHeader("Authorization", "Bearer abc");
    // sendCustomRequest takes the verb as bytes, so one helper serves GET and POST alike; the body
    // is simply empty for a GET.
    QNetworkReply *reply = m_nam.sendCustomRequest(request, verb, body);
    // Resumes on finished, which Qt also emits after an error. A 404, a 500 or a dropped
    // connection therefore comes back as an ordinary reply for the test to inspect.
    co_await reply;
    co_return reply;
}

// Nothing moves until the event loop runs, so callers follow this with a QTRY_ macro. The reply is
// theirs to delete.
QNetworkReply *TestFakeServer::start(const QString &path)
{
    return m_nam.get(QNetworkRequest(m_server->baseUrl().resolved(QUrl(path))));
}

void TestFakeServer::roundTrip()
{
    // Setting the route on each call keeps the helper free of any setup by the test. The exchange
    // also shows up in the server's signals: a spy on replySent gains one "/ping" entry.
    m_server->setRoute("GET", QStringLiteral("/ping"), FakeReply::raw("pong"));
    std::unique_ptr<QNetworkReply> ping(runSync(send("GET", QStringLiteral("/ping"))));
    QCOMPARE(ping->readAll(), QByteArray("pong"));
}

void TestFakeServer::roundTripsThroughNetworkAccessManager()
{
    // The route is set without a query although the request carries one, so this also checks that
    // matching goes by the path alone.
    m_server->setRoute("POST", QStringLiteral("/api/v1/items"),
                       FakeReply::json(QJsonObject{{QStringLiteral("id"), 7}}, 201));
    std::unique_ptr<QNetworkReply> reply(
        runSync(send("POST", QStringLiteral("/api/v1/items?x=1&y=two"), R"({"name":"a"})")));
    QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 201);
    QCOMPARE(QJsonDocument::fromJson(reply->readAll()).object().value(QStringLiteral("id")).toInt(), 7);

    QCOMPARE(m_server->requests().size(), 1);
    // A copy, so the requests sent further down cannot change or invalidate it.
    const RecordedRequest rec = m_server->requests().first();
    QCOMPARE(rec.method, QByteArray("POST"));
    QCOMPARE(rec.path, QStringLiteral("/api/v1/items"));
    QCOMPARE(rec.query.queryItemValue(QStringLiteral("y")), QStringLiteral("two"));
    // Sent as "Authorization" and asked for in lower case: header names have to match whatever
    // their case.
    QCOMPARE(rec.header("authorization"), QByteArray("Bearer abc"));
    QCOMPARE(rec.json().toObject().value(QStringLiteral("name")).toString(), QStringLiteral("a"));

    std::unique_ptr<QNetworkReply> missing(runSync(send("GET", QStringLiteral("/nothing"))));
    QCOMPARE(missing->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 404);
}

void TestFakeServer::scriptedRepliesComeFirstInOrder()
{
    // The standing route is set before the queue is filled, yet has to answer last: the queue wins
    // while it holds something, whatever the order of setup.
    m_server->setRoute("GET", QStringLiteral("/r"), FakeReply::raw("standing"));
    m_server->enqueue("GET", QStringLiteral("/r"), FakeReply::raw("first", 500));
    m_server->enqueue("GET", QStringLiteral("/r"), FakeReply::raw("second"));
    QStringList bodies;
    // Two scripted replies and three requests: the first two empty the queue, the third falls back
    // to the standing route.
    for (int i = 0; i < 3; ++i) {
        std::unique_ptr<QNetworkReply> reply(runSync(send("GET", QStringLiteral("/r"))));
        bodies << QString::fromUtf8(reply->readAll());
    }
    QCOMPARE(bodies, (QStringList{QStringLiteral("first"), QStringLiteral("second"),
                                  QStringLiteral("standing")}));
    QCOMPARE(m_server->count("GET", QStringLiteral("/r")), 3);
}

void TestFakeServer::delaysAndDropsConnections()
{
    m_server->setRoute("GET", QStringLiteral("/slow"), FakeReply::raw("late").after(300));
    QElapsedTimer timer;
    timer.start();
    std::unique_ptr<QNetworkReply> slow(runSync(send("GET", QStringLiteral("/slow"))));
    // The bound lies 50 ms under the 300 ms delay, which leaves room for a timer that fires
    // slightly early.
    QVERIFY(timer.elapsed() >= 250);
    QCOMPARE(slow->readAll(), QByteArray("late"));

    m_server->setRoute("GET", QStringLiteral("/drop"), FakeReply::dropConnection());
    // Made after the slow exchange is over, so it records the drops alone.
    QSignalSpy sent(m_server.get(), &FakeServer::replySent);
    std::unique_ptr<QNetworkReply> dropped(runSync(send("GET", QStringLiteral("/drop"))));
    QVERIFY(dropped->error() != QNetworkReply::NoError);
    // No status line came over the connection, so the attribute is unset rather than 0.
    QVERIFY(!dropped->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid());
    // The client may try a dropped GET once more; each drop is reported.
    QCOMPARE(sent.size(), m_server->count("GET", QStringLiteral("/drop")));
    // The third value is the status, and 0 marks a drop; an answered request reports its real
    // status there.
    for (const QVariantList &drop : sent)
        QCOMPARE(drop, (QVariantList{QByteArray("GET"), QStringLiteral("/drop"), 0}));
}

// A cut answer: the status and the whole length declared, a part of the
// body, then the connection closes; an empty one is declared JSON.
void TestFakeServer::cutsAndEmptiesABody()
{
    // "10423" has five bytes and three are sent: the header declares 5, and the client must end up
    // with less than that and an error.
    m_server->setRoute("POST", QStringLiteral("/cut"), FakeReply::cut("10423", 3));
    std::unique_ptr<QNetworkReply> cut(runSync(send("POST", QStringLiteral("/cut"), "{}")));
    QCOMPARE(cut->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
    QCOMPARE(cut->header(QNetworkRequest::ContentLengthHeader).toLongLong(), 5);
    QVERIFY(cut->readAll().size() < 5);
    QVERIFY(cut->error() != QNetworkReply::NoError);
    // One request is expected for the cut POST, whereas the dropped GET above is allowed a second
    // try.
    QCOMPARE(m_server->count("POST", QStringLiteral("/cut")), 1);

    m_server->setRoute("GET", QStringLiteral("/empty"), FakeReply::emptyJson());
    std::unique_ptr<QNetworkReply> empty(runSync(send("GET", QStringLiteral("/empty"))));
    QCOMPARE(empty->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
    QCOMPARE(empty->header(QNetworkRequest::ContentTypeHeader).toByteArray(), QByteArray("application/json"));
    QCOMPARE(empty->readAll(), QByteArray());
    QCOMPARE(empty->error(), QNetworkReply::NoError);
}

void TestFakeServer::loadsFixtures()
{
    QTemporaryDir dir;
    QFile f(dir.filePath(QStringLiteral("a.json")));
    QVERIFY(f.open(QIODevice::WriteOnly));
    // Two ways to give a body: inline JSON, and a bodyFile named relative to the fixture, which is
    // why page.html goes into the same directory.
    f.write(R"({"routes":[{"method":"GET","path":"/api/v1/thing","body":{"ok":true}},
                         {"method":"GET","path":"/page","bodyFile":"page.html","contentType":"text/html"}]})");
    // Closing flushes the buffered text to disk; loadFixtures() opens the files by itself and
    // would otherwise find them short.
    f.close();
    QFile page(dir.filePath(QStringLiteral("page.html")));
    QVERIFY(page.open(QIODevice::WriteOnly));
    page.write("<html>hi</html>");
    page.close();
    QString error;
    QVERIFY2(m_server->loadFixtures(dir.path(), &error), qPrintable(error));

    std::unique_ptr<QNetworkReply> thing(runSync(send("GET", QStringLiteral("/api/v1/thing"))));
    QCOMPARE(thing->readAll(), QByteArray(R"({"ok":true})"));
    std::unique_ptr<QNetworkReply> html(runSync(send("GET", QStringLiteral("/page"))));
    QCOMPARE(html->header(QNetworkRequest::ContentTypeHeader).toString(), QStringLiteral("text/html"));
    QCOMPARE(html->readAll(), QByteArray("<html>hi</html>"));
}

void TestFakeServer::devServerAnswersUnknownRecordsAsMissing_data()
{
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("status");
    // Only this row asks by GET for a single record the fixtures lack. The other rows guard
    // against the 404 spreading to known records, lists and writes.
    QTest::newRow("a voucher it lacks") << QByteArray("GET") << "/api/v1/receive-cashes/999999" << 404;
    QTest::newRow("a record it has") << QByteArray("GET") << "/api/v1/pay-requests/12" << 200;
    QTest::newRow("a list") << QByteArray("GET") << "/api/v1/receive-cashes" << 200;
    QTest::newRow("a write") << QByteArray("POST") << "/api/v1/receive-cashes/search" << 200;
}

// The dev server's own fixtures, answered as the dev server answers them.
void TestFakeServer::devServerAnswersUnknownRecordsAsMissing()
{
    QFETCH(QByteArray, method);
    QFETCH(QString, path);
    QFETCH(int, status);
    QString error;
    // The path comes from the environment, so whatever launches this test has to set the variable.
    QVERIFY2(m_server->loadFixtures(qEnvironmentVariable("NORVALT_DEV_FIXTURES"), &error), qPrintable(error));
    m_server->setUnknownRecordsMissing(true);
    std::unique_ptr<QNetworkReply> reply(runSync(send(method, path, method == "GET" ? QByteArray() : "{}")));
    QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), status);
    const QJsonDocument body = QJsonDocument::fromJson(reply->readAll());
    if (status == 404)
        QCOMPARE(body.object().value(QStringLiteral("message")).toString(), QStringLiteral("Record not found"));
    else
        QVERIFY(!body.isNull());
}

void TestFakeServer::heldReplyWaitsForRelease_data()
{
    // One row for each way a reply can be chosen; a hold has to work the same whichever of them
    // supplied the answer.
    QTest::addColumn<QString>("source");
    QTest::newRow("standing route") << "route";
    QTest::newRow("scripted") << "queue";
    QTest::newRow("fixture") << "fixture";
    QTest::newRow("handler") << "handler";
    QTest::newRow("delayed") << "delayed";
}

void TestFakeServer::heldReplyWaitsForRelease()
{
    QFETCH(QString, source);
    // The fixture text below spells out this same path, so the two have to change together.
    const QString path = QStringLiteral("/api/v1/held");
    const FakeReply answer = FakeReply::raw("held", 202);
    QTemporaryDir dir;
    if (source == QLatin1String("route")) {
        m_server->setRoute("GET", path, answer);
    } else if (source == QLatin1String("queue")) {
        // A single scripted reply, used up by the first request. That is why the second request at
        // the end is checked for finishing and for the counts, not for its content.
        m_server->enqueue("GET", path, answer);
    } else if (source == QLatin1String("fixture")) {
        QFile f(dir.filePath(QStringLiteral("held.json")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(R"({"routes":[{"method":"GET","path":"/api/v1/held","status":202,"body":"held"}]})");
        f.close();
        QVERIFY(m_server->loadFixtures(f.fileName()));
    } else if (source == QLatin1String("handler")) {
        m_server->setHandler([answer, path](const RecordedRequest &r) {
            // Returning nullopt leaves other paths to the routes; without it roundTrip() would not
            // get its "pong".
            return r.path == path ? std::optional<FakeReply>(answer) : std::nullopt;
        });
    } else {
        m_server->setRoute("GET", path, FakeReply::raw("held", 202).after(20));
    }
    QSignalSpy received(m_server.get(), &FakeServer::requestReceived);
    QSignalSpy sent(m_server.get(), &FakeServer::replySent);
    // The hold has to be in place before the request starts, or the reply would go straight out.
    FakeHold hold = m_server->hold("GET", path);

    std::unique_ptr<QNetworkReply> reply(start(path));
    QTRY_COMPARE(hold.caught(), 1);
    // Read before roundTrip(), whose own request would make it two.
    QCOMPARE(received.size(), 1);
    QCOMPARE(hold.waiting(), 1);
    // Another exchange goes through meanwhile; the held one stays unanswered.
    roundTrip();
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent.first().at(1).toString(), QStringLiteral("/ping"));
    // Starts the count afresh: the held reply then makes it 1, and the second request makes it 2.
    sent.clear();
    QVERIFY(!reply->isFinished());
    QVERIFY(sent.isEmpty());

    hold.release();
    QVERIFY(hold.isReleased());
    QCOMPARE(hold.waiting(), 0);
    // release() empties the hold at once, but the bytes still have to cross the socket, so the
    // finish is polled for.
    QTRY_VERIFY(reply->isFinished());
    QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 202);
    QVERIFY(reply->readAll().contains("held"));
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent.first(), (QVariantList{QByteArray("GET"), path, 202}));

    // The hold caught one request: the next goes straight through, and the
    // first reply was sent once.
    std::unique_ptr<QNetworkReply> again(start(path));
    QTRY_VERIFY(again->isFinished());
    QCOMPARE(hold.caught(), 1);
    QCOMPARE(sent.size(), 2);
    QCOMPARE(m_server->count("GET", path), 2);
}

void TestFakeServer::heldRepliesGoOutInTheOrderReleased()
{
    const QString path = QStringLiteral("/r");
    m_server->enqueue("GET", path, FakeReply::raw("first"));
    m_server->enqueue("GET", path, FakeReply::raw("second"));
    // Two holds on one route take one request each in the order they were made: the first request
    // goes to the first hold, the second to the next.
    FakeHold first = m_server->hold("GET", path);
    FakeHold second = m_server->hold("GET", path);
    QStringList order;
    connect(m_server.get(), &FakeServer::replySent, this,
            [&order](const QByteArray &, const QString &sentPath, int) { order << QStringLiteral("sent ") + sentPath; });

    std::unique_ptr<QNetworkReply> a(start(path));
    // The second request starts only after the first is caught. Sent together, the two could
    // arrive in either order and swap their holds and bodies.
    QTRY_COMPARE(first.caught(), 1);
    std::unique_ptr<QNetworkReply> b(start(path));
    QTRY_COMPARE(second.caught(), 1);
    connect(a.get(), &QNetworkReply::finished, this, [&order] { order << QStringLiteral("a"); });
    connect(b.get(), &QNetworkReply::finished, this, [&order] { order << QStringLiteral("b"); });

    second.release();
    QTRY_VERIFY(b->isFinished());
    QCOMPARE(b->readAll(), QByteArray("second"));
    roundTrip();
    QVERIFY(!a->isFinished());
    QCOMPARE(first.waiting(), 1);

    first.release();
    QTRY_VERIFY(a->isFinished());
    QCOMPARE(a->readAll(), QByteArray("first"));
    // Releasing the second hold gives "sent /r" and "b", roundTrip() adds "sent /ping", and
    // releasing the first gives "sent /r" and "a". The server's signal comes before the client's
    // finish both times.
    QCOMPARE(order, (QStringList{"sent /r", "b", "sent /ping", "sent /r", "a"}));
}

void TestFakeServer::holdReleasesWhenItGoesAway()
{
    m_server->setRoute("GET", QStringLiteral("/a"), FakeReply::raw("a"));
    std::unique_ptr<QNetworkReply> a;
    {
        FakeHold hold = m_server->hold("GET", QStringLiteral("/a"));
        a.reset(start(QStringLiteral("/a")));
        // Waits until the hold really keeps a reply, so that the end of the block has something to
        // let go; the reply itself is declared outside and outlives it.
        QTRY_COMPARE(hold.waiting(), 1);
    }
    QTRY_VERIFY(a->isFinished());
    QCOMPARE(a->readAll(), QByteArray("a"));

    // A hold given a new value lets go of what it kept.
    FakeHold hold = m_server->hold("GET", QStringLiteral("/a"));
    std::unique_ptr<QNetworkReply> b(start(QStringLiteral("/a")));
    QTRY_COMPARE(hold.waiting(), 1);
    // The new hold names a path nobody asks for, so the release of "/a" can only come from the old
    // value being replaced.
    hold = m_server->hold("GET", QStringLiteral("/never"));
    QTRY_VERIFY(b->isFinished());
    QCOMPARE(b->readAll(), QByteArray("a"));

    // So does reset().
    FakeHold kept = m_server->hold("GET", QStringLiteral("/a"));
    std::unique_ptr<QNetworkReply> c(start(QStringLiteral("/a")));
    QTRY_COMPARE(kept.waiting(), 1);
    // The waiting reply still arrives as "a": what was chosen when the request came in goes out,
    // even though the server is reset in between.
    m_server->reset();
    QVERIFY(kept.isReleased());
    QTRY_VERIFY(c->isFinished());
    QCOMPARE(c->readAll(), QByteArray("a"));
}

// Runs on a QCoreApplication, so it needs no display.
QTEST_GUILESS_MAIN(TestFakeServer)
#include "tst_fake_server.moc"
