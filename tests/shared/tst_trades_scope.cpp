// The trade helper set: typed numbers, route arguments, flags, account
// options, currencies and the two pickers, against the fake server.

#include "core/container/get_it.h"
#include "core/permissions/permission_service.h"
#include "l10n/app_localizations.h"
#include "presentation/shared/trades/trade_pickers.h"
#include "presentation/shared/trades/trades_shared.h"
#include "presentation/widgets/list/record_list_area.h"
#include "presentation/widgets/fields/text_controller.h"
#include "presentation/widgets/utils.h"
#include "sheet_test_helpers.h"
#include "test_app.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtTest>

// One TestApp and one root widget serve the whole class, while init() and cleanup() run around
// each test function and each data row. State a test leaves in the server, the session or an open
// sheet would otherwise reach the next row.
class TstTradesScope : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // The texts compared below hold English digits, "." as the decimal point and "," as the
        // grouping mark, so the locale is fixed rather than taken from the machine.
        QLocale::setDefault(QLocale(QStringLiteral("en_US")));
        m_app = std::make_unique<TestApp>();
        m_root.resize(900, 700);
        new QVBoxLayout(&m_root);
        m_root.show();
        Utils::installSnackBarHost(&m_root);
    }
    void init()
    {
        // The reset comes first so that each row counts from zero: ensureAccountOption compares
        // the number of all recorded requests, which also means signing in must leave none behind.
        m_app->server.reset();
        m_app->signIn();
    }
    void cleanup() { sheet_test::closeAll(); }
    // Ends the app while m_root still lives. Left to the destructor the order would be the
    // reverse, as members go from last to first.
    void cleanupTestCase() { m_app.reset(); }

    void parseDouble_data();
    void parseDouble();
    void numText_data();
    void numText();
    void currencyFlagUrl();
    void currencyRows();
    void baseCurrencySymbol();
    void ensureAccountOption_data();
    void ensureAccountOption();
    void defaultRatePickerListsOneCurrency();
    void beneficiaryPickerQueriesAndTitles();

private:
    std::unique_ptr<TestApp> m_app;
    // A widget held by value needs a running QApplication when the test object is built;
    // QTEST_MAIN creates the application first.
    QWidget m_root;
};

// Text that can't be read as a number gives 0 instead of an error, so a caller can't tell "abc" or
// an empty field from a typed 0.
void TstTradesScope::parseDouble_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");
    QTest::newRow("grouped") << "1,234.5" << 1234.5;
    QTest::newRow("blanks") << " 7 " << 7.0;
    QTest::newRow("empty") << "" << 0.0;
    QTest::newRow("letters") << "abc" << 0.0;
    QTest::newRow("negative") << "-3" << -3.0;
    QTest::newRow("decimal") << "0.0035" << 0.0035;
}

void TstTradesScope::parseDouble()
{
    QFETCH(QString, text);
    QFETCH(double, value);
    // QCOMPARE allows a tiny relative difference between doubles. Against an expected 0.0 that
    // margin shrinks to nothing, so the "empty" and "letters" rows need an exact zero.
    QCOMPARE(tradeParseDouble(text), value);
}

// Zero is written as empty text, just like a missing value, and large numbers get neither grouping
// nor an exponent: 1234567.0 becomes "1234567".
void TstTradesScope::numText_data()
{
    QTest::addColumn<std::optional<double>>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("none") << std::optional<double>() << "";
    QTest::newRow("zero") << std::optional<double>(0.0) << "";
    QTest::newRow("whole") << std::optional<double>(5.0) << "5";
    QTest::newRow("fraction") << std::optional<double>(12.25) << "12.25";
    QTest::newRow("no grouping") << std::optional<double>(1234567.0) << "1234567";
    // 4000 / 13000 has no finite decimal form. The expected text keeps 16 digits, enough to read
    // the same double back, so the helper must not round to a fixed number of places.
    QTest::newRow("long fraction") << std::optional<double>(4000.0 / 13000.0) << "0.3076923076923077";
}

void TstTradesScope::numText()
{
    QFETCH(std::optional<double>, value);
    QFETCH(QString, text);
    QCOMPARE(tradeNumText(value), text);
    // The way back: the text of each row must parse to the value it came from. A missing value and
    // 0 share the empty text, hence value_or(0.0).
    QCOMPARE(tradeParseDouble(text), value.value_or(0.0));
}

