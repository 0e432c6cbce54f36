/*
 * Checks the settlement detail value on its own, with no server or window: reading it from a JSON
 * map, writing it back, totalling its lines, deriving type codes and copying it. Reading and
 * writing take a pay or receive flag that picks one half of the data, so the tests run both halves
 * and check that the other stays empty. The last tests turn to the base currency lookup, which
 * depends on a service in the global container, and to the API time text. The container is the one
 * state shared between tests and is emptied after every run.
 */
#include "core/container/get_it.h"
#include "core/permissions/permission_service.h"
#include "presentation/shared/remittances/remittance_settlements.h"
#include "presentation/shared/trades/trades_shared.h"

#include <QJsonDocument>
#include <QRegularExpression>
#include <QTest>

namespace {
// Text that does not parse, or whose top level is not an object, comes out as an empty map and
// raises no error. A typo in a test literal therefore shows up as missing values further on.
QVariantMap J(const char *json)
{
    return QJsonDocument::fromJson(json).toVariant().toMap();
}
} // namespace

class TestSettlementDetail : public QObject
{
    Q_OBJECT
private slots:
    // Runs after every test and every data row, also after a failed one, so the service that
    // baseCurrencyId registers cannot reach another test.
    void cleanup() { getIt.reset(); }

    void emptyInputGivesEmptyDetail_data()
    {
        QTest::addColumn<QVariantMap>("json");
        QTest::addColumn<bool>("payMode");
        QTest::newRow("null receive") << QVariantMap() << false;
        QTest::newRow("null pay") << QVariantMap() << true;
        QTest::newRow("empty object") << J("{}") << true;
    }
    void emptyInputGivesEmptyDetail()
    {
        QFETCH(QVariantMap, json);
        QFETCH(bool, payMode);
        const auto detail = RemittSettlementDetail::fromJson(json, payMode);
        QCOMPARE(detail, RemittSettlementDetail());
        QCOMPARE(detail.lineCount(), 0);
    }

    void readsOneSideOnly()
    {
        // Mixes good and bad shapes on purpose: a type given as text, a bare 7 among the cash
        // lines, an object and a string where lists belong.
        const QVariantMap both = J(R"({"payType":"2","receiveType":3,
            "payCashes":[{"amount":5},7,{"amount":6}],"payCheques":{"amount":1},"payBanks":"x",
            "receiveCashes":[{"amount":9,"cash_a_id":4}]})");
        const auto pay = RemittSettlementDetail::fromJson(both, true);
        QCOMPARE(pay.payType, 2);
        QCOMPARE(pay.receiveType, 0);
        // The 7 is dropped and the two objects close up, so index 1 holds the amount 6. Wrongly
        // shaped lists read as empty.
        QCOMPARE(pay.payCashes.size(), 2);
        QCOMPARE(pay.payCashes.at(1).value("amount").toInt(), 6);
        QVERIFY(pay.payCheques.isEmpty());
        QVERIFY(pay.payBanks.isEmpty());
        QVERIFY(pay.receiveCashes.isEmpty());

        const auto receive = RemittSettlementDetail::fromJson(both, false);
        QCOMPARE(receive.receiveType, 3);
        QCOMPARE(receive.payType, 0);
        QVERIFY(receive.payCashes.isEmpty());
        // Line keys stay as the server wrote them.
        QCOMPARE(receive.receiveCashes.at(0).keys(), (QStringList{"amount", "cash_a_id"}));

