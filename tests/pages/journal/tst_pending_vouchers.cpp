// The pending vouchers through their route, against the fake server: due-day
// buckets and the overdue switch, the chip and tab counts, applying and
// opening the selected voucher (the form recorded by route and arguments),
// the page's states and rights, and a later load winning.

#include "core/error_hooks.h"
#include "core/navigation/router.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/journal/journal_routes.h"
#include "presentation/pages/journal/pending_vouchers/pending_vouchers_controller.h"
#include "presentation/pages/journal/pending_vouchers/pending_vouchers_page.h"
#include "presentation/shared/connection/server_connection.h"
#include "presentation/shared/fields/action_chip.h"
#include "presentation/shared/register/register_details_sheet.h"
#include "presentation/shared/register/voucher_types.h"
#include "presentation/widgets/fields/system_switch_tile.h"
#include "presentation/widgets/fields/toggle_switch.h"
#include "presentation/widgets/list/record_cards_model.h"
#include "presentation/widgets/list/record_list_area.h"
#include "presentation/widgets/list/server_list_model.h"
#include "presentation/widgets/page/permission_gate.h"
#include "presentation/widgets/page/system_error_body.h"
#include "presentation/widgets/sheets/system_confirm.h"
#include "register_harness.h"
#include "task_wait.h"

#include <QAbstractButton>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QTabBar>
#include <QtTest>

#include <ctime>

using namespace Qt::StringLiterals;

namespace {
// Routes, holds and request counts on the fake server are looked up by method plus path, so
// serving and asserting have to use the same constants; a second spelling would make a count of 0
// pass for the wrong reason.
const QString loadPath = api(QStringLiteral("/vouchers/search/pending"));
const QString applyPath = api(QStringLiteral("/vouchers/pending/apply"));

// Builds a trade due at dateTime, with extra laid over the defaults. The defaults carry tradeType
// 1 and no regType, and apply_data() counts on that absence: it expects such a trade to be applied
// with regType 1.
QJsonObject trade(int id, const QString &dateTime, const QJsonObject &extra = {})
{
    QJsonObject row{{"id", id},         {"accountName", "Ali"},      {"dateTime", dateTime}, {"amount", 1500},
                    {"crySymbol", "USD"}, {"againstAmount", 5512.5}, {"againstCrySymbol", "AED"},
                    {"rate", 3.675},    {"tradeType", 1},            {"isPending", 1}};
    // QJsonObject::insert replaces the value of a key already there, so an extra of {"amount",
    // -1500} takes the place of 1500 and leaves the other defaults as they are.
    for (auto it = extra.begin(); it != extra.end(); ++it)
        row.insert(it.key(), it.value());
    return row;
}

// Transfers name two sides, a debit and a credit, where a trade has one accountName; detailSheet()
// relies on the two names being different. No regType is sent here either, and apply_data()
// expects 12 for it.
QJsonObject transfer(int id, const QString &dateTime)
{
    return QJsonObject{{"id", id},         {"debitName", "Sara"}, {"creditName", "Omid"}, {"dateTime", dateTime},
                       {"amount", 200},    {"crySymbol", "EUR"},  {"isPending", 1},       {"done", 0}};
}

// Today is 2024-05-01.
QJsonObject dueDays()
{
    // The rows sit on the edges of the buckets: 1 is late today, 3 is today plus 7 days and 4 one
    // day beyond, 5 and 12 are past, 6 has no date and 7 an unreadable one. Row 8 has a space
    // instead of the T, and 11 carries a zone. Ids differ between the two lists, so a row in the
    // wrong list shows up. Changing a date here changes the expected rows and counts of several
    // tests.
    return QJsonObject{
        {"saleBuys", QJsonArray{trade(1, u"2024-05-01T23:30:00"_s), trade(2, u"2024-05-02"_s), trade(3, u"2024-05-08"_s),
                                trade(4, u"2024-05-09"_s), trade(5, u"2024-04-30"_s), trade(6, u""_s),
                                trade(7, u"soon"_s), trade(8, u"2024-05-01 08:00"_s)}},
        {"accountTransfers", QJsonArray{transfer(11, u"2024-05-02T10:00:00Z"_s), transfer(12, u"2024-04-29"_s)}}};
}

// Reads the rows the list holds after filtering, in their order, so a comparison with the result
// checks the order as well as the content.
QList<qint64> idsOf(ServerListModel *list)
{
    QList<qint64> ids;
    for (int i = 0; i < list->rowCount(); ++i)
        ids << PendingVouchersController::idOf(list->rowAt(i));
    return ids;
}
} // namespace

