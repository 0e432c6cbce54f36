// The save, load, delete, print and draft flow that every voucher form
// shares, tried on each form's route in the real window against the dev
// server's fixtures, its controls pressed as a clerk presses them: one create
// per Save however often it is pressed, the voucher on screen kept while a
// save runs, a create left unanswered asked about before it goes again (and
// never sent twice by the network stack), a create refused before it left
// sent again without a question, a refused delete leaving the voucher, a
// create answered without an id or followed by a failed reload never sent
// twice, the typed voucher given back after a forced sign-out, the
// open-new-after-save switch followed, one print per print, nothing sent
// by the keys of dimmed buttons, a number the server does not know said in
// the form's banner, never left in the box, no Save offered on a read-only
// voucher before Edit, and a read-only voucher as readable as an open one.

#include "core/navigation/router.h"
#include "core/navigation/start_route.h"
#include "core/session/logout_navigation.h"
#include "presentation/pages/shell/login/login_page.h"
#include "presentation/route_names/shell_route_names.h"
#include "presentation/shared/voucher/voucher_frame_bar.h"
#include "presentation/shared/voucher/voucher_frame_bar.h"
#include "presentation/theme/app_theme.h"
#include "presentation/widgets/custom_button.h"
#include "presentation/widgets/fields/system_dropdown.h"
#include "presentation/widgets/fields/system_switch_tile.h"
#include "presentation/widgets/fields/toggle_switch.h"
#include "presentation/widgets/page/frame_shortcuts.h"
#include "presentation/widgets/page/ops_form_shell.h"
#include "presentation/widgets/page/system_error_banner.h"
#include "presentation/widgets/page/permission_gate.h"
#include "presentation/widgets/sheets/system_confirm.h"
#include "presentation/widgets/overlays/snack_bar_host.h"
#include "core/container/get_it.h"
#include "core/network/http_client.h"
#include "dev_fixtures_window.h"
#include "keyboard_driver.h"
#include "l10n/app_localizations.h"
#include "print_page_checks.h"
#include "refused_requests.h"
#include "rendered_contrast.h"
#include "voucher_form_routes.h"

#include <QAccessible>
#include <QComboBox>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QtTest>

using voucher_forms::VoucherFormRoute;
using Action = FrameShortcuts::Action;

namespace {
// The id the fake server gives a created voucher.
constexpr qint64 kSaved = 501;
// A voucher number the server does not know, and what it says of it.
constexpr qint64 kUnknown = 99;
const QString kUnknownMessage = QStringLiteral("Voucher 99 was not found");

const VoucherFormRoute &formAt(int index)
{
    return voucher_forms::all().at(index);
}

void addForms()
{
    QTest::addColumn<int>("form");
    for (qsizetype i = 0; i < voucher_forms::all().size(); ++i)
        QTest::newRow(formAt(int(i)).name) << int(i);
}

// The form's button of the action, shown, whether it takes a press or not.
QAbstractButton *actionButton(QWidget *page, Action action)
{
    if (!page)
        return nullptr;
    for (QAbstractButton *button : page->findChildren<QAbstractButton *>()) {
        const QVariant tagged = button->property("frameAction");
        if (tagged.isValid() && tagged.toInt() == int(action) && button->isVisibleTo(page))
            return button;
    }
    return nullptr;
}

// Shown and pressable: what the form offers.
bool offers(QWidget *page, Action action)
{
    QAbstractButton *button = actionButton(page, action);
    return button && button->isEnabled();
}

bool press(QWidget *page, Action action)
{
    QAbstractButton *button = actionButton(page, action);
    if (!button)
        return false;
    QTest::mouseClick(button, Qt::LeftButton);
    return true;
}

// Dimmed: behind a permission gate of level 1.
bool dimmed(QAbstractButton *button)
{
    for (QWidget *w = button; w; w = w->parentWidget()) {
        if (auto *gate = qobject_cast<PermissionGate *>(w); gate && gate->level() == 1)
            return true;
    }
    return false;
}

// The voucher number box of the frame and its Load button.
QLineEdit *numberBox(QWidget *page)
{
    if (auto *bar = page->findChild<VoucherFrameBar *>())
        return bar->numberField()->lineEdit();
    return nullptr;
}

QAbstractButton *loadButton(QWidget *page)
{
    if (auto *bar = page->findChild<VoucherFrameBar *>())
        return bar->loadButton();
    return nullptr;
}

QDialog *unansweredCreateDialog()
{
    return voucher_forms::shownTopLevel<QDialog>(
        [](QDialog *d) { return d->objectName() == QLatin1String("unansweredCreateDialog"); });
}

QString digits(QString text)
{
    text.remove(QRegularExpression(QStringLiteral("[^0-9.]")));
    return text;
}

// What the form shows of the typed voucher: the typed field, else the first
// select chosen in.
struct Probe
{
    QWidget *field = nullptr;
    QString text;
    bool editable = false;
};

Probe probeField(QWidget *page, const VoucherFormRoute &form);

Probe probe(QWidget *page, const VoucherFormRoute &form)
{
    Probe out;
    out = probeField(page, form);
    // A form whose fields stay open on a read-only voucher says so in its
    // frame, and refuses the save until Edit.
    const auto *bar = page->findChild<VoucherFrameBar *>();
    if (bar && bar->readOnlyHint()->isVisibleTo(page))
        out.editable = false;
    return out;
}

Probe probeField(QWidget *page, const VoucherFormRoute &form)
{
    Probe out;
    if (!form.typedCaption.isEmpty()) {
        auto *field = voucher_forms::captioned<SystemTextField>(page, form.typedCaption);
        if (!field || !field->lineEdit())
            return out;
        out.field = field;
        out.text = field->lineEdit()->text();
        out.editable = field->lineEdit()->isEnabled() && !field->lineEdit()->isReadOnly();
        return out;
    }
    for (const voucher_forms::FillStep &step : form.fill) {
        if (step.kind != voucher_forms::FillStep::choose)
            continue;
        auto *select = voucher_forms::captioned<SystemSearchSelect>(page, step.target);
        if (!select)
            return out;
        out.field = select;
        out.text = select->value().isValid() && !select->value().isNull() ? select->valueLabel()->text() : QString();
        out.editable = select->box()->isEnabled();
        return out;
    }
    return out;
}

QJsonObject loginReply(int userid, const QString &loginname)
{
    return QJsonObject{{"accessToken", "A2"},
                       {"refreshToken", "R2"},
                       {"user", QJsonObject{{"userid", userid}, {"loginname", loginname}, {"brid", 3}}}};
}
} // namespace

