/*
 * Lays out the journal voucher's form and keeps it in step with its controller. Input goes one way
 * and display the other: callbacks and shared text controllers carry what the clerk enters to the
 * controller, whose changed signal runs render, which copies the state back into the widgets. The
 * constructor builds the header and the rows first, then the frame around them, and renders once
 * at the end. The callbacks hold the controller through a QPointer, so they do nothing once it is
 * gone.
 */
#include "presentation/pages/journal/journal_voucher/journal_voucher_page.h"

#include "core/error_hooks.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/journal/journal_voucher/journal_line_form.h"
#include "presentation/pages/journal/journal_voucher/journal_lines_list.h"
#include "presentation/pages/journal/journal_voucher/journal_totals.h"
#include "presentation/pages/journal/journal_voucher/journal_voucher_controller.h"
#include "presentation/shared/fields/lookup_select.h"
#include "presentation/shared/transfers/tf_lock_button.h"
#include "presentation/shared/transfers/tf_time_field.h"
#include "presentation/shared/voucher/voucher_frame_bar.h"
#include "presentation/shared/voucher/voucher_save_bar.h"
#include "presentation/shared/voucher/voucher_frame_params.h"
#include "presentation/shared/voucher/voucher_page_frame.h"
#include "presentation/theme/app_colors.h"
#include "presentation/widgets/custom_button.h"
#include "presentation/widgets/fields/ops_field_pair.h"
#include "presentation/widgets/fields/system_date_field.h"
#include "presentation/widgets/fields/system_switch_tile.h"
#include "presentation/widgets/fields/system_text_field.h"
#include "presentation/widgets/page/frame_shortcuts.h"
#include "presentation/widgets/page/ops_form_columns.h"
#include "presentation/widgets/page/ops_form_shell.h"
#include "presentation/widgets/page/system_section_header.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// The values are a snapshot of the controller, so the parameters are built once for the frame's
// construction and again on each render; otherwise genSanad and the attachment count would stay as
// they were at the start.
VoucherFrameBarParams journalFrameParams(JournalVoucherController *c)
{
    const QPointer<JournalVoucherController> guard = c;
    VoucherFrameBarParams params = voucherFrameParams(c);
    params.sanadId = c->genSanad();
    params.attachmentCount = c->attachmentCount();
    params.permissionKey = JournalVoucherController::kResource;
    // The attachments changed: the voucher again, with its new count.
    params.onAttachmentsChanged = [guard] {
        // A voucher without an id has nothing on the server to load again, so it is passed over.
        if (guard && guard->id().value_or(0) > 0)
            fireAndForget(guard->loadVoucherNumber(*guard->id()));
    };
    return params;
}
} // namespace

JournalVoucherPage::JournalVoucherPage(JournalVoucherController *controller, QWidget *parent)
    : QWidget(parent)
    , m_controller(controller)
    , m_frame(controller, JournalVoucherController::kResource, QStringLiteral("jv"), journalFrameParams(controller),
              {{}, VoucherPageFrameOptions::printsVoucher(controller), {}})
{
    setObjectName(QStringLiteral("journalVoucherPage"));
    const AppLocalizations &loc = AppLocalizations::of();
    const QPointer<JournalVoucherController> c = controller;

    // Starts hidden, and render shows it while the voucher is locked. It sits beside m_form, not
    // inside it, so disabling the form does not grey it out.
    m_locked = VoucherPageFrame::redLine(QStringLiteral("jvLockedLine"));
    m_locked->setText(loc.jvLockedVoucher());
    m_locked->hide();

    // Solid disabled colours while blocked rather than a faded block, so
    // every text stays readable.
    // The header's fields in two columns on a wide window, the ledger under
    // them at the full width; its totals stay on screen under the form.
    m_form = new QWidget;
    m_form->setObjectName(QStringLiteral("jvFormBlock"));
    auto *form = new QVBoxLayout(m_form);
    form->setContentsMargins(0, 0, 0, 8);
    form->setSpacing(12);
    form->addWidget(buildHeaderSection());
    form->addWidget(buildRowsSection());

    QWidget *content = VoucherPageFrame::column({m_locked, m_form, m_frame.errorLine()});
    m_copy = OpsFormShell::outlinedButton(loc.jvCopy(), QStringLiteral("content_copy"), QStringLiteral("jvCopy"),
                                          AppColors::primaryBlue);
    OpsFormShell::iconOnlyWhenNarrow(m_copy);
    connect(m_copy, &QPushButton::clicked, this, [c] {
        if (c)
            c->copyToNew();
    });
    // The totals exist only because buildRowsSection ran above; pinning them has to stay after
    // that call.
    OpsFormShell *shell = m_frame.build(this, loc.homeJournalVoucher(), content, {m_copy});
    // The rows scroll with the form; the totals do not, however many rows.
    shell->setPinnedStrip(m_totals);

    connect(controller, &PageController::changed, this, &JournalVoucherPage::render);
    // The signal reports later changes only, so this first call shows what the controller already
    // holds.
    render();
}

