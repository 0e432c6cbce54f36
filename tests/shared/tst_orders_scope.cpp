/*
 * Checks two lookups, a permission question, a time field and a lock button against an application
 * whose server is faked. A lookup test puts the raw body of its data row on a route, runs the
 * loading coroutine to its end and compares the id and name pairs it gave. The time field tests
 * need an order of calls: the picker's answer is arranged first, and the field is asked to open it
 * after that. One application object serves the whole run, so its state is put back before each
 * test.
 */
#include "app_language.h"
#include "core/container/get_it.h"
#include "core/permissions/permission_service.h"
#include "l10n/app_localizations.h"
#include "lookup_pairs.h"
#include "presentation/shared/orders/orders_scope.h"
#include "presentation/shared/transfers/tf_lock_button.h"
#include "presentation/shared/transfers/tf_time_field.h"
#include "presentation/widgets/fields/flag_controller.h"
#include "dialog_answer.h"
#include "test_app.h"

#include <QApplication>
#include <QDialog>
#include <QJsonObject>
#include <QLabel>
#include <QTest>
#include <QTimeEdit>
#include <QTimer>

#include <memory>

namespace {
using Items = LookupPairs;


// Sets the open time picker to time and confirms it, or cancels it.
void answerPicker(QTime time, bool confirm, QTime *seenStart = nullptr)
{
    // This arranges the answer for later, so callers use it before they open the picker. seenStart
    // is copied as a plain pointer: the QTime behind it has to live until the picker is answered.
    // The second lambda picks the dialog by object name, so another QDialog is not answered by
    // mistake.
    dialog_answer::whenShown<QDialog>(
        [=](QDialog *dialog) {
            auto *edit = dialog->findChild<QTimeEdit *>(QStringLiteral("timePickerEdit"));
            if (seenStart)
                *seenStart = edit->time();
            edit->setTime(time);
            confirm ? dialog->accept() : dialog->reject();
        },
        [](QDialog *dialog) { return dialog->objectName() == QStringLiteral("timePickerDialog"); });
}
} // namespace

Q_DECLARE_METATYPE(FakeReply)

class TstOrdersScope : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();

    void paySteps_data();
    void paySteps();
    void users_data();
    void users();
    void failuresGiveEmptyLists_data();
    void failuresGiveEmptyLists();
    void canViewDocument_data();
    void canViewDocument();

    void timeFieldStart_data();
    void timeFieldStart();
    void timeFieldReportsZeroSeconds();
    void timeFieldCancelAndDisabled();
    void lockButtonFlips();

private:
    std::unique_ptr<TestApp> app;
};

void TstOrdersScope::initTestCase()
{
    // English numbers and texts, as the program sets them, whatever the machine's locale.
    app_language::use(QStringLiteral("en"));
    app = std::make_unique<TestApp>();
}

void TstOrdersScope::init()
{
    // Tests count requests and set their own routes, so what the row before left behind has to go.
    // The "no entry" row of canViewDocument() likewise relies on finding no permissions.
    app->server.reset();
    app->signIn();
    getIt.get<PermissionService>()->clear();
}

void TstOrdersScope::paySteps_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<Items>("expected");
    QTest::newRow("name and remark") << QByteArray(R"([{"id":3,"name":"Review","remark":"Manager"},{"id":4,"name":" Paid "}])")
                                     << Items{{3, "Review · Manager"}, {4, "Paid"}};
    // The separator depends on the remark alone: a blank remark leaves just the name, here empty,
    // while a remark without a name keeps the separator in front, " · only". The list under "data"
    // and the id sent as text must be read too.
    QTest::newRow("blank remark, no name") << QByteArray(R"({"data":[{"id":"5","remark":"  "},{"id":6,"remark":"only"}]})")
                                           << Items{{5, ""}, {6, " · only"}};
    // The ids 0, "x" and the missing one drop their rows; 7.9 is cut to 7 and its row stays.
    QTest::newRow("ids 0 and unreadable dropped")
        << QByteArray(R"([{"id":0,"name":"a"},{"id":"x","name":"b"},{"name":"c"},{"id":7.9,"name":"d"}])")
        << Items{{7, "d"}};
}

