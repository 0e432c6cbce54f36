// The currency balance controller against the fake server: what it asks,
// how it reads the reports, its preset currency, totals, reference rate and
// summary text.

#include "l10n/app_localizations.h"
#include "presentation/route_names/debtors_route_names.h"
#include "presentation/route_names/statement_route_names.h"
#include "presentation/pages/trading/toman_balance/toman_balance_page_controller.h"
#include "presentation/widgets/fields/text_controller.h"
#include "toman_balance_harness.h"

#include <QtTest>

#include <memory>

namespace {
using Hits = QList<TbBalanceHit>;
using Ids = QList<QPair<int, QString>>;

// Keeps the order of the hits, so comparing the result checks the sorting as well as which
// accounts are there.
QList<qint64> aidsOf(const Hits &hits)
{
    QList<qint64> out;
    for (const TbBalanceHit &hit : hits)
        out << hit.aid;
    return out;
}
} // namespace

// The tests share one harness, whose fake server answers with the bodies, statuses, currencies and
// rates set on it. A test therefore sets these first and calls loaded() after, since the
// controller works from what load() fetched; later changes show only after another load().
class TstTomanBalanceController : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Fixes the number format, so that texts such as "1,200" do not depend on the machine's
        // locale.
        QLocale::setDefault(QLocale(QStringLiteral("en_US")));
        h.start();
    }
    // Runs before every test and every data row, so answers set by one row do not reach the next.
    void init() { h.reset(); }
    // Drops the controller after each row, before init() resets the harness for the next one.
    void cleanup() { m_controller.reset(); }
    void cleanupTestCase() { h.tearDown(); }

    void asksBothReportsForTheCurrentPeriod();
    void presetCurrency_data();
    void presetCurrency();
    void chosenCurrencyStaysOnReload();
    void readsCustomerReportInBothShapes_data();
    void readsCustomerReportInBothShapes();
    void splitsGroupsIntoBanksAndCashBoxes();
    void readsNamesIdsAndBalances();
    void totalsAndSides();
    void referenceRate_data();
    void referenceRate();
    void errorsCustomersMessageWins_data();
    void errorsCustomersMessageWins();
    void secondLoadWhileLoadingDoesNothing();
    void searchFiltersLinesOnly();
    void chooseCurrencyFoldsSections();
    void opensStatementOnlyForReadableAccount();
    void shareWithoutCurrencyWarns();
    void shareText();

private:
    // Creates a new controller and waits until its load has finished, so callers can read results
    // at once. The pointer is borrowed: m_controller owns the object, and cleanup() or another
    // call to loaded() ends its life.
    TomanBalancePageController *loaded()
    {
        m_controller = std::make_unique<TomanBalancePageController>();
        TestApp::run(m_controller->load());
        return m_controller.get();
    }

    // Declared before m_controller, so it is destroyed after it and outlives any controller still
    // held.
    TomanBalanceHarness h;
    std::unique_ptr<TomanBalancePageController> m_controller;
};

void TstTomanBalanceController::asksBothReportsForTheCurrentPeriod()
{
    TomanBalancePageController *c = loaded();
    QVERIFY(!c->loading());
    const QList<RecordedRequest> requests = h.app->server.requests("GET", TomanBalanceHarness::kDetail);
    // One load sends exactly two detail requests, one for customers and one for banks and cash
    // boxes together.
    QCOMPARE(requests.size(), 2);
    QList<QList<QPair<QString, QString>>> queries;
    for (const RecordedRequest &request : requests) {
        // Neither the order of the parameters in a URL nor the order in which the two requests
        // arrive matters here, so both levels are sorted before comparing.
        QList<QPair<QString, QString>> items = request.query.queryItems(QUrl::FullyDecoded);
        std::sort(items.begin(), items.end());
        queries << items;
    }
    std::sort(queries.begin(), queries.end());
    using Q = QList<QPair<QString, QString>>;
    // The bank report covers four subsidiaries of ledger 21 in one request and asks for them
    // grouped, which is what later lets the controller split banks from cash boxes. The customer
    // report needs one subsidiary and no grouping.
    const Q banks{{"branchId", "3"}, {"groupBy", "subsidiary"}, {"ledgerId", "21"}, {"periodId", "9"},
                  {"subsidiaryIds", "1,2,3,4"}};
    const Q customers{{"branchId", "3"}, {"ledgerId", "32"}, {"periodId", "9"}, {"subsidiaryIds", "1"}};
    QList<Q> expected{customers, banks};
    // The expected list needs the same sort. Both queries start with branchId 3, so the second
    // pair decides: "groupBy" comes before "ledgerId", which puts banks first.
    std::sort(expected.begin(), expected.end());
    QCOMPARE(queries, expected);
    QCOMPARE(h.app->server.count("GET", "/api/v1/periods"), 1);
    QCOMPARE(h.app->server.count("GET", "/api/v1/default-rates"), 1);
}

