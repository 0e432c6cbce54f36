// The currency balance page opened through its route against the fake
// server, driven as a user does, in English and in Persian.

#include "l10n/app_localizations.h"
#include "l10n/localization_scope.h"
#include "presentation/route_names/statement_route_names.h"
#include "presentation/pages/trading/toman_balance/tb_kv_line.h"
#include "presentation/pages/trading/toman_balance/toman_balance_page.h"
#include "presentation/pages/trading/toman_balance/toman_balance_page_controller.h"
#include "presentation/pages/trading/toman_balance/toman_balance_section.h"
#include "presentation/route_names/trading_route_names.h"
#include "presentation/shared/debtors/debtors_shared.h"
#include "presentation/shared/fields/lookup_select.h"
#include "presentation/theme/app_colors.h"
#include "presentation/widgets/list/record_card_delegate.h"
#include "presentation/widgets/list/record_cards_model.h"
#include "presentation/widgets/sheets/search_select_sheet.h"
#include "presentation/widgets/page/system_error_body.h"
#include "presentation/widgets/page/system_page_scaffold.h"
#include "presentation/widgets/fields/system_search_select.h"
#include "presentation/widgets/fields/system_text_field.h"
#include "app_language.h"
#include "sheet_test_helpers.h"
#include "toman_balance_harness.h"

#include <QAction>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

namespace {
// The label is polished first because a style sheet reaches its palette only when the widget is
// polished. Read earlier, the palette could still hold the default text colour. The role is the
// label's own foregroundRole, so a label set to paint with another role is still read correctly.
QColor colorOf(QLabel *label)
{
    label->ensurePolished();
    return label->palette().color(label->foregroundRole());
}

QColor slate()
{
    return AppColors::color(AppColors::mutedGrey);
}

// Which way the chevron drawn in slot points: -1 to the left, 1 to the right,
// 0 when none is drawn there. The tip is the side whose edge columns hold ink
// in their middle third; the open side has ink only at its two ends.
int chevronPointing(const QImage &image, const QRect &slot)
{
    // Only pixels darker than grey 200 count as ink, so the pale edge pixels of a smoothed line do
    // not widen the measured shape.
    const auto inked = [&](int x, int y) { return qGray(image.pixel(x, y)) < 200; };
    // A null QRect united with a one-pixel rect gives that rect, so ink grows from nothing to the
    // exact bounds of the drawn shape and stays null when the slot is blank.
    QRect ink;
    for (int y = slot.top(); y <= slot.bottom(); ++y) {
        for (int x = slot.left(); x <= slot.right(); ++x) {
            if (inked(x, y))
                ink |= QRect(x, y, 1, 1);
        }
    }
    // The test below looks at two columns on each side, so with fewer than four columns the two
    // sides would overlap. A blank slot has width 0 and leaves here too.
    if (ink.width() < 4)
        return 0;
    // Integer division: for ink 12 rows high, third is 4 and the scan covers rows top + 4 to
    // bottom - 4, which are the four middle ones. The open ends of a chevron lie outside that
    // band.
    const int third = ink.height() / 3;
    const auto middleInk = [&](int fromX, int toX) {
        for (int x = fromX; x <= toX; ++x) {
            for (int y = ink.top() + third; y <= ink.bottom() - third; ++y) {
                if (inked(x, y))
                    return true;
            }
        }
        return false;
    };
    const bool left = middleInk(ink.left(), ink.left() + 1);
    const bool right = middleInk(ink.right() - 1, ink.right());
    // Ink in the middle of both edges, or of neither, is no chevron shape, so it gives 0 instead
    // of a guess.
    if (left != right)
        return left ? -1 : 1;
    return 0;
}
} // namespace

