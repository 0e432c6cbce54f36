// The remittance vouchers in the voucher frame every other voucher form has:
// their header and Save in the one toolbar at the top, the actions named with
// their keys, the open-new switch beside Save, and a loaded voucher's toolbar
// still one row on a small window.

#include "presentation/shared/voucher/voucher_frame_bar.h"
#include "presentation/pages/remittances/send_remittance/send_remittance_form_controller.h"
#include "presentation/pages/remittances/send_remittance/send_remittance_form_page.h"
#include "presentation/shared/voucher/voucher_save_bar.h"
#include "presentation/widgets/custom_button.h"
#include "presentation/widgets/fields/system_switch_tile.h"
#include "presentation/widgets/page/frame_shortcuts.h"
#include "presentation/widgets/page/ops_form_shell.h"
#include "remittance_voucher_fixture.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QtTest>

using rm_fixture::currencyRows;

// Each test serves voucher 31 from the fake server, sizes the root widget, opens the page through
// open() and waits for the Edit button to show before it looks at the toolbar. That wait matters
// because the record arrives asynchronously and the toolbar of a loaded voucher is what is being
// checked. The page and the harness come from the private fixture base, so the slots here only
// pass on its set-up and tear-down.
class TstRemittanceVoucherToolbar : public QObject,
                                    private RemittVoucherFixture<SendRemittanceFormPage, SendRemittanceFormController>
{
    Q_OBJECT
private slots:
    void initTestCase() { startUp(); }
    void init() { h.reset(); }
    void cleanup()
    {
        closePage();
        // The root widget outlives each test and the tests resize it, so its size is put back
        // here; otherwise a later test would start at 1280x800 or 1024x640.
        h.root.resize(900, 800);
    }
    void cleanupTestCase() { tearDown(); }

    void frameToolbarHoldsTheActions();
    void loadedToolbarIsOneRow_data();
    void loadedToolbarIsOneRow();

private:
    // Opens with currencies 1 and 2, no default rates, one agent (5) and one customer (1021).
    // Without a number the page starts on a new voucher; a number needs its GET route set
    // beforehand.
    SendRemittanceFormController *open(std::optional<qint64> number = std::nullopt)
    {
        return openPage(currencyRows({1, 2}), {}, number, QJsonArray{QJsonObject{{"aid", 5}, {"name", "Sarraf"}}},
                        QJsonArray{QJsonObject{{"id", 1021}, {"name", "Karim Stores"}}});
    }
    // Searches the current page on each call, so it may be used only after open() and its result
    // must not be kept past closePage().
    OpsFormShell *shell() const { return m_page->findChild<OpsFormShell *>(); }
};

void TstRemittanceVoucherToolbar::frameToolbarHoldsTheActions()
{
    h.app->server.setRoute("GET", api(QStringLiteral("/remitt-sends/31")),
                           FakeReply::json(QJsonObject{{"id", 31}, {"beneficiary", "Mina"}, {"amount", 100}}));
    h.root.resize(1280, 800);
    open(31);
    OpsFormShell *frame = shell();
    QVERIFY(frame);
    QWidget *toolbar = frame->toolbar();
    VoucherFrameBar *bar = m_page->bar();
    // The Edit button shows once the record is in, so the checks below run against the loaded
    // state.
    QTRY_VERIFY(bar->editButton()->isVisible());
    QCOMPARE(toolbar->y(), 0);
    QVERIFY(toolbar->isAncestorOf(bar));
    QVERIFY(toolbar->isAncestorOf(m_page->findChild<VoucherSaveBar *>()));
    QVERIFY(toolbar->isAncestorOf(m_page->findChild<SystemSwitchTile *>(QStringLiteral("rmOpenNewSwitch"))));
    // Nothing fixed below the scrolled form.
    QCOMPARE(frame->scrollArea()->geometry().bottom(), frame->rect().bottom());
    // The tools are named: by their text or their tooltip, with the key where there is one.
    for (QAbstractButton *tool : std::initializer_list<QAbstractButton *>{
             m_page->historyButton(), m_page->identityButton(), bar->attachmentsButton()})
        QVERIFY(tool && toolbar->isAncestorOf(tool) && tool->isVisible());
    for (QAbstractButton *tool : std::initializer_list<QAbstractButton *>{
             m_page->historyButton(), m_page->identityButton(), bar->attachmentsButton()})
        QVERIFY(!tool->text().isEmpty() || !tool->toolTip().isEmpty());
    using A = FrameShortcuts::Action;
    // Save waits for Edit on the loaded voucher: it is there, disabled.
    auto *save = frame->findChild<CustomButton *>(QStringLiteral("ccSave"));
    // The button is found by object name; its enabled state is read from the inner button of the
    // CustomButton.
    QVERIFY(save && toolbar->isAncestorOf(save) && !save->button()->isEnabled());
    for (A action : {A::newVoucher, A::edit, A::print, A::remove}) {
        QAbstractButton *button = FrameShortcuts::buttonOf(frame, action);
        QVERIFY2(button, qPrintable(QString::number(int(action))));
        QVERIFY(toolbar->isAncestorOf(button));
        // The key is compared in native text, the form the platform shows, so the check does not
        // depend on how a modifier is spelled there.
        QVERIFY(button->toolTip().contains(FrameShortcuts::keyOf(action).toString(QKeySequence::NativeText)));
    }
    // QCOMPARE needs both sides to have the same type, hence the cast to the base class pointer.
    QCOMPARE(FrameShortcuts::buttonOf(frame, A::newVoucher), static_cast<QAbstractButton *>(bar->newButton()));
}

void TstRemittanceVoucherToolbar::loadedToolbarIsOneRow_data()
{
    QTest::addColumn<QSize>("size");
    QTest::newRow("1024x640") << QSize(1024, 640);
}

void TstRemittanceVoucherToolbar::loadedToolbarIsOneRow()
{
    QFETCH(QSize, size);
    h.app->server.setRoute("GET", api(QStringLiteral("/remitt-sends/31")),
                           FakeReply::json(QJsonObject{{"id", 31}, {"beneficiary", "Mina"}, {"amount", 100}}));
    h.root.resize(size);
    open(31);
    QTRY_VERIFY(m_page->bar()->editButton()->isVisible());
    QWidget *toolbar = shell()->toolbar();
    // A toolbar not laid out yet has height 0 and would pass the limit of 56 below, so a real
    // height is awaited first.
    QTRY_VERIFY(toolbar->height() > 0);
    QTRY_VERIFY2(toolbar->height() <= 56, qPrintable(QString::number(toolbar->height())));
}

// The class with Q_OBJECT lives in this .cpp, so its moc output has to be included after it or the
// test does not link.
QTEST_MAIN(TstRemittanceVoucherToolbar)
#include "tst_remittance_voucher_toolbar.moc"
