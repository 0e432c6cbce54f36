// The daily-transactions register on a desktop window, through its route
// against the fake server: trades as table rows under their currency's row,
// cards on a narrow window, the details from Enter or a double click, sorting
// and right to left.

#include "app_routes.h"
#include "core/navigation/router.h"
#include "l10n/app_localizations.h"
#include "l10n/localization_scope.h"
#include "presentation/pages/trading/daily_transactions/list_of_daily_transactions_controller.h"
#include "presentation/pages/trading/daily_transactions/list_of_daily_transactions_model.h"
#include "presentation/pages/trading/daily_transactions/list_of_daily_transactions_page.h"
#include "presentation/route_names/trading_route_names.h"
#include "presentation/shared/register/register_controller.h"
#include "presentation/shared/register/register_details_sheet.h"
#include "presentation/widgets/list/record_cards_model.h"
#include "presentation/widgets/list/record_list_area.h"
#include "presentation/widgets/list/record_table_model.h"
#include "presentation/widgets/overlays/snack_bar_host.h"
#include "presentation/widgets/utils.h"
#include "record_table_helpers.h"
#include "sheet_test_helpers.h"
#include "test_app.h"

#include <QHeaderView>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QTreeView>
#include <QtTest>

namespace {
const QString kSearch = QStringLiteral("/sale-buys/search/daily-transactions");
constexpr int kTrades = 60;

// Forty dollar trades and twenty euro ones, amounts out of order.
QJsonArray dailyRows()
{
    // Amounts run through (i * 37) % 101 + 1, so they start 1, 38, 75, 11. 37 and 101 share no
    // factor and i stays below 101, so no amount repeats and an unsorted list can't pass for a
    // sorted one.
    QJsonArray rows;
    for (int i = 0; i < kTrades; ++i) {
        rows.append(QJsonObject{{"id", 100 + i},
                                {"tradeType", i % 2},
                                {"crySymbol", i < 40 ? "USD" : "EUR"},
                                {"amount", (i * 37) % 101 + 1},
                                {"againstCry", "IRR"},
                                {"againstAmount", 5000 + i},
                                {"rate", 1.5},
                                {"dateTime", "2024-05-01T09:30:15"},
                                {"onAccountDetailName", QStringLiteral("Customer %1").arg(i)},
                                {"payType", 1}});
    }
    return rows;
}

using Kind = ListOfDailyTransactionsModel::Entry::Kind;
} // namespace

// One window and one TestApp serve the whole class, while init() rebuilds server routes, sign-in
// and settings before each test. The tests reach the page through the router, then compare three
// views of the same data: the controller's rows, the flat list of entries and the table's tree.
class TstDailyTransactionsTable : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Set before any page exists, so text formatted with the default locale doesn't depend on
        // the machine that runs the test.
        QLocale::setDefault(QLocale(QStringLiteral("en_US")));
        m_app = std::make_unique<TestApp>();
        attachAppRoutes(m_root, QSize(1280, 800));
        m_root.show();
        QVERIFY(QTest::qWaitForWindowExposed(&m_root));
        Utils::installSnackBarHost(&m_root);
        // Today is pinned to a day in the same month as the rows' 2024-05-01, so a run gives the
        // same result on any date.
        RegisterController::setClock([] { return QDate(2024, 5, 15); });
    }
    void init()
    {
        sheet_test::closeAll();
        Router::instance().clear();
        // The narrow-window test may stop at a failed check while the window is still 880 wide, so
        // the size is put back here and not left to that test.
        m_root.resize(1280, 800);
        // The reset has to come before the sign-in and the routes below, which set up the server
        // again for the next test.
        m_app->server.reset();
        m_app->signIn();
        Utils::resetForTest();
        m_app->plugins.settings->values.clear();
        FakeServer &s = m_app->server;
        for (const char *path : {"/ac-tables", "/currencies", "/branches/users", "/discounts"})
            s.setRoute("GET", api(QString::fromLatin1(path)), FakeReply::json(QJsonArray{}));
        s.setRoute("POST", api("/trans/search/account-balance"), FakeReply::json(QJsonArray{}));
        s.setRoute("POST", api(kSearch), FakeReply::json(dailyRows()));
    }
    void cleanup()
    {
        sheet_test::closeAll();
        Router::instance().clear();
        // Language and direction are restored here because a failed QVERIFY returns from the test
        // at once, and lines at the end of the Persian test would then be skipped.
        LocalizationScope::instance()->setLocale(QStringLiteral("en"));
        QGuiApplication::setLayoutDirection(Qt::LeftToRight);
    }
    void cleanupTestCase()
    {
        RegisterController::setClock({});
        // The router is cleared while the app still exists, and only then is the app destroyed.
        Router::instance().clear();
        m_app.reset();
    }

    void showsFifteenRecordsAtDesktopSize();
    void cardsOnANarrowWindow();
    void enterAndDoubleClickOpenTheDetails();
    void clickOnACurrencyRowFoldsIt();
    void sortsByTheAmount();
    void readsRightToLeftInPersian();

