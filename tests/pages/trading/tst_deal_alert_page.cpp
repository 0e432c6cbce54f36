/*
 * Opens the deal desk through the router, lets a fake server answer its list request, and checks
 * what the widgets, the route, the snack messages and the recorded requests then show. One harness
 * lives for the whole run; before each test it is reset, the window is made narrow enough for
 * cards and a three-deal reply is set. Whatever the first load depends on, such as another reply,
 * a held request or menu permissions, has to be in place before the page opens. The later tests
 * open no page: they fill in a deal by hand and check the card and the share text that ItemDeal
 * makes of it. Those texts follow the language and calendar in force, which are put back after
 * each test.
 */
#include "app_language.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/trading/deal_alert/deal_alert_page.h"
#include "presentation/pages/trading/deal_alert/deal_alert_page_controller.h"
#include "presentation/pages/trading/deal_alert/item_deal.h"
#include "presentation/route_names/trading_route_names.h"
#include "presentation/widgets/custom_button.h"
#include "presentation/widgets/fields/custom_text_field.h"
#include "presentation/widgets/list/record_list_area.h"
#include "presentation/widgets/list/record_table_model.h"

#include "record_table_helpers.h"
#include "trade_page_harness.h"

#include <QAbstractItemView>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTreeView>

using namespace Qt::StringLiterals;

namespace {
// The same route that init() answers through api(). The two must agree, or a test's own reply
// would not take the place of the default one.
const QString kDaily = u"/api/v1/sale-buys/search/daily-transactions"_s;

// Builds a reply whose ids run from 1 to count, so the deal at position 1 has number 2, which is
// what the tests on the second deal look for. The figures agree with each other: 100 at a rate of
// 60000 is 6000000.
QJsonArray deskRows(int count)
{
    QJsonArray rows;
    // Starts at 1 because the desk opens nothing for a deal numbered 0.
    for (int i = 1; i <= count; ++i)
        rows.append(QJsonObject{{"id", i},           {"tradeType", 1},     {"crySymbol", "USD"},
                                {"againstCry", "TMN"}, {"amount", 100},     {"rate", 60000},
                                {"againstAmount", 6000000}, {"onAccountDetailName", "Walk-in"},
                                {"description", "Row " + QString::number(i)}});
    return rows;
}

// Labels keep the card's order and their trailing colon, so a caller has to look for the text plus
// ':'.
QStringList labelsOf(const RecordCard &card)
{
    QStringList labels;
    for (const RecordCardLine &line : card.lines)
        labels << line.label;
    return labels;
}

// Keeps the order of the buttons, so comparing with a list checks their order as well as their
// presence.
QStringList buttonIds(const RecordCard &card)
{
    QStringList ids;
    for (const RecordCardButton &button : card.buttons)
        ids << button.id;
    return ids;
}

// Gives the value of the first line with exactly this label. A missing line gives a null string,
// which compares equal to an empty value, so a test that a line is absent should look in
// labelsOf() instead.
QString valueOf(const RecordCard &card, const QString &label)
{
    for (const RecordCardLine &line : card.lines) {
        if (line.label == label)
            return line.value;
    }
    return {};
}
} // namespace

// Qt Test runs the private slots as tests. One with a matching "_data" slot runs once for each of
// its rows, with init() and cleanup() around each run.
class TestDealAlertPage : public QObject
{
    Q_OBJECT

private:
    // Started in initTestCase(), reset in init() and torn down at the very end; the window, the
    // fake server, the snacks and the plugins are all reached through it.
    TradePageHarness h;

    // Asked for again at each call and not kept, since a test may switch the language before it
    // reads a text.
    static const AppLocalizations &loc() { return AppLocalizations::of(); }

    // Replaces the whole permission map instead of adding to it, so after the call only these
    // three menus have an entry. Call it before the page opens.
    void setMenuLevels(int sell, int cash, int dual)
    {
        getIt.get<PermissionService>()->permissions =
            QVariantMap{{"sell", QVariantMap{{"menu", sell}}},
                        {"cashSell", QVariantMap{{"menu", cash}}},
                        {"doubleBuyingAndSelling", QVariantMap{{"menu", dual}}}};
    }

