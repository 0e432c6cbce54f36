// The double-trades page through its route, with real widgets against the
// fake server: profit roll-up and flags, cards, selection, the details sheet
// and the exports.

#include "app_routes.h"
#include "presentation/widgets/server_text.h"
#include "core/navigation/router.h"
#include "l10n/app_localizations.h"
#include "l10n/localization_scope.h"
#include "presentation/shared/register/register_controller.h"
#include "presentation/shared/register/register_details_sheet.h"
#include "presentation/shared/register/register_frame.h"
#include "presentation/pages/trading/double_trades/list_of_double_trades_controller.h"
#include "presentation/pages/trading/double_trades/list_of_double_trades_page.h"
#include "presentation/route_names/trading_route_names.h"
#include "presentation/shared/fields/action_chip.h"
#include "presentation/shared/fields/filter_toolbar.h"
#include "presentation/widgets/list/record_cards_model.h"
#include "presentation/widgets/list/record_list_area.h"
#include "presentation/widgets/network_image_cache.h"
#include "presentation/widgets/page/permission_gate.h"
#include "presentation/widgets/overlays/snack_bar_host.h"
#include "presentation/widgets/utils.h"
#include "sheet_test_helpers.h"
#include "test_app.h"

#include <QAbstractButton>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

namespace {
const QString kDual = QStringLiteral("/sale-buys/search/dual-transactions");

// One trade that feeds both the card and the sheet. ttProfit (20) differs from ttNetProfit (12.5)
// so that a mix-up shows, seller 1 has a blank name while seller 2 is filled in, and the
// description is missing on purpose for sheetLinesAndSellerBlocks().
QJsonObject dualRow()
{
    return QJsonObject{{"id", 21}, {"saleCrySymbol", "EUR"}, {"profitCry", "USD"}, {"ttNetProfit", 12.5},
                       {"ttProfit", 20}, {"dateTime", "2024-05-01T09:30:15"}, {"user", "Sara"},
                       {"buyToDetailName", "Karim"}, {"buyAmount", 100}, {"buyRate", 1.1},
                       {"saleToDetailName", "Lale"}, {"saleAmount", 100}, {"saleRate", 1.2},
                       {"currencySeller2DetailName", "Broker"}, {"rateCurrencySeller2", 1.15},
                       {"profitCurrencySeller2", 3}, {"currencySeller1DetailName", " "}};
}
} // namespace

