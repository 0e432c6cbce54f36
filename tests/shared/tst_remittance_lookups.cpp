// The remittance lookups and common routines against the fake server.

#include "app_language.h"
#include "l10n/app_localizations.h"
#include "presentation/shared/remittances/remittances_shared.h"
#include "test_app.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QScopeGuard>
#include <QtTest>

namespace {
// Flattens each item to "id=label", so one list compare checks ids, labels, order and count
// together, and a failure prints readable text.
QStringList labels(const QList<LookupItem> &items)
{
    QStringList out;
    for (const LookupItem &item : items)
        out << QString::number(item.id) + QLatin1Char('=') + item.label;
    return out;
}

// Sets only the fields that the findRate tests depend on: currency, agent and the sell rate by
// which a row is recognised.
RemittDefaultRate rateRow(qint64 cry, qint64 aid, double sell)
{
    RemittDefaultRate row;
    row.cry = cry;
    row.aid = aid;
    row.sellRate = sell;
    return row;
}
} // namespace

// The column types of the tables below, made known to QMetaType for addColumn and QFETCH.
Q_DECLARE_METATYPE(FakeReply)
Q_DECLARE_METATYPE(std::optional<qint64>)
Q_DECLARE_METATYPE(QList<RemittDefaultRate>)

class TstRemittanceLookups : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Built once for the whole run, because the lookups need a signed-in application; only the
        // fake server is reset between tests.
        m_app = std::make_unique<TestApp>();
        m_app->signIn();
        // The labels read in English digits whatever the machine's locale.
        app_language::use(QStringLiteral("en"));
    }
    // Runs before each test row. The tests set their own routes and count requests, so routes or
    // counts left from an earlier row would falsify them.
    void init() { m_app->server.reset(); }
    void cleanupTestCase() { m_app.reset(); }

    void customersFallBackToTheCustomerList_data();
    void customersFallBackToTheCustomerList();
    void customerIdKeys();
    void accountCodesInTheLanguagesDigits_data();
    void accountCodesInTheLanguagesDigits();
    void optionLabels();
    void findRate_data();
    void findRate();
    void statusLabel_data();
    void statusLabel();
    void dateFieldsUseTheClock();
    void typedNumbers_data();
    void typedNumbers();

private:
    // Null until initTestCase builds it and again after cleanupTestCase, so only the tests in
    // between may use it.
    std::unique_ptr<TestApp> m_app;
};

void TstRemittanceLookups::customersFallBackToTheCustomerList_data()
{
    QTest::addColumn<FakeReply>("tables");
    QTest::addColumn<bool>("asksCustomers");
    // The first three replies differ but hold no usable customer: no rows, a server error, and a
    // single row whose id is 0. All of them have to lead to the customer list.
    QTest::newRow("empty") << FakeReply::json(QJsonArray{}) << true;
    QTest::newRow("failing") << FakeReply::json(QJsonObject{{"message", "down"}}, 500) << true;
    QTest::newRow("only id 0") << FakeReply::json(QJsonArray{QJsonObject{{"id", 0}, {"name", "X"}}}) << true;
    QTest::newRow("one usable row") << FakeReply::json(QJsonArray{QJsonObject{{"id", 4}, {"name", "Dara"}}})
                                    << false;
}

void TstRemittanceLookups::customersFallBackToTheCustomerList()
{
    QFETCH(FakeReply, tables);
    QFETCH(bool, asksCustomers);
    FakeServer &server = m_app->server;
    server.setRoute("GET", api(QStringLiteral("/ac-tables")), tables);
    // Set for every row, even where it must not be asked. A count of 0 then shows that the lookup
    // chose not to ask.
    server.setRoute("GET", api(QStringLiteral("/customers")),
                    FakeReply::json(QJsonArray{QJsonObject{{"aid", 9}, {"name", "Nima"}}}));
    const QList<LookupItem> items = TestApp::run(RemittScope::loadCustomers());
    QCOMPARE(server.count("GET", api(QStringLiteral("/customers"))), asksCustomers ? 1 : 0);
    QCOMPARE(labels(items), asksCustomers ? QStringList{"9=Nima"} : QStringList{"4=Dara"});
    if (asksCustomers) {
        // first() is sound here because the count above has already proved one request. The
        // fallback asks for a single page of 400 customers.
        const QUrlQuery query = server.requests("GET", api(QStringLiteral("/customers"))).first().query;
        QCOMPARE(query.queryItemValue("page"), QStringLiteral("1"));
        QCOMPARE(query.queryItemValue("limit"), QStringLiteral("400"));
    }
}

void TstRemittanceLookups::customerIdKeys()
{
    FakeServer &server = m_app->server;
    // An empty table list forces the fallback, so the rows below are the ones that get read.
    server.setRoute("GET", api(QStringLiteral("/ac-tables")), FakeReply::json(QJsonArray{}));
    // A present aid of 0 counts: the row is dropped rather than read by its id.
    server.setRoute("GET", api(QStringLiteral("/customers")),
                    FakeReply::json(QJsonArray{QJsonObject{{"aid", 0}, {"id", 7}, {"name", "A"}},
                                               QJsonObject{{"id", 7}, {"name", "Karim Stores"}, {"code", "1021"}}}));
    // If the aid of 0 were passed over in favour of the id, "7=A" would appear as well. The second
    // row has no aid, so its id of 7 counts, and its code follows the name in brackets.
    QCOMPARE(labels(TestApp::run(RemittScope::loadCustomers())), QStringList{"7=Karim Stores (1021)"});
}

