// The issued cheques register's controller over the real HTTP stack and the
// fake server: its search body, row actions, status changes, history, totals
// and exports.

#include "core/permissions/permission_service.h"
#include "core/container/get_it.h"
#include "presentation/pages/cash_cheque/checks_issued/checks_issued_controller.h"
#include "presentation/pages/cash_cheque/checks_issued/checks_issued_history_sheet.h"
#include "presentation/pages/cash_cheque/checks_issued/checks_issued_page.h"
#include "presentation/pages/cash_cheque/common/cc_action_sheet.h"
#include "presentation/shared/register/register_frame.h"
#include "l10n/app_localizations.h"
#include "presentation/widgets/server_text.h"
#include "presentation/shared/fields/filter_toolbar.h"
#include "presentation/shared/fields/show_button.h"
#include "presentation/widgets/sheets/bottom_sheet.h"
#include "presentation/widgets/custom_button.h"
#include "presentation/widgets/list/record_cards_model.h"
#include "presentation/widgets/list/record_list_area.h"
#include "presentation/widgets/list/server_list_model.h"
#include "presentation/widgets/overlays/snack_bar_host.h"
#include "presentation/widgets/fields/system_text_field.h"
#include "presentation/widgets/fields/text_controller.h"
#include "presentation/widgets/utils.h"
#include "sheet_test_helpers.h"
#include "test_app.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QListView>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

namespace {
// Gives the full path of a route under the version prefix, used both to set replies and to look up
// recorded requests, so the two can't drift apart.
QString issuedApi(const QString &path)
{
    return QStringLiteral("/api/v1") + path;
}

// The controller's clock is fixed to this day, so the expected dates are constants: the first
// search runs from 2025-03-01, the first of the month, to 2025-03-14, and due today means
// 2025-03-14.
const QDate kIssuedToday(2025, 3, 14);
} // namespace

// The data tables below have columns of these two types, and QTest stores and fetches column
// values through the meta type system.
Q_DECLARE_METATYPE(std::optional<qint64>)
Q_DECLARE_METATYPE(FakeReply)

class TstChecksIssued : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    // Ends the app while the root window still exists. Left to the destructor it would go after
    // m_root, as members are destroyed in reverse order of declaration.
    void cleanupTestCase() { m_app.reset(); }

    void firstSearch_data();
    void firstSearch();
    void clearFiltersThenShowSendsOnlyTheBranch();
    void dueTodayKeepsTheOtherFilters();
    void chequeNumberIsTrimmed_data();
    void chequeNumberIsTrimmed();
    void bootstrapLoadsTheFilterChoices();
    void failedSearchShowsTheMessage();
    void newerSearchWins();
    void actions_data();
    void actions();
    void rowWithoutIdOffersNothing();
    void statusChanges_data();
    void statusChanges();
    void refusedChangeKeepsTheRow();
    void amounts_data();
    void amounts();
    void history();
    void historyNeedsWholeNumbers();
    void historyDate_data();
    void historyDate();
    void exportSharesTheFile_data();
    void exportSharesTheFile();
    void failedExportSaysSo();

    void pageShowsTotalsAndRows();

    void unreadableTotalShowsTheMarkedDash();
    void pageOffersNewChequeOnlyWithTheRight();
    void sheetButtonsSearch_data();
    void sheetButtonsSearch();
    void tappingARowRunsTheChosenAction();
    void historyFromTheSheet_data();
    void historyFromTheSheet();
    void failedSearchShowsTheErrorInTheList();
    void filtersPressedInTheSheetReachTheSearch_data();
    void filtersPressedInTheSheetReachTheSearch();
    void exportMenuItemsShareTheFile_data();
    void exportMenuItemsShareTheFile();

private:
    bool open(std::optional<qint64> accountId = std::nullopt);
    bool openPage();
    // Taps the entry of the open action sheet that reads label.
    static bool chooseAction(const QString &label);
    void tapFirstCard();
    QJsonObject lastSearchBody() const;
    QStringList snacks() const;
    void setPermissions(const QVariantMap &issued);

    std::unique_ptr<TestApp> m_app;
    QWidget m_root;
    std::unique_ptr<QSignalSpy> m_snacks;
    // Both pointers become null when their object is deleted, so cleanup() can run after a test
    // without a page, and twice in one test.
    QPointer<ChecksIssuedController> m_controller;
    QPointer<ChecksIssuedPage> m_page;
};

void TstChecksIssued::initTestCase()
{
    // Amounts such as 1,500 are compared as text, so the grouping must not depend on the machine
    // the tests run on.
    QLocale::setDefault(QLocale(QStringLiteral("en_US")));
    m_app = std::make_unique<TestApp>();
    // openPage() adds the page to this layout, so it has to exist before the first test.
    new QVBoxLayout(&m_root);
    m_root.resize(600, 800);
    // Visibility checks and mouse clicks in the page tests need a parent window that is really
    // shown.
    m_root.show();
    Utils::installSnackBarHost(&m_root);
}

