#pragma once

// What the remittance register tests share: the voucher-bar app in English
// with a fixed clock, the register searches served, and the tidy-up between
// cases.

#include "core/navigation/controller_registry.h"
#include "core/navigation/router.h"
#include "presentation/shared/remittances/remittances_shared.h"
#include "presentation/widgets/permission_gate.h"
#include "voucher_bar_harness.h"

#include <QJsonArray>
#include <QLocale>

namespace remitt_test {
// The seven register searches; a catch-all route would shadow the paths a
// test serves after it.
inline void serveRegisterSearches(FakeServer &server, const QJsonArray &rows)
{
    for (const char *path : {"/remitt-sends/search", "/remitt-receives/search", "/remitt-send-tts/search",
                             "/remitt-sends/search/new-issuances", "/remitt-rates/search",
                             "/remitt-receives/search/new-issuances", "/remitt-receive-rates/search"})
        server.setRoute("POST", api(QLatin1String(path)), FakeReply::json(rows));
}

// The app up, numbers in en_US, the forms' clock at 2024-05-10 11:12:13.
inline void start(VoucherBarHarness &h)
{
    QLocale::setDefault(QLocale(QStringLiteral("en_US")));
    h.start();
    remSetClock([] { return QDateTime(QDate(2024, 5, 10), QTime(11, 12, 13)); });
}

// After each case: no sheet, gate lookup, route or controller left over.
inline void tidy()
{
    sheet_test::closeAll();
    PermissionGate::setLevelLookup({});
    Router::instance().clear();
    ControllerRegistry::instance().releaseAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

inline void finish(VoucherBarHarness &h)
{
    remSetClock({});
    h.app.reset();
}
} // namespace remitt_test
