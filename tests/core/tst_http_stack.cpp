// The shared HTTP client, its hooks and ApiService against the loopback fake server.
#include "core/json/json_reply_decoder.h"
#include "core/json/system_map.h"
#include "core/log/log_service.h"
#include "core/network/api_service.h"
#include "core/network/http_client.h"
#include "core/session/logout_navigation.h"
#include "core/session/session_renewal_service.h"
#include "domain/repository/system_repository.h"
#include "l10n/app_localizations.h"
#include "test_app.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>
#include <QJsonObject>

using namespace std::chrono_literals;

namespace {
// Runs the real repository, ApiService and HttpClient against a fake server on the loopback and
// checks both ends: the result the caller gets and the requests the server recorded. init signs in
// anew before every row, so expectations start from access token A1 and refresh token R1, which
// this helper's replies then replace. Callers pass paths such as "/data", while routes on the
// server carry the "/api/v1" prefix. Tests that need other time-outs or addresses build their own
// client; the rest share the ApiService in getIt. The number of log lines stands for the number of
// attempts in the retry tests.
QJsonObject tokens(const QString &access, const QString &refresh)
{
    return QJsonObject{{QStringLiteral("accessToken"), access}, {QStringLiteral("refreshToken"), refresh}};
}
} // namespace

// Qt Test runs a _data slot once, before init, when app is still null. Rows that need the server's
// address therefore hold placeholders such as "{tenant}", which the test fills in later.
class TestHttpStack : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void bearerFollowsThePathRules_data();
    void bearerFollowsThePathRules();
    void multipartKeepsItsBoundary();
    void overlapping401sAreRenewedAndReplayedInTurn();
    void renewalReplaySendsTheTokenOnlyToTheTenant_data();
    void renewalReplaySendsTheTokenOnlyToTheTenant();
    void failedRenewalForcesOneLogout();
    void failedReplayReportsItsOwnFailure();
    void logoutPathIsNeverRenewed();
    void errorMessageExtraction_data();
    void errorMessageExtraction();
    void brokenRepliesGiveClearErrors_data();
    void brokenRepliesGiveClearErrors();
    void getIsRetriedOnceAfterTimeout();
    void sentPostIsNotRetried();
    void refusedPostIsRetried();
    void unansweredCreateIsSentOnce_data();
    void unansweredCreateIsSentOnce();
    void unauthorizedAfterAnotherSignInStaysWithItsSession();
    void tokenDoesNotFollowRedirectToAnotherOrigin();
    void redirectRules_data();
    void redirectRules();
    void signInIsNotRedirectedToAnotherServer_data();
    void signInIsNotRedirectedToAnotherServer();
    void multipartNamesAreEscaped();
    void unreadableAttachmentFailsBeforeSending();
    void largeAttachmentsFailBeforeSending_data();
    void largeAttachmentsFailBeforeSending();
    void largeRepliesAreStopped_data();
    void largeRepliesAreStopped();
    void defaultReplyLimit();
    void tricklingServerMeetsTheDeadline();
    void emptyAndBodylessReplies();
    void successThatIsNotTheAnswer_data();
    void successThatIsNotTheAnswer();
    void getQueryValuesArriveWhole_data();
    void getQueryValuesArriveWhole();
    void repliesDecodeAsBefore_data();
    void repliesDecodeAsBefore();
    void rowRepliesFailAsBefore_data();
    void rowRepliesFailAsBefore();
    void emptyJsonIsNoRowsButNoRecord_data();
    void emptyJsonIsNoRowsButNoRecord();

private:
    std::unique_ptr<TestApp> app;
    // Declared after app and reset before it in cleanup, so the repository is let go while the app
    // it came from still exists.
    std::shared_ptr<SystemRepository> repo;
};

void TestHttpStack::init()
{
    app = std::make_unique<TestApp>();
    // Leaves A1 and R1 in the session; the bearer and renewal checks below name these tokens
    // literally.
    app->signIn();
    repo = getIt.get<SystemRepository>();
    // The retry delay belongs to the ApiService instance, so a test that builds its own has to
    // shorten it again.
    getIt.get<ApiService>()->retryDelay = 20ms;
    // Emptied after signing in, so that the tests which count log lines start from zero.
    LogService::clearForTest();
    // The hook is static, and tests set it to lambdas that capture their locals by reference. One
    // left over from an earlier test would reach into variables that are gone.
    LogoutNavigation::goToLogin = nullptr;
}

void TestHttpStack::cleanup()
{
    repo.reset();
    app.reset();
}

void TestHttpStack::bearerFollowsThePathRules_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("bearer");
    QTest::newRow("plain") << "/banks" << true;
    QTest::newRow("login") << "/auth/login" << false;
    QTest::newRow("refresh") << "/auth/refresh" << false;
    // The rule is not simply the "/auth/" prefix: login, refresh and branding go without the
    // token, while change-password needs it.
    QTest::newRow("branding") << "/auth/branding" << false;
    QTest::newRow("change-password") << "/auth/change-password" << true;
    // "localhost" names the fake server under another origin than the session's.
    QTest::newRow("absolute, same origin") << "{tenant}/banks" << true;
    QTest::newRow("absolute, other origin") << "{other}/banks" << false;
}

void TestHttpStack::bearerFollowsThePathRules()
{
    QFETCH(QString, path);
    QFETCH(bool, bearer);
    // The same server under another host name: the request still arrives and can be inspected, but
    // its origin differs from the session's.
    QUrl other = app->server.baseUrl();
    other.setHost(QStringLiteral("localhost"));
    const QString sent = QString(path)
                             .replace(QLatin1String("{tenant}"), app->apiBase())
                             .replace(QLatin1String("{other}"), other.toString() + api(""));
    // The route needs the bare path. "{other}/banks" is sent as an absolute address on localhost,
    // while the route becomes "/api/v1/banks".
    path.remove(QLatin1String("{tenant}")).remove(QLatin1String("{other}"));
    app->server.setRoute("POST", QStringLiteral("/api/v1") + path, FakeReply::json(QJsonObject{{"ok", true}}));
    const auto result = TestApp::run(repo->post(sent));
    QVERIFY(result.isSuccess());
    const RecordedRequest rec = app->server.requests().last();
    // An absent header reads as an empty array here, so the empty expectation means that no token
    // was sent.
    QCOMPARE(rec.header("authorization"), bearer ? QByteArray("Bearer A1") : QByteArray());
    QCOMPARE(rec.header("content-type"), QByteArray("application/json"));
    QCOMPARE(rec.header("accept"), QByteArray("application/json"));
    QCOMPARE(rec.body, QByteArray("{}")); // no data is the empty object
}

void TestHttpStack::multipartKeepsItsBoundary()
{
    app->server.setRoute("POST", QStringLiteral("/api/v1/upload"), FakeReply::json(QJsonObject{{"id", 1}}));
    MultipartForm form;
    form.fields.insert(QStringLiteral("note"), QStringLiteral("hi"));
    // The last two members are a path on disk and the bytes in memory. With the path left empty,
    // the bytes are what is sent.
    form.files.append(MultipartForm::File{QStringLiteral("file"), QStringLiteral("a.png"), "image/png", {}, QByteArray("PNG")});
    const auto result = TestApp::run(repo->uploadMultipart(QStringLiteral("/upload"), form));
    QVERIFY(result.isSuccess());
    const RecordedRequest rec = app->server.requests().last();
    // The server can split the parts only if the header names the boundary the body uses. The JSON
    // content type that other POSTs get must therefore not replace it.
    QVERIFY2(rec.header("content-type").startsWith("multipart/form-data; boundary="), rec.header("content-type"));
    QVERIFY(rec.body.contains("name=\"note\""));
    QVERIFY(rec.body.contains("filename=\"a.png\""));
}

