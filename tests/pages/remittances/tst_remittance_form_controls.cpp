// The three remittance voucher forms opened by their routes, their controls
// pressed as a user does: the send voucher's agent and customer followed into
// the saved body, the receive voucher's total as the figures are typed, Save
// behind each form's permission resource, and a save held in the fake server
// while the header's buttons are pressed.

#include "app_routes.h"
#include "core/error_hooks.h"
#include "core/navigation/controller_registry.h"
#include "l10n/app_localizations.h"
#include "presentation/shared/voucher/voucher_frame_bar.h"
#include "presentation/pages/remittances/common/rm_voucher_section.h"
#include "presentation/pages/remittances/receive_remittance/receive_remittance_form_controller.h"
#include "presentation/pages/remittances/receive_remittance/receive_remittance_form_page.h"
#include "presentation/route_names/remittances_route_names.h"
#include "presentation/pages/remittances/send_remittance/send_remittance_form_controller.h"
#include "presentation/pages/remittances/send_remittance/send_remittance_form_page.h"
#include "presentation/pages/remittances/send_remittance_tt/send_remittance_tt_form_controller.h"
#include "presentation/pages/remittances/send_remittance_tt/send_remittance_tt_form_page.h"
#include "presentation/shared/voucher/voucher_search_sheet.h"
#include "presentation/shared/remittances/remittances_shared.h"
#include "presentation/widgets/custom_button.h"
#include "presentation/widgets/fields/system_text_field.h"
#include "presentation/widgets/fields/text_controller.h"
#include "presentation/widgets/overlays/snack_bar_host.h"
#include "presentation/widgets/page/permission_gate.h"
#include "presentation/shared/remittances/remitt_picker_sheet.h"
#include "presentation/shared/voucher/document_registrant_chip.h"
#include "presentation/shared/voucher/voucher_attachments_sheet.h"
#include "presentation/widgets/list/record_list_area.h"
#include "presentation/widgets/page/frame_shortcuts.h"
#include "presentation/widgets/sheets/system_confirm.h"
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
    // The search goes through the whole tree under root, and the first match wins. Callers pass
    // the full caption, with the " *" of a required field.
    for (SystemSearchSelect *select : root->findChildren<SystemSearchSelect *>()) {
        if (select->isHidden())
            continue;
        // Captions are looked for among direct children alone, so a label deeper inside a select
        // cannot be taken for its caption.
        for (QLabel *caption : select->findChildren<QLabel *>(Qt::FindDirectChildrenOnly)) {
            if (caption->text() == label)
                return select;
        }
    }
    // None is a normal answer while the form is still being built. Callers poll with QTRY_VERIFY
    // until the select is there.
    return nullptr;
}

CustomButton *saveButton(QWidget *page)
{
    // A page can hold more than one ccSave, some of them hidden. The parent is tested too, because
    // isHidden() tells nothing about a button whose container was hidden.
    for (CustomButton *button : page->findChildren<CustomButton *>(QStringLiteral("ccSave"))) {
        if (!button->isHidden() && !button->parentWidget()->isHidden())
            return button;
    }
    return nullptr;
}

void type(SystemTextField *field, const QString &text)
{
    // Selecting everything first makes the keys replace the old text instead of adding to it. Real
    // key events are sent, so the field reacts as it does to a user.
    field->lineEdit()->setFocus();
    field->lineEdit()->selectAll();
    QTest::keyClicks(field->lineEdit(), text);
}

// The controller of the remittance form shown now.
RemittVoucherController *shownForm()
{
    ControllerRegistry &registry = ControllerRegistry::instance();
    // The current route decides which controller type is looked up, so this must be called after
    // the navigation.
    const QString route = Router::instance().currentRoute();
    if (route == RemittancesRoutes::sendRemittance)
        return registry.find<SendRemittanceFormController>();
    if (route == RemittancesRoutes::receiveRemittance)
        return registry.find<ReceiveRemittanceFormController>();
    // Any other route ends here as well. Call this only while one of the three forms is shown.
    return registry.find<SendRemittanceTtFormController>();
}

RmVoucherSection *voucherSectionOf(QWidget *page)
{
    if (auto *send = qobject_cast<SendRemittanceFormPage *>(page))
        return send->voucherSection();
    if (auto *receive = qobject_cast<ReceiveRemittanceFormPage *>(page))
        return receive->voucherSection();
    // The last cast is not tested, so page has to be one of the three remittance pages.
    return qobject_cast<SendRemittanceTtFormPage *>(page)->voucherSection();
}

