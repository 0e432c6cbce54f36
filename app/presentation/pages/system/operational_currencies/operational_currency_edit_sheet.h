#pragma once

#include "presentation/widgets/sheets/titled_sheet.h"

#include <QPointer>
#include <QVariantMap>

#include <optional>

class CustomButton;
class OperationalCurrenciesController;
class QPushButton;
class SystemDropdown;
class SystemSwitchTile;
class SystemTextField;
class TextController;

// The edit of one branch currency: name, calculation sign, roundings, order
// and the rounded-balance flag. Save closes it with the edited row unless the
// name is blank, which it refuses itself, keeping what was typed.
class OperationalCurrencyEditSheet : public TitledSheet
{
    Q_OBJECT
public:
    OperationalCurrencyEditSheet(OperationalCurrenciesController *controller, QVariantMap row,
                                 QWidget *parent = nullptr);

    // The row as edited, once Save closed the sheet.
    std::optional<QVariantMap> edited() const { return m_edited; }

    SystemTextField *nameField() const { return m_nameField; }
    SystemDropdown *signField() const { return m_sign; }
    SystemTextField *roundToField() const { return m_roundToField; }
    SystemTextField *rankField() const { return m_rankField; }
    SystemTextField *rateRoundToField() const { return m_rateRoundToField; }
    SystemSwitchTile *roundBalanceField() const { return m_ignore; }
    QPushButton *saveButton() const { return m_save; }
    QPushButton *cancelButton() const { return m_cancel; }

private:
    void save();

    QPointer<OperationalCurrenciesController> m_controller;
    QVariantMap m_row;
    TextController *m_name;
    TextController *m_roundTo;
    TextController *m_rank;
    TextController *m_rateRoundTo;
    int m_signValue = 0;
    bool m_ignoreValue = false;
    SystemTextField *m_nameField;
    SystemDropdown *m_sign;
    SystemTextField *m_roundToField;
    SystemTextField *m_rankField;
    SystemTextField *m_rateRoundToField;
    SystemSwitchTile *m_ignore;
    QPushButton *m_save;
    QPushButton *m_cancel;
    std::optional<QVariantMap> m_edited;
};
