/*
 * Declares the widget that shows one order and edits it through its controller. The controller
 * holds the data; the form keeps only widget pointers and a copy of the rows last drawn. Private
 * render methods bring the widgets up to date, and the public accessors hand out the parts for use
 * from outside. The controller, the frame and the localizations are passed in, and the form does
 * not create or delete them.
 */
#pragma once

#include "presentation/pages/transfers/transfer_pay_for_us/tf_allocation_row.h"

#include <QList>
#include <QPointer>
#include <QWidget>

class AllocationTile;
class AllocationTotalsRow;
class AppLocalizations;
class VoucherFrameBar;
class VoucherPageFrame;
class VoucherSaveBar;
class AmountField;
class LookupSelect;
class QLabel;
class QPushButton;
class QVBoxLayout;
class SystemDateField;
class SystemTextField;
class TfTimeField;
class TransferPartyBlock;
class TransferPayForUsController;

// The pay-for-us order form: the voucher frame, the locked note, the status
// with the two helper buttons, the order block (amount, currency, date and
// time, the two parties with their fees, the description), the allocation
// rows with their totals, the error line, and the save bar.
class TransferPayForUsFormBody : public QWidget
{
    Q_OBJECT
public:
    // The frame and the controller must both be valid here, since the constructor uses them
    // without a null check.
    TransferPayForUsFormBody(const AppLocalizations &loc, TransferPayForUsController *controller,
                             VoucherPageFrame *frame, QWidget *parent = nullptr);

    VoucherFrameBar *chromeBar() const;
    QLabel *lockedLine() const { return m_lockedLine; }
    QLabel *statusChip() const { return m_status; }
    QPushButton *assignableButton() const { return m_assignable; }
    QPushButton *bankRequestButton() const { return m_bankRequest; }
    QWidget *orderBlock() const { return m_orderBlock; }
    AmountField *amountField() const { return m_amount; }
    LookupSelect *currencySelect() const { return m_currency; }
    SystemDateField *dateField() const { return m_date; }
    TfTimeField *timeField() const { return m_time; }
    TransferPartyBlock *payerBlock() const { return m_payer; }
    TransferPartyBlock *recipientBlock() const { return m_recipient; }
    QLabel *recipientHint() const { return m_recipientHint; }
    // Creditor fee, creditor cost, debtor fee, debtor cost.
    QList<AmountField *> feeFields() const { return m_fees; }
    SystemTextField *remarkField() const { return m_remark; }
    QPushButton *copyButton() const { return m_copy; }
    // The list is a copy, but its tiles are scheduled for deletion when the rows are drawn again,
    // so the pointers should not be kept across a change of the order.
    QList<AllocationTile *> tiles() const { return m_tiles; }
    QLabel *emptyRowsLine() const { return m_emptyRows; }
    QPushButton *addRowButton() const { return m_addRow; }
    AllocationTotalsRow *totalsRow() const { return m_totals; }
    QLabel *errorLine() const;
    VoucherSaveBar *actions() const;
    // Both parties' balances, for the frame's side panel.
    QList<QWidget *> sideParts() const;

private:
    void render();
    void renderRows(bool enabled);
    void renderTotals();
    void openSheet(std::optional<int> editIndex);
    QWidget *buildOrderBlock();

    // Held by reference and also used by the click handlers, so it must live longer than the form.
    const AppLocalizations &m_loc;
    // Becomes null when the controller is deleted; the render methods and openSheet() rely on
    // this.
    QPointer<TransferPayForUsController> m_controller;
    VoucherPageFrame *m_frame;
    QLabel *m_lockedLine;
    QLabel *m_status;
    QPushButton *m_assignable;
    QPushButton *m_bankRequest;
    QWidget *m_orderBlock = nullptr;
    AmountField *m_amount = nullptr;
    LookupSelect *m_currency = nullptr;
    SystemDateField *m_date = nullptr;
    TfTimeField *m_time = nullptr;
    TransferPartyBlock *m_payer = nullptr;
    TransferPartyBlock *m_recipient = nullptr;
    QLabel *m_recipientHint = nullptr;
    // Filled only while the order block is built.
    QList<AmountField *> m_fees;
    SystemTextField *m_remark = nullptr;
    QPushButton *m_copy = nullptr;
    QWidget *m_rowsBox;
    QVBoxLayout *m_rowsColumn;
    // Does not own the tiles; they are children of m_rowsBox.
    QList<AllocationTile *> m_tiles;
    // The rows as last drawn, which renderRows() compares with the controller's to avoid needless
    // rebuilding.
    QList<TfAllocationRow> m_shownRows;
    bool m_rowsEnabled = false;
    bool m_rowsBuilt = false;
    QLabel *m_emptyRows;
    QPushButton *m_addRow;
    AllocationTotalsRow *m_totals;

};
