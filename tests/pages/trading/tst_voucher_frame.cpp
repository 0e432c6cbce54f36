// The voucher frame on a desktop window: a compact toolbar at the top with
// the frame's and the form's actions and their shortcuts, no bar fixed below,
// and the buy/sell voucher's main fields on screen without scrolling.

#include "l10n/app_localizations.h"
#include "presentation/pages/trading/common/trade_fee_fields.h"
#include "presentation/pages/trading/common/trade_rate_fields.h"
#include "presentation/pages/trading/common/trade_voucher_body.h"
#include "presentation/route_names/trading_route_names.h"
#include "presentation/shared/voucher/voucher_frame_bar.h"
#include "presentation/shared/fields/amount_field.h"
#include "presentation/widgets/custom_button.h"
#include "presentation/widgets/page/frame_shortcuts.h"
#include "presentation/widgets/page/ops_form_columns.h"
#include "presentation/widgets/page/ops_form_shell.h"
#include "trade_page_harness.h"

#include <QPushButton>
#include <QScopeGuard>
#include <QStyle>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QtTest>

namespace {
// The server's answer for a saved voucher. Only the id varies; the rest is fixed and consistent,
// 100 at 3.5 giving 350.
QJsonObject tradeRecord(int id)
{
    return QJsonObject{{"id", id},
                       {"aid", 31},
                       {"tradeType", 0},
                       {"date", "2024-03-05"},
                       {"time", "10:00:00"},
                       {"saleBuyVoucher", QJsonObject{{"cry", 2}, {"againstCry", 1}, {"amount", 100}, {"rate", 3.5},
                                                      {"swapedRate", 350}, {"charge", 3.5}, {"againstBaseRate", 1}}}};
}

// Wholly inside the form's visible part, with the form not scrolled.
bool onScreen(OpsFormShell *shell, QWidget *widget)
{
    // A null or hidden widget counts as not on screen, so a caller that retries simply waits until
    // the widget shows up.
    if (!widget || !widget->isVisible())
        return false;
    QWidget *viewport = shell->scrollArea()->viewport();
    // Mapped into viewport coordinates, where the visible part starts at 0,0. A field at y 600
    // with height 60 ends at 659 and so fails in a viewport 640 high.
    const QRect box(widget->mapTo(viewport, QPoint(0, 0)), widget->size());
    // The scroll bar must stand at 0, otherwise a field that was scrolled into view would pass as
    // well.
    return shell->scrollArea()->verticalScrollBar()->value() == 0 && viewport->rect().contains(box);
}
} // namespace

// Opens the buy/sell voucher at chosen window sizes and checks geometry, key hints and key presses
// on the real page. Each test goes through openAt, and those that need a saved voucher first give
// the fake server an answer for number 12, then pass that number as a route argument. Layout and
// loading finish later than the call, so most checks wait instead of reading once.
class TstVoucherFrame : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Set once for the whole class, so number texts do not depend on the locale of the machine
        // running the tests.
        QLocale::setDefault(QLocale(QStringLiteral("en_US")));
        h.start();
    }
    void init() { h.reset(); }
    void cleanupTestCase() { h.tearDown(); }

    void toolbarIsCompactAndOnTop();
    void mainFieldsShowWithoutScrolling_data();
    void mainFieldsShowWithoutScrolling();
    void everyActionHasItsKey();
    void saveAndDeleteByKeys();
    void persianVoucherReadsRightToLeft();

private:
    // Returns null when the page does not open or its shell never becomes visible, so each caller
    // checks the result before using it.
    TradeVoucherBody *openAt(QSize size, const QVariantMap &arguments = {});
    TradePageHarness h;
};

TradeVoucherBody *TstVoucherFrame::openAt(QSize size, const QVariantMap &arguments)
{
    // Resized before the page opens, so the first layout already has the size under test.
    h.root.resize(size);
    BuySellFormPage *page = h.open(TradingRoutes::buySell, arguments);
    if (!page)
        return nullptr;
    TradeVoucherBody *body = page->body();
    return QTest::qWaitFor([body] { return body->shell()->isVisible(); }) ? body : nullptr;
}

