// The daily register with 100,000 trades, on a desktop window (the table) and
// on a narrow one (cards): search -> painted, regroup -> painted, a sort, and
// scrolls with the time of each frame (three rows a frame over the first
// stretch, a page a frame from top to bottom). Prints milliseconds; the goals
// are 50 ms from a regroup to the painted list and 4 ms a frame.
//
//   bench_daily_transactions [--no-scroll] [--rows N]
//   (--no-scroll: for a profiler's run; --rows: default 100,000)
#include "app_routes.h"
#include "core/navigation/router.h"
#include "presentation/pages/trading/daily_transactions/list_of_daily_transactions_controller.h"
#include "presentation/pages/trading/daily_transactions/list_of_daily_transactions_page.h"
#include "presentation/route_names/trading_route_names.h"
#include "presentation/shared/register/register_controller.h"
#include "presentation/widgets/list/record_list_area.h"
#include "presentation/widgets/list/record_table_model.h"
#include "test_app.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonObject>
#include <QListView>
#include <QScrollBar>
#include <QTextStream>
#include <QTimer>
#include <QTreeView>

#include <algorithm>
#include <numeric>

namespace {
// Builds count trades in the shape of the search answer, with remainders of i mixing the cases.
// Every third row has tradeType 0, every fourth a rate of 1.0, and every seventh a null baseMount,
// so row 0 takes all three.
QJsonArray benchRows(int count)
{
    // The seventh entry is an empty symbol, so one row in eight has no crySymbol. The pair of
    // symbols repeats after 64 rows: row 10 gets codes[2] and codes[1], GBP against EUR.
    static const char *const codes[] = {"USD", "EUR", "GBP", "AED", "TRY", "CAD", "", "CHF"};
    QJsonArray rows;
    for (int i = 0; i < count; ++i) {
        // Every fifth amount is grouped text instead of a number: row 5 sends "1,005.25" and row 6
        // sends 9.0. Parsing text amounts is therefore part of what is measured.
        rows.append(QJsonObject{{"id", i + 1},
                                {"tradeType", i % 3 == 0 ? 0 : 1},
                                {"crySymbol", codes[i % 8]},
                                {"againstCry", codes[(i / 8) % 8]},
                                {"amount", i % 5 ? QJsonValue(i * 1.5) : QJsonValue(QStringLiteral("1,%1.25").arg(i % 1000, 3, 10, QLatin1Char('0')))},
                                {"againstAmount", i * 42.0},
                                {"baseMount", i % 7 ? QJsonValue(i * 0.5) : QJsonValue(QJsonValue::Null)},
                                {"baseAmount", 3},
                                {"rate", i % 4 ? 1.5 : 1.0},
                                {"dateTime", "2024-05-01T09:30:15"},
                                {"onAccountDetailName", QStringLiteral("Customer %1").arg(i)},
                                {"payType", i % 8},
                                {"receiveType", i % 7}});
    }
    return rows;
}

// Milliseconds from now until the records' view has painted once more.
class PaintClock : public QObject
{
public:
    // The filter sits on the viewport because an item view paints its rows there, not on its own
    // frame.
    explicit PaintClock(QWidget *viewport)
        : m_viewport(viewport)
    {
        viewport->installEventFilter(this);
    }

