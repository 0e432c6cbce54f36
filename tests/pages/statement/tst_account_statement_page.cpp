// The account statement page with real widgets against the fake server: the
// account prompt and the filter panel, the empty texts, the search field,
// selecting lines by holding them or by Ctrl+click, the marking bar, the
// export menu, the day headers, and each chip and key pressed once by what it
// sends or opens.

#include "core/navigation/controller_registry.h"
#include "core/navigation/router.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/statement/account_statement/account_statement_controller.h"
#include "presentation/pages/statement/account_statement/account_statement_page.h"
#include "presentation/pages/accounts/accounts_routes.h"
#include "presentation/pages/cash_cheque/cash_cheque_routes.h"
#include "presentation/pages/debtors/debtors_routes.h"
#include "presentation/pages/statement/statement_routes.h"
#include "presentation/shared/banks/banks_account_balance_rail.h"
#include "presentation/shared/banks/banks_associated_page.h"
#include "presentation/shared/fields/page_action_bar.h"
#include "presentation/shared/fields/action_chip.h"
#include "presentation/shared/fields/filter_toolbar.h"
#include "presentation/shared/fields/show_button.h"
#include "presentation/shared/fields/lookup_select.h"
#include "presentation/shared/register/register_frame.h"
#include "presentation/widgets/list/record_list_area.h"
#include "presentation/widgets/list/record_table_model.h"
#include "presentation/widgets/overlays/snack_bar_host.h"
#include "presentation/widgets/page/permission_gate.h"
#include "presentation/widgets/sheets/bottom_sheet.h"
#include "presentation/widgets/sheets/system_confirm.h"
#include "presentation/widgets/sheets/titled_sheet.h"
#include "presentation/widgets/server_text.h"
#include "presentation/widgets/utils.h"
#include "sheet_test_helpers.h"
#include "test_app.h"

#include <QAbstractButton>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QListView>
#include <QMenu>
#include <QTimer>
#include <QSignalSpy>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>
#include <QtTest>

namespace {
// Stubs and assertions both pass this path through api(), so they address the same endpoint.
const QString kSearch = QStringLiteral("/trans/search");

// Builds one statement line for the fake search reply. The extra fields carry what a test needs,
// such as a description or amounts, and nothing else is filled in.
QJsonObject line(qint64 id, const QString &date, QJsonObject extra = {})
{
    // QJsonObject::insert replaces an existing key, so an id, date or time given in extra loses to
    // the fixed values set here.
    extra.insert("id", id);
    extra.insert("date", date);
    extra.insert("time", "09:00");
    return extra;
}
} // namespace

class TstAccountStatementPage : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // A default-constructed QLocale takes the default at the moment it is created, so this
        // comes before the app and any widget exist. Number texts then do not depend on the
        // machine.
        QLocale::setDefault(QLocale(QStringLiteral("en_US")));
        m_app = std::make_unique<TestApp>();
        // The layout is owned by m_root through its parent argument.
        new QVBoxLayout(&m_root);
        // Narrow: the lines show as cards.
        m_root.resize(800, 900);
        m_root.show();
        // The host has to be in place before init runs, because init connects a spy to
        // SnackBarHost::instance().
        Utils::installSnackBarHost(&m_root);
        // The pages the statement opens, as bare pages.
        QList<RouteEntry> routes = StatementRoutes::entries();
        // The tests look only at the router's current route and arguments for these names, so an
        // empty widget is enough as the page.
        for (const QString &name : {CashChequeRoutes::checksReceived, CashChequeRoutes::checksIssued,
                                    DebtorsRoutes::accountBalance, AccountsRoutes::createLiquidity,
                                    AccountsRoutes::accountDetails})
            routes << RouteEntry{name, [] { return new QWidget; }};
        Router::instance().setRoutes(routes);
        Router::instance().attach(&m_root);
    }
    // The reset comes first and the routes are laid after it, so every test starts from the same
    // replies. A test that needs another reply sets the same method and path again before the page
    // asks for it.
    void init()
    {
        m_app->server.reset();
        m_app->signIn();
        Utils::resetForTest();
        // An empty lookup replaces the one chequeShortcutsFollowTheirKey installs. Left in place,
        // its last row would keep level 2 on the cheque chips, and the later tests that click them
        // would find them hidden.
        PermissionGate::setLevelLookup({});
        FakeServer &s = m_app->server;
        // The two accounts differ on purpose: 7 has its name in detailName and carries ledger 21,
        // while 8 has its name in name and no ledger. The rail test needs both spellings of the
        // name, and the two Details rows need both ledger cases.
        s.setRoute("GET", api("/ac-tables"),
                   FakeReply::json(QJsonArray{QJsonObject{{"id", 7}, {"detailName", "Cash"}, {"lagerId", 21}},
                                              QJsonObject{{"id", 8}, {"name", "Karim"}}}));
        s.setRoute("GET", api("/currencies"), FakeReply::json(QJsonArray{}));
        s.setRoute("GET", api("/reports/account-balance*"), FakeReply::json(QJsonArray{}));
        s.setRoute("POST", api(kSearch),
                   FakeReply::json(QJsonArray{line(1, "2024-03-01", {{"description", "rent"}}),
                                              line(2, "2024-03-01", {{"description", "fee"}}),
                                              line(3, "2024-03-02", {{"description", "rent"}})}));
        // A new spy for each test keeps messages of an earlier test from satisfying a snacks()
        // check.
        m_snacks = std::make_unique<QSignalSpy>(SnackBarHost::instance(), &SnackBarHost::shown);
    }
    // Sheets are closed before the router drops its pages, since a sheet may still lie over the
    // page that opened it.
    void cleanup()
    {
        sheet_test::closeAll();
        Router::instance().clear();
    }
    // Ends TestApp while m_root still exists. Left to member order, it would be destroyed after
    // the window.
    void cleanupTestCase() { m_app.reset(); }

    void promptChoiceLoadsAtOnce();
    void panelChoiceWaitsForShow();
    void emptyTexts_data();
    void emptyTexts();
    void searchFieldFiltersAndClosesEmpty();
    void ctrlClickSelectsAndSwapsBars();
    void holdingALineSelectsIt();
    void dayHeaderFoldsAndTicks();
    void exportMenu_data();
    void exportMenu();
    void colourSheetSendsTheChoice();
    void descriptionEditNeedsOneLine();
    void chequeShortcutsFollowTheirKey_data();
    void chequeShortcutsFollowTheirKey();
    void wideWindowShowsATable();
    void everyActionSendsOrOpens_data();
    void everyActionSendsOrOpens();
    void railNamesTheAccount_data();
    void railNamesTheAccount();
    void unreadableLineMarksTheTotals_data();
    void unreadableLineMarksTheTotals();

