/*
 * Checks how the customer pages and the reports each find, cache and refresh the id of the open
 * period, and then a few smaller parts of the customer area. Most period tests run once for each
 * owner through the same set of functions, so both caches are held to one rule. A test puts a body
 * on the periods route, runs resolve or refresh to its end, and compares the id, the cached value
 * and the number of requests sent. The caches outlive a test, so they are emptied before each one,
 * and pages and permissions are cleared after it.
 */
#include "app_routes.h"
#include "core/container/get_it.h"
#include "core/navigation/router.h"
#include "core/permissions/permission_service.h"
#include "dialog_answer.h"
#include "l10n/app_localizations.h"
#include "presentation/route_names/rates_route_names.h"
#include "presentation/shared/customers/cust_card.h"
#include "presentation/shared/customers/customers_scope.h"
#include "presentation/shared/report/report_kit.h"
#include "presentation/widgets/sheets/system_confirm.h"
#include "routes/app_pages.h"
#include "test_app.h"
#include "utils/current_period_cache.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {
const QString kPeriods = QStringLiteral("/api/v1/periods");

FakeReply rows(const char *json)
{
    return FakeReply::raw(json, 200, "application/json");
}

// The period caches of the client: each is asked through its own owner.
struct PeriodOwner
{
    // resolve gives the cached id and asks the server only when there is none, while refresh asks
    // again whatever is cached. cached tells "nothing yet" apart from an id, and forQuery gives a
    // plain number at once, 1 as long as nothing is cached.
    std::function<QCoro::Task<qint64>()> resolve;
    std::function<QCoro::Task<qint64>()> refresh;
    std::function<std::optional<qint64>()> cached;
    std::function<qint64()> forQuery;
    CurrentPeriodCache *cache;
};

PeriodOwner ownerNamed(const QString &name)
{
    // A name other than "reports" gives the customer functions, so a further owner needs a branch
    // here as well as an entry in kOwners.
    if (name == QStringLiteral("reports"))
        return {&ReportKit::resolvePeriodId, &ReportKit::refreshPeriodId, &ReportKit::cachedPeriodId, &ReportKit::periodId,
                &ReportKit::periodCache()};
    return {&CustomersScope::resolvePeriodId, &CustomersScope::refreshPeriodId, &CustomersScope::cachedPeriodId,
            &CustomersScope::periodId, &CustomersScope::periodCache()};
}

const QStringList kOwners{QStringLiteral("customers"), QStringLiteral("reports")};

// One row per cache owner.
void ownerRows()
{
    QTest::addColumn<QString>("owner");
    for (const QString &owner : kOwners)
        QTest::newRow(qPrintable(owner)) << owner;
}

// Answers the next question once it shows, however long that takes; `look`
// gets to read it first. It answers on a later tick than the one that first
// saw it, so the asking code is already waiting for the answer.
void answerDialog(bool confirm, std::function<void(ConfirmDialog *)> look = {})
{
    dialog_answer::whenShown<ConfirmDialog>([confirm, look](ConfirmDialog *shown) {
        // The texts are read before the answer, since the answer closes the dialog. Agreeing goes
        // through a real click on the button, so the button's own wiring is tested too.
        if (look)
            look(shown);
        if (confirm)
            QTest::mouseClick(shown->confirmButton(), Qt::LeftButton);
        else
            shown->reject();
    });
}
} // namespace

Q_DECLARE_METATYPE(FakeReply)

class TstPeriodScopes : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void periodRule_data();
    void periodRule();
    void cachesUntilRefresh_data() { ownerRows(); }
    void cachesUntilRefresh();
    void failureGivesOneAndStaysCached_data();
    void failureGivesOneAndStaysCached();
    void concurrentFirstLoadsShareOneRequest_data() { ownerRows(); }
    void concurrentFirstLoadsShareOneRequest();
    void refreshAsksAgainWhileALoadRuns_data() { ownerRows(); }
    void refreshAsksAgainWhileALoadRuns();
    void cachesAreIndependent();

    void baseCurrencySymbol_data();
    void baseCurrencySymbol();
    void confirmDelete();
    void custCardParts();

private:
    std::unique_ptr<TestApp> app;
    QWidget root;
};

void TstPeriodScopes::initTestCase()
{
    app = std::make_unique<TestApp>();
    attachAppRoutes(root, QSize(800, 900));
    root.show();
}

void TstPeriodScopes::init()
{
    app->server.reset();
    app->signIn();
    // Both caches are shared by the whole process. Without the reset, an id kept by one test, such
    // as the 8 that failureGivesOneAndStaysCached() ends with, would answer the next one without a
    // request.
    CustomersScope::periodCache().resetForTest();
    ReportKit::periodCache().resetForTest();
}

