/*
 * Runs downloads against a fake server and checks what was requested, what was saved and under
 * which name. init() builds a signed-in TestApp for each test; a test then scripts the replies on
 * app->server, runs the download coroutine to its end through TestApp::run, and reads the recorded
 * requests and the written files. The replies have to be scripted before the download starts. A
 * few tests skip the server and call SafeFiles or DownloadManager::resolve directly, and the
 * progress test leaves its coroutine running while it watches the strip.
 */
#include "core/network/http_client.h"
#include "presentation/widgets/overlays/download_progress_strip.h"
#include "test_app.h"
#include "utils/download_activity.h"
#include "utils/download_manager.h"
#include "utils/safe_files.h"
#include "utils/static_html.h"
#include "print_page_checks.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>
#include <QProgressBar>
#include <QRegularExpression>
#include <QTest>

#include <memory>

namespace {
// A file that cannot be opened reads as empty, so a comparison with expected bytes fails instead
// of crashing.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Turns a row's script into reply codes in order: "500,500,200" gives three entries. The code 0 is
// no HTTP status; retries() turns it into a dropped connection.
QList<int> statuses(const QString &text)
{
    QList<int> out;
    for (const QString &part : text.split(u',', Qt::SkipEmptyParts))
        out << part.toInt();
    return out;
}
} // namespace

// Lets a FakeReply be a table column, as fileAnsweredByAPageSavesNothing_data() uses it.
Q_DECLARE_METATYPE(FakeReply)

class TestDownloadManager : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void retries_data();
    void retries();
    void getQueryIsCleaned_data();
    void getQueryIsCleaned();
    void debtorsReportQuery();
    void exportNames_data();
    void exportNames();
    void resolvesPaths_data();
    void resolvesPaths();
    void expiredSessionIsRenewedOnce_data();
    void expiredSessionIsRenewedOnce();
    void tokenStaysWithItsServer_data();
    void tokenStaysWithItsServer();
    void withoutDownloadsFolderLandsInPrivateShareFolder();
    void printPagesAreWrittenWithoutScripts_data();
    void printPagesAreWrittenWithoutScripts();
    void existingFilesAreNeverReplaced();
    void oversizedReplyIsStoppedOnce();
    void fileAnsweredByAPageSavesNothing_data();
    void fileAnsweredByAPageSavesNothing();
    void baseNames_data();
    void baseNames();
    void shareFolderRefusesAPlantedLink();
    void slowDownloadShowsProgress();

private:
    // Owns the fake server and the fake plugins with their folders; rebuilt for each test, so no
    // route, recorded request or setting carries over.
    std::unique_ptr<TestApp> app;
};

void TestDownloadManager::init()
{
    app = std::make_unique<TestApp>();
    // The session starts with the access token A1, which the Authorization checks below expect on
    // the first try.
    app->signIn();
}

void TestDownloadManager::cleanup()
{
    app.reset();
}

void TestDownloadManager::retries_data()
{
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QString>("answers");
    QTest::addColumn<int>("attempts");
    QTest::addColumn<bool>("saved");
    // The gaps between tries, so one entry fewer than attempts: three tries have the two gaps 1000
    // and 2000.
    QTest::addColumn<QList<int>>("waitsMs");
    QTest::newRow("500, 500, 200") << QByteArray("GET") << "500,500,200" << 3 << true << QList<int>{1000, 2000};
    QTest::newRow("302 is an answer, not followed") << QByteArray("GET") << "302" << 1 << false << QList<int>{};
    QTest::newRow("404 three times") << QByteArray("GET") << "404,404,404" << 3 << false << QList<int>{1000, 2000};
    // An export's body that reached the server is not sent again.
    QTest::newRow("POST 503") << QByteArray("POST") << "503,200" << 1 << false << QList<int>{};
    // The 200 queued behind the drop is bait: a second try would take it, save a file and raise
    // the count to 2.
    QTest::newRow("POST dropped after sending") << QByteArray("POST") << "0,200" << 1 << false << QList<int>{};
}

