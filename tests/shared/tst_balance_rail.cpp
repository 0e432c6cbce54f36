/*
 * Drives a BanksAccountBalanceRail against a fake server and checks what it draws, requests and
 * shares. Each test scripts the reply to the balance request, shows the rail with an account,
 * waits for the controller to finish loading, then reads the drawn rows, the header texts or the
 * recorded requests. The fake app is rebuilt around every test and every data row, so request
 * counts start from zero. Replies have to be scripted before the account is set, because setting
 * it starts the load at once.
 */
#include "l10n/app_localizations.h"
#include "presentation/shared/banks/banks_account_balance_rail.h"
#include "presentation/shared/debtors/debtors_shared.h"
#include "presentation/widgets/fields/system_switch_tile.h"
#include "presentation/widgets/fields/toggle_switch.h"
#include "test_app.h"
#include "utils/safe_files.h"

#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QPointer>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace {
// Takes an array or an object at the top level. Text that does not parse yields an empty object
// rather than a failure, so a typo in a literal shows up later as an answer without data.
QJsonValue J(const char *json)
{
    const QJsonDocument doc = QJsonDocument::fromJson(json);
    return doc.isArray() ? QJsonValue(doc.array()) : QJsonValue(doc.object());
}

// The ids matter to the tests: 2 (EUR) is the usual line currency, 9 (AFN) serves as the base
// currency, and 77 is left out so that a line can name an unknown one.
const char *const kCurrencies = R"([{"id":1,"symbol":"USD","roundTo":2,"flagId":5},
                                    {"id":2,"symbol":"EUR","roundTo":2},
                                    {"id":9,"symbol":"AFN","roundTo":2}])";

using Tone = BalanceRowData::Tone;
} // namespace

// QTest stores table columns as QVariant, so these types must be registered before addColumn and
// QFETCH use them. The macro has to stand at global scope, hence after the unnamed namespace
// closes.
Q_DECLARE_METATYPE(BalanceRowData::Tone)
Q_DECLARE_METATYPE(std::optional<qint64>)
Q_DECLARE_METATYPE(std::optional<QString>)

class TestBalanceRail : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void noAccountDrawsNothing_data();
    void noAccountDrawsNothing();
    void unnamedAccountDrawsNothing_data();
    void unnamedAccountDrawsNothing();
    void loadsTheAccountOfTheBranch();
    void hideZeroChoosesLines();
    void linesTakeTheirSideAndDigits_data();
    void linesTakeTheirSideAndDigits();
    void totals_data();
    void totals();
    void staleAnswerNeverOverwritesTheCurrentAccount();
    void failureShowsTheMessageAndRetries();
    void reloadsOnlyOnAccountOrKey();
    void shareHandsThePictureToTheShareSheet();
    void sharingFromAClosedCardOpensItFirst();
    void shareCaption_data();
    void shareCaption();

private:
    // Sets the reply for balance requests from here on. A second call replaces the first, which is
    // how the retry test turns a failure into a success.
    void answerBalance(const char *json, int status = 200);
    // Returns while the load may still be running, so callers wait on the controller before
    // reading rows. The caller owns the rail, and as a local it is destroyed before cleanup()
    // takes the app down.
    std::unique_ptr<BanksAccountBalanceRail> showRail(std::optional<qint64> aId,
                                                      BanksAccountBalanceRailOptions options = {});
    int balanceRequests() const { return app->server.count("POST", api("/trans/search/account-balance")); }

    std::unique_ptr<TestApp> app;
};

void TestBalanceRail::initTestCase()
{
    // The expected amounts are written with en_US separators, such as 1,235 and 2,500.5, so the
    // locale of the machine must not decide.
    QLocale::setDefault(QLocale(QStringLiteral("en_US")));
}

void TestBalanceRail::init()
{
    // QTest runs init() before every data row, not just once per test function, so each row gets a
    // fresh server with no recorded requests.
    app = std::make_unique<TestApp>();
    app->signIn();
    app->server.setRoute("GET", api("/currencies"), FakeReply::json(J(kCurrencies)));
    // The rail asks for branch 3 by itself. Showing the base column on the picture is the default
    // here; the share test replaces this route to turn it off.
    app->server.setRoute("GET", api("/branches/3/full"), FakeReply::json(J(R"({"id":3,"balanceImageShowBase":true})")));
}

