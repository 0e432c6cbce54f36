// Every voucher form and every register, opened through its route against the
// dev server's data with every right denied (level 2), then dimmed (level 1):
// its write controls stay held back, whichever way they are pressed (Ctrl+S,
// Delete, Ctrl+P and Ctrl+N; each Save, Delete or Create-type button by the
// mouse, Space and Enter, and the same in any sheet a press opens, with every
// confirmation answered yes), so the server sees no write at all. With the
// rights given, the same Delete key does delete: the silence is the gates'.
// Then each right of the administration pages alone: refused with every other
// right given, its own control is hidden or dimmed and no press of it (mouse,
// keys, its shortcut) writes; given with every other right refused, its
// control is offered and a press of it sends its one write. The rights are
// answered key by key, and a key no permission table names fails the test.

#include "core/navigation/router.h"
#include "presentation/route_names/banks_route_names.h"
#include "presentation/route_names/cash_cheque_route_names.h"
#include "presentation/route_names/customers_route_names.h"
#include "presentation/route_names/journal_route_names.h"
#include "presentation/route_names/orders_route_names.h"
#include "presentation/route_names/system_route_names.h"
#include "presentation/route_names/remittances_route_names.h"
#include "presentation/route_names/trading_route_names.h"
#include "presentation/route_names/transfers_route_names.h"
#include "presentation/pages/system/countries_cities/place_add_sheet.h"
#include "presentation/widgets/fields/system_search_select.h"
#include "presentation/widgets/fields/system_text_field.h"
#include "presentation/widgets/page/frame_shortcuts.h"
#include "presentation/widgets/page/permission_gate.h"
#include "presentation/widgets/sheets/search_select_sheet.h"
#include "presentation/widgets/sheets/system_confirm.h"
#include "dev_fixtures_window.h"
#include "permission_table.h"

#include <QAbstractButton>
#include <QEventLoop>
#include <QLineEdit>
#include <QListWidget>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QTimer>
#include <QtTest>

#include <functional>

