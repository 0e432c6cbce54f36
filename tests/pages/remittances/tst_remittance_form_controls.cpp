// The three remittance voucher forms opened by their routes, their controls
// pressed as a user does: the send voucher's agent and customer followed into
// the saved body, the receive voucher's total as the figures are typed, and
// Save behind each form's permission resource.

#include "app_routes.h"
#include "core/navigation/controller_registry.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/remittances/common/rm_voucher_section.h"
#include "presentation/pages/remittances/receive_remittance/receive_remittance_form_controller.h"
#include "presentation/pages/remittances/receive_remittance/receive_remittance_form_page.h"
#include "presentation/pages/remittances/remittances_routes.h"
#include "presentation/pages/remittances/send_remittance/send_remittance_form_controller.h"
#include "presentation/pages/remittances/send_remittance/send_remittance_form_page.h"
#include "presentation/shared/remittances/remittances_shared.h"
#include "presentation/widgets/custom_button.h"
#include "presentation/widgets/fields/system_text_field.h"
#include "presentation/widgets/fields/text_controller.h"
#include "presentation/widgets/overlays/snack_bar_host.h"
#include "presentation/widgets/page/permission_gate.h"
#include "presentation/widgets/utils.h"
#include "sheet_test_helpers.h"
#include "test_app.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

namespace {
// The shown search select under root whose caption reads label.
SystemSearchSelect *shownSelect(QWidget *root, const QString &label)
{
    for (SystemSearchSelect *select : root->findChildren<SystemSearchSelect *>()) {
        if (select->isHidden())
            continue;
        for (QLabel *caption : select->findChildren<QLabel *>(Qt::FindDirectChildrenOnly)) {
            if (caption->text() == label)
                return select;
        }
    }
    return nullptr;
}

CustomButton *saveButton(QWidget *page)
{
    for (CustomButton *button : page->findChildren<CustomButton *>(QStringLiteral("ccSave"))) {
        if (!button->isHidden() && !button->parentWidget()->isHidden())
            return button;
    }
    return nullptr;
}

void type(SystemTextField *field, const QString &text)
{
    field->lineEdit()->setFocus();
    field->lineEdit()->selectAll();
    QTest::keyClicks(field->lineEdit(), text);
}
} // namespace

class TstRemittanceFormControls : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void sendBodyCarriesAgentAndCustomer();
    void receiveShowsItsTotal_data();
    void receiveShowsItsTotal();
    void saveFollowsTheFormsPermission_data();
    void saveFollowsTheFormsPermission();

private:
    // Opens the route and waits for its controller to end its start-up.
    template<typename Controller>
    Controller *open(const QString &route)
    {
        if (!Router::instance().toNamed(route))
            return nullptr;
        auto *c = ControllerRegistry::instance().find<Controller>();
        if (!c || !QTest::qWaitFor([c] { return !c->loading(); }))
            return nullptr;
        return c;
    }
    QStringList snacks() const;

    std::unique_ptr<TestApp> m_app;
    QWidget m_root;
    std::unique_ptr<QSignalSpy> m_snacks;
};

void TstRemittanceFormControls::initTestCase()
{
    QLocale::setDefault(QLocale(QStringLiteral("en_US")));
    m_app = std::make_unique<TestApp>();
    remSetClock([] { return QDateTime(QDate(2024, 5, 10), QTime(11, 12, 13)); });
    attachAppRoutes(m_root, QSize(900, 1500));
    m_root.show();
    Utils::installSnackBarHost(&m_root);
}

