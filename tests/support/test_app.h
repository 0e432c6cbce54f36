#pragma once

// A filled container over fake plug-ins and a loopback fake server, for tests
// of the App core. Header-only: the support library does not link the App.

#include "api_path.h"
#include "core/container/get_it.h"
#include "core/network/http_client.h"
#include "core/session/session_store.h"
#include "di/injection.h"
#include "dialog_answer.h"
#include "event_barrier.h"
#include "fake_plugins.h"
#include "fake_server.h"
#include "plugin_registry.h"

#include <QCoro/QCoroTask>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QTest>
#include <QTimer>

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

// Runs a task to its end in a nested event loop, as QCoro::waitFor does, but
// gives up at a deadline: a task stuck on a dialog nobody answers then fails
// the test, naming the call that waited, instead of hanging the run. Open
// modal dialogs are closed at the deadline so their exec() returns.
namespace task_wait {

// What TestApp::run allows a task unless told otherwise.
inline constexpr std::chrono::milliseconds kDeadline{20000};
// After the deadline, how long the task gets to wind up once its dialogs closed.
inline constexpr std::chrono::milliseconds kWindUp{2000};

template<typename T>
struct Outcome
{
    bool done = false;
    std::conditional_t<std::is_void_v<T>, bool, std::optional<T>> value{};
    QPointer<QEventLoop> loop;
};

template<typename T>
QCoro::Task<void> drive(QCoro::Task<T> task, std::shared_ptr<Outcome<T>> outcome)
{
    if constexpr (std::is_void_v<T>) {
        co_await task;
    } else {
        T value = co_await task;
        outcome->value.emplace(std::move(value));
    }
    outcome->done = true;
    if (outcome->loop)
        outcome->loop->quit();
}

// Watches a task for `limit`: when the limit is reached first, closes the
// open modal dialogs (adding what it closed to `closed`) and ends the spin.
// Tasks start eagerly: a dialog the task opens before its first suspension
// runs before TestApp::run is entered, so only dialogs after it are covered.
template<typename T>
class Watch
{
public:
    Watch(Outcome<T> &outcome, std::chrono::milliseconds limit, QStringList &closed) : m_outcome(outcome)
    {
        m_timer.setSingleShot(true);
        QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this, &closed] {
            m_late = true;
            closed << dialog_answer::closeModals();
            if (m_outcome.loop)
                m_outcome.loop->quit();
        });
        m_timer.start(limit);
    }
    // Spins until the task is done or the limit is reached; true when it was done in time.
    bool spin()
    {
        if (!m_outcome.done && !m_late) {
            QEventLoop loop;
            m_outcome.loop = &loop;
            loop.exec();
            m_outcome.loop = nullptr;
        }
        return m_outcome.done && !m_late;
    }

private:
    Outcome<T> &m_outcome;
    QTimer m_timer;
    bool m_late = false;
};

template<typename T>
T run(QCoro::Task<T> task, std::chrono::milliseconds deadline, const std::source_location &where)
{
    auto outcome = std::make_shared<Outcome<T>>();
    QStringList closed;
    bool inTime = false;
    {
        Watch<T> watch(*outcome, deadline, closed);
        // The driver is eager; a task that never ends leaves it detached,
        // with the outcome kept alive by it.
        QCoro::Task<void> driver = drive(std::move(task), outcome);
        inTime = watch.spin();
    }
    if (!inTime) {
        Watch<T> windUp(*outcome, kWindUp, closed);
        const bool ended = windUp.spin() || outcome->done;
        const QString message =
            QStringLiteral("TestApp::run: the task awaited in %1 (line %2) did not end within %3 ms%4; %5")
                .arg(QLatin1String(where.function_name()))
                .arg(where.line())
                .arg(deadline.count())
                .arg(closed.isEmpty() ? QString()
                                      : QStringLiteral(", closed %1").arg(closed.join(QStringLiteral(", "))))
                .arg(ended ? QStringLiteral("it ended after that") : QStringLiteral("it is still waiting"));
        QTest::qFail(qPrintable(message), where.file_name(), int(where.line()));
    }
    if constexpr (!std::is_void_v<T>)
        return outcome->value ? std::move(*outcome->value) : T{};
}

} // namespace task_wait

struct TestApp
{
    FakeServer server;
    FakePlugins plugins;
    PluginRegistry registry;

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

