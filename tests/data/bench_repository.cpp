// Per-request overhead of SystemRepository.get against a bare QNetworkAccessManager get,
// both on loopback against the fake server in a process of its own (this program
// started again with --server), so the server's work does not count on either
// side. Within a block the two sides take turns request by request; the ratio
// is the median of the blocks' ratios, so a drift in the machine's speed cancels
// out.
//
//   bench_repository [rounds] [blocks]
//   bench_repository --only bare|repository [requests]
//       one side alone, no timing: under callgrind, the instructions of two
//       runs with different counts give the cost of one request.
#include "api_path.h"
#include "domain/repository/system_repository.h"
#include "test_app.h"

#include <QCoroNetworkReply>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {
// The server side: answers the rows route until it is ended.
int runServer(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    FakeServer server;
    if (!server.listenLocal())
        return 1;
    QJsonArray rows;
    for (int i = 0; i < 20; ++i)
        rows.append(QJsonObject{{"id", i}, {"name", QStringLiteral("row %1").arg(i)}, {"amount", 12.5 * i}});
    server.setRoute("GET", api("/rows"), FakeReply::json(QJsonObject{{"data", rows}}));
    std::printf("PORT %d\n", int(server.port()));
    std::fflush(stdout);
    return app.exec();
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}
} // namespace

int main(int argc, char *argv[])
{
    if (argc > 1 && qstrcmp(argv[1], "--server") == 0)
        return runServer(argc, argv);

    QCoreApplication qapp(argc, argv);
    const bool only = argc > 2 && qstrcmp(argv[1], "--only") == 0;
    const bool onlyBare = only && qstrcmp(argv[2], "bare") == 0;
    const int onlyCount = only && argc > 3 ? std::max(1, QByteArray(argv[3]).toInt()) : 1000;
    const int rounds = !only && argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 4000;
    const int blocks = !only && argc > 2 ? std::max(1, QByteArray(argv[2]).toInt()) : 20;
    const int perBlock = std::max(1, rounds / blocks);

    QProcess serverProcess;
    serverProcess.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--server")});
    QByteArray announced;
    while (!announced.contains('\n') && serverProcess.waitForReadyRead(10000))
        announced += serverProcess.readAllStandardOutput();
    if (!announced.startsWith("PORT ")) {
        std::fprintf(stderr, "the fake server did not start\n");
        return 1;
    }
    const QString base = QStringLiteral("http://127.0.0.1:%1").arg(announced.mid(5).trimmed().toInt());

    TestApp app;
    TestApp::run(app.session()->saveSession(QStringLiteral("A1"), base + api(""), QStringLiteral("R1"),
                                            SessionUser{7, QStringLiteral("ali"), {}, 3}));
    auto repo = getIt.get<SystemRepository>();
    QNetworkAccessManager nam;
    const QUrl url(base + api("/rows"));

    const QString path = QStringLiteral("/rows");
    auto bareOne = [&]() -> QCoro::Task<void> {
        QNetworkRequest request(url);
        request.setRawHeader("Authorization", "Bearer A1");
        std::unique_ptr<QNetworkReply> reply(nam.get(request));
        co_await reply.get();
        const QByteArray body = reply->readAll();
        Q_UNUSED(body);
    };
    auto repositoryOne = [&]() -> QCoro::Task<void> {
        QCoro::Task<ApiResult<QVariant>> task = repo->get(path);
        const ApiResult<QVariant> result = co_await std::move(task);
        Q_UNUSED(result);
        // Anything the request let go with deleteLater is deleted here, so
        // its cost is not counted in the next request, which may be bare.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    // One block: the two sides take turns request by request, each going
    // first in every other pair, so a change in the machine's speed meets
    // both alike. Nanoseconds per side.
    auto block = [&](int count) -> QCoro::Task<std::pair<qint64, qint64>> {
        qint64 bareNs = 0;
        qint64 repoNs = 0;
        QElapsedTimer t;
        for (int i = 0; i < count; ++i) {
            for (int turn = 0; turn < 2; ++turn) {
                const bool bareTurn = (turn == 0) == (i % 2 == 0);
                t.start();
                if (bareTurn) {
                    QCoro::Task<void> request = bareOne();
                    co_await std::move(request);
                    bareNs += t.nsecsElapsed();
                } else {
                    QCoro::Task<void> request = repositoryOne();
                    co_await std::move(request);
                    repoNs += t.nsecsElapsed();
                }
            }
        }
        co_return std::pair<qint64, qint64>(bareNs, repoNs);
    };
    if (only) {
        auto side = [&]() -> QCoro::Task<void> {
            for (int i = 0; i < onlyCount; ++i) {
                QCoro::Task<void> request = onlyBare ? bareOne() : repositoryOne();
                co_await std::move(request);
            }
        };
        QCoro::waitFor(side());
        serverProcess.kill();
        serverProcess.waitForFinished();
        std::printf("%d requests, %s only\n", onlyCount, onlyBare ? "bare" : "repository");
        return 0;
    }
    // Warm both paths (connections, parsers), then measure.
    QCoro::waitFor(block(perBlock));
    std::vector<double> bareUs, repoUs, ratios;
    for (int b = 0; b < blocks; ++b) {
        const auto [bareTotal, repoTotal] = QCoro::waitFor(block(perBlock));
        const double bareNs = double(bareTotal) / perBlock;
        const double repoNs = double(repoTotal) / perBlock;
        bareUs.push_back(bareNs / 1000.0);
        repoUs.push_back(repoNs / 1000.0);
        ratios.push_back(repoNs / bareNs);
    }
    serverProcess.kill();
    serverProcess.waitForFinished();

    std::printf("%d blocks of %d requests each side, the fake server in its own process\n", blocks, perBlock);
    std::printf("bare QNetworkAccessManager get: %.1f us/request (median)\n", median(bareUs));
    std::printf("SystemRepository.get:           %.1f us/request (median)\n", median(repoUs));
    std::printf("ratio: %.2f (median of the blocks' ratios; goal <= 1.10)\n", median(ratios));
    return 0;
}
