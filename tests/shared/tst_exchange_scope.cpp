/*
 * Checks the country and city lists loaded by ExchangeScope and the brid value that
 * ServerConnection takes from the session. Both find their collaborators in the getIt container,
 * so each test decides what is registered there. Most tests use a ScriptedRepository, which
 * answers by path and records the requests. The others call useRealStack() to put the real
 * repository, service and HTTP client in its place, talking to a local FakeServer. Whatever goes
 * wrong on the way, a loader is expected to give an empty list.
 */
#include "core/container/get_it.h"
#include "core/json/system_map.h"
#include "core/network/api_service.h"
#include "core/network/http_client.h"
#include "core/session/session_store.h"
#include "data/data_source/system/system_remote_data_source_impl.h"
#include "data/repository/system_repository_impl.h"
#include "presentation/shared/exchange/exchange_scope.h"
#include "presentation/shared/connection/server_connection.h"

#include "fake_plugins.h"
#include "fake_server.h"
#include "task_wait.h"

#include <QJsonDocument>
#include <QTest>

namespace {

// Answers get() from a script by path and records what was asked.
class ScriptedRepository : public SystemRepository
{
public:
    QHash<QString, ApiResult<QVariant>> answers;
    QStringList gets;
    QList<QVariantMap> queries;

    // Path and query are taken by value, so the coroutine owns them. Each request is recorded
    // before it is answered, including those that fail.
    QCoro::Task<ApiResult<QVariant>> get(QString path, QVariantMap query) override
    {
        gets << path;
        queries << query;
        // A path without a scripted answer gives a 404 error. failedLoadIsEmpty() depends on this
        // and scripts nothing.
        co_return answers.value(path, ErrorResponse::withMessage(QStringLiteral("no answer"), 404, path));
    }
    QCoro::Task<ApiResult<QVariant>> post(QString, QVariant) override { co_return unused(); }
    QCoro::Task<ApiResult<QVariant>> put(QString, QVariant) override { co_return unused(); }
    QCoro::Task<ApiResult<QVariant>> patch(QString, QVariant) override { co_return unused(); }
    QCoro::Task<ApiResult<QVariant>> delete_(QString) override { co_return unused(); }
    QCoro::Task<ApiResult<QVariant>> uploadMultipart(QString, MultipartForm) override { co_return unused(); }
    QCoro::Task<ApiResult<QByteArray>> downloadBytes(QString, QVariantMap, FileKind) override
    {
        co_return ErrorResponse::withMessage(QStringLiteral("unused"));
    }
    // Uses the shared normalizing functions rather than a simplified copy, so scripted bodies get
    // the same key and row handling those functions define.
    QVariantMap asMap(const QVariant &body) const override { return systemNormalizeMap(body.toMap()); }
    QList<QVariantMap> asMapList(QVariant body) const override { return systemNormalizeMapList(std::move(body)); }

private:
    static ApiResult<QVariant> unused() { return ErrorResponse::withMessage(QStringLiteral("unused")); }
};

// Text that does not parse gives a null QVariant instead of an error, so a mistyped literal would
// look like an empty body.
QVariant J(const char *json)
{
    return QJsonDocument::fromJson(json).toVariant();
}

using Items = QList<QPair<qint64, QString>>;

// Reduces each item to id and label for comparison. An item with any currency field set adds an
// extra pair with id -1, which makes the list differ from the expected one and so fails the test.
Items pairs(const QList<LookupItem> &items)
{
    Items out;
    for (const auto &i : items) {
        out.append({i.id, i.label});
        // Place items carry no currency details.
        if (i.roundTo || i.flagId || i.roundToIgnore)
            out.append({-1, QStringLiteral("currency fields set")});
    }
    return out;
}

} // namespace

// Lets a FakeReply be used as a test data column; the macro has to stand at global scope.
Q_DECLARE_METATYPE(FakeReply)

class TestExchangeScope : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void bridFollowsTheSession();
    void loaders_data();
    void loaders();
    void failedLoadIsEmpty();
    void loadsThroughTheRealStack();
    void realStackFailuresAreEmpty_data();
    void realStackFailuresAreEmpty();

private:
    std::shared_ptr<SessionStore> makeSession();
    void useRealStack(FakeServer &server);
    std::shared_ptr<ScriptedRepository> m_repo;
};

// Qt Test runs this before every data row, so each row gets a fresh repository with empty
// recordings. The test keeps its own pointer to script answers and read requests, while the code
// under test finds the same object through the SystemRepository interface.
void TestExchangeScope::init()
{
    getIt.reset();
    m_repo = std::make_shared<ScriptedRepository>();
    getIt.registerSingleton<SystemRepository>(m_repo);
}

void TestExchangeScope::cleanup()
{
    getIt.reset();
}