class TstVoucherFlow : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void doubleSaveSendsOneCreate_data() { addForms(); }
    void doubleSaveSendsOneCreate();
    void heldSaveKeepsTheVoucher_data() { addForms(); }
    void heldSaveKeepsTheVoucher();
    void unansweredCreateAsksFirst_data();
    void unansweredCreateAsksFirst();
    void refusedCreateWasNotSent_data() { addForms(); }
    void refusedCreateWasNotSent();
    void refusedDeleteKeepsTheVoucher_data() { addForms(); }
    void refusedDeleteKeepsTheVoucher();
    void deleteAsksAboutTheVoucher_data() { addForms(); }
    void deleteAsksAboutTheVoucher();
    void createWithoutIdLocksTheForm_data();
    void createWithoutIdLocksTheForm();
    void failedReloadSendsNoSecondCreate_data() { addForms(); }
    void failedReloadSendsNoSecondCreate();
    void forcedSignOutGivesTheDraftBack_data() { addForms(); }
    void forcedSignOutGivesTheDraftBack();
    void openNewSwitchIsFollowed_data();
    void openNewSwitchIsFollowed();
    void twoPrintPressesPrintOnce_data() { addForms(); }
    void twoPrintPressesPrintOnce();
    void printedPageRunsNothing_data() { addForms(); }
    void printedPageRunsNothing();
    void dimmedSaveAndDeleteSendNothing_data() { addForms(); }
    void dimmedSaveAndDeleteSendNothing();
    void unknownNumberShowsTheServersMessage_data() { addForms(); }
    void unknownNumberShowsTheServersMessage();
    void readOnlyVoucherOffersNoSave_data() { addForms(); }
    void readOnlyVoucherOffersNoSave();
    void readOnlyVoucherIsReadable_data() { addForms(); }
    void readOnlyVoucherIsReadable();
    void fieldsAreNamedByTheirCaptions_data() { addForms(); }
    void fieldsAreNamedByTheirCaptions();
    void newVoucherAfterSaveShowsItsTop_data() { addForms(); }
    void newVoucherAfterSaveShowsItsTop();

private:
    FakeServer &server() { return window.app().server; }
    QString create() const { return api(m_form->collection); }
    int creates() { return server().count("POST", create()); }
    // Requests that change something on the server (searches and lookups aside).
    QStringList writes(const QByteArray &method);
    // Every request sent so far has been answered and what it queued has run.
    [[nodiscard]] bool settle();
    // What was pressed so far has run and its requests reached the server.
    [[nodiscard]] bool barrier() { return eventBarrier() && window.app().requestBarrier(); }
    // Opens the row's form, sets its open-new switch when given and fills it
    // as far as a save needs; null on failure (the test has failed then).
    QWidget *openFilled(std::optional<bool> openNew = std::nullopt, bool filled = true);
    QWidget *openForm(std::optional<bool> openNew);
    // Presses Save and waits until the create's answer was taken in.
    bool saveAndWait(QWidget *page);
    // Loads the saved voucher by its number as a clerk does.
    bool loadSaved(QWidget *page);
    // Types number into the box, presses Load and waits for the answer.
    bool loadNumber(QWidget *page, qint64 number);
    void signInAgain();
    // The answer to method and path from now on, before the fixtures'.
    void answer(const QByteArray &method, const QString &path, const FakeReply &reply);

    DevFixturesWindow window;
    const VoucherFormRoute *m_form = nullptr;
    // How the saved voucher is read back: an error status, or 0 for the created record.
    int m_readStatus = 0;
    // The body of the last create, which the saved voucher reads back as.
    QJsonObject m_created;
    QHash<QByteArray, FakeReply> m_answers;
    std::unique_ptr<ClientReplyWatch> m_replies;
    // While on, the form's creates go to a port where nothing listens.
    std::shared_ptr<RefuseRequests::Switch> m_refuse = std::make_shared<RefuseRequests::Switch>();
    // The answer to a delete of the saved voucher; none: the fixtures'.
    std::optional<FakeReply> m_deleteReply;
};

void TstVoucherFlow::initTestCase()
{
    QLocale::setDefault(QLocale(QStringLiteral("en_US")));
    QVERIFY(window.open());
    window.root().resize(1280, 900);
    // A sign-in lands on a native page, as a named start route does; a forced
    // sign-out shows the sign-in page.
    getIt.registerSingleton<StartRoute>(std::make_shared<StartRoute>(StartRoute{ShellRoutes::cashChequeHub, {}}),
                                        QStringLiteral("StartRoute"));
    LogoutNavigation::goToLogin = [] { Router::instance().offAllNamed(ShellRoutes::login); };
    const quint16 port = RefuseRequests::closedPort();
    QVERIFY(port);
    getIt.get<HttpClient>()->addInterceptor(std::make_shared<RefuseRequests>(m_refuse, port));
}

