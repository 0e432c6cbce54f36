/*
 * Checks a list model that loads its rows through a fetch coroutine, along with the widgets that
 * draw from it. Requests start at a model's load, go through the signed-in app's repository to a
 * fake HTTP server, and come back as an answer that sets the model's rows, state and error. Loads
 * are started without being waited for, so the tests look at the loading state first and then let
 * the event loop run until a spy or a counter shows that the reply was handled. The tests about
 * row changes skip the network and hand rows straight to the model, comparing what it signals and
 * which widgets survive.
 */
#include "core/async/async_bell.h"
#include "core/container/get_it.h"
#include "core/error_hooks.h"
#include "domain/repository/system_repository.h"
#include "presentation/widgets/list/model_rows_column.h"
#include "presentation/widgets/list/record_list_area.h"
#include "presentation/widgets/list/server_list_model.h"
#include "test_app.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QListView>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {
// The fetch asks the repository for the first path, while the fake server is routed and counted
// under the second. Both must keep naming the same endpoint, or the routed replies are never
// served.
const QString kPath = QStringLiteral("/things");
const QString kApiPath = QStringLiteral("/api/v1/things");

QStringList namesOf(const QList<QVariantMap> &rows)
{
    QStringList names;
    for (const QVariantMap &row : rows)
        names << row.value(QStringLiteral("name")).toString();
    return names;
}

QList<QVariantMap> rowsNamed(const QStringList &names)
{
    QList<QVariantMap> rows;
    for (const QString &name : names)
        rows << QVariantMap{{QStringLiteral("name"), name}};
    return rows;
}

RecordCard titled(const QVariantMap &row)
{
    RecordCard shown;
    shown.title = row.value(QStringLiteral("name")).toString();
    return shown;
}

// A fetch over the real HTTP stack: GET /things with the query "q" the test
// holds, ringing done once its reply is in.
ServerListModel::Fetch thingsFetch(std::shared_ptr<QString> q, AsyncBell *done = nullptr)
{
    return [q, done]() -> QCoro::Task<ListAnswer> {
        const std::shared_ptr<SystemRepository> repository = getIt.get<SystemRepository>();
        // The query text is copied here, before the first suspension, so changing the shared
        // string after a load has started affects later fetches only.
        const QVariantMap query{{QStringLiteral("q"), *q}};
        ApiResult<QVariant> result = co_await repository->get(kPath, query);
        // The bell rings before the answer is handed back, so a ring means that the reply is in,
        // not that the model has dealt with it. It is a raw pointer and has to outlive the fetch.
        if (done)
            done->ring();
        // The parser holds its own share of the repository, so the repository stays alive for as
        // long as the parser can be called.
        co_return ServerListModel::answerOf(std::move(result),
                                            [repository](QVariant body) { return repository->asMapList(std::move(body)); });
    };
}

// Runs a load nobody waits for and counts it when it ends, dropped or not.
void startCounted(QCoro::Task<void> load, std::shared_ptr<int> finished)
{
    // The task and the counter are passed as parameters, not captured: parameters are moved into
    // the coroutine's frame, while captures would die with this temporary lambda at the end of the
    // statement, before the task resumes.
    fireAndForget([](QCoro::Task<void> task, std::shared_ptr<int> count) -> QCoro::Task<void> {
        co_await std::move(task);
        ++*count;
    }(std::move(load), std::move(finished)));
}
} // namespace

// Qt Test calls init and cleanup around every data row as well as every test function, so server
// routes and request counts never carry over from one row to the next.
class TstServerListModel : public QObject
{
    Q_OBJECT
private slots:
    // Done once before any test, as the states test reads State values back out of the QVariants
    // that a spy and the data table hold.
    void initTestCase() { qRegisterMetaType<ServerListModel::State>(); }
    void init()
    {
        app = std::make_unique<TestApp>();
        app->signIn();
    }
    void cleanup() { app.reset(); }

    void states_data();
    void states();
    void laterAnswerWins_data();
    void laterAnswerWins();
    void modelGoneWhileFetching();
    void rowsTellOnlyWhatChanged_data();
    void rowsTellOnlyWhatChanged();
    void rowWidgetsFollowTheModel();

private:
    std::unique_ptr<TestApp> app;
};

