/*
 * Keeps one fake app and one window for a whole test class and puts the state that tests share
 * back to a known start between tests. start() runs once, reset() before a test, cleanup() after
 * it and tearDown() at the end. The router, controllers, permission lookup and period cache
 * outlive a test, so what one test leaves there would reach the next. After reset() a test changes
 * levels or server routes, opens a page through the router and reads back requests, snack bars and
 * shares.
 */
#pragma once

// The customer pages against the fake server: a signed-in session, the
// period, the currencies, permission levels by resource and action, and the
// snack bars and shares a test reads back.

#include "app_routes.h"
#include "core/navigation/controller_registry.h"
#include "core/navigation/router.h"
#include "presentation/shared/customers/customers_scope.h"
#include "presentation/widgets/list/record_list_area.h"
#include "presentation/widgets/overlays/snack_bar_host.h"
#include "presentation/widgets/page/permission_gate.h"
#include "presentation/widgets/utils.h"
#include "sheet_test_helpers.h"
#include "test_app.h"
#include "utils/current_period_cache.h"

#include <QAbstractItemView>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QListView>
#include <QSignalSpy>

struct CustomersHarness
{
    std::unique_ptr<TestApp> app;
    QWidget root;
    std::unique_ptr<QSignalSpy> snackSpy;
    // "resource/action" -> level; anything else 0.
    QHash<QString, int> levels;

    void start()
    {
        app = std::make_unique<TestApp>();
        // Narrower than a register's table: the lists show their cards.
        attachAppRoutes(root, QSize(880, 900));
        Utils::installSnackBarHost(&root);
        root.show();
    }

    void reset()
    {
        // Sheets go first, then pages, then controllers, so that nothing on screen outlives what
        // it works with.
        sheet_test::closeAll();
        Router::instance().clear();
        ControllerRegistry::instance().releaseAll();
        app->server.reset();
        app->signIn();
        Utils::resetForTest();
        CustomersScope::periodCache().resetForTest();
        app->plugins.shareSheet->calls.clear();
        levels.clear();
        // The lookup reads levels at the moment of asking, so a test can take a right away while
        // its page is open. It holds this harness, hence the empty lookup set in cleanup().
        PermissionGate::setLevelLookup([this](const QString &resource, const QString &action) {
            return levels.value(resource + QLatin1Char('/') + action, 0);
        });
        // Period 9, the one with status 0, is the one the list tests expect in their requests.
        app->server.setRoute("GET", api("/periods"),
                             FakeReply::json(QJsonArray{QJsonObject{{"id", 4}, {"status", 1}},
                                                        QJsonObject{{"id", 9}, {"status", 0}}}));
        setCurrencies({{1, "USD"}, {2, "EUR"}, {3, "AED"}});
        // Made last, so that the spy starts empty for the test.
        snackSpy = std::make_unique<QSignalSpy>(SnackBarHost::instance(), &SnackBarHost::shown);
    }

    void cleanup()
    {
        sheet_test::closeAll();
        Router::instance().clear();
        ControllerRegistry::instance().releaseAll();
        PermissionGate::setLevelLookup({});
    }

    void tearDown()
    {
        cleanup();
        snackSpy.reset();
        app.reset();
    }

    void setCurrencies(const QList<QPair<int, QString>> &currencies)
    {
        QJsonArray rows;
        for (const auto &[id, symbol] : currencies)
            rows.append(QJsonObject{{"id", id}, {"symbol", symbol}});
        app->server.setRoute("GET", api("/currencies"), FakeReply::json(rows));
    }

    QStringList snacks() const
    {
        QStringList out;
        for (const QList<QVariant> &call : *snackSpy)
            out << call.first().toString();
        return out;
    }

    // Presses a card's button as a user does.
    static void pressCardButton(RecordListArea *area, int row, const QString &id)
    {
        // A row outside the viewport could not be clicked at its rectangle, so it is scrolled in
        // before the rectangle is read.
        area->view()->scrollTo(area->view()->model()->index(row, 0));
        const QRect rect = area->buttonRect(row, id);
        QTest::mouseClick(area->view()->viewport(), Qt::LeftButton, {}, rect.center());
    }
};