void TestDownloadManager::retries()
{
    QFETCH(QByteArray, method);
    QFETCH(QString, answers);
    QFETCH(int, attempts);
    QFETCH(bool, saved);
    QFETCH(QList<int>, waitsMs);
    const QString path = api(method == "GET" ? QStringLiteral("/prints/7") : QStringLiteral("/exports/daily"));
    // Replies are queued one per try and handed out in this order.
    for (int status : statuses(answers)) {
        FakeReply reply = FakeReply::raw(status == 200 ? QByteArray("<html>ok</html>") : QByteArray("no"),
                                         status, "text/html");
        if (status == 302)
            reply.headers << qMakePair(QByteArray("Location"), QByteArray("/api/v1/elsewhere"));
        if (status == 0)
            reply = FakeReply::dropConnection();
        app->server.enqueue(method, path, reply);
    }
    // Where the 302 points. It answers 200, so a client that followed the redirect would succeed
    // here and be caught by the count of 0 below.
    app->server.setRoute("GET", api(QStringLiteral("/elsewhere")), FakeReply::raw("moved", 200));

    QElapsedTimer clock;
    QList<qint64> arrivals;
    // Only requests to the tested path are timed; a request to another path would shift the gaps.
    connect(&app->server, &FakeServer::requestReceived, this, [&](const RecordedRequest &r) {
        if (r.path == path)
            arrivals << clock.elapsed();
    });
    clock.start();
    // A GET row goes through the print download and a POST row through an export, since the two
    // differ in whether a failed try is repeated.
    const std::optional<QString> file = method == "GET"
        ? TestApp::run(DownloadManager::downloadGetBlob(QStringLiteral("/prints/7"), QStringLiteral("remitt_print")))
        : TestApp::run(DownloadManager::downloadBanksListExport(QStringLiteral("/exports/daily"),
                                                                QStringLiteral("daily"), 1, QVariantMap{{"brid", 3}}));

    QCOMPARE(app->server.count(method, path), attempts);
    QCOMPARE(app->server.count("GET", api(QStringLiteral("/elsewhere"))), 0);
    QCOMPARE(file.has_value(), saved);
    // The reply is served as text/html, so the saved bytes are the page after script removal and
    // not the raw body.
    if (saved)
        QCOMPARE(readAll(*file), StaticHtml::withoutScripts("<html>ok</html>"));
    // Has to come before the loop, which reads arrivals at i + 1 and would run past the end if a
    // try were missing.
    QCOMPARE(arrivals.size(), attempts);
    for (int i = 0; i < waitsMs.size(); ++i) {
        // With a wait of 1000 a gap from 940 up to 2499 passes, with 2000 one from 1880 up to
        // 3499. The upper end leaves room for a slow machine yet still tells a missing doubling
        // from a long one only by the lower end.
        const qint64 gap = arrivals.at(i + 1) - arrivals.at(i);
        // Timers may fire up to 5 % early.
        QVERIFY2(gap >= waitsMs.at(i) * 94 / 100 && gap < waitsMs.at(i) + 1500, qPrintable(QString::number(gap)));
    }
}

void TestDownloadManager::getQueryIsCleaned_data()
{
    QTest::addColumn<QVariantMap>("query");
    QTest::addColumn<QString>("sent");
    // An invalid QVariant and an empty list lose their key altogether, while an absent element is
    // only skipped inside its list, leaving c=5.
    QTest::newRow("absent, empty list, list with an absent element")
        << QVariantMap{{"a", QVariant()}, {"b", QVariantList{}}, {"c", QVariantList{QVariant(), 5}}}
        << "c=5";
    // Once its absent elements are skipped the list is empty, so the key goes too, and not as
    // "a=".
    QTest::newRow("list of absent only") << QVariantMap{{"a", QVariantList{QVariant(), QVariant()}}, {"z", 1}}
                                         << "z=1";
    QTest::newRow("list joined by commas") << QVariantMap{{"ids", QVariantList{1, "2", 3}}} << "ids=1,2,3";
    // A QVariant holding an empty string is still valid, which is why q stays as "q=". The keys
    // come out in map order, so on stands before q.
    QTest::newRow("empty text stays, bool as text")
        << QVariantMap{{"q", QString()}, {"on", true}} << "on=true&q=";
}

void TestDownloadManager::getQueryIsCleaned()
{
    QFETCH(QVariantMap, query);
    QFETCH(QString, sent);
    // The body has to open like a spreadsheet, or the download is refused. The escape ends at 04
    // because x is no hex digit.
    app->server.setRoute("GET", api(QStringLiteral("/exports/x")), FakeReply::raw("PK\x03\x04x", 200, "application/octet-stream"));
    // The path has no leading slash on purpose; the request must still arrive at /exports/x below
    // the API base.
    const std::optional<QString> file = TestApp::run(DownloadManager::downloadGetBlob(
        QStringLiteral("exports/x"), QStringLiteral("x"), QStringLiteral("xlsx"), query));
    QVERIFY(file);
    const QList<RecordedRequest> got = app->server.requests("GET", api(QStringLiteral("/exports/x")));
    QCOMPARE(got.size(), 1);
    QCOMPARE(got.first().query.toString(QUrl::FullyDecoded), sent);
}

void TestDownloadManager::debtorsReportQuery()
{
    app->server.setRoute("GET", api(QStringLiteral("/exports/debtors-creditors/summary")),
                         FakeReply::raw("PK\x03\x04x", 200, "application/octet-stream"));
    DebtorsAndCreditorsRequest request;
    request.fromDate = QStringLiteral("2024-01-01");
    // An empty date is left out of the expected query, unlike the empty text that a plain download
    // keeps.
    request.toDate = QString();
    request.groupId = 4;
    // This format does not reach the query: the call below, with true as its last argument, has to
    // send format=0 and save an .xlsx.
    request.format = 1;
    const std::optional<QString> file =
        TestApp::run(DownloadManager::downloadDebtorCreditorReport(request, 3, true));
    QVERIFY(file);
    QVERIFY(QRegularExpression(QStringLiteral("^debtors_creditors_\\d+\\.xlsx$")).match(QFileInfo(*file).fileName()).hasMatch());
    const RecordedRequest got = app->server.requests().last();
    QCOMPARE(got.path, api(QStringLiteral("/exports/debtors-creditors/summary")));
    // The query is compared whole, so a parameter too many fails as well as a missing one. The
    // keys are in alphabetical order.
    QCOMPARE(got.query.toString(QUrl::FullyDecoded),
             QStringLiteral("branchId=3&format=0&fromDate=2024-01-01&groupId=4&periodId=1"));
}

