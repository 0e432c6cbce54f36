#pragma once

// The bank register tests' window: the register harness (English, clock at
// 2024-05-10), the voucher forms the registers open recorded by name and
// arguments, and the lookups every register loads served.

#include "core/navigation/router.h"
#include "presentation/pages/banks/banks_routes.h"
#include "presentation/widgets/list/server_list_model.h"
#include "register_harness.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>

struct BankRegisterFixture
{
    VoucherBarHarness h;
    QStringList opened;
    QList<QVariantMap> openedArgs;

    // The form routes answer with a bare page that records its opening.
    void start(const QStringList &formRoutes)
    {
        register_test::start(h);
        Router::instance().attach(&h.root);
        QList<RouteEntry> routes;
        for (const RouteEntry &entry : BanksRoutes::entries()) {
            if (!formRoutes.contains(entry.name))
                routes << entry;
        }
        routes << RouteEntry{QStringLiteral("/base"), []() -> QWidget * { return new QWidget; }};
        for (const QString &name : formRoutes) {
            routes << RouteEntry{name, [this, name]() -> QWidget * {
                                     opened << name;
                                     openedArgs << Router::instance().arguments();
                                     return new QWidget;
                                 }};
        }
        Router::instance().setRoutes(routes);
    }

    void reset()
    {
        h.reset();
        opened.clear();
        openedArgs.clear();
        FakeServer &server = h.app->server;
        server.setRoute("GET", api("/customers"),
                        FakeReply::json(QJsonArray{QJsonObject{{"aid", 501}, {"name", "Ali"}, {"detailId", "C1"}},
                                                   QJsonObject{{"id", 502}, {"detailName", "Sara"}, {"code", "C2"}},
                                                   QJsonObject{{"name", "No id"}}}));
        server.setRoute("GET", api("/currencies"),
                        FakeReply::json(QJsonArray{QJsonObject{{"id", 1}, {"symbol", "USD"}},
                                                   QJsonObject{{"id", 2}, {"symbol", "EUR"}}}));
        server.setRoute("GET", api("/banks"),
                        FakeReply::json(QJsonArray{
                            QJsonObject{{"id", 1}, {"aid", 54}, {"name", "Kabul Bank"}, {"accountNumber", "0042"}, {"currency", 1}},
                            QJsonObject{{"id", 2}, {"aid", 55}, {"accountNumber", "0043"}, {"currency", 0}}}));
        Router::instance().offAllNamed(QStringLiteral("/base"));
    }

    // Opens a register by its route and waits for its first search.
    template<typename Page>
    Page *open(const QString &route)
    {
        if (!Router::instance().toNamed(route))
            return nullptr;
        auto *page = qobject_cast<Page *>(Router::instance().currentPage());
        if (!page)
            return nullptr;
        // Until the first search answered (a register may show its list while its pickers load).
        const bool ready = QTest::qWaitFor([page] {
            const auto *c = page->controller();
            return !c->loading() && !c->searching() && c->list()->state() != ServerListModel::State::idle;
        });
        return ready ? page : nullptr;
    }

    void tidy() { register_test::tidy(); }
    void finish()
    {
        Router::instance().setRoutes({});
        register_test::finish(h);
    }

    QJsonObject lastBody(const QString &path) const
    {
        const QList<RecordedRequest> sent = h.app->server.requests("POST", api(path));
        return sent.isEmpty() ? QJsonObject() : sent.last().json().toObject();
    }
};
