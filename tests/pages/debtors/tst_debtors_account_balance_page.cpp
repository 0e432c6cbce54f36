// The account balance page and the account statement's binding through their
// routes, with real widgets against the fake server.

#include "debtors_harness.h"
#include "presentation/pages/debtors/account_balance/debtors_account_balance_controller.h"
#include "presentation/pages/debtors/account_balance/debtors_account_balance_page.h"
#include "presentation/route_names/debtors_route_names.h"
#include "presentation/pages/statement/account_statement/account_statement_controller.h"
#include "presentation/pages/statement/account_statement/account_statement_page.h"
#include "presentation/route_names/statement_route_names.h"
#include "presentation/widgets/fields/system_switch_tile.h"
#include "presentation/widgets/fields/toggle_switch.h"
#include "presentation/widgets/list/record_cards_model.h"
#include "presentation/widgets/list/record_list_area.h"
#include "presentation/widgets/page/system_error_body.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

namespace {
const QString kBalance = QStringLiteral("/trans/search/account-balance");

// An argument left Undefined leaves its key out of the JSON, which differs from sending 0: the
// page then sees no isCreditor at all instead of a flag of 0. To send a base amount without a
// flag, pass Undefined for the flag, as hideZeroHidesZeroLines does.
QJsonObject line(int currency, double amount, QJsonValue isCreditor = QJsonValue::Undefined,
                 QJsonValue baseAmount = QJsonValue::Undefined)
{
    QJsonObject l{{"currencyId", currency}, {"amount", amount}};
    if (!isCreditor.isUndefined())
        l.insert("isCreditor", isCreditor);
    if (!baseAmount.isUndefined())
        l.insert("baseAmount", baseAmount);
    return l;
}

// The second row is a decoy: if the page read it too, a EUR card would push the row counts up by
// one, or the total would read 999.
QJsonArray reply(const QJsonArray &lines, double baseTotal)
{
    return QJsonArray{QJsonObject{{"baseCurrencyId", 2}, {"baseTotal", baseTotal}, {"balances", lines}},
                      // Only the first row is the account's.
                      QJsonObject{{"baseCurrencyId", 2}, {"baseTotal", 999}, {"balances", QJsonArray{line(3, 7)}}}};
}
} // namespace

// Qt Test runs the private slots as cases and takes a _data slot as the table of the case it is
// named after. The helpers stay outside the slots section so that they are not run as cases. One
// harness serves the whole run: it starts once, is reset before each table row and tidied after
// it.
class TstDebtorsAccountBalancePage : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { h.start(); }
    void init() { h.reset(); }
    void cleanup() { h.tidy(); }
    void cleanupTestCase() { h.finish(); }

    void asksTheAccountOfTheRoute();
    void linesReadTheirSide_data();
    void linesReadTheirSide();
    void hideZeroHidesZeroLines();
    void totalBoxShowsItsSide_data();
    void totalBoxShowsItsSide();
    void emptyReplyShowsNoCardsAndNoTotal();
    void failedLoadShowsTheErrorAndRetries();
    void statementRouteBindsItsController_data();
    void statementRouteBindsItsController();
    void statementReopensWithANewController();

private:
    // Serves the answer, opens the page for account 57 and returns it once its controller has
    // finished loading. The route is set first because opening the page sends the request. It
    // gives nullptr when the route is refused, when another page type is current or when loading
    // outlasts the wait, so callers check it with QVERIFY before use.
    DebtorsAccountBalancePage *open(const QJsonArray &answer)
    {
        h.app->server.setRoute("POST", api(kBalance), FakeReply::json(answer));
        if (!Router::instance().toNamed(DebtorsRoutes::accountBalance,
                                        QVariantMap{{"accountId", 57}, {"accountName", "Ali Rahimi"}}))
            return nullptr;
        auto *page = qobject_cast<DebtorsAccountBalancePage *>(Router::instance().currentPage());
        if (!page || !QTest::qWaitFor([page] { return page->controller() && !page->controller()->loading(); }))
            return nullptr;
        QCoreApplication::processEvents();
        return page;
    }
    // Returns the controller as it stands right after navigation, without waiting for a load. That
    // is enough for the cases here, which read its start values and the lock.
    AccountStatementController *openStatement(const QVariant &arguments)
    {
        if (!Router::instance().toNamed(StatementRoutes::accountStatement, arguments))
            return nullptr;
        auto *page = qobject_cast<AccountStatementPage *>(Router::instance().currentPage());
        return page ? page->controller() : nullptr;
    }

    DebtorsHarness h;
};