void TestDownloadManager::exportNames_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<bool>("secret");
    QTest::addColumn<QString>("path");
    // The one group in each pattern captures the time stamp in the name.
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("query");
    QTest::newRow("list, spreadsheet") << 0 << false << "/exports/daily-trades" << "daily_transactions_(\\d+)\\.xlsx" << "format=0";
    QTest::newRow("list, pdf") << 1 << false << "/exports/daily-trades" << "daily_transactions_(\\d+)\\.pdf" << "format=1";
    // The file's ending and the query are decided apart: format 2 is sent on as it is, but the
    // name ends in .xlsx.
    QTest::newRow("list, format 2 is a spreadsheet") << 2 << false << "/exports/daily-trades" << "daily_transactions_(\\d+)\\.xlsx" << "format=2";
    QTest::newRow("statement") << 1 << false << "/exports/transactions" << "account_statement_(\\d+)\\.pdf" << "format=1";
    // The secret flag shows in two places, the file name and an added secret=1; the row before
    // shows that without it neither appears.
    QTest::newRow("statement with secret") << 0 << true << "/exports/transactions" << "account_statement_secret_(\\d+)\\.xlsx" << "format=0&secret=1";
}

void TestDownloadManager::exportNames()
{
    QFETCH(int, format);
    QFETCH(bool, secret);
    QFETCH(QString, path);
    QFETCH(QString, pattern);
    QFETCH(QString, query);
    // The body must fit the format asked for: a PDF where a spreadsheet is expected, or the
    // reverse, counts as a failure and saves nothing.
    const QByteArray bytes = format == 1 ? QByteArray("%PDF-bytes") : QByteArray("PK-bytes");
    app->server.setRoute("POST", api(path), FakeReply::raw(bytes, 200, "application/octet-stream"));
    const QVariantMap payload{{"fromDate", "2024-01-01"}, {"brid", 3}};
    // Taken right before and after the download, so the stamp in the file name can be held between
    // the two.
    const qint64 before = QDateTime::currentMSecsSinceEpoch();
    // The statement export picks its own file name from the secret flag, while the list export is
    // given one by the caller.
    const std::optional<QString> file = path == QLatin1String("/exports/transactions")
        ? TestApp::run(DownloadManager::downloadTransactionsExport(payload, format, secret))
        : TestApp::run(DownloadManager::downloadBanksListExport(path, QStringLiteral("daily_transactions"), format, payload));
    const qint64 after = QDateTime::currentMSecsSinceEpoch();
    QVERIFY(file);
    QCOMPARE(QFileInfo(*file).absolutePath(), QFileInfo(app->plugins.folders->downloads).absoluteFilePath());
    // Anchored at both ends, so an added counter such as " (1)" or a second ending would not pass.
    const QRegularExpressionMatch match = QRegularExpression(QLatin1Char('^') + pattern + QLatin1Char('$'))
                                              .match(QFileInfo(*file).fileName());
    QVERIFY2(match.hasMatch(), qPrintable(*file));
    const qint64 stamp = match.captured(1).toLongLong();
    QVERIFY(stamp >= before && stamp <= after);
    QCOMPARE(readAll(*file), bytes);

    const RecordedRequest got = app->server.requests("POST", api(path)).last();
    QCOMPARE(got.query.toString(QUrl::FullyDecoded), query);
    QCOMPARE(got.header("Content-Type"), QByteArray("application/json"));
    // The body equals the payload exactly: format and secret travel in the query and must not leak
    // into the JSON.
    QCOMPARE(got.json().toObject(), QJsonObject::fromVariantMap(payload));
}

void TestDownloadManager::resolvesPaths_data()
{
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QVariantMap>("query");
    QTest::addColumn<QString>("url");
    // Here the base ends in a slash and the path has none; the next row has it the other way
    // round. Both must give exactly one slash.
    QTest::newRow("one slash between") << "https://acc.example.com/api/v1/" << "exports/x" << QVariantMap{}
                                       << "https://acc.example.com/api/v1/exports/x";
    // format=9 from the path is replaced and not repeated, and keep=1 survives. The replaced key
    // moves behind the kept one.
    QTest::newRow("added query wins") << "https://acc.example.com/api/v1" << "/p?format=9&keep=1"
                                      << QVariantMap{{"format", "0"}}
                                      << "https://acc.example.com/api/v1/p?keep=1&format=0";
    // Left bare, + could be read as a space, & would start a new parameter and # would cut the
    // rest off as a fragment.
    QTest::newRow("values arrive whole") << "https://acc.example.com/api/v1" << "/p"
                                         << QVariantMap{{"name", "A+B&C #1"}}
                                         << "https://acc.example.com/api/v1/p?name=A%2BB%26C%20%231";
    QTest::newRow("absolute path unchanged") << "https://acc.example.com/api/v1" << "https://cdn.example.com/a.jpg"
                                             << QVariantMap{} << "https://cdn.example.com/a.jpg";
}