void TestBalanceRail::cleanup()
{
    // Runs after a failed row too, so one row's server and routes cannot leak into the next.
    app.reset();
}

void TestBalanceRail::answerBalance(const char *json, int status)
{
    app->server.setRoute("POST", api("/trans/search/account-balance"), FakeReply::json(J(json), status));
}

std::unique_ptr<BanksAccountBalanceRail> TestBalanceRail::showRail(std::optional<qint64> aId,
                                                                   BanksAccountBalanceRailOptions options)
{
    auto rail = std::make_unique<BanksAccountBalanceRail>(options);
    rail->resize(520, 420);
    rail->show();
    // The account is set on a rail that is already visible, so visibility checks on the card
    // reflect the account and not an unshown window.
    rail->setAccount(aId, QStringLiteral("Karim Traders"));
    return rail;
}

void TestBalanceRail::noAccountDrawsNothing_data()
{
    QTest::addColumn<std::optional<qint64>>("aId");
    // A missing id and ids of zero or below all count as no account.
    QTest::newRow("none") << std::optional<qint64>();
    QTest::newRow("zero") << std::optional<qint64>(0);
    QTest::newRow("negative") << std::optional<qint64>(-4);
}

void TestBalanceRail::noAccountDrawsNothing()
{
    QFETCH(std::optional<qint64>, aId);
    // A valid answer is ready, so an empty rail comes from the account being refused and not from
    // a missing reply.
    answerBalance(R"([{"balances":[{"currencyId":1,"amount":5}]}])");
    auto rail = showRail(aId);
    // Checked without waiting: a load would set this flag inside setAccount, so a false value here
    // means none was started.
    QVERIFY(!rail->controller()->loading());
    QVERIFY(!rail->findChild<QWidget *>(QStringLiteral("balanceCard"))->isVisible());
    QVERIFY(!rail->controller()->balance());
    // An account afterwards loads; its request is the only one that went out.
    rail->setAccount(41, QStringLiteral("Karim Traders"));
    QTRY_VERIFY(!rail->controller()->loading() && rail->controller()->balance());
    const QList<RecordedRequest> sent = app->server.requests("POST", api("/trans/search/account-balance"));
    // Proves the negative after the fact: had the refused id sent a request, the list would hold
    // two entries and the first would not carry 41.
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent.first().json().toObject().value("aId").toInt(), 41);
    QCOMPARE(app->server.count("GET", api("/branches/3/full")), 1);
}

// An id the form does not name (its picker shows "—" or a prompt) has no
// balance beside it; named afterwards, it loads.
void TestBalanceRail::unnamedAccountDrawsNothing_data()
{
    QTest::addColumn<std::optional<QString>>("name");
    QTest::newRow("no name") << std::optional<QString>();
    // An optional that holds an empty string is a different input from an optional that holds
    // nothing; both must count as unnamed, as must a name of spaces.
    QTest::newRow("empty") << std::optional<QString>(QString());
    QTest::newRow("blank") << std::optional<QString>(QStringLiteral("  "));
}

void TestBalanceRail::unnamedAccountDrawsNothing()
{
    QFETCH(std::optional<QString>, name);
    answerBalance(R"([{"balances":[{"currencyId":1,"amount":5}]}])");
    // Built by hand because showRail() always passes a real name.
    BanksAccountBalanceRail rail;
    rail.resize(520, 420);
    rail.show();
    rail.setAccount(41, name);
    QVERIFY(!rail.controller()->loading());
    QVERIFY(!rail.findChild<QWidget *>(QStringLiteral("balanceCard"))->isVisible());
    QVERIFY(!rail.controller()->balance());
    // A request travels asynchronously, so the zero count below is read only after the barrier.
    QVERIFY(app->requestBarrier());
    QCOMPARE(balanceRequests(), 0);
    // The id stays 41 and only the name changes, yet this must load. Going from one real name to
    // another must not, as reloadsOnlyOnAccountOrKey() checks.
    rail.setAccount(41, QStringLiteral("Karim Traders"));
    QTRY_VERIFY(!rail.controller()->loading() && rail.controller()->balance());
    QVERIFY(rail.findChild<QWidget *>(QStringLiteral("balanceCard"))->isVisible());
    QCOMPARE(balanceRequests(), 1);
    // The name gone again (the picker's list no longer holds the id): nothing.
    rail.setAccount(41, std::nullopt);
    QVERIFY(!rail.findChild<QWidget *>(QStringLiteral("balanceCard"))->isVisible());
    QVERIFY(!rail.controller()->balance());
}

