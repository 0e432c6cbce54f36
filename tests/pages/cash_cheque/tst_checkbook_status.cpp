// The cheque-book status controller over the real HTTP stack and the fake
// server: its searches, book and leaf readings, and leaf and book changes.

#include "core/container/get_it.h"
#include "core/permissions/permission_service.h"
#include "app_language.h"
#include "presentation/pages/cash_cheque/checkbook_status/checkbook_status_controller.h"
#include "presentation/pages/cash_cheque/checkbook_status/checkbook_status_page.h"
#include "presentation/pages/cash_cheque/common/cc_action_sheet.h"
#include "presentation/widgets/list/record_cards_model.h"
#include "presentation/widgets/list/record_list_area.h"
#include "presentation/widgets/list/server_list_model.h"
#include "presentation/widgets/overlays/snack_bar_host.h"
#include "presentation/widgets/utils.h"
#include "sheet_test_helpers.h"
#include "test_app.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QListView>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

namespace {
// Adds the version prefix to a route. Replies are set and requests are read back through the same
// helper, so both sides name a route by the same text.
QString bookApi(const QString &path)
{
    return QStringLiteral("/api/v1") + path;
}

// The controller posts here for its opening load and again after each accepted change. The tests
// therefore read the count of these requests as a reload check: 1 means only the opening load, 2
// means one search since.
const QString kBooksPath = bookApi(QStringLiteral("/cheque-books/search"));

// Text that isn't valid JSON comes out as an empty array without any error, so a slip in a fixture
// shows up as missing books and not as a parse failure.
QJsonArray booksJson(const QByteArray &text)
{
    return QJsonDocument::fromJson(text).array();
}

// Two books: 9 open with three leaves, 10 finished without leaves.
const QByteArray kTwoBooks = R"([
  {"id": 9, "name": "Book A", "start_from": 1200, "finished": 0, "cheques": [
    {"chequeNumber": 1201, "accountName": " Ali ", "issuedStatus": 0, "amount": 0},
    {"id": 77, "issuedStatus": 3},
    {"chequeNumber": 1203, "issuedStatus": "1", "payChequeId": 41, "amount": "2,500", "crySymbol": "USD"}]},
  {"id": 10, "name": "Book B", "startFrom": 5000, "finished": true}
])";
} // namespace

// Each test, and each data row, starts from init(), which resets the server and sets its default
// replies. The test then replaces a reply if it needs another answer, calls open() for a bare
// controller or openPage() for a controller under a real page, acts, and compares what the server
// recorded with what the controller or page shows. The test app and root window last through the
// whole run, while the controller and page live for one test and are deleted in cleanup().
class TstCheckbookStatus : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    // m_app is declared before m_root, so the destructor alone would end it after the window.
    // Resetting it here ends it first.
    void cleanupTestCase() { m_app.reset(); }

    void firstSearchSendsNoAccount();
    void choosingAnAccountSearchesIt();
    void newerSearchWins();
    void bankAccountLabels();
    void failedSearchKeepsTheMessage();
    void finished_data();
    void finished();
    void bookReadings();
    void bookReadingsInPersian();
    void leafActions_data();
    void leafActions();
    void leafChanges_data();
    void leafChanges();
    void finishAsksFirst_data();
    void finishAsksFirst();
    void unfinishDoesNotAsk();
    void refusedChangeDoesNotReload();
    void openCardStaysOpenAfterAChange();

    void pageOpensABookAndCancelsALeaf();
    void pageFinishesABookAfterAsking();
    void pageShowsAFailedSearchWithRetry();
    void pageOffersBankChequesOnlyWithTheRight();

private:
    bool open();
    bool openPage();
    void tapCard(int row);
    QJsonValue lastBooksBody() const;
    QStringList snacks() const;

    std::unique_ptr<TestApp> m_app;
    QWidget m_root;
    std::unique_ptr<QSignalSpy> m_snacks;
    // QPointer turns null once its object is deleted. That lets cleanup() delete both pointers
    // whether or not the test built a page, and lets a test call cleanup() itself before opening a
    // second page.
    QPointer<CheckbookStatusController> m_controller;
    QPointer<CheckbookStatusPage> m_page;
};