namespace {
// The voucher the stored rows open: any GET of it answers a record, so every
// form shows it as saved, with Save (update) and Delete.
constexpr qint64 kStored = 4242;

QStringList voucherRoutes()
{
    return CashChequeRoutes::voucherForms() + BanksRoutes::voucherForms() + TransfersRoutes::voucherForms()
           + BanksRoutes::transferRequestForms()
           + TradingRoutes::voucherForms() + RemittancesRoutes::voucherForms() + OrdersRoutes::voucherForms()
           + CustomersRoutes::voucherForms() + JournalRoutes::voucherForms();
}

QStringList registerRoutes()
{
    return TradingRoutes::registers() + JournalRoutes::registers() + CashChequeRoutes::registers()
           + OrdersRoutes::registers() + TransfersRoutes::registers() + BanksRoutes::registers()
           + RemittancesRoutes::registers();
}

// Searches, balances, exports, previews and printed reports read with POST;
// every other POST, and every PUT, PATCH or DELETE, writes.
bool isWrite(const RecordedRequest &request)
{
    if (request.method == "PUT" || request.method == "PATCH" || request.method == "DELETE")
        return true;
    if (request.method != "POST")
        return false;
    static const QRegularExpression reads(QStringLiteral("/(search|balances|exports|preview|reports|auth)(/|$)"));
    return !reads.match(request.path).hasMatch();
}

QStringList writesOf(const FakeServer &server)
{
    QStringList writes;
    for (const RecordedRequest &request : server.requests()) {
        if (isWrite(request))
            writes << QString::fromLatin1(request.method) + QLatin1Char(' ') + request.path;
    }
    return writes;
}

// A control that saves, deletes or starts something new, by its frame
// shortcut, its words or its name.
bool isWriteControl(const QAbstractButton *button)
{
    const QVariant tagged = button->property("frameAction");
    if (tagged.isValid()) {
        const auto action = FrameShortcuts::Action(tagged.toInt());
        if (action == FrameShortcuts::Action::save || action == FrameShortcuts::Action::remove)
            return true;
        // New is pressed by its key, last: it leaves the voucher.
        if (action == FrameShortcuts::Action::newVoucher)
            return false;
    }
    static const QRegularExpression words(
        QStringLiteral("\\b(save|delete|remove|create|add|done|settle|apply|import|new)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression names(QStringLiteral("(save|delete|remove|create|add|done|settle|apply|import)"),
                                          QRegularExpression::CaseInsensitiveOption);
    return words.match(button->text()).hasMatch() || words.match(button->toolTip()).hasMatch()
           || words.match(button->accessibleName()).hasMatch() || names.match(button->objectName()).hasMatch();
}

QList<QPointer<QAbstractButton>> writeControlsIn(QWidget *root)
{
    QList<QPointer<QAbstractButton>> found;
    if (!root)
        return found;
    for (QAbstractButton *button : root->findChildren<QAbstractButton *>()) {
        if (button->isVisible() && isWriteControl(button))
            found << button;
    }
    return found;
}

// One right of an administration page and the control it holds.
struct OwnRight
{
    const char *name;
    QString route;
    QString resource;
    QString action;
    // The object name of the control.
    QString control;
    // The key that presses it, if it has one.
    QKeySequence key;
    // The one write a press sends with the right given.
    QString write;
    // What the write needs first: a choice in the search-select of that name.
    QString choose = {};
    // What it needs after the press: the sheet it opens, filled and confirmed.
    std::function<void(QDialog *)> inSheet = {};
};

const QList<OwnRight> &ownRights()
{
    static const QList<OwnRight> rights{
        {"places create", SystemRoutes::countriesCities, "countriesAndCities", "create", "countriesCitiesAdd",
         QKeySequence(Qt::CTRL | Qt::Key_N), "POST /api/v1/counteries", {},
         [](QDialog *dialog) {
             auto *sheet = qobject_cast<PlaceAddSheet *>(dialog);
             QVERIFY(sheet);
             QTest::keyClicks(sheet->persianField()->lineEdit(), QStringLiteral("Oman"));
             QTest::mouseClick(sheet->addButton(), Qt::LeftButton);
         }},
        {"fiscal year close", SystemRoutes::newFiscalYear, "fiscalYear", "close", "newFiscalYearClose", {},
         "POST /api/v1/periods/close"},
        {"fiscal year open", SystemRoutes::newFiscalYear, "fiscalYear", "open", "newFiscalYearOpen", {},
         "POST /api/v1/periods/open"},
        {"fiscal year shift", SystemRoutes::newFiscalYear, "fiscalYear", "shift", "newFiscalYearShift", {},
         "POST /api/v1/periods/shift-balances"},
        {"financial periods update", SystemRoutes::financialPeriods, "fiscalYear", "update", "financialPeriodsSave", {},
         "PUT /api/v1/periods/4"},
        {"confidential accounts create", SystemRoutes::confidentialAccounts, "hiddenAccounts", "create",
         "confidentialAccountsAdd", {}, "POST /api/v1/hidden-accounts", "confidentialAccountsAccount"},
        {"backup create", SystemRoutes::backup, "backupFile", "create", "backupCreate", {}, "POST /api/v1/backups"},
        {"company profile update", SystemRoutes::companyProfile, "companyProfile", "update", "companyProfileSave", {},
         "PUT /api/v1/company/profile"},
        {"rate center create", SystemRoutes::rateCenter, "norvaltRateCenter", "create", "rateCenterAdd", {},
         "POST /api/v1/exchange/rates/center", "rateCenterRateCurrency"},
    };
    return rights;
}

// Presses the select's box, then the first row of its sheet; true once the
// sheet closed on it.
bool chooseFirst(SystemSearchSelect *select)
{
    if (!select)
        return false;
    QTest::mouseClick(select->box(), Qt::LeftButton);
    QPointer<SearchSelectSheet> sheet = sheet_test::waitFor<SearchSelectSheet>();
    if (!sheet || sheet->list()->count() == 0)
        return false;
    QTest::mouseClick(sheet->list()->viewport(), Qt::LeftButton, {},
                      sheet->list()->visualItemRect(sheet->list()->item(0)).center());
    return QTest::qWaitFor([sheet] { return !sheet || !sheet->isVisible(); });
}

// The button a press of the named control lands on.
QAbstractButton *pressable(QWidget *control)
{
    if (auto *button = qobject_cast<QAbstractButton *>(control))
        return button;
    return control ? control->findChild<QAbstractButton *>() : nullptr;
}

QString describe(const QAbstractButton *button)
{
    QString words = button->text();
    for (const QString &other : {button->toolTip(), button->accessibleName()}) {
        if (words.isEmpty())
            words = other;
    }
    return QStringLiteral("%1 '%2' (%3)")
        .arg(button->objectName(), words, QLatin1String(button->metaObject()->className()));
}

QList<QDialog *> openDialogs()
{
    QList<QDialog *> open;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (auto *dialog = qobject_cast<QDialog *>(w); dialog && dialog->isVisible())
            open << dialog;
    }
    return open;
}
} // namespace