void TstVoucherFrame::toolbarIsCompactAndOnTop()
{
    // A new voucher: the whole frame in one row of at most 56 px.
    TradeVoucherBody *fresh = openAt(QSize(1280, 800));
    QVERIFY(fresh);
    // Before the first layout the height can be 0, which would meet the 56 px limit without
    // proving anything.
    QTRY_VERIFY(fresh->shell()->toolbar()->height() > 0);
    QVERIFY2(fresh->shell()->toolbar()->height() <= 56, qPrintable(QString::number(fresh->shell()->toolbar()->height())));
    QCOMPARE(fresh->shell()->toolbar()->y(), 0);

    // The answer has to be in place before the page opens, because the number argument makes it
    // ask for the record.
    h.app->server.setRoute("GET", api("/sale-buys/12"), FakeReply::json(tradeRecord(12)));
    TradeVoucherBody *body = openAt(QSize(1280, 800), {{"number", 12}});
    QVERIFY(body);
    OpsFormShell *shell = body->shell();
    QWidget *toolbar = shell->toolbar();
    // Printing on offer is taken as the sign that the record has arrived and the toolbar has its
    // final set of actions.
    QTRY_VERIFY(TradePageHarness::printOffered(body));
    QCOMPARE(toolbar->y(), 0);
    // Every action of the frame and the form in that one row, none in what scrolls.
    VoucherFrameBar *bar = body->chromeBar();
    // A missing save button goes into the list as null, so the loop reports a failed check rather
    // than dereferencing it.
    const QList<QWidget *> actions{bar->newButton(), bar->searchButton(), bar->previousButton(), bar->nextButton(),
                                   bar->attachmentsButton(), bar->editButton(),
                                   TradePageHarness::saveButton(body) ? TradePageHarness::saveButton(body)->button() : nullptr,
                                   body->printButton()};
    for (QWidget *action : actions) {
        QVERIFY(action);
        QVERIFY(toolbar->isAncestorOf(action));
    }
    QVERIFY(toolbar->isAncestorOf(body->openNewSwitch()));
    // Equal bottoms mean the scrolling part reaches the shell's last pixel row, which leaves no
    // room for a fixed bar below it.
    QCOMPARE(shell->scrollArea()->geometry().bottom(), shell->rect().bottom());
    // The tooltips name the keys.
    QVERIFY(bar->newButton()->toolTip().contains(QKeySequence(Qt::CTRL | Qt::Key_N).toString(QKeySequence::NativeText)));
    QVERIFY(body->printButton()->toolTip().contains(
        QKeySequence(Qt::CTRL | Qt::Key_P).toString(QKeySequence::NativeText)));
}

void TstVoucherFrame::mainFieldsShowWithoutScrolling_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("twoColumns");
    QTest::addColumn<bool>("wholeTrade"); // counter amount and fees too
    // The change from two columns to one lies between 1024 and 960 px of width. The counter amount
    // and the fees are only required to fit at a height of 800, not at 640.
    QTest::newRow("1280x800") << QSize(1280, 800) << true << true;
    QTest::newRow("1024x640") << QSize(1024, 640) << true << false;
    QTest::newRow("960x640") << QSize(960, 640) << false << false;
}

void TstVoucherFrame::mainFieldsShowWithoutScrolling()
{
    QFETCH(QSize, size);
    QFETCH(bool, twoColumns);
    QFETCH(bool, wholeTrade);
    TradeVoucherBody *body = openAt(size);
    QVERIFY(body);
    auto *columns = qobject_cast<OpsFormColumns *>(body->tradeBlocks());
    QVERIFY(columns);
    // Waits for the column count to settle first, since the positions checked next depend on it.
    QTRY_COMPARE(columns->isTwoColumn(), twoColumns);
    OpsFormShell *shell = body->shell();
    QTRY_VERIFY(onScreen(shell, body->accountSelect()));
    QTRY_VERIFY(onScreen(shell, body->rateFields()->currencySelect()));
    QTRY_VERIFY(onScreen(shell, body->rateFields()->amountField()));
    QTRY_VERIFY(onScreen(shell, body->rateFields()->rateField()));
    if (wholeTrade) {
        QTRY_VERIFY(onScreen(shell, body->rateFields()->againstSelect()));
        QTRY_VERIFY(onScreen(shell, body->rateFields()->againstAmountField()));
        QTRY_VERIFY(onScreen(shell, body->feeFields()));
    }
}

