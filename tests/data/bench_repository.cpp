// Per-request overhead of SystemRepository.get against a bare QNetworkAccessManager get,
// both on loopback against the fake server in the same run.
#include "domain/repository/system_repository.h"
#include "test_app.h"

#include <QCoroNetworkReply>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication qapp(argc, argv);
    const int rounds = argc > 1 ? QByteArray(argv[1]).toInt() : 2000;
    TestApp app;
    app.signIn();
    QJsonArray rows;
    for (int i = 0; i < 20; ++i)
        rows.append(QJsonObject{{"id", i}, {"name", QStringLiteral("row %1").arg(i)}, {"amount", 12.5 * i}});
    app.server.setRoute("GET", QStringLiteral("/api/v1/rows"), FakeReply::json(QJsonObject{{"data", rows}}));
    auto repo = getIt.get<SystemRepository>();
    QNetworkAccessManager nam;
    const QUrl url(app.apiBase() + QStringLiteral("/rows"));

    auto bare = [&]() -> QCoro::Task<qint64> {
        QElapsedTimer t;
        t.start();
        for (int i = 0; i < rounds; ++i) {
            QNetworkRequest request(url);
            request.setRawHeader("Authorization", "Bearer A1");
            std::unique_ptr<QNetworkReply> reply(nam.get(request));
            co_await reply.get();
            const QByteArray body = reply->readAll();
            Q_UNUSED(body);
        }
        co_return t.nsecsElapsed();
    };
    auto viaRepository = [&]() -> QCoro::Task<qint64> {
        QElapsedTimer t;
        t.start();
        const QString path = QStringLiteral("/rows");
        for (int i = 0; i < rounds; ++i) {
            const auto result = co_await repo->get(path);
            Q_UNUSED(result);
        }
        co_return t.nsecsElapsed();
    };
    // Warm both paths, then measure alternately.
    QCoro::waitFor(bare());
    QCoro::waitFor(viaRepository());
    const double bareNs = double(QCoro::waitFor(bare())) / rounds;
    const double repoNs = double(QCoro::waitFor(viaRepository())) / rounds;
    std::printf("bare QNetworkAccessManager get: %.1f us/request\n", bareNs / 1000.0);
    std::printf("SystemRepository.get:           %.1f us/request\n", repoNs / 1000.0);
    std::printf("ratio: %.2f\n", repoNs / bareNs);
    return 0;
}