// The preset goes by name first, then the base currency, then the first in the list. Names match
// in either case and also inside a longer label, as in "IRR (cash)".
void TstTomanBalanceController::presetCurrency_data()
{
    QTest::addColumn<Ids>("currencies");
    QTest::addColumn<std::optional<qint64>>("base");
    QTest::addColumn<std::optional<qint64>>("expected");
    using O = std::optional<qint64>;
    // IRT stands earlier in the list, yet 6 is expected: the order of the names tried decides, not
    // the order of the currencies.
    QTest::newRow("TMN is tried before IRT") << Ids{{1, "USD"}, {5, "IRT"}, {6, "TMN"}} << O{} << O{6};
    QTest::newRow("toman in Persian script") << Ids{{1, "USD"}, {8, QString::fromUtf8("تومان")}} << O{} << O{8};
    QTest::newRow("a label holding the name") << Ids{{1, "USD"}, {4, "IRR (cash)"}} << O{} << O{4};
    QTest::newRow("lower case matches") << Ids{{1, "USD"}, {4, "irr"}} << O{} << O{4};
    // The base id 7 is not among the listed currencies and is still chosen; it is not checked
    // against the list.
    QTest::newRow("none: the base currency") << Ids{{1, "USD"}, {2, "EUR"}} << O{7} << O{7};
    QTest::newRow("none and no base: the first") << Ids{{1, "USD"}, {2, "EUR"}} << O{} << O{1};
    QTest::newRow("no currencies, no base") << Ids{} << O{} << O{};
}

void TstTomanBalanceController::presetCurrency()
{
    QFETCH(Ids, currencies);
    QFETCH(std::optional<qint64>, base);
    QFETCH(std::optional<qint64>, expected);
    h.setCurrencies(currencies);
    // Currencies and base are set before loaded(), because the preset is chosen during the load.
    TomanBalanceHarness::setBaseCurrency(base);
    QCOMPARE(loaded()->selectedCurrencyId(), expected);
}

void TstTomanBalanceController::chosenCurrencyStaysOnReload()
{
    // The account holds different balances in the two currencies, 100 and 5, so the balance shown
    // tells which currency the lines were built for.
    h.customersBody = QJsonArray{TomanBalanceHarness::account(11, "Ali", {{1, 100}, {2, 5}})};
    TomanBalancePageController *c = loaded();
    QCOMPARE(c->selectedCurrencyId(), std::optional<qint64>(2));
    // After a reload the user's choice must win over the preset, which would be 2 again.
    c->selectCurrency(1);
    TestApp::run(c->load());
    QCOMPARE(c->selectedCurrencyId(), std::optional<qint64>(1));
    // value(0) gives a default hit when the list is empty, so a missing line fails the comparison
    // instead of stopping the program.
    QCOMPARE(c->customerHits().value(0).balance, 100.0);
    // A currency that is gone falls back to the preset.
    h.setCurrencies({{2, "TMN"}});
    // Currency 1 is no longer listed, so keeping it would leave a selection the user cannot see.
    TestApp::run(c->load());
    QCOMPARE(c->selectedCurrencyId(), std::optional<qint64>(2));
}

// The same two accounts arrive in three wrappings and must read alike. In the first, only the
// details of the first row count: the second row, with aid 99, must not turn up as an account.
void TstTomanBalanceController::readsCustomerReportInBothShapes_data()
{
    QTest::addColumn<QJsonValue>("body");
    const QJsonArray accounts{TomanBalanceHarness::account(11, "Ali", {{2, 300}}),
                              TomanBalanceHarness::account(12, "Bahar", {{2, -50}})};
    QTest::newRow("first row with details")
        << QJsonValue(QJsonArray{QJsonObject{{"details", accounts}}, QJsonObject{{"aid", 99}}});
    QTest::newRow("plain list") << QJsonValue(accounts);
    QTest::newRow("wrapped in data") << QJsonValue(QJsonObject{{"data", accounts}});
}