// Tests open the page through the router with open(), then click real widgets and read the result
// from the page, from the sheets on top of it or from the requests the fake server recorded. The
// application, router, permission lookup and share sheet are shared by the whole run, so init()
// and cleanup() bring them back to a known state. Routes that differ from the defaults must be set
// before open(), because opening already loads the lookups and searches.
class TstDoubleTradesPage : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QStringLiteral("en_US")));
        m_app = std::make_unique<TestApp>();
        attachAppRoutes(m_root, QSize(880, 900));
        m_root.show();
        Utils::installSnackBarHost(&m_root);
        // 15 May 2024 is a Wednesday; the preset dates expected further down are worked out from
        // it.
        RegisterController::setClock([] { return QDate(2024, 5, 15); });
    }
    void init()
    {
        // Sheets and pages left from before are closed first, so none of them is still open while
        // the server and the session are set up again.
        sheet_test::closeAll();
        Router::instance().clear();
        // Removes the level set by viewButtonFollowsItsLevel(), which would otherwise hide or dim
        // the button in later tests.
        PermissionGate::setLevelLookup({});
        m_app->server.reset();
        m_app->signIn();
        Utils::resetForTest();
        // Recorded shares add up across tests, and each export row expects exactly one.
        m_app->plugins.shareSheet->calls.clear();
        FakeServer &s = m_app->server;
        s.setRoute("GET", api("/ac-tables"), FakeReply::json(QJsonArray{QJsonObject{{"id", 31}, {"name", "Karim"}}}));
        s.setRoute("GET", api("/branches/users"), FakeReply::json(QJsonArray{QJsonObject{{"id", 5}, {"fullName", "Sara"}}}));
        // USD is also the profit currency of dualRow(), so its chip gets flag 4 and asks for the
        // picture.
        s.setRoute("GET", api("/currencies"),
                   FakeReply::json(QJsonArray{QJsonObject{{"id", 2}, {"symbol", "USD"}, {"flagId", 4}}}));
        // The picture fails by default, which is the case failedFlagLeavesCodeAndAmount() checks.
        s.setRoute("GET", "/flags/4.png", FakeReply::raw("missing", 404));
        s.setRoute("POST", api(kDual), FakeReply::json(QJsonArray{dualRow()}));
        m_snacks = std::make_unique<QSignalSpy>(SnackBarHost::instance(), &SnackBarHost::shown);
    }
    // Runs after a failed test as well, so language and direction come back even when
    // readsInPersian() stops halfway.
    void cleanup()
    {
        sheet_test::closeAll();
        Router::instance().clear();
        LocalizationScope::instance()->setLocale(QStringLiteral("en"));
        QGuiApplication::setLayoutDirection(Qt::LeftToRight);
    }
    void cleanupTestCase()
    {
        RegisterController::setClock({});
        Router::instance().clear();
        m_app.reset();
    }

    void rollupWithoutProfitShowsOneDashChip();
    void failedFlagLeavesCodeAndAmount();
    void cardReadsTheRow();
    void tapSelectsOpensAndViewChipOpensIt();
    void sheetLinesAndSellerBlocks();
    void viewButtonFollowsItsLevel_data();
    void viewButtonFollowsItsLevel();
    void filtersPressedInTheSheetReachTheSearch_data();
    void filtersPressedInTheSheetReachTheSearch();
    void dateFieldsPressedInTheSheetReachTheSearch_data();
    void dateFieldsPressedInTheSheetReachTheSearch();
    void exportsReachTheShareSheet_data();
    void exportsReachTheShareSheet();
    void readsInPersian();
    void unreadableProfitMarksItsChip();

private:
    // Returns null when the route is refused, when another type of page opens or when loading does
    // not end in time; callers check this with QVERIFY. On success the first search is done, so
    // the next one is the second request.
    ListOfDoubleTradesPage *open()
    {
        if (!Router::instance().toNamed(TradingRoutes::doubleTrades))
            return nullptr;
        auto *page = qobject_cast<ListOfDoubleTradesPage *>(Router::instance().currentPage());
        if (!page || !QTest::qWaitFor([page] { return page->controller() && !page->controller()->loading(); }))
            return nullptr;
        // Lets events already queued run, so that tests do not read widgets before pending updates
        // have reached them.
        QCoreApplication::processEvents();
        return page;
    }
    // visualRect() is given in viewport coordinates, so the click goes to the viewport and not to
    // the view around it.
    static void tap(ListOfDoubleTradesPage *page, int row)
    {
        QListView *view = page->listArea()->view();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(row, 0)).center());
    }
    QStringList snacks() const
    {
        QStringList out;
        for (const QList<QVariant> &call : *m_snacks)
            out << call.first().toString();
        return out;
    }

    std::unique_ptr<TestApp> m_app;
    QWidget m_root;
    std::unique_ptr<QSignalSpy> m_snacks;
};

// Rows with neither a currency nor a profit all fall under the dash, so two trades give one chip
// with a sum of 0. Without a currency there is no flag to look up, and the chip has no flag widget
// at all.
void TstDoubleTradesPage::rollupWithoutProfitShowsOneDashChip()
{
    m_app->server.setRoute("POST", api(kDual), FakeReply::json(QJsonArray{QJsonObject{{"id", 1}}, QJsonObject{{"id", 2}}}));
    ListOfDoubleTradesPage *page = open();
    QVERIFY(page);
    QVERIFY(page->profitRollup()->isVisibleTo(page));
    const QList<LdbProfitFlagChip *> chips = page->profitChips();
    QCOMPARE(chips.size(), 1);
    QCOMPARE(chips.first()->codeLabel()->text(), QString("\u2014"));
    QVERIFY(chips.first()->amountLabel()->text().contains("0"));
    QVERIFY(!chips.first()->flag());
}

