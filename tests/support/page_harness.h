#pragma once

// What the page harnesses build on: the app's routes in a window over the
// fake server, English numbers, a signed-in session each case, and the snack
// bars, shares and queries a test reads back. Header-only, as test_app.h.

#include "app_routes.h"
#include "core/navigation/controller_registry.h"
#include "core/navigation/router.h"
#include "l10n/localization_scope.h"
#include "presentation/widgets/overlays/snack_bar_host.h"
#include "presentation/widgets/page/permission_gate.h"
#include "presentation/widgets/utils.h"
#include "sheet_test_helpers.h"
#include "test_app.h"

#include <QGuiApplication>
#include <QLocale>
#include <QSignalSpy>
#include <QUrlQuery>

#include <memory>

struct PageHarness
{
    std::unique_ptr<TestApp> app;
    QWidget root;
    std::unique_ptr<QSignalSpy> snackSpy;

    void start(QSize size)
    {
        QLocale::setDefault(QLocale(QStringLiteral("en_US")));
        app = std::make_unique<TestApp>();
        attachAppRoutes(root, size);
        root.show();
        Utils::installSnackBarHost(&root);
    }

    // A fresh fake server and a signed-in session (branch 3); the sheets,
    // pages, permission lookup, kit's state, shares and snack bars of the
    // case before forgotten.
    void resetSession()
    {
        sheet_test::closeAll();
        Router::instance().clear();
        PermissionGate::setLevelLookup({});
        app->server.reset();
        app->signIn();
        Utils::resetForTest();
        app->plugins.shareSheet->calls.clear();
        snackSpy = std::make_unique<QSignalSpy>(SnackBarHost::instance(), &SnackBarHost::shown);
    }

    // After each case: no sheet, page, controller or permission lookup left,
    // English left to right again.
    void tidy()
    {
        sheet_test::closeAll();
        PermissionGate::setLevelLookup({});
        Router::instance().clear();
        ControllerRegistry::instance().releaseAll();
        LocalizationScope::instance()->setLocale(QStringLiteral("en"));
        QGuiApplication::setLayoutDirection(Qt::LeftToRight);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void finish()
    {
        Router::instance().clear();
        ControllerRegistry::instance().releaseAll();
        app.reset();
    }

    QStringList snacks() const
    {
        QStringList out;
        for (const QList<QVariant> &call : *snackSpy)
            out << call.first().toString();
        return out;
    }

    // The query of the last GET of path (below the API base).
    QUrlQuery lastQuery(const QString &path) const
    {
        const QList<RecordedRequest> sent = app->server.requests("GET", api(path));
        return sent.isEmpty() ? QUrlQuery() : sent.last().query;
    }
};
