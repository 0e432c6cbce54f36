// The remittance pay-out sheet filled and sent by keys alone: it opens on its
// first field, Tab runs down the sheet, the sign and the currency are chosen
// by keys, Enter on Pay sends; the body is checked in the fake server.

#include "core/navigation/controller_registry.h"
#include "l10n/localization_scope.h"
#include "presentation/pages/remittances/common/remitt_pay_form.h"
#include "presentation/pages/remittances/common/remitt_pay_sheets.h"
#include "presentation/pages/remittances/received_remittances/received_remittances_controller.h"
#include "presentation/shared/remittances/remittance_settlements.h"
#include "presentation/widgets/fields/system_date_field.h"
#include "presentation/widgets/fields/system_dropdown.h"
#include "presentation/widgets/fields/system_search_select.h"
#include "keyboard_driver.h"
#include "reading_order.h"
#include "remittance_register_harness.h"
#include "voucher_bar_harness.h"

#include <QComboBox>
#include <QJsonArray>
#include <QJsonObject>
#include <QPushButton>
#include <QtTest>

using namespace keyboard_test;

// Fills and sends the pay-out sheet through key presses alone, in a left-to-right and a
// right-to-left language. Both tests open the sheet through payRow, wait for the focus to reach
// the date field and go on from there with Tab. That wait has to come first, since each later step
// acts on whatever holds the focus. One test checks the posted body, the other compares the whole
// Tab ring with the order in which the sheet is read.
class TstRemittancePayOutKeys : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { remitt_test::start(h); }
    void init()
    {
        h.reset();
        FakeServer &server = h.app->server;
        server.setRoute("GET", api(QStringLiteral("/exchange-cos")), FakeReply::json(QJsonArray{}));
        // USD is second in the list, so an against currency of 2 in the posted body can come only
        // from the choice made by keys, not from a start on the first entry.
        server.setRoute("GET", api(QStringLiteral("/currencies")),
                        FakeReply::json(QJsonArray{QJsonObject{{"id", 1}, {"symbol", "AFN"}},
                                                   QJsonObject{{"id", 2}, {"symbol", "USD"}}}));
        server.setRoute("GET", api(QStringLiteral("/ac-tables")),
                        FakeReply::json(QJsonArray{QJsonObject{{"id", 1021}, {"name", "Karim Stores"}}}));
        remitt_test::serveRegisterSearches(server, QJsonArray{});
    }
    void cleanup() { remitt_test::tidy(); }
    void cleanupTestCase() { remitt_test::finish(h); }

    void paidByKeysAlone_data();
    void paidByKeysAlone();
    // Qt Test finds the rows of a test by its name with _data added, so the shared rows need a
    // slot of their own that passes the call on.
    void tabFollowsTheReadingOrder_data() { paidByKeysAlone_data(); }
    void tabFollowsTheReadingOrder();

private:
    VoucherBarHarness h;
};

void TstRemittancePayOutKeys::paidByKeysAlone_data()
{
    QTest::addColumn<QString>("language");
    QTest::newRow("English") << "en";
    QTest::newRow("Persian") << "fa";
}

