// The chart service's rate bindings through their route, over the fake
// server: the age of an update, adding a binding and its refusals, the
// figures' colours and labels, the default-rate switch and the chart page.

#include "app_routes.h"
#include "core/container/get_it.h"
#include "core/navigation/controller_registry.h"
#include "core/navigation/router.h"
#include "core/permissions/permission_service.h"
#include "presentation/route_names/system_route_names.h"
#include "presentation/pages/system/trading_view_rates/trading_view_edit_sheet.h"
#include "presentation/pages/system/trading_view_rates/trading_view_rates_controller.h"
#include "presentation/pages/system/trading_view_rates/trading_view_rates_page.h"
#include "presentation/widgets/custom_button.h"
#include "presentation/widgets/fields/system_switch_tile.h"
#include "presentation/widgets/fields/system_text_field.h"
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
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {
// Text that does not parse yields a null document, which is no array, so the result is an empty
// object. A slip in one of the literals below therefore appears as missing rows in a test and not
// as a parse error.
QJsonValue json(const QByteArray &text)
{
    const QJsonDocument doc = QJsonDocument::fromJson(text);
    return doc.isArray() ? QJsonValue(doc.array()) : QJsonValue(doc.object());
}

// The tests pick ids 1 and 5 in the two selects. Ids 2, 3 and 4 of the binding rows have no
// currency here, so the card titles of those rows cannot lean on this list.
const QByteArray kCurrencyRows = R"([
  {"id":1,"name":"Dollar","symbol":"USD"},
  {"id":5,"name":"Toman","symbol":"IRT"}
])";
// The tests address these rows by index, so their order matters. Row 0 is connected, has an
// exchange, a symbol with a blank and a slash, and a buy point too small to show. Row 1 names its
// counter symbol under agSymbol, has an empty exchange and lacks isBinded. Row 2 has no currency
// symbols, an empty chart symbol and its change as text.
const QByteArray kBindingRows = R"({"useAsDefaultRate":false,"rows":[
  {"cry":1,"agCry":5,"crySymbol":"USD","agCrySymbol":"IRT","exchange":"NYSE","tvSymbols":"A B/C","isBinded":true,
   "tvRateChange":0,"tvPrice":612500,"useSwaped":false,"buyPoint":0.000000001,"sellPoint":80},
  {"cry":2,"agCry":1,"crySymbol":"EUR","agSymbol":"USD","exchange":"","tvSymbols":"EURUSD","tvRateChange":-0.5},
  {"cry":3,"agCry":4,"tvSymbols":"","tvRateChange":"0.25"}
]})";
const QString kCurrencies = api("/currencies");
// The list is read with GET and a binding is added with POST on this same path, so a request count
// has to name the method too.
const QString kBindings = api("/exchange/rates/tradingview");
const QString kExchanges = api("/exchange/rates/tradingview/exchanges");
const QString kOptions = api("/exchange/rates/tradingview/options");
const QString kUpdate = api("/exchange/rates/tradingview/update");
} // namespace

// One application and one root window serve the whole run, while the server's routes, the sign-in
// and the snack bar spy are set afresh before each test. A test may replace a route, then calls
// open(), acts on the widgets or emits a row's signal, and checks three things: the requests the
// server received, the messages shown and the controller's state. The tests of agoOf() need no
// page and call the controller's static function directly.
class TstTradingViewRates : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void agoOf_data();
    void agoOf();
    void agoOfCountsInTheLanguagesDigits();
    void loadsRowsFromTheRecord();
    void refusedPairSendsNothing_data();
    void refusedPairSendsNothing();
    void addSendsTrimmedSymbolWithoutExchange();
    void refusedAdd_data();
    void refusedAdd();
    void cardsColourAndLabel();
    void refusedSwitchGoesBack();
    void acceptedSwitchShowsNothing();
    void editorKeepsUntouchedPoints();
    void chartOpensTheSymbol_data();
    void chartOpensTheSymbol();

