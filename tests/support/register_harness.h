#pragma once

// What the register tests share: the voucher-bar app in English with a fixed
// clock, the register searches served, the filter sheet's controls pressed,
// and the tidy-up between cases.

#include "core/navigation/controller_registry.h"
#include "core/navigation/router.h"
#include "fixed_clock.h"
#include "presentation/widgets/page/permission_gate.h"
#include "voucher_bar_harness.h"

#include <QJsonArray>
#include <QLocale>

namespace register_test {
// Each search path answers rows; a catch-all route would shadow the paths a
// test serves after it.
inline void serveSearches(FakeServer &server, const QStringList &paths, const QJsonArray &rows)
{
    for (const QString &path : paths)
        server.setRoute("POST", api(path), FakeReply::json(rows));
}

// The app up, numbers in en_US, the clock of registers and forms at
// 2024-05-10 11:12:13.
inline void start(VoucherBarHarness &h, QDateTime now = fixed_clock::defaultNow())
{
    QLocale::setDefault(QLocale(QStringLiteral("en_US")));
    h.start();
    fixed_clock::set(now);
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
    fixed_clock::clear();
    h.app.reset();
}
} // namespace register_test
