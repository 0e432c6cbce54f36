// What a user reads when an exchange fails: the localised kind of failure,
// unless the server said something itself; the log keeps the network stack's words.
#include "core/log/log_service.h"
#include "core/network/api_service.h"
#include "core/network/http_client.h"
#include "core/network/http_failure_text.h"
#include "l10n/app_localizations.h"
#include "l10n/localization_scope.h"
#include "test_app.h"

#include <QJsonObject>
#include <QTcpServer>
#include <QTcpSocket>

using namespace std::chrono_literals;

// Checks the failure wording from two sides: one test passes hand-built HttpFailure values to
// httpFailureText, while the others send requests through a real ApiService to loopback servers
// and read the error that comes back. Expected texts are largely looked up in AppLocalizations by
// key, which fixes the choice of text rather than its wording. init and cleanup run around every
// data row and switch the language held by the shared LocalizationScope. The metatypes let QFETCH
// carry replies and failure kinds.
Q_DECLARE_METATYPE(FakeReply)
Q_DECLARE_METATYPE(HttpFailure::Kind)

class TestHttpFailureText : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void eachKindHasItsText_data();
    void eachKindHasItsText();
    void failedExchangesShowTheLocalisedKind_data();
    void failedExchangesShowTheLocalisedKind();
    void statusIsWrittenInTheLanguagesDigits_data();
    void statusIsWrittenInTheLanguagesDigits();

private:
    std::unique_ptr<TestApp> app;
};

// Qt Test calls this before every data row, so a row never sees the server, routes or log lines of
// the one before.
void TestHttpFailureText::init()
{
    app = std::make_unique<TestApp>();
    // Emptied after the app is built, so that lines logged during its start cannot be taken for
    // those of the request under test.
    LogService::clearForTest();
    // Persian, so that an English text of the network stack would stand out.
    LocalizationScope::instance()->setLocale(QStringLiteral("fa"));
}

void TestHttpFailureText::cleanup()
{
    LocalizationScope::instance()->setLocale(QStringLiteral("en"));
    app.reset();
}

// The kind alone does not settle the text. ConnectionError gives netNoConnection for a refused
// connection, netServerNotFound for an unknown host and netConnectTimeout for the stack's own
// time-out, so each row pairs a kind with a network error.
void TestHttpFailureText::eachKindHasItsText_data()
{
    using Kind = HttpFailure::Kind;
    QTest::addColumn<HttpFailure::Kind>("kind");
    QTest::addColumn<QNetworkReply::NetworkError>("networkError");
    QTest::addColumn<int>("status"); // 0: no reply
    QTest::addColumn<QString>("key");

    QTest::newRow("connection refused") << Kind::ConnectionError << QNetworkReply::ConnectionRefusedError << 0
                                        << "netNoConnection";
    QTest::newRow("connection closed") << Kind::ConnectionError << QNetworkReply::RemoteHostClosedError << 0
                                       << "netNoConnection";
    QTest::newRow("host not found") << Kind::ConnectionError << QNetworkReply::HostNotFoundError << 0
                                    << "netServerNotFound";
    QTest::newRow("no scheme in the address") << Kind::Unknown << QNetworkReply::ProtocolUnknownError << 0
                                              << "netServerNotFound";
    QTest::newRow("TLS handshake") << Kind::BadCertificate << QNetworkReply::SslHandshakeFailedError << 0
                                   << "netUntrustedCertificate";
    // This row, the next two and "cancelled" share OperationCanceledError: there the kind is all
    // that tells a time-out from a cancelled request.
    QTest::newRow("connect time-out") << Kind::ConnectTimeout << QNetworkReply::OperationCanceledError << 0
                                      << "netConnectTimeout";
    QTest::newRow("send time-out") << Kind::SendTimeout << QNetworkReply::OperationCanceledError << 0
                                   << "netSendTimeout";
    QTest::newRow("receive time-out") << Kind::ReceiveTimeout << QNetworkReply::OperationCanceledError << 0
                                      << "netReceiveTimeout";
    QTest::newRow("network stack time-out") << Kind::ConnectionError << QNetworkReply::TimeoutError << 0
                                            << "netConnectTimeout";
    QTest::newRow("cancelled") << Kind::Cancelled << QNetworkReply::OperationCanceledError << 0 << "netCancelled";
    QTest::newRow("other network failure") << Kind::Unknown << QNetworkReply::UnknownNetworkError << 0
                                           << "netNoConnection";
    // The one row with a reply: status 200 and no network error, yet still a failure.
    QTest::newRow("unreadable reply") << Kind::Unknown << QNetworkReply::NoError << 200 << "netMalformedReply";
}