private:
    // Goes to a route and waits until the page's controller has finished loading. It returns null
    // when the router refuses the route, when the current page is of another type, or when the
    // wait times out. QVERIFY cannot be used here because its failure path is a bare return, so
    // each caller checks the pointer itself.
    AccountStatementPage *open(const QString &route, const QVariant &arguments = {})
    {
        if (!Router::instance().toNamed(route, arguments))
            return nullptr;
        auto *page = qobject_cast<AccountStatementPage *>(Router::instance().currentPage());
        // The controller is tested for null inside the wait, so a page that gets its controller a
        // little later is still accepted.
        if (!page || !QTest::qWaitFor([page] { return page->controller() && !page->controller()->isLoading(); }))
            return nullptr;
        return page;
    }
    // Opens the statement with its account already given as an argument, which skips the account
    // prompt. It also waits for exactly five card rows, so it suits only replies with three lines
    // over two days. A test with an empty list has to use open() instead.
    AccountStatementPage *openLocked(qint64 account = 7)
    {
        AccountStatementPage *page = open(StatementRoutes::accountStatement, QVariantMap{{"accountId", account}});
        if (!page || !QTest::qWaitFor([page] { return page->cards()->rowCount() == 5; }))
            return nullptr;
        return page;
    }
    // Returns the texts of the messages shown since init, in the order they were emitted. Tests
    // use contains() on it, so other messages in between do no harm.
    QStringList snacks() const
    {
        QStringList out;
        for (const QList<QVariant> &call : *m_snacks)
            out << call.first().toString();
        return out;
    }
    // Finds a chip by its object name, not by its translated text, and returns the button inside
    // it. The result is null when the bar has no such chip.
    QAbstractButton *chipButton(PageActionBar *bar, const QString &name) const
    {
        for (ActionChip *chip : bar->chips()) {
            if (chip->objectName() == name)
                return chip->button();
        }
        return nullptr;
    }

    std::unique_ptr<TestApp> m_app;
    // The window outlives each test along with its size, so a test that resizes it has to put 800
    // by 900 back for the others.
    QWidget m_root;
    std::unique_ptr<QSignalSpy> m_snacks;
};

// Opened without an account, the page shows the prompt in place of the balance rail. Choosing an
// account there is enough to send the search, unlike a choice in the filter panel, which
// panelChoiceWaitsForShow covers.
void TstAccountStatementPage::promptChoiceLoadsAtOnce()
{
    AccountStatementPage *page = open(StatementRoutes::statementPage);
    QVERIFY(page);
    QVERIFY(page->accountPrompt()->isVisible());
    QVERIFY(!page->balanceRail()->isVisible());
    // Nothing may be asked for before an account is known, so the single search counted below must
    // come from the choice.
    QCOMPARE(m_app->server.count("POST", api(kSearch)), 0);
    QVERIFY(sheet_test::choose(page->promptSelect(), QStringLiteral("Cash")));
    QTRY_COMPARE(m_app->server.count("POST", api(kSearch)), 1);
    QCOMPARE(m_app->server.requests("POST", api(kSearch)).first().json().toObject().value("aid").toInt(), 7);
    QTRY_COMPARE(page->cards()->rowCount(), 5);
    QVERIFY(!page->accountPrompt()->isVisible());
    QVERIFY(page->balanceRail()->isVisible());
}

