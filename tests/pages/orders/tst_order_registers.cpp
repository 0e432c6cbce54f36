// The payment and receive order registers with real widgets, opened by their
// routes against the fake server: the search body, totals, cards, the cash
// box, selection, settle and undo, opening a form, exports and failures.

#include "l10n/app_localizations.h"
#include "figure_pairs.h"
#include "order_page_harness.h"
#include "presentation/pages/orders/common/order_cash_box_rail.h"
#include "presentation/pages/orders/common/order_list_body.h"
#include "presentation/pages/orders/common/order_list_controller.h"
#include "presentation/pages/orders/common/order_totals_rail.h"
#include "presentation/route_names/orders_route_names.h"
#include "presentation/shared/banks/banks_account_balance_rail.h"
#include "presentation/shared/fields/page_action_bar.h"
#include "presentation/shared/fields/action_chip.h"
#include "presentation/shared/fields/amount_field.h"
#include "presentation/shared/orders/order_settle_form.h"
#include "presentation/shared/orders/order_settle_sheet.h"
#include "presentation/shared/register/register_frame.h"
#include "presentation/widgets/fields/system_switch_tile.h"
#include "presentation/widgets/fields/text_controller.h"
#include "presentation/widgets/fields/toggle_switch.h"
#include "presentation/widgets/list/record_cards_model.h"
#include "presentation/widgets/list/record_list_area.h"
#include "presentation/widgets/page/system_page_scaffold.h"
#include "presentation/widgets/sheets/system_confirm.h"

#include "app_language.h"
#include "presentation/widgets/elided_label.h"
#include "presentation/widgets/ltr_isolate.h"
#include "presentation/widgets/server_text.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileInfo>
#include <QListView>
#include <QPushButton>
#include <QToolButton>
#include "presentation/widgets/elided_label.h"

#include "presentation/widgets/server_text.h"

#include <QtTest>

using namespace Qt::StringLiterals;

namespace {
// Reduces each total to its number and keeps the order of the currencies, so a comparison checks
// the order as well as the sums.
QList<QPair<QString, double>> sums(const QList<QPair<QString, FigureTotal>> &totals)
{
    QList<QPair<QString, double>> out;
    for (const auto &[symbol, total] : totals)
        out.append({symbol, total.value()});
    return out;
}

// Makes one search result. cry is 2 whatever the symbol, so when USD and EUR rows end up in
// separate totals it is the symbol that parted them. Keys in extra replace those set here.
QJsonObject orderRow(int id, double amount, const QString &symbol, int payStatus, const QJsonObject &extra = {})
{
    QJsonObject row{{"id", id},
                    {"cry", 2},
                    {"amount", amount},
                    {"payStatus", payStatus},
                    {"beneficiary", "Ali"},
                    {"datetime", "2024-03-05T10:20:30"},
                    {"onAccountDetailName", "Karim"},
                    {"onAccountName", "Karim R."},
                    {"user", "Sara"}};
    // An empty symbol leaves the key out altogether, which gives an order without a currency code.
    if (!symbol.isEmpty())
        row.insert("crySymbol", symbol);
    for (auto it = extra.begin(); it != extra.end(); ++it)
        row.insert(it.key(), it.value());
    return row;
}

QString searchPath(bool isPay)
{
    return api(isPay ? "/pay-requests/search" : "/receive-requests/search");
}

// A chip is a wrapper; the click has to land on the button inside it.
void click(ActionChip *chip)
{
    QTest::mouseClick(chip->button(), Qt::LeftButton);
}
} // namespace

class TstOrderRegisters : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QStringLiteral("en_US")));
        h.start();
        // Narrow enough for cards rather than the table.
        h.root.resize(880, 800);
        // The default range runs from the first of the month to today, so a fixed clock makes it
        // 2024-03-01 to 2024-03-17 on whatever day the tests run. The clock is static and is given
        // back in cleanupTestCase().
        RegisterController::setClock([] { return QDate(2024, 3, 17); });
    }
    // Sets one order a side: 12 with 30 of 100 paid, and 21 with nothing paid. Opening a register
    // searches at once, so a test wanting other rows replaces the route before it calls open().
    void init()
    {
        h.reset();
        FakeServer &s = h.app->server;
        s.setRoute("GET", api("/pay-requests/steps/list"),
                   FakeReply::json(QJsonArray{QJsonObject{{"id", 1}, {"name", "Approved"}}}));
        s.setRoute("POST", searchPath(true), FakeReply::json(QJsonArray{orderRow(12, 100, "USD", 0, {{"paid", 30}})}));
        s.setRoute("POST", searchPath(false), FakeReply::json(QJsonArray{orderRow(21, 100, "USD", 0)}));
    }
    void cleanupTestCase()
    {
        RegisterController::setClock({});
        h.tearDown();
    }

    void openingSearchesTheMonth_data();
    void openingSearchesTheMonth();
    void typedFiltersShapeTheBody_data();
    void typedFiltersShapeTheBody();
    void totalsCardsAndCashBox();
    void unreadableOrderMarksTheRail();
    void pendingBalanceOfAnUnreadableTerm_data();
    void pendingBalanceOfAnUnreadableTerm();
    void totalsChipsInEachLanguage_data();
    void totalsChipsInEachLanguage();
    void totalsKeepEachLabelBesideItsFigureRightToLeft();
    void goneSelectionWarnsOnSettle();
    void undoThenSettleAgain();
    void exportsOneAtATime_data();
    void exportsOneAtATime();
    void searchErrorClearsTheRows();
    void viewNeedsItsRightAndSearchesOnReturn();
    void actionsAreALabelledToolbarAboveTheList_data();
    void actionsAreALabelledToolbarAboveTheList();

private:
    OrderListBody *open(const QString &route);
    QJsonObject lastBody(bool isPay) const;
    OrderPageHarness h;
};