void TestHttpFailureText::eachKindHasItsText()
{
    QFETCH(HttpFailure::Kind, kind);
    QFETCH(QNetworkReply::NetworkError, networkError);
    QFETCH(int, status);
    QFETCH(QString, key);

    HttpFailure failure;
    failure.kind = kind;
    if (status > 0)
        failure.response = HttpResponse{status, {}, {}, {}};
    const QString text = httpFailureText(failure, networkError);
    QCOMPARE(text, AppLocalizations::of().text(key.toLatin1().constData()));
    // Two empty strings would pass the comparison above, so a missing translation has to be caught
    // separately.
    QVERIFY(!text.isEmpty());
}

void TestHttpFailureText::failedExchangesShowTheLocalisedKind_data()
{
    // "{server}", "{closed}" and "{plain}" stand for the fake server, a closed port and a
    // server that answers a TLS greeting in plain text.
    QTest::addColumn<QString>("baseUrl");
    QTest::addColumn<FakeReply>("reply");
    QTest::addColumn<QString>("shown");  // a key, or the server's own text
    QTest::addColumn<QString>("logged"); // a part of the logged error

    const FakeReply ok = FakeReply::json(QJsonObject{{"ok", true}});
    QTest::newRow("no connection") << "http://{closed}/api/v1" << ok << "netNoConnection" << "refused";
    // The .invalid top-level domain is reserved and never resolves, so the lookup fails on any
    // machine.
    QTest::newRow("server not found") << "http://norvalt-test.invalid/api/v1" << ok << "netServerNotFound"
                                      << "not found";
    QTest::newRow("TLS to a plain server") << "https://{plain}/api/v1" << ok << "netUntrustedCertificate" << "SSL";
    // The delay has to outlast the 200 ms receive time-out that the test sets on its client.
    QTest::newRow("receive time-out") << "http://{server}/api/v1" << FakeReply(ok).after(800) << "netReceiveTimeout"
                                      << "receive timed out";
    QTest::newRow("status without a message") << "http://{server}/api/v1" << FakeReply::raw("", 503, "application/json")
                                              << "netServerStatus" << "status 503";
    QTest::newRow("server message wins")
        << "http://{server}/api/v1" << FakeReply::json(QJsonObject{{"message", "Down for maintenance"}}, 503)
        << "Down for maintenance" << "status 503";
}