// Two requests meet an expired token at once. Each 401 leads to a renewal of its own, and the
// second must start from the refresh token the first one brought.
void TestHttpStack::overlapping401sAreRenewedAndReplayedInTurn()
{
    // Old token: 401; the new ones pass.
    app->server.setHandler([](const RecordedRequest &r) -> std::optional<FakeReply> {
        // Only the old token is refused; nullopt leaves all other requests to the queued replies
        // and routes.
        if (r.path.startsWith(QLatin1String("/api/v1/data")) && r.header("authorization") == "Bearer A1")
            return FakeReply::json(QJsonObject{{"message", "expired"}}, 401);
        return std::nullopt;
    });
    // Queued replies are used up in order: the first renewal gets A2 and R2, the second A3 and R3.
    app->server.enqueue("POST", QStringLiteral("/api/v1/auth/refresh"), FakeReply::json(tokens("A2", "R2")));
    app->server.enqueue("POST", QStringLiteral("/api/v1/auth/refresh"), FakeReply::json(tokens("A3", "R3")));
    app->server.setRoute("GET", QStringLiteral("/api/v1/data/1"), FakeReply::json(QJsonObject{{"n", 1}}));
    app->server.setRoute("GET", QStringLiteral("/api/v1/data/2"), FakeReply::json(QJsonObject{{"n", 2}}));

    // Both go out with the old token before either 401 comes back.
    FakeHold expired = app->server.hold("GET", QStringLiteral("/api/v1/data/*"), 2);
    auto first = repo->get(QStringLiteral("/data/1"));
    auto second = repo->get(QStringLiteral("/data/2"));
    QTRY_COMPARE(expired.caught(), 2);
    expired.release();
    const auto a = TestApp::run(std::move(first));
    const auto b = TestApp::run(std::move(second));
    // A failed call shows as -1, so a mismatch tells which of the two went wrong without reading
    // the value of a failure.
    QCOMPARE((QList<int>{a.isSuccess() ? a.value().toMap().value("n").toInt() : -1,
                         b.isSuccess() ? b.value().toMap().value("n").toInt() : -1}),
             (QList<int>{1, 2}));
    QCOMPARE(app->server.count("POST", QStringLiteral("/api/v1/auth/refresh")), 2);
    const auto refreshes = app->server.requests("POST", QStringLiteral("/api/v1/auth/refresh"));
    QCOMPARE(refreshes[0].json().toObject().value("refreshToken").toString(), QStringLiteral("R1"));
    // R2 exists only once the first renewal has been answered and stored, so finding it here
    // proves that the renewals ran one after the other. Two at once would both have sent R1.
    QCOMPARE(refreshes[1].json().toObject().value("refreshToken").toString(), QStringLiteral("R2"));
    QCOMPARE(*app->session()->accessToken, QStringLiteral("A3"));
}

// The second column is the token expected on the replay; an empty one means that neither the first
// send nor the replay carries any.
void TestHttpStack::renewalReplaySendsTheTokenOnlyToTheTenant_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("replayBearer");
    QTest::newRow("tenant") << "/data" << QByteArray("Bearer A2");
    // "localhost" names the fake server under another origin than the session's.
    QTest::newRow("absolute, other origin") << "{other}/data" << QByteArray();
}

void TestHttpStack::renewalReplaySendsTheTokenOnlyToTheTenant()
{
    QFETCH(QString, path);
    QFETCH(QByteArray, replayBearer);
    QUrl other = app->server.baseUrl();
    other.setHost(QStringLiteral("localhost"));
    const QString sent = QString(path).replace(QLatin1String("{other}"), other.toString() + api(""));
    // The queued 401 answers the first GET, and the standing route below answers the replay.
    app->server.enqueue("GET", QStringLiteral("/api/v1/data"), FakeReply::json(QJsonObject{{"message", "expired"}}, 401));
    app->server.setRoute("GET", QStringLiteral("/api/v1/data"), FakeReply::json(QJsonObject{{"n", 1}}));
    app->server.setRoute("POST", QStringLiteral("/api/v1/auth/refresh"), FakeReply::json(tokens("A2", "R2")));
    const auto result = TestApp::run(repo->get(sent));
    QVERIFY(result.isSuccess());
    // The renewal takes place in both rows, even where the refused request carried no token.
    QCOMPARE(app->server.count("POST", QStringLiteral("/api/v1/auth/refresh")), 1);
    const auto sends = app->server.requests("GET", QStringLiteral("/api/v1/data"));
    QCOMPARE(sends.size(), 2);
    // The first send went out before the renewal, so the tenant row expects A1 here and A2 on the
    // replay.
    QCOMPARE(sends.at(0).header("authorization"), replayBearer.isEmpty() ? QByteArray() : QByteArray("Bearer A1"));
    QCOMPARE(sends.at(1).header("authorization"), replayBearer);
}

void TestHttpStack::failedRenewalForcesOneLogout()
{
    int navigations = 0;
    // Counts visits to the login page: two requests fail, but the user must be sent there once.
    LogoutNavigation::goToLogin = [&] { ++navigations; };
    app->server.setRoute("GET", QStringLiteral("/api/v1/x*"), FakeReply::json(QJsonObject{{"message", "no"}}, 401));
    // The refresh token is refused as well, which leaves the session with nothing to renew itself
    // from.
    app->server.setRoute("POST", QStringLiteral("/api/v1/auth/refresh"), FakeReply::json(QJsonObject{}, 401));
    app->server.setRoute("POST", QStringLiteral("/api/v1/auth/logout"), FakeReply::json(QJsonObject{}));
    QCOMPARE(app->session()->loginname, std::nullopt); // no silent sign-in possible

    // A coroutine lambda keeps its captures in the closure and not in the coroutine frame, so the
    // closure is given a name and stays alive until the task has finished.
    auto both = [&]() -> QCoro::Task<QList<int>> {
        // A QCoro task starts running when it is created, so both requests are under way before
        // the first co_await.
        auto first = repo->get(QStringLiteral("/x1"));
        auto second = repo->get(QStringLiteral("/x2"));
        const auto a = co_await first;
        const auto b = co_await second;
        co_return QList<int>{a.error().statusCode.value_or(0), b.error().statusCode.value_or(0)};
    };
    QCOMPARE(TestApp::run(both()), (QList<int>{401, 401}));
    // Waited for, since the navigation may come after the two results are in.
    QTRY_COMPARE(navigations, 1);
    QCOMPARE(app->server.count("POST", QStringLiteral("/api/v1/auth/logout")), 1);
    // The logout tells the server which refresh token to end, so R1 must still be at hand when
    // that request is built.
    QCOMPARE(app->server.requests("POST", QStringLiteral("/api/v1/auth/logout")).first().json().toObject(),
             (QJsonObject{{"refreshToken", "R1"}}));
    QVERIFY(!app->session()->hasSession());
    QCOMPARE(*app->session()->baseUrl, app->apiBase()); // the server address stays
}

void TestHttpStack::failedReplayReportsItsOwnFailure()
{
    // The first reply starts the renewal and the second meets the replay, in this order.
    app->server.enqueue("GET", QStringLiteral("/api/v1/r"), FakeReply::json(QJsonObject{{"message", "expired"}}, 401));
    app->server.enqueue("GET", QStringLiteral("/api/v1/r"), FakeReply::json(QJsonObject{{"message", "broken"}}, 500));
    app->server.setRoute("POST", QStringLiteral("/api/v1/auth/refresh"), FakeReply::json(tokens("A2", "R2")));
    const auto result = TestApp::run(repo->get(QStringLiteral("/r")));
    QVERIFY(result.isFailure());
    // The caller learns of the replay's 500 and its message "broken", not of the 401 "expired"
    // that the renewal had already dealt with.
    QCOMPARE(result.error().statusCode, 500);
    QCOMPARE(result.error().messageOr({}), QStringLiteral("broken"));
    QCOMPARE(app->server.requests().last().header("authorization"), QByteArray("Bearer A2"));
}