// Opens a register and waits for its first search, so a count of 1 is the starting point for later
// searches. Null when the route is refused, the page is of another kind or the wait runs out.
OrderListBody *TstOrderRegisters::open(const QString &route)
{
    if (!Router::instance().toNamed(route))
        return nullptr;
    auto *page = qobject_cast<OrderListBody *>(Router::instance().currentPage());
    // Both flags must be down: the start-up lookups and the search are tracked apart, and rows or
    // totals read during either could be incomplete.
    if (!page || !QTest::qWaitFor([page] {
            return !page->controller()->loading() && !page->controller()->searching();
        }))
        return nullptr;
    return page;
}

// With no request sent this gives an empty object, so a missing search shows up as a failed
// comparison instead of a crash on last().
QJsonObject TstOrderRegisters::lastBody(bool isPay) const
{
    const QList<RecordedRequest> sent = h.app->server.requests("POST", searchPath(isPay));
    return sent.isEmpty() ? QJsonObject() : sent.last().json().toObject();
}

void TstOrderRegisters::openingSearchesTheMonth_data()
{
    QTest::addColumn<bool>("isPay");
    QTest::newRow("payment") << true;
    QTest::newRow("receive") << false;
}

void TstOrderRegisters::openingSearchesTheMonth()
{
    QFETCH(bool, isPay);
    OrderListBody *page = open(isPay ? OrdersRoutes::paymentOrders : OrdersRoutes::receiveOrders);
    QVERIFY(page);
    QCOMPARE(h.app->server.count("POST", searchPath(isPay)), 1);
    QCOMPARE(h.app->server.count("POST", searchPath(!isPay)), 0);
    // The steps lookup belongs to the payment side alone; the receive register must not ask for
    // it.
    QCOMPARE(h.app->server.count("GET", api("/pay-requests/steps/list")), isPay ? 1 : 0);
    const QJsonObject body = lastBody(isPay);
    QCOMPARE(body.value("fromDate").toString(), QStringLiteral("2024-03-01"));
    QCOMPARE(body.value("toDate").toString(), QStringLiteral("2024-03-17"));
    // The default filter sends 2, and the summary below reads it as all. That is not the payStatus
    // of a row, where 2 is shown as paid. A missing key reads as -1 here.
    QCOMPARE(body.value("payStatus").toInt(-1), 2);
    QCOMPARE(body.value("isOwnerOnly"), QJsonValue(false));
    QCOMPARE(body.value("currentPeriod"), QJsonValue(true));
    QVERIFY(!body.contains("brid"));
    QVERIFY(!body.contains("periodId"));
    // A filter left blank is sent as null and not dropped, so the key must be there and hold null.
    QStringList nulls{"id", "beneficiary", "minAmount", "maxAmount", "onAccoutAid", "cry", "userId"};
    // Each side has one key of its own, and the other side's key must be absent.
    nulls << (isPay ? "lastStep" : "suggestedAccAid");
    QVERIFY(!body.contains(isPay ? "suggestedAccAid" : "lastStep"));
    for (const QString &key : std::as_const(nulls)) {
        QVERIFY2(body.contains(key) && body.value(key).isNull(), qPrintable(key));
    }
    // Five keys with values (the two dates, payStatus, isOwnerOnly, currentPeriod) and eight nulls
    // make 13, so a key added by mistake fails here.
    QCOMPARE(body.keys().size(), 13);
    // The summary: the range and the status.
    QVERIFY2(page->frame()->toolbar()->summaryLabel()->text().contains(AppLocalizations::of().ordAll()),
             qPrintable(page->frame()->toolbar()->summaryLabel()->text()));
}

void TstOrderRegisters::typedFiltersShapeTheBody_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("beneficiary");
    QTest::addColumn<QString>("minimum");
    QTest::addColumn<QJsonValue>("sentId");
    QTest::addColumn<QJsonValue>("sentBeneficiary");
    QTest::addColumn<QJsonValue>("sentMinimum");
    // 12.5 is no whole number, so no id is sent; three spaces count as no name; the comma in
    // 1,250.5 is a separator and the number sent is 1250.5.
    QTest::newRow("separators, real number, blank") << "12.5" << "   " << "1,250.5" << QJsonValue(QJsonValue::Null)
                                                    << QJsonValue(QJsonValue::Null) << QJsonValue(1250.5);
    // Spaces around 7 and Ali are cut off before sending, and abc, being no number, sends no
    // minimum.
    QTest::newRow("whole number, trimmed") << " 7 " << " Ali " << "abc" << QJsonValue(7) << QJsonValue("Ali")
                                           << QJsonValue(QJsonValue::Null);
}