void TestDownloadManager::resolvesPaths()
{
    QFETCH(QString, base);
    QFETCH(QString, path);
    QFETCH(QVariantMap, query);
    QFETCH(QString, url);
    // Compared in encoded form, since decoding would hide whether + and & were escaped.
    QCOMPARE(DownloadManager::resolve(base, path, query).toString(QUrl::FullyEncoded), url);
}

void TestDownloadManager::expiredSessionIsRenewedOnce_data()
{
    QTest::addColumn<QString>("answers"); // of the export, in order
    QTest::addColumn<bool>("renews");
    QTest::addColumn<QList<QByteArray>>("tokens"); // sent with each try
    QTest::addColumn<bool>("saved");
    QTest::newRow("401 then the file") << "401,200" << true << QList<QByteArray>{"Bearer A1", "Bearer A2"} << true;
    // The renewed try's 401 is an answer: the body is not sent a third time.
    QTest::newRow("401 twice: renewed once") << "401,401,401,401" << true
                                             << QList<QByteArray>{"Bearer A1", "Bearer A2"} << false;
    // The renewal itself is answered with 401, so there is no new token to try with and the export
    // is sent once.
    QTest::newRow("refused renewal") << "401" << false << QList<QByteArray>{"Bearer A1"} << false;
}

void TestDownloadManager::expiredSessionIsRenewedOnce()
{
    QFETCH(QString, answers);
    QFETCH(bool, renews);
    QFETCH(QList<QByteArray>, tokens);
    QFETCH(bool, saved);
    const QString path = api(QStringLiteral("/exports/transactions"));
    for (int status : statuses(answers))
        app->server.enqueue("POST", path, status == 200 ? FakeReply::raw("PK xlsx", 200, "application/octet-stream")
                                                        : FakeReply::raw("no", status));
    // A granted renewal hands out A2, which the second try must carry; a refused one answers 401.
    app->server.setRoute("POST", api(QStringLiteral("/auth/refresh")),
                         renews ? FakeReply::json(QJsonObject{{"accessToken", "A2"}, {"refreshToken", "R2"}})
                                : FakeReply::json(QJsonObject{{"message", "expired"}}, 401));

    const std::optional<QString> file =
        TestApp::run(DownloadManager::downloadTransactionsExport(QVariantMap{{"aid", 5}}, 0, false));

    // Holds in every row: one renewal is asked for even when it is refused, and a second 401 does
    // not start another.
    QCOMPARE(app->server.count("POST", api(QStringLiteral("/auth/refresh"))), 1);
    QList<QByteArray> sent;
    for (const RecordedRequest &request : app->server.requests("POST", path))
        sent << request.header("Authorization");
    // Comparing the lists checks the number of tries, their order and the token of each at once.
    QCOMPARE(sent, tokens);
    QCOMPARE(file.has_value(), saved);
    if (saved)
        QCOMPARE(readAll(*file), QByteArray("PK xlsx"));
}

void TestDownloadManager::tokenStaysWithItsServer_data()
{
    QTest::addColumn<bool>("sameServer");
    QTest::addColumn<QByteArray>("authorization");
    // The address is absolute in both rows, so it is the origin that decides whether the token
    // goes along, not the form of the path.
    QTest::newRow("the server's origin") << true << QByteArray("Bearer A1");
    QTest::newRow("another origin") << false << QByteArray();
}

void TestDownloadManager::tokenStaysWithItsServer()
{
    QFETCH(bool, sameServer);
    QFETCH(QByteArray, authorization);
    // A second server of its own, so its base URL is another origin than the one the session
    // belongs to.
    FakeServer other;
    QVERIFY(other.listenLocal());
    FakeServer &target = sameServer ? app->server : other;
    // Only the target has this route, and the requests are read from the same server further down.
    target.setRoute("GET", QStringLiteral("/cards/1.jpg"), FakeReply::raw("jpeg", 200, "image/jpeg"));
    const QString url = target.baseUrl().toString() + QStringLiteral("/cards/1.jpg");
    const std::optional<QString> file = TestApp::run(
        DownloadManager::downloadGetBlob(url, QStringLiteral("business_card_../../x"), QStringLiteral("jpg")));
    QVERIFY(file);
    // A name taken from a record stays one plain name in the folder.
    QCOMPARE(QFileInfo(*file).absolutePath(), QFileInfo(app->plugins.folders->downloads).absoluteFilePath());
    // Each slash in the wanted name becomes an underscore and the dots stay:
    // "business_card_../../x" turns into "business_card_.._.._x", followed by an underscore and
    // the rest of the name.
    QVERIFY(QFileInfo(*file).fileName().startsWith(QLatin1String("business_card_.._.._x_")));
    const QList<RecordedRequest> got = target.requests("GET", QStringLiteral("/cards/1.jpg"));
    QCOMPARE(got.size(), 1);
    // An empty expected value means that the header was not sent at all.
    QCOMPARE(got.first().header("Authorization"), authorization);
    QCOMPARE(got.first().header("Accept"), QByteArray("*/*"));
}