// A 401 to a logout is handed back as it is: renewing tokens for a session that is being ended
// would serve nothing.
void TestHttpStack::logoutPathIsNeverRenewed()
{
    app->server.setRoute("POST", QStringLiteral("/api/v1/auth/logout"), FakeReply::json(QJsonObject{}, 401));
    const auto result = TestApp::run(repo->post(QStringLiteral("/auth/logout")));
    QCOMPARE(result.error().statusCode, 401);
    QCOMPARE(app->server.count("POST", QStringLiteral("/api/v1/auth/refresh")), 0);
}

void TestHttpStack::errorMessageExtraction_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("expectedStatus");
    QTest::addColumn<QString>("message");
    const QByteArray json = "application/json";
    // Both names are present, so this row also fixes their order: "message" is taken before "msg".
    QTest::newRow("message") << 400 << json << QByteArray(R"({"message":"m","msg":"x"})") << 400 << "m";
    // The status comes from the HTTP reply: the 422 in the body is ignored and 400 is reported.
    QTest::newRow("msg wins over body status") << 400 << json << QByteArray(R"({"msg":"bad","statusCode":422})") << 400 << "bad";
    QTest::newRow("detail") << 409 << json << QByteArray(R"({"detail":"d"})") << 409 << "d";
    QTest::newRow("error_description") << 400 << json << QByteArray(R"({"error_description":"ed"})") << 400 << "ed";
    QTest::newRow("errorMessage") << 400 << json << QByteArray(R"({"errorMessage":"em"})") << 400 << "em";
    QTest::newRow("nested detail") << 400 << json << QByteArray(R"({"error":{"detail":"inner"}})") << 400 << "inner";
    // A present but empty "message" counts as the server's answer; the search does not go on to
    // "msg".
    QTest::newRow("empty message kept") << 400 << json << QByteArray(R"({"message":"","msg":"x"})") << 400 << "";
    QTest::newRow("text body") << 400 << QByteArray("text/plain") << QByteArray("Bad amount") << 400 << "Bad amount";
    // A page is never the message: the status's own words are.
    QTest::newRow("page body") << 502 << QByteArray("text/html") << QByteArray("<h1>Bad gateway</h1>") << 502
                               << AppLocalizations::of().netServerStatus(502);
    // Valid JSON without any known text falls back to the localised sentence with the status.
    QTest::newRow("blank object") << 500 << json << QByteArray("{}") << 500 << AppLocalizations::of().netServerStatus(500);
}

void TestHttpStack::errorMessageExtraction()
{
    QFETCH(int, status);
    QFETCH(QByteArray, contentType);
    QFETCH(QByteArray, body);
    QFETCH(int, expectedStatus);
    QFETCH(QString, message);
    app->server.setRoute("GET", QStringLiteral("/api/v1/e"), FakeReply::raw(body, status, contentType));
    const auto result = TestApp::run(repo->get(QStringLiteral("/e")));
    QVERIFY(result.isFailure());
    QCOMPARE(result.error().statusCode, expectedStatus);
    QCOMPARE(result.error().error->message.value_or(QStringLiteral("<none>")), message);
    QCOMPARE(app->server.count("GET", QStringLiteral("/api/v1/e")), 1); // statuses are not retried
}

void TestHttpStack::brokenRepliesGiveClearErrors_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("closed connection") << 0;
    QTest::newRow("html 500") << 1;
    QTest::newRow("malformed json") << 2;
}

// Three ways for a POST to end without a usable answer: 0 drops the connection, 1 is an error
// page, 2 is JSON cut short under status 200. Each must leave the user some text, and the request
// must go out once.
void TestHttpStack::brokenRepliesGiveClearErrors()
{
    QFETCH(int, kind);
    const QString path = QStringLiteral("/api/v1/b");
    if (kind == 0)
        app->server.setRoute("POST", path, FakeReply::dropConnection());
    else if (kind == 1)
        app->server.setRoute("POST", path, FakeReply::raw("<html>oops</html>", 500, "text/html"));
    else
        app->server.setRoute("POST", path, FakeReply::raw("{\"a\":", 200, "application/json"));
    const auto result = TestApp::run(repo->post(QStringLiteral("/b"), QVariantMap{{"x", 1}}));
    QVERIFY(result.isFailure());
    // The wording is checked exactly for the error page alone; the other two kinds need only have
    // one.
    QVERIFY(!result.error().messageOr({}).isEmpty());
    if (kind == 1)
        QCOMPARE(result.error().messageOr({}), AppLocalizations::of().netServerStatus(500));
    // A write that reached the server is not sent again (one attempt logged).
    QCOMPARE(LogService::lines().size(), 1);
    QCOMPARE(app->server.count("POST", path), 1);
}

void TestHttpStack::getIsRetriedOnceAfterTimeout()
{
    HttpClientOptions options;
    options.baseUrl = app->apiBase();
    // Short, because the test sits through this time-out twice.
    options.receiveTimeout = 150ms;
    ApiService api(std::make_shared<HttpClient>(options));
    api.retryDelay = 20ms;
    // Neither attempt is answered in time.
    app->server.setRoute("GET", QStringLiteral("/api/v1/slow"), FakeReply::json(QJsonObject{{"ok", 1}}));
    // The hold takes both attempts, so neither gets the route's answer before its 150 ms are over.
    FakeHold silent = app->server.hold("GET", QStringLiteral("/api/v1/slow"), 2);
    const auto result = TestApp::run(api.request(HttpMethodE::get, QStringLiteral("/slow")));
    QVERIFY(result.isFailure());
    // Two is the first attempt plus a single retry; a third attempt would raise the server's count
    // below.
    QCOMPARE(silent.caught(), 2);
    QCOMPARE(app->server.count("GET", QStringLiteral("/api/v1/slow")), 2);
    const QStringList lines = LogService::lines();
    QCOMPARE(lines.size(), 2);
    // Each attempt writes its own line, numbered from 1.
    QVERIFY(lines[0].contains("[API ERROR [Attempt 1]] ERROR err="));
    QVERIFY(lines[1].contains("[API ERROR [Attempt 2]] ERROR err="));
}

// Counterpart to the GET above. Once a POST has reached the server it may have been carried out,
// and a repeat could book the voucher twice, so a time-out ends the call.
void TestHttpStack::sentPostIsNotRetried()
{
    HttpClientOptions options;
    options.baseUrl = app->apiBase();
    options.receiveTimeout = 150ms;
    ApiService api(std::make_shared<HttpClient>(options));
    api.retryDelay = 20ms;
    // Unanswered in time; a second attempt would be answered at once.
    app->server.setRoute("POST", QStringLiteral("/api/v1/vouchers"), FakeReply::json(QJsonObject{{"id", 1}}));
    FakeHold silent = app->server.hold("POST", QStringLiteral("/api/v1/vouchers"));
    const auto result = TestApp::run(api.request(HttpMethodE::post, QStringLiteral("/vouchers"), QVariantMap{{"a", 1}}));
    QVERIFY(result.isFailure());
    // The server's count shows that nothing was resent, and the single log line shows that no
    // second attempt was even tried.
    QCOMPARE(app->server.count("POST", QStringLiteral("/api/v1/vouchers")), 1);
    QCOMPARE(LogService::lines().size(), 1);
}