void TstRemittanceFormControls::init()
{
    m_app->server.reset();
    m_app->signIn();
    Utils::resetForTest();
    m_snacks = std::make_unique<QSignalSpy>(SnackBarHost::instance(), &SnackBarHost::shown);
    FakeServer &server = m_app->server;
    server.setRoute("GET", api(QStringLiteral("/currencies")),
                    FakeReply::json(QJsonArray{QJsonObject{{"id", 1}, {"symbol", "AFN"}},
                                               QJsonObject{{"id", 2}, {"symbol", "USD"}}}));
    server.setRoute("GET", api(QStringLiteral("/ac-tables")),
                    FakeReply::json(QJsonArray{QJsonObject{{"id", 1021}, {"name", "Karim Stores"}, {"code", "1021"}},
                                               QJsonObject{{"id", 1022}, {"name", "Lale"}, {"code", "1022"}}}));
    server.setRoute("GET", api(QStringLiteral("/exchange-cos")),
                    FakeReply::json(QJsonArray{QJsonObject{{"aid", 5}, {"name", "Sarraf"}},
                                               QJsonObject{{"aid", 6}, {"name", "Pamir"}}}));
    server.setRoute("GET", api(QStringLiteral("/countery-cities")),
                    FakeReply::json(QJsonArray{QJsonObject{{"id", 58}, {"name", "Kabul"}}}));
    server.setRoute("GET", api(QStringLiteral("/counteries")),
                    FakeReply::json(QJsonArray{QJsonObject{{"id", 4}, {"name", "Afghanistan"}}}));
    server.setRoute("GET", api(QStringLiteral("/default-rates")), FakeReply::json(QJsonArray()));
    server.setRoute("GET", api(QStringLiteral("/document-creators/*")), FakeReply::json(QJsonObject{}));
    server.setRoute("GET", api(QStringLiteral("/remitt-receives/last-number/of-agent")), FakeReply::json(41));
}