void TestDownloadManager::withoutDownloadsFolderLandsInPrivateShareFolder()
{
    // Without a Downloads folder the file has to go to the share folder, which lies directly below
    // the temporary folder.
    app->plugins.folders->downloads.clear();
    app->server.setRoute("GET", api(QStringLiteral("/exports/ledgers/subsidiaries/detail")),
                         FakeReply::raw("PK\x03\x04x", 200, "application/octet-stream"));
    const std::optional<QString> file = TestApp::run(DownloadManager::downloadBankCashBalancesExcel(3));
    QVERIFY(file);
    const QFileInfo info(*file);
    QVERIFY(info.fileName().startsWith(QLatin1String("bank_cash_balances_")));
    QCOMPARE(info.absolutePath(), QFileInfo(SafeFiles::shareFolder()).absoluteFilePath());
    QCOMPARE(QFileInfo(info.absolutePath()).absolutePath(),
             QFileInfo(app->plugins.folders->temporary).absoluteFilePath());
    // The mask 0x0077 covers the read, write and execute bits of group and others in Qt's
    // permission flags. Nothing may remain of them, on the folder here and on the file next.
    QCOMPARE(QFileInfo(info.absolutePath()).permissions() & 0x0077, QFileDevice::Permissions());
    QCOMPARE(info.permissions() & 0x0077, QFileDevice::Permissions());
    QCOMPARE(app->server.requests().last().query.toString(QUrl::FullyDecoded),
             QStringLiteral("branchId=3&format=0&groupBy=subsidiary&ledgerId=21&periodId=1&subsidiaryIds=1,2,3,4"));

    // Other schemes are refused before anything is sent.
    const int before = app->server.requests().size();
    // A file: address yields no file, and the request count shows that the server was not asked
    // either.
    QVERIFY(!TestApp::run(DownloadManager::downloadGetBlob(QStringLiteral("file:///etc/hostname"), QStringLiteral("h"))));
    QCOMPARE(app->server.requests().size(), before);
}

void TestDownloadManager::printPagesAreWrittenWithoutScripts_data()
{
    QTest::addColumn<QString>("extension"); // empty: downloadPrintPage
    QTest::newRow("print page") << QString();
    QTest::newRow("html file") << QStringLiteral("html");
    // The ending is recognised in any case but kept as given, so the saved name ends in .HTM.
    QTest::newRow("htm file, upper case") << QStringLiteral("HTM");
}

void TestDownloadManager::printPagesAreWrittenWithoutScripts()
{
    QFETCH(QString, extension);
    app->server.setRoute("GET", api(QStringLiteral("/prints/7")), FakeReply::raw(print_page::kScripted, 200, "text/html"));
    // The same download as a callable, since it runs twice to see what happens to the second copy.
    const auto fetch = [&] {
        return extension.isEmpty()
            ? TestApp::run(DownloadManager::downloadPrintPage(QStringLiteral("/prints/7"), QStringLiteral("voucher_7"),
                                                              QVariantMap{{"lang", "fa"}}))
            : TestApp::run(DownloadManager::downloadGetBlob(QStringLiteral("/prints/7"), QStringLiteral("voucher_7"),
                                                            extension, QVariantMap{{"lang", "fa"}}));
    };
    const std::optional<QString> first = fetch();
    const std::optional<QString> second = fetch();
    // Both must hold a value before they are dereferenced below.
    QVERIFY(first && second);
    QCOMPARE(app->server.requests("GET", api(QStringLiteral("/prints/7"))).first().query.toString(), QStringLiteral("lang=fa"));
    // Into the private folder even with a Downloads folder at hand; a second
    // copy never replaces the first.
    QVERIFY(*first != *second);
    for (const QString &path : {*first, *second}) {
        const QStringList faults = print_page::faults(path);
        QVERIFY2(faults.isEmpty(), qPrintable(path + QStringLiteral(": ") + faults.join(QStringLiteral(", "))));
        // Equal to the filter's own output, so beyond losing its scripts the page is not altered
        // or cut short.
        QCOMPARE(readAll(path), StaticHtml::withoutScripts(print_page::kScripted));
        const QString suffix = extension.isEmpty() ? QStringLiteral("html") : extension;
        // The " (1)" is optional: two copies stamped in the same millisecond need the counter,
        // while copies with different stamps do not.
        QVERIFY2(QRegularExpression(QStringLiteral("^voucher_7_\\d+( \\(1\\))?\\.") + suffix + u'$')
                     .match(QFileInfo(path).fileName()).hasMatch(), qPrintable(path));
    }
    QCOMPARE(QDir(app->plugins.folders->downloads).entryList(QDir::Files), QStringList());
}