void TstCheckbookStatus::initTestCase()
{
    // The expected texts hold English digits and grouping, such as 2,500, so the locale is fixed
    // before anything is built and the machine's own settings don't matter.
    QLocale::setDefault(QLocale(QStringLiteral("en_US")));
    m_app = std::make_unique<TestApp>();
    new QVBoxLayout(&m_root);
    m_root.resize(600, 800);
    // A child widget counts as visible only while its window is shown, and the page tests check
    // isVisible() and click at positions, so the root needs a size and has to be on screen.
    m_root.show();
    Utils::installSnackBarHost(&m_root);
}

void TstCheckbookStatus::init()
{
    m_app->server.reset();
    m_app->signIn();
    Utils::resetForTest();
    // A new spy for each test starts with an empty record, so snacks() returns only the messages
    // of the running test.
    m_snacks = std::make_unique<QSignalSpy>(SnackBarHost::instance(), &SnackBarHost::shown);
    getIt.get<PermissionService>()->clear();
    // Three banks for three cases: name and number, number only, and an aid of 0.
    // bankAccountLabels() expects the first two as choices and the third left out.
    m_app->server.setRoute("GET", bookApi(QStringLiteral("/banks")),
                           FakeReply::json(QJsonArray{
                               QJsonObject{{"id", 1}, {"aid", 54}, {"name", "Kabul Bank"}, {"accountNumber", "0042"}},
                               QJsonObject{{"id", 2}, {"aid", 55}, {"accountNumber", "0043"}},
                               QJsonObject{{"id", 3}, {"aid", 0}, {"name", "No ledger"}}}));
    m_app->server.setRoute("POST", kBooksPath, FakeReply::json(booksJson(kTwoBooks)));
}

