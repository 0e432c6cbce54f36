#pragma once

// A filled container over fake plug-ins and a loopback fake server, for tests
// of the App core. Header-only: the support library does not link the App.

#include "core/container/get_it.h"
#include "core/session/session_store.h"
#include "di/injection.h"
#include "fake_plugins.h"
#include "fake_server.h"
#include "plugin_registry.h"

#include <QCoro/QCoroTask>
#include <QTest>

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
        QCoro::waitFor(configureDependencies(registry));
    }
    ~TestApp() { getIt.reset(); }

    // The API base address of the fake server.
    QString apiBase() const { return server.baseUrl().toString() + QStringLiteral("/api/v1"); }

    std::shared_ptr<SessionStore> session() { return getIt.get<SessionStore>(); }

    // A signed-in session against the fake server.
    void signIn(const QString &access = QStringLiteral("A1"), const QString &refresh = QStringLiteral("R1"))
    {
        QCoro::waitFor(session()->saveSession(access, apiBase(), refresh, SessionUser{7, QStringLiteral("ali"), {}, 3}));
    }

    template<typename T>
    static T run(QCoro::Task<T> task) { return QCoro::waitFor(std::move(task)); }
};