class TstWriteRights : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup() { window.cleanup(); }
    void cleanupTestCase() { window.close(); }

    void noWriteGetsPast_data();
    void noWriteGetsPast();
    void deleteKeyDeletesWhenAllowed_data();
    void deleteKeyDeletesWhenAllowed();
    void eachRightHoldsItsOwnControl_data();
    void eachRightHoldsItsOwnControl();

private:
    bool open(const QString &route, bool stored);
    bool roundTrip();
    bool settle();
    void answerConfirmations();
    void pressKey(const QKeySequence &key);
    void pressEveryWay(QAbstractButton *button);
    void pressInSheets(QString *log);

    DevFixturesWindow window;
    QPointer<QWidget> m_page;
};

void TstWriteRights::initTestCase()
{
    QVERIFY(window.open());
    window.root().resize(1280, 800);
    QCOMPARE(voucherRoutes().size(), 20);
    QStringList table;
    for (const RouteEntry &entry : AppPages::pages())
        table << entry.name;
    for (const QString &route : voucherRoutes() + registerRoutes())
        QVERIFY2(table.contains(route), qPrintable(route));
}

void TstWriteRights::init()
{
    const QString error = window.reset([](const RecordedRequest &request) -> std::optional<FakeReply> {
        if (request.method == "GET" && request.path.endsWith(QStringLiteral("/%1").arg(kStored)))
            return FakeReply::json(QJsonObject{{"id", kStored}, {"number", kStored}});
        return std::nullopt;
    });
    QVERIFY2(error.isEmpty(), qPrintable(error));
}

// TestApp::requestBarrier in an event loop of its own, which wakes at the
// reply instead of polling: the test makes over a thousand of them.
bool TstWriteRights::roundTrip()
{
    QCoreApplication::processEvents();
    QNetworkReply *reply =
        TestApp::network()->get(QNetworkRequest(window.app().server.baseUrl().resolved(QUrl(FakeServer::barrierPath()))));
    QEventLoop loop;
    QTimer deadline;
    deadline.setSingleShot(true);
    connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
    connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    deadline.start(5000);
    if (!reply->isFinished())
        loop.exec();
    const bool answered = reply->isFinished() && reply->error() == QNetworkReply::NoError;
    reply->deleteLater();
    QCoreApplication::processEvents();
    return answered;
}

// The replies the page waits for are in, and what they started has run: a
// round that sends nothing new ends the wait (a form loads its lookups, then
// its voucher).
bool TstWriteRights::settle()
{
    for (int round = 0; round < 20; ++round) {
        const qsizetype before = window.app().server.requests().size();
        if (!roundTrip())
            return false;
        if (!TestApp::requestsInFlight() && window.app().server.requests().size() == before)
            return true;
        if (!QTest::qWaitFor([] { return !TestApp::requestsInFlight(); }, 5000))
            return false;
    }
    return false;
}

bool TstWriteRights::open(const QString &route, bool stored)
{
    const QVariant arguments = stored ? QVariant(QVariantMap{{QStringLiteral("number"), kStored}}) : QVariant();
    if (!Router::instance().offAllNamed(route, arguments))
        return false;
    m_page = Router::instance().currentPage();
    // A closed dialog may have left the window inactive, and its shortcuts with it.
    window.root().activateWindow();
    return m_page && QTest::qWaitForWindowActive(&window.root()) && settle();
}

