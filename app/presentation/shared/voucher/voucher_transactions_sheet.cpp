/*
 * Lists rows the caller already holds, as cards that cannot be tapped. The constructor builds the
 * list area with transactionRow() as its row shaper and then hands it the rows, so the sheet
 * starts no request of its own.
 */
#include "presentation/shared/voucher/voucher_transactions_sheet.h"

#include "core/json/system_map.h"
#include "l10n/app_localizations.h"
#include "presentation/shared/voucher/voucher_frame_ops.h"
#include "presentation/widgets/list/record_list_area.h"

#include <QVBoxLayout>

RecordCard VoucherTransactionsSheet::transactionRow(const QVariantMap &row)
{
    RecordCard shown;
    shown.title = systemPick(row, {QStringLiteral("transactionType"), QStringLiteral("payerName")});
    shown.subtitle = systemPick(row, {QStringLiteral("remark"), QStringLiteral("transactionNo")});
    // The amount text comes from VoucherFrameOps, so its format is changed there and not in this
    // sheet.
    shown.amount = VoucherFrameOps::amountLine(row);
    shown.amountBold = true;
    shown.tappable = false;
    return shown;
}

VoucherTransactionsSheet::VoucherTransactionsSheet(const QList<QVariantMap> &rows, QWidget *parent)
    : TitledSheet(AppLocalizations::of().bkViewTransactions(), 0.60, parent)
{
    setProperty("sheet", QStringLiteral("transactions"));
    m_list = new RecordListArea(&VoucherTransactionsSheet::transactionRow, AppLocalizations::of().emptyList(),
                               false, this);
    content()->addWidget(m_list, 1);
    m_list->setRows(rows);
}