private:
    // Null when the route is refused, another page is on top or loading does not end in time, so a
    // caller must check the result before using it.
    TradingViewRatesPage *open();
    QStringList snacks() const;

    // Made in initTestCase() and dropped in cleanupTestCase(), so it is gone before m_root, which
    // lives as long as the test object.
    std::unique_ptr<TestApp> m_app;
    QWidget m_root;
    // Made anew in init(), so a test does not see the messages of the one before it.
    std::unique_ptr<QSignalSpy> m_snacks;
};

void TstTradingViewRates::initTestCase()
{
    // Expected texts such as "59 min ago" use Western digits, so the locale must not depend on the
    // machine that runs the tests.
    QLocale::setDefault(QLocale(QStringLiteral("en_US")));
    m_app = std::make_unique<TestApp>();
    attachAppRoutes(m_root, QSize(1280, 800));
    m_root.show();
    // Has to come before the first init(), which attaches its spy to SnackBarHost::instance().
    Utils::installSnackBarHost(&m_root);
}

void TstTradingViewRates::init()
{
    m_app->server.reset();
    m_app->signIn();
    Utils::resetForTest();
    m_snacks = std::make_unique<QSignalSpy>(SnackBarHost::instance(), &SnackBarHost::shown);
    getIt.get<PermissionService>()->clear();
    m_app->plugins.urlLauncher->launched.clear();
    // The routes are set again for each test, so an answer replaced by one test, such as the
    // refusal in refusedAdd(), does not reach the next.
    m_app->server.setRoute("GET", kCurrencies, FakeReply::json(json(kCurrencyRows)));
    m_app->server.setRoute("GET", kBindings, FakeReply::json(json(kBindingRows)));
    // Three shapes of entry: a symbol with blanks around it and a name, a symbol alone, and a name
    // alone. loadsRowsFromTheRecord() expects FX and NYSE from them, so the symbol is trimmed and
    // the entry without one is dropped.
    m_app->server.setRoute("GET", kExchanges,
                           FakeReply::json(QJsonArray{QJsonObject{{"symbol", " FX "}, {"name", "Forex"}},
                                                      QJsonObject{{"symbol", "NYSE"}}, QJsonObject{{"name", "none"}}}));
    // An empty object counts as success for the page: a refused add needs "duplicated" or a false
    // "ok" in the body.
    for (const QString &path : {kBindings, kOptions, kUpdate})
        m_app->server.setRoute("POST", path, FakeReply::json(QJsonObject{}));
}