void TstPeriodScopes::cleanup()
{
    // confirmDelete() first asks while no page is open, so a page must not be left over from
    // another test.
    Router::instance().clear();
    getIt.get<PermissionService>()->clear();
}

// The first row whose status reads as 0 gives the id, and 1 is the answer when no row does. In the
// first case id 3 is closed, 9 has the text "0" and wins, and 4 comes too late. A number is cut to
// its integer part, so 0.5 counts; a text must be exactly 0 once trimmed, so " 0 " counts and
// "0.0" does not. An open row without an id also ends in 1.
void TstPeriodScopes::periodRule_data()
{
    QTest::addColumn<QString>("owner");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<qint64>("expected");
    const QList<QPair<const char *, QPair<QByteArray, qint64>>> cases{
        {"first open row wins", {QByteArray(R"({"data":[{"id":3,"status":1},{"id":9,"status":"0"},{"id":4,"status":0}]})"), 9}},
        {"closed and null", {QByteArray(R"([{"id":3,"status":1},{"id":5,"status":null}])"), 1}},
        {"missing status never counts", {QByteArray(R"([{"id":3},{"id":6,"status":0}])"), 6}},
        {"0.5 counts (integer part 0)", {QByteArray(R"([{"id":7,"status":0.5}])"), 7}},
        {"text 0.0 does not count", {QByteArray(R"([{"id":7,"status":"0.0"},{"id":8,"status":" 0 "}])"), 8}},
        {"open row without id", {QByteArray(R"([{"status":0,"name":"1405"}])"), 1}},
        {"id as text", {QByteArray(R"({"items":[{"id":"12","status":0}]})"), 12}},
        {"no rows", {QByteArray(R"([])"), 1}},
        {"not a list", {QByteArray(R"({"message":"ok"})"), 1}},
    };
    // Nine cases for each of two owners make 18 rows; the owner's name in front keeps the row
    // names distinct.
    for (const QString &owner : kOwners) {
        for (const auto &c : cases)
            QTest::addRow("%s: %s", qPrintable(owner), c.first) << owner << c.second.first << c.second.second;
    }
}

void TstPeriodScopes::periodRule()
{
    QFETCH(QString, owner);
    QFETCH(QByteArray, body);
    QFETCH(qint64, expected);
    app->server.setRoute("GET", kPeriods, rows(body.constData()));
    const PeriodOwner scope = ownerNamed(owner);
    QCOMPARE(TestApp::run(scope.refresh()), expected);
    // The fallback is cached like a real id: after an empty list cached() holds 1 and is not
    // empty.
    QCOMPARE(scope.cached(), std::optional<qint64>(expected));
    QCOMPARE(scope.forQuery(), expected);
    const QList<RecordedRequest> sent = app->server.requests("GET", kPeriods);
    QCOMPARE(sent.size(), 1);
    // The server is asked for the whole list without a filter; choosing the open row is the
    // client's work.
    QVERIFY(sent.first().query.isEmpty());
    QCOMPARE(sent.first().header("authorization"), QByteArray("Bearer A1"));
}

void TstPeriodScopes::cachesUntilRefresh()
{
    QFETCH(QString, owner);
    const PeriodOwner scope = ownerNamed(owner);
    QCOMPARE(scope.forQuery(), qint64(1)); // nothing cached yet
    app->server.setRoute("GET", kPeriods, rows(R"([{"id":4,"status":0}])"));
    QCOMPARE(TestApp::run(scope.resolve()), qint64(4));
    // The server would now say 5, so the 4 in the next line can only come from the cache.
    app->server.setRoute("GET", kPeriods, rows(R"([{"id":5,"status":0}])"));
    QCOMPARE(TestApp::run(scope.resolve()), qint64(4));
    QCOMPARE(app->server.count("GET", kPeriods), 1);
    QCOMPARE(TestApp::run(scope.refresh()), qint64(5));
    QCOMPARE(TestApp::run(scope.resolve()), qint64(5));
    QCOMPARE(app->server.count("GET", kPeriods), 2);
}

void TstPeriodScopes::failureGivesOneAndStaysCached_data()
{
    QTest::addColumn<QString>("owner");
    QTest::addColumn<FakeReply>("reply");
    for (const QString &owner : kOwners) {
        QTest::addRow("%s: server error", qPrintable(owner)) << owner << FakeReply::json(QJsonObject{{"message", "boom"}}, 500);
        QTest::addRow("%s: forbidden", qPrintable(owner)) << owner << FakeReply::json(QJsonObject{{"message", "no"}}, 403);
        QTest::addRow("%s: dropped", qPrintable(owner)) << owner << FakeReply::dropConnection();
    }
}

