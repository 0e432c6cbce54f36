// The received cheques register page: its bodies, totals and cards, the
// header actions, the filter sheet and the action sheet of a tapped card,
// driven with real widgets against the fake server.

#include "l10n/app_localizations.h"
#include "l10n/localization_scope.h"
#include "presentation/pages/cash_cheque/checks_received/checks_received_controller.h"
#include "presentation/pages/cash_cheque/checks_received/checks_received_page.h"
#include "presentation/pages/cash_cheque/checks_received/depreciation_dialog.h"
#include "presentation/pages/cash_cheque/common/cc_action_sheet.h"
#include "presentation/pages/cash_cheque/common/cc_register_filter_sheet.h"
#include "presentation/shared/fields/lookup_select.h"
#include "presentation/shared/fields/amount_field.h"
#include "presentation/widgets/list/record_cards_model.h"
#include "presentation/widgets/list/record_list_area.h"
#include "presentation/widgets/page/system_error_body.h"
#include "presentation/widgets/page/system_page_scaffold.h"
#include "presentation/widgets/server_text.h"
#include "presentation/widgets/fields/system_search_select.h"
#include "presentation/widgets/fields/system_switch_tile.h"
#include "presentation/widgets/fields/system_text_field.h"
#include "presentation/widgets/fields/toggle_switch.h"
#include "checks_register_fixture.h"
#include "dialog_answer.h"

#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

using namespace register_test;

namespace {
// Both paths are passed through api() wherever they are used, so one constant serves for stubbing
// a reply, counting requests and reading a sent body back.
const QString kSearch = QStringLiteral("/receive-cheques/search");
const QString kBalances = QStringLiteral("/receive-cheques/balances");
} // namespace

// Each case starts from the replies set in init(). A case that needs another first answer replaces
// the route before it opens the page, because the opening already sends the search. After that it
// drives real widgets and compares what they show with what the fake server recorded. QObject has
// to stay the first base, as moc requires with multiple inheritance.
class TstChecksReceivedPage : public QObject, public ChecksRegisterFixture<ChecksReceivedController>
{
    Q_OBJECT
private slots:
    void initTestCase() { startApp(900); }
    void init();
    void cleanup();
    void cleanupTestCase() { m_app.reset(); }

    void loadingThenTotalsAndCards();
    void unreadableTotalShowsTheMarkedDash();
    void rowsShowTheirNumberAndState_data();
    void rowsShowTheirNumberAndState();
    void failedSearchShowsErrorWithRetry_data();
    void failedSearchShowsErrorWithRetry();
    void newButtonFollowsPermission_data();
    void newButtonFollowsPermission();
    void exportMenu();
    void filterSheetShowsTheRouteAccount();
    void filterSheetButtons_data();
    void filterSheetButtons();
    void filterSheetStartsInTheNumberField();
    void tappedCardOpensItsActions();
    void depreciationTakesDigitsAndPointOnly();

private:
    // Opens the controller with its page shown; waits for the first search.
    bool openPage(std::optional<qint64> accountId = std::nullopt);
    // At least one search must have been recorded before this is called, since last() may not be
    // used on an empty list.
    QJsonObject lastSearchBody() const
    {
        return m_app->server.requests("POST", api(kSearch)).last().json().toObject();
    }

    // The page is a child of m_root and could be deleted along with it. QPointer turns null in
    // that case, so cleanup() can't delete the page twice.
    QPointer<ChecksReceivedPage> m_page;
};

