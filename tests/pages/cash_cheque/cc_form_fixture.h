#pragma once

// What the voucher form tests of this area set up alike: the app with a shown
// root and its snack bar host, a clean signed-in fake server per case, the
// snack log, and a form opened with its page on a fixed clock.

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

namespace cc_test {
inline const QDateTime kNow(QDate(2025, 1, 2), QTime(9, 8, 7));

inline FakeReply jsonText(const QByteArray &body, int status = 200)
{
    return FakeReply::raw(body, status, "application/json");
}

inline QJsonObject jsonOf(const QByteArray &text)
{
    return QJsonDocument::fromJson(text).object();
}

// The cheque forms' lookups: one currency and one account.
inline void serveChequeLookups(FakeServer &server)
{
    server.setRoute("GET", api(QStringLiteral("/currencies")),
                    FakeReply::json(QJsonArray{QJsonObject{{"id", 3}, {"symbol", "AED"}}}));
    server.setRoute("GET", api(QStringLiteral("/ac-tables")),
                    FakeReply::json(QJsonArray{QJsonObject{{"id", 1001}, {"name", "Ali"}}}));
}
} // namespace cc_test

template<typename Controller, typename Page>
class CcFormFixture
{
protected:
    void startApp(int rootHeight)
    {
        QLocale::setDefault(QLocale(QStringLiteral("en_US")));
        m_app = std::make_unique<TestApp>();
        new QVBoxLayout(&m_root);
        m_root.resize(900, rootHeight);
        m_root.show();
        Utils::installSnackBarHost(&m_root);
    }

    // A clean signed-in server and snack log; the form's routes are the case's.
    void startCase()
    {
        m_app->server.reset();
        m_app->signIn();
        Utils::resetForTest();
        m_snacks = std::make_unique<QSignalSpy>(SnackBarHost::instance(), &SnackBarHost::shown);
    }

    void closeForm()
    {
        sheet_test::closeAll();
        delete m_page;
        delete m_controller;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Shows the controller's page and waits for its start-up loads.
    bool openForm(Controller *controller)
    {
        m_controller = controller;
        m_controller->setClock([] { return cc_test::kNow; });
        m_page = new Page(m_controller, &m_root);
        m_root.layout()->addWidget(m_page);
        m_page->show();
        m_controller->onInit();
        return QTest::qWaitFor([this] { return !m_controller->loading(); });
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
    QPointer<Page> m_page;
};