// A trade's profit no double holds whole is left out of its currency's chip,
// which is marked " *" with the note as tool tip.
void TstDoubleTradesPage::unreadableProfitMarksItsChip()
{
    // 9007199254740993 is 2^53 + 1, the first whole number a double cannot hold. It is sent as a
    // string so that JSON parsing does not round it beforehand. Only the 12 is summed, and the
    // chip reads "12 *".
    m_app->server.setRoute("POST", api(kDual),
                           FakeReply::json(QJsonArray{QJsonObject{{"id", 1}, {"profitCry", "GBP"}, {"ttNetProfit", 12}},
                                                      QJsonObject{{"id", 2}, {"profitCry", "GBP"},
                                                                  {"ttNetProfit", "9007199254740993"}}}));
    ListOfDoubleTradesPage *page = open();
    QVERIFY(page);
    const QList<LdbProfitFlagChip *> chips = page->profitChips();
    QCOMPARE(chips.size(), 1);
    // The label may carry invisible direction marks; they are removed so that only the visible
    // text is compared.
    QCOMPARE(withoutDirectionControls(chips.first()->amountLabel()->text()).remove(QChar(0x200E)), QStringLiteral("12 *"));
    QCOMPARE(chips.first()->amountLabel()->toolTip(),
             QStringLiteral("* 1 figure the server sent cannot be read; it is left out of this total."));
}

void TstDoubleTradesPage::failedFlagLeavesCodeAndAmount()
{
    ListOfDoubleTradesPage *page = open();
    QVERIFY(page);
    const QList<LdbProfitFlagChip *> chips = page->profitChips();
    QCOMPARE(chips.size(), 1);
    LdbProfitFlagChip *chip = chips.first();
    // The flag widget exists because the currency has a flag id; whether it is shown depends on
    // the picture.
    QVERIFY(chip->flag());
    QTRY_COMPARE(m_app->server.count("GET", "/flags/4.png"), 1);
    // No bearer token goes with a picture.
    QVERIFY(m_app->server.requests("GET", "/flags/4.png").first().header("authorization").isEmpty());
    // The cache is keyed by the full address. Waiting until it knows this one means the 404 has
    // been dealt with; before that, a hidden flag would only show that the answer was still on its
    // way.
    QTRY_VERIFY(NetworkImageCache::instance()->isKnown(m_app->server.baseUrl().toString() + "/flags/4.png"));
    QVERIFY(!chip->flag()->isVisibleTo(chip));
    QCOMPARE(chip->codeLabel()->text(), QString("USD"));
    QVERIFY(chip->amountLabel()->text().contains("12.5"));
}

void TstDoubleTradesPage::cardReadsTheRow()
{
    ListOfDoubleTradesPage *page = open();
    QVERIFY(page);
    const AppLocalizations &t = AppLocalizations::of();
    const RecordCard card = page->cardAt(0);
    // The title takes the sale currency, EUR, while the amount further down goes with the profit
    // currency, USD.
    QCOMPARE(card.title, QString("#21 \u00B7 EUR"));
    // The profile's Jalali calendar.
    QCOMPARE(card.subtitle, QStringLiteral("1403/02/12 09:30 \u00B7 Sara"));
    // This is ttNetProfit; the 20 in ttProfit would show here if the wrong field were read.
    QCOMPARE(card.amount, QString("12.5 USD"));
    QCOMPARE(card.amountLabel, QStringLiteral("Net profit"));
    QCOMPARE(card.amountTone, CardTone::positive);
    QCOMPARE(card.lines.first().label, t.ldbBuyFrom());
    // A party line is put together as name, amount and rate: Karim, 100 and 1.1.
    QCOMPARE(card.lines.first().value, QString("Karim \u00B7 100 @ 1.1"));
    QCOMPARE(card.lines.size(), 4);
    QVERIFY(!card.selected);
}