// Each test, and each data row of one, starts in init() with a reset harness and the default
// answers. A test that needs other answers calls serve() before open(), then works the page with
// mouse clicks and checks the lists, the snack bars and the requests the server recorded. The
// voucher forms are replaced by blank widgets that note their route and arguments, so no real form
// has to load.
class TstPendingVouchers : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup() { register_test::tidy(); }
    void cleanupTestCase()
    {
        // The route builders capture this test object while the router is a singleton, so the
        // table is emptied before the object goes away.
        Router::instance().setRoutes({});
        register_test::finish(h);
    }

    void buckets_data();
    void buckets();
    void chipCountsCoverBothLists();
    void berlinClockChange();
    void apply_data();
    void apply();
    void failedApplyKeepsTheSelection();
    void openAndReturnReloads();
    void refusals_data();
    void refusals();
    void negativeAmountShowsWithoutSign();
    void detailSheet();
    void pageStates();
    void laterLoadWins();

private:
    PendingVouchersPage *open();
    // Replaces the answer for loads still to come; a page that is already open keeps its rows
    // until something makes it load again.
    void serve(const QJsonObject &answer) { h.app->server.setRoute("POST", loadPath, FakeReply::json(answer)); }
    void tapRow(PendingVouchersPage *page, PendingKind kind, qint64 id);
    // Clicks the middle of the tab instead of setting the index, so the switch goes through the
    // tab bar's own mouse handling as a user's would.
    void showTab(PendingVouchersPage *page, int index)
    {
        QTabBar *tabs = page->tabBar();
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(index).center());
    }

    VoucherBarHarness h;
    // Filled in step with openedArgs: the same index in both belongs to one opened form.
    QStringList opened;
    QList<QVariantMap> openedArgs;
};

void TstPendingVouchers::initTestCase()
{
    // The clock stands at 2024-05-01 09:00 for the whole run. The due days in dueDays() are
    // counted from it, so a test that moves it has to put it back.
    register_test::start(h, QDateTime(QDate(2024, 5, 1), QTime(9, 0)));
    Router::instance().attach(&h.root);
    QList<RouteEntry> routes = JournalRoutes::entries();
    // An empty page to start from: init() returns to it, so open() puts a new vouchers page on top
    // of a known stack.
    routes << RouteEntry{QStringLiteral("/base"), []() -> QWidget * { return new QWidget; }};
    QStringList forms;
    // Several voucher types may share one route. The first one registers it and the others are
    // skipped, so a route has a single recording builder and one opening is noted once.
    for (const VoucherType &type : VoucherTypes::all()) {
        if (forms.contains(type.route))
            continue;
        forms << type.route;
        // The route is copied into the lambda because type is a reference that ends with the loop,
        // while the builder runs much later. The arguments are taken while the page is being
        // built, when they are those of this navigation.
        routes << RouteEntry{type.route, [this, route = type.route]() -> QWidget * {
                                 opened << route;
                                 openedArgs << Router::instance().arguments();
                                 return new QWidget;
                             }};
    }
    Router::instance().setRoutes(routes);
}

void TstPendingVouchers::init()
{
    h.reset();
    opened.clear();
    openedArgs.clear();
    serve(dueDays());
    h.app->server.setRoute("POST", applyPath, FakeReply::json(QJsonObject{{"ok", true}}));
    // Clears the stack of whatever page the previous test left, so no selection, bucket or switch
    // carries over.
    Router::instance().offAllNamed(QStringLiteral("/base"));
}