void TstOrdersScope::paySteps()
{
    QFETCH(QByteArray, body);
    QFETCH(Items, expected);
    app->server.setRoute("GET", QStringLiteral("/api/v1/pay-requests/steps/list"), FakeReply::raw(body, 200, "application/json"));
    QCOMPARE(lookupPairs(TestApp::run(OrdersScope::loadPaySteps())), expected);
    const auto sent = app->server.requests("GET", QStringLiteral("/api/v1/pay-requests/steps/list"));
    QCOMPARE(sent.size(), 1);
    QVERIFY(sent.first().query.isEmpty());
}

void TstOrdersScope::users_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<Items>("expected");
    QTest::newRow("userid and login name") << QByteArray(R"([{"userid":9,"loginname":"teller"}])") << Items{{9, "teller"}};
    QTest::newRow("null id falls back to userid") << QByteArray(R"([{"id":null,"userid":"11","fullName":"Sara"}])")
                                                  << Items{{11, "Sara"}};
    QTest::newRow("id wins, name order")
        << QByteArray(R"([{"id":2,"userid":3,"user_name":"u","fullname":"f","name":"n"}])") << Items{{2, "u"}};
    QTest::newRow("no name") << QByteArray(R"([{"id":4,"fullName":"  "}])") << Items{{4, "—"}};
    // Unlike the null id above, 0 is a value, so userid 5 is not tried and the row is dropped.
    QTest::newRow("id 0 dropped") << QByteArray(R"([{"id":0,"userid":5,"name":"z"}])") << Items{};
}

void TstOrdersScope::users()
{
    QFETCH(QByteArray, body);
    QFETCH(Items, expected);
    app->server.setRoute("GET", QStringLiteral("/api/v1/branches/users"), FakeReply::raw(body, 200, "application/json"));
    QCOMPARE(lookupPairs(TestApp::run(OrdersScope::loadUsers())), expected);
    QCOMPARE(app->server.count("GET", QStringLiteral("/api/v1/branches/users")), 1);
}

void TstOrdersScope::failuresGiveEmptyLists_data()
{
    QTest::addColumn<FakeReply>("reply");
    QTest::newRow("server error") << FakeReply::json(QJsonObject{{"message", "boom"}}, 500);
    QTest::newRow("forbidden") << FakeReply::json(QJsonObject{{"message", "no"}}, 403);
    QTest::newRow("dropped") << FakeReply::dropConnection();
}

void TstOrdersScope::failuresGiveEmptyLists()
{
    QFETCH(FakeReply, reply);
    app->server.setRoute("GET", QStringLiteral("/api/v1/pay-requests/steps/list"), reply);
    app->server.setRoute("GET", QStringLiteral("/api/v1/branches/users"), reply);
    QVERIFY(TestApp::run(OrdersScope::loadPaySteps()).isEmpty());
    QVERIFY(TestApp::run(OrdersScope::loadUsers()).isEmpty());
}

void TstOrdersScope::canViewDocument_data()
{
    QTest::addColumn<QVariant>("level");
    QTest::addColumn<bool>("expected");
    QTest::newRow("no entry") << QVariant() << true;
    QTest::newRow("allowed") << QVariant(0) << true;
    QTest::newRow("disabled") << QVariant(1) << false;
    QTest::newRow("hidden") << QVariant(2) << false;
}

void TstOrdersScope::canViewDocument()
{
    QFETCH(QVariant, level);
    QFETCH(bool, expected);
    if (level.isValid())
        getIt.get<PermissionService>()->permissions =
            QVariantMap{{"listOfPaymentOrders", QVariantMap{{"viewDocument", level}}}};
    QCOMPARE(OrdersScope::can(QStringLiteral("listOfPaymentOrders")), expected);
    // No row gives the receive orders an entry, so they stay viewable while the payment orders are
    // at level 1 or 2. This catches a check that ignores which area it was asked about.
    QVERIFY(OrdersScope::can(QStringLiteral("listOfReceiveOrders")));
}

