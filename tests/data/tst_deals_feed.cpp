/*
 * Runs the deals use cases against a fake HTTP server and checks both the request that goes out
 * and the DealsData that comes back. A test replaces the route set up by init, makes the call
 * through page(), mapped() or the by-id use case, then compares the result or the recorded
 * request. The route has to be in place before the call, because the reply is fetched while the
 * call runs.
 */
#include "data/data_source/deals/deals_remote_data_source_impl.h"
#include "domain/usecase/deals/deals_usecases.h"

#include "test_app.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {
const QString kDaily = QStringLiteral("/api/v1/sale-buys/search/daily-transactions");

// Ids run from 1 to count, so an id is also the row's position and a page can be checked by its
// ids alone.
QByteArray rowsOf(int count)
{
    QJsonArray rows;
    for (int i = 1; i <= count; ++i)
        rows.append(QJsonObject{{"id", i}, {"tradeType", 1}, {"amount", 10}, {"rate", 100}});
    return QJsonDocument(rows).toJson(QJsonDocument::Compact);
}
} // namespace

// Qt Test runs init and cleanup around each data row, but calls the _data functions before init,
// when m_app is still null. Those functions may therefore only build tables.
class TestDealsFeed : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TestApp> m_app;

    // Blocks until the use case's task has finished. Only page and search are set here, so the
    // dates and branch seen in the request body come from the clock and the session.
    ApiResult<DealsResponse> page(int number, const QString &search = {})
    {
        DealRequest request;
        request.page = number;
        request.search = search;
        return TestApp::run(getIt.get<FetchDealsUseCase>()->call(request));
    }

    // The one deal of a reply holding one row, written as JSON text so that
    // 1500 and 1500.0 stay apart.
    QVariantMap mapped(const QByteArray &row)
    {
        m_app->server.setRoute("POST", kDaily, FakeReply::raw("[" + row + "]", 200, "application/json"));
        const ApiResult<DealsResponse> result = page(1);
        // An empty map stands for a failed call or a row count other than one, and callers must
        // check for it before they compare keys.
        if (result.isFailure() || result.value().data.size() != 1)
            return {};
        return result.value().data.first().toJson();
    }