// Opens the page and waits until its first load is over. It returns a value, and QVERIFY cannot be
// used in such a function, so a failure comes back as null and the caller has to check it before
// using the page.
PendingVouchersPage *TstPendingVouchers::open()
{
    if (!Router::instance().toNamed(JournalRoutes::pendingVouchers))
        return nullptr;
    auto *page = qobject_cast<PendingVouchersPage *>(Router::instance().currentPage());
    if (!page)
        return nullptr;
    const bool ready = QTest::qWaitFor([page] { return !page->controller()->loading(); });
    return ready && h.app->requestBarrier() ? page : nullptr;
}

// Selects a voucher by id, wherever filtering has put it in the list. The kind doubles as the tab
// index, so the enum values must follow the tab order: saleBuy 0, transfer 1. The tab is clicked
// only when another one is current.
void TstPendingVouchers::tapRow(PendingVouchersPage *page, PendingKind kind, qint64 id)
{
    if (page->tabBar()->currentIndex() != int(kind))
        showTab(page, int(kind));
    RecordListArea *area = page->listArea(kind);
    const QList<qint64> ids = idsOf(area->source());
    QVERIFY(ids.contains(id));
    sheet_test::tapRow(area, int(ids.indexOf(id)));
}

void TstPendingVouchers::buckets_data()
{
    QTest::addColumn<int>("bucket");
    QTest::addColumn<bool>("overdueOnly");
    QTest::addColumn<QList<qint64>>("trades");
    QTest::addColumn<QList<qint64>>("transfers");

    QTest::newRow("all") << int(PendingBucket::all) << false << QList<qint64>{1, 2, 3, 4, 5, 6, 7, 8}
                         << QList<qint64>{11, 12};
    QTest::newRow("today") << int(PendingBucket::today) << false << QList<qint64>{1, 8} << QList<qint64>{};
    // Transfer 11 is due at 2024-05-02T10:00:00Z and belongs to 2 May, the same day as trade 2,
    // whose date has no time.
    QTest::newRow("tomorrow, a zone on its UTC day") << int(PendingBucket::tomorrow) << false << QList<qint64>{2}
                                                     << QList<qint64>{11};
    // The week runs from today up to and including today plus 7: 2024-05-08 (trade 3) is in,
    // 2024-05-09 (trade 4) is out. Trade 8 comes last because the order of the answer is kept.
    QTest::newRow("next seven days") << int(PendingBucket::week) << false << QList<qint64>{1, 2, 3, 8}
                                     << QList<qint64>{11};
    // Overdue means before today, so 2024-04-30 and 2024-04-29 remain. Trades 6 and 7 have no
    // readable day and do not count as overdue, though they are in the unfiltered list.
    QTest::newRow("overdue, only in all") << int(PendingBucket::all) << true << QList<qint64>{5} << QList<qint64>{12};
    // The switch and the bucket both have to hold. Today, tomorrow and the week begin no earlier
    // than today, so combined with overdue they leave nothing.
    QTest::newRow("overdue today") << int(PendingBucket::today) << true << QList<qint64>{} << QList<qint64>{};
    QTest::newRow("overdue tomorrow") << int(PendingBucket::tomorrow) << true << QList<qint64>{} << QList<qint64>{};
    QTest::newRow("overdue this week") << int(PendingBucket::week) << true << QList<qint64>{} << QList<qint64>{};
}

void TstPendingVouchers::buckets()
{
    QFETCH(int, bucket);
    QFETCH(bool, overdueOnly);
    QFETCH(QList<qint64>, trades);
    QFETCH(QList<qint64>, transfers);
    PendingVouchersPage *page = open();
    QVERIFY(page);
    PendingVouchersController *c = page->controller();
    // The page opens on the all bucket, so in those rows the click lands on a chip already chosen,
    // which must stay checked rather than switch off.
    QTest::mouseClick(page->bucketChip(PendingBucket(bucket)), Qt::LeftButton);
    if (overdueOnly)
        QTest::mouseClick(page->overdueSwitch()->toggle(), Qt::LeftButton);
    QCOMPARE(c->overdueOnly(), overdueOnly);
    QCOMPARE(int(c->bucket()), bucket);
    QVERIFY(page->bucketChip(PendingBucket(bucket))->isChecked());
    // Both lists are read although one tab is showing: the filter applies to the hidden list too,
    // and the tab counts below depend on it.
    QCOMPARE(idsOf(page->listArea(PendingKind::saleBuy)->source()), trades);
    QCOMPARE(idsOf(page->listArea(PendingKind::transfer)->source()), transfers);
    const AppLocalizations &t = AppLocalizations::of();
    QCOMPARE(page->tabBar()->tabText(0), t.pvTrades() + QStringLiteral(" (%1)").arg(trades.size()));
    QCOMPARE(page->tabBar()->tabText(1), t.pvTransfers() + QStringLiteral(" (%1)").arg(transfers.size()));
    // The trades tab is the current one here, so the count label has to follow the trades and not
    // the transfers.
    QCOMPARE(page->countLabel()->text(), t.sysCount() + QStringLiteral(": %1").arg(trades.size()));
    if (trades.isEmpty()) {
        QTRY_VERIFY(page->listArea(PendingKind::saleBuy)->emptyLabel()->isVisible());
        QCOMPARE(page->listArea(PendingKind::saleBuy)->emptyLabel()->text(), t.pvEmpty());
    }
}