// Sheets go first, then the page, then the controller the page was given, so nothing on screen
// outlives what it works with. Deleting a null pointer does nothing, which covers tests without a
// page.
void TstCheckbookStatus::cleanup()
{
    sheet_test::closeAll();
    delete m_page;
    delete m_controller;
    // Objects released with deleteLater() would otherwise wait for an event loop and could still
    // be around in the next test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

bool TstCheckbookStatus::open()
{
    m_controller = new CheckbookStatusController();
    m_controller->onInit();
    // qWaitFor() tests the condition before it waits, so this relies on one of the two flags being
    // up when onInit() returns. On a timeout it gives false, and the caller's QVERIFY stops the
    // test.
    return QTest::qWaitFor([this] { return !m_controller->loading() && !m_controller->busy(); });
}

bool TstCheckbookStatus::openPage()
{
    m_controller = new CheckbookStatusController();
    // The page is built and shown before onInit(), so it is already there when the first load
    // starts and ends, and has to follow the controller's changes.
    m_page = new CheckbookStatusPage(m_controller, &m_root);
    m_root.layout()->addWidget(m_page);
    m_page->show();
    m_controller->onInit();
    return QTest::qWaitFor([this] { return !m_controller->loading() && !m_controller->busy(); });
}

void TstCheckbookStatus::tapCard(int row)
{
    RecordListArea *area = m_page->listArea();
    // A card is an area inside the list view and not a widget of its own, so the tap is a mouse
    // click on the viewport at the centre of the card's rectangle.
    QTest::mouseClick(area->view()->viewport(), Qt::LeftButton, {}, area->cardRect(row).center());
}

QJsonValue TstCheckbookStatus::lastBooksBody() const
{
    const QList<RecordedRequest> sent = m_app->server.requests("POST", kBooksPath);
    // With nothing sent this gives a null value, so a comparison with an expected object fails
    // cleanly where last() on an empty list would be invalid.
    return sent.isEmpty() ? QJsonValue() : sent.last().json();
}

QStringList TstCheckbookStatus::snacks() const
{
    QStringList out;
    for (const QList<QVariant> &call : *m_snacks)
        out << call.first().toString();
    return out;
}

void TstCheckbookStatus::firstSearchSendsNoAccount()
{
    QVERIFY(open());
    QCOMPARE(m_app->server.count("POST", kBooksPath), 1);
    // The account key is sent as an explicit null when none is chosen. Comparing the whole body
    // also catches a missing key or an extra one.
    QCOMPARE(lastBooksBody(), QJsonValue(QJsonObject{{"bankAid", QJsonValue::Null}}));
    QCOMPARE(m_controller->books().size(), 2);
    // Closed cards: one entry per book.
    QCOMPARE(m_controller->entries()->rowCount(), 2);
}

void TstCheckbookStatus::choosingAnAccountSearchesIt()
{
    QVERIFY(open());
    m_controller->chooseBankAccount(54);
    QTRY_COMPARE(m_app->server.count("POST", kBooksPath), 2);
    QCOMPARE(lastBooksBody(), QJsonValue(QJsonObject{{"bankAid", 54}}));
    QCOMPARE(m_controller->bankAid(), std::optional<qint64>(54));
}

// Two searches overlap and the older answer arrives last. The reply for account 54 is held, 55 is
// answered, and only then is the first let go; the list must still show 55.
void TstCheckbookStatus::newerSearchWins()
{
    QVERIFY(open());
    FakeServer &server = m_app->server;
    server.enqueue("POST", kBooksPath, FakeReply::json(booksJson(R"([{"id": 1, "name": "Of 54"}])")));
    server.enqueue("POST", kBooksPath, FakeReply::json(booksJson(R"([{"id": 2, "name": "Of 55"}])")));
    FakeHold held = server.hold("POST", kBooksPath);
    // Created after the opening load, so the two replies awaited below are those of the two
    // overlapping searches.
    ClientReplyWatch watch(TestApp::network());
    m_controller->chooseBankAccount(54);
    QTRY_COMPARE(held.caught(), 1);
    m_controller->chooseBankAccount(55);
    QTRY_COMPARE(server.count("POST", kBooksPath), 3);
    QTRY_VERIFY(!m_controller->busy());
    QCOMPARE(m_controller->books().first().value("name").toString(), QStringLiteral("Of 55"));
    held.release();
    // The late reply must have reached the client before the list is checked again; without this
    // wait the checks could pass simply because it hadn't arrived yet.
    QVERIFY(watch.waitFor(kBooksPath, 2));
    QCOMPARE(m_controller->books().size(), 1);
    QCOMPARE(m_controller->books().first().value("name").toString(), QStringLiteral("Of 55"));
    QVERIFY(!m_controller->busy());
}

void TstCheckbookStatus::bankAccountLabels()
{
    QVERIFY(open());
    const QList<LookupItem> &items = m_controller->bankAccounts();
    QCOMPARE(items.size(), 2);
    // The choice carries the bank's aid, 54, and not its id, 1, since the aid is what the search
    // sends as bankAid.
    QCOMPARE(items.at(0).id, 54);
    QCOMPARE(items.at(0).label, QStringLiteral("Kabul Bank (0042)"));
    QCOMPARE(items.at(1).label, QStringLiteral("0043"));
}

void TstCheckbookStatus::failedSearchKeepsTheMessage()
{
    m_app->server.setRoute("POST", kBooksPath, FakeReply::json(QJsonObject{{"message", "Books are down"}}, 500));
    QVERIFY(open());
    QVERIFY(m_controller->books().isEmpty());
    QCOMPARE(m_controller->errorText(), QStringLiteral("Books are down"));
    QCOMPARE(m_controller->list()->state(), ServerListModel::State::error);
}

void TstCheckbookStatus::finished_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<bool>("finished");
    QTest::newRow("1") << QVariant(1) << true;
    QTest::newRow("\"1\"") << QVariant(QStringLiteral("1")) << true;
    QTest::newRow("true") << QVariant(true) << true;
    QTest::newRow("0") << QVariant(0) << false;
    QTest::newRow("\"0\"") << QVariant(QStringLiteral("0")) << false;
    QTest::newRow("false") << QVariant(false) << false;
    // An invalid QVariant stands for a book without the key; finished() then leaves it out of the
    // map.
    QTest::newRow("missing") << QVariant() << false;
}