// The forms whose life cycle is tried: route and server collection.
void addForms(const QStringList &names)
{
    QTest::addColumn<QString>("route");
    QTest::addColumn<QString>("collection");
    const struct
    {
        const char *name;
        QString route;
        QString collection;
    } forms[] = {{"send", RemittancesRoutes::sendRemittance, QStringLiteral("/remitt-sends")},
                 {"receive", RemittancesRoutes::receiveRemittance, QStringLiteral("/remitt-receives")},
                 {"send to account", RemittancesRoutes::sendRemittanceTt, QStringLiteral("/remitt-send-tts")}};
    for (const auto &form : forms) {
        // The tag doubles as the filter, so the names passed in must be spelled exactly as in the
        // table.
        if (names.contains(QLatin1String(form.name)))
            QTest::newRow(form.name) << form.route << form.collection;
    }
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
    void saveAnswerGoesToTheVoucherItSaved_data();
    void saveAnswerGoesToTheVoucherItSaved();
    void unansweredCreateWaitsForTheUser_data();
    void unansweredCreateWaitsForTheUser();
    void frameShowsTheVouchersTools_data();
    void frameShowsTheVouchersTools();
    void frameToolsOpenTheRemittanceSheets();

private:
    // Opens the route and fills its form as far as a save needs (amount 10 at
    // rate 1 typed in the money block); none when it did not open.
    RemittVoucherController *openFilled(const QString &route);
    // Opens the route and waits for its controller to end its start-up.
    template<typename Controller>
    Controller *open(const QString &route)
    {
        // Every way of failing gives a null pointer, and the callers check it with QVERIFY before
        // going on.
        if (!Router::instance().toNamed(route))
            return nullptr;
        auto *c = ControllerRegistry::instance().find<Controller>();
        // The wait runs the event loop, which the start-up requests need to be answered. A form
        // still loading when it times out counts as not opened.
        if (!c || !QTest::qWaitFor([c] { return !c->loading(); }))
            return nullptr;
        return c;
    }
    // Opens the route on the voucher 40 (served from collection), or on a new
    // voucher; none when the form did not settle.
    RmVoucherPage *openVoucher(const QString &route, const QString &collection, bool saved);
    QStringList snacks() const;

    std::unique_ptr<TestApp> m_app;
    QWidget m_root;
    // Made anew in init(), so the messages counted belong to the current row.
    std::unique_ptr<QSignalSpy> m_snacks;
};

void TstRemittanceFormControls::initTestCase()
{
    // The checks compare formatted figures such as "10,015" and English captions, so the locale
    // cannot be left to the machine.
    QLocale::setDefault(QLocale(QStringLiteral("en_US")));
    m_app = std::make_unique<TestApp>();
    // A fixed clock keeps the dates the forms fill in the same on every run.
    remSetClock([] { return QDateTime(QDate(2024, 5, 10), QTime(11, 12, 13)); });
    attachAppRoutes(m_root, QSize(900, 1500));
    m_root.show();
    // The host must be installed before init() runs, because init() attaches its spy to
    // SnackBarHost::instance().
    Utils::installSnackBarHost(&m_root);
}

void TstRemittanceFormControls::init()
{
    // The server is reset before the sign-in and before any route is set. The routes below are
    // then laid down again for every test and row.
    m_app->server.reset();
    m_app->signIn();
    Utils::resetForTest();
    m_snacks = std::make_unique<QSignalSpy>(SnackBarHost::instance(), &SnackBarHost::shown);
    FakeServer &server = m_app->server;
    // These are the lists the forms load while starting. Tests add the voucher routes they need on
    // top.
    server.setRoute("GET", api(QStringLiteral("/currencies")),
                    FakeReply::json(QJsonArray{QJsonObject{{"id", 1}, {"symbol", "AFN"}},
                                               QJsonObject{{"id", 2}, {"symbol", "USD"}}}));
    // Customers and agents come in pairs, so a test can pick the second and know it was not a
    // default.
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
    // The wildcard answers for any voucher with no registrant. A test that checks the registrant
    // replaces it.
    server.setRoute("GET", api(QStringLiteral("/document-creators/*")), FakeReply::json(QJsonObject{}));
    // With 41 as the last number, the receive form proposes 42. openFilled waits for that field to
    // fill.
    server.setRoute("GET", api(QStringLiteral("/remitt-receives/last-number/of-agent")), FakeReply::json(41));
}