void TstOrdersScope::timeFieldStart_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QTime>("expected"); // invalid: the current time
    QTest::newRow("full time") << "14:35:10" << QTime(14, 35);
    QTest::newRow("hour and minute") << "09:05" << QTime(9, 5);
    QTest::newRow("empty") << "" << QTime();
    QTest::newRow("one part") << "1435" << QTime();
    // The parts are there but hold no numbers. Each reads as 0, which gives midnight and not the
    // current time.
    QTest::newRow("unreadable parts") << "ab:cd:00" << QTime(0, 0);
}

void TstOrdersScope::timeFieldStart()
{
    QFETCH(QString, value);
    QFETCH(QTime, expected);
    // A fixed time stands in for the clock. No row expects 10:20 from its text, so a wrong
    // fallback cannot pass by chance.
    const QTime now(10, 20);
    QCOMPARE(TfTimeField::initialTimeOf(value, now), expected.isValid() ? expected : now);
    TfTimeField field(QStringLiteral("Time"), value, {});
    // The label shows the value as it came, not the time read from it: "ab:cd:00" stays as it is.
    // An empty value becomes a dash and sets the "empty" property.
    QCOMPARE(field.valueLabel()->text(), value.isEmpty() ? QStringLiteral("—") : value);
    QCOMPARE(field.valueLabel()->property("empty").toBool(), value.isEmpty());
}

void TstOrdersScope::timeFieldReportsZeroSeconds()
{
    QStringList reported;
    TfTimeField field(QStringLiteral("Time"), QStringLiteral("14:35:10"),
                      [&reported](const QString &t) { reported << t; });
    field.show();
    QTime seen;
    // The value ends in 10 seconds, yet the picker opens at 14:35 sharp, and confirming that same
    // minute reports "14:35:00".
    answerPicker(QTime(14, 35), true, &seen);
    QTest::mouseClick(field.box(), Qt::LeftButton);
    QTRY_COMPARE(reported, QStringList{QStringLiteral("14:35:00")});
    QCOMPARE(seen, QTime(14, 35));

    answerPicker(QTime(7, 4), true);
    TestApp::run(field.pick());
    QCOMPARE(reported.last(), QStringLiteral("07:04:00"));
}

void TstOrdersScope::timeFieldCancelAndDisabled()
{
    QStringList reported;
    TfTimeField field(QStringLiteral("Time"), QString(), [&reported](const QString &t) { reported << t; });
    field.show();
    answerPicker(QTime(8, 0), false);
    TestApp::run(field.pick());
    QVERIFY(reported.isEmpty());

    TfTimeField off(QStringLiteral("Time"), QStringLiteral("08:00:00"), [&reported](const QString &t) { reported << t; },
                    false);
    off.show();
    QTest::mouseClick(off.box(), Qt::LeftButton);
    QVERIFY(eventBarrier());
    // A closed picker may still be among the top-level widgets, hidden, so one with this name
    // counts only while it is visible. The search comes after the barrier, not straight after the
    // click, because a dialog may show on a later turn of the event loop.
    for (QWidget *w : QApplication::topLevelWidgets())
        QVERIFY(w->objectName() != QStringLiteral("timePickerDialog") || !w->isVisible());
    QVERIFY(reported.isEmpty());
}

void TstOrdersScope::lockButtonFlips()
{
    const AppLocalizations &loc = AppLocalizations::of();
    // The button is given a pointer to the flag, so the flag is declared first and is destroyed
    // after it.
    FlagController locked(true);
    TfLockButton button(loc, &locked);
    // The tool tip names what a click would do, not the present state: while the flag is true it
    // offers to unlock.
    QCOMPARE(button.toolTip(), loc.tfUnlockField());
    QTest::mouseClick(&button, Qt::LeftButton);
    QCOMPARE(locked.value(), false);
    QCOMPARE(button.toolTip(), loc.tfLockField());
    QTest::mouseClick(&button, Qt::LeftButton);
    QCOMPARE(locked.value(), true);
    locked.setValue(false); // the form may change it too
    QCOMPARE(button.toolTip(), loc.tfLockField());
}

QTEST_MAIN(TstOrdersScope)
#include "tst_orders_scope.moc"