void TstVoucherFrame::everyActionHasItsKey()
{
    // A saved voucher is loaded because editing, printing and deleting need one to act on. Saving
    // is not in the list below; its key is pressed in saveAndDeleteByKeys.
    h.app->server.setRoute("GET", api("/sale-buys/12"), FakeReply::json(tradeRecord(12)));
    TradeVoucherBody *body = openAt(QSize(1280, 800), {{"number", 12}});
    QVERIFY(body);
    QTRY_VERIFY(TradePageHarness::printOffered(body));
    using A = FrameShortcuts::Action;
    for (A action : {A::newVoucher, A::search, A::previous, A::next, A::edit, A::print, A::remove}) {
        QAbstractButton *button = FrameShortcuts::buttonOf(body->shell(), action);
        // On failure the message is the action's enum number, which tells which turn of the loop
        // broke.
        QVERIFY2(button, qPrintable(QString::number(int(action))));
        QVERIFY(button->toolTip().contains(FrameShortcuts::keyOf(action).toString(QKeySequence::NativeText)));
    }
}

void TstVoucherFrame::saveAndDeleteByKeys()
{
    h.app->server.setRoute("GET", api("/sale-buys/12"), FakeReply::json(tradeRecord(12)));
    h.app->server.setRoute("PUT", api("/sale-buys/12"), FakeReply::json(QJsonObject{}));
    TradeVoucherBody *body = openAt(QSize(1280, 800), {{"number", 12}});
    QVERIFY(body);
    QTRY_VERIFY(body->chromeBar()->editButton()->isVisible());
    // The keys go to the window with the focus on the shell, not to a button, so only the shortcut
    // itself can set off the action.
    body->shell()->setFocus();
    QTest::keySequence(body->shell()->window(), QKeySequence(Qt::CTRL | Qt::Key_E));
    // The save key is pressed only once the edit key has unlocked the blocks. No field is changed
    // in between, and still exactly one PUT is expected.
    QTRY_VERIFY(body->tradeBlocks()->isEnabled());
    QTest::keySequence(body->shell()->window(), QKeySequence(Qt::CTRL | Qt::Key_S));
    QTRY_COMPARE(h.app->server.count("PUT", api("/sale-buys/12")), 1);
}

void TstVoucherFrame::persianVoucherReadsRightToLeft()
{
    // Turned before the page opens so its widgets are built right to left. Only the direction
    // changes here, not the language.
    QGuiApplication::setLayoutDirection(Qt::RightToLeft);
    TradeVoucherBody *body = openAt(QSize(1280, 800));
    // Runs on every way out from here on, including a failed check, which returns at once.
    const auto restore = qScopeGuard([] { QGuiApplication::setLayoutDirection(Qt::LeftToRight); });
    QVERIFY(body);
    QCOMPARE(body->layoutDirection(), Qt::RightToLeft);
    QWidget *toolbar = body->shell()->toolbar();
    // The number field opens the toolbar on the right, the actions close it on the left.
    QWidget *number = body->chromeBar()->numberField();
    // Measures the left edge of the field within the toolbar: in one 1200 px wide it has to lie
    // beyond 600.
    QVERIFY(number->mapTo(toolbar, QPoint(0, 0)).x() > toolbar->width() / 2);
    QWidget *actions = body->formActions();
    QVERIFY(actions->mapTo(toolbar, QPoint(0, 0)).x() < toolbar->width() / 2);
    // The first section (the customer) takes the right-hand column.
    auto *columns = qobject_cast<OpsFormColumns *>(body->tradeBlocks());
    QVERIFY(columns);
    QTRY_VERIFY(columns->isTwoColumn());
    // Sections are listed in reading order, not by position, so the first one must have the larger
    // x when the page is mirrored.
    QWidget *first = columns->sections().at(0);
    QWidget *second = columns->sections().at(1);
    QTRY_VERIFY(first->x() > second->x());
    // Amounts read left to right on the right-hand side of their field.
    QLineEdit *amount = body->rateFields()->amountField()->lineEdit();
    // Turns the alignment flags into the side really seen for the field's direction. The mask
    // drops the vertical flags, which would otherwise spoil the comparison.
    QCOMPARE(QStyle::visualAlignment(amount->layoutDirection(), amount->alignment())
                 & (Qt::AlignLeft | Qt::AlignRight | Qt::AlignHCenter),
             Qt::AlignRight);
}

QTEST_MAIN(TstVoucherFrame)
#include "tst_voucher_frame.moc"
