// The double trade page with real widgets, opened by its route against the
// fake server.

#include "l10n/app_localizations.h"
#include "presentation/pages/trading/common/trade_kpi_chip.h"
#include "presentation/pages/trading/double_buy_sell/commission_receiver.h"
#include "presentation/pages/trading/double_buy_sell/double_buy_sell_form_body.h"
#include "presentation/pages/trading/double_buy_sell/double_buy_sell_form_controller.h"
#include "presentation/pages/trading/double_buy_sell/double_buy_sell_form_page.h"
#include "presentation/pages/trading/double_buy_sell/dual_kpi_strip.h"
#include "presentation/route_names/trading_route_names.h"
#include "presentation/shared/banks/banks_account_balance_rail.h"
#include "presentation/shared/voucher/voucher_frame_bar.h"
#include "presentation/shared/fields/amount_field.h"
#include "presentation/shared/remittances/remittance_settlements_section.h"
#include "presentation/shared/remittances/remittance_settlements_sheet.h"
#include "presentation/shared/transfers/tf_lock_button.h"
#include "presentation/theme/app_colors.h"
#include "presentation/widgets/custom_button.h"
#include "presentation/widgets/fields/ops_choice_bar.h"
#include "presentation/widgets/page/system_accordion.h"
#include "presentation/widgets/sheets/system_confirm.h"
#include "presentation/widgets/fields/system_switch_tile.h"
#include "presentation/widgets/fields/toggle_switch.h"
#include "keyboard_driver.h"
#include "trade_page_harness.h"

#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

namespace {
const QString route = TradingRoutes::doubleBuySell;

// A small voucher without charges, discounts or intermediaries: 1000 at 3.2 and 3.1 gives 3200
// sold and 3100 bought. The locked flag is a number, 0 or 1. The buy leg has no amount or
// currencies of its own.
QJsonObject dualRecord(int id, int locked = 0)
{
    return QJsonObject{{"id", id},
                       {"locked", locked},
                       {"date", "2024-03-05"},
                       {"time", "10:00:00"},
                       {"saleVoucher", QJsonObject{{"aid", 31}, {"cry", 2}, {"againstCry", 1}, {"amount", 1000},
                                                   {"rate", 3.2}}},
                       {"buyVoucher", QJsonObject{{"aid", 32}, {"rate", 3.1}}}};
}

// A widget without an opacity effect is drawn in full, so it counts as 1.0. Fading inherited from
// a parent's effect is not seen here.
double opacityOf(QWidget *widget)
{
    auto *effect = qobject_cast<QGraphicsOpacityEffect *>(widget->graphicsEffect());
    return effect ? effect->opacity() : 1.0;
}

// Wraps the text in the Unicode marks for a left-to-right isolate and its end, which keep a figure
// in order inside right-to-left text. The chips contain these invisible marks, so a comparison
// with the bare digits would fail.
QString shownText(const QString &value)
{
    return QChar(0x2066) + value + QChar(0x2069);
}
} // namespace

class TstDoubleBuySellFormPage : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QStringLiteral("en_US")));
        h.start();
    }
    void init()
    {
        h.reset();
        // Without a base currency nothing proposes dividing: the figures multiply.
        TradePageHarness::setBaseCurrency(std::nullopt);
    }
    // Takes away the permission lookup that deleteFollowsItsLevel() installs, so its levels don't
    // carry over into the next test.
    void cleanup() { PermissionGate::setLevelLookup({}); }
    void cleanupTestCase() { h.tearDown(); }

    void loadingUntilBothListsArrive();
    void makeSaveEditPrintDeleteAndLoad();
    void typedFiguresAreReadOrRefused_data();
    void typedFiguresAreReadOrRefused();
    void loadedVoucherIsInertUntilEdit();
    void lockedVoucherOffersNoEditNorDelete();
    void intermediarySwitchDropsTwoSettlements();
    void currencyLockLeavesFeeCurrencies();
    void profitColours_data();
    void profitColours();
    void deleteFollowsItsLevel_data();
    void deleteFollowsItsLevel();

