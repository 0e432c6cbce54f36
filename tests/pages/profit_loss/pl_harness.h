#pragma once

// What the profit and loss page tests share: the app's routes in a window
// over the fake server (narrow enough for cards), English numbers, the snack
// bars and the share sheet recorded, and the current period served. The
// report pages' harness adds the currencies and the printed tables.

#include "core/calendar/calendar_prefs.h"
#include "page_harness.h"
#include "presentation/shared/report/report_kit.h"
#include "utils/current_period_cache.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

struct PlHarness : PageHarness
{
    void start()
    {
        // Narrower than a report's table: the lists show their cards.
        PageHarness::start(QSize(880, 900));
    }

    // Before each case: a signed-in session (branch 3) and the period open.
    void reset(int openPeriod = 7)
    {
        resetSession();
        ReportKit::periodCache().resetForTest();
        app->server.setRoute("GET", api("/periods"),
                             FakeReply::json(QJsonArray{QJsonObject{{"id", openPeriod}, {"status", 0}}}));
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