void TstVoucherFlow::init()
{
    QFETCH(int, form);
    m_form = &formAt(form);
    m_refuse->on = false;
    m_refuse->collection = m_form->collection;
    m_deleteReply.reset();
    m_readStatus = 0;
    m_created = {};
    m_answers.clear();
    answer("POST", create(), FakeReply::json(QJsonObject{{"id", kSaved}}));
    // Asked before the fixtures, whose catch-all routes would answer first.
    const QString error = window.reset([this](const RecordedRequest &request) -> std::optional<FakeReply> {
        if (request.method == "POST" && request.path == create())
            m_created = request.json().toObject();
        if (const auto it = m_answers.constFind(request.method + ' ' + request.path.toUtf8()); it != m_answers.cend())
            return *it;
        if (m_form->serve) {
            if (std::optional<FakeReply> served = m_form->serve(request))
                return served;
        }
        if (request.method == "GET" && request.path.endsWith(QStringLiteral("/%1").arg(kUnknown))
            && !request.path.contains(QStringLiteral("/document-creators/")))
            return FakeReply::json(QJsonObject{{"message", kUnknownMessage}}, 404);
        // The saved voucher read back or changed: any form's path to it.
        if (!request.path.endsWith(QStringLiteral("/%1").arg(kSaved))
            || request.path.contains(QStringLiteral("/document-creators/")))
            return std::nullopt;
        if (request.method == "GET") {
            if (m_readStatus)
                return FakeReply::json(QJsonObject{}, m_readStatus);
            // The record as it was created.
            QJsonObject record = m_created;
            record.insert(QStringLiteral("id"), kSaved);
            return FakeReply::json(record);
        }
        if (request.method == "PUT")
            return FakeReply::json(QJsonObject{{"id", kSaved}});
        if (request.method == "DELETE" && m_deleteReply)
            return *m_deleteReply;
        return std::nullopt;
    });
    QVERIFY2(error.isEmpty(), qPrintable(error));
    window.root().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window.root()));
    m_replies = std::make_unique<ClientReplyWatch>(TestApp::network());
}

void TstVoucherFlow::answer(const QByteArray &method, const QString &path, const FakeReply &reply)
{
    m_answers.insert(method + ' ' + path.toUtf8(), reply);
}

void TstVoucherFlow::cleanup()
{
    m_replies.reset();
    PermissionGate::setLevelLookup({});
    window.cleanup();
    // A print shows its page in a window of its own.
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w != &window.root() && w->isVisible())
            w->close();
    }
}

void TstVoucherFlow::cleanupTestCase()
{
    LogoutNavigation::goToLogin = nullptr;
    window.close();
}

QStringList TstVoucherFlow::writes(const QByteArray &method)
{
    QStringList out;
    for (const RecordedRequest &request : server().requests()) {
        if (request.method != method || request.path.startsWith(api("/auth/")))
            continue;
        // Lookups go as POST too: of those, only the form's own collection counts.
        if (method == "POST" && (!request.path.startsWith(create()) || request.path.contains(QStringLiteral("/search"))))
            continue;
        out << request.path;
    }
    return out;
}

bool TstVoucherFlow::settle()
{
    return window.app().requestBarrier() && QTest::qWaitFor([] { return !TestApp::requestsInFlight(); })
           && eventBarrier() && window.app().requestBarrier();
}

QWidget *TstVoucherFlow::openForm(std::optional<bool> openNew)
{
    if (!Router::instance().offAllNamed(m_form->route))
        return nullptr;
    QWidget *page = Router::instance().currentPage();
    // Built once its lookups are in: the cursor is in it, Save is shown.
    if (!page || !QTest::qWaitFor([page] { return keyboard_test::hasFocusIn(page) && actionButton(page, Action::save); })
        || !settle())
        return nullptr;
    if (openNew && !m_form->openNewSwitch.isEmpty()) {
        auto *tile = page->findChild<SystemSwitchTile *>(m_form->openNewSwitch);
        if (!tile)
            return nullptr;
        if (tile->toggle()->isChecked() != *openNew)
            QTest::mouseClick(tile->toggle(), Qt::LeftButton);
        if (tile->toggle()->isChecked() != *openNew)
            return nullptr;
    }
    return page;
}

QWidget *TstVoucherFlow::openFilled(std::optional<bool> openNew, bool filled)
{
    QWidget *page = openForm(openNew);
    if (!page) {
        QTest::qFail("the form did not open", __FILE__, __LINE__);
        return nullptr;
    }
    if (!filled)
        return page;
    const QString failure = voucher_forms::fill(page, m_form->fill);
    if (!failure.isEmpty()) {
        QTest::qFail(qPrintable(failure), __FILE__, __LINE__);
        return nullptr;
    }
    if (!barrier()) {
        QTest::qFail("the form did not settle", __FILE__, __LINE__);
        return nullptr;
    }
    return page;
}

bool TstVoucherFlow::saveAndWait(QWidget *page)
{
    const int answered = m_replies->count(create());
    if (!press(page, Action::save))
        return false;
    return m_replies->waitFor(create(), answered + 1) && settle();
}

bool TstVoucherFlow::loadSaved(QWidget *page)
{
    return loadNumber(page, kSaved);
}

bool TstVoucherFlow::loadNumber(QWidget *page, qint64 wanted)
{
    QLineEdit *number = numberBox(page);
    QAbstractButton *load = loadButton(page);
    if (!number || !load)
        return false;
    const auto reads = [this, wanted] {
        int count = 0;
        for (const RecordedRequest &request : server().requests()) {
            if (request.method == "GET" && request.path.endsWith(QStringLiteral("/%1").arg(wanted))
                && !request.path.contains(QStringLiteral("/document-creators/")))
                ++count;
        }
        return count;
    };
    const int before = reads();
    number->setFocus();
    number->selectAll();
    QTest::keyClicks(number, QString::number(wanted));
    QTest::mouseClick(load, Qt::LeftButton);
    return QTest::qWaitFor([&] { return reads() > before; }) && settle();
}

