/*
 * Checks how the debtors and creditors models read loosely typed JSON and how the request model
 * writes it, with no server or session involved. Most tests are tables: a _data slot supplies JSON
 * as a map together with the expected fields, and the slot of the same name parses it and
 * compares. The cases pin down when a null, missing, zero or unreadable value falls back to
 * something else, which differs from field to field.
 */
#include "data/model/debtors_and_creditors/debtors_and_creditors_request.h"
#include "data/model/debtors_and_creditors/debtors_models.h"

#include <QJsonDocument>
#include <QTest>

namespace {

// Turns a JSON literal into the map that fromJson takes. The assert catches a mistyped literal in
// debug builds; where asserts are compiled out, the result would be an empty map and the test
// would run on that.
QVariantMap M(const char *json)
{
    const QJsonDocument doc = QJsonDocument::fromJson(json);
    Q_ASSERT(doc.isObject());
    return doc.toVariant().toMap();
}

} // namespace

// Qt Test pairs each slot with its _data slot by name, and QFETCH finds columns by name and type,
// so a renamed column or changed type must be altered in both.
class TestModels : public QObject
{
    Q_OBJECT
private slots:
    void accountRowFields_data();
    void accountRowFields();
    void accountRowCurrencies();
    void copyWithCurrencies();
    void currencyBalance_data();
    void currencyBalance();
    void summaryGroup();
    void balanceLineCreditor_data();
    void balanceLineCreditor();
    void accountBalance();
    void request_data();
    void request();
};

void TestModels::accountRowFields_data()
{
    QTest::addColumn<QVariantMap>("json");
    QTest::addColumn<qint64>("accountId");
    QTest::addColumn<QString>("accountName");
    QTest::addColumn<QVariant>("lastActivity"); // invalid: none
    QTest::addColumn<QString>("okStatus");
    // Null counts as missing and lets aid step in, while the 0 in the next row is a real value and
    // stays.
    QTest::newRow("accountId null falls back to aid")
        << M(R"({"accountId":null,"aid":17})") << qint64(17) << "" << QVariant() << "none";
    QTest::newRow("accountId 0 kept") << M(R"({"accountId":0,"aid":17})") << qint64(0) << "" << QVariant() << "none";
    QTest::newRow("aid when accountId missing") << M(R"({"aid":"17"})") << qint64(17) << "" << QVariant() << "none";
    // The fraction is cut off, not rounded: 12.7 gives 12.
    QTest::newRow("decimal text truncated") << M(R"({"accountId":"12.7"})") << qint64(12) << "" << QVariant()
                                            << "none";
    QTest::newRow("separators") << M(R"({"accountId":"1,204"})") << qint64(1204) << "" << QVariant() << "none";
    // The fallback depends on the key having a value, not on that value being readable: "x" gives
    // 0 even though aid holds 5.
    QTest::newRow("unreadable id is 0") << M(R"({"accountId":"x","aid":5})") << qint64(0) << "" << QVariant()
                                        << "none";
    QTest::newRow("title when accountName null")
        << M(R"({"accountName":null,"title":"T"})") << qint64(0) << "T" << QVariant() << "none";
    QTest::newRow("text not trimmed") << M(R"({"accountName":" A ","title":"T"})") << qint64(0) << " A "
                                      << QVariant() << "none";
    QTest::newRow("activity and status") << M(R"({"lastActivity":"2024-01-02","okStatus":"ok"})") << qint64(0)
                                         << "" << QVariant(QStringLiteral("2024-01-02")) << "ok";
    QTest::newRow("status number as text") << M(R"({"okStatus":1,"lastActivity":5})") << qint64(0) << ""
                                           << QVariant(QStringLiteral("5")) << "1";
}