void TstTomanBalanceController::readsCustomerReportInBothShapes()
{
    QFETCH(QJsonValue, body);
    h.customersBody = body;
    TomanBalancePageController *c = loaded();
    QCOMPARE(aidsOf(c->customerHits()), (QList<qint64>{11, 12}));
    for (const TbBalanceHit &hit : c->customerHits()) {
        // Every customer line carries ledger 32 and subsidiary 1, the pair the customer request
        // asks for; opening a statement needs both.
        QCOMPARE(hit.ledgerId, 32);
        QCOMPARE(hit.subsidiaryId, 1);
    }
}

void TstTomanBalanceController::splitsGroupsIntoBanksAndCashBoxes()
{
    // The group key arrives as text in one group and as a number in the others, and both must be
    // read. Subsidiary 3 holds banks, while 1 and 4 go to the cash boxes.
    h.banksBody = TomanBalanceHarness::groups(
        {{QJsonValue("3"), QJsonArray{TomanBalanceHarness::account(21, "Melli", {{2, 1000}})}},
         {QJsonValue(1), QJsonArray{TomanBalanceHarness::account(31, "Safe", {{2, 40}})}},
         {QJsonValue(4), QJsonArray{TomanBalanceHarness::account(32, "Petty", {{2, -5}})}}});
    TomanBalancePageController *c = loaded();
    QCOMPARE(aidsOf(c->bankHits()), (QList<qint64>{21}));
    QCOMPARE(c->bankHits().first().subsidiaryId, 3);
    QCOMPARE(c->bankHits().first().ledgerId, 21);
    QCOMPARE(aidsOf(c->cashHits()), (QList<qint64>{31, 32}));
    // Cash boxes from different groups share one list, so each line has to keep the subsidiary of
    // its own group.
    QCOMPARE(c->cashHits().at(0).subsidiaryId, 1);
    QCOMPARE(c->cashHits().at(1).subsidiaryId, 4);
    // Bank and cash lines must not leak into the customers, whose report is left at the harness
    // default here.
    QVERIFY(c->customerHits().isEmpty());
}

void TstTomanBalanceController::readsNamesIdsAndBalances()
{
    // This account has its name only in the plain "name" field, with spaces that must be trimmed.
    QJsonObject named = TomanBalanceHarness::account(43, QString(), {{2, 20}});
    named.insert("name", "  Plain name  ");
    // Two entries are for currency 2, one under "cry" and one under "id" as text. The later one
    // wins, so the balance is -700, neither 1 nor the sum -699. The entry with currency id 0 has
    // no effect on it.
    QJsonObject lastWins = TomanBalanceHarness::account(44, "Twice", {{2, 1}});
    lastWins["currencies"] = QJsonArray{QJsonObject{{"cry", 2}, {"balance", 1}},
                                        QJsonObject{{"id", "2"}, {"balance", -700}},
                                        QJsonObject{{"currencyId", 0}, {"balance", 5}}};
    // Covers the odd inputs: no name, an id that is not a number, a balance written as text, a
    // null balance and a zero one.
    h.customersBody = QJsonArray{
        TomanBalanceHarness::account(42, QString(), {{2, 500}}),
        TomanBalanceHarness::account("x1", "Unreadable", {{2, 10}}),
        TomanBalanceHarness::account(45, "Text", {{2, "1,250.5"}}),
        TomanBalanceHarness::account(46, "Null", {{2, QJsonValue::Null}}),
        TomanBalanceHarness::account(47, "Debtor", {{2, -900}}),
        TomanBalanceHarness::account(48, "Zero", {{2, 0}}),
        named,
        lastWins,
    };
    TomanBalancePageController *c = loaded();
    const Hits hits = c->customerHits();
    // By size, largest first: -900 before 500.
    QCOMPARE(aidsOf(hits), (QList<qint64>{45, 47, 44, 42, 43, 0}));
    // The text "1,250.5" is read with its group separator; stopping at the comma would give 1.
    QCOMPARE(hits.at(0).balance, 1250.5);
    QCOMPARE(hits.at(2).balance, -700.0);
    // Without a name, the line falls back to "#" and the account id.
    QCOMPARE(hits.at(3).name, QStringLiteral("#42"));
    QCOMPARE(hits.at(4).name, QStringLiteral("Plain name"));
    QCOMPARE(hits.at(5).name, QStringLiteral("Unreadable"));
    // 0 marks an id that could not be read. The balance still counts, but openHit refuses such a
    // line.
    QCOMPARE(hits.at(5).aid, 0);
}