void TstVoucherFlow::signInAgain()
{
    FakeServer &s = server();
    answer("POST", api("/auth/login"), FakeReply::json(loginReply(7, QStringLiteral("ali"))));
    answer("GET", api("/auth/user/profile"), FakeReply::json(QJsonObject{{"loginname", "ali"}}));
    auto *login = qobject_cast<LoginPage *>(Router::instance().currentPage());
    QVERIFY(login);
    login->urlField()->lineEdit()->clear();
    QTest::keyClicks(login->urlField()->lineEdit(), s.baseUrl().toString());
    QTest::keyClicks(login->loginnameField()->lineEdit(), QStringLiteral("ali"));
    QTest::keyClicks(login->passwordField()->lineEdit(), QStringLiteral("pw"));
    QTest::mouseClick(login->loginButton()->button(), Qt::LeftButton);
    QTRY_COMPARE(s.count("POST", api("/auth/login")), 1);
}

// Save pressed again while the first create is on its way sends nothing more.
void TstVoucherFlow::doubleSaveSendsOneCreate()
{
    QWidget *page = openFilled();
    QVERIFY(page);
    FakeHold held = server().hold("POST", create());
    QVERIFY(press(page, Action::save));
    QTRY_COMPARE(held.caught(), 1);
    press(page, Action::save);
    QVERIFY(window.app().requestBarrier());
    QCOMPARE(creates(), 1);
    held.release();
    QVERIFY(m_replies->waitFor(create()));
    QVERIFY(settle());
    QCOMPARE(creates(), 1);
}