void TstPendingVouchers::chipCountsCoverBothLists()
{
    PendingVouchersPage *page = open();
    QVERIFY(page);
    const AppLocalizations &t = AppLocalizations::of();
    // The overdue switch narrows the tabs, never the chips.
    QTest::mouseClick(page->overdueSwitch()->toggle(), Qt::LeftButton);
    // The counts add both lists: all is 8 trades plus 2 transfers, today is trades 1 and 8,
    // tomorrow is trade 2 plus transfer 11, and the week is trades 1, 2, 3 and 8 plus transfer 11.
    const QList<QPair<PendingBucket, QString>> expected{{PendingBucket::all, t.ccAll() + u" (10)"_s},
                                                       {PendingBucket::today, t.pvToday() + u" (2)"_s},
                                                       {PendingBucket::tomorrow, t.pvTomorrow() + u" (2)"_s},
                                                       {PendingBucket::week, t.pvNext7Days() + u" (5)"_s}};
    for (const auto &[bucket, text] : expected)
        QCOMPARE(page->bucketChip(bucket)->text(), text);
    QCOMPARE(page->tabBar()->tabText(0), t.pvTrades() + u" (1)"_s);
}

void TstPendingVouchers::berlinClockChange()
{
    // Summer time starts on 2024-03-31 in Berlin: that day has 23 hours.
    const QByteArray zone = qgetenv("TZ");
    qputenv("TZ", "Europe/Berlin");
    // The C library keeps the zone it read earlier; tzset() makes it read TZ again, here and after
    // the restore.
    tzset();
    // From 00:30 the next midnight is 22.5 hours away, so counting elapsed hours would miss that 1
    // April is the next day. Days have to be compared by the calendar.
    fixed_clock::set(QDateTime(QDate(2024, 3, 31), QTime(0, 30)));
    // Trade 3 reads 1 April in local time, but 00:30 at +02:00 is 22:30 UTC on 31 March. A time
    // with a zone goes by its UTC day, so it is expected under today, unlike trade 1, a bare date.
    serve(QJsonObject{{"saleBuys", QJsonArray{trade(1, u"2024-04-01"_s), trade(2, u"2024-03-31T23:59:00"_s),
                                              trade(3, u"2024-04-01T00:30:00+02:00"_s)}}});
    PendingVouchersPage *page = open();
    // A guard, because a failing QVERIFY or QCOMPARE returns at once. Without it the Berlin zone
    // and the March clock would stay for the tests that follow; initTestCase() sets the clock just
    // once.
    const auto restore = qScopeGuard([zone] {
        if (zone.isNull())
            qunsetenv("TZ");
        else
            qputenv("TZ", zone);
        tzset();
        fixed_clock::set(QDateTime(QDate(2024, 5, 1), QTime(9, 0)));
    });
    QVERIFY(page);
    QTest::mouseClick(page->bucketChip(PendingBucket::tomorrow), Qt::LeftButton);
    QCOMPARE(idsOf(page->listArea(PendingKind::saleBuy)->source()), (QList<qint64>{1}));
    QTest::mouseClick(page->bucketChip(PendingBucket::today), Qt::LeftButton);
    QCOMPARE(idsOf(page->listArea(PendingKind::saleBuy)->source()), (QList<qint64>{2, 3}));
}