void TstServerListModel::states_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<int>("status");
    QTest::addColumn<ServerListModel::State>("state");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QString>("page"); // what the sheet list shows
    using S = ServerListModel::State;
    QTest::newRow("rows") << QByteArray(R"([{"name":"a"},{"name":"b"}])") << 200 << S::rows
                          << QStringList{"a", "b"} << "" << "sheetRows";
    // The rows may also come inside an object under "data"; the model must end up with the same
    // kind of list as for a bare array.
    QTest::newRow("wrapped rows") << QByteArray(R"({"data":[{"name":"c"}]})") << 200 << S::rows
                                  << QStringList{"c"} << "" << "sheetRows";
    QTest::newRow("empty") << QByteArray("[]") << 200 << S::empty << QStringList{} << "" << "sheetEmpty";
    QTest::newRow("error with its message") << QByteArray(R"({"message":"Not allowed"})") << 403 << S::error
                                            << QStringList{} << "Not allowed" << "sheetError";
    // A message of nothing but spaces counts as no message, so the error text is the fallback
    // given to the model's constructor.
    QTest::newRow("blank message takes the owner's fallback")
        << QByteArray(R"({"message":"  "})") << 500 << S::error << QStringList{} << "Owner's fallback" << "sheetError";
}

void TstServerListModel::states()
{
    QFETCH(QByteArray, reply);
    QFETCH(int, status);
    QFETCH(ServerListModel::State, state);
    QFETCH(QStringList, names);
    QFETCH(QString, error);
    QFETCH(QString, page);
    app->server.setRoute("GET", kApiPath, FakeReply::raw(reply, status, "application/json"));
    ServerListModel model(thingsFetch(std::make_shared<QString>(QStringLiteral("x"))),
                          QStringLiteral("Owner's fallback"));
    // Rows held from before stay until the answer replaces them.
    model.showRows(rowsNamed({QStringLiteral("held")}));
    RecordListArea area(&model, titled, QStringLiteral("Nothing"));
    // Both spies are made after the held row is shown, so they record only what the load itself
    // signals.
    QSignalSpy states(&model, &ServerListModel::stateChanged);
    QSignalSpy answered(&model, &ServerListModel::answered);

    // The load runs at once up to its first wait, so the loading checks below hold without the
    // event loop having turned.
    startCounted(model.load(), std::make_shared<int>());
    QCOMPARE(model.state(), ServerListModel::State::loading);
    QVERIFY(model.loading());
    QVERIFY(area.isShowingLoading());
    QCOMPARE(namesOf(model.rows()), QStringList{"held"});

    QVERIFY(answered.wait());
    QCOMPARE(model.state(), state);
    QCOMPARE(states.last().first().value<ServerListModel::State>(), state);
    // For the empty and error replies the expected list is empty, so this also proves that the
    // held row does not outlive a failed load.
    QCOMPARE(namesOf(model.rows()), names);
    QCOMPARE(model.error(), error);
    QCOMPARE(area.currentWidget()->objectName(), page);
    QCOMPARE(area.cards()->rowCount(), names.size());
    if (!error.isEmpty())
        QCOMPARE(area.errorLabel()->text(), error);
    QCOMPARE(app->server.count("GET", kApiPath), 1);
}

void TstServerListModel::laterAnswerWins_data()
{
    QTest::addColumn<bool>("byLoad"); // else the owner hands rows over
    QTest::addColumn<QStringList>("names");
    QTest::newRow("a newer load") << true << QStringList{"new"};
    QTest::newRow("rows handed over") << false << QStringList{"handed"};
}