// A choice in the filter panel reaches the controller at once, but the search goes out only when
// the sheet's own show button is pressed.
void TstAccountStatementPage::panelChoiceWaitsForShow()
{
    const AppLocalizations &t = AppLocalizations::of();
    AccountStatementPage *page = open(StatementRoutes::statementPage);
    QVERIFY(page);
    FilterToolbar *toolbar = page->frame()->toolbar();
    QVERIFY(toolbar);
    // Show without an account warns and sends nothing.
    QTest::mouseClick(toolbar->showButton()->button(), Qt::LeftButton);
    QTRY_VERIFY(snacks().contains(t.dcSelectAccount()));
    BottomSheet *sheet = toolbar->openSheet();
    QVERIFY(sheet);
    QVERIFY(sheet_test::choose(sheet_test::searchSelect(sheet, t.dcAccountName()), QStringLiteral("Karim")));
    // A count of zero proves something only after requests already under way have had time to
    // arrive, so the barrier comes before the count.
    QVERIFY(m_app->requestBarrier());
    QCOMPARE(m_app->server.count("POST", api(kSearch)), 0);
    // The controller already holds account 8 although no search has been sent.
    QCOMPARE(page->controller()->accountId(), 8);
    QTest::mouseClick(toolbar->sheetShowButton()->button(), Qt::LeftButton);
    QTRY_COMPARE(m_app->server.count("POST", api(kSearch)), 1);
    QCOMPARE(m_app->server.requests("POST", api(kSearch)).first().json().toObject().value("aid").toInt(), 8);
}

// An empty query stands for a server that returns no lines. Any other query is typed into the
// search field over the default three lines.
void TstAccountStatementPage::emptyTexts_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<int>("shortcutsCount");
    QTest::newRow("no lines") << QString() << 0;
    QTest::newRow("search hides every line") << QStringLiteral("nothing like it") << 0;
}

void TstAccountStatementPage::emptyTexts()
{
    QFETCH(QString, query);
    QFETCH(int, shortcutsCount);
    // The page searches as soon as it opens, so the empty reply must be in place before that.
    if (query.isEmpty())
        m_app->server.setRoute("POST", api(kSearch), FakeReply::json(QJsonArray{}));
    AccountStatementPage *page = open(StatementRoutes::accountStatement, QVariantMap{{"accountId", 7}});
    QVERIFY(page);
    QVERIFY(!page->accountPrompt()->isVisible());
    // Waiting for the search to arrive makes sure the empty text is judged on an answered list and
    // not on a page that has not loaded yet.
    QTRY_COMPARE(m_app->server.count("POST", api(kSearch)), 1);
    QVERIFY(m_app->requestBarrier());
    if (!query.isEmpty()) {
        // All five rows must be there before typing. Otherwise the empty label could show for lack
        // of data and not because of the filter.
        QTRY_COMPARE(page->cards()->rowCount(), 5);
        QTest::mouseClick(page->searchAction(), Qt::LeftButton);
        QTest::keyClicks(page->searchField(), query);
    }
    QTRY_VERIFY(page->listArea()->emptyLabel()->isVisible());
    QCOMPARE(page->listArea()->emptyLabel()->text(), AppLocalizations::of().emptyList());
    QCOMPARE(page->shortcutsTitle()->text(), QString::number(shortcutsCount));
}

// The search button works as a toggle: the first press opens the field, and the second closes it
// and clears the query, so no hidden filter remains.
void TstAccountStatementPage::searchFieldFiltersAndClosesEmpty()
{
    AccountStatementPage *page = openLocked();
    QVERIFY(page);
    QVERIFY(!page->searchBox()->isVisible());
    QTest::mouseClick(page->searchAction(), Qt::LeftButton);
    QVERIFY(page->searchBox()->isVisible());
    // Typed in capitals against "rent" to show that case does not matter. The filter works without
    // a request, so the row count is read straight after the keys: two headers and two lines make
    // 4.
    QTest::keyClicks(page->searchField(), QStringLiteral("RENT"));
    // Two days, one line each.
    QCOMPARE(page->cards()->rowCount(), 4);
    // The shortcuts title counts lines only. The two day headers among the four rows are left out.
    QCOMPARE(page->shortcutsTitle()->text(), QStringLiteral("2"));
    QTest::mouseClick(page->searchAction(), Qt::LeftButton);
    QVERIFY(!page->searchBox()->isVisible());
    QCOMPARE(page->controller()->query(), QString());
    QCOMPARE(page->cards()->rowCount(), 5);
}

