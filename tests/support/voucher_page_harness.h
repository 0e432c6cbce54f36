#pragma once

// A voucher page opened through its route over the fake server: a signed-in
// session with no permission held back, USD (3) and EUR (5) served, the snack
// bars and shares recorded, and the frame's Save, number load and print
// driven as a clerk does. Header-only, as test_app.h.

#include "core/container/get_it.h"
#include "core/permissions/permission_service.h"
#include "core/session/logout_navigation.h"
#include "event_barrier.h"
#include "page_harness.h"
#include "presentation/shared/voucher/voucher_frame_bar.h"
#include "presentation/shared/voucher/voucher_save_bar.h"
#include "presentation/widgets/custom_button.h"
#include "presentation/widgets/fields/system_text_field.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>

#include <functional>

struct VoucherPageHarness : PageHarness
{
    void start() { PageHarness::start(QSize(1280, 900)); }

    void reset()
    {
        resetSession();
        getIt.get<PermissionService>()->clear();
        app->server.setRoute("GET", api(QStringLiteral("/currencies")),
                             FakeReply::json(QJsonArray{QJsonObject{{"id", 3}, {"symbol", "USD"}},
                                                        QJsonObject{{"id", 5}, {"symbol", "EUR"}}}));
    }

    // After each case: no sheet or page left; the controllers stay until the end.
    void cleanup()
    {
        LogoutNavigation::goToLogin = nullptr;
        sheet_test::closeAll();
        Router::instance().clear();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The route's page of type P once its start-up and any voucher it was
    // opened on are loaded; none when either did not end.
    template<typename P>
    P *open(const QString &route, const QVariantMap &arguments = {})
    {
        if (!Router::instance().offAllNamed(route, arguments))
            return nullptr;
        auto *page = qobject_cast<P *>(Router::instance().currentPage());
        if (!page || !QTest::qWaitFor([page] { return !page->controller()->loading(); }))
            return nullptr;
        if (!QTest::qWaitFor([page] { return !page->controller()->loadingVoucher(); }))
            return nullptr;
        return page;
    }

    // The GET requests sent under path (a voucher collection and what is below it).
    int getsUnder(const QString &path) const
    {
        int out = 0;
        for (const RecordedRequest &request : app->server.requests()) {
            if (request.method == "GET" && request.path.startsWith(path))
                ++out;
        }
        return out;
    }

    // The toolbar's Save of the page's form actions.
    template<typename P>
    static CustomButton *saveButton(P *page)
    {
        return page->formActions()->template findChild<CustomButton *>(QStringLiteral("ccSave"));
    }

    // Presses the shown Save, whether or not it takes the press.
    template<typename P>
    static void pressSave(P *page)
    {
        CustomButton *save = saveButton(page);
        QVERIFY(save);
        QVERIFY(save->isVisible());
        QTest::mouseClick(save->button(), Qt::LeftButton);
    }

    // A new voucher of the route asked to print: it refuses with "Voucher
    // number" and sends nothing; false when the refusal did not show.
    template<typename P>
    [[nodiscard]] bool printRefusedWithoutNumber(const QString &route)
    {
        P *fresh = open<P>(route);
        if (!fresh)
            return false;
        TestApp::run(fresh->controller()->printVoucher());
        return QTest::qWaitFor([this] { return snacks().contains(QStringLiteral("Voucher number")); });
    }

    // Types `first` into the frame's number field and loads it; while its
    // answer (from firstPath) is held, loads `second` and waits until
    // secondLoaded() holds, then lets the first answer go and waits until
    // the client has taken it in. False when a step did not happen.
    [[nodiscard]] bool loadOverAHeldLoad(VoucherFrameBar *bar, const QString &firstPath, const QString &first,
                                         const QString &second, const std::function<bool()> &secondLoaded)
    {
        FakeHold hold = app->server.hold("GET", firstPath);
        QLineEdit *number = bar->numberField()->lineEdit();
        QTest::keyClicks(number, first);
        QTest::mouseClick(bar->loadButton(), Qt::LeftButton);
        if (!QTest::qWaitFor([&hold] { return hold.caught() == 1; }))
            return false;
        number->clear();
        QTest::keyClicks(number, second);
        QTest::mouseClick(bar->loadButton(), Qt::LeftButton);
        if (!QTest::qWaitFor(secondLoaded))
            return false;
        hold.release();
        if (!QTest::qWaitFor([&hold] { return hold.waiting() == 0; }))
            return false;
        return app->requestBarrier() && eventBarrier();
    }
};