    // Gives the page, or null when the route is refused, another page is current, or the
    // placeholders are still there when the wait runs out. A failed first load ends the wait too.
    // Pass false when the first reply is held back: the placeholders would then outlast the wait.
    DealAlertPage *openDesk(bool waitForFirstPage = true)
    {
        if (!Router::instance().toNamed(TradingRoutes::dealAlertPage))
            return nullptr;
        auto *page = qobject_cast<DealAlertPage *>(Router::instance().currentPage());
        // The null check comes first, as the waiting lambda uses the page without a check of its
        // own.
        if (!page || (waitForFirstPage && !QTest::qWaitFor([page] { return !page->showsPlaceholders(); })))
            return nullptr;
        return page;
    }

    // Counts the first load too, and a request as soon as the server has it, even while its reply
    // is held. One search, retry or further page after opening therefore makes 2.
    int pageRequests() const { return h.app->server.count("POST", kDaily); }

    // The desk on a desktop window, its three deals rows of a table.
    DealAlertPage *openDeskTable()
    {
        // Widened before the page opens, as init() has left the window below the table's width.
        h.root.resize(1280, 800);
        DealAlertPage *page = openDesk();
        // Three is the size of init()'s default reply. With a reply of another length this wait
        // runs out and the caller gets null.
        const bool table = page && QTest::qWaitFor([page] {
            return page->listArea()->isShowingTable() && page->listArea()->tableModel()->rowCount() == 3;
        });
        return table ? page : nullptr;
    }

    // Where the second deal's row stands in the table's viewport, once laid out.
    static QRect secondDeal(DealAlertPage *page)
    {
        // Position 1 counts from zero, so this is the deal numbered 2.
        QTreeView *table = page->listArea()->table();
        const QModelIndex deal = page->listArea()->tableModel()->indexOfSource(1);
        // A row that is not laid out yet has a null rectangle, which QRect::contains() refuses, so
        // the wait ends only when the whole row can be clicked. On a timeout the caller gets an
        // invalid rectangle and has to check for it.
        const bool shown = QTest::qWaitFor([table, deal] {
            return table->viewport()->rect().contains(table->visualRect(deal));
        });
        return shown ? table->visualRect(deal) : QRect();
    }

    // Finds a card's button by the rectangle the list area reports, not as a widget, and clicks
    // its centre in the viewport. False means that the card in this row, counted from zero, has no
    // button with that id.
    static bool clickCardButton(DealAlertPage *page, int row, const QString &id)
    {
        RecordListArea *area = page->listArea();
        const QRect rect = area->buttonRect(row, id);
        if (!rect.isValid())
            return false;
        QTest::mouseClick(area->view()->viewport(), Qt::LeftButton, {}, rect.center());
        return true;
    }

private slots:
    void initTestCase()
    {
        h.start();
        app_language::reset();
    }
    // Runs before each data row as well, so no row starts with the reply or the window size of the
    // one before.
    void init()
    {
        h.reset();
        // Tests expect exactly one share after their click, so earlier calls must not be counted.
        h.app->plugins.shareSheet->calls.clear();
        // The deals' cards, below the table's width.
        h.root.resize(RecordListArea::tableFromWidth - 20, 900);
        h.app->server.setRoute("POST", api(u"/sale-buys/search/daily-transactions"_s), FakeReply::json(deskRows(3)));
    }
    // Runs after a failed test too, so a language or calendar set by a test that stopped halfway
    // does not reach the next one.
    void cleanup() { app_language::reset(); }
    void cleanupTestCase() { h.tearDown(); }

    void quickBarFollowsMenuLevels_data()
    {
        QTest::addColumn<QList<int>>("levels");
        QTest::addColumn<QStringList>("labels");
        // Levels are in the order sell, cash, double. Level 0 shows a button that opens its form,
        // 2 leaves the button out, and 1 shows it but refuses the press, so 0, 2, 1 leaves two
        // labels.
        QTest::newRow("sell, hidden cash, disabled double")
            << QList<int>{0, 2, 1} << QStringList{loc().homeSell(), loc().homeDoubleBuySell()};
        QTest::newRow("all hidden") << QList<int>{2, 2, 2} << QStringList{};
    }
    void quickBarFollowsMenuLevels()
    {
        QFETCH(QList<int>, levels);
        QFETCH(QStringList, labels);
        setMenuLevels(levels[0], levels[1], levels[2]);
        DealAlertPage *page = openDesk();
        QVERIFY(page);
        QStringList shown;
        for (QPushButton *button : page->quickNewButtons())
            shown << button->text();
        // An "&" in a label is shown as itself, so the button holds it doubled.
        QStringList escaped;
        // replace() changes the string it is called on, so it gets a copy of the const label.
        for (const QString &label : labels)
            escaped << QString(label).replace(u'&', u"&&"_s);
        QCOMPARE(shown, escaped);
        QCOMPARE(page->quickNewBar()->isVisible(), !labels.isEmpty());
        // With every menu hidden there is no first or last button to press.
        if (labels.isEmpty())
            return;
        // The refused button goes first, because it leaves the desk open. The other one moves on
        // to the buy/sell form, after which the desk's buttons can't be relied on.
        QTest::mouseClick(page->quickNewButtons().last(), Qt::LeftButton);
        QTRY_VERIFY(h.snacks().contains(loc().dcAccessDenied()));
        QCOMPARE(Router::instance().currentRoute(), TradingRoutes::dealAlertPage);
        QTest::mouseClick(page->quickNewButtons().first(), Qt::LeftButton);
        QTRY_COMPARE(Router::instance().currentRoute(), TradingRoutes::buySell);
    }