// Follows a selection from start to end: Ctrl+click begins it and swaps the bars, a plain tap
// extends it, and a successful mark ends it and brings the shortcuts back.
void TstAccountStatementPage::ctrlClickSelectsAndSwapsBars()
{
    AccountStatementPage *page = openLocked();
    QVERIFY(page);
    QVERIFY(page->shortcutsBar()->isVisible());
    QVERIFY(!page->selectionBar()->isVisible());
    QListView *view = page->listArea()->view();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::ControlModifier,
                      sheet_test::rowRect(page->listArea(), 2).center());
    QTRY_VERIFY(page->selectionBar()->isVisible());
    QVERIFY(!page->shortcutsBar()->isVisible());
    QCOMPARE(page->selectionTitle()->text(), AppLocalizations::of().stSelectedCount(1));
    QCOMPARE(page->controller()->selectedIds(), QSet<qint64>{2});
    // With a selection, the totals speak of the picked lines and not of the whole list.
    QCOMPARE(page->totalsLabel()->text(), AppLocalizations::of().stTotalsSelected(1));
    // In selection mode a tap picks another line instead of opening it.
    sheet_test::tapRow(page->listArea(), 1);
    QCOMPARE(page->controller()->selectedIds(), (QSet<qint64>{1, 2}));
    m_app->server.setRoute("PATCH", api("/trans/ok"), FakeReply::json(QJsonObject{}));
    QAbstractButton *markOk = chipButton(page->selectionBar(), QStringLiteral("statementMarkOk"));
    QVERIFY(markOk);
    markOk->click();
    QTRY_COMPARE(m_app->server.count("PATCH", api("/trans/ok")), 1);
    QTRY_VERIFY(snacks().contains(AppLocalizations::of().dcOkSuccess()));
    QVERIFY(page->shortcutsBar()->isVisible());
    // One mark raises the token to exactly 1, so a single action asks for a single balance reload.
    QCOMPARE(page->controller()->balanceReloadToken(), 1);
}

// The button is pressed and kept down until selection mode starts, and only then released. Release
// too early and the gesture would be a plain tap, which opens the line.
void TstAccountStatementPage::holdingALineSelectsIt()
{
    AccountStatementPage *page = openLocked();
    QVERIFY(page);
    QListView *view = page->listArea()->view();
    const QPoint at = sheet_test::rowRect(page->listArea(), 4).center();
    QTest::mousePress(view->viewport(), Qt::LeftButton, {}, at);
    QTRY_VERIFY(page->controller()->selectionMode());
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, at);
    QCOMPARE(page->controller()->selectedIds(), QSet<qint64>{3});
    // The release of a hold opens nothing.
    QCOMPARE(Router::instance().currentRoute(), StatementRoutes::accountStatement);
    // Escape leaves selection mode.
    m_root.activateWindow();
    // A widget gets keyboard focus only in an active window, so the test waits for that before it
    // gives the view focus and sends Escape.
    QVERIFY(QTest::qWaitForWindowActive(&m_root));
    view->setFocus();
    QTest::keyClick(view, Qt::Key_Escape);
    QVERIFY(!page->controller()->selectionMode());
}

// A day header has two gestures: Ctrl+click acts on its lines and a tap folds it. The tap still
// folds while lines are selected, whereas a tap on a line would then pick it.
void TstAccountStatementPage::dayHeaderFoldsAndTicks()
{
    AccountStatementPage *page = openLocked();
    QVERIFY(page);
    // Ctrl+click on a day ticks all its lines.
    QTest::mouseClick(page->listArea()->view()->viewport(), Qt::LeftButton, Qt::ControlModifier,
                      sheet_test::rowRect(page->listArea(), 0).center());
    QCOMPARE(page->controller()->selectedIds(), (QSet<qint64>{1, 2}));
    // U+2611 is the ticked ballot box, which leads the header's title once all of its lines are
    // selected.
    QVERIFY(page->cardAt(0).title.startsWith(QChar(0x2611)));
    // A tap folds it, its count stays.
    sheet_test::tapRow(page->listArea(), 0);
    QCOMPARE(page->cards()->rowCount(), 3);
    QVERIFY(page->cardAt(0).collapsed);
    QVERIFY(page->cardAt(0).title.endsWith(QStringLiteral(" 2")));
}

// The secret column is empty for the plain entries because queryItemValue returns an empty string
// for a key that is absent. Those rows therefore hold when the parameter is left out as well as
// when it is sent empty.
void TstAccountStatementPage::exportMenu_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("secret");
    QTest::newRow("xlsx") << "xlsx" << "0" << "";
    QTest::newRow("pdf") << "pdf" << "1" << "";
    QTest::newRow("xlsx_secret") << "xlsx_secret" << "0" << "1";
    QTest::newRow("pdf_secret") << "pdf_secret" << "1" << "1";
}

void TstAccountStatementPage::exportMenu()
{
    QFETCH(QString, entry);
    QFETCH(QString, format);
    QFETCH(QString, secret);
    AccountStatementPage *page = openLocked();
    QVERIFY(page);
    // The body starts like the file asked for: "%PDF" for a PDF and "PK" for an xlsx, which is a
    // zip archive.
    m_app->server.setRoute("POST", api("/exports/transactions"),
                           FakeReply::raw(format == QLatin1String("1") ? "%PDF-1.4" : "PK x", 200,
                                          "application/octet-stream"));
    // The entry column completes the action's object name, so "pdf_secret" presses
    // statementExport_pdf_secret.
    QVERIFY(sheet_test::pressMenuItem(page->exportAction(), QStringLiteral("statementExport_") + entry));
    QTRY_COMPARE(m_app->server.count("POST", api("/exports/transactions")), 1);
    const RecordedRequest sent = m_app->server.requests("POST", api("/exports/transactions")).first();
    QCOMPARE(sent.query.queryItemValue("format"), format);
    QCOMPARE(sent.query.queryItemValue("secret"), secret);
    QTRY_VERIFY(snacks().contains(AppLocalizations::of().dcExported()));
}

