// The write path every write outside the forms takes, over the real HTTP
// stack and the fake server: what counts as an unknown outcome, and for every
// inline write and long job that once it is unknown nothing more is sent
// until the user has looked it up or confirmed to send again.

#include "core/container/get_it.h"
#include "core/error_hooks.h"
#include "core/navigation/controller_registry.h"
#include "core/network/api_service.h"
#include "core/network/http_client.h"
#include "core/permissions/permission_service.h"
#include "domain/repository/system_repository.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/accounts/linked_accounts/linked_accounts_controller.h"
#include "presentation/pages/banks/bank_checks_list/bank_checks_list_controller.h"
#include "presentation/pages/banks/bank_checks_list/cheque_book_draft.h"
#include "presentation/pages/customers/customer_grouping/customer_grouping_controller.h"
#include "presentation/pages/system/backup/backup_controller.h"
#include "presentation/pages/system/confidential_accounts/confidential_accounts_controller.h"
#include "presentation/pages/system/countries_cities/countries_cities_controller.h"
#include "presentation/pages/system/financial_periods/financial_periods_controller.h"
#include "presentation/pages/system/new_fiscal_year/new_fiscal_year_controller.h"
#include "presentation/pages/system/opening_balances/opening_balances_controller.h"
#include "presentation/pages/system/operational_currencies/operational_currencies_controller.h"
#include "presentation/pages/system/rate_center/rate_center_controller.h"
#include "presentation/shared/banks/banks_associated_controller.h"
#include "presentation/shared/cash_cheque/identity_form_controller.h"
#include "presentation/shared/customers/customer_banks_controller.h"
#include "presentation/shared/connection/server_connection.h"
#include "presentation/shared/remittances/ready_faxes_sheet.h"
#include "presentation/shared/write/session_jobs.h"
#include "presentation/shared/write/write_path.h"
#include "presentation/widgets/fields/text_controller.h"
#include "presentation/widgets/overlays/snack_bar_host.h"
#include "presentation/widgets/sheets/system_confirm.h"
#include "presentation/widgets/utils.h"
#include "doubt_answerer.h"
#include "lost_answer.h"
#include "refused_requests.h"
#include "sheet_test_helpers.h"
#include "test_app.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

using namespace std::chrono_literals;

namespace {
// One write as a user starts it.
struct Subject
{
    // Starts the write and returns without its result, since the task is detached with
    // fireAndForget(); a test learns how it went from busy() and from the count of requests at the
    // server. Empty when subject() does not know the name.
    std::function<void()> press;
    std::function<bool()> busy;
    QByteArray method = "POST";
    // Has to equal the path the controller really requests, because the loss is set up and the
    // requests are counted under this method and path.
    QString path;
};

// The PUT row of "financial periods" expects /periods/2, the id of the second entry here, so the
// two have to change together.
const QJsonArray kPeriods{QJsonObject{{"id", 1}, {"name", "2025"}, {"status", 1}},
                          QJsonObject{{"id", 2}, {"name", "2026"}, {"status", 0},
                                      {"openDate", "2026-01-01"}, {"closeDate", "2026-12-30"}}};
// One row is enough: the restore selects the first row of the history before it starts.
const QJsonArray kHistory{QJsonObject{{"filename", "a.dump"}, {"baseName", "a.dump"}, {"usable", true}}};
// Every write's path, answered as done unless a loss comes first.
const char *const kWrites[] = {"/things", "/customer-banks", "/pay-receiv-identities", "/cheque-books",
                               "/linked-accounts", "/discounts", "/counteries", "/currencies", "/hidden-accounts",
                               "/remitt-faxs/issue", "/backups", "/backups/restore", "/periods/close",
                               "/periods/open", "/periods/shift-balances", "/trans/opening-balances",
                               "/exchange/rates/refresh"};
} // namespace

