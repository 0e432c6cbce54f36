// The four cash and cheque voucher forms opened by their routes, their
// controls pressed as a user does: Delete with its question answered, Save
// behind each form's permission resource, and the net amount the pay cash
// form shows as its figures are typed.

#include "app_routes.h"
#include "core/navigation/controller_registry.h"
#include "presentation/route_names/cash_cheque_route_names.h"
#include "presentation/pages/cash_cheque/common/cash_voucher_page.h"
#include "presentation/pages/cash_cheque/common/cc_net_amount_banner.h"
#include "presentation/pages/cash_cheque/common/cc_voucher_page.h"
#include "presentation/shared/voucher/voucher_frame_bar.h"
#include "presentation/shared/voucher/voucher_save_bar.h"
#include "presentation/shared/fields/amount_field.h"
#include "presentation/widgets/custom_button.h"
#include "presentation/widgets/page/permission_gate.h"
#include "cc_form_fixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace cc_test;

namespace {
// One voucher form as the data tables need it. The collection and the permission resource are kept
// as separate strings because neither can be derived from the other: "/receive-cheques" goes with
// "receiveCheck".
struct Form
{
    const char *name;
    QString route;
    QString collection;
    QString resource;
};

// Built at the first call and not before main(). The reference stays good for the whole run, so
// the data functions can loop over it directly.
const QList<Form> &forms()
{
    static const QList<Form> all{
        {"receive cash", CashChequeRoutes::receiveCash, QStringLiteral("/receive-cashes"), QStringLiteral("receiveCash")},
        {"pay cash", CashChequeRoutes::payCash, QStringLiteral("/pay-cashes"), QStringLiteral("payCash")},
        {"receive cheque", CashChequeRoutes::receiveCheque, QStringLiteral("/receive-cheques"),
         QStringLiteral("receiveCheck")},
        {"pay cheque", CashChequeRoutes::payCheque, QStringLiteral("/pay-cheques"), QStringLiteral("payCheck")}};
    return all;
}

// Null when no page is open or when the open page is of another kind, since qobject_cast passes
// null through.
CcVoucherPage *currentForm()
{
    return qobject_cast<CcVoucherPage *>(Router::instance().currentPage());
}

// Gives null if the page, its action bar or the button is absent, so a test can wait for a button
// to appear or to go away. The button is looked up again at each use, because the bar may drop it
// when the voucher changes.
CustomButton *formButton(const char *name)
{
    CcVoucherPage *page = currentForm();
    VoucherSaveBar *actions = page ? page->formActions() : nullptr;
    return actions ? actions->findChild<CustomButton *>(QLatin1String(name)) : nullptr;
}
} // namespace

class TstCcVoucherControls : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void deleteAsksFirst_data();
    void deleteAsksFirst();
    void saveFollowsTheFormsPermission_data();
    void saveFollowsTheFormsPermission();
    void payCashShowsItsNetAmount_data();
    void payCashShowsItsNetAmount();

private:
    // Opens the route and waits for its form to end its start-up.
    CcVoucherPage *open(const QString &route, const QVariantMap &arguments = {});
    // The messages shown in the current case, oldest first. init() makes a new spy each time, so
    // nothing from an earlier case is counted.
    QStringList snacks() const;

    std::unique_ptr<TestApp> m_app;
    QWidget m_root;
    std::unique_ptr<QSignalSpy> m_snacks;
};

void TstCcVoucherControls::initTestCase()
{
    // Fixes the default locale, so that text formatted through a default QLocale does not depend
    // on the machine running the tests.
    QLocale::setDefault(QLocale(QStringLiteral("en_US")));
    m_app = std::make_unique<TestApp>();
    attachAppRoutes(m_root, QSize(900, 1600));
    m_root.show();
    // Comes before the first init(), which connects its spy to the SnackBarHost instance.
    Utils::installSnackBarHost(&m_root);
}