void TstAccountStatementPage::colourSheetSendsTheChoice()
{
    AccountStatementPage *page = openLocked();
    QVERIFY(page);
    page->controller()->startSelection(0);
    m_app->server.setRoute("PATCH", api("/trans/color"), FakeReply::json(QJsonObject{}));
    QAbstractButton *setColor = chipButton(page->selectionBar(), QStringLiteral("statementSetColor"));
    QVERIFY(setColor);
    setColor->click();
    TitledSheet *sheet = sheet_test::waitFor<TitledSheet>();
    QVERIFY(sheet);
    // The button's object name ends in the colour value it sends. The entry for no colour has a
    // number of its own, and that number goes out in the body; the field is not left out.
    auto *none = sheet->findChild<QAbstractButton *>(QStringLiteral("statementColor_-16777201"));
    QVERIFY(none);
    QCOMPARE(none->text(), AppLocalizations::of().stColorNone());
    none->click();
    QTRY_COMPARE(m_app->server.count("PATCH", api("/trans/color")), 1);
    QCOMPARE(m_app->server.requests("PATCH", api("/trans/color")).first().json().toObject(),
             (QJsonObject{{"ids", QJsonArray{1}}, {"color", -16777201}}));
}

// The edit chip stays clickable with several lines selected and answers with a message. The dialog
// opens only when exactly one line is selected.
void TstAccountStatementPage::descriptionEditNeedsOneLine()
{
    const AppLocalizations &t = AppLocalizations::of();
    AccountStatementPage *page = openLocked();
    QVERIFY(page);
    m_app->server.setRoute("PATCH", api("/trans/description"), FakeReply::json(QJsonObject{}));
    page->controller()->startSelection(0);
    page->controller()->toggleSelection(1);
    QAbstractButton *edit = chipButton(page->selectionBar(), QStringLiteral("statementEditDescription"));
    QVERIFY(edit);
    edit->click();
    QTRY_VERIFY(snacks().contains(t.stSelectSingleRow()));
    // Checked after the message has appeared, when the click has been handled and a dialog would
    // already be open.
    QVERIFY(!sheet_test::isOpen<ConfirmDialog>());
    // One line: the dialog starts with its description, and sends what was typed.
    page->controller()->toggleSelection(1);
    edit->click();
    ConfirmDialog *dialog = sheet_test::waitFor<ConfirmDialog>();
    QVERIFY(dialog);
    auto *field = dialog->findChild<QPlainTextEdit *>(QStringLiteral("statementDescriptionField"));
    QVERIFY(field);
    QCOMPARE(field->toPlainText(), QStringLiteral("rent"));
    // Selecting everything first makes the typed text replace "rent" instead of being added to it.
    field->selectAll();
    QTest::keyClicks(field, QStringLiteral(" paid rent "));
    QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
    QTRY_COMPARE(m_app->server.count("PATCH", api("/trans/description")), 1);
    // The text goes out as typed: the spaces at both ends are still there in the request.
    QCOMPARE(m_app->server.requests("PATCH", api("/trans/description")).first().json().toObject(),
             (QJsonObject{{"id", 1}, {"newDescription", " paid rent "}}));
    QTRY_VERIFY(snacks().contains(t.stDescriptionUpdated()));
}

// Level 0 leaves the cheque chips usable, 1 keeps them visible but dimmed, and 2 hides them.
void TstAccountStatementPage::chequeShortcutsFollowTheirKey_data()
{
    QTest::addColumn<int>("level");
    QTest::newRow("allowed") << 0;
    QTest::newRow("dimmed") << 1;
    QTest::newRow("hidden") << 2;
}

void TstAccountStatementPage::chequeShortcutsFollowTheirKey()
{
    QFETCH(int, level);
    // Installed before the page opens, so its chips are built under this level. Only the "checks"
    // action of the statement gets the level; every other key gets 0.
    PermissionGate::setLevelLookup([level](const QString &resource, const QString &action) {
        return resource == "accountStatement" && action == "checks" ? level : 0;
    });
    AccountStatementPage *page = openLocked();
    QVERIFY(page);
    // Goes through all the shortcuts, so it also shows that the level does not spill over: chips
    // not named statementChecks must stay visible at level 0 in every row. A chip without a gate
    // counts as level 0.
    for (ActionChip *chip : page->shortcutsBar()->chips()) {
        const bool cheques = chip->objectName().startsWith(QStringLiteral("statementChecks"));
        QCOMPARE(chip->isVisible(), !cheques || level < 2);
        QCOMPARE(chip->gate() ? chip->gate()->level() : 0, cheques ? level : 0);
    }
}

