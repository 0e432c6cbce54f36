// The send-remittance voucher filled and saved by keys alone: Tab from the
// first field, a choice in every select, the texts and the money block, the
// sign by the arrow keys, Enter on Save; the body is checked in the fake server.

#include "l10n/app_localizations.h"
#include "l10n/localization_scope.h"
#include "presentation/shared/voucher/voucher_frame_bar.h"
#include "presentation/pages/remittances/common/rm_voucher_section.h"
#include "presentation/pages/remittances/send_remittance/send_remittance_form_controller.h"
#include "presentation/pages/remittances/send_remittance/send_remittance_form_page.h"
#include "presentation/shared/fields/lookup_select.h"
#include "presentation/widgets/fields/system_dropdown.h"
#include "presentation/widgets/fields/system_text_field.h"
#include "keyboard_driver.h"
#include "remittance_voucher_fixture.h"

#include <QComboBox>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>

using namespace keyboard_test;
using rm_fixture::currencyRows;

namespace {
// The text field of the page whose caption reads label.
SystemTextField *textField(QWidget *page, const QString &label)
{
    // The whole caption must match, so a required field has to be asked for with its " *". The
    // first match wins, and callers check for null before using the result.
    for (SystemTextField *field : page->findChildren<SystemTextField *>()) {
        if (field->label()->text() == label)
            return field;
    }
    return nullptr;
}
} // namespace

// Keys go to whichever widget has the focus, so the tests here depend on a real active window and
// on the order in which fields are visited. The fixture base opens the page, and m_page and h come
// from it.
class TstSendRemittanceKeys : public QObject,
                              private RemittVoucherFixture<SendRemittanceFormPage, SendRemittanceFormController>
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        startUp();
        h.root.activateWindow();
        // Without an active window no widget reports hasFocus(), and the focus checks below would
        // fail for a reason unrelated to the page.
        QVERIFY(QTest::qWaitForWindowActive(&h.root));
    }
    void init() { h.reset(); }
    void cleanup() { closePage(); }
    void cleanupTestCase() { tearDown(); }

    void savedByKeysAlone_data();
    void savedByKeysAlone();
    void selectsStandInReadingOrder();

private:
    SendRemittanceFormController *open()
    {
        // No default rates and no voucher number, so a new voucher opens. Two agents are served so
        // that typing part of a name has to tell them apart.
        return openPage(currencyRows({1, 2}), {}, std::nullopt,
                        QJsonArray{QJsonObject{{"aid", 5}, {"name", "Sarraf"}}, QJsonObject{{"aid", 6}, {"name", "Hawala"}}},
                        QJsonArray{QJsonObject{{"id", 1021}, {"name", "Karim Stores"}, {"code", "1021"}}});
    }
};

void TstSendRemittanceKeys::savedByKeysAlone_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<bool>("byShortcut");
    QTest::newRow("English") << "en" << false;
    QTest::newRow("Persian") << "fa" << false;
    QTest::newRow("English, Ctrl+S") << "en" << true;
}