void TestDownloadManager::oversizedReplyIsStoppedOnce()
{
    // Set before the download starts. The reply below has 65536 bytes, 64 times this limit.
    app->plugins.settings->setValue(QLatin1String(HttpClient::kReplyLimitKey), 1024);
    const QString path = api(QStringLiteral("/prints/big"));
    app->server.setRoute("GET", path, FakeReply::raw(QByteArray(64 * 1024, 'x'), 200, "application/pdf"));
    const std::optional<QString> file =
        TestApp::run(DownloadManager::downloadGetBlob(QStringLiteral("/prints/big"), QStringLiteral("big"), QStringLiteral("pdf")));
    QVERIFY(!file);
    // Refused, not asked again, and nothing half-written left behind.
    QCOMPARE(app->server.count("GET", path), 1);
    QCOMPARE(QDir(app->plugins.folders->downloads).entryList(QDir::Files), QStringList());
}

void TestDownloadManager::fileAnsweredByAPageSavesNothing_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<FakeReply>("answer");
    const QByteArray portal = "<html><body>Sign in to the hotel Wi-Fi</body></html>";
    const QByteArray html = "text/html; charset=utf-8";
    const QByteArray bytes = "application/octet-stream";
    // Returns a reference because QTestData cannot be copied and the caller streams the columns
    // into it. The converted name only has to last for the call, as newRow copies the tag.
    const auto row = [](const QString &name) -> QTestData & { return QTest::newRow(qPrintable(name)); };
    row("list spreadsheet, page") << "list" << FakeReply::raw(portal, 200, html);
    // The page is labelled as a plain file and starts with white space, so neither the content
    // type nor the very first byte gives it away.
    row("list spreadsheet, page called a file") << "list" << FakeReply::raw("\n " + portal, 200, bytes);
    row("statement spreadsheet, page") << "statement" << FakeReply::raw(portal, 200, html);
    row("balances spreadsheet, page") << "balances" << FakeReply::raw(portal, 200, html);
    row("balances spreadsheet, page called a file") << "balances" << FakeReply::raw(portal, 200, bytes);
    // The content type claims the right kind here, and only the body shows that it is a page.
    row("pdf, page") << "pdf" << FakeReply::raw(portal, 200, "application/pdf");
    row("picture, page") << "picture" << FakeReply::raw(portal, 200, html);
    // Whatever the kind, nothing, JSON, text or a part of the file is no file.
    const QList<QPair<QString, QByteArray>> files{{"list", "PK\x03\x04 sheet"}, {"statement", "PK\x03\x04 sheet"},
                                                  {"balances", "PK\x03\x04 sheet"}, {"pdf", "%PDF-1.4 pages"},
                                                  {"picture", "%PDF-1.4 scan"}};
    // Six bad replies for each of the five kinds, 30 rows in all, next to the ten written out by
    // hand.
    for (const auto &[kind, file] : files) {
        row(kind + ", empty 200") << kind << FakeReply::raw(QByteArray(), 200, bytes);
        row(kind + ", 204") << kind << FakeReply::raw(QByteArray(), 204, QByteArray());
        row(kind + ", empty JSON") << kind << FakeReply::emptyJson();
        row(kind + ", JSON error") << kind << FakeReply::json(QJsonObject{{"message", "Report not found"}});
        row(kind + ", text word") << kind << FakeReply::raw("Service Unavailable", 200, "text/plain");
        // The whole file would open with the right bytes for its kind, so the reply has to be
        // refused for being incomplete.
        row(kind + ", cut off") << kind << FakeReply::cut(file, 5, bytes);
    }
    // Another kind of file than the one asked for.
    row("list spreadsheet, a PDF") << "list" << FakeReply::raw("%PDF-1.4", 200, bytes);
    // The counterpart of the row before: each kind is checked against its own signature, not just
    // against being some known file.
    row("pdf, a spreadsheet") << "pdf" << FakeReply::raw("PK\x03\x04", 200, bytes);
    row("picture, not a picture") << "picture" << FakeReply::raw("just some bytes", 200, bytes);
}