void TstOrderRegisters::typedFiltersShapeTheBody()
{
    QFETCH(QString, number);
    QFETCH(QString, beneficiary);
    QFETCH(QString, minimum);
    QFETCH(QJsonValue, sentId);
    QFETCH(QJsonValue, sentBeneficiary);
    QFETCH(QJsonValue, sentMinimum);
    OrderListBody *page = open(OrdersRoutes::paymentOrders);
    QVERIFY(page);
    // buildFilterSheet() returns a raw pointer, so the test holds the sheet and deletes it at its
    // end. Deleting a widget also takes it out of any parent.
    std::unique_ptr<QWidget> sheet(page->buildFilterSheet());
    sheet->show();
    // The named widget wraps the line edit that takes the keys. Nothing is selected first, as the
    // fields of a fresh filter are empty.
    auto typeInto = [&sheet](const char *name, const QString &text) {
        QLineEdit *edit = sheet->findChild<QWidget *>(QLatin1String(name))->findChild<QLineEdit *>();
        edit->setFocus();
        QTest::keyClicks(edit, text);
    };
    typeInto("orderNumberFilter", number);
    typeInto("orderBeneficiaryFilter", beneficiary);
    typeInto("orderMinAmount", minimum);
    QTest::mouseClick(sheet->findChild<SystemSwitchTile *>(QStringLiteral("orderOwnerOnly"))->toggle(), Qt::LeftButton);
    QVERIFY(sheet_test::choose(sheet->findChild<LookupSelect *>(QStringLiteral("orderAccountFilter")),
                               QStringLiteral("Lale")));
    // Nothing is searched until asked.
    QCOMPARE(h.app->server.count("POST", searchPath(true)), 1);
    QTest::mouseClick(page->scaffold()->refreshButton(), Qt::LeftButton);
    // Counts from the search made on opening: refresh makes the second one, and only that carries
    // the typed filters.
    QTRY_COMPARE(h.app->server.count("POST", searchPath(true)), 2);
    const QJsonObject body = lastBody(true);
    QCOMPARE(body.value("id"), sentId);
    QCOMPARE(body.value("beneficiary"), sentBeneficiary);
    QCOMPARE(body.value("minAmount"), sentMinimum);
    QVERIFY(body.value("maxAmount").isNull());
    QCOMPARE(body.value("isOwnerOnly"), QJsonValue(true));
    // The label Lale was chosen, and 45 is its id in the accounts lookup.
    QCOMPARE(body.value("onAccoutAid").toInt(), 45);
    QTRY_VERIFY(page->frame()->toolbar()->summaryLabel()->text().contains(QStringLiteral("Lale")));

    // Reset: the defaults again, searched at once.
    click(page->resetChip());
    QTRY_COMPARE(h.app->server.count("POST", searchPath(true)), 3);
    // Reset has to clear both the values sent and the text on screen; a field still showing its
    // number would no longer match the search.
    const QJsonObject reset = lastBody(true);
    QVERIFY(reset.value("id").isNull());
    QVERIFY(reset.value("onAccoutAid").isNull());
    QCOMPARE(reset.value("isOwnerOnly"), QJsonValue(false));
    QCOMPARE(page->controller()->numberText->text(), QString());
}

// What is open of an order with an unreadable amount or paid is not known:
// the pending balance shows the dash, marked, never a false "overpaid"; a
// chip with only its pending balance marked still says why in its tool tip.
void TstOrderRegisters::pendingBalanceOfAnUnreadableTerm_data()
{
    // Each row gives the orders, the chip as it reads without direction marks, and the note
    // expected in its tool tip. 1e308 fits a double but lies far beyond 2^53, above which a double
    // can no longer tell each whole number from the next, and the chips treat it as unreadable.
    QTest::addColumn<QJsonArray>("rows");
    QTest::addColumn<QString>("chip");
    QTest::addColumn<QString>("note");
    const QString one = QStringLiteral("* 1 figure the server sent cannot be read; it is left out of this total.");
    // Dropping the amount but still taking off the 250 paid would give -250, so the dash stands
    // for both figures.
    QTest::newRow("every amount unreadable, the paid read")
        << QJsonArray{orderRow(12, 1e308, "USD", 1, {{"paid", 250}})}
        << QStringLiteral("USD  Amount: \u2014 *  Pending balance: \u2014 *") << one;
    // The amount of 100 was read and stays unmarked; only the difference that needs the paid
    // figure is unknown.
    QTest::newRow("only the paid unreadable")
        << QJsonArray{orderRow(12, 100, "USD", 0, {{"paid", 1e308}})}
        << QStringLiteral("USD  Amount: 100  Pending balance: \u2014 *") << one;
    // Order 13 is left out as a whole: the pending balance is 100 - 30 = 70, and its 250 paid is
    // not taken off, which would give -180.
    QTest::newRow("two orders, one unreadable")
        << QJsonArray{orderRow(12, 100, "USD", 0, {{"paid", 30}}), orderRow(13, 1e308, "USD", 1, {{"paid", 250}})}
        << QStringLiteral("USD  Amount: 100 *  Pending balance: 70 *") << one;
    // The note counts unreadable figures, here the two amounts, and changes to its plural wording.
    // The paid that order 12 lacks is not counted.
    QTest::newRow("two unreadable")
        << QJsonArray{orderRow(12, 1e308, "USD", 0), orderRow(13, 1e308, "USD", 1, {{"paid", 5}})}
        << QStringLiteral("USD  Amount: \u2014 *  Pending balance: \u2014 *")
        << QStringLiteral("* 2 figures the server sent cannot be read; they are left out of this total.");
}

void TstOrderRegisters::pendingBalanceOfAnUnreadableTerm()
{
    QFETCH(QJsonArray, rows);
    QFETCH(QString, chip);
    QFETCH(QString, note);
    // The expected texts are English, so the language is set before the page is built. The result
    // needs a name: a temporary would end at once and put the language back too early.
    const auto english = app_language::scoped(QStringLiteral("en"));
    h.app->server.setRoute("POST", searchPath(true), FakeReply::json(rows));
    OrderListBody *page = open(OrdersRoutes::paymentOrders);
    QVERIFY(page);
    QTRY_VERIFY(page->totalsRail()->isVisible());
    const QList<ElidedLabel *> chips = page->totalsRail()->findChildren<ElidedLabel *>(QStringLiteral("orderTotalsChip"));
    QCOMPARE(chips.size(), 1);
    // The chip's text carries invisible direction marks. Removing them leaves the words and
    // figures a user reads, so this test does not depend on how the marks are placed.
    QCOMPARE(withoutDirectionControls(chips.first()->fullText()).remove(QChar(0x200E)), chip);
    // The tool tip says why, after the chip's whole line.
    QVERIFY2(chips.first()->toolTip().endsWith(u'\n' + note), qPrintable(chips.first()->toolTip()));
}

