// The bank accounts page of a ledger account, opened the way the account
// statement opens it and driven through its widgets against the fake server.

#include "app_routes.h"
#include "core/container/get_it.h"
#include "core/navigation/router.h"
#include "core/permissions/permission_service.h"
#include "presentation/shared/banks/banks_associated_controller.h"
#include "presentation/shared/banks/banks_associated_page.h"
#include "presentation/shared/banks/banks_associated_scope.h"
#include "presentation/shared/fields/lookup_select.h"
#include "presentation/widgets/fields/system_text_field.h"
#include "presentation/widgets/list/record_cards_model.h"
#include "presentation/widgets/list/record_list_area.h"
#include "presentation/widgets/overlays/snack_bar_host.h"
#include "presentation/widgets/utils.h"
#include "sheet_test_helpers.h"
#include "test_app.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QtTest>

#include <memory>

namespace {
const QString kBanks = api(QStringLiteral("/customer-banks"));

// Builds a server row in which only id, account, name and the selected mark vary; the number
// follows from the id, so bank 5 gets "N-5".
QJsonObject bank(int id, int aid, const QString &name, bool selected = false)
{
    return QJsonObject{{"id", id},         {"aid", aid},          {"bname", name}, {"bnumber", "N-" + QString::number(id)},
                       {"owner", "Karim"}, {"selected", selected}, {"createdAt", "2024-05-01"}};
}

// Two usable banks for account 1001, two rows the page must leave out because their id is 0 or
// missing, and one bank for account 2002 to show the filter at work.
QJsonArray banks()
{
    return QJsonArray{bank(5, 1001, "Saderat"), bank(6, 1001, "Melli", true), bank(0, 1001, "Draft"),
                      QJsonObject{{"aid", 1001}, {"bname", "No id"}}, bank(7, 2002, "Pasargad")};
}
} // namespace

// A test opens the page with open(), works its buttons, closes it and then runs the task to its
// end. The task finishes when the page closes, so a test that left the page open would wait in
// TestApp::run.
class TstBanksAssociated : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void listsTheAccountsSavedBanks();
    void noBanksShowsTheEmptyText();
    void selectionShowsTheDefaultLineAndDelete();
    void anotherAccountClearsTheSelection();
    void confirmNeedsASelection();
    void confirmMakesTheDefaultAndHandsItBack();
    void cancelHandsNothingBack();
    void saveRefusesBeforeSending_data();
    void saveRefusesBeforeSending();
    void saveShowsTheRefreshedList();
    void bankGoneAfterRefreshLosesTheSelection();

private:
    BanksAssociatedPage *open(QCoro::Task<std::optional<CustomerBankRow>> *running, qint64 account = 1001);
    BanksAssociatedPage *page() const;
    QStringList titles() const;
    QStringList snacks() const;

    std::unique_ptr<TestApp> m_app;
    std::unique_ptr<QSignalSpy> m_snacks;
    // Can be a plain member because QTEST_MAIN creates the application object before the test
    // object; a widget needs the application to exist first.
    QWidget m_root;
};

void TstBanksAssociated::initTestCase()
{
    // Fixes the locale before the application parts are built, so the compared texts do not depend
    // on the machine.
    QLocale::setDefault(QLocale(QStringLiteral("en_US")));
    m_app = std::make_unique<TestApp>();
    attachAppRoutes(m_root, QSize(900, 800));
    m_root.show();
    // The host has to be installed before the spy below connects to SnackBarHost::instance().
    Utils::installSnackBarHost(&m_root);
    m_snacks = std::make_unique<QSignalSpy>(SnackBarHost::instance(), &SnackBarHost::shown);
}

void TstBanksAssociated::cleanupTestCase()
{
    Router::instance().clear();
    ControllerRegistry::instance().releaseAll();
    m_app.reset();
}