// The flag address is the server's origin plus the flag path, so the API path in the session's
// base URL has to be cut off. The result follows the session: it changes with what is saved there
// and is gone once the session is cleared.
void TstTradesScope::currencyFlagUrl()
{
    const QString origin = m_app->server.baseUrl().toString();
    QCOMPARE(TradesScope::currencyFlagUrl(0), std::nullopt);
    QCOMPARE(TradesScope::currencyFlagUrl(std::nullopt), std::nullopt);
    QCOMPARE(TradesScope::currencyFlagUrl(5), std::optional<QString>(origin + "/flags/5.png"));
    // A trailing slash after the API path is dropped too.
    task_wait::waitFor(m_app->session()->saveSession("A1", m_app->apiBase() + "/", "R1", SessionUser{7, "ali", {}, 3}));
    QCOMPARE(TradesScope::currencyFlagUrl(5), std::optional<QString>(origin + "/flags/5.png"));
    // Just 0 and a missing id mean "no flag"; a negative id still makes an address.
    QCOMPARE(TradesScope::currencyFlagUrl(-2), std::optional<QString>(origin + "/flags/-2.png"));
    task_wait::waitFor(m_app->session()->clear());
    QCOMPARE(TradesScope::currencyFlagUrl(5), std::nullopt);
}

void TstTradesScope::currencyRows()
{
    m_app->server.setRoute("GET", api("/currencies"),
                           FakeReply::json(QJsonArray{
                               QJsonObject{{"id", 2}, {"symbol", "  "}, {"name", " Dollar "}, {"sign", 1}, {"flag_id", 4}},
                               QJsonObject{{"id", 0}, {"symbol", "ZERO"}},
                               QJsonObject{{"symbol", "NOID"}},
                               QJsonObject{{"id", 3}, {"symbol", "EUR"}, {"flagId", "x"}},
                           }));
    const QList<TradeCurrency> got = TestApp::run(TradesScope::loadCurrencies());
    // Two of the four rows survive. The blank symbol of id 2 falls back to the trimmed name,
    // "Dollar"; id 0 and the row with no id are dropped; the EUR row gets sign 0 because it has
    // none, and no flag because "x" is not a number.
    const QList<TradeCurrency> expected{{2, "Dollar", 1, 4}, {3, "EUR", 0, std::nullopt}};
    QCOMPARE(got, expected);
    QCOMPARE(got.first().item(), (LookupItem{2, "Dollar"}));
    QCOMPARE(TradesScope::findCurrency(got, 3)->label, QStringLiteral("EUR"));
    // A missing id must not be read as 0, or it would find the row whose id is 0.
    QCOMPARE(TradesScope::findCurrency({{0, "Z"}}, std::nullopt), std::nullopt);

    // A failed load comes out as an empty list, not as an exception, so callers see the same as
    // for a server without currencies.
    m_app->server.setRoute("GET", api("/currencies"), FakeReply::json(QJsonObject{{"message", "down"}}, 500));
    QVERIFY(TestApp::run(TradesScope::loadCurrencies()).isEmpty());
}

void TstTradesScope::baseCurrencySymbol()
{
    const std::shared_ptr<PermissionService> permissions = getIt.get<PermissionService>();
    // The service comes from the container and outlives this test, so the profile is emptied here
    // for a known start and again at the end, to keep the made-up one from later tests.
    permissions->profile.reset();
    QCOMPARE(TradesScope::baseCurrencySymbol(), QString());
    UserProfileDto profile;
    profile.baseCurrency = QVariantMap{{"id", 1}, {"symbol", " IRR "}};
    permissions->profile = profile;
    QCOMPARE(TradesScope::baseCurrencySymbol(), QStringLiteral("IRR"));
    permissions->profile.reset();
}

