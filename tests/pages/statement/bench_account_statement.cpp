// The account statement with 50,000 lines: each keystroke of a search sets
// the query, which filters the lines, groups them by day and totals them per
// currency. Prints the milliseconds per keystroke (median and worst); the
// goal is under 50 ms.
//
//   bench_account_statement
#include "presentation/pages/statement/account_statement/account_statement_controller.h"
#include "test_app.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <QTextStream>

#include <algorithm>

namespace {
constexpr int kLines = 50000;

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
    QCoreApplication app(argc, argv);
    TestApp testApp;
    testApp.signIn();
    testApp.server.setRoute("GET", api("/ac-tables"), FakeReply::json(QJsonArray{}));
    testApp.server.setRoute("GET", api("/currencies"), FakeReply::json(QJsonArray{}));
    testApp.server.setRoute("POST", api("/trans/search"), FakeReply::json(benchLines()));
    AccountStatementStart start;
    start.initialAccountId = 7;
    start.lockAccount = true;
    AccountStatementController controller(start);
    TestApp::run(controller.bootstrap(), std::chrono::seconds(120));
    QTextStream out(stdout);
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
    for (int n = 1; n <= typed.size(); ++n)
        steps << typed.left(n);
    for (int n = typed.size() - 1; n >= 0; --n)
        steps << typed.left(n);
    QList<double> times;
    for (const QString &query : steps) {
        QElapsedTimer clock;
        clock.start();
        controller.setQuery(query);
        times << clock.nsecsElapsed() / 1e6;
    }
    std::sort(times.begin(), times.end());
    out << "account statement, " << kLines << " lines, search + day groups + totals per keystroke: median "
        << QString::number(times.at(times.size() / 2), 'f', 2) << " ms, worst "
        << QString::number(times.last(), 'f', 2) << " ms (goal 50 ms)\n";
    return 0;
}
