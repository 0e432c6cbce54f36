// Both trade voucher routes used as a user does: make, save, reload,
// unlock, edit, print and delete a voucher, in English and in Persian.

#include "l10n/app_localizations.h"
#include "l10n/localization_scope.h"
#include "presentation/pages/trading/common/trade_rate_fields.h"
#include "presentation/pages/trading/common/trade_voucher_body.h"
#include "presentation/route_names/trading_route_names.h"
#include "presentation/shared/voucher/voucher_frame_bar.h"
#include "presentation/shared/fields/amount_field.h"
#include "presentation/widgets/custom_button.h"
#include "presentation/widgets/fields/system_switch_tile.h"
#include "presentation/widgets/fields/toggle_switch.h"
#include "trade_page_harness.h"

#include <QGuiApplication>
#include <QPushButton>
#include <QtTest>

// Each data row drives one voucher through its whole life on a single page, and each step starts
// from the state the step before it left, so the steps cannot be reordered or run alone. The fake
// server answers with fixed replies, and the checks read both what the page shows and what the
// server was sent.
class TstTradePagesEndToEnd : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { h.start(); }
    void init() { h.reset(); }
    // QtTest runs this even after a failed check has ended the row early, so the language,
    // direction and default locale, all process-wide, never leak into the next row.
    void cleanup()
    {
        LocalizationScope::instance()->setLocale(QStringLiteral("en"));
        QGuiApplication::setLayoutDirection(Qt::LeftToRight);
        QLocale::setDefault(QLocale(QStringLiteral("en_US")));
    }
    void cleanupTestCase() { h.tearDown(); }

    void voucherLifeCycle_data();
    void voucherLifeCycle();

private:
    TradePageHarness h;
};

void TstTradePagesEndToEnd::voucherLifeCycle_data()
{
    QTest::addColumn<QString>("route");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("createPath");
    QTest::addColumn<QString>("updatePath");
    // Two routes by two languages make four rows. The 57 in the update paths has to match the id
    // the fake POST answers with.
    for (const char *locale : {"en", "fa"}) {
        QTest::addRow("buy/sell %s", locale) << TradingRoutes::buySell << locale << "/sale-buys" << "/sale-buys/57";
        QTest::addRow("cash %s", locale) << TradingRoutes::cashBuySell << locale << "/sale-buys/cash"
                                         << "/sale-buys/cash/57";
    }
}