// One tap both selects the row and opens its details. Closing the sheet must keep the selection,
// because the view chip opens whatever trade is selected.
void TstDoubleTradesPage::tapSelectsOpensAndViewChipOpensIt()
{
    ListOfDoubleTradesPage *page = open();
    QVERIFY(page);
    tap(page, 0);
    QCOMPARE(page->controller()->selectedId(), std::optional<qint64>(21));
    QVERIFY(page->cards()->card(0).selected);
    auto *sheet = sheet_test::waitFor<RegisterDetailsSheet>();
    QVERIFY(sheet);
    sheet->close();
    // Closing may finish after close() returns, so this waits for the sheet to be gone.
    QTRY_VERIFY(!sheet_test::isOpen<RegisterDetailsSheet>());
    QCOMPARE(page->controller()->selectedId(), std::optional<qint64>(21));
    auto *view = qobject_cast<ActionChip *>(page->viewChip());
    QVERIFY(view);
    // The click goes to the button inside the chip, the part that reacts to it.
    QTest::mouseClick(view->button(), Qt::LeftButton);
    QTRY_COMPARE(Router::instance().currentRoute(), TradingRoutes::doubleBuySell);
    QCOMPARE(Router::instance().arguments().value("number").toLongLong(), 21);
}

void TstDoubleTradesPage::sheetLinesAndSellerBlocks()
{
    ListOfDoubleTradesPage *page = open();
    QVERIFY(page);
    const AppLocalizations &t = AppLocalizations::of();
    tap(page, 0);
    auto *sheet = sheet_test::waitFor<RegisterDetailsSheet>();
    QVERIFY(sheet);
    QCOMPARE(sheet->titleLabel()->text(), t.ldbRowDetails() + " \u00B7 #21");
    // The sheet shows the seconds, which the card leaves out.
    QCOMPARE(sheet->valueOf(t.homeDate()), QStringLiteral("1403/02/12 09:30:15"));
    // The row has no value for this line, and a missing amount reads as 0 instead of leaving the
    // line out.
    QCOMPARE(sheet->valueOf(t.ldbToCustomer()), QString("0"));
    // A missing description is treated differently: its line is dropped, label included.
    QVERIFY(!sheet->shownLines().join("\n").contains(t.homeDescription()));
    // The blocks are found by object name. Seller 1's name is a single space, which counts as no
    // seller, so only the block for seller 2 is built.
    const QList<QFrame *> sellers = sheet->findChildren<QFrame *>("ldbSellerBlock");
    QCOMPARE(sellers.size(), 1);
    QVERIFY(sellers.first()->findChild<QLabel *>()->text() == t.ldbSeller2());
}

// Level 1 keeps the button visible but a press leads nowhere; level 2 takes it away. In both cases
// the route stays on the list.
void TstDoubleTradesPage::viewButtonFollowsItsLevel_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<bool>("visible");
    QTest::addColumn<QString>("route");
    QTest::newRow("allowed") << 0 << true << TradingRoutes::doubleBuySell;
    QTest::newRow("dimmed") << 1 << true << TradingRoutes::doubleTrades;
    QTest::newRow("hidden") << 2 << false << TradingRoutes::doubleTrades;
}