// Each test puts the reports and status codes it wants into the shared harness h, calls open(),
// and then reads the page's widgets and the fake server's request counts. The answers have to be
// in place before open(), since it returns only after the load has ended. What a test changes in h
// is undone by init() before the next one, and what it changes in the application by cleanup().
class TstTomanBalancePage : public QObject
{
    Q_OBJECT
private slots:
    // The default locale is fixed before the harness starts, so that nothing formatted through a
    // default QLocale depends on the region of the machine running the tests.
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QStringLiteral("en_US")));
        h.start();
    }
    void init() { h.reset(); }
    // Qt Test runs this after every test function and data row, failed ones included. It matters
    // most after the Persian row of readsInBothDirections(): the tests that follow compare English
    // texts and digits, so language, direction and default locale are all put back.
    void cleanup()
    {
        sheet_test::closeAll();
        Router::instance().clear();
        LocalizationScope::instance()->setLocale(QStringLiteral("en"));
        QGuiApplication::setLayoutDirection(Qt::LeftToRight);
        QLocale::setDefault(QLocale(QStringLiteral("en_US")));
    }
    void cleanupTestCase() { h.tearDown(); }

    void failedLoadShowsErrorBodyWithRetry();
    void failedCustomerReportLeavesOtherSections();
    void noBalancesShowsZeroInSlate();
    void searchMatchingNothing();
    void unreadableBalanceMarksTheTotals();
    void unreadableLineSortsLast();
    void fortyOneLinesFoldAndUnfold();
    void lineOpensStatementAndShareSendsSummary();
    void readsInBothDirections_data();
    void readsInBothDirections();

private:
    // Gives null when the route is refused, when the current page is of another type, or when the
    // load has not ended within qWaitFor's default timeout. Each caller checks the result with
    // QVERIFY, which cannot be used in here because it expands to a plain return. A failed load
    // also ends loading, so the error tests open their page this way too.
    TomanBalancePage *open()
    {
        if (!Router::instance().toNamed(TradingRoutes::tomanBalancePage))
            return nullptr;
        auto *page = qobject_cast<TomanBalancePage *>(Router::instance().currentPage());
        // The controller may not exist yet when the page appears, so its absence counts as still
        // loading and is not dereferenced.
        if (!page || !QTest::qWaitFor([page] { return page->controller() && !page->controller()->loading(); }))
            return nullptr;
        return page;
    }

    // Account i gets id 100 + i, a balance of 1000 - i in the given currency and of i in currency
    // 3. For 41 accounts that is 999 down to 959 and 1 up to 41. No balance is zero, so every
    // account has a line in both currencies and the section still holds 41 after the currency
    // changes.
    static QJsonArray customers(int count, int currency = 2)
    {
        QJsonArray rows;
        for (int i = 1; i <= count; ++i)
            rows.append(TomanBalanceHarness::account(100 + i, QStringLiteral("Customer %1").arg(i),
                                                     {{currency, 1000 - i}, {3, i}}));
        return rows;
    }

    // One harness serves all tests: started in initTestCase(), reset before each test and torn
    // down once at the end.
    TomanBalanceHarness h;
};

void TstTomanBalancePage::failedLoadShowsErrorBodyWithRetry()
{
    // Both reports have to fail for the error body to take the page's place. With only one failing
    // the page still shows its content, as failedCustomerReportLeavesOtherSections() checks.
    h.customersStatus = 500;
    h.banksStatus = 500;
    TomanBalancePage *page = open();
    QVERIFY(page);
    SystemErrorBody *error = page->errorBody();
    QVERIFY(error);
    QCOMPARE(error->messageLabel()->text(), QStringLiteral("customers down"));

    h.customersStatus = 200;
    h.banksStatus = 200;
    h.customersBody = QJsonArray{TomanBalanceHarness::account(11, "Ali", {{2, 50}})};
    // The hold is set before the click. Set afterwards, the answers might already have come, and
    // the state between the currencies and the reports could not be observed. Two requests are
    // held because a load asks this endpoint twice.
    FakeHold reports = h.app->server.hold("GET", TomanBalanceHarness::kDetail, 2);
    QTest::mouseClick(error->retryButton(), Qt::LeftButton);
    // The currencies are there: the page shows, with its progress bar, while the reports load.
    QTRY_COMPARE(reports.caught(), 2);
    QVERIFY(page->showsContent());
    QVERIFY(page->progress()->isVisible());
    reports.release();
    QTRY_VERIFY(!page->controller()->loading());
    QVERIFY(!page->progress()->isVisible());
    QCOMPARE(page->section(0)->shownCount(), 1);
    // Two requests from the load that failed and two from the retry: the retry asks for both
    // reports once more and nothing asks a third time.
    QCOMPARE(h.app->server.count("GET", TomanBalanceHarness::kDetail), 4);
}

