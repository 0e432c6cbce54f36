// The three remittance voucher routes open their pages through the route table,
// in English and Persian. With NORVALT_SCREENSHOTS set to a folder, the pages
// are also saved there as images for a look by eye.

#include "core/navigation/controller_registry.h"
#include "app_routes.h"
#include "core/navigation/router.h"
#include "fixed_clock.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/remittances/receive_remittance/receive_remittance_form_controller.h"
#include "presentation/pages/remittances/receive_remittance/receive_remittance_form_page.h"
#include "presentation/route_names/remittances_route_names.h"
#include "presentation/pages/remittances/send_remittance/send_remittance_form_controller.h"
#include "presentation/pages/remittances/send_remittance/send_remittance_form_page.h"
#include "presentation/pages/remittances/send_remittance_tt/send_remittance_tt_form_controller.h"
#include "presentation/pages/remittances/send_remittance_tt/send_remittance_tt_form_page.h"
#include "presentation/shared/remittances/remittances_shared.h"
#include "presentation/theme/app_theme.h"
#include "test_app.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QScrollArea>
#include <QtTest>

// Runs one test over a table of languages, routes and voucher numbers. The server's replies are
// set once in initTestCase() and stay for every row, as the test only reads them; language,
// direction and router are put back after each row.
class TstRemittanceRoutes : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void cleanupTestCase();

    void routesOpenTheVouchers_data();
    void routesOpenTheVouchers();

private:
    void grabTo(const QString &name);

    std::unique_ptr<TestApp> m_app;
    QWidget m_root;
};

void TstRemittanceRoutes::initTestCase()
{
    m_app = std::make_unique<TestApp>();
    m_app->signIn();
    // With a fixed time, new vouchers do not depend on the day of the run.
    fixed_clock::set();
    attachAppRoutes(m_root, QSize(900, 1500));
    m_root.show();
    FakeServer &server = m_app->server;
    // The vouchers further down refer to these lists by id. In voucher 15, "cry" 2 is USD,
    // "againstCry" 1 is AFN, account 1021 is Karim Stores, agent 5 is Sarraf and city 58 is Kabul.
    // Changing an id here means changing it there too.
    server.setRoute("GET", api(QStringLiteral("/currencies")),
                    FakeReply::json(QJsonArray{QJsonObject{{"id", 1}, {"symbol", "AFN"}},
                                               QJsonObject{{"id", 2}, {"symbol", "USD"}}}));
    server.setRoute("GET", api(QStringLiteral("/ac-tables")),
                    FakeReply::json(QJsonArray{QJsonObject{{"id", 1021}, {"name", "Karim Stores"}, {"code", "1021"}}}));
    server.setRoute("GET", api(QStringLiteral("/exchange-cos")),
                    FakeReply::json(QJsonArray{QJsonObject{{"aid", 5}, {"name", "Sarraf"}, {"code", "A1"}}}));
    server.setRoute("GET", api(QStringLiteral("/countery-cities")),
                    FakeReply::json(QJsonArray{QJsonObject{{"id", 58}, {"name", "Kabul"}}}));
    server.setRoute("GET", api(QStringLiteral("/default-rates")),
                    FakeReply::json(QJsonArray{QJsonObject{{"cry", 2}, {"aid", 0}, {"sellRate", 71.5}}}));
    // The star stands for the last part of the path, so one reply serves all the vouchers.
    server.setRoute("GET", api(QStringLiteral("/document-creators/*")),
                    FakeReply::json(QJsonObject{{"userName", "Sara"}}));
    // The number in the path, the "id" in the reply and the expected voucher in the test data must
    // agree, here 15.
    server.setRoute("GET", api(QStringLiteral("/remitt-sends/15")),
                    FakeReply::json(QJsonObject{{"id", 15}, {"agentAid", 5}, {"debitAid", 1021}, {"buyed", 1},
                                                {"remitter", "Karim Stores"}, {"beneficiary", "Mina Ahmadi"},
                                                {"cityId", 58}, {"identityId", 12}, {"date", "2024-03-01"},
                                                {"saleVoucher", QJsonObject{{"cry", 2}, {"againstCry", 1},
                                                                            {"amount", 12500}, {"rate", 71.5},
                                                                            {"charge", 10}, {"commission", 5}}}}));
    // A receipt carries a "buyVoucher" where the sent remittance has a "saleVoucher".
    server.setRoute("GET", api(QStringLiteral("/remitt-receives/16")),
                    FakeReply::json(QJsonObject{{"id", 16}, {"agentAid", 5}, {"remitId", 4410}, {"payGenSanad", 3},
                                                {"remitter", "Reza"}, {"beneficiary", "Omid"}, {"cityId", 58},
                                                {"date", "2024-03-02"},
                                                {"buyVoucher", QJsonObject{{"cry", 2}, {"againstCry", 1},
                                                                           {"amount", 900}, {"rate", 70}}}}));
    // Voucher 17 refers to this entry through "nationality" 4.
    server.setRoute("GET", api(QStringLiteral("/counteries")),
                    FakeReply::json(QJsonArray{QJsonObject{{"id", 4}, {"name", "Afghanistan"}}}));
    // This kind names its fields differently from voucher 15: the account is "aid", not
    // "debitAid", and the city is "benefCityId", not "cityId". It also has a second deal, with the
    // agent, at 71 against the sale rate of 71.5.
    server.setRoute("GET", api(QStringLiteral("/remitt-send-tts/17")),
                    FakeReply::json(QJsonObject{{"id", 17}, {"aid", 1021}, {"agentAid", 5}, {"payGenSanad", 9},
                                                {"remitter", "Karim Stores"}, {"benefName", "Mina Ahmadi"},
                                                {"benefBankName", "Melli"}, {"benefBankIban", "IR120000000000001"},
                                                {"benefCityId", 58}, {"nationality", 4}, {"identityId", 12},
                                                {"date", "2024-03-03"},
                                                {"saleVoucher", QJsonObject{{"cry", 2}, {"againstCry", 1},
                                                                            {"amount", 1500}, {"rate", 71.5},
                                                                            {"charge", 10}, {"commission", 5}}},
                                                {"agentBuyVoucher", QJsonObject{{"amount", 1500}, {"rate", 71}}}}));
}