// The requests column shows when the server is asked at all: an id of 0 and an id already among
// the options are settled locally, with 0 requests, and the others cost exactly one.
void TstTradesScope::ensureAccountOption_data()
{
    QTest::addColumn<std::optional<qint64>>("aid");
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<int>("requests");
    QTest::addColumn<std::optional<LookupItem>>("option");
    const QByteArray none;
    QTest::newRow("no account") << std::optional<qint64>(0) << none << 0 << std::optional<LookupItem>();
    QTest::newRow("among the options") << std::optional<qint64>(11) << none << 0
                                       << std::optional<LookupItem>({11, "Known"});
    QTest::newRow("fetched by name") << std::optional<qint64>(77) << QByteArray(R"({"name":" Box 7 "})") << 1
                                     << std::optional<LookupItem>({77, "Box 7"});
    QTest::newRow("detail name") << std::optional<qint64>(77) << QByteArray(R"({"detail_name":"Side"})") << 1
                                 << std::optional<LookupItem>({77, "Side"});
    // A name that is present but empty still stops the search for a detail name. The label then
    // falls back to the id, giving "77" and not "Side".
    QTest::newRow("empty name wins") << std::optional<qint64>(77)
                                     << QByteArray(R"({"name":"","detailName":"Side"})") << 1
                                     << std::optional<LookupItem>({77, "77"});
    // "!" is a mark for the test body, which turns it into status 500 with an empty object; it is
    // not sent as a reply. The failure yields no option instead of an error.
    QTest::newRow("failure") << std::optional<qint64>(77) << QByteArray("!") << 1
                             << std::optional<LookupItem>();
}

void TstTradesScope::ensureAccountOption()
{
    QFETCH(std::optional<qint64>, aid);
    QFETCH(QByteArray, reply);
    QFETCH(int, requests);
    QFETCH(std::optional<LookupItem>, option);
    const int status = reply == "!" ? 500 : 200;
    // The route is set for id 77 in every row. For the ids 0 and 11 it stays unused, which the
    // request count below confirms.
    m_app->server.setRoute("GET", api("/ac-tables/77"),
                           FakeReply::raw(status == 500 ? QByteArray("{}") : reply, status, "application/json"));
    const QList<LookupItem> options{{11, "Known"}};
    QCOMPARE(TestApp::run(TradesScope::ensureAccountOption(aid, options)), option);
    QCOMPARE(m_app->server.requests().size(), requests);
}

void TstTradesScope::defaultRatePickerListsOneCurrency()
{
    // The first number of a rate is the currency the picker filters by and the second is the aid
    // checked at the end. The EUR rate stands between the two USD ones so that a row's place in
    // the sheet differs from its place in this list.
    const QList<RemittDefaultRate> rates{
        {3, 0, 0, 0.0, 41.5, 0.0, "USD"},
        {4, 0, 0, 2.0, 3.0, 2.5, "EUR"},
        {3, 9, 0, 40.0, 42.0, 41.0, "USD"},
    };
    const AppLocalizations &loc = AppLocalizations::of();
    // The task is kept, not awaited: it finishes only when the sheet closes, and the taps that
    // close it come from the code below.
    QCoro::Task<std::optional<RemittDefaultRate>> picking = pickDefaultRate(loc, rates, 3, &m_root);
    auto *sheet = sheet_test::waitFor<TradeDefaultRateSheet>();
    QVERIFY(sheet);
    RecordCardsModel *model = sheet->listArea()->cards();
    QCOMPARE(model->rowCount(), 2);
    // The last figure of this rate is 0, so the title shows the sale rate 41.5 instead. The
    // subtitle still prints the missing buy rate as 0.
    QVERIFY(model->card(0).title.contains(QStringLiteral("41.5")));
    QVERIFY(model->card(0).subtitle.contains(loc.trBuyRate() + ": 0 \u00B7 " + loc.trSaleRate() + ": 41.5"));
    QVERIFY(model->card(1).title.contains(QStringLiteral("41")));
    // Row 1 counts within the filtered rows, so it is the third rate of the list, the one with aid
    // 9.
    sheet_test::tapRow(sheet->listArea(), 1);
    const std::optional<RemittDefaultRate> picked = task_wait::waitFor(std::move(picking));
    QVERIFY(picked);
    QCOMPARE(picked->aid, 9);

    // No row of the currency: the empty text.
    QCoro::Task<std::optional<RemittDefaultRate>> empty = pickDefaultRate(loc, rates, 8, &m_root);
    sheet = sheet_test::waitFor<TradeDefaultRateSheet>();
    QVERIFY(sheet);
    QVERIFY(sheet->listArea()->emptyLabel()->isVisible());
    QTest::keyClick(sheet, Qt::Key_Escape);
    QCOMPARE(task_wait::waitFor(std::move(empty)), std::nullopt);
}