// One app, window and HTTP client serve all rows; init() and cleanup() bring the shared state back
// between them. What a row builds hangs on m_owner, so a new test that keeps state elsewhere has
// to reset it there too.
class TstWritePath : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void lostAnswerAsksBeforeSendingAgain_data();
    void lostAnswerAsksBeforeSendingAgain();
    void pressDuringTheLookUpSendsNothing_data();
    void pressDuringTheLookUpSendsNothing();
    void sendAgainSendsOnceMore();
    void everyWriteWaitsForTheUser_data();
    void everyWriteWaitsForTheUser();

private:
    Subject subject(const QString &write);

    std::unique_ptr<TestApp> m_app;
    std::unique_ptr<QSignalSpy> m_snacks;
    QWidget m_root;
    // Parent of the controllers and write paths a row makes. The lambdas in a Subject hold raw
    // pointers to them, so they may be called only until cleanup() drops this.
    std::unique_ptr<QObject> m_owner;
    // A member rather than a local, so that cleanup() drops it even when a failed check leaves the
    // test function early.
    std::unique_ptr<FakeHold> m_hold;
    // Shared with the interceptor that initTestCase() installs for the whole run; a row turns the
    // refusing on and off through it without touching the client.
    std::shared_ptr<RefuseRequests::Switch> m_refuse = std::make_shared<RefuseRequests::Switch>();
};

void TstWritePath::initTestCase()
{
    // Set before the app is built, so that whatever reads the default locale during start-up no
    // longer depends on the machine the tests run on.
    QLocale::setDefault(QLocale(QStringLiteral("en_US")));
    m_app = std::make_unique<TestApp>();
    m_root.resize(900, 700);
    m_root.show();
    Utils::installSnackBarHost(&m_root);
    m_snacks = std::make_unique<QSignalSpy>(SnackBarHost::instance(), &SnackBarHost::shown);
    m_refuse->collection = QStringLiteral("/things");
    // Added once here and not in init(), because the client lives on from row to row and would
    // gather one more interceptor for each.
    getIt.get<HttpClient>()->addInterceptor(std::make_shared<RefuseRequests>(m_refuse, RefuseRequests::closedPort()));
}

void TstWritePath::init()
{
    // The tests compare absolute counts, such as exactly 1 request to /things, for the same path
    // row after row, so the server starts afresh before each of them.
    m_app->server.reset();
    m_app->signIn();
    Utils::resetForTest();
    // A singleton is not destroyed along with m_owner, so what a long job left in it would
    // otherwise reach the next row.
    SessionJobs::instance().resetForTest();
    m_snacks->clear();
    getIt.get<PermissionService>()->clear();
    // A request left unanswered fails after a moment, not after the real minutes.
    getIt.get<HttpClient>()->setTimeouts(15s, 20s, 300ms);
    // Jobs have a receive timeout of their own, which cleanup() puts at 60 minutes; left at that,
    // a job that is never answered would outlast the 5 seconds a QTRY check waits by default.
    getIt.get<ApiService>()->jobReceiveTimeout = 300ms;
    // Short, so that a repeat the service sends by itself would arrive while the test is still
    // counting.
    getIt.get<ApiService>()->retryDelay = 10ms;
    m_owner = std::make_unique<QObject>();
    FakeServer &server = m_app->server;
    server.setRoute("GET", api("/periods"), FakeReply::json(kPeriods));
    server.setRoute("GET", api("/backups/history"), FakeReply::json(kHistory));
    // The PUT of the financial periods is not in this list; it falls to the wildcard route below
    // until its row sets a loss and then a route of its own.
    for (const char *write : kWrites)
        server.setRoute("POST", api(write), FakeReply::json(QJsonObject{{"id", 77}}));
    // Before it the routes above: a prefix route answers whatever it matches.
    server.setRoute("*", api("/*"), FakeReply::json(QJsonArray{}));
}