void TstAccountStatementPage::wideWindowShowsATable()
{
    // The width decides between cards and table, so the window is widened before the page opens.
    m_root.resize(1280, 800);
    AccountStatementPage *page = openLocked();
    QVERIFY(page);
    QTRY_VERIFY(page->listArea()->isShowingTable());
    QTreeView *table = page->listArea()->table();
    QVERIFY(table);
    // Ctrl+click on a line in the table selects it; a click then picks another.
    RecordTableModel *model = page->listArea()->tableModel();
    const QModelIndex fee = model->indexOfSource(2, 0);
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::ControlModifier, table->visualRect(fee).center());
    QCOMPARE(page->controller()->selectedIds(), QSet<qint64>{2});
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(model->indexOfSource(1, 0)).center());
    QCOMPARE(page->controller()->selectedIds(), (QSet<qint64>{1, 2}));
    // Puts back the narrow size that the card-based tests rely on in the shared window.
    m_root.resize(800, 900);
}

// Each row presses one control. The path column decides how the result is judged: a path under
// "/trans/" is a write from the selection bar, a route name is a page opened from the shortcuts,
// and the Banks and Ctrl+E rows have branches of their own.
void TstAccountStatementPage::everyActionSendsOrOpens_data()
{
    QTest::addColumn<QString>("control"); // a chip's name, or a key sequence
    QTest::addColumn<qint64>("account");  // the statement's account
    QTest::addColumn<QString>("path");    // the write sent, the route opened, or the list the sheet reads
    QTest::addColumn<QJsonObject>("body"); // fields the write's body carries
    QTest::addColumn<QVariantMap>("arguments"); // the opened route's arguments
    const QVariantMap seven{{"accountId", 7}};
    const QVariantMap cash{{"accountId", 7}, {"accountName", "Cash"}};
    // Mark OK and Mark approved write to the same path and differ only in the audited flag, so the
    // body column has to tell them apart.
    QTest::newRow("Mark OK") << "statementMarkOk" << qint64(7) << "/trans/ok" << QJsonObject{{"audited", false}}
                             << QVariantMap();
    QTest::newRow("Mark approved") << "statementMarkApproved" << qint64(7) << "/trans/ok"
                                   << QJsonObject{{"audited", true}} << QVariantMap();
    QTest::newRow("Clear OK") << "statementClearOk" << qint64(7) << "/trans/not-ok" << QJsonObject{{"ids", QJsonArray{1}}}
                              << QVariantMap();
    QTest::newRow("Cheques received") << "statementChecksReceived" << qint64(7) << CashChequeRoutes::checksReceived
                                      << QJsonObject{} << seven;
    QTest::newRow("Cheques issued") << "statementChecksIssued" << qint64(7) << CashChequeRoutes::checksIssued
                                    << QJsonObject{} << seven;
    QTest::newRow("Balance") << "statementBalance" << qint64(7) << DebtorsRoutes::accountBalance << QJsonObject{}
                             << cash;
    // Ledger 21 without a subsidiary reads as subsidiary 1: a cash account's editor.
    QTest::newRow("Details, cash") << "statementDetails" << qint64(7) << AccountsRoutes::createLiquidity
                                   << QJsonObject{} << cash;
    // No ledger: a customer's editor, ledger 32 and subsidiary 1.
    QTest::newRow("Details, customer")
        << "statementDetails" << qint64(8) << AccountsRoutes::accountDetails << QJsonObject{}
        << QVariantMap{{"accountId", 8}, {"accountName", "Karim"}, {"ledgerId", 32}, {"subsidiaryId", 1}, {"entityType", 321}};
    QTest::newRow("Banks") << "statementBanks" << qint64(7) << "/customer-banks" << QJsonObject{} << QVariantMap();
    QTest::newRow("Ctrl+E") << "Ctrl+E" << qint64(7) << "/exports/transactions" << QJsonObject{} << QVariantMap();
}