// An order's amount no double holds whole is left out of its currency's
// amount and pending balance, both marked " *", the note in the chip's tool tip.
void TstOrderRegisters::unreadableOrderMarksTheRail()
{
    h.app->server.setRoute("POST", searchPath(true),
                           FakeReply::json(QJsonArray{orderRow(12, 100, "USD", 0, {{"paid", 30}}),
                                                      orderRow(13, 1e308, "USD", 1), orderRow(14, 20, "EUR", 3)}));
    OrderListBody *page = open(OrdersRoutes::paymentOrders);
    QVERIFY(page);
    QTRY_VERIFY(page->totalsRail()->isVisible());
    const QList<ElidedLabel *> chips = page->totalsRail()->findChildren<ElidedLabel *>(QStringLiteral("orderTotalsChip"));
    QCOMPARE(chips.size(), 2);
    const AppLocalizations &t = AppLocalizations::of();
    // The line's own left-to-right mark aside.
    const auto read = [](const ElidedLabel *chip) { return withoutDirectionControls(chip->fullText()).remove(QChar(0x200E)); };
    // Chips stand in the order in which their currencies first appear in the answer, so USD comes
    // before EUR.
    const QString usd = read(chips.at(0));
    // Order 12 alone is counted: an amount of 100 and 100 - 30 = 70 pending. Both carry the star
    // because order 13 is missing from both.
    QCOMPARE(usd, QStringLiteral("USD  %1: 100 *  %2: 70 *").arg(t.homeAmount(), t.ordPendingBalance()));
    QVERIFY2(chips.at(0)->toolTip().contains(
                 QStringLiteral("* 1 figure the server sent cannot be read; it is left out of this total.")),
             qPrintable(chips.at(0)->toolTip()));
    QCOMPARE(read(chips.at(1)), QStringLiteral("EUR  %1: 20").arg(t.homeAmount()));
    // The mark belongs to one currency; an unreadable USD order must not cast doubt on the EUR
    // total.
    QVERIFY(!chips.at(1)->toolTip().contains(QLatin1Char('*')));
}

void TstOrderRegisters::totalsCardsAndCashBox()
{
    h.app->server.setRoute("POST", searchPath(true),
                           FakeReply::json(QJsonArray{orderRow(12, 100, "USD", 0, {{"paid", 30}, {"refrence", "R-1"}}),
                                                      orderRow(13, 50, "USD", 2),
                                                      orderRow(14, 20, "EUR", 3),
                                                      orderRow(15, 5, "", 1, {{"paid", "1,000"}})}));
    OrderListBody *page = open(OrdersRoutes::paymentOrders);
    QVERIFY(page);
    const OrderRail rail = page->controller()->rail();
    // USD is 100 + 50 = 150 and EUR is 20. The order without a symbol gets a total of its own
    // under a dash, so its 5 is not added to another currency.
    QCOMPARE(sums(rail.total), (QList<QPair<QString, double>>{{"USD", 150.0}, {"EUR", 20.0}, {"\u2014", 5.0}}));
    // Only orders of status 0 and 1 add to what is pending: USD is 100 - 30 = 70, and EUR has no
    // entry at all. The paid "1,000" is text with a separator and is read as 1000, so 5 - 1000 =
    // -995 stays negative as an overpayment.
    QCOMPARE(sums(rail.pending), (QList<QPair<QString, double>>{{"USD", 70.0}, {"\u2014", -995.0}}));
    QVERIFY(page->totalsRail()->isVisible());
    const QStringList chips = page->totalsRail()->chipTexts();
    QCOMPARE(chips.size(), 3);
    QVERIFY(chips.at(0).contains(AppLocalizations::of().ordPendingBalance()));
    // A currency with nothing pending shows its amount alone and not a pending balance of zero.
    QVERIFY(!chips.at(1).contains(AppLocalizations::of().ordPendingBalance()));
    // The code stands first, as a run of its own.
    QVERIFY(chips.at(2).startsWith(QStringLiteral("\u200E\u2066\u2066\u2014\u2069\u2069  ")));
    // The count takes in all four orders, the paid and the cancelled ones too.
    QCOMPARE(page->frame()->countLabel()->text(), AppLocalizations::of().dtCount() + QStringLiteral(": 4"));

    RecordCardsModel *cards = page->cards();
    QCOMPARE(cards->rowCount(), 4);
    // Cards keep the order of the answer, so card 0 is order 12, card 1 is order 13 and card 2 is
    // order 14.
    const RecordCard pending = cards->card(0);
    QCOMPARE(pending.title, QStringLiteral("#12 \u00B7 Ali"));
    // The Jalali day of 2024-03-05: the session's calendar.
    QCOMPARE(pending.subtitle, QStringLiteral("1402/12/15 10:20 \u00B7 Karim \u00B7 Sara"));
    QCOMPARE(pending.amount, QStringLiteral("100 USD"));
    QCOMPARE(pending.chips.first().text, AppLocalizations::of().ordPending());
    QCOMPARE(pending.lines.first().label, AppLocalizations::of().ordPaidAmount());
    // The paid line comes first and the reference last; this row has a value for each of them.
    QCOMPARE(pending.lines.first().value, QStringLiteral("30 USD"));
    QCOMPARE(pending.lines.last().label, AppLocalizations::of().ordReference());
    QCOMPARE(pending.buttons.first().text, AppLocalizations::of().ordSettle());
    // No tone at all for the frame of a pending order. In these rows it is the cancelled order
    // whose frame is checked to be negative.
    QVERIFY(!pending.frameTone);
    const RecordCard settled = cards->card(1);
    QCOMPARE(settled.chips.first().text, AppLocalizations::of().ordStatusPaid());
    QCOMPARE(settled.chips.first().tone, CardTone::info);
    // Paid and cancelled orders both offer the undo, while a pending one offers settle.
    QCOMPARE(settled.buttons.first().text, AppLocalizations::of().ordUnsettle());
    const RecordCard cancelled = cards->card(2);
    QCOMPARE(cancelled.chips.first().text, AppLocalizations::of().ordStatusCancelled());
    QCOMPARE(cancelled.chips.first().tone, CardTone::negative);
    QCOMPARE(cancelled.amountTone, CardTone::negative);
    QCOMPARE(cancelled.frameTone, std::optional<CardTone>(CardTone::negative));
    QCOMPARE(cancelled.buttons.first().text, AppLocalizations::of().ordUnsettle());
    QVERIFY(page->listArea()->isShowingCards());

    // The first cash box is chosen and its balance shown.
    OrderCashBoxRail *box = page->cashBoxRail();
    // The single row of the cash lookup has aid 51, and the page picks it without any click.
    QCOMPARE(page->controller()->cashBoxId(), std::optional<qint64>(51));
    QCOMPARE(box->cashSelect()->valueLabel()->text(), QStringLiteral("Main box"));
    QVERIFY(box->balanceRail()->isVisible());
    // At least one, because the page may ask for the balance more than once while it starts up.
    QTRY_VERIFY(h.app->server.count("POST", api("/trans/search/account-balance")) >= 1);

    // Without the settle right the cards offer no button, the chip is hidden.
    PermissionGate::setLevelLookup([](const QString &, const QString &action) {
        return action == QLatin1String("payment") ? 2 : 0;
    });
    // The cards were formatted under the old rights and do not follow the lookup by themselves, so
    // they are formatted again before their buttons are read.
    cards->reformat();
    QVERIFY(cards->card(0).buttons.isEmpty());
}