void TestModels::accountRowFields()
{
    QFETCH(QVariantMap, json);
    QFETCH(qint64, accountId);
    QFETCH(QString, accountName);
    QFETCH(QVariant, lastActivity);
    QFETCH(QString, okStatus);
    const DebtorsAccountRow row = DebtorsAccountRow::fromJson(json);
    QCOMPARE(row.accountId, accountId);
    QCOMPARE(row.accountName, accountName);
    // Checked first, because the comparison below dereferences the optional.
    QCOMPARE(row.lastActivity.has_value(), lastActivity.isValid());
    if (lastActivity.isValid())
        QCOMPARE(*row.lastActivity, lastActivity.toString());
    QCOMPARE(row.okStatus, okStatus);
}

void TestModels::accountRowCurrencies()
{
    // Only the object in currencies survives; the text and the number beside it are skipped
    // without failing the row. The numeric account number becomes text and the text ledger id
    // becomes a number.
    const DebtorsAccountRow row = DebtorsAccountRow::fromJson(M(R"({
        "accountNumber": 3210001, "ledgerId": "32", "subsidiaryId": 1, "groupName": null,
        "currencies": ["text", {"currencyId": 2, "balance": "-1,250.5"}, 4]})"));
    QCOMPARE(row.accountNumber, QStringLiteral("3210001"));
    QCOMPARE(row.ledgerId, 32);
    QCOMPARE(row.subsidiaryId, 1);
    QCOMPARE(row.groupName, QString());
    QCOMPARE(row.currencies.size(), 1);
    QCOMPARE(row.currencies.first().currencyId, 2);
    QCOMPARE(row.currencies.first().balance, -1250.5);
    // An object where an array is expected gives an empty list.
    QVERIFY(DebtorsAccountRow::fromJson(M(R"({"currencies":{"a":1}})")).currencies.isEmpty());
}

// The copy must take the new list and leave the source row untouched, so the source's two
// currencies are counted again afterwards.
void TestModels::copyWithCurrencies()
{
    const DebtorsAccountRow row = DebtorsAccountRow::fromJson(
        M(R"({"accountId":5,"accountName":"A","okStatus":"ok","currencies":[{"currencyId":1},{"currencyId":2}]})"));
    const DebtorsAccountRow copy = row.copyWithCurrencies({row.currencies.last()});
    QCOMPARE(copy.currencies.size(), 1);
    QCOMPARE(copy.currencies.first().currencyId, 2);
    QCOMPARE(row.currencies.size(), 2);
    // Changing only the currencies on a plain copy gives the expected row, so one comparison
    // covers the remaining fields as well.
    DebtorsAccountRow expected = row;
    expected.currencies = copy.currencies;
    QCOMPARE(copy, expected);
}

// Without a type from the server the sign decides: below zero is debtor, zero and above is
// creditor. A type that was sent wins, even against the sign, as with -2 and creditor.
void TestModels::currencyBalance_data()
{
    QTest::addColumn<QVariantMap>("json");
    QTest::addColumn<double>("balance");
    QTest::addColumn<QString>("balanceType");
    QTest::newRow("negative text, no type") << M(R"({"balance":"-1,250.5"})") << -1250.5 << "debtor";
    QTest::newRow("zero is creditor") << M(R"({"balance":0})") << 0.0 << "creditor";
    QTest::newRow("missing balance is creditor") << M("{}") << 0.0 << "creditor";
    QTest::newRow("positive no type") << M(R"({"balance":3.5})") << 3.5 << "creditor";
    QTest::newRow("server type kept") << M(R"({"balance":-2,"balanceType":"creditor"})") << -2.0 << "creditor";
    // Unreadable text is read as 0, and the null type is then derived from that 0, giving
    // creditor.
    QTest::newRow("unreadable balance") << M(R"({"balance":"abc","balanceType":null})") << 0.0 << "creditor";
}

void TestModels::currencyBalance()
{
    QFETCH(QVariantMap, json);
    QFETCH(double, balance);
    QFETCH(QString, balanceType);
    const DebtorsCurrencyBalance b = DebtorsCurrencyBalance::fromJson(json);
    QCOMPARE(b.balance, balance);
    QCOMPARE(b.balanceType, balanceType);
}