// Each chip and key of the statement, pressed once, by what it sends or opens.
void TstAccountStatementPage::everyActionSendsOrOpens()
{
    QFETCH(QString, control);
    QFETCH(qint64, account);
    QFETCH(QString, path);
    QFETCH(QJsonObject, body);
    QFETCH(QVariantMap, arguments);
    // The middle bank belongs to account 9, so the sheet of account 7 has to leave it out and keep
    // the other two in their order.
    m_app->server.setRoute("GET", api("/customer-banks"),
                           FakeReply::json(QJsonArray{
                               QJsonObject{{"id", 4}, {"aid", 7}, {"bname", "Saderat"}, {"bnumber", "N-4"}},
                               QJsonObject{{"id", 5}, {"aid", 9}, {"bname", "Melli"}, {"bnumber", "N-5"}},
                               QJsonObject{{"id", 6}, {"aid", 7}, {"bname", "Pasargad"}, {"bnumber", "N-6"}}}));
    AccountStatementPage *page = openLocked(account);
    QVERIFY(page);
    // Set for every row to keep the setup simple; only the marking rows read it back.
    m_app->server.setRoute("PATCH", api(path), FakeReply::json(QJsonObject{}));
    m_app->server.setRoute("POST", api("/exports/transactions"), FakeReply::raw("x", 200, "application/octet-stream"));

    if (control.startsWith(QLatin1String("Ctrl"))) {
        // The key opens the export menu; its first entry is taken from inside the menu's loop.
        QTimer pick;
        // The menu runs an event loop of its own, so the key press below does not return until the
        // menu closes. The timer must therefore be running before the key is sent, and it looks
        // for the popup every 20 ms.
        pick.setInterval(20);
        connect(&pick, &QTimer::timeout, &pick, [&pick] {
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            if (!menu)
                return;
            // Stopped at the first sight of the menu, so the entry is clicked only once.
            pick.stop();
            QAction *entry = menu->findChild<QAction *>(QStringLiteral("statementExport_xlsx"));
            // Without the entry the menu is closed, which ends its loop. The test then fails on
            // the request count instead of hanging.
            if (entry)
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(entry).center());
            else
                menu->close();
        });
        pick.start();
        // A key shortcut is matched only in the active window.
        page->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(page));
        QTest::keySequence(page, QKeySequence(control));
        QTRY_COMPARE(m_app->server.count("POST", api(path)), 1);
        // Format 0 is the xlsx export, which shows that the entry picked from the menu is the one
        // that was sent.
        QCOMPARE(m_app->server.requests("POST", api(path)).first().query.queryItemValue("format"), QStringLiteral("0"));
        return;
    }
    // Marks need a selection, since their chips sit in the bar that replaces the shortcuts once a
    // line is picked.
    const bool marks = path.startsWith(QLatin1String("/trans/"));
    if (marks)
        page->controller()->startSelection(0);
    QAbstractButton *button = chipButton(marks ? page->selectionBar() : page->shortcutsBar(), control);
    QVERIFY(button);
    QTRY_VERIFY(button->isVisible());
    // Counted before the click, because opening the page may already have read the banks. The
    // sheet must add exactly one request to that number.
    const int banksAsked = m_app->server.count("GET", api("/customer-banks"));
    QTest::mouseClick(button, Qt::LeftButton);
    if (control == QLatin1String("statementBanks")) {
        // The account's own saved banks, in a sheet over the statement.
        BanksAssociatedPage *sheet = sheet_test::waitFor<BanksAssociatedPage>();
        QVERIFY(sheet);
        QTRY_VERIFY(!sheet->controller()->loading());
        QCOMPARE(m_app->server.count("GET", api(path)), banksAsked + 1);
        RecordCardsModel *cards = sheet->listArea()->cards();
        QStringList titles;
        for (int row = 0; row < cards->rowCount(); ++row)
            titles << cards->card(row).title;
        QCOMPARE(titles, (QStringList{"Saderat", "Pasargad"}));
        // The banks open as a sheet and not as a route, so the statement is still the router's
        // current page.
        QCOMPARE(Router::instance().currentPage(), page);
        return;
    }
    if (!marks) {
        QTRY_COMPARE(Router::instance().currentRoute(), path);
        const QVariantMap opened = Router::instance().arguments();
        // Only the listed arguments are compared, so a route may carry more. They are compared as
        // text, which lets an int 7 match a qint64 7.
        for (auto it = arguments.cbegin(); it != arguments.cend(); ++it)
            QCOMPARE(opened.value(it.key()).toString(), it.value().toString());
        return;
    }
    QTRY_COMPARE(m_app->server.count("PATCH", api(path)), 1);
    const QJsonObject sent = m_app->server.requests("PATCH", api(path)).first().json().toObject();
    // Checks only the fields the row names; the rest of the body may hold anything.
    for (auto it = body.begin(); it != body.end(); ++it)
        QCOMPARE(sent.value(it.key()), it.value());
    if (path == QLatin1String("/trans/ok"))
        QCOMPARE(sent.value("idsWithBalances").toObject().keys(), QStringList{"1"});
}

// The main function made here needs only the class declaration above, so more tests can be defined
// after it. QtTest runs them in the order the slots are declared, not in the order of their
// bodies.
QTEST_MAIN(TstAccountStatementPage)

void TstAccountStatementPage::railNamesTheAccount_data()
{
    QTest::addColumn<qint64>("account");
    QTest::addColumn<QString>("name");
    // The two accounts store their names under different keys, detailName for 7 and name for 8, so
    // the pair covers both.
    QTest::newRow("a cash box") << qint64(7) << QStringLiteral("Cash");
    QTest::newRow("a customer") << qint64(8) << QStringLiteral("Karim");
}