void TstTradePagesEndToEnd::voucherLifeCycle()
{
    QFETCH(QString, route);
    QFETCH(QString, locale);
    QFETCH(QString, createPath);
    QFETCH(QString, updatePath);
    const bool rtl = locale == QLatin1String("fa");
    LocalizationScope::instance()->setLocale(locale);
    QGuiApplication::setLayoutDirection(rtl ? Qt::RightToLeft : Qt::LeftToRight);
    QLocale::setDefault(QLocale(rtl ? QStringLiteral("fa_IR") : QStringLiteral("en_US")));
    // A case-sensitive look at the route's own text. It decides which account id is expected and
    // whether a customer has to be chosen.
    const bool cash = route.contains(QLatin1String("cash"));
    FakeServer &s = h.app->server;
    const QString api = QStringLiteral("/api/v1");
    s.setRoute("POST", api + createPath, FakeReply::json(QJsonObject{{"id", 57}}));
    s.setRoute("PUT", api + updatePath, FakeReply::json(QJsonObject{}));
    // Reading and deleting use the plain path for both kinds of voucher; only creating and
    // updating have a cash path.
    s.setRoute("DELETE", api + "/sale-buys/57", FakeReply::json(QJsonObject{}));
    s.setRoute("POST", api + "/reports/render-tabular", FakeReply::raw("<html>t</html>", 200, "text/html"));
    // The figures agree with each other: 100 at a rate of 3.5 gives 350. The account id is the one
    // the created voucher is checked for below.
    s.setRoute("GET", api + "/sale-buys/57",
               FakeReply::json(QJsonObject{{"id", 57}, {"aid", cash ? 51 : 31}, {"tradeType", 0},
                                           {"date", "2024-03-05"}, {"time", "10:00:00"},
                                           {"saleBuyVoucher", QJsonObject{{"cry", 1}, {"againstCry", 2},
                                                                          {"amount", 100}, {"rate", 3.5},
                                                                          {"swapedRate", 350},
                                                                          {"againstBaseRate", 3.5}}}}));

    BuySellFormPage *page = h.open(route);
    QVERIFY(page);
    QCOMPARE(page->layoutDirection(), rtl ? Qt::RightToLeft : Qt::LeftToRight);
    TradeVoucherBody *body = page->body();
    // Amounts read left to right in every language.
    QCOMPARE(body->rateFields()->amountField()->lineEdit()->layoutDirection(), Qt::LeftToRight);

    // Make and save, keeping the voucher on screen.
    if (!cash)
        QVERIFY(TradePageHarness::choose(body->accountSelect(), QStringLiteral("Karim")));
    // The click has to leave the switch off before saving, since the check for id 57 needs the
    // saved voucher to stay on the page.
    auto *openNew = body->openNewSwitch();
    QVERIFY(openNew);
    QTest::mouseClick(openNew->toggle(), Qt::LeftButton);
    QTRY_VERIFY(!page->controller()->openNewAfterSave());
    TradePageHarness::type(body->rateFields()->amountField(), QStringLiteral("100"));
    TradePageHarness::type(body->rateFields()->rateField(), QStringLiteral("3.5"));
    QTest::mouseClick(TradePageHarness::saveButton(body)->button(), Qt::LeftButton);
    // The id stays empty until the answer arrives, so this wait also ensures a request was
    // recorded before first() is called.
    QTRY_COMPARE(page->controller()->id(), std::optional<qint64>(57));
    const QJsonObject created = s.requests("POST", api + createPath).first().json().toObject();
    // A missing key reads as 0, so the sum accepts the amount at either level: 100 + 0 or 0 + 100.
    // Sent at both, it would give 200 and fail.
    QCOMPARE(created.value("amount").toDouble() + created.value("saleBuyVoucher").toObject().value("amount").toDouble(),
             100.0);
    QCOMPARE(created.value("aid").toInt(), cash ? 51 : 31);

    // Reload it by number.
    QTest::mouseClick(body->chromeBar()->newButton(), Qt::LeftButton);
    // Without this wait the 57 checked below could be left over from the save instead of coming
    // from the reload.
    QTRY_COMPARE(page->controller()->id(), std::nullopt);
    QLineEdit *number = body->chromeBar()->numberField()->lineEdit();
    QTest::keyClicks(number, QStringLiteral("57"));
    QTest::keyClick(number, Qt::Key_Return);
    QTRY_COMPARE(page->controller()->id(), std::optional<qint64>(57));
    // A reloaded voucher starts locked; seeing that first is what gives the unlock check below its
    // meaning.
    QTRY_VERIFY(!body->tradeBlocks()->isEnabled());

    // Unlock, edit and save again.
    QTest::mouseClick(body->chromeBar()->editButton(), Qt::LeftButton);
    QTRY_VERIFY(body->tradeBlocks()->isEnabled());
    TradePageHarness::type(body->rateFields()->amountField(), QStringLiteral("200"));
    // Looked up afresh and waited for, because the next line dereferences the result.
    QTRY_VERIFY(TradePageHarness::saveButton(body));
    QTest::mouseClick(TradePageHarness::saveButton(body)->button(), Qt::LeftButton);
    QTRY_COMPARE(s.count("PUT", api + updatePath), 1);
    const QJsonObject updated = s.requests("PUT", api + updatePath).first().json().toObject();
    QCOMPARE(updated.value("amount").toDouble() + updated.value("saleBuyVoucher").toObject().value("amount").toDouble(),
             200.0);
    QTRY_VERIFY(h.snacks().contains(AppLocalizations::of().infoUpdated()));

    // Print, then delete after a yes.
    QTRY_VERIFY(TradePageHarness::printOffered(body));
    QTest::mouseClick(body->printButton(), Qt::LeftButton);
    QTRY_COMPARE(s.count("POST", api + "/reports/render-tabular"), 1);
    // Set up before the click, as the question is raised by that click.
    sheet_test::answerConfirm(true);
    QTest::mouseClick(TradePageHarness::deleteButton(body)->button(), Qt::LeftButton);
    QTRY_COMPARE(s.count("DELETE", api + "/sale-buys/57"), 1);
    // An empty id again means the page has let go of the deleted voucher.
    QTRY_COMPARE(page->controller()->id(), std::nullopt);
    QTRY_VERIFY(h.snacks().contains(AppLocalizations::of().voucherDeleted()));
}

QTEST_MAIN(TstTradePagesEndToEnd)
#include "tst_trade_pages_end_to_end.moc"