        // A type that is not a number falls back to 0, the same value as an absent one.
        QCOMPARE(RemittSettlementDetail::fromJson(J(R"({"payType":"x"})"), true).payType, 0);
    }

    void toJsonKeys_data()
    {
        QTest::addColumn<bool>("payMode");
        QTest::addColumn<QStringList>("fill");
        QTest::addColumn<QStringList>("keys");
        // On the pay side banks, cashes and remitSends are written even when empty, while cheques,
        // transfers and requests appear only when they have lines. The receive side writes its
        // five lists in any case.
        QTest::newRow("pay, cash only") << true << QStringList{"payCashes"}
                                        << QStringList{"payCashes", "payBanks", "payType", "remitSends"};
        QTest::newRow("pay, every kind")
            << true << QStringList{"payCheques", "accountTransferPays", "payRequests"}
            << QStringList{"accountTransferPays", "payBanks", "payCashes", "payCheques", "payRequests",
                           "payType", "remitSends"};
        QTest::newRow("receive, empty") << false << QStringList{}
                                        << QStringList{"accountTransferReceives", "receiveBanks",
                                                       "receiveCashes", "receiveCheques", "receiveType",
                                                       "remittReceives"};
    }
    void toJsonKeys()
    {
        QFETCH(bool, payMode);
        QFETCH(QStringList, fill);
        QFETCH(QStringList, keys);
        QVariantMap source;
        for (const QString &key : fill)
            source.insert(key, QVariantList{QVariantMap{{"amount", 1.0}}});
        source.insert(payMode ? "payType" : "receiveType", 4);
        const auto detail = RemittSettlementDetail::fromJson(source, payMode);
        QVariantMap json = detail.toJson(payMode);
        QStringList got = json.keys();
        got.sort();
        keys.sort();
        QCOMPARE(got, keys);
        QCOMPARE(json.value(payMode ? "payType" : "receiveType").toInt(), 4);
        for (const QString &key : keys) {
            if (key.endsWith("Type"))
                continue;
            // A missing key would also read as an empty list here, so the key comparison above is
            // what proves that the empty lists were written.
            QCOMPARE(json.value(key).toList().size(), fill.contains(key) ? 1 : 0);
        }
        // What was read is written back as it came.
        QCOMPARE(RemittSettlementDetail::fromJson(json, payMode), detail);
    }

    void settledTotalAndCount()
    {
        RemittSettlementDetail detail;
        // The outer braces make the list, the next ones a line, the inner ones its key and value
        // pairs.
        detail.receiveCashes = {{{"amount", 100}, {"cry", 1}}};
        detail.payBanks = {{{"amount", QStringLiteral(" 1,250.50 ")}, {"cry", 2}}};
        detail.payRequests = {{{"amount", QString()}, {"cry", 1}}};
        detail.remitSends = {{{"cry", 2}}, {{"amount", QStringLiteral("abc")}}};
        // 100 plus " 1,250.50 " gives 1350.5: spaces and the thousands comma are accepted, and
        // currencies 1 and 2 are added without conversion. An empty, absent or non-numeric amount
        // adds nothing and is not counted as left out, yet its line still counts, hence five
        // lines.
        QCOMPARE(detail.settledTotal().value(), 1350.5);
        QCOMPARE(detail.settledTotal().leftOut(), 0);
        QCOMPARE(detail.lineCount(), 5);
        // Amounts no double holds whole are left out and counted.
        detail.receiveBanks = {{{"amount", 1e308}, {"cry", 1}}, {{"amount", QStringLiteral("9007199254740993")}}};
        // 9007199254740993 is 2^53 + 1, which a double would round to its neighbour. It and 1e308
        // leave the total as it was and raise the left-out count to 2.
        QCOMPARE(detail.settledTotal().value(), 1350.5);
        QCOMPARE(detail.settledTotal().leftOut(), 2);
    }

    void detection_data()
    {
        QTest::addColumn<bool>("payMode");
        QTest::addColumn<QList<bool>>("flags");
        QTest::addColumn<int>("code");
        // Receive flags: banks, cashes, cheques, remittances, transfers.
        QTest::newRow("receive none") << false << QList<bool>{0, 0, 0, 0, 0} << 0;
        // One kind alone has its own code, two kinds together give the mixed code, 6 here and 7
        // for pay. The codes differ by side: a remittance is 5 when received but 6 when paid,
        // where 5 means requests.
        QTest::newRow("receive remittance only") << false << QList<bool>{0, 0, 0, 1, 0} << 5;
        QTest::newRow("receive transfer only") << false << QList<bool>{0, 0, 0, 0, 1} << 4;
        QTest::newRow("receive cash and bank") << false << QList<bool>{1, 1, 0, 0, 0} << 6;
        // Pay flags: banks, cashes, cheques, remittances, requests, transfers.
        QTest::newRow("pay none") << true << QList<bool>{0, 0, 0, 0, 0, 0} << 0;
        QTest::newRow("pay requests only") << true << QList<bool>{0, 0, 0, 0, 1, 0} << 5;
        QTest::newRow("pay remittance only") << true << QList<bool>{0, 0, 0, 1, 0, 0} << 6;
        QTest::newRow("pay cheque only") << true << QList<bool>{0, 0, 1, 0, 0, 0} << 3;
        QTest::newRow("pay cash and remittance") << true << QList<bool>{0, 1, 0, 1, 0, 0} << 7;
    }
    void detection()
    {
        QFETCH(bool, payMode);
        QFETCH(QList<bool>, flags);
        QFETCH(int, code);
        const QList<bool> &f = flags;
        // The flags are passed by position, so a receive row needs five and a pay row six, in the
        // order noted above the rows.
        QCOMPARE(payMode ? detectPayType(f[0], f[1], f[2], f[3], f[4], f[5])
                         : detectReceiveType(f[0], f[1], f[2], f[3], f[4]),
                 code);
    }

    void detectionFollowsTheLines()
    {
        RemittSettlementDetail detail;
        detail.payCashes = {{{"amount", 1.0}}};
        detail.remitSends = {{{"amount", 2.0}}};
        // Cash and a remittance together are mixed, 7. Passing false leaves the remittance out of
        // account, so only cash remains, 1.
        QCOMPARE(detail.detectedPayType(), 7);
        QCOMPARE(detail.detectedPayType(false), 1);
        // The pay lines are still filled, yet the receive code sees banks alone.
        detail.receiveBanks = {{{"amount", 1.0}}};
        QCOMPARE(detail.detectedReceiveType(), 2);
    }

    void assignFromCopies()
    {
        RemittSettlementDetail source;
        source.payType = 1;
        source.payCashes = {{{"amount", 1.0}}, {{"amount", 2.0}}};
        source.payBanks = {{{"amount", 3.0}, {"customerBank", QVariantMap{{"owner", "A"}}}}};
        RemittSettlementDetail copy;
        // A line the source lacks, to show that assigning replaces the old content and does not
        // merge into it.
        copy.receiveCheques = {{{"amount", 9.0}}};
        copy.assignFrom(source);
        QCOMPARE(copy, source);
        // Changes to the copy must not show in the source, neither in the list's length nor inside
        // a line.
        copy.payCashes.removeAt(0);
        copy.payBanks[0]["amount"] = 4.0;
        QCOMPARE(source.payCashes.size(), 2);
        QCOMPARE(source.payBanks.at(0).value("amount").toDouble(), 3.0);

        source.clear();
        QCOMPARE(source, RemittSettlementDetail());
        QCOMPARE(copy.payCashes.size(), 1);
    }

    void baseCurrencyId()
    {
        // The lookup has no value while no service is registered, and still none when the
        // service's profile names no currency. Both cases must come before the profile is set.
        QCOMPARE(TradesScope::baseCurrencyId(), std::nullopt);
        auto service = std::make_shared<PermissionService>();
        getIt.registerSingleton<PermissionService>(service);
        QCOMPARE(TradesScope::baseCurrencyId(), std::nullopt);
        UserProfileDto profile;
        // The id arrives as text and must come out as the number 3.
        profile.baseCurrency = QVariantMap{{"id", "3"}};
        service->profile = profile;
        QCOMPARE(TradesScope::baseCurrencyId(), std::optional<qint64>(3));
        QCOMPARE(TradesScope::permissions(), service);
    }

    void nowApiTime()
    {
        // Needs 24-hour time with two digits in each part, such as 09:05:00; 9:05:00 or 24:00:00
        // would not match.
        QVERIFY(QRegularExpression("^([01]\\d|2[0-3]):[0-5]\\d:[0-5]\\d$").match(tradeNowApiTime()).hasMatch());
    }
};

QTEST_GUILESS_MAIN(TestSettlementDetail)
#include "tst_settlement_detail.moc"