void TstOrderRegisters::totalsChipsInEachLanguage_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QStringList>("chips");
    // The page's direction mark first (U+200E, U+200F), then a run per pair
    // in that direction (U+2066 left to right, U+2067 right to left): the
    // label isolated (U+2068), each figure and code isolated left to right.
    QTest::newRow("en") << "en"
                        << QStringList{u"\u200E\u2066\u2066USD\u2069\u2069  \u2066\u2068Amount\u2069: \u20661,300.5\u2069\u2069"
                                       u"  \u2066\u2068Pending balance\u2069: \u20661,220.5\u2069\u2069"_s,
                                       u"\u200E\u2066\u2066EUR\u2069\u2069  \u2066\u2068Amount\u2069: \u206620,000\u2069\u2069"_s};
    // Built like the English row but with the right-to-left mark and pair runs. The figures use
    // Persian digits and separators, yet each keeps its left-to-right isolate, or its parts could
    // change places within the line.
    QTest::newRow("fa") << "fa"
                        << QStringList{u"\u200F\u2067\u2066USD\u2069\u2069  \u2067\u2068مبلغ\u2069: \u2066۱٬۳۰۰٫۵\u2069\u2069"
                                       u"  \u2067\u2068مانده در انتظار\u2069: \u2066۱٬۲۲۰٫۵\u2069\u2069"_s,
                                       u"\u200F\u2067\u2066EUR\u2069\u2069  \u2067\u2068مبلغ\u2069: \u2066۲۰٬۰۰۰\u2069\u2069"_s};
}

// One chip a currency: its code, the amount and, where some is still to
// pay, the pending balance, in the language's words and digits.
void TstOrderRegisters::totalsChipsInEachLanguage()
{
    QFETCH(QString, language);
    QFETCH(QStringList, chips);
    // Has to stay a named local for the whole test; when it goes out of scope the language changes
    // back.
    const auto backToEnglish = app_language::scoped(language);
    // The USD amount is 1250.5 + 50 = 1300.5. Order 13 is already paid, so only order 12 is
    // pending with 1250.5 - 30 = 1220.5. The EUR order is cancelled and therefore has no pending
    // part.
    h.app->server.setRoute("POST", searchPath(true),
                           FakeReply::json(QJsonArray{orderRow(12, 1250.5, "USD", 0, {{"paid", 30}}),
                                                      orderRow(13, 50, "USD", 2), orderRow(14, 20000, "EUR", 3)}));
    OrderListBody *page = open(OrdersRoutes::paymentOrders);
    QVERIFY(page);
    QTRY_VERIFY(page->totalsRail()->isVisible());
    // As drawn once the rail has laid its chips out.
    const auto shown = [page] {
        QStringList texts;
        for (const QLabel *chip : page->totalsRail()->findChildren<QLabel *>(QStringLiteral("orderTotalsChip")))
            texts << chip->text();
        return texts;
    };
    // The chips are looked up afresh on each try, so the comparison also succeeds if the rail
    // replaces or fills them after the page has opened.
    QTRY_COMPARE(shown(), chips);
}

void TstOrderRegisters::totalsKeepEachLabelBesideItsFigureRightToLeft()
{
    const auto backToEnglish = app_language::scoped(QStringLiteral("fa"));
    h.app->server.setRoute("POST", searchPath(true),
                           FakeReply::json(QJsonArray{orderRow(12, 1250.5, "USD", 0, {{"paid", 30}}),
                                                      orderRow(13, 50, "USD", 2)}));
    OrderListBody *page = open(OrdersRoutes::paymentOrders);
    QVERIFY(page);
    QTRY_VERIFY(page->totalsRail()->isVisible());
    const QList<QLabel *> chips = page->totalsRail()->findChildren<QLabel *>(QStringLiteral("orderTotalsChip"));
    QCOMPARE(chips.size(), 1);
    QLabel *chip = chips.first();
    // The language alone must turn the chip around; the test sets no direction on it.
    QCOMPARE(chip->layoutDirection(), Qt::RightToLeft);
    // Grabbing paints the chip, which settles its layout and font before the text is measured
    // below.
    QVERIFY(!chip->grab().isNull());

    // The pairs as they read: the code, the amount, the pending balance.
    const QList<LabelledFigure> pairs{{QString(), u"USD"_s},
                                      {u"مبلغ"_s, u"۱٬۳۰۰٫۵"_s},
                                      {u"مانده در انتظار"_s, u"۱٬۲۲۰٫۵"_s}};
    // Checks where the text would be placed with this font and direction, not just the characters:
    // a string can hold the right marks and still be drawn with a label beside the wrong figure.
    // An empty list means each pair stays together.
    const QStringList faults = figure_pairs::faults(chip->text(), chip->font(), Qt::RightToLeft, pairs);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
}