void TestBalanceRail::loadsTheAccountOfTheBranch()
{
    // The list is wrapped in a "data" object here, while the other tests send it bare; the rail
    // reads both forms.
    answerBalance(R"({"data":[{"balances":[{"currencyId":2,"amount":150}]}]})");
    auto rail = showRail(41);
    QTRY_VERIFY(!rail->controller()->loading() && rail->controller()->balance());
    const RecordedRequest sent = app->server.requests("POST", api("/trans/search/account-balance")).first();
    // Compares the whole object, so an additional key in the request body fails the test too.
    QCOMPARE(sent.json().toObject(), (QJsonObject{{"aId", 41}, {"brid", 3}}));
    // The name stays on the client.
    QVERIFY(!sent.body.contains("Karim"));
    QCOMPARE(app->server.count("GET", api("/branches/3/full")), 1);
    QCOMPARE(rail->drawnRows().size(), 1);
    // The line carries just currencyId 2; its label comes from the currency list served in init().
    QCOMPARE(rail->drawnRows().first().label, QStringLiteral("EUR"));
}

void TestBalanceRail::hideZeroChoosesLines()
{
    answerBalance(R"([{"balances":[{"currencyId":1,"amount":0},{"currencyId":2,"amount":150}]}])");
    auto rail = showRail(41);
    QTRY_VERIFY(rail->controller()->balance());
    // Hiding zero lines is on from the start, so of the USD line with 0 and the EUR line with 150
    // just the latter is drawn.
    QCOMPARE(rail->drawnRows().size(), 1);
    QCOMPARE(rail->drawnRows().first().label, QStringLiteral("EUR"));

    const int requests = balanceRequests();
    // The click goes to the toggle inside the tile, and the rows are read straight afterwards
    // because no load is involved.
    QTest::mouseClick(rail->hideZeroSwitch()->toggle(), Qt::LeftButton);
    QVERIFY(!rail->controller()->hideZero());
    const QList<BalanceRowData> rows = rail->drawnRows();
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows.at(0).label, QStringLiteral("USD"));
    QCOMPARE(rows.at(0).tone(), Tone::zero);
    // A zero amount is neither debtor nor creditor, so its side text is empty.
    QCOMPARE(rows.at(0).sideText(AppLocalizations::of()), QString());
    QCOMPARE(rows.at(1).tone(), Tone::debit);
    QCOMPARE(rows.at(1).sideText(AppLocalizations::of()), AppLocalizations::of().debtor());
    // Flipping the switch only redraws.
    QCOMPARE(balanceRequests(), requests);
}

void TestBalanceRail::linesTakeTheirSideAndDigits_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<Tone>("tone");
    QTest::addColumn<QString>("side");
    // Either the flag or a minus sign makes a creditor. The sign is not drawn: -150 becomes "150"
    // with the side "Creditor".
    QTest::newRow("creditor flag") << QByteArray(R"({"currencyId":2,"amount":150,"isCreditor":true})") << "150" << Tone::credit << "Creditor";
    QTest::newRow("negative without flag") << QByteArray(R"({"currencyId":2,"amount":-150})") << "150" << Tone::credit << "Creditor";
    // The line's own roundTo of 0 beats the 2 of EUR, so 1234.56 becomes 1,235.
    QTest::newRow("line digits win") << QByteArray(R"({"currencyId":2,"amount":1234.56,"roundTo":0})") << "1,235" << Tone::debit << "Debtor";
    // Currency 77 is not in the list, yet the line is still drawn, with two digits: 2.345 becomes
    // 2.35. Two digits are a maximum, as 150 in the rows above is not padded to 150.00.
    QTest::newRow("unknown currency") << QByteArray(R"({"currencyId":77,"amount":2.345})") << "2.35" << Tone::debit << "Debtor";
}