// Anything but the file asked for (a portal's sign-in, a proxy's notice,
// nothing, JSON, text, a part of the file) is a failure: nothing saved,
// asked once.
void TestDownloadManager::fileAnsweredByAPageSavesNothing()
{
    QFETCH(QString, kind);
    QFETCH(FakeReply, answer);
    // Answers each method and path below the API base, so one route serves all five kinds and a
    // stray extra request is answered and counted too.
    app->server.setRoute("*", api(QStringLiteral("/*")), answer);
    std::optional<QString> file;
    // Each kind goes through another public download function. The list asks for format 2, which
    // counts as a spreadsheet.
    if (kind == QLatin1String("list"))
        file = TestApp::run(DownloadManager::downloadBanksListExport(QStringLiteral("/exports/daily-trades"),
                                                                     QStringLiteral("daily"), 2, QVariantMap{{"brid", 3}}));
    else if (kind == QLatin1String("statement"))
        file = TestApp::run(DownloadManager::downloadTransactionsExport(QVariantMap{{"brid", 3}}, 0, false));
    else if (kind == QLatin1String("balances"))
        file = TestApp::run(DownloadManager::downloadBankCashBalancesExcel(3));
    else if (kind == QLatin1String("pdf"))
        file = TestApp::run(DownloadManager::downloadGetBlob(QStringLiteral("/prints/7"), QStringLiteral("voucher"),
                                                             QStringLiteral("pdf")));
    else
        file = TestApp::run(DownloadManager::downloadGetFile(QStringLiteral("/scans/4"), QStringLiteral("scan")));
    QVERIFY(!file);
    // Counts requests to any path, so it rules out a retry as well as a session renewal.
    QCOMPARE(app->server.requests().size(), 1);
    QCOMPARE(QDir(app->plugins.folders->downloads).entryList(QDir::Files), QStringList());
}

void TestDownloadManager::existingFilesAreNeverReplaced()
{
    const QString folder = app->plugins.folders->downloads;
    // One name written three times. The counter goes in before the whole ".tar.gz" and not before
    // the last ending, giving "report (1).tar.gz" and then "report (2).tar.gz".
    const QString first = SafeFiles::writeNew(folder, QStringLiteral("report.tar.gz"), "one");
    const QString second = SafeFiles::writeNew(folder, QStringLiteral("report.tar.gz"), "two");
    const QString third = SafeFiles::writeNew(folder, QStringLiteral("report.tar.gz"), "three");
    QCOMPARE(QFileInfo(first).fileName(), QStringLiteral("report.tar.gz"));
    QCOMPARE(QFileInfo(second).fileName(), QStringLiteral("report (1).tar.gz"));
    QCOMPARE(QFileInfo(third).fileName(), QStringLiteral("report (2).tar.gz"));
    // Read after all three writes, so it shows that the later ones left the first file's content
    // alone.
    QCOMPARE(readAll(first), QByteArray("one"));
    QCOMPARE(readAll(third), QByteArray("three"));
}

void TestDownloadManager::baseNames_data()
{
    QTest::addColumn<QString>("name");
    // An empty value means that nothing usable is left of the name and a made-up one starting with
    // "download_" is expected.
    QTest::addColumn<QString>("safe");
    QTest::newRow("plain") << "report.xlsx" << "report.xlsx";
    QTest::newRow("slash and colon") << "a/b:c.pdf" << "a_b_c.pdf";
    // Only the slashes are replaced. The dots may stay, because without a separator they no longer
    // lead out of the folder.
    QTest::newRow("traversal") << "../../etc/passwd" << ".._.._etc_passwd";
    QTest::newRow("backslash") << "..\\x.csv" << ".._x.csv";
    QTest::newRow("control") << QStringLiteral("a\nb.txt") << "a_b.txt";
    QTest::newRow("spaces") << "   " << "";
    QTest::newRow("dot dot") << ".." << "";
    // The mark makes the text after it display backwards, so "fdp.exe" would be shown as "exe.pdf"
    // and pass for a PDF. It is removed and not replaced by an underscore.
    QTest::newRow("right-to-left override") << QStringLiteral("invoice\u202Efdp.exe") << "invoicefdp.exe";
    QTest::newRow("isolates") << QStringLiteral("\u2066a\u2069\u2067b\u2068.pdf") << "ab.pdf";
    QTest::newRow("Persian name kept") << QStringLiteral("\u06AF\u0632\u0627\u0631\u0634.pdf")
                                       << QStringLiteral("\u06AF\u0632\u0627\u0631\u0634.pdf");
    // Windows drops dots and spaces at the end of a name, so they are stripped here, in whatever
    // mixture, before they can hide the real ending.
    QTest::newRow("trailing dots and spaces") << "report.exe. . " << "report.exe";
    QTest::newRow("only dots") << "..." << "";
    // Windows reserves these names for devices, in any case and even with an extension, hence
    // "_nul.txt" below. The underscore in front makes them ordinary names.
    QTest::newRow("device") << "CON" << "_CON";
    QTest::newRow("device any case") << "nul.txt" << "_nul.txt";
    QTest::newRow("com port") << "com1.csv" << "_com1.csv";
    QTest::newRow("lpt port") << "LPT9" << "_LPT9";
    QTest::newRow("not a device") << "console.txt" << "console.txt";
    // Only COM with a digit is a port, so the match must not stop at the first three letters.
    QTest::newRow("com without digit") << "COMX.txt" << "COMX.txt";
    // The base is shortened and the ending kept: 195 letters and the 5 characters of ".xlsx" make
    // 200 bytes.
    QTest::newRow("long keeps extension") << QString(300, u'a') + ".xlsx" << QString(195, u'a') + ".xlsx";
    // The letter takes two bytes in UTF-8, so 150 of them are 300 bytes and 100 fill the limit of
    // 200 without splitting a character.
    QTest::newRow("long multibyte") << QString(150, QChar(0x06AF)) << QString(100, QChar(0x06AF));
}