// The subject, the description and the currency lock are bound to the controller's own objects,
// which is why render does not set them. The other fields get a starting value or a callback here
// and are refreshed by render.
QWidget *JournalVoucherPage::buildHeaderSection()
{
    const AppLocalizations &loc = AppLocalizations::of();
    JournalVoucherController *controller = m_controller;
    const QPointer<JournalVoucherController> c = controller;

    m_subject = new SystemTextField(loc.homeSubject() + QStringLiteral(" *"), controller->subjectController());
    m_subject->setObjectName(QStringLiteral("jvSubject"));
    m_currency = new LookupSelect(loc.homeCurrency() + QStringLiteral(" *"), [c](std::optional<qint64> id) {
        // The select offers no clearing: a choice is always a currency.
        if (c && id)
            c->setCry(id);
    });
    m_currency->setObjectName(QStringLiteral("jvCurrency"));
    m_cryLock = new TfLockButton(loc, controller->lockCry());
    m_cryLock->setObjectName(QStringLiteral("jvCurrencyLock"));
    auto *currencyRow = new QWidget;
    auto *row = new QHBoxLayout(currencyRow);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(m_currency, 1);
    row->addWidget(m_cryLock, 0, Qt::AlignBottom);

    SystemTextField::Options twoLines;
    twoLines.maxLines = 2;
    m_description = new SystemTextField(loc.homeDescription(), controller->descController(), twoLines);
    m_description->setObjectName(QStringLiteral("jvDescription"));
    m_singleDesc = new SystemSwitchTile(loc.jvSingleDesc(), controller->singleDesc(), [c](bool on) {
        if (c)
            c->setSingleDesc(on);
    });
    m_singleDesc->setObjectName(QStringLiteral("jvSingleDescSwitch"));
    m_hidden = new SystemSwitchTile(loc.jvIsHidden(), controller->isHidden(), [c](bool on) {
        if (c)
            c->setIsHidden(on);
    });
    m_hidden->setObjectName(QStringLiteral("jvHiddenSwitch"));
    m_date = new SystemDateField(loc.homeDate(), controller->date(), [c](const QString &date) {
        if (c)
            c->setDate(date);
    });
    m_date->setObjectName(QStringLiteral("jvDate"));
    m_time = new TfTimeField(loc.bkTime(), controller->time(), [c](const QString &time) {
        if (c)
            c->setTime(time);
    });
    m_time->setObjectName(QStringLiteral("jvTime"));
    auto *switches = new QWidget;
    auto *switchRow = new QHBoxLayout(switches);
    switchRow->setContentsMargins(0, 0, 0, 0);
    switchRow->addWidget(m_singleDesc, 1);
    switchRow->addWidget(m_hidden, 1);
    auto *header = new QWidget;
    auto *column = new QVBoxLayout(header);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(new SystemSectionHeader(loc.homeSubject()));
    column->addWidget(new OpsFormColumns({VoucherPageFrame::column({m_subject, currencyRow, switches}),
                                          VoucherPageFrame::column({new OpsFieldPair(m_date, m_time), m_description})}));
    return header;
}

