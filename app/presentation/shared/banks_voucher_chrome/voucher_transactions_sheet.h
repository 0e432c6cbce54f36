/*
 * Declares a sheet filled from the row maps given at construction; the static transactionRow()
 * makes one map into a list row without needing a sheet.
 */
#pragma once

#include "presentation/widgets/sheet_rows_model.h"
#include "presentation/widgets/titled_sheet.h"

class SheetListArea;

// The transactions listed in a bank transfer request, read-only.
class VoucherTransactionsSheet : public TitledSheet
{
    Q_OBJECT
public:
    explicit VoucherTransactionsSheet(const QList<QVariantMap> &rows, QWidget *parent = nullptr);

    SheetListArea *listArea() const { return m_list; }
    static SheetRow transactionRow(const QVariantMap &row);

private:
    SheetListArea *m_list;
};