// Load, Next and New while a save runs leave the voucher on screen; once the
// save is answered, the next Save goes to the saved voucher, never as a
// second create.
void TstVoucherFlow::heldSaveKeepsTheVoucher()
{
    QWidget *page = openFilled(false);
    QVERIFY(page);
    QLineEdit *number = numberBox(page);
    QVERIFY(number);
    const QString numberBefore = number->text();
    const QString typedBefore = probe(page, *m_form).text;
    FakeHold held = server().hold("POST", create());
    QVERIFY(press(page, Action::save));
    QTRY_COMPARE(held.caught(), 1);

    QStringList faults;
    press(page, Action::next);
    press(page, Action::newVoucher);
    QVERIFY(barrier());
    if (number->text() != numberBefore || probe(page, *m_form).text != typedBefore)
        faults << QStringLiteral("Next/New moved the voucher (number '%1', typed '%2')")
                      .arg(number->text(), probe(page, *m_form).text);
    // A number typed into the box, if it takes one, and Load.
    QTest::keyClicks(number, QStringLiteral("7"));
    QTest::mouseClick(loadButton(page), Qt::LeftButton);
    QVERIFY(barrier());
    int loads = 0;
    for (const RecordedRequest &request : server().requests())
        loads += request.method == "GET" && request.path.endsWith(QStringLiteral("/7")) ? 1 : 0;
    if (loads > 0 || probe(page, *m_form).text != typedBefore)
        faults << QStringLiteral("Load went out during the save");

    held.release();
    QVERIFY(m_replies->waitFor(create()));
    QVERIFY(settle());
    if (offers(page, Action::edit)) {
        press(page, Action::edit);
        QVERIFY(settle());
    }
    press(page, Action::save);
    QVERIFY(settle());
    if (creates() != 1)
        faults << QStringLiteral("the next Save created again (%1 creates)").arg(creates());
    for (const QString &path : writes("PUT")) {
        if (!path.endsWith(QStringLiteral("/%1").arg(kSaved)))
            faults << QStringLiteral("PUT to %1").arg(path);
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
}

void TstVoucherFlow::unansweredCreateAsksFirst_data()
{
    QTest::addColumn<int>("form");
    QTest::addColumn<int>("gateway");
    for (qsizetype i = 0; i < voucher_forms::all().size(); ++i)
        QTest::addRow("%s, dropped", formAt(int(i)).name) << int(i) << 0;
    // A gateway that gave up on the server is no answer either.
    for (int i = 0; i < 2 && i < voucher_forms::all().size(); ++i) {
        QTest::addRow("%s, 502", formAt(i).name) << i << 502;
        QTest::addRow("%s, 504", formAt(i).name) << i << 504;
    }
}

// A create whose answer never came may be on the server: the next Save asks
// before it sends, and sends once confirmed.
void TstVoucherFlow::unansweredCreateAsksFirst()
{
    QFETCH(int, gateway);
    answer("POST", create(),
           gateway ? FakeReply::raw("<html>gateway</html>", gateway, "text/html") : FakeReply::dropConnection());
    QWidget *page = openFilled(false);
    QVERIFY(page);
    QVERIFY(saveAndWait(page));
    // The create went once: the stack sends no write again on a new connection.
    const int sent = creates();
    QCOMPARE(sent, 1);

    answer("POST", create(), FakeReply::json(QJsonObject{{"id", kSaved}}));
    QVERIFY(press(page, Action::save));
    QTRY_VERIFY(unansweredCreateDialog() || creates() > sent);
    QVERIFY2(unansweredCreateDialog(), qPrintable(QStringLiteral("Save created again without asking (%1 creates, %2 before)")
                                                      .arg(creates())
                                                      .arg(sent)));
    QVERIFY(window.app().requestBarrier());
    QCOMPARE(creates(), sent);
    auto *ask = qobject_cast<ConfirmDialog *>(unansweredCreateDialog());
    QVERIFY(ask);
    QTest::mouseClick(ask->confirmButton(), Qt::LeftButton);
    QTRY_COMPARE(creates(), sent + 1);
}

// A create refused before it left (nothing listens) reached no server: the
// form says there is no connection, not that the voucher may be saved, and
// the next Save sends it without a question.
void TstVoucherFlow::refusedCreateWasNotSent()
{
    QSignalSpy snacks(SnackBarHost::instance(), &SnackBarHost::shown);
    QWidget *page = openFilled(false);
    QVERIFY(page);
    // What the form says: its shown texts and its snack bars.
    const auto says = [&snacks, page](const QString &text) {
        for (const QList<QVariant> &call : snacks) {
            if (call.first().toString() == text)
                return true;
        }
        for (QLabel *label : page->findChildren<QLabel *>()) {
            if (label->isVisible() && label->text() == text)
                return true;
        }
        return false;
    };
    const AppLocalizations &loc = AppLocalizations::of();
    m_refuse->on = true;
    QVERIFY(press(page, Action::save));
    QTRY_VERIFY_WITH_TIMEOUT(says(loc.netNoConnection()), 10000);
    QVERIFY(settle());
    QCOMPARE(creates(), 0);
    QVERIFY2(!says(loc.voucherCreateUnanswered()) && !says(loc.postUnanswered()),
             "a create that never left is called unanswered");
    QVERIFY(!unansweredCreateDialog());

    m_refuse->on = false;
    QVERIFY(press(page, Action::save));
    QTRY_VERIFY(unansweredCreateDialog() || creates() > 0);
    QVERIFY2(!unansweredCreateDialog(), "Save asked about a create that never left");
    QVERIFY(settle());
    QCOMPARE(creates(), 1);
}

// A delete the server refuses leaves the voucher on screen, its number in
// the box, and says the server's words.
void TstVoucherFlow::refusedDeleteKeepsTheVoucher()
{
    const QString refusal = QStringLiteral("The voucher is in a closed period");
    m_deleteReply = FakeReply::json(QJsonObject{{"message", refusal}}, 409);
    SnackBarHost *host = SnackBarHost::instance();
    QVERIFY(host);
    QSignalSpy snacks(host, &SnackBarHost::shown);
    QWidget *page = openFilled(std::nullopt, false);
    QVERIFY(page);
    QVERIFY(loadSaved(page));
    const Probe before = probe(page, *m_form);
    QVERIFY(press(page, Action::remove));
    ConfirmDialog *confirm = nullptr;
    QTRY_VERIFY((confirm = qobject_cast<ConfirmDialog *>(voucher_forms::shownTopLevel<QDialog>())));
    QTest::mouseClick(confirm->confirmButton(), Qt::LeftButton);
    QTRY_COMPARE(writes("DELETE").size(), 1);
    QVERIFY(settle());
    QVERIFY2(writes("DELETE").first().endsWith(QStringLiteral("/%1").arg(kSaved)), qPrintable(writes("DELETE").first()));
    QStringList shown;
    for (const QList<QVariant> &call : snacks)
        shown << call.first().toString();
    QVERIFY2(shown.contains(refusal), qPrintable(shown.join(QStringLiteral(" | "))));
    QVERIFY2(!shown.contains(AppLocalizations::of().voucherDeleted()), "a refused delete was reported done");
    QLineEdit *number = numberBox(page);
    QVERIFY(number);
    QCOMPARE(number->text(), QString::number(kSaved));
    QCOMPARE(probe(page, *m_form).text, before.text);
}

// Delete asks about a voucher, not about what another form deletes, and says
// what it deleted.
void TstVoucherFlow::deleteAsksAboutTheVoucher()
{
    // A remittance form names its voucher a remittance.
    const bool remittance = QString::fromLatin1(m_form->name).contains(QLatin1String("remittance"));
    const QString question = remittance ? QStringLiteral("Delete this remittance?") : QStringLiteral("Delete this voucher?");
    const QString done = remittance ? QStringLiteral("Remittance deleted") : QStringLiteral("Voucher deleted");
    m_deleteReply = FakeReply::json(QJsonObject{}, 200);
    SnackBarHost *host = SnackBarHost::instance();
    QVERIFY(host);
    QSignalSpy snacks(host, &SnackBarHost::shown);
    QWidget *page = openFilled(std::nullopt, false);
    QVERIFY(page);
    QVERIFY(loadSaved(page));
    QVERIFY(press(page, Action::remove));
    ConfirmDialog *confirm = nullptr;
    QTRY_VERIFY((confirm = qobject_cast<ConfirmDialog *>(voucher_forms::shownTopLevel<QDialog>())));
    QStringList words;
    for (const QLabel *label : confirm->findChildren<QLabel *>()) {
        if (label->isVisibleTo(confirm) && !label->text().isEmpty())
            words << label->text();
    }
    QVERIFY2(words.contains(question), qPrintable(words.join(QStringLiteral(" | "))));
    QVERIFY2(!words.join(u' ').contains(QStringLiteral("bank account")), qPrintable(words.join(QStringLiteral(" | "))));
    QTest::mouseClick(confirm->confirmButton(), Qt::LeftButton);
    QTRY_COMPARE(writes("DELETE").size(), 1);
    QVERIFY(settle());
    QStringList shown;
    for (const QList<QVariant> &call : snacks)
        shown << call.first().toString();
    QVERIFY2(shown.contains(done), qPrintable(shown.join(QStringLiteral(" | "))));
}

void TstVoucherFlow::createWithoutIdLocksTheForm_data()
{
    QTest::addColumn<int>("form");
    QTest::addColumn<QByteArray>("body");
    for (qsizetype i = 0; i < voucher_forms::all().size(); ++i) {
        for (const char *body : {"{}", "\"ok\""})
            QTest::addRow("%s, %s", formAt(int(i)).name, body) << int(i) << QByteArray(body);
    }
}

// A create answered without an id saved something the form cannot name: it
// shows it read-only, offers neither Edit nor Save, and Save sends nothing.
void TstVoucherFlow::createWithoutIdLocksTheForm()
{
    QFETCH(QByteArray, body);
    answer("POST", create(), FakeReply::raw(body, 200, "application/json"));
    QWidget *page = openFilled(false);
    QVERIFY(page);
    QVERIFY(saveAndWait(page));
    QStringList faults;
    if (probe(page, *m_form).editable)
        faults << QStringLiteral("the form stays editable");
    if (offers(page, Action::edit))
        faults << QStringLiteral("Edit is offered");
    if (offers(page, Action::save))
        faults << QStringLiteral("Save is offered");
    // What it says the user can do, with no Edit to tap.
    const auto *bar = page->findChild<VoucherFrameBar *>();
    if (!bar || bar->readOnlyHint()->text() != QStringLiteral("Saved \u2014 open it from its list to change it"))
        faults << QStringLiteral("the hint reads \"%1\"").arg(bar ? bar->readOnlyHint()->text() : QString());
    for (const QLabel *label : page->findChildren<QLabel *>()) {
        if (label->isVisibleTo(page) && label->text().contains(QStringLiteral("tap Edit")))
            faults << QStringLiteral("\"%1\" is shown").arg(label->text());
    }
    press(page, Action::save);
    QVERIFY(settle());
    if (creates() != 1 || !writes("PUT").isEmpty())
        faults << QStringLiteral("Save sent again (%1 creates, PUT %2)")
                      .arg(creates())
                      .arg(writes("PUT").join(QStringLiteral(", ")));
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
}

// Created, then the saved voucher could not be read back: Save does not create it again.
void TstVoucherFlow::failedReloadSendsNoSecondCreate()
{
    m_readStatus = 500;
    QWidget *page = openFilled(false);
    QVERIFY(page);
    QVERIFY(saveAndWait(page));
    QCOMPARE(creates(), 1);
    press(page, Action::save);
    QVERIFY(settle());
    QVERIFY2(creates() == 1, qPrintable(QStringLiteral("Save created again (%1 creates)").arg(creates())));
}

// A forced sign-out keeps the typed voucher; signed in again, the form comes
// back with what was typed.
void TstVoucherFlow::forcedSignOutGivesTheDraftBack()
{
    // No saved credentials: a failed renewal cannot sign in silently.
    TestApp::run(window.app().session()->clear());
    window.app().signIn();
    QWidget *page = openFilled();
    QVERIFY(page);
    const Probe typed = probe(page, *m_form);
    QVERIFY(typed.field && !typed.text.isEmpty());
    // The create meets an expired session that cannot be renewed.
    answer("POST", create(), FakeReply::json(QJsonObject{}, 401));
    answer("POST", api("/auth/refresh"), FakeReply::json(QJsonObject{}, 401));
    answer("POST", api("/auth/logout"), FakeReply::json(QJsonObject{}));
    QVERIFY(press(page, Action::save));
    QTRY_COMPARE(Router::instance().currentRoute(), ShellRoutes::login);
    QVERIFY2(window.app().session()->drafts().holdsDraft(), "no draft kept");

    signInAgain();
    QTRY_COMPARE(Router::instance().currentRoute(), m_form->route);
    page = Router::instance().currentPage();
    QVERIFY(page);
    QTRY_VERIFY(actionButton(page, Action::save) && probe(page, *m_form).field);
    QVERIFY(settle());
    const Probe back = probe(page, *m_form);
    QVERIFY(back.field);
    if (m_form->typedCaption.isEmpty())
        QCOMPARE(back.text, typed.text);
    else
        QCOMPARE(digits(back.text), digits(typed.text));
}

void TstVoucherFlow::openNewSwitchIsFollowed_data()
{
    QTest::addColumn<int>("form");
    QTest::addColumn<bool>("openNew");
    for (qsizetype i = 0; i < voucher_forms::all().size(); ++i) {
        for (const bool on : {true, false})
            QTest::addRow("%s, %s", formAt(int(i)).name, on ? "on" : "off") << int(i) << on;
    }
}

// On: a save makes way for a new, empty voucher. Off: the saved voucher stays, read-only.
void TstVoucherFlow::openNewSwitchIsFollowed()
{
    QFETCH(bool, openNew);
    if (m_form->openNewSwitch.isEmpty())
        QSKIP("the form has no open-new-after-save switch");
    QWidget *page = openFilled(openNew);
    QVERIFY(page);
    QVERIFY(saveAndWait(page));
    const Probe after = probe(page, *m_form);
    QVERIFY(after.field);
    if (openNew) {
        QVERIFY2(after.text.isEmpty() && after.editable,
                 qPrintable(QStringLiteral("no new voucher: shows '%1', %2")
                                .arg(after.text, after.editable ? QStringLiteral("editable") : QStringLiteral("locked"))));
    } else {
        QVERIFY2(!after.editable, "the saved voucher stays editable");
        QVERIFY2(!after.text.isEmpty(), "the saved voucher is not shown");
    }
}

// Print pressed again while the first print runs sends nothing more.
void TstVoucherFlow::twoPrintPressesPrintOnce()
{
    if (m_form->printMethod.isEmpty())
        QSKIP("the form has no Print");
    QWidget *page = openFilled(std::nullopt, false);
    QVERIFY(page);
    QVERIFY(loadSaved(page));
    QVERIFY2(offers(page, Action::print), "no Print on the loaded voucher");
    const QString path = m_form->printPath.arg(kSaved);
    FakeHold held = server().hold(m_form->printMethod, path);
    QVERIFY(press(page, Action::print));
    QTRY_COMPARE(held.caught(), 1);
    press(page, Action::print);
    QVERIFY(window.app().requestBarrier());
    QCOMPARE(server().count(m_form->printMethod, path), 1);
    held.release();
    QVERIFY(settle());
    QCOMPARE(server().count(m_form->printMethod, path), 1);
}

// The server's print page carries scripts: the copy the desktop is handed runs none.
void TstVoucherFlow::printedPageRunsNothing()
{
    if (m_form->printMethod.isEmpty())
        QSKIP("the form has no Print");
    answer(m_form->printMethod, m_form->printPath.arg(kSaved),
           FakeReply::raw(print_page::kScripted, 200, "text/html"));
    QWidget *page = openFilled(std::nullopt, false);
    QVERIFY(page);
    QVERIFY(loadSaved(page));
    const QList<FakeShareSheet::Call> &shared = window.app().plugins.shareSheet->calls;
    const qsizetype before = shared.size();
    QVERIFY(press(page, Action::print));
    QTRY_COMPARE(shared.size(), before + 1);
    const QStringList faults = print_page::faults(shared.last().paths.value(0));
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral(", "))));
}