void TestBalanceRail::linesTakeTheirSideAndDigits()
{
    QFETCH(QByteArray, line);
    QFETCH(QString, amount);
    QFETCH(Tone, tone);
    QFETCH(QString, side);
    const QByteArray body = "[{\"balances\":[" + line + "]}]";
    answerBalance(body.constData());
    auto rail = showRail(41);
    QTRY_VERIFY(rail->controller()->balance());
    QCOMPARE(rail->drawnRows().size(), 1);
    const BalanceRowData row = rail->drawnRows().first();
    QCOMPARE(row.amountText(), amount);
    QCOMPARE(row.tone(), tone);
    QCOMPARE(row.sideText(AppLocalizations::of()), side);
}

void TestBalanceRail::totals_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("baseSwitch");
    QTest::addColumn<bool>("totalRow");
    QTest::addColumn<QString>("headerTotal");
    QTest::addColumn<QString>("headerSide");
    QTest::addColumn<QString>("headerSymbol");
    QTest::addColumn<QString>("baseCell");
    // Without a baseCurrencyId the baseAmount of 160 is ignored: no switch, no total row, and a
    // plain "0" in the header.
    QTest::newRow("no base currency")
        << QByteArray(R"([{"balances":[{"currencyId":2,"amount":150,"baseAmount":160}]}])")
        << false << false << "0" << "" << "" << "";
    // The total row depends on the base currency, the switch on lines having a baseAmount. Here
    // there is a total of 10 but no column to switch.
    QTest::newRow("base currency, no base amounts")
        << QByteArray(R"([{"baseCurrencyId":9,"baseTotal":10,"balances":[{"currencyId":2,"amount":150}]}])")
        << false << true << "10" << "Debtor" << "AFN" << "";
    QTest::newRow("creditor total with base column")
        << QByteArray(R"([{"baseCurrencyId":9,"baseTotal":-2500.5,"balances":[{"currencyId":2,"amount":-150,"baseAmount":-2500.5}]}])")
        << true << true << "2,500.5" << "Creditor" << "AFN" << "2,500.5";
    // With no rows the header total is empty, unlike the "0" of an answer that has rows but no
    // base currency.
    QTest::newRow("answer without rows")
        << QByteArray("[]") << false << false << "" << "" << "" << "";
    // The server's own total beyond what a double holds whole: the dash, marked, no side.
    QTest::newRow("unreadable total")
        << QByteArray(R"([{"baseCurrencyId":9,"baseTotal":1e308,"balances":[{"currencyId":2,"amount":150}]}])")
        << false << true << "\u2014 *" << "" << "AFN" << "";
    // This is 2^53 + 1, sent as text because a double would round it to 9007199254740992, which is
    // still within the limit and would be drawn as a real total.
    QTest::newRow("total past 2^53 as text")
        << QByteArray(R"([{"baseCurrencyId":9,"baseTotal":"9007199254740993","balances":[{"currencyId":2,"amount":150}]}])")
        << false << true << "\u2014 *" << "" << "AFN" << "";
    // The limit itself is included: 2^53 is still drawn in full, and the minus sign makes it a
    // creditor total.
    QTest::newRow("total at 2^53")
        << QByteArray(R"([{"baseCurrencyId":9,"baseTotal":-9007199254740992,"balances":[{"currencyId":2,"amount":150}]}])")
        << false << true << "9,007,199,254,740,992" << "Creditor" << "AFN" << "";
}

