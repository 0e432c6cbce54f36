#pragma once

// What the debtors page tests share: the app's routes in a window over the
// fake server, English numbers, the registers' clock at 2024-05-10, the
// lookups served, the snack bars and the share sheet recorded.

#include "app_routes.h"
#include "core/navigation/controller_registry.h"
#include "core/navigation/router.h"
#include "fixed_clock.h"
#include "l10n/localization_scope.h"
#include "presentation/widgets/overlays/snack_bar_host.h"
#include "presentation/widgets/page/permission_gate.h"
#include "presentation/widgets/utils.h"
#include "sheet_test_helpers.h"
#include "test_app.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QLocale>
#include <QSignalSpy>

#include <memory>

struct DebtorsHarness
{
    std::unique_ptr<TestApp> app;
    QWidget root;
    std::unique_ptr<QSignalSpy> snackSpy;

    void start()
    {
        QLocale::setDefault(QLocale(QStringLiteral("en_US")));
        app = std::make_unique<TestApp>();
        // Narrower than a register's table: the lists show their cards.
        attachAppRoutes(root, QSize(880, 900));
        root.show();
        Utils::installSnackBarHost(&root);
        fixed_clock::set();
    }

    // Before each case: a signed-in session (branch 3), USD (2 digits) and
    // EUR (3 digits), one customer group.
    void reset()
    {
        sheet_test::closeAll();
        Router::instance().clear();
        PermissionGate::setLevelLookup({});
        app->server.reset();
        app->signIn();
        Utils::resetForTest();
        app->plugins.shareSheet->calls.clear();
        app->server.setRoute("GET", api("/currencies"),
                             FakeReply::json(QJsonArray{QJsonObject{{"id", 2}, {"symbol", "USD"}, {"roundTo", 2}},
                                                        QJsonObject{{"id", 3}, {"symbol", "EUR"}, {"roundTo", 3}}}));
        app->server.setRoute("GET", api("/discounts"),
                             FakeReply::json(QJsonArray{QJsonObject{{"id", 5}, {"name", "VIP"}}}));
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
        fixed_clock::clear();
        app.reset();
    }

    // Opens the route and waits for its page of type P to have its controller
    // past loading and its first search answered.
    template<typename P>
    P *open(const QString &route, const QVariant &arguments = {})
    {
        if (!Router::instance().toNamed(route, arguments))
            return nullptr;
        auto *page = qobject_cast<P *>(Router::instance().currentPage());
        if (!page || !QTest::qWaitFor([page] {
                return page->controller() && !page->controller()->loading() && !page->controller()->searching();
            }))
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

    // The query of the last GET of path.
    QUrlQuery lastQuery(const QString &path) const
    {
        const QList<RecordedRequest> sent = app->server.requests("GET", api(path));
        return sent.isEmpty() ? QUrlQuery() : sent.last().query;
    }

    // The lines of the table handed to the share sheet last.
    QStringList sharedLines() const
    {
        if (app->plugins.shareSheet->calls.isEmpty())
            return {};
        QFile file(app->plugins.shareSheet->calls.last().paths.value(0));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
};

// Picks text in the dropdown captioned label under root with the keyboard,
// from its first item down; true then.
inline bool pickInDropdown(QWidget *root, const QString &label, const QString &text)
{
    SystemDropdown *dropdown = sheet_test::captioned<SystemDropdown>(root, label);
    if (!dropdown)
        return false;
    QComboBox *combo = dropdown->comboBox();
    combo->setFocus();
    QTest::keyClick(combo, Qt::Key_Home);
    for (int step = 0; step < combo->count() && combo->currentText() != text; ++step)
        QTest::keyClick(combo, Qt::Key_Down);
    return combo->currentText() == text;
}

// Text without the marks that keep numbers left to right.
inline QString debtorsPlainText(QString text)
{
    for (const QChar mark : {QChar(0x2066), QChar(0x2067), QChar(0x2068), QChar(0x2069), QChar(0x200E), QChar(0x200F)})
        text.remove(mark);
    return text;
}