void TstTradingViewRates::cleanup()
{
    sheet_test::closeAll();
    Router::instance().clear();
    // Objects handed to deleteLater() wait for the event loop; sending these events now removes
    // them before the next test opens its page.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TstTradingViewRates::cleanupTestCase()
{
    // The controllers go first, while the application they worked with still exists.
    ControllerRegistry::instance().releaseAll();
    m_app.reset();
}

TradingViewRatesPage *TstTradingViewRates::open()
{
    if (!Router::instance().offAllNamed(SystemRoutes::tradingView))
        return nullptr;
    auto *page = qobject_cast<TradingViewRatesPage *>(Router::instance().currentPage());
    // Events are processed until the first load ends or the default wait of qWaitFor() runs out.
    // Tests clear the recorded requests after this point, so the requests of the opening do not
    // enter their counts.
    if (!page || !QTest::qWaitFor([page] { return !page->controller()->loading(); }))
        return nullptr;
    return page;
}

// Takes the first argument of each shown signal, in the order of showing. Messages that have since
// left the screen are still in the list.
QStringList TstTradingViewRates::snacks() const
{
    QStringList out;
    for (const QList<QVariant> &call : *m_snacks)
        out << call.first().toString();
    return out;
}

void TstTradingViewRates::agoOf_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("text");
    // Must equal the time in agoOf(): the rows are built from this one and measured against that
    // one.
    const QDateTime now(QDate(2026, 12, 16), QTime(12, 0));
    // Seconds count back from noon, so a negative number lies ahead: before(-3600) is 13:00. The
    // ISO text of a local time carries no offset, so it names the same wall-clock time in any
    // zone.
    const auto before = [&now](qint64 seconds) {
        return QVariant(now.addSecs(-seconds).toString(Qt::ISODate));
    };
    QTest::newRow("30 s") << before(30) << "just now";
    QTest::newRow("59 min") << before(59 * 60) << "59 min ago";
    // The unit changes exactly at 60 minutes and at 24 hours, and parts of a unit are cut off: 23
    // h 59 min is still "23 h ago".
    QTest::newRow("60 min") << before(60 * 60) << "1 h ago";
    QTest::newRow("23 h 59 min") << before(23 * 3600 + 59 * 60) << "23 h ago";
    QTest::newRow("24 h") << before(24 * 3600) << "1 d ago";
    QTest::newRow("future") << before(-3600) << "just now";
    // Text that is no date is shown as it came, while blank text becomes a dash.
    QTest::newRow("not a date") << QVariant(QStringLiteral("yesterday")) << "yesterday";
    QTest::newRow("empty") << QVariant(QStringLiteral(" ")) << "\u2014";
}

void TstTradingViewRates::agoOf()
{
    QFETCH(QVariant, value);
    QFETCH(QString, text);
    const QDateTime now(QDate(2026, 12, 16), QTime(12, 0));
    QCOMPARE(TradingViewRatesController::agoOf(value, now), text);
}

void TstTradingViewRates::agoOfCountsInTheLanguagesDigits()
{
    const QDateTime now(QDate(2026, 12, 16), QTime(12, 0));
    QLocale::setDefault(QLocale(QStringLiteral("fa_IR")));
    const QString shown = TradingViewRatesController::agoOf(now.addSecs(-7 * 3600).toString(Qt::ISODate), now);
    // Set back before the check, because a failing QVERIFY2 returns at once and would leave the
    // Persian locale to the tests that follow.
    QLocale::setDefault(QLocale(QStringLiteral("en_US")));
    // U+06F7 is the Persian digit seven. The words after it are left out of the check, as they are
    // not what the locale is tested for here.
    QVERIFY2(shown.startsWith(QStringLiteral("\u06F7 ")), qPrintable(shown));
}

void TstTradingViewRates::loadsRowsFromTheRecord()
{
    TradingViewRatesPage *page = open();
    QVERIFY(page);
    TradingViewRatesController *c = page->controller();
    QCOMPARE(c->rows().size(), 3);
    QCOMPARE(c->exchangeSymbols(), (QStringList{QStringLiteral("FX"), QStringLiteral("NYSE")}));
    // A named exchange shows its name with the symbol in brackets; one without a name shows the
    // bare symbol.
    QCOMPARE(c->exchangeLabel(QStringLiteral("FX")), QStringLiteral("Forex (FX)"));
    QCOMPARE(c->exchangeLabel(QStringLiteral("NYSE")), QStringLiteral("NYSE"));
    QCOMPARE(page->rowsList()->cards()->rowCount(), 3);
    QVERIFY(page->countLabel()->text().endsWith(QStringLiteral(": 3")));
}

void TstTradingViewRates::refusedPairSendsNothing_data()
{
    QTest::addColumn<int>("currency");
    QTest::addColumn<int>("counter");
    QTest::addColumn<QString>("message");
    // An id of 0 means that the select is left untouched.
    QTest::newRow("same currency") << 1 << 1 << "Currency and counter currency must differ";
    QTest::newRow("no counter") << 1 << 0 << "Choose currency and counter currency";
    QTest::newRow("no currency") << 0 << 5 << "Choose currency and counter currency";
}