void TstWritePath::cleanup()
{
    // Qt Test calls this after a failed row as well, so it assumes nothing about how far the test
    // got. Sheets are closed while the controllers they may show still exist, and only then is the
    // owner destroyed.
    m_refuse->on = false;
    m_hold.reset();
    sheet_test::closeAll();
    m_owner.reset();
    getIt.get<HttpClient>()->setTimeouts(15s, 20s, 25s);
    getIt.get<ApiService>()->jobReceiveTimeout = std::chrono::minutes(60);
    getIt.get<ApiService>()->retryDelay = 1000ms;
    // Objects given to deleteLater() would wait for an event loop; they are deleted now, so that
    // none of them lives into the next row.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TstWritePath::cleanupTestCase()
{
    // The registry is a singleton and would outlive the app, so its controllers are released while
    // the app is still there.
    ControllerRegistry::instance().releaseAll();
    m_app.reset();
}

// Builds the controller behind the named write under m_owner, fills in what the write needs, and
// returns how to press and watch it. The input has to be enough for a request to leave: a press
// that sends nothing fails the first count in everyWriteWaitsForTheUser(). An unknown name gives
// an empty Subject.
Subject TstWritePath::subject(const QString &write)
{
    QObject *owner = m_owner.get();
    const AppLocalizations &t = AppLocalizations::of();
    Subject s;
    if (write == QLatin1String("customer banks")) {
        auto *c = new CustomerBanksController(1001, owner);
        c->field(0)->setText(QStringLiteral("Melli"));
        s = {[c] { fireAndForget(c->save()); }, [c] { return c->saving(); }, "POST", api("/customer-banks")};
    } else if (write == QLatin1String("bank accounts")) {
        auto *c = new BanksAssociatedController(1001, QStringLiteral("Karim"), owner);
        // The bank is typed into the inner banks controller, while the save and its busy state are
        // those of the outer one. The request goes to the same path as for "customer banks".
        c->banks()->field(0)->setText(QStringLiteral("Saderat"));
        s = {[c] { fireAndForget(c->save()); }, [c] { return c->saving(); }, "POST", api("/customer-banks")};
    } else if (write == QLatin1String("identities")) {
        auto *c = new IdentityFormController(t, owner);
        c->fullName()->setText(QStringLiteral("Reza"));
        s = {[c] { fireAndForget(c->save()); }, [c] { return c->busy(); }, "POST", api("/pay-receiv-identities")};
    } else if (write == QLatin1String("cheque books")) {
        auto *c = new BankChecksListController(owner);
        // Both lambdas outlive this function and the same draft is saved on each press, so it
        // belongs to the owner and not to this scope.
        auto *draft = new ChequeBookDraft(owner);
        draft->setBankAid(5);
        draft->startFrom()->setText(QStringLiteral("100"));
        draft->pageCount()->setText(QStringLiteral("25"));
        s = {[c, draft] { fireAndForget(c->saveDraft(draft)); }, [c] { return c->saving(); }, "POST",
             api("/cheque-books")};
    } else if (write == QLatin1String("linked accounts")) {
        auto *c = new LinkedAccountsController(owner);
        c->nameCtrl()->setText(QStringLiteral("Family"));
        s = {[c] { fireAndForget(c->save()); }, [c] { return c->saving(); }, "POST", api("/linked-accounts")};
    } else if (write == QLatin1String("customer groups")) {
        auto *c = new CustomerGroupingController(false, owner);
        c->nameField()->setText(QStringLiteral("VIP"));
        s = {[c] { fireAndForget(c->save(AppLocalizations::of())); }, [c] { return c->saving(); }, "POST",
             api("/discounts")};
    } else if (write == QLatin1String("places")) {
        auto *c = new CountriesCitiesController(owner);
        c->countryFaField()->setText(QStringLiteral("ایران"));
        s = {[c] { fireAndForget(c->addCountry()); }, [c] { return c->busy(); }, "POST", api("/counteries")};
    } else if (write == QLatin1String("operational currencies")) {
        auto *c = new OperationalCurrenciesController(owner);
        c->selectCatalog(7);
        s = {[c] { fireAndForget(c->addFromCatalog()); }, [c] { return c->busy(); }, "POST", api("/currencies")};
    } else if (write == QLatin1String("confidential accounts")) {
        auto *c = new ConfidentialAccountsController(owner);
        c->pickAccount(9);
        s = {[c] { fireAndForget(c->addAccount()); }, [c] { return c->busy(); }, "POST", api("/hidden-accounts")};
    } else if (write == QLatin1String("ready-fax batches")) {
        auto *c = new ReadyFaxesState(owner);
        c->select(QVariantMap{{QStringLiteral("agentAid"), 3}});
        // Here the busy state is read from the write path inside the sheet's state, not from the
        // state itself.
        s = {[c] { fireAndForget(c->issue()); }, [c] { return c->writes()->busy(); }, "POST",
             api("/remitt-faxs/issue")};
    } else if (write == QLatin1String("new backup")) {
        auto *c = new BackupController(owner);
        s = {[c] { fireAndForget(c->createBackup()); }, [c] { return c->working(); }, "POST", api("/backups")};
    } else if (write == QLatin1String("restore from history")) {
        auto *c = new BackupController(owner);
        // Awaited, because the rows to restore from come with this read; a press before it would
        // find no history.
        m_app->run(c->search());
        s = {[c] {
                 // Selected anew on each press, so that the later presses do not depend on a
                 // selection surviving the earlier ones.
                 if (!c->historyRows().isEmpty())
                     c->selectRow(c->historyRows().first());
                 fireAndForget(c->restoreFromHistory());
             },
             [c] { return c->working(); }, "POST", api("/backups/restore")};
    } else if (write == QLatin1String("close period")) {
        auto *c = new NewFiscalYearController(owner);
        // The period to work on comes from the server, so loading is run to its end before the
        // press is handed out. Opening a period and carrying forward below do the same.
        m_app->run(c->load());
        s = {[c] { fireAndForget(c->closePeriod()); }, [c] { return c->busy(); }, "POST", api("/periods/close")};
    } else if (write == QLatin1String("open period")) {
        auto *c = new NewFiscalYearController(owner);
        m_app->run(c->load());
        s = {[c] { fireAndForget(c->openPeriod()); }, [c] { return c->busy(); }, "POST", api("/periods/open")};
    } else if (write == QLatin1String("carry forward")) {
        auto *c = new NewFiscalYearController(owner);
        m_app->run(c->load());
        s = {[c] { fireAndForget(c->shiftBalances()); }, [c] { return c->busy(); }, "POST",
             api("/periods/shift-balances")};
    } else if (write == QLatin1String("opening balances")) {
        auto *c = new OpeningBalancesController(owner);
        // Run to its end before the currency and the amount are filled in, so that its loading is
        // no longer under way when they are set.
        m_app->run(c->selectAccount(57));
        c->setNewCurrencyId(5);
        c->debtorField()->setText(QStringLiteral("10"));
        s = {[c] { fireAndForget(c->addBalance()); }, [c] { return c->busy(); }, "POST",
             api("/trans/opening-balances")};
    } else if (write == QLatin1String("financial periods")) {
        auto *c = new FinancialPeriodsController(owner);
        m_app->run(c->load());
        s = {[c] { fireAndForget(c->save()); }, [c] { return c->busy(); }, "PUT", api("/periods/2")};
    } else if (write == QLatin1String("rates fetched now")) {
        auto *c = new RateCenterController(owner);
        s = {[c] { fireAndForget(c->getRatesNow()); }, [c] { return c->busy(); }, "POST",
             api("/exchange/rates/refresh")};
    }
    return s;
}

void TstWritePath::lostAnswerAsksBeforeSendingAgain_data()
{
    // An int and not a Loss, because the refused row uses -1, which is turned into no Loss; the
    // test checks the sign before it converts.
    QTest::addColumn<int>("loss");
    QTest::addColumn<bool>("unknown");
    // -1: refused before it left (nothing listens), so it reached no server.
    QTest::newRow("never answered") << int(Loss::neverAnswered) << true;
    QTest::newRow("dropped after the body") << int(Loss::dropped) << true;
    // A gateway answers for a server behind it, which may have done the work although its own
    // answer never came back. That makes 502 and 504 unknown, while the 500 and 409 below count as
    // the server's own refusal.
    QTest::newRow("502 from a gateway") << int(Loss::badGateway) << true;
    QTest::newRow("504 from a gateway") << int(Loss::gatewayTimeout) << true;
    QTest::newRow("500: refused, sent again freely") << int(Loss::serverError) << false;
    QTest::newRow("409: refused, sent again freely") << int(Loss::conflict) << false;
    QTest::newRow("refused before it left: sent again freely") << -1 << false;
}

// Presses the same write up to three times. With "dropped after the body" the server counts 1
// after the first press, still 1 after the second, which only asks and looks up, and 2 after the
// third. With a 409 the second press sends at once and makes it 2; refused before it left, the
// counts are 0 and then 1.
void TstWritePath::lostAnswerAsksBeforeSendingAgain()
{
    QFETCH(int, loss);
    QFETCH(bool, unknown);
    const bool refused = loss < 0;
    const QString path = api("/things");
    auto *writes = new WritePath(m_owner.get());
    int lookedUp = 0;
    // Makes a new Write for each press, since run() is given it by move. The counter is captured
    // by reference, so the presses have to end within this function.
    const auto press = [writes, &lookedUp] {
        WritePath::Write write;
        write.send = [] {
            return ServerConnection::system()->post(QStringLiteral("/things"),
                                                 QVariantMap{{QStringLiteral("name"), QStringLiteral("A")}});
        };
        // Ends at once and makes no request, so a look-up shows in lookedUp alone and cannot
        // disturb the counts at the server.
        write.lookUp = [&lookedUp] {
            ++lookedUp;
            return WritePath::shownAfter([]() -> QCoro::Task<void> { co_return; }());
        };
        // No row expects this text: each loss has a message of its own, compared below, so seeing
        // "Failed" would mean that message was lost.
        write.fallback = QStringLiteral("Failed");
        return writes->run(std::move(write));
    };
    if (refused)
        m_refuse->on = true;
    else
        m_hold = std::make_unique<FakeHold>(loseNext(m_app->server, "POST", path, Loss(loss)));
    // Made without an argument it picks looking up when asked; with true it picks sending again.
    DoubtAnswerer answerer;
    const WritePath::Outcome first = m_app->run(press());
    m_refuse->on = false;
    // True for the refused row as well, although the server counts 0 there: sent tells that the
    // write was tried, not that it arrived.
    QVERIFY(first.sent);
    QVERIFY(!first.ok());
    QCOMPARE(writes->inDoubt(), unknown);
    const QString said = refused ? AppLocalizations::of().netNoConnection()
                       : unknown ? AppLocalizations::of().postUnanswered()
                                 : QString::fromLatin1(Loss(loss) == Loss::conflict ? "Taken" : "Broken");
    QCOMPARE(first.failure, said);
    // Comes before the count, which would prove little while a request could still be on its way.
    QVERIFY(m_app->requestBarrier());
    const int sent = m_app->server.count("POST", path);
    QCOMPARE(sent, refused ? 0 : 1);
    // From here the path answers as done, so a request sent without asking would succeed and show
    // up in the count instead of being lost again.
    m_app->server.setRoute("POST", path, FakeReply::json(QJsonObject{{"id", 1}}));
    m_hold.reset();

    const WritePath::Outcome second = m_app->run(press());
    QVERIFY(m_app->requestBarrier());
    if (!unknown) {
        QVERIFY(second.ok());
        QCOMPARE(answerer.doubtAsked, 0);
        QCOMPARE(m_app->server.count("POST", path), sent + 1);
        return;
    }
    // Asked, looked up: nothing sent, the doubt settled.
    QVERIFY(!second.sent);
    QCOMPARE(answerer.doubtAsked, 1);
    QCOMPARE(lookedUp, 1);
    QCOMPARE(m_app->server.count("POST", path), sent);
    QVERIFY(!writes->inDoubt());
    // The look-up settled the doubt, so this press goes out without a second question: doubtAsked
    // stays 1.
    const WritePath::Outcome third = m_app->run(press());
    QVERIFY(third.ok());
    QCOMPARE(answerer.doubtAsked, 1);
    QCOMPARE(m_app->server.count("POST", path), sent + 1);
}

void TstWritePath::pressDuringTheLookUpSendsNothing_data()
{
    QTest::addColumn<bool>("fromBanner");
    // What the user would answer if the second press did ask. Since it must not ask, both values
    // have to end the same way.
    QTest::addColumn<bool>("sendAgain");
    QTest::newRow("looked up from the banner, pressed: looking") << true << false;
    QTest::newRow("looked up from the banner, pressed: sending again") << true << true;
    QTest::newRow("looked up from the question, pressed: sending again") << false << true;
}

// While the look-up reads, a press neither asks nor sends: what the server
// holds is not known yet.
void TstWritePath::pressDuringTheLookUpSendsNothing()
{
    QFETCH(bool, fromBanner);
    QFETCH(bool, sendAgain);
    const QString path = api("/things");
    FakeServer &server = m_app->server;
    auto *writes = new WritePath(m_owner.get());
    const auto press = [writes] {
        WritePath::Write write;
        write.send = [] { return ServerConnection::system()->post(QStringLiteral("/things"), QVariantMap()); };
        write.lookUp = [] {
            // The lambda is a temporary, gone while its coroutine still waits for the held read,
            // so it must not capture anything.
            return WritePath::shownAfter([]() -> QCoro::Task<void> {
                QCoro::Task<ApiResult<QVariant>> reading = ServerConnection::system()->get(QStringLiteral("/things"));
                co_await std::move(reading);
            }());
        };
        return writes->run(std::move(write));
    };
    const FakeHold none = loseNext(server, "POST", path, Loss::dropped);
    QVERIFY(!m_app->run(press()).ok());
    QVERIFY(writes->inDoubt());
    server.setRoute("POST", path, FakeReply::json(QJsonObject{{"id", 1}}));

    // The look-up starts and its read is held.
    FakeHold reading = server.hold("GET", path);
    // Declared outside the block because the press that asks is started inside it and can end only
    // after the read is released further down.
    std::optional<QCoro::Task<WritePath::Outcome>> asking;
    {
        // Lives only for this block: it answers the first question with looking up and has to be
        // gone before the second answerer, which may choose otherwise, takes over.
        DoubtAnswerer looking;
        if (fromBanner)
            fireAndForget(writes->doubt()->lookUp());
        else
            asking.emplace(press());
        // Waits until the read has reached the server. Without this the next press could come
        // before the look-up has begun and test nothing.
        QTRY_COMPARE(reading.caught(), 1);
        QCOMPARE(looking.doubtAsked, fromBanner ? 0 : 1);
    }

    // Pressed now: no question, nothing sent, whatever the user would answer.
    DoubtAnswerer answerer(sendAgain);
    const WritePath::Outcome during = m_app->run(press());
    QVERIFY(m_app->requestBarrier());
    // The 1 is the dropped request from the start.
    QCOMPARE(server.count("POST", path), 1);
    QCOMPARE(answerer.doubtAsked, 0);
    QVERIFY(!during.sent);
    // Busy because of the held look-up, not because of the press, which has already returned
    // unsent.
    QVERIFY(writes->busy());

    reading.release();
    // The press that asked ends unsent too, since its question was answered with looking up. It is
    // run to its end before the busy state is checked.
    if (asking)
        QVERIFY(!m_app->run(std::move(*asking)).sent);
    QTRY_VERIFY(!writes->busy());
    QVERIFY(!writes->inDoubt());
    // Looked up: the next press sends, once.
    QVERIFY(m_app->run(press()).ok());
    QCOMPARE(answerer.doubtAsked, 0);
    QVERIFY(m_app->requestBarrier());
    // Two in all: the dropped one and the one sent after the look-up.
    QCOMPARE(server.count("POST", path), 2);
}

// The other answer to the question, with no look-up given. The first press is dropped, the second
// asks and sends again, and a third during that send is ignored, which leaves 2 requests and 1
// question.
void TstWritePath::sendAgainSendsOnceMore()
{
    const QString path = api("/things");
    auto *writes = new WritePath(m_owner.get());
    const auto press = [writes] {
        WritePath::Write write;
        write.send = [] { return ServerConnection::system()->post(QStringLiteral("/things"), QVariantMap()); };
        return writes->run(std::move(write));
    };
    const FakeHold none = loseNext(m_app->server, "POST", path, Loss::dropped);
    DoubtAnswerer answerer(true);
    QVERIFY(!m_app->run(press()).ok());
    QVERIFY(writes->inDoubt());
    m_app->server.setRoute("POST", path, FakeReply::json(QJsonObject{{"id", 1}}));
    // A press while the first still runs does nothing.
    FakeHold hold = m_app->server.hold("POST", path);
    // Kept as a task and not run to its end, because the hold keeps back the answer and
    // m_app->run() would wait for it.
    QCoro::Task<WritePath::Outcome> again = press();
    QTRY_COMPARE(hold.caught(), 1);
    QVERIFY(writes->busy());
    QVERIFY(!m_app->run(press()).sent);
    hold.release();
    QVERIFY(m_app->run(std::move(again)).ok());
    QCOMPARE(answerer.doubtAsked, 1);
    QVERIFY(m_app->requestBarrier());
    QCOMPARE(m_app->server.count("POST", path), 2);
}

// Gives 35 rows: 18 writes with two losses each, less the drop for the PUT. Each name has to match
// a branch of subject() to the letter.
void TstWritePath::everyWriteWaitsForTheUser_data()
{
    QTest::addColumn<QString>("write");
    QTest::addColumn<int>("loss");
    for (const char *write : {"customer banks", "bank accounts", "identities", "cheque books", "linked accounts",
                              "customer groups", "places", "operational currencies", "confidential accounts",
                              "ready-fax batches", "new backup", "restore from history", "close period",
                              "open period", "carry forward", "opening balances", "financial periods",
                              "rates fetched now"}) {
        QTest::addRow("%s, never answered", write) << QString::fromLatin1(write) << int(Loss::neverAnswered);
        // A PUT does the same when repeated: the network stack may send it
        // again on a new connection, so a drop is no doubt for it.
        if (QByteArrayView(write) != "financial periods")
            QTest::addRow("%s, dropped after the body", write) << QString::fromLatin1(write) << int(Loss::dropped);
    }
}

void TstWritePath::everyWriteWaitsForTheUser()
{
    QFETCH(QString, write);
    QFETCH(int, loss);
    const Subject s = subject(write);
    // Stops at a name subject() does not know, before an empty function is called.
    QVERIFY(s.press);
    FakeServer &server = m_app->server;
    DoubtAnswerer answerer;
    // Set only after subject(), whose own loading is over by then.
    m_hold = std::make_unique<FakeHold>(loseNext(server, s.method, s.path, Loss(loss)));
    s.press();
    // The request is awaited before the busy state: right after a detached press busy() may still
    // be false, and checking it first could pass before anything was sent.
    QTRY_VERIFY(server.count(s.method, s.path) >= 1);
    QTRY_VERIFY(!s.busy());
    QVERIFY(m_app->requestBarrier());
    const int sent = server.count(s.method, s.path);
    // Exactly one, although the wait above accepts more: a repeat sent by itself after the loss
    // would make it 2.
    QCOMPARE(sent, 1);

    // Pressed again: asked first; looked up, nothing is sent.
    server.setRoute(s.method, s.path, FakeReply::json(QJsonObject{{"id", 77}}));
    m_hold.reset();
    s.press();
    // Waits for the question first, for the same reason as with the first press: an idle
    // controller alone does not show that the press was handled.
    QTRY_COMPARE(answerer.doubtAsked, 1);
    QTRY_VERIFY(!s.busy());
    QVERIFY(m_app->requestBarrier());
    QCOMPARE(server.count(s.method, s.path), sent);

    // Looked: the next press sends, once.
    s.press();
    QTRY_COMPARE(server.count(s.method, s.path), sent + 1);
    QTRY_VERIFY(!s.busy());
    QCOMPARE(answerer.doubtAsked, 1);
}

// Creates the application object before the test class, which the QWidget member needs. The moc
// file is included because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(TstWritePath)
#include "tst_write_path.moc"