void TstCcVoucherControls::init()
{
    // Every case starts from a reset server, so the shared routes are set again here. The routes
    // for a single voucher are added by the case itself, before it opens the form.
    m_app->server.reset();
    m_app->signIn();
    Utils::resetForTest();
    m_snacks = std::make_unique<QSignalSpy>(SnackBarHost::instance(), &SnackBarHost::shown);
    FakeServer &s = m_app->server;
    s.setRoute("GET", api(QStringLiteral("/currencies")),
               FakeReply::json(QJsonArray{QJsonObject{{"id", 1}, {"symbol", "USD"}, {"roundTo", 2}}}));
    s.setRoute("GET", api(QStringLiteral("/cashes")),
               FakeReply::json(QJsonArray{QJsonObject{{"aid", 501}, {"name", "Main box"}}}));
    s.setRoute("GET", api(QStringLiteral("/ac-tables")),
               FakeReply::json(QJsonArray{QJsonObject{{"id", 1001}, {"name", "Ali"}}}));
    s.setRoute("GET", api(QStringLiteral("/local-banks")),
               FakeReply::json(QJsonArray{QJsonObject{{"id", 21}, {"name", "Melli Bank"}}}));
    s.setRoute("GET", api(QStringLiteral("/receive-cheques/locations")),
               FakeReply::json(QJsonArray{QJsonObject{{"aId", 700}, {"name", "Safe"}, {"locationType", 2}}}));
    // These lists are empty: the cases need the requests answered, not any cheque books or
    // balances to pick from.
    s.setRoute("POST", api(QStringLiteral("/cheque-books/search")), FakeReply::json(QJsonArray()));
    s.setRoute("GET", api(QStringLiteral("/pay-cheques/balances")), FakeReply::json(QJsonArray()));
    s.setRoute("GET", api(QStringLiteral("/document-creators/*")), FakeReply::json(QJsonObject{}));
}

void TstCcVoucherControls::cleanup()
{
    sheet_test::closeAll();
    // The lookup installed by saveFollowsTheFormsPermission holds a reference to a list local to
    // that function. It is removed here so that no later form can call it.
    PermissionGate::setLevelLookup({});
    Router::instance().clear();
    // Widgets released with deleteLater() are destroyed now. Otherwise they would live on into the
    // next case and could react to its events.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TstCcVoucherControls::cleanupTestCase()
{
    // Controllers are released while the test application still exists, and the application goes
    // last.
    ControllerRegistry::instance().releaseAll();
    m_app.reset();
}

// Returns null when the route is refused, when the page is not one of the voucher pages, or when
// the wait runs out. A page that is returned has finished loading and has its action bar, so
// callers check the pointer and can then press buttons.
CcVoucherPage *TstCcVoucherControls::open(const QString &route, const QVariantMap &arguments)
{
    if (!Router::instance().toNamed(route, arguments))
        return nullptr;
    CcVoucherPage *page = currentForm();
    if (!page || !QTest::qWaitFor([page] { return !page->showsLoadingBody() && page->formActions(); }))
        return nullptr;
    return page;
}

QStringList TstCcVoucherControls::snacks() const
{
    QStringList out;
    for (const QList<QVariant> &call : *m_snacks)
        out << call.first().toString();
    return out;
}

// Four forms with two answers each make eight rows, named like "pay cash, no".
void TstCcVoucherControls::deleteAsksFirst_data()
{
    QTest::addColumn<QString>("route");
    QTest::addColumn<QString>("collection");
    QTest::addColumn<bool>("yes");
    for (const Form &form : forms()) {
        for (const bool yes : {true, false})
            QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(QLatin1String(form.name),
                                                                   yes ? QStringLiteral("yes") : QStringLiteral("no"))))
                << form.route << form.collection << yes;
    }
}

void TstCcVoucherControls::deleteAsksFirst()
{
    QFETCH(QString, route);
    QFETCH(QString, collection);
    QFETCH(bool, yes);
    // Loading and deleting use the same address, such as /pay-cashes/15; the method alone tells
    // them apart.
    const QString path = api(collection + QStringLiteral("/15"));
    m_app->server.setRoute("GET", path, jsonText(R"({"id":15,"amount":"10"})"));
    m_app->server.setRoute("DELETE", path, jsonText("{}"));
    CcVoucherPage *page = open(route, {{"number", 15}});
    QVERIFY(page);
    QTRY_VERIFY(formButton("ccDelete"));
    // The answer is arranged before the click, since the click is what brings up the question. The
    // shared flag turns true once the question has been answered, so a Delete that never asked
    // fails at the wait below.
    const std::shared_ptr<bool> answered = sheet_test::answerConfirm(yes);
    QTest::mouseClick(formButton("ccDelete")->button(), Qt::LeftButton);
    QTRY_VERIFY(*answered);
    if (!yes) {
        // A count of zero proves nothing while a request could still be on its way, so the barrier
        // comes before the count.
        QVERIFY(m_app->requestBarrier());
        QCOMPARE(m_app->server.count("DELETE", path), 0);
        // Still the loaded voucher, with Delete on offer.
        QVERIFY(formButton("ccDelete"));
        QCOMPARE(page->bar()->numberField()->lineEdit()->text(), QStringLiteral("15"));
        return;
    }
    QTRY_COMPARE(m_app->server.count("DELETE", path), 1);
    // A new voucher follows: nothing left to delete.
    QTRY_VERIFY(!formButton("ccDelete"));
    QCOMPARE(page->bar()->numberField()->lineEdit()->text(), QString());
    // Counted again after the form has turned into a new voucher, to catch a second DELETE sent in
    // the meantime.
    QCOMPARE(m_app->server.count("DELETE", path), 1);
}