void TstRemittanceFormControls::cleanup()
{
    sheet_test::closeAll();
    PermissionGate::setLevelLookup({});
    Router::instance().clear();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TstRemittanceFormControls::cleanupTestCase()
{
    remSetClock({});
    ControllerRegistry::instance().releaseAll();
    m_app.reset();
}

QStringList TstRemittanceFormControls::snacks() const
{
    QStringList out;
    for (const QList<QVariant> &call : *m_snacks)
        out << call.first().toString();
    return out;
}

void TstRemittanceFormControls::sendBodyCarriesAgentAndCustomer()
{
    const AppLocalizations &t = AppLocalizations::of();
    m_app->server.setRoute("POST", api(QStringLiteral("/remitt-sends")), FakeReply::json(QJsonObject{{"id", 90}}));
    SendRemittanceFormController *c = open<SendRemittanceFormController>(RemittancesRoutes::sendRemittance);
    QVERIFY(c);
    auto *page = qobject_cast<SendRemittanceFormPage *>(Router::instance().currentPage());
    QVERIFY(page);
    const QString agentLabel = t.remAgent() + QStringLiteral(" *");
    const QString customerLabel = t.homeCustomer() + QStringLiteral(" *");
    QTRY_VERIFY(shownSelect(page, agentLabel) && shownSelect(page, customerLabel));
    // The second of each list, so a first-row default cannot pass for a choice.
    QVERIFY(sheet_test::choose(shownSelect(page, agentLabel), QStringLiteral("Pamir")));
    QTRY_COMPARE(c->agentAid(), std::optional<qint64>(6));
    QVERIFY(c->customers().size() == 2);
    QTRY_VERIFY(shownSelect(page, customerLabel));
    QVERIFY(sheet_test::choose(shownSelect(page, customerLabel), c->customers().at(1).label));
    QTRY_COMPARE(c->debitAid(), std::optional<qint64>(1022));
    c->beneficiary()->setText(QStringLiteral("Mina"));
    type(page->voucherSection()->amountField(), QStringLiteral("1000"));
    type(page->voucherSection()->rateField(), QStringLiteral("4"));

    QTest::mouseClick(saveButton(page)->button(), Qt::LeftButton);
    QTRY_COMPARE(m_app->server.count("POST", api(QStringLiteral("/remitt-sends"))), 1);
    const QJsonObject body =
        m_app->server.requests("POST", api(QStringLiteral("/remitt-sends"))).first().json().toObject();
    QCOMPARE(body.value("agentAid"), QJsonValue(6));
    QCOMPARE(body.value("debitAid"), QJsonValue(1022));
    QCOMPARE(body.value("remitter"), QJsonValue("Lale"));
}

void TstRemittanceFormControls::receiveShowsItsTotal_data()
{
    QTest::addColumn<QString>("rate");
    QTest::addColumn<QString>("charge");
    QTest::addColumn<QString>("commission");
    QTest::addColumn<QString>("total");
    // The amount priced at the rate, plus charge and commission.
    QTest::newRow("rate, charge and commission") << "5" << "10" << "5" << "10,015";
    QTest::newRow("no rate: the amount itself") << "" << "10" << "" << "2,010";
    QTest::newRow("fractional rate") << "1.5" << "" << "" << "3,000";
}

void TstRemittanceFormControls::receiveShowsItsTotal()
{
    QFETCH(QString, rate);
    QFETCH(QString, charge);
    QFETCH(QString, commission);
    QFETCH(QString, total);
    ReceiveRemittanceFormController *c = open<ReceiveRemittanceFormController>(RemittancesRoutes::receiveRemittance);
    QVERIFY(c);
    auto *page = qobject_cast<ReceiveRemittanceFormPage *>(Router::instance().currentPage());
    QVERIFY(page);
    RmVoucherSection *section = page->voucherSection();
    type(section->amountField(), QStringLiteral("2000"));
    if (!rate.isEmpty())
        type(section->rateField(), rate);
    if (!charge.isEmpty())
        type(section->chargeField(), charge);
    if (!commission.isEmpty())
        type(section->commissionField(), commission);
    const QString shown =
        AppLocalizations::of().remTotal() + QStringLiteral(": ") + QChar(0x2066) + total + QChar(0x2069);
    QTRY_COMPARE(page->voucherSection()->totalLine()->text(), shown);
}

void TstRemittanceFormControls::saveFollowsTheFormsPermission_data()
{
    QTest::addColumn<QString>("route");
    QTest::addColumn<QString>("resource");
    QTest::addColumn<int>("level");
    const struct
    {
        const char *name;
        QString route;
        QString resource;
    } forms[] = {{"send", RemittancesRoutes::sendRemittance, QStringLiteral("sendRemittance")},
                 {"receive", RemittancesRoutes::receiveRemittance, QStringLiteral("receiveRemittance")},
                 {"send to account", RemittancesRoutes::sendRemittanceTt, QStringLiteral("sendRemittanceTt")}};
    for (const auto &form : forms) {
        for (const int level : {0, 1, 2})
            QTest::newRow(qPrintable(QStringLiteral("%1, level %2").arg(QLatin1String(form.name)).arg(level)))
                << form.route << form.resource << level;
    }
}

void TstRemittanceFormControls::saveFollowsTheFormsPermission()
{
    QFETCH(QString, route);
    QFETCH(QString, resource);
    QFETCH(int, level);
    QStringList asked;
    PermissionGate::setLevelLookup([&asked, resource, level](const QString &r, const QString &action) {
        if (action == QLatin1String("create"))
            asked << r;
        return r == resource && action == QLatin1String("create") ? level : 0;
    });
    QVERIFY(Router::instance().toNamed(route));
    QWidget *page = Router::instance().currentPage();
    QVERIFY(page);
    QTRY_VERIFY(page->findChild<CustomButton *>(QStringLiteral("ccSave")));
    QTRY_VERIFY(!asked.isEmpty());
    QCOMPARE(QSet<QString>(asked.begin(), asked.end()), QSet<QString>{resource});
    // The save bar is made again as the form settles: wait for the one in place.
    const auto shownSave = [page]() -> CustomButton * {
        for (CustomButton *button : page->findChildren<CustomButton *>(QStringLiteral("ccSave"))) {
            if (button->isVisibleTo(page))
                return button;
        }
        return nullptr;
    };
    if (level == 2) {
        QVERIFY(m_app->requestBarrier());
        QTRY_VERIFY(!shownSave());
        return;
    }
    QTRY_VERIFY(shownSave());
    CustomButton *save = shownSave();
    auto *error = page->findChild<QLabel *>(QStringLiteral("formError"));
    QVERIFY(error);
    QCOMPARE(error->text(), QString());
    // An empty voucher: a press that reaches the form is answered by its first check.
    QTest::mouseClick(save->button(), Qt::LeftButton);
    if (level == 0) {
        QTRY_VERIFY(!error->text().isEmpty());
        return;
    }
    QVERIFY(m_app->requestBarrier());
    QCOMPARE(error->text(), QString());
    QCOMPARE(snacks(), QStringList());
}

QTEST_MAIN(TstRemittanceFormControls)
#include "tst_remittance_form_controls.moc"