void TstTradesScope::beneficiaryPickerQueriesAndTitles()
{
    m_app->server.setRoute("GET", api("/sale-buy-beneficiaries"),
                           FakeReply::json(QJsonArray{
                               QJsonObject{{"id", 4}, {"name", ""}, {"fullname", ""}, {"phone", "0912"}},
                               QJsonObject{{"id", 5}, {"name", "Sara"}, {"id_code", "A1"}, {"bank_name", "Melli"}},
                           }));
    const AppLocalizations &loc = AppLocalizations::of();
    QCoro::Task<std::optional<QVariantMap>> picking = pickTradeBeneficiary(loc, 0, &m_root);
    auto *sheet = sheet_test::waitFor<TradeBeneficiarySheet>();
    QVERIFY(sheet);
    // The first search ran before the sheet opened: no "aid" for 0, no "q".
    QList<RecordedRequest> sent = m_app->server.requests("GET", api("/sale-buy-beneficiaries"));
    QCOMPARE(sent.size(), 1);
    QVERIFY(sent.first().query.isEmpty());
    RecordCardsModel *model = sheet->listArea()->cards();
    QCOMPARE(model->rowCount(), 2);
    // With both name and fullname empty the title is a dash, so the row stays visible and can
    // still be told apart by its phone number.
    QCOMPARE(model->card(0).title, QStringLiteral("\u2014"));
    QVERIFY(model->card(0).subtitle.contains(QStringLiteral("0912")));
    QVERIFY(model->card(1).subtitle.contains(QStringLiteral("A1 \u00B7 Melli")));

    // A blank search sends no "q"; a typed one does, and only on submit.
    sheet->controller()->searchText()->setText(QStringLiteral("  "));
    QTest::mouseClick(sheet->searchButton(), Qt::LeftButton);
    // The click returns before the request reaches the server, so the count is polled while the
    // event loop runs.
    QTRY_COMPARE(m_app->server.count("GET", api("/sale-buy-beneficiaries")), 2);
    QVERIFY(m_app->server.requests("GET", api("/sale-buy-beneficiaries")).last().query.isEmpty());
    sheet->controller()->searchText()->setText(QStringLiteral(" Sa "));
    QTest::mouseClick(sheet->searchButton(), Qt::LeftButton);
    // A count of exactly 3 also shows that changing the text sent nothing by itself.
    QTRY_COMPARE(m_app->server.count("GET", api("/sale-buy-beneficiaries")), 3);
    QCOMPARE(m_app->server.requests("GET", api("/sale-buy-beneficiaries")).last().query.queryItemValue("q"),
             QStringLiteral("Sa"));
    // The server counts a request on arrival, before its reply has filled the list. Tapping waits
    // until the search is over, so that the row tapped belongs to the finished result.
    QTRY_VERIFY(!sheet->controller()->busy());
    sheet_test::tapRow(sheet->listArea(), 1);
    const std::optional<QVariantMap> picked = task_wait::waitFor(std::move(picking));
    QVERIFY(picked);
    QCOMPARE(picked->value("name").toString(), QStringLiteral("Sara"));

    // With an account the search carries it; a failure shows the server's message.
    m_app->server.setRoute("GET", api("/sale-buy-beneficiaries"),
                           FakeReply::json(QJsonObject{{"message", "No access"}}, 403));
    QCoro::Task<std::optional<QVariantMap>> failing = pickTradeBeneficiary(loc, 31, &m_root);
    sheet = sheet_test::waitFor<TradeBeneficiarySheet>();
    QVERIFY(sheet);
    // Requests pile up over the whole test, so last() is the one from the sheet just opened with
    // account 31.
    QCOMPARE(m_app->server.requests("GET", api("/sale-buy-beneficiaries")).last().query.queryItemValue("aid"),
             QStringLiteral("31"));
    QCOMPARE(sheet->listArea()->errorLabel()->text(), QStringLiteral("No access"));
    QTest::keyClick(sheet, Qt::Key_Escape);
    QCOMPARE(task_wait::waitFor(std::move(failing)), std::nullopt);
}

QTEST_MAIN(TstTradesScope)
#include "tst_trades_scope.moc"