void TestModels::summaryGroup()
{
    // With no subsidiaries key the list is empty and both sums are 0.
    const DebtorsSummaryGroup empty = DebtorsSummaryGroup::fromJson(M(R"({"currencyId":3,"currencySymbol":"USD"})"));
    QCOMPARE(empty.currencyId, 3);
    QCOMPARE(empty.currencySymbol, QStringLiteral("USD"));
    QCOMPARE(empty.groupDebit(), 0.0);
    QCOMPARE(empty.groupCredit(), 0.0);

    // The sums run over the two objects and pass over the text: debit 1000.5 + 10 = 1010.5, credit
    // 2 + 0.5 = 2.5.
    const DebtorsSummaryGroup g = DebtorsSummaryGroup::fromJson(M(R"({"subsidiaries":[
        {"id":1,"ledgerName":"Customers","debit":"1,000.5","credit":2,"balance":-1},
        "skip",
        {"ledgerName":"Banks","debit":10,"credit":"0.5"}]})"));
    QCOMPARE(g.subsidiaries.size(), 2);
    QCOMPARE(g.subsidiaries.first().ledgerName, QStringLiteral("Customers"));
    QCOMPARE(g.subsidiaries.first().balance, -1.0);
    QCOMPARE(g.groupDebit(), 1010.5);
    QCOMPARE(g.groupCredit(), 2.5);
}

// A flag that is present decides, and the amount is used only when the flag is missing or null.
// Here a negative amount means creditor, the reverse of the sign rule in currencyBalance_data.
void TestModels::balanceLineCreditor_data()
{
    QTest::addColumn<QVariantMap>("json");
    QTest::addColumn<bool>("isCreditor");
    // The amount of -3 would give true if it were consulted, so this row shows that the text
    // "true" is taken as a false flag and not as a missing one.
    QTest::newRow("text true is not a flag") << M(R"({"isCreditor":"true","amount":-3})") << false;
    QTest::newRow("missing, negative amount") << M(R"({"amount":-3})") << true;
    QTest::newRow("null, positive amount") << M(R"({"isCreditor":null,"amount":5})") << false;
    QTest::newRow("missing, zero amount") << M(R"({"amount":0})") << false;
    QTest::newRow("true") << M(R"({"isCreditor":true,"amount":5})") << true;
    QTest::newRow("number 1") << M(R"({"isCreditor":1})") << true;
    QTest::newRow("text 1") << M(R"({"isCreditor":"1"})") << true;
    QTest::newRow("false wins over amount") << M(R"({"isCreditor":false,"amount":-3})") << false;
    QTest::newRow("number 0") << M(R"({"isCreditor":0,"amount":-3})") << false;
}

void TestModels::balanceLineCreditor()
{
    QFETCH(QVariantMap, json);
    QFETCH(bool, isCreditor);
    QCOMPARE(DebtorsBalanceLine::fromJson(json).isCreditor, isCreditor);
}

void TestModels::accountBalance()
{
    // Covers numbers sent as text, with and without separators, and a null entry in balances,
    // which is dropped so that two lines remain.
    const DebtorsAccountBalance b = DebtorsAccountBalance::fromJson(M(R"({
        "aId": 9, "baseCurrencyId": "1", "baseTotal": "12,500.25",
        "balances": [{"currencyId":2,"amount":"-3","baseAmount":null,"roundTo":"2.0"},
                     {"currencyId":3,"amount":4.5,"baseAmount":"1,000","roundTo":null}, null]})"));
    QCOMPARE(b.baseCurrencyId, std::optional<qint64>(1));
    QCOMPARE(b.baseTotal, 12500.25);
    QCOMPARE(b.balances.size(), 2);
    QCOMPARE(b.balances[0].amount, -3.0);
    // No flag was sent, so this comes from the amount of -3.
    QVERIFY(b.balances[0].isCreditor);
    // A null optional amount stays empty instead of becoming 0, so callers can tell unknown from
    // zero.
    QCOMPARE(b.balances[0].baseAmount, std::nullopt);
    QCOMPARE(b.balances[0].roundTo, std::optional<qint64>(2));
    QCOMPARE(b.balances[1].baseAmount, std::optional<double>(1000.0));
    QCOMPARE(b.balances[1].roundTo, std::nullopt);

    // The two fields differ on bad input: an unreadable currency id becomes empty, while a missing
    // total becomes 0.
    const DebtorsAccountBalance empty = DebtorsAccountBalance::fromJson(M(R"({"baseCurrencyId":"x"})"));
    QCOMPARE(empty.baseCurrencyId, std::nullopt);
    QCOMPARE(empty.baseTotal, 0.0);
    QVERIFY(empty.balances.isEmpty());
}