private slots:
    void init()
    {
        m_app = std::make_unique<TestApp>();
        m_app->signIn();
        // The clock can be set only on the concrete class, hence the cast. If it fails, QVERIFY
        // ends init and Qt Test skips the test body.
        auto source = std::dynamic_pointer_cast<DealsRemoteDataSourceImpl>(getIt.get<DealsRemoteDataSource>());
        QVERIFY(source);
        // A fixed day keeps the expected dates constant: the window runs from 30 days earlier,
        // 2024-05-16, to 2024-06-15.
        source->setClock([] { return QDateTime(QDate(2024, 6, 15), QTime(9, 30)); });
        // The default reply is an empty list, so tests that look only at the request still get a
        // success.
        m_app->server.setRoute("POST", kDaily, FakeReply::json(QJsonArray{}));
    }
    // Without this reset, the assignment in init would build the new TestApp while the old one was
    // still alive.
    void cleanup() { m_app.reset(); }

    void bodyCarriesWindowBranchAndSearch_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QJsonValue>("remark");
        QTest::newRow("between blanks") << u" ali "_s << QJsonValue(u"ali"_s);
        // QJsonObject::value gives Undefined for an absent key, so this row demands that remark be
        // left out, not sent as empty text or null.
        QTest::newRow("blank") << u"   "_s << QJsonValue(QJsonValue::Undefined);
    }
    void bodyCarriesWindowBranchAndSearch()
    {
        QFETCH(QString, search);
        QFETCH(QJsonValue, remark);
        QVERIFY(page(1, search).isSuccess());
        const QList<RecordedRequest> sent = m_app->server.requests("POST", kDaily);
        QCOMPARE(sent.size(), 1);
        const QJsonObject body = sent.first().json().toObject();
        QCOMPARE(body.value("fromDate").toString(), u"2024-05-16"_s);
        QCOMPARE(body.value("toDate").toString(), u"2024-06-15"_s);
        QCOMPARE(body.value("brid").toInt(), 3);
        QCOMPARE(body.value("remark"), remark);
        // Paging never reaches the server; the client cuts the pages itself, as
        // pagesAreCutOnTheClient shows.
        QVERIFY(!body.contains("page") && !body.contains("limit"));
    }

    // This user has no branch field, and the request then carries branch 1. Saving again replaces
    // the session made by init but keeps the same server address.
    void userWithoutBranchSendsBranchOne()
    {
        const SessionUser user = SessionUser::fromJson(QJsonObject{{"userid", 9}, {"loginname", "sara"}});
        task_wait::waitFor(m_app->session()->saveSession(u"A1"_s, m_app->apiBase(), u"R1"_s, user));
        QVERIFY(page(1).isSuccess());
        QCOMPARE(m_app->server.requests("POST", kDaily).first().json()["brid"].toInt(), 1);
    }

    // A page holds five rows, so page n covers positions 5(n-1)+1 to 5n. Of 12 rows, page 3 starts
    // at 11 and has two, and page 4 is empty yet still a success.
    void pagesAreCutOnTheClient_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<int>("page");
        QTest::addColumn<QList<qint64>>("ids");
        // Only a bare array counts as a list of deals: an object with a data array inside gives no
        // rows and no error.
        QTest::newRow("object reply") << QByteArray(R"({"data":[{"id":1}]})") << 1 << QList<qint64>{};
        QTest::newRow("page 1 of 12") << rowsOf(12) << 1 << QList<qint64>{1, 2, 3, 4, 5};
        QTest::newRow("page 3 of 12") << rowsOf(12) << 3 << QList<qint64>{11, 12};
        QTest::newRow("page 4 of 12") << rowsOf(12) << 4 << QList<qint64>{};
        QTest::newRow("non-objects skipped") << QByteArray(R"([1, "x", {"id": 4}, null])") << 1 << QList<qint64>{4};
    }
    void pagesAreCutOnTheClient()
    {
        QFETCH(QByteArray, reply);
        QFETCH(int, page);
        QFETCH(QList<qint64>, ids);
        m_app->server.setRoute("POST", kDaily, FakeReply::raw(reply, 200, "application/json"));
        // The fetched variable page hides the method of the same name, so this-> is needed.
        const ApiResult<DealsResponse> result = this->page(page);
        QVERIFY(result.isSuccess());
        QList<qint64> got;
        for (const DealsData &deal : result.value().data)
            got << deal.id.value_or(-1);
        QCOMPARE(got, ids);
    }

    // Each row lists only the output keys it is about; other keys of the deal are not compared.
    void rowsMapToDeals_data()
    {
        QTest::addColumn<QByteArray>("row");
        QTest::addColumn<QVariantMap>("expected");
        // An invalid QVariant is also what a map returns for an absent key, so these expectations
        // hold whether the key is missing or has no value.
        const QVariant null;
        QTest::newRow("buy") << QByteArray(R"({"id": 12, "tradeType": 1, "onAccountId": 31})")
                             << QVariantMap{{"IsBuy", true}, {"GeneralNumber", "12"}, {"ID", "12"}, {"CustomerAID", "31"}};
        // Read from text as from numbers.
        QTest::newRow("buy as text")
            << QByteArray(R"({"id": "12", "tradeType": "1", "onAccountId": "31"})")
            << QVariantMap{{"IsBuy", true}, {"GeneralNumber", "12"}, {"ID", "12"}, {"CustomerAID", "31"}};
        QTest::newRow("grouped number as text")
            << QByteArray(R"({"id": " 1,204 ", "tradeType": "2"})")
            << QVariantMap{{"IsBuy", false}, {"GeneralNumber", "1204"}, {"id", qlonglong(1204)}};
        QTest::newRow("number as decimal text")
            << QByteArray(R"({"id": "12.0", "tradeType": "1.0"})") << QVariantMap{{"IsBuy", true}, {"ID", "12"}};
        // Text that is no number becomes no value rather than 0, and an unreadable trade type
        // counts as a sell.
        QTest::newRow("unreadable number text")
            << QByteArray(R"({"id": "twelve", "tradeType": "buy", "onAccountId": ""})")
            << QVariantMap{{"IsBuy", false}, {"GeneralNumber", null}, {"ID", null}, {"CustomerAID", null}};
        QTest::newRow("type 2 sells") << QByteArray(R"({"tradeType": 2})") << QVariantMap{{"IsBuy", false}};
        QTest::newRow("no type sells") << QByteArray(R"({"id": 3})") << QVariantMap{{"IsBuy", false}};
        QTest::newRow("zero fees")
            << QByteArray(R"({"amount": 10, "rate": 100, "commission": 0, "charge": "0"})")
            << QVariantMap{{"Commission", null}, {"Charge", null}, {"DRAV_PROFIT", null}};
        // With no board rate the profit is the fees alone: 12 commission less 2 charge is 10.
        QTest::newRow("fees without board")
            << QByteArray(R"({"amount": 10, "rate": 100, "commission": 12, "charge": 2})")
            << QVariantMap{{"Commission", "12"}, {"Charge", "2"}, {"DRAV_PROFIT", 10.0}, {"BaseRate", null}};
        // A sell earns the rate above the board: 100 * (60000 - 58000) = 200000.
        QTest::newRow("sell against board")
            << QByteArray(R"({"tradeType": 0, "amount": 100, "rate": 60000, "baseRate": 58000})")
            << QVariantMap{{"BaseRate", "58000"}, {"DRAV_RATE1", 58000.0}, {"DRAV_PROFIT", 200000.0}};
        // A buy turns the difference round and the commission is added: 100 * (58000 - 60000) + 5
        // = -199995.
        QTest::newRow("buy against board")
            << QByteArray(R"({"tradeType": 1, "amount": 100, "rate": 60000, "baseRate": 58000, "commission": 5})")
            << QVariantMap{{"DRAV_PROFIT", -199995.0}};
        // 60000 / 5800 is about 10.3, so the board rate is kept. In the next row 60000 / 2900 is
        // about 20.7, and the rate is dropped along with the profit that depends on it.
        QTest::newRow("board within 20 times")
            << QByteArray(R"({"amount": 1, "rate": 60000, "baseRate": 5800})") << QVariantMap{{"BaseRate", "5800"}};
        QTest::newRow("board beyond 20 times")
            << QByteArray(R"({"amount": 1, "rate": 60000, "baseRate": 2900})")
            << QVariantMap{{"BaseRate", null}, {"DRAV_RATE1", null}, {"DRAV_PROFIT", null}};
        QTest::newRow("first currency wins")
            << QByteArray(R"({"amount": 1, "rate": 60000, "firstCurrency": 59000.5, "baseRate": 58000})")
            << QVariantMap{{"BaseRate", "59000.5"}};
        // 5000 against 10 is 500 times, so the base amount is dropped. The base rate goes too,
        // although 58000 alone would be close enough to 60000.
        QTest::newRow("implausible base amount")
            << QByteArray(R"({"amount": 1, "rate": 60000, "baseMount": 10, "againstAmount": "5,000", "baseRate": 58000})")
            << QVariantMap{{"BaseAmount", null}, {"BaseRate", null}, {"AgainstCurrencyAmount", "5000"}};
        // A null under the first key counts as missing, so the second spelling is read.
        QTest::newRow("base amount fallback")
            << QByteArray(R"({"baseMount": null, "baseAmount": 4000, "againstAmount": "5,000"})")
            << QVariantMap{{"BaseAmount", "4000"}};
        QTest::newRow("whole number text") << QByteArray(R"({"amount": 1500})") << QVariantMap{{"CurrencyAmount", "1500"}};
        QTest::newRow("decimal number text")
            << QByteArray(R"({"amount": 1500.25})") << QVariantMap{{"CurrencyAmount", "1500.25"}};
        QTest::newRow("grouped text") << QByteArray(R"({"amount": "1,250.5"})") << QVariantMap{{"CurrencyAmount", "1250.5"}};
        QTest::newRow("unreadable text") << QByteArray(R"({"amount": "abc"})") << QVariantMap{{"CurrencyAmount", null}};
        // One true among the two spellings is enough; a false under the other does not cancel it.
        QTest::newRow("either swap key")
            << QByteArray(R"({"swappedAgainst": true, "swapedAgainst": false})") << QVariantMap{{"SwapedAgainst", true}};
        QTest::newRow("swap as text") << QByteArray(R"({"swapedAgainst": "true"})") << QVariantMap{{"SwapedAgainst", false}};
        QTest::newRow("date-time")
            << QByteArray(R"({"dateTime": "2024-05-01T10:20:00", "user": "Reza", "tradeTypeDesc": "Sell"})")
            << QVariantMap{{"DateTime", QDateTime(QDate(2024, 5, 1), QTime(10, 20)).toString(Qt::ISODateWithMs)},
                           {"DRAV_USER", "Reza"}, {"SUMMARY", "Sell"}};
        QTest::newRow("empty date-time") << QByteArray(R"({"dateTime": ""})") << QVariantMap{{"DateTime", null}};
    }
    void rowsMapToDeals()
    {
        QFETCH(QByteArray, row);
        QFETCH(QVariantMap, expected);
        const QVariantMap deal = mapped(row);
        // Must come before the loop: in an empty map every null expectation would pass.
        QVERIFY(!deal.isEmpty());
        for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
            // Doubles are compared as numbers, with QCOMPARE's tolerance for computed profits;
            // everything else is compared as a QVariant.
            if (it.value().typeId() == QMetaType::Double)
                QCOMPARE(deal.value(it.key()).toDouble(), it.value().toDouble());
            else
                QCOMPARE(deal.value(it.key()), it.value());
        }
        // No row in the table has a regType, so the key must be left out;
        // registerRowKeepsItsVoucherType covers a row that has one.
        QVERIFY(!deal.contains("regType"));
    }

    void decimalKindIsKept()
    {
        // Qt's JSON reader turns 1500.0 into a whole number; a decimal kept
        // as such still writes its point.
        const DealsData deal = DealsData::fromPanelRow(QVariantMap{{"amount", 1500.0}, {"rate", qlonglong(1500)}});
        QCOMPARE(deal.currencyAmount, std::optional<QString>(u"1500.0"_s));
        QCOMPARE(deal.rate, std::optional<QString>(u"1500"_s));
    }

    void registerRowKeepsItsVoucherType()
    {
        m_app->server.setRoute("POST", kDaily, FakeReply::raw(R"([{"id": 5, "regType": 70}])", 200, "application/json"));
        const ApiResult<DealsResponse> result = page(1);
        QVERIFY(result.isSuccess());
        QCOMPARE(result.value().data.first().regType, std::optional<qint64>(70));
    }

    // The deal's fields sit in the nested voucher while the id is beside it, so both levels must
    // be merged. accountName wins over onAccountDetailName for the customer.
    void voucherDocumentMapsToDeal()
    {
        m_app->server.setRoute(
            "GET", u"/api/v1/sale-buys/7"_s,
            FakeReply::raw(R"({"saleBuyVoucher": {"accountName": "Sara", "onAccountDetailName": "Other",
                              "againstCrySymbol": "TMN", "amount": 100, "tradeType": 1}, "id": 7})",
                           200, "application/json"));
        const ApiResult<DealsData> result = TestApp::run(getIt.get<FetchDealByIdUseCase>()->call(7));
        QVERIFY(result.isSuccess());
        const DealsData &deal = result.value();
        QCOMPARE(deal.id, std::optional<qint64>(7));
        QCOMPARE(deal.generalNumber, std::optional<QString>(u"7"_s));
        QCOMPARE(deal.customerName, std::optional<QString>(u"Sara"_s));
        QCOMPARE(deal.againstCurrencySymbol, std::optional<QString>(u"TMN"_s));
        QVERIFY(deal.isBuy);
    }

    void errorsPassThrough()
    {
        m_app->server.setRoute("POST", kDaily, FakeReply::json(QJsonObject{{"message", "Branch closed"}}, 400));
        const ApiResult<DealsResponse> result = page(1);
        QVERIFY(result.isFailure());
        // The empty fallback makes a lost server message show up as a failed comparison.
        QCOMPARE(result.error().messageOr({}), u"Branch closed"_s);
    }
};

QTEST_GUILESS_MAIN(TestDealsFeed)
#include "tst_deals_feed.moc"
