#include "fake_server.h"

#include <QCoroNetworkReply>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTest>

namespace {
template<typename T>
T runSync(QCoro::Task<T> task)
{
    return QCoro::waitFor(std::move(task));
}
} // namespace

class TestFakeServer : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void roundTripsThroughNetworkAccessManager();
    void scriptedRepliesComeFirstInOrder();
    void delaysAndDropsConnections();
    void loadsFixtures();

private:
    QCoro::Task<QNetworkReply *> send(const QByteArray &verb, const QString &path,
                                      const QByteArray &body = {});
    std::unique_ptr<FakeServer> m_server;
    QNetworkAccessManager m_nam;
};

void TestFakeServer::init()
{
    m_server = std::make_unique<FakeServer>();
    QVERIFY(m_server->listenLocal());
}

QCoro::Task<QNetworkReply *> TestFakeServer::send(const QByteArray &verb, const QString &path,
                                                  const QByteArray &body)
{
    QNetworkRequest request(m_server->baseUrl().resolved(QUrl(path)));
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
    request.setRawHeader("Authorization", "Bearer abc");
    QNetworkReply *reply = m_nam.sendCustomRequest(request, verb, body);
    co_await reply;
    co_return reply;
}

void TestFakeServer::roundTripsThroughNetworkAccessManager()
{
    m_server->setRoute("POST", QStringLiteral("/api/v1/items"),
                       FakeReply::json(QJsonObject{{QStringLiteral("id"), 7}}, 201));
    std::unique_ptr<QNetworkReply> reply(
        runSync(send("POST", QStringLiteral("/api/v1/items?x=1&y=two"), R"({"name":"a"})")));
    QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 201);
    QCOMPARE(QJsonDocument::fromJson(reply->readAll()).object().value(QStringLiteral("id")).toInt(), 7);

    QCOMPARE(m_server->requests().size(), 1);
    const RecordedRequest rec = m_server->requests().first();
    QCOMPARE(rec.method, QByteArray("POST"));
    QCOMPARE(rec.path, QStringLiteral("/api/v1/items"));
    QCOMPARE(rec.query.queryItemValue(QStringLiteral("y")), QStringLiteral("two"));
    QCOMPARE(rec.header("authorization"), QByteArray("Bearer abc"));
    QCOMPARE(rec.json().toObject().value(QStringLiteral("name")).toString(), QStringLiteral("a"));

    std::unique_ptr<QNetworkReply> missing(runSync(send("GET", QStringLiteral("/nothing"))));
    QCOMPARE(missing->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 404);
}

void TestFakeServer::scriptedRepliesComeFirstInOrder()
{
    m_server->setRoute("GET", QStringLiteral("/r"), FakeReply::raw("standing"));
    m_server->enqueue("GET", QStringLiteral("/r"), FakeReply::raw("first", 500));
    m_server->enqueue("GET", QStringLiteral("/r"), FakeReply::raw("second"));
    QStringList bodies;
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
    QVERIFY(timer.elapsed() >= 250);
    QCOMPARE(slow->readAll(), QByteArray("late"));

    m_server->setRoute("GET", QStringLiteral("/drop"), FakeReply::dropConnection());
    std::unique_ptr<QNetworkReply> dropped(runSync(send("GET", QStringLiteral("/drop"))));
    QVERIFY(dropped->error() != QNetworkReply::NoError);
    QVERIFY(!dropped->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid());
}

void TestFakeServer::loadsFixtures()
{
    QTemporaryDir dir;
    QFile f(dir.filePath(QStringLiteral("a.json")));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(R"({"routes":[{"method":"GET","path":"/api/v1/thing","body":{"ok":true}},
                         {"method":"GET","path":"/page","bodyFile":"page.html","contentType":"text/html"}]})");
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

QTEST_GUILESS_MAIN(TestFakeServer)
#include "tst_fake_server.moc"