void TstTomanBalancePage::failedCustomerReportLeavesOtherSections()
{
    h.customersStatus = 500;
    // Group 3 of this report fills section 1, whose single line of 700 must survive the failure of
    // the customer report.
    h.banksBody = TomanBalanceHarness::groups(
        {{QJsonValue(3), QJsonArray{TomanBalanceHarness::account(21, "Melli", {{2, 700}})}}});
    TomanBalancePage *page = open();
    QVERIFY(page);
    QVERIFY(page->showsContent());
    QVERIFY(!page->errorBody());
    // The section whose report failed shows the same text as one without balances in the currency;
    // the page raises no error body for it.
    QVERIFY(page->section(0)->emptyLabel()->isVisible());
    QCOMPARE(page->section(0)->emptyLabel()->text(), AppLocalizations::of().tbEmptyCurrency());
    QCOMPARE(page->section(1)->shownCount(), 1);
    QVERIFY(page->section(1)->view()->isVisible());

    // The refresh action loads everything again.
    h.customersStatus = 200;
    h.customersBody = QJsonArray{TomanBalanceHarness::account(11, "Ali", {{2, 50}})};
    QVERIFY(page->scaffold()->refreshButton());
    QTest::mouseClick(page->scaffold()->refreshButton(), Qt::LeftButton);
    // The click only starts the reload, so the new line is waited for. The checks after it can
    // then compare at once.
    QTRY_COMPARE(page->section(0)->shownCount(), 1);
    QVERIFY(!page->section(0)->emptyLabel()->isVisible());
    QCOMPARE(page->controller()->error(), QString());
    // One request from opening and one from the refresh: the action reloads the currencies too,
    // not the reports alone.
    QCOMPARE(h.app->server.count("GET", "/api/v1/currencies"), 2);
}

void TstTomanBalancePage::noBalancesShowsZeroInSlate()
{
    const AppLocalizations &l10n = AppLocalizations::of();
    // Ali has a balance, but in currency 1, while the page opens on TMN, which is currency 2. So
    // the report is not empty and still no section gets a line.
    h.customersBody = QJsonArray{TomanBalanceHarness::account(11, "Ali", {{1, 50}})};
    TomanBalancePage *page = open();
    QVERIFY(page);
    QVERIFY(page->showsContent());
    QCOMPARE(page->heroTitle()->text(), l10n.tbGrandTotal() + QStringLiteral(" \u00B7 TMN"));
    QCOMPARE(page->heroAmount()->text(), QStringLiteral("0"));
    // A net of zero is drawn in the muted colour, not in the debtor's red, although the side label
    // below still reads debtor.
    QCOMPARE(colorOf(page->heroAmount()), slate());
    QCOMPARE(page->heroSide()->text(), l10n.debtor());
    for (int i = 0; i < 3; ++i) {
        TomanBalanceSection *section = page->section(i);
        QVERIFY(section->emptyLabel()->isVisible());
        QCOMPARE(section->emptyLabel()->text(), l10n.tbEmptyCurrency());
        QVERIFY(!section->view()->isVisible());
        QVERIFY(!section->moreButton()->isVisible());
    }
    QVERIFY(page->noRateLabel()->isVisible());
    QVERIFY(!page->rateLine()->isVisible());
}