void TstDebtorsAccountBalancePage::asksTheAccountOfTheRoute()
{
    DebtorsAccountBalancePage *page = open(reply(QJsonArray{line(2, 10)}, 10));
    QVERIFY(page);
    const QList<RecordedRequest> sent = h.app->server.requests("POST", api(kBalance));
    QCOMPARE(sent.size(), 1);
    // The whole body is compared, so an extra key fails as well. 57 comes from the route's
    // arguments and 3 is the branch of the harness session.
    QCOMPARE(sent.first().json().toObject(), (QJsonObject{{"aId", 57}, {"brid", 3}}));
    QCOMPARE(page->heading()->text(), QStringLiteral("Ali Rahimi"));
    QCOMPARE(page->cards()->rowCount(), 1);
    QCOMPARE(page->cardAt(0).title, QStringLiteral("USD"));
}

// The rows fix how a side is chosen: flag 1 makes a positive 5 a credit, flag 0 does not turn -5
// into a debit, and without a flag the sign decides. The amount is shown without its sign, rounded
// to the currency's digits: 12.345 in USD becomes 12.35. A baseTone of 0 beside an empty base is a
// filler that is not compared.
void TstDebtorsAccountBalancePage::linesReadTheirSide_data()
{
    QTest::addColumn<QJsonObject>("sent");
    QTest::addColumn<QString>("side");
    QTest::addColumn<int>("tone");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("note");
    QTest::addColumn<QString>("base");
    QTest::addColumn<int>("baseTone");
    QTest::newRow("positive, no flag: debit") << line(2, 12.345) << "Debtor" << int(CardTone::negative) << "12.35" << ""
                                              << "" << 0;
    QTest::newRow("negative, no flag: credit") << line(2, -12) << "Creditor" << int(CardTone::positive) << "12" << ""
                                               << "" << 0;
    QTest::newRow("flag 0, negative: credit") << line(2, -5, 0) << "Creditor" << int(CardTone::positive) << "5" << ""
                                              << "" << 0;
    QTest::newRow("flag 1, positive: credit") << line(2, 5, 1) << "Creditor" << int(CardTone::positive) << "5" << ""
                                              << "" << 0;
    // EUR is served with three digits, which would give 1.235; the line's own roundTo of 4 gives
    // 1.2346.
    QTest::newRow("line digits win") << QJsonObject{{"currencyId", 3}, {"amount", 1.23456}, {"roundTo", 4}} << "Debtor"
                                     << int(CardTone::negative) << "1.2346" << "" << "" << 0;
    // A balance that cannot be read is on no side and in no side's colour; it
    // says why, so the row is not a bare currency code.
    const QString beyond = QStringLiteral("* This total is beyond what the client holds whole, so it is not shown.");
    QTest::newRow("unreadable, no flag") << line(2, 1e308) << "" << int(CardTone::muted) << "\u2014 *" << beyond << ""
                                         << 0;
    // Currency 4 is not among the two the harness serves, and the flag says credit, yet the card
    // still shows neither side and carries the note.
    QTest::newRow("unreadable, flag 1") << line(4, 1e308, 1) << "" << int(CardTone::muted) << "\u2014 *" << beyond << ""
                                        << 0;
    QTest::newRow("negative base")
        << line(2, -3, 1, -20) << "Creditor" << int(CardTone::positive) << "3" << "" << "20" << int(CardTone::positive);
    QTest::newRow("readable, base unreadable")
        << line(2, 5, 1, 1e308) << "Creditor" << int(CardTone::positive) << "5" << "" << "\u2014 *"
        << int(CardTone::muted);
}