private:
    // Goes to the route and waits in two steps, first for the controller to finish loading, then
    // for the list area to show its records. Gives null if a step fails or times out, because
    // QVERIFY can't be used in a function that returns a value; callers must check the pointer
    // before using it.
    ListOfDailyTransactionsPage *open()
    {
        if (!Router::instance().toNamed(TradingRoutes::dailyTransactions))
            return nullptr;
        auto *page = qobject_cast<ListOfDailyTransactionsPage *>(Router::instance().currentPage());
        if (!page || !QTest::qWaitFor([page] { return page->controller() && !page->controller()->loading(); }))
            return nullptr;
        // This is waited for at desktop width too, where the tests then find isShowingTable()
        // true, so the two calls aren't opposites.
        if (!QTest::qWaitFor([page] { return page->listArea()->isShowingCards(); }))
            return nullptr;
        // Delivers events already posted, such as layout requests, before a test reads rectangles
        // or sends clicks.
        QCoreApplication::processEvents();
        return page;
    }
    // The list row of the first trade of the first group.
    static int firstTrade(ListOfDailyTransactionsPage *page)
    {
        // The entries form one flat list in which currency rows take a place as well, so a
        // position here is a list row and not an index into the controller's rows.
        for (int i = 0; i < page->entries()->rowCount(); ++i) {
            if (page->entries()->entryAt(i).kind == Kind::trade)
                return i;
        }
        return -1;
    }
    // Goes from list row to entry, and from the entry's row to the controller's record. The
    // value() lookups give an empty string for a record that isn't there.
    static QString idOf(ListOfDailyTransactionsPage *page, int listRow)
    {
        const QVariantMap row = page->controller()->rows().value(page->entries()->entryAt(listRow).row);
        return row.value(QStringLiteral("id")).toString();
    }

    std::unique_ptr<TestApp> m_app;
    QWidget m_root;
};

void TstDailyTransactionsTable::showsFifteenRecordsAtDesktopSize()
{
    ListOfDailyTransactionsPage *page = open();
    QVERIFY(page);
    RecordListArea *area = page->listArea();
    QVERIFY(area->isShowingTable());
    QVERIFY(area->table()->isVisible());
    // Counts the records that fit in the viewport without scrolling; the message adds the viewport
    // height, so a failure shows whether the rows or the space changed.
    const int shown = table_test::recordsInView(area);
    QVERIFY2(shown >= 15, qPrintable(QStringLiteral("%1 in %2 px").arg(shown).arg(area->table()->viewport()->height())));
    // Every trade is a row under its currency's row; the totals stand apart.
    RecordTableModel *model = area->tableModel();
    // Three top-level rows: dollars, euros and the totals. The first two must hold 40 + 20 = 60
    // children between them.
    QCOMPARE(model->rowCount(), 3);
    QCOMPARE(model->rowCount(model->index(0, 0)) + model->rowCount(model->index(1, 0)), kTrades);
}

void TstDailyTransactionsTable::cardsOnANarrowWindow()
{
    // Resized before the page opens, so the narrow layout is its first one; the later resize then
    // tests the change on a live page.
    m_root.resize(880, 800);
    ListOfDailyTransactionsPage *page = open();
    QVERIFY(page);
    RecordListArea *area = page->listArea();
    QVERIFY(!area->isShowingTable());
    QVERIFY(area->view()->isVisible());
    // Wider again: the table.
    m_root.resize(1280, 800);
    QTRY_VERIFY(area->isShowingTable());
}