void TstSendRemittanceKeys::savedByKeysAlone()
{
    QFETCH(QString, language);
    QFETCH(bool, byShortcut);
    // The language is set before the page opens, so that its captions and the t used to look them
    // up agree.
    LocalizationScope::instance()->setLocale(language);
    qApp->setLayoutDirection(language == QLatin1String("fa") ? Qt::RightToLeft : Qt::LeftToRight);
    // A failed QVERIFY returns from the test early; the guard still puts English and left-to-right
    // back for the tests that follow.
    const auto restore = qScopeGuard([] {
        LocalizationScope::instance()->setLocale(QStringLiteral("en"));
        qApp->setLayoutDirection(Qt::LeftToRight);
    });
    const AppLocalizations &t = AppLocalizations::of();
    h.app->server.setRoute("POST", api(QStringLiteral("/remitt-sends")), FakeReply::json(QJsonObject{{"id", 90}}));
    const MouseWatch mouse;
    SendRemittanceFormController *c = open();
    // Polled, as the focus may arrive only after the event loop has run.
    QTRY_VERIFY(m_page->bar()->numberField()->lineEdit()->hasFocus());

    QVERIFY(choose(m_page->agentSelect(), QStringLiteral("haw")));
    QCOMPARE(c->agentAid(), std::optional<qint64>(6));
    // Tab goes on from the select to the customer beside it.
    press(Qt::Key_Tab);
    // The next call types into whatever select has the focus, so this check is what ties "karim"
    // to the customer and not to the agent.
    QVERIFY(hasFocusIn(m_page->customerSelect()));
    QVERIFY(chooseInFocusedSelect(QStringLiteral("karim")));
    QCOMPARE(c->debitAid(), std::optional<qint64>(1021));
    SystemTextField *beneficiary = textField(m_page, t.homeBeneficiary() + QStringLiteral(" *"));
    QVERIFY(beneficiary);
    QVERIFY(fill(beneficiary->lineEdit(), QStringLiteral("Mina")));

    RmVoucherSection *money = m_page->voucherSection();
    QVERIFY(fill(money->amountField()->lineEdit(), QStringLiteral("2000")));
    // The sign: Down on the list takes "Divide".
    QVERIFY(tabTo(money->signDropdown()->comboBox()) >= 0);
    press(Qt::Key_Down);
    // Sign 1 is divide. The controller must hold it right after the key, with no Enter to confirm.
    QCOMPARE(c->sign(), 1);
    QVERIFY(money->signDropdown()->comboBox()->hasFocus());
    QVERIFY(fill(money->rateField()->lineEdit(), QStringLiteral("5")));
    if (byShortcut)
        press(Qt::Key_S, Qt::ControlModifier);
    else
        QVERIFY(pressButton(rm_fixture::pageButton(m_page, "ccSave")));

    // The save runs asynchronously, hence the polling; a count of 1 also means the one key press
    // did not send the voucher twice.
    QTRY_COMPARE(h.app->server.count("POST", api(QStringLiteral("/remitt-sends"))), 1);
    const QJsonObject body =
        h.app->server.requests("POST", api(QStringLiteral("/remitt-sends"))).first().json().toObject();
    QCOMPARE(body.value("agentAid"), QJsonValue(6));
    QCOMPARE(body.value("debitAid"), QJsonValue(1021));
    QCOMPARE(body.value("beneficiary"), QJsonValue("Mina"));
    const QJsonObject sale = body.value("saleVoucher").toObject();
    // The comparison is with a JSON number: an amount sent as the text "2000" would fail.
    QCOMPARE(sale.value("amount"), QJsonValue(2000));
    QCOMPARE(sale.value("sign"), QJsonValue(1));
    QCOMPARE(mouse.presses(), 0);
}

void TstSendRemittanceKeys::selectsStandInReadingOrder()
{
    open();
    // The agent and customer come first on screen, before every text box.
    QVERIFY(tabTo(m_page->agentSelect()->box()) >= 0);
    // The two walks are recorded before a choice is made and compared with the same two walks
    // afterwards: choosing an agent must not change the order of the tab stops.
    const QList<QWidget *> walk = tabWalk(3);
    QCOMPARE(walk.first(), m_page->customerSelect()->box());
    const QList<QWidget *> before = tabWalk(20);

    // Back to the agent's box, so that the second pair of walks starts where the first pair did.
    QVERIFY(tabTo(m_page->agentSelect()->box()) >= 0);
    QVERIFY(chooseInFocusedSelect(QStringLiteral("sar")));
    QCOMPARE(tabWalk(3), walk);
    QCOMPARE(tabWalk(20), before);
}

QTEST_MAIN(TstSendRemittanceKeys)
#include "tst_send_remittance_keys.moc"