// "arrived" counts what the server received, including repeats made by the network stack below
// ApiService. Such repeats come with a reused connection that breaks, which is why most rows first
// open one with a GET.
void TestHttpStack::unansweredCreateIsSentOnce_data()
{
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<int>("body"); // 0 JSON, 1 none, 2 multipart in memory, 3 multipart from a file
    QTest::addColumn<int>("fileBytes");
    QTest::addColumn<bool>("keptAlive"); // a GET answered first on the same connection
    QTest::addColumn<int>("arrived");
    QTest::newRow("create") << QByteArray("POST") << 0 << 0 << false << 1;
    QTest::newRow("create on a kept-alive connection") << QByteArray("POST") << 0 << 0 << true << 1;
    QTest::newRow("bodyless create") << QByteArray("POST") << 1 << 0 << true << 1;
    QTest::newRow("upload from memory") << QByteArray("POST") << 2 << 100 << true << 1;
    // 300 * 1024 is 307200 bytes, far more than the 100 of the memory row, so a large body read
    // from disk is covered too.
    QTest::newRow("upload from a file") << QByteArray("POST") << 3 << 300 * 1024 << true << 1;
    // The same PUT twice changes nothing more: the network stack may send it again.
    QTest::newRow("update") << QByteArray("PUT") << 0 << 0 << true << 2;
}

void TestHttpStack::unansweredCreateIsSentOnce()
{
    QFETCH(QByteArray, method);
    QFETCH(int, body);
    QFETCH(int, fileBytes);
    QFETCH(bool, keptAlive);
    QFETCH(int, arrived);
    const QString path = QStringLiteral("/api/v1/vouchers");
    // The server reads the whole request, then closes without a word.
    app->server.setRoute(method, path, FakeReply::dropConnection());
    app->server.setRoute("GET", QStringLiteral("/api/v1/ping"), FakeReply::json(QJsonObject{{"ok", true}}));
    const std::shared_ptr<ApiService> api = getIt.get<ApiService>();
    // The answered GET leaves an open connection behind for the request under test to reuse.
    if (keptAlive)
        QVERIFY(TestApp::run(repo->get(QStringLiteral("/ping"))).isSuccess());

    QByteArray file(fileBytes, 'x');
    // The letters a to z repeat every 26 bytes, so a lost or misplaced block generally changes the
    // content, which a run of equal bytes would hide.
    for (int i = 0; i < fileBytes; ++i)
        file[i] = char('a' + i % 26);
    // Must outlive the request, since the directory is deleted with this object and the upload
    // reads its file from there.
    QTemporaryDir dir;
    std::optional<QVariant> data;
    std::optional<MultipartForm> form;
    // Body 1 enters neither branch: data and form both stay unset, and the request goes out
    // without a body.
    if (body == 0) {
        data = QVariantMap{{QStringLiteral("amount"), 5}};
    } else if (body >= 2) {
        MultipartForm f;
        f.fields.insert(QStringLiteral("note"), QStringLiteral("scan"));
        MultipartForm::File part{QStringLiteral("file"), QStringLiteral("a.txt"), "text/plain", {}, file};
        if (body == 3) {
            part.path = dir.filePath(QStringLiteral("a.txt"));
            QFile out(part.path);
            QVERIFY(out.open(QIODevice::WriteOnly) && out.write(file) == file.size());
            // Closing flushes the file, so the upload finds all its bytes on disk.
            out.close();
        }
        f.files.append(part);
        form = f;
    }
    const HttpMethodE verb = method == "PUT" ? HttpMethodE::put : HttpMethodE::post;
    const RequestOptions options;
    const auto result = TestApp::run(api->request(verb, QStringLiteral("/vouchers"), data, options, {}, form));

    QVERIFY(result.isFailure());
    // No reply means no status; sentWithoutAnswer below tells this case from a request that never
    // left.
    QCOMPARE(result.error().statusCode, std::nullopt);
    QVERIFY(result.error().sentWithoutAnswer);
    QCOMPARE(result.error().messageOr({}), AppLocalizations::of().netNoConnection());
    QVERIFY(app->requestBarrier());
    QCOMPARE(app->server.count(method, path), arrived);
    // The PUT is left out because that row expects a second send by the network stack.
    if (method == "POST")
        QVERIFY2(LogService::lines().last().contains("the request was not sent again"),
                 qPrintable(LogService::lines().last()));
    // What went, went whole.
    const RecordedRequest rec = app->server.requests(method, path).first();
    // For an upload the file has to stand whole between the blank line that ends its part headers
    // and the next boundary, so a cut or doubled body does not match.
    if (body == 0)
        QCOMPARE(rec.json().toObject().value("amount"), QJsonValue(5));
    else if (body == 1)
        QVERIFY(rec.body.isEmpty());
    else
        QVERIFY(rec.body.contains("\r\n\r\n" + file + "\r\n--"));
}

void TestHttpStack::refusedPostIsRetried()
{
    // Nothing listens on the closed port: the write never left, so it may go again.
    QTcpServer probe;
    QVERIFY(probe.listen(QHostAddress::LocalHost));
    // Read before close(), which would reset it to 0.
    const quint16 port = probe.serverPort();
    probe.close();
    HttpClientOptions options;
    options.baseUrl = QStringLiteral("http://127.0.0.1:%1/api/v1").arg(port);
    ApiService api(std::make_shared<HttpClient>(options));
    api.retryDelay = 20ms;
    const auto result = TestApp::run(api.request(HttpMethodE::post, QStringLiteral("/vouchers"), QVariantMap{}));
    QVERIFY(result.isFailure());
    // No server is there to count requests, so the two log lines show the first attempt and its
    // retry. Compare sentPostIsNotRetried, where the request had arrived and one line is expected.
    QCOMPARE(LogService::lines().size(), 2);
}

void TestHttpStack::unauthorizedAfterAnotherSignInStaysWithItsSession()
{
    // The delay leaves time to change the session while the request is still waiting for its 401.
    app->server.setRoute("GET", QStringLiteral("/api/v1/data"),
                         FakeReply::json(QJsonObject{{"message", "expired"}}, 401).after(300));
    app->server.setRoute("POST", QStringLiteral("/api/v1/auth/refresh"), FakeReply::json(tokens("A2", "R2")));
    bool loggedOut = false;
    LogoutNavigation::goToLogin = [&] { loggedOut = true; };

    // Filled in by the coroutine below, whose task is not kept; an empty optional means that the
    // call is still running.
    std::optional<ApiResult<QVariant>> result;
    auto call = [&]() -> QCoro::Task<void> { result = co_await repo->get(QStringLiteral("/data")); };
    call();
    // The switch must not begin before the request has arrived, or it could still go out under the
    // new session.
    QTRY_COMPARE(app->server.count("GET", QStringLiteral("/api/v1/data")), 1);
    // User A signs out and user B signs in before A's 401 arrives.
    TestApp::run(app->session()->clearForLogout());
    TestApp::run(app->session()->saveSession(QStringLiteral("B-A"), app->apiBase(), QStringLiteral("B-R"),
                                             SessionUser{8, QStringLiteral("bita"), {}, 1}));
    QTRY_VERIFY(result.has_value());
    QVERIFY(result->isFailure());
    QCOMPARE(result->error().statusCode, 401);
    // Replaying A's request with B's token would carry out one user's call in the name of another.
    for (const RecordedRequest &r : app->server.requests())
        QVERIFY2(r.header("authorization") != "Bearer B-A", qPrintable(r.path));
    // A renewal now would use up B's refresh token because of an answer meant for A.
    QCOMPARE(app->server.count("POST", QStringLiteral("/api/v1/auth/refresh")), 0);
    QCOMPARE(app->server.count("GET", QStringLiteral("/api/v1/data")), 1);
    // Gives a navigation that is already queued the chance to run, so that the check below does
    // not pass merely by being early.
    QCoreApplication::processEvents();
    QVERIFY(!loggedOut);
    QVERIFY(app->session()->hasSession());
    QCOMPARE(app->session()->accessToken.value_or(QString()), QStringLiteral("B-A"));
}

