// Groups 20,000 daily trades and sums their nets, then opens the register's
// page on the same rows and times its first paint. Prints milliseconds.
#include "app_routes.h"
#include "core/navigation/controller_registry.h"
#include "core/navigation/router.h"
#include "presentation/shared/register/register_controller.h"
#include "presentation/pages/trading/daily_transactions/list_of_daily_transactions_controller.h"
#include "presentation/pages/trading/daily_transactions/list_of_daily_transactions_page.h"
#include "presentation/pages/trading/trading_routes.h"
#include "presentation/widgets/list/record_list_area.h"
#include "test_app.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <QListView>
#include <QTextStream>

#include <numeric>

namespace {
constexpr int kBenchRows = 20000;

QJsonArray benchRows()
{
    static const char *const codes[] = {"USD", "EUR", "GBP", "AED", "TRY", "CAD", "", "CHF"};
    QJsonArray rows;
    for (int i = 0; i < kBenchRows; ++i) {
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
} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QTextStream out(stdout);
    TestApp testApp;
    testApp.signIn();
    const QString api = QStringLiteral("/api/v1");
    FakeServer &s = testApp.server;
    for (const char *path : {"/ac-tables", "/currencies", "/branches/users", "/discounts"})
        s.setRoute("GET", api + QString::fromLatin1(path), FakeReply::json(QJsonArray{}));
    s.setRoute("POST", api + "/sale-buys/search/daily-transactions", FakeReply::json(benchRows()));

    QWidget root;
    attachAppRoutes(root, QSize(1000, 900));
    root.show();
    Router::instance().toNamed(TradingRoutes::dailyTransactions);
    auto *page = qobject_cast<ListOfDailyTransactionsPage *>(Router::instance().currentPage());
    if (!page || !QTest::qWaitFor([page] { return !page->controller()->loading(); }, 60000)) {
        out << "the page did not load\n";
        return 1;
    }
    ListOfDailyTransactionsController *c = page->controller();

    double best = 1e300;
    for (int round = 0; round < 5; ++round) {
        QElapsedTimer timer;
        timer.start();
        const QList<DtGroup> groups = ListOfDailyTransactionsController::groupRows(c->rows(), QStringLiteral("cry"));
        QList<int> all(c->rows().size());
        std::iota(all.begin(), all.end(), 0);
        const DtNets nets = ListOfDailyTransactionsController::netsFor(c->rows(), all);
        best = std::min(best, timer.nsecsElapsed() / 1e6);
        if (groups.isEmpty() || nets.amount == 0.12345)
            return 1;
    }
    out << "grouping and nets of " << c->rows().size() << " rows: " << best << " ms\n";

    // The first paint after the rows change: regroup, rebuild the entries, draw.
    QListView *view = page->listArea()->view();
    QElapsedTimer paint;
    paint.start();
    c->setGroupBasis(QStringLiteral("againstCry"));
    view->viewport()->repaint();
    out << "regroup and first paint of the list: " << paint.nsecsElapsed() / 1e6 << " ms\n";
    Router::instance().clear();
    return 0;
}