void TstChecksIssued::init()
{
    m_app->server.reset();
    m_app->signIn();
    Utils::resetForTest();
    // Replaces the spy of the test before, so each test sees only its own messages.
    m_snacks = std::make_unique<QSignalSpy>(SnackBarHost::instance(), &SnackBarHost::shown);
    getIt.get<PermissionService>()->clear();
    FakeServer &server = m_app->server;
    server.setRoute("GET", issuedApi(QStringLiteral("/currencies")),
                    FakeReply::json(QJsonArray{QJsonObject{{"id", 3}, {"symbol", "AED"}}}));
    server.setRoute("GET", issuedApi(QStringLiteral("/ac-tables")),
                    FakeReply::json(QJsonArray{QJsonObject{{"id", 1001}, {"name", "Ali"}}}));
    // Three books for three cases: a named one, one with only an id, and one with no id.
    // bootstrapLoadsTheFilterChoices() expects two choices, with the nameless one labelled #5.
    server.setRoute("POST", issuedApi(QStringLiteral("/cheque-books/search")),
                    FakeReply::json(QJsonArray{QJsonObject{{"id", 4}, {"name", "Book A"}},
                                               QJsonObject{{"id", 5}}, QJsonObject{{"name", "no id"}}}));
    server.setRoute("GET", issuedApi(QStringLiteral("/pay-cheques/balances")),
                    FakeReply::json(QJsonArray{QJsonObject{{"crySymbol", "USD"}, {"amount", "1,500"}}}));
    // One pending cheque, id 7 and number 1203. The paths and titles expected further down, such
    // as /pay-cheques/7/1203/history, are built from these two values.
    server.setRoute("POST", issuedApi(QStringLiteral("/pay-cheques/search")),
                    FakeReply::json(QJsonArray{QJsonObject{{"id", 7}, {"chequeNumber", 1203}, {"amount", 250},
                                                           {"crySymbol", "USD"}, {"passStatus", 0}}}));
}

// Closes open sheets before deleting the page, and the page before the controller it was built on.
// The last line carries out pending deleteLater() calls, so no leftover object reaches the next
// test.
void TstChecksIssued::cleanup()
{
    sheet_test::closeAll();
    delete m_page;
    delete m_controller;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

bool TstChecksIssued::open(std::optional<qint64> accountId)
{
    m_controller = new ChecksIssuedController(accountId);
    // Set before onInit(), because the opening search already sends dates taken from this clock.
    m_controller->setClock([] { return QDateTime(kIssuedToday, QTime(12, 0)); });
    m_controller->onInit();
    // The condition is tested at once, so the load must already be marked as running when onInit()
    // returns. False means it didn't finish in time.
    return QTest::qWaitFor([this] { return !m_controller->loading() && !m_controller->busy(); });
}

bool TstChecksIssued::openPage()
{
    m_controller = new ChecksIssuedController(std::nullopt);
    m_controller->setClock([] { return QDateTime(kIssuedToday, QTime(12, 0)); });
    // The page is in place before the load begins, so what it shows afterwards comes from
    // following the controller and not from reading finished data at construction.
    m_page = new ChecksIssuedPage(m_controller, &m_root);
    m_root.layout()->addWidget(m_page);
    m_page->show();
    m_controller->onInit();
    return QTest::qWaitFor([this] { return !m_controller->loading() && !m_controller->busy(); });
}

void TstChecksIssued::tapFirstCard()
{
    RecordListArea *area = m_page->listArea();
    // The list's cards have rectangles but no widgets, so the click goes to the viewport at the
    // centre of card 0.
    QTest::mouseClick(area->view()->viewport(), Qt::LeftButton, {}, area->cardRect(0).center());
}

// Waits for the sheet, finds the action by its label and clicks the tile with the same index, as
// tiles and actions share one order. Returns false when no sheet opens or no entry has that label,
// so callers wrap it in QVERIFY.
bool TstChecksIssued::chooseAction(const QString &label)
{
    auto *sheet = sheet_test::waitFor<CcActionSheet>();
    if (!sheet)
        return false;
    const QList<CcSheetAction> &actions = sheet->actions();
    for (int i = 0; i < actions.size(); ++i) {
        if (actions.at(i).label == label) {
            QTest::mouseClick(sheet->tileButtons().at(i), Qt::LeftButton);
            return true;
        }
    }
    return false;
}

QJsonObject TstChecksIssued::lastSearchBody() const
{
    const QList<RecordedRequest> sent = m_app->server.requests("POST", issuedApi(QStringLiteral("/pay-cheques/search")));
    // Gives an empty object when no search was sent. Expected bodies contain at least brid, so a
    // search that never happened fails the comparison.
    return sent.isEmpty() ? QJsonObject() : sent.last().json().toObject();
}

QStringList TstChecksIssued::snacks() const
{
    QStringList out;
    for (const QList<QVariant> &call : *m_snacks)
        out << call.first().toString();
    return out;
}

// Sets the rights of this register alone and drops all others. An empty map denies nothing; the
// tests use the values 1 and 2 to take a right away.
void TstChecksIssued::setPermissions(const QVariantMap &issued)
{
    getIt.get<PermissionService>()->permissions = QVariantMap{{QStringLiteral("checksIssued"), issued}};
}

void TstChecksIssued::firstSearch_data()
{
    QTest::addColumn<std::optional<qint64>>("accountId");
    QTest::addColumn<bool>("sendsAccount");
    QTest::newRow("account 40") << std::optional<qint64>(40) << true;
    QTest::newRow("no account") << std::optional<qint64>() << false;
    // An account id of 0 counts as no account, so debitAid is left out and not sent as 0.
    QTest::newRow("account 0") << std::optional<qint64>(0) << false;
}

void TstChecksIssued::firstSearch()
{
    QFETCH(std::optional<qint64>, accountId);
    QFETCH(bool, sendsAccount);
    QVERIFY(open(accountId));
    QJsonObject expected{{"brid", 3}, {"fromDate", "2025-03-01"}, {"toDate", "2025-03-14"}};
    // The value is fixed at 40, so a data row that sends an account has to use that id.
    if (sendsAccount)
        expected.insert(QStringLiteral("debitAid"), 40);
    // The whole body is compared, so a filter that isn't set must be absent; a null or empty value
    // would fail.
    QCOMPARE(lastSearchBody(), expected);
    QCOMPARE(m_app->server.count("POST", issuedApi(QStringLiteral("/pay-cheques/search"))), 1);
    QCOMPARE(m_controller->rows().size(), 1);
}

// Sets every kind of filter, on top of the account given at opening, and clears them. The date
// range and the account go too, leaving only the branch.
void TstChecksIssued::clearFiltersThenShowSendsOnlyTheBranch()
{
    QVERIFY(open(40));
    m_controller->setCry(3);
    m_controller->setPassStatus(1);
    m_controller->setChequeBookId(4);
    m_controller->setPassDateBefore(QStringLiteral("2025-03-10"));
    m_controller->chequeNumberController()->setText(QStringLiteral("12"));
    m_controller->clearFilters();
    task_wait::waitFor(m_controller->search());
    QCOMPARE(lastSearchBody(), QJsonObject({{"brid", 3}}));
}

void TstChecksIssued::dueTodayKeepsTheOtherFilters()
{
    QVERIFY(open());
    m_controller->setCry(3);
    m_controller->setDueToday();
    task_wait::waitFor(m_controller->search());
    // Due today adds two conditions, a pass date up to 2025-03-14 and status 0, and leaves the
    // date range and currency alone. Unlike an account of 0, status 0 is a real choice and must be
    // sent.
    QCOMPARE(lastSearchBody(), QJsonObject({{"brid", 3}, {"fromDate", "2025-03-01"}, {"toDate", "2025-03-14"},
                                            {"passDateBefore", "2025-03-14"}, {"cry", 3}, {"passStatus", 0}}));
}

void TstChecksIssued::chequeNumberIsTrimmed_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QJsonValue>("sent"); // undefined: not sent
    QTest::newRow("spaces around") << QStringLiteral("  1203 ") << QJsonValue(QStringLiteral("1203"));
    // Looking up a key that isn't in a JSON object gives Undefined, so this row checks that the
    // key is absent, not that it is empty.
    QTest::newRow("spaces only") << QStringLiteral("   ") << QJsonValue(QJsonValue::Undefined);
}

