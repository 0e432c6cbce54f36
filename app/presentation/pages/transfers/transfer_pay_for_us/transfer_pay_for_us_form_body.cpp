/*
 * Builds the widgets of the order form once and then keeps them in step with the controller. The
 * constructor lays out the parts, connects to the controller's changed signal and calls render(),
 * which copies the controller's state into the widgets. Edits go the other way: selections, dates
 * and times call the controller's setters, while the amount, fee and remark fields work directly
 * on its text controllers. Allocation tiles are the exception to building once, as renderRows()
 * replaces them when the rows or their enabled state change. The callbacks hold guarded pointers,
 * so a click after the controller is gone does nothing.
 */
#include "presentation/pages/transfers/transfer_pay_for_us/transfer_pay_for_us_form_body.h"

#include "core/error_hooks.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/transfers/common/transfer_voucher_view.h"
#include "presentation/pages/transfers/transfer_pay_for_us/allocation_sheet.h"
#include "presentation/pages/transfers/transfer_pay_for_us/allocation_tile.h"
#include "presentation/pages/transfers/transfer_pay_for_us/allocation_totals_row.h"
#include "presentation/pages/transfers/transfer_pay_for_us/transfer_pay_for_us_controller.h"
#include "presentation/pages/transfers/transfer_to_account/transfer_party_block.h"
#include "presentation/shared/banks/banks_account_balance_rail.h"
#include "presentation/shared/voucher/voucher_frame_bar.h"
#include "presentation/shared/voucher/voucher_save_bar.h"
#include "presentation/shared/fields/amount_field.h"
#include "presentation/shared/fields/lookup_select.h"
#include "presentation/shared/transfers/tf_lock_button.h"
#include "presentation/shared/transfers/tf_time_field.h"
#include "presentation/shared/transfers/transfers_shared.h"
#include "presentation/theme/app_colors.h"
#include "presentation/widgets/app_icons.h"
#include "presentation/widgets/fields/flag_controller.h"
#include "presentation/widgets/fields/ops_field_pair.h"
#include "presentation/widgets/fields/system_date_field.h"
#include "presentation/widgets/fields/system_text_field.h"
#include "presentation/widgets/fields/tab_order_chain.h"
#include "presentation/widgets/fields/text_controller.h"
#include "presentation/widgets/page/flow_layout.h"
#include "presentation/widgets/page/ops_form_columns.h"
#include "presentation/shared/voucher/voucher_page_frame.h"
#include "presentation/widgets/page/system_section_header.h"
#include "presentation/widgets/plain_label.h"
#include "presentation/widgets/utils.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
using OrderController = TransferPayForUsController;

// Returns a wrapping label without a parent; the layout it is added to gives it one, and with it
// an owner.
QLabel *orderLine(const QString &objectName, QRgb colour)
{
    auto *label = new PlainLabel;
    label->setObjectName(objectName);
    label->setWordWrap(true);
    label->setStyleSheet(QStringLiteral("color: %1;").arg(AppColors::css(colour)));
    return label;
}

// Makes a flat button that looks like a link, with its icon and text in the same blue. Like
// orderLine(), it has no parent until a layout takes it.
QPushButton *orderTextButton(const QString &icon, const QString &text, const QString &objectName)
{
    auto *button = new QPushButton(AppIcons::icon(icon, AppColors::primaryBlue), text);
    button->setObjectName(objectName);
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral("QPushButton { color: %1; padding: 4px 8px; text-align: left; }")
                              .arg(AppColors::css(AppColors::primaryBlue)));
    return button;
}
} // namespace

