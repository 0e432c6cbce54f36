#pragma once

// A filled container over fake plug-ins and a loopback fake server, for tests
// of the App core. Header-only: the support library does not link the App.

#include "api_path.h"
#include "core/container/get_it.h"
#include "core/network/api_service.h"
#include "core/network/http_client.h"
#include "core/session/session_store.h"
#include "di/injection.h"
#include "dialog_answer.h"
#include "event_barrier.h"
#include "fake_plugins.h"
#include "fake_server.h"
#include "plugin_registry.h"
#include "task_wait.h"

#include <QCoro/QCoroTask>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <source_location>
#include <type_traits>

// Counts the replies an HTTP client has taken in, by path. Once a reply is
// counted, the code that awaited it has run on to its next wait: a test can
// check that a late answer was dropped without sleeping past it.
class ClientReplyWatch
{
public:
    explicit ClientReplyWatch(QNetworkAccessManager *network)
    {
        Q_ASSERT(network);
        m_connection = QObject::connect(network, &QNetworkAccessManager::finished, network,
                                        [this](QNetworkReply *reply) { m_paths << reply->url().path(); });
    }
    ClientReplyWatch(const ClientReplyWatch &) = delete;
    ClientReplyWatch &operator=(const ClientReplyWatch &) = delete;
    ~ClientReplyWatch() { QObject::disconnect(m_connection); }

    int count(const QString &path) const { return int(m_paths.count(path)); }
    // Waits until `replies` replies for path were taken in, then lets what
    // they queued run.
    [[nodiscard]] bool waitFor(const QString &path, int replies = 1, int timeoutMs = 5000)
    {
        if (!QTest::qWaitFor([&] { return count(path) >= replies; }, timeoutMs))
            return false;
        QCoreApplication::processEvents();
        return true;
    }

private:
    QStringList m_paths;
    QMetaObject::Connection m_connection;
};

struct TestApp
{
    FakeServer server;
    FakePlugins plugins;
    PluginRegistry registry;
    // Fails the test at the deadline on a dialog no wait watches.
    task_wait::ModalWatchdog watchdog;

    TestApp()
    {
        getIt.reset();
        plugins.registerAll(registry);
        if (!server.listenLocal())
            qFatal("fake server could not listen");
        run(configureDependencies(registry));
    }
    ~TestApp() { getIt.reset(); }

    // The API base address of the fake server.
    QString apiBase() const { return server.baseUrl().toString() + api(""); }

    std::shared_ptr<SessionStore> session() { return getIt.get<SessionStore>(); }

    // The network manager of the App's HTTP client, for a ClientReplyWatch.
    static QNetworkAccessManager *network()
    {
        return getIt.get<HttpClient>()->findChild<QNetworkAccessManager *>(QString(), Qt::FindDirectChildrenOnly);
    }

    // Whether a reply of the App's network manager is still running, or a
    // request waits to be sent again.
    static bool requestsInFlight()
    {
        if (getIt.get<ApiService>()->inProgress() > 0)
            return true;
        const QList<QNetworkReply *> replies = network()->findChildren<QNetworkReply *>();
        return std::any_of(replies.cbegin(), replies.cend(), [](QNetworkReply *r) { return r->isRunning(); });
    }

    // Lets the posted work run, then makes a round trip to the fake server
    // through the App's network manager: a request the App sent before has
    // reached the server by the time this returns true.
    [[nodiscard]] bool requestBarrier(int timeoutMs = 5000)
    {
        if (!eventBarrier(timeoutMs))
            return false;
        QNetworkReply *reply = network()->get(QNetworkRequest(server.baseUrl().resolved(QUrl(FakeServer::barrierPath()))));
        const bool answered = QTest::qWaitFor([reply] { return reply->isFinished(); }, timeoutMs)
                              && reply->error() == QNetworkReply::NoError;
        reply->deleteLater();
        return answered;
    }

    // A signed-in session against the fake server.
    void signIn(const QString &access = QStringLiteral("A1"), const QString &refresh = QStringLiteral("R1"))
    {
        run(session()->saveSession(access, apiBase(), refresh, SessionUser{7, QStringLiteral("ali"), {}, 3}));
    }

    // Waits for a task; past the deadline the test fails and the wait ends
    // (see task_wait).
    template<typename T>
    static T run(QCoro::Task<T> task, std::chrono::milliseconds deadline = task_wait::kDeadline,
                 const std::source_location &where = std::source_location::current())
    {
        return task_wait::run(std::move(task), deadline, where);
    }
};