void TstServerListModel::laterAnswerWins()
{
    QFETCH(bool, byLoad);
    QFETCH(QStringList, names);
    // The first search answers late, the second at once.
    app->server.setHandler([](const RecordedRequest &r) -> std::optional<FakeReply> {
        const QString q = r.query.queryItemValue(QStringLiteral("q"));
        FakeReply reply = FakeReply::json(QJsonArray{QJsonObject{{"name", q}}});
        // Only the "old" search is held back, by 300 ms, so the reply to the second request
        // overtakes the reply to the first.
        return q == QLatin1String("old") ? reply.after(300) : reply;
    });
    auto q = std::make_shared<QString>(QStringLiteral("old"));
    AsyncBell replies;
    ServerListModel model(thingsFetch(q, &replies), QStringLiteral("Error"));
    QSignalSpy answered(&model, &ServerListModel::answered);
    QSignalSpy replied(&replies, &AsyncBell::rung);
    auto finished = std::make_shared<int>(0);

    startCounted(model.load(), finished);
    *q = QStringLiteral("new");
    if (byLoad) {
        startCounted(model.load(), finished);
        QVERIFY(answered.wait());
    } else {
        // Handing rows over ends the loading state immediately, although the first request is
        // still on its way.
        model.showRows(rowsNamed({QStringLiteral("handed")}));
        QVERIFY(!model.loading());
    }
    QCOMPARE(namesOf(model.rows()), names);

    // The old reply comes in and is dropped.
    const int expectedReplies = byLoad ? 2 : 1;
    // A ring may already have arrived while waiting for the answer, so the count is checked before
    // each wait; waiting first could time out on a ring that has already happened.
    while (replied.size() < expectedReplies)
        QVERIFY(replied.wait());
    // Polled because a load finishes after its bell has rung. Dropped loads must finish too: two
    // in the newer-load case, one when rows are handed over.
    QTRY_COMPARE(*finished, expectedReplies);
    QCOMPARE(namesOf(model.rows()), names);
    // A dropped reply does not signal answered. Two loads therefore give one signal, and one load
    // overtaken by handed-over rows gives none.
    QCOMPARE(answered.size(), byLoad ? 1 : 0);
    QCOMPARE(model.state(), ServerListModel::State::rows);
}

void TstServerListModel::modelGoneWhileFetching()
{
    app->server.setRoute("GET", kApiPath, FakeReply::json(QJsonArray{QJsonObject{{"name", "late"}}}).after(100));
    AsyncBell replies;
    QSignalSpy replied(&replies, &AsyncBell::rung);
    // Created on the heap without a parent, since the test deletes it while the request is
    // pending.
    auto *model = new ServerListModel(thingsFetch(std::make_shared<QString>(), &replies), QStringLiteral("Error"));
    // A view that outlives its model.
    RecordListArea area(model, titled, QStringLiteral("Nothing"));
    auto finished = std::make_shared<int>(0);
    startCounted(model->load(), finished);
    QVERIFY(area.isShowingLoading());

    // No event loop has run since the load began, so the delayed reply cannot have been handled
    // yet. The load must still run to its end afterwards without touching the deleted model.
    delete model;
    QVERIFY(!area.source());
    QVERIFY(replied.wait());
    QTRY_COMPARE(*finished, 1);
    QCOMPARE(area.cards()->rowCount(), 0);
}

void TstServerListModel::rowsTellOnlyWhatChanged_data()
{
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<QList<int>>("changed"); // rows reported changed
    QTest::addColumn<int>("inserted");
    QTest::addColumn<int>("removed");
    QTest::newRow("same rows") << QStringList{"a", "b"} << QStringList{"a", "b"} << QList<int>{} << 0 << 0;
    QTest::newRow("one row changed") << QStringList{"a", "b", "c"} << QStringList{"a", "x", "c"} << QList<int>{1}
                                     << 0 << 0;
    QTest::newRow("rows added at the end") << QStringList{"a"} << QStringList{"a", "b", "c"} << QList<int>{} << 2
                                           << 0;
    // Rows are compared by position: "z" replaces "a" in row 0, which is one change, and rows 1
    // and 2 are removed.
    QTest::newRow("rows gone and one changed") << QStringList{"a", "b", "c"} << QStringList{"z"} << QList<int>{0}
                                               << 0 << 2;
    QTest::newRow("all new") << QStringList{} << QStringList{"a"} << QList<int>{} << 1 << 0;
}