void TstBanksAssociated::init()
{
    // The server is emptied first, then the user signed in, and the routes follow last so that the
    // reset does not take them away.
    m_app->server.reset();
    m_app->signIn();
    Utils::resetForTest();
    // One spy serves the whole class. Without clearing it, a message from an earlier test could
    // satisfy a contains() check.
    m_snacks->clear();
    getIt.get<PermissionService>()->clear();
    FakeServer &server = m_app->server;
    // The three accounts carry their name under different keys: "detailName" with a "detailId",
    // "name" and "displayName". Account 3003 has no bank in banks(), which gives the empty page.
    server.setRoute("GET", api(QStringLiteral("/ac-tables")),
                    FakeReply::json(QJsonArray{QJsonObject{{"id", 1001}, {"detailName", "Karim"}, {"detailId", "C-1"}},
                                               QJsonObject{{"id", 2002}, {"name", "Sara"}},
                                               QJsonObject{{"id", 3003}, {"displayName", "Empty"}}}));
    server.setRoute("GET", kBanks, FakeReply::json(banks()));
    server.setRoute("POST", kBanks, FakeReply::json(QJsonObject{{"id", 9}}));
    // Only bank 5 has an answer for being made the default, so the confirm test has to pick the
    // first card.
    server.setRoute("PUT", kBanks + QStringLiteral("/5"), FakeReply::json(QJsonObject{{"message", "ok"}}));
    // Gives other calls the page may make an empty list. The exact routes above still win,
    // although this pattern is set last.
    server.setRoute("*", api(QStringLiteral("/*")), FakeReply::json(QJsonArray{}));
}