void TstDebtorsAccountBalancePage::linesReadTheirSide()
{
    QFETCH(QJsonObject, sent);
    QFETCH(QString, side);
    QFETCH(int, tone);
    QFETCH(QString, amount);
    QFETCH(QString, note);
    QFETCH(QString, base);
    QFETCH(int, baseTone);
    DebtorsAccountBalancePage *page = open(reply(QJsonArray{sent}, 0));
    QVERIFY(page);
    QCOMPARE(page->cards()->rowCount(), 1);
    const RecordCard card = page->cardAt(0);
    QCOMPARE(card.subtitle, side);
    QCOMPARE(int(card.amountTone), tone);
    QCOMPARE(card.amount, amount);
    QCOMPARE(card.amountNote, note);
    // A card without a base amount has no lines, so first() must not be called on it. The null
    // string used instead compares equal to the table's empty one.
    QCOMPARE(card.lines.isEmpty() ? QString() : card.lines.first().value, base);
    if (!base.isEmpty())
        QCOMPARE(int(card.lines.first().tone), baseTone);
}

void TstDebtorsAccountBalancePage::hideZeroHidesZeroLines()
{
    DebtorsAccountBalancePage *page = open(reply(QJsonArray{line(2, 10, QJsonValue::Undefined, 10), line(3, 0)}, 10));
    QVERIFY(page);
    QVERIFY(page->controller()->hideZero());
    QCOMPARE(page->cards()->rowCount(), 1);
    QCOMPARE(page->cardAt(0).lines.first().label, QStringLiteral("Base total"));
    QTest::mouseClick(page->hideZeroSwitch()->toggle(), Qt::LeftButton);
    QCOMPARE(page->cards()->rowCount(), 2);
    // A zero line is on neither side.
    QCOMPARE(page->cardAt(1).title, QStringLiteral("EUR"));
    QVERIFY(page->cardAt(1).subtitle.isEmpty());
    QCOMPARE(page->cardAt(1).amount, QStringLiteral("0"));
    // No second request: the switch filters here.
    QCOMPARE(h.app->server.count("POST", api(kBalance)), 1);
}

void TstDebtorsAccountBalancePage::totalBoxShowsItsSide_data()
{
    QTest::addColumn<double>("total");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("side");
    QTest::newRow("positive") << 1234.5 << "1,234.5" << "Debtor";
    QTest::newRow("negative") << -20.0 << "20" << "Creditor";
    QTest::newRow("zero") << 0.0 << "0" << "";
    // The server's total beyond what a double holds whole: the dash, marked, no side.
    QTest::newRow("unreadable") << 1e308 << "\u2014 *" << "";
    // Up to 2^53 a double holds each whole number, while 2^53 + 1 has no double of its own. The
    // edge itself is still shown in full.
    QTest::newRow("2^53") << 9007199254740992.0 << "9,007,199,254,740,992" << "Debtor";
}

void TstDebtorsAccountBalancePage::totalBoxShowsItsSide()
{
    QFETCH(double, total);
    QFETCH(QString, amount);
    QFETCH(QString, side);
    // The single line of 1 matches none of the tested totals, so the box has to take the server's
    // baseTotal and not add up the cards. With -20 it reads 20 and Creditor although the card is a
    // debit of 1.
    DebtorsAccountBalancePage *page = open(reply(QJsonArray{line(2, 1)}, total));
    QVERIFY(page);
    QVERIFY(page->totalBox()->isVisible());
    QCOMPARE(debtorsPlainText(page->totalAmount()->text()), amount);
    QCOMPARE(page->totalAmount()->toolTip(),
             amount.endsWith(QLatin1String(" *"))
                 ? QStringLiteral("* This total is beyond what the client holds whole, so it is not shown.")
                 : QString());
    QCOMPARE(page->totalSide()->isVisible(), !side.isEmpty());
    if (!side.isEmpty())
        QCOMPARE(page->totalSide()->text(), side);
}