void TstCheckbookStatus::finished()
{
    QFETCH(QVariant, value);
    QFETCH(bool, finished);
    QVariantMap book{{"id", 9}};
    if (value.isValid())
        book.insert(QStringLiteral("finished"), value);
    QCOMPARE(CheckbookStatusController::isFinished(book), finished);
    const auto action = CheckbookStatusController::bookAction(book);
    QVERIFY(action);
    QCOMPARE(action->label, finished ? QStringLiteral("Mark book not finished") : QStringLiteral("Mark book finished"));

    // With clear permissions the action was offered; the values 1 and 2 both take it away. Both
    // rights are set at once, so the check holds for open and finished books alike.
    getIt.get<PermissionService>()->permissions =
        QVariantMap{{"checkbookStatus", QVariantMap{{"finishedCheque", 1}, {"unfinishedCheque", 2}}}};
    QVERIFY(!CheckbookStatusController::bookAction(book));
}

void TstCheckbookStatus::bookReadings()
{
    QVERIFY(open());
    const QVariantMap first = m_controller->books().at(0);
    const QVariantMap second = m_controller->books().at(1);
    // The first book gives its start as start_from and the second as startFrom, so both spellings
    // have to be read. A book without cheques counts 0 sheets.
    QCOMPARE(CheckbookStatusController::bookSubtitle(first), QStringLiteral("Sheets: 3 · Starting cheque number 1200"));
    QCOMPARE(CheckbookStatusController::bookSubtitle(second), QStringLiteral("Sheets: 0 · Starting cheque number 5000"));
    QVERIFY(CheckbookStatusController::sheetsOf(second).isEmpty());
    const QList<QVariantMap> leaves = CheckbookStatusController::sheetsOf(first);
    // This leaf has no chequeNumber, so its id, 77, stands in. The next leaf gives its status as
    // the text "1", which must read the same as the number.
    QCOMPARE(CheckbookStatusController::leafTitle(leaves.at(1)), QStringLiteral("Cheque number: 77"));
    QCOMPARE(CheckbookStatusController::leafHeader(leaves.at(2)), QStringLiteral("Cheque number 1203 · Issued"));
    QCOMPARE(CheckbookStatusController::leafAmount(leaves.at(2)), QStringLiteral("2,500 USD"));
    QCOMPARE(CheckbookStatusController::leafLabel(2), QStringLiteral("Passed"));
}

// Beside the words of a line, the cheque numbers read in the language's
// digits, and its parts stand apart by the language's bar.
void TstCheckbookStatus::bookReadingsInPersian()
{
    // Kept in a local until the test ends, so the language covers the load and all the readings
    // below.
    const auto backToEnglish = app_language::scoped(QStringLiteral("fa"));
    QVERIFY(open());
    const QVariantMap first = m_controller->books().at(0);
    QCOMPARE(CheckbookStatusController::bookSubtitle(first), QStringLiteral("برگها: ۳ | شماره چک شروع ۱۲۰۰"));
    const QList<QVariantMap> leaves = CheckbookStatusController::sheetsOf(first);
    QCOMPARE(CheckbookStatusController::leafTitle(leaves.at(1)), QStringLiteral("شماره چک: ۷۷"));
    QCOMPARE(CheckbookStatusController::leafHeader(leaves.at(2)), QStringLiteral("شماره چک ۱۲۰۳ | صادرشده"));
}

