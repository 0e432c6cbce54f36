/*
 * Sets up a test application with the app's routes in one root window and gives each test known
 * server answers. start() comes first, since reset() works on the application it creates; reset()
 * then drops pages, controllers and routes and installs the defaults again, and tearDown() closes
 * everything. The report handler reads the body and status fields when a request arrives, so a
 * test can change them after reset() and the next request sees the change. Static builders shape
 * the report JSON, and snacks() reads the messages collected since the last reset().
 */
#pragma once

// The currency balance against the fake server: the period, the currencies,
// both subsidiary-ledger reports and the default rates.

#include "app_routes.h"
#include "core/container/get_it.h"
#include "core/navigation/controller_registry.h"
#include "core/navigation/router.h"
#include "core/permissions/permission_service.h"
#include "presentation/shared/customers/customers_scope.h"
#include "presentation/widgets/overlays/snack_bar_host.h"
#include "presentation/widgets/utils.h"
#include "test_app.h"
#include "utils/current_period_cache.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QSignalSpy>

#include <optional>

struct TomanBalanceHarness
{
    static constexpr const char *kDetail = "/api/v1/reports/ledgers/subsidiaries/detail";

    std::unique_ptr<TestApp> app;
    // A widget held by value, so a QApplication must exist before the harness is constructed.
    QWidget root;
    std::unique_ptr<QSignalSpy> snackSpy;

    // What each report answers; a status other than 200 fails it.
    QJsonValue customersBody = QJsonArray{};
    int customersStatus = 200;
    QJsonValue banksBody = QJsonArray{};
    int banksStatus = 200;

    void start()
    {
        app = std::make_unique<TestApp>();
        attachAppRoutes(root, QSize(1000, 900));
        Utils::installSnackBarHost(&root);
        root.show();
    }

    void reset()
    {
        // Pages and controllers of the previous test go before the server loses its routes, so
        // none of them is left to ask for an answer.
        Router::instance().clear();
        ControllerRegistry::instance().releaseAll();
        app->server.reset();
        app->signIn();
        Utils::resetForTest();
        CustomersScope::periodCache().resetForTest();
        app->plugins.shareSheet->calls.clear();
        // Follows signIn(), so a profile set by signing in is removed and a test starts without a
        // base currency.
        setBaseCurrency(std::nullopt);
        customersBody = QJsonArray{};
        customersStatus = 200;
        banksBody = QJsonArray{};
        banksStatus = 200;
        FakeServer &s = app->server;
        s.setRoute("GET", "/api/v1/periods",
                   FakeReply::json(QJsonArray{QJsonObject{{"id", 4}, {"status", 1}},
                                              QJsonObject{{"id", 9}, {"status", 0}}}));
        setCurrencies({{1, "USD"}, {2, "TMN"}, {3, "EUR"}});
        setRates(QJsonArray{});
        // Captures this, so the harness has to stay in place while the server can still be asked.
        // Paths other than kDetail return nullopt.
        s.setHandler([this](const RecordedRequest &request) -> std::optional<FakeReply> {
            if (request.path != QLatin1String(kDetail))
                return std::nullopt;
            // Both reports share one path and differ in ledgerId: 32 selects the customers'
            // answer, and any other value, or none, the banks'.
            const bool customers = request.query.queryItemValue(QStringLiteral("ledgerId")) == QLatin1String("32");
            const int status = customers ? customersStatus : banksStatus;
            if (status != 200)
                return FakeReply::json(QJsonObject{{"message", customers ? "customers down" : "banks down"}}, status);
            return FakeReply::json(customers ? customersBody : banksBody);
        });
        // A new spy for each reset, so snacks() starts empty.
        snackSpy = std::make_unique<QSignalSpy>(SnackBarHost::instance(), &SnackBarHost::shown);
    }

    void tearDown()
    {
        // Pages, controllers and the spy are dropped while the application they work with still
        // exists.
        Router::instance().clear();
        ControllerRegistry::instance().releaseAll();
        snackSpy.reset();
        app.reset();
    }

    void setCurrencies(const QList<QPair<int, QString>> &currencies)
    {
        QJsonArray rows;
        for (const auto &[id, symbol] : currencies)
            rows.append(QJsonObject{{"id", id}, {"symbol", symbol}});
        app->server.setRoute("GET", "/api/v1/currencies", FakeReply::json(rows));
    }

    void setRates(const QJsonArray &rows) { app->server.setRoute("GET", "/api/v1/default-rates", FakeReply::json(rows)); }

    static void setBaseCurrency(std::optional<qint64> id)
    {
        const std::shared_ptr<PermissionService> permissions = getIt.get<PermissionService>();
        // Without an id the whole profile goes, not just its currency. With one, the profile is
        // replaced by a new one whose symbol is IRT whatever the id.
        if (!id) {
            permissions->profile.reset();
            return;
        }
        UserProfileDto profile;
        profile.baseCurrency = QVariantMap{{"id", *id}, {"symbol", "IRT"}};
        permissions->profile = profile;
    }

    // An account of a report with its balances by currency id.
    static QJsonObject account(const QJsonValue &aid, const QString &name, const QList<QPair<int, QJsonValue>> &balances)
    {
        QJsonArray currencies;
        for (const auto &[currency, balance] : balances)
            currencies.append(QJsonObject{{"currencyId", currency}, {"balance", balance}});
        QJsonObject row{{"aid", aid}, {"currencies", currencies}};
        // An empty name leaves detailName out altogether, which lets a test pose an account that
        // has no name.
        if (!name.isEmpty())
            row.insert("detailName", name);
        return row;
    }

    // The cash-box and bank report: one group per subsidiary.
    static QJsonArray groups(const QList<QPair<QJsonValue, QJsonArray>> &bySubsidiary)
    {
        QJsonArray out;
        for (const auto &[subsidiary, details] : bySubsidiary)
            out.append(QJsonObject{{"subsidiaryId", subsidiary}, {"details", details}});
        return out;
    }

    QStringList snacks() const
    {
        QStringList out;
        for (const QList<QVariant> &call : *snackSpy)
            out << call.first().toString();
        return out;
    }
};