void TestHttpStack::tokenDoesNotFollowRedirectToAnotherOrigin()
{
    FakeServer other;
    QVERIFY(other.listenLocal());
    other.setRoute("GET", QStringLiteral("/elsewhere"), FakeReply::json(QJsonObject{{"ok", true}}));
    // Same host name, other port: another origin.
    FakeReply redirect = FakeReply::raw("", 302);
    // An absolute Location that leads to the second server, whose port differs.
    redirect.headers.append({QByteArray("Location"), other.baseUrl().toString().toUtf8() + "/elsewhere"});
    app->server.setRoute("GET", QStringLiteral("/api/v1/moved"), redirect);
    FakeReply local = FakeReply::raw("", 302);
    // A relative Location is resolved against the request's own address, so this one stays on the
    // origin.
    local.headers.append({QByteArray("Location"), QByteArray("/api/v1/here")});
    app->server.setRoute("GET", QStringLiteral("/api/v1/local"), local);
    app->server.setRoute("GET", QStringLiteral("/api/v1/here"), FakeReply::json(QJsonObject{{"ok", true}}));

    // A request with the bearer token is not taken to another origin at all.
    const auto moved = TestApp::run(repo->get(QStringLiteral("/moved")));
    QVERIFY(moved.isFailure());
    // Cuts the address down to scheme, host and port, the form in which the refusal names the
    // other origin.
    const QString otherOrigin = other.baseUrl().toString(QUrl::RemovePath | QUrl::StripTrailingSlash);
    QCOMPARE(moved.error().messageOr({}), AppLocalizations::of().netRedirectRefused(otherOrigin));
    // The result alone would not show this: no request was made there, not even one without the
    // token.
    QCOMPARE(other.requests().size(), 0);

    QVERIFY(TestApp::run(repo->get(QStringLiteral("/local"))).isSuccess());
    // A redirect within the origin is followed and keeps the token.
    QCOMPARE(app->server.requests("GET", QStringLiteral("/api/v1/here")).first().header("authorization"),
             QByteArray("Bearer A1"));
}

// The rules are asked directly, without a network, so the example hosts are never contacted. An
// origin is scheme, host and port: aPlain differs from a in the scheme, aOther merely in the path.
void TestHttpStack::redirectRules_data()
{
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("withBody");
    QTest::addColumn<bool>("withToken");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<bool>("followed");
    const QString a = QStringLiteral("https://a.example/api/v1/x");
    const QString b = QStringLiteral("https://b.example/x");
    const QString aPlain = QStringLiteral("http://a.example/api/v1/y");
    const QString aOther = QStringLiteral("https://a.example/api/v1/y");
    // The one row that may change origin: a GET with neither token nor body. The rows after it add
    // one obstacle or another and are refused until the target is on the same origin again.
    QTest::newRow("plain GET to another origin") << QByteArray("GET") << "/x" << false << false << a << b << true;
    QTest::newRow("GET with token to another origin") << QByteArray("GET") << "/x" << false << true << a << b << false;
    QTest::newRow("POST to another origin") << QByteArray("POST") << "/x" << true << false << a << b << false;
    QTest::newRow("sign-in to another origin") << QByteArray("POST") << "/auth/login" << true << false << a << b << false;
    // Without body or token the method alone is enough to refuse.
    QTest::newRow("PUT without body to another origin") << QByteArray("PUT") << "/x" << false << false << a << b << false;
    // Same host but no encryption: a password in the body would travel in the clear.
    QTest::newRow("https to http, same host") << QByteArray("POST") << "/x" << true << false << a << aPlain << false;
    QTest::newRow("token, https to http") << QByteArray("GET") << "/x" << false << true << a << aPlain << false;
    QTest::newRow("POST on its origin") << QByteArray("POST") << "/x" << true << true << a << aOther << true;
    // Token paths are not barred from redirects as such; on their own origin they are followed.
    QTest::newRow("refresh on its origin") << QByteArray("POST") << "/auth/refresh" << true << false << a << aOther << true;
}

void TestHttpStack::redirectRules()
{
    QFETCH(QByteArray, method);
    QFETCH(QString, path);
    QFETCH(bool, withBody);
    QFETCH(bool, withToken);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(bool, followed);
    HttpRequest request;
    request.method = method;
    request.path = path;
    if (withBody)
        request.data = QVariantMap{{QStringLiteral("password"), QStringLiteral("secret")}};
    if (withToken)
        request.setHeader("Authorization", "Bearer A1");
    // The function takes the request and both addresses as arguments, so no client or session has
    // to be set up.
    QCOMPARE(HttpClient::mayFollowRedirect(request, QUrl(from), QUrl(to)), followed);
}

void TestHttpStack::signInIsNotRedirectedToAnotherServer_data()
{
    QTest::addColumn<int>("status");
    // 307 and 308 tell a client to repeat the same method and body, which would hand over the
    // password. After a 302 many clients switch to GET, and that is refused here too.
    QTest::newRow("307") << 307;
    QTest::newRow("308") << 308;
    QTest::newRow("302") << 302;
}

void TestHttpStack::signInIsNotRedirectedToAnotherServer()
{
    QFETCH(int, status);
    FakeServer serverB;
    QVERIFY(serverB.listenLocal());
    // Answers any method and path with valid tokens, so a redirect that was followed would look
    // like a successful sign-in and not go unnoticed.
    serverB.setRoute("*", QStringLiteral("/*"), FakeReply::json(tokens("B-A", "B-R")));
    FakeReply redirect = FakeReply::raw("", status);
    redirect.headers.append({QByteArray("Location"), serverB.baseUrl().toString().toUtf8() + "/api/v1/auth/login"});
    app->server.setRoute("POST", QStringLiteral("/api/v1/auth/login"), redirect);
    app->server.setRoute("POST", QStringLiteral("/api/v1/auth/refresh"), redirect);

    const auto login = TestApp::run(getIt.get<ApiService>()->request(
        HttpMethodE::post, QStringLiteral("/auth/login"),
        QVariant(QVariantMap{{QStringLiteral("loginname"), QStringLiteral("ali")},
                             {QStringLiteral("password"), QStringLiteral("pw-canary")},
                             {QStringLiteral("rememberMe"), true}})));
    QVERIFY(login.isFailure());
    // The message names the other server, so the user can see where the sign-in was being sent.
    QVERIFY(login.error().messageOr({}).contains(serverB.baseUrl().toString()));
    // The renewal's own client keeps to the same rule.
    QVERIFY(!TestApp::run(getIt.get<SessionRenewalService>()->renew()));
    // Covers both calls above, the sign-in and the renewal.
    QCOMPARE(serverB.requests().size(), 0);
    // A refused redirect does not cost the user the session: the old refresh token is still
    // stored.
    QCOMPARE(app->session()->refreshToken.value_or(QString()), QStringLiteral("R1"));
}