void TstRemittancePayOutKeys::paidByKeysAlone()
{
    QFETCH(QString, language);
    LocalizationScope::instance()->setLocale(language);
    // The layout direction is set apart from the language. Both must be in place before the sheet
    // is built, so that it opens mirrored for Persian.
    qApp->setLayoutDirection(language == QLatin1String("fa") ? Qt::RightToLeft : Qt::LeftToRight);
    // A failed QVERIFY returns early, so the reset hangs on leaving the scope. Otherwise the next
    // row or test would start in Persian and mirrored.
    const auto restore = qScopeGuard([] {
        LocalizationScope::instance()->setLocale(QStringLiteral("en"));
        qApp->setLayoutDirection(Qt::LeftToRight);
    });
    FakeServer &server = h.app->server;
    server.setRoute("GET", api(QStringLiteral("/remitt-receives/41/payment")), FakeReply::json(QJsonObject{}));
    server.setRoute("POST", api(QStringLiteral("/remitt-receives/41/pay")), FakeReply::json(QJsonObject{{"ok", true}}));
    auto *c = ControllerRegistry::instance().put(new ReceivedRemittancesController);
    QTRY_VERIFY(!c->loading() && !c->searching());
    QCoro::Task<void> running = c->payRow(41);
    RemittPaySheet *sheet = sheet_test::waitFor<RemittPaySheet>();
    QVERIFY(sheet);
    // A line settled beforehand: the editor has tests of its own.
    sheet->form()->settlement()->value.payCashes << QVariantMap{{"cashId", 3}, {"amount", 900}, {"cry", 2}};
    // Watches from here to the end of the test; the count of zero below shows that no step fell
    // back on a mouse press.
    const MouseWatch mouse;
    // The sheet opens on its first field, not on a button of its title row.
    QTRY_VERIFY(hasFocusIn(sheet->payDateField()));
    press(Qt::Key_Tab);
    // The cast gives null when Tab has landed on anything but a combo box, so it checks the
    // position and the kind of field together.
    auto *sign = qobject_cast<QComboBox *>(focused());
    QVERIFY(sign);
    // Down moves to the next entry and must reach the form at once, without Enter: sign() reads 1
    // straight away and is posted as 1.
    press(Qt::Key_Down);
    QCOMPARE(sheet->form()->sign(), 1);
    press(Qt::Key_Tab);
    // Goes into the field after the sign. That this is the rate is proved by the posted body,
    // where rate is 12.5.
    type(QStringLiteral("12.5"));
    press(Qt::Key_Tab);
    QVERIFY(hasFocusIn(sheet->againstCurrencySelect()));
    // Typed in small letters, the search must still find USD.
    QVERIFY(chooseInFocusedSelect(QStringLiteral("usd")));
    QCOMPARE(sheet_test::shownText(sheet->againstCurrencySelect()->valueLabel()->text()), QStringLiteral("USD"));
    QVERIFY(pressButton(sheet->payButton()));
    TestApp::run(std::move(running));

    const QList<RecordedRequest> posts = server.requests("POST", api(QStringLiteral("/remitt-receives/41/pay")));
    QCOMPARE(posts.size(), 1);
    const QJsonObject body = posts.first().json().toObject();
    QCOMPARE(body.value("sign"), QJsonValue(1));
    QCOMPARE(body.value("rate"), QJsonValue(12.5));
    QCOMPARE(body.value("againstCry"), QJsonValue(2));
    QCOMPARE(mouse.presses(), 0);
}

// Compares the ring that Tab really follows with the order worked out from the sheet's layout, so
// a field added in the wrong place of the Tab chain fails here in either direction.
void TstRemittancePayOutKeys::tabFollowsTheReadingOrder()
{
    QFETCH(QString, language);
    LocalizationScope::instance()->setLocale(language);
    qApp->setLayoutDirection(language == QLatin1String("fa") ? Qt::RightToLeft : Qt::LeftToRight);
    const auto restore = qScopeGuard([] {
        LocalizationScope::instance()->setLocale(QStringLiteral("en"));
        qApp->setLayoutDirection(Qt::LeftToRight);
    });
    h.app->server.setRoute("GET", api(QStringLiteral("/remitt-receives/41/payment")), FakeReply::json(QJsonObject{}));
    auto *c = ControllerRegistry::instance().put(new ReceivedRemittancesController);
    QTRY_VERIFY(!c->loading() && !c->searching());
    QCoro::Task<void> running = c->payRow(41);
    RemittPaySheet *sheet = sheet_test::waitFor<RemittPaySheet>();
    QVERIFY(sheet);
    QTRY_VERIFY(hasFocusIn(sheet->payDateField()));
    const QList<QWidget *> ring = tabRing(sheet);
    // The expected order is turned to begin at the focused field, the same stop at which the ring
    // is taken; otherwise equal rings could differ by their starting point.
    const QList<QWidget *> expected = fromStop(readingOrder(sheet), focused());
    // The descriptions are compared first, because a mismatch then names the fields. The
    // comparison of pointers below is the strict one but prints little of use.
    QCOMPARE(describeAll(ring), describeAll(expected));
    QCOMPARE(ring, expected);
    // Nothing is paid here; rejecting the sheet gives payRow its answer so that it can finish.
    sheet->reject();
    TestApp::run(std::move(running));
}

QTEST_MAIN(TstRemittancePayOutKeys)
#include "tst_remittance_pay_out_keys.moc"
