// The cheque books opened through the app's route table, driven through their
// widgets against the fake server.

#include "app_routes.h"
#include "core/container/get_it.h"
#include "core/navigation/router.h"
#include "core/permissions/permission_service.h"
#include "presentation/pages/banks/bank_checks_list/bank_checks_list_controller.h"
#include "presentation/pages/banks/bank_checks_list/bank_checks_list_page.h"
#include "presentation/pages/banks/bank_checks_list/cheque_book_sheet.h"
#include "presentation/route_names/banks_route_names.h"
#include "presentation/shared/fields/lookup_select.h"
#include "presentation/shared/connection/server_connection.h"
#include "presentation/widgets/custom_button.h"
#include "presentation/widgets/fields/system_text_field.h"
#include "presentation/widgets/list/record_cards_model.h"
#include "presentation/widgets/list/record_list_area.h"
#include "presentation/widgets/overlays/snack_bar_host.h"
#include "presentation/widgets/page/permission_gate.h"
#include "presentation/widgets/utils.h"
#include "sheet_test_helpers.h"
#include "test_app.h"
#include "confirm_words.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QSignalSpy>
#include <QToolButton>
#include <QtTest>

#include <memory>

namespace {
// Also the stem of the paths for a single book, such as kBooks + "/4" for updating and deleting
// book 4.
const QString kBooks = api(QStringLiteral("/cheque-books"));
const QString kSearch = api(QStringLiteral("/cheque-books/search"));

// With the defaults, 12 of 50 leaves are used, so a card shows 38 remaining. The first number is
// text here, while the sheet sends it back as a number.
QJsonObject book(int id, int bankAid, int pageCount = 50, int finished = 12)
{
    return QJsonObject{{"id", id},           {"bankAid", bankAid},   {"name", "Book " + QString::number(id)},
                       {"startFrom", "1001"}, {"pageCount", pageCount}, {"finished", finished},
                       {"openDate", "2024-05-01T08:30:00Z"}};
}
} // namespace

// The app and root widget are shared by all tests; init() restores the stubs and cleanup() removes
// the page. A test replaces any stub it needs changed, calls openList(), then works through cards,
// card buttons or the cheque book sheet. It checks the request body the fake server recorded, the
// snack bars, and whether the list was loaded again.
class TstBankChecksList : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void listFallsBackToTheBranchSearch_data();
    void listFallsBackToTheBranchSearch();
    void cardTitleAndLeaves_data();
    void cardTitleAndLeaves();
    void createSendsTheBook();
    void createRefusesBeforeSending_data();
    void createRefusesBeforeSending();
    void editSendsUnreadableNumbersAsNull();
    void markFinishedAsksThenPatches();
    void deleteAsksAboutTheBook();
    void createHiddenAtLevelTwo();

private:
    // False when the route is refused or the list does not settle in time. The tests check it
    // before they use page().
    bool openList();
    BankChecksListPage *page() const;
    QStringList snacks() const;
    // Presses a button on a card, found by row and button id. If there is no such button, the
    // failure is recorded and no click is sent.
    void pressCardButton(int row, const QString &id);
    // Callers check the result with QVERIFY before using it, as the sheet may not have appeared.
    ChequeBookSheet *openCreateSheet();

    std::unique_ptr<TestApp> m_app;
    // Keeps the messages already shown, so a test does not depend on catching a snack bar while it
    // is visible.
    std::unique_ptr<QSignalSpy> m_snacks;
    QWidget m_root;
};

void TstBankChecksList::initTestCase()
{
    QLocale::setDefault(QLocale(QStringLiteral("en_US")));
    m_app = std::make_unique<TestApp>();
    attachAppRoutes(m_root, QSize(880, 800));
    m_root.show();
    // Has to come before the spy, which connects to the host's instance.
    Utils::installSnackBarHost(&m_root);
    m_snacks = std::make_unique<QSignalSpy>(SnackBarHost::instance(), &SnackBarHost::shown);
}

void TstBankChecksList::cleanupTestCase()
{
    // The page and its controllers are released before the TestApp and its fake server go.
    Router::instance().clear();
    ControllerRegistry::instance().releaseAll();
    m_app.reset();
}