void TstTradingViewRates::refusedPairSendsNothing()
{
    QFETCH(int, currency);
    QFETCH(int, counter);
    QFETCH(QString, message);
    TradingViewRatesPage *page = open();
    QVERIFY(page);
    TradingViewRatesController *c = page->controller();
    if (currency)
        QVERIFY(sheet_test::choose(page->currencySelect(), c->currencyLabel(currency)));
    if (counter)
        QVERIFY(sheet_test::choose(page->counterSelect(), c->currencyLabel(counter)));
    m_app->server.clearRequests();
    QTest::mouseClick(page->addButton()->button(), Qt::LeftButton);
    QTRY_VERIFY(snacks().contains(message));
    // The controller keeps the same text that the snack bar shows.
    QCOMPARE(c->error(), message);
    // A request that must not happen cannot be waited for, so the barrier comes before the count
    // of zero; otherwise a late POST could be missed.
    QVERIFY(m_app->requestBarrier());
    QCOMPARE(m_app->server.count("POST", kBindings), 0);
}

void TstTradingViewRates::addSendsTrimmedSymbolWithoutExchange()
{
    TradingViewRatesPage *page = open();
    QVERIFY(page);
    TradingViewRatesController *c = page->controller();
    QVERIFY(sheet_test::choose(page->currencySelect(), c->currencyLabel(1)));
    QVERIFY(sheet_test::choose(page->counterSelect(), c->currencyLabel(5)));
    QTest::keyClicks(page->symbolField()->lineEdit(), QStringLiteral("  USDIRR "));
    m_app->server.clearRequests();
    QTest::mouseClick(page->addButton()->button(), Qt::LeftButton);
    QTRY_COMPARE(m_app->server.count("POST", kBindings), 1);
    // Comparing the whole object also catches extra keys. The exchange that was not picked goes as
    // an empty string and is not left out, and the blanks around the symbol are gone.
    QCOMPARE(m_app->server.requests("POST", kBindings).first().json().toObject(),
             (QJsonObject{{"cry", 1}, {"agCry", 5}, {"exchange", ""}, {"tvSymbols", "USDIRR"}}));
    QTRY_VERIFY(snacks().contains(QStringLiteral("Binding added")));
    // Success empties the picks and the symbol and reads the list again, hence the one GET since
    // the requests were cleared.
    QVERIFY(!c->currencyId());
    QVERIFY(page->symbolField()->lineEdit()->text().isEmpty());
    QTRY_COMPARE(m_app->server.count("GET", kBindings), 1);
}

void TstTradingViewRates::refusedAdd_data()
{
    QTest::addColumn<QJsonObject>("answer");
    QTest::addColumn<QString>("message");
    // The refusal is read from the body. A true "duplicated" has its own text, the code
    // sameCurrency is turned into a sentence, another message is shown trimmed, and without a
    // message the text is "Error".
    QTest::newRow("duplicated") << QJsonObject{{"duplicated", true}} << "This pair already exists";
    QTest::newRow("same currency") << QJsonObject{{"ok", false}, {"message", "sameCurrency"}}
                                   << "Currency and counter currency must differ";
    QTest::newRow("other message") << QJsonObject{{"ok", false}, {"message", " Symbol not found "}} << "Symbol not found";
    QTest::newRow("no message") << QJsonObject{{"ok", false}} << "Error";
}