void TestBalanceRail::totals()
{
    QFETCH(QByteArray, body);
    QFETCH(bool, baseSwitch);
    QFETCH(bool, totalRow);
    QFETCH(QString, headerTotal);
    QFETCH(QString, headerSide);
    QFETCH(QString, headerSymbol);
    QFETCH(QString, baseCell);
    answerBalance(body.constData());
    auto rail = showRail(41);
    // Waits for the request and the end of loading instead of for a balance, so the same wait
    // serves the row whose answer is an empty list.
    QTRY_VERIFY(balanceRequests() == 1 && !rail->controller()->loading());
    // isVisibleTo() asks whether the switch is hidden within the rail, whatever the state of the
    // window around it.
    QCOMPARE(rail->baseSwitch()->isVisibleTo(rail.get()), baseSwitch);
    QCOMPARE(rail->headerTotalText(), headerTotal);
    QCOMPARE(rail->headerSideText(), headerSide);
    QCOMPARE(rail->headerBaseSymbolText(), headerSymbol);
    const QList<BalanceRowData> rows = rail->drawnRows();
    // The total, when there is one, is the last row. The isEmpty() test must come first, since
    // last() needs a list that is not empty.
    const bool hasTotal = !rows.isEmpty() && rows.last().isTotal;
    QCOMPARE(hasTotal, totalRow);
    // The expected note follows from the mark: a header total ending in " *" must come with the
    // explanation, and any other total with none.
    const QString note = headerTotal.endsWith(QLatin1String(" *"))
        ? QStringLiteral("* This total is beyond what the client holds whole, so it is not shown.")
        : QString();
    QCOMPARE(rail->headerTotalNote(), note);
    if (hasTotal) {
        QCOMPARE(rows.last().label, QStringLiteral("Approx. total in AFN"));
        QCOMPARE(rows.last().amountText(), headerTotal);
        QCOMPARE(rows.last().note(), note);
    }
    const bool baseShown = !rows.isEmpty() && rows.first().showBase;
    QCOMPARE(baseShown, !baseCell.isEmpty());
    if (!baseCell.isEmpty())
        QCOMPARE(rows.first().baseText(), baseCell);
    QCOMPARE(rail->showsEmptyText(), rows.isEmpty());
}

void TestBalanceRail::staleAnswerNeverOverwritesTheCurrentAccount()
{
    const QString path = api("/trans/search/account-balance");
    // The amount tells which account an answer belongs to, 111 for 41 and 222 for any other, so a
    // mix-up shows in the drawn row. Other paths get no answer from this handler.
    app->server.setHandler([path](const RecordedRequest &r) -> std::optional<FakeReply> {
        if (r.path != path)
            return std::nullopt;
        const int aId = r.json().toObject().value(QStringLiteral("aId")).toInt();
        return FakeReply::json(QJsonArray{QJsonObject{
            {"balances", QJsonArray{QJsonObject{{"currencyId", 2}, {"amount", aId == 41 ? 111 : 222}}}}}});
    });
    // Account 41 answers late, account 42 at once.
    FakeHold late = app->server.hold("POST", path);
    auto rail = showRail(41);
    // The account changes only once the request for 41 is caught; otherwise the hold could catch
    // the one for 42 instead.
    QTRY_COMPARE(late.caught(), 1);
    QCOMPARE(app->server.requests("POST", path).first().json().toObject().value("aId").toInt(), 41);
    rail->setAccount(42, QStringLiteral("Second"));
    QTRY_VERIFY(!rail->controller()->loading() && rail->controller()->balance());
    QCOMPARE(rail->drawnRows().first().amountText(), QStringLiteral("222"));

    // The late answer for 41 arrives after it and is dropped.
    ClientReplyWatch taken(TestApp::network());
    QSignalSpy sent(&app->server, &FakeServer::replySent);
    QSignalSpy changes(rail->controller(), &BanksAccountBalanceRailController::changed);
    late.release();
    QTRY_COMPARE(sent.size(), 1);
    QCOMPARE(sent.first(), (QVariantList{QByteArray("POST"), path, 200}));
    // Sent by the server is not yet received by the client. Only after this wait does a count of
    // zero changes show that the answer was dropped and not merely still on its way.
    QVERIFY(taken.waitFor(path));
    QCOMPARE(changes.size(), 0);
    QCOMPARE(rail->drawnRows().first().amountText(), QStringLiteral("222"));
    QVERIFY(!rail->controller()->loading());

    // Leaving the account drops what is still on its way.
    FakeHold onItsWay = app->server.hold("POST", path);
    rail->setAccount(41, QStringLiteral("Karim"));
    QTRY_COMPARE(onItsWay.caught(), 1);
    rail->setAccount(std::nullopt);
    // The balance is cleared by setAccount itself, before the held reply is let go.
    QVERIFY(!rail->controller()->balance());
    onItsWay.release();
    // The same watch is still counting: the first reply was the late one for 41, this is the
    // second.
    QVERIFY(taken.waitFor(path, 2));
    QVERIFY(!rail->controller()->balance());
    QVERIFY(!rail->controller()->loading());
}