void TstServerListModel::rowsTellOnlyWhatChanged()
{
    QFETCH(QStringList, before);
    QFETCH(QStringList, after);
    QFETCH(QList<int>, changed);
    QFETCH(int, inserted);
    QFETCH(int, removed);
    ServerListModel model;
    model.showRows(rowsNamed(before));
    // The spies start after the first showRows, so filling the model with the "before" rows is not
    // counted.
    QSignalSpy dataChanged(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy rowsInserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy rowsRemoved(&model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    model.showRows(rowsNamed(after));

    QList<int> reported;
    for (const QList<QVariant> &call : dataChanged) {
        // A dataChanged signal covers an inclusive range from its first index to its second, so it
        // is spread into single rows. The check then holds whether neighbouring rows are reported
        // together or one by one, as long as they come in ascending order.
        for (int row = call.at(0).toModelIndex().row(); row <= call.at(1).toModelIndex().row(); ++row)
            reported << row;
    }
    QCOMPARE(reported, changed);
    // The signal's arguments are parent, first and last, with last included, hence the + 1: going
    // from one row to three inserts rows 1 to 2, and 2 - 1 + 1 gives 2.
    int added = 0;
    for (const QList<QVariant> &call : rowsInserted)
        added += call.at(2).toInt() - call.at(1).toInt() + 1;
    int gone = 0;
    for (const QList<QVariant> &call : rowsRemoved)
        gone += call.at(2).toInt() - call.at(1).toInt() + 1;
    QCOMPARE(added, inserted);
    QCOMPARE(gone, removed);
    // A reset would make views rebuild everything and lose track of which rows stayed, so none is
    // allowed even when all the rows are new.
    QCOMPARE(reset.size(), 0);
    QCOMPARE(namesOf(model.rows()), after);
    QCOMPARE(model.state(), after.isEmpty() ? ServerListModel::State::empty : ServerListModel::State::rows);
}

void TstServerListModel::rowWidgetsFollowTheModel()
{
    ServerListModel model;
    int made = 0;
    ModelRowsColumn column(
        &model,
        [&](const QModelIndex &index) -> QWidget * {
            ++made;
            return new QLabel(index.data(ServerListModel::RowRole).toMap().value("name").toString());
        },
        [](QWidget *w, const QModelIndex &index) {
            // The cast holds because the builder above makes nothing but QLabels.
            static_cast<QLabel *>(w)->setText(index.data(ServerListModel::RowRole).toMap().value("name").toString());
        });
    const auto texts = [&column] {
        QStringList out;
        for (QWidget *w : column.rowWidgets())
            out << static_cast<QLabel *>(w)->text();
        return out;
    };
    model.showRows(rowsNamed({"a", "b"}));
    QCOMPARE(texts(), (QStringList{"a", "b"}));
    QWidget *first = column.rowWidget(0);
    QWidget *second = column.rowWidget(1);

    // A changed row keeps its widget; an added one gets a new widget.
    model.showRows(rowsNamed({"a", "x", "c"}));
    QCOMPARE(texts(), (QStringList{"a", "x", "c"}));
    QCOMPARE(column.rowWidget(0), first);
    QCOMPARE(column.rowWidget(1), second);
    // Two widgets for "a" and "b", then one for "c". Rebuilding the changed row instead of
    // updating it would make this 4.
    QCOMPARE(made, 3);
    QCOMPARE(column.rowOf(second), 1);

    // A removed row's widget leaves the column at once and is deleted later.
    QPointer<QWidget> third = column.rowWidget(2);
    model.showRows(rowsNamed({"a"}));
    QCOMPARE(column.count(), 1);
    QVERIFY(third && third->parentWidget() != &column);
    // Deferred deletes normally wait for the event loop, so they are delivered by hand here; the
    // QPointer then turns null, which proves the widget was really destroyed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!third);

    model.showRows({});
    QVERIFY(column.isHidden());
}

// Widgets need a full QApplication, which this main creates. The test class is declared in a
// source file, so its generated moc code has to be included below it.
QTEST_MAIN(TstServerListModel)
#include "tst_server_list_model.moc"