private:
    // Opens the page through its route, with the same arguments a caller in the program would
    // pass. The result may be null, so tests check it before use.
    DoubleBuySellFormPage *open(const QVariantMap &arguments = {})
    {
        return h.open<DoubleBuySellFormPage>(route, arguments);
    }

    TradePageHarness h;
};

// Holds back both lists and releases them one by one, to show that a single list is not enough to
// end the loading view. The route is opened directly and not through open(), because the page is
// needed while it is still loading.
void TstDoubleBuySellFormPage::loadingUntilBothListsArrive()
{
    FakeHold currencies = h.app->server.hold("GET", api("/currencies"));
    FakeHold accounts = h.app->server.hold("GET", api("/ac-tables"));
    QVERIFY(Router::instance().toNamed(route));
    auto *page = qobject_cast<DoubleBuySellFormPage *>(Router::instance().currentPage());
    QVERIFY(page);
    QTRY_COMPARE(currencies.caught() + accounts.caught(), 2);
    QVERIFY(page->showsLoading());
    currencies.release();
    QTRY_COMPARE(h.app->server.count("GET", api("/currencies")), 1);
    // Gives the page a chance to react to the first list. Without this, the next check could pass
    // before a premature switch had happened.
    QCoreApplication::processEvents();
    QVERIFY(page->showsLoading());
    accounts.release();
    QTRY_VERIFY(!page->showsLoading());

    DoubleBuySellFormBody *body = page->body();
    QVERIFY(body);
    // Once loaded, the keyboard focus is in the voucher number box.
    QTRY_COMPARE(body->window()->focusWidget(), body->chromeBar()->numberField()->lineEdit());
    SystemSearchSelect *cry = body->currencySelect();
    SystemSearchSelect *against = body->againstSelect();
    QVERIFY(cry && against);
    QCOMPARE(cry->valueLabel()->text(), QStringLiteral("IRR"));
    QCOMPARE(against->valueLabel()->text(), QStringLiteral("USD"));
    QCOMPARE(body->kpiStrip()->chips().size(), 6);
    for (TradeKpiChip *chip : body->kpiStrip()->chips())
        QCOMPARE(chip->valueText()->text(), shownText(QStringLiteral("0")));
    QVERIFY(body->formBlocks()->isEnabled());
    // The balance rail needs an account, so it stays hidden while the sale leg has none.
    QVERIFY(!body->saleLeg().rail->isVisible());
    QCOMPARE(body->receivers().size(), 3);
    QVERIFY(!body->receivers().first()->accordion()->isExpanded());
}