void TestBalanceRail::failureShowsTheMessageAndRetries()
{
    answerBalance(R"({"message":"Account is locked"})", 500);
    auto rail = showRail(41);
    QTRY_VERIFY(!rail->errorText().isEmpty());
    // The message in the body of the failed reply is shown as it stands.
    QCOMPARE(rail->errorText(), QStringLiteral("Account is locked"));
    QCOMPARE(rail->headerTotalText(), QString());
    QVERIFY(rail->drawnRows().isEmpty() || !rail->captureArea()->isVisibleTo(rail.get()));

    answerBalance(R"([{"balances":[{"currencyId":2,"amount":5}]}])");
    const int before = balanceRequests();
    QTest::mouseClick(rail->refreshButton(), Qt::LeftButton);
    // Disabled straight after the click, so a second click cannot start another load while this
    // one runs.
    QVERIFY(!rail->refreshButton()->isEnabled());
    QTRY_VERIFY(rail->controller()->balance());
    QCOMPARE(balanceRequests(), before + 1);
    QCOMPARE(rail->errorText(), QString());
}

void TestBalanceRail::reloadsOnlyOnAccountOrKey()
{
    answerBalance(R"([{"balances":[{"currencyId":2,"amount":5}]}])");
    auto rail = showRail(41);
    QTRY_VERIFY(rail->controller()->balance());
    QCOMPARE(balanceRequests(), 1);
    rail->setAccount(41, QStringLiteral("Renamed"));
    // A load would have begun at once.
    QVERIFY(!rail->controller()->loading());
    // The id and name are unchanged; the new third argument alone forces a fresh load. Checking
    // loading() right after it keeps the wait below from passing before anything has begun.
    rail->setAccount(41, QStringLiteral("Renamed"), 1);
    QVERIFY(rail->controller()->loading());
    QTRY_VERIFY(!rail->controller()->loading());
    QCOMPARE(balanceRequests(), 2);
}

void TestBalanceRail::shareHandsThePictureToTheShareSheet()
{
    // Replaces the route from init() before the rail exists. The flag comes as the number 0 here
    // and as true there, and 0 counts as off.
    app->server.setRoute("GET", api("/branches/3/full"), FakeReply::json(J(R"({"balanceImageShowBase":0})")));
    answerBalance(R"([{"baseCurrencyId":9,"baseTotal":40,"balances":[{"currencyId":2,"amount":20,"baseAmount":40}]}])");
    auto rail = showRail(41);
    QTRY_VERIFY(rail->controller()->balance());
    // On screen the base column shows; on the picture the branch keeps it off.
    QVERIFY(rail->drawnRows().first().showBase);
    bool baseOnPicture = true;
    QByteArray png;
    QPointer<BanksAccountBalanceRail> view(rail.get());
    // The lambda runs while the rail is in its picture state, so it records showBase at that
    // moment. It captures locals by reference, which holds because the test waits for the share
    // sheet before leaving.
    auto share = rail->controller()->share([&] {
        baseOnPicture = view->drawnRows().first().showBase;
        png = view->capturePng();
        return png;
    });
    QVERIFY(!rail->shareButton()->isEnabled());
    QTRY_COMPARE(app->plugins.shareSheet->calls.size(), 1);
    QVERIFY(!baseOnPicture);
    const FakeShareSheet::Call call = app->plugins.shareSheet->calls.first();
    QCOMPARE(call.paths.size(), 1);
    const QFileInfo file(call.paths.first());
    QVERIFY(QRegularExpression(QStringLiteral("^account-balance-41-\\d+\\.png$")).match(file.fileName()).hasMatch());
    QCOMPARE(file.absolutePath(), QFileInfo(SafeFiles::shareFolder()).absoluteFilePath());
    // In Qt's permission bits 0x0070 is the group and 0x0007 everyone else, so the shared file
    // must give neither of them any access.
    QCOMPARE(file.permissions() & 0x0077, QFileDevice::Permissions());
    QImage image;
    QVERIFY(image.load(file.absoluteFilePath()));
    // The picture is drawn at three pixels a point, so an area 500 points wide would give an image
    // of 1500 pixels.
    QCOMPARE(image.width(), rail->captureArea()->width() * 3);
    // The caption depends on the time of day, so the expected text is computed from the current
    // time and not written out.
    const auto caption = BanksAccountBalanceRailController::shareCaption(QDateTime::currentDateTime(),
                                                                         QStringLiteral("Karim Traders"),
                                                                         AppLocalizations::of());
    QCOMPARE(call.text, caption.first);
    QCOMPARE(call.subject, caption.second);
    // The button comes back some time after the share sheet was called, hence another wait. By
    // then the base column is on screen again as well.
    QTRY_VERIFY(rail->shareButton()->isEnabled());
    QVERIFY(rail->drawnRows().first().showBase);
}

