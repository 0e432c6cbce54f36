// The receive-cash and pay-cash vouchers filled and saved by keys alone: Tab
// from the first field, a choice in every select, the amount, then Enter on
// Save; the request body is checked in the fake server.

#include "l10n/app_localizations.h"
#include "l10n/localization_scope.h"
#include "presentation/pages/cash_cheque/common/cash_voucher_controller.h"
#include "presentation/pages/cash_cheque/common/cash_voucher_page.h"
#include "presentation/shared/voucher/voucher_frame_bar.h"
#include "presentation/shared/voucher/voucher_save_bar.h"
#include "presentation/shared/fields/amount_field.h"
#include "presentation/widgets/custom_button.h"
#include "presentation/widgets/fields/system_search_select.h"
#include "presentation/widgets/fields/system_text_field.h"
#include "cc_form_fixture.h"
#include "keyboard_driver.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

using namespace cc_test;
using namespace keyboard_test;

namespace {
using Direction = CashVoucherController::Direction;

// The tests choose rows by name and check the saved body by id. The wanted row is the second of
// its list (Sara is 1002, Second box 502, EUR 2), so a select left on its first row would send
// 1001, 501 or 1 and fail.
void serveLookups(FakeServer &server)
{
    server.setRoute("GET", api(QStringLiteral("/currencies")),
                    FakeReply::json(QJsonArray{QJsonObject{{"id", 1}, {"symbol", "USD"}, {"roundTo", 2}},
                                               QJsonObject{{"id", 2}, {"symbol", "EUR"}}}));
    server.setRoute("GET", api(QStringLiteral("/cashes")),
                    FakeReply::json(QJsonArray{QJsonObject{{"aid", 501}, {"name", "Main box"}},
                                               QJsonObject{{"aid", 502}, {"name", "Second box"}}}));
    server.setRoute("GET", api(QStringLiteral("/ac-tables")),
                    FakeReply::json(QJsonArray{QJsonObject{{"id", 1001}, {"name", "Ali"}},
                                               QJsonObject{{"id", 1002}, {"name", "Sara"}}}));
}

// Gives the path both for setting the POST route and for counting its requests, so the two cannot
// drift apart.
QString collection(Direction d)
{
    return d == Direction::pay ? QStringLiteral("/pay-cashes") : QStringLiteral("/receive-cashes");
}
} // namespace

// Lets a Direction travel in a QVariant, as the "direction" column and its QFETCH need. The macro
// has to stand at global scope, so it cannot move into the namespace above.
Q_DECLARE_METATYPE(CashVoucherController::Direction)

class TstCashVoucherKeys : public QObject, public CcFormFixture<CashVoucherController, CashVoucherPage>
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        startApp(900);
        m_root.activateWindow();
        // Qt gives keyboard focus only inside the active window, so the wait comes before any case
        // looks at focus. A failure here ends the run without starting the cases.
        QVERIFY(QTest::qWaitForWindowActive(&m_root));
    }
    void init()
    {
        startCase();
        serveLookups(m_app->server);
    }
    void cleanup() { closeForm(); }
    void cleanupTestCase() { m_app.reset(); }

    void savedByKeysAlone_data();
    void savedByKeysAlone();
    void tabFollowsTheScreenAfterAChoice_data();
    void tabFollowsTheScreenAfterAChoice();

private:
    // No initial id is passed, so these cases work on a new voucher.
    bool open(Direction direction) { return openForm(new CashVoucherController(direction, std::nullopt)); }
};

void TstCashVoucherKeys::savedByKeysAlone_data()
{
    QTest::addColumn<Direction>("direction");
    QTest::addColumn<QString>("language");
    // The side of the entry that carries the chosen account: money received credits it, money paid
    // out debits it. Choosing Sara must therefore send creditAid 1002 on a receipt and debitAid
    // 1002 on a payment.
    QTest::addColumn<QString>("accountKey");
    QTest::newRow("receive, English") << Direction::receive << "en" << "creditAid";
    QTest::newRow("pay, English") << Direction::pay << "en" << "debitAid";
    QTest::newRow("receive, Persian") << Direction::receive << "fa" << "creditAid";
}