void TstDoubleTradesPage::viewButtonFollowsItsLevel()
{
    QFETCH(int, level);
    QFETCH(bool, visible);
    QFETCH(QString, route);
    // Other permissions get level 0, so only the view button can react to the level under test.
    PermissionGate::setLevelLookup([level](const QString &resource, const QString &action) {
        return resource == "listOfDoubleTrades" && action == "veiwTransactions" ? level : 0;
    });
    ListOfDoubleTradesPage *page = open();
    QVERIFY(page);
    tap(page, 0);
    auto *sheet = sheet_test::waitFor<RegisterDetailsSheet>();
    // The sheet's window has to be exposed before its button can take a real click.
    QVERIFY(sheet && QTest::qWaitForWindowExposed(sheet));
    QCOMPARE(sheet->viewButton()->isVisibleTo(sheet), visible);
    if (visible)
        QTest::mouseClick(sheet->viewButton(), Qt::LeftButton);
    QTRY_COMPARE(Router::instance().currentRoute(), route);
}

// The labels are read from the current language, so they match the captions the page shows when
// the row runs.
void TstDoubleTradesPage::filtersPressedInTheSheetReachTheSearch_data()
{
    const AppLocalizations &t = AppLocalizations::of();
    QTest::addColumn<QString>("preset");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("select");
    QTest::addColumn<QString>("choice");
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("id");
    QTest::newRow("today, customer") << "today" << "2024-05-15" << t.homeCustomer() << "Karim" << "aid" << 31;
    // From Wednesday 15 May the week goes back to Saturday 11 May.
    QTest::newRow("week, user") << "week" << "2024-05-11" << t.trUser() << "Sara" << "userId" << 5;
    QTest::newRow("month, customer") << "month" << "2024-05-01" << t.homeCustomer() << "Karim" << "aid" << 31;
}

// Goes the way a user does: open the filter sheet, press a preset, choose a name and press Show.
// The chosen name has to arrive in the request as its id, for example Karim as aid 31.
void TstDoubleTradesPage::filtersPressedInTheSheetReachTheSearch()
{
    QFETCH(QString, preset);
    QFETCH(QString, from);
    QFETCH(QString, select);
    QFETCH(QString, choice);
    QFETCH(QString, key);
    QFETCH(int, id);
    ListOfDoubleTradesPage *page = open();
    QVERIFY(page);
    FilterToolbar *toolbar = page->frame()->toolbar();
    QTest::mouseClick(toolbar->filterBox(), Qt::LeftButton);
    QTRY_VERIFY(toolbar->sheet() && toolbar->sheet()->isVisible());
    QWidget *filters = toolbar->sheet();
    // Preset buttons are found by object name, "preset_" followed by the preset's name.
    auto *chip = filters->findChild<QPushButton *>("preset_" + preset);
    QVERIFY(chip);
    QTest::mouseClick(chip, Qt::LeftButton);
    QVERIFY(sheet_test::choose(sheet_test::searchSelect(filters, select), choice));
    // Waits until the field shows the choice; pressing Show earlier could send the filter without
    // it.
    QTRY_COMPARE(sheet_test::searchSelect(filters, select)->valueLabel()->text(), choice);
    QTest::mouseClick(toolbar->sheetShowButton()->button(), Qt::LeftButton);
    // The first request came from opening the page, the second from Show.
    QTRY_COMPARE(m_app->server.count("POST", api(kDual)), 2);
    const QJsonObject body = m_app->server.requests("POST", api(kDual)).last().json().toObject();
    // Two dates and the one chosen filter; a filter left alone adds no key.
    QCOMPARE(body.size(), 3);
    QCOMPARE(body.value("fromDate").toString(), from);
    QCOMPARE(body.value("toDate").toString(), QString("2024-05-15"));
    QCOMPARE(body.value(key), QJsonValue(id));
}

void TstDoubleTradesPage::dateFieldsPressedInTheSheetReachTheSearch_data()
{
    const AppLocalizations &t = AppLocalizations::of();
    QTest::addColumn<QString>("label");
    QTest::addColumn<QDate>("picked");
    QTest::addColumn<QString>("key");
    // Both picks differ from the starting range of 15 April to 15 May, so a pick that was lost
    // would show in the request.
    QTest::newRow("from date") << t.dcFromDate() << QDate(2024, 5, 3) << "fromDate";
    QTest::newRow("to date") << t.dcToDate() << QDate(2024, 5, 14) << "toDate";
}

