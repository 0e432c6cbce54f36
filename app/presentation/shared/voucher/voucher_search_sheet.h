#pragma once

#include "presentation/widgets/list/record_cards_model.h"
#include "presentation/widgets/sheets/titled_sheet.h"

#include <QVariantMap>

#include <optional>

class QPushButton;
class RecordListArea;
class SystemDateField;
class SystemSwitchTile;
class SystemTextField;
class VoucherSearchController;

// Search of vouchers by number and date range; a tap on a row closes the
// sheet with that row.
class VoucherSearchSheet : public TitledSheet
{
    Q_OBJECT
public:
    explicit VoucherSearchSheet(VoucherSearchController *controller, QWidget *parent = nullptr);

    VoucherSearchController *controller() const { return m_controller; }
    std::optional<QVariantMap> chosen() const { return m_chosen; }

    SystemTextField *numberField() const { return m_number; }
    SystemDateField *fromField() const { return m_from; }
    SystemDateField *toField() const { return m_to; }
    SystemSwitchTile *periodSwitch() const { return m_period; }
    QPushButton *showButton() const { return m_show; }
    RecordListArea *listArea() const { return m_list; }

    // How one found voucher reads in the list.
    static RecordCard rowOf(const QVariantMap &row);

private:
    VoucherSearchController *m_controller;
    std::optional<QVariantMap> m_chosen;
    SystemTextField *m_number;
    SystemDateField *m_from;
    SystemDateField *m_to;
    SystemSwitchTile *m_period;
    QPushButton *m_show;
    RecordListArea *m_list;
};