void TstTomanBalancePage::searchMatchingNothing()
{
    const AppLocalizations &l10n = AppLocalizations::of();
    // The figures are chosen so that every total differs: customers 500 - 200 = 300, and with
    // 1,000 and 40 from the other report the net is 1,340.
    h.customersBody = QJsonArray{TomanBalanceHarness::account(11, "Ali", {{2, 500}}),
                                 TomanBalanceHarness::account(12, "Bahar", {{2, -200}})};
    h.banksBody = TomanBalanceHarness::groups(
        {{QJsonValue(3), QJsonArray{TomanBalanceHarness::account(21, "Melli", {{2, 1000}})}},
         {QJsonValue(1), QJsonArray{TomanBalanceHarness::account(31, "Safe", {{2, 40}})}}});
    TomanBalancePage *page = open();
    QVERIFY(page);
    QLineEdit *search = page->searchField()->lineEdit();
    auto *clear = search->findChild<QAction *>(QStringLiteral("tbClearSearch"));
    QVERIFY(clear);
    QVERIFY(!clear->isVisible());
    QCOMPARE(page->section(0)->titleLabel()->text(), l10n.tbCustomers() + " \u00B7 " + l10n.tbAccountsCount(2));
    QCOMPARE(page->section(0)->totalLabel()->text(), QStringLiteral("300"));

    // keyClicks delivers the keys before it returns and the next lines compare without waiting.
    // The filter therefore has to apply on each keystroke; a delayed search would need QTRY_
    // checks here.
    QTest::keyClicks(search, QStringLiteral("zzz"));
    QCOMPARE(page->controller()->search(), QStringLiteral("zzz"));
    QVERIFY(clear->isVisible());
    for (int i = 0; i < 3; ++i) {
        TomanBalanceSection *section = page->section(i);
        QVERIFY(section->emptyLabel()->isVisible());
        QCOMPARE(section->emptyLabel()->text(), l10n.tbNoMatch());
        // Section titles and totals follow the search, unlike the summary checked below, so an
        // empty result reads 0 and counts no accounts.
        QCOMPARE(section->totalLabel()->text(), QStringLiteral("0"));
        QVERIFY(section->titleLabel()->text().endsWith(l10n.tbAccountsCount(0)));
    }
    // The summary keeps every line.
    QCOMPARE(page->heroAmount()->text(), QStringLiteral("1,340"));
    QCOMPARE(page->breakdownLine(0)->labelView()->text(), l10n.tbCustomers() + QStringLiteral(" (2)"));
    QCOMPARE(page->breakdownLine(0)->valueView()->text(), QStringLiteral("300"));
    // The sides add up apart: debtors 500 + 1,000 + 40 = 1,540 and creditors 200, shown without a
    // sign. Their difference is the 1,340 of the net.
    QCOMPARE(page->sideLine(0)->valueView()->text(), QStringLiteral("1,540"));
    QCOMPARE(page->sideLine(1)->valueView()->text(), QStringLiteral("200"));

    // A part of a name finds it, whatever its case.
    search->clear();
    QTest::keyClicks(search, QStringLiteral("BAH"));
    QCOMPARE(page->section(0)->shownCount(), 1);
    QCOMPARE(page->section(0)->totalLabel()->text(), QStringLiteral("-200"));
    // Triggering the action empties the field, and through it the filter: both customers are back
    // and the action hides itself again.
    clear->trigger();
    QCOMPARE(search->text(), QString());
    QCOMPARE(page->section(0)->shownCount(), 2);
    QVERIFY(!clear->isVisible());
}

// A balance no double holds whole shows the dash in its line and is left out
// of every total it belongs to, each marked " *" with its note as tool tip.
void TstTomanBalancePage::unreadableBalanceMarksTheTotals()
{
    // Only Ali's 300 can be read. 1e308 is a finite double, yet far beyond the range in which
    // doubles hold every whole number, so it is treated as unreadable and not added up.
    h.customersBody = QJsonArray{TomanBalanceHarness::account(11, "Ali", {{2, 300}}),
                                 TomanBalanceHarness::account(12, "Big", {{2, 1e308}})};
    TomanBalancePage *page = open();
    QVERIFY(page);
    // The count in the note is 1 for each total, since the same single figure is missing from all
    // of them.
    const QString note = QStringLiteral("* 1 figures the server sent cannot be read; they are left out of this total.");
    RecordCardsModel *lines = page->section(0)->model();
    QCOMPARE(lines->rowCount(), 2);
    QCOMPARE(lines->card(0).amount, QStringLiteral("300"));
    QCOMPARE(lines->card(1).amount, QStringLiteral("\u2014"));
    // These are the totals the unreadable customer belongs to: its section, the net, its breakdown
    // line and the sums over them. Each still shows the 300 it could read.
    const QList<QLabel *> marked{page->section(0)->totalLabel(), page->heroAmount(),
                                 page->breakdownLine(0)->valueView(), page->breakdownLine(3)->valueView(),
                                 page->sideLine(0)->valueView(), page->sideLine(2)->valueView()};
    for (QLabel *label : marked) {
        QCOMPARE(label->text(), QStringLiteral("300 *"));
        QCOMPARE(label->toolTip(), note);
    }
    // The creditors' side read none of its figures: no sum to show.
    QCOMPARE(page->sideLine(1)->valueView()->text(), QStringLiteral("\u2014 *"));
    QCOMPARE(page->sideLine(1)->valueView()->toolTip(), note);
    // A part with no figures at all shows a plain 0 without mark or tool tip. The dash is kept for
    // a sum that had figures but could read none of them.
    QCOMPARE(page->breakdownLine(1)->valueView()->text(), QStringLiteral("0"));
    QCOMPARE(page->breakdownLine(1)->valueView()->toolTip(), QString());
}