void TstChecksIssued::chequeNumberIsTrimmed()
{
    QFETCH(QString, typed);
    QFETCH(QJsonValue, sent);
    QVERIFY(open());
    m_controller->chequeNumberController()->setText(typed);
    task_wait::waitFor(m_controller->search());
    // The number travels as text: QJsonValue keeps text and numbers apart, so 1203 sent as a
    // number would not match.
    QCOMPARE(lastSearchBody().value(QStringLiteral("chequeNumber")), sent);
}

void TstChecksIssued::bootstrapLoadsTheFilterChoices()
{
    QVERIFY(open());
    // The books are asked for with an explicit null account, meaning the key has to be there even
    // without a choice.
    QCOMPARE(m_app->server.requests("POST", issuedApi(QStringLiteral("/cheque-books/search"))).first().json(),
             QJsonValue(QJsonObject{{"bankAid", QJsonValue::Null}}));
    QCOMPARE(m_controller->chequeBooks().size(), 2);
    QCOMPARE(m_controller->chequeBooks().at(0).label, QStringLiteral("Book A"));
    QCOMPARE(m_controller->chequeBooks().at(1).label, QStringLiteral("#5"));
    QCOMPARE(m_controller->currencies().size(), 1);
    QCOMPARE(m_controller->accounts().size(), 1);
    QCOMPARE(m_controller->balances().size(), 1);
}

void TstChecksIssued::failedSearchShowsTheMessage()
{
    m_app->server.setRoute("POST", issuedApi(QStringLiteral("/pay-cheques/search")),
                           FakeReply::json(QJsonObject{{"message", "Search is down"}}, 500));
    QVERIFY(open());
    QCOMPARE(m_controller->errorText(), QStringLiteral("Search is down"));
    QVERIFY(m_controller->rows().isEmpty());
    QCOMPARE(m_controller->list()->state(), ServerListModel::State::error);
    // The totals came and stay.
    QCOMPARE(m_controller->balances().size(), 1);
}

// Starts a second search while the first one's reply is held back, then releases the first. The
// rows must stay those of the newer search, whatever order the replies arrive in.
void TstChecksIssued::newerSearchWins()
{
    QVERIFY(open());
    FakeServer &server = m_app->server;
    // Replies are used in the order queued: the older search gets id 1 and the newer one id 2,
    // which tells them apart in the rows.
    server.enqueue("POST", issuedApi(QStringLiteral("/pay-cheques/search")),
                   FakeReply::json(QJsonArray{QJsonObject{{"id", 1}, {"chequeNumber", 11}}}));
    server.enqueue("POST", issuedApi(QStringLiteral("/pay-cheques/search")),
                   FakeReply::json(QJsonArray{QJsonObject{{"id", 2}, {"chequeNumber", 22}}}));
    FakeHold held = server.hold("POST", issuedApi(QStringLiteral("/pay-cheques/search")));
    ClientReplyWatch watch(TestApp::network());
    // The task is kept and not waited for, since it can't end while its reply is held. The next
    // line makes sure this request is the held one before the second goes out.
    auto older = m_controller->search();
    QTRY_COMPARE(held.caught(), 1);
    auto newer = m_controller->search();
    task_wait::waitFor(std::move(newer));
    QCOMPARE(m_controller->rows().first().value("id").toInt(), 2);
    held.release();
    // Both replies must have reached the client, and the older task must have ended, before the
    // rows are checked; otherwise the checks could pass too early.
    QVERIFY(watch.waitFor(issuedApi(QStringLiteral("/pay-cheques/search")), 2));
    task_wait::waitFor(std::move(older));
    QCOMPARE(m_controller->rows().size(), 1);
    QCOMPARE(m_controller->rows().first().value("id").toInt(), 2);
    QVERIFY(!m_controller->busy());
}