// Registers the session and returns the same object, so changes made by the test are seen by code
// that looks it up in the container.
std::shared_ptr<SessionStore> TestExchangeScope::makeSession()
{
    auto session = std::make_shared<SessionStore>(std::make_shared<FakeSettingsStore>(),
                                                  std::make_shared<FakeSecureStore>());
    getIt.registerSingleton<SessionStore>(session);
    return session;
}

// Builds the chain from the HTTP client up to the repository and registers it in place of the
// scripted one from init(). The server must already be listening, since its base URL is read here.
void TestExchangeScope::useRealStack(FakeServer &server)
{
    HttpClientOptions options;
    // The loaders ask for paths such as "/counteries"; with this prefix the server sees
    // "/api/v1/counteries".
    options.baseUrl = server.baseUrl().toString() + QStringLiteral("/api/v1");
    auto client = std::make_shared<HttpClient>(options);
    auto api = std::make_shared<ApiService>(client);
    // A short delay keeps the failure tests quick when a request is retried.
    api->retryDelay = std::chrono::milliseconds(10);
    auto remote = std::make_shared<SystemRemoteDataSourceImpl>(api, client);
    getIt.registerSingleton<SystemRepository>(std::make_shared<SystemRepositoryImpl>(remote));
}

// Without a session store, without a user and after clear(), brid falls back to 1. Otherwise it is
// the user's value, read anew on each call: it goes from 3 to 5 as soon as the user is replaced.
void TestExchangeScope::bridFollowsTheSession()
{
    QCOMPARE(ServerConnection::brid(), 1); // no session store at all
    const auto session = makeSession();
    QCOMPARE(ServerConnection::brid(), 1);

    SessionUser user;
    user.userid = 8;
    user.loginname = QStringLiteral("teller");
    user.brid = 3;
    task_wait::waitFor(session->saveSession(QStringLiteral("access"), QStringLiteral("https://x.test/api/v1"),
                                        QStringLiteral("refresh"), user));
    QCOMPARE(ServerConnection::brid(), 3);

    user.brid = 5;
    session->user = user;
    QCOMPARE(ServerConnection::brid(), 5);

    task_wait::waitFor(session->clear());
    QCOMPARE(ServerConnection::brid(), 1);
    // The cast gives both sides the same pointer type, which QCOMPARE requires.
    QCOMPARE(ServerConnection::system(), std::static_pointer_cast<SystemRepository>(m_repo));
}

void TestExchangeScope::loaders_data()
{
    QTest::addColumn<QVariant>("body");
    QTest::addColumn<Items>("expected");
    // An empty displayName falls back to name, giving "X". The ids "0" and null are dropped, so
    // one of three rows remains.
    QTest::newRow("ids and labels") << J(R"({"data":[
        {"id":4,"displayName":"","name":"X"},
        {"id":"0","name":"Y"},
        {"id":null,"name":"Z"}]})") << Items{{4, "X"}};
    // The order of the server is kept; nothing is sorted by id or label.
    QTest::newRow("bare list in order") << J(R"([{"id":2,"name":"B"},{"id":1,"name":"A"}])")
                                        << Items{{2, "B"}, {1, "A"}};
    for (const char *key : {"data", "items", "rows", "result", "list", "permissions"}) {
        // The raw strings are joined around the key, for example {"rows":[{"id":9,"name":"N"}]}.
        const QByteArray json = QByteArray(R"({")") + key + R"(":[{"id":9,"name":"N"}]})";
        QTest::newRow(key) << J(json.constData()) << Items{{9, "N"}};
    }
    QTest::newRow("display name first, trimmed") << J(R"([{"id":1,"display_name":" Kabul ","name":"K"}])")
                                                 << Items{{1, "Kabul"}};
    QTest::newRow("blank display name") << J(R"([{"id":1,"displayName":"  ","name":" Herat "}])")
                                        << Items{{1, "Herat"}};
    // Numeric text is accepted after trimming, so " 7 " gives 7. "1.5", "x" and a missing id drop
    // the row, but -2 is kept: zero is refused, not negative numbers.
    QTest::newRow("id forms") << J(R"([{"id":"12","name":"a"},{"id":" 7 ","name":"b"},{"id":"1.5","name":"c"},
                                       {"id":"x","name":"d"},{"name":"e"},{"id":-2,"name":"f"}])")
                              << Items{{12, "a"}, {7, "b"}, {-2, "f"}};
    // A missing name does not drop a row; it stays with an empty label.
    QTest::newRow("non-map rows skipped") << J(R"([1,"x",{"id":3}])") << Items{{3, ""}};
    // Only one wrapper is opened. "data" holds a map here, and the "rows" inside it are not
    // searched.
    QTest::newRow("no list") << J(R"({"data":{"rows":[{"id":1}]}})") << Items{};
    QTest::newRow("text body") << QVariant(QStringLiteral("ok")) << Items{};
}