void TestBalanceRail::sharingFromAClosedCardOpensItFirst()
{
    answerBalance(R"([{"balances":[{"currencyId":2,"amount":20},{"currencyId":1,"amount":7}]}])");
    BanksAccountBalanceRailOptions options;
    options.collapsible = true;
    options.initiallyExpanded = false;
    auto rail = showRail(41, options);
    // The balance loads although the card is closed; only the capture area stays hidden.
    QTRY_VERIFY(rail->controller()->balance());
    QVERIFY(!rail->captureArea()->isVisible());
    QTest::mouseClick(rail->shareButton(), Qt::LeftButton);
    QTRY_COMPARE(app->plugins.shareSheet->calls.size(), 1);
    // The card stays open after the share, because the picture is taken from an area that has to
    // be shown.
    QVERIFY(rail->controller()->expanded());
    QImage image;
    QVERIFY(image.load(app->plugins.shareSheet->calls.first().paths.first()));
    // That is at least 234 pixels; a picture taken of the closed card would fall short.
    QVERIFY(image.height() >= 3 * 3 * 26); // the line, two rows, at three pixels a point

    // A tap on the header closes it again.
    QTest::mouseClick(rail->header(), Qt::LeftButton, {}, QPoint(5, 5));
    QVERIFY(!rail->controller()->expanded());

    // No picture: the snack bar and the button comes back.
    app->plugins.shareSheet->calls.clear();
    BanksAccountBalanceRailController::Capture nothing = [] { return QByteArray(); };
    TestApp::run(rail->controller()->share(nothing));
    QVERIFY(app->plugins.shareSheet->calls.isEmpty());
    QVERIFY(rail->shareButton()->isEnabled());
}

void TestBalanceRail::shareCaption_data()
{
    QTest::addColumn<QTime>("time");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("subject");
    // QTest calls this before init(), so no TestApp exists yet; the texts must be available
    // without one.
    const AppLocalizations &l10n = AppLocalizations::of();
    // The name is trimmed, so " Karim " gives "Karim" for both text and subject.
    QTest::newRow("17:59 uses the name") << QTime(17, 59) << " Karim " << "Karim" << "Karim";
    // 18:00 already belongs to the evening: the name is used up to 17:59, and from here the
    // general message and title replace it. In the morning 05:59 still counts as night.
    QTest::newRow("18:00 uses the message") << QTime(18, 0) << "Karim" << l10n.stBalanceShareMessage() << l10n.stBalanceShareTitle();
    QTest::newRow("05:59 uses the message") << QTime(5, 59) << "Karim" << l10n.stBalanceShareMessage() << l10n.stBalanceShareTitle();
    // By day a name of spaces cannot serve as a caption, so a fixed text takes its place.
    QTest::newRow("blank name at noon") << QTime(12, 0) << "   " << "Account balance" << "Account balance";
}

void TestBalanceRail::shareCaption()
{
    QFETCH(QTime, time);
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(QString, subject);
    // The date is fixed and only the time varies between rows. The pair holds the text first and
    // the subject second.
    const auto caption = BanksAccountBalanceRailController::shareCaption(QDateTime(QDate(2024, 3, 1), time), name,
                                                                         AppLocalizations::of());
    QCOMPARE(caption.first, text);
    QCOMPARE(caption.second, subject);
}

QTEST_MAIN(TestBalanceRail)
#include "tst_balance_rail.moc"