// Qt Test runs this before every test function and every data row, so a route that one case
// replaced here is back to its usual reply for the next.
void TstChecksReceivedPage::init()
{
    startCase();
    FakeServer &s = m_app->server;
    s.setRoute("GET", api(QStringLiteral("/currencies")),
               FakeReply::json(QJsonArray{QJsonObject{{"id", 3}, {"symbol", "AED"}}}));
    // Account 12 is the one filterSheetShowsTheRouteAccount() opens the page with, and "Ali" is
    // the name it expects in the filter sheet.
    s.setRoute("GET", api(QStringLiteral("/ac-tables")),
               FakeReply::json(QJsonArray{QJsonObject{{"id", 12}, {"name", "Ali"}}}));
    s.setRoute("GET", api(QStringLiteral("/local-banks")), FakeReply::json(QJsonArray{}));
    s.setRoute("GET", api(QStringLiteral("/cashes")), FakeReply::json(QJsonArray{}));
    s.setRoute("GET", api(QStringLiteral("/receive-cheques/locations")), FakeReply::json(QJsonArray{}));
    // The two amounts differ in JSON type on purpose of coverage: "1,500" is a string that already
    // has its separator, 20.5 is a number. They are expected as "AED 1,500 (2)" and "USD 20.5
    // (1)".
    s.setRoute("GET", api(kBalances),
               FakeReply::json(QJsonArray{QJsonObject{{"crySymbol", "AED"}, {"amount", "1,500"}, {"count", 2}},
                                          QJsonObject{{"crySymbol", "USD"}, {"amount", 20.5}, {"count", 1}}}));
    // Row 41 has no status and must read as Pending, while row 42 has status 1 and must read as
    // Passed. Row 42 also lacks currency, names and date, so a sparse row has to give a card too.
    s.setRoute("POST", api(kSearch),
               FakeReply::json(QJsonArray{
                   QJsonObject{{"id", 41}, {"number", "778"}, {"amount", 1500}, {"crySymbol", "AED"},
                               {"credit_detail_name", "Ali"}, {"bankName", "Melli"}, {"passDate", "2025-04-02"}},
                   QJsonObject{{"id", 42}, {"number", "779"}, {"amount", 20}, {"status", 1}}}));
}

void TstChecksReceivedPage::cleanup()
{
    // Open sheets go first, then the page built on the controller, and the register last. Deleting
    // a null page does nothing, so the depreciation case, which opens no page, can pass through
    // here as well.
    sheet_test::closeAll();
    delete m_page;
    closeRegister();
}

bool TstChecksReceivedPage::openPage(std::optional<qint64> accountId)
{
    // The page is built, laid out and shown before the controller goes to openRegister(), so its
    // widgets are in place during the first search.
    auto *controller = new ChecksReceivedController(accountId);
    m_page = new ChecksReceivedPage(controller, &m_root);
    m_root.layout()->addWidget(m_page);
    m_page->show();
    return openRegister(controller);
}

// A total the server sent that cannot be read: the dash, marked, beside its
// count, with the note as its tool tip.
void TstChecksReceivedPage::unreadableTotalShowsTheMarkedDash()
{
    // 1e308 is still a finite double and so a valid JSON number, but it is far above 2^53, about
    // 9.0e15, up to which a double holds every whole number. The ordinary USD total beside it
    // shows that one unreadable amount leaves the other chip and its empty tool tip alone.
    m_app->server.setRoute("GET", api(kBalances),
                           FakeReply::json(QJsonArray{QJsonObject{{"crySymbol", "AED"}, {"amount", 1e308}, {"count", 1}},
                                                      QJsonObject{{"crySymbol", "USD"}, {"amount", 20.5}, {"count", 1}}}));
    QVERIFY(openPage());
    QTRY_COMPARE(m_page->balanceChips().size(), 2);
    QStringList chips;
    QStringList tips;
    for (QLabel *chip : m_page->balanceChips()) {
        chips << withoutDirectionControls(chip->text());
        tips << chip->toolTip();
    }
    QCOMPARE(chips, (QStringList{"AED \u2014 * (1)", "USD 20.5 (1)"}));
    QCOMPARE(tips, (QStringList{"* This total is beyond what the client holds whole, so it is not shown.", ""}));
}