void TestHttpStack::multipartNamesAreEscaped()
{
    app->server.setRoute("POST", QStringLiteral("/api/v1/upload"), FakeReply::json(QJsonObject{{"id", 1}}));
    MultipartForm form;
    // The quote would end the file name early, and the line break would begin a header line of its
    // own.
    form.files.append(MultipartForm::File{QStringLiteral("file"), QStringLiteral("a\"; name=\"x\r\nX-Evil: 1.png"),
                                          "image/png", {}, QByteArray("PNG")});
    QVERIFY(TestApp::run(repo->uploadMultipart(QStringLiteral("/upload"), form)).isSuccess());
    const QByteArray body = app->server.requests().last().body;
    // The quote becomes %22, the carriage return %0D and the line feed %0A. The semicolon, the
    // equals sign and the colon stay, being harmless inside the quotes.
    QVERIFY2(body.contains("filename=\"a%22; name=%22x%0D%0AX-Evil: 1.png\""), body.constData());
    QVERIFY(!body.contains("\r\nX-Evil"));
}

void TestHttpStack::unreadableAttachmentFailsBeforeSending()
{
    app->server.setRoute("POST", QStringLiteral("/api/v1/upload"), FakeReply::json(QJsonObject{{"id", 1}}));
    QTemporaryDir dir;
    MultipartForm form;
    // The directory exists but the file was never created, so opening it fails.
    form.files.append(MultipartForm::File{QStringLiteral("file"), QStringLiteral("scan.pdf"), "application/pdf",
                                          dir.filePath(QStringLiteral("gone.pdf")), {}});
    const auto result = TestApp::run(repo->uploadMultipart(QStringLiteral("/upload"), form));
    QVERIFY(result.isFailure());
    // The message uses the display name, not the path on disk.
    QCOMPARE(result.error().messageOr({}), AppLocalizations::of().fileUnreadable(QStringLiteral("scan.pdf")));
    // The file is tried before anything is sent, so the server never gets an upload with a part
    // missing.
    QCOMPARE(app->server.count("POST", QStringLiteral("/api/v1/upload")), 0);
}

// The test sets the limit to 3000 bytes. The limit itself is allowed, so 3000 goes through and
// 3001 does not, from disk and from memory alike.
void TestHttpStack::largeAttachmentsFailBeforeSending_data()
{
    QTest::addColumn<bool>("fromDisk");
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("sent");
    QTest::newRow("file at the limit") << true << 3000 << true;
    QTest::newRow("file over the limit") << true << 3001 << false;
    QTest::newRow("bytes at the limit") << false << 3000 << true;
    QTest::newRow("bytes over the limit") << false << 3001 << false;
}

void TestHttpStack::largeAttachmentsFailBeforeSending()
{
    QFETCH(bool, fromDisk);
    QFETCH(int, size);
    QFETCH(bool, sent);
    // The limit is read from the settings, so a test can lower it instead of building huge files.
    app->plugins.settings->setValue(QLatin1String(HttpClient::kUploadLimitKey), 3000);
    app->server.setRoute("POST", QStringLiteral("/api/v1/upload"), FakeReply::json(QJsonObject{{"id", 1}}));
    QTemporaryDir dir;
    const QByteArray bytes(size, 'x');
    MultipartForm::File file{QStringLiteral("file"), QStringLiteral("scan.pdf"), "application/pdf", {}, {}};
    if (fromDisk) {
        file.path = dir.filePath(QStringLiteral("scan.pdf"));
        // Closed at the end of this block, which writes the content out before the upload looks at
        // the file.
        QFile out(file.path);
        QVERIFY(out.open(QIODevice::WriteOnly) && out.write(bytes) == size);
    } else {
        file.bytes = bytes;
    }
    MultipartForm form;
    form.files.append(file);
    const auto result = TestApp::run(repo->uploadMultipart(QStringLiteral("/upload"), form));
    // Removed before the checks, because a failing QCOMPARE returns at once and would skip it. The
    // last check also needs the setting gone to see the default.
    app->plugins.settings->remove(QLatin1String(HttpClient::kUploadLimitKey));
    QCOMPARE(result.isSuccess(), sent);
    QCOMPARE(app->server.count("POST", QStringLiteral("/api/v1/upload")), sent ? 1 : 0);
    if (!sent)
        QCOMPARE(result.error().messageOr({}), AppLocalizations::of().fileTooLarge(QStringLiteral("scan.pdf"), 1));
    QCOMPARE(HttpClient::uploadLimit(), HttpClient::kDefaultUploadLimit);
}

// Measured against the 4096 bytes set in the test: 4096 passes and 4097 fails. The last row is
// 3145728 bytes, too much to arrive in one piece.
void TestHttpStack::largeRepliesAreStopped_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("ok");
    QTest::newRow("under the limit") << 4000 << true;
    QTest::newRow("at the limit") << 4096 << true;
    QTest::newRow("over the limit") << 4097 << false;
    QTest::newRow("far over the limit") << 3 * 1024 * 1024 << false;
}

void TestHttpStack::largeRepliesAreStopped()
{
    QFETCH(int, size);
    QFETCH(bool, ok);
    app->plugins.settings->setValue(QLatin1String(HttpClient::kReplyLimitKey), 4096);
    app->server.setRoute("GET", QStringLiteral("/api/v1/big"),
                         FakeReply::raw(QByteArray(size, 'x'), 200, "application/octet-stream"));
    const auto bytes = TestApp::run(repo->downloadBytes(QStringLiteral("/big")));
    QCOMPARE(bytes.isSuccess(), ok);
    if (ok)
        QCOMPARE(bytes.value().size(), size);
    else
        QCOMPARE(bytes.error().messageOr({}), AppLocalizations::of().netReplyTooLarge());
}

void TestHttpStack::defaultReplyLimit()
{
    // Holds only while the settings have no value under kReplyLimitKey, which the app built by
    // init provides.
    QCOMPARE(HttpClient::replyLimit(), HttpClient::kDefaultReplyLimit);
    // 256 * 1024 * 1024 is 268435456 bytes. The cast matches the constant's type, as QCOMPARE
    // wants the same type on both sides.
    QCOMPARE(HttpClient::kDefaultReplyLimit, qint64(256) * 1024 * 1024);
}

void TestHttpStack::tricklingServerMeetsTheDeadline()
{
    // Answers at once, then one byte every 50 ms: never idle long enough
    // for the receive time-out.
    QTcpServer trickler;
    QVERIFY(trickler.listen(QHostAddress::LocalHost));
    // QPointer turns null when a socket is deleted, so the timer below can skip connections that
    // are gone.
    QList<QPointer<QTcpSocket>> sockets;
    // Declared after the list and so destroyed before it: the timer cannot fire into a list that
    // no longer exists.
    QTimer drip;
    connect(&trickler, &QTcpServer::newConnection, this, [&] {
        QTcpSocket *socket = trickler.nextPendingConnection();
        sockets << socket;
        connect(socket, &QTcpSocket::readyRead, socket, [socket] {
            socket->readAll();
            // A request may arrive in several pieces, each raising readyRead; the property keeps
            // the headers from being sent twice.
            if (socket->property("answered").toBool())
                return;
            socket->setProperty("answered", true);
            // At one byte every 50 ms the promised 100000 bytes would take 5000 seconds, so the
            // reply cannot end by itself during the test.
            socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: 100000\r\n\r\n");
        });
    });
    connect(&drip, &QTimer::timeout, this, [&] {
        for (const auto &socket : sockets)
            if (socket)
                socket->write("x");
    });
    drip.start(50);
    HttpClientOptions options;
    // A byte every 50 ms keeps restarting this idle limit, so the 600 ms total is what ends the
    // exchange, after about a dozen bytes.
    options.receiveTimeout = 1s;
    options.totalTimeout = 600ms;
    HttpClient client(options);
    HttpRequest request;
    // An absolute address, as the options above set no base URL.
    request.path = QStringLiteral("http://127.0.0.1:%1/slow").arg(trickler.serverPort());
    QElapsedTimer clock;
    clock.start();
    // Goes straight to the client, so no retry by ApiService adds to the time measured.
    const HttpOutcome outcome = TestApp::run(client.sendRaw(request));
    QVERIFY(!outcome.ok());
    // The deadline shares its kind with the idle time-out; the description and the "600 ms" in the
    // detail tell the two apart.
    QCOMPARE(outcome.failure->kind, HttpFailure::Kind::ReceiveTimeout);
    QCOMPARE(outcome.failure->description, AppLocalizations::of().netRequestDeadline());
    QVERIFY2(outcome.failure->detail.contains(QLatin1String("600 ms")), qPrintable(outcome.failure->detail));
    // Generous for slow machines, yet far below what the whole body would need.
    QVERIFY2(clock.elapsed() < 5000, qPrintable(QString::number(clock.elapsed())));
}