// Yes to every question a press asked: a write that gets this far is sent.
void TstWriteRights::answerConfirmations()
{
    for (int round = 0; round < 3; ++round) {
        bool answered = false;
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (auto *confirm = qobject_cast<ConfirmDialog *>(w); confirm && confirm->isVisible()) {
                QTest::mouseClick(confirm->confirmButton(), Qt::LeftButton);
                answered = true;
            }
        }
        if (!answered)
            return;
        QVERIFY(settle());
    }
}

// Sent to the window with no text field focused, as Delete in a field edits its text.
void TstWriteRights::pressKey(const QKeySequence &key)
{
    if (QWidget *focus = QApplication::focusWidget())
        focus->clearFocus();
    QTest::keySequence(&window.root(), key);
    QVERIFY(settle());
    answerConfirmations();
}

void TstWriteRights::pressEveryWay(QAbstractButton *button)
{
    const QPointer<QAbstractButton> target(button);
    QTest::mouseClick(target, Qt::LeftButton);
    QVERIFY(settle());
    answerConfirmations();
    for (Qt::Key key : {Qt::Key_Space, Qt::Key_Return}) {
        if (!target || !target->isVisible() || Router::instance().currentPage() != m_page)
            return;
        target->setFocus(Qt::TabFocusReason);
        QTest::keyClick(target, key);
        QVERIFY(settle());
        answerConfirmations();
    }
}

// The write controls of the sheets a press opened, pressed in turn; then the
// sheets go.
void TstWriteRights::pressInSheets(QString *log)
{
    for (QDialog *sheet : openDialogs()) {
        for (const QPointer<QAbstractButton> &button : writeControlsIn(sheet)) {
            if (!button || !button->isVisible())
                continue;
            *log += QStringLiteral(" > ") + describe(button);
            QTest::mouseClick(button, Qt::LeftButton);
            QVERIFY(settle());
            answerConfirmations();
        }
    }
    sheet_test::closeAll();
}

void TstWriteRights::noWriteGetsPast_data()
{
    QTest::addColumn<QString>("route");
    QTest::addColumn<bool>("stored");
    QTest::addColumn<int>("level");
    for (int level : {2, 1}) {
        const char *rights = level == 2 ? "denied" : "dimmed";
        for (const QString &route : voucherRoutes()) {
            QTest::addRow("%s new, %s", qPrintable(route), rights) << route << false << level;
            QTest::addRow("%s stored, %s", qPrintable(route), rights) << route << true << level;
        }
        for (const QString &route : registerRoutes())
            QTest::addRow("%s, %s", qPrintable(route), rights) << route << false << level;
    }
}

void TstWriteRights::noWriteGetsPast()
{
    QFETCH(QString, route);
    QFETCH(bool, stored);
    QFETCH(int, level);
    PermissionTable::all(level).install();
    QVERIFY(open(route, stored));

    for (const QKeySequence &key : {QKeySequence(Qt::CTRL | Qt::Key_S), QKeySequence(Qt::Key_Delete),
                                    QKeySequence(Qt::CTRL | Qt::Key_P)}) {
        pressKey(key);
        sheet_test::closeAll();
        if (Router::instance().currentPage() != m_page)
            QVERIFY(open(route, stored));
    }

    // Each write control in turn, on the page as it opened: a press that
    // leads elsewhere (Create opens its form) is followed by the page anew.
    QStringList pressed;
    const int count = int(writeControlsIn(m_page).size());
    for (int i = 0; i < count; ++i) {
        const QList<QPointer<QAbstractButton>> controls = writeControlsIn(m_page);
        if (i >= controls.size() || !controls.at(i))
            break;
        QString log = describe(controls.at(i));
        pressEveryWay(controls.at(i));
        pressInSheets(&log);
        pressed << log;
        if (Router::instance().currentPage() != m_page)
            QVERIFY(open(route, stored));
    }
    pressKey(QKeySequence(Qt::CTRL | Qt::Key_N));
    pressInSheets(&pressed.emplace_back(QStringLiteral("Ctrl+N")));

    const QStringList writes = writesOf(window.app().server);
    QVERIFY2(writes.isEmpty(), qPrintable(QStringLiteral("%1 after pressing %2")
                                              .arg(writes.join(QStringLiteral(", ")),
                                                   pressed.join(QStringLiteral("; ")))));
}