// Save and Delete dimmed by the user's level: their keys send nothing either.
void TstVoucherFlow::dimmedSaveAndDeleteSendNothing()
{
    PermissionGate::setLevelLookup([](const QString &, const QString &action) {
        static const QStringList writing{QStringLiteral("create"), QStringLiteral("update"), QStringLiteral("delete")};
        return writing.contains(action) ? 1 : 0;
    });
    QWidget *page = openFilled();
    QVERIFY(page);
    QStringList faults;
    QAbstractButton *save = actionButton(page, Action::save);
    QVERIFY(save);
    if (!dimmed(save))
        faults << QStringLiteral("Save is not dimmed");
    save->setFocus();
    QTest::keySequence(save, FrameShortcuts::keyOf(Action::save));
    QVERIFY(settle());
    if (creates() > 0)
        faults << QStringLiteral("Ctrl+S created");

    QVERIFY(loadSaved(page));
    QAbstractButton *remove = actionButton(page, Action::remove);
    if (!remove) {
        faults << QStringLiteral("no Delete on the loaded voucher");
    } else {
        if (!dimmed(remove))
            faults << QStringLiteral("Delete is not dimmed");
        remove->setFocus();
        QTest::keySequence(remove, FrameShortcuts::keyOf(Action::remove));
        QVERIFY(eventBarrier());
        if (QDialog *asked = voucher_forms::shownTopLevel<QDialog>()) {
            faults << QStringLiteral("the Delete key asked to delete");
            if (auto *confirm = qobject_cast<ConfirmDialog *>(asked))
                QTest::mouseClick(confirm->confirmButton(), Qt::LeftButton);
            else
                asked->reject();
        }
        QVERIFY(settle());
    }
    QTest::keySequence(page, FrameShortcuts::keyOf(Action::save));
    QVERIFY(settle());
    const QStringList sent = writes("POST") + writes("PUT") + writes("DELETE");
    if (!sent.isEmpty())
        faults << QStringLiteral("sent %1").arg(sent.join(QStringLiteral(", ")));
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
}

