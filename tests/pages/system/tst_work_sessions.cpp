// The work sessions page through its route, over the fake server: the query
// of the switch, the cards' titles and chips, the empty list and the last
// switch state winning.

#include "app_routes.h"
#include "drawn_text.h"
#include "app_language.h"
#include "presentation/theme/app_theme.h"
#include "core/calendar/calendar_prefs.h"
#include "core/container/get_it.h"
#include "core/navigation/controller_registry.h"
#include "core/navigation/router.h"
#include "core/permissions/permission_service.h"
#include "presentation/route_names/system_route_names.h"
#include "presentation/pages/system/work_sessions/work_sessions_controller.h"
#include "presentation/pages/system/work_sessions/work_sessions_page.h"
#include "presentation/widgets/fields/system_switch_tile.h"
#include "presentation/widgets/fields/toggle_switch.h"
#include "presentation/widgets/list/record_cards_model.h"
#include "presentation/widgets/list/record_list_area.h"
#include "presentation/widgets/overlays/snack_bar_host.h"
#include "presentation/widgets/utils.h"
#include "sheet_test_helpers.h"
#include "test_app.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QtTest>

#include <memory>

namespace {
const QString kList = api("/sessions/list");

// Text that doesn't parse gives an empty array and no error, so a slip in a literal shows up as an
// empty list on the page.
QJsonArray rows(const QByteArray &text)
{
    return QJsonDocument::fromJson(text).array();
}
} // namespace