void TstTradingViewRates::refusedAdd()
{
    QFETCH(QJsonObject, answer);
    QFETCH(QString, message);
    m_app->server.setRoute("POST", kBindings, FakeReply::json(answer));
    TradingViewRatesPage *page = open();
    QVERIFY(page);
    TradingViewRatesController *c = page->controller();
    QVERIFY(sheet_test::choose(page->currencySelect(), c->currencyLabel(1)));
    QVERIFY(sheet_test::choose(page->counterSelect(), c->currencyLabel(5)));
    QTest::keyClicks(page->symbolField()->lineEdit(), QStringLiteral("USDIRR"));
    m_app->server.clearRequests();
    QTest::mouseClick(page->addButton()->button(), Qt::LeftButton);
    QTRY_VERIFY(snacks().contains(message));
    // The picks and the symbol stay to be mended; nothing is read again.
    QCOMPARE(c->currencyId(), std::optional<qint64>(1));
    QCOMPARE(c->counterCurrencyId(), std::optional<qint64>(5));
    QCOMPARE(page->symbolField()->lineEdit()->text(), QStringLiteral("USDIRR"));
    // As the list must not be read again, the barrier comes before the count here too.
    QVERIFY(m_app->requestBarrier());
    QCOMPARE(m_app->server.count("GET", kBindings), 0);
}

void TstTradingViewRates::cardsColourAndLabel()
{
    TradingViewRatesPage *page = open();
    QVERIFY(page);
    RecordCardsModel *cards = page->rowsList()->cards();
    // The three titles show the fallbacks: agCrySymbol first, agSymbol for a row without it, and
    // the bare ids 3 and 4 where no symbol is given.
    QCOMPARE(cards->card(0).title, QStringLiteral("USD/IRT"));
    QCOMPARE(cards->card(1).title, QStringLiteral("EUR/USD"));
    QCOMPARE(cards->card(2).title, QStringLiteral("3/4"));
    // Position of the rate change among the lines of a card. The values 0, -0.5 and the text
    // "0.25" give the neutral, negative and positive tones.
    const int change = 2;
    QCOMPARE(cards->card(0).lines.at(change).value, QStringLiteral("0"));
    QCOMPARE(cards->card(0).lines.at(change).tone, CardTone::neutral);
    QCOMPARE(cards->card(1).lines.at(change).tone, CardTone::negative);
    QCOMPARE(cards->card(2).lines.at(change).tone, CardTone::positive);
    QCOMPARE(cards->card(0).chips.first().text, QStringLiteral("Connected"));
    QCOMPARE(cards->card(1).chips.first().text, QStringLiteral("Disconnected"));
    // Blank text formats to nothing, a missing value to a dash. The last call allows four
    // decimals, and 2.5 is not padded to 2.5000.
    QCOMPARE(TradingViewRatesController::formatNum(QStringLiteral(" ")), QString());
    QCOMPARE(TradingViewRatesController::formatNum(QVariant()), QStringLiteral("\u2014"));
    QCOMPARE(TradingViewRatesController::formatNum(2.5, 4), QStringLiteral("2.5"));
}

void TstTradingViewRates::refusedSwitchGoesBack()
{
    m_app->server.setRoute("POST", kOptions, FakeReply::json(QJsonObject{{"message", "Options locked"}}, 500));
    TradingViewRatesPage *page = open();
    QVERIFY(page);
    QTest::mouseClick(page->useAsDefaultSwitch()->toggle(), Qt::LeftButton);
    // The switch takes its new value before the server has answered. This is checked without
    // waiting, since the refusal soon sets it back.
    QVERIFY(page->controller()->useAsDefaultRate());
    QTRY_VERIFY(snacks().contains(QStringLiteral("Options locked")));
    QVERIFY(!page->controller()->useAsDefaultRate());
    QVERIFY(!page->useAsDefaultSwitch()->toggle()->isChecked());
    QCOMPARE(m_app->server.requests("POST", kOptions).first().json().toObject(),
             (QJsonObject{{"useAsDefaultRate", true}}));
}

void TstTradingViewRates::acceptedSwitchShowsNothing()
{
    TradingViewRatesPage *page = open();
    QVERIFY(page);
    QTest::mouseClick(page->useAsDefaultSwitch()->toggle(), Qt::LeftButton);
    QTRY_COMPARE(m_app->server.count("POST", kOptions), 1);
    // The POST has been seen, but its answer may still be under way. The barrier and one more
    // round of events give a wrong message the chance to appear before the list is checked.
    QVERIFY(m_app->requestBarrier());
    QCoreApplication::processEvents();
    QVERIFY(snacks().isEmpty());
    QVERIFY(page->controller()->useAsDefaultRate());
}