// The lines run by size; one that cannot be read has none and goes last,
// wherever the report gave it.
void TstTomanBalancePage::unreadableLineSortsLast()
{
    // The unreadable line comes first and the smaller readable one before the larger, so keeping
    // the report's order, or merely reversing it, would fail the comparison.
    h.customersBody = QJsonArray{TomanBalanceHarness::account(12, "Big", {{2, 1e308}}),
                                 TomanBalanceHarness::account(11, "Ali", {{2, 50}}),
                                 TomanBalanceHarness::account(13, "Sara", {{2, 300}})};
    TomanBalancePage *page = open();
    QVERIFY(page);
    RecordCardsModel *lines = page->section(0)->model();
    QStringList shown;
    for (int row = 0; row < lines->rowCount(); ++row)
        shown << lines->card(row).amount;
    // The parentheses keep the commas inside the braces from being taken as separate macro
    // arguments.
    QCOMPARE(shown, (QStringList{QStringLiteral("300"), QStringLiteral("50"), QStringLiteral("\u2014")}));
}

void TstTomanBalancePage::fortyOneLinesFoldAndUnfold()
{
    const AppLocalizations &l10n = AppLocalizations::of();
    // One more than the 40 lines a folded section shows, so this is the smallest list that folds.
    // The 45 banks below leave 5 hidden, which gives each section its own number on the button.
    h.customersBody = customers(41);
    QJsonArray banks;
    for (int i = 1; i <= 45; ++i)
        banks.append(TomanBalanceHarness::account(200 + i, QStringLiteral("Bank %1").arg(i), {{2, i}, {3, i}}));
    h.banksBody = TomanBalanceHarness::groups({{QJsonValue(3), banks}});
    TomanBalancePage *page = open();
    QVERIFY(page);
    TomanBalanceSection *customersSection = page->section(0);
    TomanBalanceSection *banksSection = page->section(1);
    QCOMPARE(customersSection->shownCount(), 40);
    QCOMPARE(customersSection->moreButton()->text(), QStringLiteral("Show 1 more"));
    QCOMPARE(banksSection->shownCount(), 40);
    QCOMPARE(banksSection->moreButton()->text(), l10n.tbShowMore(5));
    QVERIFY(!page->section(2)->moreButton()->isVisible());
    // Counts and totals are of every line, not only those shown.
    QVERIFY(customersSection->titleLabel()->text().endsWith(l10n.tbAccountsCount(41)));
    // The list shows every line it holds; the page scrolls.
    QListView *view = customersSection->view();
    // The height is exactly forty rows plus the frame above and below. Anything less would give
    // the list a scroll range of its own inside the scrolling page.
    QCOMPARE(view->height(), view->sizeHintForRow(0) * 40 + 2 * view->frameWidth());

    // One click unfolds both sections: the banks go from 40 to 45 lines though only the customers'
    // button was pressed. The folding is shared by the sections, not kept by each.
    QTest::mouseClick(customersSection->moreButton(), Qt::LeftButton);
    QCOMPARE(customersSection->shownCount(), 41);
    QCOMPARE(customersSection->moreButton()->text(), l10n.tbShowLess());
    QCOMPARE(banksSection->shownCount(), 45);
    QCOMPARE(banksSection->moreButton()->text(), l10n.tbShowLess());

    // Another currency folds every section back.
    SystemSearchSelect *select = page->currencySelect();
    QVERIFY(select);
    QCOMPARE(select->valueLabel()->text(), QStringLiteral("TMN"));
    SearchSelectSheet *sheet = select->openSheet();
    QVERIFY(sheet);
    // The rows have to be laid out before visualItemRect() below can give a point to click, so the
    // test waits until the sheet is visible.
    QTRY_VERIFY(sheet->isVisible());
    // The row is found by its text, so the test does not depend on the order in which the sheet
    // lists the currencies.
    QListWidgetItem *eur = nullptr;
    for (int i = 0; i < sheet->list()->count(); ++i) {
        if (sheet->list()->item(i)->text() == QLatin1String("EUR"))
            eur = sheet->list()->item(i);
    }
    QVERIFY(eur);
    QTest::mouseClick(sheet->list()->viewport(), Qt::LeftButton, {}, sheet->list()->visualItemRect(eur).center());
    // The expected value is spelled as an optional because QCOMPARE wants the same type on both
    // sides. 3 is the id of EUR in the test data.
    QTRY_COMPARE(page->controller()->selectedCurrencyId(), std::optional<qint64>(3));
    QCOMPARE(customersSection->shownCount(), 40);
    QCOMPARE(banksSection->shownCount(), 40);
    QCOMPARE(customersSection->moreButton()->text(), QStringLiteral("Show 1 more"));
    QCOMPARE(page->heroTitle()->text(), l10n.tbGrandTotal() + QStringLiteral(" \u00B7 EUR"));
}