void TstDailyTransactionsTable::enterAndDoubleClickOpenTheDetails()
{
    ListOfDailyTransactionsPage *page = open();
    QVERIFY(page);
    RecordListArea *area = page->listArea();
    const int trade = firstTrade(page);
    // Row 0 is the currency row, so a trade starts at 1 or later; the check also catches the -1
    // for no trade.
    QVERIFY(trade > 0);
    QTreeView *table = area->table();
    // A single click only chooses the row.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table_test::rowRect(area, trade).center());
    QVERIFY(!sheet_test::isOpen<RegisterDetailsSheet>());
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, table_test::rowRect(area, trade).center());
    RegisterDetailsSheet *sheet = sheet_test::waitFor<RegisterDetailsSheet>();
    QVERIFY(sheet);
    QVERIFY(sheet->titleLabel()->text().endsWith("#" + idOf(page, trade)));
    // The first sheet must be gone, or the next waitFor could find it and pass without Enter
    // having opened anything.
    sheet_test::closeAll();

    table->setFocus();
    // indexOfSource() turns a list row into the tree's index. The second trade is used so that its
    // id differs from the one just shown.
    table->setCurrentIndex(area->tableModel()->indexOfSource(trade + 1));
    QTest::keyClick(table, Qt::Key_Return);
    sheet = sheet_test::waitFor<RegisterDetailsSheet>();
    QVERIFY(sheet);
    QVERIFY(sheet->titleLabel()->text().endsWith("#" + idOf(page, trade + 1)));
}

void TstDailyTransactionsTable::clickOnACurrencyRowFoldsIt()
{
    ListOfDailyTransactionsPage *page = open();
    QVERIFY(page);
    RecordListArea *area = page->listArea();
    // The key is taken before the click, to ask the controller about the same group afterwards.
    const QString key = page->controller()->grouped().first().key;
    QTest::mouseClick(area->table()->viewport(), Qt::LeftButton, {}, table_test::rowRect(area, 0).center());
    QVERIFY(page->controller()->isCollapsed(key));
    // The fold must reach both sides: the controller remembers the key, and the group stays in the
    // table with no children.
    QCOMPARE(area->tableModel()->rowCount(area->tableModel()->index(0, 0)), 0);
    QVERIFY(!sheet_test::isOpen<RegisterDetailsSheet>());
}

void TstDailyTransactionsTable::sortsByTheAmount()
{
    ListOfDailyTransactionsPage *page = open();
    QVERIFY(page);
    RecordListArea *area = page->listArea();
    RecordTableModel *model = area->tableModel();
    QHeaderView *header = area->table()->header();
    // The column is found by its header text, so the test still holds if the columns are
    // reordered.
    int amount = -1;
    for (int c = 0; c < model->columnCount(); ++c) {
        if (model->headerData(c, Qt::Horizontal).toString() == AppLocalizations::of().homeAmount())
            amount = c;
    }
    QVERIFY(amount >= 0);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(amount) + 10, header->height() / 2));
    QCOMPARE(header->sortIndicatorSection(), amount);
    QCOMPARE(header->sortIndicatorOrder(), Qt::AscendingOrder);
    // Within each currency, the trades by their amount.
    for (int g = 0; g < 2; ++g) {
        const QModelIndex group = model->index(g, 0);
        // Lower than the smallest amount, 1, so the first trade passes.
        double last = -1;
        for (int r = 0; r < model->rowCount(group); ++r) {
            // The way back from tree to record: table index to list row, list row to entry, entry
            // to the controller's row. The raw amount is compared, not the formatted cell text.
            const int listRow = model->sourceRow(model->index(r, 0, group));
            const double value = page->controller()->rows().value(page->entries()->entryAt(listRow).row)
                                     .value(QStringLiteral("amount")).toDouble();
            QVERIFY(value >= last);
            last = value;
        }
    }
}

void TstDailyTransactionsTable::readsRightToLeftInPersian()
{
    // Language and direction are both set before the page opens, so it is built right to left from
    // the start.
    LocalizationScope::instance()->setLocale(QStringLiteral("fa"));
    QGuiApplication::setLayoutDirection(Qt::RightToLeft);
    ListOfDailyTransactionsPage *page = open();
    QVERIFY(page);
    RecordListArea *area = page->listArea();
    QVERIFY(area->isShowingTable());
    QTreeView *table = area->table();
    QCOMPARE(table->layoutDirection(), Qt::RightToLeft);
    // The first column at the right edge, the next ones to its left.
    QHeaderView *header = table->header();
    QVERIFY(header->sectionViewportPosition(0) > header->sectionViewportPosition(1));
    const int trade = firstTrade(page);
    // The cells are checked as well as the header, since both must mirror for the columns to line
    // up.
    const QRect first = table->visualRect(area->tableModel()->indexOfSource(trade, 0));
    const QRect second = table->visualRect(area->tableModel()->indexOfSource(trade, 1));
    QVERIFY(first.left() > second.left());
    QCOMPARE(area->tableModel()->headerData(2, Qt::Horizontal).toString(), AppLocalizations::of().homeAmount());
    QVERIFY(table_test::recordsInView(area) >= 15);
}

QTEST_MAIN(TstDailyTransactionsTable)
#include "tst_daily_transactions_table.moc"
