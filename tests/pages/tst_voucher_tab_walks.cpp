// Every voucher form, opened through its route against the dev server's data,
// in English and in Persian, one column and two: the form opens with the
// focus in a field, Tab from there runs through its controls in the order a
// clerk reads them, and still does after a choice made in a select by keys.
// Another voucher (New by its button or Ctrl+N, Load) starts where the form
// opened.

#include "core/navigation/router.h"
#include "l10n/localization_scope.h"
#include "presentation/route_names/banks_route_names.h"
#include "presentation/route_names/cash_cheque_route_names.h"
#include "presentation/route_names/customers_route_names.h"
#include "presentation/route_names/journal_route_names.h"
#include "presentation/route_names/orders_route_names.h"
#include "presentation/route_names/remittances_route_names.h"
#include "presentation/route_names/system_route_names.h"
#include "presentation/route_names/trading_route_names.h"
#include "presentation/shared/voucher/voucher_frame_bar.h"
#include "presentation/widgets/fields/system_text_field.h"
#include "presentation/route_names/transfers_route_names.h"
#include "api_path.h"
#include "dev_fixtures_window.h"
#include "keyboard_driver.h"
#include "reading_order.h"

#include <QtTest>

using namespace keyboard_test;

namespace {
// A select or a text box: where a form opens.
bool isField(QWidget *w)
{
    return qobject_cast<QLineEdit *>(w) || qobject_cast<QAbstractScrollArea *>(w)
           || w->property("kitField").toString() == QLatin1String("box");
}

// Tab from the focus round to it again meets the stops of page as they read.
void walkFollowsTheReadingOrder(QWidget *page)
{
    const QList<QWidget *> ring = tabRing(page);
    const QList<QWidget *> expected = fromStop(readingOrder(page), focused());
    QCOMPARE(describeAll(ring), describeAll(expected));
    QCOMPARE(ring, expected);
    // No stop on the frame around the fields.
    for (QWidget *stop : ring)
        QVERIFY2(!qobject_cast<QScrollArea *>(stop), qPrintable(describe(stop)));
}

SystemSearchSelect *firstSelect(const QList<QWidget *> &order)
{
    for (QWidget *w : order) {
        auto *select = qobject_cast<SystemSearchSelect *>(w->parentWidget());
        if (select && select->box() == w)
            return select;
    }
    return nullptr;
}
} // namespace

class TstVoucherTabWalks : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(window.open()); }
    void init()
    {
        const QString error = window.reset();
        QVERIFY2(error.isEmpty(), qPrintable(error));
    }
    void cleanup() { window.cleanup(); }
    void cleanupTestCase() { window.close(); }

    void tabFollowsTheReadingOrder_data();
    void tabFollowsTheReadingOrder();
    void anotherVoucherStartsAtTheFirstField_data();
    void anotherVoucherStartsAtTheFirstField();

private:
    DevFixturesWindow window;
};

void TstVoucherTabWalks::tabFollowsTheReadingOrder_data()
{
    QTest::addColumn<QString>("route");
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("width");
    const QStringList routes{TradingRoutes::buySell,
                             TradingRoutes::cashBuySell,
                             TradingRoutes::doubleBuySell,
                             RemittancesRoutes::sendRemittance,
                             RemittancesRoutes::receiveRemittance,
                             RemittancesRoutes::sendRemittanceTt,
                             CashChequeRoutes::receiveCash,
                             CashChequeRoutes::payCash,
                             CashChequeRoutes::receiveCheque,
                             CashChequeRoutes::payCheque,
                             BanksRoutes::bankDeposit,
                             BanksRoutes::bankPay,
                             BanksRoutes::bankInter,
                             TransfersRoutes::transferToAccount,
                             TransfersRoutes::transferPayForUs,
                             OrdersRoutes::paymentOrder,
                             OrdersRoutes::receiveOrder,
                             CustomersRoutes::partnerCommission,
                             JournalRoutes::journalVoucher,
                             SystemRoutes::createCurrency,
                             SystemRoutes::changePassword,
                             SystemRoutes::financialPeriods,
                             SystemRoutes::openingBalances,
                             SystemRoutes::branchSettings,
                             SystemRoutes::userForm,
                             SystemRoutes::companyProfile};
    for (const QString &route : routes) {
        for (const char *language : {"en", "fa"}) {
            // One column; two from OpsFormColumns::kTwoColumnWidth on, the
            // side panel below; then the side panel beside them.
            for (int width : {960, 1024, 1280}) {
                QTest::addRow("%s %s %d", qPrintable(route), language, width) << route << language << width;
            }
        }
    }
}

