// The confidential accounts page through its route, over the fake server:
// adding an account, the permitted-users editor and its search, removing,
// the cards' texts and the write gate of each write.

#include "app_routes.h"
#include "core/container/get_it.h"
#include "core/navigation/controller_registry.h"
#include "core/navigation/router.h"
#include "core/permissions/permission_service.h"
#include "presentation/pages/system/confidential_accounts/confidential_accounts_controller.h"
#include "presentation/pages/system/confidential_accounts/confidential_accounts_page.h"
#include "presentation/route_names/system_route_names.h"
#include "presentation/widgets/custom_button.h"
#include "presentation/widgets/fields/system_search_select.h"
#include "presentation/widgets/list/record_cards_model.h"
#include "presentation/widgets/list/record_list_area.h"
#include "presentation/widgets/overlays/snack_bar_host.h"
#include "presentation/widgets/sheets/system_confirm.h"
#include "presentation/widgets/utils.h"
#include "sheet_test_helpers.h"
#include "test_app.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {
// Loading the list and adding an account share this path, so the method tells them apart in the
// routes and the counts.
const QString kHidden = api("/hidden-accounts");

// Text that does not parse, or that is no array, gives an empty array and no error, so a slip in
// the constants below shows up as missing rows.
QJsonArray rows(const QByteArray &text)
{
    return QJsonDocument::fromJson(text).array();
}

// The two rows spell the same things differently: aId and aid, detailName and name, true and 0.
// Among the users are a plain string and one whose id is not a number, to show what the page keeps
// of them.
const QByteArray kRows = R"([
  {"aId":11,"detailName":"Gold box","status":true,"subsidiaryName":"Boxes","accountNumber":"2101-11",
   "users":[{"userid":4,"fullName":"Ali"},{"id":9,"loginname":"sara"},"skip",{"userid":"x","name":"Broken"}]},
  {"aid":12,"name":"Reserve","status":0,"users":[]}
])";
// The third account has an empty detailName, so its label has to come from fullname.
const QByteArray kAccounts = R"([{"id":11,"detailName":"Gold box"},{"aid":20,"name":"Petty cash"},{"id":21,"detailName":"","fullname":"Fund"}])";
// The order matters, because the editor test addresses the users by list row: 4, 9, then 12. One
// login name is in capitals for the search test.
const QByteArray kUsers = R"([
  {"id":4,"fullName":"Ali Rezaei","loginname":"ali"},
  {"userid":9,"fullName":"Sara Ahmadi","loginname":"SARA.A"},
  {"id":12,"fullName":"Omid","loginname":"omid"}
])";
} // namespace