// Takes one voucher through its whole life by clicking and typing. The steps build on each other:
// the id from the save decides the address of the update, the deletion and the final load.
void TstDoubleBuySellFormPage::makeSaveEditPrintDeleteAndLoad()
{
    FakeServer &s = h.app->server;
    s.setRoute("POST", api("/sale-buy-duals"), FakeReply::json(QJsonObject{{"id", 57}}));
    s.setRoute("PUT", api("/sale-buy-duals/57"), FakeReply::json(QJsonObject{}));
    s.setRoute("DELETE", api("/sale-buy-duals/57"), FakeReply::json(QJsonObject{}));
    s.setRoute("GET", api("/sale-buy-duals/57"), FakeReply::json(dualRecord(57)));
    s.setRoute("POST", api("/reports/render-tabular"), FakeReply::raw("<html>t</html>", 200, "text/html"));
    DoubleBuySellFormPage *page = open();
    QVERIFY(page);
    DoubleBuySellFormBody *body = page->body();
    DoubleBuySellFormController *c = page->controller();

    QVERIFY(TradePageHarness::choose(body->saleLeg().account, QStringLiteral("Karim")));
    QTRY_COMPARE(c->saleAccount(), std::optional<qint64>(31));
    QTRY_VERIFY(body->saleLeg().rail->isVisible());
    QVERIFY(TradePageHarness::choose(body->buyLeg().account, QStringLiteral("Lale")));
    QTRY_COMPARE(c->buyAccount(), std::optional<qint64>(32));
    TradePageHarness::type(body->amountField(), QStringLiteral("1000"));
    TradePageHarness::type(body->saleLeg().rate, QStringLiteral("3.2"));
    TradePageHarness::type(body->buyLeg().rate, QStringLiteral("3.1"));
    TradePageHarness::type(body->saleLeg().fee, QStringLiteral("10"));
    // 1000 x 3.2 = 3200, less the fee of 10. The gross chip beside it stays at 3200 - 3100 = 100,
    // as it ignores fees.
    QTRY_COMPARE(body->kpiStrip()->chips().at(0)->valueText()->text(), shownText(QStringLiteral("3,190")));
    QCOMPARE(body->kpiStrip()->chips().at(2)->valueText()->text(), shownText(QStringLiteral("100")));
    CommissionReceiver *first = body->receivers().first();
    // The receiver starts collapsed, so it is opened before its rate box is used.
    first->accordion()->setExpanded(true);
    TradePageHarness::type(first->rateField(), QStringLiteral("3.15"));
    QTRY_COMPARE(first->marginChip()->valueText()->text(), shownText(QStringLiteral("50")));
    QCOMPARE(first->totalChip()->valueText()->text(), shownText(QStringLiteral("3,150")));
    // The net figure: 100 gross, less a margin of 3200 - 3150 = 50 and the fee of 10, is 40.
    QCOMPARE(body->kpiStrip()->chips().at(5)->valueText()->text(), shownText(QStringLiteral("40")));

    QTest::mouseClick(TradePageHarness::saveButton(body)->button(), Qt::LeftButton);
    QTRY_COMPARE(c->id(), std::optional<qint64>(57));
    QCOMPARE(s.count("POST", api("/sale-buy-duals")), 1);
    // Saving closes the form, so the Edit button has to be pressed before the next change can be
    // typed.
    QTRY_VERIFY(!body->formBlocks()->isEnabled());

    // Edit, then save again as an update.
    QTRY_VERIFY(body->chromeBar()->editButton()->isVisible());
    QTest::mouseClick(body->chromeBar()->editButton(), Qt::LeftButton);
    QTRY_VERIFY(body->formBlocks()->isEnabled());
    TradePageHarness::type(body->buyLeg().rate, QStringLiteral("3.05"));
    QTRY_VERIFY(TradePageHarness::saveButton(body));
    QTest::mouseClick(TradePageHarness::saveButton(body)->button(), Qt::LeftButton);
    QTRY_COMPARE(s.count("PUT", api("/sale-buy-duals/57")), 1);
    QCOMPARE(s.requests("PUT", api("/sale-buy-duals/57")).first().json().toObject().value("buyVoucher").toObject()
                 .value("rate").toDouble(),
             3.05);

    QTRY_VERIFY(TradePageHarness::printOffered(body));
    QTest::mouseClick(body->printButton(), Qt::LeftButton);
    QTRY_COMPARE(s.count("POST", api("/reports/render-tabular")), 1);
    // Closes whatever printing has opened, so that it doesn't cover the Delete button or get taken
    // for its confirmation.
    sheet_test::closeAll();

    QVERIFY(TradePageHarness::deleteButton(body));
    // Arranged before the click, since the confirmation opens as a result of it.
    sheet_test::answerConfirm(true);
    QTest::mouseClick(TradePageHarness::deleteButton(body)->button(), Qt::LeftButton);
    QTRY_COMPARE(s.count("DELETE", api("/sale-buy-duals/57")), 1);
    QTRY_COMPARE(c->id(), std::nullopt);
    QVERIFY(body->formBlocks()->isEnabled());

    // Load it back by its number.
    TradePageHarness::type(body->chromeBar()->numberField(), QStringLiteral("57"));
    QTest::mouseClick(body->chromeBar()->loadButton(), Qt::LeftButton);
    QTRY_COMPARE(c->id(), std::optional<qint64>(57));
    // A loaded amount is shown with grouping, although the record holds the plain number 1000.
    QCOMPARE(body->amountField()->lineEdit()->text(), QStringLiteral("1,000"));
    QVERIFY(!body->formBlocks()->isEnabled());
}