    void searchShowsOnceTheFirstPageIsIn()
    {
        // Held before the page opens, so the first request is the one that is caught and the
        // placeholders stay until release().
        FakeHold held = h.app->server.hold("POST", kDaily);
        DealAlertPage *page = openDesk(false);
        QVERIFY(page);
        QTRY_COMPARE(held.caught(), 1);
        QVERIFY(page->showsPlaceholders());
        QVERIFY(!page->searchPanel()->isVisible());
        // A widget has focus only in an active window. The window is activated before the reply is
        // let go, so that the focus given when the search appears can take effect.
        h.root.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&h.root));
        held.release();
        QTRY_VERIFY(!page->showsPlaceholders());
        QVERIFY(page->searchPanel()->isVisible());
        QTRY_VERIFY(page->searchField()->hasFocus());
        QCOMPARE(page->listArea()->view()->model()->rowCount(), 3);
    }

    void failedFirstLoadOffersRetry()
    {
        // A 500 with a message: the same text is expected both as a snack and inside the list.
        h.app->server.setRoute("POST", kDaily, FakeReply::json(QJsonObject{{"message", "Server down"}}, 500));
        DealAlertPage *page = openDesk();
        QVERIFY(page);
        QVERIFY(!page->searchPanel()->isVisible());
        QTRY_VERIFY(h.snacks().contains(u"Server down"_s));
        QPushButton *retry = nullptr;
        // Found by its text, and only if visible, so a retry button that exists but is hidden does
        // not count.
        for (QPushButton *button : page->listArea()->findChildren<QPushButton *>()) {
            if (button->text() == loc().retry() && button->isVisible())
                retry = button;
        }
        QVERIFY(retry);
        // The list says what failed, not that there is nothing.
        auto *error = page->listArea()->findChild<QLabel *>(u"recordListError"_s);
        QVERIFY(error);
        QVERIFY(error->isVisible());
        QCOMPARE(error->text(), u"Server down"_s);
        auto *empty = page->listArea()->findChild<QLabel *>(u"recordListEmpty"_s);
        // Passes whether the "nothing here" label was never made or is only hidden.
        QVERIFY(!empty || !empty->isVisible());
        // The new reply must be set before the press. Two deals, unlike the default three, show
        // that the list came from the retry.
        h.app->server.setRoute("POST", kDaily, FakeReply::json(deskRows(2)));
        QTest::mouseClick(retry, Qt::LeftButton);
        QTRY_COMPARE(page->controller()->deals().size(), 2);
        QCOMPARE(pageRequests(), 2);
        QVERIFY(page->searchPanel()->isVisible());
    }

    void searchSendsTextAndIgnoresPressesWhileLoading()
    {
        DealAlertPage *page = openDesk();
        QVERIFY(page);
        QTest::keyClicks(page->searchField(), u"ali"_s);
        // Held only after the page has loaded, so the request caught is the search and not the
        // first load.
        FakeHold held = h.app->server.hold("POST", kDaily);
        QTest::mouseClick(page->searchButton(), Qt::LeftButton);
        QTRY_COMPARE(held.caught(), 1);
        QVERIFY(page->showsPlaceholders());
        // Pressed while the first search is still held. The count of 2 is the first load plus one
        // search.
        QTest::mouseClick(page->searchButton(), Qt::LeftButton);
        QCOMPARE(pageRequests(), 2);
        held.release();
        QTRY_VERIFY(!page->showsPlaceholders());
        // Counted again after the reply, since a press kept back until loading ended would show up
        // as a third request.
        QCOMPARE(pageRequests(), 2);
        QCOMPARE(h.app->server.requests("POST", kDaily).last().json()["remark"].toString(), u"ali"_s);
    }

    void nextPageComesNearTheEnd()
    {
        h.app->server.setRoute("POST", kDaily, FakeReply::json(deskRows(5)));
        DealAlertPage *page = openDesk();
        QVERIFY(page);
        // At this window height five cards already reach past the list's end, so nothing more is
        // asked for until it is scrolled.
        QCOMPARE(pageRequests(), 1);
        QScrollBar *bar = page->listArea()->view()->verticalScrollBar();
        // The scroll bar clamps values below 0. With a maximum of 210, the step to 250 before the
        // end stops at 0 and is still 210 away, so the list stays clear of the 150 that must
        // trigger a load.
        QTRY_VERIFY(bar->maximum() > 200);
        // 250 from the end must ask for nothing and 150 must ask for the next page, so the page's
        // limit has to lie between the two.
        bar->setValue(bar->maximum() - 250);
        QCOMPARE(pageRequests(), 1);
        bar->setValue(bar->maximum() - 150);
        QTRY_COMPARE(pageRequests(), 2);
        QTRY_VERIFY(page->controller()->hasReachedEnd());
    }

    void tallWindowAsksUntilTheListFills()
    {
        // Taller than init()'s 900 but still below the table's width, so the deals stay cards.
        h.root.resize(RecordListArea::tableFromWidth - 20, 1600);
        h.app->server.setRoute("POST", kDaily, FakeReply::json(deskRows(5)));
        DealAlertPage *page = openDesk();
        QVERIFY(page);
        // Five cards leave the list short of its end: the next page is asked for without a scroll.
        QTRY_VERIFY(pageRequests() >= 2);
        QScrollBar *bar = page->listArea()->view()->verticalScrollBar();
        // Either outcome settles the list: it now overflows and can be scrolled, or there are no
        // more deals to fill it with.
        QTRY_VERIFY(bar->maximum() > 0 || page->controller()->hasReachedEnd());
        h.root.resize(RecordListArea::tableFromWidth - 20, 900);
    }

    // On a desktop window the deals are rows of a table: many to a screen,
    // each value under its heading; the search is a field with its button.
    void deskIsATableOnADesktopWindow()
    {
        h.root.resize(1280, 800);
        h.app->server.setRoute("POST", kDaily, FakeReply::json(deskRows(30)));
        DealAlertPage *page = openDesk();
        QVERIFY(page);
        RecordListArea *area = page->listArea();
        QTRY_VERIFY(area->isShowingTable());
        RecordTableModel *model = area->tableModel();
        // Compared with the controller's own count and not with 30, so it still holds if another
        // page has come in meanwhile.
        QTRY_COMPARE(model->rowCount(), int(page->controller()->deals().size()));
        // One line a deal, not a card.
        const QFontMetrics metrics(area->table()->font());
        // Under two text heights: with a font 16 pixels high, a row must stay below 32.
        QVERIFY(area->table()->visualRect(model->index(0, 0)).height() < 2 * metrics.height());
        QStringList headings;
        for (int c = 0; c < model->columnCount(); ++c)
            headings << model->headerData(c, Qt::Horizontal).toString();
        for (const QString &heading : {loc().customerName(), loc().currencyAmount(), loc().againstCurrencyAmount()})
            QVERIFY2(headings.contains(heading), qPrintable(headings.join(u'|')));
        // A heading is a label, not a card's "label:".
        for (const QString &heading : std::as_const(headings))
            QVERIFY2(!heading.endsWith(u':'), qPrintable(heading));
        // The deal's buttons are the row's menu.
        QCOMPARE(area->table()->contextMenuPolicy(), Qt::DefaultContextMenu);

        QTRY_VERIFY(page->searchPanel()->isVisible());
        QWidget *button = page->searchButton();
        // Both rectangles are mapped to the root window, because positions relative to different
        // parents could not be compared.
        const QRect field(page->searchField()->mapTo(&h.root, QPoint(0, 0)), page->searchField()->size());
        const QRect pressed(button->mapTo(&h.root, QPoint(0, 0)), button->size());
        QVERIFY2(pressed.width() < 240, qPrintable(QString::number(pressed.width())));
        // QRect::right() is the last pixel inside, so a difference of 1 means the two touch. With
        // the field ending at 799, the button may start anywhere from 800 to 815.
        QVERIFY(pressed.left() - field.right() <= 16 && pressed.left() > field.right());
        QVERIFY(field.width() > h.root.width() / 2);
        h.root.resize(RecordListArea::tableFromWidth - 20, 900);
    }

    // As a table the deals carry no buttons of their own: Enter or a double
    // click on a deal opens its voucher, as "View voucher" does on a card.
    void deskTableOpensTheDeal_data()
    {
        QTest::addColumn<bool>("byKey");
        QTest::newRow("Enter") << true;
        QTest::newRow("double click") << false;
    }
    // Both ways must lead to the same form with the same number. The window has to be active
    // first, or the table could not take the keyboard focus.
    void deskTableOpensTheDeal()
    {
        QFETCH(bool, byKey);
        DealAlertPage *page = openDeskTable();
        QVERIFY(page);
        QTreeView *table = page->listArea()->table();
        h.root.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&h.root));
        const QRect second = secondDeal(page);
        QVERIFY(second.isValid());
        if (byKey) {
            QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, second.center());
            QTRY_VERIFY(table->hasFocus());
            // A click chooses the row; it opens nothing.
            QCOMPARE(Router::instance().currentRoute(), TradingRoutes::dealAlertPage);
            // Return acts on the row the click has just made current, so the click and the wait
            // for focus must come before it.
            QTest::keyClick(table, Qt::Key_Return);
        } else {
            // A double click: a click, then the second press that doubles it.
            QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, second.center());
            QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, second.center());
        }
        QTRY_COMPARE(Router::instance().currentRoute(), TradingRoutes::buySell);
        // The form is told which deal to open through the route's arguments; 2 is the id of the
        // second row.
        QCOMPARE(Router::instance().arguments().value(u"number"_s).toLongLong(), 2);
    }

    // The card's Share, Refresh and View voucher are buttons of the page
    // while the deals are a table, for the deal the keyboard is on.
    void deskTableHasTheDealButtons()
    {
        DealAlertPage *page = openDeskTable();
        QVERIFY(page);
        // Looked up by object name, so renaming these in the page breaks the test even if the
        // buttons stay the same.
        auto *share = page->findChild<QPushButton *>(u"dealShareButton"_s);
        auto *refresh = page->findChild<QPushButton *>(u"dealRefreshButton"_s);
        auto *view = page->findChild<QPushButton *>(u"dealViewButton"_s);
        QVERIFY(share && refresh && view);
        QTRY_VERIFY(share->isVisible() && refresh->isVisible() && view->isVisible());
        QCOMPARE(share->text(), loc().plShare());
        QCOMPARE(refresh->text(), loc().udUpdateAll());
        QCOMPARE(view->text(), loc().dtViewDocument());
        // On the search's line, after its button.
        const QRect searchBox(page->searchButton()->mapTo(&h.root, QPoint(0, 0)), page->searchButton()->size());
        const QRect shareBox(share->mapTo(&h.root, QPoint(0, 0)), share->size());
        // Compares the vertical centres, with 4 pixels of play, because the two buttons need not
        // be equally high.
        QVERIFY(qAbs(searchBox.center().y() - shareBox.center().y()) <= 4);
        QVERIFY(shareBox.left() > searchBox.right());
        // No deal chosen yet: nothing to share.
        QVERIFY(!share->isEnabled() && !refresh->isEnabled() && !view->isEnabled());

        const QRect second = secondDeal(page);
        QVERIFY(second.isValid());
        QTest::mouseClick(page->listArea()->table()->viewport(), Qt::LeftButton, {}, second.center());
        QTRY_VERIFY(share->isEnabled() && refresh->isEnabled() && view->isEnabled());
        QTest::mouseClick(share, Qt::LeftButton);
        QTRY_COMPARE(h.app->plugins.shareSheet->calls.size(), 1);
        // The expected text is built from the deal at position 1, so this proves which deal was
        // shared. The wording itself is pinned by shareTextReadsLineByLine().
        QCOMPARE(h.app->plugins.shareSheet->calls.first().text,
                 ItemDeal::buildDealShareText(page->controller()->deals().at(1), loc()));
        // The list gave 100 as the amount, so 250 can only come from this reply. It is set just
        // before the press that asks for it.
        h.app->server.setRoute("GET", api(u"/sale-buys/2"_s),
                               FakeReply::json(QJsonObject{{"id", 2}, {"amount", 250}, {"rate", 60000},
                                                           {"crySymbol", "USD"}, {"againstCry", "TMN"}}));
        QTest::mouseClick(refresh, Qt::LeftButton);
        // The refreshed deal must keep its position in the list. The field is optional, and
        // QCOMPARE wants both sides of the same type, hence the wrapping.
        QTRY_COMPARE(page->controller()->deals().at(1).currencyAmount, std::optional<QString>(u"250"_s));
        // View comes last, as it leaves the desk.
        QTest::mouseClick(view, Qt::LeftButton);
        QTRY_COMPARE(Router::instance().currentRoute(), TradingRoutes::buySell);
        QCOMPARE(Router::instance().arguments().value(u"number"_s).toLongLong(), 2);
    }

    void deskCardsKeepTheirOwnButtons()
    {
        DealAlertPage *page = openDesk();
        QVERIFY(page);
        QVERIFY(page->listArea()->isShowingCards());
        auto *share = page->findChild<QPushButton *>(u"dealShareButton"_s);
        // The page may leave the button out or only hide it; both are right for cards.
        QVERIFY(!share || !share->isVisible());
    }

    void dealsOpenTheFormOfTheirType_data()
    {
        QTest::addColumn<QJsonObject>("row");
        QTest::addColumn<QString>("route");
        QTest::addColumn<bool>("refresh");
        // regType picks the form: 1 or none gives buy/sell, 2 gives cash and 70 gives double. Only
        // the double deal is expected without a Refresh button.
        QTest::newRow("buy/sell") << QJsonObject{{"id", 12}, {"regType", 1}} << TradingRoutes::buySell << true;
        QTest::newRow("no type") << QJsonObject{{"id", 12}} << TradingRoutes::buySell << true;
        QTest::newRow("cash") << QJsonObject{{"id", 12}, {"regType", 2}} << TradingRoutes::cashBuySell << true;
        QTest::newRow("double") << QJsonObject{{"id", 12}, {"regType", 70}} << TradingRoutes::doubleBuySell << false;
    }
    void dealsOpenTheFormOfTheirType()
    {
        QFETCH(QJsonObject, row);
        QFETCH(QString, route);
        QFETCH(bool, refresh);
        h.app->server.setRoute("POST", kDaily, FakeReply::json(QJsonArray{row}));
        DealAlertPage *page = openDesk();
        QVERIFY(page);
        // An invalid rectangle means the card lacks the button. This is checked before View is
        // pressed, because that changes the page.
        QCOMPARE(page->listArea()->buttonRect(0, u"refresh"_s).isValid(), refresh);
        QVERIFY(clickCardButton(page, 0, u"view"_s));
        QTRY_COMPARE(Router::instance().currentRoute(), route);
        QCOMPARE(Router::instance().arguments().value(u"number"_s).toLongLong(), 12);
    }

    void dealWithoutNumberOpensNothing_data()
    {
        QTest::addColumn<QJsonObject>("row");
        QTest::addColumn<bool>("refresh");
        // Number 0 and no number differ only in the Refresh button: with 0 the card still has it.
        // View is on both cards and must open nothing for either.
        QTest::newRow("number 0") << QJsonObject{{"id", 0}} << true;
        QTest::newRow("no number") << QJsonObject{{"amount", 5}} << false;
    }
    void dealWithoutNumberOpensNothing()
    {
        QFETCH(QJsonObject, row);
        QFETCH(bool, refresh);
        h.app->server.setRoute("POST", kDaily, FakeReply::json(QJsonArray{row}));
        DealAlertPage *page = openDesk();
        QVERIFY(page);
        QCOMPARE(page->listArea()->buttonRect(0, u"refresh"_s).isValid(), refresh);
        QVERIFY(clickCardButton(page, 0, u"view"_s));
        // Waiting for the snack first makes sure the press has been handled; only then does an
        // unchanged route prove anything.
        QTRY_VERIFY(h.snacks().contains(loc().trNoTrades()));
        QCOMPARE(Router::instance().currentRoute(), TradingRoutes::dealAlertPage);
    }

    // Unlike the page's buttons over a table, these act on the card they stand on, so no deal has
    // to be chosen first.
    void cardButtonsShareAndRefresh()
    {
        DealAlertPage *page = openDesk();
        QVERIFY(page);
        QVERIFY(clickCardButton(page, 1, u"share"_s));
        QTRY_COMPARE(h.app->plugins.shareSheet->calls.size(), 1);
        QCOMPARE(h.app->plugins.shareSheet->calls.first().text,
                 ItemDeal::buildDealShareText(page->controller()->deals().at(1), loc()));
        h.app->server.setRoute("GET", api(u"/sale-buys/2"_s),
                               FakeReply::json(QJsonObject{{"id", 2}, {"amount", 250}, {"rate", 60000},
                                                           {"crySymbol", "USD"}, {"againstCry", "TMN"}}));
        QVERIFY(clickCardButton(page, 1, u"refresh"_s));
        QTRY_COMPARE(page->controller()->deals().at(1).currencyAmount, std::optional<QString>(u"250"_s));
    }

    void cardShowsWhatTheDealHas()
    {
        // Only the fields under test are filled in; the others keep the defaults of DealsData.
        DealsData deal;
        deal.generalNumber = u"8"_s;
        deal.currencySymbol = u"USD"_s;
        deal.againstCurrencySymbol = u"TMN"_s;
        deal.currencyAmount = u"100"_s;
        deal.rate = u"60000"_s;
        deal.commission = u"0.4"_s;
        deal.charge = u"25"_s;
        deal.dravRate1 = 1.0;
        deal.dravRate2 = 1.0;
        deal.swapedAgainst = true;
        deal.description = u"  Paid in cash"_s;
        const RecordCard card = ItemDeal::card(deal, loc());
        const QStringList labels = labelsOf(card);
        // A fraction of a unit is a figure too: never rounded away.
        QCOMPARE(valueOf(card, loc().commission() + u':'), u"0.4"_s);
        QCOMPARE(valueOf(card, loc().chargeLabel() + u':'), u"25"_s);
        QCOMPARE(valueOf(card, loc().swappedAgainst() + u':'), loc().activeLabel());
        // A board rate of exactly 1 gets no line on the card, while the share text below still
        // prints it, with eight decimals.
        QVERIFY(!labels.contains(loc().dravRate1() + u':'));
        QVERIFY(!labels.contains(loc().dravRate2() + u':'));
        QCOMPARE(valueOf(card, loc().exchangeRate() + u':'), u"60,000"_s);
        // The spaces before the description are trimmed on the card.
        QCOMPARE(valueOf(card, loc().descriptionLabel() + u':'), u"Paid in cash"_s);
        QVERIFY(ItemDeal::buildDealShareText(deal, loc()).contains(loc().dravRate1() + u" 1.00000000\n"_s));
        QCOMPARE(buttonIds(card), (QStringList{u"share"_s, u"refresh"_s, u"view"_s}));
    }

    void cardTitleFollowsThePair_data()
    {
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<QString>("against");
        QTest::addColumn<bool>("isBuy");
        QTest::addColumn<QString>("title");
        // Buy or Sell is the title only when one side is the local currency: here TMN as the
        // against side and IRR as the first. The match is exact, so "tmn" and " TMN" count as
        // foreign and give the exchange title, whichever way isBuy points.
        QTest::newRow("exchange") << u"USD"_s << u"EUR"_s << true << loc().exmom();
        QTest::newRow("buy") << u"USD"_s << u"TMN"_s << true << loc().buymom();
        QTest::newRow("sell") << u"IRR"_s << u"USD"_s << false << loc().sellmom();
        QTest::newRow("lower case toman") << u"USD"_s << u"tmn"_s << true << loc().exmom();
        QTest::newRow("blank before") << u"USD"_s << u" TMN"_s << false << loc().exmom();
    }
    void cardTitleFollowsThePair()
    {
        QFETCH(QString, symbol);
        QFETCH(QString, against);
        QFETCH(bool, isBuy);
        QFETCH(QString, title);
        DealsData deal;
        deal.currencySymbol = symbol;
        deal.againstCurrencySymbol = against;
        deal.isBuy = isBuy;
        QCOMPARE(ItemDeal::card(deal, loc()).title, title);
    }

    void cardHeaderShowsTimeAndProfit()
    {
        DealsData deal;
        // Zero is a profit and not a missing figure: it shows as "0" in the positive tone. Only an
        // unset profit, tried at the end, leaves the amount empty.
        deal.dravProfit = 0.0;
        // Without a time of its own, the deal reads now.
        app_language::useCalendar(1);
        const auto now = [] { return QDateTime::currentDateTime().toString(u"yyyy-MM-dd - HH:mm"_s); };
        // The clock is read on both sides of building the card, since the minute may turn in
        // between: at 10:59 the card may already say 11:00, and either reading passes.
        const QString before = now();
        const RecordCard card = ItemDeal::card(deal, loc());
        const QString after = now();
        QVERIFY2(card.subtitle == before || card.subtitle == after, qPrintable(card.subtitle));
        QCOMPARE(card.amount, u"0"_s);
        QCOMPARE(card.amountTone, CardTone::positive);
        QVERIFY(!card.chips.isEmpty());
        QCOMPARE(card.chips.first().text, loc().profit());
        deal.dravProfit = -3.5;
        const RecordCard loss = ItemDeal::card(deal, loc());
        QCOMPARE(loss.amountTone, CardTone::negative);
        QCOMPARE(loss.chips.first().text, loc().loss());
        deal.dravProfit.reset();
        QVERIFY(ItemDeal::card(deal, loc()).amount.isEmpty());
    }

    // The deal's time in the user's calendar and the language's digits.
    void cardHeaderShowsTheDealsTime_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("calendar");
        QTest::addColumn<QString>("shown");
        // All four rows show one moment. Calendar 1 is Gregorian and 0 is Jalali, whose year 1403
        // began on 20 March 2024, so 24 March is its fifth day: 1403/01/05. The separator changes
        // with the calendar.
        QTest::newRow("English, Gregorian") << "en" << 1 << "2024-03-24 - 09:05";
        QTest::newRow("English, Jalali") << "en" << 0 << "1403/01/05 - 09:05";
        // U+06F0 to U+06F9 are the Persian digits 0 to 9, so the first four escapes read 2024.
        QTest::newRow("Persian, Gregorian")
            << "fa" << 1 << u"\u06F2\u06F0\u06F2\u06F4-\u06F0\u06F3-\u06F2\u06F4 - \u06F0\u06F9:\u06F0\u06F5"_s;
        QTest::newRow("Persian, Jalali")
            << "fa" << 0 << u"\u06F1\u06F4\u06F0\u06F3/\u06F0\u06F1/\u06F0\u06F5 - \u06F0\u06F9:\u06F0\u06F5"_s;
    }
    void cardHeaderShowsTheDealsTime()
    {
        QFETCH(QString, language);
        QFETCH(int, calendar);
        QFETCH(QString, shown);
        // Both are set before the card is built, as its texts are formatted at that moment.
        app_language::use(language);
        app_language::useCalendar(calendar);
        DealsData deal;
        deal.dateTime = QDateTime(QDate(2024, 3, 24), QTime(9, 5));
        QCOMPARE(ItemDeal::card(deal, loc()).subtitle, shown);
        // The share text closes with the same time as the card's header, followed by a line break.
        QVERIFY(ItemDeal::buildDealShareText(deal, loc()).endsWith(shown + u'\n'));
    }

    void shareTextReadsLineByLine()
    {
        // Fields left unset, such as commission, charge and the second board rate, must add no
        // line to the text.
        DealsData deal;
        deal.isBuy = false;
        deal.generalNumber = u"4711"_s;
        deal.customerName = u"Walk-in"_s;
        deal.currencyAmount = u"100"_s;
        deal.currencySymbol = u"USD"_s;
        deal.againstCurrencyAmount = u"6000000"_s;
        deal.againstCurrencySymbol = u"TMN"_s;
        deal.rate = u"60000"_s;
        deal.dravRate1 = 58000.0;
        deal.dravProfit = 200000.0;
        deal.dateTime = QDateTime(QDate(2024, 5, 1), QTime(10, 20));
        // Written out in English instead of taken from loc(), so it pins the wording, the order
        // and the decimals: eight for rates, two for the profit, none added to whole amounts. 1
        // May 2024 is 1403/02/12, as the first Jalali month has 31 days and the second therefore
        // begins on 20 April.
        const QStringList expected{u"Sell Deal"_s,
                                   u"Deal number 4711"_s,
                                   u"Customer name Walk-in"_s,
                                   u"Currency amount 100 USD"_s,
                                   u"Against currency amount 6,000,000 TMN"_s,
                                   u"Exchange rate 60,000.00000000"_s,
                                   u"Board rate 58,000.00000000"_s,
                                   u"Profit 200,000.00"_s,
                                   u"1403/02/12 - 10:20"_s}; // the profile's Jalali calendar
        // join() puts breaks only between the lines, so the one after the last line is added by
        // hand.
        QCOMPARE(ItemDeal::buildDealShareText(deal, loc()), expected.join(u'\n') + u'\n');
    }
};

// Supplies main() and the application object the widgets need. The moc include after it is
// required because the Q_OBJECT class is declared in a source file and not in a header.
QTEST_MAIN(TestDealAlertPage)
#include "tst_deal_alert_page.moc"