void TstChecksIssued::actions_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QVariantMap>("permissions");
    QTest::addColumn<QStringList>("ids");
    const QVariantMap all;
    const QVariantMap noActions{{"checksActions", 2}};
    // Both rights are denied, with the values 1 and 2. Only history is left, as it depends on
    // neither.
    const QVariantMap nothing{{"checksActions", 1}, {"viewDocument", 2}};
    // Only a pending cheque can be marked. Passed offers just its reversal, taken back and
    // canceled offer their undo and a reset, and statuses 4 and 5 offer no change at all.
    QTest::newRow("pending") << 0 << all
                             << QStringList{"voucher", "history", "passed", "canceled", "givedBack"};
    QTest::newRow("passed") << 1 << all << QStringList{"voucher", "history", "reversePassed"};
    QTest::newRow("taken back") << 2 << all << QStringList{"voucher", "history", "undoGivedBack", "reset"};
    QTest::newRow("canceled") << 3 << all << QStringList{"voucher", "history", "undoCanceled", "reset"};
    QTest::newRow("guaranteed") << 4 << all << QStringList{"voucher", "history"};
    QTest::newRow("cash withdrawal") << 5 << all << QStringList{"voucher", "history"};
    QTest::newRow("no checksActions") << 0 << noActions << QStringList{"voucher", "history"};
    QTest::newRow("no voucher, no actions") << 3 << nothing << QStringList{"history"};
}

void TstChecksIssued::actions()
{
    QFETCH(int, status);
    QFETCH(QVariantMap, permissions);
    QFETCH(QStringList, ids);
    setPermissions(permissions);
    // onInit() isn't called, because the actions depend only on the row and the permissions set
    // above.
    ChecksIssuedController controller(std::nullopt);
    const QVariantMap row{{"id", 7}, {"chequeNumber", 1203}, {"passStatus", status}};
    const auto actions = controller.actionsFor(row);
    // The result may hold no list at all, as the next test shows, so it is checked before it is
    // read.
    QVERIFY(actions);
    QStringList shown;
    for (const CcSheetAction &action : *actions)
        shown << action.id;
    QCOMPARE(shown, ids);
    QVERIFY(controller.actionsHeader(row).startsWith(QStringLiteral("Cheque number 1203 · ")));
}

void TstChecksIssued::rowWithoutIdOffersNothing()
{
    ChecksIssuedController controller(std::nullopt);
    // An id that isn't a whole number counts as missing. The result is then no list, which differs
    // from an empty one: even history needs the id.
    QVERIFY(!controller.actionsFor({{"id", "x7"}, {"chequeNumber", 1}}));
    QVERIFY(!controller.actionsFor({{"chequeNumber", 1}}));
}

void TstChecksIssued::statusChanges_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QJsonObject>("body");
    // Marking and undoing share one path, and only this flag in the body tells them apart. Reset
    // has a path of its own and needs no flag.
    const QJsonObject reversal{{"isReversal", true}};
    QTest::newRow("mark passed") << "passed" << "/pay-cheques/7/change-status/passed" << QJsonObject();
    QTest::newRow("reverse passed") << "reversePassed" << "/pay-cheques/7/change-status/passed" << reversal;
    QTest::newRow("mark canceled") << "canceled" << "/pay-cheques/7/change-status/canceled" << QJsonObject();
    QTest::newRow("undo canceled") << "undoCanceled" << "/pay-cheques/7/change-status/canceled" << reversal;
    QTest::newRow("mark taken back") << "givedBack" << "/pay-cheques/7/change-status/gived-back" << QJsonObject();
    QTest::newRow("undo taken back") << "undoGivedBack" << "/pay-cheques/7/change-status/gived-back" << reversal;
    QTest::newRow("reset") << "reset" << "/pay-cheques/7/change-status/reset-status" << QJsonObject();
}

void TstChecksIssued::statusChanges()
{
    QFETCH(QString, action);
    QFETCH(QString, path);
    QFETCH(QJsonObject, body);
    QVERIFY(open());
    m_app->server.setRoute("PATCH", issuedApi(path), FakeReply::json(QJsonObject{{"ok", true}}));
    // The row passed in carries only id and number, so the action runs without a status. The path
    // checked below takes its 7 from the id.
    task_wait::waitFor(m_controller->runAction({{"id", 7}, {"chequeNumber", 1203}}, action));
    const QList<RecordedRequest> sent = m_app->server.requests("PATCH", issuedApi(path));
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent.first().json().toObject(), body);
    QTRY_COMPARE(snacks(), QStringList{QStringLiteral("Action completed")});
    // Searched again.
    QCOMPARE(m_app->server.count("POST", issuedApi(QStringLiteral("/pay-cheques/search"))), 2);
}