void TstOrderRegisters::goneSelectionWarnsOnSettle()
{
    // A tap selects; without the view right it only warns.
    PermissionGate::setLevelLookup([](const QString &, const QString &action) {
        // Level 1 leaves an action visible but dimmed, and all other actions stay at 0, so the tap
        // can select the order but not open it.
        return action == QLatin1String("viewDocument") ? 1 : 0;
    });
    OrderListBody *page = open(OrdersRoutes::paymentOrders);
    QVERIFY(page);
    QTRY_VERIFY(page->listArea()->isShowingCards());
    sheet_test::tapRow(page->listArea(), 0);
    QTRY_COMPARE(page->controller()->selectedId(), std::optional<qint64>(12));
    QTRY_VERIFY(h.snacks().contains(AppLocalizations::of().ordNoViewPermission()));
    // The route is unchanged, so the tap did no more than select and warn.
    QCOMPARE(Router::instance().currentRoute(), OrdersRoutes::paymentOrders);
    QVERIFY(page->cards()->card(0).selected);
    // Accepts either sign of a dimmed chip: a disabled button, or an enabled one whose gate holds
    // level 1.
    QVERIFY(!page->viewChip()->button()->isEnabled() || page->viewChip()->gate()->level() == 1);

    // The order is gone after the next search: the selection goes too.
    h.app->server.setRoute("POST", searchPath(true), FakeReply::json(QJsonArray{orderRow(13, 50, "USD", 0)}));
    QTest::mouseClick(page->scaffold()->refreshButton(), Qt::LeftButton);
    QTRY_COMPARE(h.app->server.count("POST", searchPath(true)), 2);
    QTRY_VERIFY(!page->controller()->selectedId());
    // The spy keeps earlier messages, so the number is taken just before the click and compared
    // with one more afterwards. A plain contains() could be met by an old warning.
    const int warnings = h.snacks().count(AppLocalizations::of().ordPleaseSelect());
    click(page->settleChip());
    QTRY_COMPARE(h.snacks().count(AppLocalizations::of().ordPleaseSelect()), warnings + 1);
    // The warning comes in place of the sheet; with no order selected there is nothing for it to
    // settle.
    QVERIFY(!sheet_test::isOpen<OrderSettleSheet>());
}

void TstOrderRegisters::undoThenSettleAgain()
{
    FakeServer &s = h.app->server;
    // Status 2 makes the card offer the undo at once, so the test can begin there.
    s.setRoute("POST", searchPath(false), FakeReply::json(QJsonArray{orderRow(21, 100, "USD", 2, {{"payGenSanad", 5}})}));
    s.setRoute("DELETE", api("/receive-requests/21/receive"), FakeReply::json(QJsonObject{}));
    OrderListBody *page = open(OrdersRoutes::receiveOrders);
    QVERIFY(page);
    QTRY_VERIFY(page->listArea()->isShowingCards());
    QCOMPARE(page->cards()->card(0).buttons.first().id, QStringLiteral("unsettle"));

    // Declined: nothing sent.
    std::shared_ptr<bool> answered = sheet_test::answerConfirm(false);
    // Card buttons are drawn by the list and are not widgets, so the click goes to the viewport at
    // the place where the list says this one is.
    QRect at = page->listArea()->buttonRect(0, QStringLiteral("unsettle"));
    QVERIFY(at.isValid());
    QTest::mouseClick(page->listArea()->view()->viewport(), Qt::LeftButton, {}, at.center());
    // Waits until the question has been answered and then passes the barrier; before that, a count
    // of 0 would prove nothing.
    QTRY_VERIFY(*answered);
    QVERIFY(h.app->requestBarrier());
    QCOMPARE(s.count("DELETE", api("/receive-requests/21/receive")), 0);
    // Pressing the card's button also selects its order, and declining the question does not take
    // that back.
    QCOMPARE(page->controller()->selectedId(), std::optional<qint64>(21));

    // Confirmed and taken: searched again, the order now pending.
    s.setRoute("POST", searchPath(false), FakeReply::json(QJsonArray{orderRow(21, 100, "USD", 0)}));
    // A new flag is needed: the first one is already true and would end the next wait before the
    // second question is answered.
    answered = sheet_test::answerConfirm(true);
    // The place found earlier still holds, because the declined undo made no search and left the
    // card as it was.
    QTest::mouseClick(page->listArea()->view()->viewport(), Qt::LeftButton, {}, at.center());
    QTRY_VERIFY(*answered);
    QTRY_COMPARE(s.count("DELETE", api("/receive-requests/21/receive")), 1);
    // The second search starts once the undo has been taken, and it brings the row back with
    // status 0.
    QTRY_COMPARE(s.count("POST", searchPath(false)), 2);
    // Waited for, since the answer to the search arrives after the server has counted the request.
    QTRY_COMPARE(page->cards()->card(0).buttons.first().id, QStringLiteral("settle"));
    QCOMPARE(page->cards()->card(0).buttons.first().text, AppLocalizations::of().ordSettle());

    // The settle chip opens the receive side's sheet for the selection.
    click(page->settleChip());
    OrderSettleSheet *sheet = sheet_test::waitFor<OrderSettleSheet>();
    QVERIFY(sheet);
    // The form keeps its path without the prefix that api() adds for the server's routes.
    QCOMPARE(sheet->form()->path(), QStringLiteral("/receive-requests/21/receive"));
    // Amount and currency come from the row in the list, 100 and cry 2, so the sheet is filled for
    // the selected order.
    QCOMPARE(sheet->form()->order().amount, 100.0);
    QCOMPARE(sheet->form()->order().currencyId, std::optional<qint64>(2));
    QTest::mouseClick(sheet->closeButton(), Qt::LeftButton);
    QTRY_VERIFY(!sheet_test::isOpen<OrderSettleSheet>());
    QVERIFY(h.app->requestBarrier());
    // Closing the sheet without settling changes nothing, so the register does not search a third
    // time.
    QCOMPARE(s.count("POST", searchPath(false)), 2);
}