// The first two rows use other digit sets with their own grouping and decimal marks, and must
// arrive as 1000 and 12.5. In "1,5" the comma is neither a decimal point nor a valid thousands
// mark, so the text is refused instead of being guessed as 1.5 or 15.
void TstDoubleBuySellFormPage::typedFiguresAreReadOrRefused_data()
{
    QTest::addColumn<QString>("field"); // amount, saleFee, receiverRate
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QVariant>("sent"); // invalid: refused, nothing sent
    QTest::newRow("Persian amount") << "amount" << "۱٬۰۰۰" << QVariant(1000);
    QTest::newRow("Arabic-Indic fee") << "saleFee" << "١٢٫٥" << QVariant(12.5);
    QTest::newRow("unreadable amount") << "amount" << "1,5" << QVariant();
    QTest::newRow("unreadable fee") << "saleFee" << "1,5" << QVariant();
    QTest::newRow("unreadable receiver rate") << "receiverRate" << "3,1" << QVariant();
}

// Each figure is typed key by key: a readable one goes as its number, an
// unreadable one stops the save with its own field's message.
void TstDoubleBuySellFormPage::typedFiguresAreReadOrRefused()
{
    QFETCH(QString, field);
    QFETCH(QString, keys);
    QFETCH(QVariant, sent);
    FakeServer &s = h.app->server;
    s.setRoute("POST", api("/sale-buy-duals"), FakeReply::json(QJsonObject{{"id", 57}}));
    DoubleBuySellFormPage *page = open();
    QVERIFY(page);
    DoubleBuySellFormBody *body = page->body();
    DoubleBuySellFormController *c = page->controller();
    QVERIFY(TradePageHarness::choose(body->saleLeg().account, QStringLiteral("Karim")));
    QVERIFY(TradePageHarness::choose(body->buyLeg().account, QStringLiteral("Lale")));
    QTRY_COMPARE(c->buyAccount(), std::optional<qint64>(32));
    TradePageHarness::type(body->amountField(), QStringLiteral("1000"));
    TradePageHarness::type(body->saleLeg().rate, QStringLiteral("3.2"));
    TradePageHarness::type(body->buyLeg().rate, QStringLiteral("3.1"));
    CommissionReceiver *first = body->receivers().first();
    first->accordion()->setExpanded(true);
    const QHash<QString, SystemTextField *> fields{
        {QStringLiteral("amount"), body->amountField()},
        {QStringLiteral("saleFee"), body->saleLeg().fee},
        {QStringLiteral("receiverRate"), first->rateField()}};
    SystemTextField *typedInto = fields.value(field);
    // The box may already hold a value from the valid form filled in above, so it is emptied
    // before the keys go in.
    typedInto->lineEdit()->clear();
    typedInto->lineEdit()->setFocus();
    // Typed as single keys and not set as text, so that the box handles the input as it would a
    // user's.
    keyboard_test::typeKeys(typedInto->lineEdit(), keys);
    QTest::mouseClick(TradePageHarness::saveButton(body)->button(), Qt::LeftButton);
    const AppLocalizations &t = AppLocalizations::of();
    if (!sent.isValid()) {
        // The message has to name the field. The fee is prefixed with its leg and the receiver's
        // rate with its number, since several boxes share the same short label.
        const QHash<QString, QString> labels{
            {QStringLiteral("amount"), t.homeAmount()},
            {QStringLiteral("saleFee"), t.trDualSaleLeg() + QStringLiteral(": ") + t.trFee()},
            {QStringLiteral("receiverRate"), t.trCommissionReceiver() + QStringLiteral(" 1: ") + t.homeRate()}};
        QTRY_COMPARE(c->errorText(), t.numberUnreadable(labels.value(field)));
        // The barrier comes before the count, so that a request still on its way is not missed and
        // the zero is not read too early.
        QVERIFY(h.app->requestBarrier());
        QCOMPARE(s.count("POST", api("/sale-buy-duals")), 0);
        return;
    }
    QTRY_COMPARE(s.count("POST", api("/sale-buy-duals")), 1);
    const QJsonObject sale = s.requests("POST", api("/sale-buy-duals")).first().json().toObject().value("saleVoucher").toObject();
    // The readable rows concern just the amount and the sale fee, so two keys are enough here.
    QCOMPARE(sale.value(field == u"amount" ? "amount" : "charge").toDouble(), sent.toDouble());
}