// Creates the list, the row form and the totals, but puts only the first two in the layout it
// returns, with the form above the list. The constructor places the totals.
QWidget *JournalVoucherPage::buildRowsSection()
{
    const AppLocalizations &loc = AppLocalizations::of();
    JournalVoucherController *controller = m_controller;
    const QPointer<JournalVoucherController> c = controller;
    // The list asks for names through this callback instead of storing them, so accounts that load
    // later can replace the digits. Digits are also the answer once the controller is gone.
    m_lines = new JournalLinesList(
        [c](qint64 aid) { return c ? c->accountLabel(aid) : QString::number(aid); },
        [c](int index) {
            if (c)
                c->editLine(index);
        },
        [c](int index) {
            if (c)
                c->removeLine(index);
        });
    m_lines->setObjectName(QStringLiteral("jvLines"));
    m_lineForm = new JournalLineForm(controller);
    m_totals = new JournalTotals;
    auto *rows = new QWidget;
    auto *column = new QVBoxLayout(rows);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    // The casts give the three pointers one common type, which the braced list needs for the loop.
    for (QWidget *part : {static_cast<QWidget *>(new SystemSectionHeader(loc.jvLines())),
                          static_cast<QWidget *>(m_lineForm), static_cast<QWidget *>(m_lines)})
        column->addWidget(part);
    return rows;
}

// The frame is asked each time, so the page keeps no loading flag of its own that could disagree
// with it.
bool JournalVoucherPage::showsLoadingBody() const
{
    return m_frame.showsLoading();
}

// Copies the whole state on each change instead of tracking what changed, so a new field on the
// page needs its line here or it will show old data after a load.
void JournalVoucherPage::render()
{
    JournalVoucherController *c = m_controller;
    if (!c)
        return;
    m_locked->setVisible(c->locked());
    // Blocked is wider than locked: a read-only voucher that is not locked disables the form
    // without showing the red line above it.
    m_form->setEnabled(!c->blocked());

    m_currency->setLookup(c->currencies(), c->cry());
    // Read again on each pass, so flipping the lock takes effect at once through the controller's
    // changed signal.
    m_currency->setOptions({!c->lockCry()->value(), false});
    m_singleDesc->setValue(c->singleDesc());
    m_hidden->setValue(c->isHidden());
    m_date->setValue(c->date());
    m_time->setValue(c->time());

    // Rows may have been drawn with account ids before the names came. When the count goes from 0
    // to 40 the list is told to refresh; on the next pass 40 meets 40 and it is not. The
    // comparison has to come before the new count is stored.
    const bool accountsChanged = c->accounts().size() != m_accountCount;
    m_accountCount = int(c->accounts().size());
    m_lines->setLines(c->lines(), accountsChanged);
    m_lines->setEditable(!c->blocked());
    // The row form only while the voucher may change.
    m_lineForm->setVisible(!c->blocked());
    m_lineForm->render();
    // The colour follows isBalanceZero, the same test validate uses, so the strip is green exactly
    // when the balance would not stop a save.
    m_totals->setTotals(c->totalDebit(), c->totalCredit(), c->isBalanceZero());

    // Copy is offered for an existing voucher and hidden while a save runs; copyToNew checks the
    // id and busy again for itself.
    const bool offered = c->isEdit() && !c->saving();
    m_copy->setVisible(offered);
    // Runs before the Delete button is set below, so the locked state has the last word on that
    // button.
    m_frame.render(*c, journalFrameParams(c));
    // A locked voucher shows Delete without taking a press.
    if (auto *remove = m_frame.actions()->findChild<CustomButton *>(QStringLiteral("ccDelete")))
        remove->button()->setEnabled(!c->locked());
}
