#pragma once

// What the cheque register tests set up alike: the app with a shown root and
// its snack bar host, a clean signed-in fake server per case with the
// register's lookups, the snack log, and a register opened on a fixed clock.

#include "core/container/get_it.h"
#include "core/permissions/permission_service.h"
#include "presentation/widgets/overlays/snack_bar_host.h"
#include "presentation/widgets/utils.h"
#include "sheet_test_helpers.h"
#include "test_app.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

namespace register_test {
// The 17th of a month, so the month's range is the 1st to the 17th.
inline const QDateTime kNow(QDate(2025, 3, 17), QTime(9, 30, 0));

inline FakeReply jsonText(const QByteArray &body, int status = 200)
{
    return FakeReply::raw(body, status, "application/json");
}

inline QJsonObject jsonOf(const QByteArray &text)
{
    return QJsonDocument::fromJson(text).object();
}

inline void setPermissions(const QVariantMap &permissions)
{
    getIt.get<PermissionService>()->permissions = permissions;
}
} // namespace register_test

template<typename Controller>
class ChecksRegisterFixture
{
protected:
    void startApp(int rootHeight)
    {
        QLocale::setDefault(QLocale(QStringLiteral("en_US")));
        m_app = std::make_unique<TestApp>();
        new QVBoxLayout(&m_root);
        // Narrower than a register's table: the lists show their cards.
        m_root.resize(880, rootHeight);
        m_root.show();
        Utils::installSnackBarHost(&m_root);
    }

    void startCase()
    {
        m_app->server.reset();
        m_app->signIn();
        Utils::resetForTest();
        register_test::setPermissions({});
        // Gregorian dates read the same in every test.
        m_app->plugins.settings->setValue(QStringLiteral("calendar_type"), 1);
        m_snacks = std::make_unique<QSignalSpy>(SnackBarHost::instance(), &SnackBarHost::shown);
    }

    void closeRegister()
    {
        sheet_test::closeAll();
        delete m_controller;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Starts the controller and waits for its start-up and first search.
    bool openRegister(Controller *controller)
    {
        m_controller = controller;
        m_controller->setClock([] { return register_test::kNow; });
        m_controller->onInit();
        return QTest::qWaitFor([this] { return !m_controller->loading() && !m_controller->busy(); });
    }

    QStringList snacks() const
    {
        QStringList out;
        for (const QList<QVariant> &call : *m_snacks)
            out << call.first().toString();
        return out;
    }

    std::unique_ptr<TestApp> m_app;
    QWidget m_root;
    std::unique_ptr<QSignalSpy> m_snacks;
    QPointer<Controller> m_controller;
};