void TstRemittanceLookups::accountCodesInTheLanguagesDigits_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QStringList>("customers");
    QTest::addColumn<QStringList>("agents");
    QTest::newRow("English") << "en" << QStringList{"7=Karim Stores (3101)", "8=Dara (K-7)"}
                             << QStringList{"5=Sarraf (42)"};
    // The escapes are the Persian digits 3101 and 42. The id before the equals sign stays in plain
    // digits because labels() writes it with QString::number, and "K-7" stays whole because it
    // contains a letter.
    QTest::newRow("Persian") << "fa"
                             << QStringList{QStringLiteral("7=Karim Stores (\u06F3\u06F1\u06F0\u06F1)"), "8=Dara (K-7)"}
                             << QStringList{QStringLiteral("5=Sarraf (\u06F4\u06F2)")};
}

// The customer and agent selects of the remittance forms: an account's code
// in the language's digits, a code with letters as it is kept.
void TstRemittanceLookups::accountCodesInTheLanguagesDigits()
{
    QFETCH(QString, language);
    QFETCH(QStringList, customers);
    QFETCH(QStringList, agents);
    app_language::use(language);
    // The language is shared by the whole process, and a failing QCOMPARE returns from the
    // function at once. The guard puts English back on that path too; the status label tests
    // further down expect English words.
    const auto english = qScopeGuard([] { app_language::use(QStringLiteral("en")); });
    FakeServer &server = m_app->server;
    // The second row has its code under "detailId" instead of "code", and both have to end up in
    // the label.
    server.setRoute("GET", api(QStringLiteral("/ac-tables")),
                    FakeReply::json(QJsonArray{QJsonObject{{"id", 7}, {"name", "Karim Stores"}, {"code", "3101"}},
                                               QJsonObject{{"id", 8}, {"name", "Dara"}, {"detailId", "K-7"}}}));
    // The code comes as a number here, not as text, and still has to appear in the language's
    // digits.
    server.setRoute("GET", api(QStringLiteral("/exchange-cos")),
                    FakeReply::json(QJsonArray{QJsonObject{{"aid", 5}, {"name", "Sarraf"}, {"code", 42}}}));
    QCOMPARE(labels(TestApp::run(RemittScope::loadCustomers())), customers);
    QCOMPARE(labels(TestApp::run(RemittScope::loadAgents())), agents);
}

void TstRemittanceLookups::optionLabels()
{
    FakeServer &server = m_app->server;
    // A symbol made only of spaces counts as missing, so the first currency falls back to its
    // name. The second shows its symbol and not "Euro".
    server.setRoute("GET", api(QStringLiteral("/currencies")),
                    FakeReply::json(QJsonArray{QJsonObject{{"id", 1}, {"symbol", "  "}, {"name", "Dollar"}},
                                               QJsonObject{{"id", 2}, {"symbol", "EUR"}, {"name", "Euro"}}}));
    // Covers the agent fallbacks: an empty code adds no brackets, a row without "aid" uses its
    // "id", and one without "name" uses "exchangeName".
    server.setRoute("GET", api(QStringLiteral("/exchange-cos")),
                    FakeReply::json(QJsonArray{QJsonObject{{"aid", 5}, {"name", "Sarraf"}, {"code", "A1"}},
                                               QJsonObject{{"aid", 6}, {"name", "Sarraf"}, {"code", ""}},
                                               QJsonObject{{"id", 8}, {"exchangeName", "Pamir"}}}));
    // A city without a name is kept and labelled with a dash, not dropped from the list.
    server.setRoute("GET", api(QStringLiteral("/countery-cities")),
                    FakeReply::json(QJsonArray{QJsonObject{{"id", 3}, {"name", "Herat"}}, QJsonObject{{"id", 4}}}));
    // The extra brackets around the expected list are needed because the macro would otherwise
    // split its arguments at the comma inside the braces.
    QCOMPARE(labels(TestApp::run(RemittScope::loadCurrencies())), (QStringList{"1=Dollar", "2=EUR"}));
    QCOMPARE(labels(TestApp::run(RemittScope::loadAgents())), (QStringList{"5=Sarraf (A1)", "6=Sarraf", "8=Pamir"}));
    QCOMPARE(labels(TestApp::run(RemittScope::loadCities())), (QStringList{"3=Herat", "4=\u2014"}));
}