void TestDownloadManager::baseNames()
{
    QFETCH(QString, name);
    QFETCH(QString, safe);
    const QString out = SafeFiles::baseName(name);
    // The limit counts UTF-8 bytes, not characters, and holds for the made-up names too.
    QVERIFY(out.toUtf8().size() <= 200);
    if (safe.isEmpty())
        QVERIFY2(out.startsWith(QLatin1String("download_")), qPrintable(out));
    else
        QCOMPARE(out, safe);
}

void TestDownloadManager::shareFolderRefusesAPlantedLink()
{
    const QString temporary = app->plugins.folders->temporary;
    QVERIFY(QDir().mkpath(temporary));
    const QString elsewhere = QDir(temporary).filePath(QStringLiteral("elsewhere"));
    QVERIFY(QDir().mkpath(elsewhere));
    // The folder the share folder would be, made by someone else first: a link.
    const QString expected = SafeFiles::shareFolder();
    QVERIFY(!expected.isEmpty());
    // Cleared away so that the link can be made under exactly this name.
    QVERIFY(QDir(expected).removeRecursively());
    QVERIFY(QFile::link(elsewhere, expected));
    // An empty path is the refusal. The link is neither followed nor replaced.
    QVERIFY(SafeFiles::shareFolder().isEmpty());
    QVERIFY(SafeFiles::writeForSharing(QStringLiteral("a.png"), "png").isEmpty());
    // Nothing was written through the link into the folder it points to.
    QVERIFY(QDir(elsewhere).isEmpty());

    // A loose folder of ours is tightened to the owner alone.
    QVERIFY(QFile::remove(expected));
    QVERIFY(QDir().mkdir(expected));
    // In Qt's flags 0x7755 gives owner and user everything, and group and others read and execute.
    // Those last two sets are what the mask 0x0077 checks below.
    QVERIFY(QFile::setPermissions(expected, QFileDevice::Permissions(0x7755)));
    // The same path comes back: a real folder is taken over and repaired, whereas the link was
    // turned down.
    QCOMPARE(SafeFiles::shareFolder(), expected);
    QCOMPARE(QFileInfo(expected).permissions() & 0x0077, QFileDevice::Permissions());
}

void TestDownloadManager::slowDownloadShowsProgress()
{
    QWidget root;
    root.resize(900, 700);
    // Installed before the download starts, so the strip is there to follow it from the beginning.
    DownloadProgressStrip *strip = DownloadProgressStrip::install(&root);
    root.show();
    QVERIFY(strip);
    app->server.setRoute("GET", api(QStringLiteral("/exports/slow")), FakeReply::raw("slow", 200));
    // Must be in place before the task starts; it keeps the reply back until release(), so the
    // download stays unfinished as long as the test needs.
    FakeHold slow = app->server.hold("GET", api(QStringLiteral("/exports/slow")));
    bool done = false;
    // The lambda captures by reference and its coroutine suspends, so task, done and the other
    // locals have to outlive the run. Path and name are named locals, so no temporary has to
    // survive the co_await.
    auto task = [&]() -> QCoro::Task<void> {
        const QString path = QStringLiteral("/exports/slow");
        const QString name = QStringLiteral("slow_report");
        co_await DownloadManager::downloadGetBlob(path, name);
        done = true;
    };
    // A QCoro task begins to run when it is called, which is why the download is already listed on
    // the next check without a turn of the event loop.
    auto running = task();
    // Not for the first moment: short downloads never flash it.
    QCOMPARE(DownloadActivity::instance()->running().size(), 1);
    QVERIFY(!strip->isVisible());
    // The strip comes up by itself after a short delay, while the reply is still held.
    QTRY_VERIFY_WITH_TIMEOUT(strip->isVisible(), 1400);
    QVERIFY(strip->text().contains(QLatin1String("slow_report")));
    // No length announced yet: an indeterminate bar.
    QCOMPARE(strip->bar()->maximum(), 0);
    // Makes sure that the request has reached the server and is being held before it is let go;
    // done is still false at that point.
    QTRY_COMPARE(slow.caught(), 1);
    QVERIFY(!done);
    slow.release();
    QTRY_VERIFY_WITH_TIMEOUT(done, 5000);
    // The strip must be gone by the time the awaiting code has carried on, with no further wait.
    QVERIFY(!strip->isVisible());
}

// The full application is needed here because the progress test shows real widgets.
QTEST_MAIN(TestDownloadManager)
#include "tst_download_manager.moc"