void TstPeriodScopes::failureGivesOneAndStaysCached()
{
    QFETCH(QString, owner);
    QFETCH(FakeReply, reply);
    app->server.setRoute("GET", kPeriods, reply);
    const PeriodOwner scope = ownerNamed(owner);
    QCOMPARE(TestApp::run(scope.resolve()), qint64(1));
    QCOMPARE(scope.cached(), std::optional<qint64>(1));
    // How many attempts one failed load makes is left open here. The count is noted, and what
    // matters below is that it does not grow.
    const int asked = app->server.count("GET", kPeriods);
    QVERIFY(asked >= 1);

    // The failure's 1 is kept: no new request until a refresh.
    app->server.setRoute("GET", kPeriods, rows(R"([{"id":8,"status":0}])"));
    QCOMPARE(TestApp::run(scope.resolve()), qint64(1));
    QCOMPARE(app->server.count("GET", kPeriods), asked);
    QCOMPARE(TestApp::run(scope.refresh()), qint64(8));
}

void TstPeriodScopes::concurrentFirstLoadsShareOneRequest()
{
    QFETCH(QString, owner);
    app->server.setRoute("GET", kPeriods, rows(R"([{"id":6,"status":0}])"));
    // The answer is held back so that all three calls are made before any id is cached. With a
    // quick answer the later calls might simply find the cache filled and prove nothing about
    // sharing.
    FakeHold slow = app->server.hold("GET", kPeriods);
    const PeriodOwner scope = ownerNamed(owner);
    QCoro::Task<qint64> a = scope.resolve();
    QCoro::Task<qint64> b = scope.resolve();
    QTRY_COMPARE(slow.caught(), 1);
    // Asked again while the answer is still out.
    QCoro::Task<qint64> c = scope.resolve();
    // The release has to come before the tasks are run to their end, because none of them can
    // finish without the held answer.
    slow.release();
    QCOMPARE(TestApp::run(std::move(a)), qint64(6));
    QCOMPARE(TestApp::run(std::move(b)), qint64(6));
    QCOMPARE(TestApp::run(std::move(c)), qint64(6));
    QCOMPARE(app->server.count("GET", kPeriods), 1);
}

void TstPeriodScopes::refreshAsksAgainWhileALoadRuns()
{
    QFETCH(QString, owner);
    const PeriodOwner scope = ownerNamed(owner);
    // The first answer is slow and stale; the refresh's answer is the one kept.
    app->server.enqueue("GET", kPeriods, rows(R"([{"id":2,"status":0}])"));
    // Queued replies are handed out in the order of the requests: the first load is due 2 and the
    // refresh 3.
    app->server.enqueue("GET", kPeriods, rows(R"([{"id":3,"status":0}])"));
    FakeHold stale = app->server.hold("GET", kPeriods);
    QCoro::Task<qint64> first = scope.resolve();
    // The first request must have reached the server before the refresh starts, or the two could
    // swap their queued replies.
    QTRY_COMPARE(stale.caught(), 1);
    QCoro::Task<qint64> fresh = scope.refresh();
    QCOMPARE(TestApp::run(std::move(fresh)), qint64(3));
    // The first caller's own answer is still held, yet it gets 3: a refresh also settles the
    // callers who were waiting for the older load.
    QCOMPARE(TestApp::run(std::move(first)), qint64(3));
    // The stale answer arrives after the fresh one and is dropped.
    ClientReplyWatch taken(TestApp::network());
    stale.release();
    // Waits until the client has received the late reply. Without this the checks below could run
    // before it arrived and pass even if it overwrote the cached 3 with 2.
    QVERIFY(taken.waitFor(kPeriods));
    QCOMPARE(scope.cached(), std::optional<qint64>(3));
    QCOMPARE(scope.forQuery(), qint64(3));
    QCOMPARE(app->server.count("GET", kPeriods), 2);
}

void TstPeriodScopes::cachesAreIndependent()
{
    // The customer pages and the reports keep their own ids.
    app->server.setRoute("GET", kPeriods, rows(R"([{"id":4,"status":0}])"));
    QCOMPARE(TestApp::run(CustomersScope::resolvePeriodId()), qint64(4));
    // The customer load must not fill the report cache, although both ask the same address.
    QVERIFY(!ReportKit::cachedPeriodId());
    QCOMPARE(ReportKit::periodId(), qint64(1));
    app->server.setRoute("GET", kPeriods, rows(R"([{"id":5,"status":0}])"));
    QCOMPARE(TestApp::run(ReportKit::refreshPeriodId()), qint64(5));
    QCOMPARE(CustomersScope::periodId(), qint64(4));
}