void TstPendingVouchers::apply_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<qint64>("id");
    QTest::addColumn<bool>("confirm");
    QTest::addColumn<QJsonObject>("body"); // empty: nothing sent

    QTest::newRow("a transfer") << int(PendingKind::transfer) << qint64(11) << true
                                << QJsonObject{{"regType", 12}, {"id", 11}};
    // The body must carry a regType even when the row has none: 1 for this trade. The double trade
    // below brings its own 70, which has to be passed on unchanged.
    QTest::newRow("a trade without regType") << int(PendingKind::saleBuy) << qint64(2) << true
                                             << QJsonObject{{"regType", 1}, {"id", 2}};
    QTest::newRow("a double trade") << int(PendingKind::saleBuy) << qint64(9) << true
                                    << QJsonObject{{"regType", 70}, {"id", 9}};
    QTest::newRow("declined") << int(PendingKind::saleBuy) << qint64(2) << false << QJsonObject{};
}

void TstPendingVouchers::apply()
{
    QFETCH(int, kind);
    QFETCH(qint64, id);
    QFETCH(bool, confirm);
    QFETCH(QJsonObject, body);
    QJsonObject answer = dueDays();
    QJsonArray trades = answer.value("saleBuys").toArray();
    // Added for this test alone, so the bucket counts that rest on dueDays() keep their numbers.
    trades.append(trade(9, u"2024-05-03"_s, {{"regType", 70}}));
    answer.insert("saleBuys", trades);
    serve(answer);
    PendingVouchersPage *page = open();
    QVERIFY(page);
    PendingVouchersController *c = page->controller();
    tapRow(page, PendingKind(kind), id);
    QVERIFY(c->isSelected(PendingKind(kind), id));
    const int loads = h.app->server.count("POST", loadPath);
    // Prepared before the click that asks for confirmation. The shared flag shows that the
    // question was really answered, so the declined case cannot pass just because nothing was
    // asked.
    std::shared_ptr<bool> answered = sheet_test::answerConfirm(confirm);
    QTest::mouseClick(page->applyChip()->button(), Qt::LeftButton);
    QTRY_VERIFY(*answered);
    // Waited for before the count of 0 is checked, so a request sent in spite of the refusal would
    // have been recorded by then.
    QVERIFY(h.app->requestBarrier());
    if (body.isEmpty()) {
        QCOMPARE(h.app->server.count("POST", applyPath), 0);
        QVERIFY(c->isSelected(PendingKind(kind), id));
        return;
    }
    QTRY_COMPARE(h.app->server.count("POST", applyPath), 1);
    QCOMPARE(h.app->server.requests("POST", applyPath).first().json().toObject(), body);
    QTRY_VERIFY(h.snacks().contains(AppLocalizations::of().pvApplySuccess()));
    QVERIFY(!c->selectedKind());
    // One reload follows a successful apply, counted from the loads made before the click. Its
    // body holds the branch alone: the bucket and the switch are applied on the page and are not
    // sent.
    QTRY_COMPARE(h.app->server.count("POST", loadPath), loads + 1);
    QCOMPARE(h.app->server.requests("POST", loadPath).last().json().toObject(),
             (QJsonObject{{"brid", ServerConnection::brid()}}));
}

void TstPendingVouchers::failedApplyKeepsTheSelection()
{
    h.app->server.setRoute("POST", applyPath, FakeReply::json(QJsonObject{{"message", "Period closed"}}, 409));
    PendingVouchersPage *page = open();
    QVERIFY(page);
    tapRow(page, PendingKind::saleBuy, 3);
    const int loads = h.app->server.count("POST", loadPath);
    std::shared_ptr<bool> answered = sheet_test::answerConfirm(true);
    QTest::mouseClick(page->applyChip()->button(), Qt::LeftButton);
    // The text of the 409 answer itself is shown, not a general failure message.
    QTRY_VERIFY(h.snacks().contains(u"Period closed"_s));
    QVERIFY(h.app->requestBarrier());
    // The selection stays so the user can try again without finding the row anew, and no reload is
    // made since nothing changed on the server.
    QVERIFY(page->controller()->isSelected(PendingKind::saleBuy, 3));
    QCOMPARE(h.app->server.count("POST", loadPath), loads);
}