void TstBankChecksList::init()
{
    m_app->server.reset();
    m_app->signIn();
    Utils::resetForTest();
    m_snacks->clear();
    // createHiddenAtLevelTwo() restricts creating, and the other tests need the add button, so
    // permissions start empty each time.
    getIt.get<PermissionService>()->clear();
    FakeServer &server = m_app->server;
    // The id 1 and the account id 54 differ on purpose of matching: books refer to the bank by its
    // "aid". Name and account number together give "Kabul Bank (0042)".
    server.setRoute("GET", api(QStringLiteral("/banks")),
                    FakeReply::json(QJsonArray{QJsonObject{{"id", 1}, {"aid", 54}, {"name", "Kabul Bank"},
                                                           {"accountNumber", "0042"}}}));
    server.setRoute("GET", api(QStringLiteral("/local-banks")),
                    FakeReply::json(QJsonArray{QJsonObject{{"id", 5}, {"name", "Alpha Bank"}}}));
    // Every route a test answers otherwise stands before the catch-all.
    server.setRoute("GET", kBooks, FakeReply::json(QJsonArray{book(4, 54)}));
    // Empty by default. With the one book stubbed above, the list has a row and this search is not
    // called.
    server.setRoute("POST", kSearch, FakeReply::json(QJsonArray{}));
    server.setRoute("POST", kBooks, FakeReply::json(QJsonObject{{"id", 9}}));
    server.setRoute("PUT", kBooks + QStringLiteral("/4"), FakeReply::json(QJsonObject{}));
    server.setRoute("PATCH", kBooks + QStringLiteral("/4/mark-as-finished"), FakeReply::json(QJsonObject{}));
    // Also answers the DELETE of book 4, which has no route of its own.
    server.setRoute("*", api(QStringLiteral("/*")), FakeReply::json(QJsonObject{}));
}