void TstChecksReceivedPage::loadingThenTotalsAndCards()
{
    // Holding the currencies reply keeps the controller in its loading state for as long as the
    // case needs. openPage() can't be used, because it waits for the first search and would pass
    // over that state.
    FakeHold lookups = m_app->server.hold("GET", api(QStringLiteral("/currencies")));
    auto *controller = new ChecksReceivedController(std::nullopt);
    // The steps are done by hand here, with the clock fixed before onInit() so that the opening
    // runs on kNow and not on the real time.
    controller->setClock([] { return kNow; });
    m_controller = controller;
    m_page = new ChecksReceivedPage(controller, &m_root);
    m_root.layout()->addWidget(m_page);
    m_page->show();
    controller->onInit();
    // Waiting until the request is caught proves that the load has begun and is still unanswered
    // when the loading body is checked.
    QTRY_COMPARE(lookups.caught(), 1);
    QVERIFY(m_page->isShowingLoadingBody());
    lookups.release();
    QTRY_VERIFY(!controller->loading() && !controller->busy());
    QVERIFY(!m_page->isShowingLoadingBody());

    QStringList chips;
    for (QLabel *chip : m_page->balanceChips())
        chips << withoutDirectionControls(chip->text());
    QCOMPARE(chips, (QStringList{"AED 1,500 (2)", "USD 20.5 (1)"}));
    QVERIFY(m_page->listArea()->isShowingCards());
    QCOMPARE(m_page->cards()->rowCount(), 2);
    // Row 41 traced: number "778", amount 1500 and currency "AED" give the title "778 · 1,500
    // AED", and the subtitle joins account, bank and due date. value(0) yields a default chip when
    // there is none, so a missing chip fails the comparison and doesn't index past the end.
    const RecordCard first = m_page->cards()->card(0);
    QCOMPARE(first.title, QStringLiteral("778 \u00b7 1,500 AED"));
    QVERIFY(first.titleLeftToRight);
    QCOMPARE(first.subtitle, QStringLiteral("Ali \u00b7 Melli \u00b7 Due date: 2025-04-02"));
    QCOMPARE(first.chips.value(0).text, QStringLiteral("Pending"));
    QCOMPARE(m_page->cards()->card(1).chips.value(0).text, QStringLiteral("Passed"));

    // No rows: the empty text.
    m_app->server.setRoute("POST", api(kSearch), FakeReply::json(QJsonArray{}));
    TestApp::run(controller->search());
    // The label may sit deeper inside the area's current widget, so ancestry is checked and not
    // equality.
    QVERIFY(m_page->listArea()->currentWidget()->isAncestorOf(m_page->listArea()->emptyLabel()));
    QCOMPARE(m_page->listArea()->emptyLabel()->text(), QStringLiteral("No items found"));
}

void TstChecksReceivedPage::rowsShowTheirNumberAndState_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("numberKey");
    QTest::addColumn<QString>("stateKey");
    // The same values are sent under two pairs of JSON keys, chequeNumber with state and number
    // with status, and both must lead to the same cards.
    QTest::newRow("English, chequeNumber and state") << "en" << "chequeNumber" << "state";
    QTest::newRow("Persian, chequeNumber and state") << "fa" << "chequeNumber" << "state";
    QTest::newRow("English, number and status") << "en" << "number" << "status";
}

// Each cheque shows its own number and the word of its own state, in the page's language.
void TstChecksReceivedPage::rowsShowTheirNumberAndState()
{
    QFETCH(QString, language);
    QFETCH(QString, numberKey);
    QFETCH(QString, stateKey);
    LocalizationScope::instance()->setLocale(language);
    qApp->setLayoutDirection(language == QLatin1String("fa") ? Qt::RightToLeft : Qt::LeftToRight);
    // A failing QVERIFY or QCOMPARE returns from the function at once. The guard puts language and
    // direction back on that path too, so later cases still find their English texts.
    const auto restore = qScopeGuard([] {
        LocalizationScope::instance()->setLocale(QStringLiteral("en"));
        qApp->setLayoutDirection(Qt::LeftToRight);
    });
    QJsonArray rows;
    // State 2, for example, gives id 72 and number "1202". The rows are in state order, so the
    // loop below can use the row index both for the number and for the expected word.
    for (int state : {0, 1, 2}) {
        rows << QJsonObject{{"id", 70 + state}, {numberKey, QStringLiteral("120%1").arg(state)}, {"amount", 5000},
                            {"crySymbol", "AED"}, {stateKey, state}, {"inAccount", 1}};
    }
    m_app->server.setRoute("POST", api(kSearch), FakeReply::json(rows));
    QVERIFY(openPage());
    const AppLocalizations &loc = AppLocalizations::of();
    const QStringList words{loc.ccStatusPending(), loc.ccStatusPassed(), loc.ccThirdParty()};
    // Expected and shown words come from the same translations, so the comparison below would also
    // pass if Persian fell back to English. This check rules that out.
    if (language == QLatin1String("fa"))
        QVERIFY(words.first() != QStringLiteral("Pending"));
    QCOMPARE(m_page->cards()->rowCount(), 3);
    for (int row = 0; row < 3; ++row) {
        const RecordCard card = m_page->cards()->card(row);
        QVERIFY2(card.title.startsWith(QStringLiteral("120%1 \u00b7 ").arg(row)), qPrintable(card.title));
        QCOMPARE(card.chips.value(0).text, words.at(row));
    }
}

