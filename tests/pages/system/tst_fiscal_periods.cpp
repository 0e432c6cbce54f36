// The financial periods and new fiscal year pages through their routes, over
// the fake server: the current period rule, the edit of the open period, the
// proposal of the next year, the three year-end steps and their guards.

#include "app_routes.h"
#include "core/calendar/calendar_prefs.h"
#include "core/container/get_it.h"
#include "core/json/system_map.h"
#include "core/navigation/controller_registry.h"
#include "core/navigation/router.h"
#include "core/permissions/permission_service.h"
#include "presentation/pages/system/financial_periods/financial_periods_controller.h"
#include "presentation/pages/system/financial_periods/financial_periods_page.h"
#include "presentation/pages/system/new_fiscal_year/new_fiscal_year_controller.h"
#include "presentation/pages/system/new_fiscal_year/new_fiscal_year_page.h"
#include "presentation/route_names/system_route_names.h"
#include "presentation/widgets/custom_button.h"
#include "presentation/widgets/fields/system_date_field.h"
#include "presentation/widgets/fields/system_text_field.h"
#include "presentation/widgets/fields/text_controller.h"
#include "presentation/widgets/overlays/snack_bar_host.h"
#include "presentation/widgets/page/permission_gate.h"
#include "presentation/widgets/utils.h"
#include "sheet_test_helpers.h"
#include "test_app.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {
// Turns a raw JSON literal into the array a route answers with. Text that does not parse gives an
// empty array and no error, so a typo in a fixture shows up as "no periods" in the page, not as a
// parse failure here.
QJsonArray rows(const QByteArray &text)
{
    return QJsonDocument::fromJson(text).array();
}

// Both pages read this list, so replacing its GET route is how a case sets up its periods. It is
// built during static initialisation, before the application object exists.
const QString kPeriods = api("/periods");
} // namespace

// Qt Test runs init and cleanup around every data row, while one TestApp and one root window serve
// the whole class. A case therefore starts from the routes set in init, replaces those it needs,
// and only then opens its page, because the page reads the periods as it loads. After that it
// presses the real buttons and checks three things: the widgets, the messages shown and the
// requests recorded by the server.
class TstFiscalPeriods : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void currentPeriodIsTheFirstOpen_data();
    void currentPeriodIsTheFirstOpen();
    void noOpenPeriodRefusesTheSave();
    void saveSendsTrimmedTexts_data();
    void saveSendsTrimmedTexts();
    void hiddenSaveLeavesCancel();

    void proposalFollowsTheCurrentName_data();
    void proposalFollowsTheCurrentName();
    void typedNameSurvivesAReload();
    void closeReportsLockedLines_data();
    void closeReportsLockedLines();
    void shiftNeedsAClosedAndAnOpenPeriod();
    void shiftSendsTheIdsAndReportsAccounts();
    void openWithoutNameIsRefused();
    void declinedQuestionsLeaveFlagsDown();
    void twoPressesOpenOnePeriod();
    void fullYearEnd();

private:
    FinancialPeriodsPage *openPeriods();
    NewFiscalYearPage *openYear();
    QStringList snacks() const;

    std::unique_ptr<TestApp> m_app;
    // A plain widget member works because QTEST_MAIN creates the application before it constructs
    // this object.
    QWidget m_root;
    // Replaced in init, so it holds the messages of the running case only.
    std::unique_ptr<QSignalSpy> m_snacks;
};

void TstFiscalPeriods::initTestCase()
{
    // Default-constructed QLocale objects take the default in force when they are made, so it is
    // fixed before the app and the pages are built. Otherwise the results would depend on the
    // machine's locale.
    QLocale::setDefault(QLocale(QStringLiteral("en_US")));
    m_app = std::make_unique<TestApp>();
    attachAppRoutes(m_root, QSize(1280, 800));
    m_root.show();
    Utils::installSnackBarHost(&m_root);
}