void TstBanksAssociated::cleanup()
{
    // Also runs after a failed test, which may have returned with its page open. Sheets are closed
    // first, then routes and controllers are released.
    sheet_test::closeAll();
    Router::instance().clear();
    ControllerRegistry::instance().releaseAll();
    // Carries out pending deleteLater() calls now; otherwise the old widgets would linger into the
    // next test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Starts the page and returns it once its first load is over, or null if it did not appear or
// finish loading in time. The unfinished task goes to the caller through the pointer, because it
// can only be awaited after the page has been closed.
BanksAssociatedPage *TstBanksAssociated::open(QCoro::Task<std::optional<CustomerBankRow>> *running, qint64 account)
{
    *running = BanksAssociatedScope::open(account, QStringLiteral("Karim"));
    if (!sheet_test::waitFor<BanksAssociatedPage>())
        return nullptr;
    // The page is looked up again on each try, so one that closes meanwhile ends in a timeout and
    // not in a stale pointer.
    if (!QTest::qWaitFor([this] { return page() && !page()->controller()->loading(); }))
        return nullptr;
    return page();
}

BanksAssociatedPage *TstBanksAssociated::page() const
{
    return sheet_test::openNow<BanksAssociatedPage>();
}

QStringList TstBanksAssociated::titles() const
{
    // Reads the card titles in display order. The page must be open, since it is used without a
    // null check.
    QStringList out;
    RecordCardsModel *cards = page()->listArea()->cards();
    for (int row = 0; row < cards->rowCount(); ++row)
        out << cards->card(row).title;
    return out;
}

QStringList TstBanksAssociated::snacks() const
{
    QStringList out;
    // The first argument of the shown signal is the message text.
    for (const QList<QVariant> &call : *m_snacks)
        out << call.first().toString();
    return out;
}

void TstBanksAssociated::listsTheAccountsSavedBanks()
{
    QCoro::Task<std::optional<CustomerBankRow>> running;
    BanksAssociatedPage *shown = open(&running);
    QVERIFY(shown);
    // Rows without an id above 0 are never listed; other accounts' neither.
    QCOMPARE(titles(), (QStringList{"Saderat", "Melli"}));
    // The label joins the account's name and code, "Karim" and "C-1", from the accounts reply.
    QCOMPARE(shown->listAccount()->valueLabel()->text(), QStringLiteral("Karim (C-1)"));
    // Card 1 is Melli, the one bank of this account that the server marks as selected.
    const RecordCard melli = shown->listArea()->cards()->card(1);
    QVERIFY(!melli.chips.isEmpty());
    QCOMPARE(melli.lines.first().label, QStringLiteral("Account number"));
    QCOMPARE(m_app->server.count("GET", kBanks), 1);
    // Cancel closes the page, which lets the task end; its empty result is checked next.
    QTest::mouseClick(shown->cancelButton(), Qt::LeftButton);
    QCOMPARE(TestApp::run(std::move(running)), std::nullopt);
}

void TstBanksAssociated::noBanksShowsTheEmptyText()
{
    QCoro::Task<std::optional<CustomerBankRow>> running;
    BanksAssociatedPage *shown = open(&running, 3003);
    QVERIFY(shown);
    // The load is over when open() returns, but the label may become visible a little later, hence
    // the repeated check.
    QTRY_VERIFY(shown->listArea()->emptyLabel()->isVisible());
    QCOMPARE(shown->listArea()->emptyLabel()->text(), QStringLiteral("No items found"));
    QVERIFY(!shown->defaultLine()->isVisible());
    QVERIFY(!shown->deleteButton()->isVisible());
    QTest::mouseClick(shown->cancelButton(), Qt::LeftButton);
    TestApp::run(std::move(running));
}

void TstBanksAssociated::selectionShowsTheDefaultLineAndDelete()
{
    QCoro::Task<std::optional<CustomerBankRow>> running;
    BanksAssociatedPage *shown = open(&running);
    QVERIFY(shown);
    // Melli is already the default on the server, yet nothing is selected on the page until a card
    // is tapped.
    QVERIFY(!shown->defaultLine()->isVisible());
    QVERIFY(!shown->deleteButton()->isVisible());
    // Rows count from 0 among the listed cards, so row 1 is Melli with id 6.
    sheet_test::tapRow(shown->listArea(), 1);
    QTRY_COMPARE(shown->controller()->selectedBankId(), std::optional<qint64>(6));
    QVERIFY(shown->defaultLine()->isVisible());
    QVERIFY(shown->deleteButton()->isVisible());
    QVERIFY(shown->listArea()->cards()->card(1).selected);
    QTest::mouseClick(shown->cancelButton(), Qt::LeftButton);
    TestApp::run(std::move(running));
}

void TstBanksAssociated::anotherAccountClearsTheSelection()
{
    QCoro::Task<std::optional<CustomerBankRow>> running;
    BanksAssociatedPage *shown = open(&running);
    QVERIFY(shown);
    sheet_test::tapRow(shown->listArea(), 0);
    QTRY_VERIFY(shown->controller()->selectedBankId());
    // Sara is account 2002, whose only bank is Pasargad. Bank 5 is then no longer listed, so its
    // selection has to go.
    QVERIFY(sheet_test::choose(shown->listAccount(), QStringLiteral("Sara")));
    QTRY_COMPARE(titles(), QStringList{QStringLiteral("Pasargad")});
    QVERIFY(!shown->controller()->selectedBankId());
    QVERIFY(!shown->deleteButton()->isVisible());
    // Only the banks already loaded are filtered: nothing is asked again.
    QCOMPARE(m_app->server.count("GET", kBanks), 1);
    QTest::mouseClick(shown->cancelButton(), Qt::LeftButton);
    TestApp::run(std::move(running));
}

void TstBanksAssociated::confirmNeedsASelection()
{
    QCoro::Task<std::optional<CustomerBankRow>> running;
    BanksAssociatedPage *shown = open(&running);
    QVERIFY(shown);
    QTest::mouseClick(shown->confirmButton(), Qt::LeftButton);
    QTRY_VERIFY(snacks().contains(QStringLiteral("Please select a bank account")));
    // A count of zero means something only after requests already under way have arrived, so the
    // barrier comes before the count.
    QVERIFY(m_app->requestBarrier());
    QCOMPARE(m_app->server.count("PUT", kBanks + QStringLiteral("/5")), 0);
    QVERIFY(sheet_test::isOpen<BanksAssociatedPage>());
    QTest::mouseClick(shown->cancelButton(), Qt::LeftButton);
    TestApp::run(std::move(running));
}

void TstBanksAssociated::confirmMakesTheDefaultAndHandsItBack()
{
    QCoro::Task<std::optional<CustomerBankRow>> running;
    BanksAssociatedPage *shown = open(&running);
    QVERIFY(shown);
    sheet_test::tapRow(shown->listArea(), 0);
    QTRY_COMPARE(shown->controller()->selectedBankId(), std::optional<qint64>(5));
    QTest::mouseClick(shown->confirmButton(), Qt::LeftButton);
    // No Cancel click is needed: a successful confirm closes the page and finishes the task.
    const std::optional<CustomerBankRow> result = TestApp::run(std::move(running));
    QCOMPARE(m_app->server.count("PUT", kBanks + QStringLiteral("/5")), 1);
    // The body holds the selected mark and nothing else; the bank is named by the path.
    QCOMPARE(m_app->server.requests("PUT", kBanks + QStringLiteral("/5")).last().json().toObject(),
             QJsonObject({{"selected", true}}));
    QVERIFY(result);
    QCOMPARE(result->id, qint64(5));
    QCOMPARE(result->bname, QStringLiteral("Saderat"));
    // The loaded row for bank 5 said false and the PUT reply is just {"message":"ok"}, so the page
    // itself must set the mark on the row it returns.
    QVERIFY(result->selected);
    QTRY_VERIFY(snacks().contains(QStringLiteral("Default bank account set")));
    QTRY_VERIFY(!sheet_test::isOpen<BanksAssociatedPage>());
    // No refresh before closing.
    QCOMPARE(m_app->server.count("GET", kBanks), 1);
}

void TstBanksAssociated::cancelHandsNothingBack()
{
    QCoro::Task<std::optional<CustomerBankRow>> running;
    BanksAssociatedPage *shown = open(&running);
    QVERIFY(shown);
    // A card is selected first, to show that Cancel gives back nothing even when there is a choice
    // to give.
    sheet_test::tapRow(shown->listArea(), 0);
    QTest::mouseClick(shown->cancelButton(), Qt::LeftButton);
    QCOMPARE(TestApp::run(std::move(running)), std::nullopt);
    QVERIFY(m_app->requestBarrier());
    QCOMPARE(m_app->server.count("PUT", kBanks + QStringLiteral("/5")), 0);
}

void TstBanksAssociated::saveRefusesBeforeSending_data()
{
    QTest::addColumn<qint64>("account");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");
    // Account 0 stands for none chosen. The name is valid here and the account is valid in the
    // next row, so each row fails for one reason.
    QTest::newRow("no account") << qint64(0) << "Saman" << "Please select an account";
    QTest::newRow("blank bank name") << qint64(1001) << "   " << "Bank name";
}

void TstBanksAssociated::saveRefusesBeforeSending()
{
    QFETCH(qint64, account);
    QFETCH(QString, name);
    QFETCH(QString, message);
    QCoro::Task<std::optional<CustomerBankRow>> running;
    BanksAssociatedPage *shown = open(&running, account);
    QVERIFY(shown);
    QTest::mouseClick(shown->addButton(), Qt::LeftButton);
    // Tab 1 is the entry form and tab 0 the list.
    QTRY_COMPARE(shown->tabStack()->currentIndex(), 1);
    QTest::keyClicks(shown->formFields().first()->lineEdit(), name);
    QTest::mouseClick(shown->saveButton(), Qt::LeftButton);
    // QStringList::contains compares whole strings, so "Bank name" must be the complete message
    // and not a part of a longer one.
    QTRY_VERIFY(snacks().contains(message));
    QVERIFY(m_app->requestBarrier());
    QCOMPARE(m_app->server.count("POST", kBanks), 0);
    // A refused save leaves the form open, so what was typed can be corrected.
    QCOMPARE(shown->tabStack()->currentIndex(), 1);
    QTest::mouseClick(shown->editCancelButton(), Qt::LeftButton);
    TestApp::run(std::move(running));
}

void TstBanksAssociated::saveShowsTheRefreshedList()
{
    QCoro::Task<std::optional<CustomerBankRow>> running;
    BanksAssociatedPage *shown = open(&running);
    QVERIFY(shown);
    QTest::mouseClick(shown->addButton(), Qt::LeftButton);
    QTRY_COMPARE(shown->tabStack()->currentIndex(), 1);
    // Typed with outer spaces on purpose; the sent body must hold "Saman".
    QTest::keyClicks(shown->formFields().at(0)->lineEdit(), QStringLiteral(" Saman "));
    QTest::keyClicks(shown->formFields().at(4)->lineEdit(), QStringLiteral("IR12"));
    // The new list is put in place before Save is clicked, because the page loads the banks again
    // after the POST. Set later, the old list could come back without Saman.
    QJsonArray refreshed = banks();
    refreshed << bank(9, 1001, "Saman");
    m_app->server.setRoute("GET", kBanks, FakeReply::json(refreshed));
    QTest::mouseClick(shown->saveButton(), Qt::LeftButton);
    QTRY_COMPARE(m_app->server.count("POST", kBanks), 1);
    const QJsonObject body = m_app->server.requests("POST", kBanks).last().json().toObject();
    // Field 0 ends up in "bname" and field 4 in "swift". Fields left alone go out as empty
    // strings, the account is the one the page was opened for, and a new bank is not sent as the
    // default.
    const QJsonObject expected{{"aid", 1001},  {"bname", "Saman"}, {"bnumber", ""}, {"bcard", ""},
                               {"owner", ""},  {"branch", ""},     {"branchNo", ""}, {"swift", "IR12"},
                               {"selected", false}};
    QCOMPARE(body, expected);
    QTRY_VERIFY(snacks().contains(QStringLiteral("Bank account created")));
    QTRY_COMPARE(shown->tabStack()->currentIndex(), 0);
    QCOMPARE(titles(), (QStringList{"Saderat", "Melli", "Saman"}));
    // The form is emptied after a save, so the next entry does not start with the old values.
    QCOMPARE(shown->formFields().at(0)->lineEdit()->text(), QString());
    QCOMPARE(shown->formFields().at(4)->lineEdit()->text(), QString());
    QTest::mouseClick(shown->cancelButton(), Qt::LeftButton);
    TestApp::run(std::move(running));
}

void TstBanksAssociated::bankGoneAfterRefreshLosesTheSelection()
{
    QCoro::Task<std::optional<CustomerBankRow>> running;
    BanksAssociatedPage *shown = open(&running);
    QVERIFY(shown);
    sheet_test::tapRow(shown->listArea(), 1);
    QTRY_COMPARE(shown->controller()->selectedBankId(), std::optional<qint64>(6));
    // The server now returns bank 5 alone, so the selected bank 6 is gone from the next load.
    m_app->server.setRoute("GET", kBanks, FakeReply::json(QJsonArray{bank(5, 1001, "Saderat")}));
    // Runs the controller's refresh to its end, so the checks below can look at once without
    // retrying.
    TestApp::run(shown->controller()->refreshBanks());
    QCOMPARE(titles(), QStringList{QStringLiteral("Saderat")});
    QVERIFY(!shown->controller()->selectedBankId());
    QVERIFY(!shown->defaultLine()->isVisible());
    QTest::mouseClick(shown->cancelButton(), Qt::LeftButton);
    TestApp::run(std::move(running));
}

QTEST_MAIN(TstBanksAssociated)
#include "tst_banks_associated.moc"