// The app and root widget are built once and shared, while init() renews the routes, rights and
// snack bar spy. Tests open the page afresh and then drive it by clicks, by raising the list's
// signals or through its controller.
class TstConfidentialAccounts : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QStringLiteral("en_US")));
        m_app = std::make_unique<TestApp>();
        attachAppRoutes(m_root, QSize(1280, 800));
        m_root.show();
        Utils::installSnackBarHost(&m_root);
    }
    void init()
    {
        m_app->server.reset();
        m_app->signIn();
        Utils::resetForTest();
        m_snacks = std::make_unique<QSignalSpy>(SnackBarHost::instance(), &SnackBarHost::shown);
        // Several tests write without setting any rights, so a map left by the gate test must not
        // reach them.
        getIt.get<PermissionService>()->clear();
        m_app->server.setRoute("GET", kHidden, FakeReply::json(rows(kRows)));
        m_app->server.setRoute("GET", api("/ac-tables"), FakeReply::json(rows(kAccounts)));
        m_app->server.setRoute("GET", api("/branches/users"), FakeReply::json(rows(kUsers)));
        m_app->server.setRoute("POST", kHidden, FakeReply::json(QJsonObject{}));
        // Saving users and removing are answered for account 11 alone, the first row, which is the
        // one the tests act on.
        m_app->server.setRoute("PUT", api("/hidden-accounts/11/users"), FakeReply::json(QJsonObject{}));
        m_app->server.setRoute("DELETE", api("/hidden-accounts/11"), FakeReply::json(QJsonObject{}));
    }
    void cleanup()
    {
        // Open sheets go first, then the pages, and last the objects waiting in deleteLater(), so
        // that the next test starts without leftovers.
        sheet_test::closeAll();
        Router::instance().clear();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    void cleanupTestCase()
    {
        // Controllers are released while the app still exists.
        ControllerRegistry::instance().releaseAll();
        m_app.reset();
    }

    void cardsReadTheRows()
    {
        ConfidentialAccountsPage *page = open();
        QVERIFY(page);
        RecordCardsModel *cards = page->rowsList()->cards();
        QTRY_COMPARE(cards->rowCount(), 2);
        QCOMPARE(cards->card(0).title, QStringLiteral("Gold box"));
        QCOMPARE(cards->card(0).chips.first().text, QStringLiteral("Active"));
        // The names come from fullName, loginname and name in turn. The plain string is left out,
        // while "Broken" is shown in spite of its unusable id. The separator is the Arabic comma.
        QCOMPARE(cards->card(0).lines.at(2).value, QStringLiteral("Ali\u060C sara\u060C Broken"));
        QCOMPARE(cards->card(1).chips.first().text, QStringLiteral("Inactive"));
        // The second record has neither a subsidiary nor an account number, and its user list is
        // empty. Missing text shows as a dash, not as a blank.
        QCOMPARE(cards->card(1).lines.at(0).value, QStringLiteral("\u2014"));
        QCOMPARE(cards->card(1).lines.at(2).value, QStringLiteral("\u2014"));
        QCOMPARE(page->countLabel()->text(), QStringLiteral("Count: 2"));
        // The picker: the rows' labels, "#" and the id for one not listed.
        QCOMPARE(page->accountSelect()->itemLabels(), (QStringList{"Gold box", "Petty cash", "Fund"}));
        // Account 77 is not among kAccounts, so the label falls back to its id.
        QCOMPARE(page->controller()->accountPickerLabel(77), QStringLiteral("#77"));
    }

    void addNeedsAnAccountThenSendsIt()
    {
        ConfidentialAccountsPage *page = open();
        QVERIFY(page);
        QTest::mouseClick(page->addButton()->button(), Qt::LeftButton);
        QTRY_VERIFY(snacks().contains(QStringLiteral("Select an account first.")));
        QCOMPARE(m_app->server.count("POST", kHidden), 0);

        QVERIFY(sheet_test::choose(page->accountSelect(), QStringLiteral("Petty cash")));
        // Taken just before the add, so the check at the end measures one further load whatever
        // opening the page has cost.
        const int lists = m_app->server.count("GET", kHidden);
        QTest::mouseClick(page->addButton()->button(), Qt::LeftButton);
        QTRY_VERIFY(snacks().contains(QStringLiteral("Account marked as confidential.")));
        // "Petty cash" carries its id as aid 20 in kAccounts. A new account starts with an empty
        // user list.
        QCOMPARE(m_app->server.requests("POST", kHidden).last().json().toObject(),
                 (QJsonObject{{"aid", 20}, {"userIds", QJsonArray{}}}));
        // The pick is dropped after a successful add, so a second click would not send the same
        // account again.
        QVERIFY(!page->controller()->pickedAccountId());
        QTRY_COMPARE(m_app->server.count("GET", kHidden), lists + 1);
    }

    void editorStartsWithTheRowsUsers()
    {
        ConfidentialAccountsPage *page = open();
        QVERIFY(page);
        QTRY_COMPARE(page->rowsList()->cards()->rowCount(), 2);
        // Raising the list's signal stands in for a click on the card's icon, whose position the
        // test need not know.
        emit page->rowsList()->rowButton(0, ConfidentialAccountsPage::usersButton);
        QTRY_VERIFY(page->editor()->isVisible());
        QVERIFY(!page->addSection()->isVisible());
        // Of the four entries in the row, two have a usable id: 4 under userid and 9 under id. The
        // string and the id "x" drop out, though the card still names "Broken".
        QCOMPARE(page->controller()->permittedUserIds(), (QList<qint64>{4, 9}));
        QCOMPARE(page->editorTitle()->text(), QStringLiteral("Permitted users \u2014 Gold box"));
        QListWidget *list = page->userList();
        QCOMPARE(list->count(), 3);
        QCOMPARE(list->item(0)->checkState(), Qt::Checked);
        QCOMPARE(list->item(1)->checkState(), Qt::Checked);
        QCOMPARE(list->item(2)->checkState(), Qt::Unchecked);

        // Untick everyone: saving needs one user at least.
        list->setFocus();
        // Space flips the tick of the current item. The loop stops before row 2, which is unticked
        // and would be ticked by it.
        for (int i = 0; i < 2; ++i) {
            list->setCurrentRow(i);
            QTest::keyClick(list, Qt::Key_Space);
        }
        QTRY_VERIFY(page->controller()->permittedUserIds().isEmpty());
        QTest::mouseClick(page->saveButton()->button(), Qt::LeftButton);
        QTRY_VERIFY(snacks().contains(QStringLiteral("At least one user must have access to a confidential account.")));
        // The message has been seen by now, so the zero shows a refusal and not a request still to
        // come.
        QCOMPARE(m_app->server.count("PUT", api("/hidden-accounts/11/users")), 0);

        // The tick is set on the controller here, so the save is shown to take its ids from there:
        // the body below holds 12 and nothing else.
        page->controller()->toggleUser(12, true);
        QTest::mouseClick(page->saveButton()->button(), Qt::LeftButton);
        QTRY_VERIFY(snacks().contains(QStringLiteral("User access updated successfully.")));
        QCOMPARE(m_app->server.requests("PUT", api("/hidden-accounts/11/users")).last().json().toObject(),
                 (QJsonObject{{"userIds", QJsonArray{12}}}));
        // The editor closes once the save has succeeded, which may be a little after the message.
        QTRY_VERIFY(!page->editor()->isVisible());
    }

    void searchIgnoresCaseAndBlanks_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<int>("shown");
        QTest::newRow("empty") << "" << 3;
        QTest::newRow("blank") << "   " << 3;
        // Trimmed and compared without case, this becomes "ali" and finds Ali Rezaei alone.
        QTest::newRow("label in other case") << "  ALI " << 1;
        // The dot makes this match the login name SARA.A and not the label "Sara Ahmadi", which
        // shows that both are searched.
        QTest::newRow("login name") << "sara.a" << 1;
        QTest::newRow("none") << "zz" << 0;
    }
    void searchIgnoresCaseAndBlanks()
    {
        QFETCH(QString, search);
        QFETCH(int, shown);
        ConfidentialAccountsPage *page = open();
        QVERIFY(page);
        // Opens the editor through the controller with the first row as loaded, so this test does
        // not depend on the cards.
        page->controller()->editUsersFor(page->controller()->rows().first());
        QTRY_VERIFY(page->userSearch()->isVisible());
        QTest::keyClicks(page->userSearch(), search);
        QTRY_COMPARE(page->userList()->count(), shown);
        // The visible list and the controller's filtered list must agree, since a row in one
        // stands for a user in the other.
        QCOMPARE(page->controller()->filteredUsers().size(), shown);
    }

    // The toolbar acts on the selected row, as the row's icons do.
    void toolbarActsOnTheSelectedRow()
    {
        ConfidentialAccountsPage *page = open();
        QVERIFY(page);
        QTRY_COMPARE(page->rowsList()->cards()->rowCount(), 2);
        QTest::mouseClick(page->deleteToolButton(), Qt::LeftButton);
        QTRY_VERIFY(snacks().contains(QStringLiteral("Select a row from the table first.")));
        // Without a selection the click ends at the message, and no confirmation is asked for.
        QVERIFY(!sheet_test::isOpen<ConfirmDialog>());
        emit page->rowsList()->rowTapped(0);
        // The toolbar works on the selection, so the test waits until the tap has been taken in
        // before it clicks.
        QTRY_VERIFY(page->rowsList()->cards()->card(0).selected);
        QTest::mouseClick(page->usersToolButton(), Qt::LeftButton);
        QTRY_VERIFY(page->editor()->isVisible());
        QCOMPARE(page->controller()->permittedUserIds(), (QList<qint64>{4, 9}));
        QTest::mouseClick(page->cancelButton(), Qt::LeftButton);
        QTRY_VERIFY(page->addSection()->isVisible());
        // Cancelling leaves the editor but keeps row 11 selected. The delete click below relies on
        // that, as no row is tapped again.
        QCOMPARE(page->controller()->selectedRowId(), std::optional<qint64>(11));
        // Arranged before the click, because the dialog waits for an answer as soon as it opens.
        std::shared_ptr<bool> answered = sheet_test::answerConfirm(true);
        QTest::mouseClick(page->deleteToolButton(), Qt::LeftButton);
        QTRY_VERIFY(*answered);
        QTRY_VERIFY(snacks().contains(QStringLiteral("Account removed from the confidential list.")));
        QCOMPARE(m_app->server.count("DELETE", api("/hidden-accounts/11")), 1);
    }

    void declinedRemovalKeepsTheSelection()
    {
        ConfidentialAccountsPage *page = open();
        QVERIFY(page);
        QTRY_COMPARE(page->rowsList()->cards()->rowCount(), 2);
        std::shared_ptr<bool> answered = sheet_test::answerConfirm(false);
        emit page->rowsList()->rowButton(0, ConfidentialAccountsPage::deleteButton);
        QTRY_VERIFY(*answered);
        // Once busy() is false the removal has run its course, so the zero count below is final.
        QTRY_VERIFY(!page->controller()->busy());
        // No row was tapped in this test, so the delete icon itself selected row 11, and declining
        // did not undo it.
        QCOMPARE(page->controller()->selectedRowId(), std::optional<qint64>(11));
        QCOMPARE(m_app->server.count("DELETE", api("/hidden-accounts/11")), 0);
    }

    void failedRemovalMessage_data()
    {
        QTest::addColumn<QJsonObject>("body");
        QTest::addColumn<QString>("message");
        QTest::newRow("server's message") << QJsonObject{{"message", "Account is in use"}} << "Account is in use";
        // A message of blanks counts as none, and the page's own text takes its place.
        QTest::newRow("blank message") << QJsonObject{{"message", "  "}} << "Could not remove from list.";
    }
    void failedRemovalMessage()
    {
        QFETCH(QJsonObject, body);
        QFETCH(QString, message);
        // Replaces the good answer from init() for this test; the next init() sets it back.
        m_app->server.setRoute("DELETE", api("/hidden-accounts/11"), FakeReply::json(body, 500));
        ConfidentialAccountsPage *page = open();
        QVERIFY(page);
        std::shared_ptr<bool> answered = sheet_test::answerConfirm(true);
        TestApp::run(page->controller()->deleteRow(page->controller()->rows().first()));
        QVERIFY(*answered);
        // On failure the snack bars that did appear are printed, which tells a wrong text from a
        // missing one.
        QTRY_VERIFY2(snacks().contains(message), qPrintable(snacks().join(u'|')));
    }

    void eachWriteHasItsGate_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("menu");
        QTest::addColumn<bool>("sent");
        // Three actions with two menu values make six rows, named for example "create, menu
        // refused".
        for (const char *action : {"create", "update", "delete"}) {
            QTest::addRow("%s, menu allowed", action) << QString::fromLatin1(action) << 0 << true;
            QTest::addRow("%s, menu refused", action) << QString::fromLatin1(action) << 2 << false;
        }
    }
    void eachWriteHasItsGate()
    {
        QFETCH(QString, action);
        QFETCH(int, menu);
        QFETCH(bool, sent);
        // The action's own key is 1 in every row, so the menu value decides: 0 lets the write
        // through and 2 stops it. The two keys sit under different names, hiddenAccounts and
        // confidentialAccounts.
        getIt.get<PermissionService>()->permissions = QVariantMap{
            {"hiddenAccounts", QVariantMap{{action, 1}}}, {"confidentialAccounts", QVariantMap{{"menu", menu}}}};
        ConfidentialAccountsPage *page = open();
        QVERIFY(page);
        ConfidentialAccountsController *c = page->controller();
        // Read after open() has waited for the load, as first() needs a list that is not empty.
        const QVariantMap row = c->rows().first();
        QByteArray method;
        QString path;
        if (action == QLatin1String("create")) {
            c->pickAccount(20);
            TestApp::run(c->addAccount());
            method = "POST";
            path = kHidden;
        } else if (action == QLatin1String("update")) {
            c->editUsersFor(row);
            c->selectRow(11);
            // User 4 is permitted already. Setting the tick makes sure the list is not empty, so
            // the save cannot stop at the rule of at least one user before it meets the gate.
            c->toggleUser(4, true);
            TestApp::run(c->saveUsers());
            method = "PUT";
            path = api("/hidden-accounts/11/users");
        } else {
            // A refused removal must not get as far as the dialog, so an answer is arranged only
            // for the allowed case.
            if (sent)
                sheet_test::answerConfirm(true);
            TestApp::run(c->deleteRow(row));
            method = "DELETE";
            path = api("/hidden-accounts/11");
        }
        QCOMPARE(m_app->server.count(method, path), sent ? 1 : 0);
        // The message is checked both ways, so a write that was sent but still reported as
        // forbidden fails the test too.
        if (!sent)
            QTRY_VERIFY(snacks().contains(QStringLiteral("Forbidden")));
        else
            QVERIFY(!snacks().contains(QStringLiteral("Forbidden")));
    }

private:
    // Waits on the controller's loading(), so the rows are there when a test reads them. The cards
    // may follow a moment later, which is why tests wait for their count as well. Null means the
    // route, the page type or the wait failed.
    ConfidentialAccountsPage *open()
    {
        if (!Router::instance().offAllNamed(SystemRoutes::confidentialAccounts))
            return nullptr;
        auto *page = qobject_cast<ConfidentialAccountsPage *>(Router::instance().currentPage());
        if (!page || !QTest::qWaitFor([page] { return !page->controller()->loading(); }))
            return nullptr;
        return page;
    }
    // Reads the texts from the spy, oldest first, from the start of the current test.
    QStringList snacks() const
    {
        QStringList out;
        for (const QList<QVariant> &call : *m_snacks)
            out << call.first().toString();
        return out;
    }

    std::unique_ptr<TestApp> m_app;
    QWidget m_root;
    // Replaced in init(), which drops the signals recorded for the test before.
    std::unique_ptr<QSignalSpy> m_snacks;
};

QTEST_MAIN(TstConfidentialAccounts)
#include "tst_confidential_accounts.moc"