void TstRemittanceRoutes::cleanup()
{
    // The page goes first, so it is no longer there when the language and direction change back.
    Router::instance().clear();
    AppLocalizations::setCurrentLocale(QStringLiteral("en"));
    QLocale::setDefault(QLocale(QStringLiteral("en_US")));
    QGuiApplication::setLayoutDirection(Qt::LeftToRight);
}

void TstRemittanceRoutes::cleanupTestCase()
{
    fixed_clock::clear();
    // Each row applies its theme to the whole application and replaces the one before, so it is
    // enough to remove the last one here.
    qApp->setStyleSheet({});
    m_app.reset();
}

// Writes two images, the form at full height and the window as it looks. For voucher 15 in
// English, the first name ends in "_en_15_form.png" and the second in "_en_15.png".
void TstRemittanceRoutes::grabTo(const QString &name)
{
    const QString folder = qEnvironmentVariable("NORVALT_SCREENSHOTS");
    // Without the variable nothing is written, so an ordinary run leaves no files behind.
    if (folder.isEmpty())
        return;
    // Creates missing parent folders too; saving an image would not.
    QDir().mkpath(folder);
    QWidget *page = m_root.findChild<QScrollArea *>();
    // A page without a scroll area, or with an empty one, skips the form image and still gets the
    // one of the window.
    if (auto *scroll = qobject_cast<QScrollArea *>(page); scroll && scroll->widget()) {
        // The whole form, not only the part in view.
        QWidget *content = scroll->widget();
        // grab() paints the widget at its own size, even the part outside the viewport, so it is
        // stretched to its full height first. The width is kept, so the text wraps as on screen.
        content->resize(content->width(), content->sizeHint().height());
        content->grab().save(folder + QLatin1Char('/') + name + QStringLiteral("_form.png"));
    }
    m_root.grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
}

