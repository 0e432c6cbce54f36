// The cash voucher on a desktop window: its sections in two columns and the
// account's balance beside the form on a wide window (at the reading end),
// below it on a narrow one; a loaded voucher's toolbar in one row; its
// read-only amounts grouped as the totals are.

#include "l10n/app_localizations.h"
#include "l10n/localization_scope.h"
#include "presentation/pages/cash_cheque/common/cash_voucher_controller.h"
#include "presentation/pages/cash_cheque/common/cash_voucher_page.h"
#include "presentation/shared/banks/banks_account_balance_rail.h"
#include "presentation/shared/voucher/voucher_frame_bar.h"
#include "presentation/shared/fields/amount_field.h"
#include "presentation/widgets/fields/system_search_select.h"
#include "presentation/widgets/fields/system_switch_tile.h"
#include "presentation/widgets/page/ops_form_columns.h"
#include "presentation/widgets/page/ops_form_shell.h"
#include "cc_form_fixture.h"

#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QScopeGuard>
#include <QtTest>

using namespace cc_test;

namespace {
using Direction = CashVoucherController::Direction;

// The ids 1, 501 and 1001 are the ones the loaded voucher 15 refers to in the cases below, so its
// currency, cash box and account can be found in these lists.
void serveLookups(FakeServer &server)
{
    server.setRoute("GET", api(QStringLiteral("/currencies")),
                    FakeReply::json(QJsonArray{QJsonObject{{"id", 1}, {"symbol", "USD"}, {"roundTo", 2}}}));
    server.setRoute("GET", api(QStringLiteral("/cashes")),
                    FakeReply::json(QJsonArray{QJsonObject{{"aid", 501}, {"name", "Main box"}}}));
    server.setRoute("GET", api(QStringLiteral("/ac-tables")),
                    FakeReply::json(QJsonArray{QJsonObject{{"id", 1001}, {"name", "Ali"}}}));
}

// A widget's box in the shell's coordinates.
QRect boxIn(QWidget *widget, QWidget *shell)
{
    // mapTo() needs the shell to be an ancestor of the widget. With both boxes measured from the
    // shell's corner, their edges can be compared even when the widgets have different parents.
    return QRect(widget->mapTo(shell, QPoint(0, 0)), widget->size());
}
} // namespace

class TstCashVoucherLayout : public QObject, public CcFormFixture<CashVoucherController, CashVoucherPage>
{
    Q_OBJECT
private slots:
    void initTestCase() { startApp(800); }
    void init()
    {
        startCase();
        serveLookups(m_app->server);
    }
    void cleanup()
    {
        closeForm();
        // The cases change the window's size. It is put back after the form is closed, because
        // readOnlyAmountsAreGrouped sets no size of its own.
        m_root.resize(900, 800);
    }
    void cleanupTestCase() { m_app.reset(); }

    void balanceBesideOrBelowTheForm_data();
    void balanceBesideOrBelowTheForm();
    void loadedToolbarIsOneRow();
    void readOnlyAmountsAreGrouped();

private:
    // With an id the form opens on that saved voucher; without one it opens as a new voucher.
    bool open(Direction direction, std::optional<qint64> initial = std::nullopt)
    {
        return openForm(new CashVoucherController(direction, initial));
    }
    // Searched for anew at each call, from the page now open, so the result must not be kept past
    // closeForm().
    OpsFormShell *shell() const { return m_page->findChild<OpsFormShell *>(); }
};

// The two layouts change at different widths: at 1280 the balance is beside the form, at 1024 it
// is below while the sections still have two columns, and at 960 there is one column. The rows pin
// the sides of each change, not the exact width where it happens.
void TstCashVoucherLayout::balanceBesideOrBelowTheForm_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("persian");
    QTest::addColumn<bool>("beside");
    QTest::addColumn<bool>("twoColumns");
    QTest::newRow("English 1280x800") << QSize(1280, 800) << false << true << true;
    QTest::newRow("Persian 1280x800") << QSize(1280, 800) << true << true << true;
    QTest::newRow("English 1024x640") << QSize(1024, 640) << false << false << true;
    QTest::newRow("Persian 1024x640") << QSize(1024, 640) << true << false << true;
    QTest::newRow("English 960x640") << QSize(960, 640) << false << false << false;
}