// The order of the steps matters: every widget must exist before the render() at the end, which
// uses them without null checks. The click handlers keep a reference to loc, so the localizations
// object must outlive this form.
TransferPayForUsFormBody::TransferPayForUsFormBody(const AppLocalizations &loc, TransferPayForUsController *controller,
                                                   VoucherPageFrame *frame, QWidget *parent)
    : QWidget(parent)
    , m_loc(loc)
    , m_controller(controller)
    , m_frame(frame)
{
    setObjectName(QStringLiteral("transferPayForUsFormBody"));
    // The handlers capture this guard by value. It turns null when the controller is deleted,
    // which a plain pointer would not.
    const QPointer<OrderController> guard(controller);
    m_lockedLine = orderLine(QStringLiteral("payForUsLockedLine"), AppColors::red);
    m_lockedLine->setText(loc.ccLockedVoucher());

    // The two helpers work whatever the order's state.
    auto *helpers = new QWidget;
    auto *flow = new FlowLayout(8, 8, helpers);
    flow->setContentsMargins(0, 0, 0, 0);
    m_status = new PlainLabel;
    m_status->setObjectName(QStringLiteral("payForUsStatus"));
    m_status->setStyleSheet(QStringLiteral("QLabel { background: %1; border-radius: 12px; padding: 3px 10px; }")
                                .arg(AppColors::css(AppColors::paleBlue)));
    flow->addWidget(m_status);
    m_assignable = orderTextButton(QStringLiteral("groups"), loc.tfAssignableCustomers(), QStringLiteral("payForUsAssignable"));
    connect(m_assignable, &QPushButton::clicked, this, [guard, &loc] {
        if (guard)
            fireAndForget(guard->pickAssignableCustomer(loc));
    });
    flow->addWidget(m_assignable);
    m_bankRequest = orderTextButton(QStringLiteral("account_balance"), loc.tfViewBankRequest(),
                               QStringLiteral("payForUsBankRequest"));
    connect(m_bankRequest, &QPushButton::clicked, this, [guard, &loc] {
        if (guard)
            fireAndForget(guard->viewLinkedBankRequest(loc));
    });
    flow->addWidget(m_bankRequest);

    // Also sets the field and party members that render() and sideParts() use.
    m_orderBlock = buildOrderBlock();

    auto *allocationHeader = new SystemSectionHeader(loc.tfSectionAllocation());
    m_rowsBox = new QWidget;
    m_rowsColumn = new QVBoxLayout(m_rowsBox);
    m_rowsColumn->setContentsMargins(0, 0, 0, 0);
    m_rowsColumn->setSpacing(6);
    m_emptyRows = orderLine(QStringLiteral("payForUsNoRows"), AppColors::mutedGrey);
    m_emptyRows->setText(loc.tfAllocationEmpty());
    m_emptyRows->setContentsMargins(0, 8, 0, 8);
    m_addRow = orderTextButton(QStringLiteral("add"), loc.tfAddRow(), QStringLiteral("payForUsAddRow"));
    // No index means a new row; a tile passes its own index to edit one.
    connect(m_addRow, &QPushButton::clicked, this, [this] { openSheet(std::nullopt); });
    m_totals = new AllocationTotalsRow(loc);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    // The list gives the order on screen from top to bottom. Adding a part to the layout makes it
    // a child of this form, and that includes the error line taken from the frame.
    for (QWidget *part : QList<QWidget *>{m_lockedLine, helpers, m_orderBlock, allocationHeader, m_rowsBox,
                          static_cast<QWidget *>(m_emptyRows), static_cast<QWidget *>(m_addRow),
                          static_cast<QWidget *>(m_totals), static_cast<QWidget *>(frame->errorLine())})
        column->addWidget(part);
    // Takes up the spare height, so that the parts stay together at the top.
    column->addStretch(1);

    connect(controller, &OrderController::changed, this, &TransferPayForUsFormBody::render);
    // Typing in the amount changes what remains to be allocated, so the totals follow each change
    // of the text without a full render().
    connect(controller->amount, &TextController::textChanged, this, &TransferPayForUsFormBody::renderTotals);
    render();
}

// The bar, the error line and the save actions belong to the frame; these accessors pass them on,
// so the frame must still exist when they are called.
VoucherFrameBar *TransferPayForUsFormBody::chromeBar() const
{
    return m_frame->bar();
}

QLabel *TransferPayForUsFormBody::errorLine() const
{
    return m_frame->errorLine();
}

VoucherSaveBar *TransferPayForUsFormBody::actions() const
{
    return m_frame->actions();
}

// Payer first, then recipient. The rails come from the party blocks, which exist once the
// constructor has run.
QList<QWidget *> TransferPayForUsFormBody::sideParts() const
{
    return {m_payer->rail(), m_recipient->rail()};
}