// Five rows for each of two languages, ten in all. The voucher column is a qint64, which is why
// the numbers are written with "ll": Qt Test requires the type of a value to match its column
// exactly.
void TstRemittanceRoutes::routesOpenTheVouchers_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("route");
    QTest::addColumn<QVariantMap>("arguments");
    QTest::addColumn<qint64>("voucher");
    for (const QString &language : {QStringLiteral("en"), QStringLiteral("fa")}) {
        // Zero stands for a new voucher, which has no id yet.
        QTest::addRow("%s send new", qPrintable(language)) << language << RemittancesRoutes::sendRemittance << QVariantMap() << 0ll;
        // The send route takes its number as "voucherNo", the other two as "number".
        QTest::addRow("%s send 15", qPrintable(language))
            << language << RemittancesRoutes::sendRemittance << QVariantMap{{"voucherNo", 15}} << 15ll;
        QTest::addRow("%s receive 16", qPrintable(language))
            << language << RemittancesRoutes::receiveRemittance << QVariantMap{{"number", 16}} << 16ll;
        QTest::addRow("%s tt new", qPrintable(language)) << language << RemittancesRoutes::sendRemittanceTt << QVariantMap()
                                                        << 0ll;
        QTest::addRow("%s tt 17", qPrintable(language))
            << language << RemittancesRoutes::sendRemittanceTt << QVariantMap{{"number", 17}} << 17ll;
    }
}

void TstRemittanceRoutes::routesOpenTheVouchers()
{
    QFETCH(QString, language);
    QFETCH(QString, route);
    QFETCH(QVariantMap, arguments);
    QFETCH(qint64, voucher);
    const bool persian = language == QLatin1String("fa");
    // Language, number format, direction and theme are all set before the route opens, so the page
    // is built with them.
    AppLocalizations::setCurrentLocale(language);
    QLocale::setDefault(QLocale(persian ? QStringLiteral("fa_IR") : QStringLiteral("en_US")));
    QGuiApplication::setLayoutDirection(persian ? Qt::RightToLeft : Qt::LeftToRight);
    AppThemes::appTheme(QLocale(language)).applyTo(*qApp);

    QVERIFY(Router::instance().toNamed(route, arguments));
    // Stays empty for a new voucher.
    std::optional<qint64> shown;
    // The text is matched at the end, so "send_remittance_tt" does not fall into this branch. What
    // matches neither name is taken as the receive route.
    if (route.endsWith(QLatin1String("send_remittance"))) {
        // Looks the controller up without creating one, so the check fails if opening the route
        // did not register it.
        auto *c = ControllerRegistry::instance().find<SendRemittanceFormController>();
        QVERIFY(c);
        // The id is compared only after loading has ended, so the voucher's reply has been dealt
        // with by then.
        QTRY_VERIFY(!c->loading());
        shown = c->id();
        QVERIFY(m_root.findChild<SendRemittanceFormPage *>());
    } else if (route.endsWith(QLatin1String("send_remittance_tt"))) {
        auto *c = ControllerRegistry::instance().find<SendRemittanceTtFormController>();
        QVERIFY(c);
        QTRY_VERIFY(!c->loading());
        shown = c->id();
        QVERIFY(m_root.findChild<SendRemittanceTtFormPage *>());
    } else {
        auto *c = ControllerRegistry::instance().find<ReceiveRemittanceFormController>();
        QVERIFY(c);
        QTRY_VERIFY(!c->loading());
        shown = c->id();
        QVERIFY(m_root.findChild<ReceiveRemittanceFormPage *>());
    }
    // A missing id counts as 0, which matches the rows for new vouchers; a loaded one must be the
    // number asked for.
    QCOMPARE(shown.value_or(0), voucher);
    // Lets pending layout and paint events run before the images are taken.
    QCoreApplication::processEvents();
    // The name is the last part of the route, the language and the number. The first arg() fills
    // two places at once and the second fills the one left, as in "send_remittance_en_15".
    grabTo(QStringLiteral("%1_%2_%3").arg(route.section(QLatin1Char('/'), -1), language).arg(voucher));
    // Leaving the route releases its controller.
    Router::instance().clear();
    // All three are checked on every row, so a controller of another voucher kind left behind is
    // noticed as well.
    QVERIFY(!ControllerRegistry::instance().isRegistered<SendRemittanceFormController>());
    QVERIFY(!ControllerRegistry::instance().isRegistered<ReceiveRemittanceFormController>());
    QVERIFY(!ControllerRegistry::instance().isRegistered<SendRemittanceTtFormController>());
}

QTEST_MAIN(TstRemittanceRoutes)
#include "tst_remittance_routes.moc"