void TstDoubleTradesPage::dateFieldsPressedInTheSheetReachTheSearch()
{
    QFETCH(QString, label);
    QFETCH(QDate, picked);
    QFETCH(QString, key);
    ListOfDoubleTradesPage *page = open();
    QVERIFY(page);
    FilterToolbar *toolbar = page->frame()->toolbar();
    QTest::mouseClick(toolbar->filterBox(), Qt::LeftButton);
    QTRY_VERIFY(toolbar->sheet() && toolbar->sheet()->isVisible());
    QVERIFY(sheet_test::pickDate(sheet_test::captioned<SystemDateField>(toolbar->sheet(), label), picked));
    QTest::mouseClick(toolbar->sheetShowButton()->button(), Qt::LeftButton);
    QTRY_COMPARE(m_app->server.count("POST", api(kDual)), 2);
    const QJsonObject body = m_app->server.requests("POST", api(kDual)).last().json().toObject();
    // The request carries the Gregorian ISO date, such as 2024-05-03, even though the page
    // displays dates in the Jalali calendar.
    QCOMPARE(body.value(key).toString(), picked.toString(Qt::ISODate));
}

void TstDoubleTradesPage::exportsReachTheShareSheet_data()
{
    QTest::addColumn<int>("chip");
    QTest::addColumn<QString>("pattern");
    // The chip number picks the button to press: 0 is the Excel chip, 1 the print chip, which
    // yields a PDF.
    QTest::newRow("excel") << 0 << "^dual_trades_\\d{13}\\.xlsx$";
    QTest::newRow("print") << 1 << "^dual_trades_\\d{13}\\.pdf$";
}

void TstDoubleTradesPage::exportsReachTheShareSheet()
{
    QFETCH(int, chip);
    QFETCH(QString, pattern);
    // Both rows answer with the same content type, so the differing file extension cannot come
    // from it.
    m_app->server.setRoute("POST", api("/exports/dual-trades"), FakeReply::raw(chip == 1 ? "%PDF" : "PK", 200, "application/octet-stream"));
    ListOfDoubleTradesPage *page = open();
    QVERIFY(page);
    ActionChip *target = chip == 0 ? page->frame()->excelChip() : page->frame()->printChip();
    QTest::mouseClick(target->button(), Qt::LeftButton);
    // The file reaches the share sheet only after the server has answered, hence the wait.
    QTRY_COMPARE(m_app->plugins.shareSheet->calls.size(), 1);
    QCOMPARE(m_app->server.count("POST", api("/exports/dual-trades")), 1);
    const QString file = QFileInfo(m_app->plugins.shareSheet->calls.first().paths.value(0)).fileName();
    QVERIFY2(QRegularExpression(pattern).match(file).hasMatch(), qPrintable(file));
}

void TstDoubleTradesPage::readsInPersian()
{
    // Language and direction are set before the page is opened, so it is built in them from the
    // start.
    LocalizationScope::instance()->setLocale(QStringLiteral("fa"));
    QGuiApplication::setLayoutDirection(Qt::RightToLeft);
    ListOfDoubleTradesPage *page = open();
    QVERIFY(page);
    QCOMPARE(page->layoutDirection(), Qt::RightToLeft);
    const AppLocalizations &t = AppLocalizations::of();
    QCOMPARE(page->cardAt(0).lines.first().label, t.ldbBuyFrom());
    // Even in a right-to-left page this line stays marked as left to right.
    QVERIFY(page->cardAt(0).lines.at(2).leftToRight);
}

// The fixture is declared in a .cpp file, so the moc output for its Q_OBJECT has to be included
// after the class.
QTEST_MAIN(TstDoubleTradesPage)
#include "tst_double_trades_page.moc"