void TstCheckbookStatus::leafActions_data()
{
    QTest::addColumn<QVariantMap>("leaf");
    QTest::addColumn<QVariantMap>("permissions");
    QTest::addColumn<QStringList>("ids");
    const QVariantMap all;
    QTest::newRow("not issued") << QVariantMap{{"chequeNumber", 1}, {"issuedStatus", 0}} << all
                                << QStringList{"cancel"};
    QTest::newRow("canceled") << QVariantMap{{"chequeNumber", 1}, {"issuedStatus", 3}} << all
                              << QStringList{"restore"};
    QTest::newRow("issued with voucher") << QVariantMap{{"chequeNumber", 1}, {"issuedStatus", 1}, {"payChequeId", 41}}
                                         << all << QStringList{"voucher"};
    QTest::newRow("passed without voucher") << QVariantMap{{"chequeNumber", 1}, {"issuedStatus", 2}} << all
                                            << QStringList{};
    // A missing right removes only its own action: the leaf is not issued and would offer cancel,
    // but the voucher entry from payChequeId stays.
    QTest::newRow("no cancel right") << QVariantMap{{"chequeNumber", 1}, {"issuedStatus", 0}, {"payChequeId", 4}}
                                     << QVariantMap{{"cancelCheque", 1}} << QStringList{"voucher"};
    QTest::newRow("no view right") << QVariantMap{{"chequeNumber", 1}, {"issuedStatus", 3}, {"payChequeId", 4}}
                                   << QVariantMap{{"viewCheque", 2}} << QStringList{"restore"};
}

void TstCheckbookStatus::leafActions()
{
    QFETCH(QVariantMap, leaf);
    QFETCH(QVariantMap, permissions);
    QFETCH(QStringList, ids);
    getIt.get<PermissionService>()->permissions = QVariantMap{{"checkbookStatus", permissions}};
    QStringList shown;
    for (const CcSheetAction &action : CheckbookStatusController::leafActions(leaf))
        shown << action.id;
    QCOMPARE(shown, ids);
}

void TstCheckbookStatus::leafChanges_data()
{
    QTest::addColumn<QVariantMap>("leaf");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("path");
    // With both values present the cheque number goes into the path, 1201 and not 5. The id is
    // used only when there is no number, as in the rows below.
    QTest::newRow("cancel by number") << QVariantMap{{"chequeNumber", 1201}, {"id", 5}} << "cancel"
                                      << "/cheque-books/9/cheque-sheet/1201/mark-as-canceled";
    QTest::newRow("cancel by id") << QVariantMap{{"id", 77}} << "cancel"
                                  << "/cheque-books/9/cheque-sheet/77/mark-as-canceled";
    QTest::newRow("restore by id") << QVariantMap{{"id", 77}, {"issuedStatus", 3}} << "restore"
                                   << "/cheque-books/9/cheque-sheet/77/mark-as-not-issued";
}

void TstCheckbookStatus::leafChanges()
{
    QFETCH(QVariantMap, leaf);
    QFETCH(QString, action);
    QFETCH(QString, path);
    QVERIFY(open());
    m_app->server.setRoute("PATCH", bookApi(path), FakeReply::json(QJsonObject{{"ok", true}}));
    // The book needs no more than its id here. The wait covers the whole action, including the
    // reload, which is why the search count can be compared below without waiting.
    task_wait::waitFor(m_controller->runLeafAction({{"id", 9}}, leaf, action));
    const QList<RecordedRequest> sent = m_app->server.requests("PATCH", bookApi(path));
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent.first().json(), QJsonValue(QJsonObject()));
    QTRY_COMPARE(snacks(), QStringList{QStringLiteral("Action completed")});
    QCOMPARE(m_app->server.count("POST", kBooksPath), 2);
}

void TstCheckbookStatus::finishAsksFirst_data()
{
    QTest::addColumn<bool>("yes");
    QTest::newRow("yes") << true;
    QTest::newRow("no") << false;
}

void TstCheckbookStatus::finishAsksFirst()
{
    QFETCH(bool, yes);
    QVERIFY(open());
    const QString path = bookApi(QStringLiteral("/cheque-books/9/mark-as-finished"));
    m_app->server.setRoute("PATCH", path, FakeReply::json(QJsonObject{{"ok", true}}));
    // The answer is arranged before the action starts, because the wait on the next line doesn't
    // return until the dialog has been answered.
    sheet_test::answerConfirm(yes);
    task_wait::waitFor(m_controller->runBookAction({{"id", 9}, {"finished", 0}}, QStringLiteral("finish")));
    QCOMPARE(m_app->server.count("PATCH", path), yes ? 1 : 0);
}