void TstTradingViewRates::editorKeepsUntouchedPoints()
{
    TradingViewRatesPage *page = open();
    QVERIFY(page);
    // The signal is emitted directly in place of a click on the card's button.
    emit page->rowsList()->rowButton(0, TradingViewRatesPage::editButton);
    auto *sheet = sheet_test::waitFor<TradingViewEditSheet>();
    QVERIFY(sheet);
    // The record holds 0.000000001, which the field rounds to "0". Saving the field's text would
    // overwrite the point with zero, so a field that was not edited must send the record's own
    // value, as checked below.
    QCOMPARE(sheet->buyField()->lineEdit()->text(), QStringLiteral("0"));
    // With the old 80 selected, the typed text replaces it; without this the digits would be added
    // to it.
    sheet->sellField()->lineEdit()->selectAll();
    QTest::keyClicks(sheet->sellField()->lineEdit(), QStringLiteral("95.5"));
    QTest::mouseClick(sheet->swappedField()->toggle(), Qt::LeftButton);
    m_app->server.clearRequests();
    QTest::mouseClick(sheet->saveButton(), Qt::LeftButton);
    QTRY_COMPARE(m_app->server.count("POST", kUpdate), 1);
    const QJsonObject body = m_app->server.requests("POST", kUpdate).first().json().toObject();
    QCOMPARE(body.value("buyPoint").toDouble(), 0.000000001);
    QCOMPARE(body.value("sellPoint").toDouble(), 95.5);
    QCOMPARE(body.value("useSwaped").toBool(), true);
    QCOMPARE(body.value("isBinded").toBool(), true);
    QCOMPARE(body.value("finalInvertIt").toBool(), false);
    QCOMPARE(body.value("tvSymbols").toString(), QStringLiteral("A B/C"));
    QTRY_VERIFY(snacks().contains(QStringLiteral("Row saved")));
    QTRY_COMPARE(m_app->server.count("GET", kBindings), 1);
}

void TstTradingViewRates::chartOpensTheSymbol_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("url");
    const QString origin = TradingViewRatesController::kDefaultChartOrigin;
    // NYSE:A B/C goes as one query value: the colon becomes %3A, the blank %20 and the slash %2F.
    // With an empty exchange, as in the next row, the colon is dropped too.
    QTest::newRow("exchange and symbol") << 0 << origin + "/chart/?symbol=NYSE%3AA%20B%2FC";
    QTest::newRow("symbol alone") << 1 << origin + "/chart/?symbol=EURUSD";
    // An empty address means that nothing may be opened, and no message shown either.
    QTest::newRow("no symbol") << 2 << QString();
}

void TstTradingViewRates::chartOpensTheSymbol()
{
    QFETCH(int, row);
    QFETCH(QString, url);
    TradingViewRatesPage *page = open();
    QVERIFY(page);
    emit page->rowsList()->rowButton(row, TradingViewRatesPage::chartButton);
    QCoreApplication::processEvents();
    const QList<QUrl> launched = m_app->plugins.urlLauncher->launched;
    if (url.isEmpty()) {
        QVERIFY(launched.isEmpty());
        QVERIFY(snacks().isEmpty());
        return;
    }
    QCOMPARE(launched.size(), 1);
    // The encoded form is compared, because a readable form of the address could show %20 as a
    // plain blank and hide a difference.
    QCOMPARE(QString::fromLatin1(launched.first().toEncoded()), url);
}

// The class is declared in a .cpp file, so the moc output has to be included after it for its
// slots to be found and run.
QTEST_MAIN(TstTradingViewRates)
#include "tst_trading_view_rates.moc"