void TestHttpStack::emptyAndBodylessReplies()
{
    app->server.setRoute("GET", QStringLiteral("/api/v1/null"), FakeReply::raw("null", 200, "application/json"));
    app->server.setRoute("GET", QStringLiteral("/api/v1/text"), FakeReply::raw("", 200, "text/plain"));
    app->server.setRoute("GET", QStringLiteral("/api/v1/file"), FakeReply::raw("PK\x03\x04", 200, "application/zip"));
    app->server.setRoute("GET", QStringLiteral("/api/v1/missing"), FakeReply::raw("{\"message\":\"nope\"}", 404, "application/json"));
    // A record read that brings no record shows the error, as any unreadable answer does.
    const auto empty = TestApp::run(repo->get(QStringLiteral("/null")));
    QCOMPARE(empty.error().messageOr({}), QStringLiteral("The server's answer could not be read."));
    // The exchange itself went well, so the failure keeps the status 200.
    QCOMPARE(empty.error().statusCode, 200);
    // A read takes no empty answer; a write may have none (successThatIsNotTheAnswer).
    const auto text = TestApp::run(repo->get(QStringLiteral("/text")));
    QVERIFY(text.isFailure());
    QCOMPARE(text.error().messageOr({}), AppLocalizations::of().netMalformedReply());
    const auto bytes = TestApp::run(repo->downloadBytes(QStringLiteral("/file"), {{"q", 1}}));
    // A download hands over the bytes as they came, without a JSON check.
    QCOMPARE(bytes.value(), QByteArray("PK\x03\x04"));
    QCOMPARE(app->server.requests().last().query.queryItemValue("q"), QStringLiteral("1"));
    const auto missing = TestApp::run(repo->downloadBytes(QStringLiteral("/missing")));
    QCOMPARE(missing.error().statusCode, 404);
    // A file's error answer says why, as any other call's does.
    QCOMPARE(missing.error().messageOr({}), QStringLiteral("nope"));
}

// "taken" tells whether the reply passes for an answer. A page never does, and the content type
// counts as well as the body.
void TestHttpStack::successThatIsNotTheAnswer_data()
{
    QTest::addColumn<QByteArray>("method");
    // How the repository is asked: get, rows (getRows or postRows) or a write.
    QTest::addColumn<QString>("call");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("taken");
    const QByteArray portal = "<html><body>Sign in to the hotel Wi-Fi</body></html>";
    const QByteArray html = "text/html; charset=utf-8";
    QTest::newRow("portal page over a record") << QByteArray("GET") << "get" << 200 << html << portal << false;
    QTest::newRow("portal page over a list") << QByteArray("GET") << "rows" << 200 << html << portal << false;
    QTest::newRow("portal page over a posted search") << QByteArray("POST") << "rows" << 200 << html << portal << false;
    QTest::newRow("portal page over a create") << QByteArray("POST") << "write" << 200 << html << portal << false;
    QTest::newRow("portal page over a change") << QByteArray("PUT") << "write" << 200 << html << portal << false;
    // The body is valid JSON, but the type says text, so it is refused. The next row does the same
    // with no type at all.
    QTest::newRow("plain text over a record") << QByteArray("GET") << "get" << 200 << QByteArray("text/plain")
                                              << QByteArray("{\"id\": 4}") << false;
    QTest::newRow("no type over a list") << QByteArray("GET") << "rows" << 200 << QByteArray() << QByteArray("[]")
                                         << false;
    // With no body there is nothing to misread: a list then has no rows and a write is simply
    // done. Blank text after a write is treated alike.
    QTest::newRow("nothing over a list") << QByteArray("GET") << "rows" << 204 << QByteArray() << QByteArray() << true;
    QTest::newRow("nothing over a delete") << QByteArray("DELETE") << "write" << 204 << QByteArray() << QByteArray()
                                           << true;
    QTest::newRow("blank text over a change") << QByteArray("PATCH") << "write" << 200 << QByteArray("text/plain")
                                              << QByteArray(" ") << true;
    QTest::newRow("JSON over a list") << QByteArray("GET") << "rows" << 200 << QByteArray("application/json")
                                      << QByteArray("[]") << true;
}

// A success status whose body is not what the call reads is a failure with
// the client's words (never the page's text), sent once, and never taken as
// an empty list or record; a write whose answer is such a page may have been
// done, so its outcome is unknown.
void TestHttpStack::successThatIsNotTheAnswer()
{
    QFETCH(QByteArray, method);
    QFETCH(QString, call);
    QFETCH(int, status);
    QFETCH(QByteArray, contentType);
    QFETCH(QByteArray, body);
    QFETCH(bool, taken);
    const QString path = QStringLiteral("/answer");
    FakeReply reply = FakeReply::raw(body, status, contentType);
    app->server.setRoute(method, api(path), reply);
    const QVariantMap data{{QStringLiteral("name"), QStringLiteral("x")}};
    // Starts as a failure that the branches below replace with the real result.
    ApiResult<QVariant> result = ErrorResponse::withMessage(QStringLiteral("not asked"));
    if (call == QLatin1String("get"))
        result = TestApp::run(repo->get(path));
    else if (call == QLatin1String("rows"))
        result = method == "GET" ? TestApp::run(repo->getRows(path)) : TestApp::run(repo->postRows(path, data));
    else if (method == "POST")
        result = TestApp::run(repo->post(path, data));
    else if (method == "PUT")
        result = TestApp::run(repo->put(path, data));
    else if (method == "PATCH")
        result = TestApp::run(repo->patch(path, data));
    else
        result = TestApp::run(repo->delete_(path));
    // Checked for every row: a refused answer does not lead to another attempt, which matters most
    // for the writes.
    QCOMPARE(app->server.count(method, api(path)), 1);
    QCOMPARE(result.isSuccess(), taken);
    // A success holds no error, so the checks below apply to the refused rows alone.
    if (taken)
        return;
    const ErrorResponse &error = result.error();
    QCOMPARE(error.messageOr({}), AppLocalizations::of().netMalformedReply());
    QCOMPARE(error.statusCode, status);
    // The method decides, not the purpose: the posted search only reads, yet as a POST it counts
    // as unknown too.
    QCOMPARE(error.outcomeUnknown(), method != "GET");
    // The log keeps what came, for whoever looks into it.
    QVERIFY2(LogService::lines().join(u'\n').contains(QLatin1String("not JSON")), qPrintable(LogService::lines().join(u'\n')));
}