void TstCheckbookStatus::unfinishDoesNotAsk()
{
    QVERIFY(open());
    const QString path = bookApi(QStringLiteral("/cheque-books/10/mark-as-not-finished"));
    m_app->server.setRoute("PATCH", path, FakeReply::json(QJsonObject{{"ok", true}}));
    // No answer is arranged for a dialog, so the action has to finish by itself.
    task_wait::waitFor(m_controller->runBookAction({{"id", 10}, {"finished", true}}, QStringLiteral("unfinish")));
    QVERIFY(!sheet_test::isOpen<ConfirmDialog>());
    QCOMPARE(m_app->server.count("PATCH", path), 1);
    QCOMPARE(m_app->server.requests("PATCH", path).first().json(), QJsonValue(QJsonObject()));
}

void TstCheckbookStatus::refusedChangeDoesNotReload()
{
    QVERIFY(open());
    const QString path = bookApi(QStringLiteral("/cheque-books/9/cheque-sheet/1201/mark-as-canceled"));
    m_app->server.setRoute("PATCH", path, FakeReply::json(QJsonObject{{"message", "Leaf is issued"}}, 400));
    task_wait::waitFor(m_controller->cancelSheet({{"id", 9}}, {{"chequeNumber", 1201}}));
    QTRY_COMPARE(snacks(), QStringList{QStringLiteral("Leaf is issued")});
    // Still only the opening load: after a refusal the server's message is shown and the books are
    // not fetched again.
    QCOMPARE(m_app->server.count("POST", kBooksPath), 1);
    // Without a book id nothing is sent.
    task_wait::waitFor(m_controller->cancelSheet({{"name", "x"}}, {{"chequeNumber", 1201}}));
    QCOMPARE(m_app->server.count("PATCH", path), 1);
}

void TstCheckbookStatus::openCardStaysOpenAfterAChange()
{
    QVERIFY(open());
    m_controller->toggleBook(m_controller->books().first());
    QCOMPARE(m_controller->expandedBookId(), std::optional<qint64>(9));
    // The book, its three leaves, the other book.
    QCOMPARE(m_controller->entries()->rowCount(), 5);
    QCOMPARE(m_controller->entries()->rowAt(1).kind, CheckbookStatusController::Entry::Kind::leaf);
    const QString path = bookApi(QStringLiteral("/cheque-books/9/cheque-sheet/1201/mark-as-canceled"));
    m_app->server.setRoute("PATCH", path, FakeReply::json(QJsonObject{{"ok", true}}));
    // Row 0 is the open book, so row 1 is its first leaf, number 1201.
    task_wait::waitFor(m_controller->cancelSheet(m_controller->books().first(),
                                             m_controller->entries()->rowAt(1).leaf));
    QCOMPARE(m_app->server.count("POST", kBooksPath), 2);
    // The reload replaces the books, so the open card is remembered by book id and not by row or
    // object. Toggling the same id again closes it.
    QCOMPARE(m_controller->expandedBookId(), std::optional<qint64>(9));
    QCOMPARE(m_controller->entries()->rowCount(), 5);
    m_controller->toggleBook(m_controller->books().first());
    QCOMPARE(m_controller->expandedBookId(), std::nullopt);
    QCOMPARE(m_controller->entries()->rowCount(), 2);
}