// Builds the amount part and the party part and hands both to the column widget that arranges
// them. Everything editable in the order except the rows sits inside the returned block, so
// render() can freeze it with one call.
QWidget *TransferPayForUsFormBody::buildOrderBlock()
{
    const QPointer<OrderController> guard(m_controller);
    const AppLocalizations &loc = m_loc;
    OrderController *c = m_controller;
    auto *block = new QWidget;
    block->setObjectName(QStringLiteral("payForUsOrderBlock"));
    // The amount and the parties side by side on a wide window.
    const auto part = [] {
        auto *box = new QWidget;
        auto *partColumn = new QVBoxLayout(box);
        partColumn->setContentsMargins(0, 0, 0, 0);
        partColumn->setSpacing(10);
        return std::pair{box, partColumn};
    };
    auto [amountPart, column] = part();

    column->addWidget(new SystemSectionHeader(loc.tfSectionAmount()));
    m_amount = new AmountField(loc.homeAmount(), c->amount, {});
    m_amount->setObjectName(QStringLiteral("payForUsAmount"));
    column->addWidget(m_amount);
    auto *currencyRow = new QHBoxLayout;
    m_currency = new LookupSelect(loc.homeCurrency() + QStringLiteral(" *"), [guard](std::optional<qint64> id) {
        // A selection without an id is ignored, so the form can change the currency but not clear
        // it. The two party blocks below follow the same rule.
        if (guard && id)
            guard->setCurrency(id);
    });
    m_currency->setObjectName(QStringLiteral("payForUsCurrency"));
    currencyRow->addWidget(m_currency, 1);
    currencyRow->addWidget(new TfLockButton(loc, c->currencyLock, block), 0, Qt::AlignBottom);
    column->addLayout(currencyRow);
    // The field starts with the controller's date and reports edits through the setter; render()
    // later writes the controller's value back.
    m_date = new SystemDateField(loc.homeDate(), c->date(), [guard](const QString &date) {
        if (guard)
            guard->setDate(date);
    });
    m_time = new TfTimeField(loc.bkTime(), c->time(), [guard](const QString &time) {
        if (guard)
            guard->setTime(time);
    });
    column->addWidget(new OpsFieldPair(m_date, m_time));

    auto [partyPart, partyColumn] = part();
    // From here on, column means the party part; widgets added before this line went into the
    // amount part.
    column = partyColumn;
    column->addWidget(new SystemSectionHeader(loc.tfSectionParty()));
    m_payer = new TransferPartyBlock(loc, c->payerLock, true, [guard](std::optional<qint64> id) {
        if (guard && id)
            guard->setPayer(id);
    });
    m_payer->setObjectName(QStringLiteral("payForUsPayer"));
    column->addWidget(m_payer);
    // Also adds the field to m_fees, so the order of the calls is the order that feeFields()
    // returns.
    const auto feeField = [this](const QString &label, TextController *text, const QString &name) {
        auto *field = new AmountField(label, text, {});
        field->setObjectName(name);
        m_fees << field;
        return field;
    };
    // Made one by one: the list keeps the fields in the order they read.
    AmountField *creditorFee = feeField(loc.tfCreditorFee(), c->creditorFee, QStringLiteral("payForUsExpense"));
    AmountField *creditorCost = feeField(loc.tfCreditorCost(), c->creditorCost, QStringLiteral("payForUsRevenue"));
    column->addWidget(new OpsFieldPair(creditorFee, creditorCost));
    m_recipient = new TransferPartyBlock(loc, c->recipientLock, true, [guard](std::optional<qint64> id) {
        if (guard && id)
            guard->setRecipient(id);
    });
    m_recipient->setObjectName(QStringLiteral("payForUsRecipient"));
    column->addWidget(m_recipient);
    // The text is set once here; render() shows the line only while the recipient comes from a
    // request.
    m_recipientHint = orderLine(QStringLiteral("payForUsRecipientHint"), AppColors::mutedGrey);
    m_recipientHint->setText(loc.tfRecipientLockedFromRequest());
    column->addWidget(m_recipientHint);
    // C++ leaves the evaluation order of function arguments open. Calling feeField() inside the
    // OpsFieldPair arguments could therefore put the cost before the fee in m_fees.
    AmountField *debtorFee = feeField(loc.tfDebtorFee(), c->debtorFee, QStringLiteral("payForUsExpense2"));
    AmountField *debtorCost = feeField(loc.tfDebtorCost(), c->debtorCost, QStringLiteral("payForUsRevenue2"));
    column->addWidget(new OpsFieldPair(debtorFee, debtorCost));
    SystemTextField::Options remarkOptions;
    remarkOptions.maxLines = 2;
    m_remark = new SystemTextField(loc.homeDescription(), c->remark, remarkOptions);
    m_remark->setObjectName(QStringLiteral("payForUsRemark"));
    column->addWidget(m_remark);
    m_copy = orderTextButton(QStringLiteral("content_copy"), loc.tfCopyDescription(), QStringLiteral("payForUsCopy"));
    connect(m_copy, &QPushButton::clicked, this, [guard, &loc] {
        if (!guard)
            return;
        // Copies the text as it stands in the field, whereas body() trims it before sending.
        QGuiApplication::clipboard()->setText(guard->remark->text());
        Utils::showSnackBar(loc.tfCopiedToClipboard(), SnackBarType::success);
    });
    column->addWidget(m_copy, 0, Qt::AlignLeading);
    auto *blockColumn = new QVBoxLayout(block);
    blockColumn->setContentsMargins(0, 0, 0, 0);
    blockColumn->addWidget(new OpsFormColumns({amountPart, partyPart}));
    return block;
}