void TstChecksIssued::refusedChangeKeepsTheRow()
{
    QVERIFY(open());
    const QString path = issuedApi(QStringLiteral("/pay-cheques/7/change-status/passed"));
    m_app->server.setRoute("PATCH", path, FakeReply::json(QJsonObject{{"message", "Cheque is locked"}}, 400));
    const QVariantMap row = m_controller->rows().first();
    task_wait::waitFor(m_controller->runAction(row, QStringLiteral("passed")));
    QTRY_COMPARE(snacks(), QStringList{QStringLiteral("Cheque is locked")});
    // Only the opening search was sent. The status isn't changed ahead of the server's answer
    // either, so the row still reads 0.
    QCOMPARE(m_app->server.count("POST", issuedApi(QStringLiteral("/pay-cheques/search"))), 1);
    QCOMPARE(ChecksIssuedController::passStatusOf(m_controller->rows().first()), 0);
}

void TstChecksIssued::amounts_data()
{
    QTest::addColumn<QVariantMap>("balance");
    QTest::addColumn<double>("amount");
    QTest::addColumn<QString>("text");
    // The symbol loses its outer spaces and the comma is taken as grouping: " USD " with "1,500"
    // gives the amount 1500 and the text USD 1,500.
    QTest::newRow("text with comma") << QVariantMap{{"crySymbol", " USD "}, {"amount", "1,500"}} << 1500.0
                                     << "USD 1,500";
    QTest::newRow("number") << QVariantMap{{"crySymbol", "EUR"}, {"amount", 12.5}} << 12.5 << "EUR 12.5";
    QTest::newRow("missing amount") << QVariantMap{{"crySymbol", "AED"}} << 0.0 << "AED 0";
    // Text that is no number reads as 0, just like a missing amount.
    QTest::newRow("unreadable") << QVariantMap{{"crySymbol", "AED"}, {"amount", "abc"}} << 0.0 << "AED 0";
    // The space between symbol and amount stays when the symbol is missing, hence the leading
    // space.
    QTest::newRow("no symbol") << QVariantMap{{"amount", 2000}} << 2000.0 << " 2,000";
}

void TstChecksIssued::amounts()
{
    QFETCH(QVariantMap, balance);
    QFETCH(double, amount);
    QFETCH(QString, text);
    QCOMPARE(ChecksIssuedController::amountOf(balance.value("amount")), amount);
    QCOMPARE(ChecksIssuedController::balanceText(balance), text);
}

void TstChecksIssued::history()
{
    // This reply spells the time as status_datetime, while historyDate() below uses
    // statusDatetime; both have to be read.
    m_app->server.setRoute("GET", issuedApi(QStringLiteral("/pay-cheques/7/1203/history")),
                           FakeReply::json(QJsonArray{QJsonObject{{"remark", "Passed by bank"},
                                                                  {"status_datetime", "2025-03-02T10:00:00"},
                                                                  {"chequeStatus", 1}}}));
    ChecksIssuedController controller(std::nullopt);
    // The number is given as text here and as a number in the second call, and both must lead to
    // the same path.
    const auto answer = task_wait::waitFor(controller.loadHistory({{"id", 7}, {"chequeNumber", "1203"}}));
    // Two checks in one: the outer value says whether a request was made at all, the inner one
    // whether the server accepted it.
    QVERIFY(answer && answer->isSuccess());
    QCOMPARE(answer->value().size(), 1);
    QCOMPARE(ChecksIssuedController::historyDate(answer->value().first()), QStringLiteral("2025-03-02"));

    m_app->server.setRoute("GET", issuedApi(QStringLiteral("/pay-cheques/7/1203/history")),
                           FakeReply::json(QJsonObject{{"message", "No history"}}, 404));
    const auto failed = task_wait::waitFor(controller.loadHistory({{"id", 7}, {"chequeNumber", 1203}}));
    QVERIFY(failed && failed->isFailure());
    QCOMPARE(failed->error().messageOr(QStringLiteral("Error")), QStringLiteral("No history"));
}

void TstChecksIssued::historyNeedsWholeNumbers()
{
    ChecksIssuedController controller(std::nullopt);
    QVERIFY(!task_wait::waitFor(controller.loadHistory({{"id", 7}, {"chequeNumber", "12a"}})));
    QVERIFY(!task_wait::waitFor(controller.loadHistory({{"chequeNumber", 1203}})));
    // Counts every request to any route. It can be 0 because the local controller never ran
    // onInit(), so its usual loads were not sent.
    QCOMPARE(m_app->server.requests().size(), 0);
}

void TstChecksIssued::historyDate_data()
{
    QTest::addColumn<QString>("datetime");
    QTest::addColumn<QString>("shown");
    // The date is the first ten characters: "2025-03-02 10:11:12" is cut to 2025-03-02. The next
    // row has only eight characters and stays whole.
    QTest::newRow("date and time") << "2025-03-02 10:11:12" << "2025-03-02";
    QTest::newRow("shorter") << "2025-3-2" << "2025-3-2";
    QTest::newRow("none") << QString() << QString();
}

void TstChecksIssued::historyDate()
{
    QFETCH(QString, datetime);
    QFETCH(QString, shown);
    QCOMPARE(ChecksIssuedController::historyDate({{"statusDatetime", datetime}}), shown);
}

void TstChecksIssued::exportSharesTheFile_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("extension");
    QTest::newRow("excel") << 0 << "xlsx";
    QTest::newRow("pdf") << 1 << "pdf";
}

