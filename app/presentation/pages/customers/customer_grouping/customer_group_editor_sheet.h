#pragma once

#include "presentation/widgets/sheets/titled_sheet.h"

#include <QPointer>

class CustomButton;
class CustomerGroupingController;
class SystemSwitchTile;
class SystemTextField;

// The form of one group: name, percentage and the active switch, bound to the
// controller's fields; a successful save closes it.
class CustomerGroupEditorSheet : public TitledSheet
{
    Q_OBJECT
public:
    explicit CustomerGroupEditorSheet(CustomerGroupingController *controller, QWidget *parent = nullptr);

    SystemTextField *nameField() const { return m_name; }
    SystemTextField *percentageField() const { return m_percentage; }
    SystemSwitchTile *activeSwitch() const { return m_active; }
    CustomButton *saveButton() const { return m_save; }

private:
    void render();

    QPointer<CustomerGroupingController> m_controller;
    SystemTextField *m_name;
    SystemTextField *m_percentage;
    SystemSwitchTile *m_active;
    CustomButton *m_save;
};