void TstPeriodScopes::baseCurrencySymbol_data()
{
    QTest::addColumn<QVariant>("baseCurrency"); // invalid: no profile at all
    QTest::addColumn<QString>("expected");
    QTest::newRow("no profile") << QVariant() << "BASE";
    QTest::newRow("no base currency") << QVariant(QVariantMap{}) << "BASE";
    QTest::newRow("symbol") << QVariant(QVariantMap{{"baseCurrency", QVariantMap{{"symbol", " AFN "}, {"name", "Afghani"}}}})
                            << "AFN";
    QTest::newRow("upper-case key") << QVariant(QVariantMap{{"baseCurrency", QVariantMap{{"SYMBOL", "IRT"}}}}) << "IRT";
    // A null symbol counts as missing and lets the name in. The empty symbol in the next row is a
    // value: it keeps "Toman" out, and being empty itself it ends in "BASE".
    QTest::newRow("null symbol falls to name")
        << QVariant(QVariantMap{{"baseCurrency", QVariantMap{{"symbol", QVariant::fromValue(nullptr)}, {"name", "Toman"}}}})
        << "Toman";
    QTest::newRow("empty symbol does not fall through")
        << QVariant(QVariantMap{{"baseCurrency", QVariantMap{{"symbol", ""}, {"name", "Toman"}}}}) << "BASE";
}

void TstPeriodScopes::baseCurrencySymbol()
{
    QFETCH(QVariant, baseCurrency);
    QFETCH(QString, expected);
    auto permissions = getIt.get<PermissionService>();
    permissions->clear();
    if (baseCurrency.isValid()) {
        QVariantMap json = baseCurrency.toMap();
        // With the login name added, the "no base currency" row still applies a profile, just one
        // without a currency, and so differs from the "no profile" row, which applies none.
        json.insert(QStringLiteral("loginname"), QStringLiteral("ali"));
        permissions->applyProfile(UserProfileDto::fromJson(json));
    }
    QCOMPARE(CustomersScope::baseCurrencySymbol(), expected);
}

void TstPeriodScopes::confirmDelete()
{
    const AppLocalizations &loc = AppLocalizations::of();
    // Without a page there is nobody to ask.
    QCOMPARE(TestApp::run(CustomersScope::confirmDelete(loc)), false);

    Router::instance().toNamed(RatesRoutes::ratesPage);
    QVERIFY(Router::instance().currentPage());
    QStringList texts;
    // The answer is arranged before the question is asked, because run() below does not return
    // until somebody has answered the dialog.
    answerDialog(true, [&texts](ConfirmDialog *d) {
        texts << d->windowTitle() << d->confirmButton()->text() << d->cancelButton()->text();
    });
    QCOMPARE(TestApp::run(CustomersScope::confirmDelete(loc)), true);
    QCOMPARE(texts, (QStringList{loc.cgDeleteGroup(), loc.sysDelete(), loc.cancel()}));
    answerDialog(false); // dismissed, as Escape or a tap outside does
    QCOMPARE(TestApp::run(CustomersScope::confirmDelete(loc)), false);
}

void TstPeriodScopes::custCardParts()
{
    int taps = 0;
    CustCard plain(QStringLiteral("Ali"), QString(), {new QLabel(QStringLiteral("line"))}, nullptr,
                   [&taps] { ++taps; });
    QCOMPARE(plain.titleLabel()->text(), QStringLiteral("Ali"));
    // An empty subtitle makes no label at all, rather than an empty one that would still take up
    // room.
    QVERIFY(!plain.subtitleLabel());
    plain.resize(300, 120);
    plain.show();
    QTest::mouseClick(&plain, Qt::LeftButton, {}, QPoint(20, 20));
    QCOMPARE(taps, 1);

    CustCard full(QStringLiteral("Ali"), QStringLiteral("0799"), {}, new QLabel(QStringLiteral("t")), {},
                  new QLabel(QStringLiteral("footer")));
    QVERIFY(full.subtitleLabel());
    QCOMPARE(full.subtitleLabel()->text(), QStringLiteral("0799"));
    full.resize(300, 120);
    full.show();
    QTest::mouseClick(&full, Qt::LeftButton, {}, QPoint(20, 20)); // no tap action: nothing happens
}

QTEST_MAIN(TstPeriodScopes)
#include "tst_period_scopes.moc"