void TstCashVoucherLayout::balanceBesideOrBelowTheForm()
{
    QFETCH(QSize, size);
    QFETCH(bool, persian);
    QFETCH(bool, beside);
    QFETCH(bool, twoColumns);
    // English rows set nothing: they rely on the guard below having put English and left to right
    // back after a Persian row.
    if (persian) {
        LocalizationScope::instance()->setLocale(QStringLiteral("fa"));
        qApp->setLayoutDirection(Qt::RightToLeft);
    }
    const auto restore = qScopeGuard([] {
        LocalizationScope::instance()->setLocale(QStringLiteral("en"));
        qApp->setLayoutDirection(Qt::LeftToRight);
    });
    // Sized before the form opens, so that the form is built at the width under test.
    m_root.resize(size);
    QVERIFY(open(Direction::receive));
    // Account 1001 is Ali from the served list. The rail is awaited as visible further down, once
    // this account is set.
    m_controller->setAccountAid(1001);
    OpsFormShell *frame = shell();
    QVERIFY(frame);
    // Checked first because the left and right comparisons below mean nothing if the page did not
    // take the application's direction.
    QCOMPARE(m_page->layoutDirection(), persian ? Qt::RightToLeft : Qt::LeftToRight);
    QCOMPARE(frame->sidePanel(), static_cast<QWidget *>(m_page->rail()));
    // Polled, since the frame may settle its arrangement on later events. The boxes are measured
    // after these waits; earlier they could still hold sizes from before the layout.
    QTRY_COMPARE(frame->sidePanelBeside(), beside);
    auto *columns = m_page->entryBlock()->findChild<OpsFormColumns *>();
    QVERIFY(columns);
    QTRY_COMPARE(columns->isTwoColumn(), twoColumns);

    QTRY_VERIFY(m_page->rail()->isVisible());
    QWidget *entry = m_page->entryBlock();
    const QRect form = boxIn(entry, frame);
    const QRect rail = boxIn(m_page->rail(), frame);
    // In Persian the reading end is the left, so the rail must finish before the form starts; in
    // English it is the other way round. QRect::right() is left + width - 1, so a form over 0..899
    // with a rail starting at 900 passes, while a single shared pixel column fails.
    if (beside) {
        // Beside the form, at the end of the reading direction, from the top.
        QVERIFY2(persian ? rail.right() < form.left() : rail.left() > form.right(),
                 qPrintable(QStringLiteral("rail %1..%2, form %3..%4")
                                .arg(rail.left()).arg(rail.right()).arg(form.left()).arg(form.right())));
        // Rules out a rail that is off to the side but starts below the form's last row.
        QVERIFY(rail.top() < form.bottom());
    } else {
        QVERIFY(rail.top() > form.bottom());
    }
    // The 960 row skips this: with a single column there is no left and right order to compare.
    if (twoColumns) {
        // The two columns read in the page's direction: the account first.
        QWidget *first = columns->sections().at(0);
        QWidget *second = columns->sections().at(1);
        QVERIFY(persian ? first->x() > second->x() : first->x() < second->x());
        // The account's actions stand with the account, not above the title.
        QVERIFY(first->isAncestorOf(m_page->accountTools()));
    }
}

void TstCashVoucherLayout::loadedToolbarIsOneRow()
{
    // Set before the form opens, because opening with id 15 is what asks for this voucher.
    m_app->server.setRoute("GET", api(QStringLiteral("/receive-cashes/15")),
                           jsonText(R"({"id":15,"creditAid":1001,"cashAid":501,"cry":1,"amount":"71000"})"));
    m_root.resize(1024, 640);
    QVERIFY(open(Direction::receive, 15));
    QTRY_VERIFY(m_page->bar()->editButton()->isVisible());
    QWidget *toolbar = shell()->toolbar();
    // A toolbar not yet laid out could have no height and would pass the upper limit below, so a
    // real height is awaited first.
    QTRY_VERIFY(toolbar->height() > 0);
    // The height limit is what stands for "one row" here; on failure the measured height is
    // printed.
    QTRY_VERIFY2(toolbar->height() <= 56, qPrintable(QString::number(toolbar->height())));
    // Every action still there and reachable from the keyboard.
    VoucherFrameBar *bar = m_page->bar();
    const QList<QWidget *> actions{bar->newButton(),  bar->searchButton(), bar->previousButton(),
                                   bar->nextButton(), bar->editButton(),   m_page->openNewSwitch()};
    for (QWidget *action : actions) {
        QVERIFY(toolbar->isAncestorOf(action));
        QVERIFY(action->isVisible());
    }
    // Tests the Tab bit of the policy, so Qt::StrongFocus passes as well as Qt::TabFocus, while
    // Qt::ClickFocus and Qt::NoFocus fail.
    QVERIFY(m_page->bar()->newButton()->focusPolicy() & Qt::TabFocus);
}

void TstCashVoucherLayout::readOnlyAmountsAreGrouped()
{
    m_app->server.setRoute("GET", api(QStringLiteral("/receive-cashes/15")),
                           jsonText(R"({"id":15,"creditAid":1001,"cashAid":501,"cry":1,"amount":"71000"})"));
    QVERIFY(open(Direction::receive, 15));
    // Checked without a wait: a voucher opened by id must already be read-only when open()
    // returns.
    QVERIFY(m_controller->readOnly());
    QLineEdit *amount = m_page->amountField()->lineEdit();
    QTRY_COMPARE(amount->text(), QStringLiteral("71,000"));
    // The form keeps the plain number; editing shows it as typed.
    QCOMPARE(m_controller->amountController()->text(), QStringLiteral("71000"));
    QTest::mouseClick(m_page->bar()->editButton(), Qt::LeftButton);
    // The field becoming enabled is the sign that editing has begun. The text is compared after
    // that, and must have gone from "71,000" back to "71000".
    QTRY_VERIFY(amount->isEnabled());
    QCOMPARE(amount->text(), QStringLiteral("71000"));
}

QTEST_MAIN(TstCashVoucherLayout)
#include "tst_cash_voucher_layout.moc"