void TestExchangeScope::loaders()
{
    QFETCH(QVariant, body);
    // The alias is needed, as the comma in the written-out type would split the arguments of the
    // QFETCH macro.
    QFETCH(Items, expected);
    // Both paths get the same body, which shows that the two loaders read rows by the same rules.
    m_repo->answers.insert(QStringLiteral("/counteries"), body);
    m_repo->answers.insert(QStringLiteral("/countery-cities"), body);

    QCOMPARE(pairs(task_wait::waitFor(ExchangeScope::loadCountries())), expected);
    QCOMPARE(pairs(task_wait::waitFor(ExchangeScope::loadCities())), expected);
    QCOMPARE(m_repo->gets, (QStringList{"/counteries", "/countery-cities"}));
    QCOMPARE(m_repo->queries, (QList<QVariantMap>{{}, {}}));

    // Nothing is cached: a second call asks again.
    task_wait::waitFor(ExchangeScope::loadCountries());
    QCOMPARE(m_repo->gets.size(), 3);
}

void TestExchangeScope::failedLoadIsEmpty()
{
    // Only the result is checked for emptiness: the 404 must not reach the caller as an exception.
    // The count below shows one request per loader.
    QVERIFY(task_wait::waitFor(ExchangeScope::loadCountries()).isEmpty());
    QVERIFY(task_wait::waitFor(ExchangeScope::loadCities()).isEmpty());
    QCOMPARE(m_repo->gets.size(), 2);
}

void TestExchangeScope::loadsThroughTheRealStack()
{
    FakeServer server;
    QVERIFY(server.listenLocal());
    useRealStack(server);
    // Ids arrive as number, text and null in one reply. "Iran" is expected for the last row, so
    // displayName is used and faName is ignored.
    server.setRoute("GET", QStringLiteral("/api/v1/counteries"), FakeReply::raw(R"({"data":[
        {"id":4,"display_name":"","name":"Afghanistan"},{"id":"0","name":"Y"},{"id":null,"name":"Z"},
        {"id":"9","faName":"x","displayName":"Iran"}]})", 200, "application/json"));
    server.setRoute("GET", QStringLiteral("/api/v1/countery-cities"),
                    FakeReply::raw(R"([{"id":11,"name":"Kabul"},{"id":12,"name":"Herat"}])", 200,
                                   "application/json"));

    // Both lists are loaded at once, as the exchange-company form does.
    auto countries = ExchangeScope::loadCountries();
    // QCoro tasks start when called, so the second request begins before the first is waited for.
    // The tasks can only be moved, hence std::move below.
    auto cities = ExchangeScope::loadCities();
    QCOMPARE(pairs(task_wait::waitFor(std::move(countries))), (Items{{4, "Afghanistan"}, {9, "Iran"}}));
    QCOMPARE(pairs(task_wait::waitFor(std::move(cities))), (Items{{11, "Kabul"}, {12, "Herat"}}));
    QCOMPARE(server.count("GET", QStringLiteral("/api/v1/counteries")), 1);
    QCOMPARE(server.count("GET", QStringLiteral("/api/v1/countery-cities")), 1);
    for (const RecordedRequest &r : server.requests())
        QVERIFY(r.query.isEmpty());
}

void TestExchangeScope::realStackFailuresAreEmpty_data()
{
    QTest::addColumn<FakeReply>("reply");
    QTest::newRow("server error") << FakeReply::json(QJsonObject{{"message", "boom"}}, 500);
    QTest::newRow("refused session") << FakeReply::json(QJsonObject{{"message", "no"}}, 403);
    QTest::newRow("dropped connection") << FakeReply::dropConnection();
    // The status is a success but there is nothing to parse, and the list must still come out
    // empty.
    QTest::newRow("empty body") << FakeReply::raw(QByteArray(), 200, "application/json");
}

void TestExchangeScope::realStackFailuresAreEmpty()
{
    QFETCH(FakeReply, reply);
    FakeServer server;
    QVERIFY(server.listenLocal());
    useRealStack(server);
    server.setRoute("GET", QStringLiteral("/api/v1/counteries"), reply);
    QVERIFY(task_wait::waitFor(ExchangeScope::loadCountries()).isEmpty());
    // An empty list alone would also pass if no request were sent. The bound is "at least one"
    // because failed requests may be repeated.
    QVERIFY(server.count("GET", QStringLiteral("/api/v1/counteries")) >= 1);
}

// No widgets are used here, so a QCoreApplication is enough to run the event loop for network and
// coroutines.
QTEST_GUILESS_MAIN(TestExchangeScope)
#include "tst_exchange_scope.moc"