void TstRemittanceFormControls::cleanup()
{
    // Sheets go first, while the page that opened them still exists.
    sheet_test::closeAll();
    // The lookup set by saveFollowsTheFormsPermission holds a reference to a local of that test,
    // so it must be dropped before anything asks it again.
    PermissionGate::setLevelLookup({});
    Router::instance().clear();
    // Objects handed to deleteLater() die when this event is delivered. Delivering it now keeps
    // the old page and its controller out of the next test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TstRemittanceFormControls::cleanupTestCase()
{
    remSetClock({});
    // The controllers are let go while the application and its server still exist, and only then
    // is the application destroyed.
    ControllerRegistry::instance().releaseAll();
    m_app.reset();
}

QStringList TstRemittanceFormControls::snacks() const
{
    QStringList out;
    // The first argument of the signal is the message text, so the list gives the messages in the
    // order they were shown.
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
    // The captions of required fields end in " *", and shownSelect compares the whole text.
    const QString agentLabel = t.remAgent() + QStringLiteral(" *");
    const QString customerLabel = t.homeCustomer() + QStringLiteral(" *");
    // Both selects have to be on the page before either is used, since looking one up too early
    // gives null.
    QTRY_VERIFY(shownSelect(page, agentLabel) && shownSelect(page, customerLabel));
    // The second of each list, so a first-row default cannot pass for a choice.
    QVERIFY(sheet_test::choose(shownSelect(page, agentLabel), QStringLiteral("Pamir")));
    // The choice reaches the controller in its own time, so it is waited for before the customer
    // is chosen.
    QTRY_COMPARE(c->agentAid(), std::optional<qint64>(6));
    QVERIFY(c->customers().size() == 2);
    // The select is looked up again here and not kept from before, in case the agent's choice
    // rebuilt it.
    QTRY_VERIFY(shownSelect(page, customerLabel));
    // The label is taken from the controller, so the test does not depend on how name and code are
    // put together. Index 1 is account 1022.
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
    // Nobody typed a remitter: choosing customer 1022 filled in that account's name, Lale.
    QCOMPARE(body.value("remitter"), QJsonValue("Lale"));
}

void TstRemittanceFormControls::receiveShowsItsTotal_data()
{
    QTest::addColumn<QString>("rate");
    QTest::addColumn<QString>("charge");
    QTest::addColumn<QString>("commission");
    // The amount is 2000 in every row. The first row gives 2000 × 5 + 10 + 5 = 10,015, the second
    // 2000 + 10 = 2,010, the third 2000 × 1.5 = 3,000.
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
    // An empty column means the field is never touched, so the row also tries how the total treats
    // a field as the form left it.
    if (!rate.isEmpty())
        type(section->rateField(), rate);
    if (!charge.isEmpty())
        type(section->chargeField(), charge);
    if (!commission.isEmpty())
        type(section->commissionField(), commission);
    // The label and its figure as one run in a line of the layout's direction,
    // the label isolated, the figure read left to right.
    const QString shown = QStringLiteral("\u200E\u2066\u2068") + AppLocalizations::of().remTotal()
                          + QStringLiteral("\u2069: \u2066") + total + QChar(0x2069) + QChar(0x2069);
    // Waiting here lets the total catch up with the last key typed.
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
        // Each form is tried at three levels, nine rows in all. As the test shows, 0 lets Save
        // through, 1 shows it but ignores the press, and 2 hides it.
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
    // The lookup is in place before the page opens, because the form asks for its level while it
    // is being built.
    PermissionGate::setLevelLookup([&asked, resource, level](const QString &r, const QString &action) {
        if (action == QLatin1String("create"))
            asked << r;
        // Every other resource gets level 0. A form that asked for the wrong one would show a
        // working Save and fail its rows for levels 1 and 2.
        return r == resource && action == QLatin1String("create") ? level : 0;
    });
    QVERIFY(Router::instance().toNamed(route));
    QWidget *page = Router::instance().currentPage();
    QVERIFY(page);
    QTRY_VERIFY(page->findChild<CustomButton *>(QStringLiteral("ccSave")));
    QTRY_VERIFY(!asked.isEmpty());
    // The form may ask many times, so the names are compared as a set: the form's own resource and
    // no other.
    QCOMPARE(QSet<QString>(asked.begin(), asked.end()), QSet<QString>{resource});
    // The save bar is made again as the form settles: wait for the one in place.
    const auto shownSave = [page]() -> CustomButton * {
        // isVisibleTo(page) also takes in hidden containers between the button and the page, so a
        // Save bar that has been put away does not count.
        for (CustomButton *button : page->findChildren<CustomButton *>(QStringLiteral("ccSave"))) {
            if (button->isVisibleTo(page))
                return button;
        }
        return nullptr;
    };
    if (level == 2) {
        // The barrier comes first, so an absent Save is not merely one that has yet to appear.
        QVERIFY(m_app->requestBarrier());
        QTRY_VERIFY(!shownSave());
        return;
    }
    QTRY_VERIFY(shownSave());
    CustomButton *save = shownSave();
    auto *error = page->findChild<QLabel *>(QStringLiteral("rmErrorLine"));
    QVERIFY(error);
    // The line is empty before the press, so any text found later was caused by it.
    QCOMPARE(error->text(), QString());
    // An empty voucher: a press that reaches the form is answered by its first check.
    QTest::mouseClick(save->button(), Qt::LeftButton);
    if (level == 0) {
        // Some text is enough here: it shows that the press reached the form's checks, whichever
        // field they name first.
        QTRY_VERIFY(!error->text().isEmpty());
        return;
    }
    QVERIFY(m_app->requestBarrier());
    // At level 1 the press stops before the form: no check answers it and no message is shown.
    QCOMPARE(error->text(), QString());
    QCOMPARE(snacks(), QStringList());
}

RemittVoucherController *TstRemittanceFormControls::openFilled(const QString &route)
{
    if (!Router::instance().toNamed(route))
        return nullptr;
    RemittVoucherController *c = shownForm();
    // Filling starts only after the start-up has ended, so nothing it sets can overwrite the
    // values below.
    if (!c || !QTest::qWaitFor([c] { return !c->loading(); }))
        return nullptr;
    // Each form needs different fields before it will save: the send form an agent, a customer and
    // a beneficiary, the receive form an agent and a number, the send-to-account form a customer.
    if (auto *send = qobject_cast<SendRemittanceFormController *>(c)) {
        send->onAgentChanged(5);
        send->onCustomerChanged(1021);
        send->beneficiary()->setText(QStringLiteral("Mina"));
    } else if (auto *receive = qobject_cast<ReceiveRemittanceFormController *>(c)) {
        // The receive form asks the server for the agent's last number, and a save pressed before
        // the answer would find the number empty.
        fireAndForget(receive->onAgentChanged(5));
        if (!QTest::qWaitFor([receive] { return !receive->remitId()->text().isEmpty(); }))
            return nullptr;
    } else if (auto *toAccount = qobject_cast<SendRemittanceTtFormController *>(c)) {
        toAccount->onCustomerChanged(1021);
    }
    // This comes after the customer was chosen, because on the send form that choice writes the
    // customer's name into the remitter.
    c->remitter()->setText(QStringLiteral("Mina"));
    RmVoucherSection *section = voucherSectionOf(Router::instance().currentPage());
    // The money is typed into the visible fields, so the controller gets it the way it does from a
    // user.
    type(section->amountField(), QStringLiteral("10"));
    type(section->rateField(), QStringLiteral("1"));
    return c;
}

void TstRemittanceFormControls::saveAnswerGoesToTheVoucherItSaved_data()
{
    // The send voucher has its own case beside its other tests.
    addForms({QStringLiteral("receive"), QStringLiteral("send to account")});
}

void TstRemittanceFormControls::saveAnswerGoesToTheVoucherItSaved()
{
    QFETCH(QString, route);
    QFETCH(QString, collection);
    FakeServer &server = m_app->server;
    const QString create = api(collection);
    const QString loaded = api(collection + QStringLiteral("/40"));
    // The stored voucher says Sima and 40 where the typed one says Mina and 10, so each later
    // check can tell which of the two it sees.
    server.setRoute("GET", loaded,
                    FakeReply::json(QJsonObject{{"id", 40}, {"agentAid", 5}, {"aid", 1021}, {"remitId", 7},
                                                {"remitter", "Sima"}, {"cry", 2}, {"againstCry", 1}, {"amount", 40},
                                                {"rate", 1}}));
    // The create answers with 94, a number that must never show up as the loaded voucher's id.
    server.setRoute("POST", create, FakeReply::json(QJsonObject{{"id", 94}}));
    server.setRoute("PUT", loaded, FakeReply::json(QJsonObject{}));
    RemittVoucherController *c = openFilled(route);
    QVERIFY(c);
    QWidget *page = Router::instance().currentPage();
    auto *bar = page->findChild<VoucherFrameBar *>();
    QVERIFY(bar);

    // A load on its way, then Save of the typed voucher.
    FakeHold loading = server.hold("GET", loaded);
    // Both answers are held so that the test sets their order: the load lands first and the
    // create's answer comes last.
    FakeHold saving = server.hold("POST", create);
    QTest::keyClicks(bar->numberField()->lineEdit(), QStringLiteral("40"));
    QTest::mouseClick(bar->loadButton(), Qt::LeftButton);
    // The load must be on its way before Save is pressed, otherwise Save would disable the button
    // that starts it.
    QTRY_COMPARE(loading.caught(), 1);
    QTest::mouseClick(saveButton(page)->button(), Qt::LeftButton);
    QTRY_COMPARE(saving.caught(), 1);
    // The body was put together at the press, from the typed voucher, while the load was still
    // waiting.
    QCOMPARE(server.requests("POST", create).first().json().toObject().value("remitter"), QJsonValue("Mina"));
    // While it saves, nothing else is opened.
    QVERIFY(c->busy());
    // These are the three ways in the frame to another voucher, and all are closed while a save
    // runs.
    for (QWidget *control : std::initializer_list<QWidget *>{bar->numberField(), bar->loadButton(),
                                                             bar->newButton()})
        QVERIFY(!control->isEnabled());
    QTest::mouseClick(bar->newButton(), Qt::LeftButton);
    // The load was asked for before the save began, so it is still let in while the save is
    // running.
    loading.release();
    QTRY_COMPARE(c->id(), std::optional<qint64>(40));
    saving.release();
    // The user is told of the save although the form now shows another voucher.
    QTRY_COMPARE(snacks(), QStringList{QStringLiteral("Remittance saved")});
    QTRY_VERIFY(!c->busy());
    // The created voucher's number never lands on the loaded one.
    QCOMPARE(c->id(), std::optional<qint64>(40));
    QCOMPARE(c->numberController()->text(), QStringLiteral("40"));
    // All three must agree on voucher 40: the id, the number box and the fields.
    QCOMPARE(c->remitter()->text(), QStringLiteral("Sima"));
    QVERIFY(c->readOnly());
    QVERIFY(bar->newButton()->isEnabled());

    // Editing and saving once more shows where the form really points. Had it kept 94 inside, the
    // update would go to the wrong voucher.
    QTest::mouseClick(bar->editButton(), Qt::LeftButton);
    QTRY_VERIFY(!c->readOnly());
    QTest::mouseClick(saveButton(page)->button(), Qt::LeftButton);
    QTRY_COMPARE(server.count("PUT", loaded), 1);
    QCOMPARE(server.count("PUT", api(collection + QStringLiteral("/94"))), 0);
    QCOMPARE(server.requests("PUT", loaded).first().json().toObject().value("remitter"), QJsonValue("Sima"));
    // Still the one create from the start: the second Save was an update.
    QCOMPARE(server.count("POST", create), 1);
}

void TstRemittanceFormControls::unansweredCreateWaitsForTheUser_data()
{
    addForms({QStringLiteral("send"), QStringLiteral("receive"), QStringLiteral("send to account")});
}

void TstRemittanceFormControls::unansweredCreateWaitsForTheUser()
{
    QFETCH(QString, route);
    QFETCH(QString, collection);
    FakeServer &server = m_app->server;
    const QString create = api(collection);
    // The connection drops without an answer, so the form cannot know whether the voucher was
    // made.
    server.setRoute("POST", create, FakeReply::dropConnection());
    RemittVoucherController *c = openFilled(route);
    QVERIFY(c);
    QWidget *page = Router::instance().currentPage();
    auto *bar = page->findChild<VoucherFrameBar *>();
    QVERIFY(bar);
    // The button is looked up at each press, as the save bar may have been rebuilt since the last
    // one.
    const auto pressSave = [page] { QTest::mouseClick(saveButton(page)->button(), Qt::LeftButton); };

    FakeHold held = server.hold("POST", create);
    pressSave();
    QTRY_COMPARE(held.caught(), 1);
    QVERIFY(c->busy());
    QVERIFY(!bar->newButton()->isEnabled());
    QTest::mouseClick(bar->newButton(), Qt::LeftButton);
    // The press on the disabled New left the typed voucher alone.
    QCOMPARE(c->amount()->text(), QStringLiteral("10"));
    held.release();
    QTRY_COMPARE(c->errorText(), AppLocalizations::of().voucherCreateUnanswered());
    // The form remembers the doubt and is free again, with the figures still in place, so the user
    // can decide what to do next.
    QVERIFY(c->createInDoubt());
    QVERIFY(!c->busy());
    QCOMPARE(c->amount()->text(), QStringLiteral("10"));
    // The network stack does not send it again on its own.
    const int sent = server.count("POST", create);
    // From here on the counts are measured against this one request.
    QCOMPARE(sent, 1);

    // Save asks first; the search it offers sends nothing.
    server.setRoute("POST", create, FakeReply::json(QJsonObject{{"id", 95}}));
    // The server would now accept a create, so a request sent without asking would be counted.
    pressSave();
    ConfirmDialog *ask = sheet_test::waitFor<ConfirmDialog>();
    QVERIFY(ask);
    QVERIFY(m_app->requestBarrier());
    QCOMPARE(server.count("POST", create), sent);
    // Cancel does not simply close the dialog: it leads to the search, where the user can look for
    // the voucher.
    QTest::mouseClick(ask->cancelButton(), Qt::LeftButton);
    VoucherSearchSheet *search = sheet_test::waitFor<VoucherSearchSheet>();
    QVERIFY(search);
    search->reject();
    QTRY_VERIFY(!c->busy());
    // Closing the search without a find settles the doubt, so the next Save goes out without the
    // question.
    QVERIFY(!c->createInDoubt());
    QVERIFY(m_app->requestBarrier());
    QCOMPARE(server.count("POST", create), sent);

    // Looked for and not found: the next Save goes, once.
    pressSave();
    QTRY_COMPARE(server.count("POST", create), sent + 1);
    QTRY_VERIFY(!c->busy());
    QVERIFY(m_app->requestBarrier());
    // Counted again after the barrier, so a second create close behind the first would be seen.
    QCOMPARE(server.count("POST", create), sent + 1);
}

RmVoucherPage *TstRemittanceFormControls::openVoucher(const QString &route, const QString &collection, bool saved)
{
    m_app->server.setRoute("GET", api(collection + QStringLiteral("/40")),
                           FakeReply::json(QJsonObject{{"id", 40}, {"agentAid", 5}, {"aid", 1021}, {"remitId", 7},
                                                       {"remitter", "Sima"}, {"cry", 2}, {"againstCry", 1},
                                                       {"amount", 40}, {"rate", 1}}));
    QVariantMap args;
    // The number argument makes the form load a voucher as it opens. Without it the same route
    // gives a new one.
    if (saved)
        args.insert(QStringLiteral("number"), 40);
    if (!Router::instance().toNamed(route, args))
        return nullptr;
    // All three pages derive from this type, so the frame's tools can be checked through it
    // whichever form is open.
    auto *page = qobject_cast<RmVoucherPage *>(Router::instance().currentPage());
    RemittVoucherController *c = shownForm();
    if (!page || !c)
        return nullptr;
    // Both loads must be over, and an id must be present exactly when a saved voucher was asked
    // for. A load that failed therefore gives null and not an empty form.
    const auto settled = [c, saved] { return !c->loading() && !c->loadingVoucher() && c->id().has_value() == saved; };
    if (!QTest::qWaitFor(settled) || page->showsLoading())
        return nullptr;
    return page;
}

void TstRemittanceFormControls::frameShowsTheVouchersTools_data()
{
    QTest::addColumn<QString>("route");
    QTest::addColumn<QString>("collection");
    // The number under which the form asks for a document's registrant: the saved send voucher
    // asks for /document-creators/11/40.
    QTest::addColumn<int>("regType");
    QTest::addColumn<bool>("saved");
    // Tells whether the form has a Print button at all. Whether it is shown depends on saved as
    // well, so the new send voucher has one that stays hidden.
    QTest::addColumn<bool>("prints");
    const QString send = QStringLiteral("/remitt-sends");
    QTest::newRow("new send") << RemittancesRoutes::sendRemittance << send << 11 << false << true;
    QTest::newRow("saved send") << RemittancesRoutes::sendRemittance << send << 11 << true << true;
    QTest::newRow("saved receive") << RemittancesRoutes::receiveRemittance << QStringLiteral("/remitt-receives") << 13
                                   << true << true;
    QTest::newRow("saved send to account") << RemittancesRoutes::sendRemittanceTt << QStringLiteral("/remitt-send-tts")
                                           << 21 << true << false;
}

// The voucher frame with the remittance tools: history and identity always,
// Print on a saved voucher of a form that prints, the document number and the
// registrant, Delete behind its permission. A remittance is opened by its
// document number: the frame has no Search, Previous or Next, and their keys
// send nothing.
void TstRemittanceFormControls::frameShowsTheVouchersTools()
{
    QFETCH(QString, route);
    QFETCH(QString, collection);
    QFETCH(int, regType);
    QFETCH(bool, saved);
    QFETCH(bool, prints);
    FakeServer &server = m_app->server;
    server.setRoute("GET", api(QStringLiteral("/document-creators/*")),
                    FakeReply::json(QJsonObject{{"userName", "Sara"}}));
    // Level 2 for the delete action hides that button. Everything else is allowed.
    PermissionGate::setLevelLookup(
        [](const QString &, const QString &action) { return action == QLatin1String("delete") ? 2 : 0; });
    RmVoucherPage *page = openVoucher(route, collection, saved);
    QVERIFY(page);
    // A null pointer counts as not shown, so tools a form does not have can be passed in as they
    // are.
    const auto shown = [page](QWidget *w) { return w && w->isVisibleTo(page); };
    VoucherFrameBar *bar = page->bar();
    QVERIFY(shown(page->historyButton()));
    QVERIFY(shown(page->identityButton()));
    QVERIFY(shown(bar->attachmentsButton()));
    // Existing and being shown are two checks: the send-to-account form has no such button, while
    // a new voucher of a printing form has it hidden.
    QCOMPARE(page->printButton() != nullptr, prints);
    QCOMPARE(shown(page->printButton()), saved && prints);
    QCOMPARE(shown(FrameShortcuts::buttonOf(page, FrameShortcuts::Action::remove)), false);
    QCOMPARE(shown(bar->currentIdLine()), saved);

    // The number box, Show, New and Edit; nothing to browse by.
    QLineEdit *number = bar->numberField()->lineEdit();
    QCOMPARE(number->accessibleName(), QStringLiteral("Document no."));
    QCOMPARE(number->placeholderText(), QStringLiteral("Document no."));
    QCOMPARE(bar->loadButton()->text(), QStringLiteral("Show"));
    QCOMPARE(bar->newButton()->accessibleName(), QStringLiteral("New"));
    QCOMPARE(shown(bar->editButton()), saved);
    // The buttons do not exist at all. It would not be enough for them to be hidden, because their
    // keys could still work.
    QVERIFY(!bar->searchButton() && !bar->previousButton() && !bar->nextButton());
    using Action = FrameShortcuts::Action;
    for (Action action : {Action::search, Action::previous, Action::next})
        QVERIFY(!FrameShortcuts::buttonOf(page, action));
    // The keys of the voucher forms' Search, Previous and Next, from the
    // number box and from the page.
    m_root.activateWindow();
    // Without an active window the keys might reach no shortcut, and the checks below would pass
    // without having tried anything.
    QVERIFY(QTest::qWaitForWindowActive(&m_root));
    for (QWidget *focus : std::initializer_list<QWidget *>{number, page}) {
        focus->setFocus();
        QTest::keyClick(focus, Qt::Key_Right, Qt::AltModifier);
        QTest::keyClick(focus, Qt::Key_Left, Qt::AltModifier);
    }
    number->setFocus();
    QTest::keyClick(number, Qt::Key_F, Qt::ControlModifier);
    QVERIFY(m_app->requestBarrier());
    // Next and previous are added up, so one comparison covers both directions.
    QCOMPARE(server.count("POST", api(QStringLiteral("/vouchers/navigate/next")))
                 + server.count("POST", api(QStringLiteral("/vouchers/navigate/previous"))),
             0);
    QVERIFY(!sheet_test::isOpen<VoucherSearchSheet>());
    // The keys did not change the voucher either: a saved one still has its id and a new one still
    // has none.
    QCOMPARE(shownForm()->id().has_value(), saved);

    if (saved) {
        // The isolate marks round the parts of the line are stripped, so the readable text alone
        // is compared.
        QCOMPARE(bar->currentIdLine()->text().remove(QChar(0x2066)).remove(QChar(0x2069)),
                 QStringLiteral("Document no.: 40"));
        // The registrant comes from a request of its own and can arrive after the voucher has
        // settled.
        QTRY_COMPARE(bar->registrantChip()->registrant().value_or(QString()), QStringLiteral("Sara"));
        // At least one request, because the count may be higher if the form asks again.
        QVERIFY(server.count("GET", api(QStringLiteral("/document-creators/%1/40").arg(regType))) >= 1);
    }
}

// History and identity fill the form from their pickers; Attachments opens the
// remittance files sheet of the saved voucher, and asks for one on a new voucher.
void TstRemittanceFormControls::frameToolsOpenTheRemittanceSheets()
{
    FakeServer &server = m_app->server;
    server.setRoute("POST", api(QStringLiteral("/remitt-sends/search/recipients")),
                    FakeReply::json(QJsonArray{QJsonObject{{"beneficiary", "Mina"}}}));
    server.setRoute("GET", api(QStringLiteral("/pay-receiv-identities")),
                    FakeReply::json(QJsonArray{QJsonObject{{"id", 12}, {"fullName", "Ali"}}}));
    // An empty list is served, so the sheet has to show its empty text.
    server.setRoute("GET", api(QStringLiteral("/cdn/list")), FakeReply::json(QJsonArray{}));
    RmVoucherPage *page = openVoucher(RemittancesRoutes::sendRemittance, QStringLiteral("/remitt-sends"), true);
    QVERIFY(page);
    RemittVoucherController *c = shownForm();

    QTest::mouseClick(page->historyButton(), Qt::LeftButton);
    auto *history = sheet_test::waitFor<RemittPickerSheet>();
    QVERIFY(history);
    // The row has to be in the list before it can be tapped, and it arrives with the server's
    // answer.
    QTRY_COMPARE(history->listArea()->cards()->rowCount(), 1);
    sheet_test::tapRow(history->listArea(), 0);
    QTRY_COMPARE(c->beneficiary()->text(), QStringLiteral("Mina"));

    QTest::mouseClick(page->identityButton(), Qt::LeftButton);
    // History and identity use the same sheet type. The tap on the history row has to have closed
    // the first, or this would find it again.
    auto *identity = sheet_test::waitFor<RemittPickerSheet>();
    QVERIFY(identity);
    QTRY_COMPARE(identity->listArea()->cards()->rowCount(), 1);
    sheet_test::tapRow(identity->listArea(), 0);
    QTRY_COMPARE(c->remitter()->text(), QStringLiteral("Ali"));
    // Picking an identity gives the form two things: the full name as remitter and the id 12.
    QCOMPARE(c->identityId(), std::optional<qint64>(12));

    QTest::mouseClick(page->bar()->attachmentsButton(), Qt::LeftButton);
    auto *attachments = sheet_test::waitFor<VoucherAttachmentsSheet>();
    QVERIFY(attachments);
    // The type is shared with other vouchers, so the object name shows that this is the remittance
    // one.
    QCOMPARE(attachments->objectName(), QStringLiteral("remittAttachmentsSheet"));
    QCOMPARE(attachments->titleLabel()->text(), QStringLiteral("Attachments"));
    QCOMPARE(attachments->listArea()->emptyLabel()->text(), QStringLiteral("No items found"));
    QTRY_VERIFY(server.count("GET", api(QStringLiteral("/cdn/list"))) >= 1);
    // The sheet is closed before New is pressed, so nothing lies over the frame.
    sheet_test::closeAll();

    QTest::mouseClick(page->bar()->newButton(), Qt::LeftButton);
    QTRY_VERIFY(!c->id());
    // The sheet above has already asked for the list, so the later count is compared with this one
    // and not with zero.
    const int lists = server.count("GET", api(QStringLiteral("/cdn/list")));
    QTest::mouseClick(page->bar()->attachmentsButton(), Qt::LeftButton);
    QTRY_VERIFY(snacks().contains(QStringLiteral("Save or load a voucher first")));
    QVERIFY(m_app->requestBarrier());
    // On a new voucher the press ends in the message alone, and no file list is asked for.
    QCOMPARE(server.count("GET", api(QStringLiteral("/cdn/list"))), lists);
}

QTEST_MAIN(TstRemittanceFormControls)
#include "tst_remittance_form_controls.moc"
