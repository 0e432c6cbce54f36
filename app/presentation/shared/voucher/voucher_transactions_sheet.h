/*
 * Declares a sheet that takes its rows once, at construction, and shapes them with a static
 * function that needs no sheet to be called.
 */
#pragma once

#include "presentation/widgets/list/record_cards_model.h"
#include "presentation/widgets/sheets/titled_sheet.h"

class RecordListArea;

// The transactions listed in a bank transfer request, read-only.
class VoucherTransactionsSheet : public TitledSheet
{
    Q_OBJECT
public:
    explicit VoucherTransactionsSheet(const QList<QVariantMap> &rows, QWidget *parent = nullptr);

    RecordListArea *listArea() const { return m_list; }
    static RecordCard transactionRow(const QVariantMap &row);

private:
    RecordListArea *m_list;
};
