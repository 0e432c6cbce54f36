// A clerk working by keys sees where the focus is: every Tab stop of a page,
// drawn with the program's theme, looks different while it holds the focus,
// the bar's buttons and the buttons that bring their own style sheet too.

#include "core/navigation/router.h"
#include "presentation/route_names/shell_route_names.h"
#include "presentation/theme/app_theme.h"
#include "routes/app_pages.h"
#include "dev_fixtures_window.h"
#include "keyboard_driver.h"
#include "reading_order.h"

#include <QtTest>

using namespace keyboard_test;

class TstFocusShows : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        AppThemes::registerFonts();
        m_font = QApplication::font();
        m_palette = QApplication::palette();
        AppThemes::appTheme(QLocale(QStringLiteral("en"))).applyTo(*qApp);
        QVERIFY(window.open());
    }
    void init()
    {
        const QString error = window.reset();
        QVERIFY2(error.isEmpty(), qPrintable(error));
        window.root().resize(1280, 800);
    }
    void cleanup() { window.cleanup(); }
    void cleanupTestCase()
    {
        window.close();
        qApp->setStyleSheet(QString());
        QApplication::setFont(m_font);
        QApplication::setPalette(m_palette);
    }

    void everyStopShowsTheFocus_data()
    {
        QTest::addColumn<QString>("route");
        for (const RouteEntry &page : AppPages::pages()) {
            // The web panel's own page shows its focus.
            if (page.name != ShellRoutes::splash && page.name != ShellRoutes::panelWebview)
                QTest::newRow(qPrintable(page.name)) << page.name;
        }
    }
    void everyStopShowsTheFocus()
    {
        QFETCH(QString, route);
        QVERIFY(Router::instance().offAllNamed(route));
        QWidget *page = Router::instance().currentPage();
        QVERIFY(page);
        QVERIFY(window.app().requestBarrier());
        QCoreApplication::processEvents();
        const QList<QWidget *> stops = readingOrder(page);
        QVERIFY(!stops.isEmpty());
        QStringList unseen;
        for (QWidget *stop : stops) {
            stop->setFocus(Qt::TabFocusReason);
            QCoreApplication::processEvents();
            if (!stop->hasFocus())
                continue;
            const QImage focusedLook = stop->grab().toImage();
            page->window()->setFocus(Qt::OtherFocusReason);
            stop->clearFocus();
            QCoreApplication::processEvents();
            const QImage plainLook = stop->grab().toImage();
            if (focusedLook == plainLook)
                unseen << describe(stop);
        }
        QVERIFY2(unseen.isEmpty(), qPrintable(unseen.join(QStringLiteral(" | "))));
    }

private:
    DevFixturesWindow window;
    QFont m_font;
    QPalette m_palette;
};

QTEST_MAIN(TstFocusShows)
#include "tst_focus_shows.moc"
