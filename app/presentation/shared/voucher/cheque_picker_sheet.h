#pragma once

#include "presentation/widgets/list/record_cards_model.h"
#include "presentation/widgets/sheets/titled_sheet.h"

#include <QVariantMap>

#include <optional>

class ChequePickerController;
class QToolButton;
class RecordListArea;
class SystemTextField;

// The pending cheques to pick from; a tap closes the sheet with the row. The
// receive-cheque picker has a number filter with a search button.
class ChequePickerSheet : public TitledSheet
{
    Q_OBJECT
public:
    explicit ChequePickerSheet(ChequePickerController *controller, QWidget *parent = nullptr);

    ChequePickerController *controller() const { return m_controller; }
    std::optional<QVariantMap> chosen() const { return m_chosen; }
    // None in the pay-cheque picker.
    SystemTextField *numberField() const { return m_number; }
    QToolButton *searchButton() const { return m_search; }
    RecordListArea *listArea() const { return m_list; }

    static RecordCard payChequeRow(const QVariantMap &row);
    static RecordCard receiveChequeRow(const QVariantMap &row);

private:
    ChequePickerController *m_controller;
    std::optional<QVariantMap> m_chosen;
    SystemTextField *m_number = nullptr;
    QToolButton *m_search = nullptr;
    RecordListArea *m_list;
};