void TstChecksIssued::exportSharesTheFile()
{
    QFETCH(int, format);
    QFETCH(QString, extension);
    m_app->server.setRoute("POST", issuedApi(QStringLiteral("/exports/pay-cheques")),
                           FakeReply::raw(format == 1 ? "%PDF-1.4 bytes" : "PK bytes", 200, "application/octet-stream"));
    // The app and its plugins last through all tests, so calls recorded by earlier exports are
    // dropped before counting.
    m_app->plugins.shareSheet->calls.clear();
    // Opened with an account, so the search body has one more filter that the export must carry
    // along.
    QVERIFY(open(40));
    task_wait::waitFor(format == 1 ? m_controller->exportPdf() : m_controller->exportExcel());
    const QList<RecordedRequest> sent = m_app->server.requests("POST", issuedApi(QStringLiteral("/exports/pay-cheques")));
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent.first().query.queryItemValue(QStringLiteral("format")), QString::number(format));
    // The export sends the same filters as the last search, so the file covers what the list
    // shows.
    QCOMPARE(sent.first().json().toObject(), lastSearchBody());
    QCOMPARE(m_app->plugins.shareSheet->calls.size(), 1);
    const QString file = QFileInfo(m_app->plugins.shareSheet->calls.first().paths.first()).fileName();
    // The name is pay-cheques_, thirteen digits and the extension that belongs to the format. The
    // anchors at both ends rule out anything before or after.
    QVERIFY2(QRegularExpression(QStringLiteral("^pay-cheques_\\d{13}\\.") + extension + QLatin1Char('$'))
                 .match(file).hasMatch(), qPrintable(file));
    QTRY_VERIFY(snacks().contains(QStringLiteral("File ready to share")));
}

void TstChecksIssued::failedExportSaysSo()
{
    m_app->server.setRoute("POST", issuedApi(QStringLiteral("/exports/pay-cheques")),
                           FakeReply::json(QJsonObject{{"message", "no"}}, 400));
    m_app->plugins.shareSheet->calls.clear();
    QVERIFY(open());
    task_wait::waitFor(m_controller->exportExcel());
    QTRY_VERIFY(snacks().contains(QStringLiteral("Export failed")));
    // A refused export must not open the share sheet, as there is no file to hand over.
    QCOMPARE(m_app->plugins.shareSheet->calls.size(), 0);
}

// A total the server sent that cannot be read: the dash, marked, with the
// note as its tool tip.
void TstChecksIssued::unreadableTotalShowsTheMarkedDash()
{
    // Replaced before the page opens, because the totals are fetched during the opening load.
    m_app->server.setRoute("GET", issuedApi(QStringLiteral("/pay-cheques/balances")),
                           FakeReply::json(QJsonArray{QJsonObject{{"crySymbol", "USD"}, {"amount", "inf"}}}));
    QVERIFY(openPage());
    const QList<QLabel *> chips = m_page->balanceChips();
    QCOMPARE(chips.size(), 1);
    // The chip's text may contain invisible direction marks, which are taken out before comparing.
    QCOMPARE(withoutDirectionControls(chips.first()->text()), QStringLiteral("USD \u2014 *"));
    QCOMPARE(chips.first()->toolTip(),
             QStringLiteral("* This total is beyond what the client holds whole, so it is not shown."));
}

void TstChecksIssued::pageShowsTotalsAndRows()
{
    QVERIFY(openPage());
    QVERIFY(!m_page->frame()->showsStartLoading());
    QVERIFY(m_page->listArea()->isShowingCards());
    const QList<QLabel *> chips = m_page->balanceChips();
    QCOMPARE(chips.size(), 1);
    QCOMPARE(withoutDirectionControls(chips.first()->text()), QStringLiteral("USD 1,500"));
    // The note belongs only to totals that can't be shown, so a readable one has no tool tip.
    QCOMPARE(chips.first()->toolTip(), QString());
    QCOMPARE(m_page->listArea()->view()->model()->rowCount(), 1);
    const RecordCard card = m_page->listArea()->cards()->card(0);
    QCOMPARE(card.title, QStringLiteral("1203 · 250 USD"));
    QCOMPARE(card.chips.size(), 1);
    // The text comes from passStatus 0 in the default reply.
    QCOMPARE(card.chips.first().text, QStringLiteral("Pending"));
    QVERIFY(m_page->filterToolbar()->summary().contains(QStringLiteral(" – ")));
    QVERIFY(m_page->exportButton()->menu());
    QCOMPARE(m_page->exportButton()->menu()->actions().size(), 2);
}

void TstChecksIssued::pageOffersNewChequeOnlyWithTheRight()
{
    setPermissions({{"newCheck", 1}});
    QVERIFY(openPage());
    QVERIFY(!m_page->addButton());
    // Removes the first page and controller so that the second pair starts fresh under other
    // rights. cleanup() runs again after the test and then deletes the second pair.
    cleanup();
    setPermissions({});
    QVERIFY(openPage());
    QVERIFY(m_page->addButton());
    QCOMPARE(m_page->addButton()->toolTip(), QStringLiteral("New issued cheque"));
}

void TstChecksIssued::sheetButtonsSearch_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QJsonObject>("body");
    QTest::newRow("clear filters") << "checksIssuedClearFilters" << QJsonObject{{"brid", 3}};
    QTest::newRow("due today") << "checksIssuedDueToday"
                               << QJsonObject{{"brid", 3}, {"fromDate", "2025-03-01"}, {"toDate", "2025-03-14"},
                                              {"passDateBefore", "2025-03-14"}, {"cry", 3}, {"passStatus", 0}};
}