void TstCheckbookStatus::pageOpensABookAndCancelsALeaf()
{
    QVERIFY(openPage());
    RecordListArea *area = m_page->listArea();
    QAbstractItemModel *rows = area->view()->model();
    QCOMPARE(rows->rowCount(), 2);
    // A closed card has no button; the finish button gets a rectangle only once the book is open.
    QVERIFY(area->buttonRect(0, QStringLiteral("finish")).isEmpty());
    tapCard(0);
    QTRY_COMPARE(rows->rowCount(), 5);
    // The open book offers its own action.
    QCOMPARE(area->cards()->card(0).buttons.size(), 1);
    QCOMPARE(area->cards()->card(0).buttons.first().text, QStringLiteral("Mark book finished"));
    const QString path = bookApi(QStringLiteral("/cheque-books/9/cheque-sheet/1201/mark-as-canceled"));
    m_app->server.setRoute("PATCH", path, FakeReply::json(QJsonObject{{"ok", true}}));
    tapCard(1);
    auto *sheet = sheet_test::waitFor<CcActionSheet>();
    QVERIFY(sheet);
    QCOMPARE(sheet->titleLabel()->text(), QStringLiteral("Cheque number 1201 · Not issued"));
    // The leaf has amount 0 and no currency symbol, and the space between the two parts stays.
    QCOMPARE(sheet->subtitleLabel()->text(), QStringLiteral("0 "));
    QCOMPARE(sheet->actions().size(), 1);
    QCOMPARE(sheet->actions().first().label, QStringLiteral("Cancel sheet"));
    // Tile buttons stand in the same order as the actions, so index 0 is the cancel entry checked
    // above.
    QTest::mouseClick(sheet->tileButtons().at(0), Qt::LeftButton);
    QTRY_COMPARE(m_app->server.count("PATCH", path), 1);
    QTRY_COMPARE(m_app->server.count("POST", kBooksPath), 2);
    QTRY_VERIFY(!m_controller->busy());
    // The card stays open after the reload.
    QCOMPARE(rows->rowCount(), 5);
}

void TstCheckbookStatus::pageFinishesABookAfterAsking()
{
    QVERIFY(openPage());
    tapCard(0);
    QTRY_COMPARE(m_page->listArea()->view()->model()->rowCount(), 5);
    const QString path = bookApi(QStringLiteral("/cheque-books/9/mark-as-finished"));
    m_app->server.setRoute("PATCH", path, FakeReply::json(QJsonObject{{"ok", true}}));
    sheet_test::answerConfirm(true);
    // Read after the card has opened, since the button has no area before that. The check for an
    // empty rectangle keeps the click from landing somewhere meaningless.
    const QRect button = m_page->listArea()->buttonRect(0, QStringLiteral("finish"));
    QVERIFY(!button.isEmpty());
    QTest::mouseClick(m_page->listArea()->view()->viewport(), Qt::LeftButton, {}, button.center());
    QTRY_COMPARE(m_app->server.count("PATCH", path), 1);
}

void TstCheckbookStatus::pageShowsAFailedSearchWithRetry()
{
    m_app->server.setRoute("POST", kBooksPath, FakeReply::json(QJsonObject{{"message", "Books are down"}}, 500));
    QVERIFY(openPage());
    RecordListArea *area = m_page->listArea();
    QVERIFY(area->errorLabel()->isVisible());
    QCOMPARE(area->errorLabel()->text(), QStringLiteral("Books are down"));
    // The good reply is in place before the press, so the retry is the first request to get it.
    m_app->server.setRoute("POST", kBooksPath, FakeReply::json(booksJson(kTwoBooks)));
    QTest::mouseClick(area->retryButton(), Qt::LeftButton);
    QTRY_VERIFY(area->isShowingCards());
    QTRY_COMPARE(m_page->listArea()->view()->model()->rowCount(), 2);
}

void TstCheckbookStatus::pageOffersBankChequesOnlyWithTheRight()
{
    getIt.get<PermissionService>()->permissions = QVariantMap{{"bankChecksList", QVariantMap{{"menu", 1}}}};
    QVERIFY(openPage());
    QVERIFY(!m_page->bankChecksButton());
    QVERIFY(m_page->accountSelect());
    // Called by hand to remove the first page and controller before the second pair is built.
    // init() doesn't run again in between, so the server's routes and counts carry over.
    cleanup();
    getIt.get<PermissionService>()->clear();
    QVERIFY(openPage());
    QVERIFY(m_page->bankChecksButton());
    QCOMPARE(m_page->bankChecksButton()->toolTip(), QStringLiteral("Bank Cheques List"));
}

// Creates the QApplication before the test object, which the m_root widget member needs. The moc
// include below is required because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(TstCheckbookStatus)
#include "tst_checkbook_status.moc"