void TstCashVoucherKeys::savedByKeysAlone()
{
    QFETCH(Direction, direction);
    QFETCH(QString, language);
    QFETCH(QString, accountKey);
    LocalizationScope::instance()->setLocale(language);
    // The direction is set apart from the language, and both are application-wide, so they are
    // settled before the form is built.
    qApp->setLayoutDirection(language == QLatin1String("fa") ? Qt::RightToLeft : Qt::LeftToRight);
    // A failed QVERIFY returns from the function at once. The guard still runs then, so a Persian
    // row cannot leave the next one in Persian or right to left.
    const auto restore = qScopeGuard([] {
        LocalizationScope::instance()->setLocale(QStringLiteral("en"));
        qApp->setLayoutDirection(Qt::LeftToRight);
    });
    m_app->server.setRoute("POST", api(collection(direction)), jsonText("5"));
    // Made before the form opens, so that the zero presses checked at the end cover the whole
    // case.
    const MouseWatch mouse;
    QVERIFY(open(direction));
    // The form opens with the cursor in the voucher number.
    QTRY_VERIFY(hasFocusIn(m_page->bar()->numberField()));

    QVERIFY(choose(m_page->accountSelect(), QStringLiteral("Sara")));
    // Compared as an optional, so an account that was never set fails as such instead of being
    // read as some number.
    QCOMPARE(m_controller->accountAid(), std::optional<qint64>(1002));
    // The next Tab goes on from the select, not from the top of the form:
    // to the account's actions beside it, then the cash box.
    press(Qt::Key_Tab);
    QVERIFY(hasFocusIn(m_page->findChild<QWidget *>(QStringLiteral("ccAccountTools"))));
    // One Tab must leave the account's actions altogether. A second tab stop inside that group
    // would hold the focus there and fail the next check.
    press(Qt::Key_Tab);
    QVERIFY(hasFocusIn(m_page->cashSelect()));
    // Types into the select that Tab has just reached, where choose() is told which select to use.
    // The lower-case "second" has to find "Second box", id 502.
    QVERIFY(chooseInFocusedSelect(QStringLiteral("second")));
    QVERIFY(choose(m_page->currencySelect(), QStringLiteral("EUR")));
    QVERIFY(fill(m_page->amountField()->lineEdit(), QStringLiteral("75.5")));
    QVERIFY(fill(m_page->remarkField()->lineEdit(), QStringLiteral("by keys")));
    QVERIFY(pressButton(m_page->formActions()->findChild<CustomButton *>(QStringLiteral("ccSave"))->button()));

    // Polls until the request has arrived, since the save is answered through the event loop.
    // Reading the first request before this wait could find an empty list.
    QTRY_COMPARE(m_app->server.count("POST", api(collection(direction))), 1);
    const QJsonObject body = m_app->server.requests("POST", api(collection(direction))).first().json().toObject();
    QCOMPARE(body.value(accountKey).toInteger(), 1002);
    QCOMPARE(body.value("cashAid").toInteger(), 502);
    QCOMPARE(body.value("cry").toInteger(), 2);
    QCOMPARE(body.value("amount").toDouble(), 75.5);
    QCOMPARE(body.value("remark").toString(), QStringLiteral("by keys"));
    // Open-new is on: the new voucher starts where the form opened.
    QVERIFY(m_controller->openNewAfterSave());
    QTRY_VERIFY(hasFocusIn(m_page->bar()->numberField()));
    QVERIFY(m_app->requestBarrier());
    // Looked at a second time after the barrier, so that focus which reaches the number field and
    // is then taken away again does not pass.
    QVERIFY(hasFocusIn(m_page->bar()->numberField()));
    QCOMPARE(mouse.presses(), 0);
}

void TstCashVoucherKeys::tabFollowsTheScreenAfterAChoice_data()
{
    QTest::addColumn<QString>("language");
    QTest::newRow("English") << "en";
    QTest::newRow("Persian") << "fa";
}

void TstCashVoucherKeys::tabFollowsTheScreenAfterAChoice()
{
    QFETCH(QString, language);
    LocalizationScope::instance()->setLocale(language);
    qApp->setLayoutDirection(language == QLatin1String("fa") ? Qt::RightToLeft : Qt::LeftToRight);
    const auto restore = qScopeGuard([] {
        LocalizationScope::instance()->setLocale(QStringLiteral("en"));
        qApp->setLayoutDirection(Qt::LeftToRight);
    });
    QVERIFY(open(Direction::receive));
    // A result of zero or more means the box was reached by Tab; the walk below then starts from
    // it, which is why the account itself is not in the expected list.
    QVERIFY(tabTo(m_page->accountSelect()->box()) >= 0);
    // The account's actions stand beside the account.
    auto *accountTools = m_page->findChild<QWidget *>(QStringLiteral("ccAccountTools"));
    QVERIFY(accountTools);
    // The expected stops after the account, six in all, with the account's actions counting as
    // one. The list holds pointers and is kept across the choice below, so a control that was
    // rebuilt would fail even if it looked the same and stood in the same place.
    const QList<QWidget *> reading{accountTools, m_page->cashSelect()->box(), m_page->currencySelect()->box(),
                                   m_page->amountField()->lineEdit(), m_page->expenseField()->lineEdit(),
                                   m_page->revenueField()->lineEdit()};
    QCOMPARE(tabWalk(int(reading.size())), reading);

    // The first walk ended six stops further on, at the revenue field, so focus is brought back to
    // the account before anything is chosen.
    QVERIFY(tabTo(m_page->accountSelect()->box()) >= 0);
    QVERIFY(chooseInFocusedSelect(QStringLiteral("Ali")));
    // Nothing was made again: the same controls, in the same order.
    QCOMPARE(tabWalk(int(reading.size())), reading);
}

// Makes the main function with its QApplication. The .moc include after it is needed because a
// class with Q_OBJECT is defined in this .cpp and not in a header.
QTEST_MAIN(TstCashVoucherKeys)
#include "tst_cash_voucher_keys.moc"