void TstRemittanceLookups::findRate_data()
{
    QTest::addColumn<QList<RemittDefaultRate>>("rates");
    QTest::addColumn<std::optional<qint64>>("agent");
    QTest::addColumn<double>("sell");
    // The row with aid 0 is the one for no particular agent. Agent 5 gets its own rate of 11,
    // while agent 7 and no agent fall back to 10.
    const QList<RemittDefaultRate> both{rateRow(2, 0, 10), rateRow(2, 5, 11)};
    QTest::newRow("agent 5") << both << std::optional<qint64>(5) << 11.0;
    QTest::newRow("agent 7") << both << std::optional<qint64>(7) << 10.0;
    QTest::newRow("no agent") << both << std::optional<qint64>() << 10.0;
    // With no general row to fall back on, the currency's single row is used although it belongs
    // to agent 5, so agent 7 also gets 11.
    QTest::newRow("single agent row, agent 7") << QList<RemittDefaultRate>{rateRow(2, 5, 11)}
                                               << std::optional<qint64>(7) << 11.0;
    QTest::newRow("single agent row, no agent") << QList<RemittDefaultRate>{rateRow(2, 5, 11)}
                                                << std::optional<qint64>() << 11.0;
}

void TstRemittanceLookups::findRate()
{
    QFETCH(QList<RemittDefaultRate>, rates);
    QFETCH(std::optional<qint64>, agent);
    QFETCH(double, sell);
    const std::optional<RemittDefaultRate> row = RemittScope::findRate(rates, 2, agent);
    // Has to come before the arrow below, since reading through an empty optional is undefined.
    QVERIFY(row);
    QCOMPARE(row->sellRate, sell);
    // No row has currency 3, so the fallbacks between agents must not reach across currencies.
    QVERIFY(!RemittScope::findRate(rates, 3, agent));
}

void TstRemittanceLookups::statusLabel_data()
{
    QTest::addColumn<QVariantMap>("row");
    QTest::addColumn<QString>("label");
    QTest::newRow("send status 2") << QVariantMap{{"sendStatus", 2}} << QStringLiteral("Rejected");
    // A pay status of 0 is a real value and not a missing one: it decides the label as "Open"
    // although the send status alone would give "Rejected".
    QTest::newRow("pay status wins") << QVariantMap{{"payStatus", 0}, {"sendStatus", 2}} << QStringLiteral("Open");
    // The flag arrives as the text "true" and outranks the status, which by itself would read
    // "Paid", as the "status 1" row shows.
    QTest::newRow("closed flag") << QVariantMap{{"status", 1}, {"isClosed", "true"}} << QStringLiteral("Closed");
    QTest::newRow("status 9") << QVariantMap{{"status", 9}} << QStringLiteral("Closed");
    QTest::newRow("status 1") << QVariantMap{{"status", 1}} << QStringLiteral("Paid");
    // A status without a word of its own is shown as its number, while a row with no status at all
    // reads "Open".
    QTest::newRow("status 4") << QVariantMap{{"status", 4}} << QStringLiteral("4");
    QTest::newRow("none") << QVariantMap{} << QStringLiteral("Open");
}

void TstRemittanceLookups::statusLabel()
{
    QFETCH(QVariantMap, row);
    QFETCH(QString, label);
    QCOMPARE(RemittScope::statusLabel(AppLocalizations::of(), row), label);
}

void TstRemittanceLookups::dateFieldsUseTheClock()
{
    // A fixed moment with one-digit hour, minute and second, so the result also shows the padding
    // to "09:05:07".
    remSetClock([] { return QDateTime(QDate(2024, 3, 1), QTime(9, 5, 7)); });
    const QVariantMap fields = remDateFields(QStringLiteral("2024-03-01"));
    // Taken out before the compare, because a failing QCOMPARE returns at once and would leave the
    // fixed clock in place for later tests.
    remSetClock({});
    QCOMPARE(fields, (QVariantMap{{"date", "2024-03-01"},
                                  {"time", "09:05:07"},
                                  {"datetime", "2024-03-01T09:05:07"},
                                  {"remittDate", "2024-03-01"}}));
}

void TstRemittanceLookups::typedNumbers_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QVariant>("number");
    // A whole number is expected as a qlonglong and a number with decimals as a double. Outer
    // spaces and the grouping comma are dropped, so " 1,234 " gives 1234.
    QTest::newRow("grouped") << QStringLiteral(" 1,234 ") << QVariant(qlonglong(1234));
    QTest::newRow("decimal") << QStringLiteral("12.5") << QVariant(12.5);
    QTest::newRow("empty") << QString() << QVariant(qlonglong(0));
    QTest::newRow("blank") << QStringLiteral("  ") << QVariant(qlonglong(0));
    // An invalid QVariant stands for refused text, which keeps it apart from an empty field, where
    // 0 is the proper reading.
    QTest::newRow("letters refused") << QStringLiteral("abc") << QVariant();
}

void TstRemittanceLookups::typedNumbers()
{
    QFETCH(QString, text);
    QFETCH(QVariant, number);
    QCOMPARE(readAmount(text), number);
    // Rate texts keep at least one decimal, so 72 becomes "72.0", while 71.25 keeps both of its
    // own. The two checks don't depend on the row and simply repeat with each one.
    QCOMPARE(remRateText(72), QStringLiteral("72.0"));
    QCOMPARE(remRateText(71.25), QStringLiteral("71.25"));
}

QTEST_GUILESS_MAIN(TstRemittanceLookups)
#include "tst_remittance_lookups.moc"