void TstBankChecksList::cleanup()
{
    // Sheets are closed before the page under them is cleared, and the deferred deletes run last,
    // once the page and controllers have been released.
    sheet_test::closeAll();
    Router::instance().clear();
    ControllerRegistry::instance().releaseAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

bool TstBankChecksList::openList()
{
    if (!Router::instance().offAllNamed(BanksRoutes::bankChecks))
        return false;
    // Not loading is also true before the first load has begun, so the list must have left its
    // idle state as well. Otherwise a test could look at a list that was never filled.
    return QTest::qWaitFor([this] {
        return page() && !page()->controller()->loading() && !page()->controller()->list()->loading()
            && page()->controller()->list()->state() != ServerListModel::State::idle;
    });
}

BankChecksListPage *TstBankChecksList::page() const
{
    return qobject_cast<BankChecksListPage *>(Router::instance().currentPage());
}

QStringList TstBankChecksList::snacks() const
{
    QStringList out;
    for (const QList<QVariant> &call : *m_snacks)
        out << call.first().toString();
    return out;
}

void TstBankChecksList::pressCardButton(int row, const QString &id)
{
    RecordListArea *area = page()->listArea();
    // The buttons are found by their rectangle within the card. An unknown row or id must give an
    // invalid rectangle, which stops the helper here.
    const QRect at = area->buttonRect(row, id);
    QVERIFY(at.isValid());
    // The click goes to the viewport, the widget that receives mouse events in a QListView.
    QTest::mouseClick(area->view()->viewport(), Qt::LeftButton, {}, at.center());
}

ChequeBookSheet *TstBankChecksList::openCreateSheet()
{
    QTest::mouseClick(page()->addButton(), Qt::LeftButton);
    return sheet_test::waitFor<ChequeBookSheet>();
}

// In these rows 200 means an answer with books, 0 an empty list sent with success, and 500 a
// failure. The list holds one book and the search two, so the number shown tells which of them was
// used.
void TstBankChecksList::listFallsBackToTheBranchSearch_data()
{
    QTest::addColumn<int>("listStatus");
    QTest::addColumn<int>("searchStatus");
    QTest::addColumn<int>("shown");
    QTest::addColumn<bool>("searched");
    QTest::addColumn<bool>("error");
    QTest::newRow("list answers") << 200 << 200 << 1 << false << false;
    QTest::newRow("list fails, search answers") << 500 << 200 << 2 << true << false;
    QTest::newRow("list empty, search answers") << 0 << 200 << 2 << true << false;
    // A failed search after an empty list counts as an empty list, not as an error.
    QTest::newRow("list empty, search fails") << 0 << 500 << 0 << true << false;
    QTest::newRow("list empty, search empty") << 0 << 0 << 0 << true << false;
    // The error text appears only when both requests fail.
    QTest::newRow("both fail") << 500 << 500 << 0 << true << true;
}

void TstBankChecksList::listFallsBackToTheBranchSearch()
{
    QFETCH(int, listStatus);
    QFETCH(int, searchStatus);
    QFETCH(int, shown);
    QFETCH(bool, searched);
    QFETCH(bool, error);
    // Status 0 is a marker of this test and is not sent. It becomes an empty array with the normal
    // status.
    const auto reply = [](int status, const QJsonArray &rows) {
        if (status == 500)
            return FakeReply::json(QJsonObject{{"message", "Books are closed"}}, 500);
        return FakeReply::json(status == 0 ? QJsonArray{} : rows);
    };
    // Both stubs must be replaced before openList(), which sends the requests.
    m_app->server.setRoute("GET", kBooks, reply(listStatus, QJsonArray{book(4, 54)}));
    m_app->server.setRoute("POST", kSearch, reply(searchStatus, QJsonArray{book(7, 54), book(8, 54)}));
    QVERIFY(openList());
    RecordListArea *list = page()->listArea();
    QCOMPARE(list->cards()->rowCount(), shown);
    // The search must run once when the list is empty or fails, and not at all when the list has
    // books.
    QCOMPARE(m_app->server.count("POST", kSearch), searched ? 1 : 0);
    if (searched) {
        const QJsonObject body = m_app->server.requests("POST", kSearch).last().json().toObject();
        // Compares the whole body, so an extra field would fail as well.
        QCOMPARE(body, (QJsonObject{{"brid", ServerConnection::brid()}, {"bankAid", QJsonValue::Null}}));
        // The account must be sent as an explicit null, not left out.
        QVERIFY(body.contains("bankAid"));
    }
    QCOMPARE(list->errorLabel()->isVisible(), error);
    if (error)
        QCOMPARE(list->errorLabel()->text(), QStringLiteral("Books are closed"));
    else if (shown == 0)
        QVERIFY(list->emptyLabel()->isVisible());
}

// The rows follow the order in which a title is chosen: the bank account found by "bankAid", the
// local bank, the book's name, the "bankName" field, then a dash. Account id 99 matches no stubbed
// bank, which forces the later choices.
void TstBankChecksList::cardTitleAndLeaves_data()
{
    QTest::addColumn<QJsonObject>("record");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("remaining");
    QTest::newRow("bank account") << book(1, 54) << "Kabul Bank (0042)" << "38";
    // 60 used out of 50 would give -10, but the card must show 0.
    QJsonObject local = book(2, 99, 50, 60);
    local.insert("localBankId", 5);
    QTest::newRow("local bank") << local << "Alpha Bank" << "0";
    QJsonObject named = book(3, 99);
    // Without a page count there is nothing to subtract the 12 used leaves from, and the card
    // shows 0.
    named.remove("pageCount");
    QTest::newRow("name") << named << "Book 3" << "0";
    QJsonObject bankName = book(5, 99);
    // An empty name counts as missing, so the title moves on to "bankName". The leaves are still
    // 50 - 12 = 38.
    bankName.insert("name", "");
    bankName.insert("bankName", "Old bank");
    QTest::newRow("bank name") << bankName << "Old bank" << "38";
    QJsonObject none = book(6, 99);
    none.insert("name", "");
    QTest::newRow("dash") << none << "\u2014" << "38";
}

void TstBankChecksList::cardTitleAndLeaves()
{
    QFETCH(QJsonObject, record);
    QFETCH(QString, title);
    QFETCH(QString, remaining);
    m_app->server.setRoute("GET", kBooks, FakeReply::json(QJsonArray{record}));
    QVERIFY(openList());
    // This list has no group headers, so row 0 is the book itself.
    const RecordCard card = page()->listArea()->cards()->card(0);
    QCOMPARE(card.title, title);
    // The count is checked first because the lines are then read by position: 0 is the first
    // cheque number and 3 the remaining leaves.
    QCOMPARE(card.lines.size(), 5);
    QCOMPARE(card.lines.at(3).label, QStringLiteral("Remaining"));
    QCOMPARE(card.lines.at(3).value, remaining);
    QCOMPARE(card.lines.at(0).value, QStringLiteral("1001"));
}

void TstBankChecksList::createSendsTheBook()
{
    QVERIFY(openList());
    ChequeBookSheet *sheet = openCreateSheet();
    QVERIFY(sheet);
    QVERIFY(sheet_test::choose(sheet->accountSelect(), QStringLiteral("Kabul Bank (0042)")));
    // The spaces are typed on purpose: both numbers must be trimmed before they are read.
    QTest::keyClicks(sheet->startFromField()->lineEdit(), QStringLiteral(" 1001 "));
    QTest::keyClicks(sheet->pageCountField()->lineEdit(), QStringLiteral(" 25 "));
    // Counted just before saving, so that the last check can ask for exactly one more load of the
    // list.
    const int listed = m_app->server.count("GET", kBooks);
    QTest::mouseClick(sheet->saveButton()->button(), Qt::LeftButton);
    QTRY_COMPARE(m_app->server.count("POST", kBooks), 1);
    const QJsonObject body = m_app->server.requests("POST", kBooks).last().json().toObject();
    QCOMPARE(body.value("brid").toInt(), ServerConnection::brid());
    QCOMPARE(body.value("bankAid").toInt(), 54);
    // QJsonValue::toInt() gives 0 for text, so this passes only if 1001 is sent as a JSON number.
    QCOMPARE(body.value("startFrom").toInt(), 1001);
    QCOMPARE(body.value("pageCount").toInt(), 25);
    QCOMPARE(body.value("finished").toInt(), 0);
    // The test does not touch the date, so the sheet must send today's, as a date without a time.
    QCOMPARE(body.value("openDate").toString(), QDate::currentDate().toString(Qt::ISODate));
    QTRY_VERIFY(!sheet_test::isOpen<ChequeBookSheet>());
    QTRY_VERIFY(snacks().contains(QStringLiteral("Bank account created")));
    QTRY_COMPARE(m_app->server.count("GET", kBooks), listed + 1);
}

// Each row breaks one condition and names the message expected for it. "25a" must be refused as a
// whole and not read as 25.
void TstBankChecksList::createRefusesBeforeSending_data()
{
    QTest::addColumn<bool>("account");
    QTest::addColumn<QString>("pages");
    QTest::addColumn<QString>("message");
    QTest::newRow("no account") << false << "25" << "Bank account";
    QTest::newRow("page count not a number") << true << "25a" << "Could not save";
}

void TstBankChecksList::createRefusesBeforeSending()
{
    QFETCH(bool, account);
    QFETCH(QString, pages);
    QFETCH(QString, message);
    QVERIFY(openList());
    ChequeBookSheet *sheet = openCreateSheet();
    QVERIFY(sheet);
    if (account)
        QVERIFY(sheet_test::choose(sheet->accountSelect(), QStringLiteral("Kabul Bank (0042)")));
    QTest::keyClicks(sheet->startFromField()->lineEdit(), QStringLiteral("1001"));
    QTest::keyClicks(sheet->pageCountField()->lineEdit(), pages);
    QTest::mouseClick(sheet->saveButton()->button(), Qt::LeftButton);
    // QStringList::contains() compares whole strings, so the message must be exactly this text.
    QTRY_VERIFY(snacks().contains(message));
    // Comes before the zero count, which would say little about a request still on its way.
    QVERIFY(m_app->requestBarrier());
    QCOMPARE(m_app->server.count("POST", kBooks), 0);
    // The sheet stays open, so what was typed is not lost and can be corrected.
    QVERIFY(sheet_test::isOpen<ChequeBookSheet>());
}

void TstBankChecksList::editSendsUnreadableNumbersAsNull()
{
    QVERIFY(openList());
    // Tapping a card opens the same sheet as creating does, this time filled from the book.
    sheet_test::tapRow(page()->listArea(), 0);
    ChequeBookSheet *sheet = sheet_test::waitFor<ChequeBookSheet>();
    QVERIFY(sheet);
    // When editing there is no open date field at all, so the getter returns null.
    QVERIFY(!sheet->openDateField());
    QCOMPARE(sheet->pageCountField()->lineEdit()->text(), QStringLiteral("50"));
    // Empties the field. When creating, an unreadable page count stops the save; when editing, it
    // is sent as null.
    sheet->pageCountField()->lineEdit()->selectAll();
    QTest::keyClick(sheet->pageCountField()->lineEdit(), Qt::Key_Delete);
    QTest::mouseClick(sheet->saveButton()->button(), Qt::LeftButton);
    QTRY_COMPARE(m_app->server.count("PUT", kBooks + QStringLiteral("/4")), 1);
    const QJsonObject body = m_app->server.requests("PUT", kBooks + QStringLiteral("/4")).last().json().toObject();
    // The exact body: only these three fields go out, without the branch, the used leaves or the
    // open date. The book's first number came as the text "1001" and goes back as a number.
    QCOMPARE(body, (QJsonObject{{"bankAid", 54}, {"startFrom", 1001}, {"pageCount", QJsonValue::Null}}));
    QTRY_VERIFY(snacks().contains(QStringLiteral("Information updated")));
    QTRY_VERIFY(!sheet_test::isOpen<ChequeBookSheet>());
}

void TstBankChecksList::markFinishedAsksThenPatches()
{
    QVERIFY(openList());
    const QString path = kBooks + QStringLiteral("/4/mark-as-finished");
    const int listed = m_app->server.count("GET", kBooks);
    // The answer is arranged before the press, so it is ready when the question opens. The shared
    // flag turns true once it has been given.
    std::shared_ptr<bool> answered = sheet_test::answerConfirm(true);
    pressCardButton(0, BankChecksListPage::finishButton);
    QTRY_VERIFY(*answered);
    QTRY_COMPARE(m_app->server.count("PATCH", path), 1);
    // The path alone says what to do; the body carries no fields.
    QCOMPARE(m_app->server.requests("PATCH", path).last().json().toObject(), QJsonObject{});
    QTRY_VERIFY(snacks().contains(QStringLiteral("Marked as OK")));
    // The list is loaded again, so the card reflects what the server now holds.
    QTRY_COMPARE(m_app->server.count("GET", kBooks), listed + 1);
}

// Delete asks about the cheque book and says it went.
void TstBankChecksList::deleteAsksAboutTheBook()
{
    QVERIFY(openList());
    const QString path = kBooks + QStringLiteral("/4");
    // Unlike answerConfirm(), this also keeps the words of the dialog, so the question itself can
    // be checked.
    const std::shared_ptr<confirm_words::Asked> asked = confirm_words::answerReading(true);
    pressCardButton(0, BankChecksListPage::deleteButton);
    QTRY_VERIFY(asked->answered);
    // On failure the words found are printed, joined with "|", which shows what the dialog asked
    // instead.
    QVERIFY2(asked->words.contains(QStringLiteral("Delete this cheque book?")), qPrintable(asked->words.join(u'|')));
    QTRY_COMPARE(m_app->server.count("DELETE", path), 1);
    QTRY_VERIFY(snacks().contains(QStringLiteral("Cheque book deleted")));
}

void TstBankChecksList::createHiddenAtLevelTwo()
{
    // Set before the page is opened. The map goes from page key to action to level, here level 2
    // for "create".
    getIt.get<PermissionService>()->permissions = QVariantMap{{"bankChecksList", QVariantMap{{"create", 2}}}};
    // The list must be empty, because the empty state can offer a second way to create a book, and
    // that must be hidden too.
    m_app->server.setRoute("GET", kBooks, FakeReply::json(QJsonArray{}));
    QVERIFY(openList());
    QVERIFY(page()->listArea()->emptyLabel()->isVisible());
    QVERIFY(!page()->addGate()->isVisible());
    QPushButton *empty = page()->listArea()->emptyActionButton();
    // Either is accepted: no button in the empty state, or one that is not visible.
    QVERIFY(!empty || !empty->isVisible());
}

QTEST_MAIN(TstBankChecksList)
#include "tst_bank_checks_list.moc"