void TstTomanBalancePage::lineOpensStatementAndShareSendsSummary()
{
    // The second account has the text "bad" where a numeric id belongs. It is still listed, with
    // its balance of 100, but has no account a statement could be opened for.
    h.customersBody = QJsonArray{TomanBalanceHarness::account(11, "Ali", {{2, 500}}),
                                 TomanBalanceHarness::account("bad", "Nobody", {{2, 100}})};
    TomanBalancePage *page = open();
    QVERIFY(page);
    QTest::mouseClick(page->shareButton(), Qt::LeftButton);
    QTRY_COMPARE(h.app->plugins.shareSheet->calls.size(), 1);
    QCOMPARE(h.app->plugins.shareSheet->calls.first().text,
             page->controller()->shareText(AppLocalizations::of()));

    QListView *view = page->section(0)->view();
    // A line without a readable account stays put.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(1, 0)).center());
    QCOMPARE(Router::instance().currentRoute(), TradingRoutes::tomanBalancePage);
    // Lines run by size, so row 0 is Ali with 500 and row 1 the account without an id. The dead
    // row had to be clicked first, while this page was still the current one.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(0, 0)).center());
    QTRY_COMPARE(Router::instance().currentRoute(), StatementRoutes::accountStatement);
    // The id and name come from the clicked line. The whole map is compared, so an argument too
    // many fails as well as a missing one.
    QCOMPARE(Router::instance().arguments(),
             (QVariantMap{{"accountId", 11}, {"accountName", "Ali"}, {"ledgerId", 32}, {"subsidiaryId", 1}}));
}

void TstTomanBalancePage::readsInBothDirections_data()
{
    QTest::addColumn<QString>("locale");
    // The figures and counts in the language's digits.
    QTest::addColumn<QString>("debtor");
    QTest::addColumn<QString>("creditor");
    QTest::addColumn<QString>("net");
    QTest::addColumn<QString>("counted");
    QTest::newRow("en") << "en" << "1,500" << "-900" << "600.5" << "(7)";
    // Persian uses its own digits, U+066C between thousands and U+066B before decimals. The
    // negative figure has a true minus sign, U+2212, behind a left-to-right mark that keeps the
    // sign on the left of the digits in right-to-left text.
    QTest::newRow("fa") << "fa" << QStringLiteral("\u06F1\u066C\u06F5\u06F0\u06F0") << QStringLiteral("\u200E\u2212\u06F9\u06F0\u06F0")
                        << QStringLiteral("\u06F6\u06F0\u06F0\u066B\u06F5") << QStringLiteral("(\u06F7)");
}