// A number the server does not know: its message shows in the form's banner
// (no Retry: that reloads the lookups), the box keeps no number that is not
// on screen, and Save sends nothing for it.
void TstVoucherFlow::unknownNumberShowsTheServersMessage()
{
    QWidget *page = openFilled(std::nullopt, false);
    QVERIFY(page);
    auto *shell = page->findChild<OpsFormShell *>();
    QVERIFY(shell);
    SystemErrorBanner *banner = shell->errorBanner();
    QLineEdit *number = numberBox(page);
    QVERIFY(number);
    QCOMPARE(banner->message(), QString());

    QVERIFY(loadNumber(page, kUnknown));
    QStringList faults;
    if (banner->message() != kUnknownMessage || !banner->isVisible())
        faults << QStringLiteral("the banner says '%1'").arg(banner->message());
    if (banner->retryButton()->isVisibleTo(banner))
        faults << QStringLiteral("the banner offers Retry");
    if (!number->text().isEmpty())
        faults << QStringLiteral("the box keeps '%1'").arg(number->text());
    press(page, Action::save);
    QVERIFY(settle());
    const QStringList sent = writes("POST") + writes("PUT");
    if (!sent.isEmpty())
        faults << QStringLiteral("Save sent %1").arg(sent.join(QStringLiteral(", ")));

    // A voucher on screen stays named in the box when another number fails.
    QVERIFY(loadSaved(page));
    if (!banner->message().isEmpty())
        faults << QStringLiteral("the loaded voucher keeps the banner '%1'").arg(banner->message());
    QVERIFY(loadNumber(page, kUnknown));
    if (number->text() != QString::number(kSaved))
        faults << QStringLiteral("over a loaded voucher the box reads '%1'").arg(number->text());
    if (banner->message() != kUnknownMessage)
        faults << QStringLiteral("over a loaded voucher the banner says '%1'").arg(banner->message());
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
}

// A loaded voucher is read-only until Edit: Save is shown but takes no press,
// and its key sends nothing; Edit offers it again. Bank to bank is never
// read-only, and a transfer request saves without Edit: both keep Save.
void TstVoucherFlow::readOnlyVoucherOffersNoSave()
{
    QWidget *page = openFilled(std::nullopt, false);
    QVERIFY(page);
    QVERIFY2(offers(page, Action::save), "a new voucher offers no Save");
    QVERIFY(loadSaved(page));
    QAbstractButton *save = actionButton(page, Action::save);
    if (m_form->route == BanksRoutes::bankInter || m_form->route == BanksRoutes::bankTransferRequest) {
        QVERIFY2(save && save->isEnabled(), "the form lost its Save");
        return;
    }
    QVERIFY2(save, "Save is hidden: it stays in its place, disabled");
    QVERIFY2(!save->isEnabled(), "Save is offered on the read-only voucher");
    QTest::keySequence(page, FrameShortcuts::keyOf(Action::save));
    QVERIFY(settle());
    QCOMPARE(writes("POST") + writes("PUT"), QStringList());
    QVERIFY2(press(page, Action::edit), "no Edit on the read-only voucher");
    QVERIFY(settle());
    QTRY_VERIFY2(offers(page, Action::save), "Edit did not give Save back");
}