void TstChecksIssued::sheetButtonsSearch()
{
    QFETCH(QString, button);
    QFETCH(QJsonObject, body);
    QVERIFY(openPage());
    // Set before either button is pressed, so the expected bodies show the difference: clearing
    // drops the currency, due today keeps it.
    m_controller->setCry(3);
    BottomSheet *sheet = m_page->filterToolbar()->openSheet();
    QVERIFY(sheet);
    QTRY_VERIFY(sheet->isVisible());
    // Looked up by object name, which unlike the caption doesn't change with the language.
    auto *pressed = sheet->findChild<CustomButton *>(button);
    QVERIFY(pressed);
    QTest::mouseClick(pressed->button(), Qt::LeftButton);
    QTRY_COMPARE(m_app->server.count("POST", issuedApi(QStringLiteral("/pay-cheques/search"))), 2);
    QTRY_VERIFY(!m_controller->busy());
    QCOMPARE(lastSearchBody(), body);
    // The button closes the sheet by itself; the toolbar then no longer has one.
    QTRY_VERIFY(!m_page->filterToolbar()->sheet());
}

void TstChecksIssued::tappingARowRunsTheChosenAction()
{
    QVERIFY(openPage());
    const QString path = issuedApi(QStringLiteral("/pay-cheques/7/change-status/canceled"));
    m_app->server.setRoute("PATCH", path, FakeReply::json(QJsonObject{{"ok", true}}));
    tapFirstCard();
    auto *sheet = sheet_test::waitFor<CcActionSheet>();
    QVERIFY(sheet);
    QCOMPARE(sheet->titleLabel()->text(), QStringLiteral("Cheque number 1203 · Pending"));
    // The label belongs to the canceled action, so the change has to arrive at the canceled path
    // set above, with an empty body because it is no reversal.
    QVERIFY(chooseAction(QStringLiteral("Mark canceled")));
    QTRY_COMPARE(m_app->server.count("PATCH", path), 1);
    QCOMPARE(m_app->server.requests("PATCH", path).first().json().toObject(), QJsonObject());
    QTRY_COMPARE(m_app->server.count("POST", issuedApi(QStringLiteral("/pay-cheques/search"))), 2);
    QVERIFY(!sheet_test::isOpen<CcActionSheet>());
}

void TstChecksIssued::historyFromTheSheet_data()
{
    QTest::addColumn<FakeReply>("reply");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("message"); // empty: the list shows
    QTest::newRow("entries") << FakeReply::json(QJsonArray{QJsonObject{{"remark", "Issued"},
                                                                       {"statusDatetime", "2025-03-02T10:00:00"},
                                                                       {"chequeStatus", 0}}})
                             << 1 << QString();
    // An empty history is a success: the list is shown with its own empty text, and the message
    // label is used only for a failure.
    QTest::newRow("none") << FakeReply::json(QJsonArray()) << 0 << QString();
    QTest::newRow("failed") << FakeReply::json(QJsonObject{{"message", "History is down"}}, 500) << 0
                            << "History is down";
}

void TstChecksIssued::historyFromTheSheet()
{
    QFETCH(FakeReply, reply);
    QFETCH(int, rows);
    QFETCH(QString, message);
    m_app->server.setRoute("GET", issuedApi(QStringLiteral("/pay-cheques/7/1203/history")), reply);
    QVERIFY(openPage());
    tapFirstCard();
    QVERIFY(chooseAction(QStringLiteral("History")));
    // The checks below don't wait, so the sheet must already have its answer when it becomes
    // available here.
    auto *history = sheet_test::waitFor<ChecksIssuedHistorySheet>();
    QVERIFY(history);
    QCOMPARE(history->titleLabel()->text(), QStringLiteral("History"));
    if (message.isEmpty()) {
        QVERIFY(history->list()->isVisible());
        QCOMPARE(history->list()->view()->model()->rowCount(), rows);
        if (rows == 0)
            QCOMPARE(history->list()->emptyLabel()->text(), QStringLiteral("No items found"));
    } else {
        QVERIFY(!history->list()->isVisible());
        QCOMPARE(history->messageLabel()->text(), message);
    }
}

void TstChecksIssued::failedSearchShowsTheErrorInTheList()
{
    m_app->server.setRoute("POST", issuedApi(QStringLiteral("/pay-cheques/search")),
                           FakeReply::json(QJsonObject{{"message", "Search is down"}}, 500));
    QVERIFY(openPage());
    QVERIFY(!m_page->frame()->showsStartLoading());
    RecordListArea *area = m_page->listArea();
    QVERIFY(area->errorLabel()->isVisible());
    QCOMPARE(area->errorLabel()->text(), QStringLiteral("Search is down"));
    // Changed before the press, so the retry gets the good reply and the error label has to give
    // way to the cards.
    m_app->server.setRoute("POST", issuedApi(QStringLiteral("/pay-cheques/search")),
                           FakeReply::json(QJsonArray{QJsonObject{{"id", 7}, {"chequeNumber", 1203}}}));
    QTest::mouseClick(area->retryButton(), Qt::LeftButton);
    QTRY_COMPARE(m_controller->rows().size(), 1);
    QVERIFY(area->isShowingCards());
    QVERIFY(!area->errorLabel()->isVisible());
}