// Totals keep the sign, sides do not. Customers give 500 - 200 = 300, and with the bank's 1000 and
// the box's -50 the grand total is 1250. Debtors sum the positive lines of all three sections, 500
// + 1000 = 1500; creditors sum the negative ones as a positive figure, 200 + 50 = 250. Debtors
// minus creditors is the grand total again.
void TstTomanBalanceController::totalsAndSides()
{
    h.customersBody = QJsonArray{TomanBalanceHarness::account(1, "A", {{2, 500}}),
                                 TomanBalanceHarness::account(2, "B", {{2, -200}}),
                                 TomanBalanceHarness::account(3, "C", {{2, 0}})};
    h.banksBody = TomanBalanceHarness::groups(
        {{QJsonValue(3), QJsonArray{TomanBalanceHarness::account(21, "Bank", {{2, 1000}})}},
         {QJsonValue(2), QJsonArray{TomanBalanceHarness::account(31, "Box", {{2, -50}})}}});
    TomanBalancePageController *c = loaded();
    QCOMPARE(c->customerHits().size(), 2);
    QCOMPARE(c->customersTotal().value(), 300.0);
    QCOMPARE(c->banksTotal().value(), 1000.0);
    QCOMPARE(c->cashesTotal().value(), -50.0);
    QCOMPARE(c->grandTotal().value(), 1250.0);
    QCOMPARE(c->debtorsTotal().value(), 1500.0);
    QCOMPARE(c->creditorsTotal().value(), 250.0);
}

// Every row works on a grand total of 400. The first rate that is not 0 is taken, in the order
// mid, buy, sell. With sign 1 the total is divided by it, and the reference rate is shown as its
// inverse.
void TstTomanBalanceController::referenceRate_data()
{
    QTest::addColumn<QJsonArray>("rates");
    QTest::addColumn<std::optional<qint64>>("base");
    QTest::addColumn<std::optional<double>>("rate");
    QTest::addColumn<double>("total");
    using O = std::optional<double>;
    const double grand = 400.0;
    // All rates are for currency 2, the one the test expects to be selected; only the account, the
    // sign and the three rates vary.
    auto row = [](int aid, int sign, double mid, double buy, double sell) {
        return QJsonObject{{"cry", 2}, {"aid", aid}, {"sign", sign}, {"midRate", mid}, {"buyRate", buy},
                           {"sellRate", sell}};
    };
    // When the chosen currency is the base itself the rate is 1, so the mid rate of 3 must not be
    // applied.
    QTest::newRow("the base currency ignores the rates")
        << QJsonArray{row(0, 0, 3, 0, 0)} << std::optional<qint64>(2) << O{1.0} << grand;
    // 1 / 0.00002 gives the rate 50000, and 400 / 0.00002 gives a total of 20,000,000.
    QTest::newRow("sign 1 divides by the buy rate")
        << QJsonArray{row(0, 1, 0, 0.00002, 0)} << std::optional<qint64>() << O{50000.0} << grand / 0.00002;
    // All three rates are filled with different values, so 3 can only come from the mid rate.
    QTest::newRow("sign 0 multiplies by the mid rate")
        << QJsonArray{row(0, 0, 3, 2, 1)} << std::optional<qint64>() << O{3.0} << grand * 3;
    QTest::newRow("sell rate last") << QJsonArray{row(0, 0, 0, 0, 5)} << std::optional<qint64>() << O{5.0}
                                    << grand * 5;
    // A rate of 0 counts as not set. Without any usable rate the optional is empty and the total
    // is 0, not the unconverted 400.
    QTest::newRow("all three rates 0") << QJsonArray{row(0, 0, 0, 0, 0)} << std::optional<qint64>() << O{} << 0.0;
    QTest::newRow("no row") << QJsonArray{} << std::optional<qint64>() << O{} << 0.0;
    // The row with aid 0 wins although it comes second: the rate is 2, not the 9 kept for account
    // 55.
    QTest::newRow("the branch-wide row wins")
        << QJsonArray{row(55, 0, 9, 0, 0), row(0, 0, 2, 0, 0)} << std::optional<qint64>() << O{2.0} << grand * 2;
    // With no aid 0 row, list order decides, so 9 is taken from the first row.
    QTest::newRow("else the first row") << QJsonArray{row(55, 0, 9, 0, 0), row(56, 0, 2, 0, 0)}
                                        << std::optional<qint64>() << O{9.0} << grand * 9;
}

