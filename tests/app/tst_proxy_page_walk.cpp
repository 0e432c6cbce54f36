// Every built route of the route table, opened while whatever stands between
// the client and the server (a captive portal, a proxy) answers each request
// with its own HTML page and status 200: no page takes that page for an empty
// answer. No list says "No records found", and a page that asked for anything
// says its answer could not be read.
#include "core/container/get_it.h"
#include "core/permissions/permission_service.h"
#include "dev_fixtures_window.h"
#include "l10n/app_localizations.h"
#include "presentation/route_names/journal_route_names.h"
#include "presentation/route_names/reports_route_names.h"
#include "presentation/route_names/shell_route_names.h"
#include "presentation/route_names/statement_route_names.h"
#include "presentation/route_names/system_route_names.h"
#include "presentation/widgets/list/record_list_area.h"
#include "presentation/widgets/overlays/snack_bar_host.h"
#include "routes/app_pages.h"
#include "test_shard.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {
// What a page may show as empty, or leave unsaid, for another reason than
// an answer taken for empty.
struct Exception
{
    QString route;
    const char *why;
};

const QList<Exception> &exceptions()
{
    static const QList<Exception> all{
        {JournalRoutes::journalVoucher, "a new voucher's lines are empty until typed"},
        // A picker's list that fails stays empty, as every report's lookups do;
        // nothing is asked for until an account or a currency is picked.
        {StatementRoutes::statementPage, "the statement waits for an account"},
        {StatementRoutes::accountStatement, "the statement waits for an account"},
        {ReportsRoutes::trialBalance, "the trial balance waits for a currency"},
        {SystemRoutes::changePassword, "the page keeps the session's name when the profile does not come"},
    };
    return all;
}
} // namespace

class TestProxyPageWalk : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(window.open()); }
    void init()
    {
        const QString error = window.reset([](const RecordedRequest &) -> std::optional<FakeReply> {
            return FakeReply::raw("<html><body><h1>Welcome</h1>Sign in to use the network.</body></html>", 200,
                                  "text/html; charset=utf-8");
        });
        QVERIFY2(error.isEmpty(), qPrintable(error));
        // The capital report reads its accounts in the profile's base currency.
        UserProfileDto profile;
        profile.baseCurrency = QVariantMap{{"id", 1}, {"symbol", "USD"}};
        getIt.get<PermissionService>()->profile = profile;
        m_snacks = std::make_unique<QSignalSpy>(SnackBarHost::instance(), &SnackBarHost::shown);
    }
    void cleanup()
    {
        getIt.get<PermissionService>()->profile.reset();
        m_snacks.reset();
        window.cleanup();
    }
    void cleanupTestCase() { window.close(); }

    void noPageTakesItForAnEmptyAnswer_data()
    {
        QTest::addColumn<QString>("route");
        const QStringList start = ShellRoutes::startPages();
        int i = 0;
        for (const RouteEntry &route : AppPages::pages()) {
            const bool excepted = std::any_of(exceptions().cbegin(), exceptions().cend(),
                                              [&route](const Exception &e) { return e.route == route.name; });
            if (start.contains(route.name) || excepted)
                continue;
            if (inTestShard(i++))
                QTest::newRow(qPrintable(route.name)) << route.name;
        }
    }

    void noPageTakesItForAnEmptyAnswer()
    {
        QFETCH(QString, route);
        QVERIFY(Router::instance().toNamed(route));
        // A page may ask one thing after another: settled once a round trip
        // brings no new request.
        qsizetype asked = -1;
        for (int round = 0; round < 20 && asked != window.app().server.requests().size(); ++round) {
            asked = window.app().server.requests().size();
            QVERIFY(QTest::qWaitFor([] { return !TestApp::requestsInFlight(); }, 10000));
            QVERIFY(window.app().requestBarrier());
        }
        QWidget *page = Router::instance().currentPage();
        QVERIFY(page);
        const AppLocalizations &loc = AppLocalizations::of();
        const QString unread = loc.netMalformedReply();
        QStringList empty;
        bool told = false;
        for (QLabel *label : page->findChildren<QLabel *>()) {
            if (!label->isVisibleTo(page))
                continue;
            if (label->text() == loc.sysNoRecords())
                empty << label->objectName();
            told = told || label->text().contains(unread);
        }
        for (RecordListArea *area : page->findChildren<RecordListArea *>()) {
            if (area->isVisibleTo(page) && area->emptyLabel()->isVisibleTo(page))
                empty << area->objectName();
        }
        for (const QList<QVariant> &snack : *m_snacks)
            told = told || snack.first().toString().contains(unread);
        QVERIFY2(empty.isEmpty(), qPrintable(QStringLiteral("shown as empty: ") + empty.join(u',')));
        // The server was asked for nothing the page shows: nothing to tell.
        QVERIFY2(asked == 0 || told, "the page never says its answer could not be read");
    }

private:
    DevFixturesWindow window;
    std::unique_ptr<QSignalSpy> m_snacks;
};

QTEST_MAIN(TestProxyPageWalk)
#include "tst_proxy_page_walk.moc"