// Each case opens the page through its route and compares what it shows with the rows that the
// fake server was told to send. init() installs a four-row answer, and a case that needs another
// one sets the route again.
class TstWorkSessions : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QStringLiteral("en_US")));
        m_app = std::make_unique<TestApp>();
        attachAppRoutes(m_root, QSize(1280, 800));
        // The root has to be shown for the isVisible() checks on the list's labels and buttons to
        // be true.
        m_root.show();
        Utils::installSnackBarHost(&m_root);
    }
    void init()
    {
        m_app->server.reset();
        m_app->signIn();
        Utils::resetForTest();
        getIt.get<PermissionService>()->clear();
        // The rows differ on purpose in how they spell their keys and how they give active: as
        // text, as a number or not at all. Their order matters, since the cases address the cards
        // by row number.
        m_app->server.setRoute("GET", kList, FakeReply::json(rows(R"([
          {"session_id":"s-1","loginname":"ali","active":"1","ip":"10.0.0.1","lastAccess":"2024-03-05T14:20:11.5"},
          {"sessionId":"s-2","active":"false","endTime":"2024-03-06T09:01:02.75"},
          {"sessionId":"s-3","userName":"Sara","fullName":"Other","active":1},
          {"sessionId":"s-4","fullname":"Omid"}
        ])")));
    }
    void cleanup()
    {
        sheet_test::closeAll();
        Router::instance().clear();
        // Pages that were closed with deleteLater() are deleted here, before the next case opens
        // its own.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    void cleanupTestCase()
    {
        ControllerRegistry::instance().releaseAll();
        m_app.reset();
    }

    void switchSetsTheQuery()
    {
        WorkSessionsPage *page = open();
        QVERIFY(page);
        QList<RecordedRequest> asked = m_app->server.requests("GET", kList);
        // Opening the page makes a single read, and the switch starts on, so that read already
        // asks for active sessions.
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked.first().query.queryItemValue("activeOnly"), QStringLiteral("true"));
        QCOMPARE(asked.first().query.queryItemValue("limit"), QStringLiteral("200"));
        QVERIFY(page->activeOnlySwitch()->toggle()->isChecked());
        QTest::mouseClick(page->activeOnlySwitch()->toggle(), Qt::LeftButton);
        QTRY_COMPARE(m_app->server.count("GET", kList), 2);
        QCOMPARE(m_app->server.requests("GET", kList).last().query.queryItemValue("activeOnly"), QStringLiteral("false"));
        // The first read is allowed to finish before the switch is turned again, so the reads here
        // don't overlap. switchTurnedTwiceShowsTheLastValue covers the overlap.
        QTRY_VERIFY(!page->controller()->loading());
        QTest::mouseClick(page->activeOnlySwitch()->toggle(), Qt::LeftButton);
        QTRY_COMPARE(m_app->server.count("GET", kList), 3);
        QCOMPARE(m_app->server.requests("GET", kList).last().query.queryItemValue("activeOnly"), QStringLiteral("true"));
        // The same value again asks nothing.
        TestApp::run(page->controller()->setActiveOnly(true));
        QCOMPARE(m_app->server.count("GET", kList), 3);
    }

    void cardsReadTheRows_data()
    {
        // The number is the position of the session in the answer from init(), so 0 is s-1 and 3
        // is s-4.
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("chip");
        QTest::newRow("only the login name; active as text 1") << 0 << "ali" << "Active";
        QTest::newRow("no name; ended with its end time") << 1 << "\u2014"
                                                          << "2024-03-06 09:01:02";
        // This row also has a fullName, "Other", which loses to userName.
        QTest::newRow("userName first; active as 1") << 2 << "Sara" << "Active";
        QTest::newRow("fullname; no active, no end") << 3 << "Omid" << "\u2014";
    }
    void cardsReadTheRows()
    {
        QFETCH(int, row);
        QFETCH(QString, title);
        QFETCH(QString, chip);
        WorkSessionsPage *page = open();
        QVERIFY(page);
        RecordCardsModel *cards = page->sessionsList()->cards();
        QTRY_COMPARE(cards->rowCount(), 4);
        const RecordCard card = cards->card(row);
        QCOMPARE(card.title, title);
        // The date is shown in the user's calendar, so its expected text can't be fixed in the
        // table. The first ten characters, "2024-03-06", are converted, and the rest, " 09:01:02",
        // is added as it stands with its leading space.
        const QString shownChip = chip.startsWith(QLatin1String("2024"))
                                      ? CalendarPrefs::displayApiDate(chip.left(10)) + chip.mid(10)
                                      : chip;
        QCOMPARE(card.chips.first().text, shownChip);
        QVERIFY(!card.tappable);
        QCOMPARE(page->countLabel()->text(), QStringLiteral("Count: 4"));
    }

    void fractionOfASecondIsCut()
    {
        WorkSessionsPage *page = open();
        QVERIFY(page);
        RecordCardsModel *cards = page->sessionsList()->cards();
        QTRY_COMPARE(cards->rowCount(), 4);
        QCOMPARE(cards->card(0).lines.at(0).value, QStringLiteral("s-1"));
        // The answer has 14:20:11.5. The fraction is dropped and not rounded up, so the time stays
        // at 11 seconds.
        QCOMPARE(cards->card(0).lines.at(2).value,
                 CalendarPrefs::displayApiDate(QStringLiteral("2024-03-05")) + QStringLiteral(" 14:20:11"));
        // Session s-2 has no name, address or last access in the answer, and a missing value shows
        // as a dash.
        QCOMPARE(cards->card(1).lines.at(1).value, QStringLiteral("\u2014"));
    }

    void emptyAnswerSaysSo()
    {
        // Set before open(), because the page reads as soon as it is opened.
        m_app->server.setRoute("GET", kList, FakeReply::json(QJsonArray{}));
        WorkSessionsPage *page = open();
        QVERIFY(page);
        QTRY_VERIFY(page->sessionsList()->emptyLabel()->isVisible());
        QCOMPARE(page->sessionsList()->emptyLabel()->text(), QStringLiteral("No records found"));
        QCOMPARE(page->countLabel()->text(), QStringLiteral("Count: 0"));
    }

    void failureWithoutRowsShowsRetry()
    {
        m_app->server.setRoute("GET", kList, FakeReply::json(QJsonObject{{"message", "Sessions are resting"}}, 500));
        WorkSessionsPage *page = open();
        QVERIFY(page);
        QTRY_VERIFY(page->sessionsList()->retryButton()->isVisible());
        // The text comes from the message in the error answer, so the server's own words reach the
        // user.
        QCOMPARE(page->sessionsList()->errorLabel()->text(), QStringLiteral("Sessions are resting"));
        // The route has to answer properly before the click, or the retry would run into the same
        // error. The case then checks that the new rows also clear the old error.
        m_app->server.setRoute("GET", kList, FakeReply::json(rows(R"([{"sessionId":"s-9","active":true}])")));
        QTest::mouseClick(page->sessionsList()->retryButton(), Qt::LeftButton);
        QTRY_COMPARE(page->sessionsList()->cards()->rowCount(), 1);
        QVERIFY(page->controller()->error().isEmpty());
    }

    void switchTurnedTwiceShowsTheLastValue()
    {
        WorkSessionsPage *page = open();
        QVERIFY(page);
        // The hold catches the read that follows the switch-off and keeps its answer back, so that
        // a later read can overtake it.
        FakeHold off = m_app->server.hold("GET", kList);
        QTest::mouseClick(page->activeOnlySwitch()->toggle(), Qt::LeftButton);
        // Waiting here makes sure that the held request is the switch-off one, before the route
        // changes and the switch is turned again.
        QTRY_COMPARE(off.caught(), 1);
        m_app->server.setRoute("GET", kList, FakeReply::json(rows(R"([{"sessionId":"only-active","active":true}])")));
        QTest::mouseClick(page->activeOnlySwitch()->toggle(), Qt::LeftButton);
        // The three reads are the opening one, the held one and the one for the switch turned back
        // on. The last brings a single row, which sets it apart from the four rows already shown.
        QTRY_COMPARE(m_app->server.count("GET", kList), 3);
        QTRY_COMPARE(page->sessionsList()->cards()->rowCount(), 1);
        // The switched-off answer comes last and is dropped.
        off.release();
        QTRY_VERIFY(!TestApp::requestsInFlight());
        // Work queued by the late answer gets its turn here, so a wrong update would show in the
        // checks below.
        QCoreApplication::processEvents();
        QVERIFY(page->controller()->activeOnly());
        QCOMPARE(page->controller()->sessions().size(), 1);
        QVERIFY(!page->controller()->loading());
    }

    // In Persian an IP address reads as one left-to-right run of Latin digits
    // and full stops, in the Latin face (the Arabic face's full stop between
    // digits reads as a comma), in the table and on the cards alike.
    void ipAddressReadsAsALeftToRightRunInPersian_data()
    {
        QTest::addColumn<int>("width");
        // The width picks the layout: the list is a table at 1280 and cards at 800.
        QTest::newRow("table") << 1280;
        QTest::newRow("cards") << 800;
    }
    void ipAddressReadsAsALeftToRightRunInPersian()
    {
        QFETCH(int, width);
        // The language stays Persian for as long as this object lives, so it needs a name that
        // lasts to the end of the case.
        const auto persian = app_language::scoped(QStringLiteral("fa"));
        m_root.resize(width, 800);
        // The guard gives the shared root its usual width back even when a check fails and leaves
        // the case early. Otherwise the following cases would run in the narrow layout.
        const auto restore = qScopeGuard([this] { m_root.resize(1280, 800); });
        WorkSessionsPage *page = open();
        QVERIFY(page);
        QTRY_VERIFY(page->sessionsList()->isVisible());
        // The list laid out, as the table or as cards.
        QVERIFY(eventBarrier());
        QList<drawn_text::Run> found;
        for (const drawn_text::Run &run : drawn_text::read(page)) {
            if (run.text.contains(QStringLiteral("10.0.0.1")))
                found << run;
        }
        QCOMPARE(found.size(), 1);
        QVERIFY(!found.first().rightToLeft);
        const QString latinFace = AppThemes::fontFamilyFor(QLocale(QLocale::English));
        QCOMPARE(found.first().font.family(), latinFace);
    }

private:
    // Gives null if the route is refused, another page is current or the load doesn't end in time.
    // The wait runs the event loop so that the answer can arrive.
    WorkSessionsPage *open()
    {
        if (!Router::instance().offAllNamed(SystemRoutes::workSessions))
            return nullptr;
        auto *page = qobject_cast<WorkSessionsPage *>(Router::instance().currentPage());
        if (!page || !QTest::qWaitFor([page] { return !page->controller()->loading(); }))
            return nullptr;
        return page;
    }

    // Created in initTestCase() and reset in cleanupTestCase() after the controllers are released,
    // so the cases share one app.
    std::unique_ptr<TestApp> m_app;
    QWidget m_root;
};

QTEST_MAIN(TstWorkSessions)
#include "tst_work_sessions.moc"