void TstTomanBalanceController::referenceRate()
{
    QFETCH(QJsonArray, rates);
    QFETCH(std::optional<qint64>, base);
    QFETCH(std::optional<double>, rate);
    QFETCH(double, total);
    h.setRates(rates);
    TomanBalanceHarness::setBaseCurrency(base);
    h.customersBody = QJsonArray{TomanBalanceHarness::account(1, "A", {{2, 400}})};
    TomanBalancePageController *c = loaded();
    // Checked first, because the balance and the rates all belong to currency 2; another preset
    // would make the comparisons below meaningless.
    QCOMPARE(c->selectedCurrencyId(), std::optional<qint64>(2));
    QCOMPARE(c->hasReferenceRate(), rate.has_value());
    // The rate is read only when one is expected, since the optional may be empty.
    if (rate)
        QCOMPARE(*c->referenceRate(), *rate);
    QCOMPARE(c->totalAtReference().value(), total);
}

// The two reports fail independently: the one that succeeds still shows its line, and only one
// message is kept, the customers' when both fail.
void TstTomanBalanceController::errorsCustomersMessageWins_data()
{
    QTest::addColumn<int>("customersStatus");
    QTest::addColumn<int>("banksStatus");
    QTest::addColumn<QString>("error");
    QTest::addColumn<int>("customerLines");
    QTest::addColumn<int>("bankLines");
    QTest::newRow("both fail") << 500 << 500 << "customers down" << 0 << 0;
    QTest::newRow("customers fail") << 500 << 200 << "customers down" << 0 << 1;
    QTest::newRow("banks fail") << 200 << 500 << "banks down" << 1 << 0;
    QTest::newRow("none fails") << 200 << 200 << "" << 1 << 1;
}

void TstTomanBalanceController::errorsCustomersMessageWins()
{
    QFETCH(int, customersStatus);
    QFETCH(int, banksStatus);
    QFETCH(QString, error);
    QFETCH(int, customerLines);
    QFETCH(int, bankLines);
    h.customersBody = QJsonArray{TomanBalanceHarness::account(1, "A", {{2, 400}})};
    h.banksBody = TomanBalanceHarness::groups(
        {{QJsonValue(3), QJsonArray{TomanBalanceHarness::account(21, "Bank", {{2, 1000}})}}});
    h.customersStatus = customersStatus;
    h.banksStatus = banksStatus;
    TomanBalancePageController *c = loaded();
    QCOMPARE(c->error(), error);
    QCOMPARE(c->customerHits().size(), customerLines);
    QCOMPARE(c->bankHits().size(), bankLines);
    // The accounts behind the lines must be empty too after a failure, not just the lines built
    // from them.
    QCOMPARE(c->customerAccounts().size(), customerLines);
    // A reload that succeeds clears the message.
    h.customersStatus = 200;
    h.banksStatus = 200;
    // The same controller loads again, so this shows that the old message is cleared and the
    // missing bank line comes back.
    TestApp::run(c->load());
    QCOMPARE(c->error(), QString());
    QCOMPARE(c->bankHits().size(), 1);
}

