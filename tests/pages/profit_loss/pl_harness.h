#pragma once

// What the profit and loss page tests share: the app's routes in a window
// over the fake server (narrow enough for cards), English numbers, the snack
// bars and the share sheet recorded, and the current period served. The
// report pages' harness adds the currencies and the printed tables.

#include "app_routes.h"
#include "core/calendar/calendar_prefs.h"
#include "core/navigation/controller_registry.h"
#include "core/navigation/router.h"
#include "l10n/localization_scope.h"
#include "presentation/shared/profit_loss/pl_scope.h"
#include "presentation/widgets/overlays/snack_bar_host.h"
#include "presentation/widgets/page/permission_gate.h"
#include "presentation/widgets/utils.h"
#include "sheet_test_helpers.h"
#include "test_app.h"
#include "utils/current_period_cache.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QSignalSpy>
#include <QUrlQuery>

#include <algorithm>
#include <memory>

struct PlHarness
{
    std::unique_ptr<TestApp> app;
    QWidget root;
    std::unique_ptr<QSignalSpy> snackSpy;

    void start()
    {
        QLocale::setDefault(QLocale(QStringLiteral("en_US")));
        app = std::make_unique<TestApp>();
        // Narrower than a report's table: the lists show their cards.
        attachAppRoutes(root, QSize(880, 900));
        root.show();
        Utils::installSnackBarHost(&root);
    }

    // Before each case: a signed-in session (branch 3) and the period open.
    void reset(int openPeriod = 7)
    {
        sheet_test::closeAll();
        Router::instance().clear();
        PermissionGate::setLevelLookup({});
        app->server.reset();
        app->signIn();
        Utils::resetForTest();
        PlScope::periodCache().resetForTest();
        app->plugins.shareSheet->calls.clear();
        app->server.setRoute("GET", api("/periods"),
                             FakeReply::json(QJsonArray{QJsonObject{{"id", openPeriod}, {"status", 0}}}));
        snackSpy = std::make_unique<QSignalSpy>(SnackBarHost::instance(), &SnackBarHost::shown);
    }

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
        app.reset();
    }

    // Opens the route and waits for its page of type P to have its first answer.
    template<typename P>
    P *open(const QString &route, const QVariant &arguments = {})
    {
        if (!Router::instance().toNamed(route, arguments))
            return nullptr;
        auto *page = qobject_cast<P *>(Router::instance().currentPage());
        if (!page || !QTest::qWaitFor([page] { return page->controller() && !page->controller()->loading(); }))
            return nullptr;
        QCoreApplication::processEvents();
        return page;
    }

    QStringList snacks() const
    {
        QStringList out;
        for (const QList<QVariant> &call : *snackSpy)
            out << call.first().toString();
        return out;
    }

    QUrlQuery lastQuery(const QString &path) const
    {
        const QList<RecordedRequest> sent = app->server.requests("GET", api(path));
        return sent.isEmpty() ? QUrlQuery() : sent.last().query;
    }

    static QString daysAgo(int days) { return CalendarPrefs::toApiDate(QDate::currentDate().addDays(-days)); }
};

// The profit and loss reports: period 4 open, three currencies and the
// printed tables answered.
struct PlReportsHarness : PlHarness
{
    void reset()
    {
        PlHarness::reset(4);
        app->server.setRoute("GET", api("/currencies"),
                             FakeReply::json(QJsonArray{QJsonObject{{"id", 1}, {"symbol", "USD"}},
                                                        QJsonObject{{"id", 3}, {"symbol", "AED"}},
                                                        QJsonObject{{"id", 7}, {"symbol", "EUR"}}}));
        app->server.setRoute("POST", api("/reports/render-tabular"), FakeReply::raw("<html>table</html>", 200, "text/html"));
    }

    // The query's keys, sorted.
    static QStringList keysOf(const QUrlQuery &query)
    {
        QStringList keys;
        for (const auto &item : query.queryItems())
            keys << item.first;
        std::sort(keys.begin(), keys.end());
        return keys;
    }

    // The body of the last table sent to be printed.
    QJsonObject lastPrint() const
    {
        const QList<RecordedRequest> sent = app->server.requests("POST", api("/reports/render-tabular"));
        return sent.isEmpty() ? QJsonObject() : sent.last().json().toObject();
    }

    static QString today(int minusDays = 0)
    {
        return QDate::currentDate().addDays(-minusDays).toString(Qt::ISODate);
    }
};
