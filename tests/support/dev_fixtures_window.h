#pragma once

// A signed-in app with its pages in a shown, active window, and the dev
// server's fixtures loaded again before each test: the set-up of the tests
// that walk every voucher form. Header-only, as app_routes.h.

#include "app_routes.h"
#include "core/navigation/router.h"
#include "l10n/localization_scope.h"
#include "presentation/widgets/page/permission_gate.h"
#include "presentation/widgets/utils.h"
#include "sheet_test_helpers.h"
#include "test_app.h"

#include <QApplication>
#include <QFont>
#include <QLayout>
#include <QPalette>
#include <QLocale>
#include <QTest>

#include <memory>

class DevFixturesWindow
{
public:
    // Once per test case; false when the window did not become active.
    bool open(QSize size = QSize())
    {
        m_app = std::make_unique<TestApp>();
        attachAppRoutes(m_root, size);
        m_root.show();
        Utils::installSnackBarHost(&m_root);
        m_root.activateWindow();
        return QTest::qWaitForWindowActive(&m_root);
    }

    // Before each test: no page, the fixtures afresh (with the handler, when
    // given, asked first), signed in. Returns what kept the fixtures from
    // loading, empty when they did.
    QString reset(FakeServer::Handler handler = {})
    {
        sheet_test::closeAll();
        Router::instance().clear();
        PermissionGate::setLevelLookup({});
        m_app->server.reset();
        QString error;
        if (!m_app->server.loadFixtures(qEnvironmentVariable("NORVALT_DEV_FIXTURES"), &error))
            return error.isEmpty() ? QStringLiteral("the fixtures did not load") : error;
        if (handler)
            m_app->server.setHandler(std::move(handler));
        m_app->signIn();
        Utils::resetForTest();
        return {};
    }

    // After each test: no page, English, left to right.
    void cleanup()
    {
        sheet_test::closeAll();
        Router::instance().clear();
        LocalizationScope::instance()->setLocale(QStringLiteral("en"));
        qApp->setLayoutDirection(Qt::LeftToRight);
        QLocale::setDefault(QLocale(QStringLiteral("en_US")));
    }

    // Once the test case is through.
    void close()
    {
        Router::instance().clear();
        m_app.reset();
    }

    TestApp &app() { return *m_app; }
    QWidget &root() { return m_root; }

private:
    std::unique_ptr<TestApp> m_app;
    QWidget m_root;
};

// The same window as the program lays out its own: the pages fill it, and the
// look a test puts on (style sheet, font, palette) comes off after each test.
class ProgramLookWindow : public DevFixturesWindow
{
public:
    bool open(QSize size)
    {
        m_font = QApplication::font();
        m_palette = QApplication::palette();
        const bool active = DevFixturesWindow::open(size);
        root().layout()->setContentsMargins(0, 0, 0, 0);
        return active;
    }

    void cleanup()
    {
        DevFixturesWindow::cleanup();
        qApp->setStyleSheet(QString());
        QApplication::setFont(m_font);
        QApplication::setPalette(m_palette);
    }

private:
    QFont m_font;
    QPalette m_palette;
};