void TstTomanBalanceController::secondLoadWhileLoadingDoesNothing()
{
    h.customersBody = QJsonArray{TomanBalanceHarness::account(1, "A", {{2, 400}})};
    // Holds back the answers to both detail requests, which keeps the first load in progress for
    // as long as the test needs.
    FakeHold hold = h.app->server.hold("GET", TomanBalanceHarness::kDetail, 2);
    // loaded() cannot be used here: it waits for the load to finish, which does not happen until
    // the hold is released.
    m_controller = std::make_unique<TomanBalancePageController>();
    TomanBalancePageController *c = m_controller.get();
    QCoro::Task<void> first = c->load();
    // The flag must be up as soon as load() has been called, without a turn of the event loop, or
    // a second call made right away would slip past it.
    QVERIFY(c->loading());
    QTRY_COMPARE(hold.caught(), 2);
    // The second call finishes while the first still waits, and must leave the loading flag alone,
    // as the next check shows.
    TestApp::run(c->load());
    QVERIFY(c->loading());
    hold.release();
    // The task is moved into run(), which waits for the first load to end now that its answers are
    // free.
    TestApp::run(std::move(first));
    QVERIFY(!c->loading());
    // Still two detail requests and one for currencies, so the second call sent nothing of its
    // own.
    QCOMPARE(h.app->server.count("GET", TomanBalanceHarness::kDetail), 2);
    QCOMPARE(h.app->server.count("GET", "/api/v1/currencies"), 1);
    QCOMPARE(c->customerHits().size(), 1);
}

void TstTomanBalanceController::searchFiltersLinesOnly()
{
    h.customersBody = QJsonArray{TomanBalanceHarness::account(1, "Ali Rezaei", {{2, 400}}),
                                 TomanBalanceHarness::account(2, "Bahar", {{2, -100}})};
    TomanBalancePageController *c = loaded();
    const int revision = c->revision();
    // Typing in the field is enough to start the search, and it raises the revision by exactly
    // one. The text is stored as typed, while matching trims the spaces and ignores case, so "
    // REZA " finds "Ali Rezaei".
    c->searchController->setText(QStringLiteral("  REZA "));
    QCOMPARE(c->search(), QStringLiteral("  REZA "));
    QCOMPARE(c->revision(), revision + 1);
    QCOMPARE(aidsOf(c->filteredCustomers()), (QList<qint64>{1}));
    c->setSearch(QStringLiteral("nobody"));
    QVERIFY(c->filteredCustomers().isEmpty());
    // No line matches, yet the total stays 400 - 100 = 300: totals are taken from all lines, not
    // from the filtered ones.
    QCOMPARE(c->customersTotal().value(), 300.0);
    QCOMPARE(c->customerHits().size(), 2);
    // Clearing has to empty the text field as well, or the field would show a search that no
    // longer applies.
    c->clearSearch();
    QCOMPARE(c->search(), QString());
    QCOMPARE(c->searchController->text(), QString());
    QCOMPARE(c->filteredCustomers().size(), 2);
}

void TstTomanBalanceController::chooseCurrencyFoldsSections()
{
    h.customersBody = QJsonArray{TomanBalanceHarness::account(1, "A", {{1, 7}, {2, 400}})};
    TomanBalancePageController *c = loaded();
    c->toggleShowAll();
    QVERIFY(c->showAll());
    // Choosing nothing is ignored: the currency stays 2 and the opened section stays open.
    c->selectCurrency(std::nullopt);
    QVERIFY(c->showAll());
    QCOMPARE(c->selectedCurrencyId(), std::optional<qint64>(2));
    // A real change of currency folds the section again and rebuilds the lines, here with the
    // balance 7 held in currency 1.
    c->selectCurrency(1);
    QVERIFY(!c->showAll());
    QCOMPARE(c->customerHits().value(0).balance, 7.0);
    // No request: the lines come from what was loaded.
    QCOMPARE(h.app->server.count("GET", TomanBalanceHarness::kDetail), 2);
}

