#pragma once

// What the report page tests share, beyond the debtors pages' harness: no
// permission or profile kept from the case before, the profile's base
// currency, the permission level of every action, waiting for a report page
// to settle, its filter sheet, and what it printed and shared.

#include "../debtors/debtors_harness.h"

#include "core/container/get_it.h"
#include "core/permissions/permission_service.h"
#include "permission_table.h"
#include "presentation/shared/fields/filter_toolbar.h"
#include "presentation/shared/fields/show_button.h"
#include "presentation/shared/report/report_frame.h"
#include "presentation/widgets/list/record_list_area.h"

#include <QFileInfo>
#include <QJsonDocument>
#include <QPushButton>

#include <functional>
#include <optional>

struct ReportsHarness : DebtorsHarness
{
    void reset()
    {
        DebtorsHarness::reset();
        getIt.get<PermissionService>()->clear();
    }

    // The currencies served, by id and symbol.
    void setCurrencies(const QList<QPair<int, QString>> &currencies)
    {
        QJsonArray rows;
        for (const auto &[id, symbol] : currencies)
            rows.append(QJsonObject{{"id", id}, {"symbol", symbol}});
        app->server.setRoute("GET", api("/currencies"), FakeReply::json(rows));
    }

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

    // Every known key at level; a key no permission table names fails the test.
    static void setLevel(int level) { PermissionTable::all(level).install(); }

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

    // The report page of type P shown now, if any.
    template<typename P>
    static P *current()
    {
        return qobject_cast<P *>(Router::instance().currentPage());
    }

    // Waits until the shown page of type P has no load running.
    template<typename P>
    [[nodiscard]] static bool waitIdle()
    {
        return QTest::qWaitFor([] {
            P *page = current<P>();
            return page && page->controller() && !page->controller()->loading();
        });
    }

    // Presses the frame's filter box; its sheet once shown, else none.
    static QWidget *openFilterSheet(ReportFrame *frame)
    {
        FilterToolbar *toolbar = frame->toolbar();
        QTest::mouseClick(toolbar->filterBox(), Qt::LeftButton);
        if (!QTest::qWaitFor([toolbar] { return toolbar->sheet() && toolbar->sheet()->isVisible(); }))
            return nullptr;
        return toolbar->sheet();
    }

    // Presses Show in the frame's filter sheet.
    static void pressSheetShow(ReportFrame *frame)
    {
        QTest::mouseClick(frame->toolbar()->sheetShowButton()->button(), Qt::LeftButton);
    }

    // The name of the first file handed to the share sheet.
    QString sharedFileName() const
    {
        const auto &calls = app->plugins.shareSheet->calls;
        return calls.isEmpty() ? QString() : QFileInfo(calls.first().paths.value(0)).fileName();
    }

    // The body the last print posted to the server.
    QJsonObject lastPrint() const
    {
        const QList<RecordedRequest> sent = app->server.requests("POST", api("/reports/render-tabular"));
        return sent.isEmpty() ? QJsonObject() : sent.last().json().toObject();
    }
};

// One report page's tests: its route opened, the page shown with its
// controller, its filter sheet and its action chips.
template<typename P>
struct ReportPageHarness : ReportsHarness
{
    QString route;

    explicit ReportPageHarness(QString routeName)
        : route(std::move(routeName))
    {
    }

    P *open() { return openReport<P>(route); }
    static P *page() { return current<P>(); }
    static auto *controller() { return page() ? page()->controller() : nullptr; }
    [[nodiscard]] static bool waitIdle() { return ReportsHarness::waitIdle<P>(); }
    static QWidget *openFilterSheet() { return ReportsHarness::openFilterSheet(page()->frame()); }
    static void pressSheetShow() { ReportsHarness::pressSheetShow(page()->frame()); }
    // Presses the toolbar's action chip of that id.
    static void pressChip(const QString &id) { QTest::mouseClick(page()->chip(id)->button(), Qt::LeftButton); }

    // The page opened on a failed load: the server's message shows under the
    // list and in no snack bar; Retry, with `answer` served at path from then
    // on, loads again until loaded() holds. A caller checks
    // QTest::currentTestFailed() after it.
    void checkLoadErrorThenRetry(const QString &message, const QString &path, const FakeReply &answer,
                                 const std::function<bool()> &loaded)
    {
        RecordListArea *list = page()->listArea();
        QCOMPARE(controller()->error(), message);
        QTRY_VERIFY(list->errorLabel()->isVisible());
        QCOMPARE(list->errorLabel()->text(), controller()->errorBody());
        QVERIFY(snacks().isEmpty());
        app->server.setRoute("GET", path, answer);
        QTest::mouseClick(list->retryButton(), Qt::LeftButton);
        QTRY_VERIFY(loaded());
        QVERIFY(controller()->error().isEmpty());
    }
};