void TstChecksReceivedPage::failedSearchShowsErrorWithRetry_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");
    QTest::newRow("refused") << 400 << "The date range is too long";
    QTest::newRow("server down") << 500 << "Search is down";
}

// The server's message in the pages' one error body, above Retry.
void TstChecksReceivedPage::failedSearchShowsErrorWithRetry()
{
    QFETCH(int, status);
    QFETCH(QString, message);
    m_app->server.setRoute("POST", api(kSearch), FakeReply::json(QJsonObject{{"message", message}}, status));
    // The opening is expected to succeed here as well: a refused search still counts as finished.
    QVERIFY(openPage());
    RecordListArea *list = m_page->listArea();
    // The cast gives null for a widget of another class, so the next check also proves which kind
    // of body is shown.
    auto *body = qobject_cast<SystemErrorBody *>(list->currentWidget());
    QVERIFY(body);
    QVERIFY(body->isVisible());
    QCOMPARE(body->messageLabel()->text(), message);
    QCOMPARE(body->retryButton(), list->retryButton());
    QVERIFY(body->retryButton()->isVisible());
    // The totals still show.
    QCOMPARE(m_page->balanceChips().size(), 2);

    // The good reply must be in place before the click, and the count is taken before it too.
    // Retry and F5 are both measured from that base: one more search after the first, two after
    // the second.
    m_app->server.setRoute("POST", api(kSearch), FakeReply::json(QJsonArray{QJsonObject{{"id", 5}}}));
    const int searches = m_app->server.count("POST", api(kSearch));
    QTest::mouseClick(list->retryButton(), Qt::LeftButton);
    QTRY_COMPARE(m_app->server.count("POST", api(kSearch)), searches + 1);
    QTRY_VERIFY(list->isShowingCards());
    QCOMPARE(m_page->cards()->rowCount(), 1);

    // F5 searches again as well.
    QTest::keyClick(m_page->scaffold(), Qt::Key_F5);
    QTRY_COMPARE(m_app->server.count("POST", api(kSearch)), searches + 2);
}

void TstChecksReceivedPage::newButtonFollowsPermission_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<bool>("shown");
    QTest::newRow("allowed") << 0 << true;
    // Levels 1 and 2 come out alike here: the page has no button at all, not a disabled or
    // invisible one.
    QTest::newRow("dimmed level") << 1 << false;
    QTest::newRow("hidden level") << 2 << false;
}

void TstChecksReceivedPage::newButtonFollowsPermission()
{
    QFETCH(int, level);
    QFETCH(bool, shown);
    setPermissions({{"checksReceived", QVariantMap{{"newCheck", level}}}});
    QVERIFY(openPage());
    // newButton() is null when the button isn't allowed, so the tool tip is read only in the
    // allowed row.
    QCOMPARE(m_page->newButton() != nullptr, shown);
    if (shown)
        QCOMPARE(m_page->newButton()->toolTip(), QStringLiteral("New received cheque"));
}