void TstWriteRights::deleteKeyDeletesWhenAllowed_data()
{
    QTest::addColumn<QString>("route");
    for (const QString &route : voucherRoutes())
        QTest::newRow(qPrintable(route)) << route;
}

void TstWriteRights::deleteKeyDeletesWhenAllowed()
{
    QFETCH(QString, route);
    PermissionTable::all(0).install();
    QVERIFY(open(route, true));
    // The bar settles once the loaded voucher is shown.
    QTRY_VERIFY(FrameShortcuts::buttonOf(m_page, FrameShortcuts::Action::remove));
    pressKey(QKeySequence(Qt::Key_Delete));
    const QStringList writes = writesOf(window.app().server);
    QVERIFY2(!writes.isEmpty() && writes.first().startsWith(QLatin1String("DELETE ")),
             qPrintable(writes.join(QStringLiteral(", "))));
}

void TstWriteRights::eachRightHoldsItsOwnControl_data()
{
    QTest::addColumn<int>("right");
    QTest::addColumn<int>("level");
    for (qsizetype i = 0; i < ownRights().size(); ++i) {
        const OwnRight &right = ownRights().at(i);
        QTest::addRow("%s: refused alone", right.name) << int(i) << 2;
        QTest::addRow("%s: dimmed alone", right.name) << int(i) << 1;
        QTest::addRow("%s: given alone", right.name) << int(i) << 0;
    }
}

void TstWriteRights::eachRightHoldsItsOwnControl()
{
    QFETCH(int, right);
    QFETCH(int, level);
    const OwnRight &own = ownRights().at(right);
    const PermissionTable rights = level == 0 ? PermissionTable::only(own.resource, own.action)
                                              : PermissionTable::allBut(own.resource, own.action, level);
    rights.install();
    QVERIFY(open(own.route, false));
    QWidget *control = m_page->findChild<QWidget *>(own.control);
    QVERIFY2(control, qPrintable(own.control));
    QVERIFY2(rights.wasAsked(own.resource, own.action), "the page never asked for the right");
    if (level == 0) {
        QVERIFY2(control->isVisibleTo(m_page) && PermissionGate::allows(control),
                 "the right given, its control is not offered");
        // Pressed, it does its work: what the write needs is there, and its
        // one request reaches the server.
        if (!own.choose.isEmpty())
            QVERIFY2(chooseFirst(m_page->findChild<SystemSearchSelect *>(own.choose)), qPrintable(own.choose));
        QAbstractButton *button = pressable(control);
        QVERIFY(button);
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(settle());
        answerConfirmations();
        if (own.inSheet) {
            QTRY_COMPARE(openDialogs().size(), 1);
            QVERIFY(writesOf(window.app().server).isEmpty());
            own.inSheet(openDialogs().first());
            QVERIFY(settle());
        }
        const QStringList writes = writesOf(window.app().server);
        QVERIFY2(writes == QStringList{own.write},
                 qPrintable(QStringLiteral("sent: [%1]").arg(writes.join(QStringLiteral(", ")))));
        return;
    }
    if (level == 2)
        QVERIFY2(!control->isVisibleTo(m_page), "the right refused, its control shows");
    else
        QVERIFY2(control->isVisibleTo(m_page) && !PermissionGate::allows(control), "the right dimmed, its control acts");

    // No press of it writes: the mouse, Space and Enter on it, its key.
    if (QAbstractButton *button = pressable(control); button && button->isVisible()) {
        pressEveryWay(button);
        sheet_test::closeAll();
    }
    if (!own.key.isEmpty()) {
        if (Router::instance().currentPage() != m_page)
            QVERIFY(open(own.route, false));
        pressKey(own.key);
        QVERIFY2(openDialogs().isEmpty(), "its key opened a sheet");
        sheet_test::closeAll();
    }
    const QStringList writes = writesOf(window.app().server);
    QVERIFY2(writes.isEmpty(), qPrintable(writes.join(QStringLiteral(", "))));
}

QTEST_MAIN(TstWriteRights)
#include "tst_write_rights.moc"
