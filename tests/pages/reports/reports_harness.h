#pragma once

// What the report page tests share, beyond the debtors pages' harness: the
// profile's base currency, the permission level of every action, and
// waiting for a report page to settle.

#include "../debtors/debtors_harness.h"

#include "core/container/get_it.h"
#include "core/permissions/permission_service.h"

#include <QJsonDocument>

#include <optional>

struct ReportsHarness : DebtorsHarness
{
    // The signed-in profile's base currency; none leaves the profile out.
    void setBaseCurrency(std::optional<QVariantMap> currency)
    {
        const auto permissions = getIt.get<PermissionService>();
        if (!currency) {
            permissions->profile.reset();
            return;
        }
        UserProfileDto profile;
        profile.baseCurrency = *currency;
        permissions->profile = profile;
    }

    static void setLevel(int level)
    {
        PermissionGate::setLevelLookup([level](const QString &, const QString &) { return level; });
    }

    // Opens the route and waits until its page's controller has settled.
    template<typename P>
    P *openReport(const QString &route)
    {
        if (!Router::instance().toNamed(route))
            return nullptr;
        auto *page = qobject_cast<P *>(Router::instance().currentPage());
        if (!page || !QTest::qWaitFor([page] { return page->controller() && settled(page->controller()); }))
            return nullptr;
        QCoreApplication::processEvents();
        return page;
    }

    template<typename C>
    static bool settled(C *controller)
    {
        if constexpr (requires { controller->starting(); })
            return !controller->starting() && !controller->loading();
        else
            return !controller->loading();
    }

    // The body the last print posted to the server.
    QJsonObject lastPrint() const
    {
        const QList<RecordedRequest> sent = app->server.requests("POST", api("/reports/render-tabular"));
        return sent.isEmpty() ? QJsonObject() : sent.last().json().toObject();
    }
};