// "sent" is the value the server must end up with, "onTheWire" its exact escaped form in the
// address.
void TestHttpStack::getQueryValuesArriveWhole_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("sent");
    QTest::addColumn<QString>("onTheWire");
    // A bare plus is read as a space by many servers, so it has to travel as %2B.
    QTest::newRow("plus") << QVariant(QStringLiteral("A+B")) << QStringLiteral("A+B") << QStringLiteral("A%2BB");
    // Unescaped, the ampersand would end the value after "A" and start another parameter.
    QTest::newRow("ampersand") << QVariant(QStringLiteral("A&B")) << QStringLiteral("A&B") << QStringLiteral("A%26B");
    QTest::newRow("hash and space") << QVariant(QStringLiteral("#1 x")) << QStringLiteral("#1 x")
                                    << QStringLiteral("%231%20x");
    QTest::newRow("equals and percent") << QVariant(QStringLiteral("a=50%")) << QStringLiteral("a=50%")
                                        << QStringLiteral("a%3D50%25");
    // Each of the three letters is two bytes in UTF-8, giving six escapes, and the plus adds %2B.
    QTest::newRow("persian") << QVariant(QStringLiteral("\u0639\u0644\u06CC+")) << QStringLiteral("\u0639\u0644\u06CC+")
                             << QStringLiteral("%D8%B9%D9%84%DB%8C%2B");
    QTest::newRow("boolean") << QVariant(true) << QStringLiteral("true") << QStringLiteral("true");
    QTest::newRow("number") << QVariant(12) << QStringLiteral("12") << QStringLiteral("12");
}

void TestHttpStack::getQueryValuesArriveWhole()
{
    QFETCH(QVariant, value);
    QFETCH(QString, sent);
    QFETCH(QString, onTheWire);
    app->server.setRoute("GET", QStringLiteral("/api/v1/q"), FakeReply::json(QJsonArray{}));
    // The path brings a query of its own, and the map has to be added to it, not put in its place.
    const auto answer = TestApp::run(repo->get(QStringLiteral("/q?x=1"), {{"name", value}, {"b", "c"}}));
    QVERIFY(answer.isSuccess());
    const QUrlQuery query = app->server.requests().last().query;
    // Decoded, this is what a server reads; the encoded check at the end catches escapes that
    // happen to decode correctly here but not everywhere.
    QCOMPARE(query.queryItemValue("name", QUrl::FullyDecoded), sent);
    QCOMPARE(query.queryItemValue("b"), QStringLiteral("c"));
    // A query already in the path is kept.
    QCOMPARE(query.queryItemValue("x"), QStringLiteral("1"));
    QVERIFY2(query.query(QUrl::FullyEncoded).contains(QStringLiteral("name=") + onTheWire),
             qPrintable(query.query(QUrl::FullyEncoded)));
}

void TestHttpStack::repliesDecodeAsBefore_data()
{
    QTest::addColumn<QByteArray>("body");
    // Gathers the difficult cases in one reply: two spellings of one name, numbers as 5.00 and
    // 1e2, escapes, nested objects and lists, and null. 9223372036854775808 is one more than a
    // signed 64-bit integer can hold.
    QTest::newRow("wrapped rows")
        << QByteArray(R"({"total_count":2,"data":[{"row_id":1,"rowId":9,"debit_amount":5.00,"rate":1e2,)"
                      R"("note":"Caf\u00e9 \"x\"\n","currency":{"cry_id":2},"lines":[{"line_id":1}]},)"
                      R"({"row_id":9223372036854775808,"memo":null}]})");
    // A list without a wrapper, holding a negative zero, a fraction and an entry that is no
    // object.
    QTest::newRow("bare list") << QByteArray(R"([{"a_b":-0,"c":[1,2.5]},3])");
    // An ordinary literal, so \t is a real tab byte inside the JSON string, which the JSON grammar
    // forbids; the reply must decode all the same.
    QTest::newRow("raw tab, fallback") << QByteArray("[{\"a_b\":\"x\ty\"}]");
}

// Through the real stack, a reply decodes to the records QJsonDocument gave,
// asked for as a body or as rows.
void TestHttpStack::repliesDecodeAsBefore()
{
    QFETCH(QByteArray, body);
    app->server.setRoute("GET", QStringLiteral("/api/v1/rows"), FakeReply::raw(body, 200, "application/json"));
    app->server.setRoute("POST", QStringLiteral("/api/v1/rows"), FakeReply::raw(body, 200, "application/json"));
    // The reference result, decoded by Qt from the same bytes, so no expected tree has to be
    // written by hand.
    const QVariant expected = jsonDecodeReplyWithQt(body);
    const auto plain = TestApp::run(repo->get(QStringLiteral("/rows")));
    QVERIFY(plain.isSuccess());
    // A plain get returns the tree exactly as the reference has it.
    QCOMPARE(plain.value(), expected);
    QCOMPARE(repo->asMapList(plain.value()), systemNormalizeMapList(expected));
    const auto rows = TestApp::run(repo->getRows(QStringLiteral("/rows")));
    QVERIFY(rows.isSuccess());
    // Rows are compared once both sides are normalised to lists of maps, the form in which callers
    // use them.
    QCOMPARE(repo->asMapList(rows.value()), systemNormalizeMapList(expected));
    const auto posted = TestApp::run(repo->postRows(QStringLiteral("/rows"), QVariantMap{{"page", 1}}));
    QCOMPARE(systemNormalizeMapList(posted.value()), systemNormalizeMapList(expected));
}

void TestHttpStack::rowRepliesFailAsBefore_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("status");
    QTest::newRow("malformed") << QByteArray(R"({"data":[)") << 200;
    // The empty "data" must not be taken for an empty list: the 422 makes the reply a failure.
    QTest::newRow("error object") << QByteArray(R"({"message":"nope","data":[]})") << 422;
}

// Rows asked for fail as the plain reply does: same status and message.
void TestHttpStack::rowRepliesFailAsBefore()
{
    QFETCH(QByteArray, body);
    QFETCH(int, status);
    app->server.setRoute("GET", QStringLiteral("/api/v1/bad"), FakeReply::raw(body, status, "application/json"));
    const auto plain = TestApp::run(repo->get(QStringLiteral("/bad")));
    const auto rows = TestApp::run(repo->getRows(QStringLiteral("/bad")));
    QVERIFY(plain.isFailure());
    QVERIFY(rows.isFailure());
    // The two ways of asking are compared with each other, so the row reader cannot drift away
    // from the plain one.
    QCOMPARE(rows.error().statusCode, plain.error().statusCode);
    QCOMPARE(rows.error().messageOr({}), plain.error().messageOr({}));
}

// Three bodies without a value: a JSON null, a lone space and no bytes, all sent as
// application/json with status 200.
void TestHttpStack::emptyJsonIsNoRowsButNoRecord_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::newRow("null") << QByteArray("null");
    QTest::newRow("blank") << QByteArray(" ");
    QTest::newRow("empty") << QByteArray();
}

// JSON with nothing in it: a list read has no rows, a record read fails.
void TestHttpStack::emptyJsonIsNoRowsButNoRecord()
{
    QFETCH(QByteArray, body);
    app->server.setRoute("GET", QStringLiteral("/api/v1/bad"), FakeReply::raw(body, 200, "application/json"));
    const auto plain = TestApp::run(repo->get(QStringLiteral("/bad")));
    const auto rows = TestApp::run(repo->getRows(QStringLiteral("/bad")));
    QVERIFY(plain.isFailure());
    QCOMPARE(plain.error().statusCode, 200);
    // Written out in English, which fixes the wording itself and not just the choice of text.
    QCOMPARE(plain.error().messageOr({}), QStringLiteral("The server's answer could not be read."));
    QVERIFY(rows.isSuccess());
    QCOMPARE(repo->asMapList(rows.value()).size(), 0);
    // One request for each of the two calls: the failed record read was not tried again.
    QCOMPARE(app->server.count("GET", QStringLiteral("/api/v1/bad")), 2);
}

// Runs on a QCoreApplication, which gives sockets and timers their event loop without needing a
// display.
QTEST_GUILESS_MAIN(TestHttpStack)
#include "tst_http_stack.moc"
