// The account statement with 100,000 lines: each keystroke of a search sets
// the query, which filters the lines, groups them by day and totals them per
// currency. Prints the milliseconds per keystroke (median and worst); the
// goal is under 50 ms. Then the page itself, as a table at 1280x800: a
// regroup (a search typed and cleared) to the painted list, and a scroll with
// the time of each frame (goal 4 ms).
//
//   bench_account_statement
#include "presentation/pages/statement/account_statement/account_statement_controller.h"
#include "presentation/pages/statement/account_statement/account_statement_page.h"
#include "presentation/widgets/list/record_list_area.h"
#include "test_app.h"

#include <QAbstractItemView>
#include <QListView>
#include <QApplication>
#include <QEventLoop>
#include <QScrollBar>
#include <QTimer>
#include <QTreeView>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <QTextStream>

#include <algorithm>
#include <tuple>

namespace {
// Runs the event loop until the next paint of widget has ended; returns the
// milliseconds since `since`.
double waitForPaint(QWidget *widget, const QElapsedTimer &since)
{
    // A local class cannot carry Q_OBJECT, and this one needs none: it only overrides a virtual,
    // and both it and the loop it points to live on the stack for one wait.
    struct Filter : QObject
    {
        QWidget *watched;
        QEventLoop *loop;
        bool eventFilter(QObject *object, QEvent *event) override
        {
            // The paint runs once this returns; the loop ends right after it.
            if (object == watched && event->type() == QEvent::Paint)
                QTimer::singleShot(0, loop, &QEventLoop::quit);
            // False lets the paint go on to the widget. Returning true would swallow it, and the
            // time would end without anything drawn.
            return false;
        }
    };
    QEventLoop loop;
    Filter filter;
    filter.watched = widget;
    filter.loop = &loop;
    widget->installEventFilter(&filter);
    // A cap of 30 seconds: if no paint comes, the wait ends with a figure near 30000 ms instead of
    // hanging the run.
    QTimer::singleShot(30000, &loop, &QEventLoop::quit);
    loop.exec();
    widget->removeEventFilter(&filter);
    return double(since.nsecsElapsed()) / 1e6;
}

// Takes the list by value, so sorting leaves the caller's frames in the order they were measured.
QString frameSummary(QList<double> ms)
{
    std::sort(ms.begin(), ms.end());
    if (ms.isEmpty())
        return QStringLiteral("no frames");
    // Both figures are picked by index from the sorted list. With 200 frames the median is index
    // 100 and p95 is index 190; for an even count the median is thus the upper of the two middle
    // values.
    return QStringLiteral("%1 frames, median %2 ms, p95 %3, max %4")
        .arg(ms.size())
        .arg(ms.at(ms.size() / 2), 0, 'f', 2)
        .arg(ms.at(qMin(ms.size() - 1, qsizetype(0.95 * ms.size()))), 0, 'f', 2)
        .arg(ms.last(), 0, 'f', 2);
}

constexpr int kLines = 100000;

QJsonArray benchLines()
{
    static const char *const codes[] = {"USD", "EUR", "AED", "", "TRY", "GBP"};
    static const char *const words[] = {"rent", "transfer to bank", "cash purchase", "fee", "salary", "deposit"};
    QJsonArray rows;
    for (int i = 0; i < kLines; ++i) {
        rows.append(QJsonObject{{"id", i + 1},
                                {"date", QStringLiteral("2024-%1-%2T00:00:00")
                                             .arg(1 + (i / 28) % 12, 2, 10, QLatin1Char('0'))
                                             .arg(1 + i % 28, 2, 10, QLatin1Char('0'))},
                                {"time", QStringLiteral("%1:%2").arg(8 + i % 10).arg(i % 60, 2, 10, QLatin1Char('0'))},
                                {"regType", i % 30},
                                {"regTypeDesc", QStringLiteral("Type %1").arg(i % 30)},
                                {"regSanad", 1000 + i},
                                {"number", QStringLiteral("G-%1").arg(i)},
                                {"description", QStringLiteral("%1 for customer %2").arg(words[i % 6]).arg(i % 997)},
                                {"secretDesc", i % 3 ? QString() : QStringLiteral("note %1").arg(i)},
                                {"currencyId", i % 6},
                                {"crySymbol", codes[i % 6]},
                                {"debitAmount", i % 2 ? QJsonValue(i * 1.25) : QJsonValue(0)},
                                {"creditAmount", i % 2 ? QJsonValue(0) : QJsonValue(QStringLiteral("1,%1.5").arg(i % 1000))},
                                {"balance", i * 3.5}});
    }
    return rows;
}
} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    TestApp testApp;
    testApp.signIn();
    // Accounts and currencies are empty, so the statement's lines are the only large answer during
    // the start.
    testApp.server.setRoute("GET", api("/ac-tables"), FakeReply::json(QJsonArray{}));
    testApp.server.setRoute("GET", api("/currencies"), FakeReply::json(QJsonArray{}));
    testApp.server.setRoute("POST", api("/trans/search"), FakeReply::json(benchLines()));
    AccountStatementStart start;
    start.initialAccountId = 7;
    start.lockAccount = true;
    AccountStatementController controller(start);
    TestApp::run(controller.bootstrap(), std::chrono::seconds(120));
    QTextStream out(stdout);
    // A failed load would leave an empty list that filters very fast; ending with 1 keeps such a
    // run from printing a good figure.
    if (controller.lines().size() != kLines) {
        out << "lines not loaded: " << controller.lines().size() << "\n";
        return 1;
    }
    // Typing "customer 12", then erasing it, one keystroke at a time; a
    // selection kept throughout, as a user marking lines would.
    for (int i = 0; i < 200; ++i)
        controller.toggleSelection(i * 7);
    const QString typed = QStringLiteral("customer 12");
    QList<QString> steps;
    // The 11 characters give 11 growing queries, and the next loop gives 11 shrinking ones down to
    // the empty query, 22 timings in all. The median below is therefore the 12th smallest.
    for (int n = 1; n <= typed.size(); ++n)
        steps << typed.left(n);
    for (int n = typed.size() - 1; n >= 0; --n)
        steps << typed.left(n);
    QList<double> times;
    for (const QString &query : steps) {
        QElapsedTimer clock;
        // Only the work done before setQuery returns is counted here; no view exists yet, so
        // painting plays no part.
        clock.start();
        controller.setQuery(query);
        times << clock.nsecsElapsed() / 1e6;
    }
    std::sort(times.begin(), times.end());
    out << "account statement, " << kLines << " lines, search + day groups + totals per keystroke: median "
        << QString::number(times.at(times.size() / 2), 'f', 2) << " ms, worst "
        << QString::number(times.last(), 'f', 2) << " ms (goal 50 ms)\n";

    controller.setQuery(QString());
    AccountStatementPage page(&controller);
    page.resize(1280, 800);
    page.show();
    // The first show has to be over before timing starts, or its layout and paint would be counted
    // in the first regroup.
    QTest::qWaitForWindowExposed(&page);
    RecordListArea *area = page.listArea();
    // The casts give both branches one type, so the measuring code below works whichever of the
    // two layouts the area shows.
    QAbstractItemView *view = area->isShowingTable() ? static_cast<QAbstractItemView *>(area->table())
                                                     : static_cast<QAbstractItemView *>(area->view());
    QApplication::processEvents();
    // Regroup: a search narrows the day groups, clearing it brings all back.
    QList<double> regroups;
    for (const QString &query : {QStringLiteral("customer 12"), QString(), QStringLiteral("fee"), QString()}) {
        QElapsedTimer clock;
        clock.start();
        controller.setQuery(query);
        // Item views draw their rows on the viewport, so the paint to wait for is the viewport's
        // and not the view's own.
        regroups << waitForPaint(view->viewport(), clock);
    }
    std::sort(regroups.begin(), regroups.end());
    out << "the page (" << (area->isShowingTable() ? "table" : "cards") << ", 1280x800), regroup -> painted: median "
        << QString::number(regroups.at(regroups.size() / 2), 'f', 2) << " ms, worst "
        << QString::number(regroups.last(), 'f', 2) << " ms (goal 50 ms)\n";
    // The second run's limit of 1 << 30 frames is out of reach, so it ends at the bottom of the
    // list; the first may stop at 2,000 frames.
    for (const auto &[name, pageStep, maxFrames] :
         {std::tuple{"three rows a frame (the first 2,000 frames)", false, 2000},
          std::tuple{"a page a frame, top to bottom", true, 1 << 30}}) {
        QScrollBar *bar = view->verticalScrollBar();
        bar->setValue(0);
        // Handles the jump back to the top before the clock starts, so it is not charged to the
        // first frame.
        QApplication::processEvents();
        // At least 1, because a height of 0 would make the three-row step 0 and the bar would not
        // move. A first row 30 high gives steps of 90.
        const int row = qMax(1, view->visualRect(view->model()->index(0, 0)).height());
        const int step = pageStep ? view->viewport()->height() : 3 * row;
        QList<double> frames;
        // The bar clamps its value to the maximum, so a last step that overshoots lands on the end
        // and stops the loop.
        while (bar->value() < bar->maximum() && frames.size() < maxFrames) {
            QElapsedTimer frame;
            frame.start();
            bar->setValue(bar->value() + step);
            // Moving the bar only requests the repaint; handling the events here brings the
            // painting into the frame's time, while user input is left out.
            QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            frames << frame.nsecsElapsed() / 1e6;
        }
        out << "scroll, " << name << ": " << frameSummary(frames) << " (goal 4 ms)\n";
    }
    return 0;
}