void TstDebtorsAccountBalancePage::emptyReplyShowsNoCardsAndNoTotal()
{
    // An empty array has no first row to take a total from, so the box is hidden. That differs
    // from a total of 0 that was sent, which is shown without a side.
    DebtorsAccountBalancePage *page = open(QJsonArray{});
    QVERIFY(page);
    QCOMPARE(page->cards()->rowCount(), 0);
    QVERIFY(page->listArea()->emptyLabel()->isVisible());
    QVERIFY(!page->totalBox()->isVisible());
}

void TstDebtorsAccountBalancePage::failedLoadShowsTheErrorAndRetries()
{
    h.app->server.setRoute("POST", api(kBalance), FakeReply::json(QJsonObject{{"message", "No access"}}, 403));
    // The page is opened by hand, since open() would replace the failing route with a good answer
    // and pass a name.
    QVERIFY(Router::instance().toNamed(DebtorsRoutes::accountBalance, QVariantMap{{"accountId", 57}}));
    auto *page = qobject_cast<DebtorsAccountBalancePage *>(Router::instance().currentPage());
    QVERIFY(page);
    QTRY_VERIFY(page->errorBody()->isVisible());
    QCOMPARE(page->errorBody()->messageLabel()->text(), QStringLiteral("No access"));
    // The good answer must be in place before the click, because the retry asks the same route
    // again.
    h.app->server.setRoute("POST", api(kBalance), FakeReply::json(reply(QJsonArray{line(2, 3)}, 3)));
    QTest::mouseClick(page->errorBody()->retryButton(), Qt::LeftButton);
    QTRY_COMPARE(page->cards()->rowCount(), 1);
    QVERIFY(!page->errorBody()->isVisible());
    // Without a name there is no heading.
    QVERIFY(!page->heading()->isVisible());
}

// The account is locked when the route names one. A plain string is not taken apart, even if it
// reads like accountId=57: it leaves account 0, unlocked.
void TstDebtorsAccountBalancePage::statementRouteBindsItsController_data()
{
    QTest::addColumn<QVariant>("arguments");
    QTest::addColumn<qint64>("accountId");
    QTest::addColumn<bool>("locked");
    QTest::newRow("an account") << QVariant(QVariantMap{{"accountId", 57}, {"accountName", "Ali"}, {"ledgerId", 32},
                                                        {"subsidiaryId", 1}, {"currencyId", 2}})
                                << qint64(57) << true;
    QTest::newRow("no account") << QVariant(QVariantMap{{"fromDate", "2024-01-01"}}) << qint64(0) << false;
    QTest::newRow("not a map") << QVariant(QStringLiteral("accountId=57")) << qint64(0) << false;
}

void TstDebtorsAccountBalancePage::statementRouteBindsItsController()
{
    QFETCH(QVariant, arguments);
    QFETCH(qint64, accountId);
    QFETCH(bool, locked);
    AccountStatementController *c = openStatement(arguments);
    QVERIFY(c);
    QCOMPARE(c->start().initialAccountId, accountId);
    QCOMPARE(c->lockAccount(), locked);
    if (locked) {
        QCOMPARE(c->start().initialAccountName, QStringLiteral("Ali"));
        QCOMPARE(c->start().initialLedgerId, 32);
        QCOMPARE(c->start().initialSubsidiaryId, 1);
        QCOMPARE(c->start().initialCurrencyId, std::optional<qint64>(2));
        QVERIFY(!c->start().initialLimit);
    }
}

void TstDebtorsAccountBalancePage::statementReopensWithANewController()
{
    // QPointer turns null when the controller is destroyed, which a plain pointer could not tell.
    // The check below is polled because the first controller may go some time after the second
    // page has opened.
    QPointer<AccountStatementController> first = openStatement(QVariantMap{{"accountId", 57}});
    QVERIFY(first);
    AccountStatementController *second = openStatement(QVariantMap{{"accountId", 58}});
    QVERIFY(second);
    QTRY_VERIFY(!first);
    QCOMPARE(second->start().initialAccountId, 58);
}

QTEST_MAIN(TstDebtorsAccountBalancePage)
#include "tst_debtors_account_balance_page.moc"