void TstChecksReceivedPage::exportMenu()
{
    m_app->server.setRoute("POST", api(QStringLiteral("/exports/receive-cheques")),
                           FakeReply::raw("%PDF-1.4", 200, "application/octet-stream"));
    QVERIFY(openPage());
    const QList<QAction *> actions = m_page->exportMenu()->actions();
    QCOMPARE(actions.size(), 2);
    QCOMPARE(actions[0]->text(), QStringLiteral("Export to Excel"));
    QCOMPARE(actions[0]->data().toString(), QStringLiteral("xlsx"));
    QCOMPARE(actions[1]->text(), QStringLiteral("Export PDF"));
    QCOMPARE(actions[1]->data().toString(), QStringLiteral("pdf"));
    // trigger() fires the action without opening the menu, which would otherwise need closing
    // again. The "pdf" action must arrive as format=1 in the query, and the share sheet is then
    // called once.
    actions[1]->trigger();
    QTRY_COMPARE(m_app->server.count("POST", api(QStringLiteral("/exports/receive-cheques"))), 1);
    QCOMPARE(m_app->server.requests("POST", api(QStringLiteral("/exports/receive-cheques")))
                 .first().query.queryItemValue(QStringLiteral("format")),
             QStringLiteral("1"));
    QTRY_COMPARE(m_app->plugins.shareSheet->calls.size(), 1);
}

void TstChecksReceivedPage::filterSheetShowsTheRouteAccount()
{
    QVERIFY(openPage(12));
    QTest::mouseClick(m_page->filterButton(), Qt::LeftButton);
    CcRegisterFilterSheet *sheet = m_page->filterSheet();
    QVERIFY(sheet);
    QTRY_VERIFY(sheet->isVisible());
    SystemSearchSelect *select = m_page->creditAccountSelect();
    QVERIFY(select);
    // The search body holds only the id 12; the name comes from the accounts reply of init().
    QCOMPARE(select->valueLabel()->text(), QStringLiteral("Ali"));
    QCOMPARE(lastSearchBody().value(QStringLiteral("creditAid")).toInt(), 12);
}

void TstChecksReceivedPage::filterSheetButtons_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("searches");
    QTest::addColumn<QByteArray>("body");
    // All rows first type 778 and 12.5 and turn the only pending switch off. Show keeps that, so
    // "pass" is absent from its body.
    QTest::newRow("show") << "show" << true
                          << QByteArray(R"({"brid":3,"fromDate":"2025-03-01","toDate":"2025-03-17","number":"778",)"
                                        R"("minAmount":12.5})");
    // This button adds the due date limit and brings "pass":true back although the switch was
    // turned off, while number and amount stay.
    QTest::newRow("due today") << "dueToday" << true
                               << QByteArray(R"({"brid":3,"fromDate":"2025-03-01","toDate":"2025-03-17",)"
                                             R"("passDateBefore":"2025-03-17","pass":true,"number":"778",)"
                                             R"("minAmount":12.5})");
    // Clearing drops the dates, the number and the amount and returns the switch to on, which
    // leaves the branch and "pass":true.
    QTest::newRow("clear filters") << "clear" << true << QByteArray(R"({"brid":3,"pass":true})");
    QTest::newRow("escape") << "escape" << false << QByteArray();
}

void TstChecksReceivedPage::filterSheetButtons()
{
    QFETCH(QString, button);
    QFETCH(bool, searches);
    QFETCH(QByteArray, body);
    QVERIFY(openPage());
    // Counted after the opening, so the page's own first search isn't taken for one the button
    // caused.
    const int before = m_app->server.count("POST", api(kSearch));
    CcRegisterFilterSheet *sheet = m_page->openFilterSheet();
    QTRY_VERIFY(sheet->isVisible());
    QTest::keyClicks(sheet->fields()->findChild<SystemTextField *>(QStringLiteral("ccFilterNumber"))->lineEdit(),
                     QStringLiteral("778"));
    QTest::keyClicks(sheet->fields()->findChild<AmountField *>(QStringLiteral("ccFilterMinAmount"))->lineEdit(),
                     QStringLiteral("12.5"));
    // The switch writes the controller at once; the same switch stays, focused.
    SystemSwitchTile *pending = m_page->onlyPendingSwitch();
    QVERIFY(pending);
    QTest::mouseClick(pending->toggle(), Qt::LeftButton);
    QVERIFY(!m_controller->onlyPending());
    QCOMPARE(m_page->onlyPendingSwitch(), pending);
    QVERIFY(!pending->toggle()->isChecked());

    if (button == QLatin1String("show"))
        QTest::mouseClick(sheet->showButton(), Qt::LeftButton);
    else if (button == QLatin1String("dueToday"))
        QTest::mouseClick(sheet->dueTodayButton(), Qt::LeftButton);
    else if (button == QLatin1String("clear"))
        QTest::mouseClick(sheet->clearButton(), Qt::LeftButton);
    else
        QTest::keyClick(sheet, Qt::Key_Escape);

    if (searches) {
        QTRY_COMPARE(m_app->server.count("POST", api(kSearch)), before + 1);
        QTRY_VERIFY(!m_controller->busy());
        // The whole object is compared, so a filter that should be absent fails the case just as a
        // wrong value does.
        QCOMPARE(lastSearchBody(), jsonOf(body));
    } else {
        QTRY_VERIFY(!m_page->filterSheet());
        // Pending events get a turn before the count, so a search queued by the closing would
        // still be noticed.
        QCoreApplication::processEvents();
        QCOMPARE(m_app->server.count("POST", api(kSearch)), before);
        // The edited values stay for the next search.
        QCOMPARE(m_controller->numberCtrl()->text(), QStringLiteral("778"));
        QVERIFY(!m_controller->onlyPending());
    }
}