void TestHttpFailureText::failedExchangesShowTheLocalisedKind()
{
    QFETCH(QString, baseUrl);
    QFETCH(FakeReply, reply);
    QFETCH(QString, shown);
    QFETCH(QString, logged);

    // Listening and closing again yields a port that nothing holds. The number is read before
    // close(), because serverPort() gives 0 once the server has stopped listening.
    QTcpServer probe;
    QVERIFY(probe.listen(QHostAddress::LocalHost));
    const quint16 closedPort = probe.serverPort();
    probe.close();
    baseUrl.replace(QStringLiteral("{closed}"), QStringLiteral("127.0.0.1:%1").arg(closedPort));
    QTcpServer plain;
    QVERIFY(plain.listen(QHostAddress::LocalHost));
    connect(&plain, &QTcpServer::newConnection, &plain, [&plain] {
        while (QTcpSocket *socket = plain.nextPendingConnection()) {
            connect(socket, &QTcpSocket::readyRead, socket, [socket] {
                socket->readAll();
                // The first bytes to arrive are a TLS greeting; this plain HTTP answer to them
                // makes the handshake fail.
                socket->write("HTTP/1.1 400 Bad Request\r\nContent-Length: 0\r\n\r\n");
            });
        }
    });
    baseUrl.replace(QStringLiteral("{plain}"), QStringLiteral("127.0.0.1:%1").arg(plain.serverPort()));
    baseUrl.replace(QStringLiteral("{server}"), QStringLiteral("127.0.0.1:%1").arg(app->server.port()));
    app->server.setRoute("GET", QStringLiteral("/api/v1/rates"), reply);

    HttpClientOptions options;
    options.baseUrl = baseUrl;
    options.receiveTimeout = 200ms;
    ApiService api(std::make_shared<HttpClient>(options));
    api.retryDelay = 10ms;
    const ApiResult<QVariant> result = TestApp::run(api.request(HttpMethodE::get, QStringLiteral("/rates")));
    QVERIFY(result.isFailure());

    // The column holds a key or a literal. A key gives its text; "Down for maintenance" is no key,
    // so the lookup is null and the literal itself is expected. netServerStatus takes a number and
    // is therefore built through its own function.
    QString expected = AppLocalizations::of().text(shown.toLatin1().constData());
    if (shown == u"netServerStatus")
        expected = AppLocalizations::of().netServerStatus(503);
    else if (expected.isNull())
        expected = shown;
    QCOMPARE(result.error().messageOr(QString()), expected);

    const QStringList lines = LogService::lines();
    QVERIFY(!lines.isEmpty());
    QVERIFY2(lines.last().contains(logged, Qt::CaseInsensitive), qPrintable(lines.last()));
    // The user's text must stay out of the log, even in the row where it is the server's own
    // message.
    QVERIFY2(!lines.last().contains(expected), qPrintable(lines.last()));
}

void TestHttpFailureText::statusIsWrittenInTheLanguagesDigits_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("machine");
    QTest::addColumn<QString>("shown");
    // Both sentences are written out instead of looked up, so that the digits themselves are
    // compared.
    const QString english = QStringLiteral("The server answered with error 500.");
    const QString persian = QStringLiteral("سرور با خطای ۵۰۰ پاسخ داد.");
    QTest::newRow("English on a Persian machine") << "en" << "fa_IR" << english;
    QTest::newRow("English on an English machine") << "en" << "en_US" << english;
    QTest::newRow("English on an Arabic machine") << "en" << "ar_EG" << english;
    QTest::newRow("Persian on an English machine") << "fa" << "en_US" << persian;
    QTest::newRow("Persian on a Persian machine") << "fa" << "fa_IR" << persian;
    QTest::newRow("Turkish on a Persian machine") << "tr" << "fa_IR"
                                                  << QStringLiteral("Sunucu 500 hatasıyla yanıt verdi.");
}

// A number inside a message reads in the digits of the language the user
// chose, whatever the locale the machine (or the program) runs under.
void TestHttpFailureText::statusIsWrittenInTheLanguagesDigits()
{
    QFETCH(QString, language);
    QFETCH(QString, machine);
    QFETCH(QString, shown);
    LocalizationScope::instance()->setLocale(language);
    // A default-constructed QLocale copies the current default, so this must come before
    // setDefault.
    const QLocale before;
    QLocale::setDefault(QLocale(machine));
    // An HTML page is not used as the message, which leaves the localised sentence with the status
    // number in it.
    app->server.setRoute("GET", QStringLiteral("/api/v1/broken"),
                         FakeReply::raw("<html><body><h1>Internal Server Error</h1></body></html>", 500, "text/html"));
    HttpClientOptions options;
    options.baseUrl = app->apiBase();
    ApiService api(std::make_shared<HttpClient>(options));
    const ApiResult<QVariant> result = TestApp::run(api.request(HttpMethodE::get, QStringLiteral("/broken")));
    // Put back before the first check: a failing QVERIFY returns from the function at once and
    // would leave the foreign locale to later tests.
    QLocale::setDefault(before);
    QVERIFY(result.isFailure());
    QCOMPARE(result.error().messageOr({}), shown);
}

QTEST_GUILESS_MAIN(TestHttpFailureText)
#include "tst_http_failure_text.moc"