// A loaded voucher can be read but not changed until Edit is pressed, and it must not look faded
// in the meantime.
void TstDoubleBuySellFormPage::loadedVoucherIsInertUntilEdit()
{
    h.app->server.setRoute("GET", api("/sale-buy-duals/15"), FakeReply::json(dualRecord(15)));
    DoubleBuySellFormPage *page = open({{"number", 15}});
    QVERIFY(page);
    DoubleBuySellFormBody *body = page->body();
    QVERIFY(!body->formBlocks()->isEnabled());
    // Not faded: the locked values read as well as open ones.
    QCOMPARE(opacityOf(body->formBlocks()), 1.0);
    QVERIFY(!body->lockedLine()->isVisible());
    QVERIFY(body->chromeBar()->editButton()->isVisible());
    QLineEdit *fee = body->saleLeg().fee->lineEdit();
    // The keys are sent straight to the box, past any focus handling. It has to ignore them
    // because the block around it is disabled.
    QTest::keyClicks(fee, QStringLiteral("5"));
    QCOMPARE(fee->text(), QString());

    QTest::mouseClick(body->chromeBar()->editButton(), Qt::LeftButton);
    QTRY_VERIFY(body->formBlocks()->isEnabled());
    QCOMPARE(opacityOf(body->formBlocks()), 1.0);
    TradePageHarness::type(body->saleLeg().fee, QStringLiteral("5"));
    // 1000 x 3.2 = 3200, less the fee of 5 that could now be typed.
    QCOMPARE(page->controller()->totalSale(), 3195.0);
}

// A locked voucher shows a red line in place of the way into editing. Save is still there but
// disabled, Delete is missing altogether, and Print is still offered.
void TstDoubleBuySellFormPage::lockedVoucherOffersNoEditNorDelete()
{
    h.app->server.setRoute("GET", api("/sale-buy-duals/15"), FakeReply::json(dualRecord(15, 1)));
    DoubleBuySellFormPage *page = open({{"number", 15}});
    QVERIFY(page);
    DoubleBuySellFormBody *body = page->body();
    QVERIFY(body->lockedLine()->isVisible());
    QCOMPARE(body->lockedLine()->text(), AppLocalizations::of().ccLockedVoucher());
    QVERIFY(body->lockedLine()->styleSheet().contains(AppColors::css(AppColors::red)));
    QVERIFY(!body->chromeBar()->editButton()->isVisible());
    QVERIFY(!body->formBlocks()->isEnabled());
    QVERIFY(TradePageHarness::saveButton(body));
    QVERIFY(TradePageHarness::printOffered(body));
    QVERIFY(!TradePageHarness::deleteButton(body));
    // Locked: Save takes no press.
    QVERIFY(!TradePageHarness::saveButton(body)->button()->isEnabled());
    // Clicks the disabled button all the same, to prove that no update is sent and not just that
    // the button looks inactive.
    QTest::mouseClick(TradePageHarness::saveButton(body)->button(), Qt::LeftButton);
    QVERIFY(h.app->requestBarrier());
    QCOMPARE(h.app->server.count("PUT", api("/sale-buy-duals/15")), 0);
}