void TstChecksReceivedPage::filterSheetStartsInTheNumberField()
{
    QVERIFY(openPage());
    // A widget has keyboard focus only in the active window, so hasFocus() below depends on this.
    m_root.activateWindow();
    CcRegisterFilterSheet *sheet = m_page->openFilterSheet();
    QTRY_VERIFY(sheet->isVisible());
    QLineEdit *number = sheet->fields()->findChild<SystemTextField *>(QStringLiteral("ccFilterNumber"))->lineEdit();
    QTRY_VERIFY(number->hasFocus());
}

void TstChecksReceivedPage::tappedCardOpensItsActions()
{
    QVERIFY(openPage());
    QString header;
    QStringList tiles;
    // Set up before the tap, as the callback has to meet the sheet when it appears. It copies the
    // texts out while the sheet exists, then presses Escape so that no action is chosen.
    dialog_answer::whenShown<CcActionSheet>([&header, &tiles](CcActionSheet *sheet) {
        header = sheet->titleLabel()->text();
        for (QPushButton *b : sheet->tileButtons())
            tiles << b->text();
        QTest::keyClick(sheet, Qt::Key_Escape);
    });
    RecordListArea *list = m_page->listArea();
    // Item views take mouse input on their viewport, so the click goes there. Card 1 is the second
    // row, and its header shows the id 42, not the cheque number 779.
    QTest::mouseClick(list->view()->viewport(), Qt::LeftButton, {}, list->cardRect(1).center());
    QTRY_COMPARE(header, QStringLiteral("Voucher number 42 \u00b7 Passed"));
    QCOMPARE(tiles, (QStringList{"Open voucher", "Reverse cash cleared", "History"}));
    QTRY_VERIFY(!sheet_test::isOpen<CcActionSheet>());
    // The last recorded request is still a POST, so opening and leaving the sheet has sent no GET
    // after it.
    QCOMPARE(m_app->server.requests().last().method, QByteArray("POST"));
}

void TstChecksReceivedPage::depreciationTakesDigitsAndPointOnly()
{
    DepreciationDialog dialog(&m_root);
    dialog.show();
    // Key by key: 1 stays, a is dropped, 2, the point and 5 stay, then the second point and the
    // minus are dropped, which leaves 12.5.
    QTest::keyClicks(dialog.field()->lineEdit(), QStringLiteral("1a2.5.-"));
    QCOMPARE(dialog.text(), QStringLiteral("12.5"));
    QCOMPARE(dialog.confirmButton()->text(), QStringLiteral("Save"));
    QCOMPARE(dialog.cancelButton()->text(), QStringLiteral("Cancel"));
    QCOMPARE(dialog.field()->label()->text(), QStringLiteral("Percentage"));
}

// The class with Q_OBJECT is declared in this source file and not in a header, so its moc output
// has to be included here, after the class.
QTEST_MAIN(TstChecksReceivedPage)
#include "tst_checks_received_page.moc"