// Every text of a loaded, read-only voucher (captions, values, chips,
// figures) keeps the contrast a reader needs on its ground, read from the
// window's pixels.
void TstVoucherFlow::readOnlyVoucherIsReadable()
{
    // In the theme the program runs with.
    const QPalette palette = QApplication::palette();
    const QFont font = QApplication::font();
    const auto plain = qScopeGuard([palette, font] {
        qApp->setStyleSheet(QString());
        QApplication::setPalette(palette);
        QApplication::setFont(font);
    });
    AppThemes::appTheme(QLocale(QStringLiteral("en"))).applyTo(*qApp);
    QWidget *page = openFilled(std::nullopt, false);
    QVERIFY(page);
    QVERIFY(loadSaved(page));
    QVERIFY(eventBarrier());
    QStringList faults;
    int read = 0;
    for (QWidget *w : page->findChildren<QWidget *>()) {
        const bool chip = w->property("kitChip").toBool();
        const bool text = qobject_cast<QLabel *>(w) || qobject_cast<QLineEdit *>(w) || chip;
        // Read where at least a whole line of it is in view.
        if (!text || !w->isVisibleTo(page) || w->visibleRegion().boundingRect().height() < w->fontMetrics().height())
            continue;
        const QString shown = rendered_contrast::shownText(w).trimmed();
        if (shown.isEmpty() || shown.startsWith(u'<'))
            continue;
        // A chip's and a field's frame are no text.
        const int inset = chip || qobject_cast<QLineEdit *>(w) ? 4 : 0;
        const rendered_contrast::Reading reading = rendered_contrast::read(w, inset);
        ++read;
        const double minimum = rendered_contrast::minimumFor(w);
        if (reading.ratio < minimum)
            faults << QStringLiteral("\"%1\" (%2%3) %4 on %5: %6:1")
                          .arg(shown.left(30), QString::fromLatin1(w->metaObject()->className()),
                               w->isEnabled() ? QString() : QStringLiteral(", disabled"), reading.text.name(),
                               reading.ground.name())
                          .arg(reading.ratio, 0, 'f', 2);
    }
    QVERIFY2(read > 5, "too little text read");
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
}

// A screen reader hears every field, select and drop-down of the form by its
// caption, a required one's mark included, never by its value.
void TstVoucherFlow::fieldsAreNamedByTheirCaptions()
{
    QWidget *page = openFilled(std::nullopt, false);
    QVERIFY(page);
    QVERIFY(loadSaved(page));
    QStringList faults;
    int named = 0;
    const auto check = [&](QWidget *field, QLabel *caption, QWidget *editor) {
        if (!caption || !editor || !field->isVisibleTo(page) || !caption->isVisibleTo(page)
            || caption->text().isEmpty())
            return;
        ++named;
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(editor);
        const QString name = accessible ? accessible->text(QAccessible::Name) : QString();
        if (name != caption->text())
            faults << QStringLiteral("\"%1\" is named \"%2\"").arg(caption->text(), name);
    };
    for (SystemTextField *field : page->findChildren<SystemTextField *>())
        check(field, field->label(), field->editor());
    for (SystemSearchSelect *select : page->findChildren<SystemSearchSelect *>())
        check(select, select->caption(), select->box());
    for (SystemDropdown *dropdown : page->findChildren<SystemDropdown *>())
        check(dropdown, dropdown->label(), dropdown->comboBox());
    QVERIFY2(named > 0, "no captioned field found");
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
}

// A save with open-new on brings a new voucher scrolled to its top: the
// form's first field is in view, whatever was scrolled to before the save.
void TstVoucherFlow::newVoucherAfterSaveShowsItsTop()
{
    if (m_form->openNewSwitch.isEmpty())
        QSKIP("the form has no open-new-after-save switch");
    const QSize size = window.root().size();
    const auto restore = qScopeGuard([this, size] { window.root().resize(size); });
    // Low enough for every form to scroll.
    window.root().resize(1024, 480);
    QWidget *page = openFilled(true);
    QVERIFY(page);
    auto *shell = page->findChild<OpsFormShell *>();
    QVERIFY(shell && shell->scrollArea());
    QScrollArea *area = shell->scrollArea();
    QScrollBar *bar = area->verticalScrollBar();
    QTRY_VERIFY2(bar->maximum() > 0, "the form does not scroll");
    bar->setValue(bar->maximum());
    QVERIFY(saveAndWait(page));
    QVERIFY(eventBarrier());
    // The first field the tab order reaches inside the scrolled form.
    QWidget *first = nullptr;
    for (QWidget *w = area->widget()->nextInFocusChain(); w && w != area->widget(); w = w->nextInFocusChain()) {
        if (area->widget()->isAncestorOf(w) && w->isVisibleTo(area->widget()) && w->isEnabled()
            && w->focusPolicy() & Qt::TabFocus
            && (qobject_cast<QLineEdit *>(w) || qobject_cast<QComboBox *>(w) || w->property("kitField").isValid())) {
            first = w;
            break;
        }
    }
    QVERIFY(first);
    QTRY_COMPARE(bar->value(), bar->minimum());
    const QRect shown(first->mapTo(area->viewport(), QPoint(0, 0)), first->size());
    QVERIFY2(area->viewport()->rect().contains(shown),
             qPrintable(QStringLiteral("first field at %1,%2 outside the view")
                            .arg(shown.top())
                            .arg(shown.bottom())));
}

QTEST_MAIN(TstVoucherFlow)
#include "tst_voucher_flow.moc"
