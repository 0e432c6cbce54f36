// A clerk working by keys sees where the focus is: every Tab stop of a page,
// drawn with the program's theme, shows a ring while it holds the focus, the
// bar's buttons and the buttons that bring their own style sheet too. The
// ring stands at least 3:1 from what the control shows without the focus
// (its own fill on a filled button, the row on a table's row) and goes round
// the control, or round the row the keyboard is on in a list or a table.

#include "core/navigation/router.h"
#include "presentation/route_names/shell_route_names.h"
#include "presentation/theme/app_theme.h"
#include "routes/app_pages.h"
#include "dev_fixtures_window.h"
#include "keyboard_driver.h"
#include "reading_order.h"
#include "rendered_contrast.h"

#include <QAbstractItemView>
#include <QScrollArea>
#include <QTabBar>
#include <QTreeView>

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
        // A page before may have left another window active: the focus
        // goes only to the active window.
        window.root().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window.root()));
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
        // A form that builds a lot may take its time on a slow (instrumented) build.
        QVERIFY(window.app().requestBarrier(30000));
        // Its answers in: a page may move the focus once they are (to its search).
        QTRY_VERIFY(!TestApp::requestsInFlight());
        QCoreApplication::processEvents();
        // A message the page showed may have taken the activation.
        if (!QApplication::activeModalWidget()) {
            page->window()->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(page->window()));
        }
        const QList<QWidget *> stops = readingOrder(page);
        QVERIFY(!stops.isEmpty());
        QStringList unseen;
        for (QWidget *stop : stops) {
            // A button the page holds while it loads (Show) takes the focus once it is done.
            QTRY_VERIFY2(stop->isEnabled(), qPrintable(describe(stop)));
            // Again if the page put its first field in focus meanwhile, as it
            // does once it has started.
            for (int tries = 0; tries < 3 && !stop->hasFocus(); ++tries) {
                // A focus moved off a field may start a load that holds the button again.
                QTRY_VERIFY2(!TestApp::requestsInFlight() && stop->isEnabled(), qPrintable(describe(stop)));
                stop->setFocus(Qt::TabFocusReason);
                // As a Tab press leaves it: the window knows the keyboard moved the focus.
                stop->window()->setAttribute(Qt::WA_KeyboardFocusChange);
                QCoreApplication::processEvents();
            }
            // A page that opens a sheet over itself at once keeps the keys in the sheet.
            if (QApplication::activeModalWidget() && !stop->hasFocus())
                continue;
            QVERIFY2(stop->hasFocus(), qPrintable(whereTheFocusWent(stop)));
            showWhole(stop);
            // Read from the window: the ring against what is really around it
            // (a blue bar, a card, the page). On a loaded machine a late event
            // (the page moving the focus to its search, the window's activation
            // coming back) may fall between the focus and the picture: the
            // stop is focused again and read again, up to three times.
            QWidget *window = stop->window();
            const QRect ringed = ringArea(stop);
            const QRect shown(stop->mapTo(window, ringed.topLeft()), ringed.size());
            rendered_contrast::RingReading ring;
            for (int reading = 0; reading < 3 && ring.coverage < rendered_contrast::kRingCoverage; ++reading) {
                if (!QApplication::activeModalWidget() && !window->isActiveWindow()) {
                    window->activateWindow();
                    QVERIFY(QTest::qWaitForWindowActive(window));
                }
                QTRY_VERIFY2(!TestApp::requestsInFlight() && stop->isEnabled(), qPrintable(describe(stop)));
                stop->setFocus(Qt::TabFocusReason);
                window->setAttribute(Qt::WA_KeyboardFocusChange);
                QCoreApplication::processEvents();
                QVERIFY2(stop->hasFocus(), qPrintable(whereTheFocusWent(stop)));
                const QImage focusedLook = window->grab(shown).toImage();
                window->setFocus(Qt::OtherFocusReason);
                stop->clearFocus();
                QCoreApplication::processEvents();
                const QImage plainLook = window->grab(shown).toImage();
                ring = rendered_contrast::ring(focusedLook, plainLook, focusedLook.rect());
            }
            if (ring.coverage < rendered_contrast::kRingCoverage) {
                unseen << QStringLiteral("%1: %2 % of a side ringed at 3:1, the focus changes it %3:1")
                              .arg(describe(stop))
                              .arg(qRound(100 * ring.coverage))
                              .arg(ring.changed, 0, 'f', 2);
            }
        }
        QVERIFY2(unseen.isEmpty(), qPrintable(unseen.join(QStringLiteral(" | "))));
    }

private:
    static QString whereTheFocusWent(QWidget *stop)
    {
        QWidget *focused = QApplication::focusWidget();
        QWidget *active = QApplication::activeWindow();
        QString out = describe(stop) + QStringLiteral(" gave the focus to ")
                      + (focused ? describe(focused) : QStringLiteral("none"));
        if (!stop->isEnabled())
            out += QStringLiteral(", disabled");
        if (active != stop->window())
            out += QStringLiteral(", its window not active (%1 is)")
                       .arg(active ? QString::fromLatin1(active->metaObject()->className()) : QStringLiteral("none"));
        return out;
    }

    // The stop scrolled into view, so all of it is on screen.
    static void showWhole(QWidget *stop)
    {
        for (QWidget *up = stop->parentWidget(); up; up = up->parentWidget()) {
            // The whole box, not only its text cursor as ensureWidgetVisible would.
            if (auto *area = qobject_cast<QScrollArea *>(up); area && area->widget()
                && area->widget()->isAncestorOf(stop)) {
                const QPoint centre = stop->mapTo(area->widget(), stop->rect().center());
                area->ensureVisible(centre.x(), centre.y(), stop->width() / 2 + 1, stop->height() / 2 + 1);
            }
        }
        QCoreApplication::processEvents();
    }

    // The part of the stop its parents do not clip away, in its own coordinates.
    static QRect shownPart(QWidget *stop)
    {
        QRect shown = stop->rect();
        QPoint offset;
        for (QWidget *at = stop; at->parentWidget() && !at->isWindow(); at = at->parentWidget()) {
            offset += at->pos();
            shown &= at->parentWidget()->rect().translated(-offset);
        }
        return shown;
    }

    // Where the ring goes: round the control; in a list or a table round the
    // row the keyboard is on (its cell where the rest of the row shows no
    // focus); round the current tab.
    static QRect ringArea(QWidget *stop)
    {
        QRect ring = stop->rect();
        if (auto *view = qobject_cast<QAbstractItemView *>(stop); view && view->currentIndex().isValid()) {
            QRect row = view->visualRect(view->currentIndex());
            auto *tree = qobject_cast<QTreeView *>(view);
            if (tree && tree->allColumnsShowFocus())
                row = QRect(0, row.top(), view->viewport()->width(), row.height());
            ring = QRect(view->viewport()->mapTo(stop, row.topLeft()), row.size());
        } else if (auto *tabs = qobject_cast<QTabBar *>(stop)) {
            ring = tabs->tabRect(tabs->currentIndex());
        }
        return ring & shownPart(stop);
    }

    DevFixturesWindow window;
    QFont m_font;
    QPalette m_palette;
};

QTEST_MAIN(TstFocusShows)
#include "tst_focus_shows.moc"