void TstChecksIssued::filtersPressedInTheSheetReachTheSearch_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QJsonValue>("sent");
    QTest::newRow("cheque number") << "number" << "chequeNumber" << QJsonValue("1203");
    // The picked dates differ from the opening range of 2025-03-01 to 2025-03-14, so a filter that
    // never reached the controller can't pass on its default.
    QTest::newRow("from date") << "from" << "fromDate" << QJsonValue("2025-03-05");
    QTest::newRow("to date") << "to" << "toDate" << QJsonValue("2025-03-12");
    // The test picks entries by their text and expects their ids: Ali is 1001, AED is 3 and Book A
    // is 4 in the replies set by init().
    QTest::newRow("debit account") << "account" << "debitAid" << QJsonValue(1001);
    QTest::newRow("currency") << "currency" << "cry" << QJsonValue(3);
    QTest::newRow("cheque book") << "book" << "chequeBookId" << QJsonValue(4);
    QTest::newRow("pass status") << "status" << "passStatus" << QJsonValue(1);
    QTest::newRow("due before") << "dueBefore" << "passDateBefore" << QJsonValue("2025-03-10");
}

void TstChecksIssued::filtersPressedInTheSheetReachTheSearch()
{
    QFETCH(QString, filter);
    QFETCH(QString, key);
    QFETCH(QJsonValue, sent);
    // Fields are found by their captions, taken from the same translations the page uses, so the
    // search doesn't depend on fixed wording.
    const AppLocalizations &t = AppLocalizations::of();
    QVERIFY(openPage());
    FilterToolbar *toolbar = m_page->filterToolbar();
    QTest::mouseClick(toolbar->filterBox(), Qt::LeftButton);
    QTRY_VERIFY(toolbar->sheet() && toolbar->sheet()->isVisible());
    QWidget *sheet = toolbar->sheet();
    // Each data row works one control. A new row needs a branch here as well, since an unknown
    // name would press nothing and leave the search as it was.
    if (filter == QLatin1String("number")) {
        auto *number = sheet->findChild<SystemTextField *>(QStringLiteral("checksIssuedChequeNumber"));
        QVERIFY(number);
        QTest::keyClicks(number->lineEdit(), QStringLiteral("1203"));
    } else if (filter == QLatin1String("from")) {
        QVERIFY(sheet_test::pickDate(sheet_test::captioned<SystemDateField>(sheet, t.dcFromDate()), QDate(2025, 3, 5)));
    } else if (filter == QLatin1String("to")) {
        QVERIFY(sheet_test::pickDate(sheet_test::captioned<SystemDateField>(sheet, t.dcToDate()), QDate(2025, 3, 12)));
    } else if (filter == QLatin1String("dueBefore")) {
        QVERIFY(sheet_test::pickDate(sheet_test::captioned<SystemDateField>(sheet, t.ccDueBefore()),
                                     QDate(2025, 3, 10)));
    } else if (filter == QLatin1String("account")) {
        QVERIFY(sheet_test::choose(sheet_test::searchSelect(sheet, t.homeDebitAccount()), QStringLiteral("Ali")));
    } else if (filter == QLatin1String("currency")) {
        QVERIFY(sheet_test::choose(sheet_test::searchSelect(sheet, t.homeCurrency()), QStringLiteral("AED")));
    } else if (filter == QLatin1String("book")) {
        QVERIFY(sheet_test::choose(sheet_test::searchSelect(sheet, t.ccSelectChequeBook()), QStringLiteral("Book A")));
    } else if (filter == QLatin1String("status")) {
        QVERIFY(sheet_test::chooseByKeys(sheet, t.ccPassStatus(), t.ccStatusPassed()));
    }
    // The filters are sent when the sheet's show button is pressed, which makes this the second
    // search after the opening one.
    QTest::mouseClick(toolbar->sheetShowButton()->button(), Qt::LeftButton);
    QTRY_COMPARE(m_app->server.count("POST", issuedApi(QStringLiteral("/pay-cheques/search"))), 2);
    QTRY_VERIFY(!m_controller->busy());
    QCOMPARE(lastSearchBody().value(key), sent);
}

void TstChecksIssued::exportMenuItemsShareTheFile_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<int>("format");
    // The item name is also the expected file extension, which the last check relies on.
    QTest::newRow("excel") << "xlsx" << 0;
    QTest::newRow("pdf") << "pdf" << 1;
}

void TstChecksIssued::exportMenuItemsShareTheFile()
{
    QFETCH(QString, item);
    QFETCH(int, format);
    const QString path = issuedApi(QStringLiteral("/exports/pay-cheques"));
    m_app->server.setRoute("POST", path,
                           FakeReply::raw(format == 1 ? "%PDF-1.4 bytes" : "PK bytes", 200, "application/octet-stream"));
    m_app->plugins.shareSheet->calls.clear();
    QVERIFY(openPage());
    QVERIFY(sheet_test::pressMenuItem(m_page->exportButton(), item));
    // The menu press hands back no task to wait for, so the recorded share call marks the end of
    // the export.
    QTRY_COMPARE(m_app->plugins.shareSheet->calls.size(), 1);
    const QList<RecordedRequest> sent = m_app->server.requests("POST", path);
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent.first().query.queryItemValue(QStringLiteral("format")), QString::number(format));
    QCOMPARE(sent.first().json().toObject(), lastSearchBody());
    const QString file = QFileInfo(m_app->plugins.shareSheet->calls.first().paths.first()).fileName();
    QVERIFY2(file.endsWith(QLatin1Char('.') + item), qPrintable(file));
}

// Builds the QApplication first, as the test object holds a widget. The moc include after it is
// needed for a Q_OBJECT class defined in a source file.
QTEST_MAIN(TstChecksIssued)
#include "tst_checks_issued.moc"