// The balance above the lines says whose it is.
void TstAccountStatementPage::railNamesTheAccount()
{
    QFETCH(qint64, account);
    QFETCH(QString, name);
    AccountStatementPage *page = openLocked(account);
    QVERIFY(page);
    BanksAccountBalanceRail *rail = page->balanceRail();
    // The rail loads its balance apart from the lines, so openLocked returning does not mean that
    // the rail is ready.
    QTRY_VERIFY(rail->isVisible() && !rail->controller()->loading());
    // Lets events already queued, such as a pending layout, run before the label is read.
    QCoreApplication::processEvents();
    QLabel *label = rail->accountNameLabel();
    QVERIFY2(label->isVisible(), qPrintable(label->text()));
    QCOMPARE(label->text(), name);
}

// A line's figure no double holds whole is left out of the totals strip: its
// side's total is marked " *" with the note as tool tip, and the net drawn
// from it is not known: the dash, marked, with the note, in no side's colour.
void TstAccountStatementPage::unreadableLineMarksTheTotals_data()
{
    // Each data set keeps three lines over two days, because openLocked waits for five rows. The
    // texts and noted columns go by position: currency, debit, credit, net.
    QTest::addColumn<QJsonArray>("lines");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QList<bool>>("noted");
    // Debit adds only the readable 100 and leaves out 1e308. The net would be 100 - 30 = 70 from
    // what is left, but it shows the dash because one debit is missing from it.
    QTest::newRow("an unreadable debit")
        << QJsonArray{line(1, "2024-03-01", {{"crySymbol", "USD"}, {"debitAmount", 100}, {"creditAmount", 0}}),
                      line(2, "2024-03-01", {{"crySymbol", "USD"}, {"debitAmount", 1e308}, {"creditAmount", 0}}),
                      line(3, "2024-03-02", {{"crySymbol", "USD"}, {"debitAmount", 0}, {"creditAmount", 30}})}
        << QStringList{"USD", "Debit 100 *", "Credit 30", "Net \u2014 *"} << QList<bool>{false, true, false, true};
    QTest::newRow("an unreadable credit")
        << QJsonArray{line(1, "2024-03-01", {{"crySymbol", "USD"}, {"debitAmount", 100}, {"creditAmount", 0}}),
                      line(2, "2024-03-01", {{"crySymbol", "USD"}, {"debitAmount", 0}, {"creditAmount", 30}}),
                      line(3, "2024-03-02", {{"crySymbol", "USD"}, {"debitAmount", 0}, {"creditAmount", 1e308}})}
        << QStringList{"USD", "Debit 100", "Credit 30 *", "Net \u2014 *"} << QList<bool>{false, false, true, true};
    // Shows that a side with nothing readable still gives a marked 0 and not a dash, while the
    // other side adds up as usual: 100 + 20 = 120.
    QTest::newRow("the only credit unreadable")
        << QJsonArray{line(1, "2024-03-01", {{"crySymbol", "USD"}, {"debitAmount", 100}, {"creditAmount", 0}}),
                      line(2, "2024-03-01", {{"crySymbol", "USD"}, {"debitAmount", 0}, {"creditAmount", 1e308}}),
                      line(3, "2024-03-02", {{"crySymbol", "USD"}, {"debitAmount", 20}, {"creditAmount", 0}})}
        << QStringList{"USD", "Debit 120", "Credit 0 *", "Net \u2014 *"} << QList<bool>{false, false, true, true};
}

void TstAccountStatementPage::unreadableLineMarksTheTotals()
{
    QFETCH(QJsonArray, lines);
    QFETCH(QStringList, texts);
    QFETCH(QList<bool>, noted);
    // Replaces the default lines before the page opens and sends its search.
    m_app->server.setRoute("POST", api(kSearch), FakeReply::json(lines));
    AccountStatementPage *page = openLocked();
    QVERIFY(page);
    QWidget *chip = page->findChild<QWidget *>(QStringLiteral("statementTotalsChip"));
    QVERIFY(chip);
    QStringList shown;
    QList<bool> tips;
    // The note counts the figures left out, and each data set has exactly one.
    const QString note = QStringLiteral("* 1 figure the server sent cannot be read; it is left out of this total.");
    // The labels are compared by position with the expected texts, so their order inside the chip
    // matters; the net has to come last.
    const QList<QLabel *> labels = chip->findChildren<QLabel *>();
    for (QLabel *label : labels) {
        // Direction control characters are taken out first, since they are invisible but would
        // make the comparison fail.
        shown << withoutDirectionControls(label->text());
        QVERIFY2(label->toolTip().isEmpty() || label->toolTip() == note, qPrintable(label->toolTip()));
        // Stays in step with the shown texts, one entry per label. A label without a note must
        // have an empty tool tip, which the check above makes sure of.
        tips << (label->toolTip() == note);
    }
    QCOMPARE(shown, texts);
    QCOMPARE(tips, noted);
    // The net that is not known is on no side.
    const QColor net = labels.last()->palette().color(QPalette::WindowText);
    // QColor::name() gives only the red, green and blue parts, so the alpha does not count in this
    // comparison.
    QCOMPARE(net.name(), QColor(0xFF334155).name());
}

#include "tst_account_statement_page.moc"