    // Runs the event loop until the next paint of the viewport has ended.
    double waitForPaint(const QElapsedTimer &since)
    {
        // A paint has to be still outstanding when this is called. One that ended earlier is not
        // counted, and the wait would go on to the next.
        QEventLoop loop;
        m_loop = &loop;
        // Without a paint the wait gives up after 30 seconds, so a figure near 30000 ms means that
        // nothing was painted. The loop is the timer's context, so a timer left over dies with it.
        QTimer::singleShot(30000, &loop, &QEventLoop::quit);
        loop.exec();
        m_loop = nullptr;
        // Counts from the caller's start and not from this call, so work done before the wait is
        // included.
        return since.nsecsElapsed() / 1e6;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The paint runs once this returns; the loop ends right after it.
        if (watched == m_viewport && event->type() == QEvent::Paint && m_loop)
            QTimer::singleShot(0, m_loop, &QEventLoop::quit);
        // The event is only observed; returning true would swallow it and the viewport would not
        // paint.
        return false;
    }

private:
    QWidget *m_viewport;
    // Null outside waitForPaint(), which makes the filter ignore paints that nobody waits for.
    QEventLoop *m_loop = nullptr;
};

struct Frames
{
    QList<double> ms;
    QString summary() const
    {
        // Sorts a copy, so ms keeps the order in which the frames ran.
        QList<double> sorted = ms;
        std::sort(sorted.begin(), sorted.end());
        // The divisor is at least 1, so a view with nothing to scroll reports a mean of 0 instead
        // of dividing by zero.
        const double mean = std::accumulate(sorted.cbegin(), sorted.cend(), 0.0) / qMax<qsizetype>(1, sorted.size());
        // Takes the entry at q times the size, capped at the last one: with 4 frames the median is
        // index 2, the upper of the middle two. With no frames the index is -1 and value() returns
        // 0.
        const auto at = [&sorted](double q) { return sorted.value(qMin(sorted.size() - 1, qsizetype(q * sorted.size()))); };
        return QStringLiteral("%1 frames, mean %2 ms, median %3, p95 %4, max %5")
            .arg(sorted.size())
            .arg(mean, 0, 'f', 2)
            .arg(at(0.5), 0, 'f', 2)
            .arg(at(0.95), 0, 'f', 2)
            .arg(sorted.value(sorted.size() - 1), 0, 'f', 2);
    }
};

// Scrolls the view from the top by step pixels a frame, to the bottom or for
// at most maxFrames frames; each frame is the scroll and the window's repaint.
Frames scrollThrough(QAbstractItemView *view, int step, int maxFrames = 1 << 30)
{
    Frames frames;
    QScrollBar *bar = view->verticalScrollBar();
    bar->setValue(0);
    // Paints the top position now, so that the first timed frame does not pay for the jump to the
    // start.
    QApplication::processEvents();
    // The bar clamps its value, so the last step lands on the maximum and ends the loop: a maximum
    // of 1000 with steps of 300 gives four frames, at 300, 600, 900 and 1000. The step must be
    // above zero.
    while (bar->value() < bar->maximum() && frames.ms.size() < maxFrames) {
        QElapsedTimer frame;
        frame.start();
        bar->setValue(bar->value() + step);
        // The scroll only schedules the repaint; handling the events here brings it into the
        // frame's time. Input from a real mouse or keyboard is held back.
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        frames.ms << frame.nsecsElapsed() / 1e6;
    }
    return frames;
}

// One window size to measure and the heading printed over its figures.
struct Look
{
    const char *name;
    QSize size;
};
} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    const bool scroll = !arguments.contains(QStringLiteral("--no-scroll"));
    // Index 0 is the program's own name and -1 means absent, so only a position above 0 counts as
    // the option.
    const int rowsAt = int(arguments.indexOf(QStringLiteral("--rows")));
    // A missing or unreadable number after --rows converts to 0 and is raised to 1 row.
    const int rowCount = rowsAt > 0 ? std::max(1, arguments.value(rowsAt + 1).toInt()) : 100000;
    QTextStream out(stdout);
    TestApp testApp;
    testApp.signIn();
    const QString api = QStringLiteral("/api/v1");
    FakeServer &s = testApp.server;
    for (const char *path : {"/ac-tables", "/currencies", "/branches/users", "/discounts"})
        s.setRoute("GET", api + QString::fromLatin1(path), FakeReply::json(QJsonArray{}));
    // The rows are generated once, before any timer starts, and both looks are served the same
    // answer.
    s.setRoute("POST", api + "/sale-buys/search/daily-transactions", FakeReply::json(benchRows(rowCount)));
    // The pinned day is the one benchRows() writes into every dateTime.
    RegisterController::setClock([] { return QDate(2024, 5, 1); });

    QWidget root;
    attachAppRoutes(root, QSize(1280, 800));
    root.show();

    for (const Look &look : {Look{"table, 1280x800", QSize(1280, 800)}, Look{"cards, 900x800", QSize(900, 800)}}) {
        root.resize(look.size);
        // Clearing the router first gives each look a new page, built after the window already has
        // its size.
        Router::instance().clear();
        Router::instance().toNamed(TradingRoutes::dailyTransactions);
        auto *page = qobject_cast<ListOfDailyTransactionsPage *>(Router::instance().currentPage());
        if (!page || !QTest::qWaitFor([page] { return !page->controller()->loading(); }, 180000)) {
            out << "the page did not load\n";
            return 1;
        }
        // Handles paints left over from opening the page, so they do not end the first measured
        // wait.
        QApplication::processEvents();
        ListOfDailyTransactionsController *c = page->controller();
        RecordListArea *area = page->listArea();
        // Both casts go to the common base, as a conditional needs one type for its two branches.
        QAbstractItemView *view = area->isShowingTable() ? static_cast<QAbstractItemView *>(area->table())
                                                         : static_cast<QAbstractItemView *>(area->view());
        PaintClock clock(view->viewport());
        out << "== " << look.name << " (" << c->rows().size() << " trades)\n";

        // Search again: the request, the answer's rows, grouping, the list, the paint.
        double answered = 0;
        double painted = 0;
        for (int round = 0; round < 3; ++round) {
            QElapsedTimer timer;
            timer.start();
            QCoro::waitFor(c->search());
            const double a = timer.nsecsElapsed() / 1e6;
            const double p = clock.waitForPaint(timer);
            // Keeps the fastest round, and both figures from that same round, so that their
            // difference is a time that really occurred.
            if (round == 0 || p < painted) {
                painted = p;
                answered = a;
            }
        }
        out << "search -> painted: " << painted << " ms (the answer in: " << answered
            << " ms; answer -> painted: " << painted - answered << " ms)\n";

        // Regroup: no request, the same rows grouped anew and painted.
        double regroup = 1e300;
        for (int round = 0; round < 3; ++round) {
            QElapsedTimer timer;
            timer.start();
            // The rounds go againstCry, cry, againstCry, so the second and third each change the
            // basis set by the one before.
            c->setGroupBasis(round % 2 ? QStringLiteral("cry") : QStringLiteral("againstCry"));
            regroup = std::min(regroup, clock.waitForPaint(timer));
        }
        out << "regroup -> painted: " << regroup << " ms\n";
        {
            QList<DtTradeFacts> facts;
            for (const QVariantMap &row : c->rows())
                facts.append(ListOfDailyTransactionsController::factsOf(row));
            // Starts after the facts are extracted, so the figure covers groupFacts() alone.
            QElapsedTimer timer;
            timer.start();
            const QList<DtGroup> groups = ListOfDailyTransactionsController::groupFacts(facts, QStringLiteral("cry"));
            out << "  of it the grouping: " << timer.nsecsElapsed() / 1e6 << " ms (" << groups.size() << " groups)\n";
        }

        // Leaves out the sort as well as the scrolling.
        if (!scroll)
            continue;
        if (area->isShowingTable()) {
            QTreeView *table = area->table();
            const int amount = 2;
            QElapsedTimer timer;
            timer.start();
            table->sortByColumn(amount, Qt::AscendingOrder);
            out << "sort by the amount -> painted: " << clock.waitForPaint(timer) << " ms\n";
            // Column -1 asks for the unsorted order again, and the events handled next keep its
            // repaint out of the scroll figures.
            table->sortByColumn(-1, Qt::AscendingOrder);
            QApplication::processEvents();
            // At least 1, because a height of 0 would leave the bar standing still for all 2,000
            // frames. A row of 30 pixels makes a step of 90.
            const int row = qMax(1, table->visualRect(table->model()->index(0, 0)).height());
            out << "scroll, three rows a frame (the first 2,000 frames): "
                << scrollThrough(table, 3 * row, 2000).summary() << "\n";
            out << "scroll, a page a frame: " << scrollThrough(table, table->viewport()->height()).summary() << "\n";
        } else {
            out << "scroll, a page a frame: " << scrollThrough(view, view->viewport()->height()).summary() << "\n";
        }
    }
    Router::instance().clear();
    // The clock is shared by the whole class, so the pinned date is taken back.
    RegisterController::setClock({});
    return 0;
}
