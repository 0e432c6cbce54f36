#pragma once

#include "presentation/widgets/sheets/titled_sheet.h"

#include <QVariantMap>

#include <optional>

class RecordListArea;
class QToolButton;
class SystemTextField;
class TransferPickerController;

// The sheet of a transfer picker: its search row over the rows found; a tap
// closes it with that row, any other close with nothing.
class TransferPickerSheet : public TitledSheet
{
    Q_OBJECT
public:
    explicit TransferPickerSheet(TransferPickerController *controller, QWidget *parent = nullptr);

    TransferPickerController *controller() const { return m_controller; }
    std::optional<QVariantMap> chosen() const { return m_chosen; }
    // The bank voucher (deposits) or the number searched for.
    SystemTextField *queryField() const { return m_query; }
    // Deposits only.
    SystemTextField *amountField() const { return m_amount; }
    QToolButton *searchButton() const { return m_search; }
    RecordListArea *listArea() const { return m_list; }

private:
    TransferPickerController *m_controller;
    std::optional<QVariantMap> m_chosen;
    SystemTextField *m_query;
    SystemTextField *m_amount = nullptr;
    QToolButton *m_search;
    RecordListArea *m_list;
};