void TstPendingVouchers::openAndReturnReloads()
{
    PendingVouchersPage *page = open();
    QVERIFY(page);
    PendingVouchersController *c = page->controller();
    tapRow(page, PendingKind::saleBuy, 2);
    const int loads = h.app->server.count("POST", loadPath);
    QTest::mouseClick(page->openChip()->button(), Qt::LeftButton);
    // Trade 2 names no regType, so it is opened in the form of voucher type 1, with its id passed
    // as "number".
    QTRY_COMPARE(opened, QStringList{VoucherTypes::find(1)->route});
    QCOMPARE(openedArgs.first().value("number").toLongLong(), 2);
    // The voucher was applied in its form: it is no longer pending.
    QJsonObject answer = dueDays();
    QJsonArray trades = answer.value("saleBuys").toArray();
    // Index 1 is trade 2, as the ids start at 1. The new answer has to be in place before back(),
    // because returning to the page starts the reload.
    trades.removeAt(1);
    answer.insert("saleBuys", trades);
    serve(answer);
    Router::instance().back();
    QTRY_COMPARE(h.app->server.count("POST", loadPath), loads + 1);
    QTRY_VERIFY(!c->loading());
    QVERIFY(!c->selectedKind());
    QVERIFY(!idsOf(page->listArea(PendingKind::saleBuy)->source()).contains(2));
}

void TstPendingVouchers::refusals_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<bool>("select");
    QTest::addColumn<bool>("apply");
    QTest::addColumn<QString>("snack");

    const AppLocalizations &t = AppLocalizations::of();
    QTest::newRow("apply without a selection") << 0 << false << true << t.ldbPleaseSelect();
    QTest::newRow("open without a selection") << 0 << false << false << t.ldbPleaseSelect();
    QTest::newRow("apply at level 1") << 1 << true << true << t.dcAccessDenied();
    QTest::newRow("open at level 1") << 1 << true << false << t.dcAccessDenied();
}

void TstPendingVouchers::refusals()
{
    QFETCH(int, level);
    QFETCH(bool, select);
    QFETCH(bool, apply);
    QFETCH(QString, snack);
    // Set before the page is opened. Other resources and actions get level 0, which lets them
    // through, so a refusal can come only from viewDocument on pendingVouchers.
    PermissionGate::setLevelLookup([level](const QString &resource, const QString &action) {
        return resource == QLatin1String("pendingVouchers") && action == QLatin1String("viewDocument") ? level : 0;
    });
    PendingVouchersPage *page = open();
    QVERIFY(page);
    PendingVouchersController *c = page->controller();
    if (select)
        tapRow(page, PendingKind::saleBuy, 2);
    // The chips are inert at level 1; the controller refuses on its own too.
    if (apply)
        task_wait::waitFor(c->applySelected(AppLocalizations::of()));
    else
        task_wait::waitFor(c->openSelected(AppLocalizations::of()));
    QTRY_VERIFY(h.snacks().contains(snack));
    QVERIFY(h.app->requestBarrier());
    QCOMPARE(h.app->server.count("POST", applyPath), 0);
    QVERIFY(opened.isEmpty());
}

void TstPendingVouchers::negativeAmountShowsWithoutSign()
{
    // Both extras replace defaults: the amount turns negative and the rate becomes 0. The card
    // must show the amount first, grouped and without its minus.
    serve(QJsonObject{{"saleBuys", QJsonArray{trade(1, u"2024-05-01"_s, {{"amount", -1500}, {"rate", 0}})}}});
    PendingVouchersPage *page = open();
    QVERIFY(page);
    const RecordCard card = page->listArea(PendingKind::saleBuy)->cards()->card(0);
    const AppLocalizations &t = AppLocalizations::of();
    QCOMPARE(card.lines.first().label, t.homeAmount());
    QCOMPARE(card.lines.first().value, u"1,500 USD"_s);
    // A rate of 0 is not shown.
    for (const RecordCardLine &line : card.lines)
        QVERIFY(line.label != t.homeRate());
}