void TstVoucherTabWalks::tabFollowsTheReadingOrder()
{
    QFETCH(QString, route);
    QFETCH(QString, language);
    QFETCH(int, width);
    LocalizationScope::instance()->setLocale(language);
    qApp->setLayoutDirection(language == QLatin1String("fa") ? Qt::RightToLeft : Qt::LeftToRight);
    window.root().resize(width, 800);
    QVERIFY(Router::instance().offAllNamed(route));
    QWidget *page = Router::instance().currentPage();
    QVERIFY(page);
    // The form opens with the cursor in a field of it.
    QTRY_VERIFY2(hasFocusIn(page), qPrintable(describe(focused())));
    QVERIFY2(isField(focused()), qPrintable(describe(focused())));
    QVERIFY(window.app().requestBarrier());

    walkFollowsTheReadingOrder(page);
    if (QTest::currentTestFailed())
        return;

    // After a choice, by keys, in the first select: the same walk (a form
    // without a select, such as the password form, has no such walk).
    SystemSearchSelect *select = firstSelect(readingOrder(page));
    if (!select)
        return;
    QVERIFY(choose(select, QString()));
    QVERIFY(window.app().requestBarrier());
    walkFollowsTheReadingOrder(page);
}

void TstVoucherTabWalks::anotherVoucherStartsAtTheFirstField_data()
{
    QTest::addColumn<QString>("route");
    QTest::addColumn<QString>("voucherPath");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("action");
    const QList<std::pair<QString, QString>> forms{{TradingRoutes::buySell, QStringLiteral("/sale-buys/7")},
                                                   {CashChequeRoutes::receiveCash, QStringLiteral("/receive-cashes/7")},
                                                   {RemittancesRoutes::sendRemittance, QStringLiteral("/remitt-sends/7")}};
    for (const auto &[route, path] : forms) {
        for (const char *language : {"en", "fa"}) {
            for (const char *action : {"New", "Ctrl+N", "Load"}) {
                QTest::addRow("%s %s %s", qPrintable(route), language, action)
                    << route << path << QString::fromLatin1(language) << QString::fromLatin1(action);
            }
        }
    }
}

void TstVoucherTabWalks::anotherVoucherStartsAtTheFirstField()
{
    QFETCH(QString, route);
    QFETCH(QString, voucherPath);
    QFETCH(QString, language);
    QFETCH(QString, action);
    LocalizationScope::instance()->setLocale(language);
    qApp->setLayoutDirection(language == QLatin1String("fa") ? Qt::RightToLeft : Qt::LeftToRight);
    window.root().resize(1280, 800);
    // Ahead of the fixtures' catch-all for the list, which is no record.
    window.app().server.enqueue("GET", api(voucherPath), FakeReply::json(QJsonObject{{"id", 7}}));
    QVERIFY(Router::instance().offAllNamed(route));
    QWidget *page = Router::instance().currentPage();
    QVERIFY(page);
    QTRY_VERIFY2(hasFocusIn(page), qPrintable(describe(focused())));
    QWidget *first = focused();
    QVERIFY(window.app().requestBarrier());
    // The voucher bar's New, Load and number.
    QAbstractButton *newButton = nullptr;
    QAbstractButton *loadButton = nullptr;
    QWidget *number = nullptr;
    if (auto *bar = page->findChild<VoucherFrameBar *>()) {
        newButton = bar->newButton();
        loadButton = bar->loadButton();
        number = bar->numberField()->lineEdit();
    }
    QVERIFY(newButton && loadButton && number);

    // From further down the form.
    QVERIFY(tabTo(firstSelect(readingOrder(page))->box()) >= 0);
    press(Qt::Key_Tab);
    QVERIFY(focused() != first);
    if (action == QLatin1String("New")) {
        QVERIFY(pressButton(newButton));
    } else if (action == QLatin1String("Ctrl+N")) {
        press(Qt::Key_N, Qt::ControlModifier);
    } else {
        QVERIFY(fill(number, QStringLiteral("7")));
        QVERIFY(pressButton(loadButton));
        QTRY_COMPARE(window.app().server.count("GET", api(voucherPath)), 1);
    }
    QTRY_VERIFY2(focused() == first, qPrintable(describe(focused())));
    QVERIFY(window.app().requestBarrier());
    QVERIFY2(focused() == first, qPrintable(describe(focused())));
}

QTEST_MAIN(TstVoucherTabWalks)
#include "tst_voucher_tab_walks.moc"