void TstFiscalPeriods::init()
{
    // The reset comes before the routes below, so routes, handlers and counts of the previous case
    // do not mix with the new ones.
    m_app->server.reset();
    m_app->signIn();
    Utils::resetForTest();
    // A new spy starts empty; without it a message from an earlier case could satisfy a later
    // contains() check.
    m_snacks = std::make_unique<QSignalSpy>(SnackBarHost::instance(), &SnackBarHost::shown);
    // hiddenSaveLeavesCancel puts its own permissions into this shared service, so they are
    // dropped before the next case.
    getIt.get<PermissionService>()->clear();
    // The default list has one closed and one open period. The open one carries its status as the
    // string "0" and its opening date with a time part, so the cases that keep this list also
    // cover those forms.
    m_app->server.setRoute("GET", kPeriods, FakeReply::json(rows(R"([
      {"id":1,"name":"2024","openDate":"2024-01-01","closeDate":"2024-12-30","status":1},
      {"id":2,"name":"2025","openDate":"2025-03-21T00:00:00Z","closeDate":"2025-12-30","status":"0"}])")));
    // The id in this path is that of the open period above. A case that makes another period
    // current and then saves it needs a route of its own.
    m_app->server.setRoute("PUT", api("/periods/2"), FakeReply::json(QJsonObject{}));
    m_app->server.setRoute("POST", api("/periods/open"), FakeReply::json(QJsonObject{}));
    m_app->server.setRoute("POST", api("/periods/close"), FakeReply::json(QJsonObject{}));
    m_app->server.setRoute("POST", api("/periods/shift-balances"), FakeReply::json(QJsonObject{}));
}

void TstFiscalPeriods::cleanup()
{
    sheet_test::closeAll();
    Router::instance().clear();
    // Objects given to deleteLater go only when their DeferredDelete event is delivered. Sending
    // those events now keeps the widgets of this case from living on into the next one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TstFiscalPeriods::cleanupTestCase()
{
    // The controllers are released while the TestApp still exists; the reset must stay after this
    // line.
    ControllerRegistry::instance().releaseAll();
    m_app.reset();
}

// Goes to the page by its route and waits until its first load has ended, so callers can read the
// fields at once. It returns null on failure because QVERIFY contains a bare return and cannot be
// used in a function with a result; each caller checks the pointer instead.
FinancialPeriodsPage *TstFiscalPeriods::openPeriods()
{
    if (!Router::instance().offAllNamed(SystemRoutes::financialPeriods))
        return nullptr;
    auto *page = qobject_cast<FinancialPeriodsPage *>(Router::instance().currentPage());
    if (!page || !QTest::qWaitFor([page] { return !page->controller()->loading(); }))
        return nullptr;
    return page;
}

// Same contract as openPeriods: null when the route, the page type or the load fails, otherwise a
// page whose proposal is already in its fields.
NewFiscalYearPage *TstFiscalPeriods::openYear()
{
    if (!Router::instance().offAllNamed(SystemRoutes::newFiscalYear))
        return nullptr;
    auto *page = qobject_cast<NewFiscalYearPage *>(Router::instance().currentPage());
    if (!page || !QTest::qWaitFor([page] { return !page->controller()->loading(); }))
        return nullptr;
    return page;
}

// Collects the first argument of each shown signal since init. Earlier messages stay in the list,
// so contains() tells that a text appeared at some time in the case, not that it was the last one.
QStringList TstFiscalPeriods::snacks() const
{
    QStringList out;
    for (const QList<QVariant> &call : *m_snacks)
        out << call.first().toString();
    return out;
}

void TstFiscalPeriods::currentPeriodIsTheFirstOpen_data()
{
    QTest::addColumn<QByteArray>("list");
    QTest::addColumn<qint64>("id");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("openDate");
    // The status may be a number or a string: period 1 is closed, and "0" still makes period 2 the
    // current one.
    QTest::newRow("status 1 then \"0\"")
        << QByteArray(R"([{"id":1,"name":"A","status":1},{"id":2,"name":"B","status":"0","openDate":"2025-01-01"}])")
        << qint64(2) << "B" << "2025-01-01";
    // Both are open, so the order of the list decides: 5 is chosen and 6 ignored.
    QTest::newRow("two open: the first")
        << QByteArray(R"([{"id":5,"name":"A","status":0,"openDate":"2024-01-01"},{"id":6,"name":"B","status":0}])")
        << qint64(5) << "A" << "2024-01-01";
    // 0.0 counts as 0, and a null openDate falls back to startDate, giving 2023-02-02.
    QTest::newRow("startDate when openDate is null")
        << QByteArray(R"([{"id":7,"name":"C","status":0.0,"openDate":null,"startDate":"2023-02-02"}])")
        << qint64(7) << "C" << "2023-02-02";
    // An empty string is a value, unlike null, so startDate is not used although it is there.
    QTest::newRow("an empty openDate stays empty")
        << QByteArray(R"([{"id":8,"name":"D","status":0,"openDate":"","startDate":"2023-02-02"}])")
        << qint64(8) << "D" << "";
}

void TstFiscalPeriods::currentPeriodIsTheFirstOpen()
{
    QFETCH(QByteArray, list);
    QFETCH(qint64, id);
    QFETCH(QString, name);
    QFETCH(QString, openDate);
    m_app->server.setRoute("GET", kPeriods, FakeReply::json(rows(list)));
    FinancialPeriodsPage *page = openPeriods();
    QVERIFY(page);
    QCOMPARE(page->controller()->selectedPeriodId(), std::optional<qint64>(id));
    QCOMPARE(page->nameField()->lineEdit()->text(), name);
    QCOMPARE(page->openDateField()->value(), openDate);
    QVERIFY(page->nameField()->isEnabled());
    // isVisibleTo asks whether the line would show if the page did, so the result does not depend
    // on the state of the window.
    QVERIFY(!page->noOpenPeriodLine()->isVisibleTo(page));
}

void TstFiscalPeriods::noOpenPeriodRefusesTheSave()
{
    // Period 2 has no status at all. It must not pass for open, which a bare toInt() on the
    // missing value would allow, since that yields 0.
    m_app->server.setRoute("GET", kPeriods, FakeReply::json(rows(R"([{"id":1,"name":"A","status":1},{"id":2,"name":"B"}])")));
    FinancialPeriodsPage *page = openPeriods();
    QVERIFY(page);
    QVERIFY(page->noOpenPeriodLine()->isVisibleTo(page));
    QVERIFY(!page->nameField()->isEnabled());
    // Drops the requests made by the page load, so that the zero below covers a request of any
    // kind.
    m_app->server.clearRequests();
    QTest::mouseClick(page->saveButton()->button(), Qt::LeftButton);
    // Waiting for the refusal first makes sure the press has been handled before the requests are
    // counted.
    QTRY_VERIFY(snacks().contains(QStringLiteral("There is no open period.")));
    QCOMPARE(m_app->server.requests().size(), 0);
}

void TstFiscalPeriods::saveSendsTrimmedTexts_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("sent");
    QTest::newRow("blanks around") << " 1404 " << "1404";
    // Three blanks trim to nothing, and an empty expected text selects the refusal branch of the
    // test.
    QTest::newRow("blanks only") << "   " << "";
}

void TstFiscalPeriods::saveSendsTrimmedTexts()
{
    QFETCH(QString, typed);
    QFETCH(QString, sent);
    FinancialPeriodsPage *page = openPeriods();
    QVERIFY(page);
    // A date with a time part shows as its day, and goes back as it came.
    QCOMPARE(page->openDateField()->valueLabel()->text(), CalendarPrefs::displayApiDate(QStringLiteral("2025-03-21")));
    // The field already holds "2025" from the load; without clearing it the typed text would be
    // added to that name.
    page->nameField()->lineEdit()->clear();
    QTest::keyClicks(page->nameField()->lineEdit(), typed);
    QTest::mouseClick(page->saveButton()->button(), Qt::LeftButton);
    // A name that is empty after trimming must be refused in the page, so the case ends with the
    // message and a PUT count of 0.
    if (sent.isEmpty()) {
        QTRY_VERIFY(snacks().contains(QStringLiteral("This field is required")));
        QCOMPARE(m_app->server.count("PUT", api("/periods/2")), 0);
        return;
    }
    QTRY_COMPARE(m_app->server.count("PUT", api("/periods/2")), 1);
    // The PUT carries all three fields, not just the edited one. For the first row " 1404 " leaves
    // as "1404" beside both dates of the period. The GET route still answers with "2025", which is
    // how the reload is recognised below.
    QCOMPARE(m_app->server.requests("PUT", api("/periods/2")).last().json().toObject(),
             (QJsonObject{{"name", sent}, {"openDate", "2025-03-21T00:00:00Z"}, {"closeDate", "2025-12-30"}}));
    QTRY_VERIFY(snacks().contains(QStringLiteral("Fiscal period saved successfully.")));
    // The reload puts the server's name back.
    QTRY_COMPARE(page->nameField()->lineEdit()->text(), QStringLiteral("2025"));
}

void TstFiscalPeriods::hiddenSaveLeavesCancel()
{
    // Set before the page opens, so that it is built under these permissions. With this value for
    // update the Save button is expected to be hidden.
    getIt.get<PermissionService>()->permissions = QVariantMap{{"fiscalYear", QVariantMap{{"update", 2}}}};
    FinancialPeriodsPage *page = openPeriods();
    QVERIFY(page);
    QVERIFY(!page->saveButton()->isVisibleTo(page));
    page->nameField()->lineEdit()->clear();
    QTest::keyClicks(page->nameField()->lineEdit(), QStringLiteral("typed"));
    // Cancel works without the right to save: it brings back the loaded name "2025" in place of
    // "typed".
    QTest::mouseClick(page->cancelButton(), Qt::LeftButton);
    QCOMPARE(page->nameField()->lineEdit()->text(), QStringLiteral("2025"));
}

void TstFiscalPeriods::proposalFollowsTheCurrentName_data()
{
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("openDate");
    QTest::addColumn<QString>("closeDate");
    // A numeric name goes up by one: 2025 gives 2026, from 1 January to 30 December, not the 31st.
    QTest::newRow("2025") << "2025" << "2026" << "2026-01-01" << "2026-12-30";
    // A Jalali year: its 1 Farvardin and last day of Esfand, 29 or 30 days long.
    QTest::newRow("1404 (Jalali, 1405 not leap)") << "1404" << "1405" << "2026-03-21" << "2027-03-20";
    // 1403 has 366 days, so both ends fall on 20 March. In the row above, 1405 has 365 and runs
    // from 21 March to 20 March.
    QTest::newRow("1402 (Jalali, 1403 leap)") << "1402" << "1403" << "2024-03-20" << "2025-03-20";
    // A name that is not a plain number has no successor, so the name and both dates stay empty.
    QTest::newRow("FY2025") << "FY2025" << "" << "" << "";
}

void TstFiscalPeriods::proposalFollowsTheCurrentName()
{
    QFETCH(QString, current);
    QFETCH(QString, name);
    QFETCH(QString, openDate);
    QFETCH(QString, closeDate);
    // The periods have no dates here, so the proposed days can only be derived from the name of
    // the open period.
    m_app->server.setRoute("GET", kPeriods, FakeReply::json(QJsonArray{
        QJsonObject{{"id", 1}, {"name", "2024"}, {"status", 1}},
        QJsonObject{{"id", 2}, {"name", current}, {"status", 0}}}));
    NewFiscalYearPage *page = openYear();
    QVERIFY(page);
    QCOMPARE(page->nameField()->lineEdit()->text(), name);
    QCOMPARE(page->controller()->openDate(), openDate);
    QCOMPARE(page->controller()->closeDate(), closeDate);
    QVERIFY(page->currentPeriodBox()->text().contains(current));
}

void TstFiscalPeriods::typedNameSurvivesAReload()
{
    NewFiscalYearPage *page = openYear();
    QVERIFY(page);
    page->nameField()->lineEdit()->clear();
    QTest::keyClicks(page->nameField()->lineEdit(), QStringLiteral("Next"));
    // The open period is still 2025, so this reload has the proposal "2026" at hand again; it must
    // not replace what the user typed.
    TestApp::run(page->controller()->reload());
    QCOMPARE(page->nameField()->lineEdit()->text(), QStringLiteral("Next"));
}

void TstFiscalPeriods::closeReportsLockedLines_data()
{
    QTest::addColumn<QJsonValue>("answer");
    QTest::addColumn<QString>("message");
    const QString done = QStringLiteral("Current period closed and its vouchers locked.");
    // The count from the answer is added in brackets after the message.
    QTest::newRow("42") << QJsonValue(QJsonObject{{"lockedLines", 42}}) << done + " (42)";
    // An answer without lockedLines is still a success, and the message then has no number, not a
    // "(0)".
    QTest::newRow("none") << QJsonValue(QJsonObject{{"ok", true}}) << done;
}

void TstFiscalPeriods::closeReportsLockedLines()
{
    QFETCH(QJsonValue, answer);
    QFETCH(QString, message);
    m_app->server.setRoute("POST", api("/periods/close"), FakeReply::json(answer.toObject()));
    NewFiscalYearPage *page = openYear();
    QVERIFY(page);
    // Armed before the click, so the answer is ready when the question opens. The shared flag
    // turns true once the dialog has been answered.
    std::shared_ptr<bool> answered = sheet_test::answerConfirm(true);
    QTest::mouseClick(page->closeButton()->button(), Qt::LeftButton);
    QTRY_VERIFY(*answered);
    QTRY_VERIFY(snacks().contains(message));
    // The close request names no period: its body compares equal to an empty object.
    QCOMPARE(m_app->server.requests("POST", api("/periods/close")).last().json().toObject(), QJsonObject{});
    QCOMPARE(m_app->server.count("POST", api("/periods/close")), 1);
}

void TstFiscalPeriods::shiftNeedsAClosedAndAnOpenPeriod()
{
    // Status 2 is neither closed nor open. Period 2 is open, but there is no closed period to
    // carry from, so the shift is refused.
    m_app->server.setRoute("GET", kPeriods, FakeReply::json(rows(R"([{"id":1,"name":"A","status":2},{"id":2,"name":"B","status":0}])")));
    NewFiscalYearPage *page = openYear();
    QVERIFY(page);
    // After this only the press can add requests, and the refusal has to come before any is sent.
    m_app->server.clearRequests();
    QTest::mouseClick(page->shiftButton()->button(), Qt::LeftButton);
    QTRY_VERIFY(snacks().contains(QStringLiteral("Carry-forward requires one closed and one open period.")));
    QCOMPARE(m_app->server.requests().size(), 0);
}

void TstFiscalPeriods::shiftSendsTheIdsAndReportsAccounts()
{
    // Two closed periods stand before the open one, and the later of them, 2024, is the source.
    // Its id comes as the string "2" but has to go out as the number 2.
    m_app->server.setRoute("GET", kPeriods, FakeReply::json(rows(
        R"([{"id":1,"name":"2023","status":1},{"id":"2","name":"2024","status":1},{"id":3,"name":"2025","status":0}])")));
    // The answer here is an array with one object, so the count 7 has to be found inside its first
    // row.
    m_app->server.setRoute("POST", api("/periods/shift-balances"), FakeReply::json(rows(R"([{"accounts":7}])")));
    NewFiscalYearPage *page = openYear();
    QVERIFY(page);
    QString asked;
    // Queued before the click, so the dialog is found and confirmed even if the click does not
    // return until the question is answered. The texts of its labels are collected before the
    // confirmation closes it.
    QTimer::singleShot(0, [&asked] {
        if (ConfirmDialog *d = sheet_test::waitFor<ConfirmDialog>()) {
            for (QLabel *label : d->findChildren<QLabel *>())
                asked += label->text() + QLatin1Char('\n');
            QTest::mouseClick(d->confirmButton(), Qt::LeftButton);
        }
    });
    QTest::mouseClick(page->shiftButton()->button(), Qt::LeftButton);
    QTRY_VERIFY(snacks().contains(QStringLiteral("Account balances carried into the new period. (7)")));
    // The question has to name both periods, the source 2024 and the target 2025. The message
    // awaited above follows the confirmation, so the texts are complete by now.
    QVERIFY2(asked.contains(QStringLiteral("2024 \u2190 2025")), qPrintable(asked));
    QCOMPARE(m_app->server.requests("POST", api("/periods/shift-balances")).last().json().toObject(),
             (QJsonObject{{"fromPeriodId", 2}, {"toPeriodId", 3}}));
}

void TstFiscalPeriods::openWithoutNameIsRefused()
{
    NewFiscalYearPage *page = openYear();
    QVERIFY(page);
    // Deletes with a key as a user would: QLineEdit::clear() emits only textChanged, while a key
    // press emits textEdited too.
    page->nameField()->lineEdit()->selectAll();
    QTest::keyClick(page->nameField()->lineEdit(), Qt::Key_Backspace);
    QCOMPARE(page->controller()->nameField()->text(), QString());
    // The proposed dates are still there, so the missing name is the only reason left for the
    // refusal.
    QVERIFY(!page->controller()->openDate().isEmpty());
    QTest::mouseClick(page->openButton()->button(), Qt::LeftButton);
    QTRY_VERIFY(snacks().contains(QStringLiteral("This field is required")));
    QCOMPARE(m_app->server.count("POST", api("/periods/open")), 0);
}

void TstFiscalPeriods::declinedQuestionsLeaveFlagsDown()
{
    NewFiscalYearPage *page = openYear();
    QVERIFY(page);
    // The default list has a closed and an open period, so the shift passes its own guard and gets
    // as far as its question.
    for (CustomButton *button : {page->closeButton(), page->shiftButton()}) {
        std::shared_ptr<bool> answered = sheet_test::answerConfirm(false);
        QTest::mouseClick(button->button(), Qt::LeftButton);
        QTRY_VERIFY(*answered);
    }
    NewFiscalYearController *c = page->controller();
    // A declined question must end like a finished step. A flag left up would keep the page
    // looking busy with no request running.
    QTRY_VERIFY(!c->closing() && !c->opening() && !c->shifting());
    QCOMPARE(m_app->server.count("POST", api("/periods/close")), 0);
    QCOMPARE(m_app->server.count("POST", api("/periods/shift-balances")), 0);
}

void TstFiscalPeriods::twoPressesOpenOnePeriod()
{
    NewFiscalYearPage *page = openYear();
    QVERIFY(page);
    // The proposal makes the form complete, so nothing but the running request can stop the second
    // press.
    QCOMPARE(page->nameField()->lineEdit()->text(), QStringLiteral("2026"));
    // The server keeps back its answer to the POST, which holds the first press in flight for as
    // long as the test needs.
    FakeHold hold = m_app->server.hold("POST", api("/periods/open"));
    QTest::mouseClick(page->openButton()->button(), Qt::LeftButton);
    QTRY_COMPARE(hold.caught(), 1);
    QVERIFY(page->controller()->opening());
    QVERIFY(page->openButton()->isBusy());
    // The second press goes straight to the controller, past the busy button, so the controller's
    // own guard is tested. It has to finish without sending anything while the first answer is
    // still held.
    TestApp::run(page->controller()->openPeriod());
    hold.release();
    QTRY_VERIFY(snacks().contains(QStringLiteral("Fresh period started successfully.")));
    QCOMPARE(m_app->server.count("POST", api("/periods/open")), 1);
    QCOMPARE(m_app->server.requests("POST", api("/periods/open")).last().json().toObject(),
             (QJsonObject{{"name", "2026"}, {"openDate", "2026-01-01"}, {"closeDate", "2026-12-30"}}));
    QVERIFY(!page->controller()->opening());
}

// Close 2025, open 2026 and carry 2025's balances into it, as a server that
// keeps its periods would answer.
void TstFiscalPeriods::fullYearEnd()
{
    // Shared with the handler, so a change made by one POST is seen by the next GET, and the list
    // lives as long as the handler does.
    auto periods = std::make_shared<QJsonArray>(rows(R"([
      {"id":1,"name":"2024","openDate":"2024-01-01","closeDate":"2024-12-30","status":1},
      {"id":2,"name":"2025","openDate":"2025-01-01","closeDate":"2025-12-30","status":0}])"));
    m_app->server.setHandler([periods](const RecordedRequest &request) -> std::optional<FakeReply> {
        if (request.method == "GET" && request.path == api("/periods"))
            return FakeReply::json(*periods);
        if (request.method != "POST")
            return std::nullopt;
        if (request.path == api("/periods/close")) {
            for (qsizetype i = 0; i < periods->size(); ++i) {
                // at() gives a copy, so the changed object has to be put back with replace(). Here
                // only period 2 has status 0 and becomes 1.
                QJsonObject period = periods->at(i).toObject();
                if (period.value("status").toInt() == 0) {
                    period["status"] = 1;
                    periods->replace(i, period);
                }
            }
            return FakeReply::json(QJsonObject{{"lockedLines", 12}});
        }
        if (request.path == api("/periods/open")) {
            // The new period is the posted body plus an id and the open status. Appending it keeps
            // the list in order and makes it the last entry, which the shift branch relies on.
            QJsonObject period = request.json().toObject();
            period["id"] = 3;
            period["status"] = 0;
            periods->append(period);
            return FakeReply::json(QJsonObject{});
        }
        if (request.path == api("/periods/shift-balances")) {
            // The target is the last period, the one added by open. The flag set here reaches the
            // page only through a new GET.
            QJsonObject target = periods->last().toObject();
            target["balanceShifted"] = true;
            periods->replace(periods->size() - 1, target);
            return FakeReply::json(QJsonObject{{"accounts", 9}});
        }
        return std::nullopt;
    });
    NewFiscalYearPage *page = openYear();
    QVERIFY(page);
    NewFiscalYearController *c = page->controller();
    QVERIFY(page->currentPeriodBox()->text().contains(QStringLiteral("2025")));

    // Step 1: the close empties the fields; with no open period left, nothing is proposed.
    std::shared_ptr<bool> answered = sheet_test::answerConfirm(true);
    QTest::mouseClick(page->closeButton()->button(), Qt::LeftButton);
    QTRY_VERIFY(*answered);
    QTRY_VERIFY(snacks().contains(QStringLiteral("Current period closed and its vouchers locked. (12)")));
    // The message may come before the reload has ended, so the fields are checked only once
    // loading is over and no period is current.
    QTRY_VERIFY(!c->loading() && !c->currentPeriod());
    QCOMPARE(sheet_test::shownText(page->currentPeriodBox()->text()), QStringLiteral("\u2014"));
    QCOMPARE(page->nameField()->lineEdit()->text(), QString());
    QVERIFY(c->openDate().isEmpty() && c->closeDate().isEmpty());

    // Step 2: the administrator types the name and picks both days.
    QTest::keyClicks(page->nameField()->lineEdit(), QStringLiteral("2026"));
    QVERIFY(sheet_test::pickDate(page->openDateField(), QDate(2026, 1, 1)));
    QVERIFY(sheet_test::pickDate(page->closeDateField(), QDate(2026, 12, 30)));
    QTest::mouseClick(page->openButton()->button(), Qt::LeftButton);
    QTRY_VERIFY(snacks().contains(QStringLiteral("Fresh period started successfully.")));
    QCOMPARE(m_app->server.requests("POST", api("/periods/open")).last().json().toObject(),
             (QJsonObject{{"name", "2026"}, {"openDate", "2026-01-01"}, {"closeDate", "2026-12-30"}}));
    // The reload has found period 3 with status 0, so 2026 is now the open period; the shift needs
    // it as its target.
    QTRY_VERIFY(page->currentPeriodBox()->text().contains(QStringLiteral("2026")));

    // Step 3: the balances of 2025, the last closed, go into 2026.
    answered = sheet_test::answerConfirm(true);
    QTest::mouseClick(page->shiftButton()->button(), Qt::LeftButton);
    QTRY_VERIFY(*answered);
    QTRY_VERIFY(snacks().contains(QStringLiteral("Account balances carried into the new period. (9)")));
    // Periods 1 and 2 are both closed now. The later one is the source, so 2 goes to 3.
    QCOMPARE(m_app->server.requests("POST", api("/periods/shift-balances")).last().json().toObject(),
             (QJsonObject{{"fromPeriodId", 2}, {"toPeriodId", 3}}));
    QTRY_VERIFY(!c->loading() && c->periods().size() == 3);
    // Only the handler sets this flag, so seeing it in the controller proves that the list was
    // read again after the shift.
    QTRY_VERIFY(systemBool(c->periods().last().value(QStringLiteral("balanceShifted"))));
    // Counted over the whole run: each step was sent once, and no reload or later step repeated an
    // earlier one.
    QCOMPARE(m_app->server.count("POST", api("/periods/close")), 1);
    QCOMPARE(m_app->server.count("POST", api("/periods/open")), 1);
    QCOMPARE(m_app->server.count("POST", api("/periods/shift-balances")), 1);
}

// The moc file has to be included below because the Q_OBJECT class is defined in this .cpp and not
// in a header.
QTEST_MAIN(TstFiscalPeriods)
#include "tst_fiscal_periods.moc"