void TstTomanBalancePage::readsInBothDirections()
{
    QFETCH(QString, locale);
    QFETCH(QString, debtor);
    QFETCH(QString, creditor);
    QFETCH(QString, net);
    QFETCH(QString, counted);
    const bool rtl = locale == QLatin1String("fa");
    // The language is switched before open(), so the page is built in it. The result is held in a
    // variable to last until the test ends, not just for this statement.
    const auto english = app_language::scoped(locale);
    // Fractions a double sums inexactly: the net reads 600.5 all the same.
    h.customersBody = QJsonArray{TomanBalanceHarness::account(11, "Ali", {{2, 1500}}),
                                 TomanBalanceHarness::account(12, "Bahar", {{2, -900}}),
                                 TomanBalanceHarness::account(13, "Cyrus", {{2, 0.1}}),
                                 TomanBalanceHarness::account(14, "Dara", {{2, 0.2}}),
                                 TomanBalanceHarness::account(15, "Elham", {{2, 0.2}}),
                                 TomanBalanceHarness::account(16, "Farid", {{2, -0.5}}),
                                 TomanBalanceHarness::account(17, "Golnar", {{2, 0.5}})};
    TomanBalancePage *page = open();
    QVERIFY(page);
    QCOMPARE(page->layoutDirection(), rtl ? Qt::RightToLeft : Qt::LeftToRight);
    QCOMPARE(page->scaffold()->findChild<QLabel *>(QStringLiteral("pageTitle"))->text(),
             AppLocalizations::of().tomanBalance());

    // A debtor balance red, a creditor one green, in the lines and the net.
    const RecordCardsModel *lines = page->section(0)->model();
    // Size means magnitude here: -900 takes row 1, ahead of the fractions, although it is the
    // lowest value.
    QCOMPARE(lines->card(0).amount, debtor);
    QCOMPARE(lines->card(0).amountColor, dcDebitColor);
    QCOMPARE(lines->card(1).amount, creditor);
    QCOMPARE(lines->card(1).amountColor, dcCreditColor);
    // 1,500 - 900 is 600; 0.1 + 0.2 + 0.2 adds 0.5, and -0.5 and 0.5 cancel out, leaving 600.5.
    // Added as doubles, 0.1 + 0.2 already gives slightly more than 0.3.
    QCOMPARE(page->heroAmount()->text(), net);
    // Seven customers have a balance, so the label ends in that count in the language's digits. On
    // failure the whole label text is printed.
    QVERIFY2(page->breakdownLine(0)->labelView()->text().endsWith(counted),
             qPrintable(page->breakdownLine(0)->labelView()->text()));
    QCOMPARE(colorOf(page->heroAmount()), dcDebitColor);
    QCOMPARE(page->heroSide()->text(), AppLocalizations::of().debtor());
    // Amounts read left to right in every language.
    QCOMPARE(page->heroAmount()->layoutDirection(), Qt::LeftToRight);
    QCOMPARE(page->breakdownLine(0)->valueView()->layoutDirection(), Qt::LeftToRight);
    QCOMPARE(page->section(0)->totalLabel()->layoutDirection(), Qt::LeftToRight);

    // The chevron sits at the end of the line and points that way.
    QListView *view = page->section(0)->view();
    QTRY_VERIFY(view->isVisible());
    const QRect line = view->visualRect(view->model()->index(0, 0));
    const QRect slot = RecordCardDelegate::endIconRect(line, view->layoutDirection());
    QCOMPARE(view->layoutDirection(), rtl ? Qt::RightToLeft : Qt::LeftToRight);
    // In a right-to-left row the end is the left edge, so the slot must lie left of the row's
    // middle exactly when the language is Persian.
    QCOMPARE(slot.center().x() < line.center().x(), rtl);
    // The viewport is grabbed, not the view, because visualRect() and so slot are in viewport
    // coordinates; the view's frame would shift them.
    const QImage image = view->viewport()->grab().toImage();
    QCOMPARE(chevronPointing(image, slot), rtl ? -1 : 1);
}

// Creates the QApplication the widgets need and runs the private slots. The moc file is included
// below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TstTomanBalancePage)
#include "tst_toman_balance_page.moc"