// Starts the sheet without waiting for it. An empty editIndex adds a row and a set one edits the
// row at that position, as in addOrUpdateRow().
void TransferPayForUsFormBody::openSheet(std::optional<int> editIndex)
{
    if (m_controller)
        fireAndForget(AllocationSheet::run(m_loc, m_controller, editIndex));
}

// Copies the whole state of the controller into the widgets, whatever has changed. It runs once
// from the constructor and then on each changed signal, and leaves the widgets as they are if the
// controller is gone.
void TransferPayForUsFormBody::render()
{
    OrderController *c = m_controller;
    if (!c)
        return;
    // Read once, so that the order block, the tiles and the add button agree within one pass.
    const bool frozen = c->frozen();
    m_lockedLine->setVisible(c->locked());
    // An order without a status hides the chip; the text is set either way.
    m_status->setVisible(c->status().has_value());
    m_status->setText(m_loc.bkStatus() + QStringLiteral(": ") + tfOrderStatusLabel(m_loc, c->status()));

    SystemSearchSelectOptions always;
    m_currency->setOptions(always);
    m_currency->setLookup(c->currencies(), c->currency());
    m_date->setValue(c->date());
    m_time->setValue(c->time());
    m_payer->setState(m_loc.homeCreditAccount(), c->accounts(), c->payer(), !c->payerLock->value());
    const bool fromRequest = c->recipientFromRequest();
    // The last argument is true only when neither the request nor the lock holds the recipient. A
    // recipient from a request stays fixed even with the lock off, which is why the lock button is
    // hidden and the hint shown.
    m_recipient->setState(m_loc.homeDebitAccount(), c->accounts(), c->recipient(),
                          !fromRequest && !c->recipientLock->value());
    // The pointer is tested because a party block may return no lock button.
    if (TfLockButton *lock = m_recipient->lockButton())
        lock->setVisible(!fromRequest);
    m_recipientHint->setVisible(fromRequest);

    // Disabling a parent in Qt disables its children, so this one call also covers the fee fields,
    // the lock buttons and the copy button.
    m_orderBlock->setEnabled(!frozen);

    renderRows(!frozen);
    m_emptyRows->setVisible(c->rows().isEmpty());
    m_addRow->setVisible(!frozen);
    renderTotals();
}

// Compares the rows with the copy kept from the last build and replaces all tiles if anything
// differs. Without the m_rowsBuilt flag, the first call for an empty, frozen order would look as
// if it had already been drawn.
void TransferPayForUsFormBody::renderRows(bool enabled)
{
    const OrderController *c = m_controller;
    // The tiles are made again only when the rows or their state change.
    if (m_rowsBuilt && m_shownRows == c->rows() && m_rowsEnabled == enabled)
        return;
    m_rowsBuilt = true;
    m_shownRows = c->rows();
    m_rowsEnabled = enabled;
    // Removal is started from a tile's own callback, and the resulting change can lead back here.
    // deleteLater() keeps that tile alive until control returns to the event loop; deleting it at
    // once would destroy it while its code is still running.
    for (AllocationTile *tile : std::as_const(m_tiles))
        tile->deleteLater();
    m_tiles.clear();
    const QPointer<OrderController> guard(m_controller);
    // Each tile captures its position, so positions must be given anew after a removal. If the
    // first of the rows A, B and C is removed, the new tiles for B and C carry 0 and 1 instead of
    // 1 and 2.
    for (int index = 0; index < m_shownRows.size(); ++index) {
        auto *tile = new AllocationTile(
            m_shownRows.at(index), enabled, [this, index] { openSheet(index); },
            [guard, index] {
                if (guard)
                    guard->removeRow(index);
            },
            m_rowsBox);
        m_rowsColumn->addWidget(tile);
        m_tiles << tile;
    }
}

// Kept apart from render() because the amount's text signal calls it directly. Both figures come
// from the controller, so the form does no arithmetic of its own.
void TransferPayForUsFormBody::renderTotals()
{
    if (m_controller)
        m_totals->setValues(m_controller->rowsTotal(), m_controller->remain());
}