// Four forms at three levels make twelve rows. As the test expects them: at 0 Save is shown and
// works, at 1 it is shown but a press does nothing, at 2 it is hidden.
void TstCcVoucherControls::saveFollowsTheFormsPermission_data()
{
    QTest::addColumn<QString>("route");
    QTest::addColumn<QString>("resource");
    QTest::addColumn<int>("level");
    for (const Form &form : forms()) {
        for (const int level : {0, 1, 2})
            QTest::newRow(qPrintable(QStringLiteral("%1, level %2").arg(QLatin1String(form.name)).arg(level)))
                << form.route << form.resource << level;
    }
}

void TstCcVoucherControls::saveFollowsTheFormsPermission()
{
    QFETCH(QString, route);
    QFETCH(QString, resource);
    QFETCH(int, level);
    QStringList asked;
    // Installed before the form opens, because the form asks for its level while it is being
    // built. The level is given just for this form's resource with "create"; anything else gets 0,
    // so a form asking under another name would not show the effect of level 1 or 2.
    PermissionGate::setLevelLookup([&asked, resource, level](const QString &r, const QString &action) {
        if (action == QLatin1String("create"))
            asked << r;
        return r == resource && action == QLatin1String("create") ? level : 0;
    });
    CcVoucherPage *page = open(route);
    QVERIFY(page);
    // As a set, repeated questions count once. Asking for no resource, or for a second one as
    // well, fails.
    QCOMPARE(QSet<QString>(asked.begin(), asked.end()), QSet<QString>{resource});
    CustomButton *save = nullptr;
    // The assignment inside the condition runs at each poll, so save ends up as the button that
    // passed. At level 2 the button must exist and be hidden; a missing button does not pass.
    // isVisibleTo(page) judges this within the page, whatever the state of the window around it.
    QTRY_VERIFY((save = formButton("ccSave")) && save->isVisibleTo(page) == (level != 2));
    if (level == 2)
        return;
    // An empty voucher: a press that reaches the form is answered by its first check.
    QTest::mouseClick(save->button(), Qt::LeftButton);
    // Either form of answer will do, the error label or a message, since the four forms need not
    // report their first check in the same way.
    if (level == 0) {
        QTRY_VERIFY(!page->errorLabel()->text().isEmpty() || !snacks().isEmpty());
        return;
    }
    // Level 1: the press must not reach the form. The barrier gives a wrong reaction time to show
    // before the label and the messages are found empty.
    QVERIFY(m_app->requestBarrier());
    QCOMPARE(page->errorLabel()->text(), QString());
    QCOMPARE(snacks(), QStringList());
}

void TstCcVoucherControls::payCashShowsItsNetAmount_data()
{
    QTest::addColumn<QString>("route");
    QTest::addColumn<QString>("shown");
    // Paid out: the expense comes off, the revenue is added; received: the other way round.
    QTest::newRow("pay cash") << CashChequeRoutes::payCash << "985 USD";
    QTest::newRow("receive cash") << CashChequeRoutes::receiveCash << "1,015 USD";
}

void TstCcVoucherControls::payCashShowsItsNetAmount()
{
    QFETCH(QString, route);
    QFETCH(QString, shown);
    auto *page = qobject_cast<CashVoucherPage *>(open(route));
    QVERIFY(page);
    // Sends real key events, so the net amount has to follow from typing and not from a value set
    // in code.
    const auto type = [](AmountField *field, const QString &text) {
        field->lineEdit()->setFocus();
        QTest::keyClicks(field->lineEdit(), text);
    };
    type(page->amountField(), QStringLiteral("1000"));
    type(page->expenseField(), QStringLiteral("20"));
    type(page->revenueField(), QStringLiteral("5"));
    // Paying gives 1000 - 20 + 5 = 985 and receiving 1000 + 20 - 5 = 1015. The label wraps the
    // figure in U+2066 and U+2069, the Unicode marks that isolate left-to-right text, so that
    // number and currency keep their order inside right-to-left text; the comparison must include
    // them.
    QTRY_COMPARE(page->banner()->valueLabel()->text(), QChar(0x2066) + shown + QChar(0x2069));
}

// QTEST_MAIN creates the QApplication before the test object, which m_root needs, being a QWidget
// held as a member.
QTEST_MAIN(TstCcVoucherControls)
#include "tst_cc_voucher_controls.moc"