void TestModels::request_data()
{
    // Invalid QVariant: none.
    QTest::addColumn<QVariant>("fromDate");
    QTest::addColumn<QVariant>("toDate");
    QTest::addColumn<QVariant>("currencyIds");
    QTest::addColumn<QVariant>("ledgerIds");
    QTest::addColumn<qint64>("groupId");
    QTest::addColumn<QVariant>("byGroup");
    QTest::addColumn<QVariantMap>("expected");
    // An empty date is left out just like an unset one, whereas groupId and format are written
    // even when they are 0.
    QTest::newRow("empty date, no ledgers")
        << QVariant(QString()) << QVariant() << QVariant() << QVariant() << qint64(0) << QVariant()
        << M(R"({"groupId":0,"format":0})");
    // The key is LedgerIds with a capital L, unlike its neighbours, and the comparison is
    // case-sensitive.
    QTest::newRow("all set, server spelling of LedgerIds")
        << QVariant(QStringLiteral("2024-01-01")) << QVariant(QStringLiteral("2024-01-31"))
        << QVariant(QStringLiteral("3")) << QVariant(qint64(32)) << qint64(4) << QVariant(qint64(1))
        << M(R"({"fromDate":"2024-01-01","toDate":"2024-01-31","currencyIds":"3","LedgerIds":32,"groupId":4,"format":0,"byGroup":1})");
    // Empty currency text is omitted, but a ledger id of 0 is sent: for numbers only an unset
    // optional drops the key.
    QTest::newRow("all currencies as empty text")
        << QVariant() << QVariant() << QVariant(QString()) << QVariant(qint64(0)) << qint64(0) << QVariant()
        << M(R"({"LedgerIds":0,"groupId":0,"format":0})");
}

void TestModels::request()
{
    QFETCH(QVariant, fromDate);
    QFETCH(QVariant, toDate);
    QFETCH(QVariant, currencyIds);
    QFETCH(QVariant, ledgerIds);
    QFETCH(qint64, groupId);
    QFETCH(QVariant, byGroup);
    QFETCH(QVariantMap, expected);
    // Keeps unset apart from set but empty: an invalid QVariant becomes nullopt, while an empty
    // string stays a value, which the empty-text rows rely on. The number helper below does the
    // same for 0.
    const auto text = [](const QVariant &v) {
        return v.isValid() ? std::optional<QString>(v.toString()) : std::nullopt;
    };
    const auto number = [](const QVariant &v) {
        return v.isValid() ? std::optional<qint64>(v.toLongLong()) : std::nullopt;
    };
    DebtorsAndCreditorsRequest r;
    r.fromDate = text(fromDate);
    r.toDate = text(toDate);
    r.currencyIds = text(currencyIds);
    r.ledgerIds = number(ledgerIds);
    r.groupId = groupId;
    r.byGroup = number(byGroup);
    // The whole map is compared, so a key that should have been left out fails the test just as a
    // wrong value does.
    QCOMPARE(r.toJson(), expected);
}

QTEST_GUILESS_MAIN(TestModels)
#include "tst_models.moc"