// Checks that the switch hides the sale leg's payment and the buy leg's receipt and empties them,
// while the other two settlements stay in view and keep their lines.
void TstDoubleBuySellFormPage::intermediarySwitchDropsTwoSettlements()
{
    DoubleBuySellFormPage *page = open();
    QVERIFY(page);
    DoubleBuySellFormBody *body = page->body();
    DoubleBuySellFormController *c = page->controller();
    const QVariantMap line{{"amount", 10.0}, {"cry", 1}};
    // The line goes straight into the controller's value, so refresh() is called to announce the
    // change.
    c->salePay->value.payCashes.append(line);
    c->salePay->refresh();
    c->buyReceive->value.receiveCashes.append(line);
    c->buyReceive->refresh();
    // The control case: this settlement is on the side that the switch must leave alone, and its
    // line is counted again below.
    c->saleReceive->value.receiveCashes.append(line);
    c->saleReceive->refresh();
    QVERIFY(body->saleLeg().pay->isVisible());
    QVERIFY(body->buyLeg().receive->isVisible());
    // Asks the body for the switch on each press, so no pointer is kept between the two presses. A
    // failed check inside the lambda leaves just the lambda and not the test, but the test is
    // still marked as failed.
    const auto pressSwitch = [body] {
        SystemSwitchTile *tile = body->midCrySwitch();
        QVERIFY(tile);
        QTest::mouseClick(tile->toggle(), Qt::LeftButton);
    };
    pressSwitch();
    QTRY_VERIFY(c->midCryAlreadyPaid());
    QTRY_VERIFY(!body->saleLeg().pay->isVisible());
    QVERIFY(!body->buyLeg().receive->isVisible());
    QVERIFY(body->saleLeg().receive->isVisible());
    QVERIFY(body->buyLeg().pay->isVisible());
    QCOMPARE(c->salePay->value.lineCount() + c->buyReceive->value.lineCount(), 0);
    QCOMPARE(c->saleReceive->value.lineCount(), 1);

    pressSwitch();
    QTRY_VERIFY(!c->midCryAlreadyPaid());
    QTRY_VERIFY(body->saleLeg().pay->isVisible());
    QVERIFY(body->buyLeg().receive->isVisible());
    // Switching back shows the two sections again but does not bring their lines back.
    QCOMPARE(c->salePay->value.lineCount() + c->buyReceive->value.lineCount(), 0);
    RemittSettlementsSection *pay = body->saleLeg().pay;
    QVERIFY(pay);
    QCOMPARE(pay->defaultCurrencyId(), std::optional<qint64>(1));
}

// The lock fixes the two trade currencies and nothing more: the fee currency of either leg can
// still be changed.
void TstDoubleBuySellFormPage::currencyLockLeavesFeeCurrencies()
{
    DoubleBuySellFormPage *page = open();
    QVERIFY(page);
    DoubleBuySellFormBody *body = page->body();
    // Treats a missing select like a disabled one, so the positive checks fail cleanly instead of
    // using a null pointer.
    const auto boxEnabled = [](SystemSearchSelect *select) { return select && select->box()->isEnabled(); };
    QVERIFY(boxEnabled(body->currencySelect()));
    auto *lock = body->findChild<TfLockButton *>();
    QVERIFY(lock);
    QTest::mouseClick(lock, Qt::LeftButton);
    QTRY_VERIFY(page->controller()->lockCurrency());
    QTRY_VERIFY(!boxEnabled(body->currencySelect()));
    QVERIFY(!boxEnabled(body->againstSelect()));
    QVERIFY(boxEnabled(body->saleLeg().feeCurrency));
    QVERIFY(boxEnabled(body->buyLeg().feeCurrency));
}