void TstTomanBalanceController::opensStatementOnlyForReadableAccount()
{
    // Starts from a known page, so that the refused hit can be seen to leave the route unchanged.
    QVERIFY(Router::instance().offAllNamed(DebtorsRoutes::debtorsPage));
    // Nothing is loaded, because openHit works from the hit alone.
    TomanBalancePageController c;
    // Aid 0 stands for an account whose id could not be read, so there is no statement to open.
    c.openHit(TbBalanceHit{0, QStringLiteral("Unreadable"), 10, 32, 1});
    QCOMPARE(Router::instance().currentRoute(), DebtorsRoutes::debtorsPage);
    c.openHit(TbBalanceHit{21, QStringLiteral("Melli"), 10, 21, 3});
    QCOMPARE(Router::instance().currentRoute(), StatementRoutes::accountStatement);
    // The id, name, ledger and subsidiary are taken from the hit itself; the balance of 10 is not
    // passed on.
    QCOMPARE(Router::instance().arguments(),
             (QVariantMap{{"accountId", 21}, {"accountName", "Melli"}, {"ledgerId", 21}, {"subsidiaryId", 3}}));
}

void TstTomanBalanceController::shareWithoutCurrencyWarns()
{
    // With no currencies and no base there is nothing to preselect, which is the state share() has
    // to catch.
    h.setCurrencies({});
    TomanBalancePageController *c = loaded();
    QCOMPARE(c->selectedCurrencyId(), std::nullopt);
    TestApp::run(c->share(AppLocalizations::of()));
    // The warning is polled for rather than read once, as it may appear after share() has
    // finished.
    QTRY_COMPARE(h.snacks(), QStringList{AppLocalizations::of().emptyList()});
    QCOMPARE(h.app->plugins.shareSheet->calls.size(), 0);
}

void TstTomanBalanceController::shareText()
{
    // The base differs from the shown currency 2; if they were equal the rate would be 1 and the
    // rate row would be ignored.
    TomanBalanceHarness::setBaseCurrency(9);
    // Sign 1 with a buy rate of 3 gives the reference rate 1 / 3, shown as 0.33333333, and the
    // total 1,800 / 3 = 600.
    h.setRates(QJsonArray{QJsonObject{{"cry", 2}, {"aid", 0}, {"sign", 1}, {"buyRate", 3}}});
    h.customersBody = QJsonArray{TomanBalanceHarness::account(1, "Ali", {{2, 1500}}),
                                 TomanBalanceHarness::account(2, "Bahar", {{2, -300}})};
    h.banksBody = TomanBalanceHarness::groups(
        {{QJsonValue(3), QJsonArray{TomanBalanceHarness::account(21, "Bank", {{2, 600}})}}});
    TomanBalancePageController *c = loaded();
    // The figures in brackets count lines. Customers are 1500 - 300 = 1,200 in 2 lines, and with
    // the bank's 600 the grand total is 1,800. Debtors are 1500 + 600 = 2,100. The minus in the
    // creditors label is U+2212, not a hyphen, and every line, the last included, ends with a line
    // break.
    const QString expected = QStringLiteral("Currency balance summary\n"
                                            "TMN\n"
                                            "\u2014\n"
                                            "Customers: 1,200 (2)\n"
                                            "Banks: 600 (1)\n"
                                            "Cash boxes: 0 (0)\n"
                                            "Grand total: 1,800\n"
                                            "Debtors (+): 2,100\n"
                                            "Creditors (\u2212): 300\n"
                                            "Reference rate: 0.33333333\n"
                                            "Total at reference rate: 600 (In base (IRT))\n");
    QCOMPARE(c->shareText(AppLocalizations::of()), expected);
    // A search changes neither the totals nor the text.
    c->setSearch(QStringLiteral("nobody"));
    QCOMPARE(c->shareText(AppLocalizations::of()), expected);
    // The sheet must open once and receive the same text that shareText returns, with the search
    // still set.
    TestApp::run(c->share(AppLocalizations::of()));
    QCOMPARE(h.app->plugins.shareSheet->calls.size(), 1);
    QCOMPARE(h.app->plugins.shareSheet->calls.first().text, expected);

    // Without a rate: one line instead of two.
    h.setRates(QJsonArray{});
    TestApp::run(c->load());
    // Only the end is compared, which is enough to show that the single notice follows the
    // creditors line directly and that nothing comes after it.
    QVERIFY(c->shareText(AppLocalizations::of()).endsWith(QStringLiteral("Creditors (\u2212): 300\n"
                                                                         "No reference rate for this currency\n")));
}

// The macro creates the application object before the test class, so the harness member is built
// when one already exists.
QTEST_MAIN(TstTomanBalanceController)
#include "tst_toman_balance_controller.moc"