void TstPendingVouchers::detailSheet()
{
    PendingVouchersPage *page = open();
    QVERIFY(page);
    showTab(page, 1);
    RecordListArea *area = page->listArea(PendingKind::transfer);
    QVERIFY(QTest::qWaitFor([area] { return area->isShowingCards(); }));
    // The detail button is a rectangle within the view, so the click goes to the viewport at its
    // centre. That is also why the cards have to be showing first.
    QTest::mouseClick(area->view()->viewport(), Qt::LeftButton, {},
                      area->buttonRect(0, QStringLiteral("detail")).center());
    auto *sheet = sheet_test::waitFor<RegisterDetailsSheet>();
    QVERIFY(sheet);
    const AppLocalizations &t = AppLocalizations::of();
    QCOMPARE(sheet->titleLabel()->text(), t.homePendingVouchers());
    // The account of a transfer is its debit side, Sara, not the credit side. The line below
    // expects a zero to be written out as "0", whereas a card drops a rate of 0.
    QCOMPARE(sheet->valueOf(t.homeAccount()), u"Sara"_s);
    QCOMPARE(sheet->valueOf(t.pvFixed()), u"0"_s);
    auto *cancel = sheet->findChild<QPushButton *>(QStringLiteral("pendingDetailCancel"));
    QVERIFY(cancel);
    QTest::mouseClick(cancel, Qt::LeftButton);
    QTRY_VERIFY(!sheet_test::isOpen<RegisterDetailsSheet>());
}

void TstPendingVouchers::pageStates()
{
    // The hold is set before navigating, so the loading state can be seen before the answer comes.
    // open() cannot be used here: it waits for the load to end, which the hold prevents.
    FakeHold held = h.app->server.hold("POST", loadPath);
    h.app->server.setRoute("POST", loadPath, FakeReply::json(QJsonObject{{"message", "Server is busy"}}, 500));
    QVERIFY(Router::instance().toNamed(JournalRoutes::pendingVouchers));
    auto *page = qobject_cast<PendingVouchersPage *>(Router::instance().currentPage());
    QVERIFY(page);
    QTRY_COMPARE(held.caught(), 1);
    QVERIFY(page->showsLoadingBody());
    held.release();
    QTRY_VERIFY(page->errorBody()->isVisible());
    QCOMPARE(page->errorBody()->messageLabel()->text(), u"Server is busy"_s);
    // The good answer is put in place before Retry is clicked, since the click sends the request.
    serve(dueDays());
    QTest::mouseClick(page->errorBody()->retryButton(), Qt::LeftButton);
    QTRY_COMPARE(page->controller()->saleBuys().size(), 8);
    QVERIFY(!page->errorBody()->isVisible());
    QVERIFY(page->tabBar()->isVisible());
}

void TstPendingVouchers::laterLoadWins()
{
    PendingVouchersPage *page = open();
    QVERIFY(page);
    PendingVouchersController *c = page->controller();
    FakeHold held = h.app->server.hold("POST", loadPath);
    serve(QJsonObject{{"saleBuys", QJsonArray{trade(21, u"2024-05-01"_s)}}});
    // Not awaited, because this load stays held until after the second one. The test waits for it
    // to be caught before changing the answer, which keeps the two loads apart.
    fireAndForget(c->load());
    QTRY_COMPARE(held.caught(), 1);
    serve(QJsonObject{{"saleBuys", QJsonArray{trade(22, u"2024-05-01"_s), trade(23, u"2024-05-01"_s)}}});
    fireAndForget(c->load());
    QTRY_COMPARE(c->saleBuys().size(), 2);
    held.release();
    // The released answer needs time to reach the page. Reading the list at once could pass even
    // if trade 21 were about to replace 22 and 23.
    QVERIFY(h.app->requestBarrier());
    QVERIFY(h.app->requestBarrier());
    QCOMPARE(idsOf(page->listArea(PendingKind::saleBuy)->source()), (QList<qint64>{22, 23}));
}

QTEST_MAIN(TstPendingVouchers)
#include "tst_pending_vouchers.moc"