// Zero counts as a profit and is green. The second row is just below it: 1 x 3.2 - 1 x 3.21 =
// -0.01.
void TstDoubleBuySellFormPage::profitColours_data()
{
    QTest::addColumn<QString>("buyRate");
    QTest::addColumn<bool>("green");
    QTest::newRow("gross 0") << "3.2" << true;
    QTest::newRow("gross -0.01") << "3.21" << false;
}

void TstDoubleBuySellFormPage::profitColours()
{
    QFETCH(QString, buyRate);
    QFETCH(bool, green);
    DoubleBuySellFormPage *page = open();
    QVERIFY(page);
    DoubleBuySellFormBody *body = page->body();
    TradePageHarness::type(body->amountField(), QStringLiteral("1"));
    TradePageHarness::type(body->saleLeg().rate, QStringLiteral("3.2"));
    TradePageHarness::type(body->buyLeg().rate, buyRate);
    const QList<TradeKpiChip *> &chips = body->kpiStrip()->chips();
    // The gross and net chips agree here because there are no fees or margins between them. The
    // other two chips checked have no value at all for positive, meaning no profit colour, which
    // is different from false.
    QCOMPARE(chips.at(2)->positive(), std::optional<bool>(green));
    QCOMPARE(chips.at(5)->positive(), std::optional<bool>(green));
    QCOMPARE(chips.at(0)->positive(), std::nullopt);
    QCOMPARE(chips.at(3)->positive(), std::nullopt);
}

// Level 2 hides the button. Level 1 leaves it visible but dimmed and without effect.
void TstDoubleBuySellFormPage::deleteFollowsItsLevel_data()
{
    QTest::addColumn<int>("level");
    QTest::newRow("hidden at 2") << 2;
    QTest::newRow("dimmed at 1") << 1;
}

void TstDoubleBuySellFormPage::deleteFollowsItsLevel()
{
    QFETCH(int, level);
    // Set before the page is opened, so the gates find it when they are built. Just the delete
    // action of this resource gets the level under test; anything else gets 0, and so Save stays
    // visible.
    PermissionGate::setLevelLookup([level](const QString &resource, const QString &action) {
        return resource == QStringLiteral("doubleBuyingAndSelling") && action == QStringLiteral("delete") ? level : 0;
    });
    h.app->server.setRoute("GET", api("/sale-buy-duals/15"), FakeReply::json(dualRecord(15)));
    DoubleBuySellFormPage *page = open({{"number", 15}});
    QVERIFY(page);
    DoubleBuySellFormBody *body = page->body();
    CustomButton *remove = TradePageHarness::deleteButton(body);
    QVERIFY(remove);
    // The gate has to be the direct parent of the button; another widget placed between them would
    // make this cast fail.
    auto *deleteGate = qobject_cast<PermissionGate *>(remove->parentWidget());
    QVERIFY(deleteGate);
    QCOMPARE(deleteGate->isVisible(), level == 1);
    QVERIFY(TradePageHarness::saveButton(body)->isVisible());
    if (level == 1) {
        // The dimming sits on the button itself. A click on it must not even open the
        // confirmation.
        QCOMPARE(opacityOf(remove), 0.45);
        QTest::mouseClick(remove->button(), Qt::LeftButton);
        QCoreApplication::processEvents();
        QVERIFY(!sheet_test::isOpen<ConfirmDialog>());
    }
    QCOMPARE(h.app->server.count("DELETE", api("/sale-buy-duals/15")), 0);
    // Print is never gated: it is offered whatever Delete's level.
    QVERIFY(TradePageHarness::printOffered(body));
    QVERIFY(PermissionGate::allows(body->printButton()));
}

QTEST_MAIN(TstDoubleBuySellFormPage)
#include "tst_double_buy_sell_form_page.moc"