void TstOrderRegisters::exportsOneAtATime_data()
{
    QTest::addColumn<bool>("isPay");
    QTest::addColumn<bool>("excel");
    // The digits in the name vary from run to run, so the name is matched by pattern; its start
    // and its ending still have to fit the side and the format.
    QTest::addColumn<QString>("pattern");
    QTest::newRow("payment excel") << true << true << QStringLiteral("^payment_orders_\\d+\\.xlsx$");
    QTest::newRow("receive pdf") << false << false << QStringLiteral("^receive_orders_\\d+\\.pdf$");
}

void TstOrderRegisters::exportsOneAtATime()
{
    QFETCH(bool, isPay);
    QFETCH(bool, excel);
    QFETCH(QString, pattern);
    const QString path = api(isPay ? "/exports/pay-requests" : "/exports/receive-requests");
    FakeServer &s = h.app->server;
    s.setRoute("POST", path, FakeReply::raw(excel ? "PK\x03\x04 sheet" : "%PDF-1.4 list", 200,
                                            excel ? "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"
                                                  : "application/pdf"));
    OrderListBody *page = open(isPay ? OrdersRoutes::paymentOrders : OrdersRoutes::receiveOrders);
    QVERIFY(page);
    ActionChip *chip = excel ? page->frame()->excelChip() : page->frame()->printChip();
    {
        // While the answer is held the first export stays open. Leaving this block ends the hold
        // and lets the answer through, which is what the wait for the share sheet below depends
        // on.
        FakeHold held = s.hold("POST", path);
        click(chip);
        QTRY_COMPARE(held.caught(), 1);
        QVERIFY(page->controller()->exporting());
        click(chip);
        // The other format is pressed as well: one running export blocks both chips, not only the
        // one that started it.
        click(excel ? page->frame()->printChip() : page->frame()->excelChip());
        QVERIFY(h.app->requestBarrier());
        // Excel and PDF go to the same path, so this one count would show a second request from
        // either chip.
        QCOMPARE(s.count("POST", path), 1);
    }
    QTRY_COMPARE(h.app->plugins.shareSheet->calls.size(), 1);
    const RecordedRequest request = s.requests("POST", path).first();
    // The format goes in the query, 0 for Excel and 1 for PDF, while the body carries the filter
    // of the register, as its start date shows.
    QCOMPARE(request.query.queryItemValue("format"), excel ? QStringLiteral("0") : QStringLiteral("1"));
    QCOMPARE(request.json().toObject().value("fromDate").toString(), QStringLiteral("2024-03-01"));
    // Only the file name is compared, since the folder differs between machines.
    const QString name = QFileInfo(h.app->plugins.shareSheet->calls.first().paths.first()).fileName();
    QVERIFY2(QRegularExpression(pattern).match(name).hasMatch(), qPrintable(name));
    QTRY_VERIFY(h.snacks().contains(AppLocalizations::of().dcExported()));
}

void TstOrderRegisters::searchErrorClearsTheRows()
{
    OrderListBody *page = open(OrdersRoutes::paymentOrders);
    QVERIFY(page);
    QTRY_VERIFY(page->listArea()->isShowingCards());
    h.app->server.setRoute("POST", searchPath(true), FakeReply::json(QJsonObject{{"message", "down"}}, 500));
    QTest::mouseClick(page->scaffold()->refreshButton(), Qt::LeftButton);
    // The old rows have to go: orders left under an error would look like the answer to the failed
    // search.
    QTRY_VERIFY(page->controller()->rows().isEmpty());
    QTRY_COMPARE(page->listArea()->errorLabel()->text(), QStringLiteral("down"));
    QVERIFY(page->listArea()->retryButton()->isVisible());
    // The totals are worked out from the rows, so they disappear together with them.
    QVERIFY(!page->totalsRail()->isVisible());

    // Retry searches the same filter again.
    h.app->server.setRoute("POST", searchPath(true), FakeReply::json(QJsonArray{orderRow(12, 100, "USD", 0)}));
    QTest::mouseClick(page->listArea()->retryButton(), Qt::LeftButton);
    QTRY_VERIFY(page->listArea()->isShowingCards());
    // Opening, refresh and retry make three searches, so the retry searched once and nothing
    // repeated the failed one by itself.
    QCOMPARE(h.app->server.count("POST", searchPath(true)), 3);
}

void TstOrderRegisters::viewNeedsItsRightAndSearchesOnReturn()
{
    // The form asks for the order under its own id, so the shared record is given 21 to match the
    // row in the list.
    h.app->server.setRoute("GET", api("/receive-requests/21"), FakeReply::json(OrderPageHarness::order({{"id", 21}})));
    h.app->server.setRoute("GET", api("/cdn/list"), FakeReply::json(QJsonArray{}));
    OrderListBody *page = open(OrdersRoutes::receiveOrders);
    QVERIFY(page);
    // Nothing selected: a warning.
    click(page->viewChip());
    QTRY_VERIFY(h.snacks().contains(AppLocalizations::of().ordPleaseSelect()));

    QTRY_VERIFY(page->listArea()->isShowingCards());
    // With the view right in place one tap selects the order and opens it; the test without that
    // right stops at the selection.
    sheet_test::tapRow(page->listArea(), 0);
    QTRY_COMPARE(Router::instance().currentRoute(), OrdersRoutes::receiveOrder);
    QCOMPARE(Router::instance().arguments().value("number").toLongLong(), 21);
    QTRY_COMPARE(h.app->server.count("GET", api("/receive-requests/21")), 1);
    // Still one search while the form is open, so the one counted next is caused by the return.
    QCOMPARE(h.app->server.count("POST", searchPath(false)), 1);
    QVERIFY(Router::instance().back());
    QTRY_COMPARE(h.app->server.count("POST", searchPath(false)), 2);
    // The same page object comes back from under the form. Its selection lasts through the new
    // search because order 21 is in the answer again.
    QCOMPARE(page->controller()->selectedId(), std::optional<qint64>(21));

    // The view chip opens the selected order too.
    click(page->viewChip());
    QTRY_COMPARE(Router::instance().currentRoute(), OrdersRoutes::receiveOrder);
}

void TstOrderRegisters::actionsAreALabelledToolbarAboveTheList_data()
{
    QTest::addColumn<bool>("isPay");
    QTest::addColumn<int>("settleLevel");
    // Levels as the checks below use them: 0 shows the action and lets it work, 1 shows it dimmed,
    // 2 hides it.
    QTest::addColumn<int>("viewLevel");
    QTest::newRow("payment, all allowed") << true << 0 << 0;
    QTest::newRow("payment, settle dimmed") << true << 1 << 0;
    QTest::newRow("payment, settle denied, view dimmed") << true << 2 << 1;
    QTest::newRow("receive, settle denied, view denied") << false << 2 << 2;
}

void TstOrderRegisters::actionsAreALabelledToolbarAboveTheList()
{
    QFETCH(bool, isPay);
    QFETCH(int, settleLevel);
    QFETCH(int, viewLevel);
    // Each side has its own action and resource names, and the lookup has to match both for its
    // levels to apply.
    const QString settleAction = isPay ? QStringLiteral("payment") : QStringLiteral("receive");
    const QString resource = isPay ? QStringLiteral("listOfPaymentOrders") : QStringLiteral("listOfReceiveOrders");
    // Captures copies, because the gate keeps this function after the test returns, until the next
    // reset() puts an empty one in its place.
    PermissionGate::setLevelLookup([=](const QString &res, const QString &action) {
        if (res != resource)
            return 0;
        return action == settleAction ? settleLevel : action == QLatin1String("viewDocument") ? viewLevel : 0;
    });
    OrderListBody *page = open(isPay ? OrdersRoutes::paymentOrders : OrdersRoutes::receiveOrders);
    QVERIFY(page);
    // Keyboard focus exists only in an active window; without this focusWidget() could be null
    // during the walk with Tab.
    h.root.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&h.root));
    const AppLocalizations &t = AppLocalizations::of();
    PageActionBar *bar = page->frame()->actionBar();
    QVERIFY(bar);
    // A toolbar over the list, no footer under it.
    QVERIFY(bar->mapTo(page, QPoint(0, 0)).y() < page->listArea()->mapTo(page, QPoint(0, 0)).y());

    struct Expected
    {
        ActionChip *chip;
        QString text;
        int level;
    };
    // Listed in the order of the bar, because the walk with Tab below compares position by
    // position. The exports and the reset are expected at level 0 in every row.
    const QList<Expected> expected{{page->settleChip(), t.ordSettle(), settleLevel},
                                   {page->viewChip(), t.ordViewDocument(), viewLevel},
                                   {page->frame()->excelChip(), t.trExportExcel(), 0},
                                   {page->frame()->printChip(), t.print(), 0},
                                   {page->resetChip(), t.ordResetFilters(), 0}};
    QList<QWidget *> reachable;
    for (const Expected &e : expected) {
        QVERIFY(bar->chips().contains(e.chip));
        QCOMPARE(e.chip->button()->text(), e.text);
        QCOMPARE(e.chip->isVisible(), e.level != 2);
        // A chip without a gate cannot be dimmed or hidden, so such a chip must be one expected at
        // level 0.
        if (e.chip->gate())
            QCOMPARE(e.chip->gate()->level(), e.level);
        else
            QCOMPARE(e.level, 0);
        // A button narrower than its size hint would cut off its label, and the whole text is the
        // point of a labelled toolbar.
        if (e.chip->isVisible())
            QVERIFY2(e.chip->button()->width() >= e.chip->button()->sizeHint().width(), qPrintable(e.text));
        // Only hidden chips are left out. With settle at 2 and view at 1, the walk starts at the
        // dimmed view chip.
        if (e.level != 2)
            reachable << e.chip->button();
    }
    // Tab walks the shown actions in the bar's order, the dimmed ones included.
    reachable.first()->setFocus(Qt::TabFocusReason);
    for (int i = 1; i < reachable.size(); ++i) {
        // The key goes to whichever widget has the focus now, so one wrong stop makes the walk
        // fail at that chip.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), reachable.at(i));
    }
    // A dimmed settle does nothing, by mouse or by key.
    if (settleLevel == 1) {
        page->settleChip()->button()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(page->settleChip()->button(), Qt::Key_Space);
        QTest::mouseClick(page->settleChip()->button(), Qt::LeftButton);
        // Gives a sheet or message that was only queued the chance to appear before the checks say
        // there is none.
        QApplication::processEvents();
        QVERIFY(!QApplication::activeModalWidget());
        // No order is selected, so a settle that worked would have warned about that; an empty
        // list shows the presses never reached the action.
        QVERIFY(h.snacks().isEmpty());
    }
}

QTEST_MAIN(TstOrderRegisters)
#include "tst_order_registers.moc"
